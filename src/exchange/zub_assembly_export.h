#pragma once

// The assembly export: an assembly of the catalogue, with its whole
// structure below it or only its own parts list, written into a folder: one
// export file per table (KATALOG, MAT, IMAGES, POOL, LINKS, ICONS, ENUM,
// ENUMLINK, DOKU, DOKULINK, PREISE, NOTIZ) in the configured syntax, and the
// sub-folders "pool", "docu", "icons", "enumicons" and "NotesAttachments"
// for the files that leave the database. The walk over the assembly graph
// hands every row, material, drawing, document, price and note it meets to
// the record-to-file writers; an assembly met again on its own path is
// reported as a recursion and not entered.

#include "exchange/zub_base_exporter.h"
#include "exchange/zub_pool_blob_writer.h"
#include "exchange/zub_record_writer.h"

#include "authoring/zub_assembly_graph.h"

#include <QString>
#include <QStringList>

#include <memory>

class TZubDbs;
class TZubExportConfigAssembly;

class TDirGraphExportBaugruppe;

// One parts-list row met by the walk.
class TDirGraphExportBaugruppeNode : public TDirectedGraphBaugruppeNode
{
public:
    explicit TDirGraphExportBaugruppeNode(TDirGraphExportBaugruppe &graph);

    // Only the assembly's head row (the first row of its parts list) stands
    // for the assembly itself; another row naming its own assembly closes a
    // recursion.
    bool IsSelfReference() const override;
    // Before the children: the head row of an assembly is written as its
    // parent row.
    void Enter(bool &abort) override;
    // Every other row is written as a child row.
    void Process(bool &processed, bool &abort) override;

private:
    bool IsHeadRow() const;

    TDirGraphExportBaugruppe &m_graph;
};

class TDirGraphExportBaugruppe : public TDirectedGraphBaugruppe
{
public:
    // Neither is owned.
    TDirGraphExportBaugruppe(TZubDbs &database, const TZubExportConfigAssembly &config);
    ~TDirGraphExportBaugruppe() override;

    // Mode 0: the assembly with its whole structure (as deep as the
    // configuration says). folder receives the normalised export folder.
    void ExportTree(
        QString &folder, bool &cancelled, const QString &version, const QString &number);
    // Mode 1: the assembly's parts list (rows the display filter hides left
    // out), each row as a parent row, without walking.
    void ExportPartsList(QString &folder, const QString &version, const QString &number);
    // Mode 2: every row of the assembly's parts list, each as a parent row.
    void ExportPartsListAll(
        QString &folder, bool &cancelled, const QString &version, const QString &number);

    // Raises "TDirGraphExportBaugruppe.OpenExportFiles: ExportConfig is
    // missing." without configuration; false (with an error entry) when a
    // folder cannot be created.
    bool OpenExportFiles(const QString &folder);
    void CloseExportFiles();

    // The row as a child row (the drawing-list column emptied) or as a
    // parent row (the assembly's drawings exported first).
    void WriteChildRow(const TZubRecord &row);
    void WriteParentRow(const TZubRecord &row);
    // The head row of the assembly from KATALOG, else one built for it; the
    // catalogue root gets the material "@EntireCatalogueMaterial@".
    TZubRecord HeadRow(const QString &number, const QString &version) const;
    // The progress message of an assembly; true when the user cancels.
    bool ReportAssembly(const QString &number);

    TQKErrorCascade &ErrorList() { return Errors(); }
    int ErrorCount = 0;
    int WarningCount = 0;
    bool DocumentsAllowed = true;
    bool PricesAllowed = true;

    // From the exporter.
    TZubBaseExporter::TProgressEvent OnProgress;
    TRecordToFileWriter::TRecordFilter RecordFilter;
    TZubBaseExporter::TPrepareRecordEvent OnPrepareRecord;
    TRecordToFileWriter::TFieldNameEvent OnFieldName;
    QString Password;
    bool ParentsFirst = false;

    QString ExportFolder;
    QString PoolFolder;
    QString DocuFolder;
    QString IconsFolder;
    QString EnumIconsFolder;
    QString NotesFolder;

protected:
    std::unique_ptr<TStringDirectedGraphNode> CreateNode() override;
    void OnError(
        const QString &message, const QStringList &path, TStringDirectedGraphNode &node) override;
    void OnCycle(
        const QString &nothing, const QStringList &path, TStringDirectedGraphNode &node) override;

private:
    void Begin();
    void AddError(const QString &text);
    template <class TWriter>
    std::unique_ptr<TWriter> MakeWriter(const QString &table, bool withCompanions);
    void SetUpWriter(TRecordToFileWriter &writer, const QString &table, bool withCompanions);
    void PrepareRecord(const QString &table, TZubRecord &row);
    void WriteRow(const TZubRecord &row, bool parent);
    void WriteNotes(const QString &kind, const QString &number, const QString &version,
        const QString &position);
    void WriteDocumentLinks(
        const QString &kVari, const QString &kVer, const QString &matNr, const QString &mVer);
    void WritePrices(const QString &matNr, const QString &mVer);
    // The assembly's drawings exported, IMAGES rows written; the list of
    // their files for the drawing-list column.
    QString ExportDrawings(const QString &number, const QString &version);
    QString ListText(const QStringList &entries) const;
    bool LanguageWanted(const QString &language) const;

    TZubDbs &m_db;
    const TZubExportConfigAssembly *m_config;
    QStringList m_languages;

    std::unique_ptr<TRecordToFileWriterIcons> m_icons;
    std::unique_ptr<TRecordToFileWriterEnumLinks> m_enumLinks;
    std::unique_ptr<TRecordToFileWriterKat> m_kat;
    std::unique_ptr<TRecordToFileWriterMat> m_mat;
    std::unique_ptr<TRecordToFileWriterImages> m_images;
    std::unique_ptr<TRecordToFileWriterLinks> m_links;
    std::unique_ptr<TRecordToFileWriterPreise> m_preise;
    std::unique_ptr<TRecordToFileWriterNotizen> m_notizen;
    std::unique_ptr<TRecordToFileWriterPool> m_pool;
    std::unique_ptr<TRecordToFileWriterDokulink> m_dokulink;
    std::unique_ptr<TRecordToFileWriterDoku> m_doku;
    std::unique_ptr<TPoolMitBlobWriter> m_poolBlobs;
    QList<TRecordToFileWriter *> m_open;
};
