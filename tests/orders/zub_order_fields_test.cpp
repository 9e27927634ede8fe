// The order columns: their keys and match keys, the best match of a stored
// column, the column count, and the layout written to a real project file and
// read back in both stored forms.

#include "orders/zub_order_fields.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "model/zub_parts_list_layout.h"

#include "support/zub_h2_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The newer layout, with one name per item kind, goes under the first key and the older layout,
// with one name per column, under the second. WriteToConfig takes both keys in this order.
const QString SimpleKey = u"DATABASE\\BestellfelderSimple"_s;
const QString OldKey = u"DATABASE\\Bestellfelder"_s;

// A project file of the database version in a folder of the test's own; the
// configuration opened on it. Nothing here opens the database.
class OrderFieldsConfig : public testing::Test
{
protected:
    void SetUp() override { Open(u"6.1"_s); }

    // Builds the project file, lets edit write into it, then opens it. The result stays in config
    // and m_path because gtest's ASSERT macros need a function that returns void. SetUp has
    // already opened version 6.1, so a test that calls this again replaces that configuration with
    // its own.
    void Open(const QString &version, const std::function<void(TZubConfigXMLFast &)> &edit = {})
    {
        ASSERT_TRUE(m_tmp.isValid());
        TZubConfigXMLFast project;
        m_path = zubtest::BeginH2Project(project, m_tmp.path(), version);
        if (edit)
            edit(project);
        // The project object finishes its writing, the edits included, before another object opens
        // the same path below. The other order could read a file without them.
        project.EndCache();
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(m_path, true));
    }
    // The same file through a new configuration object.
    std::unique_ptr<TZubConfigExe> Reopened()
    {
        auto reopened = std::make_unique<TZubConfigExe>();
        // EXPECT instead of ASSERT, since this function returns a value.
        EXPECT_TRUE(reopened->OpenConfigFile(m_path, true));
        return reopened;
    }

    std::unique_ptr<TZubConfigExe> config;

private:
    QTemporaryDir m_tmp;
    QString m_path;
};

// Adds a column named for kinds 0 and 1; kinds 2 and 3 keep what a new entry has. The list owns
// the entry, so the returned pointer serves later changes only while the entry stays in the list.
TStuecklistenFeldTyp *AddColumn(TStuecklistenFelderTyp &list, const QString &kind0,
    const QString &kind1 = QString(), bool usage = false)
{
    auto entry = std::make_unique<TStuecklistenFeldTyp>();
    entry->SetTypName(BasketItemKind::Mechanik, kind0);
    entry->SetTypName(BasketItemKind::EDocu, kind1);
    entry->Verwendungsfeld = usage;
    // Taken before the move, because entry is null afterwards.
    TStuecklistenFeldTyp *added = entry.get();
    list.Add(std::move(entry));
    return added;
}

// Every stored setting of an entry, for comparisons.
QStringList Settings(const TStuecklistenFeldTyp &e)
{
    QStringList s;
    for (int kind = 0; kind < BasketItemKind::Count; ++kind)
        s += e.Names.GetName(kind);
    // Flags become "0" or "1". A delimiter of QChar(0) becomes a string of one character, not an
    // empty one, so it still differs from a delimiter that was dropped.
    s += { e.Text.GetText(u"DE"_s), e.Text.GetText(u"EN"_s), QString::number(e.CharCase),
        QString::number(e.StdBreite), QString::number(e.Breite), QString::number(e.StdText),
        QString::number(e.Verwendungsfeld), QString::number(e.Visible), QString::number(e.MussFeld),
        QString::number(e.Editing), e.URLParamName, QString::number(e.InExport),
        QString::number(e.NoManEdit), QString::number(e.Accumulation), e.ExportName,
        QString::number(e.AddData), QString::number(e.ExtendedBaugruppe.Type),
        e.ExtendedBaugruppe.GetCode(), QString(e.ExtendedBaugruppe.Delimiter) };
    return s;
}

// --- keys --------------------------------------------------------------------------

TEST(OrderFieldKeys, GetKey_UsageSuffixOnlyOnTheCataloguePart)
{
    TStuecklistenFelderTyp list;
    TStuecklistenFeldTyp &column = *AddColumn(list, u"T.F"_s, u"U.G"_s, true);
    EXPECT_EQ(column.GetKey(0, true), u"T.F.V"_s) << "the standard source (Type 1)";
    EXPECT_EQ(column.GetKey(0, false), u"T.F"_s);
    EXPECT_EQ(column.GetFieldKey(0, true), u"F.V"_s);
    EXPECT_EQ(column.GetKey(1, true), u"U.G"_s) << "kinds 1 to 3 never carry a suffix";

    // With Type 3 the source's code replaces the V of the standard source. 11X20 is Enabled 1,
    // EbenenNo 1, TypName X, LevelCorrection 2 and a last 0 for which nothing is set here.
    column.ExtendedBaugruppe.Type = 3;
    column.ExtendedBaugruppe.Enabled = true;
    column.ExtendedBaugruppe.EbenenNo = 1;
    column.ExtendedBaugruppe.TypName = u"X"_s;
    column.ExtendedBaugruppe.LevelCorrection = 2;
    EXPECT_EQ(column.GetKey(0, true), u"T.F.11X20"_s);
    EXPECT_EQ(column.GetKey(1, true), u"U.G"_s);

    EXPECT_EQ(column.GetTableName(0), u"T"_s);
    EXPECT_EQ(column.GetFieldName(0), u"F"_s);
    EXPECT_EQ(column.GetFieldName(2), QString()) << "no name, no point";
    EXPECT_TRUE(column.IsEmptyField(2));
}

// The two directions treat the unknown differently: a number past the last kind gives an empty
// name, but an unknown or empty name gives kind 0. A caller of ItemKindByName therefore can't tell
// Mechanik from a misspelt name.
TEST(OrderFieldKeys, ItemKinds_UnknownNamesReadAsMechanik)
{
    EXPECT_EQ(ItemKindName(3), u"Variant"_s);
    EXPECT_EQ(ItemKindName(4), QString());
    EXPECT_EQ(ItemKindByName(u"EDocu"_s), 1);
    EXPECT_EQ(ItemKindByName(u"edocu"_s), 0) << "case-sensitive";
    EXPECT_EQ(ItemKindByName(QString()), 0);
}

TEST_F(OrderFieldsConfig, GetCode_ReadFromAnEmptyKeyAndAtCreation)
{
    // The two codes differ in their first digit alone: 0100 is a source as created, with Enabled
    // off, and 1100 is one read from a key that holds nothing.
    TConfigDataFromHigherLevel created;
    EXPECT_EQ(created.GetCode(), u"0100"_s);
    TConfigDataFromHigherLevel read;
    read.ReadFromConfig(*config, u"DATABASE\\Nothing\\Here"_s);
    EXPECT_EQ(read.GetCode(), u"1100"_s) << "Enabled reads true when missing";
    EXPECT_EQ(read.Delimiter, QChar(u';'));

    TStuecklistenFelderTyp list;
    TStuecklistenFeldTyp &column = *AddColumn(list, u"T.F"_s, u"U.G"_s, true);
    column.ExtendedBaugruppe = read;
    // The match key is the kind 0 key with its suffix, then & and the source's code, then | and
    // the kind 1 key. The code is 1100 because the source that was read has replaced the created
    // one.
    EXPECT_EQ(column.GetMatchKey(), u"T.F.V&1100|U.G"_s);
}

TEST(OrderFieldKeys, FindBestMatch_ScoresTheParts)
{
    TStuecklistenFelderTyp list;
    TStuecklistenFeldTyp *first = AddColumn(list, u"A.B"_s, u"X"_s);
    AddColumn(list, u"Y"_s, u"C.D"_s);
    // The first column matches in its kind 0 part and scores 15, the second in its kind 1 part and
    // scores 10. The catalogue part weighs more, so the first column wins.
    EXPECT_EQ(list.FindBestMatch(u"A.B|C.D"_s), first) << "15 against 10";
    EXPECT_EQ(list.FindBestMatch(u"Q|R"_s), nullptr) << "nothing scores";

    TStuecklistenFelderTyp usage;
    AddColumn(usage, u"A.B"_s, u"Z"_s);
    TStuecklistenFeldTyp *other = AddColumn(usage, u"A.B"_s, u"C.D"_s, true);
    other->ExtendedBaugruppe.Enabled = true;
    other->ExtendedBaugruppe.EbenenNo = 2;
    // Pins the key the scores below rest on: the code 1200 differs from the 1 that is searched
    // for, so the first part counts as the same field from another source and not as a full match.
    ASSERT_EQ(other->GetMatchKey(), u"A.B.V&1200|C.D"_s);
    // 12 (same field, other source) + 10 beats 0 + 0 of the first
    EXPECT_EQ(usage.FindBestMatch(u"A.B.V&1|C.D"_s), other);
    EXPECT_EQ(usage.FindBestMatch(other->GetMatchKey()), other) << "an exact match";
}

TEST_F(OrderFieldsConfig, ColumnCount_PositionAndTotalColumns)
{
    TStuecklistenFelderTyp list;
    AddColumn(list, u"MAT.M_MATNR"_s);
    AddColumn(list, u"KATALOG.K_MENGE"_s);
    AddColumn(list, u"PREISE.P_PREIS"_s);
    AddColumn(list, u"MAT.M_BESTNR"_s)->Visible = false;
    EXPECT_EQ(list.ColumnCount(false, *config), 4);
    // The total column needs both the argument and the configuration value: the count rises from 4
    // to 5 only once Gesamtpreis is on and the first argument is true.
    EXPECT_EQ(list.ColumnCount(true, *config), 4) << "Gesamtpreis is off";
    config->WriteBool(u"DATABASE\\Bestellung\\Gesamtpreis"_s, true);
    EXPECT_EQ(list.ColumnCount(true, *config), 5);
    EXPECT_EQ(list.ColumnCount(false, *config), 4);

    // Three columns were visible and the price column now goes too, which leaves two.
    // GetVisibleItem counts visible columns only and returns null past the last of them.
    list.HidePriceFields();
    EXPECT_EQ(list.VisibleCount(), 2);
    EXPECT_EQ(list.GetVisibleItem(1)->GetKey(0, false), u"KATALOG.K_MENGE"_s);
    EXPECT_EQ(list.GetVisibleItem(2), nullptr);
}

TEST(OrderFieldLists, AssignAndAddMissing)
{
    TStuecklistenFelderTyp source;
    AddColumn(source, u"MAT.M_MATNR"_s);
    AddColumn(source, u"KATALOG.K_POS"_s, QString(), true);
    source.AddDataInfos.Clear();
    // The font size 9 and the OCI name are set to values a fresh list does not have, so that the
    // checks below show they stay behind while the kind's lines are copied.
    source.AddDataInfos.FontSize = 9;
    source.AddDataInfos.AddDataOCIName = u"OCI"_s;
    source.AddDataInfos.AddKind(2)->Header.Lines = { u"MAT.M_TEXT"_s };

    TStuecklistenFelderTyp copy;
    copy.Assign(&source);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy.GetItem(1)->GetKey(0, true), u"KATALOG.K_POS.V"_s);
    EXPECT_EQ(copy.AddDataInfos.FontSize, 12) << "not copied";
    EXPECT_EQ(copy.AddDataInfos.AddDataOCIName, QString());
    EXPECT_EQ(copy.AddDataInfos.GetKindFields(2), QStringList { u"MAT.M_TEXT"_s });
    // Asking for the fields of a kind that has no info throws instead of returning an empty list,
    // so a caller has to know that the kind exists.
    EXPECT_ANY_THROW(copy.AddDataInfos.GetKindFields(1));

    AddColumn(source, u"MAT.M_BESTNR"_s);
    copy.AddMissing(source);
    EXPECT_EQ(copy.Count(), 3) << "only the new column; later kinds find its copy";

    // Deleting the first column moves the usage column from index 1 to index 0, which is the index
    // both lookups below expect.
    copy.DeleteByName(u"M_MATNR"_s, 0);
    EXPECT_EQ(copy.IndexOfKey(u"MAT.M_MATNR"_s, 0, false, false), -1);
    EXPECT_EQ(copy.IndexOfKey(u"KATALOG.K_POS"_s, 0, true, false), 0) << "a usage column";
    EXPECT_EQ(copy.IndexOfTableField(u"KATALOG"_s, u"K_POS"_s, 0, 0, true, u"V"_s), 0);
}

// --- stored forms ------------------------------------------------------------------

TEST_F(OrderFieldsConfig, WriteToConfig_ReadsBackEqualFromTheProjectFile)
{
    TStuecklistenFelderTyp list;
    list.AddDataInfos.Clear();
    list.AddDataInfos.FontSize = 10;
    list.AddDataInfos.AddDataOCIName = u"ADD"_s;
    // EDocu is added before Mechanik on purpose: the infos must come back in the order they were
    // added, not sorted by kind number, so item 0 is expected to be EDocu.
    TAddDataInfo *info = list.AddDataInfos.AddKind(BasketItemKind::EDocu);
    info->Header.Caption.SetText(u"DE"_s, u"Zusatz"_s);
    info->Header.Lines = { u"EPARTS.EP_TEXT"_s, u"EPARTS.EP_ORDERNO"_s };
    list.AddDataInfos.AddKind(BasketItemKind::Mechanik);

    // The three columns use widths 17, 5 and 8, none of them the default 50, and spread the other
    // settings among them. A setting that is lost or lands in the wrong column then shows up in
    // the comparison.
    TStuecklistenFeldTyp *a = AddColumn(list, u"MAT.M_MATNR"_s, u"EPARTS.EP_PARTNO"_s);
    a->SetTypName(BasketItemKind::Kit, u"MAT.M_MATNR"_s);
    a->StdBreite = false;
    a->Breite = 17;
    a->StdText = false;
    a->Text.SetText(u"DE"_s, u"Teil"_s);
    a->Text.SetText(u"EN"_s, u"Part"_s);
    a->MussFeld = true;
    a->Editing = true;
    a->URLParamName = u"part"_s;
    a->InExport = true;
    a->ExportName = u"PartNo"_s;
    a->CharCase = 1;
    TStuecklistenFeldTyp *b = AddColumn(list, u"KATALOG.K_POS"_s, QString(), true);
    b->StdBreite = false;
    b->Breite = 5;
    b->StdText = false;
    b->Visible = false;
    b->NoManEdit = true;
    b->Accumulation = true;
    b->AddData = true;
    b->ExtendedBaugruppe.Type = 3;
    b->ExtendedBaugruppe.Enabled = true;
    b->ExtendedBaugruppe.TypName = u"BG"_s;
    b->ExtendedBaugruppe.IsPath = true;
    b->ExtendedBaugruppe.Delimiter = u'/';
    TStuecklistenFeldTyp *c = AddColumn(list, u"BESTELL.B_QUANTITY"_s);
    c->StdBreite = false;
    c->Breite = 8;
    c->StdText = false;
    // A zero delimiter must survive the file as such. A missing value reads as a semicolon, so a
    // writer that skipped the zero would bring back the wrong delimiter.
    c->ExtendedBaugruppe.Delimiter = QChar(0);

    list.WriteToConfig(*config, SimpleKey, OldKey);
    // The writing object is destroyed before the file is opened again, so the values below can
    // come only from what reached the file and not from its memory.
    config.reset();
    auto reopened = Reopened();

    TStuecklistenFelderTyp read;
    read.ReadFromConfig(*reopened, SimpleKey, false, true);
    ASSERT_EQ(read.Count(), 3);
    // The list written is still alive and serves as the expected side; info, used further down,
    // points into it as well.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Settings(*read.GetItem(i)), Settings(*list.GetItem(i))) << "column " << i;
    EXPECT_EQ(read.AddDataInfos.FontSize, 10);
    EXPECT_EQ(read.AddDataInfos.AddDataOCIName, u"ADD"_s);
    ASSERT_EQ(read.AddDataInfos.Count(), 2);
    EXPECT_EQ(read.AddDataInfos.GetItem(0)->Kind, BasketItemKind::EDocu);
    EXPECT_EQ(read.AddDataInfos.GetKindFields(BasketItemKind::EDocu), info->Header.Lines);
    EXPECT_EQ(read.AddDataInfos.FindKind(1)->Header.Caption.GetText(u"DE"_s), u"Zusatz"_s);

    // without addAllKinds only infos that exist are read
    TStuecklistenFelderTyp refreshOnly;
    refreshOnly.ReadFromConfig(*reopened, SimpleKey, false, false);
    EXPECT_EQ(refreshOnly.AddDataInfos.Count(), 0);

    // the older layout holds the catalogue-part names and the shared settings
    TStuecklistenFelderTyp old;
    // The same WriteToConfig call filled both keys. The older form has room for the kind 0 name
    // only, so the kind 1 name EPARTS.EP_PARTNO comes back empty, while width, visibility and the
    // usage flag are kept.
    old.ReadFromConfig(*reopened, OldKey, true, true);
    ASSERT_EQ(old.Count(), 3);
    EXPECT_EQ(old.GetItem(0)->GetKey(0, false), u"MAT.M_MATNR"_s);
    EXPECT_EQ(old.GetItem(0)->GetKey(1, false), QString());
    EXPECT_TRUE(old.GetItem(1)->Verwendungsfeld);
    EXPECT_FALSE(old.GetItem(1)->Visible);
    EXPECT_EQ(old.GetItem(0)->Breite, 17);
    EXPECT_TRUE(old.AddDataInfos.HasKind(0));
}

TEST_F(OrderFieldsConfig, WriteToConfig_ExportNameClearedStaysCleared)
{
    TStuecklistenFelderTyp list;
    AddColumn(list, u"MAT.M_MATNR"_s)->ExportName = u"Old"_s;
    list.WriteToConfig(*config, SimpleKey, QString());
    // The first write left Old in the configuration. The second must overwrite or remove it; a
    // writer that merely skipped empty values would let the old name come back on the next read.
    list.GetItem(0)->ExportName.clear();
    list.WriteToConfig(*config, SimpleKey, QString());
    TStuecklistenFelderTyp read;
    read.ReadFromConfig(*config, SimpleKey, false, true);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.GetItem(0)->ExportName, QString());
}

TEST_F(OrderFieldsConfig, WriteToConfig_BelowVersion49OnlyTheOlderLayout)
{
    // Replaces the 6.1 project from SetUp. At 4.8 the newer key must not even exist, and the older
    // one numbers its columns from Feld1 and keeps the name in a single value.
    Open(u"4.8"_s);
    TStuecklistenFelderTyp list;
    AddColumn(list, u"MAT.M_MATNR"_s);
    list.WriteToConfig(*config, SimpleKey, OldKey);
    EXPECT_FALSE(config->KeyExists(SimpleKey));
    EXPECT_TRUE(config->KeyExists(OldKey + u"\\Felder\\Feld1"_s));
    EXPECT_EQ(config->ReadString(OldKey + u"\\Felder\\Feld1\\Name"_s, QString()), u"MAT.M_MATNR"_s);
}

TEST_F(OrderFieldsConfig, ReadFromConfig_SubKeyNamesAndUnknownKinds)
{
    Open(u"6.1"_s, [](TZubConfigXMLFast &project) {
        // three columns, two under other names: read as Feld1 to Feld3
        project.WriteSubKeys(SimpleKey + u"\\Felder"_s, { u"A"_s, u"Feld2"_s, u"C"_s });
        project.WriteString(SimpleKey + u"\\Felder\\Feld2\\TypName\\Mechanik"_s, u"MAT.M_VER"_s);
        // An unknown kind name is taken as Mechanik, as ItemKindByName does. The one info that
        // results reads its lines from the Mechanik key, so M_TEXT is found although the listed
        // sub key is Unknown.
        project.WriteSubKeys(SimpleKey + u"\\TypInfo"_s, { u"Unknown"_s });
        project.WriteStrings(SimpleKey + u"\\TypInfo\\Mechanik\\Felder"_s, { u"MAT.M_TEXT"_s });
    });
    TStuecklistenFelderTyp list;
    list.ReadFromConfig(*config, SimpleKey, false, true);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetItem(0)->GetKey(0, false), QString());
    EXPECT_EQ(list.GetItem(1)->GetKey(0, false), u"MAT.M_VER"_s);
    EXPECT_EQ(list.GetItem(2)->Breite, 50) << "the default width";
    EXPECT_TRUE(list.GetItem(2)->Visible);
    ASSERT_EQ(list.AddDataInfos.Count(), 1);
    EXPECT_EQ(list.AddDataInfos.GetItem(0)->Kind, BasketItemKind::Mechanik);
    EXPECT_EQ(list.AddDataInfos.GetKindFields(0), QStringList { u"MAT.M_TEXT"_s });
    EXPECT_EQ(list.AddDataInfos.FontSize, 12);
}

TEST_F(OrderFieldsConfig, PartsListLayout_BothWays)
{
    TStuecklistenFelder layout;
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"KATALOG.K_POS"_s);
    field->UsageKind = 1;
    field->Width = 9;
    field->ExportName = u"Pos"_s;
    field->MultiLanguage = true;
    layout.Add(std::move(field));
    TStuecklistenFelderTyp list;
    // A usage kind of 1 in the parts list layout turns into the usage flag here, which shows as
    // the .V suffix, and goes back to 1 on the return way. The language flag is kept with the name
    // of kind 0.
    OrderFieldsFromStuecklistenFelder(layout, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0)->GetKey(0, true), u"KATALOG.K_POS.V"_s);
    EXPECT_TRUE(list.GetItem(0)->Names.GetMultiLang(0));
    EXPECT_FALSE(list.GetItem(0)->AddData);

    TStuecklistenFelder back;
    list.ToStuecklistenFelder(back);
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.GetFeld(0)->Name(), u"KATALOG.K_POS"_s);
    EXPECT_EQ(back.GetFeld(0)->UsageKind, 1);
    EXPECT_EQ(back.GetFeld(0)->Width, 9);
    EXPECT_EQ(back.GetFeld(0)->ExportName, u"Pos"_s);
    EXPECT_TRUE(back.GetFeld(0)->MultiLanguage);
}

TEST_F(OrderFieldsConfig, CompleteFromDictionary_WidthAndCaptionPerKind)
{
    TStuecklistenFelderTyp list;
    AddColumn(list, u"MAT.M_MATNR"_s, u"EPARTS.EP_PARTNO"_s);
    // The width 3 is neither the default nor likely to be taken for one, so it proves that an
    // unknown field is left alone and not reset.
    AddColumn(list, u"MAT.NO_SUCH_FIELD"_s)->Breite = 3;
    list.AddDataInfos.AddKind(BasketItemKind::Mechanik);
    list.CompleteFromDictionary(*config);
    EXPECT_GT(list.GetItem(0)->Breite, 0);
    EXPECT_FALSE(list.GetItem(0)->Text.IsEmpty()) << "the dictionary's caption";
    EXPECT_EQ(list.GetItem(1)->Breite, 3) << "a field the dictionary lacks stays";
}

} // namespace
