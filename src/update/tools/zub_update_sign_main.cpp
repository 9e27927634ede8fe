// zub-update-sign: the catalogue vendor's tool that makes a key pair and
// signs update packages, update lists and the program updater.

#include "update/zub_update_sign_tool.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunUpdateSignTool(QCoreApplication::arguments().mid(1), out, err);
}
