// The document links of a parts-list entry on a real H2 catalogue
// (offscreen widgets).

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "documents/widgets/zub_links_to_doku.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "controls/zub_qk_tree_view.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Fixture for the link tests: each test gets its own H2 project in a temporary folder, with four
// document rows and no links, and adds the links it needs itself. What would be opened ends up in
// the opened list instead of a viewer.
class LinksToDokuH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            // The block ends the writer's life before m_config opens the same project file.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), u"6.1"_s);
            project.WriteString(u"DATABASE\\Doku\\PDFPath"_s, m_tmp.path() + u"/pool"_s);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"DOKU"_s, u"DOKULINK"_s };
        QStringList errors;
        // The structure update needs the connection made above, and the inserts below need the two
        // tables it is given.
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
        // The four rows differ in the kind of D_FILE (RTF path, web address, name without
        // extension, PDF), which the icon test relies on. The files themselves are not created.
        Doku(u"RTF"_s, u"text\\brief.rtf"_s);
        Doku(u"WEB"_s, u"https://example.org/teil"_s);
        Doku(u"NOEXT"_s, u"liesmich"_s);
        Doku(u"PDF"_s, u"handbuch.pdf"_s);
        host.SetDbs(&dbs);
        // The opener is static and captures this fixture, so TearDown has to take it out. An entry
        // joins file and page, for example ".../pool/handbuch.pdf#7"; without a page it ends in
        // "#".
        TFormStdLinksToDoku::SetSingleDocumentOpener(
            [this](const QString &file, const QString &page, const QString &) {
                opened.append(file + u'#' + page);
            });
    }

    void TearDown() override
    {
        // Cleared before the fixture goes, because the lambda still points to it.
        TFormStdLinksToDoku::SetSingleDocumentOpener({});
        dbs.SetConnected(false);
    }

    // Adds a document under language DE with an empty version. The title is derived from the
    // number, so RTF becomes "Titel RTF".
    void Doku(const QString &number, const QString &file)
    {
        TZubRecord row;
        row.SetValue(u"D_SPRACH"_s, u"DE"_s);
        row.SetValue(u"D_NR"_s, number);
        row.SetValue(u"D_VER"_s, QString());
        row.SetValue(u"D_TITEL"_s, u"Titel "_s + number);
        row.SetValue(u"D_FILE"_s, file);
        dbs.InsertRecord(u"DOKU"_s, row);
    }

    // Adds a link from an assembly, a material or both to a document. D_DSPRACH, D_NR and D_VER
    // have to match the key written by Doku; a number without such a row gives a link to a missing
    // document.
    void Link(const QString &kVari, const QString &matNr, const QString &lfdnr,
        const QString &number, const QString &page = QString())
    {
        TZubRecord row;
        row.SetValue(u"D_KVARI"_s, kVari);
        row.SetValue(u"D_KVER"_s, QString());
        row.SetValue(u"D_MATNR"_s, matNr);
        row.SetValue(u"D_MVER"_s, QString());
        row.SetValue(u"D_SPRACH"_s, u"DE"_s);
        row.SetValue(u"D_KNOTEN"_s, u"0"_s);
        row.SetValue(u"D_KNVER"_s, QString());
        row.SetValue(u"D_LFDNR"_s, lfdnr);
        row.SetValue(u"D_DSPRACH"_s, u"DE"_s);
        row.SetValue(u"D_NR"_s, number);
        row.SetValue(u"D_VER"_s, QString());
        row.SetValue(u"D_SEITE"_s, page);
        dbs.InsertRecord(u"DOKULINK"_s, row);
    }

    // Sets just the two parts that differ between tests; the other key fields keep their defaults
    // and have to fit the empty versions written by Link.
    static TDokuLinkKey Key(const QString &kVari, const QString &matNr)
    {
        TDokuLinkKey key;
        key.KVari = kVari;
        key.MatNr = matNr;
        return key;
    }

    // Declared first and so destroyed last: the folder outlives the configuration and the
    // catalogue that use it.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/links-doku-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
    TZubForm host;
    QStringList opened;
};

} // namespace

TEST_F(LinksToDokuH2, ShowDokuLinks_OneLinkOpensDirectly)
{
    Link(u"BG1"_s, u"M1"_s, u"1"_s, u"PDF"_s, u"7"_s);
    EXPECT_TRUE(ShowDokuLinks(&host, Key(u"BG1"_s, u"M1"_s), u"DE"_s));
    ASSERT_EQ(opened.size(), 1);
    // Compares the end of the path, since the temporary folder's name changes from run to run.
    EXPECT_TRUE(opened.first().endsWith(u"/pool/handbuch.pdf#7"_s)) << opened.first().toStdString();
}

TEST_F(LinksToDokuH2, ShowDokuLinks_AssemblyAndMaterialLinksMakeTwo)
{
    // Both links carry the running number 1; they stay separate rows because one belongs to BG1
    // with M1 and the other to M1 alone.
    Link(u"BG1"_s, u"M1"_s, u"1"_s, u"PDF"_s);
    Link(QString(), u"M1"_s, u"1"_s, u"RTF"_s);
    // With two matches the call returns false and opens nothing, leaving the choice to the dialog.
    EXPECT_FALSE(ShowDokuLinks(&host, Key(u"BG1"_s, u"M1"_s), u"DE"_s));
    EXPECT_TRUE(opened.isEmpty());

    TFormStdLinksToDoku dialog(&host);
    dialog.FillLinks(Key(u"BG1"_s, u"M1"_s), u"DE"_s);
    EXPECT_TRUE(dialog.IsComplete());
    EXPECT_EQ(dialog.DocumentLinkCount(), 2);
    // the assembly's own link comes first
    QStandardItem *first = dialog.Model()->item(0);
    dialog.PrepareItem(first);
    EXPECT_EQ(TFormStdLinksToDoku::ItemData(first)->DokuNr, u"PDF"_s);
    EXPECT_TRUE(dialog.IsOkEnabled());
}

TEST_F(LinksToDokuH2, MissingDocument_CannotBeChosen)
{
    // No DOKU row has the number WEG, yet its link is still listed as the first row.
    Link(u"BG1"_s, QString(), u"1"_s, u"WEG"_s);
    Link(u"BG1"_s, QString(), u"2"_s, u"RTF"_s);
    TFormStdLinksToDoku dialog(&host);
    dialog.FillLinks(Key(u"BG1"_s, QString()), u"DE"_s);
    ASSERT_EQ(dialog.Model()->rowCount(), 2);
    EXPECT_EQ(TFormStdLinksToDoku::ItemData(dialog.Model()->item(0))->DokuNr, u"WEG"_s);
    EXPECT_FALSE(dialog.IsOkEnabled());
    // ChooseSelected refuses by itself as well, so a missing document is not opened even if the
    // call does not come through the button.
    EXPECT_FALSE(dialog.ChooseSelected());
    EXPECT_TRUE(opened.isEmpty());
    dialog.Tree()->setCurrentIndex(dialog.Model()->index(1, 0));
    EXPECT_TRUE(dialog.IsOkEnabled());
    EXPECT_TRUE(dialog.ChooseSelected());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(LinksToDokuH2, Icons_ByKindOfDocument)
{
    TDokuIcons icons;
    // The icon constants index this list, so these first six names must keep their places.
    EXPECT_EQ(icons.Names.mid(0, 6),
        (QStringList { u"ImgFolderClose"_s, u"ImgBookLeaf"_s, u"ImgLeer"_s, u"ImgLink"_s,
            u"ImgRTF"_s, u"ImgError"_s }));
    EXPECT_EQ(icons.GetDokuIcon(dbs, u"DE"_s, u"WEB"_s, QString()), TDokuIcons::IconLink);
    EXPECT_EQ(icons.GetDokuIcon(dbs, u"DE"_s, u"NOEXT"_s, QString()), TDokuIcons::IconLeer);
    // An unknown number and an empty one both fall back to the book leaf.
    EXPECT_EQ(icons.GetDokuIcon(dbs, u"DE"_s, u"FEHLT"_s, QString()), TDokuIcons::IconBookLeaf);
    EXPECT_EQ(icons.GetDokuIcon(dbs, u"DE"_s, QString(), QString()), TDokuIcons::IconBookLeaf);
    // Two results are accepted for a PDF: the book leaf, or an icon listed under the name "pdf".
    const int pdf = icons.GetDokuIcon(dbs, u"DE"_s, u"PDF"_s, QString());
    EXPECT_TRUE(pdf == TDokuIcons::IconBookLeaf || icons.Names.value(pdf) == u"pdf"_s);

    // in the tree an RTF link gets its own picture
    Link(u"BG1"_s, QString(), u"1"_s, u"RTF"_s);
    TFormStdLinksToDoku dialog(&host);
    dialog.FillLinks(Key(u"BG1"_s, QString()), u"DE"_s);
    QStandardItem *item = dialog.Model()->item(0);
    dialog.PrepareItem(item);
    EXPECT_EQ(TFormStdLinksToDoku::ItemData(item)->ImageIndex, TDokuIcons::IconRtf);
    EXPECT_EQ(item->text(), u"Titel RTF"_s);
}
