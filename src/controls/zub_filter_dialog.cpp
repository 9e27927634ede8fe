/*
 * Lets the user edit the display filter in a modal dialog that works on its own filter object,
 * m_filter. Reload fills m_filter from the configuration and builds one panel for each listed
 * filter type; the panels edit through a pointer to it. Apply checks the panels, takes over their
 * values, saves the state and signals the database's shared filter. The shared filter gets only
 * the modified flag and the signal, while the values travel through the configuration. A small
 * service object at the end lets program forms query their filter and open the dialog.
 */
#include "controls/zub_filter_dialog.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "controls/controls_logging.h"
#include "controls/zub_filter_panel.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Loading and saving must name the same section, or the dialog would not find the state it saved.
const QString StateSection = TZubFilter::UserStateSection.toString();

// Suspends painting of a widget for a scope, also when the scope fails.
class TPaintSuspension
{
public:
    explicit TPaintSuspension(QWidget *widget)
        : m_widget(widget)
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~TPaintSuspension()
    {
        // Switches updates on without looking at the earlier state, so a nested suspension of the
        // same widget would end with the inner scope.
        m_widget->setUpdatesEnabled(true);
        m_widget->update();
    }
    TPaintSuspension(const TPaintSuspension &) = delete;
    TPaintSuspension &operator=(const TPaintSuspension &) = delete;

private:
    QWidget *m_widget;
};

} // namespace

TFormSetViewerFilter::TFormSetViewerFilter(QWidget *owner)
    : TZubForm(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"FormSetViewerFilter"_s);
    SetCaptionTranslated(this, u"!!Anzeigefilter setzen"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new TQKTitle(this);
    m_title->setObjectName(u"QKTitle1"_s);
    m_title->SetCaption(TranslateW(u"!!Anzeigefilter setzen..."_s));
    layout->addWidget(m_title);

    auto *panel = new QWidget(this);
    panel->setObjectName(u"ElPanel2"_s);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    m_scroll = new QScrollArea(panel);
    m_scroll->setObjectName(u"Scrollbox"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollContent = new QWidget();
    m_panelLayout = new QVBoxLayout(m_scrollContent);
    m_panelLayout->setContentsMargins(5, 5, 5, 5);
    m_panelLayout->setSpacing(2);
    // The stretch stays the last layout item and pushes the panels to the top; AddPanel and
    // ScrollToTop count on that place.
    m_panelLayout->addStretch(1);
    m_scroll->setWidget(m_scrollContent);
    panelLayout->addWidget(m_scroll);
    layout->addWidget(panel, 1);

    m_buttons = new TQKButtonPanel(this);
    m_buttons->setObjectName(u"ButtonPanel"_s);
    m_buttons->SetCustomButtonsLeft(true);
    m_buttons->SetButtonsVisible({ btOK, btAbbrechen, btUebernehmen, btCustom });
    m_buttons->SetOnClickOk([this](QObject *) { btnOKClick(); });
    m_buttons->SetOnClickAbbrechen([this](QObject *) { Btn_CancelClick(); });
    m_buttons->SetOnClickUebernehmen([this](QObject *) { Btn_SaveClick(); });
    layout->addWidget(m_buttons);

    // The configuration of the owning form, when there is one.
    try {
        // Without an owner form, or when GetConfig throws, the dialog goes on with a null
        // configuration, which the later code checks for.
        if (OwnerForm())
            m_zubConfig = GetConfig();
    } catch (const std::exception &) {
        m_zubConfig = nullptr;
    }
    if (m_zubConfig && !m_zubConfig->IsAuthoringMode()) {
        SetHelpContext(5032);
        setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    }
    m_buttons->AddCustomButtonClick(u"btnDisableAll"_s, TranslateW(u"!!Alle deaktivieren"_s),
        &TFormSetViewerFilter::DisableAll, this, 110);

    resize(452, 478);
    // Needs the scroll area, its layout and m_zubConfig from above. A later SetConfig loads
    // everything a second time.
    Reload();
    InitForm();
}

TFormSetViewerFilter::~TFormSetViewerFilter() = default;

// The panels are rebuilt from the new configuration, so edits that were not applied are lost.
void TFormSetViewerFilter::SetConfig(TZubConfig *config)
{
    m_zubConfig = config;
    TZubForm::SetConfig(config);
    Reload();
}

// Turns a failing GetDbs into null, so callers test one pointer and the dialog also opens without
// a database.
TZubDbsBase *TFormSetViewerFilter::DatabaseOrNull()
{
    try {
        return GetDbs();
    } catch (const std::exception &) {
        return nullptr;
    }
}

TVisObject *TFormSetViewerFilter::DisplayOrNull()
{
    try {
        return GetVisObject();
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Plug-ins set in m_plugins take precedence; otherwise those of the shared filter are used, and
// the pointer stays null when there is neither.
void TFormSetViewerFilter::Reload()
{
    m_states.clear();
    m_runningHeight = 0;
    IZubFilterPlugins *plugins = m_plugins;
    if (!plugins) {
        TZubDbsBase *database = DatabaseOrNull();
        if (database && database->GetFilter())
            plugins = database->GetFilter()->PluginManager();
    }
    m_filter.LoadFromConfig(m_zubConfig, plugins, StateSection);
    for (int i = 0; i < m_filter.FilterTypCount(); ++i) {
        const TZubFilterTyp *typ = m_filter.GetFilterTyp(i);
        // Keeps the index within m_filter, not the position in the list. With types 0, 1 and 2 and
        // type 1 hidden, the records carry 0 and 2; in authoring mode all three are listed.
        if (!typ->FilterHidden || m_filter.AuthoringMode())
            m_states.push_back(TFilterStateRec { typ->Filtername, i });
    }
    BuildPanels();
    // Filling the panels is not an edit by the user, so the flag starts out false.
    m_filter.SetModified(false);
}

// Gives the panels from top to bottom; the stretch has no widget and is skipped. The list is a
// copy, so callers may delete or move panels while they walk through it.
QList<TQKFilterPanel *> TFormSetViewerFilter::Panels() const
{
    QList<TQKFilterPanel *> panels;
    for (int i = 0; i < m_panelLayout->count(); ++i)
        if (auto *panel = qobject_cast<TQKFilterPanel *>(m_panelLayout->itemAt(i)->widget()))
            panels.append(panel);
    return panels;
}

void TFormSetViewerFilter::BuildPanels()
{
    QStringList locked;
    GetApiGlobalParam(u"LockedFilter"_s, locked);
    {
        TPaintSuspension suspension(m_scroll);
        // The panels of the last load show filter types that are gone.
        for (TQKFilterPanel *panel : Panels())
            delete panel;
        m_runningHeight = 0;
        for (const TFilterStateRec &state : m_states) {
            // The lock goes by the internal filter name, not by the translated caption the panel
            // shows.
            const bool readOnly = locked.contains(state.Name);
            AddPanel(state.Index, readOnly);
        }
        m_filter.SetModified(false);
        ScrollToTop();
    }
}

void TFormSetViewerFilter::RemovePanels(int filterIndex)
{
    for (TQKFilterPanel *panel : Panels())
        if (panel->FilterIndex() == filterIndex)
            delete panel;
}

// The index must be valid in m_filter. An existing panel for it is replaced, so a type never has
// two panels.
void TFormSetViewerFilter::AddPanel(int filterIndex, bool readOnly)
{
    RemovePanels(filterIndex);
    TZubFilterTyp *typ = m_filter.GetFilterTyp(filterIndex);
    auto *panel = new TQKFilterPanel(m_scrollContent);
    panel->setObjectName(u"FilterPanel%1"_s.arg(filterIndex));
    panel->SetDatabase(m_zubConfig, DatabaseOrNull(), DisplayOrNull());
    panel->SetReadOnly(readOnly);
    panel->SetFilterIndex(filterIndex);
    panel->SetFilter(&m_filter);
    const QString language = m_zubConfig ? m_zubConfig->GetViewerLanguage() : QString();
    panel->SetDateLanguage(language);
    // Stays hidden until it is filled and in the layout.
    panel->hide();
    const QString caption = typ->FilterText.GetText(language);
    // Falls back to the internal name when there is no text in the viewer language.
    panel->SetFilterName(caption.isEmpty() ? typ->Filtername : caption);
    panel->AddFilterTyp(*typ);
    if (readOnly)
        panel->SetReadOnly(true);
    // Before the stretch at the end.
    m_panelLayout->insertWidget(m_panelLayout->count() - 1, panel);
    panel->show();
    // The 2 is the spacing set on the panel layout.
    m_runningHeight += panel->sizeHint().height() + 2;
}

// Moves the expanded panels to the front and keeps the order within both groups. With B and D
// expanded, A B C D becomes B D A C. Each step settles position i and leaves the stretch last.
void TFormSetViewerFilter::ScrollToTop()
{
    QList<TQKFilterPanel *> panels = Panels();
    std::stable_partition(
        panels.begin(), panels.end(), [](TQKFilterPanel *panel) { return panel->IsExpanded(); });
    for (int i = 0; i < panels.size(); ++i) {
        m_panelLayout->removeWidget(panels.at(i));
        m_panelLayout->insertWidget(i, panels.at(i));
    }
    m_scroll->verticalScrollBar()->setValue(0);
}

// Returns false only when a date is refused. All panels are checked before the first value is
// taken over, so a refused date leaves nothing half applied.
bool TFormSetViewerFilter::Apply()
{
    const QList<TQKFilterPanel *> panels = Panels();
    for (TQKFilterPanel *panel : panels)
        if (!panel->ValidateDate())
            return false;
    for (TQKFilterPanel *panel : panels)
        panel->ApplyEditorValue();
    TZubDbsBase *database = DatabaseOrNull();
    TZubFilter *shared = database ? database->GetFilter() : nullptr;
    // Read after the editor values are in, because they can still change the flag.
    if (shared)
        shared->SetModified(m_filter.Modified());
    // A false result is only logged; Apply still reports success and the dialog can close. Without
    // a configuration nothing is saved.
    if (m_zubConfig && !m_filter.SaveUserState(*m_zubConfig, StateSection))
        qCWarning(lcControls) << "the display filter state was saved without its signature";
    // Comes after the save, so a receiver that reads the configuration finds the new state.
    if (shared)
        Q_EMIT shared->Changed(nullptr);
    return true;
}

// Locked panels keep their state. Nothing is written to the configuration until Apply runs.
void TFormSetViewerFilter::DisableAll(QObject *)
{
    for (TQKFilterPanel *panel : Panels())
        if (!panel->ReadOnly())
            panel->SetActive(false);
}

void TFormSetViewerFilter::btnOKClick()
{
    // The dialog stays open when a date is refused, so the user can correct it.
    if (Apply())
        accept();
}

// Drops edits since the last Apply; what Btn_SaveClick saved before stays saved.
void TFormSetViewerFilter::Btn_CancelClick()
{
    reject();
}

void TFormSetViewerFilter::Btn_SaveClick()
{
    // The dialog stays open and shows the state as read back from the configuration, with expanded
    // panels moved to the top.
    if (Apply())
        Reload();
}

// ---------------------------------------------------------------------------
// The filter command of the program forms

namespace
{

// Holds no state of its own, so one instance can serve all forms. The queries accept a null filter
// and answer false for it.
class TFilterDialogServices : public IZubFormFilterServices
{
public:
    bool IsConfigured(TZubFilter *filter) override
    {
        return filter && filter->Enabled() && filter->FilterTypCount() > 0;
    }
    bool HasSetFilterItems(TZubFilter *filter) override
    {
        return filter && filter->HasSetFilterItems();
    }
    // Stricter than IsConfigured: a filter that is enabled and has types but is not active gives
    // false.
    bool IsInForce(TZubFilter *filter) override
    {
        return IsConfigured(filter) && filter->IsActive();
    }
    void Reload(TZubFilter *filter, TZubConfig *config, TAPIPluginManager *) override
    {
        // The filter keeps the plug-ins it was loaded with.
        if (filter)
            filter->LoadFromConfig(config, filter->PluginManager());
    }
    void ShowFilterDialog(TZubForm *owner, TZubConfig *config, const QString &caption) override
    {
        TFormSetViewerFilter dialog(owner);
        if (!caption.isEmpty())
            dialog.setWindowTitle(caption);
        // The constructor has already loaded the owner's configuration; this replaces it by the
        // one passed in.
        dialog.SetConfig(config);
        // The result is not needed, because Apply has already saved the state and signalled the
        // change.
        dialog.ShowModal();
    }
};

} // namespace

void InstallFilterDialogServices()
{
    // Static because only its address is handed over, which must stay valid after this function
    // returns. A repeated call registers the same object again.
    static TFilterDialogServices services;
    SetZubFormFilterServices(&services);
}

#include "moc_zub_filter_dialog.cpp"
