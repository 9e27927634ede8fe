/*
 * Builds the page that ties the columns of a source file to system and catalogue fields and keeps
 * that assignment in m_mapping. SetFileName leads to LoadPreview, which has the grid read the
 * file, settles with the user how wide the mapping shall be and shows the first column through
 * SelectColumn. From then on a column picked in the grid or number box reaches ColumnChosen and
 * fills the controls from its entry, while a pick in a system field box reaches
 * SaveScreenDataToObjects and writes the controls back. m_loading and m_updating keep these two
 * directions from setting each other off.
 */
#include "exchange/widgets/zub_import_format_page.h"

#include "exchange/widgets/zub_import_field_panel.h"
#include "exchange/widgets/zub_import_preview.h"

#include "config/zub_config.h"
#include "exchange/zub_import_checks.h"
#include "foundation/core/zub_abort.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormFormatExcel::TFormFormatExcel(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormFormatExcel"_s);
    SetCaptionTranslated(this, u"!!Importiere Exceldatei..."_s);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(PanelMain);

    auto *previewHost = new QWidget(PanelMain);
    Preview = new TFormExcelGrid(this);
    Preview->AllowColumnSelect = true;
    Preview->HasHeaderRow = true;
    Preview->EmbedInto(previewHost);
    StringGrid = Preview->StringGrid;
    mainLayout->addWidget(previewHost, 1);

    auto *bottom = new QHBoxLayout;
    mainLayout->addLayout(bottom);
    auto *columnBox = new QVBoxLayout;
    bottom->addLayout(columnBox);
    auto *columnLabel = Translated(new QLabel(PanelMain), u"!!Spalte"_s);
    columnBox->addWidget(columnLabel);
    ComboSpalte = new QComboBox(PanelMain);
    ComboSpalte->setObjectName(u"ComboSpalte"_s);
    columnBox->addWidget(ComboSpalte);
    CheckBoxTrim = Translated(new QCheckBox(PanelMain), u"!!Führende Leerzeichen entfernen"_s);
    CheckBoxTrim->setObjectName(u"CheckBoxTrim"_s);
    CheckBoxTrim->setChecked(true);
    columnBox->addWidget(CheckBoxTrim);
    CheckBoxUeber = Translated(new QCheckBox(PanelMain), u"!!Erste Zeile ist Überschrift"_s);
    CheckBoxUeber->setObjectName(u"CheckBoxUeber"_s);
    CheckBoxUeber->setChecked(true);
    columnBox->addWidget(CheckBoxUeber);
    columnBox->addStretch();

    GroupBoxSystemFields = Translated(new QGroupBox(PanelMain), u"!!Systemfelder"_s);
    GroupBoxSystemFields->setObjectName(u"GroupBoxSystemFields"_s);
    auto *systemLayout = new QVBoxLayout(GroupBoxSystemFields);
    for (std::size_t i = 0; i < ComboSysFelder.size(); ++i) {
        auto *box = new QComboBox(GroupBoxSystemFields);
        box->setObjectName(u"ComboSysFeld"_s + QString::number(i + 1));
        // the longest field name shows whole
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        systemLayout->addWidget(box);
        ComboSysFelder[i] = box;
        // activated fires only when the user picks an entry, so filling the box or setting its
        // index from code writes nothing to the mapping.
        connect(box, &QComboBox::activated, this, [this] { SaveScreenDataToObjects(); });
    }
    systemLayout->addStretch();
    bottom->addWidget(GroupBoxSystemFields, 1);

    PanelUserFields = new QWidget(PanelMain);
    PanelUserFields->setObjectName(u"PanelUserFields"_s);
    bottom->addWidget(PanelUserFields, 2);
    DatabasePanel = CreateDatabasePanel();
    DatabasePanel->EmbedInto(PanelUserFields);

    // LoadFile reports a column too, but at that moment ComboSpalte and the mapping still have the
    // width of the previous source. LoadPreview adjusts both itself afterwards, so reports are
    // dropped while m_loading is set.
    Preview->OnColumnSelected = [this](QObject *, int, int column) {
        if (!m_loading)
            ColumnChosen(column);
    };
    // The number box only moves the grid's current cell; the grid's report then comes back through
    // ColumnChosen, so every way of picking a column takes the same path.
    connect(ComboSpalte, &QComboBox::activated, this,
        [this](int index) { Preview->SelectColumn(index); });
    connect(CheckBoxUeber, &QCheckBox::toggled, this,
        [this](bool header) { Preview->SetHeaderRow(header); });
    // Trimming is done while the file is read, so a change needs a new LoadPreview, whereas the
    // header flag works on the rows already loaded.
    connect(CheckBoxTrim, &QCheckBox::toggled, this, [this] {
        if (Preview->RowCount() > 0)
            LoadPreview();
    });

    EmbedPanel(PanelMain, this);
    // The empty set of import kinds: "(keines)" alone, no database fields.
    DatabasePanel->SetGroupEnabled(false);
    // The configuration is not asked for the database version here; SetImportKinds builds the
    // choices again with the real one.
    m_mapping.SystemFieldChoices = BuildSystemFieldChoices(0, 0);
    FillSystemFieldBoxes();
}

TFormFormatExcel::~TFormFormatExcel() = default;

TFormFormatExcelPanelBase *TFormFormatExcel::CreateDatabasePanel()
{
    return new TFormFormatExcelPanelForDatabase(this);
}

void TFormFormatExcel::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

double TFormFormatExcel::DatabaseVersion()
{
    return GetConfig()->GetDatabaseVersion();
}

// ExtraTables is read during this call, so tables added later do not enable the database fields
// until the kinds are set again.
void TFormFormatExcel::SetImportKinds(TImportKinds kinds)
{
    m_importKinds = kinds;
    m_mapping.ImportKinds = kinds;
    DatabasePanel->SetGroupEnabled(ImportKindsUseDatabaseFields(kinds, !ExtraTables.isEmpty()));
    DatabasePanel->UpdateLanguageBoxes();
    m_mapping.SystemFieldChoices = BuildSystemFieldChoices(kinds, DatabaseVersion());
    FillSystemFieldBoxes();
}

void TFormFormatExcel::FillSystemFieldBoxes()
{
    QStringList captions;
    // A box index is also the index into SystemFieldChoices: SelectColumn and
    // SaveScreenDataToObjects convert between the two by position. The captions must therefore
    // keep the list's order, with none sorted or left out.
    for (const AnzRec &choice : m_mapping.SystemFieldChoices)
        captions.append(TranslateW(choice.Caption));
    for (QComboBox *box : ComboSysFelder) {
        box->clear();
        box->addItems(captions);
        box->setCurrentIndex(captions.isEmpty() ? -1 : 0);
    }
}

void TFormFormatExcel::SetAsciiOptions(const TQKAsciiImportOptions &options)
{
    m_asciiOptions = options;
    // Forgetting the name gets the next SetFileName past its check for an unchanged name, even
    // when the file is the same one.
    m_fileName.clear();
}

void TFormFormatExcel::SetFileName(const QString &name)
{
    if (name == m_fileName)
        return;
    // LoadPreview reads m_fileName, so the name is set first and taken back if reading throws;
    // otherwise a second try with the same name would return at once.
    m_fileName = name;
    try {
        LoadPreview();
    } catch (...) {
        m_fileName.clear();
        throw;
    }
}

bool TFormFormatExcel::GetTrimLeadingSpaces() const
{
    return CheckBoxTrim->isChecked();
}

bool TFormFormatExcel::FirstRowIsHeader() const
{
    return CheckBoxUeber->isChecked();
}

int TFormFormatExcel::SourceColumnCount() const
{
    return Preview->ColumnCount();
}

int TFormFormatExcel::SelectedColumn() const
{
    return m_selectedColumn;
}

void TFormFormatExcel::LoadPreview()
{
    if (m_fileName.isEmpty() || !QFileInfo::exists(m_fileName))
        return;
    Preview->AsciiOptions = m_asciiOptions;
    Preview->TrimLeft = CheckBoxTrim->isChecked();
    Preview->HasHeaderRow = CheckBoxUeber->isChecked();
    // LoadFile returns early for the name it already holds, so that name is emptied to force a
    // read with the current options.
    Preview->FileName.clear();
    m_loading = true;
    try {
        Preview->LoadFile(m_fileName);
    } catch (...) {
        m_loading = false;
        throw;
    }
    m_loading = false;
    // The grid starts on column 0, or -1 for a source without columns, and the number box takes
    // over the same index.
    m_selectedColumn = Preview->SelectedColumn;
    ComboSpalte->clear();
    for (int c = 0; c < SourceColumnCount(); ++c)
        ComboSpalte->addItem(QString::number(c + 1));
    ComboSpalte->setCurrentIndex(m_selectedColumn);
    // With 5 mapped columns and a file of 3, Yes cuts the mapping to 3 and No keeps all 5. When
    // the file has at least as many columns, no question is asked and truncate stays true, which
    // then can only grow the mapping.
    bool truncate = true;
    if (SourceColumnCount() < m_mapping.Count()) {
        // the question names the assigned columns the file lacks
        const QStringList missing = MissingMappedColumns(m_mapping, SourceColumnCount());
        QString question = TranslateW(u"!!Importdatei hat weniger Spalten als zugeordnet "
                                      u"sind! Sollen die Spalten abgeschnitten werden?"_s);
        if (!missing.isEmpty())
            question += u"\n"_s + MissingColumnsText(missing);
        const int answer = AskUser(question,
            mtConfirmation, TMsgDlgButtons { mbYes, mbNo, mbAbort }, mbYes);
        if (answer == mrAbort || answer == mrCancel)
            Abort();
        truncate = answer == mrYes;
    }
    SelectColumn(truncate);
}

void TFormFormatExcel::ColumnChosen(int column)
{
    if (column < 0 || column >= SourceColumnCount())
        return;
    m_selectedColumn = column;
    ComboSpalte->setCurrentIndex(column);
    // Moving between columns must not cut the mapping, since the user may have chosen to keep more
    // columns than the source has.
    SelectColumn(false);
}

void TFormFormatExcel::SelectColumn(bool truncate)
{
    // While set, SaveScreenDataToObjects returns at once, so half-filled controls cannot overwrite
    // the entry being shown.
    m_updating = true;
    const int column = SelectedColumn();
    if (column >= 0) {
        const int columns = SourceColumnCount();
        m_mapping.SetCount(truncate ? columns : std::max(m_mapping.Count(), columns));
        for (QComboBox *box : ComboSysFelder)
            if (box->count() > 0)
                box->setCurrentIndex(0);
        const TExcelUmsetzFeld &entry = *m_mapping.Items(column);
        // Names are looked up among the current choices; one that is not found leaves its box on
        // the first choice set above.
        for (int i = 0; i < std::min(3, int(entry.SystemFelder.size())); ++i)
            for (int c = 0; c < m_mapping.SystemFieldChoices.size(); ++c)
                if (m_mapping.SystemFieldChoices[c].Name == entry.SystemFelder[i]) {
                    ComboSysFelder[std::size_t(i)]->setCurrentIndex(c);
                    break;
                }
        DatabasePanel->ShowField(entry);
    }
    m_updating = false;
    DatabasePanel->UpdateLanguageBoxes();
}

void TFormFormatExcel::SaveScreenDataToObjects()
{
    if (m_updating)
        return;
    const int column = SelectedColumn();
    if (column >= 0) {
        // Grown to the source, never cut: columns the user chose to keep
        // when the source had fewer stay.
        m_mapping.SetCount(std::max(m_mapping.Count(), SourceColumnCount()));
        TExcelUmsetzFeld &entry = *m_mapping.Items(column);
        // The entry is rebuilt from the controls alone. Choices without a name are skipped, so the
        // system fields close up: boxes holding A, nothing and B store A, B, and B appears in the
        // second box when the column is next shown.
        entry.Clear();
        for (QComboBox *box : ComboSysFelder) {
            if (box->currentIndex() < 0 && box->count() > 0)
                box->setCurrentIndex(0);
            const QString name = m_mapping.SystemFieldChoices.value(box->currentIndex()).Name;
            if (!name.isEmpty())
                entry.SystemFelder.append(name);
        }
        DatabasePanel->StoreToField(entry);
    }
    DatabasePanel->UpdateLanguageBoxes();
}

void TFormFormatExcel::LoadSettings(TZubConfig &config, const QString &key)
{
    DatabasePanel->FillLanguageBoxes();
    m_mapping.Load(config, key + u"\\Felder"_s);
    CheckBoxUeber->setChecked(config.ReadBool(key + u"\\Ueberschrift"_s, true));
    // Signals are held back so that a changed trim flag does not read the file again in the middle
    // of loading the settings.
    CheckBoxTrim->blockSignals(true);
    CheckBoxTrim->setChecked(config.ReadBool(key + u"\\TrimLeadingSpaces"_s, true));
    CheckBoxTrim->blockSignals(false);
    // toggled is emitted only when the state changes, so the grid is given the flag explicitly for
    // the case where it stayed the same.
    Preview->SetHeaderRow(CheckBoxUeber->isChecked());
    if (SelectedColumn() >= 0)
        SelectColumn(false);
}

void TFormFormatExcel::SaveSettings(TZubConfig &config, const QString &key)
{
    m_mapping.Save(config, key + u"\\Felder"_s);
    config.WriteBool(key + u"\\Ueberschrift"_s, CheckBoxUeber->isChecked());
    config.WriteBool(key + u"\\TrimLeadingSpaces"_s, CheckBoxTrim->isChecked());
}
