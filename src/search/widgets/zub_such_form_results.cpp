// The result grid's rows of a search form: ordering the chosen hits, the
// assemblies and part rows that hits bring (their icons and context kept over
// the searches), schematic and substitution hits, and what is chosen in the
// grid. The forms' editors and the run of a search are in zub_such_form.cpp.

#include "search/widgets/zub_such_form.h"

#include "search/widgets/zub_search_form_services.h"
#include "search/widgets/zub_search_paint_hold.h"
#include "search/widgets/zub_search_value_editor.h"
#include "search/zub_auto_completion.h"
#include "search/zub_module_hierarchie_net.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_navigation_path.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_edit_controls.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// Relies on the order answer MakePartRow has already put into K_BESTFLAG, so the order rules are
// not run again here. The result list is emptied first, so without a grid the caller gets an empty
// list, not the records of an earlier call.
void TZubSuchFormWithResultGrid::CollectOrderable(TZubRecords &records)
{
    records.Clear();
    if (!m_grid)
        return;
    TZubRecords selected;
    m_grid->CollectSelected(selected, u"ImgBauteil"_s);
    for (int i = 0; i < selected.Count(); ++i) {
        const TZubRecord *row = selected.GetRecord(i);
        // Only "1" or "true" in any case counts. An empty flag is refused here, while the fallback
        // in EntryOrderable lets an empty flag pass.
        const QString flag = row->ValueOrEmpty(u"K_BESTFLAG"_s);
        // The selected records die with the local list at the end of this method, so the caller
        // gets its own copies.
        if (flag == u"1"_s || flag.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            records.Add(std::make_unique<TZubRecord>(*row));
    }
}

// The switch is kept in the form even without a grid, because Order and HasOrderableSelection test
// the member and not the grid.
void TZubSuchFormWithResultGrid::SetOrderingEnabled(bool on)
{
    m_orderingEnabled = on;
    if (m_grid)
        m_grid->SetOrderingEnabled(on);
}

// Copies the selected part rows just to count them, so the cost grows with the selection. The
// switch is tested first to spare that work.
bool TZubSuchFormWithResultGrid::HasOrderableSelection()
{
    if (!m_orderingEnabled)
        return false;
    TZubRecords records;
    CollectOrderable(records);
    return records.Count() > 0;
}

void TZubSuchFormWithResultGrid::Order(bool several)
{
    if (!m_grid || !m_orderingEnabled)
        return;
    TZubAppEvents &events = ZubAppEvents();
    // With several set, a selection of exactly one row still takes the single path below. No
    // selected row at all ends here with nothing collected and nothing ordered.
    if (several && m_grid->Grid()->GetSelectedCount() != 1) {
        TZubRecords records;
        CollectOrderable(records);
        if (events.OnAddRecordsToBasket && records.Count() > 0)
            events.OnAddRecordsToBasket(this, &records, false, true, nullptr, 0);
        return;
    }
    const TZubRecord *record = nullptr;
    QString type;
    // The type is only meaningful once GetSelected has succeeded, so the order of these tests
    // matters. Document, schematic and substitution rows stop here.
    if (!m_grid->GetSelected(record, type) || type != u"ImgBauteil"_s)
        return;
    const QString kVari = record->ValueOrEmpty(u"K_VARI"_s);
    const QString kLfdnr = record->ValueOrEmpty(u"K_LFDNR"_s);
    // An empty K_VER is allowed and passed on, but without the assembly number or the row number
    // the part cannot be named. The handler is tested too, since calling an empty std::function
    // throws.
    if (kVari.isEmpty() || kLfdnr.isEmpty() || !events.OnAddToBasket)
        return;
    events.OnAddToBasket(this, kVari, 0, 0, kLfdnr, record->ValueOrEmpty(u"K_VER"_s));
}

// Builds the rules anew for each call. Code that asks for many rows should take EntryOrderable
// once, as PartRowContext does.
bool TZubSuchFormWithResultGrid::IsEntryOrderable(
    const TZubRecord &row, const TZubRecord *material)
{
    return EntryOrderable()(row, material);
}

// Returns a function that holds its own copy of the rules and no pointer to the form. Without a
// TZubDbs or a registered service the copy is empty, and the function decides by the row's own
// flag.
TEntryOrderable TZubSuchFormWithResultGrid::EntryOrderable()
{
    // the order rules of the orders folder
    auto *database = qobject_cast<TZubDbs *>(SafeDbs());
    const TEntryOrderableService &service = EntryOrderableService();
    TEntryOrderable rules = database && service ? service(*database) : TEntryOrderable();
    return [rules](const TZubRecord &row, const TZubRecord *material) {
        // A row without a material number is refused before any rule is asked, whatever its flag
        // says.
        if (row.ValueOrEmpty(u"K_MATNR"_s).isEmpty())
            return false;
        if (rules)
            return rules(row, material);
        // without them: a row that names a material and was not marked as
        // not orderable
        const QString flag = row.ValueOrEmpty(u"K_BESTFLAG"_s).trimmed();
        // Only an explicit no refuses the row: " 0 " (trimmed) and "False" give false, while an
        // empty flag or "1" gives true.
        return flag != u"0"_s && flag.compare(u"false"_s, Qt::CaseInsensitive) != 0;
    };
}

// Answers from m_assemblyIcons when it can, else derives the icon from the assembly's level. In a
// batch it runs after GetPartsListRowsTexts has been given m_assemblyHeads, so that head rows read
// there can be used again.
QString TZubSuchFormWithResultGrid::AssemblyIcon(const QString &kVari, const QString &kVer)
{
    const auto known = m_assemblyIcons.constFind({ kVari, kVer });
    if (known != m_assemblyIcons.constEnd())
        return known.value();
    auto *database = qobject_cast<TZubDbs *>(SafeDbs());
    TZubConfig *config = SafeConfig();
    QString icon;
    if (database && config) {
        // the head row the row texts of the assembly's hits read, if they did
        const TZubRecord *head = nullptr;
        // The heads are nested: first by assembly number and version, then by table name. Using
        // find instead of the index operator keeps a mere lookup from adding empty entries.
        const auto heads = m_assemblyHeads.find({ kVari, kVer });
        if (heads != m_assemblyHeads.end()) {
            const auto read = heads->second.find(ZubTable::KATALOG.toString());
            if (read != heads->second.end())
                head = read->second.get();
        }
        QString level;
        database->GetModuleEbene(kVari, kVer, level, head);
        icon = GetLevelIcon(*config, level);
    }
    // Covers both a level without an icon and an unreachable database or configuration. The
    // default is cached like a real icon and stays until ForgetCatalogueRecords.
    if (icon.isEmpty())
        icon = u"ImgBaugruppe"_s;
    m_assemblyIcons.insert({ kVari, kVer }, icon);
    return icon;
}

// The reference points into m_partRowContext and ends with ForgetPartRowContext, so do not hold it
// across a call that may forget the context.
const TZubSuchFormWithResultGrid::TPartRowContext &TZubSuchFormWithResultGrid::PartRowContext()
{
    if (!m_partRowContext) {
        const QString hint = TranslateW(u"!!Bestellung"_s);
        m_partRowContext = TPartRowContext { DatabaseLanguage(), EntryOrderable(),
            { u"ImgShopBasket"_s }, { { u"ImgShopBasket"_s, hint } } };
    }
    return *m_partRowContext;
}

bool TZubSuchFormWithResultGrid::AssemblyShowable(const QString &kVari, const QString &kVer)
{
    const TAssemblyLinkCheckService &check = AssemblyLinkCheckService();
    // Without a check service every assembly counts as showable. That answer is not cached, so a
    // service registered later is still asked.
    if (!check)
        return true;
    const auto known = m_showableAssemblies.constFind({ kVari, kVer });
    if (known != m_showableAssemblies.constEnd())
        return known.value();
    const bool showable = check(kVari, kVer);
    m_showableAssemblies.insert({ kVari, kVer }, showable);
    return showable;
}

void TZubSuchFormWithResultGrid::ForgetPartRowContext()
{
    m_partRowContext.reset();
    m_showableAssemblies.clear();
}

// The icons are derived from the head rows, so both are dropped together; otherwise icons of
// forgotten records would live on.
void TZubSuchFormWithResultGrid::ForgetCatalogueRecords()
{
    m_assemblyIcons.clear();
    m_assemblyHeads.clear();
}

// A batch of one. Outside a search run each call makes the row context again, so many hits belong
// in one AddPartResults call.
int TZubSuchFormWithResultGrid::AddPartResult(const TStuecklistenFelder &layout,
    const QString &kVari, const QString &kVer, const QString &kLfdnr)
{
    return AddPartResults(layout, { { kVari, kVer, kLfdnr } });
}

// Three numberings run side by side: i counts all hits, r only the showable ones, and the made
// rows only those with both a row and a material. The loops below must advance each counter under
// exactly the condition that filled its list, or texts and counts land on the wrong hit.
int TZubSuchFormWithResultGrid::AddPartResults(const TStuecklistenFelder &layout,
    const QList<QStringList> &hits, const std::function<void(int)> &afterEach,
    const TKnownPartRows *known, const TKnownTexts *knownTexts, TKnownTexts *readTexts)
{
    const auto report = [&](int added) {
        if (afterEach)
            afterEach(added);
        return added;
    };
    auto *database = qobject_cast<TZubDbs *>(SafeDbs());
    if (!database || !m_grid) {
        // The callback still comes once per hit, so a caller that counts along sees every hit even
        // when nothing can be added.
        for (qsizetype i = 0; i < hits.size(); ++i)
            report(0);
        return 0;
    }
    // outside a search run nothing is kept from an earlier call
    if (!m_searchRunning)
        ForgetPartRowContext();
    // the hits whose assembly a catalogue page can show, with the rows the
    // search read with them
    QList<bool> shown;
    QList<QStringList> rowKeys;
    std::vector<const TKnownPartRow *> given;
    shown.reserve(hits.size());
    rowKeys.reserve(hits.size());
    given.reserve(size_t(hits.size()));
    for (qsizetype i = 0; i < hits.size(); ++i) {
        const QStringList &hit = hits.at(i);
        const QString kVari = hit.value(0);
        const QString kVer = hit.value(1);
        // NoLinkCheck comes first, so with it set the link check is never asked.
        const bool ok = NoLinkCheck || AssemblyShowable(kVari, kVer);
        shown.append(ok);
        if (!ok)
            continue;
        rowKeys.append({ kVari, kVer, hit.value(2) });
        // The known rows are numbered by hit (i), not by showable hit, and the vector may be
        // shorter than the hits. The pointer taken next leads into the caller's vector, which must
        // stay unchanged during this call.
        const bool read = known && size_t(i) < known->size() && (*known)[size_t(i)];
        given.push_back(read ? &*(*known)[size_t(i)] : nullptr);
    }
    // their rows, the rows' materials and the texts, each read together (the
    // rows and materials the search read with its hits are taken as read);
    // each hit's row and material looked up once
    const QStringList rowKeyNames { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
    const size_t rowCount = size_t(rowKeys.size());
    QList<QStringList> unreadRows;
    for (size_t r = 0; r < rowCount; ++r) {
        if (!given[r])
            unreadRows.append(rowKeys.at(qsizetype(r)));
    }
    TZubKeyedRecords rows;
    if (!unreadRows.isEmpty())
        rows.Read(*database, u"KATALOG"_s, rowKeyNames, unreadRows);
    const auto materialKey = [](const TZubRecord &row) {
        return QStringList { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) };
    };
    std::vector<const TZubRecord *> rowOf(rowCount, nullptr);
    QList<QStringList> materialKeys;
    for (size_t r = 0; r < rowCount; ++r) {
        // Points either into the caller's known rows or into the local record set, so neither may
        // change from here on. A null entry means the row was not found; its hit adds nothing.
        rowOf[r] = given[r] ? &given[r]->Row : rows.Find(rowKeys.at(qsizetype(r)));
        // A known row that came without its material still needs one, so its key goes into the
        // common read.
        if (given[r] && given[r]->Material)
            continue;
        if (rowOf[r])
            materialKeys.append(materialKey(*rowOf[r]));
    }
    TZubKeyedRecords materials;
    if (!materialKeys.isEmpty())
        materials.Read(*database, u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, materialKeys);
    std::vector<const TZubRecord *> materialOf(rowCount, nullptr);
    QList<TZubDbs::TPartsListTextRow> textRows;
    textRows.reserve(qsizetype(rowCount));
    for (size_t r = 0; r < rowCount; ++r) {
        if (!rowOf[r])
            continue;
        materialOf[r] = given[r] && given[r]->Material ? &*given[r]->Material
                                                       : materials.Find(materialKey(*rowOf[r]));
        // Only rows with a material ask for texts, so the text list can be shorter than the row
        // list. That is why nextText counts separately from nextRow.
        if (materialOf[r])
            textRows.append(TZubDbs::TPartsListTextRow { rowOf[r], materialOf[r] });
    }
    const TPartRowContext &context = PartRowContext();
    QList<QStringList> texts;
    // Must run before the rows are made: it is handed m_assemblyHeads, where AssemblyIcon then
    // looks for head rows.
    database->GetPartsListRowsTexts(texts, context.Language, QString(), textRows, nullptr, true,
        layout, &m_assemblyHeads, knownTexts, readTexts);

    // the grid takes the rows in one insertion; the hits are told in order
    // once they are in
    std::vector<TSearchResultRow> made;
    made.reserve(size_t(hits.size()));
    QList<qsizetype> madeFor; // the hit of each made row
    madeFor.reserve(qsizetype(rowCount));
    qsizetype nextText = 0;
    size_t nextRow = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        if (!shown.at(i))
            continue;
        // Advances for every showable hit, before the tests for a missing row or material. Moved
        // below them, it would pair later hits with the wrong row.
        const size_t r = nextRow++;
        const TZubRecord *row = rowOf[r];
        if (!row)
            continue;
        const QStringList &hit = hits.at(i);
        const QString assemblyIcon = AssemblyIcon(hit.value(0), hit.value(1));
        const TZubRecord *material = materialOf[r];
        if (!material)
            continue;
        made.push_back(
            MakePartRow(layout, *row, *material, texts.at(nextText++), assemblyIcon, context));
        madeFor.append(i);
    }
    // The pointers are taken only after the vector is complete, so no later growth can move the
    // rows they lead to.
    QList<const TSearchResultRow *> gridRows;
    gridRows.reserve(qsizetype(made.size()));
    for (const TSearchResultRow &one : made)
        gridRows.append(&one);
    const QList<bool> inGrid = m_grid->AddResults(gridRows);
    int added = 0;
    qsizetype nextMade = 0;
    for (qsizetype i = 0; i < hits.size(); ++i) {
        // madeFor rises, so one cursor is enough. With three hits, the second not showable and the
        // first without a material, madeFor is {2}; the callback gets 0, 0, 1 and the method
        // returns 1 if the grid took the row.
        const bool isMade = nextMade < madeFor.size() && madeFor.at(nextMade) == i;
        const int one = isMade && inGrid.value(nextMade) ? 1 : 0;
        if (isMade)
            ++nextMade;
        added += report(one);
    }
    return added;
}

// Needs m_grid to exist, which AddPartResults has checked. The returned row keeps a pointer to the
// layout, so the layout must outlive it.
TSearchResultRow TZubSuchFormWithResultGrid::MakePartRow(const TStuecklistenFelder &layout,
    const TZubRecord &row, const TZubRecord &material, const QStringList &texts,
    const QString &assemblyIcon, const TPartRowContext &context)
{
    const QString kVari = row.ValueOrEmpty(u"K_VARI"_s);
    const QString kVer = row.ValueOrEmpty(u"K_VER"_s);
    const QString kLfdnr = row.ValueOrEmpty(u"K_LFDNR"_s);
    QString partIcon = u"ImgBauteil"_s;
    const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
    const QString sver = row.ValueOrEmpty(u"K_SVER"_s);
    // A row that names an assembly in K_SACH or K_SVER shows that assembly's icon. Its result type
    // stays "ImgBauteil", so it can still be selected and ordered as a part.
    if (!sach.isEmpty() || !sver.isEmpty())
        partIcon = AssemblyIcon(sach, sver);

    TSearchResultRow hit;
    const bool orderable = context.Orderable(row, &material);
    if (orderable) {
        // The lists are implicitly shared Qt containers; appending plug-in icons below detaches
        // this row's copy and leaves the context's lists untouched.
        hit.LinkTargets = context.BasketTargets;
        hit.LinkHints = context.BasketHints;
    }
    if (!m_pluginIcons.isEmpty()) {
        if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil()) {
            TPluginRow pluginRow;
            pluginRow.View = u"K"_s;
            pluginRow.Values = { kVari, kVer, kLfdnr, sach, sver, row.ValueOrEmpty(u"K_MATNR"_s),
                row.ValueOrEmpty(u"K_MVER"_s) };
            for (int icon : std::as_const(m_pluginIcons)) {
                // An icon that is hidden for this row, or has no picture, is skipped entirely, so
                // it leaves no link target behind.
                if (!plugins->IsIconVisible(icon, pluginRow))
                    continue;
                QImage picture;
                QString hint;
                if (!plugins->GetIconPicture(icon, picture, pluginRow, hint))
                    continue;
                // Icon 7 becomes the target "Plugin_7". The grid is given the picture under that
                // name before the row refers to it.
                const QString target = u"Plugin_"_s + QString::number(icon);
                m_grid->IconIndex(target, &picture);
                hit.LinkTargets.append(target);
                hit.LinkHints.insert(target, hint);
            }
        }
    }
    hit.ResultType = u"ImgBauteil"_s;
    hit.IconNames = { partIcon, assemblyIcon };
    static const QStringList keyNames { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s, u"K_BESTFLAG"_s };
    hit.KeyNames = keyNames;
    // The values follow the order of keyNames. The last one is the computed answer, not the stored
    // flag: a row with K_BESTFLAG "1" but no material number gets "0".
    hit.KeyValues = { kVari, kVer, kLfdnr, orderable ? u"1"_s : u"0"_s };
    hit.RowTexts = texts;
    hit.Layout = &layout;
    hit.Language = context.Language;
    return hit;
}

// Has no field layout; the texts travel as pairs of caption key and value instead.
int TZubSuchFormWithResultGrid::AddSchematicResult(const TEDocuSearchResultRecord &hit,
    const QString &name, const QString &description, const QString &properties,
    const QString &pathText)
{
    if (!m_grid)
        return 0;
    TSearchResultRow row;
    row.ResultType = u"ImgEDocu"_s;
    row.IconNames = { hit.GetIconName() };
    row.EDocu = &hit;
    row.CaptionValues = { { u"!!Nummer"_s, name }, { u"!!Bezeichnung"_s, description },
        { u"!!Eigenschaften"_s, properties }, { u"!!Schaltplan"_s, pathText } };
    row.Language = DatabaseLanguage();
    m_grid->AddResult(row);
    return 1;
}

// Adds the row even when its records cannot be read; the texts are then empty, but the row still
// carries the substitution itself.
int TZubSuchFormWithResultGrid::AddSubstitutionResult(
    const TStuecklistenFelder &layout, const TSubstSearch &result)
{
    if (!m_grid)
        return 0;
    TZubDbsBase *database = SafeDbs();
    const QString language = DatabaseLanguage();
    QStringList texts;
    TZubRecord material;
    TZubRecord item;
    // The tests stop at the first failure, so the field loop runs only with both records read.
    if (database
        && database->ReadRecord(material, u"MAT"_s, { result.Item.SI_MATNR, result.Item.SI_MVER },
            { u"M_MATNR"_s, u"M_VER"_s })
        && database->ReadRecord(item, u"S_ITEMS"_s,
            { result.Item.SI_ST_NR, result.Item.SI_ST_VER, result.Item.SI_MATNR,
                result.Item.SI_MVER },
            { u"SI_ST_NR"_s, u"SI_ST_VER"_s, u"SI_MATNR"_s, u"SI_MVER"_s })) {
        for (int i = 0; i < layout.Count(); ++i) {
            const TStuecklistenFeld *field = layout.GetFeld(i);
            const QString table = field->GetTableName();
            QString value;
            if (table == u"S_ITEMS"_s)
                value = item.ValueOrEmpty(field->GetFieldName());
            else if (table == u"MAT"_s)
                value = material.ValueOrEmpty(field->GetFieldName());
            // A lone tab counts as empty. It has to go before the language step, which would
            // otherwise look it up as a text number.
            if (value == u"\t"_s)
                value.clear();
            // For such a field the value is the number of a text and is replaced by the text
            // itself. The field's own language wins; the database language serves fields that name
            // none.
            if (field->MultiLanguage && !value.isEmpty()) {
                QString text;
                database->GetText(field->Name(),
                    field->Language.isEmpty() ? language : field->Language, text, true, value);
                value = text;
            }
            texts.append(value);
        }
    }
    // Keeps one text per layout field: after a failed read a layout of five fields gets five empty
    // texts.
    while (texts.size() < layout.Count())
        texts.append(QString());
    TSearchResultRow row;
    row.ResultType = u"ImgSubst"_s;
    row.IconNames = { u"ImgSubst"_s };
    row.Subst = &result;
    row.RowTexts = texts;
    row.Layout = &layout;
    row.Language = language;
    m_grid->AddResult(row);
    return 1;
}

// The outputs are emptied first, so a false return never leaves values of an earlier selection
// behind.
bool TZubSuchFormWithResultGrid::GetSelectedDocument(
    QString &word, QString &language, QString &version, QString &number)
{
    word.clear();
    language.clear();
    version.clear();
    number.clear();
    const TZubRecord *record = nullptr;
    QString type;
    if (!m_grid || !m_grid->GetSelected(record, type) || type != u"ImgDoku"_s)
        return false;
    word = record->ValueOrEmpty(TFormSearchResultGrid::ResultWordField);
    language = record->ValueOrEmpty(u"D_SPRACH"_s);
    version = record->ValueOrEmpty(u"D_VER"_s);
    number = record->ValueOrEmpty(u"D_NR"_s);
    return true;
}

// The hit stays owned by the grid's entry; the caller must neither delete it nor keep it beyond
// that entry.
const TEDocuSearchResultRecord *TZubSuchFormWithResultGrid::GetSelectedSchematicHit()
{
    TResultEntryInfo *entry = nullptr;
    QString type;
    if (!m_grid || !m_grid->GetSelectedEntry(entry, type) || type != u"ImgEDocu"_s || !entry)
        return nullptr;
    return entry->EDocu.get();
}

// Accepts every result type, so the caller has to look at type before using the entry.
bool TZubSuchFormWithResultGrid::GetSelectedEntry(TResultEntryInfo *&entry, QString &type)
{
    entry = nullptr;
    type.clear();
    return m_grid && m_grid->GetSelectedEntry(entry, type);
}

// Succeeds only for "ImgBauteil" rows and reads back the three keys MakePartRow stored; together
// they name the KATALOG row.
bool TZubSuchFormWithResultGrid::GetSelectedPart(
    QString &number, QString &version, QString &rowNumber)
{
    number.clear();
    version.clear();
    rowNumber.clear();
    const TZubRecord *record = nullptr;
    QString type;
    if (!m_grid || !m_grid->GetSelected(record, type) || type != u"ImgBauteil"_s)
        return false;
    number = record->ValueOrEmpty(u"K_VARI"_s);
    version = record->ValueOrEmpty(u"K_VER"_s);
    rowNumber = record->ValueOrEmpty(u"K_LFDNR"_s);
    return true;
}
