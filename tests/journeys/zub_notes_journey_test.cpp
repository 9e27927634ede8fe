// User notes: a parts-list row's context menu opens the related-information
// window, its notes page lists the row's notes; a new note written in the
// editor is saved and is there again when the page is opened anew; the notes
// overview of the main menu lists it among every note of the catalogue.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_notes_list_form.h"
#include "relatedinfo/widgets/zub_notiz_editor.h"
#include "relatedinfo/widgets/zub_related_info_notiz.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class NotesJourney : public TProgramTest
{
protected:
    TFormRelatedInfo *RelatedInfoWindow() const { return window->findChild<TFormRelatedInfo *>(); }

    // Opens the related-information window from the row's context menu and
    // clicks its notes page; the notes list shown, null on failure.
    TFormStdNotizen *OpenNotesPage(TFormStdStueckListe *list, int row)
    {
        QTableView *grid = list->Frame()->GridListe();
        const QModelIndex cell = grid->model()->index(row, PartsColumn::FirstLayoutColumn);
        grid->scrollTo(cell);
        const QPoint at = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        Settle();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &event);
        Settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            ADD_FAILURE() << "no context menu";
            return nullptr;
        }
        QAction *entry = menu->findChild<QAction *>(u"MenuRelatedInfo"_s);
        if (entry == nullptr || !entry->isVisible() || !entry->isEnabled()) {
            ADD_FAILURE() << "no related information for the row";
            return nullptr;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        TFormRelatedInfo *related = RelatedInfoWindow();
        if (related == nullptr || !WaitUntil([&] { return related->isVisible(); })) {
            ADD_FAILURE() << "the related-information window did not show";
            return nullptr;
        }
        Settle();
        QPushButton *notesButton = nullptr;
        for (int i = 0; i < related->ItemCount(); ++i) {
            if (related->Item(i)->Button->text() == u"Notizen"_s)
                notesButton = related->Item(i)->Button;
        }
        if (notesButton == nullptr || !notesButton->isEnabled()) {
            ADD_FAILURE() << "the window offers no notes page";
            return nullptr;
        }
        QTest::mouseClick(notesButton, Qt::LeftButton);
        Settle();
        // the page's list lies in the window, its form beside it
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *notes = qobject_cast<TFormStdNotizen *>(widget);
            if (notes != nullptr && notes->GridNotes->isVisible()
                && related->isAncestorOf(notes->GridNotes))
                return notes;
        }
        ADD_FAILURE() << "the notes page did not show";
        return nullptr;
    }

    void CloseRelatedInfo()
    {
        TFormRelatedInfo *related = RelatedInfoWindow();
        QTest::mouseClick(related->CloseButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !related->isVisible(); }));
        Settle();
    }
};

TEST_F(NotesJourney, NewNoteOnARow_IsSavedAndListedAgain)
{
    StartProgram();
    TMainPartsListPage *page = FirstPartsListPage(*window);
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    int row = 0;
    while (row < list->Frame()->RowCount()
        && list->Frame()->GetRow(row)->Value(PartsColumn::KMatnr).isEmpty())
        ++row;
    ASSERT_LT(row, list->Frame()->RowCount());

    TFormStdNotizen *notes = OpenNotesPage(list, row);
    ASSERT_NE(notes, nullptr);
    const int before = notes->Notes.Count();
    ASSERT_TRUE(notes->btnNew->isVisible());

    // the user writes the note in the editor and saves it
    bool edited = false;
    WhenModal<TFormNotizenClientForm>([&](TFormNotizenClientForm &editor) {
        edited = true;
        editor.EditTitle->selectAll();
        QTest::keyClicks(editor.EditTitle, u"Dichtung pruefen"_s);
        editor.MemoText->selectAll();
        QTest::keyClicks(editor.MemoText, u"Beim naechsten Service tauschen."_s);
        const QString folder = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(folder);
        EXPECT_TRUE(editor.grab().toImage().save(folder + u"/notes_editor.png"_s, "PNG"));
        QTest::mouseClick(editor.btnSave, Qt::LeftButton);
    });
    QTest::mouseClick(notes->btnNew, Qt::LeftButton);
    ASSERT_TRUE(edited) << "the editor did not open";
    Settle();
    ASSERT_EQ(notes->Notes.Count(), before + 1);
    EXPECT_EQ(notes->Notes.Items(before)->Title, u"Dichtung pruefen"_s);

    const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
    QDir().mkpath(pictures);
    EXPECT_TRUE(RelatedInfoWindow()->grab().toImage().save(pictures + u"/notes_page.png"_s, "PNG"));
    CloseRelatedInfo();

    // the row's notes are asked again: it has one now
    EXPECT_TRUE(list->HasNotes(*list->Frame()->GetRow(row)));

    // opened anew, the page lists the note
    notes = OpenNotesPage(list, row);
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->Notes.Count(), before + 1);
    bool listed = false;
    for (int i = 0; i < notes->Notes.Count(); ++i)
        listed = listed || notes->Notes.Items(i)->Title == u"Dichtung pruefen"_s;
    EXPECT_TRUE(listed);
    CloseRelatedInfo();

    // the overview of the main menu lists it among every note
    QAction *overview = window->MenuItem(u"MenuItemOverviewNotes"_s);
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(overview->isEnabled());
    int overviewCount = -1;
    WhenModal<TFormStdNotizen>([&](TFormStdNotizen &form) {
        overviewCount = form.Notes.Count();
        form.resize(760, 420);
        // the links of the notes in view are tested while the user looks
        EXPECT_TRUE(WaitUntil([&form] {
            return form.Notes.Count() > 0 && form.Notes.Items(0)->LinkState != nlsUntested;
        }));
        Settle();
        EXPECT_TRUE(form.btnNew->isHidden());
        EXPECT_FALSE(form.GridNotes->isColumnHidden(TFormStdNotizen::colLink));
        EXPECT_TRUE(form.grab().toImage().save(pictures + u"/notes_overview.png"_s, "PNG"));
        QTest::mouseClick(form.btnClose, Qt::LeftButton);
    });
    // the menu command as the user chooses it
    overview->trigger();
    Settle();
    EXPECT_GT(overviewCount, before);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

} // namespace
