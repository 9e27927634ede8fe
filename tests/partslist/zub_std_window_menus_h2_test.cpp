// The standard parts-list window's tool bar refresh, print permission, header
// styles and printing on the demo catalogue in a real H2 database. The print
// run writes a real PDF that is read back with Qt Pdf.

#include "catalogue/zub_vis_object.h"
#include "config/zub_user_settings.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_menus.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "zub_parts_list_h2_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

class StdWindowMenus : public PartsListH2
{
protected:
    void TearDown() override
    {
        SetPartsListPrintService({});
        SetPartsListExportService({});
        m_form.reset();
        PartsListH2::TearDown();
    }

    TFormStdStueckListe &Show(const QString &module)
    {
        if (!m_form) {
            m_form = std::make_unique<TFormStdStueckListe>();
            m_form->SetConfig(&m_config);
            m_form->SetDbs(&m_dbs);
            m_form->SetUserSettings(&m_settings);
            m_vis.SetConfig(&m_config);
            m_vis.SetDatabase(&m_dbs);
            m_form->SetVisObject(&m_vis);
            m_form->resize(1000, 700);
            m_form->show();
            m_form->SetPageShown(true);
        }
        m_form->ShowModule(module, m_version, 0, false, true, true);
        QCoreApplication::sendPostedEvents();
        return *m_form;
    }

    bool Visible(const char16_t *name)
    {
        QWidget *control = m_form->ToolbarControl(QString::fromUtf16(name));
        EXPECT_NE(control, nullptr);
        return control && !control->isHidden();
    }

    TZubUserSettings m_settings;
    TVisObject m_vis;
    std::unique_ptr<TFormStdStueckListe> m_form;
};

TEST_F(StdWindowMenus, ManyRefreshRequestsInOnePassCostOneRefresh)
{
    TFormStdStueckListe &form = Show(Module);
    const int before = form.ButtonRefreshCount();
    for (int i = 0; i < 100; ++i)
        form.RequestButtonUpdate();
    EXPECT_EQ(form.ButtonRefreshCount(), before) << "refreshed only when the message arrives";
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1);
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.ButtonRefreshCount(), before + 1);
}

TEST_F(StdWindowMenus, WithoutDrawingsNoSheetButtonsAndTheAssemblyButtonsLineUp)
{
    TFormStdStueckListe &form = Show(EmptyModule);
    form.RelInfoPartsListAvailable = true;
    form.UpdateButtons();
    ASSERT_EQ(form.SheetCount(), 0);
    for (const char16_t *name : { u"Splitter4", u"SpeedButtonBack", u"SpeedButtonForward",
             u"SpeedButtonPreview", u"SpeedButtonPrint" })
        EXPECT_FALSE(Visible(name)) << QString::fromUtf16(name).toStdString();
    EXPECT_TRUE(Visible(u"btnRelatedInfoPartsList"));
    const QStringList order = form.ToolbarOrder();
    EXPECT_EQ(order.indexOf(u"btnRelatedInfoPartsList"_s), order.indexOf(u"Splitter2"_s) + 1)
        << order.join(u',').toStdString();
    EXPECT_TRUE(MenuItem(*form.GridMenu(), u"MenuRelatedInfo"_s)->isVisible());
}

TEST_F(StdWindowMenus, AllowPrintFalseHidesPrintAndCopyOutsideAuthoring)
{
    QList<TPartsListPrintOptions> printed;
    SetPartsListPrintService([&](TPartsListPrintOptions &options) { printed.append(options); });
    SetPartsListExportService([](const QAbstractItemModel &, const QList<int> &, int, bool) {
        return true;
    });
    TFormStdStueckListe &form = Show(EmptyModule);
    QMenu &grid = *form.GridMenu();
    form.PrepareGridMenu({ 5, 5 });
    EXPECT_TRUE(Visible(u"SpeedButtonPrint"));
    EXPECT_TRUE(MenuItem(grid, u"PrintCurrentList"_s)->isVisible());
    EXPECT_TRUE(MenuItem(grid, u"miCopyToExcel"_s)->isVisible());

    m_config.WriteBool(u"VIEWER\\Security\\AllowPrint"_s, false);
    form.UpdateButtons();
    form.PrepareGridMenu({ 5, 5 });
    form.PrepareViewerMenu();
    EXPECT_FALSE(Visible(u"SpeedButtonPrint"));
    for (const char16_t *name : { u"PrintCurrentList", u"menu_ClipboardGrid", u"miCopyToExcel" })
        EXPECT_FALSE(MenuItem(grid, QString::fromUtf16(name))->isVisible());
    for (const char16_t *name : { u"PrintActiveDrawing", u"menu_Clipboard" })
        EXPECT_FALSE(MenuItem(*form.ViewerMenu(), QString::fromUtf16(name))->isVisible());

    // the authoring edition may always print
    m_config.SetAuthoringMode(true);
    form.UpdateButtons();
    form.PrepareGridMenu({ 5, 5 });
    EXPECT_TRUE(Visible(u"SpeedButtonPrint"));
    EXPECT_TRUE(MenuItem(grid, u"PrintCurrentList"_s)->isVisible());
    EXPECT_TRUE(MenuItem(grid, u"TransferSize"_s)->isVisible());
    m_config.SetAuthoringMode(false);
}

TEST_F(StdWindowMenus, ModuleWithoutDrawingsPrintsTheListAtOnceIntoAPdf)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(u"list.pdf"_s);
    TPartsListPrintOptions received;
    int runs = 0;
    TFormStdStueckListe &form = Show(EmptyModule);
    SetPartsListPrintService([&](TPartsListPrintOptions &options) {
        ++runs;
        received = options;
        QPdfWriter writer(file);
        QPainter painter(&writer);
        auto *window = qobject_cast<TFormStdStueckListe *>(options.Window);
        for (int row = 0; window && row < window->RowCountOfList(); ++row)
            painter.drawText(100, 300 * (row + 1), window->RowCellText(row, 1));
    });
    form.UpdateButtons();
    ASSERT_TRUE(Visible(u"SpeedButtonPrint"));
    qobject_cast<QToolButton *>(form.ToolbarControl(u"SpeedButtonPrint"_s))->click();
    ASSERT_EQ(runs, 1);
    EXPECT_EQ(received.Module, EmptyModule);
    EXPECT_EQ(received.Version, m_version);
    EXPECT_TRUE(received.PrintList);
    EXPECT_FALSE(received.PrintDrawings || received.PrintAllDrawings || received.Section);
    EXPECT_EQ(received.Sheet, 0);
    EXPECT_EQ(received.Window, &form);

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    EXPECT_GT(pdf.pageCount(), 0);
}

TEST_F(StdWindowMenus, HeaderStylesSwapLabelAndHeader)
{
    TFormStdStueckListe &form = Show(Module);
    EXPECT_FALSE(form.HeaderLabel()->text().isEmpty());
    auto *header = form.PanelUeberschrift()->findChild<QLabel *>(u"HeaderUeberschrift"_s);
    ASSERT_NE(header, nullptr);
    form.SetHeaderStyle(0, 2);
    EXPECT_TRUE(form.HeaderLabel()->isHidden());
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(header->text(), form.HeaderLabel()->text());
    form.SetHeaderStyle(0, 3);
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
    form.PlaceInFrame(nullptr, true);

    auto *items = qobject_cast<QToolButton *>(form.ToolbarControl(u"SpeedbuttonShowItemsOnImage"_s));
    form.SetItemsOnImage(true);
    EXPECT_FALSE(items->isChecked()) << "not permitted";
    form.ItemsOnImageAllowed = true;
    form.SetItemsOnImage(true);
    EXPECT_TRUE(items->isChecked());
}

} // namespace
