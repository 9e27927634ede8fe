#include "ui/zub_help_file.h"

#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/io/zub_wide_files.h"
#include "platform/zub_shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace
{

struct THelpState {
    QString requested;
    QString inUse;
    QString applicationHelp;
    bool html = false;
    std::function<bool()> probe;
};

THelpState &Help()
{
    static THelpState state;
    return state;
}

QString StripTrailingSeparators(QString path)
{
    while (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return path;
}

// Viewers of compiled HTML help that may be installed.
const QStringList ChmViewers { u"xchm"_s, u"kchmviewer"_s, u"chmsee"_s };

// The program of an installed reader, or empty.
QString AcrobatProgram()
{
    for (const QString &name : { u"acroread"_s, u"AcroRd32"_s }) {
        QString resolved;
        if (ProbeExecutable(name, &resolved) == 0)
            return resolved;
    }
    return QString();
}

} // namespace

bool IsHtmlHelpVersionAvailable(int major, int minor)
{
    return major > 4 || (major == 4 && minor > 72);
}

bool IsHtmlHelpAvailable()
{
    if (Help().probe)
        return Help().probe();
    for (const QString &viewer : ChmViewers)
        if (ProbeExecutable(viewer) == 0)
            return true;
    return false;
}

void SetHtmlHelpProbe(std::function<bool()> probe)
{
    Help().probe = std::move(probe);
}

void SelectHelpFile(
    const QString &baseName, const QString &language, bool nameFirst, const QString &folder)
{
    SelectHelpFile(baseName, language, nameFirst, QStringList { folder });
}

void SelectHelpFile(
    const QString &baseName, const QString &language, bool nameFirst, const QStringList &folders)
{
    QString fallback;
    for (const QString &folder : folders) {
        const QString dir
            = StripTrailingSeparators(folder.isEmpty() ? GetProgramDir() : folder);
        for (const QString &lang : { language, u"EN"_s, u"DE"_s }) {
            const QString stem = dir + u'/' + (nameFirst ? baseName + lang : lang + baseName);
            if (WideFileExists(stem + u".chm"_s) && IsHtmlHelpAvailable()) {
                SetHelpFile(stem + u".chm"_s, true);
                return;
            }
            for (const QString &extension : { u".htm"_s, u".html"_s, u".hlp"_s }) {
                if (WideFileExists(stem + extension)) {
                    SetHelpFile(stem + extension, false);
                    return;
                }
            }
            if (fallback.isEmpty() && lang == u"DE"_s)
                fallback = stem + u".hlp"_s;
        }
    }
    SetHelpFile(fallback, false);
}

void SetHelpFile(const QString &fileName, bool isHtmlHelp)
{
    THelpState &state = Help();
    if (fileName == state.requested)
        return;
    state.inUse = LocalizeHelpFile(fileName);
    CloseHtmlHelp();
    state.applicationHelp.clear();
    state.html = isHtmlHelp;
    if (!isHtmlHelp)
        state.applicationHelp = state.inUse;
    state.requested = fileName;
}

QString LocalizeHelpFile(const QString &fileName)
{
    if (!WideFileExists(fileName) || IsLocalFixedDrive(fileName))
        return fileName;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty() || !IsLocalFixedDrive(folder) || !QFileInfo(folder).isDir())
        folder = GetTempDir();
    folder = StripTrailingSeparators(folder);
    if (!IsLocalFixedDrive(folder) || !QFileInfo(folder).isDir())
        return fileName;
    const QString programName
        = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    folder += u"/Vandrel/"_s + programName;
    if (!QDir().mkpath(folder))
        return fileName;
    const QString result = folder + u'/' + QFileInfo(fileName).fileName();
    if (!WideFileExists(result) || IsSourceNewer(result, fileName)) {
        QFile::remove(result);
        if (!QFile::copy(fileName, result))
            return fileName;
    }
    return result;
}

QString RequestedHelpFile()
{
    return Help().requested;
}

QString HelpFileInUse()
{
    return Help().inUse;
}

QString ApplicationHelpFile()
{
    return Help().applicationHelp;
}

bool HelpIsHtml()
{
    return Help().html;
}

bool IsHelpPage()
{
    const QString suffix = QFileInfo(Help().inUse).suffix().toLower();
    return suffix == u"htm"_s || suffix == u"html"_s;
}

bool IsChmHelpFile()
{
    return QFileInfo(Help().requested).suffix().toLower() == u"chm"_s;
}

bool ShowHelpFile()
{
    const QString file = Help().inUse;
    if (file.isEmpty() || !WideFileExists(file))
        return false;
    return ShellOpen(file, QString(), {}, QString()) == 0;
}

void CloseHtmlHelp()
{
    // The desktop's viewer is a program of its own: it stays open, only the
    // program forgets that HTML help is in use.
    Help().html = false;
}

void ResetHelpFile()
{
    THelpState &state = Help();
    state.requested.clear();
    state.inUse.clear();
    state.applicationHelp.clear();
    state.html = false;
}

QString ServerPathDir(const QString &value)
{
    QString path = value;
    if (path.startsWith(u'"'))
        path.remove(0, 1);
    if (path.endsWith(u'"'))
        path.chop(1);
    path.replace(u'\\', u'/');
    const int slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : StripTrailingSeparators(path.left(slash));
}

QString ServerPathFileName(const QString &value)
{
    QString path = value;
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        path = path.mid(1, path.size() - 2);
    path.replace(u'\\', u'/');
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString GetAcrobatDir()
{
    const QString program = AcrobatProgram();
    return program.isEmpty() ? QString() : ServerPathDir(program);
}

QString GetAcrobatPluginDir()
{
    const QString dir = GetAcrobatDir();
    return dir.isEmpty() ? QString() : dir + u"/Plug_ins"_s;
}

QString GetAcrobatVersion()
{
    const QString program = AcrobatProgram();
    return program.isEmpty() ? QString() : GetFileVersionText(program);
}

QString GetPdfControlDir()
{
    // The reader's own folder: no separate control is installed here.
    return GetAcrobatDir();
}

QString GetReaderVersion()
{
    return GetAcrobatVersion();
}
