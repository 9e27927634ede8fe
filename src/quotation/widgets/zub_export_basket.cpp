/*
 * Lets the user choose how a quote or order is exported, writes the files and mails them on
 * request. ExportQuotation drives it: the dialog yields the type and the e-mail choice, then a
 * TQuotationExport settles the file name, and both formats meet in WriteExport. There the
 * exporter, the order-exchange file and the mail follow one another, each only after the one
 * before succeeded, with cleanup and error message at the end. The list of written files and the
 * mail folder live in the run object because the cleanup works from them.
 */
#include "quotation/widgets/zub_export_basket.h"

#include "quotation/zub_file_export_quote.h"
#include "quotation/zub_file_export_quote_html.h"
#include "quotation/zub_order_data.h"
#include "quotation/zub_order_exchange_file.h"
#include "quotation/zub_quotation_addresses.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "exchange/zub_file_exporter.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"
#include "orders/zub_email.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_lists.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QUuid>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- the dialog ----------------------------------------------------------------------

TFormExportBasket::TFormExportBasket(QWidget *owner, TZubConfig &quotationConfig)
    : TZubForm(owner)
{
    setObjectName(u"FormExportBasket"_s);
    SetCaption(TranslateW(u"!!Export"_s));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Title = new TQKTitle(this);
    Title->setObjectName(u"Title"_s);
    Title->SetAlign(TQKTitle::alTop);
    Title->SetTitleStyle(tsFlat);
    Title->SetCaption(TranslateW(u"!!Export aus dem Angebotssytem"_s));
    Title->setFixedHeight(ScaleValue(50));
    layout->addWidget(Title);

    auto *panel = new QWidget(this);
    panel->setObjectName(u"Panel"_s);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(ScaleValue(8), ScaleValue(8), ScaleValue(8), ScaleValue(8));
    Rg_Export = Translated(new QGroupBox(panel), u"!!Speichern als "_s);
    Rg_Export->setObjectName(u"Rg_Export"_s);
    auto *group = new QVBoxLayout(Rg_Export);
    // The position in Rg_ExportItems doubles as the export type, both for the preset below and in
    // OkClick. A type that is not offered is therefore disabled but still gets its button; leaving
    // it out would shift the types behind it.
    for (int i = qetHtml; i <= qetText; ++i) {
        auto *radio = new QRadioButton(ExportTypeCaption(i), Rg_Export);
        radio->setObjectName(u"Rg_Export"_s + QString::number(i));
        radio->setEnabled(IsExportTypeOffered(i));
        group->addWidget(radio);
        Rg_ExportItems.append(radio);
    }
    panelLayout->addWidget(Rg_Export);
    cb_Email = Translated(new QCheckBox(panel), u"!!erzeuge E-Mail"_s);
    cb_Email->setObjectName(u"cb_Email"_s);
    panelLayout->addWidget(cb_Email);
    panelLayout->addStretch(1);
    layout->addWidget(panel, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { OkClick(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);
    resize(ScaleValue(340), ScaleValue(280));

    // The stored number serves as an index, so its range is checked first. With a value such as 7
    // no button is preselected, and OK without a choice then keeps type 2.
    const int preset = quotationConfig.ReadInteger(u"QUOTATION\\Export\\Type"_s, qetText);
    if (preset >= qetHtml && preset <= qetText)
        Rg_ExportItems[preset]->setChecked(true);
}

bool TFormExportBasket::WithEmail() const
{
    return cb_Email->isChecked();
}

// The choice has to be in m_exportType before accept, as the caller reads it once the dialog has
// closed. With no button checked the loop changes nothing.
void TFormExportBasket::OkClick()
{
    for (int i = 0; i < Rg_ExportItems.size(); ++i) {
        if (Rg_ExportItems[i]->isChecked())
            m_exportType = i;
    }
    accept();
}

// --- the export run ------------------------------------------------------------------

TQuotationExport::TQuotationExport(
    QWidget *owner, TOrder &order, int kind, TZubDbsBase &quotationDbs, TZubConfig &catalogueConfig)
    : m_owner(owner)
    , m_order(order)
    , m_kind(kind)
    , m_dbs(quotationDbs)
    , m_config(catalogueConfig)
{
}

// Removes nothing from the disk: files handed to the desktop's mail client must outlive this
// object, and WriteExport has already dealt with the other mailed files.
TQuotationExport::~TQuotationExport() = default;

// The name is tested again after the conversion because it may still be invalid or blank; the
// fallback keeps the proposed file name from starting with an empty part.
QString TQuotationExport::UserPart() const
{
    QString user = m_kind == 0 ? m_order.QuoteFinishUser() : m_order.OrderFinishUser();
    if (!IsValidFileName(user))
        user = MakeValidFileName(user);
    if (!IsValidFileName(user) || user.trimmed().isEmpty())
        user = u"U"_s;
    return user;
}

QString TQuotationExport::MailFolder()
{
    // the private folder of the desktop's mail attachments, kept until the
    // program ends; a folder of this export's own inside it
    if (m_mailFolder.isEmpty())
        m_mailFolder = NewDesktopMailAttachmentFolder();
    return m_mailFolder;
}

// For user U and display id 4711 a quote gives U_Q_4711_header.txt or U_Q_html_4711.htm, an order
// has O in place of Q. With e-mail the Q or O gives way to 32 hexadecimal digits, as in
// U_<digits>_4711_header.txt, so repeated exports into the same mail folder do not collide. Each
// call with e-mail therefore returns a different name; call it once per export and keep the
// result.
QString TQuotationExport::ProposedFileName(bool html)
{
    const QString user = UserPart();
    const QString dispId = m_order.DispId();
    if (WithEmail) {
        const QString guid = QUuid::createUuid().toString(QUuid::Id128).toUpper();
        return MailFolder() + u'/' + user + u'_' + guid
            + (html ? u"_html_"_s + dispId + u".htm"_s : u'_' + dispId + u"_header.txt"_s);
    }
    const QString folder = QFileInfo(m_dbs.GetConfig().GetConfigFileName()).absolutePath();
    const QString prefix = user + (m_kind == 0 ? u"_Q_"_s : u"_O_"_s);
    return folder + u'/' + prefix
        + (html ? u"html_"_s + dispId + u".htm"_s : dispId + u"_header.txt"_s);
}

bool TQuotationExport::ExportAsText()
{
    QString fileName = ProposedFileName(false);
    // The proposal supplies the start folder and the name the dialog may replace. With e-mail the
    // condition stops at its first operand, so no dialog appears and the proposed name is used.
    if (!WithEmail
        && !SaveFileDialog(m_owner, u".txt"_s, TranslateW(u"!!Textdateien (*.txt)|*.txt"_s), 1,
            QFileInfo(fileName).absolutePath(), QString(), fileName, ofOverwritePrompt))
        return false;
    return WriteTextExport(fileName);
}

bool TQuotationExport::ExportAsHtml()
{
    QString fileName = ProposedFileName(true);
    if (!WithEmail
        && !SaveFileDialog(m_owner, u".htm"_s, TranslateW(u"!!HTML-Dateien (*.htm*)|*.htm*"_s), 1,
            QFileInfo(fileName).absolutePath(), QString(), fileName, ofOverwritePrompt))
        return false;
    return WriteHtmlExport(fileName);
}

bool TQuotationExport::WriteTextExport(const QString &fileName)
{
    return WriteExport(fileName, false);
}

bool TQuotationExport::WriteHtmlExport(const QString &fileName)
{
    return WriteExport(fileName, true);
}

bool TQuotationExport::WriteExport(const QString &fileName, bool html)
{
    // Checked before m_files is touched, so a refused name leaves the list of the previous export
    // as it was. Case does not matter: QUOTE.TXT passes for the text export.
    if (QFileInfo(fileName).suffix().toLower() != (html ? u"htm"_s : u"txt"_s)) {
        ShowInfo(TranslateW(u"!!Falsche Dateierweiterung"_s));
        return false;
    }
    std::unique_ptr<TFileExportQuoteBase> exporter;
    if (html)
        exporter = std::make_unique<TFileExportQuoteHtml>();
    else
        exporter = std::make_unique<TFileExportQuoteTxt>();
    exporter->SetFileName(fileName);
    m_files = { fileName };
    exporter->SetConfig(&m_config);
    exporter->SetDatabase(&m_dbs);
    exporter->OrderData().Stage = quint8(m_kind);
    // Load receives the order's id and not m_order, while the exchange file and the mail addresses
    // are taken from m_order; both have to describe the same order.
    exporter->OrderData().Load(m_order.Id(), m_config, &m_dbs);

    bool result = exporter->Execute();
    // The further names are collected even when Execute failed, so that DeleteMailedFiles also
    // finds what a broken-off e-mail export left behind.
    if (!html)
        m_files.append(exporter->GetFileName());
    else
        m_files.append(exporter->SideFiles());
    if (result)
        result = WriteOrderExchangeFile(
            m_kind, m_order, *exporter, m_files, m_dbs.GetConfig(), Plugins);
    // Entered after a failure too, because the files in the mail folder must go then as well. They
    // stay in one case only: everything succeeded and the desktop's client took the mail. The flag
    // is reset first so that an earlier mail cannot keep the files of this one.
    if (WithEmail) {
        m_handedToClient = false;
        if (result)
            result = SendExportMail(*exporter, m_files);
        // the desktop's mail client reads the attachments after the hand-over
        if (!(result && m_handedToClient))
            DeleteMailedFiles();
    }
    if (!result)
        ShowExportErrors(*exporter);
    return result;
}

void TQuotationExport::DeleteMailedFiles()
{
    // only what this export wrote into its own folder goes; a file whose name
    // a plug-in chose elsewhere stays for the plug-in
    if (m_mailFolder.isEmpty())
        return;
    // The closing slash makes the prefix test match whole folder names: without it, a file in
    // /tmp/mail12 would count as lying in /tmp/mail1.
    const QString folder = QDir(m_mailFolder).absolutePath() + u'/';
    for (const QString &file : std::as_const(m_files)) {
        if (QFileInfo(file).absoluteFilePath().startsWith(folder))
            QFile::remove(file);
    }
    // the folder goes with its last file; the next mail gets a new one
    if (QDir().rmdir(m_mailFolder))
        m_mailFolder.clear();
}

// A quote goes to the delivery address and an order to the receiver address. An address without
// e-mail is replaced by the one stored for the matching user, dealer or supplier in the quotation
// database. A false result makes WriteExport delete the files and show the error.
bool TQuotationExport::SendExportMail(TFileExportQuoteBase &exporter, const QStringList &files)
{
    if (!m_order.IsQuoteFinished() && !m_order.IsOrderFinished())
        return false;
    TQKEmail email(&m_config);
    email.DefaultEmailSystem = qkdMapi;
    email.Options = qkeSetupOnFirstTime;
    const auto addressEmail
        = [](const TZubBestAdress &address) { return address.GetField(AdrEmail).trimmed(); };
    email.HdrFrom = addressEmail(m_order.SenderAddress);
    if (email.HdrFrom.isEmpty())
        email.HdrFrom = GetUserAddressEmail(m_order.DealerId(), m_order.DealerAddressId(), m_dbs);
    if (m_kind == 0) {
        email.HdrBetreff = TranslateW(u"!!Angebot automatisch erzeugt"_s);
        email.HdrTo = addressEmail(m_order.DeliveryAddress);
        if (email.HdrTo.isEmpty())
            email.HdrTo = GetUserAddressEmail(m_order.UserId(), m_order.DeliveryId(), m_dbs);
    } else {
        email.HdrBetreff = TranslateW(u"!!Bestellung automatisch erzeugt"_s);
        email.HdrTo = addressEmail(m_order.ReceiverAddress);
        if (email.HdrTo.isEmpty())
            email.HdrTo
                = GetUserAddressEmail(m_order.SupplierId(), m_order.SupplierAddressId(), m_dbs);
    }
    exporter.WriteSummary(email.EmailText);
    email.EmailFiles = files;
    const bool sent = email.Send(true);
    // Decides whether WriteExport may delete the attachments. The system is asked for after
    // sending, since the one set above is only a default.
    m_handedToClient = sent && email.GetEmailSystem() == qkdMapi;
    // GetFieldNames is the list ShowExportErrors prints, so the mail error reaches the user
    // through the same message as the exporter's own errors.
    if (!sent && !email.LastError.isEmpty())
        exporter.GetFieldNames().append(email.LastError);
    return sent;
}

void TQuotationExport::ShowExportErrors(TFileExportQuoteBase &exporter)
{
    QStringList messages;
    for (const QString &message : exporter.GetFieldNames())
        messages.append(TranslateW(message));
    ShowError(
        TranslateW(u"!!Export abgebrochen"_s) + u": "_s + u"\r\n\r\n"_s + messages.join(u'\n'));
}

// --- the entry -----------------------------------------------------------------------

bool ExportQuotation(QWidget *mainPage, TOrder &order, int kind, TZubDbsBase &quotationDbs,
    TZubConfig &catalogueConfig)
{
    if (IsNonInteractive())
        return false; // nobody can choose: as cancelled
    TFormExportBasket dialog(mainPage, quotationDbs.GetConfig());
    if (dialog.ShowModal() != QDialog::Accepted)
        return false;
    TQuotationExport run(mainPage, order, kind, quotationDbs, catalogueConfig);
    run.WithEmail = dialog.WithEmail();
    // The cast gives null when the page is no TZubForm, and the global manager then steps in, as
    // it does for a page without a manager of its own.
    auto *page = qobject_cast<TZubForm *>(mainPage);
    run.Plugins = page ? page->GetApiPluginManagerOrNil() : nullptr;
    if (!run.Plugins)
        run.Plugins = GetGlobalApiPluginManager();
    bool result = false;
    switch (dialog.ExportType()) {
    case qetHtml:
        result = run.ExportAsHtml();
        break;
    case qetText:
        result = run.ExportAsText();
        break;
    default:
        throw QKException(u"not supported"_s);
    }
    // No message for a false result here: the user cancelled the save dialog, or WriteExport has
    // already reported the reason.
    if (result)
        ShowInfo(TranslateW(u"!!Export abgeschlossen!"_s));
    return result;
}
