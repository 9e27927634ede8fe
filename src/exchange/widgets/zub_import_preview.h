#pragma once

// The source previews of the import wizards.
//
// TFormExcelGrid shows the first 30 rows of a table file (a plug-in may read
// a format of its own), columns titled "1", "2", ...; row 0 may be a header
// that cannot be selected, and with AllowColumnSelect a column is picked by
// its header or by moving the selection, coloured and reported.
//
// TFormFormatExcelAscii is the page on which the user sets how a delimited
// text file is read (separator, quoting, line breaks written as "\n", UTF-8
// without signature) and sees the effect at once in its preview.

#include "exchange/zub_table_readers.h"

#include "ui/widgets/zub_form.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QStandardItemModel;
class TQKStringGrid;

class TFormExcelGrid : public TZubForm
{
    Q_OBJECT

public:
    static constexpr int PreviewRows = 30;

    explicit TFormExcelGrid(QWidget *owner = nullptr);
    ~TFormExcelGrid() override;

    // Loads the preview when the name differs from FileName; errors of the
    // reader pass on and leave FileName as it was.
    void LoadFile(const QString &name);
    // Loads the same file again.
    void Reload();
    // Copies the options and reloads.
    void SetAsciiOptions(const TQKAsciiImportOptions &options);
    void SetHeaderRow(bool header);
    // Selects and colours the column as a click on its header does.
    void SelectColumn(int column);
    int ColumnCount() const;
    int RowCount() const;
    QString Cell(int column, int row) const;

    void EmbedInto(QWidget *parent) override;

    QString FileName;
    TQKAsciiImportOptions AsciiOptions;
    // Leading blanks are removed from the cells (trailing ones always are).
    bool TrimLeft = true;
    bool HasHeaderRow = false;
    bool AllowColumnSelect = false;
    bool AutoSizeColumns = true;
    int PreviousColumn = 0;
    int SelectedColumn = 0;
    // (sender, previous column, new column)
    std::function<void(QObject *sender, int previous, int column)> OnColumnSelected;

    QWidget *PanelMain = nullptr;
    TQKStringGrid *StringGrid = nullptr;

private:
    void ColumnMoved(int column);
    void ApplyColouring();

    QStandardItemModel *m_model = nullptr;
};

class TFormFormatExcelAscii : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormFormatExcelAscii(QWidget *owner = nullptr);
    ~TFormFormatExcelAscii() override;

    // The separators in the order the box offers them; "(Tab)" is a TAB.
    static const QStringList &SeparatorItems();

    void GetOptions(TQKAsciiImportOptions &options) const;
    TQKAsciiImportOptions Options() const;
    // Below key: Trennzeichen (index into the separators), Hochkommata,
    // Mehrzeilig, AnsiAsUTF8.
    void LoadSettings(TZubConfig &config, const QString &key);
    void SaveSettings(TZubConfig &config, const QString &key);
    // The first file of the list whose extension is not ".XLS" is shown with
    // the current options; nothing happens when every file is one.
    void ShowFirstTextFile(const QStringList &files);

    void EmbedInto(QWidget *parent) override;

    QWidget *PanelMain = nullptr;
    QComboBox *ComboBoxTrennzeichen = nullptr;
    QCheckBox *CheckBoxHochkomma = nullptr;
    QCheckBox *CheckBoxMultiLine = nullptr;
    QCheckBox *CheckBoxAnsiAsUTF8 = nullptr;
    QLabel *LabelVorschau = nullptr;
    TFormExcelGrid *Preview = nullptr;

private:
    void OptionsChanged();
};
