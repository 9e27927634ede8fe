/*
 * Checks how a document's name and a few flags pick a view kind and then a view object, and how
 * the image, program, Office and media views treat files written to a fresh folder. The rules are
 * tested first as a plain function. Later cases make the views, pass them a file with LoadFile,
 * call ShowDocument and read their widgets back. The key source, shell opener, message sink and
 * choosers belong to the process and not to one view, so the cases that set them clear them with
 * an empty function at their end.
 */
#include "documents/widgets/zub_doku_extra_views.h"
#include "documents/widgets/zub_doku_viewer_factory.h"
#include "documents/widgets/zub_multimedia_viewer.h"
#include "documents/widgets/zub_ole_container.h"
#include "documents/zub_doku_link_target.h"

#include "foundation/archive/zub_crypt.h"
#include "print/zub_engine_routing.h"
#include "print/zub_vp_engine.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/zub_tiff_io.h"

#include "support/zub_test_files.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPdfDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace zubtest;
using K = TDokuViewKind;

TEST(DokuViewerFactory, RulesChooseTheViewByKindAndFlags)
{
    // The flags stand here as claim, browser, enciphered, while DokuViewKindFor takes browser,
    // enciphered, claim: keep the reordering in the call below when adding rows. A claim beats the
    // other rules (report.pdf and clip.mp4 both become Plugin), and endings match in either case
    // (page.HTML, setup.EXE). An enciphered clip.avi moves from Media to MediaStreamed, while
    // clip.mp4 is streamed even when plain.
    struct Case {
        const char *file;
        bool claim, browser, enciphered;
        K kind;
    } cases[] = {
        { "report.pdf", false, false, false, K::Pdf },
        { "report.pdf", true, false, false, K::Plugin },
        { "clip.mp4", true, true, true, K::Plugin },
        { "page.htm", false, false, false, K::Html },
        { "page.HTML", false, true, false, K::Browser },
        { "page.htm", false, false, true, K::Browser },
        { "http://host/x", false, false, false, K::OpenWith },
        { "http://host/x", false, true, false, K::Browser },
        { "clip.mp4", false, false, false, K::MediaStreamed },
        { "clip.avi", false, false, false, K::Media },
        { "clip.avi", false, false, true, K::MediaStreamed },
        { "song.mp3", false, false, false, K::Media },
        { "notes.rtf", false, false, false, K::Rtf },
        { "setup.EXE", false, false, false, K::StartProgram },
        { "run.bat", false, false, false, K::StartProgram },
        { "a.txt", false, false, false, K::Browser },
        { "drawing.tif", false, false, false, K::Image },
        { "plan.svgz", false, false, false, K::Image },
        { "sheet.xls", false, false, false, K::Office },
        { "archive.zip", false, false, false, K::OpenWith },
        { "", false, false, false, K::None },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DokuViewKindFor(QString::fromUtf8(c.file), c.browser, c.enciphered, c.claim), c.kind)
            << c.file << " browser " << c.browser << " enciphered " << c.enciphered;
    // without a browser view: text and Office files go to the desktop's program
    EXPECT_EQ(DokuViewKindFor(u"a.txt"_s, false, false, false, false, false), K::OpenWith);
    EXPECT_EQ(DokuViewKindFor(u"sheet.xls"_s, false, false, false, false, false), K::OpenWith);
    // In the table either flag alone sends a page to the browser view. With the last argument
    // false, both flags together still end in the Html view.
    EXPECT_EQ(DokuViewKindFor(u"page.htm"_s, true, true, false, false, false), K::Html);
    EXPECT_EQ(DokuViewKindFor(u"data.xml"_s, false, false, false, true, false), K::OpenWith);
}

TEST(DokuViewerFactory, CreatesTheViewWithTheEncipheredState)
{
    QWidget owner;
    // An empty name is the kind None, for which the factory returns null instead of an empty view,
    // so a caller has to check the result.
    EXPECT_EQ(CreateDokuViewer(&owner, QString(), false, false), nullptr);
    // None of the files named here is written: the choice rests on the name and the flags. The
    // last argument marks the document as enciphered, which for clip.avi means MediaStreamed and
    // so the Http class.
    TZubDokuForm *view = CreateDokuViewer(&owner, u"clip.avi"_s, false, true);
    ASSERT_NE(qobject_cast<TFormMultiMediaViewerHttp *>(view), nullptr);
    EXPECT_TRUE(view->IsEncrypted());
    // The owner is the Qt parent and deletes the views with itself, which is why the test deletes
    // none of them.
    EXPECT_EQ(view->parent(), &owner);
    EXPECT_NE(qobject_cast<TFormStartUnknown *>(CreateDokuViewer(&owner, u"x.zip"_s, false, false)), nullptr);
    EXPECT_NE(qobject_cast<TFormImageViewer *>(CreateDokuViewer(&owner, u"x.png"_s, false, false)), nullptr);
}

TEST(DokuSingleWindow, MissingFileReportsAndClosesAndSizeIsShared)
{
    const QString folder = NewFolder();
    const QString file = folder + u"/page.zip"_s;
    WriteBytes(file, "zip");
    // The remembered size outlives a window, so it is zeroed first; 640 x 480 can then only come
    // from the resize below.
    TFormShowDokuSingle::SetRememberedSize(QSize(0, 0));
    // QPointer, because such a window can free itself. The title "..." is replaced by the file's
    // name, whereas the title given to the second window is kept.
    QPointer<TFormShowDokuSingle> window = ShowDokuSingleFile(nullptr, file, QString(), u"..."_s);
    EXPECT_EQ(window->windowTitle(), u"page.zip"_s);
    ASSERT_NE(qobject_cast<TFormStartUnknown *>(window->View()), nullptr);
    window->resize(640, 480);
    // the size is remembered once the resize has reached the window, which on
    // a busy machine may take more than one pass of the event loop
    (void)QTest::qWaitFor([] { return TFormShowDokuSingle::RememberedSize() == QSize(640, 480); }, 60000);
    EXPECT_EQ(TFormShowDokuSingle::RememberedSize(), QSize(640, 480));

    // gone.zip is never written. The call still returns a window whose title and size can be read;
    // it closes only once the event loop runs.
    QPointer<TFormShowDokuSingle> missing
        = ShowDokuSingleFile(nullptr, folder + u"/gone.zip"_s, QString(), u"Title"_s);
    EXPECT_EQ(missing->windowTitle(), u"Title"_s);
    EXPECT_EQ(missing->size(), QSize(640, 480));
    EXPECT_TRUE(QTest::qWaitFor([&] { return missing.isNull(); }, 60000)); // closed and freed
    // This window found its file and stays open without a parent, so the test has to free it.
    delete window.data();
}

namespace
{

// A picture of one colour, as only its size matters. The path is returned for handing straight to
// LoadFile; a name used twice would overwrite the earlier file.
QString WritePng(const QString &folder, const QString &name, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = folder + u'/' + name;
    picture.save(path, "PNG");
    return path;
}

} // namespace

TEST(DokuImageView, SmallPicturesOpenAtHalfZoomAndLargeTiffsPrintOnA3)
{
    const QString folder = NewFolder();
    TFormImageViewer view;
    view.resize(800, 600);
    view.EmbedInto(nullptr);
    view.show();
    // isVisible() on a child is true only while the window itself is shown, so the gear panel
    // check needs the view on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Half zoom needs both sides small: 100 x 300 is as narrow as the first picture and still
    // opens at 100.
    struct Case {
        QSize size;
        int zoom;
    } cases[] = { { { 100, 100 }, 50 }, { { 500, 400 }, 100 }, { { 100, 300 }, 100 } };
    int n = 0;
    for (const Case &c : cases) {
        // One view loads all the pictures in turn, so the zoom has to be worked out anew for each
        // file: the 50 of the first must not stay for the second.
        ASSERT_TRUE(view.LoadFile(WritePng(folder, u"p%1.png"_s.arg(++n), c.size)));
        view.ShowDocument();
        EXPECT_EQ(view.Viewer()->GetZoom(), c.zoom) << c.size.width() << "x" << c.size.height();
        EXPECT_TRUE(view.GearPanel()->isVisible());
    }

    // 5000 px at 300 dpi = 423 mm: A3 with the paper option, landscape
    QImage picture(5000, 3000, QImage::Format_RGB888);
    picture.fill(Qt::white);
    // Dots per metre, rounded by adding a half before the cut: 300 / 0.0254 is 11811.02, which
    // gives 11811.
    const int perMetre = int(300 / 0.0254 + 0.5);
    QFile tiff(folder + u"/big.tif"_s);
    ASSERT_TRUE(tiff.open(QIODevice::WriteOnly));
    WriteTiff(picture, tcLzw, perMetre, perMetre, &tiff);
    // QFile buffers its writes; closing puts the whole picture on disk before the view reads it.
    tiff.close();
    ASSERT_TRUE(view.LoadFile(tiff.fileName()));
    // one page in the engine, written as PDF: A3 with the paper option
    for (bool option : { true, false }) {
        // A new engine for each pass, so that the page count of one covers this print alone. The
        // pictures folder lasts until the end of the pass and is still there when the PDF is
        // written.
        TQKVPEngine engine;
        QTemporaryDir pictures;
        ASSERT_TRUE(view.PrintTo(engine, option, pictures.path()));
        ASSERT_EQ(engine.PageCount(), 1);
        int paper = 0;
        int orientation = 0;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(engine.GetPageFormat(1, paper, orientation, width, height));
        // Paper 8 is A3 and 9 is A4, as the page sizes in the PDF confirm. Without the option the
        // same picture is put on A4, although it is wider than that sheet.
        EXPECT_EQ(paper, option ? 8 : 9);
        EXPECT_EQ(orientation, 2);
        const QString pdf = folder + u"/out.pdf"_s;
        ASSERT_TRUE(SaveEngineAsPdf(engine, pdf, nullptr));
        QPdfDocument document;
        ASSERT_EQ(document.load(pdf), QPdfDocument::Error::None);
        // PDF sizes are in points of 1/72 inch: 420 mm / 25.4 * 72 is 1190.6 for A3 and 297 mm
        // gives 841.9 for A4, hence the tolerance of 1.
        EXPECT_NEAR(document.pagePointSize(0).width(), option ? 1191 : 842, 1);
        EXPECT_NEAR(document.pagePointSize(0).height(), option ? 842 : 595, 1);
    }
}

TEST(DokuStartViews, EncipheredProgramIsExportedWithItsFolderAndNotStarted)
{
    const QString folder = NewFolder();
    QDir().mkpath(folder + u"/prog/data"_s);
    WriteBytes(folder + u"/plain.exe"_s, "MZ program");
    WriteBytes(folder + u"/plain.dll"_s, "library");
    WriteBytes(folder + u"/plain.dat"_s, "settings");
    // The plain sources lie beside prog and not in it, so the folder to be exported holds
    // enciphered files alone.
    EncryptFile(folder + u"/plain.exe"_s, folder + u"/prog/setup.exe"_s, u"doc-key"_s);
    EncryptFile(folder + u"/plain.dat"_s, folder + u"/prog/data/x.dat"_s, u"doc-key"_s);
    TZubDokuForm::SetDocumentKeySource([](TZubDokuForm &) { return u"doc-key"_s; });
    QStringList messages;
    TFormStartBase::SetMessageSink([&](const QString &text) { messages << text; });
    const QString target = folder + u"/export"_s;
    QDir().mkpath(target);
    // The chooser answers in place of a dialog; an empty answer stands for a cancelled choice, as
    // used further down.
    TFormStartExt::SetFolderChooser([&](QWidget *) { return target; });
    QStringList opened;
    // The opener records the address and answers true, so nothing is really opened on the desktop.
    SetDokuShellOpener([&](const QUrl &url) { opened << url.toString(); return true; });

    TFormStartExt view;
    view.SetEncrypted(true);
    ASSERT_TRUE(view.LoadFile(folder + u"/prog/setup.exe"_s));
    EXPECT_TRUE(view.FileNameLabel()->text().endsWith(u"setup.exe"_s));
    // The export is done when click() returns, so the files can be read at once. Files in
    // subfolders keep their relative path and are deciphered too: prog/data/x.dat becomes
    // export/data/x.dat.
    view.StartButton()->click();
    EXPECT_EQ(ReadBytes(target + u"/setup.exe"_s), QByteArray("MZ program"));
    EXPECT_EQ(ReadBytes(target + u"/data/x.dat"_s), QByteArray("settings"));
    EXPECT_EQ(view.ExportedProgram(), target + u"/setup.exe"_s);
    // Asserted and not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(u"nicht gestartet"_s));
    EXPECT_TRUE(opened.isEmpty());

    // a cancelled folder choice does nothing
    TFormStartExt::SetFolderChooser([](QWidget *) { return QString(); });
    // The same view is clicked again, so the count stays at the one message of the first export.
    view.StartButton()->click();
    EXPECT_EQ(messages.size(), 1);

    // the open-with view hands a web address to the desktop without asking
    bool asked = false;
    TFormStartUnknown::SetSaveChooser([&](QWidget *, const QString &, const QString &) {
        asked = true;
        return QString();
    });
    TFormStartUnknown web;
    // The enciphered state has no bearing on a web address: it reaches the opener unchanged, and
    // no place to save is asked for.
    web.SetEncrypted(true);
    ASSERT_TRUE(web.LoadFile(u"http://example.invalid/manual"_s));
    web.StartButton()->click();
    EXPECT_FALSE(asked);
    EXPECT_EQ(opened, QStringList { u"http://example.invalid/manual"_s });

    // The hooks hold references to lists of this function and must be gone before it returns.
    TFormStartExt::SetFolderChooser({});
    TFormStartUnknown::SetSaveChooser({});
    TFormStartBase::SetMessageSink({});
    SetDokuShellOpener({});
    TZubDokuForm::SetDocumentKeySource({});
}

TEST(DokuOfficeView, NoticeOnceAndEncipheredCopyIsPrivate)
{
    const QString folder = NewFolder();
    WriteBytes(folder + u"/plain.xls"_s, "sheet");
    EncryptFile(folder + u"/plain.xls"_s, folder + u"/sheet.xls"_s, u"doc-key"_s);
    TZubDokuForm::SetDocumentKeySource([](TZubDokuForm &) { return u"doc-key"_s; });
    QStringList opened;
    SetDokuShellOpener([&](const QUrl &url) { opened << url.toLocalFile(); return true; });
    QString copy;
    {
        // The view lives in a block of its own, because its end is what removes the deciphered
        // copy.
        TFormOleContainer view;
        view.SetEncrypted(true);
        EXPECT_FALSE(view.CanPrint());
        EXPECT_TRUE(view.Tools()->isHidden());
        ASSERT_TRUE(view.LoadFile(folder + u"/sheet.xls"_s));
        view.ShowDocument();
        // Shown twice on purpose: the file may be handed to the desktop only once.
        view.ShowDocument();
        EXPECT_TRUE(view.Notice()->text().contains(u"Externe Anzeige"_s));
        ASSERT_EQ(opened.size(), 1);
        // The path is kept outside the block, since the view can no longer be asked once it is
        // gone.
        copy = view.PrivateCopy();
        EXPECT_EQ(opened.front(), copy);
        EXPECT_EQ(ReadBytes(copy), QByteArray("sheet"));
        // The bits left after the mask must be zero: neither the group nor others may read the
        // deciphered file.
        EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(copy));
    SetDokuShellOpener({});
    TZubDokuForm::SetDocumentKeySource({});
}

namespace
{

// A second of silence as 8 kHz mono 16-bit PCM.
QString WriteWav(const QString &path)
{
    const int rate = 8000;
    // Two bytes for each sample: 8000 samples make 16000 bytes, one second.
    const QByteArray samples(rate * 2, '\0');
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    // The numbers go out in the machine's own byte order; WAV wants the low byte first, which is
    // what little-endian machines write.
    auto u32 = [&](quint32 v) { out.write(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](quint16 v) { out.write(reinterpret_cast<const char *>(&v), 2); };
    out.write("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header and 16000 of sound give
    // 16036 in a file of 16044.
    u32(36 + samples.size());
    out.write("WAVEfmt ");
    // The format block is 16 bytes long: PCM, one channel, 8000 samples and 16000 bytes a second,
    // 2 bytes a sample, 16 bits. Each field's width and place is fixed by the format.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data");
    u32(samples.size());
    out.write(samples);
    WriteBytes(path, bytes);
    return path;
}

} // namespace

TEST(DokuMediaView, WithoutGStreamersPlugIns_NoPlayerIsMade_AndTheLogSaysWhy)
{
    // Has to equal this case's own suite and name. After a rename the filter would match nothing,
    // and the child's output would lack the texts looked for below.
    const QString filter
        = u"DokuMediaView.WithoutGStreamersPlugIns_NoPlayerIsMade_AndTheLogSaysWhy"_s;
    // The variable marks the child. Without this test the child would start a child of its own,
    // and so on.
    if (!qEnvironmentVariableIsSet("ZUB_TEST_NO_GSTREAMER_PLUGINS")) {
        // GStreamer reads its plug-in folders once per process: the view is
        // made in a child of this test program whose search path holds none.
        const QString empty = NewFolder();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ZUB_TEST_NO_GSTREAMER_PLUGINS"_s, u"1"_s);
        environment.insert(u"GST_PLUGIN_SYSTEM_PATH_1_0"_s, empty);
        environment.insert(u"GST_PLUGIN_PATH_1_0"_s, empty);
        // The registry is GStreamer's cache of plug-ins it has found; a file of its own keeps the
        // child off the user's list.
        environment.insert(u"GST_REGISTRY_1_0"_s, empty + u"/registry.bin"_s);
        // A media backend forced from outside could bypass GStreamer, so the child starts without
        // that choice.
        environment.remove(u"QT_MEDIA_BACKEND"_s);
        QProcess child;
        child.setProcessEnvironment(environment);
        // Log messages go to the error channel; merged, they are part of what readAll() returns.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { u"--gtest_filter="_s + filter });
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(u"sound and video documents are not played"_s))
            << output.toStdString();
        EXPECT_TRUE(output.contains(u"playbin"_s)) << output.toStdString();
        // The parent ends here; what follows runs in the child alone.
        return;
    }
    EXPECT_FALSE(TFormMultiMediaViewer::CanCreatePlayer());
    const QString folder = NewFolder();
    WriteBytes(folder + u"/clip.avi"_s, "not really");
    TFormMultiMediaViewer view;
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(view.LoadFile(folder + u"/clip.avi"_s));
    view.ShowDocument();
    // Without a player the view still loads and shows a file, but Player() is null, so callers
    // have to check it.
    EXPECT_EQ(view.Player(), nullptr);
    EXPECT_FALSE(view.PlayButton()->isEnabled());
    EXPECT_EQ(view.VideoCaption(), u"Für die Multimediadatei ist kein Treiber installiert"_s);
}

TEST(DokuMediaView, WithGStreamersPlugIns_ThePlayerIsMade)
{
    EXPECT_TRUE(TFormMultiMediaViewer::CanCreatePlayer())
        << "scripts/install-deps.sh installs GStreamer's base and good plug-ins";
    TFormMultiMediaViewer view;
    EXPECT_NE(view.Player(), nullptr);
}

TEST(DokuMediaView, ToolBarSitsAboveTheVideo)
{
    TFormMultiMediaViewer view;
    view.resize(400, 300);
    view.show();
    QWidget *main = view.VideoPanel()->parentWidget();
    ASSERT_NE(main->layout(), nullptr);
    // Runs the pending layout now, since no event loop pass has placed the widgets yet.
    main->layout()->activate();
    auto *bar = qobject_cast<QToolBar *>(view.PlayButton()->parent());
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->height(), 0);
    // QRect's bottom() is the last row inside: a bar of 30 rows at the top ends at 29 and the
    // panel may begin at 30.
    EXPECT_LE(bar->geometry().bottom(), view.VideoPanel()->geometry().top());
}

TEST(DokuMediaView, SoundPlaysToTheEndAndHiddenViewsWait)
{
    const QString folder = NewFolder();
    const QString wav = WriteWav(folder + u"/tone.wav"_s);

    // Never shown, so ShowDocument gets the sound ready without starting it: play is offered and
    // the mode stays Stopped.
    TFormMultiMediaViewer hidden;
    ASSERT_TRUE(hidden.LoadFile(wav));
    hidden.ShowDocument();
    EXPECT_EQ(hidden.Mode(), TFormMultiMediaViewer::TMode::Stopped);
    EXPECT_TRUE(hidden.PlayButton()->isEnabled());
    EXPECT_FALSE(hidden.StopButton()->isEnabled());
    // isHidden() and not isVisible(): in a window that is not shown isVisible() is false for every
    // child, whatever the view decided.
    EXPECT_FALSE(hidden.Progress()->isHidden());
    EXPECT_TRUE(hidden.VideoCaption().isEmpty());

    // The bytes are no sound at all; progress bar and caption follow from the ending, as with the
    // .avi below.
    WriteBytes(folder + u"/clip.mp3"_s, "not really");
    TFormMultiMediaViewer mp3;
    ASSERT_TRUE(mp3.LoadFile(folder + u"/clip.mp3"_s));
    mp3.ShowDocument();
    EXPECT_FALSE(mp3.Progress()->isHidden());
    EXPECT_TRUE(mp3.VideoCaption().isEmpty());

    WriteBytes(folder + u"/clip.avi"_s, "not really");
    TFormMultiMediaViewer avi;
    ASSERT_TRUE(avi.LoadFile(folder + u"/clip.avi"_s));
    avi.ShowDocument();
    EXPECT_TRUE(avi.Progress()->isHidden());
    EXPECT_EQ(avi.VideoCaption(), u"Videodatei"_s);

    TFormMultiMediaViewer shown;
    shown.resize(400, 300);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    ASSERT_TRUE(shown.LoadFile(wav));
    shown.ShowDocument();
    // Read without a pass of the event loop: the mode and the buttons change within ShowDocument
    // itself.
    EXPECT_EQ(shown.Mode(), TFormMultiMediaViewer::TMode::Playing);
    EXPECT_FALSE(shown.PlayButton()->isEnabled());
    EXPECT_TRUE(shown.StopButton()->isEnabled());
    // the end of the sound, or a missing decoder (reported), stops the player
    (void)QTest::qWaitFor([&] { return shown.Mode() == TFormMultiMediaViewer::TMode::Stopped; }, 60000);
    // The result of the wait is dropped, so this check is the one that reports a player which
    // never stopped.
    EXPECT_EQ(shown.Mode(), TFormMultiMediaViewer::TMode::Stopped);
    EXPECT_NE(shown.Player()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_TRUE(shown.PlayButton()->isEnabled());
    EXPECT_FALSE(shown.PauseButton()->isEnabled());
    EXPECT_FALSE(shown.StopButton()->isEnabled());
}
