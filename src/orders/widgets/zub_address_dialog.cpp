/*
 * Builds the entry form for one order address and moves texts between an address record and its
 * line edits. The constructor files each edit in m_edits under its address field number; filling,
 * reading, clearing and locking are loops over that array. The mandatory flags come from an
 * address list the caller lends: they decide which captions are bold and feed the check behind OK.
 * A caller sets kind, list and address, runs the window and then reads the address back.
 */
#include "orders/widgets/zub_address_dialog.h"

#include "foundation/text/zub_format.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Help contexts of the address kinds.
int HelpContextOf(int kind)
{
    // Kinds other than receiver and sender share the last context, so there is an answer for every
    // number.
    switch (kind) {
    case AddressKindReceiver:
        return 5016;
    case AddressKindSender:
        return 5009;
    default:
        return 5019;
    }
}

} // namespace

TFormBestAdress::TFormBestAdress(QWidget *owner, int mode)
    : TZubForm(owner)
    , m_mode(mode)
{
    setObjectName(u"FormBestAdress"_s);
    SetCaptionTranslated(this, u"!!Adresse bearbeiten"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Title = new TQKTitle(this);
    Title->setObjectName(u"QKTitle"_s);
    Title->SetTitleStyle(tsFlat);
    Title->setFixedHeight(50);
    Title->SetCaption(u"!!Adresse bearbeiten"_s);
    layout->addWidget(Title);

    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *fields = new QVBoxLayout(PanelMain);
    // Creates an edit and files it under its field number. SetAddress, GetAddress, ClearEdits and
    // SetEditable use the array entries without a null check, so each number below
    // AddressColumnCount needs one edit made here.
    const auto edit = [this](const QString &name, int field) {
        auto *line = new QLineEdit(PanelMain);
        line->setObjectName(name);
        m_edits[size_t(field)] = line;
        return line;
    };
    // The format is fixed to rich text because Caption() delivers escaped HTML, with bold tags for
    // mandatory fields.
    const auto label = [this](const QString &name) {
        auto *text = new QLabel(PanelMain);
        text->setObjectName(name);
        text->setTextFormat(Qt::RichText);
        return text;
    };

    // the customer number, for the sender only
    pan_kundenid = new QWidget(PanelMain);
    pan_kundenid->setObjectName(u"pan_kundenid"_s);
    auto *customer = new QGridLayout(pan_kundenid);
    customer->setContentsMargins(0, 0, 0, 0);
    Label_E_KndId = label(u"Label_E_KndId"_s);
    Edit_E_KndID = edit(u"Edit_E_KndID"_s, AdrKndID);
    customer->addWidget(Label_E_KndId, 0, 0);
    customer->addWidget(Edit_E_KndID, 1, 0);
    fields->addWidget(pan_kundenid);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Each call takes two grid rows, the caption above its edits: the first call uses rows 0 and
    // 1, the second 2 and 3. A single edit spans all three columns; with several, each gets a
    // column of its own, so zip, city and country land in columns 0, 1 and 2.
    const auto line = [&](QLabel *caption, std::initializer_list<QLineEdit *> edits) {
        grid->addWidget(caption, row++, 0, 1, 3);
        int column = 0;
        for (QLineEdit *e : edits)
            grid->addWidget(e, row, column++, 1, edits.size() == 1 ? 3 : 1);
        ++row;
    };
    Label_E_Firma1 = label(u"Label_E_Firma1"_s);
    Edit_E_Firma1 = edit(u"Edit_E_Firma1"_s, AdrName);
    line(Label_E_Firma1, { Edit_E_Firma1 });
    Label_E_Firma2 = label(u"Label_E_Firma2"_s);
    Edit_E_Firma2 = edit(u"Edit_E_Firma2"_s, AdrName2);
    line(Label_E_Firma2, { Edit_E_Firma2 });
    Label_E_Abteil = label(u"Label_E_Abteil"_s);
    Edit_E_Abteil = edit(u"Edit_E_Abteil"_s, AdrContact);
    line(Label_E_Abteil, { Edit_E_Abteil });
    Label_E_Postfach = label(u"Label_E_Postfach"_s);
    Edit_E_Strasse = edit(u"Edit_E_Strasse"_s, AdrStreet);
    line(Label_E_Postfach, { Edit_E_Strasse });
    Label_E_Plz = label(u"Label_E_Plz"_s);
    Edit_E_PLZ = edit(u"Edit_E_PLZ"_s, AdrZip);
    Edit_E_Ort = edit(u"Edit_E_Ort"_s, AdrCity);
    Edit_E_Land = edit(u"Edit_E_Land"_s, AdrCountry);
    line(Label_E_Plz, { Edit_E_PLZ, Edit_E_Ort, Edit_E_Land });
    Label_E_TelFax = label(u"Label_E_TelFax"_s);
    Edit_E_Tel = edit(u"Edit_E_Tel"_s, AdrPhone);
    Edit_E_Fax = edit(u"Edit_E_Fax"_s, AdrFax);
    line(Label_E_TelFax, { Edit_E_Tel, Edit_E_Fax });
    Label_E_Email = label(u"Label_E_Email"_s);
    Edit_E_EMAIL = edit(u"Edit_E_EMAIL"_s, AdrEmail);
    line(Label_E_Email, { Edit_E_EMAIL });
    Label_E_URL = label(u"Label_E_URL"_s);
    Edit_E_URL = edit(u"Edit_E_URL"_s, AdrUrl);
    line(Label_E_URL, { Edit_E_URL });
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    fields->addLayout(grid);
    fields->addStretch();
    layout->addWidget(PanelMain, 1);

    Buttons = new TQKButtonPanel(this);
    Buttons->setObjectName(u"ButtonPanel"_s);
    Buttons->SetButtonsVisible({ btOK, btAbbrechen });
    Buttons->SetOnClickOk([this](QObject *) { OkClick(); });
    Buttons->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(Buttons);

    // Title and buttons exist in both modes and are only hidden when embedded, so their pointers
    // can be used in either.
    const bool dialog = m_mode != ModeEmbedded;
    Title->setVisible(dialog);
    Buttons->setVisible(dialog);
    // Both calls touch widgets created above, the customer panel and the labels, so they have to
    // stay behind that code.
    SetKind(m_kind);
    UpdateLabels();
    resize(460, 0);
    InitForm();
}

TFormBestAdress::~TFormBestAdress() = default;

// Hiding the customer number does not take its edit out of m_edits: a number set by SetAddress is
// still returned by GetAddress for the other kinds.
void TFormBestAdress::SetKind(int kind)
{
    m_kind = kind;
    pan_kundenid->setVisible(kind == AddressKindSender);
    SetHelpContext(HelpContextOf(kind));
}

// Only the pointer is kept, so the list must outlive its use here. Bold captions are worked out at
// this moment, whereas Validate reads the flags when it runs; after a change of flags the list has
// to be set again to update the labels.
void TFormBestAdress::SetAddressList(const TBestAdressRecords *list)
{
    m_list = list;
    UpdateLabels();
}

QString TFormBestAdress::Caption(int field) const
{
    // The caption is escaped before the bold tags are added; the other way round the tags would
    // appear as text.
    const QString caption = AddressFieldCaption(field).toHtmlEscaped();
    if (m_list != nullptr && m_list->IsMandatory(field))
        return u"<b>"_s + caption + u"</b>"_s;
    return caption;
}

void TFormBestAdress::UpdateLabels()
{
    // Fields sharing a label are marked one by one: with only the zip mandatory, the zip caption
    // is bold while city and country stay plain.
    const auto joined = [this](std::initializer_list<int> fields) {
        QStringList captions;
        for (int field : fields)
            captions += Caption(field);
        return captions.join(u" / "_s);
    };
    Label_E_KndId->setText(Caption(AdrKndID));
    Label_E_Firma1->setText(Caption(AdrName));
    Label_E_Firma2->setText(Caption(AdrName2));
    Label_E_Abteil->setText(Caption(AdrContact));
    Label_E_Postfach->setText(Caption(AdrStreet));
    Label_E_Plz->setText(joined({ AdrZip, AdrCity, AdrCountry }));
    Label_E_TelFax->setText(joined({ AdrPhone, AdrFax }));
    Label_E_Email->setText(Caption(AdrEmail));
    Label_E_URL->setText(Caption(AdrUrl));
}

QLineEdit *TFormBestAdress::FieldEdit(int field) const
{
    return field >= 0 && field < AddressColumnCount ? m_edits[size_t(field)] : nullptr;
}

void TFormBestAdress::SetAddress(const TZubBestAdress &address)
{
    for (int field = 0; field < AddressColumnCount; ++field)
        m_edits[size_t(field)]->setText(address.GetField(field));
}

// The texts are taken as typed, without trimming or checking; Validate is a separate step.
void TFormBestAdress::GetAddress(TZubBestAdress &address) const
{
    address.Kind = quint8(m_kind);
    for (int field = 0; field < AddressColumnCount; ++field)
        address.SetField(field, m_edits[size_t(field)]->text());
}

void TFormBestAdress::ClearEdits()
{
    for (QLineEdit *e : m_edits)
        e->clear();
}

void TFormBestAdress::SetEditable(bool editable)
{
    for (QLineEdit *e : m_edits)
        e->setEnabled(editable);
}

// The result is true when the check fails. Without a list nothing is mandatory and the answer is
// false.
bool TFormBestAdress::Validate(bool message)
{
    if (m_list == nullptr)
        return false;
    TZubBestAdress address;
    GetAddress(address);
    const int missing = address.FindMissingMandatoryField(*m_list);
    if (missing < 0)
        return false;
    QLineEdit *e = FieldEdit(missing);
    // Visibility is asked relative to the window, so it also works before the window is shown. A
    // disabled or hidden edit, such as the customer number of a receiver, is not given the focus.
    if (e != nullptr && e->isEnabled() && e->isVisibleTo(e->window())) {
        e->setFocus();
        e->selectAll();
    }
    if (message) {
        // The e-mail address has its own wording; for other fields the caption replaces the %s of
        // the message.
        if (missing == AdrEmail)
            NotifyUser(
                TranslateW(u"!!Bitte geben Sie eine gültige E-Mail-Adresse an"_s), mtInformation);
        else
            NotifyUser(WideFormat(TranslateW(u"!!Feld %s darf nicht leer sein"_s),
                           { AddressFieldCaption(missing) }),
                mtInformation);
    }
    return true;
}

// The window stays open while Validate reports a missing field, so an accepted dialog has passed
// the check.
void TFormBestAdress::OkClick()
{
    if (!Validate(true))
        accept();
}

// Only PanelMain is handed over, without title and buttons; with a null parent the target is this
// window itself.
void TFormBestAdress::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}
