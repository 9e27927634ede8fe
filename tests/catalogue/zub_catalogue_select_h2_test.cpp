// The catalogue select builder and the shared lookups against a real H2
// catalogue: language joins with fallbacks, search conditions, the drawing
// pool, usage lists and field layouts.

#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_parts_list_layout.h"
#include "catalogue/zub_sql_dbs_select.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/core/zub_exception.h"
#include "zub_values_h2_fixture.h"

#include <QFileInfo>
#include <QMap>

using namespace Qt::StringLiterals;

namespace
{

using namespace valuestest;

// MAT rows with texts: M1 in DE, EN and FR; M2 in EN only; M3 in DE and EN;
// M4 without text; M5 with an empty FR text and an EN text.
class SelectH2 : public ValuesH2
{
protected:
    void SetUp() override
    {
        ValuesH2::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so without this
        // check the inserts would run on a catalogue that is not ready.
        if (HasFatalFailure())
            return;
        // one write transaction, as the base fixture's
        dbs.StartTransaction();
        AddMat(u"M1"_s, u"1"_s, { { u"DE"_s, u"Schraube"_s }, { u"EN"_s, u"screw"_s },
                                      { u"FR"_s, u"vis"_s } });
        AddMat(u"M2"_s, u"2"_s, { { u"EN"_s, u"nut"_s } });
        AddMat(u"M3"_s, u"3"_s, { { u"DE"_s, u"Scheibe"_s }, { u"EN"_s, u"washer"_s } });
        AddMat(u"M4"_s, u"4"_s, {});
        AddMat(u"M5"_s, u"5"_s, { { u"FR"_s, QString() }, { u"EN"_s, u"bolt"_s } });
        dbs.Commit();
    }

    // Material and texts meet in the text number, under the key MAT.M_TEXTNR. With an empty list
    // the number still stands in the row but leads to no text, as for M4.
    void AddMat(const QString &number, const QString &textNumber,
        const QList<std::pair<QString, QString>> &texts)
    {
        TZubRecord row;
        row.SetValue(u"M_MATNR"_s, number);
        row.SetValue(u"M_VER"_s, u"1"_s);
        row.SetValue(u"M_TEXTNR"_s, textNumber);
        dbs.InsertRecord(u"MAT"_s, row);
        for (const auto &[language, text] : texts)
            AddText(u"MAT.M_TEXTNR"_s, textNumber, language, text);
    }

    // M_MATNR -> the value of the result column.
    QMap<QString, QString> Run(TSqlSelect &select, const QString &column)
    {
        // A QMap sorts by key, so keys() gives the materials in ascending order and the tests do
        // not depend on the order of the rows.
        QMap<QString, QString> result;
        const TZubQueryHandle query = dbs.CreateAbfrageSql(select);
        while (!dbs.AbfrageEof(query)) {
            TZubRecord row;
            dbs.AbfrageGetRecord(query, row);
            // one row per material: the join brings at most one text
            EXPECT_FALSE(result.contains(row.ValueOrEmpty(u"M_MATNR"_s)));
            result.insert(row.ValueOrEmpty(u"M_MATNR"_s), row.ValueOrEmpty(column));
            dbs.AbfrageNext(query);
        }
        dbs.AbfrageClose(query);
        return result;
    }

    // Carries a name and nothing else; each test turns on just the flags it is about.
    static TStuecklistenFeld Column(const QString &name)
    {
        TStuecklistenFeld column;
        column.SetName(name);
        return column;
    }
};

TEST_F(SelectH2, LanguageJoin_WantedLanguageThenTheFallbacksInOrder)
{
    TSqlDbsSelect select;
    select.SetFromTable(u"MAT"_s);
    select.Fields.AddField(u"MAT"_s, u"M_MATNR"_s);
    TStuecklistenFeld text = Column(u"MAT.M_TEXTNR"_s);
    text.MultiLanguage = true;
    text.Language = u"FR"_s;
    QString alias;
    QString field;
    // Alias and field come back as out parameters. They name the joined text column, not M_TEXTNR,
    // so the value shown is the text and not its number.
    select.AddField(dbs, u"MAT"_s, text, QString(), alias, field);
    EXPECT_EQ(alias, u"s0"_s);
    EXPECT_EQ(field, u"S_BENENN"_s);
    const QMap<QString, QString> shown = Run(select, u"S_BENENN"_s);
    ASSERT_EQ(shown.size(), 5);
    // The order tried is French, German, English. M3 has no French text and takes the German one,
    // M2 has only English, and M5 skips its empty French text.
    EXPECT_EQ(shown.value(u"M1"_s), u"vis"_s); // French
    EXPECT_EQ(shown.value(u"M2"_s), u"nut"_s); // English only
    EXPECT_EQ(shown.value(u"M3"_s), u"Scheibe"_s); // German before English
    EXPECT_EQ(shown.value(u"M4"_s), QString()); // no text: the row stays
    EXPECT_EQ(shown.value(u"M5"_s), u"bolt"_s); // an empty text counts as none

    // a wanted language that is also a fallback gets no group of its own
    TSqlDbsSelect german;
    german.SetFromTable(u"MAT"_s);
    german.Fields.AddField(u"MAT"_s, u"M_MATNR"_s);
    // The same column object is used again with another language, and a new select gets its own
    // joins.
    text.Language = u"DE"_s;
    german.AddField(dbs, u"MAT"_s, text, QString(), alias, field);
    const QMap<QString, QString> inGerman = Run(german, u"S_BENENN"_s);
    EXPECT_EQ(inGerman.value(u"M1"_s), u"Schraube"_s);
    // M2 has no German text, so the fallback to English still works when the wanted language is
    // itself a fallback.
    EXPECT_EQ(inGerman.value(u"M2"_s), u"nut"_s);
    EXPECT_EQ(inGerman.value(u"M3"_s), u"Scheibe"_s);
}

TEST_F(SelectH2, TextSearch_LikeUpperAndEmptyTexts)
{
    TStuecklistenFeld text = Column(u"MAT.M_TEXTNR"_s);
    text.MultiLanguage = true;
    text.Language = u"FR"_s;
    QString alias;
    QString field;

    TSqlDbsSelect search;
    search.SetFromTable(u"MAT"_s);
    search.Fields.AddField(u"MAT"_s, u"M_MATNR"_s);
    search.AddField(dbs, u"MAT"_s, text, u"S*"_s, alias, field);
    // The condition applies to the text that is shown, here vis, nut, Scheibe, none and bolt. M1
    // has the German text Schraube but shows vis, so S* does not find it.
    EXPECT_EQ(Run(search, u"S_BENENN"_s).keys(), QStringList { u"M3"_s });

    TSqlDbsSelect empty;
    empty.SetFromTable(u"MAT"_s);
    empty.Fields.AddField(u"MAT"_s, u"M_MATNR"_s);
    // A pair of quotes searches for rows without a text. M5 is not found: its French text is
    // empty, but the fallback shows bolt.
    empty.AddField(dbs, u"MAT"_s, text, u"''"_s, alias, field);
    EXPECT_EQ(Run(empty, u"S_BENENN"_s).keys(), QStringList { u"M4"_s });
}

TEST_F(SelectH2, DisjunctiveSearchFieldsFormOneOrGroupEach)
{
    TSqlDbsSelect select;
    select.SetFromTable(u"MAT"_s);
    select.Fields.AddField(u"MAT"_s, u"M_MATNR"_s);
    TStuecklistenFeld number = Column(u"MAT.M_MATNR"_s);
    // Conditions on the same disjunctive field are joined by "or", while different fields stay
    // joined by "and".
    number.SearchDisjunctive = true;
    TStuecklistenFeld version = Column(u"MAT.M_VER"_s);
    version.SearchDisjunctive = true;
    select.AddSearchCondition(dbs, u"MAT"_s, number, u"m1"_s);
    select.AddSearchCondition(dbs, u"MAT"_s, number, u"M3"_s);
    select.AddSearchCondition(dbs, u"MAT"_s, version, u"1"_s);
    // Comes after the version condition but belongs to the first group: the group is found by
    // field, not by being the latest one.
    select.AddSearchCondition(dbs, u"MAT"_s, number, u"M5"_s);

    ASSERT_EQ(select.Where.Count(), 2);
    const TSqlCondition &numbers = select.Where.GetGroup(0);
    // Three comparisons, m1, M3 and M5, in one group; the version forms the second.
    ASSERT_EQ(numbers.Count(), 3);
    EXPECT_EQ(numbers.GetConnector(1), u"or"_s);
    EXPECT_EQ(numbers.GetConnector(2), u"or"_s);
    EXPECT_EQ(numbers.GetComparison(0).Operator, u"like"_s);
    EXPECT_EQ(select.Where.GetConnector(1), u"and"_s);
    // digits only: no "upper"; letters: "upper" on both sides
    EXPECT_EQ(select.Where.GetGroup(1).GetComparison(0).Left.FunctionName, QString());
    EXPECT_EQ(numbers.GetComparison(0).Left.FunctionName, u"upper"_s);

    // The lower-case m1 finds M1 because both sides are put in upper case. The version is 1 for
    // all five materials and so removes none.
    EXPECT_EQ(Run(select, u"M_MATNR"_s).keys(), (QStringList { u"M1"_s, u"M3"_s, u"M5"_s }));
}

TEST_F(SelectH2, FieldsJoinsAndAliases)
{
    TSqlDbsSelect select;
    select.SetFromTable(u"KATALOG"_s);
    // The last argument asks for an inner join here, as the check on the first join shows; the
    // price join is a left outer one and keeps rows without a price.
    select.AddMatJoin(u"KATALOG"_s, u"m"_s, true);
    select.AddPriceJoin(QString(), u"m"_s, u"p"_s, u"EUR"_s, u"DE"_s);
    // The alias is made before the enum join is added, with two joins present, and becomes e2.
    // With three joins the next one is s3, so the number goes on across different letters.
    select.AddEnumJoin(u"m"_s, select.NewAlias(u'e'), u"E1"_s, u"M_STATUS"_s);
    EXPECT_EQ(select.Joins.GetJoin(0)->JoinType, jtInner);
    EXPECT_EQ(select.Joins.GetJoin(1)->JoinType, jtLeftOuter);
    EXPECT_EQ(select.Joins.GetJoin(2)->Alias, u"e2"_s);
    EXPECT_EQ(select.NewAlias(u's'), u"s3"_s);

    // T_STAMP is a result field without a search condition
    QString alias;
    QString field;
    // The field is still returned although a search text was given; only the condition is left
    // out.
    select.AddField(dbs, u"KATALOG"_s, Column(u"KATALOG.T_STAMP"_s), u"x"_s, alias, field);
    EXPECT_EQ(select.Where.Count(), 0);
    EXPECT_EQ(field, u"T_STAMP"_s);
    TStuecklistenFeld exact = Column(u"KATALOG.K_VARI"_s);
    // With an exact search the star is an ordinary character: the comparison is "=" and not
    // "like".
    exact.ExactSearch = true;
    select.AddField(dbs, u"KATALOG"_s, exact, u"A*"_s, alias, field);
    ASSERT_EQ(select.Where.Count(), 1);
    EXPECT_EQ(select.Where.GetComparison(0).Operator, u"="_s);
    EXPECT_TRUE(TSqlDbsSelect::IsStringField(dbs, u"MAT"_s, u"M_MATNR"_s));
    // A field the table does not have gives false and no exception.
    EXPECT_FALSE(TSqlDbsSelect::IsStringField(dbs, u"MAT"_s, u"M_NONE"_s));
}

// --- the drawing pool -------------------------------------------------------------------

struct PoolRow {
    // Plain char16_t pointers to literals, which live as long as the program, so the case tables
    // can hold them without owning anything.
    const char16_t *usage;
    const char16_t *language;
    const char16_t *type;
};

// The rows put into POOL, the usage asked for, and the expected result: the bits returned and the
// three out parameters. The base holds the name, hence the inner braces around it in each case.
struct PoolCase : zubtest::NamedRow {
    std::vector<PoolRow> rows;
    const char16_t *wantedUsage;
    // Describes the rows that were found, not the one chosen, so several bits can be set at once.
    int bits;
    const char16_t *usage;
    const char16_t *language;
    const char16_t *type;
};

// Takes WithParamInterface and not TestWithParam, because ValuesH2 already brings testing::Test
// and a second copy of that base would clash.
class PoolH2 : public ValuesH2, public testing::WithParamInterface<PoolCase>
{
};

TEST_P(PoolH2, ChoosesThePreferredDrawing)
{
    const PoolCase &c = GetParam();
    // All rows share one drawing number and version, so they differ only in usage, language and
    // type, between which the lookup has to choose.
    for (const PoolRow &r : c.rows) {
        TZubRecord row;
        row.SetValue(u"P_IMAGES"_s, u"Z1"_s);
        row.SetValue(u"P_VER"_s, u"1"_s);
        row.SetValue(u"P_USAGE"_s, QString::fromUtf16(r.usage));
        row.SetValue(u"P_SPRACH"_s, QString::fromUtf16(r.language));
        row.SetValue(u"P_IMGTYPE"_s, QString::fromUtf16(r.type));
        dbs.InsertRecord(u"POOL"_s, row);
    }
    QString type;
    QString usage;
    QString language;
    // The wanted language is DE in each case. The usage to look for is passed separately from the
    // usage found, which comes back in the out parameter.
    EXPECT_EQ(FindPoolDrawing(dbs, u"Z1"_s, u"1"_s, type, usage, language,
                  QString::fromUtf16(c.wantedUsage), u"DE"_s),
        c.bits);
    EXPECT_EQ(usage, QString::fromUtf16(c.usage));
    EXPECT_EQ(language, QString::fromUtf16(c.language));
    EXPECT_EQ(type, QString::fromUtf16(c.type));
}

// Read from the rows, with empty usage meaning 2D: 0x04 is 2D in the wanted language and 0x08 2D
// in another or none, 0x10 and 0x20 are the same pair for PR, and 0x01 is 3D in the wanted
// language. OwnLanguageBeforeNeutral has both 2D rows, so 0x04 and 0x08 make 0x0C.
INSTANTIATE_TEST_SUITE_P(Rows, PoolH2,
    testing::Values(
        PoolCase { { "EmptyUsagePrefers2DToPR" }, { { u"PR", u"DE", u"pdf" }, { u"", u"", u"tif" } },
            u"", 0x18, u"", u"", u"tif" },
        PoolCase { { "OtherLanguageSetsItsBitButIsNotChosen" }, { { u"", u"FR", u"tif" } }, u"",
            0x08, u"", u"", u"" },
        PoolCase { { "ThreeDWanted" }, { { u"", u"DE", u"tif" }, { u"3D", u"DE", u"jt" } }, u"3D",
            0x05, u"3D", u"DE", u"jt" },
        PoolCase { { "OwnLanguageBeforeNeutral" }, { { u"", u"", u"a" }, { u"", u"DE", u"b" } },
            u"", 0x0C, u"", u"DE", u"b" },
        PoolCase { { "TypeTwoDIsEmpty" }, { { u"", u"DE", u"2D" } }, u"", 0x04, u"", u"DE", u"" },
        PoolCase { { "PRWanted" }, { { u"", u"DE", u"x" }, { u"PR", u"", u"y" } }, u"PR", 0x24,
            u"PR", u"", u"y" },
        PoolCase { { "OtherUsagesAreIgnored" }, { { u"XX", u"DE", u"x" } }, u"", 0, u"", u"", u"" }),
    zubtest::RowName);

TEST_F(SelectH2, PoolDrawing_UnknownUsageAndFileNames)
{
    QString type;
    QString usage;
    QString language;
    // An unknown usage raises even though Z1 has no row in POOL yet, so it is not merely treated
    // as not found.
    EXPECT_THROW(FindPoolDrawing(dbs, u"Z1"_s, u"1"_s, type, usage, language, u"4D"_s, u"DE"_s),
        QKException);

    const QString folder = m_tmp.path() + u"/drawings/"_s;
    // The type "?" leaves the choice to the pool. Z1 has no row there at this point, so the name
    // ends in the default .tif.
    const QString plain = GetDrawingTempFileName(
        dbs, u"Z1"_s, u"1"_s, u"?"_s, folder, u"DE"_s, QString());
    EXPECT_TRUE(plain.endsWith(u".tif"_s)) << plain.toStdString();
    EXPECT_EQ(QFileInfo(plain).absolutePath(), QFileInfo(m_tmp.path() + u"/drawings"_s).absoluteFilePath());
    // A type that is given is used as the extension without a pool row, and an empty folder is
    // accepted.
    EXPECT_TRUE(GetDrawingTempFileName(dbs, u"Z1"_s, u"1"_s, u"jpg"_s, QString(), u"DE"_s,
        QString())
                    .endsWith(u".jpg"_s));

    for (const auto &[stored, accepted] :
        { std::pair { u"png"_s, true }, std::pair { u"../x"_s, false } }) {
        // Removes the row of the previous round, so that the lookup can only find the type now
        // under test.
        dbs.DeleteWhere(u"POOL"_s, { u"P_IMAGES"_s }, { u"Z1"_s });
        TZubRecord row;
        row.SetValue(u"P_IMAGES"_s, u"Z1"_s);
        row.SetValue(u"P_VER"_s, u"1"_s);
        row.SetValue(u"P_SPRACH"_s, u"DE"_s);
        row.SetValue(u"P_USAGE"_s, u"PR"_s);
        row.SetValue(u"P_IMGTYPE"_s, stored);
        dbs.InsertRecord(u"POOL"_s, row);
        if (accepted) {
            EXPECT_TRUE(GetDrawingTempFileName(
                dbs, u"Z1"_s, u"1"_s, u"?"_s, folder, u"DE"_s, u"PR"_s)
                            .endsWith(u".png"_s));
        } else {
            // The stored type becomes part of a file name. One such as ../x could lead out of the
            // folder, so it has to raise instead of yielding a path.
            EXPECT_THROW(
                GetDrawingTempFileName(dbs, u"Z1"_s, u"1"_s, u"?"_s, folder, u"DE"_s, u"PR"_s),
                QKException);
        }
    }
}

// --- usage lists and layouts -------------------------------------------------------------

TEST_F(SelectH2, UsageLists)
{
    // The material named by vari is the one that uses sach and matnr, and the version is 1
    // throughout, so the calls below can pass 1 for each of them.
    const auto addRow = [&](const QString &vari, const QString &lfdnr, const QString &sach,
                            const QString &matnr) {
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, vari);
        row.SetValue(u"K_VER"_s, u"1"_s);
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        row.SetValue(u"K_SACH"_s, sach);
        row.SetValue(u"K_SVER"_s, u"1"_s);
        row.SetValue(u"K_MATNR"_s, matnr);
        row.SetValue(u"K_MVER"_s, u"1"_s);
        row.SetValue(u"K_MENGE"_s, u"2"_s);
        dbs.InsertRecord(u"KATALOG"_s, row);
    };
    // The running number 0 marks the head row of A. It names A as its own module and is reported
    // apart from the items.
    addRow(u"A"_s, u"0"_s, u"A"_s, u"M1"_s); // head row of A
    addRow(u"P1"_s, u"1"_s, u"A"_s, u"M2"_s);
    addRow(u"P2"_s, u"2"_s, u"A"_s, u"M2"_s);

    T2DStringArray table;
    table.SetColCount(1);
    // A size no result would have, so that the next check can tell an untouched table from one
    // that was cleared.
    table.SetRowCount(7);
    ListModuleItems(dbs, u"0"_s, QString(), nullptr, false, QString(), QString(), table);
    EXPECT_EQ(table.RowCount(), 7); // untouched

    TZubRecord head;
    // Asks for the head row as well and excludes P2. The table still has two rows: P1 is filled in
    // and the row of P2 stays blank, so the row count is not the number of items shown.
    ListModuleItems(dbs, u"A"_s, u"1"_s, &head, true, u"P2"_s, u"1"_s, table);
    EXPECT_EQ(head.ValueOrEmpty(u"K_LFDNR"_s), u"0"_s);
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColCount(), 5);
    EXPECT_EQ(table.GetRow(0), (QStringList { u"P1"_s, u"1"_s, u"1"_s, u"2"_s, QString() }));
    // GetCell takes the column first: this is column 0 of the second row.
    EXPECT_EQ(table.GetCell(0, 1), QString()); // the excluded item

    ListWhereUsed(dbs, u"M1"_s, u"1"_s, false, QString(), QString(), table);
    EXPECT_EQ(table.RowCount(), 0); // only the head row uses M1
    // M2 is used by P1 and P2, neither of them a head row, and nothing is excluded, so both count.
    // The table still held the previous result and is sized anew.
    ListWhereUsed(dbs, u"M2"_s, u"1"_s, false, QString(), QString(), table);
    EXPECT_EQ(table.RowCount(), 2);

    TZubRecord drawing;
    // The row ties drawing Z1, in I_IMAGES, to module A, in I_TIFFNAME. The lookup goes from the
    // drawing back to the module.
    drawing.SetValue(u"I_TIFFNAME"_s, u"A"_s);
    drawing.SetValue(u"I_VER"_s, u"1"_s);
    drawing.SetValue(u"I_BLATT"_s, u"1"_s);
    drawing.SetValue(u"I_IMAGES"_s, u"Z1"_s);
    drawing.SetValue(u"I_PVER"_s, u"1"_s);
    dbs.InsertRecord(u"IMAGES"_s, drawing);
    ListModuleDrawings(dbs, u"Z1"_s, u"1"_s, false, QString(), QString(), table);
    ASSERT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.GetCell(0, 0), u"A"_s);
}

TEST_F(SelectH2, FieldLayoutsFromTablesAndRows)
{
    TStuecklistenFelder layout;
    // Works from the configuration's description of the table and needs no connection or rows.
    FillFieldsFromTable(layout, u"ICONS"_s, m_config);
    QStringList names;
    for (int i = 0; i < layout.Count(); ++i)
        names.append(layout.GetFeld(i)->Name());
    EXPECT_TRUE(names.contains(u"ICONS.I_ICON"_s));
    EXPECT_FALSE(names.contains(u"ICONS.I_DATA"_s)); // blobs are left out
    const TStuecklistenFeld *hint = layout.FindFeld(u"ICONS.I_HINT"_s);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->MultiLanguage);

    // Written with try and not EXPECT_THROW because the message has to name the missing table.
    try {
        FillFieldsFromTable(layout, u"NOPE"_s, m_config);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().contains(u"NOPE"_s));
    }
    // The internal variant accepts an unknown table: no exception, and the layout is empty
    // afterwards.
    FillInternalFieldsFromTable(layout, u"NOPE"_s, m_config);
    EXPECT_EQ(layout.Count(), 0);

    // a query whose columns follow the layout fills a record
    TStuecklistenFelder columns;
    // The layout lists M_MATNR and M_VER in the same order as the select below. Keep the two in
    // step, since the row is read to match the layout.
    columns.Add(std::make_unique<TStuecklistenFeld>(Column(u"MAT.M_MATNR"_s)));
    columns.Add(std::make_unique<TStuecklistenFeld>(Column(u"MAT.M_VER"_s)));
    TSqlSelect select;
    select.SetFromTable(u"MAT"_s);
    select.Fields.AddField(u"MAT"_s, u"M_MATNR"_s);
    select.Fields.AddField(u"MAT"_s, u"M_VER"_s);
    select.Where.AddValueComparison(QString(), u"MAT"_s, u"M_MATNR"_s, u"="_s, u"M2"_s);
    const TZubQueryHandle query = dbs.CreateAbfrageSql(select);
    TZubRecord record;
    // Reads the current row without moving on. The query is known to have one, as the fixture
    // inserts M2.
    ReadTableFieldsFromRow(dbs, query, u"MAT"_s, record, columns);
    dbs.AbfrageClose(query);
    EXPECT_EQ(record.ValueOrEmpty(u"M_MATNR"_s), u"M2"_s);
    EXPECT_EQ(record.ValueOrEmpty(u"M_VER"_s), u"1"_s);
    EXPECT_TRUE(RecordHasFields(&record));
    // A null record counts as one without fields, so callers need no check of their own.
    EXPECT_FALSE(RecordHasFields(nullptr));
}

} // namespace
