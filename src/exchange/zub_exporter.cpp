/*
 * Runs an export over a list of assemblies and tells the caller's optional hooks how it goes.
 * ExportAssemblies asks the hooks for leave, makes a folder per accepted assembly and calls
 * ExportAssembly, which passes the hooks and password to a new graph that does the work. The
 * cancelled flag travels from the graph back to the loop and stops it, while errors gather in the
 * caller's list.
 */
#include "exchange/zub_exporter.h"

#include "exchange/zub_assembly_export.h"
#include "exchange/zub_export_config.h"

#include "authoring/zub_edit_settings.h"
#include "catalogue/zub_dbs.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

TZubExporter::TZubExporter() = default;
TZubExporter::~TZubExporter() = default;

void TZubExporter::DoStart(bool &goOn)
{
    // Preset, so that a missing hook, or one that leaves the flag alone, means yes; in
    // DoBeforeAssembly this also stops one refusal from carrying over to the next assembly.
    goOn = true;
    if (OnStart)
        OnStart(*this, goOn);
}

void TZubExporter::DoBeforeAssembly(const QString &number, const QString &version, bool &goOn)
{
    goOn = true;
    if (OnBeforeAssembly)
        OnBeforeAssembly(*this, number, goOn, version);
}

void TZubExporter::DoAssemblyDone(
    const QString &number, const QString &version, const QString &folder, bool success)
{
    if (OnAssemblyDone)
        OnAssemblyDone(*this, number, folder, success, version);
}

void TZubExporter::DoFinished(bool success)
{
    if (OnFinished)
        OnFinished(*this, success);
}

void TZubExporter::ExportAssembly(TZubDbs &database, int mode, TQKErrorCascade &errors,
    bool &cancelled, const TZubExportConfigAssembly &config, QString &folder,
    const QString &version, const QString &number)
{
    TDirGraphExportBaugruppe graph(database, config);
    graph.OnProgress = OnProgress;
    graph.RecordFilter = RecordFilter;
    graph.OnPrepareRecord = OnPrepareRecord;
    graph.OnFieldName = OnFieldName;
    graph.Password = Password;
    graph.ParentsFirst = config.ParentsFirst;
    // ModePartsList takes no cancelled flag, so the caller's value stays as it was.
    switch (mode) {
    case ModeTree:
        graph.ExportTree(folder, cancelled, version, number);
        break;
    case ModePartsList:
        graph.ExportPartsList(folder, version, number);
        break;
    case ModePartsListAll:
        graph.ExportPartsListAll(folder, cancelled, version, number);
        break;
    default:
        break;
    }
    errors.AddCascade(&graph.Errors());
}

void TZubExporter::ExportAssemblies(TZubDbs &database, int mode, TQKErrorCascade &errors,
    bool &cancelled, const TZubExportConfigAssembly &config, QString &folder,
    const QStringList &assemblies)
{
    cancelled = false;
    if (mode < ModeTree || mode > ModePartsListAll)
        return;
    bool goOn = true;
    DoStart(goOn);
    // A refusal here ends the run without DoFinished, and cancelled stays false.
    if (!goOn)
        return;
    for (const QString &entry : assemblies) {
        folder = NormalizePath(folder);
        // Split at the first TAB: "4711", TAB, "02" gives number 4711 and version 02; without a
        // TAB the whole entry is the number.
        const qsizetype tab = entry.indexOf(u'\t');
        const QString number = tab >= 0 ? entry.left(tab) : entry;
        const QString version = tab >= 0 ? entry.mid(tab + 1) : QString();
        DoBeforeAssembly(number, version, goOn);
        if (!goOn) {
            errors.AddError(
                TranslateW(u"!!Baugruppe wird nicht exportiert: %s"_s).replace(u"%s"_s, number));
            continue;
        }
        QStringList parts { number };
        if (!version.isEmpty())
            parts.append(version);
        QString target = folder + u'/' + MakeUniqueDirName(folder, parts);
        WideForceDirectories(target);
        ExportAssembly(database, mode, errors, cancelled, config, target, version, number);
        // Success means "not cancelled"; errors in the list do not change it.
        DoAssemblyDone(number, version, target, !cancelled);
        if (cancelled)
            break;
    }
    DoFinished(!cancelled);
}
