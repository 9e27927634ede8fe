/*
 * A frame that holds a table of labels and values and sizes itself to fit it. SetCell stores a
 * cell, realigns the columns and resizes the frame, Popup shows or hides it, and PlaceNear moves
 * it by its current size, so the cells should be filled before it is placed. In HTML mode a QLabel
 * draws each cell above its table item; in plain mode the item draws itself.
 */
#include "ui/widgets/zub_flyer.h"

#include "ui/zub_mixed_text.h"

#include "foundation/text/zub_html_snippets.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFlyer::TFlyer(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"Flyer"_s);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette own = palette();
    own.setColor(QPalette::Window, palette().color(QPalette::Button));
    setPalette(own);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(u"Table"_s);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setWordWrap(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_table);
    // Has to follow the creation of the table, whose palette it changes.
    SetColorInfoText(Qt::blue);

    // Selecting a row hides the flyer.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        // Popup(false) clears the selection, which emits this signal again; by then the flyer is
        // hidden and nothing is selected, so the check ends the loop.
        if (isVisible() && !m_table->selectedItems().isEmpty())
            Popup(false);
    });
    // Pressing a row that is already selected changes no selection, so a press closes the flyer
    // too. When both signals arrive, the visibility check skips the second call.
    connect(m_table, &QTableWidget::cellPressed, this, [this] {
        if (isVisible())
            Popup(false);
    });
    hide();
}

void TFlyer::SetColorInfoText(const QColor &color)
{
    m_infoText = color;
    QPalette palette = m_table->palette();
    const QColor background = QPalette().color(QPalette::ToolTipBase);
    for (auto group : { QPalette::Active, QPalette::Inactive }) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, color);
        // A selected row looks unselected.
        palette.setColor(group, QPalette::Highlight, background);
        palette.setColor(group, QPalette::HighlightedText, color);
    }
    m_table->setPalette(palette);
}

int TFlyer::RowCount() const
{
    return m_table->rowCount();
}

void TFlyer::SetCell(int column, int row, const QString &text)
{
    // The table grows on demand: writing to row 4 of an empty table makes five rows, and GetCell
    // answers an empty string for those that have no item yet.
    if (row >= m_table->rowCount())
        m_table->setRowCount(row + 1);
    if (column >= m_table->columnCount())
        m_table->setColumnCount(column + 1);

    QString stored = text;
    if (m_htmlMode) {
        // The first column gets markup for right alignment and black text. GetCell later returns
        // this stored markup, not the text that was passed in.
        if (column == 0)
            stored = HtmlFontColor(HtmlAlign(text, HtmlAlignRight), Qt::black);
        auto *label = new QLabel(stored);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(false);
        m_table->setCellWidget(row, column, label);
    } else if (column > 0) {
        stored = WrapTextToWidth(text, font(), m_maxTextWidth);
    }
    auto *item = new QTableWidgetItem(stored);
    if (!m_htmlMode && column == 0)
        item->setForeground(Qt::black);
    // The item keeps the string for GetCell, while the QLabel draws it; without the transparent
    // colour the raw markup would show behind the label.
    if (m_htmlMode)
        item->setForeground(Qt::transparent);
    m_table->setItem(row, column, item);
    AlignLabels();
    AdjustSize();
}

QString TFlyer::GetCell(int column, int row) const
{
    const QTableWidgetItem *item = m_table->item(row, column);
    return item == nullptr ? QString() : item->text();
}

void TFlyer::Clear()
{
    // Removes the rows with their items and cell widgets; the column count stays, even where
    // SetCell has raised it.
    m_table->setRowCount(0);
    AdjustSize();
}

void TFlyer::AlignLabels()
{
    const Qt::Alignment align = (m_labelsLeft ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (QTableWidgetItem *label = m_table->item(row, 0))
            label->setTextAlignment(align);
        for (int column = 1; column < m_table->columnCount(); ++column)
            if (QTableWidgetItem *value = m_table->item(row, column))
                value->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
}

void TFlyer::AdjustSize()
{
    m_table->resizeColumnsToContents();
    m_table->resizeRowsToContents();
    int width = 0;
    for (int column = 0; column < m_table->columnCount(); ++column)
        width += m_table->columnWidth(column);
    // Both scroll bars are off, so the frame must cover every row and column. With a line width of
    // 1, two rows of 20 give 2 + 40 = 42, and columns of 50 and 100 give a width of 152.
    int height = 2 * lineWidth();
    for (int row = 0; row < m_table->rowCount(); ++row)
        height += m_table->rowHeight(row);
    const int last = m_table->rowCount() - 1;
    // An empty value in the last row adds two pixels, so the 42 above becomes 44; in HTML mode a
    // bare pair of html tags counts as empty.
    if (last >= 0 && m_table->columnCount() > 1) {
        const QString value = GetCell(1, last);
        if (value.isEmpty() || (m_htmlMode && value == u"<html></html>"_s))
            height += 2;
    }
    resize(width + 2 * lineWidth(), height);
}

void TFlyer::Popup(bool show)
{
    if (show) {
        AdjustSize();
        setVisible(true);
        raise();
        // repaint draws at once instead of waiting for the event loop, so the flyer appears even
        // when the caller goes on working.
        repaint();
    } else {
        setVisible(false);
        m_table->clearSelection();
    }
}

void TFlyer::SetLabelsLeft(bool on)
{
    m_labelsLeft = on;
    AlignLabels();
}

void TFlyer::SetHtmlMode(bool on)
{
    // Decides how later SetCell calls store their text; cells already in the table are not
    // converted.
    m_htmlMode = on;
}

void TFlyer::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    AlignLabels();
}

// Tries below, below left, above and above left of the anchor, in that order. Take a size of 100 x
// 40, an anchor at (250, 180) with height 20, and bounds of 300 x 200 from (0, 0): both places
// below start at y = 200 and fail, above reaches x = 350 and fails, and above left, (150, 140), is
// chosen.
QPoint TFlyer::PlacementNear(const QSize &size, const QRect &anchor, const QRect &bounds)
{
    const int w = size.width();
    const int h = size.height();
    const int left = anchor.left();
    const int below = anchor.top() + anchor.height();
    const QPoint candidates[] = {
        { left, below },
        { left - w, below },
        { left, anchor.top() - h },
        { left - w, anchor.top() - h },
    };
    // Right and bottom edges of the bounds are outside.
    const auto inside = [&bounds](int x, int y) {
        return x >= bounds.left() && y >= bounds.top() && x < bounds.left() + bounds.width()
            && y < bounds.top() + bounds.height();
    };
    // Also the answer when no candidate fits.
    QPoint chosen = candidates[3];
    for (const QPoint &p : candidates) {
        // Two opposite corners are enough for a rectangle. The far corner lies one past the last
        // pixel and must be inside too, so a flyer that would exactly touch the right or bottom
        // edge is refused.
        if (inside(p.x(), p.y()) && inside(p.x() + w, p.y() + h)) {
            chosen = p;
            break;
        }
    }
    // The limit is 0, not the edge of the bounds: (-30, 50) becomes (0, 50).
    return QPoint(std::max(0, chosen.x()), std::max(0, chosen.y()));
}

void TFlyer::PlaceNear(const QRect &anchor, const QRect &bounds)
{
    move(PlacementNear(size(), anchor, bounds));
}

#include "moc_zub_flyer.cpp"
