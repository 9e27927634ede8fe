/*
 * Serves typed reads and writes on key paths from a node tree that mirrors one configuration file.
 * Reads of values and single attributes first let CheckReload decide whether the tree is still
 * current, then look up the node. A change made through ChangeTree checks again under the lock,
 * alters the tree and hands over to FileChanged, which writes the whole file. Inside a batch
 * FileChanged only marks the tree as dirty, and the outermost EndCache writes once. Loading and
 * writing both record the file's stamp, so that a later check can tell a foreign change from the
 * object's own write.
 */
#include "config/zub_config_xml_fast.h"

#include "config/config_logging.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_files.h"
#include "config/zub_config_hooks.h"
#include "config/zub_config_lock.h"
#include "config/zub_language_table.h"
#include "config/zub_locked_file.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <functional>

#include <time.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using zubconfig::InBatch;
using zubconfig::TrimControlsAndBlanks;

namespace
{

QString WriteErrorPrefix()
{
    return u"Error: TZubConfigXMLFast.WriteXMLFile: Exception by myFileStream.CopyFrom( myMemoryStream ) "_s;
}

// The time for the checks before reads and writes. The coarse reading of the
// monotonic clock (the clock of steady_clock, to a few milliseconds) does for
// intervals of a second and more, and costs a read far less: the exact one
// holds up the processor at every read.
TZubConfigXMLFast::Clock::time_point CheckTime()
{
    using Duration = TZubConfigXMLFast::Clock::duration;
    timespec now {};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0)
        return TZubConfigXMLFast::Clock::now();
    // The result can lie a few milliseconds behind a time taken with Clock::now(), as m_lastLoad
    // is. The difference is then slightly negative and simply counts as not yet elapsed.
    return TZubConfigXMLFast::Clock::time_point(std::chrono::duration_cast<Duration>(
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec)));
}

// Rectangles are never read with more entries than this.
constexpr int MaxRectEntries = 65536;

// Raises while the argument for WriteRaw is still being built, so an unknown type leaves both tree
// and file untouched.
QChar TypeLetterOrRaise(int type)
{
    const QChar letter = zubconfig::TypeLetter(type);
    if (letter.isNull())
        throw QKException(u"Unbekannter Typ in TZubConfigXMLFast.WriteRawData"_s);
    return letter;
}

// The text of a value of type "s", or an empty text.
QString StringValueOf(const TQKKNodeElement *node)
{
    return node ? zubconfig::StringValueOf(TrimControlsAndBlanks(node->Text()), QString())
                : QString();
}

// Goes depth first and lists a parent before its children: a node with the children a (which holds
// b) and c gives a, then b below a, then c.
void CollectPaths(const TQKKNodeElement &node, const QString &prefix, QStringList &paths)
{
    for (const auto &child : node.Children()) {
        const QString path = QKKSubKeyPath(prefix, child->Name());
        paths.append(path);
        CollectPaths(*child, path, paths);
    }
}

} // namespace

// Holds the configuration lock over one change outside a batch (reload check,
// change and write), so that a change of another process between the check
// and the write cannot be lost. The notice that the file stays unreadable is
// given once the lock is released.
class TZubConfigXMLFast::WriteScope
{
public:
    // In a batch the change stays in memory, so no lock is taken here; WriteTree takes it when the
    // batch is written. Without a file name there is nothing to guard.
    explicit WriteScope(TZubConfigXMLFast &config)
        : m_config(config)
    {
        if (!config.InCache() && !config.m_fileName.isEmpty())
            m_lock.emplace();
    }
    ~WriteScope()
    {
        // The own lock has to go before IsHeld is asked, or it would itself put off the notice. If
        // an enclosing holder still has the lock, the notice stays pending.
        m_lock.reset();
        if (!TZubConfigLock::IsHeld())
            m_config.ReportUnreadableIfPending();
    }
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;

private:
    TZubConfigXMLFast &m_config;
    // Empty when the scope began inside a batch or without a file name.
    std::optional<TZubConfigLockGuard> m_lock;
};

// Runs one change on a current tree. The change returns whether it altered anything, and without
// an alteration the file is not written. The check has to come first: the whole file is written
// from the tree, so a change applied to an old tree would wipe out what another process has stored
// since.
template <class Change> void TZubConfigXMLFast::ChangeTree(Change &&change)
{
    WriteScope scope(*this);
    CheckReload(true);
    if (change())
        FileChanged();
}

TZubConfigXMLFast::TZubConfigXMLFast() = default;

TZubConfigXMLFast::~TZubConfigXMLFast()
{
    if (m_cacheDepth > 0) {
        // Reduces nested batches to one level, so that the single EndCache below really reaches
        // the write.
        m_cacheDepth = 1;
        // An exception leaving a destructor would end the program, so a failed write is only
        // logged.
        try {
            EndCache();
        } catch (const std::exception &e) {
            qCWarning(lcConfig).noquote()
                << "pending change of" << m_fileName << "not written:" << GetExceptionMessage(e);
        }
    }
}

// --- loading and writing ----------------------------------------------------

TZubConfigXMLFast::FileStamp TZubConfigXMLFast::StampOf(const QString &fileName, int handle)
{
    // Prefers the open handle, because the name may already lead to a newer file. The name serves
    // when there is no handle or the handle gives no stamp.
    if (handle >= 0) {
        const FileStamp stamp = FileStampOf(handle);
        if (stamp.exists)
            return stamp;
    }
    return FileStampOf(fileName);
}

// Drops all state of the file bound before, including an open batch and its unwritten changes; a
// caller who wants to keep those ends the batch first. A missing file is not created here:
// m_lastLoad stays empty, and the first access that goes through CheckReload then creates it.
void TZubConfigXMLFast::OpenFile(const QString &fileName)
{
    m_lastLoad.reset();
    m_lastCheck.reset();
    m_loadedStamp = {};
    m_reloadPending = false;
    m_cacheDepth = 0;
    m_dirty = false;
    m_missingCount = 0;
    m_fileName = fileName;
    m_connector.Reset();
    if (!fileName.isEmpty() && QFileInfo::exists(fileName))
        ReadXMLFile();
}

// A missing file is created only while nothing has been loaded yet. Later the tree is kept and the
// absence counted, since the file may just be in the middle of being replaced.
void TZubConfigXMLFast::ReadXMLFile()
{
    if (m_fileName.isEmpty())
        return;
    if (QFileInfo::exists(m_fileName)) {
        TZubConfigLockGuard lock;
        LoadXMLFile(m_fileName);
        m_missingCount = 0;
    } else {
        ++m_missingCount;
        qCDebug(lcConfig) << "configuration file missing:" << m_fileName << m_missingCount;
        if (!m_lastLoad)
            WriteXMLFile(true);
    }
    // Set for a missing file too, so that without a pending reload the next look waits for the
    // reload interval. A load that raises does not get here and is tried again at a later access.
    m_lastLoad = Clock::now();
    // Only absences in a row reach the limit, because a successful load sets the count back to 0.
    // While the lock is held, just the flag is set and the notice is left to the WriteScope.
    if (m_missingCount >= MaxMissingLoads) {
        m_missingCount = 0;
        m_unreadablePending = true;
        if (!TZubConfigLock::IsHeld())
            ReportUnreadableIfPending();
    }
}

void TZubConfigXMLFast::ReportUnreadableIfPending()
{
    if (!m_unreadablePending)
        return;
    // Cleared first, so that a call arriving while the notice is on screen does not give it a
    // second time.
    m_unreadablePending = false;
    IZubConfigHooks &hooks = ConfigHooks();
    hooks.RestoreMainWindow();
    NotifyUser(TranslateW(u"!!Katalogprojekt nicht lesbar! Anwendung wird beendet"_s), mtError);
    hooks.TerminateApplication();
}

void TZubConfigXMLFast::LoadXMLFile(const QString &fileName)
{
    m_errors.clear();
    FileStamp stamp;
    QByteArray data;
    for (int attempt = 1;; ++attempt) {
        try {
            TZubConfigLockGuard lock;
            std::unique_ptr<QFile> file
                = ConfigHooks().OpenLockedFile(fileName, QIODevice::ReadOnly);
            // The stamp of the file as opened, so that a replacement written
            // after it is recognised as a change.
            stamp = StampOf(fileName, file->handle());
            data = file->readAll();
            // readAll gives back what it got even after an error, so only the error state tells a
            // truncated read from a whole file.
            if (file->error() != QFileDevice::NoError)
                throw QKException(u"%1: %2"_s.arg(fileName, file->errorString()));
            break;
        } catch (const ELockedFileError &) {
            // The wait for the other holder has run out (and the user was
            // asked): trying again would only repeat that wait.
            throw;
        } catch (const QKException &e) {
            // Attempts count from 1: with a limit of 3 there are three reads and two pauses, and
            // the third failure goes to the caller.
            if (attempt >= MaxAttempts)
                throw;
            qCDebug(lcConfig).noquote() << "reading failed, trying again:" << e.WideMessage();
            m_errors.clear();
            QThread::msleep(RetryDelayMs);
        }
    }
    // A UTF-8 byte order mark is not part of the XML text and is cut off before parsing.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Stands outside the loop: the file is closed by now, and a parse error is not retried.
    ParseLoaded(data, fileName, stamp);
}

void TZubConfigXMLFast::ParseLoaded(
    const QByteArray &data, const QString &fileName, const FileStamp &stamp)
{
    m_errors.clear();
    // Reported errors count as a failure even when Parse returns true. After a failed load
    // m_loadedStamp still describes the earlier content, so the next check sees a difference and
    // loads again.
    if (!m_connector.Parse(data, m_errors, fileName) || !m_errors.isEmpty()) {
        ConfigHooks().ShowErrorList(fileName, m_errors);
        throw QKException(
            TranslateW(u"!!Fehler in Datei:"_s) + u' ' + QFileInfo(fileName).fileName());
    }
    m_loadedStamp = stamp;
    m_reloadPending = false;
    m_dirty = false;
}

bool TZubConfigXMLFast::IsWriteProtected() const
{
    if (m_fileName.isEmpty())
        return false;
    const QFileInfo info(m_fileName);
    // The new content is written to a temporary file in the same folder.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir() || !folder.isWritable())
        return true;
    // A missing file is not protected as long as its folder can be written; otherwise a new file
    // could not be created.
    return info.exists() && zubconfig::IsReadOnlyFile(m_fileName);
}

void TZubConfigXMLFast::WriteXMLFile(bool newDocument)
{
    WriteTree(newDocument);
}

// Returns the bytes written, so that FileChanged can parse them without opening the file again.
// Without a file name nothing is written and the result is empty.
QByteArray TZubConfigXMLFast::WriteTree(bool newDocument)
{
    if (m_fileName.isEmpty())
        return QByteArray();
    if (newDocument) {
        m_connector.Reset();
        m_connector.Root().SetAttribute(u"Version"_s, u"1.1"_s);
    }
    // Raised before the loop, because repeating the attempt would not lift the protection.
    if (IsWriteProtected())
        throw QKException(
            TranslateW(
                u"!!Die Konfigurationsdatei ist schreibgeschützt, die Änderung wurde nicht gespeichert:"_s)
            + u' ' + m_fileName);
    // Built once, so that each attempt writes the same bytes. An empty result raises before the
    // backup or the file is touched.
    const QByteArray data = m_connector.SaveToBytes();
    if (data.isEmpty())
        throw QKException(
            u"Error: TZubConfigXMLFast.WriteXMLFile: MemoryStream.Size from QKKConnector is 0"_s);

    // The backup is made once, before the first write. A repeat after a write that left the file
    // empty would otherwise copy the empty file over the good backup.
    bool backupDone = false;
    for (int attempt = 1;; ++attempt) {
        try {
            TZubConfigLockGuard lock;
            if (!backupDone) {
                zubconfig::BackupProjectFile(m_fileName, 500);
                backupDone = true;
            }
            QString error;
            if (!zubconfig::ReplaceFileContent(m_fileName, data, false, error))
                throw QKException(WriteErrorPrefix() + error);
            const FileStamp stamp = StampOf(m_fileName);
            // Only a file that exists with content counts as written. Its stamp is then recorded,
            // or the next check would take the object's own write for a foreign one and load the
            // file again.
            if (stamp.exists && stamp.size > 0) {
                m_loadedStamp = stamp;
                m_lastLoad = Clock::now();
                m_lastCheck = m_lastLoad;
                return data;
            }
        } catch (const QKException &e) {
            if (attempt >= MaxAttempts)
                throw;
            qCDebug(lcConfig).noquote() << "writing failed, trying again:" << e.WideMessage();
            QThread::msleep(RetryDelayMs);
            continue;
        }
        // The file is empty after the write: tried again at once, counted.
        if (attempt >= MaxAttempts)
            throw QKException(
                WriteErrorPrefix() + u"the file is empty after writing: "_s + m_fileName);
    }
}

void TZubConfigXMLFast::FileChanged()
{
    // The tree must not be written or parsed again here: code running in a batch may be walking
    // its nodes.
    if (InCache()) {
        m_dirty = true;
        return;
    }
    QByteArray written;
    try {
        written = WriteTree(false);
    } catch (...) {
        // The tree holds a change that is not on disk: take the file's state
        // again at the next access.
        m_reloadPending = true;
        throw;
    }
    // Without a file the change lives in the tree alone, and there are no bytes to parse back.
    if (m_fileName.isEmpty())
        return;
    // The file is read back: from the bytes just written, which are what the
    // file holds, under the same lock as the write when the change holds it.
    // A tree that parses back as it is stays (the parse would build it again).
    if (m_connector.ParsesBackUnchanged()) {
        m_errors.clear();
        m_reloadPending = false;
        m_dirty = false;
    } else {
        TZubConfigLockGuard lock;
        ParseLoaded(written, m_fileName, m_loadedStamp);
    }
    m_missingCount = 0;
    m_lastLoad = Clock::now();
}

// Does nothing in a batch, since a reload would discard changes not yet written and replace nodes
// in use.
void TZubConfigXMLFast::CheckReload(bool forWrite)
{
    if (InCache() || m_fileName.isEmpty())
        return;
    const Clock::time_point now = CheckTime();
    bool changed = m_reloadPending;
    // Reads look at the file only when more than a second has passed since the last look: with
    // reads at 0, 400 and 1200 ms, the first and the third do. Writes look each time, because they
    // replace the whole file.
    if (forWrite || !m_lastCheck || now - *m_lastCheck > 1000ms) {
        const FileStamp stamp = StampOf(m_fileName);
        // A missing file does not count as changed; the tree goes on serving until the reload
        // interval has run out.
        if (stamp.exists && stamp != m_loadedStamp)
            changed = true;
        m_lastCheck = now;
    }
    if (changed || !m_lastLoad || now - *m_lastLoad > m_reloadInterval)
        ReadXMLFile();
}

// Only the outermost start loads; a nested one would lose the changes made so far. The depth is
// raised after the load, so a load that raises leaves no batch open.
void TZubConfigXMLFast::BeginCache()
{
    if (m_cacheDepth == 0)
        ReadXMLFile();
    ++m_cacheDepth;
}

// After three starts the third end writes, and only if something was changed. A call without an
// open batch has no effect.
void TZubConfigXMLFast::EndCache()
{
    if (m_cacheDepth == 0)
        return;
    if (--m_cacheDepth > 0)
        return;
    if (!m_dirty)
        return;
    m_dirty = false;
    try {
        WriteXMLFile(false);
    } catch (...) {
        // The tree now holds changes the file lacks, so the next access outside a batch loads the
        // file and drops them.
        m_reloadPending = true;
        throw;
    }
}

// --- values -------------------------------------------------------------------

QString TZubConfigXMLFast::ReadRaw(const QString &key, const QString &defaultText)
{
    CheckReload(false);
    const TQKKNodeElement *node = m_connector.FindNode(key);
    // The default stands for a missing element only; an element without text gives an empty text.
    return node ? TrimControlsAndBlanks(node->Text()) : defaultText;
}

void TZubConfigXMLFast::WriteRaw(const QString &key, const QString &text)
{
    ChangeTree([&] { return m_connector.SetText(key, text); });
}

QString TZubConfigXMLFast::ReadString(const QString &key, const QString &defaultValue)
{
    // Has to come before the cache is consulted, because a reload may replace the tree the cached
    // values were taken from.
    CheckReload(false);
    // A text value read before is given again while no tree has changed.
    const quint64 changes = TQKKNodeElement::ContentChanges();
    // The counter covers all trees, so a change in another configuration object empties this cache
    // too. That costs a new lookup but never gives an old value.
    if (changes != m_stringValuesAt) {
        m_stringValues.clear();
        m_stringValuesAt = changes;
    }
    const auto known = m_stringValues.constFind(key);
    if (known != m_stringValues.cend())
        return *known;
    // StringValueOf(ReadRaw(key)) without the copies in between.
    const TQKKNodeElement *node = m_connector.FindNode(key);
    // Defaults are not cached: the next caller may ask for the same key with a different one.
    if (!node)
        return defaultValue;
    QStringView text = node->Text();
    // Trimming comes before the type letter is removed. The text " s x " becomes "s x" and gives "
    // x": a blank at the start of the value survives, one at its end does not.
    while (!text.isEmpty() && text.front().unicode() <= 32)
        text = text.mid(1);
    while (!text.isEmpty() && text.back().unicode() <= 32)
        text.chop(1);
    if (!text.startsWith(u's'))
        return defaultValue;
    const QString value = text.mid(1).toString();
    constexpr qsizetype kMaxValues = 200000;
    // At the limit the whole cache is emptied, which bounds its memory without tracking the age of
    // entries.
    if (m_stringValues.size() >= kMaxValues)
        m_stringValues.clear();
    m_stringValues.insert(key, value);
    return value;
}

void TZubConfigXMLFast::WriteString(const QString &key, const QString &value)
{
    WriteRaw(key, u's' + value);
}

int TZubConfigXMLFast::ReadInteger(const QString &key, int defaultValue)
{
    const QString raw = ReadRaw(key, QString());
    if (!raw.startsWith(u'i'))
        return defaultValue;
    // A stored "i42" gives 42. A missing key or another type letter has already returned the
    // default above.
    int value = defaultValue;
    zubconfig::ParseIntegerValue(QStringView(raw).mid(1), value);
    return value;
}

void TZubConfigXMLFast::WriteInteger(const QString &key, int value)
{
    WriteRaw(key, u'i' + zubconfig::IntegerValueText(value));
}

bool TZubConfigXMLFast::ReadBool(const QString &key, bool defaultValue)
{
    const QString raw = ReadRaw(key, QString());
    if (!raw.startsWith(u'b'))
        return defaultValue;
    return zubconfig::BoolValueOf(QStringView(raw).mid(1));
}

void TZubConfigXMLFast::WriteBool(const QString &key, bool value)
{
    WriteRaw(key, u'b' + zubconfig::BoolValueText(value));
}

QStringList TZubConfigXMLFast::ReadStrings(const QString &key)
{
    const QString raw = ReadRaw(key, QString());
    // A missing key, another type and an empty list look the same to the caller.
    if (!raw.startsWith(u'l'))
        return {};
    return DecodeConfigList(QStringView(raw).mid(1));
}

void TZubConfigXMLFast::WriteStrings(const QString &key, const QStringList &values)
{
    // No letter is added here, so the encoded text itself has to begin with the "l" that
    // ReadStrings asks for.
    WriteRaw(key, EncodeConfigList(values));
}

bool TZubConfigXMLFast::ReadRawData(const QString &key, int &type, QString &text)
{
    // A missing key is passed on as an empty text, so it cannot be told from an empty value.
    return zubconfig::SplitTypedValue(ReadRaw(key, QString()), type, text);
}

void TZubConfigXMLFast::WriteRawData(const QString &key, int type, const QString &text)
{
    WriteRaw(key, TypeLetterOrRaise(type) + text);
}

// --- sub-keys and attributes --------------------------------------------------

QStringList TZubConfigXMLFast::ReadSubKeys(const QString &key)
{
    // Answers from the tree as it stands, without a reload check. Callers that need the file's
    // current state open a batch first, as CopyKeyFrom does.
    return m_connector.GetChildNames(key);
}

QStringList TZubConfigXMLFast::ReadSubKeyPaths(const QString &key)
{
    QStringList paths;
    // The prefix starts empty, so the paths are relative to the key and do not contain it. A
    // missing key gives an empty list.
    if (const TQKKNodeElement *node = m_connector.FindNode(key))
        CollectPaths(*node, QString(), paths);
    return paths;
}

void TZubConfigXMLFast::WriteSubKeys(const QString &key, const QStringList &names)
{
    // Has to be created before the batch begins, because inside one it would take no lock. In this
    // order the lock spans the load at the start of the batch and the write at its end.
    WriteScope scope(*this);
    InBatch(*this, [&] {
        bool changed = false;
        for (const QString &name : names) {
            bool created = false;
            // Names already present keep their value and subtree. With a, b and c stored and b and
            // d listed, d is created, b stays, and a and c are removed below.
            m_connector.FindOrCreateNode(QKKSubKeyPath(key, name), &created);
            changed = changed || created;
        }
        if (TQKKNodeElement *node = m_connector.FindNode(key)) {
            // Collected first, because RemoveChild alters the list the loop is walking. The
            // comparison with the names is case-sensitive.
            std::vector<const TQKKNodeElement *> surplus;
            for (const auto &child : node->Children()) {
                if (!names.contains(child->Name()))
                    surplus.push_back(child.get());
            }
            for (const TQKKNodeElement *child : surplus)
                node->RemoveChild(child);
            changed = changed || !surplus.empty();
        }
        if (changed)
            FileChanged();
    });
}

void TZubConfigXMLFast::DeleteKey(const QString &key)
{
    ChangeTree([&] { return m_connector.DeleteNode(key); });
}

void TZubConfigXMLFast::DeleteAttribute(const QString &key, const QString &name)
{
    ChangeTree([&] { return m_connector.DeleteAttribute(key, name); });
}

void TZubConfigXMLFast::ClearValue(const QString &key)
{
    ChangeTree([&] { return m_connector.ClearText(key); });
}

bool TZubConfigXMLFast::ReadAttribute(const QString &key, const QString &name, QString &value)
{
    CheckReload(false);
    // The result tells a missing attribute from one that is present but empty.
    return m_connector.GetAttribute(key, name, value);
}

void TZubConfigXMLFast::WriteAttribute(
    const QString &key, const QString &name, const QString &value)
{
    ChangeTree([&] { return m_connector.SetAttribute(key, name, value); });
}

int TZubConfigXMLFast::ReadAttributeInteger(
    const QString &key, const QString &name, int defaultValue)
{
    QString text;
    int value = defaultValue;
    if (ReadAttribute(key, name, text))
        zubconfig::ParseIntegerValue(text, value);
    return value;
}

bool TZubConfigXMLFast::ReadAttributeBool(
    const QString &key, const QString &name, bool defaultValue)
{
    QString text;
    // An empty attribute counts as missing here and gives the default, not false.
    if (!ReadAttribute(key, name, text) || text.isEmpty())
        return defaultValue;
    return TextToBool(text);
}

QStringList TZubConfigXMLFast::ReadAttributes(const QString &key)
{
    QStringList lines;
    // A reader has to split at the first "|": an XML name cannot contain that character, but a
    // value can.
    for (const TQKKNodeElement::Attribute &attribute : m_connector.GetAttributes(key))
        lines.append(attribute.first + u'|' + attribute.second);
    return lines;
}

bool TZubConfigXMLFast::KeyExists(const QString &key)
{
    return m_connector.FindNode(key) != nullptr;
}

bool TZubConfigXMLFast::AttributeOnPath(
    const QString &key, const QString &name, const QString &value)
{
    return m_connector.HasAttributeOnPath(key, name, value);
}

// --- rectangles ----------------------------------------------------------------

int TZubConfigXMLFast::ReadRectCount(const QString &key)
{
    // "Count" holds the highest index, not the number of entries: three rectangles are stored as
    // 2, and a missing attribute gives -1.
    return ReadAttributeInteger(QKKSubKeyPath(key, u"Rect"_s), u"Count"_s, -1);
}

QList<QRect> TZubConfigXMLFast::ReadRects(const QString &key)
{
    QList<QRect> rects;
    const int count = ReadRectCount(key);
    if (count < 0)
        return rects;
    const QString rectKey = QKKSubKeyPath(key, u"Rect"_s);
    // A count of 2 reads the entries 0 to 2. A count of 100000 is cut to the last index 65535, so
    // a damaged file cannot make the loop run on.
    const int last = qMin(count, MaxRectEntries - 1);
    for (int i = 0; i <= last; ++i) {
        const TQKKNodeElement *node
            = m_connector.FindNode(QKKSubKeyPath(rectKey, u"TRect"_s + QString::number(i)));
        const auto coordinate = [node](const QString &name) {
            // A missing entry or coordinate counts as 0, so the position in the list still matches
            // the entry's number.
            const QString *text = node ? node->FindAttribute(name) : nullptr;
            int value = 0;
            if (text)
                zubconfig::ParseIntegerValue(*text, value);
            return value;
        };
        const int left = coordinate(u"Left"_s);
        const int top = coordinate(u"Top"_s);
        // Right and bottom are stored as exclusive edges: Left 10 and Right 30 give a width of 20.
        rects.append(
            QRect(left, top, coordinate(u"Right"_s) - left, coordinate(u"Bottom"_s) - top));
    }
    return rects;
}

void TZubConfigXMLFast::WriteRects(const QString &key, const QList<QRect> &rects)
{
    WriteScope scope(*this);
    InBatch(*this, [&] {
        const QString rectKey = QKKSubKeyPath(key, u"Rect"_s);
        // The old entries go first, so that a shorter list leaves no surplus ones behind. An empty
        // list leaves no "Rect" node, which reads back as -1 and so as no rectangles.
        bool changed = m_connector.DeleteNode(rectKey);
        if (!rects.isEmpty()) {
            m_connector.SetAttribute(rectKey, u"Count"_s, QString::number(rects.size() - 1));
            for (qsizetype i = 0; i < rects.size(); ++i) {
                const QRect &rect = rects.at(i);
                const QString entry = QKKSubKeyPath(rectKey, u"TRect"_s + QString::number(i));
                m_connector.SetAttribute(entry, u"Top"_s, QString::number(rect.y()));
                m_connector.SetAttribute(entry, u"Left"_s, QString::number(rect.x()));
                // Computed as x plus width, because QRect::right() is one less: for x 10 and width
                // 20 it gives 29, and ReadRects would then return a width of 19.
                m_connector.SetAttribute(
                    entry, u"Right"_s, QString::number(rect.x() + rect.width()));
                m_connector.SetAttribute(
                    entry, u"Bottom"_s, QString::number(rect.y() + rect.height()));
            }
            changed = true;
        }
        if (changed)
            FileChanged();
    });
}

// --- file versions ---------------------------------------------------------------

double TZubConfigXMLFast::GetFileVersion()
{
    QString text;
    // WriteTree gives a new document the version 1.1; a file without the attribute counts as 1.0.
    if (!ReadAttribute(QString(), u"Version"_s, text))
        text = u"1.0"_s;
    return StrToFloatDot(text);
}

void TZubConfigXMLFast::SetFileVersion(double version)
{
    WriteAttribute(QString(), u"Version"_s, FloatToStrDot(version));
}

void TZubConfigXMLFast::SetProgVersion(const QString &version)
{
    WriteAttribute(QString(), u"ProgVersion"_s, version);
}

// --- copies and multilingual texts ---------------------------------------------

void TZubConfigXMLFast::CopyKeyRecursive(TZubConfigXMLFast &source, const QString &key)
{
    // Copies parents before children. A source value that cannot be split leaves the target's
    // value as it is, and target attributes the source lacks stay. Both objects have to be in a
    // batch, or each write here would write the whole file and a reload could replace the source's
    // tree during the copy.
    int type = 0;
    QString text;
    if (source.ReadRawData(key, type, text))
        WriteRawData(key, type, text);
    for (const TQKKNodeElement::Attribute &attribute : source.Connector().GetAttributes(key))
        WriteAttribute(key, attribute.first, attribute.second);
    for (const QString &name : source.ReadSubKeys(key))
        CopyKeyRecursive(source, QKKSubKeyPath(key, name));
}

void TZubConfigXMLFast::CopyKeyFrom(TZubConfigXMLFast &source, const QString &key)
{
    WriteScope scope(*this);
    InBatch(source, [&] {
        InBatch(*this, [&] {
            if (TQKKNodeElement *node = m_connector.FindNode(key)) {
                if (!node->Children().empty()) {
                    node->RemoveChildren();
                    // Marks the removal by itself, since the source may hold nothing below the key
                    // that would cause a further change.
                    FileChanged();
                }
            }
            CopyKeyRecursive(source, key);
        });
    });
}

QStringList TZubConfigXMLFast::CollectMultilingualTexts(const QStringList *languages)
{
    QStringList output;
    // A null pointer stands for all codes of the language table.
    const QStringList codes = languages ? *languages : LanguageCodes();
    WriteScope scope(*this);
    InBatch(*this, [&] {
        std::function<void(TQKKNodeElement &, const QString &)> walk
            = [&](TQKKNodeElement &node, const QString &prefix) {
                  for (const auto &child : node.Children()) {
                      const QString path = QKKSubKeyPath(prefix, child->Name());
                      // Only a node marked "ML" yields lines, and it is not descended into: its
                      // children are the texts by language code. Other nodes are only walked
                      // through.
                      const QString *marker = child->FindAttribute(u"QKSP");
                      if (!marker || *marker != u"ML") {
                          walk(*child, path);
                          continue;
                      }
                      QString guid;
                      if (const QString *found = child->FindAttribute(u"GUID")) {
                          guid = *found;
                      } else {
                          // A new identifier is stored in the node, so that later calls return the
                          // same one. FileChanged only sets the dirty flag inside the batch, so
                          // the tree being walked stays in place.
                          guid = CreateGuidId();
                          child->SetAttribute(u"GUID"_s, guid);
                          FileChanged();
                      }
                      for (const QString &code : codes) {
                          // Each code gives a line, with an empty last field when the node has no
                          // text for it.
                          output.append(path + u':' + guid + u'\t' + code + u'\t'
                              + StringValueOf(child->FindChild(code)));
                      }
                  }
              };
        walk(m_connector.Root(), QString());
    });
    return output;
}
