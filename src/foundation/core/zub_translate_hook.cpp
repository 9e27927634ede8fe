/*
 * Sends marked texts through one atomic function pointer; while it is null only a leading marker
 * is cut, so "!!Datei" gives "Datei".
 */
#include "foundation/core/zub_translate_hook.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace
{

std::atomic<TTranslateHook> g_hook { nullptr };

} // namespace

void SetTranslateHook(TTranslateHook hook)
{
    g_hook.store(hook);
}

QString TranslateMarkedText(const QString &markedText)
{
    if (const TTranslateHook hook = g_hook.load())
        return hook(markedText);
    return markedText.startsWith(u"!!"_s) ? markedText.mid(2) : markedText;
}
