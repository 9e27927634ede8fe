#pragma once

// Field value types: each turns the stored text of one field into the forms
// the program shows or writes: the display text of grids, HTML for labels
// and hints, HTML for exported pages with the picture files it refers to,
// the text of print layouts with embedded picture references, the text of
// data exports and a number. One class per kind of field; every other field
// type uses the base class, which returns the text unchanged (escaped for
// HTML). The value display owns one instance of each and passes the field's
// type configuration with every call.
//
// Two text forms leave this file:
// - a picture reference in a print text is "#" + the hexadecimal form of the
//   text (each Windows-1252 byte as two upper-case digits) + "#"; a literal
//   "#" of a value is written "##". The text is a picture name of ICONS or
//   the triple table,field,value.
// - the source of an HTML image "<img src="...">" is such a triple (a
//   Boolean's value "BOOL_1" or "BOOL_0"), "ENUM,name,token" or a picture
//   name; in exported HTML a file name.
//
// Every value that goes into HTML is escaped.

#include "catalogue/zub_value_pictures.h"

#include <QIODevice>
#include <QRegularExpressionMatch>
#include <QString>
#include <QStringList>

#include <memory>

class TTypeConfig;
class TZubConfig;
class TZubDbsBase;
class TZubRecords;

// "#" + hexadecimal form of the text + "#".
QString PrintPictureReference(const QString &text);
// Every "#" doubled.
QString DoubleHashes(const QString &text);
// A name made fit for a file name: characters other than "-", ".", digits,
// A-Z, a-z, "\" and "~" become "_" and two hex digits per UTF-8 byte, "_"
// becomes "__", a ":" in second place stays.
QString EscapePictureFileName(const QString &name);

class TDataType
{
public:
    TDataType() = default;
    TDataType(const TDataType &) = delete;
    TDataType &operator=(const TDataType &) = delete;
    virtual ~TDataType() = default;

    // Drops caches.
    virtual void Reset() { }
    virtual QString GetText(const QString &value, const QString &unused = QString());
    virtual QString GetFieldText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config);
    // NaN in the base.
    virtual double GetNumber(const QString &value, const TTypeConfig *config);
    // The value escaped (blanks as &#160;, line breaks as <br>), wrapped.
    virtual QString GetHtml(
        const QString &value, const QString &language, const TTypeConfig *config, bool wrap);
    virtual QString GetFieldHtml(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap);
    virtual QString GetHtmlVariant(
        const QString &value, const QString &language, const TTypeConfig *config, bool wrap);
    virtual QString GetFieldHtmlVariant(const QString &table, const QString &field,
        const QString &value, const QString &language, const TTypeConfig *config, bool wrap);
    // names and files (or nullptr) collect per picture the name under which
    // the exporter produces it and the file name in the tag.
    virtual QString GetExportHtml(QStringList *names, QStringList *files, const QString &value,
        const QString &language, bool wrap, const QString &folder, const TTypeConfig *config);
    virtual QString GetFieldExportHtml(QStringList *names, QStringList *files,
        const QString &table, const QString &field, const QString &value, const QString &language,
        bool wrap, const QString &folder, const TTypeConfig *config);
    virtual QString GetHtmlSimple(
        const QString &value, const QString &language, bool wrap, const TTypeConfig *config);
    // The value with every "#" doubled.
    virtual QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config);
    virtual QString GetExportText(const QString &table, const QString &field,
        const QString &value, const QString &language, const TTypeConfig *config);
};

class TDataTypePrice : public TDataType
{
public:
    void SetConfig(TZubConfig *config) { m_config = config; }

    double GetNumber(const QString &value, const TTypeConfig *config) override;
    QString GetHtml(const QString &value, const QString &language, const TTypeConfig *config,
        bool wrap) override;
    QString GetHtmlVariant(const QString &value, const QString &language,
        const TTypeConfig *config, bool wrap) override;
    QString GetHtmlSimple(const QString &value, const QString &language, bool wrap,
        const TTypeConfig *config) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;

    QString GetPlainPrice(const QString &value, const TTypeConfig *config);
    QString GetPriceText(const QString &value, const TTypeConfig *config);
    // The price escaped, bold when configured, in a paragraph aligned as
    // configured.
    QString GetPriceHtml(const QString &value, const TTypeConfig *config, bool wrap);

private:
    TZubConfig *m_config = nullptr;
};

class TDataTypeBoolean : public TDataType
{
public:
    // "BOOL_" removed, then the first character decides.
    static bool IsTrue(const QString &value);
    // The program picture of the configured variant; false when none.
    bool GetBoolPng(TQKPng &picture, const TTypeConfig *config, const QString &value, int &height,
        int &width);
    QString GetBoolImgHtml(
        const QString &table, const QString &field, const QString &value, bool centered);

    QString GetFieldHtml(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;
    QString GetFieldHtmlVariant(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;
    QString GetFieldExportHtml(QStringList *names, QStringList *files, const QString &table,
        const QString &field, const QString &value, const QString &language, bool wrap,
        const QString &folder, const TTypeConfig *config) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;
};

// Picture fields: the value is a list of ICONS names separated by "," or ";".
class TDataTypePicture : public TDataType
{
public:
    void SetConfig(TZubConfig *config) { m_config = config; }
    void SetDatabase(TZubDbsBase *database) { m_database = database; }

    void Reset() override { m_cache.reset(); }
    QString GetHtml(const QString &value, const QString &language, const TTypeConfig *config,
        bool wrap) override;
    QString GetHtmlVariant(const QString &value, const QString &language,
        const TTypeConfig *config, bool wrap) override;
    QString GetExportHtml(QStringList *names, QStringList *files, const QString &value,
        const QString &language, bool wrap, const QString &folder,
        const TTypeConfig *config) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;

    // The held cache, created on first use.
    TRefPictureList GetPictureCache();
    void ForgetPicture(const QString &name);
    // Reads the ICONS picture (with forPrint the print picture) of the name.
    bool LoadIconPicture(TQKPng &picture, const QString &name, bool forPrint);
    // The picture of the name through the cache; a name is looked for once
    // per cache.
    bool GetIconPicture(TQKPng &picture, int &height, int &width, const QString &name,
        int wantedHeight, bool asIcon, bool forPrint, bool existsOnly);
    // The same; any failure gives an empty picture and false.
    bool GetIconPictureSafe(TQKPng &picture, int &height, int &width, const QString &name,
        int wantedHeight, bool asIcon, bool forPrint, bool existsOnly);
    // The pictures of the names of a value, in the configured order.
    void GetIconPictures(
        TQKPngs &row, const QString &value, bool asIcon, int height, const TTypeConfig *config);
    // The names of a value in the configured order.
    static QStringList NamesOfValue(const QString &value, const TTypeConfig *config);
    // One tag per name; with exportFiles the source gets the file type of
    // the picture data; with a folder, the folder before the escaped source.
    void BuildImgTags(QStringList &tags, QStringList *names, QStringList *files,
        const QString &folder, const TTypeConfig *config, bool exportFiles, const QString &value);
    QString BuildHtml(QStringList *names, QStringList *files, const QString &folder,
        const TTypeConfig *config, bool exportFiles, bool wrap, const QString &value);

private:
    TZubConfig *m_config = nullptr;
    TZubDbsBase *m_database = nullptr;
    TRefPictureList m_cache;
};

class TDataTypeEnumBase : public TDataType
{
public:
    QString GetFieldHtmlVariant(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;

    virtual void GetValuePng(TQKPng &picture, const QString &table, bool asIcon, int height,
        const QString &value, const QString &field)
        = 0;
    virtual void ForgetEnum(const QString &enumName) = 0;
    virtual void GetEnumPicture(TQKPng &picture, const QString &enumName, bool asIcon, int height,
        const QString &token)
        = 0;
    virtual QString GetEnumImgHtml(const QString &enumName, const QString &token, bool force) = 0;
    virtual QString GetTokenText(const QString &enumName, const QString &token,
        const QString &defaultText, const QString &language)
        = 0;
    virtual void FillValueLists(const QStringList &enumNames, QStringList &tokens,
        QStringList &texts, bool useFallback, const QString &language)
        = 0;
    virtual void FindTokensByText(QStringList &tokens, const QString &enumName,
        const QString &language, const QString &pattern)
        = 0;
    // The value's picture added to the row when it has an image.
    virtual void AddValuePngs(TQKPngs &row, const QString &table, bool asIcon, int height,
        const QString &value, const QString &field);

    // GetValuePng; true when the picture is wider than 0.
    bool GetValuePngSized(TQKPng &picture, int &height, int &width, const QString &table,
        const QString &field, const QString &value, bool asIcon, int wantedHeight);
};

class TDataTypeEnum : public TDataTypeEnumBase
{
public:
    void SetConfig(TZubConfig *config) { m_config = config; }
    void SetDatabase(TZubDbsBase *database) { m_database = database; }
    TZubDbsBase *Database() const { return m_database; }

    void Reset() override { m_cache.reset(); }
    QString GetFieldText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;
    QString GetFieldHtml(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;
    QString GetFieldExportHtml(QStringList *names, QStringList *files, const QString &table,
        const QString &field, const QString &value, const QString &language, bool wrap,
        const QString &folder, const TTypeConfig *config) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;

    void GetValuePng(TQKPng &picture, const QString &table, bool asIcon, int height,
        const QString &value, const QString &field) override;
    void ForgetEnum(const QString &enumName) override;
    void GetEnumPicture(TQKPng &picture, const QString &enumName, bool asIcon, int height,
        const QString &token) override;
    QString GetEnumImgHtml(const QString &enumName, const QString &token, bool force) override;
    QString GetTokenText(const QString &enumName, const QString &token,
        const QString &defaultText, const QString &language) override;
    void FillValueLists(const QStringList &enumNames, QStringList &tokens, QStringList &texts,
        bool useFallback, const QString &language) override;
    void FindTokensByText(QStringList &tokens, const QString &enumName, const QString &language,
        const QString &pattern) override;

    // nullptr without a configuration or below database version 4.
    TRefEnumList GetEnumCache();
    void SetSharedCache(const TRefEnumList &cache) { m_cache = cache; }
    bool IsEnumAvailable() const;
    bool IsConnected() const;
    TEnumValue *GetEnumValueByName(const QString &enumName);

    // The enumeration name of TABLE.FIELD (ENUMLINK); empty when none.
    QString GetEnumNameOfField(TEnums &cache, const QString &table, const QString &field);
    // The cached enumeration, read on first use (also when it has no rows).
    TEnumValue *GetEnumValue(TEnums &cache, const QString &enumName);
    TEnumEntry *GetEntry(TEnums &cache, const QString &enumName, const QString &token);
    TEnumEntry *GetEntryOfField(const QString &table, const QString &field, const QString &token);
    // Above 30 MB of pictures the whole cache is dropped unless the
    // enumeration asked for is cached.
    void TrimEnumCache(TEnums &cache, const QString &enumName);
    void LoadEnumValue(TEnumValue &value, const QString &enumName);
    void LoadEnumPng(TQKPng &picture, const QString &enumName, const TZubMultiSprache *texts,
        const QString &token);
    bool ReadEnumIconToStream(const QString &enumName, const QString &token, QIODevice &stream);
    bool ReadEnumIconToFile(const QString &enumName, const QString &token, const QString &fileName);

    static constexpr qint64 EnumCacheLimit = 31457280; // 30 MB

protected:
    // The fallback languages of the database, when there are any.
    QStringList FallbackLanguages() const;
    static QString CombineImgAndText(
        const TEnumEntry *entry, const QString &image, bool html, const QString &text);
    static QString BuildImgTag(
        const TEnumEntry *entry, const QString &table, const QString &field, const QString &token);

    TZubConfig *m_config = nullptr;
    TZubDbsBase *m_database = nullptr;
    TRefEnumList m_cache;
};

// Sets of enumeration values: the value is a set text of "<SOE>" tokens.
class TDataTypeSetOfEnum : public TDataTypeEnum
{
public:
    QString GetFieldText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;
    QString GetFieldHtml(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;
    QString GetFieldHtmlVariant(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;
    QString GetFieldExportHtml(QStringList *names, QStringList *files, const QString &table,
        const QString &field, const QString &value, const QString &language, bool wrap,
        const QString &folder, const TTypeConfig *config) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;
    void AddValuePngs(TQKPngs &row, const QString &table, bool asIcon, int height,
        const QString &value, const QString &field) override;

    static QStringList TokensOf(const QString &value);
};

class TDataTypeDate : public TDataType
{
public:
    QString GetHtml(const QString &value, const QString &language, const TTypeConfig *config,
        bool wrap) override;
    QString GetHtmlVariant(const QString &value, const QString &language,
        const TTypeConfig *config, bool wrap) override;
    QString GetExportHtml(QStringList *names, QStringList *files, const QString &value,
        const QString &language, bool wrap, const QString &folder,
        const TTypeConfig *config) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;

protected:
    // The formatted stamp, or the value when it is no valid stamp.
    virtual QString FormatValue(
        const QString &value, const QString &language, const TTypeConfig *config, bool &formatted);
};

class TDataTypeDateTime : public TDataTypeDate
{
protected:
    QString FormatValue(const QString &value, const QString &language, const TTypeConfig *config,
        bool &formatted) override;
};

class TDataTypeFormatString : public TDataType
{
public:
    QString GetFieldText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;
    QString GetFieldHtml(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;
    QString GetFieldHtmlVariant(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config, bool wrap) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;
    QString GetExportText(const QString &table, const QString &field, const QString &value,
        const QString &language, const TTypeConfig *config) override;

    // The value reformatted by the first expression that matches it whole.
    static QString FormatValue(
        const QString &value, const QString &language, const TTypeConfig *config);
};

// A regular expression over one input text.
class TQKRegExpr
{
public:
    void SetExpression(const QString &expression) { m_expression = expression; }
    void SetInputText(const QString &text) { m_input = text; }
    // The expression, anchored at both ends, matches the whole input text.
    bool IsFullMatch(bool caseInsensitive) const;
    // Every match replaced by the template; with substitution "$n" (and
    // "${n}") stand for group n, "$$" for "$".
    QString Replace(const QString &templateText, bool useSubstitution) const;
    // The whole input replaced by the template filled from the whole match;
    // the input unchanged when the expression does not cover it.
    QString ReplaceWhole(const QString &templateText) const;

private:
    QRegularExpressionMatch WholeMatch(bool caseInsensitive) const;

    QString m_expression;
    QString m_input;
};

// False for an empty or invalid expression; else whether it matches anywhere.
bool RegExMatches(const QString &expression, const QString &text);
// The group's text when the expression matches; else the translated "Keine
// Übereinstimmung gefunden" with showNoMatch, or empty.
QString RegExMatchGroup(
    const QString &expression, const QString &text, int group, bool showNoMatch);

// The rows of one enumeration: E_TOKEN and S_BENENN, and without a language
// also S_SPRACH and E_SHOWICON.
void ReadEnumRows(
    TZubRecords &records, TZubDbsBase &database, const QString &enumName, const QString &language);
// With sort, ordered by S_BENENN, then E_TOKEN, naturally.
void ReadEnumRowsSorted(TZubRecords &records, TZubDbsBase &database, const QString &enumName,
    bool sort, const QString &language);
