#pragma once

// The font families the program uses for its dialogs and for printing, chosen
// once from the desktop's fonts.

#include <QString>

// The family every dialog and translated control takes.
QString GetDefaultFontName();
// The family of printed output.
QString GetDefaultPrintFontName();
