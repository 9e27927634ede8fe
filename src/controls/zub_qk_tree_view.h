#pragma once

// The program's tree control with several selected items that behaves like a
// list: a plain click selects one item and makes it the anchor, Shift selects
// the range from the anchor, Ctrl toggles one item, a click on the expand
// button only opens or closes the item, a right click on one of several
// selected items keeps them all, and the navigation keys leave only the newly
// focused item selected. A press on an item that is already selected keeps
// the selection until the button is released, so the selection can be
// dragged.

#include <QPersistentModelIndex>
#include <QTreeView>

class TQKTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit TQKTreeView(QWidget *parent = nullptr);

    // The item from which Shift clicks select.
    QModelIndex AnchorItem() const { return m_anchor; }
    // Whether the point lies on the expand button of the item.
    bool IsOnExpandButton(const QModelIndex &index, const QPoint &point) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void ClickItem(const QModelIndex &index, Qt::KeyboardModifiers modifiers);
    void SelectRange(const QModelIndex &from, const QModelIndex &to);
    // Runs the inherited handler with its own selection handling off.
    template <typename Handler> void WithoutSelection(Handler handler);

    bool m_pendingClick = false;
    QPersistentModelIndex m_pendingItem;
    Qt::KeyboardModifiers m_pendingModifiers;
    QPersistentModelIndex m_anchor;
};
