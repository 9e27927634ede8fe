// A second process for the key-store tests.
//
//   zub_registry_helper <user folder> <system folder> write <root> <key> <name> <type> <data...>
//   zub_registry_helper <user folder> <system folder> read <root> <key> <name>
//   zub_registry_helper <user folder> <system folder> burst <root> <key> <count>
//
// type is sz, expand, dword or multi (every further argument one item). read
// prints the type code and the data, one line each (a list item per line).
// burst writes the values V0 … V<count-1> one write at a time.

#include "platform/zub_registry_store.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace
{

TRegRoot RootOf(const QString &name)
{
    return name == QLatin1String("HKLM") ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

void Print(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 7)
        return 64;
    TRegistryStore::SetFolder(TRegistryStore::Scope::User, args.at(1));
    TRegistryStore::SetFolder(TRegistryStore::Scope::System, args.at(2));
    const QString command = args.at(3);
    const TRegRoot root = RootOf(args.at(4));
    const QString key = args.at(5);

    if (command == QLatin1String("write") && args.size() >= 8) {
        const QString type = args.at(7);
        const QStringList data = args.mid(8);
        TRegValue value;
        if (type == QLatin1String("sz"))
            value = TRegValue::String(data.value(0));
        else if (type == QLatin1String("expand"))
            value = TRegValue::ExpandString(data.value(0));
        else if (type == QLatin1String("dword"))
            value = TRegValue::Number(data.value(0).toUInt());
        else if (type == QLatin1String("multi"))
            value = TRegValue::MultiString(data);
        return TRegistryStore::WriteValue(root, key, args.at(6), value);
    }
    if (command == QLatin1String("read")) {
        TRegValue value;
        if (const int rc = TRegistryStore::ReadValue(root, key, args.at(6), &value))
            return rc;
        Print(QString::number(int(value.type)));
        switch (value.type) {
        case TRegType::String:
        case TRegType::ExpandString:
            Print(value.text);
            break;
        case TRegType::Number:
            Print(QString::number(value.number));
            break;
        case TRegType::MultiString:
            for (const QString &item : value.items)
                Print(item);
            break;
        case TRegType::None:
            break;
        }
        return 0;
    }
    if (command == QLatin1String("burst")) {
        const int count = args.at(6).toInt();
        for (int i = 0; i < count; ++i) {
            if (const int rc = TRegistryStore::WriteValue(
                    root, key, QStringLiteral("V%1").arg(i), TRegValue::Number(quint32(i))))
                return rc;
        }
        return 0;
    }
    return 64;
}
