/*
 * Builds the settings window of the quotation system and two of its pages, the export settings and
 * the dealer logo. The window keeps its pages in a list in button order: a page loads its data
 * when it is first shown, stays alive while others are shown, and is saved when the window closes,
 * provided it was loaded. There is no cancel path, so every way of closing handled here saves. The
 * two pages remember the field contents that loading produced and write back only what differs
 * from them. Their values live in the quotation configuration, while the window takes its help
 * file from the catalogue configuration.
 */
#include "quotation/widgets/zub_quotation_settings.h"

#include "quotation/widgets/zub_additional_charges_form.h"
#include "quotation/widgets/zub_address_manager.h"
#include "quotation/widgets/zub_config_rabatt.h"
#include "quotation/widgets/zub_list_edit_config.h"
#include "quotation/widgets/zub_pricing_config.h"
#include "quotation/zub_quotation_config_batch.h"
#include "quotation/zub_template_editor.h"

#include "config/zub_config.h"
#include "foundation/gui/zub_open_document.h"
#include "orders/zub_order_records.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The constant shares its name with the member function ExportType, so the members reach it as
// ::ExportType; without the colons they would name the function.
const QString ExportType = u"QUOTATION\\Export\\Type"_s;
const QString EditorKey = u"QUOTATION\\Export\\HTML\\Editor"_s;
const QString QuoteTemplateKey = u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s;
const QString OrderTemplateKey = u"QUOTATION\\Export\\HTML\\OrderTemplate"_s;
const QString DealerLogoKey = u"QUOTATION\\Misc\\DealerLogo"_s;

} // namespace

// The folder sits next to the quotation's configuration file: a configuration in C:/data gives
// C:/data/html. It is created when it is not there yet, and the path is returned without a
// trailing slash, which callers add when they need one.
QString QuotationHtmlFolder(TZubConfig &quotationConfig)
{
    const QString folder
        = QFileInfo(quotationConfig.GetConfigFileName()).absolutePath() + u"/html"_s;
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

// ---------------------------------------------------------------------------
// Export settings

TFormExportConfig::TFormExportConfig(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormExportConfig"_s);
    SetTitle(TranslateW(u"!!Einstellungen zum Export aus dem Angebotssystem"_s));
    setWindowTitle(Title());
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(u"PageControl"_s);
    layout->addWidget(tabs);

    auto *general = new QWidget(tabs);
    auto *generalLayout = new QVBoxLayout(general);
    auto *group = Translated(new QGroupBox(general), u"!!Standard"_s);
    group->setObjectName(u"RG_Export"_s);
    auto *groupLayout = new QVBoxLayout(group);
    const QString types[] = { u"HTML"_s, u"XML"_s, TranslateW(u"!!Text"_s) };
    // The position of a radio button is the number stored in the configuration: 0 for HTML, 1 for
    // XML, 2 for text. Reordering the captions would change the meaning of stored settings.
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(types[i], group);
        radio->setObjectName(u"RG_Export"_s + QString::number(i));
        // XML cannot be chosen by the user, but a stored 1 still checks its button in LoadData, so
        // the value is shown and kept.
        radio->setEnabled(i != 1);
        groupLayout->addWidget(radio);
        RG_Export.append(radio);
    }
    generalLayout->addWidget(group);
    generalLayout->addStretch(1);
    tabs->addTab(general, TranslateW(u"!!Allgemein"_s));

    auto *html = new QWidget(tabs);
    auto *form = new QFormLayout(html);
    const auto fileEdit = [html](const QString &name, const QString &filter) {
        auto *edit = new TQKFileNameEdit(html);
        edit->setObjectName(name);
        edit->Filter = TranslateW(filter);
        return edit;
    };
    FNE_Quote = fileEdit(u"FNE_Quote"_s, u"!!HTML-Dateien (*.htm*)|*.htm*"_s);
    FNE_Order = fileEdit(u"FNE_Order"_s, u"!!HTML-Dateien (*.htm*)|*.htm*"_s);
    FNE_Notepad = fileEdit(u"FNE_Notepad"_s, u"!!Programmname (*.exe)|*.exe"_s);
    btn_Quote = Translated(new QPushButton(html), u"!!Bearbeiten"_s);
    btn_Quote->setObjectName(u"btn_Quote"_s);
    Btn_Order = Translated(new QPushButton(html), u"!!Bearbeiten"_s);
    Btn_Order->setObjectName(u"Btn_Order"_s);
    // Adds the caption on a line of its own and the edit below it. The button is optional; the
    // editor row passes nullptr and the edit takes the full width.
    const auto row = [form, html](const QString &caption, QWidget *edit, QWidget *button) {
        auto *line = new QHBoxLayout;
        line->addWidget(edit, 1);
        if (button)
            line->addWidget(button);
        form->addRow(new QLabel(caption, html));
        form->addRow(line);
    };
    row(TranslateW(u"!!HTML - Vorlage für Angebot"_s), FNE_Quote, btn_Quote);
    row(TranslateW(u"!!HTML - Vorlage für  Bestellung"_s), FNE_Order, Btn_Order);
    row(TranslateW(u"!!Editor für HTML-Dateien"_s), FNE_Notepad, nullptr);
    tabs->addTab(html, TranslateW(u"!!HTML-Export"_s));

    connect(btn_Quote, &QPushButton::clicked, this, [this] { EditTemplateOf(FNE_Quote); });
    connect(Btn_Order, &QPushButton::clicked, this, [this] { EditTemplateOf(FNE_Order); });
    // the template edits browse in the HTML folder, which exists from now on
    try {
        const QString folder = QuotationHtmlFolder(*GetSecondConfig());
        FNE_Quote->InitialDir = folder;
        FNE_Order->InitialDir = folder;
    } catch (const std::exception &) {
        // a page without a quotation configuration (never in the program)
    }
    InitForm();
}

TFormExportConfig::~TFormExportConfig() = default;

// The index of the checked button, or -1 when none is checked, which happens when the stored type
// is outside 0 to 2.
int TFormExportConfig::ExportType() const
{
    for (int i = 0; i < RG_Export.size(); ++i) {
        if (RG_Export[i]->isChecked())
            return i;
    }
    return -1;
}

void TFormExportConfig::LoadData()
{
    TZubConfig *quotation = GetSecondConfig();
    // A missing entry reads as 2, text. A stored 7, say, checks no button on a fresh page, so the
    // remembered type becomes -1 and SaveData sees no change until the user picks one.
    const int type = quotation->ReadInteger(::ExportType, 2);
    if (type >= 0 && type <= 2)
        RG_Export[type]->setChecked(true);
    // The default for both templates is the folder itself with a trailing slash, not a file in it.
    const QString folder = QuotationHtmlFolder(*quotation) + u'/';
    FNE_Notepad->SetText(quotation->ReadFileName(EditorKey, QString()));
    FNE_Quote->SetText(quotation->ReadFileName(QuoteTemplateKey, folder));
    FNE_Order->SetText(quotation->ReadFileName(OrderTemplateKey, folder));
    // Remembered from the controls and not from the configuration, so anything the edits do to a
    // text when it is set does not count as a change by the user.
    m_shownType = ExportType();
    m_shownFiles = { FNE_Notepad->Text(), FNE_Quote->Text(), FNE_Order->Text() };
}

void TFormExportConfig::SaveData()
{
    // only what the user changed: a default shown stays unstored, a stored
    // type the page cannot select stays as it is
    TZubConfig *quotation = GetSecondConfig();
    TQuotationConfigBatch batch(*quotation);
    if (ExportType() != m_shownType)
        quotation->WriteInteger(::ExportType, ExportType());
    // The order here must match the order in which m_shownFiles is filled, since the two are
    // compared by index.
    const std::pair<QString, TQKFileNameEdit *> files[]
        = { { EditorKey, FNE_Notepad }, { QuoteTemplateKey, FNE_Quote },
              { OrderTemplateKey, FNE_Order } };
    for (int i = 0; i < int(std::size(files)); ++i) {
        const QString text = files[i].second->Text();
        // A file without a remembered text counts as changed and is written.
        if (i < m_shownFiles.size() && text == m_shownFiles.at(i))
            continue;
        quotation->WriteFileName(files[i].first, text);
    }
    // The saved state becomes the new basis, so a second save without further edits writes
    // nothing.
    m_shownType = ExportType();
    m_shownFiles = { FNE_Notepad->Text(), FNE_Quote->Text(), FNE_Order->Text() };
}

// Uses the editor and template paths as they stand in the fields now, saved or not.
bool TFormExportConfig::EditTemplateOf(TQKFileNameEdit *edit)
{
    return EditTemplate(FNE_Notepad->Text(), edit->Text());
}

// ---------------------------------------------------------------------------
// Dealer logo

TFormQuoteMiscConfig::TFormQuoteMiscConfig(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormQuoteMiscConfig"_s);
    SetTitle(TranslateW(u"!!Sonstiges"_s));
    auto *layout = new QVBoxLayout(this);
    auto *group = Translated(new QGroupBox(this), u"!!Firmenlogo"_s);
    auto *groupLayout = new QVBoxLayout(group);
    Image = new QLabel(group);
    Image->setObjectName(u"Image"_s);
    Image->setMinimumSize(200, 120);
    Image->setAlignment(Qt::AlignCenter);
    Image->setFrameShape(QFrame::StyledPanel);
    groupLayout->addWidget(Image, 1);
    edtLogoFile = new TQKFileNameEdit(group);
    edtLogoFile->setObjectName(u"edtLogoFile"_s);
    edtLogoFile->Filter = TranslateW(
        u"!!Dateien (*.bmp, *.jpg, *.jpeg, *.gif, *.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png"_s);
    groupLayout->addWidget(edtLogoFile);
    layout->addWidget(group, 1);
    // Typing or choosing another file refreshes the preview at once; the configuration is touched
    // only in SaveData.
    connect(edtLogoFile, &TQKFileNameEdit::Changed, this, &TFormQuoteMiscConfig::LoadPicture);
    InitForm();
}

TFormQuoteMiscConfig::~TFormQuoteMiscConfig() = default;

void TFormQuoteMiscConfig::LoadData()
{
    edtLogoFile->SetText(GetSecondConfig()->ReadFileName(DealerLogoKey, QString()));
    m_shownLogo = edtLogoFile->Text();
    LoadPicture();
}

void TFormQuoteMiscConfig::SaveData()
{
    if (edtLogoFile->Text() == m_shownLogo)
        return;
    TZubConfig *quotation = GetSecondConfig();
    TQuotationConfigBatch batch(*quotation);
    quotation->WriteFileName(DealerLogoKey, edtLogoFile->Text());
    m_shownLogo = edtLogoFile->Text();
}

// Answers from the preview: true only if the last LoadPicture could read its file, since a failed
// read clears the label.
bool TFormQuoteMiscConfig::HasPicture() const
{
    return !Image->pixmap().isNull();
}

void TFormQuoteMiscConfig::LoadPicture()
{
    // an unreadable file only clears the preview
    QImageReader reader(edtLogoFile->Text());
    // Applies the orientation stored in the image, so photographs taken sideways appear upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        Image->clear();
        return;
    }
    // Fitted to the size the label has at this moment, keeping the proportions: in a label of 200
    // by 120, a picture of 800 by 400 becomes 200 by 100.
    Image->setPixmap(QPixmap::fromImage(
        picture.scaled(Image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// ---------------------------------------------------------------------------
// The window

TFormSettings::TFormSettings(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormSettings"_s);
    SetCaptionTranslated(this, u"!!Einstellungen"_s);
    auto *layout = new QHBoxLayout(this);
    auto *left = Translated(new QGroupBox(this), u"!!Einstellungen"_s);
    pnlButtons = left;
    pnlButtons->setObjectName(u"pnlButtons"_s);
    auto *buttons = new QVBoxLayout(pnlButtons);
    // The stretch comes before the help and close buttons. AddPage inserts its buttons above it,
    // so they gather at the top and these two stay at the bottom.
    buttons->addStretch(1);
    BtnHelp = Translated(new QPushButton(pnlButtons), u"!!Hilfe"_s);
    BtnHelp->setObjectName(u"BtnHelp"_s);
    btnClose = Translated(new QPushButton(pnlButtons), u"!!Schließen"_s);
    btnClose->setObjectName(u"btnClose"_s);
    buttons->addWidget(BtnHelp);
    buttons->addWidget(btnClose);
    layout->addWidget(pnlButtons);
    ImgMarker = new QLabel(this);
    ImgMarker->setObjectName(u"ImgMarker"_s);
    QImage marker;
    GetNamedPicture(u"ImgGreenMarker_12"_s, marker);
    if (!marker.isNull())
        ImgMarker->setPixmap(QPixmap::fromImage(marker));
    ImgMarker->hide();
    PanelDetail = new QGroupBox(this);
    PanelDetail->setObjectName(u"PanelDetail"_s);
    auto *detail = new QVBoxLayout(PanelDetail);
    detail->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PanelDetail, 1);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::buttonClicked, this, &TFormSettings::ShowPage);
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
    connect(BtnHelp, &QPushButton::clicked, this, &TFormSettings::HelpClick);

    m_helpFile = GetConfig()->ReadFileName(u"HELPFILES\\QUOTATION\\HelpFileSettings"_s, QString());
    BtnHelp->setEnabled(!m_helpFile.isEmpty() && QFileInfo(m_helpFile).isFile());

    // The dealer, customer and supplier pages are one class; the user type set here, before any
    // loading, tells them apart.
    const auto addresses = [this](int type) {
        auto *page = new TFormAddresses(this);
        page->SetUserType(type);
        return page;
    };
    AddPage(u"!!Händler"_s, addresses(UserTypeDealer));
    AddPage(u"!!Kunde"_s, addresses(UserTypeCustomer));
    AddPage(u"!!Lieferanten"_s, addresses(UserTypeSupplier));
    AddPage(u"!!Zusatzkosten"_s, new TFormAdditionalCharges(this));
    AddPage(u"!!Preis-Konfiguration"_s, new TFormPricingConfig(this));
    auto *discounts = new TFormConfigRabatt(this);
    discounts->SetMode(TFormConfigRabatt::ModeQuote);
    AddPage(u"!!Rabatt"_s, discounts);
    AddPage(u"!!Auswahllisten"_s, new TfrmListEditConfig(this));
    AddPage(u"!!Export"_s, new TFormExportConfig(this));
    AddPage(u"!!Sonstiges"_s, new TFormQuoteMiscConfig(this));
    resize(900, 560);
    InitForm();
}

// Deleting a page also takes it out of its Qt parent, so the parent's own cleanup does not delete
// it a second time. An entry without a page holds nullptr, for which delete does nothing.
TFormSettings::~TFormSettings()
{
    // the pages go before the panel that shows one of them
    for (TPageEntry &entry : m_pages)
        delete entry.Page;
}

// The list size before the append serves as object name suffix, layout position and group id, so
// the first page gets 0 for all three. The append must therefore stay last. Without a page the
// button is disabled and shows the missing text as its tool tip, but still takes its place in the
// list.
void TFormSettings::AddPage(const QString &caption, TBrovanOptForm *page, const QString &missing)
{
    auto *button = new QPushButton(TranslateW(caption), pnlButtons);
    button->setObjectName(u"btnPage"_s + QString::number(m_pages.size()));
    button->setCheckable(true);
    auto *buttons = qobject_cast<QVBoxLayout *>(pnlButtons->layout());
    buttons->insertWidget(int(m_pages.size()), button);
    if (page) {
        m_group->addButton(button, int(m_pages.size()));
        page->hide();
        page->SetEmbedded(true);
    } else {
        button->setEnabled(false);
        button->setToolTip(TranslateW(missing));
    }
    m_pages.append({ button, page, false });
}

// Null until ShowPage has shown a first page.
TBrovanOptForm *TFormSettings::CurrentPage() const
{
    return m_current >= 0 ? m_pages[m_current].Page : nullptr;
}

void TFormSettings::ShowPage(QAbstractButton *button)
{
    int index = -1;
    for (int i = 0; i < m_pages.size() && index < 0; ++i) {
        if (m_pages[i].Button == button)
            index = i;
    }
    if (index < 0 || !m_pages[index].Page)
        return;
    // A reference into m_pages, so nothing called from here on may add a page: growing the list
    // could move the entries.
    TPageEntry &entry = m_pages[index];
    PanelDetail->setTitle(button->text());
    // Needed when showEvent calls this without a click. It does not call ShowPage again, because
    // the group's buttonClicked signal reports clicks only.
    button->setChecked(true);
    // The button's geometry is relative to pnlButtons, so the marker must be its child for the
    // position to fit. With the button's centre at y 42 and a marker 12 high, it lands at y 36.
    // Changing the parent hides a widget, hence the show afterwards.
    ImgMarker->setParent(pnlButtons);
    ImgMarker->move(2, button->geometry().center().y() - ImgMarker->height() / 2);
    ImgMarker->show();
    ImgMarker->raise();
    if (!entry.Loaded) {
        entry.Loaded = true;
        entry.Page->LoadData();
    }
    if (m_current >= 0 && m_current != index) {
        TBrovanOptForm *previous = m_pages[m_current].Page;
        PanelDetail->layout()->removeWidget(previous);
        previous->hide();
    }
    m_current = index;
    // Pages start as children of the window. The Qt::Widget flag makes the form an ordinary child
    // widget inside the panel, and since setParent hides it, the show at the end is required.
    if (entry.Page->parentWidget() != PanelDetail)
        entry.Page->setParent(PanelDetail, Qt::Widget);
    // A page left earlier was taken out of the layout and must go in again; clicking the current
    // page's button finds it there and adds nothing.
    if (PanelDetail->layout()->indexOf(entry.Page) < 0)
        PanelDetail->layout()->addWidget(entry.Page);
    entry.Page->show();
}

void TFormSettings::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    // Opens the first page on the first show only; a later show keeps the current page.
    if (m_current < 0 && !m_pages.isEmpty() && m_pages.first().Page)
        ShowPage(m_pages.first().Button);
}

// Both closeEvent and done come here before handing on to the base class, and the flag makes the
// second call do nothing. It is not reset, so one window object saves once.
void TFormSettings::SaveAll()
{
    if (m_saved)
        return;
    m_saved = true;
    TWaitCursor wait;
    TZubConfig *quotation = GetSecondConfig();
    TZubConfig *catalogue = GetConfig();
    // the catalogue's batch ends first
    TQuotationConfigBatch quotationBatch(*quotation);
    // Locals are destroyed in reverse order of declaration, so swapping these two would swap the
    // order in which the batches end.
    TQuotationConfigBatch catalogueBatch(*catalogue);
    for (const TPageEntry &entry : std::as_const(m_pages)) {
        // A page never opened still has the contents its constructor gave it, not the stored ones,
        // so it must not be saved.
        if (entry.Page && entry.Loaded)
            entry.Page->Save();
    }
}

void TFormSettings::closeEvent(QCloseEvent *event)
{
    SaveAll();
    TZubForm::closeEvent(event);
}

void TFormSettings::done(int result)
{
    SaveAll();
    TZubForm::done(result);
}

void TFormSettings::HelpClick()
{
    // The file is checked again because it may have gone since the constructor enabled the button.
    // Only a PDF is opened, whatever the case of its suffix; anything else gets the error message.
    if (QFileInfo(m_helpFile).isFile() && QFileInfo(m_helpFile).suffix().toLower() == u"pdf"_s) {
        OpenDocument(m_helpFile);
        return;
    }
    NotifyUser(TranslateW(u"!!Dokument nicht gefunden"_s) + u'\n' + m_helpFile, mtError);
}

// A new window for each call, so pages load afresh and the save flag starts unset.
void ShowQuotationSettings(TZubForm *page)
{
    TFormSettings window(page);
    window.ShowModal();
}
