/*
 * Hosts one inner editor at a time and turns the closing of its drop-down window into a call of
 * OnChange. Setup picks and loads the editor, and SetValues then narrows its entries and puts the
 * fixed ones in front. When the popup hides, eventFilter posts Change through the event loop, and
 * the owner reads GetValue inside OnChange. Two flags steer this: m_closing silences a close made
 * by CloseUp, and m_inChange marks that OnChange is running.
 */
#include "controls/zub_filter_control.h"

#include "catalogue/zub_stored_forms.h"
#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"
#include "controls/zub_value_edits.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>

#include <set>

using namespace Qt::StringLiterals;

namespace
{

// The entries every list starts with.
constexpr int SpecialCount = 3;

// The order fixes the indexes 0 to 2 that ExclusiveEntries relies on, and the length must equal
// SpecialCount. In the enumeration editors the translated text also serves as the token, so it is
// what GetValue returns for such an entry.
QStringList SpecialTexts()
{
    return { TranslateW(u"!!<Kein>"_s), TranslateW(u"!!<Leer>"_s),
        TranslateW(u"!!<Nicht leer>"_s) };
}

QStringList BooleanTexts()
{
    return { TranslateW(u"!!<Kein>"_s), TranslateW(u"!!<Ja>"_s), TranslateW(u"!!<Nein>"_s) };
}

} // namespace

TQKFilterControl::TQKFilterControl(QWidget *owner)
    : QFrame(owner)
{
    setFrameShape(QFrame::NoFrame);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TQKFilterControl::~TQKFilterControl()
{
    // Runs while this object is still complete, so a popup that hides during the deletion finds no
    // event filter here.
    FreeEditor();
}

void TQKFilterControl::FreeEditor()
{
    // The filter comes off before the deletion, since destroying an open popup can hide it and
    // would post a change for an editor that is gone.
    if (m_popup)
        m_popup->removeEventFilter(this);
    m_popup = nullptr;
    QWidget *editor = m_editor;
    // Cleared first, so code that runs during the deletion already sees no editor.
    m_editor = nullptr;
    delete editor;
    m_fieldType = 0;
}

void TQKFilterControl::Setup(TZubDbsBase *database, TVisObject *display, TZubFeldTyp fieldType,
    const QString &tableName, const QString &fieldName, const QString &dataLanguage)
{
    FreeEditor();
    m_fieldType = fieldType;
    if (fieldType == FeldTyp::Aufzaehlung) {
        auto *combo = new TQKEnumComboBox(this);
        combo->setMaxVisibleItems(10);
        combo->LoadFieldEnum(database, display, tableName, fieldName, dataLanguage);
        m_editor = combo;
        // The view sits in a container window, and it is this window that receives the Hide event
        // when the list closes.
        m_popup = combo->view()->parentWidget();
    } else if (fieldType == FeldTyp::Aufzaehlungsliste) {
        auto *combo = new TQKEnumCheckComboBox(this);
        combo->MaxDropRows = 10;
        combo->LoadFieldEnum(database, display, tableName, fieldName, dataLanguage);
        // Checking an entry can uncheck others, so the rule is applied at each check and not first
        // when the value is read.
        connect(combo, &TQKEnumCheckComboBox::OnItemChecked, this,
            [this](QObject *, int index) { ExclusiveEntries(index); });
        m_editor = combo;
        m_popup = combo->List()->parentWidget();
    } else {
        auto *combo = new TQKLookupComboBox(this);
        combo->setMaxVisibleItems(10);
        m_editor = combo;
        m_popup = combo->view()->parentWidget();
    }
    if (m_popup)
        m_popup->installEventFilter(this);
    layout()->addWidget(m_editor);
    m_editor->show();
    setFixedHeight(m_editor->sizeHint().height());
}

// The enumeration editors lose entries here and never get them back, so a second call can only
// narrow the list further; Setup loads the full enumeration again. The free-text combo is refilled
// from scratch.
void TQKFilterControl::SetValues(const QStringList &values)
{
    if (auto *combo = qobject_cast<TQKLookupComboBox *>(m_editor)) {
        combo->clear();
        if (m_fieldType == FeldTyp::Boolean) {
            combo->addItems(BooleanTexts());
        } else {
            combo->addItems(values);
            const QStringList specials = SpecialTexts();
            for (int i = 0; i < SpecialCount; ++i)
                combo->insertItem(i, specials.at(i));
        }
    } else if (auto *combo = qobject_cast<TQKEnumComboBox *>(m_editor)) {
        // The empty entry goes; the special entries stand for it.
        if (combo->count() > 0)
            combo->DeleteItem(0);
        // Runs backwards because a deletion shifts the indexes of the entries behind it.
        for (int i = combo->count() - 1; i >= 0; --i)
            if (!values.contains(combo->GetToken(i)))
                combo->DeleteItem(i);
        const QStringList specials = SpecialTexts();
        for (int i = 0; i < SpecialCount; ++i)
            combo->InsertItem(i, specials.at(i), specials.at(i));
    } else if (auto *combo = qobject_cast<TQKEnumCheckComboBox *>(m_editor)) {
        // A value is a whole set text, so the tokens of all values are united. The values
        // "<SOE>A</SOE><SOE>B</SOE>" and "<SOE>B</SOE>" keep the entries A and B and drop a loaded
        // C.
        std::set<QString> tokens;
        for (const QString &value : values) {
            QStringList parts;
            SplitSoeText(&parts, value, true, false);
            tokens.insert(parts.cbegin(), parts.cend());
        }
        for (int i = combo->ItemCount() - 1; i >= 0; --i)
            if (!tokens.contains(combo->GetToken(i)))
                combo->DeleteItem(i);
        const QStringList specials = SpecialTexts();
        for (int i = 0; i < SpecialCount; ++i)
            combo->InsertItem(i, specials.at(i), specials.at(i));
    }
}

void TQKFilterControl::DropDown()
{
    // The check combo is a plain QWidget with its own list; the other two editors are reached
    // through QComboBox.
    if (auto *check = qobject_cast<TQKEnumCheckComboBox *>(m_editor))
        check->DropDown();
    else if (auto *combo = qobject_cast<QComboBox *>(m_editor))
        combo->showPopup();
}

// The entries go first, so a caller that needs the chosen text must read GetValue before this
// call.
void TQKFilterControl::CloseUp()
{
    if (auto *check = qobject_cast<TQKEnumCheckComboBox *>(m_editor)) {
        for (int i = check->ItemCount() - 1; i >= 0; --i)
            check->DeleteItem(i);
    } else if (auto *combo = qobject_cast<QComboBox *>(m_editor)) {
        combo->clear();
    }
    // OnChange runs after the popup has hidden, so there is nothing left to close then.
    if (m_inChange || !m_editor)
        return;
    // Closing here takes no value.
    m_closing = true;
    if (auto *check = qobject_cast<TQKEnumCheckComboBox *>(m_editor))
        check->CloseUp();
    else if (auto *combo = qobject_cast<QComboBox *>(m_editor))
        combo->hidePopup();
    m_closing = false;
}

// A freed editor makes all three casts fail, which gives the empty text.
QString TQKFilterControl::GetValue() const
{
    if (auto *combo = qobject_cast<TQKLookupComboBox *>(m_editor))
        return combo->currentText();
    if (auto *combo = qobject_cast<TQKEnumComboBox *>(m_editor))
        return combo->GetValue();
    if (auto *combo = qobject_cast<TQKEnumCheckComboBox *>(m_editor))
        return combo->GetValue();
    return QString();
}

void TQKFilterControl::SetValue(const QString &text)
{
    if (auto *combo = qobject_cast<TQKLookupComboBox *>(m_editor))
        combo->setEditText(text);
    else if (auto *combo = qobject_cast<TQKEnumComboBox *>(m_editor))
        combo->SetValue(text);
    else if (auto *combo = qobject_cast<TQKEnumCheckComboBox *>(m_editor))
        combo->SetValue(text);
}

bool TQKFilterControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popup && event->type() == QEvent::Hide && !m_closing)
        PostChange();
    return QFrame::eventFilter(watched, event);
}

void TQKFilterControl::PostChange()
{
    // The Hide event arrives inside the combo's own closing code. A direct call could let OnChange
    // free the editor while that code still runs. A queued call is dropped when this control is
    // destroyed first.
    QMetaObject::invokeMethod(this, &TQKFilterControl::Change, Qt::QueuedConnection);
}

void TQKFilterControl::Change()
{
    // The editor may have been freed between the posting and this call.
    if (!OnChange || !m_editor)
        return;
    m_inChange = true;
    try {
        OnChange(this);
    } catch (const std::exception &e) {
        // The change runs from the event loop: the failure is shown there.
        m_inChange = false;
        // The flag is already cleared here, so a CloseUp during the message closes the list as
        // usual.
        ShowException(e);
        return;
    }
    m_inChange = false;
}

// Works on the order made by SetValues. Checking index 5 unchecks 0, 1 and 2 and leaves other
// values alone; checking index 1 unchecks everything else, the other special entries included.
// Unchecking changes nothing further. SetChecked raises no events, so this does not call itself.
void TQKFilterControl::ExclusiveEntries(int index)
{
    auto *combo = qobject_cast<TQKEnumCheckComboBox *>(m_editor);
    if (!combo || index < 0 || !combo->IsChecked(index))
        return;
    if (index >= SpecialCount) {
        for (int i = 0; i < SpecialCount && i < combo->ItemCount(); ++i)
            combo->SetChecked(combo->GetToken(i), false);
    } else {
        for (int i = 0; i < combo->ItemCount(); ++i)
            if (i != index)
                combo->SetChecked(combo->GetToken(i), false);
    }
}

#include "moc_zub_filter_control.cpp"
