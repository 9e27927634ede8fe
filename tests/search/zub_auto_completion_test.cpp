// The search-field history: the switch, the limits, the completions and the
// round trip through a real project with its user file.

#include "search/zub_auto_completion.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"

#include "config_test_util.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace configtest;
using namespace SearchHistory;

namespace
{

// Gives each test its own folder with a minimal project file, and sets the personal folder before
// the first Open. Opening projectPath again reads back what an earlier configuration left on disk.
class AutoCompletionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.SetFileVersion(1.1);
            project.WriteString(u"VIEWER\\Kennung"_s, u"Demo"_s);
        });
    }

    std::unique_ptr<TZubConfigExe> Open(bool on)
    {
        // The switch is written last, once project and user file are open. A failed EXPECT is
        // recorded, and the object is returned all the same.
        auto opened = std::make_unique<TZubConfigExe>();
        EXPECT_TRUE(opened->OpenConfigFile(projectPath, true));
        EXPECT_TRUE(opened->OpenUserFile());
        opened->WriteBool(u"DATABASE\\Suche\\AutoCompletion"_s, on);
        return opened;
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
};

} // namespace

TEST(HistoryField, KeepsEachValueOnceAndAtMost101)
{
    // A repeated value and an empty one leave the list as it is. Then "a" plus v1 to v101 make 102
    // values, one more than fits, and the oldest drops out at the front.
    THistoryField field(SearchParts, u"MAT"_s, u"M_TEXTNR"_s);
    field.AddValue(u"a"_s);
    field.AddValue(u"a"_s);
    field.AddValue(QString());
    EXPECT_EQ(field.Values, QStringList { u"a"_s });

    for (int i = 1; i <= 101; ++i)
        field.AddValue(u"v%1"_s.arg(i));
    // 102 different values: the first one has gone
    EXPECT_EQ(field.Values.size(), 101);
    EXPECT_EQ(field.Values.first(), u"v1"_s);
    EXPECT_EQ(field.Values.last(), u"v101"_s);
    EXPECT_EQ(field.FullName(), u"MAT.M_TEXTNR"_s);
}

TEST(HistoryField, GetMatches_AtMostSevenNewestFirstInAnyCase)
{
    THistoryField field(SearchParts, u"MAT"_s, u"M_TEXTNR"_s);
    // Nine values match, but seven come back: M9 down to M3, without M2 and M1.
    for (int i = 1; i <= 9; ++i)
        field.AddValue(u"Schraube M%1"_s.arg(i));
    field.AddValue(u"Mutter"_s);
    // The leftover entry shows that GetMatches replaces the list instead of appending to it.
    QStringList list { u"stale"_s };
    ASSERT_TRUE(field.GetMatches(list, u"sCHRAUBE"_s));
    EXPECT_EQ(list,
        (QStringList { u"Schraube M9"_s, u"Schraube M8"_s, u"Schraube M7"_s, u"Schraube M6"_s,
            u"Schraube M5"_s, u"Schraube M4"_s, u"Schraube M3"_s }));
    // inside the text, not only at its start
    ASSERT_TRUE(field.GetMatches(list, u"UTT"_s));
    EXPECT_EQ(list, QStringList { u"Mutter"_s });
    // An empty search text matches nothing rather than everything, and the list is emptied too.
    EXPECT_FALSE(field.GetMatches(list, QString()));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(field.GetMatches(list, u"Niete"_s));
}

TEST(AutoCompletion, FieldsAreKeptPerContextTableAndField)
{
    // Works in memory, without a configuration. "Wellendichtung" also contains "we", so it would
    // turn up below if the contexts were mixed.
    TQKAutoCompletion history;
    EXPECT_TRUE(history.AddValue(SearchParts, u"MAT"_s, u"M_TEXTNR"_s, u"Welle"_s));
    EXPECT_TRUE(history.AddValue(SearchDocu, u"MAT"_s, u"M_TEXTNR"_s, u"Wellendichtung"_s));
    EXPECT_TRUE(history.AddValue(SearchParts, u"MAT"_s, u"M_BESTNR"_s, u"W-1"_s));
    QStringList list;
    ASSERT_TRUE(history.GetCompletions(list, SearchParts, u"MAT"_s, u"M_TEXTNR"_s, u"we"_s));
    EXPECT_EQ(list, QStringList { u"Welle"_s });
    EXPECT_FALSE(history.GetCompletions(list, SearchParts, u"KATALOG"_s, u"K_MATNR"_s, u"w"_s));

    THistoryFieldList fields;
    history.GetContextFields(fields, SearchParts);
    // ASSERT, because the indexing below needs both entries. They come in the order in which the
    // fields got their first value.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0]->FieldName, u"M_TEXTNR"_s);
    EXPECT_EQ(fields[1]->FieldName, u"M_BESTNR"_s);
}

TEST(SearchContext, NamesMapBothWaysAndUnknownNamesToZero)
{
    EXPECT_EQ(SearchContextName(SearchSubst), u"SearchSubst"_s);
    EXPECT_EQ(SearchContextFromName(u"SearchEDocu"_s), SearchEDocu);
    EXPECT_EQ(SearchContextFromName(u"SearchWhatever"_s), SearchUnknown);
}

TEST_F(AutoCompletionTest, HistoryRoundTripsThroughTheUserFile)
{
    {
        // The block ends this configuration's life before the second Open, so what is loaded later
        // comes from the files.
        auto config = Open(true);
        TQKAutoCompletion history;
        history.AddValue(SearchParts, u"MAT"_s, u"M_TEXTNR"_s, u"Welle"_s);
        history.AddValue(SearchParts, u"MAT"_s, u"M_TEXTNR"_s, u"Lager"_s);
        history.AddValue(SearchCombi, u"KATALOG"_s, u"K_MATNR"_s, u"4711"_s);
        history.Save(config.get());
        // it went to the user file, not into the project
        EXPECT_TRUE(config->GetFileNameOfKey(u"USER\\AutoCompletion"_s)
                        .compare(projectPath, Qt::CaseInsensitive));
    }
    auto config = Open(true);
    // a context that this program does not know is read as the unknown one
    config->WriteString(u"USER\\AutoCompletion\\SearchFuture\\Feld0\\Name"_s, u"MAT.M_BESTNR"_s);
    // Written by hand in the stored layout: context, numbered Feld entry, and in it Name as
    // table.field and Values as a list. FindField below takes table and field apart.
    config->WriteStrings(u"USER\\AutoCompletion\\SearchFuture\\Feld0\\Values"_s, { u"B-7"_s });

    TQKAutoCompletion history;
    history.Load(config.get());
    ASSERT_TRUE(history.Loaded());
    // This pointer is used again after the second Load, which therefore has to leave the field
    // object in place.
    const THistoryField *texts = history.FindField(SearchParts, u"MAT"_s, u"M_TEXTNR"_s);
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->Values, (QStringList { u"Welle"_s, u"Lager"_s }));
    const THistoryField *numbers = history.FindField(SearchCombi, u"KATALOG"_s, u"K_MATNR"_s);
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->Values, QStringList { u"4711"_s });
    const THistoryField *unknown = history.FindField(SearchUnknown, u"MAT"_s, u"M_BESTNR"_s);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->Values, QStringList { u"B-7"_s });

    // a second load reads nothing again
    config->WriteStrings(u"USER\\AutoCompletion\\SearchParts\\Feld0\\Values"_s, { u"neu"_s });
    // A real reload would bring "neu" from the changed entry; the values in memory stay as they
    // were.
    history.Load(config.get());
    EXPECT_EQ(texts->Values, (QStringList { u"Welle"_s, u"Lager"_s }));
}

TEST_F(AutoCompletionTest, SwitchedOff_NothingIsReadOrWritten)
{
    {
        // Stores an entry while the switch is on, so that the part below has something that must
        // be neither read nor overwritten.
        auto config = Open(true);
        config->WriteString(u"USER\\AutoCompletion\\SearchParts\\Feld0\\Name"_s, u"MAT.M_TEXTNR"_s);
        config->WriteStrings(
            u"USER\\AutoCompletion\\SearchParts\\Feld0\\Values"_s, { u"alt"_s });
    }
    auto config = Open(false);
    TQKAutoCompletion history;
    history.Load(config.get());
    EXPECT_FALSE(history.Loaded());
    EXPECT_EQ(history.FieldCount(), 0);

    // SearchDocu has no entry in the file yet, so its key would appear if Save wrote this value.
    // The stored SearchParts values must survive as well: saving while switched off does not clear
    // the history.
    history.AddValue(SearchDocu, u"MAT"_s, u"M_TEXTNR"_s, u"neu"_s);
    history.Save(config.get());
    EXPECT_FALSE(config->KeyExists(u"USER\\AutoCompletion\\SearchDocu"_s));
    EXPECT_EQ(config->ReadStrings(u"USER\\AutoCompletion\\SearchParts\\Feld0\\Values"_s),
        QStringList { u"alt"_s });
    // without a configuration both are harmless
    history.Load(nullptr);
    history.Save(nullptr);
}

// --- the hit buffer -----------------------------------------------------------------------

#include "search/zub_hit_buffer.h"
#include "support/zub_test_clock.h"

TEST(SearchHitBuffer, FlushesAtOnceIntoAnEmptyGridThenByBatchOrAfterASecond)
{
    // Time moves by Advance alone, so the one-second rule cannot interfere with the batch checks.
    zubtest::TManualClock clock;
    TSearchHitBuffer buffer;
    EXPECT_FALSE(buffer.FlushDue(0));
    buffer.Add(u"A"_s, u"1"_s, u"00001"_s);
    EXPECT_TRUE(buffer.FlushDue(0));
    buffer.Flushed();
    EXPECT_TRUE(buffer.IsEmpty());

    struct Row {
        int gridRows;
        int held; // hits that wait
    };
    // The batch is as large as the grid, up to 27: with 5 rows the fifth hit is due, with 27 or
    // 400 rows the 27th. The field held is one less, and the hit "last" completes the batch.
    for (const Row row : { Row { 5, 4 }, Row { 27, 26 }, Row { 400, 26 } }) {
        for (int i = 0; i < row.held; ++i) {
            buffer.Add(u"A"_s, u"1"_s, QString::number(i));
            EXPECT_FALSE(buffer.FlushDue(row.gridRows)) << row.gridRows << " " << i;
        }
        buffer.Add(u"A"_s, u"1"_s, u"last"_s);
        EXPECT_TRUE(buffer.FlushDue(row.gridRows)) << row.gridRows;
        buffer.Flushed();
    }

    // One hit is far below the batch of 27, so time decides: not due after 999 ms, due at 1000.
    // The clock stands still between the last flush and this Add, so the test leaves open which of
    // them starts the second.
    buffer.Add(u"B"_s, u"2"_s, u"00009"_s);
    clock.Advance(999);
    EXPECT_FALSE(buffer.FlushDue(400));
    clock.Advance(1);
    EXPECT_TRUE(buffer.FlushDue(400));
    // Being due does not empty the buffer; the hits stay readable until Flushed or Clear.
    EXPECT_EQ(buffer.Hits().first(), (QStringList { u"B"_s, u"2"_s, u"00009"_s }));
}

// A hit's keys come back as they were given, in the order of the hits: an
// empty key stays empty, and a key with a tab of its own stays one key.
TEST(SearchHitBuffer, HitsKeepTheirThreeKeysApart)
{
    TSearchHitBuffer buffer;
    buffer.Add(u"310010"_s, QString(), u"00020"_s);
    // Three empty keys still make a hit of their own, so the count reaches 3.
    buffer.Add(QString(), QString(), QString());
    buffer.Add(u"A\tB"_s, u"1"_s, u"00001"_s);
    EXPECT_EQ(buffer.Count(), 3);
    EXPECT_EQ(buffer.Hits(),
        (QList<QStringList> { { u"310010"_s, QString(), u"00020"_s },
            { QString(), QString(), QString() }, { u"A\tB"_s, u"1"_s, u"00001"_s } }));
    buffer.Clear();
    EXPECT_TRUE(buffer.IsEmpty());
}
