#pragma once

// In-place cell editors for the tree grids. A TQKInplaceDelegate sits on a
// view's columns and hands the editing of a cell to the in-place editor set
// for that column. An editor lives as long as its form and edits one cell at
// a time: before the operation it takes the cell's text (ValueAsText) and
// lays its control over the cell, the start shows and focuses the control,
// and a completing key, a focus change or a click elsewhere completes the
// operation, accepted or not. An accepted operation writes the editor's
// display text back into the cell.
//
// In explorer edit mode leaving the cell (a click into another cell) accepts
// the value; otherwise it discards it.
//
// The editors: a text editor that takes Tab and Return, its integer variant,
// and the family that hosts a typed value editor (enumeration, yes/no, set
// of enumeration values as combo or check list, search date and date-time).

#include "ui/widgets/zub_tree_grid_view.h"

#include <QPersistentModelIndex>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QKeyEvent;
class TQKBooleanSelect;
class TQKEnumCheckComboBox;
class TQKEnumCheckListBox;
class TQKEnumComboBox;
class TQKInplaceEditorBase;
class TQKSearchStampEdit;
class TVisObject;
class TZubConfig;
class TZubDbsBase;

// ---------------------------------------------------------------------------
// The delegate

// Installed on a grid in place of its own delegate: it paints the cells as
// the grid's delegate does.
class TQKInplaceDelegate : public TQKGridDelegate
{
    Q_OBJECT

public:
    explicit TQKInplaceDelegate(TQKTreeGridView *view);

    // The editor of a column (the editor is not owned); null: the standard
    // editing of the view.
    void SetEditor(int column, TQKInplaceEditorBase *editor);
    TQKInplaceEditorBase *Editor(int column) const;
    // Leaving the cell accepts the value.
    bool ExplorerEditMode() const { return m_explorerEditMode; }
    void SetExplorerEditMode(bool on) { m_explorerEditMode = on; }
    TQKTreeGridView *View() const { return m_view; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    // The control stays with its editor for the next cell.
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TQKInplaceEditorBase;
    TQKInplaceEditorBase *EditorOfControl(const QWidget *control) const;
    // The editor's operation completed: the value goes to the cell when
    // accepted; the control closes.
    void Finish(TQKInplaceEditorBase *editor, bool accepted);

    TQKTreeGridView *m_view;
    QHash<int, QPointer<TQKInplaceEditorBase>> m_editors;
    bool m_explorerEditMode = false;
};

// ---------------------------------------------------------------------------
// What every in-place editor shares

using TInplaceNotifyEvent = std::function<void(TQKInplaceEditorBase *editor)>;
// Before the operation: with default conversion an empty value takes
// DefaultValueAsText.
using TInplaceBeforeEvent
    = std::function<void(TQKInplaceEditorBase *editor, bool &defaultConversion)>;
using TInplaceAfterEvent
    = std::function<void(TQKInplaceEditorBase *editor, bool &accepted, bool &defaultConversion)>;
using TInplaceValidateEvent = std::function<void(TQKInplaceEditorBase *editor, bool &valid)>;
using TInplaceKeyUpEvent
    = std::function<void(TQKInplaceEditorBase *editor, int &key, Qt::KeyboardModifiers shift)>;
using TInplaceCellEvent
    = std::function<void(TQKInplaceEditorBase *editor, const QModelIndex &item, int column)>;
using TInplaceNavigateEvent = std::function<void(TQKInplaceEditorBase *editor,
    const QModelIndex &item, int column, int &columnStep, int &rowStep, bool &tab, bool &page)>;

class TQKInplaceEditorBase : public QObject
{
    Q_OBJECT

public:
    explicit TQKInplaceEditorBase(QObject *owner = nullptr);
    ~TQKInplaceEditorBase() override;

    // The hosted control (created on demand).
    QWidget *Control();
    TQKTreeGridView *Tree() const { return m_delegate ? m_delegate->View() : nullptr; }
    TQKInplaceDelegate *Delegate() const { return m_delegate; }
    QModelIndex Item() const { return m_item; }
    int Column() const { return m_item.column(); }
    QRect CellRect() const { return m_cellRect; }
    bool Editing() const { return m_editing; }

    QString ValueAsText;
    QString DefaultValueAsText;

    TInplaceBeforeEvent OnBeforeOperation;
    TInplaceAfterEvent OnAfterOperation;
    TInplaceValidateEvent OnValidateResult;
    TInplaceKeyUpEvent OnEditorKeyUp;
    TInplaceCellEvent OnUpKey;
    TInplaceCellEvent OnDownKey;
    TInplaceCellEvent OnReturnKey;
    TInplaceNavigateEvent OnNavigate;

    // The text written into the cell when the operation was accepted.
    virtual void GetDisplayText(QString &text);
    // Ends the operation: accepted writes the value into the cell.
    virtual void CompleteOperation(bool accepted);
    // Runs the validation with the editing flag off for the moment.
    bool ValidateResult();

protected:
    virtual QWidget *CreateControl() = 0;
    // Hooks of the operation, in order.
    virtual void TriggerBeforeOperation(bool &defaultConversion);
    virtual void StartOperation();
    virtual void TriggerAfterOperation(bool &accepted, bool &defaultConversion);
    virtual void StopOperation();
    // Every event of the control and its inner widgets; true swallows it.
    virtual bool ControlEvent(QObject *watched, QEvent *event) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Calls OnNavigate with the steps when the input is valid; true when it
    // ran.
    bool Navigate(int columnStep, int rowStep, bool tab, bool page);
    // Leaving the control: explorer edit mode accepts after validation,
    // otherwise the value is discarded.
    void HandleLeave();
    // Whether a focus-out event takes the focus away from the editing.
    bool FocusLeft(const QEvent *event) const;
    // Whether the widget is the control or inside it.
    bool Owns(const QObject *object) const;
    void WatchControl(QWidget *widget);

    void ShowAndFocus();

    QPointer<QWidget> m_control;
    QPointer<TQKInplaceDelegate> m_delegate;
    QPersistentModelIndex m_item;
    QRect m_cellRect;
    bool m_editing = false;
    bool m_completing = false;
    bool m_accepted = false;
    bool m_started = false;
    bool m_destroying = false;

private:
    friend class TQKInplaceDelegate;
    void Begin(TQKInplaceDelegate *delegate, const QModelIndex &index);
    void Place(const QRect &rect);
};

// ---------------------------------------------------------------------------
// The text editors

class TQKElTreeInplaceAdvancedEdit : public TQKInplaceEditorBase
{
    Q_OBJECT

public:
    explicit TQKElTreeInplaceAdvancedEdit(QObject *owner = nullptr);

    QLineEdit *Edit();
    void GetDisplayText(QString &text) override;

protected:
    QWidget *CreateControl() override;
    void TriggerBeforeOperation(bool &defaultConversion) override;
    void StartOperation() override;
    bool ControlEvent(QObject *watched, QEvent *event) override;
};

class TQKInplaceIntegerEdit : public TQKElTreeInplaceAdvancedEdit
{
    Q_OBJECT

public:
    explicit TQKInplaceIntegerEdit(QObject *owner = nullptr);

    bool EmptyAllowed() const { return m_emptyAllowed; }
    // The text becomes empty when allowed, else "0".
    void SetEmptyAllowed(bool allowed);
    // The trimmed text when it is an integer; else empty or "0".
    void SetValue(const QString &text);

protected:
    QWidget *CreateControl() override;

private:
    void CheckText(const QString &text);

    bool m_emptyAllowed = false;
    QString m_lastGood;
    bool m_checking = false;
};

// ---------------------------------------------------------------------------
// The family that hosts a typed value editor

class TQKInplaceEdit : public TQKInplaceEditorBase
{
    Q_OBJECT

public:
    explicit TQKInplaceEdit(QObject *owner = nullptr);

    virtual bool Accept();
    virtual bool Cancel();
    // ValueAsText.
    void GetDisplayText(QString &text) override;
    void CompleteOperation(bool accepted) override;

protected:
    void TriggerBeforeOperation(bool &defaultConversion) override;
    void StartOperation() override;
    void TriggerAfterOperation(bool &accepted, bool &defaultConversion) override;
    bool ControlEvent(QObject *watched, QEvent *event) override;

    virtual bool NavigateUp() { return Navigate(0, -1, false, false); }
    virtual bool NavigateDown() { return Navigate(0, 1, false, false); }
    virtual bool NavigateLeft() { return Navigate(-1, 0, false, false); }
    virtual bool NavigateRight() { return Navigate(1, 0, false, false); }
    virtual bool NavigateCtrlDown() { return Navigate(0, 1, false, false); }
    virtual bool NavigateCtrlUp() { return Navigate(0, -1, false, false); }
    virtual bool HandleSpace() { return false; }
    // Completion is ignored while this answers true.
    virtual bool CompletionBlocked() const { return false; }

private:
    bool m_cancelRequested = false;
};

class TQKInplaceEnumEdit : public TQKInplaceEdit
{
    Q_OBJECT

public:
    explicit TQKInplaceEnumEdit(QObject *owner = nullptr);

    TQKEnumComboBox *Combo();
    void LoadFieldEnum(TZubDbsBase *database, TVisObject *display, const QString &language,
        const QString &table, const QString &field);
    void SetValue(const QString &token);
    QString GetValue();
    bool Accept() override;
    bool Cancel() override;
    void GetDisplayText(QString &text) override;

protected:
    QWidget *CreateControl() override;
    bool NavigateUp() override;
    bool NavigateDown() override;
};

class TQKInplaceBooleanEdit : public TQKInplaceEdit
{
    Q_OBJECT

public:
    explicit TQKInplaceBooleanEdit(QObject *owner = nullptr);

    TQKBooleanSelect *Select();
    void SetLanguage(const QString &language, bool withEmptyEntry);
    void SetValue(const QString &text);
    QString GetValue();
    bool Accept() override;
    void GetDisplayText(QString &text) override;

protected:
    QWidget *CreateControl() override;
    void StartOperation() override;
    bool NavigateUp() override;
    bool NavigateDown() override;
};

class TQKInplaceSetOfEnumEdit : public TQKInplaceEdit
{
    Q_OBJECT

public:
    explicit TQKInplaceSetOfEnumEdit(QObject *owner = nullptr);

    TQKEnumCheckComboBox *Combo();
    void LoadFieldEnum(TZubDbsBase *database, TVisObject *display, const QString &language,
        const QString &table, const QString &field);
    virtual QString GetValue();
    virtual void SetValue(const QString &setText);
    void GetDisplayText(QString &text) override;

protected:
    QWidget *CreateControl() override;
    bool NavigateUp() override;
    bool NavigateDown() override;
};

class TQKInplaceSetOfEnumEditListBox : public TQKInplaceEdit
{
    Q_OBJECT

public:
    explicit TQKInplaceSetOfEnumEditListBox(QObject *owner = nullptr);

    TQKEnumCheckListBox *List();
    // The list loads only with a parent: it is put on the grid first.
    void LoadFieldEnum(QWidget *grid, TZubDbsBase *database, TVisObject *display,
        const QString &language, const QString &table, const QString &field);
    virtual QString GetValue();
    virtual void SetValue(const QString &setText);
    void GetDisplayText(QString &text) override;

protected:
    QWidget *CreateControl() override;
    void TriggerBeforeOperation(bool &defaultConversion) override;
    bool NavigateUp() override { return false; }
    bool NavigateDown() override { return false; }
    bool CompletionBlocked() const override;
};

class TQKInplaceSearchDateEdit : public TQKInplaceEdit
{
    Q_OBJECT

public:
    explicit TQKInplaceSearchDateEdit(QObject *owner = nullptr, bool withTime = false);

    TQKSearchStampEdit *Edit();
    void Configure(TZubConfig *config, const QString &language);
    void SetValue(const QString &pattern);
    QString GetValue();
    void GetDisplayText(QString &text) override;

protected:
    QWidget *CreateControl() override;

private:
    bool m_withTime;
};

class TQKInplaceSearchDateTimeEdit : public TQKInplaceSearchDateEdit
{
    Q_OBJECT

public:
    explicit TQKInplaceSearchDateTimeEdit(QObject *owner = nullptr)
        : TQKInplaceSearchDateEdit(owner, true)
    {
    }
};
