#pragma once

// TKeldMarDragObject: a drag of catalogue records with the mouse. It carries
// a records clipboard of its own and puts its entries on the drag's mime data
// under a type of ours; the cursor tells whether one or several records
// move.

#include "authoring/zub_keldmar_clipboard.h"

#include <QDrag>

#include <functional>

class QMimeData;

// The cursor codes of a drag.
namespace DragCursor
{
inline constexpr int NoDrop = -13;
inline constexpr int Drag = -12;
inline constexpr int MultiDrag = -16;
} // namespace DragCursor

class TKeldMarDragObject : public QDrag
{
    Q_OBJECT

public:
    // The mime type under which the entries travel.
    static const QString MimeType;

    using TEndDrag = std::function<void(QObject *source, QObject *target, int x, int y)>;

    // The source is remembered, not owned.
    explicit TKeldMarDragObject(QObject *source);
    ~TKeldMarDragObject() override;

    QObject *Source() const { return m_source; }
    TKeldmarClipBoard &ClipBoard() { return m_clipBoard; }
    const TKeldmarClipBoard &ClipBoard() const { return m_clipBoard; }
    // The source's end-drag handler, called by Finished.
    TEndDrag OnEndDrag;

    // NoDrop when the target does not accept; Drag with fewer than two
    // entries; MultiDrag otherwise.
    int GetDragCursor(bool accepted, int x, int y) const;
    static Qt::CursorShape CursorShape(int cursor);
    // Puts the entries on a new mime data of the drag and sets its cursors.
    void Prepare();
    // The drag ended on the target (nullptr: nowhere).
    void Finished(QObject *target, int x, int y, bool accepted);

    // The entries as mime bytes and back (kind, then name and value pairs).
    static QByteArray EncodeEntries(const TKeldmarClipBoard &clipBoard);
    static bool DecodeEntries(const QByteArray &bytes, QList<std::pair<int, TZubRecord>> &entries);

private:
    QObject *m_source = nullptr;
    TKeldmarClipBoard m_clipBoard;
};
