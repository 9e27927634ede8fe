// The database object's structure work: bringing the open database up to the
// data dictionary, checking one table's fields and indexes and the missing
// tables, the character test and emptying tables.

#include "catalogue/zub_dbs_base.h"

#include "catalogue/catalogue_logging.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// Tables whose fields take over the length of an older table's field when a
// database moves up from a version below the lower bound.
struct TFixForCorrectLengthFirstCreate {
    // A fix runs when the old version is below lower + 0.01 and the new version has reached upper,
    // so lower itself still counts as old.
    double lower;
    double upper;
    const char16_t *sourceTable;
    const char16_t *sourceField;
    const char16_t *targetTable;
    const char16_t *targetField;
};

// Both fields of a row are looked up by name in the dictionary at run time, so a name that is not
// found there makes the row do nothing instead of failing.
constexpr TFixForCorrectLengthFirstCreate LengthFixes[] = {
    { 3.5, 3.6, u"POOL", u"P_IMAGES", u"POOLENTRY", u"PE_IMAGES" },
    { 3.5, 3.6, u"POOL", u"P_VER", u"POOLENTRY", u"PE_VER" },
};

// Gives the target fields of the length table their source's length class and
// size; true when a field changed.
bool ApplyLengthFixes(TZubDataBaseDescription &target, double oldVersion, double newVersion)
{
    bool changed = false;
    for (const TFixForCorrectLengthFirstCreate &fix : LengthFixes) {
        // With the bounds 3.5 and 3.6, a move from 3.5 to 6.1 passes, as 3.6 <= 6.1 and 3.5 <
        // 3.51; a move from 3.6 to 6.1 is skipped, as 3.6 is not below 3.51. The 0.01 also absorbs
        // a rounded 3.5.
        if (!(fix.upper <= newVersion && oldVersion < fix.lower + 0.01))
            continue;
        const TZubDataBaseField *source = target.FindField(
            QString::fromUtf16(fix.sourceTable), QString::fromUtf16(fix.sourceField));
        TZubDataBaseField *field = target.FindField(
            QString::fromUtf16(fix.targetTable), QString::fromUtf16(fix.targetField));
        if (!source || !field)
            continue;
        // Only a real difference sets changed, because the caller writes the whole dictionary to
        // the configuration when it gets true.
        if (field->LengthClass != source->LengthClass || field->Size() != source->Size()) {
            field->LengthClass = source->LengthClass;
            field->SetSize(source->Size());
            changed = true;
        }
    }
    return changed;
}

// The "TABLE.FIELD" names configured as search fields in the base
// configuration and in every variant.
QStringList ConfiguredSearchFields(TZubConfig &config)
{
    static constexpr const char16_t *Roots[] = {
        u"DATABASE\\Suchnachfelder",
        u"DATABASE\\SuchnachfelderDoku",
        u"DATABASE\\SuchnachfelderSubst",
        u"DATABASE\\Suche\\CombinedSearch\\Catalog\\SearchFields",
        u"DATABASE\\Suche\\CombinedSearch\\Documentation\\SearchFields",
        u"DATABASE\\Suche\\CombinedSearch\\Substitution\\SearchFields",
    };
    QStringList variants = config.GetVariants();
    // The empty name in front makes the loop read the base configuration before the variants.
    variants.prepend(QString());
    // The variant is state of the shared configuration object and is switched for the reads below.
    // It must be put back on both ways out, or the caller would go on working in the last variant
    // read.
    const QString current = config.Variant;
    QStringList fields;
    try {
        for (const QString &variant : std::as_const(variants)) {
            config.Variant = variant;
            for (const char16_t *root : Roots) {
                for (int n = 1; n <= 9999; ++n) {
                    const QString name = config.ReadString(QString::fromUtf16(root)
                            + u"\\Felder\\Feld"_s + QString::number(n) + u"\\Name"_s,
                        QString());
                    // The numbering has to be free of gaps: with Feld1, Feld2 and Feld4
                    // configured, the loop stops at the missing Feld3 and Feld4 is not seen.
                    if (name.isEmpty())
                        break;
                    if (!fields.contains(name))
                        fields.append(name);
                }
            }
        }
    } catch (...) {
        config.Variant = current;
        throw;
    }
    config.Variant = current;
    return fields;
}

} // namespace

// Closes the database, reopens it in updating mode, updates the chosen tables, writes the key
// values that describe the database, and puts the former state back. The list of tables counts
// only when allTables is false. False means that the database could not be opened; what lands in
// errors, which may be null, does not change the result.
bool TZubDbsBase::UpdateStructure(const TZubDataBaseDescription &target, const QStringList &tables,
    double version, const TZubDataBaseDescription *oldDictionary, const QString &prefix,
    QStringList *errors, bool allTables)
{
    TZubConfig &config = GetConfig();
    // Closing with open levels would roll the caller's work back: the levels
    // are committed, as a close always did, and opened again afterwards.
    const int level = GetTransactionLevel();
    // With two levels open, Commit runs twice here and the loop at the end of the method starts
    // two new ones, so the caller's later Commit calls still find their levels.
    while (GetTransactionLevel() > 0)
        Commit();
    const bool wasOpen = IsConnected();
    const bool changeEvents = GetChangeEventsEnabled();
    SetConnected(false);
    SetChangeEventsEnabled(false);

    const bool connectEvents = GetConnectEventEnabled();
    SetConnectEventEnabled(false);
    SetStructureUpdating(true);
    const bool authoring = config.IsAuthoringMode();
    bool result = false;

    // Runs after success and after failure alike. The database is closed first, so that it is
    // reopened with the caller's connect event setting in force; the updating mark and the change
    // events are put back only after that. A database that was closed at the start stays closed.
    const auto restore = [&]() {
        SetConnected(false);
        SetConnectEventEnabled(connectEvents);
        if (!wasOpen || authoring)
            SetConnected(wasOpen);
        else
            Reconnect();
        SetStructureUpdating(false);
        SetChangeEventsEnabled(changeEvents);
    };

    try {
        if (authoring)
            SetConnected(true);
        else
            Reconnect();
        result = IsConnected();
        if (result) {
            // Without this capability no transaction encloses the loop, and the catch below then
            // has nothing of its own to roll back.
            const bool inTransaction
                = (GetCapabilities() & DriverCapability::StructureUpdateInTransaction) != 0;
            if (inTransaction)
                StartTransaction();
            try {
                for (int i = 0; i < target.TableCount(); ++i) {
                    const TZubDataBaseTable *table = target.GetTable(i);
                    if (!allTables && !tables.contains(table->Name))
                        continue;
                    qCDebug(lcCatalogue) << "structure update of" << table->Name;
                    // The prefix is handed on only for tables the old dictionary knows; a table
                    // new to the dictionary gets an empty one. Without an old dictionary every
                    // chosen table gets the prefix.
                    if (oldDictionary && !oldDictionary->HasTable(table->Name))
                        UpdateTableStructure(*table, errors, version, QString());
                    else
                        UpdateTableStructure(*table, errors, version, prefix);
                }
                // These values are written after the tables, so an exception in a table update
                // leaves them unwritten and the database does not claim a version it has not
                // reached.
                WriteKeyValue(
                    u"PersistStringType"_s, QKPersistStringTypeToString(GetPersistStringType()));
                WriteKeyValueFloat(u"DATABASE\\Version"_s, config.GetDatabaseVersion());
                WriteKeyValue(u"Version"_s, GetFileVersionText());
                WriteKeyValue(u"USER"_s, GetCurrentUserName(true));
                bool eightBit = false;
                bool sixteenBit = false;
                // The test opens a transaction level of its own inside this one. A failed
                // comparison only adds a message, while an exception from it ends the whole
                // update.
                TestTextStorage(eightBit, sixteenBit);
                if (errors && !eightBit)
                    errors->append(TranslateW(u"!!Latin1-Test fehlgeschlagen"_s));
                if (errors && !sixteenBit)
                    errors->append(TranslateW(u"!!Unicode-Test fehlgeschlagen"_s));
                if (inTransaction)
                    Commit();
            } catch (...) {
                if (inTransaction)
                    Rollback();
                throw;
            }
        }
    } catch (...) {
        // Restoring reopens the database and can throw as well. A QKException from it is only
        // logged, so that the caller receives the first error, which explains the failure.
        try {
            restore();
        } catch (const QKException &error) {
            qCWarning(lcCatalogue)
                << "reopening after a failed structure update:" << error.Message();
        }
        throw;
    }
    restore();

    while (GetTransactionLevel() < level) {
        // A transaction needs an open connection, and restore leaves the database closed if it was
        // closed before.
        SetConnected(true);
        StartTransaction();
    }
    return result;
}

// Moves the configuration to a version if setVersion asks for it, then brings the database up to
// the dictionary that results. A null tableFilter keeps all tables, while an empty list removes
// every one of them from the update.
bool TZubDbsBase::UpdateStructureFromDictionary(bool setVersion, QStringList *errors,
    const QString &prefix, const QStringList *tableFilter, double version)
{
    TZubConfig &config = GetConfig();
    // The database is closed while the configuration changes its version; an
    // open database is opened again afterwards. A structure update commits
    // open levels itself: closing here must not roll them back.
    const bool wasOpen = IsConnected();
    if (GetTransactionLevel() == 0)
        SetConnected(false);
    // Dictionary and version are noted before SetDatabaseVersion, because the configuration is
    // asked for its description again after it. UpdateStructure needs the old dictionary to tell
    // new tables from known ones.
    TZubDataBaseDescription oldDictionary;
    oldDictionary.Assign(*config.GetDataBaseDescriptionRef()->GetDescription());
    const double oldVersion = config.GetDatabaseVersion();
    try {
        // A version of 0 stands for OwnDatabaseVersion. Without setVersion the old and new
        // versions are equal, and no length fix applies: none can be at least 3.6 and below 3.51
        // at once.
        if (setVersion)
            config.SetDatabaseVersion(version == 0 ? OwnDatabaseVersion : version);
        const double newVersion = config.GetDatabaseVersion();

        TZubDataBaseDescription target;
        target.Assign(*config.GetDataBaseDescriptionRef()->GetDescription());
        // The corrected dictionary is written before the filter below removes tables from target;
        // in the other order the configuration would lose the tables that were filtered out.
        if (ApplyLengthFixes(target, oldVersion, newVersion))
            config.WriteDataBaseDescription(target);

        if (tableFilter) {
            // Counting down keeps the positions still to be visited valid when a table is deleted.
            for (int i = target.TableCount() - 1; i >= 0; --i) {
                if (!tableFilter->contains(target.GetTable(i)->Name))
                    target.DeleteTable(i);
            }
        }
        const bool result
            = UpdateStructure(target, QStringList(), version, &oldDictionary, prefix, errors, true);
        // With no level open, the database was closed above, so UpdateStructure found it closed
        // and left it closed; it is opened again here.
        if (wasOpen && !IsConnected())
            SetConnected(true);
        return result;
    } catch (...) {
        // The configuration goes back to the old version, so that it does not announce a structure
        // the failed update did not bring about.
        config.SetDatabaseVersion(oldVersion);
        throw;
    }
}

// Compares the dictionary's fields with those in the database and changes nothing. At most one
// message per field is reported, as each finding ends the checks of that field. A table that
// exists but is not in the dictionary counts as correct, and extra database fields are not looked
// at.
bool TZubDbsBase::CheckTableStructure(const QString &table, QStringList *errors, bool sizeTolerant)
{
    TZubConfig &config = GetConfig();
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    bool result = true;
    // Every finding goes through here, so result turns false even when the caller passes no error
    // list. A null field makes the message one about the table as a whole.
    const auto report = [&](const QString *field, const QString &text, const QString &detail) {
        result = false;
        if (!errors)
            return;
        QString line = config.GetTableCaption(table, dictionary);
        if (field)
            line = WideFormat(
                u"%s.%s"_s, { line, config.GetFieldCaption(table, *field, QString(), dictionary) });
        line = WideFormat(u"%s: %s"_s, { line, TranslateW(text) });
        if (!detail.isEmpty())
            line = WideFormat(u"%s (%s)"_s, { line, detail });
        errors->append(line);
    };
    const auto detailOf = [](const QString &configured, const QString &database) {
        return WideFormat(
            TranslateW(u"!!Konfiguration: %s - Datenbank: %s"_s), { configured, database });
    };

    if (!TableExists(table)) {
        report(nullptr, u"!!Tabelle nicht gefunden"_s, QString());
        return result;
    }
    const TZubDataBaseTable *description = dictionary->FindTable(table);
    if (!description)
        return result;
    // The database may have changed behind the driver's back.
    GetDriver().RefreshFieldInfos(table);
    const QString kind = GetDataBaseTyp();
    const bool userData = config.IsUserDataTable(table);
    for (int i = 0; i < description->FieldCount(); ++i) {
        const TZubDataBaseField *field = description->GetField(i);
        quint8 type = 0;
        int size = 0;
        bool caseInsensitive = false;
        if (!GetFieldInfo(table, field->Name(), type, size, caseInsensitive, true)) {
            report(&field->Name(), u"!!Feld nicht gefunden"_s, QString());
            continue;
        }
        // Only a database field of type String can be reported for its type; other differences go
        // on to the length check. A Boolean kept as a String of size 1 passes, one of size 5 is
        // reported. The types in storedAsText may be kept as strings of any size.
        if (type != field->Type()) {
            const bool booleanAsString
                = field->Type() == FeldTyp::Boolean && type == FeldTyp::String && size == 1;
            const bool storedAsText = field->Type() == FeldTyp::Preis
                || field->Type() == FeldTyp::Datum || field->Type() == FeldTyp::Aufzaehlung
                || field->Type() == FeldTyp::DatumMitUhrzeit;
            if (!booleanAsString && type == FeldTyp::String && !storedAsText) {
                report(&field->Name(), u"!!Feldtyp unterschiedlich"_s,
                    detailOf(GetFieldTypeCaption(field->Type()), GetFieldTypeCaption(type)));
                continue;
            }
        }
        // For a configured size of 20, a database size of 30 passes only with sizeTolerant, while
        // 10 is reported either way. Memo, Blob and Integer fields are exempt, judged by the type
        // found in the database.
        if (size != field->Size()) {
            const bool tolerated = (sizeTolerant && size >= field->Size()) || type == FeldTyp::Memo
                || type == FeldTyp::Blob || type == FeldTyp::Integer;
            if (!tolerated) {
                report(&field->Name(), u"!!Feldlänge unterschiedlich"_s,
                    detailOf(QString::number(field->Size()), QString::number(size)));
                continue;
            }
        }
        // The test type >= FeldTyp::Blob relies on the order of the type values: a new type placed
        // after Blob would be exempt from this check too.
        if (caseInsensitive != field->IsCaseInsensitive()) {
            // H2 keeps memo fields as CLOB, which has no case-insensitive form
            const bool ignored = kind == u"OracleNative"_s || type >= FeldTyp::Blob
                || (kind == u"H2Database"_s && (userData || type == FeldTyp::Memo));
            if (!ignored) {
                const auto word = [](bool insensitive) {
                    return TranslateW(
                        insensitive ? u"!!case insensitive"_s : u"!!case sensitive"_s);
                };
                report(&field->Name(), u"!!Feldeigenschaft unterschiedlich"_s,
                    detailOf(word(field->IsCaseInsensitive()), word(caseInsensitive)));
            }
        }
    }
    return result;
}

// Reports indexes of the dictionary that the database lacks, and search fields without an index.
// Only a missing index or an unreadable index list gives false; the advice on search fields does
// not. A table unknown to the dictionary or the database gives true without any message.
bool TZubDbsBase::CheckIndexes(const QString &table, QStringList *errors,
    const QStringList *extraSearchFields, bool checkAll, const std::function<void(int)> &progress)
{
    TZubConfig &config = GetConfig();
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    const TZubDataBaseTable *description = dictionary->FindTable(table);
    if (!description || !TableExists(table))
        return true;

    QStringList searchFields = ConfiguredSearchFields(config);
    if (extraSearchFields) {
        for (const QString &field : *extraSearchFields) {
            if (!searchFields.contains(field))
                searchFields.append(field);
        }
    }
    const QString caption = config.GetTableCaption(table, dictionary);
    QStringList indexes;
    if (!GetIndexNames(table, indexes)) {
        if (errors)
            errors->append(WideFormat(TranslateW(u"!!%s: Indexe nicht bestimmbar"_s), { caption }));
        return false;
    }
    bool result = true;
    // Both lists are raised to upper case because the comparisons below are case-sensitive.
    for (QString &name : indexes)
        name = name.toUpper();
    for (QString &name : searchFields)
        name = name.toUpper();

    const bool secondIndexes = (GetCapabilities() & DriverCapability::SecondIndexes) != 0;
    QStringList covered;
    for (int i = 0; i < description->IndexCount(); ++i) {
        const TZubDataBaseIndex *index = description->GetIndex(i);
        if (index->Fields.isEmpty())
            continue;
        // An index serves a search field only through its first field: one on A and B covers A but
        // not B. The entry is made before the filter below, so an index that is not checked still
        // counts as cover.
        covered.append(table.toUpper() + u'.' + index->Fields.first().toUpper());
        // Without checkAll only unique indexes are required, and those marked Second only where
        // the driver supports them.
        if (!(checkAll || index->Unique) || (index->Second && !secondIndexes))
            continue;
        // An index is recognised by its fields, not by a name of its own: the fields S_FELD and
        // S_TEXTNR are looked up as "S_FELD,S_TEXTNR". The same fields in another order do not
        // match.
        const QString joined = index->Fields.join(u',');
        if (!indexes.contains(joined.toUpper())) {
            result = false;
            if (errors)
                errors->append(WideFormat(
                    TranslateW(u"!!%s: Index %s nicht gefunden"_s), { caption, joined }));
        }
    }
    const QString ownPrefix = table.toUpper() + u'.';
    for (const QString &field : std::as_const(searchFields)) {
        if (!field.startsWith(ownPrefix) || covered.contains(field))
            continue;
        if (errors) {
            const QString fieldName = field.mid(ownPrefix.size());
            const QString display
                = caption + u'.' + config.GetFieldCaption(table, fieldName, QString(), dictionary);
            errors->append(WideFormat(TranslateW(u"!!Das Feld %s ist als Suchfeld konfiguriert. "
                                                 u"Es wird empfohlen einen Index auf dieses Feld "
                                                 u"anzulegen."_s),
                { display }));
        }
    }
    // One step per table checked; the early returns above report no progress.
    if (progress)
        progress(1);
    return result;
}

// True means that nothing is missing, and message is then empty. Only tables flagged BuiltIn are
// expected to exist, so other tables of the dictionary may be absent.
bool TZubDbsBase::CheckMissingTables(QString &message, bool userDataOnly)
{
    TZubConfig &config = GetConfig();
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    QStringList entries;
    for (int i = 0; i < dictionary->TableCount(); ++i) {
        const TZubDataBaseTable *table = dictionary->GetTable(i);
        if ((table->Flags & TableFlag::BuiltIn) == 0)
            continue;
        if (userDataOnly && !config.IsUserDataTable(table->Name))
            continue;
        if (!TableExists(table->Name))
            entries.append(
                config.GetTableCaption(table->Name, dictionary) + u" ("_s + table->Name + u')');
    }
    message.clear();
    if (entries.isEmpty())
        return true;
    QString text;
    // Up to ten tables get a line each; from the eleventh on all of them share one comma-separated
    // line, which keeps the message short.
    if (entries.size() <= 10) {
        for (const QString &entry : std::as_const(entries))
            text += u"\n - "_s + entry;
    } else {
        text = u'\n' + entries.join(u", "_s);
    }
    message = TranslateW(u"!!Folgende Tabellen fehlen: "_s) + text;
    return false;
}

// Writes each test text under one key and reads it back; a flag is true only if the text returns
// unchanged. The key keeps the second text afterwards, and the level opened here nests in that of
// UpdateStructure.
void TZubDbsBase::TestTextStorage(bool &eightBit, bool &sixteenBit)
{
    eightBit = false;
    sixteenBit = false;
    StartTransaction();
    try {
        const QString latin = u"8-Bit-Test: "_s + QChar(0x00C4);
        WriteKeyValue(u"UnicodeTest"_s, latin);
        QString read;
        ReadKeyValue(u"UnicodeTest"_s, read);
        eightBit = read == latin;
        // Both characters share the low byte C4 with the one above, so a store that drops the high
        // byte returns different text and fails the comparison.
        const QString wide = u"16-Bit-Test: "_s + QChar(0x04C4) + QChar(0x67C4);
        WriteKeyValue(u"UnicodeTest"_s, wide);
        ReadKeyValue(u"UnicodeTest"_s, read);
        sixteenBit = read == wide;
        Commit();
    } catch (...) {
        Rollback();
        throw;
    }
}

// Empties the tables either through UpdateStructure or by deleting their records, then removes the
// dependent rows in SPRACHE and QKARRAY. On the first way, transaction levels the caller has open
// are committed and started again, so what was done before can no longer be rolled back.
void TZubDbsBase::ClearTables(const QStringList &tables)
{
    TZubConfig &config = GetConfig();
    bool recreated = false;
    if (config.ReadBool(u"DATABASE\\CreateOnDelete"_s, true)) {
        try {
            const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
            recreated = UpdateStructure(
                *ref->GetDescription(), tables, 0, nullptr, QString(), nullptr, false);
        } catch (const std::exception &) {
            recreated = false;
        }
    }
    // Reached as well when UpdateStructure returned false or threw, so a failure there falls back
    // to deleting record by table.
    if (!recreated) {
        for (const QString &table : tables)
            DeleteAllRecords(table);
    }

    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    const double version = config.GetDatabaseVersion();
    for (const QString &name : tables) {
        const TZubDataBaseTable *table = dictionary->FindTable(name);
        if (!table)
            continue;
        if (table->HasMultiLanguageField()) {
            // Before 5.4 rows carry no text id, so one pattern such as "MAT.*" can remove all
            // texts of the table. From 5.4 on each row must be read first to see whether it has an
            // id.
            if (version < 5.4) {
                DeleteWhereLike(u"SPRACHE"_s, { u"S_FELD"_s }, { name + u".*"_s });
            } else {
                // Shared texts (with a text id) stay.
                TZubRecords texts;
                ReadRecordsLikeByLists(texts, u"SPRACHE"_s, 0, { name + u".*"_s }, { u"S_FELD"_s });
                const QStringList keyNames { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s };
                for (int i = 0; i < texts.Count(); ++i) {
                    const TZubRecord *text = texts.GetRecord(i);
                    if (!text->ValueOrEmpty(u"S_TEXTID"_s).isEmpty())
                        continue;
                    QStringList keyValues;
                    // The values come in the order of keyNames, which DeleteWhere needs to pair
                    // them; the three together name a single language row.
                    text->GetValuesOrEmpty(keyNames, keyValues, false);
                    DeleteWhere(u"SPRACHE"_s, keyNames, keyValues);
                }
            }
        }
        if (version >= 6.1 && table->HasArrayField())
            DeleteWhereLike(u"QKARRAY"_s, { u"QKA_FELD"_s }, { name + u".*"_s });
    }
}
