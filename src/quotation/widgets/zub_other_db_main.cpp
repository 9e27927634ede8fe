/*
 * Keeps a page's own database in step with the catalogue's. The state hangs on m_configured: while
 * it is false, the separate configuration is opened on a throw-away project name in the temporary
 * folder; opening a remembered project or confirming the wizard removes that file and sets the
 * flag. OpenRemembered resolves the stored name and may switch to a copy in the user's folder,
 * while Connect goes through the wizard. DatabaseChanged then opens or closes the separate
 * database, and CheckVersion either accepts it, converts it or falls back to StartUnconfigured.
 */
#include "quotation/widgets/zub_other_db_main.h"

#include "quotation/widgets/zub_konvert_database.h"
#include "quotation/widgets/zub_other_db_wizard.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "model/zub_data_dictionary.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

TFormOtherDBMain::TFormOtherDBMain(QWidget *owner)
    : TZubViewerForm(owner)
{
    // ConvertRecord is pure virtual here, but the lambda calls it only when a conversion runs,
    // long after the subclass has been constructed.
    RunConversion = [this](TZubDbsBase &database, double version) {
        // the contents are converted without a table choice; the page
        // completes the rows it knows
        return RunDatabaseConversion(this, &database, version, false,
            [this](const QString &table, TZubRecord &record) { ConvertRecord(table, record); });
    };
    // The lambda reads m_lastProject when it is called, so the wizard gets the project left most
    // recently and not the empty name of construction time.
    RunWizard = [this](const TZubDataBaseDescription &dictionary, TOtherDBHelper &kind) {
        return RunOtherDBWizard(this, dictionary, GetConfig(), &kind, m_lastProject);
    };
}

// The name is empty once a project is configured, so a real project file is not removed here. The
// separate database is not touched either: GetOtherDbs belongs to the subclass, whose part is
// already gone.
TFormOtherDBMain::~TFormOtherDBMain()
{
    if (!m_temporaryFile.isEmpty())
        QFile::remove(m_temporaryFile);
}

IZubFormConfig *TFormOtherDBMain::GetSecondConfigObject()
{
    return GetOtherConfig();
}

TZubDbsBase *TFormOtherDBMain::GetSecondDbs()
{
    return GetOtherDbs();
}

// When neither place has the file, the first name is returned although nothing is there;
// OpenRemembered tests for the file again and then starts unconfigured.
QString TFormOtherDBMain::RememberedFile()
{
    const QString file = GetConfig()->ReadFileName(ConfigKeyPath, QString());
    if (file.isEmpty() || QFileInfo(file).isFile())
        return file;
    // A relative name that came with the catalogue's project file (the
    // user's file is filled from it) names a file beside the catalogue.
    const QString stored = StoredPathToNative(GetConfig()->ReadString(ConfigKeyPath, QString()));
    if (stored.isEmpty() || IsAbsolutePath(stored))
        return file;
    // With the catalogue's project file in /cat, a stored "offer/a.qkk" is looked for as
    // /cat/offer/a.qkk.
    const QString besideCatalogue
        = AddBaseFolder(stored, QFileInfo(GetConfig()->GetConfigFileName()).absolutePath());
    return QFileInfo(besideCatalogue).isFile() ? besideCatalogue : file;
}

namespace
{

// The files a database engine leaves beside its data while it runs: they
// belong to the process that made them, never to a copy.
bool IsEngineRunFile(const QString &name)
{
    return name.endsWith(u".h2lck"_s, Qt::CaseInsensitive)
        || name.endsWith(u".lock.db"_s, Qt::CaseInsensitive)
        || name.endsWith(u".trace.db"_s, Qt::CaseInsensitive);
}

// The folder's files and subfolders into the target, which must not exist;
// the copy is made beside it and put in place whole, so that a copy that
// breaks off leaves nothing the next start would take for complete.
bool CopyFolderWhole(const QString &source, const QString &target)
{
    // The staging folder lies beside the target, so the final rename only changes a name within
    // one parent folder. Remains of an earlier broken copy are cleared first, or they would end up
    // in the new one.
    const QString staging = target + u".part"_s;
    QDir(staging).removeRecursively();
    bool ok = QDir().mkpath(staging);
    // Only files are listed, hidden ones included; their folders are made on the way, so an empty
    // subfolder does not appear in the copy.
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (ok && it.hasNext()) {
        const QString path = it.next();
        if (IsEngineRunFile(it.fileName()))
            continue;
        const QString to = staging + u'/' + QDir(source).relativeFilePath(path);
        // QFile::copy takes over the source's permissions, so a file from a read-only medium would
        // arrive read-only; the owner's read and write rights are added for the database to be
        // usable. The first failing step ends the loop.
        ok = QDir().mkpath(QFileInfo(to).absolutePath()) && QFile::copy(path, to)
            && QFile::setPermissions(to,
                QFile::permissions(to) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    ok = ok && QDir().rename(staging, target);
    if (!ok)
        QDir(staging).removeRecursively();
    return ok;
}

} // namespace

// Returns the given file whenever no copy is wanted or none can be made, so the caller always has
// a name to try.
QString TFormOtherDBMain::UsersCopyOf(const QString &file)
{
    TZubConfig *catalogue = GetConfig();
    if (file.isEmpty() || catalogue == nullptr)
        return file;
    const QFileInfo info(file);
    const QString catalogueFolder = QFileInfo(catalogue->GetConfigFileName()).absolutePath();
    // The slash on both sides keeps /data/cat2 from passing as a part of /data/cat. A project
    // directly in the catalogue's folder is left out, because the copy takes the whole folder and
    // would drag the catalogue along.
    const QString folder = info.absolutePath();
    // Only the database that came with the catalogue; one the user chose
    // elsewhere is theirs already.
    if (!(folder + u'/').startsWith(catalogueFolder + u'/') || folder == catalogueFolder)
        return file;
    // The original is used only if folder and file are both writable and the program was not
    // started from a CD.
    if (!catalogue->CdStart && IsDirectoryWritable(folder)
        && (info.permissions() & QFileDevice::WriteOwner))
        return file;
    const QString copyFolder
        = NormalizePath(catalogue->GetUserPath()) + u'/' + QFileInfo(folder).fileName();
    const QString copy = copyFolder + u'/' + info.fileName();
    // An existing copy wins over the original, so the user's own data is kept from one start to
    // the next.
    if (QFileInfo(copy).isFile())
        return copy;
    // A folder that exists without the project file is not overwritten or filled up; it counts as
    // a failure and is reported.
    if (QFileInfo::exists(copyFolder) || !QDir().mkpath(QFileInfo(copyFolder).absolutePath())
        || !CopyFolderWhole(folder, copyFolder)) {
        NotifyUser(TranslateW(u"!!Die Angebotsdatenbank konnte nicht in Ihren Datenordner kopiert werden:"_s)
                + u"\r\n"_s + copyFolder,
            mtError);
        return file;
    }
    return copy;
}

void TFormOtherDBMain::OpenRemembered()
{
    const QString file = UsersCopyOf(RememberedFile());
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        StartUnconfigured();
        return;
    }
    // The configuration moves to the real project before the temporary file is removed, since
    // until then it may still be opened on that file.
    GetOtherConfig()->OpenConfigFile(file, true);
    if (!m_temporaryFile.isEmpty()) {
        QFile::remove(m_temporaryFile);
        m_temporaryFile.clear();
    }
    m_configured = true;
}

void TFormOtherDBMain::SetConfiguredProject(const QString &fileName)
{
    GetConfig()->WriteFileName(ConfigKeyPath, fileName);
    if (!m_temporaryFile.isEmpty()) {
        QFile::remove(m_temporaryFile);
        m_temporaryFile.clear();
    }
    m_configured = true;
}

void TFormOtherDBMain::StartUnconfigured()
{
    // the project left behind is offered again when the user connects
    if (m_configured && !GetOtherConfig()->GetConfigFileName().isEmpty())
        m_lastProject = GetOtherConfig()->GetConfigFileName();
    // The database is closed before its configuration is switched to another file below.
    if (GetOtherDbs()->IsConnected())
        GetOtherDbs()->SetConnected(false);
    if (m_temporaryFile.isEmpty()) {
        // a new unused name; the file itself is not there yet
        QTemporaryFile file(QDir::tempPath() + u"/zubotherXXXXXX.qkk"_s);
        if (file.open())
            m_temporaryFile = file.fileName();
    }
    // A temporary name already in use is kept, but its file is removed, so each fall back starts
    // from an empty project.
    QFile::remove(m_temporaryFile);
    GetOtherConfig()->OpenConfigFile(m_temporaryFile, true);
    m_configured = false;
}

bool TFormOtherDBMain::EnsureConfigured(TOtherDBHelperClass kind, const QString &message)
{
    if (m_configured)
        return true;
    if (!AskUserYesNo(message + u"\r\n"_s
            + TranslateW(
                u"!!Möchten Sie eine Datenbank anlegen oder mit einer existierenden verbinden?"_s)))
        return false;
    return Connect(kind);
}

// True means that the wizard was confirmed, not that the page is still configured: a refused or
// failed conversion in CheckVersion closes the database again, and AfterFirstConnect is then left
// out.
bool TFormOtherDBMain::Connect(TOtherDBHelperClass kind)
{
    TZubDataBaseDescription dictionary;
    const std::unique_ptr<TOtherDBHelper> helper = kind(GetOtherConfig(), GetOtherDbs());
    GetConfig()->GetDataBaseDescription(dictionary);
    if (!RunWizard || !RunWizard(dictionary, *helper))
        return false;
    SetConfiguredProject(GetOtherConfig()->GetConfigFileName());
    TZubDbsBase *database = GetOtherDbs();
    if (!database->IsConnected())
        database->SetConnected(true);
    AfterConnect(false);
    CheckVersion();
    if (database->IsConnected())
        AfterFirstConnect();
    return true;
}

// The version is compared first, then the structure for the entries in SyncEntries, and the
// subclass is asked last; the first reason found is enough.
bool TFormOtherDBMain::ConversionNeeded()
{
    TZubConfig *other = GetOtherConfig();
    if (other->GetDatabaseVersion() < RequiredVersion)
        return true;
    TZubDataBaseDescription catalogue;
    GetConfig()->GetDataBaseDescription(catalogue);
    TZubDataBaseDescription separate;
    other->GetDataBaseDescription(separate);
    if (!SeparateStructureCovered(catalogue, separate, SyncEntries))
        return true;
    return NeedsConversion();
}

bool TFormOtherDBMain::CheckVersion()
{
    TZubDbsBase *database = GetOtherDbs();
    if (!database->IsConnected())
        return true;
    if (!ConversionNeeded())
        return true;
    const QString question = GetOlderVersionText() + u"\r\n"_s
        + TranslateW(
            u"!!Um weiter damit arbeiten zu können muss diese auf die aktuelle Version konvertiert werden."_s)
        + u"\r\n"_s
        + TranslateW(
            u"!!Bitte sorgen Sie dafür das keine weiteren Aktiviäten auf der Datenbank durchgeführt werden."_s)
        + u"\r\n"_s + TranslateW(u"!!Möchten Sie fortfahren?"_s);
    // No is the preset answer, so a hasty Enter does not start a conversion.
    if (AskUser(question, mtError, { mbYes, mbNo }, mbNo) != MsgDlgButtonResult(mbYes)) {
        StartUnconfigured();
        return false;
    }
    // The separate dictionary is brought into line before the conversion runs, so that the
    // conversion works with the aligned field sizes.
    AlignSeparateDictionary(*GetConfig(), *GetOtherConfig(), SyncEntries);
    const bool converted = RunConversion && RunConversion(*database, RequiredVersion);
    if (!converted) {
        // a database only partly converted is not worked on
        StartUnconfigured();
        return false;
    }
    AfterConnect(true);
    return true;
}

void TFormOtherDBMain::DatabaseChanged(TZubDbsBase *database, bool flag)
{
    TZubDbsBase *other = GetOtherDbs();
    // A change of the separate database itself goes to the base class only. Without this branch, a
    // report caused by SetConnected below would start the version check a second time.
    if (database == other) {
        TZubViewerForm::DatabaseChanged(database, flag);
        return;
    }
    TZubDbsBase *catalogue = GetDbs();
    // The separate database is open only while the catalogue is open and a project is configured;
    // with the temporary project it stays closed even if the catalogue opens.
    const bool open = catalogue && catalogue->IsConnected() && m_configured;
    if (open != other->IsConnected())
        other->SetConnected(open);
    CheckVersion();
}
