#include "ui/widgets/zub_theme_style.h"

#include "ui/zub_color_theme.h"

#include <QApplication>
#include <QStyleFactory>

using namespace Qt::StringLiterals;

bool InstallColorTheme(const QString &folder)
{
    if (!LoadTheme(folder))
        return false;
    // The style first: setting a style may polish the palette, so the themed
    // palette is put in place after it.
    const QPalette themed = QApplication::palette();
    if (QStyle *fusion = QStyleFactory::create(u"Fusion"_s))
        QApplication::setStyle(fusion);
    QApplication::setPalette(themed);
    return true;
}
