#pragma once

// Seeds of the fuzz targets (tests/fuzz), made by the tests: with
// ZUB_FUZZ_SEEDS naming a folder (scripts/fuzz.sh sets it), an input a test
// makes is kept in the folder of the target named, under its SHA-1.

#include "support/zub_test_files.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QString>

namespace zubtest
{

inline void FuzzSeed(const char *target, const QByteArray &bytes)
{
    const QString folder = qEnvironmentVariable("ZUB_FUZZ_SEEDS");
    if (folder.isEmpty())
        return;
    const QString path = folder + u'/' + QString::fromLatin1(target);
    QDir().mkpath(path);
    WriteBytes(path + u'/'
            + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()),
        bytes);
}

} // namespace zubtest
