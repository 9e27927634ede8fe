// The directory walker and the import of a directory tree as chapters.

#include "authoring/zub_directory_import.h"

#include "authoring/zub_authoring_services.h"
#include "catalogue/zub_dbs_base.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QSet>

using namespace Qt::StringLiterals;

// --- entries ------------------------------------------------------------------------------

QString TSearchRecObj::FullPath() const
{
    QString folder = Directory;
    // Trailing separators go so that exactly one stands before the name: "D:/docs//" and "a.pdf"
    // give "D:/docs/a.pdf".
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder + u'/' + Name();
}

void TSearchRecObjList::Add(const QFileInfo &info, const QString &directory)
{
    m_items.push_back(TSearchRecObj { info, directory });
}

const TSearchRecObj &TSearchRecObjList::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw QKException(u"TSearchRecObjList.GetSRec: Invalid Index"_s);
    return m_items.at(size_t(index));
}

void TSearchRecObjList::GetSRec(int index, QFileInfo &info) const
{
    info = GetItem(index).Info;
}

bool TSearchRecObjList::IsDirectory(int index) const
{
    return GetItem(index).IsDirectory();
}

QString TSearchRecObjList::FullPath(int index) const
{
    // Unlike GetItem, an index out of range gives the empty text here instead of raising.
    return index < 0 || index >= Count() ? QString() : m_items.at(size_t(index)).FullPath();
}

void TSearchRecObjList::Delete(int index)
{
    // Called only for its range check, which raises before erase could get an invalid position.
    GetItem(index);
    m_items.erase(m_items.begin() + index);
}

// --- the walker -----------------------------------------------------------------------------

void TDirectoryParserBreadthFirst::Parse(
    const QString &directory, TQKErrorCascade *log, bool &stoppedByErrors, bool &aborted)
{
    if (!log)
        throw QKException(u"TDirectoryParserBreadthFirst.Parse: LogMessages must not be nil"_s);
    m_abort = false;
    m_depth = 0;
    m_log = log;
    ParseDirectory(directory);
    aborted = m_abort;
    // Errors that were in the log before the call count too: with StopOnErrors set, such a log
    // ends the walk before the first folder is listed.
    stoppedByErrors = StopOnErrors && m_log->HasErrors();
}

bool TDirectoryParserBreadthFirst::MustStop() const
{
    return m_abort || (StopOnErrors && m_log && m_log->HasErrors());
}

void TDirectoryParserBreadthFirst::Progress(const QString &path)
{
    if (OnProgress)
        OnProgress(m_abort, path);
}

void TDirectoryParserBreadthFirst::EnterDirectory(const QString &path)
{
    Q_UNUSED(path);
    ++m_depth;
}

void TDirectoryParserBreadthFirst::LeaveDirectory()
{
    --m_depth;
}

void TDirectoryParserBreadthFirst::ProcessFile(const QString &path)
{
    Progress(path);
}

void TDirectoryParserBreadthFirst::ProcessDirectory(const QString &path)
{
    Progress(path);
}

void TDirectoryParserBreadthFirst::DirectoryDone() { }

void TDirectoryParserBreadthFirst::ListDirectory(
    const QString &directory, TSearchRecObjList &list) const
{
    // The folder put in for an empty name is also stored with each entry, since FullPath is built
    // from it. A folder that cannot be listed gives no entries and no log entry here.
    const QString folder = directory.isEmpty() ? QDir::currentPath() : directory;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && entry.isSymLink())
            continue; // a link may lead back up the tree
        if (entry.isDir() || !DirectoriesOnly)
            list.Add(entry, folder);
    }
}

bool TDirectoryParserBreadthFirst::Accepts(const TSearchRecObj &entry)
{
    // Without a handler every entry is accepted. ParseDirectory asks twice about a folder, when
    // filtering and again before going down, so OnDirectory must expect both calls; a refusal at
    // the second leaves the folder processed but not entered.
    bool accept = true;
    const TAcceptEvent &event = entry.IsDirectory() ? OnDirectory : OnFile;
    if (event)
        event(*this, entry.FullPath(), accept);
    return accept;
}

// Handles all entries of one folder before entering its subfolders, then goes down into them one
// after the other. With folders a and b in the root and a1 in a, a and b are processed first, then
// a1, then the contents of a1, and only then those of b.
void TDirectoryParserBreadthFirst::ParseDirectory(const QString &directory)
{
    if (MustStop())
        return;
    TSearchRecObjList entries;
    ListDirectory(directory, entries);
    // Runs backwards so that a deletion does not shift entries still to be asked about.
    for (int i = entries.Count() - 1; i >= 0; --i) {
        if (!Accepts(entries.GetItem(i)))
            entries.Delete(i);
    }
    for (int i = 0; i < entries.Count(); ++i) {
        m_current = entries.GetItem(i);
        if (m_current.IsDirectory())
            ProcessDirectory(m_current.FullPath());
        else
            ProcessFile(m_current.FullPath());
        // Leaves the loop but not the method, so DirectoryDone still runs after a stop and the
        // chapter import can save what it has gathered for this folder.
        if (MustStop())
            break;
    }
    DirectoryDone();
    if (MustStop())
        return;
    for (int i = 0; i < entries.Count(); ++i) {
        if (!entries.IsDirectory(i))
            continue;
        if (MustStop() || !Accepts(entries.GetItem(i)))
            continue;
        const QString path = entries.FullPath(i);
        // A stop makes ParseDirectory return normally, so each EnterDirectory still gets its
        // LeaveDirectory and the chapter stack stays balanced.
        EnterDirectory(path);
        ParseDirectory(path);
        LeaveDirectory();
    }
}

// --- the chapter import ------------------------------------------------------------------------

bool IsImportableDocument(const QString &path)
{
    // The kinds must be in upper case, as the extension is converted before the lookup.
    static const QSet<QString> kinds { // documents and pictures for the browser
        u"PDF"_s, u"TXT"_s, u"HTML"_s, u"HTM"_s, u"GIF"_s,
        // spreadsheets and word-processor files
        u"XLS"_s, u"XLSX"_s, u"XLSM"_s, u"XLSB"_s, u"DOC"_s, u"DOCX"_s, u"DOCM"_s,
        // audio
        u"M3U"_s, u"MID"_s, u"MIDI"_s, u"MP3"_s, u"RMI"_s, u"WAV"_s, u"WAX"_s, u"WMA"_s,
        // video
        u"AIF"_s, u"AIFC"_s, u"AIFF"_s, u"ASF"_s, u"ASX"_s, u"AU"_s, u"AVI"_s, u"IVF"_s, u"M1V"_s,
        u"MOV"_s, u"MP2"_s, u"MP2V"_s, u"MPA"_s, u"MPE"_s, u"MPEG"_s, u"MPG"_s, u"MPV2"_s, u"SND"_s,
        u"QT"_s, u"WM"_s, u"WMV"_s, u"WVX"_s, u"MP4"_s,
        // raster pictures
        u"JPG"_s, u"PNG"_s, u"BMP"_s, u"WMF"_s, u"TIF"_s, u"TIFF"_s,
        // drawings and models
        u"SVG"_s, u"SVGZ"_s, u"XV3"_s, u"XV2"_s, u"JT"_s, u"CGM"_s, u"ISO"_s, u"ISOZ"_s, u"SMG"_s
    };
    // Looking at the name alone keeps a dot in a folder name from counting: "D:/a.pdf/readme" is
    // refused. The last dot decides, so "plan.v2.pdf" is looked up as "PDF".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && kinds.contains(name.mid(dot + 1).toUpper());
}

TDirectoryParserForChapterInsert::TDirectoryParserForChapterInsert()
{
    // Every folder is accepted, so one without any importable file still becomes a chapter.
    OnDirectory
        = [](TDirectoryParserBreadthFirst &, const QString &, bool &accept) { accept = true; };
    OnFile = [](TDirectoryParserBreadthFirst &, const QString &path, bool &accept) {
        accept = IsImportableDocument(path);
    };
}

void TDirectoryParserForChapterInsert::Setup(
    TZubDbsBase &database, TDokuKnoten *topParent, bool copyToPool, int index)
{
    // Only the addresses are kept, so the database and the parent chapter must outlive Parse.
    // Setup has to come first, because Parse uses both.
    m_database = &database;
    m_topParent = topParent;
    m_copyToPool = copyToPool;
    m_index = index;
}

void TDirectoryParserForChapterInsert::AskThroughAuthoringQuestions()
{
    OnQuestion = [](TDirectoryParserBreadthFirst &, const QString &caption, const QString &message,
                     const QStringList &choices, bool &cancel, int &choice, bool &applyToAll) {
        Q_UNUSED(caption);
        choice = AuthoringQuestions().ChooseWithCheck(message, choices,
            TranslateW(u"!!Für alle weiteren Dokumente übernehmen"_s), applyToAll);
        cancel = choice < 0;
    };
}

TDokuKnoten *TDirectoryParserForChapterInsert::AddDirectoryChapter(
    TDokuKnoten &parent, const QString &name, int index)
{
    TDokuKnoten *chapter = parent.AddChapterEntry(true, name, index);
    // The tag lets EnterDirectory tell a chapter made for a folder from another chapter with the
    // same text.
    chapter->AddTag(DirectoryMarker);
    return chapter;
}

void TDirectoryParserForChapterInsert::TakeErrors(TDokuKnoten *node)
{
    if (!node || !Log())
        return;
    // Moves the node's errors into the walk's log, where MustStop sees them. Clearing them keeps
    // the next call for the same node from adding them again.
    Log()->AddCascade(&node->Errors());
    node->Errors().Clear();
}

void TDirectoryParserForChapterInsert::Parse(
    const QString &directory, TQKErrorCascade *log, bool &stoppedByErrors, bool &aborted)
{
    stoppedByErrors = false;
    aborted = false;
    if (!m_topParent)
        throw QKException(u"TDirectoryParserForChapterInsert.Parse: FTopParent is nil"_s);
    if (!log)
        throw QKException(u"TDirectoryParserBreadthFirst.Parse: LogMessages must not be nil"_s);
    // Cleaning removes a trailing "/", with which fileName would be empty. "D:/import/docs/"
    // becomes "D:/import/docs", giving the chapter "docs" and the base folder "D:/import", so
    // paths below the base still begin with "docs".
    const QString chosen = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
    m_baseDir = QFileInfo(chosen).path();
    // An answer given for all documents holds for one run only.
    m_ask = true;
    m_reuse = false;
    m_abortAfterFile = false;

    TDokuKnoten *top = AddDirectoryChapter(*m_topParent, QFileInfo(chosen).fileName(), m_index);
    // DirectoryDone saves the children of the chapter on top of the stack. The parent given in
    // Setup is never put there, so its new child has to be saved here.
    m_topParent->SaveChildren(*m_database);
    // the save made the stored rows; the chapter object stays the one in the tree
    m_stack.Push(top);
    TDirectoryParserBreadthFirst::Parse(chosen, log, stoppedByErrors, aborted);
    TDokuKnoten *popped = m_stack.Pop();
    // Every push must have met its pop by now, leaving only the top chapter, which was just taken
    // off.
    if (popped != top || !m_stack.IsEmpty())
        throw QKException(u"TDirectoryParserForChapterInsert.Parse:Wrong Data in Chapter Stack"_s);
}

void TDirectoryParserForChapterInsert::ProcessDirectory(const QString &path)
{
    Progress(path);
    // Only creates the chapter; DirectoryDone saves it with the folder's other entries, and
    // EnterDirectory looks it up later.
    if (TDokuKnoten *current = m_stack.Top())
        AddDirectoryChapter(*current, QFileInfo(path).fileName(), -1);
}

bool TDirectoryParserForChapterInsert::AskReuse(const TBasisDokument &found)
{
    // With no handler set, m_ask stays true and the answer is false, so nothing found is reused.
    if (m_ask && OnQuestion) {
        const QString message
            = WideFormat(TranslateW(u"!!Das Dokument %s (%s/%s/%s) existiert bereits."_s),
                  { found.GetTitle(), found.GetLanguage(), found.GetNumber(), found.GetVersion() })
            + u"\n"_s + TranslateW(u"!!Wie soll weiter verfahren werden?"_s);
        const QStringList choices { TranslateW(u"!!Es soll ein neues Dokument angelegt werden."_s),
            TranslateW(u"!!Das vorhandene Dokument soll wieder verwendet werden."_s) };
        bool cancel = false;
        int choice = -1;
        bool applyToAll = false;
        OnQuestion(*this, TranslateW(u"!!Verzeichnisstruktur als Kapitelbaum einfügen"_s), message,
            choices, cancel, choice, applyToAll);
        if (cancel) {
            // Only noted here, because this runs inside the adding of a document. ProcessFile ends
            // the walk once that call has returned and its errors are taken.
            m_abortAfterFile = true;
            return false;
        }
        // Choice 1 is the second text, the one for reuse. If it is also to hold for all, m_reuse
        // becomes true and m_ask false, and later calls answer true without a question.
        const bool reuse = choice == 1;
        if (applyToAll) {
            m_reuse = reuse;
            m_ask = false;
        }
        return reuse;
    }
    return !m_ask && m_reuse;
}

void TDirectoryParserForChapterInsert::ProcessFile(const QString &path)
{
    Progress(path);
    TDokuKnoten *current = m_stack.Top();
    // There is no chapter when EnterDirectory found none for the folder; its files are then passed
    // over.
    if (!current)
        return;
    if (m_keepTree) {
        current->AddDocumentFromFile(
            m_baseDir, path,
            [this](const TBasisDokument &found, const QString &) { return AskReuse(found); },
            m_reuse, -1, m_copyToPool);
    } else {
        current->AddDocumentFlat(path, m_copyToPool, -1);
    }
    // Taken after each file, so that with StopOnErrors the walk can end before the next one.
    TakeErrors(current);
    if (m_abortAfterFile)
        Abort();
}

void TDirectoryParserForChapterInsert::DirectoryDone()
{
    TDokuKnoten *current = m_stack.Top();
    if (!current)
        return;
    // Runs before any subfolder is entered, so the chapters of the subfolders are saved before
    // anything is added below them.
    current->SaveChildren(*m_database);
    TakeErrors(current);
}

void TDirectoryParserForChapterInsert::EnterDirectory(const QString &path)
{
    TDirectoryParserBreadthFirst::EnterDirectory(path);
    TDokuKnoten *current = m_stack.Top();
    TDokuKnoten *found = nullptr;
    const QString name = QFileInfo(path).fileName();
    for (int i = 0; current && i < current->ChildCount(); ++i) {
        TDokuKnoten *child = current->Child(i);
        // Found by name and tag, because ProcessDirectory keeps no pointer to the chapter it made.
        if (child->GetText() == name && child->HasTag(DirectoryMarker)) {
            found = child;
            break;
        }
    }
    // Pushed even when null, so that the pop in LeaveDirectory has its counterpart. Below a null
    // entry no chapter is found either, and the whole branch adds nothing.
    m_stack.Push(found);
}

void TDirectoryParserForChapterInsert::LeaveDirectory()
{
    m_stack.Pop();
    TDirectoryParserBreadthFirst::LeaveDirectory();
}
