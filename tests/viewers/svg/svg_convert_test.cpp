// Preparing SVG drawings (script removed, pictures of the catalogue
// embedded), PNG files through rsvg-convert and through the renderer of our
// own, and bitmaps, on real files.

#include "svg_test_support.h"

#include "viewers/svg/zub_svg_convert.h"
#include "viewers/zub_picture_limit.h"

#include "foundation/archive/zub_compression.h"
#include "ui/zub_error_cascade.h"

#include "support/zub_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// Builds a drawing with a blue background whose view box equals its size, so user units map to
// pixels one to one at that size. The body follows the background and is painted over it. Body and
// root attributes go in through one two-argument arg call, so a percent sign followed by a digit
// inside the body is not taken for a placeholder.
QByteArray ConvertDrawing(int width, int height, const QString &body = QString(),
    const QString &rootAttributes = QString())
{
    return (
        u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
        u"<svg xmlns=\"http://www.w3.org/2000/svg\" "
        u"xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"%1\" height=\"%2\" "
        u"viewBox=\"0 0 %1 %2\" %4><rect width=\"%1\" height=\"%2\" fill=\"#0000FF\"/>%3</svg>"_s)
        .arg(width)
        .arg(height)
        .arg(body, rootAttributes)
        .toUtf8();
}

// QBuffer needs a non-const array, hence the copy of the input. The kind selects the container,
// gzip or zlib in the tests below.
QByteArray Compressed(const QByteArray &plain, int kind)
{
    QByteArray source = plain;
    QBuffer in(&source);
    in.open(QIODevice::ReadOnly);
    QByteArray result;
    QBuffer out(&result);
    out.open(QIODevice::WriteOnly);
    CompressStream(&in, &out, kind);
    return result;
}

// DecompressMemoryStream works on the buffer in place, so the unpacked bytes are read from the
// array behind it.
QByteArray Inflated(const QByteArray &packed)
{
    QByteArray data = packed;
    QBuffer buffer(&data);
    EXPECT_TRUE(DecompressMemoryStream(&buffer, false));
    return data;
}

// A fatal ASSERT cannot be used in a function that returns a value; a file that does not open is
// recorded as a failure and gives an empty array.
QByteArray ReadAll(const QString &fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

QImage RedPicture()
{
    QImage picture(4, 4, QImage::Format_RGB888);
    picture.fill(Qt::red);
    return picture;
}

// Each test gets its own temporary folder with a small catalogue tree. The converter program is a
// process-wide setting that tests change, so it is saved before and restored after each one.
class SvgConvert : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"catalogue/drawings/sub"_s));
        ASSERT_TRUE(QDir(dir.path()).mkpath(u"catalogue/pics"_s));
        converter = SvgConverterProgram();
    }

    void TearDown() override
    {
        SetSvgConverterProgram(converter);
        // PrepareSvgFile chooses the names of its targets, so they are listed in prepared and
        // removed one by one instead of relying on the temporary folder's removal.
        for (const QString &file : prepared)
            QFile::remove(file);
    }

    // The file is closed when the function returns, so callers can hand the path on at once.
    // Folders in the name must already exist; SetUp creates those of the catalogue.
    QString Write(const QString &name, const QByteArray &data)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(data);
        return path;
    }

    // Prepares the drawing; the target must be a new file, which is read
    // back (inflated when compress is set) and parsed.
    QDomDocument Prepare(
        const QString &source, bool compress = true, const QString &root = QString())
    {
        QString target;
        // Starts as true, so the check below proves that the call cleared it.
        bool failed = true;
        PrepareSvgFile(source, nullptr, target, compress, failed, root);
        EXPECT_FALSE(failed);
        EXPECT_NE(target, source);
        prepared << target;
        QByteArray data = ReadAll(target);
        if (compress) {
            // 78 9C is the zlib header for default compression; a gzip stream would start with 1F
            // 8B.
            EXPECT_TRUE(data.startsWith("\x78\x9C")) << "a zlib stream";
            data = Inflated(data);
        }
        QDomDocument document;
        EXPECT_TRUE(document.setContent(data)) << data.toStdString();
        return document;
    }

    static QDomElement ById(const QDomDocument &document, const QString &id)
    {
        return svgtest::ElementById(document, id);
    }

    QTemporaryDir dir;
    QString converter;
    QStringList prepared;
};

// --- preparing -----------------------------------------------------------------------------

TEST_F(SvgConvert, RemovedHandlerGivesACompressedCopyThatInflatesToXml)
{
    // The source is gzip while Prepare expects zlib in the copy, so this also covers reading one
    // container and writing the other.
    const QString source = Write(u"catalogue/drawings/d.svgz"_s,
        Compressed(ConvertDrawing(100, 50, u"<circle id=\"c\" r=\"5\" onclick=\"steal()\"/>"_s,
                       u"onload=\"init()\""_s),
            ckGzip));
    const QDomDocument document = Prepare(source);
    EXPECT_TRUE(prepared.first().endsWith(u".svgz"_s));
    const QDomElement root = document.documentElement();
    // On the root element the handler stays as an empty attribute, whereas on other elements the
    // attribute is gone altogether.
    EXPECT_TRUE(root.hasAttribute(u"onload"_s));
    EXPECT_EQ(root.attribute(u"onload"_s), QString());
    EXPECT_FALSE(ById(document, u"c"_s).hasAttribute(u"onclick"_s));
    EXPECT_TRUE(ById(document, u"c"_s).hasAttribute(u"r"_s));

    // Written as UTF-8, and the declaration says so.
    const QByteArray text = Inflated(ReadAll(prepared.first()));
    // ConvertDrawing declares ISO-8859-1, so the changed declaration shows that it was rewritten
    // and not copied.
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << text.left(60).toStdString();

    // Not compressed when not asked for.
    const QDomDocument plain = Prepare(source, false);
    EXPECT_FALSE(ById(plain, u"c"_s).hasAttribute(u"onclick"_s));
}

// The variants are ones a simple text search would miss: mixed case and a leading space before the
// scheme, a colon written as a character reference, an animation that sets href later, and a
// script element under a namespace prefix.
TEST_F(SvgConvert, AllScriptIsRemoved)
{
    const QString source = Write(u"catalogue/drawings/d.svg"_s,
        ConvertDrawing(100, 50,
            u"<script type=\"text/ecmascript\">alert(1)</script>"
            u"<g id=\"g\" onmouseover=\"x()\" onMouseMove=\"y()\" onfocusin=\"z()\">"
            u"<a id=\"js\" xlink:href=\" JavaScript:alert(2)\"><text>1</text></a>"
            u"<a id=\"plain\" href=\"javascript&#x3a;alert(3)\"><text>2</text></a>"
            u"<a id=\"web\" xlink:href=\"http://example.org/\"><text>3</text></a>"
            u"<set id=\"set\" attributeName=\"href\" to=\"javascript:alert(4)\"/>"
            u"<svg:script xmlns:svg=\"http://www.w3.org/2000/svg\">alert(5)</svg:script>"
            u"</g>"_s));
    const QDomDocument document = Prepare(source);
    // elementsByTagName compares the name with its prefix, so both spellings are counted.
    EXPECT_EQ(document.elementsByTagName(u"script"_s).count(), 0);
    EXPECT_EQ(document.elementsByTagName(u"svg:script"_s).count(), 0);
    const QDomElement group = ById(document, u"g"_s);
    EXPECT_EQ(group.attributes().count(), 1) << "only the id stays";
    // Links lose only the href and keep their element and text; an ordinary web address is left as
    // it was.
    EXPECT_FALSE(ById(document, u"js"_s).hasAttribute(u"xlink:href"_s));
    EXPECT_FALSE(ById(document, u"plain"_s).hasAttribute(u"href"_s));
    EXPECT_EQ(ById(document, u"web"_s).attribute(u"xlink:href"_s), u"http://example.org/"_s);
    // The animation is dropped as a whole element, unlike the links.
    EXPECT_TRUE(ById(document, u"set"_s).isNull());
    EXPECT_FALSE(document.toString().contains(u"alert"_s));
}

// One drawing holds references that must be embedded and others that must keep their text.
// Embedded ones reach a picture under the root, also with different letter case or Windows
// separators. Left alone are paths outside the root, a link leading out of it, a file over the
// limit, a text file, a missing file and a web address.
TEST_F(SvgConvert, PicturesInsideTheCatalogueAreEmbedded)
{
    ASSERT_TRUE(RedPicture().save(dir.filePath(u"catalogue/pics/red.png"_s)));
    ASSERT_TRUE(RedPicture().save(dir.filePath(u"catalogue/drawings/Photo.JPG"_s), "JPEG"));
    // 2000 bytes, above the limit of 1000 set below.
    Write(u"catalogue/pics/big.png"_s, QByteArray(2000, 'x'));
    Write(u"catalogue/pics/notes.txt"_s, "text");
    Write(u"outside.png"_s, "png");
    // The link itself lies inside the catalogue but its target does not, so the resolved path has
    // to decide.
    ASSERT_TRUE(
        QFile::link(dir.filePath(u"outside.png"_s), dir.filePath(u"catalogue/pics/link.png"_s)));
    const QString body
        = u"<image id=\"up\" xlink:href=\"../pics/red.png\" width=\"10\" height=\"10\"/>"
          u"<image id=\"case\" xlink:href=\"photo.jpg\" width=\"10\" height=\"10\"/>"
          u"<image id=\"windows\" xlink:href=\"..\\pics\\red.png\"/>"
          u"<image id=\"data\" xlink:href=\"data:image/png;base64,AAAA\"/>"
          u"<image id=\"passwd\" xlink:href=\"../../../../../../../etc/passwd\"/>"
          u"<image id=\"outside\" xlink:href=\"../../outside.png\"/>"
          u"<image id=\"link\" xlink:href=\"../pics/link.png\"/>"
          u"<image id=\"big\" xlink:href=\"../pics/big.png\"/>"
          u"<image id=\"text\" xlink:href=\"../pics/notes.txt\"/>"
          u"<image id=\"missing\" xlink:href=\"../pics/none.png\"/>"
          u"<image id=\"web\" xlink:href=\"https://example.org/a.png\"/>"_s;
    const QString source = Write(u"catalogue/drawings/d.svg"_s, ConvertDrawing(100, 50, body));
    const qint64 limit = SvgEmbeddedPictureLimit();
    // The limit is global, so it is put back right after the call and before the checks, leaving
    // the second Prepare below with the usual value.
    SetSvgEmbeddedPictureLimit(1000);
    const QDomDocument document = Prepare(source, true, dir.filePath(u"catalogue"_s));
    SetSvgEmbeddedPictureLimit(limit);

    const auto href
        = [&](const QString &id) { return ById(document, id).attribute(u"xlink:href"_s); };
    const QByteArray png = ReadAll(dir.filePath(u"catalogue/pics/red.png"_s));
    // Comparing with the file's own base64 shows that its bytes are embedded unchanged, not
    // encoded again.
    EXPECT_EQ(href(u"up"_s), u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64()));
    EXPECT_TRUE(href(u"case"_s).startsWith(u"data:image/jpeg;base64,"_s));
    EXPECT_TRUE(href(u"windows"_s).startsWith(u"data:image/png;base64,"_s));
    EXPECT_EQ(href(u"data"_s), u"data:image/png;base64,AAAA"_s);
    EXPECT_EQ(href(u"passwd"_s), u"../../../../../../../etc/passwd"_s);
    EXPECT_EQ(href(u"outside"_s), u"../../outside.png"_s);
    EXPECT_EQ(href(u"link"_s), u"../pics/link.png"_s);
    EXPECT_EQ(href(u"big"_s), u"../pics/big.png"_s);
    EXPECT_EQ(href(u"text"_s), u"../pics/notes.txt"_s);
    EXPECT_EQ(href(u"missing"_s), u"../pics/none.png"_s);
    EXPECT_EQ(href(u"web"_s), u"https://example.org/a.png"_s);

    // Without a catalogue root only the drawing's own folder counts.
    const QDomDocument own = Prepare(source);
    // The photo lies beside the drawing and is still embedded; ../pics is now out of bounds.
    EXPECT_TRUE(ById(own, u"case"_s).attribute(u"xlink:href"_s).startsWith(u"data:"_s));
    EXPECT_EQ(ById(own, u"up"_s).attribute(u"xlink:href"_s), u"../pics/red.png"_s);

    // The embedded picture is drawn by the renderer.
    QImage bitmap;
    QSize size(100, 50);
    // The first prepared file is the one made with the catalogue root. At 100 x 50 it is rendered
    // one to one, so the picture covers the top left 10 x 10 pixels.
    ASSERT_TRUE(SvgToBitmap(prepared.first(), bitmap, size, false));
    // Scaled from 4 to 10 pixels, so about red.
    const QColor picture = bitmap.pixelColor(5, 5);
    EXPECT_GT(picture.red(), 200);
    EXPECT_LT(picture.blue(), 60);
    EXPECT_EQ(bitmap.pixelColor(50, 40), QColor(0, 0, 255));
}

TEST_F(SvgConvert, UnchangedCompressedDrawingIsItsOwnTarget)
{
    const QByteArray clean = ConvertDrawing(100, 50, u"<circle r=\"5\"/>"_s);
    const QString compressed = Write(u"clean.svgz"_s, Compressed(clean, ckZlibDefault));
    QString target;
    bool failed = true;
    PrepareSvgFile(compressed, nullptr, target, true, failed);
    EXPECT_FALSE(failed);
    // Nothing had to be removed and the source is already compressed, so no copy is made. The
    // target is not added to prepared, since it is the source itself.
    EXPECT_EQ(target, compressed);

    // A plain drawing always gets its copy.
    const QString plain = Write(u"clean.svg"_s, clean);
    PrepareSvgFile(plain, target);
    prepared << target;
    EXPECT_NE(target, plain);
    EXPECT_TRUE(QFile::exists(target));
}

TEST_F(SvgConvert, BrokenDrawingIsReportedAsFailed)
{
    const QString source = Write(u"broken.svg"_s, "<?xml version=\"1.0\"?><svg><g></svg>");
    TQKErrorCascade errors;
    // Target and failed start with the opposite of the expected outcome, so both must have been
    // set by the call.
    QString target = u"old"_s;
    bool failed = false;
    PrepareSvgFile(source, &errors, target, true, failed);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(target.isEmpty());
    ASSERT_EQ(errors.Count(), 1);
    // Only the end of the message is checked, a space and the file name, which leaves its wording
    // free.
    EXPECT_TRUE(errors.Items(0).Message.endsWith(u' ' + source))
        << errors.Items(0).Message.toStdString();

    // A missing file is reported the same way, and its error is added to the one already in the
    // cascade.
    PrepareSvgFile(dir.filePath(u"missing.svg"_s), &errors, target, true, failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(errors.Count(), 2);
}

// --- PNG files and bitmaps ----------------------------------------------------------------------

TEST_F(SvgConvert, ConverterMakesTheLargerSideAsAsked)
{
    // Without the program the renderer would take over and stop at 2000 pixels, so the size check
    // below needs it installed.
    ASSERT_FALSE(SvgConverterProgram().isEmpty()) << "rsvg-convert is installed";
    const QString source = Write(u"wide.svgz"_s, Compressed(ConvertDrawing(300, 100), ckGzip));
    // The folders out/sub do not exist yet; the conversion has to create them.
    const QString target = dir.filePath(u"out/sub/wide.png"_s);
    QSize size(3000, 1000);
    EXPECT_TRUE(ConvertSvgToPng(source, target, size, true));
    const QImage image(target);
    EXPECT_EQ(image.size(), QSize(3000, 1000));
    EXPECT_EQ(image.pixelColor(1500, 500), QColor(0, 0, 255));
}

// The size passed in is a wish and comes back as the size made. Fitting 3000 x 1000 within 2000
// gives 2000 x 666.67, rounded to 667.
TEST_F(SvgConvert, WithoutTheConverterTheRendererFitsWithin2000)
{
    const QString source = Write(u"wide.svg"_s, ConvertDrawing(300, 100));
    const QString target = dir.filePath(u"wide.png"_s);
    // none, one that fails, one that is not there, one that ends well without a picture
    for (const QString &program :
        { QString(), u"/bin/false"_s, dir.filePath(u"none"_s), u"/bin/true"_s }) {
        SetSvgConverterProgram(program);
        // Removes the previous round's picture, which would otherwise satisfy the size check.
        QFile::remove(target);
        QSize size(3000, 1000);
        EXPECT_TRUE(ConvertSvgToPng(source, target, size, true)) << program.toStdString();
        EXPECT_EQ(size, QSize(2000, 667));
        EXPECT_EQ(QImage(target).size(), QSize(2000, 667)) << program.toStdString();
    }
}

// Here the program exists and is executable, but its interpreter does not, so starting it fails.
// That raises an exception, whereas a missing program or one that exits with an error falls back
// to the renderer.
TEST_F(SvgConvert, ConverterThatCannotStartIsAnError)
{
    const QString program = Write(u"broken-converter"_s, "#!/nonexistent/interpreter\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetSvgConverterProgram(program);
    const QString source = Write(u"d.svg"_s, ConvertDrawing(30, 10));
    QSize size(300, 100);
    EXPECT_THROW(ConvertSvgToPng(source, dir.filePath(u"d.png"_s), size, true), QKException);
}

TEST_F(SvgConvert, BitmapsAreFittedToTheViewBox)
{
    const QString source = Write(u"tall.svg"_s,
        ConvertDrawing(
            100, 200, u"<rect x=\"50\" width=\"50\" height=\"200\" fill=\"#FF0000\"/>"_s));
    QImage bitmap;
    // The smaller scale wins: 400 / 100 = 4 and 400 / 200 = 2, so the 100 x 200 drawing becomes
    // 200 x 400 and size is updated to match.
    QSize size(400, 400);
    ASSERT_TRUE(SvgToBitmap(source, bitmap, size, false));
    EXPECT_EQ(size, QSize(200, 400));
    EXPECT_EQ(bitmap.size(), QSize(200, 400));
    EXPECT_EQ(bitmap.format(), QImage::Format_RGB888);
    // At scale 2, x = 20 is 10 in the drawing, in the blue left half, and x = 180 is 90, in the
    // red right half.
    EXPECT_EQ(bitmap.pixelColor(20, 200), QColor(0, 0, 255));
    EXPECT_EQ(bitmap.pixelColor(180, 200), QColor(255, 0, 0));

    // A file that is no drawing leaves the bitmap alone.
    const QString junk = Write(u"junk.svg"_s, "not a drawing");
    QImage untouched(7, 7, QImage::Format_RGB888);
    untouched.fill(Qt::green);
    QSize junkSize(100, 100);
    // The bitmap arrives with a size of its own, so an unwanted replacement on failure would show.
    EXPECT_FALSE(SvgToBitmap(junk, untouched, junkSize, true));
    EXPECT_EQ(untouched.size(), QSize(7, 7));

    const QString bmp = dir.filePath(u"tall.bmp"_s);
    QSize fileSize(50, 400);
    // The return value is the scale used: 50 / 100 = 0.5 is less than 400 / 200 = 2, which gives a
    // file of 50 x 100.
    EXPECT_DOUBLE_EQ(SvgToBitmapFile(source, bmp, fileSize, true), 0.5);
    EXPECT_EQ(QImage(bmp).size(), QSize(50, 100));
}

// Drawn as vectors onto any painter (the print's PDF keeps them vector): the
// view box fitted and centred on white, its edges smoothed, at the size a
// rendering of it would have.
TEST_F(SvgConvert, DrawnIntoARectangleAsItsRenderingShowsIt)
{
    const QString source = Write(u"tall.svg"_s,
        ConvertDrawing(100, 200, u"<circle cx=\"50\" cy=\"100\" r=\"40\" fill=\"#FF0000\"/>"_s));
    // The second argument bounds the longer side: height 4000 gives width 2000.
    EXPECT_EQ(SvgRenderSize(source, 4000), QSize(2000, 4000));
    QImage page(400, 200, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter painter(&page);
    // The 100 x 200 drawing fits the 400 x 200 rectangle at scale 1 and is centred, so it covers x
    // from 150 to 250. The page starts black, so white beside the drawing proves that the whole
    // rectangle was painted.
    ASSERT_TRUE(DrawSvgFile(painter, source, QRectF(0, 0, 400, 200)));
    painter.end();
    EXPECT_EQ(page.pixelColor(10, 100), QColor(Qt::white)); // beside the drawing
    EXPECT_EQ(page.pixelColor(155, 10), QColor(0, 0, 255));
    EXPECT_EQ(page.pixelColor(200, 100), QColor(255, 0, 0));
    // Row 100 crosses the circle at x = 160 and 240. Blue has no red and the circle has 255, so a
    // value in between can only come from a smoothed edge.
    int blended = 0;
    for (int x = 150; x < 250; ++x) {
        const int red = page.pixelColor(x, 100).red();
        blended += (red > 0 && red < 255) ? 1 : 0;
    }
    EXPECT_GT(blended, 0) << "the circle's edge is smoothed";

    // a file that is no drawing draws nothing
    const QString junk = Write(u"junk.svg"_s, "not a drawing");
    QImage untouched(8, 8, QImage::Format_RGB32);
    untouched.fill(Qt::green);
    QPainter other(&untouched);
    EXPECT_FALSE(DrawSvgFile(other, junk, QRectF(0, 0, 8, 8)));
    other.end();
    EXPECT_EQ(untouched.pixelColor(4, 4), QColor(Qt::green));
    // An empty size is how SvgRenderSize answers for a file that is no drawing.
    EXPECT_TRUE(SvgRenderSize(junk, 4000).isEmpty());
}

// A bitmap over the picture-size rule is not made.
TEST_F(SvgConvert, BitmapsStayWithinThePictureSizeRule)
{
    // At three bytes per pixel, 700 x 700 takes 1,470,000 bytes and exceeds the limit of 1 MB,
    // while 500 x 500 takes 750,000 and stays below it.
    const QString source = Write(u"square.svg"_s, ConvertDrawing(100, 100));
    const int limit = PictureLimitMb();
    SetPictureLimitMb(1);
    QImage bitmap(7, 7, QImage::Format_RGB888);
    QSize size(700, 700); // 1.4 MB in 24 bits
    const bool large = SvgToBitmap(source, bitmap, size, true);
    QSize smaller(500, 500);
    const bool small = SvgToBitmap(source, bitmap, smaller, true);
    // The limit is global, so it is restored before the checks and both results are kept in
    // variables until then.
    SetPictureLimitMb(limit);
    EXPECT_FALSE(large);
    EXPECT_TRUE(small);
    EXPECT_EQ(bitmap.size(), QSize(500, 500));
}

} // namespace
