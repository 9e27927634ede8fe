/*
 * Shows a document or web address in an embedded web engine view and decides which navigations the
 * engine may follow. LoadFile works out the address, ShowDocument loads it through Navigate, and
 * the engine's page then asks BeforeNavigate, which lets the view's own request pass and can send
 * other targets to the link commands, the view base or the desktop. When a load ends, a script
 * rewrites catalogue links and reports the frames, and its answer sets the completion flag.
 * Collecting hits and printing wait for that flag in nested event loops, because the engine
 * answers asynchronously.
 */
#include "documents/widgets/zub_ie_viewer.h"

#include "documents/zub_doku_link_target.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "documents/widgets/zub_browser_helpers.h"

using namespace Qt::StringLiterals;

namespace
{

// Both rewriting scripts write this same prefix as a literal, so the three must change together.
// The scripts keep what follows the nine characters of '/zublink?': 'x/zublink?a=1' has the marker
// at 1, and the text from 10 on, 'a=1', is put behind the prefix.
constexpr char16_t kLocalLink[] = u"http://localhost/";

// Tests the prefix alone, so an address with the local link prefix counts as a web address too;
// BeforeNavigate has to exclude it separately.
bool IsHttpUrl(const QString &url)
{
    return url.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || url.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

// Rewrites the catalogue links of the page and of every frame it can reach
// and answers the frame names (a placeholder where a name cannot be read).
const char16_t kRewriteScript[] = uR"JS(
(function () {
    function rewrite(doc) {
        var links = doc.getElementsByTagName('a');
        for (var i = 0; i < links.length; ++i) {
            var href = links[i].getAttribute('href');
            if (!href) continue;
            var at = href.indexOf('/zublink?');
            if (at >= 0) links[i].setAttribute('href', 'http://localhost/' + href.substring(at + 9));
        }
    }
    rewrite(document);
    var names = [];
    for (var f = 0; f < window.frames.length; ++f) {
        try {
            names.push(window.frames[f].name || ('frame' + f));
            rewrite(window.frames[f].document);
        } catch (e) {
            names.push('<frame ' + f + '>');
        }
    }
    return names;
})()
)JS";

// The same rewriting inside every frame as it becomes ready, also in frames
// the page itself cannot reach (local files are separate origins).
const char16_t kFrameRewriteScript[] = uR"JS(
(function () {
    var links = document.getElementsByTagName('a');
    for (var i = 0; i < links.length; ++i) {
        var href = links[i].getAttribute('href');
        if (!href) continue;
        var at = href.indexOf('/zublink?');
        if (at >= 0) links[i].setAttribute('href', 'http://localhost/' + href.substring(at + 9));
    }
})();
)JS";

// The common part of the search scripts: the text nodes of a document of the
// page and their concatenated text.
const char16_t kTextNodesScript[] = uR"JS(
function zubDoc(frame) {
    if (frame < 0) return document;
    try { return window.frames[frame].document; } catch (e) { return null; }
}
function zubNodes(doc) {
    var nodes = [], walker = doc.createTreeWalker(doc.body || doc.documentElement, NodeFilter.SHOW_TEXT);
    for (var n = walker.nextNode(); n; n = walker.nextNode()) nodes.push(n);
    return nodes;
}
)JS";

// Turns text into a single-quoted script literal, so that a search word can be put into a script
// without ending the string early.
QString JsString(const QString &text)
{
    QString quoted = text;
    // Backslashes must be doubled first; done later, the replacement would also double the
    // backslashes that the other steps add. The word a'b becomes 'a\'b'.
    quoted.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s).replace(u'\n', u"\\n"_s).replace(u'\r', u"\\r"_s);
    quoted.replace(u"</"_s, u"<\\/"_s);
    return u'\'' + quoted + u'\'';
}

} // namespace

// The parent is the form, not the web view, so deleting the web view leaves the page alive. The
// form's destructor relies on this when it looks for pages among its direct children.
TIEViewerPage::TIEViewerPage(QWebEngineProfile *profile, TFormIEViewer &view, bool newWindow)
    : QWebEnginePage(profile, &view)
    , m_view(view)
    , m_newWindow(newWindow)
{
}

// The engine calls this before it loads an address; false stops the load.
bool TIEViewerPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (m_newWindow) {
        // the first address of a new window is handled like a link; the
        // window itself never opens
        m_view.NewWindowRequest(url.toString());
        // The page is still inside its own call here, so it may not be deleted at once; deletion
        // waits for the event loop.
        deleteLater();
        return false;
    }
    // A submitted form counts as a click, so inside a frame it goes through the link rules instead
    // of passing as a frame's own load.
    return m_view.BeforeNavigate(url.toString(), isMainFrame,
        type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted);
}

QWebEnginePage *TIEViewerPage::createWindow(WebWindowType /*type*/)
{
    // The engine wants a page to load the new window into. This one has no view and exists to
    // learn the address in acceptNavigationRequest.
    return new TIEViewerPage(profile(), m_view, true);
}

TFormIEViewer::TFormIEViewer(QWidget *owner)
    : TZubDokuForm(owner)
{
    setObjectName(u"FormIEViewer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = CreateDokuToolBar(this, true);
    layout->addWidget(m_bar.bar);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *panelLayout = new QVBoxLayout(PanelMain);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    // an off-the-record profile: nothing the view shows is kept on disk
    m_profile = new QWebEngineProfile(this);
    // The cache stays in memory, and LoadFinished empties it after each completed page.
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    WebBrowser = new QWebEngineView(PanelMain);
    WebBrowser->setObjectName(u"WebBrowser"_s);
    auto *page = new TIEViewerPage(m_profile, *this, false);
    WebBrowser->setPage(page);
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    QWebEngineScript frameRewrite;
    frameRewrite.setName(u"zub-link-rewrite"_s);
    frameRewrite.setSourceCode(QString::fromUtf16(kFrameRewriteScript));
    frameRewrite.setInjectionPoint(QWebEngineScript::DocumentReady);
    frameRewrite.setRunsOnSubFrames(true);
    // The application world shares the document with the page but not its script variables, so the
    // page's own scripts and this one cannot disturb each other's names.
    frameRewrite.setWorldId(QWebEngineScript::ApplicationWorld);
    // The script must be in place before the first load, as it runs when a document becomes ready.
    page->scripts().insert(frameRewrite);
    // files dragged onto the view are not opened by the browser
    WebBrowser->setAcceptDrops(false);
    panelLayout->addWidget(WebBrowser);
    layout->addWidget(PanelMain, 1);
    TakeOwnToolBar();

    connect(WebBrowser, &QWebEngineView::loadFinished, this, &TFormIEViewer::LoadFinished);
    connect(WebBrowser, &QWebEngineView::loadStarted, this, [this] {
        if (m_bar.btnPreview)
            m_bar.btnPreview->setEnabled(IsPrintAllowed() && m_bar.btnPrint->isEnabled());
    });
    // The right to print is tested again at the moment of the click, here and in the two actions
    // below, and does not rest on the button state alone.
    connect(m_bar.btnCopy, &QAction::triggered, this, [this] {
        if (PrintEnabled() && IsPrintAllowed())
            WebBrowser->page()->triggerAction(QWebEnginePage::Copy);
    });
    connect(m_bar.btnPrint, &QAction::triggered, this, [this] {
        if (PrintEnabled() && IsPrintAllowed())
            PrintDocument(true, 0);
    });
    connect(m_bar.btnPreview, &QAction::triggered, this, [this] {
        if (!PrintEnabled() || !IsPrintAllowed() || !WaitDocumentComplete())
            return;
        QPrintPreviewDialog preview(this);
        // The preview asks for a painting whenever its settings change, so PrintTo may run several
        // times for one dialog.
        connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { PrintTo(*printer); });
        preview.exec();
    });
    // This reads the print button and sets the browser's menu policy, so both must exist by now.
    UpdateShortcutHook();
    InitForm();
}

TFormIEViewer::~TFormIEViewer()
{
    if (m_hookInstalled)
        qApp->removeEventFilter(this);
    // the pages must go before their profile
    delete WebBrowser;
    WebBrowser = nullptr;
    // Finds the main page and any new-window page whose deletion is still outstanding.
    qDeleteAll(findChildren<TIEViewerPage *>(Qt::FindDirectChildrenOnly));
    delete m_profile;
}

void TFormIEViewer::EmbedInto(QWidget *parent)
{
    // Without a parent the panel goes back into the form itself.
    EmbedPanel(PanelMain, parent ? parent : this);
}

// The base is asked first in every case, but its refusal does not count for a web address. A
// failed load empties the address, and the next ShowDocument then hides the browser.
bool TFormIEViewer::LoadFile(const QString &fileName)
{
    m_frameNames.clear();
    const bool isWeb = IsHttpUrl(fileName);
    const bool ok = TZubDokuForm::LoadFile(fileName) || isWeb;
    if (!ok) {
        m_address.clear();
        return false;
    }
    // A web address is used as it is, a document with a key goes through the server address, and
    // other files are opened directly as file addresses.
    if (isWeb)
        m_address = fileName;
    else if (!GetDocumentKey().isEmpty())
        m_address = GetServerUrl(fileName);
    else
        m_address = QUrl::fromLocalFile(fileName).toString();
    return true;
}

void TFormIEViewer::ShowDocument()
{
    // An address already shown is not loaded again. Once the user has followed a link in the main
    // frame, m_lastUrl differs and the document is loaded afresh.
    if (m_address == m_lastUrl && !m_address.isEmpty())
        return;
    TWaitCursor wait;
    m_documentComplete = false;
    if (m_address.isEmpty()) {
        WebBrowser->setVisible(false);
        m_lastUrl.clear();
        return;
    }
    WebBrowser->setVisible(true);
    Navigate(m_address);
    m_lastUrl = m_address;
}

void TFormIEViewer::Navigate(const QString &url)
{
    // Must be set before the load starts, because BeforeNavigate recognises the view's own request
    // by it.
    m_ownNavigation = QUrl(url);
    m_navigatedBefore = true;
    WebBrowser->load(m_ownNavigation);
}

// Adds the anchor to the document's address, so 'page.htm' with 'k2' gives 'page.htm#k2'; an empty
// anchor leads to the document without a fragment. Nothing happens without a document or when the
// browser is already there.
void TFormIEViewer::GoToAnchor(const QString &anchor)
{
    QString target = m_address;
    if (target.isEmpty())
        return;
    if (!anchor.isEmpty())
        target += u'#' + anchor;
    if (QUrl(target) == WebBrowser->url())
        return;
    m_lastUrl.clear();
    m_documentComplete = false;
    Navigate(target);
    m_lastUrl = target;
}

// Hands on web and mail addresses; any other scheme, a file address for instance, is refused with
// false.
bool TFormIEViewer::OpenExternal(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http"_s && scheme != u"https"_s && scheme != u"mailto"_s)
        return false;
    return DokuShellOpen(url);
}

// The tests are ordered and the first that fits decides. The view's own request and harmless
// page-internal loads come first, then catalogue links, then foreign web sites, and the file type
// is looked at last.
bool TFormIEViewer::BeforeNavigate(const QString &target, bool isMainFrame, bool linkClicked)
{
    // Fragments are left out of the comparison, so a request for the page with or without its
    // anchor is recognised as the view's own.
    if (!m_ownNavigation.isEmpty() && QUrl(target).adjusted(QUrl::RemoveFragment)
            == m_ownNavigation.adjusted(QUrl::RemoveFragment)) {
        // the view's own navigation
        m_ownNavigation.clear();
        // The mark was cleared just before, so it covers one request; a later click on the same
        // address goes through the rules below.
        return true;
    }
    if (target == u"about:blank"_s || target.startsWith(u"data:"_s, Qt::CaseInsensitive))
        return true;
    if (!isMainFrame && !linkClicked)
        return true;
    const qsizetype zubLink = target.indexOf(QStringView(kZubLinkMarker), 0, Qt::CaseInsensitive);
    if (zubLink >= 0) {
        // a catalogue link the rewriting did not reach
        SendDokuLinkParameters(target.mid(zubLink + QStringView(kZubLinkMarker).size()));
        return false;
    }
    const bool shownIsWeb = IsHttpUrl(m_address);
    // From a local document a web site goes to the desktop. Addresses with the local link prefix
    // are left out here because they carry catalogue parameters and are taken further down.
    if (!shownIsWeb && IsHttpUrl(target) && !target.contains(QStringView(kLocalLink), Qt::CaseInsensitive)) {
        OpenExternal(QUrl(target));
        return false;
    }
    if (target.startsWith(u"javascript:"_s, Qt::CaseInsensitive))
        return true;
    const qsizetype local = target.indexOf(QStringView(kLocalLink), 0, Qt::CaseInsensitive);
    if (local >= 0) {
        SendDokuLinkParameters(target.mid(local + QStringView(kLocalLink).size()));
        return false;
    }
    const QString extension = DokuUrlExtension(target);
    bool proceed = true;
    // These targets can be shown by the browser itself. They are offered to the view base once the
    // view has navigated before and the target differs from the last address; if the base does not
    // take them, the browser goes on.
    if (target.endsWith(u'/') || shownIsWeb || extension == u"TXT"_s || extension == u"HTML"_s
        || extension == u"HTM"_s || extension == u"GIF"_s || extension == u"XML"_s) {
        if (m_navigatedBefore && !SameDokuUrl(target, m_lastUrl))
            proceed = !OpenLinked(target);
    } else {
        // Any other file type is offered to the view base straight away.
        proceed = !OpenLinked(target);
    }
    // A frame's navigation leaves m_lastUrl alone, since it stands for the page as a whole.
    if (proceed && isMainFrame)
        m_lastUrl = target;
    return proceed;
}

// Takes the same catalogue links as BeforeNavigate, then offers the target to the view base and,
// if that declines, to the desktop. A click that asks for a new window therefore does not change
// the page shown.
void TFormIEViewer::NewWindowRequest(const QString &target)
{
    const qsizetype zubLink = target.indexOf(QStringView(kZubLinkMarker), 0, Qt::CaseInsensitive);
    const qsizetype local = target.indexOf(QStringView(kLocalLink), 0, Qt::CaseInsensitive);
    if (zubLink >= 0)
        SendDokuLinkParameters(target.mid(zubLink + QStringView(kZubLinkMarker).size()));
    else if (local >= 0)
        SendDokuLinkParameters(target.mid(local + QStringView(kLocalLink).size()));
    else if (!OpenLinked(target))
        OpenExternal(QUrl(target));
}

void TFormIEViewer::LoadFinished(bool ok)
{
    // A failed load is completed as well, so callers waiting for the page need not sit out the
    // whole time limit.
    Q_UNUSED(ok);
    // the page is complete once its links are rewritten; the answer comes
    // back from the page's process
    const QPointer<TFormIEViewer> guard(this);
    // Numbers the loads so that a late answer is dropped: if load 2 ends before the script of load
    // 1 has answered, answer 1 no longer matches and changes nothing.
    const int generation = ++m_loadGeneration;
    WebBrowser->page()->runJavaScript(QString::fromUtf16(kRewriteScript),
        QWebEngineScript::ApplicationWorld, [guard, generation](const QVariant &names) {
            if (!guard || generation != guard->m_loadGeneration)
                return;
            // The list stays empty for a page without frames, which the search methods take as the
            // sign to use the page itself.
            guard->m_frameNames = names.toStringList();
            guard->m_documentComplete = true;
            guard->ClearServedFromBrowserCache();
            guard->m_profile->clearHttpCache();
            // Sent last, so receivers find the frame names and the completion flag already set.
            Q_EMIT guard->DocumentCompleted();
        });
}

// Waits for the script's answer in a nested event loop, so other events are handled meanwhile. If
// the time limit passes or the browser is destroyed, the result is an invalid variant, which
// callers convert to an empty list or false.
QVariant TFormIEViewer::RunScript(const QString &script)
{
    QEventLoop loop;
    QVariant result;
    bool done = false;
    QPointer<QEventLoop> loopGuard(&loop);
    WebBrowser->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
        [&result, &done, loopGuard](const QVariant &value) {
            // After a timeout the loop and the captured locals are gone; the guard is then null
            // and a late answer touches none of them.
            if (!loopGuard)
                return;
            result = value;
            done = true;
            loopGuard->quit();
        });
    // If the answer came during the call itself, the loop must not start, because a quit sent
    // before exec has no effect and the full limit would pass.
    if (!done) {
        QTimer bound;
        bound.setSingleShot(true);
        connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(WebBrowser, &QObject::destroyed, &loop, &QEventLoop::quit);
        bound.start(kBrowserWaitMs);
        loop.exec();
    }
    return result;
}

bool TFormIEViewer::WaitDocumentComplete()
{
    if (m_documentComplete)
        return true;
    // nothing shown and nothing on its way
    if (WebBrowser->url().isEmpty() && m_lastUrl.isEmpty())
        return false;
    QEventLoop loop;
    connect(this, &TFormIEViewer::DocumentCompleted, &loop, &QEventLoop::quit);
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(kBrowserWaitMs);
    loop.exec();
    // The flag is returned, not simply true, because the loop also ends when the time runs out.
    return m_documentComplete;
}

// Searches the joined text of all text nodes without regard to case, so a word split by markup is
// found: 'Ha' in bold followed by 'us' matches 'haus' as '0,4'. The search resumes one character
// on, so overlapping places count: 'aa' in 'aaa' gives '0,2' and '1,2'.
QStringList TFormIEViewer::CollectWordBookmarks(int frame, const QString &word)
{
    if (word.isEmpty())
        return {};
    const QString script = QString::fromUtf16(kTextNodesScript) + uR"JS(
(function (frame, word) {
    var doc = zubDoc(frame);
    if (!doc) return [];
    var text = zubNodes(doc).map(function (n) { return n.data; }).join('');
    var upper = text.toUpperCase(), wanted = word.toUpperCase(), found = [];
    for (var at = upper.indexOf(wanted); at >= 0; at = upper.indexOf(wanted, at + 1))
        found.push(at + ',' + word.length);
    return found;
})
)JS"_s;
    return RunScript(script + u"("_s + QString::number(frame) + u", "_s + JsString(word) + u")"_s)
        .toStringList();
}

bool TFormIEViewer::SelectBookmark(int frame, const QString &bookmark)
{
    const QStringList parts = bookmark.split(u',');
    bool okStart = false;
    bool okLength = false;
    const int start = parts.value(0).toInt(&okStart);
    const int length = parts.value(1).toInt(&okLength);
    // Exactly two numbers, neither negative, are accepted; '12,4' passes, '12' and '12,4,1' do
    // not.
    if (parts.size() != 2 || !okStart || !okLength || start < 0 || length < 0)
        return false;
    // Walks the same text nodes as the search and turns the offset back into node positions. With
    // nodes 'Ha' and 'us', bookmark 0,4 starts in the first node at 0 and ends in the second at 4
    // - 2 = 2. False means the text ended before the range did.
    const QString script = QString::fromUtf16(kTextNodesScript) + uR"JS(
(function (frame, start, length) {
    var doc = zubDoc(frame);
    if (!doc) return false;
    var nodes = zubNodes(doc), at = 0, range = doc.createRange(), begun = false;
    for (var i = 0; i < nodes.length; ++i) {
        var size = nodes[i].data.length;
        if (!begun && start < at + size) { range.setStart(nodes[i], start - at); begun = true; }
        if (begun && start + length <= at + size) {
            range.setEnd(nodes[i], start + length - at);
            var selection = doc.defaultView.getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
            if (nodes[i].parentElement) nodes[i].parentElement.scrollIntoView({block: 'center'});
            return true;
        }
        at += size;
    }
    return false;
})
)JS"_s;
    return RunScript(script + u"("_s + QString::number(frame) + u", "_s + QString::number(start)
        + u", "_s + QString::number(length) + u")"_s)
        .toBool();
}

// Without frames a position is the plain bookmark, such as '0,4'. With frames the frame number and
// a tab come first, so '0,4' in the second frame has the prefix 1.
void TFormIEViewer::CollectHitPositions(const QString &word, QStringList &positions)
{
    positions.clear();
    if (!WaitDocumentComplete())
        return;
    if (m_frameNames.isEmpty()) {
        positions = CollectWordBookmarks(-1, word);
        return;
    }
    for (int frame = 0; frame < m_frameNames.size(); ++frame) {
        for (const QString &bookmark : CollectWordBookmarks(frame, word))
            positions.append(QString::number(frame) + u'\t' + bookmark);
    }
}

void TFormIEViewer::GoToHitPosition(const QString &position)
{
    if (position.isEmpty())
        return;
    const qsizetype tab = position.indexOf(u'\t');
    // A frame prefix is dropped when the page now shown has no frames.
    if (m_frameNames.isEmpty() || tab < 0) {
        SelectBookmark(-1, tab < 0 ? position : position.mid(tab + 1));
        return;
    }
    bool ok = false;
    const int frame = position.left(tab).toInt(&ok);
    if (ok && frame >= 0 && frame < m_frameNames.size())
        SelectBookmark(frame, position.mid(tab + 1));
}

bool TFormIEViewer::GetCurrentPosition(QString &position)
{
    position.clear();
    return false;
}

// The engine prints asynchronously, so this waits for its finish signal or the time limit,
// whichever comes first.
void TFormIEViewer::PrintTo(QPrinter &printer)
{
    QEventLoop loop;
    connect(WebBrowser, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(kBrowserWaitMs);
    WebBrowser->print(&printer);
    loop.exec();
}

void TFormIEViewer::PrintDocument(bool withDialog, int /*option*/)
{
    // Waiting comes before the dialog, so the user is not asked about a page that never became
    // complete.
    if (!IsPrintAllowed() || !WaitDocumentComplete() || !IsPrinterInstalled())
        return;
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QFileInfo(GetFileName()).fileName());
    if (withDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    PrintTo(printer);
}

void TFormIEViewer::HideView()
{
    // The panel is hidden, not the form, because EmbedInto may have moved it into another window.
    PanelMain->hide();
}

void TFormIEViewer::ShowView()
{
    PanelMain->show();
}

void TFormIEViewer::SetToolBarVisible(bool visible)
{
    m_bar.bar->setVisible(visible);
}

bool TFormIEViewer::SetPrintEnabled(bool enabled)
{
    const bool result = TZubDokuForm::SetPrintEnabled(enabled);
    m_bar.btnPrint->setEnabled(enabled);
    m_bar.btnPreview->setEnabled(enabled);
    m_bar.btnCopy->setEnabled(enabled);
    // Must follow the button changes, as the hook is chosen by the state of the print button.
    UpdateShortcutHook();
    return result;
}

void TFormIEViewer::UpdateShortcutHook()
{
    // Taking the filter out first makes repeated calls harmless and keeps it installed at most
    // once.
    if (m_hookInstalled) {
        qApp->removeEventFilter(this);
        m_hookInstalled = false;
    }
    if (IsPrintAllowed() && m_bar.btnPrint->isEnabled()) {
        WebBrowser->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    m_bar.bar->hide();
    // no copy through the context menu either
    WebBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter is set on the whole application because the engine's input goes to inner objects
    // of its own; IsBrowserPart then limits it to this browser.
    qApp->installEventFilter(this);
    m_hookInstalled = true;
}

// The browser's own input objects come from a library built without type
// information, which the sanitizer's type check cannot follow.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("vptr")))
#endif
bool TFormIEViewer::IsBrowserPart(QObject *object) const
{
    // Climbs the parent chain, so the inner objects the engine creates below the view are
    // recognised too.
    for (QObject *at = object; at; at = at->parent()) {
        if (at == WebBrowser)
            return true;
    }
    return false;
}

bool TFormIEViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (m_hookInstalled
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride
            || event->type() == QEvent::KeyRelease)
        && IsBrowserPart(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Stops Ctrl with Insert, C or P, also when further modifiers are held.
        if ((key->modifiers() & Qt::ControlModifier)
            && (key->key() == Qt::Key_Insert || key->key() == Qt::Key_C || key->key() == Qt::Key_P)) {
            // An accepted shortcut override keeps the key from firing a shortcut elsewhere; the
            // key press that follows is swallowed here as well.
            event->accept();
            return true;
        }
    }
    if (m_hookInstalled && event->type() == QEvent::ContextMenu && IsBrowserPart(watched))
        return true;
    return TZubDokuForm::eventFilter(watched, event);
}

#include "moc_zub_ie_viewer.cpp"

// The module's factory for the program, which loads this library when it
// first shows a document in the browser.
extern "C" TZubDokuForm *ZubCreateBrowserDokuView(QWidget *owner)
{
    return new TFormIEViewer(owner);
}
