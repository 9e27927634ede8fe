/*
 * Shows the order's addresses as a scrolling column of framed panels, one per address kind, and
 * keeps them in step with the configuration and the order header. A panel holds a current address,
 * an address book and a default address; its links open the edit dialog or the book grid, and the
 * result is written back to these three. Each change is reported to the tab, which lets billing
 * and delivery follow the sender and redraws. CreatePanels has to run before panels can be used;
 * LoadFromOrderHeader does this itself, and the other calls pass over kinds that have no panel.
 */
#include "orders/widgets/zub_best_adr_bar.h"

#include "orders/widgets/zub_address_book.h"
#include "orders/widgets/zub_address_dialog.h"

#include "config/zub_config.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_html_label.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The settings of a kind's caption and their source texts.
struct TKindCaption {
    QStringView Key;
    QStringView Source;
};
// Indexed directly by address kind, so the order of the entries must match the kind constants, and
// there must be an entry for each kind below AddressKindCount.
constexpr TKindCaption KindCaptions[] = {
    { u"DATABASE\\Bestellung\\TabEmpfaenger", u"!!Wo wird Bestellt" },
    { u"DATABASE\\Bestellung\\TabBesteller", u"!!Wer Bestellt" },
    { u"DATABASE\\Bestellung\\TabRech", u"!!Rechnungsadresse" },
    { u"DATABASE\\Bestellung\\TabLiefer", u"!!Lieferadresse" },
};

// The text lines of an address: its fields, and the prefix of a field.
struct TAddressLine {
    std::initializer_list<int> Fields;
    QStringView Prefix;
};
// AddressAsHtml and AddressAsText both walk this table, so display and clipboard share their line
// order. Fields in one entry are joined by blanks: zip, city and country form a single line. A
// prefix is translated when used and appears only in front of a value that is not empty.
const TAddressLine AddressLines[] = {
    { { AdrKndID }, {} },
    { { AdrName }, {} },
    { { AdrName2 }, {} },
    { { AdrContact }, {} },
    { { AdrStreet }, {} },
    { { AdrZip, AdrCity, AdrCountry }, {} },
    { { AdrPhone }, u"!!Tel:" },
    { { AdrFax }, u"!!Fax:" },
    { { AdrEmail }, {} },
    { { AdrUrl }, {} },
};

QString LinkHtml(const QString &picture, const QString &caption)
{
    // Both values go into one arg call, so a percent sign inside the caption is not taken for a
    // place marker. The caption is inserted as HTML without escaping.
    return u"<html><img src=\"%1\"> %2</html>"_s.arg(picture, caption);
}

// The pictures the address texts name: the spacer as itself, every other
// name as the error sign.
void AddressPicture(const QString &name, QImage &image)
{
    // The links draw their pictures through this function too, which is why their two names also
    // pass unchanged. A name such as cImgError, used for an empty address, ends up as the error
    // sign.
    GetNamedPng(name == u"ImgLeer"_s || name == u"ImgEdit"_s || name == u"ImgSelect"_s
            ? name
            : u"ImgError"_s,
        image);
}

TQKHtmlLabel *NewLink(QWidget *parent, const QString &name)
{
    auto *link = new TQKHtmlLabel(parent);
    link->setObjectName(name);
    link->SetAlignment(Qt::AlignLeft);
    link->SetImageNeeded(&AddressPicture);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

} // namespace

// --- one panel ----------------------------------------------------------------------------------

TBstAdressBar::TBstAdressBar(QWidget *parent)
    : QWidget(parent)
{
    // Grid layout: the check box lies across the top, the address text fills the left column over
    // three rows, and the links stand one below the other on the right. Row 3 takes the spare
    // height and keeps the links at the top.
    setObjectName(u"BstAdressBar"_s);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 4, 4);
    layout->setHorizontalSpacing(8);
    m_label = new TQKHtmlLabel(this);
    m_label->setObjectName(u"lbAdresse"_s);
    m_label->SetAlignment(Qt::AlignLeft);
    m_label->SetImageNeeded(&AddressPicture);
    m_editLink = NewLink(this, u"lnkAendern"_s);
    m_listLink = NewLink(this, u"lnkAuswahl"_s);
    m_sameAsBox = new QCheckBox(this);
    m_sameAsBox->setObjectName(u"cbWieBestelladresse"_s);
    m_sameAsBox->setVisible(false);
    layout->addWidget(m_sameAsBox, 0, 0, 1, 2);
    layout->addWidget(m_label, 1, 0, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_editLink, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_listLink, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(1, 1);

    m_menu = new QMenu(this);
    QAction *copy = Translated(m_menu->addAction(u"!!Adresse kopieren"_s), u"!!Adresse kopieren"_s);
    copy->setObjectName(u"miAdresseKopieren"_s);
    connect(copy, &QAction::triggered, this,
        [this] { QApplication::clipboard()->setText(AddressAsText()); });
    connect(m_editLink, &TQKHtmlLabel::Clicked, this, &TBstAdressBar::EditAddress);
    connect(m_listLink, &TQKHtmlLabel::Clicked, this, &TBstAdressBar::PickAddress);
    // The clicked signal comes from the user alone. SetSameAs calls setChecked, which would fire
    // toggled and lead back into this handler.
    connect(m_sameAsBox, &QCheckBox::clicked, this, [this](bool checked) {
        SetSameAs(checked);
        if (OnSameAsChanged)
            OnSameAsChanged(*this);
    });
    // Needs the links, the box and the menu, so it comes after all of them.
    TranslateCaptions();
}

TBstAdressBar::~TBstAdressBar() = default;

TZubConfig *TBstAdressBar::Config() const
{
    return m_config;
}

// Has to run before LoadSettings, which derives its configuration keys from the kind and uses the
// source text set here as the caption's fallback. A kind out of range leaves the caption empty.
// The check box is offered for billing and delivery only, the kinds that can follow the sender.
void TBstAdressBar::SetKind(int kind)
{
    m_current.Kind = quint8(kind);
    m_default.Kind = quint8(kind);
    m_caption.Clear();
    m_captionSource.clear();
    if (kind >= 0 && kind < AddressKindCount)
        m_captionSource = KindCaptions[kind].Source.toString();
    m_sameAsBox->setVisible(kind == AddressKindBilling || kind == AddressKindDelivery);
}

void TBstAdressBar::SetMode(int mode)
{
    m_mode = mode;
    UpdateControls();
}

// Reads caption, book, mandatory flags and default address, then chooses the address to show. The
// panel keeps a pointer to the configuration for Caption and PickAddress, so the configuration
// must live as long as the panel uses it.
void TBstAdressBar::LoadSettings(TZubConfig &config)
{
    m_config = &config;
    const int kind = Kind();
    if (kind >= 0 && kind < AddressKindCount)
        config.ReadMultiSprache(KindCaptions[kind].Key.toString(), m_caption, m_captionSource);
    m_book.Load(config, AddressBookKey(kind));
    m_book.LoadMandatory(config, AddressKindName(kind));
    m_default.LoadNumbered(config, kind, DefaultAddressPrefix(kind));
    // The first book entry is the starting choice. The default address replaces it only if the
    // user's address key does not exist and the default is not empty, so this step must come
    // second. With an empty book and no usable default the current address stays as it was.
    if (m_book.Count() > 0)
        m_current.Assign(*m_book.Items(0));
    if (!config.KeyExists(u"USER\\BestellAdressen"_s) && !m_default.IsEmpty())
        m_current.Assign(m_default);
    Refresh();
}

// The book is written only when its modified flag is set, so code that changes entries must set
// that flag. The default address is written on each call.
void TBstAdressBar::Save(TZubConfig &config, const QString &variant)
{
    Q_UNUSED(variant); // the tab marks no variant
    if (m_book.Modified())
        m_book.Save(config, AddressBookKey(Kind()));
    SaveDefault(config);
}

void TBstAdressBar::SaveDefault(TZubConfig &config)
{
    m_default.SaveNumbered(config, DefaultAddressPrefix(Kind()));
}

void TBstAdressBar::SetCurrent(const TZubBestAdress &address)
{
    m_current.Assign(address);
    Refresh();
}

// A panel that follows the sender is collapsed to its check box. Its customer number is then
// excluded from comparisons, since it may differ from the sender's; LoadFromOrderHeader lifts this
// before it compares afresh.
void TBstAdressBar::SetSameAs(bool flag)
{
    m_sameAs = flag;
    m_collapsed = flag;
    if (flag)
        m_current.ExcludedFields.set(size_t(AdrKndID));
    m_sameAsBox->setChecked(flag);
    Refresh();
}

int TBstAdressBar::FindMissingMandatoryField() const
{
    return m_current.FindMissingMandatoryField(m_book);
}

// Builds one picture and text per table line. With a zip of 12345 and a mandatory but empty city,
// the line shows the warning sign and 12345. If a whole line is empty, the captions of its
// mandatory fields are listed with a request to complete them; without mandatory fields the line
// is left out.
QString TBstAdressBar::AddressAsHtml() const
{
    QString text;
    for (const TAddressLine &line : AddressLines) {
        QStringList values;
        QStringList missing;
        for (int field : line.Fields) {
            const QString value = m_current.GetField(field).trimmed();
            if (!value.isEmpty()) {
                // Escaping keeps characters such as an ampersand or an angle bracket in an address
                // from being read as HTML.
                QString shown = value.toHtmlEscaped();
                if (!line.Prefix.isEmpty())
                    shown = TranslateW(line.Prefix.toString()) + u' ' + shown;
                values += shown;
            } else if (m_book.IsMandatory(field)) {
                missing += AddressFieldCaption(field);
            }
        }
        const QString joined = values.join(u' ');
        if (joined.isEmpty() && missing.isEmpty())
            continue;
        if (joined.isEmpty())
            text += AddressWarningPicture.toString() + missing.join(u", "_s) + u' '
                + TranslateW(u"!!ergänzen"_s);
        else
            text += (missing.isEmpty() ? AddressSpacerPicture : AddressWarningPicture).toString()
                + u' ' + joined;
        text += u"<BR>"_s;
    }
    // An empty address gets a single message in place of the lines, even if mandatory fields had
    // produced warnings above.
    if (m_current.IsEmpty() || text.trimmed().isEmpty())
        return u"<img src=\"cImgError\"> "_s + TranslateW(u"!!Adressfelder leer"_s);
    return text;
}

// The clipboard version: no pictures, no escaping and no hints about missing fields. Each line
// that has a value ends with a carriage return and line feed, the last one included.
QString TBstAdressBar::AddressAsText() const
{
    QString text;
    for (const TAddressLine &line : AddressLines) {
        QStringList values;
        for (int field : line.Fields) {
            const QString value = m_current.GetField(field).trimmed();
            if (value.isEmpty())
                continue;
            values += line.Prefix.isEmpty() ? value
                                            : TranslateW(line.Prefix.toString()) + u' ' + value;
        }
        if (!values.isEmpty())
            text += values.join(u' ') + u"\r\n"_s;
    }
    return text.isEmpty() ? TranslateW(u"!!Adressfelder leer"_s) : text;
}

// To be called after any change to the current address or the book. The links are updated too,
// because their visibility depends on missing fields and on the number of book entries.
void TBstAdressBar::Refresh()
{
    m_label->SetCaption(AddressAsHtml());
    // the panel keeps room for the whole text
    m_label->setMinimumSize(m_label->sizeHint());
    UpdateControls();
}

// Modes 0 and 1 normally forbid editing, but the link appears there as soon as a mandatory field
// is missing, so that the user can complete the address.
bool TBstAdressBar::EditLinkVisible() const
{
    return m_mode >= 2 || FindMissingMandatoryField() >= 0;
}

// With an empty book there is nothing to choose, whatever the mode. Modes 1, 4 and 5 have no list
// at all.
bool TBstAdressBar::ListLinkVisible() const
{
    return (m_mode == 0 || m_mode == 2 || m_mode == 3) && m_book.Count() > 0;
}

void TBstAdressBar::UpdateControls()
{
    m_label->setVisible(!m_collapsed);
    m_editLink->setVisible(!m_collapsed && EditLinkVisible());
    m_listLink->setVisible(!m_collapsed && ListLinkVisible());
}

// Gives the caption of a kind without needing a panel: the configured text in the viewer language,
// otherwise the translated source text. A kind out of range yields an empty string.
QString AddressKindTabCaption(TZubConfig &config, int kind)
{
    if (kind < 0 || kind >= AddressKindCount)
        return QString();
    TZubMultiSprache caption;
    const QString source = KindCaptions[kind].Source.toString();
    config.ReadMultiSprache(KindCaptions[kind].Key.toString(), caption, source);
    const QString text = caption.GetText(config.GetViewerLanguage());
    return text.isEmpty() ? TranslateW(source) : text;
}

// Before LoadSettings there is no configuration and the translated source text is used, as it is
// when the configured text is empty. The result starts with a blank.
QString TBstAdressBar::Caption() const
{
    QString caption
        = m_config != nullptr ? m_caption.GetText(m_config->GetViewerLanguage()) : QString();
    if (caption.isEmpty())
        caption = TranslateW(m_captionSource);
    return u' ' + caption;
}

// Runs again after a change of language. The minimum sizes are taken after the captions are set,
// as they depend on the new text.
void TBstAdressBar::TranslateCaptions()
{
    m_editLink->SetCaption(LinkHtml(u"ImgEdit"_s, TranslateW(u"!!Ändern"_s) + u"..."_s));
    m_listLink->SetCaption(LinkHtml(u"ImgSelect"_s, TranslateW(u"!!Auswahlliste"_s) + u"..."_s));
    SetCaptionTranslated(m_sameAsBox, u"!!Wie Bestelladresse"_s);
    m_editLink->setMinimumSize(m_editLink->sizeHint());
    m_listLink->setMinimumSize(m_listLink->sizeHint());
    if (!m_menu->actions().isEmpty())
        SetCaptionTranslated(m_menu->actions().constFirst(), u"!!Adresse kopieren"_s);
}

void TBstAdressBar::contextMenuEvent(QContextMenuEvent *event)
{
    // The position and the label's geometry are both in this widget's coordinates, so they can be
    // compared directly. A click beside the address text opens no menu.
    if (m_label->geometry().contains(event->pos()))
        m_menu->popup(event->globalPos());
}

// Edits a copy of the current address and takes it over only on OK. The dialog gets the panel's
// book for its mandatory flags. Refresh and OnChanged run after a cancelled edit as well, so a
// handler cannot conclude from the call that something changed.
void TBstAdressBar::EditAddress()
{
    TFormBestAdress dialog(this, TFormBestAdress::ModeDialog);
    dialog.SetKind(Kind());
    dialog.SetAddressList(&m_book);
    dialog.SetAddress(m_current);
    // no dialog waits for a user who is not there: the edit counts as cancelled
    if (IsNonInteractive())
        LogNonInteractive(dialog.windowTitle(), QString(), mrCancel);
    else if (dialog.ShowModal() == QDialog::Accepted) {
        TZubBestAdress edited;
        edited.Kind = m_current.Kind;
        dialog.GetAddress(edited);
        // Keeps the book free of duplicates. With entries A and B and A current, an edit to C
        // gives C and B; an edit to B leaves the book alone. If the current address is not in the
        // book, the edited one is appended. The search needs the old current address, so m_current
        // is replaced only afterwards.
        if (!m_book.Contains(edited)) {
            if (TZubBestAdress *entry = m_book.Find(m_current)) {
                // the book's entry of the current address becomes the new one
                entry->Assign(edited);
                m_book.SetModified(true);
            } else {
                m_book.AddCopy(edited);
                m_book.SetModified(true);
            }
        }
        m_current.Assign(edited);
    }
    Refresh();
    if (OnChanged)
        OnChanged(*this);
}

// Lets the user choose from the book in the grid window. On OK the grid's rows become the panel's
// book, and its current and default addresses are taken over; on cancel all three stay. Refresh
// and OnChanged follow in both cases.
void TBstAdressBar::PickAddress()
{
    TFormBestAdrGrid book(this);
    book.setWindowFlags(Qt::Dialog);
    book.SetKind(Kind());
    // The list link is shown in modes 0, 2 and 3 only: mode 0 opens the grid for choosing, modes 2
    // and 3 also allow editing there.
    book.SetMode(m_mode > 1 ? TFormBestAdrGrid::ModeEditChoose : TFormBestAdrGrid::ModeChoose);
    // The order counts. LoadData fills the grid from the configuration for the kind set before;
    // FillGrid then puts in the panel's own book, which may hold unsaved changes. MarkDefault
    // looks for a matching row and so needs the final rows.
    book.LoadData();
    book.FillGrid(m_book);
    book.MarkDefault(m_default);
    book.GridAdr->setColumnHidden(TFormBestAdrGrid::ColumnDefault, true);
    if (book.ShowModal() == QDialog::Accepted) {
        TBestAdressRecords picked;
        book.ReadGrid(picked);
        // the grid's rows, the kind's mandatory flags kept
        std::array<bool, AddressFieldCount> mandatory {};
        for (int i = 0; i < AddressFieldCount; ++i)
            mandatory[size_t(i)] = m_book.IsMandatory(i);
        m_book.Assign(picked);
        for (int i = 0; i < AddressFieldCount; ++i)
            m_book.SetMandatory(i, mandatory[size_t(i)]);
        // The book is only marked here and written by a later Save, whereas the default address
        // goes to the configuration at once.
        m_book.SetModified(true);
        m_current.Assign(book.CurrentAddress());
        m_default.Assign(book.DefaultAddress());
        if (m_config != nullptr)
            SaveDefault(*m_config);
    }
    Refresh();
    if (OnChanged)
        OnChanged(*this);
}

// --- the tab ------------------------------------------------------------------------------------

TFormBestAdrBar::TFormBestAdrBar(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormBestAdrBar"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    layout->addWidget(m_panelMain);
    auto *mainLayout = new QVBoxLayout(m_panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(m_panelMain);
    m_scroll->setObjectName(u"AdressenBar"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    mainLayout->addWidget(m_scroll);
    m_inner = new QWidget(m_scroll);
    m_innerLayout = new QVBoxLayout(m_inner);
    m_innerLayout->setContentsMargins(4, 0, 4, 4);
    m_innerLayout->setSpacing(0);
    // This stretch stays the last item of the layout and pushes the panels to the top; AddPanel
    // inserts in front of it.
    m_innerLayout->addStretch(1);
    m_scroll->setWidget(m_inner);
}

TFormBestAdrBar::~TFormBestAdrBar() = default;

// Builds the panels on first use; later calls return at once, so changed settings for delivery or
// billing do not add or remove panels. Receiver and sender are created in every case, which lets
// other methods use those two without a check once this has run.
void TFormBestAdrBar::CreatePanels()
{
    if (m_created)
        return;
    m_created = true;
    TZubConfig &config = *GetConfig();
    // While the counter is above zero, Layout does nothing. SyncSameAs can thus run during the
    // setup, and the panels are redrawn once by the Layout call at the end.
    ++m_updateCount;
    const bool delivery = config.ReadBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, false);
    const bool billing = config.ReadBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, false);
    const bool empfAdmin = config.ReadBool(u"DATABASE\\Bestellung\\EmpfAdmin"_s, true);
    const bool empfMulti = config.ReadBool(u"DATABASE\\Bestellung\\EmpfMultiAdress"_s, false);
    const bool absAdmin = config.ReadBool(u"DATABASE\\Bestellung\\AbsAdmin"_s, true);
    const bool absMulti = config.ReadBool(u"DATABASE\\Bestellung\\AbsMultiAdress"_s, false);
    AddPanel(AddressKindReceiver, true);
    AddPanel(AddressKindSender, false);
    if (delivery)
        AddPanel(AddressKindDelivery, false);
    if (billing)
        AddPanel(AddressKindBilling, false);
    // Turns two settings into a panel mode: both give 3 (edit and list), multi alone 0 (list),
    // admin alone 5 (edit), neither 1 (no link unless a mandatory field is missing). With the
    // defaults, admin true and multi false, the mode is 5.
    const auto modeOf = [](bool admin, bool multi) {
        return admin && multi ? 3 : multi ? 0 : admin ? 5 : 1;
    };
    m_panels[AddressKindReceiver]->SetMode(modeOf(empfAdmin, empfMulti));
    m_panels[AddressKindSender]->SetMode(modeOf(absAdmin, absMulti));
    for (int kind : { AddressKindBilling, AddressKindDelivery }) {
        if (m_panels[size_t(kind)] != nullptr)
            m_panels[size_t(kind)]->SetMode(4);
    }
    SyncSameAs();
    --m_updateCount;
    Layout();
}

void TFormBestAdrBar::AddPanel(int kind, bool first)
{
    // Inserts at count minus one, before the closing stretch. For the first panel the spacing goes
    // to position 0 and the frame to 1; for the next they go to 2 and 3.
    m_innerLayout->insertSpacing(m_innerLayout->count() - 1, first ? 4 : 8);
    auto *frame = new QGroupBox(m_inner);
    frame->setObjectName(u"Frame"_s + AddressKindTag(kind));
    // the caption alone is bold
    frame->setStyleSheet(u"QGroupBox { font-weight: bold; }"_s);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new TBstAdressBar(frame);
    frameLayout->addWidget(panel);
    m_innerLayout->insertWidget(m_innerLayout->count() - 1, frame);
    // Kind first, then settings, since the keys depend on the kind. The frame title is set last
    // because Caption() needs the text that LoadSettings reads.
    panel->SetKind(kind);
    panel->LoadSettings(*GetConfig());
    panel->OnChanged = [this](TBstAdressBar &) {
        SyncSameAs();
        if (OnAddressChanged)
            OnAddressChanged();
    };
    panel->OnSameAsChanged = [this](TBstAdressBar &) {
        SyncSameAs();
        if (OnAddressChanged)
            OnAddressChanged();
    };
    m_panels[size_t(kind)] = panel;
    m_frames[size_t(kind)] = frame;
    frame->setTitle(panel->Caption());
}

// Brings billing and delivery in line with the sender. A panel that follows it first receives the
// sender's fields; then the flag of each panel is worked out anew from the comparison, so a panel
// whose address equals the sender's is marked as following it. Does nothing before the panels
// exist.
void TFormBestAdrBar::SyncSameAs()
{
    TBstAdressBar *sender = m_panels[AddressKindSender];
    if (sender == nullptr)
        return;
    for (int kind : { AddressKindDelivery, AddressKindBilling }) {
        TBstAdressBar *panel = m_panels[size_t(kind)];
        if (panel == nullptr)
            continue;
        if (panel->SameAs()) {
            // the fields follow the sender; the address stays the panel's own
            // kind, so that it is saved into its own header columns and not
            // over the sender's
            const quint8 own = panel->Current().Kind;
            panel->Current().Assign(sender->Current());
            panel->Current().Kind = own;
        }
        panel->SetSameAs(panel->Current().Equals(sender->Current()));
    }
    Layout();
}

void TFormBestAdrBar::Layout()
{
    if (m_updateCount > 0)
        return;
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        if (m_panels[size_t(kind)] != nullptr)
            m_panels[size_t(kind)]->Refresh();
    }
}

// Takes the addresses from an order header. The sender is loaded before billing and delivery
// because both are compared with it.
void TFormBestAdrBar::LoadFromOrderHeader(const TZubRecord &record)
{
    CreatePanels();
    ++m_updateCount;
    TBstAdressBar *sender = m_panels[AddressKindSender];
    for (int kind : { AddressKindReceiver, AddressKindSender }) {
        TZubBestAdress address;
        address.LoadFromOrderHeader(kind, record);
        m_panels[size_t(kind)]->Current().Assign(address);
    }
    for (int kind : { AddressKindBilling, AddressKindDelivery }) {
        TBstAdressBar *panel = m_panels[size_t(kind)];
        if (panel == nullptr)
            continue;
        TZubBestAdress address;
        address.LoadFromOrderHeader(kind, record);
        // the panel's own customer number stays out of the comparison only
        // while it follows the sender
        panel->Current().ExcludedFields.reset();
        panel->Current().Assign(address);
        panel->SetSameAs(sender->Current().Equals(panel->Current()));
    }
    // The counter must be back down before SyncSameAs, or the Layout call inside it would be
    // skipped and the panels would keep showing the old addresses.
    --m_updateCount;
    SyncSameAs();
}

void TFormBestAdrBar::SaveToOrderHeader(TZubDbsBase *database, TZubRecord &record)
{
    for (TBstAdressBar *panel : m_panels) {
        if (panel != nullptr)
            panel->Current().SaveToOrderHeader(database, &record);
    }
}

// The pointer leads to the panel's own address, so writing through it changes the panel's data but
// not its display. Null for a kind without a panel.
TZubBestAdress *TFormBestAdrBar::GetCurrentAddress(int kind)
{
    return HasPanel(kind) ? &m_panels[size_t(kind)]->Current() : nullptr;
}

TBestAdressRecords *TFormBestAdrBar::GetAddressBook(int kind)
{
    return HasPanel(kind) ? &m_panels[size_t(kind)]->Book() : nullptr;
}

TZubBestAdress *TFormBestAdrBar::GetDefaultAddress(int kind)
{
    return HasPanel(kind) ? &m_panels[size_t(kind)]->Default() : nullptr;
}

void TFormBestAdrBar::SetAddressBook(int kind, const TBestAdressRecords &list)
{
    if (!HasPanel(kind))
        return;
    TBestAdressRecords &book = m_panels[size_t(kind)]->Book();
    book.Assign(list);
    // Save passes over a book that is not marked as modified, so without this flag the new list
    // would not be written.
    book.SetModified(true);
    m_panels[size_t(kind)]->Refresh();
}

// Returns the field number, or -1 if nothing is missing. A kind without a panel also gives -1 and
// so looks like a complete address. With emailRequired the e-mail flag is set for this one check
// and then put back.
int TFormBestAdrBar::FindMissingMandatoryField(int kind, bool emailRequired)
{
    if (!HasPanel(kind))
        return -1;
    TBstAdressBar *panel = m_panels[size_t(kind)];
    const bool before = panel->Book().IsMandatory(AdrEmail);
    if (emailRequired)
        panel->Book().SetMandatory(AdrEmail, true);
    const int missing = panel->FindMissingMandatoryField();
    panel->Book().SetMandatory(AdrEmail, before);
    return missing;
}

void TFormBestAdrBar::ShowPanel(int kind)
{
    if (!HasPanel(kind))
        return;
    TBstAdressBar *panel = m_panels[size_t(kind)];
    m_scroll->ensureWidgetVisible(panel);
    panel->EditLink()->setFocus(Qt::OtherFocusReason);
}

// The e-mail requirement is placed in the book itself, because the dialog takes both its bold
// labels and its check from there. The earlier flag is restored even if an exception passes
// through, so the requirement does not outlast the call.
void TFormBestAdrBar::EditAddress(int kind, bool emailRequired)
{
    if (!HasPanel(kind))
        return;
    TBstAdressBar *panel = m_panels[size_t(kind)];
    const bool before = panel->Book().IsMandatory(AdrEmail);
    if (emailRequired)
        panel->Book().SetMandatory(AdrEmail, true);
    try {
        panel->EditAddress();
    } catch (...) {
        panel->Book().SetMandatory(AdrEmail, before);
        throw;
    }
    panel->Book().SetMandatory(AdrEmail, before);
    // The panel was last drawn while the e-mail flag was still forced; drawing it again removes a
    // warning that no longer applies.
    panel->Refresh();
}

int TFormBestAdrBar::GetPanelMode(int kind) const
{
    return HasPanel(kind) ? m_panels[size_t(kind)]->Mode() : 3;
}

bool TFormBestAdrBar::HasPanel(int kind) const
{
    return kind >= 0 && kind < AddressKindCount && m_panels[size_t(kind)] != nullptr;
}

// Asks whether the frame was hidden explicitly, not whether it is on screen, so a panel on a tab
// that is not in front still counts as visible. A kind without a panel is reported as visible.
bool TFormBestAdrBar::IsPanelVisible(int kind) const
{
    return !HasPanel(kind) || !m_frames[size_t(kind)]->isHidden();
}

void TFormBestAdrBar::SetPanelVisible(int kind, bool flag)
{
    if (HasPanel(kind))
        m_frames[size_t(kind)]->setVisible(flag);
}

void TFormBestAdrBar::SetPanelsVisible(bool flag)
{
    for (int kind = 0; kind < AddressKindCount; ++kind)
        SetPanelVisible(kind, flag);
}

// Empties the current addresses only; address books and default addresses are kept.
void TFormBestAdrBar::ClearAddresses()
{
    for (TBstAdressBar *panel : m_panels) {
        if (panel == nullptr)
            continue;
        panel->Current().Clear();
        panel->Refresh();
    }
}

void TFormBestAdrBar::SaveSettings()
{
    for (TBstAdressBar *panel : m_panels) {
        if (panel != nullptr)
            panel->Save(*GetConfig());
    }
}

// Writes the default addresses alone. Changed books stay marked and wait for SaveSettings.
void TFormBestAdrBar::SaveDefaults()
{
    for (TBstAdressBar *panel : m_panels) {
        if (panel != nullptr)
            panel->SaveDefault(*GetConfig());
    }
}

// Reads the settings of the existing panels again, which can replace their current addresses by
// the first book entry or the default. The frame titles are set afterwards from the captions just
// read, and SyncSameAs then compares the new addresses.
void TFormBestAdrBar::ReloadSettings()
{
    for (TBstAdressBar *panel : m_panels) {
        if (panel != nullptr)
            panel->LoadSettings(*GetConfig());
    }
    TranslateCaptions();
    SyncSameAs();
}

void TFormBestAdrBar::TranslateCaptions()
{
    for (int kind = 0; kind < AddressKindCount; ++kind) {
        if (!HasPanel(kind))
            continue;
        m_panels[size_t(kind)]->TranslateCaptions();
        m_frames[size_t(kind)]->setTitle(m_panels[size_t(kind)]->Caption());
    }
}
