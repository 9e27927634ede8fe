// Starts "sleep 600" as the full-text writer's child would be started,
// prints its process id and ends at once without stopping it: the child must
// not outlive this process.

#include "search/zub_ext_process_pipe.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    auto *child = new TQKExtProcessWithPipeWorker(&app);
    child->AppPath = QStringLiteral("/bin/sleep");
    child->Arguments = { QStringLiteral("600") };
    if (!child->StartProcess())
        return 2;
    std::printf("%lld\n", static_cast<long long>(child->ProcessId()));
    std::fflush(stdout);
    std::_Exit(0);
}
