// Documents and the document pool against a real H2 database and real pool
// folders.

#include "zub_doc_pool_fixture.h"

#include "authoring/zub_basis_dokument.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_plugins.h"
#include "plugins/zub_plugin_global_params.h"
#include "model/zub_parts_list_layout.h"
#include "foundation/io/zub_paths.h"
#include "support/zub_test_user.h"
#include "ui/zub_translate.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using docpooltest::DocPoolH2;

namespace
{

// Imports files as documents, then looks them up, renames and deletes them, checking both the DOKU
// rows and the files in the pool folder. A test writes a source file with Write, hands it to a
// TBasisDokument and compares the number and file it reports with the bytes in the pool and the
// row counts. Questions that come up on the way are answered from questions.answers and recorded
// in questions.asked. D_NR and D_FILE are checked apart, because the two can end up with different
// suffixes. DokuKey gives the key columns in the order the tests pass the values, such as DE,
// x(1).pdf and an empty text.
const QStringList DokuKey { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s };

class DocumentPool : public DocPoolH2
{
protected:
    // Reduces the error list to its texts, so that one comparison covers content, count and order.
    // The Kind of an error is dropped here and has to be checked on Errors() itself.
    QStringList Messages(const TBasisDokument &doc) const
    {
        QStringList messages;
        for (int i = 0; i < doc.Errors().Count(); ++i)
            messages.append(doc.Errors().Items(i).Message);
        return messages;
    }
};

// TBasisDokument cannot be copied; the tests keep the object they import with.
#define IMPORT(doc, ...)                                                                           \
    TBasisDokument doc;                                                                            \
    doc.ImportToPool(dbs, __VA_ARGS__)

// Sends one name through three imports: new, unchanged and with other bytes. The contents decide:
// "first" again gives the old number, while "second" gives x(1).pdf for number and file alike. The
// language is DE throughout; OverwriteQuestion covers a pool file that belongs to another
// language.
TEST_F(DocumentPool, ImportToPool_SameFileReused_ChangedFileGetsNextNameWithoutQuestion)
{
    Write(Src(u"x.pdf"_s), "first");
    IMPORT(first, Src(u"x.pdf"_s), u"DE"_s);
    EXPECT_EQ(first.GetNumber(), u"x.pdf"_s);
    EXPECT_EQ(first.GetFile(), u"x.pdf"_s);
    EXPECT_EQ(first.GetTitle(), u"x.pdf"_s);
    EXPECT_EQ(Read(Pool() + u"/x.pdf"_s), "first");

    IMPORT(again, Src(u"x.pdf"_s), u"DE"_s);
    EXPECT_EQ(again.GetNumber(), u"x.pdf"_s);
    EXPECT_EQ(CountAll(u"DOKU"_s), 1) << "the identical file is reused";

    // Changes the source in place. The pool copy made earlier must not follow it, which the last
    // two Read calls check.
    Write(Src(u"x.pdf"_s), "second");
    IMPORT(changed, Src(u"x.pdf"_s), u"DE"_s);
    EXPECT_EQ(changed.GetNumber(), u"x(1).pdf"_s);
    EXPECT_EQ(changed.GetFile(), u"x(1).pdf"_s);
    EXPECT_EQ(Read(Pool() + u"/x(1).pdf"_s), "second");
    EXPECT_EQ(Read(Pool() + u"/x.pdf"_s), "first");
    EXPECT_TRUE(questions.asked.isEmpty());
    // The version is empty in both documents, so the suffixed number alone keeps the second key
    // apart from the first.
    EXPECT_EQ(Count(u"DOKU"_s, DokuKey, { u"DE"_s, u"x(1).pdf"_s, QString() }), 1);
}

TEST_F(DocumentPool, NewPoolFileName_CutsToTheNumberLength_SuffixReplacesTheEnd)
{
    // Eight characters for D_NR make short names reach the limit. The extension .pdf is kept and
    // takes four, which leaves "long" from longname.pdf. The suffix (1) takes three more, so one
    // letter remains: l(1).pdf.
    ResizeField(u"DOKU"_s, u"D_NR"_s, 8);
    Write(Src(u"longname.pdf"_s), "one");
    IMPORT(first, Src(u"longname.pdf"_s), u"DE"_s);
    EXPECT_EQ(first.GetNumber(), u"long.pdf"_s);
    Write(Src(u"longname.pdf"_s), "two");
    IMPORT(second, Src(u"longname.pdf"_s), u"DE"_s);
    EXPECT_EQ(second.GetNumber(), u"l(1).pdf"_s);
    EXPECT_EQ(Read(Pool() + u"/l(1).pdf"_s), "two");

    // With name and name(1) both taken in DE, the count goes on to name(2), which still fits into
    // eight characters.
    AddDoku(u"DE"_s, u"name"_s, QString());
    AddDoku(u"DE"_s, u"name(1)"_s, QString());
    EXPECT_EQ(TBasisDokument::NewDocumentNumber(dbs, u"DE"_s, u"name"_s), u"name(2)"_s);
    // Numbers are counted per language: no EN row is called name, so the wish comes back
    // unchanged.
    EXPECT_EQ(TBasisDokument::NewDocumentNumber(dbs, u"EN"_s, u"name"_s), u"name"_s);
    // Without an extension to keep, the name is simply cut after eight characters.
    EXPECT_EQ(TBasisDokument::NewDocumentNumber(dbs, u"DE"_s, u"a-long-name"_s), u"a-long-n"_s);
}

// One scripted answer with the outcome expected from it. Number and pool file are separate because
// a new name changes only the file: x.pdf is still free as a number in DE.
struct OverwriteCase {
    const char *name;
    // 0 overwrites the pool file, 1 takes a new name and -1 cancels.
    int answer;
    QString number; // empty: nothing written
    QString poolFile;
    QByteArray xContents; // pool x.pdf afterwards
};

// TEST_P needs a fixture that carries the parameter type; the TEST_F tests stay on the plain
// DocumentPool.
class OverwriteQuestion : public DocumentPool, public testing::WithParamInterface<OverwriteCase>
{
};

TEST_P(OverwriteQuestion, PoolFileOfAnotherLanguage_AsksOnce)
{
    const OverwriteCase &c = GetParam();
    Write(Src(u"x.pdf"_s), "english");
    IMPORT(english, Src(u"x.pdf"_s), u"EN"_s);
    ASSERT_EQ(english.GetFile(), u"x.pdf"_s);

    // Same name, other bytes: the DE import now meets a pool file that the EN document refers to.
    Write(Src(u"x.pdf"_s), "german");
    questions.answers = { c.answer };
    IMPORT(german, Src(u"x.pdf"_s), u"DE"_s);
    EXPECT_EQ(questions.asked.size(), 1);
    EXPECT_EQ(Read(Pool() + u"/x.pdf"_s), c.xContents);
    // After a cancel there must be neither a DE row nor a file under the next free name.
    if (c.number.isEmpty()) {
        EXPECT_EQ(Count(u"DOKU"_s, { u"D_SPRACH"_s }, { u"DE"_s }), 0);
        EXPECT_FALSE(QFileInfo::exists(Pool() + u"/x(1).pdf"_s));
        return;
    }
    EXPECT_EQ(german.GetNumber(), c.number);
    EXPECT_EQ(german.GetFile(), c.poolFile);
    // The German bytes must lie under the chosen name. For Overwrite that is x.pdf itself, the
    // file the EN document names too.
    EXPECT_EQ(Read(Pool() + u"/"_s + c.poolFile), "german");
    EXPECT_EQ(Count(u"DOKU"_s, DokuKey, { u"DE"_s, c.number, QString() }), 1);
}

// GoogleTest builds the test names from the lambda's result, so each name must be unique and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Answers, OverwriteQuestion,
    testing::Values(OverwriteCase { "Overwrite", 0, u"x.pdf"_s, u"x.pdf"_s, "german" },
        OverwriteCase { "NewName", 1, u"x.pdf"_s, u"x(1).pdf"_s, "english" },
        OverwriteCase { "Cancel", -1, QString(), QString(), "english" }),
    [](const testing::TestParamInfo<OverwriteCase> &info) { return info.param.name; });

TEST_F(DocumentPool, ImportToPool_PoolMissingOrReadOnly_MessageAndNoRow)
{
    Write(Src(u"x.pdf"_s), "data");
    m_config.WriteString(u"DATABASE\\Doku\\PDFPath"_s, m_tmp.path() + u"/nowhere"_s);
    IMPORT(missing, Src(u"x.pdf"_s), u"DE"_s);
    EXPECT_EQ(Messages(missing), QStringList { u"!!Verzeichnis für Dokumentenpool fehlt."_s });
    // A caller that tells errors apart by Kind gets ekNone for the missing folder; only the text
    // says what happened.
    EXPECT_EQ(missing.Errors().Items(0).Kind, ekNone);

    // Points back to the existing folder, so that the next import gets past the check for a
    // missing one and reaches the check for write access.
    m_config.WriteString(u"DATABASE\\Doku\\PDFPath"_s, Pool());
    // Only the pool check runs in the child; it never reaches the database.
    zubtest::RunAsOrdinaryUser({ Pool(), Src() }, [&] {
        // Takes the write permission from owner, group and others but leaves reading and entering.
        // Such permissions do not hold back the superuser on Unix systems, hence the ordinary
        // user.
        ASSERT_TRUE(QFile::setPermissions(Pool(),
            QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
        TBasisDokument doc;
        doc.ImportToPool(dbs, Src(u"x.pdf"_s), u"DE"_s);
        EXPECT_EQ(Messages(doc),
            QStringList { u"!!Verzeichnis für Dokumentenpool ist schreibgeschützt."_s });
        EXPECT_FALSE(QFileInfo::exists(Pool() + u"/x.pdf"_s));
    });
    // Covers both halves of the test: neither the missing nor the read-only pool may lead to a
    // row.
    EXPECT_EQ(CountAll(u"DOKU"_s), 0);
}

// Replaces the copy step with one that reports a message and fails without touching the target, so
// that a test can look at what the import leaves behind.
class FailingCopy : public IZubDocumentCopy
{
public:
    bool CopyDocument(const QString &source, const QString &target, QStringList &messages) override
    {
        messages.append(u"cannot copy "_s + source);
        Q_UNUSED(target);
        return false;
    }
};

TEST_F(DocumentPool, ImportToPool_CopyFails_ErrorAndNeitherRowNorPoolFile)
{
    FailingCopy failing;
    SetDocumentCopy(&failing);
    Write(Src(u"x.pdf"_s), "data");
    IMPORT(doc, Src(u"x.pdf"_s), u"DE"_s);
    EXPECT_TRUE(doc.Errors().HasErrors());
    EXPECT_TRUE(Messages(doc).contains(u"cannot copy "_s + Src(u"x.pdf"_s)));
    EXPECT_TRUE(doc.GetNumber().isEmpty());
    EXPECT_EQ(CountAll(u"DOKU"_s), 0);
    EXPECT_TRUE(QDir(Pool()).isEmpty()) << "the claimed pool file is removed again";

    // The same failure on the way that keeps the folder tree. Only y.pdf itself is checked; the
    // test makes no statement about the folder sub.
    Write(Src(u"tree/sub/y.pdf"_s), "data");
    TBasisDokument kept;
    kept.ImportToPoolKeepingTree(dbs, Src(u"tree"_s), u"DE"_s, Src(u"tree/sub/y.pdf"_s));
    EXPECT_TRUE(kept.Errors().HasErrors());
    EXPECT_EQ(CountAll(u"DOKU"_s), 0);
    EXPECT_FALSE(QFileInfo::exists(Pool() + u"/sub/y.pdf"_s));
}

TEST_F(DocumentPool, ImportToPoolKeepingTree_RelativePathFreeNameAndBasePathCheck)
{
    Write(Src(u"tree/sub/a.pdf"_s), "new");
    Write(Pool() + u"/sub/a.pdf"_s, "already there");
    TBasisDokument doc;
    doc.ImportToPoolKeepingTree(dbs, Src(u"tree"_s), u"DE"_s, Src(u"tree/sub/a.pdf"_s));
    // Number and file part ways here. No DOKU row holds a.pdf yet, so the number is free, but
    // sub/a.pdf exists in the pool and the file moves on to a(1).pdf. D_FILE holds the path
    // relative to the pool, with backslashes.
    EXPECT_EQ(doc.GetNumber(), u"a.pdf"_s);
    EXPECT_EQ(doc.GetFile(), u"sub\\a(1).pdf"_s);
    EXPECT_EQ(Read(Pool() + u"/sub/a(1).pdf"_s), "new");
    EXPECT_EQ(Read(Pool() + u"/sub/a.pdf"_s), "already there");
    EXPECT_EQ(Count(u"DOKU"_s, { u"D_FILE"_s }, { u"sub\\a(1).pdf"_s }), 1);

    // a file below the pool keeps its place
    TBasisDokument inside;
    // Now it is the other way round: the number a.pdf belongs to the row written above and becomes
    // a(1).pdf, while the file is referred to where it already lies.
    inside.ImportToPoolKeepingTree(dbs, m_tmp.path(), u"DE"_s, Pool() + u"/sub/a.pdf"_s);
    EXPECT_EQ(inside.GetFile(), u"sub\\a.pdf"_s);
    EXPECT_EQ(inside.GetNumber(), u"a(1).pdf"_s);

    // a name holding backslashes must not lead out of the pool
    Write(Src(u"tree/..\\..\\..\\evil.pdf"_s), "evil");
    TBasisDokument evil;
    evil.ImportToPoolKeepingTree(dbs, Src(u"tree"_s), u"DE"_s, Src(u"tree/..\\..\\..\\evil.pdf"_s));
    EXPECT_TRUE(evil.Errors().HasErrors());
    EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(Pool() + u"/../../../evil.pdf"_s)));

    Write(Src(u"elsewhere.pdf"_s), "x");
    TBasisDokument outside;
    // ADD_FAILURE does not leave the test as FAIL would, so the checks after the catch still run.
    try {
        outside.ImportToPoolKeepingTree(dbs, Src(u"tree"_s), u"DE"_s, Src(u"elsewhere.pdf"_s));
        ADD_FAILURE() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), u"Source not in Basepath"_s);
    }
    // The language is already set when the exception is thrown, but no number has been given yet.
    EXPECT_EQ(outside.GetLanguage(), u"DE"_s);
    EXPECT_TRUE(outside.GetNumber().isEmpty());
    // The two rows are those of doc and inside; the two refused imports added none.
    EXPECT_EQ(CountAll(u"DOKU"_s), 2);
}

TEST_F(DocumentPool, PoolPaths_StayInsideThePool)
{
    const QString pool = Pool();
    EXPECT_EQ(PoolFilePath(pool, u"sub\\a.pdf"_s), pool + u"/sub/a.pdf"_s);
    // Parents are resolved before the result is judged: sub\..\a.pdf ends inside the pool and is
    // accepted, while sub\..\..\secret.pdf ends one level above it and gives an empty string.
    EXPECT_EQ(PoolFilePath(pool, u"sub\\..\\a.pdf"_s), pool + u"/a.pdf"_s);
    EXPECT_EQ(PoolFilePath(pool, u"..\\secret.pdf"_s), QString());
    EXPECT_EQ(PoolFilePath(pool, u"sub\\..\\..\\secret.pdf"_s), QString());
    // A leading backslash marks an absolute path. It comes back with forward slashes and is not
    // joined to the pool folder.
    EXPECT_EQ(PoolFilePath(pool, u"\\abs\\a.pdf"_s), u"/abs/a.pdf"_s);
    EXPECT_EQ(PoolFilePath(pool, u"https://host/a.pdf"_s), QString());

    // an identical file outside the pool does not count as the pool copy
    Write(m_tmp.path() + u"/secret.pdf"_s, "same");
    Write(Src(u"secret.pdf"_s), "same");
    // The row's path leads out of the pool to bytes equal to the source's, so a comparison of
    // contents alone would answer true.
    AddDoku(u"DE"_s, u"secret.pdf"_s, u"..\\secret.pdf"_s);
    TBasisDokument doc;
    EXPECT_FALSE(
        doc.IsSameFileInPool(dbs, Src(u"secret.pdf"_s), pool, u"DE"_s, u"secret.pdf"_s, QString()));
}

TEST_F(DocumentPool, FreePoolPath_CountsOnFromTheFirstName)
{
    Write(Pool() + u"/d/x.pdf"_s, "");
    Write(Pool() + u"/d/x(1).pdf"_s, "");
    Write(Pool() + u"/README"_s, "");
    // x.pdf and x(1).pdf are both taken in d, so the count reaches 2. The suffix goes before the
    // extension or, as with README, to the end of a name that has none.
    EXPECT_EQ(FreePoolPath(Pool(), u"d\\x.pdf"_s), u"d\\x(2).pdf"_s);
    EXPECT_EQ(FreePoolPath(Pool(), u"README"_s), u"README(1)"_s);
    EXPECT_EQ(FreePoolPath(Pool(), u"new.pdf"_s), u"new.pdf"_s);
}

TEST_F(DocumentPool, SetFile_StoredFormWithParentsResolved)
{
    TBasisDokument doc;
    doc.InitNew(dbs);
    // b and the .. after it cancel out, and the slashes turn into the backslashes of the stored
    // form.
    doc.SetFile(u"a/b/../c.pdf"_s);
    EXPECT_EQ(doc.GetFile(), u"a\\c.pdf"_s);
    // A web address is recognised with an upper-case scheme as well. Its .. is resolved, but the
    // slashes and the spelling of the scheme stay.
    doc.SetFile(u"HTTPS://host/x/../y.pdf"_s);
    EXPECT_EQ(doc.GetFile(), u"HTTPS://host/y.pdf"_s);
}

TEST_F(DocumentPool, FindOrCreateForFile_ReferencesTheFileOnce)
{
    ResizeField(u"DOKU"_s, u"D_FILE"_s, 250); // room for the temporary folder's path
    const QString file = Src(u"Manual.pdf"_s);
    Write(file, "m");
    TBasisDokument first;
    first.FindOrCreateForFile(dbs, file, u"DE"_s);
    EXPECT_EQ(first.GetNumber(), u"Manual.pdf"_s);
    // The row refers to the source by its full path instead of a pool name, which is why D_FILE
    // had to be widened.
    EXPECT_EQ(first.GetFile(), NativePathToStored(file));
    TBasisDokument second;
    second.FindOrCreateForFile(dbs, Src(u"MANUAL.PDF"_s), u"DE"_s);
    EXPECT_EQ(second.GetNumber(), u"Manual.pdf"_s) << "found regardless of case";
    EXPECT_EQ(CountAll(u"DOKU"_s), 1);
    EXPECT_TRUE(QDir(Pool()).isEmpty()) << "nothing is copied";
    // Neither the call that creates the row nor the one that finds it may leave a transaction
    // open.
    EXPECT_EQ(dbs.GetTransactionLevel(), 0);
}

TEST_F(DocumentPool, RenamingRewritesChaptersAndLinks_DeletingLeavesThem)
{
    AddDoku(u"DE"_s, u"old"_s, u"old.pdf"_s);
    TZubRecord chapter;
    for (const auto &[field, value] :
        QList<std::pair<QString, QString>> { { u"K_SPRACH"_s, u"DE"_s }, { u"K_KNOTEN"_s, u"0"_s },
            { u"K_KNVER"_s, QString() }, { u"K_LFDNR"_s, u"00001"_s }, { u"K_DSPRACH"_s, u"DE"_s },
            { u"K_NR"_s, u"old"_s }, { u"K_NRVER"_s, QString() } })
        chapter.SetValue(field, value);
    dbs.InsertRecord(u"KAPITEL"_s, chapter);
    // Two links to the same document that differ only in D_KVARI, so a rename has more than one
    // row to rewrite.
    for (const QString &assembly : { u"A1"_s, u"A2"_s }) {
        TZubRecord link;
        for (const auto &[field, value] :
            QList<std::pair<QString, QString>> { { u"D_KVARI"_s, assembly },
                { u"D_KVER"_s, QString() }, { u"D_MATNR"_s, QString() }, { u"D_MVER"_s, QString() },
                { u"D_SPRACH"_s, u"DE"_s }, { u"D_KNOTEN"_s, u"0"_s }, { u"D_KNVER"_s, QString() },
                { u"D_LFDNR"_s, u"00001"_s }, { u"D_DSPRACH"_s, u"DE"_s }, { u"D_NR"_s, u"old"_s },
                { u"D_VER"_s, QString() } })
            link.SetValue(field, value);
        dbs.InsertRecord(u"DOKULINK"_s, link);
    }

    TBasisDokument doc;
    doc.LoadByKeyValues(dbs, { u"DE"_s, u"old"_s, QString() });
    EXPECT_EQ(doc.ChapterUsageCount(dbs), 1);
    EXPECT_EQ(doc.LinkUsageCount(dbs), 2);
    EXPECT_TRUE(doc.IsInUse(dbs));
    // Update has to find the row and its references by the old number although the object already
    // holds the new one.
    doc.SetNumber(u"new"_s);
    doc.Update(dbs, nullptr);
    EXPECT_EQ(Count(u"KAPITEL"_s, { u"K_DSPRACH"_s, u"K_NR"_s }, { u"DE"_s, u"new"_s }), 1);
    EXPECT_EQ(Count(u"DOKULINK"_s, { u"D_DSPRACH"_s, u"D_NR"_s }, { u"DE"_s, u"new"_s }), 2);
    // Shows that the links were rewritten and not added a second time under the new number.
    EXPECT_EQ(Count(u"DOKULINK"_s, { u"D_NR"_s }, { u"old"_s }), 0);

    // Delete goes through although a chapter and two links still name the document. It does not
    // refuse by itself; a caller that wants to know asks IsInUse first.
    doc.Delete(dbs);
    EXPECT_EQ(CountAll(u"DOKU"_s), 0);
    EXPECT_EQ(Count(u"KAPITEL"_s, { u"K_NR"_s }, { u"new"_s }), 1);
    EXPECT_EQ(Count(u"DOKULINK"_s, { u"D_NR"_s }, { u"new"_s }), 2);

    try {
        QStringList texts;
        doc.GetDisplayValues(dbs, TStuecklistenFelder(), texts);
        ADD_FAILURE() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), TranslateW(u"!!Funktion ist nicht realisiert"_s));
    }
}

// A plug-in that renames the document and gives it a title.
class RenamingPlugin : public IZubFilterPlugins, public IZubPluginDataHooks
{
public:
    // The hook names in the order of the calls. Comparing the whole list also shows how often a
    // hook ran.
    QStringList hooks;
    int PluginCount() override { return 1; }
    bool HasPluginFilter() override { return false; }
    bool PluginAcceptsRecord(const QString &, const TZubRecord *) override { return true; }
    bool GetPluginFilterFields(int, QStringList &) override { return false; }
    bool CallRecordHook(const QString &hookName, TZubRecord *record) override
    {
        // Changes two key columns and one ordinary column, so that the test can tell which changes
        // survive.
        hooks.append(hookName);
        record->SetValue(u"D_NR"_s, u"HIJACKED"_s);
        record->SetValue(u"D_SPRACH"_s, u"EN"_s);
        record->SetValue(u"D_TITEL"_s, u"amended"_s);
        return true;
    }
    bool CallListHook(const QString &, QStringList &) override { return false; }
    bool BeginSimpleBasketTransfer() override { return false; }
    bool SimpleBasketRecordsTransferred() override { return false; }
    bool EndSimpleBasketTransfer() override { return false; }
    bool LookupText(const QString &, const QString &, const QString &, QString &) override
    {
        return false;
    }
};

TEST_F(DocumentPool, PluginAmendment_ChangesFieldsButNeverTheKey)
{
    RenamingPlugin plugin;
    dbs.GetFilter()->LoadFromConfig(&m_config, &plugin);
    Write(Src(u"x.pdf"_s), "data");
    IMPORT(doc, Src(u"x.pdf"_s), u"DE"_s);
    EXPECT_EQ(plugin.hooks, QStringList { HookAmendDocRecord });
    EXPECT_EQ(doc.GetNumber(), u"x.pdf"_s);
    EXPECT_EQ(doc.GetTitle(), u"amended"_s);
    // Reads the rows back, since the document object could show the right key while the table
    // holds another.
    TZubRecords rows;
    dbs.ReadAllRecords(rows, u"DOKU"_s);
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"D_NR"_s), u"x.pdf"_s);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"D_SPRACH"_s), u"DE"_s);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"D_TITEL"_s), u"amended"_s);
    // Detaches the plug-in, a local of this test, from the filter before it goes out of scope.
    dbs.GetFilter()->LoadFromConfig(&m_config, nullptr);
}

} // namespace
