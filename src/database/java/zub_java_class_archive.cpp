#include "database/java/zub_java_class_archive.h"

#include "database/database_logging.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct TArchiveState {
    QString Folder;
    QString Archive; // the archive of the VM's class path
    QString ClassList; // the list this session's VM writes; empty when none
    QString ClassPath;
    std::function<bool(const QStringList &command)> Starter;
};

TArchiveState &ArchiveState()
{
    static TArchiveState state;
    return state;
}

// A file's identity for the key: path, size and modification time.
void AddFileIdentity(QCryptographicHash &hash, const QString &path)
{
    const QFileInfo info(path);
    hash.addData(path.toUtf8());
    hash.addData(QByteArray::number(info.exists() ? info.size() : -1));
    hash.addData(QByteArray::number(
        info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0));
}

QString ArchiveKey(const QString &classPath, const QString &jvmLibrary)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    AddFileIdentity(hash, jvmLibrary);
    hash.addData(QByteArrayView("|"));
    for (const QString &jar : classPath.split(u':', Qt::SkipEmptyParts))
        AddFileIdentity(hash, jar);
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Whether another process is writing the archive now: a part file of it
// younger than two minutes.
bool ArchiveBeingWritten(const QString &archive)
{
    const QFileInfo info(archive);
    const QDateTime recent = QDateTime::currentDateTime().addSecs(-120);
    const QFileInfoList parts = info.dir().entryInfoList(
        { info.fileName() + u".*"_s }, QDir::Files | QDir::Hidden);
    for (const QFileInfo &part : parts) {
        if (part.lastModified() >= recent)
            return true;
    }
    return false;
}

// Removes the archives of other runtimes and class paths, and lists and part
// files that sessions left behind (older than an hour).
void RemoveOtherArchives(const QString &folder, const QString &archive, const QString &classList)
{
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList files
        = QDir(folder).entryInfoList({ u"classes-*"_s }, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        const QString path = file.absoluteFilePath();
        if (path == archive || path == classList)
            continue;
        if (file.suffix() == u"jsa"_s || file.lastModified() < old)
            QFile::remove(path);
    }
}

// The writer as a detached child that keeps none of the program's channels.
bool StartDetached(const QStringList &command)
{
    QProcess process;
    process.setProgram(command.first());
    process.setArguments(command.mid(1));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

void SetJavaClassArchiveStarter(std::function<bool(const QStringList &command)> starter)
{
    ArchiveState().Starter = std::move(starter);
}

void UseJavaClassArchive(const QString &folder)
{
    ArchiveState().Folder = folder;
}

QString JavaClassArchiveName(const QString &classPath, const QString &jvmLibrary)
{
    return u"classes-%1.jsa"_s.arg(ArchiveKey(classPath, jvmLibrary));
}

QList<QByteArray> JavaClassArchiveOptions(const QString &classPath, const QString &jvmLibrary)
{
    TArchiveState &state = ArchiveState();
    state.Archive.clear();
    state.ClassList.clear();
    // runtimes before Java 9 (a private runtime may be one) know neither the
    // options nor the archive of this kind; the modules file came with 9
    const QDir runtimeLib = QFileInfo(QFileInfo(jvmLibrary).absolutePath()).absolutePath();
    if (state.Folder.isEmpty() || classPath.isEmpty() || !runtimeLib.exists(u"modules"_s)
        || !QDir().mkpath(state.Folder))
        return {};
    const QString name = JavaClassArchiveName(classPath, jvmLibrary);
    state.Archive = QDir(state.Folder).absoluteFilePath(name);
    state.ClassPath = classPath;
    // a wrong or stale archive is the VM's to refuse: quietly, without it
    const QByteArray quiet = "-Xlog:cds=off";
    if (QFileInfo(state.Archive).isFile()) {
        qCDebug(lcDatabase) << "Java class archive:" << state.Archive;
        return { "-Xshare:auto", "-XX:SharedArchiveFile=" + QFile::encodeName(state.Archive),
            quiet };
    }
    state.ClassList = QDir(state.Folder).absoluteFilePath(
        name.chopped(4) + u"-%1.lst"_s.arg(::getpid()));
    return { "-XX:DumpLoadedClassList=" + QFile::encodeName(state.ClassList), quiet };
}

QStringList JavaClassArchiveCommand(const QString &javaExe, const QString &classList,
    const QString &classPath, const QString &archive)
{
    // the values are the shell's positional parameters, never part of its text
    const QString script = uR"("$1" -Xshare:dump -Xlog:cds=off -XX:SharedClassListFile="$2" )"
                           uR"(-XX:SharedArchiveFile="$4" -cp "$3" >/dev/null 2>&1 )"
                           uR"(&& mv -f "$4" "$5"; rm -f "$2" "$4")"_s;
    const QString part = archive + u".%1"_s.arg(::getpid());
    return { u"/bin/sh"_s, u"-c"_s, script, u"sh"_s, javaExe, classList, classPath, part,
        archive };
}

bool WriteJavaClassArchive(const QString &javaExe)
{
    TArchiveState &state = ArchiveState();
    if (state.ClassList.isEmpty() || !QFileInfo(state.ClassList).isFile())
        return false;
    const QString classList = state.ClassList;
    state.ClassList.clear();
    if (QFileInfo(state.Archive).isFile() || ArchiveBeingWritten(state.Archive)
        || !QFileInfo(javaExe).isExecutable()) {
        QFile::remove(classList);
        return false;
    }
    RemoveOtherArchives(state.Folder, state.Archive, classList);
    const QStringList command
        = JavaClassArchiveCommand(javaExe, classList, state.ClassPath, state.Archive);
    const bool started = state.Starter ? state.Starter(command) : StartDetached(command);
    if (!started)
        QFile::remove(classList);
    qCDebug(lcDatabase) << "Java class archive being written:" << started << state.Archive;
    return started;
}
