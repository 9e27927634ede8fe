// The guard of the assembly index between two program instances: two
// database objects on one catalogue in an H2 server on loopback. A build in
// mode 0 is refused while another runs; a build whose guard another instance
// took over stops at its next ownership check and leaves the new owner's
// entries alone.

#include "search/zub_search_index.h"

#include "search_index_fixture.h"

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "database/java/zub_java_runtime.h"
#include "h2_server_test_util.h"
#include "support/zub_test_clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTcpServer>

using namespace searchtest;
using h2test::TH2Server;

namespace
{

// Secrets are held in a hash under the key alone. The config passed in is ignored, so both
// instances of a test read the same password, and a key that was not written reads as an empty
// string.
class TMemorySecretStore : public IZubSecretStore
{
public:
    QString ReadSecret(IZubConfigNat &, const QString &key) override { return Secrets.value(key); }
    void WriteSecret(IZubConfigNat &, const QString &key, const QString &secret) override
    {
        Secrets.insert(key, secret);
    }
    QHash<QString, QString> Secrets;
};

// The server and its directory live for the whole suite, while each test gets two new instances.
// Everything runs in one call chain: the second instance acts from inside the first build's
// progress callback, so the point where the two builds meet is fixed and needs no threads or
// waiting.
class SearchIndexGuard : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The databases are opened through JDBC further down, so the Java VM has to be up first.
        javatest::EnsureTestJavaVM();
        RegisterDatabaseDrivers();
        s_tmp = new QTemporaryDir(zubtest::ScratchDir() + u"/search-guard-XXXXXX"_s);
        const QString base = s_tmp->path() + u"/server"_s;
        QDir().mkpath(base + u"/cat"_s);
        // The administrator creates the databases with the configured login.
        for (const QString &name : { u"ZQData"_s, u"ZQLocal"_s })
            OpenH2Connection(u"jdbc:h2:split:"_s + base + u"/cat/"_s + name, u"qk"_s, Password);
        // Started on the directory that already holds the databases; Instance() reaches them
        // through the server path "cat".
        s_server = new TH2Server(base);
    }
    static void TearDownTestSuite()
    {
        // The server goes before the directory, because deleting the QTemporaryDir removes the
        // files the server works on.
        delete s_server;
        s_server = nullptr;
        delete s_tmp;
        s_tmp = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_server->Running()) << s_server->Output().toStdString();
        // The password and the store have to be in place before Instance() opens a catalogue with
        // them.
        m_secrets.Secrets.insert(H2Kind + u"UserPassword"_s, Password);
        SetSecretStore(&m_secrets);
        first = Instance(u"first"_s);
        second = Instance(u"second"_s);
        // The second instance needs no tables of its own, since both work on the same server
        // databases. The links form the chain 0, A/1, B/1.
        first->CreateTables();
        first->Link(u"0"_s, u"A/1"_s);
        first->Link(u"A/1"_s, u"B/1"_s);
    }
    void TearDown() override
    {
        // The instances are closed while the store is still set. The store is a member of the
        // fixture, so its global pointer must be withdrawn before the fixture dies.
        first.reset();
        second.reset();
        SetSecretStore(nullptr);
    }

    // The name changes just the settings file; server, port and path are equal, which is what
    // makes two instances share one catalogue.
    std::unique_ptr<TCatalogue> Instance(const QString &name)
    {
        return std::make_unique<TCatalogue>(s_tmp->path() + u'/' + name + u".qkk"_s,
            QList<std::pair<QString, QVariant>> { { H2Kind + u"ServerMode"_s, true },
                { H2Kind + u"Server"_s, u"127.0.0.1"_s },
                { H2Kind + u"Port"_s, s_server->Port },
                { H2Kind + u"ServerPath"_s, u"cat"_s } });
    }

    static inline const QString Password = u"Server-Kennwort"_s;
    // Static because googletest builds a new fixture object for each test.
    static inline QTemporaryDir *s_tmp = nullptr;
    static inline TH2Server *s_server = nullptr;
    TMemorySecretStore m_secrets;
    std::unique_ptr<TCatalogue> first;
    std::unique_ptr<TCatalogue> second;
};

TEST_F(SearchIndexGuard, SecondModeZeroBuild_IsRefusedWhileTheFirstRuns)
{
    TLogLines firstLog;
    TLogLines secondLog;
    bool asked = false;
    // Starts as true, so the check below passes just when the second build really returned a
    // refusal.
    bool secondResult = true;
    TZubSearchIndexCreator creator;
    const bool result = creator.CreateIndex(
        *first->Dbs, false,
        [&](bool &, int, const QString &, int) {
            // Progress may be reported repeatedly and before the guard is written. The callback
            // acts once, and not until the second connection itself reads the first build's entry.
            if (asked || second->KeyValue(u"SearchIndexKey"_s) != u"InCreation"_s)
                return;
            asked = true;
            TZubSearchIndexCreator other;
            secondResult = other.CreateIndex(*second->Dbs, false, {}, secondLog.Callback(), simCheck);
        },
        firstLog.Callback(), simCheck);

    ASSERT_TRUE(asked);
    EXPECT_FALSE(secondResult);
    EXPECT_EQ(secondLog.Lines,
        QStringList { u"2:Suchindex: Eine andere Programminstanz erzeugt gerade den Suchindex"_s });
    EXPECT_TRUE(result) << firstLog.Lines.join(u'\n').toStdString();
    EXPECT_EQ(second->KeyValue(u"SearchIndexKey"_s), u"Valid"_s);
    // Each assembly is paired with itself and with all below it: three pairs for 0/, two for A/1
    // and one for B/1.
    EXPECT_EQ(second->Pairs(),
        (TPairs { { u"0/"_s, u"0/"_s }, { u"0/"_s, u"A/1"_s }, { u"0/"_s, u"B/1"_s },
            { u"A/1"_s, u"A/1"_s }, { u"A/1"_s, u"B/1"_s }, { u"B/1"_s, u"B/1"_s } }));
}

TEST_F(SearchIndexGuard, TakenOver_TheFirstBuildStopsAndLeavesTheNewOwner)
{
    // Lets the test pass the ownership interval without waiting.
    zubtest::TManualClock clock;
    TLogLines firstLog;
    bool takenOver = false;
    TZubSearchIndexCreator creator;
    const bool result = creator.CreateIndex(
        *first->Dbs, false,
        [&](bool &, int, const QString &, int) {
            if (takenOver || second->KeyValue(u"SearchIndexKey"_s) != u"InCreation"_s)
                return;
            // The second instance takes the build over in mode 1, as its
            // builder does; the first one looks again after ten seconds.
            takenOver = true;
            // The state keeps the value it had; the identifier is what tells the first build that
            // the guard now belongs to another.
            second->Dbs->WriteKeyValue(u"SearchIndexKey"_s, u"InCreation"_s);
            second->Dbs->WriteKeyValue(u"SearchIndexCreateIdentifier"_s, u"0123456789ABCDEF0123456789ABCDEF"_s);
            // One millisecond beyond the interval, so the next check is due.
            clock.Advance(TZubSearchIndexBuild::OwnerCheckIntervalMs + 1);
        },
        firstLog.Callback(), simCheck);

    ASSERT_TRUE(takenOver);
    EXPECT_FALSE(result);
    EXPECT_TRUE(firstLog.Has(2, u"Eine andere Programminstanz erzeugt gerade den Index"_s))
        << firstLog.Lines.join(u'\n').toStdString();
    EXPECT_EQ(second->KeyValue(u"SearchIndexKey"_s), u"InCreation"_s);
    EXPECT_EQ(second->KeyValue(u"SearchIndexCreateIdentifier"_s),
        u"0123456789ABCDEF0123456789ABCDEF"_s);
    // It stopped before it wrote anything.
    EXPECT_TRUE(second->Pairs().empty());
    EXPECT_TRUE(second->Ids().empty());

    // A build in mode 0 now refuses; one in mode 1 takes over and finishes.
    TLogLines secondLog;
    // No build is running now, yet the entry still says InCreation: simCheck goes by that entry
    // and refuses, simTakeOver builds regardless.
    TZubSearchIndexCreator next;
    EXPECT_FALSE(next.CreateIndex(*second->Dbs, false, {}, secondLog.Callback(), simCheck));
    EXPECT_TRUE(next.CreateIndex(*second->Dbs, false, {}, secondLog.Callback(), simTakeOver));
    EXPECT_EQ(first->KeyValue(u"SearchIndexKey"_s), u"Valid"_s);
}

// Here the other build runs to its end inside the callback, so the first one finds Valid instead
// of InCreation at its check and reports changed data.
TEST_F(SearchIndexGuard, TakenOverAndFinished_TheValidIndexOfTheOtherStays)
{
    zubtest::TManualClock clock;
    TLogLines firstLog;
    bool takenOver = false;
    bool secondResult = false;
    TZubSearchIndexCreator creator;
    const bool result = creator.CreateIndex(
        *first->Dbs, false,
        [&](bool &, int, const QString &, int) {
            if (takenOver || second->KeyValue(u"SearchIndexKey"_s) != u"InCreation"_s)
                return;
            takenOver = true;
            TZubSearchIndexCreator other;
            secondResult = other.CreateIndex(*second->Dbs, false, {}, {}, simTakeOver);
            // Advanced after the nested build, so that the first build's next check meets the
            // finished index.
            clock.Advance(TZubSearchIndexBuild::OwnerCheckIntervalMs + 1);
        },
        firstLog.Callback(), simCheck);

    ASSERT_TRUE(takenOver);
    EXPECT_TRUE(secondResult);
    EXPECT_FALSE(result);
    EXPECT_TRUE(firstLog.Has(2,
        u"Eine andere Programminstanz hat Daten geändert, die Indexerzeugung muss neu gestartet werden"_s))
        << firstLog.Lines.join(u'\n').toStdString();
    // Read through the losing instance: its stop neither reset the state nor changed the six pairs
    // of the chain.
    EXPECT_EQ(first->KeyValue(u"SearchIndexKey"_s), u"Valid"_s);
    EXPECT_TRUE(first->Dbs->IsSearchIndexValid());
    EXPECT_EQ(first->Pairs().size(), 6u);
}

} // namespace
