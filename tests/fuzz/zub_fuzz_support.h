#pragma once

// What every fuzz target shares: a GUI application on the offscreen platform
// (fonts and painting need one), made once, and a picture-size rule small
// enough that the fuzzer's memory limit is never the first to stop a read.

#include "viewers/zub_picture_limit.h"

#include <QGuiApplication>

#include <cstdlib>

namespace zubfuzz
{

inline void StartApplication()
{
    static int argc = 1;
    static char name[] = "zub_fuzz";
    static char *argv[] = { name, nullptr };
    if (!QCoreApplication::instance()) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static QGuiApplication application(argc, argv);
    }
    SetPictureLimitMb(64);
}

} // namespace zubfuzz
