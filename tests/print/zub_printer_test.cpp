/*
 * Checks how printer settings are kept in setup files and how a document goes to a printer page by
 * page. The setup file tests write files, some built byte by byte around a Windows DEVMODE, and
 * read them back. The PrinterOutput tests put a recording backend and a scripted progress dialog
 * in place, print a list of page formats and compare the log. Backend and progress factory are
 * global, so they are set before printing and taken back afterwards. The last two tests print real
 * PDF files through Qt and measure the pages.
 */
#include "print/widgets/zub_engine_output.h"
#include "print/widgets/zub_qt_printer_backend.h"
#include "print/zub_paper_sizes.h"
#include "print/zub_print_job.h"
#include "print/zub_print_progress.h"
#include "print/zub_printer_backend.h"
#include "print/zub_printer_setup_file.h"
#include "print/zub_vp_engine.h"

#include "print_test_backend.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace
{

// A Windows DEVMODE with orientation and paper set: 8-bit (156 bytes) or
// wide (220 bytes), as the published structure lays them out.
QByteArray WindowsDevMode(const QString &name, bool wide, int orientation, int paper)
{
    // The device name has room for 32 characters, in 8-bit or 16-bit units. The fields after it
    // are addressed from its end, so the same offsets serve both forms.
    const int nameBytes = wide ? 64 : 32;
    // The zeros end the name and stand for all fields not set below. The name has to be shorter
    // than 32 characters, or it would run into the fields behind it.
    QByteArray block(wide ? 220 : 156, '\0');
    for (int i = 0; i < name.size(); ++i) {
        if (wide)
            qToLittleEndian<quint16>(name.at(i).unicode(), block.data() + i * 2);
        else
            block[i] = char(name.at(i).toLatin1());
    }
    char *fixed = block.data() + nameBytes;
    qToLittleEndian<quint16>(0x0401, fixed); // dmSpecVersion
    // The full size of the block, which a reader can hold against the bytes it really has; a block
    // cut short later still carries this number.
    qToLittleEndian<quint16>(quint16(block.size()), fixed + 4); // dmSize
    qToLittleEndian<quint16>(0, fixed + 6); // dmDriverExtra
    qToLittleEndian<quint32>(0x1 | 0x2, fixed + 8); // dmFields: orientation, paper size
    qToLittleEndian<qint16>(qint16(orientation), fixed + 12); // dmOrientation
    qToLittleEndian<qint16>(qint16(paper), fixed + 14); // dmPaperSize
    return block;
}

// The file name is fixed, so a second call with the same folder writes to the same path, and the
// first file has to be read before that. The printer's name in the XML is Office, whatever name
// the block holds.
QString XmlSetupFile(const QString &folder, const QByteArray &block)
{
    const QString file = folder + u"/printer.xml"_s;
    zubtest::WriteBytes(file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\"><Printer "
        "Name=\"Office\">"
        "<DevMode_B64>"
            + block.toBase64() + "</DevMode_B64></Printer></VANDREL>\n");
    return file;
}

// Stands in for the user at the progress dialog: writes down the status
// texts, cancels at the given check (0: never).
class TWatchingProgress : public IPrintProgress
{
public:
    // Static, because the factory makes a new object for the device and the test never holds it.
    // The values outlive a test, so SetUp resets them.
    static inline QStringList statuses;
    static inline int cancelAt = 0;
    // The checks are counted anew for each print, so cancelAt refers to the current one.
    void Start(const QString &, const QString &, int) override { m_checks = 0; }
    void SetPosition(int, const QString &status) override { statuses << status; }
    // With cancelAt 0 nothing is counted and the answer stays false. With 2 the first check gives
    // false, the second and all later ones true.
    bool CheckCancel() override { return cancelAt > 0 && ++m_checks >= cancelAt; }

private:
    int m_checks = 0;
};

using zubtest::TRecordingBackend;

class PrinterOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shared between the test and the backend, which is handed over: the test reads the log
        // through its own pointer.
        state = std::make_shared<TRecordingBackend::TState>();
        SetPrinterBackend(std::make_unique<TRecordingBackend>(state));
        TWatchingProgress::statuses.clear();
        TWatchingProgress::cancelAt = 0;
        SetPrintProgressFactory([] { return std::make_unique<TWatchingProgress>(); });
    }
    void TearDown() override
    {
        // Both settings would otherwise reach into the tests that run later in the same process.
        SetPrinterBackend(nullptr);
        SetPrintProgressFactory({});
    }

    // A device over a document of the pages' formats that writes down which
    // page it draws.
    void Connect(TQKPrinterBasicPrint &device, const QList<TPrintPageFormat> &formats)
    {
        // Copied into the fixture, because the callbacks run only during PrintDocument, when the
        // list passed by the caller may be gone. They hold this, so the device must not print
        // after the fixture's end.
        m_formats = formats;
        device.OnGetPageCount = [this] { return int(m_formats.size()); };
        device.OnGetPageFormat = [this](int i, int &paper, int &orientation, int &w, int &h) {
            paper = m_formats[i].PaperKind;
            orientation = m_formats[i].Orientation;
            w = m_formats[i].Width;
            h = m_formats[i].Height;
        };
        // Pages are counted from 0 here and from 1 in the log.
        device.OnDrawPage = [this](int i, QPainter &) { state->log << u"draw %1"_s.arg(i + 1); };
    }

    // Picks the log lines that contain the word, in their order, so job titles in these tests must
    // not contain it.
    QStringList Drawn() const { return state->log.filter(u"draw"_s); }

    std::shared_ptr<TRecordingBackend::TState> state;
    QList<TPrintPageFormat> m_formats;
};

} // namespace

TEST(PrinterSetupFile, RoundTripKeepsNameAndSettings)
{
    const QString file = zubtest::NewFolder() + u"/setup.prs"_s;
    TPrinterSettings settings;
    // The characters &, < and > have a meaning in XML, so the name comes back whole only if it is
    // escaped on writing and decoded on reading.
    settings.PrinterName = u"A&B <C>"_s;
    settings.PaperKind = 8;
    settings.Orientation = 2;
    WriteSetupFile(u"A&B <C>"_s, settings, file);
    const QByteArray bytes = zubtest::ReadBytes(file);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<VANDREL Version=\"1.1\">")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<DevMode_B64>")) << bytes.toStdString();
    QString name;
    std::optional<TPrinterSettings> read;
    ASSERT_TRUE(ReadSetupFile(file, name, read));
    EXPECT_EQ(name, u"A&B <C>"_s);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->PrinterName, u"A&B <C>"_s);
    EXPECT_EQ(read->Orientation, 2);
    EXPECT_EQ(GetSetupFilePaper(file), 8);
    // The settings fit only the printer they were saved for, not one with another name.
    EXPECT_TRUE(DevModeMatchesPrinter(u"A&B <C>"_s, read));
    EXPECT_FALSE(DevModeMatchesPrinter(u"Other"_s, read));
}

TEST(PrinterSetupFile, WindowsSettingsAreReadButNeverMatch)
{
    const QString folder = zubtest::NewFolder();
    const QString narrow = XmlSetupFile(folder, WindowsDevMode(u"Office"_s, false, 2, 8));
    EXPECT_EQ(GetSetupFilePaper(narrow), 8);
    QString name;
    std::optional<TPrinterSettings> settings;
    ASSERT_TRUE(ReadSetupFile(narrow, name, settings));
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->PrinterName, u"Office"_s);
    EXPECT_EQ(settings->Orientation, 2);
    // The names are equal here, so a matching name alone is not enough: a Windows block supplies
    // values to read, but does not count as settings for this printer.
    EXPECT_FALSE(DevModeMatchesPrinter(u"Office"_s, settings));

    const QString wide = XmlSetupFile(folder, WindowsDevMode(u"Büro"_s, true, 1, 11));
    ASSERT_TRUE(ReadSetupFile(wide, name, settings));
    ASSERT_TRUE(settings.has_value());
    // The XML around the block says Office, so this name can only come from the block, read as
    // 16-bit characters.
    EXPECT_EQ(settings->PrinterName, u"Büro"_s);
    EXPECT_EQ(settings->PaperKind, 11);

    // a block whose size field runs past its data is no settings block
    QByteArray cut = WindowsDevMode(u"Office"_s, false, 1, 8).left(100);
    ASSERT_TRUE(ReadSetupFile(XmlSetupFile(folder, cut), name, settings));
    EXPECT_EQ(name, u"Office"_s);
    EXPECT_FALSE(settings.has_value());
}

TEST(PrinterSetupFile, OlderBinaryFormAndDamagedFiles)
{
    const QString folder = zubtest::NewFolder();
    // device names: header of offsets, then driver, device and port
    QByteArray names(8, '\0');
    const QByteArray driver("winspool");
    const QByteArray device("Office");
    // Offsets count from the start of the block: the driver follows the 8-byte header, and the
    // device comes at 8 + 8 + 1 = 17, after the driver's name and its ending zero.
    qToLittleEndian<quint16>(8, names.data());
    qToLittleEndian<quint16>(quint16(8 + driver.size() + 1), names.data() + 2);
    names += driver + '\0' + device + '\0' + "LPT1:" + '\0';
    // The file is put together as 20 leading bytes, the length of the names as 32 bits, the names,
    // four zero bytes and the DEVMODE.
    QByteArray file(20, '\0');
    QByteArray length(4, '\0');
    qToLittleEndian<quint32>(quint32(names.size()), length.data());
    file += length + names + QByteArray(4, '\0') + WindowsDevMode(u"Office"_s, false, 1, 5);
    const QString binary = folder + u"/old.prs"_s;
    zubtest::WriteBytes(binary, file);
    QString name;
    std::optional<TPrinterSettings> settings;
    ASSERT_TRUE(ReadSetupFile(binary, name, settings));
    EXPECT_EQ(name, u"Office"_s);
    EXPECT_EQ(GetSetupFilePaper(binary), 5);

    const QString small = folder + u"/small.prs"_s;
    // Ends just where the length of the names would begin.
    zubtest::WriteBytes(small, QByteArray(20, 'x'));
    EXPECT_FALSE(ReadSetupFile(small, name, settings));
    const QString truncated = folder + u"/truncated.prs"_s;
    // The first 24 bytes go to the lead and the length, so only 16 of the 30 bytes announced for
    // the names are left.
    zubtest::WriteBytes(truncated, file.left(40));
    EXPECT_FALSE(ReadSetupFile(truncated, name, settings));
    // A failed read leaves no name from an earlier file behind.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(ReadSetupFile(folder + u"/missing.prs"_s, name, settings));
    // A file that cannot be read gives paper 9, A4.
    EXPECT_EQ(GetSetupFilePaper(truncated), 9);

    const QString empty = folder + u"/empty.xml"_s;
    zubtest::WriteBytes(
        empty, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\"/>\n");
    // A setup file without a printer counts as read. True alone therefore promises neither a name
    // nor settings, and a caller has to look at both.
    EXPECT_TRUE(ReadSetupFile(empty, name, settings));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(settings.has_value());
}

TEST_F(PrinterOutput, CopiesCollatedAndNot)
{
    TQKPrinterBasicPrint device;
    Connect(device, { {}, {} });
    ASSERT_TRUE(device.PrintDocument(
        u"Doc"_s, u"t"_s, u"office"_s, std::nullopt, true, 0, 0, 3, true, QString()));
    // The device repeats the pages itself within one job: three copies of two pages are six draws,
    // here the whole document each time.
    EXPECT_EQ(Drawn(),
        QStringList(
            { u"draw 1"_s, u"draw 2"_s, u"draw 1"_s, u"draw 2"_s, u"draw 1"_s, u"draw 2"_s }));
    EXPECT_EQ(TWatchingProgress::statuses.mid(0, 3),
        QStringList({ u"Seite 1 bis 2 Kopie 1"_s, u"Seite 2 bis 2 Kopie 1"_s,
            u"Seite 1 bis 2 Kopie 2"_s }));
    // Found in spite of the small letter: a printer that is not installed would be replaced by the
    // default one and logged as Office, as happens to Gone in the next test.
    EXPECT_EQ(state->log.first(), u"job Doc on office"_s);
    EXPECT_EQ(state->log.last(), u"end"_s);

    state->log.clear();
    TWatchingProgress::statuses.clear();
    ASSERT_TRUE(device.PrintDocument(
        QString(), u"t"_s, u"Office"_s, std::nullopt, true, 0, 0, 3, false, QString()));
    // Not collated, each page comes three times before the next one, and the copy number in the
    // status runs faster than the page.
    EXPECT_EQ(Drawn(),
        QStringList(
            { u"draw 1"_s, u"draw 1"_s, u"draw 1"_s, u"draw 2"_s, u"draw 2"_s, u"draw 2"_s }));
    EXPECT_EQ(TWatchingProgress::statuses.mid(0, 3),
        QStringList({ u"Seite 1 bis 2 Kopie 1"_s, u"Seite 1 bis 2 Kopie 2"_s,
            u"Seite 1 bis 2 Kopie 3"_s }));
    EXPECT_EQ(state->log.first(), u"job No Title on Office"_s);

    // one copy: no copy number; a range beyond the document prints it all
    TWatchingProgress::statuses.clear();
    ASSERT_TRUE(device.PrintDocument(
        u"Doc"_s, u"t"_s, u"Office"_s, std::nullopt, false, 0, 100, 1, false, QString()));
    EXPECT_EQ(TWatchingProgress::statuses, QStringList({ u"Seite 1 bis 2"_s, u"Seite 2 bis 2"_s }));
}

TEST_F(PrinterOutput, PageFormatsPrintersAndCancel)
{
    TQKPrinterBasicPrint device;
    // The first page has no paper of its own (-1) and takes the printer's; the other two bring
    // their kind, orientation and size in tenths of a millimetre.
    Connect(device, { { -1, 1, 0, 0 }, { 8, 2, 4200, 2970 }, { 256, 2, 1500, 1000 } });
    // a printer that is not installed: the default printer, its settings
    TPrinterSettings plotter;
    plotter.PrinterName = u"Plotter"_s;
    plotter.PaperKind = PaperUser;
    ASSERT_TRUE(device.PrintDocument(
        u"Doc"_s, u"t"_s, u"Gone"_s, plotter, true, 0, 0, 1, false, QString()));
    EXPECT_EQ(state->log.filter(u"page"_s),
        QStringList(
            { u"page 9/1 2100x2970"_s, u"page 8/2 4200x2970"_s, u"page 256/2 1500x1000"_s }));
    EXPECT_EQ(state->log.first(), u"job Doc on Office"_s);

    // the plotter's own settings: paper of its own size gives A4 to pages
    // without paper
    state->log.clear();
    // With false before them, the two numbers are the first and last page to print, counted from
    // 1.
    ASSERT_TRUE(device.PrintDocument(
        u"Doc"_s, u"t"_s, u"Plotter"_s, plotter, false, 1, 1, 1, false, QString()));
    EXPECT_EQ(state->log.filter(u"page"_s), QStringList({ u"page 9/1 2100x2970"_s }));

    // Cancel while the second page is due: the job is discarded
    state->log.clear();
    // The first check lets page 1 through and the second stops the print before page 2 is drawn,
    // so the log ends with abort instead of end.
    TWatchingProgress::cancelAt = 2;
    EXPECT_FALSE(device.PrintDocument(
        u"Doc"_s, u"t"_s, u"Office"_s, std::nullopt, true, 0, 0, 1, false, QString()));
    EXPECT_EQ(Drawn(), QStringList({ u"draw 1"_s }));
    EXPECT_EQ(state->log.last(), u"abort"_s);
}

TEST(QtPrinterBackend, PrintsPagesInTheirSizesIntoAPdfFile)
{
    // There is no fixture here, so the backend is set by hand and taken back after the print.
    SetPrinterBackend(CreateQtPrinterBackend());
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.SetPaper(9);
    engine.WriteText(100, 100, 1000, 300, u"portrait"_s, 0, 0, false, 1);
    engine.NewPage();
    // Paper and orientation belong to the current page, so they are set after NewPage and leave
    // the page before as it was.
    engine.SetPaper(8);
    engine.SetOrientation(2);
    engine.WriteText(100, 100, 1000, 300, u"landscape"_s, 0, 0, false, 1);
    engine.NewPage();
    engine.SetPaper(256);
    engine.SetPageWidth(1000);
    engine.SetPageHeight(1500);
    engine.WriteText(100, 100, 900, 300, u"own size"_s, 0, 0, false, 1);
    TQKPrinterBasicPrint device;
    // Takes the place of the fixture's Connect: the device now asks the engine for its pages, so
    // the engine has to live until the print is done.
    engine.ConnectDevice(device);
    const QString file = zubtest::NewFolder() + u"/printed.pdf"_s;
    ASSERT_TRUE(device.PrintDocument(
        u"Doc"_s, u"t"_s, QString(), std::nullopt, true, 0, 0, 1, false, file));
    SetPrinterBackend(nullptr);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 3);
    // Sizes in points are millimetres / 25.4 * 72: A4 is 210 mm or 595 points wide, A3 across 420
    // mm or 1191. The page of its own size has a width of 1000 tenths, 100 mm or 283.5 points.
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595, 1);
    EXPECT_NEAR(pdf.pagePointSize(0).height(), 842, 1);
    EXPECT_NEAR(pdf.pagePointSize(1).width(), 1191, 1);
    EXPECT_NEAR(pdf.pagePointSize(1).height(), 842, 1);
    EXPECT_NEAR(pdf.pagePointSize(2).width(), 283.5, 1);
    EXPECT_NEAR(pdf.pagePointSize(2).height(), 425.2, 1);
    // Page indexes start at 0, so this is the second page. Finding the word shows that text
    // arrives as text and not as a picture.
    EXPECT_TRUE(pdf.getAllText(1).text().contains(u"landscape"_s));
}

TEST(EngineOutputPrinter, PrinterOfThePrintDialogGetsEveryPageInItsSize)
{
    TQKVPEngine engine;
    engine.BeginDocument();
    engine.WriteText(100, 100, 1000, 300, u"first"_s, 0, 0, false, 1);
    engine.NewPage();
    // Set after NewPage, so only the second page is turned: its width becomes the 842 points of
    // A4's long side, while the first stays at 595.
    engine.SetOrientation(2);
    engine.WriteText(100, 100, 1000, 300, u"second"_s, 0, 0, false, 1);
    // the printer the user chose in the print dialog: its PDF output
    const QString file = zubtest::NewFolder() + u"/dialog.pdf"_s;
    // The document goes straight to this printer, so no backend is set. Writing to a PDF file
    // needs no installed printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    ASSERT_TRUE(PrintEngineDocument(printer, engine));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_NEAR(pdf.pagePointSize(0).width(), 595, 1);
    EXPECT_NEAR(pdf.pagePointSize(1).width(), 842, 1);
    EXPECT_TRUE(pdf.getAllText(1).text().contains(u"second"_s));
}
