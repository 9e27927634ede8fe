// A link from outside: the viewer runs (here in the test's process, started
// as the program's main routine starts it, answering second starts), and the
// user starts the program a second time with a link to a parts-list entry on
// its command line, as a mail or another program's button would. The second
// program hands the link to the running one and ends; the running one shows
// the linked assembly with the entry's row selected.

#include "zub_journey_helpers.h"

#include "app/zub_program_names.h"
#include "catalogue/zub_dbs_base.h"
#include "foundation/system/zub_single_instance.h"

#include <QProcess>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class LinkHandOverJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        if (second.state() != QProcess::NotRunning) {
            second.kill();
            second.waitForFinished(10000);
        }
        instanceServer.Stop();
        TProgramTest::TearDown();
    }

    // The first row with a material of the first assembly below the machine:
    // assembly, version, row, material, material version.
    QStringList LinkTarget()
    {
        TMainPartsListPage *page = FirstPartsListPage(*window);
        QString machine;
        QString machineVersion;
        if (page == nullptr || !page->GetRootModule(machine, machineVersion))
            return {};
        TZubRecords rows;
        window->Dbs()->ReadRecords(
            rows, u"KATALOG"_s, { machine, machineVersion }, { u"K_VARI"_s, u"K_VER"_s });
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (row.Value(u"K_LFDNR"_s).toInt() == 0 || row.Value(u"K_SACH"_s).isEmpty())
                continue;
            TZubRecords below;
            window->Dbs()->ReadRecords(below, u"KATALOG"_s,
                { row.Value(u"K_SACH"_s), row.Value(u"K_SVER"_s) }, { u"K_VARI"_s, u"K_VER"_s });
            for (int j = 0; j < below.Count(); ++j) {
                const TZubRecord &entry = *below.GetRecord(j);
                if (entry.Value(u"K_LFDNR"_s).toInt() != 0 && entry.Value(u"K_SACH"_s).isEmpty()
                    && !entry.Value(u"K_MATNR"_s).isEmpty())
                    return { entry.Value(u"K_VARI"_s), entry.Value(u"K_VER"_s),
                        entry.Value(u"K_LFDNR"_s), entry.Value(u"K_MATNR"_s),
                        entry.Value(u"K_MVER"_s) };
            }
        }
        return {};
    }

    TSingleInstanceServer instanceServer;
    QProcess second;
};

} // namespace

TEST_F(LinkHandOverJourney, SecondStartWithALink_HandsItToTheRunningViewer)
{
    StartProgram();
    // the running viewer answers second starts, as the program's main routine
    // makes it
    PrepareSingleInstance(QStringView(kInstancePrefix).toString(), { QString::fromUtf8(ZUB_VIEWER) });
    instanceServer.Start(SingleInstanceNames());
    window->AttachInstanceServer(&instanceServer);
    ASSERT_TRUE(WaitUntil([&] { return instanceServer.IsAnswering(); }))
        << "the running viewer does not answer second starts";

    const QStringList target = LinkTarget();
    ASSERT_EQ(target.size(), 5) << "the demo machine has no assembly with a part";
    const QString link = u"-LINK:"_s + target[0] + u',' + target[1] + u',' + target[3] + u','
        + target[4];

    // the second start: the program itself, with the link on its command line
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QString::fromUtf8(ZUB_VIEWER), { project, link });
    ASSERT_TRUE(second.waitForStarted(30000)) << second.errorString().toStdString();
    // it hands the link over and ends by itself (the running viewer answers
    // while the test waits)
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 90000))
        << "the second start did not end: it did not hand the link over\n"
        << second.readAll().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), int(ecOk)) << second.readAll().toStdString();

    // the running viewer shows the linked assembly with the entry's row
    ASSERT_TRUE(WaitUntil([&] {
        auto *shown = ShownPageOf<TMainPartsListPage>(*window);
        return shown != nullptr && shown->PartsList()->ModuleNumber == target[0]
            && shown->PartsList()->ModuleVersion == target[1]
            && SelectedPartsListRows(*shown).contains(target[2]);
    })) << "the running viewer does not show " << link.toStdString();
    SavePicture(u"link-handover"_s);
}
