#include "relatedinfo/widgets/zub_related_info_doku_links.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "documents/zub_doku_links.h"
#include "config/zub_config.h"
#include "documents/widgets/zub_links_to_doku.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

constexpr int DokuLinksPageHelpContext = 8017;
constexpr int DokuLinksFormHelpContext = 5028;
const QString DefaultSyncColumn = u"K_VER"_s;

} // namespace

// --- TRelatedInfoDokuLinks ----------------------------------------------------------------

TRelatedInfoDokuLinks::TRelatedInfoDokuLinks(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    HelpContext = DokuLinksPageHelpContext;
    DetailFormClass = [](TRelatedInfoBase *page) { return new TRelatedInfoDokuLinksForm(page); };
}

void TRelatedInfoDokuLinks::LoadSettings(const QString &pageKey)
{
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    SetInPlace(rpVisible, config->ReadBool(pageKey, DefVisible));
    for (int place = rpVisible + 1; place < RelatedInfoPlaceCount; ++place)
        SetInPlace(place, config->ReadAttributeBool(pageKey, RelatedInfoPlaceName(place), false));
    SyncVersion = config->ReadAttributeBool(pageKey, u"SyncVersion"_s, false);
    SyncColumn = config->ReadAttribute(pageKey, u"SyncColumn"_s);
    if (SyncColumn.isEmpty())
        SyncColumn = DefaultSyncColumn;
}

void TRelatedInfoDokuLinks::SaveSettings(const QString &pageKey)
{
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    config->WriteBool(pageKey, IsInPlace(rpVisible));
    for (int place = rpVisible + 1; place < RelatedInfoPlaceCount; ++place)
        config->WriteAttributeBool(pageKey, RelatedInfoPlaceName(place), IsInPlace(place));
    config->WriteAttributeBool(pageKey, u"SyncVersion"_s, SyncVersion);
    config->WriteAttribute(pageKey, u"SyncColumn"_s, SyncColumn);
}

bool TRelatedInfoDokuLinks::HasData()
{
    try {
        auto *catalogue = qobject_cast<TZubDbs *>(GetDbs());
        if (catalogue == nullptr || !catalogue->IsConnected())
            return false;
        const TRelInfoPartsListKey &key = PartsListKey;
        TZubConfig *config = GetConfig();
        const QString language = config != nullptr ? config->GetDokuSprache() : QString();
        QString hint;
        // the links the catalogue holds (what a plug-in adds shows in the list
        // once it is open)
        return HasDokuLinks(*catalogue, nullptr, key.KVari(), key.KVer(),
            key.KMatnr(), key.KMver(), key.KSach(), key.KSver(), language,
            catalogue->IsFilterActive(), hint);
    } catch (const QKException &) {
        return false; // no catalogue to ask: nothing to show
    }
}

// --- TRelatedInfoDokuLinksForm ------------------------------------------------------------

TRelatedInfoDokuLinksForm::TRelatedInfoDokuLinksForm(TRelatedInfoBase *page)
    : TRelatedInfoBaseFormExe(page)
{
    setObjectName(u"TRelatedInfoDokuLinksForm"_s);
    SetCaption(TranslateW(u"!!Dokumente"_s));
    PanelMain = MainPanel();
    PanelMain->setObjectName(u"PanelMain"_s);
    m_links = new TFormStdLinksToDoku(this);
    TZubConfig *config = nullptr;
    try {
        TZubDbsBase *database = GetDbs();
        m_links->SetFilter(database != nullptr && database->IsFilterActive());
        config = GetConfig();
    } catch (const QKException &) {
        config = nullptr; // no catalogue yet: no filter, the viewer's help
    }
    if (config == nullptr || !config->IsAuthoringMode())
        SetHelpContext(DokuLinksFormHelpContext);
    m_links->EmbedInto(PanelMain);
    resize(400, 300);
    InitForm();
}

TRelatedInfoDokuLinksForm::~TRelatedInfoDokuLinksForm() = default;

void TRelatedInfoDokuLinksForm::EmbedInto(QWidget *parent)
{
    TRelatedInfoBaseFormExe::EmbedInto(parent);
}

void TRelatedInfoDokuLinksForm::LoadFromPage(TRelatedInfoBase *page)
{
    if (page == nullptr)
        return;
    if (auto *links = qobject_cast<TRelatedInfoDokuLinks *>(page))
        m_links->SetSyncVersion(links->SyncVersion, links->SyncColumn);
    const TRelInfoPartsListKey &key = page->PartsListKey;
    QString language;
    GetDokuLanguage(language);
    m_links->FillLinks(
        { key.KVari(), key.KVer(), key.KMatnr(), key.KMver(), key.KSach(), key.KSver() }, language);
}
