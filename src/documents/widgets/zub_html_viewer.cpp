/*
 * Shows HTML pages in a text browser and follows their links. ShowDocument and GoToAnchor send a
 * file through LoadPage, which reads it, decodes it with HtmlText and sets it; the browser then
 * fetches pictures through loadResource, by the same reading path. A click goes to LinkClicked,
 * which lets HotSpotClick deal with links that leave the view and loads the rest itself.
 * m_shownFile is the document asked for and m_pageFile the page now on display; they part once a
 * link is followed.
 */
#include "documents/widgets/zub_html_viewer.h"

#include "ui/zub_translate.h"
#include "documents/zub_doku_link_target.h"
#include "ui/zub_wait_cursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

QString HtmlText(const QByteArray &bytes)
{
    // the page's own charset when it names one, else UTF-8 when the bytes are
    // valid UTF-8, else Windows-1252
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    // A decoder named ISO-8859-1 is not used directly but put through the tests below. A lone byte
    // 0x80, for instance, is not valid UTF-8 and then becomes the euro sign of Windows-1252
    // instead of a control character.
    if (decoder.isValid() && decoder.name() != QByteArrayView("ISO-8859-1"))
        return decoder(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder latin(QStringConverter::Latin1);
    QStringDecoder windows("windows-1252");
    // Qt does not offer Windows-1252 on every build, so Latin-1 stands in where that decoder is
    // not valid.
    return windows.isValid() ? windows(bytes) : latin(bytes);
}

} // namespace

TDokuTextBrowser::TDokuTextBrowser(TFormHTMLViewer &view, QWidget *parent)
    : QTextBrowser(parent)
    , m_view(view)
{
}

QVariant TDokuTextBrowser::loadResource(int type, const QUrl &name)
{
    if (name.isLocalFile() || name.isRelative()) {
        const QString file = name.isLocalFile() ? name.toLocalFile() : m_view.ExpandLinkName(name.path());
        QByteArray bytes;
        // ReadLocalFile applies the document key, so what belongs to an enciphered page is
        // deciphered just like the page.
        if (!file.isEmpty() && QFileInfo(file).isFile() && m_view.ReadLocalFile(file, bytes)) {
            if (type == QTextDocument::HtmlResource)
                return HtmlText(bytes);
            if (type == QTextDocument::ImageResource) {
                QImage image;
                // Data that QImage cannot decode is handed on as raw bytes below.
                if (image.loadFromData(bytes))
                    return image;
            }
            return bytes;
        }
    }
    // not a local file, or unreadable: the browser's own means (no network)
    return QTextBrowser::loadResource(type, name);
}

TFormHTMLViewer::TFormHTMLViewer(QWidget *owner)
    : TZubTextDokuForm(owner)
{
    setObjectName(u"FormHTMLViewer"_s);
    FrameViewer = new TDokuTextBrowser(*this, PanelMain);
    FrameViewer->setObjectName(u"FrameViewer"_s);
    FrameViewer->setTextInteractionFlags(Qt::TextBrowserInteraction);
    QPalette palette = FrameViewer->palette();
    // Keeps the page's ground white whatever colours the desktop palette has.
    palette.setColor(QPalette::Base, Qt::white);
    FrameViewer->setPalette(palette);
    const QString fontName = GetTranslationFontName();
    if (!fontName.isEmpty())
        FrameViewer->document()->setDefaultFont(QFont(fontName));
    AttachTextView(FrameViewer, [this] { return PrintEnabled() && IsPrintAllowed(); });
    InitForm();
}

TFormHTMLViewer::~TFormHTMLViewer() = default;

void TFormHTMLViewer::ShowDocument()
{
    const QString file = GetFileName();
    // Asking for the same document again changes nothing, even after a link has led to another
    // page; GoToAnchor is the way that returns to the document itself.
    if (file == m_shownFile && !file.isEmpty())
        return;
    TWaitCursor wait;
    m_shownFile = file;
    if (file.isEmpty())
        FrameViewer->clear();
    else
        LoadPage(file, QString());
    FrameViewer->setVisible(!file.isEmpty());
}

void TFormHTMLViewer::LoadPage(const QString &fileName, const QString &anchor)
{
    QByteArray bytes;
    if (!ReadLocalFile(fileName, bytes)) {
        // With m_pageFile empty, ExpandLinkName falls back to the folder of m_shownFile.
        FrameViewer->clear();
        m_pageFile.clear();
        return;
    }
    // Set before setHtml, because loadResource resolves the page's relative pictures against
    // m_pageFile while the page is laid out.
    m_pageFile = fileName;
    FrameViewer->document()->setBaseUrl(QUrl::fromLocalFile(fileName));
    FrameViewer->setHtml(HtmlText(bytes));
    if (!anchor.isEmpty())
        FrameViewer->scrollToAnchor(anchor);
}

bool TFormHTMLViewer::ReadLocalFile(const QString &fileName, QByteArray &bytes)
{
    return ReadDokuBytes(fileName, GetDocumentKey(), bytes);
}

// With C:/doku/a/index.htm on display, "..\img\b%20c.htm#top" loses its anchor, is decoded to
// "..\img\b c.htm", and ends as C:/doku/img/b c.htm. The anchor is cut before decoding, so an
// encoded "%23" in a file name survives as "#".
QString TFormHTMLViewer::ExpandLinkName(const QString &name) const
{
    QString target = name;
    const qsizetype anchor = target.indexOf(u'#');
    if (anchor >= 0)
        target.truncate(anchor);
    if (target.startsWith(u"file:"_s, Qt::CaseInsensitive))
        target = QUrl(target).toLocalFile();
    else
        target = QUrl::fromPercentEncoding(target.toUtf8());
    target.replace(u'\\', u'/');
    // Nothing left but an anchor means the current page.
    if (target.isEmpty())
        return m_pageFile;
    if (QFileInfo(target).isAbsolute())
        return QDir::cleanPath(target);
    const QString base = QFileInfo(m_pageFile.isEmpty() ? m_shownFile : m_pageFile).absolutePath();
    return QDir::cleanPath(base + u'/' + target);
}

bool TFormHTMLViewer::OpenExternal(const QUrl &url)
{
    return DokuShellOpen(url);
}

// True means that the click is finished; false leaves it to LinkClicked to scroll or to load the
// page into this view.
bool TFormHTMLViewer::HotSpotClick(const QString &url)
{
    const qsizetype link = url.indexOf(QStringView(kZubLinkMarker), 0, Qt::CaseInsensitive);
    if (link >= 0) {
        SendDokuLinkParameters(url.mid(link + QStringView(kZubLinkMarker).size()));
        return true;
    }
    const QString extension = DokuUrlExtension(url);
    // Only HTML pages may be left to LinkClicked. A link to "plan.pdf" counts as handled whatever
    // OpenLinked answers, so it is never loaded as page text.
    bool handled = extension != u"HTML"_s && extension != u"HTM"_s;
    const qsizetype colon = url.indexOf(u':');
    // A colon at index 1 is a drive letter, as in "C:/a.htm", and -1 means there is none; both are
    // files. In "http:" it stands at 4, so such an address goes on below.
    if (colon < 2 || url.contains(u"FILE:"_s, Qt::CaseInsensitive)) {
        if (url.startsWith(u'#'))
            return false;
        const QString file = ExpandLinkName(url);
        // A link into the current page is refused here so that LinkClicked scrolls to its anchor.
        if (SameDokuUrl(file, m_pageFile))
            return false;
        if (OpenLinked(file))
            handled = true;
        return handled;
    }
    // only web and mail addresses go to the desktop; other schemes are dropped
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s)
        OpenExternal(address);
    return true;
}

void TFormHTMLViewer::LinkClicked(const QUrl &url)
{
    const QString text = url.toString();
    if (HotSpotClick(text))
        return;
    if (text.startsWith(u'#')) {
        FrameViewer->scrollToAnchor(url.fragment());
        return;
    }
    const QString file = ExpandLinkName(text);
    TWaitCursor wait;
    // Staying on the same page only scrolls, without reading the file again.
    if (SameDokuUrl(file, m_pageFile)) {
        if (url.hasFragment())
            FrameViewer->scrollToAnchor(url.fragment());
        return;
    }
    LoadPage(file, url.fragment());
}

void TFormHTMLViewer::PrintDocument(bool withDialog, int /*option*/)
{
    QPrinter printer;
    printer.setFromTo(1, 9999);
    if (withDialog) {
        // Without a printer both ways end silently, here before any dialog appears.
        if (!IsPrinterInstalled())
            return;
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, 9999);
        if (dialog.exec() != QDialog::Accepted)
            return;
    } else if (!IsPrinterInstalled()) {
        return;
    }
    printer.setDocName(QFileInfo(GetFileName()).fileName());
    FrameViewer->document()->print(&printer);
}

void TFormHTMLViewer::CopyClick()
{
    // The permission is asked again at the moment of the click and does not rest on the button's
    // state.
    if (PrintEnabled() && IsPrintAllowed())
        FrameViewer->copy();
}

void TFormHTMLViewer::PrintClick()
{
    if (PrintEnabled() && IsPrintAllowed())
        PrintDocument(true, 0);
}

bool TFormHTMLViewer::SetPrintEnabled(bool enabled)
{
    const bool result = TZubTextDokuForm::SetPrintEnabled(enabled);
    m_bar.btnCopy->setEnabled(enabled);
    // The browser's own context menu offers copying, so it needs the permission as well as the
    // switch.
    FrameViewer->setContextMenuPolicy(enabled && IsPrintAllowed() ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    return result;
}

bool TFormHTMLViewer::GetCurrentPosition(QString &position)
{
    // This view reports no reading position.
    position.clear();
    return false;
}

void TFormHTMLViewer::CollectHitPositions(const QString &word, QStringList &positions)
{
    positions.clear();
    // Kept for GoToHitPosition, which searches for the word again to select it.
    m_lastWord = word;
    if (word.isEmpty())
        return;
    // the view has a single frame: number 0
    QTextDocument *document = FrameViewer->document();
    QTextCursor cursor(document);
    for (;;) {
        // find returns a cursor with the hit selected, and searching from that cursor goes on
        // behind the selection, so the loop moves forward until nothing is found.
        cursor = document->find(word, cursor);
        if (cursor.isNull())
            break;
        // The cursor stands at the end of the hit: a four-letter word ending at 14 is stored as
        // "0", a tab and 10, its start.
        positions.append(u"0\t"_s + QString::number(cursor.position() - word.size()));
    }
}

void TFormHTMLViewer::GoToHitPosition(const QString &position)
{
    const QStringList parts = position.split(u'\t');
    if (parts.size() != 2 || parts.at(0).trimmed() != u"0"_s)
        return;
    bool ok = false;
    const int at = parts.at(1).trimmed().toInt(&ok);
    QTextDocument *document = FrameViewer->document();
    if (!ok || at < 0 || at > document->characterCount())
        return;
    QTextCursor cursor(document);
    cursor.setPosition(at);
    // Searching from the stored start finds the same hit and selects it. Without a remembered
    // word, or with no hit, the bare position is used.
    const QTextCursor found = m_lastWord.isEmpty() ? QTextCursor() : document->find(m_lastWord, cursor);
    FrameViewer->setTextCursor(found.isNull() ? cursor : found);
    FrameViewer->ensureCursorVisible();
}

void TFormHTMLViewer::GoToAnchor(const QString &anchor)
{
    TWaitCursor wait;
    const QString file = GetFileName();
    if (file.isEmpty())
        return;
    if (!SameDokuUrl(file, m_pageFile))
        LoadPage(file, anchor);
    else if (!anchor.isEmpty())
        FrameViewer->scrollToAnchor(anchor);
    // Marks the document as shown, so that a following ShowDocument does not load it again and
    // lose the place.
    m_shownFile = file;
}

#include "moc_zub_html_viewer.cpp"
