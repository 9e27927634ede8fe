#pragma once

// The export of a finished quote or order from the quotation page: the
// dialog that chooses the export type (HTML or text; XML is shown but
// cannot be chosen) and whether the result goes out by e-mail, and the run
// that writes the files beside the quotation project file (after a save
// dialog) or, for e-mail, into a private temporary folder, writes the
// order-exchange file of an order and mails the files with the plain-text
// summary as body. Files handed to the desktop's mail client stay until the
// program ends (the client reads them later), in the folder the program
// keeps for such attachments; files sent over SMTP are deleted once sent.

#include "ui/widgets/zub_form.h"

#include <QList>
#include <QStringList>

#include <memory>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class TAPIPluginManager;
class TFileExportQuoteBase;
class TOrder;
class TQKButtonPanel;
class TQKTitle;
class TZubConfig;
class TZubDbsBase;

class TFormExportBasket : public TZubForm
{
    Q_OBJECT

public:
    // The preselected type is QUOTATION\Export\Type of the quotation
    // configuration when it lies between 0 and 2.
    TFormExportBasket(QWidget *owner, TZubConfig &quotationConfig);

    // The type chosen with OK (2 until then): 0 HTML, 1 XML, 2 text.
    int ExportType() const { return m_exportType; }
    bool WithEmail() const;

    TQKTitle *Title = nullptr;
    QGroupBox *Rg_Export = nullptr;
    QList<QRadioButton *> Rg_ExportItems;
    QCheckBox *cb_Email = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void OkClick();

    int m_exportType = 2;
};

// One export of a quote (kind 0) or an order (kind 1) of the quotation
// database.
class TQuotationExport
{
public:
    TQuotationExport(QWidget *owner, TOrder &order, int kind, TZubDbsBase &quotationDbs,
        TZubConfig &catalogueConfig);
    ~TQuotationExport();
    TQuotationExport(const TQuotationExport &) = delete;
    TQuotationExport &operator=(const TQuotationExport &) = delete;

    bool WithEmail = false;
    // Asked for the order-exchange file's name; none: no such file.
    TAPIPluginManager *Plugins = nullptr;

    // The file name the export proposes: in the quotation project's folder,
    // or with e-mail in the private temporary folder.
    QString ProposedFileName(bool html);
    // Without e-mail the save dialog asks for the file (cancel: false).
    bool ExportAsText();
    bool ExportAsHtml();
    bool WriteTextExport(const QString &fileName);
    bool WriteHtmlExport(const QString &fileName);
    // Only for a finished quote or order; true once the mail was handed over.
    bool SendExportMail(TFileExportQuoteBase &exporter, const QStringList &files);
    void ShowExportErrors(TFileExportQuoteBase &exporter);
    // The files the last export wrote and mailed or kept.
    const QStringList &Files() const { return m_files; }

private:
    bool WriteExport(const QString &fileName, bool html);
    // The user part of the file names: the finishing user, made file-name
    // safe, "U" when nothing is left.
    QString UserPart() const;
    QString MailFolder();
    void DeleteMailedFiles();
    // The last mail went to the desktop's mail client, which reads the files later.
    bool m_handedToClient = false;

    QWidget *m_owner;
    TOrder &m_order;
    int m_kind;
    TZubDbsBase &m_dbs;
    TZubConfig &m_config;
    QStringList m_files;
    // This export's own folder for the mail's files.
    QString m_mailFolder;
};

// Runs the dialog modally, owned by the main page, and the chosen export of
// the order of that kind; the quotation database and the catalogue
// configuration come from the page. Cancel gives false; type XML raises
// "not supported". On success "!!Export abgeschlossen!" is shown.
bool ExportQuotation(QWidget *mainPage, TOrder &order, int kind, TZubDbsBase &quotationDbs,
    TZubConfig &catalogueConfig);
