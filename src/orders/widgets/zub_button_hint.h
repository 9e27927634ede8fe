#pragma once

// The tool tip of a button of the order and quotation pages: a button that
// cannot act says what is missing (a marked text, translated and following
// the interface language); one that can act has none.

#include "ui/widgets/zub_translated.h"

#include <QObject>
#include <QVariant>

// For a button or an action (its "enabled" and "toolTip" properties).
inline void SetDisabledReason(QObject *button, const QString &markedWhy)
{
    if (button == nullptr)
        return;
    const QString why = button->property("enabled").toBool() ? QString() : markedWhy;
    // set on a change only: the pages refresh their buttons while idle
    static const char *const Property = "zubDisabledReason";
    if (button->property(Property).toString() == why)
        return;
    button->setProperty(Property, why);
    WithTranslatedHint(button, why);
}
