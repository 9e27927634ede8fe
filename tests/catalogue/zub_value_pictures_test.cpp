// Pictures of field values: size variants made once and kept, icons, the
// trimming of the picture cache, rows of pictures.

#include "catalogue/zub_value_pictures.h"

#include "catalogue/zub_data_types.h"

#include "support/zub_test_clock.h"
#include "support/zub_test_support.h"

#include <QColor>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// A single flat colour lets one pixel tell which picture came back, and the DE text shows whether
// the texts travel with the image.
TQKPng Picture(int width, int height, const QColor &colour = Qt::red)
{
    TQKPng picture;
    picture.Image = QImage(width, height, QImage::Format_ARGB32);
    picture.Image.fill(colour);
    picture.Texts.SetText(u"DE"_s, u"Hinweis"_s);
    return picture;
}

// Noise does not compress: about width * height * 4 bytes of PNG data.
TQKPng Noise(int width, int height)
{
    TQKPng picture;
    picture.Image = QImage(width, height, QImage::Format_ARGB32);
    // The fixed seed gives the same noise on each run, so the size limits in the tests are crossed
    // by the same amount.
    QRandomGenerator random(42);
    for (int y = 0; y < height; ++y) {
        // ARGB32 holds one 32-bit value per pixel, which is what lets a row be filled as quint32.
        auto *line = reinterpret_cast<quint32 *>(picture.Image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.generate();
    }
    return picture;
}

TEST(PictureCache, HeightVariantIsMadeOnceAndKept)
{
    TPictureElementCache cache;
    cache.Add(u"PIC"_s, Picture(32, 24));
    TQKPng shown;
    int height = 0;
    int width = 0;
    ASSERT_TRUE(cache.GetPicture(shown, height, width, false, false, 8, u"PIC"_s));
    EXPECT_EQ(height, 8);
    EXPECT_EQ(width, 11); // 32 * 8 / 24 rounded
    EXPECT_EQ(shown.Texts.GetText(u"DE"_s), u"Hinweis"_s);
    TPictureElement *element = cache.Item(0);
    // A height variant is kept under its height written as decimal text.
    EXPECT_TRUE(element->HasVariant(u"8"_s));
    // The base picture counts too: base plus "8" makes 2.
    EXPECT_EQ(element->VariantCount(), 2);
    // asked again: the kept variant, nothing new
    ASSERT_TRUE(cache.GetPicture(shown, height, width, false, false, 8, u"PIC"_s));
    EXPECT_EQ(element->VariantCount(), 2);

    // a height at or above the picture's gives the picture itself
    ASSERT_TRUE(cache.GetPicture(shown, height, width, false, false, 40, u"PIC"_s));
    EXPECT_EQ(QSize(width, height), QSize(32, 24));
    EXPECT_EQ(element->VariantCount(), 2);

    // The flag just before the height asks for the icon, which is 16 x 16 even for a 32 x 24
    // picture.
    ASSERT_TRUE(cache.GetPicture(shown, height, width, false, true, -1, u"PIC"_s));
    EXPECT_EQ(QSize(width, height), QSize(16, 16));
    EXPECT_TRUE(element->HasVariant(u"ICON"_s));

    // shown still holds the icon from the call above, so the check that follows proves that a miss
    // empties the output picture.
    EXPECT_FALSE(cache.GetPicture(shown, height, width, false, false, -1, u"MISSING"_s));
    EXPECT_FALSE(shown.HasImage());
}

TEST(PictureCache, SmallPictureIsItsOwnIconAndPrintFallsBackToTheBase)
{
    TPictureElementCache cache;
    cache.Add(u"SMALL"_s, Picture(12, 12, Qt::blue));
    TQKPng shown;
    int height = 0;
    int width = 0;
    // 12 x 12 already fits into 16 x 16, so the base is returned unscaled and no "ICON" variant is
    // stored.
    ASSERT_TRUE(cache.GetPicture(shown, height, width, false, true, -1, u"SMALL"_s));
    EXPECT_EQ(QSize(width, height), QSize(12, 12));
    EXPECT_EQ(shown.Image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_FALSE(cache.Item(0)->HasVariant(u"ICON"_s));

    // The first flag asks for the print variant. None has been added yet, so the blue base must
    // come back; the same call gives green once one exists.
    ASSERT_TRUE(cache.GetPicture(shown, height, width, true, false, -1, u"SMALL"_s));
    EXPECT_EQ(shown.Image.pixelColor(5, 5), QColor(Qt::blue));
    cache.AddPrintVariant(u"SMALL"_s, Picture(100, 50, Qt::green));
    ASSERT_TRUE(cache.GetPicture(shown, height, width, true, false, -1, u"SMALL"_s));
    EXPECT_EQ(shown.Image.pixelColor(5, 5), QColor(Qt::green));
    // for print the sizes are the base picture's
    EXPECT_EQ(QSize(width, height), QSize(12, 12));
}

TEST(PictureCache, TrimDropsTheLeastRecentlyUsedAboveTwentyElementsAndThirtyMegabytes)
{
    // Moving the clock on after each addition gives each element its own time of last use, which
    // the order of trimming depends on.
    zubtest::TManualClock clock;
    TPictureElementCache cache;
    // 640 * 640 * 4 is 1,638,400 bytes, so 22 elements come to about 36 MB. The 20 that stay still
    // hold about 32.8 MB, so it is the count that ends the trimming.
    const TQKPng big = Noise(640, 640); // about 1.6 MB each
    for (int i = 0; i < 22; ++i) {
        cache.Add(QString::number(i), big);
        clock.Advance(10);
    }
    ASSERT_GT(cache.TotalSize(), TPictureElementCache::TrimSize);
    // element 0 is used again, so 1 and 2 are the oldest
    TQKPng shown;
    int height = 0;
    int width = 0;
    // Called only for its side effect of renewing the time of last use; the result does not
    // matter.
    cache.GetPicture(shown, height, width, false, false, -1, u"0"_s);
    cache.Trim();
    EXPECT_EQ(cache.Count(), 20);
    EXPECT_TRUE(cache.HasKey(u"0"_s));
    EXPECT_FALSE(cache.HasKey(u"1"_s));
    EXPECT_FALSE(cache.HasKey(u"2"_s));
    EXPECT_TRUE(cache.HasKey(u"3"_s));

    // many small elements stay: the size limit is not reached
    TPictureElementCache small;
    // 30 elements are above the count of twenty, but at 256 bytes of pixels each they come to
    // 7,680 bytes, which shows that both limits must be passed.
    for (int i = 0; i < 30; ++i)
        small.Add(QString::number(i), Picture(8, 8));
    small.Trim();
    EXPECT_EQ(small.Count(), 30);
}

TEST(PictureRow, SumsSizesAndCombinesSideBySide)
{
    TQKPngs row;
    const TQKPng a = Picture(10, 4, Qt::red);
    const TQKPng b = Picture(6, 8, Qt::blue);
    EXPECT_EQ(row.Add(&a), 0);
    EXPECT_EQ(row.Add(&b), 1);
    // A null picture still takes a place in the row and gets an index, but adds nothing to the
    // sums and maxima.
    EXPECT_EQ(row.Add(nullptr), 2);
    EXPECT_EQ(row.MaxWidth, 10);
    EXPECT_EQ(row.MaxHeight, 8);
    EXPECT_EQ(row.SumWidth, 16);
    EXPECT_EQ(row.SumHeight, 12);
    TQKPng loaded;
    ASSERT_TRUE(row.LoadItem(1, &loaded));
    EXPECT_EQ(loaded.Width(), 6);
    EXPECT_EQ(loaded.Texts.GetText(u"DE"_s), u"Hinweis"_s);

    const QImage combined = CombinePngs(row, -1, Qt::white);
    // three pictures, a gap of 2 after each
    EXPECT_EQ(combined.size(), QSize(16 + 3 * 2, 8));
    EXPECT_EQ(combined.pixelColor(0, 0), QColor(Qt::red));
    // Red covers x 0 to 9 and the gap 10 and 11, so 12 is the first blue column.
    EXPECT_EQ(combined.pixelColor(12, 7), QColor(Qt::blue));
    // Red is only 4 high and stands at the top, leaving background below it.
    EXPECT_EQ(combined.pixelColor(0, 7), QColor(Qt::white));
    row.Clear();
    EXPECT_EQ(row.Count(), 0);
    EXPECT_EQ(row.SumWidth, 0);
}

TEST(PictureData, DetectsTheTypeByContent)
{
    EXPECT_EQ(DetectPictureDataType(QByteArray("\x89PNG\r\n", 6)), u"png"_s);
    EXPECT_EQ(DetectPictureDataType(QByteArray("\xff\xd8\xff\xe0", 4)), u"jpg"_s);
    EXPECT_EQ(DetectPictureDataType(QByteArray("GIF89a")), u"gif"_s);
    EXPECT_EQ(DetectPictureDataType(QByteArray("BM\0\0", 4)), u"bmp"_s);
    // The explicit length matters: without it QByteArray would stop at the first zero byte and
    // this one would be empty.
    EXPECT_EQ(DetectPictureDataType(QByteArray("\0\0\1\0", 4)), u"ico"_s);
    // The letters alone are not enough; the leading 0x89 byte is part of the signature.
    EXPECT_EQ(DetectPictureDataType(QByteArray("PNG")), QString());
    EXPECT_EQ(DetectPictureDataType(QByteArray("hello")), QString());
}

TEST(EnumCache, DroppedAsAWholeAboveThirtyMegabytesOnlyForAnUncachedName)
{
    TEnums cache;
    auto value = std::make_unique<TEnumValue>();
    value->Name = u"BIG"_s;
    // Twenty entries of about 1.6 MB bring the cache to some 32.8 MB.
    const TQKPng noise = Noise(640, 640);
    for (int i = 0; i < 20; ++i) {
        TEnumEntry *entry = value->GetEntry(value->AddEntry());
        entry->Token = QString::number(i);
        entry->Picture.SetBase(noise);
    }
    cache.AddEnumValue(std::move(value));
    cache.AddFieldEnum(u"MAT.M_X"_s, u"BIG"_s);
    ASSERT_GT(cache.PictureSize(), TDataTypeEnum::EnumCacheLimit);

    TDataTypeEnum type;
    type.TrimEnumCache(cache, u"BIG"_s); // cached: kept
    EXPECT_TRUE(cache.HasEnumValue(u"BIG"_s));
    // Here both conditions hold, a name not yet cached and a size above the limit, so the links
    // from fields to enumerations go together with the values.
    type.TrimEnumCache(cache, u"OTHER"_s);
    EXPECT_FALSE(cache.HasEnumValue(u"BIG"_s));
    EXPECT_FALSE(cache.HasField(u"MAT.M_X"_s));
}

} // namespace
