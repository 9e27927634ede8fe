#pragma once

// Small operations on the embedded web browser: loading HTML held in memory
// and waiting for a blank page. Both wait only on the browser's own signals,
// bounded so that a browser that never answers cannot hang the program.

#include <QByteArray>
#include <QString>

class QIODevice;
class QWebEngineView;

// How long the waits below allow the browser at most.
inline constexpr int kBrowserWaitMs = 60000;

// Shows the stream's bytes (UTF-8 HTML, read from its start) in the browser,
// after navigating it to a blank page. Nothing without a browser.
void LoadHtmlFromStream(QWebEngineView *browser, QIODevice &stream);
// The text's bytes (UTF-8 HTML).
void LoadHtmlFromText(QWebEngineView *browser, const QByteArray &text);
// The text encoded as UTF-8.
void LoadHtmlFromWideText(QWebEngineView *browser, const QString &text);
// Navigates the browser to "about:blank" and waits until that page is
// complete; true when it is. Nothing (false) without a browser.
bool NavigateBlankAndWait(QWebEngineView *browser);
