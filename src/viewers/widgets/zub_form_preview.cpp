#include "viewers/widgets/zub_form_preview.h"

#include "viewers/widgets/viewers_widgets_logging.h"
#include "viewers/widgets/zub_image_view.h"
#include "viewers/widgets/zub_img_viewer.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QBuffer>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

void SetPanelColor(QWidget *panel, const QColor &color)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

QFrame *NewPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// Runs while the owner's handler runs: selection changes are ignored.
class TSelectionBlock
{
public:
    explicit TSelectionBlock(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TSelectionBlock() { m_flag = false; }
    TSelectionBlock(const TSelectionBlock &) = delete;
    TSelectionBlock &operator=(const TSelectionBlock &) = delete;

private:
    bool &m_flag;
};

} // namespace

// --- one tile ---------------------------------------------------------------------

TZeichnung::~TZeichnung()
{
    delete OuterPanel.data();
    DeleteTempFile();
}

void TZeichnung::DeleteTempFile()
{
    if (!TempFileName.isEmpty())
        DeleteFileIfExists(TempFileName);
    TempFileName.clear();
}

QColor TZeichnung::FrameColor() const
{
    return FramePanel ? FramePanel->palette().color(QPalette::Window) : QColor();
}

// --- the strip ----------------------------------------------------------------------

TFormPreview::TFormPreview(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormPreview"_s);
    CreateParts();
}

TFormPreview::~TFormPreview()
{
    m_scrollTimer->stop();
    m_tiles.clear();
}

void TFormPreview::CreateParts()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(u"ScrollBox"_s);
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    // No content widget: the strip places the tiles on the viewport itself.
    m_scrollBox->setWidgetResizable(false);
    layout->addWidget(m_scrollBox);
    m_scrollBox->installEventFilter(this);
    // The viewport has its new size only after the box handled its resize.
    m_scrollBox->viewport()->installEventFilter(this);

    m_lblMsg
        = Translated(new QLabel(m_scrollBox->viewport()), u"!!Keine Zeichnungsblätter gefunden"_s);
    m_lblMsg->setObjectName(u"lblMsg"_s);
    m_lblMsg->hide();

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setObjectName(u"ScrollTimer"_s);
    m_scrollTimer->setInterval(ScrollInterval);
    connect(m_scrollTimer, &QTimer::timeout, this, &TFormPreview::CheckScrollPosition);
    m_scrollTimer->start();
}

void TFormPreview::EmbedInto(QWidget *parent)
{
    QWidget *target = parent ? parent : this;
    m_scrollBox->setParent(target);
    if (!target->layout()) {
        auto *layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    target->layout()->addWidget(m_scrollBox);
    m_scrollBox->show();
}

void TFormPreview::SetAccessControl(const QString &user, const QString &password)
{
    m_accessControlUser = user;
    m_accessControlPassword = password;
}

// --- tiles ---------------------------------------------------------------------------

bool TFormPreview::AddDrawing(const QString &key, const QString &fileName,
    const TZeichnungLoader &loader, const QString &captionLine1, const QString &captionLine2)
{
    auto owned = std::make_unique<TZeichnung>();
    TZeichnung &tile = *owned;
    const int index = int(m_tiles.size());
    tile.Index = index;

    tile.OuterPanel = NewPanel(m_scrollBox->viewport());
    tile.OuterPanel->hide();
    tile.FramePanel = NewPanel(tile.OuterPanel);
    SetPanelColor(tile.FramePanel, palette().color(QPalette::Button));
    tile.InnerPanel = NewPanel(tile.FramePanel);
    SetPanelColor(tile.InnerPanel, Qt::white);
    tile.CaptionPanel = new QFrame(tile.OuterPanel);
    tile.CaptionPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetPanelColor(tile.CaptionPanel, m_captionColor);
    tile.CaptionPanel->hide();
    auto *captionLayout = new QVBoxLayout(tile.CaptionPanel);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    tile.CaptionLabel = new QLabel(captionLine1 + u'\n' + captionLine2, tile.CaptionPanel);
    tile.CaptionLabel->setTextFormat(Qt::PlainText);
    tile.CaptionLabel->setAlignment(Qt::AlignCenter);
    QPalette captionPalette = tile.CaptionLabel->palette();
    captionPalette.setColor(QPalette::Window, m_captionColor);
    captionPalette.setColor(QPalette::WindowText, m_captionTextColor);
    tile.CaptionLabel->setPalette(captionPalette);
    QFont captionFont(GetDefaultFontName());
    captionFont.setPixelSize(11);
    tile.CaptionLabel->setFont(captionFont);
    captionLayout->addWidget(tile.CaptionLabel);

    tile.Key = key;
    tile.Loader = loader;
    // A tile given its file is loaded below, never through the loader.
    tile.Loaded = !fileName.isEmpty();

    tile.Viewer = new TQKImgViewer(tile.InnerPanel);
    tile.Viewer->SetCryptPassword(m_cryptPassword);
    tile.Viewer->SetViewOptions(quint8(
        (tile.Viewer->GetViewOptions() & ~TQKImageView::voDefault) | TQKImageView::voPreview));
    tile.Viewer->SetParam(u"FilePassword"_s, m_filePassword);
    tile.Viewer->SetParam(u"AccessControlUser"_s, m_accessControlUser);
    tile.Viewer->SetParam(u"AccessControlPassword"_s, m_accessControlPassword);
    tile.Viewer->SetAsyncLoading(true);
    tile.Viewer->hide();
    tile.Viewer->SetPaintEnabled(false);
    connect(tile.Viewer, &TQKImgViewer::Click, this, [this, index] { TileClicked(index); });
    connect(
        tile.Viewer, &TQKImgViewer::DblClick, this, [this, index] { TileDoubleClicked(index); });

    m_tiles.push_back(std::move(owned));
    if (m_updateLock > 0)
        LayoutTile(index);
    else
        Relayout();

    if (!fileName.isEmpty()) {
        tile.TempFileName = MakeTempFileName(GetFileExtNoDot(fileName));
        if (!WideCopyFile(fileName, tile.TempFileName, false))
            qCWarning(lcViewersWidgets) << "cannot copy the drawing" << fileName;
        tile.Viewer->LoadFromFile(tile.TempFileName);
    }

    tile.Viewer->SetZoom(100);
    tile.Viewer->show();
    tile.Viewer->SetPaintEnabled(true);
    tile.Viewer->Refresh(true);
    m_layoutPending = true;
    return true;
}

bool TFormPreview::AddDrawingLazy(const QString &key, const QString &captionLine1,
    const TZeichnungLoader &loader, const QString &captionLine2)
{
    return AddDrawing(key, QString(), loader, captionLine1, captionLine2);
}

TZeichnung *TFormPreview::GetTile(int index) const
{
    if (index < 0 || index >= int(m_tiles.size()))
        return nullptr;
    return m_tiles[size_t(index)].get();
}

void TFormPreview::Clear()
{
    m_selectedIndex = -1;
    if (!m_tiles.empty()) {
        m_scrollBox->setUpdatesEnabled(false);
        while (!m_tiles.empty())
            m_tiles.pop_back();
        ScheduleRelayout();
        m_scrollBox->horizontalScrollBar()->setValue(0);
        m_scrollBox->verticalScrollBar()->setValue(0);
        m_contentHeight = 0;
        m_scrollBox->setUpdatesEnabled(true);
    }
    m_checked.clear();
}

// --- layout ----------------------------------------------------------------------------

void TFormPreview::SetColumns(int columns)
{
    m_columns = std::max(columns, 0);
    if (m_columns == 0 && m_tileWidth == 0)
        m_tileWidth = 200;
    ScheduleRelayout();
}

void TFormPreview::SetTileWidth(int width)
{
    m_tileWidth = width;
    m_columns = 0;
    ScheduleRelayout();
}

void TFormPreview::SetCaptionLines(int lines)
{
    m_captionLines = std::max(lines, 0);
    ScheduleRelayout();
}

int TFormPreview::ColumnCount() const
{
    const int width = m_scrollBox->width();
    int columns = m_columns;
    if (m_columns <= 0)
        columns = width / std::max(m_tileWidth + 4, 1);
    return std::max(columns, 1);
}

int TFormPreview::CellWidth() const
{
    const int width = m_scrollBox->width();
    const int cell = m_columns <= 0 ? m_tileWidth + 4 : (width - 25) / m_columns;
    // A cell keeps room for its frames even in a box too narrow for it.
    return std::max(cell, 12);
}

int TFormPreview::CaptionHeight() const
{
    return QFontMetrics(font()).height() * m_captionLines + 2;
}

void TFormPreview::LayoutTile(int index)
{
    TZeichnung *tile = GetTile(index);
    if (!tile)
        return;
    const int cellWidth = CellWidth();
    const int columns = ColumnCount();
    const int captionHeight = CaptionHeight();
    const int tileHeight = cellWidth - 2 + captionHeight;
    const int row = index / columns;
    const int column = index % columns;

    tile->OuterPanel->hide();
    tile->Viewer->SetPaintEnabled(false);
    tile->Top = tileHeight * row + 2;
    tile->Left = cellWidth * column + 2;
    tile->Width = cellWidth - 4;
    tile->Height = tileHeight;
    tile->OuterPanel->resize(tile->Width, tile->Height);

    if (m_captionLines > 0) {
        tile->CaptionPanel->setGeometry(2, 0, cellWidth - 8, captionHeight);
        tile->CaptionPanel->show();
    } else {
        tile->CaptionPanel->hide();
    }
    tile->FramePanel->setGeometry(0, captionHeight, cellWidth - 4, cellWidth - 4);
    tile->InnerPanel->setGeometry(2, 2, cellWidth - 8, cellWidth - 8);
    tile->Viewer->setGeometry(tile->InnerPanel->rect());
    tile->Viewer->SetZoom(100);
    tile->Viewer->show();
    tile->Viewer->SetPaintEnabled(true);
    tile->Viewer->Invalidate();
    tile->LaidOut = true;
}

void TFormPreview::Relayout()
{
    m_layoutPending = false;
    m_scrollBox->setUpdatesEnabled(false);
    QScrollBar *vertical = m_scrollBox->verticalScrollBar();
    const double fraction
        = m_contentHeight > 0 ? double(vertical->value()) / double(m_contentHeight) : 0.0;

    int right = 0;
    int bottom = 0;
    for (int i = 0; i < int(m_tiles.size()); ++i) {
        LayoutTile(i);
        const TZeichnung &tile = *m_tiles[size_t(i)];
        if (!tile.LaidOut)
            continue;
        right = std::max(right, tile.Left + tile.Width + 4);
        bottom = std::max(bottom, tile.Top + tile.Height + 4);
    }
    m_contentHeight = bottom;

    QScrollBar *horizontal = m_scrollBox->horizontalScrollBar();
    const QSize view = m_scrollBox->viewport()->size();
    horizontal->setPageStep(view.width());
    horizontal->setRange(0, std::max(0, right - view.width()));
    vertical->setPageStep(view.height());
    vertical->setRange(0, std::max(0, bottom - view.height()));
    // The bars may have come or gone: the page is the viewport's new size.
    const QSize shown = m_scrollBox->viewport()->size();
    if (shown != view) {
        horizontal->setPageStep(shown.width());
        horizontal->setRange(0, std::max(0, right - shown.width()));
        vertical->setPageStep(shown.height());
        vertical->setRange(0, std::max(0, bottom - shown.height()));
    }
    vertical->setValue(int(std::lround(fraction * bottom)));
    m_scrollBox->setUpdatesEnabled(true);
    UpdateVisibility(false);
}

void TFormPreview::ScheduleRelayout()
{
    m_layoutPending = true;
    if (m_layoutPosted)
        return;
    m_layoutPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutPosted = false;
            if (m_layoutPending)
                Relayout();
        },
        Qt::QueuedConnection);
}

void TFormPreview::BeginUpdate()
{
    ++m_updateLock;
}

void TFormPreview::EndUpdate()
{
    if (m_updateLock <= 0)
        return;
    if (--m_updateLock == 0)
        ScheduleRelayout();
}

bool TFormPreview::eventFilter(QObject *watched, QEvent *event)
{
    // the type first: while a host that docked the scroll box destroys it, the
    // box is no longer a QScrollArea and must not be looked at
    if (event->type() == QEvent::Resize && m_scrollBox) {
        if (watched == m_scrollBox)
            ScheduleRelayout();
        else if (watched == m_scrollBox->viewport())
            CenterMessage();
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormPreview::CenterMessage()
{
    m_lblMsg->adjustSize();
    const QSize view = m_scrollBox->viewport()->size();
    m_lblMsg->move(
        (view.width() - m_lblMsg->width()) / 2, (view.height() - m_lblMsg->height()) / 2);
}

// --- visibility and loading ----------------------------------------------------------

void TFormPreview::UpdateVisibility(bool load)
{
    if (m_inVisibilityPass)
        return;
    m_inVisibilityPass = true;
    const int horizontal = m_scrollBox->horizontalScrollBar()->value();
    const int vertical = m_scrollBox->verticalScrollBar()->value();
    // One screen of margin in every direction.
    const QRect area = m_scrollBox->viewport()
                           ->rect()
                           .adjusted(-m_scrollBox->width(), -m_scrollBox->height(),
                               m_scrollBox->width(), m_scrollBox->height())
                           .translated(horizontal, vertical);
    for (const auto &owned : m_tiles) {
        TZeichnung &tile = *owned;
        const bool visible = tile.LaidOut && tile.Bounds().intersects(area);
        if (!visible) {
            tile.OuterPanel->hide();
            continue;
        }
        tile.OuterPanel->setGeometry(
            tile.Left - horizontal, tile.Top - vertical, tile.Width, tile.Height);
        tile.OuterPanel->show();
        if (!tile.Loaded && tile.Loader)
            LoadTile(tile);
        tile.Loaded = true;
        tile.Viewer->SetZoom(100);
        if (load)
            tile.Viewer->Redraw();
    }
    m_lastHorzPos = horizontal;
    m_lastVertPos = vertical;
    m_inVisibilityPass = false;
}

void TFormPreview::LoadTile(TZeichnung &tile)
{
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    QString fileName;
    // One damaged drawing must not stop the others: the tile stays empty.
    try {
        tile.Loader(&tile, tile.Key, fileName, stream);
        if (stream.size() > 0) {
            if (tile.Viewer->AsyncLoading()) {
                TZeichnung *owner = &tile;
                connect(tile.Viewer, &TQKImgViewer::Loaded, tile.Viewer,
                    [owner] { owner->DeleteTempFile(); });
            }
            stream.seek(0);
            tile.Viewer->LoadFromStream(&stream, fileName);
        }
    } catch (const std::exception &e) {
        qCWarning(lcViewersWidgets)
            << "preview of" << tile.Key << "not loaded:" << GetExceptionMessage(e);
    }
    tile.Loaded = true;
}

void TFormPreview::CheckScrollPosition()
{
    if (!m_scrollBox || !m_scrollBox->isVisible())
        return;
    if (m_scrollBox->horizontalScrollBar()->value() != m_lastHorzPos
        || m_scrollBox->verticalScrollBar()->value() != m_lastVertPos)
        UpdateVisibility(true);
}

// --- selection ------------------------------------------------------------------------

void TFormPreview::SetFrameColor(TZeichnung &tile, const QColor &color)
{
    SetPanelColor(tile.FramePanel, color);
}

void TFormPreview::UpdateFrames()
{
    for (const auto &tile : m_tiles)
        SetFrameColor(*tile,
            m_checked.contains(tile->Index) ? m_checkedColor : palette().color(QPalette::Button));
}

void TFormPreview::Select(int index)
{
    if (m_selectionBlocked)
        return;
    m_selectedIndex = index;
    UpdateFrames();
    if (TZeichnung *tile = GetTile(index)) {
        SetFrameColor(*tile, m_selectedColor);
        ScrollIntoView(*tile);
    }
}

void TFormPreview::ScrollIntoView(const TZeichnung &tile)
{
    const QSize view = m_scrollBox->viewport()->size();
    QScrollBar *vertical = m_scrollBox->verticalScrollBar();
    int top = vertical->value();
    if (tile.Top + tile.Height > top + view.height())
        top = std::min(tile.Top + tile.Height - view.height(), tile.Top);
    if (tile.Top < top)
        top = tile.Top;
    vertical->setValue(top);

    QScrollBar *horizontal = m_scrollBox->horizontalScrollBar();
    int left = horizontal->value();
    if (tile.Left + tile.Width > left + view.width())
        left = std::min(tile.Left + tile.Width - view.width(), tile.Left);
    if (tile.Left < left)
        left = tile.Left;
    horizontal->setValue(left);
}

void TFormPreview::Check(int index)
{
    TZeichnung *tile = GetTile(index);
    if (!tile)
        return;
    if (!m_checked.contains(index))
        m_checked.append(index);
    if (index != m_selectedIndex)
        SetFrameColor(*tile, m_checkedColor);
}

void TFormPreview::ClearChecks()
{
    m_checked.clear();
    for (const auto &tile : m_tiles)
        if (tile->Index != m_selectedIndex)
            SetFrameColor(*tile, palette().color(QPalette::Button));
}

void TFormPreview::TileClicked(int index)
{
    Select(index);
    QMetaObject::invokeMethod(this, &TFormPreview::SelectMessage, Qt::QueuedConnection);
}

void TFormPreview::TileDoubleClicked(int index)
{
    Select(index);
    QMetaObject::invokeMethod(this, &TFormPreview::OpenMessage, Qt::QueuedConnection);
}

void TFormPreview::SelectMessage()
{
    if (!m_onSelectDrawing)
        return;
    const TSelectionBlock block(m_selectionBlocked);
    ClearChecks();
    m_onSelectDrawing(this);
}

void TFormPreview::OpenMessage()
{
    if (m_onOpenDrawing)
        m_onOpenDrawing(this);
}

#include "moc_zub_form_preview.cpp"
