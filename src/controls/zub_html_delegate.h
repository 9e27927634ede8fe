#pragma once

// Draws item texts that are HTML ("<html>…</html>") through a rich-text
// document, with the program's named pictures as image sources, and finds the
// link under the mouse so that trees and grids can act on picture links.
// Plain texts are drawn the normal way.

#include <QStyledItemDelegate>

class QTextDocument;

class TZubHtmlDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TZubHtmlDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The href of the link at the point (view coordinates) inside the item,
    // empty when there is none or the text is not HTML.
    QString AnchorAt(
        const QAbstractItemView *view, const QModelIndex &index, const QPoint &point) const;

    // Line hints: a tool tip with the item's plain text, only while the text
    // runs past the view's width.
    void SetLineHints(bool on) { m_lineHints = on; }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;
    // Whether the item's text runs past the view's width.
    bool TextWiderThanView(const QAbstractItemView *view, const QModelIndex &index) const;

    // The rich-text document of an HTML text, pictures resolved.
    static void PrepareDocument(QTextDocument &document, const QString &html, const QFont &font);

Q_SIGNALS:
    // A left click released on a link of an HTML item.
    void AnchorClicked(const QModelIndex &index, const QString &href);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    QRect TextRect(const QStyleOptionViewItem &option) const;
    QStyleOptionViewItem ViewOption(const QAbstractItemView *view, const QModelIndex &index) const;

    bool m_lineHints = false;
};
