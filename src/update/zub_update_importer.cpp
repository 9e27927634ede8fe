#include "update/zub_update_importer.h"

#include "update/update_logging.h"
#include "update/zub_config_update.h"
#include "update/zub_installed_updates.h"
#include "update/zub_program_update.h"
#include "update/zub_table_import.h"
#include "update/zub_update_signing.h"
#include "update/zub_update_staging.h"
#include "update/zub_update_transaction.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/archive/zub_signature.h"
#include "foundation/archive/zub_zip.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_path_copy.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/system/zub_start_ext_prg.h"
#include "foundation/system/zub_system_wrappers.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_data_dictionary.h"
#include "plugins/zub_plugin_manager.h"
#include "search/zub_lucene_merge.h"
#include "search/zub_search_index.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_hookMutex;
TPriceUpdateImport g_priceImport;
TUpdateReportsDisplay g_reportsDisplay;

QString Fmt(const QString &text, const QString &value)
{
    return WideFormat(TranslateW(text), { value });
}

const QString UpdateLogName = u"update.log"_s;

// What the report says of a table that failed: its name, and the reason
// where one was given.
QString TableFailure(const QString &table, const QString &reason)
{
    const QString text = Fmt(u"!!Die Tabelle %s wurde nicht importiert"_s, table);
    return reason.isEmpty() ? text : text + u": "_s + reason;
}

} // namespace

quint8 UpdateKindBit(const QString &letter)
{
    if (letter == u"D"_s)
        return ukData;
    if (letter == u"P"_s)
        return ukPrice;
    if (letter == u"K"_s)
        return ukSync;
    if (letter == u"A"_s)
        return ukProgram;
    if (letter == u"C"_s)
        return ukConfig;
    if (letter == u"U"_s)
        return ukCustom;
    return 0;
}

void SetPriceUpdateImport(TPriceUpdateImport import)
{
    QMutexLocker lock(&g_hookMutex);
    g_priceImport = std::move(import);
}

void SetUpdateReportsDisplay(TUpdateReportsDisplay display)
{
    QMutexLocker lock(&g_hookMutex);
    g_reportsDisplay = std::move(display);
}

TZubStandardUpdateImporter::TZubStandardUpdateImporter(QObject *owner)
    : QObject(owner)
{
    m_webClient.WithProgressDlg = false;
    m_webClient.OnFileDone = [this](int) { TransferFileDone(); };
    m_webClient.OnError = [this](int code, const QString &text) { TransferError(code, text); };
    m_webClient.OnURLNotFound = [this](const QString &url) { TransferUrlNotFound(url); };
    m_webClient.OnCancelClick = [this] { TransferCancelled(); };
    m_webClient.OnSSLAuth
        = [this](const QStringList &subject, const QStringList &issuer, const QString &status,
              bool &accept) { CheckCertificate(subject, issuer, status, accept); };
    m_webClient.OnProgress
        = [this](bool &abort, int position, int kind, const QString &message, int maximum) {
              TransferProgress(abort, position, kind, message, maximum);
          };
}

TZubStandardUpdateImporter::~TZubStandardUpdateImporter() = default;

// --- small slots ---------------------------------------------------------------------

bool TZubStandardUpdateImporter::ClearFolder(int kind, const QString &folder)
{
    Q_UNUSED(kind);
    if (!IsAbsolutePath(folder))
        return false;
    return DeleteDirectory(folder, true, false);
}

void TZubStandardUpdateImporter::Log(const QString &text, int kind)
{
    if (kind == 2)
        ++ErrorCount;
    m_runLog.append(text);
    if (OnLog)
        OnLog(text, kind, false);
}

void TZubStandardUpdateImporter::LogLines(const QStringList &lines, int kind)
{
    for (const QString &line : lines)
        Log(line, kind);
}

void TZubStandardUpdateImporter::Progress(
    bool &abort, int position, int kind, const QString &message, int maximum)
{
    if (OnProgress)
        OnProgress(abort, position, kind, message, maximum);
    if (abort)
        Aborted = true;
}

void TZubStandardUpdateImporter::TransferProgress(
    bool &abort, int position, int kind, const QString &message, int maximum)
{
    Q_UNUSED(message);
    Progress(abort, position, kind, QString(), maximum);
}

void TZubStandardUpdateImporter::TransferFileDone()
{
    if (!TransferFailed)
        Log(TranslateW(u"!!Download erfolgreich"_s), 0);
}

void TZubStandardUpdateImporter::TransferError(int code, const QString &text)
{
    TransferFailed = true;
    const QString translated = TranslateW(text);
    if (code == 2 || translated.contains(QString::number(code)))
        Log(translated, 2);
    else
        Log(TranslateW(u"!!Fehler-Statuscode: "_s) + QString::number(code) + u' ' + translated, 2);
}

void TZubStandardUpdateImporter::TransferUrlNotFound(const QString &url)
{
    TransferFailed = true;
    Log(TranslateW(u"!!URL not found: "_s) + url, 2);
}

void TZubStandardUpdateImporter::TransferCancelled()
{
    Aborted = true;
    m_webClient.Cancel();
    if (OnCancel)
        OnCancel(this);
}

void TZubStandardUpdateImporter::CheckCertificate(
    const QStringList &subject, const QStringList &issuer, const QString &status, bool &accept)
{
    Q_UNUSED(subject);
    if (accept)
        return;
    if (status.toUpper() == u"OK"_s) {
        accept = true;
        return;
    }
    QString organisation;
    for (const QString &field : issuer) {
        if (field.startsWith(u"O="_s))
            organisation = field.mid(2);
    }
    const QString text = TranslateW(u"!!Der Server hat folgendes Zertifikat geliefert"_s)
        + u"\r\n\r\n"_s + TranslateW(u"!!Aussteller:"_s) + u' ' + organisation + u"\r\n"_s
        + TranslateW(u"!!Folgende Probleme wurden für das Zertifikat ermittelt:"_s) + u"\r\n"_s
        + status + u"\r\n\r\n"_s + TranslateW(u"!!Möchen Sie die Verbindung fortsetzen?"_s);
    accept = AskUser(text, mtInformation, mbYesNo) == mrYes;
}

void TZubStandardUpdateImporter::ShowMessage(const QString &text, int kind)
{
    if (Silent) {
        Log(text, kind);
        return;
    }
    NotifyUser(text, kind == 2 ? mtError : mtInformation);
}

bool TZubStandardUpdateImporter::ImportCustomUpdate(TZubUpdateItem &, const QString &)
{
    return false;
}

void TZubStandardUpdateImporter::BeforeRun(const QStringList &) { }
void TZubStandardUpdateImporter::AfterRun(const QStringList &) { }
void TZubStandardUpdateImporter::AfterUnzip() { }
void TZubStandardUpdateImporter::AfterLoadUpdateList() { }

bool TZubStandardUpdateImporter::CheckPackage(TZubUpdateItem &, const QString &, QStringList &)
{
    return true;
}

std::unique_ptr<TImportXMLToTable> TZubStandardUpdateImporter::CreateTableImporter()
{
    return std::make_unique<TImportXMLToTable>();
}

void TZubStandardUpdateImporter::OverallProgress(int position, int count)
{
    if (OnOverallProgress)
        OnOverallProgress(1, position, count);
}

// --- folders, kinds, applicability -------------------------------------------------------

void TZubStandardUpdateImporter::PrepareFolders()
{
    if (!Config)
        throw QKException(u"TZubStandardUpdateImporter: no configuration"_s);
    ImportFolder = NormalizePath(Config->GetUserPath()) + u"/Import"_s;
    DocumentFolder = NormalizePath(Config->GetPdfPath());
    WideForceDirectories(ImportFolder);
    // Packages are unpacked here: only the user may enter it.
    QFile::setPermissions(ImportFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!DocumentFolder.isEmpty())
        WideForceDirectories(DocumentFolder);
    CatalogIdentifier = Config->ReadString(u"VIEWER\\Kennung"_s, u"XLV"_s);
}

void TZubStandardUpdateImporter::ComputeKinds()
{
    Kinds = 0;
    for (int i = 0; i < m_updates.Count(); ++i) {
        const TZubUpdateItem &item = m_updates.Items(i);
        if (item.Available)
            Kinds |= UpdateKindBit(item.UpdateType);
    }
}

void TZubStandardUpdateImporter::ComputeKindsOf(const QStringList &numbers)
{
    Kinds = 0;
    for (int i = 0; i < m_updates.Count(); ++i) {
        const TZubUpdateItem &item = m_updates.Items(i);
        if (item.Available && numbers.contains(item.Number))
            Kinds |= UpdateKindBit(item.UpdateType);
    }
}

bool TZubStandardUpdateImporter::MatchesCatalog(const TZubUpdateItem &item) const
{
    if (CatalogIdentifier.isEmpty() || CatalogIdentifier == u"XLV"_s)
        return true;
    return CatalogIdentifier.toUpper() == item.CatalogId.toUpper();
}

QString TZubStandardUpdateImporter::GetPluginParam(const QString &name)
{
    return PluginManager ? PluginManager->GetPluginParam(name) : QString();
}

void TZubStandardUpdateImporter::SetPluginParam(const QString &name, const QString &value)
{
    if (PluginManager)
        PluginManager->SetPluginParam(name, value);
}

bool TZubStandardUpdateImporter::IsNewerThanLastNumber(const TZubUpdateItem &item)
{
    const QString last = GetPluginParam(u"LastUpdateNumber"_s);
    if (last.isEmpty())
        return true;
    if (!TextToBool(GetPluginParam(u"SaveUpdateInDB"_s)))
        return true;
    return CompareNaturalTexts(item.Number, last) > 0;
}

bool TZubStandardUpdateImporter::IsApplicable(TZubUpdateItem &item)
{
    return MatchesCatalog(item) && IsNewerThanLastNumber(item);
}

void TZubStandardUpdateImporter::CollectApplicableUpdates(QStringList &list)
{
    for (int i = 0; i < m_updates.Count(); ++i) {
        if (IsApplicable(m_updates.Items(i)))
            list.append(m_updates.Items(i).Number);
    }
}

void TZubStandardUpdateImporter::RecordInstalled(const QString &number)
{
    if (!InstalledUpdates.contains(number))
        InstalledUpdates.append(number);
    if (GetPluginParam(u"SaveUpdateInDB"_s) == u"1"_s) {
        SetPluginParam(u"LastUpdateNumber"_s, number);
        InstalledUpdates = { number };
    }
    if (Config) {
        StoreInstalledUpdates(*Config, InstalledUpdates);
        const int index = m_updates.IndexOf(number);
        if (index >= 0)
            RecordHighestInstalled(*Config, m_updates.Items(index).UpdateType, number);
    }
}

// --- connection and the update list -------------------------------------------------------

void TZubStandardUpdateImporter::ApplyPluginProxy()
{
    if (!PluginManager || !PluginManager->UseProxySettingsOfPlugin())
        return;
    TConnectionConfig &c = m_webClient.ConnectionConfig();
    auto param = [this](const char16_t *name) { return GetPluginParam(QString::fromUtf16(name)); };
    c.HttpWithProxy = TextToBool(param(u"ApiUpdateDownloadWithHttpProxy"));
    c.HttpProxyHost = param(u"ApiUpdateDownloadProxyHost");
    c.HttpProxyPort = param(u"ApiUpdateDownloadProxyPort");
    c.HttpProxyUserId = param(u"ApiUpdateDownloadProxyUser");
    c.HttpProxyPassword = param(u"ApiUpdateDownloadProxyPassword");
}

void TZubStandardUpdateImporter::ApplyConnection()
{
    m_webClient.LoadConnection(*Config, u"USER\\Update"_s, umDownload);
    ApplyPluginProxy();
    if (!OfflineFolder.isEmpty()) {
        m_webClient.ConnectionConfig().FileFolder = OfflineFolder;
        m_webClient.SetProtocol(wpFile);
    }
}

bool TZubStandardUpdateImporter::ConsentToSource()
{
    const QString source = m_webClient.ConnectionConfig().PlainSource();
    if (source.isEmpty() || !Config)
        return true;
    QStringList consented = Config->ReadStrings(PlainSourceConsentKey.toString());
    if (consented.contains(source))
        return true;
    const QString question = Fmt(
        u"!!Die Updatequelle %s wird ohne Verschlüsselung erreicht: wer die Verbindung "
        u"mitliest, sieht die übertragenen Daten. Wollen Sie diese Quelle trotzdem verwenden?"_s,
        source);
    if (!Silent && AskUser(question, mtWarning, mbYesNo, mbNo) == mrYes) {
        consented.append(source);
        Config->WriteStrings(PlainSourceConsentKey.toString(), consented);
        return true;
    }
    Log(Fmt(u"!!Die unverschlüsselte Updatequelle %s wurde nicht bestätigt"_s, source), 2);
    return false;
}

bool TZubStandardUpdateImporter::DownloadFile(const QString &name, qint64 maxBytes)
{
    QString refusal;
    const QString local = TryResolveUpdateName(name, ImportFolder, &refusal);
    if (local.isEmpty()) {
        Log(refusal, 2);
        return false;
    }
    QFile::remove(local);
    TransferFailed = false;
    m_webClient.Items.Clear();
    m_webClient.LocalFolder = ImportFolder;
    m_webClient.AddJob(name, QString(), maxBytes);
    m_webClient.Cookies.Clear();
    for (const QString &pair : Cookies.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype at = pair.indexOf(u'=');
        m_webClient.Cookies.Add(
            at < 0 ? pair : pair.left(at), at < 0 ? QString() : pair.mid(at + 1));
    }
    m_webClient.Execute();
    return !m_webClient.HasError;
}

bool TZubStandardUpdateImporter::LoadUpdateList(const QString &fileName)
{
    InstalledUpdates = Config->ReadStrings(InstalledUpdatesKey.toString());
    const QString last = GetPluginParam(u"LastUpdateNumber"_s);
    if (!last.isEmpty() && TextToBool(GetPluginParam(u"SaveUpdateInDB"_s)))
        InstalledUpdates = { last };
    m_updates.Folder = NormalizePath(QFileInfo(fileName).absolutePath());
    bool result = false;
    ListRefusal.clear();
    try {
        result = m_updates.Load();
    } catch (const std::exception &e) {
        Log(GetExceptionMessage(e), 2);
        result = false;
    }
    // No row of a list that is not the vendor's is shown or used.
    if (result && !VerifyUpdateList(m_updates, AcceptedUpdateKeys(Config), &ListRefusal)) {
        Log(ListRefusal, 2);
        m_updates.Clear();
        result = false;
    }
    ComputeKinds();
    return result;
}

bool TZubStandardUpdateImporter::DownloadUpdateList()
{
    m_webClient.LocalFolder = ImportFolder;
    if (SkipListDownload)
        return true;
    if (!DownloadFile(UpdateListFileName.toString()))
        return false;
    // A source without the signed list is refused when the list is read.
    const bool failed = TransferFailed;
    const int errors = ErrorCount;
    QStringList log = m_runLog;
    const auto onLog = std::exchange(OnLog, nullptr);
    DownloadFile(UpdateListManifestName.toString());
    OnLog = onLog;
    m_runLog = log;
    ErrorCount = errors;
    TransferFailed = failed;
    return true;
}

bool TZubStandardUpdateImporter::CheckForUpdates(bool &listValid)
{
    ErrorCount = 0;
    Kinds = 0;
    Cookies.clear();
    listValid = false;
    ApplyConnection();
    if (!ConsentToSource())
        return false;

    if (!m_webClient.IsFileCon() && PluginManager) {
        if (AutoMode)
            SetPluginParam(u"UpdateCmdAuto"_s, u"1"_s);
        QString state;
        if (PluginManager->AskPluginsValue(2, QString()) == 2) {
            Cookies = GetPluginParam(u"DlgCookies"_s);
            state = GetPluginParam(u"DlgState"_s);
            if (state != u"Done"_s) {
                listValid = false;
                Log(TranslateW(u"!!Fehler beim Laden der Updatedatei."_s), 2);
                return false;
            }
        }
        SetPluginParam(u"DlgCookies"_s, Cookies);
        SetPluginParam(u"DlgState"_s, state);
    }

    const bool fetched = DownloadUpdateList();
    const QString listFile = ImportFolder + u'/' + UpdateListFileName.toString();
    if (fetched && QFileInfo::exists(listFile))
        listValid = LoadUpdateList(listFile);
    AfterLoadUpdateList();

    if (fetched && !listValid && QFileInfo::exists(listFile)) {
        ShowMessage(ListRefusal.isEmpty() ? TranslateW(u"!!Updatedatei hat falsches Format!"_s)
                                          : ListRefusal,
            2);
        return true;
    }
    if (!QFileInfo::exists(listFile)) {
        ShowMessage(TranslateW(u"!!Keine Aktualisierung vorhanden!"_s), 2);
    } else if (!HasDataUpdate() && !HasPriceUpdate() && !HasProgramUpdate() && HasSyncUpdate()) {
        SynchronizePlugins();
    }
    return fetched;
}

void TZubStandardUpdateImporter::SynchronizePlugins()
{
    Log(TranslateW(u"!!Die Plug-ins werden synchronisiert"_s), 0);
    if (PluginManager)
        PluginManager->AskPluginsValue(3, QString());
    Log(TranslateW(u"!!Aktualisierung abgeschlossen"_s), 0);
}

void TZubStandardUpdateImporter::Cancel()
{
    Aborted = true;
    m_webClient.Cancel();
}

// --- the run ---------------------------------------------------------------------------------

bool TZubStandardUpdateImporter::Run(const QStringList &numbers)
{
    Aborted = false;
    TransferFailed = false;
    m_webClient.Items.Clear();
    m_runLog.clear();
    QStringList messages;
    BeforeRun(numbers);
    ApplyConnection();
    if (!ConsentToSource())
        Aborted = true;

    TZubUpdateItem *lastItem = nullptr;
    QString lastFolder;
    for (qsizetype n = 0; n < numbers.size() && !Aborted; ++n) {
        const QString &number = numbers.at(n);
        m_webClient.Items.Clear();
        const int index = m_updates.IndexOf(number);
        if (index < 0)
            continue;
        TZubUpdateItem &item = m_updates.Items(index);
        QString folder;
        QString zipFile;
        bool done = false;
        for (int attempt = 1; attempt <= MaxDownloadAttempts; ++attempt) {
            done = DownloadAndUnpack(item, folder, zipFile);
            if (done || Aborted)
                break;
            if (attempt < MaxDownloadAttempts)
                Log(TranslateW(
                        u"!!Fehler beim Download und Entpacken der ZIP-Datei. Der Vorgang wird "
                        u"wiederholt."_s),
                    2);
        }
        if (!done)
            Aborted = true;

        if (Aborted) {
            Log(TranslateW(u"!!Datei konnte nicht heruntergeladen und entpackt werden."_s), 2);
        } else {
            Log(TranslateW(u"!!Datei erfolgreich heruntergeladen und entpackt"_s), 0);
            messages.clear();
            const bool checked = CheckPackage(item, folder, messages);
            LogLines(messages, checked ? 0 : 1);
            messages.clear();
            if (PluginManager) {
                const bool answer = PluginManager->AfterUnpackUpdate(folder, &messages);
                LogLines(messages, answer ? 0 : 1);
            }
        }
        if (!Aborted) {
            messages.clear();
            const bool allowed
                = !PluginManager || PluginManager->BeforeUpdateImport(folder, &messages);
            LogLines(messages, allowed ? 0 : 1);
            if (allowed)
                ImportUpdate(item, folder);
        }
        if (!Aborted && PluginManager) {
            messages.clear();
            const bool answer = PluginManager->AfterUpdateImport(folder, &messages);
            LogLines(messages, answer ? 0 : 1);
        }
        if (OnUpdateEnd)
            OnUpdateEnd(this, number);
        if (OnUpdateEnd2)
            OnUpdateEnd2(this, number);

        if (!folder.isEmpty())
            CopyUpdateReport(number, folder);
        lastItem = &item;
        lastFolder = folder;
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            QDir::setCurrent(ImportFolder);
            ClearFolder(UpdateKindBit(item.UpdateType), folder);
        }
        if (!zipFile.isEmpty())
            QFile::remove(zipFile);

        if (ProgramUpdatePending) {
            Config->WriteStrings(u"VIEWER\\UpdatesToDo"_s, numbers.mid(n + 1));
            break;
        }
    }

    if (SearchIndexUsed && !Aborted) {
        RebuildSearchIndex();
        Aborted = false;
    }
    if (Aborted) {
        Log(u" "_s, 0);
        Log(UpdateLogStars, 0);
        Log(TranslateW(u"!!Abbruch!"_s), 2);
        Log(UpdateLogStars, 0);
        Log(u" "_s, 0);
    } else if (Config && Config->ReadBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, false)
        && m_updates.HasDataUpdate(numbers)) {
        TUpdateReportsDisplay display;
        {
            QMutexLocker lock(&g_hookMutex);
            display = g_reportsDisplay;
        }
        if (display)
            display(*Config, numbers);
    }
    WideForceDirectories(ImportFolder);
    WriteRunLog();

    if (lastItem && ProgramUpdatePending) {
        StartProgramUpdate(*lastItem, lastFolder);
    } else if (RestartRequired) {
        ShowMessage(
            TranslateW(u"!!Aufgrund einer Konfigurationsänderung muss die Kataloganwendung neu "
                       u"gestartet werden"_s),
            0);
        Restart();
    }
    AfterRun(numbers);
    return false;
}

void TZubStandardUpdateImporter::WriteRunLog()
{
    if (m_runLog.isEmpty() || ImportFolder.isEmpty())
        return;
    QSaveFile file(ImportFolder + u'/' + UpdateLogName);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(m_runLog.join(u"\r\n"_s).toUtf8() + "\r\n");
        file.commit();
    }
}

void TZubStandardUpdateImporter::CopyUpdateReport(const QString &number, const QString &folder)
{
    const QString report = folder + u"/UpdateReport.html"_s;
    if (!QFileInfo(report).isFile() || !Config)
        return;
    try {
        PrepareUpdateReportFolder(*Config);
        QString refusal;
        const QString target
            = TryResolveUpdateName(number, GetUpdateReportFolder(*Config), &refusal);
        if (target.isEmpty()) {
            Log(refusal, 2);
            return;
        }
        WideForceDirectories(target);
        QFile::remove(target + u"/UpdateReport.html"_s);
        CopyFileWithProgress(report, target + u"/UpdateReport.html"_s, nullptr);
    } catch (const std::exception &e) {
        Log(GetExceptionMessage(e), 2);
    }
}

bool TZubStandardUpdateImporter::DownloadAndUnpack(
    TZubUpdateItem &item, QString &folder, QString &zipFile)
{
    Aborted = false;
    if (OnUpdateStart)
        OnUpdateStart(this, item.Number);
    if (OnUpdateStart2)
        OnUpdateStart2(this, item.Number);

    const QString zipName = item.GetZipFileName();
    // An older update, or one installed already, only where its signed row
    // allows it.
    const QString replay = Config ? ReplayRefusal(*Config, item) : QString();
    if (!replay.isEmpty()) {
        Log(replay, 2);
        Aborted = true;
        return false;
    }
    Log(Fmt(u"!!Download von \"%s\" gestartet"_s, zipName), 0);
    // An entry without a package name has nothing to fetch.
    if (!zipName.isEmpty())
        DownloadFile(zipName, item.SignedSize);
    if (Aborted)
        return false;

    // The package is stored under the name of the list entry, whatever the
    // address's last part says; the name must stay inside the import folder.
    QString refusal;
    zipFile = TryResolveUpdateName(zipName, ImportFolder, &refusal);
    if (zipFile.isEmpty() && !zipName.isEmpty()) {
        Log(refusal, 2);
        Aborted = true;
        return false;
    }
    if (zipFile.isEmpty() || !QFileInfo(zipFile).isFile()) {
        Log(Fmt(u"!!Datei %s nicht auf dem Server gefunden"_s, zipName), 2);
        zipFile.clear();
        Aborted = true;
        return false;
    }
    // The package is the one the vendor signed for this row.
    if (!VerifyPackageOfRow(item, zipFile, &refusal)) {
        Log(refusal, 2);
        Aborted = true;
        return false;
    }
    folder = TryResolveUpdateName(item.Number, ImportFolder, &refusal);
    if (folder.isEmpty()) {
        Log(refusal, 2);
        Aborted = true;
        return false;
    }
    if (QFileInfo(folder).isDir()) {
        Log(Fmt(u"!!Inhalt von Verzeichnis %s wurde gelöscht"_s, folder), 0);
        ClearFolder(UpdateKindBit(item.UpdateType), folder);
    } else if (WideForceDirectories(folder)) {
        Log(Fmt(u"!!Verzeichnis %s angelegt"_s, folder), 0);
    } else {
        Log(Fmt(u"!!Verzeichnis %s konnte nicht angelegt werden"_s, folder), 2);
    }
    return !Aborted && Unpack(zipFile, folder) && !Aborted;
}

bool TZubStandardUpdateImporter::Unpack(const QString &zipFile, const QString &folder)
{
    if (Aborted)
        return false;
    Log(TranslateW(u"!!Dateien werden entpackt"_s), 0);
    if (ProgressBar) {
        ProgressBar->SetMax(100);
        ProgressBar->SetVisible(true);
    }
    bool failed = false;
    bool refused = false;
    QString error;
    QStringList lines;
    // The package is authenticated before anything of it is written or
    // handed to a plug-in.
    {
        QString reason;
        bool verified = false;
        for (const QByteArray &key : AcceptedUpdateKeys(Config)) {
            if (!verified)
                verified = VerifySignedPackage(zipFile, key, &reason);
        }
        if (!verified) {
            Log(reason, 2);
            failed = true;
            error = reason;
        }
    }
    if (!failed && PluginManager && !PluginManager->BeforeUnpackUpdate(zipFile, &lines))
        refused = true;
    LogLines(lines, 2);
    if (!refused && !failed) {
        try {
            QStringList refusedEntries;
            const bool unpacked = UnzipArchive(
                zipFile, folder, ProgressBar, {},
                [this](bool &cancel, int position, int maximum, const QString &text) {
                    Progress(cancel, position, 0, text, maximum);
                },
                {}, &refusedEntries);
            if (!refusedEntries.isEmpty()) {
                Log(Fmt(u"!!Das Updatepaket %s enthält unzulässige Einträge"_s, zipFile), 2);
                ClearFolder(0, folder);
                Aborted = true;
            } else if (!unpacked) {
                Aborted = true;
            }
            // The manifest has done its work: the steps see the package's own
            // files only.
            QFile::remove(folder + u'/' + PackageManifestName.toString());
            QFile::remove(folder + u'/' + PackageManifestSignatureName.toString());
            Log(Fmt(u"!!Archiv %s entpackt!"_s, zipFile), 0);
            AfterUnzip();
        } catch (const std::exception &e) {
            failed = true;
            error = GetExceptionMessage(e);
        }
    }
    if (refused)
        Log(TranslateW(u"!!Fehler beim Entpacken"_s), 2);
    else if (failed)
        Log(Fmt(u"!!Fehler beim Entpacken: %s"_s, error), 2);
    else
        Log(TranslateW(u"!!Dateien wurden entpackt"_s), 0);
    if (ProgressBar)
        ProgressBar->SetVisible(false);
    return !refused && !failed && !Aborted;
}

bool TZubStandardUpdateImporter::ImportUpdate(TZubUpdateItem &item, const QString &folder)
{
    const QString &kind = item.UpdateType;
    if (kind == u"P"_s)
        return ImportPriceUpdate(item, folder);
    if (kind == u"D"_s)
        return ImportDataUpdate(item, folder);
    if (kind == u"A"_s)
        return ImportProgramUpdate(item, folder);
    if (kind == u"C"_s)
        return ImportConfigUpdate(item, folder);
    if (kind == u"U"_s)
        return ImportCustomUpdate(item, folder);
    return true;
}

// --- the steps -----------------------------------------------------------------------------

bool TZubStandardUpdateImporter::ImportDataUpdate(TZubUpdateItem &item, const QString &folder)
{
    Log(TranslateW(u"!!Starte Import!"_s), 0);
    bool result = false;
    QString error;
    try {
        if (!Database || !Config)
            throw QKException(u"TZubStandardUpdateImporter: no database"_s);
        TZubDataBaseDescription dictionary;
        Config->GetDataBaseDescription(dictionary);
        const QString password = GetH2DatabasePassword(*Database);
        // The documents the tables bring wait aside until every table is in.
        QString refusal;
        const QString stagingFolder
            = TryResolveUpdateName(item.Number + u".staged"_s, ImportFolder, &refusal);
        if (stagingFolder.isEmpty())
            throw QKException(refusal);
        TZubUpdateStaging staging(stagingFolder, DocumentFolder);

        Database->SetNoTimeStamp(true);
        struct TResetStamp {
            TZubDbsBase &database;
            ~TResetStamp() { database.SetNoTimeStamp(false); }
        } resetStamp { *Database };

        // All tables of the update or none.
        TZubUpdateTransaction transaction(*Database);
        // the last error a table reported, for the report of the update
        QString tableError;
        const TAbbruchCallBackFunc2 progress = [this, &tableError](bool &abort, int position,
                                                   int kind, const QString &message, int maximum) {
                  if (kind == 2 && !message.isEmpty())
                      tableError = message;
                  Progress(abort, position, kind, message, maximum);
                  if (OnProgress2)
                      OnProgress2(abort, position, kind, message, maximum);
              };
        const int count = dictionary.TableCount();
        for (int i = 0; i < count && !Aborted; ++i) {
            ProcessAppMessages();
            int rows = 0;
            const QString table = dictionary.GetTable(i)->Name;
            bool ok = false;
            tableError.clear();
            try {
                ok = ImportTableFromPackage(*Database, PluginManager, table,
                    [this] { return CreateTableImporter(); }, progress, rows, password,
                    staging.Folder(), folder);
            } catch (const std::exception &e) {
                throw QKException(TableFailure(table, GetExceptionMessage(e)));
            }
            OverallProgress(i + 1, count);
            if (!ok) {
                error = TableFailure(table, tableError);
                Aborted = true;
            }
        }
        if (Aborted) {
            transaction.Rollback();
        } else {
            // the search index is marked out of date with the data, and the
            // documents are put in place, before the update commits
            Database->InvalidateSearchIndex();
            if (!staging.PutInPlace(&error))
                throw QKException(error);
            transaction.Commit();
            staging.Keep();
            SearchIndexUsed = IsSearchIndexUsed(*Config);
            result = true;
        }
    } catch (const std::exception &e) {
        // Rolled back with the transaction; the run goes on with the next
        // update.
        error = GetExceptionMessage(e);
        result = false;
    }

    if (result) {
        TZubMergeLuceneWorker merge(
            Config->ReadBool(u"DATABASE\\Doku\\Volltext\\ExternalLucenCreation"_s, false));
        const TFullTextSettings settings = ReadFullTextSettings(*Config);
        merge.OnMessage
            = [this](bool &abort, int position, int kind, const QString &message, int maximum) {
                  Progress(abort, position, kind, message, maximum);
                  if (!message.isEmpty())
                      Log(message, kind);
              };
        merge.Password = settings.Password;
        merge.IndexPath = settings.IndexPath;
        merge.PackagePath = folder + u"/Lucene"_s;
        result = settings.IndexPath.isEmpty() || !HasIndexSegments(merge.PackagePath)
            || merge.UpdateFullTextIndex();
    }
    if (!result) {
        if (error.isEmpty())
            Log(TranslateW(u"!!Fehler beim Datenupdate"_s), 2);
        else
            Log(Fmt(u"!!Fehler beim Datenupdate: %s"_s, error), 2);
    } else {
        RecordInstalled(item.Number);
        if (!HasProgramUpdate())
            CatalogChanged = true;
    }
    if (ProgressBar)
        ProgressBar->SetVisible(false);
    return result;
}

bool TZubStandardUpdateImporter::ImportPriceUpdate(TZubUpdateItem &item, const QString &folder)
{
    if (!Config || !IsPriceDisplayActive(*Config)) {
        Log(TranslateW(
                u"!!Die Preise sind ausgeschaltet: das Preisupdate wird nicht eingespielt"_s),
            2);
        return false;
    }
    bool result = false;
    const QString priceFile = FindFirstMatchingFile(folder, QString(), lmFullRecursive);
    if (!priceFile.isEmpty()) {
        TPriceUpdateImport import;
        {
            QMutexLocker lock(&g_hookMutex);
            import = g_priceImport;
        }
        try {
            result = import
                && import(priceFile, ImportFolder + u"/price.log"_s,
                    Config->ReadBool(u"VIEWER\\Preis\\AltePreisDatei"_s, false),
                    Config->IsFillPrice());
        } catch (const std::exception &) {
            result = false;
        }
        if (result) {
            Log(TranslateW(u"!!Preisupdate erfolgreich"_s), 0);
            RecordInstalled(item.Number);
        } else {
            Log(TranslateW(u"!!Fehler beim Preisupdate"_s), 2);
        }
    }
    if (!HasProgramUpdate())
        CatalogChanged = true;
    return result;
}

bool TZubStandardUpdateImporter::ImportConfigUpdate(TZubUpdateItem &item, const QString &folder)
{
    QStringList messages;
    bool result = false;
    try {
        result = UpdateConfiguration(*Config, folder, messages, item.Number);
        if (result)
            RecordInstalled(item.Number);
        else
            Aborted = true;
    } catch (const std::exception &e) {
        Log(GetExceptionMessage(e), 2);
        Aborted = true;
    }
    LogLines(messages, 1);
    return result;
}

void TZubStandardUpdateImporter::RebuildSearchIndex()
{
    if (OnUpdateStart)
        OnUpdateStart(this, u"SEARCHINDEX"_s);
    Log(TranslateW(u"!!Suchindex erzeugen..."_s), 0);
    bool ok = false;
    try {
        if (Database)
            ok = CreateSearchIndexes(*Database, false, 0, OnIndexProgress,
                [this](const QString &text, int kind, int) { Log(text, kind); });
    } catch (const std::exception &e) {
        Log(Fmt(u"!!Fehler bei der Indexerstellung: %s"_s, GetExceptionMessage(e)), 2);
        ok = false;
    }
    if (ok)
        Log(TranslateW(u"!!Suchindex wurde erzeugt"_s), 0);
    else
        Log(TranslateW(u"!!Suchindex wurde nicht erzeugt"_s), 2);
    if (OnUpdateEnd)
        OnUpdateEnd(this, u"SEARCHINDEX"_s);
}

// --- program update and restart -------------------------------------------------------------

bool TZubStandardUpdateImporter::ImportProgramUpdate(TZubUpdateItem &item, const QString &folder)
{
    QStringList messages;
    bool result = false;
    try {
        if (Config->IsAuthoringMode()) {
            const QString projectFolder = QFileInfo(Config->GetConfigFileName()).absolutePath();
            QStringList files;
            CollectFiles(files, folder, QString(), false, true, true);
            for (const QString &relative : std::as_const(files)) {
                if (relative.toLower() == u"zub.qkk"_s)
                    continue;
                const QString target = ResolveInsideFolder(relative, projectFolder);
                if (target.isEmpty())
                    throw QKException(Fmt(
                        u"!!Die Datei %s liegt außerhalb des Projektverzeichnisses"_s, relative));
                CopyFileWithProgress(folder + u'/' + relative, target, nullptr);
            }
            RecordInstalled(item.Number);
            result = true;
        } else if (PrepareProgramUpdate(
                       *Config, folder, ExtraParameter.toString(), item.Number, messages)) {
            ProgramUpdatePending = true;
            result = true;
        }
    } catch (const std::exception &e) {
        Log(GetExceptionMessage(e), 2);
        result = false;
    }
    LogLines(messages, 1);
    return result;
}

bool TZubStandardUpdateImporter::StartProgramUpdate(TZubUpdateItem &item, const QString &folder)
{
    QStringList messages;
    bool result = false;
    try {
        result = StartUpdater(*Config, folder, ExtraParameter.toString(), messages, item.Number);
    } catch (const std::exception &e) {
        Log(GetExceptionMessage(e), 2);
        result = false;
    }
    LogLines(messages, 1);
    if (result)
        RecordInstalled(item.Number);
    return result;
}

bool TZubStandardUpdateImporter::PrepareProgramUpdate(TZubConfig &config,
    const QString &packageFolder, const QString &extraParameter, const QString &updateNumber,
    QStringList &messages)
{
    Q_UNUSED(messages);
    const QString updaterFolder = UpdaterFolder(config);
    if (!WideForceDirectories(updaterFolder) || !IsDirectoryWritable(updaterFolder))
        return false;
    // The folders on the way stay private to the user (or root).
    for (QString path = updaterFolder; path.size() > UpdaterBaseFolder().size() - 1;
         path = QFileInfo(path).absolutePath()) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (path == UpdaterBaseFolder())
            break;
    }
    DeleteDirectory(updaterFolder, false, false);
    try {
        QStringList files;
        CollectFiles(files, packageFolder, QString(), false, true, false);
        FilterFileNames(files, IgnoredCopyFiles);
        for (const QString &relative : std::as_const(files)) {
            const QString target = ResolveInsideFolder(relative, updaterFolder);
            if (target.isEmpty())
                throw QKException(
                    Fmt(u"!!Die Datei %s liegt außerhalb des Verzeichnisses"_s, relative));
            CopyFileKeepingMode(packageFolder + u'/' + relative, target);
        }
        WriteUpdaterIni(updaterFolder + u'/' + UpdaterIniName.toString(),
            CurrentUpdaterSettings(config, extraParameter, updateNumber));
        CopySupportFiles(GetProgramDir(), updaterFolder);
        if (QFileInfo(updaterFolder + u'/' + UpdaterFileName.toString()).isFile())
            return true;
        return false;
    } catch (const std::exception &) {
        DeleteDirectory(updaterFolder, false, false);
        return false;
    }
}

bool TZubStandardUpdateImporter::StartUpdater(TZubConfig &config, const QString &packageFolder,
    const QString &extraParameter, QStringList &messages, const QString &updateNumber)
{
    Q_UNUSED(packageFolder);
    Q_UNUSED(extraParameter);
    Q_UNUSED(updateNumber);
    const QString updaterFolder = UpdaterFolder(config);
    const QString updater = updaterFolder + u'/' + UpdaterFileName.toString();
    if (!QFileInfo(updater).isFile()) {
        messages.append(Fmt(u"!!Datei %s existiert nicht"_s, updater));
        return false;
    }
    const QString failed = TranslateW(u"!!Fehler bei Start von Programmupdate"_s);
    // Only an updater signed with the program's key is started.
    QString reason;
    bool verified = false;
    for (const QByteArray &key : AcceptedUpdateKeys(&config)) {
        if (!verified)
            verified = VerifySignedFile(updater, key, &reason);
    }
    if (!verified) {
        messages.append(reason);
        messages.append(failed);
        return false;
    }
    // Unpacking does not keep the mode of files: the verified updater is
    // made runnable for its owner.
    QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner);
    TQKStartExtPrg starter;
    starter.SetAppPathAndName(updater);
    starter.SetStartPath(updaterFolder);
    starter.SetArguments({ updaterFolder + u'/' + UpdaterIniName.toString() });
    starter.SetElevated(config.IsWriteProtected(false));
    QEventLoop loop;
    bool ended = false;
    starter.OnError = [&](TQKStartExtPrg *, quint32, const QString &) {
        ended = true;
        loop.quit();
    };
    starter.Execute();
    if (!ended)
        loop.exec();
    if (!starter.AppReady()) {
        if (!starter.ErrorMessage().isEmpty())
            messages.append(starter.ErrorMessage());
        messages.append(failed);
        return false;
    }
    return true;
}

bool TZubStandardUpdateImporter::StartProgram(
    const QString &verb, const QStringList &arguments, const QString &errorText)
{
    const int result = ShellExecuteVerb(GetExeName(), verb, arguments, GetProgramDir(), 1);
    if (result > 32) {
        if (OnCloseProgram)
            OnCloseProgram();
        else
            QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        return true;
    }
    ShowMessage(errorText, 2);
    return false;
}

void TZubStandardUpdateImporter::Restart()
{
    StartProgram(QString(),
        RestartArguments(
            GetCommandLineParameters(), Config ? Config->GetConfigFileName() : QString()),
        TranslateW(u"!!Fehler beim Neustart der Anwendung!"_s));
}
