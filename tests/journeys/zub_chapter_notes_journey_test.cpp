// The notes and the related information of a documentation entry: on the
// documentation page the user opens the chapters down to an entry that has
// notes (the demo keeps one on its first chapter), and its context menu's
// "Notizen bearbeiten" opens the related-information window at the notes
// page with that note; "Zusatzinformationen" opens the window for the entry.

#include "zub_journey_helpers.h"

#include "demo/zub_demo_reach.h"
#include "documents/widgets/zub_kapitel_tree.h"
#include "documents/widgets/zub_std_doku.h"
#include "documents/zub_doku_position.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_notes_list_form.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class ChapterNotesJourney : public TProgramTest
{
protected:
    TFormRelatedInfo *RelatedInfoWindow() const { return window->findChild<TFormRelatedInfo *>(); }

    // The first entry of the chapter tree that has notes, the chapters above
    // it opened with double clicks as the user does; null when none has.
    static QTreeWidgetItem *EntryWithNotes(TZubKapitelTreeView &view)
    {
        QTreeWidget *tree = view.Tree();
        for (int round = 0; round < 8; ++round) {
            QList<QTreeWidgetItem *> closed;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                if (view.ItemHasNotes(*it))
                    return *it;
                if (!(*it)->isExpanded()
                    && ((*it)->childCount() > 0
                        || (*it)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator))
                    closed.append(*it);
            }
            if (closed.isEmpty())
                return nullptr;
            for (QTreeWidgetItem *item : closed) {
                tree->scrollToItem(item);
                QTest::mouseDClick(
                    tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                Settle();
            }
        }
        return nullptr;
    }

    // The entry's context menu, and a click on its command.
    static void ChooseFromEntryMenu(QTreeWidget *tree, QTreeWidgetItem *item, const QString &name)
    {
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        Settle();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
        Settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no context menu";
        QAction *command = menu->findChild<QAction *>(name);
        ASSERT_NE(command, nullptr) << name.toStdString();
        ASSERT_TRUE(command->isVisible() && command->isEnabled()) << name.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
        Settle();
    }

    // The notes list the window shows, null when none.
    TFormStdNotizen *ShownNotes(TFormRelatedInfo *related) const
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *notes = qobject_cast<TFormStdNotizen *>(widget);
            if (notes != nullptr && notes->GridNotes->isVisible()
                && related->isAncestorOf(notes->GridNotes))
                return notes;
        }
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

TEST_F(ChapterNotesJourney, EntryMenu_OpensItsNotesAndItsRelatedInformation)
{
    StartProgram();
    auto *page = OpenPageOfKind<TFormStdDoku>(*window, u"D"_s);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(
        WaitUntil([page] { return page->Tree()->Tree()->topLevelItemCount() > 0; }, 20000));
    QTreeWidget *tree = page->Tree()->Tree();
    QTreeWidgetItem *entry = EntryWithNotes(*page->Tree());
    ASSERT_NE(entry, nullptr) << "no entry of the demo's chapters has notes";
    const QString title = entry->text(0);

    // its notes
    ChooseFromEntryMenu(tree, entry, u"EditNotiz"_s);
    ASSERT_FALSE(HasFatalFailure());
    TFormRelatedInfo *related = RelatedInfoWindow();
    ASSERT_NE(related, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return related->isVisible() && ShownNotes(related) != nullptr; }))
        << "the notes page did not show";
    TFormStdNotizen *notes = ShownNotes(related);
    ASSERT_TRUE(WaitUntil([&] { return notes->Notes.Count() > 0; }));
    EXPECT_EQ(notes->Notes.Items(0)->Title, ZubDemo::ChapterNoteTitle());
    QPushButton *notesButton = nullptr;
    for (int i = 0; i < related->ItemCount(); ++i) {
        if (related->Item(i)->Button->text() == u"Notizen"_s)
            notesButton = related->Item(i)->Button;
    }
    ASSERT_NE(notesButton, nullptr);
    EXPECT_TRUE(notesButton->isChecked()) << "the window stands on its notes page";
    EXPECT_TRUE(notesButton->isEnabled()) << "which the user may open again";
    EXPECT_TRUE(related->windowTitle().contains(title)) << related->windowTitle().toStdString();
    SaveWindowPicture(*related, u"chapter_notes"_s);
    CloseRelatedInfo();

    // its related information
    ChooseFromEntryMenu(tree, entry, u"menuRelInfo"_s);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([&] { return related->isVisible(); }));
    EXPECT_GT(related->ItemCount(), 0);
    ASSERT_NE(related->CurrentItem(), nullptr) << "a page is shown";
    EXPECT_NE(ShownNotes(related), nullptr) << "the entry's notes, its first page with data";
    EXPECT_TRUE(related->windowTitle().contains(title)) << related->windowTitle().toStdString();
    SaveWindowPicture(*related, u"chapter_related_info"_s);
    CloseRelatedInfo();
}

} // namespace
