/*
 * Reads the parts list of a module from the database into grid rows that hold raw values next to
 * display texts. Load takes the field layout of the module's level, builds one select from it plus
 * the fields that filters and hooks need, and walks the result. TRowSplit divides each joined row
 * into records of three tables, which the restriction and the filters test before a row is built.
 * TDisplayTexts spares formatting the same value again. Substitution marks can be asked for in one
 * call after the walk, which relies on places and rows having the same order.
 */
#include "partslist/zub_parts_list_loader.h"

#include "authoring/zub_parts_list_select.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_clock.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace
{

const QString Katalog = u"KATALOG"_s;
const QString Mat = u"MAT"_s;
const QString Preise = u"PREISE"_s;
const QString EquipmentIdField = u"K_BMK"_s;

// The display texts of one column of a load, each value's made once while
// values repeat; a column whose values hardly repeat (positions, running
// numbers) stops keeping them.
class TDisplayTexts
{
public:
    // Returns the kept text of a value or has make produce it. The text may depend on nothing but
    // the value, as make is not called again for a value that is kept.
    template <class TMake> QString Text(const QString &value, const TMake &make)
    {
        if (m_off)
            return make();
        ++m_asked;
        const auto found = m_texts.constFind(value);
        if (found != m_texts.constEnd()) {
            ++m_found;
            return found.value();
        }
        QString text = make();
        // From the 64th request on, each miss checks whether at least a quarter of the requests
        // were hits. With 15 hits in 64 (60 < 64) keeping stops, with 16 it goes on. It stops for
        // good, and the texts held so far are released.
        if (m_asked >= TrialValues && m_found * 4 < m_asked) {
            m_off = true;
            m_texts = {};
        } else {
            m_texts.insert(value, text);
        }
        return text;
    }

private:
    static constexpr int TrialValues = 64;
    QHash<QString, QString> m_texts;
    int m_asked = 0;
    int m_found = 0;
    bool m_off = false;
};

// The progress display is updated at most this often.
constexpr qint64 ProgressIntervalMs = 200;

// Adds a clone, so the target owns its field and the source list stays untouched.
void CopyField(TStuecklistenFelder &target, const TStuecklistenFeld &field)
{
    std::unique_ptr<TStuecklistenFeld> copy = field.Clone();
    target.Add(std::move(copy));
}

// The joined row of the select split into the records of its three tables:
// field i of the row is the value of read field i (of a table the row holds
// that many fields of). The records keep their fields from row to row; only
// the values change, so no field is looked up by name per row.
class TRowSplit
{
public:
    // Both lists are held by reference: they must outlive this object and must not change while
    // rows are taken.
    TRowSplit(const TStuecklistenFelder &read, const TEbenenDaten &layout)
        : m_read(read)
        , m_layout(layout)
    {
    }

    TZubRecord Katalog;
    TZubRecord Mat;
    TZubRecord Preise;
    // The fixed key columns and the fields they show (null: none).
    std::vector<std::pair<int, const TZubField *>> KeyColumns;
    // Per layout field its table's field (null for plug-in fields and
    // fields of other tables).
    std::vector<const TZubField *> LayoutFields;
    // The material's key (null: not read).
    const TZubField *MatNr = nullptr;
    const TZubField *MatVer = nullptr;

    // Lets callers read a field that was not selected as empty, without testing for null.
    static QString Value(const TZubField *field) { return field ? field->Value() : QString(); }

    void Take(const TZubRecord &row)
    {
        // m_rowFields starts at -1, so the first row always sets up the records. Later rows of the
        // same size skip this and only copy values.
        if (row.FieldCount() != m_rowFields)
            Shape(row.FieldCount());
        for (const auto &[field, position] : m_targets)
            field->SetValue(row.GetField(position)->Value());
    }

private:
    TZubRecord *RecordOf(const QString &table)
    {
        // Inside the class the plain name means the record member, so the table name needs the
        // leading ::.
        if (table == ::Katalog)
            return &Katalog;
        if (table == ::Mat)
            return &Mat;
        if (table == ::Preise)
            return &Preise;
        return nullptr;
    }

    // The records' fields for rows of that many fields.
    void Shape(int rowFields)
    {
        // Everything is rebuilt together, because clearing the records invalidates the field
        // pointers gathered for the previous shape.
        m_rowFields = rowFields;
        Katalog.Clear();
        Mat.Clear();
        Preise.Clear();
        m_targets.clear();
        // Position i counts fields of other tables too, even though they get no target; the values
        // would otherwise land in the wrong fields.
        for (int i = 0; i < m_read.Count() && i < rowFields; ++i) {
            const TStuecklistenFeld &column = *m_read.GetFeld(i);
            if (TZubRecord *record = RecordOf(column.GetTableName())) {
                const QString name = column.GetFieldName();
                // The empty value creates the field, so that a pointer to it can be taken next.
                record->SetValue(name, QString());
                m_targets.emplace_back(record->FieldByName(name, true), i);
            }
        }
        KeyColumns.clear();
        static const std::pair<int, const char16_t *> keys[] = {
            { PartsColumn::KSach, u"K_SACH" }, { PartsColumn::KSver, u"K_SVER" },
            { PartsColumn::KArt, u"K_ART" }, { PartsColumn::KMatnr, u"K_MATNR" },
            { PartsColumn::KMver, u"K_MVER" }, { PartsColumn::KVari, u"K_VARI" },
            { PartsColumn::KVer, u"K_VER" }, { PartsColumn::KLfdnr, u"K_LFDNR" },
            { PartsColumn::KSeqnr, u"K_SEQNR" } };
        for (const auto &[column, name] : keys)
            KeyColumns.emplace_back(column, Katalog.FieldByName(QString::fromUtf16(name)));
        MatNr = Mat.FieldByName(u"M_MATNR"_s);
        MatVer = Mat.FieldByName(u"M_VER"_s);
        LayoutFields.clear();
        // Adds an entry for every layout field, null included, so that the index is the same as in
        // the layout.
        for (int i = 0; i < m_layout.Count(); ++i) {
            const TStuecklistenFeld &field = *m_layout.GetFeld(i);
            const TZubRecord *record = RecordOf(field.GetTableName());
            LayoutFields.push_back(record && !IsPluginVirtualFieldName(field.GetFieldName())
                    ? record->FieldByName(field.GetFieldName())
                    : nullptr);
        }
    }

    const TStuecklistenFelder &m_read;
    const TEbenenDaten &m_layout;
    int m_rowFields = -1;
    std::vector<std::pair<TZubField *, int>> m_targets;
};

} // namespace

// True for a name in square brackets: "[Abc]" counts, and so does "[]", for which Load then gets
// an empty plug-in name.
bool IsPluginVirtualFieldName(const QString &field)
{
    return field.size() >= 2 && field.startsWith(u'[') && field.endsWith(u']');
}

TPartsListLoader::TPartsListLoader(TZubDbsBase &database)
    : m_database(database)
{
}

TPartsListLoader::~TPartsListLoader() = default;

// Copies the level's fields into m_layout and strips those not to be shown. Without a description
// the layout stays empty, and rows then carry only the fixed columns.
void TPartsListLoader::SetupLayout(const QString &level)
{
    m_level = level;
    m_layout.Clear();
    TZubConfig &config = m_database.GetConfig();
    if (const IRefStuecklistenDescription description = config.GetStuecklistenDescriptionRef()) {
        if (const TEbenenDaten *source = description->GetDescription()->GetEbeneOrStandard(level))
            m_layout.Assign(source);
    }
    RemoveSpecialColumns(&m_layout);
    // Fields removed here are gone from the grid columns as well as from the select, since Load
    // derives both from m_layout.
    if (Hooks.HiddenFields)
        m_layout.DeleteNames(Hooks.HiddenFields());
    if (!PricesShown)
        m_layout.DeleteTable(Preise);
}

// Tells whether the catalogue record matches one of the given records in all key fields. An empty
// list lets nothing pass; Load skips the test altogether if it got no list.
bool TPartsListLoader::PassesRestriction(
    const TZubRecord &katalog, const TZubRecords &records) const
{
    QStringList keys;
    if (const IRefZubDataBaseDescription dictionary
        = m_database.GetConfig().GetDataBaseDescriptionRef()) {
        if (const TZubDataBaseTable *table = dictionary->GetDescription()->FindTable(Katalog))
            table->GetPrimaryKeyFields(keys);
    }
    // Without a dictionary or a key in it these three fields decide. An entry 10/1/5 then matches
    // a wanted 10/1/5 but not 10/1/6.
    if (keys.isEmpty())
        keys = { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
    for (int i = 0; i < records.Count(); ++i) {
        const TZubRecord &wanted = *records.GetRecord(i);
        bool equal = true;
        for (const QString &key : std::as_const(keys)) {
            if (wanted.ValueOrEmpty(key) != katalog.ValueOrEmpty(key)) {
                equal = false;
                break;
            }
        }
        if (equal)
            return true;
    }
    return false;
}

// Returns false only without a connection, and rows is then already empty. A module without
// entries gives true and no rows. A null records means no restriction, a null knownLevel that the
// level is looked up.
bool TPartsListLoader::Load(const QString &moduleNumber, const QString &moduleVersion,
    const TZubRecords *records, TStueckRowList &rows, const QString *knownLevel)
{
    rows.clear();
    if (!m_database.IsConnected())
        return false;
    TZubConfig &config = m_database.GetConfig();
    const double dbVersion = config.GetDatabaseVersion();
    // The small tolerance lets a version of 4.6 count even if the floating-point number lies a
    // hair below it.
    const bool withSeqNr = dbVersion >= 4.6 - 1e-9;
    const bool withSubstitutions = dbVersion >= 5.1 - 1e-9;
    const QString language = config.GetDataBaseSprache();

    // Stays empty if no level is given and the database is not a TZubDbs.
    QString level;
    if (knownLevel)
        level = *knownLevel;
    else if (auto *dbs = dynamic_cast<TZubDbs *>(&m_database))
        dbs->GetModuleEbene(moduleNumber, moduleVersion, level);
    SetupLayout(level);

    // the fields read from the tables; bracketed fields come from plug-ins
    TStuecklistenFelder mainList;
    // The order of mainList is the order of the selected columns, on which TRowSplit relies.
    // Invisible fields are read too, as their raw values are stored in the row.
    for (int i = 0; i < m_layout.Count(); ++i) {
        const TStuecklistenFeld &field = *m_layout.GetFeld(i);
        const QString table = field.GetTableName();
        // the select reads the three tables only, one column per field
        if (!IsPluginVirtualFieldName(field.GetFieldName())
            && (table == Katalog || table == Mat || table == Preise))
            CopyField(mainList, field);
    }
    // The record filter may need the level of an entry. Fields added from here on are read but get
    // no grid column, because those are counted from m_layout.
    if (m_database.GetOnFilterRecord() && mainList.IndexOfTableField(Katalog, u"K_EBENE"_s) < 0) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"KATALOG.K_EBENE"_s);
        mainList.Add(std::move(field));
    }
    if (Hooks.AdditionalFields) {
        for (const QString &name : Hooks.AdditionalFields(level)) {
            const QString trimmed = name.trimmed();
            // A name must have the form TABLE.FIELD: for "MAT.M_VER" the point is at 3, which
            // gives MAT and M_VER. Names without a table are passed over.
            const qsizetype point = trimmed.indexOf(u'.');
            if (point <= 0)
                continue;
            const QString table = trimmed.left(point);
            // The look into mainList also catches a name that the hook returns twice.
            if ((table != Katalog && table != Mat && table != Preise)
                || mainList.IndexOfTableField(table, trimmed.mid(point + 1)) >= 0)
                continue;
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(trimmed);
            mainList.Add(std::move(field));
        }
    }
    if (ReadEquipmentIds && mainList.IndexOfTableField(Katalog, EquipmentIdField) < 0) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(Katalog + u'.' + EquipmentIdField);
        mainList.Add(std::move(field));
    }
    // Replaces the select of the previous load and remains available after this one.
    m_lastSelect = std::make_unique<TPartsListSqlSelect>();
    m_lastSelect->BuildPartsListSelect(m_database, moduleNumber, moduleVersion, language,
        config.GetCurrency(), TPartsListSqlSelect::PriceCountry(config), mainList, false);

    const TZubQueryHandle query = m_database.CreateAbfrageSql(*m_lastSelect);
    if (Hooks.ProgressMaximum)
        Hooks.ProgressMaximum(std::max(1, m_database.AbfrageRecordCount(query)));

    TZubFilter *filter = m_database.GetFilter();
    const bool filterActive = filter && filter->IsActive();
    const TZubDbsBase::TFilterRecordEvent recordFilter = m_database.GetOnFilterRecord();
    // The reference is held until the end of the load, since the plain dictionary pointer is taken
    // from it.
    const IRefZubDataBaseDescription dictionaryRef = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary
        = dictionaryRef ? dictionaryRef->GetDescription() : nullptr;
    // The fixed columns come first, then one column per layout field, visible or not.
    const int columns = PartsColumn::FirstLayoutColumn + m_layout.Count();

    // the display of each shown field, looked up once for all rows; a
    // value's display text is made once a load (many rows of a list share
    // their unit, text number, material or price)
    std::vector<TVisHtmlFormat> formats(size_t(m_layout.Count()));
    // One store per field, as the same value can be displayed differently in two fields.
    std::vector<TDisplayTexts> displayTexts(size_t(m_layout.Count()));
    if (VisObject) {
        for (int i = 0; i < m_layout.Count(); ++i) {
            const TStuecklistenFeld &field = *m_layout.GetFeld(i);
            if (field.Visible)
                formats[size_t(i)] = VisObject->PrepareHtmlText(field.GetTableName(),
                    field.GetFieldName(), TVisObject::TypeOfField, dictionary);
        }
    }

    // the substitution marks are asked for all entries together after the rows
    const bool substitutionMarks = withSubstitutions && SubstitutionPageEnabled;
    // If the hook for many entries is set it takes precedence over asking for each row.
    const bool marksTogether = substitutionMarks && Hooks.SubstitutionsOf != nullptr;
    std::vector<TPartsListPlace> places;

    // what a row needs of each layout field, found once for all rows
    struct TLayoutField {
        QString Table;
        QString Name;
        QString PluginName; // a plug-in field's name without its brackets
        bool Plugin = false;
        bool Visible = false;
        bool Price = false;
    };
    std::vector<TLayoutField> layoutFields(size_t(m_layout.Count()));
    bool anyPrice = false;
    for (int i = 0; i < m_layout.Count(); ++i) {
        const TStuecklistenFeld &field = *m_layout.GetFeld(i);
        TLayoutField &target = layoutFields[size_t(i)];
        target.Table = field.GetTableName();
        target.Name = field.GetFieldName();
        target.Plugin = IsPluginVirtualFieldName(target.Name);
        // Cuts off both brackets: "[Abc]" becomes "Abc".
        if (target.Plugin)
            target.PluginName = target.Name.mid(1, target.Name.size() - 2);
        target.Visible = field.Visible;
        target.Price = target.Table == Preise;
        anyPrice = anyPrice || target.Price;
    }

    // The clock starts here, so a load that takes less than the interval reports no progress.
    qint64 lastProgress = ClockMs();
    int taken = 0;
    TZubRecord joined;
    // Created only now that mainList is complete. The three references below stay valid for all
    // rows, as Take changes the records in place.
    TRowSplit split(mainList, m_layout);
    const TZubRecord &katalog = split.Katalog;
    const TZubRecord &mat = split.Mat;
    const TZubRecord &preise = split.Preise;
    while (!m_database.AbfrageEof(query)) {
        // Skipped rows count too, since the maximum was the number of records in the query.
        ++taken;
        if (Hooks.Progress && ClockMs() - lastProgress >= ProgressIntervalMs) {
            lastProgress = ClockMs();
            Hooks.Progress(taken);
        }
        // the row is read once and split into its three tables
        m_database.AbfrageGetRecord(query, joined);
        split.Take(joined);

        // The tests run one after the other, and each is made only if the earlier ones let the row
        // through.
        bool skip = false;
        if (recordFilter)
            recordFilter(m_database, Katalog, skip, query);
        if (!skip && records && !PassesRestriction(katalog, *records))
            skip = true;
        // A failed price filter does not drop the row, it only empties its price fields further
        // down.
        bool pricePasses = true;
        if (!skip && filterActive) {
            if (!filter->RecordPasses(Katalog, katalog) || !filter->RecordPasses(Mat, mat))
                skip = true;
            else
                pricePasses = filter->RecordPasses(Preise, preise);
        }
        if (skip) {
            // The query must move on here as well, or the loop would meet the same row forever.
            m_database.AbfrageNext(query);
            continue;
        }

        auto row = std::make_unique<TStueckRow>(columns);
        // Writes value and text alike, for columns that need no formatting.
        auto set = [&row](int column, const QString &value) {
            row->Values[column] = value;
            row->Texts[column] = value;
        };
        set(PartsColumn::DocLinkFlag, u"0"_s);
        set(PartsColumn::SchematicFlag, u"0"_s);
        for (const auto &[column, field] : split.KeyColumns)
            set(column, split.Value(field));
        // Databases below 4.6 count as having no sequence number, so the column is emptied
        // whatever was read.
        if (!withSeqNr)
            set(PartsColumn::KSeqnr, QString());

        // Databases from 5.1 on mark substitutions with S, older ones may show the material's own
        // status. With marksTogether the column stays empty for now and is filled after the loop.
        QString status;
        if (withSubstitutions) {
            // (the key columns hold the row's key as read)
            if (marksTogether)
                places.push_back({ row->Values[PartsColumn::KVari], row->Values[PartsColumn::KVer],
                    row->Values[PartsColumn::KLfdnr], row->Values[PartsColumn::KMatnr],
                    row->Values[PartsColumn::KMver] });
            else if (substitutionMarks && Hooks.HasSubstitutions
                && Hooks.HasSubstitutions(katalog))
                status = u"S"_s;
        } else if (HistoryPageEnabled && !split.Value(split.MatNr).isEmpty()) {
            status = mat.ValueOrEmpty(u"M_STATUS"_s);
            // H remains only if the hook confirms a history for this material; without a hook it
            // is cleared. Other status values are kept as read.
            if (status == u"H"_s
                && !(Hooks.HasHistory
                    && Hooks.HasHistory(mat.Value(u"M_MATNR"_s), mat.ValueOrEmpty(u"M_VER"_s))))
                status.clear();
        }
        set(PartsColumn::Status, status);

        for (int i = 0; i < m_layout.Count(); ++i) {
            const TLayoutField &field = layoutFields[size_t(i)];
            const int column = PartsColumn::FirstLayoutColumn + i;
            const QString &table = field.Table;
            const QString &name = field.Name;
            QString value;
            if (field.Plugin) {
                // Plug-in values exist for materials and catalogue entries only; the hook gets the
                // record of the matching table. Otherwise the value stays empty.
                if (Hooks.VirtualFieldValue && (table == Mat || table == Katalog))
                    value = Hooks.VirtualFieldValue(
                        table, field.PluginName, language, table == Mat ? mat : katalog);
            } else {
                value = split.Value(split.LayoutFields[size_t(i)]);
            }
            // The raw value is stored before the check for visibility, so hidden fields have a
            // value but no text.
            row->Values[column] = value;
            if (!field.Visible)
                continue;
            QString text;
            // The hook comes first, and its text is not kept for other rows, as it may depend on
            // the whole entry and not just on this value.
            if (!(Hooks.DisplayText
                    && Hooks.DisplayText(level, table, name, preise, mat, katalog, text))) {
                if (!VisObject) {
                    text = value;
                } else {
                    // Keeping texts by value alone works because format and language do not change
                    // during a load.
                    text = displayTexts[size_t(i)].Text(value, [&] {
                        return VisObject->GetHtmlText(formats[size_t(i)], value, true, language);
                    });
                }
            }
            row->Texts[column] = text;
        }
        // Done after the texts are made, so it also removes price texts that came from the hook.
        if (!pricePasses && anyPrice) {
            for (int i = 0; i < m_layout.Count(); ++i) {
                if (layoutFields[size_t(i)].Price) {
                    row->Values[PartsColumn::FirstLayoutColumn + i].clear();
                    row->Texts[PartsColumn::FirstLayoutColumn + i].clear();
                }
            }
        }

        // Either a number or a version is enough to count as material.
        const bool hasMaterial
            = !split.Value(split.MatNr).isEmpty() || !split.Value(split.MatVer).isEmpty();
        // The hook can only refuse: an entry without material is not orderable whatever it would
        // say, and it is not even asked.
        row->Orderable = hasMaterial
            && (!Hooks.IsEntryOrderable || Hooks.IsEntryOrderable(level, katalog, mat));
        if (ShowUpdatedMark)
            set(PartsColumn::UpdatedFlag,
                katalog.IsUpdated() || mat.IsUpdated() ? u"1"_s : u"0"_s);
        if (ReadEquipmentIds)
            row->EquipmentId = katalog.ValueOrEmpty(EquipmentIdField);
        row->IconsPending = true;
        // Each row that gets here added exactly one place if marks are asked for together, which
        // keeps both lists in step. A new continue between the two would shift the marks.
        rows.push_back(std::move(row));
        m_database.AbfrageNext(query);
    }
    // Closed before the marks are fetched, so the hook does not run while this query is open.
    m_database.AbfrageClose(query);
    if (marksTogether && !places.empty()) {
        const std::vector<bool> marks = Hooks.SubstitutionsOf(places);
        // marks[i] belongs to rows[i]: false, true marks the second row only. If the answer is
        // shorter than the list, the remaining rows stay unmarked.
        for (size_t i = 0; i < rows.size() && i < marks.size(); ++i) {
            if (marks[i]) {
                rows[i]->Values[PartsColumn::Status] = u"S"_s;
                rows[i]->Texts[PartsColumn::Status] = u"S"_s;
            }
        }
    }
    return true;
}
