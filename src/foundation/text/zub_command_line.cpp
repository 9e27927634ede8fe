/*
 * Finds switches in an argument list and packs such a list into one text or one byte block. The
 * overloads without a list fetch the program's own arguments and forward to the ones that do the
 * work. The block writer and CommandLineBlockToText share one layout, in which an empty item marks
 * the end.
 */
#include "foundation/text/zub_command_line.h"

#include "foundation/text/zub_wide_strings.h"

#include <QCoreApplication>

namespace
{

// The parameter of the switch (from index `first` on), or -1.
qsizetype FindSwitch(const QString &name, const QStringList &arguments, qsizetype first)
{
    for (qsizetype i = first; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // The length test comes first, so at(0) is not reached for an empty argument.
        if (arg.size() < 1 + name.size() || (arg.at(0) != u'-' && arg.at(0) != u'/'))
            continue;
        // Compares a prefix, so the name "log" also finds "/LOGFILE".
        if (QStringView(arg).mid(1, name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QStringList ProgramArguments()
{
    return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

bool HasCmdLineSwitch(const QString &name)
{
    return HasCmdLineSwitch(name, ProgramArguments());
}

bool HasCmdLineSwitch(const QString &name, const QStringList &arguments)
{
    // Starting at 1 matters where the program path itself begins with "/".
    return FindSwitch(name, arguments, 1) >= 0;
}

QString GetCmdLineSwitchValue(const QString &name)
{
    return GetSwitchValueFromList(name, ProgramArguments());
}

QString GetSwitchValueFromList(const QString &name, const QStringList &arguments)
{
    const qsizetype i = FindSwitch(name, arguments, 1);
    // "-LINK:abc" with the name "LINK:" drops 1 + 5 characters and leaves "abc".
    return i < 0 ? QString() : arguments.at(i).mid(1 + name.size());
}

QString GetCommandLineText()
{
    return GetCommandLineText(ProgramArguments());
}

QString GetCommandLineText(const QStringList &arguments)
{
    QStringList parts;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        parts << (arg.contains(u' ') ? u'"' + arg + u'"' : arg);
    }
    return parts.join(u' ');
}

QByteArray BuildCommandLineBlock()
{
    return BuildCommandLineBlock(ProgramArguments());
}

QByteArray BuildCommandLineBlock(const QStringList &arguments)
{
    // The items "ab" and "c" take 3 + 2 bytes, with the final two zeros 7.
    qsizetype size = 2;
    QList<QByteArray> items;
    for (const QString &arg : arguments) {
        items << WideToUtf8(arg);
        size += items.back().size() + 1;
    }
    // Filled with zeros, so the loop copies just the texts and steps over each terminator.
    QByteArray block(size, '\0');
    char *out = block.data();
    for (const QByteArray &item : std::as_const(items)) {
        std::copy(item.cbegin(), item.cend(), out);
        out += item.size() + 1;
    }
    return block;
}

QString CommandLineBlockToText(const QByteArray &block)
{
    QByteArray text;
    qsizetype pos = 0;
    while (pos < block.size()) {
        qsizetype end = block.indexOf('\0', pos);
        if (end < 0)
            end = block.size();
        if (end == pos)
            break;
        text += block.mid(pos, end - pos);
        text += '\t';
        pos = end + 1;
    }
    return QString::fromUtf8(text);
}
