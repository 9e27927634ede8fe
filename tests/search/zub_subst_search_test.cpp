// The substitution search on a real H2 catalogue: chain walks back to the
// anchor links, the places each kind of anchor link names, the search root,
// progress and cancelling; and the chain link's own rules.

#include "module_hierarchy_fixture.h"

#include "search/zub_subst_search.h"

#include "catalogue/zub_dbs_exe.h"

using namespace Qt::StringLiterals;

namespace
{

// The texts are plain C strings, so a row can be written as a brace list; the loop in the test
// turns them into QStrings. Kind is the value PlaceKind() must return.
struct TLinkCase {
    const char *Vari;
    const char *Lfdnr;
    const char *Matnr;
    const char *Source;
    int Kind;
};

TEST(SubstSearchChain, PlaceKindFollowsTheFilledFields)
{
    // The rows fix a precedence. With an assembly, a material decides first (1) and a row number
    // next (2). Without an assembly a material gives 0, even beside a row number or a source set.
    // A source set counts only when neither material nor row is filled (3), and what remains is 4.
    // For example "A" with source "S1" is 3, not 4.
    const TLinkCase cases[] = {
        { "A", "00001", "M", "", 1 }, // assembly, row and material: the material inside
        { "A", "", "M", "", 1 },
        { "A", "00001", "", "", 2 },
        { "", "00001", "M", "", 0 },
        { "", "", "M", "S1", 0 },
        { "A", "", "", "S1", 3 },
        { "", "", "", "S1", 3 },
        { "A", "", "", "", 4 },
        { "", "", "", "", 4 },
    };
    for (const TLinkCase &c : cases) {
        TSubstSearchChain link;
        link.SC_VARI = QString::fromUtf8(c.Vari);
        link.SC_LFDNR = QString::fromUtf8(c.Lfdnr);
        link.SC_MATNR = QString::fromUtf8(c.Matnr);
        link.SC_ST_SOURCE = QString::fromUtf8(c.Source);
        EXPECT_EQ(link.PlaceKind(), c.Kind) << c.Vari << "|" << c.Lfdnr << "|" << c.Matnr << "|"
                                            << c.Source;
    }
}

TEST(SubstSearchChain, AnchorsEqualityAndDeepCopy)
{
    TSubstSearchChain link;
    link.SC_ST_DEST = u"B"_s;
    link.SC_ST_DEST_VER = u"1"_s;
    // An empty source is enough to anchor. The case below needs both the number and the version of
    // source and destination to be set alike.
    EXPECT_TRUE(link.IsAnchorLink());
    link.SC_ST_SOURCE = u"B"_s;
    link.SC_ST_SOURCE_VER = u"1"_s;
    EXPECT_TRUE(link.IsAnchorLink()) << "a set pointing at itself anchors";
    link.SC_ST_SOURCE = u"A"_s;
    EXPECT_FALSE(link.IsAnchorLink());
    // The link itself is no anchor and has no successor, so the walk ends with a null pointer that
    // callers have to expect.
    EXPECT_EQ(link.FindAnchorLink(), nullptr);

    link.Next = std::make_unique<TSubstSearchChain>();
    // The new link has a destination but no source, which makes it the anchor the walk has to
    // reach through Next.
    link.Next->SC_ST_DEST = u"A"_s;
    EXPECT_EQ(link.FindAnchorLink(), link.Next.get());

    TSubstSearchChain copy;
    copy.Assign(link);
    ASSERT_TRUE(copy.Next);
    // Different addresses with equal content show that the whole tail was duplicated. A shared
    // tail would let the change to copy.Next below alter link as well, and the two would still
    // compare equal.
    EXPECT_NE(copy.Next.get(), link.Next.get());
    EXPECT_TRUE(copy.Equals(link));
    copy.Next->SC_MATNR = u"X"_s;
    EXPECT_FALSE(copy.Equals(link)) << "the next links take part";
    copy.Next.reset();
    // Chains of different length are unequal: copy has lost its tail while link still has one.
    // Once link drops its own tail too, the heads alone decide and match again.
    EXPECT_FALSE(copy.Equals(link));
    link.Next.reset();
    EXPECT_TRUE(copy.Equals(link));
}

// R/1 holds A/1; O/1 lies outside R. Parts: "P-IN" in A/1 and in O/1, "P-OUT"
// in O/1 only.
class SubstSearchTest : public searchtest::ModuleHierarchyTest
{
protected:
    // The base set-up has to run first, because it provides the catalogue that everything below
    // writes to. The three substitution tables are then created or emptied, so a test sees only
    // the sets and links it adds itself.
    void SetUp() override
    {
        ModuleHierarchyTest::SetUp();
        const IRefZubDataBaseDescription dictionary = cat->Config.GetDataBaseDescriptionRef();
        for (const QString &table : { u"S_SET"_s, u"S_ITEMS"_s, u"S_CHAIN"_s }) {
            QStringList errors;
            cat->Dbs->CreateTable(*dictionary->GetDescription()->FindTable(table), &errors,
                TZubCreateTableMode::CreateOrClear);
            ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        }
        // Each pair is a parent and the module it holds. R/1 and O/1 both hang below the top node
        // 0, so O/1 is a sibling of the later search root and cannot be reached from it.
        AddRows({ { u"0"_s, u"R/1"_s }, { u"0"_s, u"O/1"_s }, { u"R/1"_s, u"A/1"_s } });
        // AddPart counts across assemblies, so these three calls give P0001 in A, P0002 in O and
        // P0003 in O. The number for P-IN in O is not kept, because no test expects that place.
        m_inA = AddPart(u"A"_s, u"P-IN"_s);
        AddPart(u"O"_s, u"P-IN"_s);
        m_outO = AddPart(u"O"_s, u"P-OUT"_s);
        // the head row of A names P-IN too and is never a place
        TZubRecord head;
        head.SetValue(u"K_VARI"_s, u"A"_s);
        head.SetValue(u"K_VER"_s, u"1"_s);
        head.SetValue(u"K_LFDNR"_s, u"H0001"_s);
        // K_SACH and K_SVER repeat the row's own assembly and version; that self-reference is what
        // makes it a head row and not a part row.
        head.SetValue(u"K_SACH"_s, u"A"_s);
        head.SetValue(u"K_SVER"_s, u"1"_s);
        head.SetValue(u"K_MATNR"_s, u"P-IN"_s);
        head.SetValue(u"K_MVER"_s, u"1"_s);
        cat->Dbs->InsertRecord(u"KATALOG"_s, head);

        search.SetDatabase(cat->Dbs.get());
        // The path ends at R/1, which makes R/1 the search root. Places in O/1 must therefore be
        // dropped even though their rows match.
        TNavigationPath root;
        root.AddModule(u"0"_s, QString());
        root.AddModule(u"R"_s, u"1"_s);
        search.SetNavigationPath(root);
        // The pump does nothing by default. The cancel test swaps in its own and must put an empty
        // one back before it searches again.
        search.ProcessMessages = [] {};
        // The handler receives a reference, so it keeps a copy that tests can still read after the
        // search has returned. The list only grows here: a test that searches twice has to clear
        // it in between, or the old results are counted again.
        search.OnFound = [this](TSubstSearch &result) {
            auto copy = std::make_unique<TSubstSearch>();
            copy->Assign(result);
            found.push_back(std::move(copy));
        };
    }

    QString AddPart(const QString &assembly, const QString &matnr)
    {
        // The counter is padded to four digits, so 1 becomes "P0001". Numbers of equal length also
        // sort as text in the order they were given out.
        const QString lfdnr = u"P%1"_s.arg(++m_part, 4, 10, QLatin1Char('0'));
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, assembly);
        row.SetValue(u"K_VER"_s, u"1"_s);
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        row.SetValue(u"K_MATNR"_s, matnr);
        row.SetValue(u"K_MVER"_s, u"1"_s);
        cat->Dbs->InsertRecord(u"KATALOG"_s, row);
        return lfdnr;
    }

    // Writes the set and its items under the same number and version. Items are numbered from 1 in
    // list order, so { "Q1", "Q2" } gives the item rows 1 and 2. The version must stay "1", since
    // AddLink names its sets with that version.
    void AddSet(const QString &set, const QStringList &materials)
    {
        TZubRecord record;
        record.SetValue(u"ST_ST_NR"_s, set);
        record.SetValue(u"ST_VER"_s, u"1"_s);
        record.SetBoolValue(u"ST_BESTFLAG"_s, true);
        cat->Dbs->InsertRecord(u"S_SET"_s, record);
        int lfdnr = 0;
        for (const QString &material : materials) {
            TZubRecord item;
            item.SetValue(u"SI_ST_NR"_s, set);
            item.SetValue(u"SI_ST_VER"_s, u"1"_s);
            item.SetValue(u"SI_LFDNR"_s, QString::number(++lfdnr));
            item.SetValue(u"SI_MATNR"_s, material);
            item.SetValue(u"SI_MVER"_s, u"1"_s);
            item.SetValue(u"SI_MENGE"_s, u"2"_s);
            cat->Dbs->InsertRecord(u"S_ITEMS"_s, item);
        }
    }

    // A link from source to dest (an empty source anchors) at the place.
    void AddLink(const QString &source, const QString &dest, const QString &vari = QString(),
        const QString &lfdnr = QString(), const QString &matnr = QString())
    {
        TZubRecord link;
        link.SetValue(u"SC_VARI"_s, vari);
        // A version is written only beside a filled key. An empty assembly, material or source
        // thus leaves its whole pair empty, and the link does not look as if it named something.
        link.SetValue(u"SC_VER"_s, vari.isEmpty() ? QString() : u"1"_s);
        link.SetValue(u"SC_LFDNR"_s, lfdnr);
        link.SetValue(u"SC_MATNR"_s, matnr);
        link.SetValue(u"SC_MVER"_s, matnr.isEmpty() ? QString() : u"1"_s);
        link.SetValue(u"SC_ST_SOURCE"_s, source);
        link.SetValue(u"SC_ST_SOURCE_VER"_s, source.isEmpty() ? QString() : u"1"_s);
        link.SetBoolValue(u"SC_BACKFLAG"_s, false);
        link.SetValue(u"SC_ST_DEST"_s, dest);
        link.SetValue(u"SC_ST_DEST_VER"_s, u"1"_s);
        cat->Dbs->InsertRecord(u"S_CHAIN"_s, link);
    }

    void SearchMaterial(const QString &value)
    {
        TStuecklistenFelder fields;
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"S_ITEMS.SI_MATNR"_s);
        fields.Add(std::move(field));
        // The value list runs parallel to the field list: one field, one value. The value may hold
        // a wildcard, as in "NEW-*".
        search.Search(fields, { value });
    }

    // "set/item: place place ..." of every announced result.
    QStringList Found() const
    {
        // Lines keep the order of the announcements and places keep their order within the result,
        // so a test with several results sorts before it compares. A typical line is "SA/NEW-A:
        // A/P0001".
        QStringList out;
        for (const auto &result : found) {
            QString line = result->Set.ST_ST_NR + u'/' + result->Item.SI_MATNR + u':';
            for (int i = 0; i < result->Places.Count(); ++i) {
                const TSubstEinbauort &place = *result->Places.GetItem(i);
                line += u' ' + place.K_VARI + u'/' + place.K_LFDNR;
            }
            out.append(line);
        }
        return out;
    }

    TZubSubstSearch search;
    std::vector<std::unique_ptr<TSubstSearch>> found;
    QString m_inA;
    QString m_outO;

private:
    // One counter serves all assemblies, so a row number is unique within a test and names its row
    // without doubt. GoogleTest builds a new fixture object for each test, so it starts at 0 every
    // time.
    int m_part = 0;
};

// The hit lies in SA. Reading the links into SA leads to SB; reading those into SB gives the
// anchor and a link from SA, which has been read already. That makes two reads; without the memory
// of visited sets the walk would go round for ever.
TEST_F(SubstSearchTest, ACircleEndsWithEachSetReadOnce)
{
    AddSet(u"SA"_s, { u"NEW-A"_s });
    AddSet(u"SB"_s, { u"NEW-B"_s });
    AddLink(u"SB"_s, u"SA"_s);
    AddLink(u"SA"_s, u"SB"_s);
    AddLink(QString(), u"SB"_s, u"A"_s, m_inA); // one row of A
    SearchMaterial(u"NEW-A"_s);
    EXPECT_EQ(search.ChainReads(), 2);
    EXPECT_EQ(Found(), QStringList { u"SA/NEW-A: A/"_s + m_inA });
    // The chain handed out starts with a link into SB, the anchored set, and not with the set that
    // holds the found item.
    EXPECT_EQ(found.at(0)->Chain.SC_ST_DEST, u"SB"_s);
    EXPECT_TRUE(found.at(0)->Set.ST_BESTFLAG);
    EXPECT_EQ(found.at(0)->Item.SI_MENGE, u"2"_s);
}

// The links form a diamond: SC is reached from SD and SE, and both come from SF. Reading SC, SD,
// SE and SF once each makes 4 reads; following both paths to the end would read SF twice and
// announce the same place twice.
TEST_F(SubstSearchTest, ASetReachedAlongTwoPathsGivesOneResult)
{
    AddSet(u"SC"_s, { u"NEW-C"_s });
    AddLink(u"SD"_s, u"SC"_s);
    AddLink(u"SE"_s, u"SC"_s);
    AddLink(u"SF"_s, u"SD"_s);
    AddLink(u"SF"_s, u"SE"_s);
    AddLink(u"SF"_s, u"SF"_s, u"A"_s, m_inA); // a link onto itself anchors
    SearchMaterial(u"NEW-C"_s);
    EXPECT_EQ(Found(), QStringList { u"SC/NEW-C: A/"_s + m_inA });
    EXPECT_EQ(search.ChainReads(), 4);
}

TEST_F(SubstSearchTest, EachKindOfAnchorReadsItsPlacesBelowTheRoot)
{
    struct TCase {
        QString Vari, Lfdnr, Matnr, Source;
        QStringList Expected; // places, empty: no result
    };
    const QList<TCase> cases {
        // a material wherever used: not the head row, not O outside the root
        { {}, {}, u"P-IN"_s, {}, { u"A/"_s + m_inA } },
        // a material inside one assembly, also with a row number given (the
        // row alone would not bring the head row)
        { u"A"_s, m_inA, u"P-IN"_s, {}, { u"A/"_s + m_inA, u"A/H0001"_s } },
        { u"A"_s, {}, u"P-IN"_s, {}, { u"A/"_s + m_inA, u"A/H0001"_s } },
        // one row
        { u"A"_s, m_inA, {}, {}, { u"A/"_s + m_inA } },
        // a row outside the root: dropped
        { u"O"_s, m_outO, {}, {}, {} },
        { {}, {}, u"P-OUT"_s, {}, {} },
        // nothing named but a set, or nothing at all
        { {}, {}, {}, u"SX"_s, {} },
        { u"A"_s, {}, {}, {}, {} },
    };
    int n = 0;
    for (const TCase &c : cases) {
        const QString set = u"SET%1"_s.arg(++n);
        // Every case gets a set and a material of its own, such as SET3 with MSET3. The rows of
        // earlier cases stay in the tables, but the search for the new material does not hit them.
        AddSet(set, { u"M"_s + set });
        // kind 3 names a source that equals the destination so that it anchors
        AddLink(c.Source.isEmpty() ? QString() : set, set, c.Vari, c.Lfdnr, c.Matnr);
        found.clear();
        SearchMaterial(u"M"_s + set);
        QStringList places;
        for (const auto &result : found) {
            for (int i = 0; i < result->Places.Count(); ++i)
                places.append(
                    result->Places.GetItem(i)->K_VARI + u'/' + result->Places.GetItem(i)->K_LFDNR);
        }
        // Both sides are sorted because the order in which places are read is not part of the rule
        // under test.
        places.sort();
        QStringList expected = c.Expected;
        expected.sort();
        EXPECT_EQ(places, expected) << "case " << n;
        // A hit that keeps no place below the root is not announced at all, instead of being
        // announced with an empty place list.
        EXPECT_EQ(found.size(), expected.isEmpty() ? 0u : 1u) << "case " << n;
        // Results() is compared with this case's results alone, so it must start afresh with every
        // search and may not collect over the loop.
        EXPECT_EQ(search.Results().Count(), int(found.size())) << "case " << n;
    }
}

TEST_F(SubstSearchTest, DisplayFilter_HidesItemsPlacesAndPlacesBelowHiddenAssemblies)
{
    // R/1 also holds B/1 through a row the filter hides; P-IN is used in A
    // (shown), in B and once more in A on a row the filter hides
    AddRows({ { u"R/1"_s, u"B/1"_s, QString(), u"HIDE"_s } });
    const QString inB = AddPart(u"B"_s, u"P-IN"_s);
    // A fixed number far above the AddPart counter, so it cannot collide with the rows made there.
    const QString hiddenRow = u"P9999"_s;
    TZubRecord row;
    row.SetValue(u"K_VARI"_s, u"A"_s);
    row.SetValue(u"K_VER"_s, u"1"_s);
    row.SetValue(u"K_LFDNR"_s, hiddenRow);
    row.SetValue(u"K_MATNR"_s, u"P-IN"_s);
    row.SetValue(u"K_MVER"_s, u"1"_s);
    row.SetValue(u"K_POS"_s, u"HIDE"_s);
    cat->Dbs->InsertRecord(u"KATALOG"_s, row);
    AddSet(u"S1"_s, { u"NEW-1"_s });
    // The link names a material and no assembly, so every use of P-IN below the root is a
    // candidate, and the filter alone decides which remain.
    AddLink(QString(), u"S1"_s, QString(), QString(), u"P-IN"_s);
    // a second item of the set, hidden through its quantity unit
    TZubRecord hiddenItem;
    // Written by hand because AddSet does not fill the quantity unit. AddSet numbered NEW-1 as
    // item 1, so this one takes 2.
    hiddenItem.SetValue(u"SI_ST_NR"_s, u"S1"_s);
    hiddenItem.SetValue(u"SI_ST_VER"_s, u"1"_s);
    hiddenItem.SetValue(u"SI_LFDNR"_s, u"2"_s);
    hiddenItem.SetValue(u"SI_MATNR"_s, u"NEW-2"_s);
    hiddenItem.SetValue(u"SI_MVER"_s, u"1"_s);
    hiddenItem.SetValue(u"SI_MENGEART"_s, u"HIDE"_s);
    cat->Dbs->InsertRecord(u"S_ITEMS"_s, hiddenItem);

    // "item: place place" per result, sorted
    const auto shown = [this] {
        QStringList lines;
        for (const auto &result : found) {
            QStringList places;
            for (int i = 0; i < result->Places.Count(); ++i)
                places.append(
                    result->Places.GetItem(i)->K_VARI + u'/' + result->Places.GetItem(i)->K_LFDNR);
            places.sort();
            lines.append(result->Item.SI_MATNR + u": "_s + places.join(u' '));
        }
        lines.sort();
        return lines;
    };
    QStringList all { u"A/"_s + m_inA, u"A/"_s + hiddenRow, u"B/"_s + inB };
    all.sort();

    // without a filter every place below the root counts, for both items
    SearchMaterial(u"NEW-*"_s);
    EXPECT_EQ(
        shown(), (QStringList { u"NEW-1: "_s + all.join(u' '), u"NEW-2: "_s + all.join(u' ') }));

    // the filter hides the row in A, the row that leads to B and the item
    HideMarkedRows();
    HideMarked(u"Einheit"_s, u"S_ITEMS"_s, u"SI_MENGEART"_s);
    // The search without the filter has already worked with a hierarchy in which R leads to B. It
    // has to be dropped, or B would still count as reachable although the row leading to it is now
    // hidden.
    search.InvalidateHierarchyCache();
    found.clear();
    SearchMaterial(u"NEW-*"_s);
    // The P-IN row in B carries no mark itself; it goes because the only way from R to B is
    // hidden. P9999 goes by its own mark, and NEW-2 by its unit.
    EXPECT_EQ(shown(), QStringList { u"NEW-1: A/"_s + m_inA });
}

TEST_F(SubstSearchTest, ProgressAfterEveryRowAndTwoItemsOfOneSet)
{
    AddSet(u"S1"_s, { u"Q1"_s, u"Q2"_s, u"Q3"_s });
    // S2 gets no link, so its two items are read and counted but give no result: five rows read,
    // three results.
    AddSet(u"S2"_s, { u"Q4"_s, u"Q5"_s });
    AddLink(QString(), u"S1"_s, u"A"_s, m_inA);
    QStringList progress;
    search.OnProgress = [&](TZubBaseSearch &, const QString &text, int a, int b) {
        EXPECT_EQ(a, -1);
        EXPECT_EQ(b, -1);
        progress.append(text);
    };
    SearchMaterial(u"Q*"_s);
    // A fatal check, because at(4) below would run past the end of a shorter list.
    ASSERT_EQ(progress.size(), 5);
    EXPECT_EQ(progress.at(4), u"5 Datensätze wurden durchsucht"_s);
    EXPECT_EQ(search.RowsRead(), 5);
    QStringList items = Found();
    items.sort();
    EXPECT_EQ(items,
        (QStringList { u"S1/Q1: A/"_s + m_inA, u"S1/Q2: A/"_s + m_inA, u"S1/Q3: A/"_s + m_inA }));
}

TEST_F(SubstSearchTest, CancelledInTheFirstPumpReadsNoRow)
{
    AddSet(u"S1"_s, { u"Q1"_s });
    AddLink(QString(), u"S1"_s, u"A"_s, m_inA);
    // The pump runs before the first row is fetched, so setting the flag there leaves the row
    // count at 0.
    search.ProcessMessages = [this] { search.Cancelled = true; };
    SearchMaterial(u"Q1"_s);
    EXPECT_EQ(search.RowsRead(), 0);
    EXPECT_TRUE(found.empty());
    // the next search clears the flag
    search.ProcessMessages = [] {};
    SearchMaterial(u"Q1"_s);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(SubstSearchTest, TextModeFindsWordsInSetAndItemFields)
{
    AddSet(u"S1"_s, { u"WORD-1"_s });
    AddSet(u"S2"_s, { u"OTHER"_s });
    AddLink(QString(), u"S1"_s, u"A"_s, m_inA);
    AddLink(QString(), u"S2"_s, u"A"_s, m_inA);
    TStuecklistenFelder fields;
    for (const QString &name : { u"S_ITEMS.SI_MATNR"_s, u"S_SET.ST_ST_NR"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        fields.Add(std::move(field));
    }
    // One word serves both fields here, unlike Search(), which pairs values with fields. "WORD*"
    // hits through the item's material, and "S2" further down hits through the set number alone.
    search.SearchText(fields, { u"WORD*"_s }, u"D"_s);
    EXPECT_EQ(Found(), QStringList { u"S1/WORD-1: A/"_s + m_inA });
    found.clear();
    search.SearchText(fields, { u"S2"_s }, u"D"_s);
    EXPECT_EQ(Found(), QStringList { u"S2/OTHER: A/"_s + m_inA });
}

} // namespace
