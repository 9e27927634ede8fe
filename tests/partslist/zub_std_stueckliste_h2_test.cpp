// The standard parts-list window on the demo catalogue in a real H2
// database: PLTEST gets three sheets of its own with hotspots, PLEMPTY holds
// PLTEST as its only row.

#include "catalogue/zub_vis_object.h"
#include "config/zub_user_settings.h"
#include "partslist/widgets/zub_select_parts_list_entries.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_form_preview.h"
#include "viewers/widgets/zub_gear_link.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "zub_drawing_sheets.h"
#include "zub_parts_list_h2_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMap>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

// One row for the LINKS table. Sheet is the zero-based index that Drawing() turns into a drawing
// number. Left comes last with a default, so an entry of the table can leave it out; only the link
// with the broken coordinate sets it.
struct LinkRow {
    int Sheet;
    const char16_t *Art;
    QString Text;
    const char16_t *Left = u"10";
};

// The window is built only when a test first calls Form(), so a test can still add rows or change
// the configuration before anything is read. Each test gets its own database content, temporary
// folder and window.
class StdStueckListe : public PartsListH2
{
protected:
    void SetUp() override
    {
        PartsListH2::SetUp();
        // An ASSERT in the base SetUp leaves only that function, so the failure has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        m_dbs.StartTransaction();
        // a fourth row at the position of the first: two parts with one
        // position number
        TZubRecord twin;
        twin.SetValue(u"K_VARI"_s, Module);
        twin.SetValue(u"K_VER"_s, m_version);
        twin.SetValue(u"K_LFDNR"_s, u"00004"_s);
        twin.SetValue(u"K_POS"_s, u"1"_s);
        twin.SetValue(u"K_ART"_s, u"M"_s);
        // The material number is what makes this row orderable; the order tests rely on it, while
        // row 00002 has none and is left out of orders.
        twin.SetValue(u"K_MATNR"_s, m_material);
        twin.SetValue(u"K_MVER"_s, m_version);
        twin.SetValue(u"K_SEQNR"_s, u"40"_s);
        m_dbs.InsertRecord(u"KATALOG"_s, twin);
        // PLEMPTY uses PLTEST
        TZubRecord use = twin;
        // The copy keeps the twin's version, position, material and sequence number. Only the
        // owner, the row key and the row kind change, and K_SACH with K_SVER names the module that
        // the row opens.
        use.SetValue(u"K_VARI"_s, EmptyModule);
        use.SetValue(u"K_LFDNR"_s, u"00001"_s);
        use.SetValue(u"K_ART"_s, QString());
        use.SetValue(u"K_SACH"_s, Module);
        use.SetValue(u"K_SVER"_s, m_version);
        m_dbs.InsertRecord(u"KATALOG"_s, use);

        // a demo assembly other than ours, the target of an assembly link
        TZubRecords top;
        // Module "0" holds the top rows of the demo catalogue. The K_SACH of its first row is an
        // assembly that exists, so a link to it must survive the check that drops the link to
        // NOPE.
        m_dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        m_demoAssembly = top.GetRecord(0)->Value(u"K_SACH"_s);

        ASSERT_TRUE(m_files.isValid());
        // The prefix has to match Drawing(). The drawing numbers count from 0 while the sheet
        // numbers count from 1, so sheet index 2 is drawing PLT-DRW-2 and is shown as sheet 3.
        zubtest::AddDrawingSheets(m_dbs, m_files.path(), Module, m_version, 3, u"PLT-DRW-"_s);
        if (HasFatalFailure())
            return;
        // sheet 1: positions 1 (twice, once with a broken coordinate) and
        // 3, a key no row holds, links to a missing and an existing module;
        // sheet 2: position 2; sheet 3: position 1
        const LinkRow links[] = {
            { 0, u"N", u"1"_s },
            { 0, u"N", u"1"_s, u"x" },
            { 0, u"N", u"3"_s },
            { 0, u"N", u"9"_s },
            { 0, u"G", u"NOPE||1"_s },
            { 0, u"G", m_demoAssembly + u"||"_s + m_version },
            { 1, u"N", u"2"_s },
            { 2, u"N", u"1"_s },
        };
        // Runs on across all sheets instead of starting again for each drawing, so every link has
        // its own number and its own height on the sheet.
        int number = 0;
        for (const LinkRow &link : links) {
            TZubRecord row;
            row.SetValue(u"L_IMAGES"_s, Drawing(link.Sheet));
            row.SetValue(u"L_VER"_s, m_version);
            // The increment happens here, and the coordinate lines below use the new value, so
            // this line must stay before them. The third link becomes 00003 with top 30 and bottom
            // 38, the rectangle that the test of the link fields expects.
            row.SetValue(u"L_LFDNR"_s, u"%1"_s.arg(++number, 5, 10, QChar(u'0')));
            row.SetValue(u"L_SPRACH"_s, QString());
            row.SetValue(u"L_USAGE"_s, QString());
            row.SetValue(u"L_KOORD_L"_s, QString::fromUtf16(link.Left));
            row.SetValue(u"L_KOORD_O"_s, QString::number(10 * number));
            row.SetValue(u"L_KOORD_R"_s, u"40"_s);
            row.SetValue(u"L_KOORD_U"_s, QString::number(10 * number + 8));
            row.SetValue(u"L_ART"_s, QString::fromUtf16(link.Art));
            row.SetValue(u"L_TEXT"_s, link.Text);
            m_dbs.InsertRecord(u"LINKS"_s, row);
        }
        m_dbs.Commit();
    }

    // The order matters: the window holds pointers to the configuration and the database, so it
    // has to go before the base class takes those down.
    void TearDown() override
    {
        // The hook is set through a free function and is not tied to a window. The order fixture's
        // hook captures the fixture itself, so it must not stay set after the test.
        SetEntryPickerShowHook({});
        m_form.reset();
        PartsListH2::TearDown();
    }

    // Takes the zero-based sheet index, not the number printed on the sheet: Drawing(0) is the
    // drawing of sheet 1.
    static QString Drawing(int sheet) { return u"PLT-DRW-%1"_s.arg(sheet); }

    // Builds the window on the first call and returns the same one afterwards, until m_form is
    // reset. Helpers such as Links() and Row() go through it too, so calling them before
    // ShowTest() creates an empty window.
    TFormStdStueckListe &Form()
    {
        if (!m_form) {
            m_form = std::make_unique<TFormStdStueckListe>();
            m_form->SetConfig(&m_config);
            m_form->SetDbs(&m_dbs);
            m_form->SetUserSettings(&m_settings);
            // The catalogue object gets its configuration and database before the window receives
            // it, so the window is never handed a half-prepared one.
            m_vis.SetConfig(&m_config);
            m_vis.SetDatabase(&m_dbs);
            m_form->SetVisObject(&m_vis);
            m_form->resize(1000, 700);
            m_form->show();
            // Drawings load only while the page counts as shown. Without this call a module would
            // open with its sheet pending and without hotspots, as the hidden-page test
            // demonstrates.
            m_form->SetPageShown(true);
        }
        return *m_form;
    }

    // Shows PLTEST at the given zero-based sheet and then delivers the posted events, so that work
    // the window has queued is done before a test looks at it.
    TFormStdStueckListe &ShowTest(int sheet = 0)
    {
        TFormStdStueckListe &form = Form();
        form.ShowModule(Module, m_version, sheet, false, true, true);
        QCoreApplication::sendPostedEvents();
        return form;
    }

    // Counts the hotspots with this key on the sheet that is loaded now, not in the whole module.
    // It is 0 when no drawing is loaded.
    int Links(const QString &key) { return Form().Frame()->CountHotspots(key); }
    // Translates a K_LFDNR into the row index of the list. Tests use it instead of fixed indexes
    // because rows 00001 and 00004 share a position and the list decides where they stand.
    int Row(const QString &lfdnr) { return Form().FindRowByLfdNr(lfdnr); }

    TZubUserSettings m_settings;
    TVisObject m_vis;
    QTemporaryDir m_files;
    QString m_demoAssembly;
    // Declared last, so that even without TearDown it would be destroyed before the settings and
    // the catalogue object it points to.
    std::unique_ptr<TFormStdStueckListe> m_form;
};

TEST_F(StdStueckListe, ShowModule_LoadsFirstSheetAndLinksOnlyForHeldKeys)
{
    TFormStdStueckListe &form = ShowTest();
    EXPECT_EQ(form.SheetCount(), 3);
    EXPECT_EQ(form.CurrentSheet(), 0);
    EXPECT_EQ(form.CurrentDrawingNumber(), Drawing(0));
    EXPECT_EQ(form.RowCountOfList(), 4);
    TZubRecord head;
    ASSERT_TRUE(m_dbs.ReadModuleHeadRecord(head, Module, m_version));
    EXPECT_FALSE(form.HeadMaterial().isEmpty());
    // Compared with the module's head record read straight from the database, so the test holds no
    // copy of the demo material number.
    EXPECT_EQ(form.HeadMaterial(), head.Value(u"K_MATNR"_s));
    EXPECT_EQ(
        form.InfoText(), TranslateW(u"!!Blatt"_s) + u" 1 "_s + TranslateW(u"!!von"_s) + u" 3"_s);
    ASSERT_TRUE(form.Frame()->Viewer()->HasGear());
    EXPECT_EQ(Links(u"1"_s), 1) << "a link with a broken coordinate is left out";
    EXPECT_EQ(Links(u"3"_s), 1);
    EXPECT_EQ(Links(u"9"_s), 0) << "no row holds the key";
    EXPECT_EQ(Links(u"NOPE||1"_s), 0) << "the module does not exist";
    // The key of an assembly link is the module and its version joined by two bars, exactly as it
    // stands in L_TEXT.
    EXPECT_EQ(Links(m_demoAssembly + u"||"_s + m_version), 1);
    EXPECT_TRUE(form.ButtonNextSheet()->isVisible());
    EXPECT_TRUE(form.ButtonNextSheet()->isEnabled());
    EXPECT_FALSE(form.ButtonPrevSheet()->isEnabled());
    EXPECT_TRUE(form.Frame()->IsDrawingVisible());

    // the next sheet holds only position 2
    form.ButtonNextSheet()->click();
    EXPECT_EQ(form.CurrentSheet(), 1);
    EXPECT_EQ(Links(u"2"_s), 1);
    EXPECT_EQ(Links(u"1"_s), 0);
    const TStueckRow *first = form.Frame()->GetRow(Row(u"00001"_s));
    EXPECT_TRUE(first->NotOnDrawing) << "position 1 is not on this sheet";
    EXPECT_FALSE(form.Frame()->GetRow(Row(u"00002"_s))->NotOnDrawing);
}

// Builds the expected hint from the layout itself instead of a fixed text, so the test follows the
// fields that the demo level marks for links.
TEST_F(StdStueckListe, ShowModule_APartsLinkHintShowsTheFieldsMarkedForLinks)
{
    TFormStdStueckListe &form = ShowTest();
    TGearLink *link = form.Frame()->Viewer()->FindLink(u"3"_s);
    ASSERT_NE(link, nullptr);
    const TStueckRow &row
        = *form.Frame()->GetRow(form.Frame()->FirstRowsByLinkKey().value(u"3"_s));
    const TEbenenDaten &layout = form.Layout();
    QString expected;
    for (int f = 0; f < layout.Count(); ++f) {
        if (!layout.GetFeld(f)->InLinks)
            continue;
        // The list has fixed columns of its own in front of those of the layout, so layout field f
        // is found at FirstLayoutColumn + f.
        const int column = PartsColumn::FirstLayoutColumn + f;
        const QString caption = form.Frame()->Column(column).Caption;
        // A field without a caption contributes its text alone, without the colon. Each field
        // starts with a line break, the first one included.
        expected += u"<br>"_s + (caption.isEmpty() ? QString() : caption.toHtmlEscaped() + u": "_s)
            + row.Text(column);
    }
    ASSERT_FALSE(expected.isEmpty()) << "the demo level marks fields for links";
    EXPECT_EQ(link->Hint, u"<html>"_s + expected + u"</html>"_s);
}

TEST_F(StdStueckListe, ShowModule_LinksTakeTheirFieldsAndLeaveOutOtherLanguagesAndDeletedRows)
{
    // on sheet 1 position 2 is linked once in another language and once by
    // a row marked deleted; position 3 gets its extra information
    m_dbs.StartTransaction();
    // One record serves both inserts. Between them only the key, the language and the stamp
    // change, so the second link has no language and can be left out only for its deletion mark.
    TZubRecord link;
    link.SetValue(u"L_IMAGES"_s, Drawing(0));
    link.SetValue(u"L_VER"_s, m_version);
    link.SetValue(u"L_KOORD_L"_s, u"5"_s);
    link.SetValue(u"L_KOORD_O"_s, u"6"_s);
    link.SetValue(u"L_KOORD_R"_s, u"7"_s);
    link.SetValue(u"L_KOORD_U"_s, u"8"_s);
    link.SetValue(u"L_ART"_s, u"N"_s);
    link.SetValue(u"L_TEXT"_s, u"2"_s);
    // SetUp numbers its links 00001 to 00008, so 00101 and 00102 cannot collide with them.
    link.SetValue(u"L_LFDNR"_s, u"00101"_s);
    link.SetValue(u"L_SPRACH"_s, u"XX"_s);
    link.SetValue(u"L_USAGE"_s, QString());
    m_dbs.InsertRecord(u"LINKS"_s, link);
    link.SetValue(u"L_LFDNR"_s, u"00102"_s);
    link.SetValue(u"L_SPRACH"_s, QString());
    link.SetValue(u"T_STAMP"_s, u"DEL"_s);
    // The stamp DEL is set by hand here, so the automatic time stamp is switched off for this
    // insert and on again right after it, before the update below.
    m_dbs.SetNoTimeStamp(true);
    m_dbs.InsertRecord(u"LINKS"_s, link);
    m_dbs.SetNoTimeStamp(false);
    // Link 00003 of the first drawing is the third entry of the table in SetUp, the only one for
    // position 3.
    TZubRecords third;
    m_dbs.ReadRecords(third, u"LINKS"_s, { Drawing(0), m_version, u"00003"_s },
        { u"L_IMAGES"_s, u"L_VER"_s, u"L_LFDNR"_s });
    ASSERT_EQ(third.Count(), 1);
    // A full copy of the stored row, so the update carries the old coordinates and text along with
    // the two changed fields.
    TZubRecord changed = *third.GetRecord(0);
    changed.SetValue(u"L_TEXTVER"_s, u"2"_s);
    changed.SetValue(u"L_EXTINFO"_s, u"Schraube, beidseitig"_s);
    m_dbs.UpdateRecord(u"LINKS"_s, { u"L_IMAGES"_s, u"L_VER"_s, u"L_LFDNR"_s }, nullptr, changed,
        { Drawing(0), m_version, u"00003"_s });
    m_dbs.Commit();

    ShowTest();
    EXPECT_EQ(Links(u"2"_s), 0);
    EXPECT_EQ(Links(u"1"_s), 1);
    const TGearLink *three = Form().Frame()->Viewer()->FindLink(u"3"_s);
    ASSERT_NE(three, nullptr);
    // The third link has left 10, top 10 * 3 = 30, right 40 and bottom 38. QRect takes the two
    // corner points, so all four values are compared at once.
    EXPECT_EQ(QRect(QPoint(three->Left, three->Top), QPoint(three->Right, three->Bottom)),
        QRect(QPoint(10, 30), QPoint(40, 38)));
    EXPECT_EQ(three->Kind, u"N"_s);
    EXPECT_EQ(three->TextVer, u"2"_s);
    EXPECT_EQ(three->ExtInfo, u"Schraube, beidseitig"_s);
}

TEST_F(StdStueckListe, ShowModule_WithoutDrawingsShowsNoSheets)
{
    // PLTEST with its three sheets is shown first, so that sheet buttons, drawing and info text
    // are there to be cleared by the module without drawings.
    TFormStdStueckListe &form = ShowTest(1);
    form.ShowModule(EmptyModule, m_version, 0, true, true, true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form.SheetCount(), 0);
    EXPECT_FALSE(form.ButtonNextSheet()->isVisible());
    EXPECT_FALSE(form.ButtonPrevSheet()->isVisible());
    EXPECT_FALSE(form.Frame()->IsDrawingVisible());
    EXPECT_FALSE(form.OverviewShown());
    EXPECT_EQ(form.InfoText(), QString());
    EXPECT_EQ(form.CurrentDrawingNumber(), QString());
}

// Counts the paints of the tool bar's buttons.
class TButtonPaints : public QObject
{
public:
    // Watches every tool button below the parent of the next-sheet button. Create it only after
    // the window has painted once, or the first paints are counted too.
    explicit TButtonPaints(TFormStdStueckListe &form)
    {
        for (QToolButton *button :
            form.ButtonNextSheet()->parentWidget()->findChildren<QToolButton *>())
            button->installEventFilter(this);
    }
    // Keyed by object name. A button that has not painted has no entry, so an empty map means that
    // no button painted, and value() gives 0 for a missing name.
    QMap<QString, int> Counts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Counts[watched->objectName()];
        // False lets the event go on to the button, which therefore still paints while it is
        // counted.
        return false;
    }
};

// A widget's update() only schedules a paint. Delivering the update requests here makes the paint
// happen now, so the counts are final when the function returns.
void PaintWindow()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// The three steps build on each other: settle the first paints, refresh without a change, then
// change the sheet. The counts are never reset, which works because the second step leaves them
// empty.
TEST_F(StdStueckListe, UpdateButtons_PaintsOnlyTheButtonsWhoseStateChanged)
{
    TFormStdStueckListe &form = ShowTest(0);
    PaintWindow();
    TButtonPaints paints(form);
    ASSERT_TRUE(form.ButtonNextSheet()->isVisible());
    // nothing changed: no button paints again
    form.UpdateButtons();
    PaintWindow();
    EXPECT_EQ(paints.Counts, (QMap<QString, int> {}));
    // the next sheet: the sheet buttons change, the others stay as painted
    form.ButtonNextSheet()->click();
    PaintWindow();
    EXPECT_EQ(form.CurrentSheet(), 1);
    EXPECT_TRUE(form.ButtonPrevSheet()->isEnabled());
    // At least one, not exactly one: how many paints the change takes does not matter, only that
    // the button painted.
    EXPECT_GE(paints.Counts.value(u"SpeedButtonBack"_s), 1);
    EXPECT_EQ(paints.Counts.value(u"SpeedButtonUebersicht"_s), 0);
    EXPECT_EQ(paints.Counts.value(u"SpeedButtonPreview"_s), 0);
}

TEST_F(StdStueckListe, ShowModule_OrdersTheSheetsByTheirNumbers)
{
    // sheets 1 to 10: by their texts 10 would come second
    zubtest::AddDrawingSheets(m_dbs, m_files.path(), EmptyModule, m_version, 10, u"PLE-DRW-"_s);
    if (HasFatalFailure())
        return;
    TFormStdStueckListe &form = Form();
    // Index 1 has to be sheet 2. Sorted as text the order would be 1, 10, 2 and so on, and the
    // same index would give sheet 10.
    form.ShowModule(EmptyModule, m_version, 1, false, true, true);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(form.SheetCount(), 10);
    EXPECT_EQ(form.Frame()->CurrentSheet(), u"2"_s);
    EXPECT_EQ(form.CurrentDrawingNumber(), u"PLE-DRW-1"_s);
    form.ShowDrawing(9, false);
    EXPECT_EQ(form.Frame()->CurrentSheet(), u"10"_s);
}

TEST_F(StdStueckListe, ShowModule_SheetsOfOneNumberKeepTheirOrder)
{
    // "01" and "1" are the same number: the database's order stays
    m_dbs.StartTransaction();
    for (const QString &sheet : { u"1"_s, u"01"_s }) {
        TZubRecord images;
        images.SetValue(u"I_TIFFNAME"_s, EmptyModule);
        images.SetValue(u"I_VER"_s, m_version);
        images.SetValue(u"I_BLATT"_s, sheet);
        images.SetValue(u"I_IMAGES"_s, u"PLE-"_s + sheet);
        images.SetValue(u"I_PVER"_s, m_version);
        m_dbs.InsertRecord(u"IMAGES"_s, images);
    }
    m_dbs.Commit();
    // The order in which the database returns equal numbers is not assumed. The rows are read here
    // with the module and version as key, and the window has to show them in that same order.
    TZubRecords read;
    m_dbs.ReadRecords(read, u"IMAGES"_s, { EmptyModule, m_version }, { u"I_TIFFNAME"_s, u"I_VER"_s });
    ASSERT_EQ(read.Count(), 2);
    TFormStdStueckListe &form = Form();
    form.ShowModule(EmptyModule, m_version, 0, false, true, true);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(form.SheetCount(), 2);
    EXPECT_EQ(form.Frame()->CurrentSheet(), read.GetRecord(0)->Value(u"I_BLATT"_s));
    form.ShowDrawing(1, false);
    EXPECT_EQ(form.Frame()->CurrentSheet(), read.GetRecord(1)->Value(u"I_BLATT"_s));
}

TEST_F(StdStueckListe, UpdateButtons_LevelButtonsGoByTheRoot)
{
    TFormStdStueckListe &form = Form();
    // The root is set before the module is shown. PLTEST is then the root itself, so both level
    // buttons are off; showing PLEMPTY afterwards moves away from the root and turns them on.
    form.SetRootModule(Module, m_version);
    ShowTest();
    QWidget *root = form.ToolbarControl(u"SpeedButtonUebersicht"_s);
    QWidget *up = form.ToolbarControl(u"ButtonEbenehoeher"_s);
    ASSERT_TRUE(root && up);
    EXPECT_FALSE(root->isEnabled());
    EXPECT_FALSE(up->isEnabled());
    form.ShowModule(EmptyModule, m_version, 0, false, true, true);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(root->isEnabled());
    EXPECT_TRUE(up->isEnabled());
}

TEST_F(StdStueckListe, ShowDrawing_APrintOnlyDrawingShowsFromItsPoolRow)
{
    // the drawing's only pool row is of the print usage
    QImage image(QSize(200, 100), QImage::Format_RGB888);
    image.fill(Qt::white);
    const QString file = QDir(m_files.path()).filePath(u"print.png"_s);
    ASSERT_TRUE(image.save(file, "PNG"));
    // Problems in writing the drawing are collected in this list. It is checked before the window
    // opens, so a failed write is not mistaken for a drawing that does not show.
    QStringList errors;
    m_dbs.StartTransaction();
    TZubRecord images;
    images.SetValue(u"I_TIFFNAME"_s, EmptyModule);
    images.SetValue(u"I_VER"_s, m_version);
    images.SetValue(u"I_BLATT"_s, u"1"_s);
    images.SetValue(u"I_IMAGES"_s, u"PLE-PR"_s);
    images.SetValue(u"I_PVER"_s, m_version);
    m_dbs.InsertRecord(u"IMAGES"_s, images);
    m_dbs.WriteDrawingData(u"PLE-PR"_s, m_version, &errors, file, u"PR"_s, QString());
    m_dbs.Commit();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    TFormStdStueckListe &form = Form();
    form.ShowModule(EmptyModule, m_version, 0, false, true, true);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(form.SheetCount(), 1);
    // Asks for isHidden() and not for the opposite of isVisible(), because a widget also counts as
    // invisible when merely its parent is not on screen.
    EXPECT_TRUE(form.Frame()->DrawingMessage()->isHidden());
    ASSERT_TRUE(form.Frame()->Viewer());
    EXPECT_TRUE(form.Frame()->Viewer()->HasGear());
}

TEST_F(StdStueckListe, SelectEntry_SwitchesToASheetThatHoldsIt)
{
    TFormStdStueckListe &form = ShowTest(1);
    // position 1 is on sheets 0 and 2: from sheet 1 the last of them
    EXPECT_TRUE(form.SelectEntry(u"00001"_s, true, false));
    EXPECT_EQ(form.CurrentSheet(), 2);
    EXPECT_EQ(form.Frame()->CurrentRowIndex(), Row(u"00001"_s));
    // while sheet 0 is shown it stays there
    form.ShowDrawing(0, false);
    EXPECT_TRUE(form.SelectEntry(u"00001"_s, true, false));
    EXPECT_EQ(form.CurrentSheet(), 0);
    // only a test: true for an entry there is, and nothing moves
    form.Frame()->SelectRow(-1);
    EXPECT_TRUE(form.SelectEntry(u"00003"_s, true, true));
    EXPECT_FALSE(form.SelectEntry(u"99999"_s, true, true));
    EXPECT_EQ(form.Frame()->CurrentRowIndex(), -1);
    EXPECT_FALSE(form.SelectEntry(u"99999"_s, true, false));
}

TEST_F(StdStueckListe, SelectEntry_OnSeveralSheetsOpensTheOverviewWhenAuto)
{
    TFormStdStueckListe &form = Form();
    // The overview opens by itself only for an entry on several sheets. Position 1 is on sheet
    // indexes 0 and 2 and opens it; position 2 is only on index 1 and leads straight there.
    form.SheetsOverviewAvailable = true;
    form.AutoOverview = true;
    ShowTest(1);
    EXPECT_TRUE(form.SelectEntry(u"00001"_s, true, false));
    EXPECT_TRUE(form.OverviewShown());
    EXPECT_TRUE(form.Frame()->PreviewMode());
    // The overview has a tile for each sheet of the module, including the middle one, which does
    // not hold position 1.
    EXPECT_EQ(form.Frame()->Preview()->GetTileCount(), 3);
    EXPECT_EQ(form.InfoText(), QString());
    // an entry on one sheet goes to that sheet
    EXPECT_TRUE(form.SelectEntry(u"00002"_s, true, false));
    EXPECT_FALSE(form.OverviewShown());
    EXPECT_EQ(form.CurrentSheet(), 1);
}

TEST_F(StdStueckListe, History_RestoresSheetZoomScrollAndRow)
{
    TFormStdStueckListe &form = ShowTest(2);
    form.Frame()->SetZoom(250);
    form.Frame()->SelectRow(Row(u"00003"_s));
    // The zoom changes how far the drawing can be scrolled, so the events are processed before the
    // scroll position is set, and again before it is saved.
    QCoreApplication::processEvents();
    form.Frame()->SetScrollPosition(QPoint(120, 80));
    QCoreApplication::processEvents();
    THistoryObject saved;
    form.GetHistoryState(saved);
    const auto *state = dynamic_cast<const TZeichnungsFormHistory *>(saved.Payload());
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(saved.Recorded);
    EXPECT_EQ(state->Sheet, 2);
    // The restored zoom is compared with the saved value, not with the 250 asked for; the test
    // requires only that the saved zoom is above 100.
    const int zoom = state->Zoom;
    const QPoint scroll = state->Scroll;
    EXPECT_GT(zoom, 100);

    // Moves to another module so that sheet, zoom, scroll position and row all have to come back
    // from the saved state and cannot simply have stayed.
    form.ShowModule(EmptyModule, m_version, 0, false, true, false);
    THistoryObject elsewhere;
    form.GetHistoryState(elsewhere);
    EXPECT_FALSE(form.IsSameHistoryState(saved, elsewhere));

    form.RestoreHistoryState(saved);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ModuleNumber, Module);
    EXPECT_EQ(form.CurrentSheet(), 2);
    EXPECT_EQ(form.Frame()->GetZoom(), zoom);
    // the position passes the zoomed scale twice, truncated each time
    const QPoint back = form.Frame()->GetScrollPosition();
    EXPECT_LE(std::abs(back.x() - scroll.x()), 1) << back.x() << " " << scroll.x();
    EXPECT_LE(std::abs(back.y() - scroll.y()), 1) << back.y() << " " << scroll.y();
    EXPECT_GT(scroll.x() + scroll.y(), 10) << "the saved place was scrolled";
    EXPECT_EQ(form.Frame()->CurrentRowIndex(), Row(u"00003"_s));
    THistoryObject again;
    form.GetHistoryState(again);
    EXPECT_TRUE(form.IsSameHistoryState(saved, again));

    // a place inside the quiet time is not recorded
    form.QuietUntil = std::numeric_limits<qint64>::max();
    THistoryObject quiet;
    form.GetHistoryState(quiet);
    EXPECT_FALSE(quiet.Recorded);
}

TEST_F(StdStueckListe, ShowModule_FromOnModuleShownDoesNotNest)
{
    TFormStdStueckListe &form = Form();
    QStringList shown;
    // The handler asks for another module while the first is still being shown. If that request
    // were followed, PLEMPTY would be shown and reported too; one entry in the list and three
    // sheets prove that it was not.
    form.OnModuleShown = [&](QObject *, const QString &module, const QString &) {
        shown.append(module);
        form.ShowModule(EmptyModule, m_version, 0, false, true, true);
    };
    ShowTest();
    EXPECT_EQ(shown, QStringList { Module });
    EXPECT_EQ(form.ModuleNumber, Module);
    EXPECT_EQ(form.SheetCount(), 3);
}

TEST_F(StdStueckListe, LevelUp_FindsTheParentThroughPathOrDatabase)
{
    // opened directly: the path holds the module alone
    TFormStdStueckListe &form = ShowTest();
    EXPECT_EQ(form.Path().Count(), 1);
    // The path has no parent to offer, so the parent is found in the database through the KATALOG
    // row in which PLEMPTY uses PLTEST. The path then holds PLEMPTY alone.
    form.LevelUp();
    EXPECT_EQ(form.ModuleNumber, EmptyModule);
    EXPECT_EQ(form.Path().Count(), 1);

    // from the parent down the path grows, and going up shortens it
    form.SetRootModule(EmptyModule, m_version);
    form.ShowModule(EmptyModule, m_version, 0, false, false, true);
    EXPECT_FALSE(form.ButtonEbenehoeher()->isEnabled()) << "the root has no level above";
    // Row 0 is the only row of PLEMPTY, the one that uses PLTEST. Activating an assembly row opens
    // it and appends it to the path.
    form.ActivateRow(0);
    EXPECT_EQ(form.ModuleNumber, Module);
    ASSERT_EQ(form.Path().Count(), 2);
    EXPECT_EQ(form.Path().GetModuleId(0).Module, EmptyModule);
    EXPECT_TRUE(form.ButtonEbenehoeher()->isEnabled());
    form.ButtonEbenehoeher()->click();
    EXPECT_EQ(form.ModuleNumber, EmptyModule);
    EXPECT_EQ(form.Path().Count(), 1);
}

TEST_F(StdStueckListe, ShowModuleWithPath_TakesOverAPathFromTheRoot)
{
    TFormStdStueckListe &form = Form();
    form.SetRootModule(EmptyModule, m_version);
    // The root counts as below itself, PLTEST is reached through the row in PLEMPTY, and the demo
    // assembly is not part of this root.
    EXPECT_TRUE(form.IsModuleBelowRoot(EmptyModule, m_version));
    EXPECT_TRUE(form.IsModuleBelowRoot(Module, m_version));
    EXPECT_FALSE(form.IsModuleBelowRoot(m_demoAssembly, m_version));

    TNavigationPath path;
    path.AddModule(EmptyModule, m_version);
    path.AddModule(Module, m_version);
    form.ShowModuleWithPath(Module, m_version, path, 1, false, true, true);
    EXPECT_EQ(form.ModuleNumber, Module);
    EXPECT_EQ(form.CurrentSheet(), 1);
    EXPECT_TRUE(form.Path().SameModules(path));

    // an empty path from the tree shows the root
    form.ShowNavigationPath(TNavigationPath());
    EXPECT_EQ(form.ModuleNumber, EmptyModule);
    EXPECT_EQ(form.Path().Count(), 1);
}

TEST_F(StdStueckListe, HiddenPage_DefersTheDrawingAndInactivePageReleasesIt)
{
    TFormStdStueckListe &form = Form();
    // Form() has already marked the page as shown, so it is hidden again before the module is
    // opened.
    form.SetPageShown(false);
    form.SetActive(true);
    form.ShowModule(Module, m_version, 2, false, true, true);
    // The requested sheet is already reported as current although its drawing is still pending;
    // the info text and the hotspots follow when the page shows.
    EXPECT_EQ(form.CurrentSheet(), 2);
    EXPECT_EQ(form.InfoText(), QString());
    EXPECT_EQ(Links(u"1"_s), 0) << "nothing is loaded while the page is hidden";

    form.SetPageShown(true);
    EXPECT_EQ(Links(u"1"_s), 1) << "the pending sheet comes when the page shows";
    EXPECT_EQ(
        form.InfoText(), TranslateW(u"!!Blatt"_s) + u" 3 "_s + TranslateW(u"!!von"_s) + u" 3"_s);

    form.SetActive(false);
    EXPECT_EQ(Links(u"1"_s), 0) << "an inactive page releases its drawing";
    form.SetActive(true);
    EXPECT_EQ(form.CurrentSheet(), 2);
    EXPECT_EQ(Links(u"1"_s), 1);
}

TEST_F(StdStueckListe, ActivateRow_PartGoesToItsSheetAssemblyOpensIt)
{
    TFormStdStueckListe &form = ShowTest(1);
    form.ActivateRow(Row(u"00003"_s));
    EXPECT_EQ(form.CurrentSheet(), 0) << "position 3 is only on the first sheet";
    EXPECT_EQ(form.Frame()->CurrentRowIndex(), Row(u"00003"_s));

    // a module link of the drawing leads to the module when double-clicked
    QStringList jumps;
    // The jump handler belongs to the class, not to one window, and this one captures a local
    // list. It is therefore taken out again below, before the list goes out of scope.
    TFormStdStueckListe::SetModuleJump([&](const QString &module, const QString &version) {
        jumps.append(module + u'/' + version);
    });
    TGearLink *link = form.Frame()->Viewer()->FindLink(m_demoAssembly + u"||"_s + m_version);
    ASSERT_NE(link, nullptr);
    form.Frame()->GearLinkDblClick(link);
    TFormStdStueckListe::SetModuleJump({});
    EXPECT_EQ(jumps, QStringList { m_demoAssembly + u'/' + m_version });
}

// --- ordering ----------------------------------------------------------------------------

class StdStueckListeOrder : public StdStueckListe
{
protected:
    // Replaces the order dialogs by recorders: orders of one entry go to single, requests for
    // several entries to several, and the chooser answers itself through the hook.
    void SetUp() override
    {
        StdStueckListe::SetUp();
        if (HasFatalFailure())
            return;
        TFormStdStueckListe &form = ShowTest();
        form.OnOrderEntry
            = [this](QObject *, const QString &module, bool flag, const TNavigationPath &path,
                  const QString &lfdnr, const QString &version) {
                  EXPECT_TRUE(flag);
                  EXPECT_EQ(path.GetLastModule(), Module);
                  EXPECT_EQ(version, m_version);
                  single.append(module + u'/' + lfdnr);
              };
        form.OnOrderEntries
            = [this](QObject *, TZubRecords &records, bool, const TNavigationPath &, int, bool) {
                  // Each request adds one list of row keys, even when it carries no records. A
                  // request that went out empty can thus be told from no request at all.
                  QStringList keys;
                  for (int i = 0; i < records.Count(); ++i)
                      keys.append(records.GetRecord(i)->Value(u"K_LFDNR"_s));
                  several.append(keys);
              };
        // Plays the user in the chooser: notes the rows on offer, picks 00004 and accepts. The
        // tests select 00001, so an order for 00004 shows that the choice came from the chooser.
        SetEntryPickerShowHook([this](TFormSelectPartsListEntries *picker) {
            ++pickerShown;
            QStringList listed;
            for (int i = 0; i < picker->Frame()->RowCount(); ++i)
                listed.append(picker->Frame()->GetRow(i)->Value(PartsColumn::KLfdnr));
            pickerRows = listed;
            picker->Frame()->SelectRow(picker->FindRowByLfdNr(u"00004"_s));
            picker->Accept();
        });
    }

    // Takes row keys instead of indexes. The selection mode is set anew each time, so a single
    // selection after a multiple one works again, and an empty list selects index -1, which is no
    // row.
    void Select(const QStringList &lfdnrs)
    {
        QList<int> rows;
        for (const QString &lfdnr : lfdnrs)
            rows.append(Row(lfdnr));
        Form().Frame()->SetMultiSelect(rows.size() > 1);
        if (rows.size() > 1)
            Form().Frame()->SelectRows(rows);
        else
            Form().Frame()->SelectRow(rows.value(0, -1));
    }

    QStringList single;
    QList<QStringList> several;
    QStringList pickerRows;
    int pickerShown = 0;
};

TEST_F(StdStueckListeOrder, SharedPositionOpensTheChooserWithExactlyThoseRows)
{
    // Guards the test: the twin has to be orderable itself, or the chooser would have no second
    // row to offer.
    ASSERT_TRUE(Form().Frame()->GetRow(Row(u"00004"_s))->Orderable);
    Select({ u"00001"_s });
    Form().OrderClick();
    EXPECT_EQ(pickerShown, 1);
    pickerRows.sort();
    EXPECT_EQ(pickerRows, (QStringList { u"00001"_s, u"00004"_s }));
    EXPECT_EQ(single, QStringList { Module + u"/00004"_s });
    EXPECT_TRUE(several.isEmpty());
}

TEST_F(StdStueckListeOrder, WithoutTheChooserSettingTheSelectedRowAloneIsOrdered)
{
    // The test above leaves this setting alone and gets the chooser for the same selection, so the
    // setting makes the whole difference.
    m_config.WriteBool(u"DATABASE\\Bestellung\\BestellDlgPos"_s, false);
    Select({ u"00001"_s });
    Form().OrderClick();
    EXPECT_EQ(pickerShown, 0);
    EXPECT_EQ(single, QStringList { Module + u"/00001"_s });
}

TEST_F(StdStueckListeOrder, SeveralSelectedRowsGoOutInOneRequest)
{
    // Position 1 is shared here too, but with several rows selected the chooser stays closed and
    // 00004 is not added.
    Select({ u"00001"_s, u"00002"_s, u"00003"_s });
    Form().OrderClick();
    EXPECT_EQ(pickerShown, 0);
    EXPECT_TRUE(single.isEmpty());
    ASSERT_EQ(several.size(), 1);
    QStringList keys = several.first();
    keys.sort();
    EXPECT_EQ(keys, (QStringList { u"00001"_s, u"00003"_s })) << "00002 has no material";
}

TEST_F(StdStueckListeOrder, StatusCIsNeverOrdered)
{
    TStueckRow &row = *Form().Frame()->GetRow(Row(u"00003"_s));
    // Changes only the row loaded in the window; the database keeps its status. Nothing may reload
    // the module before the orders are made.
    row.Values[PartsColumn::Status] = u"C"_s;
    // alone: the several-entries request goes out empty
    Select({ u"00003"_s });
    Form().OrderClick();
    EXPECT_TRUE(single.isEmpty());
    EXPECT_EQ(several, QList<QStringList> { QStringList() });
    // Emptied so that the size check at the end counts only the request made by OrderEntries().
    several.clear();
    // with another row (the Shift-click path): only the other one
    Select({ u"00001"_s, u"00003"_s });
    Form().OrderSelectedRows();
    // After 00003 is dropped one row remains, and it goes out as a single order. It is 00001 and
    // not 00004, so the chooser did not step in.
    EXPECT_EQ(single, QStringList { Module + u"/00001"_s });
    // records given directly are checked again
    TZubRecords records;
    for (const QString &lfdnr : { u"00001"_s, u"00003"_s }) {
        // The record carries just the three key fields and no status, so status C can only be
        // found through the row loaded in the window.
        TZubRecord record;
        record.SetValue(u"K_VARI"_s, Module);
        record.SetValue(u"K_VER"_s, m_version);
        record.SetValue(u"K_LFDNR"_s, lfdnr);
        records.Add(record);
    }
    // One record is left after the check, yet it still goes out as a request for several entries,
    // unlike the selected rows above.
    Form().OrderEntries(records);
    ASSERT_EQ(several.size(), 1);
    EXPECT_EQ(several.first(), QStringList { u"00001"_s });
}

} // namespace

TEST_F(StdStueckListe, HistoryMark_StatusHOnlyWhereTheHistoryAnswers)
{
    TZubRecord status;
    status.SetValue(u"M_STATUS"_s, u"H"_s);
    // Only the status is written, for the material of row 00001. The mark has to be blank in the
    // window when the history is switched off or has nothing for the material.
    m_dbs.UpdateRecord(u"MAT"_s, { u"M_MATNR"_s }, nullptr, status, { m_material });
    // a catalogue from before substitutions, where the mark is the history's
    m_dbs.GetConfig().SetDatabaseVersion(4.4);
    struct TCase {
        bool Enabled;
        bool Has;
        const char16_t *Expected;
    };
    // In the third case the history would say yes but is switched off, so it must not even be
    // asked and the mark stays blank.
    const TCase cases[] = { { true, true, u"H" }, { true, false, u"" }, { false, true, u"" } };
    for (const TCase &test : cases) {
        QStringList asked;
        // The callbacks refer to variables of this loop pass. They are replaced at the start of
        // the next pass and removed after the loop.
        SetPartsListHistoryMark({ [&](TZubConfig &) { return test.Enabled; },
            [&](TZubDbsBase &, const QString &material, const QString &) {
                asked.append(material);
                return test.Has;
            } });
        TFormStdStueckListe &form = ShowTest();
        const TStueckRow *row = form.Frame()->GetRow(Row(u"00001"_s));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Value(PartsColumn::Status), QString::fromUtf16(test.Expected))
            << test.Enabled << test.Has;
        EXPECT_EQ(asked.contains(m_material), test.Enabled);
        // Without this Form() would return the old window; the next pass needs a new one that
        // reads its rows under the new callbacks.
        m_form.reset();
    }
    SetPartsListHistoryMark({});
}
