#pragma once

// TQKFilterControl: the column filter of the parts-list grid. The grid places
// it over a header section, fills it with the values the column holds in the
// visible rows and opens its list; when the list closes, OnChange tells the
// grid to read the chosen filter text. The inner combo fits the column's
// field type: an enumeration combo, an enumeration check combo for
// enumeration lists, a free-text combo for every other type. Each list
// starts with "<Kein>" (no filter), "<Leer>" (empty values) and "<Nicht
// leer>" (values present); Boolean columns offer "<Kein>", "<Ja>" and
// "<Nein>" instead. In the check combo a special entry and real values
// exclude each other.
//
// OnChange runs once the list has closed and the combo has finished its own
// handling of the close.

#include "model/zub_field_types.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TVisObject;
class TZubDbsBase;

class TQKFilterControl : public QFrame
{
    Q_OBJECT

public:
    explicit TQKFilterControl(QWidget *owner = nullptr);
    ~TQKFilterControl() override;

    // Replaces the inner combo by one for the field type.
    void Setup(TZubDbsBase *database, TVisObject *display, TZubFeldTyp fieldType,
        const QString &tableName, const QString &fieldName, const QString &dataLanguage);
    // The column's values, sorted, without duplicates and empty texts.
    void SetValues(const QStringList &values);
    void DropDown();
    // Empties the list and closes it without taking a value; inside OnChange
    // the list is only emptied.
    void CloseUp();
    // The free text, the enumeration token or the set text; empty without
    // inner combo.
    QString GetValue() const;
    void SetValue(const QString &text);
    // Frees the inner combo; the field type becomes 0.
    void FreeEditor();

    TZubFeldTyp FieldType() const { return m_fieldType; }
    QWidget *Editor() const { return m_editor; }
    bool InChange() const { return m_inChange; }

    std::function<void(QObject *sender)> OnChange;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs OnChange with the in-change flag set.
    void Change();
    // Posts the change until the combo has finished closing.
    void PostChange();
    void ExclusiveEntries(int index);

    TZubFeldTyp m_fieldType = 0;
    QPointer<QWidget> m_editor;
    QPointer<QWidget> m_popup;
    bool m_inChange = false;
    bool m_closing = false;
};
