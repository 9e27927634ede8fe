#include "partslist/widgets/zub_info_panel.h"

#include "catalogue/zub_data_dictionary.h"
#include "catalogue/zub_field_types.h"
#include "catalogue/zub_parts_list_layout.h"
#include "config/zub_config.h"
#include "ui/zub_translate.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormInfoPanel::TFormInfoPanel(QWidget *owner, TSearchCallback callback)
    : QDialog(owner)
    , m_callback(std::move(callback))
{
    setObjectName(u"FormInfoPanel"_s);
    setWindowTitle(TranslateW(u"!!In Stückliste suchen..."_s));
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(TranslateW(u"!!Geben Sie Ihren Suchbegriff im entsprechenden Feld ein."_s), this);
    m_title->setObjectName(u"QKTitle"_s);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(u"GridSuche"_s);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_btnGoTo = new QPushButton(TranslateW(u"!!Suche starten"_s), this);
    m_btnGoTo->setObjectName(u"BtnGoTo"_s);
    m_btnGoTo->setDefault(true);
    m_btnGoTo->setMinimumWidth(113);
    m_btnNext = new QPushButton(TranslateW(u"!!Weitersuchen"_s), this);
    m_btnNext->setObjectName(u"BtnNext"_s);
    m_btnNext->setMinimumWidth(113);
    m_btnNext->setEnabled(false);
    m_btnClose = new QPushButton(TranslateW(u"!!Schließen"_s), this);
    m_btnClose->setObjectName(u"BtnClose"_s);
    buttons->addWidget(m_btnGoTo);
    buttons->addWidget(m_btnNext);
    buttons->addWidget(m_btnClose);
    layout->addLayout(buttons);
    connect(m_btnGoTo, &QPushButton::clicked, this, [this]() { RunSearch(true); });
    connect(m_btnNext, &QPushButton::clicked, this, [this]() { RunSearch(false); });
    connect(m_btnClose, &QPushButton::clicked, this, [this]() { done(QDialog::Accepted); });
}

TFormInfoPanel::~TFormInfoPanel() = default;

void TFormInfoPanel::LoadFields(TZubConfig *config, const QString &layoutName)
{
    if (!config)
        return;
    TStuecklistenDescription description;
    config->GetStuecklistenDescription(description);
    const TEbenenDaten *level = description.FindEbene(layoutName);
    if (!level)
        return;
    TZubDataBaseDescription dictionaryCopy;
    config->GetDataBaseDescription(dictionaryCopy);
    const TZubDataBaseDescription *dictionary = &dictionaryCopy;
    const QString language = GetLanguage();
    for (int i = 0; i < level->Count(); ++i) {
        const TStuecklistenFeld *field = level->GetFeld(i);
        if (!field || !field->Visible)
            continue;
        const QString table = field->GetTableName();
        const QString name = field->GetFieldName();
        const TZubDataBaseField *entry
            = dictionary ? dictionary->FindField(table, name) : nullptr;
        QString caption = field->StdText ? QString() : field->Caption.GetText(language);
        if (caption.isEmpty() && entry)
            caption = entry->GetCaption(language);
        if (caption.isEmpty())
            caption = name;
        AddField(table, name, caption, entry ? entry->Type() : FeldTyp::String);
        if (entry && m_items.back())
            m_items.back()->Field = *entry;
    }
    FitHeight();
}

void TFormInfoPanel::AddField(
    const QString &table, const QString &field, const QString &caption, quint8 dataType)
{
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    auto *label = new QTableWidgetItem(caption);
    label->setFlags(Qt::ItemIsEnabled);
    label->setBackground(palette().button());
    label->setForeground(Qt::black);
    m_grid->setItem(row, 0, label);
    if (dataType == FeldTyp::Preis || dataType == FeldTyp::Zusatzgrafik) {
        auto *cell = new QTableWidgetItem();
        cell->setFlags(Qt::NoItemFlags);
        m_grid->setItem(row, 1, cell);
        m_items.push_back(nullptr);
        return;
    }
    auto info = std::make_unique<TItemInfo>();
    info->TableName = table;
    info->Field.SetName(field);
    info->Field.SetType(dataType);
    auto *edit = new QLineEdit(m_grid);
    edit->setObjectName(u"Edit_"_s + field);
    connect(edit, &QLineEdit::textChanged, this,
        [this, row](const QString &text) { m_items.at(size_t(row))->SearchText = text; });
    connect(edit, &QLineEdit::returnPressed, this, [this, row]() {
        if (row + 1 < m_grid->rowCount())
            m_grid->setCurrentCell(row + 1, 1);
    });
    m_grid->setCellWidget(row, 1, edit);
    m_items.push_back(std::move(info));
}

void TFormInfoPanel::SetSearchText(int row, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_grid->cellWidget(row, 1)))
        edit->setText(text);
}

QStringList TFormInfoPanel::SearchTexts() const
{
    QStringList texts;
    for (const auto &item : m_items)
        texts.append(item ? item->SearchText : QString());
    return texts;
}

bool TFormInfoPanel::RunSearch(bool start)
{
    const bool found = m_callback ? m_callback(start, SearchTexts()) : false;
    m_btnNext->setEnabled(found);
    return found;
}

void TFormInfoPanel::FitHeight()
{
    m_grid->resizeColumnToContents(0);
    int height = 0;
    for (int r = 0; r < m_grid->rowCount(); ++r)
        height += m_grid->rowHeight(r);
    if (m_grid->rowCount() < 7)
        m_grid->setFixedHeight(height + 2 * m_grid->frameWidth());
}

#include "moc_zub_info_panel.cpp"
