#pragma once

// The note editor: the modal dialog in which one note is written or read:
// title, text with a length counter, category, the object the note belongs
// to, the report-back flag and attached files. It works on its own copy of
// the note and on a private folder of the extracted attachments; the notes
// list takes the edited note back only when the dialog closes with OK.

#include "relatedinfo/zub_notiz.h"

#include "ui/widgets/zub_form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QToolButton;

class TFormNotizenClientForm : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormNotizenClientForm(QWidget *owner = nullptr);
    // The extracted files and their folder go; the zip stays for the caller.
    ~TFormNotizenClientForm() override;

    TNotiz Note;
    // The full paths of the attachment files in the extraction folder.
    QStringList Attachments;
    QString AttachmentZip;
    QString UnzipFolder;
    QString TableName = QStringLiteral("NOTIZ");
    QString TextField = QStringLiteral("N_TEXT");
    // 0: no limit.
    int MaxTextLength = 0;
    bool ReadOnly = false;
    bool AttachmentsVisible = true;
    QString ExtraFilter;
    QString DialogFolder;
    bool Updating = false;
    int SelectedRow = -1;
    int SelectedCol = -1;

    QLineEdit *EditTitle = nullptr;
    QPlainTextEdit *MemoText = nullptr;
    QLabel *LabelCounter = nullptr;
    QWidget *LineAttachments = nullptr;
    QTableWidget *GridFiles = nullptr;
    QToolButton *btnAddFile = nullptr;
    QToolButton *btnDeleteFile = nullptr;
    QWidget *LineReportBack = nullptr;
    QCheckBox *CheckReportBack = nullptr;
    QWidget *LineType = nullptr;
    QRadioButton *rbPartsList = nullptr;
    QRadioButton *rbDrawing = nullptr;
    QRadioButton *rbDocument = nullptr;
    QRadioButton *rbMaterial = nullptr;
    QWidget *LineCategory = nullptr;
    QComboBox *ComboCategory = nullptr;
    QToolButton *btnSave = nullptr;
    QToolButton *btnCancel = nullptr;
    QToolButton *btnClose = nullptr;

    void LoadNote(const TNotiz &note);
    void SetReadOnly(bool on);
    void ShowNote();
    // Takes the controls into Note and packs the attachments; false when the
    // attachments are too large.
    bool SaveToNote();

    void OpenAttachments(const QString &zip);
    bool PackAttachments();
    // Copies the files into the folder; names an attachment already has
    // (compared without case) are refused and listed in one message.
    void AddFiles(const QStringList &files);
    void DeleteSelectedFile();
    // Opens the file with its program; offers to save a copy when that fails.
    void OpenFile(int index);
    // The file of a grid cell, -1 for none.
    int FileIndexAt(int row, int column) const;
    int FileColumns() const;
    void SelectFile(int index);

    void Save();
    void AddFileClick();
    void UpdateCounter();
    void UpdateTypeButtons();
    void UpdateReportBack();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TZubConfig *ConfigOrNull();
    TZubDbsBase *DatabaseOrNull();
    QString InterfaceLanguage();
    void FillFileGrid();
    void RemoveExtracted();
    void ResetReported();
    QRadioButton *TypeButton(const QString &typ) const;

    QList<QLabel *> m_labels;
};

// A tool button of the notes windows: caption translated, picture beside it.
QToolButton *NewNoteToolButton(
    QWidget *parent, const QString &name, const QString &caption, const QString &picture);
