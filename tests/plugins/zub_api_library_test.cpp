// libzubapi.so between the host and the plug-ins: start and shutdown, the
// callbacks and the host function record as a plug-in sees them.

#include "plugins/zub_api_host.h"

#include "plugin_test_support.h"

#include "model/zub_record.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// Looks at the plug-in library from both sides: the tests call its ZubApi functions directly and
// also call exports of the echo plug-in that work through it. SetUp only loads the plug-in, and
// each test calls StartPluginApi itself, because the state before the start is tested as well.
// TearDown shuts the library down and removes the text hook after every test, so neither carries
// over to the next one; a test that has already shut it down makes this a second shutdown.
class ApiLibrary : public ManagerFixture
{
protected:
    void SetUp() override
    {
        Start(MakePluginFolder(QStringList { u"ZubPlugEcho.so"_s }));
        ASSERT_EQ(manager->PluginCount(), 1);
    }
    void TearDown() override
    {
        ShutdownPluginApi();
        SetTextHook({});
        ManagerFixture::TearDown();
    }
    // The name carries no type, so Fn has to be spelled exactly as the plug-in declares the
    // export.
    template <class Fn> Fn Echo(const char *name)
    {
        auto fn = Export<Fn>(*manager, 0, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
};

TEST_F(ApiLibrary, StartAndShutdown)
{
    EXPECT_EQ(ZubApiIsStarted(), ZUB_FALSE);
    EXPECT_EQ(ZubApiHostFunctions(), nullptr);
    StartPluginApi(u"/opt/zub/program"_s, 0x42, 0x99, 1);
    EXPECT_EQ(ZubApiIsStarted(), ZUB_TRUE);
    EXPECT_STREQ(ZubApiFolder(), "/opt/zub/program");
    EXPECT_EQ(ZubApiAppWindow(), 0x99u);
    EXPECT_EQ(ZubApiMode(), 1);

    // the library keeps its own copy of the host's record
    const TExportFunktionRecordW *seen = ZubApiHostFunctions();
    ASSERT_NE(seen, nullptr);
    EXPECT_NE(seen, &HostFunctionRecord());
    // Entry 0 holds the record's size, not a function. The same entry reads 0 after the shutdown,
    // which marks the host's record as empty.
    EXPECT_EQ(seen->Entry[0], ZUB_API_RECORD_SIZE);
    EXPECT_EQ(std::memcmp(seen, &HostFunctionRecord(), sizeof *seen), 0);
    for (int entry : { ZUB_API_FREE_BUFFER, ZUB_API_FREE_RECORD_LIST, ZUB_API_FREE_TEXT,
             ZUB_API_FREE_BUFFER_REF })
        EXPECT_NE(seen->Entry[entry], 0u) << entry;

    ShutdownPluginApi();
    EXPECT_EQ(ZubApiIsStarted(), ZUB_FALSE);
    EXPECT_EQ(ZubApiHostFunctions(), nullptr);
    EXPECT_EQ(HostFunctionRecord().Entry[0], 0u);
    // Filled beforehand, so that the zero found afterwards proves the call terminated the buffer
    // even though it had no text to give.
    char16_t buffer[4] = { u'#' };
    EXPECT_EQ(ZubApiTranslate(u"!!Abbrechen", buffer, 4), -1) << "no host any more";
    EXPECT_EQ(buffer[0], 0);
    char out[4] = { '#' };
    // Without a host this call answers 0 where the translation answers -1; both leave an empty
    // text behind.
    EXPECT_EQ(ZubApiGetConfig(101, "VIEWER", nullptr, 0, out, 4), 0);
    EXPECT_EQ(out[0], 0);
}

TEST_F(ApiLibrary, Translate_ThroughTheLibraryWithItsCapacity)
{
    StartPluginApi(QString(), 0, 0, 1);
    SetTextHook([](const QString &source, quint8) {
        return source == u"!!Abbrechen"_s ? u"Cancel"_s : source;
    });
    auto translate = Echo<int32_t (*)(const char16_t *, char16_t *, int32_t)>("EchoTranslate");
    char16_t buffer[10];
    // "Cancel" has 6 characters: it fits a buffer of 7, not one of 6
    EXPECT_EQ(translate(u"!!Abbrechen", buffer, 7), 6);
    EXPECT_EQ(ReadTextBuffer(buffer, 7), u"Cancel"_s);
    // The result is the length of the whole text even when nothing was copied. A caller sees the
    // failure by comparing: 6 is not below the capacity of 6, so the terminator has no room.
    EXPECT_EQ(translate(u"!!Abbrechen", buffer, 6), 6);
    EXPECT_EQ(ReadTextBuffer(buffer, 6), QString());
}

TEST_F(ApiLibrary, AddMenu_ReachesTheManager)
{
    QStringList captions;
    manager->OnNewMenuItem = [&](TAPIPluginManager *, const QString &main, const QString &sub,
                                 const QString &, TZubMenuProc command, int index) {
        EXPECT_NE(command, nullptr);
        EXPECT_EQ(index, 0);
        captions << main << sub;
    };
    EXPECT_EQ(Echo<ZubBool (*)()>("EchoAddMenu")(), ZUB_FALSE) << "the library is not started";
    StartPluginApi(QString(), 0, 0, 1);
    EXPECT_EQ(Echo<ZubBool (*)()>("EchoAddMenu")(), ZUB_TRUE);
    // Exactly one pair, so the call made before the start did not reach the handler. The euro sign
    // checks that text outside Latin-1 survives the way.
    EXPECT_EQ(captions, (QStringList { u"Extras"_s, u"Echo €"_s }));
}

TEST_F(ApiLibrary, HostFunctionRecord_ReleasesTheHostsBuffers)
{
    StartPluginApi(QString(), 0, 0, 1);
    TZubRecord record;
    record.SetValue(u"A"_s, u"1"_s);
    // the plug-in gives the host's buffer back through the record; the
    // sanitizer build would see a wrong release
    EXPECT_EQ(Echo<ZubBool (*)(void *)>("EchoFreeHostBuffer")(RecordToBuffer(record)), ZUB_TRUE);
}

} // namespace
