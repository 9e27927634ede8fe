#pragma once

// The functions through which forms create and use their field editors, and
// the lists in which search forms and order windows keep them. Every function
// but the creating ones takes any object: for null or an object that is no
// TQKEditControl a getter gives a fixed default and a setter does nothing,
// so a form may keep labels, plain controls and field editors in the same
// slots.

#include "controls/zub_edit_control.h"

#include <QLabel>
#include <QPointer>

#include <vector>

// --- creating functions (data language: the form's database language;
// viewer language: the configured one)

TQKEditControl *EditControlCreateForRecord(QWidget *owner, TZubDbsBase *database, QWidget *parent,
    const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value, const QString &editLanguage);
TQKEditControl *EditControlCreateForSearch(QWidget *owner, TZubDbsBase *database,
    TVisObject *display, QWidget *parent, const QString &table, const QString &field,
    const QString &dataLanguage, const QString &viewerLanguage, const QString &value,
    bool multiSelect);
TQKEditControl *EditControlCreateForFastSearch(QWidget *owner, TZubDbsBase *database,
    QWidget *parent, const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value, bool multiSelect);
TQKEditControl *EditControlCreateForOrder(QWidget *owner, TZubDbsBase *database, QWidget *parent,
    const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value);
TQKEditControl *EditControlCreateForOrderItem(QWidget *owner, TZubDbsBase *database,
    QWidget *parent, const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value);
TQKEditControl *EditControlCreateForOrderItemInput(QWidget *owner, TZubDbsBase *database,
    QWidget *parent, const QString &table, const QString &field, const QString &dataLanguage,
    const QString &viewerLanguage, const QString &value);

// --- object functions

// Frees whatever object the variable holds and sets it to null.
void EditControlFree(QObject *&editor);
template <typename T> void EditControlFree(T *&editor)
{
    QObject *object = editor;
    editor = nullptr;
    EditControlFree(object);
}
bool IsEditControl(const QObject *object);
// Null for other objects.
QWidget *EditControlGetControl(const QObject *editor);
// The out texts stay as they were for other objects: clear them first when
// reusing a variable.
void EditControlGetValue(const QObject *editor, QString &text);
void EditControlGetDisplayText(const QObject *editor, QString &text);
void EditControlSetValue(QObject *editor, const QString &text);
void EditControlSetDisplayText(QObject *editor, const QString &text);
void EditControlGetValueList(const QObject *editor, QStringList &list, const QString &pattern);
TZubMultiSprache *EditControlGetMultiSprache(const QObject *editor);
void EditControlSetMultiSprache(QObject *editor, const TZubMultiSprache &value);
void EditControlSetOnlyTextIdAllowed(QObject *editor, bool allowed);
void EditControlSetEditTextIdAllowed(QObject *editor, bool allowed);
bool EditControlValueFitsField(const QObject *editor); // false
void EditControlGetTableName(const QObject *editor, QString &text); // empty
void EditControlGetFieldName(const QObject *editor, QString &text); // empty
bool EditControlIsReadOnly(const QObject *editor); // true
bool EditControlIsEnabled(const QObject *editor); // true
bool EditControlIsVisible(const QObject *editor); // false
bool EditControlIsButtonVisible(const QObject *editor); // false
void EditControlSetReadOnly(QObject *editor, bool flag);
void EditControlSetEnabled(QObject *editor, bool flag);
void EditControlSetVisible(QObject *editor, bool flag);
void EditControlSetButtonVisible(QObject *editor, bool flag);
const QFont *EditControlGetFont(const QObject *editor); // null
QImage *EditControlGetButtonPng(QObject *editor); // null
void EditControlSetButtonHint(QObject *editor, const QString &text);
void EditControlSetCueText(QObject *editor, const QString &text);
void EditControlSetCharCase(QObject *editor, int charCase);
void EditControlSetColor(QObject *editor, QRgb color);
void EditControlSetParent(QObject *editor, QWidget *parent);
int EditControlGetLeft(const QObject *editor); // 0
int EditControlGetTop(const QObject *editor);
int EditControlGetWidth(const QObject *editor);
int EditControlGetHeight(const QObject *editor);
void EditControlSetLeft(QObject *editor, int value);
void EditControlSetTop(QObject *editor, int value);
void EditControlSetWidth(QObject *editor, int value);
void EditControlSetHeight(QObject *editor, int value);
void EditControlSetBoundsRect(QObject *editor, const QRect &rect);
void EditControlSetFocus(QObject *editor);
void EditControlFreeControl(QObject *editor);
// An empty handler switches the event off.
void EditControlSetOnEnter(QObject *editor, TEditNotifyEvent handler);
void EditControlSetOnExit(QObject *editor, TEditNotifyEvent handler);
void EditControlSetOnChange(QObject *editor, TEditNotifyEvent handler);
void EditControlSetOnButtonClick(QObject *editor, TEditNotifyEvent handler);
void EditControlSetOnKeyPress(QObject *editor, TEditKeyPressEvent handler);
void EditControlSetOnKeyDown(QObject *editor, TEditKeyDownEvent handler);
void EditControlSetOnGetSuggestions(QObject *editor, TGetCompletionsEvent handler);

// --- editor lists

// One entry of a form's editor list. It owns its control object (as a rule
// a field editor); the label stays with the form.
class TEditControl
{
public:
    TEditControl() = default;
    ~TEditControl();
    TEditControl(const TEditControl &) = delete;
    TEditControl &operator=(const TEditControl &) = delete;

    QString FieldName;
    int Id = -1;
    QPointer<QLabel> Label;
    QPointer<QObject> Control;
};

class TEditControls
{
public:
    // An owning list frees the entries it removes.
    explicit TEditControls(bool owns);
    ~TEditControls();
    TEditControls(const TEditControls &) = delete;
    TEditControls &operator=(const TEditControls &) = delete;

    // Takes the entry (owning lists free it); returns its index.
    int Add(TEditControl *entry);
    int Count() const { return int(m_items.size()); }
    // Raises the list's index error outside the list.
    TEditControl *GetItem(int index) const;
    // The control of the first entry with the id; null when none.
    QObject *FindControlById(int id) const;
    // The index of the first entry holding the control; -1 when none.
    int IndexOfControl(const QObject *control) const;
    // Frees every label and the visual control of every field editor, then
    // empties the list.
    void Clear();

private:
    bool m_owns;
    std::vector<TEditControl *> m_items;
};
