/*
 * Runs one search text over four kinds of data (catalogue, documentation, schematics,
 * substitutions) and collects the hits in one grid. m_kinds, built from the page order and the
 * settings, decides which scope rows show, which columns the grid gets and which engines DoSearch
 * runs, one after the other. The engines report through callbacks set in the constructor, which
 * add rows and count them by icon for the info text. DatabaseStateChanged must have given the
 * engines their database before a search makes sense.
 */
#include "app/widgets/zub_kombi_suche.h"

#include "search/widgets/zub_search_form_services.h"
#include "search/widgets/zub_std_suche_doku.h"
#include "search/zub_base_search.h"
#include "search/zub_docu_search.h"
#include "search/zub_page_configuration.h"
#include "search/zub_parts_search.h"
#include "search/zub_subst_search.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "documents/zub_doku_queries.h"
#include "foundation/text/zub_string_list.h"
#include "schematics/widgets/zub_edocu_schematics_tree.h"
#include "schematics/zub_edocu_search.h"
#include "controls/zub_auto_complete.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// The made-up field name under which the one search text travels: GetSearchText hands it out, and
// KnowsField and SetSearchValue accept no other.
const QString TFormKombiSuche::SearchFieldName = u"$$CombiSearchTab$$$$CombiSearchField$$"_s;

namespace
{

// The search-field keys of the kinds (none for the schematics).
const QString &SearchFieldKey(TFormKombiSuche::TKind kind)
{
    // The array is indexed by TKind, so its order must follow the enum. RunKind reads no search
    // fields for the schematics, so their empty key is not used there.
    static const QString keys[4] = { u"DATABASE\\Suchnachfelder"_s,
        u"DATABASE\\SuchnachfelderDoku"_s, QString(), u"DATABASE\\SuchnachfelderSubst"_s };
    return keys[kind];
}

// The number is both a TKind and a row of SearchResultTypes, so the two orders must agree. at()
// throws for a number outside the table, also for the -1 of KindIndex, which becomes a huge
// size_t.
const TSearchResultType &KindRow(int kind)
{
    return SearchResultTypes().at(size_t(kind));
}

// Compares the names exactly, with case. BuildKinds drops names that give -1, which is why
// DoSearch can turn the index of a name from m_kinds straight into a TKind.
int KindIndex(const QString &name)
{
    const std::vector<TSearchResultType> &rows = SearchResultTypes();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Kind == name)
            return int(i);
    return -1;
}

// A row of the top panel: a label and its edit.
QWidget *NewRow(QWidget *parent, const QString &name, QLabel *label, QWidget *edit)
{
    // ShowPanels hides a row as a whole and finds the label again as the row's child, so both
    // widgets must sit inside it.
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addStretch();
    label->setParent(row);
    edit->setParent(row);
    return row;
}

// The edit is read-only because its text is just a caption: the chosen position itself is kept in
// a member of the form and changed through the button.
TQKButtonEdit *NewRootEdit(const QString &name)
{
    auto *edit = new TQKButtonEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->SetButtonCaption(u"..."_s);
    edit->SetButtonVisible(true);
    return edit;
}

} // namespace

TFormKombiSuche::TFormKombiSuche(QWidget *owner)
    : TZubSuchWithSubst(owner)
    , m_partsEngine(std::make_unique<TZubPartsSearch>())
    , m_docuEngine(std::make_unique<TZubDocuSearch>())
    , m_edocuEngine(std::make_unique<TZubEDocuSearch>())
    , m_substEngine(std::make_unique<TZubSubstSearch>())
{
    setObjectName(u"FormKombiSuche"_s);
    // The lists must exist before SetCatalogRoot is called below, which hands on the catalogue's.
    // ReadResultFields later refills the same objects, so the pointers that SetupColumns gives the
    // grid stay valid.
    for (auto &fields : m_resultFields)
        fields = std::make_unique<TStuecklistenFelder>();
    // For documentation and schematics the scope is the place that is searched, while the root is
    // what the choosing dialog gets beside it. Both start out equal.
    m_docuRoot.SetRoot(QString());
    m_docuScope = m_docuRoot;
    m_edocuRoot.SetRoot();
    m_edocuScope.SetRoot();

    QWidget *main = MainPanel();
    auto *mainLayout = new QVBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    PanelOben = new QWidget(main);
    PanelOben->setObjectName(u"PanelOben"_s);
    PanelOben->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *obenLayout = new QVBoxLayout(PanelOben);
    obenLayout->setContentsMargins(Scaled(4), Scaled(8), Scaled(4), 0);
    auto *topLayout = new QHBoxLayout;
    obenLayout->addLayout(topLayout);

    PanelTopLeft = new QWidget(PanelOben);
    PanelTopLeft->setObjectName(u"PanelTopLeft"_s);
    auto *leftLayout = new QVBoxLayout(PanelTopLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->addWidget(PanelTopLeft);

    labSearchField = Translated(new QLabel, u"!!Suche nach"_s);
    labSearchField->setObjectName(u"labSearchField"_s);
    EditSearch = new TQKStringEditAutoComplete;
    EditSearch->setObjectName(u"EditSearch"_s);
    pnlSearch = NewRow(PanelTopLeft, u"pnlSearch"_s, labSearchField, EditSearch);

    lblPartRoot = Translated(new QLabel, u"!!Suche in Katalog ab:"_s);
    lblPartRoot->setObjectName(u"lblPartRoot"_s);
    cbxCatalogRoot = NewRootEdit(u"cbxCatalogRoot"_s);
    pnlCatalog = NewRow(PanelTopLeft, u"pnlCatalog"_s, lblPartRoot, cbxCatalogRoot);

    lblDocuRoot = Translated(new QLabel, u"!!Suche in Dokumentation ab:"_s);
    lblDocuRoot->setObjectName(u"lblDocuRoot"_s);
    cbxDokuRoot = NewRootEdit(u"cbxDokuRoot"_s);
    pnlDocu = NewRow(PanelTopLeft, u"pnlDocu"_s, lblDocuRoot, cbxDokuRoot);

    lblEDocuRoot = Translated(new QLabel, u"!!Suche in Schaltplänen ab:"_s);
    lblEDocuRoot->setObjectName(u"lblEDocuRoot"_s);
    cbxEDocuRoot = NewRootEdit(u"cbxEDocuRoot"_s);
    pnlEDocu = NewRow(PanelTopLeft, u"pnlEDocu"_s, lblEDocuRoot, cbxEDocuRoot);

    for (QWidget *row : { pnlSearch, pnlCatalog, pnlDocu, pnlEDocu })
        leftLayout->addWidget(row);
    // The list type is written out because the edits are pointers to different classes, from which
    // no common type could be deduced.
    for (QWidget *edit :
        std::initializer_list<QWidget *> { EditSearch, cbxCatalogRoot, cbxDokuRoot, cbxEDocuRoot })
        edit->setFixedWidth(Scaled(300));

    PanelTopClient = new QWidget(PanelOben);
    PanelTopClient->setObjectName(u"PanelTopClient"_s);
    auto *clientLayout = new QVBoxLayout(PanelTopClient);
    clientLayout->setContentsMargins(Scaled(8), 0, Scaled(8), 0);
    // The dots stand in until SettingsChanged puts the help on wildcards here.
    lblHint = new QLabel(u"..."_s, PanelTopClient);
    lblHint->setObjectName(u"lblHint"_s);
    lblHint->setWordWrap(true);
    lblHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    clientLayout->addWidget(lblHint);
    topLayout->addWidget(PanelTopClient, 1);

    PanelButtons = new QWidget(PanelOben);
    PanelButtons->setObjectName(u"PanelButtons"_s);
    auto *buttons = new QHBoxLayout(PanelButtons);
    OKBtn = Translated(new QPushButton(PanelButtons), u"!!Suche starten"_s);
    OKBtn->setObjectName(u"OKBtn"_s);
    btn_order = Translated(new QPushButton(PanelButtons), u"!!Bestellen"_s);
    btn_order->setObjectName(u"btn_order"_s);
    buttons->addWidget(OKBtn);
    buttons->addWidget(btn_order);
    buttons->addStretch();
    obenLayout->addWidget(PanelButtons);
    mainLayout->addWidget(PanelOben);

    // the result grid above the chain of the selected substitution hit
    const TSubstResultParts lower = BuildSubstResults(main, OKBtn, QMargins(), false);
    PanelUnten = lower.Lower;
    Splitter2 = lower.Splitter;
    PanelResult = lower.Results;
    SearchResult = lower.Display;
    mainLayout->addWidget(PanelUnten, 1);

    TimerMouseEvent = new QTimer(this);
    // The timer runs during a search: DoSearch starts it and the guard there stops it. Its ticks
    // come at 300 ms, about three a second.
    TimerMouseEvent->setInterval(300);
    connect(TimerMouseEvent, &QTimer::timeout, this, [this] { UpdateWaitCursor(OKBtn); });

    // Without a handler the answer is false and there is nothing to propose. The history kind is
    // the same one under which StartClicked stores the texts.
    EditSearch->OnGetCompletions = [this](QStringList &values, const QString &table,
                                       const QString &field, const QString &text) {
        return OnGetCompletionList && OnGetCompletionList(values, HistoryKind, table, field, text);
    };
    connect(EditSearch, &QLineEdit::textChanged, this, &TFormKombiSuche::SearchEditChanged);
    connect(EditSearch, &QLineEdit::returnPressed, this, [this] {
        // The Return key does not pass through the button, so its enabled state has to be checked
        // here.
        if (OKBtn->isEnabled())
            StartClicked();
    });
    connect(OKBtn, &QPushButton::clicked, this, &TFormKombiSuche::StartClicked);
    connect(btn_order, &QPushButton::clicked, this, [this] { Order(true); });
    connect(
        cbxCatalogRoot, &TQKButtonEdit::ButtonClicked, this, &TFormKombiSuche::ChooseCatalogRoot);
    connect(cbxDokuRoot, &TQKButtonEdit::ButtonClicked, this, &TFormKombiSuche::ChooseDocuScope);
    connect(cbxEDocuRoot, &TQKButtonEdit::ButtonClicked, this, &TFormKombiSuche::ChooseEDocuScope);

    // The callbacks first add the rows and then pass their number to CountHit. The icon names must
    // be those of SearchResultTypes, because UpdateInfoText looks the counts up by them; a count
    // under another name would not show.
    m_partsEngine->OnFound = [this](TZubPartsSearch &, const QString &kVari, const QString &kVer,
                                 const QString &kLfdnr) {
        CountHit(u"ImgBauteil"_s, AddPartResult(*m_resultFields[kCatalog], kVari, kVer, kLfdnr));
    };
    m_docuEngine->OnDocuHit
        = [this](TZubDocuSearch &, int, const TDocuHit &hit) { DocuHitFound(hit); };
    m_edocuEngine->OnFound = [this](TZubEDocuSearch &, const TEDocuSearchResultRecord &record,
                                 const QString &path, const QString &name,
                                 const QString &description, const QString &properties) {
        CountHit(u"ImgEDocu"_s, AddSchematicResult(record, name, description, properties, path));
    };
    m_substEngine->OnFound = [this](TSubstSearch &result) {
        CountHit(u"ImgSubst"_s, AddSubstitutionResult(*m_resultFields[kSubstitution], result));
    };

    // Comes after all widgets and engines are made, since it writes to the label, the edit and two
    // of the engines.
    SetCatalogRoot(m_catalogModule, m_catalogVersion, true);
    SetHelpContext(5006);
    UpdateButtons();
}

// unique_ptr needs the complete engine types to delete them, and the includes above supply these.
TFormKombiSuche::~TFormKombiSuche() = default;

// The form keeps ownership; callers just borrow the engine. kSubstitution leaves the switch, so
// that each path ends in a return.
TZubBaseSearch *TFormKombiSuche::Engine(TKind kind) const
{
    switch (kind) {
    case kCatalog:
        return m_partsEngine.get();
    case kDocumentation:
        return m_docuEngine.get();
    case kEDocu:
        return m_edocuEngine.get();
    case kSubstitution:
        break;
    }
    return m_substEngine.get();
}

// False without a configuration. The rounding keeps a tiny binary difference from counting: a
// stored 5.1 and an asked 5.1 both become 51, while 5.0 becomes 50 and fails.
bool TFormKombiSuche::DatabaseAtLeast(double version)
{
    TZubConfig *config = SafeConfig();
    // the versions are stored with one decimal; compare in tenths
    return config && qRound(config->GetDatabaseVersion() * 10) >= qRound(version * 10);
}

// --- the kinds that take part ---------------------------------------------------------------

void TFormKombiSuche::BuildKinds()
{
    // The old list goes first, so without a configuration no kind takes part.
    m_kinds.clear();
    TZubConfig *config = SafeConfig();
    if (!config)
        return;
    // An order given through SetPageOrder both sorts and limits the kinds. An empty one stands for
    // all rows of SearchResultTypes in their own order.
    QStringList candidates = m_pageOrder;
    if (candidates.isEmpty())
        for (const TSearchResultType &row : SearchResultTypes())
            candidates.append(row.Kind);
    for (const QString &name : std::as_const(candidates)) {
        const int index = KindIndex(name);
        // Unknown names and repeats are dropped: "EDocu", "X", "EDocu" can leave just one "EDocu".
        if (index < 0 || m_kinds.contains(name))
            continue;
        if (!IsSearchPageAvailable(*config, name))
            continue;
        // A kind whose settings lack the attribute takes part; it has to be switched off
        // explicitly.
        if (!config->ReadAttributeBool(KindRow(index).CombinedSearchKey, u"Active"_s, true))
            continue;
        m_kinds.append(name);
    }
}

void TFormKombiSuche::SetPageOrder(const QStringList &kinds)
{
    m_pageOrder = kinds;
    // The kinds come first, because the panels and the columns are both derived from m_kinds.
    BuildKinds();
    ShowPanels();
    SetupColumns();
}

// Builds the list on demand, for a caller that asks before the database state has been announced.
// While the list stays empty, each call tries again.
bool TFormKombiSuche::HasKinds()
{
    if (m_kinds.isEmpty())
        BuildKinds();
    return !m_kinds.isEmpty();
}

void TFormKombiSuche::ShowPanels()
{
    const auto takes = [this](TKind kind) { return m_kinds.contains(KindRow(kind).Kind); };
    // The catalogue row serves the substitutions too, since both engines search below the same
    // m_catalogPath.
    pnlCatalog->setVisible(takes(kCatalog) || takes(kSubstitution));
    pnlDocu->setVisible(takes(kDocumentation));
    pnlEDocu->setVisible(takes(kEDocu));
    // the labels of the shown rows share one width, so that the edits line up
    int width = labSearchField->sizeHint().width();
    for (QWidget *row : { pnlCatalog, pnlDocu, pnlEDocu }) {
        // isHidden looks at the row's own flag. isVisible would be false for all rows as long as
        // the form itself is not on screen, and the width would then ignore them.
        if (row->isHidden())
            continue;
        if (auto *label = row->findChild<QLabel *>())
            width = std::max(width, label->sizeHint().width());
    }
    for (QLabel *label : { labSearchField, lblPartRoot, lblDocuRoot, lblEDocuRoot })
        label->setFixedWidth(width);
}

void TFormKombiSuche::SetupColumns()
{
    if (!m_grid)
        return;
    // Each kind has its own bit, so one kind alone gives exactly 1, 2, 4 or 8 and gets its own
    // columns. A mix such as catalogue and documentation gives 1 + 2 = 3 and falls to the default
    // branch.
    int kinds = 0;
    if (m_kinds.contains(u"Catalog"_s))
        kinds |= 1;
    if (m_kinds.contains(u"Documentation"_s))
        kinds |= 2;
    if (m_kinds.contains(u"Substitution"_s))
        kinds |= 4;
    if (m_kinds.contains(u"EDocu"_s))
        kinds |= 8;
    TZubConfig *config = SafeConfig();
    const bool iconButton = config
        && config->ReadAttributeBool(u"VIEWER\\IconOrder\\IconBestell"_s, u"IconAsButton"_s, false);
    // Links for ordering are wanted when the order icon is not itself a button and the order
    // button has not been hidden. SetOrderButtonVisible therefore has to call this method again.
    const bool orderLinks = !iconButton && !btn_order->isHidden();
    switch (kinds) {
    case 1:
        m_grid->Setup(m_resultFields[kCatalog].get(), true, orderLinks, false);
        break;
    case 2:
        m_grid->Setup(m_resultFields[kDocumentation].get(), false, false, false,
            { { u"!!Gefundenes Wort"_s, 20 }, { u"!!Titel des Dokuments"_s, 30 } });
        break;
    case 4:
        m_grid->Setup(m_resultFields[kSubstitution].get(), false, false, false);
        break;
    case 8:
        m_grid->Setup(m_resultFields[kEDocu].get(), false, false, false);
        break;
    default:
        // Mixed kinds have no common field list, hence the null. The order links need the
        // catalogue among them: 1 + 4 = 5 can have them, 2 + 4 = 6 cannot.
        m_grid->Setup(nullptr, true, (kinds & 1) != 0 && orderLinks, false);
        break;
    }
}

// --- settings -------------------------------------------------------------------------------

void TFormKombiSuche::ReadResultFields()
{
    // Needs a configuration; SettingsChanged checks for one before it calls this.
    TZubConfig *config = SafeConfig();
    for (int kind = kCatalog; kind <= kSubstitution; ++kind) {
        const TSearchResultType &row = KindRow(kind);
        TStuecklistenFelder &fields = *m_resultFields[size_t(kind)];
        fields.Clear();
        // The fields come from the first source that applies: the combined search's own list when
        // it is switched on, else the list under the kind's ResultFieldKey.
        if (config->KeyExists(row.CombinedSearchKey)
            && config->ReadAttributeBool(row.CombinedSearchKey, u"UseOwnFieldConfig"_s, false))
            config->ReadStuecklistenFelder(row.CombinedSearchKey + u"\\ResultFields"_s, fields);
        else if (!row.ResultFieldKey.isEmpty())
            config->ReadStuecklistenFelder(row.ResultFieldKey, fields);
        // Catches both cases, so an own list that is switched on but empty also ends with the
        // default fields.
        if (fields.Count() == 0)
            AddDefaultSearchFields(*config, fields, row.Kind, true);
    }
}

void TFormKombiSuche::SetupDocuRoot()
{
    TZubConfig *config = SafeConfig();
    TDokuKapitelPosition root;
    GetSearchDokuRoot(*config, config->GetDokuSprache(), m_docuRoot, root);
    // SetDocuRoot also puts the scope back to the root, so a narrower place chosen by the user is
    // given up whenever the settings are read again.
    SetDocuRoot(root, m_docuEnabled);
}

void TFormKombiSuche::SettingsChanged()
{
    TZubConfig *config = SafeConfig();
    if (config && DatabaseConnected()) {
        WildcardFlags = GetWildcardSettings(*config);
        ReadPluginIcons();
        lblHint->setText(GetWildcardHelpText());
        // Must come before SetupColumns and SetCatalogRoot, which both use the fields read here.
        ReadResultFields();
        // The rows on show were made with the former fields and would not fit the new columns.
        ClearResults();
        m_grid->SetConfig(config);
        m_grid->SetVisObject(SafeVis());
        m_grid->SetDatabase(SafeDbs());
        m_grid->Language = DatabaseLanguage();
        SetupColumns();
        m_grid->SettingsChanged();
        SetInfoText(QString());
        SetupDocuRoot();
        // The values are the same as before; the call is there to rebuild the caption, which
        // depends on the catalogue fields just read. It also sets the path back to the root.
        SetCatalogRoot(m_catalogModule, m_catalogVersion, m_catalogEnabled);
        ShowEDocuScopeText();
    }
    // Stands outside the check, so that the rows also follow m_kinds when there is no database.
    ShowPanels();
}

void TFormKombiSuche::DatabaseStateChanged()
{
    EditSearch->clear();
    const bool connected = DatabaseConnected();
    TZubConfig *config = SafeConfig();
    // Read once per database state, because DocuHitFound needs it for each hit.
    m_wordsInContext = config && config->ReadBool(u"DATABASE\\Suche\\WordsInContext"_s, false);
    // Catalogue and documentation are chosen through services registered elsewhere; without one
    // the button could do nothing. The schematics are chosen by a direct call and need just a
    // connection.
    cbxCatalogRoot->Button()->setEnabled(connected && bool(AssemblyPickerService()));
    cbxDokuRoot->Button()->setEnabled(connected && bool(DokuPositionPicker()));
    cbxEDocuRoot->Button()->setEnabled(connected);
    if (connected) {
        for (const TKind kind : { kCatalog, kDocumentation, kEDocu, kSubstitution }) {
            Engine(kind)->SetDatabase(SafeDbs());
            Engine(kind)->SetVisObject(SafeVis());
        }
        // Comes before SettingsChanged, which already sets up the columns and panels from m_kinds.
        BuildKinds();
        SettingsChanged();
        SetHelpContext(config->IsAuthoringMode() ? 8138 : 5006);
        ShowPanels();
        SetupColumns();
    } else {
        m_kinds.clear();
        ClearResults();
    }
    // Done with and without a connection, since what the engines have kept may come from the
    // previous database.
    m_partsEngine->Reset();
    m_substEngine->InvalidateHierarchyCache();
    UpdateButtons();
}

void TFormKombiSuche::DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
    const QStringList &keyValues, const TZubRecord *record)
{
    TZubSuchWithSubst::DatabaseNotification(kind, table, database, keyValues, record);
    // A change in the catalogue table can alter the hierarchy, so the two engines that work on it
    // drop what they hold. Changes to other tables go to the base class alone.
    if (table == u"KATALOG"_s && DatabaseConnected()) {
        m_partsEngine->Reset();
        m_substEngine->InvalidateHierarchyCache();
    }
}

void TFormKombiSuche::FilterChanged(QObject *sender)
{
    TZubSuchWithSubst::FilterChanged(sender);
    // A search begun under the old filter must not go on adding hits under the new one.
    if (m_busy)
        StopSearch();
    auto *database = qobject_cast<TZubDbs *>(SafeDbs());
    // When the new filter hides the chosen place, the catalogue scope falls back to its root.
    if (ScopeHiddenByFilter(m_catalogPath, m_catalogModule, m_catalogVersion))
        SetCatalogRoot(m_catalogModule, m_catalogVersion, m_catalogEnabled);
    if (database && database->IsConnected() && database->IsFilterActive()) {
        // Works on a copy, so that the comparison below can tell whether the filter moved the
        // scope at all.
        TDokuKapitelPosition adjusted = m_docuScope;
        AdjustPositionToFilter(*database, m_docuRoot, adjusted);
        if (!adjusted.IsEqual(m_docuScope)) {
            // The order matters: SetDocuRoot sets the scope to the root, so the adjusted position
            // has to be stored after it, and its caption written again.
            SetDocuRoot(m_docuRoot, m_docuEnabled);
            m_docuScope = adjusted;
            ShowDocuScopeText();
        }
    }
    ClearResults();
    UpdateButtons();
    m_partsEngine->Reset();
    m_substEngine->InvalidateHierarchyCache();
}

void TFormKombiSuche::IdleWork()
{
    // The order button depends on the selection in the grid, which none of the signals connected
    // in the constructor reports, so the state is brought up to date when idle.
    UpdateButtons();
}

void TFormKombiSuche::SetActive(bool active)
{
    TZubSuchWithSubst::SetActive(active);
    if (active)
        UpdateButtons();
}

// --- the roots ------------------------------------------------------------------------------

void TFormKombiSuche::SetCatalogRoot(const QString &module, const QString &version, bool enabled)
{
    // Rows are kept when the same root is set again. The first call clears in any case, since
    // m_catalogRootKnown is still false.
    if (!m_catalogRootKnown || module != m_catalogModule || version != m_catalogVersion)
        ClearResults();
    m_catalogRootKnown = true;
    m_catalogModule = module;
    m_catalogVersion = version;
    m_catalogEnabled = enabled;
    // The path is rebuilt from the root alone, so a narrower place chosen below it is given up.
    m_catalogPath.Clear();
    m_catalogPath.AddModule(module, version);
    lblPartRoot->setEnabled(enabled);
    cbxCatalogRoot->setEnabled(enabled);
    ShowCatalogRootText();
    m_partsEngine->SetRoot(m_catalogPath);
    m_substEngine->SetNavigationPath(m_catalogPath);
}

void TFormKombiSuche::ShowCatalogRootText()
{
    // the header shows once the catalogue's result fields are read
    cbxCatalogRoot->setText(ScopeCaption(
        m_catalogPath, m_catalogModule, m_catalogVersion, false, m_resultFields[kCatalog].get()));
}

void TFormKombiSuche::ChooseCatalogRoot()
{
    QString caption;
    // When the user cancels, caption and engines stay as they are.
    if (!ChooseScopePath(m_catalogPath, m_catalogModule, m_catalogVersion, QString(), caption))
        return;
    cbxCatalogRoot->setText(caption);
    // The engines are told at once, because RunKind does not pass the catalogue path again before
    // a search.
    m_partsEngine->SetRoot(m_catalogPath);
    m_substEngine->SetNavigationPath(m_catalogPath);
}

void TFormKombiSuche::SetDocuRoot(const TDokuKapitelPosition &position, bool enabled)
{
    m_docuRoot = position;
    // A new root replaces the scope as well; whoever wants to keep a narrower scope must set it
    // again afterwards, as FilterChanged does.
    m_docuScope = position;
    m_docuEnabled = enabled;
    lblDocuRoot->setEnabled(enabled);
    cbxDokuRoot->setEnabled(enabled);
    ShowDocuScopeText();
}

void TFormKombiSuche::ShowDocuScopeText()
{
    cbxDokuRoot->setText(DokuScopeText(SafeDbs(), m_docuScope));
}

void TFormKombiSuche::ChooseDocuScope()
{
    const TDokuPositionPicker &picker = DokuPositionPicker();
    if (!picker)
        return;
    // The picker works directly on m_docuScope. No engine has to be told, since RunKind passes the
    // scope on at the start of each documentation search.
    if (picker(m_docuScope, true, this, QString(), false, m_docuRoot))
        ShowDocuScopeText();
}

void TFormKombiSuche::SetEDocuRoot(const TEDocuPosition &position, bool enabled)
{
    // As with the documentation, a new root resets the scope. RunKind hands the scope to the
    // engine later.
    m_edocuRoot.Assign(position);
    m_edocuScope.Assign(position);
    m_edocuEnabled = enabled;
    lblEDocuRoot->setEnabled(enabled);
    cbxEDocuRoot->setEnabled(enabled);
    ShowEDocuScopeText();
}

void TFormKombiSuche::SetEDocuScope(const TEDocuPosition &position)
{
    m_edocuScope.Assign(position);
    ShowEDocuScopeText();
}

void TFormKombiSuche::ShowEDocuScopeText()
{
    TZubConfig *config = SafeConfig();
    TZubDbsBase *database = SafeDbs();
    // The title is read from the database, so it needs a connection and schematics to be
    // available; otherwise the caption for all schematics stands in.
    if (database && config && DatabaseConnected() && EDocuAvailable(*config))
        cbxEDocuRoot->setText(m_edocuScope.GetTitle(*database, DatabaseLanguage()));
    else
        SetCaptionTranslated(cbxEDocuRoot, u"!!Alle Schaltpläne"_s);
}

void TFormKombiSuche::ChooseEDocuScope()
{
    // The choice goes into a position of its own, so m_edocuScope stays untouched when the dialog
    // is cancelled.
    TEDocuPosition chosen;
    if (SelectEDocuPosition(&m_edocuScope, chosen, this, &m_edocuRoot))
        SetEDocuScope(chosen);
}

bool TFormKombiSuche::GetRoot(QStringList &root)
{
    // Gives the end of the path, which is the place chosen by the user and not necessarily the
    // root that was set.
    root = { m_catalogPath.GetLastModule(), m_catalogPath.GetLastVersion() };
    return true;
}

// --- search values --------------------------------------------------------------------------

void TFormKombiSuche::GetSearchText(QString &text, QString &fieldName)
{
    text = EditSearch->text();
    fieldName = SearchFieldName;
}

bool TFormKombiSuche::KnowsField(const QString &name)
{
    return name == SearchFieldName;
}

bool TFormKombiSuche::SetSearchValue(const QString &value, const QString &fieldName)
{
    // The old text goes even when the field is unknown: the caller then gets false and an empty
    // edit.
    EditSearch->clear();
    if (fieldName != SearchFieldName)
        return false;
    EditSearch->setText(value);
    return true;
}

bool TFormKombiSuche::SetSearchValueAndRun(
    bool jump, const QString &value, const QString &fieldName)
{
    // The result says whether the field was known, not whether anything was found. The start is
    // tried even with an unknown field, whose text is then empty.
    const bool known = SetSearchValue(value, fieldName);
    StartClicked();
    if (jump) {
        if (GetRowCount() > 0) {
            m_grid->Grid()->SelectRow(0);
            OpenSelected();
        } else {
            // With no row to open yet, the wish to jump is noted in the flag instead.
            JumpToFirst = true;
        }
    }
    return known;
}

void TFormKombiSuche::SetOrderButtonVisible(bool visible)
{
    btn_order->setVisible(visible);
    SetOrderingEnabled(visible);
    // Comes last, because SetupColumns looks at whether the button is hidden to decide on the
    // order links.
    SetupColumns();
}

void TFormKombiSuche::ClickStart()
{
    StartClicked();
}

void TFormKombiSuche::SearchEditChanged()
{
    UpdateButtons();
    EditSearch->OnChangeHandler(EditSearch);
}

void TFormKombiSuche::StartClicked()
{
    TZubConfig *config = SafeConfig();
    // While a search runs, the same button serves to cancel it, so a click then adds nothing to
    // the history.
    if (!m_busy && OnAddHistory && config
        && config->ReadBool(u"DATABASE\\Suche\\AutoCompletion"_s, false))
        OnAddHistory(HistoryKind, QString(), QString(), EditSearch->text());
    StartSearch();
}

// --- buttons --------------------------------------------------------------------------------

void TFormKombiSuche::UpdateButtons()
{
    const bool connected = DatabaseConnected();
    const bool orderable = connected && HasOrderableSelection();
    // The button and the grid's menu entry share one condition, so they cannot disagree.
    btn_order->setEnabled(orderable);
    if (m_grid)
        if (QAction *order = m_grid->Action(u"menuOrder"_s))
            order->setEnabled(orderable);
    // During a search the button cancels and has to stay usable, even if the user empties the text
    // meanwhile.
    if (m_busy)
        OKBtn->setEnabled(true);
    else
        OKBtn->setEnabled(
            IsAcceptableSearchText(EditSearch->text()) && connected && CanStartSearch());
}

// --- the search -----------------------------------------------------------------------------

void TFormKombiSuche::ClearResults()
{
    TZubSuchWithSubst::ClearResults();
    // The counts belong to the rows; left standing, they would be added to those of the next
    // search.
    m_counts.clear();
}

void TFormKombiSuche::DoSearch()
{
    ClearResults();
    m_busy = true;
    TimerMouseEvent->start();
    SetCaptionTranslated(OKBtn, u"!!Suche abbrechen"_s);
    // StopSearch leaves the flags set. Without this reset the loop below would skip each kind
    // after a cancelled search.
    for (const TKind kind : { kCatalog, kDocumentation, kEDocu, kSubstitution })
        Engine(kind)->Cancelled = false;
    SetWaitCursor(true);
    // The button keeps the arrow under the wait cursor, to show that it can still be clicked.
    OKBtn->setCursor(Qt::ArrowCursor);

    // The destructor restores the idle state on each way out of the method, also when an engine
    // throws. OnSearchEnd is called first, so its handler still finds m_busy set.
    struct TEnd {
        TFormKombiSuche *form;
        ~TEnd()
        {
            if (form->OnSearchEnd)
                form->OnSearchEnd(form);
            form->m_busy = false;
            form->TimerMouseEvent->stop();
            SetWaitCursor(false);
            SetCaptionTranslated(form->OKBtn, u"!!Suche starten"_s);
        }
    } end { this };

    // blanks separate the words; quotation marks mean nothing special
    QStringList words;
    // Several blanks in a row give empty pieces, which are then removed: " bolt   M8 " becomes
    // "bolt" and "M8".
    SplitString(words, EditSearch->text().trimmed(), u" "_s, false, QChar(0));
    words.removeAll(QString());
    m_words = words;
    m_grid->SetSearchWords(m_words);

    // A copy, so that the loop is not disturbed if m_kinds is rebuilt while a search is running.
    const QStringList kinds = m_kinds;
    for (const QString &name : kinds) {
        const auto kind = TKind(KindIndex(name));
        TZubBaseSearch *engine = Engine(kind);
        // StopSearch sets the flag on all engines, so the kinds not yet started are passed over as
        // well.
        if (engine->Cancelled)
            continue;
        // Substitutions need database version 5.1; with an older one this kind is left out without
        // a message.
        if (kind == kSubstitution && !DatabaseAtLeast(5.1))
            continue;
        RunKind(kind);
    }
}

void TFormKombiSuche::ReadKindSearchFields(TKind kind)
{
    TZubConfig *config = SafeConfig();
    const TSearchResultType &row = KindRow(kind);
    // One list is shared by the kinds in turn, so it holds just the fields of the kind now being
    // searched.
    m_kindSearchFields.Clear();
    // The same choice as for the result fields: the own list when it is switched on, else the one
    // that belongs to the kind, and the defaults when nothing is left.
    if (config->KeyExists(row.CombinedSearchKey)
        && config->ReadAttributeBool(row.CombinedSearchKey, u"UseOwnFieldConfig"_s, false))
        config->ReadStuecklistenFelder(
            row.CombinedSearchKey + u"\\SearchFields"_s, m_kindSearchFields);
    else
        config->ReadStuecklistenFelder(SearchFieldKey(kind), m_kindSearchFields);
    CheckExactFields(m_kindSearchFields);
    if (m_kindSearchFields.Count() == 0)
        AddDefaultSearchFields(*config, m_kindSearchFields, row.Kind, false);
    // The reference is held in a local variable for as long as the plain pointer taken from it is
    // in use.
    const IRefZubDataBaseDescription ref = config->GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref ? ref->GetDescription() : nullptr;
    const QString language = DatabaseLanguage();
    for (int i = 0; i < m_kindSearchFields.Count(); ++i) {
        TStuecklistenFeld *field = m_kindSearchFields.GetFeld(i);
        const TZubDataBaseField *described = dictionary
            ? dictionary->FindField(field->GetTableName(), field->GetFieldName())
            : nullptr;
        // A field the dictionary marks as multilingual is searched in the database language.
        // Without a dictionary or an entry the field stays as it was read.
        if (described && described->MultiLanguage) {
            field->MultiLanguage = true;
            field->Language = language;
        }
    }
}

void TFormKombiSuche::RunKind(TKind kind)
{
    if (OnKindStarted)
        OnKindStarted(KindRow(kind).Kind);
    // The schematics engine is given the plain text and no field list.
    if (kind != kEDocu)
        ReadKindSearchFields(kind);
    const QString language = DatabaseLanguage();
    switch (kind) {
    case kCatalog:
        m_partsEngine->SetDatabase(SafeDbs());
        m_partsEngine->SetVisObject(SafeVis());
        m_partsEngine->SearchLanguage = language;
        m_partsEngine->SearchText(m_kindSearchFields, m_words, language);
        break;
    case kDocumentation: {
        // Duplicates are suppressed for the documentation alone. The guard switches this off again
        // even if the search throws, so that the next kind can add equal rows.
        struct TNoDuplicates {
            TFormSearchResultGrid *grid;
            ~TNoDuplicates() { grid->NoDuplicates = false; }
        } noDuplicates { m_grid };
        m_grid->NoDuplicates = true;
        m_docuEngine->SetDatabase(SafeDbs());
        m_docuEngine->SetVisObject(SafeVis());
        // The documentation has its own language setting, which may differ from the database
        // language used for the other kinds.
        const QString docuLanguage = SafeConfig()->GetDokuSprache();
        // the root of the whole documentation restricts nothing
        m_docuEngine->SetScope(m_docuScope.IsRoot() ? nullptr : &m_docuScope, docuLanguage);
        m_docuEngine->WildcardFlags = WildcardFlags;
        // This engine gets both the whole trimmed text and the separate words, while the parts and
        // substitution engines get just the words.
        m_docuEngine->SearchDocumentationWords(EditSearch->text().trimmed(),
            *m_resultFields[kDocumentation], m_words, m_kindSearchFields);
        break;
    }
    case kEDocu:
        m_edocuEngine->SetDatabase(SafeDbs());
        m_edocuEngine->SetRoot(m_edocuScope, language);
        m_edocuEngine->WildcardFlags = WildcardFlags;
        m_edocuEngine->Search(EditSearch->text().trimmed());
        break;
    case kSubstitution:
        m_substEngine->SetDatabase(SafeDbs());
        m_substEngine->SetVisObject(SafeVis());
        m_substEngine->SearchLanguage = language;
        m_substEngine->SearchText(m_kindSearchFields, m_words, language);
        break;
    }
}

void TFormKombiSuche::DocuHitFound(const TDocuHit &hit)
{
    CountHit(u"ImgDoku"_s,
        AddDocumentResult(*m_grid, qobject_cast<TZubDbs *>(SafeDbs()),
            *m_resultFields[kDocumentation], hit, m_wordsInContext, DatabaseLanguage()));
}

void TFormKombiSuche::CountHit(const QString &icon, int rows)
{
    // A hit that added no row, such as a duplicate, makes no entry, but listeners and the info
    // text are refreshed all the same.
    if (rows > 0)
        m_counts[icon] += rows;
    FireCountChanged();
    UpdateInfoText();
}

void TFormKombiSuche::UpdateInfoText()
{
    QStringList parts;
    // The parts follow the order of SearchResultTypes, not that of the search. Kinds without hits
    // are left out, so counts of 3 and 0 give one part and no separator.
    for (const TSearchResultType &row : SearchResultTypes()) {
        const int count = m_counts.value(row.Icon);
        if (count > 0)
            parts.append(QString::number(count) + u' ' + TranslateW(row.FoundText));
    }
    SetInfoText(parts.join(u" / "_s));
}

void TFormKombiSuche::StopSearch()
{
    ShowBusy(false);
    // This just raises the flags and does not wait. DoSearch then skips the remaining kinds, and
    // its guard puts the button and cursor back.
    for (const TKind kind : { kCatalog, kDocumentation, kEDocu, kSubstitution })
        Engine(kind)->Cancelled = true;
}

bool TFormKombiSuche::IsCancelled()
{
    // One engine can speak for all, because DoSearch and StopSearch change the four flags
    // together.
    return m_partsEngine->Cancelled;
}

#include "moc_zub_kombi_suche.cpp"
