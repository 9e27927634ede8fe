#pragma once

// The editors of enumeration-list fields (field type "Aufzählungsliste"):
// a drop-down list with check boxes and a check list box. The value is a set
// text: the chosen tokens, each as "<SOE>" + token + "</SOE>", concatenated
// in the order in which the user checked them; empty for the empty set.
// Inside the editors every token stays in its wrapped form.

#include "controls/zub_enum_edits.h"

#include <QFrame>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLineEdit;
class QMenu;
class QToolButton;
class TVisObject;
class TZubDbsBase;

// The entries and the checked order that both set editors keep.
class TEnumSetEntries
{
public:
    void Clear();
    int Count() const { return int(m_tokens.size()); }
    // Appends; an entry of the same wrapped token is removed first.
    void Append(const QString &text, const QString &wrappedToken);
    void Insert(int index, const QString &text, const QString &wrappedToken);
    void Delete(int index);
    QString Text(int index) const { return m_texts.value(index); }
    QString Token(int index) const { return m_tokens.value(index); }
    int IndexOfToken(const QString &wrappedToken) const
    {
        return int(m_tokens.indexOf(wrappedToken));
    }
    const QStringList &Texts() const { return m_texts; }

    // Appends the index when absent, or removes it.
    void SetChecked(int index, bool checked);
    bool IsChecked(int index) const;
    const std::vector<int> &Checked() const { return m_checked; }
    int CheckedCount() const { return int(m_checked.size()); }
    // The wrapped tokens of the checked entries in checked order.
    QString Value() const;
    // The texts of the checked entries in checked order.
    QString CheckedTexts(const QString &separator) const;
    // One line per checked value (wrapped or bare), through the format when
    // it holds "%s".
    void AppendValueList(QStringList &list, const QString &format, bool tagged) const;
    // The checked values reordered by their texts; empty when a value is
    // not loaded or the result is no set text.
    QString SortedValue(bool tagged, bool descending) const;

    // Reads the enumeration in the language, sorted by text, then token.
    // Returns the number of rows read; 0 while the database is not
    // connected.
    int Load(
        TZubDbsBase *database, const QString &enumName, const QString &language, bool skipEmpty);

private:
    QStringList m_texts;
    QStringList m_tokens;
    std::vector<int> m_checked;
};

// ---------------------------------------------------------------------------
// Drop-down list with check boxes

class TQKEnumCheckComboBox : public QWidget
{
    Q_OBJECT

public:
    explicit TQKEnumCheckComboBox(QWidget *parent = nullptr);
    ~TQKEnumCheckComboBox() override;

    QString Separator = QStringLiteral(", ");
    bool SkipEmptyTexts = false;
    bool TaggedValueList = true;
    int MaxDropRows = 8;

    void LoadEnum(TZubDbsBase *database, TVisObject *display, const QString &enumName,
        const QString &language);
    // Takes the separator from the field's set display configuration (one
    // blank when it shows one value per line), then loads the linked
    // enumeration.
    void LoadFieldEnum(TZubDbsBase *database, TVisObject *display, const QString &table,
        const QString &field, const QString &language);

    QString GetValue() const { return m_entries.Value(); }
    void SetValue(const QString &setText);
    QString GetDisplayText() const;
    QString GetToken(int index) const { return m_entries.Token(index); }
    int IndexOfToken(const QString &wrappedToken) const
    {
        return m_entries.IndexOfToken(wrappedToken);
    }
    int ItemCount() const { return m_entries.Count(); }
    QString ItemText(int index) const { return m_entries.Text(index); }
    bool IsChecked(int index) const { return m_entries.IsChecked(index); }
    void GetValueList(QStringList &list, const QString &format) const;
    void SortValue(bool descending);

    void SetSortButtonVisible(bool visible);
    // Checks or unchecks the token's entry without events.
    void SetChecked(const QString &wrappedToken, bool checked);
    void DeleteItem(int index);
    void InsertItem(int index, const QString &wrappedToken, const QString &text);

    // The drop-down list.
    void DropDown();
    void CloseUp();
    bool IsDroppedDown() const;
    QListWidget *List() const { return m_list; }
    QToolButton *SortButton() const { return m_sortButton; }
    QMenu *SortMenu() const { return m_sortMenu; }
    QLineEdit *Edit() const { return m_edit; }
    // The height the list takes when it drops down.
    int DropHeight() const;

Q_SIGNALS:
    void OnValueChange(QObject *sender);
    void OnItemChecked(QObject *sender, int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillList();
    // The user (or SetValue) changed a check.
    void UserCheck(int index, bool checked);
    void UpdateText();
    void UpdateSortButton();
    // Sets the item's check box without notifications.
    void ShowCheck(int index, bool checked);

    TEnumSetEntries m_entries;
    QLineEdit *m_edit;
    QToolButton *m_dropButton;
    QToolButton *m_sortButton;
    QMenu *m_sortMenu;
    QFrame *m_popup;
    QListWidget *m_list;
    bool m_filling = false;
};

// ---------------------------------------------------------------------------
// Check list box

class TQKEnumCheckListBox : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int ItemHeight = 16;

    explicit TQKEnumCheckListBox(QWidget *parent = nullptr);
    ~TQKEnumCheckListBox() override;

    bool SkipEmptyTexts = false;
    bool TaggedValueList = false;
    int MaxVisibleRows = 5;

    // Loads only while the list has a parent.
    void LoadEnum(TZubDbsBase *database, TVisObject *display, const QString &enumName,
        const QString &language);
    void LoadFieldEnum(TZubDbsBase *database, TVisObject *display, const QString &table,
        const QString &field, const QString &language);

    QString GetValue() const { return m_entries.Value(); }
    void SetValue(const QString &setText);
    // The checked texts joined by ", ".
    QString GetDisplayText() const { return m_entries.CheckedTexts(QStringLiteral(", ")); }
    QString GetToken(int index) const { return m_entries.Token(index); }
    int IndexOfToken(const QString &wrappedToken) const
    {
        return m_entries.IndexOfToken(wrappedToken);
    }
    bool IsChecked(int index) const { return m_entries.IsChecked(index); }
    void GetValueList(QStringList &list, const QString &format) const;
    void SortValue(bool descending);

    // With true a context menu (made once) of a header showing the current
    // text, a line and the two sort commands; false removes it.
    void SetSortMenu(bool enabled);
    QMenu *SortMenu() const { return m_sortMenu; }
    // Fills the menu's header and enables its entries, as before it opens.
    void PrepareSortMenu();
    // 21 pixels when empty, else the smaller of the entries and
    // MaxVisibleRows times 16, plus 4 (and the horizontal scroll bar).
    void AdjustHeight();
    // While the context menu is open.
    bool IsPopupActive() const { return m_popupActive; }

Q_SIGNALS:
    void OnValueChange(QObject *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void UserCheck(int index, bool checked);
    void AfterCheckChange();

    TEnumSetEntries m_entries;
    QMenu *m_sortMenu = nullptr;
    bool m_popupActive = false;
    bool m_filling = false;
    bool m_adjusting = false;
};
