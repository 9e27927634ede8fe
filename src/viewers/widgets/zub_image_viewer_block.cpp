/*
 * Covers the viewport with one centred, bold text label instead of a drawing. The constructor sets
 * the text and resizeEvent keeps the label at the size of the viewport; the operations a real gear
 * would implement are empty or give a fixed answer, so the facade can drive this gear like any
 * other. ShowMissingViewer swaps the label for the base's information panel, and HasDocument is
 * false from then on.
 */
#include "viewers/widgets/zub_image_viewer_block.h"

#include "ui/zub_translate.h"

#include <QLabel>

using namespace Qt::StringLiterals;

TQKImageViewerBlock::TQKImageViewerBlock(QWidget *parent, const QString &caption)
    : TQKImageView(parent)
    , m_panel(new QLabel(viewport()))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_panel->setObjectName(u"BlockPanel"_s);
    m_panel->setWordWrap(true);
    m_panel->setAlignment(Qt::AlignCenter);
    m_panel->setMargin(8);
    m_panel->setAutoFillBackground(true);
    QFont bold = m_panel->font();
    bold.setBold(true);
    // A font sized in pixels reports a point size of -1, so the unit that is set gets scaled: 10
    // pt becomes 15 pt, 13 px becomes 19 px by integer division.
    if (bold.pointSizeF() > 0)
        bold.setPointSizeF(bold.pointSizeF() * 3 / 2);
    else
        bold.setPixelSize(bold.pixelSize() * 3 / 2);
    m_panel->setFont(bold);
    m_panel->setText(caption.isEmpty() ? RestartText() : caption);
    m_panel->setGeometry(viewport()->rect());
    m_panel->show();
}

QString TQKImageViewerBlock::RestartText()
{
    return TranslateW(
        u"!!Zur Anzeige dieser Zeichnung mit dem konfigurierten Viewer ist ein Neustart der Anwendung nötig!"_s);
}

void TQKImageViewerBlock::resizeEvent(QResizeEvent *event)
{
    TQKImageView::resizeEvent(event);
    // The label is in no layout, so nothing else would resize it.
    m_panel->setGeometry(viewport()->rect());
}

void TQKImageViewerBlock::LoadFromFile(const QString &) { }

// The facade passes its stored name in and so gets the same name back.
void TQKImageViewerBlock::GetFileName(QString &) { }

bool TQKImageViewerBlock::GetDetailWindowVisible()
{
    return false;
}

void TQKImageViewerBlock::SetDetailWindowVisible(bool) { }

void TQKImageViewerBlock::ShowMissingViewer(const QString &viewerName)
{
    m_missingViewer = true;
    // nothing to zoom: the viewer form hides its zoom tools, as for a 3D gear
    // whose load failed
    m_capabilities = capOwnToolbar;
    m_panel->hide();
    ShowMissingViewerInfo(viewerName, QString(), false, QString());
}

bool TQKImageViewerBlock::HasDocument()
{
    return !m_missingViewer;
}

TGearLink *TQKImageViewerBlock::LinkAtCursor()
{
    return nullptr;
}

void TQKImageViewerBlock::ShowPanWindow(QWidget *) { }

void TQKImageViewerBlock::HidePanWindow() { }

void TQKImageViewerBlock::ExportImage(const QString &, int) { }

void TQKImageViewerBlock::CopyToClipboard() { }

void TQKImageViewerBlock::ReadHotspotSources(THotSpotLinksArray &) { }

#include "moc_zub_image_viewer_block.cpp"
