#include "exchange/widgets/zub_import_field_panel.h"

#include "exchange/widgets/zub_import_format_page.h"

#include "authoring/widgets/zub_select_field_dialog.h"
#include "config/zub_config.h"
#include "controls/zub_auto_complete.h"
#include "controls/zub_base_select.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_data_dictionary.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

const QString TextIdEntry = u"Text-ID"_s;

} // namespace

// --- base ---------------------------------------------------------------------------------

TFormFormatExcelPanelBase::TFormFormatExcelPanelBase(QWidget *owner)
    : TZubForm(owner)
{
}

void TFormFormatExcelPanelBase::ShowField(const TExcelUmsetzFeld &entry)
{
    Q_UNUSED(entry);
}

void TFormFormatExcelPanelBase::StoreToField(TExcelUmsetzFeld &entry)
{
    Q_UNUSED(entry);
}

void TFormFormatExcelPanelBase::FillLanguageBoxes() { }

void TFormFormatExcelPanelBase::SetGroupEnabled(bool enabled)
{
    Q_UNUSED(enabled);
}

void TFormFormatExcelPanelBase::UpdateLanguageBoxes() { }

void TFormFormatExcelPanelBase::SetFieldWidth(int width)
{
    Q_UNUSED(width);
}

TFormFormatExcel *TFormFormatExcelPanelBase::GetOwnerPage() const
{
    for (QObject *owner = parent(); owner; owner = owner->parent())
        if (auto *page = qobject_cast<TFormFormatExcel *>(owner))
            return page;
    return nullptr;
}

void TFormFormatExcelPanelBase::FieldChanged()
{
    if (TFormFormatExcel *page = GetOwnerPage())
        page->SaveScreenDataToObjects();
    else
        UpdateLanguageBoxes();
}

// --- database fields ------------------------------------------------------------------------

TFormFormatExcelPanelForDatabase::TFormFormatExcelPanelForDatabase(QWidget *owner)
    : TFormFormatExcelPanelBase(owner)
{
    setObjectName(u"FormFormatExcelPanelForDatabase"_s);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    GroupBoxFields = Translated(new QGroupBox(PanelMain), u"!!Datenbankfelder"_s);
    GroupBoxFields->setObjectName(u"GroupBoxFields"_s);
    mainLayout->addWidget(GroupBoxFields);
    auto *grid = new QGridLayout(GroupBoxFields);
    LbSpracheDb = Translated(new QLabel(GroupBoxFields), u"!!Sprache"_s);
    LbSpracheDb->setObjectName(u"LbSpracheDb"_s);
    grid->addWidget(LbSpracheDb, 0, 2);
    for (int i = 0; i < 3; ++i) {
        auto *edit = new TQKButtonEdit(GroupBoxFields);
        edit->setObjectName(u"ComboEdit"_s + QString::number(i + 1));
        edit->SetButtonVisible(true);
        edit->Button()->setIcon(GetNamedIcon(u"ImgDb_12"_s));
        auto *clear = new QToolButton(GroupBoxFields);
        clear->setObjectName(u"ClearButton"_s + QString::number(i + 1));
        clear->setIcon(GetNamedIcon(u"ImgDelete_12"_s));
        clear->setFocusPolicy(Qt::NoFocus);
        auto *box = new TQKSprachSelect(GroupBoxFields);
        box->setObjectName(u"ComboBox"_s + QString::number(i + 1));
        grid->addWidget(edit, i + 1, 0);
        grid->addWidget(clear, i + 1, 1);
        grid->addWidget(box, i + 1, 2);
        ComboEdits[std::size_t(i)] = edit;
        ClearButtons[std::size_t(i)] = clear;
        ComboBoxes[std::size_t(i)] = box;
        connect(edit, &TQKButtonEdit::ButtonClicked, this, [this, i] { ChooseField(i); });
        connect(edit, &QLineEdit::textEdited, this, [this] { FieldChanged(); });
        connect(clear, &QToolButton::clicked, this, [this, i] { ClearField(i); });
        connect(box, &QComboBox::activated, this, [this] { FieldChanged(); });
    }
    grid->setColumnStretch(0, 1);
    EmbedPanel(PanelMain, this);
}

void TFormFormatExcelPanelForDatabase::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

double TFormFormatExcelPanelForDatabase::DatabaseVersion()
{
    TZubConfig *config = GetConfig();
    return config ? config->GetDatabaseVersion() : 0;
}

QString TFormFormatExcelPanelForDatabase::GetSelectedLanguage(const TQKSprachSelect *box)
{
    return box->currentIndex() > 0 ? box->itemText(box->currentIndex()) : QString();
}

void TFormFormatExcelPanelForDatabase::SelectLanguage(TQKSprachSelect *box, const QString &language)
{
    int index = 0;
    if (!language.isEmpty())
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i) == language)
                index = i;
    box->setCurrentIndex(box->count() > 0 ? index : -1);
}

void TFormFormatExcelPanelForDatabase::FillLanguageBox(TQKSprachSelect *box)
{
    TZubConfig *config = GetConfig();
    QStringList codes { QString() };
    const auto add = [&codes](const QStringList &languages) {
        for (const QString &code : languages)
            if (!code.isEmpty() && !codes.contains(code))
                codes.append(code);
    };
    if (LanguageSources & LanguageSourceViewer)
        add(config->GetViewerLanguages(false));
    if (LanguageSources & LanguageSourceDataBase)
        add(config->GetDataBaseLanguages());
    if (LanguageSources & LanguageSourceDoku)
        add(config->GetDokuLanguages());
    if (config->GetDatabaseVersion() >= 5.4)
        codes.append(TextIdEntry);
    QStringList descriptions;
    for (const QString &code : codes)
        descriptions.append(code.isEmpty() || code == TextIdEntry
                ? code
                : TZubConfig::GetLanguageText(code, false));
    const QString selected = GetSelectedLanguage(box);
    box->SetLanguages(codes, descriptions);
    SelectLanguage(box, selected);
}

void TFormFormatExcelPanelForDatabase::FillLanguageBoxes()
{
    for (TQKSprachSelect *box : ComboBoxes)
        FillLanguageBox(box);
}

void TFormFormatExcelPanelForDatabase::ShowField(const TExcelUmsetzFeld &entry)
{
    for (std::size_t i = 0; i < 3; ++i) {
        ComboEdits[i]->clear();
        SelectLanguage(ComboBoxes[i], QString());
    }
    const int shown = std::min(3, int(entry.DatenbankFelder.size()));
    for (int i = 0; i < shown; ++i) {
        ComboEdits[std::size_t(i)]->setText(entry.DatenbankFelder[i]);
        SelectLanguage(ComboBoxes[std::size_t(i)], entry.GetFieldLanguage(i));
    }
}

void TFormFormatExcelPanelForDatabase::StoreToField(TExcelUmsetzFeld &entry)
{
    for (std::size_t i = 0; i < 3; ++i)
        if (!ComboEdits[i]->text().isEmpty())
            entry.AddDatabaseField(ComboEdits[i]->text(), GetSelectedLanguage(ComboBoxes[i]));
}

void TFormFormatExcelPanelForDatabase::SetGroupEnabled(bool enabled)
{
    m_groupEnabled = enabled;
    for (std::size_t i = 0; i < 3; ++i) {
        ComboEdits[i]->setEnabled(enabled);
        ClearButtons[i]->setEnabled(enabled);
    }
    LbSpracheDb->setEnabled(enabled);
    // UpdateLanguageBoxes enables the boxes of multilingual fields again.
    if (!enabled)
        for (TQKSprachSelect *box : ComboBoxes)
            box->setEnabled(false);
}

void TFormFormatExcelPanelForDatabase::UpdateLanguageBoxes()
{
    TZubConfig *config = GetConfig();
    const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
    for (std::size_t i = 0; i < 3; ++i) {
        TQKSprachSelect *box = ComboBoxes[i];
        const TZubDataBaseField *field
            = dictionary->GetDescription()->FindFieldDotted(ComboEdits[i]->text().trimmed());
        const bool multilingual = field && field->MultiLanguage;
        box->setEnabled(multilingual && m_groupEnabled);
        if (!multilingual)
            SelectLanguage(box, QString());
        QPalette colours = box->palette();
        colours.setColor(
            QPalette::Base, palette().color(multilingual ? QPalette::Base : QPalette::Button));
        box->setPalette(colours);
    }
}

void TFormFormatExcelPanelForDatabase::SetFieldWidth(int width)
{
    const int boxWidth = ComboBoxes[0]->width();
    for (TQKButtonEdit *edit : ComboEdits)
        edit->setMinimumWidth(std::max(0, width - boxWidth));
}

QStringList TFormFormatExcelPanelForDatabase::OfferedTables() const
{
    TFormFormatExcel *page = GetOwnerPage();
    const double version = const_cast<TFormFormatExcelPanelForDatabase *>(this)->DatabaseVersion();
    QStringList tables = ImportTablesOfKinds(page ? page->ImportKinds() : 0, version);
    if (page)
        tables += page->ExtraTables;
    return tables;
}

void TFormFormatExcelPanelForDatabase::ChooseField(int index)
{
    TQKButtonEdit *edit = ComboEdits[std::size_t(index)];
    QString chosen = edit->text();
    if (ShowSelectFieldDialog(*GetConfig(), OfferedTables(), edit->text(),
            ImportFieldTypes(DatabaseVersion()), false, nullptr, true, false, chosen)
        && !chosen.isEmpty())
        edit->setText(chosen);
    FieldChanged();
}

void TFormFormatExcelPanelForDatabase::ClearField(int index)
{
    ComboEdits[std::size_t(index)]->clear();
    FieldChanged();
}
