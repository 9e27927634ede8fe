#pragma once

// The support tool: collects the system report, shows it read-only and lets
// the user save it or send it, with the program's failure logs zipped, to the
// support address.

#include "app/zub_system_report.h"
#include "ui/widgets/zub_form.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class TQKButtonPanel;
class TQKControlButton;
class TQKTitle;

class TFormSupport : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormSupport(QWidget *owner = nullptr);
    ~TFormSupport() override;

    QWidget *InstallDirPanel() const { return m_installPanel; }
    QLineEdit *InstallDirEdit() const { return m_edtInstallDir; }
    QCheckBox *RecursiveBox() const { return m_cbxRecursive; }
    QCheckBox *CrcBox() const { return m_cbxCRC32; }
    QPlainTextEdit *LogEdit() const { return m_edtLog; }
    TQKButtonPanel *ButtonPanel() const { return m_buttons; }
    TQKControlButton *GetDataButton() const { return m_btnGetData; }
    TQKControlButton *CancelButton() const { return m_btnCancel; }
    TQKControlButton *SaveButton() const { return m_btnSave; }
    TQKControlButton *EmailButton() const { return m_btnEmail; }

    // The lines the field shows.
    QStringList ReportLines() const;

    void BtnDoItClick();
    void btnCancelClick() { m_cancel = true; }
    void BtnSaveClick();
    void btnEmailClick();
    void BtnCloseClick() { close(); }

    // Places the tool's content into the host (itself when none).
    void EmbedInto(QWidget *parent) override;

    // Asked for the file to save to; false when the user cancels. Tests
    // replace it.
    std::function<bool(const QString &filter, const QString &extension, QString &fileName)>
        AskSaveFileName;

private:
    void SetSupportButtonsIdle(bool idle);

    QWidget *m_main = nullptr;
    TQKTitle *m_title = nullptr;
    QWidget *m_installPanel = nullptr;
    QLineEdit *m_edtInstallDir = nullptr;
    QCheckBox *m_cbxRecursive = nullptr;
    QCheckBox *m_cbxCRC32 = nullptr;
    QPlainTextEdit *m_edtLog = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QProgressBar *m_sectionProgress = nullptr;
    QProgressBar *m_fileProgress = nullptr;
    TQKButtonPanel *m_buttons = nullptr;
    TQKControlButton *m_btnGetData = nullptr;
    TQKControlButton *m_btnCancel = nullptr;
    TQKControlButton *m_btnSave = nullptr;
    TQKControlButton *m_btnEmail = nullptr;
    bool m_cancel = false;
};

// Creates the tool for the owner with the program folder as installation
// folder and checksums on, shows it modally and frees it.
void ShowSupportTool(QWidget *owner);
