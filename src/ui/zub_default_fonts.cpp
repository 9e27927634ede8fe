#include "ui/zub_default_fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace
{

QString ChooseDialogFont()
{
    // Without a GUI application the desktop cannot be asked; the family every
    // Debian desktop has stands in.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return QStringLiteral("DejaVu Sans");
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return family.isEmpty() ? QStringLiteral("DejaVu Sans") : family;
}

} // namespace

QString GetDefaultFontName()
{
    // Chosen once the GUI application exists; asked again until then.
    static QString chosen;
    if (!chosen.isEmpty())
        return chosen;
    const QString name = ChooseDialogFont();
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
        chosen = name;
    return name;
}

QString GetDefaultPrintFontName()
{
    // Printing uses the same family as the dialogs, as on current desktops.
    return GetDefaultFontName();
}
