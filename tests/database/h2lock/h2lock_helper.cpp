// A process that shares a database folder with the test: it takes and gives
// up locks on the commands it reads from stdin ("read", "write", "unlock",
// "quit") and prints one line per step ("ready", "intent" once it holds the
// wait file, "waiting" when a lock is not free at once, "read-locked",
// "write-locked", "unlocked", "error <message>").
//
// Arguments: database folder, database name, user name of the process id.

#include "database/h2lock/zub_h2_lock_object.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_interaction.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace
{

void Say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    SetNonInteractive(true);
    SetH2ProcessId(MakeH2ProcessId(CreateGuidId(), QString::fromLocal8Bit(argv[3])));

    TH2LockObject lock;
    lock.SetDatabase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    TH2LockTiming timing;
    timing.PollMs = 20;
    timing.RetryMs = 20;
    lock.SetTiming(timing);
    lock.SetObserver([](TH2LockObject::TEvent event) {
        if (event == TH2LockObject::TEvent::WaitFileHeld)
            Say(QStringLiteral("intent"));
        else if (event == TH2LockObject::TEvent::Waiting)
            Say(QStringLiteral("waiting"));
    });

    Say(QStringLiteral("ready"));
    std::string command;
    while (std::getline(std::cin, command)) {
        try {
            if (command == "read") {
                lock.LockForRead(false);
                Say(QStringLiteral("read-locked"));
            } else if (command == "write") {
                lock.LockForWrite(false);
                Say(QStringLiteral("write-locked"));
            } else if (command == "unlock") {
                lock.Unlock(false);
                Say(QStringLiteral("unlocked"));
            } else if (command == "quit") {
                break;
            }
        } catch (const std::exception &e) {
            Say(QStringLiteral("error ") + QString::fromUtf8(e.what()));
        }
    }
    return 0;
}
