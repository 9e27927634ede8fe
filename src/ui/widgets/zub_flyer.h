#pragma once

// TFlyer: a small floating panel in tool-tip colours with label/value pairs in
// two columns (the data of a parts-list row beside the mouse, a row's hint).
// It is placed near a point of its parent, shown on top of the other controls
// and hidden again when the user selects in it. Values are plain text,
// wrapped to MaxTextWidth, or HTML.

#include <QColor>
#include <QFrame>
#include <QRect>
#include <QString>

class QTableWidget;

class TFlyer : public QFrame
{
    Q_OBJECT

public:
    explicit TFlyer(QWidget *parent = nullptr);

    int MaxTextWidth() const { return m_maxTextWidth; }
    void SetMaxTextWidth(int width) { m_maxTextWidth = width; }
    // The text colour of the values (also of a selected row).
    void SetColorInfoText(const QColor &color);

    // Sets a cell; the table grows to hold it and the flyer sizes to the table.
    virtual void SetCell(int column, int row, const QString &text);
    QString GetCell(int column, int row) const;
    void Clear();
    // True: repainted, shown and brought to the front; false: hidden.
    void Popup(bool show);
    void SetLabelsLeft(bool on);
    bool LabelsLeft() const { return m_labelsLeft; }
    void SetHtmlMode(bool on);
    bool HtmlMode() const { return m_htmlMode; }

    // Places the flyer below or above the anchor, starting or ending at its
    // left edge, the first placement that lies inside the bounds.
    void PlaceNear(const QRect &anchor, const QRect &bounds);
    // The placement rule on its own: the top-left point for a flyer of the size.
    static QPoint PlacementNear(const QSize &size, const QRect &anchor, const QRect &bounds);

    QTableWidget *Table() const { return m_table; }
    int RowCount() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void AdjustSize();
    void AlignLabels();

    int m_maxTextWidth = 300;
    bool m_labelsLeft = false;
    bool m_htmlMode = false;
    QColor m_infoText = Qt::blue;
    QTableWidget *m_table = nullptr;
};
