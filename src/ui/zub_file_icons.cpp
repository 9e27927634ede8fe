/*
 * Looks up the theme icon for a file's MIME type and turns it into a bitmap or a PNG image. Each
 * conversion takes an icon from one of the lookups, renders it at the wanted edge with IconImage
 * and passes the image on; a missing icon travels along as a null image. ExtractIconFromFile
 * stands apart: it reads the pictures stored in the file itself.
 */
#include "ui/zub_file_icons.h"

#include "ui/zub_png.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace
{

// A name whose extension no type claims: it has the icon of unknown files.
const QString kUnknownTypeName = u"x.asdfghqwertzasdjhgfqwez6rt"_s;

// The theme icon of the type: its own, else its generic one; empty when the
// theme has neither.
QString ThemeIconName(const QMimeType &type)
{
    for (const QString &name : { type.iconName(), type.genericIconName() }) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return name;
    }
    return QString();
}

QString DefaultIconName()
{
    // Looked up anew on each call, so a change of the icon theme takes effect at once.
    return ThemeIconName(
        QMimeDatabase().mimeTypeForFile(kUnknownTypeName, QMimeDatabase::MatchExtension));
}

QIcon IconForType(const QMimeType &type, bool skipDefaultIcon)
{
    QString name = ThemeIconName(type);
    const QString fallback = DefaultIconName();
    // Names are compared, not types: a known type whose theme icon is that of unknown files counts
    // as default too.
    if (skipDefaultIcon && name == fallback)
        return QIcon();
    if (name.isEmpty())
        name = fallback;
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// Icon edges in device-independent pixels, scaled with the screen.
int IconEdge(bool large)
{
    qreal dpi = 96;
    // Without a QGuiApplication there is no screen to ask, and 96 stays, which means no scaling.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            dpi = screen->logicalDotsPerInch();
    }
    // At 120 dots per inch the small edge is 16 * 120 / 96 = 20 and the large one 40.
    return qRound((large ? 32 : 16) * dpi / 96);
}

QImage IconImage(const QIcon &icon, int edge)
{
    if (icon.isNull())
        return QImage();
    // QIcon may deliver a smaller pixmap than asked for, so the image need not have this edge.
    return icon.pixmap(edge, edge).toImage();
}

} // namespace

QIcon GetShellIconByName(const QString &fileName, bool large)
{
    Q_UNUSED(large)
    return IconForType(
        QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension), false);
}

QIcon ExtractIconFromFile(const QString &fileName, bool large, int index)
{
    if (index != 0)
        return QIcon();
    QImageReader reader(fileName);
    const int wanted = large ? 32 : 16;
    QImage best;
    // imageCount gives 0 for formats that cannot tell their number, so at least one read is tried.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        // The first picture is read without a jump, because formats holding a single picture may
        // not support jumping.
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        // Only widths count, and on a tie the earlier picture stays. For a wanted 16, widths of
        // 48, 24 and 16 are 32, 8 and 0 away, so the last one wins.
        if (best.isNull() || std::abs(image.width() - wanted) < std::abs(best.width() - wanted))
            best = image;
    }
    if (best.isNull())
        return QIcon();
    return QIcon(QPixmap::fromImage(best));
}

QIcon GetFileIcon(const QString &fileName, bool large, bool skipDefaultIcon)
{
    Q_UNUSED(large)
    return IconForType(QMimeDatabase().mimeTypeForFile(fileName), skipDefaultIcon);
}

void FileIconToBitmap(TBitmap24 &bitmap, const QString &fileName, bool large, bool skipDefaultIcon)
{
    PictureToBitmap24(
        IconImage(GetFileIcon(fileName, large, skipDefaultIcon), IconEdge(large)), bitmap);
}

void FileIconToPng(QImage &png, const QString &fileName, bool large, bool skipDefaultIcon)
{
    // This edge is fixed, while ShellIconToPng scales with the screen: at 120 dots per inch a
    // large icon has 32 pixels here and 40 there.
    const int edge = large ? 32 : 16;
    PictureToPng(IconImage(GetFileIcon(fileName, large, skipDefaultIcon), edge), png, edge);
}

void ShellIconToPng(QImage &png, const QString &fileName, bool large)
{
    const int edge = IconEdge(large);
    PictureToPng(IconImage(GetShellIconByName(fileName, large), edge), png, edge);
}
