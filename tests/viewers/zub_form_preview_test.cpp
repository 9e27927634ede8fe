// The preview strip offscreen: the grid of cells, lazy loading of the tiles
// near the visible area while scrolling, the frames of selection and checks,
// the owner's events, and the private copies of given drawing files.

#include "viewers/widgets/zub_form_preview.h"

#include "viewers/widgets/zub_img_viewer.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Encodes a small one-colour picture in memory, so the loaders can deliver a real PNG without a
// file.
QByteArray PngBytes()
{
    QImage image(8, 8, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every test drives a real, shown strip. Much of its work is queued, so a test has to call Settle
// before it looks at the outcome; loads counts the loader calls for each key of the tiles made by
// AddTiles.
class FormPreview : public testing::Test
{
protected:
    void SetUp() override
    {
        strip = std::make_unique<TFormPreview>();
        strip->show();
    }

    // Sizes the scroll box and runs the queued relayout.
    void Resize(int width, int height)
    {
        strip->resize(width, height);
        Settle();
        // A failed ASSERT in a helper leaves only the helper, so the test itself would carry on
        // with the wrong width.
        ASSERT_EQ(strip->ScrollBox()->width(), width);
    }

    // Layout requests and queued calls may post further ones.
    static void Settle()
    {
        // One pass may leave events posted by its own handlers; the further passes pick those up.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Lazy tiles whose loader counts its calls and delivers a PNG.
    void AddTiles(int count)
    {
        // The tiles are added as one batch. Their keys are their indexes as text, which lets tests
        // turn a key back into a tile with toInt.
        strip->BeginUpdate();
        for (int i = 0; i < count; ++i)
            strip->AddDrawingLazy(QString::number(i), u"Blatt "_s + QString::number(i + 1),
                [this](TZeichnung *, const QString &key, QString &fileName, QIODevice &stream) {
                    ++loads[key];
                    fileName = u"png"_s;
                    stream.write(PngBytes());
                });
        strip->EndUpdate();
        Settle();
    }

    // The tiles that, by their place, lie within one screen of the view.
    QStringList ExpectedNear() const
    {
        // Recomputes the rule from the geometry alone: the viewport is widened by the box size on
        // every side and moved by the scroll position, into the coordinates of the tile bounds.
        const QScrollArea *box = strip->ScrollBox();
        const QRect area = box->viewport()
                               ->rect()
                               .adjusted(-box->width(), -box->height(), box->width(), box->height())
                               .translated(box->horizontalScrollBar()->value(),
                                   box->verticalScrollBar()->value());
        QStringList keys;
        for (int i = 0; i < strip->GetTileCount(); ++i)
            if (strip->GetTile(i)->Bounds().intersects(area))
                keys.append(strip->GetTile(i)->Key);
        return keys;
    }

    // Lists the keys in tile order, not in the order of loading, so the result compares directly
    // with ExpectedNear.
    QStringList Loaded() const
    {
        QStringList keys;
        for (int i = 0; i < strip->GetTileCount(); ++i)
            if (loads.contains(strip->GetTile(i)->Key))
                keys.append(strip->GetTile(i)->Key);
        return keys;
    }

    QColor Frame(int index) const { return strip->GetTile(index)->FrameColor(); }
    // Taken from the palette because the neutral frame colour depends on the style in use.
    QColor ButtonFace() const { return strip->palette().color(QPalette::Button); }

    std::unique_ptr<TFormPreview> strip;
    QMap<QString, int> loads;
};

TEST_F(FormPreview, TileWidthDecidesTheColumns)
{
    Resize(650, 400);
    strip->SetTileWidth(200);
    AddTiles(4);
    // A cell is the tile width plus 4, so three cells take 612 of the 650 pixels and a fourth
    // would need 816.
    EXPECT_EQ(strip->ColumnCount(), 3);
    EXPECT_EQ(strip->CellWidth(), 204);
    const TZeichnung *second = strip->GetTile(1);
    // The first cell starts at 2, so the second tile lies at 2 + 204 = 206.
    EXPECT_EQ(second->Bounds(), QRect(206, 2, 200, 202 + strip->CaptionHeight()));
    const TZeichnung *fourth = strip->GetTile(3);
    EXPECT_EQ(fourth->Left, 2);
    EXPECT_EQ(fourth->Top, 2 + 202 + strip->CaptionHeight());
    // the drawing sits in a square frame below the caption
    EXPECT_EQ(second->FramePanel->geometry(), QRect(0, strip->CaptionHeight(), 200, 200));
    EXPECT_EQ(second->Viewer->size(), QSize(196, 196));
}

TEST_F(FormPreview, FixedColumnsShareTheWidthAndCaptionsCanGo)
{
    Resize(425, 400);
    strip->SetColumns(2);
    strip->SetCaptionLines(0);
    AddTiles(3);
    // 25 pixels of the width are not shared out: (425 - 25) / 2 = 200, and after the later resize
    // (625 - 25) / 2 = 300.
    EXPECT_EQ(strip->CellWidth(), 200);
    EXPECT_EQ(strip->CaptionHeight(), 2);
    EXPECT_EQ(strip->GetTile(1)->Left, 202);
    EXPECT_EQ(strip->GetTile(2)->Top, 2 + 200);
    EXPECT_FALSE(strip->GetTile(0)->CaptionPanel->isVisibleTo(strip.get()));

    // a resize leads to one relayout with the new width
    strip->resize(625, 400);
    // The resize only queues the relayout; the new cell width is there once the events have run.
    EXPECT_TRUE(strip->LayoutPending());
    Settle();
    EXPECT_FALSE(strip->LayoutPending());
    EXPECT_EQ(strip->CellWidth(), 300);
    EXPECT_EQ(strip->GetTile(1)->Left, 302);
}

TEST_F(FormPreview, LoadsOnlyTilesWithinOneScreenWhileScrolling)
{
    Resize(650, 250);
    AddTiles(45); // 15 rows of three
    const QStringList first = Loaded();
    EXPECT_EQ(first, ExpectedNear());
    ASSERT_FALSE(first.isEmpty());
    // If all tiles were loaded at once, the scrolling checks below would prove nothing.
    ASSERT_LT(first.size(), 45);
    for (const QString &key : first)
        EXPECT_TRUE(strip->GetTile(key.toInt())->Viewer->HasGear()) << key.toStdString();

    // nothing moved: the timer's pass does nothing
    strip->CheckScrollPosition();
    EXPECT_EQ(Loaded(), first);

    QScrollBar *bar = strip->ScrollBox()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    strip->CheckScrollPosition();
    const QStringList middle = Loaded();
    EXPECT_GT(middle.size(), first.size());
    // Loaded tiles stay loaded when they scroll away, so the expected set is the first one joined
    // with those near the new position.
    QStringList expected = first;
    for (const QString &key : ExpectedNear())
        if (!expected.contains(key))
            expected.append(key);
    // Sorted by number, since as text "10" would come before "2" and not match the tile order.
    std::sort(expected.begin(), expected.end(),
        [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(middle, expected);
    EXPECT_FALSE(middle.contains(u"44"_s));

    // far tiles are hidden; back at the top nothing loads twice
    EXPECT_FALSE(strip->GetTile(0)->OuterPanel->isVisible());
    bar->setValue(0);
    strip->CheckScrollPosition();
    // Each loader may run once only, even for tiles that were hidden and shown again.
    for (auto it = loads.cbegin(); it != loads.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_TRUE(strip->GetTile(0)->OuterPanel->isVisible());
}

TEST_F(FormPreview, AnEmptyStreamLeavesTheTileEmptyAndIsNotAskedAgain)
{
    Resize(650, 400);
    int calls = 0;
    strip->AddDrawingLazy(u"A"_s, u"A"_s,
        [&calls](TZeichnung *, const QString &, QString &, QIODevice &) { ++calls; });
    Settle();
    EXPECT_EQ(calls, 1);
    // Loaded means that the loader was asked, not that a drawing arrived; this is what keeps the
    // later passes from asking again.
    EXPECT_TRUE(strip->GetTile(0)->Loaded);
    EXPECT_FALSE(strip->GetTile(0)->Viewer->HasGear());
    strip->Relayout();
    strip->UpdateVisibility(true);
    EXPECT_EQ(calls, 1);
}

TEST_F(FormPreview, SelectionAndCheckFrames)
{
    Resize(650, 400);
    AddTiles(4);
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    strip->Check(1);
    strip->Check(2);
    strip->Select(1);
    // Tile 1 is both checked and selected: red for the selection covers blue for the check, which
    // shows again once the selection is gone.
    EXPECT_EQ(Frame(1), red);
    EXPECT_EQ(Frame(2), blue);
    EXPECT_EQ(Frame(0), ButtonFace());

    strip->Select(-1);
    EXPECT_EQ(strip->SelectedIndex(), -1);
    EXPECT_EQ(Frame(1), blue);
    EXPECT_EQ(Frame(2), blue);

    strip->Select(3);
    strip->Check(3); // the red frame wins
    EXPECT_EQ(Frame(3), red);
    // Clearing the checks leaves the selection alone, so tile 3 stays red while tile 1 goes back
    // to neutral.
    strip->ClearChecks();
    EXPECT_TRUE(strip->Checked().isEmpty());
    EXPECT_EQ(Frame(1), ButtonFace());
    EXPECT_EQ(Frame(3), red);

    strip->Check(7); // out of range
    EXPECT_TRUE(strip->Checked().isEmpty());
}

TEST_F(FormPreview, SelectScrollsTheTileIntoView)
{
    Resize(650, 250);
    AddTiles(30);
    QScrollBar *bar = strip->ScrollBox()->verticalScrollBar();
    const int view = strip->ScrollBox()->viewport()->height();
    const TZeichnung *last = strip->GetTile(29);
    strip->Select(29);
    // just far enough for the bottom, never past the top
    EXPECT_EQ(bar->value(), std::min(last->Top + last->Height - view, last->Top));
    strip->Select(0);
    EXPECT_EQ(bar->value(), strip->GetTile(0)->Top);
}

TEST_F(FormPreview, ClicksReachTheOwnerAfterTheFacadeIsDone)
{
    Resize(650, 400);
    AddTiles(3);
    // Starts at -2 because -1 is a real answer, meaning no selection.
    int selected = -2;
    int opened = -2;
    strip->SetOnSelectDrawing([&](TFormPreview *sender) {
        selected = sender->SelectedIndex();
        EXPECT_TRUE(sender->Checked().isEmpty());
        sender->Select(0); // ignored while the handler runs
    });
    strip->SetOnOpenDrawing([&](TFormPreview *sender) { opened = sender->SelectedIndex(); });
    // Gives the click a check to remove: the handler expects none left by the time it runs.
    strip->Check(0);

    // The strip updates its own selection during the signal but posts the owner's event, so the
    // handler has not run until Settle.
    Q_EMIT strip->GetTile(2)->Viewer->Click();
    EXPECT_EQ(strip->SelectedIndex(), 2);
    EXPECT_EQ(selected, -2); // posted
    Settle();
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(strip->SelectedIndex(), 2);
    EXPECT_EQ(Frame(0), ButtonFace());

    Q_EMIT strip->GetTile(1)->Viewer->DblClick();
    Settle();
    EXPECT_EQ(opened, 1);
}

TEST_F(FormPreview, GivenFilesAreLoadedFromAPrivateCopyThatClearRemoves)
{
    Resize(650, 400);
    const QString file = zubtest::NewFolder() + u"/sheet.png"_s;
    zubtest::WriteBytes(file, PngBytes());
    int calls = 0;
    strip->AddDrawing(
        u"K"_s, file, [&calls](TZeichnung *, const QString &, QString &, QIODevice &) { ++calls; },
        u"Blatt 1"_s, u"A4"_s);
    Settle();
    TZeichnung *tile = strip->GetTile(0);
    // The path is kept as a string because Clear removes the tile that holds it.
    const QString copy = tile->TempFileName;
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_NE(copy, file);
    EXPECT_TRUE(copy.endsWith(u".png"_s));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(tile->Viewer->HasGear());
    EXPECT_EQ(tile->CaptionLabel->text(), u"Blatt 1\nA4"_s);
    // The given file was there to load, so the loader was not needed.
    EXPECT_EQ(calls, 0);

    strip->Check(0);
    strip->Select(0);
    strip->Clear();
    EXPECT_EQ(strip->GetTileCount(), 0);
    EXPECT_EQ(strip->SelectedIndex(), -1);
    EXPECT_TRUE(strip->Checked().isEmpty());
    // Clear deletes the private copy and must leave the given file in place.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(file));

    // an empty strip
    strip->Check(0);
    strip->Clear();
    EXPECT_EQ(strip->SelectedIndex(), -1);
}

TEST_F(FormPreview, EmbedsItsScrollBoxAndCentresTheMessage)
{
    QWidget host;
    host.resize(400, 300);
    strip->EmbedInto(&host);
    host.show();
    Settle();
    EXPECT_EQ(strip->ScrollBox()->parentWidget(), &host);
    EXPECT_EQ(strip->ScrollBox()->size(), QSize(400, 300));
    QLabel *message = strip->MessageLabel();
    message->show();
    const QRect label = message->geometry();
    // The tolerance of 2 pixels allows for rounding when the label is centred.
    EXPECT_NEAR(label.center().x(), 200, 2);
    EXPECT_NEAR(label.center().y(), 150, 2);
    // The scroll box is now a child of host, a local that goes before the fixture's members.
    // Ending the strip here lets it finish while host and the box still exist.
    strip.reset();
}

} // namespace
