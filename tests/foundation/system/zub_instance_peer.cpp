// A second program for the single-instance and service tests: it starts the
// way the viewer starts and reports what happened. ZUB_PEER_MODE chooses the
// part it plays, so its command line stays exactly what the test gives it:
//   second      (default) hand the command line to a running instance;
//               exit code 0 when handed over, 3 when it would run on its own
//   hung-first  hold the instance lock and the channel, print "ready", and
//               never answer (blocks until its standard input closes)
//   service     decide the service mode and run the service
//   personal    decide the service mode and print the personal directory

#include "foundation/system/zub_personal_dir.h"
#include "foundation/system/zub_service_mode.h"
#include "foundation/system/zub_single_instance.h"
#include "platform/zub_registry_store.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace
{

QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void Say(const QString &text)
{
    QTextStream out(stdout);
    out << text << Qt::endl;
}

int ServiceMode(int argc, char **argv)
{
    const QStringList arguments = ArgumentsOf(argc, argv);
    TServiceUnitOptions options;
    options.unitFolder = qEnvironmentVariable("ZUB_PEER_UNIT_FOLDER");
    SetServiceUnitOptions(options);
    const bool service = InitServiceMode(u"Vandrel ZUB Test"_s, u"Vandrel ZUB"_s, arguments);
    QCoreApplication app(argc, argv);
    if (!service) {
        Say(u"desktop"_s);
        return 0;
    }
    TQKService *qkService = GetQKService();
    qkService->OnServiceStopped = [](TQKService *sender) {
        Say(sender->Running() ? u"stopped running=true"_s : u"stopped running=false"_s);
    };
    QTimer::singleShot(0, &app, [qkService] {
        Say(u"running=%1 platform=%2 inherited=%3"_s.arg(
            qkService->Running() ? u"true"_s : u"false"_s, qEnvironmentVariable("QT_QPA_PLATFORM"),
            qEnvironmentVariable(kServiceNameVariable)));
    });
    return qkService->Run();
}

int PersonalMode(int argc, char **argv)
{
    InitServiceMode(u"Vandrel ZUB Test"_s, u"Vandrel ZUB"_s, ArgumentsOf(argc, argv));
    QCoreApplication app(argc, argv);
    TRegistryStore::SetFolder(
        TRegistryStore::Scope::User, qEnvironmentVariable("ZUB_PEER_USER_KEYS"));
    TRegistryStore::SetFolder(
        TRegistryStore::Scope::System, qEnvironmentVariable("ZUB_PEER_MACHINE_KEYS"));
    SetPersonalDirOverride(UserConfigSwitchValue(app.arguments()));
    Say(GetPersonalDir(u"/default"_s, true));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv("ZUB_PEER_MODE");
    if (mode == "service")
        return ServiceMode(argc, argv);
    if (mode == "personal")
        return PersonalMode(argc, argv);

    QCoreApplication app(argc, argv);
    PrepareSingleInstance(u"XLVVIEWER"_s);
    if (mode == "hung-first") {
        TSingleInstanceServer server;
        server.Start();
        Say(server.IsAnswering() ? u"ready"_s : u"not answering"_s);
        std::string line;
        while (std::getline(std::cin, line)) { }
        return 0;
    }
    bool ok = false;
    int timeoutMs = qEnvironmentVariableIntValue("ZUB_PEER_TIMEOUT_MS", &ok);
    if (!ok)
        timeoutMs = kHandOverTimeoutMs;
    const bool handedOver = ForwardToRunningInstance(
        SingleInstanceNames(), { u"LINK:"_s, u"KAPLINK:"_s }, false, app.arguments(), timeoutMs);
    return handedOver ? 0 : 3;
}
