// The host's callbacks, called by the echo plug-in through its entry table.

#include "plugins/zub_plugin_manager.h"

#include "plugin_test_support.h"

#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"
#include "ui/zub_language_packs.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// Checks the way back from a loaded plug-in into the host. A test sets one of the manager's
// handlers, fetches an export of the echo plug-in by name and calls it; the plug-in calls the host
// through its entry table, and the manager passes the call on to the handler. The tests then
// compare what the handler received with what was sent, and look at the answer and buffer that the
// plug-in got. Many handlers write to locals of their test, so they may only fire while that test
// runs.
class HostCallbacks : public ManagerFixture
{
protected:
    void SetUp() override
    {
        Start(MakePluginFolder(QStringList { u"ZubPlugEcho.so"_s }));
        ASSERT_EQ(manager->PluginCount(), 1);
    }
    template <class Fn> Fn Echo(const char *name)
    {
        auto fn = Export<Fn>(*manager, 0, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
};

// One case of the buffer test: the size told to the plug-in, the expected answer, and the text the
// buffer must hold afterwards.
struct BufferRow {
    const char *name;
    int size;
    bool result;
    QString content;
};

class AppParamBuffers : public HostCallbacks, public ::testing::WithParamInterface<BufferRow>
{
};

// The value "0123456789" has 10 characters and needs a buffer of 11.
TEST_P(AppParamBuffers, CopiedOnlyWhenItFits)
{
    const BufferRow &row = GetParam();
    manager->OnGetAppParam = [](const QString &name, QString &value) {
        EXPECT_EQ(name, u"AppName"_s);
        value = u"0123456789"_s;
        return true;
    };
    // The real buffer has 16 characters and the largest size told is 15, so the character just
    // past the told size exists in each case and can serve as a guard.
    std::u16string buffer(16, u'#');
    int32_t needed = -1;
    const ZubBool result = Echo<ZubBool (*)(const char16_t *, char16_t *, int32_t, int32_t *)>(
        "EchoAppParam")(u"AppName", buffer.data(), row.size, &needed);
    EXPECT_EQ(result != 0, row.result);
    if (row.result) {
        EXPECT_EQ(result, ZUB_TRUE) << "true crosses as -1";
    }
    // The needed size is reported whether or not the copy succeeds: 10 characters and the
    // terminator. A caller that failed with 10 can try again with 11.
    EXPECT_EQ(needed, 11);
    EXPECT_EQ(ReadTextBuffer(buffer.data(), row.size), row.content);
    EXPECT_EQ(buffer[size_t(row.size)], u'#') << "nothing written beyond the buffer";
}

// The sizes stand on both sides of the limit: 10 lacks room for the terminator, 11 fits exactly
// and 15 leaves space. The name becomes part of the test's name, where GoogleTest accepts no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Sizes, AppParamBuffers,
    ::testing::Values(BufferRow { "OneTooSmall", 10, false, QString() },
        BufferRow { "ExactlyBigEnough", 11, true, u"0123456789"_s },
        BufferRow { "Larger", 15, true, u"0123456789"_s }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HostCallbacks, AppParam_HandlersAnswerAndMissingHandler)
{
    auto ask = Echo<ZubBool (*)(const char16_t *, char16_t *, int32_t, int32_t *)>("EchoAppParam");
    char16_t buffer[8] = { u'#', u'#' };
    // The needed size is optional, so null is passed for it here.
    EXPECT_EQ(ask(u"X", buffer, 8, nullptr), ZUB_FALSE) << "no handler";
    EXPECT_EQ(buffer[0], 0) << "the buffer is always terminated";
    manager->OnGetAppParam = [](const QString &, QString &value) {
        value = u"abc"_s;
        return false;
    };
    // Answer and text are independent: "abc" is copied although the handler answers false.
    EXPECT_EQ(ask(u"X", buffer, 8, nullptr), ZUB_FALSE) << "the handler's answer";
    EXPECT_EQ(ReadTextBuffer(buffer, 8), u"abc"_s);
}

TEST_F(HostCallbacks, TextNumbers_FromTheLanguagePacks)
{
    auto number = Echo<int32_t (*)(const char16_t *)>("EchoTextNumber");
    auto text = Echo<ZubBool (*)(const char16_t *, int32_t, char16_t *, int32_t, int32_t *)>(
        "EchoTextByNumber");
    EXPECT_EQ(number(u"Abbrechen"), -1) << "no packs";

    const QString dir = zubtest::ScratchDir() + u"/langpacks"_s;
    QDir().mkpath(dir);
    // One pack is named in capitals on purpose. The English text is asked for below, so the search
    // has to find the pack whatever the case of its file name.
    for (const QString &pack : { u"lang_de.so"_s, u"LANG_EN.SO"_s }) {
        // QFile::copy does not overwrite, so a pack left from an earlier run would make the copy
        // fail.
        QFile::remove(dir + u'/' + pack);
        ASSERT_TRUE(
            QFile::copy(QString::fromUtf8(ZUB_TEST_LANGPACK_DIR) + u'/' + pack, dir + u'/' + pack));
    }
    TQKLPluginManager packs;
    packs.SetProgramDir(dir);
    // The global now points to a local object and has to be reset before that goes out of scope.
    // Only EXPECT checks stand between here and the reset, so a failing check cannot leave the
    // test early.
    SetLanguagePluginManager(&packs);
    // The number ties the packs together: the German text gives 3, and 3 asked in English gives
    // "Close" below.
    EXPECT_EQ(number(u"Schließen"), 3);
    EXPECT_EQ(number(u"Gibt es nicht"), -1);

    // "Close" needs 6 characters
    char16_t buffer[8];
    int32_t needed = 0;
    EXPECT_EQ(text(u"EN", 3, buffer, 6, &needed), ZUB_TRUE);
    EXPECT_EQ(ReadTextBuffer(buffer, 6), u"Close"_s);
    EXPECT_EQ(needed, 6);
    EXPECT_EQ(text(u"EN", 3, buffer, 5, &needed), ZUB_FALSE);
    EXPECT_EQ(ReadTextBuffer(buffer, 5), QString());
    EXPECT_EQ(text(u"EN", 9999, buffer, 8, &needed), ZUB_FALSE) << "no such text";
    SetLanguagePluginManager(nullptr);
}

TEST_F(HostCallbacks, ShowRelInfo_TwentyTwoTextsAndThePath)
{
    std::vector<TRelInfoData> shown;
    manager->OnShowRelInfoEvent = [&](TAPIPluginManager *sender, const TRelInfoData &data) {
        EXPECT_EQ(sender, manager.get());
        shown.push_back(data);
    };
    // Numbered from 1 while the array counts from 0: values[0] is "v1" and values[19] is "v20".
    TApiRowValuesEx values;
    for (int i = 0; i < 20; ++i)
        values[size_t(i)] = u"v%1"_s.arg(i + 1);
    TNavigationPath path;
    path.AddModule(u"M1"_s, u"V1"_s, u"R1"_s);
    path.AddModule(u"M2"_s, u"V2"_s, u"R2"_s);
    TApiRowRecordEx record;
    // Filling the record allocates memory that FreeApiRowRecordEx gives back, so it is freed only
    // after both calls. The checks run after that, on data the handler stored, which therefore
    // must not point into the record.
    FillApiRowRecordEx(record, u"DATABASE\\RelatedInfo\\Stueckliste"_s, u"page"_s, values, &path);
    auto show = Echo<void (*)(const TApiRowRecordEx *, uintptr_t)>("EchoShowRelInfo");
    show(&record, sizeof record);
    // a record that ends before its row list: the path comes without rows
    show(&record, offsetof(TApiRowRecordEx, PathRows));
    FreeApiRowRecordEx(record);

    ASSERT_EQ(shown.size(), 2u);
    const TRelInfoData &data = shown[0];
    EXPECT_EQ(data.Section, u"DATABASE\\RelatedInfo\\Stueckliste"_s);
    // The keys do not follow the order of the values. Position 1 is the page, 2 to 8 are v3 to v9,
    // 9 and 10 are v1 and v2, and from 11 on the order is plain again, up to v20 at 21. With the
    // section that makes 22 texts.
    const QStringList keys = { u"page"_s, u"v3"_s, u"v4"_s, u"v5"_s, u"v6"_s, u"v7"_s, u"v8"_s,
        u"v9"_s, u"v1"_s, u"v2"_s, u"v10"_s, u"v11"_s, u"v12"_s, u"v13"_s, u"v14"_s, u"v15"_s,
        u"v16"_s, u"v17"_s, u"v18"_s, u"v19"_s, u"v20"_s };
    for (int position = 1; position <= 21; ++position)
        EXPECT_EQ(data.Key(position), keys.at(position - 1)) << position;
    EXPECT_TRUE(data.Path.SameAs(path));
    ASSERT_EQ(shown[1].Path.Count(), 2);
    // Only the modules are compared here, since the shortened record brought no rows.
    EXPECT_TRUE(shown[1].Path.SameModules(path));
    EXPECT_EQ(shown[1].Path.GetModuleId(1).Row, QString());
}

TEST_F(HostCallbacks, AddToBasket_RecordsFromThePlugin)
{
    auto add
        = Echo<ZubBool (*)(const char16_t *const *, ZubBool, const char16_t *, const char16_t *)>(
            "EchoAddToBasket");
    TZubRecords records;
    TZubRecord first;
    first.SetValue(u"M_MATNR"_s, u"A-1"_s);
    first.SetValue(u"MENGE"_s, u"2"_s);
    records.Add(first);
    TZubRecord second;
    second.SetValue(u"M_MATNR"_s, u"B-2"_s);
    records.Add(second);
    // The list stays the test's own: four calls below read it in turn, and it is released once at
    // the end.
    char16_t **list = RecordsToList(records);

    EXPECT_EQ(add(list, ZUB_TRUE, nullptr, nullptr), ZUB_FALSE) << "no handler";
    int fired = 0;
    TZubRecords received;
    TNavigationPath receivedPath;
    bool hadPath = false;
    bool history = false;
    // Starts with a different value, so that boPlugin can only have come from the event.
    TBestOrigin origin = boUnknown;
    manager->OnAddBasket = [&](TAPIPluginManager *, const TZubRecords &recs, bool withHistory, bool,
                               const TNavigationPath *path, TBestOrigin from) {
        ++fired;
        received = recs;
        history = withHistory;
        hadPath = path != nullptr;
        // The path arrives as a pointer and may be null, so its content is copied while the
        // handler runs.
        if (path)
            receivedPath.Assign(path);
        origin = from;
        return true;
    };
    EXPECT_EQ(add(nullptr, ZUB_TRUE, nullptr, nullptr), ZUB_FALSE);
    EXPECT_EQ(fired, 0) << "no records, no event";

    EXPECT_EQ(add(list, ZUB_TRUE, nullptr, nullptr), ZUB_TRUE);
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(received.Count(), 2);
    EXPECT_EQ(received.GetRecord(0)->Value(u"MENGE"_s), u"2"_s);
    EXPECT_EQ(received.GetRecord(1)->Value(u"M_MATNR"_s), u"B-2"_s);
    EXPECT_TRUE(history);
    EXPECT_FALSE(hadPath);
    EXPECT_EQ(origin, boPlugin);

    // Modules and versions are two separate lists paired by position: 10 goes with 1 and 20 with
    // 2, which gives the two lines of the path text.
    const TNullBasedString modules(ListToNullBasedString(QStringList { u"10"_s, u"20"_s }));
    const TNullBasedString versions(ListToNullBasedString(QStringList { u"1"_s, u"2"_s }));
    EXPECT_EQ(add(list, ZUB_FALSE, modules.get(), versions.get()), ZUB_TRUE);
    EXPECT_TRUE(hadPath);
    EXPECT_EQ(receivedPath.GetAsText(), u"10\t1\r\n20\t2"_s);

    // a broken path list is caught in the host and answers false
    const TNullBasedString tooFewVersions(ListToNullBasedString(QStringList { u"1"_s }));
    // Two modules but only one version. The call fails before the event, so the count stays at 2.
    EXPECT_EQ(add(list, ZUB_FALSE, modules.get(), tooFewVersions.get()), ZUB_FALSE);
    EXPECT_EQ(fired, 2);
    FreeRecordList(list);
}

TEST_F(HostCallbacks, MainSelectionAndEvents)
{
    auto select
        = Echo<ZubBool (*)(const char16_t *, const char16_t *, uintptr_t)>("EchoMainSelection");
    std::vector<TStartDlgInfo> chosen;
    manager->OnHauptAuswahlSelect
        = [&](TAPIPluginManager *, const TStartDlgInfo &info) { chosen.push_back(info); };
    EXPECT_EQ(select(u"4711", u"2", sizeof(TApiPanelRecord)), ZUB_FALSE) << "always false";
    // The size cuts the record off just before Text4. The fields in front of it are still read,
    // and Text4 counts as empty whatever the plug-in put there.
    EXPECT_EQ(select(u"4711", u"2", offsetof(TApiPanelRecord, Text4)), ZUB_FALSE);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].Window, 7u);
    EXPECT_EQ(chosen[0].Text3, u"4711"_s);
    EXPECT_EQ(chosen[0].Text4, u"2"_s);
    EXPECT_EQ(chosen[1].Text4, QString()) << "beyond the record's size";

    QStringList events;
    manager->OnEnableKittLight
        = [&](TAPIPluginManager *, bool on) { events << (on ? u"busy"_s : u"idle"_s); };
    manager->OnProgressStatusBar = [&](TAPIPluginManager *, int position, int max) {
        events << u"%1/%2"_s.arg(position).arg(max);
    };
    Echo<void (*)()>("EchoEvents")(); // busy, progress, filter changed, idle
    // An event without a handler is dropped, and those around it still arrive in order.
    EXPECT_EQ(events, (QStringList { u"busy"_s, u"3/10"_s, u"idle"_s })) << "no filter handler";
    manager->OnChangeFilter = [&](TAPIPluginManager *) { events << u"filter"_s; };
    Echo<void (*)()>("EchoEvents")();
    // Skips the three events of the first run.
    EXPECT_EQ(events.mid(3), (QStringList { u"busy"_s, u"3/10"_s, u"filter"_s, u"idle"_s }));

    auto execute = Echo<ZubBool (*)(int32_t, const char16_t *)>("EchoExecuteForPage");
    EXPECT_EQ(execute(4, u"open"), ZUB_FALSE) << "no handler";
    manager->OnExecuteForPage = [](TAPIPluginManager *, int index, int subIndex,
                                    const QString &action, const QStringList &params) {
        EXPECT_EQ(subIndex, index + 1);
        // Empty parameters keep their places in the list; dropping them would shift the ones
        // behind.
        EXPECT_EQ(params, (QStringList { u"p"_s, QString(), u"p"_s, QString(), u"p"_s }));
        return action == u"open"_s;
    };
    EXPECT_EQ(execute(4, u"open"), ZUB_TRUE);
    EXPECT_EQ(execute(4, u"close"), ZUB_FALSE);
}

TEST_F(HostCallbacks, ExceptionsOfHandlers_NeverReachThePlugin)
{
    manager->OnGetAppParam
        = [](const QString &, QString &) -> bool { throw std::runtime_error("handler failed"); };
    // Throws a plain int, which a handler for std::exception alone would let through. Together
    // with the runtime_error above, both kinds are covered.
    manager->OnEnableKittLight = [](TAPIPluginManager *, bool) { throw 1; };
    char16_t buffer[4] = { u'#' };
    EXPECT_EQ(Echo<ZubBool (*)(const char16_t *, char16_t *, int32_t, int32_t *)>("EchoAppParam")(
                  u"X", buffer, 4, nullptr),
        ZUB_FALSE);
    // A throwing handler looks to the plug-in like a refusal: false, with an empty, terminated
    // text.
    EXPECT_EQ(buffer[0], 0);
    Echo<void (*)()>("EchoEvents")(); // would end the test process if it escaped
}

} // namespace
