/*
 * Shows one module of the catalogue as drawing plus parts list and lets the user move between
 * sheets, levels and views. ShowModule is the centre: it updates the path, reads the head row, the
 * drawings and the list, then calls ShowDrawing and refreshes the buttons once. ShowDrawing loads
 * a sheet or a strip of sheets; a loaded sheet goes on to DrawingLoaded, which sets the hotspots
 * and fills the grid. m_currentSheet indexes m_drawings, and m_loadedKey names the picture in the
 * viewer, so clearing it forces a new load. Button refreshes asked for on the way are posted and
 * answered together.
 */
#include "partslist/widgets/zub_std_stueckliste.h"

#include "authoring/zub_hotspot_records.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_module_header.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "database/zub_dbs_table_tools.h"
#include "documents/zub_doku_links.h"
#include "foundation/core/zub_clock.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "partslist/widgets/partslist_widgets_logging.h"
#include "viewers/widgets/zub_api_tool_buttons.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_menus.h"
#include "partslist/widgets/zub_std_toolbar.h"
#include "partslist/widgets/zub_select_parts_list_entries.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "search/zub_module_search_cache.h"
#include "controls/zub_tool_bar.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_message_boxes.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_form_preview.h"
#include "viewers/widgets/zub_gear_link.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/zub_link_source.h"
#include "foundation/core/zub_registry_fault.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QScrollArea>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace
{

// Holds one callback for the whole program in a function-local static, so all windows of this
// class share what SetModuleJump stored.
std::function<void(const QString &, const QString &)> &ModuleJump()
{
    static std::function<void(const QString &, const QString &)> jump;
    return jump;
}

// The parent must already have a layout, because the button is added to it here. The constructor
// therefore gives the bar its QHBoxLayout before it creates the controls.
QToolButton *NewButton(QWidget *parent, const QString &name, const QString &hint, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    // the marked hint: caption and tool tip follow the interface language
    SetPropertiesTranslated(button, { u"text"_s, u"toolTip"_s }, { hint, hint });
    button->setCheckable(checkable);
    parent->layout()->addWidget(button);
    return button;
}

// A whole number, blanks around it allowed.
bool ReadInteger(const QString &text, int &value)
{
    bool ok = false;
    // toInt writes 0 when it fails, so the old value is lost even when false is returned. " 12 "
    // gives 12 and true; "" and "12.5" give 0 and false.
    value = text.trimmed().toInt(&ok);
    return ok;
}

// The fields of the records of one read, each found by its (upper-case)
// name once: the records share their fields' order, so a field's place is
// checked, not looked up again, per record.
class TFieldPlaces
{
public:
    explicit TFieldPlaces(std::initializer_list<QString> names)
        : m_names(names)
        , m_places(m_names.size(), -1)
    {
    }

    // The value of field `which` of the record (empty when it has none).
    QString Value(const TZubRecord &record, size_t which)
    {
        const QString &name = m_names[which];
        int place = m_places[which];
        // The remembered place counts only if it lies within this record and holds the wanted
        // name. A record with another field order costs a lookup by name but still gives the right
        // value.
        if (place < 0 || place >= record.FieldCount() || record.GetField(place)->Name() != name) {
            place = record.IndexOfField(name);
            if (place < 0)
                return QString();
            // Only a place that was found is kept. A name missing from one record leaves the old
            // place standing and is looked up again for the next record.
            m_places[which] = place;
        }
        return record.GetField(place)->Value();
    }

private:
    // Must stay declared before m_places: members are initialised in this order, and m_places
    // takes its size from m_names.
    std::vector<QString> m_names;
    std::vector<int> m_places;
};

} // namespace

// Two states are equal when module, version, sheet and overview flag all agree; nothing else is
// compared.
bool TZeichnungsFormHistory::SameState(const TZeichnungsFormHistory &other) const
{
    return Module == other.Module && Version == other.Version && Sheet == other.Sheet
        && Overview == other.Overview;
}

// Replaces the jump for all windows at once. A window with its own OnModuleLinkActivated does not
// use it.
void TFormStdStueckListe::SetModuleJump(
    std::function<void(const QString &module, const QString &version)> jump)
{
    ModuleJump() = std::move(jump);
}

// Builds the toolbar and the two header lines, places them above the frame, then hooks this
// window's methods into the frame's callbacks. The level, sheet and view buttons exist only after
// CreateToolbarControls, so the connections to them come later.
TFormStdStueckListe::TFormStdStueckListe(QWidget *owner)
    : TZubStueckListForm(owner)
    , m_toolButtons(std::make_unique<TZubApiToolButtons>())
{
    // the header and the toolbar above the frame
    m_toolbar = new QWidget(MainPanel());
    m_toolbar->setObjectName(u"ToolbarMain"_s);
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    CreateToolbarControls();
    // the buttons sit at the left, the bar keeps its own height
    bar->addStretch(1);
    m_toolbar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_header = new QLabel(u"Baugruppe:"_s);
    m_header->setObjectName(u"LabelUeberschrift"_s);
    m_header->setTextFormat(Qt::PlainText);
    m_header2 = new QLabel;
    m_header2->setObjectName(u"LabelUeberschrift2"_s);
    m_header2->setTextFormat(Qt::PlainText);
    // Each header panel holds two labels: the one passed in and a hidden one found later by its
    // object name. SetHeaderStyle switches between them.
    const auto headerPanel = [this](const QString &name, QLabel *label) {
        auto *panel = new QFrame(MainPanel());
        panel->setObjectName(name);
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(2, 0, 2, 0);
        label->setParent(panel);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->addWidget(label);
        auto *header = new QLabel(panel);
        header->setObjectName(name == u"PanelUeberschrift"_s ? u"HeaderUeberschrift"_s
                                                            : u"HeaderUeberschrift2"_s);
        header->setFrameShape(QFrame::StyledPanel);
        header->setTextFormat(Qt::PlainText);
        header->hide();
        row->addWidget(header);
        // The height follows the label's font at this moment: a font height of 16 gives a panel of
        // 20.
        panel->setFixedHeight(label->fontMetrics().height() + 4);
        return panel;
    };
    m_panelHeader = headerPanel(u"PanelUeberschrift"_s, m_header);
    m_panelHeader2 = headerPanel(u"PanelUeberschrift2"_s, m_header2);
    if (auto *layout = qobject_cast<QVBoxLayout *>(MainPanel()->layout())) {
        // Each insertion at place 0 pushes the earlier ones down, so the final order from the top
        // is toolbar, first header, second header.
        layout->insertWidget(0, m_panelHeader2);
        layout->insertWidget(0, m_panelHeader);
        layout->insertWidget(0, m_toolbar);
    }
    ConnectMenus();

    connect(m_buttonRoot, &QToolButton::clicked, this, [this] { ShowRoot(); });
    connect(m_buttonUp, &QToolButton::clicked, this, [this] { LevelUp(); });
    // Stepping past an end needs no check here, because ShowDrawing limits the index. With 5
    // sheets, 4 + 1 gives 4 again.
    connect(m_buttonPrev, &QToolButton::clicked, this,
        [this] { ShowDrawing(m_currentSheet - 1, false); });
    connect(m_buttonNext, &QToolButton::clicked, this,
        [this] { ShowDrawing(m_currentSheet + 1, false); });
    // The button is checkable, so clicked carries its new state: pressed shows the strip, released
    // shows the current sheet.
    connect(m_buttonOverview, &QToolButton::clicked, this,
        [this](bool on) { ShowDrawing(m_currentSheet, on); });
    connect(m_button3D, &QToolButton::clicked, this, [this] { Toggle3D(); });

    TFormZeichnungStueckliste &frame = *Frame();
    SetOrderEnabled(true);
    frame.OnOrder = [this](TFormZeichnungStueckliste *) { OrderClick(); };
    frame.OnSelectionChanged = [this](TFormZeichnungStueckliste *) { GridSelectionChanged(); };
    frame.OnRowActivate = [this](TFormZeichnungStueckliste *f, TGearLink *, TStueckRow *) {
        ActivateRow(f->CurrentRowIndex());
    };
    // Handles links that have no row in the list. Only kind "G" leads on, first to this window's
    // own handler and otherwise to the shared jump.
    frame.OnLinkDblClickWithoutRow = [this](TFormZeichnungStueckliste *, TGearLink *link) {
        if (!link || link->Kind != u"G"_s)
            return;
        if (OnModuleLinkActivated) {
            OnModuleLinkActivated(this, link);
            return;
        }
        // The key holds module and version parted by "||": "A100||02" gives "A100" and "02".
        // Without the separator the version is an empty string.
        const QStringList parts = link->Key.split(u"||"_s);
        if (IsRegistered(ModuleJump(), lcPartslistWidgets, "the drawings' assembly links"))
            ModuleJump()(parts.value(0), parts.value(1));
    };
    // With the setting on, a single click is passed to the double-click handler above, so both end
    // in the same jump. It is off by default.
    frame.OnLinkClickWithoutRow = [this](TFormZeichnungStueckliste *f, TGearLink *link) {
        if (link && link->Kind == u"G"_s
            && ConfigBool(u"VIEWER\\MitBGNavigationSingleClick"_s, false))
            f->OnLinkDblClickWithoutRow(f, link);
    };
    // Only a load begun by ShowDrawing is answered, and only once. Loads that merely empty the
    // viewer leave m_awaitingLoad unset and are ignored here.
    frame.OnDrawingLoaded = [this](TFormZeichnungStueckliste *, TFormBaseImageViewer *) {
        if (m_awaitingLoad) {
            m_awaitingLoad = false;
            DrawingLoaded();
        }
    };
    // The index counts m_nextLevel while the next level is shown and m_drawings otherwise, so the
    // mode must be asked before the index is used.
    frame.OnPreviewDblClick = [this](TFormPreview *, int index) {
        if (m_nextLevelShown)
            NextLevelClick(index, true);
        else if (index >= 0 && index < SheetCount())
            ShowDrawing(index, false);
    };
    frame.OnPreviewClick = [this](TFormPreview *, int index) {
        if (m_nextLevelShown) {
            NextLevelClick(index, false);
        } else if (index >= 0 && index < SheetCount()) {
            // A single click only moves the current sheet. The picture in the viewer stays as it
            // is until ShowDrawing runs.
            m_currentSheet = index;
            RequestButtonUpdate();
        }
    };
    // Goes through the button rather than ShowDrawing, so a disabled button at the last sheet
    // blocks this way as well.
    frame.OnNextDrawing = [this](TFormZeichnungStueckliste *, int) {
        if (m_buttonNext->isEnabled())
            m_buttonNext->click();
    };
    frame.OnPreviousDrawing = [this](TFormZeichnungStueckliste *, int) {
        if (m_buttonPrev->isEnabled())
            m_buttonPrev->click();
    };
    // clicks on the row icons; with Shift only the basket acts (all selected rows)
    frame.OnGridClick = [this](TFormZeichnungStueckliste *, int row, int column, int x, int,
                            bool &handled) {
        if (column == PartsColumn::Icons)
            RowIconClick(row, x, false, handled);
    };
    frame.OnGridShiftClick = [this](TFormZeichnungStueckliste *, int row, int column, int x, int,
                                 bool &handled) {
        if (column == PartsColumn::Icons)
            RowIconClick(row, x, true, handled);
    };
    frame.OnGridMouseMove = [this](QTableView *grid, Qt::KeyboardModifiers, int x, int y) {
        // Kept because OnItemHint reports a row and a column but no position; it takes its x from
        // here.
        m_gridMouse = QPoint(x, y);
        const QModelIndex index = grid->indexAt(m_gridMouse);
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (index.isValid() && index.column() == PartsColumn::Icons) {
            const int icon = Frame()->IconAt(index.row(), x);
            const QString name = Frame()->IconName(index.row(), icon);
            // The part and assembly pictures get the question-mark cursor only when NoInfoIcon and
            // RelInfoPartsListAvailable are both set, otherwise the arrow. Other icons get the
            // hand, and an x without an icon keeps the arrow.
            if (name == u"ImgBauteil"_s || name == u"ImgBaugruppe"_s)
                shape = NoInfoIcon && RelInfoPartsListAvailable ? Qt::WhatsThisCursor
                                                                : Qt::ArrowCursor;
            else if (icon >= 0)
                shape = Qt::PointingHandCursor;
        } else if (m_flyer && m_flyer->isVisible() && index.isValid()) {
            // With the flyer open, each move over a valid cell outside the icon column asks for
            // the hint directly, without waiting for OnItemHint.
            ShowItemHint(index.row(), index.column(), x);
        }
        grid->viewport()->setCursor(shape);
    };
    frame.OnItemHint = [this](TFormZeichnungStueckliste *, int row, int column) {
        ShowItemHint(row, column, m_gridMouse.x());
    };
    frame.OnDokuClick = [this](TFormZeichnungStueckliste *) { ShowAssemblyDocuments(); };
    frame.OnRelatedInfoClick = [this](TFormZeichnungStueckliste *) {
        ShowRelatedInfo(QString(), u"DATABASE\\RelatedInfo\\Stueckliste"_s, false);
    };
    frame.OnNotesClick = [this](QObject *, int) {
        ShowRelatedInfo(u"\\Notiz"_s, u"DATABASE\\RelatedInfo\\Image"_s, false);
    };
    if (TQKImgViewer *viewer = frame.Viewer()) {
        viewer->SetColorLink(QColor(255, 255, 0));
        viewer->SetLinkStyle(TLinkStyle(0));
    }
    // No module is shown yet, so there is nothing to step to or climb from. UpdateButtons gives
    // these controls their real state later.
    m_buttonUp->setEnabled(false);
    m_buttonRoot->setEnabled(false);
    m_buttonPrev->setEnabled(false);
    m_buttonNext->setEnabled(false);
    m_buttonOverview->setVisible(false);
    m_button3D->setVisible(false);
}

TFormStdStueckListe::~TFormStdStueckListe()
{
    // the flyer floats in a panel of the page, which may outlive this window
    delete m_relInfoFlyer.data();
}

// --- helpers -----------------------------------------------------------------------------

bool TFormStdStueckListe::IsConnected()
{
    // A missing database counts as not connected, so callers need only this one test.
    TZubDbsBase *database = GetDbs();
    return database && database->IsConnected();
}

// Without a configuration the caller's default is returned.
bool TFormStdStueckListe::ConfigBool(const QString &key, bool defaultValue)
{
    TZubConfig *config = GetConfig();
    return config ? config->ReadBool(key, defaultValue) : defaultValue;
}

QString TFormStdStueckListe::DatabaseLanguage()
{
    TZubConfig *config = GetConfig();
    return config ? config->GetDataBaseSprache() : QString();
}

void TFormStdStueckListe::SetInfoText(const QString &text)
{
    m_infoText = text;
    SetStatusText(text);
}

namespace
{
// The number must differ from other custom events sent to this window, since event() tells the
// refresh request by its type alone.
const QEvent::Type UpdateButtonsEvent = QEvent::Type(QEvent::User + 0x688);
} // namespace

// Only posts the request, so a run of calls within one action costs a single refresh once the
// event loop gets its turn. The queue takes ownership of the event, so it must come from the heap.
void TFormStdStueckListe::RequestButtonUpdate()
{
    QCoreApplication::postEvent(this, new QEvent(UpdateButtonsEvent));
}

bool TFormStdStueckListe::event(QEvent *event)
{
    if (event->type() == UpdateButtonsEvent) {
        // further requests waiting in the queue are answered by this refresh;
        // a module being shown refreshes the buttons once, at its end
        QCoreApplication::removePostedEvents(this, UpdateButtonsEvent);
        // While ShowModule is running the request is swallowed on purpose: that method refreshes
        // the buttons itself before it ends.
        if (!m_showing)
            UpdateButtons();
        return true;
    }
    return TZubStueckListForm::event(event);
}

// Creates the buttons and dividers and enters each in m_controls under its name. UpdateButtons
// later asks the toolbar state by these same names, so they act as keys and not only as object
// names.
void TFormStdStueckListe::CreateToolbarControls()
{
    struct TButton {
        const char16_t *Name;
        const char16_t *Hint;
        const char16_t *Glyph;
        bool Checkable;
    };
    // The order here is just the order of creation; UpdateButtons moves the shown controls to
    // their final places. Each hint is passed on untranslated and serves as both caption and tool
    // tip.
    static const TButton buttons[] = {
        { u"SpeedButtonUebersicht", u"!!Übersicht", u"ImgUebersicht", false },
        { u"ButtonEbenehoeher", u"!!Springt in der Hierarchie eine Ebene höher", u"ImgParentModul",
            false },
        { u"SpeedButtonModuleBack", u"!!Vorherige Baugruppe anzeigen", u"ImgPreviousModule",
            false },
        { u"SpeedButtonBack", u"!!Vorherige Zeichnung anzeigen", u"ImgBack", false },
        { u"SpeedButtonForward", u"!!Nächste Zeichnung anzeigen", u"ImgForward", false },
        { u"SpeedButtonModuleForward", u"!!Nächste Baugruppe anzeigen", u"ImgNextModule", false },
        { u"SpeedButtonShowTree", u"!!Baumansicht ein-/ausblenden", u"ImgShowTree", true },
        { u"SpeedButtonSwitchImageList", u"!!Stückliste unten", u"ImgPartlistDown", false },
        { u"SpeedButtonPreview", u"!!Alle Zeichnungsblätter in der Übersicht", u"ImgPreview",
            true },
        { u"SpeedbuttonShowItemsOnImage", u"!!Nur Bauteile der aktuellen Zeichnung anzeigen",
            u"ImgShowOnlyItemsOnImage", true },
        { u"btnRelatedInfoPartsList", u"!!Zusatzinformationen zu Baugruppe", u"ImgRelatedInfo",
            false },
        { u"SpeedButtonShow3D", u"!!Umschaltung 3D/2D-Ansicht", u"Img3DView", true },
        { u"SpeedButtonShowHotspots", u"!!Hotspots anzeigen", u"ImgShowHotSpots", true },
        { u"BtnDokuBG", u"!!Dokumentation an Baugruppe", u"ImgDoku", false },
        { u"SpeedButtonPrint", u"!!Drucken", u"ImgPrinter", false },
        { u"btnRelatedInfoDrawing", u"!!Zusatzinformationen zu Zeichnung",
            u"ImgRelatedInfoDrawing", false },
        { u"SpeedButtonShowRelInfoRight",
            u"!!Zusatzinformationen neben Stückliste/Zeichnung ein-/ausblenden",
            u"ImgShowRelInfoRight", true },
        { u"SpeedButtonDrawingsNextLevel", u"!!Alle Zeichnungsblätter einer Ebene tiefer",
            u"ImgDrawingsNextLevel", true },
    };
    for (const TButton &b : buttons) {
        QToolButton *button
            = NewButton(m_toolbar, QString::fromUtf16(b.Name), QString::fromUtf16(b.Hint), b.Checkable);
        // Without a picture of that name the button keeps no icon but still has its caption.
        if (HasNamedPicture(QString::fromUtf16(b.Glyph)))
            button->setIcon(GetNamedIcon(QString::fromUtf16(b.Glyph)));
        m_controls.insert(QString::fromUtf16(b.Name), button);
    }
    // The dividers start hidden and are entered among the controls, so UpdateButtons shows and
    // places them just like buttons.
    for (const char16_t *name :
        { u"Splitter1", u"Splitter2", u"Splitter3", u"Splitter4", u"SplitterPluginButtons" }) {
        auto *line = new QFrame(m_toolbar);
        line->setObjectName(QString::fromUtf16(name));
        line->setFrameShape(QFrame::VLine);
        line->hide();
        m_toolbar->layout()->addWidget(line);
        m_controls.insert(QString::fromUtf16(name), line);
    }
    const auto button = [this](const char16_t *name) {
        return qobject_cast<QToolButton *>(m_controls.value(QString::fromUtf16(name)));
    };
    // These members are shortcuts to entries of m_controls. A name that is not in the table above
    // would give a null pointer, which the constructor would then use.
    m_buttonRoot = button(u"SpeedButtonUebersicht");
    m_buttonUp = button(u"ButtonEbenehoeher");
    m_buttonPrev = button(u"SpeedButtonBack");
    m_buttonNext = button(u"SpeedButtonForward");
    m_buttonOverview = button(u"SpeedButtonPreview");
    m_button3D = button(u"SpeedButtonShow3D");
    // Wraps a click handler in a wait cursor. The handler is captured by value because the
    // connection outlives this method. Override cursors form a stack, so the pair that ShowModule
    // sets inside such a handler does not disturb this one.
    const auto fire = [this](const char16_t *name, auto handler) {
        connect(qobject_cast<QToolButton *>(m_controls.value(QString::fromUtf16(name))),
            &QToolButton::clicked, this, [this, handler] {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                handler();
                QApplication::restoreOverrideCursor();
            });
    };
    // 0 stands for back and 1 for forward; OnCanModuleNavigate is asked with the same codes.
    fire(u"SpeedButtonModuleBack", [this] {
        if (OnModuleNavigate)
            OnModuleNavigate(this, 0);
    });
    fire(u"SpeedButtonModuleForward", [this] {
        if (OnModuleNavigate)
            OnModuleNavigate(this, 1);
    });
    fire(u"SpeedButtonShowTree", [this] {
        if (OnTreeToggled)
            OnTreeToggled(this);
    });
    fire(u"SpeedButtonShowRelInfoRight", [this] {
        if (OnRelInfoRightToggled)
            OnRelInfoRightToggled(this);
    });
    fire(u"SpeedButtonSwitchImageList", [this] {
        Frame()->SetListBeside(!Frame()->ListBeside());
        // Called directly so that the button's picture and caption change together with the side
        // of the list.
        UpdateButtons();
    });
    // Reads the state after the click, when the checkable button has already changed, so it is the
    // state the user wants.
    fire(u"SpeedbuttonShowItemsOnImage", [this] {
        Frame()->SetShowOnlyDrawingItems(
            qobject_cast<QToolButton *>(m_controls.value(u"SpeedbuttonShowItemsOnImage"_s))
                ->isChecked());
    });
    fire(u"SpeedButtonDrawingsNextLevel", [this] {
        ShowNextLevelDrawings(
            qobject_cast<QToolButton *>(m_controls.value(u"SpeedButtonDrawingsNextLevel"_s))
                ->isChecked());
    });
    // Builds the hotspots of the current drawing anew; the button's state only chooses how they
    // are coloured.
    fire(u"SpeedButtonShowHotspots", [this] {
        LoadHotspots(
            qobject_cast<QToolButton *>(m_controls.value(u"SpeedButtonShowHotspots"_s))
                ->isChecked());
    });
}

// Gives null for a name that was never created.
QWidget *TFormStdStueckListe::ToolbarControl(const QString &name) const
{
    return m_controls.value(name);
}

// The order found by the last connected UpdateButtons; empty before that.
QStringList TFormStdStueckListe::ToolbarOrder() const
{
    return m_toolbarOrder;
}

// Style 0 shows the main label without a frame, 1 the same label in a frame, 2 the second label in
// a frame. Other styles and panels besides 0 and 1 are ignored.
void TFormStdStueckListe::SetHeaderStyle(int panel, int style)
{
    QWidget *target = panel == 0 ? m_panelHeader : panel == 1 ? m_panelHeader2 : nullptr;
    if (!target || style < 0 || style > 2)
        return;
    auto *frame = qobject_cast<QFrame *>(target);
    QLabel *label = panel == 0 ? m_header : m_header2;
    auto *header = target->findChild<QLabel *>(
        panel == 0 ? u"HeaderUeberschrift"_s : u"HeaderUeberschrift2"_s);
    frame->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Panel);
    label->setVisible(style != 2);
    header->setVisible(style == 2);
}

// Gathers the facts, lets ComputeStdToolbar decide and applies the answer to each control. Without
// a connection the bar and the main panel are switched off and the rest is left as it was, because
// the facts below need the catalogue.
void TFormStdStueckListe::UpdateButtons()
{
    ++m_buttonRefreshes;
    const bool connected = IsConnected();
    m_toolbar->setEnabled(connected);
    MainPanel()->setEnabled(connected);
    if (!connected)
        return;
    // each control asks for its own paint where its state changes: the bar
    // is not switched off and on around the refresh, which would paint it
    // and every control again on every open
    const int count = SheetCount();
    // In the strip one drawing with both views is enough; otherwise the current sheet alone
    // decides. With no sheets it stays false.
    bool both = false;
    if (m_overviewShown) {
        for (const auto &drawing : m_drawings)
            both = both || (drawing->Has2D() && drawing->Has3D());
    } else if (m_currentSheet >= 0 && m_currentSheet < count) {
        const TImageData &drawing = *m_drawings[size_t(m_currentSheet)];
        both = drawing.Has2D() && drawing.Has3D();
    }
    TStdToolbarFacts facts;
    facts.Connected = connected;
    facts.Module = ModuleNumber;
    facts.Version = ModuleVersion;
    facts.SheetCount = count;
    facts.CurrentSheet = m_currentSheet;
    facts.OverviewShown = m_overviewShown;
    facts.SheetsOverviewAvailable = SheetsOverviewAvailable;
    facts.NextLevelSwitch = NextLevelSwitch;
    facts.ItemsOnImagePermission = ItemsOnImageAllowed;
    facts.ItemsOnImageViewPermission = ItemsOnImageUserAllowed;
    facts.Has3DAnd2D = both;
    facts.HotspotSwitch = HotspotButtonSwitch;
    facts.DrawingAreaShown = Frame()->IsDrawingVisible();
    facts.RelInfoPartsListAvailable = RelInfoPartsListAvailable;
    facts.RelInfoDrawingAvailable = RelInfoDrawingAvailable;
    // Printing needs the permission and a registered print service; either one alone does not
    // offer the button.
    facts.PrintAllowed = IsPrintAllowed(GetConfig()) && bool(PartsListPrintService());
    facts.DokuLinksOn = IsDokuLinksEnabled();
    facts.DokuAsButton = IsDokuAsButton();
    // Asked only while document links are on and the database is a TZubDbs. The frame gets the
    // same answer, so its own access to the documents agrees with the toolbar.
    if (auto *dbs = dynamic_cast<TZubDbs *>(GetDbs()); dbs && facts.DokuLinksOn) {
        QString hint;
        facts.HasDokuLinks = HasDokuLinks(*dbs, GetApiPluginManagerOrNil(), ModuleNumber,
            ModuleVersion, m_headMaterial, m_headMaterialVersion, QString(), QString(),
            DatabaseLanguage(), m_filterDrawingsOn, hint);
        Frame()->SetDokuEnabled(facts.HasDokuLinks);
    }
    facts.NavigationButtons = NavigationButtonsShown;
    // The switch alone is not enough: without a handler the button would do nothing, so it is not
    // offered. The tree and flyer switches below follow the same rule.
    facts.ModuleNavigation = ModuleNavigationShown && bool(OnModuleNavigate);
    facts.CanModuleBack = OnCanModuleNavigate && OnCanModuleNavigate(this, 0);
    facts.CanModuleForward = OnCanModuleNavigate && OnCanModuleNavigate(this, 1);
    facts.TreeToggle = TreeButtonShown && bool(OnTreeToggled);
    facts.RelInfoRightToggle = RelInfoRightButtonShown && bool(OnRelInfoRightToggled);
    const TStdToolbarState state = ComputeStdToolbar(facts);
    // the level buttons go by the path's root; each control gets its final
    // state at once (enabled and disabled again it would paint anew)
    const bool belowRoot = !(ModuleNumber == m_rootModule && ModuleVersion == m_rootVersion);
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        QWidget *control = it.value();
        bool enabled = state.IsEnabled(it.key());
        // The root module is not among the facts, so these two states are decided here. A module
        // equal to the root in number and version is not below it; the same number with another
        // version is.
        if (control == m_buttonUp)
            enabled = belowRoot && !ModuleNumber.isEmpty();
        else if (control == m_buttonRoot)
            enabled = belowRoot && !m_rootModule.isEmpty();
        control->setVisible(state.IsVisible(it.key()));
        control->setEnabled(enabled);
    }
    m_buttonOverview->setChecked(m_overviewShown);
    if (auto *list = qobject_cast<QToolButton *>(m_controls.value(u"SpeedButtonSwitchImageList"_s))) {
        const bool below = !Frame()->ListBeside();
        const QString hint
            = TranslateW(below ? u"!!Stückliste unten"_s : u"!!Stückliste rechts"_s);
        // set again only when the side or the language changed: a new icon
        // lays the bar out anew
        const QString glyph = below ? u"ImgPartlistDown"_s : u"ImgPartlistRight"_s;
        // The picture name shows a change of side, the caption a change of language. Either one
        // sets all three again.
        if (glyph != m_listSideGlyph || list->text() != hint) {
            list->setToolTip(hint);
            list->setText(hint);
            // a picture not there yet is asked for again on the next refresh
            m_listSideGlyph.clear();
            if (HasNamedPicture(glyph)) {
                list->setIcon(GetNamedIcon(glyph));
                m_listSideGlyph = glyph;
            }
        }
    }
    // the left-to-right order of the shown controls
    m_toolbarOrder = state.ShownOrder();
    auto *layout = qobject_cast<QHBoxLayout *>(m_toolbar->layout());
    // Moves each shown control to its place from the left. With A, B, C in the bar and the order
    // C, A, C goes to place 0, which gives C, A, B; A then already stands at place 1. Controls not
    // in the order drift behind.
    for (int i = 0; layout && i < m_toolbarOrder.size(); ++i) {
        QWidget *control = m_controls.value(m_toolbarOrder[i]);
        // a control already in its place stays there: taken out and put
        // back it would lay the bar out anew on every refresh
        if (const QLayoutItem *item = layout->itemAt(i); item && item->widget() == control)
            continue;
        layout->removeWidget(control);
        layout->insertWidget(i, control);
    }
    // The context menu entries follow the visibility of their buttons, so both ways to the related
    // information appear and vanish together.
    if (QAction *relInfo = MenuItem(*m_gridMenu, u"MenuRelatedInfo"_s))
        relInfo->setVisible(state.IsVisible(u"btnRelatedInfoPartsList"_s));
    if (QAction *relInfo = MenuItem(*m_viewerMenu, u"MenuRelatedInfoImage"_s))
        relInfo->setVisible(state.IsVisible(u"btnRelatedInfoDrawing"_s));
    // The titles depend on the module and the current sheet, so they are renewed with each
    // refresh.
    RefreshHeaders();
}

// Makes two lines: the module's title and the title with its sheet count. When something needed is
// missing, the first line keeps its text while the second becomes empty, which hides its panel.
void TFormStdStueckListe::RefreshHeaders()
{
    auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
    TZubConfig *config = GetConfig();
    // the titles need the display object; without one the headers keep their text
    TVisObject *vis = nullptr;
    try {
        vis = GetVisObject();
    } catch (const QKException &e) {
        qCDebug(lcPartslistWidgets) << "no display object for the headers:" << e.WideMessage();
    }
    QString first;
    QString second;
    if (dbs && dbs->IsConnected() && vis && config && !ModuleNumber.isEmpty()) {
        const QString language = DatabaseLanguage();
        const QString viewerLanguage = config->GetViewerLanguage();
        first = GetModuleHeaderOneLine(*dbs, *vis, nullptr, m_path, ModuleNumber, ModuleVersion,
            language, viewerLanguage, true);
        // The title counts sheets from 1: index 0 of 5 is passed as "1" and "5". Without a valid
        // sheet both the sheet name and the number are "-1".
        const bool sheet = m_currentSheet >= 0 && m_currentSheet < SheetCount();
        second = GetModuleHeaderWithPages(*dbs, *vis, nullptr, m_path, ModuleNumber,
            ModuleVersion, sheet ? m_drawings[size_t(m_currentSheet)]->Blatt : u"-1"_s,
            QString::number(sheet ? m_currentSheet + 1 : -1), QString::number(SheetCount()),
            language, viewerLanguage, true);
    } else {
        first = m_header->text();
    }
    if (first.isEmpty())
        first = u" "_s;
    m_header->setText(first);
    // Both labels of a panel get the text, though only one is visible, so SetHeaderStyle can
    // switch between them without a refresh.
    if (auto *header = m_panelHeader->findChild<QLabel *>(u"HeaderUeberschrift"_s))
        header->setText(first);
    m_header2->setText(second);
    if (auto *header = m_panelHeader2->findChild<QLabel *>(u"HeaderUeberschrift2"_s))
        header->setText(second);
    // the header lines' own placement may hide a panel for good
    if (!m_panelHeader2->property("zubHeaderHidden").toBool())
        m_panelHeader2->setVisible(!m_nextLevelShown && !second.trimmed().isEmpty());
}

// Hands a panel over to the drawing side or the list side of the frame. It goes to the top of a
// box layout and to the end of other layouts; from then on the host is its parent and deletes it.
void TFormStdStueckListe::PlaceInFrame(QWidget *panel, bool onDrawingSide)
{
    if (!panel)
        return;
    QWidget *host = onDrawingSide ? Frame()->PanelHauptViewer() : Frame()->PanelStkListe();
    if (!host)
        return;
    panel->setParent(host);
    if (QLayout *layout = host->layout()) {
        if (auto *box = qobject_cast<QBoxLayout *>(layout))
            box->insertWidget(0, panel);
        else
            layout->addWidget(panel);
    }
    // Qt hides a widget when its parent changes, so it must be shown again.
    panel->show();
}

// Does nothing without the permission, so a caller cannot switch on what the user may not see.
void TFormStdStueckListe::SetItemsOnImage(bool on)
{
    if (!ItemsOnImageAllowed)
        return;
    auto *button = qobject_cast<QToolButton *>(m_controls.value(u"SpeedbuttonShowItemsOnImage"_s));
    // setChecked does not emit clicked, so the button's own handler stays silent and the frame
    // must be told separately.
    button->setChecked(on);
    Frame()->SetShowOnlyDrawingItems(on);
}

// --- path --------------------------------------------------------------------------------

void TFormStdStueckListe::UpdatePath(bool extendPath, const QString &module, const QString &version)
{
    // Showing the same module again leaves the path alone. Reloads rely on this, as do callers
    // that set the path before they call ShowModule.
    if (!m_path.IsEmpty() && m_path.GetLastModule() == module && m_path.GetLastVersion() == version)
        return;
    // Extending adds the module only if the catalogue lists it under the last one: A > B becomes A
    // > B > C when B contains C. Otherwise the path is emptied and begins again with C.
    if (extendPath) {
        if (!m_path.IsEmpty()) {
            auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
            // a sub-module of the last one: KATALOG holds a row of it
            bool sub = false;
            if (dbs) {
                TZubRecords rows;
                dbs->ReadRecords(rows, u"KATALOG"_s,
                    { m_path.GetLastModule(), m_path.GetLastVersion(), module, version },
                    { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s });
                // Without a database this stays false, so the path begins again instead of taking
                // an unchecked step.
                sub = rows.Count() > 0;
            }
            if (sub)
                m_path.AddModule(module, version);
            else
                m_path.Clear();
        }
    } else {
        // Going back cuts modules off the end until the wanted one is last: A > B > C with B shown
        // becomes A > B. A module not on the path empties it, and the path begins again there.
        while (!m_path.IsEmpty()
            && !(m_path.GetLastModule() == module && m_path.GetLastVersion() == version))
            m_path.Delete(m_path.Count() - 1);
        if (m_path.IsEmpty())
            m_path.AddModule(module, version);
    }
    // Covers a path that was empty from the start as well as one just cleared, so the path is
    // never empty after this method.
    if (m_path.IsEmpty())
        m_path.AddModule(module, version);
}

void TFormStdStueckListe::GetNavigationPath(TNavigationPath &path)
{
    path.Assign(&m_path);
}

// Only notes the root and empties the path. Nothing is displayed until ShowRoot or another show
// method runs.
void TFormStdStueckListe::SetRootModule(const QString &module, const QString &version)
{
    m_rootModule = module;
    m_rootVersion = version;
    m_path.Clear();
}

// The root itself counts as below the root. Other modules are looked up in the search cache;
// without one the answer is no.
bool TFormStdStueckListe::IsModuleBelowRoot(const QString &module, const QString &version)
{
    if (module == m_rootModule && version == m_rootVersion)
        return true;
    std::shared_ptr<IModuleSearchCache> cache;
    GetModuleSearchCache(cache, GetDbs(), m_rootModule, m_rootVersion);
    return cache && cache->IsSubModule(module, version);
}

// The path is taken over first, so UpdatePath finds the module already at its end and keeps the
// whole path. An empty path leads to the root.
void TFormStdStueckListe::ShowNavigationPath(const TNavigationPath &path)
{
    m_path.Assign(&path);
    if (path.IsEmpty())
        ShowModule(m_rootModule, m_rootVersion, 0, AutoOverview, false, true);
    else
        ShowModule(path.GetLastModule(), path.GetLastVersion(), 0, AutoOverview, false, true);
}

// Sets up the path before the module is shown. A path that begins at the root is shown as a whole;
// one that begins further down is joined on below the module now shown, where the catalogue allows
// it; one from elsewhere is not used.
void TFormStdStueckListe::ShowModuleWithPath(const QString &module, const QString &version,
    const TNavigationPath &path, int sheet, bool overview, bool reload, bool extendPath)
{
    if (path.IsEmpty()) {
        ShowModule(module, version, sheet, overview, reload, extendPath);
        return;
    }
    const TModuleId &first = path.GetModuleId(0);
    if (first.Module == m_rootModule && first.Version == m_rootVersion) {
        ShowNavigationPath(path);
    } else if (IsModuleBelowRoot(first.Module, first.Version)) {
        ShowModule(first.Module, first.Version, sheet, overview, false, true);
        // The remaining steps are added by hand, because showing each module on the way would load
        // its list and drawings only to replace them.
        for (int i = 1; i < path.Count(); ++i)
            m_path.AddModule(
                path.GetModuleId(i).Module, path.GetModuleId(i).Version, path.GetModuleId(i).Row);
    }
    // With extendPath false the path just built is cut back to this module, or begins anew if it
    // does not contain it.
    ShowModule(module, version, sheet, overview, reload, false);
}

// Prefers the parent the user came through and falls back to a module that uses this one. If there
// is neither, nothing changes.
void TFormStdStueckListe::LevelUp()
{
    if (!IsConnected())
        return;
    QString parent;
    QString parentVersion;
    auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
    if (m_path.Count() >= 2) {
        // The entry before the last: for A > B > C the count is 3 and index 1 gives B.
        const TModuleId &before = m_path.GetModuleId(m_path.Count() - 2);
        TZubRecords rows;
        if (dbs)
            dbs->ReadRecords(rows, u"KATALOG"_s,
                { before.Module, before.Version, ModuleNumber, ModuleVersion },
                { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s });
        // The path's parent is used only if the catalogue confirms that it contains the shown
        // module; otherwise the search below takes over.
        if (rows.Count() > 0) {
            parent = before.Module;
            parentVersion = before.Version;
        }
    }
    if (parent.isEmpty() && dbs) {
        // the module of the last row (not a head row) that uses this one
        TZubRecords rows;
        dbs->ReadRecords(
            rows, u"KATALOG"_s, { ModuleNumber, ModuleVersion }, { u"K_SACH"_s, u"K_SVER"_s });
        for (int i = rows.Count() - 1; i >= 0; --i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (!TZubDbs::IsModuleHeadRecord(row)) {
                parent = row.Value(u"K_VARI"_s);
                parentVersion = row.Value(u"K_VER"_s);
                break;
            }
        }
    }
    if (parent.isEmpty())
        return;
    // extendPath is false so that the step up shortens the path instead of adding the parent once
    // more at its end.
    ShowModule(parent, parentVersion, 0, AutoOverview, false, false);
}

void TFormStdStueckListe::ShowRoot()
{
    ShowModule(m_rootModule, m_rootVersion, 0, AutoOverview, false, true);
}

// --- showing a module --------------------------------------------------------------------

void TFormStdStueckListe::ShowModule(const QString &module, const QString &version, int sheet,
    bool overview, bool reload, bool extendPath)
{
    if (m_showing) {
        // a call from within a running ShowModule: no nested load, and the
        // buttons wait for the refresh that ends the running one (or for the
        // request its guard posts when it fails)
        Frame()->ApplyColumnLayout();
        return;
    }
    m_showing = true;
    // Clears the flag on each way out, exceptions included. Were it left set, later calls of
    // ShowModule would return at the top and no module could be opened any more.
    struct Guard {
        TFormStdStueckListe &form;
        ~Guard()
        {
            form.m_showing = false;
            // a load that failed half-way still gets its buttons refreshed
            if (std::uncaught_exceptions() > 0)
                form.RequestButtonUpdate();
        }
    } guard { *this };

    // The path comes first so that a listener of OnModuleShown can already read the new one.
    // ModuleNumber and ModuleVersion still name the previous module at that moment.
    UpdatePath(extendPath, module, version);
    if (OnModuleShown)
        OnModuleShown(this, module, version);
    TFormZeichnungStueckliste &frame = *Frame();
    // The tiles fetch their pictures by index into m_drawings or m_nextLevel, so they are removed
    // before those lists are replaced.
    frame.Preview()->Clear();
    frame.SetPreviewMode(false);
    m_overviewShown = false;
    // Leaves the next-level view for any new module. setChecked does not emit clicked, so
    // ShowNextLevelDrawings is not started by this.
    if (m_nextLevelShown) {
        m_nextLevelShown = false;
        m_nextLevel.clear();
        if (auto *button = qobject_cast<QToolButton *>(
                m_controls.value(u"SpeedButtonDrawingsNextLevel"_s)))
            button->setChecked(false);
    }
    RequestButtonUpdate();
    if (!SheetsOverviewAvailable)
        overview = false;
    // The wait cursor is taken back by the guard's destructor, so an early end of the load cannot
    // leave it standing.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct CursorGuard {
        ~CursorGuard() { QApplication::restoreOverrideCursor(); }
    } cursor;

    // A change of module forces the list to be read, whatever the caller asked. The comparison
    // must come before the members below take the new values.
    if (module != ModuleNumber || version != ModuleVersion) {
        if (TZubConfig *config = GetConfig()) {
            TLinkSource source;
            ReadLinkSource(*config, source);
            if (TQKImgViewer *viewer = frame.Viewer())
                viewer->SetLinkSource(source);
        }
        reload = true;
    }
    ModuleNumber = module;
    ModuleVersion = version;

    // Emptied first, so that a module without a head row does not keep the material of the
    // previous one; UpdateButtons uses both to find documents.
    m_headMaterial.clear();
    m_headMaterialVersion.clear();
    auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
    // the head row, read once here, also gives the list its level
    TZubRecord head;
    bool headRead = false;
    if (dbs && dbs->IsConnected()) {
        headRead = dbs->ReadModuleHeadRecord(head, module, version);
        if (headRead) {
            m_headMaterial = head.ValueOrEmpty(u"K_MATNR"_s);
            m_headMaterialVersion = head.ValueOrEmpty(u"K_MVER"_s);
        }
    }
    // Must come before the sheet count is used below and before ShowDrawing, which picks from this
    // list.
    LoadDrawingList();
    // A strip of one sheet or none makes no sense, so the single view is used.
    if (SheetCount() < 2)
        overview = false;
    if (reload) {
        PartsListLoaded = true;
        LoadPartsList(sheet, nullptr, false, headRead ? &head : nullptr);
    }
    // Sheet 7 of 3 becomes index 2. Without sheets the upper limit is max(0, -1) = 0; the inner
    // max is needed because std::clamp requires a lower limit not above the upper one.
    ShowDrawing(std::clamp(sheet, 0, std::max(0, SheetCount() - 1)), overview);
    // Comes after ShowDrawing, which fills the grid. A caller that wants a row selected must do so
    // after ShowModule returns.
    frame.SelectRow(-1);
    frame.ApplyColumnLayout();
    // Called directly because m_showing is still set, and a posted request would be ignored until
    // the guard has cleared it.
    UpdateButtons();
    // the requests of the load are answered by that refresh
    QCoreApplication::removePostedEvents(this, UpdateButtonsEvent);
}

// Reads the drawings of a module in sheet order, applies the filter if asked and looks up which
// variants the pool holds. The result is empty without a connection. Used for the module shown as
// well as for its sub-modules.
TImageDataList TFormStdStueckListe::ReadDrawings(
    const QString &module, const QString &version, bool filtered)
{
    TImageDataList drawings;
    auto *database = GetDbs();
    if (!database || !database->IsConnected())
        return drawings;
    TZubRecords rows;
    database->ReadRecords(rows, u"IMAGES"_s, { module, version }, { u"I_TIFFNAME"_s, u"I_VER"_s });
    // Holds pointers into rows, which keeps the records, so the list is valid only as long as rows
    // lives.
    QList<const TZubRecord *> sorted;
    for (int i = 0; i < rows.Count(); ++i)
        sorted.append(rows.GetRecord(i));
    // the sheets in the program's natural order (numbers by their value,
    // whatever the locale)
    std::stable_sort(sorted.begin(), sorted.end(), [](const TZubRecord *a, const TZubRecord *b) {
        // Sheet "2" comes before "10". Sheets that compare equal keep the order in which the
        // database gave them, since the sort is stable.
        return CompareNaturalTexts(a->ValueOrEmpty(u"I_BLATT"_s), b->ValueOrEmpty(u"I_BLATT"_s))
            < 0;
    });
    const QString language = DatabaseLanguage();
    TZubFilter *filter = database->GetFilter();
    // The filter works only when the caller wants it, the database has one and it is switched on.
    filtered = filtered && filter && database->IsFilterActive();
    for (const TZubRecord *row : sorted) {
        if (filtered && !filter->RecordPasses(u"IMAGES"_s, *row))
            continue;
        auto drawing = std::make_unique<TImageData>();
        drawing->Images = row->ValueOrEmpty(u"I_IMAGES"_s);
        drawing->PVer = row->ValueOrEmpty(u"I_PVER"_s);
        drawing->Blatt = row->ValueOrEmpty(u"I_BLATT"_s);
        QString type;
        QString usage;
        QString lang;
        // The variant bits are kept with the drawing. LoadHotspots later chooses language and
        // usage from them without asking the pool again.
        drawing->Variants = quint8(FindPoolDrawing(
            *database, drawing->Images, drawing->PVer, type, usage, lang, QString(), language));
        // Keeps the answer together with the language it was asked in, so TakePoolRow can spare
        // the first display a second query and notice when the language has changed.
        drawing->PoolAnswer = TImageData::TPoolAnswer { language, type, usage, lang };
        drawings.push_back(std::move(drawing));
    }
    return drawings;
}

// Replaces the list and goes back to the first sheet, so an old index cannot point past the end of
// a shorter list. The frame gets an empty sheet name when there are no drawings.
void TFormStdStueckListe::LoadDrawingList()
{
    m_drawings = ReadDrawings(ModuleNumber, ModuleVersion, m_filterDrawingsOn);
    m_currentSheet = 0;
    Frame()->SetCurrentSheet(m_drawings.empty() ? QString() : m_drawings.front()->Blatt);
    RequestButtonUpdate();
}

void TFormStdStueckListe::PreparePreview()
{
    TFormPreview *preview = Frame()->Preview();
    TZubConfig *config = GetConfig();
    // the drawings are enciphered with the catalogue's password; the 3D
    // viewer's passwords are stored protected
    if (TZubDbsBase *database = GetDbs())
        preview->SetCryptPassword(GetH2DatabasePassword(*database));
    if (config) {
        preview->SetFilePassword(
            config->ReadEncrypted(u"VIEWER\\XVLViewer\\Security\\FilePassword"_s, QString()));
        preview->SetAccessControl(
            config->ReadEncrypted(u"VIEWER\\XVLViewer\\Security\\AccessControl\\User"_s, QString()),
            config->ReadEncrypted(
                u"VIEWER\\XVLViewer\\Security\\AccessControl\\Password"_s, QString()));
    }
    // Empties the preview, so this method must run before the new tiles are added.
    preview->Clear();
}

// Switched on, it collects the drawings of all sub-modules in the list into one strip; switched
// off, it returns to the first sheet of the module itself. Without a connection switching on does
// nothing.
void TFormStdStueckListe::ShowNextLevelDrawings(bool on)
{
    auto *button
        = qobject_cast<QToolButton *>(m_controls.value(u"SpeedButtonDrawingsNextLevel"_s));
    if (!on) {
        m_nextLevelShown = false;
        m_nextLevel.clear();
        if (button)
            button->setChecked(false);
        ShowDrawing(0, false);
        RequestButtonUpdate();
        return;
    }
    if (!IsConnected())
        return;
    TFormZeichnungStueckliste &frame = *Frame();
    m_nextLevel.clear();
    PreparePreview();
    m_panelHeader2->hide();
    m_buttonOverview->setChecked(false);
    m_overviewShown = false;
    // The strip takes the viewer's place, so the way back must load its sheet anew.
    m_loadedKey.clear();
    // the drawings of each sub-module in the list, filtered by the display
    // filter whatever the filter-drawings switch says
    for (int r = 0; r < frame.RowCount(); ++r) {
        const TStueckRow &row = *frame.GetRow(r);
        const QString sach = row.Value(PartsColumn::KSach);
        const QString sver = row.Value(PartsColumn::KSver);
        // A row without module number and version has no drawings of its own. One of the two is
        // enough to try.
        if (sach.isEmpty() && sver.isEmpty())
            continue;
        TImageDataList drawings = ReadDrawings(sach, sver, true);
        for (size_t i = 0; i < drawings.size(); ++i) {
            // SourceEntry leads from the tile back to its list row, and Position counts within the
            // sub-module. Two sub-modules with 2 and 3 drawings fill the indices 0 to 4 with the
            // positions 0, 1, 0, 1, 2.
            drawings[i]->SourceEntry = row.Value(PartsColumn::KLfdnr);
            drawings[i]->Position = int(i);
            m_nextLevel.push_back(std::move(drawings[i]));
        }
    }
    TFormPreview *preview = frame.Preview();
    if (TZubConfig *config = GetConfig())
        preview->SetTileWidth(config->ReadInteger(u"VIEWER\\PreviewSize"_s, 200));
    for (size_t i = 0; i < m_nextLevel.size(); ++i) {
        // The picture is fetched only when the preview asks for it. The key is the index as text,
        // and it is checked against the list at that time because the list may have been emptied
        // since.
        preview->AddDrawingLazy(QString::number(i), m_nextLevel[i]->Images,
            [this](TZeichnung *, const QString &key, QString &fileName, QIODevice &stream) {
                bool ok = false;
                const int index = key.toInt(&ok);
                if (ok && index >= 0 && index < int(m_nextLevel.size()))
                    LoadDrawingPicture(*m_nextLevel[size_t(index)], fileName, stream);
            },
            m_nextLevel[i]->Blatt);
    }
    m_nextLevelShown = true;
    if (button)
        button->setChecked(true);
    frame.SetPreviewMode(true);
    frame.SetDrawingVisible(true);
    RequestButtonUpdate();
}

// A single click selects the row the drawing belongs to; a double click opens that sub-module at
// the clicked sheet.
void TFormStdStueckListe::NextLevelClick(int index, bool doubleClick)
{
    if (index < 0 || index >= int(m_nextLevel.size()))
        return;
    const TImageData &drawing = *m_nextLevel[size_t(index)];
    const int row = FindRowByLfdNr(drawing.SourceEntry);
    if (!doubleClick) {
        Frame()->SelectRow(row);
        return;
    }
    const TStueckRow *item = Frame()->GetRow(row);
    if (!item)
        return;
    // Copied before ShowModule runs, because that call loads other rows into the list and item
    // must not be read afterwards.
    const QString sach = item->Value(PartsColumn::KSach);
    const QString sver = item->Value(PartsColumn::KSver);
    const int position = drawing.Position;
    m_nextLevelShown = false;
    if (auto *button
        = qobject_cast<QToolButton *>(m_controls.value(u"SpeedButtonDrawingsNextLevel"_s)))
        button->setChecked(false);
    ShowModule(sach, sver, position, false, false, true);
}

// A hidden button means 2D. isVisible is also false while the window itself is not on screen, so
// the answer depends on the window being shown.
bool TFormStdStueckListe::Is3DMode() const
{
    // the drawing shows in 3D while the button is not pressed
    return m_button3D->isVisible() && !m_button3D->isChecked();
}

// The caption names the view the next click leads to: pressed means 2D is showing, so it reads 3D.
// The key is cleared so that the sheet is loaded in the other view.
void TFormStdStueckListe::Toggle3D()
{
    m_button3D->setText(m_button3D->isChecked() ? TranslateW(u"!!3D"_s) : TranslateW(u"!!2D"_s));
    m_loadedKey.clear();
    ShowDrawing(m_currentSheet, m_overviewShown);
}

// Uses the answer stored by ReadDrawings at most once. In 3D, after a change of language or on a
// later display, FindPoolRow asks the database again.
bool TFormStdStueckListe::TakePoolRow(
    TImageData &drawing, QString &imageType, QString &usage, QString &language)
{
    // the 2D view's answer, asked in the same language, right after the read
    std::optional<TImageData::TPoolAnswer> answer = std::move(drawing.PoolAnswer);
    // A moved-from optional still counts as filled, so it must be reset, or the next call would
    // take an emptied answer for a real one.
    drawing.PoolAnswer.reset();
    if (!answer || Is3DMode() || answer->Language != DatabaseLanguage() || !GetDbs())
        return FindPoolRow(drawing, imageType, usage, language);
    imageType = answer->ImageType;
    usage = answer->Usage;
    language = answer->RowLanguage;
    return drawing.Variants != 0;
}

// Asks the pool for the view now chosen and fills type, usage and language. Gives false without a
// database or when the pool has no match.
bool TFormStdStueckListe::FindPoolRow(
    const TImageData &drawing, QString &imageType, QString &usage, QString &language)
{
    TZubDbsBase *database = GetDbs();
    if (!database)
        return false;
    const int bits = FindPoolDrawing(*database, drawing.Images, drawing.PVer, imageType, usage,
        language, Is3DMode() ? u"3D"_s : QString(), DatabaseLanguage());
    return bits != 0;
}

// Shows one sheet or the strip of all sheets. While the page is hidden, and not in authoring mode,
// it only notes what is wanted. Otherwise it loads, sets the hotspots and fills the grid once.
void TFormStdStueckListe::ShowDrawing(int sheet, bool overview)
{
    if (!IsConnected())
        return;
    TFormZeichnungStueckliste &frame = *Frame();
    TZubConfig *config = GetConfig();
    const bool loadNow = (config && config->IsAuthoringMode()) || m_pageShown;
    const int count = SheetCount();
    if (!loadNow) {
        // SetPageShown picks this sheet up when the page appears. The grid is filled here all the
        // same, so the list is ready before the picture.
        m_pendingSheet = std::clamp(sheet, 0, std::max(0, count - 1));
        m_currentSheet = m_pendingSheet;
        m_overviewShown = overview;
        m_buttonOverview->setChecked(overview);
        ComputeRowColours();
        frame.FillGrid();
        SetInfoText(QString());
        return;
    }
    // -1 means that no sheet waits for the page to appear.
    m_pendingSheet = -1;
    RequestButtonUpdate();
    frame.ShowLoadPanel();
    frame.ClearHotspots();
    // Limits the index here too, since the step buttons pass the current sheet minus or plus one.
    // With no sheets it is 0, so count must still be checked before m_drawings is used.
    m_currentSheet = std::clamp(sheet, 0, std::max(0, count - 1));
    if (count > 0)
        frame.SetCurrentSheet(m_drawings[size_t(m_currentSheet)]->Blatt);
    else
        frame.SetCurrentSheet(QString());

    // Becomes true where DrawingLoaded has already filled the grid, so that the end of this method
    // does not do it a second time.
    bool filled = false;
    if (overview) {
        m_loadedKey.clear();
        m_overviewShown = true;
        TFormPreview *preview = frame.Preview();
        PreparePreview();
        for (int i = 0; i < count; ++i) {
            const TImageData &drawing = *m_drawings[size_t(i)];
            // The key counts from 0 and the visible caption from 1: key "0" is sheet 1.
            // LoadStripPicture checks the index when the picture is asked for.
            preview->AddDrawingLazy(
                QString::number(i), TranslateW(u"!!Blatt"_s) + u' ' + QString::number(i + 1),
                [this](TZeichnung *, const QString &key, QString &fileName, QIODevice &stream) {
                    bool ok = false;
                    const int index = key.toInt(&ok);
                    if (ok)
                        LoadStripPicture(index, fileName, stream);
                },
                drawing.Blatt);
        }
        // LoadHotspots takes the selected tile as its drawing in the strip, so one is selected
        // whenever there are sheets.
        if (preview->SelectedIndex() < 0 && count > 0)
            preview->Select(0);
        frame.SetPreviewMode(true);
        m_buttonOverview->setChecked(true);
    } else {
        m_overviewShown = false;
        frame.SetPreviewMode(false);
        m_buttonOverview->setChecked(false);
        if (count > 0) {
            TImageData &drawing = *m_drawings[size_t(m_currentSheet)];
            // Names the picture by module, version, sheet index and view, so a change in any of
            // them leads to a new load.
            const QString key = ModuleNumber + u'\t' + ModuleVersion + u'\t'
                + QString::number(m_currentSheet) + u'\t' + (Is3DMode() ? u"3D"_s : QString());
            // The same picture is still in the viewer, so only hotspots and grid are renewed. An
            // equal key is not enough, since the viewer may have been emptied in the meantime.
            if (key == m_loadedKey && frame.Viewer() && frame.Viewer()->HasGear()) {
                DrawingLoaded();
                filled = true;
            } else {
                m_loadedKey = key;
                QString type;
                QString usage;
                QString language;
                QByteArray bytes;
                // The buffer writes into bytes, and both end with this branch, so the picture has
                // to be taken over during LoadDrawingStream.
                QBuffer stream(&bytes);
                stream.open(QIODevice::ReadWrite);
                auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
                if (TakePoolRow(drawing, type, usage, language) && dbs)
                    dbs->ReadDrawingData(drawing.Images, drawing.PVer, stream, language, usage);
                // "2D" is not passed on as a type, and neither is one that IsSafeImageType
                // refuses; in both cases the frame gets an empty type.
                if (type == u"2D"_s)
                    type.clear();
                if (!IsSafeImageType(type))
                    type.clear();
                // Writing left the position at the end, so reading must start again at the
                // beginning.
                stream.seek(0);
                // a drawing the catalogue names but does not hold is said so
                // where it would show, not left as an empty page
                QString missing;
                if (bytes.isEmpty()) {
                    qCWarning(lcPartslistWidgets).noquote()
                        << "drawing" << drawing.Images << drawing.PVer << "of" << ModuleNumber
                        << ModuleVersion << "has no data";
                    missing = TranslateW(u"!!Die Zeichnung %s ist nicht vorhanden."_s)
                                  .replace(u"%s"_s, drawing.Images);
                }
                frame.ShowDrawingMessage(missing);
                // Set before the load because OnDrawingLoaded may arrive while LoadDrawingStream
                // is still running.
                m_awaitingLoad = true;
                // An empty result is passed as a null stream, which leaves no old picture standing
                // under the message. The two flags mark the first and the last sheet; with a
                // single sheet both are true.
                frame.LoadDrawingStream(bytes.isEmpty() ? nullptr : &stream, type,
                    m_currentSheet == 0, m_currentSheet + 1 == count, ModuleNumber, ModuleVersion);
                // One-bit pictures get link style 0, all others style 1. This is set after the
                // load because it depends on the loaded picture.
                if (TQKImgViewer *viewer = frame.Viewer(); viewer && viewer->HasGear())
                    viewer->SetLinkStyle(TLinkStyle(viewer->GetBitsPerPixel() == 1 ? 0 : 1));
                // Still set when the frame has not reported the load, for example because nothing
                // could be loaded. The hotspots and the grid are then done here, so they run once
                // in either case.
                if (m_awaitingLoad) {
                    m_awaitingLoad = false;
                    DrawingLoaded();
                }
                filled = true;
            }
        } else {
            // A module without drawings empties the viewer and any message left from the previous
            // one; the drawing area is hidden below.
            m_loadedKey.clear();
            frame.ShowDrawingMessage(QString());
            frame.LoadDrawingStream(nullptr, QString(), true, true, ModuleNumber, ModuleVersion);
        }
    }
    frame.SetDrawingVisible(count > 0);
    if (!filled) {
        ComputeRowColours();
        frame.FillGrid();
    }
    frame.HideLoadPanel();
    RequestButtonUpdate();
    // the sheet counter only where there are sheets to step through
    if (count <= 1 || m_overviewShown)
        SetInfoText(QString());
    else
        SetInfoText(TranslateW(u"!!Blatt"_s) + u' '
            + QString::number(std::min(m_currentSheet + 1, count)) + u' ' + TranslateW(u"!!von"_s)
            + u' ' + QString::number(count));
}

// An index outside the list leaves the stream empty.
void TFormStdStueckListe::LoadStripPicture(int index, QString &fileName, QIODevice &stream)
{
    if (index >= 0 && index < SheetCount())
        LoadDrawingPicture(*m_drawings[size_t(index)], fileName, stream);
}

// Fetches one picture for a tile. It always asks the pool and leaves the stored answer alone, so
// that answer remains for the single view.
void TFormStdStueckListe::LoadDrawingPicture(
    const TImageData &drawing, QString &fileName, QIODevice &stream)
{
    QString usage;
    QString language;
    auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
    if (dbs && FindPoolRow(drawing, fileName, usage, language)) {
        // FindPoolRow has put the image type into fileName. A type that cannot serve as one is
        // emptied here, as in ShowDrawing.
        if (fileName == u"2D"_s || !IsSafeImageType(fileName))
            fileName.clear();
        dbs->ReadDrawingData(drawing.Images, drawing.PVer, stream, language, usage);
    }
}

// The common end of a single-sheet display, whether the picture was just loaded or was already in
// the viewer.
void TFormStdStueckListe::DrawingLoaded()
{
    LoadHotspots(HotspotsHighlighted);
    RequestButtonUpdate();
    ComputeRowColours();
    Frame()->FillGrid();
}

// Replaces the clickable areas of the current drawing. It reads the stored links, keeps those for
// the view and language shown, drops those that lead nowhere and gives the rest a hint. In the
// strip the selected tile counts as the current drawing.
void TFormStdStueckListe::LoadHotspots(bool highlight)
{
    const TImageData *drawing = nullptr;
    if (m_overviewShown) {
        const int selected = Frame()->Preview()->SelectedIndex();
        if (selected >= 0 && selected < SheetCount())
            drawing = m_drawings[size_t(selected)].get();
    } else if (m_currentSheet >= 0 && m_currentSheet < SheetCount()) {
        drawing = m_drawings[size_t(m_currentSheet)].get();
    }
    auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
    // Returns before anything is cleared, so without a drawing the existing hotspots stay.
    if (!drawing || !dbs)
        return;
    TFormZeichnungStueckliste &frame = *Frame();
    frame.ClearHotspots();

    const QString dbLanguage = DatabaseLanguage();
    const quint8 bits = drawing->Variants;
    QString usage;
    QString language;
    // Bits 0x01 and 0x02 stand for 3D, 0x04 and 0x08 for 2D, the lower of each pair with the
    // database language and the higher without. With 0x09, the 2D view takes 2D links without a
    // language and the 3D view takes 3D links in the database language. If the wanted view has no
    // bits, the other one is used.
    if (Is3DMode()) {
        if (bits & 0x03) {
            usage = u"3D"_s;
            language = (bits & 0x01) ? dbLanguage : QString();
        } else {
            language = (bits & 0x04) ? dbLanguage : QString();
        }
    } else if (bits & 0x0C) {
        language = (bits & 0x04) ? dbLanguage : QString();
    } else {
        usage = u"3D"_s;
        language = (bits & 0x01) ? dbLanguage : QString();
    }

    // the language and usage of the links: an empty value matches a
    // missing one
    TZubRecords links;
    ReadViewHotspots(*dbs, drawing->Images, drawing->PVer, links);
    const TEbenenDaten &layout = Layout();
    // White with an alpha of 31 out of 255, hardly visible over the drawing.
    const QColor none = QColor::fromRgba(0x1FFFFFFF);
    // Built once, so that each link finds its row by key without a walk through the whole list.
    const QHash<QString, int> rowOfKey = frame.FirstRowsByLinkKey();
    // the fields a part's hint shows: their columns and the start of their
    // lines, made once for all links
    QList<std::pair<int, QString>> hintFields;
    for (int f = 0; f < layout.Count(); ++f) {
        if (!layout.GetFeld(f)->InLinks)
            continue;
        // Field f of the layout stands f columns after the first layout column: field 2 is at
        // FirstLayoutColumn + 2.
        const int column = PartsColumn::FirstLayoutColumn + f;
        const QString caption = frame.Column(column).Caption;
        QString start = u"<br>"_s;
        if (!caption.isEmpty())
            start += caption.toHtmlEscaped() + u": "_s;
        hintFields.append({ column, start });
    }
    // The order here must match the names below, since each value is used as an index into them.
    enum { Sprach, Usage, Left, Top, Right, Bottom, Text, TextVer, Art, ExtInfo };
    TFieldPlaces fields { u"L_SPRACH"_s, u"L_USAGE"_s, u"L_KOORD_L"_s, u"L_KOORD_O"_s,
        u"L_KOORD_R"_s, u"L_KOORD_U"_s, u"L_TEXT"_s, u"L_TEXTVER"_s, u"L_ART"_s,
        u"L_EXTINFO"_s };
    for (int i = 0; i < links.Count(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        // Both must match exactly. Links for other languages or for the other view are skipped.
        if (fields.Value(link, Sprach) != language || fields.Value(link, Usage) != usage)
            continue;
        THotspotValues spot;
        // A link whose four edges are not all whole numbers has no usable area and is skipped.
        if (!ReadInteger(fields.Value(link, Left), spot.Left)
            || !ReadInteger(fields.Value(link, Top), spot.Top)
            || !ReadInteger(fields.Value(link, Right), spot.Right)
            || !ReadInteger(fields.Value(link, Bottom), spot.Bottom))
            continue;
        spot.Key = fields.Value(link, Text);
        spot.TextVer = fields.Value(link, TextVer);
        spot.Kind = fields.Value(link, Art);
        spot.ExtInfo = fields.Value(link, ExtInfo);
        const QString &key = spot.Key;
        QString hint;
        bool assembly = false;
        // Kind "G" points to another module, so its target is checked in the catalogue. Other
        // kinds must match a row of the list.
        if (spot.Kind == u"G"_s) {
            // the plug-ins may claim the link; otherwise it must lead to a
            // module that exists
            bool claimed = false;
            if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
                claimed = plugins->GetHotspotHint(key, spot.TextVer, &m_path, hint,
                    { frame.CurrentSheet(), ModuleNumber, ModuleVersion });
            if (!claimed) {
                const QStringList parts = key.split(u"||"_s);
                if (!dbs->ModuleExists(parts.value(0), parts.value(1)))
                    continue;
                // A plug-in may have written into the hint without claiming the link, so it is
                // emptied before the module's title is put there.
                hint.clear();
                if (TVisObject *vis = GetVisObject())
                    hint = GetModuleHeader(*dbs, *vis, nullptr, m_path, parts.value(0),
                        parts.value(1), dbLanguage, GetConfig()->GetViewerLanguage(), true);
            }
            // the hint as HTML, its line breaks kept
            hint = u"<html>"_s
                + hint.toHtmlEscaped().replace(u"\r\n"_s, u"<br>"_s).replace(u'\n', u"<br>"_s)
                + u"</html>"_s;
            assembly = true;
        } else {
            // A key without a row in the list gets no hotspot. If several rows share the key, the
            // first one gives the hint.
            const auto found = rowOfKey.constFind(key);
            if (found == rowOfKey.constEnd())
                continue;
            const TStueckRow *row = frame.GetRow(found.value());
            // An empty KArt marks the row as an assembly, which decides the hotspot's shape and
            // its last argument.
            assembly = row->Value(PartsColumn::KArt).isEmpty();
            if (!hintFields.isEmpty()) {
                hint = u"<html>"_s;
                for (const auto &[column, start] : std::as_const(hintFields)) {
                    hint += start;
                    hint += row->Text(column);
                }
                hint += u"</html>"_s;
            }
        }
        const int shape = assembly ? 2 : 0;
        // The hotspot is added in either case; highlighting only changes how it looks. Without it
        // the area is nearly transparent and its shape is 0, even for an assembly.
        frame.AddHotspot(spot, hint, highlight ? QColor(255, 255, 0) : none, highlight ? shape : 0,
            QColor(255, 128, 128), assembly ? 3 : 1);
    }
    // The hotspots are new, so the marks for the selected rows have to be set again.
    frame.MarkSelectedHotspots();
}

// --- getters -----------------------------------------------------------------------------

QString TFormStdStueckListe::CurrentDrawingNumber() const
{
    // Empty when there is no sheet at this index. The check is needed because m_currentSheet is 0
    // even for a module without drawings.
    return m_currentSheet >= 0 && m_currentSheet < SheetCount()
        ? m_drawings[size_t(m_currentSheet)]->Images
        : QString();
}

QString TFormStdStueckListe::CurrentDrawingVersion() const
{
    return m_currentSheet >= 0 && m_currentSheet < SheetCount()
        ? m_drawings[size_t(m_currentSheet)]->PVer
        : QString();
}

// Shared by the getters below, so they all give an empty text while no row is current.
static QString CurrentValue(const TFormZeichnungStueckliste &frame, int column)
{
    const TStueckRow *row = frame.CurrentRow();
    return row ? row->Value(column) : QString();
}

QString TFormStdStueckListe::SelectedKSach() const
{
    return CurrentValue(*Frame(), PartsColumn::KSach);
}

QString TFormStdStueckListe::SelectedKSver() const
{
    return CurrentValue(*Frame(), PartsColumn::KSver);
}

QString TFormStdStueckListe::SelectedKMatnr() const
{
    return CurrentValue(*Frame(), PartsColumn::KMatnr);
}

QString TFormStdStueckListe::SelectedKMver() const
{
    return CurrentValue(*Frame(), PartsColumn::KMver);
}

int TFormStdStueckListe::RowCountOfList() const
{
    return Frame()->RowCount();
}

QString TFormStdStueckListe::RowCellText(int row, int column) const
{
    // GetCellText takes the column first, so the arguments change places here.
    return Frame()->GetCellText(column, row);
}

// --- page life ---------------------------------------------------------------------------

void TFormStdStueckListe::SetPageShown(bool shown)
{
    // Only the step from hidden to shown counts. The member is set before ShowDrawing is called
    // because that method reads it and would otherwise just note the sheet again.
    const bool changed = shown && !m_pageShown;
    m_pageShown = shown;
    if (changed && IsActive() && m_pendingSheet >= 0)
        ShowDrawing(m_pendingSheet, m_overviewShown);
}

// Leaving the window empties the viewer; returning draws the current sheet again, adds the plug-in
// buttons the first time and brings back the flyer.
void TFormStdStueckListe::SetActive(bool active)
{
    TZubStueckListForm::SetActive(active);
    TFormZeichnungStueckliste &frame = *Frame();
    if (!active) {
        if (m_relInfoFlyer)
            m_relInfoFlyer->hide();
        // Cleared together with the viewer, so that the next activation sees that nothing is
        // loaded and draws again.
        m_loadedKey.clear();
        if (TQKImgViewer *viewer = frame.Viewer(); viewer && viewer->HasGear()) {
            frame.ClearHotspots();
            frame.LoadDrawingStream(nullptr, QString(), true, true, QString(), QString());
        }
        return;
    }
    // the viewer holds no drawing while the loaded-drawing key is empty
    if (m_redrawOnActivation || m_loadedKey.isEmpty()) {
        m_redrawOnActivation = false;
        if (!ModuleNumber.isEmpty())
            ShowDrawing(m_currentSheet, m_overviewShown);
    }
    // Done once per window, or each return would add the plug-in buttons again.
    if (m_firstActivation) {
        m_firstActivation = false;
        if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
            m_toolButtons->AddButtons(plugins, m_pluginBar, {}, u"PARTS_LIST"_s);
    }
    SetupRelInfoFlyer();
    // Brings back a flyer that was hidden on leaving, but only when it has a page and a row is
    // current to give it content.
    if (m_relInfoFlyer && m_relInfoFlyer->HasPage() && m_relInfoFlyer->isHidden()
        && frame.CurrentRowIndex() >= 0)
        RefreshRelInfoFlyer();
}

// On closing, notes what was shown and empties the window; on reopening, shows the same module,
// sheet and row again from fresh data.
void TFormStdStueckListe::DatabaseStateChanged()
{
    TZubStueckListForm::DatabaseStateChanged();
    Frame()->DatabaseStateChanged();
    IconContainer().Clear();
    if (!IsConnected()) {
        // The module is emptied below, so a second report of the closed database skips this block
        // and does not overwrite the noted state with an empty one.
        if (!ModuleNumber.isEmpty()) {
            TShownBeforeClose shown;
            shown.Module = ModuleNumber;
            shown.Version = ModuleVersion;
            const TStueckRow *row = Frame()->CurrentRow();
            // The row is noted by its KLfdnr value and not by its index, since the list is read
            // anew and rows may stand elsewhere.
            shown.Row = row ? row->Value(PartsColumn::KLfdnr) : QString();
            shown.Sheet = m_currentSheet;
            shown.Overview = m_overviewShown;
            shown.Path.Assign(&m_path);
            m_shownBeforeClose = std::move(shown);
        }
        ModuleNumber.clear();
        ModuleVersion.clear();
        m_loadedKey.clear();
        m_drawings.clear();
        Frame()->LoadDrawingStream(nullptr, QString(), true, true, QString(), QString());
        Frame()->ClearRows();
        Frame()->FillGrid();
        // The tiles refer to m_drawings by index, and that list is now empty.
        Frame()->Preview()->Clear();
        // the next catalogue may show another page in the flyer
        delete m_relInfoFlyer.data();
    } else {
        LoadPluginMenuItems();
        // the database opened again: the parts list the user had open comes
        // back, read anew, at the row that was selected (closing emptied it)
        if (std::optional<TShownBeforeClose> shown = std::exchange(m_shownBeforeClose, {})) {
            // The path must be back before ShowModule runs. UpdatePath then finds the module at
            // its end and keeps the levels above it, which would otherwise be lost.
            m_path.Assign(&shown->Path);
            ShowModule(shown->Module, shown->Version, shown->Sheet, shown->Overview, true, false);
            if (!shown->Row.isEmpty())
                SelectEntry(shown->Row, false, false);
            // The viewer's content is renewed at the next activation as well, even when a sheet
            // counts as loaded.
            m_redrawOnActivation = true;
        }
    }
    UpdateButtons();
}

// Does not reload by itself but asks the owner to do so with the present module, sheet and view.
// The cleared key makes sure that the sheet is not taken for loaded.
void TFormStdStueckListe::FilterChanged(QObject *sender)
{
    Q_UNUSED(sender);
    m_loadedKey.clear();
    if (OnReloadRequest)
        OnReloadRequest(this, ModuleNumber, ModuleVersion, m_currentSheet, m_overviewShown, true,
            true, IsActive());
}

// Shows the same module again so that texts, layout and drawing follow the new settings. Nothing
// happens without a connection or a module.
void TFormStdStueckListe::SettingsChanged()
{
    if (!IsConnected() || ModuleNumber.isEmpty())
        return;
    m_loadedKey.clear();
    // Noted before ShowModule, which drops the selection; SelectEntry sets it again afterwards.
    const TStueckRow *row = Frame()->CurrentRow();
    const QString lfdnr = row ? row->Value(PartsColumn::KLfdnr) : QString();
    ShowModule(ModuleNumber, ModuleVersion, m_currentSheet, m_overviewShown, true, true);
    if (!lfdnr.isEmpty())
        SelectEntry(lfdnr, false, false);
    m_redrawOnActivation = true;
    // the flyer's page and its title in the new language
    if (m_relInfoFlyer && m_relInfoFlyer->HasPage()) {
        m_relInfoFlyer->Window()->SettingsChanged();
        m_relInfoFlyer->Refresh(false);
    }
}

// Only stores the switch and asks for a button refresh. The drawings already listed stay until
// LoadDrawingList runs again.
void TFormStdStueckListe::SetFilterDrawings(bool on)
{
    TZubStueckListForm::SetFilterDrawings(on);
    m_filterDrawingsOn = on;
    RequestButtonUpdate();
}
