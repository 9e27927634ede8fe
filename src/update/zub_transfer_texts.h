#pragma once

// The texts of the transfer progress: amounts and rates in bytes, kB and MB
// for downloads, percentages for uploads.

#include <QString>

enum TTransferMode { tmDownload = 1, tmUpload = 2 };

// Position and maximum (0: unknown) each scaled: while the value is above
// 1024 and below the largest unit, it is divided by 1000; "%.2f %s", with a
// maximum "%.2f %s von %.2f %s" ("von" translated).
QString TransferSizeText(qint64 position, qint64 maximum, TTransferMode mode);
// Bytes per second scaled the same way, "%.2f %s" with the rate units.
QString TransferRateText(qint64 bytesPerSecond, TTransferMode mode);
