/*
 * Small helpers for document views: file bytes are read plain or deciphered, addresses are cut
 * down or normalised for comparison, and link parameters go to a parser registered at run time.
 * TDokuKeyGuard filters a widget's key events and hands copy and print to callbacks, while
 * CreateDokuToolBar builds the matching buttons and leaves wiring them to the caller. The one
 * state shared here is the registered parser.
 */
#include "documents/widgets/zub_doku_view_parts.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_pictures_image_list.h"
#include "ui/zub_translate.h"
#include "documents/documents_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QToolBar>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace
{

TDokuLinkParameterParser &Parser()
{
    static TDokuLinkParameterParser parser;
    return parser;
}

// Only Ctrl is tested, so Ctrl+Shift+C counts as copy too. isCopy is written only when the answer
// is true.
bool IsCopyOrPrintKey(const QKeyEvent &key, bool &isCopy)
{
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    switch (key.key()) {
    case Qt::Key_C:
    case Qt::Key_Insert:
        isCopy = true;
        return true;
    case Qt::Key_P:
        isCopy = false;
        return true;
    default:
        return false;
    }
}

QString UrlForCompare(const QString &url)
{
    QString text = QUrl::fromPercentEncoding(url.toUtf8()).replace(u'\\', u'/');
    for (const QString &prefix : { u"file:///"_s, u"file://"_s }) {
        if (text.startsWith(prefix, Qt::CaseInsensitive)) {
            text = text.mid(prefix.size());
            break;
        }
    }
    while (text.startsWith(u'/'))
        text.remove(0, 1);
    return text.toUpper();
}

} // namespace

void SetDokuLinkParameterParser(TDokuLinkParameterParser parser)
{
    Parser() = std::move(parser);
}

bool SendDokuLinkParameters(const QString &text)
{
    // IsRegistered stands first, so the parser is called only when that check answers true.
    return IsRegistered(Parser(), lcDocuments, "the PDF view's link parameters")
        && Parser()(false, text);
}

bool IsPrinterInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool ReadDokuBytes(const QString &fileName, const QString &key, QByteArray &bytes)
{
    bytes.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (key.isEmpty()) {
        bytes = file.readAll();
        return true;
    }
    QBuffer target(&bytes);
    target.open(QIODevice::WriteOnly);
    // The buffer writes straight into bytes, so an exception halfway would leave part of a
    // document there; it is dropped and the exception becomes a plain false.
    try {
        return DecryptStream(&file, &target, key);
    } catch (const QKException &) {
        bytes.clear();
        return false;
    }
}

QString DokuUrlExtension(const QString &url)
{
    QString path = url;
    // Anchor and query go first because they may hold dots and slashes of their own:
    // "docs/page.htm?v=1.2" is cut to "docs/page.htm" and gives "HTM".
    const qsizetype cut = path.indexOf(QRegularExpression(u"[#?]"_s));
    if (cut >= 0)
        path.truncate(cut);
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: "set.v2/readme" has no extension.
    if (dot < 0 || dot < slash)
        return {};
    return path.mid(dot + 1).toUpper();
}

bool SameDokuUrl(const QString &a, const QString &b)
{
    return UrlForCompare(a) == UrlForCompare(b);
}

TDokuKeyGuard::TDokuKeyGuard(QWidget *watched, std::function<bool()> allowed,
    std::function<void()> copy, std::function<void()> print)
    : QObject(watched)
    , m_allowed(std::move(allowed))
    , m_copy(std::move(copy))
    , m_print(std::move(print))
{
    // The guard is a child of the widget it watches, so it lives exactly as long as the widget
    // needs it unless deleted earlier.
    watched->installEventFilter(this);
}

bool TDokuKeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    bool isCopy = false;
    if (!IsCopyOrPrintKey(*static_cast<QKeyEvent *>(event), isCopy))
        return QObject::eventFilter(watched, event);
    // Qt sends ShortcutOverride ahead of the key press. Accepting it makes the key arrive as an
    // ordinary KeyPress, and only that second event runs a callback, so one stroke acts once.
    if (event->type() == QEvent::ShortcutOverride) {
        // claim the key so that no shortcut of the widget or a window acts on it
        event->accept();
        return true;
    }
    if (m_allowed && m_allowed()) {
        if (isCopy && m_copy)
            m_copy();
        else if (!isCopy && m_print)
            m_print();
    }
    return true;
}

TDokuToolBar CreateDokuToolBar(QWidget *parent, bool withPreview)
{
    TDokuToolBar result;
    result.bar = new QToolBar(parent);
    result.bar->setObjectName(u"ToolbarMain"_s);
    TPngImageList pictures;
    const auto add = [&](const char *name, const char *hint, const QString &picture) {
        QAction *action = result.bar->addAction(Translate(hint));
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(Translate(hint));
        // A picture just added is the last in the list, hence Count() - 1. Without one the button
        // keeps its text alone.
        if (AddNamedPictureToImageList(pictures, picture))
            action->setIcon(pictures.Icon(pictures.Count() - 1));
        return action;
    };
    // The order of these calls is the order of the buttons. btnPreview stays null without a
    // preview, so callers must test it.
    result.btnPrint = add("btnPrint", "!!Drucken", u"ImgPrinter"_s);
    if (withPreview)
        result.btnPreview = add("btnPreview", "!!Druckvorschau", u"ImgPrintPreview"_s);
    result.btnCopy = add("btnCopy", "!!Kopieren", u"ImgCopy"_s);
    return result;
}

#include "moc_zub_doku_view_parts.cpp"
