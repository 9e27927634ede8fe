#pragma once

// Shared by the fuzz targets: the seed inputs a target makes with the same
// builders its tests use are written into the first corpus folder named on
// the command line while that folder is still empty, so a run starts from
// valid files; and the program's debug tracing is switched off, since it
// would slow the runs down.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zubfuzz
{

using TSeeds = std::vector<std::pair<QString, QByteArray>>;

inline void WriteSeedsIfEmpty(int argc, char **argv, const TSeeds &seeds)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        QDir folder(QFile::decodeName(argv[i]));
        if (!folder.exists())
            continue;
        if (!folder.entryList(QDir::Files).isEmpty())
            return;
        for (const auto &[name, bytes] : seeds) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
        return;
    }
}

// A broken promise of the code under test: the message, then abort, so the
// fuzzer keeps the input.
[[noreturn]] inline void Fault(const char *what)
{
    std::fprintf(stderr, "fuzz target fault: %s\n", what);
    std::abort();
}

} // namespace zubfuzz
