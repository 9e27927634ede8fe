/*
 * Fills a dialog from a page item and writes the input back only on confirmation. Each entry of
 * the type box carries its row in AvailSearchPages() as data, since the box leaves out unavailable
 * types and its positions can differ from the table's rows. Picking a type replaces the title with
 * that type's default caption, which loading an item suppresses. The function at the end hooks the
 * dialog into the page list and calls SetItem before the modal loop, so that Confirm has an item
 * to write to.
 */
#include "search/widgets/zub_page_configuration_edit.h"

#include "search/zub_base_search.h"
#include "search/zub_page_configuration.h"

#include "config/zub_config.h"
#include "foundation/gui/zub_wide_gui.h"
#include "controls/zub_sprach_edit.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TPageConfigurationEdit::TPageConfigurationEdit(TZubConfig &config, QWidget *owner)
    : TConfigItemEdit(owner)
    , m_config(config)
{
    setObjectName(u"PageConfigurationEdit"_s);
    SetCaptionTranslated(this, u"!!Auswahl"_s);
    auto *layout = new QVBoxLayout(this);
    auto *title = Translated(new QLabel(this), u"!!Konfiguration Registerkarte"_s);
    title->setObjectName(u"PanelTitle"_s);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    cbxPageId = new QComboBox(this);
    cbxPageId->setObjectName(u"cbxPageId"_s);
    EditTitle = new TQKSprachEdit(this);
    EditTitle->setObjectName(u"EditTitle"_s);
    form->addRow(TranslateW(u"!!Registerkarte:"_s), cbxPageId);
    form->addRow(TranslateW(u"!!Titel:"_s), EditTitle);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    OKBtn = Translated(new QPushButton(this), u"!!OK"_s);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn = Translated(new QPushButton(this), u"!!Abbrechen"_s);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    // the available page types, each with its row in the table of types
    const auto &rows = AvailSearchPages();
    // With three rows of which row 1 is unavailable, the box gets positions 0 and 1 with the data
    // 0 and 2.
    for (int i = 0; i < int(rows.size()); ++i) {
        if (IsSearchPageAvailable(config, rows[size_t(i)].PageId))
            cbxPageId->addItem(TranslateW(rows[size_t(i)].Name), i);
    }
    // Qt selects the first entry added to an empty box; -1 undoes that, so Confirm refuses until a
    // type is picked.
    cbxPageId->setCurrentIndex(-1);
    for (const QString &code : config.GetViewerLanguages(false))
        EditTitle->SetLanguageText(code, QString());
    EditTitle->SelectLanguage(config.GetViewerLanguage());

    // Connected after the box is filled, so that the selection changes above don't run
    // TypeChanged.
    connect(cbxPageId, &QComboBox::currentIndexChanged, this, &TPageConfigurationEdit::TypeChanged);
    connect(OKBtn, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

void TPageConfigurationEdit::SetItem(TConfigItem *item)
{
    TConfigItemEdit::SetItem(item);
    auto *page = dynamic_cast<TPageConfigurationItem *>(item);
    if (!page)
        return;
    m_loading = true;
    // A row of -1, or a row the box doesn't offer, leaves nothing selected and the box enabled, so
    // a type can still be picked.
    const int row = SearchPageIndex(m_config, page->PageId, false);
    cbxPageId->setCurrentIndex(row >= 0 ? cbxPageId->findData(row) : -1);
    if (cbxPageId->currentIndex() >= 0)
        cbxPageId->setEnabled(false); // an existing element keeps its type
    // The missing languages go into a copy; the item's own title stays as it was if the user
    // cancels.
    TZubMultiSprache title = page->Title;
    title.AddMissingLanguages(m_config.GetViewerLanguages(false));
    EditTitle->AssignValue(title);
    m_loading = false;
}

void TPageConfigurationEdit::TypeChanged(int index)
{
    // A cleared selection has no data, and toInt() would turn that into row 0.
    if (m_loading || index < 0)
        return;
    const int row = cbxPageId->itemData(index).toInt();
    TZubMultiSprache title;
    const QString caption = AvailSearchPages()[size_t(row)].TabCaption;
    for (const QString &code : m_config.GetViewerLanguages(false))
        title.SetText(code, TranslateW(caption, code));
    EditTitle->AssignValue(title);
}

bool TPageConfigurationEdit::Confirm()
{
    if (cbxPageId->currentIndex() < 0) {
        WideMessageBox(this, TranslateW(u"!!Das Feld darf nicht leer sein"_s), QString(),
            MB_OK | MB_ICONWARNING);
        return false;
    }
    if (auto *page = dynamic_cast<TPageConfigurationItem *>(Item())) {
        const int row = cbxPageId->currentData().toInt();
        page->PageId = AvailSearchPages()[size_t(row)].PageId;
        page->Title = EditTitle->Value();
    }
    accept();
    return true;
}

void RegisterSearchPageWidgets()
{
    // The configuration comes from the item or else from its owner list; with neither, the edit
    // reports false and no dialog opens.
    TPageConfigurationList::SetItemEditor([](TPageConfigurationItem &item, QWidget *owner) {
        auto *config = dynamic_cast<TZubConfig *>(item.Config);
        if (!config && item.OwnerList())
            config = dynamic_cast<TZubConfig *>(item.OwnerList()->Config());
        if (!config)
            return false;
        TPageConfigurationEdit dialog(*config, owner);
        dialog.SetItem(&item);
        return dialog.ShowModal() == QDialog::Accepted;
    });
}

#include "moc_zub_page_configuration_edit.cpp"
