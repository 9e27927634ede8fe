#pragma once

// TDLLPanel: the empty panel that hosts a plug-in's window inside a program
// window. The plug-in gets the panel through its TZubPanelHost (see the
// plug-in SDK) and makes its top widget the panel's first child. Host and
// plug-in then talk through the two callback tables of the SDK: the panel
// passes on focus requests, idle, size and Return notices; the plug-in asks
// for host controls, raises events, reports idle, resizes the panel and
// presses the form's default button.
//
// Forms built on TQKFormWithDLLSupport move the focus into and out of the
// plug-in's window with Tab and Shift+Tab and keep Return and the arrow keys
// inside it. The key routing is an application event filter that the first
// panel installs (InstallPluginWindowRouting).

#include "plugins/sdk/zub_plugin_sdk.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class TQKFormWithDLLSupport;

class TDLLPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TDLLPanel(QWidget *owner = nullptr);
    ~TDLLPanel() override;

    // What the plug-in is handed as its parent window.
    ZubWindowHandle Handle() { return reinterpret_cast<ZubWindowHandle>(&m_host); }
    static TDLLPanel *FromHandle(ZubWindowHandle handle);

    // The plug-in's top window: the panel's first child widget, or null.
    QWidget *PluginWindow() const;

    // Raised by the plug-in's event; Sender, WParam, LParam.
    std::function<void(TDLLPanel *, intptr_t, intptr_t)> OnPluginEvent;
    // Raised when the plug-in is idle; Done may be changed.
    std::function<void(TDLLPanel *, bool &)> OnPluginIdle;

    // Passes the host's idle state to the plug-in; done stays as it was.
    void DoIdle(bool &done);
    // Tells the plug-in (queued) that Return was pressed inside its window.
    void PressReturn();
    // Asks the plug-in for the control to focus (flags: bit 0 backwards,
    // bit 1 move on from the focused control); null when it names none.
    QWidget *SendFocusRequest(int flags);

    // The plug-in's requests, as the callback table runs them.
    QWidget *HostFocusControl(int which);
    void PluginIdle(int &done);
    void PluginSetSize(int width, int height);
    void PressDefaultButton();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static void CbAttach(TZubPanelHost *host, const TZubPluginWindowProcs *procs);
    static intptr_t CbEvent(TZubPanelHost *host, intptr_t wParam, intptr_t lParam);
    static ZubWindowHandle CbHostFocus(TZubPanelHost *host, int32_t which);
    static void CbIdle(TZubPanelHost *host, int32_t *done);
    static void CbSetSize(TZubPanelHost *host, int32_t width, int32_t height);
    static void CbPressDefaultButton(TZubPanelHost *host);

    TZubPanelHost m_host {};
    TZubPluginWindowProcs m_procs {};
    bool m_hasProcs = false;
};

// The form's next host control in tab order from current (null: from the
// start, or from the end going backward) that is a tab stop; controls inside
// plug-in panels do not count. Null when the search would wrap around or
// find current again.
QWidget *FindNextHostControl(QWidget *form, QWidget *current, bool forward);

// The plug-in control that last got the focus through the form's Tab
// handling, or null.
QWidget *LastPluginFocus(QWidget *form);

// Installs the key and activation routing of plug-in windows; idempotent.
void InstallPluginWindowRouting();
