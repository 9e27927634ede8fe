#pragma once

// The value display: the one entry point through which grids, HTML labels,
// hints, print layouts and exports turn a stored field value into what they
// show. It looks the field up in its copy of the data dictionary, takes a
// copy of the field's type configuration for the call, and asks the field
// value type of the field's type for the wanted form. It also resolves the
// picture references those forms contain: the sources of HTML images and the
// "#"-enclosed references of print texts.
//
// The object is ready once a configuration, a database object and a filled
// data dictionary are there; until then texts are empty and pictures false.
// Enumeration fields need database version 4 or later.
//
// One instance serves the program, on the user-interface thread only.

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_data_types.h"
#include "model/zub_field_types.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class TZubConfig;
class TZubDbsBase;
class TZubField;

// A field's display looked up once for many values of it (see
// TVisObject::PrepareHtmlText): valid while the object's dictionary stays.
struct TVisHtmlFormat {
    QString Table;
    QString Field;
    int Type = 0;
    bool IsArray = false;
    std::unique_ptr<TTypeConfig> Config;
};

class TVisObject
{
public:
    // The type argument of GetHtmlText that asks for the field's own type.
    static constexpr int TypeOfField = 200;

    TVisObject();
    ~TVisObject();
    TVisObject(const TVisObject &) = delete;
    TVisObject &operator=(const TVisObject &) = delete;

    // A new configuration makes new value types; nullptr drops them.
    void SetConfig(TZubConfig *config);
    void SetDatabase(TZubDbsBase *database);
    // SetConfig, SetDatabase, and Reload when the database is connected.
    void Init(TZubConfig *config, TZubDbsBase *database);
    // Copies the configuration's data dictionary and drops the picture and
    // enumeration caches; then the reload handler runs with the
    // configuration.
    void Reload();
    // What else reloads with the display objects (the catalogue's row
    // icons); the drawing views register it at start-up.
    using TReloadHandler = std::function<void(TZubConfig &config)>;
    static void SetReloadHandler(TReloadHandler handler);
    bool IsReady() const;
    // After a picture of the ICONS table changed.
    void ForgetPicture(const QString &name);

    const TZubDataBaseDescription &Description() const { return m_description; }
    TZubDataBaseDescription &Description() { return m_description; }

    // --- field type and configuration ----------------------------------------------
    // 0 when the field is not described.
    TZubFeldTyp GetFieldType(const QString &table, const QString &field) const;
    TZubFeldTyp GetFieldTypeDotted(const QString &tableField) const;
    quint8 GetFieldFlags(const QString &table, const QString &field,
        const TZubDataBaseDescription *dictionary = nullptr) const;
    // For a picture field ordered by its configuration: the configured
    // names in the order of the entries.
    bool GetPictureNamesOfConfig(QStringList &names, const QString &table, const QString &field);

    // --- texts ---------------------------------------------------------------------
    // A text typed in the display form of the field's type turned into the
    // stored form, as the value editors do: a date or a date with time into
    // its stamp, a price without its currency and with "." as decimal
    // character, an enumeration text into its token. A text already in the
    // stored form, a text that does not convert and the values of the other
    // types stay as they are.
    QString ToStoredText(
        const QString &table, const QString &field, const QString &language, const QString &text);
    QString GetDisplayText(const QString &table, const QString &field, const QString &value,
        const QString &language);
    QString GetFieldDisplayText(const QString &table, const QString &field, const QString &value,
        const QString &language)
    {
        return GetDisplayText(table, field, value, language);
    }
    QString GetRecordFieldDisplayText(
        const QString &table, const TZubField &field, const QString &language);
    // type: TypeOfField for the field's own type, else the type to format
    // as (with the field's own configuration when it has that type).
    QString GetHtmlText(const QString &table, const QString &field, const QString &value,
        int type, bool wrap, const TZubDataBaseDescription *dictionary, const QString &language);
    // GetHtmlText in two steps, for many values of one field: the field's
    // description and type settings found once, then each value formatted.
    TVisHtmlFormat PrepareHtmlText(const QString &table, const QString &field, int type,
        const TZubDataBaseDescription *dictionary) const;
    QString GetHtmlText(
        const TVisHtmlFormat &format, const QString &value, bool wrap, const QString &language);
    QString GetRecordFieldHtmlText(const QString &table, const TZubField &field, int type,
        bool wrap, const TZubDataBaseDescription *dictionary, const QString &language);
    QString GetHtmlTextByDictionary(const QString &table, const QString &field,
        const QString &value, const TZubDataBaseDescription *dictionary, bool wrap,
        const QString &language);
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language);
    QString GetExportText(const QString &table, const QString &field, const QString &value,
        const QString &language);
    // HTML for an exported page. names and files receive per picture the
    // source it stands for and the file name used in the tag; with
    // writeFiles every picture is written under its file name into the
    // folder.
    QString GetExportHtml(const QString &table, const QString &field, const QString &value,
        const QString &language, const QString &folder, bool wrap, QStringList *names,
        QStringList *files, bool writeFiles);
    // Writes the picture of each source under the file name into the folder.
    void WriteExportPictures(
        const QStringList &names, const QStringList &files, const QString &folder);
    QString GetPictureHtml(const QString &value);
    QString GetPriceText(const QString &table, const QString &field, const QString &value);
    QString GetPlainPriceText(const QString &table, const QString &field, const QString &value);
    QString AppendCurrency(const QString &table, const QString &field, const QString &value);
    QString AppendCurrencyIfHidden(
        const QString &table, const QString &field, const QString &value);

    // --- pictures ------------------------------------------------------------------
    bool GetValuePng(TQKPng &picture, int &height, int &width, const QString &table,
        const QString &field, const QString &value, int wantedHeight, bool asIcon, bool forPrint,
        bool existsOnly);
    bool GetIconPng(TQKPng &picture, const QString &name, bool asIcon, int height);
    // The picture of an HTML image source (table,field,value or a name).
    bool GetValuePicture(TQKPng &picture, const QString &source, bool asIcon, int height);
    // The picture of a print reference (the hexadecimal form without "#").
    bool GetPrintPicture(
        const QString &reference, TQKPng &picture, bool existsOnly, int &height, int &width);
    // The picture of a source "ENUM,name,token".
    bool GetEnumPictureFromSource(TQKPng &picture, const QString &source, bool asIcon, int height);
    void GetValuePngs(TQKPngs &row, const QString &table, bool asIcon, int height,
        const QString &value, const QString &field);
    void GetValuePngsDotted(
        TQKPngs &row, const QString &tableField, bool asIcon, int height, const QString &value);
    QImage GetCombinedPng(
        const QString &value, const QColor &background, bool asIcon, int height, int gap);
    QString GetPictureHint(const QString &table, const QString &field, bool asIcon, int index,
        const QString &language, const QString &value);

    // --- enumerations by name ------------------------------------------------------
    QString GetEnumImgHtml(const QString &enumName, const QString &token, bool force);
    QString GetEnumTokenText(const QString &enumName, const QString &token,
        const QString &defaultText, const QString &language);
    TEnumValue *GetEnumValue(const QString &enumName);
    void FillEnumValueLists(const QStringList &enumNames, QStringList &tokens, QStringList &texts,
        bool useFallback, const QString &language);
    void FindEnumTokensByText(QStringList &tokens, const QString &enumName,
        const QString &language, const QString &pattern);
    // Draws the token's picture (at most 16 high) at the rectangle's left
    // edge and moves the edge past it.
    bool DrawEnumIcon(const QString &enumName, const QString &token, bool rightToLeft,
        QRect &rect, QPainter &painter);

    // The value types, for callers that need one directly.
    TDataTypeEnum *EnumType() const { return m_enumType.get(); }
    TDataTypePicture *PictureType() const { return m_pictureType.get(); }

private:
    // The field's description, from the given dictionary or the own one.
    const TZubDataBaseField *FindField(const QString &table, const QString &field,
        const TZubDataBaseDescription *dictionary) const;
    // A copy of the field's configuration for this call (a default one of
    // the type when the field is not described or has another type).
    std::unique_ptr<TTypeConfig> ConfigFor(
        const TZubDataBaseField *description, TZubFeldTyp type) const;
    bool EnumsAvailable() const;
    QString ArrayText(const QString &table, const QString &field, const QString &value);
    static void SplitSource(
        const QString &source, QString &table, QString &field, QString &value);

    TZubDataBaseDescription m_description;
    TZubConfig *m_config = nullptr;
    TZubDbsBase *m_database = nullptr;
    std::unique_ptr<TDataTypePrice> m_priceType;
    std::unique_ptr<TDataTypeBoolean> m_boolType;
    std::unique_ptr<TDataTypePicture> m_pictureType;
    std::unique_ptr<TDataTypeEnum> m_enumType;
    std::unique_ptr<TDataTypeSetOfEnum> m_setOfEnumType;
    std::unique_ptr<TDataTypeDate> m_dateType;
    std::unique_ptr<TDataTypeDateTime> m_dateTimeType;
    std::unique_ptr<TDataTypeFormatString> m_stringType;
    std::unique_ptr<TDataType> m_plainType;
};
