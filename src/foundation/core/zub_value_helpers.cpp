/*
 * Rounds numbers, writes lists of lines to disk and controls the process's execute protection,
 * whose last outcome is kept in an atomic flag for later queries.
 */
#include "foundation/core/zub_value_helpers.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"

#include <QFile>
#include <QStringEncoder>

#include <atomic>

#include <sys/personality.h>

namespace
{
std::atomic<bool> g_depOn { false };
} // namespace

qint64 RoundHalfAwayFromZero(long double x)
{
    return x >= 0 ? qint64(x + 0.5L) : qint64(x - 0.5L);
}

void SaveWideStringsToFile(const QStringList &list, const QString &fileName, bool unicode)
{
    QString text;
    for (const QString &line : list) {
        text += line;
        // The last line is ended too; an empty list gives no text at all, and with unicode set a
        // file of just the two-byte mark.
        text += u"\r\n";
    }
    QByteArray bytes;
    if (unicode) {
        QStringEncoder toUtf16(QStringConverter::Utf16LE);
        // QStringEncoder writes no byte-order mark by default, so it is put in front here.
        bytes = QByteArray("\xFF\xFE", 2) + QByteArray(toUtf16(text));
    } else {
        bytes = WideToCp1252(text);
    }
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw QKException(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName));
}

int SetProcessDep(bool enable)
{
    int result = 0;
    if (enable) {
        // The argument 0xffffffff only reads the current personality. The second call is made just
        // when the flag is set, and it keeps the other bits.
        const int current = personality(0xffffffff);
        if (current != -1) {
            if ((current & READ_IMPLIES_EXEC) == 0
                || personality(static_cast<unsigned long>(current & ~READ_IMPLIES_EXEC)) != -1)
                result = 1;
        }
    }
    g_depOn = enable && result != 0;
    return result;
}

bool IsProcessDepOn()
{
    return g_depOn;
}

int EnableProcessDep()
{
    return SetProcessDep(true);
}
