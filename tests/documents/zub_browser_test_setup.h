#pragma once

// What a test program that starts the browser view sets before its
// application exists; included by one file of the program.

#include "documents/widgets/zub_doku_view_modules.h"

#include <QByteArray>
#include <QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside the browser view frees some of its objects through a base
// type of another size; that is the browser's own, not ours.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

namespace dokutest
{

// The browser runs without its sandbox for every user alike (the sandbox is
// not what these cases test, and it cannot run as root, which CI is), so
// every case runs the same way everywhere; the browser's engine shares its
// OpenGL contexts as in the viewer.
inline const bool g_browserSetUp = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    PrepareDokuViewModules();
    return true;
}();

} // namespace dokutest
