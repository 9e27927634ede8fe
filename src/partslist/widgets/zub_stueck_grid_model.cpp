#include "partslist/widgets/zub_stueck_grid_model.h"

#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include "foundation/text/zub_html_snippets.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>

#include <memory>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

TStueckGridModel::TStueckGridModel(TFormZeichnungStueckliste *frame)
    : QAbstractTableModel(frame)
    , m_frame(frame)
{
}

int TStueckGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TStueckGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant TStueckGridModel::data(const QModelIndex &index, int role) const
{
    const TStueckRow *row = m_frame->GetRow(index.row());
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0)
            return QString::number(index.row());
        return row->Text(index.column());
    case Qt::BackgroundRole:
        if (!row->DefaultColors)
            return row->Background;
        return {};
    case Qt::ForegroundRole:
        if (!row->DefaultColors)
            return row->TextColor;
        return {};
    case Qt::FontRole:
        if (!row->DefaultColors && (row->Bold || row->Italic)) {
            QFont font = m_frame->GridListe()->font();
            font.setBold(row->Bold);
            font.setItalic(row->Italic);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant TStueckGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_frame->ColumnCount())
        return {};
    const TColDescription &column = *m_frame->m_columns.GetItem(section);
    if (role == Qt::DisplayRole)
        return QString(column.Caption).replace(u"\r\n"_s, u"\n"_s);
    if (role == Qt::ToolTipRole && section == 0)
        return m_frame->m_searchHint;
    if (role == Qt::DecorationRole) {
        if (section == 0)
            return m_frame->m_searchEnabled ? QVariant(m_frame->m_searchPicture) : QVariant();
        if (!column.FilterEnabled)
            return {};
        return IsFilterActive(column) ? m_frame->m_filterActivePicture
                                      : m_frame->m_filterEnabledPicture;
    }
    return {};
}

void TStueckGridModel::Refill()
{
    beginResetModel();
    m_rows = m_frame->RowCount();
    m_columns = m_frame->ColumnCount();
    endResetModel();
}

void TStueckGridModel::HeaderChanged(int first, int last)
{
    if (m_columns != m_frame->ColumnCount()) {
        Refill();
        return;
    }
    if (first <= last)
        Q_EMIT headerDataChanged(Qt::Horizontal, first, last);
}

void TStueckGridModel::RowsChanged()
{
    if (m_rows > 0 && m_columns > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

namespace
{

// The document margin of the cells.
constexpr int CellMargin = 2;

// The text of a cell whose HTML is one plain run: "<html>", text without
// markup (numeric character references at most) whose blanks HTML would
// not collapse, "</html>". Such a cell is drawn as that text, without
// laying out a document; false for any other.
bool PlainCellText(const QString &html, QString &text)
{
    static const QString open = u"<html>"_s;
    static const QString close = u"</html>"_s;
    if (html.size() < open.size() + close.size() || !html.startsWith(open)
        || !html.endsWith(close))
        return false;
    const QStringView body
        = QStringView(html).mid(open.size(), html.size() - open.size() - close.size());
    if (!body.isEmpty() && (body.front() == u' ' || body.back() == u' '))
        return false;
    bool references = false;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == u'<' || c == u'>' || c == u'\t' || c == u'\r' || c == u'\n'
            || (c == u' ' && body[i - 1] == u' '))
            return false;
        if (c == u'&') {
            // "&#" digits ";" only
            qsizetype end = i + 2;
            while (end < body.size() && body[end].isDigit())
                ++end;
            if (i + 1 >= body.size() || body[i + 1] != u'#' || end == i + 2
                || end >= body.size() || body[end] != u';')
                return false;
            references = true;
        }
    }
    text = references ? HtmlToText(html) : body.toString();
    return true;
}

// True when a single-line drawText would show the text as it stands: no
// line or paragraph breaks and no tabs or other control characters, which
// it turns into blanks first.
bool DrawnAsItStands(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

} // namespace

// A cell's text as it is drawn.
struct TStueckCellText {
    // one run drawn without a document (else the HTML is laid out)
    bool Plain = false;
    QString Text;
    // the plain text laid out for the font (none: drawn as text)
    std::unique_ptr<QTextLayout> Layout;
    // the size of its line
    QSizeF Size;
};

// The cells' texts as they are drawn, for each font the grid draws in: a
// parts list shows the same texts paint after paint and open after open
// (positions, quantities, units, names), and shaping a text costs more than
// drawing its glyphs. A plain text is laid out once, as a single-line
// drawText lays it out, and drawn from there. Bounded: when full, it starts
// afresh.
class TStueckCellTexts
{
public:
    // The text of a cell's HTML as the painter's font, device and direction
    // show it.
    const TStueckCellText &Get(const QString &html, const QPainter &painter)
    {
        const QFont &font = painter.font();
        const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
        const Qt::LayoutDirection direction = painter.layoutDirection();
        TFontTexts *texts = nullptr;
        for (const std::unique_ptr<TFontTexts> &kept : m_fonts) {
            if (kept->Dpi == dpi && kept->Direction == direction && kept->Font == font) {
                texts = kept.get();
                break;
            }
        }
        if (texts) {
            const auto found = texts->Texts.find(html);
            if (found != texts->Texts.end())
                return found->second;
        }
        if (m_count >= MaxTexts || (!texts && m_fonts.size() >= MaxFonts)) {
            m_fonts.clear();
            m_count = 0;
            texts = nullptr;
        }
        if (!texts) {
            m_fonts.push_back(std::make_unique<TFontTexts>());
            texts = m_fonts.back().get();
            texts->Font = font;
            texts->Dpi = dpi;
            texts->Direction = direction;
        }
        TStueckCellText text;
        text.Plain = PlainCellText(html, text.Text);
        if (text.Plain && DrawnAsItStands(text.Text)) {
            text.Layout = std::make_unique<QTextLayout>(text.Text, font);
            QTextOption option(Qt::AlignLeft);
            option.setTextDirection(direction);
            option.setWrapMode(QTextOption::ManualWrap);
            text.Layout->setTextOption(option);
            text.Layout->setCacheEnabled(true);
            text.Layout->beginLayout();
            QTextLine line = text.Layout->createLine();
            if (line.isValid()) {
                line.setLineWidth(0x01000000);
                line.setPosition(QPointF(0, 0));
                text.Size = QSizeF(line.naturalTextWidth(), line.height());
            }
            text.Layout->endLayout();
            ++m_layouts;
        }
        ++m_count;
        return texts->Texts.emplace(html, std::move(text)).first->second;
    }

    int Layouts() const { return m_layouts; }

private:
    static constexpr size_t MaxTexts = 5000;
    static constexpr size_t MaxFonts = 16;

    struct THash {
        size_t operator()(const QString &text) const { return qHash(text); }
    };
    struct TFontTexts {
        QFont Font;
        int Dpi = 0;
        Qt::LayoutDirection Direction = Qt::LayoutDirectionAuto;
        std::unordered_map<QString, TStueckCellText, THash> Texts;
    };
    std::vector<std::unique_ptr<TFontTexts>> m_fonts;
    size_t m_count = 0;
    int m_layouts = 0;
};

// The row icons as the raster painter blends them as they stand: a picture
// with an alpha channel of its own premultiplied, once per picture (the rows
// share their icons' pictures). The painter premultiplies the same way while
// it draws, so every pixel stays the same. Bounded: when full, it starts
// afresh.
class TStueckIconPictures
{
public:
    const QImage &Get(const QImage &picture)
    {
        if (picture.format() != QImage::Format_ARGB32)
            return picture;
        const qint64 key = picture.cacheKey();
        const auto found = m_pictures.constFind(key);
        if (found != m_pictures.cend())
            return *found;
        if (m_pictures.size() >= MaxPictures)
            m_pictures.clear();
        return *m_pictures.insert(
            key, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

private:
    static constexpr qsizetype MaxPictures = 256;
    // by the picture's key, which names its pixels as they are (a changed
    // picture has another)
    QHash<qint64, QImage> m_pictures;
};

void DrawGridCellPanel(const QStyleOptionViewItem &option, QPainter *painter)
{
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    // a check box, a picture or a text of the style's own: its full item
    if ((option.features
            & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
        || !option.text.isEmpty()) {
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
        return;
    }
    // the parts of that item a cell without them shows, without laying out
    // the parts it lacks: the background and, in the current cell, the focus
    painter->save();
    painter->setClipRect(option.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, option.widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group
            = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = option.palette.color(group,
            (option.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

TStueckHtmlDelegate::TStueckHtmlDelegate(TFormZeichnungStueckliste *frame)
    : QStyledItemDelegate(frame)
    , m_frame(frame)
    , m_texts(std::make_unique<TStueckCellTexts>())
    , m_icons(std::make_unique<TStueckIconPictures>())
{
}

TStueckHtmlDelegate::~TStueckHtmlDelegate() = default;

int TStueckHtmlDelegate::TextLayouts() const
{
    return m_texts->Layouts();
}

const TStueckCellText *TStueckHtmlDelegate::PlainCell(
    const QString &html, const QFont &font, QPainter &painter) const
{
    if (html.isEmpty())
        return nullptr;
    painter.setFont(font);
    const TStueckCellText &text = m_texts->Get(html, painter);
    return text.Plain ? &text : nullptr;
}

void TStueckHtmlDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    DrawGridCellPanel(opt, painter);

    painter->save();
    if (index.column() == 0) {
        // The row's icons side by side, centred vertically.
        bool isNumber = false;
        const int rowIndex = text.toInt(&isNumber);
        TStueckRow *row = isNumber ? m_frame->GetRow(rowIndex) : nullptr;
        if (row) {
            row->Selected = (opt.state & QStyle::State_Selected) != 0;
            for (const TImagePosRec &icon : std::as_const(row->Icons)) {
                const int top = opt.rect.top() + (opt.rect.height() - icon.Picture.height()) / 2;
                painter->drawImage(
                    QPoint(opt.rect.left() + icon.Position, top), m_icons->Get(icon.Picture));
            }
        }
    } else if (const TStueckCellText *cell = PlainCell(text, opt.font, *painter)) {
        // as the document below draws it: from its margin on, one line
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        QColor color = selected ? opt.palette.color(QPalette::HighlightedText)
                                : opt.palette.color(QPalette::Text);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (!selected && foreground.canConvert<QColor>())
            color = foreground.value<QColor>();
        painter->setPen(color);
        painter->setClipRect(opt.rect);
        const QRect area = opt.rect.adjusted(CellMargin, CellMargin, 0, 0);
        if (cell->Layout) {
            // what a single-line drawText into the area draws: the line at
            // its top left, kept to the area where it reaches beyond
            if (!QRectF(area).contains(QRectF(area.topLeft(), cell->Size)))
                painter->setClipRect(area, Qt::IntersectClip);
            cell->Layout->draw(painter, area.topLeft());
        } else {
            painter->drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cell->Text);
        }
    } else if (!text.isEmpty()) {
        QTextDocument document;
        document.setDefaultFont(opt.font);
        document.setDocumentMargin(CellMargin);
        document.setHtml(text);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = opt.palette;
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        context.palette.setColor(QPalette::Text,
            selected ? opt.palette.color(QPalette::HighlightedText)
                     : opt.palette.color(QPalette::Text));
        const QVariant foreground = index.data(Qt::ForegroundRole);
        if (!selected && foreground.canConvert<QColor>())
            context.palette.setColor(QPalette::Text, foreground.value<QColor>());
        painter->translate(opt.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), opt.rect.size()));
        document.documentLayout()->draw(painter, context);
    }
    painter->restore();
}

QSize TStueckHtmlDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument document;
    document.setDefaultFont(opt.font);
    document.setDocumentMargin(CellMargin);
    document.setHtml(opt.text);
    return QSize(int(document.idealWidth()), int(document.size().height()));
}

#include "moc_zub_stueck_grid_model.cpp"
