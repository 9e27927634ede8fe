#pragma once

// The single-value editors of enumeration fields (field type "Aufzählung"):
// a combo box and a list box that show the texts of an enumeration's values
// in one language and exchange the selected token with their owner. Both
// begin their entries with an empty entry (empty text, empty token) whenever
// the enumeration has at least one value; entry 0 stands for "no value".
//
// The values come from the ENUM table (tokens) and SPRACHE (their texts),
// either read from the catalogue database or taken from the enumeration
// cache of the value display. The loading routines are shared with the set
// editors (zub_enum_set_edits.h).

#include "controls/zub_value_edits.h"

#include <QListWidget>
#include <QStringList>
#include <QStyledItemDelegate>

class TVisObject;
class TZubDbsBase;

// ---------------------------------------------------------------------------
// Loading

// Fills items (texts) and values (tokens) with the values of the
// enumerations in the language (empty: the user's database language).
// Sorted, or without a display object, the rows are read from the database
// (nothing while it is not connected): a token of a further enumeration that
// is present already joins its text to the present one with ", "; sorted
// orders them by token, then text, naturally and ignoring case. Otherwise
// the display object's cache gives them in its order, with the fallback
// languages for missing texts. An entry is left out when its token is empty,
// or its text is empty and skipEmpty is set; an entry without text shows its
// token. The empty entry comes first whenever there is a value.
void LoadEnumValues(TZubDbsBase *database, TVisObject *display, const QStringList &enumNames,
    const QString &language, QStringList &items, QStringList &values, bool skipEmpty, bool sorted);
void LoadEnumValuesByName(TZubDbsBase *database, TVisObject *display, const QString &enumName,
    const QString &language, QStringList &items, QStringList &values, bool skipEmpty, bool sorted);
// The enumeration linked to the table field, unsorted; nothing while the
// database is not connected.
void LoadFieldEnumValues(TZubDbsBase *database, TVisObject *display, const QString &table,
    const QString &field, const QString &language, QStringList &items, QStringList &values,
    bool skipEmpty);

// The enumeration linked to "TABLE.FIELD" (ENUMLINK); empty when none or
// while the database is not connected.
QString FieldEnumName(TZubDbsBase *database, const QString &table, const QString &field);
// The language, or the database's user language when it is empty.
QString EnumLanguage(TZubDbsBase *database, const QString &language);

// What an entry of the enumeration editors shows.
enum TEnumDisplayMode : quint8 {
    edmText = 0,
    edmToken = 1,
    edmTokenColumnAndText = 2,
};

// Draws one entry in a display mode: the text, the token, or the token in
// its column (button colours) and the text 4 pixels right of it.
void DrawEnumEntry(QPainter &painter, const QRect &rect, const QPalette &palette,
    TEnumDisplayMode mode, const QString &token, const QString &text, int tokenColumnWidth,
    bool highlighted, bool enabled);

// ---------------------------------------------------------------------------
// Combo box

class TQKEnumComboBox : public TQKComboEdit
{
    Q_OBJECT

public:
    explicit TQKEnumComboBox(QWidget *parent = nullptr);

    // Set by the owner before loading.
    bool SkipEmptyTexts = false;
    bool SortedLoad = false;
    bool AutoDropDownWidth = false;
    TEnumDisplayMode ListDisplayMode = edmText;
    TEnumDisplayMode EditDisplayMode = edmToken;

    // Entries drawn by the display modes (the owner-draw styles); otherwise
    // the box shows the texts as a plain combo box does.
    bool IsOwnerDraw() const { return m_ownerDraw; }
    void SetOwnerDraw(bool ownerDraw);

    // Loads the enumeration by name (sorted by SortedLoad) and selects entry
    // 0.
    void LoadEnum(TZubDbsBase *database, TVisObject *display, const QString &enumName,
        const QString &language);
    // Loads the field's enumeration; makes no selection.
    void LoadFieldEnum(TZubDbsBase *database, TVisObject *display, const QString &table,
        const QString &field, const QString &language);

    // The selected token; empty for entry 0 or none.
    QString GetValue() const;
    // Selects the token's entry, entry 0 when it is missing; ignored without
    // a parent.
    void SetValue(const QString &token);
    // Empty outside the list.
    QString GetToken(int index) const { return m_tokens.value(index); }
    int IndexOfToken(const QString &token) const { return int(m_tokens.indexOf(token)); }
    void DeleteItem(int index);
    void InsertItem(int index, const QString &token, const QString &text);
    int TokenColumnWidth() const { return m_tokenColumnWidth; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Fill(const QStringList &items, const QStringList &values);
    // Once per loading: the token column and, with AutoDropDownWidth, the
    // width of the list.
    void Measure();
    // Editable boxes: the typed text, completed from the first entry that
    // begins with it.
    void Complete();
    // Editable boxes: entry 0 when no entry matches the typed text as a
    // wildcard pattern.
    void CheckTypedText();

    QStringList m_tokens;
    int m_tokenColumnWidth = 0;
    bool m_ownerDraw = false;
    bool m_completing = false;
};

// ---------------------------------------------------------------------------
// List box

class TQKEnumListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit TQKEnumListBox(QWidget *parent = nullptr);

    bool SkipEmptyTexts = false;
    TEnumDisplayMode DisplayMode = edmText;
    int MaxHeight = 84;

    bool IsOwnerDraw() const { return m_ownerDraw; }
    void SetOwnerDraw(bool ownerDraw);

    // Loads the field's enumeration and fits the height: 21 pixels when
    // empty, else the smaller of entries x 16 + 4 and MaxHeight.
    void LoadFieldEnum(TZubDbsBase *database, TVisObject *display, const QString &table,
        const QString &field, const QString &language);

    QString GetValue() const;
    void SetValue(const QString &token);
    // The selected entry's text; empty without a selection.
    QString GetDisplayText() const;
    QString GetToken(int index) const { return m_tokens.value(index); }
    int IndexOfToken(const QString &token) const { return int(m_tokens.indexOf(token)); }
    int TokenColumnWidth() const { return m_tokenColumnWidth; }

private:
    QStringList m_tokens;
    int m_tokenColumnWidth = 0;
    bool m_ownerDraw = false;
};
