// Schematic sheets printed one per page, written as PDF and read back.

#include "schematics/widgets/zub_edocu_print_run.h"
#include "schematics/zub_edocu_print.h"
#include "print/print_test_output_ui.h"
#include "print/zub_vp_engine.h"
#include "schematics_h2_fixture.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfDocument>

using namespace Qt::StringLiterals;

namespace
{

// Adds the content tree table to the shared catalogue fixture, together with helpers that fill
// sheets and tree rows and read back what was drawn. Sheet() and Node() write plain rows, so a
// test is free to build trees with loops or with sheets that do not exist.
class EDocuPrint : public schematicstest::SchematicsH2
{
protected:
    void SetUp() override
    {
        SchematicsH2::SetUp();
        // A fatal assertion inside the base SetUp() returns from that function alone, so the flag
        // has to be asked here before the database is used.
        if (HasFatalFailure())
            return;
        // Node() inserts into ETREE, so the table must exist before a test body runs.
        const QStringList tables { u"ETREE"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
    }

    // Stores a white PNG of the given pixel size as a sheet of schematic S, version 1. The row
    // goes in first, because the picture is then written into the row found by the three key
    // columns; their order must match the order of the values at the end of the call.
    void Sheet(const QString &sheet, int width, int height)
    {
        Insert(u"ESHEET"_s,
            { { u"ES_SCHEMA"_s, u"S"_s }, { u"ES_SCHEMAVER"_s, u"1"_s }, { u"ES_SHEET"_s, sheet },
                { u"ES_TYPE"_s, u"png"_s } });
        QImage image(width, height, QImage::Format_RGB32);
        // A QImage made from a size holds uninitialised pixels until it is filled.
        image.fill(Qt::white);
        QBuffer png;
        png.open(QIODevice::ReadWrite);
        ASSERT_TRUE(image.save(&png, "PNG"));
        // Saving leaves the buffer positioned behind the PNG data; without the seek the blob would
        // be read from the end and hold nothing.
        png.seek(0);
        QStringList errors;
        dbs.WriteBlobFromStream(u"ESHEET"_s, { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s },
            QString(), &errors, png, u"ES_DATA"_s, { u"S"_s, u"1"_s, sheet });
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    }

    // Adds one row to the content tree: destSheet names a sheet to print, destKey a further key
    // whose rows continue the tree. The tests fill one of the two and leave the other empty.
    void Node(const QString &key, const QString &lfdNr, const QString &destKey,
        const QString &destSheet)
    {
        Insert(u"ETREE"_s,
            { { u"ET_SCHEMA"_s, u"S"_s }, { u"ET_SCHEMAVER"_s, u"1"_s }, { u"ET_KEY"_s, key },
                { u"ET_LFDNR"_s, lfdNr }, { u"ET_DESTKEY"_s, destKey },
                { u"ET_DESTSHEET"_s, destSheet } });
    }

    // Whether each page of the PDF is wider than high.
    // The first picture of the page (index from 0).
    static const TVPEPictureObject *Picture(const TQKVPEngine &engine, int page)
    {
        // The result points into the engine's page and is not owned by the caller. It is null when
        // the page holds no picture, so tests assert on it before reading its position.
        const TVPEPage *item = engine.Pages().Item(page);
        for (int i = 0; i < item->Count(); ++i)
            if (auto *picture = dynamic_cast<const TVPEPictureObject *>(item->Item(i)))
                return picture;
        return nullptr;
    }

    static std::vector<bool> Landscapes(const QString &file)
    {
        QPdfDocument pdf;
        // An ASSERT cannot be used in a function that returns a value. If the load fails, the test
        // is already marked as failed and the page loop has nothing to add.
        EXPECT_EQ(pdf.load(file), QPdfDocument::Error::None);
        std::vector<bool> result;
        for (int i = 0; i < pdf.pageCount(); ++i) {
            const QSizeF size = pdf.pagePointSize(i);
            result.push_back(size.width() > size.height());
        }
        return result;
    }
};

// The tree reads 0/1 to sheet 1, 0/2 to SEC and so to sheet 2, then 0/10 to sheet 3. Sorting the
// running numbers as text would put 10 before 2 and give the shapes true, true, false instead of
// true, false, true.
TEST_F(EDocuPrint, WholeSchematic_PagesInContentTreeOrderOrientedByPictureShape)
{
    // sheet 1 landscape, sheet 2 (inside a section) square, sheet 3 landscape;
    // running number 10 comes after 2
    Sheet(u"1"_s, 3000, 2000);
    Sheet(u"2"_s, 500, 500);
    Sheet(u"3"_s, 600, 300);
    Node(u"0"_s, u"1"_s, QString(), u"1"_s);
    Node(u"0"_s, u"10"_s, QString(), u"3"_s);
    Node(u"0"_s, u"2"_s, u"SEC"_s, QString());
    Node(u"SEC"_s, u"1"_s, QString(), u"2"_s);
    Node(u"SEC"_s, u"2"_s, u"0"_s, QString()); // back to the top: not entered again
    Node(u"SEC"_s, u"3"_s, QString(), u"9"_s); // no such sheet: skipped

    TQKVPEngine engine;
    TEDocuEngineOutput pages(engine);
    // The names are copied out of the print object, because they are needed after it has been
    // destroyed.
    QStringList files;
    {
        TEDocuPrintObject print(&pages);
        print.CollectAll(dbs, u"S"_s, u"1"_s);
        files = print.Files();
        ASSERT_EQ(files.size(), 3);
        pages.BeginDocument(u"Plan"_s);
        ASSERT_TRUE(print.DrawPages(u"Plan"_s, true));
        ASSERT_EQ(pages.PageCount(), 3);
        // the 3:2 picture fills the landscape page's width inside the margin
        const TVPEPictureObject *first = Picture(engine, 0);
        ASSERT_NE(first, nullptr);
        // The margin is 50 on either side, so the width is 2970 - 100 = 2870 and the height 2870 *
        // 2 / 3 = 1913 in integer arithmetic. Width is the limiting side here, as 1913 is less
        // than the page's 2100 less its margins.
        EXPECT_EQ(first->Left, 50);
        EXPECT_EQ(first->Width, 2970 - 100);
        EXPECT_EQ(first->Height, (2970 - 100) * 2 / 3);
        const QString pdf = m_tmp.path() + u"/plan.pdf"_s;
        ASSERT_TRUE(SaveEngineAsPdf(engine, pdf, nullptr));
        EXPECT_EQ(Landscapes(pdf), (std::vector<bool> { true, false, true }));
    }
    // The print object's scope has ended, and with it the temporary pictures must be gone.
    for (const QString &file : files)
        EXPECT_FALSE(QFile::exists(file)) << "temporary picture left behind";
}

// A square picture is not wider than high and so gets a portrait page. Without the margin one unit
// stays free on either side: Left is 1 and the width 2100 - 2 = 2098, with the same height because
// the picture is square.
TEST_F(EDocuPrint, OneSheetWithoutMargin_AndTheStatusText)
{
    Sheet(u"4"_s, 200, 200);
    TQKVPEngine engine;
    TEDocuEngineOutput pages(engine);
    TEDocuPrintObject print(&pages);
    print.CollectSheet(dbs, u"S"_s, u"1"_s, u"4"_s);
    pages.BeginDocument(QString());
    ASSERT_TRUE(print.DrawPages(QString(), false));
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(engine.Pages().Item(0)->Orientation, int(IEDocuPageOutput::Portrait));
    const TVPEPictureObject *picture = Picture(engine, 0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Left, 1);
    EXPECT_EQ(picture->Width, 2100 - 2);
    EXPECT_EQ(picture->Height, 2100 - 2);

    const QString text = TEDocuPrintObject::PageStatusText(2, 5);
    EXPECT_EQ(text, u"Seite 2 bis 5"_s);
}

// The first tree row leads into SEC, so the square sheet 2 is printed before the landscape sheet
// 1. The expected shapes false, true therefore check the descent into a section as well as the PDF
// output.
TEST_F(EDocuPrint, PrintJob_WritesPdfOrHandsThePagesToThePreview)
{
    Sheet(u"1"_s, 3000, 2000);
    Sheet(u"2"_s, 400, 400);
    Node(u"0"_s, u"1"_s, u"SEC"_s, QString());
    Node(u"0"_s, u"2"_s, QString(), u"1"_s);
    Node(u"SEC"_s, u"1"_s, QString(), u"2"_s);
    TZubForm host;
    host.SetConfig(&config);
    host.SetDbs(&dbs);

    const QString pdf = m_tmp.path() + u"/job.pdf"_s;
    ASSERT_TRUE(PrintEDocu(u"Plan"_s, u"S"_s, u"1"_s, &host, pdf, QString(), u"PDF"_s, 1, true,
        QString(), true));
    EXPECT_EQ(Landscapes(pdf), (std::vector<bool> { false, true }));
    QPdfDocument document;
    ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
    EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Title).toString(), u"Plan"_s);

    // the preview shows the sheet's page (the user's preview stands in)
    int previewPages = 0;
    SetEngineOutputUi(std::make_unique<zubtest::TPreviewStandIn>(
        [&](TQKVPEngine &engine) { previewPages = engine.PageCount(); }));
    // Naming sheet 2 limits the job to that sheet, hence one page although the tree leads to two.
    EXPECT_TRUE(PrintEDocu(u"Plan"_s, u"S"_s, u"1"_s, &host, QString(), QString(), u"PREVIEW"_s,
        0, true, u"2"_s, false));
    SetEngineOutputUi(nullptr);
    EXPECT_EQ(previewPages, 1);
}

// Records what the print run reports and asks for a stop once the reported position reaches the
// given page. With 2, position 1 lets the run go on and position 2 ends it.
class TCancelAfter : public IEDocuPrintProgress
{
public:
    explicit TCancelAfter(int page) : m_page(page) { }
    void Start(const QString &, int max) override { Max = max; }
    void SetPosition(int position, const QString &text) override
    {
        m_position = position;
        Texts.append(text);
    }
    bool Cancelled() override { return m_position >= m_page; }
    int Max = 0;
    QStringList Texts;

private:
    int m_page;
    int m_position = 0;
};

// Page 2 is announced before the cancel request is looked at, so both status texts are recorded,
// yet no second page is added. The page drawn before the cancel stays in the engine.
TEST_F(EDocuPrint, CancelledOnTheSecondPage_StopsAndAnswersFalse)
{
    Sheet(u"1"_s, 30, 20);
    Sheet(u"2"_s, 30, 20);
    Node(u"0"_s, u"1"_s, QString(), u"1"_s);
    Node(u"0"_s, u"2"_s, QString(), u"2"_s);
    TQKVPEngine engine;
    TEDocuEngineOutput pages(engine);
    TEDocuPrintObject print(&pages);
    TCancelAfter progress(2);
    print.SetProgress(&progress);
    print.CollectAll(dbs, u"S"_s, u"1"_s);
    pages.BeginDocument(QString());
    EXPECT_FALSE(print.DrawPages(QString(), true));
    EXPECT_EQ(progress.Max, 2);
    EXPECT_EQ(progress.Texts,
        (QStringList { TEDocuPrintObject::PageStatusText(1, 2),
            TEDocuPrintObject::PageStatusText(2, 2) }));
    EXPECT_NE(Picture(engine, 0), nullptr);
    EXPECT_EQ(pages.PageCount(), 1);
}

TEST_F(EDocuPrint, PictureThatIsNoPicture_RaisesAndDeletesTheFiles)
{
    Insert(u"ESHEET"_s,
        { { u"ES_SCHEMA"_s, u"S"_s }, { u"ES_SCHEMAVER"_s, u"1"_s }, { u"ES_SHEET"_s, u"1"_s } });
    QBuffer junk;
    // QBuffer ignores setData() while it is open, so the content has to be set first.
    junk.setData("no picture at all");
    junk.open(QIODevice::ReadOnly);
    QStringList errors;
    dbs.WriteBlobFromStream(u"ESHEET"_s, { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s },
        QString(), &errors, junk, u"ES_DATA"_s, { u"S"_s, u"1"_s, u"1"_s });
    TQKVPEngine engine;
    TEDocuEngineOutput pages(engine);
    QString file;
    {
        TEDocuPrintObject print(&pages);
        print.CollectSheet(dbs, u"S"_s, u"1"_s, u"1"_s);
        // Collecting writes the stored bytes to a file without judging them; the error comes when
        // the page is drawn.
        ASSERT_EQ(print.Files().size(), 1);
        file = print.Files()[0];
        pages.BeginDocument(QString());
        try {
            print.DrawPages(QString(), true);
            FAIL() << "no exception";
        } catch (const QKException &e) {
            // The message must end with the file's path on a line of its own, so the user can tell
            // which picture failed.
            EXPECT_TRUE(GetExceptionMessage(e).endsWith(u"\r\n"_s + file));
        }
    }
    // The exception was caught inside the scope, so the print object was still destroyed normally
    // and had to remove its file.
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
