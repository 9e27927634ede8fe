/*
 * Adds a substitution display to a search form with a result grid and opens the places of a hit in
 * the parts list. Selecting an entry goes through EntrySelected, which shows the hit's graph and
 * divides the splitter, or hides the display for other entries. Opening a row or clicking the
 * anchor in the graph leads to OpenSubstHit, which goes straight to a single place or lists
 * several in the usage dialog. BuildSubstResults must have run before there is a display; until
 * then the methods that touch it do nothing with it.
 */
#include "relatedinfo/widgets/zub_such_with_subst.h"

#include "relatedinfo/widgets/zub_subst_verwendung_dlg.h"
#include "search/zub_base_search.h"
#include "search/zub_subst_search.h"

#include "config/zub_config.h"
#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"
#include "ui/zub_interaction.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

TZubSuchWithSubst::TZubSuchWithSubst(QWidget *owner)
    : TZubSuchFormWithResultGrid(owner)
{
}

TZubSuchWithSubst::~TZubSuchWithSubst() = default;

void TZubSuchWithSubst::CreateSubstResultGrid(
    QWidget *panel, QAbstractButton *startButton, bool multiSelect)
{
    CreateResultGrid(panel, startButton, multiSelect);
    // Decides at the moment of opening, since one grid can hold substitution hits and other
    // entries; the latter take the base form's way.
    m_grid->OnOpenResult = [this](TFormSearchResultGrid &) {
        if (SelectedSubstHit())
            OpenSubstHit();
        else
            OpenSelected();
    };
}

TZubSuchWithSubst::TSubstResultParts TZubSuchWithSubst::BuildSubstResults(
    QWidget *parent, QAbstractButton *startButton, const QMargins &margins, bool atMostHalf)
{
    TSubstResultParts parts;
    parts.Lower = new QWidget(parent);
    parts.Lower->setObjectName(u"PanelUnten"_s);
    auto *lowerLayout = new QVBoxLayout(parts.Lower);
    lowerLayout->setContentsMargins(margins);
    parts.Splitter = new QSplitter(Qt::Vertical, parts.Lower);
    parts.Splitter->setObjectName(u"Splitter2"_s);
    lowerLayout->addWidget(parts.Splitter);
    parts.Results = new QWidget(parts.Splitter);
    parts.Results->setObjectName(u"PanelResult"_s);
    parts.Display = new QWidget(parts.Splitter);
    parts.Display->setObjectName(u"SearchResult"_s);
    auto *displayLayout = new QVBoxLayout(parts.Display);
    displayLayout->setContentsMargins(0, 0, 0, 0);
    parts.Splitter->setStretchFactor(0, 1);
    parts.Splitter->setStretchFactor(1, 0);
    CreateSubstResultGrid(parts.Results, startButton, false);

    // Stored before HideSubstDisplay, which works on m_lower and would return at once if it were
    // still empty.
    m_lower = parts;
    m_displayAtMostHalf = atMostHalf;
    m_display = new TRelatedInfoSubstForm(this);
    m_display->EmbedInto(parts.Display);
    m_display->OnAnchorIconClick = [this](QObject *, TSubstBlock *) { OpenSubstHit(); };
    m_display->OnAnchorBlockClick = [this](QObject *, TSubstBlock *) { OpenSubstHit(); };
    HideSubstDisplay();
    return parts;
}

void TZubSuchWithSubst::HideSubstDisplay()
{
    if (!m_lower.Display)
        return;
    m_lower.Display->hide();
    // Handle 1 lies between the grid and the display; hidden with it, so that no loose bar remains
    // below the grid.
    m_lower.Splitter->handle(1)->hide();
}

void TZubSuchWithSubst::ClearResults()
{
    TZubSuchFormWithResultGrid::ClearResults();
    if (m_display) {
        m_display->Clear();
        HideSubstDisplay();
    }
}

void TZubSuchWithSubst::EntrySelected(QObject *sender, TResultEntryInfo &entry)
{
    TZubSuchFormWithResultGrid::EntrySelected(sender, entry);
    if (!m_display)
        return;
    const TSubstSearch *hit = entry.Subst.get();
    // An entry without a hit, or a hit without a set, has no chain to draw, so the old one is
    // cleared and the grid gets the space back.
    if (!hit || !hit->HasSet()) {
        m_display->Clear();
        HideSubstDisplay();
        return;
    }
    m_display->ShowForSearchResult(*hit);
    TQKStringGrid *grid = m_grid->Grid();
    // Room for the header, one row, the horizontal scroll bar and the frame. sizeHintForRow gives
    // -1 when there is no row, hence the lower bound of 1. A header of 24, a row of 20, a bar of
    // 16 and a frame of 1 make 62.
    const int gridMinimum = grid->header()->height() + std::max(1, grid->sizeHintForRow(0))
        + grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth();
    QSplitter *splitter = m_lower.Splitter;
    const int available = splitter->height() - splitter->handleWidth();
    // With 400 available, a grid minimum of 62 and a preferred height of 300, the first limit
    // leaves 300. If the lower panel is 420 high and the half limit applies, 210 remain and the
    // grid gets 190. In a very low window the difference turns negative and is raised to 0 below.
    int height = std::min(m_display->PreferredHeight(), available - gridMinimum);
    if (m_displayAtMostHalf)
        height = std::min(height, m_lower.Lower->height() / 2);
    height = std::max(0, height);
    // Lifts the limit of 0 that TFormSubstSuche::StopSearch sets; without this the display would
    // stay folded after a stopped search.
    m_lower.Display->setMaximumHeight(QWIDGETSIZE_MAX);
    m_lower.Display->show();
    splitter->handle(1)->show();
    splitter->setSizes({ std::max(0, available - height), height });
    // The grid has just become lower, so the selected row may have slipped out of view.
    if (grid->currentIndex().isValid())
        grid->scrollTo(grid->currentIndex());
}

const TSubstSearch *TZubSuchWithSubst::SelectedSubstHit()
{
    TResultEntryInfo *entry = nullptr;
    QString type;
    if (!GetSelectedEntry(entry, type) || !entry || type != u"ImgSubst"_s)
        return nullptr;
    // The entry keeps the hit, so the pointer must not be used after the entry is gone. It can be
    // null even for a matching type.
    return entry->Subst.get();
}

void TZubSuchWithSubst::OpenSubstHit()
{
    const TZubAppEvents &events = ZubAppEvents();
    if (!events.OnShowPartsListEntry)
        return;
    const TSubstSearch *hit = SelectedSubstHit();
    if (!hit)
        return;
    if (hit->Places.Count() == 1) {
        const TSubstEinbauort *place = hit->Places.GetItem(0);
        // The event takes K_LFDNR before K_VER, whereas SelectedPlace returns K_VER first. All are
        // strings, so the compiler would not notice a swap.
        events.OnShowPartsListEntry(this, place->K_VARI, place->K_LFDNR, place->K_VER);
        return;
    }
    if (hit->Places.Count() < 2)
        return;

    // Created at the first hit with several places and reused afterwards, with this form as its
    // owner.
    if (!m_usageDlg) {
        m_usageDlg = new TSubstVerwendungDlg(this);
        m_usageDlg->OnOpenPart = [this](QObject *) { OpenFromUsageDialog(); };
    }
    // Also empties the grid, which still holds the rows of the hit shown before.
    m_usageDlg->SettingsChanged();
    TStuecklistenFelder fields;
    QStringList values;
    if (TZubConfig *config = SafeConfig())
        AddDefaultSearchFields(*config, fields, u"Catalog"_s, false);
    CollectCriteria(fields, values, true, NoAutoWildCard);
    // Fields left blank would yield empty words to highlight: "M8", "" and "Bolt" become "M8" and
    // "Bolt".
    values.removeAll(QString());
    m_usageDlg->SetSearchValues(values);
    m_usageDlg->SetPlaces(hit->Places);
    m_usageDlg->ShowPlaces();
    // A set callback replaces the modal dialog. Without one, a non-interactive run fills the
    // dialog but does not show it.
    if (OnRunUsageDialog)
        OnRunUsageDialog(*m_usageDlg);
    else if (!IsNonInteractive())
        m_usageDlg->ShowModal();
}

void TZubSuchWithSubst::OpenFromUsageDialog()
{
    if (!m_usageDlg)
        return;
    QString kVari;
    QString kVer;
    QString kLfdnr;
    // The keys are copied out before the dialog closes, and the event fires afterwards, so its
    // handler does not run behind an open modal dialog.
    m_usageDlg->SelectedPlace(kVari, kVer, kLfdnr);
    m_usageDlg->reject();
    TZubAppEvents::Fire(ZubAppEvents().OnShowPartsListEntry, this, kVari, kLfdnr, kVer);
}

#include "moc_zub_such_with_subst.cpp"
