#pragma once

// The prebuilt parts index: a folder "MatIndex" with one id file "IDS" that
// lists every part (M_MATNR TAB M_VER) and one file per indexed MAT field (per
// language for a multilingual field) whose lines run parallel to it. Each
// file is UTF-8 text with a byte-order mark and CR LF lines, headed by
// "<build identifier>,<BASENAME>", whose lines read "UPPER-CASED TAB value";
// it is stored gzip-compressed, and enciphered with the file cipher when the
// catalogue has a document key. A search reads the files it needs into
// memory and scans them in step, without asking the database.
//
// The guard entries SearchMatIndexKey and SearchMatIndexGUID say whether the
// files are valid and which build wrote them.

#include "search/zub_search_index_build.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class TStuecklistenFelder;
class TUnicodeFileWriter;
class TZubConfig;
class TZubDbsBase;

// The key the index files are enciphered with: by default the document key
// of the catalogue (the H2 database password; empty for other databases).
// The program may put in a provider that asks its plug-ins first. The key is
// never logged.
using TMatIndexKeyProvider = std::function<QString(TZubDbsBase &database)>;
void SetMatIndexKeyProvider(TMatIndexKeyProvider provider);
QString GetMatIndexPassword(TZubDbsBase &database);

// "MatIndex" made absolute against the configuration.
QString GetMatIndexFolder(TZubConfig &config);
// ".idx.gzip", or ".idx.gzip.crypt" when there is a key.
QString GetMatIndexExtension(TZubDbsBase &database);

// One line of a file at a time.
class IIndexReader
{
public:
    virtual ~IIndexReader() = default;
    virtual bool Eof() const = 0;
    // The next line decoded from UTF-8.
    virtual QString ReadText() = 0;
    // The next line as it is stored.
    virtual QByteArray ReadRaw() = 0;
};

// The whole file's lines in memory.
class TIndexReaderMaxMemory : public IIndexReader
{
public:
    bool Eof() const override { return m_line >= m_lines.size(); }
    QString ReadText() override;
    QByteArray ReadRaw() override;
    qsizetype LineCount() const { return m_lines.size(); }

protected:
    // Splits the decompressed text (byte-order mark first) into its lines.
    void TakeText(const QByteArray &text);

private:
    QList<QByteArray> m_lines;
    qsizetype m_line = 0;
};

// A gzip file. Raises "Cannot Decompress File: <path>".
class TIndexReaderMaxMemoryZipped : public TIndexReaderMaxMemory
{
public:
    explicit TIndexReaderMaxMemoryZipped(const QString &path);

protected:
    TIndexReaderMaxMemoryZipped() = default;
    void Decompress(QIODevice *source, const QString &path);
};

// An enciphered gzip file. Raises "Cannot Decrypt File: <path>" or
// "Cannot Decompress File: <path>".
class TIndexReaderMaxMemoryCryptedZipped : public TIndexReaderMaxMemoryZipped
{
public:
    TIndexReaderMaxMemoryCryptedZipped(const QString &path, const QString &password);
};

// One file of the index, written or read.
class TZubMatSearchIndexFile
{
public:
    TZubMatSearchIndexFile();
    ~TZubMatSearchIndexFile();
    TZubMatSearchIndexFile(const TZubMatSearchIndexFile &) = delete;
    TZubMatSearchIndexFile &operator=(const TZubMatSearchIndexFile &) = delete;

    // Creates "<folder>/<baseName>.idx" and writes the header line.
    void OpenForWrite(const QString &fieldName, const QString &language, const QString &password,
        const QString &identifier, const QString &baseName, const QString &folder);
    // CR LF (and a lone CR or LF) inside the text become blanks.
    void WriteLine(const QString &text);
    // A file being written is compressed (and enciphered) into its stored form.
    void Close();
    // True when the stored file opens and its header names this build and
    // base name; never raises.
    bool OpenForRead(const QString &fieldName, const QString &language,
        const QString &identifier, const QString &password, const QString &baseName,
        const QString &folder);
    bool Eof() const;
    // The next raw line; empty at the end.
    QByteArray ReadLine();
    bool Matches(const QString &fieldName, const QString &language) const;

    const QString &FieldName() const { return m_fieldName; }
    const QString &Language() const { return m_language; }
    const QString &Path() const { return m_path; }
    const QString &Header() const { return m_header; }

private:
    QString m_fieldName;
    QString m_language;
    QString m_password;
    QString m_path;
    bool m_writing = false;
    std::unique_ptr<TUnicodeFileWriter> m_writer;
    std::unique_ptr<IIndexReader> m_reader;
    QString m_header;
};

using TZubMatSearchIndexFiles = std::vector<std::unique_ptr<TZubMatSearchIndexFile>>;

class TMatKey
{
public:
    QString Matnr;
    QString Mver;
};

class TMatKeys
{
public:
    void Add(const TMatKey &key);
    void Clear();
    // By M_MATNR, then M_VER, ordinal.
    void Sort();
    bool IsSorted() const { return m_sorted; }
    // An index of an equal key (binary search when sorted), -1 when none.
    int IndexOf(const QString &matnr, const QString &mver) const;
    bool Contains(const QString &matnr, const QString &mver) const
    {
        return IndexOf(matnr, mver) >= 0;
    }
    const TMatKey &GetKey(int index) const { return m_keys.at(index); }
    int Count() const { return int(m_keys.size()); }

private:
    QList<TMatKey> m_keys;
    bool m_sorted = false;
};

class TZubMatSearchIndexCreator : public TZubSearchIndexBuild
{
public:
    static constexpr int BatchLimit = 10000;

    TZubMatSearchIndexCreator();
    ~TZubMatSearchIndexCreator() override;

    // True when the parts index is valid at the end.
    bool CreateIndex(TZubDbsBase &database, int mode, TSearchIndexProgressEvent progress,
        TSearchIndexLogEvent log);

private:
    struct TField {
        QString Name;
        bool MultiLanguage = false;
    };
    struct TBatchRecord {
        QString Matnr;
        QString Mver;
        QStringList Values; // per field; for multilingual fields per language below
        QList<QStringList> Texts; // per field: the texts per language
    };

    void Build();
    void ReadFieldList();
    void OpenFiles();
    void ProcessBatch(std::vector<TBatchRecord> &batch);
    void LoadTexts(std::vector<TBatchRecord> &batch, int fieldIndex);
    void WriteRecord(const TBatchRecord &record);
    void CloseFiles();

    QString m_folder;
    QString m_password;
    QStringList m_languages;
    QList<TField> m_fields;
    std::unique_ptr<TZubMatSearchIndexFile> m_idFile;
    TZubMatSearchIndexFiles m_files; // per field, per language
    qint64 m_rowsCounted = 0;
};

// The search side of the parts index.
class TZubSearchIndexMat
{
public:
    // The database version is 4.3 or higher, the index is valid and its id
    // file exists.
    static bool IsUsable(TZubDbsBase &database);
    // The upper-cased base names of the stored field files.
    static QStringList ListIndexNames(TZubDbsBase &database);
    // Only "*" once the wildcards are folded.
    static bool IsOnlyWildcards(const QString &value);
    static bool CanSearch(TZubDbsBase &database, const TStuecklistenFelder &fields,
        const QString &language, const QStringList &values);
    static bool Search(TZubDbsBase &database, TMatKeys &result, const QString &language,
        const QStringList &values, const TStuecklistenFelder &fields);
};

// True when the index answered: the result then holds the keys of every part
// whose values match all search values ("*" any run, "?" one character, case
// ignored, the whole value). False when the index cannot answer; the caller
// then searches the database.
bool SearchMatIndex(TMatKeys &result, TZubDbsBase &database, const TStuecklistenFelder &fields,
    const QString &language, const QStringList &values);
