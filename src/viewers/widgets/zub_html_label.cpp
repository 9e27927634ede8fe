#include "viewers/widgets/zub_html_label.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include <cmath>

class TQKHtmlLabel::Document : public QTextDocument
{
public:
    explicit Document(QObject *parent)
        : QTextDocument(parent)
    {
    }

    THtmlImageNeeded imageNeeded;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource && imageNeeded) {
            QImage image;
            imageNeeded(name.toString(), image);
            if (!image.isNull())
                return image;
        }
        return QTextDocument::loadResource(type, name);
    }
};

TQKHtmlLabel::TQKHtmlLabel(QWidget *parent)
    : QWidget(parent)
    , m_document(new Document(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_document->setDocumentMargin(0);
    SetAlignment(Qt::AlignHCenter);
}

TQKHtmlLabel::~TQKHtmlLabel() = default;

void TQKHtmlLabel::SetCaption(const QString &html)
{
    m_caption = html;
    Relayout();
}

void TQKHtmlLabel::SetAlignment(Qt::Alignment alignment)
{
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(alignment);
    m_document->setDefaultTextOption(option);
    Relayout();
}

void TQKHtmlLabel::SetTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void TQKHtmlLabel::SetImageNeeded(THtmlImageNeeded handler)
{
    m_document->imageNeeded = std::move(handler);
}

QSize TQKHtmlLabel::sizeHint() const
{
    const QSizeF size = m_document->size();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void TQKHtmlLabel::Relayout()
{
    m_document->setDefaultFont(font());
    m_document->setTextWidth(-1);
    m_document->setHtml(m_caption);
    // The widest line sets the width, so that alignment acts inside it.
    m_document->setTextWidth(m_document->idealWidth());
    resize(sizeHint());
    update();
}

void TQKHtmlLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, m_textColor);
    m_document->documentLayout()->draw(&painter, context);
}

void TQKHtmlLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        Relayout();
    QWidget::changeEvent(event);
}

void TQKHtmlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Clicked();
}

void TQKHtmlLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT DoubleClicked();
}

#include "moc_zub_html_label.cpp"
