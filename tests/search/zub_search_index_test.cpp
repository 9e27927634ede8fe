// The assembly index on a real H2 catalogue: the pairs of every path from the
// root, cycles and unreachable assemblies, a rebuild that writes only the
// difference, paging, the ids and the guard of one instance.

#include "search/zub_search_index.h"

#include "answering_sink.h"
#include "search_index_crc.h"
#include "search_index_fixture.h"

#include "support/zub_test_clock.h"
#include "ui/zub_interaction.h"

#include <QSet>

using namespace searchtest;

namespace
{

class SearchIndexH2 : public EmbeddedCatalogueTest
{
protected:
    // 0 -> A, B; A -> C; B -> C; C -> D; D -> A (a cycle); X -> Y not
    // reachable from the root.
    void BuildCatalogue()
    {
        cat->Link(u"0"_s, u"A/1"_s);
        cat->Link(u"0"_s, u"B/1"_s);
        cat->Link(u"A/1"_s, u"C/1"_s);
        cat->Link(u"B/1"_s, u"C/1"_s);
        cat->Link(u"C/1"_s, u"D/1"_s);
        cat->Link(u"D/1"_s, u"A/1"_s);
        cat->Link(u"X/1"_s, u"Y/1"_s);
        // A row without a sub-assembly links nothing.
        cat->Link(u"A/1"_s, u"/"_s);
    }

    bool Build(int mode, bool deleteOld = false, int pageSize = 0)
    {
        TZubSearchIndexCreator creator;
        if (pageSize > 0)
            creator.SetPageSize(pageSize);
        return creator.CreateIndex(*cat->Dbs, deleteOld, {}, log.Callback(), mode);
    }

    TLogLines log;
};

TPairs PairsOf(std::initializer_list<std::pair<const char *, const char *>> list)
{
    TPairs pairs;
    for (const auto &[a, b] : list)
        pairs.emplace(QString::fromUtf8(a), QString::fromUtf8(b));
    return pairs;
}

TEST_F(SearchIndexH2, CreateIndex_PairsOfEveryPathFromTheRoot)
{
    BuildCatalogue();
    ASSERT_TRUE(Build(simCheck)) << log.Lines.join(u'\n').toStdString();

    // The walk along 0-B-C-D-A ends where A would meet C again; X and Y have
    // ids but no pairs.
    EXPECT_EQ(cat->Pairs(),
        PairsOf({ { "0/", "0/" }, { "0/", "A/1" }, { "0/", "B/1" }, { "0/", "C/1" },
            { "0/", "D/1" }, { "A/1", "A/1" }, { "A/1", "C/1" }, { "A/1", "D/1" },
            { "B/1", "B/1" }, { "B/1", "C/1" }, { "B/1", "D/1" }, { "B/1", "A/1" },
            { "C/1", "C/1" }, { "C/1", "D/1" }, { "C/1", "A/1" }, { "D/1", "D/1" },
            { "D/1", "A/1" } }));
    QSet<QString> keys;
    for (const auto &[id, key] : cat->Ids()) {
        EXPECT_EQ(id, ExpectedId(QString(key).replace(u'/', u'\t')));
        keys.insert(key);
    }
    EXPECT_EQ(keys, (QSet<QString> { u"0/"_s, u"A/1"_s, u"B/1"_s, u"C/1"_s, u"D/1"_s, u"X/1"_s,
                        u"Y/1"_s }));
    EXPECT_EQ(cat->KeyValue(u"SearchIndexKey"_s), u"Valid"_s);
    EXPECT_EQ(cat->KeyValue(u"SearchIndexCreateIdentifier"_s), QString());
    EXPECT_EQ(cat->KeyValue(u"SearchIndexValidDate"_s), SearchIndexToday());
    EXPECT_TRUE(cat->Dbs->IsSearchIndexValid());
    EXPECT_EQ(GetSearchIndexStateText(*cat->Dbs), u"gültig"_s);
    EXPECT_TRUE(log.Has(0, u"Lade Baugruppen-IDs"_s));
    EXPECT_TRUE(log.Has(0, u"Index wird gespeichert"_s));
}

TEST_F(SearchIndexH2, Rebuild_WritesOnlyTheDifference)
{
    BuildCatalogue();
    ASSERT_TRUE(Build(simCheck));
    const auto before = cat->PairRowIds();
    const std::map<int, QString> idsBefore = cat->Ids();
    // A stale id and a second row for A's key, which the rebuild removes (the
    // rows are read in the order of their ids: the first one of a key stays).
    int aId = 0;
    for (const auto &[id, key] : idsBefore)
        if (key == u"A/1"_s)
            aId = id;
    for (const auto &[id, number] : { std::pair { 7, u"Z"_s }, std::pair { 2000000000, u"A"_s } }) {
        TZubRecord row;
        row.SetValue(u"T_ID"_s, QString::number(id));
        row.SetValue(u"T_VARI"_s, number);
        row.SetValue(u"T_VER"_s, u"1"_s);
        cat->Dbs->InsertRecord(u"TREEID"_s, row);
    }

    cat->Unlink(u"B/1"_s, u"C/1"_s);
    cat->Dbs->InvalidateSearchIndex();
    EXPECT_EQ(GetSearchIndexStateText(*cat->Dbs), u"ungültig"_s);
    ASSERT_TRUE(Build(simCheck)) << log.Lines.join(u'\n').toStdString();

    EXPECT_EQ(cat->Pairs(),
        PairsOf({ { "0/", "0/" }, { "0/", "A/1" }, { "0/", "B/1" }, { "0/", "C/1" },
            { "0/", "D/1" }, { "A/1", "A/1" }, { "A/1", "C/1" }, { "A/1", "D/1" },
            { "B/1", "B/1" }, { "C/1", "C/1" }, { "C/1", "D/1" }, { "D/1", "D/1" } }));
    // The pairs still valid were neither deleted nor written again.
    const auto after = cat->PairRowIds();
    EXPECT_EQ(after.size(), 12u);
    for (const auto &[pair, rowId] : after) {
        ASSERT_TRUE(before.count(pair)) << pair.first << "," << pair.second;
        EXPECT_EQ(before.at(pair), rowId);
    }
    // The ids stay, the stale row and the later row of A are gone.
    std::map<int, QString> idsAfter = cat->Ids();
    EXPECT_EQ(idsAfter, idsBefore);
    EXPECT_EQ(idsAfter.at(aId), u"A/1"_s);
}

TEST_F(SearchIndexH2, Paging_SmallPagesGiveTheSameIndex)
{
    // Three assemblies of 25 rows each: more than a page of 20 rows holds.
    for (int m = 1; m <= 3; ++m) {
        const QString module = u"M%1/1"_s.arg(m);
        cat->Link(u"0"_s, module);
        for (int c = 1; c <= 25; ++c)
            cat->Link(module, u"M%1-%2/1"_s.arg(m).arg(c, 2, 10, QLatin1Char('0')));
    }
    ASSERT_TRUE(Build(simTakeOver, true, 20)) << log.Lines.join(u'\n').toStdString();
    const TPairs small = cat->Pairs();
    // 0 with itself and 78 others, each module with itself and 25 parts,
    // each part with itself.
    EXPECT_EQ(small.size(), 79u + 3u * 26u + 75u);
    const auto rowIds = cat->PairRowIds();

    // A rebuild with small pages reads the old pairs in several queries and
    // confirms them all.
    ASSERT_TRUE(Build(simTakeOver, false, 20));
    EXPECT_EQ(cat->PairRowIds(), rowIds);

    ASSERT_TRUE(Build(simTakeOver, true));
    EXPECT_EQ(cat->Pairs(), small);
}

TEST_F(SearchIndexH2, Mode0_OnAValidIndexChangesNothing)
{
    BuildCatalogue();
    ASSERT_TRUE(Build(simCheck));
    const auto rowIds = cat->PairRowIds();
    cat->Link(u"A/1"_s, u"E/1"_s);
    log.Lines.clear();
    EXPECT_TRUE(Build(simCheck));
    EXPECT_EQ(log.Lines, QStringList { u"0:Suchindex: Suchindex ist bereits gültig"_s });
    EXPECT_EQ(cat->PairRowIds(), rowIds);
}

TEST_F(SearchIndexH2, Cancel_EndsTheBuildAndClearsTheGuard)
{
    BuildCatalogue();
    // A clock that stands still: no progress report falls due in between.
    zubtest::TManualClock clock;
    TZubSearchIndexCreator creator;
    int calls = 0;
    const bool result = creator.CreateIndex(
        *cat->Dbs, false,
        [&](bool &cancel, int, const QString &, int) {
            // the reset at the start of the second step
            if (++calls == 3)
                cancel = true;
        },
        log.Callback(), simCheck);
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.Has(1, u"Erstellung wurde vom Benutzer abgebrochen"_s))
        << log.Lines.join(u'\n').toStdString();
    EXPECT_EQ(cat->KeyValue(u"SearchIndexKey"_s), QString());
    EXPECT_EQ(cat->KeyValue(u"SearchIndexCreateIdentifier"_s), QString());
    EXPECT_TRUE(cat->Pairs().empty());
}

TEST_F(SearchIndexH2, Mode2_AsksBeforeTakingOverARunningBuild)
{
    BuildCatalogue();
    cat->Dbs->WriteKeyValue(u"SearchIndexKey"_s, u"InCreation"_s);
    cat->Dbs->WriteKeyValue(u"SearchIndexCreateIdentifier"_s, u"0123456789ABCDEF0123456789ABCDEF"_s);
    const QString question
        = u"Eine andere Programminstanz erzeugt gerade den Suchindex, soll die Erstellung trotzdem gestartet werden?"_s;

    TAnsweringSink no(mrNo);
    SetMessageSink(&no);
    EXPECT_FALSE(Build(simAsk));
    EXPECT_EQ(no.Texts, QStringList { question });
    EXPECT_EQ(cat->KeyValue(u"SearchIndexCreateIdentifier"_s), u"0123456789ABCDEF0123456789ABCDEF"_s);

    TAnsweringSink yes(mrYes);
    SetMessageSink(&yes);
    EXPECT_TRUE(Build(simAsk));
    SetMessageSink(nullptr);
    EXPECT_EQ(yes.Texts, QStringList { question });
    EXPECT_EQ(cat->KeyValue(u"SearchIndexKey"_s), u"Valid"_s);
    EXPECT_EQ(cat->KeyValue(u"SearchIndexCreateIdentifier"_s), QString());
    EXPECT_EQ(cat->Pairs().size(), 17u);

    // Without a user the question is answered with No.
    cat->Dbs->WriteKeyValue(u"SearchIndexKey"_s, u"InCreation"_s);
    EXPECT_FALSE(Build(simAsk));
}

TEST_F(SearchIndexH2, Version_Below43TheIndexIsNeverUsed)
{
    BuildCatalogue();
    ASSERT_TRUE(Build(simCheck));
    ASSERT_TRUE(IsSearchIndexUsed(cat->Config));
    cat->Config.SetDatabaseVersion(4.2);
    EXPECT_FALSE(IsSearchIndexUsed(cat->Config));
    EXPECT_FALSE(cat->Dbs->IsSearchIndexValid());
    EXPECT_EQ(GetSearchIndexStateText(*cat->Dbs), u"wird nicht verwendet"_s);
}

TEST_F(SearchIndexH2, CreateSearchIndexes_AFailedPartsIndexStopsTheRun)
{
    BuildCatalogue();
    cat->Config.WriteBool(u"DATABASE\\Creator\\SearchIndexMatIndexActive"_s, true);
    cat->Dbs->WriteKeyValue(u"SearchMatIndexKey"_s, u"InCreation"_s);
    TLogLines lines;
    EXPECT_FALSE(CreateSearchIndexes(*cat->Dbs, false, simCheck, {}, lines.Callback()));
    EXPECT_TRUE(lines.Lines.contains(u"2:Teilesuchindex wurde nicht erzeugt"_s))
        << lines.Lines.join(u'\n').toStdString();
    EXPECT_TRUE(cat->Pairs().empty());

    cat->Config.WriteBool(u"DATABASE\\Creator\\SearchIndexMatIndexActive"_s, false);
    EXPECT_TRUE(CreateSearchIndexes(*cat->Dbs, false, simCheck));
    EXPECT_FALSE(cat->Pairs().empty());
}

} // namespace
