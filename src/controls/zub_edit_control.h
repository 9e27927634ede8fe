#pragma once

// TQKEditControl: the generated editor of one configured field. The caller
// names table, field and the kind of window; the editor looks the field up in
// the data dictionary and makes the fitting control (plain edit, memo,
// multilingual edit, check box or yes/no combo, number, price, date and
// date-time editors, the enumeration editors, a picture edit, language,
// token and order combos), wires its events and moves values through it.
//
// Values pass in the stored form the database holds: dates "yyyymmdd",
// date-times 14 digits, Booleans "1" / "0", enumeration tokens, set texts,
// multilingual texts by their text number. The shown text is separate
// (GetDisplayText / SetDisplayText).
//
// Forms do not use this class directly but the nil-safe functions of
// zub_edit_controls.h.

#include "model/zub_data_dictionary.h"
#include "controls/zub_auto_complete.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

struct TQKOrderKindItem;
class TVisObject;
class TZubConfig;
class TZubDbsBase;
class TZubMultiSprache;

// The kind of window a field editor sits in.
enum TQKEditControlKind : quint8 {
    ekRecordEdit = 0,
    ekSearch = 1,
    ekFastSearch = 2,
    ekOrderItem = 3,
    ekOrder = 4,
    ekOrderItemInput = 5,
};

// The events; the sender is always the TQKEditControl.
using TEditNotifyEvent = std::function<void(QObject *sender)>;
// Setting the character to 0 swallows it.
using TEditKeyPressEvent = std::function<void(QObject *sender, QChar &character)>;
// Setting the key to 0 swallows it.
using TEditKeyDownEvent
    = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;

// Edits a picture field in a dialog: true with the new value in out.
using TPictureFieldEditHook = std::function<bool(
    QWidget *owner, const QString &table, const QString &field, const QString &text, QString &out)>;
// Registered by the picture field dialog at start-up.
void SetPictureFieldEditHook(TPictureFieldEditHook hook);

// What the field editors ask of the catalogue editing and the orders, which
// sit above the controls; the program registers them at start-up. Until then
// no field is a value-list or order-date field and the order kinds are the
// three built-in ones.
struct TQKEditControlServices {
    std::function<bool(const QString &table, const QString &field)> IsValueListField;
    std::function<bool(const QString &table, const QString &field)> IsSortedValueListField;
    std::function<void(
        TZubConfig &config, const QString &table, const QString &field, QStringList &items)>
        FillValueList;
    // The value as the list shows it.
    std::function<QString(const QString &value, const QString &table, const QString &field)>
        ValueListDisplayText;
    std::function<bool(const QString &table, const QString &field)> IsOrderDateField;
    // Appends the configured order kinds.
    std::function<void(TZubConfig &config, std::vector<TQKOrderKindItem> &kinds)> LoadOrderKinds;
};
void SetEditControlServices(const TQKEditControlServices &services);
const TQKEditControlServices &EditControlServices();

// The five lines of the full-text search syntax as an HTML hint.
QString BuildSearchSyntaxHint();

// The exception text of Blob fields.
inline constexpr char16_t BlobFieldMessage[] = u"QKEditControls: Blob Field encountered";

class TQKEditControl : public QObject
{
    Q_OBJECT

public:
    // Makes, sets up, shows and enables the control. Raises
    // "QKEditControls: Blob Field encountered" for a Blob field, before any
    // control exists.
    TQKEditControl(QWidget *owner, TZubDbsBase *database, TVisObject *display,
        const QString &tableName, const QString &fieldName, const QString &dataLanguage,
        const QString &viewerLanguage, const QString &value, QWidget *parent,
        TQKEditControlKind kind, bool multiSelect, const QString &editLanguage);
    ~TQKEditControl() override;

    // --- values
    void GetValue(QString &text) const;
    void SetValue(const QString &text);
    void GetDisplayText(QString &text) const;
    // Raises the Blob message for a Blob field.
    void SetDisplayText(const QString &text);
    void GetValueList(QStringList &list, const QString &pattern) const;
    bool ValueFitsField() const;

    // --- state and place
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    bool IsVisible() const;
    void SetVisible(bool visible);
    int GetLeft() const;
    int GetTop() const;
    int GetWidth() const;
    int GetHeight() const;
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetBoundsRect(const QRect &rect);
    void SetParent(QWidget *parent);
    void SetFocus();

    // --- look
    // The control's font; without a control the editor's own.
    const QFont *GetFont() const;
    // An RGB value; check boxes keep their colour.
    void SetColor(QRgb color);
    int GetCharCase() const;
    void SetCharCase(int charCase);
    void SetMaxLength(int length);
    void SetCueText(const QString &text);
    void SetButtonVisible(bool visible);
    bool IsButtonVisible() const;
    // Switches the button to a picture and gives it to fill; null without a
    // button edit.
    QImage *GetButtonPng();
    void SetButtonHint(const QString &hint);

    // --- multilingual edits
    TZubMultiSprache *GetMultiSprache() const;
    void SetMultiSprache(const TZubMultiSprache &value);
    void SetOnlyTextIdAllowed(bool allowed);
    void SetEditTextIdAllowed(bool allowed);

    void FreeControl();

    QWidget *Control() const { return m_control; }
    QString TableName() const { return m_table; }
    QString FieldName() const { return m_field; }
    TQKEditControlKind Kind() const { return m_kind; }
    bool IsPlainText() const { return m_plainText; }
    QString BlockedChars() const { return m_blockedChars; }
    const TZubDataBaseField *FieldDescription() const { return m_description; }

    TEditNotifyEvent OnEnter;
    TEditNotifyEvent OnExit;
    TEditNotifyEvent OnChange;
    TEditNotifyEvent OnButtonClick;
    TEditKeyPressEvent OnKeyPress;
    TEditKeyDownEvent OnKeyDown;
    TGetCompletionsEvent OnGetSuggestions;

    // Reads the text number's texts and adds the missing languages (the
    // viewer languages for ENUM.E_TEXT, else the database languages).
    void LoadMultiSprache(const QString &textNumber, TZubMultiSprache &value) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum TSpecial : quint8 {
        spNone,
        spLanguage,
        spShowIcon,
        spPoolLanguage,
        spOrderKind,
        spValueList,
        spOrderDate,
        spFulltext,
        spShipping,
    };
    enum TWiring : quint8 { wAll, wChangeOnly, wNoKeyDown, wNone };

    bool IsSearchKind() const { return m_kind == ekSearch || m_kind == ekFastSearch; }
    bool IsOrderKind() const;
    bool IsEnumType() const;
    bool IsEnumListType() const;
    TZubConfig *Config() const { return m_config; }
    double DatabaseVersion() const;

    void CreateControl(const QString &value, bool multiSelect, const QString &editLanguage);
    bool CreateSpecial(const QString &value);
    void CreateByType(const QString &value, bool multiSelect);
    void CreateTextEditor(const QString &value, bool withButton);
    void CreateMultiLanguageEdit(const QString &value, const QString &editLanguage);
    void CreateEnumEditor(const QString &value, bool multiSelect, bool enumList);
    void ApplyFieldLength();
    void Wire(TWiring wiring);
    void FocusChanged(QWidget *old, QWidget *now);
    bool Contains(const QWidget *widget) const;
    void FireChange();
    void PictureButton();

    QRgb m_color = 0;
    QPointer<QWidget> m_control;
    QString m_table;
    QString m_field;
    QString m_dataLanguage;
    QString m_viewerLanguage;
    TZubDbsBase *m_database = nullptr;
    TVisObject *m_display = nullptr;
    TZubConfig *m_config = nullptr;
    QPointer<QWidget> m_owner;
    QPointer<QWidget> m_parent;
    bool m_plainText = false;
    QString m_blockedChars;
    QFont m_font;
    TQKEditControlKind m_kind;
    TSpecial m_special = spNone;
    bool m_skipEmptyEnumTexts = false;
    bool m_inKeyReplay = false;
    bool m_followFocus = false;
    bool m_noKeyDown = false;
    // Kept so that the field description stays valid.
    IRefZubDataBaseDescription m_dictionary;
    const TZubDataBaseField *m_description = nullptr;
    // The handlers of an auto-completion edit.
    std::function<void(QObject *)> m_chainedChange;
    std::function<void(QObject *)> m_chainedExit;
    std::function<void(QObject *, int &, Qt::KeyboardModifiers)> m_chainedKeyDown;
};
