// The plug-ins' data hooks, search texts, tables and update hooks, with two
// copies of the hooks plug-in ("A" loads before "B") marking what they
// change with their tags.

#include "plugin_test_support.h"

#include "model/zub_record.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// Checks how the manager passes one call along several plug-ins and joins their results. The same
// plug-in is loaded from two files so that each copy has its own tag, answers and counters; index
// 0 is "A" and index 1 is "B". A test sets answers by slot, calls a hook of the manager, and reads
// the order from the tags and the reach from the call counts. The rules differ by slot: some
// chains end at the first true, some at the first false, and others ask everybody and keep the
// last answer. TearDown checks after each test that no memory is still out.
class DataHooks : public ManagerFixture
{
protected:
    void SetUp() override
    {
        Start(MakePluginFolder({ { u"ZubPlugHooks.so"_s, u"ZubPlugHooksA.so"_s },
            { u"ZubPlugHooks.so"_s, u"ZubPlugHooksB.so"_s } }));
        ASSERT_EQ(manager->PluginCount(), 2);
        Plugin(0, "HooksSetTag", u"A");
        Plugin(1, "HooksSetTag", u"B");
    }
    void TearDown() override
    {
        // everything the plug-ins handed over came back
        if (manager) {
            // The count comes from the plug-in itself, so it has to be read before the base
            // fixture cleans up.
            EXPECT_EQ(Count(0, "HooksOutstanding"), 0);
            EXPECT_EQ(Count(1, "HooksOutstanding"), 0);
        }
        ManagerFixture::TearDown();
    }

    void Plugin(int index, const char *name, const char16_t *text)
    {
        Export<void (*)(const char16_t *)>(*manager, index, name)(text);
    }
    // For a yes or no slot, -1 stands for true and 0 for false; other slots use the number itself,
    // such as a count of lines or a value to return.
    void Answer(int index, int slot, int answer)
    {
        Export<void (*)(int32_t, int32_t)>(*manager, index, "HooksSetAnswer")(slot, answer);
    }
    void Remove(int index, int slot)
    {
        Export<void (*)(int32_t)>(*manager, index, "HooksRemove")(slot);
    }
    int Count(int index, const char *name)
    {
        return Export<int32_t (*)()>(*manager, index, name)();
    }
    // The count runs on through the whole test, so later checks include the earlier calls.
    int Calls(int index, int slot)
    {
        return Export<int32_t (*)(int32_t)>(*manager, index, "HooksCalls")(slot);
    }
};

TEST_F(DataHooks, RecordHook_EachPluginChangesTheRecordUntilOneAnswersTrue)
{
    TZubRecord record;
    record.SetValue(u"NR"_s, u"4711"_s);
    record.SetValue(u"NAME"_s, u"Welle"_s);
    Answer(1, ZUB_SLOT_RECORD_HOOK, -1);
    // A has no true answer, so B is asked as well and works on the record A has already changed:
    // "Welle" becomes "WelleA", then "WelleAB".
    EXPECT_TRUE(manager->CallRecordHook(u"ApiValidateRecForPriceImport"_s, &record));
    EXPECT_EQ(record.Value(u"NAME"_s), u"WelleAB"_s);
    EXPECT_EQ(record.Value(u"NR"_s), u"4711"_s);

    // the first true answer stops the chain
    Answer(0, ZUB_SLOT_RECORD_HOOK, -1);
    EXPECT_TRUE(manager->CallRecordHook(u"ApiValidateRecForPriceImport"_s, &record));
    EXPECT_EQ(record.Value(u"NAME"_s), u"WelleABA"_s);
    // Still 1 from the first round: A's true ended the second one before B.
    EXPECT_EQ(Calls(1, ZUB_SLOT_RECORD_HOOK), 1);

    EXPECT_FALSE(manager->CallRecordHook(u"ApiValidateRecForPriceImport"_s, nullptr));
    EXPECT_EQ(Calls(0, ZUB_SLOT_RECORD_HOOK), 2) << "no record: nobody asked";
}

TEST_F(DataHooks, ListHook_EachResultReplacesTheList)
{
    QStringList lines { u"T_NR"_s, u"T_NAME"_s };
    // The result is false, yet the changes stay. The answer only decides whether the chain ends,
    // not whether the list is taken over.
    EXPECT_FALSE(manager->CallListHook(u"ApiParamAddMustFieldsForPriceImport"_s, lines));
    EXPECT_EQ(lines, (QStringList { u"T_NRAB"_s, u"T_NAMEAB"_s }));

    Answer(0, ZUB_SLOT_LIST_HOOK, -1);
    EXPECT_TRUE(manager->CallListHook(u"ApiParamAddMustFieldsForPriceImport"_s, lines));
    EXPECT_EQ(lines, (QStringList { u"T_NRABA"_s, u"T_NAMEABA"_s }));
    EXPECT_EQ(Calls(1, ZUB_SLOT_LIST_HOOK), 1);
}

TEST_F(DataHooks, BeforeUpdateImport_VetoStopsLaterPlugins)
{
    QStringList lines { u"old"_s };
    Answer(0, ZUB_SLOT_BEFORE_UPDATE_IMPORT, 0);
    Answer(1, ZUB_SLOT_BEFORE_UPDATE_IMPORT, -1);
    EXPECT_FALSE(manager->BeforeUpdateImport(u"/upd"_s, &lines));
    // A's list replaces "old" although A refuses; the veto concerns the import, not the lines.
    EXPECT_EQ(lines, QStringList { u"A: /upd"_s });
    EXPECT_EQ(Calls(1, ZUB_SLOT_BEFORE_UPDATE_IMPORT), 0);
    // B was never called and has nothing to give back, but its release runs all the same. A
    // release entry therefore has to accept null.
    EXPECT_EQ(Count(1, "HooksNullReleases"), 1) << "its release entry is given nil";

    // both agree: the last list replaces the lines
    Answer(0, ZUB_SLOT_AFTER_UPDATE_IMPORT, -1);
    Answer(1, ZUB_SLOT_AFTER_UPDATE_IMPORT, -1);
    EXPECT_TRUE(manager->AfterUpdateImport(u"/upd"_s, &lines));
    EXPECT_EQ(lines, QStringList { u"B: /upd"_s });
    // The caller may do without the lines; the answer is the same.
    EXPECT_TRUE(manager->AfterUpdateImport(u"/upd"_s, nullptr));
}

TEST_F(DataHooks, BeforeUnpackUpdate_AppendsWhileTheAnswersAreTrue)
{
    QStringList lines { u"old"_s };
    Answer(0, ZUB_SLOT_BEFORE_UNPACK_UPDATE, -1);
    Answer(1, ZUB_SLOT_BEFORE_UNPACK_UPDATE, 0);
    EXPECT_FALSE(manager->BeforeUnpackUpdate(u"u.zip"_s, &lines));
    // Here lines are added and "old" stays, unlike the import hooks, where the list is replaced.
    // B's line is taken in even though its false makes the result false.
    EXPECT_EQ(lines, (QStringList { u"old"_s, u"A: u.zip"_s, u"B: u.zip"_s }));
    EXPECT_TRUE(manager->AfterUnpackUpdate(u"f"_s, &lines)) << "nobody has the slot";
}

TEST_F(DataHooks, PluginTable_ReadLineByLine)
{
    Answer(1, ZUB_SLOT_FIND_TABLE, -1);
    Answer(1, ZUB_SLOT_READ_TABLE_LINE, 3); // lines before its end
    // A does not claim the table, so the search goes on to B and returns its index, not a flag.
    EXPECT_EQ(manager->FindTablePlugin(u"PREISE"_s), 1);
    QStringList lines;
    EXPECT_TRUE(ReadPluginTable(manager.get(), u"PREISE"_s, lines));
    EXPECT_EQ(lines, (QStringList { u"B1"_s, u"B2"_s, u"B3"_s }));
    EXPECT_EQ(Calls(1, ZUB_SLOT_CLOSE_TABLE), 1);

    // without its end entry the table is at its end at once
    Remove(1, ZUB_SLOT_TABLE_AT_END);
    lines.clear();
    EXPECT_TRUE(ReadPluginTable(manager.get(), u"PREISE"_s, lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(Calls(1, ZUB_SLOT_CLOSE_TABLE), 2);

    // no plug-in has the table, or no manager: nothing read, success
    Answer(1, ZUB_SLOT_FIND_TABLE, 0);
    EXPECT_EQ(manager->FindTablePlugin(u"PREISE"_s), -1);
    EXPECT_TRUE(ReadPluginTable(manager.get(), u"PREISE"_s, lines));
    EXPECT_TRUE(ReadPluginTable(nullptr, u"PREISE"_s, lines));
    EXPECT_TRUE(lines.isEmpty());
    // Only indexes 0 and 1 exist. An index outside them gives the invalid handle -1, and its table
    // counts as ended.
    EXPECT_EQ(manager->OpenPluginTable(5, u"PREISE"_s), -1);
    EXPECT_TRUE(manager->PluginTableAtEnd(5, 7));
}

TEST_F(DataHooks, ChangeSearchTexts_TakenOverOnTrueOnly_LastAnswerCounts)
{
    Answer(0, ZUB_SLOT_CHANGE_SEARCH_TEXTS, -1);
    Answer(1, ZUB_SLOT_CHANGE_SEARCH_TEXTS, 0);
    bool flag = false;
    QString value1 = u"M8"_s;
    QString value2 = u"x20"_s;
    // A changes both texts and sets the flag. B is asked too, but it answers false, so its changes
    // are discarded while its answer becomes the result.
    EXPECT_FALSE(manager->ChangeSearchTexts(u"T_NR"_s, u"T_NAME"_s, flag, value1, value2));
    EXPECT_EQ(value1, u"M8A"_s);
    EXPECT_EQ(value2, u"x20A"_s);
    EXPECT_TRUE(flag);
    EXPECT_EQ(Calls(1, ZUB_SLOT_CHANGE_SEARCH_TEXTS), 1);
}

TEST_F(DataHooks, LookupImportRowAndValues)
{
    QString text = u"unchanged"_s;
    EXPECT_FALSE(manager->LookupText(u"K"_s, QString(), QString(), text));
    EXPECT_EQ(text, u"unchanged"_s) << "text only on true";
    Answer(1, ZUB_SLOT_LOOKUP_TEXT, -1);
    EXPECT_TRUE(manager->LookupText(u"K"_s, QString(), QString(), text));
    EXPECT_EQ(text, u"BK"_s);

    // every plug-in checks the row: the last answer and the last lines
    Answer(0, ZUB_SLOT_CHECK_IMPORT_ROW, 0);
    Answer(1, ZUB_SLOT_CHECK_IMPORT_ROW, -1);
    QStringList lines;
    // A's false does not end this chain: B is asked next, and its true and its line "Brow" are
    // what remain.
    EXPECT_TRUE(manager->CheckImportRow(u"row"_s, QString(), QString(), &lines, QString()));
    EXPECT_EQ(lines, QStringList { u"Brow"_s });
    EXPECT_EQ(Calls(0, ZUB_SLOT_CHECK_IMPORT_ROW), 1);

    // a copied document of an update: every plug-in is told, the last
    // answer decides and its lines come back
    Answer(0, ZUB_SLOT_DOCUMENT_COPIED, -1);
    Answer(1, ZUB_SLOT_DOCUMENT_COPIED, 0);
    // The reverse case: A agrees and B refuses, so the result is false. The lines left from the
    // row check are replaced, not extended.
    EXPECT_FALSE(
        manager->DocumentCopied(u"/s/a.pdf"_s, u"/t/a.pdf"_s, QString(), &lines, u"a.pdf"_s));
    EXPECT_EQ(lines, QStringList { u"Ba.pdf"_s });
    EXPECT_EQ(Calls(0, ZUB_SLOT_DOCUMENT_COPIED), 1);

    Answer(0, ZUB_SLOT_ASK_VALUE, 2);
    Answer(1, ZUB_SLOT_ASK_VALUE, -1);
    // A says 2 and B says -1. Taking simply the last answer would give -1, so that value is
    // skipped and 2 stands.
    EXPECT_EQ(manager->AskPluginsValue(2, QString()), 2) << "-1 does not count";
    // Asked on its own, a plug-in's -1 comes back as it is.
    EXPECT_EQ(manager->AskPluginValue(1, 2, QString()), -1);
    EXPECT_EQ(manager->AskPluginsValue(-1, QString()), 1);
    EXPECT_EQ(Calls(0, ZUB_SLOT_ASK_VALUE), 1) << "-1 is answered without asking";
    // every plug-in is asked; the last answer other than -1 counts
    Answer(1, ZUB_SLOT_ASK_VALUE, 3);
    EXPECT_EQ(manager->AskPluginsValue(2, QString()), 3);
    // Two calls: one for each round with the value 2. The question to B alone and the one with -1
    // did not reach A.
    EXPECT_EQ(Calls(0, ZUB_SLOT_ASK_VALUE), 2);
    EXPECT_FALSE(manager->PluginRunsUpdate());
    EXPECT_FALSE(manager->UseProxySettingsOfPlugin());
    bool first = true;
    bool second = false;
    // No plug-in runs an update, so the result is 0 and the first flag keeps the value it came
    // with.
    EXPECT_EQ(manager->RunPluginUpdate(first, second), 0);
    EXPECT_TRUE(first);
}

} // namespace
