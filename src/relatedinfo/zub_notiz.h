#pragma once

// User notes: the notes a user attaches to catalogue objects (a parts-list
// entry or assembly "S", a material "M", a drawing "B", a document or
// chapter "K"), kept in the table NOTIZ, one row per note and language, with
// an optional zip archive of attached files. This file holds the objects a
// note may belong to, the note in memory, and the reads and writes of the
// notes list and of the callers that mark objects with notes.

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAPIPluginManager;
class TZubConfig;
class TZubDbs;
class TZubRecord;
class TZubRecords;
struct TZubNoteKey;

// One object the notes may belong to.
struct TNotizParameter {
    QString Typ; // N_TYP
    QString KVari; // N_KVARI
    QString KVer; // N_KVER
    QString Sprach; // N_SPRACH
    QString KLfdnr; // N_KLFDNR
    QString DVer; // N_DVER
    // Notes are shown but cannot be moved to it (the assembly an entry
    // stands for).
    bool ReadOnlyTarget = false;

    // A document reached without a chapter: its notes are read whatever
    // chapter they were made under, and the list is read-only.
    bool IsDocumentWithoutChapter() const
    {
        return Typ == u"K" && KLfdnr.isEmpty() && KVer.isEmpty();
    }
};

class TNotizParameterList
{
public:
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Raises the list's index error outside 0 .. Count - 1.
    TNotizParameter &Items(int index);
    const TNotizParameter &Items(int index) const;
    void Add(const TNotizParameter &parameter) { m_items.push_back(parameter); }
    void Clear() { m_items.clear(); }

private:
    std::vector<TNotizParameter> m_items;
};

void AddNotizParameter(TNotizParameterList &list, const QString &typ, const QString &kVari,
    const QString &kVer, const QString &sprach, const QString &kLfdnr, const QString &dVer,
    bool readOnlyTarget);
void AssignNotizParameters(TNotizParameterList &target, const TNotizParameterList &source);

// The objects of the notes page, in this order: for a parts-list entry the
// entry itself (when it has a key), the assembly it stands for (read-only
// target, when it names one) and its material; a drawing; a document (by
// number, with the chapter title, in the document's language) or a chapter
// entry.
void PartsListNoteParameters(TNotizParameterList &list, const QString &kVari, const QString &kVer,
    const QString &kLfdnr, const QString &kSach, const QString &kSver, const QString &kMatnr,
    const QString &kMver, const QString &language);
void ImageNoteParameters(
    TNotizParameterList &list, const QString &images, const QString &pVer, const QString &language);
// K_SPRACH, K_KNOTEN, K_KNVER, K_LFDNR of the chapter entry; the document's
// language, number, version and the chapter title it was reached under.
void DokuNoteParameters(TNotizParameterList &list, const QString &kSprach, const QString &kKnoten,
    const QString &kKnver, const QString &kLfdnr, const QString &dokuLanguage,
    const QString &dokuNumber, const QString &dokuVersion, const QString &title);

// Report-back states and the link state of a note.
enum TNoteReportState : quint8 { nrsNone = 0, nrsToReport = 1, nrsReported = 2 };
enum TNoteLinkState : quint8 { nlsUntested = 0, nlsFound = 1, nlsMissing = 2 };

// N_STATUS of a state ("", "S", "V") and back.
QString NoteStatusText(quint8 state);
quint8 NoteReportStateOf(const QString &status);

// One note in memory.
class TNotiz
{
public:
    quint8 ReportState = nrsNone;
    QString Category;
    QString Text;
    QString Title;
    // A temporary zip file with the attachments; it may not exist.
    QString AttachmentZip;
    QString LfdNr;
    quint8 LinkState = nlsUntested;
    TNotizParameterList Parameters;
    int ParameterIndex = 0;

    void Assign(const TNotiz &other);
    const TNotizParameter &CurrentParameter() const { return Parameters.Items(ParameterIndex); }
    bool HasAttachments() const;
    // The key of the note's row.
    TZubNoteKey Key() const;
    // Deletes the temporary zip file.
    void DeleteAttachmentZip();
};

// The notes of one list; releasing a note deletes its temporary zip file.
class TNotizList
{
public:
    TNotizList() = default;
    TNotizList(const TNotizList &) = delete;
    TNotizList &operator=(const TNotizList &) = delete;
    ~TNotizList() { Clear(); }

    int Count() const { return int(m_items.size()); }
    TNotiz *Items(int index) const;
    TNotiz *Add(std::unique_ptr<TNotiz> note);
    // Removes the note, its zip file deleted.
    void Delete(int index);
    void Clear();
    // The running numbers of the listed notes, but the one at skip.
    QStringList LfdNrs(int skip = -1) const;

private:
    std::vector<std::unique_ptr<TNotiz>> m_items;
};

// The next free running number among the used ones: the highest that reads
// as a number (0 for none), in five digits; while that is taken, the count
// of used numbers, then one more, and so on.
QString NextNoteLfdNr(const QStringList &used);

// "DATABASE\RelatedInfo\Stueckliste\Notiz\ShowNotesInAllLanguages": notes of
// every language are read, not only those of the object's language.
bool ShowNotesInAllLanguages(TZubConfig &config);

// --- reads for other callers --------------------------------------------------------------
// True as soon as one parameter has a note (N_SPRACH compared unless every
// language is shown).
bool HasNotes(TZubDbs &database, const TNotizParameterList &parameters);
bool HasNotizen(TZubDbs &database, const QString &typ, const QString &kVari, const QString &kVer,
    const QString &sprach, const QString &kLfdnr, const QString &dVer);
// One parameter per language of the list.
bool HasNotesInLanguages(TZubDbs &database, const QString &typ, const QString &kVari,
    const QString &kVer, const QString &kLfdnr, const QString &dVer, const QStringList &languages);
// Empties the records and appends the note rows of every parameter.
void ReadNotes(TZubDbs &database, const TNotizParameterList &parameters, TZubRecords &records);
void ReadNotesInLanguages(TZubDbs &database, const QString &typ, const QString &kVari,
    const QString &kVer, const QString &kLfdnr, const QString &dVer, const QStringList &languages,
    TZubRecords &records);

// --- the notes list's database work -------------------------------------------------------
// The rows of one parameter as the notes list shows them, sorted by N_LFDNR:
// a document reached without a chapter takes every note of that document
// version made under any chapter title.
void ReadNotesOfParameter(
    TZubDbs &database, const TNotizParameter &parameter, bool allLanguages, TZubRecords &records);
// Every note row (those of the language only, unless it is empty), sorted by
// N_TYP, N_KVARI, N_KVER, N_KLFDNR.
void ReadAllNotes(TZubDbs &database, const QString &language, TZubRecords &records);
// A note of a row: the parameters copied, the one at index taking the row's
// language; its attachments read into a new temporary zip file.
std::unique_ptr<TNotiz> NoteFromRecord(TZubDbs &database, const TZubRecord &row,
    const TNotizParameterList &parameters, int index, bool categoriesEnabled);

// A new name for a note's temporary zip file, in a folder of the program's
// own that only the user can read.
QString NewNoteAttachmentZip();

// Saves the note in one transaction: the old row (when given) is deleted and
// the note inserted, so a failing insert keeps the old note; a running number
// another listed note uses is replaced by the next free one first. Errors
// while writing the attachment are collected, not raised; a failing database
// operation rolls back and raises.
void SaveNote(TZubDbs &database, TNotiz &note, const TZubNoteKey *oldKey,
    const QStringList &otherLfdNrs, bool categoriesEnabled, QStringList &attachmentErrors);
// Deletes the note's row in a transaction (rolled back and raised on failure).
void DeleteNoteRow(TZubDbs &database, const TNotiz &note);

// Follows the note's object through the main window's link commands; with
// testOnly it only asks whether a page could show it.
bool FollowNoteLink(TZubDbs &database, const TNotiz &note, bool testOnly);
// The text of the note's object (the overview's link column).
QString NoteObjectText(TZubDbs &database, const TNotiz &note, const QString &language);

// --- notes changed --------------------------------------------------------------------------
// The program's one notifier: a saved or deleted note is announced, queued,
// so that the windows marking objects with notes ask again.
class TNotesEvents : public QObject
{
    Q_OBJECT

public:
    // Emits NotesChanged once control returns to the event loop.
    void PostNotesChanged();

Q_SIGNALS:
    void NotesChanged();
};

TNotesEvents &NotesEvents();
