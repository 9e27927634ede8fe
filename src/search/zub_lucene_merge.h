#pragma once

// Merging the full-text package of a catalogue update into the documentation
// index. The package is an index of its own in the update's "Lucene" folder;
// its documents replace those of the same keys. A plain index is changed in
// place; an encrypted one is never changed in place: a new index is built
// beside it ("<index>_Merge") from the old one's other documents and the
// package's, and swapped in ("<index>_Old" during the swap).

#include "foundation/core/zub_progress.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TQKLuceneBase;
class TZubConfig;

// The settings of the documentation index.
struct TFullTextSettings {
    QString IndexPath; // absolute; empty when the catalogue has no index
    QString Password; // empty for a plain index
    bool ExternalCreation = false; // write through the Java child process
};
// From DATABASE\Doku\Volltext\IndexPath, ...\Password (enciphered value) and
// ...\ExternalLucenCreation.
TFullTextSettings ReadFullTextSettings(TZubConfig &config);

// Message levels of the update importer's callback.
inline constexpr int kUpdateMessageInfo = 0;
inline constexpr int kUpdateMessageWarning = 1;
inline constexpr int kUpdateMessageError = 2;

// The update importer's message callback: a text (empty for a progress
// report only) with its level, the progress position and maximum; setting
// stop asks the worker to end.
using TUpdateImporterMessage = TAbbruchCallBackFunc2;

class TZubBaseLuceneWorker
{
public:
    explicit TZubBaseLuceneWorker(bool external);
    virtual ~TZubBaseLuceneWorker();

    bool External() const { return m_external; }
    QString Password;
    QString IndexPath;
    // The update's folder followed by "/Lucene".
    QString PackagePath;
    TUpdateImporterMessage OnMessage;

    // The child engine's time-outs, for the writers this worker makes (0:
    // the engine's defaults).
    qint64 ChildLockTimeoutMs = 0;

protected:
    void Message(int level, const QString &text);
    void Progress(int position, int maximum);
    bool Stopped() const { return m_stop; }
    // A writer on the folder: the child engine with the external flag, else
    // the one in the process.
    std::unique_ptr<TQKLuceneBase> MakeWriter(const QString &folder);

private:
    bool m_external;
    bool m_stop = false;
};

class TZubMergeLuceneWorker : public TZubBaseLuceneWorker
{
public:
    using TZubBaseLuceneWorker::TZubBaseLuceneWorker;

    // Brings the package's documents into the index (see the top of this
    // file); false when a step failed (reported through the callback).
    bool UpdateFullTextIndex();

private:
    bool CollectPackageKeys(QStringList &keys);
    bool RemoveKeysFromIndex(const QStringList &keys);
    bool UpdateIndexInPlace(bool indexExists);
    bool MergeIntoNewIndex(const QStringList &keys);
    bool CopyDocuments(TQKLuceneBase &target, class TQKLucene &source, const QStringList *skip,
        int number);
    bool CopyFromIndex(
        TQKLuceneBase &target, const QString &folder, const QStringList *skip, int number);
};

// The folder holds a file "segments*".
bool HasIndexSegments(const QString &folder);
