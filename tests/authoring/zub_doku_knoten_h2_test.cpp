// The documentation tree on the chapter table KAPITEL in a real H2 database.

#include "zub_doc_pool_fixture.h"

#include "authoring/zub_doku_knoten.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;
using docpooltest::DocPoolH2;

namespace
{

// The rows built here have the language DE and empty versions, so node name and running number are
// what tells them apart.
class DocuTree : public DocPoolH2
{
protected:
    // A row of node `node` with the running number; a reference makes it a
    // chapter.
    void AddRow(const QString &node, const QString &lfdnr, const QString &ref = QString(),
        const QString &text = QString(), const QString &docNr = QString())
    {
        TZubRecord row;
        row.SetValue(u"K_SPRACH"_s, u"DE"_s);
        row.SetValue(u"K_KNOTEN"_s, node);
        row.SetValue(u"K_KNVER"_s, QString());
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        // The sequence number is the running number without its leading zeros: "00002" gives "2".
        row.SetValue(u"K_SEQNR"_s, QString::number(lfdnr.toInt()));
        row.SetValue(u"K_TEXT"_s, text);
        // Flag, reference language and reference node depend on `ref` together; a row with the
        // flag "1" and no reference cannot be built with this helper.
        row.SetValue(u"K_KAP"_s, ref.isEmpty() ? u"0"_s : u"1"_s);
        row.SetValue(u"K_VSPRACH"_s, ref.isEmpty() ? QString() : u"DE"_s);
        row.SetValue(u"K_VKNOTEN"_s, ref);
        row.SetValue(u"K_VKNVER"_s, QString());
        row.SetValue(u"K_DSPRACH"_s, docNr.isEmpty() ? QString() : u"DE"_s);
        row.SetValue(u"K_NR"_s, docNr);
        row.SetValue(u"K_NRVER"_s, QString());
        dbs.InsertRecord(u"KAPITEL"_s, row);
    }

    // Sets up an entry in memory from its key fields and inserts no row. A test that needs the row
    // in the table as well calls AddRow.
    std::unique_ptr<TKapitelKnoten> Node(const QString &node, const QString &lfdnr)
    {
        auto result = std::make_unique<TKapitelKnoten>();
        result->InitNew(dbs);
        result->SetLanguage(u"DE"_s);
        result->SetNode(node);
        result->SetNodeVersion(QString());
        result->SetLfdNr(lfdnr);
        return result;
    }
    // The root has no row of its own: it is node "0" with an empty running number, and the rows
    // whose K_KNOTEN is "0" are its children.
    std::unique_ptr<TKapitelKnoten> Root() { return Node(u"0"_s, QString()); }

    int Rows(const QString &field, const QString &value)
    {
        return Count(u"KAPITEL"_s, { field }, { value });
    }
};

// Follows an entry from memory to the table: added, saved, turned into a chapter by its first
// child, and finally a sibling removed. Memory and table are checked separately, because they
// differ until SaveChildren runs.
TEST_F(DocuTree, FirstChildUnderADocumentEntry_MakesItAChapterWithANewNode)
{
    auto root = Root();
    TDokuKnoten *entry = root->AddChapterEntry(false, u"manual"_s, -1);
    entry->SetDocLanguage(u"DE"_s);
    entry->SetDocNr(u"doc1"_s);
    EXPECT_EQ(entry->GetNode(), u"0"_s);
    EXPECT_EQ(CountAll(u"KAPITEL"_s), 0) << "nothing is written before the save";
    root->SaveChildren(dbs);
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"0"_s), 1);

    // The entry had no node of its own for children. Adding one gives it the reference "@", sets
    // the chapter flag and places the child in that node.
    TDokuKnoten *child = entry->AddNewChild(-1);
    EXPECT_EQ(entry->GetRefNode(), u"@"_s);
    EXPECT_EQ(entry->GetRefLanguage(), u"DE"_s);
    EXPECT_EQ(entry->GetChapterFlag(), u"1"_s);
    EXPECT_EQ(child->GetNode(), u"@"_s);
    // Called on the entry, not on the root, and yet the entry's own row under "0" carries the new
    // reference afterwards, as the next count shows.
    entry->SaveChildren(dbs);
    EXPECT_EQ(Count(u"KAPITEL"_s, { u"K_KNOTEN"_s, u"K_VKNOTEN"_s, u"K_KAP"_s },
                  { u"0"_s, u"@"_s, u"1"_s }),
        1);
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"@"_s), 1);

    // the next document entry to become a chapter gets the next free node
    TDokuKnoten *second = root->AddChapterEntry(false, u"other"_s, -1);
    // "@" is taken by the rows saved above, so the series goes on with "@0".
    second->AddNewChild(-1);
    EXPECT_EQ(second->GetRefNode(), u"@0"_s);

    // saving after a removal rewrites the children without it
    root->SaveChildren(dbs);
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"0"_s), 2);
    // Index 1 is `second`, which must not be used from here on. The row stays in the table until
    // the next save.
    root->RemoveChildAt(1);
    EXPECT_TRUE(root->ChildrenChanged());
    root->SaveChildren(dbs);
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"0"_s), 1);
    // The surviving row is the first entry, still with its reference to "@".
    EXPECT_EQ(Rows(u"K_VKNOTEN"_s, u"@"_s), 1);
    EXPECT_FALSE(root->ChildrenChanged());
}

struct KeyCase {
    // Becomes part of the gtest test name, so it has to be unique and made of letters and digits.
    const char *name;
    int mode; // 0 prefix, 1 suffix, 2 automatic
    QString affix;
    // The node name that a prefix or suffix is attached to; the automatic cases expect keys
    // without it.
    QString node;
    // Stored as K_KNOTEN of rows, while `usedReferences` goes into K_VKNOTEN of rows under a node
    // "R". A name counts as taken in either place.
    QStringList usedNodes;
    QStringList usedReferences;
    QString expected;
};

class ChapterKey : public DocuTree, public testing::WithParamInterface<KeyCase>
{
};

// The plain "@" comes first whatever the range is: AtNumbers(0, 99) gives 101 names, "@" and "@0"
// to "@99", which leaves "@100" as the next free one.
QStringList AtNumbers(int from, int to)
{
    QStringList list { u"@"_s };
    for (int k = from; k <= to; ++k)
        list.append(u"@"_s + QString::number(k));
    return list;
}

TEST_P(ChapterKey, CreateKey_FirstFreeCandidate)
{
    const KeyCase &c = GetParam();
    // One counter runs through both loops, so no two rows share a running number.
    int lfdnr = 0;
    for (const QString &used : c.usedNodes)
        AddRow(used, QString::number(++lfdnr).rightJustified(5, u'0'));
    for (const QString &used : c.usedReferences)
        AddRow(u"R"_s, QString::number(++lfdnr).rightJustified(5, u'0'), used);
    // Mode 2 sets neither prefix nor suffix; a creator left as constructed works automatically.
    TDokuKapitelKeyCreator creator;
    if (c.mode == 0)
        creator.SetPrefix(c.affix);
    else if (c.mode == 1)
        creator.SetSuffix(c.affix);
    auto node = Node(c.node, u"00001"_s);
    QString language;
    QString number;
    QString version;
    creator.CreateKey(*node, language, number, version);
    EXPECT_EQ(number, c.expected);
    EXPECT_EQ(language, u"DE"_s);
}

// A number is added when the plain candidate is taken, and its place depends on the mode. With a
// suffix it goes to the end: "A-c" is taken, so "A-c0". With a prefix it goes between prefix and
// name: "KA" and "K0A" are taken, so "K1A". An empty suffix starts from the name itself: "A" and
// "A0" are taken, so "A1".
INSTANTIATE_TEST_SUITE_P(Modes, ChapterKey,
    testing::Values(KeyCase { "AutomaticNothingUsed", 2, {}, u"X"_s, {}, {}, u"@"_s },
        KeyCase { "AutomaticAtUsed", 2, {}, u"X"_s, { u"@"_s }, {}, u"@0"_s },
        KeyCase { "AutomaticUpTo99Used", 2, {}, u"X"_s, AtNumbers(0, 99), {}, u"@100"_s },
        KeyCase { "AutomaticUsedAsReference", 2, {}, u"X"_s, { u"@"_s }, { u"@0"_s }, u"@1"_s },
        KeyCase { "SuffixEmptyAffix", 1, {}, u"A"_s, { u"A"_s, u"A0"_s }, {}, u"A1"_s },
        KeyCase { "SuffixAffix", 1, u"-c"_s, u"A"_s, { u"A-c"_s }, {}, u"A-c0"_s },
        KeyCase { "PrefixAffixFree", 0, u"K"_s, u"A"_s, {}, {}, u"KA"_s },
        KeyCase { "PrefixAffixTaken", 0, u"K"_s, u"A"_s, { u"KA"_s, u"K0A"_s }, {}, u"K1A"_s }),
    [](const testing::TestParamInfo<KeyCase> &info) { return info.param.name; });

TEST_F(DocuTree, CreateKey_TooLongCandidatesFallBackToAtThenFail)
{
    // With two characters "AB" is taken and "AB0" is too long, so the creator changes to the "@"
    // series. It answers "@0" here although no row uses the plain "@".
    ResizeField(u"KAPITEL"_s, u"K_KNOTEN"_s, 2);
    AddRow(u"AB"_s, u"00001"_s);
    TDokuKapitelKeyCreator creator;
    creator.SetSuffix(QString());
    QString language, number, version;
    creator.CreateKey(*Node(u"AB"_s, u"00001"_s), language, number, version);
    EXPECT_EQ(number, u"@0"_s) << "AB0 does not fit the node field";

    // With one character neither "A0" nor "@0" fits, which leaves the exception.
    ResizeField(u"KAPITEL"_s, u"K_KNOTEN"_s, 1);
    AddRow(u"A"_s, u"00001"_s);
    try {
        creator.CreateKey(*Node(u"A"_s, u"00001"_s), language, number, version);
        ADD_FAILURE() << "no exception";
    } catch (const QKException &e) {
        // The expected text goes through TranslateW as well, so the comparison does not depend on
        // the language in use; the field name follows untranslated.
        EXPECT_EQ(GetExceptionMessage(e), TranslateW(u"!!Feld zu klein:"_s) + u" K_KNOTEN"_s);
    }
}

// The stored rows form two loops: root to A and back to the root, and A to B and back to A.
TEST_F(DocuTree, LoadedChildren_ReferenceToAnAncestorIsCyclic)
{
    AddRow(u"0"_s, u"00001"_s, u"A"_s, u"chapter A"_s);
    AddRow(u"A"_s, u"00001"_s, u"0"_s, u"back to the root"_s);
    AddRow(u"A"_s, u"00002"_s, u"B"_s, u"chapter B"_s);
    AddRow(u"A"_s, u"00003"_s, QString(), u"a document"_s, u"doc1"_s);
    AddRow(u"B"_s, u"00001"_s, u"A"_s, u"back to A"_s);

    auto root = Root();
    // No load call comes before this; asking for the count is enough to see the stored row.
    ASSERT_EQ(root->ChildCount(), 1);
    TDokuKnoten *chapterA = root->Child(0);
    // A cyclic entry is marked but stays in the list, so the count includes it.
    ASSERT_EQ(chapterA->ChildCount(), 3);
    EXPECT_EQ(chapterA->Child(0)->GetText(), u"back to the root"_s);
    EXPECT_TRUE(chapterA->Child(0)->IsCyclic());
    EXPECT_FALSE(chapterA->Child(1)->IsCyclic());
    EXPECT_FALSE(chapterA->Child(2)->IsCyclic());
    TDokuKnoten *chapterB = chapterA->Child(1);
    ASSERT_EQ(chapterB->ChildCount(), 1);
    EXPECT_TRUE(chapterB->Child(0)->IsCyclic()) << "B's entry refers to the node holding B";
}

// The source has five rows: one under "0", two under "A" and two under "S". Copying "S" once per
// use would add seven rows instead of five.
TEST_F(DocuTree, HierarchicCopy_SubChapterUsedTwiceIsCopiedOnce)
{
    AddRow(u"0"_s, u"00001"_s, u"A"_s, u"chapter"_s);
    AddRow(u"A"_s, u"00001"_s, u"S"_s, u"first use"_s);
    AddRow(u"A"_s, u"00002"_s, u"S"_s, u"second use"_s);
    AddRow(u"S"_s, u"00001"_s, QString(), u"d1"_s, u"doc1"_s);
    AddRow(u"S"_s, u"00002"_s, QString(), u"d2"_s, u"doc2"_s);

    auto root = Root();
    TDokuKnoten *source = root->Child(0);
    // The suffix goes onto the titles as well as the node names. The rows are in the table when
    // the call returns, with no SaveChildren by the caller.
    TDokuKnoten *copy = root->AddHierarchicCopy(*source, u"-K"_s, -1, false, true);
    EXPECT_EQ(copy->GetText(), u"chapter-K"_s);
    EXPECT_EQ(copy->GetRefNode(), u"A-K"_s);

    // Five source rows and five copied ones.
    EXPECT_EQ(CountAll(u"KAPITEL"_s), 10);
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"0"_s), 2);
    EXPECT_EQ(Rows(u"K_VKNOTEN"_s, u"A-K"_s), 1);
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"A-K"_s), 2);
    EXPECT_EQ(Rows(u"K_VKNOTEN"_s, u"S-K"_s), 2) << "both uses refer to the one copy";
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"S-K"_s), 2);
    EXPECT_EQ(
        Count(u"KAPITEL"_s, { u"K_KNOTEN"_s, u"K_TEXT"_s }, { u"A-K"_s, u"second use-K"_s }), 1)
        << "the second use keeps its own title";
    EXPECT_EQ(Count(u"KAPITEL"_s, { u"K_KNOTEN"_s, u"K_NR"_s }, { u"S-K"_s, u"doc2"_s }), 1);
    EXPECT_EQ(Rows(u"K_KNOTEN"_s, u"S"_s), 2) << "the source stays";
    // The copy must leave no transaction open behind it.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DocuTree, InvalidLanguage_NothingWritten)
{
    auto root = Root();
    TDokuKnoten *entry = root->AddChapterEntry(false, u"x"_s, -1);
    entry->SetDocNr(u"doc"_s);
    entry->SetDocLanguage(u"??"_s);
    QStringList lines;
    // The refusal is reported in the entry's own error list and not by an exception, so a caller
    // has to look at Errors() afterwards.
    entry->InsertIntoDB(dbs, &lines);
    EXPECT_EQ(CountAll(u"KAPITEL"_s), 0);
    ASSERT_EQ(entry->Errors().Count(), 1);
    // Stored with its "!!" mark, so it is compared without TranslateW.
    EXPECT_EQ(entry->Errors().Items(0).Message, u"!!Ungültiges Sprachkürzel"_s);
}

} // namespace
