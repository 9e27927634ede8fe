// The enumeration and set-of-enumeration types, and the reading of
// enumerations with their texts and pictures from ENUM, ENUMLINK and SPRACHE.

#include "catalogue/zub_data_types.h"

#include "catalogue/catalogue_logging.h"
#include "catalogue/zub_data_type_html.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_stored_forms.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"

#include <QBuffer>
#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

// Lowest database version for which enumerations are read at all. IsEnumAvailable subtracts a
// tolerance before comparing, because versions are doubles and one read as slightly below 4.0 must
// still count.
constexpr double EnumVersion = 4.0;

} // namespace

// --- reading the rows -----------------------------------------------------------------

void ReadEnumRows(
    TZubRecords &records, TZubDbsBase &database, const QString &enumName, const QString &language)
{
    // Gives one row per token and language, or one per token when a language is passed and each
    // text exists once. Rows are added to whatever the caller's records already hold, since
    // nothing is cleared here.
    TSqlSelect select;
    select.SetFromTable(u"ENUM"_s);
    select.Fields.AddField(u"ENUM"_s, u"E_TOKEN"_s);
    select.Fields.AddField(u"SPRACHE"_s, u"S_BENENN"_s);
    // With all languages in one result, a row must say which language its text is in. The icon
    // setting is fetched here too because LoadEnumValue, which passes an empty language, needs it.
    if (language.isEmpty()) {
        select.Fields.AddField(u"SPRACHE"_s, u"S_SPRACH"_s);
        select.Fields.AddField(u"ENUM"_s, u"E_SHOWICON"_s);
    }
    TSqlCondition on;
    on.AddFieldComparison(QString(), u"ENUM"_s, u"E_TEXT"_s, u"="_s, u"SPRACHE"_s, u"S_TEXTNR"_s);
    // The language test belongs to the join, not to the where clause. There it would remove tokens
    // that have no text in this language, while the left join keeps them with an empty S_BENENN.
    if (!language.isEmpty())
        on.AddValueComparison(u"and"_s, u"SPRACHE"_s, u"S_SPRACH"_s, u"="_s, language);
    // A text number is matched only together with its field name, so texts stored in SPRACHE for
    // other fields do not join in.
    on.AddValueComparison(u"and"_s, u"SPRACHE"_s, u"S_FELD"_s, u"="_s, u"ENUM.E_TEXT"_s);
    auto join = std::make_unique<TSqlJoin>();
    join->SetJoin(jtLeft, u"ENUM"_s, u"SPRACHE"_s, QString(), on);
    select.Joins.Add(std::move(join));
    select.Where.AddValueComparison(QString(), u"ENUM"_s, u"E_NAME"_s, u"="_s, enumName);

    // A handle of 0 means there is no query: the loop is skipped, nothing is closed and no rows
    // are added.
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    try {
        while (query != 0 && !database.AbfrageEof(query)) {
            auto record = std::make_unique<TZubRecord>();
            database.AbfrageGetRecord(query, *record);
            records.Add(std::move(record));
            database.AbfrageNext(query);
        }
    } catch (...) {
        // The query is closed before the exception travels on, so a failed read does not leave it
        // open. The normal close stands after the try block, so an exception from it does not lead
        // to a second close here.
        if (query != 0)
            database.AbfrageClose(query);
        throw;
    }
    if (query != 0)
        database.AbfrageClose(query);
}

void ReadEnumRowsSorted(TZubRecords &records, TZubDbsBase &database, const QString &enumName,
    bool sort, const QString &language)
{
    ReadEnumRows(records, database, enumName, language);
    // The token breaks ties between equal texts, which keeps the order of such rows stable from
    // one call to the next.
    if (sort && records.Count() > 1)
        records.SortTyped({ u"S_BENENN"_s, u"E_TOKEN"_s }, { SortNatural, SortNatural });
}

// --- the enumeration cache ------------------------------------------------------------

TRefEnumList TDataTypeEnum::GetEnumCache()
{
    // The cache is created on first use and shared by the lookups below. Callers must test for
    // null, which is the answer for a database too old for enumerations or a missing
    // configuration.
    if (!IsEnumAvailable())
        return nullptr;
    if (!m_cache)
        m_cache = std::make_shared<TEnums>();
    return m_cache;
}

bool TDataTypeEnum::IsEnumAvailable() const
{
    return m_config && m_config->GetDatabaseVersion() >= EnumVersion - DatabaseVersionEpsilon;
}

bool TDataTypeEnum::IsConnected() const
{
    return m_database && m_database->IsConnected();
}

// The cache owns the returned value. Looking up another enumeration can empty the cache through
// TrimEnumCache, and ForgetEnum deletes single values, so use the pointer at once and do not store
// it.
TEnumValue *TDataTypeEnum::GetEnumValueByName(const QString &enumName)
{
    TRefEnumList cache = GetEnumCache();
    return cache ? GetEnumValue(*cache, enumName) : nullptr;
}

QString TDataTypeEnum::GetEnumNameOfField(
    TEnums &cache, const QString &table, const QString &field)
{
    try {
        if (!IsEnumAvailable())
            return QString();
        const QString key = table + u'.' + field;
        // The cache is asked before the connection is tested, so links already known are still
        // answered while the database is disconnected.
        if (cache.HasField(key))
            return cache.EnumNameOfField(key);
        if (!IsConnected())
            return QString();
        QString name;
        // A TZubDbs has its own lookup for field links. Any other database reads the ENUMLINK row
        // whose E_FELD equals the key, for example "TAB.FIELD", and name stays empty if there is
        // none.
        if (auto *reads = dynamic_cast<TZubDbs *>(m_database)) {
            reads->GetFieldEnum(key, name);
        } else {
            TZubRecord link;
            if (m_database->ReadRecord(link, u"ENUMLINK"_s, { key }, { u"E_FELD"_s }))
                name = link.ValueOrEmpty(u"E_VALUE"_s);
        }
        // Only links that were found are cached, so a field without an enumeration is looked up
        // again on each call. Trimming comes first so that the new link goes into the cache that
        // remains.
        if (!name.isEmpty()) {
            TrimEnumCache(cache, name);
            cache.AddFieldEnum(key, name);
        }
        return name;
    } catch (const std::exception &e) {
        WarnDataTypeFault("reading an enumeration link failed:", e);
        return QString();
    }
}

TEnumValue *TDataTypeEnum::GetEnumValue(TEnums &cache, const QString &enumName)
{
    if (!IsEnumAvailable())
        return nullptr;
    // Trimming must happen before the load and before the pointer is fetched, because clearing the
    // cache afterwards would destroy the value about to be returned.
    TrimEnumCache(cache, enumName);
    if (!cache.HasEnumValue(enumName)) {
        auto value = std::make_unique<TEnumValue>();
        // If loading throws, the half-filled value is freed by its unique_ptr and never reaches
        // the cache, so the next call tries again.
        LoadEnumValue(*value, enumName);
        // LoadEnumValue returns before setting the name when there is no connection, yet the value
        // is fetched from the cache by this name just below.
        value->Name = enumName;
        cache.AddEnumValue(std::move(value));
    }
    return cache.GetEnumValue(enumName);
}

// Turns a failed read into a logged warning and null, so callers handle it like an unknown token.
TEnumEntry *TDataTypeEnum::GetEntry(TEnums &cache, const QString &enumName, const QString &token)
{
    try {
        TEnumValue *value = GetEnumValue(cache, enumName);
        return value ? value->FindEntry(token) : nullptr;
    } catch (const std::exception &e) {
        WarnDataTypeFault("reading an enumeration failed:", e);
        return nullptr;
    }
}

// Goes from field to enumeration name to entry. Null can mean no cache, no link for the field, a
// failed read or an unknown token; the callers do not tell these apart and choose their own
// substitute. The entry belongs to the cache.
TEnumEntry *TDataTypeEnum::GetEntryOfField(
    const QString &table, const QString &field, const QString &token)
{
    TRefEnumList cache = GetEnumCache();
    if (!cache)
        return nullptr;
    const QString name = GetEnumNameOfField(*cache, table, field);
    return name.isEmpty() ? nullptr : GetEntry(*cache, name, token);
}

void TDataTypeEnum::TrimEnumCache(TEnums &cache, const QString &enumName)
{
    // The cache is emptied as a whole once its pictures exceed the limit, but not while it holds
    // the enumeration being asked for. The size is tested before loading, so the newest
    // enumeration may push the cache over the limit until a later lookup of one not held.
    if (cache.PictureSize() > EnumCacheLimit && !cache.HasEnumValue(enumName))
        cache.Clear();
}

void TDataTypeEnum::LoadEnumValue(TEnumValue &value, const QString &enumName)
{
    value.Clear();
    if (!IsConnected())
        return;
    value.Name = enumName;
    TZubRecords rows;
    ReadEnumRows(rows, *m_database, enumName, QString());
    // The loop below starts a new entry whenever the token changes, so all rows of a token must be
    // adjacent. Ignoring case would break this: "a" and "A" in two languages could sort as a, A,
    // a, A and give four entries instead of two.
    rows.SortTyped(
        { u"E_TOKEN"_s, u"S_SPRACH"_s }, { SortTextCaseSensitive, SortTextCaseSensitive });

    // These three variables collect the token group being read, and addEntry writes them out as
    // one entry once the group is complete.
    QString token;
    QString showIcon;
    TZubMultiSprache texts;
    const auto addEntry = [&] {
        TEnumEntry *entry = value.GetEntry(value.AddEntry());
        entry->Token = token;
        entry->Texts.Assign(&texts);
        entry->ShowIcon = showIcon;
        // The picture is read only for entries that may show one, which saves a blob read for the
        // rest. Passing the collected texts spares LoadEnumPng from reading them again.
        if (!showIcon.isEmpty() && showIcon != u"0"_s) {
            TQKPng picture;
            LoadEnumPng(picture, enumName, &texts, token);
            entry->Picture.SetBase(picture);
        }
    };
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString rowToken = row.ValueOrEmpty(u"E_TOKEN"_s);
        // For rows A/de, A/en, B/de, the first starts A, the second only adds a text, and the
        // third writes A and starts B. The test for i == 0 makes the first row start a group even
        // if its token is empty and so equals the initial value.
        if (rowToken != token || i == 0) {
            if (!token.isEmpty())
                addEntry();
            texts.Clear();
            token = rowToken;
            showIcon = row.ValueOrEmpty(u"E_SHOWICON"_s);
        }
        const QString language = row.ValueOrEmpty(u"S_SPRACH"_s);
        // A token without any text comes out of the left join with an empty language. It still
        // becomes an entry, just one without texts.
        if (!language.isEmpty())
            texts.SetText(language, row.ValueOrEmpty(u"S_BENENN"_s));
    }
    // The last group has no following row to trigger its entry, so it is written here. With no
    // rows, or an empty last token, nothing is added.
    if (!token.isEmpty())
        addEntry();
}

bool TDataTypeEnum::ReadEnumIconToStream(
    const QString &enumName, const QString &token, QIODevice &stream)
{
    if (!IsConnected())
        return false;
    // Key fields and key values are matched by position: E_NAME with enumName, E_TOKEN with token.
    return m_database->ReadBlobToStream(u"ENUM"_s, { u"E_NAME"_s, u"E_TOKEN"_s }, stream,
        u"E_ICONDATA"_s, { enumName, token });
}

bool TDataTypeEnum::ReadEnumIconToFile(
    const QString &enumName, const QString &token, const QString &fileName)
{
    if (!IsConnected())
        return false;
    return m_database->ReadBlobToFile(u"ENUM"_s, { u"E_NAME"_s, u"E_TOKEN"_s }, fileName,
        u"E_ICONDATA"_s, { enumName, token });
}

void TDataTypeEnum::LoadEnumPng(TQKPng &picture, const QString &enumName,
    const TZubMultiSprache *texts, const QString &token)
{
    if (!IsConnected())
        return;
    picture.Clear();
    QBuffer data;
    data.open(QIODevice::ReadWrite);
    if (!ReadEnumIconToStream(enumName, token, data))
        return;
    // QBuffer::data() returns the whole content whatever the current position, so the buffer need
    // not be rewound after writing.
    if (!LoadPictureDataAsPng(data.data(), picture.Image))
        return;
    // Without a configuration the version counts as 0, and the picture then keeps its image but
    // gets no texts. The same holds for databases below 3.9.
    const double version = m_config ? m_config->GetDatabaseVersion() : 0;
    if (version < 3.9 - DatabaseVersionEpsilon || !picture.HasImage())
        return;
    // Texts supplied by the caller are used as they are; only without them is the ENUM row read to
    // find the text number.
    if (texts) {
        picture.Texts.Assign(texts);
        return;
    }
    TZubRecord row;
    if (!m_database->ReadRecord(
            row, u"ENUM"_s, { enumName, token }, { u"E_NAME"_s, u"E_TOKEN"_s }))
        return;
    const QString showIcon = row.ValueOrEmpty(u"E_SHOWICON"_s);
    if (row.HasField(u"E_TEXT"_s) && (showIcon == u"1"_s || showIcon == u"2"_s))
        m_database->ReadMultiLangText(
            picture.Texts, u"ENUM.E_TEXT"_s, nullptr, row.ValueOrEmpty(u"E_TEXT"_s));
}

// --- enumeration texts ----------------------------------------------------------------

QStringList TDataTypeEnum::FallbackLanguages() const
{
    return m_config ? m_config->GetFallbackLanguages() : QStringList();
}

// ShowIcon decides the result: "1" gives the image alone, "2" the image followed by the text,
// anything else the text alone. "2" also falls back to the text when the entry's picture has no
// height. The text is inserted unchanged, so HTML callers must escape it beforehand.
QString TDataTypeEnum::CombineImgAndText(
    const TEnumEntry *entry, const QString &image, bool html, const QString &text)
{
    if (!entry)
        return text;
    if (entry->ShowIcon == u"1"_s)
        return image;
    if (entry->ShowIcon == u"2"_s && entry->Picture.Height > 0) {
        if (html)
            return image + u"<ind width=\"2\">"_s + text + u"</ind>"_s;
        return image + u' ' + text;
    }
    return text;
}

// The image source is a reference of the form table,field,token and not a file name.
// GetFieldExportHtml builds its own tag because exported pages point to files.
QString TDataTypeEnum::BuildImgTag(
    const TEnumEntry *entry, const QString &table, const QString &field, const QString &token)
{
    if (!entry)
        throw QKException(u"Invalid enum entry"_s);
    return HtmlImageTag(table + u',' + field + u',' + token);
}

QString TDataTypeEnum::GetFieldText(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *)
{
    try {
        const TEnumEntry *entry = GetEntryOfField(table, field, value);
        // A value that is no known token is shown as it is, whereas a read that throws here yields
        // an empty string.
        if (!entry)
            return value;
        // No image is passed, so an entry with ShowIcon "2" comes back as " Red" with a leading
        // blank, which trimming turns into "Red".
        return CombineImgAndText(entry, QString(), false, entry->Texts.GetText(language))
            .trimmed();
    } catch (const std::exception &e) {
        WarnDataTypeFault("enumeration text failed:", e);
        return QString();
    }
}

QString TDataTypeEnum::GetFieldHtml(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *, bool wrap)
{
    try {
        const TEnumEntry *entry = GetEntryOfField(table, field, value);
        // An unknown token gives an empty string, without the wrapping. The set type relies on
        // this to leave such tokens out of its list.
        if (!entry)
            return QString();
        const QString image = BuildImgTag(entry, table, field, value);
        const QStringList fallback = FallbackLanguages();
        QString text = fallback.isEmpty() ? entry->Texts.GetText(language)
                                          : entry->Texts.GetTextWithFallback(language, &fallback);
        // Escaping must come before the image is joined on, since the image tag is markup and
        // would otherwise appear as text.
        text = HtmlEscaped(text);
        // An entry without a text in the language or its fallbacks shows its token, so the reader
        // still sees something.
        if (text.isEmpty())
            text = HtmlEscaped(value);
        return HtmlWrapped(CombineImgAndText(entry, image, true, text), wrap);
    } catch (const std::exception &e) {
        WarnDataTypeFault("enumeration HTML failed:", e);
        return QString();
    }
}

QString TDataTypeEnum::GetFieldExportHtml(QStringList *names, QStringList *files,
    const QString &table, const QString &field, const QString &value, const QString &language,
    bool wrap, const QString &folder, const TTypeConfig *)
{
    // Both lists are optional. They are cleared up front, so an unknown value leaves them empty,
    // and afterwards names and files correspond by index.
    if (names)
        names->clear();
    if (files)
        files->clear();
    const TEnumEntry *entry = GetEntryOfField(table, field, value);
    if (!entry)
        return HtmlWrapped(HtmlEscaped(value), wrap);
    QString image;
    try {
        // This second lookup does not invalidate entry: its enumeration is already cached, and
        // TrimEnumCache does not clear the cache while it holds the enumeration asked for.
        const QString enumName = GetEnumNameOfField(*GetEnumCache(), table, field);
        QBuffer data;
        data.open(QIODevice::ReadWrite);
        QString type;
        // The file extension follows from the picture bytes themselves, as no type is stored
        // alongside them in the query.
        if (ReadEnumIconToStream(enumName, value, data))
            type = DetectPictureDataType(data.data());
        const QString fileName = table + u',' + field + u',' + EscapePictureFileName(value) + u'.'
            + type;
        // The name keeps the raw value, as a reference to the picture, while the file name uses an
        // escaped one. Both are recorded whatever ShowIcon says, even if the returned HTML shows
        // only text.
        if (names)
            names->append(table + u',' + field + u',' + value);
        if (files)
            files->append(fileName);
        // Without a folder the source is the bare file name. Trailing separators are removed
        // first, so folder "out/" and file "x" give "out/x".
        const QString source
            = folder.isEmpty() ? fileName : WithoutTrailingSeparators(folder) + u'/' + fileName;
        image = HtmlImageTag(source);
    } catch (const std::exception &e) {
        WarnDataTypeFault("enumeration picture failed:", e);
        // A failure here costs only the picture; the text is still exported.
        image.clear();
    }
    const QString text = HtmlEscaped(entry->Texts.GetText(language));
    return HtmlWrapped(CombineImgAndText(entry, image, true, text), wrap);
}

QString TDataTypeEnum::GetPrintText(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *)
{
    try {
        const TEnumEntry *entry = GetEntryOfField(table, field, value);
        if (!entry)
            return value;
        const QString image = PrintPictureReference(table + u',' + field + u',' + value);
        const QStringList fallback = FallbackLanguages();
        // Hashes are doubled in the text alone, before joining, so the picture reference goes
        // through unaltered.
        const QString text = DoubleHashes(entry->Texts.GetTextWithFallback(language, &fallback));
        return CombineImgAndText(entry, image, false, text);
    } catch (const std::exception &e) {
        WarnDataTypeFault("enumeration print text failed:", e);
        return QString();
    }
}

void TDataTypeEnum::GetValuePng(TQKPng &picture, const QString &table, bool asIcon, int height,
    const QString &value, const QString &field)
{
    // Clearing first means every early return leaves an empty picture, which AddValuePngs
    // recognises by HasImage. The handler clears again because the failure may have come after
    // part of the picture was set.
    picture.Clear();
    try {
        TRefEnumList cache = GetEnumCache();
        if (!cache)
            return;
        const QString name = GetEnumNameOfField(*cache, table, field);
        if (name.isEmpty())
            return;
        const TEnumValue *enumValue = GetEnumValue(*cache, name);
        if (enumValue && enumValue->HasToken(value))
            enumValue->GetEntryPngByToken(picture, value, asIcon, height);
    } catch (const std::exception &e) {
        WarnDataTypeFault("enumeration picture failed:", e);
        picture.Clear();
    }
}

// Drops one enumeration so that its next lookup reads it from the database again. Entry pointers
// obtained from it earlier must not be used afterwards.
void TDataTypeEnum::ForgetEnum(const QString &enumName)
{
    if (TRefEnumList cache = GetEnumCache())
        cache->DeleteEnumValue(enumName);
}

void TDataTypeEnum::GetEnumPicture(
    TQKPng &picture, const QString &enumName, bool asIcon, int height, const QString &token)
{
    picture.Clear();
    try {
        if (const TEnumValue *value = GetEnumValueByName(enumName))
            value->GetEntryPngByToken(picture, token, asIcon, height);
    } catch (const std::exception &e) {
        WarnDataTypeFault("enumeration picture failed:", e);
        picture.Clear();
    }
}

QString TDataTypeEnum::GetEnumImgHtml(const QString &enumName, const QString &token, bool force)
{
    try {
        const TEnumValue *value = GetEnumValueByName(enumName);
        const TEnumEntry *entry = value ? value->FindEntry(token) : nullptr;
        // With force set, the image is given even for entries whose ShowIcon asks for text only. A
        // missing entry gives the empty document either way.
        if (!entry || !(force || entry->ShowIcon == u"1"_s || entry->ShowIcon == u"2"_s))
            return u"<html></html>"_s;
        return HtmlWrapped(HtmlImageTag(u"ENUM,"_s + enumName + u',' + token), true);
    } catch (const std::exception &e) {
        WarnDataTypeFault("enumeration HTML failed:", e);
        return u"<html></html>"_s;
    }
}

// The default replaces only a missing entry, not an empty text. Unlike the field methods, this one
// does not catch, so a failing read reaches the caller.
QString TDataTypeEnum::GetTokenText(const QString &enumName, const QString &token,
    const QString &defaultText, const QString &language)
{
    const TEnumValue *value = GetEnumValueByName(enumName);
    const TEnumEntry *entry = value ? value->FindEntry(token) : nullptr;
    return entry ? entry->Texts.GetText(language) : defaultText;
}

void TDataTypeEnum::FillValueLists(const QStringList &enumNames, QStringList &tokens,
    QStringList &texts, bool useFallback, const QString &language)
{
    // An empty fallback list, whether not wanted or not configured, makes the loop use the plain
    // text of the language.
    const QStringList fallback = useFallback ? FallbackLanguages() : QStringList();
    for (const QString &name : enumNames) {
        const TEnumValue *value = GetEnumValueByName(name);
        if (!value)
            continue;
        for (int i = 0; i < value->EntryCount(); ++i) {
            const TEnumEntry *entry = value->GetEntry(i);
            // Tokens and texts grow in step, so equal positions belong together as long as the
            // caller passes lists of equal length. Several enumerations are strung together in the
            // order of enumNames.
            tokens.append(entry->Token);
            texts.append(fallback.isEmpty()
                    ? entry->Texts.GetText(language)
                    : entry->Texts.GetTextWithFallback(language, &fallback));
        }
    }
}

void TDataTypeEnum::FindTokensByText(QStringList &tokens, const QString &enumName,
    const QString &language, const QString &pattern)
{
    const TEnumValue *value = GetEnumValueByName(enumName);
    if (!value)
        return;
    for (int i = 0; i < value->EntryCount(); ++i) {
        const TEnumEntry *entry = value->GetEntry(i);
        // The pattern is compared with the text in the given language, not with the token; the
        // tokens of matching entries are added to the caller's list.
        if (MatchesMask(entry->Texts.GetText(language), pattern, 1, true))
            tokens.append(entry->Token);
    }
}

// --- sets of enumeration values -------------------------------------------------------

namespace
{

QString SetSeparator(const TTypeConfig *config, bool forHtml)
{
    // A dynamic_cast of a null pointer gives null, so a missing configuration and one of another
    // type both end in the default separator.
    const auto *set = dynamic_cast<const TSoEnumTypeConfig *>(config);
    return set ? set->GetSeparatorText(false, forHtml) : u", "_s;
}

} // namespace

// All output methods of the set type split through here, so text, HTML, export, print and pictures
// agree on the tokens of a value.
QStringList TDataTypeSetOfEnum::TokensOf(const QString &value)
{
    QStringList tokens;
    SplitSoeText(&tokens, value, false, false);
    return tokens;
}

QString TDataTypeSetOfEnum::GetFieldText(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config)
{
    QStringList parts;
    // The base class must be named explicitly: an unqualified call would come back to this method
    // and recurse without end. The null stands for the configuration, which describes the set and
    // is used only for the separator.
    for (const QString &token : TokensOf(value))
        parts.append(TDataTypeEnum::GetFieldText(table, field, token, language, nullptr));
    return parts.join(SetSeparator(config, false));
}

QString TDataTypeSetOfEnum::GetFieldHtml(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config, bool wrap)
{
    QStringList parts;
    for (const QString &token : TokensOf(value)) {
        // Parts are requested unwrapped, so the joined result is wrapped just once at the end.
        const QString part
            = TDataTypeEnum::GetFieldHtml(table, field, token, language, nullptr, false);
        // Skipping empty parts avoids stray separators: for A, X, B with X unknown, the result has
        // A and B with one separator between them.
        if (!part.isEmpty())
            parts.append(part);
    }
    return HtmlWrapped(parts.join(SetSeparator(config, true)), wrap);
}

QString TDataTypeSetOfEnum::GetFieldHtmlVariant(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config, bool wrap)
{
    return GetFieldHtml(table, field, value, language, config, wrap);
}

QString TDataTypeSetOfEnum::GetFieldExportHtml(QStringList *names, QStringList *files,
    const QString &table, const QString &field, const QString &value, const QString &language,
    bool wrap, const QString &folder, const TTypeConfig *config)
{
    if (names)
        names->clear();
    if (files)
        files->clear();
    QStringList parts;
    for (const QString &token : TokensOf(value)) {
        // The base method clears the lists it is given, so each token gets its own pair. Passing
        // the caller's lists on would leave only the entries of the last token.
        QStringList tokenNames;
        QStringList tokenFiles;
        const QString part = TDataTypeEnum::GetFieldExportHtml(
            &tokenNames, &tokenFiles, table, field, token, language, false, folder, nullptr);
        // Here an empty part ends the export instead of being skipped. Nothing in this method
        // catches the exception, and the caller's lists then hold the tokens handled so far.
        if (part.isEmpty())
            throw QKException(u"Invalid Enum"_s);
        if (names)
            names->append(tokenNames);
        if (files)
            files->append(tokenFiles);
        parts.append(part);
    }
    return HtmlWrapped(parts.join(SetSeparator(config, true)), wrap);
}

QString TDataTypeSetOfEnum::GetPrintText(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config)
{
    QStringList parts;
    for (const QString &token : TokensOf(value)) {
        const QString part = TDataTypeEnum::GetPrintText(table, field, token, language, nullptr);
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(SetSeparator(config, false));
}

void TDataTypeSetOfEnum::AddValuePngs(TQKPngs &row, const QString &table, bool asIcon,
    int height, const QString &value, const QString &field)
{
    for (const QString &token : TokensOf(value)) {
        TQKPng picture;
        GetValuePng(picture, table, asIcon, height, token, field);
        // Tokens without a picture leave no gap, so positions in row need not match those of the
        // tokens. Pictures are added to what row already holds.
        if (picture.HasImage())
            row.Add(&picture);
    }
}
