// A 3D drawing in the catalogue: no XVL model reader exists here, so the
// parts list shows, where the drawing would be, which viewer to install;
// the list itself stays usable.

#include "zub_journey_helpers.h"

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "partslist/widgets/zub_tree_view.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "viewers/widgets/zub_image_viewer_block.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QTextBrowser>
#include <QTreeView>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class ThreeDDrawingJourney : public TProgramTest
{
};

} // namespace

TEST_F(ThreeDDrawingJourney, XvlDrawing_SaysTheViewerIsNotInstalled)
{
    {
        // the first machine's drawing becomes an XVL model
        auto data = OpenH2Connection(
            BuildH2Url(u"jdbc:h2:split:"_s, folder + u"/catalogue/Data/ZQData"_s, QString(), false),
            u"qk"_s, QString::fromUtf16(h2::DefaultUserPassword));
        data->ExecuteSQL(u"update pool set p_imgtype = 'xv3' where p_images in "
                         "(select i_images from images where i_tiffname = '310010')"_s);
    }
    StartProgram();
    auto *page = OpenPageOfKind<TMainPartsListPage>(*window, u"K"_s);
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe &list = *page->PartsList();
    ASSERT_TRUE(WaitUntil([&] { return list.RowCountOfList() > 0; }));
    Settle();

    TQKImgViewer *viewer = list.Frame()->Viewer();
    ASSERT_NE(viewer, nullptr);
    auto *block = qobject_cast<TQKImageViewerBlock *>(viewer->Gear());
    ASSERT_NE(block, nullptr) << "the XVL drawing got no placeholder";
    ASSERT_NE(block->InfoPanel(), nullptr);
    EXPECT_TRUE(block->InfoPanel()->isVisible());
    const QString text = block->InfoPanel()->toPlainText();
    // the newer or the legacy XVL player, as the catalogue's viewer version says
    EXPECT_TRUE(text.contains(u"Lattice Player"_s) || text.contains(u"XVL Player"_s))
        << text.toStdString();
    EXPECT_TRUE(text.contains(u"installieren"_s)) << text.toStdString();
    EXPECT_FALSE(viewer->HasDocument());
    SavePicture(u"3d-drawing-not-installed"_s);

    // the next assembly has its 2D drawing again
    QTreeView *tree = page->Tree()->TreeView();
    const QModelIndex top = tree->model()->index(0, 0);
    tree->expand(top);
    Settle();
    const QModelIndex child = tree->model()->index(0, 0, top);
    ASSERT_TRUE(child.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(child).center());
    ASSERT_TRUE(WaitUntil([&] { return list.ModuleNumber != u"310010"_s; }));
    Settle();
    EXPECT_EQ(qobject_cast<TQKImageViewerBlock *>(viewer->Gear()), nullptr);
}

// IsoView's own ISO and ISOZ drawings have no reader here: the parts list
// says that their viewer is not installed, as for XVL, and offers none of
// the 3D viewer's buttons.
TEST_F(ThreeDDrawingJourney, IsoViewDrawing_SaysTheViewerIsNotInstalled)
{
    {
        // the first machine's drawing becomes one of IsoView's own files
        auto data = OpenH2Connection(
            BuildH2Url(u"jdbc:h2:split:"_s, folder + u"/catalogue/Data/ZQData"_s, QString(), false),
            u"qk"_s, QString::fromUtf16(h2::DefaultUserPassword));
        data->ExecuteSQL(u"update pool set p_imgtype = 'iso' where p_images in "
                         "(select i_images from images where i_tiffname = '310010')"_s);
    }
    StartProgram();
    auto *page = OpenPageOfKind<TMainPartsListPage>(*window, u"K"_s);
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe &list = *page->PartsList();
    ASSERT_TRUE(WaitUntil([&] { return list.RowCountOfList() > 0; }));
    Settle();

    TQKImgViewer *viewer = list.Frame()->Viewer();
    ASSERT_NE(viewer, nullptr);
    auto *block = qobject_cast<TQKImageViewerBlock *>(viewer->Gear());
    ASSERT_NE(block, nullptr) << "the ISO drawing got no placeholder";
    ASSERT_NE(block->InfoPanel(), nullptr);
    EXPECT_TRUE(block->InfoPanel()->isVisible());
    const QString text = block->InfoPanel()->toPlainText();
    EXPECT_TRUE(text.contains(u"installieren"_s)) << text.toStdString();
    EXPECT_FALSE(viewer->HasDocument());
    for (const QString &button :
        { u"SpeedButtonSemiTrans"_s, u"SpeedButtonFocus"_s, u"SpeedButtonDetailWindow"_s,
            u"SpeedButtonHideSelected"_s }) {
        for (QWidget *found : window->findChildren<QWidget *>(button))
            EXPECT_FALSE(found->isVisible()) << button.toStdString();
    }
    SavePicture(u"3d-drawing-iso-not-installed"_s);
}
