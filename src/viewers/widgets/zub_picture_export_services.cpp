#include "viewers/widgets/zub_picture_export_services.h"

#include "viewers/widgets/zub_drawing_images.h"
#include "viewers/zub_drawing_file_converter.h"

#include "ui/widgets/zub_file_dialogs.h"
#include "ui/zub_interaction.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

using namespace Qt::StringLiterals;

TQtPictureSaveDialog::TQtPictureSaveDialog(QWidget *owner)
    : m_owner(owner)
{
}

TQtPictureSaveDialog::~TQtPictureSaveDialog() = default;

void TQtPictureSaveDialog::SetFileName(const QString &fileName)
{
    TPictureSaveDialogState::SetFileName(fileName);
    if (m_dialog)
        m_dialog->selectFile(QFileInfo(fileName).fileName());
}

QString TQtPictureSaveDialog::FileName() const
{
    if (m_dialog) {
        const QStringList files = m_dialog->selectedFiles();
        if (!files.isEmpty())
            return files.first();
    }
    return TPictureSaveDialogState::FileName();
}

void TQtPictureSaveDialog::Prepare(QFileDialog &dialog)
{
    m_dialog = &dialog;
    dialog.setWindowTitle(Title());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = FileDialogFilters(Filter());
    dialog.setNameFilters(filters);
    if (FilterIndex() >= 1 && FilterIndex() <= filters.size())
        dialog.selectNameFilter(filters.at(FilterIndex() - 1));
    dialog.setDefaultSuffix(DefaultExt());
    const QString proposed = TPictureSaveDialogState::FileName();
    const QFileInfo info(proposed);
    if (info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog](const QString &filter) {
            TPictureSaveDialogState::SetFilterIndex(int(dialog.nameFilters().indexOf(filter)) + 1);
            TypeChanged();
        });
}

void TQtPictureSaveDialog::Accept(QFileDialog &dialog)
{
    const QStringList files = dialog.selectedFiles();
    TPictureSaveDialogState::SetFileName(files.isEmpty() ? QString() : files.first());
    const int index = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    if (index >= 0)
        TPictureSaveDialogState::SetFilterIndex(index + 1);
}

bool TQtPictureSaveDialog::Execute()
{
    if (IsNonInteractive()) {
        LogNonInteractive(Title(), TPictureSaveDialogState::FileName(), mrCancel);
        return false;
    }
    QWidget *owner = m_owner ? m_owner.data() : QApplication::activeWindow();
    QFileDialog dialog(owner);
    Prepare(dialog);
    const bool confirmed
        = RunSystemDialog([&dialog] { return dialog.exec() == QDialog::Accepted; });
    if (confirmed)
        Accept(dialog);
    m_dialog = nullptr;
    return confirmed && !TPictureSaveDialogState::FileName().isEmpty();
}

void RegisterPictureExportServices()
{
    SetPictureSaveDialogFactory([] { return std::make_unique<TQtPictureSaveDialog>(); });
    TDrawingFileConverter::SetBitmapRenderer(&RenderDrawingToBitmap);
}
