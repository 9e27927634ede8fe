// The PDF view: loading from memory, page jumps, marking words and search
// hits, links clicked in the document, enciphered documents and printing.

#include "documents/widgets/zub_doku_view_parts.h"
#include "documents/widgets/zub_pdf_reader_form.h"
#include "documents/zub_doku_http_server.h"
#include "documents/zub_doku_link_target.h"
#include "documents/zub_doku_words.h"

#include "app/zub_link_commands.h"
#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_doku_view_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The word at index 120 of page 3 (0-based) of the six-page document.
const QString MarkedWord = u"Schraub"_s;

// Index 120 is the first word of the thirteenth line (12 * 10 + 0); the others are named by their
// index, such as w121.
QString WordOnPage3(int index)
{
    return index == 120 ? MarkedWord : u"w"_s + QString::number(index);
}

// Six A4 pages; page 3 holds 130 words in lines of ten, the others a title.
void WriteSixPages(const QString &path)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, and without margins the origin is the
    // corner of the sheet, so the positions below are page coordinates in points.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(10);
    painter.setFont(font);
    for (int page = 0; page < 6; ++page) {
        // The writer starts with a page already open; calling newPage for the first one too would
        // give seven pages.
        if (page > 0)
            writer.newPage();
        if (page != 3) {
            painter.drawText(QPointF(60, 80), u"Seite "_s + QString::number(page + 1));
            continue;
        }
        for (int line = 0; line < 13; ++line) {
            QStringList words;
            for (int column = 0; column < 10; ++column)
                words.append(WordOnPage3(line * 10 + column));
            // Single blanks separate the words, which the phrase lengths in the hit positions
            // count on: "Schraub w121" is 7 + 1 + 4 = 12 characters.
            painter.drawText(QPointF(40, 60 + line * 30), words.join(u' '));
        }
    }
}

// A one-page PDF whose link annotations point to the addresses given.
QByteArray PdfWithLinks(const QStringList &urls)
{
    // The place in this list sets the object number: 1 catalogue, 2 page tree, 3 page, 4 content,
    // and the links from 5 on. The references written into the objects depend on this order.
    QList<QByteArray> objects;
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    objects.append("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    QByteArray annots;
    // Three addresses give "5 0 R 6 0 R 7 0 R ", matching the annotations appended after the
    // content.
    for (qsizetype at = 0; at < urls.size(); ++at)
        annots += QByteArray::number(5 + at) + " 0 R ";
    objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R /Annots ["
        + annots + "] >>");
    // A blue box under the first link.
    const QByteArray content = "0 0 1 rg 20 360 100 20 re f";
    objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
        + "\nendstream");
    for (qsizetype at = 0; at < urls.size(); ++at) {
        // PDF counts upwards from the bottom of the page. The first link spans 360 to 380, exactly
        // the blue box, and each further one lies 40 points lower, so the second spans 320 to 340.
        const int top = 380 - int(at) * 40;
        // The address goes unescaped into a PDF string in round brackets, so callers must pass
        // none with backslashes or unpaired brackets.
        objects.append("<< /Type /Annot /Subtype /Link /Rect [20 " + QByteArray::number(top - 20)
            + " 120 " + QByteArray::number(top) + "] /Border [0 0 0] /A << /S /URI /URI ("
            + urls.at(at).toUtf8() + ") >> >>");
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype at = 0; at < objects.size(); ++at) {
        // Taken before the object is appended, because the cross-reference table needs the byte
        // position where "1 0 obj" and so on begins.
        offsets.append(pdf.size());
        pdf += QByteArray::number(at + 1) + " 0 obj\n" + objects.at(at) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one higher than the number of objects, as entry 0 is the head of the free list.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Every entry has to be exactly 20 bytes long: ten digits of offset, then ten more characters
    // including the blank before the line feed.
    for (const qsizetype offset : std::as_const(offsets))
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1)
        + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Fixture with a fresh project, a pool folder holding the six-page document, and a view that has
// not loaded anything yet.
class PdfReaderView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = zubtest::NewFolder();
        ASSERT_TRUE(m_config.OpenConfigFile(dokutest::NewProject(m_folder), true));
        m_pool = m_folder + u"/pool"_s;
        QDir().mkpath(m_pool);
        m_config.WriteString(u"DATABASE\\Doku\\PDFPath"_s, m_pool);
        m_file = m_pool + u"/six.pdf"_s;
        WriteSixPages(m_file);
        m_view = std::make_unique<TFormPdfReaderHttp>();
        m_view->SetConfig(&m_config);
    }
    void TearDown() override
    {
        // The view goes first, then the hooks and the server. The hooks belong to the process and
        // not to the view, and some refer to locals of the finished test, so they would otherwise
        // reach into the next one.
        m_view.reset();
        TZubDokuForm::SetDocumentKeySource({});
        SetDokuLinkParameterParser({});
        TFormPdfReaderHttp::SetPrinterSetup({});
        SetDokuShellOpener({});
        SetLinkCommandReceiver({});
        ShutDownDokuServer();
    }

    // Shows the file and waits until the view has read it.
    void Show(const QString &file)
    {
        // A failed ASSERT in this helper leaves just the helper; the calling test goes on.
        ASSERT_TRUE(m_view->LoadFile(file));
        // The spy has to exist before ShowDocument, or a signal sent during that call would be
        // missed.
        QSignalSpy loaded(m_view.get(), &TFormPdfReaderHttp::DocumentLoaded);
        m_view->ShowDocument();
        // Waits only while loading is still under way; after a load finished inside ShowDocument
        // no further signal would come and the wait would run into its timeout.
        if (m_view->State() == TFormPdfReaderHttp::TState::Loading) {
            ASSERT_TRUE(loaded.wait(120000));
        }
        ASSERT_EQ(m_view->State(), TFormPdfReaderHttp::TState::Loaded);
    }

    QString m_folder;
    QString m_pool;
    QString m_file;
    TZubConfigExe m_config;
    std::unique_ptr<TFormPdfReaderHttp> m_view;
};

} // namespace

TEST_F(PdfReaderView, ShowsTheSameFileOnceAndReloadsOnRequest)
{
    Show(m_file);
    EXPECT_EQ(m_view->PageCount(), 6);
    EXPECT_TRUE(m_view->CanPrint());
    m_view->ShowDocument();
    // Showing the same file again keeps the count at 1; Reload reads it anew and makes it 2.
    EXPECT_EQ(m_view->LoadCount(), 1);
    m_view->Reload();
    EXPECT_EQ(m_view->State(), TFormPdfReaderHttp::TState::Loaded);
    EXPECT_EQ(m_view->LoadCount(), 2);
}

TEST_F(PdfReaderView, AnchorsAreZeroBasedPagesAndTextStopsTheJump)
{
    // A jump asked for before the document is there waits for it.
    m_view->GoToAnchor(u"2"_s);
    EXPECT_TRUE(m_view->IsPageJumpPending());
    Show(m_file);
    EXPECT_FALSE(m_view->IsPageJumpPending());
    // Anchor 2 is the third page, the one titled "Seite 3".
    EXPECT_EQ(m_view->CurrentPage(), 2);

    m_view->GoToAnchor(u"4"_s);
    EXPECT_EQ(m_view->CurrentPage(), 4);
    EXPECT_FALSE(m_view->IsPageJumpPending());

    // A word, an empty text, digits with a letter and a page beyond the six: none may move the
    // view from page 4 or leave a jump waiting.
    for (const QString &text : { u"vier"_s, u""_s, u"4a"_s, u"17"_s }) {
        m_view->GoToAnchor(text);
        EXPECT_FALSE(m_view->IsPageJumpPending()) << text.toStdString();
        EXPECT_EQ(m_view->CurrentPage(), 4) << text.toStdString();
    }
}

TEST_F(PdfReaderView, MarksTheWordAtAWordLocation)
{
    Show(m_file);
    // The position reads page, word index, length in characters; 7 is the length of "Schraub".
    m_view->GoToHitPosition(u"3,120,7"_s);
    ASSERT_EQ(m_view->HighlightPage(), 3);
    ASSERT_EQ(m_view->HighlightBoxes().size(), 1);
    EXPECT_EQ(m_view->CurrentPage(), 3);

    // Qt Pdf's own text layer places the word at the same spot.
    QPdfDocument *pdf = m_view->Document();
    const QString text = pdf->getAllText(3).text();
    // The text layer is addressed by character and the hit position by word, so the word is looked
    // up by its text to compare the two.
    const qsizetype at = text.indexOf(MarkedWord);
    ASSERT_GE(at, 0);
    const QRectF expected
        = pdf->getSelectionAtIndex(3, int(at), int(MarkedWord.size())).boundingRectangle();
    const QRectF marked = m_view->HighlightBoxes().constFirst();
    // The two boxes come from different measurements, hence the small tolerance.
    EXPECT_NEAR(marked.center().x(), expected.center().x(), 3.0);
    EXPECT_NEAR(marked.center().y(), expected.center().y(), 3.0);
    EXPECT_NEAR(marked.width(), expected.width(), 4.0);

    // A phrase's length spans the following words.
    m_view->GoToHitPosition(u"3,120,12"_s);
    // Twelve characters reach to the end of "w121", so two words get a box each.
    EXPECT_EQ(m_view->HighlightBoxes().size(), 2);
    // Beyond the page's words nothing is marked.
    m_view->GoToHitPosition(u"3,500,4"_s);
    // The page has 130 words, so index 500 finds none, and the earlier marking is removed too.
    EXPECT_EQ(m_view->HighlightPage(), -1);
}

TEST_F(PdfReaderView, HitPositionsComeFromTheWordFileOrSearchTheText)
{
    Show(m_file);
    QStringList positions;
    m_view->CollectHitPositions(MarkedWord, positions);
    // Without a word file the word itself is returned as the position, which GoToHitPosition then
    // searches for.
    EXPECT_EQ(positions, QStringList { MarkedWord });

    const QString words = WordLocationFileName(m_pool, m_file);
    // The file holds the word in capitals and is asked for in small letters, so the lookup must
    // ignore case.
    zubtest::WriteBytes(words,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<words><word values=\"SCHRAUB\" "
        "locations=\"3,120,7\"/></words>\n");
    m_view->CollectHitPositions(u"schraub"_s, positions);
    // The list still held the result of the first call; one entry here shows that it is replaced
    // and not extended.
    EXPECT_EQ(positions, QStringList { u"3,120,7"_s });

    // A plain word is searched for in the text; a lone number is a page.
    m_view->GoToAnchor(u"0"_s);
    m_view->GoToHitPosition(MarkedWord);
    EXPECT_EQ(m_view->HighlightPage(), 3);
    EXPECT_EQ(m_view->HighlightBoxes().size(), 1);
    m_view->GoToHitPosition(u"5"_s);
    EXPECT_EQ(m_view->CurrentPage(), 5);
    m_view->GoToHitPosition(u"gibtsnicht"_s);
    EXPECT_EQ(m_view->HighlightPage(), -1);
}

TEST_F(PdfReaderView, LinksInTheDocumentBecomeLinkCommandsOrOpenOutside)
{
    const QString page = m_pool + u"/hilfe.htm"_s;
    zubtest::WriteBytes(page, "<html></html>");
    const QString other = m_pool + u"/other.pdf"_s;
    WriteSixPages(other);
    TFormZubDokuHttpServer &server = GetDokuServer(QString(), 1);
    const QString serverUrl = server.UrlFor(other);
    // One address of each kind: a link command, a file on the local document server, and a local
    // page that is no PDF.
    const QStringList urls { u"http://localhost:3000/zublink?id=A&version=1"_s, serverUrl,
        QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded) };
    const QString linked = m_pool + u"/links.pdf"_s;
    zubtest::WriteBytes(linked, PdfWithLinks(urls));
    Show(linked);

    const QList<TPdfLinkArea> links = m_view->TextLayer().Links(0);
    ASSERT_EQ(links.size(), 3);
    QStringList found;
    for (const TPdfLinkArea &link : links)
        found.append(link.url);
    // Both lists are sorted because the order in which the links are found does not matter.
    found.sort();
    QStringList wanted = urls;
    wanted.sort();
    EXPECT_EQ(found, wanted);

    QStringList commands;
    SetLinkCommandReceiver([&commands](const QString &text, bool check) {
        // Calls with check set are skipped, so the list holds just the commands really sent.
        if (!check)
            commands.append(text);
        return true;
    });
    SetDokuLinkParameterParser(&ParseLinkParameters);
    QList<QUrl> opened;
    SetDokuShellOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });

    EXPECT_TRUE(m_view->LinkClicked(urls.at(0)));
    ASSERT_EQ(commands.size(), 1);
    EXPECT_TRUE(commands.constFirst().startsWith(u"E"_s)) << commands.constFirst().toStdString();
    EXPECT_TRUE(commands.constFirst().contains(u"A"_s));
    EXPECT_EQ(m_view->LastShown(), linked); // the view stays on its document

    // ServerUrlToFile is the reverse of UrlFor.
    EXPECT_EQ(m_view->ServerUrlToFile(serverUrl), other);
    EXPECT_TRUE(m_view->LinkClicked(urls.at(2)));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.constFirst().toLocalFile(), page);

    // A relative link to another PDF beside the document shows it here, at
    // the page its anchor names.
    EXPECT_TRUE(m_view->LinkClicked(u"other.pdf#page=3"_s));
    EXPECT_EQ(m_view->LastShown(), other);
    // The page in an address counts from 1, so page=3 is index 2, unlike the anchors passed to
    // GoToAnchor.
    EXPECT_EQ(m_view->CurrentPage(), 2);

    // Scripts are never run.
    EXPECT_FALSE(m_view->LinkClicked(u"javascript:alert(1)"_s));
    EXPECT_EQ(commands.size(), 1);
}

TEST_F(PdfReaderView, EncipheredDocumentsAreReadInMemoryOnly)
{
    const QString key = u"doku-key"_s;
    const QString cipher = m_pool + u"/secret.pdf"_s;
    EncryptFile(m_file, cipher, key);
    const QString temp = zubtest::FreshFolder(u"pdf-temp"_s);
    const QByteArray oldTemp = qgetenv("TMPDIR");
    // Points the temporary folder to an empty one before the document is loaded, so a deciphered
    // copy left there would show up.
    qputenv("TMPDIR", temp.toLocal8Bit());
    TZubDokuForm::SetDocumentKeySource([key](TZubDokuForm &) { return key; });
    m_view->SetEncrypted(true);
    Show(cipher);
    EXPECT_EQ(m_view->PageCount(), 6);
    // Hidden entries are included, so a file whose name starts with a dot would count too.
    EXPECT_TRUE(
        QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    qputenv("TMPDIR", oldTemp);

    // A wrong key is reported, not shown.
    TZubDokuForm::SetDocumentKeySource([](TZubDokuForm &) { return u"falsch"_s; });
    ASSERT_TRUE(m_view->LoadFile(cipher));
    // Reload forces a new read: the same path is already shown, and ShowDocument would keep it.
    m_view->Reload();
    EXPECT_EQ(m_view->State(), TFormPdfReaderHttp::TState::Error);
}

TEST_F(PdfReaderView, BrokenAndMissingFilesAreErrors)
{
    EXPECT_FALSE(m_view->LoadFile(m_pool + u"/missing.pdf"_s));
    m_view->ShowDocument();
    EXPECT_EQ(m_view->State(), TFormPdfReaderHttp::TState::Idle);

    const QString broken = m_pool + u"/broken.pdf"_s;
    zubtest::WriteBytes(broken, "this is no PDF");
    // LoadFile accepts the file because it exists; that it is no PDF comes out when ShowDocument
    // reads it.
    ASSERT_TRUE(m_view->LoadFile(broken));
    QSignalSpy loaded(m_view.get(), &TFormPdfReaderHttp::DocumentLoaded);
    m_view->ShowDocument();
    EXPECT_EQ(m_view->State(), TFormPdfReaderHttp::TState::Error);
    EXPECT_EQ(loaded.size(), 0);
    EXPECT_FALSE(m_view->CanPrint() && m_view->PageCount() > 0);
}

TEST_F(PdfReaderView, PrintsEveryPageWithoutDialog)
{
    Show(m_file);
    const QString output = m_folder + u"/printed.pdf"_s;
    // Sends the print job to a PDF file, so the test needs no printer and can count the pages.
    TFormPdfReaderHttp::SetPrinterSetup([output](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
    });
    // Nobody can answer the print dialog here: nothing is printed.
    m_view->PrintDocument(true, 0);
    EXPECT_FALSE(QFileInfo::exists(output));

    m_view->PrintDocument(false, 0);
    QPdfDocument printed;
    ASSERT_EQ(printed.load(output), QPdfDocument::Error::None);
    EXPECT_EQ(printed.pageCount(), 6);
}

TEST_F(PdfReaderView, AClickOnALinkAreaFollowsTheLink)
{
    const QString linked = m_pool + u"/links.pdf"_s;
    zubtest::WriteBytes(linked, PdfWithLinks({ u"http://localhost/zublink?id=B7&version=2"_s }));
    QStringList parameters;
    // The recorder stands in for the real parser and receives the part of the address after the
    // question mark.
    SetDokuLinkParameterParser([&parameters](bool, const QString &text) {
        parameters.append(text);
        return true;
    });
    // The view needs a size and has to be shown, as the box is searched for in a picture of its
    // viewport.
    m_view->resize(500, 700);
    m_view->show();
    Show(linked);
    QPdfView *pages = m_view->findChild<QPdfView *>();
    ASSERT_NE(pages, nullptr);

    // Find the blue box on screen once the page has been drawn.
    QRect box;
    const QDeadlineTimer deadline(120000);
    // The page may be drawn some time after loading, so events are processed and a new picture is
    // taken until the blue shows or the time is up.
    while (box.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QImage shot = pages->viewport()->grab().toImage();
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // The limits allow for slight changes of colour when drawing; each matching pixel
                // widens the rectangle until it encloses the box.
                if (pixel.blue() > 200 && pixel.red() < 60 && pixel.green() < 60)
                    box |= QRect(x, y, 1, 1);
            }
        }
    }
    ASSERT_FALSE(box.isEmpty());
    // The box was measured in the viewport's own picture, so its centre serves as the click
    // position there.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(parameters, QStringList { u"id=B7&version=2"_s });
    // Beside the box nothing happens.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, box.bottomRight() + QPoint(10, 40));
    EXPECT_EQ(parameters.size(), 1);
}

TEST_F(PdfReaderView, TheMainPanelMovesIntoAHostAndBack)
{
    QWidget host;
    // Looked up before the move, since in the host the panel is no longer a child of the view.
    QWidget *panel = m_view->findChild<QWidget *>(u"PanelMain"_s);
    ASSERT_NE(panel, nullptr);
    m_view->EmbedInto(&host);
    EXPECT_EQ(panel->parentWidget(), &host);
    m_view->HideView();
    // Tests isHidden and not isVisible: the host itself is not shown, so the panel would count as
    // invisible either way.
    EXPECT_TRUE(panel->isHidden());
    m_view->ShowView();
    EXPECT_FALSE(panel->isHidden());
    // A null host brings the panel back to the view; left in the local host, it would be deleted
    // together with it.
    m_view->EmbedInto(nullptr);
    EXPECT_EQ(panel->parentWidget(), m_view.get());
}
