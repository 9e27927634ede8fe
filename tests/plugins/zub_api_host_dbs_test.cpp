// The host function record against a real H2 catalogue: a plug-in reaches the
// database through libzubapi.so (inserts, updates, queries, missing rows,
// every release entry), and the entries' answers without a database.

#include "plugins/zub_api_host.h"

#include "plugin_test_support.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "foundation/containers/zub_null_based_string.h"
#include "java_test_util.h"
#include "zub_dbs_test_objects.h"
#include "support/zub_h2_project.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace plugtest;
using namespace zubdbstest;

namespace
{

// Drives the host function record against a real H2 database, first through a plug-in that calls
// it by way of the library, then by calling its entries directly. The fixture writes a project,
// connects, creates an empty TEIL table and only then starts the API with a provider that hands
// out the connection. Tests write through an entry and check through dbs, or the reverse, so a
// fault on one side is not hidden by the other. This accessor turns an entry into a typed
// function; the type must match the entry's signature, as the cast is unchecked.
template <class Fn> Fn HostEntry(int index)
{
    const TExportFunktionRecordW *record = ZubApiHostFunctions();
    EXPECT_NE(record, nullptr);
    return record ? reinterpret_cast<Fn>(record->Entry[index]) : nullptr;
}

// The result owns the buffer that get() points into, so it must live at least as long as the call
// that uses it. For a record the items alternate between field and value, as in T_NR, 7, T_NAME,
// Zahnrad.
TNullBasedString Keys(const QStringList &items)
{
    return ListToNullBasedString(items);
}

class ApiHostDbs : public ManagerFixture
{
protected:
    // H2 runs in Java, so the virtual machine has to be up before the first test connects. Once
    // for the suite is enough.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // The order matters: the drivers are registered and the project file is finished before the
    // configuration opens it, and dbs needs that configuration to connect. The table's layout
    // comes from the project's own dictionary. CreateOrClear gives each test an empty TEIL.
    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const IRefZubDataBaseDescription dictionary = m_config.GetDataBaseDescriptionRef();
        dbs.CreateTable(*dictionary->GetDescription()->FindTable(u"TEIL"_s), nullptr,
            TZubCreateTableMode::CreateOrClear);

        Start(MakePluginFolder(QStringList { u"ZubPlugDbs.so"_s }));
        ASSERT_EQ(manager->PluginCount(), 1);
        SetApiDatabaseProvider([this](QObject *) { return &dbs; });
        StartPluginApi(QString(), 0, 0, 1);
    }

    // The API is shut down before its database goes. A test that stops early can leave
    // transactions open, so they are rolled back until the level is 0, and only then is the
    // connection closed.
    void TearDown() override
    {
        ShutdownPluginApi();
        SetApiDatabaseProvider({});
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
        ManagerFixture::TearDown();
    }

    // Destruction runs in reverse: dbs goes before the configuration it points to, and the
    // temporary folder with the database files goes last.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/api-host-h2-XXXXXX"_s };
    TDbsTestConfig m_config;
    TTestDbs dbs;
};

// The plug-in writes the answer of each step into one report, which is compared as a whole; a
// change to the steps or their order in the plug-in needs the same change here. Row 1 is read as
// Welle at first and is gone at the end, which fits after=1.
TEST_F(ApiHostDbs, PluginDrivesTheCatalogueThroughTheLibrary)
{
    auto scenario = Export<ZubBool (*)(char16_t *, int32_t)>(*manager, 0, "DbsScenario");
    ASSERT_NE(scenario, nullptr);
    char16_t report[1024];
    ASSERT_EQ(scenario(report, 1024), ZUB_TRUE);
    EXPECT_EQ(ReadTextBuffer(report, 1024),
        u"insertMessages=0;count=2;rows=1:Welle,2:Nabe,;close=1;"
        u"exists9=0;exists1=-1;read9=nil;read1=Welle;list9=0;all=2;limited=1;"
        u"failedInsertMessages=1;after=1;small=4;smallText=;large=4;largeText=teil;"_s);

    // what the plug-in wrote is in the database
    TZubRecord row;
    // ReadRecord takes the values before the key fields, while RecordExists below takes the fields
    // first. Both are string lists, so the compiler won't notice a swap.
    ASSERT_TRUE(dbs.ReadRecord(row, u"TEIL"_s, { u"2"_s }, { u"T_NR"_s }));
    EXPECT_EQ(row.Value(u"T_NAME"_s), u"Nabe"_s);
    EXPECT_FALSE(dbs.RecordExists(u"TEIL"_s, { u"T_NR"_s }, { u"1"_s }));
}

// The insert goes through the entry inside a transaction that was also started through an entry;
// the count of 0 after the rollback shows that both used the same connection.
TEST_F(ApiHostDbs, TransactionsAndFieldEntries)
{
    EXPECT_EQ(HostEntry<int32_t (*)()>(ZUB_API_START_TRANSACTION)(), 1);
    EXPECT_EQ(HostEntry<int32_t (*)()>(ZUB_API_GET_TRANSACTION_LEVEL)(), 1);
    const TNullBasedString record = Keys({ u"T_NR"_s, u"7"_s, u"T_NAME"_s, u"Zahnrad"_s });
    HostEntry<void (*)(ZubText, ZubText)>(ZUB_API_INSERT_RECORD)(u"TEIL", record.get());
    EXPECT_EQ(HostEntry<int32_t (*)()>(ZUB_API_ROLLBACK)(), 1);
    EXPECT_EQ(dbs.GetRecordCount(u"TEIL"_s), 0) << "rolled back";

    int32_t type = -1;
    int32_t size = -1;
    EXPECT_EQ(
        HostEntry<TZubApiGetFieldInfo>(ZUB_API_GET_FIELD_INFO)(u"TEIL", u"T_NAME", &type, &size),
        ZUB_TRUE);
    EXPECT_EQ(size, 20);
    // The text has 21 characters and T_NAME holds 20, so it fails by exactly one.
    EXPECT_EQ(HostEntry<ZubBool (*)(ZubText, ZubText, ZubText)>(ZUB_API_FITS_FIELD_LENGTH)(
                  u"123456789012345678901", u"TEIL", u"T_NAME"),
        ZUB_FALSE);

    // the value is cut in place, never written beyond its own length
    char16_t value[34] = u"Sechskantschraube M8x20 verzinkt";
    // The text takes 32 characters and its terminator index 32, so index 33 is a guard just past
    // it. T_NR keeps 10 characters, "Sechskants"; index 20, which held the x of M8x20, must be
    // zero afterwards.
    value[33] = u'#';
    HostEntry<TZubApiTruncateToFieldLength>(ZUB_API_TRUNCATE_TO_FIELD_LENGTH)(
        value, u"TEIL", u"T_NR", ZUB_FALSE);
    EXPECT_EQ(QString::fromUtf16(value), u"Sechskants"_s);
    EXPECT_EQ(value[33], u'#');
    EXPECT_EQ(value[20], 0) << "zero-filled over the incoming text";

    char16_t escaped[16];
    // The underscore, the percent sign and the backslash each get a backslash in front: 6
    // characters become 9, and with the terminator they fit the 16 given.
    HostEntry<TZubApiTextToBufferVoid>(ZUB_API_ESCAPE_LIKE_TEXT)(u"a_b%c\\", escaped, 16);
    EXPECT_EQ(QString::fromUtf16(escaped), u"a\\_b\\%c\\\\"_s);
}

// A plug-in builds a working copy of a table for a version and puts it in
// the table's place.
TEST_F(ApiHostDbs, WorkingCopyOfATable_ReplacesTheTable)
{
    TZubRecord old;
    old.SetValue(u"T_NR"_s, u"1"_s);
    old.SetValue(u"T_NAME"_s, u"Alt"_s);
    dbs.InsertRecord(u"TEIL"_s, old);
    HostEntry<void (*)(ZubText, ZubText, double)>(ZUB_API_CREATE_TABLE_FOR_VERSION)(
        u"TEIL", u"TMP_", 6.1);
    // the copy's rows, one and then a list, written through the copy's prefix
    const TNullBasedString three = Keys({ u"T_NR"_s, u"3"_s, u"T_NAME"_s, u"Kette"_s });
    HostEntry<void (*)(ZubText, ZubText, ZubText)>(ZUB_API_INSERT_RECORD_EX)(
        u"TMP_TEIL", three.get(), u"TMP_");
    const TNullBasedString four = Keys({ u"T_NR"_s, u"4"_s, u"T_NAME"_s, u"Rad"_s });
    const TNullBasedString five = Keys({ u"T_NR"_s, u"5"_s, u"T_NAME"_s, u"Achse"_s });
    // The array ends with a null pointer, as no count is passed. It holds bare pointers, so four
    // and five must stay alive until the call returns.
    const char16_t *const list[] = { four.get(), five.get(), nullptr };
    HostEntry<void (*)(ZubText, const char16_t *const *, ZubText)>(ZUB_API_INSERT_RECORDS_EX)(
        u"TMP_TEIL", list, u"TMP_");
    // what the database can do, its low byte
    const auto capabilities = HostEntry<int32_t (*)()>(ZUB_API_GET_CAPABILITIES);
    ASSERT_NE(capabilities, nullptr);
    EXPECT_EQ(capabilities(), int32_t(dbs.GetCapabilities() & 0xFF));
    const auto replace = HostEntry<ZubBool (*)(ZubText, ZubText)>(ZUB_API_REPLACE_TABLE_BY_COPY);
    ASSERT_NE(replace, nullptr);
    EXPECT_EQ(replace(u"TEIL", u"TMP_"), ZUB_TRUE);
    for (const QString &number : { u"3"_s, u"4"_s, u"5"_s })
        EXPECT_TRUE(dbs.RecordExists(u"TEIL"_s, { u"T_NR"_s }, { number })) << number.toStdString();
    // Row 1 was in the old table and never written to the copy. Its absence shows that the table
    // was replaced and not merged.
    EXPECT_FALSE(dbs.RecordExists(u"TEIL"_s, { u"T_NR"_s }, { u"1"_s }));
}

// Without a database every entry answers its neutral value.
TEST_F(ApiHostDbs, WithoutDatabase_EntriesAnswerNeutralValues)
{
    // Clearing the provider takes effect although the API is already running; dbs itself stays
    // connected for TearDown. Neutral does not mean zero throughout: end of query answers true, so
    // a plug-in's read loop ends, and the length check answers true as well.
    SetApiDatabaseProvider({});
    const TNullBasedString keys = Keys({ u"T_NR"_s });
    const TNullBasedString values = Keys({ u"1"_s });
    EXPECT_EQ(HostEntry<TZubApiReadRecord>(ZUB_API_READ_RECORD)(u"TEIL", keys.get(), values.get()),
        nullptr);
    EXPECT_EQ(
        HostEntry<TZubApiReadRecords>(ZUB_API_READ_RECORDS)(u"TEIL", keys.get(), values.get()),
        nullptr);
    EXPECT_EQ(HostEntry<ZubBool (*)(ZubQueryHandle)>(ZUB_API_QUERY_EOF)(0), ZUB_TRUE);
    EXPECT_EQ(HostEntry<ZubBool (*)(ZubText, ZubText, ZubText)>(ZUB_API_FITS_FIELD_LENGTH)(
                  u"x", u"TEIL", u"T_NR"),
        ZUB_TRUE);
    EXPECT_EQ(HostEntry<ZubBool (*)()>(ZUB_API_IS_CONNECTED)(), ZUB_FALSE);
    EXPECT_EQ(HostEntry<int32_t (*)()>(ZUB_API_START_TRANSACTION)(), 0);
    EXPECT_EQ(HostEntry<ZubQueryHandle (*)(ZubText, ZubText)>(ZUB_API_CREATE_TABLE_QUERY)(
                  u"TEIL", keys.get()),
        0u);
    // the query field entries answer a new empty text, released as usual
    char16_t *text
        = HostEntry<char16_t *(*)(ZubQueryHandle, ZubText)>(ZUB_API_QUERY_FIELD_BY_NAME)(0, u"A");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    HostEntry<void (*)(char16_t *)>(ZUB_API_FREE_TEXT)(text);
}

// A malformed list from a plug-in is caught: the entry answers its neutral
// value and the message list tells why.
TEST_F(ApiHostDbs, MalformedList_NeutralAnswerAndMessage)
{
    // A valid item starts with its type letter, s for a string. Here an x stands in that place,
    // while the two closing zeros are correct, so it is the letter that gets the list rejected.
    static const char16_t broken[] = { u'x', u'T', 0, 0 };
    EXPECT_EQ(HostEntry<ZubBool (*)(ZubText, ZubText, ZubText)>(ZUB_API_RECORD_EXISTS)(
                  u"TEIL", broken, broken),
        ZUB_FALSE);
    EXPECT_TRUE(ApiHostMessages().join(u'\n').contains(u"Wrong Format NullBasedString"_s))
        << ApiHostMessages().join(u'\n').toStdString();
}

} // namespace
