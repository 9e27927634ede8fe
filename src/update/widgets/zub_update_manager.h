#pragma once

// TFormupdateManager: the update window of update mode 0. It offers the
// applicable data, price and plug-in synchronisation updates of the update
// list and, for the checked rows, downloads all packages in one transfer,
// unpacks them all, imports all data packages and then all price packages
// (each package all or nothing, through the steps of the update import
// engine), records the installed updates and writes the message list to
// update.log in the import folder.

#include "update/widgets/zub_update_manager_base.h"

#include <QMap>
#include <QStringList>

#include <memory>

class QLabel;
class QPushButton;
class QStatusBar;
class TQKProgressBar;
class TZubStandardUpdateImporter;

class TFormupdateManager : public TZubUpdateManagerBase
{
    Q_OBJECT

public:
    explicit TFormupdateManager(QWidget *owner = nullptr);
    ~TFormupdateManager() override;

    bool Aborted = false;
    bool ListLoaded = false;
    bool CatalogChanged = false;
    bool ShowZipSize = false;

    TZubStandardUpdateImporter *Engine() const;
    QString ImportFolder() const;

    void PrepareEngine();
    void btn_CheckupdatesClick();
    bool FillGrid();
    void btnStartUpdClick();
    void RunSelected();
    void BtnBreakClick();
    void btnCloseClick();
    void BtnDownloadConfigClick();
    // The update numbers and their unpack folders of the last run.
    const QMap<QString, QString> &UpdateFolders() const { return m_folders; }

    // Deletes the files below the folder when it holds update data (a file
    // ending in .xml or .txt): all of them, or with USER\Update\KeepFiles all
    // but update.txt and the zip files; then the empty sub-folders. The
    // folder itself stays, and so does the log of the last run (update.log)
    // in it.
    void CleanImportFolder(const QString &folder);

    QLabel *lb_Update = nullptr;
    QPushButton *btn_Checkupdates = nullptr;
    QPushButton *BtnDownloadConfig = nullptr;
    QStatusBar *WebStatus = nullptr;
    TQKProgressBar *Progress = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void customEvent(QEvent *event) override;
    void UpdateStartButton() override;
    void CheckChanged() override;

private:
    class TSteps;

    void SetStatus(const QString &text);
    void Log(const QString &text, int kind);
    void Refuse(const QString &text, const QString &status, const QString &box);
    void Download(const QStringList &zips);
    void UnpackAll(const QMap<QString, QStringList> &zips);
    // True when every package went in.
    bool ImportAll();
    void SetBusy(bool busy);
    void WriteLog();

    std::unique_ptr<TSteps> m_engine;
    // update number -> unpack folder
    QMap<QString, QString> m_folders;
    bool m_transferFailed = false;
};

// Shows the manager modally over the main window in the mode; afterwards
// whether the catalogue and whether the update-marks setting changed.
void ExecuteUpdateManagerMode0(
    QWidget *mainWindow, int mode, bool &catalogChanged, bool &marksChanged);
