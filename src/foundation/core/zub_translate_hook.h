#pragma once

// The one way the lower libraries turn their "!!"-marked German texts into
// the language of the user interface. The translation routine of the user
// interface installs itself here when the translation is set up; until then
// (and in programs without it) the marker is only removed.

#include <QString>

// Translates one marked text; a text without the marker comes back unchanged.
using TTranslateHook = QString (*)(const QString &markedText);

// Installs the hook; null puts the default back. Safe from any thread.
void SetTranslateHook(TTranslateHook hook);

// The text through the installed hook.
QString TranslateMarkedText(const QString &markedText);
