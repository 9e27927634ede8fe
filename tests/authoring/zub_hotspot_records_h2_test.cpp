// The hotspot records of table LINKS in a real H2 catalogue: loading with the
// repair of running numbers, numbering of added hotspots, the import from a
// drawing's hotspot file, saving under changed keys, and what a hotspot
// refuses.

#include "authoring/zub_hotspot_records.h"

#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"
#include "viewers/zub_hotspot_files.h"

#include "zub_values_h2_fixture.h"

#include <QFile>
#include <QImage>

using namespace Qt::StringLiterals;

namespace
{

// The tests store rows in LINKS with Store, point a THotSpotListe at one drawing with SetKeys, and
// read the hotspots back through Numbers as "number:text", which also makes the list load. Changes
// stay in the list until Save or DeleteStored is called, so results of a save are checked with a
// second list that reads the database afresh. The keys in Store and SetKeys have to agree, or a
// list finds no rows. The last test works on single hotspots without a database.
class HotspotRecordsH2 : public valuestest::ValuesH2
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the structure update below works on its dbs.
        ValuesH2::SetUp();
        QStringList errors;
        const QStringList tables { u"LINKS"_s };
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();
    }

    // Catalogues written by older tools hold duplicate running numbers: the
    // key constraint goes so that the test can store them.
    void AllowDuplicateNumbers()
    {
        // The cast to a reference throws when the driver is not the H2 one, so the test fails here
        // and does not send H2 statements to another database.
        auto &driver = dynamic_cast<TZubDbsDataBaseH2 &>(dbs.GetDriver());
        driver.RequestWriteAccess(u"LINKS"_s);
        driver.GetConnection().ExecuteSQL(u"alter table links drop primary key"_s);
        // "if exists" lets this pass when dropping the key has already removed the index.
        driver.GetConnection().ExecuteSQL(u"drop index if exists links0"_s);
        driver.ReleaseWriteAccess();
    }

    // Rows differ only in drawing name, number and text. The number is stored as given, so callers
    // pass the five-digit form, such as 00010.
    void Store(const QString &number, const QString &text, const QString &name = u"Z1"_s)
    {
        TZubRecord row;
        row.SetValue(u"L_IMAGES"_s, name);
        row.SetValue(u"L_VER"_s, u"001"_s);
        row.SetValue(u"L_SPRACH"_s, u"DE"_s);
        row.SetValue(u"L_USAGE"_s, u"U1"_s);
        row.SetValue(u"L_LFDNR"_s, number);
        row.SetValue(u"L_TEXT"_s, text);
        row.SetValue(u"L_ART"_s, u"N"_s);
        dbs.InsertRecord(u"LINKS"_s, row);
    }

    // Uses the same usage, language and version as Store. Setting the keys does not load the rows
    // yet.
    void SetKeys(THotSpotListe &list, const QString &name = u"Z1"_s)
    {
        list.SetKeys(&dbs, name, u"U1"_s, u"DE"_s, u"001"_s);
    }

    // Running number and text of each hotspot, in list order.
    static QStringList Numbers(THotSpotListe &list)
    {
        // Counting and reading the items is what loads the list after SetKeys.
        QStringList numbers;
        for (int i = 0; i < list.Count(); ++i) {
            const THotSpot *hotspot = list.GetItem(i);
            numbers.append(hotspot->GetFieldText(u"LINKS"_s, u"L_LFDNR"_s) + u':'
                + hotspot->GetFieldText(u"LINKS"_s, u"L_TEXT"_s));
        }
        return numbers;
    }

    static QString Message(const std::exception &e) { return GetExceptionMessage(e); }
};

TEST_F(HotspotRecordsH2, Loading_MovesADuplicateNumberIntoTheGap)
{
    // Has to run before the second 00010 is stored, which the primary key would refuse.
    AllowDuplicateNumbers();
    Store(u"00020"_s, u"C"_s);
    Store(u"00010"_s, u"A"_s);
    Store(u"00010"_s, u"B"_s);
    // The same number under Z2 must neither show up in the list of Z1 nor count as a duplicate
    // there, hence three entries below.
    Store(u"00010"_s, u"other drawing"_s, u"Z2"_s);

    THotSpotListe list;
    SetKeys(list);
    EXPECT_FALSE(list.IsLoaded());
    const QStringList numbers = Numbers(list);
    ASSERT_EQ(numbers.size(), 3);
    // Which of A and B keeps 00010 is left open, so only the numbers of these two are compared.
    EXPECT_EQ(numbers.at(0).left(6), u"00010:"_s);
    // The free place lies between 00010 and 00020, and the duplicate gets the number halfway: 15.
    EXPECT_EQ(numbers.at(1).left(6), u"00015:"_s);
    EXPECT_EQ(numbers.at(2), u"00020:C"_s);
    EXPECT_TRUE(list.IsLoaded());
    // The repair while loading does not count as a change by the user.
    EXPECT_FALSE(list.IsModified());
}

TEST_F(HotspotRecordsH2, AddedHotspotWithNumberZero_GoesAfterTheLast)
{
    for (const QString &number : { u"00010"_s, u"00020"_s, u"00030"_s, u"00040"_s })
        Store(number, u"T"_s + number);
    THotSpotListe list;
    SetKeys(list);

    auto hotspot = std::make_unique<THotSpot>();
    hotspot->InitNew(dbs);
    // Zero asks Add to choose the number: the last one is 40, so the new hotspot gets 50.
    hotspot->SetLfdNr(0);
    hotspot->SetFieldValue(u"LINKS"_s, u"L_TEXT"_s, u"neu"_s);
    // The list takes over the hotspot; the returned pointer is valid as long as the list keeps it.
    THotSpot *added = list.Add(std::move(hotspot), true);

    EXPECT_EQ(Numbers(list).last(), u"00050:neu"_s);
    // The test did not set drawing name or version on the hotspot, so Add must have filled them in
    // from the keys of the list.
    EXPECT_EQ(added->GetFieldText(u"LINKS"_s, u"L_IMAGES"_s), u"Z1"_s);
    EXPECT_EQ(added->GetFieldText(u"LINKS"_s, u"L_VER"_s), u"001"_s);
    EXPECT_TRUE(list.IsModified());
}

TEST_F(HotspotRecordsH2, ImportFromSenFile_NumbersTheLinksWithText)
{
    const QString folder = m_tmp.path();
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(folder + u"/Z9.png"_s));
    QFile sen(folder + u"/Z9.sen"_s);
    ASSERT_TRUE(sen.open(QIODevice::WriteOnly));
    // The first text is trimmed to "12", the blank second one gives no hotspot, and the third is
    // therefore numbered 2 and not 3.
    sen.write((FormatSenLine(u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"N"_s, u" 12 "_s) + u"\r\n"_s
        + FormatSenLine(u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"N"_s, u"  "_s) + u"\r\n"_s
        + FormatSenLine(u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"G"_s, u"BG-4"_s) + u"\r\n"_s)
                  .toLatin1());
    sen.close();

    THotSpotListe list;
    EXPECT_TRUE(
        list.ImportFromDrawingFile(dbs, folder + u"/Z9.png"_s, u"U1"_s, u"DE"_s, u"001"_s, u"Z9"_s));
    EXPECT_EQ(Numbers(list), (QStringList { u"00001:12"_s, u"00002:BG-4"_s }));
    const THotSpot *second = list.GetItem(1);
    EXPECT_EQ(second->GetFieldText(u"LINKS"_s, u"L_ART"_s), u"G"_s);
    const auto corners = [](const THotSpot &spot) {
        QStringList values;
        // Coordinates are compared as integers, so leading zeros in the stored text make no
        // difference.
        for (const QString &field :
            { u"L_KOORD_L"_s, u"L_KOORD_O"_s, u"L_KOORD_R"_s, u"L_KOORD_U"_s })
            values << QString::number(spot.GetFieldText(u"LINKS"_s, field).toInt());
        return values.join(u',');
    };
    EXPECT_EQ(corners(*second), u"9,10,11,12"_s);
    EXPECT_EQ(second->GetFieldText(u"LINKS"_s, u"L_SPRACH"_s), u"DE"_s);
    EXPECT_EQ(second->GetFieldText(u"LINKS"_s, u"L_USAGE"_s), u"U1"_s);

    // Nothing is written by the import; the save writes both rows.
    THotSpotListe stored;
    SetKeys(stored, u"Z9"_s);
    EXPECT_EQ(stored.Count(), 0);
    list.Save(dbs, nullptr);
    THotSpotListe reread;
    SetKeys(reread, u"Z9"_s);
    EXPECT_EQ(Numbers(reread), (QStringList { u"00001:12"_s, u"00002:BG-4"_s }));
    ASSERT_EQ(reread.Count(), 2);
    EXPECT_EQ(corners(*reread.GetItem(0)), u"1,2,3,4"_s);
    EXPECT_EQ(corners(*reread.GetItem(1)), u"9,10,11,12"_s);
}

TEST_F(HotspotRecordsH2, ChangedDrawingKey_IsSavedByDeleteAndInsert)
{
    Store(u"00010"_s, u"A"_s);
    Store(u"00020"_s, u"B"_s);
    THotSpotListe list;
    SetKeys(list);
    // Changes the key in memory, while StoredName still names the drawing whose rows are in the
    // database. The test has not read the list yet, but both rows arrive under Z3, so they are
    // loaded before the old ones are deleted.
    list.SetImages(u"Z3"_s);
    EXPECT_EQ(list.StoredName(), u"Z1"_s);

    // Deleting comes before saving: after Save the stored name is Z3, and the rows under Z1 could
    // no longer be found through it.
    list.DeleteStored(dbs);
    list.Save(dbs, nullptr);
    EXPECT_EQ(list.StoredName(), u"Z3"_s);

    THotSpotListe old;
    SetKeys(old);
    EXPECT_EQ(old.Count(), 0);
    THotSpotListe moved;
    SetKeys(moved, u"Z3"_s);
    EXPECT_EQ(Numbers(moved), (QStringList { u"00010:A"_s, u"00020:B"_s }));
}

TEST_F(HotspotRecordsH2, HotspotUnderChangedKey_IsNotUpdated)
{
    Store(u"00010"_s, u"A"_s);
    THotSpotListe list;
    SetKeys(list);
    THotSpot *hotspot = list.GetItem(0);
    EXPECT_TRUE(hotspot->HasLanguageUsageKey());
    // The running number belongs to the key, so going from 10 to 30 makes the hotspot point at
    // another row than the one it was loaded from.
    hotspot->SetLfdNr(30);
    try {
        hotspot->Update(dbs, nullptr);
        // ADD_FAILURE records the failure without throwing, so the catch below cannot swallow it.
        ADD_FAILURE() << "updated under a changed key";
    } catch (const std::exception &e) {
        // The expected text goes through the same translation, so the check does not depend on the
        // language.
        EXPECT_EQ(Message(e), TranslateW(u"!!Funktion ist nicht realisiert"_s));
    }
    THotSpotListe reread;
    SetKeys(reread);
    EXPECT_EQ(Numbers(reread), (QStringList { u"00010:A"_s }));

    EXPECT_THROW(hotspot->IsValidKeyValue(u"L_LFDNR"_s, u"1"_s), QKException);
    EXPECT_FALSE(hotspot->IsInUse(dbs));
}

TEST(HotSpot, RunningNumber_IsFiveDigitsAndRefusesBadValues)
{
    THotSpot hotspot;
    hotspot.SetLfdNr(7);
    EXPECT_EQ(hotspot.GetRecord().Value(u"L_LFDNR"_s), u"00007"_s);
    EXPECT_EQ(hotspot.GetLfdNr(), 7);
    try {
        hotspot.SetLfdNr(-1);
        ADD_FAILURE() << "took a negative number";
    } catch (const std::exception &e) {
        EXPECT_EQ(GetExceptionMessage(e), TranslateW(u"!!Ungültige L_LFDNR"_s));
    }
    // The refused -1 leaves the earlier 7 in place.
    EXPECT_EQ(hotspot.GetLfdNr(), 7);

    THotSpot broken;
    broken.SetFieldInt(u"L_LFDNR"_s, 0);
    // SetFieldValue accepts the text unchecked; the error comes when GetLfdNr converts it, and
    // "12a" is not read as 12.
    broken.SetFieldValue(u"LINKS"_s, u"L_LFDNR"_s, u"12a"_s);
    EXPECT_THROW(broken.GetLfdNr(), EConvertError);
}

} // namespace
