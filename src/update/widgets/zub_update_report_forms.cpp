/*
 * Builds two windows that list update reports and pass the chosen report files to OpenDocument. In
 * the first, SetUpdates determines the folders and FillGrid lists the sub-folders found, whose
 * names ShowRow turns back into paths. In the second, SetReports takes this run's reports,
 * CopyReports puts them into the configured store, and FillList shows that store or, without one,
 * the run's own folders. SetUpdates or SetReports has to run before exec, because the constructors
 * leave the lists empty. Both windows keep their folder choice under one configuration key, so a
 * store chosen in one is found by the other.
 */
#include "update/widgets/zub_update_report_forms.h"

#include "update/widgets/zub_update_folder_choice.h"
#include "update/update_logging.h"
#include "update/zub_update_signing.h"
#include "update/zub_installed_updates.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_display_format.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

QString ReportOf(const QString &folder)
{
    // Only joins the path and does not look at the disk, so callers test isFile() on the result
    // before they open or date it.
    return QDir(folder).filePath(UpdateReportFileName.toString());
}

// Writes without trailing separators, the same form Folder() and ChooseExtraFolder work with.
void StoreReportFolder(TZubConfig &config, const QString &folder)
{
    zubconfig::InUpdate(config, [&] {
        config.WriteFileName(
            DestUpdateReportFolderKey.toString(), WithoutTrailingSeparators(folder));
    });
}

// The sub-folders of a folder, in the order the listing gives.
QStringList SubFolders(const QString &folder)
{
    // A folder that does not exist gives an empty list, so the grid or list built from it is
    // simply empty.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
}

// The numbers of this run's updates whose report lies in the folder the
// update left it in.
QStringList RunReports(const QMap<QString, QString> &reports)
{
    QStringList numbers;
    // QMap walks its keys in string order, not by number: the keys "9" and "10" come out as "10",
    // "9".
    for (auto it = reports.cbegin(); it != reports.cend(); ++it) {
        if (QFileInfo(ReportOf(it.value())).isFile())
            numbers.append(it.key());
    }
    return numbers;
}

// FillList puts the same word in front of each list entry as a literal, and ShowSelected resolves
// that entry against Folder(). The two spellings have to stay equal, or stored reports are no
// longer found.
const QString StoreFolderName = u"update"_s;

} // namespace

QString GetUpdateReportsFolder(TZubConfig &config)
{
    return GetUpdateReportFolder(config);
}

// --- mode 1 --------------------------------------------------------------------------------------

TFormShowUpdateReportNew::TFormShowUpdateReportNew(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormShowUpdateReportNew"_s);
    setWindowTitle(u"!!Updatereport anzeigen"_s);
    auto *layout = new QVBoxLayout(this);
    gridReports = new QTableWidget(0, 3, this);
    gridReports->setObjectName(u"gridReports"_s);
    gridReports->setHorizontalHeaderLabels({ TranslateW(u"!!Update-Nr"_s),
        TranslateW(u"!!Erstellt am"_s), TranslateW(u"!!Installiert am"_s) });
    gridReports->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridReports->setSelectionMode(QAbstractItemView::SingleSelection);
    gridReports->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridReports->verticalHeader()->hide();
    gridReports->horizontalHeader()->setStretchLastSection(true);
    // A double click opens its own row whatever the check marks say; the show button goes by the
    // check marks alone.
    connect(gridReports, &QTableWidget::cellDoubleClicked, this,
        [this](int row, int) { ShowRow(row); });
    layout->addWidget(gridReports, 1);
    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetDialogStyle(dsInfo);
    ButtonPanel->SetButtonsVisible({ btOK });
    ButtonPanel->SetCustomButtonsLeft(true);
    btnShow = ButtonPanel->AddCustomButton(u"btnShow"_s, u"!!Anzeigen"_s, 125);
    btnShow->OnClick = [this](QObject *) { ShowChecked(); };
    btnExtraDir = ButtonPanel->AddCustomButton(u"btnExtraDir"_s, u"!!Zusätzliche Ablage"_s, 125);
    btnExtraDir->OnClick = [this](QObject *) { ChooseExtraFolder(); };
    ButtonPanel->SetOnClickOk([this](QObject *) { accept(); });
    layout->addWidget(ButtonPanel);
    InitForm();
    resize(520, 360);
}

void TFormShowUpdateReportNew::SetUpdates(const QStringList &numbers)
{
    m_numbers = numbers;
    TZubConfig &config = *GetConfig();
    // The folders have to be known before FillGrid, which reads m_reportsFolder.
    // PrepareUpdateReportFolder also comes first, so that reports it brings over are already
    // listed.
    m_reportsFolder = GetUpdateReportsFolder(config);
    m_extraFolder = config.ReadFileName(DestUpdateReportFolderKey.toString(), QString());
    PrepareUpdateReportFolder(config);
    FillGrid();
}

void TFormShowUpdateReportNew::FillGrid()
{
    gridReports->setUpdatesEnabled(false);
    // Dropping the rows deletes their items too, so every refill clears the check marks.
    gridReports->setRowCount(0);
    for (const QString &number : SubFolders(m_reportsFolder)) {
        const int row = gridReports->rowCount();
        gridReports->insertRow(row);
        auto *item = new QTableWidgetItem(number);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        gridReports->setItem(row, 0, item);
        // A sub-folder without a report file still gets a row, with "-" in both date columns;
        // ShowRow then does nothing for it.
        const QFileInfo report(ReportOf(QDir(m_reportsFolder).filePath(number)));
        QString created = u"-"_s;
        QString installed = u"-"_s;
        if (report.isFile()) {
            created = DisplayDateTimeText(report.lastModified());
            // the file system's birth time where it keeps one
            const QDateTime birth = report.birthTime();
            // Without a valid birth time both date columns show the same moment, the last
            // modification.
            installed = DisplayDateTimeText(birth.isValid() ? birth : report.lastModified());
        }
        gridReports->setItem(row, 1, new QTableWidgetItem(created));
        gridReports->setItem(row, 2, new QTableWidgetItem(installed));
    }
    gridReports->setUpdatesEnabled(true);
}

void TFormShowUpdateReportNew::ShowRow(int row)
{
    if (row < 0 || row >= gridReports->rowCount())
        return;
    // The text of column 0 is the sub-folder's name and the only link from a row to its report.
    // Changing how the number is displayed would break this path.
    const QString report
        = ReportOf(QDir(m_reportsFolder).filePath(gridReports->item(row, 0)->text()));
    if (QFileInfo(report).isFile())
        OpenDocument(report);
}

void TFormShowUpdateReportNew::ShowChecked()
{
    for (int row = 0; row < gridReports->rowCount(); ++row) {
        if (gridReports->item(row, 0)->checkState() == Qt::Checked)
            ShowRow(row);
    }
}

void TFormShowUpdateReportNew::ChooseExtraFolder()
{
    QString chosen;
    if (!ChooseUpdateFolder(this, windowTitle(), m_extraFolder, chosen))
        return;
    chosen = WithoutTrailingSeparators(chosen);
    // Compares cleaned paths, so another spelling of the same folder, such as "/a/./b" for "/a/b",
    // counts as no change and neither writes the configuration nor refills the grid.
    if (QDir::cleanPath(chosen) == QDir::cleanPath(m_extraFolder))
        return;
    m_extraFolder = chosen;
    // Only a folder that exists is written to the configuration.
    if (QFileInfo(chosen).isDir())
        StoreReportFolder(*GetConfig(), chosen);
    FillGrid();
}

void ShowUpdateReportsNew(QWidget *owner, const QStringList *numbers)
{
    TFormShowUpdateReportNew form(owner);
    form.SetUpdates(numbers != nullptr ? *numbers : QStringList());
    form.exec();
}

// --- mode 0 --------------------------------------------------------------------------------------

TFormShowUpdateReport::TFormShowUpdateReport(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormShowUpdateReport"_s);
    setWindowTitle(u"!!Updatereport anzeigen"_s);
    auto *layout = new QVBoxLayout(this);
    PG_Control = new QTabWidget(this);
    PG_Control->setObjectName(u"PG_Control"_s);
    tsh_ShowReport = new QWidget(PG_Control);
    tsh_ShowReport->setObjectName(u"tsh_ShowReport"_s);
    auto *reportPage = new QVBoxLayout(tsh_ShowReport);
    Lbx_Reports = new QListWidget(tsh_ShowReport);
    Lbx_Reports->setObjectName(u"Lbx_Reports"_s);
    reportPage->addWidget(Lbx_Reports);
    PG_Control->addTab(tsh_ShowReport, u"!!Updatereports"_s);
    tsh_Config = new QWidget(PG_Control);
    tsh_Config->setObjectName(u"tsh_Config"_s);
    auto *configPage = new QVBoxLayout(tsh_Config);
    configPage->addWidget(new QLabel(u"!!Ablageverzeichnis für die Updatereports"_s, tsh_Config));
    auto *row = new QHBoxLayout;
    Fne_UpdReportPath = new QLineEdit(tsh_Config);
    Fne_UpdReportPath->setObjectName(u"Fne_UpdReportPath"_s);
    Fne_UpdReportPathButton = new QToolButton(tsh_Config);
    Fne_UpdReportPathButton->setObjectName(u"Fne_UpdReportPathButton"_s);
    Fne_UpdReportPathButton->setText(u"..."_s);
    connect(Fne_UpdReportPathButton, &QToolButton::clicked, this, [this] { ChooseFolder(); });
    row->addWidget(Fne_UpdReportPath, 1);
    row->addWidget(Fne_UpdReportPathButton);
    configPage->addLayout(row);
    configPage->addStretch();
    PG_Control->addTab(tsh_Config, u"!!Dateiablage"_s);
    // Connected after both addTab calls: adding the first page already emits currentChanged, and
    // PageChanged uses Btn_show, which is created further down.
    connect(PG_Control, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    layout->addWidget(PG_Control, 1);

    auto *buttons = new QHBoxLayout;
    Btn_show = new QPushButton(u"!!Anzeigen"_s, this);
    Btn_show->setObjectName(u"Btn_show"_s);
    Btn_Save = new QPushButton(u"!!Einstellungen speichern"_s, this);
    Btn_Save->setObjectName(u"Btn_Save"_s);
    btn_Close = new QPushButton(u"!!Abbruch"_s, this);
    btn_Close->setObjectName(u"btn_Close"_s);
    btn_Close->setDefault(true);
    buttons->addWidget(Btn_show);
    buttons->addWidget(Btn_Save);
    buttons->addStretch();
    buttons->addWidget(btn_Close);
    layout->addLayout(buttons);
    connect(Btn_show, &QPushButton::clicked, this, [this] { ShowSelected(); });
    connect(Btn_Save, &QPushButton::clicked, this, [this] { SaveFolder(); });
    connect(btn_Close, &QPushButton::clicked, this, [this] { reject(); });
    InitForm();
    resize(480, 340);
}

QString TFormShowUpdateReport::Folder() const
{
    return WithoutTrailingSeparators(Fne_UpdReportPath->text().trimmed());
}

void TFormShowUpdateReport::SetReports(const QMap<QString, QString> *reports)
{
    m_reports = reports != nullptr ? *reports : QMap<QString, QString>();
    // The edit is filled first because Folder() reads the path from it, and the lines below,
    // CopyReports and FillList all go through Folder().
    Fne_UpdReportPath->setText(
        GetConfig()->ReadFileName(DestUpdateReportFolderKey.toString(), QString()));
    // At this point any non-empty path counts as configured, even if the folder does not exist
    // yet; CopyReports creates the target folders it needs. SaveFolder and PageChanged are
    // stricter and ask for an existing directory.
    m_configured = !Folder().isEmpty();
    if (m_configured)
        CopyReports();
    FillList();
    SelectPage();
}

void TFormShowUpdateReport::CopyReports()
{
    const QString store = Folder() + u'/' + StoreFolderName;
    for (auto it = m_reports.cbegin(); it != m_reports.cend(); ++it) {
        const QDir source(it.value());
        // the number names a folder of the store and nothing outside it
        QString refusal;
        const QString target = TryResolveUpdateName(it.key(), store, &refusal);
        // An empty target means the number was refused. Only that update is skipped, with the
        // reason logged, and the others are still copied.
        if (target.isEmpty()) {
            qCWarning(lcUpdate).noquote() << refusal;
            continue;
        }
        QDir().mkpath(target);
        // Takes only the files directly in the report folder; sub-folders are not copied.
        for (const QString &file : source.entryList(QDir::Files)) {
            const QString to = QDir(target).filePath(file);
            // QFile::copy never overwrites, so without this a report copied by an earlier run
            // would stay and the new one would be dropped.
            QFile::remove(to);
            // a report that cannot be copied stays out of the store
            if (!QFile::copy(source.filePath(file), to))
                qCInfo(lcUpdate).noquote() << "update report not copied:" << source.filePath(file);
        }
    }
}

void TFormShowUpdateReport::FillList()
{
    Lbx_Reports->clear();
    // without a folder of their own: this run's reports where the update
    // left them, to be read at once; the storage page keeps them for later
    m_listedFromRun = !m_configured;
    const QStringList numbers
        = m_configured ? SubFolders(Folder() + u'/' + StoreFolderName) : RunReports(m_reports);
    for (const QString &number : numbers) {
        // The entry's text doubles as its path below the store: number 4711 becomes "update/4711",
        // which ShowSelected joins to Folder() or cuts back to "4711".
        auto *item = new QListWidgetItem(u"update/"_s + number, Lbx_Reports);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(0, 17));
    }
}

void TFormShowUpdateReport::SelectPage()
{
    const bool listed = m_configured || !RunReports(m_reports).isEmpty();
    Btn_show->setEnabled(listed);
    // Changing the page emits currentChanged and so runs PageChanged, which sets m_configured anew
    // from the edit.
    PG_Control->setCurrentWidget(listed ? tsh_ShowReport : tsh_Config);
}

void TFormShowUpdateReport::ShowSelected()
{
    for (int i = 0; i < Lbx_Reports->count(); ++i) {
        QListWidgetItem *item = Lbx_Reports->item(i);
        // An entry counts when it is checked or merely highlighted, so a single report can be
        // opened without checking it.
        if (item->checkState() != Qt::Checked && !item->isSelected())
            continue;
        // Goes by how the list was filled, not by m_configured, which PageChanged can change
        // without refilling the list. For a run's list, section() drops the part before the first
        // slash, so "update/4711" looks up key "4711" in m_reports; otherwise the path is Folder()
        // + "/update/4711/UpdateReport.html".
        const QString report = m_listedFromRun
            ? ReportOf(m_reports.value(item->text().section(u'/', 1)))
            : ReportOf(QDir(Folder()).filePath(item->text()));
        if (QFileInfo(report).isFile())
            OpenDocument(report);
    }
}

void TFormShowUpdateReport::ChooseFolder()
{
    const QString folder = Folder();
    bool counts = false;
    QString start = folder;
    if (!folder.isEmpty()) {
        // A folder already there counts even if the dialog is cancelled, so the button also
        // confirms a typed path. A missing one is created for the dialog to start in, but counts
        // only once it is chosen there; after a cancel nothing is saved.
        counts = QFileInfo(folder).isDir();
        if (!counts)
            QDir().mkpath(folder);
    }
    QString chosen;
    if (ChooseUpdateFolder(this, TranslateW(u"!!Ordner wählen"_s), start, chosen)) {
        Fne_UpdReportPath->setText(chosen);
        counts = QFileInfo(chosen).isDir();
    }
    if (!counts)
        return;
    SaveFolder();
    m_configured = true;
    CopyReports();
    FillList();
    SelectPage();
}

void TFormShowUpdateReport::SaveFolder()
{
    // The path is stored as it stands, even when empty or not existing; copying and listing need
    // an existing directory.
    StoreReportFolder(*GetConfig(), Folder());
    // the store named now takes this run's reports at once
    m_configured = !Folder().isEmpty() && QFileInfo(Folder()).isDir();
    if (m_configured) {
        CopyReports();
        FillList();
    }
    SelectPage();
}

void TFormShowUpdateReport::PageChanged()
{
    m_configured = !Folder().isEmpty() && QFileInfo(Folder()).isDir();
    const bool listed = m_configured || !RunReports(m_reports).isEmpty();
    Btn_show->setEnabled(listed);
    // The test for the current page ends the recursion: SelectPage switches to the storage page,
    // which calls PageChanged once more, and that call finds tsh_Config current and stops. With
    // nothing to list, the report page therefore cannot stay open.
    if (!listed && PG_Control->currentWidget() != tsh_Config)
        SelectPage();
}

bool ShowUpdateReports(QWidget *owner, const QMap<QString, QString> *reports)
{
    TFormShowUpdateReport form(owner);
    form.SetReports(reports);
    form.exec();
    // The result does not depend on how the window was closed or whether a report was opened.
    return true;
}
