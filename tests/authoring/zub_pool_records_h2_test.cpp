// Drawing records and the catalogue node on the demo catalogue in a real H2
// database, with a drawing pool of our own beside the demo's: the entry TP
// with a drawing in no language (two hotspots) and one in DE/3D (one
// hotspot), shown as sheet 2 of TA-1; TQ and TR as sheets 10 and 1 of TA-1;
// TO assigned only to GONE, an assembly without a head row.

#include "authoring/zub_katalog_knoten.h"
#include "authoring/zub_pool_records.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_h2.h"
#include "database/java/zub_jdbc.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "viewers/zub_hotspot_files.h"
#include "zub_demo_h2.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The version of the fixture's own rows unless a test passes another one; renaming tests move rows
// from "1" to "2".
const QString kPoolVersion = u"1"_s;

class PoolRecordsH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp only leaves that function. The macro stops here as
        // well, so no rows are written to a database that did not open.
        ASSERT_NO_FATAL_FAILURE(TDemoH2Test::SetUp());
        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        dbs.StartTransaction();
        AddOwnRows();
        dbs.Commit();
    }

    static TZubRecord Row(const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &[name, value] : values)
            record.SetValue(name, value);
        return record;
    }

    void Insert(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord row = Row(values);
        dbs.InsertRecord(table, row);
    }

    // The head row of an assembly is its KATALOG row with number 00000, which names the assembly
    // itself in K_SACH and K_SVER.
    void Head(const QString &assembly, const QString &version = kPoolVersion)
    {
        Insert(u"KATALOG"_s,
            { { u"K_VARI"_s, assembly }, { u"K_VER"_s, version }, { u"K_LFDNR"_s, u"00000"_s },
                { u"K_SACH"_s, assembly }, { u"K_SVER"_s, version }, { u"K_ART"_s, QString() },
                { u"K_MATNR"_s, u"TM-A"_s }, { u"K_MVER"_s, kPoolVersion },
                { u"K_MENGE"_s, u"1"_s }, { u"K_SEQNR"_s, u"0"_s } });
    }

    // With a sub-assembly the row points to its version 1 and K_ART stays empty; with an empty one
    // it is a plain material row, K_ART "M" and no K_SACH. The number also serves as K_SEQNR.
    void PartRow(const QString &assembly, const QString &lfdnr, const QString &sub)
    {
        Insert(u"KATALOG"_s,
            { { u"K_VARI"_s, assembly }, { u"K_VER"_s, kPoolVersion }, { u"K_LFDNR"_s, lfdnr },
                { u"K_SACH"_s, sub }, { u"K_SVER"_s, sub.isEmpty() ? QString() : kPoolVersion },
                { u"K_ART"_s, sub.isEmpty() ? u"M"_s : QString() }, { u"K_MATNR"_s, u"TM-A"_s },
                { u"K_MVER"_s, kPoolVersion }, { u"K_MENGE"_s, u"1"_s }, { u"K_SEQNR"_s, lfdnr } });
    }

    // Name, version, language and usage together tell drawings apart, so one name can have several
    // rows.
    void Drawing(const QString &name, const QString &language, const QString &usage)
    {
        Insert(u"POOL"_s,
            { { u"P_IMAGES"_s, name }, { u"P_VER"_s, kPoolVersion }, { u"P_SPRACH"_s, language },
                { u"P_USAGE"_s, usage } });
    }

    // The text is made from the number, "00010" giving "T00010", so a hotspot added by a test with
    // another text can be found by it.
    void Hotspot(
        const QString &name, const QString &language, const QString &usage, const QString &number)
    {
        Insert(u"LINKS"_s,
            { { u"L_IMAGES"_s, name }, { u"L_VER"_s, kPoolVersion }, { u"L_SPRACH"_s, language },
                { u"L_USAGE"_s, usage }, { u"L_LFDNR"_s, number }, { u"L_TEXT"_s, u"T"_s + number },
                { u"L_ART"_s, u"N"_s } });
    }

    // A row joins two keys: I_TIFFNAME and I_VER name the assembly, I_IMAGES and I_PVER the
    // drawing it shows.
    void Sheet(const QString &assembly, const QString &sheet, const QString &drawing)
    {
        Insert(u"IMAGES"_s,
            { { u"I_TIFFNAME"_s, assembly }, { u"I_VER"_s, kPoolVersion }, { u"I_BLATT"_s, sheet },
                { u"I_IMAGES"_s, drawing }, { u"I_PVER"_s, kPoolVersion } });
    }

    void Entry(const QString &name)
    {
        Insert(u"POOLENTRY"_s, { { u"PE_IMAGES"_s, name }, { u"PE_VER"_s, kPoolVersion } });
    }

    void AddOwnRows()
    {
        Insert(u"MAT"_s, { { u"M_MATNR"_s, u"TM-A"_s }, { u"M_VER"_s, kPoolVersion } });
        Head(u"TA-1"_s);
        PartRow(u"TA-1"_s, u"00001"_s, QString());
        PartRow(u"TA-1"_s, u"00002"_s, u"TA-SUB"_s);
        // Each entry gets a drawing without language; only TP receives a second one below.
        for (const QString &name : { u"TP"_s, u"TQ"_s, u"TR"_s, u"TO"_s }) {
            Entry(name);
            Drawing(name, QString(), QString());
        }
        Drawing(u"TP"_s, u"DE"_s, u"3D"_s);
        Hotspot(u"TP"_s, QString(), QString(), u"00010"_s);
        Hotspot(u"TP"_s, QString(), QString(), u"00020"_s);
        Hotspot(u"TP"_s, u"DE"_s, u"3D"_s, u"00010"_s);
        Hotspot(u"TO"_s, QString(), QString(), u"00010"_s);
        // Inserted as 2, 10, 1, so neither the order of insertion nor that of text (1, 10, 2)
        // passes for the natural order 1, 2, 10.
        Sheet(u"TA-1"_s, u"2"_s, u"TP"_s);
        Sheet(u"TA-1"_s, u"10"_s, u"TQ"_s);
        Sheet(u"TA-1"_s, u"1"_s, u"TR"_s);
        // No head row is written for GONE, which is what lets the entry TO be deleted although two
        // sheets show it.
        Sheet(u"GONE"_s, u"1"_s, u"TO"_s);
        Sheet(u"GONE"_s, u"2"_s, u"TO"_s);
    }

    // Takes the field names before the values, while ReadRecords wants the values first; the two
    // lists pair up by position.
    int Count(const QString &table, const QStringList &names, const QStringList &values)
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, table, values, names);
        return rows.Count();
    }
    // Counts the hotspots of all languages and usages of the drawing; LinksOf narrows this to one
    // language, where an empty string stands for the rows without one.
    int Links(const QString &name, const QString &version = kPoolVersion)
    {
        return Count(u"LINKS"_s, { u"L_IMAGES"_s, u"L_VER"_s }, { name, version });
    }
    int LinksOf(const QString &name, const QString &version, const QString &language)
    {
        return Count(
            u"LINKS"_s, { u"L_IMAGES"_s, u"L_VER"_s, u"L_SPRACH"_s }, { name, version, language });
    }
    int SheetsOf(const QString &name, const QString &version = kPoolVersion)
    {
        return Count(u"IMAGES"_s, { u"I_IMAGES"_s, u"I_PVER"_s }, { name, version });
    }
    TZubRecords AllRows(const QString &table)
    {
        TZubRecords rows;
        dbs.ReadAllRecords(rows, table);
        return rows;
    }

    // A reference into the description held by the configuration, not a copy: a change to its
    // index is seen by whatever reads that description.
    TZubDataBaseTable &PoolTable()
    {
        return *config.GetDataBaseDescriptionRef()->GetDescription()->FindTable(u"POOL"_s);
    }

    // The number of values has to match the pool's key: four fields normally, two while
    // PoolKeyWithoutLanguage is active, when language and usage are dropped. A failed assertion
    // leaves only this helper, and the calling test goes on.
    void LoadDrawing(TPoolZeichnung &drawing, const QString &name, const QString &language = {},
        const QString &usage = {})
    {
        if (drawing.HasLanguageUsageKey() || PoolTable().GetPrimaryIndex()->Fields.size() == 4)
            drawing.LoadByKeyValues(dbs, { name, kPoolVersion, language, usage });
        else
            drawing.LoadByKeyValues(dbs, { name, kPoolVersion });
        ASSERT_TRUE(drawing.Errors().IsEmpty()) << name.toStdString();
    }
};

// The pool's key without language and usage, for the length of one test.
class PoolKeyWithoutLanguage
{
public:
    // The members are initialised in the order of their declaration, so m_fields has copied the
    // full key before the body shortens it.
    explicit PoolKeyWithoutLanguage(TZubDataBaseTable &table)
        : m_index(*table.GetPrimaryIndex())
        , m_fields(m_index.Fields)
    {
        m_index.Fields = QStringList { u"P_IMAGES"_s, u"P_VER"_s };
    }
    // Puts the key back however the test ends, also when an ASSERT returns early. The table's
    // index must still exist then.
    ~PoolKeyWithoutLanguage() { m_index.Fields = m_fields; }

private:
    TZubDataBaseIndex &m_index;
    QStringList m_fields;
};

TEST_F(PoolRecordsH2, RenamingADrawingWithoutLanguageKey_RewritesAllItsHotspotsAndSheets)
{
    // one drawing of its name only: the key without language finds one row
    Hotspot(u"TR"_s, u"DE"_s, u"3D"_s, u"00010"_s);
    Hotspot(u"TR"_s, QString(), QString(), u"00010"_s);
    // Has to stand before the drawing is loaded, since the key in force decides how it is looked
    // up; being declared first, it is also destroyed after the drawing.
    PoolKeyWithoutLanguage key(PoolTable());
    TPoolZeichnung drawing;
    LoadDrawing(drawing, u"TR"_s);
    ASSERT_FALSE(drawing.HasLanguageUsageKey());

    drawing.SetImages(u"TR-NEU"_s);
    drawing.Update(dbs, nullptr);

    EXPECT_EQ(Links(u"TR"_s), 0);
    // Both hotspots have moved, the one in DE/3D and the one without language, because the short
    // key does not tell them apart.
    EXPECT_EQ(Links(u"TR-NEU"_s), 2);
    EXPECT_EQ(SheetsOf(u"TR"_s), 0);
    EXPECT_EQ(SheetsOf(u"TR-NEU"_s), 1);
    EXPECT_EQ(Count(u"POOL"_s, { u"P_IMAGES"_s }, { u"TR-NEU"_s }), 1);
    // the hotspot list reads under the new name from now on
    EXPECT_EQ(drawing.Hotspots().Count(), 1);
}

TEST_F(PoolRecordsH2, RenamingADrawingWithLanguageKey_RewritesOnlyThatLanguagesHotspots)
{
    TPoolZeichnung drawing;
    LoadDrawing(drawing, u"TP"_s, u"DE"_s, u"3D"_s);
    ASSERT_TRUE(drawing.HasLanguageUsageKey());
    EXPECT_EQ(drawing.GetSprach(), u"DE"_s);

    // The version is part of the key, so changing it is a renaming as much as a new name would be.
    drawing.SetVer(u"2"_s);
    drawing.Update(dbs, nullptr);

    // The one DE hotspot has moved to version 2, while the two without language stay at version 1.
    EXPECT_EQ(LinksOf(u"TP"_s, u"2"_s, u"DE"_s), 1);
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, u"DE"_s), 0);
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, QString()), 2);
    // the sheets follow the pool entry, not one language of it
    EXPECT_EQ(SheetsOf(u"TP"_s), 1);
    EXPECT_EQ(SheetsOf(u"TP"_s, u"2"_s), 0);
}

TEST_F(PoolRecordsH2, RenamingAPoolEntry_CarriesTheKeyToDrawingsHotspotsAndSheets)
{
    TPoolEntry entry;
    entry.LoadByKeyValues(dbs, { u"TP"_s, kPoolVersion });
    ASSERT_TRUE(entry.Errors().IsEmpty());
    // Loading by key values without an error does not yet mark the entry as loaded.
    EXPECT_FALSE(entry.IsLoaded());
    entry.SetFieldValue(u"POOLENTRY"_s, u"PE_IMAGES"_s, u"TPX"_s);
    entry.Update(dbs, nullptr);

    EXPECT_EQ(Count(u"POOLENTRY"_s, { u"PE_IMAGES"_s }, { u"TPX"_s }), 1);
    // Both drawings of TP follow, the one without language and the one in DE/3D.
    EXPECT_EQ(Count(u"POOL"_s, { u"P_IMAGES"_s }, { u"TPX"_s }), 2);
    EXPECT_EQ(Count(u"POOL"_s, { u"P_IMAGES"_s }, { u"TP"_s }), 0);
    // Two hotspots without language and one in DE make three.
    EXPECT_EQ(Links(u"TPX"_s), 3);
    EXPECT_EQ(Links(u"TP"_s), 0);
    EXPECT_EQ(SheetsOf(u"TPX"_s), 1);
    EXPECT_EQ(SheetsOf(u"TP"_s), 0);
}

TEST_F(PoolRecordsH2, LoadPictureFile_MissingEmptyAndRealFile)
{
    TPoolZeichnung drawing;
    LoadDrawing(drawing, u"TP"_s);

    // A missing file is refused before anything is touched: the two old hotspots stay and the
    // drawing does not count as modified.
    EXPECT_FALSE(drawing.LoadPictureFile(dbs, folder + u"/missing.png"_s));
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, QString()), 2);
    EXPECT_FALSE(drawing.IsModified());

    // a picture with a hotspot file beside it
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString file = folder + u"/TP.png"_s;
    ASSERT_TRUE(picture.save(file));
    QFile sen(folder + u"/TP.sen"_s);
    ASSERT_TRUE(sen.open(QIODevice::WriteOnly));
    // One line for one hotspot: four coordinates, the type and the text "55", by which the
    // imported row is found below.
    sen.write(
        (FormatSenLine(u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"N"_s, u"55"_s) + u"\r\n"_s).toLatin1());
    sen.close();
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Kept for comparing with the blob, which has to hold the file's own bytes and not a picture
    // encoded again.
    const QByteArray bytes = original.readAll();

    EXPECT_TRUE(drawing.LoadPictureFile(dbs, file));
    QBuffer stored;
    stored.open(QIODevice::ReadWrite);
    ASSERT_TRUE(
        dbs.ReadBlobToStream(u"POOL"_s, { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s },
            stored, u"P_DATA"_s, { u"TP"_s, kPoolVersion, QString(), QString() }));
    EXPECT_EQ(stored.data(), bytes);
    // The hotspots from the file replace the old ones, they do not join them: two before, one now.
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, QString()), 1);
    EXPECT_EQ(Count(u"LINKS"_s, { u"L_IMAGES"_s, u"L_TEXT"_s, u"L_SPRACH"_s },
                  { u"TP"_s, u"55"_s, QString() }),
        1);
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, u"DE"_s), 1) << "another language's hotspots stay";

    // An empty name, unlike a missing file, succeeds: it removes the hotspots of this drawing and
    // marks the drawing and its hotspots as changed.
    EXPECT_TRUE(drawing.LoadPictureFile(dbs, QString()));
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, QString()), 0);
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, u"DE"_s), 1);
    EXPECT_TRUE(drawing.IsModified());
    EXPECT_TRUE(drawing.IsHotspotsChanged());
}

TEST_F(PoolRecordsH2, HotspotChange_EmptiesTheWebInfoOfTheDrawing)
{
    // the catalogue keeps the hotspots for the web in a system field
    auto &driver = dynamic_cast<TZubDbsDataBaseH2 &>(dbs.GetDriver());
    // The statement goes past the catalogue straight to the connection, so write access is
    // requested and released by hand around it.
    driver.RequestWriteAccess(u"POOL"_s);
    driver.GetConnection().ExecuteSQL(u"alter table pool add column p_webinfo varchar(50)"_s);
    driver.ReleaseWriteAccess();
    // The column alone is not enough: the field must also be in the description through which the
    // catalogue knows its tables.
    TZubDataBaseField *webInfo = config.GetDataBaseDescriptionRef()->GetDescription()->AddField(
        u"POOL"_s, u"P_WEBINFO"_s, u"!!Bemerkung"_s, 50, FeldTyp::String, 8 | 1, 0, false);
    ASSERT_NE(webInfo, nullptr);
    TZubRecord row = Row({ { u"P_WEBINFO"_s, u"map"_s } });
    dbs.UpdateRecord(u"POOL"_s, { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s }, nullptr,
        row, { u"TP"_s, kPoolVersion, QString(), QString() });
    // Reads the row again on each call, so it shows what is stored and not what a drawing object
    // holds.
    const auto webInfoNow = [&] {
        TZubRecord stored;
        dbs.ReadRecord(stored, u"POOL"_s, { u"TP"_s, kPoolVersion, QString(), QString() },
            { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s });
        return stored.ValueOrEmpty(u"P_WEBINFO"_s);
    };
    ASSERT_EQ(webInfoNow(), u"map"_s);

    TPoolZeichnung drawing;
    LoadDrawing(drawing, u"TP"_s);
    // An update without a hotspot change comes first, to show that updating alone does not empty
    // the field.
    drawing.Update(dbs, nullptr);
    EXPECT_EQ(webInfoNow(), u"map"_s) << "no hotspot changed";

    auto hotspot = std::make_unique<THotSpot>();
    hotspot->InitNew(dbs);
    hotspot->SetLfdNr(0);
    hotspot->SetFieldValue(u"LINKS"_s, u"L_TEXT"_s, u"neu"_s);
    // The list takes over the hotspot; the local pointer is empty from here on.
    drawing.Hotspots().Add(std::move(hotspot), true);
    // The change is announced explicitly before the update, in contrast to the first update, which
    // left the field as it was.
    drawing.SetHotspotsChanged(true);
    drawing.Update(dbs, nullptr);

    EXPECT_EQ(webInfoNow(), QString());
    EXPECT_EQ(LinksOf(u"TP"_s, kPoolVersion, QString()), 3);
    EXPECT_EQ(Count(u"LINKS"_s, { u"L_IMAGES"_s, u"L_TEXT"_s }, { u"TP"_s, u"neu"_s }), 1);
}

TEST_F(PoolRecordsH2, DeletingAnEntryShownByAStoredAssembly_IsRefusedAndChangesNothing)
{
    // The three tables are read before the attempt, so that their row counts can be compared after
    // it.
    const TZubRecords pool = AllRows(u"POOL"_s);
    const TZubRecords links = AllRows(u"LINKS"_s);
    const TZubRecords sheets = AllRows(u"IMAGES"_s);
    TPoolEntry entry;
    entry.LoadByKeyValues(dbs, { u"TP"_s, kPoolVersion });
    // TA-1 has a head row and shows TP as its sheet 2, so the entry counts as in use.
    EXPECT_TRUE(entry.IsInUse(dbs));
    EXPECT_THROW(entry.Delete(dbs), QKException);
    EXPECT_EQ(AllRows(u"POOL"_s).Count(), pool.Count());
    EXPECT_EQ(AllRows(u"LINKS"_s).Count(), links.Count());
    EXPECT_EQ(AllRows(u"IMAGES"_s).Count(), sheets.Count());
    EXPECT_EQ(Count(u"POOLENTRY"_s, { u"PE_IMAGES"_s }, { u"TP"_s }), 1);
    // The refusal leaves no transaction open; otherwise later writes would run inside it.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(PoolRecordsH2, DeletingAnEntryOfAssembliesWithoutHeadRows_TakesItsSheetsAlong)
{
    TPoolEntry entry;
    entry.LoadByKeyValues(dbs, { u"TO"_s, kPoolVersion });
    // The two sheets that show TO belong to GONE, which has no head row, so they do not block the
    // deletion but go with the entry.
    entry.Delete(dbs);
    EXPECT_EQ(Count(u"POOLENTRY"_s, { u"PE_IMAGES"_s }, { u"TO"_s }), 0);
    EXPECT_EQ(Count(u"POOL"_s, { u"P_IMAGES"_s }, { u"TO"_s }), 0);
    EXPECT_EQ(Links(u"TO"_s), 0);
    EXPECT_EQ(SheetsOf(u"TO"_s), 0);
    EXPECT_EQ(SheetsOf(u"TP"_s), 1) << "other entries keep their sheets";
}

TEST_F(PoolRecordsH2, Sheets_ComeInNaturalOrderWithTheirPoolEntries)
{
    TKnotenZeichnungen sheets;
    sheets.SetAssembly(dbs, u"TA-1"_s, kPoolVersion);
    // Naming the assembly loads nothing yet; the sheets are there once they are asked for.
    EXPECT_FALSE(sheets.IsLoaded());
    ASSERT_EQ(sheets.Count(), 3);
    QStringList order;
    for (int i = 0; i < sheets.Count(); ++i)
        order << sheets.GetItem(i)->GetFieldText(u"IMAGES"_s, u"I_BLATT"_s);
    EXPECT_EQ(order, (QStringList { u"1"_s, u"2"_s, u"10"_s }));
    EXPECT_EQ(sheets.StoredCount(), 3);
    // The working sheet and the stored one are separate objects, so there is something to compare
    // an edited sheet with.
    EXPECT_NE(sheets.GetItem(0), sheets.GetStoredItem(0));
    EXPECT_TRUE(sheets.PageNumberAutomatic());
    EXPECT_TRUE(sheets.IsValid());

    TKnotenZeichnungen copy;
    copy.SetAssembly(dbs, u"TA-1"_s, kPoolVersion);
    // The target is filled first, because an assignment that only added would then give 6 sheets
    // and not 3.
    ASSERT_EQ(copy.Count(), 3);
    copy.Assign(sheets);
    EXPECT_EQ(copy.Count(), 3) << "an assignment replaces the sheets, it adds none";
    EXPECT_EQ(copy.StoredCount(), 3);

    TKnotenZeichnung *second = sheets.GetItem(1);
    EXPECT_EQ(second->GetPoolEntry().GetImages(), u"TP"_s);
    // only table IMAGES is served
    EXPECT_EQ(second->GetFieldText(u"POOL"_s, u"I_BLATT"_s), QString());
    EXPECT_FALSE(second->HasField(u"POOL"_s, u"I_BLATT"_s));
    // Writing under another table's name has no effect: the sheet number is still 2 afterwards.
    second->SetFieldValue(u"POOL"_s, u"I_BLATT"_s, u"99"_s);
    EXPECT_EQ(second->GetFieldText(u"IMAGES"_s, u"I_BLATT"_s), u"2"_s);
}

TEST_F(PoolRecordsH2, CatalogueNode_RootReadsNothing)
{
    TKatalogKnoten root;
    // The language before anything is loaded; LoadFromDB replaces it with the one passed in.
    EXPECT_EQ(root.Language(), u"undefined"_s);
    EXPECT_FALSE(root.IsValid()) << "a node without a database";
    root.LoadFromDB(dbs, u"0"_s, QString(), QString());
    EXPECT_TRUE(root.IsRoot());
    EXPECT_EQ(root.GetVari(), u"0"_s);
    EXPECT_EQ(root.GetVer(), QString());
    EXPECT_TRUE(root.HeadData().Errors().IsEmpty()) << "no head row was looked for";
    TKatalogKnotenList list;
    // The root has neither parents nor other versions, so both calls leave the list empty.
    root.ParentAssemblies(dbs, list, QString(), QString());
    root.OtherVersions(dbs, list, QString(), QString());
    EXPECT_EQ(list.Count(), 0);

    TKatalogKnoten placeholder;
    // The placeholder name is kept as given, together with its language.
    placeholder.LoadFromDB(dbs, u"$$"_s, u"EN"_s, QString());
    EXPECT_EQ(placeholder.GetVari(), u"$$"_s);
    EXPECT_EQ(placeholder.Language(), u"EN"_s);
}

TEST_F(PoolRecordsH2, CatalogueNode_FieldSetterRenamesEntriesAndSheets_SetKVariDoesNot)
{
    TKatalogKnoten node;
    node.LoadFromDB(dbs, u"TA-1"_s, QString(), kPoolVersion);
    // Setting the field through the head data passes the new name on to parts list and sheets,
    // which would otherwise still carry the old key.
    node.HeadData().SetFieldValue(u"KATALOG"_s, u"K_VARI"_s, u"TA-9"_s);
    // TA-1 has three KATALOG rows, but the head row is not an entry of the parts list.
    ASSERT_EQ(node.PartsList().Count(), 2);
    for (int i = 0; i < node.PartsList().Count(); ++i)
        EXPECT_EQ(node.PartsList().GetEntry(i)->GetKVari(), u"TA-9"_s);
    ASSERT_EQ(node.Sheets().Count(), 3);
    for (int i = 0; i < node.Sheets().Count(); ++i)
        EXPECT_EQ(node.Sheets().GetItem(i)->GetFieldText(u"IMAGES"_s, u"I_TIFFNAME"_s), u"TA-9"_s);
    EXPECT_TRUE(node.Sheets().IsModified());

    TKatalogKnoten other;
    other.LoadFromDB(dbs, u"TA-1"_s, QString(), kPoolVersion);
    // This setter changes the head data alone: the node answers to TA-8, while its entries and
    // sheets keep TA-1.
    other.HeadData().SetKVari(u"TA-8"_s);
    EXPECT_EQ(other.GetVari(), u"TA-8"_s);
    EXPECT_EQ(other.PartsList().GetEntry(0)->GetKVari(), u"TA-1"_s);
    EXPECT_EQ(other.Sheets().GetItem(0)->GetFieldText(u"IMAGES"_s, u"I_TIFFNAME"_s), u"TA-1"_s);

    // an assigned copy follows its own head data, not the original's
    TKatalogKnoten copy;
    copy.Assign(&dbs, other);
    // Changing the copy must reach the copy's entries only; had the link to the original's head
    // data been copied, other would show version 7 or the copy would not.
    copy.HeadData().SetFieldValue(u"KATALOG"_s, u"K_VER"_s, u"7"_s);
    EXPECT_EQ(copy.PartsList().GetEntry(0)->GetKVer(), u"7"_s);
    EXPECT_EQ(other.PartsList().GetEntry(0)->GetKVer(), kPoolVersion);
}

TEST_F(PoolRecordsH2, CatalogueNode_AssembliesAroundIt)
{
    Head(u"TA-SUB"_s);
    Head(u"TA-SUB"_s, u"2"_s);
    Head(u"TA-P"_s);
    // TA-P uses TA-SUB three times and has one material row in between, which is not an assembly
    // and must not be counted.
    PartRow(u"TA-P"_s, u"00001"_s, u"TA-SUB"_s);
    PartRow(u"TA-P"_s, u"00002"_s, QString());
    PartRow(u"TA-P"_s, u"00003"_s, u"TA-SUB"_s);
    PartRow(u"TA-P"_s, u"00004"_s, u"TA-SUB"_s);

    TKatalogKnoten parent;
    parent.LoadFromDB(dbs, u"TA-P"_s, QString(), kPoolVersion);
    TKatalogKnotenList children;
    parent.ChildAssemblies(children, false);
    EXPECT_EQ(children.Count(), 3);
    // With true, repeated assemblies appear once. The same list is passed again and ends with 1
    // item and not 4, so it is filled anew.
    parent.ChildAssemblies(children, true);
    ASSERT_EQ(children.Count(), 1);
    EXPECT_EQ(children.GetItem(0)->GetVari(), u"TA-SUB"_s);
    EXPECT_EQ(children.IndexOfKey(u"TA-SUB"_s, kPoolVersion), 0);

    TKatalogKnoten sub;
    sub.LoadFromDB(dbs, u"TA-SUB"_s, QString(), kPoolVersion);
    EXPECT_TRUE(sub.IsValid());
    TKatalogKnotenList parents;
    sub.ParentAssemblies(dbs, parents, QString(), QString());
    QStringList names;
    for (int i = 0; i < parents.Count(); ++i)
        names << parents.GetItem(i)->GetVari();
    // Sorted because the order of the parents is not fixed. A parent appears once for each row
    // that uses the assembly, so TA-P comes three times.
    names.sort();
    EXPECT_EQ(names, (QStringList { u"TA-1"_s, u"TA-P"_s, u"TA-P"_s, u"TA-P"_s }));
    TKatalogKnotenList withoutP;
    // Leaving out the parent removes all three of its rows, not just one.
    sub.ParentAssembliesExcept(dbs, withoutP, &parent);
    ASSERT_EQ(withoutP.Count(), 1);
    EXPECT_EQ(withoutP.GetItem(0)->GetVari(), u"TA-1"_s);

    TKatalogKnotenList versions;
    // The version passed in is left out, so of versions 1 and 2 only 2 remains.
    sub.OtherVersions(dbs, versions, u"TA-SUB"_s, kPoolVersion);
    ASSERT_EQ(versions.Count(), 1);
    EXPECT_EQ(versions.GetItem(0)->GetVer(), u"2"_s);
}

// --- temporary pictures, without a database -------------------------------------------

TEST(PoolDrawingPicture, CopyOfATemporaryPicture_OwnsItsOwnFileAndSenCompanion)
{
    const QString folder = zubtest::NewFolder();
    const QString file = folder + u"/pic.png"_s;
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    QFile sen(folder + u"/pic.SEN"_s);
    ASSERT_TRUE(sen.open(QIODevice::WriteOnly));
    sen.write("x");
    sen.close();

    auto original = std::make_unique<TPoolZeichnung>();
    // With true the record owns the file and deletes it, together with the SEN file beside it,
    // when it is destroyed.
    original->SetPictureFile(file, true);
    auto copy = std::make_unique<TPoolZeichnung>();
    copy->CopyFrom(nullptr, *original);
    const QString copied = copy->PictureFile();
    ASSERT_NE(copied, file);
    EXPECT_TRUE(copy->IsTemporaryFile());
    EXPECT_TRUE(QFile::exists(copied));
    // The companion has the picture's name with only the last extension exchanged, so a.b.png
    // would go with a.b.SEN.
    const QString copiedSen
        = QFileInfo(copied).path() + u'/' + QFileInfo(copied).completeBaseName() + u".SEN"_s;
    EXPECT_TRUE(QFile::exists(copiedSen));

    // The copy goes first: its own two files vanish while the original's are untouched, which
    // shared files would not allow.
    copy.reset();
    EXPECT_FALSE(QFile::exists(copied));
    EXPECT_FALSE(QFile::exists(copiedSen));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QFile::exists(folder + u"/pic.SEN"_s));

    original.reset();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(folder + u"/pic.SEN"_s));

    // a picture the record does not own stays
    ASSERT_TRUE(picture.save(file));
    {
        // The inner block ends the record's life before the check, so its destructor has already
        // run.
        TPoolZeichnung borrowed;
        borrowed.SetPictureFile(file, false);
    }
    EXPECT_TRUE(QFile::exists(file));
}

} // namespace
