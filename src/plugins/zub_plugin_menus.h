#pragma once

// What the program's windows get from the plug-ins' menus, tool buttons,
// forms and related-information pages: the menu item that runs a plug-in's
// command, a plug-in tool button's description, the forwarding of a plug-in
// document view, and a plug-in related-information page's registration.

#include "plugins/sdk/zub_plugin_sdk.h"

#include "model/zub_navigation_path.h"

#include <QAction>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class TAPIPluginManager;

// --- menu item ---------------------------------------------------------------

// A menu command of a plug-in. Triggering it runs the command; its state
// (enabled, visible, checked) is asked of the plug-ins by ActionUpdate, which
// the window calls before it shows the menu. The plug-in index and the
// untranslated caption stay with the item, so that the window can translate
// the caption again when the language changes.
class TQKDllMenuItem : public QAction
{
    Q_OBJECT

public:
    // Plug-in index -1, empty caption, no command.
    explicit TQKDllMenuItem(QObject *owner = nullptr);

    int PluginIndex() const { return m_pluginIndex; }
    void SetPluginIndex(int index) { m_pluginIndex = index; }
    // The caption as the plug-in gave it; the shown text is set with it and
    // may be replaced by a translation through setText.
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TZubMenuProc Command() const { return m_command; }
    void SetCommand(TZubMenuProc command);

    // Runs the command when one is set.
    void ActionExecute();
    // With a plug-in manager: enabled, visible and unchecked, changed by the
    // plug-ins, applied to the item; then the update handler assigned from
    // outside, when there is one, with the sender.
    void ActionUpdate(QObject *sender = nullptr);

    // An outside update handler, run after the plug-ins were asked.
    std::function<void(QObject *sender)> OnAssignedUpdate;

private:
    int m_pluginIndex = -1;
    QString m_caption;
    TZubMenuProc m_command = nullptr;
};

// --- tool buttons ---------------------------------------------------------

// One tool button a plug-in offers for the main window.
struct TPluginToolButton {
    QString Caption;
    QString Hint;
    TZubMenuProc Command = nullptr;
    QImage Picture;
    int NumGlyphs = 1;
    // Asked on idle for the button's state; may be null.
    TZubButtonStateProc State = nullptr;
};

// Calls the button's state function (when it has one) with the button number
// and the two states preset from the button; non-zero answers mean true.
void AskToolButtonState(
    const TPluginToolButton &button, int buttonNo, bool &enabled, bool &visible);

// A tool button with the plug-in it belongs to and its number there.
struct TPluginToolButtonEntry {
    int PluginIndex = -1;
    int ButtonNo = -1;
    TPluginToolButton Button;
};

// Every plug-in's tool buttons for the main window: per plug-in in load order
// the bitmap buttons 0, 1, 2, ... until the plug-in says no, then its PNG
// buttons likewise; captions and hints translated by the plug-in. A plug-in
// offering more than 1,000 buttons of a kind is cut there. The manager may be
// null.
QList<TPluginToolButtonEntry> CollectPluginToolButtons(TAPIPluginManager *manager);

// A copy of a plug-in's bitmap; a null image for no bitmap or a broken one.
QImage ImageFromPluginBitmap(const TZubBitmap *bitmap);

// --- document views ----------------------------------------------------------

// The operations of a document view that a plug-in's "DOCU_FORM" form shows;
// each is forwarded to the plug-in and does nothing (or answers false) when
// it lacks the entry.
class TPluginDocumentView
{
public:
    TPluginDocumentView(TAPIPluginManager *manager, int pluginIndex, intptr_t formId)
        : m_manager(manager)
        , m_pluginIndex(pluginIndex)
        , m_formId(formId)
    {
    }

    void ShowDocument();
    QStringList CollectHitPositions(const QString &text);
    bool GetCurrentPosition(QString &position);
    void GoToAnchor(const QString &anchor);
    void GoToHitPosition(const QString &position);
    void SetToolBarVisible(bool visible);
    bool CanPrint();
    // Shown (true) or hidden (false).
    void ShowView(bool show);
    bool SupportsHitPositions();
    void PrintDocument(bool option, bool withDialog);
    void SetPrintEnabled(bool enabled);

private:
    class TPlugin *Plugin() const;

    TAPIPluginManager *m_manager;
    int m_pluginIndex;
    intptr_t m_formId;
};

// --- related-information pages ---------------------------------------------

// The registration data of a plug-in's related-information page.
struct TPluginRelInfoPageInfo {
    QString SectionKey;
    QString BaseKey;
    QString DisplayText;
    TRelatedInfoEntryOptions Options { reoCommonEntry };
    int DefMinWidth = 0;
    int DefMinHeight = 0;
    int DefPercentWidth = 0;
    int DefPercentHeight = 0;
    int ActWidth = 0;
    int ActHeight = 0;
    double MinDBVersion = 0;
    double MaxDBVersion = 2147483647;
};

// Reads the TAB-separated Name=Value items of a page. Options, when present,
// alone gives the option set ("[reoKeldmar,reoCommonEntry]"; unknown names
// are passed over), else IsJXVisible, DefaultVisible and IsCommonInfo (true
// when missing) do. ActWidth and ActHeight default to the minimum size.
TPluginRelInfoPageInfo ParseRelInfoPageInfo(const QString &items);

// Where plug-in pages are registered: the related-information window's page
// registry implements it.
class IZubRelInfoPageRegistry
{
public:
    virtual ~IZubRelInfoPageRegistry() = default;
    virtual void RegisterPluginPage(const TPluginRelInfoPageInfo &info, int pluginIndex, int pageNo)
        = 0;
};

// --- the catalogue's root node --------------------------------------------

class IZubConfigNat;

// The root node the main window starts from: the first plug-in in load order
// that names one (GetRootNode), else the configured DATABASE\Rootknoten\KVARI
// (module "0" when not set) and DATABASE\Rootknoten\KVER. The manager may be
// null.
void GetCatalogueRootNode(
    TAPIPluginManager *manager, IZubConfigNat &config, QString &module, QString &version);
