/*
 * Shows a panel with a loading caption, or a picture tiled over it, and can lend that panel to
 * another widget. The constructor sets and translates the caption, then LoadPicture replaces it if
 * the configured file can be read; a failure there leaves the caption. The panel decides at paint
 * time which of the two to show, by whether its tile is null.
 */
#include "app/widgets/zub_background_form.h"

#include "app/app_logging.h"
#include "app/zub_main_window_rules.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_translate_widgets.h"
#include "ui/zub_translate.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TBackgroundPanel::TBackgroundPanel(QWidget *owner)
    : QLabel(owner)
{
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TBackgroundPanel::SetTile(const QImage &tile)
{
    m_tile = tile;
    update();
}

void TBackgroundPanel::paintEvent(QPaintEvent *event)
{
    if (m_tile.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // Painted anew on every resize, so the tiles always cover the panel.
    QPainter p(this);
    p.drawTiledPixmap(rect(), QPixmap::fromImage(m_tile));
}

TFormBackground::TFormBackground(TZubConfig *config, QWidget *owner)
    : TZubForm(owner)
    , m_panelIntro(new TBackgroundPanel(this))
{
    setObjectName(u"FormBackground"_s);
    m_panelIntro->setObjectName(u"PanelIntro"_s);
    m_panelIntro->setText(u"!!Katalog wird geladen..."_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panelIntro);
    TranslateComponent(this);
    // Comes after the translation, because a picture that loads clears the caption.
    if (config != nullptr)
        LoadPicture(config->ReadFileName(u"VIEWER\\Logos\\BackGround"_s, QString()));
}

void TFormBackground::LoadPicture(const QString &fileName)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    const QString format = BackgroundPictureFormat(fileName);
    if (format.isEmpty())
        return;
    // A picture that cannot be read leaves the caption: no message.
    QImageReader reader(fileName, format.toLatin1());
    reader.setDecideFormatFromContent(false);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        qCDebug(lcApp).noquote() << "background picture not read:" << fileName
                                 << reader.errorString();
        return;
    }
    // RGB32 carries no transparency, so the tiles fully cover what lies behind the panel.
    m_panelIntro->SetTile(picture.convertToFormat(QImage::Format_RGB32));
    m_panelIntro->clear();
}

// The new parent becomes the panel's owner: Qt deletes the panel together with it, and
// m_panelIntro is valid only that long. A parent that already has a layout gets the panel added to
// it; the form itself has one from the constructor.
void TFormBackground::EmbedInto(QWidget *parent)
{
    QWidget *target = parent != nullptr ? parent : this;
    m_panelIntro->setParent(target);
    if (target->layout() == nullptr) {
        auto *layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    target->layout()->addWidget(m_panelIntro);
    // setParent hides a widget, so the panel has to be shown again.
    m_panelIntro->show();
}

#include "moc_zub_background_form.cpp"
