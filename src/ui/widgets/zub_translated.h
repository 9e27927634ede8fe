#pragma once

// Builds a control with a marked caption ("!!Schließen") that is translated
// now and again whenever the interface language changes: the caption is
// recorded with its text number, so the language switch finds it.

#include "ui/zub_translate.h"

#include <QString>

template <class TObject> TObject *Translated(TObject *object, const QString &markedCaption)
{
    SetCaptionTranslated(object, markedCaption);
    return object;
}

// The same for the tool tip (and optionally the caption) of a control.
template <class TObject> TObject *WithTranslatedHint(TObject *object, const QString &markedHint)
{
    SetPropertiesTranslated(object, { QStringLiteral("toolTip") }, { markedHint });
    return object;
}
