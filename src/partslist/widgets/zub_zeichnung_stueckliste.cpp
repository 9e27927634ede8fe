/*
 * Builds a form that shows a drawing beside its parts list and keeps the selections of the two in
 * step. The rows in m_rows and the column descriptions in m_columns are the source; the grid shows
 * them through its model, and FillGrid sorts, refills, sizes, filters and reselects in one pass. A
 * click on the drawing is turned into rows through their link key, while a change in the grid ends
 * in UpdateSelectionState, which marks hotspots and sets the buttons. m_filling and
 * m_settingWidths are raised around the form's own changes so that the signals they cause are not
 * taken for the user's. The owner takes part through optional callbacks, which are tested before
 * they are called.
 */
#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include "partslist/widgets/partslist_widgets_logging.h"
#include "partslist/widgets/zub_stueck_grid_model.h"
#include "partslist/zub_stueck_sort.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_user_settings.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_filter_control.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_form_preview.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace
{

// The text column of the list and the smallest width it gives up to: its
// caption's; -1 without one.
int TextColumnOf(const QTableView &grid, const TColDescriptions &columns)
{
    // The index goes into the descriptions as well as into the header, so the loop stops at the
    // smaller of the two counts. A column has to be visible in both to be found.
    const QHeaderView *header = grid.horizontalHeader();
    for (int c = PartsColumn::FirstLayoutColumn; c < columns.Count() && c < header->count(); ++c) {
        const TColDescription &column = *columns.GetItem(c);
        if (column.Visible && !header->isSectionHidden(c) && column.FieldName == u"M_TEXTNR"_s)
            return c;
    }
    return -1;
}

// Adds the style's header margin on both sides and 8 pixels to the caption's text width: a caption
// of 60 pixels with a margin of 4 needs 60 + 8 + 8 = 76.
int CaptionWidth(const QTableView &grid, int column)
{
    const QHeaderView *header = grid.horizontalHeader();
    return header->fontMetrics().horizontalAdvance(
               header->model()->headerData(column, Qt::Horizontal).toString())
        + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 8;
}

} // namespace

// The width the list needs beside the drawing to show its key columns side
// by side, the text column at its caption's width; 0 without a text column.
int KeyColumnsMinimumWidth(const QTableView &grid, const TColDescriptions &columns)
{
    const int text = TextColumnOf(grid, columns);
    if (text < 0)
        return 0;
    // the widths the layout gives, whatever the header shows at the moment
    const QHeaderView *header = grid.horizontalHeader();
    // With icons of 30, two columns of 50 and 100, a caption of 76 under a layout width of 200, a
    // scroll bar of 16 and a frame of 1, the result is 180 + 76 + 16 + 2 = 274.
    int width = 0;
    // The walk follows the visual order, because a column the user has moved counts by where it
    // stands, not by its index.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        if (c == text)
            break;
        // The icon column follows the icons of its rows, so its present size counts; the same goes
        // for a column without a layout width.
        if (c < columns.Count() && columns.GetItem(c)->Visible)
            width += c == PartsColumn::Icons || columns.GetItem(c)->Width <= 0
                ? header->sectionSize(c)
                : columns.GetItem(c)->Width;
    }
    // A text column laid out narrower than its caption asks only for that narrower width.
    return width + std::min(CaptionWidth(grid, text), columns.GetItem(text)->Width)
        + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid)
        + 2 * grid.frameWidth();
}

namespace
{

// On a narrow list the text column gives up width down to its caption, so
// that the columns before it (the row icons, the position, the material
// number) and the text still show side by side; wide enough again, it takes
// its layout width back. The layout's widths stay as they are.
void FitKeyColumns(QTableView &grid, const TColDescriptions &columns)
{
    // Callers raise m_settingWidths around this call. Without it the sectionResized handler would
    // store the fitted width as the layout width, and the text column could not grow back.
    QHeaderView *header = grid.horizontalHeader();
    const int text = TextColumnOf(grid, columns);
    // Without a layout width there is no upper bound to fit against, so the column stays as it is.
    if (text < 0 || columns.GetItem(text)->Width <= 0)
        return;
    // what stands left of the text column, in the header's order
    int before = 0;
    for (int visual = 0; visual < header->visualIndex(text); ++visual) {
        const int c = header->logicalIndex(visual);
        if (!header->isSectionHidden(c))
            before += header->sectionSize(c);
    }
    const int natural = columns.GetItem(text)->Width;
    const int caption = CaptionWidth(grid, text);
    const int room = grid.viewport()->width() - before;
    // std::clamp needs a lower bound no greater than the upper one, hence the min. With a caption
    // of 76, a layout width of 200 and 180 taken on the left, a viewport of 300 gives 120, one of
    // 220 gives 76 and one of 500 gives 200.
    const int wanted = std::clamp(room, std::min(caption, natural), natural);
    if (header->sectionSize(text) != wanted)
        header->resizeSection(text, wanted);
    // fitting from the list's start, the list shows from its start
    if (before + wanted <= grid.viewport()->width())
        grid.horizontalScrollBar()->setValue(0);
}

// The lines of a display text once its HTML is removed. Only a CR, a <br>
// or a character reference to a CR ("&#13;", "&#013;" ...) can give it a
// line break.
int DisplayLineCount(const QString &text)
{
    // This test runs for the visible cells of all rows on a fill, so it spares plain texts the
    // HTML conversion. A text that merely contains "13;" passes it too, which costs a conversion
    // but does not change the count.
    if (!text.contains(u'\r') && !text.contains(u"<br>"_s) && !text.contains(u"13;"_s))
        return 1;
    // Breaks are counted, not lines, hence the 1 added: a converted text with two breaks has three
    // lines.
    return int(HtmlToText(text).count(u"\r\n"_s)) + 1;
}

// A picture that cannot be had comes back as a null image instead of an exception, so a missing
// one does not stop the form from being built. The buttons then go without an icon and the filter
// pictures get a drawn funnel.
QImage NamedPicture(const QString &name)
{
    QImage png;
    try {
        GetNamedPng(name, png);
    } catch (const std::exception &error) {
        qCDebug(lcPartslistWidgets) << "no picture" << name << error.what();
        // Whatever the failed call left in png is dropped, so that isNull() is a reliable test for
        // the caller.
        png = QImage();
    }
    return png;
}

// A small funnel, drawn when the program has no picture of that name.
QImage FunnelPicture(const QColor &fill)
{
    QImage image(12, 12, QImage::Format_ARGB32);
    // A QImage made from a size starts with undefined pixels, so the background has to be cleared
    // before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    const QPointF funnel[]
        = { { 0.5, 1.5 }, { 11.5, 1.5 }, { 7, 6.5 }, { 7, 11 }, { 5, 11 }, { 5, 6.5 } };
    // The outer points lie half a pixel inside the 12 pixel square, so the one pixel outline is
    // not cut off at the left and right edges.
    painter.drawPolygon(funnel, 6);
    return image;
}

} // namespace

TFormZeichnungStueckliste::TFormZeichnungStueckliste(QWidget *owner)
    : TZubForm(owner)
{
    CreateParts();
}

TFormZeichnungStueckliste::~TFormZeichnungStueckliste()
{
    m_tmrItemHint->stop();
    // From here on eventFilter returns at once. Events still arrive while the widgets are torn
    // down, and the filter would otherwise use a grid that may be gone.
    m_destroying = true;
    // After EmbedInto the panel is the child of a foreign widget, and Qt would not delete it along
    // with this form. Still under this form, it is left to Qt's deletion of children.
    if (m_panelMain && m_panelMain->parent() != this)
        delete m_panelMain;
}

// Runs once, from the constructor. Widgets are owned through their Qt parents, and the steps
// depend on each other: the grid needs its model before its selection can be connected, and the
// closing calls need the finished parts.
void TFormZeichnungStueckliste::CreateParts()
{
    setObjectName(u"FormZeichnungStueckliste"_s);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(m_panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_panelAll = new QWidget(m_panelMain);
    m_panelAll->setObjectName(u"PanelAll"_s);
    mainLayout->addWidget(m_panelAll);
    auto *allLayout = new QVBoxLayout(m_panelAll);
    allLayout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, m_panelAll);
    m_splitter->setObjectName(u"Splitter"_s);
    m_splitter->setHandleWidth(ListSplitterWidth);
    m_splitter->setChildrenCollapsible(false);
    allLayout->addWidget(m_splitter);

    // the drawing side
    m_panelHauptViewer = new QWidget(m_splitter);
    m_panelHauptViewer->setObjectName(u"PanelHauptViewer"_s);
    auto *drawingLayout = new QVBoxLayout(m_panelHauptViewer);
    drawingLayout->setContentsMargins(0, 0, 0, 0);
    drawingLayout->setSpacing(0);
    // The preview and the viewer share the drawing side, and SetPreviewMode shows one and hides
    // the other. The form starts with the viewer.
    m_panelPreview = new QWidget(m_panelHauptViewer);
    m_panelPreview->setObjectName(u"PanelPreview"_s);
    new QVBoxLayout(m_panelPreview);
    m_panelPreview->layout()->setContentsMargins(0, 0, 0, 0);
    m_panelPreview->hide();
    drawingLayout->addWidget(m_panelPreview);
    m_panelViewer = new QWidget(m_panelHauptViewer);
    m_panelViewer->setObjectName(u"PanelViewer"_s);
    auto *viewerLayout = new QVBoxLayout(m_panelViewer);
    viewerLayout->setContentsMargins(0, 0, 0, 0);
    drawingLayout->addWidget(m_panelViewer);
    // the load panel floats over the viewer, outside the layout (see
    // ShowLoadPanel)
    m_panelProgress = new QLabel(m_panelViewer);
    m_panelProgress->setObjectName(u"PanelProgress"_s);
    m_panelProgress->setAlignment(Qt::AlignCenter);
    m_panelProgress->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panelProgress->setMargin(8);
    m_panelProgress->setAutoFillBackground(true);
    m_panelProgress->hide();
    m_drawingMessage = new QLabel(m_panelViewer);
    m_drawingMessage->setObjectName(u"DrawingMessage"_s);
    m_drawingMessage->setAlignment(Qt::AlignCenter);
    m_drawingMessage->setWordWrap(true);
    m_drawingMessage->hide();
    viewerLayout->addWidget(m_drawingMessage);

    m_viewer = new TFormBaseImageViewer(this);
    m_viewer->EmbedInto(m_panelViewer);
    connect(m_viewer, &TFormBaseImageViewer::LinkClick, this,
        [this](TGearLink *link) { GearLinkClick(link); });
    connect(m_viewer, &TFormBaseImageViewer::LinkDblClick, this,
        [this](TGearLink *link) { GearLinkDblClick(link); });
    // The callback is looked up when the signal arrives, not when it is connected, so the owner
    // can set or change it after construction. The other connections here work the same way.
    connect(m_viewer, &TFormBaseImageViewer::Loaded, this, [this]() {
        if (OnDrawingLoaded)
            OnDrawingLoaded(this, m_viewer);
    });
    connect(m_viewer, &TFormBaseImageViewer::NoteClick, this, [this](QObject *control) {
        if (OnNotesClick)
            OnNotesClick(control, 0);
    });
    connect(m_viewer, &TFormBaseImageViewer::PluginButtonClick, this,
        [this](QToolButton *button, int tag) {
            if (OnPluginButtonClick)
                OnPluginButtonClick(reinterpret_cast<QObject *>(button), tag);
        });
    // The number passed on is the direction of the step: 1 for the next drawing, -1 for the
    // previous one.
    connect(m_viewer, &TFormBaseImageViewer::NextDrawing, this, [this]() {
        if (OnNextDrawing)
            OnNextDrawing(this, 1);
    });
    connect(m_viewer, &TFormBaseImageViewer::PreviousDrawing, this, [this]() {
        if (OnPreviousDrawing)
            OnPreviousDrawing(this, -1);
    });

    m_preview = new TFormPreview(this);
    m_preview->SetTileWidth(200);
    m_preview->EmbedInto(m_panelPreview);
    // The owner's callback comes first, since it may change the sheet or the rows; the hotspots
    // are then marked and centred for the state it leaves behind. Opening a drawing follows the
    // same order.
    m_preview->SetOnSelectDrawing([this](TFormPreview *preview) {
        if (OnPreviewClick)
            OnPreviewClick(preview, preview->SelectedIndex());
        UpdateSelectionState();
        CenterSelectedHotspot();
    });
    m_preview->SetOnOpenDrawing([this](TFormPreview *preview) {
        if (OnPreviewDblClick)
            OnPreviewDblClick(preview, preview->SelectedIndex());
        UpdateSelectionState();
        CenterSelectedHotspot();
    });

    // the list side
    m_panelStkListe = new QWidget(m_splitter);
    m_panelStkListe->setObjectName(u"PanelStkListe"_s);
    auto *listLayout = new QBoxLayout(QBoxLayout::TopToBottom, m_panelStkListe);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_panelGrid = new QWidget(m_panelStkListe);
    m_panelGrid->setObjectName(u"PanelGrid"_s);
    auto *gridLayout = new QVBoxLayout(m_panelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_panelGrid, 1);
    m_grid = new QTableView(m_panelGrid);
    m_grid->setObjectName(u"GridListe"_s);
    m_model = new TStueckGridModel(this);
    // setModel gives the view a new selection model. The connections to selectionModel() further
    // down therefore come after this line, and setting another model later would leave them on the
    // old one.
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new TStueckHtmlDelegate(this));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    // Tab and Shift+Tab go on to the next control; the arrows walk the rows
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Without tracking, moves would arrive only while a button is held, and neither
    // OnGridMouseMove nor the hint timer would follow a hovering pointer.
    m_grid->setMouseTracking(true);
    gridLayout->addWidget(m_grid);
    // Keys go to the grid itself, mouse and paint events to its viewport and header presses to the
    // header's viewport, so the filter is installed on all three. eventFilter tells them apart by
    // the watched object.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    m_grid->horizontalHeader()->viewport()->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &TFormZeichnungStueckliste::HeaderClicked);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int section, int, int newSize) {
            // Qt sends this signal for resizes by the program too, and those are made with
            // m_settingWidths raised. What passes here counts as the user's: the width goes into
            // the layout, and m_userResized ends the automatic fitting of the text column.
            if (m_settingWidths || section < 0 || section >= m_columns.Count())
                return;
            m_userResized = true;
            m_columns.GetItem(section)->Width = newSize;
        });
    // A click changes the selection first and the current item after it: the
    // current item's change is handled at once, a change of the selection
    // alone once the event loop is back.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        // While a change is waiting, further ones join it, since the handler reads the selection
        // as it stands when it runs. During a fill nothing is queued: the code that fills brings
        // the state up to date itself.
        if (m_selectionChangePending || m_filling)
            return;
        m_selectionChangePending = true;
        QMetaObject::invokeMethod(
            this,
            [this]() {
                // A click on another row queues this call and then changes the current item, which
                // lowers the flag and handles the change at once. The call queued earlier then
                // finds nothing left to do.
                if (!m_selectionChangePending)
                    return;
                m_selectionChangePending = false;
                GridSelectionChanged();
            },
            Qt::QueuedConnection);
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this]() {
        m_selectionChangePending = false;
        GridSelectionChanged();
    });

    m_filterControl = new TQKFilterControl(m_panelGrid);
    m_filterControl->hide();
    m_filterControl->OnChange = [this](QObject *) { FilterChosen(); };

    m_panelButton = new QFrame(m_panelStkListe);
    m_panelButton->setObjectName(u"PanelButton"_s);
    listLayout->addWidget(m_panelButton, 0);
    m_imageLogo = new QLabel(m_panelButton);
    m_imageLogo->setObjectName(u"ImageLogo"_s);
    m_imageLogo->hide();
    // The mnemonic in a caption is part of the text handed to the translation. A button without a
    // picture shows its text alone.
    const auto makeButton
        = [this](const QString &name, const QString &caption, const QString &picture) {
              auto *button = new QPushButton(TranslateW(caption), m_panelButton);
              button->setObjectName(name);
              const QImage image = NamedPicture(picture);
              if (!image.isNull())
                  button->setIcon(QIcon(QPixmap::fromImage(image)));
              return button;
          };
    m_buttonBestellen = makeButton(u"ButtonBestellen"_s, u"!!&Bestellen"_s, u"ImgShopBasket"_s);
    m_buttonDoku = makeButton(u"ButtonDoku"_s, u"!!&Dokumentation"_s, u"ImgDoku"_s);
    m_buttonRelatedInfo
        = makeButton(u"ButtonRelatedInfo"_s, u"!!Zusatzinfo"_s, u"ImgRelatedInfo"_s);
    connect(m_buttonBestellen, &QPushButton::clicked, this, [this]() {
        if (OnOrder)
            OnOrder(this);
    });
    connect(m_buttonDoku, &QPushButton::clicked, this, [this]() {
        if (OnDokuClick)
            OnDokuClick(this);
    });
    connect(m_buttonRelatedInfo, &QPushButton::clicked, this, [this]() {
        if (OnRelatedInfoClick)
            OnRelatedInfoClick(this);
    });
    m_panelButton->installEventFilter(this);

    // Both panels already have the splitter as parent; adding them here fixes their order, the
    // drawing at index 0 and the list at index 1, which the stretch factors rely on.
    m_splitter->addWidget(m_panelHauptViewer);
    m_splitter->addWidget(m_panelStkListe);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    connect(m_splitter, &QSplitter::splitterMoved, this, &TFormZeichnungStueckliste::SplitterMoved);
    // The panel may sit in a foreign parent, so its resizes are watched here rather than through
    // events of the form.
    m_panelMain->installEventFilter(this);

    m_tmrItemHint = new QTimer(this);
    // the hint shows after the pause of the platform's tool tips, once for
    // each rest of the pointer
    m_tmrItemHint->setInterval(style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
    m_tmrItemHint->setSingleShot(true);
    connect(m_tmrItemHint, &QTimer::timeout, this, &TFormZeichnungStueckliste::HintTimerFired);

    // HeaderPictureHit uses the width of this picture as the clickable area. A null picture has
    // width 0 and could not be hit, so a funnel is drawn in its place.
    m_filterEnabledPicture = NamedPicture(u"ImgColFilterEnabled"_s);
    if (m_filterEnabledPicture.isNull())
        m_filterEnabledPicture = FunnelPicture(Qt::white);
    m_filterActivePicture = NamedPicture(u"ImgColFilterActive"_s);
    if (m_filterActivePicture.isNull())
        m_filterActivePicture = FunnelPicture(QColor(230, 60, 40));
    m_searchPicture = NamedPicture(u"ImgSearchPartsList"_s);

    m_buttonDoku->hide();
    // This call tells the model about a changed header, so the model has to exist by now.
    SettingsChanged();
    ArrangePanels();
}

// --- the form's life ----------------------------------------------------------------

void TFormZeichnungStueckliste::EmbedInto(QWidget *parent)
{
    // Without a parent the panel stays where it is, still inside this form.
    if (!parent)
        return;
    // setParent hides a widget, which is why show() follows. With a layout in the new parent the
    // panel follows its size; without one it takes the parent's rectangle as it is now.
    m_panelMain->setParent(parent);
    if (parent->layout())
        parent->layout()->addWidget(m_panelMain);
    else
        m_panelMain->setGeometry(parent->rect());
    m_panelMain->show();
    // Measured after the move, because the grid can inherit another font from its new parent. A
    // line height of 16 gives rows of 20, and FillGrid takes this default for its one-line rows.
    const int rowHeight = QFontMetrics(m_grid->font()).height() + 4;
    m_grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    m_grid->horizontalHeader()->setMinimumHeight(rowHeight);
    ArrangePanels();
}

void TFormZeichnungStueckliste::DatabaseStateChanged()
{
    m_tmrItemHint->stop();
    // The icons are dropped on any change of state, even when the database is connected and the
    // rows stay.
    for (auto &row : m_rows)
        row->Icons.clear();
    bool connected = false;
    try {
        TZubDbsBase *database = GetDbs();
        // No database, a closed one and an exception on the way all count as not connected.
        connected = database != nullptr && database->IsConnected();
    } catch (const std::exception &) {
        connected = false;
    }
    if (!connected) {
        // The order goes from the contents to the columns: rows first, then the filters while
        // their columns still exist, then the columns, and last a refill so that the grid shows
        // the empty state.
        m_layoutName.clear();
        ClearRows();
        RemoveAllFilters();
        m_columns.Resize(0);
        RefillModel();
    }
    ArrangePanels();
}

void TFormZeichnungStueckliste::SettingsChanged()
{
    // The hint is translated afresh on each call. Section 0 is the header where a click opens the
    // search, so only that one is reported as changed.
    m_searchHint = TranslateW(u"!!Suche in Stückliste"_s);
    m_model->HeaderChanged(0, 0);
}

// Turns a failure to get the settings into a null pointer, so callers test the result instead of
// catching.
TZubUserSettings *TFormZeichnungStueckliste::UserSettingsOrNull()
{
    try {
        return GetUserSettings();
    } catch (const std::exception &) {
        return nullptr;
    }
}

// --- rows and cells -----------------------------------------------------------------

TStueckRow *TFormZeichnungStueckliste::GetRow(int row) const
{
    // Any index is allowed, including the -1 that CurrentRowIndex gives without a current row;
    // outside the list the result is null. The row stays owned by the list, so the pointer must
    // not be kept beyond the row's life.
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    return m_rows.at(size_t(row)).get();
}

void TFormZeichnungStueckliste::SetRowCount(int count)
{
    // New rows are added empty at the end and the model is not told: the grid shows them after the
    // next refill. Shrinking cuts from the end and refills at once if the grid still shows more
    // rows than are left.
    count = std::max(count, 0);
    while (int(m_rows.size()) < count)
        m_rows.push_back(std::make_unique<TStueckRow>(m_columns.Count()));
    if (int(m_rows.size()) > count) {
        m_rows.resize(size_t(count));
        // The grid must not show rows that are gone.
        if (m_model->rowCount() > count)
            RefillModel();
    }
}

void TFormZeichnungStueckliste::RefillModel()
{
    // The rows keep their selected flags through the model's reset.
    SyncSelectedFlags();
    const bool filling = m_filling;
    m_filling = true;
    m_model->Refill();
    // The former value is put back instead of false, so a refill inside a longer fill does not end
    // the outer one early.
    m_filling = filling;
}

void TFormZeichnungStueckliste::ClearRows()
{
    // The selection goes while its rows are still there, and with the flag raised its signals are
    // not acted on. The single UpdateSelectionState at the end then finds no current row and
    // disables the order and info buttons.
    m_filling = true;
    m_grid->selectionModel()->clear();
    RetireRows();
    m_model->Refill();
    m_filling = false;
    UpdateSelectionState();
}

void TFormZeichnungStueckliste::TakeRows(TStueckRowList rows)
{
    // The old rows have to be set aside first; moving the new list over them would free them right
    // here. With 80 rows in the grid, 50 new ones force a refill at once, while 120 wait for the
    // next FillGrid.
    RetireRows();
    m_rows = std::move(rows);
    // The grid must not show rows that are gone.
    if (m_model->rowCount() > int(m_rows.size()))
        RefillModel();
}

void TFormZeichnungStueckliste::RetireRows()
{
    if (m_rows.empty())
        return;
    // a long list takes a while to free: not while the next one is waited for
    const bool queued = !m_retiredRows.empty();
    // Only the owning pointers move, so the old row objects keep their addresses and live until
    // the event loop runs the queued clearing. If rows were waiting already, that clearing is
    // still to come and takes these along.
    std::move(m_rows.begin(), m_rows.end(), std::back_inserter(m_retiredRows));
    m_rows.clear();
    if (!queued)
        QMetaObject::invokeMethod(
            this, [this] { m_retiredRows.clear(); }, Qt::QueuedConnection);
}

QString TFormZeichnungStueckliste::GetCellValue(int column, int row) const
{
    const TStueckRow *item = GetRow(row);
    return item ? item->Value(column) : QString();
}

// Writes to the row alone: the model is not told, and a row or column out of range is ignored.
void TFormZeichnungStueckliste::SetCellValue(int column, int row, const QString &text)
{
    TStueckRow *item = GetRow(row);
    if (item && column >= 0 && column < item->Values.size())
        item->Values[column] = text;
}

QString TFormZeichnungStueckliste::GetCellText(int column, int row) const
{
    const TStueckRow *item = GetRow(row);
    return item ? item->Text(column) : QString();
}

// Texts and values are separate lists, so changing what is shown leaves the value untouched. The
// height of a row follows its texts, but only FillGrid works it out again.
void TFormZeichnungStueckliste::SetCellText(int column, int row, const QString &text)
{
    TStueckRow *item = GetRow(row);
    if (item && column >= 0 && column < item->Texts.size())
        item->Texts[column] = text;
}

// --- columns ------------------------------------------------------------------------

void TFormZeichnungStueckliste::SetColumnCount(int count)
{
    // Descriptions and rows are brought to the same count before the refill, so the model does not
    // meet rows of the old size. Widths and visibility wait for ApplyColumnLayout, which acts on
    // the flag set at the end.
    count = std::max(count, 0);
    m_columns.Resize(count);
    for (auto &row : m_rows)
        row->Resize(count);
    RefillModel();
    m_columnLayoutChanged = true;
}

void TFormZeichnungStueckliste::ResetColumns()
{
    // The columns are reset in place, so their count and the size of the rows stay as they are.
    for (int c = 0; c < m_columns.Count(); ++c)
        m_columns.GetItem(c)->Reset();
    RemoveAllFilters();
}

void TFormZeichnungStueckliste::ApplyColumnLayout()
{
    // Without a change of the layout this costs nothing, so it can be called freely.
    if (!m_columnLayoutChanged)
        return;
    m_columnLayoutChanged = false;
    // Hiding and resizing sections below sends sectionResized, which must not pass for the user's
    // dragging.
    m_settingWidths = true;
    m_model->HeaderChanged(0, m_columns.Count() - 1);
    QHeaderView *header = m_grid->horizontalHeader();
    for (int c = 0; c < m_columns.Count(); ++c) {
        const TColDescription &column = *m_columns.GetItem(c);
        m_grid->setColumnHidden(c, !column.Visible);
        if (!column.Visible)
            continue;
        // Column 0 gets its width from the icons, through SetColumnWidth, and is left alone here.
        // A width of 0 or less in the layout keeps the header's present size.
        if (c > 0 && column.Width > 0)
            header->resizeSection(c, column.Width);
        // The user cannot drag the icon column; FitIconColumn and WidenIconColumn size it.
        header->setSectionResizeMode(c, c == 0 ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    // Once the user has sized a column, the widths stand as they are, even if the text column does
    // not fit.
    if (!m_userResized)
        FitKeyColumns(*m_grid, m_columns);
    m_settingWidths = false;
}

void TFormZeichnungStueckliste::UpdateHeaderCaptions(bool refill)
{
    // The visible caption with the most lines sets the height for the whole header. At a line
    // height of 16 one line gives 16 + 4 = 20, and three lines give 3 * 16 + 2 = 50.
    int lines = 1;
    for (int c = 0; c < m_columns.Count(); ++c) {
        const TColDescription &column = *m_columns.GetItem(c);
        if (column.Visible)
            lines = std::max(lines, int(column.Caption.count(u"\r\n"_s)) + 1);
    }
    const QFontMetrics metrics(m_grid->font());
    const int height = lines == 1 ? metrics.height() + 4 : lines * metrics.height() + 2;
    m_grid->horizontalHeader()->setFixedHeight(height);
    m_model->HeaderChanged(0, m_columns.Count() - 1);
    // The refill is a full FillGrid, with sorting and filtering, and not just a redraw of the
    // header.
    if (refill)
        FillGrid();
}

// --- grid ---------------------------------------------------------------------------

void TFormZeichnungStueckliste::SyncSelectedFlags()
{
    // With different counts, as after TakeRows, the grid's row numbers say nothing about m_rows.
    // The flags then stay as they are, so rows handed over with a flag already set keep it until
    // FillGrid selects them.
    if (m_model->rowCount() != int(m_rows.size()))
        return;
    for (int r = 0; r < int(m_rows.size()); ++r)
        m_rows.at(size_t(r))->Selected = m_grid->selectionModel()->isRowSelected(r, QModelIndex());
}

// The selection is carried through the sort by the Selected flags, since row numbers change with
// it and the refill resets the model. Heights, selection and hidden rows belong to the view by
// number, so they are set again afterwards.
void TFormZeichnungStueckliste::FillGrid()
{
    m_grid->setUpdatesEnabled(false);
    SyncSelectedFlags();
    // Raised until the selection is restored, so GridSelectionChanged ignores the steps in
    // between. What it would have done is made up for below, once the flag is down.
    m_filling = true;
    {
        TStueckRowSortObject sorter(m_rows, m_columns);
        sorter.Sort();
    }
    m_model->Refill();
    const QFontMetrics metrics(m_grid->font());
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    QItemSelection selection;
    int current = -1;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        TStueckRow &row = *m_rows.at(size_t(r));
        // The visible cell with the most lines decides. With three lines at a line height of 16
        // the row gets 3 * 16 + 4 = 52 pixels; a one-line row gets the header's default.
        row.LineCount = 1;
        for (int c = 0; c < m_columns.Count(); ++c) {
            if (m_columns.GetItem(c)->Visible)
                row.LineCount = std::max(row.LineCount, DisplayLineCount(row.Text(c)));
        }
        // a row keeps its height where it has it already (most have the
        // header's default after the refill)
        const int height = row.LineCount > 1 ? row.LineCount * metrics.height() + 4 : rowHeight;
        if (m_grid->rowHeight(r) != height)
            m_grid->setRowHeight(r, height);
        if (row.Selected) {
            // In single selection the first flagged row wins and further flags are passed over; in
            // multiple selection they all go into one selection, applied in a single step.
            if (IsMultiSelect())
                selection.select(
                    m_model->index(r, 0), m_model->index(r, m_model->columnCount() - 1));
            else if (current < 0)
                current = r;
        }
    }
    if (IsMultiSelect())
        m_grid->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    else if (current >= 0)
        m_grid->selectionModel()->setCurrentIndex(m_model->index(current, CursorColumn()),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Comes after the sort and the refill, because a hidden state set before would stick to a row
    // number that now holds another row.
    ApplyRowStylesAndVisibility();
    m_filling = false;
    m_grid->setUpdatesEnabled(true);
    UpdateOrderButton();
    if (Viewer())
        Viewer()->Invalidate();
    MarkSelectedHotspots();
    // Looks for the first selected row that the filters leave visible and brings it into view. If
    // the selected rows are all hidden, the grid does not scroll.
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (m_grid->selectionModel()->isRowSelected(r, QModelIndex()) && !IsRowHidden(r)) {
            m_grid->scrollTo(m_model->index(r, CursorColumn()));
            if (IsMultiSelect()) {
                // NoUpdate moves only the current item; a selecting flag would cut the restored
                // multiple selection down to this one row.
                m_grid->selectionModel()->setCurrentIndex(
                    m_model->index(r, CursorColumn()), QItemSelectionModel::NoUpdate);
                UpdateSelectionState();
            } else {
                // For a row that is already current and selected, SelectRow moves nothing and just
                // runs UpdateSelectionState.
                SelectRow(r);
            }
            break;
        }
    }
}

void TFormZeichnungStueckliste::ApplyRowStylesAndVisibility()
{
    const bool filtered = AnyFilterActive() || m_showOnlyDrawingItems;
    // Both counts bound the loop, since the rows and the model can differ until the next refill.
    for (int r = 0; r < int(m_rows.size()) && r < m_model->rowCount(); ++r) {
        const TStueckRow &row = *m_rows.at(size_t(r));
        bool hidden = false;
        if (filtered) {
            // A row has to pass both tests, and the column filters are asked only if the drawing
            // test has not hidden it. With no filter at all each row is shown again.
            hidden = m_showOnlyDrawingItems && row.NotOnDrawing;
            if (!hidden)
                hidden = !::RowPassesFilters(row, m_columns);
        }
        m_grid->setRowHidden(r, hidden);
    }
    m_model->RowsChanged();
}

bool TFormZeichnungStueckliste::IsRowHidden(int row) const
{
    return m_grid->isRowHidden(row);
}

void TFormZeichnungStueckliste::SortByColumn(int column)
{
    // No row moves here: FillGrid sorts by m_columns and carries the selection along.
    MoveSortColumnFirst(m_columns, column);
    FillGrid();
}

void TFormZeichnungStueckliste::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columns.Count())
        return;
    // The width is stored here, so the signal of the resize must not store it again or count as
    // the user's. The flag is lowered at the end, not restored; a caller that needs it raised does
    // so after this call, as FitIconColumn does.
    m_settingWidths = true;
    m_columns.GetItem(column)->Width = width;
    m_grid->horizontalHeader()->resizeSection(column, width);
    m_settingWidths = false;
}

void TFormZeichnungStueckliste::FitIconColumn()
{
    // Unlike WidenIconColumn, this can also make the column narrower. Icons of at most 46 pixels
    // give 46 + 10 = 56, and a list without icons gives 20.
    int width = 10;
    for (const auto &row : m_rows)
        width = std::max(width, row->IconWidth());
    // Has to be read before SetColumnWidth changes it; the comparison below decides whether the
    // list side is sized again.
    const int before = m_grid->horizontalHeader()->sectionSize(0);
    SetColumnWidth(0, width + 10);
    if (m_userResized)
        return;
    // the room the key columns need beside the drawing changed with the icons
    if (before != width + 10 && m_listBeside)
        SizeListSide();
    m_settingWidths = true;
    FitKeyColumns(*m_grid, m_columns);
    m_settingWidths = false;
}

void TFormZeichnungStueckliste::WidenIconColumnFor(int row)
{
    const TStueckRow *item = GetRow(row);
    if (!item || m_columns.Count() == 0)
        return;
    WidenIconColumn(item->IconWidth());
    // The row's icons may have changed without needing more room, so the rows are reported as
    // changed either way.
    m_model->RowsChanged();
}

bool TFormZeichnungStueckliste::WidenIconColumn(int iconWidth)
{
    if (m_columns.Count() == 0)
        return false;
    // Uses the formula of FitIconColumn but only ever grows: 46 pixels of icons ask for 56, which
    // widens a column of 50 and leaves one of 60 alone. The result tells whether it grew.
    const int width = std::max(10, iconWidth) + 10;
    if (width <= m_grid->columnWidth(0))
        return false;
    SetColumnWidth(0, width);
    return true;
}

// Called from the event filter, so it runs before the grid handles the same paint event. The owner
// can thus fill in missing icons just before they are drawn.
void TFormZeichnungStueckliste::PaintingRows(const QRect &area)
{
    if (!OnPaintPendingRows || m_filling || m_rows.empty())
        return;
    const int first = m_grid->rowAt(area.top());
    if (first < 0)
        return;
    int last = m_grid->rowAt(area.bottom());
    // No row lies at the bottom edge when the list ends above it, so the last row is taken: 19 in
    // a list of 20.
    if (last < 0)
        last = std::min(m_model->rowCount(), int(m_rows.size())) - 1;
    for (int row = first; row <= last; ++row) {
        if (m_rows.at(size_t(row))->IconsPending) {
            // One pending row is enough to report the whole range from first to last; the owner is
            // called at most once for a paint event.
            OnPaintPendingRows(this, first, last);
            return;
        }
    }
}

bool TFormZeichnungStueckliste::IsRowInView(int row) const
{
    if (row < 0 || row >= m_model->rowCount() || IsRowHidden(row))
        return false;
    // A row that is only partly in view counts as well.
    const QRect rect = m_grid->visualRect(m_model->index(row, 0));
    return rect.isValid() && m_grid->viewport()->rect().intersects(rect);
}

int TFormZeichnungStueckliste::IconAt(int row, int x) const
{
    const TStueckRow *item = GetRow(row);
    if (!item)
        return -1;
    // x is a viewport position, so scrolling is taken out along with the 6 pixels before the first
    // icon. With the column at 0, an icon at position 20 that is 16 wide is hit from x = 26 to 41.
    const int at = x - m_grid->columnViewportPosition(0) - 6;
    for (int i = 0; i < item->Icons.size(); ++i) {
        const TImagePosRec &icon = item->Icons.at(i);
        if (at >= icon.Position && at < icon.Position + icon.Picture.width())
            return i;
    }
    return -1;
}

int TFormZeichnungStueckliste::IconNumber(int row, int icon) const
{
    const TStueckRow *item = GetRow(row);
    // IconAt's -1 for no icon can be passed straight in and comes back as -1. IconName handles it
    // the same way, with an empty name.
    if (!item || icon < 0 || icon >= item->Icons.size())
        return -1;
    return item->Icons.at(icon).PluginIconNumber;
}

QString TFormZeichnungStueckliste::IconName(int row, int icon) const
{
    const TStueckRow *item = GetRow(row);
    if (!item || icon < 0 || icon >= item->Icons.size())
        return QString();
    return QString::fromLatin1(item->Icons.at(icon).Name);
}

bool TFormZeichnungStueckliste::IsClickableIcon(int row, int icon) const
{
    // A missing row or icon has an empty name, matches none of the three and so is not clickable.
    const QString name = IconName(row, icon);
    return name == u"ImgBaugruppe"_s || name == u"ImgBauteil"_s || name == u"cImgUserIcon"_s;
}

// --- selection ----------------------------------------------------------------------

int TFormZeichnungStueckliste::CursorColumn() const
{
    // Keeps the cursor in its column when the row changes. From the icon column or a hidden one it
    // moves to the first visible column after 0, and to 0 only if there is none.
    const int current = m_grid->selectionModel()->currentIndex().column();
    if (current > 0 && !m_grid->isColumnHidden(current))
        return current;
    for (int c = 1; c < m_model->columnCount(); ++c) {
        if (!m_grid->isColumnHidden(c))
            return c;
    }
    return 0;
}

int TFormZeichnungStueckliste::CurrentRowIndex() const
{
    const QModelIndex current = m_grid->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

TStueckRow *TFormZeichnungStueckliste::CurrentRow() const
{
    return GetRow(CurrentRowIndex());
}

void TFormZeichnungStueckliste::SelectRow(int row)
{
    // A row beyond the grid is ignored, while a negative one means no selection and is handled
    // below.
    if (row >= m_model->rowCount())
        return;
    if (row < 0) {
        // The flags are lowered by hand, because SyncSelectedFlags leaves them alone while the
        // model and the rows differ in count; a later FillGrid would bring the old selection back.
        for (auto &item : m_rows)
            item->Selected = false;
        m_grid->selectionModel()->clear();
    } else if (row != CurrentRowIndex() || !IsRowSelected(row)) {
        // Asked before the change, so the new current item lands in the column the cursor was in.
        const int column = CursorColumn();
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, column),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grid->scrollTo(m_model->index(row, column));
    }
    // Runs even if the row was already selected, so the owner can get OnStateChanged without a
    // change.
    UpdateSelectionState();
}

void TFormZeichnungStueckliste::SelectRows(const QList<int> &rows)
{
    for (auto &item : m_rows)
        item->Selected = false;
    // clear() drops the current item too, and select() further down sets none. CurrentRow is
    // therefore null afterwards, and MarkSelectedHotspots goes by the selected rows alone.
    m_grid->selectionModel()->clear();
    QItemSelection selection;
    for (int row : rows) {
        if (row < 0 || row >= m_model->rowCount())
            continue;
        selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
        // Each row is scrolled to in turn, so the last valid one in the list is sure to be in
        // view.
        m_grid->scrollTo(m_model->index(row, 0));
    }
    m_grid->selectionModel()->select(selection, QItemSelectionModel::Select);
    UpdateSelectionState();
}

bool TFormZeichnungStueckliste::IsRowSelected(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return false;
    return m_grid->selectionModel()->isRowSelected(row, QModelIndex());
}

bool TFormZeichnungStueckliste::HasMultipleSelection() const
{
    return m_grid->selectionModel()->selectedRows().size() > 1;
}

int TFormZeichnungStueckliste::OrderableSelectedCount() const
{
    // Row numbers of the grid and of m_rows match only when the counts agree; until then nothing
    // counts as orderable and the order button stays off.
    if (m_model->rowCount() != int(m_rows.size()))
        return 0;
    int count = 0;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (m_rows.at(size_t(r))->Orderable && IsRowSelected(r))
            ++count;
    }
    return count;
}

void TFormZeichnungStueckliste::SetMultiSelect(bool on)
{
    m_grid->setSelectionMode(
        on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TFormZeichnungStueckliste::IsMultiSelect() const
{
    // Read back from the grid's selection mode, so there is no separate field to keep in step.
    return m_grid->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TFormZeichnungStueckliste::SelectRowsByRecords(const TZubRecords &records)
{
    const QList<int> rows = RowsForRecords(m_rows, records, IsMultiSelect());
    // Without a match the present selection stays.
    if (rows.isEmpty())
        return;
    if (IsMultiSelect()) {
        QItemSelection selection;
        for (int row : rows) {
            if (row < m_model->rowCount())
                selection.select(
                    m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
        }
        // Select adds to what is already selected, while the single mode below replaces it.
        m_grid->selectionModel()->select(selection, QItemSelectionModel::Select);
        UpdateSelectionState();
    } else {
        SelectRow(rows.constFirst());
    }
}

void TFormZeichnungStueckliste::GetSelectedRecords(TZubRecords &records) const
{
    // The list is emptied first, so it holds only the present selection, in the grid's order.
    // Selected rows that a filter hides are included, as only the selection is asked.
    records.Clear();
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (!IsRowSelected(r))
            continue;
        const TStueckRow &row = *m_rows.at(size_t(r));
        auto record = std::make_unique<TZubRecord>();
        record->SetValue(u"K_VARI"_s, row.Value(PartsColumn::KVari));
        record->SetValue(u"K_VER"_s, row.Value(PartsColumn::KVer));
        record->SetValue(u"K_LFDNR"_s, row.Value(PartsColumn::KLfdnr));
        record->SetValue(u"K_MATNR"_s, row.Value(PartsColumn::KMatnr));
        record->SetValue(u"K_MVER"_s, row.Value(PartsColumn::KMver));
        records.Add(std::move(record));
    }
}

void TFormZeichnungStueckliste::UpdateOrderButton()
{
    // Needs the owner's permission and at least one selected row that can be ordered; in a mixed
    // selection a single one is enough.
    m_buttonBestellen->setEnabled(m_orderEnabled && OrderableSelectedCount() > 0);
}

void TFormZeichnungStueckliste::UpdateSelectionState()
{
    // Marking updates the order button only when there is a current row, so the call below covers
    // the case without one.
    MarkSelectedHotspots();
    UpdateOrderButton();
    // The info is for one row, so it is off without a current row and as soon as two are selected.
    m_buttonRelatedInfo->setEnabled(CurrentRow() != nullptr && !HasMultipleSelection());
    if (OnStateChanged)
        OnStateChanged(this);
}

void TFormZeichnungStueckliste::GridSelectionChanged()
{
    if (m_filling)
        return;
    // One click changes both the current item and the selection: handle
    // the change once.
    QList<int> state { CurrentRowIndex(), m_grid->selectionModel()->currentIndex().column() };
    for (const QModelIndex &index : m_grid->selectionModel()->selectedRows())
        state.append(index.row());
    // The state is the current row, its column and then the selected rows. A click on row 5 in
    // column 2 gives 5, 2, 5; a second signal with the same list ends here, while a move to
    // another column in the row counts as a change.
    if (state == m_handledSelection)
        return;
    m_handledSelection = state;
    // The flags are brought up to date before any callback, so the owner finds them matching the
    // grid.
    SyncSelectedFlags();
    TStueckRow *row = CurrentRow();
    if (!row) {
        UpdateSelectionState();
        return;
    }
    // Kept for GridDoubleClick, which tells by it whether the icon column was meant.
    row->ClickedColumn = m_grid->selectionModel()->currentIndex().column();
    UpdateSelectionState();
    // Only a selection made in the grid moves the drawing. GearLinkClick gives the grid the focus
    // after selecting, so a click on the drawing does not shift it when the focus was elsewhere.
    if (m_grid->hasFocus())
        CenterSelectedHotspot();
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

// --- positions ----------------------------------------------------------------------

int TFormZeichnungStueckliste::PositionColumn() const
{
    // 0 stands for no separate column for 3D drawings; the normal position column then serves both
    // kinds.
    if (m_position3DColumn != 0 && m_viewer->Is3DDrawing())
        return m_position3DColumn;
    return m_positionColumn;
}

TStueckPositionColumns TFormZeichnungStueckliste::PositionColumns() const
{
    // Put together afresh on each call, so a change of sheet or of the kind of drawing takes
    // effect without any update. A sheet column of -1 stands for a list without sheets.
    TStueckPositionColumns columns;
    columns.PositionColumn = PositionColumn();
    columns.SheetColumn = HasSheetColumn() ? m_sheetIndexColumn : -1;
    columns.CurrentSheet = m_currentSheet;
    return columns;
}

QString TFormZeichnungStueckliste::GetRowPosition(int row) const
{
    const TStueckRow *item = GetRow(row);
    return item ? PositionColumns().Position(*item) : QString();
}

QString TFormZeichnungStueckliste::CurrentPosition() const
{
    return GetRowPosition(CurrentRowIndex());
}

QString TFormZeichnungStueckliste::GetRowSheets(int row) const
{
    const TStueckRow *item = GetRow(row);
    return item ? PositionColumns().Sheets(*item) : QString();
}

QString TFormZeichnungStueckliste::CurrentSheets() const
{
    return GetRowSheets(CurrentRowIndex());
}

TStueckRow *TFormZeichnungStueckliste::FindRowByLinkKey(const QString &key) const
{
    // Several rows can share a key; the first one found is returned, and null if there is none.
    const QList<int> rows = RowsForLinkKey(m_rows, PositionColumns(), key);
    return rows.isEmpty() ? nullptr : GetRow(rows.constFirst());
}

QHash<QString, int> TFormZeichnungStueckliste::FirstRowsByLinkKey() const
{
    return ::FirstRowsByLinkKey(m_rows, PositionColumns());
}

// --- hotspots -----------------------------------------------------------------------

int TFormZeichnungStueckliste::AddHotspot(const TZubRecord &record, const QString &hint,
    const QColor &color, int shape, const QColor &markedColor, int markedShape)
{
    // A missing or unreadable coordinate becomes 0, since toInt gives 0 on failure; blanks around
    // the number do no harm.
    const auto number
        = [&record](const QString &name) { return record.ValueOrEmpty(name).trimmed().toInt(); };
    const THotspotValues spot { number(u"L_KOORD_L"_s), number(u"L_KOORD_O"_s),
        number(u"L_KOORD_R"_s), number(u"L_KOORD_U"_s), record.ValueOrEmpty(u"L_TEXT"_s),
        record.ValueOrEmpty(u"L_TEXTVER"_s), record.ValueOrEmpty(u"L_ART"_s),
        record.ValueOrEmpty(u"L_EXTINFO"_s) };
    return AddHotspot(spot, hint, color, shape, markedColor, markedShape);
}

int TFormZeichnungStueckliste::AddHotspot(const THotspotValues &spot, const QString &hint,
    const QColor &color, int shape, const QColor &markedColor, int markedShape)
{
    TQKImgViewer *viewer = Viewer();
    // Without a drawing that can carry links nothing is added, and 0 is returned.
    if (!viewer || !viewer->HasGear())
        return 0;
    return viewer->AddLink(spot.Left, spot.Top, spot.Right, spot.Bottom, spot.Key, spot.TextVer,
        hint, true, spot.Kind, spot.ExtInfo, color, TLinkStyle(shape), markedColor,
        TLinkStyle(markedShape));
}

void TFormZeichnungStueckliste::ClearHotspots()
{
    if (Viewer())
        Viewer()->ClearLinks();
}

int TFormZeichnungStueckliste::CountHotspots(const QString &key) const
{
    return Viewer() ? Viewer()->CountLinks(key) : 0;
}

void TFormZeichnungStueckliste::MarkSelectedHotspots()
{
    const bool hasGear = Viewer() && Viewer()->HasGear();
    if (TStueckRow *current = CurrentRow()) {
        UpdateOrderButton();
        // The owner hears of the current row even when no drawing is there to mark.
        if (OnCurrentRowMarked)
            OnCurrentRowMarked(this);
        if (!hasGear)
            return;
        // The current row decides: if it is not on the sheet shown, the marking ends here with an
        // empty key, and the other selected rows are not looked at.
        if (!PositionColumns().OnCurrentSheet(*current)) {
            m_viewer->MarkHotspot(QString());
            return;
        }
    }
    if (!hasGear)
        return;
    QStringList keys;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (IsRowSelected(r))
            keys.append(GetRowPosition(r));
    }
    if (keys.isEmpty())
        m_viewer->MarkHotspot(QString());
    else
        m_viewer->MarkHotspots(keys);
}

void TFormZeichnungStueckliste::CenterSelectedHotspot()
{
    TStueckRow *current = CurrentRow();
    // Centring needs a current row that is on the sheet shown; without a link for its position the
    // drawing stays put.
    if (!current || !Viewer() || !PositionColumns().OnCurrentSheet(*current))
        return;
    if (TGearLink *link = Viewer()->FindLink(CurrentPosition()))
        Viewer()->CenterLink(link);
}

// True means a plugin has dealt with the click and the form does nothing more with the link. No
// manager, or a failure to get it, counts as not handled.
bool TFormZeichnungStueckliste::AskPluginsLinkClick(TGearLink *link, bool doubleClick)
{
    TAPIPluginManager *plugins = nullptr;
    try {
        plugins = GetApiPluginManagerOrNil();
    } catch (const std::exception &) {
        plugins = nullptr;
    }
    if (!plugins)
        return false;
    // The plugins get ten texts told apart by their place only, so the order is fixed and the
    // three empty ones keep the count.
    const QStringList texts { link->TextVer, link->Kind, link->ExtInfo, link->Hint, m_moduleNumber,
        m_moduleVersion, m_currentSheet, QString(), QString(), QString() };
    return doubleClick ? plugins->HandleLinkDoubleClick(u"M"_s, link->Key, texts)
                       : plugins->HandleLinkClick(u"M"_s, link->Key, texts);
}

void TFormZeichnungStueckliste::GearLinkClick(TGearLink *link)
{
    // A click beside the links arrives as a null link and clears the selection; plugins are not
    // asked then.
    if (!link) {
        SelectRow(-1);
    } else if (!AskPluginsLinkClick(link, false)) {
        const QList<int> rows = RowsForLinkKey(m_rows, PositionColumns(), link->Key);
        if (rows.isEmpty()) {
            if (OnLinkClickWithoutRow)
                OnLinkClickWithoutRow(this, link);
        } else {
            // All rows of the key are selected only in multiple selection; in single selection the
            // first one stands for them.
            if (IsMultiSelect() && rows.size() > 1)
                SelectRows(rows);
            else
                SelectRow(rows.constFirst());
            // The focus moves after the selection, so the arrow keys go on from the row just
            // found.
            if (m_grid->isVisible())
                m_grid->setFocus(Qt::OtherFocusReason);
        }
    }
    UpdateSelectionState();
}

void TFormZeichnungStueckliste::GearLinkDblClick(TGearLink *link)
{
    if (!link) {
        SelectRow(-1);
        return;
    }
    if (AskPluginsLinkClick(link, true))
        return;
    // Remembered because the row has to be selected before its sheet can be checked. If it is on
    // another sheet, the former row is selected again; a remembered -1 clears the selection.
    const int remembered = CurrentRowIndex();
    const QList<int> rows = RowsForLinkKey(m_rows, PositionColumns(), link->Key);
    if (rows.isEmpty()) {
        if (OnLinkDblClickWithoutRow)
            OnLinkDblClickWithoutRow(this, link);
        return;
    }
    SelectRow(rows.constFirst());
    TStueckRow *current = CurrentRow();
    if (HasSheetColumn() && current && !PositionColumns().OnCurrentSheet(*current)) {
        SelectRow(remembered);
        return;
    }
    if (OnRowActivate)
        OnRowActivate(this, link, nullptr);
}

// --- drawing ------------------------------------------------------------------------

TQKImgViewer *TFormZeichnungStueckliste::Viewer() const
{
    // Null is possible, so most callers test the result before they use it.
    return m_viewer ? m_viewer->Gear() : nullptr;
}

void TFormZeichnungStueckliste::LoadDrawingStream(QIODevice *stream, const QString &fileName,
    bool firstSheet, bool lastSheet, const QString &moduleNumber, const QString &moduleVersion)
{
    // An empty module number means the drawing belongs to the module already known, and the
    // version passed with it is ignored. Both are handed to the plugins on link clicks.
    if (!moduleNumber.isEmpty()) {
        m_moduleNumber = moduleNumber;
        m_moduleVersion = moduleVersion;
    }
    SetCaptionTranslated(m_panelProgress, u"!!Laden..."_s);
    // A null stream is still passed on to the viewer, but the list side is not sized for it.
    if (stream)
        SizeListSide();
    m_viewer->LoadDrawingStream(stream, false, fileName, firstSheet, lastSheet);
}

void TFormZeichnungStueckliste::ShowDrawingMessage(const QString &text)
{
    m_drawingMessage->setText(text);
    m_drawingMessage->setVisible(!text.isEmpty());
}

void TFormZeichnungStueckliste::SetDrawingVisible(bool visible)
{
    if (m_drawingVisible == visible)
        return;
    m_drawingVisible = visible;
    ArrangePanels();
    // Painted at once rather than with the next round of events, and only if the panel can be
    // seen.
    if (m_panelMain->isVisible())
        m_panelMain->repaint();
}

void TFormZeichnungStueckliste::SetPreviewMode(bool on)
{
    m_previewMode = on;
    m_panelPreview->setVisible(on);
    m_panelViewer->setVisible(!on);
    // The message stands in for the tiles, so it shows only in preview mode and only while there
    // are none.
    m_preview->MessageLabel()->setVisible(on && m_preview->GetTileCount() == 0);
    // The detail window is closed on a change in either direction.
    if (m_viewer->GetDetailWindowVisible())
        m_viewer->SetDetailWindowVisible(false);
    ArrangeButtons();
}

int TFormZeichnungStueckliste::GetZoom()
{
    return m_viewer->GetZoom();
}

void TFormZeichnungStueckliste::SetZoom(int zoom)
{
    m_viewer->SetZoom(zoom);
}

QPoint TFormZeichnungStueckliste::GetScrollPosition() const
{
    // the visible share comes in percent of the picture; the position is
    // the picture point at the top left, as SetScrollPosition takes it
    TVisibleRect rect;
    Viewer()->GetVisibleRect(rect);
    // Without a valid share the position is the picture's origin, 0 and 0.
    if (!rect.Valid)
        return QPoint();
    // A left edge of 25 percent in a picture 2000 pixels wide gives 500.
    return QPoint(qRound(rect.Left * Viewer()->GetImageWidth() / 100.0),
        qRound(rect.Top * Viewer()->GetImageHeight() / 100.0));
}

void TFormZeichnungStueckliste::SetScrollPosition(const QPoint &position)
{
    Viewer()->ScrollToImagePos(position.x(), position.y());
}

void TFormZeichnungStueckliste::SetDetailWindowVisible(bool visible)
{
    m_viewer->SetDetailWindowVisible(visible);
}

void TFormZeichnungStueckliste::ShowNotesIndicator(bool visible)
{
    m_viewer->ShowNoteIndicator(visible);
}

void TFormZeichnungStueckliste::PlaceViewerToolBar(QWidget *bar, QWidget *afterButton)
{
    m_viewer->SetExternalToolBar(bar, afterButton);
}

void TFormZeichnungStueckliste::MergeViewerMenu(QMenu *menu, bool atTop)
{
    m_viewer->MergeGearMenu(menu, atTop);
}

QToolButton *TFormZeichnungStueckliste::AddViewerPluginButton(
    const QImage &picture, const QString &hint, int tag)
{
    return m_viewer->AddPluginButton(picture, hint, tag);
}

void TFormZeichnungStueckliste::ClearViewerPluginButtons()
{
    m_viewer->ClearPluginButtons();
}

void TFormZeichnungStueckliste::SetSheetTurnAreas(bool on)
{
    m_viewer->ShowSheetArrows = on;
}

// --- grid mouse and keys ------------------------------------------------------------

bool TFormZeichnungStueckliste::eventFilter(QObject *watched, QEvent *event)
{
    if (m_destroying)
        return false;
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && CurrentRow()) {
            if (OnRowActivate)
                OnRowActivate(this, nullptr, CurrentRow());
            // Enter is used up here, so the grid does not see it. Without a current row it goes on
            // to the grid as usual.
            return true;
        }
    } else if (watched == m_grid->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            // The filter sees the event before the grid does. Queued, the call runs once the grid
            // has set its current item, which GridDoubleClick reads.
            QMetaObject::invokeMethod(
                this, [this]() { GridDoubleClick(); }, Qt::QueuedConnection);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Leave:
            m_tmrItemHint->stop();
            break;
        case QEvent::Paint:
            PaintingRows(static_cast<QPaintEvent *>(event)->rect());
            break;
        case QEvent::Resize:
            // the columns sized for the room the list has, unless the user
            // sized them
            if (!m_userResized) {
                m_settingWidths = true;
                FitKeyColumns(*m_grid, m_columns);
                m_settingWidths = false;
            }
            break;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const Qt::KeyboardModifiers modifiers = mouse->modifiers();
            // Only a plain or a Shift click is reported to the owner. Other buttons and clicks
            // with Ctrl or Alt just start the wait for the hint again.
            if (mouse->button() == Qt::LeftButton
                && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
                m_gridMouseUp = mouse->position().toPoint();
                const bool shift = modifiers == Qt::ShiftModifier;
                // Queued so that the grid finishes with the release first; the position is kept in
                // m_gridMouseUp, as the event is gone by then.
                QMetaObject::invokeMethod(
                    this, [this, shift]() { GridMouseUp(shift); }, Qt::QueuedConnection);
            } else {
                m_tmrItemHint->start();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Stopped and started on each move, so the timer runs out only when the pointer rests.
            m_tmrItemHint->stop();
            m_lastMouse = mouse->position().toPoint();
            if (OnGridMouseMove)
                OnGridMouseMove(m_grid, mouse->modifiers(), m_lastMouse.x(), m_lastMouse.y());
            m_tmrItemHint->start();
            break;
        }
        default:
            break;
        }
    } else if (watched == m_grid->horizontalHeader()->viewport()
        && event->type() == QEvent::MouseButtonPress) {
        // sectionClicked names only the section, so the place of the press is kept for
        // HeaderClicked to tell the filter picture from the caption.
        m_headerMouseDown = static_cast<QMouseEvent *>(event)->position().toPoint();
    } else if ((watched == m_panelMain || watched == m_panelButton)
        && event->type() == QEvent::Resize) {
        // The button panel's resize concerns only the buttons; the main panel's changes the room
        // for the list as well.
        if (watched == m_panelMain)
            SizeListSide();
        ArrangeButtons();
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormZeichnungStueckliste::GridDoubleClick()
{
    TStueckRow *row = CurrentRow();
    if (!row)
        return;
    const int rowIndex = CurrentRowIndex();
    // The current item goes back to the column remembered when the row was selected, and NoUpdate
    // leaves the selection as it is.
    m_grid->selectionModel()->setCurrentIndex(
        m_model->index(rowIndex, row->ClickedColumn), QItemSelectionModel::NoUpdate);
    if (row->ClickedColumn != 0) {
        if (OnRowActivate)
            OnRowActivate(this, nullptr, row);
        return;
    }
    // On the icons the owner's icon handler has the first say; if there is none or it returns
    // false, the double click activates the row as in any other column.
    const bool handled = OnRowIconDblClick && OnRowIconDblClick(this, row);
    if (!handled && OnRowActivate)
        OnRowActivate(this, nullptr, row);
}

void TFormZeichnungStueckliste::GridMouseUp(bool shift)
{
    m_tmrItemHint->stop();
    // The cell is looked up now, after the grid has dealt with the click, so it is the one lying
    // under that point at this moment. Below the last row there is no cell and no callback.
    const QModelIndex index = m_grid->indexAt(m_gridMouseUp);
    if (index.isValid()) {
        bool handled = false;
        auto &handler = shift ? OnGridShiftClick : OnGridClick;
        if (handler)
            handler(
                this, index.row(), index.column(), m_gridMouseUp.x(), m_gridMouseUp.y(), handled);
    }
    m_tmrItemHint->start();
}

void TFormZeichnungStueckliste::HintTimerFired()
{
    m_tmrItemHint->stop();
    // Looked up when the timer fires, so after a scroll or refill the hint is for the row now
    // under the pointer.
    const QModelIndex index = m_grid->indexAt(m_lastMouse);
    if (index.isValid() && OnItemHint)
        OnItemHint(this, index.row(), index.column());
}

// --- header -------------------------------------------------------------------------

bool TFormZeichnungStueckliste::HeaderPictureHit(int section, int x) const
{
    // The icon column and columns without a filter have no picture that could be hit.
    if (section <= 0 || section >= m_columns.Count() || !m_columns.GetItem(section)->FilterEnabled)
        return false;
    const int left = m_grid->horizontalHeader()->sectionViewportPosition(section);
    const int width = m_filterEnabledPicture.width();
    // The picture starts 5 pixels into the section: for a section at 100 and a picture 12 wide, x
    // from 105 to 116 hits it.
    return x >= left + 5 && x < left + 5 + width;
}

void TFormZeichnungStueckliste::HeaderClicked(int section)
{
    // Column 0 does not sort; its header opens the search, if that is enabled.
    if (section == 0) {
        if (m_searchEnabled)
            OpenSearchDialog();
        return;
    }
    // Tested before sorting, since the picture lies inside the section and a click on it must not
    // sort as well.
    if (HeaderPictureHit(section, m_headerMouseDown.x())) {
        OpenColumnFilter(section);
        return;
    }
    SortByColumn(section);
}

void TFormZeichnungStueckliste::UpdateHeaderPicture(int column)
{
    m_model->HeaderChanged(column, column);
}

#include "moc_zub_zeichnung_stueckliste.cpp"
