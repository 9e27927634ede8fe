/*
 * Writes a catalogue's assemblies to one export file per table, plus folders for drawings,
 * documents and icons. The Export methods reset the counts, open the writers that the
 * configuration asks for, send rows through them and close them again. In a tree walk the graph's
 * nodes drive the work: entering an assembly writes its head row, processing a node writes a child
 * row, and both end in WriteRow, which pulls in notes, document links, prices and material.
 * Optional outputs are null writers, which the Write methods test before use. Problems go to the
 * shared error list and counters, so that one bad record need not end the run.
 */
#include "exchange/zub_assembly_export.h"

#include "exchange/zub_export_config.h"
#include "exchange/zub_export_syntax.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "model/zub_catalogue_schema.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// Stands in for the material number of the catalogue root, which has no material of its own to
// name.
const QString RootMaterial = u"@EntireCatalogueMaterial@"_s;

// The root of the whole catalogue is number "0" with an empty version; "0" with version "A" is an
// ordinary assembly.
bool IsRoot(const QString &number, const QString &version)
{
    return number == u"0"_s && version.isEmpty();
}

} // namespace

// --- TDirGraphExportBaugruppeNode ---------------------------------------------------------

TDirGraphExportBaugruppeNode::TDirGraphExportBaugruppeNode(TDirGraphExportBaugruppe &graph)
    : m_graph(graph)
{
}

// A head row is stored as the first row of its own assembly, so its source and target keys are
// equal. The index and HasHeadRow tests tell it apart from a later row that really does contain
// its own assembly, which has equal keys too. The null test must stay ahead of the iterator calls.
bool TDirGraphExportBaugruppeNode::IsHeadRow() const
{
    return SourceKey == TargetKey && Iterator != nullptr && Iterator->Index() == 0
        && Iterator->HasHeadRow();
}

// A head row points at its own assembly by design; answering true marks that as expected, while a
// later row with equal keys gets false.
bool TDirGraphExportBaugruppeNode::IsSelfReference() const
{
    return IsHeadRow();
}

// Writes the assembly's own row and exports its drawings when the walk enters it. Nodes that are
// not head rows, or that have no record, pass through with abort false.
void TDirGraphExportBaugruppeNode::Enter(bool &abort)
{
    abort = false;
    if (!IsHeadRow() || GetRecord() == nullptr)
        return;
    const TZubRecord &row = *GetRecord();
    // A cancel is handed back through abort, but the head row of the current assembly is still
    // written below.
    abort = m_graph.ReportAssembly(row.ValueOrEmpty(u"K_VARI"_s));
    // The row is read afresh through HeadRow from its key, not taken from the node's record.
    m_graph.WriteParentRow(
        m_graph.HeadRow(row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s)));
}

// Writes the child rows. Head rows are left out because Enter has already written them, and they
// would otherwise appear twice; the start node and nodes without a record give no row.
void TDirGraphExportBaugruppeNode::Process(bool &processed, bool &abort)
{
    processed = true;
    abort = false;
    if (Start || IsHeadRow() || GetRecord() == nullptr)
        return;
    m_graph.WriteChildRow(*GetRecord());
}

// --- TDirGraphExportBaugruppe --------------------------------------------------------------

TDirGraphExportBaugruppe::TDirGraphExportBaugruppe(
    TZubDbs &database, const TZubExportConfigAssembly &config)
    : m_db(database)
    , m_config(&config)
{
}

// Closes the files when an exception has left an export early. After a normal export the list of
// open writers is empty and there is nothing left to do.
TDirGraphExportBaugruppe::~TDirGraphExportBaugruppe()
{
    CloseExportFiles();
}

std::unique_ptr<TStringDirectedGraphNode> TDirGraphExportBaugruppe::CreateNode()
{
    return std::make_unique<TDirGraphExportBaugruppeNode>(*this);
}

// Keeps the counter and the list in step; adding to Errors() directly would leave ErrorCount,
// which the progress text shows, too low.
void TDirGraphExportBaugruppe::AddError(const QString &text)
{
    ++ErrorCount;
    Errors().AddError(text);
}

void TDirGraphExportBaugruppe::OnError(
    const QString &message, const QStringList &, TStringDirectedGraphNode &)
{
    AddError(message);
}

// The path is taken from the graph's current position, so this has to run while the walk still
// stands on the cycle. The cycle is recorded as an error and does not throw.
void TDirGraphExportBaugruppe::OnCycle(
    const QString &, const QStringList &, TStringDirectedGraphNode &)
{
    QString path;
    GetPathText(path);
    AddError(TranslateW(u"!!Rekursion entdeckt!"_s) + u' ' + TranslateW(u"!!Baugruppenpfad:"_s)
        + u' ' + path);
}

// Shows the current path, the number and both counts, and returns whether the user cancelled.
// Without a progress callback an export cannot be cancelled here.
bool TDirGraphExportBaugruppe::ReportAssembly(const QString &number)
{
    if (!OnProgress)
        return false;
    QString path;
    GetPathText(path);
    const QString text = path + u' ' + number + u"\r\n"_s + TranslateW(u"!!Fehleranzahl:"_s) + u' '
        + QString::number(ErrorCount) + u"\r\n"_s + TranslateW(u"!!Warnungen:"_s) + u' '
        + QString::number(WarningCount);
    // Starts as false, so a callback that leaves the flag alone lets the export go on.
    bool cancel = false;
    OnProgress(cancel, 0, text, 0);
    return cancel;
}

// An empty list means all languages. With a list of DE and EN, "de" passes, but a record with an
// empty language does not; callers that want to keep language-neutral records must test for that
// themselves, as ExportDrawings does.
bool TDirGraphExportBaugruppe::LanguageWanted(const QString &language) const
{
    return m_languages.isEmpty() || m_languages.contains(language, Qt::CaseInsensitive);
}

// No entries give an empty text, not an empty pair of brackets. With "(", ";" and ")" as the
// syntax, A and B become "(A;B)".
QString TDirGraphExportBaugruppe::ListText(const QStringList &entries) const
{
    if (entries.isEmpty())
        return QString();
    const TZubExportFileSyntax &syntax = *m_config->Syntax();
    return syntax.ListOpen() + entries.join(syntax.ListSeparator()) + syntax.ListClose();
}

// Brings a row into the configured column order just before it is written. With the fields
// K_MATNR, K_VARI configured, a row of K_VARI, K_LFDNR and a column X_FILE unknown to the
// dictionary becomes K_MATNR, K_VARI, X_FILE: K_LFDNR is dropped, and a configured field missing
// from the row is added empty. Without configured fields the row stays as it is.
void TDirGraphExportBaugruppe::PrepareRecord(const QString &table, TZubRecord &row)
{
    // Gives the callback a sign of life for each row; a cancel set here is ignored, since
    // cancelling is handled in ReportAssembly.
    if (OnProgress) {
        bool ignored = false;
        OnProgress(ignored, 0, QString(), 0);
    }
    TStuecklistenFelder fields;
    m_config->FieldsForTable(m_db.GetConfig(), table, fields);
    const IRefZubDataBaseDescription dictionary = m_db.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseTable *description = dictionary->GetDescription()->FindTable(table);
    if (fields.Count() > 0) {
        TZubRecord rebuilt;
        for (int i = 0; i < fields.Count(); ++i) {
            const QString name = fields.GetFeld(i)->GetFieldName();
            rebuilt.SetValue(name, row.ValueOrEmpty(name));
        }
        // fields the dictionary does not know (the _FILE columns) follow
        for (int i = 0; i < row.FieldCount(); ++i) {
            const TZubField *field = row.GetField(i);
            // If the table itself is unknown to the dictionary, no field can be looked up and all
            // of them are carried over.
            if (!description || !description->FindField(field->Name()))
                rebuilt.SetValue(field->Name(), field->Value());
        }
        // The replacement has to wait until both loops are done, because they read from the old
        // row.
        row = std::move(rebuilt);
    }
    // Runs last, so the callback sees the reduced and reordered row and its changes reach the
    // file.
    if (OnPrepareRecord)
        OnPrepareRecord(table, row, Errors());
}

// Gives a writer its callbacks and settings, opens its file and registers it for closing. The
// callbacks capture this object, so the writer must not outlive it.
void TDirGraphExportBaugruppe::SetUpWriter(
    TRecordToFileWriter &writer, const QString &table, bool withCompanions)
{
    writer.OnError = [this](TRecordToFileWriter &, const QString &text, const QStringList &values,
                         const QStringList &names) {
        QString line = text + u"  "_s;
        // QStringList::value gives an empty text for an index past the end, so fewer values than
        // names do no harm.
        for (qsizetype i = 0; i < names.size(); ++i)
            line += names.at(i) + u": "_s + values.value(i) + u' ';
        AddError(line);
    };
    writer.OnWarning = [this](TRecordToFileWriter &, const QString &text, const QStringList &values,
                           const QStringList &names) {
        ++WarningCount;
        Errors().AddArrays(text, names, ekWarning, values);
    };
    writer.SetLanguages(m_config->Languages);
    writer.SetAlwaysLanguageSuffix(m_config->AlwaysLanguageSuffix);
    writer.SetMultiLangLast(m_config->MultiLangLast);
    writer.SetExportBooleanEnumLinks(m_config->ExportBooleanEnumLinks);
    writer.SetRecordFilter(RecordFilter);
    writer.SetOnPrepareRecord(
        [this](const QString &name, TZubRecord &row) { PrepareRecord(name, row); });
    if (OnFieldName)
        writer.SetOnFieldName(OnFieldName);
    // Companions are the icon and enum link writers, passed as plain pointers. They must be
    // created before the writers that use them and are null when those outputs are switched off.
    if (withCompanions) {
        writer.SetIcons(m_icons.get());
        writer.SetEnumLinks(m_enumLinks.get());
    }
    writer.SetPassword(Password);
    writer.SetWriteEmptyPart(false);
    TStuecklistenFelder fields;
    m_config->FieldsForTable(m_db.GetConfig(), table, fields);
    writer.SetExportFields(fields);
    writer.Open(
        ExportFolder + m_config->FileBaseName(table) + u'.' + m_config->Syntax()->Extension);
    // Registered only after Open has returned. If Open throws, MakeWriter destroys the writer, and
    // an entry made earlier would leave a dangling pointer for CloseExportFiles.
    m_open.append(&writer);
}

template <class TWriter>
std::unique_ptr<TWriter> TDirGraphExportBaugruppe::MakeWriter(
    const QString &table, bool withCompanions)
{
    auto writer = std::make_unique<TWriter>(m_db, *m_config->Syntax());
    SetUpWriter(*writer, table, withCompanions);
    return writer;
}

// Creates the folders first, then the writers, whose order matters because later ones take
// pointers to earlier ones. Returns false with an error logged at the first folder that cannot be
// made. DocumentsAllowed and PricesAllowed must be set before the call, since they decide here
// which writers exist.
bool TDirGraphExportBaugruppe::OpenExportFiles(const QString &folder)
{
    if (m_config == nullptr)
        throw QKException(u"TDirGraphExportBaugruppe.OpenExportFiles: ExportConfig is missing."_s);
    // Syntax() is dereferenced by MakeWriter and ListText without a further test, so an
    // unsupported format has to stop here. The exception leaves through the Export methods to
    // their caller.
    if (m_config->Syntax() == nullptr)
        throw QKException(u"File Format is not supported."_s);
    const TZubExportConfigAssembly &config = *m_config;
    m_languages = config.Languages;
    ExportFolder = NormalizePath(folder) + u'/';
    PoolFolder = ExportFolder + u"pool"_s;
    DocuFolder = ExportFolder + u"docu"_s;
    IconsFolder = ExportFolder + u"icons"_s;
    EnumIconsFolder = ExportFolder + u"enumicons"_s;
    NotesFolder = ExportFolder + u"NotesAttachments"_s;
    QStringList folders { ExportFolder };
    if (config.ExportPoolFiles())
        folders.append(PoolFolder);
    if (config.ExportDoku())
        folders.append(DocuFolder);
    if (config.ExportIcons())
        folders.append(IconsFolder);
    if (config.ExportEnumIcons() || config.ExportBooleanEnumLinks)
        folders.append(EnumIconsFolder);
    if (config.ExportNotes)
        folders.append(NotesFolder);
    for (const QString &name : std::as_const(folders)) {
        if (!WideForceDirectories(name)) {
            AddError(TranslateW(u"!!Verzeichnis %s konnte nicht angelegt werden"_s)
                         .replace(u"%s"_s, name));
            return false;
        }
    }

    const double version = m_db.GetConfig().GetDatabaseVersion();
    // Icons and enum links come first because the catalogue, material, pool and document writers
    // receive them as companions.
    if (config.ExportIcons()) {
        m_icons = MakeWriter<TRecordToFileWriterIcons>(ZubTable::ICONS.toString(), false);
        m_icons->IconFolder = IconsFolder;
    }
    // The enum tables are exported only from database version 4.0 on; for older ones m_enumLinks
    // stays null.
    if (version >= 4.0 && (config.ExportEnumIcons() || config.ExportBooleanEnumLinks)) {
        m_enumLinks
            = MakeWriter<TRecordToFileWriterEnumLinks>(ZubTable::ENUMLINK.toString(), false);
        // The enum writer is owned by the enum link writer but has a file of its own, so it is set
        // up, opened and registered separately.
        SetUpWriter(m_enumLinks->Enums(), ZubTable::ENUM.toString(), false);
        m_enumLinks->Enums().IconFolder = EnumIconsFolder;
    }
    if (config.ExportKatalog()) {
        m_kat = MakeWriter<TRecordToFileWriterKat>(ZubTable::KATALOG.toString(), true);
        TStuecklistenFelder materialFields;
        config.FieldsForTable(m_db.GetConfig(), ZubTable::MAT.toString(), materialFields);
        m_kat->SetMaterialFields(materialFields);
    }
    // Materials get no file of their own when their fields go into the catalogue rows. If
    // KatalogWithMaterial is set but no catalogue is exported, m_kat is null and the material file
    // is written after all. This test needs m_kat to be decided already.
    if (config.ExportMat() && !(config.KatalogWithMaterial && m_kat))
        m_mat = MakeWriter<TRecordToFileWriterMat>(ZubTable::MAT.toString(), true);
    if (config.ExportImages())
        m_images = MakeWriter<TRecordToFileWriterImages>(ZubTable::IMAGES.toString(), false);
    if (config.ExportLinks())
        m_links = MakeWriter<TRecordToFileWriterLinks>(ZubTable::LINKS.toString(), false);
    if (config.ExportPrices && PricesAllowed)
        m_preise = MakeWriter<TRecordToFileWriterPreise>(ZubTable::PREISE.toString(), false);
    if (config.ExportNotes) {
        m_notizen = MakeWriter<TRecordToFileWriterNotizen>(ZubTable::NOTIZ.toString(), false);
        m_notizen->AttachmentFolder = NotesFolder;
    }
    // The pool table and the pool's drawing files can be chosen separately. The blob writer serves
    // both, and m_pool stays null when only the files are wanted.
    if (config.ExportPool() || config.ExportPoolFiles()) {
        if (config.ExportPool())
            m_pool = MakeWriter<TRecordToFileWriterPool>(ZubTable::POOL.toString(), true);
        m_poolBlobs = std::make_unique<TPoolMitBlobWriter>();
        m_poolBlobs->SetFolder(PoolFolder);
        // Both pointers may be null. The link and pool writers must exist by now, or the blob
        // writer would be given null for an output that is wanted.
        m_poolBlobs->SetLinksWriter(m_links.get());
        m_poolBlobs->SetPoolWriter(m_pool.get());
        m_poolBlobs->SetConfig(m_config);
        m_poolBlobs->SetPassword(Password);
        m_poolBlobs->OnProblem
            = [this](const QString &text, const QStringList &values, const QStringList &names) {
                  ++ErrorCount;
                  Errors().AddErrorArrays(text, names, values);
              };
    }
    if (config.ExportDokulink() && DocumentsAllowed)
        m_dokulink = MakeWriter<TRecordToFileWriterDokulink>(ZubTable::DOKULINK.toString(), true);
    if (config.ExportDoku() && DocumentsAllowed)
        m_doku = MakeWriter<TRecordToFileWriterDoku>(ZubTable::DOKU.toString(), true);
    return true;
}

// Closes every registered writer, then destroys them. A second call finds an empty list and null
// pointers.
void TDirGraphExportBaugruppe::CloseExportFiles()
{
    for (TRecordToFileWriter *writer : std::as_const(m_open)) {
        // Caught per writer, so a failing Close is logged and the remaining files are still
        // closed.
        try {
            writer->Close();
        } catch (const std::exception &e) {
            AddError(GetExceptionMessage(e));
        }
    }
    // The list holds plain pointers to the writers destroyed below, so it is emptied first.
    m_open.clear();
    // Users go before what they point to: the blob writer before the pool and link writers, and
    // the writers with companions before the enum link and icon writers at the end.
    m_poolBlobs.reset();
    m_doku.reset();
    m_dokulink.reset();
    m_pool.reset();
    m_notizen.reset();
    m_preise.reset();
    m_links.reset();
    m_images.reset();
    m_mat.reset();
    m_kat.reset();
    m_enumLinks.reset();
    m_icons.reset();
}

// Returns the stored head row or, if there is none, a made-up one. For number "4711", version "B"
// that has position 00000 and material 4711/B; for the root the material is RootMaterial with an
// empty version.
TZubRecord TDirGraphExportBaugruppe::HeadRow(const QString &number, const QString &version) const
{
    TZubRecord row;
    if (m_db.ReadModuleHeadRecord(row, number, version))
        return row;
    // Drops whatever the failed read may have left in the row.
    row.Clear();
    row.SetValue(u"K_VARI"_s, number);
    row.SetValue(u"K_VER"_s, version);
    row.SetValue(u"K_SACH"_s, number);
    row.SetValue(u"K_SVER"_s, version);
    row.SetValue(u"K_LFDNR"_s, u"00000"_s);
    row.SetValue(u"K_MATNR"_s, IsRoot(number, version) ? RootMaterial : number);
    row.SetValue(u"K_MVER"_s, IsRoot(number, version) ? QString() : version);
    return row;
}

// The kind says whose note it is: "S" for a catalogue row, "B" for a drawing sheet, "M" for a
// material. The other three values fill the key for that kind, with an empty position for sheets
// and materials.
void TDirGraphExportBaugruppe::WriteNotes(
    const QString &kind, const QString &number, const QString &version, const QString &position)
{
    if (!m_notizen)
        return;
    TZubRecords notes;
    m_db.ReadRecordsWithoutBlobs(notes, ZubTable::NOTIZ.toString(), false,
        { kind, number, version, position },
        { u"N_TYP"_s, u"N_KVARI"_s, u"N_KVER"_s, u"N_KLFDNR"_s });
    for (int i = 0; i < notes.Count(); ++i) {
        if (LanguageWanted(notes.GetRecord(i)->ValueOrEmpty(u"N_SPRACH"_s)))
            m_notizen->WriteNote(*notes.GetRecord(i));
    }
}

// The four key parts select the link's owner: number and version with empty material for a head
// row, all four for a child row, and material alone, with the first two empty, for the material
// itself.
void TDirGraphExportBaugruppe::WriteDocumentLinks(
    const QString &kVari, const QString &kVer, const QString &matNr, const QString &mVer)
{
    if (!m_dokulink)
        return;
    TZubRecords links;
    m_db.ReadRecords(links, ZubTable::DOKULINK.toString(), { kVari, kVer, matNr, mVer },
        { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s });
    for (int i = 0; i < links.Count(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        if (!LanguageWanted(link.ValueOrEmpty(u"D_SPRACH"_s)))
            continue;
        m_dokulink->WriteDokulink(link);
        if (!m_doku)
            continue;
        TZubRecord document;
        // The language filter above tests the link's own D_SPRACH; the document is looked up by
        // D_DSPRACH, which is a separate field. A document that cannot be found is skipped and its
        // link stays in the export.
        if (m_db.ReadDokuRecord(document, link.ValueOrEmpty(u"D_DSPRACH"_s),
                link.ValueOrEmpty(u"D_NR"_s), link.ValueOrEmpty(u"D_VER"_s)))
            m_doku->WriteDokuWithFile(document, DocuFolder);
    }
}

// Names and values are matched by position, so a condition has to be added to both lists. With a
// price key and a currency limit the search runs over P_MATNR, P_MVER, P_IDKEY and P_WKZ; an empty
// price key adds no condition.
void TDirGraphExportBaugruppe::WritePrices(const QString &matNr, const QString &mVer)
{
    if (!m_preise)
        return;
    QStringList names { u"P_MATNR"_s, u"P_MVER"_s };
    QStringList values { matNr, mVer };
    if (!m_config->PriceKey.isEmpty()) {
        names.append(u"P_IDKEY"_s);
        values.append(m_config->PriceKey);
    }
    if (m_config->LimitPriceCurrency) {
        names.append(u"P_WKZ"_s);
        values.append(m_config->PriceCurrency);
    }
    TZubRecords prices;
    m_db.ReadRecords(prices, ZubTable::PREISE.toString(), values, names);
    for (int i = 0; i < prices.Count(); ++i)
        m_preise->WritePreis(*prices.GetRecord(i));
}

// Exports an assembly's drawing sheets in the order of I_BLATT, with their pool files and notes,
// and returns the list of all drawings for the head row. An entry reads "DE:2D:file", or "2D:file"
// for a drawing without a language.
QString TDirGraphExportBaugruppe::ExportDrawings(const QString &number, const QString &version)
{
    TZubRecords sheets;
    m_db.ReadRecords(
        sheets, ZubTable::IMAGES.toString(), { number, version }, { u"I_TIFFNAME"_s, u"I_VER"_s });
    sheets.Sort({ u"I_BLATT"_s });
    QStringList all;
    for (int s = 0; s < sheets.Count(); ++s) {
        TZubRecord sheet(*sheets.GetRecord(s));
        const QString images = sheet.ValueOrEmpty(u"I_IMAGES"_s);
        const QString pver = sheet.ValueOrEmpty(u"I_PVER"_s);
        QStringList entries;
        if (m_poolBlobs) {
            TZubRecords pool;
            m_db.ReadRecordsWithoutBlobs(pool, ZubTable::POOL.toString(), false, { images, pver },
                { u"P_IMAGES"_s, u"P_VER"_s });
            for (int p = 0; p < pool.Count(); ++p) {
                const TZubRecord &drawing = *pool.GetRecord(p);
                const QString language = drawing.ValueOrEmpty(u"P_SPRACH"_s);
                QString file;
                // A drawing exported earlier in the run is not written again, but its file name
                // still goes into this assembly's list.
                if (!m_poolBlobs->FindDoneForRecord(drawing, file)) {
                    // Drawings without a language belong to every export; LanguageWanted alone
                    // would refuse them once languages are chosen.
                    if (!language.isEmpty() && !LanguageWanted(language))
                        continue;
                    m_poolBlobs->ExportImage(m_db, drawing, file);
                }
                // No file name means nothing was exported, so the list must not mention the
                // drawing.
                if (file.isEmpty())
                    continue;
                QString entry = language.isEmpty() ? QString() : language + u':';
                entry += drawing.ValueOrEmpty(u"P_USAGE"_s) == u"3D"_s ? u"3D"_s : u"2D"_s;
                entries.append(entry + u':' + file);
            }
        }
        // Notes and the collected list come before the test for m_images, so that they are
        // complete even when no image table is written.
        WriteNotes(u"B"_s, images, pver, QString());
        all += entries;
        if (!m_images)
            continue;
        // With a list column configured, a sheet without any exported drawing gets no row; without
        // one, every sheet is written unchanged.
        if (!m_config->ImagesDrawingListColumn.isEmpty()) {
            if (entries.isEmpty())
                continue;
            sheet.SetValue(m_config->ImagesDrawingListColumn, ListText(entries));
        }
        m_images->WriteImage(sheet);
    }
    return ListText(all);
}

// The drawing list belongs to the assembly's head row. The column is still set, but empty, so
// child rows have the same columns as parent rows.
void TDirGraphExportBaugruppe::WriteChildRow(const TZubRecord &source)
{
    TZubRecord row(source);
    if (!m_config->DrawingListColumn.isEmpty())
        row.SetValue(m_config->DrawingListColumn, QString());
    WriteRow(row, false);
}

void TDirGraphExportBaugruppe::WriteParentRow(const TZubRecord &source)
{
    TZubRecord row(source);
    // Called even when no list column is configured, because it also writes the sheets, their
    // notes and the pool files.
    const QString drawings
        = ExportDrawings(row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s));
    if (!m_config->DrawingListColumn.isEmpty())
        row.SetValue(m_config->DrawingListColumn, drawings);
    WriteRow(row, true);
}

// Writes one catalogue row with everything that hangs on it. Parent is true for rows that went
// through WriteParentRow and keeps the sub-assembly column from being filled for them.
void TDirGraphExportBaugruppe::WriteRow(const TZubRecord &source, bool parent)
{
    TZubRecord row(source);
    const QString number = row.ValueOrEmpty(u"K_VARI"_s);
    const QString version = row.ValueOrEmpty(u"K_VER"_s);
    const QString matNr = row.ValueOrEmpty(u"K_MATNR"_s);
    const QString mVer = row.ValueOrEmpty(u"K_MVER"_s);
    const bool head = TZubDbs::IsModuleHeadRecord(row);
    // Head rows look up their notes under position 00000, whatever K_LFDNR holds.
    WriteNotes(u"S"_s, number, version, head ? u"00000"_s : row.ValueOrEmpty(u"K_LFDNR"_s));
    if (head)
        WriteDocumentLinks(number, version, QString(), QString());
    else
        WriteDocumentLinks(number, version, matNr, mVer);
    const QString sach = row.ValueOrEmpty(u"K_SACH"_s);
    // Applies to child rows that refer to an assembly through K_SACH or K_SVER. The column lists
    // the I_IMAGES names of that assembly's sheets, not exported file names as in ExportDrawings.
    if (!parent && !head && !m_config->SubAssemblyDrawingListColumn.isEmpty()
        && (!sach.isEmpty() || !row.ValueOrEmpty(u"K_SVER"_s).isEmpty())) {
        QStringList entries;
        TZubRecords sheets;
        m_db.ReadRecords(sheets, ZubTable::IMAGES.toString(),
            { sach, row.ValueOrEmpty(u"K_SVER"_s) }, { u"I_TIFFNAME"_s, u"I_VER"_s });
        for (int s = 0; s < sheets.Count(); ++s)
            entries.append(sheets.GetRecord(s)->ValueOrEmpty(u"I_IMAGES"_s));
        row.SetValue(m_config->SubAssemblyDrawingListColumn, ListText(entries));
    }

    // The root's material number is a placeholder that the material table need not contain, so its
    // absence is not reported as an error.
    const bool root = IsRoot(number, version) && head;
    TZubRecord material;
    const bool found = m_db.ReadRecord(
        material, ZubTable::MAT.toString(), { matNr, mVer }, { u"M_MATNR"_s, u"M_VER"_s });
    const QString missing = TranslateW(u"!!Material nicht gefunden"_s) + u" K_MATNR: "_s + matNr
        + u" K_MVER: "_s + mVer;
    // Row and material go into one record here. A missing material is replaced by one holding just
    // its key, so the catalogue row is not lost. The return means that the material's links,
    // notes, prices and separate file below belong to the other mode.
    if (m_config->KatalogWithMaterial && m_kat) {
        if (!found) {
            if (!root)
                AddError(missing);
            material.Clear();
            material.SetValue(u"M_MATNR"_s, root ? RootMaterial : matNr);
            material.SetValue(u"M_VER"_s, mVer);
        }
        m_kat->WriteKatalogWithMaterial(row, material);
        return;
    }
    if (!found) {
        if (!root)
            AddError(missing);
    } else {
        WriteDocumentLinks(QString(), QString(), matNr, mVer);
        if (m_config->MaterialNotes)
            WriteNotes(u"M"_s, matNr, mVer, QString());
        // NoMaterialPrices wins when both options are set.
        if (m_config->MaterialPrices && !m_config->NoMaterialPrices)
            WritePrices(matNr, mVer);
        if (m_mat)
            m_mat->WriteMaterial(material);
    }
    // Reached with or without a material, so a missing one costs an error entry but not the
    // catalogue row.
    if (m_kat)
        m_kat->WriteKatalog(row);
}

// Has to run before OpenExportFiles, whose folder errors would otherwise be wiped from the list
// and the count.
void TDirGraphExportBaugruppe::Begin()
{
    ErrorCount = 0;
    WarningCount = 0;
    Errors().Clear();
    Errors().Add(TranslateW(u"!!Export läuft..."_s), nullptr, ekInfo);
}

// Exports an assembly with its sub-assemblies. Version comes before number here, while HeadRow and
// IsRoot take number first; all are QString, so the compiler does not notice a swap. On return
// folder holds the normalised export folder.
void TDirGraphExportBaugruppe::ExportTree(
    QString &folder, bool &cancelled, const QString &version, const QString &number)
{
    cancelled = false;
    Begin();
    // Both flags are read by OpenExportFiles and must be set first.
    DocumentsAllowed = TZubExportConfigBase::DocumentationExportable(m_db.GetConfig());
    PricesAllowed = TZubExportConfigBase::PricesExportable(m_db.GetConfig());
    if (OpenExportFiles(folder)) {
        // Depth 0 writes just the assembly's own row without a walk. Any negative depth is passed
        // to the graph as -1, while 3 stays 3.
        if (m_config->MaxDepth != 0) {
            TZubRecord head;
            // The walk writes head rows that it finds as records. A root without a stored one
            // would be left out, so its made-up row is written beforehand; a stored one is left to
            // Enter, or it would appear twice.
            if (IsRoot(number, version) && !m_db.ReadModuleHeadRecord(head, number, version))
                WriteParentRow(HeadRow(number, version));
            SetRememberFinished(!m_config->WalkAgain);
            SetMaxDepth(m_config->MaxDepth < 0 ? -1 : m_config->MaxDepth);
            m_preOrder = ParentsFirst;
            try {
                Build(&m_db, number, cancelled, version);
            } catch (const std::exception &e) {
                // An exception during the walk becomes an error entry, so the closing message and
                // the files written so far are still completed.
                AddError(TranslateW(u"!!Exception:"_s) + u' ' + GetExceptionMessage(e));
            }
        } else {
            WriteParentRow(HeadRow(number, version));
        }
    }
    Errors().Add(TranslateW(cancelled ? u"!!Export abgebrochen"_s : u"!!Export abgeschlossen!"_s),
        nullptr, ekInfo);
    // Errors from closing the files come after the closing message in the list.
    CloseExportFiles();
    folder = NormalizePath(ExportFolder);
}

// Writes one module's rows without walking the graph, and without cancelling or a closing message.
// Each row is treated as a parent row and so gets its drawing list.
void TDirGraphExportBaugruppe::ExportPartsList(
    QString &folder, const QString &version, const QString &number)
{
    Begin();
    if (OpenExportFiles(folder)) {
        TZubRecords rows;
        QString level;
        m_db.ReadModuleRows(level, &rows, true, true, number, version);
        for (int i = 0; i < rows.Count(); ++i)
            WriteParentRow(*rows.GetRecord(i));
    }
    CloseExportFiles();
    folder = NormalizePath(ExportFolder);
}

void TDirGraphExportBaugruppe::ExportPartsListAll(
    QString &folder, bool &cancelled, const QString &version, const QString &number)
{
    cancelled = false;
    Begin();
    if (OpenExportFiles(folder)) {
        TZubRecords rows;
        QString level;
        m_db.ReadModuleRows(level, &rows, false, true, number, version);
        for (int i = 0; i < rows.Count() && !cancelled; ++i) {
            // The row is written before the progress callback is asked, so a cancel takes effect
            // from the next row on and the current one is complete.
            WriteParentRow(*rows.GetRecord(i));
            cancelled = ReportAssembly(number);
        }
    }
    Errors().Add(TranslateW(cancelled ? u"!!Export abgebrochen"_s : u"!!Export abgeschlossen!"_s),
        nullptr, ekInfo);
    CloseExportFiles();
    folder = NormalizePath(ExportFolder);
}
