/*
 * Carries catalogue records through a Qt drag as a byte stream of its own mime type. Prepare
 * encodes the clipboard entries and picks the cursor, so the clipboard must be filled before it
 * and the drag started after it; a drop target gets the records back with DecodeEntries, and
 * Finished reports the end to OnEndDrag.
 */
#include "authoring/widgets/zub_keldmar_drag.h"

#include <QCursor>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

using namespace Qt::StringLiterals;

const QString TKeldMarDragObject::MimeType = u"application/x-zubviewer-catalogue-records"_s;

namespace
{
constexpr quint32 EntriesMagic = 0x5A4B4C31; // format version 1 of the mime bytes
}

TKeldMarDragObject::TKeldMarDragObject(QObject *source)
    : QDrag(source)
    , m_source(source)
{
}

TKeldMarDragObject::~TKeldMarDragObject() = default;

int TKeldMarDragObject::GetDragCursor(bool accepted, int x, int y) const
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (!accepted)
        return DragCursor::NoDrop;
    // The position plays no part; zero or one entry gives the single cursor, two or more the
    // multiple one.
    return m_clipBoard.Count() < 2 ? DragCursor::Drag : DragCursor::MultiDrag;
}

Qt::CursorShape TKeldMarDragObject::CursorShape(int cursor)
{
    switch (cursor) {
    case DragCursor::NoDrop:
        return Qt::ForbiddenCursor;
    case DragCursor::MultiDrag:
        return Qt::DragCopyCursor;
    default:
        return Qt::DragMoveCursor;
    }
}

void TKeldMarDragObject::Prepare()
{
    auto *data = new QMimeData;
    // The bytes are a snapshot, so later changes to the clipboard do not reach the drop target.
    data->setData(MimeType, EncodeEntries(m_clipBoard));
    setMimeData(data);
    const QCursor cursor(CursorShape(GetDragCursor(true, 0, 0)));
    const QPixmap pixmap = cursor.pixmap();
    // A cursor without a pixmap of its own gives a null one; the platform's drag cursor then stays
    // in use.
    if (!pixmap.isNull()) {
        setDragCursor(pixmap, Qt::MoveAction);
        setDragCursor(pixmap, Qt::CopyAction);
    }
}

void TKeldMarDragObject::Finished(QObject *target, int x, int y, bool accepted)
{
    Q_UNUSED(accepted);
    if (OnEndDrag)
        OnEndDrag(m_source, target, x, y);
}

QByteArray TKeldMarDragObject::EncodeEntries(const TKeldmarClipBoard &clipBoard)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // DecodeEntries must read in exactly this order: magic, entry count, then per entry its kind,
    // field count and name/value pairs.
    out << EntriesMagic << qint32(clipBoard.Count());
    for (int i = 0; i < clipBoard.Count(); ++i) {
        const TKeldmarClipBoardEntry &entry = clipBoard.Entry(i);
        out << qint32(entry.Kind()) << qint32(entry.FieldCount());
        for (int f = 0; f < entry.FieldCount(); ++f)
            out << entry.GetField(f)->Name() << entry.GetField(f)->Value();
    }
    return bytes;
}

bool TKeldMarDragObject::DecodeEntries(
    const QByteArray &bytes, QList<std::pair<int, TZubRecord>> &entries)
{
    entries.clear();
    QDataStream in(bytes);
    quint32 magic = 0;
    qint32 count = 0;
    in >> magic >> count;
    // The counts are signed, so negative ones are refused before they reach a loop.
    if (in.status() != QDataStream::Ok || magic != EntriesMagic || count < 0)
        return false;
    for (qint32 i = 0; i < count; ++i) {
        qint32 kind = 0;
        qint32 fields = 0;
        in >> kind >> fields;
        if (in.status() != QDataStream::Ok || fields < 0)
            return false;
        TZubRecord record;
        for (qint32 f = 0; f < fields; ++f) {
            QString name;
            QString value;
            in >> name >> value;
            // Checked after each pair, so truncated data ends the loop however large the announced
            // count is. Entries completed earlier stay in the list, so a caller must ignore it on
            // false.
            if (in.status() != QDataStream::Ok)
                return false;
            record.SetValue(name, value);
        }
        entries.append({ int(kind), record });
    }
    return true;
}

#include "moc_zub_keldmar_drag.cpp"
