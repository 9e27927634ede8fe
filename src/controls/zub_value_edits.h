#pragma once

// The small editors of typed catalogue values that are neither dates, prices
// nor enumerations: the combo base of every value combo box, a combo box of
// tokens with translated texts, the two language selectors, the order-kind
// selector, the yes/no selector, a free-text combo box with proposals, the
// integer edit and the button edit of picture fields.
//
// Each exchanges its value with its owner as text in the catalogue's stored
// form (see the table below). Owners create the editor, give it its parent,
// configure it, then call SetValue with the stored value; the combo editors
// ignore SetValue while they have no parent.
//
//   TQKComboTokenTextEdit        the selected token; empty for none
//   TQKComboSprachEdit           a language code (a code outside the list is
//                                shown and given back as it stands)
//   TQKComboSprachEditP_Sprach   a language code; empty shown as "--"
//   TQKComboNrSprachBox          the number of the order kind; -1 for none
//   TQKBooleanSelect             "1" yes, "0" no, empty for the empty entry
//   TQKIntegerEdit               a 32-bit integer; empty or "0" for none

#include "model/zub_multi_sprache.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

#include <vector>

class QToolButton;
class TZubConfig;

// ---------------------------------------------------------------------------
// Combo base

// A drop-down list (no typing) that the value combo boxes derive from.
class TQKComboEdit : public QComboBox
{
    Q_OBJECT

public:
    explicit TQKComboEdit(QWidget *parent = nullptr);

    int ItemIndex() const { return currentIndex(); }
    // The text the box shows.
    virtual QString GetDisplayText() const { return currentText(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }
    int ItemCount() const { return count(); }

protected:
    // SetValue of the combo editors acts only once the box has a parent.
    bool CanTakeValue() const { return parentWidget() != nullptr; }
    // The selection rule the value combo boxes share: nothing for an empty
    // box, the entry when found, else entry 0.
    void SelectFoundOrFirst(int found);
};

// ---------------------------------------------------------------------------
// Tokens with texts

class TQKComboTokenTextEdit : public TQKComboEdit
{
    Q_OBJECT

public:
    // What an entry shows.
    enum TDisplayMode : quint8 {
        dmToken = 0,
        dmText = 1,
        dmTokenAndText = 2,
    };

    explicit TQKComboTokenTextEdit(QWidget *parent = nullptr);

    // AssignTokenTexts in the current interface language.
    void SetTokenTexts(const QStringList &tokens, const QStringList &texts);
    // Replaces both lists and refills the entries in the language. Raises
    // "!!Ungültige Übergabewerte." when the lists differ in length and
    // "!!Die Übergabewerte sind nicht eindeutig." when a token occurs twice;
    // the lists then stay as they were.
    void AssignTokenTexts(
        const QStringList &tokens, const QStringList &texts, const QString &language);
    // Stores the language and refills the entries.
    void SetLanguage(const QString &language);
    QString Language() const { return m_language; }
    TDisplayMode DisplayMode() const { return m_displayMode; }
    // Refills the entries in the new mode.
    void SetDisplayMode(TDisplayMode mode);

    // The token of the selected entry; empty without a selection.
    virtual QString GetValue() const;
    // Selects the token's entry; entry 0 when the token is missing.
    virtual void SetValue(const QString &token);
    virtual void InsertItem(int index, const QString &token, const QString &text);

    // -1 when missing.
    int IndexOfToken(const QString &token) const { return int(m_tokens.indexOf(token)); }
    // Empty outside the lists.
    QString GetToken(int index) const { return m_tokens.value(index); }
    // The entry's text in the display mode: the token, the translated text
    // or both; empty outside the lists.
    QString GetItemText(int index) const;
    const QStringList &Tokens() const { return m_tokens; }

protected:
    QStringList m_tokens;
    QStringList m_texts; // untranslated
    QString m_language = QStringLiteral("EN");
    TDisplayMode m_displayMode = dmText;
};

// The language of a document: the document languages of the project, each
// shown as code and name.
class TQKComboSprachEdit : public TQKComboTokenTextEdit
{
    Q_OBJECT

public:
    explicit TQKComboSprachEdit(QWidget *parent = nullptr);

    virtual void LoadLanguages(TZubConfig *config, const QString &language);
    TZubConfig *Config() const { return m_config; }

    // The selected code; without a selection the code shown as free text.
    QString GetValue() const override;
    // Selects the code; a code outside the list is shown as it stands.
    void SetValue(const QString &code) override;
    // What the box shows: the entry, or the free code.
    QString GetDisplayText() const override;

private:
    TZubConfig *m_config = nullptr;
    QString m_freeCode;
};

// The language of a drawing-pool entry: the document languages and, first,
// "--" for no language.
class TQKComboSprachEditP_Sprach : public TQKComboSprachEdit
{
    Q_OBJECT

public:
    static constexpr char16_t NoLanguageToken[] = u"--";

    explicit TQKComboSprachEditP_Sprach(QWidget *parent = nullptr);

    void LoadLanguages(TZubConfig *config, const QString &language) override;
    // Empty for the "--" entry.
    QString GetValue() const override;
    // An empty code selects "--".
    void SetValue(const QString &code) override;
};

// ---------------------------------------------------------------------------
// Order kinds

// One order kind of the selector: its number, whether it is the default
// kind, and its name per language.
struct TQKOrderKindItem {
    int Number = 0;
    bool IsDefault = false;
    TZubMultiSprache Names;
};

class TQKComboNrSprachBox : public TQKComboEdit
{
    Q_OBJECT

public:
    explicit TQKComboNrSprachBox(QWidget *parent = nullptr);

    // Appends a kind (the names are copied) and its name in the language;
    // returns its index.
    int AddItem(int number, const TZubMultiSprache &names, bool isDefault);
    void ClearItems();
    // The first default kind; -1 when none.
    int DefaultIndex() const;
    // The number of the selected kind; -1 when none.
    int GetValue() const;
    // Selects the number's kind, else the default kind; an index outside the
    // list selects nothing.
    void SelectValue(int number);
    // Selects the number's kind; entry 0 when the number is missing.
    virtual void SetValue(int number);
    // -1 when missing.
    int IndexOfNumber(int number) const;
    // The kind's name in the language; empty outside the list.
    QString GetItemText(int index) const;
    // Stores the language and refills the entry texts.
    void SetLanguage(const QString &language);
    QString Language() const { return m_language; }
    int KindCount() const { return int(m_kinds.size()); }

private:
    QString m_language = QStringLiteral("DE");
    std::vector<TQKOrderKindItem> m_kinds;
};

// ---------------------------------------------------------------------------
// Yes / no

class TQKBooleanSelect : public TQKComboEdit
{
    Q_OBJECT

public:
    explicit TQKBooleanSelect(QWidget *parent = nullptr);

    // Stores both and refills: the empty entry (when wanted), "!!Ja" ("1")
    // and "!!Nein" ("0") translated into the language.
    void SetLanguage(const QString &language, bool withEmptyEntry);
    QString Language() const { return m_language; }
    bool WithEmptyEntry() const { return m_withEmpty; }

    // "1", "0" or empty.
    QString GetValue() const;
    // A non-empty text is read as a Boolean (first character one of 1 J T W
    // X Y in either case for yes); an empty text selects the empty entry, or
    // nothing without one.
    void SetValue(const QString &text);

private:
    void Fill();

    QStringList m_values;
    bool m_withEmpty = true;
    QString m_language;
};

// ---------------------------------------------------------------------------
// Free text with proposals

// An editable combo box whose list only proposes: closing the list without
// picking keeps what was typed.
class TQKLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit TQKLookupComboBox(QWidget *parent = nullptr);

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    // The user picked an entry from the list.
    void UserChanged();

private:
    // An entry was chosen from the list.
    void Picked(int index);

    QString m_textBeforePopup;
    bool m_modified = false;
    bool m_readOnly = false;
};

// ---------------------------------------------------------------------------
// Integer

class TQKIntegerEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQKIntegerEdit(QWidget *parent = nullptr);

    bool AllowEmpty() const { return m_allowEmpty; }
    // Stores the flag; the text becomes empty when empty is allowed, else "0".
    void SetAllowEmpty(bool allowEmpty);
    // The trimmed text when it is an integer; else empty or "0" by the flag.
    QString GetValue() const;
    QString GetDisplayText() const { return text(); }
    // Shows the trimmed text when it is an integer; else empty or "0".
    void SetValue(const QString &text);

Q_SIGNALS:
    // After every accepted change of the text.
    void ValueChanged();

private:
    // Undoes a change that leaves no integer (a lone "-" is kept while
    // typing).
    void CheckText(const QString &text);
    QString EmptyValue() const;

    bool m_allowEmpty = false;
    bool m_checking = false;
    QString m_lastGood;
};

// ---------------------------------------------------------------------------
// Picture names

// The edit of picture fields: the names as text and a button beside them
// whose click the owner handles.
class TQKPictureEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TQKPictureEdit(QWidget *parent = nullptr);

    QToolButton *Button() const { return m_button; }
    void SetButtonCaption(const QString &caption);

Q_SIGNALS:
    void ButtonClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_button;
};
