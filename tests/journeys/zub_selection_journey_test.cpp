// What the running program tells and shows about the place the user chose:
// the text of the structure entry chosen in the main selection (the
// plug-ins' "ActiveStructText"), and the catalogue's own row icons, which
// come back whenever the display objects reload; several parts-list rows
// chosen at once with Ctrl and Shift.

#include "zub_journey_helpers.h"

#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "ui/zub_pictures.h"

#include <algorithm>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class SelectionJourney : public TProgramTest
{
};

bool SamePicture(const QString &first, const QString &second)
{
    QImage a;
    QImage b;
    GetNamedPicture(first, a);
    GetNamedPicture(second, b);
    return !a.isNull()
        && a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST_F(SelectionJourney, ActiveStructText_IsTheTextOfTheChosenMachine)
{
    StartProgram();
    // the start dialog chose the first machine of the demo catalogue
    QString text;
    ASSERT_TRUE(window->GetAppParam(u"ActiveStructText"_s, text));
    EXPECT_EQ(text, u"DM 200"_s);
    SavePicture(u"selection-struct-text"_s);
}

TEST_F(SelectionJourney, CatalogueRowIcons_ComeBackWhenTheDisplayObjectsReload)
{
    {
        // the catalogue shows its parts with a picture of its own
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        config.WriteString(u"BROVAN\\DefaultIcons\\Bauteil"_s, u"ImgHelp"_s);
    }
    StartProgram();
    EXPECT_TRUE(SamePicture(u"ImgBauteil"_s, u"ImgHelp"_s));
    EXPECT_TRUE(SamePicture(u"ImgBaugruppe"_s, u"ImgBaugruppeDefault"_s));

    // something else changed the picture; the next reload brings it back
    QImage other;
    GetNamedPicture(u"ImgSearch_32"_s, other);
    SetPartPicture(other);
    ASSERT_FALSE(SamePicture(u"ImgBauteil"_s, u"ImgHelp"_s));
    window->VisObject()->Reload();
    EXPECT_TRUE(SamePicture(u"ImgBauteil"_s, u"ImgHelp"_s));
    SavePicture(u"selection-row-icons"_s);
}

namespace
{

TEST_F(SelectionJourney, PartsListRows_SeveralChosenWithCtrlAndShift)
{
    StartProgram();
    TMainPartsListPage *page = FirstPartsListPage(*window);
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() >= 4; }));
    QTableView *grid = list->Frame()->GridListe();
    const auto rowAt = [&](int row) {
        const QModelIndex cell = grid->model()->index(row, PartsColumn::FirstLayoutColumn);
        grid->scrollTo(cell);
        return grid->visualRect(cell).center();
    };
    const auto chosen = [&] {
        QList<int> rows;
        for (const QModelIndex &index : grid->selectionModel()->selectedRows())
            rows += index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowAt(0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowAt(3));
    Settle();
    EXPECT_EQ(chosen(), (QList<int> { 0, 1, 2, 3 }));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowAt(1));
    Settle();
    EXPECT_EQ(chosen(), (QList<int> { 0, 2, 3 }));
    // a plain click chooses one row again
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowAt(1));
    Settle();
    EXPECT_EQ(chosen(), (QList<int> { 1 }));
    SavePicture(u"selection-parts-rows"_s);
}

} // namespace
