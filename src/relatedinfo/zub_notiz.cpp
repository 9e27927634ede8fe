/*
 * Turns catalogue objects into searches on NOTIZ and its rows into notes in memory. The parameter
 * builders describe an object as one or more TNotizParameter entries, and the reads turn each
 * entry into two parallel lists of field names and values. NoteFromRecord makes a TNotiz from a
 * row and puts its attachments into a temporary zip file; SaveNote and DeleteNoteRow go back to
 * the table, each in its own transaction. The parameter that ParameterIndex selects decides a
 * note's key, its link and its object text. Saving and deleting do not announce themselves:
 * PostNotesChanged is a separate call.
 */
#include "relatedinfo/zub_notiz.h"

#include "relatedinfo/relatedinfo_logging.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "documents/zub_doku_link_target.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/io/zub_files.h"
#include "model/zub_record.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString NotizTable = u"NOTIZ"_s;
const QString AllLanguagesKey
    = u"DATABASE\\RelatedInfo\\Stueckliste\\Notiz\\ShowNotesInAllLanguages"_s;

// The fields that find the rows of one object, without the language.
QStringList ObjectFieldNames()
{
    // Names and values are paired by position, so this order has to match ObjectFieldValues.
    return { u"N_TYP"_s, u"N_KVARI"_s, u"N_KVER"_s, u"N_DVER"_s, u"N_KLFDNR"_s };
}

QStringList ObjectFieldValues(const TNotizParameter &parameter)
{
    return { parameter.Typ, parameter.KVari, parameter.KVer, parameter.DVer, parameter.KLfdnr };
}

void ObjectKeys(
    const TNotizParameter &parameter, bool allLanguages, QStringList &names, QStringList &values)
{
    // Both lists are replaced, not extended. The language goes last in both, which keeps the pairs
    // aligned; with allLanguages it is left out and rows of every language match.
    names = ObjectFieldNames();
    values = ObjectFieldValues(parameter);
    if (!allLanguages) {
        names.append(u"N_SPRACH"_s);
        values.append(parameter.Sprach);
    }
}

// Sorts the records in place by the fields, compared as texts.
void SortRecords(TZubRecords &records, const QStringList &fields)
{
    std::vector<TZubRecord> rows;
    rows.reserve(size_t(records.Count()));
    for (int i = 0; i < records.Count(); ++i)
        rows.push_back(*records.GetRecord(i));
    // A stable sort: records equal in all the given fields keep the order in which the database
    // delivered them.
    std::stable_sort(rows.begin(), rows.end(), [&fields](const TZubRecord &a, const TZubRecord &b) {
        for (const QString &field : fields) {
            // Texts are compared character by character, so "00002" comes before "00010", but an
            // unpadded "10" would come before "2".
            const int order = QString::compare(a.ValueOrEmpty(field), b.ValueOrEmpty(field));
            if (order != 0)
                return order < 0;
        }
        return false;
    });
    // The list may be emptied only now that rows holds a copy of every record.
    records.Clear();
    for (const TZubRecord &row : rows)
        records.Add(row);
}

// The folder of the notes' temporary zip files, readable by the user alone;
// it goes with the program.
QString NotesTempFolder()
{
    // Static, so the first call creates the folder and all later calls share it; its destructor
    // removes it with its contents when the program ends normally. If it cannot be created, the
    // names are made directly in GetTempDir().
    static QTemporaryDir folder(GetTempDir() + u"/zubnotes-XXXXXX"_s);
    return folder.isValid() ? folder.path() : GetTempDir();
}

} // namespace

// --- parameters ---------------------------------------------------------------------------

TNotizParameter &TNotizParameterList::Items(int index)
{
    // The check has to come before the cast: a negative index would turn into a huge size_t.
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)];
}

const TNotizParameter &TNotizParameterList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)];
}

void AddNotizParameter(TNotizParameterList &list, const QString &typ, const QString &kVari,
    const QString &kVer, const QString &sprach, const QString &kLfdnr, const QString &dVer,
    bool readOnlyTarget)
{
    // The values are matched to the members of TNotizParameter by position. The first six are all
    // QString, so a swapped pair would still compile.
    list.Add({ typ, kVari, kVer, sprach, kLfdnr, dVer, readOnlyTarget });
}

void AssignNotizParameters(TNotizParameterList &target, const TNotizParameterList &source)
{
    if (&target != &source)
        target = source;
}

void PartsListNoteParameters(TNotizParameterList &list, const QString &kVari, const QString &kVer,
    const QString &kLfdnr, const QString &kSach, const QString &kSver, const QString &kMatnr,
    const QString &kMver, const QString &language)
{
    // The entry and the assembly are optional while the material is always added, even with an
    // empty number. Positions are therefore not fixed: the material is at index 2 with both
    // present, at index 0 with neither, if the list was empty before.
    if (!kVari.isEmpty() || !kVer.isEmpty())
        AddNotizParameter(list, u"S"_s, kVari, kVer, language, kLfdnr, QString(), false);
    // The assembly carries no running number, while the entry above passes its own kLfdnr.
    if (!kSach.isEmpty() || !kSver.isEmpty())
        AddNotizParameter(list, u"S"_s, kSach, kSver, language, QString(), QString(), true);
    AddNotizParameter(list, u"M"_s, kMatnr, kMver, language, QString(), QString(), false);
}

void ImageNoteParameters(
    TNotizParameterList &list, const QString &images, const QString &pVer, const QString &language)
{
    AddNotizParameter(list, u"B"_s, images, pVer, language, QString(), QString(), false);
}

void DokuNoteParameters(TNotizParameterList &list, const QString &kSprach, const QString &kKnoten,
    const QString &kKnver, const QString &kLfdnr, const QString &dokuLanguage,
    const QString &dokuNumber, const QString &dokuVersion, const QString &title)
{
    // The same fields carry different things in the two cases. With a document number, KVer holds
    // the chapter title, DVer the document version, and KLfdnr stays empty; an empty title then
    // makes IsDocumentWithoutChapter true. Without a number, KVer holds the version of the chapter
    // node and DVer stays empty.
    if (!dokuNumber.isEmpty())
        AddNotizParameter(
            list, u"K"_s, dokuNumber, title, dokuLanguage, QString(), dokuVersion, false);
    else
        AddNotizParameter(list, u"K"_s, kKnoten, kKnver, kSprach, kLfdnr, QString(), false);
}

// --- the note -----------------------------------------------------------------------------

QString NoteStatusText(quint8 state)
{
    switch (state) {
    case nrsToReport:
        return u"S"_s;
    case nrsReported:
        return u"V"_s;
    default:
        return QString();
    }
}

quint8 NoteReportStateOf(const QString &status)
{
    // The comparison is exact. Any other text, a lower-case "v" included, reads as nrsNone, and
    // NoteStatusText writes that back as an empty status.
    if (status == u"V"_s)
        return nrsReported;
    if (status == u"S"_s)
        return nrsToReport;
    return nrsNone;
}

// Copies the name of the zip file, not the file. Both notes then point to the same archive, and
// DeleteAttachmentZip on one takes it from the other too.
void TNotiz::Assign(const TNotiz &other)
{
    if (this == &other)
        return;
    ReportState = other.ReportState;
    Category = other.Category;
    Text = other.Text;
    Title = other.Title;
    AttachmentZip = other.AttachmentZip;
    LfdNr = other.LfdNr;
    LinkState = other.LinkState;
    AssignNotizParameters(Parameters, other.Parameters);
    ParameterIndex = other.ParameterIndex;
}

bool TNotiz::HasAttachments() const
{
    // A name alone proves nothing: NoteFromRecord gives every note one, and only an existing file
    // means that there are attachments.
    return !AttachmentZip.isEmpty() && QFile::exists(AttachmentZip);
}

TZubNoteKey TNotiz::Key() const
{
    // Built from the present state at each call. Once ParameterIndex, the parameter's fields or
    // LfdNr change, the key no longer names the stored row, so a caller replacing a row must take
    // the old key before editing.
    const TNotizParameter &parameter = CurrentParameter();
    return { parameter.Sprach, parameter.Typ, parameter.KVari, parameter.KVer, parameter.DVer,
        parameter.KLfdnr, LfdNr };
}

void TNotiz::DeleteAttachmentZip()
{
    // The result is ignored, as the file may never have existed. AttachmentZip keeps its name
    // afterwards.
    if (!AttachmentZip.isEmpty())
        QFile::remove(AttachmentZip);
}

TNotiz *TNotizList::Items(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    // The list keeps ownership; the pointer is valid until the note is deleted or the list
    // cleared.
    return m_items[size_t(index)].get();
}

TNotiz *TNotizList::Add(std::unique_ptr<TNotiz> note)
{
    // The note itself stays where it is on the heap when the vector grows, so pointers handed out
    // earlier remain valid.
    m_items.push_back(std::move(note));
    return m_items.back().get();
}

void TNotizList::Delete(int index)
{
    // Items raises on a bad index before anything is changed, and the file has to go first because
    // erase destroys the note that knows its name.
    Items(index)->DeleteAttachmentZip();
    m_items.erase(m_items.begin() + index);
}

void TNotizList::Clear()
{
    // TNotiz has no destructor that removes the file, so it must be deleted here while the notes
    // still exist.
    for (const auto &note : m_items)
        note->DeleteAttachmentZip();
    m_items.clear();
}

QStringList TNotizList::LfdNrs(int skip) const
{
    QStringList numbers;
    for (int i = 0; i < Count(); ++i) {
        // The default skip of -1 matches no index, so all the numbers are returned.
        if (i != skip)
            numbers.append(m_items[size_t(i)]->LfdNr);
    }
    return numbers;
}

QString NextNoteLfdNr(const QStringList &used)
{
    // Starting at 0 means that an empty list gives "00000". Texts that are not numbers are passed
    // over here but still count in the size used below.
    int number = 0;
    for (const QString &text : used) {
        bool ok = false;
        const int value = text.toInt(&ok);
        if (ok)
            number = std::max(number, value);
    }
    // Five digits are the minimum width: 7 becomes "00007", while 123456 keeps its six digits.
    const auto format = [](int value) { return u"%1"_s.arg(value, 5, 10, QChar(u'0')); };
    QString candidate = format(number);
    // Taken means the same text, not the same value: with only "7" in use, "00007" is free and is
    // returned. With "00001" and "00003" in use, "00003" is taken, the count 2 gives "00002", and
    // the gap is filled.
    if (used.contains(candidate)) {
        number = int(used.size());
        candidate = format(number);
        // With "00001" and "00002" in use the count gives "00002" again, and one step more finds
        // "00003". The loop ends because the list is finite and each step makes a new text.
        while (used.contains(candidate))
            candidate = format(++number);
    }
    return candidate;
}

bool ShowNotesInAllLanguages(TZubConfig &config)
{
    return config.ReadBool(AllLanguagesKey, false);
}

// --- reads for other callers --------------------------------------------------------------

bool HasNotes(TZubDbs &database, const TNotizParameterList &parameters)
{
    // Read once before the loop, so all parameters are compared under the same setting.
    const bool allLanguages = ShowNotesInAllLanguages(database.GetConfig());
    for (int i = 0; i < parameters.Count(); ++i) {
        QStringList names;
        QStringList values;
        ObjectKeys(parameters.Items(i), allLanguages, names, values);
        // All the fields must match, also for a document without a chapter; the wider search for
        // such a document is made only in ReadNotesOfParameter.
        if (database.RecordExists(NotizTable, names, values))
            return true;
    }
    return false;
}

bool HasNotizen(TZubDbs &database, const QString &typ, const QString &kVari, const QString &kVer,
    const QString &sprach, const QString &kLfdnr, const QString &dVer)
{
    TNotizParameterList parameters;
    AddNotizParameter(parameters, typ, kVari, kVer, sprach, kLfdnr, dVer, false);
    return HasNotes(database, parameters);
}

bool HasNotesInLanguages(TZubDbs &database, const QString &typ, const QString &kVari,
    const QString &kVer, const QString &kLfdnr, const QString &dVer, const QStringList &languages)
{
    // An empty language list leaves no parameters, and the answer is then false.
    TNotizParameterList parameters;
    for (const QString &language : languages)
        AddNotizParameter(parameters, typ, kVari, kVer, language, kLfdnr, dVer, false);
    return HasNotes(database, parameters);
}

void ReadNotes(TZubDbs &database, const TNotizParameterList &parameters, TZubRecords &records)
{
    records.Clear();
    const bool allLanguages = ShowNotesInAllLanguages(database.GetConfig());
    // The rows follow the order of the parameters and are not sorted afterwards, unlike those of
    // ReadNotesOfParameter.
    for (int i = 0; i < parameters.Count(); ++i) {
        QStringList names;
        QStringList values;
        ObjectKeys(parameters.Items(i), allLanguages, names, values);
        TZubRecords rows;
        // Values come before names here, while RecordExists takes names first. Both are
        // QStringList, so the compiler would not notice a swap.
        database.ReadRecordsWithoutBlobs(rows, NotizTable, false, values, names);
        records.AddCopies(rows, false);
    }
}

void ReadNotesInLanguages(TZubDbs &database, const QString &typ, const QString &kVari,
    const QString &kVer, const QString &kLfdnr, const QString &dVer, const QStringList &languages,
    TZubRecords &records)
{
    TNotizParameterList parameters;
    for (const QString &language : languages)
        AddNotizParameter(parameters, typ, kVari, kVer, language, kLfdnr, dVer, false);
    ReadNotes(database, parameters, records);
}

// --- the notes list's database work -------------------------------------------------------

void ReadNotesOfParameter(
    TZubDbs &database, const TNotizParameter &parameter, bool allLanguages, TZubRecords &records)
{
    records.Clear();
    if (!parameter.IsDocumentWithoutChapter()) {
        QStringList names;
        QStringList values;
        ObjectKeys(parameter, allLanguages, names, values);
        database.ReadRecordsWithoutBlobs(records, NotizTable, false, values, names);
    } else {
        // N_KVER is left out of the search because it holds the chapter title, which may be
        // anything here. The language still counts unless all are shown.
        QStringList names = { u"N_TYP"_s, u"N_KVARI"_s };
        QStringList values = { parameter.Typ, parameter.KVari };
        if (!allLanguages) {
            names.append(u"N_SPRACH"_s);
            values.append(parameter.Sprach);
        }
        TZubRecords rows;
        database.ReadRecordsWithoutBlobs(rows, NotizTable, false, values, names);
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            // Keeps the notes made under the document itself and in this version. For version "2",
            // a row with title "Pump", no N_KLFDNR and N_DVER "2" stays; one with N_DVER "1" or
            // with a running number is dropped.
            if (row.ValueOrEmpty(u"N_KLFDNR"_s).isEmpty()
                && row.ValueOrEmpty(u"N_DVER"_s) == parameter.DVer)
                records.Add(row);
        }
    }
    SortRecords(records, { u"N_LFDNR"_s });
}

void ReadAllNotes(TZubDbs &database, const QString &language, TZubRecords &records)
{
    records.Clear();
    // Without a language both criteria lists are empty, so no row is filtered out.
    if (language.isEmpty())
        database.ReadRecordsWithoutBlobs(records, NotizTable, false, {}, {});
    else
        database.ReadRecordsWithoutBlobs(
            records, NotizTable, false, { language }, { u"N_SPRACH"_s });
    // N_SPRACH and N_LFDNR are not sort fields; notes of one object stay in the order they were
    // read.
    SortRecords(records, { u"N_TYP"_s, u"N_KVARI"_s, u"N_KVER"_s, u"N_KLFDNR"_s });
}

std::unique_ptr<TNotiz> NoteFromRecord(TZubDbs &database, const TZubRecord &row,
    const TNotizParameterList &parameters, int index, bool categoriesEnabled)
{
    auto note = std::make_unique<TNotiz>();
    AssignNotizParameters(note->Parameters, parameters);
    note->ParameterIndex = index;
    // With all languages shown the row may be in another language than the parameter. Key() uses
    // this value, so it must be set before the attachment is read. Only this note's copy of the
    // parameters changes.
    note->Parameters.Items(index).Sprach = row.ValueOrEmpty(u"N_SPRACH"_s);
    note->Title = row.ValueOrEmpty(u"N_TITEL"_s);
    note->Text = row.ValueOrEmpty(u"N_TEXT"_s);
    note->LfdNr = row.ValueOrEmpty(u"N_LFDNR"_s);
    if (categoriesEnabled)
        note->Category = row.ValueOrEmpty(u"N_CATEGORY"_s);
    note->ReportState = NoteReportStateOf(row.ValueOrEmpty(u"N_STATUS"_s));
    note->AttachmentZip = NewNoteAttachmentZip();
    note->LinkState = nlsUntested;
    // Key() needs the parameters, the index and LfdNr set above. After a failed read any file left
    // behind is removed, since HasAttachments goes by the file's existence.
    if (!database.ReadNoteAttachmentToFile(note->Key(), note->AttachmentZip))
        QFile::remove(note->AttachmentZip);
    else if (QFileInfo(note->AttachmentZip).size() == 0)
        QFile::remove(note->AttachmentZip); // an empty blob is no archive
    return note;
}

QString NewNoteAttachmentZip()
{
    return MakeRandomFileName(NotesTempFolder(), u"zip"_s);
}

void SaveNote(TZubDbs &database, TNotiz &note, const TZubNoteKey *oldKey,
    const QStringList &otherLfdNrs, bool categoriesEnabled, QStringList &attachmentErrors)
{
    // Outside the try block: if the transaction cannot be started, there is nothing to roll back.
    database.StartTransaction();
    try {
        // Must come before the row is filled and before Key() is used for the attachment, so that
        // both get the same number. The new number stays in the note even if the save is rolled
        // back.
        if (otherLfdNrs.contains(note.LfdNr))
            note.LfdNr = NextNoteLfdNr(otherLfdNrs);
        // Deleted before the insert because an edited note often keeps its key, and the old row
        // would then stand in the way. A null oldKey means that no row is replaced.
        if (oldKey != nullptr)
            database.DeleteNote(*oldKey);
        const TNotizParameter &parameter = note.CurrentParameter();
        TZubRecord row;
        row.SetValue(u"N_SPRACH"_s, parameter.Sprach);
        row.SetValue(u"N_TYP"_s, parameter.Typ);
        row.SetValue(u"N_KVARI"_s, parameter.KVari);
        row.SetValue(u"N_KVER"_s, parameter.KVer);
        row.SetValue(u"N_KLFDNR"_s, parameter.KLfdnr);
        row.SetValue(u"N_TITEL"_s, note.Title);
        row.SetValue(u"N_TEXT"_s, note.Text);
        if (categoriesEnabled)
            row.SetValue(u"N_CATEGORY"_s, note.Category);
        row.SetValue(u"N_DVER"_s, parameter.DVer);
        row.SetValue(u"N_LFDNR"_s, note.LfdNr);
        row.SetValue(u"N_STATUS"_s, NoteStatusText(note.ReportState));
        database.InsertRecord(NotizTable, row);
        // The key names the row inserted just above, so the attachment can only be written after
        // it.
        if (note.HasAttachments())
            database.WriteNoteAttachmentFromFile(note.Key(), &attachmentErrors, note.AttachmentZip);
        database.Commit();
    } catch (...) {
        // A failing Commit ends up here as well. The bare throw passes on the original exception
        // with its type unchanged.
        database.Rollback();
        throw;
    }
}

void DeleteNoteRow(TZubDbs &database, const TNotiz &note)
{
    database.StartTransaction();
    try {
        // Touches only the table. The note in memory and its zip file remain until
        // TNotizList::Delete or Clear.
        database.DeleteNote(note.Key());
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

// --- links --------------------------------------------------------------------------------

namespace
{

// The page of the document that shows the chapter title the note was made
// under: the first chapter's, replaced by that of every chapter whose title,
// cut to the length of N_KVER, equals it.
QString DocumentPage(TZubDbs &database, const TZubRecords &chapters, const QString &title)
{
    // Needs at least one chapter; FollowNoteLink checks the count before it calls. This page
    // stands if no title matches.
    QString page = chapters.GetRecord(0)->ValueOrEmpty(u"K_SEITE"_s);
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    const bool sized
        = database.GetFieldInfo(NotizTable, u"N_KVER"_s, type, size, caseInsensitive, true);
    // The loop does not stop at a match, so the last one wins: with equal titles on pages 3 and 7
    // the result is 7.
    for (int i = 0; i < chapters.Count(); ++i) {
        QString text = chapters.GetRecord(i)->ValueOrEmpty(u"K_TEXT"_s);
        // N_KVER may hold only the start of a long title, so the chapter text is cut the same way.
        // With a size of 5, "Pump and valves" becomes "Pump " and, after the trailing space is
        // dropped, equals "Pump". If the size is unknown, the whole text is compared.
        if (sized && size > 0)
            text = text.left(size);
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        if (text == title)
            page = chapters.GetRecord(i)->ValueOrEmpty(u"K_SEITE"_s);
    }
    return page;
}

bool FindEntryRow(TZubDbs &database, const TNotizParameter &parameter, TZubRecord &row)
{
    return database.ReadRecord(row, u"KATALOG"_s,
        { parameter.KVari, parameter.KVer, parameter.KLfdnr },
        { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
}

} // namespace

bool FollowNoteLink(TZubDbs &database, const TNotiz &note, bool testOnly)
{
    // The database lookups run with testOnly too; the flag is only passed on to SendDokuLink.
    // False also covers an entry that no longer exists and an unknown Typ.
    const TNotizParameter &parameter = note.CurrentParameter();
    if (parameter.Typ == u"S"_s) {
        TZubRecord row;
        if (!FindEntryRow(database, parameter, row))
            return false;
        // The link takes its material from the KATALOG row, because the note's parameter holds
        // only the entry's key.
        return SendDokuLink(testOnly,
            { u"E"_s, row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) });
    }
    if (parameter.Typ == u"K"_s) {
        TZubRecords chapters;
        // Typ "K" covers documents and chapter entries, and the rows found here decide between
        // them. If there are any, KVari is a document number and KVer a chapter title; otherwise
        // KVer is passed on as the version of the chapter node.
        database.ReadKapitelDocRows(chapters, parameter.Sprach, parameter.KVari, parameter.DVer);
        if (chapters.Count() > 0)
            return SendDokuLink(testOnly,
                { u"D2"_s, parameter.KVari, parameter.DVer,
                    DocumentPage(database, chapters, parameter.KVer), QString() });
        return SendDokuLink(
            testOnly, { u"K4"_s, parameter.Sprach, parameter.KVari, parameter.KVer });
    }
    if (parameter.Typ == u"M"_s)
        return SendDokuLink(testOnly, { u"M"_s, parameter.KVari, parameter.KVer });
    if (parameter.Typ == u"B"_s)
        return SendDokuLink(testOnly, { u"I"_s, parameter.KVari, parameter.KVer });
    return false;
}

QString NoteObjectText(TZubDbs &database, const TNotiz &note, const QString &language)
{
    // The text stays empty when the object is not found. The language argument serves only the
    // material texts; documents and chapters are looked up in the note's own language.
    const TNotizParameter &parameter = note.CurrentParameter();
    QString text;
    if (parameter.Typ == u"S"_s) {
        TZubRecord row;
        if (FindEntryRow(database, parameter, row))
            database.GetMaterialText(language, row.ValueOrEmpty(u"K_MATNR"_s), text, true,
                row.ValueOrEmpty(u"K_MVER"_s));
    } else if (parameter.Typ == u"M"_s) {
        database.GetMaterialText(language, parameter.KVari, text, true, parameter.KVer);
    } else if (parameter.Typ == u"B"_s) {
        text = parameter.KVari + u' ' + parameter.KVer;
    } else if (parameter.Typ == u"K"_s) {
        TZubRecords chapters;
        database.ReadKapitelDocRows(chapters, parameter.Sprach, parameter.KVari, parameter.DVer);
        TZubRecord row;
        if (chapters.Count() > 0) {
            // When the document has chapters but no record of its own, the text stays empty; the
            // chapter node is tried only if no chapters were found.
            if (database.ReadDokuRecord(row, parameter.Sprach, parameter.KVari, parameter.DVer))
                text = row.ValueOrEmpty(u"D_TITEL"_s);
        } else if (database.ReadKapitelNodeRecord(
                       row, parameter.Sprach, parameter.KVari, parameter.KVer)) {
            text = row.ValueOrEmpty(u"K_TEXT"_s);
        }
    }
    return text;
}

// --- notes changed --------------------------------------------------------------------------

void TNotesEvents::PostNotesChanged()
{
    // Queued even within the same thread, so PostNotesChanged returns before any receiver runs.
    // Posts are not merged: two calls give two signals.
    QMetaObject::invokeMethod(this, &TNotesEvents::NotesChanged, Qt::QueuedConnection);
}

TNotesEvents &NotesEvents()
{
    // Created at the first call and never deleted, so the reference stays valid while other static
    // objects are destroyed. The object belongs to the thread that calls first, and the queued
    // signal is emitted there.
    static TNotesEvents *events = new TNotesEvents;
    return *events;
}
