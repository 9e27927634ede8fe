#pragma once

// TFormPicturePanel: the embedded editor of one picture held in a record
// (the screen and print pictures of an icon). The user loads a picture file,
// which becomes PNG, looks at it zoomed over a checkerboard when it is
// transparent, removes it or makes it transparent; the owner reads the result
// back as a temporary PNG file.

#include "ui/widgets/zub_form.h"

#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// Converts a picture file of any supported kind into a new temporary PNG
// file. A missing source gives true and no file; a file the import cannot
// convert shows "!!Die Datei konnte nicht in das interne Format gewandelt
// werden." and gives false; a failure inside the conversion gives false
// silently.
bool ConvertPictureFileToPng(const QString &source, QString &pngFile);

class TFormPicturePanel : public TZubForm
{
    Q_OBJECT

public:
    static constexpr double ZoomStep = 1.1;
    static constexpr double MaxZoom = 10.0;
    static constexpr double MinZoom = 0.01;
    static constexpr int CheckerSize = 10;

    explicit TFormPicturePanel(QWidget *owner = nullptr);
    ~TFormPicturePanel() override;

    QWidget *PanelMain = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QWidget *PaintBox = nullptr;
    QToolButton *ButtonZoomIn = nullptr;
    QToolButton *ButtonZoomOut = nullptr;
    QLabel *LabelSize = nullptr;
    QPushButton *ButtonLoad = nullptr;
    QPushButton *ButtonRemove = nullptr;
    QCheckBox *CheckTransparent = nullptr;

    // Empties the picture, then loads the file as PNG when it exists; clears
    // the modified flag.
    void LoadFromFile(const QString &file);
    bool IsModified() const { return m_modified; }
    // Empty without a picture; else a new temporary PNG file the caller
    // deletes.
    void SaveToTempFile(QString &file);
    void EmbedInto(QWidget *parent) override;

    // The commands of the panel's controls.
    void LoadPictureClick();
    // Loads the file through the conversion; false when it failed (the panel
    // stays as it was).
    bool LoadPictureFromSource(const QString &source);
    void RemovePictureClick();
    void TransparentClick();
    void ZoomIn();
    void ZoomOut();

    const QImage &Picture() const { return m_picture; }
    bool HasPicture() const { return !m_picture.isNull(); }
    bool IsTransparent() const;
    double Zoom() const { return m_zoom; }
    // The paint box's size for the picture and zoom.
    QSize ZoomedSize() const;
    // Draws what the paint box shows.
    void PaintPicture(QPainter &painter) const;

private:
    void UpdateView();

    QImage m_picture;
    double m_zoom = 1.0;
    bool m_modified = false;
    bool m_updating = false;
};
