// The documentation page on a real H2 catalogue (offscreen widgets), with a
// recording document view injected through the page's view factory.
//
// Root "0": 1 -> chapter A, 2 -> external document X
// A:        1 -> D1 page 3, 2 -> D1 page 9, 3 -> D2

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_kapitel_tree.h"
#include "documents/widgets/zub_std_doku.h"
#include "documents/zub_doku_copy.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// A view that records what the page asks of it.
class TRecordingView : public TZubDokuForm
{
public:
    using TZubDokuForm::TZubDokuForm;
    void GoToAnchor(const QString &anchor) override { Anchors.append(anchor); }
    void CollectHitPositions(const QString &, QStringList &positions) override
    {
        // The word searched for is ignored and the caller's list is replaced, so a test decides
        // the hits by filling Hits.
        positions = Hits;
    }
    void GoToHitPosition(const QString &position) override { Visited.append(position); }
    // An empty Current stands for a view that can't tell its position, which is reported as false.
    bool GetCurrentPosition(QString &position) override
    {
        position = Current;
        return !Current.isEmpty();
    }
    QStringList Anchors;
    QStringList Hits;
    QStringList Visited;
    QString Current;
};

// An unreadable file gives an empty array, which can't equal the 64 hex digits of a file that was
// read.
QByteArray Sha256(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Each test gets its own temporary folder, H2 project and page. The callbacks of the page are
// replaced by counters and lists, so a test selects tree entries and then checks what the page
// asked for.
class StdDokuH2 : public testing::Test
{
protected:
    // H2 runs in Java, so the virtual machine has to be up before the first connection. Once for
    // the suite is enough.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        m_pool = m_tmp.path() + u"/pool"_s;
        QDir().mkpath(m_pool);
        QString projectPath;
        {
            // The block ends the life of the project writer before the same file is opened through
            // m_config below.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), u"6.1"_s);
            project.WriteString(u"DATABASE\\Doku\\PDFPath"_s, m_pool);
            // The virtual call reaches the override of a derived fixture because SetUp runs on the
            // finished object. From a constructor it would always give true.
            project.WriteBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, PrintSwitch());
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        // Only the two tables the page is tested with are created, so a test that touches another
        // table must add it here.
        const QStringList tables { u"KAPITEL"_s, u"DOKU"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));

        Chapter(u"0"_s, u"1"_s, u"A"_s, u"Kapitel A"_s);
        Document(u"0"_s, u"2"_s, u"X"_s, u"Extern"_s, QString(), true);
        Document(u"A"_s, u"1"_s, u"D1"_s, u"D1 Seite 3"_s, u"3"_s);
        Document(u"A"_s, u"2"_s, u"D1"_s, u"D1 Seite 9"_s, u"9"_s);
        Document(u"A"_s, u"3"_s, u"D2"_s, u"D2"_s);
        // Both entries for D1 lead to this one row and so to the same file, which is what lets a
        // test tell a page change from a document change.
        Doku(u"D1"_s, u"d1.pdf"_s);
        Doku(u"D2"_s, u"d2.pdf"_s);
        // No extern.htm is written here. The tests that select it put their own plain or
        // enciphered content into the pool first.
        Doku(u"X"_s, u"extern.htm"_s);
        WriteFile(m_pool + u"/d1.pdf"_s, "%PDF-1.4 d1");
        WriteFile(m_pool + u"/d2.pdf"_s, "%PDF-1.4 d2");

        // The callbacks are all set before ShowPosition and SetActive, so that nothing the page
        // does while showing the root can bypass them.
        page = std::make_unique<TFormStdDoku>();
        page->SetDbs(&dbs);
        page->ViewFactory = [this](QWidget *owner, const QString &, bool) {
            auto *view = new TRecordingView(owner);
            // The hits are copied when a view is made. A test must therefore set nextHits before
            // the Select that opens the document, as later changes don't reach an existing view.
            view->Hits = nextHits;
            ++viewsMade;
            return view;
        };
        page->PrintConsent = [this](const QString &, const QString &, const QString &) {
            ++consentAsked;
            return true;
        };
        page->OpenExternal = [this](const QString &file) {
            externallyOpened.append(file);
            return true;
        };
        page->DocumentKey = [] { return QString(); };
        TDokuKapitelPosition root;
        root.SetRoot(u"DE"_s);
        page->ShowPosition(root);
        page->SetActive(true);
    }

    // Overridden to run the same setup with printing switched off in the project file.
    virtual bool PrintSwitch() const { return true; }

    void TearDown() override
    {
        // The page holds a pointer to dbs, so it goes before the connection is closed.
        page.reset();
        dbs.SetConnected(false);
    }

    // A failed open ends only this helper and marks the test as failed. The bytes are on disk on
    // return, because the file closes with its scope.
    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Links a chapter into the tree: the row sits under node and names the node it leads to. With
    // node "0" and target "A", all rows whose K_KNOTEN is "A" become its children.
    void Chapter(const QString &node, const QString &lfdnr, const QString &target,
        const QString &text)
    {
        TZubRecord row = Entry(node, lfdnr, text);
        row.SetValue(u"K_VSPRACH"_s, u"DE"_s);
        row.SetValue(u"K_VKNOTEN"_s, target);
        dbs.InsertRecord(u"KAPITEL"_s, row);
    }

    // Uses the same table as a chapter but names a document number in K_NR instead of a further
    // node. The parameter page hides the fixture's member of that name inside this method.
    void Document(const QString &node, const QString &lfdnr, const QString &number,
        const QString &text, const QString &page = QString(), bool external = false)
    {
        TZubRecord row = Entry(node, lfdnr, text);
        row.SetValue(u"K_DSPRACH"_s, u"DE"_s);
        row.SetValue(u"K_NR"_s, number);
        row.SetValue(u"K_SEITE"_s, page);
        if (external)
            row.SetValue(u"K_EXTVIEW"_s, u"1"_s);
        dbs.InsertRecord(u"KAPITEL"_s, row);
    }

    // The columns that chapters and documents share. Node and running number together place the
    // row, so lfdnr must differ within one node.
    static TZubRecord Entry(const QString &node, const QString &lfdnr, const QString &text)
    {
        TZubRecord row;
        row.SetValue(u"K_SPRACH"_s, u"DE"_s);
        row.SetValue(u"K_KNOTEN"_s, node);
        row.SetValue(u"K_KNVER"_s, QString());
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        row.SetValue(u"K_TEXT"_s, text);
        return row;
    }

    // The D_NR given here must match the K_NR of a tree entry, as this row is what gives the entry
    // its file.
    void Doku(const QString &number, const QString &file)
    {
        TZubRecord row;
        row.SetValue(u"D_SPRACH"_s, u"DE"_s);
        row.SetValue(u"D_NR"_s, number);
        row.SetValue(u"D_VER"_s, QString());
        row.SetValue(u"D_FILE"_s, file);
        dbs.InsertRecord(u"DOKU"_s, row);
    }

    // Works like a click: making the item current is what causes the page to react. The first item
    // with exactly this caption is taken, so captions in the test catalogue have to be unique.
    void Select(const QString &caption)
    {
        // Repeated passes also reach items that are added to the tree only when their parent is
        // expanded. The catalogue is two levels deep, so four rounds are ample.
        for (int round = 0; round < 4; ++round)
            for (QTreeWidgetItemIterator it(page->Tree()->Tree()); *it != nullptr; ++it)
                (*it)->setExpanded(true);
        for (QTreeWidgetItemIterator it(page->Tree()->Tree()); *it != nullptr; ++it)
            if ((*it)->text(0) == caption) {
                page->Tree()->Tree()->setCurrentItem(*it);
                return;
            }
        // This leaves only the helper, and the calling test runs on with the former selection.
        FAIL() << "no item " << caption.toStdString();
    }

    // Null when no document is shown, so tests check the result before they use it.
    TRecordingView *View() { return dynamic_cast<TRecordingView *>(page->View()); }

    // Declared first and therefore destroyed last, after the page, the database and the
    // configuration that use files in the folder.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/std-doku-XXXXXX"_s };
    QString m_pool;
    TZubConfigExe m_config;
    TZubDbsExe dbs;
    std::unique_ptr<TFormStdDoku> page;
    QStringList nextHits;
    QStringList externallyOpened;
    int viewsMade = 0;
    int consentAsked = 0;
};

// Differs from its base only in the value written to the project file, so both fixtures see the
// same catalogue.
class StdDokuNoPrintH2 : public StdDokuH2
{
protected:
    bool PrintSwitch() const override { return false; }
};

} // namespace

TEST_F(StdDokuH2, SameDocument_OnlyMovesThePage)
{
    Select(u"D1 Seite 3"_s);
    TRecordingView *first = View();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetFileName().endsWith(u"d1.pdf"_s));
    EXPECT_EQ(first->Anchors.last(), u"3"_s);
    EXPECT_TRUE(first->PrintEnabled());
    EXPECT_EQ(consentAsked, 1);

    Select(u"D1 Seite 9"_s);
    // Both entries name D1, so the view must stay the same object and just receive the new page as
    // an anchor. The count of views proves that none was made and thrown away in between.
    EXPECT_EQ(View(), first);
    EXPECT_EQ(viewsMade, 1);
    EXPECT_EQ(first->Anchors.last(), u"9"_s);

    // Another file needs another view, which raises the count to 2.
    Select(u"D2"_s);
    EXPECT_EQ(viewsMade, 2);
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->GetFileName().endsWith(u"d2.pdf"_s));

    // a chapter without a document closes the view
    Select(u"Kapitel A"_s);
    EXPECT_EQ(View(), nullptr);
}

TEST_F(StdDokuH2, Hits_OneHitNoPanelThreeHitsStepWithinTheList)
{
    // One hit is visited at once, and there is nothing to step through, so the panel stays hidden.
    nextHits = { u"h1"_s };
    Select(u"D1 Seite 3"_s);
    page->SearchInDocument(u"Ventil"_s);
    EXPECT_FALSE(page->HitPanel()->isVisibleTo(page.get()));
    EXPECT_EQ(View()->Visited, QStringList { u"h1"_s });

    // The new hits need a new document: selecting D1 again would reuse the view that still holds
    // "h1".
    nextHits = { u"a"_s, u"b"_s, u"c"_s };
    Select(u"D2"_s);
    page->SearchInDocument(u"Ventil"_s);
    EXPECT_TRUE(page->HitPanel()->isVisibleTo(page.get()));
    EXPECT_FALSE(page->PreviousButton()->isEnabled());
    EXPECT_TRUE(page->NextButton()->isEnabled());
    EXPECT_TRUE(page->NextButton()->text().endsWith(u" \"Ventil\""_s));
    // The search has already gone to hit 0, so stepping back must stay there. The visited list
    // checked below shows that "a" isn't visited a second time either.
    page->FindPrevious();
    EXPECT_EQ(page->HitIndex(), 0);
    // Three steps from index 0 give 1, 2 and again 2: the index stops at the last hit and doesn't
    // wrap round. The third step adds no visit.
    page->FindNext();
    page->FindNext();
    page->FindNext();
    EXPECT_EQ(page->HitIndex(), 2);
    EXPECT_FALSE(page->NextButton()->isEnabled());
    EXPECT_TRUE(page->PreviousButton()->isEnabled());
    EXPECT_EQ(View()->Visited, (QStringList { u"a"_s, u"b"_s, u"c"_s }));

    // an empty word changes nothing
    page->SearchInDocument(QString());
    EXPECT_EQ(page->HitIndex(), 2);
}

// With an empty document key the file is opened straight from the pool. The page shows the panel
// for opening it again and makes no view of its own.
TEST_F(StdDokuH2, External_PlainDocumentOpensWithReloadPanel)
{
    WriteFile(m_pool + u"/extern.htm"_s, "<html><body>x</body></html>");
    Select(u"Extern"_s);
    EXPECT_EQ(externallyOpened, QStringList { m_pool + u"/extern.htm"_s });
    EXPECT_EQ(page->ExternalFile(), m_pool + u"/extern.htm"_s);
    EXPECT_TRUE(page->ExtViewPanel()->isVisibleTo(page.get()));
    EXPECT_EQ(View(), nullptr);
}

TEST_F(StdDokuH2, External_EncipheredDocumentSavesADecipheredCopy)
{
    const QByteArray plain = "<html><body>Klartext des Handbuchs</body></html>";
    const QString source = m_tmp.path() + u"/plain/extern.htm"_s;
    QDir().mkpath(m_tmp.path() + u"/plain"_s);
    WriteFile(source, plain);
    // The same copy function as in an export enciphers the file into the pool. The differing
    // hashes then prove that the pool doesn't hold the plain text.
    ASSERT_TRUE(CopyDokuWithReferences(source, m_pool + u"/extern.htm"_s, true, u"k3y"_s, nullptr));
    ASSERT_NE(Sha256(m_pool + u"/extern.htm"_s), Sha256(source));

    // Must be the key used for enciphering above, and must be set before the selection, which
    // opens the document at once.
    page->DocumentKey = [] { return u"k3y"_s; };
    QStringList asked;
    const QString target = m_tmp.path() + u"/copy/extern.htm"_s;
    QDir().mkpath(m_tmp.path() + u"/copy"_s);
    page->AskSaveName = [&](const QString &suggested, const QString &filter, const QString &) {
        asked = { suggested, filter };
        return target;
    };
    Select(u"Extern"_s);
    // The suggestion is the bare file name without the pool folder, and the filter follows from
    // its extension.
    EXPECT_EQ(asked, (QStringList { u"extern.htm"_s, u"*.htm|*.htm"_s }));
    // Equal hashes show that the saved copy is fully deciphered. It is this copy, not the file in
    // the pool, that is handed to the external program.
    EXPECT_EQ(Sha256(target), Sha256(source));
    EXPECT_EQ(externallyOpened, QStringList { target });
}

TEST_F(StdDokuH2, External_CancelledSaveOpensNothing)
{
    WriteFile(m_pool + u"/extern.htm"_s, "x");
    page->DocumentKey = [] { return u"k3y"_s; };
    // An empty name means that the user cancelled. The page must then stop, so the content of the
    // file doesn't matter here.
    page->AskSaveName = [](const QString &, const QString &, const QString &) { return QString(); };
    Select(u"Extern"_s);
    EXPECT_TRUE(externallyOpened.isEmpty());
}

// The project switch comes before the consent callback: that callback would agree, but it must not
// even be called. The document itself still opens.
TEST_F(StdDokuNoPrintH2, PrintSwitchedOff_PluginsAreNotAsked)
{
    Select(u"D1 Seite 3"_s);
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(View()->PrintEnabled());
    EXPECT_EQ(consentAsked, 0);
}

TEST_F(StdDokuH2, FollowDocument_SelectsGreatestPageNotAfterTheShownOne)
{
    Select(u"D1 Seite 3"_s);
    TRecordingView *view = View();
    ASSERT_NE(view, nullptr);
    // The entries for D1 start at pages 3 and 9. Page 12 belongs to 9, the greatest start not
    // above it, while page 4 further down belongs to 3.
    view->Current = u"12"_s;
    page->FollowDocument();
    EXPECT_EQ(page->Tree()->GetSelectedText(), u"D1 Seite 9"_s);
    // The tree follows the document here, so the changed selection must not load the document
    // again.
    EXPECT_EQ(View(), view);
    EXPECT_EQ(viewsMade, 1);
    view->Current = u"4"_s;
    page->FollowDocument();
    EXPECT_EQ(page->Tree()->GetSelectedText(), u"D1 Seite 3"_s);
}

TEST_F(StdDokuH2, History_RestoresTheSelectedEntry)
{
    Select(u"D1 Seite 9"_s);
    THistoryObject entry;
    page->GetHistoryState(entry);
    EXPECT_TRUE(entry.Recorded);
    Select(u"D2"_s);
    page->RestoreHistoryState(entry);
    EXPECT_EQ(page->Tree()->GetSelectedText(), u"D1 Seite 9"_s);

    // Recorded after the return to the same entry, so two separately filled objects have to
    // compare as equal. The third one, taken on D2, has to differ.
    THistoryObject other;
    page->GetHistoryState(other);
    EXPECT_TRUE(page->IsSameHistoryState(entry, other));
    Select(u"D2"_s);
    THistoryObject third;
    page->GetHistoryState(third);
    EXPECT_FALSE(page->IsSameHistoryState(entry, third));
}
