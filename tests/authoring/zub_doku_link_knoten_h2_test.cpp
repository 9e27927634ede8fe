// Document-link trees on DOKULINK and the directory import, against a real H2
// database and real folders.

#include "zub_doc_pool_fixture.h"

#include "authoring/zub_directory_import.h"
#include "authoring/zub_doku_link_knoten.h"
#include "ui/zub_error_cascade.h"

#include <QFile>

using namespace Qt::StringLiterals;
using docpooltest::DocPoolH2;

namespace
{

// The order of these columns is the order of the values in the context lists below: the assembly
// with its version, then the material with its version. {"A1", "", "", ""} is a link of assembly
// A1 alone.
const QStringList Context { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s };

class DocuLinks : public DocPoolH2
{
protected:
    // `context` needs one value for each column in `Context`, as both lists are read with the same
    // index.
    void AddLink(const QStringList &context, const QString &node, const QString &lfdnr,
        const QString &ref = QString(), const QString &text = QString(),
        const QString &docNr = QString())
    {
        TZubRecord row;
        for (int i = 0; i < Context.size(); ++i)
            row.SetValue(Context.at(i), context.at(i));
        row.SetValue(u"D_SPRACH"_s, u"DE"_s);
        row.SetValue(u"D_KNOTEN"_s, node);
        row.SetValue(u"D_KNVER"_s, QString());
        row.SetValue(u"D_LFDNR"_s, lfdnr);
        row.SetValue(u"D_SEQNR"_s, QString::number(lfdnr.toInt()));
        row.SetValue(u"D_TEXT"_s, text);
        row.SetValue(u"D_KAP"_s, ref.isEmpty() ? u"0"_s : u"1"_s);
        row.SetValue(u"D_VSPRACH"_s, ref.isEmpty() ? QString() : u"DE"_s);
        row.SetValue(u"D_VKNOTEN"_s, ref);
        row.SetValue(u"D_VKNVER"_s, QString());
        row.SetValue(u"D_DSPRACH"_s, docNr.isEmpty() ? QString() : u"DE"_s);
        row.SetValue(u"D_NR"_s, docNr);
        row.SetValue(u"D_VER"_s, QString());
        dbs.InsertRecord(u"DOKULINK"_s, row);
    }

    // The root pseudo entry of an assembly's tree.
    std::unique_ptr<TDokuLinkKnoten> Root(const QString &assembly)
    {
        auto root = std::make_unique<TDokuLinkKnoten>();
        root->InitNew(dbs);
        // Node names repeat between assemblies, "0" among them, so the assembly has to be set
        // before the children are asked for; it decides whose rows they are.
        root->SetAssembly(assembly);
        root->SetLanguage(u"DE"_s);
        root->SetNode(u"0"_s);
        root->SetNodeVersion(QString());
        root->SetLfdNr(QString());
        return root;
    }

    int Links(const QStringList &names, const QStringList &values)
    {
        return Count(u"DOKULINK"_s, names, values);
    }
};

// Five rows lie under node "0" and differ only in context and running number, so a condition
// missing from a query shows up as a higher count.
TEST_F(DocuLinks, ListsOfAMaterialOrAssembly_OnlyTheirOwnTree)
{
    const QStringList material { QString(), QString(), u"M1"_s, u"1"_s };
    AddLink(material, u"0"_s, u"00001"_s);
    AddLink(material, u"0"_s, u"00002"_s);
    // Same material and version as the first two rows, but with an assembly; the next row differs
    // in the material version alone.
    AddLink({ u"A1"_s, QString(), u"M1"_s, u"1"_s }, u"0"_s, u"00001"_s);
    AddLink({ QString(), QString(), u"M1"_s, u"2"_s }, u"0"_s, u"00001"_s);
    AddLink({ u"A1"_s, QString(), QString(), QString() }, u"0"_s, u"00001"_s);

    TDokuLinkKnotenList list;
    TDokuLinkKnoten::ListForMaterial(list, dbs, u"M1"_s, u"1"_s);
    EXPECT_EQ(list.Count(), 2) << "rows naming an assembly as well do not count";
    // The list functions append and do not clear. The two entries from the call before are still
    // there, and an unchanged count shows that the empty key added none.
    TDokuLinkKnoten::ListForMaterial(list, dbs, QString(), QString());
    EXPECT_EQ(list.Count(), 2) << "nothing appended for an empty key";
    list.Clear();
    TDokuLinkKnoten::ListForAssembly(list, dbs, u"A1"_s, QString());
    EXPECT_EQ(list.Count(), 1);
    list.Clear();
    // Taken literally, an empty assembly would match the three rows above whose D_KVARI is empty.
    TDokuLinkKnoten::ListForAssembly(list, dbs, QString(), QString());
    EXPECT_EQ(list.Count(), 0) << "not every material's links";

    auto root = Root(u"A1"_s);
    // A1 does have a row under node "0", but having children does not make the root count as used.
    EXPECT_FALSE(root->IsInUse(dbs));
}

// One call, InsertNodeAsChild, is a move or a copy depending on whether the dropped entry belongs
// to the same assembly as the chapter.
TEST_F(DocuLinks, DropOntoAChapter_SameAssemblyMoves_OtherAssemblyCopiesTheSubtree)
{
    const QStringList a1 { u"A1"_s, QString(), QString(), QString() };
    const QStringList a2 { u"A2"_s, QString(), QString(), QString() };
    AddLink(a1, u"0"_s, u"00001"_s, u"@"_s, u"chapter"_s);
    AddLink(a1, u"@"_s, u"00001"_s, QString(), u"inside"_s, u"d0"_s);
    AddLink(a1, u"0"_s, u"00002"_s, QString(), u"loose"_s, u"d1"_s);
    AddLink(a2, u"0"_s, u"00001"_s, u"X"_s, u"foreign"_s);
    AddLink(a2, u"X"_s, u"00001"_s, QString(), u"x1"_s, u"d2"_s);
    AddLink(a2, u"X"_s, u"00002"_s, QString(), u"x2"_s, u"d3"_s);

    auto root = Root(u"A1"_s);
    ASSERT_EQ(root->ChildCount(), 2);
    TDokuKnoten *chapter = root->Child(0);
    // The insert takes ownership of what it gets, so a clone is handed over and `root` keeps its
    // own child. The clone still leads to the stored row, which is how the move can take it away
    // from node "0".
    auto loose = root->Child(1)->Clone();
    chapter->InsertNodeAsChild(dbs, std::move(loose), -1);
    EXPECT_EQ(
        Links({ u"D_KVARI"_s, u"D_KNOTEN"_s, u"D_TEXT"_s }, { u"A1"_s, u"@"_s, u"loose"_s }), 1);
    // What remains under "0" is the chapter's own row.
    EXPECT_EQ(Links({ u"D_KVARI"_s, u"D_KNOTEN"_s }, { u"A1"_s, u"0"_s }), 1)
        << "moved, not copied";

    auto other = Root(u"A2"_s);
    ASSERT_EQ(other->ChildCount(), 1);
    chapter->InsertNodeAsChild(dbs, other->Child(0)->Clone(), -1);
    // One chapter row and its two documents.
    EXPECT_EQ(Links({ u"D_KVARI"_s }, { u"A2"_s }), 3) << "the source stays";
    // "inside", the moved "loose" and the copied "foreign".
    EXPECT_EQ(Links({ u"D_KVARI"_s, u"D_KNOTEN"_s }, { u"A1"_s, u"@"_s }), 3);
    // The copy does not reuse the name "X" from A2 but gets "X0", and the two documents below it
    // are stored under that new node.
    EXPECT_EQ(
        Links({ u"D_KVARI"_s, u"D_KNOTEN"_s, u"D_VKNOTEN"_s }, { u"A1"_s, u"@"_s, u"X0"_s }), 1)
        << "the copied chapter references a new sub-chapter";
    EXPECT_EQ(Links({ u"D_KVARI"_s, u"D_KNOTEN"_s }, { u"A1"_s, u"X0"_s }), 2);
    EXPECT_EQ(Links({ u"D_KVARI"_s, u"D_NR"_s }, { u"A1"_s, u"d3"_s }), 1);
}

// Source and target live in different tables, KAPITEL and DOKULINK, whose columns have different
// names, so each value has to be carried over one by one.
TEST_F(DocuLinks, ChapterEntryCopiedIntoAnAssembly_KeepsItsDocumentPageAndText)
{
    auto chapters = std::make_unique<TKapitelKnoten>();
    chapters->InitNew(dbs);
    chapters->SetLanguage(u"DE"_s);
    chapters->SetNode(u"0"_s);
    chapters->SetNodeVersion(QString());
    chapters->SetLfdNr(QString());
    // The entry is not saved before it is copied; the copy takes its values from the object in
    // memory.
    TDokuKnoten *entry = chapters->AddChapterEntry(false, u"manual"_s, -1);
    entry->SetDocLanguage(u"EN"_s);
    entry->SetDocNr(u"doc7"_s);
    entry->SetDocVersion(u"2"_s);
    entry->SetPage(u"12"_s);
    entry->SetExtView(u"1"_s);

    auto root = Root(u"A1"_s);
    TDokuKapitelKeyCreator creator;
    TDokuKnoten *copy = root->AddCopyOf(*entry, true, -1, creator);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TableName(), u"DOKULINK"_s);
    // Compared as one list, so a failure shows all six values side by side and a value that landed
    // in the wrong field is easy to spot.
    EXPECT_EQ((QStringList { copy->GetDocLanguage(), copy->GetDocNr(), copy->GetDocVersion(),
                  copy->GetPage(), copy->GetText(), copy->GetExtView() }),
        (QStringList { u"EN"_s, u"doc7"_s, u"2"_s, u"12"_s, u"manual"_s, u"1"_s }))
        << "the external view goes with the entry as well";
    // Until this call the copy exists in memory alone.
    root->SaveChildren(dbs);
    EXPECT_EQ(Links({ u"D_KVARI"_s, u"D_DSPRACH"_s, u"D_NR"_s, u"D_TEXT"_s },
                  { u"A1"_s, u"EN"_s, u"doc7"_s, u"manual"_s }),
        1);
}

// The node name "$$" stands for no stored node; it asks for the entries whose node no chapter
// refers to. Of the three rows, "@" is referenced by the first and "LOST" by none. Node "0" has no
// reference either, but being the root it is left out.
TEST_F(DocuLinks, OrphanRoot_EntriesOfUnreferencedNodesWithoutTheRoot)
{
    const QStringList a1 { u"A1"_s, QString(), QString(), QString() };
    AddLink(a1, u"0"_s, u"00001"_s, u"@"_s, u"chapter"_s);
    AddLink(a1, u"@"_s, u"00001"_s, QString(), u"referenced"_s, u"d0"_s);
    AddLink(a1, u"LOST"_s, u"00001"_s, QString(), u"orphan"_s, u"d1"_s);
    auto orphans = Root(u"A1"_s);
    orphans->SetNode(u"$$"_s);
    ASSERT_EQ(orphans->ChildCount(), 1);
    EXPECT_EQ(orphans->Child(0)->GetText(), u"orphan"_s);
}

// Adds a source folder with documents, executables, an empty folder and a link that leads back to
// its own top. Three of its files can be imported: a.pdf, b.txt and c.PDF.
class DirectoryImport : public DocuLinks
{
protected:
    void SetUp() override
    {
        // Has to come first, as it prepares the database and the folders used below.
        DocuLinks::SetUp();
        const QString docs = Src(u"Docs"_s);
        Write(docs + u"/a.pdf"_s, "a");
        Write(docs + u"/b.txt"_s, "b");
        Write(docs + u"/exes/x.exe"_s, "x");
        Write(docs + u"/exes/y.BAT"_s, "y");
        Write(docs + u"/sub/c.PDF"_s, "c");
        ASSERT_TRUE(QDir().mkpath(docs + u"/empty"_s));
        // Following this link would lead from `Docs` into `sub` and back to `Docs` without end. It
        // comes after the files because writing c.PDF creates the folder `sub`.
        ASSERT_TRUE(QFile::link(docs, docs + u"/sub/loop"_s));
    }

    // Imports the tree below a new chapter of the assembly's root.
    void Import(TQKErrorCascade &log, bool &aborted, bool ask = false)
    {
        // Each call starts from a new root and adds another top chapter, so a second import in a
        // test works beside the entries of the first.
        auto root = Root(u"A1"_s);
        auto importer = root->CreateDirectoryImporter(true, -1);
        // Without this the scripted questions are not connected to the importer, and a test can
        // import without filling the queues.
        if (ask)
            importer->AskThroughAuthoringQuestions();
        // Starts as true, so the check below proves that Parse sets it. The cancel test passes
        // through here too: a cancelled question is reported in `aborted`, not in `stopped`.
        bool stopped = true;
        importer->Parse(Src(u"Docs"_s), &log, stopped, aborted);
        EXPECT_FALSE(stopped);
    }

    // The texts of the entries of a node, sorted.
    QStringList Texts(const QString &node)
    {
        TZubRecords rows;
        dbs.ReadRecords(rows, u"DOKULINK"_s, { node }, { u"D_KNOTEN"_s });
        QStringList texts;
        // A chapter gets a "/" after its text, which keeps a folder apart from a document of the
        // same title. The sorting makes the result independent of the order in which the folder
        // was read.
        for (int i = 0; i < rows.Count(); ++i)
            texts.append(rows.GetRecord(i)->Value(u"D_TEXT"_s)
                + (rows.GetRecord(i)->Value(u"D_KAP"_s) == u"1"_s ? u"/"_s : QString()));
        texts.sort();
        return texts;
    }
    // The node a chapter entry of the text references.
    QString ChapterNode(const QString &text)
    {
        TZubRecords rows;
        // The chapter flag is part of the condition because a document may have the same text. The
        // text must be unique among chapters: after a second import "Docs" would be found twice
        // and fail the check.
        dbs.ReadRecords(rows, u"DOKULINK"_s, { text, u"1"_s }, { u"D_TEXT"_s, u"D_KAP"_s });
        EXPECT_EQ(rows.Count(), 1) << qPrintable(text);
        return rows.Count() == 1 ? rows.GetRecord(0)->Value(u"D_VKNOTEN"_s) : QString();
    }
};

TEST_F(DirectoryImport, Tree_ChaptersForFoldersEntriesForDocuments)
{
    // With numbers of 8 characters the file longname.pdf becomes the
    // document long.pdf, titled like the folder long.pdf beside it.
    ResizeField(u"DOKU"_s, u"D_NR"_s, 8);
    Write(Src(u"Docs/longname.pdf"_s), "long");
    Write(Src(u"Docs/long.pdf/inner.pdf"_s), "inner");
    TQKErrorCascade log;
    // Starts as true to show that a complete import resets it.
    bool aborted = true;
    Import(log, aborted);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(Texts(u"0"_s), QStringList { u"Docs/"_s });
    const QString docs = ChapterNode(u"Docs"_s);
    EXPECT_EQ(Texts(docs),
        (QStringList { u"a.pdf"_s, u"b.txt"_s, u"empty/"_s, u"exes/"_s, u"long.pdf"_s,
            u"long.pdf/"_s, u"sub/"_s }));
    // A chapter gets its node with its first child, so an empty reference means that nothing was
    // put below it. ChapterNode has already checked that the chapter entry itself exists.
    EXPECT_TRUE(ChapterNode(u"empty"_s).isEmpty()) << "a chapter without children";
    EXPECT_TRUE(ChapterNode(u"exes"_s).isEmpty()) << "executables are skipped";
    EXPECT_EQ(Texts(ChapterNode(u"sub"_s)), QStringList { u"c.PDF"_s });
    EXPECT_EQ(Texts(ChapterNode(u"long.pdf"_s)), QStringList { u"inne.pdf"_s })
        << "the folder's chapter, not the file's entry of the same title";
    EXPECT_EQ(Links({ u"D_TEXT"_s }, { u"sub"_s }), 1) << "the link back up is not followed";
    // One top chapter, seven entries in it, and one each in `sub` and in the folder long.pdf.
    EXPECT_EQ(CountAll(u"DOKULINK"_s), 10);

    EXPECT_EQ(Read(Pool() + u"/Docs/a.pdf"_s), "a");
    EXPECT_EQ(Read(Pool() + u"/Docs/sub/c.PDF"_s), "c");
    EXPECT_EQ(Read(Pool() + u"/Docs/long.pdf/inner.pdf"_s), "inner");
    // The pool keeps the full file name and the folder structure; the shortening concerns the
    // document number and the title.
    EXPECT_EQ(Read(Pool() + u"/Docs/longname.pdf"_s), "long");
    EXPECT_FALSE(QFileInfo::exists(Pool() + u"/Docs/exes"_s));
    EXPECT_EQ(Links({ u"D_KVARI"_s }, { u"A1"_s }), CountAll(u"DOKULINK"_s));
}

// The first of the three known files is answered with a new document. The second is answered with
// reuse and the check set, so the third is handled without a question. That makes two questions
// and one more document, whichever order the files come in.
TEST_F(DirectoryImport, SecondImport_AsksPerDuplicateUntilApplyToAll)
{
    TQKErrorCascade log;
    bool aborted = false;
    Import(log, aborted);
    // The first import finds no duplicates; a question here would make the counts below
    // meaningless.
    ASSERT_TRUE(questions.asked.isEmpty());
    const int documents = CountAll(u"DOKU"_s);
    ASSERT_EQ(documents, 3);

    questions.answers = { 0, 1 }; // a new document, then reuse for all
    questions.checks = { false, true };
    Import(log, aborted, true);
    EXPECT_FALSE(aborted);
    EXPECT_EQ(questions.asked.size(), 2);
    EXPECT_EQ(CountAll(u"DOKU"_s), documents + 1);
}

TEST_F(DirectoryImport, SecondImport_CancelImportsTheFileAndStops)
{
    TQKErrorCascade log;
    bool aborted = false;
    Import(log, aborted);
    const int links = CountAll(u"DOKULINK"_s);
    const int documents = CountAll(u"DOKU"_s);

    // The same value an empty queue would give, written out so that the cancel is visible in the
    // test.
    questions.answers = { -1 };
    Import(log, aborted, true);
    EXPECT_TRUE(aborted);
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(CountAll(u"DOKU"_s), documents + 1) << "the current file as a new document";
    // the second top chapter holds the entries made up to the cancelled file
    const int added = CountAll(u"DOKULINK"_s) - links;
    // The least is the new top chapter and the cancelled file. The most adds the chapters for
    // `empty`, `exes` and `sub`, depending on how far the folder was read before the question; the
    // other file at the top level is not reached.
    EXPECT_GE(added, 2);
    EXPECT_LE(added, 5);
    // c.PDF lies in `sub`, so the one row found is from the first import.
    EXPECT_EQ(Links({ u"D_TEXT"_s }, { u"c.PDF"_s }), 1) << "no subfolder was entered";
}

// Needs neither database nor files: the name alone decides.
TEST(DirectoryKinds, AcceptedByExtensionWithoutCase)
{
    for (const char *name : { "a.pdf", "B.PDF", "c.docx", "d.Mp4", "e.svgz", "f.jt", "g.tiff" })
        EXPECT_TRUE(IsImportableDocument(QString::fromLatin1(name))) << name;
    // "d" has no extension, and "pdf" is a whole name without a dot, so it must not pass for one.
    for (const char *name : { "a.exe", "b.bat", "c.COM", "d", "e.zip", "pdf" })
        EXPECT_FALSE(IsImportableDocument(QString::fromLatin1(name))) << name;
}

} // namespace
