/*
 * Turns a registry entry into a page object, passes it settings and the key of a catalogue object,
 * and moves its form or plug-in panel in and out of host windows. A built-in page keeps the key
 * itself and its form reads it in LoadFromPage, while a plug-in page forwards it through the
 * plug-in manager and stores no copy. Forms are made on first use and lend out only their main
 * panel, so a property on the panel leads from a control back to its form. LoadSettings should run
 * before a key is set on a plug-in page, because PageKey is sent along with the key.
 */
#include "relatedinfo/widgets/zub_related_info_base.h"

#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/relatedinfo_logging.h"
#include "relatedinfo/zub_related_info_registry.h"

#include "config/zub_config.h"
#include "controls/zub_dll_panel.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_app_events.h"
#include "ui/zub_form_config.h"
#include "ui/zub_translate.h"

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Set on a form's main panel and pointing back to the form. The parent chain no longer reaches the
// form once the panel lies in another window, so FormOf relies on it.
const char *const FormProperty = "zubRelatedInfoForm";

// Reads N consecutive request positions starting at first: with N = 2 and first = 11 it returns
// the texts at 11 and 12.
template <size_t N>
std::array<QString, N> KeyTexts(const TRelInfoData &request, int first)
{
    std::array<QString, N> texts;
    for (size_t i = 0; i < N; ++i)
        texts[i] = request.Key(first + int(i));
    return texts;
}

// A function-local static is built on first call, so a factory can be registered during static
// initialisation whatever the order of the source files.
QHash<QString, TRelatedInfoPageFactory> &PageFactories()
{
    static QHash<QString, TRelatedInfoPageFactory> factories;
    return factories;
}

} // namespace

// The list order has to match TRelatedInfoPlaceIndex. The names are also the attribute names
// SaveSettings writes, so renaming one loses the stored value. An index outside the list gives an
// empty string.
QString RelatedInfoPlaceName(int place)
{
    static const QStringList names { u"Visible"_s, u"EmbedVisible"_s, u"EmbedOrderDetail"_s,
        u"FlyerVisible"_s, u"BesidePartsList"_s };
    return names.value(place);
}

TRelInfoPartsListKey PartsListKeyOf(const TRelInfoData &request)
{
    return { KeyTexts<9>(request, RelInfoKeyPosition::PartsList) };
}

TRelInfoImageKey ImageKeyOf(const TRelInfoData &request)
{
    return KeyTexts<2>(request, RelInfoKeyPosition::Image);
}

TRelInfoDokuKey DokuKeyOf(const TRelInfoData &request)
{
    // Starting at 13, the eight texts come from positions 13 to 20, so key[7] first holds position
    // 20 and is then replaced by the title at 21.
    TRelInfoDokuKey key = KeyTexts<8>(request, RelInfoKeyPosition::Doku);
    // the chapter's page number before the title is not taken over
    key[7] = request.Key(RelInfoKeyPosition::DokuTitle);
    return key;
}

// --- TRelatedInfoBase ----------------------------------------------------------------

TRelatedInfoBase::TRelatedInfoBase(TZubForm *owner)
    : QObject(owner)
{
}

// The forms are created without a parent, so Qt does not delete them with the page. The QPointers
// are null if a form is already gone, and deleting null does nothing.
TRelatedInfoBase::~TRelatedInfoBase()
{
    delete m_embeddedForm.data();
    delete m_detailForm.data();
}

// Null when the page has no parent or the parent is not a TZubForm. Callers that cannot go on
// without it use RequireOwner.
TZubForm *TRelatedInfoBase::OwnerForm() const
{
    return qobject_cast<TZubForm *>(parent());
}

TZubForm *TRelatedInfoBase::RequireOwner(const QString &message) const
{
    TZubForm *owner = OwnerForm();
    if (owner == nullptr)
        throw QKException(TranslateW(message));
    return owner;
}

TZubDbsBase *TRelatedInfoBase::GetDbs()
{
    return RequireOwner(u"!!Kann kein gültiges ZubDbs-Object ermitteln"_s)->GetDbs();
}

TZubConfig *TRelatedInfoBase::GetConfig()
{
    return RequireOwner(u"!!Kann kein gültiges ZubConfig-Object ermitteln"_s)->GetConfig();
}

void TRelatedInfoBase::GetDataBaseLanguage(QString &language)
{
    RequireOwner(u"!!Kann kein gültiges ZubForm-Object ermitteln"_s)->GetDataBaseLanguage(language);
}

bool TRelatedInfoBase::GetParam(const QString &name, QString &value)
{
    return Params.TryGetValue(name, value);
}

void TRelatedInfoBase::SetParam(const QString &name, const QString &value)
{
    Params.SetValue(name, value);
}

// The embedded form hands its state to the page even when the key is empty; only the configuration
// part needs a key. Without a TZubForm as owner, GetConfig throws here.
void TRelatedInfoBase::SaveSettings(const QString &pageKey)
{
    if (m_embeddedForm)
        m_embeddedForm->SaveToPage(this);
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    for (int place = 0; place < RelatedInfoPlaceCount; ++place)
        config->WriteAttributeBool(pageKey, RelatedInfoPlaceName(place), IsInPlace(place));
}

void TRelatedInfoBase::LoadSettings(const QString &pageKey)
{
    // Stored even when empty, so a reused page does not keep the key of an earlier load. Places
    // stays as it was in that case.
    PageKey = pageKey;
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    for (int place = 0; place < RelatedInfoPlaceCount; ++place) {
        // Only the first place falls back to DefVisible; the other four are off until the
        // configuration says otherwise.
        const bool defaultValue = place == rpVisible ? DefVisible : false;
        SetInPlace(
            place, config->ReadAttributeBool(pageKey, RelatedInfoPlaceName(place), defaultValue));
    }
}

void TRelatedInfoBase::IdleNotify(int &shiftState)
{
    Q_UNUSED(shiftState);
}

void TRelatedInfoBase::FilterChanged()
{
    if (m_detailForm)
        m_detailForm->FilterChanged(this);
}

// Returns 0 without showing anything when the page has no detail form class. The form is reloaded
// on each call, regardless of KeysGiven.
int TRelatedInfoBase::ShowModalDetail()
{
    TRelatedInfoBaseForm *form = CreateDetailForm();
    if (form == nullptr)
        return 0;
    form->LoadFromPage(this);
    return form->ShowModal();
}

bool TRelatedInfoBase::HasData()
{
    return true;
}

bool TRelatedInfoBase::HasDataForPanel()
{
    return HasData();
}

bool TRelatedInfoBase::IsAvailable()
{
    return true;
}

void TRelatedInfoBase::GetMinimumSize(QRect &rect)
{
    // These are corner coordinates, not a size: QRect counts both corners, so width() and height()
    // are 1 here. Test the coordinates to recognise "no wish".
    rect.setCoords(-1, -1, -1, -1);
}

void TRelatedInfoBase::SetPartsListKey(const TRelInfoPartsListKey &key, const TNavigationPath *path)
{
    // Clearing first ensures that only one of the three keys is filled, the one SectionKey names.
    // It also empties Path, so the path argument must not point to this page's own Path.
    ClearKeys();
    SectionKey = RelatedInfoSection::PartsList.toString();
    PartsListKey = key;
    Path.Assign(path);
}

void TRelatedInfoBase::SetImageKey(const TRelInfoImageKey &key)
{
    ClearKeys();
    SectionKey = RelatedInfoSection::Image.toString();
    ImageKey = key;
}

void TRelatedInfoBase::SetDokuKey(const TRelInfoDokuKey &key)
{
    ClearKeys();
    SectionKey = RelatedInfoSection::Doku.toString();
    DokuKey = key;
}

// Ordering is offered only while a handler for OnAddToBasket is installed, so the answer can
// change at run time.
bool TRelatedInfoBase::CanOrder()
{
    return bool(ZubAppEvents().OnAddToBasket);
}

void TRelatedInfoBase::ModalResultNotify(int result)
{
    Q_UNUSED(result);
}

// One bit per place, so the quint8 has room for places 0 to 7. With Places = 1, switching place 2
// on adds 4 and gives 5; switching it off again gives 1.
void TRelatedInfoBase::SetInPlace(int place, bool on)
{
    if (on)
        Places |= quint8(1u << place);
    else
        Places &= quint8(~(1u << place));
}

void TRelatedInfoBase::ClearKeys()
{
    PartsListKey = {};
    ImageKey = {};
    DokuKey = {};
    SectionKey.clear();
    Path.Clear();
    // Makes the next ShowDetail of a built-in page load its form again.
    KeysGiven = false;
}

// Creates the form once and returns the same one afterwards. If it was deleted elsewhere, the
// QPointer is null and a new one is made; without a form class the result is null.
TRelatedInfoBaseForm *TRelatedInfoBase::CreateEmbeddedForm()
{
    if (!m_embeddedForm && EmbeddedFormClass)
        m_embeddedForm = EmbeddedFormClass(this);
    return m_embeddedForm;
}

TRelatedInfoBaseForm *TRelatedInfoBase::CreateDetailForm()
{
    if (!m_detailForm && DetailFormClass)
        m_detailForm = DetailFormClass(this);
    return m_detailForm;
}

// Asks only an existing form and does not create one, so the answer is 0 until the detail form has
// been made.
int TRelatedInfoBase::GetDetailHelpContext() const
{
    return m_detailForm ? m_detailForm->HelpContext() : 0;
}

// --- TRelatedInfoBaseForm --------------------------------------------------------------

TRelatedInfoBaseForm::TRelatedInfoBaseForm(TRelatedInfoBase *page)
    : TZubForm(nullptr)
    , m_page(page)
    , m_mainPanel(new QFrame(this))
{
    m_mainPanel->setObjectName(u"pnlMain"_s);
    m_mainPanel->setProperty(FormProperty, QVariant::fromValue<QObject *>(this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_mainPanel);
}

// A panel still under the form is deleted by Qt as its child; one lying in another window has to
// be deleted here. If that window was destroyed first, the QPointer is already null.
TRelatedInfoBaseForm::~TRelatedInfoBaseForm()
{
    if (m_mainPanel && m_mainPanel->parent() != this)
        delete m_mainPanel.data();
}

TZubForm *TRelatedInfoBaseForm::HostForm() const
{
    return m_page ? m_page->OwnerForm() : nullptr;
}

// Null brings the panel back under the form, which is how a page is taken out of its host.
void TRelatedInfoBaseForm::EmbedInto(QWidget *parent)
{
    EmbedPanel(m_mainPanel, parent != nullptr ? parent : this);
}

void TRelatedInfoBaseForm::LoadFromPage(TRelatedInfoBase *page)
{
    Q_UNUSED(page);
}

void TRelatedInfoBaseForm::SaveToPage(TRelatedInfoBase *page)
{
    Q_UNUSED(page);
}

void TRelatedInfoBaseForm::GotoPath(const TNavigationPath *path, const QString &text)
{
    if (ZubAppEvents().OnShowNavigationPath)
        ZubAppEvents().OnShowNavigationPath(this, path, text);
    // Comes last because it can close the window the page lies in. It is called even when no
    // handler is installed.
    NotifyPageActionDone(this);
}

void TRelatedInfoBaseForm::AddRecordsToBasket(TZubRecords *records, bool withHistory,
    bool showQuantityDialog, const TNavigationPath *path, int origin)
{
    if (ZubAppEvents().OnAddRecordsToBasket)
        ZubAppEvents().OnAddRecordsToBasket(
            this, records, withHistory, showQuantityDialog, path, origin);
    NotifyPageActionDone(this);
}

// Checks each object from the control upwards, first for being a page form, then for the property.
// For a button on an embedded panel the walk ends at the panel, whose property names the form. The
// first property found decides the result, so a page nested in another page's panel finds its own
// form.
TRelatedInfoBaseForm *TRelatedInfoBaseForm::FormOf(QObject *control)
{
    for (QObject *at = control; at != nullptr; at = at->parent()) {
        if (auto *form = qobject_cast<TRelatedInfoBaseForm *>(at))
            return form;
        const QVariant owner = at->property(FormProperty);
        if (owner.isValid())
            return qobject_cast<TRelatedInfoBaseForm *>(owner.value<QObject *>());
    }
    return nullptr;
}

void TRelatedInfoBaseForm::NotifyPageActionDone(QObject *control)
{
    if (TRelatedInfoBaseForm *form = FormOf(control))
        form->PageActionDone();
}

// This and the following service getters ask the window that owns the page first, so page and
// window share the same objects. The form's own inherited answer is used only when the page is
// gone or has no program form as owner.
IZubFormConfig *TRelatedInfoBaseForm::GetConfigObject()
{
    if (TZubForm *host = HostForm())
        return host->GetConfigObject();
    return TZubForm::GetConfigObject();
}

TZubDbsBase *TRelatedInfoBaseForm::GetDbs()
{
    if (TZubForm *host = HostForm())
        return host->GetDbs();
    return TZubForm::GetDbs();
}

TVisObject *TRelatedInfoBaseForm::GetVisObject()
{
    if (TZubForm *host = HostForm())
        return host->GetVisObject();
    return TZubForm::GetVisObject();
}

TZubUserSettings *TRelatedInfoBaseForm::GetUserSettings()
{
    if (TZubForm *host = HostForm())
        return host->GetUserSettings();
    return TZubForm::GetUserSettings();
}

TAPIPluginManager *TRelatedInfoBaseForm::GetApiPluginManagerOrNil()
{
    if (TZubForm *host = HostForm())
        return host->GetApiPluginManagerOrNil();
    return TZubForm::GetApiPluginManagerOrNil();
}

bool TRelatedInfoBaseForm::HasApiPluginManager()
{
    // Goes through the override above, so it reports on the host's manager rather than the form's
    // own.
    return GetApiPluginManagerOrNil() != nullptr;
}

void TRelatedInfoBaseForm::GetDataBaseLanguage(QString &language)
{
    if (TZubForm *host = HostForm())
        host->GetDataBaseLanguage(language);
    else
        TZubForm::GetDataBaseLanguage(language);
}

void TRelatedInfoBaseForm::GetDokuLanguage(QString &language)
{
    if (TZubForm *host = HostForm())
        host->GetDokuLanguage(language);
    else
        TZubForm::GetDokuLanguage(language);
}

// Searches from the page, not from the form, because the form has no parent while the page is a
// child of its window. Only the nearest related-information window is considered, and it closes
// only in display mode 0.
void TRelatedInfoBaseFormExe::PageActionDone()
{
    for (QObject *at = Page(); at != nullptr; at = at->parent()) {
        if (auto *window = qobject_cast<TFormRelatedInfo *>(at)) {
            if (window->DisplayMode() == 0)
                window->close();
            return;
        }
    }
}

// --- TRelatedInfoBaseExe ---------------------------------------------------------------

int TRelatedInfoBaseExe::ShowEmbedded(QWidget *parent)
{
    // Without a parent the call means "take the form out", so an existing form is used and none is
    // created just to be hidden. With a parent the form is reloaded each time.
    TRelatedInfoBaseForm *form = parent ? CreateEmbeddedForm() : EmbeddedForm();
    if (form == nullptr)
        return 0;
    if (parent)
        form->LoadFromPage(this);
    form->EmbedInto(parent);
    return 1;
}

int TRelatedInfoBaseExe::ShowDetail(QWidget *parent)
{
    TRelatedInfoBaseForm *form = parent ? CreateDetailForm() : DetailForm();
    if (form == nullptr)
        return 0;
    // Loads only once per key: showing, hiding and showing again with the same key calls
    // LoadFromPage once, so the form keeps its state. Setting a new key clears KeysGiven.
    if (parent && !KeysGiven) {
        form->LoadFromPage(this);
        KeysGiven = true;
    }
    form->EmbedInto(parent);
    return 1;
}

void TRelatedInfoBaseExe::SetPartsListKey(
    const TRelInfoPartsListKey &key, const TNavigationPath *path)
{
    TRelatedInfoBase::SetPartsListKey(key, path);
    KeysGiven = false;
}

// --- TRelatedInfoBaseDll ---------------------------------------------------------------

TRelatedInfoBaseDll::~TRelatedInfoBaseDll()
{
    // The plug-in releases its page while the host panels still exist. A handle of 0 means no page
    // was created, so there is nothing to release.
    if (TAPIPluginManager *plugins = Plugins(); plugins && PluginHandle != 0)
        plugins->FreeRelInfoPage(PluginIndex, PluginHandle);
    delete m_embeddedPanel.data();
    delete m_detailPanel.data();
}

// Looked up on each call rather than stored. Null without a program form or without a manager, so
// each caller has to check it.
TAPIPluginManager *TRelatedInfoBaseDll::Plugins() const
{
    TZubForm *owner = OwnerForm();
    return owner ? owner->GetApiPluginManagerOrNil() : nullptr;
}

// Needs the owner to be set already, since the manager is found through it. Without a manager the
// index is kept and the handle stays 0.
void TRelatedInfoBaseDll::SetPlugin(int index, int pageNo)
{
    PluginIndex = index;
    if (TAPIPluginManager *plugins = Plugins())
        PluginHandle = plugins->CreateRelInfoPage(index, pageNo);
}

// True means only that the plug-in was asked; the text may still be empty. The Params map of the
// base class is not used.
bool TRelatedInfoBaseDll::GetParam(const QString &name, QString &value)
{
    value.clear();
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return false;
    value = plugins->GetRelInfoPageText(PluginIndex, PluginHandle, name);
    return true;
}

void TRelatedInfoBaseDll::SetParam(const QString &name, const QString &value)
{
    if (TAPIPluginManager *plugins = Plugins())
        plugins->SetRelInfoPageTexts(PluginIndex, PluginHandle, name, value);
}

void TRelatedInfoBaseDll::SaveSettings(const QString &pageKey)
{
    TRelatedInfoBase::SaveSettings(pageKey);
    if (TAPIPluginManager *plugins = Plugins())
        plugins->SetRelInfoPageText1(PluginIndex, PluginHandle, pageKey);
}

void TRelatedInfoBaseDll::LoadSettings(const QString &pageKey)
{
    // The base call comes first and stores PageKey, which HandOver later passes to the plug-in.
    TRelatedInfoBase::LoadSettings(pageKey);
    if (TAPIPluginManager *plugins = Plugins())
        plugins->SetRelInfoPageText2(PluginIndex, PluginHandle, pageKey);
}

int TRelatedInfoBaseDll::ShowEmbedded(QWidget *parent)
{
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return 0;
    // A window handle of 0 tells the plug-in that there is no host; the embedded panel itself is
    // kept for the next call.
    if (parent == nullptr)
        return plugins->ShowRelInfoPage(PluginIndex, PluginHandle, ZubWindowHandle(0));
    if (!m_embeddedPanel)
        m_embeddedPanel = new TDLLPanel(parent);
    EmbedPanel(m_embeddedPanel, parent);
    // The handle is read after the panel has been placed, so the plug-in receives the one valid
    // under the current parent.
    return plugins->ShowRelInfoPage(PluginIndex, PluginHandle, m_embeddedPanel->Handle());
}

int TRelatedInfoBaseDll::ShowDetail(QWidget *parent)
{
    TAPIPluginManager *plugins = Plugins();
    if (parent != nullptr) {
        if (!m_detailPanel) {
            m_detailPanel = new TDLLPanel(parent);
            m_detailPanel->setObjectName(u"DetailPanel"_s);
            // The lambda holds the page; the page's destructor deletes the panel, so the panel
            // cannot call into a page that is gone. Codes other than 16 are ignored.
            m_detailPanel->OnPluginEvent = [this](TDLLPanel *, intptr_t code, intptr_t) {
                if (code == 16)
                    CloseRequested();
            };
        }
        EmbedPanel(m_detailPanel, parent);
        return plugins ? plugins->ShowRelInfoPage(PluginIndex, PluginHandle, m_detailPanel->Handle())
                       : 0;
    }
    if (plugins == nullptr)
        return 0;
    // The plug-in hides its page before the host panel is deleted, so its window does not lose its
    // host while still shown. Unlike the embedded panel, the detail panel is made anew on the next
    // show.
    const int answer = plugins->HideRelInfoPage(PluginIndex, PluginHandle, ZubWindowHandle(0));
    delete m_detailPanel.data();
    return answer;
}

// The queued call captures the owner and not the page, so it does not matter if the page is
// deleted in between. With the owner as context object, Qt drops the call when the owner is
// destroyed first.
void TRelatedInfoBaseDll::CloseRequested()
{
    TZubForm *owner = OwnerForm();
    if (owner == nullptr)
        return;
    // the hosted window's request is answered after its own call has returned
    QMetaObject::invokeMethod(owner, [owner] { owner->close(); }, Qt::QueuedConnection);
}

void TRelatedInfoBaseDll::IdleNotify(int &shiftState)
{
    Q_UNUSED(shiftState);
    // Idle time is passed on only while the detail panel really hosts a plug-in window; the
    // embedded panel gets none.
    if (m_detailPanel && m_detailPanel->PluginWindow()) {
        bool done = false;
        m_detailPanel->DoIdle(done);
    }
}

// Without a manager the answer is false, whereas the base class answers true.
bool TRelatedInfoBaseDll::HasData()
{
    TAPIPluginManager *plugins = Plugins();
    return plugins && plugins->RelInfoPageHasData(PluginIndex, PluginHandle);
}

bool TRelatedInfoBaseDll::HasDataForPanel()
{
    return HasData();
}

void TRelatedInfoBaseDll::GetMinimumSize(QRect &rect)
{
    // Sets "no wish" first, which remains unless the plug-in reports two positive values: 300 by
    // 200 gives (0, 0, 300, 200), while 300 by 0 changes nothing.
    TRelatedInfoBase::GetMinimumSize(rect);
    TAPIPluginManager *plugins = Plugins();
    int width = -1;
    int height = -1;
    if (plugins && plugins->GetRelInfoPageSize(PluginIndex, PluginHandle, width, height)
        && width > 0 && height > 0)
        rect.setRect(0, 0, width, height);
}

void TRelatedInfoBaseDll::HandOver(
    const QString &context, const QStringList &texts, const TNavigationPath *path)
{
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return;
    TApiRowValuesEx values;
    // Stops at the shorter of the two, so surplus texts are dropped and slots without a text keep
    // their default.
    for (int i = 0; i < texts.size() && i < int(values.size()); ++i)
        values[size_t(i)] = texts[i];
    plugins->SetRelInfoPageData(PluginIndex, PluginHandle, context, PageKey, values, path);
}

// Does not call the base class, so PartsListKey, SectionKey and Path of this object stay
// unchanged; the plug-in alone holds the key.
void TRelatedInfoBaseDll::SetPartsListKey(
    const TRelInfoPartsListKey &key, const TNavigationPath *path)
{
    HandOver(RelatedInfoSection::PartsList.toString(),
        QStringList(key.Texts.begin(), key.Texts.end()), path);
}

void TRelatedInfoBaseDll::SetImageKey(const TRelInfoImageKey &key)
{
    HandOver(RelatedInfoSection::Image.toString(), QStringList(key.begin(), key.end()), nullptr);
}

void TRelatedInfoBaseDll::SetDokuKey(const TRelInfoDokuKey &key)
{
    HandOver(RelatedInfoSection::Doku.toString(), QStringList(key.begin(), key.end()), nullptr);
}

void TRelatedInfoBaseDll::ModalResultNotify(int result)
{
    if (TAPIPluginManager *plugins = Plugins())
        plugins->SetRelInfoPageValue(PluginIndex, PluginHandle, result);
}

// --- factories -------------------------------------------------------------------------

void RegisterRelatedInfoPageFactory(const QString &pageClass, TRelatedInfoPageFactory factory)
{
    // Inserting under an existing name replaces the earlier factory.
    PageFactories().insert(pageClass, std::move(factory));
}

bool HasRelatedInfoPageFactory(const QString &pageClass)
{
    return PageFactories().contains(pageClass);
}

TRelatedInfoBase *CreateRelatedInfoPage(const TRelatedInfoEntry &entry, TZubForm *owner)
{
    // An entry without a class name stands for a plug-in page, so PluginIndex and PluginPage must
    // be filled.
    if (entry.PageClass.isEmpty()) {
        auto *page = new TRelatedInfoBaseDll(owner);
        page->SetPlugin(entry.PluginIndex, entry.PluginPage);
        return page;
    }
    const auto factory = PageFactories().constFind(entry.PageClass);
    // An empty std::function throws when called, so it is treated like a missing entry. Callers
    // must be prepared for null.
    if (factory == PageFactories().constEnd() || !*factory) {
        qCWarning(lcRelatedInfo) << "no handler registered for the related-information page"
                                 << entry.PageClass;
        return nullptr;
    }
    return (*factory)(owner);
}

// --- TRelatedInfoPendingPage -----------------------------------------------------------

namespace
{

class TPendingForm : public TRelatedInfoBaseFormExe
{
public:
    explicit TPendingForm(TRelatedInfoBase *page)
        : TRelatedInfoBaseFormExe(page)
    {
        // The layout goes on the main panel, not on the form, because only the panel is moved into
        // the window.
        auto *layout = new QVBoxLayout(MainPanel());
        auto *label = new QLabel(page->NotBuiltReason(), MainPanel());
        label->setObjectName(u"lblNotBuilt"_s);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
};

} // namespace

TRelatedInfoPendingPage::TRelatedInfoPendingPage(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    // Only the detail form is set. EmbeddedFormClass stays empty, so ShowEmbedded finds no form
    // and returns 0.
    DetailFormClass = [](TRelatedInfoBase *page) { return new TPendingForm(page); };
}

QString TRelatedInfoPendingPage::NotBuiltReason() const
{
    return TranslateW(u"!!Diese Seite ist in dieser Programmversion noch nicht enthalten."_s);
}

#include "moc_zub_related_info_base.cpp"
