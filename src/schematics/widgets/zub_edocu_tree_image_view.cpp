/*
 * Shows one schematic: a tree of its sheets, a panel of its items and the drawing of the current
 * sheet with clickable hotspots. m_schemaEntry and m_schemaEntryVer name what is open;
 * ShowSchemaEntry resolves them to a schematic and LoadSchematic fills the panels. A change of
 * sheet in the content tree arrives in SheetChanged, which loads the drawing and then its
 * hotspots. Clicks on hotspots and selections in the item panel meet in this page, which passes
 * each on to the other side. SetPosition sets the part of the structure browsed; m_pending leaves
 * work for SetActive.
 */
#include "schematics/widgets/zub_edocu_tree_image_view.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "viewers/widgets/zub_api_tool_buttons.h"
#include "viewers/zub_print_permission.h"
#include "plugins/zub_plugin_manager.h"
#include "schematics/widgets/zub_edocu_content_tree.h"
#include "schematics/widgets/zub_edocu_item_panel.h"
#include "schematics/widgets/zub_edocu_schematics_tree.h"
#include "schematics/zub_edocu_items.h"
#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "ui/widgets/zub_translated.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

const QString TFormEDocuTreeImageView::PluginViewName = u"SCHEMATICS"_s;

namespace
{

// The order must match the values LoadHotspots passes: schematic, version, sheet. The longer list
// adds the hotspot's id, for reading a single row in ReadHotspot.
const QStringList HotspotKeyNames { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s, u"EH_SHEET"_s };
const QStringList HotspotRowKeyNames { u"EH_SCHEMA"_s, u"EH_SCHEMAVER"_s, u"EH_SHEET"_s,
    u"EH_ID"_s };

// The busy cursor until the scope ends, also when an error leaves it.
class TBusyCursor
{
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away the override of an enclosing
    // scope.
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

// The lowest byte is red, then green, then blue. For example 0xFF8000 gives red 0, green 128 and
// blue 255.
QColor WindowsColor(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QWidget *NewPanel(QWidget *parent, const QString &name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QVBoxLayout *ColumnLayout(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Moves the widget into the panel's layout (at the given index; -1 at the end).
void MoveInto(QWidget *widget, QWidget *panel, int index = -1)
{
    // Taken out of the old layout first, so that layout no longer manages a widget that belongs to
    // another panel. If the new panel has no box layout, the widget is only reparented.
    if (widget->parentWidget() != nullptr && widget->parentWidget()->layout() != nullptr)
        widget->parentWidget()->layout()->removeWidget(widget);
    widget->setParent(panel);
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout()))
        box->insertWidget(index, widget);
}

} // namespace

// --- coordinates -------------------------------------------------------------------------------

bool EDocuPercentValue(const QString &text, double &value)
{
    // Callers see 0 whenever the result is false, not a value left from an earlier call.
    value = 0;
    if (text.isEmpty())
        return false;
    // Letting through just digits, signs, comma and point keeps out forms such as "1e5", "inf" or
    // " 5", which a number parser might accept.
    for (const QChar c : text) {
        if (!c.isDigit() && c != u'+' && c != u'-' && c != u',' && c != u'.')
            return false;
        // isDigit also accepts digits of other scripts; only 0 to 9 may pass.
        if (c.isDigit() && (c < u'0' || c > u'9'))
            return false;
    }
    QString number = text;
    // A comma counts as the decimal separator, so "12,5" is read as 12.5. With both signs, as in
    // "1.234,5", the text becomes "1.234.5" and is refused by the parser.
    number.replace(u',', u'.');
    bool ok = false;
    const double parsed = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

namespace
{

int PercentPixels(double value, int size)
{
    // Rounded to the nearest pixel: 12.5 percent of 801 is 100.125 and gives 100. The limits below
    // must be checked before the conversion, because converting a double outside the range of int
    // is undefined.
    const double pixels = std::round(value * size / 100.0);
    // a value far outside the drawing stays a usable coordinate
    if (pixels > INT_MAX / 2)
        return INT_MAX / 2;
    if (pixels < INT_MIN / 2)
        return INT_MIN / 2;
    return int(pixels);
}

} // namespace

// Text that is not a number gives 0, the same as a real "0". A caller that must tell them apart
// uses EDocuPercentValue, as ApplyPageLinkView does for the zoom.
int EDocuPercentToPixels(const QString &text, int size)
{
    double value = 0;
    return EDocuPercentValue(text, value) ? PercentPixels(value, size) : 0;
}

// --- the page ------------------------------------------------------------------------------------

TFormEDocuTreeImageView::TFormEDocuTreeImageView(QWidget *owner)
    : TZubViewerForm(owner)
    , m_toolButtons(std::make_unique<TZubApiToolButtons>())
{
    setObjectName(u"FormEDocuTreeImageView"_s);
    // The qualified call runs just the base form's version. The overrides, which work with panels
    // not created yet, are bypassed.
    TZubForm::SetActive(false);
    m_currentPosition.SetRoot();
    m_images = EDocuItemImages();

    // tool bar and content
    QWidget *main = MainPanel();
    QVBoxLayout *mainLayout = ColumnLayout(main);
    ToolbarMain = new TQKToolBar(main);
    ToolbarMain->setObjectName(u"ToolbarMain"_s);
    mainLayout->addWidget(ToolbarMain);
    // Creates one tool button with a translated hint. If there is no picture of that name, the
    // button gets an empty glyph.
    const auto button = [this](const QString &name, const QString &hint, const QString &glyph) {
        TQKToolButton *b = ToolbarMain->AddButton(ebtButton);
        b->setObjectName(name);
        SetPropertiesTranslated(b, { u"toolTip"_s }, { hint });
        QImage picture;
        if (HasNamedPicture(glyph))
            GetNamedPicture(glyph, picture);
        b->SetGlyph(picture);
        return b;
    };
    btnPrevious
        = button(u"btnPrevious"_s, u"!!Vorherige Zeichnung anzeigen"_s, u"ImgPreviousModule"_s);
    btnNext = button(u"btnNext"_s, u"!!Nächste Zeichnung anzeigen"_s, u"ImgNextModule"_s);
    ToolbarMain->AddButton(ebtSeparator);
    btnPrint = button(u"btnPrint"_s, u"!!Drucken"_s, u"ImgPrinter"_s);
    connect(btnPrevious, &QToolButton::clicked, this, [this] {
        m_contentTree->PreviousSheet();
        UpdateButtons();
    });
    connect(btnNext, &QToolButton::clicked, this, [this] {
        m_contentTree->NextSheet();
        UpdateButtons();
    });
    connect(btnPrint, &QToolButton::clicked, this, [this] { Print(false); });

    PanelMainContent = NewPanel(main, u"PanelMainContent"_s);
    QVBoxLayout *contentLayout = ColumnLayout(PanelMainContent);
    mainLayout->addWidget(PanelMainContent, 1);
    SplitterMain = new QSplitter(Qt::Horizontal, PanelMainContent);
    SplitterMain->setObjectName(u"SplitterMain"_s);
    contentLayout->addWidget(SplitterMain, 1);

    PanelLeft = NewPanel(SplitterMain, u"PanelLeft"_s);
    QVBoxLayout *leftLayout = ColumnLayout(PanelLeft);
    pnlSelect = NewPanel(PanelLeft, u"pnlSelect"_s);
    auto *selectLayout = new QHBoxLayout(pnlSelect);
    selectLayout->setContentsMargins(4, 4, 4, 4);
    LabelSchematic = new QLabel(pnlSelect);
    LabelSchematic->setObjectName(u"LabelSchematic"_s);
    selectLayout->addWidget(LabelSchematic);
    ComboSelect = new QLineEdit(pnlSelect);
    ComboSelect->setObjectName(u"ComboSelect"_s);
    ComboSelect->setReadOnly(true);
    ComboSelect->setMinimumWidth(40);
    selectLayout->addWidget(ComboSelect, 1);
    ComboSelectButton = new QToolButton(pnlSelect);
    ComboSelectButton->setObjectName(u"ComboSelectButton"_s);
    ComboSelectButton->setText(u"..."_s);
    selectLayout->addWidget(ComboSelectButton);
    connect(ComboSelectButton, &QToolButton::clicked, this, [this] { ChooseSchematic(); });
    leftLayout->addWidget(pnlSelect);
    PanelLeftSub = new QSplitter(Qt::Vertical, PanelLeft);
    PanelLeftSub->setObjectName(u"PanelLeftSub"_s);
    leftLayout->addWidget(PanelLeftSub, 1);
    PanelTreeView = NewPanel(PanelLeftSub, u"PanelTreeView"_s);
    PanelItems = NewPanel(PanelLeftSub, u"PanelItems"_s);
    // addWidget moves a widget that is already in the splitter to the end, so these calls fix the
    // order that the indexes of the stretch factors rely on: tree above, items below with twice
    // the share of extra height.
    PanelLeftSub->addWidget(PanelTreeView);
    PanelLeftSub->addWidget(PanelItems);
    PanelLeftSub->setStretchFactor(0, 1);
    PanelLeftSub->setStretchFactor(1, 2);

    PanelImage = NewPanel(SplitterMain, u"PanelImage"_s);
    ColumnLayout(PanelImage);
    SplitterMain->addWidget(PanelLeft);
    SplitterMain->addWidget(PanelImage);
    // Only the drawing takes extra width when the page grows; the left side keeps its own.
    SplitterMain->setStretchFactor(1, 1);

    PanelHeading = NewPanel(PanelMainContent, u"PanelHeading"_s);
    QVBoxLayout *headingLayout = ColumnLayout(PanelHeading);
    LabelSchemaHeading = new QLabel(PanelHeading);
    LabelSchemaHeading->setObjectName(u"LabelSchemaHeading"_s);
    headingLayout->addWidget(LabelSchemaHeading);
    HeaderSchemaHeading = new QHeaderView(Qt::Horizontal, PanelHeading);
    HeaderSchemaHeading->setObjectName(u"HeaderSchemaHeading"_s);
    // A header view shows sections only for the columns of a model. The single column here holds
    // the heading text; SetHeading relies on the model being a QStandardItemModel.
    HeaderSchemaHeading->setModel(new QStandardItemModel(0, 1, HeaderSchemaHeading));
    HeaderSchemaHeading->setStretchLastSection(true);
    HeaderSchemaHeading->hide();
    headingLayout->addWidget(HeaderSchemaHeading);
    contentLayout->insertWidget(0, PanelHeading);

    // panels
    m_itemPanel = new TFormEDocuItemPanel(this);
    m_itemPanel->EmbedInto(PanelItems);
    // The panels call back through plain function objects that capture the page. Nothing
    // disconnects these automatically, so the destructor has to empty each one.
    m_itemPanel->OnLocationChosen
        = [this](const QString &sheet, const QString &hotspotId, const QString &itemType,
              const QString &itemId, bool connection, bool location) {
              ShowLocation(sheet, hotspotId, itemType, itemId, connection, location);
          };
    m_itemPanel->OnItemSelected = [this](const QString &itemType, const QString &itemId) {
        MarkItemHotspots(itemType, itemId);
    };
    m_itemPanel->OnLocationSelected = [this](const QString &sheet, const QString &hotspotId) {
        MarkLocation(sheet, hotspotId);
    };
    m_contentTree = new TFormEDocuContentTreePanel(this);
    m_contentTree->EmbedInto(PanelTreeView);
    m_contentTree->OnSheetChanged = [this](TFormEDocuContentTreePanel *) { SheetChanged(); };
    m_contentTree->OnPageLinkView
        = [this](TFormEDocuContentTreePanel *, const QString &zoom, const QString &top,
              const QString &left) { ApplyPageLinkView(zoom, top, left); };

    // the drawing
    m_viewer = new TFormBaseImageViewer(this);
    m_viewer->FocusAllowed = true;
    m_viewer->EmbedInto(PanelImage);
    connect(m_viewer, &TFormBaseImageViewer::LinkClick, this, [this](TGearLink *link) {
        if (link != nullptr)
            HotspotClick(link->Key);
    });
    m_viewer->OnLinkHintTextNeeded
        = [this](TFormBaseImageViewer *, TGearLink *link, bool, QString &hint, bool &isHtml) {
              isHtml = false;
              hint = link != nullptr ? GetHotspotHint(*link) : QString();
          };
    // The viewer's requests to turn pages all end in StepSheet, with a signed number of sheets.
    connect(
        m_viewer, &TFormBaseImageViewer::ScrollPage, this, [this](int count) { StepSheet(count); });
    connect(m_viewer, &TFormBaseImageViewer::PreviousDrawing, this, [this] { StepSheet(-1); });
    connect(m_viewer, &TFormBaseImageViewer::NextDrawing, this, [this] { StepSheet(1); });

    PopupMenu_Grid = new QMenu(this);
    PopupMenu_Grid->setObjectName(u"PopupMenu_Grid"_s);
    menuItemLocations = PopupMenu_Grid->addMenu(TranslateW(u"!!Darstellungsorte"_s));
    menuItemLocations->setObjectName(u"menuItemLocations"_s);
    menuItemConnections = PopupMenu_Grid->addMenu(TranslateW(u"!!Verbindungen"_s));
    menuItemConnections->setObjectName(u"menuItemConnections"_s);
    m_viewer->MergeGearMenu(PopupMenu_Grid, false);
    // The two submenus depend on the hotspot under the cursor, so they are filled each time the
    // menu opens. An empty key stands for no hotspot.
    connect(PopupMenu_Grid, &QMenu::aboutToShow, this, [this] {
        TGearLink *link = Gear() != nullptr ? Gear()->LinkAtCursor() : nullptr;
        PreparePopupMenu(link != nullptr ? link->Key : QString());
    });
    PreparePopupMenu(QString());

    LabelSchematic->setText(TranslateW(u"!!Schaltplan"_s) + u':');
    // Before ShowSchemaEntry, because ShowContent reads the "Parked" property set here to decide
    // whether the heading may appear.
    ReadHeadingLayout();
    ShowSchemaEntry();
}

TFormEDocuTreeImageView::~TFormEDocuTreeImageView()
{
    // the panels report to the page while they go: stop listening first
    m_itemPanel->OnLocationChosen = {};
    m_itemPanel->OnItemSelected = {};
    m_itemPanel->OnLocationSelected = {};
    m_contentTree->OnSheetChanged = {};
    m_contentTree->OnPageLinkView = {};
    m_viewer->OnLinkHintTextNeeded = {};
    // Releases the plug-in buttons' manager while the tool bar it added them to still exists.
    m_toolButtons.reset();
}

TQKImgViewer *TFormEDocuTreeImageView::Gear() const
{
    return m_viewer->Gear();
}

// --- services -----------------------------------------------------------------------------------

TZubDbsBase *TFormEDocuTreeImageView::DbsOrNull()
{
    try {
        return GetDbs();
    } catch (const QKException &) {
        return nullptr;
    }
}

TZubConfig *TFormEDocuTreeImageView::ConfigOrNull()
{
    try {
        return GetConfig();
    } catch (const QKException &) {
        return nullptr;
    }
}

bool TFormEDocuTreeImageView::DatabaseConnected()
{
    TZubDbsBase *database = DbsOrNull();
    return database != nullptr && database->IsConnected();
}

bool TFormEDocuTreeImageView::Available()
{
    TZubConfig *config = ConfigOrNull();
    return config != nullptr && EDocuAvailable(*config);
}

// Tells whether EH_LINKTYPE may be used. For an older schema version the callers take the link
// type as empty, so every hotspot is then treated as an equipment hotspot.
bool TFormEDocuTreeImageView::LinkTypesRead()
{
    TZubConfig *config = ConfigOrNull();
    return config != nullptr && EDocuVersionAtLeast(*config, EDocuVersion::HotspotLinkTypes);
}

QString TFormEDocuTreeImageView::Language()
{
    QString language;
    GetDataBaseLanguage(language);
    return language;
}

QString TFormEDocuTreeImageView::SearchKind() const
{
    return u"EDocu"_s;
}

// --- heading ------------------------------------------------------------------------------------

void TFormEDocuTreeImageView::SetHeading(const QString &text)
{
    // Label and header both get the text, whichever is visible, so a later change of style in
    // ReadHeadingLayout shows the right heading.
    LabelSchemaHeading->setText(text);
    auto *model = static_cast<QStandardItemModel *>(HeaderSchemaHeading->model());
    model->setHorizontalHeaderLabels({ text });
}

void TFormEDocuTreeImageView::ReadHeadingLayout()
{
    TZubConfig *config = ConfigOrNull();
    const QString key = u"VIEWER\\HeaderLines\\HeaderLine1"_s;
    // Without a configuration the defaults apply: position 1, above the drawing, and style 0, a
    // label without a frame.
    const int position = config ? config->ReadAttributeInteger(key, u"Position"_s, 1) : 1;
    const int style = config ? config->ReadAttributeInteger(key, u"Style"_s, 0) : 0;
    switch (position) {
    case 0:
        // parked on the form itself: never shown, also when made visible
        MoveInto(PanelHeading, this);
        PanelHeading->hide();
        // Remembered for ShowContent, which would otherwise make the heading visible again with
        // the next schematic.
        PanelHeading->setProperty("Parked", true);
        break;
    case 1:
    case 4:
        // Inside PanelImage the heading disappears together with the drawing, for example when the
        // selected tree entry is not a sheet.
        MoveInto(PanelHeading, PanelImage, 0);
        break;
    case 2:
        MoveInto(PanelHeading, PanelMainContent, 0);
        break;
    case 3:
        MoveInto(PanelHeading, PanelLeft, 0);
        break;
    default:
        break;
    }
    // Lifts the parking when the setting changes back. Values outside 0 to 4 leave both the place
    // and this mark as they were.
    if (position >= 1 && position <= 4)
        PanelHeading->setProperty("Parked", false);
    switch (style) {
    case 0:
    case 1:
        LabelSchemaHeading->show();
        HeaderSchemaHeading->hide();
        LabelSchemaHeading->setFrameShape(style == 1 ? QFrame::Box : QFrame::NoFrame);
        break;
    case 2:
        LabelSchemaHeading->hide();
        HeaderSchemaHeading->show();
        break;
    default:
        break;
    }
}

// --- position and schema entry ------------------------------------------------------------------

void TFormEDocuTreeImageView::RebuildLoadedNodes()
{
    // Cleared before the check, so without a connection the list is empty rather than stale.
    // Pointers into the old list, like the one AutoOpenSingle takes, must not be kept across this
    // call.
    m_loadedNodes.clear();
    if (TZubDbsBase *database = DbsOrNull(); database != nullptr && database->IsConnected())
        LoadStructNodes(*database, m_currentPosition, Language(), m_loadedNodes);
}

// Makes a position the new root for browsing; null means the root of all schematics. What was open
// is closed first, then the nodes below the new position are read. An active page opens a single
// schematic at once, an inactive one waits for SetActive.
void TFormEDocuTreeImageView::SetPosition(const TEDocuPosition *position)
{
    if (position != nullptr)
        m_currentPosition.Assign(*position);
    else
        m_currentPosition.SetRoot();
    m_schematic.Clear();
    m_schemaEntry.clear();
    m_schemaEntryVer.clear();
    m_sheet.clear();
    m_sheetTitle.clear();
    m_shownPosition.Clear();
    RebuildLoadedNodes();
    ShowSchemaEntry();
    m_pending = true;
    if (IsActive())
        AutoOpenSingle();
}

void TFormEDocuTreeImageView::SetStartPosition(
    const QString &key, const QString &version, const QString &lfdNr)
{
    TEDocuPosition position;
    // Three empty keys mean the root, which needs SetRoot instead of a position built from empty
    // strings.
    if (key.isEmpty() && version.isEmpty() && lfdNr.isEmpty())
        position.SetRoot();
    else
        position.Set(key, version, lfdNr);
    SetPosition(&position);
}

// Gives the place being browsed, not the place of the schematic on display, which is in
// m_shownPosition.
void TFormEDocuTreeImageView::GetCurrentPosition(TEDocuPosition &position) const
{
    position.Assign(m_currentPosition);
}

// Opens a schematic without asking when there is no choice to make. Nodes that name no schematic
// don't count: with nodes "", "A" and "" A is opened, with "A" and "B" nothing changes and the
// user has to pick.
void TFormEDocuTreeImageView::AutoOpenSingle()
{
    const TEDocuStructLoadedNode *single = nullptr;
    int count = 0;
    for (const auto &node : m_loadedNodes) {
        if (node->Schema.isEmpty() && node->SchemaVer.isEmpty())
            continue;
        single = node.get();
        ++count;
    }
    if (count != 1)
        return;
    m_schemaEntry = single->SchemaEntry;
    m_schemaEntryVer = single->SchemaEntryVer;
    m_shownPosition.Assign(single->Position);
    ShowSchemaEntry();
}

void TFormEDocuTreeImageView::Reset()
{
    // Falls back to the root and closes the schematic. Unlike SetPosition this neither reads nodes
    // nor sets m_pending, so nothing is opened until a position is set again.
    m_currentPosition.SetRoot();
    m_schematic.Clear();
    m_schemaEntry.clear();
    m_schemaEntryVer.clear();
    m_shownPosition.Clear();
    m_sheet.clear();
    m_sheetTitle.clear();
    ShowSchemaEntry();
}

void TFormEDocuTreeImageView::ShowContent(bool visible)
{
    // The drawing is hidden in both cases. SheetChanged shows it again once a sheet is current, so
    // an old drawing isn't seen while the new schematic loads.
    PanelImage->hide();
    PanelHeading->setVisible(visible && !PanelHeading->property("Parked").toBool());
    m_contentTree->ShowContent(visible);
    m_itemPanel->ShowContent(visible);
}

void TFormEDocuTreeImageView::LanguageChanged()
{
    TZubViewerForm::LanguageChanged();
    // The field holds the prompt only while no schematic is open; otherwise it shows a title,
    // which the prompt must not replace.
    if (!HasSchematic())
        ComboSelect->setText(TranslateW(u"!!Bitte wählen Sie..."_s));
}

// Brings the page in line with m_schemaEntry and m_schemaEntryVer. Since LoadSchematic starts at
// the first sheet, calling this for an entry already open also leaves the sheet the user was on.
void TFormEDocuTreeImageView::ShowSchemaEntry()
{
    TBusyCursor busy;
    m_schematic.Clear();
    m_sheet.clear();
    m_sheetTitle.clear();
    QString schema;
    QString schemaVer;
    TZubDbsBase *database = DbsOrNull();
    // An entry is not yet a schematic: the lookup turns it into the schema and version to load. If
    // there is no entry, no connection or no match, both stay empty and the page shows its prompt.
    if (database != nullptr && database->IsConnected()
        && (!m_schemaEntry.isEmpty() || !m_schemaEntryVer.isEmpty()))
        SelectSchemaForEntry(
            *database, Language(), m_schemaEntry, m_schemaEntryVer, schema, schemaVer);
    QFont font = ComboSelect->font();
    if (schema.isEmpty() && schemaVer.isEmpty()) {
        ComboSelect->setText(TranslateW(u"!!Bitte wählen Sie..."_s));
        ComboSelect->setToolTip(QString());
        font.setItalic(true);
        ComboSelect->setFont(font);
        ShowContent(false);
        m_contentTree->Clear();
        // A null stream empties the viewer, so the former drawing doesn't linger behind the hidden
        // panel.
        m_viewer->LoadDrawingStream(nullptr, false, QString(), true, true);
        UpdateButtons();
        return;
    }
    // The database can be used without a check here: schema or version is filled only by the
    // lookup above, which ran with a non-null pointer.
    ComboSelect->setText(m_shownPosition.GetTitle(*database, Language()));
    // a title longer than the field shows its start, the whole in the hint
    ComboSelect->setCursorPosition(0);
    ComboSelect->setToolTip(ComboSelect->text());
    font.setItalic(false);
    ComboSelect->setFont(font);
    // Must come before LoadSchematic. ShowContent hides the drawing, and if it ran afterwards it
    // would hide the sheet just loaded.
    ShowContent(true);
    LoadSchematic(schema, schemaVer);
    if (OnPositionChanged)
        OnPositionChanged(this, m_shownPosition);
}

void TFormEDocuTreeImageView::ChooseSchematic()
{
    // The picker works on copies, so cancelling it leaves the open schematic as it is. It offers
    // the structure below m_currentPosition.
    QString entry = m_schemaEntry;
    QString entryVer = m_schemaEntryVer;
    QString caption;
    TEDocuPosition shown;
    shown.Assign(m_shownPosition);
    if (!SelectEDocuSchematic(entry, entryVer, caption, &m_currentPosition, this, &shown))
        return;
    m_schemaEntry = entry;
    m_schemaEntryVer = entryVer;
    m_shownPosition.Assign(shown);
    ShowSchemaEntry();
}

// --- schematic, sheets, hotspots ----------------------------------------------------------------

void TFormEDocuTreeImageView::LoadSchematic(const QString &schema, const QString &version)
{
    TZubDbsBase *database = DbsOrNull();
    if (database == nullptr)
        return;
    m_schematic.Load(*database, schema, version);
    // An empty key only removes the marks on the drawing; it selects nothing.
    SelectHotspot(QString(), false, false, false);
    m_contentTree->Load();
    // Going to the first sheet reports back through OnSheetChanged, and SheetChanged then loads
    // the drawing. m_schematic must be loaded by then, because the sheet is read with its keys.
    m_contentTree->FirstSheet();
    m_itemPanel->ReloadItems(true);
    UpdateButtons();
}

void TFormEDocuTreeImageView::SheetChanged()
{
    QString sheet;
    QString text;
    if (m_contentTree->CurrentSheet(sheet, text)) {
        PanelImage->show();
        // Set before LoadSheet, which refreshes the buttons and plug-in states from m_sheet.
        m_sheet = sheet;
        m_sheetTitle = LoadSheet(sheet);
    } else {
        // The selected entry is not a sheet. Its text is kept as the title, but UpdateButtons
        // shows an empty heading as long as m_sheet is empty.
        m_sheet.clear();
        m_sheetTitle = text;
        PanelImage->hide();
    }
    m_itemPanel->SetShownSheet(m_sheet);
    // LoadSheet has refreshed the buttons already, but with the previous title; only this call
    // puts the new one into the heading.
    UpdateButtons();
}

// Loads the drawing and its hotspots into the viewer and returns the sheet's title, which is
// returned even if no drawing data could be read.
QString TFormEDocuTreeImageView::LoadSheet(const QString &sheet)
{
    TZubDbsBase *database = DbsOrNull();
    if (database == nullptr)
        return QString();
    const QString title = m_schematic.GetSheetName(*database, sheet, Language());
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    const bool read = database->ReadBlobToStream(u"ESHEET"_s,
        { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s }, stream, u"ES_DATA"_s,
        { m_schematic.Schema(), m_schematic.SchemaVer(), sheet });
    if (read && !bytes.isEmpty()) {
        // Writing the data left the buffer at its end; the viewer has to read from the start.
        stream.seek(0);
        m_viewer->LoadDrawingStream(&stream, false, QString(), true, true);
        // Only after the drawing, since hotspot coordinates are percentages of the size of the
        // image now loaded.
        LoadHotspots(sheet);
    }
    UpdateButtons();
    return title;
}

void TFormEDocuTreeImageView::LoadHotspots(const QString &sheet)
{
    TZubConfig *config = ConfigOrNull();
    TZubDbsBase *database = DbsOrNull();
    TQKImgViewer *gear = Gear();
    if (config == nullptr || database == nullptr)
        return;
    const THotspotStyles styles = ReadHotspotStyles(*config);
    gear->ClearLinks();
    TZubRecords rows;
    database->ReadRecords(rows, u"EHOTSPOT"_s,
        { m_schematic.Schema(), m_schematic.SchemaVer(), sheet }, HotspotKeyNames);
    // The rows are added to the viewer in the order of EH_LFDNR, compared as case-sensitive text.
    // MarkItemHotspots and MarkLocation centre the first match in that order.
    rows.SortTyped({ u"EH_LFDNR"_s }, { quint8(SortTextCaseSensitive) });
    const int width = gear->GetImageWidth();
    const int height = gear->GetImageHeight();
    const bool linkTypes = LinkTypesRead();
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        // Edges are stored as percentages: with an image 2000 pixels wide, an EH_LEFT of "25"
        // becomes 500. Horizontal edges use the width, vertical ones the height. An unreadable
        // edge becomes 0.
        const int left = EDocuPercentToPixels(row.ValueOrEmpty(u"EH_LEFT"_s), width);
        const int right = EDocuPercentToPixels(row.ValueOrEmpty(u"EH_RIGHT"_s), width);
        const int top = EDocuPercentToPixels(row.ValueOrEmpty(u"EH_TOP"_s), height);
        const int bottom = EDocuPercentToPixels(row.ValueOrEmpty(u"EH_BOTTOM"_s), height);
        const QString linkType = linkTypes ? row.ValueOrEmpty(u"EH_LINKTYPE"_s) : QString();
        QString extInfo;
        if (linkType.isEmpty()) {
            const QString itemType = row.ValueOrEmpty(u"EH_ITEMTYPE"_s);
            const QString itemId = row.ValueOrEmpty(u"EH_ITEMID"_s);
            // The item is carried as type and id with a tab between them; TellPluginsSelected
            // passes this text on. A hotspot without an item keeps it empty.
            if (!itemType.isEmpty() || !itemId.isEmpty())
                extInfo = itemType + u'\t' + itemId;
            gear->AddLink(left, top, right, bottom, row.ValueOrEmpty(u"EH_ID"_s), QString(),
                QString(), false, QString(), extInfo, WindowsColor(styles.EquipmentColor),
                styles.EquipmentStyle, WindowsColor(styles.EquipmentSelColor),
                styles.EquipmentSelStyle);
        } else {
            // Any non-empty link type gets the page link colours here, while FollowPageLink acts
            // only on "S".
            gear->AddLink(left, top, right, bottom, row.ValueOrEmpty(u"EH_ID"_s), QString(),
                QString(), false, QString(), QString(), WindowsColor(styles.PageLinkColor),
                styles.PageLinkStyle, WindowsColor(styles.PageLinkSelColor),
                styles.PageLinkSelStyle);
        }
    }
}

bool TFormEDocuTreeImageView::ReadHotspot(const QString &sheet, const QString &key, TZubRecord &row)
{
    TZubDbsBase *database = DbsOrNull();
    // An empty key can't name a hotspot, so it is answered without a query.
    if (database == nullptr || key.isEmpty())
        return false;
    return database->ReadRecord(row, u"EHOTSPOT"_s,
        { m_schematic.Schema(), m_schematic.SchemaVer(), sheet, key }, HotspotRowKeyNames);
}

void TFormEDocuTreeImageView::HotspotClick(const QString &key)
{
    // A page link takes the click for itself; a hotspot of another kind is selected instead. The
    // key may belong to a link of the sheet being left, so it must not be read after the jump.
    if (!FollowPageLink(key))
        SelectHotspot(key, false, false, false);
    UpdatePluginButtons();
}

// True means the click is used up. That holds for each link of type "S", whether or not the
// destination sheet could be shown.
bool TFormEDocuTreeImageView::FollowPageLink(const QString &key)
{
    TZubRecord row;
    if (!ReadHotspot(m_sheet, key, row))
        return false;
    const QString linkType = LinkTypesRead() ? row.ValueOrEmpty(u"EH_LINKTYPE"_s) : QString();
    if (linkType != u"S"_s)
        return false;
    m_contentTree->GoToSheet(row.ValueOrEmpty(u"EH_DESTSHEET"_s),
        row.ValueOrEmpty(u"EH_DESTZOOM"_s), row.ValueOrEmpty(u"EH_DESTTOP"_s),
        row.ValueOrEmpty(u"EH_DESTLEFT"_s));
    return true;
}

// Applies the view stored with a page link. A zoom that is missing or unreadable leaves the whole
// view alone, top and left included.
void TFormEDocuTreeImageView::ApplyPageLinkView(
    const QString &zoom, const QString &top, const QString &left)
{
    double zoomValue = 0;
    if (!EDocuPercentValue(zoom, zoomValue))
        return;
    TQKImgViewer *gear = Gear();
    // Never below 100: a stored "60" gives 100, "150,4" gives 150.
    gear->SetZoom(int(std::round(std::max(zoomValue, 100.0))));
    // Measured on the drawing now in the viewer, so the destination sheet must be loaded before
    // this runs.
    const int y = EDocuPercentToPixels(top, gear->GetImageHeight());
    double leftValue = 0;
    int x = 0;
    // The sign of the left value is dropped: "-20" on an image 1000 pixels wide scrolls to 200.
    // The top value keeps its sign.
    if (EDocuPercentValue(left, leftValue))
        x = PercentPixels(std::abs(leftValue), gear->GetImageWidth());
    if (x != 0 || y != 0)
        gear->ScrollToImagePos(x, y);
}

// Marks the hotspot on the drawing and then selects its item in the item panel. The first loop
// also unmarks the others, so an empty key clears all marks and stops there.
void TFormEDocuTreeImageView::SelectHotspot(
    const QString &key, bool connection, bool location, bool centre)
{
    TQKImgViewer *gear = Gear();
    TGearLink *marked = nullptr;
    for (int i = 0; i < gear->GetLinkCount(); ++i) {
        TGearLink *link = gear->GetLink(i);
        link->Marked = !key.isEmpty() && link->Key == key;
        if (!link->Marked)
            continue;
        if (centre)
            gear->CenterLink(link);
        // If several links share the key, all are marked and the last one is reported to the
        // plug-ins.
        marked = link;
    }
    gear->Invalidate();
    if (key.isEmpty())
        return;
    TZubRecord row;
    if (!ReadHotspot(m_sheet, key, row))
        return;
    const QString linkType = LinkTypesRead() ? row.ValueOrEmpty(u"EH_LINKTYPE"_s) : QString();
    // Page links, and below them hotspots without type and id, stay marked but have no item to
    // select.
    if (!linkType.isEmpty())
        return;
    const QString itemType = row.ValueOrEmpty(u"EH_ITEMTYPE"_s);
    const QString itemId = row.ValueOrEmpty(u"EH_ITEMID"_s);
    if (itemType.isEmpty() && itemId.isEmpty())
        return;
    // Sheet and hotspot are handed over only if a particular location is meant; otherwise the
    // panel gets empty values for them and selects just the item.
    m_itemPanel->SelectItem(itemType, itemId, m_sheet, connection, location ? m_sheet : QString(),
        location ? key : QString());
    // The row may exist although the viewer has no link for it; the plug-ins are told only of a
    // link that is on the drawing.
    if (marked != nullptr) {
        TellPluginsSelected(*marked);
        UpdatePluginButtons();
    }
}

void TFormEDocuTreeImageView::TellPluginsSelected(const TGearLink &link)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr)
        return;
    // The values carry no names, so their places in the list matter: four from the link, three
    // empty ones, then schematic, version and sheet.
    plugins->HandleLinkClick(u"E"_s, link.Key,
        { link.TextVer, link.Kind, link.ExtInfo, link.Hint, QString(), QString(), QString(),
            m_schematic.Schema(), m_schematic.SchemaVer(), m_sheet });
}

// Answers a choice made in the item panel. For a connection it is enough to mark the item's
// hotspots on the current sheet; if there are none, or no connection is meant, the page goes to
// the target sheet and centres the hotspot there.
void TFormEDocuTreeImageView::ShowLocation(const QString &sheet, const QString &hotspotId,
    const QString &itemType, const QString &itemId, bool connection, bool location)
{
    TZubDbsBase *database = DbsOrNull();
    if (database == nullptr)
        return;
    const bool hasItem = !itemType.isEmpty() || !itemId.isEmpty();
    QString targetSheet = sheet;
    QString targetId = hotspotId;
    // With an item given, its main location is looked up for the target. The sheet and hotspot
    // passed in serve alone when there is no item.
    if (hasItem)
        GetItemMainLocation(*database, m_schematic.Schema(), m_schematic.SchemaVer(), itemType,
            itemId, targetSheet, targetId);
    bool jumped = false;
    if (connection && hasItem)
        jumped = MarkItemHotspots(itemType, itemId) > 0;
    // SelectHotspot looks the key up on m_sheet, so it may run only after the jump has succeeded
    // and SheetChanged has moved m_sheet on.
    if (!jumped && !targetSheet.isEmpty() && m_contentTree->GoToSheet(targetSheet, {}, {}, {}))
        SelectHotspot(targetId, connection, location, true);
    if (hasItem)
        m_itemPanel->SelectItem(itemType, itemId, m_sheet, connection);
}

// Marks all hotspots of the item on the current sheet, unmarks the rest and returns how many were
// marked. ShowLocation takes 0 as the sign to change the sheet.
int TFormEDocuTreeImageView::MarkItemHotspots(const QString &itemType, const QString &itemId)
{
    TZubDbsBase *database = DbsOrNull();
    TQKImgViewer *gear = Gear();
    if (database == nullptr)
        return 0;
    TCustom2DStringArray locations;
    QString mainSheet;
    QString mainId;
    GetItemAllLocations(*database, m_schematic.Schema(), m_schematic.SchemaVer(), itemType, itemId,
        locations, mainSheet, mainId);
    // Column 0 holds the sheet, column 1 the hotspot. With locations 1/a, 1/b and 2/c and sheet 1
    // shown, the set is a and b, and the result is 2 if both have a link.
    QSet<QString> keys;
    for (int row = 0; row < locations.RowCount(); ++row) {
        if (locations.GetCell(0, row) == m_sheet && !m_sheet.isEmpty())
            keys.insert(locations.GetCell(1, row));
    }
    int count = 0;
    TGearLink *first = nullptr;
    for (int i = 0; i < gear->GetLinkCount(); ++i) {
        TGearLink *link = gear->GetLink(i);
        link->Marked = keys.contains(link->Key);
        if (!link->Marked)
            continue;
        ++count;
        if (first == nullptr)
            first = link;
    }
    // Just the first hit is centred, so the view doesn't jump from one to the next.
    if (first != nullptr)
        gear->CenterLink(first);
    gear->Invalidate();
    return count;
}

// A location on another sheet only clears the marks; selecting it doesn't turn the page.
// ShowLocation does that.
void TFormEDocuTreeImageView::MarkLocation(const QString &sheet, const QString &hotspotId)
{
    TQKImgViewer *gear = Gear();
    const bool here = !sheet.isEmpty() && sheet == m_sheet;
    TGearLink *first = nullptr;
    for (int i = 0; i < gear->GetLinkCount(); ++i) {
        TGearLink *link = gear->GetLink(i);
        link->Marked = here && link->Key == hotspotId;
        if (link->Marked && first == nullptr)
            first = link;
    }
    if (first != nullptr)
        gear->CenterLink(first);
    gear->Invalidate();
}

QStringList TFormEDocuTreeImageView::MarkedKeys() const
{
    QStringList keys;
    TQKImgViewer *gear = Gear();
    for (int i = 0; i < gear->GetLinkCount(); ++i) {
        if (gear->GetLink(i)->Marked)
            keys.append(gear->GetLink(i)->Key);
    }
    return keys;
}

// Builds the hint from the database: the item's name for an equipment hotspot, the title of the
// destination sheet for a link of type "S". Where link types are supported, the hotspot's own
// description follows. Without a row the hint is empty.
QString TFormEDocuTreeImageView::GetHotspotHint(const TGearLink &link)
{
    TZubDbsBase *database = DbsOrNull();
    TZubRecord row;
    if (database == nullptr || !ReadHotspot(m_sheet, link.Key, row))
        return QString();
    const QString language = Language();
    const bool linkTypes = LinkTypesRead();
    const QString linkType = linkTypes ? row.ValueOrEmpty(u"EH_LINKTYPE"_s) : QString();
    QString hint;
    if (linkType.isEmpty()) {
        TZubRecord item;
        if (database->ReadRecord(item, u"EITEMS"_s,
                { m_schematic.Schema(), m_schematic.SchemaVer(), row.ValueOrEmpty(u"EH_ITEMTYPE"_s),
                    row.ValueOrEmpty(u"EH_ITEMID"_s) },
                { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s }))
            hint = m_schematic.TranslateText(*database, item.ValueOrEmpty(u"EI_NAME"_s), language);
    } else if (linkType == u"S"_s) {
        hint = m_schematic.GetSheetTitle(*database, row.ValueOrEmpty(u"EH_DESTSHEET"_s), language);
    }
    if (linkTypes) {
        const QString description
            = m_schematic.TranslateText(*database, row.ValueOrEmpty(u"EH_DESCRIPTION"_s), language);
        if (!description.isEmpty())
            hint += u"\r\n"_s + description;
    }
    return hint;
}

void TFormEDocuTreeImageView::StepSheet(int count)
{
    // Each step loads a sheet and its drawing; painting is held back until the last one. It has to
    // be switched on again below, or the panel would stay frozen.
    PanelImage->setUpdatesEnabled(false);
    // This value and INT_MAX are requests for the first and last sheet. They must be tested before
    // the signs, which would otherwise step through the sheets one by one.
    if (count == INT_MIN + 2)
        m_contentTree->FirstSheet();
    else if (count == INT_MAX)
        m_contentTree->LastSheet();
    else if (count > 0) {
        // Stops early at the end: a count of 5 with three sheets left makes three steps.
        for (int i = 0; i < count && !m_contentTree->GetNextSheet().isEmpty(); ++i)
            m_contentTree->NextSheet();
    } else if (count < 0) {
        for (int i = 0; i > count && !m_contentTree->GetPreviousSheet().isEmpty(); --i)
            m_contentTree->PreviousSheet();
    }
    PanelImage->setUpdatesEnabled(true);
    if (Gear() != nullptr)
        Gear()->SetFocus();
}

// --- buttons and plug-ins -----------------------------------------------------------------------

void TFormEDocuTreeImageView::UpdateButtons()
{
    // Two separate conditions: the button is visible only with a connection and permission to
    // print, and enabled below only if a sheet is shown.
    btnPrint->setVisible(DatabaseConnected() && IsPrintAllowed(ConfigOrNull()));
    if (!m_schematic.IsLoaded()) {
        btnPrevious->setEnabled(false);
        btnNext->setEnabled(false);
        btnPrint->setEnabled(false);
    } else {
        btnPrevious->setEnabled(!m_contentTree->GetPreviousSheet().isEmpty());
        btnNext->setEnabled(!m_contentTree->GetNextSheet().isEmpty());
        btnPrint->setEnabled(!m_sheet.isEmpty());
        // Runs only with a schematic loaded; the heading is hidden by ShowContent in the other
        // case.
        SetHeading(m_sheet.isEmpty() ? QString() : m_sheetTitle);
    }
    // Showing or hiding btnPrint changes the width the bar needs, so a bar placed outside the page
    // is resized here.
    if (m_toolbarOutside)
        ToolbarMain->adjustSize();
    UpdatePluginButtons();
}

// Describes what is open to the plug-ins. The five fields are set even when empty, so a plug-in
// finds them also while no sheet is shown.
void TFormEDocuTreeImageView::BuildPageRecord(TZubRecord &record) const
{
    record.SetValue(u"EH_SCHEMAENTRY"_s, m_schemaEntry);
    record.SetValue(u"EH_SCHEMAENTRYVER"_s, m_schemaEntryVer);
    record.SetValue(u"ES_SCHEMA"_s, m_schematic.Schema());
    record.SetValue(u"ES_SCHEMAVER"_s, m_schematic.SchemaVer());
    record.SetValue(u"ES_SHEET"_s, m_sheet);
}

void TFormEDocuTreeImageView::UpdatePluginButtons()
{
    // Until SetActive has added plug-in buttons there is nothing to update, and this saves
    // building a record on each refresh.
    if (m_toolButtons->Count() == 0)
        return;
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr)
        return;
    TZubRecord record;
    BuildPageRecord(record);
    m_toolButtons->UpdateStates(plugins, record);
}

void TFormEDocuTreeImageView::PluginButtonClicked(TZubApiToolButton *button)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (plugins == nullptr || button == nullptr)
        return;
    // Built at the moment of the click, so the plug-in gets the sheet on display now.
    TZubRecord record;
    BuildPageRecord(record);
    TZubApiToolButtons::NotifyClicked(plugins, *button, record);
}

// --- forms --------------------------------------------------------------------------------------

void TFormEDocuTreeImageView::EmbedInto(QWidget *parent)
{
    TZubViewerForm::EmbedInto(parent);
    if (parent == nullptr)
        return;
    TZubConfig *config = ConfigOrNull();
    // Authoring mode has a help context of its own. It is set on the main panel too, besides the
    // form itself.
    const int context = config != nullptr && config->IsAuthoringMode() ? 8234 : 5022;
    setProperty("HelpContext", context);
    MainPanel()->setProperty("HelpContext", context);
}

// Moves the tool bar into a host given by the caller; null brings it back to the top of the page.
void TFormEDocuTreeImageView::EmbedToolbar(QWidget *parent)
{
    QWidget *host = parent != nullptr ? parent : MainPanel();
    m_toolbarOutside = parent != nullptr;
    if (m_toolbarOutside)
        EmbedPanel(ToolbarMain, host);
    else
        MoveInto(ToolbarMain, MainPanel(), 0);
    // Changing the parent hides a widget in Qt, so the bar has to be shown again.
    ToolbarMain->show();
    UpdateButtons();
}

void TFormEDocuTreeImageView::SetActive(bool active)
{
    TZubViewerForm::SetActive(active);
    // Returning here keeps m_pending set, so the waiting work is done by a later activation with a
    // usable database.
    if (!active || !DatabaseConnected() || !Available())
        return;
    // Work left by SetPosition: opening a single schematic and adding the plug-in buttons.
    // Clearing the flag keeps a plain change between pages from doing it again.
    if (m_pending) {
        AutoOpenSingle();
        if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
            m_toolButtons->AddButtons(
                plugins, ToolbarMain,
                [this](TZubApiToolButton *button) { PluginButtonClicked(button); }, PluginViewName);
        m_pending = false;
    }
    // Repeated on each activation, so the listener knows the place even if the schematic was
    // opened earlier.
    if (!m_shownPosition.IsEmpty() && OnPositionChanged)
        OnPositionChanged(this, m_shownPosition);
    UpdateButtons();
}

void TFormEDocuTreeImageView::DatabaseStateChanged()
{
    TZubViewerForm::DatabaseStateChanged();
    const bool connected = DatabaseConnected();
    ComboSelectButton->setEnabled(connected);
    TZubConfig *config = ConfigOrNull();
    if (!connected || config == nullptr || !EDocuAvailable(*config)) {
        Reset();
        return;
    }
    // A copy, because SetPosition assigns to m_currentPosition and would otherwise read from its
    // own target. Setting the same position again reloads the nodes from the database.
    TEDocuPosition position;
    position.Assign(m_currentPosition);
    SetPosition(&position);
    ReadHeadingLayout();
}

void TFormEDocuTreeImageView::FilterChanged(QObject *sender)
{
    TZubViewerForm::FilterChanged(sender);
    // Without an open schematic a new filter has nothing to check, so the nodes are not reloaded
    // here.
    if (!Available() || !DatabaseConnected()
        || (m_schemaEntry.isEmpty() && m_schemaEntryVer.isEmpty()))
        return;
    RebuildLoadedNodes();
    for (const auto &node : m_loadedNodes) {
        if (node->SchemaEntry == m_schemaEntry && node->SchemaEntryVer == m_schemaEntryVer) {
            // The entry is still among the nodes, but the filter may lead to another schematic for
            // it, so it is resolved and loaded again.
            ShowSchemaEntry();
            return;
        }
    }
    // The message appears only if the user can see the page. A listener takes it over; without one
    // a message box is shown.
    if (PanelTreeView->isVisible()) {
        const QString text
            = TranslateW(u"!!Aktivierter Filter für angezeigten Schaltplan nicht gültig!"_s);
        if (OnInformation)
            OnInformation(text);
        else
            ShowInfo(text);
    }
    // Saved first, because Reset puts m_currentPosition back to the root. The page then starts
    // again at the same place, with the schematic closed.
    TEDocuPosition former;
    former.Assign(m_currentPosition);
    Reset();
    SetPosition(&former);
}

void TFormEDocuTreeImageView::SettingsChanged()
{
    TZubViewerForm::SettingsChanged();
    LabelSchematic->setText(TranslateW(u"!!Schaltplan"_s) + u':');
    // Resolves the open entry again under the new settings; m_schemaEntry itself is kept, so the
    // same entry is shown afterwards if it still has a schematic.
    if (Available() && DatabaseConnected()) {
        RebuildLoadedNodes();
        ShowSchemaEntry();
    }
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
        m_toolButtons->RetranslateHints(plugins);
}
