#pragma once

// A drop-down list of rows with several columns under a header, whose closed
// box shows a text of the owner's choice (not the chosen row's first cell).
// Nothing is chosen (-1) until the user or the owner chooses a row.

#include <QComboBox>
#include <QString>
#include <QStringList>

#include <functional>

class QStandardItemModel;
class QTreeView;

class TZubDropDownTree : public QComboBox
{
    Q_OBJECT

public:
    explicit TZubDropDownTree(QWidget *parent = nullptr);

    // The header's captions (translated by the caller).
    void SetColumns(const QStringList &captions);
    void ClearRows();
    void AddRow(const QStringList &cells);
    int RowCount() const;
    QString Cell(int row, int column) const;
    // -1 for none.
    int SelectedIndex() const { return currentIndex(); }
    void SetSelectedIndex(int index);

    QString DisplayText() const { return m_text; }
    void SetDisplayText(const QString &text);

    // The height of the open list: the smaller of 200 and the rows (one
    // header's height without rows) plus the header, then the header and 5,
    // all at 96 dpi, scaled to the screen.
    int PopupHeight() const;

    // The user chose the row.
    std::function<void(int row)> OnSelect;

    QTreeView *Tree() const { return m_tree; }

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStandardItemModel *m_model;
    QTreeView *m_tree;
    QString m_text;
};
