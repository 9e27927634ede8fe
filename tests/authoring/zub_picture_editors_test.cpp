// The picture panel, the ordered name list of additional-pictures fields and
// the drag of catalogue records, offscreen with real PNG files.

#include "authoring/widgets/zub_edit_icons.h"
#include "authoring/widgets/zub_edit_picture_field.h"
#include "authoring/widgets/zub_keldmar_drag.h"
#include "authoring/widgets/zub_picture_panel.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Drives the picture widgets through their public buttons, boxes and labels and then checks
// pixels, names or files. The panel tests write small PNG files of known colour, load them and
// compare what is painted or saved. The name list tests select rows, refresh the buttons, click
// and read back order and selection. The rest covers splitting and joining of field values, export
// file names, and drag objects whose records are packed into mime data and decoded again.
class PicturePanel : public testing::Test
{
protected:
    // Uses EXPECT because a function that returns a value cannot contain an ASSERT. If saving
    // fails, the path is still returned and the load that follows finds no picture.
    QString Png(const QString &name, const QImage &image)
    {
        const QString path = m_tmp.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    static QImage Filled(int width, int height, QImage::Format format, const QColor &color)
    {
        QImage image(width, height, format);
        image.fill(color);
        return image;
    }

    // The folder and its files are removed together with the fixture object, so each case starts
    // empty.
    QTemporaryDir m_tmp;
};

TEST_F(PicturePanel, ZoomStepsEndAtTheLimits)
{
    const QString file = Png(u"p.png"_s, Filled(20, 10, QImage::Format_RGB32, Qt::red));
    struct Case {
        bool in;
        int steps;
    };
    // The counts fit a factor of 1.1 per click starting at 1.0. 1.1 to the power of 24 is about
    // 9.85 and to the power of 25 about 10.83, the first value above 10. Downwards, 48 clicks give
    // about 0.0103 and 49 about 0.0094, the first value below 0.01. So a button goes off only
    // after its limit has been passed.
    for (const Case &c : { Case { true, 25 }, Case { false, 49 } }) {
        TFormPicturePanel panel;
        panel.LoadFromFile(file);
        QToolButton *button = c.in ? panel.ButtonZoomIn : panel.ButtonZoomOut;
        int steps = 0;
        // The cap of 1000 ends the loop if the button never goes off, and the step count then
        // fails the check.
        while (button->isEnabled() && steps < 1000) {
            button->click();
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << (c.in ? "in" : "out");
        EXPECT_TRUE(c.in ? panel.Zoom() > 10.0 : panel.Zoom() < 0.01);
    }

    // without a picture nothing is enabled
    TFormPicturePanel empty;
    empty.LoadFromFile(m_tmp.filePath(u"missing.png"_s));
    EXPECT_FALSE(empty.ButtonZoomIn->isEnabled());
    EXPECT_FALSE(empty.ButtonRemove->isEnabled());
    EXPECT_FALSE(empty.CheckTransparent->isEnabled());
    EXPECT_EQ(empty.ZoomedSize(), QSize(0, 0));
}

TEST_F(PicturePanel, CheckerboardShowsOnlyThroughTransparentPictures)
{
    TFormPicturePanel panel;
    panel.LoadFromFile(
        Png(u"clear.png"_s, Filled(40, 30, QImage::Format_ARGB32, QColor(0, 0, 0, 0))));
    ASSERT_TRUE(panel.IsTransparent());
    EXPECT_TRUE(panel.CheckTransparent->isChecked());
    EXPECT_EQ(panel.LabelSize->text(), u"40X30"_s);
    QImage shown = panel.PaintBox->grab().toImage();
    // The painted area has exactly the size of the picture, so the coordinates below are picture
    // pixels.
    ASSERT_EQ(shown.size(), QSize(40, 30));
    // The samples fit squares of 10 pixels: 5 lies in the first and 15 in the second. One square
    // to the right changes the grey, one more down changes it back.
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(192, 192, 192));
    EXPECT_EQ(shown.pixelColor(15, 5), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(192, 192, 192));

    // Loaded into the same panel, so the transparent state of the picture before has to be
    // dropped.
    panel.LoadFromFile(Png(u"red.png"_s, Filled(40, 30, QImage::Format_RGB32, Qt::red)));
    ASSERT_FALSE(panel.IsTransparent());
    shown = panel.PaintBox->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(15, 5), QColor(Qt::red));
}

TEST_F(PicturePanel, TransparentTakesTheBottomLeftColourAndSavesAsPng)
{
    QImage image = Filled(8, 8, QImage::Format_RGB32, Qt::red);
    image.setPixelColor(0, 7, Qt::blue); // bottom left: the key
    // A second blue pixel away from the corner shows that the whole colour becomes transparent,
    // not just the corner pixel.
    image.setPixelColor(5, 2, Qt::blue);
    TFormPicturePanel panel;
    panel.LoadFromFile(Png(u"keyed.png"_s, image));
    // Loading the stored picture is no change. Taking one in with LoadPictureFromSource is, as the
    // next test shows.
    EXPECT_FALSE(panel.IsModified());

    panel.CheckTransparent->setChecked(true);
    EXPECT_TRUE(panel.IsModified());
    ASSERT_TRUE(panel.IsTransparent());
    EXPECT_EQ(panel.Picture().pixelColor(5, 2).alpha(), 0);
    EXPECT_EQ(panel.Picture().pixelColor(1, 1).alpha(), 255);

    QString saved;
    panel.SaveToTempFile(saved);
    ASSERT_FALSE(saved.isEmpty());
    const QImage back(saved);
    // The temporary file is left to the caller to delete. The image was read completely by its
    // constructor, so the file can go now.
    QFile::remove(saved);
    EXPECT_EQ(back.pixelColor(5, 2).alpha(), 0);
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));

    panel.RemovePictureClick();
    EXPECT_TRUE(panel.IsModified());
    // saved still holds the path from the first call. With no picture left the call has to empty
    // it, or a caller would go on with a deleted file.
    panel.SaveToTempFile(saved);
    EXPECT_TRUE(saved.isEmpty());
}

TEST_F(PicturePanel, OpaquePictureSavesThroughTheImport)
{
    TFormPicturePanel panel;
    ASSERT_TRUE(panel.LoadPictureFromSource(
        Png(u"green.png"_s, Filled(12, 6, QImage::Format_RGB32, Qt::green))));
    EXPECT_TRUE(panel.IsModified());
    EXPECT_EQ(panel.LabelSize->text(), u"12X6"_s);
    QString saved;
    panel.SaveToTempFile(saved);
    ASSERT_FALSE(saved.isEmpty());
    const QImage back(saved);
    QFile::remove(saved);
    EXPECT_EQ(back.size(), QSize(12, 6));
    EXPECT_EQ(back.pixelColor(3, 3), QColor(Qt::green));

    // a missing source converts to nothing and changes nothing
    QString png;
    // True does not mean that a file was written, so a caller has to look at png as well.
    EXPECT_TRUE(ConvertPictureFileToPng(m_tmp.filePath(u"none.bmp"_s), png));
    EXPECT_TRUE(png.isEmpty());
}

// --- the name list -----------------------------------------------------------------------

QStringList Names(const TFormEditPictureList &list)
{
    QStringList names;
    list.GetNames(names);
    return names;
}

QList<int> Selected(const TFormEditPictureList &list)
{
    QList<int> rows;
    // Walks the rows from top to bottom, so the result is ascending whatever order the names were
    // selected in.
    for (int row = 0; row < list.ListNames->count(); ++row) {
        if (list.ListNames->item(row)->isSelected())
            rows.append(row);
    }
    return rows;
}

TEST(PictureList, RemoveSelectsTheFollowerOrThePredecessor)
{
    struct Case {
        QList<int> remove;
        QStringList left;
        QList<int> selected;
    };
    const QStringList five { u"n0"_s, u"n1"_s, u"n2"_s, u"n3"_s, u"n4"_s };
    // With a gap between the removed rows, the name after the last of them counts: removing 0 and
    // 2 selects n3, which moves from row 3 to row 3 - 2 = 1. Removing everything leaves nothing to
    // select.
    const QList<Case> cases {
        { { 1, 2 }, { u"n0"_s, u"n3"_s, u"n4"_s }, { 1 } }, // the former fourth
        { { 3, 4 }, { u"n0"_s, u"n1"_s, u"n2"_s }, { 2 } }, // the one before them
        { { 0, 2 }, { u"n1"_s, u"n3"_s, u"n4"_s }, { 1 } },
        { { 0, 1, 2, 3, 4 }, {}, {} },
    };
    for (const Case &c : cases) {
        TFormEditPictureList list;
        int changes = 0;
        // Set before SetField, so that filling the list is counted too.
        list.SetOnChanged([&](TFormEditPictureList *) { ++changes; });
        list.SetField(u"MAT"_s, u"M_PICS"_s, five);
        for (int row : c.remove)
            list.ListNames->item(row)->setSelected(true);
        // click() does nothing on a disabled button, so the button states have to match the
        // selection first.
        list.UpdateButtons();
        EXPECT_TRUE(list.ButtonRemove->isEnabled());
        list.ButtonRemove->click();
        EXPECT_EQ(Names(list), c.left);
        EXPECT_EQ(Selected(list), c.selected);
        // One call comes from SetField and one from the removal, no matter how many names were
        // removed together.
        EXPECT_EQ(changes, 2);
    }
}

TEST(PictureList, UpAndDownMoveOneSelectedName)
{
    TFormEditPictureList list;
    bool mayAdd = false;
    // Reads mayAdd by reference, so a later change of the variable takes effect with the next
    // UpdateButtons.
    list.OnMayAdd = [&](TFormEditPictureList *, bool &allowed) { allowed = mayAdd; };
    list.SetField(u"MAT"_s, u"M_PICS"_s, { u"a"_s, u"b"_s, u"c"_s });
    EXPECT_FALSE(list.ButtonAdd->isEnabled());
    list.ListNames->item(0)->setSelected(true);
    list.UpdateButtons();
    EXPECT_FALSE(list.ButtonUp->isEnabled());
    EXPECT_TRUE(list.ButtonDown->isEnabled());
    list.ButtonDown->click();
    // Works without selecting again because the selection travels with the name: a goes from row 0
    // to 1 and then to 2.
    list.ButtonDown->click();
    EXPECT_EQ(Names(list), QStringList({ u"b"_s, u"c"_s, u"a"_s }));
    EXPECT_EQ(Selected(list), QList<int>({ 2 }));
    list.UpdateButtons();
    EXPECT_FALSE(list.ButtonDown->isEnabled());
    list.ButtonUp->click();
    EXPECT_EQ(Names(list), QStringList({ u"b"_s, u"a"_s, u"c"_s }));

    // two selected: neither moves
    list.ListNames->item(0)->setSelected(true);
    // The name moved last is still selected, so together with row 0 there are now two.
    list.UpdateButtons();
    EXPECT_FALSE(list.ButtonUp->isEnabled());
    EXPECT_FALSE(list.ButtonDown->isEnabled());
    mayAdd = true;
    list.UpdateButtons();
    EXPECT_TRUE(list.ButtonAdd->isEnabled());
}

TEST(PictureList, ConfiguredOrderFirstThenTheRest)
{
    struct Case {
        QStringList names, configured, expected;
    };
    // A configured name that is not in the list is not added, as p1 in the second case. Repeated
    // names are all kept: both b entries move to the front and a follows. Names that are not
    // configured keep their order among themselves.
    const QList<Case> cases {
        { { u"p1"_s, u"x"_s, u"p2"_s }, { u"p2"_s, u"p1"_s }, { u"p2"_s, u"p1"_s, u"x"_s } },
        { { u"x"_s, u"y"_s }, { u"p1"_s }, { u"x"_s, u"y"_s } },
        { { u"b"_s, u"a"_s, u"b"_s }, { u"b"_s }, { u"b"_s, u"b"_s, u"a"_s } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFormEditPictureList::OrderedByConfig(c.names, c.configured), c.expected);
}

TEST(PictureFieldValue, CommasAndSemicolonsSplitCommaTextJoins)
{
    EXPECT_EQ(SplitPictureFieldValue(u"a,b;c"_s), QStringList({ u"a"_s, u"b"_s, u"c"_s }));
    // An empty value gives an empty list, not a list with one empty name.
    EXPECT_EQ(SplitPictureFieldValue(QString()), QStringList());
    EXPECT_EQ(JoinPictureFieldValue({ u"a"_s, u"b"_s, u"c"_s }), u"a,b,c"_s);
    // A name with a blank is put in quotes, the others are not.
    EXPECT_EQ(JoinPictureFieldValue({ u"with blank"_s, u"x"_s }), u"\"with blank\",x"_s);
    EXPECT_EQ(JoinPictureFieldValue({}), QString());
}

TEST(IconExportDialog, FilterTypeSetsTheExtension)
{
    struct Case {
        int index;
        QString expected;
    };
    // Types 1 to 4 replace the extension with one in capitals. 5 and 0 leave the name as it is,
    // including the small letters of png.
    const QList<Case> cases { { 1, u"/x/arrow.TIF"_s }, { 2, u"/x/arrow.BMP"_s },
        { 3, u"/x/arrow.JPG"_s }, { 4, u"/x/arrow.SVG"_s }, { 5, u"/x/arrow.png"_s },
        { 0, u"/x/arrow.png"_s } };
    for (const Case &c : cases)
        EXPECT_EQ(TFormEditIcons::FileNameForType(u"/x/arrow.png"_s, c.index), c.expected)
            << c.index;
    // Without an extension to replace, the new one is appended.
    EXPECT_EQ(TFormEditIcons::FileNameForType(u"/x/plain"_s, 2), u"/x/plain.BMP"_s);
}

// --- the drag of records -----------------------------------------------------------------

TEST(RecordDrag, CursorFollowsTheNumberOfRecordsAndEntriesTravel)
{
    QObject source;
    TKeldMarDragObject drag(&source);
    EXPECT_EQ(drag.Source(), &source);
    // An empty clipboard shows the same cursor as a single record. The multiple form starts with
    // two.
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), DragCursor::Drag);
    EXPECT_EQ(drag.GetDragCursor(false, 0, 0), DragCursor::NoDrop);

    TZubRecords rows;
    TZubRecord row;
    row.SetValue(u"D_SPRACH"_s, u"DE"_s);
    row.SetValue(u"D_NR"_s, u"D1"_s);
    row.SetValue(u"D_VER"_s, u"1"_s);
    rows.Add(row);
    drag.ClipBoard().CopyDocuments(rows);
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), DragCursor::Drag);
    rows.Add(row);
    // The copy replaces the one document from before, so the clipboard now holds two and not
    // three.
    drag.ClipBoard().CopyDocuments(rows);
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), DragCursor::MultiDrag);
    EXPECT_EQ(drag.GetDragCursor(false, 0, 0), DragCursor::NoDrop);

    // Called after the clipboard is filled, so that the mime data read below carries both
    // documents.
    drag.Prepare();
    ASSERT_NE(drag.mimeData(), nullptr);
    QList<std::pair<int, TZubRecord>> entries;
    ASSERT_TRUE(TKeldMarDragObject::DecodeEntries(
        drag.mimeData()->data(TKeldMarDragObject::MimeType), entries));
    ASSERT_EQ(entries.size(), 2);
    // The kind travels as a plain integer next to its record, so it has to be compared as one.
    EXPECT_EQ(entries.at(1).first, int(ClipBoardDocument));
    EXPECT_EQ(entries.at(1).second.ValueOrEmpty(u"D_NR"_s), u"D1"_s);
    // Bytes in another form are refused with false instead of being decoded in part.
    EXPECT_FALSE(TKeldMarDragObject::DecodeEntries("garbage", entries));

    QObject *endedOn = nullptr;
    drag.OnEndDrag = [&](QObject *, QObject *target, int, int) { endedOn = target; };
    QObject target;
    // Ends the drag by a direct call, without a real mouse. The handler has to receive the same
    // target object.
    drag.Finished(&target, 1, 2, true);
    EXPECT_EQ(endedOn, &target);
}

} // namespace
