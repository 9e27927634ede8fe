#include "exchange/zub_record_writer.h"

#include "exchange/zub_export_syntax.h"
#include "exchange/zub_file_export_xml.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_multi_sprache.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

bool IsHexStamp(const QString &value)
{
    if (value.size() != 8)
        return false;
    for (const QChar c : value) {
        if (!c.isDigit() && !(c >= u'A' && c <= u'F') && !(c >= u'a' && c <= u'f'))
            return false;
    }
    return true;
}

// A Datum or Datum mit Uhrzeit value in the export's format; other values
// as they are.
QString FormatValue(const TZubDataBaseField *field, const QString &name, const QString &value,
    const QString &dateFormat, const QString &stampFormat)
{
    if (name == TimeStampField)
        return IsHexStamp(value) ? FormatHexStamp(value, stampFormat) : value;
    if (!field)
        return value;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (field->Type() == FeldTyp::Datum) {
        if (DecodeDateStamp(value, year, month, day))
            return FormatDateTime(dateFormat, QDateTime(QDate(year, month, day), QTime(0, 0)));
    } else if (field->Type() == FeldTyp::DatumMitUhrzeit) {
        if (DecodeDateTimeStamp(value, year, month, day, hour, minute, second)) {
            const QTime time(hour, minute, second);
            return FormatDateTime(dateFormat,
                QDateTime(QDate(year, month, day), time.isValid() ? time : QTime(0, 0)));
        }
    }
    return value;
}

// Columns the export files spell in mixed case, which records keep upper-cased.
QString ColumnSpelling(const QString &name)
{
    if (name == u"E_FELDTABLE"_s)
        return u"E_FELDTable"_s;
    return name;
}

} // namespace

// --- TRecordToFileWriter --------------------------------------------------------------

TRecordToFileWriter::TRecordToFileWriter(TZubDbs &database, const TZubExportFileSyntax &syntax)
    : m_database(database)
    , m_description(std::make_unique<TZubDataBaseDescription>())
{
    database.GetConfig().GetDataBaseDescription(*m_description);
    DateFormat = syntax.DateTimeFormat;
    StampFormat = syntax.XmlDateTimeFormat;
    if (const auto *xml = dynamic_cast<const TZubExportFileSyntaxXML *>(&syntax)) {
        m_exporter = std::make_unique<TFileExportXML>(*xml);
        m_isXml = true;
        m_separator = u"\t"_s;
    } else if (const auto *csv = dynamic_cast<const TZubExportFileSyntaxCSV *>(&syntax)) {
        m_exporter = std::make_unique<TFileExportCSV>(*csv);
        WithHeaderLine = csv->WithHeaderLine;
        m_separator = csv->ColumnDelimiter.isEmpty() ? u"\t"_s : csv->ColumnDelimiter;
    } else {
        throw QKException(u"File Format is not supported."_s);
    }
}

TRecordToFileWriter::~TRecordToFileWriter() = default;

void TRecordToFileWriter::SetPassword(const QString &password)
{
    m_password = password;
    m_exporter->SetPassword(password);
    if (m_icons && m_icons != this)
        m_icons->SetPassword(password);
    if (m_enumLinks && m_enumLinks != this)
        m_enumLinks->SetPassword(password);
}

void TRecordToFileWriter::SetExportFields(const TStuecklistenFelder &fields)
{
    m_exportFields.Assign(&fields);
}

void TRecordToFileWriter::SetWriteEmptyPart(bool on)
{
    m_exporter->SetWriteEmptyPart(on);
}

QStringList TRecordToFileWriter::WantedLanguages() const
{
    QStringList languages = m_languages.isEmpty()
        ? m_database.GetConfig().ReadStrings(u"DATABASE\\LANGUAGES"_s)
        : m_languages;
    for (QString &language : languages)
        language = language.toUpper();
    return languages;
}

void TRecordToFileWriter::RemoveBlobFields(const QString &table, TZubRecord &row)
{
    const TZubDataBaseTable *description = m_description->FindTable(table);
    if (!description)
        return;
    for (int i = row.FieldCount() - 1; i >= 0; --i) {
        const TZubDataBaseField *field = description->FindField(row.GetField(i)->Name());
        if (field && field->Type() == FeldTyp::Blob)
            row.DeleteField(row.GetField(i)->Name());
    }
}

void TRecordToFileWriter::Open(const QString &fileName)
{
    m_lineCount = 0;
    m_exporter->SetFileName(fileName);
    m_exporter->Open();
}

void TRecordToFileWriter::Close()
{
    m_exporter->Close();
}

bool TRecordToFileWriter::MarkWritten(const QString &key)
{
    if (m_written.contains(key))
        return false;
    m_written.insert(key);
    return true;
}

bool TRecordToFileWriter::WriteOnce(
    const QString &table, const TZubRecord &row, const QStringList &keyFields)
{
    QStringList values;
    row.GetValuesOrEmpty(keyFields, values, false);
    if (!MarkWritten(values.join(u'\t')))
        return false;
    WriteRecord(table, row);
    return true;
}

void TRecordToFileWriter::ReportError(
    const QString &text, const QStringList &values, const QStringList &names)
{
    if (OnError)
        OnError(*this, text, values, names);
}

void TRecordToFileWriter::ReportWarning(
    const QString &text, const QStringList &values, const QStringList &names)
{
    if (OnWarning)
        OnWarning(*this, text, values, names);
}

void TRecordToFileWriter::WriteRecord(const QString &table, const TZubRecord &row)
{
    QStringList names;
    QStringList values;
    if (PrepareRow(table, row, m_exportFields, names, values))
        WriteLineOut(names, values);
}

void TRecordToFileWriter::WriteLineOut(const QStringList &names, const QStringList &values)
{
    if (m_lineCount == 0 && WithHeaderLine && m_exporter->HasHeaderLine()) {
        m_exporter->AddValue(names.join(m_separator));
        m_exporter->WriteLine();
        ++m_lineCount;
    }
    m_exporter->WriteRecord(names, values);
    ++m_lineCount;
}

void TRecordToFileWriter::OrderColumns(
    const QString &table, TZubRecord &row, const TStuecklistenFelder &fields)
{
    const TZubDataBaseTable *description = m_description->FindTable(table);
    // fields the dictionary does not know (the _FILE columns among them)
    // go last, taken from the end of the row
    TZubRecord setAside;
    for (int i = row.FieldCount() - 1; i >= 0; --i) {
        const TZubField *field = row.GetField(i);
        if (!description || !description->FindField(field->Name()))
            setAside.SetValue(field->Name(), field->Value());
    }
    TZubRecord ordered;
    TZubRecord multiLingual;
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld *entry = fields.GetFeld(i);
        if (!entry->InExport || entry->GetTableName().compare(table, Qt::CaseInsensitive) != 0)
            continue;
        const QString name = entry->GetFieldName();
        const TZubField *field = row.FieldByName(name);
        const TZubDataBaseField *known = description ? description->FindField(name) : nullptr;
        if (!field || !known)
            continue;
        const bool last = m_multiLangLast && known->MultiLanguage;
        (last ? multiLingual : ordered).SetValue(field->Name(), field->Value());
    }
    for (int i = 0; i < multiLingual.FieldCount(); ++i)
        ordered.SetValue(multiLingual.GetField(i)->Name(), multiLingual.GetField(i)->Value());
    for (int i = 0; i < setAside.FieldCount(); ++i)
        ordered.SetValue(setAside.GetField(i)->Name(), setAside.GetField(i)->Value());
    row = std::move(ordered);
}

QString TRecordToFileWriter::BaseName(
    const QString &table, const QString &field, const TStuecklistenFelder &fields) const
{
    const TStuecklistenFeld *entry = fields.FindTableFeld(table, field);
    const QString exportName = entry ? entry->ExportName : QString();
    if (m_isXml)
        return TFileExportXML::FixElementName(exportName.isEmpty() ? field : exportName);
    if (!exportName.isEmpty())
        return exportName;
    const TZubDataBaseTable *description = m_description->FindTable(table);
    if (!description || !description->FindField(field))
        return field;
    return table + u'.' + field;
}

bool TRecordToFileWriter::PrepareRow(const QString &table, const TZubRecord &source,
    const TStuecklistenFelder &fields, QStringList &names, QStringList &values)
{
    names.clear();
    values.clear();
    if (m_recordFilter) {
        bool accept = true;
        m_recordFilter(table, source, accept);
        if (!accept)
            return false;
    }
    TZubRecord row(source);
    if (table == ZubTable::ICONS)
        row.DeleteField(u"I_INETDATA"_s);
    RemoveBlobFields(table, row);
    if (m_onPrepareRecord)
        m_onPrepareRecord(table, row);

    if (m_icons) {
        QStringList icons;
        m_database.GetRecordZusatzgrafiken(table, row, icons);
        for (const QString &icon : std::as_const(icons))
            m_icons->WriteIcon(icon.trimmed());
    }
    const TZubDataBaseTable *description = m_description->FindTable(table);
    if (m_enumLinks && description) {
        for (int i = 0; i < row.FieldCount(); ++i) {
            const QString name = row.GetField(i)->Name();
            const TZubDataBaseField *field = description->FindField(name);
            if (!field)
                continue;
            if (field->Type() == FeldTyp::Aufzaehlung) {
                // the links of a field are read once per writer
                if (m_enumFieldsRead.contains(table + u'.' + name))
                    continue;
                m_enumFieldsRead.insert(table + u'.' + name);
                TZubRecords links;
                m_database.ReadRecords(
                    links, ZubTable::ENUMLINK.toString(), { table + u'.' + name }, { u"E_FELD"_s });
                for (int l = 0; l < links.Count(); ++l)
                    m_enumLinks->WriteEnumLink(*links.GetRecord(l));
            } else if (field->IsBoolean() && m_exportBooleanEnumLinks) {
                m_enumLinks->WriteBooleanEnumLink(table, name);
            }
        }
    }
    if (fields.Count() > 0)
        OrderColumns(table, row, fields);

    QStringList keyNames;
    QStringList keyValues;
    m_description->GetKeyFields(table, keyNames);
    row.GetValuesOrEmpty(keyNames, keyValues, false);

    const QStringList languages = WantedLanguages();
    const bool suffix = languages.size() > 1 || m_alwaysLanguageSuffix;
    const bool askName = m_onFieldName && (m_isXml || m_lineCount == 0);
    const QString crLfWarning = TranslateW(u"!!Feld enthält CRLF:"_s);
    const QString separatorWarning = TranslateW(u"!!Feld enthält Feld-Trennzeichen:"_s);
    const auto addColumn = [&](const QString &column, QString value) {
        if (value.contains(u"\r\n"_s)) {
            ReportWarning(crLfWarning + u' ' + column, keyValues, keyNames);
            value.replace(u"\r\n"_s, u"\\n"_s);
        }
        if (value.contains(m_separator)) {
            ReportWarning(separatorWarning + u' ' + column, keyValues, keyNames);
            value.replace(m_separator, u"\\t"_s);
        }
        names.append(column);
        values.append(value);
    };

    for (int i = 0; i < row.FieldCount(); ++i) {
        const TZubField *field = row.GetField(i);
        const QString &name = field->Name();
        const TZubDataBaseField *known = description ? description->FindField(name) : nullptr;
        const QString value = FormatValue(known, name, field->Value(), DateFormat, StampFormat);
        const QString base = BaseName(table, name, fields);
        if (known && known->MultiLanguage) {
            TZubMultiSprache texts;
            if (!value.isEmpty())
                m_database.ReadMultiLangText(texts, table + u'.' + name, nullptr, value);
            for (const QString &language : languages)
                addColumn(suffix ? base + u'_' + language : base, texts.GetText(language));
            continue;
        }
        QString column = ColumnSpelling(base);
        if (askName)
            m_onFieldName(*this, *m_description, column, name, table);
        QString text = value;
        if (known && known->IsArray() && !value.isEmpty())
            m_database.GetArrayText(table, name, text,
                m_exporter->ArrayDelimiter.isEmpty() ? nullptr : &m_exporter->ArrayDelimiter,
                value);
        addColumn(column, text);
    }
    return true;
}
