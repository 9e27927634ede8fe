/*
 * Fills the parts grid of an assembly: the columns from the level's layout, the rows from the
 * loader and the icons of each row. LoadPartsList prepares the loader's hooks, sets up the
 * columns, reads the rows and hands them to the frame with their icons still pending. The icons
 * are then worked out in two ways, for the painted rows from the grid's paint event and for the
 * others in time slices from DoIdle. Both go through SetRowIcons and share the pending flags. The
 * history and substitution marks live in slots common to all forms, and each load reads them anew.
 */
#include "partslist/widgets/zub_stueck_list_form.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_field_types.h"
#include "model/zub_navigation_path.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "config/zub_user_settings.h"
#include "documents/zub_doku_links.h"
#include "foundation/core/zub_exception.h"
#include "orders/zub_order_rules.h"
#include "partslist/widgets/partslist_widgets_logging.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "partslist/zub_parts_row_icons.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/zub_notiz.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "schematics/zub_edocu_schematic.h"

#include <QImage>
#include <QVBoxLayout>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

// The layout index of a "TABLE.FIELD" name; -1 when absent.
int IndexOfDotted(const TStuecklistenFelder &layout, const QString &name)
{
    // "MAT.M_TEXTNR" splits at the first point into "MAT" and "M_TEXTNR". A name without a point,
    // an empty one or one that starts with a point gives -1.
    const qsizetype point = name.indexOf(u'.');
    if (point <= 0)
        return -1;
    return layout.IndexOfTableField(name.left(point), name.mid(point + 1));
}

} // namespace

TZubStueckListForm::TZubStueckListForm(QWidget *owner)
    : TZubViewerForm(owner)
{
    // The form is the frame's parent, yet the destructor deletes the frame itself to get the order
    // right.
    m_frame = new TFormZeichnungStueckliste(this);
    // the notes mark: notes of the entry, of the assembly it stands for or
    // of its material
    HasNotes = [this](const TStueckRow &row) {
        TZubDbsBase *database = nullptr;
        try {
            database = GetDbs();
        } catch (const QKException &) {
            return false; // no catalogue open: no notes
        }
        // The notes are asked of a TZubDbs only; with another kind of database, or none connected,
        // the row shows no mark.
        auto *dbs = dynamic_cast<TZubDbs *>(database);
        if (dbs == nullptr || !dbs->IsConnected())
            return false;
        QString language;
        GetDataBaseLanguage(language);
        TNotizParameterList parameters;
        PartsListNoteParameters(parameters, row.Value(PartsColumn::KVari),
            row.Value(PartsColumn::KVer), row.Value(PartsColumn::KLfdnr),
            row.Value(PartsColumn::KSach), row.Value(PartsColumn::KSver),
            row.Value(PartsColumn::KMatnr), row.Value(PartsColumn::KMver), language);
        // The leading :: picks the free function. Without it the name would mean the member that
        // is being assigned here.
        return ::HasNotes(*dbs, parameters);
    };
    // Lets the frame ask for the icons of the rows it is about to paint, so they need not wait for
    // the idle work.
    m_frame->OnPaintPendingRows = [this](TFormZeichnungStueckliste *, int first, int last) {
        ComputePaintedRowIcons(first, last);
    };
    // These calls set the frame alone. The icon rules in AddKindIcons read the form's own flags,
    // which the setters below keep in step with the frame.
    m_frame->SetOrderEnabled(false);
    m_frame->SetDrawingVisible(false);
    m_frame->SetCurrentSheet(u"1"_s);
    m_frame->SetDokuAsButton(false);
    m_frame->SetOrderAsButton(false);
    m_frame->SetRelInfoAsButton(false);
    m_frame->SetSmallButtons(false);
    // A layout made with a parent widget installs itself there and belongs to it, so no further
    // call is needed.
    auto *layout = new QVBoxLayout(MainPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame->EmbedInto(MainPanel());
}

TZubStueckListForm::~TZubStueckListForm()
{
    // the frame's panels sit in our main panel: the frame goes first, taking
    // them along, before the main panel goes with the form's children
    delete m_frame;
}

// Keeps one loader per database and makes a new one when GetDbs gives another pointer. A new
// loader has neither hooks nor layout, so a reference or layout taken earlier must not be kept
// across a change of database. A database must be open when this is called.
TPartsListLoader &TZubStueckListForm::Loader()
{
    TZubDbsBase *database = GetDbs();
    if (!m_loader || m_loaderDatabase != database) {
        m_loader = std::make_unique<TPartsListLoader>(*database);
        m_loaderDatabase = database;
    }
    return *m_loader;
}

// Before the first load there is no loader, and the shared empty layout stands in, so callers need
// no null test. Otherwise the reference points into the loader and lasts only as long as it does.
const TEbenenDaten &TZubStueckListForm::Layout() const
{
    static const TEbenenDaten empty;
    return m_loader ? m_loader->Layout() : empty;
}

// The flag is kept here as well because the document icons and their read-ahead test it. No row is
// marked pending here; MarkAllRowIconsPending is what has the icons worked out anew.
void TZubStueckListForm::SetDokuLinksEnabled(bool on)
{
    m_dokuEnabled = on;
    m_frame->SetDokuEnabled(on);
}

// While orders have a button of their own, AddKindIcons leaves the basket icon out of the rows.
void TZubStueckListForm::SetOrderAsButton(bool on)
{
    m_orderAsButton = on;
    m_frame->SetOrderAsButton(on);
}

void TZubStueckListForm::SetDokuAsButton(bool on)
{
    m_dokuAsButton = on;
    m_frame->SetDokuAsButton(on);
}

// As with orders, the button replaces the icon in each row.
void TZubStueckListForm::SetRelInfoAsButton(bool on)
{
    m_relInfoAsButton = on;
    m_frame->SetRelInfoAsButton(on);
}

void TZubStueckListForm::SetSmallButtons(bool on)
{
    m_frame->SetSmallButtons(on);
}

void TZubStueckListForm::SetOrderEnabled(bool on)
{
    m_orderEnabled = on;
    m_frame->SetOrderEnabled(on);
}

void TZubStueckListForm::SetRelatedInfoEnabled(bool on)
{
    m_relatedInfoEnabled = on;
    m_frame->SetRelatedInfoEnabled(on);
}

// The answer is no for every icon, so with this version AddKindIcons adds no plug-in icon and does
// not ask for a picture.
bool TZubStueckListForm::IsPluginIconVisible(int icon, int row)
{
    Q_UNUSED(icon);
    Q_UNUSED(row);
    return false;
}

// The hint is cleared so that the caller does not go on with text from an earlier call.
QImage TZubStueckListForm::GetPluginIconPicture(int icon, int row, QString &hint)
{
    Q_UNUSED(icon);
    Q_UNUSED(row);
    hint.clear();
    return QImage();
}

// Cleared first, so a reused path ends up with this form's assembly as its single step.
void TZubStueckListForm::GetNavigationPath(TNavigationPath &path)
{
    path.Clear();
    path.AddModule(ModuleNumber, ModuleVersion);
}

namespace
{
// A static inside a function is made at its first use, so the mark can be set during start-up,
// whatever the order of other statics.
TPartsListHistoryMark &HistoryMarkSlot()
{
    static TPartsListHistoryMark mark;
    return mark;
}
} // namespace

// Holds for all forms from their next load on. A load copies the functions it needs into its
// hooks, so lists already loaded keep the mark they were given.
void SetPartsListHistoryMark(TPartsListHistoryMark mark)
{
    HistoryMarkSlot() = std::move(mark);
}

const TPartsListHistoryMark &PartsListHistoryMark()
{
    return HistoryMarkSlot();
}

namespace
{
TPartsListSubstitutionMark &SubstitutionMarkSlot()
{
    static TPartsListSubstitutionMark mark;
    return mark;
}
} // namespace

// Works like the history mark. It may bring a function for many places at once, one for a single
// entry, or both.
void SetPartsListSubstitutionMark(TPartsListSubstitutionMark mark)
{
    SubstitutionMarkSlot() = std::move(mark);
}

const TPartsListSubstitutionMark &PartsListSubstitutionMark()
{
    return SubstitutionMarkSlot();
}

// --- plug-ins ----------------------------------------------------------------------------

void TZubStueckListForm::AddPluginHooks(TPartsListLoadHooks &hooks)
{
    // the manager is looked up at each call: the hooks stay with the reading
    if (!hooks.HiddenFields) {
        // Reached only when the hook is still unset, so an owner's hook wins over the plug-ins.
        // The three hooks below keep the same rule, and each gives an empty or negative answer
        // when there is no plug-in manager.
        hooks.HiddenFields = [this] {
            QStringList names;
            if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
                plugins->GetPluginListNames(u"PARTS_LIST"_s, names);
            return names;
        };
    }
    if (!hooks.AdditionalFields) {
        hooks.AdditionalFields = [this](const QString &level) {
            QStringList names;
            if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
                plugins->GetPartsListLines(level, names);
            return names;
        };
    }
    if (!hooks.VirtualFieldValue) {
        hooks.VirtualFieldValue = [this](const QString &table, const QString &field,
                                      const QString &language, const TZubRecord &record) {
            QString value;
            if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil()) {
                // The path is built at each call, so it names the assembly shown at that time.
                TNavigationPath path;
                GetNavigationPath(path);
                plugins->GetColumnValue(table, field, value, language, path, &record);
            }
            return value;
        };
    }
    if (!hooks.DisplayText) {
        hooks.DisplayText = [this](const QString &level, const QString &table, const QString &field,
                                const TZubRecord &preise, const TZubRecord &mat,
                                const TZubRecord &katalog, QString &text) {
            // False means that no plug-in claims the field, and the text is then left as it came
            // in.
            TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
            if (!plugins || !plugins->SupplyPartsList(level, table, field))
                return false;
            // a claimed field shows the plug-in's text, empty when it gives none
            text.clear();
            plugins->GetPartsListText(level, table, text, &preise, &mat, &katalog, field);
            return true;
        };
    }
}

// The caption is written only when a plug-in claims the field and gives a non-empty text. On false
// it is untouched, so SetupColumns can go on to the configured caption.
bool TZubStueckListForm::PluginFieldCaption(
    const QString &level, const QString &table, const QString &field, QString &caption)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (!plugins || !plugins->SupplyPartsList(level, table, field))
        return false;
    QString text;
    if (!plugins->GetPartsListText2(level, table, text, field) || text.isEmpty())
        return false;
    caption = text;
    return true;
}

// One veto is enough: answers of -1, 1 and 0 from three plug-ins forbid the field, while -1 and 1
// alone allow it. Without a plug-in manager each field is allowed.
bool TZubStueckListForm::PluginsAllowField(const QString &name)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (!plugins)
        return true;
    for (int i = 0; i < plugins->PluginCount(); ++i) {
        // -1: the plug-in does not ask
        if (plugins->CheckPluginText(i, name) == 0)
            return false;
    }
    return true;
}

// --- columns -----------------------------------------------------------------------------

void TZubStueckListForm::SetupColumns(const QString &level)
{
    TZubConfig &config = *GetConfig();
    TPartsListLoader &loader = Loader();
    // The price setting and the hooks go in before SetupLayout, so that the layout is worked out
    // with them in place.
    loader.PricesShown = IsPriceDisplayActive(config);
    AddPluginHooks(loader.Hooks);
    loader.SetupLayout(level);
    const TEbenenDaten &layout = loader.Layout();

    m_frame->ResetColumns();
    // Forgets the column found for the previous level, as the new layout may not have that field.
    m_textNumberColumn = -1;
    m_frame->SetLayoutName(level);
    // The fixed key and flag columns come first; layout field i then sits at FirstLayoutColumn +
    // i. ColumnOfField and the lookups below count on this shift.
    m_frame->SetColumnCount(layout.Count() + PartsColumn::FirstLayoutColumn);
    const QStringList fallback = config.GetFallbackLanguages();
    const QString language = config.GetViewerLanguage();
    const IRefZubDataBaseDescription dictionaryRef = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary
        = dictionaryRef ? dictionaryRef->GetDescription() : nullptr;
    const double dbVersion = config.GetDatabaseVersion();

    // Stays null without a parts list description. There is then no sort field and no sheet index
    // column.
    const TEbenenDaten *source = nullptr;
    if (const IRefStuecklistenDescription levels = config.GetStuecklistenDescriptionRef())
        source = levels->GetDescription()->GetEbeneOrStandard(level);
    const QString sortField = source ? source->SortFeld : QString();

    for (int i = 0; i < layout.Count(); ++i) {
        const TStuecklistenFeld &field = *layout.GetFeld(i);
        const int index = PartsColumn::FirstLayoutColumn + i;
        TColDescription &column = m_frame->Column(index);
        const QString table = field.GetTableName();
        const QString name = field.GetFieldName();
        // The first source with an answer wins: the owner's hook, a plug-in, the configured text
        // in the viewer's language or a fallback language, and last the bare field name.
        if (!(FieldCaption && FieldCaption(level, table, name, column.Caption))
            && !PluginFieldCaption(level, table, name, column.Caption))
            column.Caption = field.Caption.GetTextWithFallback(language, &fallback);
        if (column.Caption.isEmpty())
            column.Caption = name;
        // 2 is the default way to compare; the tests further down replace it for some types. An
        // enumeration keeps 2 when the database version is below 4.
        column.CompareKind = 2;
        // A field the dictionary does not know is treated as a plain string and not as an array.
        const TZubDataBaseField *known = dictionary ? dictionary->FindField(table, name) : nullptr;
        const TZubFeldTyp type = known ? known->Type() : FeldTyp::String;
        int width = field.Width;
        // These two types get at least 16: a configured width of 10 becomes 16, while 40 stays.
        if (type == FeldTyp::Boolean || type == FeldTyp::Zusatzgrafik)
            width = std::max(width, 16);
        column.Width = width;
        column.FilterEnabled = field.ColumnFilterEnabled;
        column.Visible = field.Visible;
        column.SortPosition = -1;
        column.TableName = table;
        column.FieldName = name;
        column.DataType = type;
        column.ArrayField = known && known->IsArray();
        if (type == FeldTyp::Boolean)
            column.CompareKind = 4;
        else if ((type == FeldTyp::Aufzaehlung || type == FeldTyp::Aufzaehlungsliste)
            && dbVersion >= 4)
            column.CompareKind = 5;
        else if (type == FeldTyp::Zusatzgrafik)
            column.CompareKind = 3;
        // The level's sort field becomes the first sort key. The other layout columns keep -1,
        // which means they take no part in the sorting.
        if (!sortField.isEmpty() && field.Name() == sortField)
            column.SortPosition = 0;
        if (field.Name() == u"MAT.M_TEXTNR"_s)
            m_textNumberColumn = index;
    }
    // Finds the next free sort place. The -1 of an unsorted column counts as 0, so a sort field at
    // 0 gives 1, and no sort field at all gives 0.
    int nextSort = 0;
    for (int i = 0; i < m_frame->ColumnCount(); ++i)
        nextSort = std::max(nextSort, m_frame->Column(i).SortPosition + 1);
    // The small tolerance lets a version of 4.6 pass even when its floating-point value falls a
    // trace short of it.
    if (dbVersion >= 4.6 - 1e-9) {
        m_frame->Column(PartsColumn::KSeqnr).SortPosition = nextSort++;
        m_frame->Column(PartsColumn::KSeqnr).CompareKind = 2;
    }
    // The running number is the last key and orders entries that are equal in the keys before it.
    // With a sort field and version 4.6 the keys are the sort field 0, KSeqnr 1 and KLfdnr 2.
    m_frame->Column(PartsColumn::KLfdnr).SortPosition = nextSort++;
    m_frame->Column(PartsColumn::KLfdnr).CompareKind = 2;
    TColDescription &icons = m_frame->Column(PartsColumn::Icons);
    icons.Caption.clear();
    icons.Width = 40;
    icons.Visible = true;

    // The caller chooses the value for an absent field: 0 for the two position columns, -1 for the
    // sheet index.
    const auto columnOf = [&](const QString &name, int absent) {
        const int index = IndexOfDotted(layout, name);
        return index < 0 ? absent : index + PartsColumn::FirstLayoutColumn;
    };
    m_frame->SetPositionColumn(columnOf(layout.KeyFeld, 0));
    // A layout without a key field of its own for 3D uses the ordinary key field there too.
    m_frame->SetPosition3DColumn(
        columnOf(layout.KeyFeld3D.isEmpty() ? layout.KeyFeld : layout.KeyFeld3D, 0));
    m_frame->SetSheetIndexColumn(columnOf(source ? source->BlattIndexFeld : QString(), -1));

    // The user's stored settings come after the configured widths and flags, so that they override
    // them. The frame takes over the result only after that.
    if (TZubUserSettings *settings = GetUserSettings())
        settings->PartsListSettings().ApplyColumns(level, m_frame->Columns(), config);
    m_frame->ApplyColumnLayout();
}

// Unlike IndexOfDotted this gives 0 for an absent field, so callers must test for 0 and not for a
// negative number.
int TZubStueckListForm::ColumnOfField(const QString &name) const
{
    const int index = IndexOfDotted(Layout(), name);
    return index < 0 ? 0 : index + PartsColumn::FirstLayoutColumn;
}

// --- rows --------------------------------------------------------------------------------

void TZubStueckListForm::LoadPartsList(
    int sheet, const TZubRecords *records, bool flag, const TZubRecord *head)
{
    Q_UNUSED(sheet);
    Q_UNUSED(flag);
    TZubDbsBase *database = GetDbs();
    // Leaves before anything is touched: without a connection the rows and columns shown so far
    // stay.
    if (!database || !database->IsConnected())
        return;
    TZubConfig &config = *GetConfig();
    TPartsListLoader &loader = Loader();
    // Starts again from the owner's hooks at each load. Otherwise the defaults added by the last
    // load would look like the owner's own and would not be renewed.
    loader.Hooks = LoadHooks;
    AddPluginHooks(loader.Hooks);
    // without rules of the owner the catalogue's order flags decide
    if (!loader.Hooks.IsEntryOrderable) {
        // With another kind of database the hook stays unset.
        if (auto *catalogue = dynamic_cast<TZubDbs *>(database)) {
            // the rule's settings once a load, not once a row
            loader.Hooks.IsEntryOrderable = [catalogue, rules = ReadOrderRuleSettings(config)](
                                                const QString &level, const TZubRecord &katalog,
                                                const TZubRecord &mat) {
                return IsOrderable(*catalogue, katalog, &mat, level, true, rules);
            };
        }
    }
    // The two progress hooks always lead to the frame, even when the owner has set some in
    // LoadHooks.
    loader.Hooks.ProgressMaximum = [this](int maximum) { m_frame->SetProgressMaximum(maximum); };
    loader.Hooks.Progress = [this](int position) { m_frame->StepProgress(position); };
    loader.VisObject = GetVisObject();
    loader.PricesShown = IsPriceDisplayActive(config);
    loader.ShowUpdatedMark = ShowUpdatedMark;
    // the schematics icons ask each row's equipment identifier
    loader.ReadEquipmentIds = SchematicIcons && EDocuAvailable(config)
        && EDocuVersionAtLeast(config, EDocuVersion::EquipmentIds)
        && database->HasDataBaseField(u"KATALOG"_s, u"K_BMK"_s);
    const TPartsListHistoryMark &history = PartsListHistoryMark();
    loader.HistoryPageEnabled
        = HistoryPageEnabled || (history.Enabled && history.Enabled(config));
    // An owner's hook wins here too. The function is copied into the hook, but the database is
    // looked up at each call.
    if (!loader.Hooks.HasHistory && history.Has) {
        loader.Hooks.HasHistory = [this, has = history.Has](
                                      const QString &material, const QString &version) {
            TZubDbsBase *catalogue = GetDbs();
            return catalogue != nullptr && has(*catalogue, material, version);
        };
    }
    // a plug-in that takes over the substitution icon also takes its mark
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    const TPartsListSubstitutionMark &substitution = PartsListSubstitutionMark();
    // The plug-in's claim counts against both ways of turning the page on, the form's own flag and
    // the mark's.
    loader.SubstitutionPageEnabled
        = (SubstitutionPageEnabled || (substitution.Enabled && substitution.Enabled(config)))
        && !(plugins && plugins->IsBuiltInIconHidden(RowIconKind::History));
    // This test must come before the one for the single-entry hook below: once HasSubstitutions is
    // set, the function for many places would no longer be taken.
    if (!loader.Hooks.HasSubstitutions && !loader.Hooks.SubstitutionsOf && substitution.HasAll) {
        loader.Hooks.SubstitutionsOf
            = [this, has = substitution.HasAll](const std::vector<TPartsListPlace> &places) {
                  // The answer holds one entry per place in the same order. Without a database it
                  // keeps that length, so 40 places give 40 times false.
                  TZubDbsBase *catalogue = GetDbs();
                  return catalogue != nullptr ? has(*catalogue, places)
                                              : std::vector<bool>(places.size(), false);
              };
    }
    if (!loader.Hooks.HasSubstitutions && substitution.Has) {
        loader.Hooks.HasSubstitutions = [this, has = substitution.Has](const TZubRecord &katalog) {
            TZubDbsBase *catalogue = GetDbs();
            return catalogue != nullptr && has(*catalogue, katalog);
        };
    }

    // The old rows go before the columns change, since their texts belong to the old columns.
    m_frame->StartProgress();
    m_frame->ClearRows();
    QString level;
    // The level stays empty when the database is not a TZubDbs; the columns are then set up for
    // the empty name.
    if (auto *dbs = dynamic_cast<TZubDbs *>(database))
        dbs->GetModuleEbene(ModuleNumber, ModuleVersion, level, head);
    // Goes before Load, so that the rows are read for the layout just set up.
    SetupColumns(level);
    TStueckRowList rows;
    loader.Load(ModuleNumber, ModuleVersion, records, rows, &level);
    m_frame->TakeRows(std::move(rows));
    // Works on the frame's rows, so it has to follow TakeRows.
    MarkAllRowIconsPending();
    m_frame->ApplyColumnLayout();
    m_frame->EndProgress();
}

// Compares the numbers as text, so "7" does not find "007". The first match counts, and -1 means
// there is none.
int TZubStueckListForm::FindRowByLfdNr(const QString &lfdnr) const
{
    for (int i = 0; i < m_frame->RowCount(); ++i) {
        if (m_frame->GetRow(i)->Value(PartsColumn::KLfdnr) == lfdnr)
            return i;
    }
    return -1;
}

// Two flags work together: the row's tells which icons are missing, the form's tells DoIdle that
// there is work at all. With only the first set, DoIdle would return early. A row that does not
// exist is ignored.
void TZubStueckListForm::MarkRowIconsPending(int row)
{
    if (TStueckRow *item = m_frame->GetRow(row)) {
        item->IconsPending = true;
        m_iconsPending = true;
    }
}

void TZubStueckListForm::MarkAllRowIconsPending()
{
    for (int i = 0; i < m_frame->RowCount(); ++i)
        m_frame->GetRow(i)->IconsPending = true;
    // Set even for an empty list, so the idle work runs once in that case too.
    m_iconsPending = true;
}

// --- icons -------------------------------------------------------------------------------

struct TZubStueckListForm::TRowIconContext {
    // Gathered once for a run of rows, so that settings and plug-ins are not looked up for each
    // row. The pointers are borrowed, so a context should not outlive the call it was made for.
    QList<TRowIconSlot> Slots;
    TAPIPluginManager *Plugins = nullptr;
    TZubConfig *Config = nullptr;
    TZubDbsBase *Database = nullptr;
    // the documents' language, where the document icons ask
    QString DokuLanguage;
    // whether the schematics icons ask, and the path they ask below
    bool Schematics = false;
    // Filled only when Schematics is true.
    TNavigationPath Path;
};

TZubStueckListForm::TRowIconContext TZubStueckListForm::RowIconContext()
{
    TRowIconContext context;
    context.Slots = PlanRowIcons(m_iconOrder, GetPluginIconCount());
    context.Plugins = GetApiPluginManagerOrNil();
    context.Config = GetConfig();
    context.Database = GetDbs();
    // The language stays empty when document links are off or the database cannot hold them;
    // AddKindIcons does not use it then.
    if (m_dokuEnabled && dynamic_cast<TZubDbs *>(context.Database))
        context.DokuLanguage = context.Config->GetDokuSprache();
    context.Schematics = SchematicIcons && EDocuAvailable(*context.Config);
    if (context.Schematics)
        GetNavigationPath(context.Path);
    return context;
}

void TZubStueckListForm::LoadIconOrder()
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    ::LoadIconOrder(*GetConfig(), m_iconOrder, [plugins](const QString &alias) {
        // -1 stands for an icon that cannot be found: no plug-in manager or an empty alias.
        return plugins && !alias.isEmpty() ? plugins->IconByName(alias) : -1;
    });
}

// Throws when the name is unknown or has no picture. During painting this leaves the row pending;
// the exception does not reach the paint event.
void TZubStueckListForm::AddBuiltInIcon(QList<TImagePosRec> &icons, const QString &name)
{
    const int index = m_icons.IconIndex(name);
    const QImage *picture = index < 0 ? nullptr : m_icons.GetPicture(index);
    if (!picture)
        throw QKException(u"Invalid parts list icon: "_s + name);
    TImagePosRec icon;
    icon.Name = name.toLatin1();
    icon.Picture = *picture;
    icon.PluginIconNumber = -1;
    icons.append(icon);
}

// Adds one icon at most. The document, schematics and notes kinds also write their result into the
// row's flag columns, so the call changes the row and not just the list. The row must exist, which
// SetRowIcons has checked.
void TZubStueckListForm::AddKindIcons(QList<TImagePosRec> &icons, quint8 kind, int pluginIcon,
    int row, const TRowIconContext &context)
{
    TStueckRow &item = *m_frame->GetRow(row);
    // Plug-in icons are dealt with first, as the hiding test below concerns the built-in kinds
    // only.
    if (kind == RowIconKind::Plugin) {
        if (!IsPluginIconVisible(pluginIcon, row))
            return;
        QString hint;
        TImagePosRec icon;
        icon.Picture = GetPluginIconPicture(pluginIcon, row, hint);
        icon.PluginIconNumber = pluginIcon;
        icons.append(icon);
        return;
    }
    // A hidden kind leaves here before its flag columns are written, so they keep what they held.
    if (context.Plugins && context.Plugins->IsBuiltInIconHidden(kind))
        return;
    TZubConfig &config = *context.Config;
    TZubDbsBase *database = context.Database;
    const auto value = [&item](int column) { return item.Value(column); };
    // Writes value and display text together, so that both say the same.
    const auto set = [&item](int column, const QString &text) {
        item.Values[column] = text;
        item.Texts[column] = text;
    };
    switch (kind) {
    case RowIconKind::Part:
        // An entry with a KArt is a part. Otherwise it is an assembly and shows the icon file of
        // its level, or the built-in picture if there is no file or it cannot be loaded.
        if (!value(PartsColumn::KArt).isEmpty()) {
            AddBuiltInIcon(icons, u"ImgBauteil"_s);
        } else {
            QString level;
            if (auto *dbs = dynamic_cast<TZubDbs *>(database))
                dbs->GetModuleEbene(value(PartsColumn::KSach), value(PartsColumn::KSver), level);
            const QString file = level.isEmpty() ? QString() : GetLevelIcon(config, level);
            QImage picture;
            if (!file.isEmpty() && picture.load(file)) {
                // RGB32 has no alpha channel, so the picture is drawn opaque.
                if (!IsLevelIconTransparent(config, level))
                    picture = picture.convertToFormat(QImage::Format_RGB32);
                TImagePosRec icon;
                icon.Name = "cImgUserIcon";
                icon.Picture = picture;
                icon.PluginIconNumber = -1;
                icons.append(icon);
            } else {
                AddBuiltInIcon(icons, u"ImgBaugruppe"_s);
            }
        }
        break;
    case RowIconKind::RelatedInfo:
        if (!m_relInfoAsButton && !NoInfoIcon && m_relatedInfoEnabled)
            AddBuiltInIcon(icons, u"ImgRelatedInfo"_s);
        break;
    case RowIconKind::Order:
        if (!m_orderAsButton && m_orderEnabled && item.Orderable)
            AddBuiltInIcon(icons, u"ImgShopBasket"_s);
        break;
    case RowIconKind::History:
        // The database version decides which letter counts: below 5.1 "H" gives the history icon,
        // from 5.1 on "S" gives the substitution icon. The tolerance is the one used for the sort
        // columns.
        if (config.GetDatabaseVersion() < 5.1 - 1e-9) {
            if (value(PartsColumn::Status) == u"H"_s)
                AddBuiltInIcon(icons, u"ImgHistory"_s);
        } else if (value(PartsColumn::Status) == u"S"_s) {
            AddBuiltInIcon(icons, u"ImgSubst"_s);
        }
        break;
    case RowIconKind::Updated:
        if (IsTrueFlagText(value(PartsColumn::UpdatedFlag)))
            AddBuiltInIcon(icons, u"ImgUpdate"_s);
        break;
    case RowIconKind::Documents: {
        QString hint;
        auto *dbs = dynamic_cast<TZubDbs *>(database);
        // What was read ahead is passed along. It is filled only while painting several rows; in
        // the idle work it is empty.
        const bool has = m_dokuEnabled && dbs
            && HasDokuLinks(*dbs, context.Plugins, ModuleNumber, ModuleVersion,
                value(PartsColumn::KMatnr), value(PartsColumn::KMver), value(PartsColumn::KSach),
                value(PartsColumn::KSver), context.DokuLanguage, m_filterDrawings, hint,
                &m_dokuAhead);
        set(PartsColumn::DocLinkFlag, has ? u"1"_s : u"0"_s);
        set(PartsColumn::DocLinkText, has ? hint : QString());
        if (has)
            AddBuiltInIcon(icons, u"ImgDoku"_s);
        break;
    }
    case RowIconKind::Schematics: {
        bool has = false;
        // Without schematics nothing is asked and the flag becomes "0", so an older "1" does not
        // stay behind.
        if (context.Schematics) {
            has = HasFromMechanikLinks(*database, context.Path, value(PartsColumn::KVari),
                value(PartsColumn::KVer), value(PartsColumn::KLfdnr), value(PartsColumn::KMatnr),
                value(PartsColumn::KMver), &m_mechanikAhead);
        }
        set(PartsColumn::SchematicFlag, has ? u"1"_s : u"0"_s);
        set(PartsColumn::SchematicText, QString());
        if (has)
            AddBuiltInIcon(icons, u"ImgEDocu"_s);
        break;
    }
    case RowIconKind::Notes: {
        // The member function is tested before the call, since the owner may have replaced it with
        // an empty one.
        const bool has = m_notesIcons && HasNotes && HasNotes(item);
        set(PartsColumn::Notes, has ? u"1"_s : u"0"_s);
        if (has)
            AddBuiltInIcon(icons, u"ImgNotiz"_s);
        break;
    }
    default:
        break;
    }
}

// Collects the icons in a list of their own and gives them to the row at the end, so a row whose
// icons fail with an exception keeps its old ones. It does not clear the pending flag.
bool TZubStueckListForm::SetRowIcons(int row, const TRowIconContext &context)
{
    if (!m_frame->GetRow(row))
        return false;
    QList<TImagePosRec> icons;
    for (const TRowIconSlot &slot : context.Slots)
        AddKindIcons(icons, slot.Kind, slot.PluginIcon, row, context);
    // Works on the complete list, as the position of an icon depends on those before it.
    PlaceRowIcons(icons);
    m_frame->GetRow(row)->Icons = icons;
    return true;
}

void TZubStueckListForm::ComputeRowIcons(int row)
{
    if (m_frame->GetRow(row) && SetRowIcons(row, RowIconContext()))
        m_frame->WidenIconColumnFor(row);
}

// Goes over the rows twice: first to collect what the links ask about, so that it can be read in
// one go, then to work out the icons from it.
void TZubStueckListForm::ComputePaintedRowIcons(int first, int last)
{
    // Called from the grid's paint event: nothing may leave it by an
    // exception. A row that fails stays pending for the idle work, which
    // deals with its failure.
    try {
        TZubDbsBase *database = GetDbs();
        if (!database || !database->IsConnected())
            return;
        // Hidden rows are passed over and stay pending for the idle work.
        const auto pending = [this](int row) {
            const TStueckRow *item = m_frame->GetRow(row);
            return item && item->IconsPending && !m_frame->IsRowHidden(row);
        };
        // what is read ahead holds for this paint only
        struct TAheadScope {
            TZubStueckListForm &form;
            // A destructor does the clearing, so it also happens on an exception and later calls
            // do not meet old answers.
            ~TAheadScope()
            {
                form.m_dokuAhead.Clear();
                form.m_mechanikAhead.Clear();
            }
        } scope { *this };
        QList<TDokuLinksAhead::TEntry> documents;
        QList<TMechanikLinksAhead::TEntry> schematics;
        for (int row = first; row <= last; ++row) {
            if (!pending(row))
                continue;
            const TStueckRow &item = *m_frame->GetRow(row);
            const QString material = item.Value(PartsColumn::KMatnr);
            const QString materialVer = item.Value(PartsColumn::KMver);
            documents.append({ ModuleNumber, ModuleVersion, material, materialVer });
            // the schematics links ask the row's own assembly
            if (item.Value(PartsColumn::KVari) == ModuleNumber
                && item.Value(PartsColumn::KVer) == ModuleVersion)
                schematics.append(
                    { item.Value(PartsColumn::KLfdnr), material, materialVer, item.EquipmentId });
        }
        auto *dbs = dynamic_cast<TZubDbs *>(database);
        // Reading ahead pays from two rows on; a single row asks for itself. With 30 pending rows
        // the 30 entries go into one call.
        if (m_dokuEnabled && dbs && documents.size() > 1)
            m_dokuAhead.Read(*dbs, GetConfig()->GetDokuSprache(), m_filterDrawings, documents);
        if (SchematicIcons && schematics.size() > 1 && EDocuAvailable(*GetConfig()))
            m_mechanikAhead.Read(*database, ModuleNumber, ModuleVersion, schematics);
        // Made once for the whole paint and only after the reading ahead.
        const TRowIconContext context = RowIconContext();
        int width = 0;
        for (int row = first; row <= last; ++row) {
            if (!pending(row))
                continue;
            TStueckRow *item = m_frame->GetRow(row);
            SetRowIcons(row, context);
            // Cleared only after the icons are set. If the third of five rows fails, the first two
            // are done and the other three stay pending.
            item->IconsPending = false;
            width = std::max(width, item->IconWidth());
        }
        // Widens the column once for the widest row: widths of 16, 48 and 32 give one call with
        // 48.
        m_frame->WidenIconColumn(width);
    } catch (const std::exception &e) {
        qCWarning(lcPartslistWidgets).noquote()
            << "row icons left to the idle work:" << GetExceptionMessage(e);
    }
}

void TZubStueckListForm::DoIdle(bool &done)
{
    // The base class goes first, so that its answer in done stands unless icons are left over
    // below.
    TZubViewerForm::DoIdle(done);
    TZubDbsBase *database = GetDbs();
    if (!database || !database->IsConnected())
        return;
    if (m_frame->UserResizedColumns()) {
        // Cleared before storing, so one change of width is stored once, even if the storing fails
        // with an exception.
        m_frame->ClearUserResizedColumns();
        if (m_frame->ColumnCount() > 0) {
            if (TZubUserSettings *settings = GetUserSettings())
                settings->PartsListSettings().StoreColumns(
                    m_frame->LayoutName(), m_frame->Columns(), *GetConfig());
        }
    }
    if (!m_iconsPending)
        return;
    // Works for about IdleSliceMs at a time, so a long list does not block the window. The
    // row-in-view test lets the visible rows be told from the rest.
    const TIconSliceResult result = ComputePendingRowIcons(
        m_frame->RowCount(), [this](int row) { return m_frame->GetRow(row); },
        [this](int row) { return m_frame->IsRowInView(row); },
        [this](int row) { ComputeRowIcons(row); }, IdleSliceMs);
    if (result.Finished) {
        m_iconsPending = false;
        // Only now are the icons of all rows known, so the column can be fitted to them.
        m_frame->FitIconColumn();
    } else if (!result.Failed) {
        // Asks for another idle round while rows are left. After a failure done is not changed but
        // the form's flag stays set, so the work is tried again at a later idle call and not at
        // once in a loop.
        done = false;
    }
}

#include "moc_zub_stueck_list_form.cpp"
