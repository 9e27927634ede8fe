// The catalogue reads over the in-memory driver with the program's own data
// dictionary: assemblies and their rows with the display filter, the texts of
// a parts-list row, the hotspot link file, the chapter tree with cycles,
// documents, drawings and order headers.

#include "catalogue/zub_dbs.h"

#include "catalogue/zub_column_plugins.h"
#include "catalogue/zub_filter.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "support/zub_test_clock.h"
#include "zub_dbs_exe_fixture.h"

#include <QBuffer>

using namespace zubdbstest;

namespace
{

// Runs each test against the in-memory driver, which SetUp opens as a 6.1 catalogue. The AddRow,
// AddMat and AddText helpers put raw rows into the driver's tables, HideWhere switches on display
// filters, and the calls on dbs then have to find, join and order those rows themselves. A test
// that needs an older catalogue calls Open again with another version before the step that depends
// on it. PartsListRowTexts builds on this fixture with one prepared assembly.
class CatalogueReads : public ExeMemoryTest
{
protected:
    void SetUp() override
    {
        ExeMemoryTest::SetUp();
        Open(u"6.1"_s);
    }

    // Sets the two values that later expectations rest on: the country AT, which picks one of
    // several prices, and EN as the language to fall back to when a text is absent. The fallback
    // list is written after Configure, so each change of version goes through here to get it
    // again.
    void Open(const QString &version)
    {
        Configure(version,
            { { u"DATABASE\\Doku\\PDFPath"_s, pdfFolder }, { u"USER\\Preis\\aktlkz"_s, u"AT"_s } });
        config.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"EN"_s });
    }

    // The part number goes into both K_SACH and K_MATNR, so a row leads to its material as well as
    // to its part. Row number 00000 makes the head row of the assembly; by convention here its
    // part is the assembly itself. Fields outside the fixed set, such as K_EBENE or K_ART, come in
    // through the last argument.
    void AddRow(const QString &module, const QString &row, const QString &part,
        const QList<std::pair<QString, QString>> &more = {})
    {
        QList<std::pair<QString, QString>> values { { u"K_VARI"_s, module }, { u"K_VER"_s, u"1"_s },
            { u"K_LFDNR"_s, row }, { u"K_SACH"_s, part }, { u"K_SVER"_s, u"1"_s },
            { u"K_MATNR"_s, part }, { u"K_MVER"_s, u"1"_s } };
        values.append(more);
        Add(u"KATALOG"_s, values);
    }
    void AddMat(const QString &number, const QString &textNumber, const QString &status)
    {
        Add(u"MAT"_s,
            { { u"M_MATNR"_s, number }, { u"M_VER"_s, u"1"_s }, { u"M_TEXTNR"_s, textNumber },
                { u"M_STATUS"_s, status } });
    }
    // The field is given with its table, as in MAT.M_TEXTNR, and the number must equal the
    // M_TEXTNR of the material that AddMat wrote. Without that match the text is not reached from
    // the parts-list row.
    void AddText(
        const QString &field, const QString &number, const QString &language, const QString &text)
    {
        Add(u"SPRACHE"_s,
            { { u"S_FELD"_s, field }, { u"S_TEXTNR"_s, number }, { u"S_SPRACH"_s, language },
                { u"S_BENENN"_s, text } });
    }

    // A filter type that hides rows whose field holds the value.
    void HideWhere(const QString &table, const QString &field, const QString &value)
    {
        auto typ = std::make_unique<TZubFilterTyp>();
        // Table and field together keep the names apart when a test adds several filters, such as
        // KATALOGK_ART beside MATM_STATUS. Each call adds one more filter, and the earlier ones
        // stay in force.
        typ->Filtername = table + field;
        typ->Art = 1;
        typ->FilterLogic = 1;
        typ->FilterAktiv = true;
        typ->FilterValue = QStringList { value };
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = table;
        item->Von = field;
        typ->Items.Add(std::move(item));
        dbs.GetFilter()->AddFilterTyp(std::move(typ));
        dbs.GetFilter()->SetEnabled(true);
    }

    static QStringList Column(TZubRecords &records, const QString &field)
    {
        QStringList values;
        for (int i = 0; i < records.Count(); ++i)
            values.append(records.GetRecord(i)->ValueOrEmpty(field));
        return values;
    }

    // Initialised with the object, so the path is known before SetUp hands it to Configure. The
    // pdf folder is only named here; a test that needs it on disk has to create it.
    QString pdfFolder = zubtest::NewFolder() + u"/pdf"_s;
};

// --- assemblies and their rows ---------------------------------------------------------

TEST_F(CatalogueReads, ModuleExists_RootWithoutReadingEmptyKeysFalse)
{
    AddRow(u"A"_s, u"00000"_s, u"A"_s);
    AddRow(u"B"_s, u"00010"_s, u"M1"_s);
    // Adding the rows may leave calls in the log, so it is emptied here. What it holds at the
    // check below then comes from the two ModuleExists calls alone: the root 0 is accepted and an
    // empty number refused without asking the driver.
    db->Calls.clear();
    EXPECT_TRUE(dbs.ModuleExists(u"0"_s, QString()));
    EXPECT_FALSE(dbs.ModuleExists(QString(), QString()));
    EXPECT_TRUE(db->Calls.isEmpty()) << db->Calls.join(u", "_s).toStdString();
    EXPECT_TRUE(dbs.ModuleExists(u"A"_s, u"1"_s));
    // rows alone make no assembly: it needs its head row
    EXPECT_FALSE(dbs.ModuleExists(u"B"_s, u"1"_s));
}

TEST_F(CatalogueReads, ReadModuleRows_HeadRowGivesTheLevelAndIsKeptOnlyOnRequest)
{
    // The head row is added after a part row on purpose. If the level came from whichever row was
    // added first, it would be ROW instead of HEAD.
    AddRow(u"A"_s, u"00010"_s, u"M1"_s, { { u"K_EBENE"_s, u"ROW"_s } });
    AddRow(u"A"_s, u"00000"_s, u"A"_s, { { u"K_EBENE"_s, u"HEAD"_s } });
    AddRow(u"A"_s, u"00020"_s, u"M2"_s);
    TZubRecords rows;
    QString level;
    EXPECT_EQ(dbs.ReadModuleRows(level, &rows, false, false, u"A"_s, u"1"_s), 2);
    EXPECT_EQ(level, u"HEAD"_s);
    EXPECT_EQ(Column(rows, u"K_LFDNR"_s), QStringList({ u"00010"_s, u"00020"_s }));

    // Only the last flag changes: the head row now counts as a row, so 2 becomes 3, while the
    // level still comes from it.
    EXPECT_EQ(dbs.ReadModuleRows(level, &rows, false, true, u"A"_s, u"1"_s), 3);
    EXPECT_EQ(level, u"HEAD"_s);
    // Without a list to fill the result is 0, even though the assembly has rows.
    EXPECT_EQ(dbs.ReadModuleRows(level, nullptr, false, true, u"A"_s, u"1"_s), 0);
}

TEST_F(CatalogueReads, ReadModuleRows_WithoutHeadRowTheFirstRowGivesTheLevel)
{
    AddRow(u"B"_s, u"00010"_s, u"M1"_s, { { u"K_EBENE"_s, u"FIRST"_s } });
    AddRow(u"B"_s, u"00020"_s, u"M2"_s, { { u"K_EBENE"_s, u"SECOND"_s } });
    TZubRecords rows;
    // The old value shows that the level is always overwritten: first by the level of row 00010,
    // then by an empty string for an assembly that has no rows.
    QString level = u"stale"_s;
    EXPECT_EQ(dbs.ReadModuleRows(level, &rows, true, false, u"B"_s, u"1"_s), 2);
    EXPECT_EQ(level, u"FIRST"_s);
    EXPECT_EQ(dbs.ReadModuleRows(level, &rows, true, false, u"NONE"_s, u"1"_s), 0);
    EXPECT_TRUE(level.isEmpty());
    QString ebene = u"stale"_s;
    dbs.GetModuleEbene(u"B"_s, u"1"_s, ebene);
    EXPECT_EQ(ebene, u"FIRST"_s);
    // a head row read before: an empty record is none, so the rows still
    // give the level; a head row read gives its own
    const TZubRecord none;
    dbs.GetModuleEbene(u"B"_s, u"1"_s, ebene, &none);
    EXPECT_EQ(ebene, u"FIRST"_s);
    TZubRecord head;
    head.SetValue(u"K_EBENE"_s, u"GIVEN"_s);
    dbs.GetModuleEbene(u"B"_s, u"1"_s, ebene, &head);
    EXPECT_EQ(ebene, u"GIVEN"_s);
}

// Each filter hides one row by a different route. Row 00020 carries K_ART X itself, while row
// 00030 has nothing to hide it but its material M3, whose M_STATUS is Z. The head row has no
// material record at all and still stays, which leaves 00000 and 00010.
TEST_F(CatalogueReads, ReadModuleRows_ActiveFilterHidesRowsAlsoThroughTheirMaterial)
{
    AddRow(u"A"_s, u"00000"_s, u"A"_s);
    AddRow(u"A"_s, u"00010"_s, u"M1"_s);
    AddRow(u"A"_s, u"00020"_s, u"M2"_s, { { u"K_ART"_s, u"X"_s } });
    AddRow(u"A"_s, u"00030"_s, u"M3"_s);
    AddMat(u"M1"_s, QString(), u"A"_s);
    AddMat(u"M2"_s, QString(), u"A"_s);
    AddMat(u"M3"_s, QString(), u"Z"_s);
    HideWhere(u"KATALOG"_s, u"K_ART"_s, u"X"_s);
    HideWhere(u"MAT"_s, u"M_STATUS"_s, u"Z"_s);

    TZubRecords rows;
    QString level;
    EXPECT_EQ(dbs.ReadModuleRows(level, &rows, true, true, u"A"_s, u"1"_s), 2);
    EXPECT_EQ(Column(rows, u"K_LFDNR"_s), QStringList({ u"00000"_s, u"00010"_s }));
    // the flag off reads every row
    EXPECT_EQ(dbs.ReadModuleRows(level, &rows, false, false, u"A"_s, u"1"_s), 3);

    TZubRecords usage;
    // The only row with part A is the head row of A, and an assembly does not count as using
    // itself, so the result is 0.
    dbs.ReadUsageRows(u"A"_s, u"1"_s, usage);
    EXPECT_EQ(usage.Count(), 0);
    // Row 00020 is still hidden by the active filter in the parts list, yet it is found here: the
    // usage rows are read without regard to the display filter.
    dbs.ReadUsageRows(u"M2"_s, u"1"_s, usage);
    EXPECT_EQ(usage.Count(), 1);
}

// --- the texts of a parts-list row -----------------------------------------------------

// A plug-in manager that answers one column and remembers the question.
class TColumnPlugins : public IZubColumnPlugins
{
public:
    // The answer is built from the record's row number, so a test can tell that the right row was
    // passed on and not just that the plug-in was called. A null record gives the bare prefix.
    void GetColumnValue(const QString &table, const QString &field, QString &value,
        const QString &language, const TNavigationPath &, const TZubRecord *record) override
    {
        Asked = table + u'.' + field + u'/' + language;
        value = u"plug:"_s + (record ? record->ValueOrEmpty(u"K_LFDNR"_s) : QString());
    }
    QString Asked;
};

// The defaults let a test name just the field. Head makes the column read from the head row
// instead of the part row, and a language set here takes the place of the one the whole call asks
// for.
struct TLayoutColumn {
    const char16_t *Name;
    bool Head = false;
    const char16_t *Language = u"";
};

// The columns must all be in the layout before CompleteStuecklistenFelder runs, because it works
// on the layout as a whole. MultiLanguage and ArrayField are not set here, so tests that depend on
// them check them or set them afterwards. The layout owns each column once it is added.
void FillLayout(
    TStuecklistenFelder &layout, TZubConfig &config, std::initializer_list<TLayoutColumn> columns)
{
    for (const TLayoutColumn &column : columns) {
        auto feld = std::make_unique<TStuecklistenFeld>();
        feld->SetName(QString::fromUtf16(column.Name));
        feld->UsageKind = column.Head ? 1 : 0;
        feld->Language = QString::fromUtf16(column.Language);
        layout.Add(std::move(feld));
    }
    config.CompleteStuecklistenFelder(layout);
}

class PartsListRowTexts : public CatalogueReads
{
protected:
    // Writes one assembly whose values differ wherever a wrong choice could go unnoticed: K_POS is
    // "head" in the head row and "10" in the part row, the text has a German and an English form,
    // and each country has its own price. It must run after Open, since it looks at the tables of
    // the opened version.
    void Fill()
    {
        AddRow(u"A"_s, u"00000"_s, u"A"_s, { { u"K_POS"_s, u"head"_s } });
        AddRow(u"A"_s, u"00010"_s, u"M1"_s, { { u"K_POS"_s, u"10"_s }, { u"K_BMK"_s, u"ARR1"_s } });
        AddMat(u"M1"_s, u"T1"_s, u"A"_s);
        AddText(u"MAT.M_TEXTNR"_s, u"T1"_s, u"DE"_s, u"Schraube"_s);
        AddText(u"MAT.M_TEXTNR"_s, u"T1"_s, u"EN"_s, u"Screw"_s);
        // the arrays table exists from version 6.1
        const QStringList tokens = db->Tables.contains(u"QKARRAY"_s)
            ? QStringList { u"-X1"_s, u"-X2"_s }
            : QStringList();
        for (const QString &token : tokens) {
            Add(u"QKARRAY"_s,
                { { u"QKA_FELD"_s, u"KATALOG.K_BMK"_s }, { u"QKA_ARRAYID"_s, u"ARR1"_s },
                    { u"QKA_LFDNR"_s, token.right(1) }, { u"QKA_TOKEN"_s, token } });
        }
        // The configured country is AT, so 12.50 is the expected price; 11.00 would mean that the
        // country was ignored.
        for (const auto &[country, price] :
            { std::pair { u"AT"_s, u"12.50"_s }, std::pair { u"DE"_s, u"11.00"_s } }) {
            Add(u"PREISE"_s,
                { { u"P_MATNR"_s, u"M1"_s }, { u"P_MVER"_s, u"1"_s }, { u"P_WKZ"_s, u"EUR"_s },
                    { u"P_IDKEY"_s, country }, { u"P_PREIS"_s, price } });
        }
        Add(u"IMAGES"_s,
            { { u"I_TIFFNAME"_s, u"A"_s }, { u"I_VER"_s, u"1"_s }, { u"I_BLATT"_s, u"2"_s },
                { u"I_IMAGES"_s, u"DRW-2"_s } });
    }

    // Neither the row nor the material is handed over, so both have to be read through the keys.
    // The fill text is a tilde to keep it apart from an empty result, the fallback language is on,
    // and sheet 2 matches the drawing that Fill stores.
    QStringList Texts(const TStuecklistenFelder &layout, IZubColumnPlugins *plugins = nullptr,
        const QString &row = u"00010"_s)
    {
        QStringList texts;
        const QString sheet = u"2"_s;
        dbs.GetPartsListRowTexts(texts, u"DE"_s, u"~"_s, nullptr, nullptr, plugins, true, &sheet,
            u"A"_s, u"1"_s, row, layout);
        return texts;
    }
};

// The order of the columns is the order of the expected texts. The fourth asks for French, finds
// none and falls back to "Screw". A plug-in column without a plug-in manager and a column of the
// unrelated table TEIL both stay empty, while an unknown field of KATALOG gives the fill text.
TEST_F(PartsListRowTexts, EveryKindOfColumn)
{
    Fill();
    TStuecklistenFelder layout;
    FillLayout(layout, config,
        { { u"KATALOG.K_POS" }, { u"KATALOG.K_POS", true }, { u"MAT.M_TEXTNR" },
            { u"MAT.M_TEXTNR", false, u"FR" }, { u"KATALOG.K_BMK" }, { u"KATALOG.[PLUG]" },
            { u"KATALOG.K_NOFIELD" }, { u"TEIL.T_NR" }, { u"PREISE.P_PREIS" },
            { u"IMAGES.I_IMAGES" } });
    // The expected texts depend on these two flags, so the test stops here if completing the
    // layout did not set them.
    ASSERT_TRUE(layout.GetFeld(2)->MultiLanguage);
    ASSERT_TRUE(layout.GetFeld(4)->ArrayField);

    EXPECT_EQ(Texts(layout),
        QStringList({ u"10"_s, u"head"_s, u"Schraube"_s, u"Screw"_s, u"-X1, -X2"_s, QString(),
            u"~"_s, QString(), u"12.50"_s, u"DRW-2"_s }));

    TColumnPlugins plugins;
    // The brackets mark the column as one for a plug-in and are taken off before the question,
    // which is why the manager sees KATALOG.PLUG.
    EXPECT_EQ(Texts(layout, &plugins).at(5), u"plug:00010"_s);
    EXPECT_EQ(plugins.Asked, u"KATALOG.PLUG/DE"_s);

    // a row that does not exist: its own fields give the fill text
    const QStringList missing = Texts(layout, nullptr, u"00099"_s);
    EXPECT_EQ(missing.at(0), u"~"_s);
    EXPECT_EQ(missing.at(1), u"head"_s);
}

// The given records contradict the stored ones, "given" against "10" and status S against A, so
// the result shows which source was used. With the fallback off, the French column stays empty
// although an English text exists.
TEST_F(PartsListRowTexts, GivenRecordsAreUsedAndFallbackCanBeOff)
{
    Fill();
    TStuecklistenFelder layout;
    FillLayout(layout, config,
        { { u"KATALOG.K_POS" }, { u"MAT.M_TEXTNR", false, u"FR" }, { u"MAT.M_STATUS" } });
    TZubRecord row;
    row.SetValue(u"K_POS"_s, u"given"_s);
    TZubRecord material;
    material.SetValue(u"M_TEXTNR"_s, u"T1"_s);
    material.SetValue(u"M_STATUS"_s, u"S"_s);
    QStringList texts;
    dbs.GetPartsListRowTexts(texts, u"DE"_s, u"~"_s, &row, &material, nullptr, false, u"A"_s,
        u"1"_s, u"00010"_s, layout);
    EXPECT_EQ(texts, QStringList({ u"given"_s, QString(), u"S"_s }));
}

TEST_F(PartsListRowTexts, BeforeVersion61AnArrayFieldShowsItsId)
{
    // a catalogue of 6.0 whose layout marks the column as an array
    Open(u"6.0"_s);
    // The column is laid down as plain text before Fill writes ARR1 into it. Fill leaves out the
    // tokens, because the arrays table is absent in this version.
    db->Tables[u"KATALOG"_s].Columns[u"K_BMK"_s] = TMemColumn { FeldTyp::String, 24 };
    Fill();
    TStuecklistenFelder layout;
    FillLayout(layout, config, { { u"KATALOG.K_BMK" } });
    // The flag is set by hand after the layout was completed, so that the column claims to be an
    // array although there is no table to look its tokens up in.
    layout.GetFeld(0)->ArrayField = true;
    EXPECT_EQ(Texts(layout), QStringList({ u"ARR1"_s }));
}

// --- drawings and hotspot links --------------------------------------------------------

TEST_F(CatalogueReads, SaveLinksToFile_WritesFixedColumnLines)
{
    const auto link = [&](const QString &row, const QString &l, const QString &o, const QString &r,
                          const QString &u, const QString &art, const QString &text) {
        Add(u"LINKS"_s,
            { { u"L_IMAGES"_s, u"D1"_s }, { u"L_VER"_s, u"1"_s }, { u"L_LFDNR"_s, row },
                { u"L_SPRACH"_s, u"DE"_s }, { u"L_USAGE"_s, u"U"_s }, { u"L_KOORD_L"_s, l },
                { u"L_KOORD_O"_s, o }, { u"L_KOORD_R"_s, r }, { u"L_KOORD_U"_s, u },
                { u"L_ART"_s, art }, { u"L_TEXT"_s, text } });
    };
    // The four coordinates take one case each: 12 is padded to 00012, x is no number and becomes
    // 00000, 345 becomes 00345, and 123456 is cut to 99999. The kind P and the text 10 follow
    // without a separator.
    link(u"1"_s, u"12"_s, u"x"_s, u"345"_s, u"123456"_s, u"P"_s, u"10"_s);
    // A negative and an empty coordinate both give 00000. The empty kind takes up no place in the
    // line, so the text follows the last coordinate directly.
    link(u"2"_s, u"-7"_s, u""_s, u"0"_s, u"99999"_s, u""_s, u"Ü1"_s);
    // another drawing's link stays out
    Add(u"LINKS"_s,
        { { u"L_IMAGES"_s, u"D2"_s }, { u"L_VER"_s, u"1"_s }, { u"L_LFDNR"_s, u"1"_s },
            { u"L_SPRACH"_s, u"DE"_s }, { u"L_USAGE"_s, u"U"_s } });

    const QString file = zubtest::NewFolder() + u"/links.sen"_s;
    dbs.SaveLinksToFile(u"D1"_s, u"1"_s, file, u"DE"_s, u"U"_s);
    // Coordinates outside the five columns are clamped, so every line keeps its columns.
    EXPECT_EQ(zubtest::ReadBytes(file),
        QByteArray("00012000000034599999P10\r\n"
                   "00000000000000099999\xDC"
                   "1\r\n"));
}

TEST_F(CatalogueReads, WriteDrawingData_StoresTheFileWithStampAndViewerType)
{
    const QString folder = zubtest::NewFolder();
    zubtest::WriteBytes(folder + u"/d.svg"_s, "<svg/>");
    zubtest::WriteBytes(folder + u"/d.png"_s, "png");
    dbs.WriteDrawingData(u"D1"_s, u"1"_s, nullptr, folder + u"/d.svg"_s, u"U"_s, u"DE"_s);
    dbs.WriteDrawingData(u"D2"_s, u"1"_s, nullptr, folder + u"/d.png"_s, u"U"_s, u"DE"_s);

    TZubRecord pool;
    // Values and field names are matched by position, so the two lists must keep the same order:
    // drawing, version, language, usage.
    ASSERT_TRUE(dbs.ReadRecord(pool, u"POOL"_s, { u"D1"_s, u"1"_s, u"DE"_s, u"U"_s },
        { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s }));
    EXPECT_EQ(pool.ValueOrEmpty(u"P_IMGTYPE"_s), u"svg"_s);
    EXPECT_EQ(pool.ValueOrEmpty(u"T_STAMP"_s).size(), 8);
    QBuffer data;
    data.open(QIODevice::ReadWrite);
    EXPECT_TRUE(dbs.ReadDrawingData(u"D1"_s, u"1"_s, data, u"DE"_s, u"U"_s));
    // There is no seek before this read. It works because ReadDrawingData leaves the buffer at its
    // start; left at the end, the read would return nothing.
    EXPECT_EQ(data.readAll(), QByteArray("<svg/>"));
    ASSERT_TRUE(dbs.ReadRecord(pool, u"POOL"_s, { u"D2"_s, u"1"_s, u"DE"_s, u"U"_s },
        { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s }));
    // Only the SVG drawing gets a type of its own here; for the PNG the field stays empty.
    EXPECT_TRUE(pool.ValueOrEmpty(u"P_IMGTYPE"_s).isEmpty());
    // Both writes have to end the transactions they begin, so the level is back at 0.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

// --- documents and chapters ------------------------------------------------------------

TEST_F(CatalogueReads, ExpandDokuPath_KeepsAddressesAndStaysInsideTheDocumentFolder)
{
    // Addresses, drive paths, server paths and absolute paths come back unchanged, whatever the
    // case of the scheme. All else is taken as relative to the document folder, with backslashes
    // turned into slashes and dots folded: sub\..\a.pdf gives a.pdf directly in the folder,
    // although no such file exists there. A result outside the folder, or the folder itself, gives
    // an empty path.
    const struct {
        QString file;
        QString path;
    } cases[] = {
        { QString(), QString() },
        { u"http://host/a.pdf"_s, u"http://host/a.pdf"_s },
        { u"HTTPS://host/a.pdf"_s, u"HTTPS://host/a.pdf"_s },
        { u"C:\\docs\\a.pdf"_s, u"C:\\docs\\a.pdf"_s },
        { u"\\\\server\\a.pdf"_s, u"\\\\server\\a.pdf"_s },
        { u"/srv/a.pdf"_s, u"/srv/a.pdf"_s },
        { u"sub\\a.pdf"_s, pdfFolder + u"/sub/a.pdf"_s },
        { u"sub\\..\\a.pdf"_s, pdfFolder + u"/a.pdf"_s },
        { u"..\\..\\etc\\passwd"_s, QString() },
        { u"."_s, QString() },
        // a link in the document folder that leads out of it
        { u"outside\\secret.txt"_s, QString() },
        { u"inside\\a.pdf"_s, pdfFolder + u"/inside/a.pdf"_s },
    };
    const QString elsewhere = zubtest::NewFolder();
    // The folders and links must exist before the loop, since a link can only be followed on disk.
    // The link "inside" leads to a place within the folder and is accepted, and the returned path
    // keeps the link's own name.
    ASSERT_TRUE(QDir().mkpath(pdfFolder + u"/sub"_s));
    zubtest::WriteBytes(elsewhere + u"/secret.txt"_s, "secret");
    zubtest::WriteBytes(pdfFolder + u"/sub/a.pdf"_s, "%PDF");
    ASSERT_TRUE(QFile::link(elsewhere, pdfFolder + u"/outside"_s));
    ASSERT_TRUE(QFile::link(pdfFolder + u"/sub"_s, pdfFolder + u"/inside"_s));
    for (const auto &row : cases) {
        QString path = u"stale"_s;
        dbs.ExpandDokuPath(row.file, path);
        EXPECT_EQ(path, row.path) << row.file.toStdString();
    }

    Add(u"DOKU"_s,
        { { u"D_SPRACH"_s, u"DE"_s }, { u"D_NR"_s, u"D1"_s }, { u"D_VER"_s, u"1"_s },
            { u"D_FILE"_s, u"a.pdf"_s } });
    QString path;
    QString file;
    dbs.GetDokuFile(u"DE"_s, u"D1"_s, path, file, u"1"_s);
    EXPECT_EQ(file, u"a.pdf"_s);
    EXPECT_EQ(path, pdfFolder + u"/a.pdf"_s);
    // An unknown document clears both results, so nothing of D1 is left in them.
    dbs.GetDokuFile(u"DE"_s, u"D9"_s, path, file, u"1"_s);
    EXPECT_TRUE(path.isEmpty() && file.isEmpty());
}

TEST_F(CatalogueReads, GetDokuRowTexts_ReadsDocumentAndChapterColumns)
{
    Add(u"DOKU"_s,
        { { u"D_SPRACH"_s, u"DE"_s }, { u"D_NR"_s, u"D1"_s }, { u"D_VER"_s, u"1"_s },
            { u"D_TITEL"_s, u"Handbuch"_s }, { u"D_FILE"_s, u"h.pdf"_s } });
    Add(u"KAPITEL"_s,
        { { u"K_SPRACH"_s, u"DE"_s }, { u"K_KNOTEN"_s, u"K1"_s }, { u"K_KNVER"_s, u"1"_s },
            { u"K_LFDNR"_s, u"1"_s }, { u"K_SEITE"_s, u"12"_s } });
    TStuecklistenFelder layout;
    FillLayout(layout, config,
        { { u"DOKU.D_TITEL" }, { u"DOKU.D_NOFIELD" }, { u"KAPITEL.K_SEITE" }, { u"MAT.M_MATNR" } });
    QStringList texts;
    // The first key names the document by language, number and version; the second names the
    // chapter row by language, node, version and place. The MAT column belongs to neither table
    // and stays empty, while the unknown DOKU field gives the fill text.
    dbs.GetDokuRowTexts(texts, u"DE"_s, u"~"_s, { u"DE"_s, u"D1"_s, u"1"_s },
        { u"DE"_s, u"K1"_s, u"1"_s, u"1"_s }, layout);
    EXPECT_EQ(texts, QStringList({ u"Handbuch"_s, u"~"_s, u"12"_s, QString() }));
    // a missing chapter row gives the fill text
    dbs.GetDokuRowTexts(texts, u"DE"_s, u"~"_s, { u"DE"_s, u"D1"_s, u"1"_s },
        { u"DE"_s, u"K9"_s, u"1"_s, u"1"_s }, layout);
    EXPECT_EQ(texts.at(2), u"~"_s);
}

TEST_F(CatalogueReads, ReadKapitelHierarchie_CyclesEndAndFilteredChaptersAreHidden)
{
    // Each call stores one link from a parent to a node. The same node can appear at several
    // places, and the place tells its rows apart: B stands at 2 below the root and at 4 below
    // itself.
    const auto chapter = [&](const QString &parent, const QString &node, const QString &place,
                             const QString &text) {
        Add(u"KAPITEL"_s,
            { { u"K_SPRACH"_s, u"DE"_s }, { u"K_KNOTEN"_s, node }, { u"K_KNVER"_s, u"1"_s },
                { u"K_LFDNR"_s, place }, { u"K_TEXT"_s, text }, { u"K_VSPRACH"_s, u"DE"_s },
                { u"K_VKNOTEN"_s, parent }, { u"K_VKNVER"_s, u"1"_s } });
    };
    chapter(QString(), u"R"_s, u"1"_s, u"root"_s);
    chapter(u"R"_s, u"A"_s, u"1"_s, u"a"_s);
    chapter(u"R"_s, u"B"_s, u"2"_s, u"secret"_s);
    chapter(u"A"_s, u"R"_s, u"3"_s, u"back to the root"_s);
    chapter(u"B"_s, u"B"_s, u"4"_s, u"itself"_s);
    HideWhere(u"KAPITEL"_s, u"K_TEXT"_s, u"secret"_s);

    TKapitelHierarchie root;
    dbs.ReadKapitelHierarchie(root, u"DE"_s, true, u"R"_s, u"1"_s, u"1"_s);
    EXPECT_FALSE(root.Hidden);
    ASSERT_EQ(root.Count(), 2);
    // A is left without children because its only entry leads back to the root, which is already
    // on the way down. B is hidden by its text but stays in the tree with the flag set, so its own
    // children are still read.
    const TKapitelHierarchie *a = root.GetChild(0);
    const TKapitelHierarchie *b = root.GetChild(1);
    EXPECT_EQ(a->Node, u"A"_s);
    EXPECT_EQ(a->Count(), 0);
    EXPECT_FALSE(a->Hidden);
    EXPECT_EQ(b->Node, u"B"_s);
    EXPECT_TRUE(b->Hidden);
    // a chapter listing itself is added once below itself, and ends there
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->GetChild(0)->Node, u"B"_s);
    EXPECT_EQ(b->GetChild(0)->Place, u"4"_s);
    EXPECT_EQ(b->GetChild(0)->Count(), 0);

    QString text;
    // The place 2 selects the row below the root and not the one below B itself. The text is
    // returned although the filter hides that chapter.
    dbs.GetKapitelText(u"DE"_s, u"B"_s, text, u"1"_s, u"2"_s);
    EXPECT_EQ(text, u"secret"_s);
}

// --- orders ----------------------------------------------------------------------------

TEST_F(CatalogueReads, CreateOrderHeader_NumbersPerUserFromOne)
{
    // A fixed time makes the stored date predictable: 4 March 2026 becomes 20260304.
    zubtest::TManualNow now(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    config.WriteString(u"USER\\Bestellung\\ABSENDER1"_s, u"Muster GmbH"_s);
    QString id;
    dbs.CreateOrderHeader(u"anna"_s, u"2"_s, id);
    EXPECT_EQ(id, u"1"_s);
    TZubRecord header;
    ASSERT_TRUE(dbs.ReadOrderHeader(header, u"anna"_s, u"1"_s));
    EXPECT_EQ(header.ValueOrEmpty(u"B_VERSAND"_s), u"2"_s);
    EXPECT_EQ(header.ValueOrEmpty(u"B_ART"_s), u"-1"_s);
    EXPECT_EQ(header.ValueOrEmpty(u"B_DATUM"_s), u"20260304"_s);
    EXPECT_EQ(header.ValueOrEmpty(u"B_ABS1"_s), u"Muster GmbH"_s);

    // the largest number read counts; one that is no number counts as 0
    Add(u"BEST_H"_s, { { u"B_USER"_s, u"bert"_s }, { u"B_SATZID"_s, u"9"_s } });
    Add(u"BEST_H"_s, { { u"B_USER"_s, u"bert"_s }, { u"B_SATZID"_s, u"x"_s } });
    // For bert the numbers 9 and 0 give 9 as the largest, so the next is 10. This must be compared
    // as numbers, since as text the x would sort after the 9. The rows of bert do not affect anna,
    // who gets 2 after her 1.
    dbs.CreateOrderHeader(u"bert"_s, u"-1"_s, id);
    EXPECT_EQ(id, u"10"_s);
    dbs.CreateOrderHeader(u"anna"_s, u"-1"_s, id);
    EXPECT_EQ(id, u"2"_s);
}

TEST_F(CatalogueReads, OrderRows_WithAndWithoutRunningNumber)
{
    for (const QString &row : { u"1"_s, u"2"_s }) {
        Add(u"BESTELL"_s,
            { { u"B_USER"_s, u"anna"_s }, { u"B_SATZID"_s, u"1"_s }, { u"B_LFDNR"_s, row } });
    }
    TZubRecord read;
    // The running number comes before the order number here, but after it in DeleteOrderRows.
    // Without a running number any row of the order will do for reading, and all its rows are
    // meant when deleting.
    EXPECT_TRUE(dbs.ReadOrderRow(read, u"anna"_s, u"2"_s, u"1"_s));
    EXPECT_TRUE(dbs.ReadOrderRow(read, u"anna"_s, std::nullopt, u"1"_s));
    dbs.DeleteOrderRows(u"anna"_s, u"1"_s, u"1"_s);
    TZubRecords rows;
    dbs.ReadOrders(rows, false, u"1"_s, u"anna"_s);
    EXPECT_EQ(Column(rows, u"B_LFDNR"_s), QStringList({ u"2"_s }));
    dbs.DeleteOrderRows(u"anna"_s, u"1"_s, std::nullopt);
    dbs.ReadOrders(rows, false, QString(), u"anna"_s);
    EXPECT_EQ(rows.Count(), 0);
}

TEST_F(CatalogueReads, VersionThresholds_OrderNumberPricesAndPrintIcons)
{
    Add(u"PREISE"_s,
        { { u"P_MATNR"_s, u"M1"_s }, { u"P_MVER"_s, u"1"_s }, { u"P_WKZ"_s, u"EUR"_s },
            { u"P_IDKEY"_s, u"AT"_s }, { u"P_PREIS"_s, u"5.00"_s },
            { u"P_EORDERNO"_s, u"ORD-1"_s } });
    TZubRecord price;
    EXPECT_TRUE(dbs.ReadPriceByOrderNumber(price, u"ORD-1"_s, u"AT"_s, u"EUR"_s));
    AddRow(u"A"_s, u"00010"_s, u"M1"_s);
    QString value;
    // The price is reached through the part of the row: row 00010 leads to M1, and the configured
    // country AT selects its price.
    dbs.GetPriceOfRow(u"A"_s, u"1"_s, value, u"00010"_s);
    EXPECT_EQ(value, u"5.00"_s);

    Open(u"4.8"_s);
    Add(u"PREISE"_s,
        { { u"P_MATNR"_s, u"M1"_s }, { u"P_MVER"_s, u"1"_s }, { u"P_WKZ"_s, u"EUR"_s },
            { u"P_IDKEY"_s, u"AT"_s } });
    // In a 4.8 catalogue the price row is written without an order number, and the same search
    // that succeeded in 6.1 now reports no hit.
    EXPECT_FALSE(dbs.ReadPriceByOrderNumber(price, u"ORD-1"_s, u"AT"_s, u"EUR"_s));
}

TEST_F(CatalogueReads, ReadIconToFile_ReplacesTheFileAndNeedsVersion44ForPrint)
{
    const QString folder = zubtest::NewFolder();
    zubtest::WriteBytes(folder + u"/icon.png"_s, "picture");
    Add(u"ICONS"_s, { { u"I_ICON"_s, u"warn"_s } });
    dbs.WriteBlobFromFile(
        u"ICONS"_s, { u"I_ICON"_s }, nullptr, folder + u"/icon.png"_s, u"I_DATA"_s, { u"warn"_s });
    const QString target = folder + u"/out.png"_s;
    // The old content must be gone after the read, not just written over in part.
    zubtest::WriteBytes(target, "old");
    EXPECT_TRUE(dbs.ReadIconToFile(u"warn"_s, target, false));
    EXPECT_EQ(zubtest::ReadBytes(target), QByteArray("picture"));

    Open(u"4.3"_s);
    EXPECT_FALSE(dbs.ReadIconToFile(u"warn"_s, target, true));
    // The refused call also removes the file that the earlier read left at the target, so a caller
    // cannot mistake the old picture for the result.
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
