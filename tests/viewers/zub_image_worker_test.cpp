// The image worker and the hotspot loading of drawings: the request record,
// the answer time-outs, and real conversations with our worker program (and
// with a worker that never answers).

#include "viewers/widgets/zub_offscreen_hotspots.h"
#include "viewers/svg/widgets/zub_svg_gear.h"
#include "viewers/zub_hotspot_files.h"
#include "viewers/zub_image_worker_client.h"
#include "viewers/zub_image_worker_protocol.h"
#include "viewers/zub_viewer_kinds.h"

#include "foundation/core/zub_exception.h"

#include "support/zub_test_files.h"
#include "zub_fuzz_seeds.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLocalServer>
#include <QScopeGuard>
#include <QTest>

#include <csignal>
#include <cerrno>

using namespace Qt::StringLiterals;
using zubtest::NamedRow;

namespace
{

// Turns each row into text|art|left|top|right|bottom, so that two tables can be compared as string
// lists and a mismatch is readable.
QStringList Rows(const THotSpotLinksArray &table)
{
    QStringList rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        rows.append(QStringList { table.GetText(row), table.GetArt(row), table.GetLeft(row),
            table.GetTop(row), table.GetRight(row), table.GetBottom(row) }
                .join(u'|'));
    }
    return rows;
}

// Signal 0 delivers nothing and just checks for the process; ESRCH means there is none. A child
// that has ended but was not yet waited for still counts as present, so true also shows that it
// was reaped.
bool ProcessGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// ASSERT_TRUE needs a function without a return value. When it fails it leaves this helper but not
// the calling test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

} // namespace

// --- the request record -------------------------------------------------------------------

TEST(ImageWorkerRecord, HotspotRequest_RoundTripsAtItsOffsets)
{
    TImageWorkerRequest request;
    request.ReplyWord = 7;
    request.ViewerVersions = u"XVL=1;JT=1;CGM=0;3DVIA=0"_s;
    request.DrawingFile = u"/cat/Zeichnung ä.svg"_s;
    request.LinkSource = TLinkSource { u"Sec"_s, u"Key"_s, u"(\\d+)"_s, 1, 3, true };
    request.TargetFile = u"/tmp/out.x-sen"_s;
    request.Params.SetValue(u"FilePassword"_s, u"geheim"_s);
    request.Params.SetValue(u"AccessControlUser"_s, u"anna"_s);

    const QByteArray record = EncodeImageWorkerRequest(request);
    ASSERT_EQ(record.size(), 32034);
    // The framed form of the same request is also passed on as a seed for the fuzz target.
    zubtest::FuzzSeed("fuzz_image_worker_protocol", EncodeLocalFrame(RequestFrame(request)));
    // The drawing's name at 2006 in UTF-16, the kind at 4008, the top-level
    // flag at the end.
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(record.constData() + 2006)),
        request.DrawingFile);
    // The name's field runs from 2006 up to this byte: 2002 bytes, or 1001 UTF-16 units, which is
    // room for 1000 characters and a terminator.
    EXPECT_EQ(record.at(4008), '\0');
    EXPECT_EQ(record.at(32030), '\1');

    const std::optional<TImageWorkerRequest> decoded = DecodeImageWorkerRequest(record);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Kind, TImageWorkerRequestKind::Hotspots);
    EXPECT_EQ(decoded->ReplyWord, 7u);
    EXPECT_EQ(decoded->ViewerVersions, request.ViewerVersions);
    EXPECT_EQ(decoded->DrawingFile, request.DrawingFile);
    EXPECT_EQ(decoded->LinkSource, request.LinkSource);
    EXPECT_EQ(decoded->TargetFile, request.TargetFile);
    // The parameters are compared as one joined text, which covers names and values together.
    EXPECT_EQ(decoded->Params.ToText(u"|"_s), request.Params.ToText(u"|"_s));
}

TEST(ImageWorkerRecord, PictureRequest_RoundTrips)
{
    TImageWorkerRequest request;
    request.Kind = TImageWorkerRequestKind::Picture;
    request.DrawingFile = u"/cat/a.svg"_s;
    request.TargetFile = u"/tmp/a.png"_s;
    request.Width = 640;
    request.Height = 480;
    request.Option = true;
    const QByteArray record = EncodeImageWorkerRequest(request);
    EXPECT_EQ(record.at(4008), '\1');
    // QByteArray::at returns a char, which is signed on many platforms and would read as -1, so it
    // is cast before the comparison with 0xFF.
    EXPECT_EQ(quint8(record.at(6022)), 0xFF);
    const std::optional<TImageWorkerRequest> decoded = DecodeImageWorkerRequest(record);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Kind, TImageWorkerRequestKind::Picture);
    EXPECT_EQ(decoded->TargetFile, request.TargetFile);
    EXPECT_EQ(decoded->Width, 640);
    EXPECT_EQ(decoded->Height, 480);
    EXPECT_TRUE(decoded->Option);

    // A record that is too short gives an empty result instead of a partly filled request.
    EXPECT_FALSE(DecodeImageWorkerRequest(record.left(100)));
}

TEST(ImageWorkerRecord, WhatDoesNotFit_IsRefusedNotCut)
{
    TImageWorkerRequest longName;
    // One slash and 1000 letters make 1001 characters, one more than the name field holds. Cutting
    // a name silently would point the worker at another file, so encoding throws; after chop(1) it
    // fits.
    longName.DrawingFile = u"/"_s + QString(1000, u'x');
    EXPECT_THROW(EncodeImageWorkerRequest(longName), QKException);
    longName.DrawingFile.chop(1);
    EXPECT_NO_THROW(EncodeImageWorkerRequest(longName));

    TImageWorkerRequest manyParams;
    manyParams.Params.SetValue(u"a"_s, QString(6000, u'p'));
    manyParams.Params.SetValue(u"b"_s, QString(6000, u'q'));
    // The two values together come to 12000 characters, too many for the record's parameters.
    EXPECT_THROW(EncodeImageWorkerRequest(manyParams), QKException);
}

TEST(ImageWorkerTimeout, GrowsWithTheDrawingFromOneToThreeMinutes)
{
    EXPECT_EQ(TFormSenCreaterCom::AnswerTimeoutMinutes(0), 1);
    EXPECT_EQ(TFormSenCreaterCom::AnswerTimeoutMinutes(512 * 1024), 1);
    // The rows fit whole mebibytes held between 1 and 3: half a mebibyte gives 1, two and 5 bytes
    // give 2, and ten give 3.
    EXPECT_EQ(TFormSenCreaterCom::AnswerTimeoutMinutes(2 * 1048576 + 5), 2);
    EXPECT_EQ(TFormSenCreaterCom::AnswerTimeoutMinutes(10 * 1048576), 3);
}

// --- conversations with the worker --------------------------------------------------------

class ImageWorkerTalk : public testing::Test
{
protected:
    // The in-process reads need the SVG viewer registered in the test program too; the worker is a
    // process of its own.
    static void SetUpTestSuite() { RegisterSvgViewer(); }

    void SetUp() override
    {
        m_folder = zubtest::NewFolder();
        m_svg = m_folder + u"/drawing.svg"_s;
        // Works on a copy in a new folder, so tests can put further files beside the drawing.
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_SVG_HOTSPOTS), m_svg));
        RegisterImageWorkerServices();
        form().WorkerProgram = QString::fromUtf8(ZUB_IMAGE_WORKER);
        SetViewerVersion(vkJt, 1);
    }

    // The handlers and the JT version are not tied to the fixture and would reach the next test.
    // The busy handler, for one, refers to a local list of the test that set it.
    void TearDown() override
    {
        FreeImageWorkerForm();
        SetOffscreenHotspotReader({});
        TFormSenCreaterCom::SetBusyHandler({});
        TFormSenCreaterCom::SetBeforeStartHandler({});
        SetViewerVersion(vkJt, 0);
    }

    // After FreeImageWorkerForm the next call reaches a new form, and settings such as
    // WorkerProgram have to be made again.
    static TFormSenCreaterCom &form() { return *ImageWorkerForm(); }

    // The default content is no valid drawing. It suffices where the file merely has to exist and
    // the worker is meant to fail on it.
    QString Drawing(const QString &name, const QByteArray &bytes = "data")
    {
        const QString path = m_folder + u'/' + name;
        WriteFile(path, bytes);
        return path;
    }

    QString m_folder;
    QString m_svg;
};

TEST_F(ImageWorkerTalk, SvgHotspots_ComeBackAsTheInProcessTable)
{
    QList<bool> busy;
    TFormSenCreaterCom::SetBusyHandler([&busy](bool value) { busy.append(value); });
    THotSpotLinksArray viaWorker;
    // The results in these tests are 2 for a good answer, 1 for a failed one and 0 when nothing
    // was sent.
    EXPECT_EQ(ReadHotspotsViaWorker(m_svg, viaWorker, TLinkSource(), TMapStrToStr()), 2);
    EXPECT_EQ(form().StartedProcessIds().size(), 1);
    EXPECT_EQ(form().RequestCount, 1);
    EXPECT_EQ(busy, (QList<bool> { true, false }));
    // The small drawing falls into the shortest time-out, one minute, here in milliseconds.
    EXPECT_EQ(form().AnswerTimeoutMs, 60000);

    THotSpotLinksArray inProcess;
    ReadDrawingHotspotsOffscreen(m_svg, inProcess, TLinkSource(), TMapStrToStr());
    // Two empty tables would also be equal, so the comparison counts only when there are rows.
    ASSERT_GT(inProcess.GetRowCount(), 0);
    EXPECT_EQ(Rows(viaWorker), Rows(inProcess));

    // The same through the hotspot loading, with the worker and without.
    THotSpotLinksArray loaded;
    EXPECT_TRUE(LoadDrawingHotspots(m_svg, loaded, TLinkSource(), true, TMapStrToStr()));
    EXPECT_EQ(Rows(loaded), Rows(inProcess));
    // Still one process: the second request went to the worker that was already running.
    EXPECT_EQ(form().StartedProcessIds().size(), 1);
    THotSpotLinksArray offscreen;
    EXPECT_TRUE(LoadDrawingHotspots(m_svg, offscreen, TLinkSource(), false, TMapStrToStr()));
    EXPECT_EQ(Rows(offscreen), Rows(inProcess));
}

struct TRetryRow : NamedRow {
    const char *drawing;
    int jtVersion;
    // The number of worker processes expected in total, the first one included.
    int workers;
};

// ImageWorkerTalk already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ImageWorkerRetry : public ImageWorkerTalk, public testing::WithParamInterface<TRetryRow>
{
};

// The worker cannot open 3D drawings: each failed answer is retried with a
// new worker, once more for JT drawings on the newer JT viewer.
TEST_P(ImageWorkerRetry, FailedAnswer_RetriesWithNewWorkers)
{
    // Replaces the version 1 from SetUp; the row decides whether the extra JT attempt takes place.
    SetViewerVersion(vkJt, GetParam().jtVersion);
    const QString drawing = Drawing(QString::fromUtf8(GetParam().drawing));
    QString target;
    EXPECT_EQ(form().RequestHotspots(drawing, target, TLinkSource(), TMapStrToStr()), 1);
    // The ids must all differ, and all but the last must be gone. The last worker has not been
    // replaced and may still be running.
    const QList<qint64> ids = form().StartedProcessIds();
    ASSERT_EQ(ids.size(), GetParam().workers);
    EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()).size(), ids.size());
    // Each replaced worker has ended.
    for (qsizetype i = 0; i + 1 < ids.size(); ++i)
        EXPECT_TRUE(ProcessGone(ids.at(i)));
    EXPECT_FALSE(QFileInfo::exists(target));

    THotSpotLinksArray table;
    EXPECT_FALSE(LoadDrawingHotspots(drawing, table, TLinkSource(), true, TMapStrToStr()));
}

// One start plus one retry makes 2. A JT drawing with version 1 gets one more attempt, which makes
// 3; with version 0 it stays at 2.
INSTANTIATE_TEST_SUITE_P(Kinds, ImageWorkerRetry,
    testing::Values(TRetryRow { { "Xvl" }, "model.xv3", 1, 2 },
        TRetryRow { { "JtNewerViewer" }, "model.jt", 1, 3 },
        TRetryRow { { "JtOlderViewer" }, "model.jt", 0, 2 }),
    zubtest::RowName);

TEST_F(ImageWorkerTalk, TwentyFirstRequest_RestartsTheWorker)
{
    for (int i = 0; i < 20; ++i) {
        QString target;
        ASSERT_EQ(form().SendHotspotRequest(m_svg, target, TLinkSource(), TMapStrToStr()), 2);
        // The answer file is left to the caller, so the test deletes it after each request.
        QFile::remove(target);
    }
    ASSERT_EQ(form().StartedProcessIds().size(), 1);
    // Kept before the next request, because afterwards the form knows just the new worker.
    const qint64 first = form().WorkerProcessId();
    QString target;
    EXPECT_EQ(form().SendHotspotRequest(m_svg, target, TLinkSource(), TMapStrToStr()), 2);
    QFile::remove(target);
    ASSERT_EQ(form().StartedProcessIds().size(), 2);
    EXPECT_NE(form().WorkerProcessId(), first);
    // The count belongs to the worker, not to the form: after 20 requests the 21st starts a new
    // process and counts as its first.
    EXPECT_EQ(form().RequestCount, 1);
    EXPECT_TRUE(ProcessGone(first));
}

TEST_F(ImageWorkerTalk, NoAnswerInTime_KillsTheWorkerAndFails)
{
    form().WorkerProgram = QString::fromUtf8(ZUB_SILENT_WORKER);
    // Replaces the time-out of at least one minute, so that the test ends quickly.
    form().AnswerTimeoutOverrideMs = 300;
    QString target;
    EXPECT_EQ(form().SendHotspotRequest(m_svg, target, TLinkSource(), TMapStrToStr()), 1);
    ASSERT_EQ(form().StartedProcessIds().size(), 1);
    // The process is gone as soon as the call returns, so killing and reaping it both happen
    // inside the request.
    EXPECT_TRUE(ProcessGone(form().StartedProcessIds().first()));
    EXPECT_FALSE(form().HasWorker());
}

TEST_F(ImageWorkerTalk, HungWorker_IsKilledAtOnceNotWaitedFor)
{
    // this worker would end by itself a while after its client went, and
    // would leave its mark then; the program kills it first
    const QString mark = m_folder + u"/ended-by-itself"_s;
    // The worker inherits the environment, so the variable must be set before the request starts
    // it. The guard below removes it even when an assertion leaves the test early.
    qputenv("ZUB_SILENT_WORKER_MARK", mark.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("ZUB_SILENT_WORKER_MARK"); });
    form().WorkerProgram = QString::fromUtf8(ZUB_SILENT_WORKER);
    form().AnswerTimeoutOverrideMs = 300;
    QString target;
    EXPECT_EQ(form().SendHotspotRequest(m_svg, target, TLinkSource(), TMapStrToStr()), 1);
    ASSERT_EQ(form().StartedProcessIds().size(), 1);
    EXPECT_TRUE(ProcessGone(form().StartedProcessIds().first()));
    EXPECT_FALSE(QFile::exists(mark)) << "the program waited for the worker's own end";
}

TEST_F(ImageWorkerTalk, NotSent_GivesZeroAndTheOffscreenViewerReads)
{
    // A missing drawing is not sent.
    QString target;
    EXPECT_EQ(form().SendHotspotRequest(
                  m_folder + u"/missing.svg"_s, target, TLinkSource(), TMapStrToStr()),
        0);

    // Without a worker program the loading falls back to the viewer here.
    form().WorkerProgram = m_folder + u"/no-worker"_s;
    // Frees the form together with the program set just above, which is why the path is set once
    // more on the new form.
    FreeImageWorkerForm();
    form().WorkerProgram = m_folder + u"/no-worker"_s;
    THotSpotLinksArray table;
    EXPECT_EQ(ReadHotspotsViaWorker(m_svg, table, TLinkSource(), TMapStrToStr()), 0);
    // The same drawing that gave 0 through the worker is now read by the viewer in this process,
    // so the load still succeeds.
    EXPECT_TRUE(LoadDrawingHotspots(m_svg, table, TLinkSource(), true, TMapStrToStr()));
    EXPECT_GT(table.GetRowCount(), 0);
    EXPECT_TRUE(form().StartedProcessIds().isEmpty());
}

TEST_F(ImageWorkerTalk, SocketOfAnotherProcess_IsNotTakenForTheWorker)
{
    // The started program never listens; someone else does, on its name.
    const QString script = m_folder + u"/sleeper.sh"_s;
    // exec replaces the shell, so the process that was started is the sleeping one itself and
    // killing it leaves no child behind.
    WriteFile(script, "#!/bin/sh\nexec sleep 60\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString id = u"0123456789ABCDEF0123456789ABCDEF"_s;
    QLocalServer impostor;
    // A socket file left by an aborted run would make listen fail.
    QLocalServer::removeServer(ImageWorker::WorkerSocketName(id));
    ASSERT_TRUE(impostor.listen(ImageWorker::WorkerSocketName(id)));

    form().WorkerProgram = script;
    // The socket can be reached, but it belongs to the test process and not to the program just
    // started. StartWorker must refuse it and end that program.
    EXPECT_FALSE(form().StartWorker(id));
    EXPECT_FALSE(form().HasWorker());
    ASSERT_EQ(form().StartedProcessIds().size(), 1);
    EXPECT_TRUE(ProcessGone(form().StartedProcessIds().first()));
}

TEST_F(ImageWorkerTalk, IdleWorker_IsClosed)
{
    form().IdleIntervalMs = 10;
    QString target;
    ASSERT_EQ(form().SendHotspotRequest(m_svg, target, TLinkSource(), TMapStrToStr()), 2);
    QFile::remove(target);
    // Read while the worker still runs, because the form has none after closing it.
    const qint64 pid = form().WorkerProcessId();
    // qWaitFor keeps processing events, without which the idle timer could not fire. The long
    // limit is there for slow machines and is normally not used up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(!form().HasWorker()); }, 60000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bool(ProcessGone(pid)); }, 60000));
    EXPECT_EQ(form().RequestCount, 0);
}

TEST_F(ImageWorkerTalk, SvgPicture_IsMadeByTheWorker)
{
    const QString target = m_folder + u"/picture.png"_s;
    QSize size(300, 200);
    EXPECT_TRUE(CreateDrawingPicture(m_svg, target, size, true, false));
    EXPECT_EQ(form().StartedProcessIds().size(), 1);
    // The size is changed by the call: 300 by 200 goes in and 300 by 300 comes back, so callers
    // must read it again afterwards.
    EXPECT_EQ(size, QSize(300, 300));
    EXPECT_FALSE(QImageReader(target).size().isEmpty());

    // A 3D drawing fails in the worker and has no fallback then.
    QSize other(100, 100);
    EXPECT_FALSE(CreateDrawingPicture(Drawing(u"m.xv3"_s), m_folder + u"/m.png"_s, other, true,
        false));
}

// --- raster drawings -----------------------------------------------------------------------

TEST_F(ImageWorkerTalk, RasterDrawing_TakesTheSenFileBesideIt)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString png = m_folder + u"/Bild.png"_s;
    ASSERT_TRUE(picture.save(png));

    // No SEN file: nothing, and still a success.
    THotSpotLinksArray table;
    EXPECT_TRUE(LoadDrawingHotspots(png, table, TLinkSource(), true, TMapStrToStr()));
    EXPECT_EQ(table.GetRowCount(), 0);

    // Found whatever the letter case; the worker is never asked.
    WriteFile(m_folder + u"/BILD.SEN"_s,
        (FormatSenLine(u"1"_s, u"2"_s, u"10"_s, u"12"_s, u"N"_s, u"5"_s) + u"\r\n"_s
            + FormatSenLine(u"3"_s, u"4"_s, u"20"_s, u"22"_s, u"G"_s, u"BG-7"_s) + u"\r\n"_s)
            .toLatin1());
    EXPECT_TRUE(LoadDrawingHotspots(png, table, TLinkSource(), true, TMapStrToStr()));
    // The positions are filled up to five digits, and the fields of a SEN line come in the order
    // left, top, right, bottom, art, text.
    EXPECT_EQ(Rows(table), (QStringList { u"5|N|00001|00002|00010|00012"_s, u"BG-7|G|00003|00004|00020|00022"_s }));
    // The worker was allowed in both calls, yet no process was started for a raster drawing.
    EXPECT_TRUE(form().StartedProcessIds().isEmpty());
}
