// The documentation of the demo catalogue's first machine: from the
// documentation page's chapter tree the user opens the operating manual (a
// PDF), the maintenance plan (an HTML page with a picture) and the view of
// the machine (a picture document), each in its own kind of view, and the
// ordering notes (a text file) in the browser view. The
// program's local document server hands out the enciphered demo document
// deciphered, and only to an address that carries its token.

#include "zub_journey_helpers.h"

#include "zub_browser_test_setup.h"

#include "documents/widgets/zub_doku_extra_views.h"
#include "documents/widgets/zub_html_viewer.h"
#include "documents/widgets/zub_kapitel_tree.h"
#include "documents/widgets/zub_pdf_reader_form.h"
#include "documents/widgets/zub_std_doku.h"
#include "documents/zub_doku_position.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_doku_server_access.h"
#include "viewers/widgets/zub_img_viewer.h"

#include "demo/zub_demo_content.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPdfDocument>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class DocumentsJourney : public TProgramTest
{
protected:
    // Opens the documentation page with its tool button.
    TFormStdDoku *OpenDocumentation()
    {
        auto *page = OpenPageOfKind<TFormStdDoku>(*window, u"D"_s);
        if (page != nullptr)
            WaitUntil([page] { return page->Tree()->Tree()->topLevelItemCount() > 0; }, 20000);
        return page;
    }

    // Finds the entry with the text in the chapter tree, opening the
    // chapters above it with clicks on their expand arrows as the user does;
    // null when the tree has none.
    static QTreeWidgetItem *FindEntry(QTreeWidget *tree, const QString &text)
    {
        for (int round = 0; round < 6; ++round) {
            // the entry that holds the document (its chapter has the same text)
            const QList<QTreeWidgetItem *> found
                = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
            for (QTreeWidgetItem *item : found) {
                const TDokuKnotenObject *data = TZubKapitelTreeView::ItemData(item);
                if (data != nullptr && !data->DokuNr.isEmpty())
                    return item;
            }
            // one more level opened
            QList<QTreeWidgetItem *> closed;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if (!(*it)->isExpanded() && (*it)->childIndicatorPolicy() != QTreeWidgetItem::DontShowIndicator
                    && ((*it)->childCount() > 0
                        || (*it)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator))
                    closed.append(*it);
            }
            if (closed.isEmpty())
                return nullptr;
            for (QTreeWidgetItem *item : closed) {
                tree->scrollToItem(item);
                const QRect rect = tree->visualItemRect(item);
                QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
                Settle();
            }
        }
        return nullptr;
    }

    // Clicks the entry of the chapter tree and waits for the view it opens.
    template <class TView> TView *OpenEntry(TFormStdDoku &page, const QString &text)
    {
        QTreeWidget *tree = page.Tree()->Tree();
        QTreeWidgetItem *entry = FindEntry(tree, text);
        if (entry == nullptr) {
            QStringList texts;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                texts.append((*it)->text(0));
            ADD_FAILURE() << "the chapter tree has no entry " << text.toStdString() << ": "
                          << texts.join(u" | "_s).toStdString();
            return nullptr;
        }
        tree->scrollToItem(entry);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(entry).center());
        WaitUntil([&] { return qobject_cast<TView *>(page.View()) != nullptr; });
        Settle();
        auto *view = qobject_cast<TView *>(page.View());
        if (view == nullptr)
            ADD_FAILURE() << text.toStdString() << " opened "
                          << (page.View() ? page.View()->metaObject()->className() : "no view");
        return view;
    }

    // The body and status of a GET on the address.
    static std::pair<int, QByteArray> Get(const QUrl &url)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return { status, body };
    }
};

} // namespace

TEST_F(DocumentsJourney, PdfHtmlAndPictureDocumentsOpenInTheirViews)
{
    StartProgram();
    TFormStdDoku *page = OpenDocumentation();
    ASSERT_NE(page, nullptr) << "the documentation page is no documentation view";

    // the operating manual, a PDF of six pages
    auto *pdf = OpenEntry<TFormPdfReaderHttp>(*page, u"Betriebsanleitung DM 200"_s);
    ASSERT_NE(pdf, nullptr);
    ASSERT_TRUE(WaitUntil([pdf] { return pdf->PageCount() > 0; }));
    EXPECT_EQ(pdf->PageCount(), 6);
    // the page drawn (the view renders its pages on a thread of its own)
    EXPECT_TRUE(WaitUntil([this] { return ShowsPdfPage(*window); }))
        << "the PDF view shows no page";
    SavePicture(u"documents-pdf"_s);

    // the maintenance plan, an HTML page with its picture
    auto *html = OpenEntry<TFormHTMLViewer>(*page, u"Wartungsplan DM 200"_s);
    ASSERT_NE(html, nullptr);
    QTextBrowser *browser = html->Browser();
    ASSERT_TRUE(WaitUntil([browser] { return browser->toPlainText().contains(u"Keilriemen"_s); }))
        << browser->toPlainText().toStdString();
    const QVariant picture = browser->document()->resource(
        QTextDocument::ImageResource, QUrl(u"WP-DM200_DE.png"_s));
    EXPECT_FALSE(picture.value<QImage>().isNull() && picture.value<QPixmap>().isNull())
        << "the page's picture was not loaded";
    SavePicture(u"documents-html"_s);

    // the view of the machine, a picture document
    auto *image = OpenEntry<TFormImageViewer>(*page, u"Ansicht DM 200"_s);
    ASSERT_NE(image, nullptr);
    TQKImgViewer *gear = image->Viewer()->Gear();
    ASSERT_TRUE(WaitUntil([gear] { return gear->HasGear() && gear->GetImageWidth() == 640; }));
    EXPECT_EQ(gear->GetImageHeight(), 400);
    // the page shows this document only, none of those before it
    for (QWidget *shown : window->findChildren<QWidget *>()) {
        if (shown->isVisible()
            && (qobject_cast<TDokuTextBrowser *>(shown) || shown->inherits("QPdfView")))
            ADD_FAILURE() << "a view of an earlier document still shows: "
                          << shown->metaObject()->className();
    }
    SavePicture(u"documents-picture"_s);
}

// The machine's ordering notes, a text file, open in the browser view, which
// the program loads the first time a document needs it.
TEST_F(DocumentsJourney, TextDocument_OpensInTheBrowserView)
{
    StartProgram();
    TFormStdDoku *page = OpenDocumentation();
    ASSERT_NE(page, nullptr) << "the documentation page is no documentation view";

    auto *view = OpenEntry<TZubDokuForm>(*page, u"Bestellhinweise DM 200"_s);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "TFormIEViewer");
    EXPECT_TRUE(view->GetFileName().endsWith(u"BH-DM200_DE.txt"_s))
        << view->GetFileName().toStdString();
    // the shown page holds the file's text, umlauts included
    QStringList positions;
    view->CollectHitPositions(u"Rückfragen"_s, positions);
    EXPECT_EQ(positions.size(), 1) << positions.join(u" | "_s).toStdString();
    positions.clear();
    view->CollectHitPositions(u"Mindestbestellmenge"_s, positions);
    ASSERT_EQ(positions.size(), 1);
    // the page drawn (the browser composes its frames in a process of its
    // own), then drawn again with the hit marked
    QWidget *browser = window->findChild<QWidget *>(u"WebBrowser"_s);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(WaitUntil([browser] { return ShowsInk(*browser); })) << "the browser shows nothing";
    const QImage unmarked = browser->grab().toImage();
    view->GoToHitPosition(positions.front());
    EXPECT_TRUE(WaitUntil([&] { return browser->grab().toImage() != unmarked; }))
        << "the hit is not marked";
    SavePicture(u"documents-text"_s);
}

TEST_F(DocumentsJourney, EncipheredDocument_IsServedDecipheredOnlyWithItsToken)
{
    StartProgram();
    // the server the program registered for its document views
    IDokuServerAccess *server = GetDokuServerAccess();
    ASSERT_NE(server, nullptr) << "the program has no local document server";
    const QString pdfFolder = folder + u"/catalogue/PDF/"_s;
    const QString plain = pdfFolder + u"BA-DM200_DE.pdf"_s;
    const QString enciphered = pdfFolder + DemoEncipheredFolder() + u"/BA-DM200_DE.pdf"_s;
    const QByteArray plainBytes = ReadBytes(plain);
    ASSERT_TRUE(plainBytes.startsWith("%PDF-"));
    ASSERT_FALSE(ReadBytes(enciphered).startsWith("%PDF-")) << "the copy is not enciphered";

    server->RegisterServedFile(enciphered, DemoDocumentKey());
    const QUrl url(server->GetDokuServerUrl(enciphered, DemoDocumentKey(), false));
    ASSERT_TRUE(url.host() == u"127.0.0.1"_s || url.host() == u"localhost"_s)
        << url.toString().toStdString();

    const auto [status, body] = Get(url);
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(body == plainBytes) << "the server did not hand out the deciphered document";

    // the same path with another token, or none, gets nothing
    QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
    ASSERT_GE(segments.size(), 2);
    const QString token = segments.takeFirst();
    QUrl forged = url;
    QString other = token;
    other[0] = other.at(0) == u'a' ? u'b' : u'a';
    forged.setPath(u'/' + other + u'/' + segments.join(u'/'));
    EXPECT_EQ(Get(forged).first, 404);
    QUrl bare = url;
    bare.setPath(u'/' + segments.join(u'/'));
    EXPECT_EQ(Get(bare).first, 404);
    server->UnregisterServedFile(enciphered);
}
