/*
 * Draws item texts that hold HTML through a QTextDocument and leaves plain texts to the base
 * class. Painting, size, link lookup and the width test all lay the text out with PrepareDocument,
 * so they agree on where it goes. The document is built anew for each call and nothing is cached.
 * AnchorAt and TextWiderThanView get no style option from their caller and rebuild it with
 * ViewOption; editorEvent and helpEvent rest on these two.
 */
#include "controls/zub_html_delegate.h"

#include "foundation/text/zub_html_snippets.h"
#include "ui/zub_pictures.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolTip>
#include <QHelpEvent>

using namespace Qt::StringLiterals;

TZubHtmlDelegate::TZubHtmlDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void TZubHtmlDelegate::PrepareDocument(
    QTextDocument &document, const QString &html, const QFont &font)
{
    document.setDefaultFont(font);
    // Qt's default margin is 4; the smaller one keeps HTML rows close to the height of plain ones.
    document.setDocumentMargin(1);
    // the nested "<html>" markers of picture links are plain markers here
    const QString body = HtmlUnwrap(html);
    // Finds lowercase img tags with src as the first attribute in double quotes; other forms get
    // no named picture here.
    static const QRegularExpression images(u"<img\\s+src=\"([^\"]*)\""_s);
    auto it = images.globalMatch(body);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        // A picture used twice in one text is loaded once.
        if (name.isEmpty() || !document.resource(QTextDocument::ImageResource, QUrl(name)).isNull())
            continue;
        QImage picture;
        if (HasNamedPicture(name))
            GetNamedPicture(name, picture);
        if (!picture.isNull())
            document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }
    // Set after the pictures are registered, so that the layout finds them and knows their sizes.
    document.setHtml(body);
}

QRect TZubHtmlDelegate::TextRect(const QStyleOptionViewItem &option) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The style leaves out the room of icon and check box, so the option must already be filled by
    // initStyleOption.
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
}

void TZubHtmlDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!IsHtmlText(opt.text)) {
        // The base class fills its own copy of the option, so it gets the untouched one.
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString html = opt.text;
    // With the text emptied the style draws just background, selection and icon; the document is
    // drawn over them afterwards.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    QTextDocument document;
    PrepareDocument(document, html, opt.font);
    const QRect rect = TextRect(opt);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = opt.palette;
    // Affects text without a colour of its own; colours set in the HTML stay, even in a selected
    // row.
    if (opt.state & QStyle::State_Selected)
        context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
    painter->save();
    // Centred in the row: height 30 and a document of 18 start 6 below the top. A taller document
    // starts at the top and is clipped below.
    const int top = rect.top() + qMax(0, (rect.height() - int(document.size().height())) / 2);
    painter->translate(rect.left(), top);
    painter->setClipRect(QRect(0, 0, rect.width(), rect.height()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize TZubHtmlDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!IsHtmlText(opt.text))
        return QStyledItemDelegate::sizeHint(option, index);
    QTextDocument document;
    PrepareDocument(document, opt.text, opt.font);
    // This measures the markup as if it were text, so only its height is used, as the least height
    // of the row.
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    const int iconWidth
        = opt.features & QStyleOptionViewItem::HasDecoration ? opt.decorationSize.width() + 4 : 0;
    // An ideal width of 100 with a 16 pixel icon gives 100 + 20 + 6 = 126.
    return QSize(int(document.idealWidth()) + iconWidth + 6,
        qMax(base.height(), int(document.size().height())));
}

QStyleOptionViewItem TZubHtmlDelegate::ViewOption(
    const QAbstractItemView *view, const QModelIndex &index) const
{
    QStyleOptionViewItem opt;
    opt.initFrom(view->viewport());
    opt.widget = view;
    opt.rect = view->visualRect(index);
    opt.font = view->font();
    // An invalid icon size means the view has none set; 16 by 16 stands in.
    opt.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
    // Called after the fields above, because it resolves the item's own font and icon size against
    // them.
    initStyleOption(&opt, index);
    return opt;
}

QString TZubHtmlDelegate::AnchorAt(
    const QAbstractItemView *view, const QModelIndex &index, const QPoint &point) const
{
    if (!index.isValid() || view == nullptr)
        return QString();
    const QStyleOptionViewItem opt = ViewOption(view, index);
    if (!IsHtmlText(opt.text))
        return QString();
    QTextDocument document;
    PrepareDocument(document, opt.text, opt.font);
    const QRect rect = TextRect(opt);
    // Must stay the same as in paint, or links would answer beside their drawn text.
    const int top = rect.top() + qMax(0, (rect.height() - int(document.size().height())) / 2);
    // The point is in viewport coordinates and becomes relative to the document: text at (20, 40)
    // and a click at (50, 46) give (30, 6).
    return document.documentLayout()->anchorAt(QPointF(point - QPoint(rect.left(), top)));
}

bool TZubHtmlDelegate::TextWiderThanView(
    const QAbstractItemView *view, const QModelIndex &index) const
{
    if (!index.isValid() || view == nullptr)
        return false;
    const QStyleOptionViewItem opt = ViewOption(view, index);
    int width = 0;
    if (IsHtmlText(opt.text)) {
        QTextDocument document;
        PrepareDocument(document, opt.text, opt.font);
        width = int(document.idealWidth());
    } else {
        width = QFontMetrics(opt.font).horizontalAdvance(opt.text);
    }
    // Measured against the right edge of the viewport, not of the item: 20 + 180 + 2 = 202 is too
    // wide for a viewport of 200.
    return TextRect(opt).left() + width + 2 > view->viewport()->width();
}

bool TZubHtmlDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!m_lineHints || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (TextWiderThanView(view, index)) {
        const QString text = index.data(Qt::DisplayRole).toString();
        QToolTip::showText(event->globalPos(), IsHtmlText(text) ? HtmlToText(text) : text, view);
    } else {
        QToolTip::hideText();
    }
    // Handled even when no hint is shown, so with line hints on the base class never shows the
    // item's own tool tip.
    return true;
}

bool TZubHtmlDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        if (mouse->button() == Qt::LeftButton && view != nullptr) {
            const QString href = AnchorAt(view, index, mouse->position().toPoint());
            if (!href.isEmpty()) {
                Q_EMIT AnchorClicked(index, href);
                // The release ends here; the base class could otherwise toggle the item's check
                // box with it.
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

#include "moc_zub_html_delegate.cpp"
