#include "app/widgets/zub_related_info_services.h"

#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "relatedinfo/widgets/zub_related_info_base.h"
#include "relatedinfo/widgets/zub_related_info_history.h"
#include "relatedinfo/widgets/zub_related_info_common.h"
#include "relatedinfo/widgets/zub_related_info_edocu.h"
#include "relatedinfo/widgets/zub_related_info_usage.h"
#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "relatedinfo/zub_subst_config.h"
#include "relatedinfo/zub_subst_marks.h"
#include "authoring/zub_substitution_records.h"
#include "relatedinfo/widgets/zub_related_info_doku_links.h"
#include "relatedinfo/widgets/zub_related_info_notiz.h"
#include "relatedinfo/zub_notiz.h"
#include "relatedinfo/zub_part_history.h"
#include "relatedinfo/zub_related_info_registry.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "documents/widgets/zub_kapitel_tree.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_stueck_list_form.h"
#include "partslist/widgets/zub_tree_image_view.h"
#include "search/widgets/zub_search_form_services.h"
#include "ui/widgets/zub_form_utils.h"

#include <QApplication>

#include <QPointer>

using namespace Qt::StringLiterals;

namespace
{

// The tree-plus-drawing page's view of one place: an embedded form in the
// place's display mode.
class TRelatedInfoEmbedView : public IZubRelatedInfoEmbed
{
public:
    TRelatedInfoEmbedView(TZubForm *page, int displayMode, int extent, QWidget *parent)
        : m_form(new TFormRelatedInfoEmbed(page))
        , m_extent(extent)
    {
        m_form->SetDisplayMode(displayMode);
        m_form->EmbedInto(parent);
        m_form->OnShowRelatedInfo = [this](QObject *, TRelInfoData *request) {
            if (OnShowRelatedInfo)
                OnShowRelatedInfo(request);
        };
    }
    ~TRelatedInfoEmbedView() override { delete m_form.data(); }

    QWidget *Widget() override { return m_form->PanelMain(); }
    int DefaultExtent() override { return m_extent; }
    void ShowSubject(const TRelInfoSubject &subject, const QString &rootNumber,
        const QString &rootVersion, const TNavigationPath &path) override
    {
        m_form->ShowForPartsListEntry({ subject.KVari, subject.KVer, subject.KLfdnr,
                                          subject.KSach, subject.KSver, subject.KMatnr,
                                          subject.KMver },
            rootNumber, rootVersion, &path);
    }
    void ClearView() override
    {
        m_form->ShowForPartsListEntry(QStringList(7, QString()), QString(), QString(), nullptr);
    }
    bool HasContent() override { return m_form->CurrentPageHasDataForPanel(); }

private:
    QPointer<TFormRelatedInfoEmbed> m_form;
    int m_extent;
};

// Whether a chapter or document of the chapter tree has notes, asked of the
// main window's catalogue.
bool ChapterHasNotes(const QString &kind, const QStringList &key)
{
    auto *main = qobject_cast<TZubForm *>(GetMainForm());
    if (main == nullptr || key.size() < 5)
        return false;
    TZubDbs *database = nullptr;
    try {
        database = dynamic_cast<TZubDbs *>(main->GetDbs());
    } catch (const QKException &) {
        return false; // no catalogue open: no notes
    }
    if (database == nullptr || !database->IsConnected())
        return false;
    return HasNotizen(*database, kind, key.at(0), key.at(1), key.at(2), key.at(3), key.at(4));
}

// A note was saved or deleted: the parts lists and chapter trees mark their
// objects again.
void RefreshNotesMarks()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        const QList<TFormTreeImageView *> lists = window->findChildren<TFormTreeImageView *>();
        for (TFormTreeImageView *list : lists)
            list->RefreshNotesIcons();
        const QList<TZubKapitelTreeView *> trees = window->findChildren<TZubKapitelTreeView *>();
        for (TZubKapitelTreeView *tree : trees) {
            tree->ResetNoteMarks();
            tree->Tree()->viewport()->update();
        }
    }
}

} // namespace

bool OfferPartHistory(QWidget *owner, const QString &matNr, const QString &mVer, bool newer,
    QList<std::pair<QString, QString>> &confirmed)
{
    confirmed.clear();
    TZubForm *form = nullptr;
    for (QObject *at = owner; at != nullptr && form == nullptr; at = at->parent())
        form = qobject_cast<TZubForm *>(at);
    if (form == nullptr)
        return false;
    TZubDbsBase *database = nullptr;
    try {
        database = form->GetDbs();
    } catch (const QKException &) {
        return false;
    }
    if (database == nullptr || !database->IsConnected())
        return false;
    // a number typed without its version: the version the history knows
    const QString version = mVer.isEmpty() ? HistoryVersionOf(*database, matNr, !newer) : mVer;
    TZubRecords chosen;
    if (!SelectHistoryParts(form, matNr, version, !newer, chosen))
        return false;
    for (int i = 0; i < chosen.Count(); ++i) {
        const TZubRecord &record = *chosen.GetRecord(i);
        confirmed.append({ record.ValueOrEmpty(u"K_MATNR"_s), record.ValueOrEmpty(u"K_MVER"_s) });
    }
    return !confirmed.isEmpty();
}

std::unique_ptr<IZubRelatedInfoEmbed> CreateRelatedInfoEmbedView(
    TZubForm *page, TRelatedInfoPlace place, int, QWidget *parent)
{
    TZubConfig *config = nullptr;
    try {
        config = page->GetConfig();
    } catch (const QKException &) {
        return nullptr;
    }
    const bool tree = place == TRelatedInfoPlace::TreeView;
    const TRelatedInfoEntry *entry = FindVisibleRelatedInfoPage(*config,
        RelatedInfoSection::PartsList.toString(),
        tree ? TRelatedInfoEntryOptions { reoTreeVisible }
             : TRelatedInfoEntryOptions { reoBesidePartsList });
    if (entry == nullptr)
        return nullptr;
    return std::make_unique<TRelatedInfoEmbedView>(
        page, tree ? 1 : 4, tree ? entry->ActHeight : entry->ActWidth, parent);
}

void RegisterRelatedInfoServices()
{
    RegisterBuiltInRelatedInfoPages();
    RegisterRelatedInfoPageFactory(RelatedInfoPageClass::History.toString(),
        [](TZubForm *owner) { return new TRelatedInfoHistory(owner); });
    RegisterRelatedInfoPageFactory(RelatedInfoPageClass::CommonInfo.toString(),
        [](TZubForm *owner) { return new TRelatedInfoCommonInfo(owner); });
    RegisterRelatedInfoPageFactory(RelatedInfoPageClass::EDocu.toString(),
        [](TZubForm *owner) { return new TRelatedInfoEDocu(owner); });
    RegisterRelatedInfoPageFactory(RelatedInfoPageClass::Usage.toString(),
        [](TZubForm *owner) { return new TRelatedInfoUsage(owner); });
    RegisterRelatedInfoPageFactory(RelatedInfoPageClass::Subst.toString(),
        [](TZubForm *owner) { return new TRelatedInfoSubst(owner); });
    RegisterRelatedInfoPageFactory(RelatedInfoPageClass::Notiz.toString(),
        [](TZubForm *owner) { return new TRelatedInfoNotiz(owner); });
    RegisterRelatedInfoPageFactory(RelatedInfoPageClass::DokuLinks.toString(),
        [](TZubForm *owner) { return new TRelatedInfoDokuLinks(owner); });
    // the built-in pages whose content comes later say so on their page
    const QStringView classes[] = { RelatedInfoPageClass::CommonInfo,
        RelatedInfoPageClass::DokuLinks, RelatedInfoPageClass::Usage,
        RelatedInfoPageClass::History, RelatedInfoPageClass::Subst, RelatedInfoPageClass::EDocu,
        RelatedInfoPageClass::Notiz };
    for (QStringView pageClass : classes) {
        if (!HasRelatedInfoPageFactory(pageClass.toString()))
            RegisterRelatedInfoPageFactory(pageClass.toString(),
                [](TZubForm *owner) { return new TRelatedInfoPendingPage(owner); });
    }
    SetRelatedInfoEmbedFactory(&CreateRelatedInfoEmbedView);
    SetPartHistoryService(&OfferPartHistory);
    SetPartsListHistoryMark({ &IsHistoryPageEnabled, &HasConfiguredHistory });
    SetPartsListSubstitutionMark({ &IsSubstitutionDisplayEnabled,
        [](TZubDbsBase &database, const TZubRecord &katalog) {
            return HasSubstitution(database, katalog.ValueOrEmpty(u"K_VARI"_s),
                katalog.ValueOrEmpty(u"K_VER"_s), katalog.ValueOrEmpty(u"K_LFDNR"_s),
                katalog.ValueOrEmpty(u"K_MATNR"_s), katalog.ValueOrEmpty(u"K_MVER"_s));
        },
        [](TZubDbsBase &database, const std::vector<TPartsListPlace> &places) {
            std::vector<TSubstPlace> asked;
            asked.reserve(places.size());
            for (const TPartsListPlace &place : places)
                asked.push_back({ place.Vari, place.Ver, place.Lfdnr, place.Matnr, place.Mver });
            // the places are the rows of a loaded parts list
            return ReadSubstitutionMarks(database, asked, true);
        } });
    // the notes marks of the chapter trees, asked again when notes change
    TZubKapitelTreeView::SetNoteQuery(&ChapterHasNotes);
    static bool notesConnected = false;
    if (!notesConnected) {
        notesConnected = true;
        QObject::connect(&NotesEvents(), &TNotesEvents::NotesChanged, &NotesEvents(),
            &RefreshNotesMarks);
    }
}
