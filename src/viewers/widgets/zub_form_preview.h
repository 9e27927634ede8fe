#pragma once

// The preview strip: every drawing sheet of an assembly side by side as a
// small preview (the parts-list page shows it in place of the single drawing
// when the user asks for all sheets). Each sheet is a tile with its own viewer
// facade in preview mode. The tiles are laid out in a grid inside a scroll
// box that the strip scrolls itself; a tile's drawing is loaded only when the
// tile comes within one screen of the visible area, through a loader callback
// of the owner. A click selects a tile (red frame), other tiles can be checked
// (blue frame), and clicks and double clicks reach the owner through queued
// calls, once the facade's own event handling is over.
//
// Scrolling is polled (ScrollTimer, every 200 ms) rather than followed event
// by event, and layout requests are collapsed into one queued relayout.

#include "ui/widgets/zub_form.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QLabel;
class QScrollArea;
class QTimer;
class TFormPreview;
class TQKImgViewer;
class TZeichnung;

// Fills the stream with the tile's drawing; fileName (a file name or a bare
// extension) tells the facade which viewer to use. An empty stream leaves the
// tile without a drawing.
using TZeichnungLoader = std::function<void(
    TZeichnung *sender, const QString &key, QString &fileName, QIODevice &stream)>;

// One tile of the strip.
class TZeichnung
{
public:
    TZeichnung() = default;
    // Frees the panels and deletes TempFileName.
    ~TZeichnung();
    TZeichnung(const TZeichnung &) = delete;
    TZeichnung &operator=(const TZeichnung &) = delete;

    // A private copy of the drawing file; deleted with the tile.
    QString TempFileName;
    TZeichnungLoader Loader;
    TQKImgViewer *Viewer = nullptr;
    // Holds every other panel and the facade; gone when its scroll box went.
    QPointer<QFrame> OuterPanel;
    QFrame *FramePanel = nullptr;
    QFrame *InnerPanel = nullptr;
    QFrame *CaptionPanel = nullptr;
    QLabel *CaptionLabel = nullptr;
    QString Key;
    bool Loaded = false;
    bool LaidOut = false;
    // The tile's place in the strip's content, in pixels.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    // The tile's index in the strip (the facade's tag).
    int Index = -1;

    QRect Bounds() const { return QRect(Left, Top, Width, Height); }
    // Deletes TempFileName now.
    void DeleteTempFile();
    // The colour of the frame around the drawing.
    QColor FrameColor() const;
};

class TFormPreview : public TZubForm
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(TFormPreview *sender)>;

    static constexpr int ScrollInterval = 200;

    explicit TFormPreview(QWidget *owner = nullptr);
    ~TFormPreview() override;

    // Appends a tile; with a file name the file is copied to a private
    // temporary file and loaded at once. True.
    bool AddDrawing(const QString &key, const QString &fileName, const TZeichnungLoader &loader,
        const QString &captionLine1, const QString &captionLine2 = QString());
    // A tile whose drawing the loader delivers when it first comes near the
    // visible area.
    bool AddDrawingLazy(const QString &key, const QString &captionLine1,
        const TZeichnungLoader &loader, const QString &captionLine2 = QString());
    void Clear();
    int GetTileCount() const { return int(m_tiles.size()); }
    // Null for an index out of range.
    TZeichnung *GetTile(int index) const;

    // N > 0 fixes the column count; 0 lets the tile width decide.
    void SetColumns(int columns);
    // Sets the tile width and lets it decide the column count.
    void SetTileWidth(int width);
    // 0 shows tiles without captions.
    void SetCaptionLines(int lines);
    int Columns() const { return m_columns; }
    int TileWidth() const { return m_tileWidth; }
    int CaptionLines() const { return m_captionLines; }

    // Puts the scroll box into the parent (into the form itself when null).
    void EmbedInto(QWidget *parent);

    // -1 clears the selection. A valid index gets the red frame and is
    // scrolled into view.
    void Select(int index);
    void Check(int index);
    void ClearChecks();
    int SelectedIndex() const { return m_selectedIndex; }
    const QList<int> &Checked() const { return m_checked; }

    // While a batch is open each added tile is laid out by itself; closing
    // the last batch schedules a full relayout.
    void BeginUpdate();
    void EndUpdate();

    // Values every tile's facade receives.
    void SetCryptPassword(const QString &password) { m_cryptPassword = password; }
    void SetFilePassword(const QString &password) { m_filePassword = password; }
    void SetAccessControl(const QString &user, const QString &password);

    void SetOnSelectDrawing(TNotifyEvent handler) { m_onSelectDrawing = std::move(handler); }
    void SetOnOpenDrawing(TNotifyEvent handler) { m_onOpenDrawing = std::move(handler); }

    QScrollArea *ScrollBox() const { return m_scrollBox; }
    QLabel *MessageLabel() const { return m_lblMsg; }
    QTimer *ScrollTimer() const { return m_scrollTimer; }

    // The layout of the whole strip, run by the queued layout call when one is
    // pending.
    void Relayout();
    void LayoutTile(int index);
    bool LayoutPending() const { return m_layoutPending; }
    // Shows the tiles within one screen of the visible area and loads those
    // not yet loaded; with load, the visible tiles' viewers redraw.
    void UpdateVisibility(bool load);
    // What the scroll timer does: a visibility pass with loading when a
    // scroll position moved since the last pass.
    void CheckScrollPosition();

    // The width of a cell and its height with the caption.
    int CellWidth() const;
    int ColumnCount() const;
    int CaptionHeight() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateParts();
    void ScheduleRelayout();
    void CenterMessage();
    void SetFrameColor(TZeichnung &tile, const QColor &color);
    void UpdateFrames();
    void ScrollIntoView(const TZeichnung &tile);
    void LoadTile(TZeichnung &tile);
    void TileClicked(int index);
    void TileDoubleClicked(int index);
    void SelectMessage();
    void OpenMessage();

    QPointer<QScrollArea> m_scrollBox;
    QLabel *m_lblMsg = nullptr;
    QTimer *m_scrollTimer = nullptr;

    std::vector<std::unique_ptr<TZeichnung>> m_tiles;
    QList<int> m_checked;
    int m_selectedIndex = -1;
    int m_columns = 3;
    int m_tileWidth = 200;
    int m_captionLines = 2;
    QColor m_captionColor = QColor(0, 128, 128);
    QColor m_captionTextColor = QColor(255, 255, 255);
    QColor m_checkedColor = QColor(0, 0, 255);
    QColor m_selectedColor = QColor(255, 0, 0);
    int m_updateLock = 0;
    bool m_layoutPending = false;
    bool m_layoutPosted = false;
    bool m_inVisibilityPass = false;
    bool m_selectionBlocked = false;
    int m_lastHorzPos = 0;
    int m_lastVertPos = 0;
    int m_contentHeight = 0;
    QString m_cryptPassword;
    QString m_filePassword;
    QString m_accessControlUser;
    QString m_accessControlPassword;
    TNotifyEvent m_onSelectDrawing;
    TNotifyEvent m_onOpenDrawing;
};
