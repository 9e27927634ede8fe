/*
 * Keeps the picture limit in one atomic and answers from it whether a size fits, how many pixels
 * fit and what a refusal says. The setter stores the limit and hands the same value to Qt; the
 * checks read it afresh on each call, so a change applies to the next check and not to pictures
 * already loaded.
 */
#include "viewers/zub_picture_limit.h"

#include "config/zub_config.h"

#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

constexpr qint64 Megabyte = 1024 * 1024;
// Ours, and Qt's from the start (Qt's own default differs between versions).
std::atomic<int> g_limitMb{ kDefaultPictureLimitMb };
[[maybe_unused]] const bool g_qtLimitSet
    = (QImageReader::setAllocationLimit(kDefaultPictureLimitMb), true);

} // namespace

qint64 PictureByteLimit()
{
    return qint64(g_limitMb) * Megabyte;
}

int PictureLimitMb()
{
    return g_limitMb;
}

void SetPictureLimitMb(int megabytes)
{
    g_limitMb = std::max(1, megabytes);
    QImageReader::setAllocationLimit(g_limitMb);
}

void ReadPictureLimit(TZubConfig &config)
{
    SetPictureLimitMb(config.ReadInteger(u"VIEWER\\PictureLimitMB"_s, kDefaultPictureLimitMb));
}

qint64 PictureBytes(qint64 width, qint64 height, int bitsPerPixel)
{
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0)
        return -1;
    // a product past 64 bits counts as the largest value
    qint64 bits = 0;
    qint64 bytes = 0;
    // Each row is rounded up to whole bytes before the height is applied: 10 x 3 pixels at 1 bit
    // give (10 + 7) / 8 = 2 bytes per row, 6 bytes in all.
    if (__builtin_mul_overflow(width, qint64(bitsPerPixel), &bits)
        || __builtin_mul_overflow((bits + 7) / 8, height, &bytes))
        return std::numeric_limits<qint64>::max();
    return bytes;
}

bool PictureFitsLimit(qint64 width, qint64 height, int bitsPerPixel)
{
    const qint64 bytes = PictureBytes(width, height, bitsPerPixel);
    return bytes >= 0 && bytes <= PictureByteLimit();
}

QString PictureTooLargeText(qint64 width, qint64 height, int bitsPerPixel)
{
    const qint64 bytes = PictureBytes(std::max<qint64>(1, width), std::max<qint64>(1, height),
        std::max(1, bitsPerPixel));
    // A started megabyte counts as a whole one.
    return u"picture too large: %1 x %2 pixels, %3 MB (limit %4 MB)"_s.arg(width)
        .arg(height)
        .arg(bytes / Megabyte + (bytes % Megabyte != 0))
        .arg(PictureLimitMb());
}

qint64 PictureLimitPixels(int bytesPerPixel)
{
    return PictureByteLimit() / std::max(1, bytesPerPixel);
}
