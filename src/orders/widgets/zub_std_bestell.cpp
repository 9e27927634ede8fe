/*
 * Builds the order page and moves data between its controls and the order tables. Activation loads
 * the page; choosing a list in the combo box then fills the header editors, the address tab and
 * the basket from that list's header. The number of the list shown in the editors is kept apart
 * from the combo box's choice, because a user's switch must save the old list after the box
 * already shows the new one. Additions first settle whether a list exists or a new one is wanted,
 * and then go to the basket. Database work runs in transactions that nest when one step calls
 * another.
 */
#include "orders/widgets/zub_std_bestell.h"

#include "orders/widgets/zub_best_adr_bar.h"
#include "orders/widgets/zub_button_hint.h"
#include "orders/widgets/zub_order_command_panel.h"
#include "orders/widgets/zub_shopping_basket_form.h"
#include "orders/orders_logging.h"
#include "orders/zub_order_kinds.h"
#include "orders/zub_order_print_service.h"
#include "orders/zub_order_rules.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_edit_controls.h"
#include "foundation/system/zub_general.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace
{

// When this is set, ReadUser takes an empty user name, so the order lists are read and written
// without a user.
const QString KeyGlobal = u"USER\\Bestellung\\BestUseGlobal"_s;
// Holds the number of the list to show at the next load; SaveOrderHeader writes it on saving, and
// LoadPage corrects it when another list had to be selected.
const QString KeyShownList = u"USER\\Bestellung\\ActBestellungsNr"_s;
const QString FieldOrderDate = u"B_BDATUM"_s;
const QString FieldDeliveryDate = u"B_DATUM"_s;
const QString FieldSubject = u"B_BETREFF"_s;
const QString FieldId = u"B_SATZID"_s;

// The commands of the order list with their pictures.
struct TOrderCommand {
    // Serves as object name for both the action and its button, so Command and CommandButton find
    // their half of the pair by the same text.
    QStringView Name;
    QStringView Picture;
    QStringView Caption;
};
// The order here is the order of the buttons. ApplySettings looks some of these names up and uses
// the result without a null test, so renaming or removing an entry means changing it there too.
constexpr TOrderCommand OrderCommands[] = {
    { u"pnlNewOrderList", u"ImgNew", u"!!Neu" },
    { u"pnlDeleteOrderList", u"ImgDelete", u"!!Löschen" },
    { u"pnlPrintOrderList", u"ImgPrinter", u"!!Drucken" },
    { u"pnlExportOrderList", u"ImgTransferOutgoing", u"!!Exportieren" },
    { u"pnlImportOrderList", u"ImgTransferIncoming", u"!!Importieren" },
    { u"pnlEMailOrderList", u"ImgMailNew", u"!!Email versenden" },
    { u"pnlPreferencesOrderList", u"ImgDefaults", u"!!Vorgaben" },
};

// The record ids of the user's order headers, sorted as numbers.
std::vector<std::pair<qint64, const TZubRecord *>> SortedHeaders(const TZubRecords &headers)
{
    // The pairs point into the caller's record set, which has to outlive the result. A header
    // whose id is not a number gets the key 0.
    std::vector<std::pair<qint64, const TZubRecord *>> sorted;
    for (int i = 0; i < headers.Count(); ++i) {
        const TZubRecord *header = headers.GetRecord(i);
        sorted.emplace_back(header->ValueOrEmpty(FieldId).toLongLong(), header);
    }
    // Sorting the numbers rather than their texts puts 9 before 10; headers with the same number
    // stay in the order they were read.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto &a, const auto &b) { return a.first < b.first; });
    return sorted;
}

QString EntryText(const QString &id, const QString &subject)
{
    // IdOfEntry reads the id back as the text before the first space, so the id has to stay in
    // front and at least one space has to follow it.
    return id + u"   "_s + subject;
}

// The order kind a new header starts with: the project's preselected one,
// empty when none is.
QString PreselectedOrderKind(TZubConfig &config)
{
    // With several checked kinds the first one in the project's list wins.
    TBestellTypen kinds;
    kinds.Load(config);
    for (int i = 0; i < kinds.Count(); ++i) {
        if (kinds.GetItem(i)->Checked)
            return QString::number(kinds.GetItem(i)->Nr);
    }
    return QString();
}

} // namespace

// --- the question before the first addition -----------------------------------------------------

TFormNeueBestellliste::TFormNeueBestellliste(QWidget *owner)
    : TZubForm(owner)
{
    // The answer is carried by the modal result: mrOk for a new list, mrYes for adding to the
    // current one, mrCancel for neither. AskNewOrderList relies on these three values.
    setObjectName(u"FormNeueBestellliste"_s);
    setWindowTitle(QString());
    auto *layout = new QVBoxLayout(this);
    Button_Neu = new QPushButton(this);
    Button_Neu->setObjectName(u"Button_Neu"_s);
    Button_Anhang = new QPushButton(this);
    Button_Anhang->setObjectName(u"Button_Anhang"_s);
    Button_Cancel = new QPushButton(this);
    Button_Cancel->setObjectName(u"Button_Cancel"_s);
    for (QPushButton *button : { Button_Neu, Button_Anhang, Button_Cancel }) {
        button->setMinimumWidth(320);
        layout->addWidget(button);
    }
    // Pressing Enter therefore starts a new list.
    Button_Neu->setDefault(true);
    connect(Button_Neu, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Button_Anhang, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFormNeueBestellliste::showEvent(QShowEvent *event)
{
    // The captions are set on showing and not in the constructor, so they follow the interface
    // language in force at that moment.
    SetCaptionTranslated(Button_Neu, u"!!Neue Bestellung anlegen"_s);
    SetCaptionTranslated(Button_Anhang, u"!!Bestellpositionen in aktuelle Bestellung einfügen"_s);
    SetCaptionTranslated(Button_Cancel, u"!!Abbruch"_s);
    TZubForm::showEvent(event);
}

// --- the order window ---------------------------------------------------------------------------

TFormStdBestell::TFormStdBestell(QWidget *owner)
    : TFormBestell(owner)
    , m_firstEditors(std::make_unique<TEditControls>(true))
    , m_lastEditors(std::make_unique<TEditControls>(true))
{
    // At this point no list has been read and the combo box is empty, so EnableCommands leaves on
    // only what works without a list. The data comes with the first activation.
    setObjectName(u"FormStdBestell"_s);
    SetHelpContext(5012);
    BuildForm();
    m_askOnNextAdd = true;
    m_bestPages->setCurrentWidget(m_tabWarenkorb);
    EnableCommands();
}

TFormStdBestell::~TFormStdBestell()
{
    // the editors' controls go with their panels
    m_firstEditors.reset();
    m_lastEditors.reset();
}

void TFormStdBestell::BuildForm()
{
    // Creates the controls without reading any order. The header area stays hidden until
    // LoadHeaderFields knows how many fields the project has.
    QWidget *main = MainPanel();
    main->setProperty("helpContext", 5012);
    auto *mainLayout = new QHBoxLayout(main);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_splitterVert = new QSplitter(Qt::Horizontal, main);
    m_splitterVert->setObjectName(u"SplitterVert"_s);
    mainLayout->addWidget(m_splitterVert);

    // the commands on the left
    m_panelLeft = new QWidget(m_splitterVert);
    m_panelLeft->setObjectName(u"PanelLeft"_s);
    auto *leftLayout = new QVBoxLayout(m_panelLeft);
    m_btnGroup = Translated(new QGroupBox(m_panelLeft), u"!!Bestell-Liste"_s);
    m_btnGroup->setObjectName(u"BtnGroup"_s);
    auto *groupLayout = new QVBoxLayout(m_btnGroup);
    // AddCommand appends to the layout of m_btnGroup, so that layout must exist before this loop,
    // and the stretch has to come after it to keep the buttons at the top.
    for (const TOrderCommand &command : OrderCommands) {
        QAction *action = AddCommand(command.Name.toString(), command.Caption.toString());
        action->setIcon(OrderCommandIcon(command.Picture.toString()));
    }
    groupLayout->addStretch(1);
    leftLayout->addWidget(m_btnGroup);
    leftLayout->addStretch(1);
    ConnectCommands();

    // the order data on the right
    m_panelRight = new QWidget(m_splitterVert);
    m_panelRight->setObjectName(u"PanelRight"_s);
    auto *rightLayout = new QVBoxLayout(m_panelRight);
    m_bestellangaben = new QWidget(m_panelRight);
    m_bestellangaben->setObjectName(u"Bestellangaben"_s);
    m_bestellangaben->setProperty("helpContext", 5008);
    auto *dataLayout = new QVBoxLayout(m_bestellangaben);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    auto *panelCombo = new QWidget(m_bestellangaben);
    panelCombo->setObjectName(u"PanelCombo"_s);
    auto *comboLayout = new QHBoxLayout(panelCombo);
    comboLayout->setContentsMargins(0, 0, 0, 0);
    comboLayout->setSpacing(8);
    m_labelCombo = Translated(new QLabel(panelCombo), u"!!Bestellung:"_s);
    m_labelCombo->setObjectName(u"LabelCombo"_s);
    m_comboBoxNr = new QComboBox(panelCombo);
    m_comboBoxNr->setObjectName(u"ComboBoxNr"_s);
    m_comboBoxNr->setMinimumWidth(64);
    comboLayout->addWidget(m_labelCombo);
    comboLayout->addWidget(m_comboBoxNr, 1);
    dataLayout->addWidget(panelCombo);
    // Refilling the box also changes its index. The flag keeps those changes from counting as a
    // user's choice, which would save the header in the middle of the refill.
    connect(m_comboBoxNr, &QComboBox::currentIndexChanged, this, [this] {
        if (m_choiceEvents)
            ComboBoxNrChange(true);
    });

    m_panBestelldaten = new QWidget(m_bestellangaben);
    m_panBestelldaten->setObjectName(u"PanBestelldaten"_s);
    auto *fieldsLayout = new QHBoxLayout(m_panBestelldaten);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    m_panelFirst5 = new QWidget(m_panBestelldaten);
    m_panelFirst5->setObjectName(u"PanelFirst5Fields"_s);
    auto *firstForm = new QFormLayout(m_panelFirst5);
    firstForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    firstForm->setVerticalSpacing(4);
    firstForm->setHorizontalSpacing(8);
    fieldsLayout->addWidget(m_panelFirst5);
    m_panBestAngabRight = new QWidget(m_panBestelldaten);
    m_panBestAngabRight->setObjectName(u"PanBestAngabRight"_s);
    auto *rightFields = new QVBoxLayout(m_panBestAngabRight);
    rightFields->setContentsMargins(0, 0, 0, 0);
    // Takes the sixth and later header fields, so a project with many of them gets a scroll bar
    // instead of a taller page.
    m_scrollBoxUserDefFields = new QScrollArea(m_panBestAngabRight);
    m_scrollBoxUserDefFields->setObjectName(u"ScrollBoxUserDefFields"_s);
    m_scrollBoxUserDefFields->setWidgetResizable(true);
    m_scrollBoxUserDefFields->setFrameShape(QFrame::NoFrame);
    m_panelLast = new QWidget(m_scrollBoxUserDefFields);
    m_panelLast->setObjectName(u"PanelLastFields"_s);
    auto *lastForm = new QFormLayout(m_panelLast);
    lastForm->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lastForm->setVerticalSpacing(4);
    lastForm->setHorizontalSpacing(8);
    m_scrollBoxUserDefFields->setWidget(m_panelLast);
    rightFields->addWidget(m_scrollBoxUserDefFields);
    fieldsLayout->addWidget(m_panBestAngabRight, 1);
    m_panBestAngabRight->hide();
    m_panBestelldaten->hide();
    dataLayout->addWidget(m_panBestelldaten);
    rightLayout->addWidget(m_bestellangaben);

    m_bestPages = new QTabWidget(m_panelRight);
    m_bestPages->setObjectName(u"BestPages"_s);
    m_tabWarenkorb = new QWidget(m_bestPages);
    m_tabWarenkorb->setObjectName(u"TabWarenkorb"_s);
    m_tabAdressen = new QWidget(m_bestPages);
    m_tabAdressen->setObjectName(u"TabAdressen"_s);
    m_bestPages->addTab(m_tabWarenkorb, u"!!Warenkorb"_s);
    m_bestPages->addTab(m_tabAdressen, u"!!Adressen"_s);
    // the tabs' captions follow the interface language
    TranslateComponent(m_bestPages);
    rightLayout->addWidget(m_bestPages, 1);
    // Index 1 is the right side: it takes the extra width when the window grows, while the command
    // column keeps its own.
    m_splitterVert->setStretchFactor(1, 1);

    m_basket = new TShoppingBasketForm(this);
    m_basket->EmbedInto(m_tabWarenkorb);
    m_addressBar = new TFormBestAdrBar(this);
    auto *addressLayout = new QVBoxLayout(m_tabAdressen);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    addressLayout->addWidget(m_addressBar);
}

QAction *TFormStdBestell::AddCommand(const QString &name, const QString &caption)
{
    // The action belongs to the page and the button to the group box. The button shows the action
    // as its default action, so enabling, hiding or renaming the action is enough to change both.
    auto *action = Translated(new QAction(this), caption);
    action->setObjectName(name);
    auto *button = new TOrderCommandLink(m_btnGroup);
    button->setObjectName(name);
    button->setDefaultAction(action);
    qobject_cast<QVBoxLayout *>(m_btnGroup->layout())->addWidget(button);
    return action;
}

QAction *TFormStdBestell::Command(const QString &name) const
{
    // Limited to direct children, so actions inside embedded forms such as the basket are not
    // found. The result is null for a name without a command.
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QToolButton *TFormStdBestell::CommandButton(const QString &name) const
{
    return m_btnGroup->findChild<QToolButton *>(name);
}

TZubDbs *TFormStdBestell::Database()
{
    // Null when there is no database or when it is of another class; callers that can run without
    // a connection test for that.
    return dynamic_cast<TZubDbs *>(GetDbs());
}

// A return inside the work leaves only the lambda, so the transaction is still committed; only an
// exception rolls it back, and it is then passed on to the caller. Calls nest, for example
// DeleteOrderList through SelectOrderList to ComboBoxNrChange, so each StartTransaction needs its
// matching end. The database must be present.
template <class Fn> void TFormStdBestell::InTransaction(Fn &&work)
{
    TZubDbs *database = Database();
    database->StartTransaction();
    try {
        work(*database);
    } catch (...) {
        database->Rollback();
        throw;
    }
    database->Commit();
}

void TFormStdBestell::ReadUser()
{
    m_user = GetConfig()->ReadBool(KeyGlobal, false) ? QString() : GetCurrentUserName(false);
}

// --- activation ---------------------------------------------------------------------------------

void TFormStdBestell::EmbedInto(QWidget *parent)
{
    // With a null parent only the base class acts and the plug-ins are not told. The command
    // handler set below holds a QPointer, so a call that comes after the page is destroyed answers
    // false instead of reaching a deleted object.
    TFormBestell::EmbedInto(parent);
    if (parent == nullptr)
        return;
    // the handle of the window the page sits in (the panel gets no native
    // window of its own)
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil()) {
        for (int i = 0; i < plugins->PluginCount(); ++i)
            plugins->SetOrderWindowHandle(i, ZubWindowHandle(MainPanel()->effectiveWinId()));
        // the plug-ins' command codes come to this page, in this process only
        plugins->OnOrderCommand
            = [page = QPointer<TFormStdBestell>(this)](TAPIPluginManager *, int code,
                  const QString &text) { return page && page->ExecuteOrderCommand(code, text); };
    }
}

void TFormStdBestell::SetActive(bool active)
{
    // Read before the base class changes it, so that PageLeft runs only on the step from active to
    // inactive and not on a repeated deactivation.
    const bool wasActive = IsActive();
    TFormBestell::SetActive(active);
    if (active) {
        // Later activations keep the data that is already shown; ResetPage clears the flag to
        // force a new load.
        if (!m_loaded)
            LoadPage();
        return;
    }
    if (wasActive)
        PageLeft();
}

void TFormStdBestell::LoadPage()
{
    // The user has to be known before ValidateOrderNumber reads that user's lists, and the address
    // flags before SelectOrderList, whose ApplySettings decides by them whether the preferences
    // command shows.
    TZubConfig &config = *GetConfig();
    ReadUser();
    m_deliveryAddress = config.ReadBool(u"DATABASE\\Bestellung\\Lieferadresse"_s, false);
    m_billingAddress = config.ReadBool(u"DATABASE\\Bestellung\\Rechnungsadresse"_s, false);
    m_receiverBook = config.ReadBool(u"DATABASE\\Bestellung\\EmpfAdmin"_s, true);
    m_senderBook = config.ReadBool(u"DATABASE\\Bestellung\\AbsAdmin"_s, true);
    m_addressBar->CreatePanels();
    QString number = QString::number(ValidateOrderNumber(config.ReadString(KeyShownList, u"-1"_s)));
    // the plug-ins may choose the user, the list and whether to ask
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil()) {
        // User and question flag are handed over as copies, so both members stay as they were when
        // the manager answers false.
        QString user = m_user;
        bool ask = m_askOnNextAdd;
        if (plugins->AskOrderTexts(user, number, ask)) {
            m_user = user;
            m_askOnNextAdd = ask;
        }
    }
    // A text that is no number becomes -1, for which SelectOrderList takes its fallback, the last
    // list.
    bool isNumber = false;
    const int id = number.toInt(&isNumber);
    SelectOrderList(isNumber ? id : -1);
    // Keeps the stored number in step with the list that was really selected; without any list the
    // stored value is left alone.
    if (CurrentId() != number && !CurrentId().isEmpty())
        config.WriteString(KeyShownList, CurrentId());
}

void TFormStdBestell::PageLeft()
{
    // A page that was not loaded has nothing to save, and without a connection it could not be
    // saved.
    if (!m_loaded || Database() == nullptr || !Database()->IsConnected())
        return;
    TZubConfig *config = GetConfig();
    // Brackets the configuration writes of the header and address saving. The catch below exists
    // so that EndUpdate also runs when the saving throws.
    config->BeginUpdate();
    try {
        InTransaction([this](TZubDbs &) {
            SaveCurrentHeader();
            m_addressBar->SaveSettings();
        });
    } catch (...) {
        config->EndUpdate();
        throw;
    }
    config->EndUpdate();
}

int TFormStdBestell::ValidateOrderNumber(const QString &number)
{
    // Gives the wanted number if the user has that list, otherwise the lowest one, and -1 without
    // lists. With lists 3, 7 and 12, "7" gives 7, while "5" and "abc" both give 3.
    TZubRecords headers;
    Database()->ReadOrders(headers, true, QString(), m_user);
    const auto sorted = SortedHeaders(headers);
    if (sorted.empty())
        return -1;
    bool isNumber = false;
    const qint64 wanted = number.toLongLong(&isNumber);
    for (const auto &[id, header] : sorted) {
        // The number test matters because an unreadable text converts to 0 and could match a
        // header with the key 0.
        if (isNumber && id == wanted)
            return int(id);
    }
    return int(sorted.front().first);
}

void TFormStdBestell::ApplySettings()
{
    // Decides only which commands are visible; whether they can be used is left to EnableCommands.
    // It runs at the start of each SelectOrderList, so changed settings take effect with the next
    // selection.
    TZubConfig *config = GetConfig();
    // the commands of the next issue stay disabled, but follow the project
    Command(u"pnlExportOrderList"_s)
        ->setVisible(config->ReadBool(u"DATABASE\\Bestellung\\Export"_s, true));
    Command(u"pnlEMailOrderList"_s)
        ->setVisible(config->ReadBool(u"DATABASE\\Bestellung\\EMail"_s, true));
    Command(u"pnlImportOrderList"_s)
        ->setVisible(config->ReadBool(u"DATABASE\\Bestellung\\Import"_s, false));
    Command(u"pnlPreferencesOrderList"_s)
        ->setVisible(m_deliveryAddress || m_billingAddress || m_receiverBook || m_senderBook);
    // what the plug-ins hide stays hidden
    for (int id : std::as_const(m_pluginHidden)) {
        // Has to come after the setVisible calls above, which go by the configuration alone.
        if (id >= 300 && id <= 306)
            SetControlVisible(id, false);
    }
    // Builds the editors at the first selection only. SettingsChanged calls LoadHeaderFields
    // itself because the flag is already set by then.
    if (!m_headerLoaded)
        LoadHeaderFields();
}

// --- the header fields --------------------------------------------------------------------------

void TFormStdBestell::ClearHeaderEditors()
{
    m_firstEditors->Clear();
    m_lastEditors->Clear();
}

void TFormStdBestell::LoadHeaderFields()
{
    m_headerLoaded = true;
    ClearHeaderEditors();
    TZubConfig *config = GetConfig();
    // The project's own fields come first and AddOrderHeaderFields works on the same list after
    // them. The position in this list later ties a field to its editor.
    m_headerFields.Clear();
    config->ReadStuecklistenFelder(u"DATABASE\\BestellfelderAllgemein"_s, m_headerFields);
    AddOrderHeaderFields(*config, m_headerFields, true);
    const QString dataLanguage = config->GetDataBaseSprache();
    const QString viewerLanguage = config->GetViewerLanguage();
    const int letter = fontMetrics().horizontalAdvance(u'A');
    for (int i = 0; i < m_headerFields.Count(); ++i) {
        const TStuecklistenFeld &field = *m_headerFields.GetFeld(i);
        // Fields 0 to 4 go to the left panel and the rest to the scroll area; of seven fields, 5
        // and 6 land there. CheckMandatory uses the same split, so the limit has to change in both
        // places.
        QWidget *panel = i < 5 ? m_panelFirst5 : m_panelLast;
        auto *form = qobject_cast<QFormLayout *>(panel->layout());
        // A field with the standard text, or with no text in the viewer language, gets the caption
        // the configuration has for its column.
        QString caption = field.StdText ? QString() : field.Caption.GetText(viewerLanguage);
        if (caption.isEmpty())
            caption = config->GetFieldCaption(
                field.GetTableName(), field.GetFieldName(), viewerLanguage);
        auto *label = new QLabel(caption, panel);
        label->setObjectName(u"Label_"_s + field.GetFieldName());
        if (field.Mandatory) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        TQKEditControl *editor = EditControlCreateForOrder(this, Database(), panel,
            field.GetTableName(), field.GetFieldName(), dataLanguage, viewerLanguage, QString());
        // The entry is added even when no editor could be made, so Control may be null, and code
        // that walks these lists has to test it.
        auto *entry = new TEditControl;
        entry->FieldName = field.GetFieldName();
        entry->Id = i;
        entry->Label = label;
        entry->Control = editor;
        (i < 5 ? m_firstEditors : m_lastEditors)->Add(entry);
        if (editor == nullptr) {
            // a field the database does not have gets no row
            label->hide();
            continue;
        }
        // Width in letters plus one for room: the standard width of 20 gives 21 times the width of
        // "A", so 168 pixels for a letter 8 pixels wide.
        const int width = letter * ((field.StdWidth ? 20 : field.Width) + 1);
        EditControlSetWidth(editor, width);
        if (QWidget *control = EditControlGetControl(editor)) {
            control->setObjectName(u"Edit_"_s + field.GetFieldName());
            control->setFixedWidth(width);
            form->addRow(label, control);
        }
        // The two dates are checked when their editor is left, so that a half-typed date does not
        // bring up the warning.
        const QString name = field.GetFieldName();
        if (name == FieldOrderDate || name == FieldDeliveryDate)
            EditControlSetOnExit(editor, [this](QObject *) { CheckDates(); });
        else
            EditControlSetOnChange(editor, [this](QObject *) { HeaderEditorChanged(); });
    }
    // The scroll area shows from the sixth field on; without any field the whole header area
    // disappears.
    m_panBestAngabRight->setVisible(m_headerFields.Count() > 5);
    m_panBestelldaten->setVisible(m_headerFields.Count() > 0);
}

QObject *TFormStdBestell::HeaderEditor(const QString &field) const
{
    // Null both for a field the project does not use and for one without an editor.
    for (const TEditControls *list : { m_firstEditors.get(), m_lastEditors.get() }) {
        for (int i = 0; i < list->Count(); ++i) {
            if (list->GetItem(i)->FieldName == field)
                return list->GetItem(i)->Control;
        }
    }
    return nullptr;
}

void TFormStdBestell::HeaderEditorChanged()
{
    CheckDates();
}

void TFormStdBestell::FillHeaderEditors(const TZubRecord *record)
{
    // stored values are shown as they are
    const bool checking = m_checkingDates;
    // Setting values can trigger the editors' handlers, so the date check is held off here. The
    // former state is put back afterwards, not simply false, so a call made during a check does
    // not switch it on again.
    m_checkingDates = true;
    for (const TEditControls *list : { m_firstEditors.get(), m_lastEditors.get() }) {
        for (int i = 0; i < list->Count(); ++i) {
            const TEditControl &entry = *list->GetItem(i);
            // Without a record the editors are emptied, which is how a page without lists loses
            // the old values.
            if (entry.Control != nullptr)
                EditControlSetValue(entry.Control,
                    record != nullptr ? record->ValueOrEmpty(entry.FieldName) : QString());
        }
    }
    m_checkingDates = checking;
}

void TFormStdBestell::CheckDates()
{
    // Also guards against re-entry while a warning is open or values are being filled in.
    if (m_checkingDates)
        return;
    QObject *orderEditor = HeaderEditor(FieldOrderDate);
    QObject *deliveryEditor = HeaderEditor(FieldDeliveryDate);
    if (orderEditor == nullptr || deliveryEditor == nullptr)
        return;
    QString order;
    QString delivery;
    EditControlGetValue(orderEditor, order);
    EditControlGetValue(deliveryEditor, delivery);
    // The dates are compared as texts, so the editors must deliver them in a form that sorts by
    // time, with year before month before day. Equal dates are accepted, and a missing one ends
    // the check.
    if (order.isEmpty() || delivery.isEmpty() || !(delivery < order))
        return;
    // The warning takes the focus from the editor and the correction changes its value; both could
    // start this check again and show a second warning.
    m_checkingDates = true;
    ShowWarning(TranslateW(u"!!Lieferdatum darf nicht vor dem Bestelldatum liegen"_s));
    EditControlSetValue(deliveryEditor, order);
    m_checkingDates = false;
}

bool TFormStdBestell::CheckMandatory(bool withEmail)
{
    // Checks in the order dates, e-mail addresses, other address fields, header fields, and stops
    // with false at the first thing missing, so the user deals with one gap at a time.
    CheckDates();
    for (int kind : { AddressKindSender, AddressKindReceiver }) {
        // The e-mail test is made only on request and only for an address that has a panel.
        if (!withEmail || !m_addressBar->HasPanel(kind))
            continue;
        if (m_addressBar->FindMissingMandatoryField(kind, true) != AdrEmail)
            continue;
        m_bestPages->setCurrentWidget(m_tabAdressen);
        ShowWarning(TranslateW(u"!!Bitte geben Sie eine gültige E-Mail-Adresse an"_s));
        m_addressBar->EditAddress(kind, true);
        // Tested again after the edit dialog, since the user can close it without entering an
        // address.
        if (m_addressBar->FindMissingMandatoryField(kind, true) == AdrEmail)
            return false;
    }
    for (int kind : { AddressKindSender, AddressKindReceiver }) {
        // A negative result means that nothing is missing; otherwise it is the number of the
        // field, which AddressFieldCaption turns into the text of the message.
        const int missing = m_addressBar->FindMissingMandatoryField(kind, false);
        if (missing < 0)
            continue;
        // the message names the address as well as its field, and the tab
        // shows that address
        m_bestPages->setCurrentWidget(m_tabAdressen);
        m_addressBar->ShowPanel(kind);
        ShowWarning(TranslateW(u"!!Fehlende Adressdaten"_s) + u"  "_s
            + AddressKindCaption(kind, true) + u": "_s + AddressFieldCaption(missing));
        return false;
    }
    for (int i = 0; i < m_headerFields.Count(); ++i) {
        const TStuecklistenFeld &field = *m_headerFields.GetFeld(i);
        if (!field.Mandatory)
            continue;
        const TEditControls &list = i < 5 ? *m_firstEditors : *m_lastEditors;
        const TEditControl *entry = nullptr;
        for (int e = 0; e < list.Count() && entry == nullptr; ++e) {
            // Matches by the position stored in LoadHeaderFields, because an index within the
            // second list does not start at the field's own number.
            if (list.GetItem(e)->Id == i)
                entry = list.GetItem(e);
        }
        // A mandatory field without an editor is passed over; the user would have no way to fill
        // it.
        if (entry == nullptr || entry->Control == nullptr)
            continue;
        QString value;
        EditControlGetValue(entry->Control, value);
        // A value made up only of blanks counts as empty.
        if (!value.trimmed().isEmpty())
            continue;
        if (EditControlIsVisible(entry->Control)) {
            EditControlSetFocus(entry->Control);
            ShowWarning(TranslateW(u"!!Feld %s darf nicht leer sein"_s)
                            .replace(u"%s"_s, entry->Label ? entry->Label->text() : QString()));
        }
        return false;
    }
    return true;
}

// --- the order lists ----------------------------------------------------------------------------

QString TFormStdBestell::IdOfEntry(int index) const
{
    // The combo box reports index -1 when it is empty, so CurrentId is an empty text without
    // lists. An entry "12   Pumpen" gives "12".
    if (index < 0 || index >= m_comboBoxNr->count())
        return QString();
    return m_comboBoxNr->itemText(index).section(u' ', 0, 0);
}

QString TFormStdBestell::CurrentId() const
{
    return IdOfEntry(m_comboBoxNr->currentIndex());
}

bool TFormStdBestell::HasOrderLists() const
{
    // Asks the combo box and not the database, so the answer is false until the page has been
    // loaded, even when the user has lists.
    return m_comboBoxNr->count() > 0;
}

bool TFormStdBestell::HasOrders()
{
    return HasOrderLists();
}

void TFormStdBestell::SelectOrderList(int id)
{
    // Fills the combo box anew and shows the list with this number. It does not save the list
    // shown before; callers that need that save first.
    m_choiceEvents = false;
    // Has to come before the list is shown, as it creates the header editors that ComboBoxNrChange
    // fills.
    ApplySettings();
    TZubRecords headers;
    Database()->ReadOrders(headers, true, QString(), m_user);
    m_comboBoxNr->clear();
    int select = -1;
    for (const auto &[number, header] : SortedHeaders(headers)) {
        const QString text = header->ValueOrEmpty(FieldId);
        m_comboBoxNr->addItem(EntryText(text, header->ValueOrEmpty(FieldSubject)));
        if (id >= 0 && text.toInt() == id)
            select = m_comboBoxNr->count() - 1;
    }
    // An unknown number selects the last entry, which has the highest number: with lists 3, 7 and
    // 12, a wanted 8 gives 12. Without lists the index stays -1.
    if (select < 0)
        select = m_comboBoxNr->count() - 1;
    m_comboBoxNr->setCurrentIndex(select);
    // Must be set before the next call, since ComboBoxNrChange returns at once while it is false.
    m_choiceEvents = true;
    // Passing false leaves out the saving: this is a load and not a switch made by the user.
    ComboBoxNrChange(false);
    m_loaded = true;
    ShowPluginChannels();
}

void TFormStdBestell::SelectOrderListText(const QString &text)
{
    bool isNumber = false;
    // A text that is no number leaves the selection as it is.
    const int id = text.trimmed().toInt(&isNumber);
    if (isNumber)
        SelectOrderList(id);
}

bool TFormStdBestell::ShowOrder(int orderNumber, bool testOnly)
{
    if (Database() == nullptr)
        return false;
    // Needed even for a mere test, since the header is looked up under the user that LoadPage
    // determines.
    if (!m_loaded)
        LoadPage();
    TZubRecord header;
    // An unknown number ends here with false, before anything has been saved or switched.
    if (!Database()->ReadOrderHeader(header, m_user, QString::number(orderNumber)))
        return false;
    // The current list is saved first because SelectOrderList would overwrite the editors without
    // saving. With testOnly the answer is the only result.
    if (!testOnly && CurrentId() != QString::number(orderNumber)) {
        SaveCurrentHeader();
        SelectOrderList(orderNumber);
    }
    return true;
}

void TFormStdBestell::ComboBoxNrChange(bool byUser)
{
    if (!m_choiceEvents)
        return;
    InTransaction([this, byUser](TZubDbs &database) {
        // The combo box already stands on the new list here while the editors still hold the old
        // one. Saving under CurrentId would write the old values into the new list's header.
        if (byUser)
            SaveOrderHeader(m_lastOrderNumber);
        const QString id = CurrentId();
        TZubRecord header;
        // An empty combo box and a header that cannot be read are treated alike: basket, editors
        // and addresses are emptied.
        if (id.isEmpty() || !database.ReadOrderHeader(header, m_user, id)) {
            m_basket->ClearBasket();
            FillHeaderEditors(nullptr);
            m_addressBar->ClearAddresses();
        } else {
            FillHeaderEditors(&header);
            m_addressBar->LoadFromOrderHeader(header);
            UpdateOrderListCaption(header, id);
        }
        // Changed only after the old list has been saved and the new one shown; ReloadBasket takes
        // its number from here.
        m_lastOrderNumber = id;
        ReloadBasket();
        EnableCommands();
    });
}

void TFormStdBestell::ReloadBasket()
{
    // "-1" stands for no list; with it the basket keeps its tool bar off.
    const QString id = m_lastOrderNumber.isEmpty() ? u"-1"_s : m_lastOrderNumber;
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil()) {
        for (int i = 0; i < plugins->PluginCount(); ++i)
            plugins->CheckOrderTexts(id, m_user, i);
    }
    if (m_basket->User() != m_user)
        m_basket->SetUser(m_user);
    // User and number come before the load because together they say which list the basket reads,
    // and the columns are built before the rows that fill them.
    m_basket->SetSatzId(id);
    m_basket->BuildColumns();
    m_basket->LoadBasket();
}

void TFormStdBestell::UpdateOrderListCaption(const TZubRecord &record, const QString &id)
{
    // A record without the subject column would turn the entry into a bare number, so the caption
    // is left alone.
    if (!record.HasField(FieldSubject))
        return;
    // An empty id falls back to the number in the record itself.
    const QString wanted = id.isEmpty() ? record.ValueOrEmpty(FieldId) : id;
    for (int i = 0; i < m_comboBoxNr->count(); ++i) {
        if (IdOfEntry(i) != wanted)
            continue;
        // The former state is put back instead of true, so a call made while events are held off
        // leaves them off.
        const bool events = m_choiceEvents;
        m_choiceEvents = false;
        m_comboBoxNr->setItemText(i, EntryText(wanted, record.ValueOrEmpty(FieldSubject)));
        m_choiceEvents = events;
    }
}

void TFormStdBestell::SaveOrderHeader(const QString &id)
{
    // Saves what the editors show under the given number, so the caller has to pass the list that
    // is really on display. An empty number and "-1" mean that there is none.
    if (id.isEmpty() || id == u"-1"_s)
        return;
    TWaitCursor wait;
    InTransaction([this, &id](TZubDbs &database) {
        TZubRecord record;
        // The stored header is read first and then overlaid, so columns without an editor keep
        // their values. If the header no longer exists, nothing is written.
        if (!database.ReadOrderHeader(record, m_user, id))
            return;
        for (const TEditControls *list : { m_firstEditors.get(), m_lastEditors.get() }) {
            for (int i = 0; i < list->Count(); ++i) {
                const TEditControl &entry = *list->GetItem(i);
                if (entry.Control == nullptr)
                    continue;
                QString value;
                EditControlGetValue(entry.Control, value);
                record.SetValue(entry.FieldName, value);
            }
        }
        m_addressBar->SaveToOrderHeader(&database, record);
        GetConfig()->WriteString(KeyShownList, id);
        database.UpdateOrderHeader(record, m_user, id);
        // The basket is saved along only while it holds this same list; otherwise its lines would
        // belong to another order.
        if (m_basket->SatzId() == id)
            m_basket->SaveBasket();
        UpdateOrderListCaption(record, id);
    });
}

void TFormStdBestell::SaveCurrentHeader()
{
    SaveOrderHeader(CurrentId());
}

int TFormStdBestell::CreateOrderList()
{
    QString id;
    InTransaction([this, &id](TZubDbs &database) {
        // Making a list answers the question in advance, so the next addition goes into it without
        // asking.
        m_askOnNextAdd = false;
        const QString shipping
            = GetConfig()->ReadBool(u"DATABASE\\Bestellung\\BestellVersandMitEdit"_s, false)
            ? QString()
            : u"-1"_s;
        // Sets id to the number of the new header; the steps below and the return value depend on
        // it.
        database.CreateOrderHeader(m_user, shipping, id);
        // the preselected order kind, where the project has one
        if (const QString kind = PreselectedOrderKind(*GetConfig()); !kind.isEmpty()) {
            // The fresh header is read back so that only the order kind changes and the values set
            // on creation stay.
            TZubRecord header;
            if (database.ReadOrderHeader(header, m_user, id)) {
                header.SetValue(u"B_ART"_s, kind);
                database.UpdateOrderHeader(header, m_user, id);
            }
        }
        // Comes after the order kind is stored, because this loads the header into the editors.
        // The list shown before is not saved here; NewOrderList does that.
        SelectOrderList(id.toInt());
    });
    return id.toInt();
}

int TFormStdBestell::NewOrderList()
{
    int id = -1;
    // The old list is saved before the new one is made, since after the switch its values are gone
    // from the editors. Both steps sit in one outer transaction.
    InTransaction([this, &id](TZubDbs &) {
        SaveCurrentHeader();
        id = CreateOrderList();
    });
    return id;
}

void TFormStdBestell::DeleteOrderListClick()
{
    if (!HasOrderLists())
        return;
    // Any answer other than yes, closing the box included, leaves the list alone.
    if (MessageBox(TranslateW(u"!!Möchten Sie die aktuelle Bestellung löschen?"_s), mtConfirmation,
            mbYesNo)
        != mrYes)
        return;
    DeleteOrderList();
}

void TFormStdBestell::DeleteOrderList()
{
    const QString id = CurrentId();
    // Also covers a call with no list selected, as this method can be used without the question
    // above it.
    if (id.isEmpty())
        return;
    InTransaction([this, &id](TZubDbs &database) {
        // What belongs to the order goes before its header, so no rows are left pointing to a
        // header that is gone.
        database.DeleteOrderDetails(m_user, id);
        database.DeleteOrderRows(m_user, id, std::nullopt);
        database.DeleteOrderHeader(m_user, id);
        m_basket->ClearBasket();
        // the basket's list is gone: nothing of it is saved again
        m_lastOrderNumber.clear();
        m_basket->SetSatzId(u"-1"_s);
        // Moves on to the next number if there is one, otherwise to the highest. With lists 3, 4
        // and 9, deleting 3 shows 4, while deleting 4 looks for 5 and shows 9.
        SelectOrderList(id.toInt() + 1);
        EnableCommands();
    });
}

void TFormStdBestell::EnableCommands()
{
    // Brings the page in line with whether there is any list. It has to run after the combo box
    // was filled, as it takes its answer from there.
    const bool lists = HasOrderLists();
    for (const TOrderCommand &command : OrderCommands) {
        QAction *action = Command(command.Name.toString());
        // Commands marked as not built keep the state they were given and are not switched on by
        // the presence of a list.
        if (action == nullptr || IsCommandNotBuilt(action))
            continue;
        // an import makes a list of its own
        action->setEnabled(lists || command.Name == u"pnlNewOrderList"
            || command.Name == u"pnlImportOrderList" || command.Name == u"pnlPreferencesOrderList");
        SetDisabledReason(action, u"!!Noch keine Bestell-Liste: legen Sie mit \"Neu\" eine an"_s);
    }
    EnablePluginChannels(lists);
    // Without a list the next addition has to ask again, for instance after the last one was
    // deleted.
    if (!lists)
        m_askOnNextAdd = true;
    // Addresses belong to an order header, so their tab shows only with a list, and only if the
    // plug-ins did not hide it under the number 506.
    m_bestPages->setTabVisible(m_bestPages->indexOf(m_tabAdressen), lists && !HiddenByPlugin(506));
    m_comboBoxNr->setEnabled(lists);
    m_labelCombo->setEnabled(lists);
    for (const TEditControls *list : { m_firstEditors.get(), m_lastEditors.get() }) {
        for (int i = 0; i < list->Count(); ++i) {
            if (list->GetItem(i)->Control != nullptr)
                EditControlSetEnabled(list->GetItem(i)->Control, lists);
        }
    }
}

// --- additions ----------------------------------------------------------------------------------

bool TFormStdBestell::ShowOnAdd(const QString &, const QString &, const QString &)
{
    // the question shows on the page
    return !m_loaded || NeedsOrderListQuestion() || !HasOrderLists();
}

// True means that a list is selected and the addition can go on. False means the user declined,
// and the caller must leave the basket alone.
bool TFormStdBestell::AskNewOrderList()
{
    // Must come first: HasOrderLists reads the combo box, which is empty before the page is
    // loaded.
    if (!m_loaded)
        LoadPage();
    // without any order list an addition would have nowhere to go: the
    // question is due then too
    if (!m_askOnNextAdd && HasOrderLists())
        return true;
    TFormNeueBestellliste dialog(this);
    // Adding to the current order is offered only when there is one.
    dialog.Button_Anhang->setEnabled(HasOrderLists());
    int answer = mrOk;
    // Without a user the answer is mrOk, so an unattended addition creates a new list and the log
    // says so.
    if (IsNonInteractive())
        LogNonInteractive(QString(), TranslateW(u"!!Neue Bestellung anlegen"_s), answer);
    else
        answer = dialog.ShowModal();
    // One answer holds for the additions that follow. Cancelling with lists present stops only
    // this addition, and the next goes into the current list unasked; without lists the question
    // is switched on again below.
    m_askOnNextAdd = false;
    if (answer == mrOk) {
        NewOrderList();
        return true;
    }
    if (answer == mrYes && HasOrderLists())
        return true;
    if (!HasOrderLists())
        m_askOnNextAdd = true;
    return false;
}

bool TFormStdBestell::AddEntry(const QString &assembly, int value1, int value2,
    const QString &entry, const QString &assemblyVersion)
{
    Q_UNUSED(value1);
    Q_UNUSED(value2);
    // The quantity "0" and the empty material number and version are starting values: AddToBasket
    // looks the material up in the catalogue row, and the quantity dialog is requested.
    return AddToBasket(assembly, assemblyVersion, boCatalog, nullptr, true, true, u"0"_s, QString(),
        QString(), entry);
}

bool TFormStdBestell::AddToBasket(const QString &kVari, const QString &kVer, int origin,
    const TNavigationPath *path, bool historyFlag, bool showDialog, const QString &quantity,
    const QString &materialVersion, const QString &materialNumber, const QString &kLfdNr)
{
    Q_UNUSED(historyFlag); // part of the page contract, not used here
    QString number = materialNumber;
    QString version = materialVersion;
    // Looked up only when both are missing; a given number without a version is passed on as it
    // is. If the row is not found, both stay empty and the basket decides.
    if (number.isEmpty() && version.isEmpty()) {
        TZubRecord row;
        if (Database()->ReadRecord(row, ZubTable::KATALOG.toString(), { kVari, kVer, kLfdNr },
                { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })) {
            number = row.ValueOrEmpty(u"K_MATNR"_s);
            version = row.ValueOrEmpty(u"K_MVER"_s);
        }
    }
    // Asked after the lookup but before the basket is touched, so a refusal changes no line.
    if (!AskNewOrderList())
        return false;
    return m_basket->AddCatalogueLine(kVari, kVer, origin, path, showDialog,
        GetConfig()->GetDataBaseSprache(), quantity, version, number, kLfdNr);
}

bool TFormStdBestell::AddRecords(TZubRecords *records, bool withHistory, bool showQuantityDialog,
    const TNavigationPath *path, int origin)
{
    // A missing record set counts as nothing added, and the user is not asked about a list.
    if (records == nullptr)
        return false;
    return AddRecordsToBasket(*records, withHistory, origin, path, showQuantityDialog);
}

bool TFormStdBestell::AddRecordsToBasket(TZubRecords &records, bool historyFlag, int origin,
    const TNavigationPath *path, bool showDialog)
{
    TZubConfig *config = GetConfig();
    const bool always
        = config->ReadBool(u"DATABASE\\Bestellung\\AllwaysShowQuantityDialog"_s, false);
    const bool noSubstDialog
        = config->ReadBool(u"DATABASE\\Bestellung\\ShowNoSubstQuantityDialog"_s, false);
    bool result = false;
    // the question comes once, before the first record
    if (!AskNewOrderList())
        return false;
    // Opened after the question, because a new list reloads the basket. Within the bracket the
    // additions are neither saved nor shown one by one, so the catch below has to close it as
    // well.
    m_basket->BeginUpdate();
    TWaitCursor wait;
    try {
        for (int i = 0; i < records.Count(); ++i) {
            TZubRecord &record = *records.GetRecord(i);
            bool dialog = false;
            // A record with K_VARI is a catalogue row; one with only M_MATNR is a bare material
            // and is added without assembly or row number.
            if (record.HasField(u"K_VARI"_s)) {
                const QString kVari = record.ValueOrEmpty(u"K_VARI"_s);
                const QString kVer = record.ValueOrEmpty(u"K_VER"_s);
                const QString kLfdNr = record.ValueOrEmpty(u"K_LFDNR"_s);
                // A row that came without material number or version is completed from the
                // catalogue by its three keys.
                if (!record.HasField(u"K_MATNR"_s) || !record.HasField(u"K_MVER"_s))
                    Database()->ReadRecord(record, ZubTable::KATALOG.toString(),
                        { kVari, kVer, kLfdNr }, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
                QString quantity = record.ValueOrEmpty(u"K_MENGE"_s);
                if (quantity.isEmpty())
                    quantity = u"0"_s;
                // Additions with origin boSubst have their own rule: the dialog shows only if
                // asked for and not switched off, and the "always" setting does not count. With
                // showDialog false and "always" on, other origins show the dialog and boSubst does
                // not.
                dialog = origin == boSubst ? showDialog && !noSubstDialog : showDialog || always;
                result = AddToBasket(kVari, kVer, origin, path, historyFlag, dialog, quantity,
                    record.ValueOrEmpty(u"K_MVER"_s), record.ValueOrEmpty(u"K_MATNR"_s), kLfdNr);
            } else if (record.HasField(u"M_MATNR"_s)) {
                QString quantity = record.ValueOrEmpty(u"K_MENGE"_s);
                if (quantity.isEmpty())
                    quantity = u"0"_s;
                dialog = origin == boSubst ? showDialog && !noSubstDialog : showDialog || always;
                result = AddToBasket(QString(), QString(), origin, path, historyFlag, dialog,
                    quantity, record.ValueOrEmpty(u"M_VER"_s), record.ValueOrEmpty(u"M_MATNR"_s),
                    QString());
            } else {
                // Reached with false only when the very first record is of neither kind; after a
                // successful addition such a record is skipped.
                if (!result)
                    break;
                continue;
            }
            // a cancelled dialog does not end the series
            if (dialog)
                result = true;
            // An addition that fails without a dialog ends the series. If the second of three
            // fails, the third is not tried and the result is false, but the first stays in the
            // basket.
            if (!result)
                break;
        }
    } catch (...) {
        m_basket->EndUpdate();
        throw;
    }
    m_basket->EndUpdate();
    return result;
}

bool TFormStdBestell::AddSchematicPart(const QString &schematic, const QString &schematicVersion,
    const QString &itemType, const QString &itemId, const QString &partNumber,
    const QString &partVersion, const QString &quantity)
{
    // The fixed true requests the quantity dialog, since this entry point adds a single part.
    return AddSchematicToBasket(
        schematic, schematicVersion, true, quantity, partVersion, partNumber, itemId, itemType);
}

bool TFormStdBestell::AddSchematicToBasket(const QString &schema, const QString &schemaVer,
    bool showDialog, const QString &quantity, const QString &partVer, const QString &partNo,
    const QString &itemId, const QString &itemType)
{
    // The same question as for catalogue parts, but without a lookup: number and version go to the
    // basket as given.
    if (!AskNewOrderList())
        return false;
    return m_basket->AddSchematicLine(
        schema, schemaVer, showDialog, quantity, partVer, partNo, itemId, itemType);
}

// --- settings -----------------------------------------------------------------------------------

void TFormStdBestell::SettingsChanged()
{
    // the shown header is saved before the address tab reads its settings
    // again, which puts the address books' first entries in place
    const bool connected = m_loaded && Database() != nullptr && Database()->IsConnected();
    // Saved under the number whose values the editors hold. This must also precede
    // LoadHeaderFields, which replaces the editors by empty ones.
    if (connected)
        SaveOrderHeader(m_lastOrderNumber);
    // Runs without a connection too, so the address tab knows its new settings before the page is
    // first loaded.
    m_addressBar->ReloadSettings();
    if (!connected)
        return;
    LoadHeaderFields();
    // Fills the new editors again by selecting the same list; without one, -1 takes the usual
    // fallback.
    SelectOrderList(CurrentId().isEmpty() ? -1 : CurrentId().toInt());
}

void TFormStdBestell::ResetPage()
{
    for (const TOrderCommand &command : OrderCommands) {
        if (QAction *action = Command(command.Name.toString()))
            action->setVisible(true);
    }
    // what the plug-ins hid shows again
    for (int id : std::exchange(m_pluginHidden, {}))
        SetControlVisible(id, true);
    // Marks the data as stale. An inactive page loads it again at its next activation, an active
    // one at once below.
    m_loaded = false;
    m_askOnNextAdd = true;
    ReadUser();
    if (IsActive()) {
        // The base call switches the page off without going through PageLeft, so nothing is saved.
        // The call after it then finds m_loaded false and runs LoadPage.
        TFormBestell::SetActive(false);
        SetActive(true);
    }
}

void TFormStdBestell::InitPage()
{
    ResetPage();
}
