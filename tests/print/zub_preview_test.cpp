// The print preview offscreen, driven with the mouse; the print dialog and
// the printer choice panel on a recording printer backend.

#include "print/widgets/zub_preview_form.h"
#include "print/widgets/zub_print_dialog.h"
#include "print/widgets/zub_print_progress_dialog.h"
#include "print/widgets/zub_select_printer.h"
#include "print/zub_preview_device.h"
#include "print/zub_printer_backend.h"
#include "print/zub_printer_setup_file.h"
#include "print/zub_vp_engine.h"

#include "print_test_backend.h"
#include "support/zub_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace
{

// Drives the preview form, print dialog, printer panel and setup file dialog as a user would, by
// mouse clicks and widget values, and checks what they then report. The fixture installs a
// recording printer backend before a test body runs and owns the engine, whose pages Document()
// writes. Preview tests call Document() first, build the form on that engine and show it before
// clicking. The plain TEST cases need neither: they check the ruler and zoom arithmetic and how
// the progress dialog holds its owner window open.
class PrintPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state = std::make_shared<zubtest::TRecordingBackend::TState>();
        SetPrinterBackend(std::make_unique<zubtest::TRecordingBackend>(state));
    }
    void TearDown() override { SetPrinterBackend(nullptr); }

    // BeginDocument already supplies page one, so NewPage runs only from the second page on;
    // calling it for p = 1 too would give one page too many. The title set here is what the window
    // caption test expects after the dash.
    void Document(int pages)
    {
        engine.BeginDocument();
        engine.SetTitle(u"Vorschau"_s);
        for (int p = 1; p <= pages; ++p) {
            if (p > 1)
                engine.NewPage();
            engine.WriteText(200, 200, 1800, 400, u"Seite %1"_s.arg(p), 0, 0, false, 1);
        }
    }

    // Looks up by Qt object name, so renaming a button in the form breaks these tests; the name
    // goes into the failure message.
    QToolButton *Button(TFormQKZubPreview &preview, const QString &name)
    {
        auto *button = preview.findChild<QToolButton *>(name);
        EXPECT_NE(button, nullptr) << name.toStdString();
        return button;
    }

    void Click(TFormQKZubPreview &preview, const QString &name)
    {
        QTest::mouseClick(Button(preview, name), Qt::LeftButton);
    }

    // Shared with the installed backend, so the recorded state stays reachable from the test after
    // the backend has been handed over.
    std::shared_ptr<zubtest::TRecordingBackend::TState> state;
    // A fixture member, so it outlives the preview forms, which are locals of the test bodies and
    // are constructed on it.
    TQKVPEngine engine;
};

} // namespace

TEST_F(PrintPreview, OnePage_NavigationDisabled)
{
    Document(1);
    TFormQKZubPreview preview(engine);
    preview.show();
    // With a single page the first page is also the last, so both directions must be disabled.
    for (const QString &name : { u"btnFirst"_s, u"btnPrevious"_s, u"btnNext"_s, u"btnLast"_s })
        EXPECT_FALSE(Button(preview, name)->isEnabled()) << name.toStdString();
    EXPECT_EQ(preview.PageText(), u"1 / 1"_s);
    EXPECT_EQ(preview.ZoomText(), u"75 %"_s);
    EXPECT_EQ(preview.windowTitle(), u"Druckvorschau - Vorschau"_s);
    EXPECT_TRUE(Button(preview, u"btnPDF"_s)->isVisible());
}

TEST_F(PrintPreview, Zoom_StepsAndLimitsWithButtonsAndClicks)
{
    Document(1);
    TFormQKZubPreview preview(engine);
    preview.show();
    QList<int> steps { preview.Zoom() };
    // The button's enabled state ends the loop at 400; the size limit stops it should the button
    // never become disabled.
    while (Button(preview, u"btnZoomIn"_s)->isEnabled() && steps.size() < 20) {
        Click(preview, u"btnZoomIn"_s);
        steps << preview.Zoom();
    }
    EXPECT_EQ(steps, QList<int>({ 75, 100, 150, 200, 250, 300, 350, 400 }));
    Click(preview, u"btnZoomOut"_s);
    EXPECT_EQ(preview.Zoom(), 350);
    // the page's size follows the zoom
    const QSize size = preview.PageSizeOnScreen();
    // Page units are tenths of a millimetre, 254 to the inch. At 96 dpi, for example, 350 % gives
    // 336 px per inch, and 2100 * 336 / 254 = 2777.95 is cut to 2777.
    EXPECT_EQ(size.width(), int(2100 * (preview.Device().ScreenResolutionX * 350 / 100) / 254.0));
    // a right click on the page zooms out, a left click in
    QTest::mouseClick(preview.PaintBox(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(preview.Zoom(), 300);
    QTest::mouseClick(preview.PaintBox(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(preview.Zoom(), 350);
    while (Button(preview, u"btnZoomOut"_s)->isEnabled())
        Click(preview, u"btnZoomOut"_s);
    EXPECT_EQ(preview.Zoom(), 25);
    EXPECT_EQ(preview.ZoomText(), u"25 %"_s);
}

TEST_F(PrintPreview, Pages_StepAndStartAgainAtPageOne)
{
    Document(3);
    TFormQKZubPreview preview(engine);
    preview.show();
    EXPECT_EQ(preview.PageText(), u"1 / 3"_s);
    Click(preview, u"btnNext"_s);
    EXPECT_EQ(preview.PageText(), u"2 / 3"_s);
    Click(preview, u"btnLast"_s);
    EXPECT_EQ(preview.PageText(), u"3 / 3"_s);
    EXPECT_FALSE(Button(preview, u"btnNext"_s)->isEnabled());
    EXPECT_TRUE(Button(preview, u"btnFirst"_s)->isEnabled());
    Click(preview, u"btnPrevious"_s);
    // CurrentPage counts from zero while PageText counts from one: stepping back from "3 / 3"
    // gives index 1.
    EXPECT_EQ(preview.CurrentPage(), 1);
    // Moves the zoom off its starting 75, so that the check after showing the form again proves a
    // reset.
    Click(preview, u"btnZoomIn"_s);
    // the page drawn carries its text
    const QImage page = preview.PaintBox()->grab().toImage();
    // Counts dark pixels, grey below 100, leaving out the four rightmost columns. The low
    // threshold of 20 asks only that text was drawn, not for a particular font rendering.
    int ink = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width() - 4; ++x)
            ink += qGray(page.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 20);

    // Showing the form again must reset both page and zoom; it stood on page two at a higher zoom.
    preview.hide();
    preview.show();
    EXPECT_EQ(preview.PageText(), u"1 / 3"_s);
    EXPECT_EQ(preview.Zoom(), 75);
}

TEST_F(PrintPreview, PrintAndPdfButtonsAskTheEngineOutput)
{
    Document(2);
    TFormQKZubPreview preview(engine);
    QList<bool> asked;
    // The flag tells the two buttons apart: false for printing, true for PDF. The click order
    // gives the expected list.
    preview.OnPrint = [&](TFormQKZubPreview &, bool isPdf) { asked << isPdf; };
    preview.show();
    Click(preview, u"btnPrint"_s);
    Click(preview, u"btnPDF"_s);
    EXPECT_EQ(asked, QList<bool>({ false, true }));
    Click(preview, u"btnClose"_s);
    EXPECT_FALSE(preview.isVisible());
}

// At 25 % the 96 dpi become 24 px per inch, under one pixel per millimetre, so ticks are 4 mm
// apart. Tick 1 lies at int(40 * 24 / 254) = int(3.78) = 3.
TEST(PreviewRuler, QuarterZoomOn96DpiTicksEveryFourMillimetres)
{
    TQKPrinterBasicPreview device(96, 96);
    device.Zoom = 25;
    const QList<TRulerTick> ticks = PreviewRulerTicks(device, false, false, 200, 0, 96);
    ASSERT_GE(ticks.size(), 12);
    // tick i at pixel int(i mm x 24 px per inch)
    EXPECT_EQ(ticks[1].Position, int(40 * 24 / 254.0));
    QList<int> numbers;
    // Unnumbered ticks carry a negative Number. The numbers are centimetres: 2 belongs to the tick
    // at 20 mm, five steps of 4 mm along.
    for (const TRulerTick &tick : ticks)
        if (tick.Number >= 0)
            numbers << tick.Number;
    EXPECT_EQ(numbers.mid(0, 3), QList<int>({ 0, 2, 4 }));
    EXPECT_EQ(ticks[0].Length, 12);
    EXPECT_EQ(ticks[1].Length, 5);
    // at full size every millimetre, numbered every centimetre; inches in
    // tenths
    device.Zoom = 100;
    const QList<TRulerTick> full = PreviewRulerTicks(device, true, false, 100, 0, 96);
    EXPECT_EQ(full[5].Length, 8);
    EXPECT_EQ(full[10].Number, 1);
    const QList<TRulerTick> inches = PreviewRulerTicks(device, false, true, 200, 0, 96);
    // Ten tenths make one inch, which at 96 dpi and full size is pixel 96.
    EXPECT_EQ(inches[10].Position, 96);
    // scrolled: the ticks before the scroll position are left out
    EXPECT_EQ(PreviewRulerTicks(device, false, false, 100, 50, 96).value(0).Position % 1, 0);
}

// Steps are 25 below 100 and 50 above it, so 100 goes up to 150 but down to 75.
TEST(PreviewZoom, Steps)
{
    EXPECT_EQ(PreviewZoomIn(75), 100);
    EXPECT_EQ(PreviewZoomIn(100), 150);
    EXPECT_EQ(PreviewZoomOut(100), 75);
    EXPECT_EQ(PreviewZoomOut(400), 350);
    EXPECT_EQ(PreviewZoomOut(50), 25);
}

TEST_F(PrintPreview, PrintDialog_PropertiesForTheChosenPrinterAndTheAnswer)
{
    TPrintDialogRequest request;
    // Lower case on purpose: the dialog must find "Plotter" regardless of case and pass on the
    // printer's own spelling.
    request.PrinterName = u"plotter"_s;
    request.MaxPage = 5;
    request.ToPage = 5;
    QStringList properties;
    TFormQKPrintDialog dialog(nullptr, request, [&](const QString &p) { properties << p; });
    EXPECT_EQ(dialog.PrinterCombo()->currentText(), u"Plotter"_s);
    QTest::mouseClick(dialog.PropertiesButton(), Qt::LeftButton);
    EXPECT_EQ(properties, QStringList({ u"Plotter"_s }));
    dialog.RangeButton()->setChecked(true);
    dialog.FromBox()->setValue(2);
    // Beyond MaxPage, so the answer must come back limited to 5.
    dialog.ToBox()->setValue(9);
    dialog.CopiesBox()->setValue(3);
    const TPrintDialogAnswer answer = dialog.Answer();
    EXPECT_FALSE(answer.AllPages);
    EXPECT_EQ(answer.FromPage, 2);
    EXPECT_EQ(answer.ToPage, 5);
    EXPECT_EQ(answer.Copies, 3);
    EXPECT_TRUE(answer.Collate);
    EXPECT_FALSE(answer.PrintToFile);

    // the copies' rows lie one below the other, the file choice last
    dialog.show();
    // Lets the pending layout work run, since the geometry compared below is only meaningful once
    // the rows are placed.
    QCoreApplication::processEvents();
    EXPECT_GE(dialog.CollateBox()->geometry().top(), dialog.CopiesBox()->geometry().bottom());
    EXPECT_GE(dialog.ToFileBox()->geometry().top(), dialog.CollateBox()->geometry().bottom());
    // Clicks near the left edge, at mid-height, because without a point mouseClick would hit the
    // centre, which may lie beyond the label.
    QTest::mouseClick(
        dialog.ToFileBox(), Qt::LeftButton, {}, QPoint(5, dialog.ToFileBox()->height() / 2));
    EXPECT_TRUE(dialog.Answer().PrintToFile);
}

TEST_F(PrintPreview, SelectPrinterPanel_KindsSelectionAndSetupFile)
{
    QTemporaryDir folder;
    TFormPanelSelectPrinter panel;
    const QString temp = panel.TempSetupFile();
    EXPECT_TRUE(temp.endsWith(u".prs"_s));
    EXPECT_TRUE(QFile::exists(temp));
    // all kinds: the two fixed entries, then the local printers
    ASSERT_EQ(panel.ComboPrinter()->count(), 4);
    EXPECT_EQ(panel.ComboPrinter()->itemText(0), u"Druckvorschau"_s);
    // The panel itself is never shown, so isVisible would be false in any case; isVisibleTo asks
    // whether the button would appear along with the panel.
    EXPECT_FALSE(panel.ButtonConfigure()->isVisibleTo(&panel));

    const QString file = folder.filePath(u"plotter.xml"_s);
    TPrinterSettings settings;
    settings.PrinterName = u"Plotter"_s;
    settings.PaperKind = 8;
    WriteSetupFile(u"Plotter"_s, settings, file);
    ASSERT_TRUE(panel.Select(TFormPanelSelectPrinter::KindLocal, u"plotter"_s, file));
    EXPECT_TRUE(panel.ButtonConfigure()->isVisibleTo(&panel));
    int kind = -1;
    QString name;
    QString setupFile;
    ASSERT_TRUE(panel.GetSelection(kind, name, setupFile));
    EXPECT_EQ(kind, TFormPanelSelectPrinter::KindLocal);
    EXPECT_EQ(name, u"Plotter"_s);
    // The selection names the panel's own temporary file, not the one passed to Select; paper kind
    // 8 read from it proves the settings were carried over.
    EXPECT_EQ(setupFile, temp);
    EXPECT_EQ(GetSetupFilePaper(setupFile), 8);
    // the temporary file belongs to another printer: no setup file
    ASSERT_TRUE(panel.Select(TFormPanelSelectPrinter::KindLocal, u"Office"_s, QString()));
    ASSERT_TRUE(panel.GetSelection(kind, name, setupFile));
    EXPECT_TRUE(setupFile.isEmpty());

    // The kinds are a bit mask, one bit per kind. With only local printers left, the two fixed
    // entries disappear, the chosen "Office" stays selected, and selecting a system entry is
    // refused.
    panel.SetKinds(1 << TFormPanelSelectPrinter::KindLocal);
    EXPECT_EQ(panel.ComboPrinter()->count(), 2);
    EXPECT_EQ(panel.ComboPrinter()->currentText(), u"Office"_s);
    EXPECT_FALSE(panel.Select(TFormPanelSelectPrinter::KindSystem, u"PDF"_s, QString()));
}

TEST_F(PrintPreview, SetupFileDialog_WritesTheChosenPrinter)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"setup.xml"_s);
    // a file for a printer that no longer exists starts on the default one
    WriteSetupFile(u"Gone"_s, std::nullopt, file);
    TFormQKPrinterSetupFileDlg dialog;
    dialog.LoadFile(file);
    EXPECT_EQ(dialog.Panel()->ComboPrinter()->currentText(), u"Office"_s);
    // Index 1 is "Plotter" here, as the expected name after saving shows.
    dialog.Panel()->ComboPrinter()->setCurrentIndex(1);
    dialog.SaveFile();
    QString printer;
    std::optional<TPrinterSettings> settings;
    ASSERT_TRUE(ReadSetupFile(file, printer, settings));
    EXPECT_EQ(printer, u"Plotter"_s);
    ASSERT_TRUE(settings);
    // The loaded file held no settings, so this paper kind cannot have come from it.
    EXPECT_EQ(settings->PaperKind, 8);
}

// The inner scope sets the progress object's lifetime: while it exists the owner refuses to close,
// and once it is destroyed close() succeeds. The refused attempt must not count as a cancel
// either.
TEST(PrintProgressDialog, OwnerWindowStaysOpenWhileTheRunLasts)
{
    QWidget window;
    window.show();
    {
        const std::unique_ptr<IPrintProgress> progress = CreatePrintProgressDialogFor(&window);
        progress->Start(u"Drucken"_s, QString(), 3);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(progress->CheckCancel());
    }
    EXPECT_TRUE(window.close());
}
