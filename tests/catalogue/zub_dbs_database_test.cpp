// The driver base: stored text forms, the pool of prepared queries, unique
// field names, the transaction row counter, field information, structure
// updates and the length checks.

#include "catalogue/zub_dbs_database.h"

#include "zub_dbs_test_driver.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zubdbstest;

// --- text conversions ------------------------------------------------------

namespace
{

// The text read back differs from the original when the code page has no such character: the
// Cyrillic letter is stored as a question mark and stays one.
struct TConversionCase {
    const char *name;
    TQKPersistStringType type;
    QString text;
    QString stored; // what ToDbString gives
    QString readBack; // what FromDbString gives of it
};

// "с" is U+0441, UTF-8 D1 81: 81 is one of the bytes Windows-1252 leaves
// unassigned. "€" is 80 in Windows-1252 and E2 82 AC in UTF-8.
const QString Cyrillic = QString(QChar(0x0441));
const QString Euro = QString(QChar(0x20AC));
const QString AUmlaut = QString(QChar(0x00C4));

// A text of the given UTF-16 code units.
QString Units(std::initializer_list<char16_t> units)
{
    QString text;
    for (char16_t unit : units)
        text.append(QChar(unit));
    return text;
}

// In the UTF-8 rows the stored text holds one character per byte, read as Windows-1252. The euro
// sign is E2 82 AC, and byte 82 is U+201A there, hence E2, 201A, AC. In the same way byte 84 of
// the umlaut shows as U+201E. The unassigned byte 81 is kept as U+0081, otherwise the Cyrillic
// letter could not be read back.
std::vector<TConversionCase> ConversionCases()
{
    return {
        { "String_Cyrillic_NotInCodePage", pstString, Cyrillic, u"?"_s, u"?"_s },
        { "String_Euro", pstString, Euro, Euro, Euro },
        { "String_AUmlaut", pstString, AUmlaut, AUmlaut, AUmlaut },
        { "Utf8_Cyrillic", pstUTF8String, Cyrillic, Units({ 0xD1, 0x81 }),
            Cyrillic },
        { "Utf8_Euro", pstUTF8String, Euro,
            Units({ 0xE2, 0x201A, 0xAC }), Euro },
        { "Utf8_AUmlaut", pstUTF8String, AUmlaut, Units({ 0xC3, 0x201E }),
            AUmlaut },
        { "Utf8_Ascii", pstUTF8String, u"M8x20"_s, u"M8x20"_s, u"M8x20"_s },
        { "Wide_Cyrillic", pstWideString, Cyrillic, Cyrillic, Cyrillic },
        { "Wide_Euro", pstWideString, Euro, Euro, Euro },
        { "Wide_AUmlaut", pstWideString, AUmlaut, AUmlaut, AUmlaut },
    };
}

class DbsTextConversion : public testing::TestWithParam<TConversionCase>
{
};

} // namespace

// Takes each text through the string form and, except for the wide type, through the byte form as
// well. Both ways back must give the same result.
TEST_P(DbsTextConversion, ToDbStringAndBack)
{
    const TConversionCase &c = GetParam();
    TTestDriver driver;
    driver.SetPersistStringType(c.type);
    const QString stored = driver.ToDbString(c.text);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(driver.FromDbString(stored), c.readBack);

    // The 8-bit path: the bytes a driver writes and reads back.
    if (c.type != pstWideString) {
        const QByteArray bytes = driver.ToDbStringAnsi(c.text);
        // Only UTF-8 has an independent expected value here. The bytes of the code page type are
        // checked by reading them back.
        if (c.type == pstUTF8String) {
            EXPECT_EQ(bytes, c.text.toUtf8());
        }
        EXPECT_EQ(driver.FromDbStringAnsi(bytes), c.readBack);
        TTestDataset row;
        row.Names = { u"K_SACH"_s };
        // The field holds bytes and not a string, so ReadFieldText has to decode them by the
        // driver's persist type.
        row.Values = { QVariant(bytes) };
        EXPECT_EQ(driver.ReadFieldText(row, 0), c.readBack);
    }
}

INSTANTIATE_TEST_SUITE_P(PerPersistType, DbsTextConversion, testing::ValuesIn(ConversionCases()),
    [](const auto &info) { return std::string(info.param.name); });

// With the switch on, an empty text is stored as one blank, and exactly one blank reads back as
// empty. Two blanks are real content and pass unchanged in both directions. The like pattern for
// an empty text is a blank too, so that it matches what is stored.
TEST(DbsTextConversion, BlankForEmpty_EveryPersistType)
{
    for (TQKPersistStringType type : { pstString, pstUTF8String, pstWideString }) {
        // Names the persist type in a failure message, since the same checks run for all three
        // types.
        SCOPED_TRACE(QKPersistStringTypeToString(type).toStdString());
        TTestDriver driver;
        driver.SetPersistStringType(type);
        EXPECT_EQ(driver.ToDbString(QString()), QString());
        driver.SetBlankForEmpty(true);
        EXPECT_EQ(driver.ToDbString(QString()), u" "_s);
        EXPECT_EQ(driver.FromDbString(u" "_s), QString());
        EXPECT_EQ(driver.ToDbString(u"  "_s), u"  "_s);
        EXPECT_EQ(driver.FromDbString(u"  "_s), u"  "_s);
        EXPECT_EQ(driver.ToLikePattern(QString()), u" "_s);
    }
}

// Bytes that are not valid UTF-8 are read as Windows-1252, so C4 gives the umlaut and is not lost.
// The second half reads fields of a row by index and by name.
TEST(DbsTextConversion, Utf8_InvalidStoredBytes_AreKeptAsStored)
{
    TTestDriver driver;
    driver.SetPersistStringType(pstUTF8String);
    // "Ä" written by an 8-bit tool: the single byte C4 is no UTF-8.
    EXPECT_EQ(driver.FromDbStringAnsi(QByteArray("M\xC4X")), u"M"_s + AUmlaut + u"X"_s);
    TTestDataset row;
    row.Names = { u"A"_s, u"B"_s };
    // The first field is null and reads as an empty text. The second holds the two UTF-8 bytes of
    // the Cyrillic letter.
    row.Values = { QVariant(), QVariant(QByteArray("\xD1\x81")) };
    EXPECT_EQ(driver.ReadFieldText(row, 0), QString());
    QString value = u"unchanged"_s;
    // A column that does not exist leaves the caller's variable as it was, so a preset default
    // survives. The next call finds B under the name b, so case does not matter.
    driver.GetFieldValueByName(&row, u"missing"_s, value);
    EXPECT_EQ(value, u"unchanged"_s);
    driver.GetFieldValueByName(&row, u"b"_s, value);
    EXPECT_EQ(value, Cyrillic);
}

// The star becomes a percent sign and the question mark an underscore. With UTF-8, the umlaut
// followed by a star gives the two converted characters and then a percent sign, in the string
// form and in the byte form alike.
TEST(DbsTextConversion, LikePattern_WildcardsAfterConversion)
{
    TTestDriver driver;
    EXPECT_EQ(driver.ToLikePattern(u"A*B?"_s), u"A%B_"_s);
    driver.SetPersistStringType(pstUTF8String);
    EXPECT_EQ(driver.ToLikePattern(AUmlaut + u"*"_s), Units({ 0xC3, 0x201E }) + u"%"_s);
    EXPECT_EQ(driver.ToLikePatternAnsi(AUmlaut + u"*"_s), QByteArray("\xC3\x84%"));
}

// An empty name means pstString, but any other name must match exactly, including its case.
TEST(DbsPersistStringType, NamesBothWays_UnknownRaises)
{
    for (TQKPersistStringType type : { pstString, pstUTF8String, pstWideString })
        EXPECT_EQ(StringToQKPersistStringType(QKPersistStringTypeToString(type)), type);
    EXPECT_EQ(StringToQKPersistStringType(QString()), pstString);
    EXPECT_THROW(StringToQKPersistStringType(u"pststring"_s), QKException);
    try {
        // The value 3 is outside the three known types. FAIL directly after it makes a missing
        // exception visible; without it the test would pass silently.
        QKPersistStringTypeToString(3);
        FAIL();
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"QKPersistStringTypeToString: unknown Type"_s);
    }
}

// --- query cache ---------------------------------------------------------------

namespace
{
// Counts the live objects.
class TCountedQuery : public TZubQueryObject
{
public:
    explicit TCountedQuery(int &live)
        : m_live(live)
    {
        ++m_live;
    }
    // Runs when the last shared pointer is gone, so the counter tells an object that was released
    // from one that was only taken out of the list.
    ~TCountedQuery() override { --m_live; }

private:
    int &m_live;
};
} // namespace

TEST(DbsQueryCache, SixteenthText_EvictsTheEarliestReturnedAndFreesIt)
{
    // The cache gets its time from this variable, so the test decides the age of each entry
    // without waiting.
    qint64 now = 100;
    TAbfrageNativeCache cache([&now] { return now; });
    int live = 0;
    // The first object returned is the third added (it has the oldest time).
    for (int i = 0; i < 15; ++i) {
        // The third entry gets time 1 and the others 100 to 114, so the oldest entry is not the
        // first in the list. An eviction by list position would remove the wrong one and be
        // noticed.
        now = (i == 2) ? 1 : 100 + i;
        cache.Add(std::make_shared<TCountedQuery>(live), u"select "_s + QString::number(i));
    }
    EXPECT_EQ(cache.Count(), 15);
    EXPECT_EQ(live, 15);
    now = 500;
    cache.Add(std::make_shared<TCountedQuery>(live), u"select 15"_s);
    // The new entry takes the place of "select 2": the number of entries and the number of live
    // objects both stay at 15, so the evicted object was really freed.
    EXPECT_EQ(cache.Count(), 15);
    EXPECT_EQ(live, 15);
    EXPECT_EQ(cache.Find(u"select 2"_s), nullptr);
    // The lookup ignores blanks around the text but not its case.
    EXPECT_NE(cache.Find(u"  select 0 "_s), nullptr);
    EXPECT_EQ(cache.Find(u"SELECT 0"_s), nullptr);
    // Of the three lookups only the one with surrounding blanks succeeds, which makes one hit and
    // two misses.
    EXPECT_EQ(cache.Hits(), 1);
    EXPECT_EQ(cache.Misses(), 2);

    cache.Clear();
    EXPECT_EQ(live, 0);
}

// The clock stands still, so all entries are equally old. The sixteenth text then pushes out q0,
// and q1 moves to the front.
TEST(DbsQueryCache, EqualTimes_EvictTheFirstInListOrder)
{
    TAbfrageNativeCache cache([] { return qint64(7); });
    int live = 0;
    for (int i = 0; i < 16; ++i)
        cache.Add(std::make_shared<TCountedQuery>(live), u"q"_s + QString::number(i));
    EXPECT_EQ(cache.GetEntry(0).SqlText, u"q1"_s);
    EXPECT_EQ(live, 15);
}

TEST(DbsQueryCache, SameObjectUnderTwoTexts_RemoveDropsBothWithoutFreeing)
{
    TAbfrageNativeCache cache;
    int live = 0;
    auto query = std::make_shared<TCountedQuery>(live);
    cache.Add(query, u"a"_s);
    cache.Add(std::make_shared<TCountedQuery>(live), u"b"_s);
    cache.Add(query, u"c"_s);
    // Watches the shared object without keeping it alive. After the reset below, the cache is its
    // only owner.
    std::weak_ptr<TZubQueryObject> watch = query;
    query.reset();
    // There are three entries but only two objects, since "a" and "c" share one.
    EXPECT_EQ(live, 2);

    // The driver's protocol: take the object out, run it, give it back.
    auto taken = cache.Take(u"c"_s);
    ASSERT_NE(taken, nullptr);
    // Taking the object by the text "c" also removes its entry under "a", so a query that is being
    // run cannot be handed out again under its other text. Only "b" is left.
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.GetEntry(0).SqlText, u"b"_s);
    // The pointer returned by Take now keeps the object alive.
    EXPECT_FALSE(watch.expired());
    cache.Add(taken, u"c"_s);
    taken.reset();
    // The object is back under "c" only; the entry under "a" does not return with it.
    EXPECT_EQ(cache.Count(), 2);

    // An empty text drops the object instead of pooling it.
    auto orphan = std::make_shared<TCountedQuery>(live);
    // The pointer is moved in so that the test keeps no reference of its own. A text of blanks
    // counts as empty, the object is freed at once, and the live count stays at 2.
    cache.Add(std::move(orphan), u"   "_s);
    EXPECT_EQ(live, 2);
}

// The list has a fixed length of 16 whatever the cache holds, and earlier content is dropped. Line
// breaks are removed without a blank in their place, which joins the star and "from" in the first
// line.
TEST(DbsQueryCache, CachedQueries_AlwaysSixteenLinesWithoutLineBreaks)
{
    TTestDriver driver;
    driver.QueryCache().Add(std::make_shared<TZubQueryObject>(), u"select *\r\nfrom mat"_s);
    driver.QueryCache().Add(std::make_shared<TZubQueryObject>(), u"select 1"_s);
    QStringList lines { u"old"_s };
    driver.GetCachedQueries(lines);
    // Stops the test on a wrong size, because the reads by position below need all 16 lines.
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines.at(0), u"select *from mat"_s);
    EXPECT_EQ(lines.at(1), u"select 1"_s);
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(lines.at(i).isEmpty());
}

// --- unique field names --------------------------------------------------------

TEST(DbsUniqueFieldName, Cases)
{
    struct Case {
        QStringList earlier;
        QString name;
        QString expected;
    };
    // The name is upper-cased first and gets a number only if that result is already taken. The
    // number is the lowest free one: ID and ID_5 give ID_1, not ID_6. IDX does not count as a use
    // of ID. The earlier name with small letters differs from its upper-cased form, so that case
    // needs no number.
    const Case cases[] = {
        { {}, u"id"_s, u"ID"_s },
        { { u"ID"_s }, u"id"_s, u"ID_1"_s },
        { { u"ID"_s, u"ID_1"_s }, u"id"_s, u"ID_2"_s },
        { { u"ID"_s, u"ID_5"_s }, u"id"_s, u"ID_1"_s },
        { { u"IDX"_s }, u"ID"_s, u"ID"_s },
        { { u"K_SACH"_s, u"K_SACH_1"_s, u"K_SACH_2"_s }, u"K_SACH"_s, u"K_SACH_3"_s },
        // Only a-z are upper-cased; other names stay as they are.
        { { u"Ärger"_s }, u"Ärger"_s, u"ÄRGER"_s },
        { {}, u"Ä"_s, u"Ä"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.earlier.join(u',') + u" + "_s + c.name).toStdString());
        EXPECT_EQ(TZubDbsDataBase::MakeUniqueFieldName(c.earlier, c.name), c.expected);
    }
}

// --- transaction rows ----------------------------------------------------------

TEST(DbsTransactionRows, BulkImport_CommitsAfterTheSecondBatchAndCountsOn)
{
    // The limit is 100 rows. The first 60 fit; the second 60 would make 120, so the rows so far
    // are committed.
    TTestDriver driver;
    driver.SetMaxTransactionRows(100);
    driver.StartTransaction();
    TZubBulkImportScope import(driver);
    driver.CountTransactionRows(60);
    EXPECT_EQ(driver.Commits, 0);
    driver.CountTransactionRows(60);
    EXPECT_EQ(driver.Commits, 1);
    // The commit is followed by a new transaction at once, so the import goes on inside one.
    EXPECT_TRUE(driver.InTransaction());
    // The batch that caused the commit is counted in the new transaction, which leaves 60 and not
    // 0 or 120. The third batch therefore passes the limit again.
    EXPECT_EQ(driver.RowsInTransaction(), 60);
    driver.CountTransactionRows(60);
    EXPECT_EQ(driver.Commits, 2);
    EXPECT_EQ(driver.RowsInTransaction(), 60);
}

TEST(DbsTransactionRows, OutsideABulkImport_NeverCommitsEarly)
{
    // An editor's save: the outer rollback must undo every row.
    TTestDriver driver;
    // The same limit and batches as in the bulk import, but without the scope object. The rows are
    // still counted, up to 180, and nothing is committed.
    driver.SetMaxTransactionRows(100);
    driver.StartTransaction();
    for (int i = 0; i < 3; ++i)
        driver.CountTransactionRows(60);
    EXPECT_EQ(driver.Commits, 0);
    EXPECT_EQ(driver.RowsInTransaction(), 180);

    // A structure update, even when it imports in bulk.
    TTestDriver update;
    update.SetMaxTransactionRows(100);
    // The structure update takes precedence over the bulk import scope opened below, so the limit
    // has no effect here.
    update.SetStructureUpdating(true);
    update.StartTransaction();
    TZubBulkImportScope import(update);
    for (int i = 0; i < 3; ++i)
        update.CountTransactionRows(60);
    EXPECT_EQ(update.Commits, 0);
}

// Without a transaction the rows are not even counted. A limit of 0 means no limit: 1000 rows are
// counted and none of them triggers a commit.
TEST(DbsTransactionRows, NoTransactionOrNoLimit_NothingHappens)
{
    TTestDriver driver;
    driver.SetMaxTransactionRows(100);
    TZubBulkImportScope import(driver);
    driver.CountTransactionRows(500);
    EXPECT_EQ(driver.RowsInTransaction(), 0);

    driver.SetMaxTransactionRows(0);
    driver.StartTransaction();
    driver.CountTransactionRows(500);
    driver.CountTransactionRows(500);
    EXPECT_EQ(driver.Commits, 0);
    EXPECT_EQ(driver.RowsInTransaction(), 1000);
}

// --- field information -----------------------------------------------------------

namespace
{
// Describes fields whose types a database column does not show by itself, such as a Boolean kept
// as text. K_TEXT has no column in the driver at first; the test adds it later.
void DescribeKatalog(TZubDataBaseDescription &dictionary)
{
    dictionary.AddTable(u"KATALOG"_s, QString(), 0, 0);
    dictionary.AddField(u"KATALOG"_s, u"K_SACH"_s, QString(), 20, FeldTyp::String, 0, 0, false);
    dictionary.AddField(u"KATALOG"_s, u"K_AKTIV"_s, QString(), 1, FeldTyp::Boolean, 0, 0, false);
    dictionary.AddField(u"KATALOG"_s, u"K_NEU"_s, QString(), 1, FeldTyp::Boolean, 0, 0, false);
    dictionary.AddField(u"KATALOG"_s, u"K_BILD"_s, QString(), 0, FeldTyp::Zusatzgrafik, 0, 0, false);
    dictionary.AddField(u"KATALOG"_s, u"K_TEXT"_s, QString(), 0, FeldTyp::Memo, 0, 0, false);
}
} // namespace

// The driver's columns are compared with the dictionary field by field. A text column of length 1
// described as Boolean is reported as Boolean, and a memo column described as Zusatzgrafik is
// reported as that.
TEST(DbsFieldInfo, DictionaryCorrectsTypesTheDatabaseCannotTell)
{
    TTestConfig config;
    DescribeKatalog(config.Dictionary);
    TTestDriver driver;
    driver.SetConfig(&config);
    driver.Tables[u"KATALOG"_s] = 3;
    driver.Columns[u"KATALOG.K_SACH"_s] = { FeldTyp::String, 20, true };
    driver.Columns[u"KATALOG.K_AKTIV"_s] = { FeldTyp::String, 1, false };
    // The dictionary says Boolean with length 1, but the column has length 2. The column wins
    // here, and the field is reported as a String of size 2.
    driver.Columns[u"KATALOG.K_NEU"_s] = { FeldTyp::String, 2, false };
    driver.Columns[u"KATALOG.K_BILD"_s] = { FeldTyp::Memo, 0, false };

    // The start value 99 is none of the expected results, so a call that leaves the type unset is
    // noticed.
    quint8 type = 99;
    int size = 0;
    bool caseInsensitive = false;
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_SACH"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::String);
    EXPECT_EQ(size, 20);
    EXPECT_TRUE(caseInsensitive);
    // Table and field names are found regardless of case.
    ASSERT_TRUE(driver.GetFieldInfo(u"katalog"_s, u"k_aktiv"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::Boolean);
    EXPECT_EQ(size, 1);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_NEU"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::String);
    EXPECT_EQ(size, 2);
    ASSERT_TRUE(driver.GetFieldInfo(u"KATALOG"_s, u"K_BILD"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(type, FeldTyp::Zusatzgrafik);
    // K_BILD, corrected to Zusatzgrafik, does not count as a large field here, and the memo field
    // K_TEXT has no column yet.
    EXPECT_TRUE(driver.HasLobFields(u"katalog"_s) == false);
    driver.Columns[u"KATALOG.K_TEXT"_s] = { FeldTyp::Memo, 0, false };
    // Field information is kept after the first read, so the new column has to be announced by a
    // refresh before HasLobFields can see it.
    driver.RefreshFieldInfos(u"KATALOG"_s);
    EXPECT_TRUE(driver.HasLobFields(u"katalog"_s));
    // Existence was asked once for all these calls, in upper case, and the refresh did not ask
    // again.
    EXPECT_EQ(driver.TableExistsAsked, QStringList { u"KATALOG"_s });
}

// The answer that a table is missing is remembered as well, so the second field of KATALOG costs
// no further question to the database.
TEST(DbsFieldInfo, MissingTable_AnswersFalseAndAsksTheDatabaseOnce)
{
    TTestConfig config;
    DescribeKatalog(config.Dictionary);
    TTestDriver driver;
    driver.SetConfig(&config);
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    EXPECT_FALSE(driver.GetFieldInfo(u"KATALOG"_s, u"K_SACH"_s, type, size, caseInsensitive, false));
    EXPECT_FALSE(driver.GetFieldInfo(u"KATALOG"_s, u"K_AKTIV"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(driver.TableExistsAsked.size(), 1);

    // A structure update forgets what was known.
    TZubDataBaseTable table;
    table.Name = u"MAT"_s;
    // Creates a different table, MAT, and yet KATALOG is asked for again afterwards. The stored
    // answers are dropped for all tables, not just for the one created.
    driver.CreateTableSimple(table, nullptr, TZubCreateTableMode::CreateOrAlter);
    EXPECT_FALSE(driver.GetFieldInfo(u"KATALOG"_s, u"K_SACH"_s, type, size, caseInsensitive, false));
    EXPECT_EQ(driver.TableExistsAsked.count(u"KATALOG"_s), 2);
}

// --- structure updates ---------------------------------------------------------

TEST(DbsCreateTable, CreateOrAlter_KeepsTheRowsOfAFilledTable)
{
    // The number stored for each table in the driver is its row count. The description is named
    // MAT, while the prefix directs the work to DUT_MAT, which has 5 rows.
    TZubDataBaseTable table;
    table.Name = u"MAT"_s;
    TTestDriver driver;
    driver.Tables[u"DUT_MAT"_s] = 5;
    driver.Tables[u"KATALOG"_s] = 0;
    driver.CreateTableEx(table, nullptr, 6.1, u"DUT_"_s, TZubCreateTableMode::CreateOrAlter);
    EXPECT_EQ(driver.Altered, QStringList { u"DUT_MAT"_s });
    EXPECT_TRUE(driver.Created.isEmpty());
    // The five rows are still there, so the table was altered in place.
    EXPECT_EQ(driver.Tables.value(u"DUT_MAT"_s), 5);

    // A driver that cannot alter refuses instead of emptying the table.
    driver.CanAlter = false;
    EXPECT_THROW(
        driver.CreateTableEx(table, nullptr, 6.1, u"DUT_"_s, TZubCreateTableMode::CreateOrAlter),
        QKException);
    // The refusal comes before anything is changed: the rows remain and no table has been created.
    EXPECT_EQ(driver.Tables.value(u"DUT_MAT"_s), 5);
    EXPECT_TRUE(driver.Created.isEmpty());

    // An empty or missing table is simply created.
    table.Name = u"KATALOG"_s;
    driver.CreateTableSimple(table, nullptr, TZubCreateTableMode::CreateOrAlter);
    table.Name = u"NEU"_s;
    driver.CreateTableSimple(table, nullptr, TZubCreateTableMode::CreateOrAlter);
    EXPECT_EQ(driver.Created, (QStringList { u"KATALOG"_s, u"NEU"_s }));
}

// This mode gives up the rows: the filled table is created anew and ends with 0 rows, although
// this driver could have altered it.
TEST(DbsCreateTable, CreateOrClear_RecreatesAFilledTable)
{
    TZubDataBaseTable table;
    table.Name = u"MAT"_s;
    TTestDriver driver;
    driver.Tables[u"MAT"_s] = 5;
    // Puts the existence of the table into the cache first, so the call below starts with a
    // remembered answer.
    EXPECT_TRUE(driver.TableExistsCached(u"MAT"_s));
    driver.CreateTableSimple(table, nullptr, TZubCreateTableMode::CreateOrClear);
    EXPECT_EQ(driver.Created, QStringList { u"MAT"_s });
    EXPECT_TRUE(driver.Altered.isEmpty());
    EXPECT_EQ(driver.Tables.value(u"MAT"_s), 0);
}

// --- length checks, configuration, queries ---------------------------------------

TEST(DbsLengthChecks, MessagesForLongFieldsAndRows)
{
    TTestConfig config;
    config.Dictionary.AddTable(u"MAT"_s, QString(), 0, 0);
    config.Dictionary.AddField(u"MAT"_s, u"M_A"_s, QString(), 300, FeldTyp::String, 0, 0, false);
    config.Dictionary.AddField(u"MAT"_s, u"M_B"_s, QString(), 100, FeldTyp::String, 0, 0, false);
    config.Dictionary.AddField(u"MAT"_s, u"M_MEMO"_s, QString(), 9000, FeldTyp::Memo, 0, 0, false);
    // A reference into the dictionary, taken after the fields were added; it stays tied to the
    // config object above.
    const TZubDataBaseTable &table = *config.Dictionary.FindTable(u"MAT"_s);
    TTestDriver driver;
    driver.SetConfig(&config);

    // The message list may be null, in which case nothing is reported.
    driver.CheckRowLength(table, 400, nullptr);
    QStringList messages;
    driver.CheckRowLength(table, 400, &messages);
    // The string fields add up to 300 + 100 = 400, which reaches the limit but does not exceed it.
    // The memo field with its 9000 is left out of the sum.
    EXPECT_TRUE(messages.isEmpty());
    driver.SetPersistStringType(pstWideString);
    // Wide strings take two bytes per character, so the same fields now need 800 bytes and exceed
    // the limit.
    driver.CheckRowLength(table, 400, &messages);
    EXPECT_EQ(messages,
        QStringList { u"MAT: Summe variable Feldlängen, übersteigt 400 Bytes (800)"_s });

    messages.clear();
    // M_A is reported because 300 is more than 200, while M_B with 100 is not. M_MEMO gets no
    // message in spite of its 9000. The row message shows the 65535 passed as the fourth argument.
    driver.CheckFieldLengths(table, 200, 350, 65535, &messages);
    EXPECT_EQ(messages,
        (QStringList { u"<MAT>.<M_A>: Definierte Feldlänge 300 übersteigt maximal zulässige Länge 200"_s,
            u"Die maximale Länge einer Datenbankzeile von 65535 wird für die Tabelle MAT überschritten"_s }));
}

// The base class builds its configuration path and its error text from the database kind, so the
// kind is set first.
TEST(DbsDriverBase, ConfigAndUnimplementedQueries_RaiseTheirMessages)
{
    TTestDriver driver;
    driver.SetDatabaseKind(u"H2Database"_s);
    EXPECT_EQ(driver.GetConfigPath(), u"DATABASE\\H2Database"_s);
    try {
        // No configuration object was assigned, and asking for it raises a message instead of
        // returning null.
        driver.GetConfig();
        FAIL();
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"TZubDbsDataBase wurde kein Konfigurationsobjekt zugewiesen"_s);
    }
    try {
        // The base class has no implementation of its own here; the message names the database
        // kind so that the driver concerned can be found.
        driver.CreateAbfrageSqlString(u"select 1"_s, {}, {});
        FAIL();
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"CreateAbfrageSqlString in H2Database nicht implememtiert"_s);
    }
    EXPECT_EQ(driver.GetCapabilities(), 3);
    EXPECT_EQ(driver.GetInsertParamLimit(), 600);
    // The preset text must be gone afterwards: an answer of false also empties the variable, so no
    // old password is taken for a result.
    QString password = u"x"_s;
    EXPECT_FALSE(driver.GetPassword(password));
    EXPECT_TRUE(password.isEmpty());
}

// Counting and existence checks open a query in the driver, and each has to close it whether or
// not rows were found. Empty field lists set no condition, so RecordExists then asks whether the
// table has any row at all.
TEST(DbsDriverBase, CountAndExistence_CloseTheirQuery)
{
    TTestDriver driver;
    driver.Tables[u"MAT"_s] = 4;
    driver.Tables[u"LEER"_s] = 0;
    EXPECT_EQ(driver.GetRecordCountWhere(u"MAT"_s, { u"M_MATNR"_s }, { u"1"_s }), 4);
    EXPECT_TRUE(driver.RecordExists(u"MAT"_s, {}, {}));
    EXPECT_FALSE(driver.RecordExists(u"LEER"_s, {}, {}));
    EXPECT_EQ(driver.OpenQueries, 0);
    driver.DeleteAllRecords(u"MAT"_s);
    EXPECT_EQ(driver.Tables.value(u"MAT"_s), 0);
}
