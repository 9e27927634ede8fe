#include "ui/widgets/zub_form.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/ui_widgets_logging.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_progress_bar.h"
#include "ui/widgets/zub_status_bar.h"
#include "ui/widgets/zub_tree_grid_view.h"
#include "ui/zub_form_config.h"
#include "ui/zub_grid_cells.h"
#include "ui/zub_translate.h"
#include "foundation/core/zub_registry_fault.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <sys/resource.h>

#include <cerrno>
#include <cstdlib>
#include <map>

using namespace Qt::StringLiterals;

namespace
{

// --- screen cursors ------------------------------------------------------------

const std::map<int, QCursor> &ScreenCursors()
{
    static const std::map<int, QCursor> cursors {
        { crRelatedInfo, QCursor(Qt::WhatsThisCursor) },
        { crClosedHand, QCursor(Qt::ClosedHandCursor) },
        { crOpenHand, QCursor(Qt::OpenHandCursor) },
    };
    return cursors;
}

// --- process priority ------------------------------------------------------------

struct TPriorityClass {
    int priorityClass;
    int nice;
};

const TPriorityClass kPriorityClasses[] = {
    { IDLE_PRIORITY_CLASS, 19 },
    { BELOW_NORMAL_PRIORITY_CLASS, 10 },
    { NORMAL_PRIORITY_CLASS, 0 },
    { ABOVE_NORMAL_PRIORITY_CLASS, -5 },
    { HIGH_PRIORITY_CLASS, -10 },
    { REALTIME_PRIORITY_CLASS, -20 },
};

int SystemPriorityClass()
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (nice == -1 && errno != 0)
        return NORMAL_PRIORITY_CLASS;
    // The class whose nice value lies nearest.
    const TPriorityClass *best = &kPriorityClasses[0];
    for (const TPriorityClass &entry : kPriorityClasses) {
        if (std::abs(entry.nice - nice) < std::abs(best->nice - nice))
            best = &entry;
    }
    return best->priorityClass;
}

bool SetSystemPriorityClass(int priorityClass)
{
    for (const TPriorityClass &entry : kPriorityClasses) {
        if (entry.priorityClass == priorityClass)
            return setpriority(PRIO_PROCESS, 0, entry.nice) == 0;
    }
    return false;
}

struct TPriorityHooks {
    std::function<int()> get;
    std::function<bool(int)> set;
};

TPriorityHooks &PriorityHooks()
{
    static TPriorityHooks hooks;
    return hooks;
}

// --- filter services ---------------------------------------------------------------

class TNoFilterServices : public IZubFormFilterServices
{
public:
    bool IsConfigured(TZubFilter *) override { return false; }
    bool HasSetFilterItems(TZubFilter *) override { return false; }
    bool IsInForce(TZubFilter *) override { return false; }
    void Reload(TZubFilter *, TZubConfig *, TAPIPluginManager *) override { }
    void ShowFilterDialog(TZubForm *, TZubConfig *, const QString &) override { }
};

struct TFilterState {
    TNoFilterServices none;
    IZubFormFilterServices *installed = nullptr;
};

TFilterState &FilterState()
{
    static TFilterState state;
    return state;
}

IZubFormFilterServices &FilterServices()
{
    TFilterState &state = FilterState();
    return IsRegistered(state.installed, lcUiWidgets, "the display filter's dialogue")
        ? *state.installed
        : state.none;
}

// --- owners ------------------------------------------------------------------------

// The component that owns the object: the nearest program form or window up
// its parent chain (containers in between belong to the same form).
QObject *OwnerOf(const QObject *object)
{
    for (QObject *p = object->parent(); p != nullptr; p = p->parent()) {
        if (qobject_cast<TZubForm *>(p) != nullptr || !p->isWidgetType()
            || static_cast<QWidget *>(p)->isWindow())
            return p;
    }
    return nullptr;
}

// The owner when it is a program form.
TZubForm *DirectOwnerForm(const QObject *object)
{
    return qobject_cast<TZubForm *>(OwnerOf(object));
}

[[noreturn]] void RaiseMissing(const QString &message)
{
    throw QKException(message);
}

const QString kNoConfig = u"Kann kein gültiges ZubConfig-Object ermitteln"_s;
const QString kNoDbs = u"Kann kein gültiges ZubDbs-Object ermitteln"_s;
const QString kNoVis = u"Kein gueltiges Vis-Objekt"_s;
const QString kNoUserSettings = u"Kein gueltiges ZubUserSettings-Objekt"_s;
const QString kNoLanguageManager = u"Kann kein gültiges ZubQKL -Object ermitteln"_s;
const QString kNoApi = u"Kann kein gültiges ZubAPI - Object ermitteln"_s;

// An own object, else the owning program form's answer; raises the message
// when neither gives one.
template <typename T, typename Ask>
T *FromChain(T *own, TZubForm *owner, Ask &&ask, const QString &message)
{
    T *result = own != nullptr ? own : owner != nullptr ? ask(owner) : nullptr;
    if (result == nullptr)
        RaiseMissing(message);
    return result;
}

std::optional<QString> &SavedApplicationTitle()
{
    static std::optional<QString> title;
    return title;
}

// Recolours the current tab of a tab bar with the hot-light colour.
void ColourCurrentTab(QTabBar *bar)
{
    const QColor hot = bar->palette().color(QPalette::Link);
    for (int i = 0; i < bar->count(); ++i)
        bar->setTabTextColor(i, i == bar->currentIndex() ? hot : QColor());
}

// An application-wide filter that swallows accelerator letters typed
// without Alt for the forms that ask for it.
class TDialogCharFilter : public QObject
{
public:
    QList<QPointer<TZubForm>> forms;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Shortcut || !watched->isWidgetType())
            return false;
        if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier))
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        for (const QPointer<TZubForm> &form : std::as_const(forms)) {
            if (form.isNull() || !form->IsSuppressingDialogChars())
                continue;
            if (form != widget && !form->isAncestorOf(widget))
                continue;
            QWidget *focus = form->focusWidget();
            if (focus == nullptr || !focus->hasFocus())
                return true;
        }
        return false;
    }
};

TDialogCharFilter *DialogCharFilter()
{
    static QPointer<TDialogCharFilter> filter;
    if (filter.isNull() && QCoreApplication::instance() != nullptr) {
        filter = new TDialogCharFilter;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return filter.data();
}

} // namespace

QCursor GetScreenCursor(int slot)
{
    const auto &cursors = ScreenCursors();
    const auto found = cursors.find(slot);
    return found != cursors.end() ? found->second : QCursor(Qt::ArrowCursor);
}

int GetProcessPriorityClass()
{
    const TPriorityHooks &hooks = PriorityHooks();
    return hooks.get ? hooks.get() : SystemPriorityClass();
}

bool SetProcessPriorityClass(int priorityClass)
{
    const TPriorityHooks &hooks = PriorityHooks();
    return hooks.set ? hooks.set(priorityClass) : SetSystemPriorityClass(priorityClass);
}

void SetProcessPriorityHooks(std::function<int()> get, std::function<bool(int)> set)
{
    PriorityHooks() = TPriorityHooks { std::move(get), std::move(set) };
}

void SetZubFormFilterServices(IZubFormFilterServices *services)
{
    FilterState().installed = services;
}

// --- TQKFormWithDLLSupport ---------------------------------------------------------------

TQKFormWithDLLSupport::TQKFormWithDLLSupport(QWidget *owner, Qt::WindowFlags flags)
    : TQKForm(owner, flags)
{
}

// --- TZubForm -------------------------------------------------------------------------------

TZubForm::TZubForm(QWidget *owner, Qt::WindowFlags flags)
    : TQKFormWithDLLSupport(owner, flags)
{
    // The program's cursors exist before the first form uses them.
    ScreenCursors();
}

TZubForm::~TZubForm() = default;

void TZubForm::InitForm()
{
    ScaleSizeOnce();
    SetTabOrderByPosition(this);
    TranslateComponent(this);
}

TZubForm *TZubForm::OwnerForm() const
{
    for (QObject *p = parent(); p != nullptr; p = p->parent()) {
        if (auto *form = qobject_cast<TZubForm *>(p))
            return form;
    }
    return nullptr;
}

// --- owner-chain getters ---------------------------------------------------------------------

IZubFormConfig *TZubForm::GetConfigObject()
{
    return FromChain(
        m_config, OwnerForm(), [](TZubForm *f) { return f->GetConfigObject(); }, kNoConfig);
}

IZubFormConfig *TZubForm::GetOrderConfigObject()
{
    return FromChain<IZubFormConfig>(
        nullptr, OwnerForm(), [](TZubForm *f) { return f->GetOrderConfigObject(); }, kNoConfig);
}

IZubFormConfig *TZubForm::GetSecondConfigObject()
{
    return FromChain(
        m_secondConfig, OwnerForm(), [](TZubForm *f) { return f->GetSecondConfigObject(); },
        kNoConfig);
}

TZubConfig *TZubForm::GetConfig()
{
    return GetConfigObject()->AsZubConfig();
}

TZubConfig *TZubForm::GetOrderConfig()
{
    return GetOrderConfigObject()->AsZubConfig();
}

TZubConfig *TZubForm::GetSecondConfig()
{
    return GetSecondConfigObject()->AsZubConfig();
}

TZubDbsBase *TZubForm::GetDbs()
{
    return FromChain(
        m_dbs, OwnerForm(), [](TZubForm *f) { return f->GetDbs(); }, kNoDbs);
}

TZubDbsBase *TZubForm::GetOrderDbs()
{
    return FromChain<TZubDbsBase>(
        nullptr, OwnerForm(), [](TZubForm *f) { return f->GetOrderDbs(); }, kNoDbs);
}

TZubDbsBase *TZubForm::GetSecondDbs()
{
    return FromChain(
        m_secondDbs, OwnerForm(), [](TZubForm *f) { return f->GetSecondDbs(); }, kNoDbs);
}

TZubDbsBase *TZubForm::GetThirdDbs()
{
    return FromChain(
        m_thirdDbs, OwnerForm(), [](TZubForm *f) { return f->GetThirdDbs(); }, kNoDbs);
}

TVisObject *TZubForm::GetVisObject()
{
    return FromChain(
        m_visObject, OwnerForm(), [](TZubForm *f) { return f->GetVisObject(); }, kNoVis);
}

TZubUserSettings *TZubForm::GetUserSettings()
{
    return FromChain(
        m_userSettings, OwnerForm(), [](TZubForm *f) { return f->GetUserSettings(); },
        kNoUserSettings);
}

TQKLPluginManager *TZubForm::GetLanguagePluginManager()
{
    return FromChain<TQKLPluginManager>(
        nullptr, OwnerForm(), [](TZubForm *f) { return f->GetLanguagePluginManager(); },
        kNoLanguageManager);
}

TAPIPluginManager *TZubForm::GetApiPluginManagerOrNil()
{
    TZubForm *owner = OwnerForm();
    return owner != nullptr ? owner->GetApiPluginManagerOrNil() : nullptr;
}

bool TZubForm::HasApiPluginManager()
{
    return GetApiPluginManagerOrNil() != nullptr;
}

bool TZubForm::HasOrderDatabase()
{
    TZubForm *owner = OwnerForm();
    return owner != nullptr && owner->HasOrderDatabase();
}

bool TZubForm::HasSecondDbs()
{
    if (m_secondDbs != nullptr)
        return true;
    TZubForm *owner = OwnerForm();
    return owner != nullptr && owner->HasSecondDbs();
}

TAPIPluginManager *GetApiPluginManager(TZubForm *form)
{
    TAPIPluginManager *manager = form != nullptr ? form->GetApiPluginManagerOrNil() : nullptr;
    if (manager == nullptr)
        RaiseMissing(kNoApi);
    return manager;
}

// --- state and requests --------------------------------------------------------------------

void TZubForm::SetActive(bool active)
{
    m_active = active;
}

namespace
{

// Whether the widget sits inside the form, not inside another program form
// or another window on the way.
bool OwnsWidget(const TZubForm &form, const QWidget *widget)
{
    if (!widget || widget->isWindow())
        return false;
    for (const QWidget *parent = widget->parentWidget(); parent;
         parent = parent->parentWidget()) {
        if (parent == &form)
            return true;
        if (qobject_cast<const TZubForm *>(parent) != nullptr || parent->isWindow())
            return false;
    }
    return false;
}

} // namespace

void TZubForm::SetStatusText(const QString &text, bool isHtml, int panel)
{
    // the bar found before is asked first while the form still owns it:
    // the search walks every owned widget
    auto *bar = qobject_cast<TQKStatusBar *>(m_statusBar.data());
    if (!bar || !OwnsWidget(*this, bar)) {
        bar = FindOwned<TQKStatusBar>();
        m_statusBar = bar;
    }
    if (bar) {
        int index = m_defaultStatusPanel;
        if (panel >= 0 && panel < bar->PanelCount())
            index = panel;
        if (index == -1) {
            for (int i = 0; i < bar->PanelCount() && index == -1; ++i) {
                if (bar->PanelControl(i) == nullptr)
                    index = i;
            }
        }
        if (index >= 0 && index < bar->PanelCount())
            bar->SetPanelText(index, text, isHtml);
        return;
    }
    if (TZubForm *owner = DirectOwnerForm(this))
        owner->SetStatusText(text, isHtml, panel);
}

void TZubForm::ShowRelatedInfo(TRelInfoData *request)
{
    if (OnShowRelatedInfo)
        OnShowRelatedInfo(this, request);
}

void TZubForm::ShowBusy(bool visible)
{
    if (auto *busy = FindOwned<TQKBiAutoProgress>()) {
        busy->SetEnableAnimation(visible);
        busy->setVisible(visible);
        return;
    }
    if (TZubForm *owner = DirectOwnerForm(this))
        owner->ShowBusy(visible);
}

void TZubForm::ShowProgress(int position, int max)
{
    QObject *owner = OwnerOf(this);
    if (owner != nullptr && qobject_cast<TZubForm *>(owner) == nullptr)
        owner = OwnerOf(owner);
    if (auto *form = qobject_cast<TZubForm *>(owner))
        form->ShowProgress(position, max);
}

bool TZubForm::OpenOrder(const QString &text)
{
    Q_UNUSED(text);
    return false;
}

bool TZubForm::TransferOrder(QString &text1, QString &text2)
{
    Q_UNUSED(text1);
    Q_UNUSED(text2);
    return false;
}

// --- notifications ----------------------------------------------------------------------------

void TZubForm::DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
    const QStringList &keyValues, const TZubRecord *record)
{
    Q_UNUSED(kind);
    Q_UNUSED(table);
    Q_UNUSED(database);
    Q_UNUSED(keyValues);
    Q_UNUSED(record);
}

void TZubForm::DatabaseChanged(TZubDbsBase *database, bool flag)
{
    Q_UNUSED(database);
    Q_UNUSED(flag);
    DatabaseStateChanged();
}

void TZubForm::FilterChanged(QObject *sender)
{
    Q_UNUSED(sender);
}

void TZubForm::DoIdle(bool &done)
{
    Q_UNUSED(done);
}

void TZubForm::ResultsChanged(int first, int second)
{
    Q_UNUSED(first);
    Q_UNUSED(second);
}

void TZubForm::SetLogo(const QImage &picture)
{
    Q_UNUSED(picture);
}

void TZubForm::GetPageIcon(QImage &png)
{
    Q_UNUSED(png);
}

void TZubForm::EmbedInto(QWidget *parent)
{
    Q_UNUSED(parent);
}

// --- languages ------------------------------------------------------------------------------

void TZubForm::SetViewerLanguage(const QString &language)
{
    GetConfigObject()->SetViewerLanguage(language);
}

void TZubForm::GetDataBaseLanguage(QString &language)
{
    language.clear();
    if (TZubForm *owner = OwnerForm())
        owner->GetDataBaseLanguage(language);
    if (language.isEmpty())
        language = GetConfigObject()->GetDataBaseSprache();
}

void TZubForm::GetDokuLanguage(QString &language)
{
    language.clear();
    if (TZubForm *owner = OwnerForm())
        owner->GetDokuLanguage(language);
    if (language.isEmpty())
        language = GetConfigObject()->GetDokuSprache();
}

QString TZubForm::GetRootNodeText(const QString &language)
{
    IZubFormConfig *config = nullptr;
    try {
        config = GetConfigObject();
    } catch (const QKException &) {
        // No configuration: no project file is mounted either.
    }
    QString target = language;
    if (config != nullptr && config->HasConfigFile()
        && config->ReadBool(u"Global\\RootNodeLanguage"_s, false))
        GetDataBaseLanguage(target);
    return TranslateW(u"!!Gesamter Katalog"_s, target);
}

// --- info text and labelled controls ------------------------------------------------------

void TZubForm::SetInfoText(const QString &text)
{
    m_infoText = text;
    if (OnInfoTextChanged)
        OnInfoTextChanged(this);
}

void TZubForm::AddLabeledControl(const QString &name, QWidget *label, QWidget *control)
{
    m_labelNames.append(name);
    m_labels.append(QPointer<QWidget>(label));
    m_controls.append(QPointer<QWidget>(control));
    if (control != nullptr)
        control->setProperty("UseSystemMenu", true);
}

QWidget *TZubForm::GetLabel(int index) const
{
    return index >= 0 && index < m_labels.size() ? m_labels.at(index).data() : nullptr;
}

QWidget *TZubForm::GetLabeledControl(int index) const
{
    return index >= 0 && index < m_controls.size() ? m_controls.at(index).data() : nullptr;
}

QString TZubForm::GetLabelName(int index) const
{
    return m_labelNames.value(index);
}

void TZubForm::ClearLabeledControls()
{
    for (const QPointer<QWidget> &label : std::as_const(m_labels))
        delete label.data();
    for (const QPointer<QWidget> &control : std::as_const(m_controls))
        delete control.data();
    m_labelNames.clear();
    m_labels.clear();
    m_controls.clear();
}

// --- the tree of owned components -------------------------------------------------------------

void TZubForm::NotifyDatabaseStateChanged(QObject *component)
{
    if (component == nullptr)
        return;
    QPointer<QObject> guard(component);
    if (auto *form = qobject_cast<TZubForm *>(component))
        form->DatabaseStateChanged();
    if (guard.isNull())
        return;
    const QObjectList children = component->children();
    QList<QPointer<QObject>> owned(children.cbegin(), children.cend());
    for (const QPointer<QObject> &child : std::as_const(owned)) {
        if (!child.isNull())
            NotifyDatabaseStateChanged(child.data());
    }
}

void TZubForm::NotifyFilterChanged(QObject *component)
{
    if (component == nullptr)
        return;
    QPointer<QObject> guard(component);
    if (auto *form = qobject_cast<TZubForm *>(component))
        form->FilterChanged(component);
    if (guard.isNull())
        return;
    const QObjectList children = component->children();
    QList<QPointer<QObject>> owned(children.cbegin(), children.cend());
    for (const QPointer<QObject> &child : std::as_const(owned)) {
        if (!child.isNull())
            NotifyFilterChanged(child.data());
    }
}

// --- minimising -------------------------------------------------------------------------------

void TZubForm::MinimizeWithPriority(int priorityClass)
{
    m_savedPriority = GetProcessPriorityClass();
    m_minimizePriority = priorityClass;
    ApplyMinimizePriority();
}

void TZubForm::ApplyMinimizePriority()
{
    if (!SetProcessPriorityClass(m_minimizePriority))
        qCDebug(lcUiWidgets) << "priority class not set:" << m_minimizePriority;
    if (!isVisible())
        return;
    QWidget *target = this;
    if (!windowFlags().testFlag(Qt::WindowMinimizeButtonHint) && GetMainForm() != nullptr)
        target = GetMainForm();
    target->showMinimized();
}

void TZubForm::RestoreFromMinimize()
{
    if (m_savedPriority != -1000 && !SetProcessPriorityClass(m_savedPriority))
        qCDebug(lcUiWidgets) << "priority class not restored:" << m_savedPriority;
    if (QApplication::activeWindow() == nullptr) {
        RestoreAllVisibleForms();
        TrySetFocus(this);
        raise();
    }
    if (QWidget *main = GetMainForm()) {
        if (main->isMinimized())
            main->showNormal();
        main->raise();
        main->activateWindow();
    }
    m_savedPriority = -1000;
    SetMinimizedTitle(QString());
}

void TZubForm::ShowStayOnTop()
{
    QWidget *main = GetMainForm();
    if (main == nullptr || !main->isVisible())
        return;
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    show();
}

bool TZubForm::IsApplicationMinimized()
{
    return ::IsApplicationMinimized();
}

void TZubForm::SetMinimizedTitle(const QString &text)
{
    std::optional<QString> &saved = SavedApplicationTitle();
    if (IsApplicationMinimized()) {
        if (!saved.has_value())
            saved = GetApplicationTitle();
        SetApplicationTitle(text);
    } else if (saved.has_value()) {
        SetApplicationTitle(*saved);
        saved.reset();
    }
}

// --- display filter -----------------------------------------------------------------------

bool TZubForm::ShowFilterState(TZubFilter *filter, QLabel *label)
{
    if (filter == nullptr)
        return false;
    IZubFormFilterServices &services = FilterServices();
    if (label != nullptr) {
        const bool active = services.IsConfigured(filter) && services.HasSetFilterItems(filter);
        QFont font = label->font();
        font.setBold(active);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, active ? QColor(Qt::red) : QColor(Qt::black));
        label->setPalette(palette);
        label->setText(active ? TranslateW(u"!!Aktiv"_s) : QString());
    }
    return services.IsInForce(filter);
}

bool TZubForm::EditDisplayFilter(TZubFilter *filter, TZubConfig *config, const QString &caption)
{
    try {
        if (config == nullptr)
            config = GetConfig();
        IZubFormFilterServices &services = FilterServices();
        if (filter == nullptr || !services.IsConfigured(filter)) {
            ShowInfo(TranslateW(u"!!Keine Filter konfiguriert"_s));
            return false;
        }
        TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        services.Reload(filter, config, plugins);
        services.ShowFilterDialog(this, config, caption);
        services.Reload(filter, config, plugins);
        return services.HasSetFilterItems(filter);
    } catch (const std::exception &e) {
        qCWarning(lcUiWidgets).noquote()
            << "editing the display filter failed:" << GetExceptionMessage(e);
        return false;
    }
}

// --- keys and events ----------------------------------------------------------------------

void TZubForm::RemovePendingMessages(int eventType)
{
    QCoreApplication::removePostedEvents(this, eventType);
}

bool TZubForm::event(QEvent *event)
{
    if (event->type() == QEvent::Polish && !m_prepared) {
        m_prepared = true;
        PrepareComponents();
    }
    return TQKFormWithDLLSupport::event(event);
}

QWidget *TZubForm::FindOwnedOfClass(const QMetaObject &metaObject) const
{
    // Depth first in creation order; other program forms and windows own
    // what they hold.
    QList<QObject *> pending(children().crbegin(), children().crend());
    while (!pending.isEmpty()) {
        QObject *object = pending.takeLast();
        if (!object->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(object);
        if (metaObject.cast(widget) != nullptr)
            return widget;
        if (qobject_cast<TZubForm *>(widget) != nullptr || widget->isWindow())
            continue;
        const QObjectList inner = widget->children();
        for (auto it = inner.crbegin(); it != inner.crend(); ++it)
            pending.append(*it);
    }
    return nullptr;
}

void TZubForm::PrepareComponents()
{
    QList<QObject *> pending(children().crbegin(), children().crend());
    while (!pending.isEmpty()) {
        QObject *object = pending.takeLast();
        if (auto *menu = qobject_cast<QMenu *>(object)) {
            StylePopupMenu(menu);
            continue;
        }
        if (!object->isWidgetType())
            continue;
        auto *widget = static_cast<QWidget *>(object);
        if (qobject_cast<TZubForm *>(widget) != nullptr || widget->isWindow())
            continue;
        if (auto *menuBar = qobject_cast<QMenuBar *>(widget)) {
            StyleMainMenu(menuBar);
        } else if (auto *editor = qobject_cast<TQKTreeInplaceEditor *>(widget)) {
            QFont font = editor->font();
            font.setFamily(GetTranslationFontName());
            editor->setFont(font);
        } else if (qobject_cast<QLineEdit *>(widget) != nullptr
            || qobject_cast<QTextEdit *>(widget) != nullptr
            || qobject_cast<QPlainTextEdit *>(widget) != nullptr) {
            widget->setProperty("UseSystemMenu", true);
        } else if (auto *grid = qobject_cast<TQKTreeGridView *>(widget)) {
            const int height = GetRowHeightForFont(grid->font());
            if (grid->DefaultRowHeight() > 10)
                grid->SetDefaultRowHeight(height);
            if (grid->HeaderHeight() > 10)
                grid->SetHeaderHeight(height);
        } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            QTabBar *bar = tabs->tabBar();
            connect(bar, &QTabBar::currentChanged, bar, [bar] { ColourCurrentTab(bar); });
            ColourCurrentTab(bar);
        }
        const QObjectList inner = widget->children();
        for (auto it = inner.crbegin(); it != inner.crend(); ++it)
            pending.append(*it);
    }
}

void TZubForm::SetSuppressDialogChars(bool on)
{
    m_suppressDialogChars = on;
    if (TDialogCharFilter *filter = DialogCharFilter()) {
        filter->forms.removeIf(
            [this](const QPointer<TZubForm> &f) { return f.isNull() || f == this; });
        if (on)
            filter->forms.append(QPointer<TZubForm>(this));
    }
}

// --- TZubMainSnapForm ----------------------------------------------------------------------

void TZubMainSnapForm::EmbedToolbar(QWidget *parent)
{
    Q_UNUSED(parent);
}

#include "moc_zub_form.cpp"
