#pragma once

// The colour theme in the running application: with a colour map file the
// application takes the Fusion style, which draws from the palette alone, and
// the themed palette.

#include <QString>

// Once at start, before the first window: true when a colour map was loaded.
// The folder is the program's folder unless given.
bool InstallColorTheme(const QString &folder = QString());
