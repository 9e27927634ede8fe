/*
 * Hosts five search forms as tabs of one page and connects them with each other, the quick search
 * bar and the main window. The sheets, forms and tab records are parallel arrays indexed by TTab,
 * while the configured page list can move the tabs, so a tab's position has to be translated
 * through its sheet. A search started in a form stops the others, is shown in the bar and is
 * reported to the main window; a search from the bar is given to the first offered form that knows
 * the field. Opened hits come back through the forms' callbacks, which remember the form so that
 * the hit getters read the right selection. The m_arranging flag keeps tab changes made by the
 * code itself from activating a form.
 */
#include "app/widgets/zub_std_suche_und_pdf.h"

#include "app/widgets/zub_kombi_suche.h"
#include "search/widgets/zub_fast_search.h"
#include "search/widgets/zub_std_suche.h"
#include "search/widgets/zub_std_suche_doku.h"
#include "relatedinfo/widgets/zub_subst_suche.h"
#include "search/zub_docu_search.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_navigation_path.h"
#include "config/zub_config.h"
#include "documents/zub_doku_position.h"
#include "foundation/core/zub_exception.h"
#include "schematics/widgets/zub_edocu_search_form.h"
#include "schematics/zub_edocu_schematic.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The captions of the tabs, in the page control's order.
const std::array<QString, TFormStdSucheUndPdf::TabCount> TabCaptions = {
    u"!!&Suche im Teilekatalog"_s,
    u"!!&Suche in der Dokumentation"_s,
    u"!!Schaltpläne"_s,
    u"!!Substitution"_s,
    u"!!&Kombinierte Suche"_s,
};

// Compared with the PageId of the configured pages, so these strings have to match the
// configuration exactly. The order is that of TTab, since the index found here is used directly
// for m_sheets.
const std::array<QString, TFormStdSucheUndPdf::TabCount> TabKeys = {
    u"Catalog"_s,
    u"Documentation"_s,
    u"EDocu"_s,
    u"Substitution"_s,
    u"Combined"_s,
};

const std::array<QString, TFormStdSucheUndPdf::TabCount> SheetNames = {
    u"tshParts"_s,
    u"tshDocu"_s,
    u"tshEDocu"_s,
    u"tshSubst"_s,
    u"tshKombi"_s,
};

// The order in which the quick search offers a value to the forms.
constexpr std::array<TFormStdSucheUndPdf::TTab, TFormStdSucheUndPdf::TabCount> QuickOrder = {
    TFormStdSucheUndPdf::TabParts,
    TFormStdSucheUndPdf::TabDocu,
    TFormStdSucheUndPdf::TabEDocu,
    TFormStdSucheUndPdf::TabKombi,
    TFormStdSucheUndPdf::TabSubst,
};

// These columns exist only in the bar. They are built like ordinary "TABLE.FIELD" names so that
// the bar can treat them as any other column.
const QString EDocuPseudoTable = u"ESTRUCT"_s;
const QString EDocuPseudoField = u"$$EDocuField$$"_s;
const QString CombiPseudoField = u"$$CombiSearchField$$"_s;

QString CombiPseudoTable()
{
    return QString::fromUtf16(CombiSearchTableName);
}

// The bar names every column "TABLE.FIELD"; the schematic and the combined
// forms name their search text table and field without the point.
QString FormFieldName(const QString &barName)
{
    // "ESTRUCT.$$EDocuField$$" becomes the schematic form's SearchTextField, while a name that is
    // neither of the two pseudo columns passes through unchanged.
    if (barName == EDocuPseudoTable + u'.' + EDocuPseudoField)
        return TFormStdSearchEDocu::SearchTextField;
    if (barName == CombiPseudoTable() + u'.' + CombiPseudoField)
        return TFormKombiSuche::SearchFieldName;
    return barName;
}

// The reverse of FormFieldName, needed when a form starts a search by itself and the bar has to
// select the matching column. Both functions must be changed together, or a field would not
// survive the way there and back.
QString BarFieldName(const QString &formName)
{
    if (formName == TFormStdSearchEDocu::SearchTextField)
        return EDocuPseudoTable + u'.' + EDocuPseudoField;
    if (formName == TFormKombiSuche::SearchFieldName)
        return CombiPseudoTable() + u'.' + CombiPseudoField;
    return formName;
}

// Appends a column that no form supplies. The caption is set for the given language only, so the
// columns have to be built again when the viewer language changes.
void AddPseudoField(TStuecklistenFelder &fields, const QString &table, const QString &field,
    const QString &caption, const QString &language)
{
    auto column = std::make_unique<TStuecklistenFeld>();
    column->SetName(table + u'.' + field);
    column->StdText = false;
    column->Caption.SetText(language, TranslateW(caption, language));
    fields.Add(std::move(column));
}

// Appends copies, because the target list owns its entries while the forms keep using their own
// lists. Entries already in the target stay.
void AddFields(TStuecklistenFelder &target, const TStuecklistenFelder &source)
{
    for (int i = 0; i < source.Count(); ++i) {
        auto copy = std::make_unique<TStuecklistenFeld>();
        copy->Assign(*source.GetFeld(i));
        target.Add(std::move(copy));
    }
}

} // namespace

// The order matters: sheets first, then the forms embedded in them, and the signal connection only
// after the first arrangement of the tabs. Tab 0 is activated by a direct call, since selecting
// the tab that is already current emits no currentChanged.
TFormStdSucheUndPdf::TFormStdSucheUndPdf(QWidget *owner)
    : TZubSearchPageBase(owner)
{
    setObjectName(u"FormStdSucheUndPdf"_s);
    MainPanel()->setObjectName(u"PanelMain"_s);
    auto *layout = new QVBoxLayout(MainPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    pctMain = new QTabWidget(MainPanel());
    pctMain->setObjectName(u"pctMain"_s);
    layout->addWidget(pctMain);
    for (int tab = 0; tab < TabCount; ++tab) {
        auto *sheet = new QWidget(pctMain);
        sheet->setObjectName(SheetNames[size_t(tab)]);
        m_sheets[size_t(tab)] = sheet;
        pctMain->addTab(sheet, TranslateW(TabCaptions[size_t(tab)]));
        m_tabs[size_t(tab)].Key = TabKeys[size_t(tab)];
    }
    CreateForms();
    // only the first tab until the page list arrives
    m_arranging = true;
    for (int tab = 1; tab < TabCount; ++tab)
        pctMain->setTabVisible(tab, false);
    pctMain->tabBar()->setVisible(false);
    // a narrow window shortens the captions (whole in their tool tips)
    // instead of pushing tabs out of sight
    pctMain->setElideMode(Qt::ElideRight);
    pctMain->setUsesScrollButtons(false);
    m_arranging = false;
    // Changes made while m_arranging is set are passed over; a click of the user arrives with the
    // flag cleared and activates the form.
    connect(pctMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_arranging)
            ActivateSearchTab(index);
    });
    ActivateSearchTab(0);
}

TFormStdSucheUndPdf::~TFormStdSucheUndPdf()
{
    // Taking the sheets apart can still change the current tab, and ActivateSearchTab must not run
    // on forms that are being deleted.
    disconnect(pctMain, nullptr, this, nullptr);
    // the forms go while the page is whole, and without calling back into it
    for (TZubSuchFormWithResultGrid *&form : m_forms) {
        // The callbacks of all forms are cleared in a pass of their own before the first form is
        // deleted. IsSearching and SearchStarted walk through m_forms, so a late callback from one
        // form could otherwise reach another that is already gone.
        form->OnInfoTextChanged = nullptr;
        form->OnSearchStart = nullptr;
        form->OnSearchEnd = nullptr;
        form->OnQueryBusy = nullptr;
        form->OnCountChanged = nullptr;
        form->OnShowRelatedInfo = nullptr;
        form->OnFieldsCleared = nullptr;
        form->OnGetCompletionList = nullptr;
        form->OnAddHistory = nullptr;
        form->OnOpenPart = nullptr;
        form->OnOpenDocument = nullptr;
        form->OnOpenSchematic = nullptr;
    }
    for (TZubSuchFormWithResultGrid *&form : m_forms) {
        form->EmbedInto(nullptr); // its panel goes with it
        delete form;
        form = nullptr;
    }
    m_quickBar.reset();
}

void TFormStdSucheUndPdf::CreateForms()
{
    m_parts = new TFormStdSuche(this);
    m_docu = new TFormStdSucheDoku(this);
    m_edocu = new TFormStdSearchEDocu(this);
    m_kombi = new TFormKombiSuche(this);
    m_subst = new TFormSubstSuche(this);
    // The order has to be that of TTab, with the substitution before the combined search, although
    // the forms are created the other way round. HookForm derives the sheet from the position in
    // this array, so it must be filled before the first HookForm call.
    m_forms = { m_parts, m_docu, m_edocu, m_subst, m_kombi };

    // SetValue serves changes of the bar's text and SetValueAndRun the search started from it.
    // Both take the form's own field name, so callers convert the bar's name with FormFieldName
    // first.
    m_tabs[TabParts].SetValue
        = [this](const QString &v, const QString &f) { return m_parts->SetSearchValue(v, f); };
    m_tabs[TabParts].SetValueAndRun = [this](bool open, const QString &v, const QString &f) {
        m_parts->SetSearchValueAndRun(open, v, f);
    };
    m_tabs[TabDocu].SetValue
        = [this](const QString &v, const QString &f) { return m_docu->SetSearchValue(v, f); };
    m_tabs[TabDocu].SetValueAndRun = [this](bool open, const QString &v, const QString &f) {
        m_docu->SetSearchValueAndRun(open, v, f);
    };
    m_tabs[TabEDocu].SetValue
        = [this](const QString &v, const QString &f) { return m_edocu->SetSearchValue(v, f); };
    m_tabs[TabEDocu].SetValueAndRun = [this](bool open, const QString &v, const QString &f) {
        m_edocu->SetSearchValueAndRun(open, v, f);
    };
    m_tabs[TabSubst].SetValue
        = [this](const QString &v, const QString &f) { return m_subst->SetSearchValue(v, f); };
    m_tabs[TabSubst].SetValueAndRun = [this](bool open, const QString &v, const QString &f) {
        m_subst->SetSearchValueAndRun(open, v, f);
    };
    m_tabs[TabKombi].SetValue
        = [this](const QString &v, const QString &f) { return m_kombi->SetSearchValue(v, f); };
    m_tabs[TabKombi].SetValueAndRun = [this](bool open, const QString &v, const QString &f) {
        m_kombi->SetSearchValueAndRun(open, v, f);
    };

    HookForm(m_parts, SearchHistory::SearchParts);
    HookForm(m_docu, SearchHistory::SearchDocu);
    HookForm(m_edocu, SearchHistory::SearchEDocu);
    HookForm(m_kombi, SearchHistory::SearchCombi);
    HookForm(m_subst, SearchHistory::SearchSubst);
    m_parts->SetOrderButtonVisible(m_orderButtonVisible);
    m_kombi->SetOrderButtonVisible(m_orderButtonVisible);

    // the hits the main window opens
    m_parts->OnOpenPart = [this](QObject *) { CatalogHitSelected(m_parts); };
    // The combined form finds parts, documents and schematics, so it is connected to all three
    // handlers. Each lambda passes its form on, which is how the hit getters later know whose
    // selection to read.
    m_kombi->OnOpenPart = [this](QObject *) { CatalogHitSelected(m_kombi); };
    m_docu->OnOpenDocument = [this](QObject *) { DocuHitSelected(m_docu); };
    m_kombi->OnOpenDocument = [this](QObject *) { DocuHitSelected(m_kombi); };
    m_edocu->OnOpenSchematic = [this](QObject *) { EDocuHitSelected(m_edocu); };
    m_kombi->OnOpenSchematic = [this](QObject *) { EDocuHitSelected(m_kombi); };
}

void TFormStdSucheUndPdf::HookForm(TZubSuchFormWithResultGrid *form, quint8 kind)
{
    // The position in m_forms is the tab number: m_kombi is the fifth entry, so it gets tab 4 and
    // the sheet tshKombi. The form must be in the array, as a failed search would give an index
    // past the end of m_tabs and m_sheets.
    const auto tab = size_t(std::find(m_forms.begin(), m_forms.end(), form) - m_forms.begin());
    m_tabs[tab].Form = form;
    form->EmbedInto(m_sheets[tab]);
    // Forms start inactive; ActivateSearchTab later switches on the one whose tab is shown.
    form->SetActive(false);
    form->HistoryKind = kind;
    form->OnInfoTextChanged = [this, form](QObject *) {
        SetInfoText(form->InfoText());
        ReportStatusText(form->InfoText());
    };
    form->OnSearchStart = [this, form](QObject *) { SearchStarted(form); };
    form->OnSearchEnd = [this, form](QObject *) {
        if (m_quickBar) {
            // the bar's count is the one of the search that ended
            m_quickBar->SetHitPosition(form->GetSelectedRowIndex(), form->GetRowCount());
            m_quickBar->SearchFinished();
        }
    };
    // The answer covers the whole page: a form is told it is busy when any of the five is
    // searching, not just itself.
    form->OnQueryBusy = [this](QObject *, bool &busy) { busy = IsSearching(); };
    form->OnCountChanged
        = [this, form](QObject *, int index, int count) { HitPositionChanged(form, index, count); };
    form->OnShowRelatedInfo
        = [this](QObject *, TRelInfoData *request) { ShowRelatedInfo(request); };
    form->OnFieldsCleared = [this](QObject *) {
        if (m_quickBar)
            m_quickBar->ClearTerm();
    };
    // The forms share one history. The context, table and field passed by the form keep the
    // entries apart.
    form->OnGetCompletionList = [this](QStringList &list, quint8 context, const QString &table,
                                    const QString &field, const QString &text) {
        return m_history.GetCompletions(list, context, table, field, text);
    };
    form->OnAddHistory
        = [this](quint8 context, const QString &table, const QString &field, const QString &value) {
              m_history.AddValue(context, table, field, value);
          };
}

// --- services ----------------------------------------------------------------------------------

TZubConfig *TFormStdSucheUndPdf::ConfigOrNull()
{
    // Turns a QKException from the lookup into a null pointer, so callers have to test the result.
    // Other exceptions pass through.
    try {
        return GetConfig();
    } catch (const QKException &) {
        return nullptr;
    }
}

// A missing database, a closed one and a lookup that throws a QKException all count as not
// connected.
bool TFormStdSucheUndPdf::DatabaseConnected()
{
    try {
        TZubDbsBase *database = GetDbs();
        return database != nullptr && database->IsConnected();
    } catch (const QKException &) {
        return false;
    }
}

QString TFormStdSucheUndPdf::ViewerLanguage()
{
    TZubConfig *config = ConfigOrNull();
    return config ? config->GetViewerLanguage() : QString();
}

QString TFormStdSucheUndPdf::DokuLanguage()
{
    QString language;
    try {
        GetDokuLanguage(language);
    } catch (const QKException &) {
        // Drops anything written to the string before the exception, so callers get either a
        // complete language or an empty one.
        language.clear();
    }
    return language;
}

// --- roots and settings from the main window ---------------------------------------------------

void TFormStdSucheUndPdf::SetCatalogRoot(
    const QString &number, const QString &version, bool enabled)
{
    m_catalogRoot = number;
    m_catalogRootVersion = version;
    // The root goes to the three forms that GetCatalogHit accepts as a source of parts.
    m_parts->SetRoot(number, version, enabled);
    m_kombi->SetCatalogRoot(number, version, enabled);
    m_subst->SetRoot(number, version, enabled);
}

void TFormStdSucheUndPdf::SetDocuRoot(
    const QString &node, const QString &version, const QString &entry, bool enabled)
{
    // An empty node stands for the root of the documentation in the current documentation
    // language; version and entry are then ignored.
    TDokuKapitelPosition position;
    if (node.isEmpty())
        position.SetRoot(DokuLanguage());
    else
        position.SetFromKeys(DokuLanguage(), node, version, entry);
    SetDocuRootPosition(position, enabled);
}

void TFormStdSucheUndPdf::SetDocuRootPosition(const TDokuKapitelPosition &position, bool enabled)
{
    m_docu->SetDocuRoot(position, enabled);
    m_kombi->SetDocuRoot(position, enabled);
}

void TFormStdSucheUndPdf::SetEDocuRoot(
    const QString &node, const QString &version, const QString &entry, bool enabled)
{
    // As with the documentation, an empty node selects the root and the other two keys are not
    // used.
    TEDocuPosition position;
    if (node.isEmpty())
        position.SetRoot();
    else
        position.Set(node, version, entry);
    SetEDocuRootPosition(position, enabled);
}

void TFormStdSucheUndPdf::SetEDocuRootPosition(const TEDocuPosition &position, bool enabled)
{
    m_edocu->SetScope(position, enabled);
    m_kombi->SetEDocuRoot(position, enabled);
}

void TFormStdSucheUndPdf::SetEDocuScope(
    const QString &node, const QString &version, const QString &entry)
{
    TEDocuPosition position;
    if (node.isEmpty())
        position.SetRoot();
    else
        position.Set(node, version, entry);
    SetEDocuScopePosition(position);
}

void TFormStdSucheUndPdf::SetEDocuScopePosition(const TEDocuPosition &position)
{
    // Hands over the position alone, unlike SetEDocuRootPosition, which also passes the enabled
    // flag.
    m_edocu->SetScopePosition(position);
    m_kombi->SetEDocuScope(position);
}

void TFormStdSucheUndPdf::SetSearchHistory(bool on)
{
    m_parts->SetHistoryFallback(on);
}

void TFormStdSucheUndPdf::SetOrderingEnabled(bool enabled)
{
    SetOrderButtonVisible(enabled);
}

void TFormStdSucheUndPdf::SetOrderButtonVisible(bool visible)
{
    m_orderButtonVisible = visible;
    m_parts->SetOrderButtonVisible(visible);
    m_kombi->SetOrderButtonVisible(visible);
}

void TFormStdSucheUndPdf::SetAvailableSearches(
    const QString &listKey, const QStringList &withoutPageIds, const QStringList &pageKinds)
{
    // Builds the page list from the configuration, less the excluded ids, and applies it. Without
    // a configuration it returns early and the present pages stay as they are.
    Q_UNUSED(pageKinds);
    TZubConfig *config = ConfigOrNull();
    if (config == nullptr)
        return;
    TPageConfigurationList list;
    list.Load(config, listKey);
    // Runs from the end so that a deletion does not shift entries still to be checked: when page 3
    // of 0 to 4 is deleted, page 4 moves down but has already been seen.
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (withoutPageIds.contains(list.Page(i)->PageId))
            list.Delete(i);
    }
    QStringList order;
    for (int i = 0; i < list.Count(); ++i)
        order.append(list.Page(i)->PageId);
    // The kinds are handed over first, because SetPageConfiguration asks the combined form's
    // HasKinds() to decide whether its tab is enabled.
    SetCombinedOrder(order);
    SetPageConfiguration(list);
}

bool TFormStdSucheUndPdf::OffersSearch(const QString &pageId) const
{
    // Asks the configured list, not the tabs. An id that matches no TabKeys entry is reported as
    // offered although ApplyPageConfiguration shows no tab for it.
    return m_pages.IndexOfPage(pageId) >= 0;
}

void TFormStdSucheUndPdf::SetQuickSearchScope(const QString &scope)
{
    SelectQuickColumnForPage(scope);
}

void TFormStdSucheUndPdf::SetCombinedOrder(const QStringList &kinds)
{
    m_kombi->SetPageOrder(kinds);
}

void TFormStdSucheUndPdf::SetPageConfiguration(const TPageConfigurationList &list)
{
    // The caller may pass m_pages itself; the list is then applied again without being assigned to
    // itself.
    if (&list != &m_pages)
        m_pages.Assign(list);
    ApplyPageConfiguration();
    // In authoring mode the bar's columns are not rebuilt here. A missing configuration counts as
    // normal mode.
    TZubConfig *config = ConfigOrNull();
    if (config == nullptr || !config->IsAuthoringMode())
        RefreshQuickSearchColumns();
    // The tab may have been moved by now, so its position is looked up through the sheet. A
    // disabled tab stays visible but cannot be chosen.
    pctMain->setTabEnabled(pctMain->indexOf(m_sheets[TabKombi]), m_kombi->HasKinds());
    ActivateSearchTab(0);
}

// --- tabs ----------------------------------------------------------------------------------------

void TFormStdSucheUndPdf::ApplyPageConfiguration()
{
    // Brings the tabs into the order of m_pages. With the list Documentation, Catalog, the
    // documentation tab moves to position 0, the parts tab stays at 1, next ends at 2 and
    // positions 2 to 4 are hidden.
    const QString language = ViewerLanguage();
    QWidget *current = pctMain->currentWidget();
    m_arranging = true;
    // the configured tabs first, in list order, then the others hidden
    std::array<bool, TabCount> placed {};
    int next = 0;
    for (int i = 0; i < m_pages.Count(); ++i) {
        const TPageConfigurationItem *item = m_pages.Page(i);
        const auto found = std::find(TabKeys.begin(), TabKeys.end(), item->PageId);
        // Page ids without a tab here are skipped and take up no position.
        if (found == TabKeys.end())
            continue;
        const auto tab = size_t(found - TabKeys.begin());
        // The first entry for a tab wins. A repeated one would pull a tab that is already placed
        // to a later position and count it twice in next.
        if (placed[tab])
            continue;
        placed[tab] = true;
        QString caption = item->Title.GetText(language);
        if (caption.isEmpty())
            caption = item->DefaultTitle(language);
        // Moving the tab in the bar moves its page in the tab widget too. From here on a tab's
        // position can differ from its TTab number, so other code has to go through indexOf or
        // FormAt.
        pctMain->tabBar()->moveTab(pctMain->indexOf(m_sheets[tab]), next);
        pctMain->setTabText(next, caption);
        pctMain->setTabToolTip(next, caption);
        pctMain->setTabVisible(next, true);
        ++next;
    }
    for (int index = next; index < pctMain->count(); ++index)
        pctMain->setTabVisible(index, false);
    // With one tab or none there is nothing to choose, so the bar is hidden.
    pctMain->tabBar()->setVisible(next > 1);
    // The former page is remembered as a widget, since its index may have changed in the moves. It
    // stays selected if still offered; otherwise the first configured tab takes over.
    if (current != nullptr && pctMain->isTabVisible(pctMain->indexOf(current)))
        pctMain->setCurrentWidget(current);
    else if (next > 0)
        pctMain->setCurrentIndex(0);
    m_arranging = false;
    // a tab that is no longer offered hands the activity on
    if (pctMain->currentWidget() != current)
        ActivateSearchTab(pctMain->currentIndex());
}

TZubSuchFormWithResultGrid *TFormStdSucheUndPdf::FormAt(int index) const
{
    // The index is a tab position, not a TTab. If the documentation tab was moved to the front,
    // position 0 yields m_forms[TabDocu]. An index out of range gives a null widget, which matches
    // no sheet, so the result is null.
    QWidget *sheet = pctMain->widget(index);
    for (int tab = 0; tab < TabCount; ++tab) {
        if (m_sheets[size_t(tab)] == sheet)
            return m_forms[size_t(tab)];
    }
    return nullptr;
}

TZubSuchFormWithResultGrid *TFormStdSucheUndPdf::ActiveForm() const
{
    return FormAt(pctMain->currentIndex());
}

void TFormStdSucheUndPdf::ActivateSearchTab(int index)
{
    // Selecting the tab emits currentChanged, which would call this method again without the flag.
    // The flag is cleared afterwards rather than restored, so this must not be called in the
    // middle of an arrangement that still needs it.
    m_arranging = true;
    pctMain->setCurrentIndex(index);
    m_arranging = false;
    // All forms are switched off before one is switched on, so two are never left active, and an
    // index without a form leaves none active.
    for (TZubSuchFormWithResultGrid *form : m_forms)
        form->SetActive(false);
    TZubSuchFormWithResultGrid *form = FormAt(index);
    if (form == nullptr)
        return;
    form->SetActive(true);
    SetInfoText(form->InfoText());
    const int context = form->HelpContext();
    pctMain->setProperty("HelpContext", context);
    SetHelpContext(context);
    QWidget *mainForm = GetMainForm();
    const QWidget *focus = QApplication::focusWidget();
    // The focus counts as inside when it is on the page, below it or below the main panel; the
    // panel is tested separately in case it is not a descendant of the page.
    const bool focused = focus != nullptr
        && (focus == this || isAncestorOf(focus) || MainPanel()->isAncestorOf(focus));
    // The main window is told of the new help context only if this page is active and the focus is
    // elsewhere. The event is posted, so Qt owns and deletes it, and it is handled after this call
    // has returned.
    if (mainForm != nullptr && IsActive() && !focused)
        QCoreApplication::postEvent(mainForm, new TZubHelpContextEvent(context));
}

// --- searching -----------------------------------------------------------------------------------

void TFormStdSucheUndPdf::StopAllSearches()
{
    for (TZubSuchFormWithResultGrid *form : m_forms)
        form->StopSearch();
}

bool TFormStdSucheUndPdf::IsSearching() const
{
    return std::any_of(m_forms.begin(), m_forms.end(),
        [](const TZubSuchFormWithResultGrid *form) { return form->IsBusy(); });
}

TZubSuchFormWithResultGrid *TFormStdSucheUndPdf::LastSearchingForm() const
{
    return m_lastSearching;
}

void TFormStdSucheUndPdf::SearchStarted(TZubSuchFormWithResultGrid *form)
{
    // only a form that searches has a search to stop (stopping lets the
    // window work, which a search start need not wait for)
    for (TZubSuchFormWithResultGrid *other : m_forms) {
        if (other != form && other->IsBusy())
            other->StopSearch();
    }
    // During a quick search the bar already shows the text and QuickSearch has set
    // m_lastSearching. For a search started in a form, both are done here, with the field name
    // translated back for the bar.
    if (!m_quickSearchRunning) {
        m_lastSearching = form;
        if (m_quickBar) {
            QString text;
            QString fieldName;
            form->GetSearchText(text, fieldName);
            m_quickBar->ShowSearch(text, BarFieldName(fieldName));
        }
    }
    // The history is saved at each search start, quick searches included, and before the main
    // window is notified.
    m_history.Save(ConfigOrNull());
    if (OnSearchPageSearchStarted)
        OnSearchPageSearchStarted(this);
}

void TFormStdSucheUndPdf::HitPositionChanged(TZubSuchFormWithResultGrid *form, int index, int count)
{
    // The form whose position changed last becomes the one that the bar's navigation steps
    // through.
    m_lastSearching = form;
    if (m_quickBar)
        m_quickBar->SetHitPosition(index, count);
}

void TFormStdSucheUndPdf::ReportHitToBar(TZubSuchFormWithResultGrid *form)
{
    // Tells QuickNavigate that its step did open a hit; the three hit handlers all pass through
    // here.
    m_noHitOpened = false;
    if (m_quickBar)
        m_quickBar->SetHitPosition(form->GetSelectedRowIndex(), form->GetRowCount());
}

void TFormStdSucheUndPdf::CatalogHitSelected(TZubSuchFormWithResultGrid *form)
{
    // Must be set before GetCatalogHit and GetCatalogHitPath, since both read m_lastCatalog to
    // find the form.
    m_lastCatalog = form;
    ReportHitToBar(form);
    QString number;
    QString version;
    QString row;
    // Without a receiver or a selected part nothing is opened, but the bar has already been given
    // the new position.
    if (!OnShowCatalogResult || !GetCatalogHit(number, version, row))
        return;
    TNavigationPath path;
    GetCatalogHitPath(path);
    OnShowCatalogResult(this, number, version, row, path.GetAsText());
}

void TFormStdSucheUndPdf::DocuHitSelected(TZubSuchFormWithResultGrid *form)
{
    m_lastDocu = form;
    ReportHitToBar(form);
    QString word;
    QString language;
    QString version;
    QString number;
    if (OnShowDocumentResult && GetDocuHit(word, language, version, number))
        OnShowDocumentResult(this, number, version, language, QString(), word);
}

void TFormStdSucheUndPdf::EDocuHitSelected(TZubSuchFormWithResultGrid *form)
{
    m_lastEDocu = form;
    ReportHitToBar(form);
    const TEDocuSearchResultRecord *hit = GetEDocuHit();
    if (hit == nullptr)
        return;
    // At most one of the two callbacks runs. The fuller one, with schematic version and item type,
    // has precedence; the other gets only the schematic and the item id.
    if (OnShowSchematicHit)
        OnShowSchematicHit(this, hit->Schema, hit->SchemaVersion, hit->ItemType, hit->ItemId);
    else if (OnShowSchematicResult)
        OnShowSchematicResult(this, hit->Schema, hit->ItemId);
}

bool TFormStdSucheUndPdf::GetCatalogHit(QString &number, QString &version, QString &sequence)
{
    // The outputs are cleared first, so the caller does not keep old values when no form matches
    // and false is returned.
    number.clear();
    version.clear();
    sequence.clear();
    TZubSuchFormWithResultGrid *form = m_lastCatalog;
    if (form != m_parts && form != m_kombi && form != m_subst)
        return false;
    return form->GetSelectedPart(number, version, sequence);
}

void TFormStdSucheUndPdf::GetCatalogHitPath(TNavigationPath &path)
{
    path.Clear();
    // Only the parts form supplies a root path. For hits of the other forms the path stays empty.
    if (m_lastCatalog == m_parts)
        m_parts->GetRootPath(path);
}

bool TFormStdSucheUndPdf::GetDocuHit(
    QString &word, QString &language, QString &version, QString &number)
{
    // Any source other than the documentation form falls back to the combined form, also before a
    // hit was opened. GetCatalogHit differs here: it returns false for an unknown source.
    TZubSuchFormWithResultGrid *form = m_kombi;
    if (m_lastDocu == m_docu)
        form = m_docu;
    return form->GetSelectedDocument(word, language, version, number);
}

const TEDocuSearchResultRecord *TFormStdSucheUndPdf::GetEDocuHit()
{
    // Same choice as in GetDocuHit. The result can be null, which EDocuHitSelected tests before
    // using it.
    TZubSuchFormWithResultGrid *form = m_kombi;
    if (m_lastEDocu == m_edocu)
        form = m_edocu;
    return form->GetSelectedSchematicHit();
}

// --- the quick search bar ------------------------------------------------------------------------

int TFormStdSucheUndPdf::HostQuickSearchBar(QWidget *panel)
{
    // The bar and its callbacks are created on the first call only; a later call gives the
    // existing bar a new host panel.
    if (!m_quickBar) {
        m_quickBar = std::make_unique<TFastSearch>(this);
        m_quickBar->SetOnCriteriaChanged(
            [this](QObject *, const QString &text, const QString &fieldName) {
                QuickCriteriaChanged(text, fieldName);
            });
        m_quickBar->SetOnSearch([this](QObject *, const QString &text, const QString &fieldName) {
            QuickSearch(text, fieldName);
        });
        m_quickBar->SetOnCancel([this](QObject *, bool) { StopAllSearches(); });
        m_quickBar->SetOnNavigate([this](QObject *, int step) { QuickNavigate(step); });
    }
    int height = 0;
    // SetHost receives the height by reference; the value it leaves there is what the caller gets
    // back.
    m_quickBar->SetHost(panel, height);
    RefreshQuickSearchColumns();
    return height;
}

bool TFormStdSucheUndPdf::SelectQuickColumnForPage(const QString &pageKind)
{
    // While a search runs, the column stays as it is, so the bar keeps matching that search. The
    // result is true in every case and says nothing about whether a column was selected.
    if (!m_quickBar || IsSearching())
        return true;
    m_quickBar->SelectColumnForPageType(pageKind);
    return true;
}

void TFormStdSucheUndPdf::RefreshQuickSearchColumns()
{
    // Without a database the bar keeps its present columns; DatabaseStateChanged calls this again
    // once there is a connection.
    if (!m_quickBar || !DatabaseConnected())
        return;
    const QString language = ViewerLanguage();
    TStuecklistenFelder fields;
    for (int i = 0; i < m_pages.Count(); ++i) {
        const QString &id = m_pages.Page(i)->PageId;
        if (id == TabKeys[TabParts]) {
            AddFields(fields, m_parts->SearchFields());
        } else if (id == TabKeys[TabDocu]) {
            // the form's full-text field is the bar's document search
            const int first = fields.Count();
            AddFields(fields, m_docu->SearchFields());
            const QString fullText = u"DOKU."_s + FulltextFieldName.toString();
            bool found = false;
            for (int j = first; j < fields.Count(); ++j) {
                TStuecklistenFeld *field = fields.GetFeld(j);
                if (field->Name() != fullText)
                    continue;
                field->Caption.Clear();
                field->Caption.SetText(language, TranslateW(u"!!Dokumentensuche"_s, language));
                found = true;
            }
            // If the form has no full-text field, a pseudo field of the same name is added, so the
            // bar offers the document search either way.
            if (!found) {
                AddPseudoField(fields, u"DOKU"_s, FulltextFieldName.toString(),
                    u"!!Dokumentensuche"_s, language);
            }
        } else if (id == TabKeys[TabEDocu]) {
            AddPseudoField(
                fields, EDocuPseudoTable, EDocuPseudoField, u"!!Schaltplansuche"_s, language);
        } else if (id == TabKeys[TabSubst]) {
            AddFields(fields, m_subst->SearchFields());
        } else if (id == TabKeys[TabKombi]) {
            AddPseudoField(
                fields, CombiPseudoTable(), CombiPseudoField, u"!!Kombinierte Suche"_s, language);
        }
    }
    QString term;
    QString fieldName;
    // The typed term and its column are read before the columns are exchanged and set again
    // afterwards, so a refresh does not cost the user the input. An empty term is not restored.
    const bool hadTerm = m_quickBar->GetSearch(term, fieldName) && !term.isEmpty();
    m_quickBar->SetColumns(fields, language);
    if (hadTerm)
        m_quickBar->SetSearch(term, fieldName);
}

// Returns a TTab number, not a tab position, or -1 when no offered form knows the field. The first
// match in QuickOrder wins: a field known to both the parts and the substitution form goes to the
// parts form.
int TFormStdSucheUndPdf::QuickTabForField(const QString &fieldName) const
{
    const QString name = FormFieldName(fieldName);
    for (TTab tab : QuickOrder) {
        // a form whose tab is not offered does not search
        if (!pctMain->isTabVisible(pctMain->indexOf(m_sheets[tab])))
            continue;
        if (m_forms[tab]->KnowsField(name))
            return tab;
    }
    return -1;
}

void TFormStdSucheUndPdf::QuickCriteriaChanged(const QString &text, const QString &fieldName)
{
    // Blank text is not passed on, so emptying the bar leaves the form's value alone. Trimming
    // serves this test only; the form gets the text as typed.
    if (text.trimmed().isEmpty())
        return;
    const int tab = QuickTabForField(fieldName);
    if (tab >= 0)
        m_tabs[size_t(tab)].SetValue(text, FormFieldName(fieldName));
}

void TFormStdSucheUndPdf::QuickSearch(const QString &text, const QString &fieldName)
{
    if (text.trimmed().isEmpty())
        return;
    const int tab = QuickTabForField(fieldName);
    if (tab < 0) {
        // no search knows the field: the bar is not left running
        if (m_quickBar)
            m_quickBar->SearchFinished();
        return;
    }
    // Keeps SearchStarted from writing the form's search text back into the bar that started it.
    m_quickSearchRunning = true;
    // The destructor clears the flag on every way out, exceptions included. If it stayed set,
    // searches started in the forms would no longer appear in the bar.
    struct TReset {
        bool &flag;
        ~TReset() { flag = false; }
    } reset { m_quickSearchRunning };
    TZubConfig *config = ConfigOrNull();
    // The first hit is opened unless the configuration says otherwise; a missing configuration or
    // entry counts as true.
    const bool openFirst
        = config == nullptr || config->ReadBool(u"VIEWER\\FastSearch\\AutoFirstEntry"_s, true);
    TZubSuchFormWithResultGrid *form = m_forms[size_t(tab)];
    // Set here because SearchStarted leaves m_lastSearching alone while the flag is set.
    // QuickNavigate then steps through this form.
    m_lastSearching = form;
    ActivateSearchTab(pctMain->indexOf(m_sheets[size_t(tab)]));
    m_tabs[size_t(tab)].SetValueAndRun(openFirst, text, FormFieldName(fieldName));
    // With openFirst and 7 rows the callback is not made; with openFirst and no rows, or with
    // openFirst off and any number of rows, it is.
    if (OnQuickSearchDone && (!openFirst || form->GetRowCount() == 0))
        OnQuickSearchDone(this);
}

void TFormStdSucheUndPdf::QuickNavigate(int step)
{
    // Assumes that no hit will be opened, then lets the step prove otherwise: a hit opened within
    // MoveSelection clears the flag through ReportHitToBar. If it is still set, or if no form has
    // searched yet, the main window is told that the quick action is done.
    m_noHitOpened = true;
    if (TZubSuchFormWithResultGrid *form = m_lastSearching)
        form->MoveSelection(step);
    if (m_noHitOpened && OnQuickSearchDone)
        OnQuickSearchDone(this);
}

// --- the page base -------------------------------------------------------------------------------

void TFormStdSucheUndPdf::SetActive(bool active)
{
    TZubSearchPageBase::SetActive(active);
    // Only the form of the current tab follows the page's state; ActivateSearchTab has left the
    // others inactive.
    if (TZubSuchFormWithResultGrid *form = ActiveForm())
        form->SetActive(active);
}

void TFormStdSucheUndPdf::DatabaseStateChanged()
{
    if (DatabaseConnected()) {
        RefreshQuickSearchColumns();
        // the forms take the new database after the page: their search
        // fields reach the bar once they did
        if (m_quickBar) {
            // The zero timer fires once control is back in the event loop. With this as its
            // context, the call is dropped if the page is destroyed before then.
            QTimer::singleShot(0, this, [this] { RefreshQuickSearchColumns(); });
        }
    }
    if (m_quickBar)
        m_quickBar->DatabaseStateChanged();
    // The history is loaded again on every change of state, also on a disconnect.
    m_history.Load(ConfigOrNull());
}

void TFormStdSucheUndPdf::SettingsChanged()
{
    if (m_quickBar)
        m_quickBar->SettingsChanged();
    // Tab captions and bar columns are both built for the viewer language, so both are made anew
    // in case the settings changed it.
    ApplyPageConfiguration();
    RefreshQuickSearchColumns();
}

void TFormStdSucheUndPdf::GetPageIcon(QImage &png)
{
    GetNamedPng(u"ImgSearch_32"_s, png);
}

// Lets callers create the page while knowing only TZubSearchPageBase.
TZubSearchPageBase *CreateStdSearchPage(QWidget *owner)
{
    return new TFormStdSucheUndPdf(owner);
}

#include "moc_zub_std_suche_und_pdf.cpp"
