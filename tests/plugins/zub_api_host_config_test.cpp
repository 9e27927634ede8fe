// The configuration callback against a real project file, as a plug-in
// reaches it through libzubapi.so, and the record's entries that reach the
// main window, the order page and the display object (through a fake).

#include "plugins/zub_api_host.h"

#include "plugin_test_support.h"

#include "model/zub_record.h"
#include "config/zub_api_global_params.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/containers/zub_null_based_string.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// Calls the host's configuration callback and several entries of the host function record
// directly, with no plug-in loaded. The fixture writes a small project file, starts the manager
// and the API, and hands out its own configuration object through a provider; a test that needs
// the file mounts it with Open. The callback tests pass fixed buffers and check both the answer
// and what is left in them. Later tests put fakes behind the services, the global parameter reader
// and the owner form. These hooks outlive a single call, so they are cleared again once a test is
// done with them.
const QString Title = u"Ersatzteilkatalog Größe Ü"_s;

class ApiConfig : public ManagerFixture
{
protected:
    // The project is written in a block of its own, so the writing object is gone and the file
    // complete before Open mounts it with another one. VIEWER\Fehlt is not among the keys written
    // here; the default and missing-key cases rely on that.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_projectPath = m_tmp.path() + u"/katalog.qkk"_s;
        {
            TZubConfigXMLFast project;
            project.OpenFile(m_projectPath);
            project.BeginCache();
            project.WriteString(u"VIEWER\\Titel"_s, Title);
            project.WriteInteger(u"VIEWER\\Anzahl"_s, 42);
            project.WriteBool(u"VIEWER\\Aktiv"_s, true);
            project.WriteString(u"VIEWER\\Seiten\\Start"_s, u"S"_s);
            project.WriteString(u"VIEWER\\Seiten\\Teile"_s, u"T"_s);
            project.EndCache();
        }
        // The explicit QStringList selects the overload for plain names and gives a folder without
        // plug-ins. The provider is set before the API starts and answers with the fixture's
        // config whatever owner it is asked about.
        Start(MakePluginFolder(QStringList()));
        SetApiConfigProvider([this](QObject *) { return &config; });
        StartPluginApi(QString(), 0, 0, 1);
    }
    // The API is shut down while the manager and the provider still exist. The provider captures
    // this fixture, so it has to be cleared before the fixture goes. The base class comes last,
    // since it destroys the manager and then checks that no global one remains.
    void TearDown() override
    {
        ShutdownPluginApi();
        SetApiConfigProvider({});
        ManagerFixture::TearDown();
    }
    // Left to the tests instead of SetUp, so that a test can also run with no file mounted.
    void Open() { ASSERT_TRUE(config.OpenConfigFile(m_projectPath, true)); }

    // Members are destroyed in reverse order: config goes before the temporary folder that holds
    // its file.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/api-config-XXXXXX"_s };
    QString m_projectPath;
    TZubConfigExe config;
};

// One call of the callback with the state of both buffers before and after it. A marker such as
// "#" in outBefore tells an emptied Out from one that was left alone.
struct TRequestCase {
    const char *name;
    uint32_t request;
    const char *key;
    const char *value; // in, and what Value holds afterwards unless valueAfter
    const char *outBefore;
    QString outAfter; // decoded from UTF-8
    int result; // -1: the byte length of outAfter
    const char *valueAfter = nullptr;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// TRequestCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const TRequestCase &row, std::ostream *os)
{
    *os << row.name;
}

class ApiConfigRequests : public ApiConfig, public testing::WithParamInterface<TRequestCase>
{
};

TEST_P(ApiConfigRequests, AgainstTheProjectFile)
{
    Open();
    const TRequestCase &row = GetParam();
    char value[64] = {};
    // Copying at most size minus one bytes into a zeroed array keeps the terminator, even for a
    // text that fills the buffer.
    std::strncpy(value, row.value, sizeof value - 1);
    char out[128] = {};
    std::strncpy(out, row.outBefore, sizeof out - 1);
    const int32_t result = ZubApiGetConfig(row.request, row.key, value, 64, out, 128);
    EXPECT_EQ(QString::fromUtf8(out), row.outAfter);
    const int expected = row.result == -1 ? int(row.outAfter.toUtf8().size()) : row.result;
    EXPECT_EQ(result, expected);
    // Value is compared for every row, so a request that changes it unexpectedly fails even when
    // Out and the result are right.
    EXPECT_STREQ(value, row.valueAfter ? row.valueAfter : row.value);
}

// Title is copied while the file's globals are initialised, so it must stay defined above this
// table. It has 25 characters, but ö, ß and Ü take two bytes each, so ReadStringUmlauts expects
// 28. SubKeys answers a list with zeros inside; the comparison stops at the first zero and
// therefore sees just the first item, "Start" behind its type letter "s".
const TRequestCase RequestCases[] = {
    // the byte length of UTF-8 text, larger than its character count
    { "ReadStringUmlauts", 101, "VIEWER\\Titel", "", "#", Title, -1 },
    { "ReadStringDefault", 101, "VIEWER\\Fehlt", "Vorgabe", "#", u"Vorgabe"_s, 7 },
    { "ReadInteger", 9, "VIEWER\\Anzahl", "abc", "#", u"42"_s, 0 },
    { "ReadIntegerNonNumericDefault", 9, "VIEWER\\Fehlt", "abc", "#", u"0"_s, 0 },
    { "ReadIntegerDefault", 9, "VIEWER\\Fehlt", "17", "#", u"17"_s, 0 },
    { "ReadBool", 5, "VIEWER\\Aktiv", "0", "#", u"1"_s, 0 },
    { "ReadBoolDefault", 5, "VIEWER\\Fehlt", "1", "#", u"1"_s, 0 },
    { "KeyExists", 22, "VIEWER\\Titel", "", "#", QString(), 1 },
    { "KeyMissing", 22, "VIEWER\\Fehlt", "", "#", QString(), 0 },
    { "SubKeys", 111, "VIEWER\\Seiten", "", "#", u"sStart"_s, 0 },
    { "HasConfigFile", 27, "", "", "#", u"1"_s, 0 },
    { "UnknownRequestClearsOut", 999, "VIEWER\\Titel", "", "#", QString(), 0 },
    // requests that read Out leave it as it was
    { "RawDataNonIntegerValue", 125, "VIEWER\\Titel", "x", "keep", u"keep"_s, 0 },
    { "RawDataString", 125, "VIEWER\\Titel", "5", "keep", Title, 1, "0" },
    { "RawDataMissing", 125, "VIEWER\\Fehlt", "5", "keep", u"keep"_s, 0 },
    { "WriteAttributeKeepsOut", 121, "VIEWER\\Titel", "Art", "Wert", u"Wert"_s, 0 },
    { "OnPathMissing", 128, "VIEWER\\Titel", "Art", "Wert", u"Wert"_s, 0 },
    { "DeleteAttributeKeepsOut", 131, "VIEWER\\Titel", "Art", "keep", u"keep"_s, 0 },
};

// The row names become part of the test names, so a new row needs a unique one without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, ApiConfigRequests, testing::ValuesIn(RequestCases),
    [](const testing::TestParamInfo<TRequestCase> &info) { return info.param.name; });

// Goes through the callback to write and through config to check, and the other way round, so both
// sides are shown to work on the same configuration. The buffers are reused from step to step:
// what one call leaves in value or out is the input of the next.
TEST_F(ApiConfig, WritesReachTheFile_AndReadBack)
{
    Open();
    char out[128] = "#";
    char value[64] = "Prüfstand";
    ZubApiGetConfig(102, "VIEWER\\Neu", value, 64, out, 128);
    EXPECT_EQ(out[0], 0) << "a write request empties Out too";
    EXPECT_EQ(config.ReadString(u"VIEWER\\Neu"_s, QString()), u"Prüfstand"_s);
    // and deleted again
    EXPECT_EQ(ZubApiGetConfig(22, "VIEWER\\Neu", value, 64, out, 128), 1);
    ZubApiGetConfig(25, "VIEWER\\Neu", value, 64, out, 128);
    EXPECT_FALSE(config.KeyExists(u"VIEWER\\Neu"_s));
    EXPECT_EQ(ZubApiGetConfig(22, "VIEWER\\Neu", value, 64, out, 128), 0);

    // an attribute written from Out, then found on the path of a sub-key
    std::strcpy(value, "Art");
    std::strcpy(out, "Wert ä");
    ZubApiGetConfig(121, "VIEWER", value, 64, out, 128);
    // The attribute sits on VIEWER, not on Start, so the answer 1 shows that the search climbs
    // from the given key to its parents. Reading it back gives 7, since "Wert ä" has six
    // characters and the ä takes two bytes.
    EXPECT_EQ(ZubApiGetConfig(128, "VIEWER\\Seiten\\Start", value, 64, out, 128), 1);
    EXPECT_EQ(ZubApiGetConfig(120, "VIEWER", value, 64, out, 128), 7);
    EXPECT_EQ(QString::fromUtf8(out), u"Wert ä"_s);

    // a list in Value
    const QByteArrayList items { "eins", "zwei ü" };
    char list[64] = {};
    // The list has zeros between its items, so it travels as a buffer with a capacity and not as a
    // C string. The check makes sure that it fitted before it is handed on.
    ASSERT_LT(AnsiListToNullBasedString(list, 64, items), 64);
    ZubApiGetConfig(114, "VIEWER\\Liste", list, 64, out, 128);
    EXPECT_EQ(config.ReadStrings(u"VIEWER\\Liste"_s), (QStringList { u"eins"_s, u"zwei ü"_s }));
    // and read back as a list
    char read[64] = "#";
    ZubApiGetConfig(113, "VIEWER\\Liste", value, 64, read, 64);
    QStringList back;
    AnsiNullBasedStringToWideList(read, back, true, 64);
    EXPECT_EQ(back, (QStringList { u"eins"_s, u"zwei ü"_s }));
}

// A plug-in's writes between the begin and the end of an update reach the
// file once, at the end.
TEST_F(ApiConfig, UpdateBatch_WritesTheFileAtItsEnd)
{
    Open();
    // Reads the file anew at each call, past any cache in config. A file that can't be opened
    // gives an empty array, which the check after the update would report.
    const auto onDisk = [this] {
        QFile file(m_projectPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    char out[128] = "";
    char value[64] = "Stapel";
    // Request 17 begins the update and request 16 ends it; the write between them is held back
    // until then.
    ZubApiGetConfig(17, "", value, 64, out, 128);
    ZubApiGetConfig(102, "VIEWER\\Stapel", value, 64, out, 128);
    EXPECT_FALSE(onDisk().contains("Stapel")) << "written before the update's end";
    ZubApiGetConfig(16, "", value, 64, out, 128);
    EXPECT_TRUE(onDisk().contains("Stapel"));
}

TEST_F(ApiConfig, OutTooSmall_StaysEmptyButTellsTheLength)
{
    Open();
    char out[8] = "#";
    char value[4] = "";
    // The title needs 28 bytes and Out has 8. The answer is still 28, so a caller can allocate a
    // larger buffer and ask again; Out gets no partial text.
    EXPECT_EQ(ZubApiGetConfig(101, "VIEWER\\Titel", value, 4, out, 8), Title.toUtf8().size());
    EXPECT_EQ(out[0], 0);
    // Value is written only within its capacity: the type number "0" fits two bytes
    char small[2] = "5";
    char keep[8] = "keep";
    EXPECT_EQ(ZubApiGetConfig(125, "VIEWER\\Titel", small, 2, keep, 8), 1);
    EXPECT_STREQ(small, "0");
}

// Open is not called here. The read answers 0 and an empty Out, without falling back to the
// default in Value, while request 27 still runs and reports "0" for the absent file.
TEST_F(ApiConfig, WithoutMountedFile_OnlyTheSecondGroupRuns)
{
    char out[16] = "#";
    char value[16] = "Vorgabe";
    EXPECT_EQ(ZubApiGetConfig(101, "VIEWER\\Titel", value, 16, out, 16), 0);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(ZubApiGetConfig(27, "", value, 16, out, 16), 0);
    EXPECT_STREQ(out, "0");
}

// --- the entries that reach the main window, the order page and the display

class FakeServices : public IZubApiHostServices
{
public:
    // The prefix put before the incoming text proves that the plug-in's text reached the service
    // and that the changed one came back.
    bool OrderBasket(QString &text1, QString &text2) override
    {
        text1 = u"Bestellt: "_s + text1;
        text2 = u"Nr. 4711"_s;
        return true;
    }
    bool SelectPartsListEntriesWithTree(const QString &, const QString &, const QString &,
        const QString &, bool, QString &text3, QString &text4, const TZubRecords *,
        TZubRecords &chosen) override
    {
        text3 = u"Baugruppe "_s + text3;
        text4 = u"Blatt 2"_s;
        auto row = std::make_unique<TZubRecord>();
        row->SetValue(u"K_VARI"_s, u"BG-1"_s);
        chosen.Add(std::move(row));
        return true;
    }
    QByteArray GetEnumPicture(const QString &key, int number, bool) override
    {
        lastKey = key;
        // The eight-byte PNG signature and four bytes of data make 12; the length is given
        // explicitly. Any other number yields a GIF, which the host is expected to refuse.
        return number == 1 ? QByteArray("\x89PNG\r\n\x1a\nDATA", 12) : QByteArray("GIF89a");
    }
    QString lastKey;
};

// Without Q_OBJECT of its own it keeps the meta-object of TTestMainForm, and so still passes the
// manager's check of its owner. Events are counted and then passed on.
class RefreshCatcher : public TTestMainForm
{
public:
    int refreshes = 0;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() == ApiRefreshPagesEvent)
            ++refreshes;
        return TTestMainForm::event(e);
    }
};

// The cast is unchecked: Fn must match the entry's real signature, or the call is undefined
// behaviour.
template <class Fn> Fn HostEntry(int index)
{
    return reinterpret_cast<Fn>(ZubApiHostFunctions()->Entry[index]);
}

// The tree chooser hands the plug-in its choice and both its texts back.
TEST_F(ApiConfig, Services_TreeChooserAnswersBothTexts)
{
    FakeServices services;
    SetApiHostServices(&services);
    char16_t text3[32] = u"A";
    char16_t text4[32] = u"B";
    char16_t **chosen = HostEntry<TZubApiSelectEntriesWithTree>(ZUB_API_SELECT_PARTS_LIST_ENTRIES_TREE)(
        u"Titel", u"Wahl", u"", u"", ZUB_FALSE, text3, text4, 32, nullptr);
    // Reset before the first ASSERT, because a failing one returns at once and would leave the
    // host with a pointer to a local object.
    SetApiHostServices(nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen[0], nullptr);
    EXPECT_EQ(chosen[1], nullptr);
    HostEntry<void (*)(char16_t **)>(ZUB_API_FREE_RECORD_LIST)(chosen);
    EXPECT_EQ(QString::fromUtf16(text3), u"Baugruppe A"_s);
    EXPECT_EQ(QString::fromUtf16(text4), u"Blatt 2"_s);
}

TEST_F(ApiConfig, Services_OrderTextsStayWithTheHost_PicturesOnlyAsPng)
{
    FakeServices services;
    SetApiHostServices(&services);
    const char16_t *text1 = u"Korb 1";
    const char16_t *text2 = nullptr;
    EXPECT_EQ(HostEntry<ZubBool (*)(const char16_t **, const char16_t **)>(ZUB_API_ORDER_BASKET)(
                  &text1, &text2),
        ZUB_TRUE);
    EXPECT_EQ(QString::fromUtf16(text1), u"Bestellt: Korb 1"_s);
    EXPECT_EQ(QString::fromUtf16(text2), u"Nr. 4711"_s);

    // Both start with values that the host would not return, so the refused GIF shows that the
    // entry really sets null and 0.
    const void *data = reinterpret_cast<const void *>(1);
    int32_t size = -1;
    auto picture = HostEntry<TZubApiGetEnumPicture>(ZUB_API_GET_ENUM_PICTURE);
    picture(u"TEIL", u"T_ART", 2, ZUB_FALSE, &data, &size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    picture(u"TEIL", u"T_ART", 1, ZUB_FALSE, &data, &size);
    EXPECT_EQ(services.lastKey, u"ENUM,TEIL,T_ART"_s);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(
        QByteArray(static_cast<const char *>(data), size), QByteArray("\x89PNG\r\n\x1a\nDATA", 12));
    HostEntry<void (*)(const void *)>(ZUB_API_RELEASE_PICTURE)(data);
    SetApiHostServices(nullptr);
    EXPECT_EQ(HostEntry<int32_t (*)()>(ZUB_API_NEW_BASKET)(), 0) << "no order page";

    // a write entry empties the message list (here without a database);
    // an empty list is two zeros
    HostEntry<void (*)(ZubText, ZubText)>(ZUB_API_INSERT_RECORD)(u"TEIL", nullptr);
    EXPECT_TRUE(ApiHostMessages().isEmpty());
    char16_t *messages = nullptr;
    EXPECT_EQ(HostEntry<ZubBool (*)(char16_t **)>(ZUB_API_GET_MESSAGES)(&messages), ZUB_TRUE);
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages[0], 0);
    EXPECT_EQ(messages[1], 0);
    HostEntry<void (*)(void *)>(ZUB_API_FREE_BUFFER)(messages);
}

// The size is in bytes: s, 1, zero, s, €, zero and the closing zero are 7 characters or 14 bytes.
// So 13 is refused and 14 is just enough.
TEST_F(ApiConfig, GlobalParam_CopiedOnlyWhenStoredAndFitting)
{
    SetApiGlobalParamReader([](const QString &name, QStringList &values) {
        values.clear();
        if (name != u"PriceEnabled"_s)
            return false;
        values << u"1"_s << u"€"_s;
        return true;
    });
    auto get = HostEntry<ZubBool (*)(ZubText, char16_t *, int32_t)>(ZUB_API_GET_GLOBAL_PARAM);
    char16_t destination[8] = { u'#' };
    // "s1", "s€" and the end: 7 characters
    EXPECT_EQ(get(u"PriceEnabled", destination, 13), ZUB_FALSE);
    EXPECT_EQ(destination[0], u'#') << "too small: untouched";
    EXPECT_EQ(get(u"Missing", destination, 16), ZUB_FALSE);
    EXPECT_EQ(destination[0], u'#');
    EXPECT_EQ(get(u"PriceEnabled", destination, 14), ZUB_TRUE);
    QStringList values;
    NullBasedStringToList(destination, values, 8);
    EXPECT_EQ(values, (QStringList { u"1"_s, u"€"_s }));
    SetApiGlobalParamReader({});
}

// Runs without the fixture, since the owner must be a RefreshCatcher. The inner block destroys the
// manager before the form it was given, and the API is shut down before both.
TEST(ApiHostRecord, RefreshMainWindow_PostsToTheOwnerForm)
{
    RefreshCatcher form;
    {
        TAPIPluginManager manager(&form);
        StartPluginApi(QString(), 0, 0, 1);
        EXPECT_EQ(HostEntry<int32_t (*)()>(ZUB_API_REFRESH_MAIN_WINDOW)(), 1);
        EXPECT_EQ(form.refreshes, 0) << "posted, not sent";
        QCoreApplication::sendPostedEvents(&form);
        EXPECT_EQ(form.refreshes, 1);
        ShutdownPluginApi();
    }
}

} // namespace
