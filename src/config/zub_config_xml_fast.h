#pragma once

// One configuration file (a project file ".qkk" or the user file "YrkUser.cfg")
// kept in memory as a tree. Reads are answered from the tree; every change is
// written to disk at once, or at the end of a batch. Other processes that use
// the same file are kept in step: every read and write of the file happens
// under the configuration lock, a change first rereads a file that another
// process has written, reads look at the file's stamp at most once a second,
// and the file is reread at the latest after the reload interval.
//
// Values are the element texts of their keys, led by a type letter:
//   "s" text, "i" integer, "b" Boolean ("True"/"False"), "l" list of texts,
//   where the items are joined by "|" and each is "s" followed by the item
//   with "|" and "#" written as "#007C" and "#0023".
//
// A file is never rewritten in place: the new content goes to a temporary
// file in the same folder, which replaces the file under the lock. A project
// file of more than 500 bytes is first copied to the same name with the
// extension ".~qkk".

#include "config/zub_config_values.h"
#include "config/zub_qkk_connector.h"
#include "platform/zub_file_stamp.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class TZubConfigXMLFast
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int MaxAttempts = 10;
    static constexpr int RetryDelayMs = 300;
    static constexpr int MaxMissingLoads = 5;

    TZubConfigXMLFast();
    // Ends an open batch once, writing a pending change.
    virtual ~TZubConfigXMLFast();
    TZubConfigXMLFast(const TZubConfigXMLFast &) = delete;
    TZubConfigXMLFast &operator=(const TZubConfigXMLFast &) = delete;

    // Binds the object to a file and loads it when it exists. A file that does
    // not exist is created by the first load. Without a file name the tree
    // lives in memory only.
    void OpenFile(const QString &fileName);
    const QString &FileName() const { return m_fileName; }

    // Loads the file; counts loads that find no file and writes a new
    // document when the very first load finds none. After five loads in a row
    // without the file the program is ended.
    void ReadXMLFile();
    // Parses the file into the tree, retrying what fails to open.
    void LoadXMLFile(const QString &fileName);
    // Writes the tree to the file (a new document: an empty tree with
    // "Version" 1.1). Raises when the file is write-protected or the write
    // fails.
    void WriteXMLFile(bool newDocument);
    // A change was made: in a batch it is noted, otherwise written at once.
    void FileChanged();

    // Nested batch: the file is reloaded at its start and written at its end
    // when something changed; in between there are no reload checks.
    void BeginCache();
    void EndCache();
    bool InCache() const { return m_cacheDepth > 0; }

    QString ReadRaw(const QString &key, const QString &defaultText);
    void WriteRaw(const QString &key, const QString &text);

    QString ReadString(const QString &key, const QString &defaultValue);
    void WriteString(const QString &key, const QString &value);
    int ReadInteger(const QString &key, int defaultValue);
    void WriteInteger(const QString &key, int value);
    bool ReadBool(const QString &key, bool defaultValue);
    void WriteBool(const QString &key, bool value);
    QStringList ReadStrings(const QString &key);
    void WriteStrings(const QString &key, const QStringList &values);
    // False when the value is empty or of no known type.
    bool ReadRawData(const QString &key, int &type, QString &text);
    void WriteRawData(const QString &key, int type, const QString &text);

    QStringList ReadSubKeys(const QString &key);
    // Every descendant's path relative to the key, parents first, in
    // document order.
    QStringList ReadSubKeyPaths(const QString &key);
    // Creates the listed sub-keys that are missing and deletes the others.
    void WriteSubKeys(const QString &key, const QStringList &names);
    void DeleteKey(const QString &key);
    void DeleteAttribute(const QString &key, const QString &name);
    void ClearValue(const QString &key);

    bool ReadAttribute(const QString &key, const QString &name, QString &value);
    void WriteAttribute(const QString &key, const QString &name, const QString &value);
    int ReadAttributeInteger(const QString &key, const QString &name, int defaultValue);
    bool ReadAttributeBool(const QString &key, const QString &name, bool defaultValue);
    // One line per attribute: name, "|", value.
    QStringList ReadAttributes(const QString &key);
    bool KeyExists(const QString &key);
    bool AttributeOnPath(const QString &key, const QString &name, const QString &value);

    // Rectangles below "<key>\Rect": Left, Top, Right and Bottom, with Right
    // and Bottom exclusive, stand for QRect(Left, Top, Right - Left, Bottom - Top).
    int ReadRectCount(const QString &key);
    QList<QRect> ReadRects(const QString &key);
    void WriteRects(const QString &key, const QList<QRect> &rects);

    double GetFileVersion();
    void SetFileVersion(double version);
    void SetProgVersion(const QString &version);

    // Whether a change could not be written: the file is read-only, or the
    // folder (which receives the temporary file) cannot be written.
    bool IsWriteProtected() const;

    // Copies the key from another file, inside a batch: the key's sub-keys
    // here are deleted first, then values, attributes and sub-keys are copied.
    void CopyKeyFrom(TZubConfigXMLFast &source, const QString &key);

    // Lines "path:GUID<TAB>language<TAB>text" of every key marked QKSP="ML";
    // without a language list, the 36 languages of the language table.
    QStringList CollectMultilingualTexts(const QStringList *languages = nullptr);

    TQKKConnector &Connector() { return m_connector; }
    const QStringList &Errors() const { return m_errors; }
    int MissingCount() const { return m_missingCount; }

    // The longest time between two loads; 599 seconds unless changed.
    void SetReloadInterval(std::chrono::milliseconds interval) { m_reloadInterval = interval; }

private:
    using FileStamp = TFileStamp;
    class WriteScope;

    // The stamp of the open handle, or of the file by name when no handle is
    // given or the handle cannot be examined.
    static FileStamp StampOf(const QString &fileName, int handle = -1);
    void CheckReload(bool forWrite);
    // Writes the tree to the file; the bytes written (none without a file).
    QByteArray WriteTree(bool newDocument);
    // Builds the tree from the file's bytes; raises when they cannot be parsed.
    void ParseLoaded(const QByteArray &data, const QString &fileName, const FileStamp &stamp);
    // One change of the tree; the change returns whether it changed anything.
    // Outside a batch it runs under the configuration lock between the reload
    // check for a write and the write of the file; in a batch it is only noted.
    template <class Change> void ChangeTree(Change &&change);
    void ReportUnreadableIfPending();
    void CopyKeyRecursive(TZubConfigXMLFast &source, const QString &key);

    TQKKConnector m_connector;
    // The text values read, by key, while no tree has changed since
    // (TQKKNodeElement::ContentChanges at m_stringValuesAt).
    QHash<QString, QString> m_stringValues;
    quint64 m_stringValuesAt = 0;
    QString m_fileName;
    QStringList m_errors;
    std::optional<Clock::time_point> m_lastLoad;
    std::optional<Clock::time_point> m_lastCheck;
    std::chrono::milliseconds m_reloadInterval { 599000 };
    FileStamp m_loadedStamp;
    bool m_reloadPending = false;
    int m_cacheDepth = 0;
    bool m_dirty = false;
    int m_missingCount = 0;
    bool m_unreadablePending = false;
};
