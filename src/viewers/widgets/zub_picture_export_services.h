#pragma once

// What the picture export and the drawing converter need of the window side:
// the platform's save dialog and the rendering of SVG and 3D drawings into a
// bitmap. The program installs both at start-up.

#include "viewers/zub_picture_save_dialog.h"

#include <QPointer>

class QFileDialog;
class QWidget;

// The save dialog of picture exports on QFileDialog. The file name follows
// the chosen filter through the type-change handler while the dialog is
// shown. In non-interactive mode nothing is shown and Execute answers false.
class TQtPictureSaveDialog : public TPictureSaveDialogState
{
public:
    explicit TQtPictureSaveDialog(QWidget *owner = nullptr);
    ~TQtPictureSaveDialog() override;

    void SetFileName(const QString &fileName) override;
    QString FileName() const override;
    bool Execute() override;

    // The dialog while Execute runs, else null.
    QFileDialog *Dialog() const { return m_dialog; }
    // Prepares the dialog Execute shows (also for tests, which drive it
    // without showing it).
    void Prepare(QFileDialog &dialog);
    // Takes the result of a confirmed dialog.
    void Accept(QFileDialog &dialog);

private:
    QPointer<QWidget> m_owner;
    QPointer<QFileDialog> m_dialog;
};

// Installs TQtPictureSaveDialog as the picture save dialog and the viewers'
// renderers as the drawing converter's bitmap renderer.
void RegisterPictureExportServices();
