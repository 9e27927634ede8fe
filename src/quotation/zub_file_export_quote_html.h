#pragma once

// The HTML export of a finished quote or order: a template that the dealer
// keeps (one for quotes, one for orders, named in the quotation
// configuration) is copied line by line into the page, its markers replaced:
// ##name## between two tags by the export field's value, ####name#### by
// its caption, a line "<####TABLE_POS>" by the item rows and a line
// "<####TABLE_AddCharges>" by the charge rows, and a tag holding "######"
// and "DEALER-LOGO" names the dealer's logo, copied beside the page. The
// template is read in its own encoding and the page written whole as UTF-8;
// values and table cells are HTML-escaped.

#include "quotation/zub_file_export_quote.h"

class TUnicodeFileReader;
class TZubConfig;
class TUnicodeFileWriter;

// The template file of the quotation configuration for a finished quote or
// order; empty when none is named or the file named does not exist.
QString QuoteHtmlTemplate(TZubConfig &quotationConfig, bool order);

class TFileExportQuoteHtml : public TFileExportQuoteBase
{
public:
    TFileExportQuoteHtml();
    ~TFileExportQuoteHtml() override;

    void AddTypeFields(int exportType) override;
    // Creates the page; false with "!!Keine HTML-Vorlage definiert" in the
    // messages, and no page made, when the template does not exist.
    bool Open() override;
    void Close() override;
    bool Execute() override;
    QStringList SideFiles() const override { return m_sideFiles; }
    bool AddOrderExchangeFields(int exportType) override;

    QString TemplateName() const { return m_templateName; }
    void SetTemplateName(const QString &name) { m_templateName = name; }

    // One template line with its markers replaced.
    QString SubstituteLine(const QString &line);

private:
    void RunTemplate();
    QString ResolveText(const QString &text);
    QString ResolveLogoTag(const QString &tag);
    // Copies the logo beside the page; its file name.
    QString CopyLogo(const QString &logo);
    void WriteItemTable();
    void WriteChargesTable();
    void WriteRow(const QString &cell, const QStringList &texts);

    QString m_templateName;
    QStringList m_sideFiles;
    std::unique_ptr<TUnicodeFileReader> m_reader;
    std::unique_ptr<TUnicodeFileWriter> m_writer;
};
