#include "search/zub_mat_search_index.h"

#include "search/search_index_logging.h"

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "catalogue/zub_query_closer.h"
#include "catalogue/zub_sql_model.h"
#include "config/zub_config.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_wide_strings.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString Mat = u"MAT"_s;
const QString Matnr = u"M_MATNR"_s;
const QString Mver = u"M_VER"_s;
const QString IdsName = u"IDS"_s;
const QString PlainExtension = u".idx"_s;
const QString ZippedExtension = u".idx.gzip"_s;
const QString CryptedExtension = u".idx.gzip.crypt"_s;

TMatIndexKeyProvider &KeyProvider()
{
    static TMatIndexKeyProvider provider;
    return provider;
}

QString ExtensionFor(const QString &password)
{
    return password.isEmpty() ? ZippedExtension : CryptedExtension;
}

QString BaseNameOf(const QString &field, bool multiLanguage, const QString &language)
{
    return multiLanguage ? field + u'_' + language : field;
}

// "UPPER TAB value".
QString FieldLine(const QString &value)
{
    return WideUpperCase(value) + u'\t' + value;
}

// The stored value of a field line. The upper-cased copy holds as many tabs
// as the value, so the separator is the middle one.
QString StoredValue(const QString &line)
{
    const qsizetype tabs = line.count(u'\t');
    if (tabs == 0)
        return QString();
    qsizetype position = -1;
    for (qsizetype n = 0; n <= (tabs - 1) / 2; ++n)
        position = line.indexOf(u'\t', position + 1);
    return line.mid(position + 1);
}

} // namespace

void SetMatIndexKeyProvider(TMatIndexKeyProvider provider)
{
    KeyProvider() = std::move(provider);
}

QString GetMatIndexPassword(TZubDbsBase &database)
{
    if (KeyProvider())
        return KeyProvider()(database);
    return GetH2DatabasePassword(database);
}

QString GetMatIndexFolder(TZubConfig &config)
{
    return config.ExpandRelativePath(u"MatIndex"_s);
}

QString GetMatIndexExtension(TZubDbsBase &database)
{
    return ExtensionFor(GetMatIndexPassword(database));
}

// --- readers ---------------------------------------------------------------------------

QString TIndexReaderMaxMemory::ReadText()
{
    return QString::fromUtf8(ReadRaw());
}

QByteArray TIndexReaderMaxMemory::ReadRaw()
{
    if (Eof())
        return QByteArray();
    return m_lines.at(m_line++);
}

void TIndexReaderMaxMemory::TakeText(const QByteArray &text)
{
    m_lines.clear();
    m_line = 0;
    qsizetype start = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        if (end > start && text.at(end - 1) == '\r')
            --end;
        m_lines.append(text.mid(start, end - start));
        start = next;
    }
}

TIndexReaderMaxMemoryZipped::TIndexReaderMaxMemoryZipped(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QKException(u"Cannot Decompress File: "_s + path);
    Decompress(&file, path);
}

void TIndexReaderMaxMemoryZipped::Decompress(QIODevice *source, const QString &path)
{
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    if (!DecompressStream(source, &plain, true))
        throw QKException(u"Cannot Decompress File: "_s + path);
    TakeText(plain.data());
}

TIndexReaderMaxMemoryCryptedZipped::TIndexReaderMaxMemoryCryptedZipped(
    const QString &path, const QString &password)
{
    QBuffer zipped;
    zipped.open(QIODevice::ReadWrite);
    bool deciphered = false;
    try {
        deciphered = DecryptFileToStream(path, &zipped, password);
    } catch (const std::exception &) {
        deciphered = false;
    }
    if (!deciphered)
        throw QKException(u"Cannot Decrypt File: "_s + path);
    zipped.seek(0);
    Decompress(&zipped, path);
}

// --- TZubMatSearchIndexFile --------------------------------------------------------------

TZubMatSearchIndexFile::TZubMatSearchIndexFile() = default;

TZubMatSearchIndexFile::~TZubMatSearchIndexFile() = default;

void TZubMatSearchIndexFile::OpenForWrite(const QString &fieldName, const QString &language,
    const QString &password, const QString &identifier, const QString &baseName,
    const QString &folder)
{
    m_fieldName = fieldName;
    m_language = language;
    m_password = password;
    m_path = folder + u'/' + baseName + PlainExtension;
    m_reader.reset();
    m_writer = std::make_unique<TUnicodeFileWriter>(m_path, TextModeUtf8Bom);
    m_writing = true;
    m_header = identifier + u',' + WideUpperCase(baseName);
    m_writer->WriteLine(m_header);
}

void TZubMatSearchIndexFile::WriteLine(const QString &text)
{
    // A line break inside a value would put every later line of this file
    // out of step with the id file.
    QString line = text;
    line.replace(u"\r\n"_s, u" "_s);
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    m_writer->WriteLine(line);
}

void TZubMatSearchIndexFile::Close()
{
    m_reader.reset();
    if (!m_writing)
        return;
    m_writing = false;
    m_writer->Close();
    m_writer.reset();
    const QString zipped = m_path + u".gzip"_s;
    CompressFile(m_path, zipped, ckGzip);
    QFile::remove(m_path);
    if (!m_password.isEmpty()) {
        EncryptFile(zipped, zipped + u".crypt"_s, m_password);
        QFile::remove(zipped);
    }
}

bool TZubMatSearchIndexFile::OpenForRead(const QString &fieldName, const QString &language,
    const QString &identifier, const QString &password, const QString &baseName,
    const QString &folder)
{
    m_fieldName = fieldName;
    m_language = language;
    m_password = password;
    m_writing = false;
    m_writer.reset();
    m_reader.reset();
    m_header.clear();
    m_path = folder + u'/' + baseName + ExtensionFor(password);
    try {
        if (password.isEmpty())
            m_reader = std::make_unique<TIndexReaderMaxMemoryZipped>(m_path);
        else
            m_reader = std::make_unique<TIndexReaderMaxMemoryCryptedZipped>(m_path, password);
        m_header = m_reader->ReadText();
        return m_header == identifier + u',' + WideUpperCase(baseName);
    } catch (const std::exception &e) {
        qCDebug(lcSearchIndex) << "index file not usable:" << GetExceptionMessage(e);
        m_reader.reset();
        return false;
    }
}

bool TZubMatSearchIndexFile::Eof() const
{
    return !m_reader || m_reader->Eof();
}

QByteArray TZubMatSearchIndexFile::ReadLine()
{
    return m_reader ? m_reader->ReadRaw() : QByteArray();
}

bool TZubMatSearchIndexFile::Matches(const QString &fieldName, const QString &language) const
{
    return m_fieldName.compare(fieldName, Qt::CaseInsensitive) == 0
        && (m_language.isEmpty() || m_language.compare(language, Qt::CaseInsensitive) == 0);
}

// --- TMatKeys ------------------------------------------------------------------------------

void TMatKeys::Add(const TMatKey &key)
{
    m_keys.append(key);
    m_sorted = false;
}

void TMatKeys::Clear()
{
    m_keys.clear();
    m_sorted = false;
}

namespace
{
int CompareKeys(const QString &matnrA, const QString &mverA, const QString &matnrB,
    const QString &mverB)
{
    const int first = matnrA.compare(matnrB, Qt::CaseSensitive);
    return first != 0 ? first : mverA.compare(mverB, Qt::CaseSensitive);
}
} // namespace

void TMatKeys::Sort()
{
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const TMatKey &a, const TMatKey &b) {
        return CompareKeys(a.Matnr, a.Mver, b.Matnr, b.Mver) < 0;
    });
    m_sorted = true;
}

int TMatKeys::IndexOf(const QString &matnr, const QString &mver) const
{
    if (m_sorted) {
        const auto found = std::lower_bound(m_keys.begin(), m_keys.end(), 0,
            [&](const TMatKey &key, int) { return CompareKeys(key.Matnr, key.Mver, matnr, mver) < 0; });
        if (found != m_keys.end() && found->Matnr == matnr && found->Mver == mver)
            return int(found - m_keys.begin());
        return -1;
    }
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).Matnr == matnr && m_keys.at(i).Mver == mver)
            return i;
    }
    return -1;
}

// --- TZubMatSearchIndexCreator -------------------------------------------------------------

TZubMatSearchIndexCreator::TZubMatSearchIndexCreator()
    : TZubSearchIndexBuild(SearchIndexKeys::MatKey, SearchIndexKeys::MatIdentifier)
{
}

TZubMatSearchIndexCreator::~TZubMatSearchIndexCreator() = default;

bool TZubMatSearchIndexCreator::CreateIndex(TZubDbsBase &database, int mode,
    TSearchIndexProgressEvent progress, TSearchIndexLogEvent log)
{
    StartBuild(database, std::move(progress), std::move(log));
    bool result = false;
    if (!ApplyMode(mode, result))
        return result;

    bool success = false;
    try {
        TakeOwnership();
        ResetProgress();
        Log(TranslateW(u"!!Teilesuchindex wird erstellt"_s), 0);
        Build();
        CloseFiles();
        if (IsOwner())
            success = !m_cancelled;
        else
            LogOwnershipLost();
    } catch (const std::exception &e) {
        success = false;
        ResetProgress();
        LogError(GetExceptionMessage(e));
    }
    // The plain files of a build that failed while writing are removed,
    // unless another build owns the folder now.
    QStringList abandoned;
    if (m_idFile)
        abandoned.append(m_idFile->Path());
    for (const auto &file : m_files)
        abandoned.append(file->Path());
    m_idFile.reset();
    m_files.clear();

    try {
        if (!abandoned.isEmpty() && !IsTakenOver()) {
            for (const QString &path : std::as_const(abandoned))
                QFile::remove(path);
        }
        if (success) {
            Database().WriteKeyValue(SearchIndexKeys::MatGuid, Identifier());
            Database().WriteKeyValue(SearchIndexKeys::MatKey, SearchIndexKeys::Valid);
            Database().WriteKeyValue(SearchIndexKeys::MatIdentifier, QString());
        } else {
            ClearGuardUnlessTakenOver();
        }
    } catch (const std::exception &e) {
        success = false;
        LogError(GetExceptionMessage(e));
    }
    ResetProgress();
    return success;
}

void TZubMatSearchIndexCreator::Build()
{
    TZubDbsBase &database = Database();
    TZubConfig &config = database.GetConfig();
    m_folder = GetMatIndexFolder(config);
    m_password = GetMatIndexPassword(database);
    m_rowsCounted = 0;

    DeleteFiles(m_folder, u"*"_s + CryptedExtension, false, false);
    DeleteFiles(m_folder, u"*"_s + ZippedExtension, false, false);
    ReadFieldList();
    m_languages = config.GetDataBaseLanguages();
    if (!QDir().mkpath(m_folder))
        throw QKException(WideFormat(
            TranslateW(u"!!Verzeichnis kann nicht angelegt werden: %s"_s), { m_folder }));
    OpenFiles();

    TSqlSelect select;
    select.SetFromTable(Mat);
    select.Fields.AddFields(Mat, { Matnr, Mver });
    for (const TField &field : std::as_const(m_fields)) {
        if (!field.MultiLanguage && field.Name != Matnr && field.Name != Mver)
            select.Fields.AddField(Mat, field.Name);
    }
    select.OrderBy.AddField(Mat, Matnr, omAscending);
    select.OrderBy.AddField(Mat, Mver, omAscending);

    std::vector<TBatchRecord> batch;
    {
        const TZubQueryHandle query = database.CreateAbfrageSql(select);
        TZubQueryCloser closer(database, query);
        TZubRecord row;
        while (!m_cancelled && !database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, row);
            TBatchRecord record;
            record.Matnr = row.ValueOrEmpty(Matnr);
            record.Mver = row.ValueOrEmpty(Mver);
            record.Values.resize(m_fields.size());
            record.Texts.resize(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i) {
                const QString &name = m_fields.at(i).Name;
                if (name == Matnr)
                    record.Values[i] = record.Matnr;
                else if (name == Mver)
                    record.Values[i] = record.Mver;
                else if (!m_fields.at(i).MultiLanguage)
                    record.Values[i] = row.ValueOrEmpty(name);
                else
                    record.Texts[i] = QStringList(m_languages.size(), QString());
            }
            batch.push_back(std::move(record));
            ++m_rowsCounted;
            if (ProgressDue())
                ReportRows(m_rowsCounted / 2, false);
            if (int(batch.size()) > BatchLimit) {
                ProcessBatch(batch);
                batch.clear();
            }
            database.AbfrageNext(query);
        }
    }
    if (!batch.empty())
        ProcessBatch(batch);
}

void TZubMatSearchIndexCreator::ReadFieldList()
{
    m_fields.clear();
    TZubConfig &config = Database().GetConfig();
    const IRefZubDataBaseDescription ref = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = ref->GetDescription();
    const QStringList names = config.ReadStrings(u"DATABASE\\Creator\\SearchIndexMatIndexFields"_s);
    for (QString name : names) {
        name = name.trimmed().toUpper();
        if (name.startsWith(u"MAT."_s))
            name = name.mid(4);
        // A field named twice has one file.
        if (name.isEmpty()
            || std::any_of(m_fields.cbegin(), m_fields.cend(),
                [&name](const TField &known) { return known.Name == name; }))
            continue;
        TField field;
        field.Name = name;
        field.MultiLanguage = dictionary->IsMultiLanguage(Mat, name);
        m_fields.append(field);
    }
}

void TZubMatSearchIndexCreator::OpenFiles()
{
    m_idFile = std::make_unique<TZubMatSearchIndexFile>();
    m_idFile->OpenForWrite(IdsName, QString(), m_password, Identifier(), IdsName, m_folder);
    m_files.clear();
    for (const TField &field : std::as_const(m_fields)) {
        const QStringList languages = field.MultiLanguage ? m_languages : QStringList { QString() };
        for (const QString &language : languages) {
            auto file = std::make_unique<TZubMatSearchIndexFile>();
            file->OpenForWrite(field.Name, language, m_password, Identifier(),
                BaseNameOf(field.Name, field.MultiLanguage, language), m_folder);
            m_files.push_back(std::move(file));
        }
    }
}

void TZubMatSearchIndexCreator::CloseFiles()
{
    if (m_idFile)
        m_idFile->Close();
    for (const auto &file : m_files)
        file->Close();
    m_idFile.reset();
    m_files.clear();
}

void TZubMatSearchIndexCreator::ProcessBatch(std::vector<TBatchRecord> &batch)
{
    for (int i = 0; i < m_fields.size() && !m_cancelled; ++i) {
        if (m_fields.at(i).MultiLanguage)
            LoadTexts(batch, i);
    }
    for (const TBatchRecord &record : batch) {
        if (m_cancelled)
            break;
        WriteRecord(record);
    }
}

void TZubMatSearchIndexCreator::LoadTexts(std::vector<TBatchRecord> &batch, int fieldIndex)
{
    if (batch.empty())
        return;
    TZubDbsBase &database = Database();
    const QString &field = m_fields.at(fieldIndex).Name;
    QHash<QString, qsizetype> positions;
    for (qsizetype i = 0; i < qsizetype(batch.size()); ++i)
        positions.insert(batch[i].Matnr + u'\t' + batch[i].Mver, i);

    // One query per language: the texts of all parts of the batch.
    for (int l = 0; l < m_languages.size() && !m_cancelled; ++l) {
        const QString alias = u"L"_s;
        TSqlSelect select;
        select.SetFromTable(Mat);
        select.Fields.AddFields(Mat, { Matnr, Mver });
        select.Fields.AddField(alias, u"S_BENENN"_s);
        TSqlCondition on;
        on.AddFieldComparison(QString(), alias, u"S_TEXTNR"_s, u"="_s, Mat, field);
        on.AddValueComparison(u"and"_s, alias, u"S_FELD"_s, u"="_s, Mat + u'.' + field);
        on.AddValueComparison(u"and"_s, alias, u"S_SPRACH"_s, u"="_s, m_languages.at(l));
        auto join = std::make_unique<TSqlJoin>();
        join->SetJoin(jtLeftOuter, Mat, u"SPRACHE"_s, alias, on);
        select.Joins.Add(std::move(join));
        select.Where.AddValueComparison(QString(), Mat, Matnr, u">="_s, batch.front().Matnr);
        select.Where.AddValueComparison(u"and"_s, Mat, Matnr, u"<="_s, batch.back().Matnr);
        select.OrderBy.AddField(Mat, Matnr, omAscending);
        select.OrderBy.AddField(Mat, Mver, omAscending);

        const TZubQueryHandle query = database.CreateAbfrageSql(select);
        TZubQueryCloser closer(database, query);
        TZubRecord row;
        while (!database.AbfrageEof(query)) {
            database.AbfrageGetRecord(query, row);
            const auto found = positions.constFind(
                row.ValueOrEmpty(Matnr) + u'\t' + row.ValueOrEmpty(Mver));
            if (found != positions.constEnd()) {
                const QString text = row.ValueOrEmpty(u"S_BENENN"_s);
                if (!text.isEmpty())
                    batch[*found].Texts[fieldIndex][l] = text;
            }
            ++m_rowsCounted;
            if (ProgressDue())
                ReportRows(m_rowsCounted / 2, false);
            if (m_cancelled)
                break;
            database.AbfrageNext(query);
        }
    }
}

void TZubMatSearchIndexCreator::WriteRecord(const TBatchRecord &record)
{
    m_idFile->WriteLine(record.Matnr + u'\t' + record.Mver);
    size_t file = 0;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).MultiLanguage) {
            for (int l = 0; l < m_languages.size(); ++l)
                m_files[file++]->WriteLine(FieldLine(record.Texts.at(i).value(l)));
        } else {
            m_files[file++]->WriteLine(FieldLine(record.Values.at(i)));
        }
    }
}

// --- TZubSearchIndexMat --------------------------------------------------------------------

bool TZubSearchIndexMat::IsUsable(TZubDbsBase &database)
{
    if (database.GetConfig().GetDatabaseVersion() < 4.3)
        return false;
    QString state;
    database.ReadKeyValue(SearchIndexKeys::MatKey, state);
    if (state != SearchIndexKeys::Valid)
        return false;
    return QFileInfo::exists(GetMatIndexFolder(database.GetConfig()) + u'/' + IdsName
        + GetMatIndexExtension(database));
}

QStringList TZubSearchIndexMat::ListIndexNames(TZubDbsBase &database)
{
    const QString extension = GetMatIndexExtension(database);
    QStringList files;
    ListFiles(files, GetMatIndexFolder(database.GetConfig()), u"*"_s + extension);
    QStringList names;
    for (const QString &path : std::as_const(files)) {
        QString name = QFileInfo(path).fileName();
        if (!name.endsWith(extension, Qt::CaseInsensitive))
            continue;
        name = WideUpperCase(name.left(name.size() - extension.size()));
        if (name != IdsName)
            names.append(name);
    }
    return names;
}

bool TZubSearchIndexMat::IsOnlyWildcards(const QString &value)
{
    QString folded = value;
    for (const QString &pair : { u"*?"_s, u"?*"_s, u"**"_s }) {
        while (folded.contains(pair))
            folded.replace(pair, u"*"_s);
    }
    return folded == u"*"_s;
}

bool TZubSearchIndexMat::CanSearch(TZubDbsBase &database, const TStuecklistenFelder &fields,
    const QString &language, const QStringList &values)
{
    if (!IsUsable(database) || values.size() < fields.Count())
        return false;
    const QStringList names = ListIndexNames(database);
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld *field = fields.GetFeld(i);
        if (field->GetTableName().compare(Mat, Qt::CaseInsensitive) != 0)
            return false;
        const QString name = WideUpperCase(
            BaseNameOf(field->GetFieldName(), field->MultiLanguage, language));
        if (!names.contains(name) || IsOnlyWildcards(values.at(i)))
            return false;
    }
    return true;
}

bool TZubSearchIndexMat::Search(TZubDbsBase &database, TMatKeys &result, const QString &language,
    const QStringList &values, const TStuecklistenFelder &fields)
{
    result.Clear();
    QString identifier;
    database.ReadKeyValue(SearchIndexKeys::MatGuid, identifier);
    const QString password = GetMatIndexPassword(database);
    const QString folder = GetMatIndexFolder(database.GetConfig());

    TZubMatSearchIndexFile ids;
    if (!ids.OpenForRead(IdsName, QString(), identifier, password, IdsName, folder))
        return false;
    // One file for each value: the same field searched twice reads its
    // file twice, each copy in step with the id file.
    TZubMatSearchIndexFiles files;
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld *field = fields.GetFeld(i);
        const QString fileLanguage = field->MultiLanguage ? language : QString();
        auto file = std::make_unique<TZubMatSearchIndexFile>();
        if (!file->OpenForRead(field->GetFieldName(), fileLanguage, identifier, password,
                BaseNameOf(field->GetFieldName(), field->MultiLanguage, language), folder))
            return false;
        files.push_back(std::move(file));
    }

    // The literal pieces of each value, longest first, as UTF-8.
    QList<QList<QByteArray>> pieces;
    for (int i = 0; i < fields.Count(); ++i) {
        QString upper = WideUpperCase(values.at(i));
        upper.replace(u'?', u'*');
        QStringList parts = upper.contains(u'*') ? upper.split(u'*', Qt::SkipEmptyParts)
                                                 : QStringList { upper };
        std::stable_sort(parts.begin(), parts.end(),
            [](const QString &a, const QString &b) { return a.size() > b.size(); });
        QList<QByteArray> encoded;
        for (const QString &part : std::as_const(parts))
            encoded.append(part.toUtf8());
        pieces.append(encoded);
    }

    while (!ids.Eof()) {
        const QByteArray idLine = ids.ReadLine();
        bool match = true;
        for (int i = 0; i < fields.Count(); ++i) {
            const QByteArray line = files[i]->ReadLine();
            if (!match)
                continue;
            for (const QByteArray &piece : std::as_const(pieces.at(i))) {
                if (!line.contains(piece)) {
                    match = false;
                    break;
                }
            }
            if (match
                && !MatchesMask(StoredValue(QString::fromUtf8(line)), values.at(i), mcIgnoreCase,
                    true))
                match = false;
        }
        if (match) {
            const QString text = QString::fromUtf8(idLine);
            const qsizetype tab = text.indexOf(u'\t');
            result.Add(TMatKey { text.left(tab), tab < 0 ? QString() : text.mid(tab + 1) });
        }
    }
    return true;
}

bool SearchMatIndex(TMatKeys &result, TZubDbsBase &database, const TStuecklistenFelder &fields,
    const QString &language, const QStringList &values)
{
    if (!TZubSearchIndexMat::CanSearch(database, fields, language, values))
        return false;
    return TZubSearchIndexMat::Search(database, result, language, values, fields);
}
