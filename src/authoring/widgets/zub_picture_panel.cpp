/*
 * Holds one picture in memory, lets the user view, replace, remove or make it transparent, and
 * writes it out again as a temporary PNG. A loaded file goes through the import into a temporary
 * PNG and from there into m_picture. Each command that changes the picture or the zoom ends in
 * UpdateView, which derives the buttons, the size label, the check box and the paint box's size
 * from m_picture and m_zoom. The paint box keeps no picture of its own and calls back into
 * PaintPicture. Transparency has no flag: it is read from the image's alpha channel.
 */
#include "authoring/widgets/zub_picture_panel.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_png.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_file_selection.h"
#include "ui/widgets/zub_message_boxes.h"
#include "viewers/import/zub_picture_import.h"
#include "viewers/zub_picture_loading.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Accepts an empty name, since the callers also pass names that no step has filled.
void RemoveIfExists(const QString &file)
{
    if (!file.isEmpty() && QFile::exists(file))
        QFile::remove(file);
}

// The box keeps a plain pointer to the panel and uses it at each paint event, so the panel must
// outlive it.
class TPicturePaintBox : public QWidget
{
public:
    TPicturePaintBox(TFormPicturePanel *panel, QWidget *parent)
        : QWidget(parent)
        , m_panel(panel)
    {
        setObjectName(u"PaintBox"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_panel->PaintPicture(painter);
    }

private:
    TFormPicturePanel *m_panel;
};

} // namespace

// The import takes a folder and a base name and reports the file it wrote; that reported name is
// the result, not the one from MakeTempFileName. Callers must test pngFile as well as the return
// value, because true can come with an empty name.
bool ConvertPictureFileToPng(const QString &source, QString &pngFile)
{
    pngFile.clear();
    if (!QFileInfo::exists(source))
        return true;
    const QString target = MakeTempFileName(u"PNG"_s);
    const QFileInfo info(target);
    QString written;
    QStringList warnings;
    try {
        ImportIconFile(source, info.absolutePath(), info.completeBaseName(), written, &warnings,
            true, false, true);
    } catch (...) {
        // A throwing import may have left a file under either name, so both are tried.
        RemoveIfExists(target);
        RemoveIfExists(written);
        return false;
    }
    // A single warning counts as failure even if a file was written; that file is then deleted
    // before the message appears.
    if (!written.isEmpty() && warnings.isEmpty()) {
        pngFile = written;
        return true;
    }
    RemoveIfExists(written);
    ShowErrorMessage(
        TranslateW(u"!!Die Datei konnte nicht in das interne Format gewandelt werden."_s));
    return false;
}

TFormPicturePanel::TFormPicturePanel(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormPicturePanel"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QHBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);

    auto *left = new QWidget(PanelMain);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *toolBar = new QToolBar(left);
    ButtonZoomIn = new QToolButton(toolBar);
    ButtonZoomIn->setObjectName(u"ButtonZoomIn"_s);
    ButtonZoomIn->setIcon(GetNamedIcon(u"ImgZoomPlus"_s));
    toolBar->addWidget(ButtonZoomIn);
    ButtonZoomOut = new QToolButton(toolBar);
    ButtonZoomOut->setObjectName(u"ButtonZoomOut"_s);
    ButtonZoomOut->setIcon(GetNamedIcon(u"ImgZoomMinus"_s));
    toolBar->addWidget(ButtonZoomOut);
    LabelSize = new QLabel(toolBar);
    LabelSize->setObjectName(u"LabelSize"_s);
    toolBar->addWidget(LabelSize);
    leftLayout->addWidget(toolBar);
    ScrollBox = new QScrollArea(left);
    ScrollBox->setObjectName(u"ScrollBox"_s);
    ScrollBox->setWidgetResizable(false);
    // Created without a parent because setWidget hands the box to the scroll area, which then owns
    // it.
    PaintBox = new TPicturePaintBox(this, nullptr);
    ScrollBox->setWidget(PaintBox);
    leftLayout->addWidget(ScrollBox, 1);
    mainLayout->addWidget(left, 1);

    auto *right = new QWidget(PanelMain);
    auto *rightLayout = new QVBoxLayout(right);
    ButtonLoad = Translated(new QPushButton(right), u"!!Grafik laden..."_s);
    ButtonLoad->setObjectName(u"ButtonLoad"_s);
    rightLayout->addWidget(ButtonLoad);
    ButtonRemove = Translated(new QPushButton(right), u"!!Grafik entfernen"_s);
    ButtonRemove->setObjectName(u"ButtonRemove"_s);
    rightLayout->addWidget(ButtonRemove);
    CheckTransparent = Translated(new QCheckBox(right), u"!!Transparent"_s);
    CheckTransparent->setObjectName(u"CheckTransparent"_s);
    rightLayout->addWidget(CheckTransparent);
    rightLayout->addStretch(1);
    mainLayout->addWidget(right);
    layout->addWidget(PanelMain);

    connect(ButtonZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
    connect(ButtonZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
    connect(ButtonLoad, &QPushButton::clicked, this, [this] { LoadPictureClick(); });
    connect(ButtonRemove, &QPushButton::clicked, this, [this] { RemovePictureClick(); });
    connect(CheckTransparent, &QCheckBox::toggled, this, [this] {
        if (!m_updating)
            TransparentClick();
    });
    InitForm();
    // Must follow the building of the controls: UpdateView uses them without null checks.
    UpdateView();
}

TFormPicturePanel::~TFormPicturePanel() = default;

// The alpha channel alone decides; whether a pixel is really see-through is not examined.
bool TFormPicturePanel::IsTransparent() const
{
    return HasPicture() && m_picture.hasAlphaChannel();
}

// Each side is scaled and rounded by itself: 101 x 33 at zoom 1.1 gives 111.1 and 36.3, so 111 x
// 36.
QSize TFormPicturePanel::ZoomedSize() const
{
    if (!HasPicture())
        return QSize(0, 0);
    // halves go to the even neighbour
    return QSize(int(std::nearbyint(m_picture.width() * m_zoom)),
        int(std::nearbyint(m_picture.height() * m_zoom)));
}

void TFormPicturePanel::PaintPicture(QPainter &painter) const
{
    if (!HasPicture())
        return;
    const QSize size = ZoomedSize();
    if (IsTransparent()) {
        const QColor light(192, 192, 192);
        const QColor dark(128, 128, 128);
        // The cells keep their size at every zoom. The bound runs slightly past the picture, so a
        // width of 100 gives columns at 0 to 100; in the paint box the widget's edge clips the
        // surplus.
        for (int y = 0; y < size.height() + 2; y += CheckerSize) {
            for (int x = 0; x < size.width() + 2; x += CheckerSize) {
                // Light where column and row are both even or both odd: (0, 0) and (10, 10) are
                // light, (10, 0) is dark.
                const bool even = ((x / CheckerSize) % 2) == ((y / CheckerSize) % 2);
                painter.fillRect(x, y, CheckerSize, CheckerSize, even ? light : dark);
            }
        }
    }
    painter.drawImage(QRect(QPoint(0, 0), size), m_picture);
}

void TFormPicturePanel::LoadFromFile(const QString &file)
{
    // Emptied first, so a missing or unreadable file leaves the panel without a picture instead of
    // with the previous one.
    m_picture = QImage();
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        QImage png;
        if (LoadPictureFileAsPng(file, png))
            m_picture = png;
    }
    m_modified = false;
    UpdateView();
}

// The name stays empty when a save fails, so the caller must check it before using the file.
void TFormPicturePanel::SaveToTempFile(QString &file)
{
    file.clear();
    if (!HasPicture())
        return;
    const QString a = MakeTempFileName(u"PNG"_s);
    const QString b = MakeTempFileName(u"PNG"_s);
    // A picture with alpha is written directly; the detour through the import below is for opaque
    // pictures.
    if (IsTransparent()) {
        if (m_picture.save(b, "PNG"))
            file = b;
        return;
    }
    if (!m_picture.save(a, "PNG"))
        return;
    // The opaque picture passes through three files: a is the plain save, c the converted PNG, and
    // target the copy made under the folder and base name of b.
    QString c;
    if (ConvertPictureFileToPng(a, c) && !c.isEmpty()) {
        const QFileInfo info(b);
        QString target;
        MakeTransparentCopy(c, info.absolutePath(), info.completeBaseName(), target, false);
        file = target;
    }
    RemoveIfExists(a);
    // c is spared if it is itself the file handed to the caller.
    if (c != file)
        RemoveIfExists(c);
}

void TFormPicturePanel::EmbedInto(QWidget *parent)
{
    // Only PanelMain moves, not the form; a null parent puts it back into the form.
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormPicturePanel::LoadPictureClick()
{
    const QString filter = BuildDialogFilter({ u"!!Alle Dateien(*.*)|*.*"_s,
        u"!!TIFF-Dateien(*.tiff, *.tif)|*.tif;*.tiff"_s, u"!!Bitmap-Dateien(*.bmp)|*.bmp"_s,
        u"!!PNG-Dateien (*.png)|*.png"_s, u"!!GIF-Dateien (*.gif)|*.gif"_s,
        u"!!JPG-Dateien(*.jpg, *.jpeg)|*.jpg;*.jpeg"_s, u"!!Icon-Dateien (*.ico)|*.ico"_s,
        u"!!PCX-Dateien (*.pcx)|*.pcx"_s });
    QString fileName;
    if (!OpenFileDialog(this, QString(), filter, QString(), TranslateW(u"!!Öffnen"_s), fileName))
        return;
    LoadPictureFromSource(fileName);
}

bool TFormPicturePanel::LoadPictureFromSource(const QString &source)
{
    QString png;
    bool converted = false;
    {
        // Qt stacks override cursors, so this call needs exactly one matching restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        converted = ConvertPictureFileToPng(source, png);
        QApplication::restoreOverrideCursor();
    }
    if (!converted)
        return false;
    m_zoom = 1.0;
    LoadFromFile(png);
    // Set after LoadFromFile, which clears the flag; the other way round the new picture would not
    // count as a change.
    m_modified = true;
    // The picture is already held in m_picture, so its temporary file is no longer needed.
    RemoveIfExists(png);
    UpdateView();
    return true;
}

void TFormPicturePanel::RemovePictureClick()
{
    m_picture = QImage();
    m_modified = true;
    UpdateView();
}

void TFormPicturePanel::TransparentClick()
{
    if (!HasPicture())
        return;
    // RGB32 has no alpha channel, so after the conversion IsTransparent gives false.
    if (!CheckTransparent->isChecked()) {
        m_picture = m_picture.convertToFormat(QImage::Format_RGB32);
    } else if (!IsTransparent()) {
        // The bottom left pixel supplies the colour to make transparent: in a 32 x 16 picture that
        // is the pixel at (0, 15).
        const QColor key = m_picture.pixelColor(0, m_picture.height() - 1);
        PngSetTransparentColor(m_picture, key);
    }
    m_modified = true;
    UpdateView();
}

void TFormPicturePanel::ZoomIn()
{
    // The button's state carries both the limit and the need for a picture, so direct calls obey
    // them too.
    if (!ButtonZoomIn->isEnabled())
        return;
    // The limit is tested before the step, so the zoom may pass it once: from 1.0, 24 steps give
    // about 9.85, the next gives about 10.83 and disables the button.
    m_zoom *= ZoomStep;
    UpdateView();
}

void TFormPicturePanel::ZoomOut()
{
    if (!ButtonZoomOut->isEnabled())
        return;
    // Likewise downwards: 48 steps from 1.0 give about 0.0103, and one more ends at about 0.0094.
    m_zoom /= ZoomStep;
    UpdateView();
}

void TFormPicturePanel::UpdateView()
{
    // setChecked below emits toggled; without this guard the handler would run TransparentClick,
    // change the picture and mark it modified.
    m_updating = true;
    const bool has = HasPicture();
    ButtonZoomIn->setEnabled(has && m_zoom < MaxZoom);
    ButtonZoomOut->setEnabled(has && m_zoom > MinZoom);
    ButtonRemove->setEnabled(has);
    if (!has) {
        SetCaptionTranslated(LabelSize, u"!!Keine Grafik"_s);
        CheckTransparent->setChecked(false);
        CheckTransparent->setEnabled(false);
    } else {
        LabelSize->setText(
            QString::number(m_picture.width()) + u'X' + QString::number(m_picture.height()));
        CheckTransparent->setEnabled(true);
        // The box follows the image, not the click, so it shows whether the picture really has an
        // alpha channel.
        CheckTransparent->setChecked(IsTransparent());
    }
    // The scroll area does not resize its widget, so this size sets the scroll range; without a
    // picture it is 0 x 0.
    PaintBox->resize(ZoomedSize());
    PaintBox->update();
    m_updating = false;
}

#include "moc_zub_picture_panel.cpp"
