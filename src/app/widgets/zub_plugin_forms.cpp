/*
 * Hosts windows made by plug-ins as pages, reaching the plug-ins only through the plug-in manager.
 * On the first embedding each page makes a panel, has a plug-in create its form and sets the
 * panel's handle as that form's parent. The plug-in number and form handle kept from then on
 * address the later calls. The order page searches the plug-ins itself, while the viewer page uses
 * the numbers given to Bind. Embedding into null, or destroying the page, detaches the form and
 * frees it.
 */
#include "app/widgets/zub_plugin_forms.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "controls/zub_dll_panel.h"
#include "ui/zub_translate.h"

#include <QLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The hosting panel, filling the main panel.
TDLLPanel *NewPanel(QWidget *mainPanel)
{
    auto *panel = new TDLLPanel(mainPanel);
    panel->setObjectName(u"DLLPanel"_s);
    // A main panel that already has a layout keeps it, margins included, and the panel is added to
    // it.
    if (mainPanel->layout() == nullptr) {
        auto *layout = new QVBoxLayout(mainPanel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    mainPanel->layout()->addWidget(panel);
    return panel;
}

} // namespace

// --- order page -------------------------------------------------------------------------------

TFormBestellFromDLL::TFormBestellFromDLL(TAPIPluginManager *plugins, QWidget *owner)
    : TFormBestell(owner)
    , m_plugins(plugins)
{
    setObjectName(u"FormBestellFromDLL"_s);
}

TFormBestellFromDLL::~TFormBestellFromDLL()
{
    // Runs before the base class destructor, so the plug-in's form is given back while the base
    // part of the page still exists.
    TakeOut();
}

void TFormBestellFromDLL::SetActive(bool active)
{
    TFormBestell::SetActive(active);
    // The handle is 0 until a plug-in has made a form and again after TakeOut, so activation then
    // reaches the base class only.
    if (m_plugins != nullptr && m_formHandle != 0)
        m_plugins->SetPluginFormActive(m_pluginNo, m_formHandle, active);
}

void TFormBestellFromDLL::DoIdle(bool &done)
{
    if (m_panel != nullptr)
        m_panel->DoIdle(done);
}

void TFormBestellFromDLL::GetPageIcon(QImage &png)
{
    // Being bound is enough here, even with handle 0; the standard icon is used only when no
    // plug-in offered the form or the manager is gone.
    if (m_plugins != nullptr && m_pluginNo >= 0) {
        m_plugins->GetPluginFormPicture(m_pluginNo, m_formHandle, png);
        return;
    }
    TFormBestell::GetPageIcon(png);
}

void TFormBestellFromDLL::EmbedInto(QWidget *parent)
{
    if (parent == nullptr) {
        TakeOut();
        TFormBestell::EmbedInto(nullptr);
        return;
    }
    TFormBestell::EmbedInto(parent);
    // TakeOut leaves m_panel set, so the panel also marks that the search has run: embedding again
    // neither searches nor creates a form.
    if (m_panel == nullptr) {
        m_panel = NewPanel(MainPanel());
        const QString kind = QStringView(FormKind).toString();
        const int count = m_plugins != nullptr ? m_plugins->PluginCount() : 0;
        for (int i = 0; i < count; ++i) {
            if (m_plugins->PluginFormCount(kind, i) <= 0)
                continue;
            // A plug-in that offers the form but makes none stays bound;
            // the next one is asked.
            m_pluginNo = i;
            // Example: plug-in 0 offers no form, 1 offers one but returns 0, 2 creates one; the
            // page ends bound to 2. If 2 offered none, it would stay bound to 1 with handle 0, and
            // 1 would still supply icon and caption.
            m_formNo = 0;
            const intptr_t handle = m_plugins->CreatePluginForm(kind, i, 0);
            if (handle != 0) {
                m_formHandle = handle;
                m_plugins->SetPluginFormParent(i, handle, m_panel->Handle());
                break;
            }
        }
    }
    MainPanel()->updateGeometry();
}

void TFormBestellFromDLL::TakeOut()
{
    if (m_plugins != nullptr && m_formHandle != 0) {
        // The form is detached from the panel before it is freed, and both calls need the plug-in
        // number it was created with.
        m_plugins->SetPluginFormParent(m_pluginNo, m_formHandle, 0);
        m_plugins->FreePluginForm(m_pluginNo, m_formHandle);
    }
    // Cleared even when the manager is already gone, so a second call, such as the destructor's
    // after EmbedInto(nullptr), does nothing.
    m_formHandle = 0;
}

bool TFormBestellFromDLL::ShowOnAdd(
    const QString &text1, const QString &text2, const QString &text3)
{
    return m_plugins != nullptr
        && m_plugins->OrderFormQuery(m_pluginNo, m_formHandle, text1, text2, text3);
}

bool TFormBestellFromDLL::AddEntry(const QString &assembly, int value1, int value2,
    const QString &entry, const QString &assemblyVersion)
{
    // The entry travels as six texts in fixed order, the numbers in decimal form (3 becomes "3")
    // and the last one empty.
    return m_plugins != nullptr
        && m_plugins->OrderFormAddEntry(m_pluginNo, m_formHandle,
            { assembly, QString::number(value1), QString::number(value2), entry, assemblyVersion,
                QString() },
            false, false, nullptr);
}

bool TFormBestellFromDLL::AddRecords(TZubRecords *records, bool withHistory,
    bool showQuantityDialog, const TNavigationPath *path, int origin)
{
    Q_UNUSED(origin);
    // The records are passed on by reference, so a null pointer has to be turned away first.
    if (m_plugins == nullptr || records == nullptr)
        return false;
    return m_plugins->OrderFormAddRecords(
        m_pluginNo, m_formHandle, *records, withHistory, showQuantityDialog, path);
}

bool TFormBestellFromDLL::AddArticle(const QStringList &texts, bool flag)
{
    return m_plugins != nullptr
        && m_plugins->OrderFormAddTexts(m_pluginNo, m_formHandle, texts, flag);
}

bool TFormBestellFromDLL::HasOrders()
{
    return m_plugins != nullptr && m_plugins->OrderFormHasEntries(m_pluginNo, m_formHandle);
}

void TFormBestellFromDLL::PrintOrderList()
{
    if (m_plugins != nullptr)
        m_plugins->OrderFormShow(m_pluginNo, m_formHandle);
}

void TFormBestellFromDLL::PageLeft()
{
    if (m_plugins != nullptr)
        m_plugins->OrderFormApplySettings(m_pluginNo, m_formHandle);
}

QString TFormBestellFromDLL::GetPageCaption()
{
    QString caption;
    if (m_plugins != nullptr && m_pluginNo >= 0) {
        TZubMultiSprache text;
        m_plugins->GetPluginFormCaption(QStringView(FormKind).toString(), m_pluginNo, text, 0);
        caption = text.GetText(GetLanguage());
    }
    // An empty caption covers three cases: no manager, no bound plug-in, or no text for the
    // current language.
    return caption.isEmpty() ? TFormBestell::GetPageCaption() : caption;
}

// --- main-window page ------------------------------------------------------------------------

TFormViewerFormFromDLL::TFormViewerFormFromDLL(TAPIPluginManager *plugins, QWidget *owner)
    : TZubViewerForm(owner)
    , m_plugins(plugins)
    , m_kind(FormKind(false))
{
    setObjectName(u"FormViewerFormFromDLL"_s);
}

TFormViewerFormFromDLL::~TFormViewerFormFromDLL()
{
    TakeOut();
}

QString TFormViewerFormFromDLL::FormKind(bool authoringMode)
{
    return authoringMode ? u"MAIN_FORM_KELDMAR"_s : u"MAIN_FORM"_s;
}

void TFormViewerFormFromDLL::Bind(int pluginNo, int formNo, bool authoringMode)
{
    // Only stores the numbers and leaves an existing form alone. It has to precede EmbedInto,
    // because the form handle is later used together with m_pluginNo.
    m_pluginNo = pluginNo;
    m_formNo = formNo;
    m_kind = FormKind(authoringMode);
}

void TFormViewerFormFromDLL::SetActive(bool active)
{
    TZubViewerForm::SetActive(active);
    if (m_plugins != nullptr && m_formHandle != 0)
        m_plugins->SetPluginFormActive(m_pluginNo, m_formHandle, active);
}

void TFormViewerFormFromDLL::DoIdle(bool &done)
{
    if (m_panel != nullptr)
        m_panel->DoIdle(done);
}

void TFormViewerFormFromDLL::GetPageIcon(QImage &png)
{
    // Without a manager or a bound plug-in the caller's image stays untouched; the base class is
    // not asked.
    if (m_plugins != nullptr && m_pluginNo >= 0)
        m_plugins->GetPluginFormPicture(m_pluginNo, m_formHandle, png);
}

void TFormViewerFormFromDLL::EmbedInto(QWidget *parent)
{
    if (parent == nullptr) {
        TakeOut();
        TZubViewerForm::EmbedInto(nullptr);
        return;
    }
    TZubViewerForm::EmbedInto(parent);
    // The panel is made only once these checks pass, so a page embedded while unbound can still
    // get its form at a later embedding. Once the panel exists, no further attempt is made, even
    // if creation returned 0.
    if (m_panel == nullptr && m_plugins != nullptr && m_pluginNo >= 0
        && m_pluginNo < m_plugins->PluginCount() && m_formNo < m_plugins->FormCount(m_kind)) {
        m_panel = NewPanel(MainPanel());
        const intptr_t handle = m_plugins->CreatePluginForm(m_kind, m_pluginNo, m_formNo);
        if (handle != 0) {
            m_formHandle = handle;
            m_plugins->SetPluginFormParent(m_pluginNo, handle, m_panel->Handle());
        }
    }
}

void TFormViewerFormFromDLL::TakeOut()
{
    // The manager pointer turns null when the manager is destroyed; the handle is then just
    // dropped without a call.
    if (m_plugins != nullptr && m_formHandle != 0) {
        m_plugins->SetPluginFormParent(m_pluginNo, m_formHandle, 0);
        m_plugins->FreePluginForm(m_pluginNo, m_formHandle);
    }
    m_formHandle = 0;
}

#include "moc_zub_plugin_forms.cpp"
