#include "ui/zub_log.h"

#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_folders.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/system/zub_process_helpers.h"
#include "foundation/system/zub_system_folders.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"
#include "ui/ui_logging.h"
#include "ui/zub_interaction.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace
{

const QString kSeparatorLine = u"----------"_s;
// The source name of the program in the system log.
const QString kEventLogSource = u"Vandrel ZUB"_s;
constexpr int kEventLogInformation = 2;

QString &DataFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

TZubLog::TZubLog()
    : Folder(DefaultLogFolder())
{
}

TZubLog::~TZubLog() = default;

QString TZubLog::FormatLine(const QString &text, int kind, bool withTime) const
{
    if (text.isEmpty() || text == kSeparatorLine)
        return text;
    QString prefix = Tag.isEmpty() ? QString() : Tag + u' ';
    if (kind == lkWarning)
        prefix += u"[W] "_s;
    else if (kind == lkError)
        prefix += u"[E] "_s;
    if (withTime)
        prefix = u"["_s + FormatDateTime(u"yyyy-mm-dd hh:nn:ss"_s, ClockNow()) + u"] "_s + prefix;
    return prefix + text;
}

QStringList TZubLog::ListLogFiles() const
{
    // The mask finds the candidates; the name must then be exactly this log's
    // name and a start time, so that "Service_Start" files are not taken for
    // files of the log "Service".
    QStringList candidates;
    ListFiles(candidates, Folder, Name + u"_*.log"_s);
    const QRegularExpression own(
        u"^"_s + QRegularExpression::escape(Name) + u"_\\d{8}_\\d{6}\\.log$"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    for (const QString &path : std::as_const(candidates)) {
        if (own.match(QFileInfo(path).fileName()).hasMatch())
            files.append(path);
    }
    return files;
}

bool TZubLog::CheckFolder()
{
    if (IsDirectoryWritable(Folder))
        return true;
    if (ReportOnce) {
        ReportOnce = false;
        const QString message = u"Cannot write log file!"_s;
        if (UseEventLog)
            WriteEventLog(kEventLogSource, message, kEventLogInformation, 0);
        else
            NotifyUser(message, mtError);
    }
    return false;
}

void TZubLog::WriteLine(const QString &text)
{
    if (!CheckFolder())
        return;
    try {
        QStringList files = ListLogFiles();
        SortFilesByDate(files, true);
        QString target;
        if (!files.isEmpty()) {
            const qint64 kilobytes = GetFileSize64(files.constFirst()) / 1024;
            if (SizeLimit < 0 || kilobytes < SizeLimit)
                target = files.constFirst();
        }
        if (target.isEmpty())
            target = WideFormat(
                u"%s/%s%s.log"_s, Folder, Name, FormatDateTime(u"_yyyymmdd_hhnnss"_s, ClockNow()));
        m_fileName = target;
        {
            TUnicodeFileWriter writer;
            writer.SetMode(TextModeUtf8Bom);
            writer.Open(target, true);
            writer.WriteLine(text);
            auto *file = qobject_cast<QFileDevice *>(writer.Stream());
            if (file != nullptr && (!file->flush() || file->error() != QFileDevice::NoError))
                throw QKException(file->errorString());
        }
        DeleteOldFiles();
    } catch (const std::exception &e) {
        throw QKException(
            WideFormat(u"Fehler beim Schreiben der Logdatei: %s"_s, GetExceptionMessage(e)));
    }
}

void TZubLog::DeleteOldFiles()
{
    if (FilesKept < 0)
        return;
    try {
        QStringList files = ListLogFiles();
        SortFilesByDate(files, false);
        for (qsizetype i = 0; files.size() - i > FilesKept; ++i) {
            QFile file(files.at(i));
            // Another process may have deleted it already.
            if (!file.remove() && file.exists())
                throw QKException(file.errorString() + u": "_s + files.at(i));
        }
    } catch (const std::exception &e) {
        throw QKException(
            WideFormat(u"Fehler beim Löschen von alten Logdateien: %s"_s, GetExceptionMessage(e)));
    }
}

QString DefaultLogFolder()
{
    const QString &folder = DataFolderOverride();
    if (!folder.isEmpty())
        return folder + u"/Log"_s;
    return GetSpecialFolderPath(CSIDL_LOCAL_APPDATA) + u"/Vandrel/Log"_s;
}

void SetDataFolderForLogs(const QString &folder)
{
    DataFolderOverride() = folder;
}
