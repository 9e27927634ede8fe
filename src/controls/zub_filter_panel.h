#pragma once

// TQKFilterPanel: one filter type of the display filter in the filter
// dialog. Its caption shows the type's caption and a link that switches the
// type on and off; below, one row holds the editor that fits the type's kind:
//
//   FilterComboLookup        an editable combo of the preset and the values
//                            typed before, with a button that forgets them
//   FilterCombo              a drop-down list of "<Kein>" and the presets
//   kind 4 (enumeration)     an enumeration combo
//   kind 5 (set)             an enumeration check combo
//   kind 7 (yes/no)          a yes/no select
//   kinds 0, 1, 2, 6, 8      a read-only edit whose "..." button opens the
//                            value list editor (TFormEdFilter)
//   kind 3                   no editor: the type is only switched
//
// The panel writes into the filter types of the dialog's own filter; it finds
// its type by the name tagged on it and its editors, or by FilterIndex. An
// inactive type's panel is rolled up to its caption.

#include "controls/zub_panels.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class TDateTypeConfig;
class TFormEdFilter;
class TVisObject;
class TZubConfig;
class TZubDbsBase;
class TZubFilter;
class TZubFilterTyp;

class TQKFilterPanel : public TQKAdvancedPanel
{
    Q_OBJECT

public:
    explicit TQKFilterPanel(QWidget *owner = nullptr);
    ~TQKFilterPanel() override;

    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }
    QString FilterName() const { return Caption(); }
    void SetFilterName(const QString &name) { SetCaption(name); }
    bool ReadOnly() const { return m_readOnly; }
    // Also after the editor was built: its editors and the link follow.
    void SetReadOnly(bool readOnly);

    void SetDatabase(TZubConfig *config, TZubDbsBase *database, TVisObject *display);
    TZubFilter *Filter() const { return m_filter; }
    void SetFilter(TZubFilter *filter) { m_filter = filter; }
    QString DateLanguage() const { return m_dateLanguage; }
    void SetDateLanguage(const QString &language) { m_dateLanguage = language; }
    // The language of enumeration texts: the configuration's database
    // language.
    QString GetDataLanguage() const;

    // Builds the editor row of the type and shows its state.
    void AddFilterTyp(TZubFilterTyp &typ);
    // The link text, its colour and the roll-up by the type's active flag.
    void UpdateState();
    void ToggleActive();
    void SetActive(bool active);
    bool IsExpanded() const { return !Minimized(); }

    // False (after a message and with the focus on the combo) when a date
    // combo holds a text that is no date.
    bool ValidateDate();
    // Copies the editor's value into the filter type (the value list editor
    // has written its values already).
    void ApplyEditorValue();
    // Forgets the values and the values typed before (lookup combo).
    void ClearLookupValues();

    // Date kinds: stored stamps to display texts and back.
    QString StoredToDisplay(const TZubFilterTyp &typ, const QString &text) const;
    QString DisplayToStored(const TZubFilterTyp &typ, const QString &text) const;

    // The first control of the first row; null without editor row.
    QWidget *GetRowEditor() const;
    int RowCount() const { return int(m_rows.size()); }
    // The forget button of the lookup combo; null for other editors.
    QWidget *LookupDeleteButton() const { return m_lookupDelete; }

    // How the value list editor is run: modally, unless tests put their own
    // runner in (null puts the default back).
    using TValueEditorRunner = std::function<void(TFormEdFilter &editor)>;
    static void SetValueEditorRunner(TValueEditorRunner runner);

private:
    TZubFilterTyp *FindTyp(const QObject *tagged) const;
    // The "..." button of a value button edit, a choice in the preset list.
    void EditorChanged(QObject *sender);
    void NoteValueChange(const TZubFilterTyp &typ, const QString &value);
    void NoteValuesChange(const TZubFilterTyp &typ, const QStringList &values);
    QString ComboText(const TZubFilterTyp &typ) const;
    void FillLookupItems(QComboBox *combo, const TZubFilterTyp &typ) const;
    void FillPresetItems(QComboBox *combo, const TZubFilterTyp &typ) const;
    void ApplyReadOnlyToEditor();
    // "the system's / the configuration's format" of the date check message.
    QString ExpectedDateFormat(quint8 kind) const;

    int m_filterIndex = -1;
    bool m_readOnly = false;
    QList<QWidget *> m_rows;
    QWidget *m_lookupDelete = nullptr;
    TZubConfig *m_config = nullptr;
    TZubDbsBase *m_database = nullptr;
    TVisObject *m_display = nullptr;
    TZubFilter *m_filter = nullptr;
    std::unique_ptr<TDateTypeConfig> m_dateConfig;
    QString m_dateLanguage;
};
