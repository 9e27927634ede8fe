/*
 * Lists the catalogue rows for the places of one substitution hit and reports which row is
 * selected. The caller first runs SettingsChanged, which empties the grid and sets up its columns,
 * then hands over the search values and places, and calls ShowPlaces to fill the grid. Columns and
 * rows share m_resultLayout, so a changed layout needs a new Setup before rows are added.
 */
#include "relatedinfo/widgets/zub_subst_verwendung_dlg.h"

#include "search/zub_base_search.h"

#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TSubstVerwendungDlg::TSubstVerwendungDlg(QWidget *owner)
    : TZubSuchFormWithResultGrid(owner)
    , m_resultLayout(std::make_unique<TStuecklistenFelder>())
{
    setObjectName(u"SubstVerwendungDlg"_s);
    setWindowFlag(Qt::Window);
    SetCaption(TranslateW(u"!!Verwendung im Katalog"_s));
    QWidget *main = MainPanel();
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    panelResult = new QWidget(main);
    panelResult->setObjectName(u"panelResult"_s);
    layout->addWidget(panelResult, 1);
    auto *buttonPanel = new QWidget(main);
    buttonPanel->setObjectName(u"ButtonPanel"_s);
    auto *buttons = new QHBoxLayout(buttonPanel);
    buttons->addStretch();
    OKBtn = Translated(new QPushButton(buttonPanel), u"!!Suche starten"_s);
    OKBtn->setObjectName(u"OKBtn"_s);
    CancelBtn = Translated(new QPushButton(buttonPanel), u"!!Abbrechen"_s);
    CancelBtn->setObjectName(u"CancelBtn"_s);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addWidget(buttonPanel);
    connect(CancelBtn, &QPushButton::clicked, this, &TSubstVerwendungDlg::reject);

    // Needs the panel and the start button, so it follows their creation. The configuration may be
    // missing here; SettingsChanged reads the columns again later.
    CreateResultGrid(panelResult, OKBtn, false);
    if (TZubConfig *config = SafeConfig())
        config->ReadStuecklistenFelder(u"DATABASE\\Suchfelder"_s, *m_resultLayout);
}

TSubstVerwendungDlg::~TSubstVerwendungDlg() = default;

void TSubstVerwendungDlg::SettingsChanged()
{
    ClearResults();
    TZubConfig *config = SafeConfig();
    if (!config || !DatabaseConnected())
        return;
    m_grid->SetConfig(config);
    m_grid->SetVisObject(SafeVis());
    m_grid->SetDatabase(SafeDbs());
    m_grid->Language = DatabaseLanguage();
    config->ReadStuecklistenFelder(u"DATABASE\\Suchfelder"_s, *m_resultLayout);
    // Special columns go before the count is checked: a configured layout made up of nothing else
    // ends up empty and gets the catalogue defaults.
    RemoveSpecialColumns(m_resultLayout.get());
    if (m_resultLayout->Count() == 0)
        AddDefaultSearchFields(*config, *m_resultLayout, u"Catalog"_s, true);
    m_grid->Setup(m_resultLayout.get(), true, false, false);
    // Filled on the first successful call and kept afterwards, unlike the result columns, which
    // are read anew each time.
    if (m_searchFields.Count() == 0)
        AddDefaultSearchFields(*config, m_searchFields, u"Catalog"_s, false);
    m_grid->SettingsChanged();
}

// Does not call ClearResults itself. When the dialog is reused, SettingsChanged has to come first,
// or the rows of the previous hit are not cleared by this class.
int TSubstVerwendungDlg::ShowPlaces()
{
    // The words to highlight are set before the rows are added.
    m_grid->SetSearchWords(m_searchValues);
    m_grid->SettingsChanged();
    int added = 0;
    for (int i = 0; i < m_places.Count(); ++i) {
        const TSubstEinbauort *place = m_places.GetItem(i);
        // Sums what each place contributed: returned values of 1, 0 and 1 give 2, although three
        // places were given.
        added += AddPartResult(*m_resultLayout, place->K_VARI, place->K_VER, place->K_LFDNR);
    }
    FireCountChanged();
    return added;
}

bool TSubstVerwendungDlg::SelectedPlace(QString &kVari, QString &kVer, QString &kLfdnr)
{
    return GetSelectedPart(kVari, kVer, kLfdnr);
}

#include "moc_zub_subst_verwendung_dlg.cpp"
