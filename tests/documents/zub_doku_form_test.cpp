// The document view base: loading, printing rights, server addresses, the
// tool bar moving into a host, and the server handed to the drawing views.

#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_doku_server_registration.h"
#include "documents/zub_doku_http_server.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_crypt.h"
#include "viewers/widgets/zub_doku_server_access.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "zub_doku_view_fixture.h"

#include <QAction>
#include <QBuffer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

using dokutest::Enciphered;

// Status line and body of one GET.
std::pair<int, QByteArray> Get(const QString &url)
{
    const qsizetype hostEnd = url.indexOf(u'/', 7);
    const quint16 port
        = url.mid(url.lastIndexOf(u':', hostEnd) + 1, hostEnd - url.lastIndexOf(u':', hostEnd) - 1)
              .toUShort();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    EXPECT_TRUE(socket.waitForConnected(30000));
    socket.write("GET " + url.mid(hostEnd).toLatin1() + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QByteArray all;
    // The waiting calls block without running this thread's event loop, so this works only against
    // a server that can answer without it. The loop ends when the server closes or after 30
    // seconds of silence; the read after it takes what arrived together with the close.
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(30000))
        all += socket.readAll();
    all += socket.readAll();
    const qsizetype end = all.indexOf("\r\n\r\n");
    // value(1) yields an empty entry when nothing came back, so a dead connection shows as status
    // 0 instead of an index error.
    return { all.split(' ').value(1).toInt(), end < 0 ? QByteArray() : all.mid(end + 4) };
}

// A view with a tool bar of its own. TakeOwnToolBar runs last, when the bar is in the layout and
// holds both buttons; their order here is the order the docking test expects in the host.
class TTestDokuView : public TZubDokuForm
{
public:
    TTestDokuView()
    {
        auto *layout = new QVBoxLayout(this);
        bar = new QToolBar(this);
        first = bar->addAction(u"first"_s);
        second = bar->addAction(u"second"_s);
        layout->addWidget(bar);
        TakeOwnToolBar();
    }
    QToolBar *bar;
    QAction *first;
    QAction *second;
};

class DokuForm : public dokutest::TDokuViewTest
{
protected:
    DokuForm()
        : TDokuViewTest(u"h2-pass"_s, u"/pool"_s)
    {
    }
    void SetUp() override
    {
        TDokuViewTest::SetUp();
        // The base SetUp has to run first. m_config is inherited, so it outlives m_view, which
        // keeps working with it through this pointer.
        m_view.SetConfig(&m_config);
    }

    TTestDokuView m_view;
};

} // namespace

TEST_F(DokuForm, LoadFileTakesExistingFilesAndTheKeyOnlyWhenEnciphered)
{
    const QString file = m_folder + u"/pool/a.pdf"_s;
    zubtest::WriteBytes(file, "%PDF");
    EXPECT_TRUE(m_view.LoadFile(file));
    EXPECT_EQ(m_view.GetFileName(), file);
    EXPECT_TRUE(m_view.GetDocumentKey().isEmpty());

    // Loading a missing file drops the name of the one loaded before, while the key is present
    // although no document is.
    m_view.SetEncrypted(true);
    EXPECT_FALSE(m_view.LoadFile(m_folder + u"/pool/missing.pdf"_s));
    EXPECT_TRUE(m_view.GetFileName().isEmpty());
    EXPECT_EQ(m_view.GetDocumentKey(), u"h2-pass"_s);
}

TEST_F(DokuForm, PrintingFollowsTheSettingUnlessAuthoring)
{
    EXPECT_TRUE(m_view.IsPrintAllowed());
    // The answer changes without loading anything again, so the setting is not frozen at the
    // start. Authoring mode then wins even though the setting still says false.
    m_config.WriteBool(u"DATABASE\\Doku\\EnableDokuPrint"_s, false);
    EXPECT_FALSE(m_view.IsPrintAllowed());
    m_config.SetAuthoringMode(true);
    EXPECT_TRUE(m_view.IsPrintAllowed());
}

TEST_F(DokuForm, ServerAddressServesTheDocumentAndItsFolder)
{
    const QByteArray plain = "<html><img src=\"b.gif\"></html>";
    zubtest::WriteBytes(m_folder + u"/pool/a.htm"_s, Enciphered(plain, u"h2-pass"_s));
    zubtest::WriteBytes(m_folder + u"/pool/b.gif"_s, Enciphered("GIF89a", u"h2-pass"_s));
    // This file lies one level above the pool folder and must stay out of reach.
    zubtest::WriteBytes(m_folder + u"/elsewhere.txt"_s, "private");
    m_view.SetEncrypted(true);
    ASSERT_TRUE(m_view.LoadFile(m_folder + u"/pool/a.htm"_s));

    const QString url = m_view.GetServerUrl(m_view.GetFileName());
    EXPECT_EQ(Get(url), std::make_pair(200, plain));
    // The base keeps everything up to the last slash, which is how a browser would resolve the
    // relative "b.gif" in the page. Get sends "../" unchanged, so it is the server that has to
    // refuse it.
    const QString base = url.left(url.lastIndexOf(u'/') + 1);
    EXPECT_EQ(Get(base + u"b.gif"_s), std::make_pair(200, QByteArray("GIF89a")));
    EXPECT_EQ(Get(base + u"../elsewhere.txt"_s).first, 404);

    QStringList forgotten;
    // The remover is shared by the whole process and captures a local list by reference, so it has
    // to be reset before this test returns. Two addresses are expected, the page and its picture;
    // the refused request adds none.
    TFormZubDokuHttpServer::SetBrowserCacheRemover(
        [&forgotten](const QString &address) { forgotten.append(address); });
    m_view.ClearServedFromBrowserCache();
    TFormZubDokuHttpServer::SetBrowserCacheRemover({});
    EXPECT_EQ(forgotten.size(), 2);
    EXPECT_TRUE(forgotten.contains(url));
    EXPECT_TRUE(RunningDokuServer()->ServedDocuments().isEmpty());
}

TEST_F(DokuForm, ToolButtonsMoveIntoTheHostAndBack)
{
    QToolBar host;
    QAction *x = host.addAction(u"x"_s);
    QAction *y = host.addAction(u"y"_s);
    // The buttons go in directly behind x, not at the end of the host, so y moves back.
    m_view.DockToolButtons(&host, x);
    EXPECT_EQ(host.actions(), (QList<QAction *> { x, m_view.first, m_view.second, y }));
    EXPECT_TRUE(m_view.bar->actions().isEmpty());
    EXPECT_TRUE(m_view.bar->isHidden());

    // A null host means undocking: the buttons leave the foreign bar and return to their own in
    // the old order.
    m_view.DockToolButtons(nullptr, nullptr);
    EXPECT_EQ(host.actions(), (QList<QAction *> { x, y }));
    EXPECT_EQ(m_view.bar->actions(), (QList<QAction *> { m_view.first, m_view.second }));
}

TEST(DokuFormPositions, NearerEntryBeforeTheCurrentPosition)
{
    TZubDokuForm view;
    // Positions are texts compared as numbers, and an unreadable one counts as 0. With current 6,
    // entry 5 is 1 away and candidate 3 is 3 away, so the entry wins. In the last row the
    // distances are 4 and 2, so it loses.
    const struct {
        const char16_t *entry, *candidate, *current;
        bool nearer;
    } cases[] = {
        { u"5", u"3", u"6", true }, // 5 is closer before 6 than 3
        { u"3", u"5", u"6", false },
        { u"2", u"9", u"4", true }, // the candidate lies after the position
        { u"7", u"1", u"4", false }, // the entry lies after the position
        { u"x", u"2", u"4", false }, // 0 is farther than 2
    };
    for (const auto &c : cases)
        EXPECT_EQ(view.IsNearerPosition(QString::fromUtf16(c.entry),
                      QString::fromUtf16(c.candidate), QString::fromUtf16(c.current)),
            c.nearer)
            << QString::fromUtf16(c.entry).toStdString();
}

TEST(DokuServerRegistration, DrawingViewsServeTheirOwnFiles)
{
    RegisterDokuServerAccess();
    IDokuServerAccess *access = GetDokuServerAccess();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->GetDokuServerUrl(u"https://x/y.svg"_s, u"pw"_s, false), u"https://x/y.svg"_s);

    const QString drawing = zubtest::NewFolder() + u"/d.svg"_s;
    zubtest::WriteBytes(drawing, Enciphered("<svg/>", u"drawing-pw"_s));
    // The drawing has its own password and lies in a new folder, so this registration is what
    // opens it to the server. Unregistering later turns the same address into a 404.
    access->RegisterServedFile(drawing, u"drawing-pw"_s);
    const QString url = access->GetDokuServerUrl(drawing, u"drawing-pw"_s, false);
    EXPECT_EQ(Get(url), std::make_pair(200, QByteArray("<svg/>")));
    access->UnregisterServedFile(drawing);
    EXPECT_EQ(Get(url).first, 404);
    // Both the access pointer and the server are process-wide; clearing them keeps this test from
    // leaking into the next.
    SetDokuServerAccess(nullptr);
    ShutDownDokuServer();
}
