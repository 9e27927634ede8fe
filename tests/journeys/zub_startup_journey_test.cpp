// The start of the program as its user meets it, with the program allowed to
// ask (a stand-in for the user answers, tests/journeys/zub_user_stand_in.h):
// the start picture with the project's logo, a catalogue database another
// program holds, a plug-in that fails to start, the catalogue's medium taken
// out and put back, and the catalogue's newer prices brought into the user's
// copy of the local database.

#include "zub_program_fixture.h"
#include "zub_user_stand_in.h"

#include "app/widgets/zub_cd_watch.h"
#include "config/zub_config.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "foundation/core/zub_clock.h"
#include "ui/zub_interaction.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace zubtest;

namespace
{

// The program's clock running with real time, moved on by hand where a
// test must not wait (read from any thread).
class TMovableClock
{
public:
    TMovableClock()
        : m_offset(std::make_shared<std::atomic<qint64>>(0))
    {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        SetClockSource([timer, offset = m_offset] { return timer->elapsed() + offset->load(); });
    }
    ~TMovableClock() { SetClockSource({}); }
    void Advance(qint64 ms) { m_offset->fetch_add(ms); }

private:
    std::shared_ptr<std::atomic<qint64>> m_offset;
};

// A CD image with the primary volume descriptor at sector 16.
void WriteCdImage(const QString &path)
{
    QByteArray image(18 * 2048, '\0');
    QByteArray descriptor(2048, '\0');
    descriptor[0] = 1;
    descriptor.replace(1, 5, "CD001");
    descriptor[6] = 1;
    descriptor.replace(40, 8, "ZUB_DEMO");
    image.replace(16 * 2048, 2048, descriptor);
    WriteBytes(path, image);
}

class StartUpJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        ResetInteractionMode();
        TProgramTest::TearDown();
        SetCdWatchMountTable(QString());
    }

    // Writes settings into the project before the program opens it.
    void Configure(const std::function<void(TZubConfigExe &)> &write)
    {
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        write(config);
    }

    bool AfterOpenDone()
    {
        return WaitUntil([this] { return window && window->IsAfterOpenDone(); });
    }

    QString Catalogue() const { return folder + u"/catalogue"_s; }

    // The rows "material|price" of the euro prices in a local database.
    static QStringList EuroPrices(const QString &localFolder)
    {
        auto local = OpenH2Connection(
            BuildH2Url(u"jdbc:h2:split:"_s, localFolder + u"/ZQLocal"_s, QString(), false),
            u"qk"_s, QString::fromUtf16(h2::DefaultUserPassword));
        auto statement = local->PrepareStatement(
            u"select p_matnr, p_preis from preise where p_wkz = 'EUR' order by p_matnr"_s);
        auto rows = statement->ExecuteQuery();
        QStringList prices;
        while (!rows->IsEof()) {
            prices += rows->GetString(0) + u'|' + rows->GetString(1);
            rows->Next();
        }
        return prices;
    }
};

} // namespace

TEST_F(StartUpJourney, StartPicture_ShowsTheProjectsLogoUntilTheUserClicks)
{
    // the demo ships its start logo
    SetNonInteractive(false);
    bool logoShown = false;
    TUserStandIn::TChoices choices;
    choices.beforeStartPicture = [&](TZubStartBild *shown) {
        logoShown = shown->HasLogoFile() && shown->size() == QSize(320, 200);
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        shown->grab().save(pictures + u"/start-picture.png"_s, "PNG");
    };
    TUserStandIn user(choices);
    StartProgram();
    ASSERT_TRUE(AfterOpenDone());

    EXPECT_EQ(user.SeenWith(u"start picture"_s).size(), 1) << user.Seen().join(u'\n').toStdString();
    EXPECT_TRUE(logoShown) << "the start picture shows the project's logo at its size";
    EXPECT_EQ(window->StartPicture(), nullptr) << "the click ends the start picture";
    EXPECT_TRUE(window->IsCatalogueOpen());
    EXPECT_TRUE(user.SeenWith(u"box: "_s).isEmpty()) << user.Seen().join(u'\n').toStdString();
    SavePicture(u"start-after-picture"_s);
}

TEST_F(StartUpJourney, CatalogueHeldByAnotherProgram_AsksToWait_StoppingSaysWhy)
{
    // another program holds the catalogue database for writing
    QProcess holder;
    holder.start(QString::fromUtf8(ZUB_H2LOCK_HELPER),
        { Catalogue() + u"/Data"_s, u"ZQData"_s, u"Kollege"_s });
    ASSERT_TRUE(holder.waitForStarted(60000));
    QByteArray said;
    const auto waitFor = [&](const QByteArray &line) {
        while (!said.contains(line) && holder.waitForReadyRead(60000))
            said += holder.readAllStandardOutput();
        return said.contains(line);
    };
    ASSERT_TRUE(waitFor("ready\n"));
    holder.write("write\n");
    ASSERT_TRUE(waitFor("write-locked\n")) << said.toStdString();

    // The notice comes after twenty seconds of waiting: when the program
    // says that it waits, the clock is moved on instead.
    TMovableClock clock;
    bool moved = false;
    TProgramLog::Instance().SetWatcher([&](const QString &line) {
        if (!moved && line.contains(u"waiting for the database"_s)) {
            moved = true;
            clock.Advance(25000);
        }
    });
    const auto unwatch = qScopeGuard([] { TProgramLog::Instance().SetWatcher({}); });
    TUserStandIn::TChoices choices;
    choices.stopWaiting = true;
    SetNonInteractive(false);
    TUserStandIn user(choices);
    LaunchProgram();
    ASSERT_FALSE(HasFatalFailure());
    // without its database the program ends
    ASSERT_TRUE(WaitUntil([this] { return window->IsTerminating() || !window->isVisible(); }));

    const QStringList notices = user.SeenWith(u"wait: "_s);
    ASSERT_EQ(notices.size(), 1) << user.Seen().join(u'\n').toStdString();
    EXPECT_TRUE(notices.first().startsWith(u"wait: Datenbank ist belegt | "_s))
        << notices.first().toStdString();
    EXPECT_TRUE(notices.first().contains(u"Kollege (schreibend)"_s)) << notices.first().toStdString();
    // the message says why, and the notice is not asked again
    const QStringList boxes = user.SeenWith(u"box: Datenbankanmeldung fehlgeschlagen"_s);
    ASSERT_EQ(boxes.size(), 1) << user.Seen().join(u'\n').toStdString();
    EXPECT_TRUE(boxes.first().contains(u"exklusiv gesperrt"_s)) << boxes.first().toStdString();
    EXPECT_FALSE(window->IsCatalogueOpen());

    holder.write("quit\n");
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(60000));
}

TEST_F(StartUpJourney, PlugInThatFailsToStart_IsReportedInAMessageBox)
{
    programFolder = folder + u"/program"_s;
    ASSERT_TRUE(QDir().mkpath(programFolder));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugFailing.so"_s,
        programFolder + u"/ZubPlugFailing.so"_s));

    SetNonInteractive(false);
    TUserStandIn user;
    StartProgram();
    ASSERT_TRUE(AfterOpenDone());

    // the plug-in failed before it could take the program's version
    EXPECT_FALSE(user.SeenWith(u"box:  Plug-in \"ZubPlugFailing.so\" need newer main program version"_s)
                     .isEmpty())
        << user.Seen().join(u'\n').toStdString();
    EXPECT_TRUE(window->IsCatalogueOpen()) << "the program goes on without the plug-in";
}

TEST_F(StartUpJourney, CatalogueMediumTakenOut_AsksForItUntilItIsBack)
{
    // the catalogue lies on a CD: the mount table names its folder
    const QString image = folder + u"/medium.iso"_s;
    WriteCdImage(image);
    const QString mounts = folder + u"/mounts"_s;
    const QByteArray system = "proc /proc proc rw,nosuid 0 0\n/dev/sda1 / ext4 rw 0 0\n";
    const QByteArray medium = QFile::encodeName(image).replace(' ', "\\040") + ' '
        + QFile::encodeName(Catalogue()).replace(' ', "\\040") + " iso9660 ro 0 0\n";
    WriteBytes(mounts, system + medium);
    SetCdWatchMountTable(mounts);
    Configure([](TZubConfigExe &config) { config.WriteBool(u"VIEWER\\CD-Start"_s, true); });

    SetNonInteractive(false);
    TUserStandIn::TChoices choices;
    choices.beforeBox = [&](const QString &text) {
        // the user puts the CD back before answering
        if (text.contains(u"Programm CD wurde entfernt"_s))
            WriteBytes(mounts, system + medium);
    };
    TUserStandIn user(choices);
    StartProgram();
    ASSERT_TRUE(AfterOpenDone());
    ASSERT_NE(window->CdWatch(), nullptr);
    ASSERT_TRUE(window->CdWatch()->IsEnabled()) << "the catalogue's medium is watched";

    // the CD is taken out
    WriteBytes(mounts, system);
    ASSERT_TRUE(WaitUntil([&] { return !user.SeenWith(u"Programm CD wurde entfernt"_s).isEmpty(); }))
        << user.Seen().join(u'\n').toStdString();
    ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    Settle();

    EXPECT_EQ(user.SeenWith(u"Programm CD wurde entfernt"_s).size(), 1)
        << "once back, the program asks no more: " << user.Seen().join(u'\n').toStdString();
    EXPECT_FALSE(window->IsTerminating());
    EXPECT_TRUE(window->CdWatch()->IsEnabled());
    EXPECT_TRUE(window->IsCatalogueOpen());
}

TEST_F(StartUpJourney, NewerPricesOfTheCatalogue_ReachTheUsersLocalDatabase)
{
    // the user's local database lives in the personal folder and stays there
    // (in a catalogue folder of this test's own)
    Configure([this](TZubConfigExe &config) {
        config.WriteString(u"VIEWER\\Kennung"_s, u"Prices-"_s + QFileInfo(folder).fileName());
        config.WriteBool(u"VIEWER\\UserDBAllwaysInLocaleProfile"_s, true);
        config.WriteBool(u"USER\\DeleteLocal"_s, false);
    });
    StartProgram();
    ASSERT_TRUE(AfterOpenDone());
    const QString userLocal = window->LocalFolder();
    ASSERT_FALSE(userLocal.isEmpty());
    ASSERT_TRUE(userLocal.endsWith(u"/ZUB1"_s)) << userLocal.toStdString();
    window->close();
    window.reset();
    const QStringList before = EuroPrices(userLocal);
    ASSERT_FALSE(before.isEmpty());
    const QString material = before.first().section(u'|', 0, 0);

    // the maker delivers new prices with the catalogue, stamped with their day
    {
        auto local = OpenH2Connection(
            BuildH2Url(u"jdbc:h2:split:"_s, Catalogue() + u"/Local/ZQLocal"_s, QString(), false),
            u"qk"_s, QString::fromUtf16(h2::DefaultUserPassword));
        auto update
            = local->PrepareStatement(u"update preise set p_preis = '4711.00' where p_matnr = ?"_s);
        update->SetString(0, material);
        update->ExecuteUpdate();
        local->ExecuteSQL(u"insert into preise (p_matnr, p_mver, p_wkz, p_idkey) "
                          "values ('$$$', '', '$$$', '20300101')"_s);
    }

    StartProgram();
    ASSERT_TRUE(AfterOpenDone());
    EXPECT_EQ(window->LocalFolder(), userLocal);
    window->close();
    window.reset();
    const QStringList after = EuroPrices(userLocal);
    EXPECT_TRUE(after.contains(material + u"|4711.00"_s)) << after.join(u' ').toStdString();
    EXPECT_EQ(after.size(), before.size());
}
