/*
 * Edits the list of countries with their currencies, exchange rates, languages and taxes. The
 * records in m_list are what counts; the grid is a view of them, with the row number as the index
 * into the list. An edit runs from the delegate's editor to AcceptCell, which checks it, changes
 * the record and draws the row again. The default entry is found from the country and currency
 * codes in two hidden edits and cached as a row number, so FindDefault must run before Refresh
 * whenever entries are removed or loaded. Depending on mode and page kind, the list is stored in
 * the catalogue or in the quotation configuration.
 */
#include "quotation/widgets/zub_preise_config.h"

#include "quotation/widgets/zub_money_edit.h"
#include "quotation/zub_order_prices.h"

#include "quotation/zub_currency_list.h"
#include "quotation/zub_quotation_config_batch.h"

#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "controls/zub_sprach_edit.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_file_dialogs.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

using namespace Qt::StringLiterals;

namespace
{

// Sections of the quotation configuration; SaveData picks one by PageKind and puts the list and
// the selected codes below it.
const QString BaseSection = u"QUOTATION\\CurrencyConfig"_s;
const QString DealerSection = u"QUOTATION\\CurrencyConfigDealer"_s;

// A cell's number from the editor's exact text; 0 for anything else.
TZubDecimal DecimalOfCell(const QVariant &value)
{
    return TZubDecimal::Parse(value.toString());
}

} // namespace

// The in-place editors of the columns; what they give goes through the
// page's rules.
class TFormPreiseConfig::TCellDelegate : public QStyledItemDelegate
{
public:
    // The page is also the Qt parent and deletes the delegate; the grid does not take ownership of
    // it.
    explicit TCellDelegate(TFormPreiseConfig *page)
        : QStyledItemDelegate(page)
        , m_page(page)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        // Returning no editor is how a locked cell refuses to open, such as the number column or
        // the rate of the default entry.
        if (!m_page->IsCellEditable(index.row(), index.column()))
            return nullptr;
        switch (index.column()) {
        case ColLand:
        case ColWkz: {
            auto *edit = new QLineEdit(parent);
            // The length limit stops typing at the editor; AcceptCell cuts to the same length for
            // values that come another way.
            edit->setMaxLength(
                index.column() == ColLand ? m_page->MaxLandLength : m_page->MaxWkzLength);
            return edit;
        }
        case ColCountry: {
            auto *edit = new TQKSprachEdit(parent);
            edit->SetEditorType(EditCtrl);
            edit->SetMultiLine(false);
            return edit;
        }
        case ColRate:
        case ColTax: {
            auto *edit = new TZubMoneyEdit(
                m_page->Grid->horizontalHeaderItem(index.column())->text(), parent);
            // Negative figures are outside the range. The rate shows at least the page's number of
            // decimals, the tax at least two.
            edit->SetRange(0, MaxMoneyAmount());
            edit->SetMinDecimals(index.column() == ColRate ? m_page->RateDecimals() : 2);
            return edit;
        }
        case ColLanguage: {
            auto *box = new QComboBox(parent);
            // The entry for all languages comes first, so index 0 stands for an empty language in
            // the record.
            box->addItem(TranslateW(u"!!Alle"_s));
            box->addItems(m_page->Languages());
            return box;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }

    // The editors are filled from the record and not from the cell's text, because the cell shows
    // a formatted number or a single language and would lose the rest.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const TCurrencyRec *record = m_page->List().GetItem(index.row());
        if (!record)
            return;
        if (auto *texts = dynamic_cast<TQKSprachEdit *>(editor)) {
            TZubMultiSprache value(record->CountryTxt);
            // Missing languages are added to a copy, so opening the editor and leaving it does not
            // change the record.
            value.AddMissingLanguages(m_page->Languages());
            texts->AssignValue(value);
            texts->SelectLanguage(m_page->CurrentLanguage());
        } else if (auto *number = qobject_cast<TZubMoneyEdit *>(editor)) {
            number->SetValue(index.column() == ColRate ? record->Rate() : record->TaxRate);
        } else if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // A language that the box does not list gives -1 from findText, which is raised to 0
            // and shows the entry for all languages.
            box->setCurrentIndex(record->Spk.isEmpty() ? 0 : qMax(0, box->findText(record->Spk)));
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setText(index.column() == ColLand ? record->Land
                    : index.column() == ColWkz      ? record->Wkz
                                                    : record->Text);
        }
    }

    // The model is passed over on purpose: the value goes to AcceptCell, which may refuse it and
    // otherwise writes the record and the row.
    void setModelData(
        QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        QVariant value;
        TZubDecimal number;
        if (auto *texts = dynamic_cast<TQKSprachEdit *>(editor))
            value = QVariant::fromValue(texts->Value());
        else if (auto *money = qobject_cast<TZubMoneyEdit *>(editor)) {
            // a figure that does not fit is refused and the record keeps its own
            if (!money->AcceptValue(number))
                return;
            // The number travels as its exact text and is parsed again in AcceptCell, so it does
            // not pass through a binary floating-point value and pick up rounding errors.
            value = number.ToText();
        } else if (auto *box = qobject_cast<QComboBox *>(editor))
            value = box->currentText();
        else if (auto *line = qobject_cast<QLineEdit *>(editor))
            value = line->text();
        m_page->AcceptCell(index.row(), index.column(), value);
    }

private:
    TFormPreiseConfig *m_page;
};

TFormPreiseConfig::TFormPreiseConfig(QWidget *owner)
    : TBrovanOptForm(owner)
{
    setObjectName(u"FormPreiseConfig"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    layout->addWidget(PanelMain);
    auto *main = new QVBoxLayout(PanelMain);

    Grid = new QTableWidget(0, ColumnCount, PanelMain);
    Grid->setObjectName(u"Grid"_s);
    // The position in this table is the column number, so the order must agree with the column
    // constants that FillRow and the delegate use.
    const struct {
        const char16_t *Caption, *Hint;
    } columns[ColumnCount] = {
        { u"!!Nr.", u"!!Nr." },
        { u"!!Lkz", u"!!Länderkürzel" },
        { u"!!Land", u"!!Land" },
        { u"!!Wkz", u"!!Währungskürzel" },
        { u"!!Umrechnung", u"!!Umrechnung" },
        { u"!!Text", u"!!Text" },
        { u"!!Sprache", u"!!Oberflächensprache" },
        { u"!!Steuer %", u"!!Steuer %" },
    };
    for (int c = 0; c < ColumnCount; ++c) {
        auto *header = new QTableWidgetItem(TranslateW(QString::fromUtf16(columns[c].Caption)));
        header->setToolTip(TranslateW(QString::fromUtf16(columns[c].Hint)));
        Grid->setHorizontalHeaderItem(c, header);
    }
    Grid->verticalHeader()->setVisible(false);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    Grid->setItemDelegate(new TCellDelegate(this));
    main->addWidget(Grid, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString &name, const QString &caption) {
        auto *b = new QPushButton(TranslateW(caption), PanelMain);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    btnNew = button(u"btnNew"_s, u"!!Neu"_s);
    btnDelete = button(u"btnDelete"_s, u"!!Löschen"_s);
    btnLoad = button(u"btnLoad"_s, u"!!Laden"_s);
    btnSave = button(u"btnSave"_s, u"!!Speichern"_s);
    btnStandard = button(u"btnStandard"_s, u"!!Standard"_s);
    buttons->addStretch(1);
    main->addLayout(buttons);

    PanelDefault = new QWidget(PanelMain);
    PanelDefault->setObjectName(u"PanelDefault"_s);
    auto *defaults = new QFormLayout(PanelDefault);
    ed_lkz = new QLineEdit(PanelDefault);
    ed_lkz->setObjectName(u"ed_lkz"_s);
    ed_Wkz = new QLineEdit(PanelDefault);
    ed_Wkz->setObjectName(u"ed_Wkz"_s);
    defaults->addRow(TranslateW(u"!!Länderkürzel (default):"_s), ed_lkz);
    defaults->addRow(TranslateW(u"!!Währungskürzel (default):"_s), ed_Wkz);
    // Though hidden, the two edits hold the codes of the default entry: LoadData and StandardClick
    // fill them, FindDefault and SaveData read them.
    PanelDefault->hide();
    main->addWidget(PanelDefault);

    connect(btnNew, &QPushButton::clicked, this, &TFormPreiseConfig::NewClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFormPreiseConfig::DeleteClick);
    connect(btnStandard, &QPushButton::clicked, this, &TFormPreiseConfig::StandardClick);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        QString file;
        // Filter numbers start at 1. Both file types end in .txt, so only the number tells them
        // apart: 1 is ASCII, 2 is Unicode.
        int filterIndex = m_saveAsUnicode ? 2 : 1;
        const QString filter = TranslateW(
            u"!!Land und Preiscodes ASCII(*.txt)|*.txt|Land und Preiscodes Unicode(*.txt)|*.txt"_s);
        if (SaveFileDialog(this, u"txt"_s, filter, filterIndex,
                QFileInfo(GetConfig()->GetConfigFileName()).absolutePath(), QString(), file,
                ofOverwritePrompt)) {
            // the file type chosen in the dialog decides, and is offered next time
            m_saveAsUnicode = filterIndex == 2;
            SaveToFile(file, m_saveAsUnicode);
        }
    });
    connect(btnLoad, &QPushButton::clicked, this, [this] {
        QString file;
        if (OpenFileDialog(this, u"txt"_s, TranslateW(u"!!Land und Preiscodes(*.txt)|*.txt"_s),
                QFileInfo(GetConfig()->GetConfigFileName()).absolutePath(), QString(), file,
                ofFileMustExist))
            LoadFromFile(file);
    });
    connect(Grid, &QTableWidget::itemSelectionChanged, this, &TFormPreiseConfig::UpdateButtons);
    // SelectedRow goes by the current cell, which can change without the selection changing, so
    // both signals update the buttons.
    connect(Grid, &QTableWidget::currentCellChanged, this, &TFormPreiseConfig::UpdateButtons);
    InitForm();
}

TFormPreiseConfig::~TFormPreiseConfig() = default;

// Without a parent the panel comes back to the page's own form.
void TFormPreiseConfig::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormPreiseConfig::SetRateDecimals(int decimals)
{
    m_rateDecimals = decimals;
    // The cells hold finished text, so a new number of decimals shows only after the rows have
    // been filled again.
    Refresh();
}

QString TFormPreiseConfig::CurrentLanguage()
{
    return GetConfig()->GetViewerLanguage();
}

// The text is also compared with the language box's choice in AcceptCell, so it must stay the same
// text as the first entry of that box.
QString TFormPreiseConfig::AllText() const
{
    return TranslateW(u"!!Alle"_s);
}

QString TFormPreiseConfig::DefaultLand() const
{
    return ed_lkz->text();
}

QString TFormPreiseConfig::DefaultWkz() const
{
    return ed_Wkz->text();
}

// In authoring mode the list comes from the catalogue. Otherwise the quotation configuration's
// list for this kind of page is used if it has been stored, and the catalogue's list serves as the
// starting point until then.
void TFormPreiseConfig::LoadData()
{
    TZubConfig *catalogue = GetConfig();
    TZubConfig *quotation = GetSecondConfig();
    const bool authoring = catalogue->IsAuthoringMode();
    m_languages = catalogue->GetViewerLanguages(false);
    btnStandard->setVisible(PageKind == KindBase && !authoring);
    if (!authoring) {
        ed_Wkz->setText(quotation->ReadString(
            ConfigSubKey(BaseSection, u"SelectedCurrency\\Wkz"_s), QString()));
        ed_lkz->setText(quotation->ReadString(
            ConfigSubKey(BaseSection, u"SelectedCurrency\\Land"_s), QString()));
    }
    // A page of another kind gets an empty key and thus reads the catalogue's list.
    const QString key = PageKind == KindBase ? QString::fromUtf16(QuotationLandCodesKey)
        : PageKind == KindDealer             ? QString::fromUtf16(QuotationDealerLandCodesKey)
                                             : QString();
    if (!key.isEmpty() && !authoring && quotation->KeyExists(key))
        m_list.LoadFromConfig(*quotation, key);
    else
        m_list.LoadFromConfig(*catalogue, QString::fromUtf16(UserLandCodesKey));
    // The default is searched after both the codes and the list are loaded, and before Refresh,
    // which marks its row.
    FindDefault();
    Refresh();
}

void TFormPreiseConfig::SaveData()
{
    // a running cell edit ends first and keeps its value
    for (QWidget *editor = QApplication::focusWidget(); editor; editor = editor->parentWidget()) {
        if (editor->parentWidget() == Grid->viewport()) {
            // The signal makes the grid call setModelData, so the value passes the rules of
            // AcceptCell and is in the list before the list is written.
            Q_EMIT Grid->itemDelegate()->commitData(editor);
            break;
        }
    }
    TZubConfig *catalogue = GetConfig();
    if (catalogue->IsAuthoringMode()) {
        m_list.SaveToConfig(*catalogue, QString::fromUtf16(UserLandCodesKey));
        return;
    }
    // Outside authoring mode only these two kinds store anything; a page of another kind leaves
    // both configurations untouched.
    if (PageKind != KindBase && PageKind != KindDealer)
        return;
    const QString section = PageKind == KindBase ? BaseSection : DealerSection;
    TZubConfig *quotation = GetSecondConfig();
    {
        // The batch gathers the writes to the quotation configuration and ends with the block,
        // before the two codes are also written to the catalogue.
        TQuotationConfigBatch batch(*quotation);
        m_list.SaveToConfig(*quotation, ConfigSubKey(section, u"LandCodes"_s));
        quotation->WriteString(ConfigSubKey(section, u"SelectedCurrency\\Wkz"_s), ed_Wkz->text());
        quotation->WriteString(ConfigSubKey(section, u"SelectedCurrency\\Land"_s), ed_lkz->text());
    }
    catalogue->WriteString(u"USER\\Preis\\aktwkz"_s, ed_Wkz->text());
    catalogue->WriteString(u"USER\\Preis\\aktlkz"_s, ed_lkz->text());
}

// Only ever turns ok to false, so a failure reported earlier by someone else is kept.
void TFormPreiseConfig::CheckData(bool &ok, QStringList &messages)
{
    int index = -1;
    int code = 0;
    // A true result means that there is nothing to report. Otherwise index names the entry, and
    // its currency cell is made current for the user to fill in.
    if (m_list.FindRecordWithoutCurrency(index, code))
        return;
    Grid->setCurrentCell(index, ColWkz);
    messages.append(TranslateW(u"!!Währungskürzel müssen alle zugeordnet werden"_s));
    ok = false;
}

// The result is a position in the list and goes stale when entries move. An old value would lock
// and mark the wrong row.
void TFormPreiseConfig::FindDefault()
{
    m_defaultIndex = FindDefaultCurrency(m_list, ed_Wkz->text(), ed_lkz->text());
}

// Builds new items for the whole row; the grid deletes the ones they replace. The row must exist
// in both list and grid.
void TFormPreiseConfig::FillRow(int row)
{
    const TCurrencyRec &record = *m_list.GetItem(row);
    const QString language = CurrentLanguage();
    // Where the default is marked, the first column shows a check mark in place of the number;
    // elsewhere row 0 shows 1.
    const bool check = MarkDefault && (PageKind == KindBase || PageKind == KindDealer);
    const auto cell = [this, row](int column, const QString &text, Qt::Alignment align = {}) {
        auto *item = new QTableWidgetItem(text);
        if (align)
            item->setTextAlignment(align | Qt::AlignVCenter);
        Grid->setItem(row, column, item);
        return item;
    };
    QTableWidgetItem *number = cell(ColNumber, check ? QString() : QString::number(row + 1));
    number->setFlags(number->flags() & ~Qt::ItemIsEditable);
    if (check) {
        // The mark is for display only. The user changes the default with the standard button,
        // which also updates the codes.
        number->setFlags(number->flags() & ~Qt::ItemIsUserCheckable);
        number->setCheckState(row == m_defaultIndex ? Qt::Checked : Qt::Unchecked);
    }
    cell(ColLand, record.Land);
    cell(ColCountry, record.CountryTxt.GetText(language));
    cell(ColWkz, record.Wkz);
    // every decimal the rate has, at least the page's: a rate of 1.0837
    // shows as it is kept
    cell(ColRate, MoneyEditText(record.Rate(), m_rateDecimals).rightJustified(8),
        Qt::AlignRight);
    cell(ColText, record.Text);
    cell(ColLanguage, record.Spk.isEmpty() ? AllText() : record.Spk);
    cell(ColTax, MoneyEditText(record.TaxRate, 2), Qt::AlignRight);
}

void TFormPreiseConfig::Refresh()
{
    // The former value comes back when the function is left, even by an exception, so nested use
    // does not end the outer filling early.
    QScopedValueRollback filling(m_filling, true);
    const int current = Grid->currentRow();
    Grid->setRowCount(m_list.Count());
    for (int row = 0; row < m_list.Count(); ++row)
        FillRow(row);
    const int scale = logicalDpiX();
    const int widths[ColumnCount]
        = { 30, 50, WideLayout ? 135 : 100, 40, 70, WideLayout ? 115 : 85, 55, 65 };
    // The widths are meant for 96 dpi. At 144 dpi a width of 135 becomes 135 * 144 / 96 = 202;
    // multiplying first keeps the whole-number division from cutting the factor 1.5 down to 1.
    for (int c = 0; c < ColumnCount; ++c)
        Grid->setColumnWidth(c, widths[c] * scale / 96);
    Grid->setColumnHidden(ColTax, WideLayout);
    // The former row is selected again only if the list still reaches that far, for example not
    // after a shorter file was loaded.
    if (current >= 0 && current < m_list.Count())
        Grid->setCurrentCell(current, qMax(0, Grid->currentColumn()));
    UpdateButtons();
}

// Gives -1 when no row is current, which the callers test before they use the list.
int TFormPreiseConfig::SelectedRow() const
{
    const int row = Grid->currentRow();
    return row >= 0 && row < m_list.Count() ? row : -1;
}

void TFormPreiseConfig::SelectRow(int row)
{
    Grid->setCurrentCell(row, ColLand);
}

void TFormPreiseConfig::UpdateButtons()
{
    const int row = SelectedRow();
    // On the base page the default entry cannot be deleted, since the stored codes would then name
    // an entry that is gone. DeleteClick tests the same rule again.
    btnDelete->setEnabled(row >= 0 && !(PageKind == KindBase && row == m_defaultIndex));
    btnSave->setEnabled(m_list.Count() > 0);
}

void TFormPreiseConfig::NewClick()
{
    // A new entry starts without a country code, and codes must be unique, so a second one is not
    // added until the first has been given its code.
    if (m_list.HasLand(QString()))
        return;
    auto record = std::make_unique<TCurrencyRec>();
    // A rate of 1 leaves amounts unchanged until the user enters another.
    record->SetRate(1);
    record->TaxRate = 0;
    record->Visible = true;
    m_list.Add(std::move(record));
    Refresh();
    Grid->scrollToBottom();
    SelectRow(m_list.Count() - 1);
}

void TFormPreiseConfig::DeleteClick()
{
    const int row = SelectedRow();
    if (row < 0 || (PageKind == KindBase && row == m_defaultIndex))
        return;
    m_list.Delete(row);
    // Deleting shifts the entries behind it: with the default in row 3, deleting row 1 moves it to
    // row 2.
    FindDefault();
    Refresh();
}

void TFormPreiseConfig::StandardClick()
{
    // An empty list gets one first entry in EUR without a country code, and the two codes are set
    // to match it, so that FindDefault can find it.
    if (m_list.Count() == 0) {
        if (!m_list.HasLand(QString())) {
            m_list.AddSimple(QString(), u"EUR"_s, TranslateW(u"!!auf Anfrage"_s), QString(), true);
        }
        ed_Wkz->setText(u"EUR"_s);
        ed_lkz->setText(QString());
        FindDefault();
        Refresh();
        return;
    }
    const int row = SelectedRow();
    if (row < 0) {
        NotifyUser(TranslateW(u"!!Kein Datensatz markiert"_s), mtInformation);
        return;
    }
    if (PageKind == KindBase && row == m_defaultIndex)
        return;
    const TCurrencyRec &record = *m_list.GetItem(row);
    // An entry without a currency cannot become the default, since the currency code is part of
    // what identifies it.
    if (record.Wkz.isEmpty())
        return;
    ed_Wkz->setText(record.Wkz);
    ed_lkz->setText(record.Land);
    FindDefault();
    Refresh();
    // The rates in the list are not recalculated for the new default, which is why the user is
    // asked to set them again.
    NotifyUser(
        TranslateW(u"!!Es wurde die Grundeinstellungen in der Preiskonfiguration geändert."_s)
            + u'\n' + TranslateW(u"!!Bitte legen Sie die Währungsumrechnungen neu fest"_s),
        mtInformation);
    // Called last, so the receiver finds the codes, the default row and the grid already changed.
    if (OnDefaultChanged)
        OnDefaultChanged(this);
}

void TFormPreiseConfig::LoadFromFile(const QString &fileName)
{
    bool unicode = false;
    try {
        LoadCurrencyFile(fileName, MaxLandLength, MaxWkzLength, m_list, unicode);
    } catch (...) {
        FindDefault();
        Refresh();
        throw;
    }
    // The format of the loaded file becomes the one offered for the next save; after a failed load
    // the former choice stays.
    m_saveAsUnicode = unicode;
    FindDefault();
    Refresh();
}

void TFormPreiseConfig::SaveToFile(const QString &fileName, bool unicode)
{
    SaveCurrencyFile(fileName, m_list, unicode);
    m_saveAsUnicode = unicode;
}

// Decides for the delegate whether a cell opens, and rejects rows outside the list.
bool TFormPreiseConfig::IsCellEditable(int row, int column)
{
    if (column == ColNumber || row < 0 || row >= m_list.Count())
        return false;
    // The default entry is found by its country and currency codes, so changing them here would
    // cut it off from the stored default; its rate is locked as well. Its name, text, language and
    // tax stay open, and authoring mode locks none of them.
    if (!GetConfig()->IsAuthoringMode() && row == m_defaultIndex
        && (column == ColLand || column == ColWkz || column == ColRate))
        return false;
    return true;
}

// False means that the value was refused and neither the record nor the row has changed. True
// means that the record holds it and the row shows it.
bool TFormPreiseConfig::AcceptCell(int row, int column, const QVariant &value)
{
    TCurrencyRec *record = m_list.GetItem(row);
    if (!record)
        return false;
    switch (column) {
    case ColLand: {
        const QString land = value.toString().left(MaxLandLength);
        const int other = m_list.IndexOfLand(land);
        // The entry's own row does not count as a duplicate, so confirming an unchanged code
        // passes. The comparison uses the shortened code, because that is what would be stored.
        if (other >= 0 && other != row) {
            NotifyUser(TranslateW(u"!!Länderkürzel bereits vorhanden"_s), mtInformation);
            return false;
        }
        record->Land = land;
        break;
    }
    case ColCountry:
        record->CountryTxt = value.value<TZubMultiSprache>();
        break;
    case ColWkz: {
        const QString wkz = value.toString().left(MaxWkzLength);
        if (wkz.isEmpty()) {
            NotifyUser(TranslateW(u"!!Währungskürzel müssen zugeordnet werden"_s), mtInformation);
            return false;
        }
        record->Wkz = wkz;
        break;
    }
    case ColRate:
        record->SetRate(DecimalOfCell(value));
        break;
    case ColText:
        record->Text = value.toString();
        break;
    case ColLanguage: {
        const QString language = value.toString();
        // An empty choice is refused and not taken for all languages; only the entry with that
        // text clears the language.
        if (language.isEmpty())
            return false;
        record->Spk = language == AllText() ? QString() : language;
        break;
    }
    case ColTax:
        record->TaxRate = DecimalOfCell(value);
        break;
    default:
        return false;
    }
    QScopedValueRollback filling(m_filling, true);
    // The whole row is filled from the record, so the cell shows the value as it was stored,
    // shortened or formatted, and not as it was typed.
    FillRow(row);
    return true;
}
