// The editing rules per table against a real project file with the
// program's default data dictionary: the edit field lists and their defaults,
// system and value-list fields, the version test of editing features, the
// questions around deleting and saving, unique names in a real folder.

#include "authoring/zub_edit_settings.h"

#include "catalogue/zub_catalogue_lookup.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_parts_list_layout.h"
#include "foundation/core/zub_exception.h"
#include "zub_authoring_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace authoringtest;

namespace
{

// Loads the edit field list of a table from a real project configuration. Tests without a stored
// layout see the defaults; the others write a layout first and check which of its wishes are
// honoured.
class EditFieldList : public ProjectTest
{
protected:
    void SetUp() override { Open(); }

    // The edit field list of the table, kept until the test ends.
    const TStuecklistenFelder &Load(const QString &table)
    {
        m_loaded.push_back(std::make_unique<TStuecklistenFelder>());
        LoadEditFieldList(*m_loaded.back(), table, config, false);
        return *m_loaded.back();
    }

    const TStuecklistenFeld &Entry(const TStuecklistenFelder &fields, const QString &name)
    {
        const TStuecklistenFeld *found = fields.FindFeld(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        static const TStuecklistenFeld none;
        return found ? *found : none;
    }

    // Each list has its own allocation, so references returned by Load stay valid when the vector
    // grows; several tests hold two lists at once.
    std::vector<std::unique_ptr<TStuecklistenFelder>> m_loaded;
};

TEST_F(EditFieldList, Dokulink_ListsTheTextFirstEvenWhenTheLayoutOmitsIt)
{
    // The layout marks both of its fields hidden and leaves the text out, so visibility and the
    // leading text can only come from the loader.
    WriteLayout(EditKeys::Dokulink, { u"DOKULINK.D_SEITE"_s, u"DOKULINK.D_KVARI"_s },
        [](TStuecklistenFeld &field) { field.Visible = false; });
    const TStuecklistenFelder &fields = Load(u"DOKULINK"_s);

    // the layout's fields are shown, whatever it says; the rest of the table
    // follows hidden
    EXPECT_EQ(VisibleNames(fields),
        (QStringList { u"DOKULINK.D_TEXT"_s, u"DOKULINK.D_SEITE"_s, u"DOKULINK.D_KVARI"_s }));
    TStuecklistenFelder dictionary;
    // The dictionary's list gives the expected total, so the test need not name the hidden rest of
    // the table.
    FillFieldsFromTable(dictionary, u"DOKULINK"_s, config);
    EXPECT_EQ(fields.Count(), dictionary.Count());
    // The visible fields are also the first three of the whole list: hidden ones come after them
    // and not in between.
    EXPECT_EQ(Names(fields).mid(0, 3), VisibleNames(fields));
}

TEST_F(EditFieldList, Dokulink_WithoutLayoutTakesTheDefaultsTextFirst)
{
    const TStuecklistenFelder &fields = Load(u"DOKULINK"_s);
    EXPECT_EQ(VisibleNames(fields),
        (QStringList { u"DOKULINK.D_TEXT"_s, u"DOKULINK.D_KVARI"_s, u"DOKULINK.D_MATNR"_s,
            u"DOKULINK.D_SEITE"_s }));
}

TEST_F(EditFieldList, Pool_NeverListsTheDataAndAlwaysShowsLanguageAndUsage)
{
    const TStuecklistenFelder &defaults = Load(u"POOL"_s);
    EXPECT_EQ(Names(defaults),
        (QStringList { u"POOL.P_IMAGES"_s, u"POOL.P_SPRACH"_s, u"POOL.P_USAGE"_s, u"POOL.P_VER"_s,
            u"POOL.P_IMGTYPE"_s }));
    // P_VER and P_IMGTYPE are in the default list but hidden.
    EXPECT_EQ(VisibleNames(defaults),
        (QStringList { u"POOL.P_IMAGES"_s, u"POOL.P_SPRACH"_s, u"POOL.P_USAGE"_s }));
    EXPECT_EQ(Entry(defaults, u"POOL.P_SPRACH"_s).Width, 6);
    EXPECT_EQ(Entry(defaults, u"POOL.P_USAGE"_s).Width, 6);

    // Three rules meet here: P_DATA is dropped although listed, P_SPRACH is shown although the
    // layout hides it, and P_USAGE is added and shown although the layout omits it.
    WriteLayout(EditKeys::Zeichnungspool,
        { u"POOL.P_DATA"_s, u"POOL.P_IMAGES"_s, u"POOL.P_SPRACH"_s },
        [](TStuecklistenFeld &field) { field.Visible = field.Name() == u"POOL.P_IMAGES"_s; });
    const TStuecklistenFelder &configured = Load(u"POOL"_s);
    EXPECT_EQ(configured.FindFeld(u"POOL.P_DATA"_s), nullptr);
    EXPECT_EQ(VisibleNames(configured),
        (QStringList { u"POOL.P_IMAGES"_s, u"POOL.P_SPRACH"_s, u"POOL.P_USAGE"_s }));
}

TEST_F(EditFieldList, Doku_DefaultsHaveANarrowLanguageAndCappedTitleAndFile)
{
    const TStuecklistenFelder &defaults = Load(u"DOKU"_s);
    EXPECT_EQ(Names(defaults),
        (QStringList { u"DOKU.D_SPRACH"_s, u"DOKU.D_NR"_s, u"DOKU.D_TITEL"_s, u"DOKU.D_FILE"_s,
            u"DOKU.D_VER"_s }));
    EXPECT_EQ(VisibleNames(defaults), Names(defaults).mid(0, 4));
    EXPECT_EQ(Entry(defaults, u"DOKU.D_SPRACH"_s).Width, 6);
    // Checked as an upper bound because the default widths come from elsewhere; only the cap of 50
    // is the rule under test.
    EXPECT_LE(Entry(defaults, u"DOKU.D_TITEL"_s).Width, 50);
    EXPECT_LE(Entry(defaults, u"DOKU.D_FILE"_s).Width, 50);

    // a layout's wide columns are cut as well; others keep their widths
    WriteLayout(EditKeys::Dokumentenpool, { u"DOKU.D_TITEL"_s, u"DOKU.D_FILE"_s, u"DOKU.D_NR"_s },
        [](TStuecklistenFeld &field) {
            field.StdWidth = false;
            // 120 lies above the cap and is cut to 50 for title and file. The number's 70 is above
            // 50 as well but stays, since the cap applies to those two columns only.
            field.Width = field.Name() == u"DOKU.D_NR"_s ? 70 : 120;
        });
    const TStuecklistenFelder &configured = Load(u"DOKU"_s);
    EXPECT_EQ(Entry(configured, u"DOKU.D_TITEL"_s).Width, 50);
    EXPECT_EQ(Entry(configured, u"DOKU.D_FILE"_s).Width, 50);
    EXPECT_EQ(Entry(configured, u"DOKU.D_NR"_s).Width, 70);
    // The layout's fields keep their order, and the defaults it lacks follow at the end.
    EXPECT_EQ(Names(configured),
        (QStringList { u"DOKU.D_TITEL"_s, u"DOKU.D_FILE"_s, u"DOKU.D_NR"_s, u"DOKU.D_SPRACH"_s,
            u"DOKU.D_VER"_s }));
    // Unlike in the drawing pool, the language is not forced into view here: appended to a layout
    // without it, it stays hidden.
    EXPECT_FALSE(Entry(configured, u"DOKU.D_SPRACH"_s).Visible);
}

TEST_F(EditFieldList, Material_LayoutIsTakenWholeAndTheKeyAppendedHiddenWhenMissing)
{
    WriteLayout(
        EditKeys::Material, { u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s }, [](TStuecklistenFeld &field) {
            // One field is hidden and given its own width, to show that the material layout passes
            // through unchanged instead of being made visible like that of DOKULINK.
            if (field.Name() == u"MAT.M_BESTNR"_s) {
                field.Visible = false;
                field.StdWidth = false;
                field.Width = 12;
            }
        });
    const TStuecklistenFelder &withoutKey = Load(u"MAT"_s);
    // Both key fields are missing from the layout and are appended hidden, so a row can still be
    // identified by M_MATNR and M_VER.
    EXPECT_EQ(Names(withoutKey),
        (QStringList { u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s, u"MAT.M_MATNR"_s, u"MAT.M_VER"_s }));
    EXPECT_EQ(VisibleNames(withoutKey), (QStringList { u"MAT.M_TEXTNR"_s }));
    EXPECT_EQ(Entry(withoutKey, u"MAT.M_BESTNR"_s).Width, 12);

    WriteLayout(
        EditKeys::Material, { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s }, [](TStuecklistenFeld &field) {
            field.StdWidth = false;
            field.Width = 15;
        });
    const TStuecklistenFelder &withKey = Load(u"MAT"_s);
    // M_MATNR is in the layout, so it is not appended a second time and keeps its visibility and
    // its width of 15. Only M_VER is added.
    EXPECT_EQ(
        Names(withKey), (QStringList { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s, u"MAT.M_VER"_s }));
    EXPECT_TRUE(Entry(withKey, u"MAT.M_MATNR"_s).Visible);
    EXPECT_EQ(Entry(withKey, u"MAT.M_MATNR"_s).Width, 15);
}

TEST_F(EditFieldList, Structure_TextComesFirstOnlyWhenTheLayoutHasIt)
{
    // The icon stands first in the layout, yet the text is moved in front of it.
    WriteLayout(EditKeys::Structure, { u"STRUKT.S_ICON"_s, u"STRUKT.S_TEXT"_s });
    EXPECT_EQ(Names(Load(u"STRUKT"_s)).mid(0, 2),
        (QStringList { u"STRUKT.S_TEXT"_s, u"STRUKT.S_ICON"_s }));

    WriteLayout(EditKeys::Structure, { u"STRUKT.S_ICON"_s });
    const TStuecklistenFelder &fields = Load(u"STRUKT"_s);
    EXPECT_EQ(VisibleNames(fields), (QStringList { u"STRUKT.S_ICON"_s }));
    // A left-out text is not added back, not even hidden, while S_KNOTEN is. Code that works on a
    // STRUKT list therefore has to cope with a missing S_TEXT.
    EXPECT_EQ(fields.FindFeld(u"STRUKT.S_TEXT"_s), nullptr);
    EXPECT_NE(fields.FindFeld(u"STRUKT.S_KNOTEN"_s), nullptr);
}

TEST_F(EditFieldList, PoolEntry_ShowsItsVersionAsThePoolShowsItsVersion)
{
    // Without a layout the version is in the list but hidden, so the field is there to be found
    // either way.
    const TStuecklistenFelder &hidden = Load(u"POOLENTRY"_s);
    ASSERT_NE(hidden.FindFeld(u"POOLENTRY.PE_VER"_s), nullptr);
    EXPECT_FALSE(hidden.FindFeld(u"POOLENTRY.PE_VER"_s)->Visible);

    // The layout is written for the pool, not for POOLENTRY: listing P_VER there is what makes
    // PE_VER visible here.
    WriteLayout(EditKeys::Zeichnungspool, { u"POOL.P_IMAGES"_s, u"POOL.P_VER"_s });
    EXPECT_EQ(VisibleNames(Load(u"POOLENTRY"_s)),
        (QStringList { u"POOLENTRY.PE_IMAGES"_s, u"POOLENTRY.PE_VER"_s }));
}

TEST_F(EditFieldList, AllFields_GivesTheDictionaryList)
{
    TStuecklistenFelder fields;
    // With true as the last argument the list equals the dictionary's in content and order. P_DATA
    // is left out by FillFieldsFromTable already.
    LoadEditFieldList(fields, u"POOL"_s, config, true);
    TStuecklistenFelder dictionary;
    FillFieldsFromTable(dictionary, u"POOL"_s, config);
    EXPECT_EQ(Names(fields), Names(dictionary));
    EXPECT_EQ(fields.FindFeld(u"POOL.P_DATA"_s), nullptr);
}

TEST_F(EditFieldList, EmptyTableLeavesTheListAndAnUnknownTableRaises)
{
    TStuecklistenFelder fields;
    LoadEditFieldList(fields, u"MAT"_s, config, false);
    const QStringList before = Names(fields);
    // An empty table name returns without touching the list. It does not clear it, so a caller
    // that wants an empty list has to empty it itself.
    LoadEditFieldList(fields, QString(), config, false);
    EXPECT_EQ(Names(fields), before);

    try {
        LoadEditFieldList(fields, u"NOSUCH"_s, config, false);
        FAIL() << "no exception";
    } catch (const QKException &error) {
        // The message names the table, so it is compared in full; EXPECT_THROW could not do that.
        EXPECT_EQ(error.WideMessage(), u"Tabelle fehlt: NOSUCH"_s);
    }
}

// A project that declares user fields of its own.
class UserFields : public ProjectTest
{
protected:
    void SetUp() override
    {
        // A size entry below a table's Felder key declares a field. M_FARBE goes to the materials
        // and SI_NOTE to the substitution items, so both tables have a user field.
        Open(u"6.1"_s, {},
            { { u"DATABASE\\TABLES\\MAT\\Felder\\M_FARBE\\Size"_s, 20 },
                { u"DATABASE\\TABLES\\S_ITEMS\\Felder\\SI_NOTE\\Size"_s, 30 } });
    }
};

TEST_F(UserFields, AreDefaultEditFieldsBesideTheBuiltInOnes)
{
    EXPECT_TRUE(IsUserField(config, u"MAT"_s, u"M_FARBE"_s));
    EXPECT_FALSE(IsUserField(config, u"MAT"_s, u"M_MATNR"_s));
    // A field the dictionary does not know is not taken for a user field; the answer is false, as
    // for a built-in one.
    EXPECT_FALSE(IsUserField(config, u"MAT"_s, u"M_NOSUCH"_s));

    TStuecklistenFelder fields;
    LoadDefaultEditFields(fields, u"MAT"_s, config);
    // User fields follow the built-in defaults.
    EXPECT_EQ(Names(fields),
        (QStringList { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s, u"MAT.M_BESTFLAG"_s,
            u"MAT.M_FARBE"_s }));
}

TEST_F(UserFields, SubstitutionItemsWithoutLayoutShowTheMaterialReadOnlyAndTheUserFields)
{
    TStuecklistenFelder fields;
    LoadSubstSetItemEditFields(fields, config);
    EXPECT_EQ(Names(fields),
        (QStringList {
            u"MAT.M_MATNR"_s, u"MAT.M_VER"_s, u"MAT.M_TEXTNR"_s, u"S_ITEMS.SI_NOTE"_s }));
    // M_VER is loaded but hidden, so it is missing from the visible names only.
    EXPECT_EQ(VisibleNames(fields),
        (QStringList { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s, u"S_ITEMS.SI_NOTE"_s }));
    // The first three belong to MAT and are read-only in this list. SI_NOTE belongs to S_ITEMS,
    // the table being edited, and can be changed.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(fields.GetFeld(i)->Editing) << i;
    EXPECT_TRUE(fields.GetFeld(3)->Editing);

    // With a layout, its fields come first in their own order, and the material fields it lacks,
    // M_MATNR and M_TEXTNR, are appended.
    WriteLayout(EditKeys::SubstSetItem, { u"S_ITEMS.SI_NOTE"_s, u"MAT.M_VER"_s });
    LoadSubstSetItemEditFields(fields, config);
    EXPECT_EQ(Names(fields),
        (QStringList {
            u"S_ITEMS.SI_NOTE"_s, u"MAT.M_VER"_s, u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s }));
    // Index 1 is M_VER in both lists. Without a layout it was read-only; named by the layout, it
    // keeps that entry's Editing setting.
    EXPECT_TRUE(fields.GetFeld(1)->Editing);
}

// --- single fields ---------------------------------------------------------------------

struct TEditableCase {
    const char *name;
    QString table;
    QString field;
    bool editable;
};

// No project is opened, because the question is answered from the table and field names alone.
class FreelyEditable : public testing::TestWithParam<TEditableCase>
{
};

TEST_P(FreelyEditable, Field)
{
    EXPECT_EQ(IsFreelyEditableField(GetParam().table, GetParam().field), GetParam().editable);
}

// For a table without rules of its own, such as MAT, everything but the stamp is editable, even a
// name nobody knows. Tables with rules lock single fields: K_SACH in KATALOG is locked while K_POS
// is free.
INSTANTIATE_TEST_SUITE_P(EditSettings, FreelyEditable,
    testing::Values(TEditableCase { "UnlistedStamp", u"MAT"_s, u"T_STAMP"_s, false },
        TEditableCase { "UnlistedKey", u"MAT"_s, u"M_MATNR"_s, true },
        TEditableCase { "UnlistedTableOfNoDictionary", u"NOSUCH"_s, u"ANY"_s, true },
        TEditableCase { "KatalogKey", u"KATALOG"_s, u"K_SACH"_s, false },
        TEditableCase { "KatalogPosition", u"KATALOG"_s, u"K_POS"_s, true },
        TEditableCase { "DokulinkMaterial", u"DOKULINK"_s, u"D_MATNR"_s, false },
        TEditableCase { "DokulinkText", u"DOKULINK"_s, u"D_TEXT"_s, true },
        TEditableCase { "ImagesSheet", u"IMAGES"_s, u"I_BLATT"_s, false },
        TEditableCase { "StructureOrder", u"STRUKT"_s, u"S_SEQNR"_s, false },
        TEditableCase { "ChapterPage", u"KAPITEL"_s, u"K_SEITE"_s, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditFieldList, ValueLists_OfferTheChoicesAndShowAnEmptyLanguageAsDashes)
{
    // Only an empty language is shown as dashes; an empty usage stays empty, and a filled language
    // is passed through.
    EXPECT_EQ(ValueListText(QString(), u"POOL"_s, u"P_SPRACH"_s), u"--"_s);
    EXPECT_EQ(ValueListText(u"EN"_s, u"POOL"_s, u"P_SPRACH"_s), u"EN"_s);
    EXPECT_EQ(ValueListText(QString(), u"POOL"_s, u"P_USAGE"_s), QString());

    // A leftover item shows whether FillValueList replaces the list or appends to it.
    QStringList items { u"stale"_s };
    FillValueList(config, u"POOL"_s, u"P_SPRACH"_s, items);
    EXPECT_EQ(items, (QStringList { u"--"_s, u"DE"_s, u"EN"_s }));
    FillValueList(config, u"POOL"_s, u"P_USAGE"_s, items);
    // The first choice is empty, so a usage can also be taken away again. For the language the
    // dashes play that part.
    EXPECT_EQ(items, (QStringList { QString(), u"3D"_s, u"PR"_s }));
    FillValueList(config, u"ENUM"_s, u"E_SHOWICON"_s, items);
    EXPECT_EQ(items, (QStringList { u"0"_s, u"1"_s, u"2"_s }));
    FillValueList(config, u"MAT"_s, u"M_MATNR"_s, items);
    // A field without a value list empties the items, so the choices of the field before it cannot
    // be offered by mistake.
    EXPECT_TRUE(items.isEmpty());

    EXPECT_TRUE(ValueListIsSorted(u"KATALOG"_s, u"K_EBENE"_s));
    EXPECT_FALSE(ValueListIsSorted(u"POOL"_s, u"P_SPRACH"_s));
    EXPECT_TRUE(IsOrderDateField(u"BEST_H"_s, u"B_BDATUM"_s));
    EXPECT_FALSE(IsOrderDateField(u"BEST_H"_s, u"B_BETREFF"_s));
}

TEST_F(EditFieldList, Limits_HaveTheirDefaultsAndFollowTheProject)
{
    EXPECT_EQ(GetSelectLimit(config), 10000);
    EXPECT_EQ(GetMinDefColWidth(config), 1);
    EXPECT_EQ(GetMaxDefColWidth(config), 30);
    EXPECT_TRUE(IsPageNumberAutomatic(config));
    // The limit is read from the project on each call: the new value counts at once, without
    // reopening.
    config.WriteInteger(EditKeys::SelectLimit, 250);
    EXPECT_EQ(GetSelectLimit(config), 250);
}

// --- the version of editing features --------------------------------------------------

class EditVersion : public ProjectTest
{
protected:
    // A test may leave dbs pointing to a configuration of its own, such as the local one in the
    // last version test, which no longer exists here. The pointer is reset before dbs itself is
    // destroyed.
    void TearDown() override { dbs.SetConfig(nullptr); }
    TZubDbsExe dbs;
};

TEST_F(EditVersion, AnOlderDatabaseIsRefusedWithAMessageNamingTheVersion)
{
    Open(u"3.9"_s);
    dbs.SetConfig(&config);
    // The old text shows that a refusal overwrites the message; the successful check further down
    // must clear it.
    QString message = u"stale"_s;
    EXPECT_FALSE(CheckDatabaseVersion40(dbs, message));
    EXPECT_TRUE(message.contains(u"4.0"_s)) << message.toStdString();
    EXPECT_EQ(message, u"Funktionalität erst ab Datenbankversion 4.0 möglich!"_s);

    // The comparison includes equality: a 3.9 database meets a requirement of 3.9.
    EXPECT_TRUE(CheckDatabaseVersion(dbs, u"3.9"_s, message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(CheckDatabaseVersion(dbs, message));
}

TEST_F(EditVersion, ARecentDatabaseHasTheFeatureAndNoProjectHasNone)
{
    Open(u"6.1"_s);
    dbs.SetConfig(&config);
    QString message;
    EXPECT_TRUE(CheckDatabaseVersion40(dbs, message));
    // A comma is accepted as decimal separator, so 6,1 counts as 6.1. The next check, 6.2 against
    // 6.1, shows that the minor number is compared as well.
    EXPECT_TRUE(CheckDatabaseVersion(dbs, u"6,1"_s, message));
    EXPECT_FALSE(CheckDatabaseVersion(dbs, u"6.2"_s, message));

    // This configuration was never opened. The check then fails without a message, so a caller
    // cannot take an empty message for success.
    TZubConfigExe empty;
    dbs.SetConfig(&empty);
    EXPECT_FALSE(CheckDatabaseVersion(dbs, message));
    EXPECT_TRUE(message.isEmpty());
}

// --- questions and messages ---------------------------------------------------------------

TEST(EditMessages, DeleteQuestionsAnswerAsScriptedAndNoWhenNobodyAnswers)
{
    TScriptedSink sink;
    // The answers are used up in order, one per question. The third question finds none left and
    // counts as No, so nothing is deleted without consent, yet its text is still recorded.
    sink.Answers = { mrYes, mrNo };
    EXPECT_TRUE(AskDeleteDespiteUsage());
    EXPECT_FALSE(AskDeleteDespiteUsage());
    EXPECT_FALSE(AskDeleteDespiteUsage());
    ASSERT_EQ(sink.Texts.size(), 3);
    EXPECT_EQ(sink.Texts.at(0),
        u"Sie haben auch Datensätze ausgewählt, die noch woanders verwendet werden.\r\n"
        u"Diese werden nicht gelöscht.\r\nWollen Sie das Löschen fortsetzen?"_s);
    EXPECT_EQ(sink.Kinds.at(0), mtWarning);

    // A notice, not a question: it is shown although no answer is left, and it is recorded as
    // information instead of a warning.
    ShowCannotDeleteInUse();
    EXPECT_EQ(sink.Texts.last(),
        u"Der Datensatz kann nicht gelöscht werden, da er noch woanders verwendet wird."_s);
    EXPECT_EQ(sink.Kinds.last(), mtInformation);
}

TEST(EditMessages, TooLongFieldsAskWithTheListAndCancelWhenNobodyAnswers)
{
    TScriptedSink sink;
    sink.Answers = { mrNo };
    // The field list starts with its own line break and is put straight after the colon, so a
    // caller has to put a break before each name, the first included.
    EXPECT_EQ(AskSaveTooLongFields(u"\r\nTitel\r\nDatei"_s), mrNo);
    EXPECT_EQ(sink.Texts.at(0),
        u"Folgende Felder sind zu lang und werden beim Speichern gekürzt:\r\nTitel\r\nDatei"
        u"\r\nWollen Sie trotzdem speichern?"_s);
    // With the answers used up the result is mrCancel and not mrNo, so callers have to tell the
    // two apart.
    EXPECT_EQ(AskSaveTooLongFields(u"\r\nTitel"_s), mrCancel);
}

TEST_F(EditVersion, DocumentPoolFolderMustExist)
{
    // Only the parent folder is created; the PDF folder below it is still missing, so the first
    // checks fail.
    const QString pool = zubtest::NewFolder() + u"/PDF"_s;
    Open(u"6.1"_s, { { u"DATABASE\\Doku\\PDFPath"_s, pool } });
    dbs.SetConfig(&config);
    TScriptedSink sink;
    // The second argument decides whether the failure is reported. With false only the return
    // value tells, and the sink stays empty.
    EXPECT_FALSE(CheckDocumentPoolFolder(dbs, false));
    EXPECT_TRUE(sink.Texts.isEmpty());
    EXPECT_FALSE(CheckDocumentPoolFolder(dbs, true));
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_EQ(sink.Texts.at(0), u"Verzeichnis für Dokumentenpool fehlt.\r\n"_s + pool);
    EXPECT_EQ(sink.Kinds.at(0), mtError);

    ASSERT_TRUE(QDir().mkpath(pool));
    EXPECT_TRUE(CheckDocumentPoolFolder(dbs, true));
    // Still one message: the successful check adds none.
    EXPECT_EQ(sink.Texts.size(), 1);
}

// --- names ---------------------------------------------------------------------------------

struct TFitCase {
    const char *name;
    QString text;
    QString suffix;
    // The target width counts characters of text and suffix together.
    int width;
    QString expected;
};

class FitSuffix : public testing::TestWithParam<TFitCase>
{
};

TEST_P(FitSuffix, ToWidth)
{
    EXPECT_EQ(FitSuffixToWidth(GetParam().text, GetParam().suffix, GetParam().width),
        GetParam().expected);
}

// The text gives way to the suffix: at width 10, 10 - 3 = 7 characters remain, ABCDEFG(1). At 11
// the whole 8 + 3 fit. A suffix is never cut: (12) at width 2 drops the text completely and the
// result is 4 characters long, wider than asked.
INSTANTIATE_TEST_SUITE_P(EditSettings, FitSuffix,
    testing::Values(TFitCase { "OneShort", u"ABCDEFGH"_s, u"(1)"_s, 10, u"ABCDEFG(1)"_s },
        TFitCase { "ExactFit", u"ABCDEFGH"_s, u"(1)"_s, 11, u"ABCDEFGH(1)"_s },
        TFitCase { "Room", u"ABCDEFGH"_s, u"(1)"_s, 24, u"ABCDEFGH(1)"_s },
        TFitCase { "NoSuffix", u"ABCDEFGH"_s, QString(), 5, u"ABCDE"_s },
        TFitCase { "SuffixWiderThanWidth", u"ABC"_s, u"(12)"_s, 2, u"(12)"_s }),
    [](const auto &info) { return std::string(info.param.name); });

class UniqueNames : public testing::Test
{
protected:
    // Creates an empty file, enough to make a name taken. ASSERT_TRUE leaves only this helper on
    // failure, not the calling test.
    void Touch(const QString &name)
    {
        QFile file(m_folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // GoogleTest builds a new fixture object for each test, so each one asks for a folder of its
    // own and sees no files of the others.
    QString m_folder = zubtest::NewFolder();
};

TEST_F(UniqueNames, FileNamesSkipTakenNamesAndWithSenAlsoTheirHotspotFiles)
{
    // Both parts need cleaning: the outer blanks of the first and the slash in the second are
    // removed before they are joined with an underscore.
    const QStringList parts { u"  Pump "_s, u"A/B"_s };
    EXPECT_EQ(MakeUniqueFileName(m_folder, u"png"_s, parts, true), u"Pump_AB.png"_s);

    Touch(u"Pump_AB.sen"_s);
    // The hotspot file Pump_AB.sen blocks the name only when the last argument is true. Then the
    // number goes before the extension, giving Pump_AB(1).png. Slashes at the end of the folder do
    // no harm.
    EXPECT_EQ(MakeUniqueFileName(m_folder, u"png"_s, parts, false), u"Pump_AB.png"_s);
    EXPECT_EQ(MakeUniqueFileName(m_folder + u"//"_s, u"png"_s, parts, true), u"Pump_AB(1).png"_s);

    Touch(u"Pump_AB.png"_s);
    Touch(u"Pump_AB(1).png"_s);
    // Both the plain name and number 1 are taken, so counting goes on to 2. The .sen file plays no
    // part with false.
    EXPECT_EQ(MakeUniqueFileName(m_folder, u"png"_s, parts, false), u"Pump_AB(2).png"_s);
}

TEST_F(UniqueNames, NothingLeftOfThePartsGivesTwelveRandomDigits)
{
    // Blanks and characters not allowed in file names are all that this part contains, so nothing
    // is left of it after cleaning.
    const QString name = MakeUniqueFileName(m_folder, u"tif"_s, { u" <>:?*| "_s }, true);
    EXPECT_TRUE(QRegularExpression(u"^[0-9]{12}\\.tif$"_s).match(name).hasMatch())
        << name.toStdString();
    // The function only proposes a name and does not create the file, so the name stays free until
    // the caller uses it.
    EXPECT_FALSE(QFile::exists(m_folder + u'/' + name));
}

TEST_F(UniqueNames, FolderNamesSkipOnlyExistingSubfolders)
{
    ASSERT_TRUE(QDir(m_folder).mkdir(u"Set_1"_s));
    // Set_2 exists as a file, not as a folder, and for folder names only subfolders count. The
    // name is therefore given out without a number.
    Touch(u"Set_2"_s);
    EXPECT_EQ(MakeUniqueDirName(m_folder, { u"Set"_s, u"1"_s }), u"Set_1(1)"_s);
    EXPECT_EQ(MakeUniqueDirName(m_folder, { u"Set"_s, u"2"_s }), u"Set_2"_s);
    ASSERT_TRUE(QDir(m_folder).mkdir(u"Set_1(1)"_s));
    EXPECT_EQ(MakeUniqueDirName(m_folder + u'/', { u"Set"_s, u"1"_s }), u"Set_1(2)"_s);

    // names that would leave the folder are made names inside it
    EXPECT_EQ(MakeUniqueDirName(m_folder, { u"../x"_s }), u"..x"_s);
    // The separator is removed from the first name, which leaves ..x. A bare .. has none to remove
    // and already names an existing directory, the parent, so it gets a number like any taken
    // name.
    EXPECT_EQ(MakeUniqueDirName(m_folder, { u".."_s }), u"..(1)"_s);
    // The slashes go and the dots stay: ../../etc/a becomes ....etca, one plain file name inside
    // the folder.
    EXPECT_EQ(
        MakeUniqueFileName(m_folder, u"png"_s, { u"../../etc/a"_s }, false), u"....etca.png"_s);
}

} // namespace
