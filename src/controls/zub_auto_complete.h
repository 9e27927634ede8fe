#pragma once

// Text edits that propose values under themselves while the user types. The
// edits do not know where proposals come from: on every change they ask their
// owner through OnGetCompletions (table, field, typed text) and show what it
// returns in a list placed on the form - or, inside a plug-in window, on the
// window right under the hosting panel - just below the edit.
//
// Calling order: create; set the parent (this also places the list);
// SetCompletionSource; set OnGetCompletions; wire the three handlers from the
// owner's change, exit and key-down handling (the edits do not call them by
// themselves).
//
// Also the plain edit with a button that the field editors use.

#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>

class QToolButton;

// The search kinds whose fields keep a history of entered values (stored
// under USER\AutoCompletion\ followed by the kind's name).
enum TQKSearchKind : quint8 {
    skUnknown = 0,
    skParts = 1,
    skDocu = 2,
    skCombi = 3,
    skSubst = 4,
    skEDocu = 5,
    skUser = 6,
};
extern const std::array<QStringView, 7> SearchKindNames;
// The index of the first kind named so; -1 when none.
int IndexOfSearchKind(const QString &name);

// ---------------------------------------------------------------------------
// Edit with a button

// A one-line edit with a button at its right end; the button is shown on
// request and its click is reported.
class TQKButtonEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQKButtonEdit(QWidget *parent = nullptr);

    QToolButton *Button() const { return m_button; }
    bool IsButtonVisible() const { return m_buttonVisible; }
    void SetButtonVisible(bool visible);
    void SetButtonHint(const QString &hint);
    QString ButtonHint() const;
    // Switches the button to a picture glyph and gives the picture to fill;
    // the button shows it from its next painting on.
    QImage *ButtonPng();
    void SetButtonCaption(const QString &caption);

Q_SIGNALS:
    void ButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceButton();

    QToolButton *m_button;
    bool m_buttonVisible = false;
    bool m_usePng = false;
    QImage m_png;
    qint64 m_shownPng = 0;
};

// ---------------------------------------------------------------------------
// The proposal list

class TQKAutoCompleteListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TQKAutoCompleteListBox(QWidget *parent = nullptr);

    // Shows or hides the list.
    void ShowList(bool show);
    bool IsShowing() const { return isVisible(); }
    // Gives the focus back to the edit and hides the list.
    void ReturnToEdit();
    void SetEdit(QWidget *edit) { m_edit = edit; }
    QWidget *Edit() const { return m_edit; }

    // Called when the user picks an entry (or leaves with Escape).
    std::function<void(QObject *sender)> OnChoose;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Choose();

    QPointer<QWidget> m_edit;
};

// ---------------------------------------------------------------------------
// The edits

// Fills values with the proposals for the text of the table field; true
// when the list is to be shown.
using TGetCompletionsEvent = std::function<bool(
    QStringList &values, const QString &table, const QString &field, const QString &text)>;

// What both edits share: the proposal list and the three handlers.
class TQKAutoCompletion
{
public:
    explicit TQKAutoCompletion(QLineEdit *edit);
    ~TQKAutoCompletion();
    TQKAutoCompletion(const TQKAutoCompletion &) = delete;
    TQKAutoCompletion &operator=(const TQKAutoCompletion &) = delete;

    void SetCompletionSource(const QString &table, const QString &field);
    QString TableName() const { return m_table; }
    QString FieldName() const { return m_field; }
    TGetCompletionsEvent OnGetCompletions;

    // For the owner's change, exit and key-down handling.
    void OnChangeHandler(QObject *sender);
    void OnExitHandler(QObject *sender);
    void OnKeyDownHandler(QObject *sender, int &key, Qt::KeyboardModifiers shift);

    TQKAutoCompleteListBox *List() const { return m_list; }
    QWidget *RememberedWindow() const { return m_window; }
    // The window the list is placed on for the edit's remembered window.
    QWidget *FindHost() const;

protected:
    // After the edit's parent changed.
    void ParentChanged();
    // Set while a chosen proposal is put into the edit.
    bool IsChoosing() const { return m_choosing; }
    // A Return key: true when the edit claims it.
    bool HandleReturn();
    // A click into an empty edit asks for proposals too.
    void ClickedEmpty();

private:
    void Choose();

    QLineEdit *m_edit;
    QPointer<TQKAutoCompleteListBox> m_list;
    QPointer<QWidget> m_window;
    QString m_table;
    QString m_field;
    bool m_choosing = false;
};

class TQKStringEditAutoComplete : public QLineEdit, public TQKAutoCompletion
{
    Q_OBJECT

public:
    explicit TQKStringEditAutoComplete(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

class TQKStringButtonEditAutoComplete : public TQKButtonEdit, public TQKAutoCompletion
{
    Q_OBJECT

public:
    explicit TQKStringButtonEditAutoComplete(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
};

// The auto-completion part of an edit; null for other widgets.
TQKAutoCompletion *AutoCompletionOf(QWidget *widget);
