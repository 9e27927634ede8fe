/*
 * Turns the stored text of a field into display text, HTML, print text, export text or a number,
 * with a general form in the base type and special ones for prices, Booleans, pictures and
 * enumerations. In the base, several calls that know table and field hand over to virtual calls
 * that take only the value, so an override of the plain call also changes those. Prices and
 * Booleans work from the type configuration passed in. Pictures come from ICONS through a cache
 * that is filled by name on first request and remembers failed reads too. The database and the
 * configuration are borrowed pointers and have to be set before pictures can be read; without a
 * database a picture read simply fails.
 */
#include "catalogue/zub_data_types.h"

#include "catalogue/catalogue_logging.h"
#include "catalogue/zub_data_type_html.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_prices.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_stored_forms.h"
#include "model/zub_type_config.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

// The parts are joined as they are, with no escaping. The same text serves as image source, as
// print reference and, with ".png" added, as export file name, so a change of the form touches all
// three.
QString Triple(const QString &table, const QString &field, const QString &value)
{
    return table + u',' + field + u',' + value;
}

} // namespace

QString PrintPictureReference(const QString &text)
{
    // Hexadecimal digits never contain "#", so the closing mark is unambiguous. The name "A1" has
    // the bytes 41 and 31 and becomes "#4131#".
    return u'#' + QString::fromLatin1(WideToHex(text)) + u'#';
}

// Keeps a "#" of the value from being read as the start of a picture reference: "a#b" becomes
// "a##b".
QString DoubleHashes(const QString &text)
{
    QString result = text;
    return result.replace(u"#"_s, u"##"_s);
}

// Because "_" introduces an escape, a literal one has to be doubled, or "_20" in a name would look
// like an escaped blank. "a_b c" becomes "a__b_20c" and "ä" becomes "_C3_A4". A "/" is escaped as
// well, so a folder must be put in front only after this call.
QString EscapePictureFileName(const QString &name)
{
    QString result;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        const char16_t c = ch.unicode();
        const bool plain = c == u'-' || c == u'.' || (c >= u'0' && c <= u'9')
            || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'\\' || c == u'~';
        // A colon at index 1 is the one behind a drive letter, as in "C:\"; at any other position
        // it becomes "_3A".
        if (plain || (c == u':' && i == 1)) {
            result += ch;
        } else if (c == u'_') {
            result += u"__"_s;
        } else {
            // a surrogate pair travels as one character
            qsizetype length = 1;
            // Encoding the two halves of a pair separately would not give the UTF-8 bytes of the
            // character. The bounds check comes first because a high surrogate can be the last
            // unit of the name.
            if (ch.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
                length = 2;
            const QByteArray bytes = name.mid(i, length).toUtf8();
            // The cast to quint8 matters where char is signed: byte C3 would otherwise be a
            // negative number and give more than two digits. The padding turns a tab, 9, into
            // "_09".
            for (const char b : bytes)
                result += u'_' + QString::number(quint8(b), 16).rightJustified(2, u'0').toUpper();
            // Skips the low half of a pair that was written with its high half; for a single unit
            // it adds 0.
            i += length - 1;
        }
    }
    return result;
}

// --- the base type --------------------------------------------------------------------

QString TDataType::GetText(const QString &value, const QString &)
{
    return value;
}

// Does not go through GetText, so a type that overrides only GetText still gives the raw value
// here.
QString TDataType::GetFieldText(
    const QString &, const QString &, const QString &value, const QString &, const TTypeConfig *)
{
    return value;
}

double TDataType::GetNumber(const QString &, const TTypeConfig *)
{
    // NaN means "no number". It compares unequal even to itself, so callers have to test for it
    // with isnan and not with ==.
    return std::numeric_limits<double>::quiet_NaN();
}

QString TDataType::GetHtml(const QString &value, const QString &, const TTypeConfig *, bool wrap)
{
    return HtmlWrapped(HtmlEscaped(value), wrap);
}

QString TDataType::GetFieldHtml(const QString &, const QString &, const QString &value,
    const QString &language, const TTypeConfig *config, bool wrap)
{
    // Virtual call: a type whose HTML does not depend on table and field needs to override only
    // GetHtml.
    return GetHtml(value, language, config, wrap);
}

// Independent of GetHtml. A type that overrides GetHtml alone still shows the plain escaped value
// here.
QString TDataType::GetHtmlVariant(
    const QString &value, const QString &, const TTypeConfig *, bool wrap)
{
    return HtmlWrapped(HtmlEscaped(value), wrap);
}

QString TDataType::GetFieldHtmlVariant(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config, bool wrap)
{
    // Follows GetFieldHtml and not GetHtmlVariant. For a price this ends in GetPriceHtml, so the
    // field variant keeps the aligned paragraph that GetHtmlVariant leaves out.
    return GetFieldHtml(table, field, value, language, config, wrap);
}

QString TDataType::GetExportHtml(QStringList *, QStringList *, const QString &value,
    const QString &, bool wrap, const QString &, const TTypeConfig *)
{
    return HtmlWrapped(HtmlEscaped(value), wrap);
}

QString TDataType::GetFieldExportHtml(QStringList *, QStringList *, const QString &,
    const QString &, const QString &value, const QString &language, bool wrap,
    const QString &folder, const TTypeConfig *config)
{
    return GetExportHtml(nullptr, nullptr, value, language, wrap, folder, config);
}

QString TDataType::GetHtmlSimple(
    const QString &value, const QString &language, bool wrap, const TTypeConfig *config)
{
    // Takes the export form without a folder, so an override of GetExportHtml also changes the
    // simple HTML.
    return GetExportHtml(nullptr, nullptr, value, language, wrap, QString(), config);
}

QString TDataType::GetPrintText(
    const QString &, const QString &, const QString &value, const QString &, const TTypeConfig *)
{
    return DoubleHashes(value);
}

QString TDataType::GetExportText(
    const QString &, const QString &, const QString &value, const QString &, const TTypeConfig *)
{
    return value;
}

// --- prices ---------------------------------------------------------------------------

double TDataTypePrice::GetNumber(const QString &value, const TTypeConfig *config)
{
    // The cast also gives nullptr for a null configuration, so a missing one and one of another
    // type are treated alike: no number.
    if (!dynamic_cast<const TPriceTypeConfig *>(config))
        return std::numeric_limits<double>::quiet_NaN();
    try {
        // The currency has to go before the check, because validity is judged on the remaining
        // text.
        const QString clean = StripCurrency(value, m_config);
        if (!IsValidPrice(clean))
            return std::numeric_limits<double>::quiet_NaN();
        return PriceToDecimal(clean).ToDouble();
    } catch (const std::exception &) {
        // An exception from the price functions counts as "no number" too, so one malformed price
        // does not stop the caller.
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// Without a price configuration the result is empty and not the raw value; GetPriceText does the
// same.
QString TDataTypePrice::GetPlainPrice(const QString &value, const TTypeConfig *config)
{
    return dynamic_cast<const TPriceTypeConfig *>(config) ? StripCurrency(value, m_config)
                                                          : QString();
}

QString TDataTypePrice::GetPriceText(const QString &value, const TTypeConfig *config)
{
    return dynamic_cast<const TPriceTypeConfig *>(config) ? FormatPrice(value, m_config, config)
                                                          : QString();
}

QString TDataTypePrice::GetPriceHtml(const QString &value, const TTypeConfig *config, bool wrap)
{
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(config);
    // An empty price gives no paragraph: the result is "<html></html>" with wrap and an empty text
    // without.
    if (value.isEmpty() || !price)
        return HtmlWrapped(QString(), wrap);
    // Escaped before the tags are put around it; escaping the finished text would turn the tags
    // themselves into visible characters.
    const QString shown = HtmlEscaped(FormatPrice(value, m_config, config));
    // put together in one go: a parts list shows a price on every row
    const QLatin1String align = price->PriceAlignment == 1 ? QLatin1String("center")
        : price->PriceAlignment == 2                       ? QLatin1String("right")
                                                           : QLatin1String("left");
    QString text;
    // 48 covers the longest markup: 6 for the opening html tag, 18 for the paragraph with
    // "center", 7 for the two bold tags, 4 and 7 for the closing ones, 42 in all. Longer markup
    // would still work but could cost a second allocation.
    text.reserve(shown.size() + 48);
    if (wrap)
        text.append(QLatin1String("<html>"));
    text.append(QLatin1String("<p align=\"")).append(align).append(QLatin1String("\">"));
    if (price->PriceFontBold)
        text.append(QLatin1String("<b>")).append(shown).append(QLatin1String("</b>"));
    else
        text.append(shown);
    text.append(QLatin1String("</p>"));
    if (wrap)
        text.append(QLatin1String("</html>"));
    return text;
}

QString TDataTypePrice::GetHtml(
    const QString &value, const QString &, const TTypeConfig *config, bool wrap)
{
    return GetPriceHtml(value, config, wrap);
}

// Overridden because the base version goes through GetExportHtml, which prices leave as it is, and
// would show the stored text unformatted.
QString TDataTypePrice::GetHtmlSimple(
    const QString &value, const QString &, bool wrap, const TTypeConfig *config)
{
    return GetPriceHtml(value, config, wrap);
}

QString TDataTypePrice::GetHtmlVariant(
    const QString &value, const QString &, const TTypeConfig *config, bool wrap)
{
    const auto *price = dynamic_cast<const TPriceTypeConfig *>(config);
    if (value.isEmpty() || !price)
        return HtmlEscaped(value);
    // Only the bold setting is applied here; the alignment needs the paragraph that GetPriceHtml
    // writes.
    QString text = HtmlEscaped(FormatPrice(value, m_config, config));
    if (price->PriceFontBold)
        text = u"<b>"_s + text + u"</b>"_s;
    return HtmlWrapped(text, wrap);
}

QString TDataTypePrice::GetPrintText(const QString &, const QString &, const QString &value,
    const QString &, const TTypeConfig *config)
{
    if (!dynamic_cast<const TPriceTypeConfig *>(config))
        return value;
    return FormatPrice(value, m_config, config);
}

// --- Booleans -------------------------------------------------------------------------

bool TDataTypeBoolean::IsTrue(const QString &value)
{
    QString text = value;
    // Lets the value part of an image source from GetBoolImgHtml be passed back in: "BOOL_1"
    // becomes "1", while a stored "1" stays as it is.
    text.remove(u"BOOL_"_s);
    return TextToBool(text);
}

bool TDataTypeBoolean::GetBoolPng(
    TQKPng &picture, const TTypeConfig *config, const QString &value, int &height, int &width)
{
    // Picture and sizes are reset before the first return, so a caller never keeps those of an
    // earlier value.
    picture.Clear();
    height = width = 0;
    const auto *boolConfig = dynamic_cast<const TBooleanTypeConfig *>(config);
    if (!boolConfig)
        return false;
    const bool isTrue = IsTrue(value);
    QString name;
    switch (boolConfig->BoolVisVariant) {
    case 0:
        // This variant has no picture for false, so the name stays empty and the method answers
        // false although the configuration is valid.
        name = isTrue ? u"ImgBoolTrue"_s : QString();
        break;
    case 1:
        name = isTrue ? u"ImgBoolTrueCb"_s : u"ImgBoolFalseCB"_s;
        break;
    case 2:
        name = isTrue ? u"ImgBoolTruePoint"_s : u"ImgBoolFalsePoint"_s;
        break;
    case 3:
        // The reverse of variant 2: a true value shows the "False" point and a false value the
        // "True" point.
        name = isTrue ? u"ImgBoolFalsePoint"_s : u"ImgBoolTruePoint"_s;
        break;
    default:
        break;
    }
    if (!name.isEmpty())
        picture.Image = NamedPictureList().GetPicture(name, false);
    height = picture.Height();
    width = picture.Width();
    return height > 0;
}

// The source holds the normalised value, so all spellings of true in a field share one source
// ending in "BOOL_1".
QString TDataTypeBoolean::GetBoolImgHtml(
    const QString &table, const QString &field, const QString &value, bool centered)
{
    const QString tag
        = HtmlImageTag(Triple(table, field, IsTrue(value) ? u"BOOL_1"_s : u"BOOL_0"_s));
    return centered ? u"<p align=\"center\">"_s + tag + u"</p>"_s : tag;
}

QString TDataTypeBoolean::GetFieldHtml(const QString &table, const QString &field,
    const QString &value, const QString &, const TTypeConfig *, bool wrap)
{
    // wrap is also passed as centered: the full HTML form is centred, the bare fragment is not.
    return HtmlWrapped(GetBoolImgHtml(table, field, value, wrap), wrap);
}

QString TDataTypeBoolean::GetFieldHtmlVariant(const QString &table, const QString &field,
    const QString &value, const QString &, const TTypeConfig *, bool wrap)
{
    return HtmlWrapped(GetBoolImgHtml(table, field, value, false), wrap);
}

QString TDataTypeBoolean::GetFieldExportHtml(QStringList *names, QStringList *files,
    const QString &table, const QString &field, const QString &value, const QString &, bool wrap,
    const QString &folder, const TTypeConfig *)
{
    // Normalised to "1" or "0", so a field needs at most two picture files however its values are
    // spelt.
    const QString fileName
        = Triple(table, field, IsTrue(value) ? u"1"_s : u"0"_s) + u".png"_s;
    if (names) {
        // The lists are replaced, not extended: afterwards they hold just this picture, under the
        // same name in both.
        names->clear();
        names->append(fileName);
    }
    if (files) {
        files->clear();
        files->append(fileName);
    }
    QString source = fileName;
    // The folder goes only into the tag; the file list keeps the bare file name.
    if (!folder.isEmpty())
        source = WithoutTrailingSeparators(folder) + u'/' + fileName;
    return HtmlWrapped(u"<p align=\"center\">"_s + HtmlImageTag(source) + u"</p>"_s, wrap);
}

QString TDataTypeBoolean::GetPrintText(const QString &table, const QString &field,
    const QString &value, const QString &, const TTypeConfig *)
{
    // The stored value goes in as it is, without the "BOOL_" form used for HTML sources.
    return PrintPictureReference(Triple(table, field, value));
}

// --- pictures -------------------------------------------------------------------------

TRefPictureList TDataTypePicture::GetPictureCache()
{
    // Reset only lets go of the pointer, so the next call starts an empty cache while holders of
    // the old one can go on using it.
    if (!m_cache)
        m_cache = std::make_shared<TPictureElementCache>();
    return m_cache;
}

void TDataTypePicture::ForgetPicture(const QString &name)
{
    GetPictureCache()->Delete(name);
}

// Reads from the database without looking at the cache. Standard exceptions are logged and become
// false, which GetIconPicture treats like a missing picture.
bool TDataTypePicture::LoadIconPicture(TQKPng &picture, const QString &name, bool forPrint)
{
    if (!m_database || !m_database->IsConnected())
        return false;
    try {
        TZubRecord row;
        // The row shows that the name exists and supplies I_HINT for the texts further down.
        if (!m_database->ReadRecord(row, u"ICONS"_s, { name }, { u"I_ICON"_s }))
            return false;
        const double version = m_config ? m_config->GetDatabaseVersion() : 0;
        // Print pictures are read only from database version 4.4 on. The tolerance accepts a 4.4
        // stored slightly too low. Without a configuration the version counts as 0, so no print
        // picture is read.
        if (forPrint && version < 4.4 - 1e-9)
            return false;
        QBuffer data;
        data.open(QIODevice::ReadWrite);
        const QString blobField = forPrint ? u"I_DATAPRT"_s : u"I_DATA"_s;
        if (!m_database->ReadBlobToStream(u"ICONS"_s, { u"I_ICON"_s }, data, blobField, { name }))
            return false;
        if (forPrint) {
            // The outcome of the conversion is not reported here, so a caller has to check
            // HasImage, as GetIconPicture does.
            LoadPictureDataAsPng(data.data(), picture.Image);
            return true;
        }
        if (!LoadPictureDataAsPng(data.data(), picture.Image))
            return false;
        const QString hint = row.ValueOrEmpty(u"I_HINT"_s);
        // Reached only for the normal picture; a print picture carries no hint texts.
        if (row.HasField(u"I_HINT"_s) && !hint.isEmpty() && m_config) {
            for (const QString &language : m_config->GetViewerLanguages(false)) {
                QString text;
                m_database->GetText(u"ICONS.I_HINT"_s, language, text, false, hint);
                picture.Texts.SetText(language, text);
            }
        }
        return true;
    } catch (const std::exception &e) {
        WarnDataTypeFault("reading a picture failed:", e);
        return false;
    }
}

bool TDataTypePicture::GetIconPicture(TQKPng &picture, int &height, int &width,
    const QString &name, int wantedHeight, bool asIcon, bool forPrint, bool existsOnly)
{
    picture.Clear();
    height = width = 0;
    // The local copy shares ownership, so the cache stays alive until the end of this call even if
    // m_cache is reset meanwhile.
    TRefPictureList cache = GetPictureCache();
    // A failed read is stored as an empty picture, so an unknown name costs one database read and
    // not one per painted row. Trim runs before the addition, so it cannot drop the entry being
    // added.
    if (!cache->HasKey(name)) {
        cache->Trim();
        TQKPng base;
        if (!LoadIconPicture(base, name, false))
            base.Clear();
        cache->Add(name, base);
    }
    // Print data is read only when first asked for. The mark is set even when nothing was found,
    // which prevents a new attempt on each print.
    if (forPrint && !cache->IsPrintLoaded(name)) {
        TQKPng print;
        if (LoadIconPicture(print, name, true) && print.HasImage())
            cache->AddPrintVariant(name, print);
        cache->SetPrintLoaded(name);
    }
    if (existsOnly)
        return cache->HasKey(name);
    return cache->GetPicture(picture, height, width, forPrint, asIcon, wantedHeight, name);
}

bool TDataTypePicture::GetIconPictureSafe(TQKPng &picture, int &height, int &width,
    const QString &name, int wantedHeight, bool asIcon, bool forPrint, bool existsOnly)
{
    try {
        return GetIconPicture(
            picture, height, width, name, wantedHeight, asIcon, forPrint, existsOnly);
    } catch (const std::exception &e) {
        WarnDataTypeFault("picture failed:", e);
        picture.Clear();
        return false;
    }
}

// Blanks around names and empty parts are dropped, duplicates stay: "a; b,,a" gives a, b, a.
QStringList TDataTypePicture::NamesOfValue(const QString &value, const TTypeConfig *config)
{
    QStringList names;
    for (const QString &part : value.split(QRegularExpression(u"[,;]"_s))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    const auto *pictures = dynamic_cast<const TPictureTypeConfig *>(config);
    if (pictures && pictures->UseConfigOrder && names.size() > 1) {
        QStringList sorted;
        // When the sort answers false, the names keep the order of the value.
        if (pictures->PicConfigs.SortByPosition(names, sorted))
            names = sorted;
    }
    return names;
}

void TDataTypePicture::GetIconPictures(
    TQKPngs &row, const QString &value, bool asIcon, int height, const TTypeConfig *config)
{
    row.Clear();
    for (const QString &name : NamesOfValue(value, config)) {
        TQKPng picture;
        int h = 0;
        int w = 0;
        // A name without a picture adds nothing, so the row can be shorter than the list of names.
        if (GetIconPicture(picture, h, w, name, height, asIcon, false, false))
            row.Add(&picture);
    }
}

void TDataTypePicture::BuildImgTags(QStringList &tags, QStringList *names, QStringList *files,
    const QString &folder, const TTypeConfig *config, bool exportFiles, const QString &value)
{
    tags.clear();
    const QStringList valueNames = NamesOfValue(value, config);
    // The names stay bare, without file type or escaping. They run parallel to files: entry i of
    // both lists belongs to the same picture.
    if (names)
        *names = valueNames;
    if (files)
        files->clear();
    for (const QString &name : valueNames) {
        TQKPng picture;
        int h = 0;
        int w = 0;
        GetIconPictureSafe(picture, h, w, name, -1, false, false, false);
        QString source = name;
        // The stored bytes are read again because the cached picture has been converted to PNG and
        // no longer tells the original type. "LOGO" with data detected as "jpg" becomes
        // "LOGO.jpg".
        if (exportFiles && m_database && m_database->IsConnected()) {
            QBuffer data;
            data.open(QIODevice::ReadWrite);
            try {
                if (m_database->ReadBlobToStream(
                        u"ICONS"_s, { u"I_ICON"_s }, data, u"I_DATA"_s, { name })) {
                    const QString type = DetectPictureDataType(data.data());
                    if (!type.isEmpty())
                        source = name + u'.' + type;
                }
            } catch (const std::exception &e) {
                // A failed read leaves this name without a type, and the loop goes on with the
                // next picture.
                WarnDataTypeFault("reading a picture failed:", e);
            }
        }
        // the file list names the very files the tags refer to, with the
        // picture type when it was found
        if (files)
            files->append(EscapePictureFileName(source));
        // Only the name is escaped; the folder is added afterwards so that its separators survive.
        if (!folder.isEmpty())
            source = WithoutTrailingSeparators(folder) + u'/' + EscapePictureFileName(source);
        tags.append(HtmlImageTag(source));
    }
}

QString TDataTypePicture::BuildHtml(QStringList *names, QStringList *files, const QString &folder,
    const TTypeConfig *config, bool exportFiles, bool wrap, const QString &value)
{
    QStringList tags;
    BuildImgTags(tags, names, files, folder, config, exportFiles, value);
    return HtmlWrapped(tags.join(QString()), wrap);
}

QString TDataTypePicture::GetHtml(
    const QString &value, const QString &, const TTypeConfig *config, bool wrap)
{
    return BuildHtml(nullptr, nullptr, QString(), config, false, wrap, value);
}

QString TDataTypePicture::GetHtmlVariant(
    const QString &value, const QString &, const TTypeConfig *config, bool)
{
    // The caller's wrap is ignored: this form always comes inside the html tags.
    return BuildHtml(nullptr, nullptr, QString(), config, false, true, value);
}

// The base's GetHtmlSimple ends here too, so for pictures even the simple HTML reads the picture
// data from the database.
QString TDataTypePicture::GetExportHtml(QStringList *names, QStringList *files,
    const QString &value, const QString &, bool wrap, const QString &folder,
    const TTypeConfig *config)
{
    return BuildHtml(names, files, folder, config, true, wrap, value);
}

// Each name gets its own reference, in the same order as in the HTML; an empty value gives an
// empty text.
QString TDataTypePicture::GetPrintText(const QString &, const QString &, const QString &value,
    const QString &, const TTypeConfig *config)
{
    QString result;
    for (const QString &name : NamesOfValue(value, config))
        result += PrintPictureReference(name);
    return result;
}

// --- enumeration base -----------------------------------------------------------------

QString TDataTypeEnumBase::GetFieldHtmlVariant(const QString &table, const QString &field,
    const QString &value, const QString &language, const TTypeConfig *config, bool)
{
    // Wraps always, whatever the caller asks for.
    return GetFieldHtml(table, field, value, language, config, true);
}

// Handles the value as one token with at most one picture; a type whose value holds several tokens
// has to override it.
void TDataTypeEnumBase::AddValuePngs(TQKPngs &row, const QString &table, bool asIcon, int height,
    const QString &value, const QString &field)
{
    TQKPng picture;
    GetValuePng(picture, table, asIcon, height, value, field);
    if (picture.HasImage())
        row.Add(&picture);
}

bool TDataTypeEnumBase::GetValuePngSized(TQKPng &picture, int &height, int &width,
    const QString &table, const QString &field, const QString &value, bool asIcon,
    int wantedHeight)
{
    // GetValuePng takes value before field, the reverse of this method's own order. Both are
    // QString, so the compiler would not notice a swap.
    GetValuePng(picture, table, asIcon, wantedHeight, value, field);
    height = picture.Height();
    width = picture.Width();
    return picture.Width() > 0;
}
