#pragma once

// TQKParamListBoxEx: a list of named parameters shown as lines of HTML in
// which each parameter's value is a link (see zub_param_links.h). A click on
// a value opens a small editor right on the link, chosen by the link's class:
// a list of choices ("LIST"), a date picker ("DATE"), a number spin edit
// ("SPIN") or a text edit ("EDIT"); the chosen value is written back into the
// link's text. The owner builds the lines, supplies choices and start values
// through the events and learns of every change. The print layout editor
// shows the properties of the selected print objects in it.
//
// Calling order of the owner: fill the items between BeginUpdate and
// EndUpdate, set the values with SetParamValue, set Sorted, react to the
// events. Rectangles are in the box's own coordinates.

#include "controls/zub_date_time_picker.h"
#include "controls/zub_float_spin_edit.h"

#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class QTextDocument;
class TQKParamListBoxEx;

// The inner list: one line of HTML per item, links in green, every line 4/3
// as high as its HTML, selected lines without highlight colours.
class TQKMyHTMLListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TQKMyHTMLListBox(QWidget *parent = nullptr);

    QColor LinkColor() const { return m_linkColor; }
    void SetLinkColor(const QColor &color);

    // The line laid out as it is drawn.
    std::unique_ptr<QTextDocument> LayoutLine(const QString &html) const;
    // Where the line's HTML is drawn (viewport coordinates).
    QPoint LineOrigin(int row) const;
    // The href of the link under the point (viewport coordinates); empty
    // when there is none.
    QString HrefAt(const QPoint &point) const;
    // The rectangle of the line's first link (viewport coordinates); empty
    // when the line has no link.
    QRect FirstLinkRect(int row) const;

Q_SIGNALS:
    // A link was clicked with the left mouse button.
    void LinkClicked(const QString &href);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QColor m_linkColor = QColor(0, 0x80, 0);
};

// What every popup editor keeps: the parameter it edits and its box.
struct TParamPopupState {
    QString Href;
    TQKParamListBoxEx *Owner = nullptr;
    bool Cancelled = false;
};

class TQKPopupListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TQKPopupListBox(TQKParamListBoxEx *owner);
    TParamPopupState State;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void CommitSelected();
    void Close();
};

class TQKPopupDatePicker : public TQKDateTimePicker
{
    Q_OBJECT

public:
    explicit TQKPopupDatePicker(TQKParamListBoxEx *owner);
    TParamPopupState State;
    // The value as committed: the date in the locale's short date format.
    QString ValueText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class TQKPopupSpinEdit : public TQKFloatSpinEdit
{
    Q_OBJECT

public:
    explicit TQKPopupSpinEdit(TQKParamListBoxEx *owner);
    TParamPopupState State;
    // The value as committed: the number as floating-point text.
    QString ValueText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class TQKPopupEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQKPopupEdit(TQKParamListBoxEx *owner);
    TParamPopupState State;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

// Events of the parameter list box.
using TQKParamListBoxClickEvent = std::function<void(
    TQKParamListBoxEx &sender, int index, const QString &href, QString &value)>;
using TQKParamListBoxPopupEvent = std::function<void(
    TQKParamListBoxEx &sender, int index, const QString &href, QStringList &values, bool &doPopup)>;
using TQKParamListBoxSelectEvent = std::function<void(
    TQKParamListBoxEx &sender, int index, const QString &href, const QString &value)>;
using TQKParamListBoxChangedEvent = std::function<void(TQKParamListBoxEx &sender, int index,
    const QString &href, const QString &oldValue, const QString &newValue)>;
using TQKParamListBoxInitInplace = std::function<void(TQKParamListBoxEx &sender,
    const QString &href, const QString &value, const QString &editorClass, QWidget *editor)>;

class TQKParamListBoxEx : public QFrame
{
    Q_OBJECT

public:
    explicit TQKParamListBoxEx(QWidget *parent = nullptr);

    TQKMyHTMLListBox *ListBox() const { return m_list; }

    // --- items (lines of HTML)
    QStringList Items() const;
    void SetItems(const QStringList &items);
    int ItemCount() const;
    QString Item(int index) const;
    void SetItem(int index, const QString &line);
    void AddItem(const QString &line);
    void ClearItems();
    // The selected line; -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted);
    // The choices of list popups are sorted (and each shown once).
    bool ParamListSorted = false;

    // --- values
    // The decoded value of the link in the line; empty when the line has no
    // such link. Raises "Invalid item index" outside the items.
    QString GetParamValue(int index, const QString &href) const;
    // Writes the value into the line's link. Raises "Invalid item index"
    // outside the items.
    void SetParamValueAt(int index, const QString &href, const QString &value);
    // Writes the value into the first line that has the link.
    void SetParamValue(const QString &href, const QString &value);
    // What a popup editor calls with its result: raises OnParamSelect, writes
    // the value into the selected line and raises OnParamChanged when it
    // differs from the old value.
    void CommitValue(const QString &href, const QString &value);

    // The rectangle of a line; for the line after the last one the rectangle
    // below it; an empty rectangle beyond.
    QRect ItemRect(int index) const;
    // The rectangle of the line's first link; the popups are placed at it.
    QRect LinkRect(int index) const;
    void BeginUpdate();
    void EndUpdate();

    // The popups, each made on its first use (null until then).
    TQKPopupListBox *ListPopup() const { return m_listPopup; }
    TQKPopupDatePicker *DatePopup() const { return m_datePopup; }
    TQKPopupSpinEdit *SpinPopup() const { return m_spinPopup; }
    TQKPopupEdit *EditPopup() const { return m_editPopup; }
    void HidePopups();

    TQKParamListBoxClickEvent OnParamClick;
    TQKParamListBoxClickEvent OnParamPrepare;
    TQKParamListBoxPopupEvent OnParamList;
    TQKParamListBoxSelectEvent OnParamSelect;
    TQKParamListBoxChangedEvent OnParamChanged;
    TQKParamListBoxInitInplace OnInitEdit;

private:
    void HandleLinkClick(const QString &href);
    void CheckIndex(int index) const;
    void StoreLine(int index, const QString &line);
    QString PrepareValue(int index, const QString &href);
    void ShowListPopup(
        const QString &href, const QStringList &values, const QString &current, const QRect &link);
    void ShowDatePopup(int index, const QString &href, const QRect &link);
    void ShowSpinPopup(int index, const QString &href, const QRect &link);
    void ShowEditPopup(int index, const QString &href, const QRect &link);

    TQKMyHTMLListBox *m_list;
    TQKPopupListBox *m_listPopup = nullptr;
    TQKPopupDatePicker *m_datePopup = nullptr;
    TQKPopupSpinEdit *m_spinPopup = nullptr;
    TQKPopupEdit *m_editPopup = nullptr;
    bool m_sorted = false;
    int m_updateCount = 0;
};
