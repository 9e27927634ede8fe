// The configuration update: a package's project file merged into the local
// one, the package's other files copied beside it, changed tables rebuilt.

#include "update/zub_config_update.h"
#include "update/update_logging.h"
#include "update/zub_structure_update.h"
#include "update/zub_update_importer.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_registry_fault.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_path_copy.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "foundation/text/zub_format.h"
#include "model/zub_data_dictionary.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

QStringList ConfigUpdateSections()
{
    return { u"USER"_s, u"INSTALL"_s, u"Global"_s, u"QUOTATION"_s, u"HELPFILES\\QUOTATION"_s,
        u"Custom"_s, u"PRINT"_s, u"PRINTUSER"_s, u"Plugin"_s };
}

void FilterFileNames(QStringList &list, const QStringList &names)
{
    // Going backwards keeps the indexes still to be visited valid after a removal.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (names.contains(QFileInfo(list.at(i)).fileName().toLower()))
            list.removeAt(i);
    }
}

bool IsProgramFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // The pattern is tied to the end of the name: libx.so.1.2 matches, setup.exe.txt does not. It
    // is compiled once and kept for later calls.
    static const QRegularExpression programName(
        u"\\.(exe|dll|so|so\\.[0-9.]+|sh|bat|cmd|com|jar|dylib)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (programName.match(info.fileName()).hasMatch())
        return true;
    // One execute bit is enough, whether it is set for the owner, the group or others.
    if (info.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
        return true;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Four bytes cover the longest of the three signatures. A shorter file just yields fewer bytes
    // and is compared with what it has.
    const QByteArray head = file.read(4);
    // The literal is split after \x7f because the E of ELF would otherwise be read as a further
    // hex digit.
    return head.startsWith("\x7f"
                           "ELF")
        || head.startsWith("MZ") || head.startsWith("#!");
}

namespace
{

TFieldListRepairHandler &FieldListRepair()
{
    // A static inside the function is built on first use, so a handler can be set before other
    // static objects of the program are ready.
    static TFieldListRepairHandler handler;
    return handler;
}

} // namespace

void SetFieldListRepairHandler(TFieldListRepairHandler handler)
{
    FieldListRepair() = std::move(handler);
}

void RepairFieldListsAfterStructureChange(TZubConfig &config)
{
    // The test must come first, because calling an empty std::function throws.
    if (IsRegistered(FieldListRepair(), lcUpdate, "SetFieldListRepairHandler"))
        FieldListRepair()(config);
}

QStringList CollectChangedTables(
    const TZubDataBaseDescription &package, const TZubDataBaseDescription &local)
{
    QStringList changed;
    // The loop walks the package's tables only, so a table that exists just in the local
    // dictionary is not reported and does not count as a change.
    for (int i = 0; i < package.TableCount(); ++i) {
        const TZubDataBaseTable *table = package.GetTable(i);
        const TZubDataBaseTable *localTable = local.FindTable(table->Name);
        // A table missing locally counts as changed. The order of the test also keeps a null
        // pointer from reaching SameAs.
        if (!localTable || !table->SameAs(localTable, true))
            changed.append(table->Name);
    }
    return changed;
}

namespace
{

// Replaces the key, keeping the local values that the function saves and
// puts back.
void CopyKey(TZubConfig &local, TZubConfig &package, const QString &key)
{
    local.CopyKeyFrom(package, key);
}

// Copies the package's files (all but the excluded names) to the same
// relative paths below the project folder.
void CopyPackageFiles(const QString &packageFolder, const QString &projectFolder)
{
    QStringList files;
    CollectFiles(files, packageFolder, QString(), false, true, true);
    QStringList excluded = IgnoredCopyFiles;
    // The package's project file is left out because UpdateConfiguration merges it key by key; a
    // plain copy could overwrite a local project file of the same name. It is added in lower case
    // since FilterFileNames compares lower-cased names.
    excluded.append(ConfigUpdateFileName.toString().toLower());
    FilterFileNames(files, excluded);
    // Nothing is copied when one file is not allowed.
    QStringList targets;
    for (const QString &relative : std::as_const(files)) {
        const QString source = packageFolder + u'/' + relative;
        if (IsProgramFile(source))
            throw QKException(WideFormat(
                TranslateW(u"!!Das Konfigurationsupdate darf keine Programmdatei enthalten: %s"_s),
                { relative }));
        // An empty result stands for a path outside the project folder and ends the update.
        const QString target = ResolveInsideFolder(relative, projectFolder);
        if (target.isEmpty())
            throw QKException(WideFormat(
                TranslateW(u"!!Die Datei %s liegt außerhalb des Projektverzeichnisses"_s),
                { relative }));
        // Each target has the same index as its file, which the copy loop below relies on.
        targets.append(target);
    }
    for (qsizetype i = 0; i < files.size(); ++i)
        CopyFileWithProgress(packageFolder + u'/' + files.at(i), targets.at(i), nullptr);
}

} // namespace

// The steps build on each other: copy the files, compare the dictionaries, merge the keys in one
// batch, reload, repair the field lists, rebuild the tables. The result is true when the merge
// went through and the rebuild, if one was needed, reported success. A std::exception on the way
// is logged and gives false.
bool TZubStandardUpdateImporter::UpdateConfiguration(TZubConfig &config,
    const QString &packageFolder, QStringList &messages, const QString &updateNumber)
{
    Q_UNUSED(messages);
    Q_UNUSED(updateNumber);
    const QString packageFile = packageFolder + u'/' + ConfigUpdateFileName.toString();
    // This return comes before anything is changed, so config needs no reload here.
    if (!QFileInfo(packageFile).isFile()) {
        Log(TranslateW(u"!!Konfigurationsdatei zum aktualisieren fehlt!"_s), 2);
        return false;
    }

    bool result = false;
    // Declared outside the try block so that the temporary file can be removed after a failure as
    // well.
    QString snapshotFile;
    try {
        TZubConfigExe package;
        package.OpenConfigFile(packageFile, false);
        // The package's Zub.qkk merges into the project file the program has
        // open, whatever its name: the program reads no other, and project
        // files beside it (other editions of the catalogue) are not its own.
        const QString localFile = QFileInfo(config.GetConfigFileName()).absoluteFilePath();
        const QString projectFolder = QFileInfo(localFile).absolutePath();
        TZubConfigExe local;
        local.OpenConfigFile(localFile, false);

        // Done before any key is touched: a package with a forbidden file throws here and the
        // project file keeps its contents.
        CopyPackageFiles(packageFolder, projectFolder);

        TZubDataBaseDescription packageDictionary;
        package.GetDataBaseDescription(packageDictionary);
        TZubDataBaseDescription localDictionary;
        local.GetDataBaseDescription(localDictionary);
        // The comparison has to precede the merge. Once DATABASE is copied, the local dictionary
        // is the package's own and no table would differ.
        const QStringList changed = CollectChangedTables(packageDictionary, localDictionary);
        // Also read before the merge, so names already waiting for a rebuild are kept whatever the
        // copied sections bring.
        QStringList pending = local.ReadStrings(UpdateTablesKey.toString());

        {
            local.BeginUpdate();
            // The destructor ends the batch however the block is left, so an exception from one of
            // the copies below cannot leave BeginUpdate without its EndUpdate.
            struct TEndBatch {
                TZubConfig &config;
                ~TEndBatch() { config.EndUpdate(); }
            } endBatch { local };

            // DATABASE: the package's tables and settings; the local driver
            // in use, its connection and the full-text password stay.
            const QString passwordKey = u"DATABASE\\Doku\\Volltext\\Password"_s;
            // Held in memory over the copy of DATABASE and enciphered anew when it is written
            // back.
            const QString password = local.ReadEncrypted(passwordKey, QString());
            snapshotFile = MakeTempFileName(u".qkk"_s);
            // QFile::copy refuses an existing target, so a file already standing under the
            // temporary name must go first.
            QFile::remove(snapshotFile);
            if (!QFile::copy(localFile, snapshotFile))
                throw QKException(WideFormat(
                    TranslateW(u"!!Datei %s kann nicht erstellt werden"_s), { snapshotFile }));
            // The snapshot keeps the local state readable. After the next CopyKey the driver's old
            // settings can no longer be taken from local.
            TZubConfigExe snapshot;
            snapshot.OpenConfigFile(snapshotFile, false);
            // The type names both the driver and the subkey of DATABASE that holds its settings,
            // so it is needed twice below.
            const QString type = snapshot.ReadString(u"DATABASE\\TYP"_s, u"H2Database"_s);
            CopyKey(local, package, u"DATABASE"_s);
            local.WriteEncrypted(passwordKey, password);
            local.WriteString(u"DATABASE\\TYP"_s, type);
            // With type H2Database this puts the local DATABASE\H2Database back as a whole. It
            // must follow the copy of DATABASE, which would otherwise replace it again.
            CopyKey(local, snapshot, u"DATABASE\\"_s + type);

            // The copy replaces the whole VIEWER key, so the local choice is taken out first and
            // written back after it. A value that was missing comes back as false.
            const bool cdStart = local.ReadBool(u"VIEWER\\CD-Start"_s, false);
            CopyKey(local, package, u"VIEWER"_s);
            local.WriteBool(u"VIEWER\\CD-Start"_s, cdStart);

            // These values and the installed list are read before BROVAN\Update is replaced.
            // Missing ones are written back as the defaults given here, for example 0 for
            // CryptionMode.
            const bool fixed = local.ReadBool(u"BROVAN\\Update\\Fixed"_s, false);
            const QString filterMode = local.ReadString(u"BROVAN\\Update\\CopyFilterMode"_s, {});
            const int cryptionMode = local.ReadInteger(u"BROVAN\\Update\\CryptionMode"_s, 0);
            const QString listKey = u"BROVAN\\Update\\UpdateList"_s;
            const QStringList installed = local.ReadStrings(listKey);
            try {
                CopyKey(local, package, u"BROVAN\\Update"_s);
            } catch (...) {
                // The batch is ended on this path too, so the list of installed updates is put
                // back before the error travels on to the outer handler.
                local.WriteStrings(listKey, installed);
                throw;
            }
            local.WriteStrings(listKey, installed);
            local.WriteBool(u"BROVAN\\Update\\Fixed"_s, fixed);
            local.WriteString(u"BROVAN\\Update\\CopyFilterMode"_s, filterMode);
            local.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, cryptionMode);
            // Apart from Update, only these two subkeys of BROVAN are taken from the package; its
            // other subkeys stay local.
            CopyKey(local, package, u"BROVAN\\Export\\ShopBasketSimple"_s);
            CopyKey(local, package, u"BROVAN\\IMPORT\\Preise"_s);

            for (const QString &section : ConfigUpdateSections())
                CopyKey(local, package, section);
        }
        // The merged file with its new data dictionary.
        local.Reload();
        // Caches filled before the merge may still hold old values, which the repair and the
        // rebuild must not work with.
        local.ClearCaches();
        // the lists the package did not bring follow the changed tables
        if (!changed.isEmpty()) {
            // A failed repair is only logged and does not change the result: the merge is already
            // done and the tables still have to be rebuilt to match it.
            try {
                RepairFieldListsAfterStructureChange(local);
            } catch (const std::exception &e) {
                Log(TranslateW(u"!!Die Feldlisten konnten nicht angepasst werden:"_s) + u' '
                        + GetExceptionMessage(e),
                    1);
            }
        }

        // Names already waiting keep their place and new ones follow without duplicates: A, B
        // waiting and B, C changed give A, B, C.
        for (const QString &table : changed) {
            if (!pending.contains(table))
                pending.append(table);
        }
        // Stored before the rebuild begins. If that breaks off, this list is what still names the
        // tables, since the same package would show no differences in a second run.
        local.WriteStrings(UpdateTablesKey.toString(), pending);

        result = true;
        if (!pending.isEmpty()) {
            // The program's own connection is closed while the tables are rebuilt and is opened
            // again on success and on failure.
            if (Database)
                Database->SetConnected(false);
            try {
                // The answer replaces the true set above, so a failed rebuild makes the whole
                // update fail although the keys are merged.
                result = UpdateTableStructures(
                    local, pending,
                    [this](const QString &text, int kind, bool) { Log(text, kind); },
                    [this](bool &cancel, int done, const QString &text, int total) {
                        Progress(cancel, done, 0, text, total);
                    },
                    [this](int kind, int position, int count) {
                        if (OnOverallProgress)
                            OnOverallProgress(kind, position, count);
                    });
            } catch (...) {
                // Catches exceptions of any type, so the connection is restored before the error
                // is passed on.
                if (Database)
                    Database->SetConnected(true);
                throw;
            }
            if (Database)
                Database->SetConnected(true);
        }
    } catch (const std::exception &e) {
        Log(GetExceptionMessage(e), 2);
        result = false;
    }
    // The name is still empty when the failure came before the snapshot was prepared.
    if (!snapshotFile.isEmpty())
        QFile::remove(snapshotFile);

    // Needed after a failure too: local is an object of its own on the same project file, and
    // config does not hold the values it wrote.
    config.Reload();
    config.ClearCaches();
    if (OnOverallProgress)
        OnOverallProgress(0, 0, 0);
    if (ProgressBar)
        ProgressBar->SetVisible(false);
    return result;
}
