#pragma once

// TFormBackground: what covers the main window while the catalogue loads or
// the main selection is open: one panel "PanelIntro" saying "!!Katalog wird
// geladen...", or the picture VIEWER\Logos\BackGround tiled over it when that
// file is a readable BMP, JPEG, GIF or PNG picture.

#include "ui/widgets/zub_form.h"

#include <QImage>
#include <QLabel>

class TZubConfig;

// The panel: its caption centred, or the picture tiled.
class TBackgroundPanel : public QLabel
{
    Q_OBJECT

public:
    explicit TBackgroundPanel(QWidget *owner = nullptr);
    void SetTile(const QImage &tile);
    const QImage &Tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_tile;
};

class TFormBackground : public TZubForm
{
    Q_OBJECT

public:
    // The configuration gives the picture (null: none).
    explicit TFormBackground(TZubConfig *config, QWidget *owner = nullptr);

    TBackgroundPanel *PanelIntro() const { return m_panelIntro; }
    // Moves the panel into the parent (filling it); null takes it back.
    void EmbedInto(QWidget *parent) override;

private:
    void LoadPicture(const QString &fileName);

    TBackgroundPanel *m_panelIntro;
};
