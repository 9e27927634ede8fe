#pragma once

// TFormFormatExcel: the page of an import wizard on which the user says what
// each column of the source feeds. It shows the first 30 rows of the source,
// lets the user pick a column (in the grid, by its header or by number) and
// assign up to three system fields of the import kinds and, in the database
// panel, up to three catalogue fields. The mapping object holds what the
// controls show and is handed to the importer.

#include "exchange/zub_import_mapping.h"
#include "exchange/zub_table_readers.h"

#include "ui/widgets/zub_form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class TFormExcelGrid;
class TFormFormatExcelPanelBase;
class TQKStringGrid;

class TFormFormatExcel : public TZubForm
{
    Q_OBJECT

public:
    // Rows the preview shows at most.
    static constexpr int PreviewRows = 30;

    explicit TFormFormatExcel(QWidget *owner = nullptr);
    ~TFormFormatExcel() override;

    // Stores the kinds, enables the database fields by them and offers the
    // system fields of the kinds at the database version.
    void SetImportKinds(TImportKinds kinds);
    TImportKinds ImportKinds() const { return m_importKinds; }
    // Takes the text options; the next SetFileName reads the file again.
    void SetAsciiOptions(const TQKAsciiImportOptions &options);
    const TQKAsciiImportOptions &AsciiOptions() const { return m_asciiOptions; }
    // A new name is previewed; when reading fails the name is forgotten and
    // the error passes on.
    void SetFileName(const QString &name);
    const QString &FileName() const { return m_fileName; }

    // The stored mapping below the key (K\Felder) and the two check boxes.
    void LoadSettings(TZubConfig &config, const QString &key);
    void SaveSettings(TZubConfig &config, const QString &key);
    bool GetTrimLeadingSpaces() const;
    bool FirstRowIsHeader() const;

    TExcelUmsetzListe &Mapping() { return m_mapping; }
    // Further tables the database panel offers (the owner fills them).
    QStringList ExtraTables;

    // The selected source column (0-based); -1 when none.
    int SelectedColumn() const;
    // Shows the column's entry in the controls; with truncate the mapping is
    // cut to the source's columns, else only grown to them.
    void SelectColumn(bool truncate);
    // Takes the controls into the selected column's entry.
    void SaveScreenDataToObjects();
    // Reads the preview of the file (nothing when it does not exist).
    void LoadPreview();

    void EmbedInto(QWidget *parent) override;

    QWidget *PanelMain = nullptr;
    // The source preview; StringGrid is its grid.
    TFormExcelGrid *Preview = nullptr;
    TQKStringGrid *StringGrid = nullptr;
    QComboBox *ComboSpalte = nullptr;
    QCheckBox *CheckBoxTrim = nullptr;
    QCheckBox *CheckBoxUeber = nullptr;
    QGroupBox *GroupBoxSystemFields = nullptr;
    std::array<QComboBox *, 3> ComboSysFelder {};
    QWidget *PanelUserFields = nullptr;
    TFormFormatExcelPanelBase *DatabasePanel = nullptr;

protected:
    virtual TFormFormatExcelPanelBase *CreateDatabasePanel();

private:
    double DatabaseVersion();
    void FillSystemFieldBoxes();
    // The preview reports a column: the number box follows, its entry shows.
    void ColumnChosen(int column);
    int SourceColumnCount() const;

    TImportKinds m_importKinds = 0;
    TQKAsciiImportOptions m_asciiOptions;
    QString m_fileName;
    TExcelUmsetzListe m_mapping;
    int m_selectedColumn = -1;
    bool m_updating = false;
    bool m_loading = false;
};
