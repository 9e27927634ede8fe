// Helper process of the configuration tests.
//   write <file> <start ms since epoch> <prefix> <count> <pause ms>
//       opens the file at once; from the start time on writes the keys
//       "<prefix>\K<n>" = "<prefix><n>" one by one, pausing between them.
//   hold-lock
//       takes the configuration lock, prints "locked" and waits to be killed.

#include "config/zub_config_lock.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.value(0) == u"hold-lock"_s) {
            TZubConfigLock::Acquire();
            std::fputs("locked\n", stdout);
            std::fflush(stdout);
            QThread::sleep(60);
            return 0;
        }
        if (args.value(0) != u"write"_s || args.size() != 6) {
            std::fputs(
                "usage: write <file> <start> <prefix> <count> <pause> | hold-lock\n", stderr);
            return 2;
        }
        TZubConfigXMLFast config;
        config.OpenFile(args.at(1));
        const qint64 start = args.at(2).toLongLong();
        const QString prefix = args.at(3);
        const int count = args.at(4).toInt();
        const int pause = args.at(5).toInt();
        const qint64 wait = start - QDateTime::currentMSecsSinceEpoch();
        if (wait > 0)
            QThread::msleep(static_cast<unsigned long>(wait));
        for (int n = 0; n < count; ++n) {
            config.WriteString(prefix + u"\\K"_s + QString::number(n), prefix + QString::number(n));
            if (pause > 0)
                QThread::msleep(static_cast<unsigned long>(pause));
        }
        return 0;
    } catch (const QKException &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
