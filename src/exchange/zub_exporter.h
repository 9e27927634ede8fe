#pragma once

// The exporter object a caller creates, fills with hooks and hands to an
// export: the base hooks and password, and the hooks of a run over several
// assemblies, each exported into a folder of its own.

#include "exchange/zub_base_exporter.h"

#include <QString>
#include <QStringList>

#include <functional>

class TQKErrorCascade;
class TZubDbs;
class TZubExportConfigAssembly;

class TZubExporter : public TZubBaseExporter
{
public:
    using TStartEvent = std::function<void(TZubExporter &exporter, bool &goOn)>;
    using TBeforeAssemblyEvent = std::function<void(
        TZubExporter &exporter, const QString &number, bool &goOn, const QString &version)>;
    using TAssemblyDoneEvent = std::function<void(TZubExporter &exporter, const QString &number,
        const QString &folder, bool success, const QString &version)>;
    using TFinishedEvent = std::function<void(TZubExporter &exporter, bool success)>;

    TZubExporter();
    ~TZubExporter() override;

    // How ExportAssemblies exports each assembly.
    enum TMode : int {
        ModeTree = 0, // with its whole structure
        ModePartsList = 1, // its own parts list
        ModePartsListAll = 2, // its parts list read with every row
    };

    // Each entry is an assembly number and version joined by TAB; each is
    // exported into a folder of its own below folder (made unique). Mode 3
    // or more does nothing.
    virtual void ExportAssemblies(TZubDbs &database, int mode, TQKErrorCascade &errors,
        bool &cancelled, const TZubExportConfigAssembly &config, QString &folder,
        const QStringList &assemblies);
    // One assembly into the folder; the graph's errors are appended to the
    // list.
    void ExportAssembly(TZubDbs &database, int mode, TQKErrorCascade &errors, bool &cancelled,
        const TZubExportConfigAssembly &config, QString &folder, const QString &version,
        const QString &number);

    TStartEvent OnStart;
    TBeforeAssemblyEvent OnBeforeAssembly;
    TAssemblyDoneEvent OnAssemblyDone;
    TFinishedEvent OnFinished;

protected:
    virtual void DoStart(bool &goOn);
    virtual void DoBeforeAssembly(const QString &number, const QString &version, bool &goOn);
    virtual void DoAssemblyDone(
        const QString &number, const QString &version, const QString &folder, bool success);
    virtual void DoFinished(bool success);
};
