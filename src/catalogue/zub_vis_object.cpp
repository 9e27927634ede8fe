#include "catalogue/zub_vis_object.h"

#include "catalogue/catalogue_logging.h"
#include "catalogue/zub_data_type_html.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_prices.h"
#include "model/zub_record.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

TVisObject::TVisObject() = default;
TVisObject::~TVisObject() = default;

// --- set-up ---------------------------------------------------------------------------

void TVisObject::SetConfig(TZubConfig *config)
{
    if (m_config) {
        m_priceType.reset();
        m_boolType.reset();
        m_pictureType.reset();
        m_enumType.reset();
        m_setOfEnumType.reset();
        m_dateType.reset();
        m_dateTimeType.reset();
        m_stringType.reset();
        m_plainType.reset();
    }
    m_config = config;
    if (!config)
        return;
    m_priceType = std::make_unique<TDataTypePrice>();
    m_boolType = std::make_unique<TDataTypeBoolean>();
    m_pictureType = std::make_unique<TDataTypePicture>();
    m_enumType = std::make_unique<TDataTypeEnum>();
    m_setOfEnumType = std::make_unique<TDataTypeSetOfEnum>();
    m_dateType = std::make_unique<TDataTypeDate>();
    m_dateTimeType = std::make_unique<TDataTypeDateTime>();
    m_stringType = std::make_unique<TDataTypeFormatString>();
    m_plainType = std::make_unique<TDataType>();
    m_priceType->SetConfig(config);
    m_pictureType->SetConfig(config);
    m_enumType->SetConfig(config);
    m_setOfEnumType->SetConfig(config);
    if (m_database)
        SetDatabase(m_database);
}

void TVisObject::SetDatabase(TZubDbsBase *database)
{
    m_database = database;
    if (!database || !m_config)
        return;
    m_pictureType->SetDatabase(database);
    m_enumType->SetDatabase(database);
    m_setOfEnumType->SetDatabase(database);
}

void TVisObject::Init(TZubConfig *config, TZubDbsBase *database)
{
    SetConfig(config);
    SetDatabase(database);
    if (database && database->IsConnected())
        Reload();
}

namespace
{

TVisObject::TReloadHandler &ReloadHandler()
{
    static TVisObject::TReloadHandler handler;
    return handler;
}

} // namespace

void TVisObject::SetReloadHandler(TReloadHandler handler)
{
    ReloadHandler() = std::move(handler);
}

void TVisObject::Reload()
{
    if (m_config)
        m_config->GetDataBaseDescription(m_description);
    if (m_pictureType) {
        m_pictureType->Reset();
        m_enumType->Reset();
        m_setOfEnumType->Reset();
        m_setOfEnumType->SetSharedCache(m_enumType->GetEnumCache());
    }
    if (m_config && ReloadHandler())
        ReloadHandler()(*m_config);
}

bool TVisObject::IsReady() const
{
    return m_config && m_database && m_priceType && m_description.TableCount() > 0;
}

void TVisObject::ForgetPicture(const QString &name)
{
    if (IsReady())
        m_pictureType->ForgetPicture(name);
}

bool TVisObject::EnumsAvailable() const
{
    return m_config && m_config->GetDatabaseVersion() >= 4.0 - DatabaseVersionEpsilon;
}

// --- field type and configuration -----------------------------------------------------

const TZubDataBaseField *TVisObject::FindField(
    const QString &table, const QString &field, const TZubDataBaseDescription *dictionary) const
{
    const TZubDataBaseDescription &description = dictionary ? *dictionary : m_description;
    return description.FindField(table, field);
}

std::unique_ptr<TTypeConfig> TVisObject::ConfigFor(
    const TZubDataBaseField *description, TZubFeldTyp type) const
{
    std::unique_ptr<TTypeConfig> config = CreateTypeConfig(type);
    if (config && description && description->Type() == type && description->TypeConfig())
        config->Assign(description->TypeConfig());
    return config;
}

TZubFeldTyp TVisObject::GetFieldType(const QString &table, const QString &field) const
{
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    return description ? description->Type() : FeldTyp::String;
}

TZubFeldTyp TVisObject::GetFieldTypeDotted(const QString &tableField) const
{
    const qsizetype dot = tableField.indexOf(u'.');
    if (dot < 0)
        return GetFieldType(tableField, QString());
    return GetFieldType(tableField.left(dot), tableField.mid(dot + 1));
}

quint8 TVisObject::GetFieldFlags(
    const QString &table, const QString &field, const TZubDataBaseDescription *dictionary) const
{
    if (!IsReady() && !dictionary)
        return 0;
    const TZubDataBaseField *description = FindField(table, field, dictionary);
    return description ? description->Flags : 0;
}

bool TVisObject::GetPictureNamesOfConfig(
    QStringList &names, const QString &table, const QString &field)
{
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    if (!description || description->Type() != FeldTyp::Zusatzgrafik)
        return false;
    const auto *pictures = dynamic_cast<const TPictureTypeConfig *>(description->TypeConfig());
    if (!pictures || !pictures->UseConfigOrder)
        return false;
    for (int i = 0; i < pictures->PicConfigs.Count(); ++i)
        names.append(pictures->PicConfigs.Items(i)->Name);
    return true;
}

QString TVisObject::ArrayText(const QString &table, const QString &field, const QString &value)
{
    QString text;
    const QString separator = u", "_s;
    m_database->GetArrayText(table, field, text, &separator, value);
    return text;
}

// --- texts ----------------------------------------------------------------------------

QString TVisObject::ToStoredText(
    const QString &table, const QString &field, const QString &language, const QString &text)
{
    if (!IsReady() || text.trimmed().isEmpty())
        return text;
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    const TZubFeldTyp type = description ? description->Type() : FeldTyp::String;
    switch (type) {
    case FeldTyp::Preis:
        return PriceToStoredText(text, m_config);
    case FeldTyp::Datum:
    case FeldTyp::DatumMitUhrzeit: {
        const bool withTime = type == FeldTyp::DatumMitUhrzeit;
        // a stamp, or a stamp pattern with wildcards, is the stored form
        static const QRegularExpression stamp(u"^[0-9?*]+$"_s);
        if (stamp.match(text.trimmed()).hasMatch())
            return text;
        const std::unique_ptr<TTypeConfig> config = ConfigFor(description, type);
        const auto *date = dynamic_cast<const TDateTypeConfig *>(config.get());
        if (!date)
            return text;
        try {
            if (withTime) {
                const QDateTime value = ParseDateTime(text.trimmed(), language, *date);
                return value.isValid() ? DateTimeToStamp(value) : text;
            }
            const QDate value = ParseDate(text.trimmed(), language, *date);
            return value.isValid() ? DateToStamp(value) : text;
        } catch (const std::exception &) {
            return text;
        }
    }
    case FeldTyp::Aufzaehlung: {
        if (!EnumsAvailable())
            return text;
        TRefEnumList cache = m_enumType->GetEnumCache();
        if (!cache)
            return text;
        const QString enumName = m_enumType->GetEnumNameOfField(*cache, table, field);
        if (enumName.isEmpty())
            return text;
        QStringList tokens;
        QStringList texts;
        m_enumType->FillValueLists({ enumName }, tokens, texts, true, language);
        const QString typed = text.trimmed();
        if (tokens.contains(typed))
            return text;
        for (int i = 0; i < tokens.size() && i < texts.size(); ++i) {
            if (texts.at(i).compare(typed, Qt::CaseInsensitive) == 0)
                return tokens.at(i);
        }
        return text;
    }
    default:
        return text;
    }
}

QString TVisObject::GetDisplayText(
    const QString &table, const QString &field, const QString &value, const QString &language)
{
    if (!IsReady())
        return QString();
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    const TZubFeldTyp type = description ? description->Type() : FeldTyp::String;
    const std::unique_ptr<TTypeConfig> config = ConfigFor(description, type);
    switch (type) {
    case FeldTyp::String:
        if (description && description->IsArray())
            return ArrayText(table, field, value);
        return m_stringType->GetFieldText(table, field, value, language, config.get());
    case FeldTyp::Preis:
        return FormatPrice(value, m_config, config.get());
    case FeldTyp::Aufzaehlung:
        return EnumsAvailable()
            ? m_enumType->GetFieldText(table, field, value, language, nullptr)
            : QString();
    case FeldTyp::Aufzaehlungsliste:
        return EnumsAvailable()
            ? m_setOfEnumType->GetFieldText(table, field, value, language, config.get())
            : QString();
    default:
        return value;
    }
}

QString TVisObject::GetRecordFieldDisplayText(
    const QString &table, const TZubField &field, const QString &language)
{
    return GetDisplayText(table, field.Name(), field.Value(), language);
}

QString TVisObject::GetHtmlText(const QString &table, const QString &field, const QString &value,
    int type, bool wrap, const TZubDataBaseDescription *dictionary, const QString &language)
{
    if (!IsReady())
        return QString();
    return GetHtmlText(PrepareHtmlText(table, field, type, dictionary), value, wrap, language);
}

TVisHtmlFormat TVisObject::PrepareHtmlText(const QString &table, const QString &field, int type,
    const TZubDataBaseDescription *dictionary) const
{
    TVisHtmlFormat format;
    format.Table = table;
    format.Field = field;
    const TZubDataBaseField *description = FindField(table, field, dictionary);
    if (type == TypeOfField) {
        type = description ? description->Type() : FeldTyp::String;
        format.IsArray = description && description->IsArray();
    }
    format.Type = type;
    // the field's own settings, copied: never those of a field formatted
    // before
    format.Config = ConfigFor(description, TZubFeldTyp(type));
    return format;
}

QString TVisObject::GetHtmlText(
    const TVisHtmlFormat &format, const QString &value, bool wrap, const QString &language)
{
    if (!IsReady())
        return QString();
    const QString &table = format.Table;
    const QString &field = format.Field;
    const TTypeConfig *config = format.Config.get();
    switch (format.Type) {
    case FeldTyp::String:
        if (format.IsArray)
            return TextToHtml(ArrayText(table, field, value), true, true);
        return m_stringType->GetFieldHtml(table, field, value, language, config, wrap);
    case FeldTyp::Boolean:
        return m_boolType->GetFieldHtml(table, field, value, language, config, wrap);
    case FeldTyp::Preis:
        return m_priceType->GetHtml(value, language, config, wrap);
    case FeldTyp::Datum:
        return m_dateType->GetHtml(value, language, config, wrap);
    case FeldTyp::Aufzaehlung:
        return EnumsAvailable()
            ? m_enumType->GetFieldHtml(table, field, value, language, nullptr, wrap)
            : QString();
    case FeldTyp::Zusatzgrafik:
        return m_pictureType->GetHtml(value, language, config, wrap);
    case FeldTyp::Aufzaehlungsliste:
        return EnumsAvailable()
            ? m_setOfEnumType->GetFieldHtml(table, field, value, language, config, wrap)
            : QString();
    case FeldTyp::DatumMitUhrzeit:
        return m_dateTimeType->GetHtml(value, language, config, wrap);
    default:
        return m_plainType->GetHtml(value, language, nullptr, wrap);
    }
}

QString TVisObject::GetRecordFieldHtmlText(const QString &table, const TZubField &field,
    int type, bool wrap, const TZubDataBaseDescription *dictionary, const QString &language)
{
    return GetHtmlText(table, field.Name(), field.Value(), type, wrap, dictionary, language);
}

QString TVisObject::GetHtmlTextByDictionary(const QString &table, const QString &field,
    const QString &value, const TZubDataBaseDescription *dictionary, bool wrap,
    const QString &language)
{
    if (!IsReady())
        return QString();
    const QString start = m_plainType->GetHtmlVariant(value, language, nullptr, wrap);
    const TZubDataBaseField *description = FindField(table, field, dictionary);
    const TZubFeldTyp type = description ? TZubFeldTyp(description->Type() & 0x7f) : 0;
    const std::unique_ptr<TTypeConfig> config = ConfigFor(description, type);
    switch (type) {
    case FeldTyp::String:
        // the array's tokens are joined once and shown as text
        if (description && description->IsArray())
            return HtmlWrapped(TextToHtml(ArrayText(table, field, value), true, true), wrap);
        return m_stringType->GetFieldHtmlVariant(
            table, field, value, language, config.get(), wrap);
    case FeldTyp::Boolean:
        return m_boolType->GetFieldHtmlVariant(table, field, value, language, config.get(), wrap);
    case FeldTyp::Preis:
        return m_priceType->GetHtmlVariant(value, language, config.get(), wrap);
    case FeldTyp::Datum:
        return m_dateType->GetHtmlVariant(value, language, config.get(), wrap);
    case FeldTyp::Zusatzgrafik:
        return m_pictureType->GetHtmlVariant(value, language, config.get(), wrap);
    case FeldTyp::DatumMitUhrzeit:
        return m_dateTimeType->GetHtmlVariant(value, language, config.get(), wrap);
    case FeldTyp::Aufzaehlung:
        return EnumsAvailable()
            ? m_enumType->GetFieldHtmlVariant(table, field, value, language, nullptr, wrap)
            : start;
    case FeldTyp::Aufzaehlungsliste:
        return EnumsAvailable() ? m_setOfEnumType->GetFieldHtmlVariant(
                   table, field, value, language, config.get(), wrap)
                                : start;
    default:
        return start;
    }
}

QString TVisObject::GetPrintText(
    const QString &table, const QString &field, const QString &value, const QString &language)
{
    if (!IsReady())
        return value;
    const QString start = m_plainType->GetPrintText(table, field, value, language, nullptr);
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    const TZubFeldTyp type = description ? TZubFeldTyp(description->Type() & 0x7f) : 0;
    const std::unique_ptr<TTypeConfig> config = ConfigFor(description, type);
    switch (type) {
    case FeldTyp::String:
        if (description && description->IsArray())
            return DoubleHashes(ArrayText(table, field, value));
        return m_stringType->GetPrintText(table, field, value, language, config.get());
    case FeldTyp::Boolean:
        return m_boolType->GetPrintText(table, field, value, language, config.get());
    case FeldTyp::Preis:
        return m_priceType->GetPrintText(table, field, value, language, config.get());
    case FeldTyp::Datum:
        return m_dateType->GetPrintText(table, field, value, language, config.get());
    case FeldTyp::Zusatzgrafik:
        return m_pictureType->GetPrintText(table, field, value, language, config.get());
    case FeldTyp::DatumMitUhrzeit:
        return m_dateTimeType->GetPrintText(table, field, value, language, config.get());
    case FeldTyp::Aufzaehlung:
        return EnumsAvailable()
            ? m_enumType->GetPrintText(table, field, value, language, nullptr)
            : start;
    case FeldTyp::Aufzaehlungsliste:
        return EnumsAvailable()
            ? m_setOfEnumType->GetPrintText(table, field, value, language, config.get())
            : start;
    default:
        return start;
    }
}

QString TVisObject::GetExportText(
    const QString &table, const QString &field, const QString &value, const QString &language)
{
    if (!IsReady())
        return QString();
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    if (description && description->Type() != FeldTyp::String)
        return value;
    const std::unique_ptr<TTypeConfig> config = ConfigFor(description, FeldTyp::String);
    return m_stringType->GetExportText(table, field, value, language, config.get());
}

QString TVisObject::GetExportHtml(const QString &table, const QString &field,
    const QString &value, const QString &language, const QString &folder, bool wrap,
    QStringList *names, QStringList *files, bool writeFiles)
{
    QStringList ownNames;
    QStringList ownFiles;
    if (!names)
        names = &ownNames;
    if (!files)
        files = &ownFiles;
    names->clear();
    files->clear();
    if (!IsReady())
        return QString();
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    const TZubFeldTyp type = description ? description->Type() : FeldTyp::String;
    const std::unique_ptr<TTypeConfig> config = ConfigFor(description, type);
    QString html;
    switch (type) {
    case FeldTyp::String:
        if (description && description->IsArray())
            html = HtmlWrapped(TextToHtml(ArrayText(table, field, value), true, true), wrap);
        else
            html = m_stringType->GetFieldHtml(table, field, value, language, config.get(), wrap);
        break;
    case FeldTyp::Boolean:
        html = m_boolType->GetFieldExportHtml(
            names, files, table, field, value, language, wrap, folder, config.get());
        break;
    case FeldTyp::Preis:
        html = m_priceType->GetHtml(value, language, config.get(), wrap);
        break;
    case FeldTyp::Datum:
        html = m_dateType->GetExportHtml(
            names, files, value, language, wrap, folder, config.get());
        break;
    case FeldTyp::DatumMitUhrzeit:
        html = m_dateTimeType->GetExportHtml(
            names, files, value, language, wrap, folder, config.get());
        break;
    case FeldTyp::Zusatzgrafik:
        html = m_pictureType->GetExportHtml(
            names, files, value, language, wrap, folder, config.get());
        break;
    case FeldTyp::Aufzaehlung:
        if (EnumsAvailable())
            html = m_enumType->GetFieldExportHtml(
                names, files, table, field, value, language, wrap, folder, nullptr);
        break;
    case FeldTyp::Aufzaehlungsliste:
        if (EnumsAvailable())
            html = m_setOfEnumType->GetFieldExportHtml(
                names, files, table, field, value, language, wrap, folder, config.get());
        break;
    default:
        html = m_plainType->GetExportHtml(
            nullptr, nullptr, value, language, wrap, folder, nullptr);
        break;
    }
    if (writeFiles && !folder.isEmpty())
        WriteExportPictures(*names, *files, folder);
    return html;
}

void TVisObject::WriteExportPictures(
    const QStringList &names, const QStringList &files, const QString &folder)
{
    if (!IsReady())
        return;
    const QString root = QDir(folder).absolutePath();
    QDir().mkpath(root);
    for (qsizetype i = 0; i < names.size() && i < files.size(); ++i) {
        const QString &file = files.at(i);
        // a file name from catalogue data never leaves the folder
        if (file.isEmpty() || file == u"."_s || file == u".."_s || file.contains(u'/')) {
            qCWarning(lcCatalogue).noquote() << "picture file name refused:" << file;
            continue;
        }
        const QString path = root + u'/' + file;
        QString source = names.at(i);
        if (source.endsWith(u".png"_s, Qt::CaseInsensitive))
            source.chop(4);
        QString table;
        QString field;
        QString value;
        SplitSource(source, table, field, value);
        QByteArray data;
        const TZubFeldTyp type = table.isEmpty() ? FeldTyp::Zusatzgrafik : GetFieldType(table, field);
        QBuffer blob(&data);
        blob.open(QIODevice::ReadWrite);
        try {
            if (type == FeldTyp::Aufzaehlung || type == FeldTyp::Aufzaehlungsliste) {
                const TRefEnumList cache = m_enumType->GetEnumCache();
                const QString name
                    = cache ? m_enumType->GetEnumNameOfField(*cache, table, field) : QString();
                if (!name.isEmpty())
                    m_enumType->ReadEnumIconToStream(name, value, blob);
            } else if (type == FeldTyp::Zusatzgrafik && table.isEmpty()) {
                m_database->ReadBlobToStream(
                    u"ICONS"_s, { u"I_ICON"_s }, blob, u"I_DATA"_s, { value });
            } else {
                TQKPng picture;
                int height = 0;
                int width = 0;
                if (GetValuePng(
                        picture, height, width, table, field, value, -1, false, false, false))
                    picture.Image.save(&blob, "PNG");
            }
            data = blob.data();
            if (!data.isEmpty())
                SaveFileOrRaise(path, data);
        } catch (const std::exception &e) {
            qCWarning(lcCatalogue).noquote()
                << "writing an exported picture failed:" << GetExceptionMessage(e);
        }
    }
}

QString TVisObject::GetPictureHtml(const QString &value)
{
    if (!IsReady())
        return QString();
    return m_pictureType->GetHtml(value, u"DE"_s, nullptr, true);
}

QString TVisObject::GetPriceText(const QString &table, const QString &field, const QString &value)
{
    if (!IsReady())
        return QString();
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    if (!description || description->Type() != FeldTyp::Preis)
        return QString();
    const std::unique_ptr<TTypeConfig> config = ConfigFor(description, FeldTyp::Preis);
    return FormatPrice(value, m_config, config.get());
}

QString TVisObject::GetPlainPriceText(
    const QString &table, const QString &field, const QString &value)
{
    if (!IsReady() || GetFieldType(table, field) != FeldTyp::Preis)
        return QString();
    return StripCurrency(value, m_config);
}

QString TVisObject::AppendCurrency(const QString &table, const QString &field, const QString &value)
{
    if (!IsReady() || GetFieldType(table, field) != FeldTyp::Preis)
        return value;
    return value + u' ' + m_config->GetCurrency();
}

QString TVisObject::AppendCurrencyIfHidden(
    const QString &table, const QString &field, const QString &value)
{
    if (!IsReady())
        return value;
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    if (!description || description->Type() != FeldTyp::Preis)
        return value;
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(description->TypeConfig());
    if (price && price->PriceShowCurrSymbol)
        return value;
    return value + u' ' + m_config->GetCurrency();
}

// --- pictures -------------------------------------------------------------------------

bool TVisObject::GetValuePng(TQKPng &picture, int &height, int &width, const QString &table,
    const QString &field, const QString &value, int wantedHeight, bool asIcon, bool forPrint,
    bool existsOnly)
{
    picture.Clear();
    height = width = 0;
    if (!IsReady())
        return false;
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    const TZubFeldTyp type = description ? description->Type() : FeldTyp::String;
    switch (type) {
    case FeldTyp::Boolean: {
        const std::unique_ptr<TTypeConfig> config = ConfigFor(description, type);
        return m_boolType->GetBoolPng(picture, config.get(), value, height, width);
    }
    case FeldTyp::Aufzaehlung:
    case FeldTyp::Aufzaehlungsliste:
        if (!EnumsAvailable())
            return false;
        return m_enumType->GetValuePngSized(
            picture, height, width, table, field, value, asIcon, wantedHeight);
    default:
        return m_pictureType->GetIconPictureSafe(
            picture, height, width, value, wantedHeight, asIcon, forPrint, existsOnly);
    }
}

bool TVisObject::GetIconPng(TQKPng &picture, const QString &name, bool asIcon, int height)
{
    int h = 0;
    int w = 0;
    return GetValuePng(picture, h, w, QString(), QString(), name, height, asIcon, false, false);
}

void TVisObject::SplitSource(const QString &source, QString &table, QString &field, QString &value)
{
    const QStringList parts = source.split(u',');
    table.clear();
    field.clear();
    value.clear();
    if (parts.size() == 3) {
        table = parts.at(0);
        field = parts.at(1);
        value = parts.at(2);
    } else if (parts.size() == 2) {
        table = parts.at(0);
        field = parts.at(1);
    } else {
        value = source;
    }
}

bool TVisObject::GetValuePicture(TQKPng &picture, const QString &source, bool asIcon, int height)
{
    QString table;
    QString field;
    QString value;
    SplitSource(source, table, field, value);
    int h = 0;
    int w = 0;
    return GetValuePng(picture, h, w, table, field, value, height, asIcon, false, false);
}

bool TVisObject::GetPrintPicture(
    const QString &reference, TQKPng &picture, bool existsOnly, int &height, int &width)
{
    picture.Clear();
    height = width = 0;
    if (reference.size() % 2 != 0)
        return false;
    const QByteArray bytes = HexToByteString(reference.toLatin1());
    if (bytes.isEmpty())
        return false;
    const QString text = Cp1252ToWide(bytes);
    QString table;
    QString field;
    QString value;
    SplitSource(text, table, field, value);
    if (table.isEmpty() && field.isEmpty())
        value = text;
    return GetValuePng(picture, height, width, table, field, value, -1, false, true, existsOnly);
}

bool TVisObject::GetEnumPictureFromSource(
    TQKPng &picture, const QString &source, bool asIcon, int height)
{
    picture.Clear();
    if (!IsReady() || !EnumsAvailable())
        return false;
    const QStringList parts = source.split(u',');
    if (parts.size() != 3 || parts.at(0) != u"ENUM"_s)
        return false;
    m_enumType->GetEnumPicture(picture, parts.at(1), asIcon, height, parts.at(2));
    return picture.HasImage();
}

void TVisObject::GetValuePngs(TQKPngs &row, const QString &table, bool asIcon, int height,
    const QString &value, const QString &field)
{
    row.Clear();
    if (!IsReady())
        return;
    const TZubDataBaseField *description = FindField(table, field, nullptr);
    const TZubFeldTyp type = description ? description->Type() : FeldTyp::String;
    if (type == FeldTyp::Aufzaehlung) {
        if (EnumsAvailable())
            m_enumType->AddValuePngs(row, table, asIcon, height, value, field);
    } else if (type == FeldTyp::Aufzaehlungsliste) {
        if (EnumsAvailable())
            m_setOfEnumType->AddValuePngs(row, table, asIcon, height, value, field);
    } else {
        const std::unique_ptr<TTypeConfig> config
            = ConfigFor(description, FeldTyp::Zusatzgrafik);
        m_pictureType->GetIconPictures(row, value, asIcon, height, config.get());
    }
}

void TVisObject::GetValuePngsDotted(
    TQKPngs &row, const QString &tableField, bool asIcon, int height, const QString &value)
{
    const qsizetype dot = tableField.indexOf(u'.');
    GetValuePngs(row, dot < 0 ? tableField : tableField.left(dot), asIcon, height, value,
        dot < 0 ? QString() : tableField.mid(dot + 1));
}

QImage TVisObject::GetCombinedPng(
    const QString &value, const QColor &background, bool asIcon, int height, int gap)
{
    TQKPngs row;
    GetValuePngs(row, QString(), asIcon, height, value, QString());
    return CombinePngs(row, gap, background);
}

QString TVisObject::GetPictureHint(const QString &table, const QString &field, bool asIcon,
    int index, const QString &language, const QString &value)
{
    TQKPngs row;
    GetValuePngs(row, table, asIcon, -1, value, field);
    TQKPng picture;
    if (!row.LoadItem(index, &picture))
        return QString();
    return picture.Texts.GetText(language);
}

// --- enumerations by name -------------------------------------------------------------

QString TVisObject::GetEnumImgHtml(const QString &enumName, const QString &token, bool force)
{
    if (!IsReady() || !EnumsAvailable())
        return u"<html></html>"_s;
    return m_enumType->GetEnumImgHtml(enumName, token, force);
}

QString TVisObject::GetEnumTokenText(const QString &enumName, const QString &token,
    const QString &defaultText, const QString &language)
{
    if (!IsReady() || !EnumsAvailable())
        return defaultText;
    return m_enumType->GetTokenText(enumName, token, defaultText, language);
}

TEnumValue *TVisObject::GetEnumValue(const QString &enumName)
{
    if (!IsReady() || !EnumsAvailable())
        return nullptr;
    return m_enumType->GetEnumValueByName(enumName);
}

void TVisObject::FillEnumValueLists(const QStringList &enumNames, QStringList &tokens,
    QStringList &texts, bool useFallback, const QString &language)
{
    if (IsReady() && EnumsAvailable())
        m_enumType->FillValueLists(enumNames, tokens, texts, useFallback, language);
}

void TVisObject::FindEnumTokensByText(QStringList &tokens, const QString &enumName,
    const QString &language, const QString &pattern)
{
    if (IsReady() && EnumsAvailable())
        m_enumType->FindTokensByText(tokens, enumName, language, pattern);
}

bool TVisObject::DrawEnumIcon(const QString &enumName, const QString &token, bool rightToLeft,
    QRect &rect, QPainter &painter)
{
    const TEnumValue *value = GetEnumValue(enumName);
    if (!value || !value->HasToken(token))
        return false;
    TQKPng picture;
    value->GetEntryPngByToken(picture, token, false, IconSize);
    if (!picture.HasImage())
        return true;
    if (rightToLeft) {
        painter.drawImage(rect.right() + 1 - picture.Width(), rect.top(), picture.Image);
        rect.setRight(rect.right() - (picture.Width() + 2));
    } else {
        painter.drawImage(rect.left(), rect.top(), picture.Image);
        rect.setLeft(rect.left() + picture.Width() + 2);
    }
    return true;
}
