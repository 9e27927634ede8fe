// Draws the program's icon (an SVG file) as the PNG files of the desktop's
// icon theme, one folder per size, and as the program's own icon file
// (Vandrel.ico, the window icon the program takes from its folder).
// Usage: zub_icon_render ICON.svg FOLDER SIZE...

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace
{

QImage Draw(QSvgRenderer &renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool Write(const QImage &image, const QString &path, const char *format)
{
    QImageWriter writer(path, format);
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "zub_icon_render: %s: %s\n", qUtf8Printable(path),
        qUtf8Printable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: zub_icon_render ICON.svg FOLDER SIZE...\n");
        return 2;
    }
    QSvgRenderer renderer(arguments.at(1));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "zub_icon_render: cannot read %s\n", qUtf8Printable(arguments.at(1)));
        return 1;
    }
    const QString folder = arguments.at(2);
    for (const QString &text : arguments.mid(3)) {
        bool ok = false;
        const int size = text.toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "zub_icon_render: not a size: %s\n", qUtf8Printable(text));
            return 2;
        }
        const QString sizeFolder = folder + QLatin1Char('/') + text;
        if (!QDir().mkpath(sizeFolder)
            || !Write(Draw(renderer, size), sizeFolder + QStringLiteral("/zubviewer.png"), "png"))
            return 1;
    }
    return Write(Draw(renderer, 64), folder + QStringLiteral("/Vandrel.ico"), "ico") ? 0 : 1;
}
