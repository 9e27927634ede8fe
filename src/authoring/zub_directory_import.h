#pragma once

// A directory tree of documents inserted below a documentation node: every
// directory becomes a chapter entry titled with its name, every file of an
// accepted kind an entry linking a document of the pool. The walker lists
// each directory in the order the file system gives, processes all its
// entries, then enters its subdirectories one after another. Symbolic links
// to directories are not followed (they could lead back up the tree).

#include "authoring/zub_doku_knoten.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TQKErrorCascade;
class TZubDbsBase;

// One directory entry and the directory it was found in.
class TSearchRecObj
{
public:
    QFileInfo Info;
    QString Directory;

    QString Name() const { return Info.fileName(); }
    bool IsDirectory() const { return Info.isDir(); }
    // The directory without trailing separators, "/" and the name.
    QString FullPath() const;
    void Assign(const TSearchRecObj &other) { *this = other; }
};

class TSearchRecObjList
{
public:
    int Count() const { return int(m_items.size()); }
    void Add(const QFileInfo &info, const QString &directory);
    // Raise "TSearchRecObjList.GetSRec: Invalid Index" outside the list.
    const TSearchRecObj &GetItem(int index) const;
    void GetSRec(int index, QFileInfo &info) const;
    bool IsDirectory(int index) const;
    // Empty for an invalid index.
    QString FullPath(int index) const;
    void Delete(int index);
    void Clear() { m_items.clear(); }

private:
    std::vector<TSearchRecObj> m_items;
};

class TDirectoryParserBreadthFirst
{
public:
    using TAcceptEvent = std::function<void(
        TDirectoryParserBreadthFirst &sender, const QString &path, bool &accept)>;
    using TProgressEvent = std::function<void(bool &abort, const QString &path)>;
    // The choice made (-1 with cancel set), and whether it applies to all.
    using TQuestionEvent = std::function<void(TDirectoryParserBreadthFirst &sender,
        const QString &caption, const QString &message, const QStringList &choices, bool &cancel,
        int &choice, bool &applyToAll)>;

    TDirectoryParserBreadthFirst() = default;
    TDirectoryParserBreadthFirst(const TDirectoryParserBreadthFirst &) = delete;
    TDirectoryParserBreadthFirst &operator=(const TDirectoryParserBreadthFirst &) = delete;
    virtual ~TDirectoryParserBreadthFirst() = default;

    TAcceptEvent OnDirectory;
    TAcceptEvent OnFile;
    TProgressEvent OnProgress;
    TQuestionEvent OnQuestion;
    bool StopOnErrors = false;
    bool DirectoriesOnly = false;

    // Raises "TDirectoryParserBreadthFirst.Parse: LogMessages must not be
    // nil" without a log.
    virtual void Parse(
        const QString &directory, TQKErrorCascade *log, bool &stoppedByErrors, bool &aborted);
    void Abort() { m_abort = true; }
    int Depth() const { return m_depth; }
    const TSearchRecObj &Current() const { return m_current; }

protected:
    virtual void EnterDirectory(const QString &path);
    virtual void LeaveDirectory();
    virtual void ProcessFile(const QString &path);
    virtual void ProcessDirectory(const QString &path);
    virtual void DirectoryDone();

    void ParseDirectory(const QString &directory);
    bool MustStop() const;
    void Progress(const QString &path);
    TQKErrorCascade *Log() const { return m_log; }

private:
    bool Accepts(const TSearchRecObj &entry);
    // Every entry of the directory in the file system's order, without
    // symbolic links to directories.
    void ListDirectory(const QString &directory, TSearchRecObjList &list) const;

    bool m_abort = false;
    TSearchRecObj m_current;
    int m_depth = 0;
    TQKErrorCascade *m_log = nullptr;
};

// Whether a file of that name is a kind of document the chapter import takes
// (by its extension; executables and unknown kinds are not).
bool IsImportableDocument(const QString &path);

class TDirectoryParserForChapterInsert : public TDirectoryParserBreadthFirst
{
public:
    TDirectoryParserForChapterInsert();

    void Setup(TZubDbsBase &database, TDokuKnoten *topParent, bool copyToPool, int index);
    // Raises "TDirectoryParserForChapterInsert.Parse: FTopParent is nil"
    // without a top parent.
    void Parse(const QString &directory, TQKErrorCascade *log, bool &stoppedByErrors,
        bool &aborted) override;
    // A chapter entry for a directory, marked as such.
    static TDokuKnoten *AddDirectoryChapter(TDokuKnoten &parent, const QString &name, int index);
    // Lets the program's questions (IZubAuthoringQuestions) answer the
    // duplicate question.
    void AskThroughAuthoringQuestions();

    static inline const QString DirectoryMarker = QStringLiteral("isDir");

protected:
    void EnterDirectory(const QString &path) override;
    void LeaveDirectory() override;
    void ProcessFile(const QString &path) override;
    void ProcessDirectory(const QString &path) override;
    void DirectoryDone() override;

private:
    bool AskReuse(const TBasisDokument &found);
    void TakeErrors(TDokuKnoten *node);

    TDokuKnoten *m_topParent = nullptr;
    int m_index = -1;
    bool m_copyToPool = true;
    TDokuKnotenStack m_stack;
    TZubDbsBase *m_database = nullptr;
    bool m_keepTree = true;
    QString m_baseDir;
    bool m_ask = true;
    bool m_reuse = false;
    bool m_abortAfterFile = false;
};
