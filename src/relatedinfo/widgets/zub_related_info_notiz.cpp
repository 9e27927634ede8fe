/*
 * Shows the notes that belong to a parts-list entry, a drawing or a document, and stores two
 * display switches for them. The page holds the keys and its SectionKey says which of them count;
 * HasData and BuildParameters both branch on it and must stay in step. The form owns no note
 * logic: LoadFromPage turns the keys into a parameter list and hands that to the embedded notes
 * list.
 */
#include "relatedinfo/widgets/zub_related_info_notiz.h"

#include "relatedinfo/widgets/zub_notes_list_form.h"
#include "relatedinfo/zub_notiz.h"
#include "relatedinfo/zub_related_info_registry.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

constexpr int NotizPageHelpContext = 8020;
constexpr int NotizFormHelpContext = 5031;

QString AllLanguagesKey(const QString &pageKey)
{
    return pageKey + u"\\ShowNotesInAllLanguages"_s;
}

QString OverviewKey(const QString &pageKey)
{
    return pageKey + u"\\ShowNotesOverview"_s;
}

} // namespace

// --- TRelatedInfoNotiz --------------------------------------------------------------------

TRelatedInfoNotiz::TRelatedInfoNotiz(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    HelpContext = NotizPageHelpContext;
    DetailFormClass = [](TRelatedInfoBase *page) { return new TRelatedInfoNotizForm(page); };
}

// An unlisted section falls through to the parts-list test, just as in BuildParameters. For a
// document, either of two key texts is enough: DokuKey[1] empty with DokuKey[5] filled still gives
// true.
bool TRelatedInfoNotiz::HasData()
{
    // notes are kept for a parts-list entry, a drawing or a chapter entry
    if (SectionKey == RelatedInfoSection::Image)
        return !ImageKey[0].isEmpty();
    if (SectionKey == RelatedInfoSection::Doku)
        return !DokuKey[1].isEmpty() || !DokuKey[5].isEmpty();
    return !PartsListKey.KVari().isEmpty();
}

// An empty page key still reaches the base class but leaves both switches as they are. The
// overview switch reads as true when nothing is stored, although the member itself starts as
// false.
void TRelatedInfoNotiz::LoadSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::LoadSettings(pageKey);
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    ShowNotesInAllLanguages = config->ReadBool(AllLanguagesKey(pageKey), false);
    ShowNotesOverview = config->ReadBool(OverviewKey(pageKey), true);
}

void TRelatedInfoNotiz::SaveSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::SaveSettings(pageKey);
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    config->WriteBool(AllLanguagesKey(pageKey), ShowNotesInAllLanguages);
    config->WriteBool(OverviewKey(pageKey), ShowNotesOverview);
}

// --- TRelatedInfoNotizForm ----------------------------------------------------------------

TRelatedInfoNotizForm::TRelatedInfoNotizForm(TRelatedInfoBase *page)
    : TRelatedInfoBaseFormExe(page)
{
    setObjectName(u"TRelatedInfoNotizForm"_s);
    SetCaption(TranslateW(u"!!Notizen"_s));
    PanelMain = MainPanel();
    PanelMain->setObjectName(u"PanelMain"_s);
    m_notes = new TFormStdNotizen(this);
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const QKException &) {
        config = nullptr; // no configuration yet: the viewer's help
    }
    // Only authoring mode goes without this help context; a missing configuration counts as
    // viewing.
    if (config == nullptr || !config->IsAuthoringMode())
        SetHelpContext(NotizFormHelpContext);
    // PanelMain must be fetched from MainPanel before this point, as the notes list is placed in
    // it.
    m_notes->EmbedInto(PanelMain);
    resize(400, 300);
    InitForm();
}

TRelatedInfoNotizForm::~TRelatedInfoNotizForm() = default;

void TRelatedInfoNotizForm::EmbedInto(QWidget *parent)
{
    TRelatedInfoBaseFormExe::EmbedInto(parent);
    m_notes->EmbedInto(PanelMain);
}

// The list is emptied first, so a reused one carries nothing over from the previous context. The
// database language goes into the drawing and parts-list parameters; the document branch passes
// its eight key texts alone.
void TRelatedInfoNotizForm::BuildParameters(TRelatedInfoBase &page, TNotizParameterList &parameters)
{
    parameters.Clear();
    QString language;
    GetDataBaseLanguage(language);
    if (page.SectionKey == RelatedInfoSection::Image) {
        ImageNoteParameters(parameters, page.ImageKey[0], page.ImageKey[1], language);
    } else if (page.SectionKey == RelatedInfoSection::Doku) {
        const TRelInfoDokuKey &key = page.DokuKey;
        DokuNoteParameters(
            parameters, key[0], key[1], key[2], key[3], key[4], key[5], key[6], key[7]);
    } else {
        const TRelInfoPartsListKey &key = page.PartsListKey;
        PartsListNoteParameters(parameters, key.KVari(), key.KVer(), key.KLfdnr(), key.KSach(),
            key.KSver(), key.KMatnr(), key.KMver(), language);
    }
}

// A null page leaves the notes shown so far in place.
void TRelatedInfoNotizForm::LoadFromPage(TRelatedInfoBase *page)
{
    if (page == nullptr)
        return;
    TNotizParameterList parameters;
    BuildParameters(*page, parameters);
    m_notes->SetParameters(parameters);
}
