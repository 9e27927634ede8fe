// A second process that sends one link command to a running viewer:
// zub_link_send SOCKET TEXT [check]. Ends with 0 when a page can show it.

#include "app/zub_link_command_server.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const bool check = arguments.size() > 3 && arguments.at(3) == QStringLiteral("check");
    return SendLinkCommandToViewer(arguments.at(1), arguments.at(2), check, 10000) ? 0 : 3;
}
