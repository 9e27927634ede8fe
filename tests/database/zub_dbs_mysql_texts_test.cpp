// The MySQL driver without a server: named parameter markers, column types
// and create scripts, like patterns, the texts the session receives, batch
// sizes, the version check, collations, settings and the same-database test.

#include "mysql_test_util.h"

#include "database/zub_mysql_client.h"

#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace mysqltest;

namespace
{

// --- named markers -------------------------------------------------------------------

struct MarkerRow : zubtest::NamedRow {
    // Text with :name markers, as the callers build it.
    QString Sql;
    QString Expected;
    // Names in the order of the question marks, one entry for each mark. A name used twice is
    // listed twice, because a positional value belongs to a place and not to a name.
    QStringList Markers;
};

class MySQLMarkers : public testing::TestWithParam<MarkerRow>
{
};

TEST_P(MySQLMarkers, ToPositional_ReplacesOnlyRealMarkers)
{
    const MarkerRow &row = GetParam();
    const TMySQLPositionalSql result = ToPositionalParameters(row.Sql);
    EXPECT_EQ(result.Text, row.Expected);
    EXPECT_EQ(result.Markers, row.Markers);
}

// Markers inside quotes, backticks or comments stay as they are. A doubled quote and a backslash
// before a quote both keep the literal open. A "--" comment ends at the line feed, so the :yes
// after it is replaced, while "#" here runs to the end of the text. The second colon of "a::b"
// starts no marker, and an unclosed literal reaches to the end, which leaves the marker list
// empty.
INSTANTIATE_TEST_SUITE_P(Texts, MySQLMarkers,
    testing::Values(
        MarkerRow { { "KeyQuery" }, u"select * from t where (a = :Param0) and (b like :Param1)"_s,
            u"select * from t where (a = ?) and (b like ?)"_s, { u"Param0"_s, u"Param1"_s } },
        MarkerRow { { "QuotedTextsAndNames" }, u"select ':x', \":y\", `:z` from t where a = :a"_s,
            u"select ':x', \":y\", `:z` from t where a = ?"_s, { u"a"_s } },
        MarkerRow { { "EscapedQuotes" }, u"select 'it''s :no', 'a\\':no', :yes"_s,
            u"select 'it''s :no', 'a\\':no', ?"_s, { u"yes"_s } },
        MarkerRow { { "Comments" }, u"select 1 -- :no\n, :yes /* :no */ # :no"_s,
            u"select 1 -- :no\n, ? /* :no */ # :no"_s, { u"yes"_s } },
        MarkerRow { { "DoubleColon" }, u"select a::b, :c"_s, u"select a::b, ?"_s, { u"c"_s } },
        MarkerRow { { "BatchRows" }, u"values\r\n (:k_nr_0,:k_txt_0),\r\n (:k_nr_1,:k_txt_1)"_s,
            u"values\r\n (?,?),\r\n (?,?)"_s,
            { u"k_nr_0"_s, u"k_txt_0"_s, u"k_nr_1"_s, u"k_txt_1"_s } },
        MarkerRow { { "RepeatedName" }, u"set a = :v where b = :v"_s, u"set a = ? where b = ?"_s,
            { u"v"_s, u"v"_s } },
        MarkerRow { { "UnclosedLiteral" }, u"select ':x"_s, u"select ':x"_s, {} }),
    zubtest::RowName);

// --- a driver without a connection ------------------------------------------------------

class MySQLTexts : public testing::Test
{
protected:
    // Settings is filled in before the driver gets the configuration. A failed ASSERT here makes
    // gtest skip the test body, so no test runs on an unopened file.
    void SetUp() override
    {
        SetSecretStore(&m_secrets);
        ASSERT_TRUE(m_settings.OpenConfigFile(m_tmp.path() + u"/project.cfg"_s, true));
        m_config.Settings = &m_settings;
        m_driver.SetConfig(&m_config);
    }
    // The store was registered by address and is a member of the fixture, so it is taken out
    // before the members are destroyed.
    void TearDown() override { SetSecretStore(nullptr); }

    // The name must exist in the dictionary of the test configuration, since the found pointer is
    // dereferenced directly.
    const TZubDataBaseTable &Table(const QString &name)
    {
        return *m_config.Dictionary.FindTable(name);
    }

    // Members are destroyed in reverse order: the driver goes first, while the configuration and
    // settings it was given still exist, and the folder goes last.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/mysql-XXXXXX"_s };
    TMemorySecretStore m_secrets;
    TZubConfigNat m_settings;
    TTestConfig m_config;
    TZubDbsDataBaseMySQLDAC m_driver;
};

TEST_F(MySQLTexts, ColumnTypes_FollowTheFieldTypes)
{
    // A dictionary of its own, so that fields of any type can be added without changing the tables
    // the other tests expect.
    TZubDataBaseDescription dictionary;
    dictionary.AddTable(u"T"_s, u"T"_s, 0, 0);
    struct Case {
        TZubFeldTyp Type;
        int Size;
        quint8 Flags;
        QString Expected;
    };
    // The CaseInsensitive flag decides between these two collations, for short texts as well as
    // for longtext columns.
    const QString bin = u"CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"_s;
    const QString ci = u"CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"_s;
    // Short texts are not null with an empty default. The longtext and longblob columns carry no
    // default, as MySQL takes no literal default for them. A Boolean is a one-character text with
    // '0', and a Datum is a text of its eight characters.
    const Case cases[] = {
        { FeldTyp::String, 40, FieldFlag::CaseInsensitive,
            u"varchar(40) "_s + ci + u" not null default ''"_s },
        { FeldTyp::String, 12, 0, u"varchar(12) "_s + bin + u" not null default ''"_s },
        { FeldTyp::Datum, 8, 0, u"varchar(8) "_s + bin + u" not null default ''"_s },
        { FeldTyp::Memo, 0, 0, u"longtext "_s + bin },
        { FeldTyp::Zusatzgrafik, 0, FieldFlag::CaseInsensitive, u"longtext "_s + ci },
        { FeldTyp::Aufzaehlungsliste, 0, 0, u"longtext "_s + bin },
        { FeldTyp::Blob, 0, 0, u"longblob"_s },
        { FeldTyp::Boolean, 1, 0, u"varchar(1) "_s + bin + u" not null default '0'"_s },
        { FeldTyp::Integer, 0, 0, u"int not null default 0"_s },
    };
    int n = 0;
    for (const Case &c : cases) {
        // The running number gives each case a field name of its own, F1, F2 and so on, within the
        // one table.
        const TZubDataBaseField *field = dictionary.AddField(
            u"T"_s, u"F"_s + QString::number(++n), QString(), c.Size, c.Type, c.Flags, 0, false);
        EXPECT_EQ(m_driver.ColumnTypeText(*field), c.Expected) << "type " << int(c.Type);
    }
}

// The script is a list of lines in which empty entries set the statements apart. The table name
// and the key columns are written in lower case, the column definitions keep the case of the
// dictionary. The primary index becomes part of the create statement, the other index a statement
// of its own.
TEST_F(MySQLTexts, CreateScript_HoldsDropCreateAndIndexStatements)
{
    QStringList script;
    // With a list passed for the script the statements are collected in it; this driver has no
    // connection to run them on.
    m_driver.CreateTableScript(Table(u"KATALOG"_s), nullptr, true, &script, QString());
    const QString bin = u"CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"_s;
    const QStringList expected { QString(), u"drop table katalog;"_s, QString(), QString(),
        u"create table katalog ("_s, u"K_NR varchar(20) "_s + bin + u" not null default ''"_s,
        u",K_TXT varchar(40) CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci not null default ''"_s,
        u",K_ANZ int not null default 0"_s, u",K_PIC longblob"_s, u",K_MEMO longtext "_s + bin,
        u",K_FLAG varchar(1) "_s + bin + u" not null default '0'"_s, u", primary key(k_nr)"_s,
        u")"_s, bin + u';', QString(), QString(),
        u"create index katalog1 on katalog (k_anz,k_txt);"_s, QString() };
    EXPECT_EQ(script, expected);
}

// The prefix is written in lower case in front of the table name, but katalog1 keeps its plain
// name. MySQL needs index names to be unique only within a table, so the prefixed copy can stand
// beside the original.
TEST_F(MySQLTexts, CreateScript_PrimaryIndexAloneGivesNoIndexStatement_PrefixOnTheTableOnly)
{
    QStringList script;
    m_driver.CreateTableScript(Table(u"TEILE"_s), nullptr, true, &script, u"DUT_"_s);
    EXPECT_EQ(script.first(), QString());
    // The fixed positions follow the layout of the full script above: entry 1 is the drop, entry 4
    // opens the create statement.
    EXPECT_EQ(script.at(1), u"drop table dut_teile;"_s);
    EXPECT_EQ(script.at(4), u"create table dut_teile ("_s);
    EXPECT_TRUE(script.contains(u", primary key(t_a,t_b)"_s));
    EXPECT_FALSE(script.join(u'\n').contains(u"index"_s));

    script.clear();
    m_driver.CreateTableScript(Table(u"KATALOG"_s), nullptr, true, &script, u"DUT_"_s);
    EXPECT_TRUE(script.contains(u"create index katalog1 on dut_katalog (k_anz,k_txt);"_s));
}

TEST_F(MySQLTexts, CreateScript_WithoutInnoDB_ReportsItAndWritesNoEngine)
{
    // Transactions are asked for, but without a session no InnoDB support is known. That becomes
    // one entry in the problem list, and the script is still written, without an engine clause.
    m_driver.SetSupportTransactions(true);
    QStringList problems;
    QStringList script;
    m_driver.CreateTableScript(Table(u"TEILE"_s), &problems, true, &script, QString());
    // The expected text goes through TranslateW as well, so the comparison does not depend on the
    // active language.
    EXPECT_EQ(problems,
        QStringList {
            u"TEILE: "_s + TranslateW(u"!!Datenbank unterstützt keine Transaktionstabellen"_s) });
    EXPECT_FALSE(script.join(u'\n').contains(u"engine"_s, Qt::CaseInsensitive));
}

TEST_F(MySQLTexts, LengthCheck_RefusesAFieldBeyondTheByteLimitBeforeAnything)
{
    TZubDataBaseDescription dictionary;
    dictionary.AddTable(u"LANG"_s, u"Lang"_s, 0, 0);
    dictionary.AddField(u"LANG"_s, u"L_OK"_s, QString(), 30000, FeldTyp::String, 0, 0, false);
    QStringList problems;
    QStringList script;
    // Without a session a character takes one byte: 30000 fits.
    m_driver.CreateTableScript(
        *dictionary.FindTable(u"LANG"_s), &problems, true, &script, QString());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // 70000 bytes exceed the 65535 that a MySQL row can hold.
    dictionary.AddField(u"LANG"_s, u"L_BIG"_s, QString(), 70000, FeldTyp::String, 0, 0, false);
    // Emptied so that the check after the throw shows that the refused call added no line at all,
    // not even the drop statement.
    script.clear();
    EXPECT_THROW(m_driver.CreateTableScript(
                     *dictionary.FindTable(u"LANG"_s), &problems, true, &script, QString()),
        QKDBException);
    // The list was empty before the second call, so both entries come from it.
    EXPECT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(script.isEmpty());
}

// The user's wildcards * and ? turn into % and _, while a %, _ or backslash already in the text
// gets a backslash and stands for itself. So "50%_*" ends in one real wildcard, the last %.
// ToSessionPattern gives the same pattern as UTF-8 bytes.
TEST_F(MySQLTexts, LikePattern_EscapesWildcardsOfTheText)
{
    EXPECT_EQ(m_driver.ToLikePattern(u"50%_*"_s), u"50\\%\\_%"_s);
    EXPECT_EQ(m_driver.ToLikePattern(u"a\\b?"_s), u"a\\\\b_"_s);
    EXPECT_EQ(m_driver.ToSessionPattern(u"Grü_*"_s), QByteArray("Gr\xc3\xbc\\_%"));
}

// --- texts for the session ---------------------------------------------------------------

struct SessionRow : zubtest::NamedRow {
    TQKPersistStringType Type;
    QString Text;
    QByteArray Sent;
    // Differs from Text only where the storage type cannot hold a character.
    QString ReadBack;
};

class MySQLSessionTexts : public testing::TestWithParam<SessionRow>
{
};

TEST_P(MySQLSessionTexts, ValuesReachTheSessionAsUtf8)
{
    const SessionRow &row = GetParam();
    TZubDbsDataBaseMySQLDAC driver;
    driver.SetPersistStringType(row.Type);
    EXPECT_EQ(driver.ToSessionText(row.Text), row.Sent);
    EXPECT_EQ(driver.FromSessionText(row.Sent), row.ReadBack);
}

// The byte literals are split before the "e" because a hex escape takes every hex digit that
// follows: "\x9fe" would be read as one escape. In the last row the emoji, two UTF-16 units,
// becomes a single question mark, and reading back cannot restore it.
INSTANTIATE_TEST_SUITE_P(Texts, MySQLSessionTexts,
    testing::Values(SessionRow { { "Utf8_FourByteCharacter" }, pstUTF8String, u"Grüße 😀 €"_s,
                        QByteArray("Gr\xc3\xbc\xc3\x9f"
                                   "e \xf0\x9f\x98\x80 \xe2\x82\xac"),
                        u"Grüße 😀 €"_s },
        SessionRow { { "Wide_FourByteCharacter" }, pstWideString, u"Grüße 😀"_s,
            QByteArray("Gr\xc3\xbc\xc3\x9f"
                       "e \xf0\x9f\x98\x80"),
            u"Grüße 😀"_s },
        // 8-bit storage keeps what Windows-1252 holds, sent as UTF-8 rather
        // than as raw code page bytes.
        SessionRow { { "Ansi_EuroSign" }, pstString, u"5 € ä"_s,
            QByteArray("5 \xe2\x82\xac \xc3\xa4"), u"5 € ä"_s },
        SessionRow {
            { "Ansi_OutsideTheCodePage" }, pstString, u"x😀"_s, QByteArray("x?"), u"x?"_s }),
    zubtest::RowName);

// The stored form of "ä" is two characters with the codes C3 and A4, which go out as those two
// bytes. A plain "ä" is the single code E4, which is no valid UTF-8 alone, so it is encoded as
// text and gives the same bytes.
TEST_F(MySQLTexts, StoredForms_ThatAreNoUtf8FormGoAsTheirText)
{
    // A stored form of pstUTF8String is the UTF-8 bytes as characters.
    EXPECT_EQ(m_driver.StoredToSession(m_driver.ToDbString(u"ä"_s)), QByteArray("\xc3\xa4"));
    // A plain text handed in where a stored form is expected.
    EXPECT_EQ(m_driver.StoredToSession(u"ä"_s), QByteArray("\xc3\xa4"));
    // This character lies above code 255 and so cannot stand for a byte of a stored form.
    EXPECT_EQ(m_driver.StoredToSession(u"Ω"_s), QByteArray("\xce\xa9"));
}

// --- numbers ---------------------------------------------------------------------------------

TEST(MySQLNumbers, RowsPerInsertStatement)
{
    // 450 values are shared out among the fields of a row: 450 / 10 gives 45 rows. With 500 fields
    // the division gives 0, which is raised to one row, and zero fields also give 1 instead of a
    // division by zero.
    EXPECT_EQ(InsertRowsPerStatement(10), 45);
    EXPECT_EQ(InsertRowsPerStatement(500), 1);
    EXPECT_EQ(InsertRowsPerStatement(450), 1);
    EXPECT_EQ(InsertRowsPerStatement(1), 450);
    EXPECT_EQ(InsertRowsPerStatement(0), 1);
}

TEST(MySQLNumbers, MaxBlobSize_FromTheServersPacketSize)
{
    // 100000 bytes of the packet are kept back: 16777216 - 100000 = 16677216. An empty or
    // unreadable value leads to the fixed fallback.
    EXPECT_EQ(MaxBlobSizeOfPacket(u"16777216"_s), 16677216);
    EXPECT_EQ(MaxBlobSizeOfPacket(QString()), 923999);
    EXPECT_EQ(MaxBlobSizeOfPacket(u"much"_s), 923999);
}

// Answers each message with mrOk at once, so no dialog waits for a user. A text and its kind share
// the same index in the two lists.
class TRecordingSink : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        Kinds.append(kind);
        return mrOk;
    }
    QStringList Texts;
    QList<TMsgDlgType> Kinds;
};

TEST(MySQLVersion, OlderServersAreRefusedWithTheMessage)
{
    TRecordingSink sink;
    SetMessageSink(&sink);
    EXPECT_FALSE(CheckMySQLServerVersion(u"5.5.2"_s));
    EXPECT_FALSE(CheckMySQLServerVersion(u"5.0.3"_s));
    EXPECT_TRUE(CheckMySQLServerVersion(u"5.5.3"_s));
    // Only the number counts: "10-log" must not compare as text.
    EXPECT_TRUE(CheckMySQLServerVersion(u"5.5.10-log"_s));
    // As text "10" would sort before "5", so this too needs a comparison by number.
    EXPECT_TRUE(CheckMySQLServerVersion(u"10.11.19-MariaDB-0+deb12u1"_s));
    // The sink is a local object, so it is unregistered before the ASSERT below, which would leave
    // the function on failure.
    SetMessageSink(nullptr);
    // One message for each of the two refused versions; the accepted ones add none.
    ASSERT_EQ(sink.Texts.size(), 2);
    EXPECT_TRUE(sink.Texts.first().contains(u"5.5.2"_s));
    EXPECT_TRUE(sink.Texts.first().contains(u"5.5.3"_s));
    EXPECT_EQ(sink.Kinds.first(), mtError);
}

// The leading digits and dots are taken up to the first other character, so the digits in the
// suffix of a MariaDB version do not count.
TEST(MySQLVersion, NumberOfTheServerVersion)
{
    EXPECT_EQ(MySQLVersionNumber(u"10.11.19-MariaDB-0+deb12u1"_s), u"10.11.19"_s);
    EXPECT_EQ(MySQLVersionNumber(u"5.0.10-log"_s), u"5.0.10"_s);
    EXPECT_EQ(MySQLVersionNumber(u"8.0.36"_s), u"8.0.36"_s);
    EXPECT_EQ(MySQLVersionNumber(QString()), QString());
}

TEST(MySQLCollations, UnicodeCharacterSets)
{
    // MySQL collation names begin with their character set, which is what sets the Unicode ones
    // apart here.
    for (const QString &collation : { u"utf8mb4_unicode_ci"_s, u"ucs2_general_ci"_s, u"utf8_bin"_s,
             u"utf16le_bin"_s, u"utf32_general_ci"_s, u"utf8mb3_general_ci"_s })
        EXPECT_TRUE(IsUnicodeCollation(collation)) << collation.toStdString();
    for (const QString &collation : { u"latin1_swedish_ci"_s, u"binary"_s, u"cp1250_bin"_s })
        EXPECT_FALSE(IsUnicodeCollation(collation)) << collation.toStdString();
}

// --- settings and identity ------------------------------------------------------------------

TEST_F(MySQLTexts, Settings_DefaultsAndRoundTrip)
{
    // The configuration file is still new, so the values that follow are the defaults.
    m_driver.LoadSettings();
    EXPECT_EQ(m_driver.Host(), QString());
    EXPECT_EQ(m_driver.Database(), QString());
    EXPECT_EQ(m_driver.Port(), 3306);
    EXPECT_FALSE(m_driver.SupportTransactions());
    EXPECT_EQ(m_driver.MaxTransactionRows(), 0);
    EXPECT_EQ(m_driver.PersistStringType(), pstUTF8String);

    // Each value differs from its default, so a setting that was not saved or not loaded shows up
    // in the second driver.
    m_driver.SetHost(u"db.example"_s);
    m_driver.SetDatabase(u"Katalog"_s);
    m_driver.SetPort(3307);
    m_driver.SetSupportTransactions(true);
    m_driver.SetMaxTransactionRows(500);
    m_driver.SetPersistStringType(pstWideString);
    m_driver.SaveSettings();
    // The type is stored by its name, not its number, so the saved value does not depend on the
    // order of the enumeration.
    EXPECT_EQ(
        m_settings.ReadString(SettingsKey + u"PersistStringType"_s, QString()), u"pstWideString"_s);

    // A second driver on the same settings object proves that the values came through the settings
    // and not from members of the first.
    TZubDbsDataBaseMySQLDAC other;
    other.SetConfig(&m_config);
    other.LoadSettings();
    EXPECT_EQ(other.Host(), u"db.example"_s);
    EXPECT_EQ(other.Database(), u"Katalog"_s);
    EXPECT_EQ(other.Port(), 3307);
    EXPECT_TRUE(other.SupportTransactions());
    EXPECT_EQ(other.MaxTransactionRows(), 500);
    EXPECT_EQ(other.PersistStringType(), pstWideString);
    EXPECT_TRUE(other.IsSameDatabase(m_driver));
}

// Each step changes one of host, database and port and puts the previous one back, so a failing
// check points at a single part. Upper and lower case count in both names.
TEST(MySQLIdentity, SameDatabase_HostDatabaseAndPortExactly)
{
    TZubDbsDataBaseMySQLDAC a;
    TZubDbsDataBaseMySQLDAC b;
    a.SetHost(u"dbhost"_s);
    a.SetDatabase(u"Katalog"_s);
    b.SetHost(u"dbhost"_s);
    b.SetDatabase(u"Katalog"_s);
    EXPECT_TRUE(a.IsSameDatabase(b));
    b.SetHost(u"DBHOST"_s);
    EXPECT_FALSE(a.IsSameDatabase(b));
    b.SetHost(u"dbhost"_s);
    b.SetDatabase(u"katalog"_s);
    EXPECT_FALSE(a.IsSameDatabase(b));
    b.SetDatabase(u"Katalog"_s);
    b.SetPort(3307);
    EXPECT_FALSE(a.IsSameDatabase(b));
}

TEST_F(MySQLTexts, Disconnected_EightBitCapabilitiesAndNoConnection)
{
    EXPECT_FALSE(m_driver.IsConnected());
    EXPECT_EQ(m_driver.GetCapabilities(), 6);
    EXPECT_FALSE(m_driver.IsUnicodeTable(u"KATALOG"_s));
    // The second limit, 450, is the number of values that InsertRowsPerStatement shares out. Index
    // 2 gives -1.
    EXPECT_EQ(m_driver.GetSizeLimit(0), 1024);
    EXPECT_EQ(m_driver.GetSizeLimit(1), 450);
    EXPECT_EQ(m_driver.GetSizeLimit(2), -1);
    // Without a connection a query is refused by an exception, so the caller gets no handle to
    // check or close.
    EXPECT_THROW(m_driver.CreateAbfrage(u"KATALOG"_s, {}, {}, {}), QKDBException);
    EXPECT_FALSE(m_driver.AllTablesUnicode());
}

} // namespace
