#pragma once

// The demo catalogue as a fixture of a test: the build writes the small
// catalogue once (zub_test_uses_demo_catalogue gives its folder as
// ZUB_DEMO_CATALOGUE); a test that opens it copies it into a folder of its
// own first, so that tests running side by side never share the database
// files or their locks.

#include "support/zub_test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace zubtest
{

// Copies the catalogue folder into the target folder (created when missing),
// leaving out lock and trace files. The local database (Local/) holds the
// tables the program keeps beside the catalogue (notes, prices, orders). Returns the project
// file of the copy; empty when a file could not be copied.
inline QString CopyDemoCatalogue(const QString &source, const QString &target)
{
    const QDir from(source);
    QDirIterator it(
        source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = from.relativeFilePath(file);
        if (relative.endsWith(QStringLiteral(".h2lck"))
            || relative.endsWith(QStringLiteral(".trace.db")))
            continue;
        const QString copy = target + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::remove(copy);
        if (!CopyScratchFile(file, copy))
            return QString();
    }
    return target + QStringLiteral("/Demo.qkk");
}

} // namespace zubtest
