/*
 * Loads configured pictures and the application icon, turning a failure into a hidden label or a
 * false result; only SetApplicationIcon itself raises.
 */
#include "viewers/widgets/zub_application_icon.h"

#include "viewers/import/zub_picture_import.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

using namespace Qt::StringLiterals;

void LoadConfiguredPicture(TZubConfig &config, const QString &key, QLabel *image)
{
    if (!image)
        return;
    // Clearing first means that a failed load leaves no earlier picture behind.
    image->clear();
    const QImage picture = LoadConfiguredPicture(config, key);
    if (!picture.isNull())
        image->setPixmap(QPixmap::fromImage(picture));
    image->setVisible(!picture.isNull());
}

bool LoadApplicationIcon(TZubConfig &config)
{
    const QString file = ApplicationIconFileName(config);
    // A missing file ends here without an exception; a file that holds no icon raises in
    // SetApplicationIcon and gives false as well.
    if (!QFileInfo(file).isFile())
        return false;
    try {
        SetApplicationIcon(file);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void SetApplicationIcon(const QString &fileName)
{
    // QIcon built from an unusable file name need not be null, so the list of sizes is checked
    // too.
    const QIcon icon(fileName);
    if (icon.isNull() || icon.availableSizes().isEmpty())
        throw QKException(TranslateW(u"!!Fehler beim Laden des Bildes"_s) + u": "_s + fileName);
    // Read before the change: afterwards the old key could no longer be compared with the windows'
    // icons.
    const qint64 previous = QApplication::windowIcon().cacheKey();
    QApplication::setWindowIcon(icon);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(window) || window->windowIcon().cacheKey() != previous)
            continue;
        window->setWindowIcon(icon);
    }
}
