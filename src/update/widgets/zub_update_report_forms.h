#pragma once

// The two windows that list the reports installed updates left and open the
// chosen ones in the desktop's program for HTML files:
//  - TFormShowUpdateReportNew (update mode 1): one row per sub-folder of the
//    project's UpdateReports folder, with the report's dates;
//  - TFormShowUpdateReport (update mode 0): the reports kept in a store the
//    user names (USER\Update\DestUpdateReportFolder), below its "update" folder.

#include "ui/widgets/zub_form.h"

#include <QMap>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TQKButtonPanel;
class TQKControlButton;

// The file every installed update leaves in its report folder.
inline constexpr QStringView UpdateReportFileName = u"UpdateReport.html";

class TFormShowUpdateReportNew : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormShowUpdateReportNew(QWidget *owner = nullptr);

    // The updates just installed (may be empty): determines the folders,
    // brings reports over from the additional store when the reports folder
    // is empty, and fills the grid.
    void SetUpdates(const QStringList &numbers);
    void FillGrid();
    // Opens the report of every checked row that has one.
    void ShowChecked();
    // Opens the report of a row.
    void ShowRow(int row);
    // The additional store: chosen in a folder dialog.
    void ChooseExtraFolder();

    const QString &ReportsFolder() const { return m_reportsFolder; }
    const QString &ExtraFolder() const { return m_extraFolder; }

    QTableWidget *gridReports = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;
    TQKControlButton *btnShow = nullptr;
    TQKControlButton *btnExtraDir = nullptr;

private:
    QStringList m_numbers;
    QString m_reportsFolder;
    QString m_extraFolder;
};

class TFormShowUpdateReport : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormShowUpdateReport(QWidget *owner = nullptr);

    // Update number -> the folder that holds that update's report files;
    // they are copied into the store when one is configured.
    void SetReports(const QMap<QString, QString> *reports);
    void FillList();
    void SelectPage();
    void ShowSelected();
    // The folder edit's button: choose (or confirm) the store.
    void ChooseFolder();
    void SaveFolder();
    void PageChanged();

    bool Configured() const { return m_configured; }
    QString Folder() const;

    QTabWidget *PG_Control = nullptr;
    QWidget *tsh_ShowReport = nullptr;
    QWidget *tsh_Config = nullptr;
    QListWidget *Lbx_Reports = nullptr;
    QLineEdit *Fne_UpdReportPath = nullptr;
    QToolButton *Fne_UpdReportPathButton = nullptr;
    QPushButton *Btn_show = nullptr;
    QPushButton *btn_Close = nullptr;
    QPushButton *Btn_Save = nullptr;

private:
    void CopyReports();

    QMap<QString, QString> m_reports;
    bool m_configured = false;
    // the list shows this run's reports where the update left them
    bool m_listedFromRun = false;
};

// Mode 1: the window over the updates handed in (none: an empty list).
void ShowUpdateReportsNew(QWidget *owner, const QStringList *numbers);
// Mode 0: the window over the reports handed in (may be null); true.
bool ShowUpdateReports(QWidget *owner, const QMap<QString, QString> *reports);
// The folder of the mode-1 reports: the project file's folder + UpdateReports.
QString GetUpdateReportsFolder(TZubConfig &config);
