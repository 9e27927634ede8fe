/*
 * Shows a local HTML page in a text browser with buttons for back, forward and home. ShowPage
 * loads the page and brings the window up; after that the clicked links and the buttons move the
 * browser, and its historyChanged signal keeps the buttons in step.
 */
#include "app/widgets/zub_help_window.h"

#include "ui/zub_translate.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormHelpWindow::TFormHelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"FormHelpWindow"_s);
    setWindowTitle(TranslateW(u"!!Hilfe"_s));
    // Closing just hides the window, so the page and its history are still there when ShowPage is
    // called again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    const auto button = [this](const QString &name, const QString &hint, QStyle::StandardPixmap icon) {
        auto *tool = new QToolButton(this);
        tool->setObjectName(name);
        tool->setToolTip(hint);
        tool->setIcon(style()->standardIcon(icon));
        tool->setAutoRaise(true);
        return tool;
    };
    // The texts carry an ampersand for a shortcut letter, which has no use in a tool tip. It is
    // removed after the translation, because each language may put it elsewhere.
    m_back = button(u"HelpBack"_s, TranslateW(u"!!&Zurück"_s).remove(u'&'), QStyle::SP_ArrowBack);
    m_forward = button(u"HelpForward"_s, TranslateW(u"!!&Vor"_s).remove(u'&'), QStyle::SP_ArrowForward);
    m_home = button(u"HelpHome"_s, TranslateW(u"!!In&halt"_s).remove(u'&'), QStyle::SP_DirHomeIcon);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(u"HelpBrowser"_s);
    // pages of the help open here, everything else on the desktop
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // A relative link is resolved against the page now shown: "b.html" on /help/a.html opens
        // /help/b.html. A bare "#part" is relative too and stays in this window.
        if (url.isLocalFile() || url.isRelative() || url.scheme() == u"qrc"_s)
            m_browser->setSource(m_browser->source().resolved(url));
        else
            QDesktopServices::openUrl(url);
    });
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_home, &QToolButton::clicked, m_browser, &QTextBrowser::home);
    connect(m_browser, &QTextBrowser::historyChanged, this, &TFormHelpWindow::UpdateButtons);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_home);
    bar->addStretch();
    // a window of its own: closed by its button and by Escape
    auto *close = new QPushButton(TranslateW(u"!!Schließen"_s), this);
    close->setObjectName(u"HelpClose"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bar->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser);
    resize(720, 560);
    // Sets the first state by hand; later changes come through historyChanged.
    UpdateButtons();
}

void TFormHelpWindow::ShowPage(const QString &fileName)
{
    // the interface language may have changed since the last time
    setWindowTitle(TranslateW(u"!!Hilfe"_s));
    const QUrl url = QUrl::fromLocalFile(fileName);
    // A page that is already shown is not loaded again, so the reader keeps the place and the way
    // back.
    if (m_browser->source() != url) {
        m_browser->clearHistory();
        m_browser->setSource(url);
    }
    show();
    // show() alone leaves a minimized window minimized.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TFormHelpWindow::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget does not close on Escape as a QDialog does. With a modifier held, the key
    // goes to the base class like the rest.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TFormHelpWindow::PageShown() const
{
    // Empty as long as no page is loaded, or when the source is not a local file.
    return m_browser->source().toLocalFile();
}

void TFormHelpWindow::UpdateButtons()
{
    m_back->setEnabled(m_browser->isBackwardAvailable());
    m_forward->setEnabled(m_browser->isForwardAvailable());
}
