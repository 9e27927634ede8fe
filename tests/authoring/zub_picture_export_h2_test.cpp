// The picture export on the demo catalogue in a real H2 database, through
// scripted save dialogs: icons in their own format or through the converter,
// enumeration pictures and icons into a folder, and a pool drawing with its
// SEN file beside it.

#include "authoring/zub_picture_export.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_codepage.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_translate.h"
#include "zub_demo_h2.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Encodes into memory, so the same bytes can go into a blob and later be compared with an exported
// file. A failed save is reported without ending the test, and the caller then gets whatever was
// written.
QByteArray ImageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

QImage Picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor(30, 120, 200));
    return image;
}

// Gives bare names without the folder, sorted by character code: "RED(1).png" comes before
// "RED.png" because '(' sorts before '.', and "sheet.SEN" before "sheet.png" because capitals come
// first. The expected lists follow this order.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// What a save dialog was shown, and the file the "user" picks (none: cancel).
struct DialogScript {
    QString choose;
    int shown = 0;
    QString filter;
    int filterIndex = 0;
    QString proposed;
    QString defaultExt;
    QString title;
};

// Answers from a script instead of a user. What it was shown goes into the caller's DialogScript,
// held by reference, so the record outlasts a dialog that the export owns and destroys; the script
// must outlive the dialog.
class ScriptedDialog : public TPictureSaveDialogState
{
public:
    explicit ScriptedDialog(DialogScript &script)
        : m_script(script)
    {
    }
    // Records the state before the choice is applied, so the proposed name is the one offered by
    // the export and not the one picked afterwards.
    bool Execute() override
    {
        ++m_script.shown;
        m_script.filter = Filter();
        m_script.filterIndex = FilterIndex();
        m_script.proposed = FileName();
        m_script.defaultExt = DefaultExt();
        m_script.title = Title();
        if (m_script.choose.isEmpty())
            return false;
        SetFileName(m_script.choose);
        return true;
    }
    // The user picks another filter while the dialog is open.
    void PickFilter(int index)
    {
        // The index has to be stored first, because TypeChanged takes no argument and can only go
        // by the dialog's state.
        SetFilterIndex(index);
        TypeChanged();
    }

private:
    DialogScript &m_script;
};

class PictureExportDemo : public zubtest::TDemoH2Test
{
protected:
    // Opens the demo itself with its own options instead of calling the base SetUp. The version
    // must be set before this runs, since it is looked at only here.
    void SetUp() override
    {
        zubtest::TDemoOpenOptions options;
        if (!version.isEmpty())
            options.EditProject = [this](TZubConfigXMLFast &file) {
                file.WriteString(u"DATABASE\\Version"_s, version);
            };
        ASSERT_TRUE(demo.Open(options));
        out = zubtest::NewFolder();
        // Each call makes a new dialog on the same script, so the shown count adds up over one
        // test.
        SetPictureSaveDialogFactory(
            [this] { return std::make_unique<ScriptedDialog>(converterDialog); });
    }

    void TearDown() override
    {
        // The factory captured this fixture. Left in place, it would point to a destroyed object
        // once the test is over.
        SetPictureSaveDialogFactory({});
        TDemoH2Test::TearDown();
    }

    // The row has to exist before its blobs, which are written to it by key. Without a print
    // picture I_DATAPRT is not written at all.
    void AddIcon(const QString &name, const QByteArray &data, const QByteArray &print = {})
    {
        TZubRecord row;
        row.SetValue(u"I_ICON"_s, name);
        dbs.InsertRecord(u"ICONS"_s, row);
        WriteBlob(u"ICONS"_s, { u"I_ICON"_s }, { name }, u"I_DATA"_s, data);
        if (!print.isEmpty())
            WriteBlob(u"ICONS"_s, { u"I_ICON"_s }, { name }, u"I_DATAPRT"_s, print);
    }

    // Every token belongs to the enumeration COLOURS. An empty picture leaves E_ICONDATA
    // unwritten, which gives a token without an icon.
    void AddToken(const QString &token, const QByteArray &picture)
    {
        TZubRecord row;
        row.SetValue(u"E_NAME"_s, u"COLOURS"_s);
        row.SetValue(u"E_TOKEN"_s, token);
        dbs.InsertRecord(u"ENUM"_s, row);
        if (!picture.isEmpty())
            WriteBlob(u"ENUM"_s, { u"E_NAME"_s, u"E_TOKEN"_s }, { u"COLOURS"_s, token },
                u"E_ICONDATA"_s, picture);
    }

    // Keys and values pair up by position: the row is the one whose first key field holds the
    // first value, and so on.
    void WriteBlob(const QString &table, const QStringList &keys, const QStringList &values,
        const QString &field, const QByteArray &data)
    {
        QBuffer stream;
        // QBuffer ignores setData while it is open, so the data goes in before the open call.
        stream.setData(data);
        stream.open(QIODevice::ReadOnly);
        dbs.WriteBlobFromStream(table, keys, QString(), nullptr, stream, field, values);
    }

    // Empty keeps the version the demo project comes with.
    QString version;
    QString out;
    DialogScript converterDialog;
};

TEST_F(PictureExportDemo, APngIconIsOfferedOnlyAsPngAndCopiedAsItIs)
{
    const QByteArray png = ImageBytes(Picture(16, 12), "PNG");
    AddIcon(u"icon"_s, png);
    AddIcon(u"sub\\name"_s, png);

    DialogScript script;
    script.choose = out + u"/icon.png"_s;
    ScriptedDialog dialog(script);
    TQKErrorCascade errors;
    ASSERT_TRUE(ExportIcon(dialog, dbs, u"icon"_s, &errors));
    EXPECT_EQ(script.shown, 1);
    // One label and one pattern make a single filter, and filters count from 1, hence the index 1
    // below.
    EXPECT_EQ(script.filter, TranslateW(u"!!PNG-Dateien (*.png)|*.png"_s));
    EXPECT_EQ(script.filterIndex, 1);
    EXPECT_EQ(script.proposed, u"icon.png"_s);
    // Comparing the bytes, not the pixels, shows that the picture was copied and not encoded
    // again.
    EXPECT_EQ(zubtest::ReadBytes(out + u"/icon.png"_s), png);
    EXPECT_EQ(converterDialog.shown, 0);

    // the folder part of a catalogue name is not proposed; cancelling writes
    // nothing
    DialogScript cancel;
    ScriptedDialog cancelled(cancel);
    // Starts as true so that the check below proves the call has set it.
    bool unknown = true;
    EXPECT_FALSE(ExportBlobPicture(cancelled, dbs, u"sub\\name"_s, unknown));
    EXPECT_FALSE(unknown);
    EXPECT_EQ(cancel.proposed, u"name.png"_s);
    EXPECT_EQ(FilesIn(out), QStringList { u"icon.png"_s });

    // no such icon
    EXPECT_FALSE(ExportIcon(cancelled, dbs, u"missing"_s, &errors));
    // The one showing is the cancelled export above; a missing icon fails before a dialog opens.
    EXPECT_EQ(cancel.shown, 1);
}

TEST_F(PictureExportDemo, AnIconOfAnotherFormatGoesThroughTheConverterDialog)
{
    AddIcon(u"Schild"_s, ImageBytes(Picture(20, 10), "BMP"));
    DialogScript own;
    ScriptedDialog dialog(own);
    converterDialog.choose = out + u"/schild.png"_s;
    TQKErrorCascade errors;
    ASSERT_TRUE(ExportIcon(dialog, dbs, u"Schild"_s, &errors));
    // The dialog handed in stays unused; the one shown comes from the factory set in SetUp.
    EXPECT_EQ(own.shown, 0);
    EXPECT_EQ(converterDialog.shown, 1);
    EXPECT_EQ(converterDialog.title, TranslateW(u"!!Speichern"_s));
    const QStringList filter = converterDialog.filter.split(u'|');
    // Eight parts are four pairs of label and pattern, so part 1 is the pattern of the first
    // filter.
    ASSERT_EQ(filter.size(), 8);
    EXPECT_EQ(filter.at(1), u"*.tif;*.tiff"_s);
    EXPECT_EQ(converterDialog.filterIndex, 3);
    // The proposal keeps the stored format, while the script picks a .png name, so the picture has
    // to be converted on the way out.
    EXPECT_EQ(converterDialog.proposed, u"Schild.bmp"_s);
    const QImage written(out + u"/schild.png"_s, "PNG");
    EXPECT_EQ(written.size(), QSize(20, 10));
    EXPECT_TRUE(errors.IsEmpty());
    // icons get no SEN file, and no temporary file is left
    EXPECT_EQ(FilesIn(out), QStringList { u"schild.png"_s });
}

TEST_F(PictureExportDemo, TheFileNameFollowsTheChosenFilter)
{
    const QString format = u"png"_s;
    auto owned = std::make_unique<ScriptedDialog>(converterDialog);
    // The wrapper takes over the dialog, so this pointer is good only as long as the wrapper
    // lives.
    ScriptedDialog *dialog = owned.get();
    TPicSaveDialogWrapper wrapper(u"pool\\Blatt"_s, format, QString(), u"2"_s, std::move(owned));
    // The folder part "pool" is dropped, the "2" is joined with an underscore and the format gives
    // the extension.
    EXPECT_EQ(dialog->FileName(), u"Blatt_2.png"_s);
    dialog->PickFilter(4);
    EXPECT_EQ(dialog->FileName(), u"Blatt_2.jpg"_s);
    dialog->SetFileName(u"/tmp/chosen/Name.tif"_s);
    // The three getters read the dialog's current name, not the one first proposed. The folder has
    // no trailing slash and the extension no dot.
    EXPECT_EQ(wrapper.GetFolder(), u"/tmp/chosen"_s);
    EXPECT_EQ(wrapper.GetBaseName(), u"Name"_s);
    EXPECT_EQ(wrapper.GetExt(), u"tif"_s);
}

TEST_F(PictureExportDemo, EnumPicturesAndIconsGoIntoAFolderUnderFreeNames)
{
    AddToken(u"RED"_s, ImageBytes(Picture(6, 6), "PNG"));
    AddToken(u"PLAIN"_s, QByteArray());

    // A leftover name shows that the export clears it. A token without a picture counts as
    // success, with an empty name and no file.
    QString fileName = u"stale"_s;
    EXPECT_TRUE(ExportEnumIconFile(out, dbs, u"PLAIN"_s, fileName, u"COLOURS"_s));
    EXPECT_TRUE(fileName.isEmpty());
    EXPECT_TRUE(FilesIn(out).isEmpty());

    EXPECT_TRUE(ExportEnumIconFile(out, dbs, u"RED"_s, fileName, u"COLOURS"_s));
    EXPECT_EQ(fileName, u"RED.png"_s);
    EXPECT_TRUE(ExportEnumIconFile(out, dbs, u"RED"_s, fileName, u"COLOURS"_s));
    // An existing file is not overwritten: the second export gets a number before the extension.
    EXPECT_EQ(fileName, u"RED(1).png"_s);
    EXPECT_EQ(QImage(out + u"/RED(1).png"_s).size(), QSize(6, 6));

    // The formats differ, so both pictures can be called Warn and are told apart by their
    // extensions.
    AddIcon(u"sub\\Warn"_s, ImageBytes(Picture(8, 8), "JPEG"), ImageBytes(Picture(9, 9), "PNG"));
    QString print;
    EXPECT_TRUE(ExportIconFiles(out, dbs, u"sub\\Warn"_s, print, fileName));
    EXPECT_EQ(fileName, u"Warn.jpg"_s);
    EXPECT_EQ(print, u"Warn.png"_s);

    // only ICONS and ENUM are served
    EXPECT_FALSE(ExportBlobToFolder(out, dbs, u"MAT"_s, fileName, u"M_DATA"_s, QString(), u"x"_s));
    EXPECT_EQ(FilesIn(out),
        (QStringList { u"RED(1).png"_s, u"RED.png"_s, u"Warn.jpg"_s, u"Warn.png"_s }));
}

class PictureExportDemo43 : public PictureExportDemo
{
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, which writes the version into the project while opening
        // it.
        version = u"4.3"_s;
        PictureExportDemo::SetUp();
    }
};

TEST_F(PictureExportDemo43, BelowVersion44NoPrintPictureIsWritten)
{
    ASSERT_LT(config.GetDatabaseVersion(), 4.4);
    // A print picture is stored all the same, so its absence below comes from the database version
    // and not from missing data.
    AddIcon(u"Warn"_s, ImageBytes(Picture(8, 8), "PNG"), ImageBytes(Picture(9, 9), "PNG"));
    QString print = u"stale"_s;
    QString fileName;
    EXPECT_TRUE(ExportIconFiles(out, dbs, u"Warn"_s, print, fileName));
    EXPECT_EQ(fileName, u"Warn.png"_s);
    EXPECT_TRUE(print.isEmpty());
    EXPECT_EQ(FilesIn(out), QStringList { u"Warn.png"_s });
}

TEST_F(PictureExportDemo, ADrawingGetsItsSenFileBesideIt)
{
    // a raster drawing of the pool with hotspots
    TZubRecords links;
    dbs.ReadAllRecords(links, u"LINKS"_s);
    ASSERT_GT(links.Count(), 0);
    QString images;
    QString ver;
    // Stops at the first hotspot whose drawing has a pool row with empty language and usage and an
    // empty P_IMGTYPE.
    for (int i = 0; i < links.Count() && images.isEmpty(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        TZubRecord pool;
        if (dbs.ReadRecord(pool, u"POOL"_s,
                { link.ValueOrEmpty(u"L_IMAGES"_s), link.ValueOrEmpty(u"L_VER"_s), QString(),
                    QString() },
                { u"P_IMAGES"_s, u"P_VER"_s, u"P_SPRACH"_s, u"P_USAGE"_s })
            && pool.ValueOrEmpty(u"P_IMGTYPE"_s).isEmpty()) {
            images = link.ValueOrEmpty(u"L_IMAGES"_s);
            ver = link.ValueOrEmpty(u"L_VER"_s);
        }
    }
    ASSERT_FALSE(images.isEmpty()) << "the demo catalogue has no raster drawing with hotspots";
    QStringList expected;
    for (int i = 0; i < links.Count(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        // Only name and version are compared, so hotspots of this drawing count whatever their
        // language or usage.
        if (link.ValueOrEmpty(u"L_IMAGES"_s) != images || link.ValueOrEmpty(u"L_VER"_s) != ver)
            continue;
        // Four numbers padded with zeros to five digits, then the first letter of L_ART, then the
        // text: 1, 2, 3, 4, "N" and "55" give 00001000020000300004N55. An empty coordinate becomes
        // 00000.
        expected.append(
            QString::asprintf("%5.5d%5.5d%5.5d%5.5d", link.ValueOrEmpty(u"L_KOORD_L"_s).toInt(),
                link.ValueOrEmpty(u"L_KOORD_O"_s).toInt(),
                link.ValueOrEmpty(u"L_KOORD_R"_s).toInt(),
                link.ValueOrEmpty(u"L_KOORD_U"_s).toInt())
            + link.ValueOrEmpty(u"L_ART"_s).left(1) + link.ValueOrEmpty(u"L_TEXT"_s));
    }

    converterDialog.choose = out + u"/sheet.png"_s;
    TQKErrorCascade errors;
    ASSERT_TRUE(ExportPicture(dbs, images, ver, &errors, false, QString(), QString(), QString()));
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_FALSE(QImage(out + u"/sheet.png"_s, "PNG").isNull());
    const QByteArray sen = zubtest::ReadBytes(out + u"/sheet.SEN"_s);
    QStringList lines = AnsiToWide(sen).split(u"\r\n"_s);
    // The last line ends with a line break too, so the split leaves one empty piece, which is
    // checked and removed here.
    ASSERT_EQ(lines.takeLast(), QString());
    // Both sides are sorted because the order of the lines is not part of what is tested.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(FilesIn(out), (QStringList { u"sheet.SEN"_s, u"sheet.png"_s }));

    // cancelled: nothing is written
    converterDialog.choose.clear();
    // Removes the files of the successful export, and the folder with them, so it has to be made
    // again before the cancelled one.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    EXPECT_FALSE(ExportPicture(dbs, images, ver, &errors, false, QString(), QString(), QString()));
    EXPECT_TRUE(FilesIn(out).isEmpty());
}

TEST(DetectPictureExt, ViewerKindsByExtensionOthersByLoading)
{
    const QString folder = zubtest::NewFolder();
    QString format;
    // The file does not exist: for this kind the extension alone decides, and it comes back in
    // lower case.
    EXPECT_TRUE(DetectPictureExt(u"SVGZ"_s, folder + u"/none"_s, format));
    EXPECT_EQ(format, u"svgz"_s);

    zubtest::WriteBytes(folder + u"/p.xxx"_s, ImageBytes(Picture(4, 4), "PNG"));
    EXPECT_TRUE(DetectPictureExt(QString(), folder + u"/p.xxx"_s, format));
    EXPECT_EQ(format, u"png"_s);

    zubtest::WriteBytes(folder + u"/g.xxx"_s, "no picture in here");
    // For a raster extension the name is not enough; the content has to load as a picture.
    EXPECT_FALSE(DetectPictureExt(u"png"_s, folder + u"/g.xxx"_s, format));
}

} // namespace
