#pragma once

// The program log: a named log written as a series of text files in a folder
// (by default "Log" below the program's data folder). Each call writes one
// line and closes the file again, so two processes may append to the same
// log. A file of the size limit or more is not continued: the next line
// starts a new file named after the log and the time,
//   <folder>/<name>_yyyymmdd_hhnnss.log
// and only the newest files of the log are kept. New files are UTF-8 with a
// byte-order mark; a file that is continued keeps its encoding. Lines end
// with CR LF.
//
// A line formatted for the log reads, with the time switched on,
//   [yyyy-mm-dd hh:nn:ss] <tag> [W] text
// (the tag only when one is set; "[W] " for warnings, "[E] " for errors).
//
// Times come from the program's wall clock (ClockNow), so tests set them.

#include <QString>

// The kinds of a formatted line.
enum TZubLogKind : int {
    lkPlain = 0,
    lkWarning = 1,
    lkError = 2,
};

class TZubLog
{
public:
    TZubLog();
    ~TZubLog();
    TZubLog(const TZubLog &) = delete;
    TZubLog &operator=(const TZubLog &) = delete;

    // The start of every file name of this log.
    QString Name = QStringLiteral("Log");
    // Where the files lie (DefaultLogFolder() unless set).
    QString Folder;
    // The failure message is shown only once.
    bool ReportOnce = true;
    // In kilobytes: a file of this size or more is not continued; -1 = no limit.
    int SizeLimit = 500;
    // The newest files that remain; -1 = all remain.
    int FilesKept = 10;
    // Put in front of every formatted line.
    QString Tag;
    // The failure message goes to the system log instead of a message box.
    bool UseEventLog = false;

    // The file written last; empty before the first line.
    const QString &FileName() const { return m_fileName; }

    // The line to write (see the top of this file). An empty text and the
    // separator "----------" come back unchanged.
    QString FormatLine(const QString &text, int kind, bool withTime) const;

    // Writes the text as one line. When the folder cannot be written, the
    // line is dropped and "Cannot write log file!" is reported (once, with
    // ReportOnce). Raises QKException "Fehler beim Schreiben der Logdatei: %s"
    // when the file cannot be written or old files cannot be deleted.
    void WriteLine(const QString &text);

    // The files of this log in the folder: "<name>_yyyymmdd_hhnnss.log", the
    // name's letter case aside. Files of other logs, even those whose name
    // begins with this one's, do not count.
    QStringList ListLogFiles() const;

private:
    bool CheckFolder();
    void DeleteOldFiles();

    QString m_fileName;
};

// The folder logs go to unless they name another: "Log" below the program's
// data folder, or below the folder set with SetDataFolderForLogs.
QString DefaultLogFolder();
// The writable data folder the start-up chose (a command-line switch, or a
// test's folder); empty puts the desktop's data folder back.
void SetDataFolderForLogs(const QString &folder);
