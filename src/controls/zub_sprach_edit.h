#pragma once

// The edit of one multilingual text: a narrow language selector at the left
// and, filling the rest, the editor of the selected language's text (a
// one-line edit, an edit with a button for the multi-line dialog, a file-name
// or a folder edit). The panel owns its copy of the value; callers hand a
// value in with AssignValue and read it back with Value(). Beside it the
// single-language memo edit and the multi-line dialog both use.

#include "model/zub_multi_sprache.h"
#include "ui/widgets/zub_qkform.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QToolButton;
class TQKButtonPanel;

// The kinds of text editor, in stored order.
enum TQKSprachEditorType : quint8 {
    EditCtrl = 0,
    MemoCtrl = 1,
    FileEditCtrl = 2,
    DirEditCtrl = 3,
};

enum TElEditCharCase : quint8 { eecNormal = 0, eecUpperCase = 1, eecLowerCase = 2 };

// The printable ASCII characters 32 to 126 except " ' * / : < > ? \ |.
bool IsFileNameChar(QChar c);
// The file-name set plus ":" and "\".
bool IsDirectoryChar(QChar c);
// The text without the characters outside the set.
QString FilterEditFileNameChars(const QString &text);
QString FilterDirectoryChars(const QString &text);

// The line count text of the multi-line dialog: empty for fewer than two
// lines (the count is the number of CR characters plus one).
int MultilineLineCount(const QString &text);

class TDlgMultilineEditForm : public TQKForm
{
    Q_OBJECT

public:
    explicit TDlgMultilineEditForm(QWidget *owner = nullptr);

    void SetText(const QString &text);
    QString Text() const;
    void SetReadOnly(bool readOnly);
    void SetMaxLength(int maxLength) { m_maxLength = maxLength; }

    QPlainTextEdit *Edit() const { return m_edit; }
    TQKButtonPanel *ButtonPanel() const { return m_buttons; }
    // The status line with the line count; hidden below two lines.
    QLabel *StatusLine() const { return m_status; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateLineCount();
    void EditChanged();

    QPlainTextEdit *m_edit = nullptr;
    TQKButtonPanel *m_buttons = nullptr;
    QLabel *m_status = nullptr;
    int m_maxLength = 0;
    bool m_readOnly = false;
};

// Runs the dialog over the owner; the seam lets tests answer it. Returns true
// and the edited text when the user confirmed.
using TMultilineDialogRunner = std::function<bool(TDlgMultilineEditForm &dialog)>;
void SetMultilineDialogRunner(TMultilineDialogRunner runner);
bool RunMultilineDialog(TDlgMultilineEditForm &dialog);

// A single-language text edit with a button for the multi-line dialog; its
// hint always equals its text.
class TQKMemoEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TQKMemoEdit(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    QLineEdit *LineEdit() const { return m_edit; }
    QToolButton *Button() const { return m_button; }
    void OpenDialog();

Q_SIGNALS:
    void Changed();

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
};

class TQKSprachEdit;

// The language selector: the codes of the value's languages.
class TSprachCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit TSprachCombo(TQKSprachEdit *panel);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TQKSprachEdit *m_panel;
};

class TQKSprachEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TQKSprachEdit(QWidget *parent = nullptr);
    ~TQKSprachEdit() override;

    // Takes text id, file flag, languages and texts of the value.
    virtual void AssignValue(const TZubMultiSprache &value);
    const TZubMultiSprache &Value() const { return m_value; }
    TZubMultiSprache &Value() { return m_value; }

    virtual bool GetReadOnly() const { return m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    virtual void ShowLanguageText();
    virtual void OpenMultiLineEditor();
    virtual void RefillLanguages();
    virtual void UpdateLook();
    virtual void SetMultiLine(bool multiLine);
    bool MultiLine() const { return m_multiLine; }

    TQKSprachEditorType EditorType() const { return m_editorType; }
    void SetEditorType(TQKSprachEditorType type);

    int MaxLength() const;
    void SetMaxLength(int length);
    bool UseFilenameChar() const { return m_useFilenameChar; }
    void SetUseFilenameChar(bool on);
    bool UseDirectoryChar() const { return m_useDirectoryChar; }
    void SetUseDirectoryChar(bool on);
    bool ShowLineHint() const { return m_showLineHint; }
    void SetShowLineHint(bool on);
    const QString &Filter() const { return m_filter; }
    void SetFilter(const QString &filter) { m_filter = filter; }
    int Filterindex() const { return m_filterIndex; }
    void SetFilterindex(int index) { m_filterIndex = index; }
    TElEditCharCase CharCase() const { return m_charCase; }
    void SetCharCase(TElEditCharCase charCase);
    const QColor &Color() const { return m_color; }
    void SetColor(const QColor &color);

    // The selected language code.
    QString GetLanguage() const;
    QString GetLanguageText(const QString &code) const { return m_value.GetText(code); }
    // Selects the code; when missing "EN", then the first language.
    void SelectLanguage(const QString &code);
    // Adds a missing language.
    void SetLanguageText(const QString &code, const QString &text);
    bool IsLanguageKnown() const;
    void FocusEdit();
    // Entering the text editor without the mouse selects its whole text
    // (off for a new editor); only the text and memo kinds take it.
    void SetAutoSelect(bool on);
    bool AutoSelect() const { return m_autoSelect; }
    // Set while a dialog of the panel is open.
    bool IsDialogOpen() const { return m_dialogOpen; }

    TSprachCombo *Selector() const { return m_combo; }
    QLineEdit *Editor() const { return m_edit; }
    // The button of the memo, file-name and folder kinds; null for EditCtrl.
    QToolButton *EditorButton() const { return m_editButton; }

    std::function<void(QObject *sender)> OnEditorCreated;

Q_SIGNALS:
    void Changed();

protected:
    virtual QLineEdit *CreateEdit();
    virtual QLineEdit *CreateMemo();
    void setEnabledHook(bool enabled);
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The one-line editor with its button as created by the kinds.
    QLineEdit *CreateLineEditor(bool withButton);
    void EditChanged();
    void ApplyLook(bool readOnly);
    QWidget *EditorHost() const { return m_editorHost; }
    void SetDialogOpen(bool open) { m_dialogOpen = open; }
    void FireChanged();

    TZubMultiSprache m_value;
    bool m_readOnly = false;

private:
    void CreateEditor();
    void BrowseFile();
    // Up, Down and F4 from the selector or the editor; true when consumed.
    bool HandleKey(QKeyEvent *event);

    friend class TSprachCombo;

    TSprachCombo *m_combo = nullptr;
    QWidget *m_editorHost = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_editButton = nullptr;
    TQKSprachEditorType m_editorType = EditCtrl;
    TElEditCharCase m_charCase = eecNormal;
    QColor m_color;
    QString m_filter;
    int m_filterIndex = 0;
    bool m_multiLine = false;
    bool m_autoSelect = false;
    bool m_useFilenameChar = false;
    bool m_useDirectoryChar = false;
    bool m_showLineHint = false;
    bool m_showing = false;
    bool m_dialogOpen = false;
};
