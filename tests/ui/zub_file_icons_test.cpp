/*
 * Checks that a file name leads to the right icon by giving each icon of a small theme its own
 * plain colour and reading the pixel in the middle of the result. The fixture writes the theme to
 * the scratch folder and makes it the current one, so the outcome does not depend on the icons
 * installed on the machine. The lookups by type use names of files that do not exist; only the
 * extraction test writes an icon file and reads it back.
 */
#include "ui/zub_file_icons.h"

#include "ui/zub_png.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>

using namespace Qt::StringLiterals;

namespace
{

const QRgb kTextColour = qRgb(200, 0, 0);
const QRgb kDocumentColour = qRgb(0, 0, 200);
const QRgb kUnknownColour = qRgb(90, 90, 90);

// A small icon theme: plain text, the generic document icon and the icon of
// unknown files, each in 16 and 32 pixels.
class FileIcons : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString root = zubtest::ScratchDir() + u"/icons/zubtest"_s;
        const struct {
            const char16_t *name;
            QRgb colour;
        } icons[] = { { u"text-plain", kTextColour }, { u"x-office-document", kDocumentColour },
            { u"application-octet-stream", kUnknownColour } };
        for (const int size : { 16, 32 }) {
            // One arg call fills both places of %1, so 16 gives the folder "16x16/mimetypes". The
            // index file below must name the same folders, or the theme would not find the images.
            const QString folder = root + u"/%1x%1/mimetypes"_s.arg(size);
            QDir().mkpath(folder);
            for (const auto &icon : icons) {
                QImage image(size, size, QImage::Format_ARGB32);
                image.fill(icon.colour);
                // One transparent corner pixel shows later what the icon was drawn on.
                image.setPixel(0, 0, qRgba(0, 0, 0, 0));
                ASSERT_TRUE(image.save(folder + u'/' + QString::fromUtf16(icon.name) + u".png"_s));
            }
        }
        QFile index(root + u"/index.theme"_s);
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=zubtest\nDirectories=16x16/mimetypes,32x32/mimetypes\n\n"
                    "[16x16/mimetypes]\nSize=16\nType=Fixed\n\n"
                    "[32x32/mimetypes]\nSize=32\nType=Fixed\n");
        index.close();
        // The search path is the folder above the theme; the theme name then selects the folder
        // "zubtest" in it.
        QIcon::setThemeSearchPaths({ zubtest::ScratchDir() + u"/icons"_s });
        QIcon::setThemeName(u"zubtest"_s);
    }
};

// The alpha bits are set so that the result can be compared with the qRgb constants, which are
// opaque.
QRgb Centre(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2) | 0xFF000000u;
}

} // namespace

TEST_F(FileIcons, ByName_TypeIconOrGenericOne)
{
    QImage png;
    // The extension counts without regard to case, and the file need not exist.
    ShellIconToPng(png, u"/nowhere/readme.TXT"_s, true);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(Centre(png), kTextColour);

    // PDF has no icon of its own in the theme: its generic one is used.
    FileIconToPng(png, u"/nowhere/manual.pdf"_s, false, true);
    // The flag after the file name chooses the size: false gives 16 pixels, true gives 32.
    ASSERT_EQ(png.size(), QSize(16, 16));
    EXPECT_EQ(Centre(png), kDocumentColour);
    // Drawn on white.
    EXPECT_EQ(png.pixel(0, 0) | 0xFF000000u, qRgb(255, 255, 255));
}

TEST_F(FileIcons, UnknownType_SkippedOnRequest)
{
    // The last argument leaves out unknown types: with true there is no icon at all, with false
    // the one for unknown files.
    EXPECT_TRUE(GetFileIcon(u"/nowhere/data.zzq"_s, true, true).isNull());
    const QIcon icon = GetFileIcon(u"/nowhere/data.zzq"_s, true, false);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(Centre(icon.pixmap(32, 32).toImage()), kUnknownColour);

    QImage png;
    FileIconToPng(png, u"/nowhere/data.zzq"_s, true, true);
    // The picture stays null, so a caller has to test it before use.
    EXPECT_TRUE(png.isNull());
    TBitmap24 bitmap;
    FileIconToBitmap(bitmap, u"/nowhere/data.zzq"_s, true, false);
    EXPECT_EQ(bitmap.Image.size(), QSize(32, 32));
    EXPECT_EQ(Centre(bitmap.Image), kUnknownColour);
}

TEST_F(FileIcons, ExtractIconFromFile_IconFileIndexZeroOnly)
{
    const QString path = zubtest::ScratchDir() + u"/app.ico"_s;
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(kTextColour);
    QImageWriter writer(path, "ico");
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();

    const QIcon icon = ExtractIconFromFile(path, true, 0);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(Centre(icon.pixmap(32, 32).toImage()), kTextColour);
    // A second icon in the file and a missing file give the same null icon, and neither raises.
    EXPECT_TRUE(ExtractIconFromFile(path, true, 1).isNull());
    EXPECT_TRUE(ExtractIconFromFile(zubtest::ScratchDir() + u"/none.ico"_s, true, 0).isNull());
}
