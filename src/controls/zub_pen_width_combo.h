#pragma once

// TPenWidthCombo: a drop-down list that shows pen widths as lines. An item
// that is an integer text stands for a pen width and is drawn as a line of
// that width in a frame; any other item is drawn as its text. The print
// layout dialogs choose line widths with it.

#include <QComboBox>
#include <QStyledItemDelegate>

class QPainter;

// Draws one item of the list into its rectangle (the rectangle is filled
// first): the line of an integer item, else the text centred.
void DrawPenWidthItem(QPainter &painter, const QRect &rect, const QString &text, bool selected,
    const QPalette &palette);

class TPenWidthCombo : public QComboBox
{
    Q_OBJECT

public:
    // Starts with the items "0" to "9".
    explicit TPenWidthCombo(QWidget *parent = nullptr);

    void AddItem(const QString &text) { addItem(text); }
    // The pen width of an item; -1 for an item that is no integer text.
    int PenWidth(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
