/*
 * Loads HTML into a web view by way of a blank page. The text variants end in LoadHtmlFromStream,
 * which waits in a nested event loop; other events run meanwhile, so the browser may be deleted
 * before the wait returns.
 */
#include "documents/widgets/zub_browser_helpers.h"

#include <QBuffer>
#include <QEventLoop>
#include <QIODevice>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

bool NavigateBlankAndWait(QWebEngineView *browser)
{
    if (!browser)
        return false;
    QPointer<QWebEngineView> guard(browser);
    QEventLoop loop;
    bool complete = false;
    const QUrl blank(u"about:blank"_s);
    const auto finished = QObject::connect(browser, &QWebEngineView::loadFinished, &loop,
        [&](bool ok) {
            // A page still loading from before may finish first; only the blank page ends the
            // wait.
            if (guard && guard->url() == blank) {
                complete = ok;
                loop.quit();
            }
        });
    const auto gone = QObject::connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(kBrowserWaitMs);
    // Loading starts after the signals and the timer are connected, so that no early answer is
    // missed. On a timeout or a deleted browser the result stays false.
    browser->load(blank);
    loop.exec();
    QObject::disconnect(finished);
    QObject::disconnect(gone);
    return complete;
}

void LoadHtmlFromStream(QWebEngineView *browser, QIODevice &stream)
{
    if (!browser)
        return;
    QPointer<QWebEngineView> guard(browser);
    NavigateBlankAndWait(browser);
    // The outcome of the wait is ignored: after a timeout the content is still set, unless the
    // browser is gone.
    if (!guard)
        return;
    if (!stream.isSequential())
        stream.seek(0);
    const QByteArray bytes = stream.readAll();
    browser->page()->setContent(bytes, u"text/html;charset=UTF-8"_s);
}

void LoadHtmlFromText(QWebEngineView *browser, const QByteArray &text)
{
    if (!browser)
        return;
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadHtmlFromStream(browser, buffer);
}

void LoadHtmlFromWideText(QWebEngineView *browser, const QString &text)
{
    LoadHtmlFromText(browser, text.toUtf8());
}
