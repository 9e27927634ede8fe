// The installed program: `cmake --install` of this build into a temporary
// prefix (the program and the demo catalogue component), started from there
// as a user starts it, and the files the desktop and Debian take from it.

#include "support/zub_test_files.h"
#include "support/zub_test_user.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// Ends a wait that would never end; no check relies on it.
constexpr int kBoundMs = 600000;

QString FromBuild(const char *path)
{
    return QDir::cleanPath(QString::fromUtf8(path));
}

struct TRun
{
    bool finished = false;
    int exitCode = -1;
    QString output;
};

TRun RunProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TRun run;
    run.finished = process.waitForStarted(kBoundMs) && process.waitForFinished(kBoundMs);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    if (!run.finished)
        process.kill();
    return run;
}

// The folders of a user of their own, without a display.
QProcessEnvironment UserEnvironment(const QString &root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto folder = [&](const QString &name, const QString &variable) {
        const QString path = root + u'/' + name;
        QDir().mkpath(path);
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(variable, path);
    };
    folder(u"home"_s, u"HOME"_s);
    folder(u"runtime"_s, u"XDG_RUNTIME_DIR"_s);
    folder(u"data"_s, u"XDG_DATA_HOME"_s);
    folder(u"config"_s, u"XDG_CONFIG_HOME"_s);
    folder(u"cache"_s, u"XDG_CACHE_HOME"_s);
    folder(u"etc-xdg"_s, u"XDG_CONFIG_DIRS"_s);
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    environment.remove(u"LD_LIBRARY_PATH"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return environment;
}

// The ELF files below a folder (programs, libraries, language packs).
QStringList ElfFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("\x7f" "ELF"))
            files += path;
    }
    files.sort();
    return files;
}

// The entries of one kind of an ELF file's dynamic section ("NEEDED", "RUNPATH").
QStringList DynamicEntries(const QString &file, const QString &kind)
{
    const TRun run = RunProgram(u"readelf"_s, { u"-d"_s, u"-W"_s, file });
    QStringList entries;
    const QRegularExpression line(u"\\("_s + kind + u"\\)\\s+[^\\[]*\\[([^\\]]*)\\]"_s);
    auto matches = line.globalMatch(run.output);
    while (matches.hasNext())
        entries += matches.next().captured(1);
    return entries;
}

// The Debian package that holds a file; merged /usr is looked up both ways.
QString PackageOf(const QString &path)
{
    QStringList candidates { path };
    if (path.startsWith(u"/usr/lib/"_s))
        candidates += path.mid(4);
    else if (path.startsWith(u"/lib/"_s))
        candidates += u"/usr"_s + path;
    for (const QString &candidate : candidates) {
        const TRun run = RunProgram(u"dpkg-query"_s, { u"-S"_s, candidate });
        if (run.exitCode == 0) {
            const QString package = run.output.section(u':', 0, 0).trimmed();
            return package.section(u',', 0, 0).trimmed();
        }
    }
    return QString();
}

class InstallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_root = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(s_root->isValid());
        s_prefix = s_root->path() + u"/prefix"_s;
        const QString build = FromBuild(ZUB_BUILD_DIR);
        // the program as `cmake --install` gives it (the default components),
        // then the demo catalogue, its own component
        for (const QStringList &component : { QStringList(), QStringList { u"--component"_s, u"demo"_s } }) {
            const TRun run = RunProgram(QString::fromUtf8(ZUB_CMAKE),
                QStringList { u"--install"_s, build, u"--prefix"_s, s_prefix, u"--strip"_s }
                    + component);
            ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
        }
    }
    static void TearDownTestSuite() { s_root.reset(); }

    static QString Installed(const QString &relative) { return s_prefix + u'/' + relative; }

    static inline std::unique_ptr<QTemporaryDir> s_root;
    static inline QString s_prefix;
};

TEST_F(InstallTest, Layout_HoldsWhatTheProgramAndThePluginWritersNeed)
{
    QStringList missing;
    for (const QString &file : {
             u"lib/zubviewer/zubviewer"_s, u"lib/zubviewer/ZQ_ExtImageWorker"_s,
             u"lib/zubviewer/lang_de.so"_s, u"lib/zubviewer/lang_en.so"_s,
             u"lib/zubviewer/QKJava/zq_lucenedll.jar"_s, u"lib/zubviewer/QKJava/zq_pdfprotect.jar"_s,
             u"lib/zubviewer/Vandrel.ico"_s, u"lib/libzubapi.so"_s,
             u"include/zubviewer/zub_plugin_sdk.h"_s, u"include/zubviewer/zub_plugin_sdk_ui.h"_s,
             u"lib/pkgconfig/zubapi.pc"_s, u"share/applications/zubviewer.desktop"_s,
             u"share/mime/packages/zubviewer.xml"_s,
             u"share/icons/hicolor/scalable/apps/zubviewer.svg"_s,
             u"share/icons/hicolor/48x48/apps/zubviewer.png"_s,
             u"share/zubviewer/demo/Demo.qkk"_s,
             // the demo's sample plug-in beside the program
             u"lib/zubviewer/ZubPlugFussnoten.so"_s }) {
        if (!QFileInfo(Installed(file)).isFile())
            missing += file;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_s).toStdString();
    // the command on the search path leads to the program in its folder
    const QFileInfo command(Installed(u"bin/zubviewer"_s));
    EXPECT_TRUE(command.isSymLink());
    EXPECT_EQ(command.canonicalFilePath(), QFileInfo(Installed(u"lib/zubviewer/zubviewer"_s)).canonicalFilePath());
    // every icon size is a square picture of that size
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QImage icon(Installed(u"share/icons/hicolor/%1x%1/apps/zubviewer.png"_s.arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    EXPECT_FALSE(QImage(Installed(u"lib/zubviewer/Vandrel.ico"_s)).isNull());
    // the demo catalogue comes without the lock and trace files of its
    // databases (the build's own runs on it leave them)
    QDirIterator demo(Installed(u"share/zubviewer/demo"_s), QDir::Files, QDirIterator::Subdirectories);
    while (demo.hasNext()) {
        const QString file = demo.next();
        EXPECT_FALSE(file.endsWith(u".h2lck"_s) || file.endsWith(u".trace.db"_s)) << file.toStdString();
    }
}

// What the program finds in its folder in the build (its helper program,
// language packs, jars) it finds in the installed folder too: the German
// window looks the same without its packs, so the files are compared.
TEST_F(InstallTest, ProgramFolder_HoldsWhatTheBuiltProgramFolderHolds)
{
    const QString built = FromBuild(ZUB_VIEWER).section(u'/', 0, -2);
    QStringList missing;
    QDirIterator it(built, QDir::Files | QDir::NoDotAndDotDot);
    QStringList names;
    while (it.hasNext()) {
        it.next();
        names += it.fileName();
    }
    QDirIterator jars(built + u"/QKJava"_s, { u"*.jar"_s }, QDir::Files);
    while (jars.hasNext()) {
        jars.next();
        names += u"QKJava/"_s + jars.fileName();
    }
    qsizetype runtimeFiles = 0;
    for (const QString &name : names) {
        const QFileInfo file(built + u'/' + name);
        const bool runtime = file.isExecutable() || name.endsWith(u".so"_s, Qt::CaseInsensitive)
            || name.endsWith(u".jar"_s);
        if (!runtime)
            continue;
        ++runtimeFiles;
        if (!QFileInfo::exists(Installed(u"lib/zubviewer/"_s + name)))
            missing += name;
    }
    EXPECT_GE(runtimeFiles, 6) << "program, image worker, two packs, two jars";
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_s).toStdString();
}

// The installed files find their libraries in the installation or the
// system, never in the build or source folder, and every system library they
// load directly comes from a package the Debian package depends on.
TEST_F(InstallTest, Libraries_ComeFromTheInstallationOrTheDebianDependencies)
{
    const QString build = FromBuild(ZUB_BUILD_DIR);
    const QString source = FromBuild(ZUB_SOURCE_DIR);
    QSet<QString> depends;
    for (const QString &line : QString::fromUtf8(zubtest::ReadBytes(FromBuild(ZUB_DEB_DEPENDS))).split(u'\n'))
        if (!line.trimmed().isEmpty())
            depends.insert(line.trimmed());
    ASSERT_FALSE(depends.isEmpty());
    // A sanitizer build links every library named on its link lines (the
    // compiler drops the unused ones only without the sanitizers): there what
    // the packages named bring along counts too (Qt's OpenGL and Quick
    // libraries come with Qt's packages), the dependencies of the installed
    // packages followed to the end.
    const bool sanitized = DynamicEntries(Installed(u"lib/zubviewer/zubviewer"_s), u"NEEDED"_s)
                               .join(u' ')
                               .contains(u"libasan"_s);
    QMap<QString, QStringList> dependsOf;
    const TRun installed = sanitized
        ? RunProgram(u"dpkg-query"_s, { u"-W"_s, u"-f=${Package}\t${Depends}\n"_s })
        : TRun();
    static const QRegularExpression separator(u"[,|]"_s);
    for (const QString &line : installed.output.split(u'\n', Qt::SkipEmptyParts)) {
        QStringList &list = dependsOf[line.section(u'\t', 0, 0)];
        for (const QString &entry : line.section(u'\t', 1).split(separator, Qt::SkipEmptyParts))
            list += entry.trimmed().section(u' ', 0, 0).section(u':', 0, 0);
    }
    QStringList open = sanitized ? depends.values() : QStringList();
    while (!open.isEmpty()) {
        for (const QString &next : dependsOf.value(open.takeLast())) {
            if (!depends.contains(next)) {
                depends.insert(next);
                open += next;
            }
        }
    }

    const QStringList files = ElfFiles(s_prefix);
    ASSERT_GE(files.size(), 4) << "the program, its image worker, its language packs";
    const QProcessEnvironment environment = UserEnvironment(s_root->path() + u"/ldd"_s);
    QStringList faults;
    QMap<QString, QString> packageOfLibrary;
    for (const QString &file : files) {
        for (const QString &runPath : DynamicEntries(file, u"RUNPATH"_s)) {
            for (const QString &entry : runPath.split(u':')) {
                if (entry.isEmpty() || entry.startsWith(build) || entry.startsWith(source))
                    faults += file + u": run path \""_s + runPath + u'"';
            }
        }
        const TRun ldd = RunProgram(u"ldd"_s, { file }, environment);
        QMap<QString, QString> resolved;
        const QStringList lines = ldd.output.split(u'\n');
        for (const QString &line : lines) {
            const QRegularExpressionMatch match
                = QRegularExpression(u"^\\s*(\\S+) => (.*) \\(0x"_s).match(line);
            if (line.contains(u"not found"_s))
                faults += file + u": "_s + line.trimmed();
            else if (match.hasMatch())
                resolved.insert(match.captured(1), match.captured(2));
        }
        for (const QString &path : resolved) {
            if (path.startsWith(build) || path.startsWith(source))
                faults += file + u": loads "_s + path;
        }
        for (const QString &needed : DynamicEntries(file, u"NEEDED"_s)) {
            const QString path = resolved.value(needed);
            if (path.isEmpty() || path.startsWith(s_prefix))
                continue;
            if (!packageOfLibrary.contains(path))
                packageOfLibrary.insert(path, PackageOf(path));
            const QString package = packageOfLibrary.value(path);
            if (!depends.contains(package))
                faults += file + u": "_s + needed + u" of package \""_s + package
                    + u"\", which the Debian package does not depend on"_s;
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Hands the folder and what it holds to the user.
void HandTo(const QString &folder, uid_t uid, gid_t gid)
{
    (void)::chown(QFile::encodeName(folder).constData(), uid, gid);
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        (void)::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
}

// Run as root, the program runs as "nobody", as an ordinary user of a
// package's installation: the user's folder is handed to that user, the way
// down to the root and to each of the paths is opened for others, and the
// program is started through setpriv. True when it was so wrapped.
bool AsOrdinaryUser(const QString &root, const QString &user, const QStringList &reachable,
    QString &program, QStringList &arguments)
{
    if (::geteuid() != 0)
        return false;
    const passwd *nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    HandTo(user, uid, gid);
    ::chmod(QFile::encodeName(root).constData(), 0755);
    zubtest::LetOthersPassAbove(root);
    for (const QString &path : reachable)
        zubtest::LetOthersPassAbove(path);
    arguments = QStringList { u"--reuid=%1"_s.arg(uid), u"--regid=%1"_s.arg(gid),
                    u"--clear-groups"_s, program }
        + arguments;
    program = u"setpriv"_s;
    return true;
}

// The installed program on the installed demo catalogue shows the same
// window as the program in the build folder: parts list, drawing, texts of
// its language pack; a file the installation lacks shows in the picture or
// stops the program. It runs as a user of a package's installation does: an
// ordinary user who may not write to it (when this test runs as root).
TEST_F(InstallTest, Screenshot_OfTheInstalledProgram_IsTheWindowOfTheBuiltOne)
{
    const QString root = s_root->path();
    const QString user = root + u"/user-installed"_s;
    const QProcessEnvironment environment = UserEnvironment(user);
    const QString installedShot = user + u"/installed.png"_s;
    QString program = Installed(u"bin/zubviewer"_s);
    QStringList arguments { Installed(u"share/zubviewer/demo/Demo.qkk"_s),
        u"-SCREENSHOT:"_s + installedShot };
    AsOrdinaryUser(root, user, {}, program, arguments);
    const TRun installed = RunProgram(program, arguments, environment);
    ASSERT_TRUE(installed.finished) << installed.output.toStdString();
    EXPECT_EQ(installed.exitCode, 0) << installed.output.toStdString();
    EXPECT_EQ(QFileInfo(installedShot).ownerId(), QFileInfo(user).ownerId())
        << "the picture is the user's";

    const QString built = root + u"/built-demo"_s;
    ASSERT_TRUE(QDir().mkpath(built));
    QDirIterator it(FromBuild(ZUB_DEMO_CATALOGUE), QDir::Files | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = built + u'/' + QDir(FromBuild(ZUB_DEMO_CATALOGUE)).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        ASSERT_TRUE(QFile::copy(file, copy)) << copy.toStdString();
    }
    const QString builtShot = root + u"/built.png"_s;
    const TRun reference = RunProgram(FromBuild(ZUB_VIEWER),
        { built + u"/Demo.qkk"_s, u"-SCREENSHOT:"_s + builtShot },
        UserEnvironment(root + u"/user-built"_s));
    ASSERT_TRUE(reference.finished && reference.exitCode == 0) << reference.output.toStdString();

    const QImage picture(installedShot);
    const QImage expected(builtShot);
    ASSERT_FALSE(picture.isNull()) << installed.output.toStdString();
    ASSERT_FALSE(expected.isNull()) << reference.output.toStdString();
    ASSERT_EQ(picture.size(), expected.size());
    const QImage a = picture.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    // (the status bar at the bottom shows the last of the start's messages,
    // which depends on the moment of the picture: it is left out)
    const int statusBar = qMax(32, a.height() / 20);
    qsizetype differing = 0;
    for (int y = 0; y < a.height() - statusBar; ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "pixels differ; pictures in " << root.toStdString();
    if (differing != 0)
        s_root->setAutoRemove(false);
}

// Every file below the folder with the hash of its content, and every
// folder, one line each: what the tree holds.
QStringList TreeSums(const QString &root)
{
    QStringList sums;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString line = QDir(root).relativeFilePath(path);
        if (info.isFile() && !info.isSymLink()) {
            QFile file(path);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            line += file.open(QIODevice::ReadOnly) && hash.addData(&file)
                ? u' ' + QString::fromLatin1(hash.result().toHex())
                : u" unreadable"_s;
        } else {
            line += info.isSymLink() ? u" -> "_s + info.symLinkTarget() : u"/"_s;
        }
        sums += line;
    }
    sums.sort();
    return sums;
}

// The journeys on a catalogue the user cannot write, run as an ordinary user
// over the installed demo catalogue (which is read-only for that user for
// real): a basket, its quote printed to PDF, a basket of the order window, a
// note with an attachment, a price import, a layout of the user's own, each
// met again at the next start and by a second user not at all. Nothing below
// the installation changes.
TEST_F(InstallTest, ReadOnlyJourneys_AsAnOrdinaryUser_LeaveTheInstallationAsItWas)
{
    const QString root = s_root->path();
    const QString user = root + u"/user-journeys"_s;
    QProcessEnvironment environment = UserEnvironment(user);
    const QString temp = user + u"/tmp"_s;
    ASSERT_TRUE(QDir().mkpath(temp));
    environment.insert(u"TMPDIR"_s, temp);
    environment.insert(u"ZUB_JOURNEY_INSTALLED_CATALOGUE"_s, Installed(u"share/zubviewer/demo"_s));
    environment.remove(u"GTEST_OUTPUT"_s);
    const QString journeys = FromBuild(ZUB_READ_ONLY_JOURNEYS);
    QString program = journeys;
    QStringList arguments { u"--gtest_filter=ReadOnly*"_s };
    const bool asRoot = AsOrdinaryUser(root, user, { journeys }, program, arguments);
    // a user who is not root may write their own installation: it is made
    // read-only as a package's is
    const QString demo = Installed(u"share/zubviewer/demo"_s);
    const auto markTree = [&](bool writable) {
        QDirIterator it(demo, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
            QDirIterator::Subdirectories);
        QStringList paths { demo };
        while (it.hasNext())
            paths += it.next();
        for (const QString &path : std::as_const(paths)) {
            const QFileDevice::Permissions now = QFile::permissions(path);
            QFile::setPermissions(path,
                writable ? now | QFileDevice::WriteOwner
                         : now & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser));
        }
    };
    if (!asRoot)
        markTree(false);
    const auto restore = qScopeGuard([&] {
        if (!asRoot)
            markTree(true);
    });
    const QStringList before = TreeSums(s_prefix);
    ASSERT_GT(before.size(), 10);

    const TRun run = RunProgram(program, arguments, environment);
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // the journeys ran, none skipped itself
    const QRegularExpressionMatch passed
        = QRegularExpression(u"\\[  PASSED  \\] (\\d+) test"_s).match(run.output);
    EXPECT_GE(passed.captured(1).toInt(), 3) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains(u"[  SKIPPED ]"_s)) << run.output.toStdString();
    EXPECT_EQ(TreeSums(s_prefix), before) << "the journeys changed the installation";
}

// The desktop entry is valid and opens the project files: their MIME type,
// made by the desktop's own tool from the installed type, is the one the
// entry handles.
// The demo's sample plug-in as a plug-in writer takes it: its folder copied
// out of the tree builds on its own against the installed SDK (pkg-config
// zubapi), as its README says, into a plug-in with the viewer's entries.
TEST_F(InstallTest, SamplePlugin_CopiedOut_BuildsAgainstTheInstalledSdk)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString source = work.path() + u"/plugin"_s;
    const QDir tree(FromBuild(ZUB_SOURCE_DIR) + u"/scripts/demo/plugin"_s);
    QDir().mkpath(source);
    for (const QString &name : tree.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(tree.filePath(name), source + u'/' + name)) << name.toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PKG_CONFIG_PATH"_s, Installed(u"lib/pkgconfig"_s));
    const QString cmake = QString::fromUtf8(ZUB_CMAKE);
    const QString build = work.path() + u"/build"_s;
    for (const QStringList &step : { QStringList { u"-S"_s, source, u"-B"_s, build },
             QStringList { u"--build"_s, build } }) {
        const TRun run = RunProgram(cmake, step, environment);
        ASSERT_TRUE(run.finished && run.exitCode == 0) << run.output.toStdString();
    }
    const QString plugin = build + u"/ZubPlugFussnoten.so"_s;
    ASSERT_TRUE(QFileInfo(plugin).isFile());
    EXPECT_EQ(DynamicEntries(plugin, u"NEEDED"_s).filter(u"libzubapi"_s).size(), 1);
    const TRun symbols = RunProgram(u"nm"_s, { u"-D"_s, u"--defined-only"_s, plugin });
    for (const QString &entry : { u"GetFileVersionText"_s, u"InitW"_s, u"GetMenuItem"_s })
        EXPECT_TRUE(symbols.output.contains(u" T "_s + entry)) << entry.toStdString();
}

TEST_F(InstallTest, DesktopEntry_IsValidAndHandlesTheProjectFiles)
{
    const QString entry = Installed(u"share/applications/zubviewer.desktop"_s);
    const TRun validate = RunProgram(u"desktop-file-validate"_s, { entry });
    ASSERT_TRUE(validate.finished) << "desktop-file-validate (desktop-file-utils) runs";
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();
    EXPECT_TRUE(validate.output.trimmed().isEmpty()) << validate.output.toStdString();

    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup(u"Desktop Entry"_s);
    const QString exec = desktop.value(u"Exec"_s).toString();
    EXPECT_TRUE(QFileInfo(Installed(u"bin/"_s + exec.section(u' ', 0, 0))).isExecutable()) << exec.toStdString();
    EXPECT_TRUE(exec.contains(u"%f"_s) || exec.contains(u"%F"_s)) << "takes the file opened";
    const QStringList handled = desktop.value(u"MimeType"_s).toString().split(u';', Qt::SkipEmptyParts);

    const TRun update = RunProgram(u"update-mime-database"_s, { Installed(u"share/mime"_s) });
    ASSERT_TRUE(update.finished && update.exitCode == 0) << update.output.toStdString();
    // this process reads the MIME types of the installation only (the
    // database is read once, at its first use, from these folders)
    qputenv("XDG_DATA_DIRS", Installed(u"share"_s).toUtf8());
    qputenv("XDG_DATA_HOME", (s_root->path() + u"/no-user-data"_s).toUtf8());
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(Installed(u"share/zubviewer/demo/Demo.qkk"_s));
    EXPECT_EQ(type.name(), u"application/x-zubviewer-project"_s);
    EXPECT_TRUE(handled.contains(type.name())) << handled.join(u';').toStdString();
    EXPECT_EQ(types.mimeTypeForFile(u"/nowhere/CATALOG.QKK"_s, QMimeDatabase::MatchExtension).name(),
        type.name())
        << "project files authored on Windows carry capitals";
}

} // namespace
