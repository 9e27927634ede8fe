/*
 * Drives a where-used search from the searched keys to the visible tree. A new object or root
 * leads to Refresh, which starts the computation under a load dialog; the computation calls back
 * into CheckTimeSlice, and once that tells it to pause, a timer continues it through SliceTick.
 * Whichever step finishes queues ShowResult, which fills the embedded view and swaps the status
 * panel back for the tree. The steps share the slice start and length, the caption of the searched
 * object and a flag for a queued but not yet shown result. Root keys set without a search take
 * effect at the next Refresh.
 */
#include "relatedinfo/widgets/zub_usage_tree_form.h"

#include "relatedinfo/widgets/zub_usage_tree_view.h"
#include "relatedinfo/relatedinfo_logging.h"

#include "authoring/zub_keldmar_clipboard.h"
#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_fort_dialog.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "model/zub_navigation_path.h"
#include "search/widgets/zub_search_form_services.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The turning sign of the status line.
const QStringList &SpinSigns()
{
    // CheckTimeSlice picks a sign by its pause counter modulo 4, so the list has to keep four
    // entries.
    static const QStringList signs { u"|"_s, u"/"_s, u"-"_s, u"\\"_s };
    return signs;
}

// Further slices follow after a short breath for the event loop.
constexpr int SliceGapMs = 10;

} // namespace

void ShowLoadCancelledWarning()
{
    ShowWarning(TranslateW(u"!!Das Laden der Verwendung wurde vom Benutzer abgebrochen."_s) + u'\n'
        + TranslateW(u"!!Die berechneten Mengen sind möglicherweise nicht korrekt."_s));
}

// Default and current root both start at the catalogue root with an empty version. SetRoot later
// moves only the current one, SetRootKeys both.
TFormUsageTree::TFormUsageTree(QWidget *owner)
    : TZubForm(owner)
    , m_defaultRootNr(UsageKeys::RootNumber.toString())
    , m_rootNr(UsageKeys::RootNumber.toString())
    , m_usageTree(std::make_unique<TUsageTreeObject>())
{
    setObjectName(u"FormUsageTree"_s);
    SetCaption(TranslateW(u"!!Verwendung"_s));
    m_elapsed.start();
    // Now reads the time through this function, so the clock it uses must already run when the
    // first Refresh measures a slice.
    Clock = [this] { return m_elapsed.elapsed(); };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    // EmbedInto can move the panel into another window, which may then destroy it. The guarded
    // pointer becomes null in that case, so the destructor does not delete the panel twice.
    m_panel = PanelMain;
    outer->addWidget(PanelMain);
    auto *main = new QVBoxLayout(PanelMain);
    main->setContentsMargins(0, 0, 0, 0);

    PanelTop = new QWidget(PanelMain);
    PanelTop->setObjectName(u"PanelTop"_s);
    auto *top = new QGridLayout(PanelTop);
    ElLabelVerwendungIn = Translated(new QLabel(PanelTop), u"!!Verwendung in Baugruppe"_s);
    ElLabelVerwendungIn->setObjectName(u"ElLabelVerwendungIn"_s);
    ComboVerwendungIn = new TQKButtonEdit(PanelTop);
    ComboVerwendungIn->setObjectName(u"ComboVerwendungIn"_s);
    ComboVerwendungIn->setReadOnly(true);
    ComboVerwendungIn->SetButtonVisible(true);
    ComboVerwendungIn->SetButtonCaption(u"..."_s);
    ElLabelMenge = Translated(new QLabel(PanelTop), u"!!Verwendete Menge"_s);
    ElLabelMenge->setObjectName(u"ElLabelMenge"_s);
    ElLabelMengeZahl = new QLabel(PanelTop);
    ElLabelMengeZahl->setObjectName(u"ElLabelMengeZahl"_s);
    ElLabelMengeart = new QLabel(PanelTop);
    ElLabelMengeart->setObjectName(u"ElLabelMengeart"_s);
    top->addWidget(ElLabelVerwendungIn, 0, 0);
    top->addWidget(ComboVerwendungIn, 0, 1, 1, 3);
    top->addWidget(ElLabelMenge, 1, 0);
    top->addWidget(ElLabelMengeZahl, 1, 1);
    top->addWidget(ElLabelMengeart, 1, 2);
    top->setColumnStretch(3, 1);
    main->addWidget(PanelTop);

    PanelVerwendung = new QWidget(PanelMain);
    PanelVerwendung->setObjectName(u"PanelVerwendung"_s);
    main->addWidget(PanelVerwendung, 1);
    PanelStatus = new QWidget(PanelMain);
    PanelStatus->setObjectName(u"PanelStatus"_s);
    auto *status = new QVBoxLayout(PanelStatus);
    status->setContentsMargins(0, 0, 0, 0);
    TreeStatus = new QTreeWidget(PanelStatus);
    TreeStatus->setObjectName(u"TreeStatus"_s);
    TreeStatus->setHeaderHidden(true);
    TreeStatus->setColumnCount(1);
    // The status tree has exactly one line with one child. ShowStatusPanel and SetStatusText fetch
    // both without a null check, so they must exist from here on.
    auto *captionLine = new QTreeWidgetItem(TreeStatus);
    new QTreeWidgetItem(captionLine);
    status->addWidget(TreeStatus);
    main->addWidget(PanelStatus, 1);
    PanelStatus->hide();

    ButtonPanel = new TQKButtonPanel(PanelMain);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetDialogStyle(dsCustom);
    ButtonPanel->SetButtonsVisible({ btSchliessen });
    ButtonPanel->SetOnClickSchliessen([this](QObject *) { btnCloseClick(); });
    btnGoToMat
        = ButtonPanel->AddCustomButton(u"btnGoToMat"_s, TranslateW(u"!!Gehe zu Verwendung"_s), 140);
    btnGoToMat->OnClick = [this](QObject *) { btnGotoMatClick(); };
    btnGoToMat->hide();
    main->addWidget(ButtonPanel);

    View = new TFormUsageTreeObjectView(this);
    View->EmbedInto(PanelVerwendung);
    View->OnUsageRestrict
        = [this](const QString &number, const QString &version) { SetRoot(number, version); };
    View->OnCopyAssembly
        = [this](const QString &number, const QString &version) { CopyAssembly(number, version); };
    View->OnCopySearched = [this](QObject *) { CopySearched(); };
    // The total and the buttons depend on the selected node, so both follow each change of the
    // selection.
    View->OnSelectionChanged = [this](QObject *) {
        UpdateQuantityLabels();
        UpdateButtons();
    };
    View->OnDefaultQuantityChanged = [this](QObject *) { UpdateQuantityLabels(); };
    View->OnGetSearchedCaption = [this](QString &caption) { caption = SearchedCaption(); };
    // The level was worked out once in Refresh. The view asks here instead of reading the
    // database, because the searched object's line carries marker keys and not the keys of the
    // object.
    View->OnGetSearchedLevel = [this](QString &level, bool &found) {
        level = m_searchedLevel;
        found = m_searchedFound;
    };
    View->menuGotoUsage->setVisible(true);
    connect(View->menuGotoUsage, &QAction::triggered, this, [this] { btnGotoMatClick(); });
    connect(ComboVerwendungIn, &TQKButtonEdit::ButtonClicked, this,
        [this] { ComboVerwendungInButtonClick(); });

    // The computation asks this function whether it has to pause. True makes it return with its
    // state kept, and IsCalculating then still holds.
    m_usageTree->OnInterrupt = [this] { return CheckTimeSlice(); };
    m_usageTree->OnBuildStart = [this] { SetStatusText(TranslateW(u"!!Anzeigen..."_s)); };
    m_sliceTimer = new QTimer(this);
    m_sliceTimer->setInterval(SliceGapMs);
    connect(m_sliceTimer, &QTimer::timeout, this, [this] { SliceTick(); });
    resize(500, 400);
    InitForm();
    UpdateButtons();
}

// The panel goes first, also while it lies in another window: the tree in it
// asks the view for texts while it goes.
TFormUsageTree::~TFormUsageTree()
{
    // No tick may reach the computation or the view while the form is being taken down.
    m_sliceTimer->stop();
    delete m_panel.data();
}

// Without a clock the time stands still at 0, so a slice can then end only through Cancel in the
// load dialog.
qint64 TFormUsageTree::Now() const
{
    return Clock ? Clock() : 0;
}

// Gives the connected catalogue or null. A wrong database type, a closed connection and an
// exception while fetching it all end in null, so callers need this one check only.
TZubDbs *TFormUsageTree::Database()
{
    try {
        auto *database = qobject_cast<TZubDbs *>(GetDbs());
        return database != nullptr && database->IsConnected() ? database : nullptr;
    } catch (const QKException &) {
        return nullptr;
    }
}

void TFormUsageTree::EmbedInto(QWidget *parent)
{
    // A null parent brings the panel back into the form itself.
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// --- what is searched -----------------------------------------------------------------

void TFormUsageTree::SetSearched(TSearchedKind kind, const QString &number, const QString &version)
{
    // Refresh reads the kind and the keys from the fields, so they are stored before it runs. The
    // current root stays as it is, so a new object is searched below the root chosen last.
    m_kind = kind;
    m_number = number;
    m_version = version;
    Refresh();
}

void TFormUsageTree::ShowMaterialUsage(const QString &number, const QString &version)
{
    SetSearched(skMaterial, number, version);
}

void TFormUsageTree::ShowAssemblyUsage(const QString &number, const QString &version)
{
    SetSearched(skAssembly, number, version);
}

void TFormUsageTree::ShowDrawingUsage(const QString &number, const QString &version)
{
    SetSearched(skDrawing, number, version);
}

// Starts no search. To count for the first result, the roots have to be set before one of the
// Show...Usage methods is called.
void TFormUsageTree::SetRootKeys(const QString &number, const QString &version)
{
    m_defaultRootNr = number;
    m_defaultRootVer = version;
    m_rootNr = number;
    m_rootVer = version;
}

void TFormUsageTree::SetRoot(const QString &number, const QString &version)
{
    if (number.isEmpty() && version.isEmpty())
        return;
    m_rootNr = number;
    m_rootVer = version;
    // The old total belongs to the former root. It would otherwise stand beside the new root's
    // name until ShowResult fills the label again.
    ElLabelMengeZahl->clear();
    Refresh();
}

// The computation and the assembly picker both use the filter. A result already shown does not
// change until the next Refresh.
void TFormUsageTree::SetUseFilter(bool useFilter)
{
    m_useFilter = useFilter;
    m_usageTree->UseFilter = useFilter;
}

bool TFormUsageTree::GetUsagePath(
    TNavigationPath &path, QString &row, QString &drawingNr, QString &drawingVer) const
{
    return View->GetUsagePath(path, row, drawingNr, drawingVer);
}

QString TFormUsageTree::SearchedCaption() const
{
    return m_caption;
}

QString TFormUsageTree::GetRootCaption()
{
    return UsageAssemblyCaption(*this, m_rootNr, m_rootVer);
}

void TFormUsageTree::ComputeSearchedLevel(TZubDbs &database)
{
    // Both fields are reset first, so a drawing, which has no branch here, ends with "not found"
    // and the view takes its fixed picture. An assembly counts as found even when its level comes
    // back empty.
    m_searchedLevel.clear();
    m_searchedFound = false;
    if (m_kind == skAssembly) {
        database.GetModuleEbene(m_number, m_version, m_searchedLevel);
        m_searchedFound = true;
    } else if (m_kind == skMaterial) {
        QString assemblyNr, assemblyVer;
        m_searchedFound = GetMaterialLevel(
            database, m_number, m_version, nullptr, m_searchedLevel, assemblyNr, assemblyVer);
    }
}

void TFormUsageTree::RenewSearchedCaption()
{
    switch (m_kind) {
    case skMaterial:
        if (TZubDbs *database = Database()) {
            // Cleared only when there is a connection to read from. Without one the text read
            // earlier is kept, which matters when SettingsChanged calls this while the database is
            // closed.
            m_caption.clear();
            database->GetMaterialText(
                GetConfig()->GetViewerLanguage(), m_number, m_caption, true, m_version);
        }
        // A material without a text is shown by its number, so the caption is not blank.
        if (m_caption.trimmed().isEmpty())
            m_caption = m_number;
        break;
    case skAssembly:
        m_caption = UsageAssemblyCaption(*this, m_number, m_version);
        break;
    case skDrawing:
        m_caption = m_number;
        break;
    case skNone:
        m_caption.clear();
        break;
    }
}

// --- the computation in time slices ------------------------------------------------------

void TFormUsageTree::Refresh()
{
    // A running timer belongs to the previous computation. It is stopped before anything is
    // replaced, so that no old tick continues into the new search.
    m_sliceTimer->stop();
    m_sliceLength = FirstSliceMs;
    m_sliceStart = Now();
    ComboVerwendungIn->setText(GetRootCaption());
    TZubDbs *database = Database();
    // With nothing to search or no connection the old result is dropped, and neither the timer nor
    // ShowResult is started.
    if (database == nullptr || m_kind == skNone) {
        m_usageTree->Clear();
        return;
    }
    ComputeSearchedLevel(*database);
    // CheckTimeSlice polls this dialog while the Calc call below is running. It exists for the
    // first slice only.
    m_loadDialog = new TQKFortDLG(this);
    m_loadDialog->Start(TranslateW(u"!!Lade Verwendungen"_s), true, false, true);
    // The caption is needed before the computation starts: OnSetCaption uses it next, and a pause
    // inside the Calc call puts it on the status panel.
    RenewSearchedCaption();
    // Indexed by TSearchedKind, so the order must match the enum: skNone 0, skMaterial 1,
    // skAssembly 2, skDrawing 3. A new kind needs its entry here as well.
    static const char16_t *const captions[] = { u"", u"!!Verwendung des Materials:",
        u"!!Verwendung der Baugruppe:", u"!!Verwendung der Zeichnung:" };
    if (OnSetCaption)
        OnSetCaption(TranslateW(QString::fromUtf16(captions[m_kind])) + u' ' + m_caption);
    bool failed = false;
    try {
        switch (m_kind) {
        case skMaterial:
            m_usageTree->CalcMaterialUsage(*database, m_number, m_version, m_rootNr, m_rootVer);
            break;
        case skAssembly:
            m_usageTree->CalcAssemblyUsage(*database, m_number, m_version, m_rootNr, m_rootVer);
            break;
        case skDrawing:
            m_usageTree->CalcDrawingUsage(*database, m_number, m_version, m_rootNr, m_rootVer);
            break;
        case skNone:
            break;
        }
    } catch (const QKException &e) {
        failed = true;
        // The load dialog has to go before the message appears, so the two do not compete for the
        // user. The guarded pointer is null afterwards, which makes the delete below harmless.
        delete m_loadDialog.data();
        ShowInfo(TranslateW(u"!!Exception:"_s) + u' ' + e.WideMessage());
    }
    delete m_loadDialog.data();
    // after a failed read the computation goes on with the next assembly
    if (failed && !m_usageTree->IsCalculating())
        return;
    if (!m_usageTree->IsCalculating()) {
        // Set before the call is queued, so that IsCalculating stays true in the gap between the
        // end of the computation and the moment the tree is filled.
        m_showPending = true;
        QMetaObject::invokeMethod(this, &TFormUsageTree::ShowResult, Qt::QueuedConnection);
    } else {
        m_sliceTimer->start();
    }
}

// Called from inside the computation, in the first slice and in those run by SliceTick. False lets
// it go on, true makes it pause.
bool TFormUsageTree::CheckTimeSlice()
{
    // Cancel in the load dialog ends the first slice: the computation goes
    // on in the background with the status panel
    const bool cancelled = m_loadDialog && m_loadDialog->CheckCancel();
    // The limit itself still belongs to the slice. With a start at 5000 and a length of 2000 the
    // computation goes on at 7000 and pauses at 7001.
    if (!cancelled && Now() - m_sliceStart <= m_sliceLength)
        return false;
    m_sliceLength = SliceMs;
    // The panel comes before the text, since SetStatusText builds its line from the caption that
    // ShowStatusPanel stores.
    ShowStatusPanel();
    ++m_spin;
    // The counter is raised first, so the first pause shows the second sign, and the fourth pause
    // comes back to the first one.
    SetStatusText(TranslateW(u"!!Laden..."_s) + u' ' + SpinSigns().at(m_spin % 4));
    return true;
}

void TFormUsageTree::SliceTick()
{
    // A tick can still arrive after the computation ended or was cleared. It only stops the timer.
    if (!m_usageTree->IsCalculating()) {
        m_sliceTimer->stop();
        return;
    }
    TZubDbs *database = Database();
    // The timer keeps running, so the computation goes on by itself once the connection is back.
    if (database == nullptr)
        return;
    // Each tick measures from its own start. Otherwise the time between two ticks would count and
    // the slice would pause at once.
    m_sliceStart = Now();
    m_sliceLength = SliceMs;
    try {
        m_usageTree->Continue(*database);
    } catch (const QKException &e) {
        // the failed assembly is left out; the next slice goes on
        qCDebug(lcRelatedInfo) << "where-used read failed:" << e.WideMessage();
        // The message can run an event loop of its own. With the timer still on, further ticks
        // would compute behind it and could raise more messages on top.
        m_sliceTimer->stop();
        ShowInfo(TranslateW(u"!!Exception:"_s) + u' ' + e.WideMessage());
        m_sliceTimer->start();
        return;
    }
    if (!m_usageTree->IsCalculating()) {
        m_sliceTimer->stop();
        m_showPending = true;
        QMetaObject::invokeMethod(this, &TFormUsageTree::ShowResult, Qt::QueuedConnection);
    }
}

// True from the start of the computation until ShowResult has run, including the time in which
// only the queued call is outstanding.
bool TFormUsageTree::IsCalculating() const
{
    return m_usageTree->IsCalculating() || m_showPending;
}

void TFormUsageTree::DoIdle(bool &done)
{
    TZubForm::DoIdle(done);
    // The handlers are plain public fields that announce no change. Checking at idle time lets a
    // button appear soon after its handler is assigned.
    UpdateButtons();
}

void TFormUsageTree::ShowResult()
{
    // Cleared before the checks below, because an early return would otherwise leave IsCalculating
    // true for good.
    m_showPending = false;
    TZubDbs *database = Database();
    // A new Refresh may have begun after this call was queued. Its unfinished tree must not be
    // shown, and its own end queues ShowResult again.
    if (database == nullptr || database->IsStructureUpdating() || !IsActive()
        || m_usageTree->IsCalculating())
        return;
    SetStatusText(TranslateW(u"!!Anzeigen..."_s));
    // Read anew for each result, so turning the tree round in the view's menu lasts only until the
    // next search.
    View->TopDown = GetConfig()->ReadBool(TopDownKey, false);
    bool cancelled = false;
    // The searched keys go into the pair that fits the kind: the last two texts for an assembly,
    // the first two after the caption for a drawing. A material passes none, since the view opens
    // it by its row.
    switch (m_kind) {
    case skMaterial:
        View->ShowUsage(m_usageTree.get(), utMaterial, m_caption, QString(), QString(), QString(),
            QString(), cancelled);
        break;
    case skAssembly:
        View->ShowUsage(m_usageTree.get(), utBaugruppeEndNode, m_caption, QString(), QString(),
            m_number, m_version, cancelled);
        break;
    case skDrawing:
        View->ShowUsage(m_usageTree.get(), utZeichnung, m_caption, m_number, m_version, QString(),
            QString(), cancelled);
        break;
    case skNone:
        break;
    }
    // Only after ShowUsage, as the total and the unit are read from the view.
    UpdateQuantityLabels();
    if (View->Model->rowCount() > 0)
        View->Tree->expand(View->Model->index(0, 0));
    HideStatusPanel();
    UpdateButtons();
    if (cancelled)
        ShowLoadCancelledWarning();
}

// --- status panel ------------------------------------------------------------------------

bool TFormUsageTree::IsStatusPanelShown() const
{
    // Asks for the explicit hidden flag and not for visibility, so the answer is also right while
    // the whole window is not on the screen.
    return !PanelStatus->isHidden();
}

void TFormUsageTree::ShowStatusPanel()
{
    // Each pause calls this. Returning early keeps the caption and leaves the line open if the
    // user has expanded it.
    if (IsStatusPanelShown())
        return;
    PanelVerwendung->hide();
    PanelStatus->show();
    QTreeWidgetItem *caption = TreeStatus->topLevelItem(0);
    caption->setExpanded(false);
    TZubConfig *config = GetConfig();
    // Top-down the tree starts at the root assembly, bottom-up at the searched object. The caption
    // names whichever will be the first line.
    m_statusCaption
        = config != nullptr && config->ReadBool(TopDownKey, false) ? GetRootCaption() : m_caption;
    caption->setText(0, m_statusCaption);
    caption->child(0)->setText(0, u"..."_s);
}

void TFormUsageTree::SetStatusText(const QString &text)
{
    QTreeWidgetItem *caption = TreeStatus->topLevelItem(0);
    // A collapsed line carries the text itself: caption "Rad" and text "Anzeigen..." give "Rad
    // (Anzeigen...)". In an expanded line the child shows the text and the caption stays
    // untouched.
    if (caption->isExpanded())
        caption->child(0)->setText(0, text);
    else
        caption->setText(0, m_statusCaption + u" ("_s + text + u")"_s);
    // the sign turns while the computation holds the event loop
    TreeStatus->viewport()->update();
}

void TFormUsageTree::HideStatusPanel()
{
    if (!PanelVerwendung->isHidden())
        return;
    PanelStatus->hide();
    PanelVerwendung->show();
}

// --- totals, buttons, commands -----------------------------------------------------------

void TFormUsageTree::UpdateQuantityLabels()
{
    double total = 0;
    // The searched object's own line and a cycle node give empty keys, as does an empty selection.
    // In these cases the total is that of the current root, or of the default root when the
    // current one is empty.
    if (!View->GetSelectedKeyNr().isEmpty() || !View->GetSelectedKeyVer().isEmpty()) {
        total = View->GetSelectedQuantity(View->DefaultQuantity);
    } else {
        const bool noRoot = m_rootNr.isEmpty() && m_rootVer.isEmpty();
        total = View->GetQuantityOf(noRoot ? m_defaultRootNr : m_rootNr,
            noRoot ? m_defaultRootVer : m_rootVer, View->DefaultQuantity);
    }
    // The shortest form adds no trailing zeros: 2.0 is shown as 2, and 2.5 with the decimal sign
    // of the locale.
    ElLabelMengeZahl->setText(QLocale().toString(total, 'g', QLocale::FloatingPointShortest));
    ElLabelMengeart->setText(View->GetSelectedUnit());
}

void TFormUsageTree::UpdateButtons()
{
    // A button is offered only when somebody handles it. Without either handler the whole panel
    // disappears and leaves its room to the tree.
    const bool goTo = bool(OnGotoUsage);
    btnGoToMat->setVisible(goTo);
    btnGoToMat->setEnabled(View->SelectedNode() != nullptr);
    View->menuGotoUsage->setVisible(goTo);
    View->menuGotoUsage->setEnabled(btnGoToMat->isEnabled());
    TQKControlButton *close = ButtonPanel->GetButton(btSchliessen);
    if (close != nullptr)
        close->setVisible(bool(OnClose));
    ButtonPanel->setVisible(goTo || bool(OnClose));
}

void TFormUsageTree::ComboVerwendungInButtonClick()
{
    const TAssemblyPickerService &picker = AssemblyPickerService();
    if (!picker)
        return;
    // The picker gets copies that it may change. They become the root only when it returns true,
    // so leaving the picker keeps the old root and starts no search.
    QString number = m_rootNr;
    QString version = m_rootVer;
    if (number.isEmpty() && version.isEmpty())
        number = UsageKeys::RootNumber.toString();
    QString caption;
    QString language;
    GetDataBaseLanguage(language);
    if (picker(number, version, caption, m_useFilter, this, m_defaultRootNr, m_defaultRootVer,
            language, -1))
        SetRoot(number, version);
}

void TFormUsageTree::btnGotoMatClick()
{
    TWaitCursor wait;
    if (View->SelectedNode() != nullptr && OnGotoUsage)
        OnGotoUsage(this);
    // Run as a modal dialog, the form closes with mrOk, which tells the caller that the user chose
    // to go to the usage.
    if (isModal())
        done(mrOk);
}

void TFormUsageTree::btnCloseClick()
{
    if (OnClose)
        OnClose(this);
}

void TFormUsageTree::CopyAssembly(const QString &number, const QString &version)
{
    // Two clipboards are served: the heading as text, and the keys as an object for the program's
    // own clipboard.
    CopyTextToClipboard(UsageAssemblyCaption(*this, number, version));
    KeldmarClipBoard().CopyAssembly(number, version);
}

void TFormUsageTree::CopySearched()
{
    CopyTextToClipboard(m_caption);
    switch (m_kind) {
    case skMaterial:
        KeldmarClipBoard().CopyMaterial(m_number, m_version);
        break;
    case skAssembly:
        KeldmarClipBoard().CopyAssembly(m_number, m_version);
        break;
    case skDrawing:
        KeldmarClipBoard().CopyPoolDrawing(m_number, m_version, QString(), QString());
        break;
    case skNone:
        break;
    }
}

void TFormUsageTree::SettingsChanged()
{
    TZubForm::SettingsChanged();
    // Comes before the view is told, because on a change of language the view fetches this caption
    // through OnGetSearchedCaption.
    RenewSearchedCaption();
    View->SettingsChanged();
}
