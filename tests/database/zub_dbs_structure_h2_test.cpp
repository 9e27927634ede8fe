// The database object's structure update and checks, its key-value store and
// arrays table, and the multilingual texts of SPRACHE, against a real H2
// catalogue in a temporary folder, built from the program's own data
// dictionary.

#include "database/zub_dbs_drivers.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_nat.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "foundation/core/zub_exception.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Database object under test: the shared base with a front of type TZubDbsNat, handed over as a
// unique_ptr, so the object owns it and no test has to release it.
class TStructureDbs : public TZubDbsBase
{
public:
    TStructureDbs() { SetFront(std::make_unique<TZubDbsNat>()); }
};

// A catalogue project in a temporary folder; the database is opened empty.
class StructureH2 : public testing::Test
{
protected:
    // Runs once before the first test of the suite. The driver works through JDBC, and a process
    // can start only one Java VM, so the tests share it.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // Writes a project file of the given version, opens it as the configuration and connects. It
    // creates no tables; each test does that itself, because the version chosen here decides what
    // the structure looks like. It returns void because the ASSERT macros need that.
    void Open(const QString &version)
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            // The block ends the writer's life before m_config opens the same path; EndCache comes
            // first, so that the values gathered by the writer are in the file by then.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), version);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        // The fallback must be known before texts are read: GetText, asked for DE with fallback
        // allowed, finds the EN text only through this list.
        m_config.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s });
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
    }

    // Only the tables the texts need.
    void OpenWithTextTables(const QString &version)
    {
        // The filter keeps the update to four tables instead of the whole dictionary. Tests rely
        // on what it leaves out too: KATALOG has no table here, although texts can be stored under
        // its field name in SPRACHE. The connection is asserted again after the update, since the
        // tests go straight on with dbs.
        Open(version);
        const QStringList tables { u"SPRACHE"_s, u"KEYVALUE"_s, u"MAT"_s, u"QKARRAY"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
        ASSERT_TRUE(dbs.IsConnected());
    }

    // A failed ASSERT leaves a test in the middle, perhaps with transactions open. The loop
    // unwinds them level by level before the connection goes, so nothing half done is kept.
    void TearDown() override
    {
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    // Runs a statement directly on the H2 connection, past the database object, so the dictionary
    // knows nothing of the change. The cast to a reference throws std::bad_cast if the driver is
    // of another kind. Write access is requested before the connection is used.
    void Sql(const QString &sql)
    {
        auto &h2 = dynamic_cast<TZubDbsDataBaseH2 &>(dbs.GetDriver());
        h2.RequestWriteAccess(QString());
        h2.GetConnection().ExecuteSQL(sql);
    }

    // Adds one language of one text. Field, number and language together tell the row apart, so a
    // text in two languages takes two calls.
    void AddText(const QString &field, const QString &number, const QString &language,
        const QString &text, const QString &textId = QString())
    {
        TZubRecord row;
        row.SetValue(u"S_FELD"_s, field);
        row.SetValue(u"S_TEXTNR"_s, number);
        row.SetValue(u"S_SPRACH"_s, language);
        row.SetValue(u"S_BENENN"_s, text);
        // S_TEXTID is set only when an id is given: below version 5.4 SPRACHE has no such column,
        // and the 5.3 test inserts through this helper as well.
        if (!textId.isEmpty())
            row.SetValue(u"S_TEXTID"_s, textId);
        dbs.InsertRecord(u"SPRACHE"_s, row);
    }

    // M_VER is fixed at 1, so a row is addressed by its number and "1". An empty textNumber gives
    // a row that has no texts yet.
    void AddMat(const QString &number, const QString &textNumber)
    {
        TZubRecord row;
        row.SetValue(u"M_MATNR"_s, number);
        row.SetValue(u"M_VER"_s, u"1"_s);
        row.SetValue(u"M_TEXTNR"_s, textNumber);
        dbs.InsertRecord(u"MAT"_s, row);
    }

    // Counts across languages, since S_SPRACH is not part of the condition: a text stored in DE
    // and EN counts as 2.
    int TextRows(const QString &field, const QString &number)
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, u"SPRACHE"_s, { field, number }, { u"S_FELD"_s, u"S_TEXTNR"_s });
        return rows.Count();
    }

    // The local string starts empty on each call, so a key that is not stored reads as an empty
    // string and never as the value of an earlier call.
    QString KeyValue(const QString &key)
    {
        QString value;
        dbs.ReadKeyValue(key, value);
        return value;
    }

    // Members are destroyed in reverse order: first the database object, then the configuration it
    // points to, and last the folder with the files. Reordering them would pull the configuration
    // or the files away from a live object.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/structure-h2-XXXXXX"_s };
    TZubConfigExe m_config;
    TStructureDbs dbs;
};

// --- structure ------------------------------------------------------------------------------

TEST_F(StructureH2, UpdateFromDictionary_CreatesEveryBuiltInTableAndWritesTheVersion)
{
    // Nothing has been created yet, so the check has to name the dictionary's tables as missing.
    Open(u"6.1"_s);
    QString message;
    EXPECT_FALSE(dbs.CheckMissingTables(message, false));
    EXPECT_TRUE(message.startsWith(u"Folgende Tabellen fehlen: "_s)) << message.toStdString();
    // more than ten tables: one line joined by commas
    EXPECT_EQ(message.count(u'\n'), 1);
    // The technical name stands in brackets, and the comma behind it shows that MAT is one entry
    // inside the joined list.
    EXPECT_TRUE(message.contains(u" (MAT), "_s)) << message.toStdString();

    // the caller's open transaction is found again afterwards
    dbs.StartTransaction();
    QStringList errors;
    // A null filter takes the whole dictionary, and version 0 leaves the project's own version:
    // 6.1 is read back below from the key-value store.
    EXPECT_TRUE(dbs.UpdateStructureFromDictionary(true, &errors, QString(), nullptr, 0));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(dbs.IsConnected());
    // The level is the 1 from the StartTransaction above; the update neither closed the caller's
    // transaction nor left one of its own. The Commit below then ends it.
    EXPECT_EQ(dbs.GetTransactionLevel(), 1);
    EXPECT_FALSE(dbs.IsStructureUpdating());
    dbs.Commit();

    // The reference is held in a local for as long as the raw dictionary pointer taken from it is
    // in use.
    const IRefZubDataBaseDescription ref = m_config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    // Guards the loop against passing on an empty dictionary, and confirms the premise of the
    // one-line message checked above, which holds for more than ten tables.
    ASSERT_GT(dictionary->TableCount(), 10);
    for (int i = 0; i < dictionary->TableCount(); ++i) {
        const QString table = dictionary->GetTable(i)->Name;
        EXPECT_TRUE(dbs.TableExists(table)) << table.toStdString();
    }
    EXPECT_TRUE(dbs.CheckMissingTables(message, false));
    EXPECT_TRUE(message.isEmpty());

    EXPECT_EQ(KeyValue(u"DATABASE\\Version"_s), u"6.1"_s);
    EXPECT_EQ(
        KeyValue(u"PersistStringType"_s), QKPersistStringTypeToString(dbs.GetPersistStringType()));
    EXPECT_FALSE(KeyValue(u"USER"_s).isEmpty());
    // The two characters share the low byte C4 and differ only in the high byte, 04 and 67.
    // Storage that drops the high byte would return the same character twice, so the comparison
    // would fail.
    EXPECT_EQ(KeyValue(u"UnicodeTest"_s), u"16-Bit-Test: \u04C4\u67C4"_s);

    // Both flags start false, so a call that sets nothing cannot pass.
    bool eightBit = false;
    bool sixteenBit = false;
    dbs.TestTextStorage(eightBit, sixteenBit);
    EXPECT_TRUE(eightBit);
    EXPECT_TRUE(sixteenBit);

    // every table matches the dictionary it was made from
    for (const QString &table : { u"MAT"_s, u"SPRACHE"_s, u"KEYVALUE"_s, u"QKARRAY"_s }) {
        QStringList report;
        EXPECT_TRUE(dbs.CheckTableStructure(table, &report, false))
            << report.join(u'\n').toStdString();
        EXPECT_TRUE(dbs.CheckIndexes(table, &report, nullptr, true))
            << report.join(u'\n').toStdString();
    }
}

// Three kinds of difference are made with plain SQL: a longer text column (24 to 30), a much
// longer one (1 to 40) and a dropped one. The strict check must give one line for each, the
// tolerant one only what could lose data.
TEST_F(StructureH2, CheckTableStructure_ReportsColumnsAlteredBehindItsBack)
{
    OpenWithTextTables(u"6.1"_s);
    Sql(u"alter table mat alter column m_bestnr varchar_ignorecase(30)"_s);
    Sql(u"alter table mat alter column m_status varchar(40)"_s);
    Sql(u"alter table mat drop column m_bestflag"_s);

    QStringList report;
    EXPECT_FALSE(dbs.CheckTableStructure(u"MAT"_s, &report, false));
    // The lines do not follow the order of the alterations: M_BESTNR comes first, the dropped
    // M_BESTFLAG second and M_STATUS third. The ASSERT on the size also protects the indexed
    // accesses below.
    ASSERT_EQ(report.size(), 3) << report.join(u'\n').toStdString();
    EXPECT_TRUE(
        report[0].contains(u": Feldlänge unterschiedlich (Konfiguration: 24 - Datenbank: 30)"_s))
        << report[0].toStdString();
    EXPECT_TRUE(report[1].endsWith(u": Feld nicht gefunden"_s)) << report[1].toStdString();
    EXPECT_TRUE(report[2].contains(u"(Konfiguration: 1 - Datenbank: 40)"_s))
        << report[2].toStdString();

    // size-tolerant: longer columns are fine, the missing one is not
    report.clear();
    EXPECT_FALSE(dbs.CheckTableStructure(u"MAT"_s, &report, true));
    EXPECT_EQ(report.size(), 1);

    // a narrower column is reported even when tolerant
    Sql(u"alter table mat alter column m_bestnr varchar_ignorecase(10)"_s);
    report.clear();
    dbs.CheckTableStructure(u"MAT"_s, &report, true);
    // M_BESTNR at 10 is now below the configured 24 and counts again, beside the dropped
    // M_BESTFLAG. M_STATUS at 40 is above its 1 and stays tolerated, which makes two lines.
    EXPECT_EQ(report.size(), 2);

    report.clear();
    // KATALOG is not among the four tables created. A table that is absent gives a single line,
    // not one for each of its fields.
    EXPECT_FALSE(dbs.CheckTableStructure(u"KATALOG"_s, &report, false));
    ASSERT_EQ(report.size(), 1);
    EXPECT_TRUE(report[0].endsWith(u": Tabelle nicht gefunden"_s)) << report[0].toStdString();
    // without an error list the result alone tells
    EXPECT_FALSE(dbs.CheckTableStructure(u"MAT"_s, nullptr, false));
}

TEST_F(StructureH2, CheckIndexes_FindsTheBuiltInIndexesAndRecommendsSearchFields)
{
    OpenWithTextTables(u"6.1"_s);
    QStringList indexes;
    ASSERT_TRUE(dbs.GetIndexNames(u"MAT"_s, indexes));
    QStringList report;
    // Search fields are given as TABLE.FIELD, and the list may name fields of several tables; the
    // check picks those of the table it was called for.
    const QStringList extra { u"MAT.M_STATUS"_s, u"MAT.M_TEXTNR"_s, u"SPRACHE.S_BENENN"_s };
    int progress = 0;
    // The result stays true although a recommendation is reported: a search field without an index
    // is advice, not an error in the structure.
    EXPECT_TRUE(
        dbs.CheckIndexes(u"MAT"_s, &report, &extra, true, [&](int value) { progress += value; }));
    // The callback receives increments, which are summed here; one table checked gives one step.
    EXPECT_EQ(progress, 1);
    // M_TEXTNR has an index; M_STATUS has none; SPRACHE is another table
    ASSERT_EQ(report.size(), 1) << report.join(u'\n').toStdString();
    EXPECT_TRUE(report[0].startsWith(u"Das Feld "_s)) << report[0].toStdString();
    EXPECT_TRUE(report[0].contains(u"ist als Suchfeld konfiguriert"_s));
}

// Three texts show what decides about deletion. T1 of MAT has no text id and goes with the table;
// T2 of MAT carries the id ID-1 and stays; T1 of KATALOG has the same number but belongs to
// another field and is not touched.
TEST_F(StructureH2, ClearTables_KeepsSharedTextsFromVersion54)
{
    OpenWithTextTables(u"6.1"_s);
    AddMat(u"A1"_s, u"T1"_s);
    AddText(u"MAT.M_TEXTNR"_s, u"T1"_s, u"DE"_s, u"Welle"_s);
    AddText(u"MAT.M_TEXTNR"_s, u"T2"_s, u"DE"_s, u"Geteilt"_s, u"ID-1"_s);
    AddText(u"KATALOG.K_TEXTNR"_s, u"T1"_s, u"DE"_s, u"Fremd"_s);

    dbs.ClearTables({ u"MAT"_s });
    EXPECT_TRUE(dbs.IsTableEmpty(u"MAT"_s));
    EXPECT_EQ(TextRows(u"MAT.M_TEXTNR"_s, u"T1"_s), 0);
    EXPECT_EQ(TextRows(u"MAT.M_TEXTNR"_s, u"T2"_s), 1);
    EXPECT_EQ(TextRows(u"KATALOG.K_TEXTNR"_s, u"T1"_s), 1);
}

// The project widens P_IMAGES of POOL to 30 and then updates to 3.6. Coming from 3.4, PE_IMAGES of
// POOLENTRY takes over the 30; coming from 3.51 it keeps its 24. The starting version is the only
// difference between the two runs.
TEST_F(StructureH2, UpdateFromDictionary_CopiesPoolLengthsOnlyFromOldVersions)
{
    struct Case {
        const char16_t *from;
        int expected;
    };
    for (const Case &c : { Case { u"3.4", 30 }, Case { u"3.51", 24 } }) {
        SCOPED_TRACE(QString::fromUtf16(c.from).toStdString());
        Open(QString::fromUtf16(c.from));
        // the project gives the pool's drawing number a length of its own
        TZubDataBaseDescription dictionary;
        // Works on copies: the dictionary is read into a local, its POOL table copied and changed,
        // and only WriteTableDescription puts the result into the project.
        m_config.GetDataBaseDescription(dictionary);
        TZubDataBaseTable pool;
        pool.Assign(*dictionary.FindTable(u"POOL"_s));
        pool.FindField(u"P_IMAGES"_s)->LengthClass = 0;
        pool.FindField(u"P_IMAGES"_s)->SetSize(30);
        m_config.WriteTableDescription(pool);
        // Cached descriptions must go, or the next one could still show the old length. The ASSERT
        // below confirms that the 30 has arrived; without it the 3.51 case would pass for the
        // wrong reason.
        m_config.ClearCaches();
        ASSERT_EQ(m_config.GetDataBaseDescriptionRef()
                      ->GetDescription()
                      ->FindField(u"POOL"_s, u"P_IMAGES"_s)
                      ->Size(),
            30);

        const QStringList tables { u"POOL"_s, u"POOLENTRY"_s, u"KEYVALUE"_s };
        QStringList errors;
        // Unlike the 0 in other tests, 3.6 is a target version, and the update also records it in
        // the configuration, as the next check shows.
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(true, &errors, QString(), &tables, 3.6));
        EXPECT_DOUBLE_EQ(m_config.GetDatabaseVersion(), 3.6);
        const TZubDataBaseField *entry
            = m_config.GetDataBaseDescriptionRef()->GetDescription()->FindField(
                u"POOLENTRY"_s, u"PE_IMAGES"_s);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->Size(), c.expected);
        EXPECT_FALSE(dbs.TableExists(u"MAT"_s)); // left out by the filter
        EXPECT_TRUE(dbs.TableExists(u"POOLENTRY"_s));
        // Readies the fixture for the next case. The database is closed before its folder is
        // removed, the version goes back from 3.6 to 6.1, and a fresh folder replaces the old one,
        // because Open writes its project file there and needs an empty database.
        dbs.SetConnected(false);
        m_config.SetDatabaseVersion(6.1);
        m_tmp.remove();
        m_tmp = QTemporaryDir(zubtest::ScratchDir() + u"/structure-h2-XXXXXX"_s);
    }
}

TEST_F(StructureH2, TestTextStorage_EightBitStorageFailsTheWideTest)
{
    OpenWithTextTables(u"6.1"_s);
    // Switches the driver to 8-bit strings after the tables exist, so only the way texts are
    // stored changes.
    dbs.GetDriver().SetPersistStringType(pstString);
    // The flags start at the opposite of what is expected, so the call must set one and clear the
    // other.
    bool eightBit = false;
    bool sixteenBit = true;
    dbs.TestTextStorage(eightBit, sixteenBit);
    EXPECT_TRUE(eightBit);
    EXPECT_FALSE(sixteenBit);
}

// --- key-value store and arrays ---------------------------------------------------------------

TEST_F(StructureH2, KeyValue_SecondWriteReplacesAndMissingReadsEmpty)
{
    OpenWithTextTables(u"6.1"_s);
    EXPECT_EQ(KeyValue(u"SearchIndexKey"_s), QString());
    dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    EXPECT_TRUE(dbs.IsSearchIndexValid());
    dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Other"_s);
    EXPECT_EQ(KeyValue(u"SearchIndexKey"_s), u"Other"_s);
    TZubRecords rows;
    dbs.ReadRecords(rows, u"KEYVALUE"_s, { u"SearchIndexKey"_s }, { u"KV_KEY"_s });
    // One row for the key after two writes: the second write updated the first one's row and did
    // not add another.
    EXPECT_EQ(rows.Count(), 1);

    dbs.WriteKeyValueFloat(u"F"_s, 4.25);
    // The number is stored as text with a decimal point, not with the comma of a German locale.
    EXPECT_EQ(KeyValue(u"F"_s), u"4.25"_s);

    dbs.WriteKeyValue(u"SearchIndexKey"_s, u"Valid"_s);
    dbs.InvalidateSearchIndex();
    EXPECT_FALSE(dbs.IsSearchIndexValid());
    // The date depends on the day of the run, so only its length of eight characters is checked.
    EXPECT_EQ(KeyValue(u"SearchIndexInvalidDate"_s).size(), 8);
}

TEST_F(StructureH2, GetArrayText_JoinsTokensInDatabaseOrder)
{
    OpenWithTextTables(u"6.1"_s);
    // QKA_LFDNR runs from 1 to 3. The tokens are deliberately not alphabetical: sorted by token,
    // the text would read "blau, gelb, rot".
    int n = 0;
    for (const QString &token : { u"rot"_s, u"gelb"_s, u"blau"_s }) {
        TZubRecord row;
        row.SetValue(u"QKA_FELD"_s, u"MAT.M_BESTNR"_s);
        row.SetValue(u"QKA_ARRAYID"_s, u"A7"_s);
        row.SetValue(u"QKA_LFDNR"_s, QString::number(++n));
        row.SetValue(u"QKA_TOKEN"_s, token);
        dbs.InsertRecord(u"QKARRAY"_s, row);
    }
    QString text;
    // A null separator stands for a comma and a blank; one that is given is used as it is, without
    // an added blank.
    dbs.GetArrayText(u"MAT"_s, u"M_BESTNR"_s, text, nullptr, u"A7"_s);
    EXPECT_EQ(text, u"rot, gelb, blau"_s);
    const QString separator = u";"_s;
    dbs.GetArrayText(u"MAT"_s, u"M_BESTNR"_s, text, &separator, u"A7"_s);
    EXPECT_EQ(text, u"rot;gelb;blau"_s);
    // text still holds the last result here, so the check also proves that an unknown id clears
    // it. The same goes for the empty id after it.
    dbs.GetArrayText(u"MAT"_s, u"M_BESTNR"_s, text, nullptr, u"A8"_s);
    EXPECT_EQ(text, QString());
    dbs.GetArrayText(u"MAT"_s, u"M_BESTNR"_s, text, nullptr, QString());
    EXPECT_EQ(text, QString());
}

// --- multilingual texts -----------------------------------------------------------------------

TEST_F(StructureH2, GetText_FallsBackToConfiguredLanguage)
{
    OpenWithTextTables(u"6.1"_s);
    // Only EN exists, with blanks in front and a tab behind; the result must come back trimmed.
    AddText(u"MAT.M_TEXTNR"_s, u"T1"_s, u"EN"_s, u"  shaft\t"_s);
    // A value that is surely wrong, so that a call leaving text alone would be noticed.
    QString text = u"x"_s;
    dbs.GetText(u"MAT.M_TEXTNR"_s, u"DE"_s, text, true, u"T1"_s);
    EXPECT_EQ(text, u"shaft"_s);
    // The same text without fallback: DE is not stored, so the result is empty. This call takes
    // table and field apart and the language last, and its bool again decides about the fallback.
    dbs.GetFieldText(u"MAT"_s, u"M_TEXTNR"_s, text, false, u"T1"_s, u"DE"_s);
    EXPECT_EQ(text, QString());
    dbs.GetText(u"MAT.M_TEXTNR"_s, u"EN"_s, text, true, QString());
    EXPECT_EQ(text, QString());
}

TEST_F(StructureH2, NewTextNumber_BaseThenRandomPrefix)
{
    OpenWithTextTables(u"6.1"_s);
    QString number;
    dbs.NewTextNumber(u"MAT.M_TEXTNR"_s, u"\u00C41"_s, number);
    // A character outside the plain set is replaced by its hexadecimal code: U+00C4 becomes C4,
    // the digit 1 stays, which gives C41.
    EXPECT_EQ(number, u"C41"_s);
    // A text row is what makes C41 taken; the next call must then put a hexadecimal prefix and an
    // underscore in front of the same base.
    AddText(u"MAT.M_TEXTNR"_s, u"C41"_s, u"DE"_s, u"x"_s);
    dbs.NewTextNumber(u"MAT.M_TEXTNR"_s, u"\u00C41"_s, number);
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]+_C41$"_s).match(number).hasMatch())
        << number.toStdString();
    // a long base is cut to the field's length, keeping its start
    dbs.NewTextNumber(u"MAT.M_TEXTNR"_s, QString(30, u'M'), number);
    EXPECT_EQ(number, QString(24, u'M'));
}

// Follows one text through its life: written with a MAT row, read, written again unchanged,
// changed in one language, and deleted. Each step builds on the rows and the number left by the
// one before, so the order matters.
TEST_F(StructureH2, WriteFieldMultiLang_WritesReadsAndDeletesTexts)
{
    OpenWithTextTables(u"6.1"_s);
    AddMat(u"P-100"_s, QString());
    const QStringList keyNames { u"M_MATNR"_s, u"M_VER"_s };
    const QStringList keyValues { u"P-100"_s, u"1"_s };

    TZubMultiSprache value;
    value.SetText(u"DE"_s, u"Welle"_s);
    value.SetText(u"EN"_s, u"Shaft"_s);
    // Writes the texts to SPRACHE and puts their number into M_TEXTNR of the MAT row with these
    // keys. The row must exist; it was added above with an empty number.
    dbs.WriteFieldMultiLang(u"MAT"_s, keyNames, nullptr, nullptr, value, u"M_TEXTNR"_s, keyValues);
    TZubRecord mat;
    ASSERT_TRUE(dbs.ReadRecord(mat, u"MAT"_s, keyValues, keyNames));
    const QString number = mat.Value(u"M_TEXTNR"_s);
    // The number is made from the key P-100, which is free and short enough to be taken unchanged.
    EXPECT_EQ(number, u"P-100"_s);

    TZubMultiSprache read;
    dbs.ReadMultiLangText(read, u"MAT.M_TEXTNR"_s, nullptr, number);
    EXPECT_EQ(read.GetText(u"DE"_s), u"Welle"_s);
    EXPECT_EQ(read.GetText(u"EN"_s), u"Shaft"_s);

    // the same texts again change no row
    TZubRecords before;
    dbs.ReadRecords(
        before, u"SPRACHE"_s, { u"MAT.M_TEXTNR"_s, number }, { u"S_FELD"_s, u"S_TEXTNR"_s });
    QString again;
    // The last argument is the number the text has so far, and again receives the one it has
    // afterwards. P-100 is only the base for a new number, which is not needed here.
    dbs.WriteMultiLangText(u"MAT.M_TEXTNR"_s, u"P-100"_s, again, nullptr, value, number);
    EXPECT_EQ(again, number);
    TZubRecords after;
    dbs.ReadRecords(
        after, u"SPRACHE"_s, { u"MAT.M_TEXTNR"_s, number }, { u"S_FELD"_s, u"S_TEXTNR"_s });
    ASSERT_EQ(after.Count(), before.Count());
    // The time stamps tell whether a row was written, since the texts would be equal either way.
    // Rows are compared by position, as both reads use the same condition.
    for (int i = 0; i < after.Count(); ++i)
        EXPECT_EQ(
            after.GetRecord(i)->Value(u"T_STAMP"_s), before.GetRecord(i)->Value(u"T_STAMP"_s));

    // a changed language is updated, the other stays
    TZubMultiSprache change;
    // DE is not mentioned in this value, which means "leave it". That differs from the languages
    // set to an empty text further down, which are deleted.
    change.SetText(u"EN"_s, u"Axle"_s);
    dbs.WriteMultiLangText(u"MAT.M_TEXTNR"_s, u"P-100"_s, again, nullptr, change, number);
    EXPECT_EQ(again, number);
    dbs.ReadMultiLangText(read, u"MAT.M_TEXTNR"_s, nullptr, number);
    EXPECT_EQ(read.GetText(u"DE"_s), u"Welle"_s);
    EXPECT_EQ(read.GetText(u"EN"_s), u"Axle"_s);

    // every text empty and no id: no number, old texts gone
    TZubMultiSprache empty;
    empty.SetText(u"DE"_s, QString());
    empty.SetText(u"EN"_s, QString());
    dbs.WriteMultiLangText(u"MAT.M_TEXTNR"_s, u"P-100"_s, again, nullptr, empty, number);
    EXPECT_EQ(again, QString());
    EXPECT_EQ(TextRows(u"MAT.M_TEXTNR"_s, number), 0);

    // Two key names but only one value: the call must refuse with an exception, not address a row
    // by half a key.
    EXPECT_THROW(dbs.WriteFieldMultiLang(
                     u"MAT"_s, keyNames, nullptr, nullptr, value, u"M_TEXTNR"_s, { u"P-100"_s }),
        QKException);
}

// A text with an id is shared between fields. The test stores one, lets a KATALOG text take it
// over, changes it, and then deletes MAT rows, of which one points to the shared text and one to a
// text of its own.
TEST_F(StructureH2, TextIds_SharedTextsStayEqualAndSurviveRowDeletion)
{
    OpenWithTextTables(u"6.1"_s);
    TZubMultiSprache shared;
    shared.SetText(u"DE"_s, u"Schraube"_s);
    shared.SetText(u"EN"_s, u"Screw"_s);
    dbs.StoreTextById(u"SCREW"_s, shared, nullptr);
    TZubMultiSprache loaded;
    ASSERT_TRUE(dbs.LoadTextById(loaded, u"SCREW"_s));
    EXPECT_EQ(loaded.TextId(), u"SCREW"_s);
    EXPECT_EQ(loaded.GetText(u"EN"_s), u"Screw"_s);
    // An id of blanks alone counts as none and one that is not stored finds nothing; both give
    // false and raise no exception.
    EXPECT_FALSE(dbs.LoadTextById(loaded, u"  "_s));
    EXPECT_FALSE(dbs.LoadTextById(loaded, u"NONE"_s));

    // a row of KATALOG takes over the shared text
    TZubMultiSprache use;
    // Only the id is set and no text, so the texts found for KATALOG below must come from the
    // shared entry. The empty last argument says that there is no number yet.
    use.SetTextId(u"SCREW"_s);
    QString number;
    dbs.WriteMultiLangText(u"KATALOG.K_TEXTNR"_s, u"K1"_s, number, nullptr, use, QString());
    ASSERT_FALSE(number.isEmpty());
    QString text;
    dbs.GetText(u"KATALOG.K_TEXTNR"_s, u"EN"_s, text, false, number);
    EXPECT_EQ(text, u"Screw"_s);

    // changing it through one field changes it everywhere
    TZubMultiSprache edit;
    edit.SetTextId(u"SCREW"_s);
    // Only EN is changed. DE is not part of the edit and must still read "Schraube" at the end.
    edit.SetText(u"EN"_s, u"Bolt"_s);
    QString same;
    dbs.WriteMultiLangText(u"KATALOG.K_TEXTNR"_s, u"K1"_s, same, nullptr, edit, number);
    EXPECT_EQ(same, number);
    dbs.StoreTextById(u"SCREW"_s, edit, nullptr);
    ASSERT_TRUE(dbs.LoadTextById(loaded, u"SCREW"_s));
    EXPECT_EQ(loaded.GetText(u"EN"_s), u"Bolt"_s);
    EXPECT_EQ(loaded.GetText(u"DE"_s), u"Schraube"_s);

    // deleting a MAT row keeps the shared texts and drops its own
    AddMat(u"S1"_s, u"SCREW"_s);
    AddMat(u"S2"_s, u"OWN"_s);
    AddText(u"MAT.M_TEXTNR"_s, u"OWN"_s, u"DE"_s, u"eigen"_s);
    // Both ways of deleting are used, one for each row, and only M_MATNR is given as the key.
    dbs.DeleteRecordWithTexts(u"MAT"_s, { u"M_MATNR"_s }, { u"S1"_s });
    dbs.DeleteWhereWithTexts(u"MAT"_s, { u"M_MATNR"_s }, { u"S2"_s });
    EXPECT_TRUE(dbs.IsTableEmpty(u"MAT"_s));
    // The two rows left are the DE and EN versions of the shared text; OWN had no id and went with
    // its MAT row.
    EXPECT_EQ(TextRows(u"MAT.M_TEXTNR"_s, u"SCREW"_s), 2);
    EXPECT_EQ(TextRows(u"MAT.M_TEXTNR"_s, u"OWN"_s), 0);
}

// In a 5.3 structure an id has nowhere to be stored. Texts must then work by number alone: the id
// is dropped silently, T9 is updated in place, and deleting the MAT row takes the text with it.
TEST_F(StructureH2, TextIds_IgnoredBelowVersion54)
{
    OpenWithTextTables(u"5.3"_s);
    EXPECT_FALSE(dbs.HasDataBaseField(u"SPRACHE"_s, u"S_TEXTID"_s));
    AddMat(u"S1"_s, u"T9"_s);
    AddText(u"MAT.M_TEXTNR"_s, u"T9"_s, u"DE"_s, u"alt"_s);
    TZubMultiSprache value;
    value.SetTextId(u"IGNORED"_s);
    value.SetText(u"DE"_s, u"neu"_s);
    QString number;
    dbs.WriteMultiLangText(u"MAT.M_TEXTNR"_s, u"S1"_s, number, nullptr, value, u"T9"_s);
    EXPECT_EQ(number, u"T9"_s);
    TZubMultiSprache read;
    dbs.ReadMultiLangText(read, u"MAT.M_TEXTNR"_s, nullptr, number);
    EXPECT_EQ(read.TextId(), QString());
    EXPECT_EQ(read.GetText(u"DE"_s), u"neu"_s);
    dbs.DeleteRecordWithTexts(u"MAT"_s, { u"M_MATNR"_s }, { u"S1"_s });
    EXPECT_EQ(TextRows(u"MAT.M_TEXTNR"_s, u"T9"_s), 0);
}

} // namespace
