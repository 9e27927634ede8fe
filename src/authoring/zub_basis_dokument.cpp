// Documents and the document pool.

#include "authoring/zub_basis_dokument.h"

#include "authoring/authoring_logging.h"
#include "model/zub_catalogue_names.h"
#include "authoring/zub_authoring_services.h"
#include "authoring/zub_edit_settings.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_plugins.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "plugins/zub_plugin_global_params.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QString DSprach = u"D_SPRACH"_s;
const QString DNr = u"D_NR"_s;
const QString DVer = u"D_VER"_s;
const QString DTitel = u"D_TITEL"_s;
const QString DFile = u"D_FILE"_s;
// The order language, number, version is fixed: the key values passed along with these names are
// matched by position, and the two reference lists below follow the same order.
const QStringList DokuKey { DSprach, DNr, DVer };

const QStringList KapitelDocFields { u"K_DSPRACH"_s, u"K_NR"_s, u"K_NRVER"_s };
const QStringList DokulinkDocFields { u"D_DSPRACH"_s, u"D_NR"_s, u"D_VER"_s };
// The complete key of a link row. UpdateReferences needs it to address one link at a time.
const QStringList DokulinkKey { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s, u"D_SPRACH"_s,
    u"D_KNOTEN"_s, u"D_KNVER"_s, u"D_LFDNR"_s };

// The suffixes run out long before this; a limit keeps a broken table from
// looping for ever.
constexpr int MaxSuffix = 1000000;

QString Suffix(int n)
{
    // Zero gives no suffix, so a search starting at 0 tries the plain name first; 2 gives "(2)".
    return n == 0 ? QString() : u"("_s + QString::number(n) + u")"_s;
}

int FieldLength(TZubDbsBase &database, const QString &table, const QString &field)
{
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    // A width of zero or less is refused here, so callers can calculate with the result.
    if (!database.GetFieldInfo(table, field, type, size, caseInsensitive, true) || size <= 0)
        throw QKException(u"Field length unknown: "_s + table + u"."_s + field);
    return size;
}

bool NumberTaken(TZubDbsBase &database, const QString &language, const QString &number)
{
    // Only the row with an empty version counts. A number that exists solely with a version set is
    // still free here.
    return database.RecordExists(Doku, DokuKey, { language, number, QString() });
}

QString CleanAbsolute(const QString &path)
{
    // This removes "." and ".." parts, so that IsBelow can compare paths as plain text. Symbolic
    // links are not resolved, and the file need not exist.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool IsBelow(const QString &folder, const QString &path)
{
    // The added slash keeps "/pool2/a.pdf" from counting as below "/pool". The folder itself is
    // not below itself, and case matters.
    return path.startsWith(folder + u'/');
}

// The file name as the catalogue stores it.
QString ToStored(const QString &path)
{
    return IsHttpUrl(path) ? CollapsePathOrUrl(path) : NativePathToStored(CollapseParentRefs(path));
}

} // namespace

// --- the record ---------------------------------------------------------------------

TBasisDokument::TBasisDokument()
{
    SetTableName(Doku);
}

QString TBasisDokument::GetLanguage() const
{
    return m_record.ValueOrEmpty(DSprach);
}

QString TBasisDokument::GetNumber() const
{
    return m_record.ValueOrEmpty(DNr);
}

QString TBasisDokument::GetVersion() const
{
    return m_record.ValueOrEmpty(DVer);
}

QString TBasisDokument::GetTitle() const
{
    return m_record.ValueOrEmpty(DTitel);
}

QString TBasisDokument::GetFile() const
{
    return m_record.ValueOrEmpty(DFile);
}

void TBasisDokument::SetLanguage(const QString &value)
{
    SetFieldValue(Doku, DSprach, value);
}

void TBasisDokument::SetNumber(const QString &value)
{
    SetFieldValue(Doku, DNr, value);
}

void TBasisDokument::SetVersion(const QString &value)
{
    SetFieldValue(Doku, DVer, value);
}

void TBasisDokument::SetTitle(const QString &value)
{
    SetFieldValue(Doku, DTitel, value);
}

void TBasisDokument::SetFile(const QString &value)
{
    // The path is converted to the stored form first, so GetFile may return another spelling than
    // the one passed in.
    SetFieldValue(Doku, DFile, ToStored(value));
}

// Moves chapters and links to the new document key. The old key comes from the loaded record and
// the new one from the current record, so this has to run while the loaded record still holds the
// old key.
void TBasisDokument::UpdateReferences(TZubDbsBase &database)
{
    if (!IsKeyModified())
        return;
    const QStringList oldKey { m_loadedRecord.ValueOrEmpty(DSprach),
        m_loadedRecord.ValueOrEmpty(DNr), m_loadedRecord.ValueOrEmpty(DVer) };
    const QStringList newKey { GetLanguage(), GetNumber(), GetVersion() };

    TZubRecord chapter;
    for (int i = 0; i < KapitelDocFields.size(); ++i)
        chapter.SetValue(KapitelDocFields.at(i), newKey.at(i));
    // The record carries just the three reference fields, and the old document key serves as the
    // condition.
    database.UpdateRecord(u"KAPITEL"_s, KapitelDocFields, nullptr, chapter, oldKey);

    TZubRecords links;
    database.ReadRecords(links, u"DOKULINK"_s, oldKey, DokulinkDocFields);
    for (int r = 0; r < links.Count(); ++r) {
        TZubRecord &link = *links.GetRecord(r);
        QStringList linkKey;
        // The key of the link is collected before its document fields are overwritten, because the
        // stored row can only be found by its old values. D_SPRACH in this key is a different
        // field from D_DSPRACH, which refers to the document.
        for (const QString &name : DokulinkKey)
            linkKey.append(link.ValueOrEmpty(name));
        for (int i = 0; i < DokulinkDocFields.size(); ++i)
            link.SetValue(DokulinkDocFields.at(i), newKey.at(i));
        database.UpdateRecord(u"DOKULINK"_s, DokulinkKey, nullptr, link, linkKey);
    }
}

void TBasisDokument::DeleteReferences(TZubDbsBase &database)
{
    // Chapters and links stay as they are; IsInUse tells beforehand whether there are any.
    Q_UNUSED(database);
}

void TBasisDokument::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    if (keyValues.size() != 3)
        throw QKException(u"TBasisDokument.LoadByKey: language, number and version expected"_s);
    TZubDatenSatz::LoadByKey(database, keyValues);
}

void TBasisDokument::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    // The plugins run before the base class writes, so their changes are part of the stored row.
    AmendByPlugins(database);
    TZubDatenSatz::Insert(database, errorLines);
}

void TBasisDokument::Update(TZubDbsBase &database, QStringList *errorSink)
{
    AmendByPlugins(database);
    TZubDatenSatz::Update(database, errorSink);
}

bool TBasisDokument::IsInUse(TZubDbsBase &database)
{
    // The links are only read when no chapter uses the document.
    return ChapterUsageCount(database) > 0 || LinkUsageCount(database) > 0;
}

bool TBasisDokument::IsValidKeyValue(const QString &field, const QString &value)
{
    Q_UNUSED(field);
    Q_UNUSED(value);
    return true;
}

void TBasisDokument::GetDisplayValues(
    TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts)
{
    Q_UNUSED(database);
    Q_UNUSED(layout);
    Q_UNUSED(texts);
    throw QKException(TranslateW(u"!!Funktion ist nicht realisiert"_s));
}

int TBasisDokument::ChapterUsageCount(TZubDbsBase &database) const
{
    TZubRecords rows;
    // One field per row is enough, since only the number of rows matters. The loaded key is used,
    // so an unsaved change of number does not alter the answer.
    database.ReadRecordFields(
        rows, u"KAPITEL"_s, KeyValuesLoaded(), KapitelDocFields, { u"K_SPRACH"_s });
    return rows.Count();
}

int TBasisDokument::LinkUsageCount(TZubDbsBase &database) const
{
    TZubRecords rows;
    database.ReadRecordFields(
        rows, u"DOKULINK"_s, KeyValuesLoaded(), DokulinkDocFields, { u"D_SPRACH"_s });
    return rows.Count();
}

QStringList TBasisDokument::KeyValuesLoaded() const
{
    return { m_loadedRecord.ValueOrEmpty(DSprach), m_loadedRecord.ValueOrEmpty(DNr),
        m_loadedRecord.ValueOrEmpty(DVer) };
}

void TBasisDokument::AmendByPlugins(TZubDbsBase &database)
{
    TZubFilter *filter = database.GetFilter();
    // The cast gives null both for a null manager and for one without these hooks; either way the
    // record stays unchanged.
    auto *hooks = filter ? dynamic_cast<IZubPluginDataHooks *>(filter->PluginManager()) : nullptr;
    if (!hooks)
        return;
    // The plugins change a copy, and the loop below decides what is taken over. A new D_TITEL gets
    // through if the record has that field; a new D_NR is dropped because it belongs to the key,
    // and so is a field the record does not have.
    TZubRecord working(m_record);
    hooks->CallRecordHook(HookAmendDocRecord, &working);
    for (int i = 0; i < working.FieldCount(); ++i) {
        const TZubField *field = working.GetField(i);
        if (DokuKey.contains(field->Name()) || !m_record.HasField(field->Name()))
            continue;
        // Equal values are skipped, so SetFieldValue runs only for real changes.
        if (m_record.ValueOrEmpty(field->Name()) != field->Value())
            SetFieldValue(Doku, field->Name(), field->Value());
    }
}

// --- the pool -------------------------------------------------------------------------

QString TBasisDokument::PoolDir(TZubDbsBase &database)
{
    const QString folder = database.GetConfig().GetPdfPath();
    // An empty result means that no pool is configured. Test for it before joining a file name to
    // it.
    return folder.isEmpty() ? QString() : CleanAbsolute(folder);
}

// Turns a stored file name into a full path, or into an empty string if it is empty, a web address
// or a relative path leading out of the pool. With the pool "/pool", "a/b.pdf" gives
// "/pool/a/b.pdf", while "../b.pdf" cleans to "/b.pdf" and gives nothing.
QString PoolFilePath(const QString &poolDir, const QString &storedFile)
{
    const QString native = StoredPathToNative(storedFile);
    if (native.isEmpty() || IsHttpUrl(storedFile))
        return QString();
    // An absolute path is returned even if it lies outside the pool; a caller that needs a pool
    // file has to check that itself.
    if (IsAbsolutePath(native))
        return QDir::cleanPath(native);
    const QString joined = QDir::cleanPath(poolDir + u'/' + native);
    return IsBelow(poolDir, joined) ? joined : QString();
}

// Tries the name unchanged, then with rising suffixes before the last extension: "a/b.pdf" becomes
// "a/b(1).pdf", and "x.tar.gz" becomes "x.tar(1).gz". It only looks at the disk and reserves
// nothing; ClaimPoolFile does that.
QString FreePoolPath(const QString &poolDir, const QString &relPath)
{
    const QString native = StoredPathToNative(relPath);
    const QFileInfo info(native);
    // A bare file name has the path ".", which is dropped so that the candidate does not start
    // with "./".
    QString folder = info.path() == u"."_s ? QString() : QDir::cleanPath(info.path()) + u'/';
    const QString base = info.completeBaseName();
    const QString ext = info.suffix();
    QString candidate = native;
    for (int n = 1; QFileInfo::exists(poolDir + u'/' + candidate); ++n) {
        if (n > MaxSuffix)
            throw QKException(u"FreePoolPath: no free name for "_s + relPath);
        candidate = folder + base + Suffix(n) + (ext.isEmpty() ? QString() : u"."_s + ext);
    }
    return NativePathToStored(candidate);
}

void TBasisDokument::SplitSourcePath(TZubDbsBase &database, const QString &baseDir,
    const QString &source, QString &relPath, QString &poolDir, bool &insidePool)
{
    poolDir = PoolDir(database);
    const QString base = CleanAbsolute(baseDir);
    const QString file = CleanAbsolute(source);
    // The source has to lie below the base folder even when it is already in the pool.
    if (!IsBelow(base, file))
        throw QKException(u"Source not in Basepath"_s);
    insidePool = !poolDir.isEmpty() && IsBelow(poolDir, file);
    // The extra 1 skips the slash. With base "/data" and pool "/data/pool", "/data/pool/x/a.pdf"
    // gives "x/a.pdf", and "/data/in/a.pdf" gives "in/a.pdf".
    relPath = file.mid((insidePool ? poolDir : base).size() + 1);
}

QString TBasisDokument::NewDocumentNumber(
    TZubDbsBase &database, const QString &language, const QString &name)
{
    const int width = FieldLength(database, Doku, DNr);
    for (int n = 0; n <= MaxSuffix; ++n) {
        // The suffix goes into the width calculation, so that the numbered variants also fit into
        // D_NR.
        const QString candidate = FitSuffixToWidth(name, Suffix(n), width);
        if (!NumberTaken(database, language, candidate))
            return candidate;
    }
    throw QKException(u"NewDocumentNumber: no free number for "_s + name);
}

// Finds a name that is free as a document number and, with askOnExisting, also as a file in the
// pool. An empty result means that the pool cannot be used or that the user cancelled; running out
// of suffixes throws.
QString TBasisDokument::NewPoolFileName(TZubDbsBase &database, const QString &language,
    bool askOnExisting, const QString &fileName, bool *overwrite, int firstSuffix, int *usedSuffix)
{
    if (overwrite)
        *overwrite = false;
    if (!CheckDocumentPoolFolder(database, false))
        return QString();
    const QString poolDir = PoolDir(database);
    const QFileInfo info(StoredPathToNative(fileName));
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : u"."_s + info.suffix();
    // The limit comes from D_NR because the same name is tested as a number. The extension is kept
    // whole: a width of 20 with ".pdf" leaves 16 characters for base and suffix.
    const int usable = FieldLength(database, Doku, DNr) - int(ext.size());
    // A caller that lost a name to another writer continues with a higher firstSuffix; a negative
    // value counts as 0.
    for (int n = std::max(0, firstSuffix); n <= MaxSuffix; ++n) {
        const QString candidate = FitSuffixToWidth(base, Suffix(n), usable) + ext;
        if (NumberTaken(database, language, candidate))
            continue;
        if (askOnExisting && QFileInfo::exists(poolDir + u'/' + candidate)) {
            // The question is put for the unsuffixed name only. Later names that exist on disk are
            // passed over silently.
            if (n > 0)
                continue;
            const int answer
                = AuthoringQuestions().Choose(TranslateW(u"!!Der Dateiname existiert schon."_s)
                        + u' ' + TranslateW(u"!!Wie soll weiter verfahren werden?"_s),
                    { TranslateW(u"!!Datei mit neuen Inhalt überschreiben"_s),
                        TranslateW(u"!!Neuen Dateinamen bestimmen für Speicherung in Pool"_s) });
            // The answer is an index into the two items: 0 overwrites, 1 goes on to the next
            // suffix, and a negative one cancels.
            if (answer < 0)
                return QString();
            if (answer == 1)
                continue;
            if (overwrite)
                *overwrite = true;
        }
        // This is set only when a name is returned; otherwise the caller's value stays.
        if (usedSuffix)
            *usedSuffix = n;
        return candidate;
    }
    throw QKException(u"NewPoolFileName: no free name for "_s + fileName);
}

void TBasisDokument::ListByFile(TZubDbsBase &database, TBasisDokumentList &list,
    const QString &file, const QString &language, bool ignoreCase)
{
    list.Clear();
    QStringList names { DFile };
    QStringList values { ToStored(file) };
    // An empty language searches the documents of all languages.
    if (!language.isEmpty()) {
        names.append(DSprach);
        values.append(language);
    }
    TZubRecords rows;
    database.ReadRecordsIgnoreCase(rows, Doku, ignoreCase, values, names);
    for (int i = 0; i < rows.Count(); ++i) {
        auto doc = std::make_unique<TBasisDokument>();
        doc->InitNew(database);
        doc->LoadFromRecord(database, *rows.GetRecord(i), true);
        list.Add(std::move(doc));
    }
}

// Works on this object, not only on its arguments: it is initialised anew, and an existing row is
// loaded into it. After true it therefore holds the stored document; after false, initialise it
// again before reusing it for a new row.
bool TBasisDokument::IsSameFileInPool(TZubDbsBase &database, const QString &source,
    const QString &poolDir, const QString &language, const QString &number, const QString &version)
{
    InitNew(database);
    SetLanguage(language);
    SetNumber(number);
    SetVersion(version);
    if (!database.RecordExists(Doku, DokuKey, { language, number, version }))
        return false;
    LoadByKeyValues(database, { language, number, version });
    const QString poolFile = PoolFilePath(poolDir, GetFile());
    if (poolFile.isEmpty())
        return false;
    const QFileInfo pooled(FindPathNoCase(poolFile));
    const QFileInfo original(source);
    // Comparing the sizes first spares reading two files that cannot be equal.
    return pooled.isFile() && original.isFile() && pooled.size() == original.size()
        && CompareFiles(pooled.absoluteFilePath(), original.absoluteFilePath());
}

bool TBasisDokument::IsSameFileInPoolBelow(
    TZubDbsBase &database, const QString &baseDir, const QString &source, const QString &language)
{
    QString relPath;
    QString poolDir;
    bool insidePool = false;
    // Only poolDir is used from the results, but the call also throws when the source is not below
    // baseDir.
    SplitSourcePath(database, baseDir, source, relPath, poolDir, insidePool);
    return IsSameFileInPool(
        database, source, poolDir, language, QFileInfo(source).fileName(), QString());
}

bool TBasisDokument::CheckPool(TZubDbsBase &database, QString &poolDir)
{
    // The folder is handed out even when a check fails, so callers must go by the return value.
    poolDir = PoolDir(database);
    if (poolDir.isEmpty() || !QFileInfo(poolDir).isDir()) {
        AddPlain(u"!!Verzeichnis für Dokumentenpool fehlt."_s);
        return false;
    }
    if (!IsDirectoryWritableByFile(poolDir)) {
        AddPlain(u"!!Verzeichnis für Dokumentenpool ist schreibgeschützt."_s);
        return false;
    }
    return true;
}

// Empties everything except the language after a failed import, so that no half-filled document is
// left. The collected errors stay.
void TBasisDokument::ResetTo(const QString &language)
{
    SetLanguage(language);
    SetNumber(QString());
    SetVersion(QString());
    SetFile(QString());
    SetTitle(QString());
}

void TBasisDokument::AddPlain(const QString &message)
{
    m_errors.Add(message, nullptr, ekNone);
}

void TBasisDokument::AddException(const std::exception &e)
{
    AddPlain(TranslateW(u"!!Exception:"_s) + u' ' + GetExceptionMessage(e));
}

// The claimed flag says that the target was created for this import. Only then may a failed copy
// delete it; a file the user agreed to overwrite is not removed.
bool TBasisDokument::CopyIntoPool(const QString &source, const QString &target, bool claimed)
{
    QStringList messages;
    const bool copied = DocumentCopy().CopyDocument(source, target, messages);
    // Messages are kept after a successful copy as well.
    m_errors.AddLines(messages, ekNone);
    if (!copied) {
        if (claimed)
            QFile::remove(target);
        m_errors.AddError(u"!!Datei %s kann nicht kopiert werden"_s.replace(u"%s"_s, source));
        qCDebug(lcAuthoring) << "copy into the pool failed:" << source << target;
    }
    return copied;
}

namespace
{

// Creates the pool file exclusively, so that no other writer's file is
// overwritten; false when a file of that name exists already.
bool ClaimPoolFile(const QString &target)
{
    // Imports that keep the folder tree may name folders that the pool does not have yet.
    QDir().mkpath(QFileInfo(target).path());
    QFile file(target);
    // NewOnly makes the test and the creation a single step, so two writers cannot both get the
    // same name.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    if (QFileInfo::exists(target))
        return false;
    // False tells the caller to try another name. Any other failure, such as a missing right,
    // would meet the next name as well, so it throws and ends the search.
    throw QKException(TranslateW(u"!!Datei %s kann nicht kopiert werden"_s).replace(u"%s"_s, target)
        + u": "_s + file.errorString());
}

} // namespace

// Registers one file and, if it lies outside the pool, copies it there under a flat name. The
// outcome shows in this record and in the error list, as there is no return value.
void TBasisDokument::ImportToPool(
    TZubDbsBase &database, const QString &source, const QString &language)
{
    QString poolDir;
    if (!CheckPool(database, poolDir) || !QFileInfo(source).isFile())
        return;
    const QString sourceFile = CleanAbsolute(source);
    const QString fileName = QFileInfo(sourceFile).fileName();
    const bool insidePool = IsBelow(poolDir, sourceFile);
    const QString relPath = insidePool ? sourceFile.mid(poolDir.size() + 1) : fileName;

    // The same content is already stored under this number, so the loaded row is kept and nothing
    // is inserted.
    if (IsSameFileInPool(database, sourceFile, poolDir, language, fileName, QString()))
        return;
    // The comparison above may have loaded a row with other content, which must not leak into the
    // new one.
    InitNew(database);
    SetLanguage(language);
    QString copied; // a pool file made for this row, removed when the row fails
    try {
        // The number is chosen without looking at the disk, so it can differ from the pool name.
        // If a.pdf exists as a file but not as a row, the number is "a.pdf", while the file may
        // become "a(1).pdf".
        SetNumber(NewPoolFileName(database, language, false, fileName));
        SetVersion(QString());
        if (insidePool) {
            SetTitle(GetNumber());
            SetFile(relPath);
        } else {
            // The full file name is preferred as title, because the number may have been fitted to
            // its field width.
            if (database.FitsFieldLength(fileName, Doku, DTitel))
                SetTitle(fileName);
            else if (database.FitsFieldLength(GetNumber(), Doku, DTitel))
                SetTitle(GetNumber());
            else
                m_errors.AddError(u"The field D_TITEL must be longer than the field D_NR"_s);
            bool overwrite = false;
            int suffix = 0;
            QString poolName
                = NewPoolFileName(database, language, true, fileName, &overwrite, 0, &suffix);
            // Another writer may take the name between the choice and the copy.
            while (!poolName.isEmpty() && !overwrite && !ClaimPoolFile(poolDir + u'/' + poolName)) {
                // The search resumes behind the lost name: after losing suffix 2 it starts at 3.
                // As that is above 0, the user is not asked again.
                poolName = NewPoolFileName(
                    database, language, true, fileName, &overwrite, suffix + 1, &suffix);
            }
            if (poolName.isEmpty())
                return; // cancelled: neither a copy nor a row
            if (!database.FitsFieldLength(poolName, Doku, DFile)) {
                // Without overwrite the file is the empty one just claimed, so it can go; with
                // overwrite it was there before.
                if (!overwrite)
                    QFile::remove(poolDir + u'/' + poolName);
                m_errors.AddError(u"The field D_FILE must be longer than the field D_NR"_s);
                return;
            }
            if (!CopyIntoPool(sourceFile, poolDir + u'/' + poolName, !overwrite)) {
                ResetTo(language);
                return;
            }
            SetFile(poolName);
            // Only a file created here is remembered for removal. An overwritten one stays even if
            // the insert fails.
            if (!overwrite)
                copied = poolDir + u'/' + poolName;
        }
        QStringList lines;
        // The row is inserted after the copy, so it does not refer to a file that failed to
        // arrive.
        Insert(database, &lines);
        m_errors.AddLines(lines, ekNone);
    } catch (const std::exception &e) {
        AddException(e);
        ResetTo(language);
        if (!copied.isEmpty())
            QFile::remove(copied);
    }
}

void TBasisDokument::ImportToPoolKeepingTree(
    TZubDbsBase &database, const QString &baseDir, const QString &language, const QString &source)
{
    QString poolDir;
    if (!CheckPool(database, poolDir) || !QFileInfo(source).isFile())
        return;
    InitNew(database);
    SetLanguage(language);
    QString relPath;
    bool insidePool = false;
    // This stands outside the try block, so a source outside baseDir reaches the caller as an
    // exception and not as an entry in the error list.
    SplitSourcePath(database, baseDir, source, relPath, poolDir, insidePool);
    const QString sourceFile = CleanAbsolute(source);
    const QString fileName = QFileInfo(sourceFile).fileName();
    const auto tooLong = [this](const QString &value) {
        m_errors.AddErrorArrays(
            u"!!Der Dateiname ist zu lang und wird nicht gespeichert."_s, { DFile }, { value });
    };
    QString copied; // a pool file made for this row, removed when the row fails
    try {
        SetNumber(NewPoolFileName(database, language, false, fileName));
        SetVersion(QString());
        SetTitle(GetNumber());
        // A file already in the pool is not copied; only its path relative to the pool is stored.
        if (insidePool) {
            const QString stored = ToStored(relPath);
            if (!database.FitsFieldLength(stored, Doku, DFile)) {
                tooLong(stored);
                return;
            }
            SetFile(stored);
        } else {
            // Unlike ImportToPool, this never asks and never overwrites: an existing file leads to
            // the next free suffix.
            QString poolPath = FreePoolPath(poolDir, relPath);
            // A name holding "\" would read as folders in the stored form and
            // could point outside the pool.
            const auto target = [&] { return PoolFilePath(poolDir, poolPath); };
            // Claiming comes last in the condition, so no file is created for a path that leaves
            // the pool or does not fit D_FILE. The lambda reads poolPath afresh on each call and
            // follows every new candidate.
            while (!target().isEmpty() && database.FitsFieldLength(poolPath, Doku, DFile)
                && !ClaimPoolFile(target()))
                poolPath = FreePoolPath(poolDir, relPath);
            // The second test catches absolute paths, which PoolFilePath lets through.
            if (target().isEmpty() || !IsBelow(poolDir, target())) {
                m_errors.AddError(
                    u"!!Datei %s kann nicht kopiert werden"_s.replace(u"%s"_s, sourceFile));
                ResetTo(language);
                return;
            }
            if (!database.FitsFieldLength(poolPath, Doku, DFile)) {
                tooLong(poolPath);
                return;
            }
            // The loop above ended with a successful claim, so the target belongs to this import
            // and may be deleted on failure.
            if (!CopyIntoPool(sourceFile, target(), true)) {
                ResetTo(language);
                return;
            }
            SetFile(poolPath);
            copied = target();
        }
        QStringList lines;
        Insert(database, &lines);
        m_errors.AddLines(lines, ekNone);
    } catch (const std::exception &e) {
        AddException(e);
        ResetTo(language);
        if (!copied.isEmpty())
            QFile::remove(copied);
    }
}

// Reuses the first document that has this file, or inserts a new row for it. The file itself is
// neither copied nor checked for existence.
void TBasisDokument::FindOrCreateForFile(
    TZubDbsBase &database, const QString &file, const QString &language)
{
    InitNew(database);
    TBasisDokumentList found;
    ListByFile(database, found, file, language, true);
    if (found.Count() > 0) {
        Assign(&database, *found.GetItem(0));
        return;
    }
    // The number search and the insert share one transaction, so a failure in between leaves no
    // partial row.
    database.StartTransaction();
    try {
        SetLanguage(language);
        SetNumber(
            NewDocumentNumber(database, language, QFileInfo(StoredPathToNative(file)).fileName()));
        SetVersion(QString());
        // A path too long for D_FILE is stored as empty; the document is created all the same.
        SetFile(database.FitsFieldLength(ToStored(file), Doku, DFile) ? file : QString());
        SetTitle(GetNumber());
        QStringList lines;
        Insert(database, &lines);
        m_errors.AddLines(lines, ekNone);
        database.Commit();
    } catch (const std::exception &e) {
        AddException(e);
        database.Rollback();
        // The error is recorded and also passed on, unlike in the two imports, so callers have to
        // expect an exception here.
        throw;
    }
}

// --- the list --------------------------------------------------------------------------

TBasisDokument *TBasisDokumentList::Add(std::unique_ptr<TBasisDokument> item)
{
    m_items.push_back(std::move(item));
    // The list owns the item. The pointer stays valid while the list grows, until the item is
    // removed.
    return m_items.back().get();
}

void TBasisDokumentList::Delete(int index)
{
    // The index has to be in range. The item is destroyed with its entry, so pointers to it
    // obtained from Add become invalid.
    m_items.erase(m_items.begin() + index);
}
