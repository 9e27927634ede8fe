// The HTML and RTF document views on real files, offscreen.

#include "documents/widgets/zub_doku_view_parts.h"
#include "documents/widgets/zub_html_viewer.h"
#include "documents/widgets/zub_rtf_reader.h"
#include "documents/widgets/zub_rtf_viewer.h"
#include "documents/zub_doku_http_server.h"
#include "documents/zub_doku_link_target.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"
#include "ui/zub_translate.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_doku_view_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

using dokutest::Enciphered;

// A temporary folder of this test alone (other tests may run beside it) and
// what it holds.
void UsePrivateTempFolder()
{
    const QString folder = zubtest::NewFolder() + u"/tmp"_s;
    QDir().mkpath(folder);
    // Qt takes the temporary folder from TMPDIR each time it is asked. The change holds for the
    // whole process, so call this before making the view under test.
    qputenv("TMPDIR", QFile::encodeName(folder));
    ASSERT_EQ(QDir::tempPath(), QDir(folder).canonicalPath());
}

QStringList TempEntries()
{
    // Hidden entries and folders count as well, so that a leftover with a leading dot is not
    // missed.
    return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Records what the view wants to open instead of opening it. The answer of OpenLinked steers the
// view: with handleLinked false it has to show the target itself.
class TTestHtmlView : public TFormHTMLViewer
{
public:
    QStringList linked;
    QList<QUrl> external;
    bool handleLinked = true;

protected:
    bool OpenLinked(const QString &target) override
    {
        linked.append(target);
        return handleLinked;
    }
    bool OpenExternal(const QUrl &url) override
    {
        external.append(url);
        return true;
    }
};

class TTestRtfView : public TFormRTFViewer
{
public:
    QStringList linked;

protected:
    bool OpenLinked(const QString &target) override
    {
        linked.append(target);
        return true;
    }
};

class DokuViews : public dokutest::TDokuViewTest
{
protected:
    // The settings go in before the document is loaded. A failed ASSERT ends only this helper, not
    // the test that called it.
    template <class View> void Show(View &view, const QString &file)
    {
        view.SetConfig(&m_config);
        ASSERT_TRUE(view.LoadFile(file));
        view.ShowDocument();
    }
};

// An RTF of five pages, each starting with "Page n" and long enough to scroll.
QByteArray FivePages()
{
    // The break stands only between pages, so four of them make five pages. The 30 short lines
    // make each page taller than the small view used for scrolling.
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}\\f0\\fs20 ";
    for (int page = 1; page <= 5; ++page) {
        if (page > 1)
            rtf += "\\page ";
        rtf += "Page " + QByteArray::number(page) + "\\par ";
        for (int line = 0; line < 30; ++line)
            rtf += "line " + QByteArray::number(line) + "\\par ";
    }
    return rtf + "}";
}

QString TopLine(QTextBrowser &view)
{
    // A point just inside the upper left corner of the visible part, so its block is the line
    // scrolled to the top.
    return view.cursorForPosition(QPoint(4, 4)).block().text();
}

} // namespace

TEST_F(DokuViews, HtmlLinksFollowTheRulesOfTheView)
{
    const QString page = Write(u"a.htm"_s, "<html><body><p>Start</p><a name=\"x\">X</a></body></html>");
    Write(u"b.htm"_s, "<html><body><p>Second page</p></body></html>");
    TTestHtmlView view;
    Show(view, page);

    // A false result leaves the click to the browser: for "#x", which calls no one, and for b.htm,
    // which OpenLinked was offered with its full path but declined. A zublink address sends just
    // its query to the main window. The javascript address counts as handled although nothing is
    // called, so it is swallowed. Neither manual.pdf nor a server has to exist.
    const struct {
        QString url;
        bool handled;
        QString linked;
        QString sent;
        QString external;
    } cases[] = {
        { u"#x"_s, false, {}, {}, {} },
        { u"b.htm"_s, false, m_folder + u"/b.htm"_s, {}, {} },
        { u"manual.pdf"_s, true, m_folder + u"/manual.pdf"_s, {}, {} },
        { u"http://127.0.0.1:1/zublink?id=A&version=1"_s, true, {}, u"id=A&version=1"_s, {} },
        { u"https://example.com/x.htm"_s, true, {}, {}, u"https://example.com/x.htm"_s },
        { u"http://example.com/"_s, true, {}, {}, u"http://example.com/"_s },
        { u"javascript:alert(1)"_s, true, {}, {}, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        view.linked.clear();
        view.external.clear();
        m_sent.clear();
        // Declines local pages only. The https address also ends in .htm but goes to OpenExternal,
        // which always accepts, so it still counts as handled.
        view.handleLinked = !c.url.endsWith(u".htm"_s);
        EXPECT_EQ(view.HotSpotClick(c.url), c.handled);
        EXPECT_EQ(view.linked, c.linked.isEmpty() ? QStringList() : QStringList { c.linked });
        EXPECT_EQ(m_sent, c.sent.isEmpty() ? QStringList() : QStringList { c.sent });
        if (!c.external.isEmpty()) {
            EXPECT_EQ(view.external, QList<QUrl> { QUrl(c.external) });
        }
    }

    // a click on a local page shows it in the same view
    view.handleLinked = false;
    Q_EMIT view.Browser()->anchorClicked(QUrl(u"b.htm"_s));
    EXPECT_TRUE(view.Browser()->toPlainText().contains(u"Second page"_s));
}

TEST_F(DokuViews, HtmlHitPositionsAndEncipheredPagesWithPictures)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    // The picture is enciphered like the page, so the view has to decipher each file it pulls in
    // and not just the page.
    Write(u"p.png"_s, Enciphered(png, u"doc-key"_s));
    const QString page = Write(u"a.htm"_s,
        Enciphered("<html><body>Valve one, <b>valve</b> two <img src=\"p.png\"> VALVE</body></html>",
            u"doc-key"_s));
    UsePrivateTempFolder();
    TTestHtmlView view;
    view.SetEncrypted(true);
    Show(view, page);
    EXPECT_TRUE(view.Browser()->toPlainText().startsWith(u"Valve one"_s));
    const QVariant image = view.Browser()->document()->resource(
        QTextDocument::ImageResource, QUrl(u"p.png"_s));
    EXPECT_EQ(image.value<QImage>().size(), QSize(3, 2));
    // Page and picture have both been shown by now, and no deciphered bytes were left in the
    // temporary folder.
    EXPECT_TRUE(TempEntries().isEmpty());

    QStringList positions;
    view.CollectHitPositions(u"valve"_s, positions);
    // Offsets into the shown text, found in either case: "Valve one, " has 11 characters, "valve
    // two " ends at 21, the picture counts as one character and a blank follows, so VALVE begins
    // at 23.
    EXPECT_EQ(positions, (QStringList { u"0\t0"_s, u"0\t11"_s, u"0\t23"_s }));
    view.GoToHitPosition(positions.at(2));
    EXPECT_EQ(view.Browser()->textCursor().selectedText(), u"VALVE"_s);
}

TEST_F(DokuViews, WithoutPrintRightsTheKeysAndToolBarAreGone)
{
    m_config.WriteBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, false);
    const QString html = Write(u"a.htm"_s, "<html><body>secret text</body></html>");
    const QString rtf = Write(u"a.rtf"_s, "{\\rtf1\\ansi secret text\\par}");
    TTestHtmlView htmlView;
    htmlView.SetConfig(&m_config);
    TTestRtfView rtfView;
    rtfView.SetConfig(&m_config);
    for (TZubDokuForm *view : std::initializer_list<TZubDokuForm *> { &htmlView, &rtfView }) {
        ASSERT_TRUE(view->LoadFile(view == &htmlView ? html : rtf));
        view->ShowDocument();
        view->SetPrintEnabled(false);
        view->show();
    }
    QTextBrowser *browsers[] = { htmlView.Browser(), rtfView.RichView() };
    for (QTextBrowser *browser : browsers) {
        // Set anew for each browser: if the text is still there after both copy keys, nothing was
        // copied.
        QApplication::clipboard()->setText(u"before"_s);
        browser->selectAll();
        browser->setFocus();
        QTest::keyClick(browser, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(browser, Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), u"before"_s);
    }
    EXPECT_TRUE(htmlView.findChild<QToolBar *>(u"ToolbarMain"_s)->isHidden());
    EXPECT_TRUE(rtfView.findChild<QToolBar *>(u"ToolbarMain"_s)->isHidden());
    EXPECT_FALSE(htmlView.CopyButton()->isEnabled());
    EXPECT_FALSE(htmlView.PrintButton()->isEnabled());
    EXPECT_FALSE(rtfView.PrintButton()->isEnabled());

    // allowed again: Ctrl+C copies
    m_config.WriteBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, true);
    // SetPrintEnabled is not called again, yet the key works: the view goes by the setting as it
    // is when the key is pressed.
    rtfView.RichView()->selectAll();
    QTest::keyClick(rtfView.RichView(), Qt::Key_C, Qt::ControlModifier);
    // Trimmed, because selecting everything can take in the line break of the closing paragraph.
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), u"secret text"_s);
}

TEST_F(DokuViews, RtfFontNamesEndInAnInstalledFamilyOrTheTranslationFont)
{
    // an installed family of one word
    QString family;
    // One word is needed because the font table below puts "Old Style" in front of it, and the
    // reader has to find the family at the end of that name.
    for (const QString &name : QFontDatabase::families()) {
        if (!name.contains(u' ') && name.size() > 2) {
            family = name;
            break;
        }
    }
    ASSERT_FALSE(family.isEmpty()) << "no installed font of one word";
    const QString file = Write(u"fonts.rtf"_s,
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Old Style " + family.toLatin1()
            + ";}{\\f1 Nowhere Font Qq;}}\\f0 first\\par\\f1 second\\par}");
    TTestRtfView view;
    Show(view, file);
    QTextDocument *document = view.RichView()->document();
    const auto familyOf = [&](const QString &word) {
        const QTextCursor found = document->find(word);
        // A found word is returned as a selection with the cursor at its end, so the format read
        // is that of the word's last character.
        return found.charFormat().fontFamilies().toStringList().value(0);
    };
    EXPECT_EQ(familyOf(u"first"_s), family);
    // No ending of "Nowhere Font Qq" is installed, so the font of the translation is used.
    EXPECT_EQ(familyOf(u"second"_s), GetTranslationFontName());
}

TEST_F(DokuViews, RtfPageAnchorsScrollToTheStartOfThePage)
{
    const QString file = Write(u"pages.rtf"_s, FivePages());
    TTestRtfView view;
    // Small enough that even the last page can be scrolled until its first line is at the top.
    view.resize(400, 240);
    view.show();
    Show(view, file);
    ASSERT_EQ(view.PageCount(), 5);

    // Anchors count pages from 0, so "2" is the third page. A number past the end stops at the
    // last page, and a leading plus sign is accepted. The cases share one view, and the check
    // after the loop builds on the last of them.
    const struct {
        QString anchor;
        QString top;
    } cases[] = { { u"2"_s, u"Page 3"_s }, { u"99"_s, u"Page 5"_s }, { u"0"_s, u"Page 1"_s },
        { u"+1"_s, u"Page 2"_s } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.anchor.toStdString());
        view.GoToAnchor(c.anchor);
        EXPECT_EQ(TopLine(*view.RichView()), c.top);
    }
    // text that is no number leaves the view where it is
    view.GoToAnchor(u"abc"_s);
    EXPECT_EQ(TopLine(*view.RichView()), u"Page 2"_s);
}

TEST_F(DokuViews, RtfEncipheredLeavesNoFileAndHitPositionsSelectTheWord)
{
    const QString file = Write(u"secret.rtf"_s,
        Enciphered("{\\rtf1\\ansi Pump and pump\\par then PUMP}", u"doc-key"_s));
    UsePrivateTempFolder();
    TTestRtfView view;
    view.SetEncrypted(true);
    Show(view, file);
    EXPECT_TRUE(TempEntries().isEmpty());
    // The paragraph mark becomes one line break, and the blank after \par only ends the control
    // word.
    EXPECT_EQ(view.RichView()->toPlainText(), u"Pump and pump\nthen PUMP"_s);

    QStringList positions;
    view.CollectHitPositions(u"pump"_s, positions);
    // the last find first
    EXPECT_EQ(positions, (QStringList { u"2 5 2 9"_s, u"1 9 1 13"_s, u"1 0 1 4"_s }));
    view.GoToHitPosition(positions.at(1));
    EXPECT_EQ(view.RichView()->textCursor().selectedText(), u"pump"_s);
    QString current;
    EXPECT_TRUE(view.GetCurrentPosition(current));
    // The selection is reported in the same form as a hit, so a position read here can be passed
    // back to GoToHitPosition.
    EXPECT_EQ(current, positions.at(1));
}

TEST(RtfReader, ReadsTextTablesPicturesAndLinks)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1"
                           "{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                           "{\\stylesheet{\\s1\\b Heading;}}"
                           "\\pard\\s1 Title\\par\\pard "
                           "Gr\\'fc\\'dfe \\u8364? \\cf1 red\\cf0\\par "
                           "\\trowd\\cellx1000\\cellx2000\\intbl A1\\cell B1\\cell\\row "
                           "\\trowd\\cellx1000\\cellx2000\\intbl A2\\cell B2\\cell\\row "
                           "\\pard After "
                           "{\\field{\\*\\fldinst{HYPERLINK \"b.pdf\"}}{\\fldrslt{see b}}} "
                           "{\\*\\shppict{\\pict\\pngblip\\picwgoal600\\pichgoal450 "
                           + png.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}"
                           "{\\*\\unknowndest hidden}\\par}";
    QTextDocument document;
    const TRtfReadResult result = ReadRtf(rtf, document);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.hyperlinks, QStringList { u"b.pdf"_s });

    const QTextCursor title = document.find(u"Title"_s);
    EXPECT_EQ(title.charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(document.find(u"Grüße €"_s).isNull());
    EXPECT_EQ(document.find(u"red"_s).charFormat().foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(document.toPlainText().contains(u"hidden"_s));

    QTextTable *table = document.find(u"B2"_s).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(table->cellAt(1, 0).firstCursorPosition().block().text(), u"A2"_s);
    // \pard without \intbl ends the table, so the text after it must not land in the last cell.
    EXPECT_EQ(document.find(u"After"_s).currentTable(), nullptr);

    const QTextCursor link = document.find(u"see b"_s);
    EXPECT_EQ(link.charFormat().anchorHref(), u"b.pdf"_s);
    int images = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Pictures sit in the text as fragments with an image format, so counting them means
        // walking every block.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                ++images;
                // The size comes from \picwgoal and not from the 4 pixels of the PNG: 600 twips at
                // 1440 to the inch and 96 pixels to the inch are 40 pixels.
                EXPECT_EQ(it.fragment().charFormat().toImageFormat().width(), 40);
            }
        }
    }
    EXPECT_EQ(images, 1);

    // Text without the RTF opening is refused through ok, so callers must look at it before using
    // the document.
    EXPECT_FALSE(ReadRtf("plain text", document).ok);
}

TEST_F(DokuViews, RtfLinksGoToTheViewBaseOrTheMainWindow)
{
    const QString file = Write(u"links.rtf"_s, "{\\rtf1\\ansi x}");
    TTestRtfView view;
    Show(view, file);
    // Emitting the signal stands in for a click. A relative target is joined with the folder of
    // the loaded file, and b.pdf does not have to exist for that.
    Q_EMIT view.RichView()->anchorClicked(QUrl(u"b.pdf"_s));
    Q_EMIT view.RichView()->anchorClicked(QUrl(u"http://127.0.0.1:1/zublink?dokunr=7"_s));
    // Each list holds exactly one entry, so neither link took both ways.
    EXPECT_EQ(view.linked, QStringList { m_folder + u"/b.pdf"_s });
    EXPECT_EQ(m_sent, QStringList { u"dokunr=7"_s });
}
