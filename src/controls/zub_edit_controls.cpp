#include "controls/zub_edit_controls.h"

#include "foundation/containers/zub_maps.h"

namespace
{

TQKEditControl *Editor(const QObject *object)
{
    return qobject_cast<TQKEditControl *>(const_cast<QObject *>(object));
}

} // namespace

// ---------------------------------------------------------------------------
// Creating functions

TQKEditControl *EditControlCreateForRecord(QWidget *owner, TZubDbsBase *database, QWidget *parent,
    const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value, const QString &editLanguage)
{
    return new TQKEditControl(owner, database, nullptr, table, field, dataLanguage, viewerLanguage,
        value, parent, ekRecordEdit, false, editLanguage);
}

TQKEditControl *EditControlCreateForSearch(QWidget *owner, TZubDbsBase *database,
    TVisObject *display, QWidget *parent, const QString &table, const QString &field,
    const QString &dataLanguage, const QString &viewerLanguage, const QString &value,
    bool multiSelect)
{
    return new TQKEditControl(owner, database, display, table, field, dataLanguage, viewerLanguage,
        value, parent, ekSearch, multiSelect, dataLanguage);
}

TQKEditControl *EditControlCreateForFastSearch(QWidget *owner, TZubDbsBase *database,
    QWidget *parent, const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value, bool multiSelect)
{
    return new TQKEditControl(owner, database, nullptr, table, field, dataLanguage, viewerLanguage,
        value, parent, ekFastSearch, multiSelect, dataLanguage);
}

TQKEditControl *EditControlCreateForOrder(QWidget *owner, TZubDbsBase *database, QWidget *parent,
    const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value)
{
    return new TQKEditControl(owner, database, nullptr, table, field, dataLanguage, viewerLanguage,
        value, parent, ekOrder, false, dataLanguage);
}

TQKEditControl *EditControlCreateForOrderItem(QWidget *owner, TZubDbsBase *database,
    QWidget *parent, const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value)
{
    return new TQKEditControl(owner, database, nullptr, table, field, dataLanguage, viewerLanguage,
        value, parent, ekOrderItem, false, dataLanguage);
}

TQKEditControl *EditControlCreateForOrderItemInput(QWidget *owner, TZubDbsBase *database,
    QWidget *parent, const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value)
{
    return new TQKEditControl(owner, database, nullptr, table, field, dataLanguage, viewerLanguage,
        value, parent, ekOrderItemInput, false, dataLanguage);
}

// ---------------------------------------------------------------------------
// Object functions

void EditControlFree(QObject *&editor)
{
    QObject *object = editor;
    editor = nullptr;
    delete object;
}

bool IsEditControl(const QObject *object)
{
    return Editor(object) != nullptr;
}

QWidget *EditControlGetControl(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e ? e->Control() : nullptr;
}

void EditControlGetValue(const QObject *editor, QString &text)
{
    if (const TQKEditControl *e = Editor(editor))
        e->GetValue(text);
}

void EditControlGetDisplayText(const QObject *editor, QString &text)
{
    if (const TQKEditControl *e = Editor(editor))
        e->GetDisplayText(text);
}

void EditControlSetValue(QObject *editor, const QString &text)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetValue(text);
}

void EditControlSetDisplayText(QObject *editor, const QString &text)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetDisplayText(text);
}

void EditControlGetValueList(const QObject *editor, QStringList &list, const QString &pattern)
{
    if (const TQKEditControl *e = Editor(editor))
        e->GetValueList(list, pattern);
}

TZubMultiSprache *EditControlGetMultiSprache(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e ? e->GetMultiSprache() : nullptr;
}

void EditControlSetMultiSprache(QObject *editor, const TZubMultiSprache &value)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetMultiSprache(value);
}

void EditControlSetOnlyTextIdAllowed(QObject *editor, bool allowed)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetOnlyTextIdAllowed(allowed);
}

void EditControlSetEditTextIdAllowed(QObject *editor, bool allowed)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetEditTextIdAllowed(allowed);
}

bool EditControlValueFitsField(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e && e->ValueFitsField();
}

void EditControlGetTableName(const QObject *editor, QString &text)
{
    const TQKEditControl *e = Editor(editor);
    text = e ? e->TableName() : QString();
}

void EditControlGetFieldName(const QObject *editor, QString &text)
{
    const TQKEditControl *e = Editor(editor);
    text = e ? e->FieldName() : QString();
}

bool EditControlIsReadOnly(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return !e || e->IsReadOnly();
}

bool EditControlIsEnabled(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return !e || e->IsEnabled();
}

bool EditControlIsVisible(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e && e->IsVisible();
}

bool EditControlIsButtonVisible(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e && e->IsButtonVisible();
}

void EditControlSetReadOnly(QObject *editor, bool flag)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetReadOnly(flag);
}

void EditControlSetEnabled(QObject *editor, bool flag)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetEnabled(flag);
}

void EditControlSetVisible(QObject *editor, bool flag)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetVisible(flag);
}

void EditControlSetButtonVisible(QObject *editor, bool flag)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetButtonVisible(flag);
}

const QFont *EditControlGetFont(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e ? e->GetFont() : nullptr;
}

QImage *EditControlGetButtonPng(QObject *editor)
{
    TQKEditControl *e = Editor(editor);
    return e ? e->GetButtonPng() : nullptr;
}

void EditControlSetButtonHint(QObject *editor, const QString &text)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetButtonHint(text);
}

void EditControlSetCueText(QObject *editor, const QString &text)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetCueText(text);
}

void EditControlSetCharCase(QObject *editor, int charCase)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetCharCase(charCase);
}

void EditControlSetColor(QObject *editor, QRgb color)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetColor(color);
}

void EditControlSetParent(QObject *editor, QWidget *parent)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetParent(parent);
}

int EditControlGetLeft(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e ? e->GetLeft() : 0;
}

int EditControlGetTop(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e ? e->GetTop() : 0;
}

int EditControlGetWidth(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e ? e->GetWidth() : 0;
}

int EditControlGetHeight(const QObject *editor)
{
    const TQKEditControl *e = Editor(editor);
    return e ? e->GetHeight() : 0;
}

void EditControlSetLeft(QObject *editor, int value)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetLeft(value);
}

void EditControlSetTop(QObject *editor, int value)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetTop(value);
}

void EditControlSetWidth(QObject *editor, int value)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetWidth(value);
}

void EditControlSetHeight(QObject *editor, int value)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetHeight(value);
}

void EditControlSetBoundsRect(QObject *editor, const QRect &rect)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetBoundsRect(rect);
}

void EditControlSetFocus(QObject *editor)
{
    if (TQKEditControl *e = Editor(editor))
        e->SetFocus();
}

void EditControlFreeControl(QObject *editor)
{
    if (TQKEditControl *e = Editor(editor))
        e->FreeControl();
}

void EditControlSetOnEnter(QObject *editor, TEditNotifyEvent handler)
{
    if (TQKEditControl *e = Editor(editor))
        e->OnEnter = std::move(handler);
}

void EditControlSetOnExit(QObject *editor, TEditNotifyEvent handler)
{
    if (TQKEditControl *e = Editor(editor))
        e->OnExit = std::move(handler);
}

void EditControlSetOnChange(QObject *editor, TEditNotifyEvent handler)
{
    if (TQKEditControl *e = Editor(editor))
        e->OnChange = std::move(handler);
}

void EditControlSetOnButtonClick(QObject *editor, TEditNotifyEvent handler)
{
    if (TQKEditControl *e = Editor(editor))
        e->OnButtonClick = std::move(handler);
}

void EditControlSetOnKeyPress(QObject *editor, TEditKeyPressEvent handler)
{
    if (TQKEditControl *e = Editor(editor))
        e->OnKeyPress = std::move(handler);
}

void EditControlSetOnKeyDown(QObject *editor, TEditKeyDownEvent handler)
{
    if (TQKEditControl *e = Editor(editor))
        e->OnKeyDown = std::move(handler);
}

void EditControlSetOnGetSuggestions(QObject *editor, TGetCompletionsEvent handler)
{
    if (TQKEditControl *e = Editor(editor))
        e->OnGetSuggestions = std::move(handler);
}

// ---------------------------------------------------------------------------
// Editor lists

TEditControl::~TEditControl()
{
    delete Control.data();
}

TEditControls::TEditControls(bool owns)
    : m_owns(owns)
{
}

TEditControls::~TEditControls()
{
    if (m_owns) {
        for (TEditControl *entry : m_items)
            delete entry;
    }
}

int TEditControls::Add(TEditControl *entry)
{
    m_items.push_back(entry);
    return int(m_items.size()) - 1;
}

TEditControl *TEditControls::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)];
}

QObject *TEditControls::FindControlById(int id) const
{
    for (const TEditControl *entry : m_items) {
        if (!entry)
            return nullptr;
        if (entry->Id == id)
            return entry->Control;
    }
    return nullptr;
}

int TEditControls::IndexOfControl(const QObject *control) const
{
    for (int i = 0; i < Count(); ++i) {
        if (!m_items[size_t(i)])
            return -1;
        if (m_items[size_t(i)]->Control == control)
            return i;
    }
    return -1;
}

void TEditControls::Clear()
{
    for (TEditControl *entry : m_items) {
        if (!entry)
            continue;
        delete entry->Label.data();
        if (TQKEditControl *editor = Editor(entry->Control))
            editor->FreeControl();
    }
    if (m_owns) {
        for (TEditControl *entry : m_items)
            delete entry;
    }
    m_items.clear();
}
