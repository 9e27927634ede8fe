#pragma once

// TZubForm: the base of every window that works on catalogue data: the main
// window, its pages and almost all dialogs. It gives each form
//  - the shared service objects (configuration, catalogue database, display
//    object, user settings, plug-in managers) through the chain of owning
//    forms: a form answers its own object when one was set on it, otherwise
//    the nearest owning TZubForm answers, up to the main window, which holds
//    the real objects; with none found the getter raises;
//  - the notifications the main window sends down the tree of owned forms
//    (database opened or closed, display filter changed, settings or language
//    changed, idle processing);
//  - the requests a page sends up towards the main window (status text, busy
//    animation, progress, related information);
//  - a uniform look: menus, edits, grids and tabs are prepared once before
//    the form is first shown.
//
// The owner of a form is its QObject parent; a dialog created with a page as
// parent is owned by that page. The service objects belong to libraries
// above this one: the form holds them by pointer only (it never frees them)
// and calls the configuration through IZubFormConfig.

#include "ui/widgets/zub_qkform.h"

#include <QCursor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class IZubFormConfig;
class TAPIPluginManager;
class TQKLPluginManager;
class TRelInfoData;
class TVisObject;
class TZubConfig;
class TZubDbsBase;
class TZubFilter;
class TZubForm;
class TZubRecord;
class TZubUserSettings;

// The program's own screen cursors, by their slot numbers.
inline constexpr int crRelatedInfo = 5;
inline constexpr int crClosedHand = 6;
inline constexpr int crOpenHand = 7;
// The cursor of a slot; the arrow for slots the program does not fill.
QCursor GetScreenCursor(int slot);

// Process priority classes, by the values the program stores and passes.
inline constexpr int IDLE_PRIORITY_CLASS = 0x40;
inline constexpr int BELOW_NORMAL_PRIORITY_CLASS = 0x4000;
inline constexpr int NORMAL_PRIORITY_CLASS = 0x20;
inline constexpr int ABOVE_NORMAL_PRIORITY_CLASS = 0x8000;
inline constexpr int HIGH_PRIORITY_CLASS = 0x80;
inline constexpr int REALTIME_PRIORITY_CLASS = 0x100;
// The process's priority class, read from and set as its nice value (idle
// 19, below normal 10, normal 0, above normal -5, high -10, real time -20).
// Raising the priority needs privileges; without them the call fails.
int GetProcessPriorityClass();
bool SetProcessPriorityClass(int priorityClass);
// Tests put their own priority in place; empty functions put the process's back.
void SetProcessPriorityHooks(std::function<int()> get, std::function<bool(int)> set);

// What the display-filter operations of the form need of the filter and its
// dialog, which live in the libraries above. The catalogue installs them at
// start-up; until then every filter counts as not configured.
class IZubFormFilterServices
{
public:
    virtual ~IZubFormFilterServices() = default;
    // The filter has filter types configured.
    virtual bool IsConfigured(TZubFilter *filter) = 0;
    // Any filter item holds a value.
    virtual bool HasSetFilterItems(TZubFilter *filter) = 0;
    // Configured, enabled and accepted by its mode.
    virtual bool IsInForce(TZubFilter *filter) = 0;
    // Reloads the filter from the configuration and the user's values.
    virtual void Reload(TZubFilter *filter, TZubConfig *config, TAPIPluginManager *plugins) = 0;
    // The filter dialog, modal, owned by the form.
    virtual void ShowFilterDialog(TZubForm *owner, TZubConfig *config, const QString &caption) = 0;
};
// Installs the services (not owned); null puts the default back.
void SetZubFormFilterServices(IZubFormFilterServices *services);

// The base of TZubForm: focus and dialog keys move into and out of plug-in
// windows hosted in its panels. The hosting itself comes with the plug-in
// panels; until then this is the plain dialog form.
class TQKFormWithDLLSupport : public TQKForm
{
    Q_OBJECT

public:
    explicit TQKFormWithDLLSupport(QWidget *owner = nullptr, Qt::WindowFlags flags = {});
};

class TZubForm : public TQKFormWithDLLSupport
{
    Q_OBJECT

public:
    explicit TZubForm(QWidget *owner = nullptr, Qt::WindowFlags flags = {});
    ~TZubForm() override;

    // Once after the subclass built the form: the one-time scaling of a
    // sizeable form, the tab order by position and the translation.
    void InitForm();

    // The nearest owning program form (up the parent chain), or null.
    TZubForm *OwnerForm() const;

    // --- own service objects (references only; null = ask the owner) --------
    void SetConfig(IZubFormConfig *config) { m_config = config; }
    void SetSecondConfig(IZubFormConfig *config) { m_secondConfig = config; }
    void SetDbs(TZubDbsBase *database) { m_dbs = database; }
    void SetSecondDbs(TZubDbsBase *database) { m_secondDbs = database; }
    void SetThirdDbs(TZubDbsBase *database) { m_thirdDbs = database; }
    void SetVisObject(TVisObject *visObject) { m_visObject = visObject; }
    void SetUserSettings(TZubUserSettings *settings) { m_userSettings = settings; }

    // --- owner-chain getters: own object, else the nearest owning program
    // form's answer; raise when there is none ---------------------------------
    // "Kann kein gültiges ZubConfig-Object ermitteln"
    virtual IZubFormConfig *GetConfigObject();
    virtual IZubFormConfig *GetOrderConfigObject();
    virtual IZubFormConfig *GetSecondConfigObject();
    // The same, as the configuration object itself.
    TZubConfig *GetConfig();
    TZubConfig *GetOrderConfig();
    TZubConfig *GetSecondConfig();
    // "Kann kein gültiges ZubDbs-Object ermitteln"
    virtual TZubDbsBase *GetDbs();
    virtual TZubDbsBase *GetOrderDbs();
    virtual TZubDbsBase *GetSecondDbs();
    virtual TZubDbsBase *GetThirdDbs();
    // "Kein gueltiges Vis-Objekt"
    virtual TVisObject *GetVisObject();
    // "Kein gueltiges ZubUserSettings-Objekt"
    virtual TZubUserSettings *GetUserSettings();
    // "Kann kein gültiges ZubQKL -Object ermitteln"
    virtual TQKLPluginManager *GetLanguagePluginManager();
    // The nearest owning program form's answer; null at the top (no exception).
    virtual TAPIPluginManager *GetApiPluginManagerOrNil();
    virtual bool HasApiPluginManager();
    // The nearest owning program form's answer; false at the top.
    virtual bool HasOrderDatabase();
    // True with an own second database, else as HasOrderDatabase.
    virtual bool HasSecondDbs();

    // --- state and requests --------------------------------------------------
    virtual void SetActive(bool active);
    bool IsActive() const { return m_active; }
    // Shows the text in the form's status bar (the first one it owns): in the
    // panel given, else the default panel, else (-1) the first panel that
    // holds no control; nothing when that panel does not exist. A form
    // without status bar passes the call to its owner when that is a
    // program form.
    virtual void SetStatusText(const QString &text, bool isHtml = false, int panel = -1);
    int DefaultStatusPanel() const { return m_defaultStatusPanel; }
    void SetDefaultStatusPanel(int panel) { m_defaultStatusPanel = panel; }
    // Calls OnShowRelatedInfo (sender = this form) when it is set.
    virtual void ShowRelatedInfo(TRelInfoData *request);
    std::function<void(QObject *sender, TRelInfoData *request)> OnShowRelatedInfo;
    // Shows or hides the form's busy indicator (the first it owns), else
    // passes the call to the owner when that is a program form.
    virtual void ShowBusy(bool visible);
    // Passes the progress to the owner when it is a program form, else to
    // the owner's owner; the main window shows it (max 0 or less hides it).
    virtual void ShowProgress(int position, int max);

    // --- order page operations (the main window forwards them) ---------------
    virtual int NewOrder() { return -1; }
    virtual bool OpenOrder(const QString &text);
    virtual bool TransferOrder(QString &text1, QString &text2);
    virtual void SendOrder() { }
    virtual void CloseOrder() { }

    // --- notifications (the base does nothing unless said) -------------------
    // A record of a table was changed (kind 0 to 7).
    virtual void DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
        const QStringList &keyValues, const TZubRecord *record);
    virtual void DatabaseStateChanged() { }
    // Calls DatabaseStateChanged.
    virtual void DatabaseChanged(TZubDbsBase *database, bool flag);
    virtual void FilterChanged(QObject *sender);
    virtual void DoIdle(bool &done);
    virtual void SettingsChanged() { }
    virtual void ResultsChanged(int first, int second);
    virtual void SetLogo(const QImage &picture);
    // The 32-pixel icon of a main-window page.
    virtual void GetPageIcon(QImage &png);
    // Places the form's main panel into the parent (the form when null).
    virtual void EmbedInto(QWidget *parent);
    virtual QSize GetEmptyExtent() { return QSize(0, 0); }
    virtual void ReservedOperation() { }

    // --- languages -------------------------------------------------------------
    // Passes the interface language to the configuration.
    virtual void SetViewerLanguage(const QString &language);
    // The nearest owning program form's answer; when that is empty (or there
    // is none) the configuration's database language.
    virtual void GetDataBaseLanguage(QString &language);
    // The same with the document language.
    virtual void GetDokuLanguage(QString &language);
    // "!!Gesamter Katalog" in the database language when a project file is
    // mounted and Global\RootNodeLanguage is on, else in the language given
    // (the interface language when none is given).
    QString GetRootNodeText(const QString &language = QString());

    // --- info text and labelled controls -------------------------------------
    void SetInfoText(const QString &text);
    const QString &InfoText() const { return m_infoText; }
    std::function<void(QObject *sender)> OnInfoTextChanged;
    // Appends to the three lists; the control's property "UseSystemMenu"
    // becomes true.
    void AddLabeledControl(const QString &name, QWidget *label, QWidget *control);
    int LabeledControlCount() const { return int(m_labelNames.size()); }
    // Null for an index out of range.
    QWidget *GetLabel(int index) const;
    QWidget *GetLabeledControl(int index) const;
    QString GetLabelName(int index) const;
    // Frees every label and control of the lists and empties them.
    void ClearLabeledControls();

    // --- the tree of owned components ----------------------------------------
    // DatabaseStateChanged (FilterChanged with the component as sender) on
    // the component when it is a program form, then on everything it owns,
    // depth first in order.
    static void NotifyDatabaseStateChanged(QObject *component);
    static void NotifyFilterChanged(QObject *component);

    // --- minimising ------------------------------------------------------------
    // Remembers the process's priority class, then ApplyMinimizePriority with
    // the class given.
    void MinimizeWithPriority(int priorityClass);
    // Sets the stored priority class and minimises the visible form (the
    // main form when this one has no minimise button).
    void ApplyMinimizePriority();
    // The remembered class back; every window restored, this one in front.
    void RestoreFromMinimize();
    int MinimizePriorityClass() const { return m_minimizePriority; }
    // The class to return to; -1000 = none.
    int SavedPriorityClass() const { return m_savedPriority; }
    // Stays on top and is shown while the main form is visible.
    void ShowStayOnTop();
    static bool IsApplicationMinimized();
    // While the application is minimised the text becomes its title (the
    // first call keeps the title it had); once it is no longer minimised,
    // the kept title comes back.
    static void SetMinimizedTitle(const QString &text);

    // --- display filter ----------------------------------------------------------
    // False for no filter. With a label: "!!Aktiv" in red and bold when the
    // filter is configured and an item holds a value, else empty, black and
    // not bold. Answers whether the filter is in force.
    bool ShowFilterState(TZubFilter *filter, QLabel *label);
    // Reloads the filter, shows the filter dialog (caption "!!Anzeigefilter
    // setzen" unless one is given), reloads again and answers whether an item
    // holds a value; "!!Keine Filter konfiguriert" when none is. The
    // configuration defaults to GetConfig. Failures give false (and the log).
    bool EditDisplayFilter(
        TZubFilter *filter, TZubConfig *config = nullptr, const QString &caption = QString());

    // --- keys ------------------------------------------------------------------
    // While on, an accelerator letter without Alt does not trigger a control
    // when the form's focus control does not hold the keyboard focus (it is
    // in a hosted plug-in window).
    void SetSuppressDialogChars(bool on);
    bool IsSuppressingDialogChars() const { return m_suppressDialogChars; }

    // Removes the queued events of that type for the form.
    void RemovePendingMessages(int eventType);

protected:
    bool event(QEvent *event) override;
    // The owned widgets prepared for the program's look; run once before the
    // form is first shown.
    void PrepareComponents();

    // The first owned widget of the class (not inside another program form
    // or another window), or null.
    template <typename T> T *FindOwned() const
    {
        return static_cast<T *>(FindOwnedOfClass(T::staticMetaObject));
    }

private:
    QWidget *FindOwnedOfClass(const QMetaObject &metaObject) const;

    int m_savedPriority = -1000;
    int m_minimizePriority = NORMAL_PRIORITY_CLASS;
    bool m_active = true;
    bool m_prepared = false;
    bool m_suppressDialogChars = false;
    QString m_infoText;
    QStringList m_labelNames;
    QList<QPointer<QWidget>> m_labels;
    QList<QPointer<QWidget>> m_controls;
    IZubFormConfig *m_config = nullptr;
    IZubFormConfig *m_secondConfig = nullptr;
    TZubDbsBase *m_dbs = nullptr;
    TZubDbsBase *m_secondDbs = nullptr;
    TZubDbsBase *m_thirdDbs = nullptr;
    TVisObject *m_visObject = nullptr;
    TZubUserSettings *m_userSettings = nullptr;
    int m_defaultStatusPanel = -1;
    // The status bar SetStatusText found last (searched again once the form
    // no longer owns it).
    QPointer<QWidget> m_statusBar;
};

// The part of the main window's pages between TZubForm and the data dialogs.
class TZubMainSnapForm : public TZubForm
{
    Q_OBJECT

public:
    using TZubForm::TZubForm;
    // Moves the page's tool bar into the parent; the base does nothing.
    virtual void EmbedToolbar(QWidget *parent);
};

// The plug-in manager of the form; raises "Kann kein gültiges ZubAPI -
// Object ermitteln" when there is none.
TAPIPluginManager *GetApiPluginManager(TZubForm *form);
