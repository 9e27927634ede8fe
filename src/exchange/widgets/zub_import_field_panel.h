#pragma once

// The field panels of the import mapping page. The database panel lets the
// user give a source column up to three catalogue fields (TABLE.FIELD, picked
// with the field chooser or cleared), each with a language box that is
// enabled only for a multilingual field. The panel keeps no mapping of its
// own: it shows a column entry and stores its controls back into one, and
// every change makes the owning page take the controls into the mapping.

#include "exchange/zub_import_mapping.h"

#include "ui/widgets/zub_form.h"

#include <array>

class QGroupBox;
class QLabel;
class QToolButton;
class TFormFormatExcel;
class TQKButtonEdit;
class TQKSprachSelect;

// Which language lists the boxes offer (bits).
inline constexpr quint8 LanguageSourceViewer = 1u << 0;
inline constexpr quint8 LanguageSourceDataBase = 1u << 1;
inline constexpr quint8 LanguageSourceDoku = 1u << 2;

class TFormFormatExcelPanelBase : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormFormatExcelPanelBase(QWidget *owner = nullptr);

    quint8 LanguageSources = LanguageSourceDataBase;

    virtual void ShowField(const TExcelUmsetzFeld &entry);
    virtual void StoreToField(TExcelUmsetzFeld &entry);
    virtual void FillLanguageBoxes();
    virtual void SetGroupEnabled(bool enabled);
    virtual void UpdateLanguageBoxes();
    virtual void SetFieldWidth(int width);

    // The nearest owner that is a mapping page, or null.
    TFormFormatExcel *GetOwnerPage() const;
    // Lets the owning page take the controls into its mapping.
    void FieldChanged();
};

class TFormFormatExcelPanelForDatabase : public TFormFormatExcelPanelBase
{
    Q_OBJECT

public:
    explicit TFormFormatExcelPanelForDatabase(QWidget *owner = nullptr);

    void ShowField(const TExcelUmsetzFeld &entry) override;
    void StoreToField(TExcelUmsetzFeld &entry) override;
    void FillLanguageBoxes() override;
    void SetGroupEnabled(bool enabled) override;
    void UpdateLanguageBoxes() override;
    void SetFieldWidth(int width) override;
    // Entry 0 empty, then the languages of the sources (interface, database,
    // document; each once), then "Text-ID" from database version 5.4.
    virtual void FillLanguageBox(TQKSprachSelect *box);

    // The text of the selected entry; empty for entry 0 or none.
    static QString GetSelectedLanguage(const TQKSprachSelect *box);
    // Selects the (last) entry with the text; an empty text selects entry 0.
    static void SelectLanguage(TQKSprachSelect *box, const QString &language);

    // The chooser of the edit: the tables of the page's import kinds and its
    // extra tables, the field types of the database version.
    void ChooseField(int index);
    void ClearField(int index);
    // What the chooser offers, as ChooseField computes it.
    QStringList OfferedTables() const;

    QWidget *PanelMain = nullptr;
    QGroupBox *GroupBoxFields = nullptr;
    std::array<TQKButtonEdit *, 3> ComboEdits {};
    std::array<QToolButton *, 3> ClearButtons {};
    std::array<TQKSprachSelect *, 3> ComboBoxes {};
    QLabel *LbSpracheDb = nullptr;

    void EmbedInto(QWidget *parent) override;

private:
    double DatabaseVersion();
    bool m_groupEnabled = true;
};
