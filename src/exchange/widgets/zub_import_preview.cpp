/*
 * Shows the first rows of a source file in a grid with one marked column, and offers a page of
 * text format options with such a grid as its live preview. LoadFile copies the cells into the
 * model and closes the source again, so later column moves and header changes work on the copy
 * alone. Cell moves, header clicks and SelectColumn meet in ColumnMoved, which recolours the grid
 * and reports through OnColumnSelected. On the options page a changed control passes the whole
 * option set to the grid, which reads its file again. FileName guards against repeated reads, so a
 * forced read has to empty it first.
 */
#include "exchange/widgets/zub_import_preview.h"

#include "exchange/zub_table_file.h"

#include "config/zub_config.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// --- preview grid ---------------------------------------------------------------------------

TFormExcelGrid::TFormExcelGrid(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormExcelGrid"_s);
    PanelMain = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);
    StringGrid = new TQKStringGrid(PanelMain);
    StringGrid->setObjectName(u"StringGrid"_s);
    m_model = new QStandardItemModel(this);
    StringGrid->setModel(m_model);
    StringGrid->setRootIsDecorated(false);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->header()->setStretchLastSection(false);
    // The selection shows in yellow while the grid has no focus.
    QPalette colours = StringGrid->palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(Qt::yellow));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(Qt::black));
    StringGrid->setPalette(colours);
    layout->addWidget(StringGrid);
    connect(StringGrid->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Before a file is loaded there is nothing to select, so header clicks count only once
        // FileName is set.
        if (AllowColumnSelect && !FileName.isEmpty())
            SelectColumn(column);
    });
    connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (!current.isValid())
                return;
            // The header row cannot stay current: the cell moves to row 1 of the same column. That
            // move enters this handler again and does the reporting, hence the return. A grid with
            // a single row has nowhere to go and stays on row 0.
            if (HasHeaderRow && current.row() == 0 && m_model->rowCount() > 1) {
                StringGrid->setCurrentIndex(m_model->index(1, current.column()));
                return;
            }
            // Moving up or down within the marked column is no change of column and is not
            // reported.
            if (current.column() != SelectedColumn)
                ColumnMoved(current.column());
        });
    EmbedPanel(PanelMain, this);
}

TFormExcelGrid::~TFormExcelGrid() = default;

void TFormExcelGrid::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

int TFormExcelGrid::ColumnCount() const
{
    return m_model->columnCount();
}

int TFormExcelGrid::RowCount() const
{
    return m_model->rowCount();
}

QString TFormExcelGrid::Cell(int column, int row) const
{
    // Positions without an item, such as those outside the loaded rows, give an empty text.
    const QStandardItem *item = m_model->item(row, column);
    return item ? item->text() : QString();
}

// Reads the file only when the name differs from the loaded one; changed options alone need
// Reload. The model is cleared after the source has been opened and measured, so an error up to
// that point leaves the old rows in place.
void TFormExcelGrid::LoadFile(const QString &name)
{
    if (name == FileName)
        return;
    TWaitCursor wait;
    TZubExcel excel;
    excel.SetAsciiImportOptions(AsciiOptions);
    excel.TrimLeft = TrimLeft;
    excel.SetMaxRows(PreviewRows);
    excel.OpenWithPlugins(name, GetApiPluginManagerOrNil());
    const int columns = excel.ColCount();
    // The grid is held to PreviewRows here as well, whatever row count the source reports.
    const int rows = std::min(PreviewRows, excel.RowCount());
    m_model->clear();
    // clear() drops the columns and their labels along with the rows, so both are set up again,
    // with labels counting from 1 while column indexes count from 0.
    m_model->setColumnCount(columns);
    QStringList titles;
    for (int c = 0; c < columns; ++c)
        titles.append(QString::number(c + 1));
    m_model->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem *> items;
        for (int c = 0; c < columns; ++c)
            items.append(new QStandardItem(excel.GetCell(c, r)));
        m_model->appendRow(items);
    }
    StringGrid->header()->setSectionsClickable(AllowColumnSelect);
    StringGrid->header()->setSectionResizeMode(
        AutoSizeColumns ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
    StringGrid->setWordWrap(AsciiOptions.MultiLine);
    // Uniform heights let the view measure one row for all, which does not fit once cells can hold
    // several lines.
    StringGrid->setUniformRowHeights(!AsciiOptions.MultiLine);
    excel.Close();
    FileName = name;
    PreviousColumn = -1;
    SelectedColumn = columns > 0 ? 0 : -1;
    if (rows > 0 && columns > 0) {
        // With signals blocked the current cell moves without reaching ColumnMoved, so a load
        // gives exactly one report, the direct call below. The start row is 1 when a header is
        // followed by data, else 0.
        const QSignalBlocker block(StringGrid->selectionModel());
        StringGrid->setCurrentIndex(m_model->index(HasHeaderRow && rows > 1 ? 1 : 0, 0));
    }
    ApplyColouring();
    // -1 as the previous column tells the receiver that this is a fresh load. For a source without
    // columns the new column is -1 too.
    if (OnColumnSelected)
        OnColumnSelected(this, -1, SelectedColumn);
    PreviousColumn = SelectedColumn;
}

void TFormExcelGrid::Reload()
{
    // The name is copied because FileName is emptied before LoadFile compares against it. If
    // reading throws, FileName stays empty, so a later LoadFile with the same name tries again.
    const QString name = FileName;
    FileName.clear();
    if (!name.isEmpty())
        LoadFile(name);
}

void TFormExcelGrid::SetAsciiOptions(const TQKAsciiImportOptions &options)
{
    // Without a loaded file Reload does nothing, but the options are kept and apply to the next
    // LoadFile.
    AsciiOptions = options;
    Reload();
}

void TFormExcelGrid::SetHeaderRow(bool header)
{
    HasHeaderRow = header;
    ApplyColouring();
    const QModelIndex current = StringGrid->currentIndex();
    // The current cell leaves a row that has just become the header. The column stays the same, so
    // the selection handler makes no report. Switching the header off leaves the current cell
    // where it is.
    if (header && current.isValid() && current.row() == 0 && m_model->rowCount() > 1)
        StringGrid->setCurrentIndex(m_model->index(1, current.column()));
}

void TFormExcelGrid::SelectColumn(int column)
{
    if (column < 0 || column >= ColumnCount())
        return;
    const QModelIndex current = StringGrid->currentIndex();
    // The current row is kept: from row 4, column 0, selecting column 2 goes to row 4, column 2.
    // Only the header row is replaced by row 1.
    int row = current.isValid() ? current.row() : 0;
    if (HasHeaderRow && row == 0 && m_model->rowCount() > 1)
        row = 1;
    if (m_model->rowCount() > 0 && (!current.isValid() || current.column() != column)) {
        StringGrid->setCurrentIndex(m_model->index(row, column));
        return; // the move reports the column
    }
    // Reached when the grid has no rows or the cell is already in that column. No change of cell
    // would fire then, so the report is made directly.
    ColumnMoved(column);
}

void TFormExcelGrid::ColumnMoved(int column)
{
    // SelectedColumn is changed before the colouring and the callback, which both need the new
    // value, and PreviousColumn only after them. Going from column 1 to 3 thus reports 1 and 3,
    // and the next move reports 3 as the previous column. Without AllowColumnSelect the column is
    // still tracked but neither marked nor reported.
    const int previous = PreviousColumn;
    SelectedColumn = column;
    ApplyColouring();
    if (AllowColumnSelect) {
        if (OnColumnSelected)
            OnColumnSelected(this, previous, column);
        PreviousColumn = column;
    }
}

void TFormExcelGrid::ApplyColouring()
{
    const QPalette colours = StringGrid->palette();
    for (int r = 0; r < m_model->rowCount(); ++r)
        for (int c = 0; c < m_model->columnCount(); ++c) {
            QStandardItem *item = m_model->item(r, c);
            if (!item)
                continue;
            // The header test comes first, so the header cell of the marked column keeps its
            // button colours. Its items are also made unselectable, and selectable again once the
            // flag is off.
            const bool headerRow = HasHeaderRow && r == 0;
            item->setSelectable(!headerRow);
            if (headerRow) {
                item->setBackground(colours.color(QPalette::Button));
                item->setForeground(colours.color(QPalette::ButtonText));
            } else if (AllowColumnSelect && c == SelectedColumn) {
                // The active colours are named explicitly because the grid's inactive highlight
                // was set to yellow; the marked column should look the same with and without
                // focus.
                item->setBackground(colours.color(QPalette::Active, QPalette::Highlight));
                item->setForeground(colours.color(QPalette::Active, QPalette::HighlightedText));
            } else {
                // Empty brushes return the cell to the view's own colours, which clears the mark
                // from the column left behind.
                item->setBackground(QBrush());
                item->setForeground(QBrush());
            }
        }
}

// --- text format page -----------------------------------------------------------------------

const QStringList &TFormFormatExcelAscii::SeparatorItems()
{
    // The settings store the position in this list, not the character, so the order must stay as
    // it is and new separators belong at the end. Position 0 is only a caption for the tab; the
    // other entries are the separators themselves.
    static const QStringList items
        = { u"(Tab)"_s, u";"_s, u","_s, u":"_s, u"#"_s, u"@"_s, u"|"_s, u"<"_s, u"~"_s, u"&"_s };
    return items;
}

TFormFormatExcelAscii::TFormFormatExcelAscii(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormFormatExcelAscii"_s);
    SetCaptionTranslated(this, u"!!Format der ASCII Datei..."_s);
    PanelMain = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelMain);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    ComboBoxTrennzeichen = new QComboBox(PanelMain);
    ComboBoxTrennzeichen->setObjectName(u"ComboBoxTrennzeichen"_s);
    ComboBoxTrennzeichen->addItems(SeparatorItems());
    ComboBoxTrennzeichen->setCurrentIndex(0);
    form->addRow(TranslateW(u"!!Trennzeichen:"_s), ComboBoxTrennzeichen);
    CheckBoxHochkomma = Translated(new QCheckBox(PanelMain), u"!!Hochkommata entfernen"_s);
    CheckBoxHochkomma->setObjectName(u"CheckBoxHochkomma"_s);
    CheckBoxMultiLine = new QCheckBox(
        TranslateW(u"!!Unterstützung mehrzeiliger Texte (\\n -> CRLF)"_s), PanelMain);
    CheckBoxMultiLine->setObjectName(u"CheckBoxMultiLine"_s);
    CheckBoxAnsiAsUTF8 = new QCheckBox(
        TranslateW(u"!!Datei ohne UTF-8-Signatur als UTF-8 interpretieren"_s), PanelMain);
    CheckBoxAnsiAsUTF8->setObjectName(u"CheckBoxAnsiAsUTF8"_s);
    layout->addWidget(CheckBoxHochkomma);
    layout->addWidget(CheckBoxMultiLine);
    layout->addWidget(CheckBoxAnsiAsUTF8);
    LabelVorschau = Translated(new QLabel(PanelMain), u"!!Vorschau:"_s);
    layout->addWidget(LabelVorschau);
    auto *previewHost = new QWidget(PanelMain);
    layout->addWidget(previewHost, 1);
    Preview = new TFormExcelGrid(this);
    Preview->EmbedInto(previewHost);
    EmbedPanel(PanelMain, this);

    // Connected after the list is filled and its first entry chosen, so building the page starts
    // no reload. Unlike activated, currentIndexChanged also fires for changes made by code, which
    // is why LoadSettings blocks it.
    connect(ComboBoxTrennzeichen, &QComboBox::currentIndexChanged, this,
        &TFormFormatExcelAscii::OptionsChanged);
    for (QCheckBox *box : { CheckBoxHochkomma, CheckBoxMultiLine, CheckBoxAnsiAsUTF8 })
        connect(box, &QCheckBox::toggled, this, &TFormFormatExcelAscii::OptionsChanged);
}

TFormFormatExcelAscii::~TFormFormatExcelAscii() = default;

void TFormFormatExcelAscii::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

void TFormFormatExcelAscii::GetOptions(TQKAsciiImportOptions &options) const
{
    // No selection (-1) counts as position 0 and gives a tab; position 2 gives a comma. Only these
    // four members are written, and others in the caller's options keep their values.
    const int index = std::max(0, ComboBoxTrennzeichen->currentIndex());
    options.Separator = index == 0 ? u"\t"_s : SeparatorItems().value(index);
    options.Quoted = CheckBoxHochkomma->isChecked();
    options.MultiLine = CheckBoxMultiLine->isChecked();
    options.AnsiAsUTF8 = CheckBoxAnsiAsUTF8->isChecked();
}

TQKAsciiImportOptions TFormFormatExcelAscii::Options() const
{
    TQKAsciiImportOptions options;
    GetOptions(options);
    return options;
}

void TFormFormatExcelAscii::OptionsChanged()
{
    Preview->SetAsciiOptions(Options());
}

void TFormFormatExcelAscii::LoadSettings(TZubConfig &config, const QString &key)
{
    {
        // The blockers last to the end of this inner block, so four restored controls cause one
        // reload through OptionsChanged below instead of up to four.
        const QSignalBlocker separator(ComboBoxTrennzeichen);
        const QSignalBlocker quoted(CheckBoxHochkomma);
        const QSignalBlocker multiLine(CheckBoxMultiLine);
        const QSignalBlocker utf8(CheckBoxAnsiAsUTF8);
        const int index = config.ReadInteger(key + u"\\Trennzeichen"_s, 0);
        // A stored position outside the list falls back to the tab: with ten entries, 9 is
        // accepted and 10 or -1 becomes 0.
        ComboBoxTrennzeichen->setCurrentIndex(
            index >= 0 && index < SeparatorItems().size() ? index : 0);
        CheckBoxHochkomma->setChecked(config.ReadBool(key + u"\\Hochkommata"_s, false));
        CheckBoxMultiLine->setChecked(config.ReadBool(key + u"\\Mehrzeilig"_s, false));
        CheckBoxAnsiAsUTF8->setChecked(config.ReadBool(key + u"\\AnsiAsUTF8"_s, false));
    }
    OptionsChanged();
}

void TFormFormatExcelAscii::SaveSettings(TZubConfig &config, const QString &key)
{
    config.WriteInteger(
        key + u"\\Trennzeichen"_s, std::max(0, ComboBoxTrennzeichen->currentIndex()));
    config.WriteBool(key + u"\\Hochkommata"_s, CheckBoxHochkomma->isChecked());
    config.WriteBool(key + u"\\Mehrzeilig"_s, CheckBoxMultiLine->isChecked());
    config.WriteBool(key + u"\\AnsiAsUTF8"_s, CheckBoxAnsiAsUTF8->isChecked());
}

void TFormFormatExcelAscii::ShowFirstTextFile(const QStringList &files)
{
    // Takes the first file whose suffix is not XLS in either case and ignores the rest; if there
    // is none, the preview keeps what it shows.
    for (const QString &file : files)
        if (QFileInfo(file).suffix().toUpper() != u"XLS"_s) {
            // The options are assigned directly because SetAsciiOptions would first read the
            // previous file again. For the file already shown LoadFile would return without
            // reading, so Reload is used to apply them.
            Preview->AsciiOptions = Options();
            if (file == Preview->FileName)
                Preview->Reload();
            else
                Preview->LoadFile(file);
            return;
        }
}
