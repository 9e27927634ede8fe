// The plug-in window panel with a real plug-in library that builds its
// window of two edits inside the panel of an offscreen form.

#include "controls/zub_dll_panel.h"

#include "controls_test_helpers.h"
#include "support/zub_test_support.h"
#include "ui/widgets/zub_form.h"

#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using TShowProc = void (*)(ZubWindowHandle);
using TCloseProc = void (*)();
using TQueryProc = int (*)(const char *);
using TCallProc = intptr_t (*)(const char *, int, int);

class DLLPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_lib.setFileName(QString::fromUtf8(ZUB_TEST_PLUG_WINDOW));
        ASSERT_TRUE(m_lib.load()) << m_lib.errorString().toStdString();
        m_show = reinterpret_cast<TShowProc>(m_lib.resolve("PlugShowWindow"));
        m_close = reinterpret_cast<TCloseProc>(m_lib.resolve("PlugCloseWindow"));
        m_query = reinterpret_cast<TQueryProc>(m_lib.resolve("PlugQuery"));
        m_call = reinterpret_cast<TCallProc>(m_lib.resolve("PlugCallHost"));
        ASSERT_TRUE(m_show && m_close && m_query && m_call);

        m_form = new TQKFormWithDLLSupport;
        auto *layout = new QVBoxLayout(m_form);
        m_edit1 = new QLineEdit(m_form);
        m_panel = new TDLLPanel(m_form);
        m_edit2 = new QLineEdit(m_form);
        m_ok = new QPushButton(QStringLiteral("OK"), m_form);
        m_ok->setDefault(true);
        layout->addWidget(m_edit1);
        layout->addWidget(m_panel);
        layout->addWidget(m_edit2);
        layout->addWidget(m_ok);
        QWidget::setTabOrder(m_edit1, m_panel);
        QWidget::setTabOrder(m_panel, m_edit2);
        QWidget::setTabOrder(m_edit2, m_ok);
        QObject::connect(m_ok, &QPushButton::clicked, m_form, [this] { ++m_clicks; });
        m_show(m_panel->Handle());
        m_plugFirst = m_panel->findChild<QLineEdit *>(QStringLiteral("plugFirst"));
        m_plugSecond = m_panel->findChild<QLineEdit *>(QStringLiteral("plugSecond"));
        ASSERT_NE(m_plugFirst, nullptr);
        zubtest::ShowActive(*m_form);
    }

    void TearDown() override
    {
        delete m_form;
    }

    static QWidget *Focus() { return QApplication::focusWidget(); }

    static void Tab(bool backward = false)
    {
        if (backward)
            QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(Focus(), Qt::Key_Tab);
    }

    QLibrary m_lib;
    TShowProc m_show = nullptr;
    TCloseProc m_close = nullptr;
    TQueryProc m_query = nullptr;
    TCallProc m_call = nullptr;
    TQKFormWithDLLSupport *m_form = nullptr;
    QLineEdit *m_edit1 = nullptr;
    TDLLPanel *m_panel = nullptr;
    QLineEdit *m_edit2 = nullptr;
    QPushButton *m_ok = nullptr;
    QLineEdit *m_plugFirst = nullptr;
    QLineEdit *m_plugSecond = nullptr;
    int m_clicks = 0;
};

TEST_F(DLLPanelTest, TabWalksIntoAndOutOfThePluginWindow)
{
    m_edit1->setFocus();
    Tab();
    EXPECT_EQ(Focus(), m_panel);
    Tab();
    EXPECT_EQ(Focus(), m_plugFirst);
    EXPECT_EQ(m_query("flags"), 2);
    Tab();
    EXPECT_EQ(Focus(), m_plugSecond);
    EXPECT_EQ(LastPluginFocus(m_form), m_plugSecond);
    Tab(); // the plug-in answers none: on to the host control after the panel
    EXPECT_EQ(Focus(), m_edit2);
    EXPECT_EQ(LastPluginFocus(m_form), nullptr);

    Tab(true);
    EXPECT_EQ(Focus(), m_panel);
    Tab(true);
    EXPECT_EQ(m_query("flags"), 3);
    EXPECT_EQ(Focus(), m_plugSecond);
    Tab(true);
    EXPECT_EQ(Focus(), m_plugFirst);
    Tab(true);
    EXPECT_EQ(Focus(), m_edit1);
}

TEST_F(DLLPanelTest, AltTabAndCtrlTabAreLeftAlone)
{
    m_plugFirst->setFocus();
    const int requests = m_query("requests");
    QTest::keyClick(m_plugFirst, Qt::Key_Tab, Qt::AltModifier);
    QTest::keyClick(m_plugFirst, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focus(), m_plugFirst);
    EXPECT_EQ(m_query("requests"), requests);
}

TEST_F(DLLPanelTest, HostFocusRequestsFollowTheTabOrderWithoutWrapping)
{
    EXPECT_EQ(m_call("hostfocus", 0, 0), reinterpret_cast<intptr_t>(m_edit1));
    EXPECT_EQ(m_call("hostfocus", 1, 0), reinterpret_cast<intptr_t>(m_ok));
    m_edit2->setFocus();
    EXPECT_EQ(m_call("hostfocus", 2, 0), reinterpret_cast<intptr_t>(m_ok));
    EXPECT_EQ(m_call("hostfocus", 3, 0), reinterpret_cast<intptr_t>(m_panel));
    m_ok->setFocus();
    EXPECT_EQ(m_call("hostfocus", 2, 0), 0); // no wrap-around ...
    EXPECT_EQ(m_form->focusWidget(), nullptr); // ... and no active control
}

TEST_F(DLLPanelTest, ReturnInsideThePluginGoesToThePluginOnly)
{
    m_edit1->setFocus();
    QTest::keyClick(m_edit1, Qt::Key_Return);
    EXPECT_EQ(m_clicks, 1); // a host edit presses the default button

    m_plugFirst->setFocus();
    QTest::keyClick(m_plugFirst, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_query("returns") == 1; }));
    EXPECT_EQ(m_clicks, 1);

    m_call("default", 0, 0);
    EXPECT_EQ(m_clicks, 2);
    m_ok->setFocus(); // a default button with the focus is skipped
    m_call("default", 0, 0);
    EXPECT_EQ(m_clicks, 2);
}

TEST_F(DLLPanelTest, ResizeIsPassedOnAndSizeRequestsSetTheBounds)
{
    m_panel->resize(300, 200);
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_query("width") == 300; }));
    EXPECT_EQ(m_query("height"), 200);

    m_call("size", 120, 80);
    EXPECT_EQ(m_panel->geometry(), QRect(0, 0, 120, 80));
}

TEST_F(DLLPanelTest, EventsAndIdleReachThePanelAndThePlugin)
{
    intptr_t seen[2] = { 0, 0 };
    m_panel->OnPluginEvent = [&seen](TDLLPanel *, intptr_t w, intptr_t l) {
        seen[0] = w;
        seen[1] = l;
    };
    EXPECT_EQ(m_call("event", 7, 9), 0);
    EXPECT_EQ(seen[0], 7);
    EXPECT_EQ(seen[1], 9);

    EXPECT_EQ(m_call("idle", 1, 0), 1); // no handler: Done stays
    m_panel->OnPluginIdle = [](TDLLPanel *, bool &done) { done = !done; };
    EXPECT_EQ(m_call("idle", 1, 0), 0);

    bool done = true;
    m_panel->DoIdle(done);
    EXPECT_EQ(m_query("idle"), 1);
    EXPECT_TRUE(done);
}

TEST_F(DLLPanelTest, ActivationReturnsTheFocusToThePluginControl)
{
    m_edit1->setFocus();
    Tab();
    Tab();
    Tab();
    ASSERT_EQ(Focus(), m_plugSecond);
    m_edit1->setFocus(Qt::MouseFocusReason); // a click keeps the remembered control
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m_form, &activate);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Focus() == m_plugSecond; }));
}

TEST_F(DLLPanelTest, NoNoticesWithoutAPluginWindow)
{
    m_close();
    ASSERT_EQ(m_panel->PluginWindow(), nullptr);
    const int idle = m_query("idle");
    bool done = true;
    m_panel->DoIdle(done);
    m_panel->resize(310, 210);
    m_panel->setFocus();
    QTest::keyClick(m_panel, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_query("idle"), idle);
    EXPECT_NE(m_query("width"), 310);
    EXPECT_EQ(Focus(), m_edit2);
}

} // namespace
