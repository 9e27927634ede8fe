/*
 * Checks how a start is classed as desktop, install, uninstall or daemon, what the systemd unit
 * file contains, and how the personal folder is chosen. Decisions are tested in this process with
 * tables of rows, while real starts go through a helper program whose mode and folders are handed
 * over in environment variables. Key store folders, unit options and the personal folder override
 * are settings of the whole process, so tests that change them put them back. The stores that are
 * empty or raise on reading stand in for a real one where the fallback is tested.
 */
#include "foundation/system/zub_service_mode.h"

#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_personal_dir.h"
#include "platform/zub_registry_store.h"
#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using zubtest::FreshFolder;

namespace
{

// Points the key store's two scopes into a folder of the test for as long as
// it lives.
struct KeyFolders {
    // Both paths are kept as members because a test may have to pass them on to the helper
    // program. The destructor clears the settings and does not restore earlier ones, so two of
    // these must not overlap.
    explicit KeyFolders(const QString &folder)
        : user(folder + u"/user"_s)
        , machine(folder + u"/machine"_s)
    {
        TRegistryStore::SetFolder(TRegistryStore::Scope::User, user);
        TRegistryStore::SetFolder(TRegistryStore::Scope::System, machine);
    }
    ~KeyFolders()
    {
        TRegistryStore::SetFolder(TRegistryStore::Scope::User, QString());
        TRegistryStore::SetFolder(TRegistryStore::Scope::System, QString());
    }
    QString user;
    QString machine;
};

// A store that holds no value at all.
struct EmptyStore : IStringKeyStore {
    // No value is reported as nullopt, which differs from a stored but empty text.
    std::optional<QString> ReadString(
        TKeyStoreScope, const QString &, const QString &) const override
    {
        return std::nullopt;
    }
    void WriteString(TKeyStoreScope, const QString &, const QString &, const QString &) override { }
};

// A file that cannot be opened reads as empty text. A check that something is absent would then
// pass too, so pair it with one for text that must be present.
QString ReadText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Starts the helper and returns without waiting. The caller keeps ownership of the process object,
// and the returned pointer is just its address.
QProcess *StartPeer(QProcess &process, const QString &mode, const QStringList &arguments,
    const QProcessEnvironment &environment)
{
    QProcessEnvironment env = environment;
    // Inserted last, so the mode asked for wins over one already in the given environment.
    env.insert(u"ZUB_PEER_MODE"_s, mode);
    process.setProcessEnvironment(env);
    process.start(QString::fromUtf8(ZUB_INSTANCE_PEER), arguments);
    return &process;
}

struct PeerRun {
    // Stays at -1 when the helper crashed or had to be killed, so such a run fails any check for
    // an expected exit code.
    int exitCode = -1;
    QString output;
    QString errors;
};

PeerRun RunPeer(const QString &mode, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    StartPeer(process, mode, arguments, environment);
    PeerRun run;
    // On a timeout the helper is killed and waited for, because destroying the process object
    // while it still runs would leave that to the destructor. The failure is recorded here and the
    // run goes back with its defaults.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the peer did not finish";
        return run;
    }
    // After a crash the exit code has no meaning, so it is taken only from a normal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Trimming drops the closing line break, so tests can compare the whole output with one word.
    run.output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

// A store whose reads fail, as a damaged key file would.
class FailingStore : public IStringKeyStore
{
public:
    std::optional<QString> ReadString(
        TKeyStoreScope, const QString &, const QString &) const override
    {
        // Raised on every read; a caller that is meant to fall back must catch it.
        throw QKException(u"damaged"_s);
    }
    void WriteString(TKeyStoreScope, const QString &, const QString &, const QString &) override { }
};

} // namespace

TEST(ServiceMode, DecidesFromSwitchesAndTheUnitEnvironment)
{
    struct Row {
        const char *name;
        QStringList arguments;
        QStringList environment;
        TServiceStart expected;
    };
    // Blanks become underscores, and the result is what the unit's ZUB_SERVICE_NAME has to equal
    // in the rows below.
    const QString service = MakeServiceName(u"Vandrel ZUB"_s);
    // A switch counts with "-", "/" or "\" in front and in any case, but only as a whole word, so
    // "-installdir:/opt" is no install. The first argument is the program file and is never taken
    // for a switch. Without a switch, daemon needs both INVOCATION_ID and a ZUB_SERVICE_NAME equal
    // to this service; either one alone, or another name, means desktop.
    const Row rows[] = {
        { "plain start", { u"viewer"_s }, {}, TServiceStart::Desktop },
        { "-install", { u"viewer"_s, u"-install"_s }, {}, TServiceStart::Install },
        { "/INSTALL", { u"viewer"_s, u"/INSTALL"_s }, {}, TServiceStart::Install },
        { "\\Uninstall", { u"viewer"_s, u"\\Uninstall"_s, u"/SILENT"_s }, {},
            TServiceStart::Uninstall },
        { "switch with more text", { u"viewer"_s, u"-installdir:/opt"_s }, {},
            TServiceStart::Desktop },
        { "program file only", { u"-install"_s }, {}, TServiceStart::Desktop },
        { "-daemon", { u"viewer"_s, u"-DAEMON"_s }, {}, TServiceStart::Daemon },
        { "started by our unit", { u"viewer"_s },
            { u"INVOCATION_ID=4e5f"_s, u"ZUB_SERVICE_NAME=Vandrel_ZUB"_s }, TServiceStart::Daemon },
        { "unit of another service", { u"viewer"_s },
            { u"INVOCATION_ID=4e5f"_s, u"ZUB_SERVICE_NAME=Other"_s }, TServiceStart::Desktop },
        { "any other unit", { u"viewer"_s }, { u"INVOCATION_ID=4e5f"_s }, TServiceStart::Desktop },
        { "variable without systemd", { u"viewer"_s }, { u"ZUB_SERVICE_NAME=Vandrel_ZUB"_s },
            TServiceStart::Desktop },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts out empty, not as a copy of the system's, so a test run that is itself started by
        // systemd does not bring in its own INVOCATION_ID.
        QProcessEnvironment environment;
        // The text is split at the first equals sign: "ZUB_SERVICE_NAME=Other" gives the name and
        // "Other", and later equals signs would stay in the value.
        for (const QString &assignment : row.environment)
            environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        EXPECT_EQ(DecideServiceStart(row.arguments, service, environment), row.expected);
    }
    EXPECT_EQ(service, u"Vandrel_ZUB"_s);
    EXPECT_EQ(MakeServiceName(u"A B C"_s), u"A_B_C"_s);
}

TEST(ServiceMode, InstallWritesAUnitThatUninstallRemoves)
{
    const QString folder = FreshFolder(u"units"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Sends the unit file into the test's folder, so no real service is installed.
    environment.insert(u"ZUB_PEER_UNIT_FOLDER"_s, folder);
    const QString unitFile = folder + u"/Vandrel_ZUB_Test.service"_s;

    const PeerRun install = RunPeer(u"service"_s, { u"-install"_s }, environment);
    ASSERT_EQ(install.exitCode, 0) << install.errors.toStdString();
    EXPECT_TRUE(install.output.contains(u"installed"_s));
    const QString unit = ReadText(unitFile);
    EXPECT_TRUE(unit.contains(u"Description=Vandrel ZUB\n"_s));
    // The unit starts the program with the daemon switch, so the started process is classed as a
    // daemon by its arguments.
    EXPECT_TRUE(unit.contains(
        u"ExecStart=\"%1\" \"-daemon\"\n"_s.arg(QString::fromUtf8(ZUB_INSTANCE_PEER))));
    // A service has no display to connect to, so the unit selects Qt's offscreen platform.
    EXPECT_TRUE(unit.contains(u"Environment=\"QT_QPA_PLATFORM=offscreen\"\n"_s));
    // Must match the name computed from the service at start, since that comparison tells this
    // unit from others.
    EXPECT_TRUE(unit.contains(u"Environment=\"ZUB_SERVICE_NAME=Vandrel_ZUB_Test\"\n"_s));
    // Here no account is written; the system-wide unit in the next test does carry one.
    EXPECT_FALSE(unit.contains(u"User="_s));

    // The tool is not installed everywhere, so systemd's own check of the unit is made only where
    // it is found.
    const QString analyzer = QStandardPaths::findExecutable(u"systemd-analyze"_s);
    if (!analyzer.isEmpty()) {
        QProcess verify;
        verify.start(analyzer, { u"verify"_s, unitFile });
        ASSERT_TRUE(verify.waitForFinished(60000));
        const QString complaints = QString::fromUtf8(verify.readAllStandardError());
        EXPECT_EQ(verify.exitCode(), 0) << complaints.toStdString();
        // The tool may also remark on other units, so the text is searched for this unit's name
        // only.
        EXPECT_FALSE(complaints.contains(u"Vandrel_ZUB_Test"_s)) << complaints.toStdString();
    }

    // Uses another prefix and other letter case than the install did, and the silent switch must
    // suppress the confirmation.
    const PeerRun uninstall = RunPeer(u"service"_s, { u"/UNINSTALL"_s, u"/silent"_s }, environment);
    EXPECT_EQ(uninstall.exitCode, 0) << uninstall.errors.toStdString();
    EXPECT_TRUE(uninstall.output.isEmpty()) << "SILENT prints no confirmation";
    EXPECT_FALSE(QFile::exists(unitFile));

    // With the unit gone, a second removal is an error with exit code 1 and a message on standard
    // error.
    const PeerRun again = RunPeer(u"service"_s, { u"\\uninstall"_s }, environment);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.errors.contains(u"not installed"_s)) << again.errors.toStdString();
}

TEST(ServiceMode, SystemServiceRunsAsAnOrdinaryAccountOnly)
{
    const QString folder = FreshFolder(u"system-units"_s);
    TQKService service(u"Vandrel ZUB"_s, u"Vandrel ZUB"_s, TServiceStart::Install, {});
    // Root, no account and an unknown account must each be refused, and the refusal has to come
    // before the file is written.
    for (const QString &account : { u"root"_s, QString(), u"no-such-account-here"_s }) {
        SCOPED_TRACE(account.toStdString());
        SetServiceUnitOptions({ folder, true, account });
        EXPECT_THROW(service.Install(), QKException);
        EXPECT_FALSE(QFile::exists(service.UnitFilePath()));
    }
    // An unprivileged account that Linux systems normally have, so the same install now goes
    // through.
    SetServiceUnitOptions({ folder, true, u"nobody"_s });
    service.Install();
    const QString unit = ReadText(folder + u"/Vandrel_ZUB.service"_s);
    EXPECT_TRUE(unit.contains(u"User=nobody\n"_s));
    EXPECT_TRUE(unit.contains(u"WantedBy=multi-user.target\n"_s));
    EXPECT_TRUE(unit.contains(u"After=network-online.target\n"_s));
    service.Uninstall();
    EXPECT_FALSE(QFile::exists(service.UnitFilePath()));
    // The options outlive the service object; later tests must find the defaults again.
    SetServiceUnitOptions({});
}

TEST(ServiceMode, DaemonRunsOffscreenUntilTheStopRequest)
{
    struct Row {
        const char *name;
        QStringList arguments;
        QStringList environment;
    };
    // The two rows reach daemon mode on different paths: one by the switch, the other without
    // arguments, by the two variables a unit sets.
    const Row rows[] = {
        { "daemon switch", { u"-daemon"_s }, {} },
        { "started by its unit", {},
            { u"INVOCATION_ID=0a1b"_s, u"ZUB_SERVICE_NAME=Vandrel_ZUB_Test"_s } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With the variable taken out, "offscreen" in the answer must come from the program itself
        // and not from the environment of the test run.
        environment.remove(u"QT_QPA_PLATFORM"_s);
        for (const QString &assignment : row.environment)
            environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
        QProcess daemon;
        StartPeer(daemon, u"service"_s, row.arguments, environment);
        // The first line shows that the daemon is up. A stop request sent earlier could hit it
        // before it is ready to handle one.
        ASSERT_TRUE(daemon.waitForReadyRead(120000));
        // Runs, offscreen, and programs it starts do not inherit the unit's variable.
        EXPECT_EQ(daemon.readLine().trimmed(), "running=true platform=offscreen inherited=");
        // On Unix this sends SIGTERM. A normal exit with code 0 and the closing line show that the
        // daemon handled it and was not simply killed by the signal.
        daemon.terminate();
        ASSERT_TRUE(daemon.waitForFinished(120000));
        EXPECT_EQ(daemon.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(daemon.exitCode(), 0);
        EXPECT_EQ(daemon.readAll().trimmed(), "stopped running=false");
    }
    EXPECT_EQ(RunPeer(u"service"_s, {}).output, u"desktop"_s);
}

TEST(PersonalDir, TakesTheOverrideThenTheStoreThenTheDefault)
{
    KeyFolders folders(FreshFolder(u"keys"_s));
    TRegistryKeyStore store;
    const QString keyPath = QString::fromUtf16(kPersonalDirKeyPath);
    const QString valueName = QString::fromUtf16(kPersonalDirValueName);
    // The scopes hold different paths, so each result shows which of them was read.
    store.WriteString(TKeyStoreScope::CurrentUser, keyPath, valueName, u"/home/anna/Vandrel"_s);
    store.WriteString(TKeyStoreScope::LocalMachine, keyPath, valueName, u"/srv/vandrel"_s);
    const EmptyStore empty;
    const FailingStore failing;

    struct Row {
        const char *name;
        const IStringKeyStore *store;
        bool useRegistry;
        TKeyStoreScope scope;
        QString overrideFile;
        QString expected;
    };
    const auto user = TKeyStoreScope::CurrentUser;
    // An override gives the folder part of its file: "/data/x/settings.file" gives "/data/x", and
    // a file in the root gives "/". An override without a folder does not fall back to the store:
    // the last row allows the store, which holds a value, and still expects "/docs".
    const Row rows[] = {
        { "default only", &store, false, user, {}, u"/docs"_s },
        { "user's value", &store, true, user, {}, u"/home/anna/Vandrel"_s },
        { "machine's value in service mode", &store, true, TKeyStoreScope::LocalMachine, {},
            u"/srv/vandrel"_s },
        { "value absent", &empty, true, user, {}, u"/docs"_s },
        { "store unreadable", &failing, true, user, {}, u"/docs"_s },
        { "override wins", &store, true, user, u"/data/x/settings.file"_s, u"/data/x"_s },
        { "override with doubled separators", &store, false, user, u"/data/x//settings.file"_s,
            u"/data/x"_s },
        { "override in the root folder", &store, false, user, u"/settings.file"_s, u"/"_s },
        { "override without a folder", &store, true, user, u"settings.file"_s, u"/docs"_s },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            PersonalDirFrom(u"/docs"_s, row.useRegistry, *row.store, row.scope, row.overrideFile),
            row.expected);
    }
}

TEST(PersonalDir, UserConfigSwitch_LastOneWinsExactCase)
{
    // "-usercfg" comes last but differs in case and is passed over, so the second of the two exact
    // switches wins.
    EXPECT_EQ(UserConfigSwitchValue({ u"viewer"_s, u"-USERCFG:/a/one.cfg"_s, u"-LINK:x"_s,
                  u"-USERCFG:/b/two.cfg"_s, u"-usercfg:/c/three.cfg"_s }),
        u"/b/two.cfg"_s);
    // The only entry stands in the program file's place, where switches are not looked for.
    EXPECT_EQ(UserConfigSwitchValue({ u"-USERCFG:/a/one.cfg"_s }), QString());

    const QString folder = FreshFolder(u"cfg dir"_s);
    // The folder name has a blank in it, which must survive the way from the switch through the
    // override to the result.
    SetPersonalDirOverride(
        UserConfigSwitchValue({ u"viewer"_s, u"-USERCFG:"_s + folder + u"/YrkUser.cfg"_s }));
    EXPECT_EQ(GetPersonalDir(u"/docs"_s, true), folder);
    // The override is kept for the whole process, so it is cleared here; the default then applies
    // again.
    SetPersonalDirOverride(QString());
    EXPECT_EQ(GetPersonalDir(u"/docs"_s, false), u"/docs"_s);
}

TEST(PersonalDir, ServiceModeReadsTheMachineScope)
{
    KeyFolders folders(FreshFolder(u"peer-keys"_s));
    TRegistryKeyStore store;
    const QString keyPath = QString::fromUtf16(kPersonalDirKeyPath);
    const QString valueName = QString::fromUtf16(kPersonalDirValueName);
    store.WriteString(TKeyStoreScope::CurrentUser, keyPath, valueName, u"/home/anna/Vandrel"_s);
    store.WriteString(TKeyStoreScope::LocalMachine, keyPath, valueName, u"/srv/vandrel"_s);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The folders set by KeyFolders hold only in this process. The helper is a process of its own
    // and has to be told where the same keys are.
    environment.insert(u"ZUB_PEER_USER_KEYS"_s, folders.user);
    environment.insert(u"ZUB_PEER_MACHINE_KEYS"_s, folders.machine);
    EXPECT_EQ(RunPeer(u"personal"_s, {}, environment).output, u"/home/anna/Vandrel"_s);
    // The daemon switch alone moves the read from the user's value to the machine's; store and
    // environment are the same as in the run before.
    EXPECT_EQ(RunPeer(u"personal"_s, { u"-daemon"_s }, environment).output, u"/srv/vandrel"_s);
    EXPECT_EQ(RunPeer(u"personal"_s, { u"-USERCFG:/work/cfg/user.cfg"_s }, environment).output,
        u"/work/cfg"_s);
}
