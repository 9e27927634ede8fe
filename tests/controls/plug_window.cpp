// A test plug-in that shows a window of two edits inside the viewer's panel
// and records the notices the panel sends it.

#include "plugins/sdk/zub_plugin_sdk.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

namespace {

// What the host last reported to the plug-in. The -1 values mean that no such notice has come yet,
// and the two counters start at 0.
struct TPlugState {
    TZubPanelHost *host = nullptr;
    QWidget *top = nullptr;
    QLineEdit *first = nullptr;
    QLineEdit *second = nullptr;
    int width = -1;
    int height = -1;
    int returns = 0;
    int lastFlags = -1;
    int idle = -1;
    int focusRequests = 0;
};

// The callbacks ignore their context pointer and work on this one object, so the plug-in handles
// one window at a time.
TPlugState state;

// The handle is simply the widget's address, which has a meaning only within the same process.
ZubWindowHandle AsHandle(QWidget *w)
{
    return reinterpret_cast<ZubWindowHandle>(w);
}

// Bit 0 of flags means backward, bit 1 means moving on from the edit that has the focus. With
// flags 0 the answer is the first edit, with 1 the second. With 2 and the focus in the first edit
// it is the second; with 3 it is 0, because there is no edit before the first.
ZubWindowHandle FocusRequest(void *, int32_t flags)
{
    ++state.focusRequests;
    state.lastFlags = flags;
    const bool backward = (flags & 1) != 0;
    if ((flags & 2) == 0)
        return AsHandle(backward ? state.second : state.first);
    QWidget *focus = QApplication::focusWidget();
    if (focus == state.first)
        return backward ? 0 : AsHandle(state.second);
    if (focus == state.second)
        return backward ? AsHandle(state.first) : 0;
    // The focus is in neither edit, so the window is entered at the end that fits the direction,
    // as without bit 1.
    return AsHandle(backward ? state.second : state.first);
}

void Idle(void *, int32_t done)
{
    state.idle = done;
}

void Resized(void *, int32_t width, int32_t height)
{
    state.width = width;
    state.height = height;
}

void ReturnPressed(void *)
{
    ++state.returns;
}

} // namespace

extern "C" {

// Builds the plug-in's window in the panel.
ZUB_EXPORT void PlugShowWindow(ZubWindowHandle panel)
{
    // Clears the counters and sizes of an earlier window, so that PlugQuery reports only on this
    // one.
    state = {};
    // The handle passed in is the address of the host structure, not of a widget; the widget to
    // build on is its Widget member.
    state.host = reinterpret_cast<TZubPanelHost *>(panel);
    auto *parent = static_cast<QWidget *>(state.host->Widget);
    state.top = new QWidget(parent);
    auto *layout = new QVBoxLayout(state.top);
    state.first = new QLineEdit(state.top);
    state.first->setObjectName(QStringLiteral("plugFirst"));
    state.second = new QLineEdit(state.top);
    state.second->setObjectName(QStringLiteral("plugSecond"));
    layout->addWidget(state.first);
    layout->addWidget(state.second);
    state.top->show();
    TZubPluginWindowProcs procs;
    // Zeroed first, so that any member not set below is null and not stack garbage. procs is a
    // local variable, so its address is valid only until this function returns.
    std::memset(&procs, 0, sizeof procs);
    procs.Size = sizeof procs;
    procs.FocusRequest = &FocusRequest;
    procs.Idle = &Idle;
    procs.Resized = &Resized;
    procs.ReturnPressed = &ReturnPressed;
    state.host->Attach(state.host, &procs);
}

ZUB_EXPORT void PlugCloseWindow(void)
{
    // Deletes the layout and both edits along with their parent. The null afterwards makes a
    // second close harmless.
    delete state.top;
    state.top = nullptr;
}

// What the plug-in saw: "width", "height", "returns", "flags", "idle", "requests".
ZUB_EXPORT int PlugQuery(const char *what)
{
    // Names are compared exactly. An unknown name gives -1, the same as a value not yet reported.
    if (std::strcmp(what, "width") == 0)
        return state.width;
    if (std::strcmp(what, "height") == 0)
        return state.height;
    if (std::strcmp(what, "returns") == 0)
        return state.returns;
    if (std::strcmp(what, "flags") == 0)
        return state.lastFlags;
    if (std::strcmp(what, "idle") == 0)
        return state.idle;
    if (std::strcmp(what, "requests") == 0)
        return state.focusRequests;
    return -1;
}

// Calls the host: "event", "hostfocus", "idle", "size", "default".
ZUB_EXPORT intptr_t PlugCallHost(const char *what, int a, int b)
{
    // Needs an earlier PlugShowWindow, which sets the host.
    TZubPanelHost *host = state.host;
    if (std::strcmp(what, "event") == 0)
        return host->Event(host, a, b);
    if (std::strcmp(what, "hostfocus") == 0)
        return static_cast<intptr_t>(host->HostFocus(host, a));
    if (std::strcmp(what, "idle") == 0) {
        // The host gets the address of done and may change it, so the result is the value after
        // the call.
        int32_t done = a;
        host->Idle(host, &done);
        return done;
    }
    // These two calls have no result to pass on; like an unknown name, they end in the 0 below.
    if (std::strcmp(what, "size") == 0)
        host->SetSize(host, a, b);
    else if (std::strcmp(what, "default") == 0)
        host->PressDefaultButton(host);
    return 0;
}

} // extern "C"
