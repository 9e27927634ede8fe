/*
 * Reads an RTF file into the text browser's document, replaces fonts that are not installed and
 * works out at which character each page begins. Page anchors, search hits and the reading
 * position all refer to that one text document, so they lose their meaning when another file is
 * loaded. A place in the text travels as four numbers in a string, paragraph and offset of the
 * start and of the end, which the search writes and the jump to a hit parses again. ShowDocument
 * has to run first, because the page table and the folder for relative links come from it.
 */
#include "documents/widgets/zub_rtf_viewer.h"

#include "documents/widgets/zub_rtf_reader.h"
#include "foundation/system/zub_environment.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// The installed family a font name stands for: the name itself, else the
// rest after dropping words from the front; empty when none is installed.
QString InstalledEnd(QString name, const QSet<QString> &installed)
{
    for (;;) {
        // The set must hold lower-case names. The match ignores case, while the name returned
        // keeps the spelling of the document.
        if (installed.contains(name.toLower()))
            return name;
        const qsizetype blank = name.lastIndexOf(u' ');
        if (blank < 0)
            return {};
        name = name.mid(blank + 1);
    }
}

// The text-document position of "item offset" (item counted from 1).
int ItemPosition(const QTextDocument &document, int item, int offset)
{
    const QTextBlock block = document.findBlockByNumber(item - 1);
    // An item beyond the last paragraph gives -1, which GoToHitPosition takes as a reason to stay
    // where it is.
    if (!block.isValid())
        return -1;
    // A block's length counts its paragraph separator, so length - 1 is the last position still
    // inside it. In a block at 100 with length 11, offset 50 is cut to 10 and gives 110.
    return block.position() + std::clamp(offset, 0, block.length() - 1);
}

// The inverse of ItemPosition: position 107 in the third block, which begins at 100, becomes "3
// 7".
QString ItemText(const QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    return QString::number(block.blockNumber() + 1) + u' ' + QString::number(position - block.position());
}

} // namespace

TFormRTFViewer::TFormRTFViewer(QWidget *owner)
    : TZubTextDokuForm(owner)
{
    setObjectName(u"FormRTFViewer"_s);
    m_richView = new QTextBrowser(PanelMain);
    m_richView->setObjectName(u"RichView"_s);
    AttachTextView(m_richView, [this] { return IsPrintAllowed(); });
    InitForm();
}

TFormRTFViewer::~TFormRTFViewer() = default;

QSizeF TFormRTFViewer::PageSize()
{
    // A4 less 2 cm margins, at 96 pixels per inch
    const qreal pixelsPerMm = 96.0 / 25.4;
    // 170 by 257 mm, which comes to about 642.5 by 971.3 pixels.
    return { (210 - 40) * pixelsPerMm, (297 - 40) * pixelsPerMm };
}

void TFormRTFViewer::ShowDocument()
{
    const QString file = GetFileName();
    // A repeated call for the same file, as on each activation of the page, keeps the selection
    // and the scroll position.
    if (file == m_shownFile)
        return;
    TWaitCursor wait;
    m_hyperlinks.clear();
    QTextDocument *document = m_richView->document();
    document->clear();
    QByteArray bytes;
    // enciphered documents are deciphered in memory: nothing reaches the disk
    if (!file.isEmpty() && ReadDokuBytes(file, GetDocumentKey(), bytes)) {
        // Content that is not RTF is shown as plain text in the local 8-bit encoding. When the
        // bytes cannot be read at all, the document stays empty.
        const TRtfReadResult read = ReadRtf(bytes, *document);
        if (read.ok)
            m_hyperlinks = read.hyperlinks;
        else
            document->setPlainText(QString::fromLocal8Bit(bytes));
    }
    // Overwrites the deciphered bytes in this buffer once the text has been taken over.
    bytes.fill('\0');
    ReplaceMissingFonts();
    // Fonts come before pages, since another font changes line heights and so the page starts.
    // This call covers the case in which no font was replaced.
    Paginate();
    m_shownFile = file;
    m_richView->setVisible(!file.isEmpty());
}

// Looks only at the first family of each text fragment and remembers the answer per name, so that
// the search among the installed families runs once for each distinct font.
bool TFormRTFViewer::ReplaceMissingFonts()
{
    QStringList families;
    GetInstalledFonts(families);
    QSet<QString> installed;
    for (const QString &family : std::as_const(families))
        installed.insert(family.toLower());
    QHash<QString, QString> replacements;
    bool changed = false;
    QTextDocument *document = m_richView->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QStringList fontFamilies = fragment.charFormat().fontFamilies().toStringList();
            if (fontFamilies.isEmpty())
                continue;
            const QString name = fontFamilies.constFirst();
            auto found = replacements.find(name);
            if (found == replacements.end()) {
                QString replacement = InstalledEnd(name, installed);
                if (replacement.isEmpty())
                    replacement = GetTranslationFontName();
                found = replacements.insert(name, replacement);
            }
            if (*found == name)
                continue;
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Only the family is set in this format, so merging it leaves size, colour and bold or
            // italic as they were.
            QTextCharFormat format;
            format.setFontFamilies({ *found });
            cursor.mergeCharFormat(format);
            changed = true;
        }
    }
    if (changed)
        Paginate();
    return changed;
}

void TFormRTFViewer::Paginate()
{
    m_pageStarts.clear();
    // The page size is set on a copy, because the browser's own document has to keep its unpaged
    // layout at the width of the window.
    const std::unique_ptr<QTextDocument> pages(m_richView->document()->clone());
    const QSizeF size = PageSize();
    pages->setPageSize(size);
    QAbstractTextDocumentLayout *layout = pages->documentLayout();
    for (QTextBlock block = pages->begin(); block.isValid(); block = block.next()) {
        const int page = int(layout->blockBoundingRect(block).top() / size.height());
        // A block that begins several pages further on also fills the pages in between. With
        // blocks on pages 0, 0 and 3 (counted from 0), the entries for pages 1, 2 and 3 all get
        // the third block's position.
        while (m_pageStarts.size() <= page)
            m_pageStarts.append(block.position());
    }
}

int TFormRTFViewer::PageStart(int page) const
{
    if (m_pageStarts.isEmpty())
        return 0;
    // Page 0 or less answers the first page, a page past the end the last one.
    return m_pageStarts.at(std::clamp(page, 1, int(m_pageStarts.size())) - 1);
}

void TFormRTFViewer::GoToAnchor(const QString &anchor)
{
    QString digits;
    for (const QChar c : anchor) {
        // Signs and separators are kept so that they can spoil the conversion: "3,5" is refused
        // instead of being read as 35, while "page 4" gives 4.
        if (c.isDigit() || c == u'+' || c == u',' || c == u'-' || c == u'.')
            digits += c;
    }
    bool ok = false;
    const int page = digits.toInt(&ok);
    if (!ok)
        return;
    // The number is raised by one before it is used as a 1-based page: "0" leads to page 1 and "4"
    // to page 5, limited to the pages there are.
    const int target = std::clamp(page + 1, 1, PageCount());
    QTextDocument *document = m_richView->document();
    const QTextBlock block = document->findBlock(PageStart(target));
    QTextCursor cursor(document);
    cursor.setPosition(block.position());
    m_richView->setTextCursor(cursor);
    // Measured in the browser's own layout, not in the paged copy, because the scroll bar counts
    // in that layout's pixels.
    const qreal top = document->documentLayout()->blockBoundingRect(block).top();
    m_richView->verticalScrollBar()->setValue(int(top));
}

bool TFormRTFViewer::GetCurrentPosition(QString &position)
{
    position.clear();
    const QTextCursor cursor = m_richView->textCursor();
    // A bare cursor is no position. Callers get false and an empty string until something is
    // selected.
    if (!cursor.hasSelection())
        return false;
    const QTextDocument &document = *m_richView->document();
    position = ItemText(document, cursor.selectionStart()) + u' ' + ItemText(document, cursor.selectionEnd());
    return true;
}

void TFormRTFViewer::CollectHitPositions(const QString &word, QStringList &positions)
{
    positions.clear();
    if (word.isEmpty())
        return;
    const QTextDocument &document = *m_richView->document();
    QTextCursor cursor(m_richView->document());
    for (;;) {
        cursor = document.find(word, cursor);
        if (cursor.isNull())
            break;
        if (cursor.selectedText().toUpper() == word.toUpper())
            positions.prepend(ItemText(document, cursor.selectionStart()) + u' '
                + ItemText(document, cursor.selectionEnd()));
    }
    // The search ran on cursors of its own. Dropping the view's old selection makes
    // GetCurrentPosition answer false until a hit is visited.
    QTextCursor none = m_richView->textCursor();
    none.clearSelection();
    m_richView->setTextCursor(none);
}

void TFormRTFViewer::GoToHitPosition(const QString &position)
{
    const QStringList parts = position.split(u' ', Qt::SkipEmptyParts);
    // Two ItemText results joined by a blank make exactly four parts. Other text is ignored and
    // the view stays unchanged.
    if (parts.size() != 4)
        return;
    int value[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        value[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return;
    }
    const QTextDocument &document = *m_richView->document();
    const int start = ItemPosition(document, value[0], value[1]);
    const int end = ItemPosition(document, value[2], value[3]);
    if (start < 0 || end < 0)
        return;
    QTextCursor cursor(m_richView->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    m_richView->setTextCursor(cursor);
    m_richView->ensureCursorVisible();
    m_richView->viewport()->update();
}

void TFormRTFViewer::LinkClicked(const QUrl &url)
{
    const QString target = url.toString();
    // The marker may stand anywhere in the address and in any case; what follows it is passed on
    // as the parameters.
    const qsizetype link = target.indexOf(QStringView(kZubLinkMarker), 0, Qt::CaseInsensitive);
    if (link >= 0) {
        SendDokuLinkParameters(target.mid(link + QStringView(kZubLinkMarker).size()));
        return;
    }
    if (target.startsWith(u'#')) {
        m_richView->scrollToAnchor(url.fragment());
        return;
    }
    QString file = target;
    // A colon marks a complete address, be it a scheme or a drive letter. Without one, "sub/b.rtf"
    // linked from "/docs/a.rtf" becomes "/docs/sub/b.rtf".
    if (!file.contains(u':') && !QFileInfo(file).isAbsolute() && !m_shownFile.isEmpty())
        file = QFileInfo(m_shownFile).absolutePath() + u'/' + file;
    OpenLinked(file);
}

void TFormRTFViewer::PrintDocument(bool withDialog, int /*option*/)
{
    if (!IsPrinterInstalled())
        return;
    QPrinter printer;
    printer.setDocName(QFileInfo(GetFileName()).fileName());
    printer.setCopyCount(1);
    if (withDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    } else {
        // From 0 to 0 is Qt's way of asking for the whole document.
        printer.setFromTo(0, 0);
    }
    m_richView->document()->print(&printer);
}

void TFormRTFViewer::CopyClick()
{
    // Copying hangs on the same permission as printing.
    if (IsPrintAllowed())
        m_richView->copy();
}

void TFormRTFViewer::PrintClick()
{
    if (IsPrintAllowed())
        PrintDocument(true, 0);
}

#include "moc_zub_rtf_viewer.cpp"
