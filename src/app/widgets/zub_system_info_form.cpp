/*
 * Shows facts about the running program in a grid and opens further windows from it.
 * FillSystemInfo rebuilds all rows from the configuration, the database and the plug-in manager,
 * any of which may be absent. A row may carry a TSystemInfoAction, whose id is stored in the link
 * cell; a click hands that id to GridLinkClick, which finds the action in m_actions, runs it and
 * rebuilds the grid. The plug-in window works in a similar way: FillPluginInfo collects m_rows on
 * show, and saving writes those same rows. Replaceable callbacks stand between the windows and the
 * dialogs they open.
 */
#include "app/widgets/zub_system_info_form.h"

#include "app/widgets/zub_support_form.h"
#include "app/zub_system_report.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_database.h"
#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/io/zub_files.h"
#include "foundation/system/zub_crash_log.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_translate.h"
#include "foundation/core/zub_registry_fault.h"
#include "app/app_logging.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Item role under which column 2 keeps the plain link id, so a click need not parse the cell's
// HTML. It lies above Qt::UserRole to stay clear of Qt's own roles.
constexpr int kLinkRole = Qt::UserRole + 0x5200;

// A function-local static is built on first use, so a handler can be registered at any point of
// the start-up, even from another file's static initialisation.
TCreateSearchIndexHandler &SearchIndexHandler()
{
    static TCreateSearchIndexHandler handler;
    return handler;
}

// Turns a getter that throws a standard exception into a null result, so that callers have one
// case to test instead of two. Exceptions of other types still pass through.
template <class T, class Get> T *OrNull(Get get)
{
    try {
        return get();
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

void SetCreateSearchIndexHandler(TCreateSearchIndexHandler handler)
{
    SearchIndexHandler() = std::move(handler);
}

// A null configuration reads as "not used". When the index is in use, a missing or disconnected
// database reads as "invalid"; the checks short-circuit, so IsSearchIndexValid is asked only on an
// open connection.
QString GetSearchIndexStateText(TZubConfig *config, TZubDbsBase *dbs)
{
    if (!config || !IsSearchIndexUsed(*config))
        return Translate("!!wird nicht verwendet");
    const bool valid = dbs && dbs->IsConnected() && dbs->IsSearchIndexValid();
    return valid ? TranslateW(u"!!gültig"_s) : TranslateW(u"!!ungültig"_s);
}

// --- actions ------------------------------------------------------------------------

TSystemInfoAction::TSystemInfoAction(QObject *owner)
    : QObject(owner)
    , m_linkId(CreateGuidId())
{
}

QString TSystemInfoCreateSearchIndexAction::GetLinkCaption() const
{
    return Translate("!!Suchindex erzeugen...");
}

void TSystemInfoCreateSearchIndexAction::ExecuteAction(TFormSystemInfo *window)
{
    // Tested again at click time although the link was offered only with a handler present, since
    // calling an empty std::function throws.
    if (const TCreateSearchIndexHandler &handler = SearchIndexHandler();
        IsRegistered(handler, lcApp, "the search index wizard"))
        handler(window, 1);
}

TSystemInfoPluginDetailsAction::TSystemInfoPluginDetailsAction(
    QObject *owner, const QString &pluginPath)
    : TSystemInfoAction(owner)
    , m_path(pluginPath)
{
}

QString TSystemInfoPluginDetailsAction::GetLinkCaption() const
{
    return Translate("!!Details...");
}

void TSystemInfoPluginDetailsAction::ExecuteAction(TFormSystemInfo *window)
{
    if (window->OnShowPluginInfo)
        window->OnShowPluginInfo(window, m_path);
}

// --- the system information window ------------------------------------------------------

TFormSystemInfo::TFormSystemInfo(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSystemInfo"_s);
    setWindowTitle(u"!!Vandrel Systeminformation"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(600, 501);
    setMinimumSize(600, 400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new TQKTitle(this);
    m_title->SetTitleStyle(tsFlat);
    m_title->SetCaption(u"!!Systeminformation"_s);
    layout->addWidget(m_title);

    m_grid = new TQKStringGrid(this);
    m_grid->setObjectName(u"Grid"_s);
    m_grid->GridModel()->SetColumnCount(3);
    m_grid->GridModel()->SetEditable(false);
    m_grid->header()->setSectionsMovable(false);
    m_grid->SetDefaultRowHeight(20);
    m_grid->setRootIsDecorated(false);
    m_grid->setSortingEnabled(true);
    // Column -1 means no sort column, so the rows keep the order in which they were added until
    // the user clicks a header.
    m_grid->sortByColumn(-1, Qt::AscendingOrder);
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The id is looked up in column 2 of the clicked row, but only a click on that column
        // itself counts. Rows without an action have no id there and do nothing.
        const QString target = index.siblingAtColumn(2).data(kLinkRole).toString();
        if (index.column() == 2 && !target.isEmpty())
            GridLinkClick(target);
    });
    auto *gridMargin = new QVBoxLayout;
    gridMargin->setContentsMargins(8, 8, 8, 8);
    gridMargin->addWidget(m_grid);
    layout->addLayout(gridMargin, 1);

    m_buttons = new TQKButtonPanel(this);
    m_buttons->SetButtonsVisible({ btSchliessen, btCustom });
    m_buttons->SetCustomButtonsLeft(true);
    m_buttons->SetOnClickSchliessen([this](QObject *) { ButtonPanelClickSchliessen(); });
    TQKControlButton *extended = m_buttons->AddCustomButton(
        u"ExtInfo"_s, Translate("!!Erweiterte Systeminformationen..."), 250);
    extended->OnClick = [this](QObject *) { ButtonSysinfoExClick(); };
    layout->addWidget(m_buttons);

    // Defaults for the two callbacks. They are used only on clicks, so replacing them after
    // construction is early enough.
    OnShowPluginInfo = [](QWidget *window, const QString &path) { ShowPluginInfo(window, path); };
    OnShowSupportTool = [](QWidget *window) { ShowSupportTool(window); };
    InitForm();
    FillSystemInfo();
}

TFormSystemInfo::~TFormSystemInfo() = default;

// Property and value are converted to HTML before they go into the grid. An action passed in is
// recorded in m_actions, without which its link could not be resolved; its QObject parent remains
// its owner.
void TFormSystemInfo::AddSystemInfoRow(
    const QString &property, const QString &value, TSystemInfoAction *action)
{
    QStringList texts { TextToHtmlLabel(property), TextToHtmlLabel(value), QString() };
    if (action) {
        // The two-argument arg fills both places in one pass, so a "%1" inside the caption would
        // not be replaced by mistake.
        texts[2] = u"<html><a href=\"%1\">%2</a></html>"_s.arg(
            action->LinkId(), TextToHtml(action->GetLinkCaption(), true, false));
    }
    TQKGridModel *model = m_grid->GridModel();
    const QModelIndex row = model->AddRow(texts);
    model->setData(row, true, GridHtmlRole);
    if (action) {
        model->setData(row.siblingAtColumn(2), action->LinkId(), kLinkRole);
        m_actions.append(action);
    }
}

// Can be called repeatedly: it drops the old rows and actions first. The actions are created anew
// with new ids, so ids from before a refill no longer match.
void TFormSystemInfo::FillSystemInfo()
{
    m_grid->BeginUpdate();
    // Pairs BeginUpdate with EndUpdate even when a call below throws.
    const auto done = qScopeGuard([this] { m_grid->EndUpdate(); });
    TQKGridModel *model = m_grid->GridModel();
    model->Clear();
    // Deletion is deferred, so an action that causes a refill from its own ExecuteAction is not
    // destroyed at that moment. The QPointer test skips actions that are already gone.
    for (const QPointer<TSystemInfoAction> &action : std::as_const(m_actions))
        if (action)
            action->deleteLater();
    m_actions.clear();
    model->setHeaderData(0, Qt::Horizontal, Translate("!!Eigenschaft"));
    model->setHeaderData(1, Qt::Horizontal, Translate("!!Wert"));
    model->setHeaderData(2, Qt::Horizontal, QString());

    // Either pointer may be null from here on. Without a configuration the catalogue and version
    // rows are left out; the program version, search index and plug-in rows still appear.
    TZubConfig *config = OrNull<TZubConfig>([this] { return GetConfig(); });
    TZubDbsBase *dbs = OrNull<TZubDbsBase>([this] { return GetDbs(); });

    AddSystemInfoRow(Translate("!!Programmversion"), GetFileVersionText());
    if (config) {
        if (config->ReadBool(u"VIEWER\\MitKennung"_s, false))
            AddSystemInfoRow(
                Translate("!!Katalogkennung"), config->ReadString(u"VIEWER\\Kennung"_s, QString()));
        const QStringList aux = config->ReadStrings(u"VIEWER\\AuxCdIdentifier"_s);
        if (!aux.isEmpty())
            AddSystemInfoRow(TranslateW(u"!!Zusätzliche Information"_s), aux.join(u"\r\n"_s));
        const QString created = config->ReadString(u"Security\\CatalogCreateDate"_s, QString());
        if (config->ReadBool(u"VIEWER\\ShowCatalogCreationDate"_s, false) && !created.isEmpty()) {
            // Text that yields no valid date is shown as stored instead of being dropped; a valid
            // date appears in the short format of the default locale.
            const QDate date = ParseDateText(created, QDate());
            AddSystemInfoRow(Translate("!!Erstellungsdatum"),
                date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : created);
        }
        AddSystemInfoRow(
            Translate("!!Datenbankversion"), FloatToStrDot(config->GetDatabaseVersion()));
        AddSystemInfoRow(Translate("!!K-Version"), FloatToStrDot(config->GetFileVersion()));
        if (config->ReadBool(u"BROVAN\\Update\\ShowLastUpdateInInfo"_s, false)) {
            // Only the last entry is shown: a list of "1", "2", "3" gives "3". An empty list is
            // tested first because constLast needs at least one element.
            const QStringList updates = config->ReadStrings(u"BROVAN\\Update\\UpdateList"_s);
            AddSystemInfoRow(
                Translate("!!Update"), updates.isEmpty() ? QString() : updates.constLast());
        }
    }
    // The link is offered only when the index is in use, the database is connected, its driver
    // keeps the index in the database and a handler is registered. The row itself is added in any
    // case, without a link if one condition fails.
    TSystemInfoAction *indexAction = nullptr;
    if (config && IsSearchIndexUsed(*config) && dbs && dbs->IsConnected()
        && (dbs->GetCapabilities() & DriverCapability::SearchIndexInDatabase)
        && IsRegistered(SearchIndexHandler(), lcApp, "the search index wizard"))
        indexAction = new TSystemInfoCreateSearchIndexAction(this);
    AddSystemInfoRow(Translate("!!Suchindex"), GetSearchIndexStateText(config, dbs), indexAction);
    AddPluginInfoRows();
    // Must follow the plug-in rows, as they add actions too. The link column disappears only if
    // neither the index nor a plug-in contributed one.
    m_grid->setColumnHidden(2, m_actions.isEmpty());
    for (int column = 0; column < 3; ++column)
        m_grid->resizeColumnToContents(column);
}

void TFormSystemInfo::AddPluginInfoRows()
{
    TAPIPluginManager *manager
        = OrNull<TAPIPluginManager>([this] { return GetApiPluginManagerOrNil(); });
    for (const QString &path : LoadedPluginPaths(manager)) {
        QString description = GetFileDescriptionText(path);
        // Files without a description are listed by name, so "plugins/abc.dll" shows as "abc.dll".
        if (description.isEmpty())
            description = QFileInfo(path).fileName();
        AddSystemInfoRow(description, GetModuleFileVersion(path),
            new TSystemInfoPluginDetailsAction(this, path));
    }
}

// An id that matches no action runs nothing and merely refills the grid.
void TFormSystemInfo::GridLinkClick(const QString &target)
{
    for (const QPointer<TSystemInfoAction> &action : std::as_const(m_actions)) {
        if (action && action->LinkId() == target) {
            // Caught here so that a failing action still leads to the refill below and no
            // exception reaches Qt's event loop.
            try {
                action->ExecuteAction(this);
            } catch (...) {
                HandleUnhandledException(std::current_exception());
            }
            // Leaves the loop before FillSystemInfo clears the list being iterated.
            break;
        }
    }
    // The action may have changed what is shown, such as the state of the search index.
    FillSystemInfo();
}

void TFormSystemInfo::ButtonSysinfoExClick()
{
    if (OnShowSupportTool)
        OnShowSupportTool(this);
}

void ShowSystemInfo(QWidget *mainWindow)
{
    TFormSystemInfo form(mainWindow);
    form.ShowModal();
}

// --- the plug-in information window ------------------------------------------------------

TFormPluginInfo::TFormPluginInfo(QWidget *owner, const QString &pluginPath)
    : TZubForm(owner)
    , m_filter(pluginPath)
{
    setObjectName(u"FormPluginInfo"_s);
    setWindowTitle(u"!!Plug-in-Infos"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    resize(562, 292);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new TQKStringGrid(this);
    m_grid->setObjectName(u"gridInfos"_s);
    m_grid->GridModel()->SetColumnCount(3);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setRootIsDecorated(true);
    m_grid->setFrameShape(QFrame::NoFrame);
    auto *gridMargin = new QVBoxLayout;
    gridMargin->setContentsMargins(8, 8, 8, 8);
    gridMargin->addWidget(m_grid);
    layout->addLayout(gridMargin, 1);
    m_buttons = new TQKButtonPanel(this);
    m_buttons->SetDialogStyle(dsWizard);
    m_buttons->SetButtonsVisible({ btSchliessen, btCustom });
    m_buttons->SetOnClickSchliessen([this](QObject *) { btnOkClick(); });
    TQKControlButton *save = m_buttons->AddCustomButton(u"btnSave"_s, u"!!Speichern"_s, 80);
    save->OnClick = [this](QObject *) {
        try {
            btnSaveClick();
        } catch (...) {
            HandleUnhandledException(std::current_exception());
        }
    };
    layout->addWidget(m_buttons);

    const QStringList captions = Captions();
    for (int column = 0; column < 3; ++column) {
        m_grid->GridModel()->setHeaderData(column, Qt::Horizontal, captions.at(column));
        m_grid->setColumnWidth(column, ScaleValue(column == 0 ? 250 : 130));
    }
    // The callbacks are set here but called later, so a caller can replace them between
    // construction and show.
    AskSaveFileName = [this](QString &fileName) {
        return SaveFileDialog(this, u".txt"_s, Translate("!!Textdateien (*.txt)|*.txt"), 0,
            QString(), Translate("!!Speichern"), fileName, ofOverwritePrompt);
    };
    // Asks the manager on every fill, so the list follows the plug-ins loaded at that time.
    PluginPaths = [this] {
        return LoadedPluginPaths(
            OrNull<TAPIPluginManager>([this] { return GetApiPluginManagerOrNil(); }));
    };
    InitForm();
}

TFormPluginInfo::~TFormPluginInfo() = default;

// Shared by the grid header and the saved text, which keeps the two in step.
QStringList TFormPluginInfo::Captions() const
{
    return { Translate("!!Name"), Translate("!!Version"), Translate("!!Datei") };
}

// Filling waits for the show event instead of running in the constructor, so that replaced
// PluginPaths and ReadVersion take effect.
void TFormPluginInfo::showEvent(QShowEvent *event)
{
    FillPluginInfo();
    TZubForm::showEvent(event);
}

void TFormPluginInfo::FillPluginInfo()
{
    TQKGridModel *model = m_grid->GridModel();
    model->Clear();
    // Empty callbacks are allowed: without PluginPaths the list is empty, without ReadVersion the
    // module's file version is used. The result stays in m_rows for btnSaveClick.
    m_rows = CollectPluginInfo(PluginPaths ? PluginPaths() : QStringList(), m_filter,
        ReadVersion ? ReadVersion : TFileVersionReader(&GetModuleFileVersion),
        &GetFileDescriptionText);
    for (const TPluginInfoRow &row : std::as_const(m_rows)) {
        const QModelIndex top = model->AddRow({ row.Text, row.Version, row.File });
        for (const TPluginInfoRow &child : row.Children) {
            const QModelIndex index = model->AddRow({ child.Text, child.Version, child.File }, top);
            // Companion files marked as differing turn red. The colour belongs to a single cell,
            // so it is set on all three columns.
            if (child.Differs)
                for (int column = 0; column < 3; ++column)
                    model->setData(
                        index.siblingAtColumn(column), QColor(Qt::red), Qt::ForegroundRole);
        }
    }
    // A lone plug-in, the usual case when opened from a details link, is shown unfolded.
    if (m_rows.size() == 1)
        m_grid->expand(model->index(0, 0));
}

void TFormPluginInfo::btnSaveClick()
{
    QString fileName;
    if (!AskSaveFileName || !AskSaveFileName(fileName))
        return;
    // Writes the rows of the last fill and does not collect again. A failed save raises an
    // exception, which the button's handler catches.
    SaveFileOrRaise(fileName, PluginInfoText(Captions(), m_rows));
}

void ShowPluginInfo(QWidget *owner, const QString &pluginPath)
{
    TFormPluginInfo form(owner, pluginPath);
    form.ShowModal();
}

#include "moc_zub_system_info_form.cpp"
