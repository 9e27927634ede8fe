/*
 * Opens the places of installation behind a substitution row of a search result grid. Activating a
 * row leads to OpenSubstHit when SelectedSubstHit finds such a hit, otherwise to the inherited
 * OpenSelected. A single place goes to the application's parts-list event at once. Two or more
 * fill the usage dialog, whose OnOpenPart leads through OpenFromUsageDialog to the same event.
 */
#include "search/widgets/zub_such_with_subst.h"

#include "search/widgets/zub_subst_verwendung_dlg.h"
#include "search/zub_base_search.h"
#include "search/zub_subst_search.h"

#include "config/zub_config.h"
#include "ui/zub_app_events.h"
#include "ui/zub_interaction.h"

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
    m_grid->OnOpenResult = [this](TFormSearchResultGrid &) {
        if (SelectedSubstHit())
            OpenSubstHit();
        else
            OpenSelected();
    };
}

const TSubstSearch *TZubSuchWithSubst::SelectedSubstHit()
{
    TResultEntryInfo *entry = nullptr;
    QString type;
    if (!GetSelectedEntry(entry, type) || !entry || type != u"ImgSubst"_s)
        return nullptr;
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
        events.OnShowPartsListEntry(this, place->K_VARI, place->K_LFDNR, place->K_VER);
        return;
    }
    // Only a hit without places ends here; it opens neither the parts list nor the dialog.
    if (hit->Places.Count() < 2)
        return;

    // The dialog is built for the first hit with several places and refilled for later ones, so
    // its callback is set just once.
    if (!m_usageDlg) {
        m_usageDlg = new TSubstVerwendungDlg(this);
        m_usageDlg->OnOpenPart = [this](QObject *) { OpenFromUsageDialog(); };
    }
    m_usageDlg->SettingsChanged();
    TStuecklistenFelder fields;
    QStringList values;
    if (TZubConfig *config = SafeConfig())
        AddDefaultSearchFields(*config, fields, u"Catalog"_s, false);
    CollectCriteria(fields, values, true, NoAutoWildCard);
    values.removeAll(QString());
    m_usageDlg->SetSearchValues(values);
    m_usageDlg->SetPlaces(hit->Places);
    m_usageDlg->ShowPlaces();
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
    // The selection is read before reject() ends the dialog. SelectedPlace fills kVer before
    // kLfdnr, whereas the event takes kLfdnr before kVer.
    m_usageDlg->SelectedPlace(kVari, kVer, kLfdnr);
    m_usageDlg->reject();
    TZubAppEvents::Fire(ZubAppEvents().OnShowPartsListEntry, this, kVari, kLfdnr, kVer);
}

#include "moc_zub_such_with_subst.cpp"
