// The editable record object against a real H2 catalogue: a project table
// EDTEST of one field per type (key R_KEY, a multilingual R_TEXT, a blob) and
// a table EDREF whose rows refer to EDTEST rows by key, which the small test
// record rewrites as its references. Documents (DOKU) check the language key.

#include "catalogue/zub_datensatz.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/core/zub_exception.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "ui/zub_translate.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QString EdTest = u"EDTEST"_s;
const QString EdRef = u"EDREF"_s;
// Holds the multilingual texts, one row per text and language. A multilingual column in another
// table stores just the number of its text.
const QString Sprache = u"SPRACHE"_s;

// The test record: EDTEST rows; its references are the EDREF rows whose
// X_REF holds its key.
class TTestRecord : public TZubDatenSatz
{
public:
    // The table name must be set before InitNew or a load, because both work on the record's own
    // table.
    TTestRecord() { SetTableName(EdTest); }

    // Needs both keys: rows are found by the key at load and rewritten with the current one. After
    // a change from A to C, "1>A" becomes "1>C".
    void UpdateReferences(TZubDbsBase &database) override
    {
        ++updateReferenceCalls;
        TZubRecords rows;
        // The rows are collected before the first is changed, so rewriting X_REF cannot disturb
        // the search for it.
        database.ReadRecords(rows, EdRef, { KeyValuesAtLoad().value(0) }, { u"X_REF"_s });
        for (int i = 0; i < rows.Count(); ++i) {
            // The change record carries X_REF alone, and the row to write is addressed by its own
            // key X_ID.
            TZubRecord change;
            change.SetValue(u"X_REF"_s, GetKeyValues().value(0));
            database.UpdateRecord(
                EdRef, { u"X_ID"_s }, nullptr, change, { rows.GetRecord(i)->Value(u"X_ID"_s) });
        }
    }
    // Goes by the key at load. With the edited key, an unsaved change from A to B would delete the
    // references of B.
    void DeleteReferences(TZubDbsBase &database) override
    {
        ++deleteReferenceCalls;
        database.DeleteWhere(EdRef, { u"X_REF"_s }, { KeyValuesAtLoad().value(0) });
    }

    // The counters let a test tell a hook that was not called from one that found no rows.
    int updateReferenceCalls = 0;
    int deleteReferenceCalls = 0;
};

// A record of EDREF, a table without multilingual fields.
class TRefRecord : public TZubDatenSatz
{
public:
    // Gives no reference hooks, which is enough as long as a test leaves the key X_ID unchanged.
    TRefRecord() { SetTableName(EdRef); }
};

class TDokuRecord : public TZubDatenSatz
{
public:
    TDokuRecord() { SetTableName(u"DOKU"_s); }
};

class DatenSatzH2 : public testing::Test
{
protected:
    // H2 is a Java database, so a Java VM must be running before the first connection. One start
    // serves the whole suite.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        // A failed ASSERT in SetUp also keeps the test body from running, so no test works on a
        // half-built database.
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            // The block ends the writer's life before the project file is opened for reading
            // below.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
            // Returns the field's configuration key so that a caller can append further settings,
            // as R_TEXT does. The size of 24 is what the tests on cut values rely on.
            const auto field = [&](const QString &table, const QString &name, int type) {
                const QString key = u"DATABASE\\TABLES\\"_s + table + u"\\Felder\\"_s + name;
                project.WriteInteger(key + u"\\Size"_s, 24);
                project.WriteInteger(key + u"\\Typ"_s, type);
                return key;
            };
            field(EdTest, u"R_KEY"_s, FeldTyp::String);
            field(EdTest, u"R_NUM"_s, FeldTyp::Integer);
            field(EdTest, u"R_FLOAT"_s, FeldTyp::Float);
            field(EdTest, u"R_PRICE"_s, FeldTyp::Preis);
            field(EdTest, u"R_FLAG"_s, FeldTyp::Boolean);
            // With this flag the column holds a text number, and the texts go to SPRACHE by
            // language.
            project.WriteBool(
                field(EdTest, u"R_TEXT"_s, FeldTyp::String) + u"\\MehrSprachig"_s, true);
            field(EdTest, u"R_DATA"_s, FeldTyp::Blob);
            field(EdTest, u"R_NOTE"_s, FeldTyp::String);
            field(EdRef, u"X_ID"_s, FeldTyp::String);
            field(EdRef, u"X_REF"_s, FeldTyp::String);
            // Each table gets a unique index named Key on its first field. The tests expect R_KEY
            // to be reported as the key of EDTEST.
            for (const auto &[table, key] :
                { std::pair { EdTest, u"R_KEY"_s }, { EdRef, u"X_ID"_s } }) {
                const QString index = u"DATABASE\\TABLES\\"_s + table + u"\\UserIndexe\\Key"_s;
                project.WriteStrings(index + u"\\Fields"_s, { key });
                project.WriteBool(index + u"\\Unique"_s, true);
            }
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        // The order matters: the connection needs the configuration, and the structure update
        // needs the connection.
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        // Limits the structure update to the tables used here, among them SPRACHE, without which
        // no text could be stored.
        const QStringList tables { Sprache, u"KEYVALUE"_s, u"QKARRAY"_s, EdTest, EdRef, u"DOKU"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();
        ASSERT_TRUE(dbs.TableExists(EdTest));
    }

    void TearDown() override
    {
        // The change handler goes first, so that a test's lambda cannot fire during the clean-up.
        // The loop then closes transactions that a failed test may have left open, before the
        // connection is dropped.
        dbs.SetOnChange({});
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    // A new EDTEST row with a German and an English text, inserted through
    // the record object.
    void InsertRow(const QString &key, const QString &de, const QString &en = QString())
    {
        TTestRecord record;
        // InitNew supplies the empty row that the following calls fill in.
        record.InitNew(dbs);
        record.SetFieldValue(EdTest, u"R_KEY"_s, key);
        // The note is derived from the key, so a test can tell an untouched row ("note A") from a
        // changed or swapped one.
        record.SetFieldValue(EdTest, u"R_NOTE"_s, u"note "_s + key);
        record.SetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s, de);
        // Without an English text no SPRACHE row arises for it, and the text counts in the tests
        // depend on that.
        if (!en.isEmpty())
            record.SetFieldText(EdTest, u"R_TEXT"_s, u"EN"_s, en);
        record.Insert(dbs, nullptr);
    }

    // Writes straight to the table, past the record object. It does not check that the EDTEST row
    // exists.
    void AddReference(const QString &id, const QString &key)
    {
        TZubRecord row;
        row.SetValue(u"X_ID"_s, id);
        row.SetValue(u"X_REF"_s, key);
        dbs.InsertRecord(EdRef, row);
    }

    // A missing row is not reported here, so tests for absence use RecordExists instead.
    TZubRecord Row(const QString &key)
    {
        TZubRecord row;
        dbs.ReadRecord(row, EdTest, { key }, { u"R_KEY"_s });
        return row;
    }

    // The stored text of the row's R_TEXT in the language.
    QString StoredText(const QString &key, const QString &language)
    {
        // Takes two steps: the row gives the text number, then number and language give the text.
        // This reads the database and not the state of a record object.
        QString text;
        dbs.GetFieldText(
            EdTest, u"R_TEXT"_s, text, false, Row(key).ValueOrEmpty(u"R_TEXT"_s), language);
        return text;
    }

    // Counts over all records and languages: a row with German and English texts adds two.
    int TextRowCount()
    {
        TZubRecords rows;
        dbs.ReadAllRecords(rows, Sprache);
        return rows.Count();
    }

    // Sorted by X_ID, because the read order is not relied on. Each entry has the form "1>A".
    QStringList References()
    {
        TZubRecords rows;
        dbs.ReadAllRecords(rows, EdRef);
        rows.Sort({ u"X_ID"_s });
        QStringList pairs;
        for (int i = 0; i < rows.Count(); ++i)
            pairs.append(
                rows.GetRecord(i)->Value(u"X_ID"_s) + u'>' + rows.GetRecord(i)->Value(u"X_REF"_s));
        return pairs;
    }

    static QString Message(const std::exception &e) { return GetExceptionMessage(e); }

    // Members are destroyed in reverse order: the database object goes first, then the
    // configuration it points to, and the directory with the files last.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/datensatz-h2-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
};

// --- new rows, texts, loading ----------------------------------------------------------

TEST_F(DatenSatzH2, InitNew_GivesEachTypeItsEmptyValue)
{
    TTestRecord record;
    record.InitNew(dbs);
    const TZubRecord &row = record.GetRecord();
    // Integer, price and Boolean start with a zero in their own format, "0.00" for the price,
    // while float and string start empty.
    EXPECT_EQ(row.Value(u"R_NUM"_s), u"0"_s);
    EXPECT_EQ(row.Value(u"R_FLOAT"_s), QString());
    EXPECT_EQ(row.Value(u"R_PRICE"_s), u"0.00"_s);
    EXPECT_EQ(row.Value(u"R_FLAG"_s), u"0"_s);
    EXPECT_EQ(row.Value(u"R_NOTE"_s), QString());
    EXPECT_FALSE(row.HasField(u"R_DATA"_s)); // blobs are left out
    EXPECT_EQ(record.KeyNames(), QStringList { u"R_KEY"_s });
    // The list already has one entry, an empty one. The untouched defaults count as data but not
    // as a modification.
    EXPECT_EQ(record.KeyValuesAtLoad(), QStringList { QString() });
    EXPECT_TRUE(record.HasData());
    EXPECT_FALSE(record.IsModified());
}

TEST_F(DatenSatzH2, SetFieldText_GermanTextMarksModifiedAndRevertClearsIt)
{
    TTestRecord record;
    record.InitNew(dbs);
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s, u"Schraube"_s);
    EXPECT_TRUE(record.IsModified());
    // With a language the question concerns that language alone. Without one, a change in German
    // is enough for the field to count as modified.
    EXPECT_TRUE(record.IsFieldModified(EdTest, u"R_TEXT"_s, u"DE"_s));
    EXPECT_FALSE(record.IsFieldModified(EdTest, u"R_TEXT"_s, u"EN"_s));
    EXPECT_TRUE(record.IsFieldModified(EdTest, u"R_TEXT"_s));
    EXPECT_EQ(record.GetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s), u"Schraube"_s);
    // The loaded text stays beside the edited one, and Revert goes back to it.
    EXPECT_EQ(record.GetLoadedFieldText(EdTest, u"R_TEXT"_s, u"DE"_s), QString());

    record.Revert();
    EXPECT_FALSE(record.IsModified());
    EXPECT_FALSE(record.IsFieldModified(EdTest, u"R_TEXT"_s, u"DE"_s));
    EXPECT_EQ(record.GetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s), QString());
}

TEST_F(DatenSatzH2, Insert_WritesRowAndTextsAndLoadByKeyReadsThemBack)
{
    TTestRecord record;
    record.InitNew(dbs);
    record.SetFieldValue(EdTest, u"R_KEY"_s, u"A"_s);
    record.SetFieldInt(u"R_NUM"_s, 42);
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s, u"Schraube"_s);
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"EN"_s, u"Screw"_s);
    record.Insert(dbs, nullptr);
    EXPECT_FALSE(record.IsModified());
    // Level 0 shows that Insert closed the transaction it worked in.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);

    // The record holds the text number the row got, not a text.
    const QString number = Row(u"A"_s).ValueOrEmpty(u"R_TEXT"_s);
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(record.GetRecord().Value(u"R_TEXT"_s), number);
    EXPECT_EQ(StoredText(u"A"_s, u"EN"_s), u"Screw"_s);
    EXPECT_EQ(TextRowCount(), 2); // only languages with a text

    // A second object ensures that the values come from the database and not from the inserting
    // record.
    TTestRecord loaded;
    loaded.LoadByKeyValues(dbs, { u"A"_s });
    EXPECT_TRUE(loaded.Errors().IsEmpty());
    EXPECT_EQ(loaded.GetFieldText(EdTest, u"R_NUM"_s), u"42"_s);
    EXPECT_EQ(loaded.GetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s), u"Schraube"_s);
    EXPECT_FALSE(loaded.IsModified());
    // The raw field holds the number even after a load, while GetFieldText resolves it to the
    // text.
    EXPECT_EQ(loaded.GetRecord().Value(u"R_TEXT"_s), number);

    TTestRecord again;
    // The other load call must lead to an equal record. One edited plain field then ends the
    // equality.
    again.LoadByKey(dbs, { u"A"_s });
    EXPECT_TRUE(again.IsEqual(loaded));
    EXPECT_TRUE(again.IsEqualStrict(loaded));
    again.SetFieldValue(EdTest, u"R_NOTE"_s, u"other"_s);
    EXPECT_FALSE(again.IsEqual(loaded));
}

TEST_F(DatenSatzH2, Update_TextChangeKeepsTheTextNumber)
{
    InsertRow(u"A"_s, u"Alt"_s, u"Old"_s);
    const QString number = Row(u"A"_s).Value(u"R_TEXT"_s);

    TTestRecord record;
    record.LoadByKey(dbs, { u"A"_s });
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s, u"Neu"_s);
    // The record shows the text until it is saved.
    EXPECT_EQ(record.GetRecord().Value(u"R_TEXT"_s), u"Neu"_s);
    EXPECT_TRUE(record.Save(dbs, false));

    // The number must survive the edit, since the English text hangs on it as well. The count
    // stays at 2 because the German row is overwritten and no new one added.
    EXPECT_EQ(Row(u"A"_s).Value(u"R_TEXT"_s), number);
    EXPECT_EQ(record.GetRecord().Value(u"R_TEXT"_s), number);
    EXPECT_EQ(StoredText(u"A"_s, u"DE"_s), u"Neu"_s);
    EXPECT_EQ(StoredText(u"A"_s, u"EN"_s), u"Old"_s);
    EXPECT_EQ(TextRowCount(), 2);
    EXPECT_FALSE(record.IsModified());
}

TEST_F(DatenSatzH2, LoadByKey_MissingKeyLeavesNewRowAndErrorEntry)
{
    InsertRow(u"A"_s, u"Alt"_s);
    TTestRecord record;
    // A missing key raises nothing. The object is left like a new row with an empty key, not "Z",
    // and the caller has to look at Errors().
    record.LoadByKey(dbs, { u"Z"_s });
    EXPECT_TRUE(record.HasData());
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(record.GetRecord().Value(u"R_KEY"_s), QString());
    ASSERT_EQ(record.Errors().Count(), 1);
    const QString message = record.Errors().Items(0).Message;
    EXPECT_TRUE(message.startsWith(TranslateW(u"!!Datensatz nicht gefunden!"_s)))
        << message.toStdString();
    // After the translated start, the message names the table and then lists the key values,
    // numbered from 0.
    EXPECT_TRUE(message.contains(u" EDTEST "_s)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(u" Schluessel0 : Z "_s)) << message.toStdString();
}

// --- keys ------------------------------------------------------------------------------

TEST_F(DatenSatzH2, Update_KeyChangedToExistingKeyRaisesAndChangesNothing)
{
    InsertRow(u"A"_s, u"Alpha"_s);
    InsertRow(u"B"_s, u"Beta"_s);
    AddReference(u"1"_s, u"A"_s);
    // Taken before the attempt, so that a text row added or lost on the way would show.
    const int texts = TextRowCount();

    TTestRecord record;
    record.LoadByKey(dbs, { u"A"_s });
    record.SetFieldValue(EdTest, u"R_KEY"_s, u"B"_s);
    record.SetFieldValue(EdTest, u"R_NOTE"_s, u"changed"_s);
    try {
        record.Update(dbs, nullptr);
        // FAIL returns from the test and throws nothing, so the catch below cannot swallow it.
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(Message(e), TranslateW(u"!!Schlüssel ist in Datenbank bereits vorhanden"_s));
    }
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    // The refusal comes before the reference hook. Otherwise row 1 could already point to B.
    EXPECT_EQ(record.updateReferenceCalls, 0);
    EXPECT_EQ(Row(u"A"_s).Value(u"R_NOTE"_s), u"note A"_s);
    EXPECT_EQ(Row(u"B"_s).Value(u"R_NOTE"_s), u"note B"_s);
    EXPECT_EQ(StoredText(u"B"_s, u"DE"_s), u"Beta"_s);
    EXPECT_EQ(TextRowCount(), texts);
    EXPECT_EQ(References(), QStringList { u"1>A"_s });
    // The object keeps its edit.
    EXPECT_TRUE(record.IsKeyModified());
}

TEST_F(DatenSatzH2, Update_KeyChangedToFreeKeyMovesRowTextsAndReferences)
{
    InsertRow(u"A"_s, u"Alpha"_s);
    AddReference(u"1"_s, u"A"_s);
    AddReference(u"2"_s, u"A"_s);

    TTestRecord record;
    record.LoadByKey(dbs, { u"A"_s });
    // Key and text change in one save, so the new text must arrive under the new key C.
    record.SetFieldValue(EdTest, u"R_KEY"_s, u"C"_s);
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"EN"_s, u"Alpha EN"_s);
    QStringList warnings;
    record.Update(dbs, &warnings);

    EXPECT_FALSE(dbs.RecordExists(EdTest, { u"R_KEY"_s }, { u"A"_s }));
    // The unedited note and German text travel with the row.
    EXPECT_EQ(Row(u"C"_s).Value(u"R_NOTE"_s), u"note A"_s);
    EXPECT_EQ(StoredText(u"C"_s, u"DE"_s), u"Alpha"_s);
    EXPECT_EQ(StoredText(u"C"_s, u"EN"_s), u"Alpha EN"_s);
    EXPECT_EQ(record.updateReferenceCalls, 1);
    EXPECT_EQ(References(), (QStringList { u"1>C"_s, u"2>C"_s }));
    EXPECT_FALSE(record.IsKeyModified());
    // After the save C is the key at load, so a further update would start from C and not from A.
    EXPECT_EQ(record.KeyValuesAtLoad(), QStringList { u"C"_s });
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DatenSatzH2, Update_ReferencesOnlyOnKeyChangeUnlessAskedAlways)
{
    InsertRow(u"A"_s, u"Alpha"_s);
    TTestRecord record;
    record.LoadByKey(dbs, { u"A"_s });
    record.SetFieldValue(EdTest, u"R_NOTE"_s, u"first"_s);
    record.Update(dbs, nullptr);
    EXPECT_EQ(record.updateReferenceCalls, 0);
    record.SetFieldValue(EdTest, u"R_NOTE"_s, u"second"_s);
    // The same object is saved again. The key is unchanged, yet this call runs the hook, which a
    // plain Update leaves out.
    record.UpdateWithReferences(dbs, nullptr);
    EXPECT_EQ(record.updateReferenceCalls, 1);
    EXPECT_EQ(Row(u"A"_s).Value(u"R_NOTE"_s), u"second"_s);
}

// --- saving and its failures -----------------------------------------------------------

TEST_F(DatenSatzH2, Save_CutValueIsAWarningNotAFailure)
{
    InsertRow(u"A"_s, u"Alpha"_s);
    TTestRecord record;
    record.LoadByKey(dbs, { u"A"_s });
    // Thirty characters for a field of 24: the update stores the first 24 and adds one warning.
    const QString tooLong = QString(30, u'x');
    record.SetFieldValue(EdTest, u"R_NOTE"_s, tooLong);
    QStringList warnings;
    record.Update(dbs, &warnings);
    EXPECT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(Row(u"A"_s).Value(u"R_NOTE"_s), tooLong.left(24));

    // One more character makes the value differ from the last one, so there is something to save.
    // Save still reports success although the value is cut.
    record.SetFieldValue(EdTest, u"R_NOTE"_s, tooLong + u'y');
    EXPECT_TRUE(record.Save(dbs, false));
    EXPECT_FALSE(record.IsModified());
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DatenSatzH2, Save_CutValueOfARecordWithoutTextsIsAWarningToo)
{
    // No EDTEST row A exists in this test. The reference just supplies a row of EDREF to edit.
    AddReference(u"1"_s, u"A"_s);
    TRefRecord record;
    record.LoadByKey(dbs, { u"1"_s });
    // X_REF is not the key of EDREF, so the update needs no reference hook.
    record.SetFieldValue(EdRef, u"X_REF"_s, QString(30, u'x'));
    QStringList warnings;
    record.Update(dbs, &warnings);
    EXPECT_EQ(warnings.size(), 1) << "no text write passes it on later";
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DatenSatzH2, Save_CutTextIsAWarning)
{
    InsertRow(u"A"_s, u"Alpha"_s);
    TTestRecord record;
    record.LoadByKey(dbs, { u"A"_s });
    // The limit here is that of the text table, not the 24 characters of a plain field. The number
    // of warnings is left open.
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"EN"_s, QString(100000, u'x'));
    QStringList warnings;
    record.Update(dbs, &warnings);
    EXPECT_FALSE(warnings.isEmpty()) << "the text is longer than its table takes";
}

// A text that the database refuses: the change handler raises for it, as a
// trigger would.
struct SaveFailureCase {
    const char *name;
    bool isNew;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case by its name
// instead of its raw bytes.
void PrintTo(const SaveFailureCase &value, std::ostream *out)
{
    *out << value.name;
}

// The fixture already derives from testing::Test. WithParamInterface adds the parameter without a
// second Test base, which TestWithParam would bring in.
class DatenSatzH2SaveFailure : public DatenSatzH2,
                               public testing::WithParamInterface<SaveFailureCase>
{
};

TEST_P(DatenSatzH2SaveFailure, Save_TextThatCannotBeWrittenRollsEverythingBack)
{
    InsertRow(u"A"_s, u"Alt"_s);
    AddReference(u"1"_s, u"A"_s);
    const int texts = TextRowCount();
    // Installed after the first row is stored, so the set-up passes. The record pointer may be
    // null and is tested before use.
    dbs.SetOnChange([](quint8, const QString &table, const QStringList *, const QStringList *,
                        const TZubRecord *record) {
        if (table == Sprache && record && record->ValueOrEmpty(u"S_BENENN"_s) == u"BAD"_s)
            throw QKException(u"text refused"_s);
    });

    TTestRecord record;
    if (GetParam().isNew) {
        record.InitNew(dbs);
        record.SetFieldValue(EdTest, u"R_KEY"_s, u"N"_s);
    } else {
        record.LoadByKey(dbs, { u"A"_s });
        record.SetFieldValue(EdTest, u"R_KEY"_s, u"M"_s); // the row and its references move
    }
    record.SetFieldValue(EdTest, u"R_NOTE"_s, u"changed"_s);
    // A good text stands beside the refused one, and neither may remain after the failure.
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"EN"_s, u"fine"_s);
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s, u"BAD"_s);

    // Save answers with false where Insert and Update raise. Row, texts and references must then
    // be as before.
    EXPECT_FALSE(record.Save(dbs, GetParam().isNew));
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
    dbs.SetOnChange({});
    EXPECT_FALSE(dbs.RecordExists(EdTest, { u"R_KEY"_s }, { u"N"_s }));
    EXPECT_FALSE(dbs.RecordExists(EdTest, { u"R_KEY"_s }, { u"M"_s }));
    EXPECT_EQ(Row(u"A"_s).Value(u"R_NOTE"_s), u"note A"_s);
    EXPECT_EQ(StoredText(u"A"_s, u"DE"_s), u"Alt"_s);
    EXPECT_EQ(TextRowCount(), texts);
    EXPECT_EQ(References(), QStringList { u"1>A"_s });
    // The edit is still there to correct and save again.
    EXPECT_TRUE(record.IsModified());
    EXPECT_EQ(record.GetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s), u"BAD"_s);
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s, u"Gut"_s);
    // The retry takes the same isNew value: the failed insert left no row, and the failed update
    // left the row under A. The English text set before the failure is written too, without being
    // set again.
    EXPECT_TRUE(record.Save(dbs, GetParam().isNew));
    const QString key = GetParam().isNew ? u"N"_s : u"M"_s;
    EXPECT_EQ(StoredText(key, u"DE"_s), u"Gut"_s);
    EXPECT_EQ(StoredText(key, u"EN"_s), u"fine"_s);
}

// The names become part of the test names, so they must consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DatenSatzH2SaveFailure,
    testing::Values(SaveFailureCase { "Insert", true }, SaveFailureCase { "Update", false }),
    [](const testing::TestParamInfo<SaveFailureCase> &info) {
        return std::string(info.param.name);
    });

TEST_F(DatenSatzH2, Insert_InvalidLanguageCodeRaisesAndNotesTheField)
{
    TDokuRecord document;
    document.InitNew(dbs);
    // XX is refused as a language code, while EN is accepted further down. The three fields set
    // here together identify the document.
    document.SetFieldValue(u"DOKU"_s, u"D_SPRACH"_s, u"XX"_s);
    document.SetFieldValue(u"DOKU"_s, u"D_NR"_s, u"100"_s);
    document.SetFieldValue(u"DOKU"_s, u"D_VER"_s, u"1"_s);
    try {
        document.Insert(dbs, nullptr);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(Message(e), TranslateW(u"!!Ungültiges Sprachkürzel"_s));
    }
    // Besides the exception, the object keeps an error entry with the field and its value. Nothing
    // has been written, and the same object can be corrected and inserted.
    ASSERT_EQ(document.Errors().Count(), 1);
    EXPECT_EQ(document.Errors().Items(0).Details, QStringList { u" D_SPRACH : XX"_s });
    EXPECT_EQ(dbs.GetRecordCount(u"DOKU"_s), 0);

    document.SetFieldValue(u"DOKU"_s, u"D_SPRACH"_s, u"EN"_s);
    document.Insert(dbs, nullptr);
    EXPECT_TRUE(dbs.RecordExists(
        u"DOKU"_s, { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s }, { u"EN"_s, u"100"_s, u"1"_s }));
}

// --- deleting --------------------------------------------------------------------------

TEST_F(DatenSatzH2, Delete_RemovesRowTextsAndReferencesOfTheLoadedKey)
{
    // A has two texts and B one, so the single text row left at the end shows that both of A's
    // went.
    InsertRow(u"A"_s, u"Alpha"_s, u"Alpha EN"_s);
    InsertRow(u"B"_s, u"Beta"_s);
    AddReference(u"1"_s, u"A"_s);
    AddReference(u"2"_s, u"B"_s);

    TTestRecord record;
    record.LoadByKey(dbs, { u"A"_s });
    // A key edited and not saved does not make the other row go.
    record.SetFieldValue(EdTest, u"R_KEY"_s, u"B"_s);
    record.Delete(dbs);
    // The hook runs once and works with the loaded key A, which is why "2>B" survives the edit to
    // B.
    EXPECT_EQ(record.deleteReferenceCalls, 1);
    EXPECT_FALSE(dbs.RecordExists(EdTest, { u"R_KEY"_s }, { u"A"_s }));
    EXPECT_TRUE(dbs.RecordExists(EdTest, { u"R_KEY"_s }, { u"B"_s }));
    EXPECT_EQ(TextRowCount(), 1); // B's German text
    EXPECT_EQ(References(), QStringList { u"2>B"_s });
}

// --- checks and events -----------------------------------------------------------------

TEST_F(DatenSatzH2, FieldOperations_CheckTableFieldAndLanguage)
{
    TTestRecord record;
    record.InitNew(dbs);
    const QString otherTable = TranslateW(u"!!Ungültige Tabelle"_s);
    const QString noField = TranslateW(u"!!Feld nicht vorhanden: "_s) + u"R_NONE"_s;
    const QString noLanguage = TranslateW(u"!!keine Sprache für mehrsprachiges Feld"_s);
    // Each pair holds a call and the message it must raise. Reading calls are checked like writing
    // ones, and a wrong table is reported even where the language is empty too.
    const std::vector<std::pair<std::function<void()>, QString>> cases {
        { [&] { record.SetFieldValue(u"MAT"_s, u"R_NOTE"_s, u"x"_s); }, otherTable },
        { [&] { record.SetFieldText(u"MAT"_s, u"R_NOTE"_s, QString(), u"x"_s); }, otherTable },
        { [&] { record.GetFieldText(u"MAT"_s, u"R_NOTE"_s); }, otherTable },
        { [&] { record.GetFieldMultiLang(u"MAT"_s, u"R_TEXT"_s); }, otherTable },
        { [&] { record.HasField(u"MAT"_s, u"R_NOTE"_s); }, otherTable },
        { [&] { record.IsFieldModified(u"MAT"_s, u"R_NOTE"_s); }, otherTable },
        { [&] { record.SetFieldValue(EdTest, u"R_NONE"_s, u"x"_s); }, noField },
        { [&] { record.GetFieldText(EdTest, u"R_NONE"_s); }, noField },
        { [&] { record.SetFieldText(EdTest, u"R_TEXT"_s, QString(), u"x"_s); }, noLanguage },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        try {
            cases[i].first();
            // ADD_FAILURE lets the loop go on, so one run shows every case that fails to raise.
            ADD_FAILURE() << "case " << i << ": no exception";
        } catch (const QKException &e) {
            EXPECT_EQ(Message(e), cases[i].second) << "case " << i;
        }
    }
    // This getter differs from the others: a foreign table gives an empty text and no exception.
    EXPECT_EQ(record.GetLoadedFieldText(u"MAT"_s, u"R_NOTE"_s), QString());
}

TEST_F(DatenSatzH2, SetFieldValue_KeyFieldChangeFiresOnceWithOldAndNewValue)
{
    TTestRecord record;
    record.InitNew(dbs);
    // The first key is set before the handler is attached, so the change from empty to A is not
    // recorded.
    record.SetFieldValue(EdTest, u"R_KEY"_s, u"A"_s);
    QStringList calls;
    record.OnKeyFieldChange
        = [&](TZubDatenSatz *sender, const QString &table, const QString &newValue,
              const QString &oldValue, const QString &field) {
              EXPECT_EQ(sender, &record);
              calls.append(table + u' ' + field + u' ' + oldValue + u'>' + newValue);
          };
    // Neither a plain field nor a text of the record fires the event. The change from A to B is
    // the single entry.
    record.SetFieldValue(EdTest, u"R_NOTE"_s, u"no key"_s);
    record.SetFieldText(EdTest, u"R_TEXT"_s, u"DE"_s, u"no key"_s);
    record.SetFieldValue(EdTest, u"R_KEY"_s, u"B"_s);
    EXPECT_EQ(calls, QStringList { u"EDTEST R_KEY A>B"_s });
}

TEST_F(DatenSatzH2, AbstractOperations_RaiseUnlessTheSubclassGivesThem)
{
    InsertRow(u"A"_s, u"Alpha"_s);
    TDokuRecord document;
    document.InitNew(dbs);
    // The base class raises for both questions instead of giving a default answer that a caller
    // might rely on.
    EXPECT_THROW(document.IsInUse(dbs), QKException);
    EXPECT_THROW(document.IsValidKeyValue(u"D_NR"_s, u"1"_s), QKException);

    // A subclass without references cannot change a key: nothing is written.
    class TPlainRecord : public TZubDatenSatz
    {
    public:
        TPlainRecord() { SetTableName(EdTest); }
    } plain;
    plain.LoadByKey(dbs, { u"A"_s });
    plain.SetFieldValue(EdTest, u"R_KEY"_s, u"Q"_s);
    // Without a reference hook the key change raises, so no reference is left pointing to a key
    // that has gone. The row stays under A, and Q does not appear.
    EXPECT_THROW(plain.Update(dbs, nullptr), QKException);
    EXPECT_TRUE(dbs.RecordExists(EdTest, { u"R_KEY"_s }, { u"A"_s }));
    EXPECT_FALSE(dbs.RecordExists(EdTest, { u"R_KEY"_s }, { u"Q"_s }));
}

} // namespace
