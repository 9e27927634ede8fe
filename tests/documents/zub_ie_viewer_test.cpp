// The browser document view and the browser helpers on Qt WebEngine,
// offscreen. Every wait ends on a signal of the browser.

#include "documents/widgets/zub_browser_helpers.h"
#include "documents/widgets/zub_doku_view_parts.h"
#include "documents/widgets/zub_ie_viewer.h"
#include "documents/zub_doku_http_server.h"
#include "documents/zub_doku_link_target.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_browser_test_setup.h"
#include "zub_doku_view_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;

namespace
{

using dokutest::Enciphered;

// Runs the event loop until done() is called; the bound only keeps a broken
// browser from hanging the test run.
class TWaiter
{
public:
    void Wait()
    {
        if (m_done)
            return;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        bound.start(180000);
        m_loop.exec();
    }
    void Done()
    {
        m_done = true;
        m_loop.quit();
    }
    bool IsDone() const { return m_done; }

private:
    QEventLoop m_loop;
    bool m_done = false;
};

QVariant RunJs(QWebEngineView &browser, const QString &script)
{
    TWaiter waiter;
    QVariant result;
    browser.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        waiter.Done();
    });
    waiter.Wait();
    return result;
}

class TTestIEView : public TFormIEViewer
{
public:
    QStringList linked;

protected:
    bool OpenLinked(const QString &target) override
    {
        linked.append(target);
        return false;
    }
};

class BrowserView : public dokutest::TDokuViewTest
{
protected:
    void SetUp() override
    {
        TDokuViewTest::SetUp();
        SetDokuShellOpener([this](const QUrl &url) {
            m_opened.append(url);
            m_waiter->Done();
            return true;
        });
    }
    void TearDown() override
    {
        SetDokuShellOpener({});
        TDokuViewTest::TearDown();
    }
    void LinkSent() override { m_waiter->Done(); }

    // Shows the file and waits until the page is complete.
    void Show(TTestIEView &view, const QString &file)
    {
        view.SetConfig(&m_config);
        ASSERT_TRUE(view.LoadFile(file));
        TWaiter complete;
        const auto connection
            = QObject::connect(&view, &TFormIEViewer::DocumentCompleted, [&] { complete.Done(); });
        view.ShowDocument();
        complete.Wait();
        QObject::disconnect(connection);
        ASSERT_TRUE(view.IsDocumentComplete());
    }
    // Clicks the element and waits until a link command or the desktop got it.
    void Click(TTestIEView &view, const QString &id)
    {
        TWaiter waiter;
        m_waiter = &waiter;
        view.Browser()->page()->runJavaScript(u"document.getElementById('"_s + id + u"').click()"_s);
        waiter.Wait();
        m_waiter = &m_idle;
    }

    QList<QUrl> m_opened;
    TWaiter m_idle;
    TWaiter *m_waiter = &m_idle;
};

} // namespace

TEST_F(BrowserView, CatalogueLinksAreRewrittenAndSendLinkCommands)
{
    const QString page = Write(u"a.htm"_s,
        "<html><body><a id=\"z\" href=\"http://server/cat/zublink?id=A&amp;version=1\">part</a>"
        "<a id=\"ext\" href=\"http://example.com/\">web</a></body></html>");
    TTestIEView view;
    view.resize(600, 400);
    view.show();
    Show(view, page);
    const QUrl shown = view.Browser()->url();

    EXPECT_EQ(RunJs(*view.Browser(), u"document.getElementById('z').getAttribute('href')"_s).toString(),
        u"http://localhost/id=A&version=1"_s);
    Click(view, u"z"_s);
    EXPECT_EQ(m_sent, QStringList { u"id=A&version=1"_s });
    EXPECT_EQ(view.Browser()->url(), shown);

    Click(view, u"ext"_s);
    EXPECT_EQ(m_opened, QList<QUrl> { QUrl(u"http://example.com/"_s) });
    EXPECT_EQ(view.Browser()->url(), shown);
    EXPECT_TRUE(view.linked.isEmpty());
}

TEST_F(BrowserView, TheSameAddressIsNavigatedOnce)
{
    const QString page = Write(u"a.htm"_s, "<html><body>once</body></html>");
    TTestIEView view;
    int started = 0;
    QObject::connect(view.Browser(), &QWebEngineView::loadStarted, [&] { ++started; });
    Show(view, page);
    ASSERT_TRUE(view.LoadFile(page));
    view.ShowDocument();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(view.IsDocumentComplete());
}

TEST_F(BrowserView, HitPositionsAskedRightAfterShowingWaitForThePage)
{
    // a text file, asked for its hits before the browser has taken the address
    const QString page = Write(u"notes.txt"_s,
        "\xEF\xBB\xBF"
        "Bei R\xC3\xBC"
        "ckfragen anrufen");
    TTestIEView view;
    view.resize(600, 400);
    view.show();
    view.SetConfig(&m_config);
    ASSERT_TRUE(view.LoadFile(page));
    view.ShowDocument();
    ASSERT_TRUE(view.Browser()->url().isEmpty() || !view.IsDocumentComplete());
    QStringList positions;
    view.CollectHitPositions(u"rückfragen"_s, positions);
    EXPECT_EQ(positions, QStringList { u"4,10"_s });
}

TEST_F(BrowserView, WithoutPrintRightsToolBarAndCopyPrintKeysAreBlocked)
{
    m_config.WriteBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, false);
    const QString page = Write(u"a.htm"_s, "<html><body>secret</body></html>");
    TTestIEView view;
    view.show();
    Show(view, page);
    view.SetPrintEnabled(false);
    EXPECT_TRUE(view.findChild<QToolBar *>(u"ToolbarMain"_s)->isHidden());

    // what reaches the browser's input widget
    QWidget *input = view.Browser()->focusProxy();
    ASSERT_NE(input, nullptr);
    struct TProbe : QObject {
        QList<int> keys;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress
                && static_cast<QKeyEvent *>(event)->key() != Qt::Key_Control)
                keys.append(static_cast<QKeyEvent *>(event)->key());
            return false;
        }
    } probe;
    input->installEventFilter(&probe);
    for (const int key : { int(Qt::Key_C), int(Qt::Key_P), int(Qt::Key_Insert) })
        QTest::keyClick(input, Qt::Key(key), Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(probe.keys, QList<int> { Qt::Key_A });
    // the program's other inputs keep their keys
    QLineEdit outside;
    TProbe elsewhere;
    outside.installEventFilter(&elsewhere);
    QTest::keyClick(&outside, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(elsewhere.keys, QList<int> { Qt::Key_C });

    // allowed again: the keys pass
    m_config.WriteBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, true);
    view.SetPrintEnabled(true);
    probe.keys.clear();
    QTest::keyClick(input, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(probe.keys, QList<int> { Qt::Key_C });
    input->removeEventFilter(&probe);
}

TEST_F(BrowserView, HitPositionsOfAFramedEncipheredPageNameTheirFrame)
{
    Write(u"a.htm"_s,
        Enciphered("<html><frameset cols=\"50%,50%\"><frame name=\"left\" src=\"f1.htm\">"
                   "<frame name=\"right\" src=\"f2.htm\"></frameset></html>",
            u"doc-key"_s));
    Write(u"f1.htm"_s, Enciphered("<html><body>valve here, <b>Valve</b> there</body></html>", u"doc-key"_s));
    Write(u"f2.htm"_s, Enciphered("<html><body>one VALVE</body></html>", u"doc-key"_s));
    TTestIEView view;
    view.resize(800, 400);
    view.show();
    view.SetEncrypted(true);
    Show(view, m_folder + u"/a.htm"_s);
    EXPECT_TRUE(view.Address().startsWith(u"http://localhost:"_s));
    EXPECT_EQ(view.FrameNames(), (QStringList { u"left"_s, u"right"_s }));

    QStringList positions;
    view.CollectHitPositions(u"valve"_s, positions);
    EXPECT_EQ(positions, (QStringList { u"0\t0,5"_s, u"0\t12,5"_s, u"1\t4,5"_s }));

    view.GoToHitPosition(positions.at(1));
    EXPECT_EQ(RunJs(*view.Browser(), u"window.frames[0].getSelection().toString()"_s).toString(),
        u"Valve"_s);
    // frame loads of the page are no link clicks
    EXPECT_TRUE(view.linked.isEmpty());
}

TEST_F(BrowserView, HelpersLoadUtf8AndWaitForABlankPage)
{
    NavigateBlankAndWait(nullptr);
    LoadHtmlFromWideText(nullptr, u"x"_s);

    QWebEngineView browser;
    browser.resize(300, 200);
    EXPECT_TRUE(NavigateBlankAndWait(&browser));
    EXPECT_EQ(browser.url(), QUrl(u"about:blank"_s));

    TWaiter loaded;
    QObject::connect(&browser, &QWebEngineView::loadFinished, [&](bool) {
        if (browser.url() != QUrl(u"about:blank"_s))
            loaded.Done();
    });
    LoadHtmlFromWideText(&browser, u"<html><body><p id=\"t\">Grüße €</p></body></html>"_s);
    loaded.Wait();
    EXPECT_EQ(RunJs(browser, u"document.getElementById('t').textContent"_s).toString(), u"Grüße €"_s);
}
