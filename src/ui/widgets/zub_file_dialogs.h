#pragma once

// The open and save dialogs of the program and the frame every modal system
// dialog runs in. Filters are written as "|"-separated pairs of description
// and patterns ("Texte (*.txt)|*.txt;*.text|Alle Dateien|*.*"). In
// non-interactive mode no dialog is shown and the answer is "cancelled".

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QWidget;

// Options of the open and save dialogs (the values of the classic dialog
// flags).
inline constexpr quint32 ofReadOnly = 0x00000001;
inline constexpr quint32 ofOverwritePrompt = 0x00000002;
inline constexpr quint32 ofHideReadOnly = 0x00000004;
inline constexpr quint32 ofNoChangeDir = 0x00000008;
inline constexpr quint32 ofAllowMultiSelect = 0x00000200;
inline constexpr quint32 ofPathMustExist = 0x00000800;
inline constexpr quint32 ofFileMustExist = 0x00001000;
inline constexpr quint32 ofCreatePrompt = 0x00002000;

// The longest file name the dialogs take or give (the system's path limit
// less the terminator); a longer initial name is cut.
inline constexpr int MaxDialogFileName = 4095;

// The dialog belongs to the owner's window, or to the main form. True when a
// file was chosen; fileName holds it then.
bool OpenFileDialog(QWidget *owner, const QString &defaultExtension, const QString &filter,
    const QString &initialFolder, const QString &title, QString &fileName, quint32 options = 0);
// filterIndex counts from 1 (0 = the first filter). The default extension is
// added to a name typed without one; ofOverwritePrompt asks before an existing
// file is chosen.
bool SaveFileDialog(QWidget *owner, const QString &defaultExtension, const QString &filter,
    int filterIndex, const QString &initialFolder, const QString &title, QString &fileName,
    quint32 options = 0);
// Several existing files; on success files holds them.
bool OpenFilesDialog(QWidget *owner, const QString &defaultExtension, const QString &filter,
    QStringList &files, const QString &title, const QString &initialFolder);

// The filter pairs as the name filters of QFileDialog ("Texte (*.txt *.text)").
// "*.*" stands for every file.
QStringList FileDialogFilters(const QString &filter);

// Keeps the state a modal system dialog may disturb: the active window and
// the focused control, the floating-point environment (pending exceptions are
// cleared). Restores it when it goes, also after an exception.
class TSystemDialogState
{
public:
    TSystemDialogState();
    ~TSystemDialogState();
    TSystemDialogState(const TSystemDialogState &) = delete;
    TSystemDialogState &operator=(const TSystemDialogState &) = delete;

private:
    struct TData;
    std::unique_ptr<TData> m_data;
};

// Runs a modal system dialog (a callable) and answers its result.
template <typename TDialog> auto RunSystemDialog(TDialog &&dialog)
{
    TSystemDialogState state;
    return std::forward<TDialog>(dialog)();
}
