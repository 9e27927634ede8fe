#pragma once

// The one size rule of every reader of pixels: a picture's width x height x
// bytes per pixel is checked against a byte limit before anything is
// allocated for it. Pictures come from outside (catalogues, their icons and
// drawings), and a header of a few bytes can ask for gigabytes.
//
// The limit is one value for the whole process (256 MB unless set), and it
// is set as Qt's own QImageReader::allocationLimit too, so that Qt's readers
// (BMP, GIF, JPEG, PNG, icons, wherever they are called) and ours refuse the
// same pictures. The display objects read it from the project configuration
// (VIEWER\PictureLimitMB) whenever they load; rasterised drawings are shrunk
// to stay within it.

#include <QString>
#include <QtGlobal>

class TZubConfig;

inline constexpr int kDefaultPictureLimitMb = 256;

// The limit in bytes, and in whole megabytes (1 MB = 1024 x 1024 bytes) as Qt
// counts it. Values below 1 MB are raised to 1 MB (Qt's 0, no limit, is not
// offered). Setting it sets Qt's limit as well.
qint64 PictureByteLimit();
int PictureLimitMb();
void SetPictureLimitMb(int megabytes);
// Sets the limit from VIEWER\PictureLimitMB (256 when absent).
void ReadPictureLimit(TZubConfig &config);

// The bytes a picture of that size needs (bits rounded up to bytes per
// row); -1 for a size that is not positive.
qint64 PictureBytes(qint64 width, qint64 height, int bitsPerPixel);
// True when a picture of that size may be allocated.
bool PictureFitsLimit(qint64 width, qint64 height, int bitsPerPixel);
// "picture too large: 65535 x 65535 pixels, 12288 MB (limit 256 MB)".
QString PictureTooLargeText(qint64 width, qint64 height, int bitsPerPixel);
// The largest number of pixels of that many bytes each within the limit.
qint64 PictureLimitPixels(int bytesPerPixel);
