// The ways of combining the answers of several plug-ins, against three copies
// of the scripted plug-in, and the manager's operations built on them.

#include "plugins/zub_plugin_java.h"
#include "plugins/zub_plugin_manager.h"

#include "plugin_test_support.h"

#include "catalogue/zub_filter_plugins.h"
#include "model/zub_record.h"
#include "database/java/zub_java_bridge.h"

#include <optional>

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// The kinds of entry of the scripted plug-in (plug_script.c).
enum ScriptKind {
    KindVoid,
    KindBool,
    KindInt,
    KindBoolTexts,
    KindItem,
    KindNamedText,
    KindLevel,
    KindBoolText,
    KindText,
};

constexpr int TestSlot = 250;
constexpr int CountSlot = 251;
constexpr std::nullopt_t NoSlot = std::nullopt;

class ScriptedPlugins : public ManagerFixture
{
protected:
    void SetUp() override
    {
        Start(MakePluginFolder({
            { u"ZubPlugScript.so"_s, u"ZubPlugScriptA.so"_s },
            { u"ZubPlugScript.so"_s, u"ZubPlugScriptB.so"_s },
            { u"ZubPlugScript.so"_s, u"ZubPlugScriptC.so"_s },
        }));
        ASSERT_EQ(manager->PluginCount(), 3);
        // load order is the plug-in index; the tests name them A, B, C
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(QFile::decodeName(manager->GetPlugin(i)->FileName()),
                u"ZubPlugScript%1.so"_s.arg(QChar(u'A' + i)));
    }

    void Arm(int plugin, int slot, ScriptKind kind, int answer)
    {
        Export<void (*)(int32_t, int32_t, int32_t)>(*manager, plugin, "ScriptArm")(
            slot, kind, answer);
    }
    // Arms the slot of every plug-in that has an answer.
    void ArmAll(int slot, ScriptKind kind, const std::vector<std::optional<int>> &answers)
    {
        for (int i = 0; i < int(answers.size()); ++i) {
            if (answers[size_t(i)])
                Arm(i, slot, kind, *answers[size_t(i)]);
        }
    }
    void SetText(int plugin, const QString &text)
    {
        Export<void (*)(const char16_t *)>(*manager, plugin, "ScriptSetText")(WideArg(text));
    }
    int Calls(int plugin, ScriptKind kind)
    {
        return Export<int32_t (*)(int32_t)>(*manager, plugin, "ScriptCalls")(kind);
    }
    std::vector<int> CallsOf(ScriptKind kind)
    {
        return { Calls(0, kind), Calls(1, kind), Calls(2, kind) };
    }
    QString LastArgument(int plugin)
    {
        return QString::fromUtf16(
            Export<const char16_t *(*)()>(*manager, plugin, "ScriptLastArgument")());
    }
};

enum class Way {
    Single,
    SingleInvalid,
    Broadcast,
    FirstAnswer,
    VetoChain,
    Any,
    LastAnswer,
    Sum,
    Global
};

struct WayRow {
    const char *name;
    Way way;
    std::vector<std::optional<int>> answers; // per plug-in; no value: slot empty
    qint64 result;
    std::vector<int> calls;
};

class CombiningWays : public ScriptedPlugins, public ::testing::WithParamInterface<WayRow>
{
};

using BoolFn = ZubBool (*)();
using IntFn = int32_t (*)();
using VoidFn = void (*)();
using ItemFn = int32_t (*)(int32_t);

TEST_P(CombiningWays, AnswersAndCalls)
{
    const WayRow &row = GetParam();
    qint64 result = 0;
    ScriptKind counted = KindBool;
    switch (row.way) {
    case Way::Single:
        ArmAll(TestSlot, KindBool, row.answers);
        result = manager->Single<BoolFn>(1, TestSlot, false);
        break;
    case Way::SingleInvalid:
        ArmAll(TestSlot, KindBool, row.answers);
        result = manager->Single<BoolFn>(3, TestSlot, int(-7));
        break;
    case Way::Broadcast:
        ArmAll(TestSlot, KindVoid, row.answers);
        counted = KindVoid;
        result = manager->Broadcast<VoidFn>(TestSlot);
        break;
    case Way::FirstAnswer:
        ArmAll(TestSlot, KindBool, row.answers);
        result = manager->FirstAnswer<BoolFn>(TestSlot);
        break;
    case Way::VetoChain:
        ArmAll(TestSlot, KindBool, row.answers);
        result = manager->VetoChain<BoolFn>(TestSlot);
        break;
    case Way::Any:
        ArmAll(TestSlot, KindBool, row.answers);
        result = manager->Any<BoolFn>(TestSlot);
        break;
    case Way::LastAnswer:
        ArmAll(TestSlot, KindInt, row.answers);
        counted = KindInt;
        result = manager->LastAnswer<IntFn>(TestSlot, int(-1));
        break;
    case Way::Sum:
        ArmAll(TestSlot, KindInt, row.answers);
        counted = KindInt;
        result = manager->Sum<IntFn>(TestSlot);
        break;
    case Way::Global:
        // the answers are the item counts; each plug-in's item answers its
        // index * 1000 + the local number
        ArmAll(CountSlot, KindInt, row.answers);
        for (int i = 0; i < 3; ++i)
            Arm(i, TestSlot, KindItem, i);
        counted = KindItem;
        result = manager->GlobalNumbered<ItemFn>(CountSlot, TestSlot, 3, int(-1));
        break;
    }
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(CallsOf(counted), row.calls);
}

// Booleans: -1 true, 0 false; the results are compared as numbers
INSTANTIATE_TEST_SUITE_P(Ways, CombiningWays,
    ::testing::Values(
        WayRow { "Single_OnlyThatPlugin", Way::Single, { -1, 0, -1 }, false, { 0, 1, 0 } },
        WayRow {
            "Single_EmptySlotGivesDefault", Way::Single, { -1, NoSlot, -1 }, false, { 0, 0, 0 } },
        WayRow { "Single_InvalidIndexGivesDefault", Way::SingleInvalid, { -1, -1, -1 }, -7,
            { 0, 0, 0 } },
        WayRow {
            "Broadcast_EveryPluginWithTheSlot", Way::Broadcast, { 0, NoSlot, 0 }, 2, { 1, 0, 1 } },
        WayRow {
            "FirstAnswer_StopsAtTheFirstTrue", Way::FirstAnswer, { 0, -1, -1 }, true, { 1, 1, 0 } },
        WayRow { "FirstAnswer_AnyNonZeroIsTrue", Way::FirstAnswer, { NoSlot, 1, -1 }, true,
            { 0, 1, 0 } },
        WayRow { "FirstAnswer_FalseWhenNone", Way::FirstAnswer, { 0, 0, 0 }, false, { 1, 1, 1 } },
        WayRow {
            "VetoChain_StopsAtTheFirstFalse", Way::VetoChain, { -1, 0, -1 }, false, { 1, 1, 0 } },
        WayRow { "VetoChain_TrueWhenNoneRefuses", Way::VetoChain, { -1, NoSlot, -1 }, true,
            { 1, 0, 1 } },
        WayRow { "VetoChain_TrueWithoutSlots", Way::VetoChain, { NoSlot, NoSlot, NoSlot }, true,
            { 0, 0, 0 } },
        WayRow { "Any_AsksEveryone", Way::Any, { 0, -1, 0 }, true, { 1, 1, 1 } },
        WayRow { "Any_FalseWhenNone", Way::Any, { 0, NoSlot, 0 }, false, { 1, 0, 1 } },
        WayRow { "LastAnswer_OfTheLastAsked", Way::LastAnswer, { 5, 6, NoSlot }, 6, { 1, 1, 0 } },
        WayRow { "LastAnswer_DefaultWithoutSlots", Way::LastAnswer, { NoSlot, NoSlot, NoSlot }, -1,
            { 0, 0, 0 } },
        WayRow { "Sum_AddsEveryAnswer", Way::Sum, { 3, NoSlot, 4 }, 7, { 1, 0, 1 } },
        WayRow {
            "Global_FindsThePluginAndItsLocalNumber", Way::Global, { 2, 0, 3 }, 2001, { 0, 0, 1 } },
        WayRow { "Global_NoCountNoItems", Way::Global, { 1, NoSlot, 3 }, 2002, { 0, 0, 1 } },
        WayRow { "Global_BeyondAllItemsGivesDefault", Way::Global, { 1, 1, 1 }, -1, { 0, 0, 0 } }),
    [](const auto &info) { return std::string(info.param.name); });

// --- operations built on the ways -------------------------------------------------

TEST_F(ScriptedPlugins, AskPluginsForKey_LastAnswerTrueWithoutSlots)
{
    EXPECT_TRUE(manager->AskPluginsForKey(u"4711"_s, QString()));
    Arm(0, ZUB_SLOT_ASK_FOR_KEY, KindBoolTexts, 0);
    Arm(2, ZUB_SLOT_ASK_FOR_KEY, KindBoolTexts, -1);
    EXPECT_TRUE(manager->AskPluginsForKey(u"4711"_s, QString()));
    EXPECT_EQ(CallsOf(KindBoolTexts), (std::vector<int> { 1, 0, 1 }));
    EXPECT_EQ(LastArgument(0), u"4711"_s);
    Arm(2, ZUB_SLOT_ASK_FOR_KEY, KindBoolTexts, 0);
    EXPECT_FALSE(manager->AskPluginsForKey(u"4711"_s, QString()));
}

TEST_F(ScriptedPlugins, KeyLevel_TheLastTextCutToItsAnswer)
{
    EXPECT_EQ(manager->GetPluginKeyLevel(), QString());
    Arm(0, ZUB_SLOT_KEY_LEVEL, KindLevel, 3);
    SetText(0, u"first"_s);
    Arm(1, ZUB_SLOT_KEY_LEVEL, KindLevel, 2);
    SetText(1, u"E5-long"_s);
    EXPECT_EQ(manager->GetPluginKeyLevel(), u"E5"_s);
    Arm(1, ZUB_SLOT_KEY_LEVEL, KindLevel, 5000);
    EXPECT_EQ(manager->GetPluginKeyLevel(), u"E5-long"_s) << "never beyond the text";
    EXPECT_EQ(CallsOf(KindLevel), (std::vector<int> { 2, 2, 0 }));
}

TEST_F(ScriptedPlugins, PluginParams_FirstNonEmptyAndFirstTaker)
{
    Arm(0, ZUB_SLOT_GET_PARAM, KindNamedText, 0);
    Arm(1, ZUB_SLOT_GET_PARAM, KindNamedText, 0);
    SetText(1, u"Proxy:8080"_s);
    EXPECT_EQ(manager->GetPluginParam(u"ApiUpdateDownloadProxyHost"_s), u"Proxy:8080"_s);
    EXPECT_EQ(LastArgument(0), u"ApiUpdateDownloadProxyHost"_s) << "the first answered empty";
    EXPECT_EQ(manager->GetPluginParamOf(0, u"X"_s), QString());
    EXPECT_EQ(manager->GetPluginParamOf(2, u"X"_s), QString()) << "no entry";
    EXPECT_EQ(manager->GetPluginParamOf(9, u"X"_s), QString());

    Arm(0, ZUB_SLOT_SET_PARAM, KindBoolTexts, 0);
    Arm(1, ZUB_SLOT_SET_PARAM, KindBoolTexts, -1);
    Arm(2, ZUB_SLOT_SET_PARAM, KindBoolTexts, -1);
    EXPECT_TRUE(manager->SetPluginParam(u"LastUpdateNumber"_s, u"12"_s));
    EXPECT_EQ(CallsOf(KindBoolTexts), (std::vector<int> { 1, 1, 0 }));
    EXPECT_FALSE(manager->SetPluginParamOf(0, u"LastUpdateNumber"_s, u"12"_s));
}

TEST_F(ScriptedPlugins, NotesAndJavaArchives)
{
    EXPECT_FALSE(manager->IsNotesSuppressed());
    Arm(1, ZUB_SLOT_NOTES_SUPPRESSED, KindBool, -1);
    EXPECT_TRUE(manager->IsNotesSuppressed());
    Arm(2, ZUB_SLOT_JAVA_ARCHIVES, KindText, 0);
    SetText(2, u"\\a.jar|b.jar|a.jar"_s);
    EXPECT_EQ(manager->GetPluginJavaArchives(2), u"\\a.jar|b.jar|a.jar"_s);
    EXPECT_EQ(manager->GetPluginJavaArchives(0), QString());

    // the Java VM's list takes each archive once
    Arm(0, ZUB_SLOT_JAVA_ARCHIVES, KindText, 0);
    SetText(0, u"b.jar"_s);
    QStringList before;
    GetJavaJarList(before);
    RegisterPluginJavaArchives(*manager);
    QStringList jars;
    GetJavaJarList(jars);
    EXPECT_EQ(jars.mid(before.size()), (QStringList { u"b.jar"_s, u"a.jar"_s }));
}

TEST_F(ScriptedPlugins, DisplayFilter_TheFilterInterface)
{
    IZubFilterPlugins &filter = *manager;
    EXPECT_EQ(filter.PluginCount(), 3);
    EXPECT_FALSE(filter.HasPluginFilter());
    TZubRecord row;
    row.SetValue(u"K_SACH"_s, u"4711"_s);
    EXPECT_TRUE(filter.PluginAcceptsRecord(u"KATALOG"_s, &row)) << "no plug-in filters";

    Arm(1, ZUB_SLOT_HAS_FILTER, KindBool, -1);
    EXPECT_TRUE(filter.HasPluginFilter());
    // two filtering plug-ins: the second is not asked once the first refused
    Arm(0, ZUB_SLOT_RECORD_VISIBLE, KindBoolTexts, 0);
    Arm(1, ZUB_SLOT_RECORD_VISIBLE, KindBoolTexts, -1);
    EXPECT_FALSE(filter.PluginAcceptsRecord(u"KATALOG"_s, &row));
    EXPECT_EQ(CallsOf(KindBoolTexts), (std::vector<int> { 1, 0, 0 }));
    EXPECT_EQ(LastArgument(0), u"KATALOG"_s);
    EXPECT_TRUE(filter.PluginAcceptsRecord(u"KATALOG"_s, nullptr));
    // a long table name reaches the plug-in cut to its buffer
    filter.PluginAcceptsRecord(QString(500, u'T'), &row);
    EXPECT_EQ(LastArgument(0).size(), 399);

    QStringList fields { u"stale"_s };
    EXPECT_FALSE(filter.GetPluginFilterFields(0, fields)) << "no entry";
    EXPECT_TRUE(fields.isEmpty());
    Arm(2, ZUB_SLOT_FILTER_ITEMS, KindBoolText, -1);
    SetText(2, u"KATALOG.K_SACH\rMATERIAL.M_TYP\r\nPREIS.P_X\r"_s);
    EXPECT_TRUE(filter.GetPluginFilterFields(2, fields));
    EXPECT_EQ(fields, (QStringList { u"KATALOG.K_SACH"_s, u"MATERIAL.M_TYP"_s, u"PREIS.P_X"_s }));
    EXPECT_FALSE(filter.GetPluginFilterFields(3, fields));
}

TEST_F(ScriptedPlugins, TextAnswers_NeverReadBeyondTheBuffer)
{
    // a plug-in that fills its whole buffer without a terminator
    Arm(0, ZUB_SLOT_JAVA_ARCHIVES, KindText, 0);
    SetText(0, QString(200, u'x'));
    const QString text = manager->SingleText<TZubJavaArchivesProc>(
        0, ZUB_SLOT_JAVA_ARCHIVES, 10, [](TZubJavaArchivesProc fn, char16_t *buffer, int32_t size) {
            fn(buffer, size);
            buffer[size - 1] = u'y'; // the terminator overwritten
        });
    EXPECT_EQ(text, QString(9, u'x') + u'y');
}

} // namespace
