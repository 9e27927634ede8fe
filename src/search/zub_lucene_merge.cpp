#include "search/zub_lucene_merge.h"

#include "search/search_fulltext_logging.h"
#include "search/zub_lucene.h"
#include "search/zub_lucene_ext_worker.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_process_helpers.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

QString LastErrorOf(TQKLuceneBase &engine)
{
    QString text;
    try {
        engine.GetLastError(text);
    } catch (const QKException &e) {
        text = e.WideMessage();
    }
    return text;
}

// Closes a read session when it goes out of scope.
class TReadSession
{
public:
    explicit TReadSession(TQKLucene &engine)
        : m_engine(engine)
    {
    }
    ~TReadSession()
    {
        if (m_open) {
            try {
                m_engine.CloseRead();
            } catch (const QKException &e) {
                qCWarning(lcFullText) << "closing a read session:" << e.WideMessage();
            }
        }
    }
    TReadSession(const TReadSession &) = delete;
    TReadSession &operator=(const TReadSession &) = delete;

    // Opens; the result code.
    int Open()
    {
        const int result = m_engine.OpenForRead();
        m_open = result == kLuceneOk;
        return result;
    }

private:
    TQKLucene &m_engine;
    bool m_open = false;
};

} // namespace

TFullTextSettings ReadFullTextSettings(TZubConfig &config)
{
    TFullTextSettings settings;
    settings.IndexPath = config.ReadFileName(u"DATABASE\\Doku\\Volltext\\IndexPath"_s, QString());
    settings.Password = config.ReadEncrypted(u"DATABASE\\Doku\\Volltext\\Password"_s, QString());
    settings.ExternalCreation
        = config.ReadBool(u"DATABASE\\Doku\\Volltext\\ExternalLucenCreation"_s, false);
    return settings;
}

bool HasIndexSegments(const QString &folder)
{
    const QDir dir(folder);
    return dir.exists() && !dir.entryList({ u"segments*"_s }, QDir::Files).isEmpty();
}

TZubBaseLuceneWorker::TZubBaseLuceneWorker(bool external)
    : m_external(external)
{
}

TZubBaseLuceneWorker::~TZubBaseLuceneWorker() = default;

void TZubBaseLuceneWorker::Message(int level, const QString &text)
{
    if (level == kUpdateMessageInfo)
        qCDebug(lcFullText) << text;
    else
        qCWarning(lcFullText) << text;
    if (OnMessage)
        OnMessage(m_stop, 0, level, text, 0);
}

void TZubBaseLuceneWorker::Progress(int position, int maximum)
{
    if (OnMessage)
        OnMessage(m_stop, position, kUpdateMessageInfo, QString(), maximum);
}

std::unique_ptr<TQKLuceneBase> TZubBaseLuceneWorker::MakeWriter(const QString &folder)
{
    std::unique_ptr<TQKLuceneBase> writer;
    if (m_external) {
        Message(kUpdateMessageInfo, TranslateMarkedText(u"!!Externe Erstellung Lucene-Index "_s));
        auto child = std::make_unique<TQKLuceneExtWorker>();
        if (ChildLockTimeoutMs > 0) {
            child->LockAppearTimeoutMs = ChildLockTimeoutMs;
            child->LockGoneTimeoutMs = ChildLockTimeoutMs;
        }
        writer = std::move(child);
    } else {
        writer = std::make_unique<TQKLucene>();
    }
    writer->SetIndexPath(folder);
    writer->SetPassword(Password);
    return writer;
}

bool TZubMergeLuceneWorker::UpdateFullTextIndex()
{
    Message(kUpdateMessageInfo, TranslateMarkedText(u"!!Volltextindex aktualisieren"_s));
    // The whole run keeps to one processor; the former setting comes back at
    // the end.
    const auto oneCore = RunOnOneProcessor(false, true);
    try {
        const bool indexExists = HasIndexSegments(IndexPath);
        QStringList keys;
        if (!CollectPackageKeys(keys))
            return false;
        if (keys.isEmpty())
            return true;
        if (indexExists && Password.isEmpty() && !RemoveKeysFromIndex(keys))
            return false;
        if (Password.isEmpty() || !indexExists)
            return UpdateIndexInPlace(indexExists);
        return MergeIntoNewIndex(keys);
    } catch (const QKException &e) {
        Message(kUpdateMessageError, e.WideMessage());
        return false;
    }
}

bool TZubMergeLuceneWorker::CollectPackageKeys(QStringList &keys)
{
    keys.clear();
    if (!QFileInfo(PackagePath).isDir())
        return true;
    TQKLucene package;
    package.SetIndexPath(PackagePath);
    package.SetPassword(Password);
    TReadSession session(package);
    const int opened = session.Open();
    if (!IsResultOk(opened)) {
        Message(kUpdateMessageWarning, LastErrorOf(package));
        return false;
    }
    package.ListKeys(keys);
    keys.removeDuplicates();
    keys.removeAll(QString());
    Message(kUpdateMessageInfo,
        TranslateMarkedText(u"!!%d Einträge zu aktualiseren"_s)
            .replace(u"%d"_s, QString::number(keys.size())));
    return true;
}

bool TZubMergeLuceneWorker::RemoveKeysFromIndex(const QStringList &keys)
{
    TQKLucene index;
    index.SetIndexPath(IndexPath);
    index.SetPassword(Password);
    if (!HasIndexSegments(IndexPath))
        return true;
    TReadSession session(index);
    if (session.Open() != kLuceneOk) {
        Message(kUpdateMessageWarning, LastErrorOf(index));
        return false;
    }
    for (const QString &key : keys)
        index.DeleteDocument(key); // a key the index lacks is no error
    Message(kUpdateMessageInfo, TranslateMarkedText(u"!!Alte Einträge gelöscht"_s));
    return true;
}

bool TZubMergeLuceneWorker::UpdateIndexInPlace(bool indexExists)
{
    Message(kUpdateMessageInfo, TranslateMarkedText(u"!!Volltextindex neu aufbauen"_s));
    std::unique_ptr<TQKLuceneBase> writer = MakeWriter(IndexPath);
    if (writer->OpenForWrite(!indexExists) != kLuceneOk) {
        Message(kUpdateMessageWarning, LastErrorOf(*writer));
        return false;
    }
    bool result = false;
    try {
        result = CopyFromIndex(*writer, PackagePath, nullptr, 0);
    } catch (...) {
        writer->CloseWrite();
        throw;
    }
    const int closed = writer->CloseWrite();
    if (closed != kLuceneOk) {
        Message(kUpdateMessageError, LastErrorOf(*writer));
        return false;
    }
    return result;
}

bool TZubMergeLuceneWorker::CopyDocuments(
    TQKLuceneBase &target, TQKLucene &source, const QStringList *skip, int number)
{
    if (!QFileInfo(source.IndexPath()).isDir())
        return true;
    TReadSession session(source);
    const int opened = session.Open();
    if (!IsResultOk(opened)) {
        Message(kUpdateMessageWarning, LastErrorOf(source));
        return false;
    }
    QStringList keys;
    source.ListKeys(keys);
    Progress(0, int(keys.size()));
    int done = 0;
    for (const QString &key : std::as_const(keys)) {
        if (Stopped())
            return false;
        if (!skip || !skip->contains(key)) {
            if (!target.AddText(key, source.GetContent(key), source.GetModified(key))) {
                Message(kUpdateMessageError, LastErrorOf(target));
                return false;
            }
        }
        Progress(++done, int(keys.size()));
    }
    QString text = TranslateMarkedText(u"!!Volltext aktualisiert"_s);
    if (number > 0)
        text += u" ("_s + QString::number(number) + u')';
    Message(kUpdateMessageInfo, text);
    return true;
}

bool TZubMergeLuceneWorker::CopyFromIndex(
    TQKLuceneBase &target, const QString &folder, const QStringList *skip, int number)
{
    TQKLucene source;
    source.SetIndexPath(folder);
    source.SetPassword(Password);
    return CopyDocuments(target, source, skip, number);
}

bool TZubMergeLuceneWorker::MergeIntoNewIndex(const QStringList &keys)
{
    const QString merge = IndexPath + u"_Merge"_s;
    if (QFileInfo::exists(merge))
        DeleteDirectory(merge, true, false);
    Message(kUpdateMessageInfo, TranslateMarkedText(u"!!Volltextindex neu aufbauen"_s));
    std::unique_ptr<TQKLuceneBase> writer = MakeWriter(merge);
    if (writer->OpenForWrite(true) != kLuceneOk) {
        Message(kUpdateMessageError,
            TranslateMarkedText(u"!!Fehler bei Öffnen Lucene-Volltextindex"_s));
        if (auto *child = dynamic_cast<TQKLuceneExtWorker *>(writer.get())) {
            Message(kUpdateMessageError,
                TranslateMarkedText(u"!!Fehlercode:"_s) + u" 0x"_s
                    + u"%1"_s.arg(quint32(child->ExitCode()), 8, 16, QChar(u'0')).toUpper());
        } else {
            Message(kUpdateMessageError, LastErrorOf(*writer));
        }
        return false;
    }
    bool result = false;
    try {
        result = CopyFromIndex(*writer, IndexPath, &keys, 1);
        if (result)
            result = CopyFromIndex(*writer, PackagePath, nullptr, 2);
    } catch (...) {
        Message(kUpdateMessageInfo, TranslateMarkedText(u"!!Optimierung des Index"_s));
        writer->CloseWrite();
        throw;
    }
    Message(kUpdateMessageInfo, TranslateMarkedText(u"!!Optimierung des Index"_s));
    if (writer->CloseWrite() != kLuceneOk) {
        Message(kUpdateMessageError, LastErrorOf(*writer));
        result = false;
    }
    writer.reset();
    if (!result)
        return false;

    Message(kUpdateMessageInfo,
        TranslateMarkedText(u"!!Volltextindex neu aufgebaut. Verschiebe Verzeichnisse"_s));
    const QString old = IndexPath + u"_Old"_s;
    // A "_Old" folder left by an interrupted swap may be the only copy of
    // the index: it is never deleted here, the swap fails instead.
    bool moved = false;
    if (QDir().rename(IndexPath, old)) {
        if (QDir().rename(merge, IndexPath)) {
            moved = true;
            DeleteDirectory(old, true, false);
        } else {
            QDir().rename(old, IndexPath);
        }
    }
    if (!moved) {
        Message(kUpdateMessageError, TranslateMarkedText(u"!!Fehler beim Verschieben!"_s));
        return false;
    }
    return true;
}
