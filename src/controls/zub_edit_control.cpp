/*
 * Builds one editor widget for one database field and lets the caller treat it like any other,
 * whatever its class. The constructor looks up the field's description, CreateControl picks the
 * widget by field name, then by field type, then falls back to a text editor, and Wire connects
 * its signals to the On... handlers. Two members record that choice, m_special and m_plainText,
 * and GetValue, SetValue and the display-text methods find the right widget class through them.
 * Values cross this border as text in stored form. Most methods test m_control first, so they can
 * still be called once the widget is gone.
 */
#include "controls/zub_edit_control.h"

#include "controls/zub_date_edits.h"
#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"
#include "controls/zub_price_edit.h"
#include "controls/zub_reusable_texts.h"
#include "controls/zub_sprach_edit.h"
#include "controls/zub_value_edits.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_prices.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_environment.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "controls/controls_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace
{

// The hook lives in a function-local static, so it exists on first use, even when it is set during
// the start-up of another module.
TPictureFieldEditHook &PictureHook()
{
    static TPictureFieldEditHook hook;
    return hook;
}

// Shared by the edit controls of the whole program. CreateSpecial reads it while a control is
// built, so callbacks set later do not change the widget class of existing controls.
TQKEditControlServices &Services()
{
    static TQKEditControlServices services;
    return services;
}

bool Is(
    const QString &table, const QString &field, QStringView wantedTable, QStringView wantedField)
{
    return table == wantedTable && field == wantedField;
}

// The built-in order kinds, named in every viewer language.
void LoadBuiltInOrderKinds(TZubConfig &config, std::vector<TQKOrderKindItem> &kinds)
{
    // The position in this array is the number that is stored: 0 is Bestellung, 1 Anfrage, 2
    // Angebot. Reordering the names would change the meaning of stored orders.
    static const char16_t *const names[] = { u"!!Bestellung", u"!!Anfrage", u"!!Angebot" };
    // The current program language is added when the viewer languages lack it, so the names can be
    // shown in it too.
    QStringList languages = config.GetViewerLanguages(true);
    if (!languages.contains(GetLanguage()))
        languages.append(GetLanguage());
    for (int number = 0; number < 3; ++number) {
        TQKOrderKindItem kind;
        kind.Number = number;
        kind.IsDefault = number == 0;
        for (const QString &language : std::as_const(languages))
            kind.Names.SetText(language, TranslateW(QString::fromUtf16(names[number]), language));
        kinds.push_back(std::move(kind));
    }
}

// Folds characters above 255 to a question mark for the test against the blocked characters. The
// euro sign (U+20AC) is therefore blocked in a field that blocks '?', while 'ä' (U+00E4) is
// compared as itself.
QChar EightBit(QChar c)
{
    return c.unicode() < 256 ? c : QChar(u'?');
}

} // namespace

// PictureButton looks the hook up at each click, so a new hook also serves picture edits that
// already exist.
void SetPictureFieldEditHook(TPictureFieldEditHook hook)
{
    PictureHook() = std::move(hook);
}

void SetEditControlServices(const TQKEditControlServices &services)
{
    Services() = services;
}

// Gives the shared instance itself, so a reference that is kept shows later changes by
// SetEditControlServices.
const TQKEditControlServices &EditControlServices()
{
    return Services();
}

// The title and the lines are translated into the current language on each call, so the result
// should not be kept across a language change. The html tags around the text let Qt show it as
// rich text.
QString BuildSearchSyntaxHint()
{
    static const char16_t *const lines[] = {
        u"!!*,? Platzhalter (Bsp.: *schraube)",
        u"!!+   Und-Verknüpfung (Bsp.: +Wartung +Motor)",
        u"!!-   Wort nicht enthalten (Bsp.: Motor -Elektro)",
        u"!!~   Ähnliches Wort (Bsp.: Service~)",
        u"!!\" \" Wortgruppen bilden (Bsp.: \"Motor mit Vergaser\")",
    };
    QStringList joined;
    // The indent goes in front after translating, because the translation is looked up by the bare
    // text.
    for (const char16_t *line : lines)
        joined.append(u"    "_s + TranslateW(QString::fromUtf16(line)));
    const QString title
        = TextToHtml(TranslateW(u"!!Folgende Steuerzeichen sind möglich:"_s), true, true);
    return u"<html><b>"_s + title + u"</b><br>"_s + TextToHtml(joined.join(u"\r\n"_s), true, true)
        + u"</html>"_s;
}

// ---------------------------------------------------------------------------
// Creation

TQKEditControl::TQKEditControl(QWidget *owner, TZubDbsBase *database, TVisObject *display,
    const QString &tableName, const QString &fieldName, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value, QWidget *parent, TQKEditControlKind kind,
    bool multiSelect, const QString &editLanguage)
    : m_table(tableName)
    , m_field(fieldName)
    , m_dataLanguage(dataLanguage)
    , m_viewerLanguage(viewerLanguage)
    , m_database(database)
    , m_display(display)
    , m_owner(owner)
    , m_parent(parent)
    , m_kind(kind)
{
    // Fallback for GetFont while there is no widget to ask.
    GetSystemFont(0, m_font);
    if (m_database) {
        // A database without a usable configuration is no error here. The control then has no
        // dictionary and no field description, and most fields end up with a plain text editor.
        try {
            m_config = &m_database->GetConfig();
        } catch (const QKException &) {
            m_config = nullptr;
        }
    }
    if (m_config) {
        m_dictionary = m_config->GetDataBaseDescriptionRef();
        if (m_dictionary)
            m_description = m_dictionary->GetDescription()->FindField(m_table, m_field);
    }
    // These characters separate entries in this field's lists. The event filter keeps them from
    // being typed.
    m_blockedChars = GetFieldListSeparators(m_table, m_field);
    // Has to be read before CreateControl, because CreateEnumEditor hands the setting to the
    // enumeration widgets before they load their entries.
    if (IsSearchKind() && m_config)
        m_skipEmptyEnumTexts = m_config->ReadBool(u"DATABASE\\Suche\\EnumIgnoreBlankText"_s, false);

    // In the creation paths the start value goes in before the signals are connected, so filling
    // the control does not count as a change.
    CreateControl(value, multiSelect, editLanguage);
    // Needs the finished widget. Qt cuts text in a line edit that is longer than the new limit, so
    // a start value that is too long is shortened here.
    ApplyFieldLength();
    if (m_control) {
        // Qt leaves a child hidden when it is created under a parent that is already showing, so
        // it has to be shown explicitly.
        m_control->setVisible(true);
        m_control->setEnabled(true);
    }
    // The signal reports focus moves of the whole application, and FocusChanged sorts out those
    // that concern this control. Qt drops the connection when this object is destroyed.
    connect(qApp, &QApplication::focusChanged, this, &TQKEditControl::FocusChanged);
}

// The widget is not deleted here. It belongs to its Qt parent and goes with that, or earlier
// through FreeControl.
TQKEditControl::~TQKEditControl() = default;

// These kinds edit order data. CreateControl gives them a single text instead of the
// multi-language editor.
bool TQKEditControl::IsOrderKind() const
{
    return m_kind == ekOrderItem || m_kind == ekOrder || m_kind == ekOrderItemInput;
}

// Without a configuration the version is 0, so tests for a minimum version fail.
double TQKEditControl::DatabaseVersion() const
{
    return m_config ? m_config->GetDatabaseVersion() : 0;
}

// Enumeration editors need database version 4.0. In an older database the same field counts as no
// enumeration, CreateByType builds nothing for it, and it is edited as plain text.
bool TQKEditControl::IsEnumType() const
{
    return m_description && m_description->Type() == FeldTyp::Aufzaehlung
        && DatabaseVersion() >= 4.0;
}

bool TQKEditControl::IsEnumListType() const
{
    return m_description && m_description->Type() == FeldTyp::Aufzaehlungsliste
        && DatabaseVersion() >= 4.0;
}

// The order of the steps is the order of precedence: a special field name beats the field type,
// and the text editor takes what is left.
void TQKEditControl::CreateControl(
    const QString &value, bool multiSelect, const QString &editLanguage)
{
    if (CreateSpecial(value))
        return;
    if (m_description) {
        // Binary fields cannot be edited as text. The exception leaves through the constructor, so
        // no control object comes into being.
        if (m_description->Type() == FeldTyp::Blob)
            throw QKException(QString::fromUtf16(BlobFieldMessage));
        // In search and order kinds a multi-language text goes on to CreateByType, which builds
        // nothing for strings, and so gets a single text editor.
        if (m_description->Type() == FeldTyp::String && m_description->MultiLanguage
            && !IsSearchKind() && !IsOrderKind()) {
            CreateMultiLanguageEdit(value, editLanguage);
            return;
        }
        CreateByType(value, multiSelect);
    }
    // Reached for unknown fields, plain strings, enumerations of old databases and types that
    // CreateByType does not handle.
    if (!m_control)
        CreateTextEditor(value, m_kind == ekOrderItemInput);
}

// Picks widgets for fields known by name or named by the registered services. The first match
// wins. True means a widget was made; m_special then tells GetValue and SetValue which class to
// expect, whatever the type in the description says.
bool TQKEditControl::CreateSpecial(const QString &value)
{
    // The explicit parent goes first and the owner is the substitute. The other creation methods
    // choose in the same way.
    QWidget *parent = m_parent ? m_parent.data() : m_owner.data();
    const TQKEditControlServices &services = Services();
    if (m_dictionary && m_dictionary->GetDescription()->IsLanguageField(m_table, m_field)) {
        m_special = spLanguage;
        auto *combo = new TQKComboSprachEdit(parent);
        m_control = combo;
        combo->LoadLanguages(m_config, m_dataLanguage);
        combo->SetValue(value);
        Wire(wAll);
    } else if (Is(m_table, m_field, u"ENUM", u"E_SHOWICON")) {
        m_special = spShowIcon;
        auto *combo = new TQKComboTokenTextEdit(parent);
        m_control = combo;
        // Tokens and texts are paired by position, so both lists must keep the same length and
        // order. The stored value "1" shows as "Icon anzeigen"; the empty token stands for no
        // choice.
        combo->SetTokenTexts({ QString(), u"0"_s, u"1"_s, u"2"_s },
            { QString(), u"!!Text anzeigen"_s, u"!!Icon anzeigen"_s,
                u"!!Text und Icon anzeigen"_s });
        combo->SetValue(value);
        Wire(wAll);
    } else if (Is(m_table, m_field, u"POOL", u"P_SPRACH")) {
        m_special = spPoolLanguage;
        auto *combo = new TQKComboSprachEditP_Sprach(parent);
        m_control = combo;
        combo->LoadLanguages(m_config, m_dataLanguage);
        combo->SetValue(value);
        Wire(wAll);
    } else if (Is(m_table, m_field, u"BEST_H", u"B_ART")) {
        m_special = spOrderKind;
        auto *combo = new TQKComboNrSprachBox(parent);
        m_control = combo;
        combo->ClearItems();
        std::vector<TQKOrderKindItem> kinds;
        if (m_config) {
            // A registered loader replaces the built-in kinds; the two lists are not merged.
            if (services.LoadOrderKinds)
                services.LoadOrderKinds(*m_config, kinds);
            else
                LoadBuiltInOrderKinds(*m_config, kinds);
        }
        for (const TQKOrderKindItem &kind : kinds) {
            const int index = combo->AddItem(kind.Number, kind.Names, kind.IsDefault);
            // The default kind is preselected for new orders, which come in with an empty value.
            if (kind.IsDefault)
                combo->SetItemIndex(index);
        }
        combo->SetLanguage(m_viewerLanguage);
        // The stored kind of an existing order, not the preselected one.
        if (!value.isEmpty()) {
            // A stored "2" selects kind 2. Text that is no number is passed on as -1, a number the
            // built-in kinds do not use.
            bool ok = false;
            const int number = value.toInt(&ok);
            combo->SelectValue(ok ? number : -1);
        }
        // This box reports changes but neither focus moves nor keys.
        Wire(wChangeOnly);
    } else if (IsRegistered(services.IsValueListField, lcControls, "the edit controls' value lists")
        && services.IsValueListField(m_table, m_field)) {
        m_special = spValueList;
        auto *combo = new QComboBox(parent);
        m_control = combo;
        combo->setEditable(true);
        // Return in the edit line must not add the typed text to the list. Free text stays
        // possible because the box is editable.
        combo->setInsertPolicy(QComboBox::NoInsert);
        QStringList items;
        if (m_config && services.FillValueList)
            services.FillValueList(*m_config, m_table, m_field, items);
        // Sorting ignores case and happens only if the service asks for it; otherwise the order
        // from FillValueList stays.
        if (services.IsSortedValueListField && services.IsSortedValueListField(m_table, m_field))
            items.sort(Qt::CaseInsensitive);
        combo->addItems(items);
        // Qt selects the first entry when items are added to an empty box. Without this reset that
        // entry would stay selected although the field holds another value.
        combo->setCurrentIndex(-1);
        combo->setEditText(services.ValueListDisplayText
                ? services.ValueListDisplayText(value, m_table, m_field)
                : value);
        Wire(wAll);
    } else if (services.IsOrderDateField && services.IsOrderDateField(m_table, m_field)) {
        m_special = spOrderDate;
        auto *edit = new TQKDateEdit(parent);
        m_control = edit;
        edit->Configure(m_config, m_dataLanguage);
        edit->SetValue(value);
        Wire(wAll);
    } else if (Is(m_table, m_field, u"DOKU", u"$$FulltextField$$")) {
        m_special = spFulltext;
        // The cast below counts on the true here: with false the editor would be one without a
        // button.
        CreateTextEditor(value, true);
        auto *edit = static_cast<TQKButtonEdit *>(m_control.data());
        // CreateTextEditor hides the button, so it has to be shown again. It is disabled below
        // because it just carries the help picture and the hint on the search syntax.
        edit->SetButtonVisible(true);
        GetNamedPng(u"ImgHelp"_s, *edit->ButtonPng());
        edit->Button()->setEnabled(false);
        edit->SetButtonHint(BuildSearchSyntaxHint());
    } else if (Is(m_table, m_field, u"BEST_H", u"B_VERSAND")) {
        m_special = spShipping;
        // A setting decides whether the way of shipping is free text or a choice from the list
        // configured for the viewer language. With free text, m_plainText takes precedence over
        // m_special when values are read and written.
        if (m_config
            && m_config->ReadBool(u"DATABASE\\Bestellung\\BestellVersandMitEdit"_s, false)) {
            CreateTextEditor(value, false);
        } else {
            auto *combo = new QComboBox(parent);
            m_control = combo;
            QStringList items;
            if (m_config)
                items = m_config->ReadStrings(
                    u"DATABASE\\Bestellung\\Versandart\\"_s + m_viewerLanguage);
            // The blank entry in front lets the user take back a choice.
            items.prepend(u"  "_s);
            combo->addItems(items);
            combo->setCurrentIndex(-1);
            // With wNone nothing is connected, so this list raises none of the handlers.
            Wire(wNone);
            // Works only now that m_control, m_special and the entries are in place. SetValue
            // selects the entry whose text equals the value, and a value missing from the list
            // leaves the box without a selection.
            SetValue(value);
        }
    }
    return m_control != nullptr;
}

// Builds the widget for the described type, or leaves m_control null so that CreateControl falls
// back to the text editor.
void TQKEditControl::CreateByType(const QString &value, bool multiSelect)
{
    QWidget *parent = m_parent ? m_parent.data() : m_owner.data();
    switch (m_description->Type()) {
    case FeldTyp::String:
        break;
    case FeldTyp::Memo:
        // A search term needs one line, so the memo widget is used for editing only.
        if (IsSearchKind()) {
            CreateTextEditor(value, false);
        } else {
            auto *memo = new TQKMemoEdit(parent);
            m_control = memo;
            memo->SetText(value);
            // A memo does not report OnKeyDown. Blocked characters and OnKeyPress still apply to
            // it.
            Wire(wNoKeyDown);
        }
        break;
    case FeldTyp::Boolean:
        // A search must be able to leave the field open, which a check box with its two states
        // cannot show. The select box also takes an empty value.
        if (IsSearchKind()) {
            auto *combo = new TQKBooleanSelect(parent);
            m_control = combo;
            combo->SetValue(value);
        } else {
            auto *box = new QCheckBox(parent);
            m_control = box;
            box->setChecked(TextToBool(value));
        }
        Wire(wAll);
        break;
    case FeldTyp::Integer: {
        auto *edit = new TQKIntegerEdit(parent);
        m_control = edit;
        // Set before the value, since a field without a number comes in as empty text.
        edit->SetAllowEmpty(true);
        edit->SetValue(value);
        Wire(wAll);
        break;
    }
    case FeldTyp::Float:
    case FeldTyp::Path:
        CreateTextEditor(value, m_kind == ekOrderItemInput);
        break;
    case FeldTyp::Preis:
        // The substitute text shown in place of a price is no number, so it gets a text editor.
        // The choice is made once from the start value; a later SetValue does not swap the widget.
        if (GetPriceSubstituteText(m_config) != value) {
            auto *edit = new TQKPriceEdit(parent);
            m_control = edit;
            edit->SetPriceField(m_table, m_field, m_config);
            edit->SetValue(value);
            Wire(wAll);
        } else {
            CreateTextEditor(value, false);
        }
        break;
    case FeldTyp::Datum:
        // Searching and editing use different widget families for dates. GetValue and SetValue
        // therefore try two casts, TQKStampPicker and TQKSearchStampEdit.
        if (IsSearchKind()) {
            auto *edit = new TQKSearchDateEdit(parent);
            m_control = edit;
            edit->Configure(m_config, m_dataLanguage);
            edit->SetValue(value);
        } else {
            auto *edit = new TQKDateEdit(parent);
            m_control = edit;
            edit->Configure(m_config, m_dataLanguage);
            edit->SetValue(value);
        }
        Wire(wAll);
        break;
    case FeldTyp::DatumMitUhrzeit:
        if (IsSearchKind()) {
            auto *edit = new TQKSearchDateTimeEdit(parent);
            m_control = edit;
            edit->Configure(m_config, m_dataLanguage);
            edit->SetValue(value);
        } else {
            auto *edit = new TQKDateTimeEdit(parent);
            m_control = edit;
            edit->Configure(m_config, m_dataLanguage);
            edit->SetValue(value);
        }
        Wire(wAll);
        break;
    case FeldTyp::Aufzaehlung:
        if (IsEnumType())
            CreateEnumEditor(value, multiSelect, false);
        break;
    case FeldTyp::Aufzaehlungsliste:
        if (IsEnumListType())
            CreateEnumEditor(value, multiSelect, true);
        break;
    case FeldTyp::Zusatzgrafik: {
        auto *edit = new TQKPictureEdit(parent);
        m_control = edit;
        edit->SetButtonCaption(u"..."_s);
        // Sets the width to 200 pixels and keeps the height the widget chose itself.
        edit->resize(200, edit->height());
        edit->setText(value);
        connect(edit, &TQKPictureEdit::ButtonClicked, this, &TQKEditControl::PictureButton);
        Wire(wAll);
        break;
    }
    default:
        break;
    }
}

// Two questions pick one of four widgets: may several entries be chosen, and is a list box wanted
// instead of a drop-down. A list field counts as multiple choice even when multiSelect is false.
void TQKEditControl::CreateEnumEditor(const QString &value, bool multiSelect, bool enumList)
{
    QWidget *parent = m_parent ? m_parent.data() : m_owner.data();
    // The fast search gets a drop-down even if the field is configured as a list box. A list field
    // with SoEnumListBox set becomes a TQKEnumCheckComboBox there.
    const bool listStyleAllowed = m_kind != ekFastSearch;
    bool listBox = false;
    if (enumList) {
        // The cast gives null when the field carries no configuration or one of another class, and
        // the drop-down is used then.
        const auto *config = dynamic_cast<const TSoEnumTypeConfig *>(m_description->TypeConfig());
        listBox = listStyleAllowed && config && config->SoEnumListBox;
    } else {
        const auto *config = dynamic_cast<const TEnumTypeConfig *>(m_description->TypeConfig());
        listBox = listStyleAllowed && config && config->EnumListBox;
    }
    if (enumList || multiSelect) {
        if (listBox) {
            auto *list = new TQKEnumCheckListBox(parent);
            m_control = list;
            // True for list fields, false when several values of a plain enumeration are picked.
            // Like SkipEmptyTexts it is set before the entries and the value are loaded.
            list->TaggedValueList = enumList;
            list->SkipEmptyTexts = m_skipEmptyEnumTexts;
            if (enumList)
                list->SetSortMenu(true);
            list->LoadFieldEnum(m_database, m_display, m_table, m_field, m_dataLanguage);
            list->SetValue(value);
        } else {
            auto *combo = new TQKEnumCheckComboBox(parent);
            m_control = combo;
            combo->TaggedValueList = enumList;
            combo->SkipEmptyTexts = m_skipEmptyEnumTexts;
            // The sort button is missing in one case: a multiple choice on a plain enumeration in
            // a search.
            combo->SetSortButtonVisible(enumList || !IsSearchKind());
            combo->LoadFieldEnum(m_database, m_display, m_table, m_field, m_dataLanguage);
            combo->SetValue(value);
        }
    } else if (listBox) {
        auto *list = new TQKEnumListBox(parent);
        m_control = list;
        list->SkipEmptyTexts = m_skipEmptyEnumTexts;
        list->LoadFieldEnum(m_database, m_display, m_table, m_field, m_dataLanguage);
        list->SetValue(value);
    } else {
        auto *combo = new TQKEnumComboBox(parent);
        m_control = combo;
        combo->SkipEmptyTexts = m_skipEmptyEnumTexts;
        combo->LoadFieldEnum(m_database, m_display, m_table, m_field, m_dataLanguage);
        combo->SetValue(value);
    }
    // Comes last because the key filter goes onto the inner widgets that exist at this moment.
    Wire(wAll);
}

// Makes the line edit in one of four forms, with or without a button and with or without
// auto-completion. Completion needs the kind ekSearch and the setting; other search kinds do
// without it.
void TQKEditControl::CreateTextEditor(const QString &value, bool withButton)
{
    QWidget *parent = m_parent ? m_parent.data() : m_owner.data();
    const bool autoCompletion = m_kind == ekSearch && m_config
        && m_config->ReadBool(u"DATABASE\\Suche\\AutoCompletion"_s, false);
    QLineEdit *edit = nullptr;
    if (autoCompletion) {
        // Points to the same object as edit, seen through its completion base class.
        TQKAutoCompletion *completion = nullptr;
        if (withButton) {
            auto *buttonEdit = new TQKStringButtonEditAutoComplete(parent);
            completion = buttonEdit;
            edit = buttonEdit;
        } else {
            auto *plain = new TQKStringEditAutoComplete(parent);
            completion = plain;
            edit = plain;
        }
        completion->SetCompletionSource(m_table, m_field);
        // The completion's handlers are chained behind the control's own OnChange, OnExit and
        // OnKeyDown, so both get the event. They hold a bare pointer to the editor and may run
        // only while it exists.
        m_chainedChange = [completion](QObject *sender) { completion->OnChangeHandler(sender); };
        m_chainedExit = [completion](QObject *sender) { completion->OnExitHandler(sender); };
        m_chainedKeyDown = [completion](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
            completion->OnKeyDownHandler(sender, key, shift);
        };
        // OnGetSuggestions is looked up at each request, so the owner can set it after
        // construction. Without it the answer is false.
        completion->OnGetCompletions = [this](QStringList &values, const QString &table,
                                           const QString &field, const QString &text) {
            return OnGetSuggestions && OnGetSuggestions(values, table, field, text);
        };
    } else if (withButton) {
        edit = new TQKButtonEdit(parent);
    } else {
        edit = new QLineEdit(parent);
    }
    m_control = edit;
    edit->setText(value);
    // Makes GetValue and SetValue use the text directly instead of going by the field type. A
    // price field with a substitute text needs this: its type would lead to a TQKPriceEdit that is
    // not there.
    m_plainText = true;
    if (auto *buttonEdit = qobject_cast<TQKButtonEdit *>(edit)) {
        // The button starts hidden, and the owner shows it through SetButtonVisible when it has a
        // use for it.
        buttonEdit->SetButtonVisible(false);
        connect(buttonEdit, &TQKButtonEdit::ButtonClicked, this, [this] {
            if (OnButtonClick)
                OnButtonClick(this);
        });
    }
    Wire(wAll);
}

void TQKEditControl::CreateMultiLanguageEdit(const QString &value, const QString &editLanguage)
{
    QWidget *parent = m_parent ? m_parent.data() : m_owner.data();
    TQKSprachEdit *edit = nullptr;
    // From database version 5.4 on the editor is the one that also handles text ids, and it needs
    // the database for that.
    if (DatabaseVersion() < 5.4) {
        edit = new TQKSprachEdit(parent);
    } else {
        auto *withId = new TQKSprachEditWithTextId(parent);
        withId->SetDbs(m_database);
        edit = withId;
    }
    m_control = edit;
    edit->SetMultiLine(true);
    edit->SetEditorType(MemoCtrl);
    edit->SetShowLineHint(true);
    // The value of such a field is the number of a text, not the text itself. LoadMultiSprache
    // fetches the wording in the different languages.
    TZubMultiSprache loaded;
    LoadMultiSprache(value, loaded);
    edit->AssignValue(loaded);
    edit->SelectLanguage(editLanguage);
    edit->SetReadOnly(false);
    edit->SetAutoSelect(true);
    Wire(wChangeOnly);
}

// Fills value with the texts stored under textNumber. It is cleared first, so without a database
// or configuration the caller gets an empty value and not the previous one.
void TQKEditControl::LoadMultiSprache(const QString &textNumber, TZubMultiSprache &value) const
{
    value.Clear();
    if (!m_database || !m_config)
        return;
    // The texts of enumeration entries are kept in the viewer languages, those of other fields in
    // the database languages.
    const QStringList languages = Is(m_table, m_field, u"ENUM", u"E_TEXT")
        ? m_config->ReadStringsAllVariants(u"VIEWER\\LANGUAGES"_s)
        : m_config->GetDataBaseLanguages();
    if (!textNumber.isEmpty())
        m_database->ReadMultiLangText(
            value, MakeTableFieldNameW(m_table, m_field), nullptr, textNumber);
    // Also runs for an empty text number, so a new text starts with an entry for each of the
    // languages.
    value.AddMissingLanguages(languages);
}

// Limits the input to what the database column can hold. Search kinds have no limit, since a term
// with operators or several words may be longer than the field.
void TQKEditControl::ApplyFieldLength()
{
    if (IsSearchKind() || !m_dictionary)
        return;
    const TZubDataBaseDescription *dictionary = m_dictionary->GetDescription();
    const TZubDataBaseField *sized = nullptr;
    // The limit comes from the column that finally takes the text. For order items that is B_VALUE
    // in SBDETAIL, for multi-language fields S_BENENN in SPRACHE, and otherwise the field itself.
    if (m_kind == ekOrderItem || m_kind == ekOrderItemInput)
        sized = dictionary->FindField(u"SBDETAIL"_s, u"B_VALUE"_s);
    else if (m_description && m_description->MultiLanguage)
        sized = dictionary->FindField(u"SPRACHE"_s, u"S_BENENN"_s);
    else
        sized = m_description;
    if (sized)
        SetMaxLength(sized->Size());
}

// ---------------------------------------------------------------------------
// Wiring

void TQKEditControl::Wire(TWiring wiring)
{
    // Connects the widget's change signal and, for wAll and wNoKeyDown, focus and keys as well.
    // The casts are tried in order and the first match wins, so widgets with a change signal of
    // their own come before the general Qt classes.
    QWidget *control = m_control;
    if (!control || wiring == wNone)
        return;
    const auto change = [this] { FireChange(); };
    if (auto *box = qobject_cast<QCheckBox *>(control))
        connect(box, &QCheckBox::toggled, this, change);
    else if (auto *memo = qobject_cast<TQKMemoEdit *>(control))
        connect(memo, &TQKMemoEdit::Changed, this, change);
    else if (auto *multi = qobject_cast<TQKSprachEdit *>(control))
        connect(multi, &TQKSprachEdit::Changed, this, change);
    else if (auto *checkCombo = qobject_cast<TQKEnumCheckComboBox *>(control))
        connect(checkCombo, &TQKEnumCheckComboBox::OnValueChange, this, change);
    else if (auto *checkList = qobject_cast<TQKEnumCheckListBox *>(control))
        connect(checkList, &TQKEnumCheckListBox::OnValueChange, this, change);
    else if (auto *list = qobject_cast<QListWidget *>(control))
        connect(list, &QListWidget::currentRowChanged, this, change);
    else if (auto *picker = qobject_cast<QDateTimeEdit *>(control))
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, change);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        connect(edit, &QLineEdit::textChanged, this, change);
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // An editable box reports both signals, so choosing an entry there can raise OnChange
        // twice.
        connect(combo, &QComboBox::currentIndexChanged, this, change);
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, change);
    }
    if (wiring == wChangeOnly)
        return;
    // FocusChanged ignores the control until this is set.
    m_followFocus = true;
    m_noKeyDown = wiring == wNoKeyDown;
    // Focus is followed through the application (composite controls get it
    // in their inner widgets); keys through a filter on every widget.
    control->installEventFilter(this);
    // The search goes down through the nested children, but covers those that exist now. Widgets
    // created inside the control later are not filtered.
    const QList<QWidget *> inner = control->findChildren<QWidget *>();
    for (QWidget *widget : inner)
        widget->installEventFilter(this);
}

// True for the control and for widgets inside it. Qt's isAncestorOf stops at window borders, so
// the pop-up list of a combo box counts as outside.
bool TQKEditControl::Contains(const QWidget *widget) const
{
    return widget && m_control && (widget == m_control || m_control->isAncestorOf(widget));
}

// Turns the application's focus moves into enter and exit of the whole control. A move from the
// edit line of a composite control to its button is inside on both sides and raises nothing.
void TQKEditControl::FocusChanged(QWidget *old, QWidget *now)
{
    if (!m_control || !m_followFocus)
        return;
    const bool wasInside = Contains(old);
    // now is null when the application loses the focus, which counts as outside, so OnExit is
    // raised then too.
    const bool isInside = Contains(now);
    if (!wasInside && isInside) {
        if (OnEnter)
            OnEnter(this);
    } else if (wasInside && !isInside) {
        if (OnExit)
            OnExit(this);
        // The completion gets its turn after the owner's handler.
        if (m_chainedExit)
            m_chainedExit(this);
    }
}

// Runs for changes by the program as well as by the user: SetValue with a new text on a text
// editor ends up here through textChanged.
void TQKEditControl::FireChange()
{
    if (OnChange)
        OnChange(this);
    if (m_chainedChange)
        m_chainedChange(this);
}

// Handles key presses in two stages: first the key code through OnKeyDown, then the typed
// character through the blocked characters and OnKeyPress. Returning true swallows the key.
bool TQKEditControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_inKeyReplay || !m_control)
        return QObject::eventFilter(watched, event);
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (!m_noKeyDown) {
        // The handlers get the key by reference and swallow it by setting it to 0. Other changes
        // to it have no effect, since the original event is passed on.
        int key = keyEvent->key();
        if (OnKeyDown)
            OnKeyDown(this, key, keyEvent->modifiers());
        // The completion does not see a key that the owner has already swallowed.
        if (key != 0 && m_chainedKeyDown)
            m_chainedKeyDown(this, key, keyEvent->modifiers());
        if (key == 0)
            return true;
    }
    // Return, Tab, Backspace and input of more than one code unit skip the character stage and go
    // to the widget unchanged.
    const QString text = keyEvent->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return QObject::eventFilter(watched, event);
    QChar character = text.at(0);
    if (m_blockedChars.contains(EightBit(character)))
        return true;
    if (!OnKeyPress)
        return QObject::eventFilter(watched, event);
    // The handler may set the character to null to swallow it, or to another one to replace it.
    OnKeyPress(this, character);
    if (character.isNull())
        return true;
    if (character != text.at(0)) {
        // The handler replaced the character: the control gets the new one.
        QKeyEvent replaced(QEvent::KeyPress, keyEvent->key(), keyEvent->modifiers(),
            QString(character), keyEvent->isAutoRepeat());
        // The new event comes through this same filter. The flag lets it pass, otherwise the
        // handlers would run a second time for one key press. The key code stays that of the
        // pressed key; just the text is new.
        m_inKeyReplay = true;
        // sendEvent returns after delivery, so the event can live on the stack and the flag can be
        // reset right away.
        QCoreApplication::sendEvent(watched, &replaced);
        m_inKeyReplay = false;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TQKEditControl::PictureButton()
{
    auto *edit = qobject_cast<TQKPictureEdit *>(m_control.data());
    if (!edit || !IsRegistered(PictureHook(), lcControls, "the picture fields' editor"))
        return;
    QString out;
    // Only when the hook returns true is the text replaced, and that raises OnChange as typing
    // would. With false the old text stays.
    if (PictureHook()(m_owner, m_table, m_field, edit->text(), out))
        edit->setText(out);
}

// ---------------------------------------------------------------------------
// Values

void TQKEditControl::GetValue(QString &text) const
{
    // Reads the value in stored form. Without a widget, text keeps what the caller put in.
    QWidget *control = m_control;
    if (!control)
        return;
    // Has to come before the tests by type, because a text editor can stand in for fields of
    // nearly any type.
    if (m_plainText) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            text = edit->text();
        return;
    }
    if (!m_description || m_description->Type() == FeldTyp::Blob) {
        text.clear();
        return;
    }
    const TZubFeldTyp type = m_description->Type();
    if (type == FeldTyp::Boolean) {
        if (auto *box = qobject_cast<QCheckBox *>(control))
            text = BoolToText(box->isChecked());
        else if (auto *combo = qobject_cast<TQKBooleanSelect *>(control))
            text = combo->GetValue();
        return;
    }
    // Gives the wording in the data language, whereas SetValue expects the text number. The result
    // can therefore not be fed back into SetValue for these fields.
    if (m_description->MultiLanguage) {
        if (auto *edit = qobject_cast<TQKSprachEdit *>(control))
            text = edit->GetLanguageText(m_dataLanguage);
        return;
    }
    // The three boxes share one base class and give the token, not the shown text: "Icon anzeigen"
    // yields "1".
    if (m_special == spLanguage || m_special == spPoolLanguage || m_special == spShowIcon) {
        if (auto *combo = qobject_cast<TQKComboTokenTextEdit *>(control))
            text = combo->GetValue();
        return;
    }
    if (type == FeldTyp::Memo) {
        if (auto *memo = qobject_cast<TQKMemoEdit *>(control))
            text = memo->Text();
        return;
    }
    // Tested before the number types. The order kind may be described as an integer, but its
    // widget is no TQKIntegerEdit.
    if (m_special == spOrderKind) {
        if (auto *combo = qobject_cast<TQKComboNrSprachBox *>(control))
            text = QString::number(combo->GetValue());
        return;
    }
    if (m_special == spShipping || m_special == spValueList) {
        if (auto *combo = qobject_cast<QComboBox *>(control))
            text = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            text = edit->text();
        return;
    }
    if (m_special == spOrderDate) {
        if (auto *edit = qobject_cast<TQKDateEdit *>(control))
            text = edit->GetValue();
        return;
    }
    if (type == FeldTyp::Zusatzgrafik) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            text = edit->text();
        return;
    }
    if (IsEnumType() || IsEnumListType()) {
        if (auto *combo = qobject_cast<TQKEnumComboBox *>(control))
            text = combo->GetValue();
        else if (auto *list = qobject_cast<TQKEnumListBox *>(control))
            text = list->GetValue();
        else if (auto *checkCombo = qobject_cast<TQKEnumCheckComboBox *>(control))
            text = checkCombo->GetValue();
        else if (auto *checkList = qobject_cast<TQKEnumCheckListBox *>(control))
            text = checkList->GetValue();
        return;
    }
    if (type == FeldTyp::Preis) {
        if (auto *edit = qobject_cast<TQKPriceEdit *>(control))
            text = edit->GetValue();
        return;
    }
    if (type == FeldTyp::Datum || type == FeldTyp::DatumMitUhrzeit) {
        if (auto *picker = qobject_cast<TQKStampPicker *>(control))
            text = picker->GetValue();
        else if (auto *search = qobject_cast<TQKSearchStampEdit *>(control))
            text = search->GetValue();
        return;
    }
    if (type == FeldTyp::Integer) {
        if (auto *edit = qobject_cast<TQKIntegerEdit *>(control))
            text = edit->GetValue();
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        text = edit->text();
}

// The counterpart of GetValue; text is in stored form. Signals stay connected, so a changed value
// is reported through OnChange where it is wired.
void TQKEditControl::SetValue(const QString &text)
{
    QWidget *control = m_control;
    if (!control)
        return;
    if (m_plainText) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(text);
        return;
    }
    // Without a description the value is dropped, except for the plain text editors handled above.
    if (!m_description || m_description->Type() == FeldTyp::Blob)
        return;
    const TZubFeldTyp type = m_description->Type();
    if (type == FeldTyp::Boolean) {
        if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setChecked(TextToBool(text));
        else if (auto *combo = qobject_cast<TQKBooleanSelect *>(control))
            combo->SetValue(text);
        return;
    }
    if (type == FeldTyp::Zusatzgrafik) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(text);
        return;
    }
    if (IsEnumType() || IsEnumListType()) {
        if (auto *combo = qobject_cast<TQKEnumComboBox *>(control))
            combo->SetValue(text);
        else if (auto *list = qobject_cast<TQKEnumListBox *>(control))
            list->SetValue(text);
        else if (auto *checkCombo = qobject_cast<TQKEnumCheckComboBox *>(control))
            checkCombo->SetValue(text);
        else if (auto *checkList = qobject_cast<TQKEnumCheckListBox *>(control))
            checkList->SetValue(text);
        return;
    }
    // Special fields have other widgets than their type suggests. Without this test an order kind
    // of type integer would be looked for as a TQKIntegerEdit and its value lost.
    if (m_special == spNone) {
        switch (type) {
        case FeldTyp::Preis:
            if (auto *edit = qobject_cast<TQKPriceEdit *>(control))
                edit->SetValue(text);
            return;
        case FeldTyp::Integer:
            if (auto *edit = qobject_cast<TQKIntegerEdit *>(control))
                edit->SetValue(text);
            return;
        case FeldTyp::Datum:
        case FeldTyp::DatumMitUhrzeit:
            if (auto *picker = qobject_cast<TQKStampPicker *>(control))
                picker->SetValue(text);
            else if (auto *search = qobject_cast<TQKSearchStampEdit *>(control))
                search->SetValue(text);
            return;
        default:
            break;
        }
    }
    if (m_description->MultiLanguage) {
        if (auto *edit = qobject_cast<TQKSprachEdit *>(control)) {
            // text is a text number here. The wording in the languages is read from the database
            // again and replaces what was being edited.
            TZubMultiSprache loaded;
            LoadMultiSprache(text, loaded);
            edit->AssignValue(loaded);
        }
        return;
    }
    if (m_special == spLanguage || m_special == spPoolLanguage || m_special == spShowIcon) {
        if (auto *combo = qobject_cast<TQKComboTokenTextEdit *>(control))
            combo->SetValue(text);
        return;
    }
    if (type == FeldTyp::Memo) {
        if (auto *memo = qobject_cast<TQKMemoEdit *>(control))
            memo->SetText(text);
        return;
    }
    if (m_special == spOrderKind) {
        if (auto *combo = qobject_cast<TQKComboNrSprachBox *>(control)) {
            // Same rule as on creation: text that is no number is passed on as -1.
            bool ok = false;
            const int number = text.toInt(&ok);
            combo->SelectValue(ok ? number : -1);
        }
        return;
    }
    if (m_special == spShipping || m_special == spValueList) {
        if (auto *combo = qobject_cast<QComboBox *>(control)) {
            // Drops the old selection first, so that an editable box does not keep an index that
            // no longer belongs to its text. In a fixed list an unknown text leaves nothing
            // selected.
            combo->setCurrentIndex(-1);
            if (combo->isEditable()) {
                combo->setEditText(text);
            } else {
                // A drop-down list shows only its entries: the text selects one.
                combo->setCurrentIndex(combo->findText(text));
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
            edit->setText(text);
        }
        return;
    }
    if (m_special == spOrderDate) {
        if (auto *edit = qobject_cast<TQKDateEdit *>(control))
            edit->SetValue(text);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
}

// Starts from the stored value and replaces it where the user sees something else, as with
// enumerations, dates and order kinds. A check box has no text of its own for this and keeps the
// stored form.
void TQKEditControl::GetDisplayText(QString &text) const
{
    GetValue(text);
    QWidget *control = m_control;
    if (!control || !m_description)
        return;
    const TZubFeldTyp type = m_description->Type();
    if (IsEnumType() || IsEnumListType()) {
        if (auto *combo = qobject_cast<TQKEnumComboBox *>(control))
            text = combo->GetDisplayText();
        else if (auto *list = qobject_cast<TQKEnumListBox *>(control))
            text = list->GetDisplayText();
        else if (auto *checkCombo = qobject_cast<TQKEnumCheckComboBox *>(control))
            text = checkCombo->GetDisplayText();
        else if (auto *checkList = qobject_cast<TQKEnumCheckListBox *>(control))
            text = checkList->GetDisplayText();
    } else if (type == FeldTyp::Boolean) {
        if (auto *combo = qobject_cast<TQKBooleanSelect *>(control))
            text = combo->GetDisplayText();
    } else if (type == FeldTyp::Datum || type == FeldTyp::DatumMitUhrzeit) {
        if (auto *picker = qobject_cast<TQKStampPicker *>(control))
            text = picker->GetDisplayText();
        else if (auto *search = qobject_cast<TQKSearchStampEdit *>(control))
            text = search->GetDisplayText();
    } else if (m_special == spOrderKind) {
        if (auto *combo = qobject_cast<TQKComboNrSprachBox *>(control))
            text = combo->GetDisplayText();
    }
}

void TQKEditControl::SetDisplayText(const QString &text)
{
    QWidget *control = m_control;
    // Tested before the missing widget, so a binary field is reported even after FreeControl.
    if (!m_plainText && m_special == spNone && m_description && !m_description->MultiLanguage
        && m_description->Type() == FeldTyp::Blob)
        throw QKException(QString::fromUtf16(BlobFieldMessage));
    if (!control)
        return;
    if (!m_description) {
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(text);
        else if (auto *memo = qobject_cast<TQKMemoEdit *>(control))
            memo->SetText(text);
        return;
    }
    const TZubFeldTyp type = m_description->Type();
    if (type == FeldTyp::Boolean) {
        if (auto *combo = qobject_cast<TQKBooleanSelect *>(control)) {
            // The words are compared in the box's own language, which may differ from that of the
            // program. Text that is neither yes nor no empties the choice.
            const QString language = combo->Language();
            if (text == TranslateW(u"!!Ja"_s, language))
                combo->SetValue(u"1"_s);
            else if (text == TranslateW(u"!!Nein"_s, language))
                combo->SetValue(u"0"_s);
            else
                combo->SetValue(QString());
        } else if (auto *box = qobject_cast<QCheckBox *>(control)) {
            box->setChecked(TextToBool(text));
        }
        return;
    }
    if (type == FeldTyp::Aufzaehlung) {
        if (auto *combo = qobject_cast<TQKEnumComboBox *>(control)) {
            // Looks up the entry by its shown text and sets its token. Unknown text leaves the
            // selection as it was, and of two entries with the same text the first one counts.
            const int index = combo->findText(text);
            if (index >= 0)
                combo->SetValue(combo->GetToken(index));
        } else if (auto *list = qobject_cast<TQKEnumListBox *>(control)) {
            for (int i = 0; i < list->count(); ++i) {
                if (list->item(i)->text() == text) {
                    list->SetValue(list->GetToken(i));
                    break;
                }
            }
        } else if (auto *checkList = qobject_cast<TQKEnumCheckListBox *>(control)) {
            for (int i = 0; i < checkList->count(); ++i) {
                if (checkList->item(i)->text() == text) {
                    checkList->SetValue(checkList->GetToken(i));
                    break;
                }
            }
        }
        return;
    }
    // One shown text does not describe a choice of several entries, so list fields are left
    // unchanged.
    if (type == FeldTyp::Aufzaehlungsliste)
        return;
    // For the remaining types the shown text is taken as the stored value.
    SetValue(text);
}

// Appends to list without clearing it. The check widgets supply their chosen values and are the
// ones that use pattern; most other controls add their single value.
void TQKEditControl::GetValueList(QStringList &list, const QString &pattern) const
{
    if (!m_control || !m_description)
        return;
    if (IsEnumType() || IsEnumListType()) {
        if (auto *checkCombo = qobject_cast<TQKEnumCheckComboBox *>(m_control.data())) {
            checkCombo->GetValueList(list, pattern);
            return;
        }
        if (auto *checkList = qobject_cast<TQKEnumCheckListBox *>(m_control.data())) {
            checkList->GetValueList(list, pattern);
            return;
        }
        // A plain enumeration with single choice adds nothing to the list.
        if (IsEnumType())
            return;
    }
    QString value;
    GetValue(value);
    list.append(value);
}

// Checks the current input against the column size. Without a database the answer is false.
bool TQKEditControl::ValueFitsField() const
{
    if (!m_database)
        return false;
    if (auto *edit = qobject_cast<TQKSprachEdit *>(m_control.data())) {
        // The languages are checked one by one against the column that holds the texts. One text
        // that is too long is enough to fail, and a value without texts passes.
        const TZubMultiSprache &value = edit->Value();
        for (int i = 0; i < value.Count(); ++i) {
            if (!m_database->FitsFieldLength(value.GetTextAt(i), u"SPRACHE"_s, u"S_BENENN"_s))
                return false;
        }
        return true;
    }
    QString value;
    GetValue(value);
    return m_database->FitsFieldLength(value, m_table, m_field);
}

// ---------------------------------------------------------------------------
// State and place

bool TQKEditControl::IsReadOnly() const
{
    // A missing widget or one of an unknown class counts as read-only.
    QWidget *control = m_control;
    if (!control)
        return true;
    if (qobject_cast<TQKPriceEdit *>(control))
        return true;
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->isReadOnly();
    if (auto *memo = qobject_cast<TQKMemoEdit *>(control))
        return memo->ReadOnly();
    if (auto *multi = qobject_cast<TQKSprachEdit *>(control))
        return multi->GetReadOnly();
    // Check boxes, like the TQKComboEdit boxes and lists below, have no read-only state in Qt.
    // Being disabled stands for it.
    if (qobject_cast<QCheckBox *>(control))
        return !control->isEnabled();
    if (qobject_cast<TQKComboEdit *>(control))
        return !control->isEnabled();
    // A box without an edit line has nothing to type into and reports false.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->lineEdit() ? combo->lineEdit()->isReadOnly() : false;
    if (auto *picker = qobject_cast<QDateTimeEdit *>(control))
        return picker->isReadOnly();
    if (qobject_cast<QListWidget *>(control))
        return !control->isEnabled();
    return true;
}

void TQKEditControl::SetReadOnly(bool readOnly)
{
    QWidget *control = m_control;
    if (!control || readOnly == IsReadOnly() || qobject_cast<TQKEnumCheckComboBox *>(control))
        return;
    // Only controls with a read-only state take it; the others stay as they are.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setReadOnly(readOnly);
    else if (auto *memo = qobject_cast<TQKMemoEdit *>(control))
        memo->SetReadOnly(readOnly);
    else if (auto *multi = qobject_cast<TQKSprachEdit *>(control))
        multi->SetReadOnly(readOnly);
    else if (auto *picker = qobject_cast<QDateTimeEdit *>(control))
        picker->setReadOnly(readOnly);
    else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // The edit line of a TQKComboEdit is left alone, which matches IsReadOnly, where such a
        // box goes by its enabled state.
        if (!qobject_cast<TQKComboEdit *>(control) && combo->lineEdit())
            combo->lineEdit()->setReadOnly(readOnly);
    }
}

bool TQKEditControl::IsEnabled() const
{
    // Qt also reports a widget as disabled when one of its parents is.
    return m_control && m_control->isEnabled();
}

void TQKEditControl::SetEnabled(bool enabled)
{
    if (m_control && m_control->isEnabled() != enabled)
        m_control->setEnabled(enabled);
}

// Tells whether the control itself was hidden, not whether it can be seen. On a form that is not
// yet open the answer is true.
bool TQKEditControl::IsVisible() const
{
    return m_control && !m_control->isHidden();
}

void TQKEditControl::SetVisible(bool visible)
{
    // isHidden is the opposite of visible, so equal values mean that the state has to change.
    if (m_control && m_control->isHidden() == visible)
        m_control->setVisible(visible);
}

// Position and size are relative to the parent widget and read as 0 without a control.
int TQKEditControl::GetLeft() const
{
    return m_control ? m_control->x() : 0;
}

int TQKEditControl::GetTop() const
{
    return m_control ? m_control->y() : 0;
}

int TQKEditControl::GetWidth() const
{
    return m_control ? m_control->width() : 0;
}

int TQKEditControl::GetHeight() const
{
    return m_control ? m_control->height() : 0;
}

// The four setters skip values that already apply and keep the other coordinate or side as it is.
void TQKEditControl::SetLeft(int value)
{
    if (m_control && m_control->x() != value)
        m_control->move(value, m_control->y());
}

void TQKEditControl::SetTop(int value)
{
    if (m_control && m_control->y() != value)
        m_control->move(m_control->x(), value);
}

void TQKEditControl::SetWidth(int value)
{
    if (m_control && m_control->width() != value)
        m_control->resize(value, m_control->height());
}

void TQKEditControl::SetHeight(int value)
{
    if (m_control && m_control->height() != value)
        m_control->resize(m_control->width(), value);
}

void TQKEditControl::SetBoundsRect(const QRect &rect)
{
    if (!m_control)
        return;
    // Leaves 2 pixels free on the left and right. A cell with left 10 and width 100 puts the
    // control at 12 with width 96, so GetLeft and GetWidth do not give the cell's numbers back.
    m_control->setGeometry(rect.left() + 2, rect.top(), rect.width() - 4, rect.height());
    m_control->update();
}

void TQKEditControl::SetParent(QWidget *parent)
{
    m_parent = parent;
    if (!m_control)
        return;
    // Qt hides a widget when its parent changes, so the state is read beforehand and restored
    // afterwards.
    const bool hidden = m_control->isHidden();
    m_control->setParent(parent);
    m_control->setVisible(!hidden);
}

void TQKEditControl::SetFocus()
{
    // The focus is set only if the control can take it: showing, enabled, and accepting focus
    // itself or through an inner widget as proxy.
    QWidget *control = m_control;
    if (control && IsControlShowing(control) && control->isEnabled()
        && (control->focusPolicy() != Qt::NoFocus || control->focusProxy()))
        control->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------
// Look

const QFont *TQKEditControl::GetFont() const
{
    // The pointer leads into the widget or into this object, so it must not be kept beyond either
    // of them.
    return m_control ? &m_control->font() : &m_font;
}

void TQKEditControl::SetColor(QRgb color)
{
    QWidget *control = m_control;
    if (!control || color == m_color)
        return;
    // Remembered before the check box leaves, so the same colour is not handled again although a
    // check box does not show it.
    m_color = color;
    if (qobject_cast<QCheckBox *>(control))
        return;
    if (auto *multi = qobject_cast<TQKSprachEdit *>(control)) {
        multi->SetColor(QColor(color));
        return;
    }
    // Base is the background behind the text. The rest of the palette stays as it was.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, QColor(color));
    control->setPalette(palette);
}

int TQKEditControl::GetCharCase() const
{
    if (auto *multi = qobject_cast<TQKSprachEdit *>(m_control.data()))
        return multi->CharCase();
    // A Qt line edit has no letter case mode, so it is kept as a property on the widget. Without
    // the property toInt gives 0.
    if (auto *edit = qobject_cast<QLineEdit *>(m_control.data()))
        return edit->property("zubCharCase").toInt();
    return 0;
}

void TQKEditControl::SetCharCase(int charCase)
{
    if (auto *multi = qobject_cast<TQKSprachEdit *>(m_control.data())) {
        multi->SetCharCase(TElEditCharCase(charCase));
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(m_control.data());
    if (!edit || GetCharCase() == charCase)
        return;
    // The property is missing only before the first call. The signal is connected just then, since
    // later calls would otherwise add a second connection.
    const bool first = edit->property("zubCharCase").isNull();
    edit->setProperty("zubCharCase", charCase);
    const auto apply = [edit] {
        // Read on each change, so a later SetCharCase takes effect through the existing
        // connection.
        const int current = edit->property("zubCharCase").toInt();
        const QString text = edit->text();
        const QString cased = current == eecUpperCase ? text.toUpper()
            : current == eecLowerCase                 ? text.toLower()
                                                      : text;
        // Also ends the recursion, because setText raises textChanged again. With upper case "abC"
        // becomes "ABC", and the nested run finds nothing more to change.
        if (cased != text) {
            // setText moves the cursor to the end. Without restoring it, typing in the middle of a
            // text would jump.
            const int position = edit->cursorPosition();
            edit->setText(cased);
            edit->setCursorPosition(position);
        }
    };
    if (first)
        connect(edit, &QLineEdit::textChanged, edit, apply);
    // Brings text that is already there into the new case; the signal alone would wait for the
    // next change.
    apply();
}

// Lengths of 0 or less are ignored and do not lift an existing limit.
void TQKEditControl::SetMaxLength(int length)
{
    QWidget *control = m_control;
    if (!control || length <= 0)
        return;
    if (auto *multi = qobject_cast<TQKSprachEdit *>(control)) {
        multi->SetMaxLength(length);
    } else if (auto *checkCombo = qobject_cast<TQKEnumCheckComboBox *>(control)) {
        checkCombo->Edit()->setMaxLength(length);
    } else if (qobject_cast<TQKPriceEdit *>(control)) {
        // Price edits take no length limit. They are tested before the line edits so that they do
        // not get one there.
        return;
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setMaxLength(length);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (!qobject_cast<TQKComboEdit *>(control) && combo->lineEdit())
            combo->lineEdit()->setMaxLength(length);
    }
}

void TQKEditControl::SetCueText(const QString &text)
{
    // The grey hint text exists only for controls made by CreateTextEditor.
    if (m_plainText) {
        if (auto *edit = qobject_cast<QLineEdit *>(m_control.data()))
            edit->setPlaceholderText(text);
    }
}

void TQKEditControl::SetButtonVisible(bool visible)
{
    // Also works for the fulltext field. Controls without a button ignore the call.
    if (auto *edit = qobject_cast<TQKButtonEdit *>(m_control.data()))
        edit->SetButtonVisible(visible);
}

bool TQKEditControl::IsButtonVisible() const
{
    auto *edit = qobject_cast<TQKButtonEdit *>(m_control.data());
    return edit && edit->IsButtonVisible();
}

// The picture belongs to the edit, and the caller may draw into it but not delete it. Null when
// the control has no button.
QImage *TQKEditControl::GetButtonPng()
{
    auto *edit = qobject_cast<TQKButtonEdit *>(m_control.data());
    return edit ? edit->ButtonPng() : nullptr;
}

void TQKEditControl::SetButtonHint(const QString &hint)
{
    auto *edit = qobject_cast<TQKButtonEdit *>(m_control.data());
    if (edit && edit->ButtonHint() != hint)
        edit->SetButtonHint(hint);
}

// ---------------------------------------------------------------------------
// Multilingual edits

TZubMultiSprache *TQKEditControl::GetMultiSprache() const
{
    auto *edit = qobject_cast<TQKSprachEdit *>(m_control.data());
    // Points to the editor's own value, not to a copy, and is valid only as long as the widget.
    return edit ? &edit->Value() : nullptr;
}

void TQKEditControl::SetMultiSprache(const TZubMultiSprache &value)
{
    // Sets the texts directly, without reading the database as SetValue does.
    if (auto *edit = qobject_cast<TQKSprachEdit *>(m_control.data()))
        edit->AssignValue(value);
}

void TQKEditControl::SetOnlyTextIdAllowed(bool allowed)
{
    // Takes effect on the editor for database version 5.4 and later; the older one has no text id.
    if (auto *edit = qobject_cast<TQKSprachEditWithTextId *>(m_control.data()))
        edit->SetIsOnlyTextIdAllowed(allowed);
}

void TQKEditControl::SetEditTextIdAllowed(bool allowed)
{
    if (auto *edit = qobject_cast<TQKSprachEditWithTextId *>(m_control.data()))
        edit->SetIsEditTextIdAllowed(allowed);
}

// Removes the widget while this object lives on. Afterwards size and position read as 0, the
// setters do nothing, and GetValue leaves its argument alone. Pointers from GetFont, GetButtonPng
// and GetMultiSprache become invalid.
void TQKEditControl::FreeControl()
{
    delete m_control.data();
    m_control = nullptr;
}
