/*
 * Runs the dialog in which a user edits the order fields and the quantity of one order line,
 * either an entry of a simple basket or a basket item. An entry point creates the dialog, a set-up
 * method copies the field layout, lets plug-ins adjust values and quantity, and builds one row per
 * field; after OK an apply method writes the rows back. Set-up has to come first, because the
 * rows, the copied layout and the visibility flags refer to each other by field index. For
 * hand-made parts a material search can fill the rows from the database, and its state, kept in
 * m_searchState and m_rememberedText, decides whether OK may close the dialog.
 */
#include "orders/widgets/zub_std_dlg_menge.h"

#include "orders/zub_order_fields.h"
#include "orders/zub_order_items.h"
#include "orders/zub_simple_basket.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_display_format.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "relatedinfo/widgets/zub_related_info_base.h"
#include "relatedinfo/zub_related_info_registry.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString SettingMatSearch = u"DATABASE\\Bestellung\\ManuelleEingabeMatSuche"_s;
const QString SettingMatInTableOnly = u"DATABASE\\Bestellung\\ManOrderMatInTableOnly"_s;
const QString SettingOriginUsed = u"DATABASE\\Bestellung\\OriginUsed"_s;
// The value is compared as a whole with "TABLE.FIELD" names in PrepareFields, so it takes effect
// when it equals exactly one such name.
const QString SettingOriginTarget = u"DATABASE\\Bestellung\\OriginTargetFields"_s;
const QString SettingPriceCountry = u"USER\\Preis\\aktlkz"_s;

// The height the dialog takes when its order-detail page has nothing to show.
constexpr int HeightWithoutPage = 318;
// The dialog never grows beyond this for its rows.
constexpr int MaxGrowWidth = 1000;
constexpr int MaxGrowHeight = 800;

// The quantity of a text that holds only the characters of a number; the
// fallback otherwise.
double QuantityOr(const QString &text, double fallback)
{
    // The check comes first because the fallback differs by caller: an unreadable old quantity
    // counts as 0, an unreadable passed one as 1.
    return IsNumberChars(text) ? StrToFloatDot(text) : fallback;
}

// The same layout field can have different table and field names for different item kinds, so the
// comparison depends on the kind. Both names have to match exactly, including case.
bool IsField(const TStuecklistenFeldTyp &field, int kind, QStringView table, QStringView name)
{
    return field.GetTableName(kind) == table && field.GetFieldName(kind) == name;
}

} // namespace

// Builds the fixed widgets only. The field rows, m_fields and m_kind come from one of the two
// set-up methods, which must run before the dialog is shown or applied.
TFormStdDlgMengeNeu::TFormStdDlgMengeNeu(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormStdDlgMengeNeu"_s);
    BuildForm();
}

// The embedded form is taken down here, while this dialog is still whole, instead of being left to
// the base class's deletion of child widgets. Its pages are cleared before the form itself goes.
// Without an order-detail page the pointer is null and the delete does nothing.
TFormStdDlgMengeNeu::~TFormStdDlgMengeNeu()
{
    if (m_relatedInfo)
        m_relatedInfo->ClearPages();
    delete m_relatedInfo.data();
}

// Creates the widgets from top to bottom: quantities, scrollable field rows, additional data,
// order-detail page, buttons. The parts that depend on the order line are shown, hidden or filled
// later by the set-up methods.
void TFormStdDlgMengeNeu::BuildForm()
{
    SetCaptionTranslated(this, u"!!Bestellfelder und Bestellmenge bearbeiten..."_s);
    auto *layout = new QVBoxLayout(this);
    // the dialog's height is set by the rows and the order-detail page, not
    // by the minimum of its layout
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    auto *heading = Translated(new QLabel(this), u"!!Bestellangaben"_s);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto *quantities = new QGridLayout;
    m_labelOldMenge = Translated(new QLabel(this), u"!!Alte Bestellmenge"_s);
    m_labelOldMenge->setObjectName(u"LabelOldMenge"_s);
    m_editOldMenge = new QLineEdit(this);
    m_editOldMenge->setObjectName(u"EditOldMenge"_s);
    m_editOldMenge->setReadOnly(true);
    m_labelOldMengeArt = new QLabel(this);
    m_labelOldMengeArt->setObjectName(u"LabelOldMengeArt"_s);
    m_labelNeuBestell = Translated(new QLabel(this), u"!!Neue Bestellmenge"_s);
    m_labelNeuBestell->setObjectName(u"LabelNeuBestell"_s);
    // The 1 is a placeholder that SetQuantities replaces in both set-up paths.
    m_editMenge = new QLineEdit(u"1"_s, this);
    m_editMenge->setObjectName(u"Edit_Dlg_Menge"_s);
    m_labelNeuMengeArt = new QLabel(this);
    m_labelNeuMengeArt->setObjectName(u"LabelNeuMengeArt"_s);
    quantities->addWidget(m_labelOldMenge, 0, 0);
    quantities->addWidget(m_editOldMenge, 0, 1);
    quantities->addWidget(m_labelOldMengeArt, 0, 2);
    quantities->addWidget(m_labelNeuBestell, 1, 0);
    quantities->addWidget(m_editMenge, 1, 1);
    quantities->addWidget(m_labelNeuMengeArt, 1, 2);
    quantities->setColumnStretch(3, 1);
    layout->addLayout(quantities);
    // Enter in either quantity edit presses OK
    connect(m_editMenge, &QLineEdit::returnPressed, this, &TFormStdDlgMengeNeu::OkClick);
    connect(m_editOldMenge, &QLineEdit::returnPressed, this, &TFormStdDlgMengeNeu::OkClick);

    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setObjectName(u"ScrollBox"_s);
    m_scrollBox->setWidgetResizable(true);
    m_scrollBox->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget() below hands ownership to the scroll area.
    // AddRow later appends to this widget's grid.
    m_rows = new QWidget;
    m_rows->setObjectName(u"Rows"_s);
    auto *rows = new QGridLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    // Column 0 holds the captions and column 1 the controls. The empty column 2 takes the spare
    // width, so the controls stay next to their captions when the dialog is widened.
    rows->setColumnStretch(2, 1);
    m_scrollBox->setWidget(m_rows);
    layout->addWidget(m_scrollBox, 1);

    m_panelAddData = new QWidget(this);
    m_panelAddData->setObjectName(u"PanelAddData"_s);
    auto *addData = new QVBoxLayout(m_panelAddData);
    addData->setContentsMargins(0, 0, 0, 0);
    m_lbAddData = new QLabel(m_panelAddData);
    m_lbAddData->setObjectName(u"LbAddData"_s);
    m_htmlAddData = new QLabel(m_panelAddData);
    m_htmlAddData->setObjectName(u"HtmlLbAddData"_s);
    m_htmlAddData->setTextFormat(Qt::RichText);
    m_htmlAddData->setWordWrap(true);
    addData->addWidget(m_lbAddData);
    addData->addWidget(m_htmlAddData);
    layout->addWidget(m_panelAddData);

    m_panelRelatedInfo = new QWidget(this);
    m_panelRelatedInfo->setObjectName(u"PanelRelatedInfo"_s);
    auto *related = new QVBoxLayout(m_panelRelatedInfo);
    related->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panelRelatedInfo, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_buttonOk = Translated(new QPushButton(this), u"!!OK"_s);
    m_buttonOk->setObjectName(u"ButtonOk"_s);
    // With auto-default off on both buttons, the dialog has no default button that would react to
    // Enter as well. The returnPressed connections above are then the one way Enter in a quantity
    // edit reaches OkClick, which keeps it from running twice.
    m_buttonOk->setAutoDefault(false);
    m_buttonCancel = Translated(new QPushButton(this), u"!!Abbrechen"_s);
    m_buttonCancel->setObjectName(u"ButtonCancel"_s);
    m_buttonCancel->setAutoDefault(false);
    buttons->addWidget(m_buttonOk);
    buttons->addWidget(m_buttonCancel);
    layout->addLayout(buttons);
    connect(m_buttonOk, &QPushButton::clicked, this, &TFormStdDlgMengeNeu::OkClick);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(ScaleValue(DesignedSize().width()), ScaleValue(DesignedSize().height()));
}

// Null as long as CreateRelatedInfo has not found a visible order-detail page.
TFormRelatedInfoEmbed *TFormStdDlgMengeNeu::RelatedInfo() const
{
    return m_relatedInfo;
}

// --- services -------------------------------------------------------------------------

TZubConfig *TFormStdDlgMengeNeu::Config()
{
    // The basket's own configuration has priority over the global one. m_basket is set by
    // SetupForBasketEntry alone, so a dialog set up for an order item uses the global
    // configuration.
    if (m_basket != nullptr && m_basket->Config != nullptr)
        return m_basket->Config;
    return GetConfig();
}

TZubDbs *TFormStdDlgMengeNeu::Database()
{
    if (m_basket != nullptr && m_basket->Database != nullptr)
        return m_basket->Database;
    // The cast gives null when the global database object is of another class.
    return dynamic_cast<TZubDbs *>(GetDbs());
}

QString TFormStdDlgMengeNeu::ViewerLanguage()
{
    return Config()->GetViewerLanguage();
}

QString TFormStdDlgMengeNeu::DataLanguage()
{
    QString language;
    GetDataBaseLanguage(language);
    return language;
}

// --- the embedded order-detail page ------------------------------------------------------

void TFormStdDlgMengeNeu::CreateRelatedInfo()
{
    // A second call keeps the page that is already embedded. The search for the page reads
    // Config(), so m_basket has to be set before this method runs if the basket's configuration is
    // to count.
    if (m_relatedInfo)
        return;
    const TRelatedInfoEntry *page = FindVisibleRelatedInfoPage(*Config(),
        RelatedInfoSection::PartsList.toString(), TRelatedInfoEntryOptions { reoOrderDetail });
    if (page == nullptr) {
        m_panelRelatedInfo->hide();
        return;
    }
    m_relatedInfo = new TFormRelatedInfoEmbed(this);
    m_relatedInfo->SetDisplayMode(rpEmbedOrderDetail);
    m_relatedInfo->SetParam(u"UsagePos"_s, u"UsagePosOrderDetail"_s);
    m_relatedInfo->EmbedInto(m_panelRelatedInfo);
    m_panelRelatedInfo->show();
    // the page's default size: the panel takes its width, the dialog grows
    // by what the panel lacks
    const int minWidth = std::max(page->DefMinWidth, 0);
    // Negative defaults count as 0. The layout does not enforce a minimum size on the dialog, so
    // the missing room is added by hand: a page that wants a height of 300 in a panel 120 high
    // makes the dialog 180 higher, while a panel that is already large enough adds nothing.
    const int minHeight = std::max(page->DefMinHeight, 0);
    const int growWidth = std::max(0, minWidth - m_panelRelatedInfo->width());
    const int growHeight = std::max(0, minHeight - m_panelRelatedInfo->height());
    m_panelRelatedInfo->setMinimumWidth(minWidth);
    resize(width() + growWidth, height() + growHeight);
}

// --- field preparation -----------------------------------------------------------------

void TFormStdDlgMengeNeu::PrepareFields(const TStuecklistenFelderTyp &fields, int kind)
{
    // Takes over everything the later steps read: kind, layout copy, settings and visibility. It
    // must run before AddRow, FieldCaption or SetQuantities, which use m_fields without checking
    // it.
    TZubConfig &config = *Config();
    m_kind = kind;
    m_fields = std::make_unique<TStuecklistenFelderTyp>();
    // The dialog works on its own copy because price captions are changed below, and the caller's
    // layout must not pick up the currency text. A repeated call also starts from the plain
    // captions, so the currency is not appended twice.
    m_fields->Assign(&fields);
    m_materialSearch = config.ReadBool(SettingMatSearch, false);
    m_matInTableOnly = config.ReadBool(SettingMatInTableOnly, false);
    m_withCurrency = config.IsPriceWithCurrency();
    // An empty target stands for "hide nothing", which is why the target field is read only when
    // the feature is switched on.
    m_originTarget = config.ReadBool(SettingOriginUsed, false)
        ? config.ReadString(SettingOriginTarget, QString())
        : QString();
    const IRefZubDataBaseDescription reference = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = reference ? reference->GetDescription() : nullptr;
    // Runs parallel to m_fields: AddRow looks up the flag with the same index, so fields must not
    // be added, removed or reordered afterwards.
    m_visible.assign(size_t(m_fields->Count()), false);
    for (int i = 0; i < m_fields->Count(); ++i) {
        TStuecklistenFeldTyp &field = *m_fields->GetItem(i);
        bool visible = field.Visible;
        if (m_plugins != nullptr) {
            // the last plug-in decides; one without the entry keeps the setting
            for (int p = 0; p < m_plugins->PluginCount(); ++p)
                visible = m_plugins->AskOrderFlag(
                    p, field.GetKey(kind, false), field.Verwendungsfeld, field.Visible);
        }
        const QString tableField = field.GetTableName(kind) + u'.' + field.GetFieldName(kind);
        // The origin target field is hidden even when a plug-in asked for it to be shown, because
        // this test follows the plug-ins' answers.
        if (visible && !m_originTarget.isEmpty() && m_originTarget == tableField)
            visible = false;
        m_visible[size_t(i)] = visible;
        const TZubDataBaseField *description
            = dictionary ? dictionary->FindFieldDotted(tableField) : nullptr;
        // Price fields get the currency behind their caption, so "Preis" becomes "Preis EUR" when
        // the configured currency is EUR. The text is stored in the copied field for the viewer's
        // language, where AddRow later finds it through FieldCaption.
        if (description != nullptr && description->Type() == FeldTyp::Preis) {
            const QString language = ViewerLanguage();
            const QString caption = FieldCaption(i) + u' ' + config.GetCurrency();
            field.Text.SetText(language, caption);
        }
    }
}

// Falls back to the technical field name when the layout has no caption text, so a row still has a
// name.
QString OrderFieldCaption(const TStuecklistenFeldTyp &field, int kind, const QString &language)
{
    const QString caption = field.Text.GetTextWithFallback(language);
    return caption.isEmpty() ? field.GetFieldName(kind) : caption;
}

QString TFormStdDlgMengeNeu::FieldCaption(int index) const
{
    // The cast is needed because ViewerLanguage is not const; it merely reads the configuration.
    auto *self = const_cast<TFormStdDlgMengeNeu *>(this);
    return OrderFieldCaption(*m_fields->GetItem(index), m_kind, self->ViewerLanguage());
}

// A layout field may lack a table or field name for the current kind. Such a field cannot be
// edited, and its caption stays hidden.
bool TFormStdDlgMengeNeu::HasSourceField(int index) const
{
    const TStuecklistenFeldTyp &field = *m_fields->GetItem(index);
    return !field.GetTableName(m_kind).isEmpty() && !field.GetFieldName(m_kind).isEmpty();
}

// Tells whether a field can identify a material: material number, version or order number. With
// usageCounts set, a usage field does not qualify even if its names match. The basket set-up asks
// that way, while the order-item set-up and SearchMaterial judge by the names alone.
bool TFormStdDlgMengeNeu::IsSearchField(int index, bool usageCounts) const
{
    const TStuecklistenFeldTyp &field = *m_fields->GetItem(index);
    if (usageCounts && field.Verwendungsfeld)
        return false;
    return IsField(field, m_kind, ZubTable::MAT, u"M_MATNR")
        || IsField(field, m_kind, ZubTable::MAT, u"M_VER")
        || IsField(field, m_kind, ZubTable::MAT, u"M_BESTNR")
        || IsField(field, m_kind, ZubTable::KATALOG, u"K_MATNR")
        || IsField(field, m_kind, ZubTable::KATALOG, u"K_MVER");
}

// Formats a value for a rich-text label through the visualisation object, in the viewer's
// language.
QString TFormStdDlgMengeNeu::HtmlValue(int index, const QString &value) const
{
    const TStuecklistenFeldTyp &field = *m_fields->GetItem(index);
    auto *self = const_cast<TFormStdDlgMengeNeu *>(this);
    QString html;
    try {
        html = self->GetVisObject()->GetHtmlText(field.GetTableName(m_kind),
            field.GetFieldName(m_kind), value, TVisObject::TypeOfField, true, nullptr,
            self->ViewerLanguage());
    } catch (const QKException &) {
        // Escaping matters because the result goes into a rich-text label: a plain value such as
        // "<5" would otherwise be read as markup.
        html = value.toHtmlEscaped(); // no formatting object: the plain value
    }
    return html;
}

// --- rows ------------------------------------------------------------------------------

void TFormStdDlgMengeNeu::AddRow(int index, const QString &value, bool editable, bool withButton,
    int width, bool readOnly, bool enabled, const QString &storageKey)
{
    // Adds one caption and one control below the existing rows and registers them in m_editors. A
    // field that cannot be edited gets a formatted label in place of an editor; both kinds share
    // the same list, so later loops tell them apart with IsEditControl.
    const TStuecklistenFeldTyp &field = *m_fields->GetItem(index);
    const bool visible = m_visible[size_t(index)];
    auto *grid = static_cast<QGridLayout *>(m_rows->layout());
    // rowCount() is one past the last grid row, so the new row goes to the end. An empty grid
    // already reports one row, which leaves row 0 unused.
    const int row = grid->rowCount();
    auto *label = new QLabel(FieldCaption(index) + u':', m_rows);
    label->setVisible(visible && HasSourceField(index));
    grid->addWidget(label, row, 0);

    auto entry = std::make_unique<TEditControl>();
    // Id is the index into m_fields and links the control back to its field. FieldName is the key
    // under which ApplyToBasketEntry stores the value.
    entry->Id = index;
    entry->FieldName = storageKey;
    entry->Label = label;
    const QString table = field.GetTableName(m_kind);
    const QString name = field.GetFieldName(m_kind);
    TZubConfig &config = *Config();
    const IRefZubDataBaseDescription reference = config.GetDataBaseDescriptionRef();
    // An editor is built from the database description of its column. A field the dictionary does
    // not know is therefore shown as text even if the caller allows editing.
    const bool described = reference && reference->GetDescription()->FindField(table, name);
    if (!editable || !described) {
        auto *text = new QLabel(m_rows);
        text->setTextFormat(Qt::RichText);
        text->setStyleSheet(u"color: blue"_s);
        text->setText(HtmlValue(index, value));
        text->setVisible(visible);
        grid->addWidget(text, row, 1);
        entry->Control = text;
        // release() hands the entry to the list. The caller relies on the new row being the last
        // one, because it fetches the control from there.
        m_editors.Add(entry.release());
        return;
    }
    TQKEditControl *editor = withButton ? EditControlCreateForOrderItemInput(this, GetDbs(), m_rows,
                                 table, name, DataLanguage(), ViewerLanguage(), value)
                                        : EditControlCreateForOrderItem(this, GetDbs(), m_rows,
                                            table, name, DataLanguage(), ViewerLanguage(), value);
    EditControlSetCharCase(editor, field.CharCase);
    // The edit control object and the widget on screen are separate objects: name, position and
    // width belong to the widget, whereas read-only, enabled and visible go through the edit
    // control.
    if (QWidget *control = EditControlGetControl(editor)) {
        control->setObjectName(u"Edit_"_s + storageKey);
        grid->addWidget(control, row, 1);
        control->setFixedWidth(width);
    }
    EditControlSetReadOnly(editor, readOnly);
    EditControlSetEnabled(editor, enabled);
    EditControlSetVisible(editor, visible);
    entry->Control = editor;
    m_editors.Add(entry.release());
}

// Connects a row editor with the material search. It is used for hand-made input with the search
// switched on, after AddSearchButton where the field has a button.
void TFormStdDlgMengeNeu::WireEditor(QObject *editor)
{
    EditControlSetOnEnter(editor, [this](QObject *sender) {
        // The text on entry is what SearchMaterial compares with to see whether the user changed
        // anything. After a part that cannot be ordered, ShowSearchResult clears the remembered
        // text and puts the focus back; remembering the rejected text at that moment would make
        // the same number look unchanged when it is typed again.
        if (m_searchState != ssNotOrderable)
            m_rememberedText = EditorText(sender);
    });
    EditControlSetOnKeyDown(editor, [this](QObject *sender, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A key set to 0 counts as handled. Enter thus moves to the next control and does not
            // confirm the dialog from inside a row.
            key = 0;
            focusNextChild();
        } else if (key == Qt::Key_Tab) {
            if (!CheckMandatoryFields(true))
                return;
            key = 0;
            if (EditControlIsButtonVisible(sender)) {
                // The old result is dropped first because in table-only mode SearchMaterial does
                // not reset the state itself, and an earlier error would otherwise be reported
                // again.
                m_searchState = ssNothing;
                SearchButtonClick();
            }
            focusNextChild();
        }
    });
}

// The visible button is more than decoration: StartSearch picks its candidates by it, and the Tab
// handler starts a search only from an editor that has one.
void TFormStdDlgMengeNeu::AddSearchButton(QObject *editor)
{
    EditControlSetButtonVisible(editor, true);
    EditControlSetButtonHint(editor, TranslateW(u"!!Suchen"_s));
    if (QImage *png = EditControlGetButtonPng(editor))
        GetNamedPng(u"ImgSearch_12"_s, *png);
    EditControlSetOnButtonClick(editor, [this](QObject *) { SearchButtonClick(); });
}

void TFormStdDlgMengeNeu::PlaceRows()
{
    // the rows need more room than the scroll box offers: the dialog grows,
    // up to its limits; beyond them the scroll box scrolls
    layout()->activate();
    m_rows->adjustSize();
    const QSize needed = m_rows->sizeHint();
    const QSize offered = m_scrollBox->size();
    const int growWidth = std::max(0, needed.width() - offered.width());
    const int growHeight = std::max(0, needed.height() - offered.height());
    if (growWidth > 0 || growHeight > 0) {
        // The inner max() keeps a dialog that is already past the limit from shrinking. With a
        // width of 500 and 220 missing it becomes 720; with 900 and 220 missing it stops at 1000;
        // one that is 1100 wide stays at 1100.
        resize(std::min(width() + growWidth, std::max(width(), MaxGrowWidth)),
            std::min(height() + growHeight, std::max(height(), MaxGrowHeight)));
    }
}

void TFormStdDlgMengeNeu::ShowAddData(const QString &text)
{
    // Both conditions count: the layout must ask for additional data and the line must have some.
    // The text is shown as rich text.
    if (m_fields->HasAddData() && !text.isEmpty()) {
        m_htmlAddData->setText(text);
        SetCaptionTranslated(m_lbAddData, u"!!Zusatzdaten"_s);
        m_panelAddData->show();
    } else {
        m_panelAddData->hide();
    }
}

void TFormStdDlgMengeNeu::SetQuantities(const QString &oldText, const QString &newText)
{
    // shown in the interface language's form, read back by NormalizeQuantity
    m_editOldMenge->setText(DisplayStoredNumber(oldText));
    m_editMenge->setText(DisplayStoredNumber(newText));
    const int quantityField = m_fields->IndexOfQuantityField();
    // The quantity is read-only when the layout has a quantity field that may not be edited. A
    // layout without such a field leaves the edit open.
    if (quantityField >= 0)
        m_editMenge->setReadOnly(!m_fields->GetItem(quantityField)->Editing);
    // OkClick needs this flag later: when no old quantity was shown, the order-detail page is told
    // "0" for it.
    m_oldHidden = !m_editExisting;
    m_labelOldMenge->setVisible(m_editExisting);
    m_editOldMenge->setVisible(m_editExisting);
    m_labelOldMengeArt->setVisible(m_editExisting);
    // Without an old quantity beside it, "new order quantity" would have no counterpart, so the
    // plain caption is used.
    if (!m_editExisting)
        SetCaptionTranslated(m_labelNeuBestell, u"!!Bestellmenge"_s);
}

// Offers the line's values and the quantity to the plug-ins, which may change both in place. It is
// called once before the dialog and once after OK, told apart by afterDialog. False without a
// provider means that values and quantity are untouched.
bool TFormStdDlgMengeNeu::CallQuantityHook(const QString &kVari, const QString &kVer,
    const QString &kLfdNr, QStringList &values, QString &quantity, bool afterDialog)
{
    if (m_plugins == nullptr || !m_plugins->HasOrderEditProvider())
        return false;
    return m_plugins->AskOrderEdit(
        kVari, kVer, kLfdNr, values, quantity, false, !afterDialog, false, nullptr);
}

// --- set-up ----------------------------------------------------------------------------

void TFormStdDlgMengeNeu::SetupForBasketEntry(TSimpleSB &basket, TSimpleEntry &entry,
    const QString &quantity, bool manualEntry, bool editExisting)
{
    // Set before anything else, because Config() and Database() ask the basket first and the calls
    // below already use them.
    m_basket = &basket;
    m_plugins = basket.PluginManager ? basket.PluginManager : GetApiPluginManagerOrNil();
    m_manualEntry = manualEntry;
    m_editExisting = editExisting;
    CreateRelatedInfo();
    PrepareFields(basket.Layout, entry.ItemKind);
    // Whether the part itself was entered by hand is a property of the entry and separate from
    // manualEntry, which says what the caller allows. The two are combined for each row below.
    m_manualPart = entry.IsManualEntry(*Config());

    // the order-detail page shows the entry's usage positions
    if (m_relatedInfo) {
        const QStringList keys { entry.Fixed.KVari, entry.Fixed.KVer, entry.Fixed.KLfdNr,
            basket.GetFieldValue(entry, u"KATALOG.K_SACH"_s),
            basket.GetFieldValue(entry, u"KATALOG.K_SVER"_s),
            basket.GetFieldValue(entry, u"MAT.M_MATNR"_s),
            basket.GetFieldValue(entry, u"MAT.M_VER"_s) };
        // The list's order is fixed: the three catalogue keys, then K_SACH and K_SVER, then
        // material number and version. SetupForOrderItem fills the same seven places.
        m_relatedInfo->ShowForPartsListEntry(keys, QString(), QString(), &entry.Fixed.Path);
        if (!m_relatedInfo->CurrentPageHasData()) {
            m_panelRelatedInfo->hide();
            // With the page hidden the dialog is cut back to the smaller height; PlaceRows may
            // enlarge it again for the rows.
            resize(width(), ScaleValue(HeightWithoutPage));
        }
    }
    if (m_fields->Count() == 0) {
        m_panelAddData->hide();
        SetQuantities(
            entry.Fixed.Quantity, ProposedQuantity(entry.Fixed.Quantity, quantity, false));
        return;
    }
    ShowAddData(entry.Fixed.AddData);

    // the plug-ins' say on the quantity: they see the sum with the old one
    const double oldQuantity = QuantityOr(entry.Fixed.Quantity, 0);
    QString passed = quantity;
    const bool hooked = m_plugins != nullptr && m_plugins->HasOrderEditProvider();
    if (hooked) {
        // The hook sees the total: with 5 stored and 2 passed it gets "7", and a passed text that
        // is no number counts as 1. From here on passed may already contain the old quantity,
        // which is why hooked is handed to ProposedQuantity below; adding again would give 12.
        passed = FloatToStrDot(oldQuantity + QuantityOr(quantity, 1));
        QStringList values;
        basket.GetFieldValues(entry, values);
        CallQuantityHook(
            entry.Fixed.KVari, entry.Fixed.KVer, entry.Fixed.KLfdNr, values, passed, false);
        // Written before the rows are built, so they show the values as the plug-ins left them.
        // The entry point passes a copy of the entry, so cancelling discards these changes.
        basket.SetFieldValues(entry, values);
    }

    const int quantityField = m_fields->IndexOfQuantityField();
    const int unitField = m_fields->IndexOfQuantityUnitField();
    const int letter = fontMetrics().horizontalAdvance(u'A');
    // A new hand-made part starts as "no number given". In table-only mode this survives
    // showEvent, and a search has to find a material before OK goes through.
    if (m_manualPart && m_materialSearch && !editExisting)
        m_searchState = ssNoNumber;
    for (int i = 0; i < m_fields->Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_fields->GetItem(i);
        const QString key = field.GetKey(m_kind, true);
        if (i == unitField) {
            const QString unit = basket.GetFieldValue(entry, key);
            // The unit has no row of its own; it stands behind both quantity edits.
            m_labelOldMengeArt->setText(unit);
            m_labelNeuMengeArt->setText(unit);
            continue;
        }
        if (i == quantityField || field.IsQuantityField(m_kind))
            continue;
        // a catalogue line edits only what the layout lets it; a hand-made
        // one what the caller allows and the field does not forbid
        bool editable = m_manualPart ? manualEntry && !field.NoManEdit : field.Editing;
        // This overrides both cases above: without a table and a field name there is nothing an
        // editor could be built on.
        if (!HasSourceField(i))
            editable = false;
        const bool withButton = m_manualPart && m_materialSearch;
        AddRow(i, basket.GetFieldValue(entry, key), editable, withButton, 30 * letter, false, true,
            key);
        QObject *editor = m_editors.GetItem(m_editors.Count() - 1)->Control;
        // Text rows, and lines without hand-made input or material search, need no search button
        // and no key handling.
        if (!IsEditControl(editor) || !manualEntry || !m_materialSearch)
            continue;
        if (IsSearchField(i, true))
            AddSearchButton(editor);
        WireEditor(editor);
    }

    // quantities: the proposal is the old quantity plus the passed one; the
    // sum the hook saw already holds the old one
    const QString oldText = FloatToStrDot(oldQuantity);
    m_oldQuantityText = oldText;
    m_passedQuantityText = FloatToStrDot(QuantityOr(passed, 1));
    m_editExisting = editExisting;
    // The old quantity is shown as it is stored, while the proposal is calculated from the cleaned
    // number, where an unreadable old quantity counts as 0.
    SetQuantities(entry.Fixed.Quantity, ProposedQuantity(oldText, passed, hooked));
    PlaceRows();
}

void TFormStdDlgMengeNeu::SetupForOrderItem(const TStuecklistenFelderTyp &fields, TBasketItem &item,
    const QString &quantity, bool manualEntry, bool editExisting)
{
    // No basket is set here, so configuration, database and plug-ins come from the global
    // services.
    m_plugins = GetApiPluginManagerOrNil();
    m_manualEntry = manualEntry;
    m_editExisting = editExisting;
    CreateRelatedInfo();
    PrepareFields(fields, item.ItemKind());
    m_manualPart = item.IsManualItem();
    if (m_relatedInfo) {
        const QStringList keys { item.KVari(), item.KVer(), item.KLfdNr(),
            item.GetFieldValue(u"KATALOG.K_SACH"_s, false),
            item.GetFieldValue(u"KATALOG.K_SVER"_s, false), item.MatNr(), item.MVer() };
        m_relatedInfo->ShowForPartsListEntry(keys, QString(), QString(), nullptr);
        if (!m_relatedInfo->CurrentPageHasData()) {
            m_panelRelatedInfo->hide();
            resize(width(), ScaleValue(HeightWithoutPage));
        }
    }
    if (m_fields->Count() == 0) {
        m_panelAddData->hide();
        const bool valid = IsNumberChars(quantity);
        // Unlike a basket entry, the item's passed quantity is not added to an old one: "3"
        // appears as old and as new. Text that is no number gives 0 as old and 1 as new.
        SetQuantities(valid ? quantity : u"0"_s, valid ? quantity : u"1"_s);
        return;
    }
    ShowAddData(item.GetFieldValue(u"BESTELL.AddData"_s, false));

    // the hook sees the item's values and the passed quantity first; the
    // item calculates with what it answers
    QString passed = quantity;
    QStringList values;
    GetOrderFieldValues(item, *m_fields, values);
    // The answer is written to the item before the rows are filled, because they read their values
    // from it. If the hook leaves a quantity that is no number, the item's own K_MENGE is used for
    // the calculation.
    if (CallQuantityHook(item.KVari(), item.KVer(), item.KLfdNr(), values, passed, false))
        SetOrderFieldValues(item, *m_fields, values,
            IsNumberChars(passed) ? passed : item.GetFieldValue(u"KATALOG.K_MENGE"_s, false),
            nullptr);

    const int quantityField = m_fields->IndexOfQuantityField();
    const int unitField = m_fields->IndexOfQuantityUnitField();
    const int letter = fontMetrics().horizontalAdvance(u'A');
    for (int i = 0; i < m_fields->Count(); ++i) {
        const TStuecklistenFeldTyp &field = *m_fields->GetItem(i);
        const QString value
            = item.GetFieldValue(field.GetKey(m_kind, false), field.Verwendungsfeld);
        if (i == unitField) {
            m_labelOldMengeArt->setText(value);
            m_labelNeuMengeArt->setText(value);
            continue;
        }
        if (i == quantityField || field.IsQuantityField(m_kind))
            continue;
        // A catalogue part gets text rows throughout. A hand-made part gets editors, either for
        // all its source fields with manualEntry set or, without it, for those the layout marks as
        // editable.
        const bool editable = HasSourceField(i) && m_manualPart && (manualEntry || field.Editing);
        const bool readOnly = !manualEntry && field.NoManEdit;
        // With manualEntry set, a NoManEdit field is shown as a disabled editor that the material
        // search can still fill. Without it, a field that has both Editing and NoManEdit is
        // enabled but read-only.
        const bool enabled = (manualEntry && !field.NoManEdit) || (!manualEntry && field.Editing);
        AddRow(i, value, editable, m_manualPart && m_materialSearch,
            letter * std::max(30, field.Breite), readOnly, enabled, field.GetKey(m_kind, true));
        QObject *editor = m_editors.GetItem(m_editors.Count() - 1)->Control;
        if (!IsEditControl(editor) || !manualEntry || !m_materialSearch)
            continue;
        if (IsSearchField(i, false))
            AddSearchButton(editor);
        WireEditor(editor);
    }
    const bool valid = IsNumberChars(passed);
    m_oldQuantityText = valid ? FloatToStrDot(StrToFloatDot(passed)) : u"0"_s;
    // The passed quantity is taken as the old one too, so the difference OkClick reports as
    // BaseQuantity is 0 on this path.
    m_passedQuantityText = m_oldQuantityText;
    SetQuantities(valid ? passed : u"0"_s, valid ? passed : u"1"_s);
    PlaceRows();
}

// --- quantities --------------------------------------------------------------------------

QString TFormStdDlgMengeNeu::NormalizeQuantity(const QString &text)
{
    // the typed quantity in the interface language's form (or with "." or
    // "," where that cannot be mistaken) becomes the stored "." form
    const QString plain = PlainNumberOfTyped(text);
    // An empty result means that the text could not be read as a number of the interface language.
    // The fallback below merely trims and swaps commas, so " 2,5 " becomes "2.5", while "abc"
    // stays as it is and is left for IsValidQuantity to reject.
    if (!plain.isEmpty())
        return plain;
    QString normalized = text.trimmed();
    normalized.replace(u',', u'.');
    return normalized;
}

bool TFormStdDlgMengeNeu::IsValidQuantity(const QString &normalized)
{
    if (normalized.isEmpty())
        return false;
    bool ok = false;
    const double value = normalized.toDouble(&ok);
    return ok && value > 0 && value <= MaxQuantity;
}

// With old "5" and passed "2" the proposal is 7. With passedHoldsOld set and passed "7" it is 7 as
// well, because the sum is already in the passed text.
QString TFormStdDlgMengeNeu::ProposedQuantity(
    const QString &oldText, const QString &passedText, bool passedHoldsOld)
{
    const double passed = QuantityOr(passedText, 1);
    if (passedHoldsOld)
        return FloatToStrDot(passed);
    return FloatToStrDot(QuantityOr(oldText, 0) + passed);
}

// --- applying --------------------------------------------------------------------------

void TFormStdDlgMengeNeu::ApplyToBasketEntry(TSimpleSB &basket, TSimpleEntry &entry)
{
    // Runs after OK on the entry that was used for set-up. Rows shown as text are skipped, since
    // they hold formatted text and not a value to store.
    for (int i = 0; i < m_editors.Count(); ++i) {
        const TEditControl &row = *m_editors.GetItem(i);
        if (row.Id < 0 || !IsEditControl(row.Control))
            continue;
        QString value;
        EditControlGetValue(row.Control, value);
        basket.SetFieldValue(entry, row.FieldName, value);
    }
    // OkClick has already put the quantity into its "." form, so the edit's text can be stored as
    // it stands.
    basket.SetFieldValue(entry, u"BESTELL.K_MENGE"_s, m_editMenge->text());
    QStringList values;
    // Collected after the rows were stored, so the plug-ins see what the user entered. If they
    // answer, the values go back first and the quantity last, so that the quantity they named is
    // the one that remains.
    basket.GetFieldValues(entry, values);
    QString quantity = entry.Fixed.Quantity;
    if (CallQuantityHook(
            entry.Fixed.KVari, entry.Fixed.KVer, entry.Fixed.KLfdNr, values, quantity, true)) {
        basket.SetFieldValues(entry, values);
        basket.SetQuantity(entry, quantity);
    }
}

// Row ids index the layout copied at set-up, so fields has to be the same layout in the same
// order. The bounds check merely prevents reading past the end of a shorter one.
void TFormStdDlgMengeNeu::ApplyToOrderItem(const TStuecklistenFelderTyp &fields, TBasketItem &item)
{
    for (int i = 0; i < m_editors.Count(); ++i) {
        const TEditControl &row = *m_editors.GetItem(i);
        if (row.Id < 0 || row.Id >= fields.Count() || !IsEditControl(row.Control))
            continue;
        const TStuecklistenFeldTyp &field = *fields.GetItem(row.Id);
        QString value;
        EditControlGetValue(row.Control, value);
        item.SetFieldValue(field.GetKey(m_kind, false), field.Verwendungsfeld, value);
    }
    // Stored before the values are collected so that they are gathered from an item that already
    // has the new quantity.
    item.SetFieldValue(u"KATALOG.K_MENGE"_s, false, m_editMenge->text());
    QStringList values;
    GetOrderFieldValues(item, fields, values);
    QString quantity = m_editMenge->text();
    // The return value is not needed: quantity starts as the typed text and stays so without a
    // provider. The item is then calculated with it in either case.
    CallQuantityHook(item.KVari(), item.KVer(), item.KLfdNr(), values, quantity, true);
    item.SetFieldValue(u"KATALOG.K_MENGE"_s, false, quantity);
    SetOrderFieldValues(item, fields, values, quantity, nullptr);
}

// --- checks and the material search ----------------------------------------------------------

QObject *TFormStdDlgMengeNeu::EditorOf(const QString &storageKey) const
{
    // Finds a row by its storage key. The result may be a text label, or null when the field has
    // no row.
    for (int i = 0; i < m_editors.Count(); ++i) {
        if (m_editors.GetItem(i)->FieldName == storageKey)
            return m_editors.GetItem(i)->Control;
    }
    return nullptr;
}

// Finds a row by its plain "TABLE.FIELD" name. Usage fields are left out because their key without
// the usage part could equal that of the real source field.
QObject *TFormStdDlgMengeNeu::EditorOfField(const QString &tableField) const
{
    for (int i = 0; i < m_editors.Count(); ++i) {
        const TEditControl &row = *m_editors.GetItem(i);
        const TStuecklistenFeldTyp &field = *m_fields->GetItem(row.Id);
        if (!field.Verwendungsfeld && field.GetKey(m_kind, false) == tableField)
            return row.Control;
    }
    return nullptr;
}

// Works for both kinds of row. For a label the result is the rich text that was set, markup
// included.
QString TFormStdDlgMengeNeu::EditorText(QObject *editor) const
{
    QString text;
    if (IsEditControl(editor))
        EditControlGetValue(editor, text);
    else if (auto *label = qobject_cast<QLabel *>(editor))
        text = label->text();
    return text;
}

void TFormStdDlgMengeNeu::FocusEditor(QObject *editor)
{
    // The null check lets ShowSearchResult pass m_searchedEditor when no editor was searched, as
    // in the "no number" case.
    if (editor != nullptr)
        EditControlSetFocus(editor);
}

// Stops at the first mandatory editor that is empty and enabled, and puts the focus there even
// when silent; silent suppresses just the message. Text rows and disabled editors are passed over
// because the user could not fill them.
bool TFormStdDlgMengeNeu::CheckMandatoryFields(bool silent)
{
    for (int i = 0; m_fields && i < m_fields->Count(); ++i) {
        if (!m_fields->GetItem(i)->MussFeld)
            continue;
        QObject *editor = m_editors.FindControlById(i);
        if (!IsEditControl(editor) || !EditControlIsEnabled(editor)
            || !EditorText(editor).isEmpty())
            continue;
        FocusEditor(editor);
        if (!silent)
            ShowInfo(TranslateW(u"!!Feld darf nicht leer sein"_s));
        return false;
    }
    return true;
}

// Looks up the material named by one editor and leaves the outcome in m_searchState for
// ShowSearchResult and OkClick. With overwrite set, the values found replace what the other rows
// hold; without it they mainly fill gaps.
void TFormStdDlgMengeNeu::SearchMaterial(QObject *editor, bool overwrite)
{
    m_searchedEditor = nullptr;
    // In table-only mode the line must match a material on record, so what an earlier material
    // left in the other rows is cleared first. The special remembered text then makes the
    // comparison below see a change, and the search runs even for an unchanged number.
    if (m_matInTableOnly) {
        for (int i = 0; i < m_editors.Count(); ++i) {
            QObject *other = m_editors.GetItem(i)->Control;
            if (other == editor)
                continue;
            if (auto *label = qobject_cast<QLabel *>(other))
                label->clear();
            else if (overwrite || EditorText(other).isEmpty())
                EditControlSetValue(other, QString());
        }
        m_rememberedText = ForceSearchText.toString();
    } else {
        m_searchState = ssNothing;
    }
    const int index = m_editors.IndexOfControl(editor);
    if (index < 0)
        return;
    const TStuecklistenFeldTyp &field = *m_fields->GetItem(m_editors.GetItem(index)->Id);
    const QString table = field.GetTableName(m_kind);
    const QString name = field.GetFieldName(m_kind);
    QString text = EditorText(editor);
    bool needed = false;
    if (IsSearchField(m_editors.GetItem(index)->Id, false)) {
        try {
            // Converts the displayed text to its database form, which the lookup needs. If the
            // conversion fails, the search goes on with the text as typed.
            text = GetVisObject()->ToStoredText(table, name, ViewerLanguage(), text);
        } catch (const QKException &) {
        }
        needed = text != m_rememberedText;
    }
    // An unchanged or empty text causes no lookup, and no material values overwrite what the user
    // has edited since the last one.
    if (!needed || text.isEmpty())
        return;

    TZubDbs *database = Database();
    TZubRecord material;
    bool found = false;
    const QString mat = ZubTable::MAT.toString();
    // An order number identifies the material without a version, so it is looked up alone.
    if (name == u"M_BESTNR") {
        found = database->ReadRecord(material, mat, { text }, { u"M_BESTNR"_s });
    } else {
        const bool isNumber = name == u"M_MATNR" || name == u"K_MATNR";
        // Number and version belong together, so the missing half comes from its own row, first
        // from the MAT field and then from the KATALOG one. Number "4711" with version "02" is
        // looked up by both; "4711" alone by number; a version without a number counts as not
        // found without asking the database.
        QString number = isNumber ? text : EditorText(EditorOfField(u"MAT.M_MATNR"_s));
        QString version = isNumber ? EditorText(EditorOfField(u"MAT.M_VER"_s)) : text;
        if (!isNumber && number.isEmpty())
            number = EditorText(EditorOfField(u"KATALOG.K_MATNR"_s));
        if (isNumber && version.isEmpty())
            version = EditorText(EditorOfField(u"KATALOG.K_MVER"_s));
        if (number.isEmpty())
            found = false;
        else if (version.isEmpty())
            // a number typed without its version finds its material all the same
            found = database->ReadRecord(material, mat, { number }, { u"M_MATNR"_s });
        else
            found = database->ReadRecord(
                material, mat, { number, version }, { u"M_MATNR"_s, u"M_VER"_s });
    }
    if (!found)
        m_searchState = ssNotFound;
    else if (TextToBool(material.ValueOrEmpty(u"M_BESTFLAG"_s))) {
        m_searchState = ssFound;
        FillFromMaterial(material, overwrite);
    } else {
        m_searchState = ssNotOrderable;
    }
    m_searchedEditor = editor;
    // Remembering the text keeps the next OK from repeating the lookup. Outside table-only mode an
    // unknown number is thus reported once, and a second OK with the same text can go through,
    // provided the stored form of the text equals the displayed one.
    m_rememberedText = EditorText(editor);
}

// Copies an orderable material and its price into the rows. Rows of other tables, such as KATALOG,
// and usage fields keep what they hold.
void TFormStdDlgMengeNeu::FillFromMaterial(const TZubRecord &material, bool overwrite)
{
    TZubConfig &config = *Config();
    TZubDbs *database = Database();
    TZubRecord price;
    // The price depends on material number and version as well as on the configured country and
    // currency.
    database->ReadPriceRecord(price, material.ValueOrEmpty(u"M_MATNR"_s),
        config.ReadString(SettingPriceCountry, QString()), config.GetCurrency(),
        material.ValueOrEmpty(u"M_VER"_s));
    const IRefZubDataBaseDescription reference = config.GetDataBaseDescriptionRef();
    const TZubDataBaseDescription *dictionary = reference ? reference->GetDescription() : nullptr;
    for (int i = 0; i < m_editors.Count(); ++i) {
        const TEditControl &row = *m_editors.GetItem(i);
        const TStuecklistenFeldTyp &field = *m_fields->GetItem(row.Id);
        if (field.Verwendungsfeld)
            continue;
        const QString table = field.GetTableName(m_kind);
        const QString name = field.GetFieldName(m_kind);
        QObject *control = row.Control;
        const bool isEditor = IsEditControl(control);
        const bool empty = EditorText(control).isEmpty();
        // A check box is filled whatever it holds, because its value does not show whether the
        // user has set it.
        const bool checkBox
            = isEditor && qobject_cast<QCheckBox *>(EditControlGetControl(control)) != nullptr;
        if (table == ZubTable::PREISE) {
            // Without a price record the rows stay as they are and are not emptied. Price rows
            // shown as text are not updated.
            if (!isEditor || price.FieldCount() == 0 || !(empty || overwrite || checkBox))
                continue;
            QString value = price.ValueOrEmpty(name);
            if (name == u"P_PREIS" && m_withCurrency)
                value = price.ValueOrEmpty(u"P_WKZ"_s) + u' ' + value;
            EditControlSetValue(control, value);
        } else if (table == ZubTable::MAT) {
            QString value = material.ValueOrEmpty(name);
            const TZubDataBaseField *description
                = dictionary ? dictionary->FindField(table, name) : nullptr;
            // In a multi-language column the record's value serves as the key for the text, which
            // is fetched in the viewer's language.
            if (description != nullptr && description->MultiLanguage && !value.isEmpty()) {
                QString text;
                database->GetFieldText(table, name, text, true, value, ViewerLanguage());
                value = text;
            }
            if (isEditor) {
                // A field the user may not edit by hand takes the material's value even without
                // overwrite, since a value from an earlier material could not be corrected there.
                if (empty || overwrite || field.NoManEdit || checkBox)
                    EditControlSetValue(control, value);
            } else if (auto *label = qobject_cast<QLabel *>(control);
                       label && (overwrite || field.NoManEdit)) {
                // The label gets the record's raw value, because HtmlValue does the formatting for
                // the viewer's language itself.
                label->setText(HtmlValue(row.Id, material.ValueOrEmpty(name)));
            }
        }
    }
}

// Searches with the first writable editor that has a search button and a text; row order therefore
// decides when both a material number and an order number are filled in.
void TFormStdDlgMengeNeu::StartSearch(bool overwrite)
{
    bool anyValue = false;
    for (int i = 0; i < m_editors.Count(); ++i) {
        QObject *editor = m_editors.GetItem(i)->Control;
        if (!IsEditControl(editor) || !EditControlIsButtonVisible(editor)
            || EditControlIsReadOnly(editor) || EditorText(editor).isEmpty())
            continue;
        anyValue = true;
        SearchMaterial(editor, overwrite);
        break;
    }
    // In table-only mode a missing number is an error of its own. Otherwise the state is left
    // alone and a part without a number can pass.
    if (!anyValue && m_matInTableOnly)
        m_searchState = ssNoNumber;
}

// Returns true when it reported an error, so the caller stops there. The state is kept, which the
// enter handler of WireEditor depends on.
bool TFormStdDlgMengeNeu::ShowSearchResult()
{
    switch (m_searchState) {
    case ssNotFound:
        ShowError(TranslateW(u"!!Für Materialnummer/Bestellnummer wurde kein Teil gefunden."_s));
        FocusEditor(m_searchedEditor);
        return true;
    case ssNotOrderable:
        ShowError(TranslateW(u"!!Für Materialnummer/Bestellnummer wurde ein Teil gefunden."_s)
            + u"\r\n"_s + TranslateW(u"!!Dieses kann jedoch nicht bestellt werden."_s));
        // Cleared before the focus moves and the editor is emptied, so that the same number typed
        // again counts as changed and is searched again.
        m_rememberedText.clear();
        FocusEditor(m_searchedEditor);
        EditControlSetValue(m_searchedEditor, QString());
        return true;
    case ssNoNumber:
        ShowError(TranslateW(u"!!Keine Materialnummer/Bestellnummer angegeben."_s));
        FocusEditor(m_searchedEditor);
        return true;
    default:
        m_searchedEditor = nullptr;
        return false;
    }
}

void TFormStdDlgMengeNeu::SearchButtonClick()
{
    // A click on the button is an explicit request, so the material's values replace those already
    // in the rows; OK passes false here and keeps them.
    StartSearch(true);
    if (ShowSearchResult())
        return;
    if (!CheckMandatoryFields(false))
        m_searchState = ssNotOrderable;
}

// --- OK, Cancel, activation --------------------------------------------------------------

void TFormStdDlgMengeNeu::OkClick()
{
    // Moves the focus out of the row being edited before its value is read.
    m_buttonOk->setFocus();
    StartSearch(false);
    if (m_searchState == ssNotFound || m_searchState == ssNotOrderable
        || m_searchState == ssNoNumber) {
        ShowSearchResult();
        return;
    }
    if (m_searchState != ssNothing && m_searchState != ssFound)
        return;
    const QString quantity = NormalizeQuantity(m_editMenge->text());
    // The "." form goes back into the edit because the apply methods read the quantity from there:
    // a typed "2,5" is stored as "2.5". This happens even if a check below keeps the dialog open.
    m_editMenge->setText(quantity);
    if (CheckMandatoryFields(false)) {
        if (!IsValidQuantity(quantity)) {
            m_editMenge->setFocus();
            ShowInfo(TranslateW(u"!!Geben Sie eine gültige Menge ein"_s));
        } else {
            // The page's parameters have to be set before accept(), because accept() leads to
            // done(), which notifies the page of the result.
            if (m_relatedInfo) {
                m_relatedInfo->SetParam(u"OldQuantity"_s, m_oldHidden ? u"0"_s : m_oldQuantityText);
                m_relatedInfo->SetParam(u"NewQuantity"_s, quantity);
                m_relatedInfo->SetParam(u"BaseQuantity"_s,
                    FloatToStrDot(
                        StrToFloatDot(m_passedQuantityText) - StrToFloatDot(m_oldQuantityText)));
            }
            accept();
        }
    }
    // The next OK or search starts without a leftover result.
    m_searchState = ssNothing;
}

// OK, Cancel, Escape and closing the window all end here, so the embedded page learns the outcome
// on each of these ways, before the base class closes the dialog.
void TFormStdDlgMengeNeu::done(int result)
{
    if (m_relatedInfo)
        m_relatedInfo->NotifyModalResult(result == QDialog::Accepted ? mrOk : mrCancel);
    TZubForm::done(result);
}

void TFormStdDlgMengeNeu::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They must not move the focus, select text or reset the search in the middle of an
    // edit.
    if (event->spontaneous())
        return;
    if (m_editExisting) {
        m_editMenge->setFocus();
        m_editMenge->selectAll();
    } else if (m_editMenge->hasFocus()) {
        m_editMenge->selectAll();
    }
    // In table-only mode the "no number" state from set-up is kept, so OK still asks for a
    // material.
    if (!m_matInTableOnly)
        m_searchState = ssNothing;
}

// --- the callers' entry points ----------------------------------------------------------------

namespace
{

// Shows the dialog; without a user (daemon mode, tests) its default button
// answers: OK, which takes the proposal when it passes the checks.
bool Confirmed(TFormStdDlgMengeNeu &dialog)
{
    if (IsNonInteractive()) {
        // OkClick works without the dialog being shown. If a check fails, accept() is not reached,
        // the result stays at its initial rejected value and the caller sees a cancel.
        dialog.OkClick();
        return dialog.result() == QDialog::Accepted;
    }
    return dialog.ShowModal() == QDialog::Accepted;
}

} // namespace

// Returns true when the entry was changed. A plug-in with its own order dialog replaces this one
// completely; only the basket's own plug-in manager is asked for that, not the global one.
bool EditBasketEntryOrderData(QWidget *owner, TSimpleSB &basket, TSimpleEntry &entry,
    bool manualEntry, bool editExisting, const QString &quantity)
{
    TAPIPluginManager *plugins = basket.PluginManager;
    if (plugins != nullptr && plugins->HasOrderDetailsProvider()) {
        // the plug-in's own dialog: it sees the line's values and the
        // quantity and hands back what it changed
        QStringList values;
        basket.GetFieldValues(entry, values);
        QString answered;
        if (!plugins->AskOrderDetails(entry.Fixed.KVari, entry.Fixed.KVer, nullptr, values,
                answered, manualEntry, editExisting, quantity, entry.Fixed.KLfdNr))
            return false;
        basket.SetFieldValues(entry, values);
        // a plug-in that names no quantity keeps the one it was given
        basket.SetQuantity(entry, answered.isEmpty() ? quantity : answered);
        return true;
    }
    TFormStdDlgMengeNeu dialog(owner);
    // Set-up and apply both write to this copy. The caller's entry is replaced only after OK, so a
    // cancelled dialog leaves it as it was.
    TSimpleEntry copy(entry);
    dialog.SetupForBasketEntry(basket, copy, quantity, manualEntry, editExisting);
    if (!Confirmed(dialog))
        return false;
    dialog.ApplyToBasketEntry(basket, copy);
    entry = copy;
    return true;
}

// Works on the item itself, not on a copy, so what a quantity plug-in changes during set-up is
// already in the item when the dialog opens. The rows are written after OK, with the same fields
// that were used for set-up.
bool EditOrderItemOrderData(QWidget *owner, const TStuecklistenFelderTyp &fields, TBasketItem &item,
    bool manualEntry, bool editExisting, const QString &quantity)
{
    TFormStdDlgMengeNeu dialog(owner);
    dialog.SetupForOrderItem(fields, item, quantity, manualEntry, editExisting);
    if (!Confirmed(dialog))
        return false;
    dialog.ApplyToOrderItem(fields, item);
    return true;
}
