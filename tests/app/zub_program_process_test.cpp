// The program as real processes: the hand-over of a second start's command
// line to the running instance, the service's headless start with its
// start-up trace, and the end of a start whose personal folder cannot be
// written.

#include "app/zub_program_names.h"

#include "app_test_util.h"
#include "support/zub_test_user.h"

#ifdef ZUB_DEMO_CATALOGUE
#include "zub_demo_fixture.h"
#endif

#include <algorithm>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// Ends a wait that would never end; no check relies on it.
constexpr int kBoundMs = 120000;

QString Viewer()
{
    return QString::fromUtf8(ZUB_VIEWER);
}

// A private home, runtime, data and configuration folder for the program,
// without a display: the program must not need one.
// The runtime folder (where the instance channel's socket lies) is kept
// short: socket paths hold at most 107 bytes.
QProcessEnvironment ViewerEnvironment(
    const QString &root, bool offscreen, const QString &runtime = QString())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto folder = [&](const QString &name, const char *variable) {
        const QString path = root + u'/' + name;
        QDir().mkpath(path);
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(QString::fromLatin1(variable), path);
    };
    folder(u"home"_s, "HOME");
    if (runtime.isEmpty())
        folder(u"runtime"_s, "XDG_RUNTIME_DIR");
    else
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    folder(u"data"_s, "XDG_DATA_HOME");
    folder(u"config"_s, "XDG_CONFIG_HOME");
    folder(u"cache"_s, "XDG_CACHE_HOME");
    folder(u"etc-xdg"_s, "XDG_CONFIG_DIRS");
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"QT_QPA_PLATFORM"_s);
    if (offscreen)
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_LOGGING_RULES"_s, u"zub.app.debug=true"_s);
    return environment;
}

// The lines of the start-up trace in the data folder, without their time stamps.
QStringList TraceLines(const QString &root)
{
    QStringList lines;
    static const QRegularExpression stamp(u"^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] "_s);
    QDirIterator files(
        root + u"/data"_s, { u"ServiceStart*.log"_s }, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths += files.next();
    paths.sort();
    for (const QString &path : paths) {
        QString text = QString::fromUtf8(zubtest::ReadBytes(path));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        const QStringList fileLines = text.split(u"\r\n"_s);
        for (const QString &line : fileLines.mid(0, fileLines.size() - 1))
            lines += QString(line).remove(stamp);
    }
    return lines;
}

// The program running, its output (both channels) read as it comes.
class ViewerProcess
{
public:
    ViewerProcess(const QProcessEnvironment &environment, const QStringList &arguments,
        const QString &program = Viewer())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
    }
    ~ViewerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(kBoundMs);
        }
    }

    // Waits until the output holds the text; false when the process ended first.
    bool WaitFor(const QString &text)
    {
        QElapsedTimer bound;
        bound.start();
        while (!Output().contains(text)) {
            if (m_process.state() == QProcess::NotRunning || bound.hasExpired(kBoundMs))
                return Output().contains(text);
            m_process.waitForReadyRead(1000);
        }
        return true;
    }
    bool WaitForEnd()
    {
        m_process.waitForFinished(kBoundMs);
        m_output += m_process.readAll();
        return m_process.state() == QProcess::NotRunning;
    }
    QString Output()
    {
        m_output += m_process.readAll();
        return QString::fromUtf8(m_output);
    }
    QProcess &Process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
};

// The main window's initialisation steps as the service traces them (no
// start dialogue, no stop question), up to the after-open work.
QStringList InitialisationSteps()
{
    return { u"Main..."_s, u"Open config file (2)"_s, u"-translate"_s, u"-Init Plug-ins"_s,
        u"-Main window"_s, u"-Icons"_s, u"-Order"_s, u"-Toolbar"_s, u"-Menus"_s, u"-Logos"_s,
        u"-Search"_s, u"-Order"_s, u"-Search viewer"_s, u"-Design"_s, u"-Update"_s, u"-Translate"_s,
        u"Open config file (3)"_s, u"After open"_s };
}

// The after-open steps of a service on a catalogue that opens.
QStringList AfterOpenSteps()
{
    return { u"-translate Plug-in menu"_s, u"-Intro"_s, u"-Connect DB"_s, u"-Check local tables"_s,
        u"-Check system tables"_s, u"-Start dialogue"_s, u"-Main menu"_s,
        u"-Convert local tables"_s, u"-Convert price table"_s, u"-Plug-in after open"_s, u"-Root"_s,
        u"-With order: yes"_s, u"-Hide splash"_s, u"Close splash"_s, u"-Filter"_s,
        u"-Main selection"_s, u"-Plug-ins"_s, u"-Change page"_s, u"-Update trigger"_s,
        u"-Plug-in check update"_s, u"-Command"_s, u"-Finishing"_s, u"-Check update needed"_s };
}

class ProgramProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        root = zubtest::NewFolder();
        projectPath = root + u"/katalog.qkk"_s;
        apptest::WriteProject(projectPath);
    }

    QString root;
    QString projectPath;
    QTemporaryDir runtime { QDir::tempPath() + u"/zr-XXXXXX"_s };
};

TEST_F(ProgramProcessTest, PlainSecondStart_RunsBesideTheFirst)
{
    ASSERT_TRUE(runtime.isValid());
    const QProcessEnvironment environment = ViewerEnvironment(root, true, runtime.path());
    ViewerProcess first(environment, { projectPath });
    ASSERT_TRUE(first.WaitFor(u"start-up: After open"_s)) << first.Output().toStdString();
    ViewerProcess second(environment, { projectPath });
    EXPECT_TRUE(second.WaitFor(u"start-up: After open"_s)) << second.Output().toStdString();
}

TEST_F(ProgramProcessTest, Daemon_StartsHeadlessAndTracesItsSteps)
{
    ViewerProcess daemon(
        ViewerEnvironment(root, false), { u"-daemon"_s, u"-STARTCONFIG:"_s + projectPath });
    // the project names no catalogue: its tables are missing, the after-open
    // work fails and the service waits for its stop
    ASSERT_TRUE(daemon.WaitFor(u"start-up: DoAfterOpen failed"_s)) << daemon.Output().toStdString();
    EXPECT_FALSE(daemon.Output().contains(u"this instance answers second starts"_s))
        << "the service must not listen for second starts";
    QDirIterator sockets(root + u"/runtime"_s, { u"*.sock"_s },
        QDir::System | QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    EXPECT_FALSE(sockets.hasNext()) << "a channel was opened: " << sockets.next().toStdString();
    daemon.Process().terminate();
    ASSERT_TRUE(daemon.WaitForEnd());
    EXPECT_EQ(daemon.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(daemon.Process().exitCode(), ecOk) << daemon.Output().toStdString();

    const QString userPath = root + u"/home/Documents/Vandrel/Start"_s;
    const QStringList trace = TraceLines(root);
    const QStringList start = QStringList { QString(), u"Create..."_s, u"Create config"_s,
        u"Create PM"_s, u"Create API PM"_s, u"Open config file (1)"_s, u"Splash"_s,
        u"-Append Plug-in jars"_s, u"-Shutdown (not installed)"_s, u"Plug-in check start: false"_s,
        u"Check Personal Dir"_s, u"Init user config: OK"_s, u"Test CD"_s,
        u"User path = "_s + userPath, u"Create DB"_s }
        + InitialisationSteps();
    EXPECT_EQ(trace.mid(0, start.size()), start) << trace.join(u'\n').toStdString();
    const QString text = trace.join(u'\n');
    EXPECT_TRUE(text.contains(u"[E] Folgende Tabellen fehlen: "_s)) << text.toStdString();
    EXPECT_TRUE(trace.endsWith(u"[E] DoAfterOpen failed"_s)) << text.toStdString();
    EXPECT_FALSE(trace.contains(u"-Start dialogue"_s)) << "no step after the table check";
}

#ifdef ZUB_DEMO_CATALOGUE
TEST_F(ProgramProcessTest, SecondStart_HandsItsCommandLineToTheRunningInstance)
{
    // the first instance runs on a catalogue (one that cannot be opened
    // closes its window and ends)
    ASSERT_TRUE(runtime.isValid());
    const QString project
        = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), root + u"/demo"_s);
    ASSERT_FALSE(project.isEmpty());
    const QProcessEnvironment environment = ViewerEnvironment(root, true, runtime.path());
    ViewerProcess first(environment, { project });
    ASSERT_TRUE(first.WaitFor(u"this instance answers second starts"_s))
        << first.Output().toStdString();
    // the catalogue is open: the first instance answers from its event loop
    ASSERT_TRUE(first.WaitFor(u"start-up: -Check update needed"_s))
        << first.Output().toStdString();

    const QStringList parameters { u"-LINK:E\tAB-1200\t3"_s, u"Größe 5 € – ок"_s, u""_s,
        u"-PRICEFILE:/tmp/fremd.csv"_s };
    QElapsedTimer clock;
    clock.start();
    ViewerProcess second(environment, parameters);
    ASSERT_TRUE(second.WaitForEnd());
    const qint64 handOverMs = clock.elapsed();
    ::testing::Test::RecordProperty("hand_over_ms", int(handOverMs));
    EXPECT_EQ(second.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.Process().exitCode(), ecOk) << second.Output().toStdString();
    EXPECT_TRUE(second.Output().contains(u"handed to the running instance"_s))
        << second.Output().toStdString();
    EXPECT_FALSE(second.Output().contains(u"start-up: Create..."_s)) << "the second start ran on";

    ASSERT_TRUE(first.WaitFor(u"command line handed over: "_s)) << first.Output().toStdString();
    const QString output = first.Output();
    const qsizetype at = output.indexOf(u"command line handed over: "_s) + 26;
    const QString json = output.mid(at, output.indexOf(u'\n', at) - at);
    QStringList received;
    const QJsonArray items = QJsonDocument::fromJson(json.toUtf8()).array();
    for (const QJsonValue &item : items)
        received += item.toString();
    // Exactly the second start's parameters from its program path on; the
    // price file is refused, since nobody at the offscreen desk can agree.
    EXPECT_EQ(received, (QStringList { Viewer() } + parameters.mid(0, 3))) << json.toStdString();

    // A desktop instance writes no start-up trace.
    EXPECT_TRUE(TraceLines(root).isEmpty());
}

// The README's run command without a display: the viewer opens the demo
// catalogue offscreen, writes a picture of its main window and ends.
TEST_F(ProgramProcessTest, Screenshot_OfTheDemoCatalogue_ShowsTheWindowWithItsPages)
{
    const QString project
        = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), root + u"/demo"_s);
    ASSERT_FALSE(project.isEmpty());
    const QString shot = root + u"/main.png"_s;
    ViewerProcess viewer(ViewerEnvironment(root, true), { project, u"-SCREENSHOT:"_s + shot });
    ASSERT_TRUE(viewer.WaitForEnd()) << viewer.Output().toStdString();
    EXPECT_EQ(viewer.Process().exitCode(), ecOk) << viewer.Output().toStdString();
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull()) << viewer.Output().toStdString();
    EXPECT_GT(picture.width(), 400);
    EXPECT_GT(picture.height(), 300);
    EXPECT_TRUE(viewer.Output().contains(u"start-up: -Finishing"_s))
        << "the catalogue was opened: " << viewer.Output().toStdString();
}

// The demo catalogue that the build writes, copied so that no other test
// shares its files.
TEST_F(ProgramProcessTest, Daemon_OnTheDemoCatalogue_StartsHeadlessAndTracesItsSteps)
{
    const QString project
        = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), root + u"/demo"_s);
    ASSERT_FALSE(project.isEmpty());
    ViewerProcess daemon(
        ViewerEnvironment(root, false), { u"-daemon"_s, u"-STARTCONFIG:"_s + project });
    ASSERT_TRUE(daemon.WaitFor(u"start-up: -Check update needed"_s))
        << daemon.Output().toStdString();
    daemon.Process().terminate();
    ASSERT_TRUE(daemon.WaitForEnd());
    EXPECT_EQ(daemon.Process().exitCode(), ecOk) << daemon.Output().toStdString();

    QStringList trace = TraceLines(root);
    const qsizetype userPath = trace.indexOf(QRegularExpression(u"User path = .*"_s));
    ASSERT_GE(userPath, 0) << trace.join(u'\n').toStdString();
    EXPECT_TRUE(trace.at(userPath).startsWith(u"User path = "_s + root + u"/home/Documents/"_s))
        << trace.at(userPath).toStdString();
    trace.removeAt(userPath);
    EXPECT_EQ(trace,
        (QStringList { QString(), u"Create..."_s, u"Create config"_s, u"Create PM"_s,
             u"Create API PM"_s, u"Open config file (1)"_s, u"Splash"_s, u"-Append Plug-in jars"_s,
             u"-Shutdown (not installed)"_s, u"Plug-in check start: false"_s,
             u"Check Personal Dir"_s, u"Init user config: OK"_s, u"Test CD"_s, u"Create DB"_s }
            + InitialisationSteps() + AfterOpenSteps()));
}

// The crash log of a program that met a fault (tests/app/zub_crash_child_main.cpp:
// the program's main routine, linked as zubviewer is, with a fault planted).
class CrashLogProcessTest : public ProgramProcessTest
{
protected:
    // Runs the planted program on a copy of the demo catalogue until it ends.
    void RunPlanted(const QString &fault)
    {
        const QString project
            = zubtest::CopyDemoCatalogue(QString::fromUtf8(ZUB_DEMO_CATALOGUE), root + u"/demo"_s);
        ASSERT_FALSE(project.isEmpty());
        QProcessEnvironment environment = ViewerEnvironment(root, true);
        environment.insert(u"ZUB_PLANTED_FAULT"_s, fault);
        child = std::make_unique<ViewerProcess>(environment, QStringList { project }, Child());
        ASSERT_TRUE(child->WaitForEnd()) << child->Output().toStdString();
        QDirIterator logs(root, { u"XLVFail.log"_s }, QDir::Files, QDirIterator::Subdirectories);
        ASSERT_TRUE(logs.hasNext()) << "no crash log; " << child->Output().toStdString();
        const QByteArray bytes = zubtest::ReadBytes(logs.next());
        ASSERT_TRUE(bytes.startsWith("\xFF\xFE")) << "a UTF-16 log";
        log = QString::fromUtf16(
            reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    }

    static QString Child() { return QString::fromUtf8(ZUB_CRASH_CHILD); }

    // Where the procedure lies in the program file: its start and its size.
    static std::pair<quint64, quint64> ProcedureOf(const QString &name)
    {
        QProcess nm;
        nm.start(u"nm"_s, { u"-S"_s, Child() });
        nm.waitForFinished(kBoundMs);
        const QStringList lines = QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n');
        for (const QString &line : lines) {
            const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
            if (fields.size() == 4 && fields.at(3) == name)
                return { fields.at(0).toULongLong(nullptr, 16), fields.at(1).toULongLong(nullptr, 16) };
        }
        return { 0, 0 };
    }

    std::unique_ptr<ViewerProcess> child;
    QString log;
};

TEST_F(CrashLogProcessTest, UncaughtException_IsLoggedWhereItWasRaised_AndTheProgramGoesOn)
{
    RunPlanted(u"exception"_s);
    EXPECT_EQ(child->Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->Process().exitCode(), ecOk) << child->Output().toStdString();
    // shown to the user (here: the box's text in the log, nobody can see it)
    EXPECT_TRUE(child->Output().contains(u"Planted fault in an event handler"_s))
        << child->Output().toStdString();

    const QStringList lines = log.split(u"\r\n"_s);
    ASSERT_TRUE(lines.contains(u"Planted fault in an event handler"_s)) << log.toStdString();
    // the program file and, in brackets, the program's version
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return line.startsWith(Child() + u", ["_s) && line.endsWith(u']')
            && line.size() > Child().size() + 4;
    })) << log.toStdString();
    // the place: a stack line in the program file, inside the raising procedure
    const auto [start, size] = ProcedureOf(u"ZubPlantedRaise"_s);
    ASSERT_GT(size, 0u);
    static const QRegularExpression frame(u"zub_crash_child \\+ 0x([0-9a-f]+)"_s);
    bool inside = false;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = frame.match(line);
        const quint64 offset = match.hasMatch() ? match.captured(1).toULongLong(nullptr, 16) : 0;
        inside = inside || (offset > start && offset < start + size);
    }
    EXPECT_TRUE(inside) << "ZubPlantedRaise at " << start << ":\n" << log.toStdString();
    // the Java VM's own signals of its work never reach the log
    EXPECT_FALSE(log.contains(u"Fatal signal"_s)) << log.toStdString();
}

TEST_F(CrashLogProcessTest, FaultAfterTheJavaVmStarted_IsLoggedAndEndsTheProgram)
{
    RunPlanted(u"segv"_s);
    EXPECT_EQ(child->Process().exitStatus(), QProcess::CrashExit)
        << child->Output().toStdString();
    EXPECT_TRUE(child->Output().contains(u"Java VM created"_s)) << child->Output().toStdString();
    EXPECT_TRUE(log.contains(u"\r\nFatal signal 11 (SIGSEGV) at address 0x"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"zub_crash_child("_s)) << "the stack: " << log.toStdString();
}
#endif

TEST_F(ProgramProcessTest, Daemon_CatalogueOnAReadOnlyMedium_WorksOnACopyOfTheLocalDatabase)
{
    // The local database file carries the read-only mark, as on a CD.
    const QString medium = root + u"/cd"_s;
    zubtest::WriteBytes(medium + u"/Local/ZQLocal.mv.db"_s, "local database");
    ASSERT_TRUE(QFile::setPermissions(medium + u"/Local/ZQLocal.mv.db"_s,
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString project = medium + u"/Zub.qkk"_s;
    apptest::WriteProject(project, 1.1, QString(), medium + u"/Local"_s);

    ViewerProcess daemon(
        ViewerEnvironment(root, false), { u"-daemon"_s, u"-STARTCONFIG:"_s + project });
    ASSERT_TRUE(daemon.WaitFor(u"start-up: After open"_s)) << daemon.Output().toStdString();
    const QString localFolder = root + u"/home/Documents/Vandrel/Start/ZUB1"_s;
    EXPECT_EQ(zubtest::ReadBytes(localFolder + u"/ZQLocal.mv.db"_s), "local database");
    EXPECT_TRUE(QFile::permissions(localFolder + u"/ZQLocal.mv.db"_s) & QFileDevice::WriteOwner)
        << "the copy must be writable";
    const QStringList trace = TraceLines(root);
    const qsizetype testCd = trace.indexOf(u"Test CD"_s);
    ASSERT_GE(testCd, 0) << trace.join(u'\n').toStdString();
    EXPECT_EQ(trace.mid(testCd, 5),
        (QStringList { u"Test CD"_s, u"User path = "_s + root + u"/home/Documents/Vandrel/Start"_s,
            u"Delete local: yes"_s, u"Set local dir"_s, u"Copy local db"_s }));

    // The copy lives as long as the program: the end removes it.
    daemon.Process().terminate();
    ASSERT_TRUE(daemon.WaitForEnd());
    EXPECT_EQ(daemon.Process().exitCode(), ecOk) << daemon.Output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(localFolder));
}

TEST_F(ProgramProcessTest, Daemon_ProjectThatCannotBeOpened_EndsWithItsCode)
{
    ViewerProcess daemon(ViewerEnvironment(root, false), { u"-daemon"_s, root + u"/fehlt.qkk"_s });
    ASSERT_TRUE(daemon.WaitForEnd());
    EXPECT_EQ(daemon.Process().exitCode(), ecProjectNotOpened) << daemon.Output().toStdString();
    const QStringList trace = TraceLines(root);
    EXPECT_EQ(trace.filter(u"[E] Could not open file "_s).size(), 1)
        << trace.join(u'\n').toStdString();
    EXPECT_EQ(trace.value(trace.size() - 1), u"[E] Cannot open config file. Terminate."_s);
}

TEST_F(ProgramProcessTest, InstallAndUninstall_WriteAndRemoveTheUnitWithoutAWindow)
{
    const QProcessEnvironment environment = ViewerEnvironment(root, false);
    const QString unitFolder = root + u"/config/systemd/user"_s;

    ViewerProcess install(environment, { u"-install"_s });
    ASSERT_TRUE(install.WaitForEnd());
    EXPECT_EQ(install.Process().exitCode(), ecOk) << install.Output().toStdString();
    const QStringList units = QDir(unitFolder).entryList({ u"*.service"_s }, QDir::Files);
    ASSERT_EQ(units.size(), 1) << install.Output().toStdString();
    EXPECT_TRUE(units.first().contains(u"VandrelZUB"_s)) << units.first().toStdString();
    const QString unit = QString::fromUtf8(zubtest::ReadBytes(unitFolder + u'/' + units.first()));
    EXPECT_TRUE(unit.contains(u"Vandrel ZUB"_s)) << unit.toStdString();
    EXPECT_TRUE(unit.contains(u"-daemon"_s)) << unit.toStdString();
    EXPECT_TRUE(install.Output().contains(u"Service installed successfully"_s));
    EXPECT_FALSE(install.Output().contains(u"start-up: Create..."_s)) << "a window was made";

    ViewerProcess uninstall(environment, { u"/UNINSTALL"_s, u"-SILENT"_s });
    ASSERT_TRUE(uninstall.WaitForEnd());
    EXPECT_EQ(uninstall.Process().exitCode(), ecOk) << uninstall.Output().toStdString();
    EXPECT_TRUE(QDir(unitFolder).entryList({ u"*.service"_s }, QDir::Files).isEmpty());
    EXPECT_FALSE(uninstall.Output().contains(u"uninstalled successfully"_s))
        << "SILENT prints no confirmation";
}

// Runs the program and waits for it, in this process (fork and exec, no
// event loop needed); its output goes to the file. Answers the exit code, or
// -1 when it did not end normally.
int RunAndWait(
    const QProcessEnvironment &environment, const QStringList &arguments, const QString &outputFile)
{
    QList<QByteArray> argumentBytes { QFile::encodeName(Viewer()) };
    for (const QString &argument : arguments)
        argumentBytes += argument.toUtf8();
    QList<QByteArray> environmentBytes;
    const QStringList entries = environment.toStringList();
    for (const QString &entry : entries)
        environmentBytes += entry.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &bytes : argumentBytes)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (QByteArray &bytes : environmentBytes)
        envp.push_back(bytes.data());
    envp.push_back(nullptr);
    const QByteArray output = QFile::encodeName(outputFile);

    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        const int fd = ::open(output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProgramProcessTest, PersonalFolderNotWritable_EndsWithTheMessage)
{
    const QString daemonRoot = root + u"/daemon"_s;
    const QString desktopRoot = root + u"/desktop"_s;
    const QProcessEnvironment daemonEnvironment = ViewerEnvironment(daemonRoot, false);
    const QProcessEnvironment desktopEnvironment = ViewerEnvironment(desktopRoot, true);
    const QString documents = daemonRoot + u"/home/Documents"_s;
    const QString readOnly = desktopRoot + u"/nur-lesen"_s;
    QDir().mkpath(documents);
    QDir().mkpath(readOnly);

    // The program and its libraries may lie in a folder only its owner may
    // enter (a fresh clone in a private temporary folder).
    zubtest::RunAsOrdinaryUser({ root }, { Viewer() }, [&] {
        const QFileDevice::Permissions readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadOther | QFileDevice::ExeOther;
        ASSERT_TRUE(QFile::setPermissions(documents, readAndEnter));
        ASSERT_TRUE(QFile::setPermissions(readOnly, readAndEnter));

        // The service: the personal folder test of the start-up.
        const int daemonCode = RunAndWait(daemonEnvironment,
            { u"-daemon"_s, u"-STARTCONFIG:"_s + projectPath }, root + u"/daemon.txt"_s);
        EXPECT_EQ(daemonCode, ecPersonalFolderNotWritable)
            << zubtest::ReadBytes(root + u"/daemon.txt"_s).toStdString();
        const QStringList trace = TraceLines(daemonRoot);
        EXPECT_TRUE(
            trace.contains(u"[E] Path \"%1\" is not available for write access"_s.arg(documents)))
            << trace.join(u'\n').toStdString();
        EXPECT_FALSE(trace.contains(u"Create DB"_s));

        // The desktop: the write test of the main routine, on the folder of
        // the user configuration file named on the command line.
        const int desktopCode = RunAndWait(desktopEnvironment,
            { u"-USERCFG:"_s + readOnly + u"/YrkUser.cfg"_s, projectPath },
            root + u"/desktop.txt"_s);
        const QString desktopOutput
            = QString::fromUtf8(zubtest::ReadBytes(root + u"/desktop.txt"_s));
        EXPECT_EQ(desktopCode, ecPersonalFolderNotWritable) << desktopOutput.toStdString();
        EXPECT_TRUE(desktopOutput.contains(
            u"Path \"%1\" is not available for write access"_s.arg(readOnly)))
            << desktopOutput.toStdString();
        EXPECT_FALSE(desktopOutput.contains(u"start-up: Create..."_s));
    });
}

} // namespace
