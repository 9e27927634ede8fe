#pragma once

// The font shipped with the tests, so that text metrics do not depend on the
// machine's fonts.

#include "support/zub_test_support.h"

#include <QFontDatabase>
#include <QString>

namespace printtest
{

// Registers the shipped font once; its family.
inline QString ShippedFontFamily()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QString::fromUtf8(zubtest::Path("ZUB_TEST_FONT_FILE")));
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

} // namespace printtest
