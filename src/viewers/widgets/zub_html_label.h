#pragma once

// A small transparent HTML label that sizes itself to its text: the text of
// the hint panel of the drawing views. Pictures that the HTML names are asked
// for through a callback.

#include <QImage>
#include <QTextDocument>
#include <QWidget>

#include <functional>

// Fills the picture of an HTML source name; an untouched picture shows none.
using THtmlImageNeeded = std::function<void(const QString &sourceName, QImage &image)>;

class TQKHtmlLabel : public QWidget
{
    Q_OBJECT
public:
    explicit TQKHtmlLabel(QWidget *parent = nullptr);
    ~TQKHtmlLabel() override;

    QString Caption() const { return m_caption; }
    // Sets the text and resizes the label to it.
    void SetCaption(const QString &html);
    void SetAlignment(Qt::Alignment alignment);
    void SetTextColor(const QColor &color);
    void SetImageNeeded(THtmlImageNeeded handler);

    QSize sizeHint() const override;

Q_SIGNALS:
    void Clicked();
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    class Document;

    void Relayout();

    Document *m_document;
    QString m_caption;
    QColor m_textColor = Qt::black;
};
