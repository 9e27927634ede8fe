// The standard parts-list window's tool bar refresh, print permission, header
// styles and the hand-over of its print commands on the demo catalogue in a
// real H2 database (the print run itself is tested with the print folder).

#include "catalogue/zub_vis_object.h"
#include "foundation/core/zub_exception.h"
#include "config/zub_user_settings.h"
#include "partslist/widgets/zub_parts_list_output.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_menus.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "support/zub_test_support.h"
#include "ui/widgets/zub_form.h"
#include "zub_buttons_plugin.h"
#include "zub_drawing_sheets.h"
#include "zub_parts_list_h2_fixture.h"

#include "ui/zub_translate.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QUrl>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

// The names of the bar's first controls in the order its layout holds them.
QStringList LaidOut(TFormStdStueckListe &form, const QStringList &names)
{
    // The list must not be empty and its first name must belong to an existing control, because
    // the bar's layout is reached through that control's parent.
    QLayout *layout = form.ToolbarControl(names.first())->parentWidget()->layout();
    QStringList result;
    // Only the first names.size() positions of the layout are looked at. With names A, B and a
    // layout of A, X, B the result is just A, so comparing the result with the names checks the
    // order and also that no other widget stands between them.
    for (int i = 0; i < names.size() && i < layout->count(); ++i) {
        for (const QString &name : names) {
            if (layout->itemAt(i)->widget() == form.ToolbarControl(name))
                result.append(name);
        }
    }
    return result;
}

// Fixture around one window that Show builds on first use. Module gets two drawing sheets here
// while EmptyModule stays without any, so a test picks the sheet button case it needs by the
// assembly it shows.
class StdWindowMenus : public PartsListH2
{
protected:
    void SetUp() override
    {
        // A fatal assertion only leaves the function it stands in, so a failed base set-up comes
        // back here and has to be asked for before the database is used.
        PartsListH2::SetUp();
        if (HasFatalFailure())
            return;
        // two drawing sheets for PLTEST
        ASSERT_TRUE(m_files.isValid());
        zubtest::AddDrawingSheets(m_dbs, m_files.path(), Module, m_version, 2, u"PLM-DRW-"_s);
    }

    void TearDown() override
    {
        // The services are set through free functions and not on the window, so they would outlast
        // the test. Several tests install lambdas that capture their locals by reference; clearing
        // them keeps a later test from calling into a dead stack frame.
        SetPartsListPrintService({});
        SetPartsListExportService({});
        SetPartsListFileOpener({});
        // The window holds pointers to the configuration and the database of the base fixture, so
        // it has to go before the base tears down.
        m_form.reset();
        PartsListH2::TearDown();
    }

    // Builds and wires the window on the first call and only loads the assembly on later ones. The
    // reference stays valid until TearDown resets m_form.
    TFormStdStueckListe &Show(const QString &module)
    {
        if (!m_form) {
            m_form = std::make_unique<TFormStdStueckListe>();
            m_form->SetConfig(&m_config);
            m_form->SetDbs(&m_dbs);
            m_form->SetUserSettings(&m_settings);
            // The vis object works on the same configuration and database as the window, and gets
            // both before the window receives it.
            m_vis.SetConfig(&m_config);
            m_vis.SetDatabase(&m_dbs);
            m_form->SetVisObject(&m_vis);
            m_form->resize(1000, 700);
            m_form->show();
            m_form->SetPageShown(true);
        }
        m_form->ShowModule(module, m_version, 0, false, true, true);
        // Delivers whatever the load has posted, to every receiver. Without this a refresh request
        // still in the queue could be counted later, after a test has read ButtonRefreshCount as
        // its starting value.
        QCoreApplication::sendPostedEvents();
        return *m_form;
    }

    // Needs a window, so Show must have run. It asks isHidden and not isVisible, because isHidden
    // tells the control's own state whatever its parents do. A name the bar does not know records
    // a failure, so an expected false cannot pass through a misspelt name.
    bool Visible(const char16_t *name)
    {
        QWidget *control = m_form->ToolbarControl(QString::fromUtf16(name));
        EXPECT_NE(control, nullptr);
        return control && !control->isHidden();
    }

    TZubUserSettings m_settings;
    TVisObject m_vis;
    QTemporaryDir m_files;
    // Declared last and therefore destroyed first, ahead of the settings and the vis object the
    // window points to, even if TearDown did not get as far as the reset.
    std::unique_ptr<TFormStdStueckListe> m_form;
};

TEST_F(StdWindowMenus, ManyRefreshRequestsInOnePassCostOneRefresh)
{
    TFormStdStueckListe &form = Show(Module);
    // The tests compare with a count taken after Show, since building and loading the window may
    // already have refreshed the buttons.
    const int before = form.ButtonRefreshCount();
    for (int i = 0; i < 100; ++i)
        form.RequestButtonUpdate();
    EXPECT_EQ(form.ButtonRefreshCount(), before) << "refreshed only when the message arrives";
    // Naming the form delivers only the events posted to it. One message for all 100 requests
    // gives before + 1; a message for each would give before + 100.
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1);
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1);
}

TEST_F(StdWindowMenus, ShowingAModuleRefreshesTheButtonsOnceAtItsEnd)
{
    TFormStdStueckListe &form = Show(Module);
    const int before = form.ButtonRefreshCount();
    // Called directly and not through Show, which would deliver the posted events and so hide
    // whether the refresh happened inside the load. The third argument is the sheet counted from
    // 0, so 1 is the second of the two.
    form.ShowModule(Module, m_version, 1, false, true, true);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1);
    // Going back is possible only from sheet 1, so an enabled button shows that the single refresh
    // came after the sheet was set and not before.
    EXPECT_TRUE(form.ButtonPrevSheet()->isEnabled()) << "the refresh saw the second sheet";
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1) << "no request of the load is left";
}

// The tree beside the list answers a shown assembly by showing its path,
// which calls back into the running load: the buttons are still refreshed
// once, at its end, for the assembly loaded.
TEST_F(StdWindowMenus, ANestedShowOfThePathRefreshesOnceForTheLoadedAssembly)
{
    // Starting on the assembly without sheets makes the sheet check further down depend on the
    // load of Module, not on a state left from before.
    TFormStdStueckListe &form = Show(EmptyModule);
    int nested = 0;
    // The callback runs while ShowModule is still at work, and the path it shows is empty. A
    // refresh done for this inner call would push the count past before + 1.
    form.OnModuleShown = [&form, &nested](QObject *, const QString &, const QString &) {
        ++nested;
        form.ShowNavigationPath(TNavigationPath());
    };
    const int before = form.ButtonRefreshCount();
    form.ShowModule(Module, m_version, 1, false, true, true);
    // The callback refers to the local counter, but the window lives on until TearDown, so it is
    // taken off before the counter goes out of scope.
    form.OnModuleShown = {};
    // One call also proves that showing the path does not report a shown module again, which would
    // nest without end.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1);
    EXPECT_TRUE(form.ButtonPrevSheet()->isEnabled()) << "the refresh saw the second sheet";
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1) << "no request of the nested show is left";
}

TEST_F(StdWindowMenus, ALoadThatFailsAfterANestedShowStillGetsItsButtonsRefreshed)
{
    TFormStdStueckListe &form = Show(Module);
    // The nested show comes first and the exception after it, so the load is left at a point where
    // a refresh has been asked for but not yet carried out.
    form.OnModuleShown = [&form](QObject *, const QString &, const QString &) {
        form.ShowNavigationPath(TNavigationPath());
        throw QKException(u"no tree"_s);
    };
    const int before = form.ButtonRefreshCount();
    // The exception must reach the caller. The window may not swallow it in order to get its
    // buttons refreshed.
    EXPECT_THROW(form.ShowModule(EmptyModule, m_version, 0, false, true, true), QKException);
    form.OnModuleShown = {};
    EXPECT_EQ(form.ButtonRefreshCount(), before) << "nothing refreshed before the load ended";
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1) << "the request of the failed load";
    // A load that ends normally refreshes at once, without posted events. If the failed load had
    // left the window in its loading state, the count would stay at before + 1 here.
    form.ShowModule(Module, m_version, 0, false, true, true);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 2) << "the next load is not held back";
}

TEST_F(StdWindowMenus, WithoutDrawingsNoSheetButtonsAndTheAssemblyButtonsLineUp)
{
    // the print run of the print folder, which this test does not link
    SetPartsListPrintService([](TPartsListPrintOptions &) {});
    TFormStdStueckListe &form = Show(EmptyModule);
    // The flag alone changes nothing on the bar in this test; UpdateButtons is called after it so
    // that the button's visibility and place are worked out anew.
    form.RelInfoPartsListAvailable = true;
    form.UpdateButtons();
    ASSERT_EQ(form.SheetCount(), 0);
    for (const char16_t *name :
        { u"Splitter4", u"SpeedButtonBack", u"SpeedButtonForward", u"SpeedButtonPreview" })
        EXPECT_FALSE(Visible(name)) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(Visible(u"btnRelatedInfoPartsList"));
    EXPECT_TRUE(Visible(u"SpeedButtonPrint"));
    QStringList order = form.ToolbarOrder();
    // The button has to stand directly behind the print button. If it were missing, indexOf would
    // give -1 on the left while the right side is at least 0, so absence fails as well.
    EXPECT_EQ(order.indexOf(u"btnRelatedInfoPartsList"_s), order.indexOf(u"SpeedButtonPrint"_s) + 1)
        << order.join(u',').toStdString();
    // ToolbarOrder is the order the window reports, LaidOut the order the layout really holds.
    // Both are compared because one could change without the other.
    EXPECT_EQ(LaidOut(form, order), order);
    EXPECT_TRUE(MenuItem(*form.GridMenu(), u"MenuRelatedInfo"_s)->isVisible());

    // With the print button gone, the related info button has to close the gap and follow
    // Splitter2 directly.
    m_config.WriteBool(u"VIEWER\\Security\\AllowPrint"_s, false);
    form.UpdateButtons();
    order = form.ToolbarOrder();
    EXPECT_EQ(order.indexOf(u"btnRelatedInfoPartsList"_s), order.indexOf(u"Splitter2"_s) + 1)
        << order.join(u',').toStdString();
    EXPECT_EQ(LaidOut(form, order), order) << "the bar laid out in the new order";
    // Allowing print again must bring the first order back, so the move has to work in both
    // directions on the same bar.
    m_config.WriteBool(u"VIEWER\\Security\\AllowPrint"_s, true);
    form.UpdateButtons();
    EXPECT_EQ(LaidOut(form, form.ToolbarOrder()), form.ToolbarOrder()) << "and back";
}

TEST_F(StdWindowMenus, OneSheetShowsNoSheetButtonsSeveralDisableBackOnTheFirst)
{
    TFormStdStueckListe &form = Show(Module);
    ASSERT_EQ(form.SheetCount(), 2);
    form.SheetsOverviewAvailable = true;
    form.UpdateButtons();
    EXPECT_TRUE(Visible(u"SpeedButtonBack"));
    EXPECT_TRUE(Visible(u"SpeedButtonPreview"));
    EXPECT_TRUE(Visible(u"Splitter4"));
    // Sheet 0 of 2 is shown: there is nothing before it, but one sheet after it.
    EXPECT_FALSE(form.ToolbarControl(u"SpeedButtonBack"_s)->isEnabled());
    EXPECT_TRUE(form.ToolbarControl(u"SpeedButtonForward"_s)->isEnabled());

    // These flags open the overview of the sheets, as the assertion below confirms. No single
    // sheet is current there, so neither direction may be enabled, although forward was enabled a
    // moment ago.
    form.ShowModule(Module, m_version, 0, true, false, true);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(form.OverviewShown());
    EXPECT_FALSE(form.ToolbarControl(u"SpeedButtonBack"_s)->isEnabled());
    EXPECT_FALSE(form.ToolbarControl(u"SpeedButtonForward"_s)->isEnabled());
}

TEST_F(StdWindowMenus, AllowPrintFalseHidesPrintAndCopyOutsideAuthoring)
{
    QList<TPartsListPrintOptions> printed;
    // The print button needs a print run as well as the permission. With a run installed, a hidden
    // button further down can only be due to the permission.
    SetPartsListPrintService([&](TPartsListPrintOptions &options) { printed.append(options); });
    SetPartsListExportService(
        [](const QAbstractItemModel &, const QList<int> &, int, bool) { return true; });
    TFormStdStueckListe &form = Show(EmptyModule);
    QMenu &grid = *form.GridMenu();
    // The menu entries are prepared for a position in the grid, while the bar is refreshed by
    // UpdateButtons. The test therefore calls both after each change before it looks at either.
    form.PrepareGridMenu({ 5, 5 });
    EXPECT_TRUE(Visible(u"SpeedButtonPrint"));
    EXPECT_TRUE(MenuItem(grid, u"PrintCurrentList"_s)->isVisible());
    EXPECT_TRUE(MenuItem(grid, u"miCopyToExcel"_s)->isVisible());

    m_config.WriteBool(u"VIEWER\\Security\\AllowPrint"_s, false);
    form.UpdateButtons();
    form.PrepareGridMenu({ 5, 5 });
    form.PrepareViewerMenu();
    EXPECT_FALSE(Visible(u"SpeedButtonPrint"));
    // Copying is bound to the same permission as printing, so the clipboard and export entries
    // have to disappear along with the print entry.
    for (const char16_t *name : { u"PrintCurrentList", u"menu_ClipboardGrid", u"miCopyToExcel" })
        EXPECT_FALSE(MenuItem(grid, QString::fromUtf16(name))->isVisible());
    for (const char16_t *name : { u"PrintActiveDrawing", u"menu_Clipboard" })
        EXPECT_FALSE(MenuItem(*form.ViewerMenu(), QString::fromUtf16(name))->isVisible());

    // the authoring edition may always print
    m_config.SetAuthoringMode(true);
    form.UpdateButtons();
    form.PrepareGridMenu({ 5, 5 });
    // AllowPrint is still false here, so it is the authoring mode that brings the button back.
    EXPECT_TRUE(Visible(u"SpeedButtonPrint"));
    EXPECT_TRUE(MenuItem(grid, u"PrintCurrentList"_s)->isVisible());
    EXPECT_TRUE(MenuItem(grid, u"TransferSize"_s)->isVisible());
    m_config.SetAuthoringMode(false);
}

TEST_F(StdWindowMenus, ModuleWithoutDrawingsPrintsTheListWithoutAsking)
{
    TFormStdStueckListe &form = Show(EmptyModule);
    TPartsListPrintOptions received;
    int runs = 0;
    SetPartsListPrintService([&](TPartsListPrintOptions &options) {
        ++runs;
        received = options;
    });
    // The service was installed after the window was shown, so the bar needs another refresh
    // before its print button can appear.
    form.UpdateButtons();
    ASSERT_TRUE(Visible(u"SpeedButtonPrint"));
    // The click runs its handlers before it returns, so the run can be counted right after it
    // without delivering events.
    qobject_cast<QToolButton *>(form.ToolbarControl(u"SpeedButtonPrint"_s))->click();
    ASSERT_EQ(runs, 1) << "printed without asking";
    EXPECT_EQ(received.Module, EmptyModule);
    EXPECT_EQ(received.Version, m_version);
    EXPECT_TRUE(received.PrintList);
    // Without drawings there is nothing to choose between: the list is the sole thing asked for,
    // and one true flag among these three fails the line.
    EXPECT_FALSE(received.PrintDrawings || received.PrintAllDrawings || received.Section);
    EXPECT_EQ(received.Sheet, 0);
    EXPECT_EQ(received.Window, &form);
}

TEST_F(StdWindowMenus, WithoutAPrintRunThereIsNoPrintButton)
{
    // The permission is in its default state, in which other tests see the button for this same
    // assembly, so the absent print run alone must hide it.
    SetPartsListPrintService({});
    TFormStdStueckListe &form = Show(EmptyModule);
    form.UpdateButtons();
    EXPECT_FALSE(Visible(u"SpeedButtonPrint"));
}

TEST_F(StdWindowMenus, ExportWritesTheVisibleColumnsAndOpensTheFile)
{
    TFormStdStueckListe &form = Show(Module);
    QList<QUrl> opened;
    // Takes the place of opening the file in another program. It notes the address and reports
    // success, which gives the test the path of the written file.
    SetPartsListFileOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    form.PrepareGridMenu({ 5, 5 });
    QAction *excel = MenuItem(*form.GridMenu(), u"miCopyToExcel"_s);
    // No export service is installed in this test, so the entry is visible only because the window
    // can write the file itself.
    ASSERT_TRUE(excel->isVisible()) << "the plain export serves";
    excel->trigger();
    ASSERT_EQ(opened.size(), 1);
    QFile file(opened.constFirst().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // EF BB BF is the UTF-8 byte order mark. It is cut off with mid(3) before decoding, so that it
    // does not end up in the first caption.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // The line end after the last row would give one empty part, which SkipEmptyParts drops. Three
    // rows thus give four lines: the captions and three rows.
    EXPECT_EQ(lines.size(), form.RowCountOfList() + 1) << "captions and one line per row";
    QFileInfo folder(QFileInfo(file).absolutePath());
    // Masks the two read permissions out of the folder's set and expects neither to be left; the
    // other permissions are not looked at.
    EXPECT_EQ(folder.permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions())
        << "a private folder";
    QDir(folder.absoluteFilePath()).removeRecursively();
}

TEST_F(StdWindowMenus, HoveringOverTheNotesIconShowsItsHint)
{
    TFormStdStueckListe &form = Show(Module);
    // Both the switch and the answer of HasNotes must be in place before ComputeRowIcons, which
    // builds the row's icon list from them.
    form.SetNotesIconEnabled(true);
    form.HasNotes = [](const TStueckRow &) { return true; };
    form.ComputeRowIcons(0);
    const TStueckRow *row = form.Frame()->GetRow(0);
    ASSERT_NE(row, nullptr);
    int notes = -1;
    for (int i = 0; i < row->Icons.size(); ++i) {
        if (row->Icons[i].Name == "ImgNotiz")
            notes = i;
    }
    ASSERT_GE(notes, 0) << "the row shows the notes icon";
    QTableView *grid = form.Frame()->GridListe();
    // Position counts from the start of the row's icons, which are tested 6 pixels into the
    // column. An icon at position 20 in a column starting at 0 is therefore met at x = 26.
    const int x = grid->columnViewportPosition(0) + 6 + row->Icons[notes].Position;
    form.ShowItemHint(0, PartsColumn::Icons, x);
    ASSERT_NE(form.Flyer(), nullptr);
    EXPECT_FALSE(form.Flyer()->isHidden());
    EXPECT_EQ(form.Flyer()->text(), TranslateW(u"!!Notizen vorhanden"_s));

    // no icon under the pointer: the hint hides
    form.ShowItemHint(0, PartsColumn::Icons, grid->columnViewportPosition(0) + 1);
    // One pixel into the column lies ahead of the icons, so the same row and column give no hint
    // there.
    EXPECT_TRUE(form.Flyer()->isHidden());
    // and it hides when the pointer leaves the grid
    form.ShowItemHint(0, PartsColumn::Icons, x);
    EXPECT_FALSE(form.Flyer()->isHidden());
    QEvent leave(QEvent::Leave);
    // In an item view the pointer moves over the viewport and not over the view itself, so the
    // leave event is sent to the viewport.
    QCoreApplication::sendEvent(grid->viewport(), &leave);
    EXPECT_TRUE(form.Flyer()->isHidden());
}

TEST_F(StdWindowMenus, SideSwitchOfTheListNamesTheSideItPutsTheListOn)
{
    TFormStdStueckListe &form = Show(Module);
    auto *side = qobject_cast<QToolButton *>(form.ToolbarControl(u"SpeedButtonSwitchImageList"_s));
    ASSERT_NE(side, nullptr);
    const QString below = TranslateW(u"!!Stückliste unten"_s);
    const QString beside = TranslateW(u"!!Stückliste rechts"_s);
    // The side at the start is read and not assumed, so the test holds for either setting.
    const bool startBeside = form.Frame()->ListBeside();
    EXPECT_EQ(side->text(), startBeside ? beside : below);
    // Three clicks go over, back and over again. Starting beside, the list is below, beside and
    // below, so each direction of the switch is seen at least once.
    for (const bool besideNow : { !startBeside, startBeside, !startBeside }) {
        side->click();
        ASSERT_EQ(form.Frame()->ListBeside(), besideNow);
        EXPECT_EQ(side->text(), besideNow ? beside : below);
        EXPECT_EQ(side->toolTip(), besideNow ? beside : below);
        form.UpdateButtons();
        EXPECT_EQ(side->toolTip(), besideNow ? beside : below) << "a refresh keeps it";
    }
}

TEST_F(StdWindowMenus, HeaderStylesSwapLabelAndHeader)
{
    TFormStdStueckListe &form = Show(Module);
    EXPECT_FALSE(form.HeaderLabel()->text().isEmpty());
    auto *header = form.PanelUeberschrift()->findChild<QLabel *>(u"HeaderUeberschrift"_s);
    ASSERT_NE(header, nullptr);
    // The second argument picks the style: 2 shows the header in place of the plain label, 1 the
    // label in a panel frame, 0 the label without a frame.
    form.SetHeaderStyle(0, 2);
    EXPECT_TRUE(form.HeaderLabel()->isHidden());
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->text(), form.HeaderLabel()->text());
    form.SetHeaderStyle(0, 3);
    // Style 3 leaves the state of style 2 standing, which is why the label is still hidden.
    EXPECT_TRUE(form.HeaderLabel()->isHidden()) << "an unknown style changes nothing";
    form.SetHeaderStyle(0, 1);
    EXPECT_FALSE(form.HeaderLabel()->isHidden());
    EXPECT_TRUE(header->isHidden());
    EXPECT_EQ(qobject_cast<QFrame *>(form.PanelUeberschrift())->frameShape(), QFrame::Panel);
    form.SetHeaderStyle(0, 0);
    EXPECT_EQ(qobject_cast<QFrame *>(form.PanelUeberschrift())->frameShape(), QFrame::NoFrame);
}

TEST_F(StdWindowMenus, PlaceInFrameAndItemsOnImageFromOutside)
{
    TFormStdStueckListe &form = Show(Module);
    form.PlaceInFrame(form.PanelUeberschrift2(), true);
    EXPECT_EQ(form.PanelUeberschrift2()->parentWidget(), form.Frame()->PanelHauptViewer());
    form.PlaceInFrame(form.PanelUeberschrift2(), false);
    EXPECT_EQ(form.PanelUeberschrift2()->parentWidget(), form.Frame()->PanelStkListe());
    // A null widget must be accepted quietly; getting past this call is the whole check.
    form.PlaceInFrame(nullptr, true);

    auto *items
        = qobject_cast<QToolButton *>(form.ToolbarControl(u"SpeedbuttonShowItemsOnImage"_s));
    form.SetItemsOnImage(true);
    // The request made without permission has to be dropped. The same call succeeds once the
    // permission is set, so the refusal is not due to the button.
    EXPECT_FALSE(items->isChecked()) << "not permitted";
    form.ItemsOnImageAllowed = true;
    form.SetItemsOnImage(true);
    EXPECT_TRUE(items->isChecked());
}

} // namespace

namespace
{

// The owner that hands the window its plug-in manager.
class PluginHost : public TZubForm
{
public:
    TAPIPluginManager *GetApiPluginManagerOrNil() override { return Manager; }
    // Not owned. Null is a valid state and is passed on by the getter, both before the manager
    // exists and after it has gone.
    TAPIPluginManager *Manager = nullptr;
};

TEST_F(StdWindowMenus, PluginRowIconGetsTheMaterialTextShowsItsHintAndTakesClicks)
{
    PluginHost host;
    // The manager needs its host on construction, so the host is made first and learns of the
    // manager only after the plug-in has loaded.
    TAPIPluginManager manager(&host);
    zubtest::LoadButtonsPlugin(manager);
    if (HasFatalFailure())
        return;
    host.Manager = &manager;
    // Reads a text through a function the plug-in exports. A missing export gives a text that no
    // comparison expects, so the test fails with a readable message and does not call through
    // null.
    const auto text = [&](const char *name) {
        auto fn = reinterpret_cast<const char16_t *(*)()>(
            manager.GetPluginProc(manager.GetPlugin(0)->Module(), name));
        return fn ? QString::fromUtf16(fn()) : u"<missing>"_s;
    };
    auto clicks = reinterpret_cast<int32_t (*)()>(
        manager.GetPluginProc(manager.GetPlugin(0)->Module(), "TestIconClicks"));
    ASSERT_NE(clicks, nullptr);

    {
        // Show builds its window without an owner, so this test makes its own with the host as
        // owner, through which the plug-in manager is found. The inner scope ends the window while
        // manager and plug-in are still alive.
        TFormStdStueckListe form(&host);
        form.SetConfig(&m_config);
        form.SetDbs(&m_dbs);
        form.SetUserSettings(&m_settings);
        m_vis.SetConfig(&m_config);
        m_vis.SetDatabase(&m_dbs);
        form.SetVisObject(&m_vis);
        form.resize(1000, 700);
        form.show();
        form.SetPageShown(true);
        form.ShowModule(Module, m_version, 0, false, true, true);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(form.GetPluginIconCount(), 1);

        // Looked up by its running number, since the list is sorted by sequence number first and
        // this row need not be row 0.
        const int row = form.FindRowByLfdNr(u"00001"_s);
        ASSERT_GE(row, 0);
        form.ComputeRowIcons(row);
        const TStueckRow *item = form.Frame()->GetRow(row);
        int icon = -1;
        for (int i = 0; i < item->Icons.size(); ++i) {
            // Plug-in icons are told apart from the built-in ones by this number; 0 stands for the
            // first one, and the count above says there is just one.
            if (item->Icons[i].PluginIconNumber == 0)
                icon = i;
        }
        ASSERT_GE(icon, 0) << "the plug-in shows its icon on a row with a material";
        QString material;
        m_dbs.GetMaterialText(m_config.GetDataBaseSprache(), m_material, material, true, m_version);
        // Guards the comparison that follows: two empty texts would be equal without proving that
        // anything reached the plug-in.
        EXPECT_FALSE(material.isEmpty());
        EXPECT_EQ(text("TestIconText"), material) << "the row's material text reaches the plug-in";

        QTableView *grid = form.Frame()->GridListe();
        const int x = grid->columnViewportPosition(0) + 6 + item->Icons[icon].Position;
        form.ShowItemHint(row, PartsColumn::Icons, x);
        ASSERT_NE(form.Flyer(), nullptr);
        EXPECT_EQ(form.Flyer()->text(), u"Plug-in Symbol"_s);

        form.Frame()->SelectRow(row);
        // The plug-in keeps its own count of clicks, so the test asks for one more than before and
        // not for a fixed number.
        const int before = clicks();
        bool handled = false;
        form.RowIconClick(row, x, false, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(text("TestIconClickRow"), u"00001"_s);
        EXPECT_TRUE(form.Flyer()->isHidden()) << "a click hides the hint";
    }
    // The manager is declared after the host and so is destroyed before it. Clearing the pointer
    // keeps the host from handing out a dead manager in between.
    host.Manager = nullptr;
}

} // namespace
