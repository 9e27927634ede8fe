// Related information: a parts-list row's context menu opens the
// related-information window for the row's part; it lists the pages of the
// parts-list context (those still to come disabled, saying so) with the
// first that has something to show chosen, and its close button closes it.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "controls/zub_panels.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "relatedinfo/widgets/zub_form_related_info.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class RelatedInfoJourney : public TProgramTest
{
protected:
    TMainPartsListPage *CatalogPage() const { return FirstPartsListPage(*window); }

    TFormRelatedInfo *RelatedInfoWindow() const
    {
        return window->findChild<TFormRelatedInfo *>();
    }
};

TEST_F(RelatedInfoJourney, RowMenu_OpensTheWindowForThePart)
{
    StartProgram();
    TMainPartsListPage *page = CatalogPage();
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    TFormRelatedInfo *related = RelatedInfoWindow();
    ASSERT_NE(related, nullptr) << "the main window keeps no related-information window";
    EXPECT_FALSE(related->isVisible());

    // the first row that names a material
    int row = 0;
    while (row < list->Frame()->RowCount()
        && list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr).isEmpty())
        ++row;
    ASSERT_LT(row, list->Frame()->RowCount());
    QTableView *grid = list->Frame()->GridListe();
    grid->scrollTo(grid->model()->index(row, PartsColumn::FirstLayoutColumn));
    const QPoint at
        = grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    Settle();

    QContextMenuEvent event(
        QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
    QCoreApplication::sendEvent(grid->viewport(), &event);
    Settle();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction *entry = menu->findChild<QAction *>(u"MenuRelatedInfo"_s);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isVisible()) << "the registry offers no page for parts-list rows";
    ASSERT_TRUE(entry->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    ASSERT_TRUE(WaitUntil([&] { return related->isVisible(); }));
    Settle();

    EXPECT_TRUE(related->isModal());
    EXPECT_TRUE(related->windowTitle().startsWith(u"Zusatzinformationen zu "_s))
        << related->windowTitle().toStdString();
    EXPECT_EQ(related->Request().Key(7), list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr));
    // the pages of parts-list rows; the ones still to come are disabled and say so
    QStringList captions;
    for (int i = 0; i < related->ItemCount(); ++i) {
        QPushButton *button = related->Item(i)->Button;
        captions += button->text();
        if (!button->toolTip().isEmpty()) {
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        }
    }
    // the documents' page is offered where documents are linked to the part
    ASSERT_TRUE(WaitUntil([&] { return !list->Frame()->GetRow(row)->IconsPending; }));
    const bool linked = list->Frame()->GetRow(row)->Value(PartsColumn::DocLinkFlag) == u"1"_s;
    bool documentsPage = false;
    for (int i = 0; i < related->ItemCount(); ++i) {
        QPushButton *button = related->Item(i)->Button;
        if (button->text() != u"Dokumentenlinks"_s)
            continue;
        documentsPage = true;
        EXPECT_EQ(button->isEnabled(), linked) << "the documents' page of a part with"
                                               << (linked ? "" : "out") << " documents";
    }
    EXPECT_TRUE(documentsPage) << captions.join(u", "_s).toStdString();
    EXPECT_TRUE(captions.contains(u"Verwendung"_s)) << captions.join(u", "_s).toStdString();
    EXPECT_TRUE(captions.contains(u"Notizen"_s));
    // the demo catalogue shows the common information, the first page with
    // something to show
    ASSERT_TRUE(captions.contains(u"Allgemeine Infos"_s));
    ASSERT_NE(related->CurrentItem(), nullptr);
    EXPECT_EQ(related->CurrentItem()->Button->text(), u"Allgemeine Infos"_s);

    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(related->grab().toImage().save(pictures + u"/related_info_window.png"_s, "PNG"));

    QTest::mouseClick(related->CloseButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !related->isVisible(); }));
    EXPECT_EQ(related->ItemCount(), 0);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

} // namespace
