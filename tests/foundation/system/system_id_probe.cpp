// Prints the system id as another process of the same installation sees it.
// Arguments: the application name whose configuration folder holds the id.

#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    try {
        std::printf("%s\n", GetSystemId(true).toLatin1().constData());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
