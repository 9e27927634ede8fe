/*
 * Checks PDF output at three depths: the commands SaveAsPdf sends to a sink, the finished file as
 * Qt's PDF reader sees it, and the bytes AppendPdfOutline adds to an existing file. For the first,
 * a factory passed to SaveAsPdf returns a TRecordingSink, which turns calls into text lines that
 * are compared in order. For the second, SaveAsPdf runs without a factory and QPdfDocument loads
 * the result, with Outline flattening its bookmarks. Bookmarks are linked by key strings, a child
 * naming its parent's key. The temporary folder and the progress factory are shared by the whole
 * program, so the first is set before the tests and the second is put back after use.
 */
#include "print/zub_pdf_output.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "print/zub_pdf_outline.h"
#include "print/zub_print_progress.h"
#include "print/zub_vp_engine.h"
#include "print_test_fonts.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPainter>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace
{

// Other test programs running beside this one write into the shared
// temporary folder: the checks that PDF output leaves no temporary file
// behind need a folder of this program's own (read once, before any test).
class TPrivateTempFolder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Without a valid folder the variable would be set to an unusable path, so the set-up
        // stops here.
        ASSERT_TRUE(m_folder.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_folder.path()));
    }

private:
    // Removes the folder and its contents when the environment is destroyed.
    QTemporaryDir m_folder;
};

// Registered during static initialisation, hence before the tests are run. Googletest takes
// ownership of the environment and deletes it, so the plain new has no matching delete here. The
// pointer itself is not needed, only the registration.
[[maybe_unused]] ::testing::Environment *const g_privateTemp
    = ::testing::AddGlobalTestEnvironment(new TPrivateTempFolder);

// Writes down every command instead of a file.
class TRecordingSink : public TPdfSink
{
public:
    // The list belongs to the caller and must outlive the sink, because the sink is handed over to
    // SaveAsPdf while the commands are read afterwards.
    explicit TRecordingSink(QStringList &commands)
        : m_commands(commands)
    {
    }
    void NewPage(int width, int height) override
    {
        m_commands << u"NewPage %1 %2"_s.arg(width).arg(height);
    }
    // The four unnamed floats are not recorded. That the file exists can be checked only during
    // the call, since a temporary copy is gone once the save has finished; of its name just the
    // suffix goes into the command, as the rest may vary.
    void PrintPicture(const QString &fileName, float left, float top, float right, float bottom,
        float, float, float, float, int turn) override
    {
        pictureFiles.append(fileName);
        pictureTurns.append(turn);
        EXPECT_TRUE(QFileInfo::exists(fileName)) << fileName.toStdString();
        m_commands << u"PrintPicture .%1 %2 %3 %4 %5"_s.arg(QFileInfo(fileName).suffix())
                          .arg(left)
                          .arg(top)
                          .arg(right)
                          .arg(bottom);
    }
    // Colours are written as six hex digits, padded with zeros, so 0x112233 reads 112233.
    // PrintLine writes its colour in decimal instead, where the same value reads 1122867.
    void PrintBox(bool filled, int fillColor, int frameColor, int frameWidth, int left, int top,
        int right, int bottom) override
    {
        m_commands << u"PrintBox %1 %2 %3 %4 %5 %6 %7 %8"_s.arg(filled)
                          .arg(fillColor, 6, 16, QChar(u'0'))
                          .arg(frameColor, 6, 16, QChar(u'0'))
                          .arg(frameWidth)
                          .arg(left)
                          .arg(top)
                          .arg(right)
                          .arg(bottom);
    }
    // Of the position only the top is kept, and beside the commands rather than in them. Expected
    // lines therefore need no coordinates that depend on font metrics, and runs of two layouts can
    // be compared as plain text.
    void PrintText(float, float y, float, float, float, float, const QStringList &fontNames,
        float fontHeight, float escapement, bool bold, bool, bool, bool, int color,
        const QString &text) override
    {
        if (textTops)
            textTops->append(y);
        // Overwritten by every run, so it holds the fonts of the last one.
        fonts = fontNames;
        m_commands << u"PrintText %1 h%2 e%3 b%4 %5"_s.arg(text)
                          .arg(fontHeight)
                          .arg(escapement)
                          .arg(bold)
                          .arg(color, 6, 16, QChar(u'0'));
    }
    void PrintLine(int color, int width, int x1, int y1, int x2, int y2) override
    {
        m_commands << u"PrintLine %1 %2 %3 %4 %5 %6"_s.arg(color).arg(width).arg(x1).arg(y1).arg(x2).arg(
            y2);
    }
    void AddBookMark(const QString &parentKey, const QString &key, const QString &title,
        int pageIndex) override
    {
        m_commands << u"AddBookMark '%1' '%2' %3 %4"_s.arg(parentKey, key, title).arg(pageIndex);
    }
    void CloseFile() override { m_commands << u"CloseFile"_s; }

    QStringList pictureFiles;
    QList<int> pictureTurns;
    QStringList fonts;
    // where set, the top of every text run in the order written
    QList<float> *textTops = nullptr;

private:
    QStringList &m_commands;
};

// Stands in for the user at the progress dialog: cancels at the given
// check.
class TCancellingProgress : public IPrintProgress
{
public:
    explicit TCancellingProgress(int cancelAt)
        : m_cancelAt(cancelAt)
    {
    }
    void Start(const QString &, const QString &, int) override {}
    void SetPosition(int, const QString &status) override { statuses.append(status); }
    // Counts its own calls: with 2 the first check returns false, the second and later ones true.
    bool CheckCancel() override { return ++m_checks >= m_cancelAt; }
    // Static because the factory hands the object over to the code under test, and the texts must
    // still be there afterwards. They add up over several saves, so a test clears them first.
    static inline QStringList statuses;

private:
    int m_cancelAt;
    int m_checks = 0;
};

QStringList TempFiles()
{
    // Comparing the lists before and after a save means nothing if other programs write into the
    // same folder, so it is confirmed at every call that the private one is in use.
    EXPECT_TRUE(QDir(GetTempDir()) == QDir(qEnvironmentVariable("TMPDIR")))
        << GetTempDir().toStdString() << " is not this program's own temporary folder";
    return QDir(GetTempDir()).entryList(QDir::Files);
}

QStringList Record(const TQKVPEngine &engine, TRecordingSink **sinkOut = nullptr)
{
    QStringList commands;
    const QString target = zubtest::NewFolder() + u"/out.pdf"_s;
    // The factory ignores the file name it is given, so the recording writes no PDF. The expected
    // true means that the save ran to its end and was not cancelled.
    EXPECT_TRUE(SaveAsPdf(engine, target, u"test"_s, [&](const QString &) {
        auto sink = std::make_unique<TRecordingSink>(commands);
        if (sinkOut)
            *sinkOut = sink.get();
        // Ownership goes to SaveAsPdf with this return. The raw pointer handed out through sinkOut
        // does not keep the sink alive.
        return sink;
    }));
    return commands;
}

// The bookmarks of a PDF as "level title page" lines, depth first.
QStringList Outline(QPdfDocument &document)
{
    QPdfBookmarkModel model;
    model.setDocument(&document);
    QStringList lines;
    // A std::function, because the lambda calls itself and needs a name to capture. An entry's
    // line is added before its children are visited, which puts parents ahead of them.
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            lines << u"%1 %2 %3"_s.arg(index.data(int(QPdfBookmarkModel::Role::Level)).toInt())
                         .arg(index.data(int(QPdfBookmarkModel::Role::Title)).toString())
                         .arg(index.data(int(QPdfBookmarkModel::Role::Page)).toInt());
            walk(index);
        }
    };
    // The invalid index is the model's root, whose rows are the top-level bookmarks.
    walk(QModelIndex());
    return lines;
}

} // namespace

TEST(PdfOutput, CommandsFollowThePagesInOrder)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.PenWidth = 2;
    engine.PenColor = QColor(0x11, 0x22, 0x33);
    engine.WriteLine(1, 2, 3, 4);
    engine.BoxTransparent = 0;
    engine.BrushColor = QColor(0xAA, 0xBB, 0xCC);
    engine.WriteBox(10, 20, 30, 40);
    engine.NewPage();
    // The orientation is changed after NewPage and applies to the second page: the first stays
    // 2100 by 2970, the second becomes 2970 by 2100.
    engine.SetOrientation(2);
    engine.FontName = printtest::ShippedFontFamily();
    engine.FontColor = Qt::red;
    engine.TextAngle = 900;
    engine.FontBold = true;
    engine.WriteText(100, 100, 1000, 1000, u"ab"_s, 0, 0, false, 1);
    const QStringList commands = Record(engine);
    // The text angle of 900 tenths of a degree reaches the sink as -90 degrees, with its sign
    // turned, and the font height arrives negative. Neither page has a closing command; CloseFile
    // comes once, at the end.
    EXPECT_EQ(commands,
        QStringList({ u"NewPage 2100 2970"_s, u"PrintLine 1122867 2 1 2 3 4"_s,
            u"PrintBox 1 aabbcc 112233 2 10 20 30 40"_s, u"NewPage 2970 2100"_s,
            u"PrintText ab h-36 e-90 b1 ff0000"_s, u"CloseFile"_s }));
}

TEST(PdfOutput, PicturesGoAsTemporaryFilesAndMissingOnesAsTwoLines)
{
    const QString folder = zubtest::NewFolder();
    const QString drawing = folder + u"/drawing.png"_s;
    // The pixels are left unset on purpose of no one: the recording sink looks at the file's name
    // and existence, not at its contents.
    QImage(8, 4, QImage::Format_RGB32).save(drawing);
    TQKVPEngine engine;
    engine.BeginDocument();
    QImage pic(4, 4, QImage::Format_ARGB32);
    pic.fill(Qt::blue);
    engine.AddNamedGraphic(u"pic"_s, pic, 10, 10);
    engine.FontName = printtest::ShippedFontFamily();
    // The name between the # signs is replaced by the graphic registered above, which splits the
    // text into three commands: the run A, the picture and the run B.
    engine.WriteTextWithPictures(0, 0, 1000, 200, u"A#pic#B"_s, 0, 0, false, 1);
    engine.WritePicture(100, 300, 500, 500, drawing, 16);
    engine.WritePicture(10, 20, 110, 70, folder + u"/deleted.tif"_s, 16);
    // Taken after the document is built and right before the save, so a difference at the end can
    // come only from the save.
    const QStringList before = TempFiles();

    QStringList commands;
    SaveAsPdf(engine, folder + u"/out.pdf"_s, u"test"_s, [&](const QString &) {
        return std::make_unique<TRecordingSink>(commands);
    });
    // NewPage, the run A, its picture, the run B, the drawing, the two lines of the missing
    // picture and CloseFile make eight. The check is an ASSERT because the indexing below relies
    // on it.
    ASSERT_EQ(commands.size(), 8) << commands.join(u'\n').toStdString();
    EXPECT_TRUE(commands[1].startsWith(u"PrintText A "_s));
    // the picture is one character height (3.6 mm) square, after the "A"
    EXPECT_TRUE(commands[2].startsWith(u"PrintPicture .png "_s)) << commands[2].toStdString();
    // Drops the command and the suffix and leaves left, top, right and bottom.
    const QStringList edges = commands[2].split(u' ').mid(2);
    ASSERT_EQ(edges.size(), 4);
    EXPECT_FLOAT_EQ(edges[2].toFloat() - edges[0].toFloat(), 36);
    EXPECT_FLOAT_EQ(edges[3].toFloat() - edges[1].toFloat(), 36);
    EXPECT_TRUE(commands[3].startsWith(u"PrintText B "_s));
    EXPECT_EQ(commands[4], u"PrintPicture .png 100 300 500 500"_s);
    // The two diagonals of the rectangle from 10,20 to 110,70, in black and one unit wide. Unlike
    // the page drawn on a canvas, there is no frame around them.
    EXPECT_EQ(commands[5], u"PrintLine 0 1 10 20 110 70"_s);
    EXPECT_EQ(commands[6], u"PrintLine 0 1 10 70 110 20"_s);
    // no temporary copy stays behind
    EXPECT_EQ(TempFiles(), before);
}

// Which runs of a clipped text reach the file: a clip from 100 to 200, the
// font an em of 20 (runs hang from their tops).
struct ClippedRunCase {
    const char *name;
    // Units are those of the page, with y growing downwards, so a larger top lies further down.
    float top;
    float clipTop;
    float clipBottom;
    float escapement;
    bool clippedAway;
};

class PdfTextRunClip : public testing::TestWithParam<ClippedRunCase>
{
};

TEST_P(PdfTextRunClip, RunOutsideItsClipIsLeftOut)
{
    const ClippedRunCase &c = GetParam();
    // The height is passed negative, as the sink receives it, and its size is the em. Below, a run
    // is dropped once its top less one em reaches the clip's bottom: 215 - 20 = 195 stays, 220 -
    // 20 = 200 goes. Above, it is dropped once its top plus three ems does not pass the clip's
    // top: 45 + 60 = 105 stays, 40 + 60 = 100 goes. Turned text is kept wherever its top lies, and
    // a clip of 0 to 0 means that there is none.
    EXPECT_EQ(
        TextRunIsClippedAway(c.top, c.clipTop, c.clipBottom, -20, c.escapement), c.clippedAway);
}

// The closing lambda names each case after its name field. Googletest needs such names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Runs, PdfTextRunClip,
    testing::Values(ClippedRunCase { "Inside", 120, 100, 200, 0, false },
        // its glyphs may reach into the clip from up to an em above it
        ClippedRunCase { "JustBelow", 215, 100, 200, 0, false },
        ClippedRunCase { "AnEmBelow", 220, 100, 200, 0, true },
        ClippedRunCase { "FarBelow", 5000, 100, 200, 0, true },
        ClippedRunCase { "JustAbove", 45, 100, 200, 0, false },
        ClippedRunCase { "ThreeEmsAbove", 40, 100, 200, 0, true },
        ClippedRunCase { "FarAbove", -3000, 100, 200, 0, true },
        ClippedRunCase { "TurnedFarBelow", 5000, 100, 200, 90, false },
        ClippedRunCase { "WithoutClip", 5000, 0, 0, 0, false }),
    [](const testing::TestParamInfo<ClippedRunCase> &info) { return info.param.name; });

// A long wrapped text in a box one line high, low on a tall page: the
// runs that reach the file are those of the text laid out in full whose
// glyphs may show in the box, and only those.
TEST(PdfOutput, WrappedTextKeepsOnlyTheLinesItsBoxShows)
{
    // Counting from 1 to 400 makes the wrapped lines differ from one another, so equal lists prove
    // that the right lines were kept and not merely the right number.
    QStringList numbers;
    for (int i = 1; i <= 400; ++i)
        numbers << QString::number(i);
    const QString text = numbers.join(u", "_s);
    constexpr int BoxTop = 6000;
    constexpr int ShownBottom = BoxTop + 40;
    // Both calls use the same text, font and width of 500 units, so the lines break at the same
    // places and only the bottom edge of the box differs.
    const auto runs = [&](int bottom, QList<float> &tops) {
        TQKVPEngine engine;
        engine.BeginDocument();
        // The page must reach beyond 8900, the bottom of the taller box.
        engine.SetPageHeight(9000);
        engine.FontName = printtest::ShippedFontFamily();
        engine.WriteText(100, BoxTop, 600, bottom, text, 0, 0, true, 1);
        QStringList commands;
        const QString target = zubtest::NewFolder() + u"/out.pdf"_s;
        EXPECT_TRUE(SaveAsPdf(engine, target, u"test"_s, [&](const QString &) {
            auto sink = std::make_unique<TRecordingSink>(commands);
            sink->textTops = &tops;
            return sink;
        }));
        return commands.filter(u"PrintText"_s);
    };
    QList<float> allTops;
    QList<float> shownTops;
    const QStringList all = runs(8900, allTops);
    const QStringList shown = runs(ShownBottom, shownTops);
    ASSERT_GT(all.size(), 20) << "the text wraps into many lines";
    ASSERT_EQ(allTops.size(), all.size());
    // the font of 10 points is 36 tenth-millimetres high
    constexpr float Em = 36;
    QStringList expected;
    for (qsizetype i = 0; i < all.size(); ++i) {
        // The counterpart of the rule for dropping runs: with the box from 6000 to 6040 and an em
        // of 36, tops above 5892 and below 6076 are kept. The tops come from the full layout, so
        // the expectation does not depend on the shortened one.
        if (allTops[i] - Em < ShownBottom && allTops[i] + 3 * Em > BoxTop)
            expected << all[i];
    }
    ASSERT_FALSE(expected.isEmpty());
    // Guards against a rule that keeps nearly everything, which would satisfy the comparison
    // without cutting anything.
    EXPECT_LT(expected.size(), all.size() / 4);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(shown.value(0).startsWith(u"PrintText 1, 2, "_s)) << shown.value(0).toStdString();
}

TEST(PdfOutput, BookmarksOfMissingPagesAreLeftOutButNotTheirChildren)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.NewPage();
    engine.NewPage();
    TQKVPBookMark &root = engine.BookMarks();
    // AddChild returns the new bookmark, so the chained call nests Inner below First.
    root.AddChild(u"First"_s, 0)->AddChild(u"Inner"_s, 2);
    // There are three pages, indexes 0 to 2, so index 5 has no page.
    TQKVPBookMark *beyond = root.AddChild(u"Beyond"_s, 5);
    beyond->AddChild(u"Kept"_s, 1);
    const QStringList commands = Record(engine);
    // The first three commands are the pages. A key is the path of positions from the root, so
    // Kept is ';1;0' and still names ';1' as its parent, although no command was sent for that
    // one. Finding another place for such a child is left to whoever builds the outline.
    EXPECT_EQ(commands.mid(3),
        QStringList({ u"AddBookMark '' ';0' First 0"_s, u"AddBookMark ';0' ';0;0' Inner 2"_s,
            u"AddBookMark ';1' ';1;0' Kept 1"_s, u"CloseFile"_s }));
}

TEST(PdfOutput, FileReadsBackWithPageSizesTextFallbackAndOutline)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.SetPaper(9);
    engine.FontName = printtest::ShippedFontFamily();
    engine.FontSize = 12;
    // Mixes Latin letters with umlauts, the euro sign and Chinese characters, which one font need
    // not cover.
    engine.WriteText(200, 200, 1800, 400, u"Größe € 中文"_s, 0, 0, false, 1);
    engine.PenWidth = 3;
    engine.WriteBox(150, 150, 1850, 450);
    engine.NewPage();
    engine.SetOrientation(2);
    engine.WriteText(200, 200, 2700, 400, u"Second page"_s, 0, 0, false, 1);
    TQKVPBookMark &root = engine.BookMarks();
    TQKVPBookMark *chapter = root.AddChild(u"Chapter"_s, 0);
    chapter->AddChild(u"Section"_s, 1);
    // Index 9 is beyond the two pages, so this bookmark is dropped while its child, on page 1, is
    // kept.
    root.AddChild(u"Gone"_s, 9)->AddChild(u"Orphan"_s, 1);

    const QString file = zubtest::NewFolder() + u"/document.pdf"_s;
    ASSERT_TRUE(SaveAsPdf(engine, file, u"test"_s));
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(document.pageCount(), 2);
    // A4 is 210 by 297 mm, which is 595.3 by 841.9 points; the tolerance of 1 allows for rounding.
    // On the second page the two values are swapped.
    EXPECT_NEAR(document.pagePointSize(0).width(), 595, 1);
    EXPECT_NEAR(document.pagePointSize(0).height(), 842, 1);
    EXPECT_NEAR(document.pagePointSize(1).width(), 842, 1);
    EXPECT_NEAR(document.pagePointSize(1).height(), 595, 1);
    // Read from the file's text and not from its look, so the glyphs must also lead back to the
    // right characters.
    const QString text = document.getAllText(0).text();
    EXPECT_TRUE(text.contains(u"Größe €"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"中文"_s)) << text.toStdString();
    EXPECT_TRUE(document.getAllText(1).text().contains(u"Second page"_s));
    // the orphan hangs at the top level: its parent was not sent
    EXPECT_EQ(Outline(document),
        QStringList({ u"0 Chapter 0"_s, u"1 Section 1"_s, u"0 Orphan 1"_s }));
}

// A picture without a clip of its own is drawn whole into the file.
TEST(PdfOutput, PictureIsDrawnIntoTheFile)
{
    const QString folder = zubtest::NewFolder();
    const QString drawing = folder + u"/blue.png"_s;
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(drawing));
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.SetPaper(9);
    // 400 by 200 units have the picture's own 2:1 shape, so it fills the rectangle and leaves no
    // margin.
    engine.WritePicture(100, 300, 500, 500, drawing, 16);
    const QString file = folder + u"/picture.pdf"_s;
    ASSERT_TRUE(SaveAsPdf(engine, file, u"test"_s));
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    // A4 at one pixel a millimetre: the picture covers 10..50 × 30..50
    const QImage page = document.render(0, QSize(210, 297));
    ASSERT_FALSE(page.isNull());
    // The centre of the picture, away from edges that scaling may blur. The bounds are loose
    // because the colour passes through the file and the renderer.
    const QColor middle = page.pixelColor(30, 40);
    EXPECT_GT(middle.blue(), 200) << middle.name().toStdString();
    EXPECT_LT(middle.red(), 60) << middle.name().toStdString();
    EXPECT_NE(page.pixelColor(100, 200), middle) << "nothing beside it";
}

TEST(PdfOutput, CancelLeavesAClosedFileWithThePagesSoFar)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.FontName = printtest::ShippedFontFamily();
    engine.WriteText(100, 100, 1000, 300, u"one"_s, 0, 0, false, 1);
    engine.NewPage();
    engine.WriteText(100, 100, 1000, 300, u"two"_s, 0, 0, false, 1);
    engine.BookMarks().AddChild(u"Start"_s, 0);
    // the user presses Cancel while the second page is due
    SetPrintProgressFactory([] { return std::make_unique<TCancellingProgress>(2); });
    // Texts left by an earlier save would otherwise stand before the ones expected here.
    TCancellingProgress::statuses.clear();
    const QStringList before = TempFiles();
    const QString file = zubtest::NewFolder() + u"/cancelled.pdf"_s;
    const bool complete = SaveAsPdf(engine, file, u"test"_s);
    // The factory holds for the whole program. It is put back before the checks, since an ASSERT
    // that fails would leave the test and let the cancelling object reach later ones.
    SetPrintProgressFactory({});
    EXPECT_FALSE(complete);
    // The status of page 2 is announced before the check that cancels it, so both texts appear
    // although only one page is written.
    EXPECT_EQ(TCancellingProgress::statuses, QStringList({ u"Seite 1 bis 2"_s, u"Seite 2 bis 2"_s }));
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), 1);
    // The bookmark points to page 0, which is in the file, yet a cancelled save writes no outline.
    EXPECT_TRUE(Outline(document).isEmpty());
    EXPECT_EQ(TempFiles(), before);
}

TEST(PdfOutput, TargetThatCannotBeWrittenRaises)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    // A plain file stands where the path needs a folder, so creating the target fails whatever
    // rights the user has.
    const QString blocker = zubtest::NewFolder() + u"/file"_s;
    zubtest::WriteBytes(blocker, "x");
    try {
        SaveAsPdf(engine, blocker + u"/out.pdf"_s, u"test"_s);
        FAIL() << "no error";
    } catch (const QKException &e) {
        // Only the fixed start of the message is compared, as the folder's name changes from run
        // to run.
        EXPECT_TRUE(e.WideMessage().startsWith(u"Datei kann nicht erstellt werden: "_s))
            << e.WideMessage().toStdString();
    }
    // Has the header of a PDF but neither a trailer nor a startxref to begin from.
    QByteArray garbage("%PDF-1.4\nnothing here\n");
    EXPECT_THROW(AppendPdfOutline(garbage, { { QString(), u";0"_s, u"x"_s, 0 } }), QKException);
    // a trailer whose dictionary runs to the end of the file without closing
    QByteArray cut("%PDF-1.4\ntrailer\n<< /Size 3 /Root 1 0 R\nstartxref\n9\n%%EOF\n");
    EXPECT_THROW(AppendPdfOutline(cut, { { QString(), u";0"_s, u"x"_s, 0 } }), QKException);
}

namespace
{

// A file of Qt's PDF writer with three pages; the cross-reference offset
// after "startxref" spoilt (same length, pointing at the file's start) when
// asked, so that the objects must be found by their headers.
QString ThreePagePdf(bool spoilCrossReference)
{
    const QString file = zubtest::NewFolder() + u"/pages.pdf"_s;
    {
        // The inner block ends the painter first and then the writer, in reverse order of their
        // declaration. That completes the file before it is read below.
        QPdfWriter writer(file);
        QPainter painter(&writer);
        for (int page = 0; page < 3; ++page) {
            // The writer starts with a page already open, so a break is needed only from the
            // second page on.
            if (page > 0)
                writer.newPage();
            painter.drawText(QPointF(100, 100), u"page %1"_s.arg(page + 1));
        }
    }
    if (spoilCrossReference) {
        QByteArray bytes = zubtest::ReadBytes(file);
        // 10 is the length of the searched text with its line end, so the replacement starts at
        // the first digit. The last occurrence is taken because the valid offset stands at the end
        // of the file.
        const qsizetype at = bytes.lastIndexOf("startxref\n") + 10;
        const qsizetype end = bytes.indexOf('\n', at);
        // As many zeros as there were digits, so nothing else in the file moves: 12345 would
        // become 00000.
        bytes.replace(at, end - at, QByteArray(end - at, '0'));
        zubtest::WriteBytes(file, bytes);
    }
    return file;
}

struct OutlineOnFileCase {
    const char *name;
    bool spoilCrossReference;
};

class PdfOutlineOnFile : public testing::TestWithParam<OutlineOnFileCase>
{
};

// The outline appended to the file itself (read in pieces) reads back as
// the bookmarks, with the file's own table or by the objects' headers.
TEST_P(PdfOutlineOnFile, OutlineIsAppendedToTheFile)
{
    const QString file = ThreePagePdf(GetParam().spoilCrossReference);
    {
        // Opened for reading too, because the existing structure has to be found before anything
        // is appended. The block closes the file before it is loaded again.
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadWrite));
        // Page indexes count from 0, so 2 is the last page and 7 does not exist; that entry must
        // be missing afterwards. The child's key is ';0;1' although there is no ';0;0': entries
        // are linked by their parent's key, and gaps in the numbering do not matter.
        AppendPdfOutline(pdf,
            { { QString(), u";0"_s, u"Erste"_s, 0 }, { u";0"_s, u";0;1"_s, u"Dritte"_s, 2 },
                { QString(), u";1"_s, u"Fehlt"_s, 7 } });
    }
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_EQ(Outline(document), QStringList({ u"0 Erste 0"_s, u"1 Dritte 2"_s }));
}

// Applies to every test of the suite, including the one defined further down, so both run with an
// intact and a spoilt offset.
INSTANTIATE_TEST_SUITE_P(Tables, PdfOutlineOnFile,
    testing::Values(OutlineOnFileCase { "ItsOwnTable", false },
        OutlineOnFileCase { "ObjectsFoundByTheirHeaders", true }),
    [](const testing::TestParamInfo<OutlineOnFileCase> &info) { return info.param.name; });

} // namespace

namespace
{

struct OutlineEntriesCase {
    const char *name;
    std::vector<TPdfOutlineEntry> entries;
};

std::vector<TPdfOutlineEntry> ManyOutlineEntries()
{
    std::vector<TPdfOutlineEntry> entries;
    for (int i = 0; i < 3000; ++i) {
        // The first ten entries are the top level, the rest spread over them. Entry 823 gets the
        // parent ';3', the key ';3;823' and the title 'Baugruppe 123', since 823 % 700 = 123.
        // Entry 123 has that title too, so repeated texts must come back at each place they were
        // used.
        const QString parent = i < 10 ? QString() : u";%1"_s.arg(i % 10);
        entries.push_back({ parent, parent + u";"_s + QString::number(i),
            u"Baugruppe "_s + QString::number(i % 700), i });
    }
    return entries;
}

class PdfOutlineEntriesKept : public testing::TestWithParam<OutlineEntriesCase>
{
};

// The entries read back as they were added, texts kept once each among
// texts that are numbers, empty, long or beyond the Latin letters.
TEST_P(PdfOutlineEntriesKept, ReadBackAsAdded)
{
    TPdfOutlineEntries kept;
    for (const TPdfOutlineEntry &entry : GetParam().entries)
        kept.Add(entry.ParentKey, entry.Key, entry.Title, entry.PageIndex);
    // An ASSERT, because the loop below uses the same index for both lists.
    ASSERT_EQ(kept.Count(), int(GetParam().entries.size()));
    EXPECT_EQ(kept.IsEmpty(), GetParam().entries.empty());
    for (int i = 0; i < kept.Count(); ++i) {
        const TPdfOutlineEntry &given = GetParam().entries[size_t(i)];
        const TPdfOutlineEntry back = kept.At(i);
        EXPECT_EQ(back.ParentKey, given.ParentKey) << i;
        EXPECT_EQ(back.Key, given.Key) << i;
        EXPECT_EQ(back.Title, given.Title) << i;
        EXPECT_EQ(back.PageIndex, given.PageIndex) << i;
    }
    // The same object must report itself empty again after it has been filled.
    kept.Clear();
    EXPECT_TRUE(kept.IsEmpty());
}

// The last list gathers awkward texts: a title of 70001 characters, longer than a 16-bit length
// can express, a character outside the 16-bit range, which QString stores as two units, and
// '0012', which must not come back as 12. A page index of -1 and an empty key and title have to
// survive as well.
INSTANTIATE_TEST_SUITE_P(Lists, PdfOutlineEntriesKept,
    testing::Values(OutlineEntriesCase { "Empty", {} },
        OutlineEntriesCase { "One", { { QString(), u";0"_s, u"Erste"_s, 0 } } },
        OutlineEntriesCase { "Many", ManyOutlineEntries() },
        OutlineEntriesCase { "LongAndNonLatinTitles",
            { { QString(), u";0"_s, QString(70000, u'x') + u"y"_s, 1 },
                { u";0"_s, u";0;0"_s, u"Größe 中文 𝄞 Ελληνικά"_s, -1 },
                { u";0"_s, u";0;1"_s, u"0012"_s, 2 }, { u";0"_s, u";0;2"_s, u"17"_s, 3 },
                { u";0;2"_s, QString(), QString(), 4 } } }),
    [](const testing::TestParamInfo<OutlineEntriesCase> &info) { return info.param.name; });

// A long outline, three levels deep, written in many pieces: every entry
// reads back in its place, and one whose page the file lacks passes its
// children to its nearest given ancestor. The file's own bytes stay.
TEST_P(PdfOutlineOnFile, LongOutlineReadsBackInItsPlaces)
{
    const QString file = ThreePagePdf(GetParam().spoilCrossReference);
    // Kept to prove later that the update left these bytes alone, and to tell where it begins.
    const QByteArray before = zubtest::ReadBytes(file);
    std::vector<TPdfOutlineEntry> entries;
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        const QString top = u";"_s + QString::number(i);
        entries.push_back({ QString(), top, u"Kapitel %1 Größe 中文"_s.arg(i), i % 3 });
        expected << u"0 Kapitel %1 Größe 中文 %2"_s.arg(i).arg(i % 3);
        for (int j = 0; j < 10; ++j) {
            const QString middle = top + u";"_s + QString::number(j);
            // The second group of every chapter points to page 7 of a file with three pages. Its
            // ten parts are then expected one level higher, in the place where the group would
            // have stood, between the first group and the third.
            const bool missing = j == 1;
            entries.push_back({ top, middle, u"Gruppe %1.%2"_s.arg(i).arg(j), missing ? 7 : j % 3 });
            if (!missing)
                expected << u"1 Gruppe %1.%2 %3"_s.arg(i).arg(j).arg(j % 3);
            for (int k = 0; k < 10; ++k) {
                entries.push_back({ middle, middle + u";"_s + QString::number(k),
                    u"Teil %1.%2.%3"_s.arg(i).arg(j).arg(k), k % 3 });
                expected << u"%1 Teil %2.%3.%4 %5"_s.arg(missing ? 1 : 2).arg(i).arg(j).arg(k).arg(
                    k % 3);
            }
        }
    }
    {
        QFile pdf(file);
        ASSERT_TRUE(pdf.open(QIODevice::ReadWrite));
        AppendPdfOutline(pdf, entries);
    }
    const QByteArray after = zubtest::ReadBytes(file);
    // The update has to add more than 128 KiB, which makes sure that the outline really is a long
    // one.
    EXPECT_GT(after.size(), before.size() + 2 * 64 * 1024);
    EXPECT_TRUE(after.startsWith(before));
    // the update's table: entries of 20 bytes, each at the start of its
    // object, and the file's end names the table
    const qsizetype xref = after.lastIndexOf("\nxref\n") + 1;
    // Stops the test if the last table found is the file's own or if there is none, as the search
    // then gives 0. The word startxref is not mistaken for a table, because a line end must stand
    // before xref.
    ASSERT_GT(xref, before.size());
    // Skips the five bytes of 'xref' and its line end. The line after it gives the first object
    // number and the number of entries.
    const qsizetype headEnd = after.indexOf('\n', xref + 5);
    const QList<QByteArray> head = after.mid(xref + 5, headEnd - xref - 5).split(' ');
    ASSERT_EQ(head.size(), 2);
    const int first = head.at(0).toInt();
    const int count = head.at(1).toInt();
    // 20 chapters, 200 groups and 2000 parts make 2220 entries. Without the 20 missing groups 2200
    // remain, and two further objects, one being the outline itself, bring the table to 2202.
    EXPECT_EQ(count, int(entries.size()) - 20 + 2);
    for (int n = 0; n < count; ++n) {
        // Ten digits of offset, a space, five of generation, a space, the letter n and a two-byte
        // line end make 20 bytes, so entry n can be reached by multiplication.
        const QByteArray entry = after.mid(headEnd + 1 + qsizetype(n) * 20, 20);
        ASSERT_TRUE(entry.endsWith(" 00000 n \n")) << n << ' ' << entry.toStdString();
        const qint64 offset = entry.left(10).toLongLong();
        // Object numbers run on without a gap from the first, so the n-th offset must lead to the
        // header of object first + n.
        EXPECT_TRUE(after.mid(offset).startsWith(QByteArray::number(first + n) + " 0 obj\n<<")) << n;
    }
    EXPECT_TRUE(after.mid(headEnd + 1 + qsizetype(count) * 20).startsWith("trailer\n"));
    // each node counts its descendants: the outline all 2200, a chapter its 9
    // groups with their 90 parts and the 10 parts of the missing group, a
    // group its 10 parts
    const QByteArray update = after.mid(before.size());
    EXPECT_EQ(update.count("/Type /Outlines /First "), 1);
    EXPECT_TRUE(update.contains(" /Count 2200 >>")) << update.left(300).toStdString();
    EXPECT_EQ(update.count(" /Count 109 >>"), 20);
    EXPECT_EQ(update.count(" /Count 10 >>"), 20 * 9);
    // 1 + 20 + 180 = 201 counts in total, which shows that the parts, having no children, carry
    // none.
    EXPECT_EQ(update.count(" /Count "), 1 + 20 + 20 * 9);
    EXPECT_TRUE(after.endsWith("startxref\n" + QByteArray::number(xref) + "\n%%EOF\n"));
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_EQ(Outline(document), expected);
}

// A file that takes no more bytes: the outline's failure is raised.
TEST(PdfOutline, FileThatCannotBeWrittenRaises)
{
    const QString file = ThreePagePdf(false);
    QFile pdf(file);
    // Reading works and writing fails, so the file is understood first and the error arises only
    // when the outline is to be added.
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    try {
        AppendPdfOutline(pdf, { { QString(), u";0"_s, u"Erste"_s, 0 } });
        FAIL() << "no error";
    } catch (const QKException &e) {
        EXPECT_TRUE(e.WideMessage().startsWith(
            u"PDF-Datei: das Inhaltsverzeichnis kann nicht geschrieben werden"_s))
            << e.WideMessage().toStdString();
    }
}

} // namespace
