/*
 * Fills an HTML template with the fields that the base class collected, and writes the page as
 * UTF-8. Execute prepares the fields, opens template and page, and passes the template through
 * line by line. Text between tags may name a field value or caption, a tag may name the logo, and
 * a line holding only a table marker is replaced by generated rows. Reader and writer exist only
 * between Open and Close, and the row writers depend on them.
 */
#include "quotation/zub_file_export_quote_html.h"

#include "quotation/zub_order_data.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_text_files.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace
{

const QString TablePos = u"<####TABLE_POS>"_s;
const QString TableCharges = u"<####TABLE_AddCharges>"_s;

// A template without byte-order mark is UTF-8 when its bytes are, else
// Windows-1252: the page is UTF-8 either way.
bool IsUtf8File(const QString &fileName)
{
    // An unreadable file counts as not UTF-8. Pure ASCII passes as UTF-8, which makes no
    // difference to the text.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The bytes are decoded only on conversion to QString, so the error flag means something only
    // after this line.
    const QString text = decoder(file.readAll());
    return !text.isNull() && !decoder.hasError();
}

} // namespace

// Returns the configured template for an order or a quote, or an empty string when none is set or
// the file does not exist, so one test for empty covers both.
QString QuoteHtmlTemplate(TZubConfig &quotationConfig, bool order)
{
    const QString name = quotationConfig.ReadFileName(order
            ? u"QUOTATION\\Export\\HTML\\OrderTemplate"_s
            : u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s,
        QString());
    return !name.isEmpty() && QFileInfo(name).isFile() ? name : QString();
}

TFileExportQuoteHtml::TFileExportQuoteHtml() = default;

TFileExportQuoteHtml::~TFileExportQuoteHtml() = default;

// A template can only show fields that are in the list, so names used there beyond the default
// fields must be added here. The doubled names, such as Bill.Bill, provide the captions of the
// groups.
void TFileExportQuoteHtml::AddTypeFields(int)
{
    for (const QString &name :
        { u"Bill.Bill"_s, u"Deliver.Deliver"_s, u"Supplier.Supplier"_s, u"Buyer.Buyer"_s })
        AddHeaderField(name, true);
    for (const QString &group : { u"Supplier"_s, u"Buyer"_s }) {
        for (const QString &field : QuoteExportAddressFields())
            AddHeaderField(group + u'.' + field, true);
    }
    for (const QString &name : { u"HEADER.HEADER-INFO"_s, u"HEADER.HEADER-TOTALS"_s,
             u"HEADER.HEADER-ADDCHARGES"_s, u"HEADER.HEADER-ADRESS"_s, u"HEADER.HEADER-BASKET"_s,
             u"MISC.ITEMSUM-NoTax"_s, u"MISC.OrderNumber"_s, u"HEADER.DEALER-LOGO"_s })
        AddHeaderField(name, true);
}

bool TFileExportQuoteHtml::Open()
{
    // Without a database, or when neither quote nor order is finished, the template name set
    // earlier stays in force.
    if (Database()) {
        TZubConfig &config = Database()->GetConfig();
        if (IsFinishedQuote())
            m_templateName
                = config.ReadFileName(u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s, QString());
        else if (IsFinishedOrder())
            m_templateName
                = config.ReadFileName(u"QUOTATION\\Export\\HTML\\OrderTemplate"_s, QString());
    }
    // without a template no page is made
    if (m_templateName.isEmpty() || !QFileInfo(m_templateName).isFile()) {
        GetFieldNames().append(TranslateW(u"!!Keine HTML-Vorlage definiert"_s));
        return false;
    }
    // The reader is created before the writer: if it throws, no page has been started, m_writer is
    // still null and Execute leaves an existing file of that name alone.
    m_reader = std::make_unique<TUnicodeFileReader>(m_templateName, IsUtf8File(m_templateName));
    m_writer = std::make_unique<TUnicodeFileWriter>(GetFileName(), TextModeUtf8);
    return true;
}

// May be called in any state, also after Open failed or stopped halfway, since either pointer may
// be null.
void TFileExportQuoteHtml::Close()
{
    if (m_writer)
        m_writer->Close();
    m_writer.reset();
    if (m_reader)
        m_reader->Close();
    m_reader.reset();
}

bool TFileExportQuoteHtml::Execute()
{
    Prepare(QuotePrepareHtml);
    bool opened = false;
    try {
        opened = Open();
        if (opened && m_writer && m_reader)
            RunTemplate();
    } catch (const QKException &e) {
        GetFieldNames().append(e.WideMessage());
        // a page broken off is not left behind
        const bool written = m_writer != nullptr;
        // Closing comes before the removal because Windows does not delete a file that is still
        // open. It also resets the writer, which is why its state was noted first.
        Close();
        if (written)
            QFile::remove(GetFileName());
        return false;
    }
    Close();
    return opened;
}

bool TFileExportQuoteHtml::AddOrderExchangeFields(int exportType)
{
    return AddExchangeFields(exportType);
}

void TFileExportQuoteHtml::RunTemplate()
{
    while (!m_reader->Eof()) {
        // Substitution leaves the table markers intact: they are read as tags, and with four #
        // signs they fall short of the six that a logo tag needs. A marker counts only when it
        // stands alone on its line, apart from blanks.
        const QString line = SubstituteLine(m_reader->ReadLine());
        const QString trimmed = line.trimmed();
        if (trimmed == TablePos)
            WriteItemTable();
        else if (trimmed == TableCharges)
            WriteChargesTable();
        else
            m_writer->WriteLine(line);
    }
}

// Splits the line into tags and the text between them. In <td>##Bill.Name##</td> both tags pass
// through ResolveLogoTag and the text through ResolveText. The state does not carry over to the
// next line, so a tag must close on the line where it opens.
QString TFileExportQuoteHtml::SubstituteLine(const QString &line)
{
    QString output;
    QString text;
    QString tag;
    bool inTag = false;
    for (const QChar ch : line) {
        if (!inTag && ch == u'<') {
            if (!text.isEmpty())
                output += ResolveText(text);
            text.clear();
            inTag = true;
            tag = ch;
        } else if (inTag && ch == u'>') {
            tag += ch;
            output += ResolveLogoTag(tag);
            tag.clear();
            inTag = false;
        } else if (inTag) {
            tag += ch;
        } else {
            text += ch;
        }
    }
    // text after the last tag stays as it is; an unclosed tag is dropped
    return output + text;
}

// Four # signs in a row ask for the caption, two for the value: ####Bill.Name#### and
// ##Bill.Name##. The longer mark is tested first because it contains the shorter one. The whole
// text is taken as the name, so other words beside it prevent a match. An unknown or empty field
// gives a non-breaking space, which keeps table cells from being empty.
QString TFileExportQuoteHtml::ResolveText(const QString &text)
{
    const bool caption = text.contains(u"####"_s);
    if (!caption && !text.contains(u"##"_s))
        return text;
    const QString name = QString(text).remove(u'#');
    const TExportField *field = Fields().FindByName(name);
    const QString value = field ? (caption ? field->Caption : field->Value) : QString();
    return value.isEmpty() ? u"&nbsp;"_s : value.toHtmlEscaped();
}

// Handles a tag such as <img src="######HEADER.DEALER-LOGO######">. The first quoted text, without
// its # signs, must be the field name; the field's value is the path of the logo. With a value of
// images/logo.png the tag becomes <img src="logo.png">. When a step fails the tag is returned as
// it was, marks included.
QString TFileExportQuoteHtml::ResolveLogoTag(const QString &tag)
{
    if (!tag.contains(u"######"_s))
        return tag;
    QString stripped = QString(tag).remove(u'#');
    if (!stripped.contains(u"DEALER-LOGO"_s))
        return tag;
    const qsizetype quote = stripped.indexOf(u'"');
    if (quote < 0)
        return tag;
    const qsizetype end = stripped.indexOf(u'"', quote + 1);
    const QString name
        = end < 0 ? stripped.mid(quote + 1) : stripped.mid(quote + 1, end - quote - 1);
    const TExportField *field = name.isEmpty() ? nullptr : Fields().FindByName(name);
    if (!field || field->Value.isEmpty())
        return tag;
    const QString fileName = CopyLogo(field->Value);
    if (fileName.isEmpty())
        return tag;
    return stripped.replace(name, fileName.toHtmlEscaped());
}

// Puts the logo into the page's folder, so that the page can refer to it by its bare file name.
QString TFileExportQuoteHtml::CopyLogo(const QString &logo)
{
    const QString fileName = QFileInfo(logo).fileName();
    const QString target = QFileInfo(GetFileName()).dir().filePath(fileName);
    const QString targetPath = QFileInfo(target).absoluteFilePath();
    const QString logoPath = QFileInfo(logo).absoluteFilePath();
    // Without this test the removal below would delete the logo itself.
    if (targetPath == logoPath)
        return fileName; // the logo lies beside the page already
    // QFile::copy does not overwrite, so an older copy has to go first.
    if (QFileInfo::exists(target))
        QFile::remove(target);
    // Only a successful copy is listed as a side file, and only once even if the template shows
    // the logo several times.
    if (QFileInfo::exists(logo) && QFile::copy(logo, target) && !m_sideFiles.contains(target))
        m_sideFiles.append(target);
    return fileName;
}

// The texts are escaped here, so callers pass them raw; the cell name goes in unescaped and is th
// or td.
void TFileExportQuoteHtml::WriteRow(const QString &cell, const QStringList &texts)
{
    m_writer->WriteLine(u"  <tr>"_s);
    for (const QString &text : texts)
        m_writer->WriteLine(
            u"    <"_s + cell + u'>' + text.toHtmlEscaped() + u"</"_s + cell + u'>');
    m_writer->WriteLine(u"  </tr>"_s);
}

// Writes only rows: the table element around them has to be in the template. Headings and cells
// follow the same field list, and without positions the heading row still appears.
void TFileExportQuoteHtml::WriteItemTable()
{
    const QString group = TZubOrderData::PosGroup.toString() + u'.';
    QStringList fields;
    OrderData().GetFields(TZubOrderData::PosGroup.toString(), fields, 0);
    QStringList texts;
    for (const QString &field : std::as_const(fields))
        texts.append(FieldCaption(group + field));
    WriteRow(u"th"_s, texts);
    const int positions = OrderData().GetPositionCount();
    for (int p = 0; p < positions; ++p) {
        texts.clear();
        for (const QString &field : std::as_const(fields))
            texts.append(PositionValue(p, group + field, true));
        WriteRow(u"td"_s, texts);
    }
}

// Built like the item table, but with one row per charge, asked for by charge index instead of
// position.
void TFileExportQuoteHtml::WriteChargesTable()
{
    const QString groupName = TZubOrderData::ChargesGroup.toString();
    QStringList fields;
    OrderData().GetFields(groupName, fields, 2);
    QStringList texts;
    for (const QString &field : std::as_const(fields))
        texts.append(FieldCaption(groupName + u'.' + field));
    WriteRow(u"th"_s, texts);
    const int charges = OrderData().GetChargeCount();
    for (int c = 0; c < charges; ++c) {
        texts.clear();
        for (const QString &field : std::as_const(fields))
            texts.append(ChargeValue(c, groupName + u'.' + field, true));
        WriteRow(u"td"_s, texts);
    }
}
