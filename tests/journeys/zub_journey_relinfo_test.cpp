// Related information beside the parts list, on the demo as it is written:
// the flyer over the parts list shows the schematic items of the selected
// part (rolled down while it has some, rolled up and disabled otherwise;
// moved, rolled and its place kept by the user; a click on an item opens its
// schematic, and the flyer goes and comes with the catalogue page);
// the common information below the assembly tree follows the selected row;
// a note written with a category chosen in the editor shows that category in
// the notes list; the part history in a catalogue of the database version
// that has it.

#include "zub_journey_helpers.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs.h"
#include "config/zub_user_settings.h"
#include "demo/zub_demo_catalogue.h"
#include "demo/zub_demo_editions.h"
#include "demo/zub_demo_relinfo.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "relatedinfo/widgets/zub_notes_list_form.h"
#include "relatedinfo/widgets/zub_notiz_editor.h"
#include "relatedinfo/widgets/zub_related_info_common.h"
#include "relatedinfo/widgets/zub_related_info_history.h"
#include "relatedinfo/zub_note_categories.h"
#include "schematics/widgets/zub_edocu_tree_image_view.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "ui/widgets/zub_string_grid.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class RelInfoJourney : public TProgramTest
{
protected:
    // The demo's note on a parts-list entry: assembly, version, running number.
    TZubRecord EntryNote()
    {
        TZubRecords notes;
        window->Dbs()->ReadRecords(notes, u"NOTIZ"_s, {}, {});
        for (int i = 0; i < notes.Count(); ++i) {
            if (notes.GetRecord(i)->ValueOrEmpty(u"N_TYP"_s) == u"S"_s)
                return *notes.GetRecord(i);
        }
        ADD_FAILURE() << "the demo has no note on a parts-list entry";
        return {};
    }

    // The first part row (not an assembly) of the list other than the one.
    static int OtherPartRow(TFormStdStueckListe &list, int except, const QString &material)
    {
        for (int r = 0; r < list.Frame()->RowCount(); ++r) {
            const TStueckRow &row = *list.Frame()->GetRow(r);
            if (r != except && row.Value(PartsColumn::KSach).isEmpty()
                && !row.Value(PartsColumn::KMatnr).isEmpty()
                && row.Value(PartsColumn::KMatnr) != material)
                return r;
        }
        return -1;
    }

    // Opens the related-information window of its own from the row's
    // context menu; null (with a failure) when it did not show.
    TFormRelatedInfo *OpenRelatedInfoWindow(TFormStdStueckListe &list, int row)
    {
        ClickPartsListRow(list, row);
        QTableView *grid = list.Frame()->GridListe();
        const QPoint at
            = grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn)).center();
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at), Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &event);
        Settle();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QAction *open = menu ? menu->findChild<QAction *>(u"MenuRelatedInfo"_s) : nullptr;
        if (open == nullptr || !open->isVisible() || !open->isEnabled()) {
            ADD_FAILURE() << "the row's menu offers no related information";
            return nullptr;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(open).center());
        // the window of its own, not the flyer's or the embedded one
        TFormRelatedInfo *related = nullptr;
        for (auto *each : window->findChildren<TFormRelatedInfo *>()) {
            if (each->DisplayMode() == 0)
                related = each;
        }
        if (related == nullptr || !WaitUntil([&] { return related->isVisible(); })) {
            ADD_FAILURE() << "the related-information window did not show";
            return nullptr;
        }
        Settle();
        return related;
    }

    // The window's page button with that caption, null when none.
    static QPushButton *PageButton(TFormRelatedInfo &related, const QString &caption)
    {
        for (int i = 0; i < related.ItemCount(); ++i) {
            if (related.Item(i)->Button->text() == caption)
                return related.Item(i)->Button;
        }
        return nullptr;
    }

    static QString PlainText(const QString &html)
    {
        // pictures inside the text are no text
        return QTextDocumentFragment::fromHtml(html)
            .toPlainText()
            .remove(QChar::ObjectReplacementCharacter)
            .trimmed();
    }

    // The key columns as the user sees them: the sections "Pos",
    // "Materialnummer" and "Benennung" of the list's header, from the header
    // down to the grid's bottom, in the coordinates of the widget.
    // The shown columns "Pos", "Materialnummer" and "Benennung" of the list,
    // with their captions.
    static QList<std::pair<int, QString>> KeyColumns(TFormStdStueckListe &list)
    {
        QTableView *grid = list.Frame()->GridListe();
        QHeaderView *header = grid->horizontalHeader();
        QList<std::pair<int, QString>> keys;
        for (int c = 0; c < header->count(); ++c) {
            const QString caption
                = grid->model()->headerData(c, Qt::Horizontal).toString().trimmed();
            if (!header->isSectionHidden(c)
                && QStringList { u"Pos"_s, u"Materialnummer"_s, u"Benennung"_s }.contains(caption))
                keys.append({ c, caption });
        }
        EXPECT_EQ(keys.size(), 3) << "the list shows not all of its key columns";
        return keys;
    }

    static QRect KeyColumnsIn(TFormStdStueckListe &list, QWidget &in)
    {
        QTableView *grid = list.Frame()->GridListe();
        QHeaderView *header = grid->horizontalHeader();
        QRect keys;
        for (const auto &[c, caption] : KeyColumns(list)) {
            const QRect section(header->mapTo(&in, QPoint(header->sectionViewportPosition(c), 0)),
                QSize(header->sectionSize(c), header->height() + grid->viewport()->height()));
            keys |= section;
        }
        return keys;
    }

    // The notes list shown inside the host, null when none.
    static TFormStdNotizen *ShownNotes(QWidget *host)
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *notes = qobject_cast<TFormStdNotizen *>(widget);
            if (notes != nullptr && notes->GridNotes->isVisible()
                && host->isAncestorOf(notes->GridNotes))
                return notes;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(RelInfoJourney, Flyer_ShowsTheSelectedPartsSchematicItemsOnlyWhereThereAreAny)
{
    StartProgram();
    TZubDbsBase &dbs = *window->Dbs();
    // a parts-list entry whose part stands in the schematics
    TZubRecords parts;
    dbs.ReadRecords(parts, u"EPARTS"_s, {}, {});
    TZubRecord entry;
    for (int i = 0; i < parts.Count() && entry.ValueOrEmpty(u"K_VARI"_s).isEmpty(); ++i) {
        TZubRecords rows;
        dbs.ReadRecords(rows, u"KATALOG"_s,
            { parts.GetRecord(i)->ValueOrEmpty(u"EP_LINKPARTNO"_s) }, { u"K_MATNR"_s });
        if (rows.Count() > 0)
            entry = *rows.GetRecord(0);
    }
    ASSERT_FALSE(entry.ValueOrEmpty(u"K_VARI"_s).isEmpty()) << "no parts list holds a schematic part";
    TFormStdStueckListe *list = WalkToAssembly(
        *window, entry.ValueOrEmpty(u"K_VARI"_s), entry.ValueOrEmpty(u"K_VER"_s));
    ASSERT_NE(list, nullptr);
    TMainPartsListPage *page = FirstPartsListPage(*window);
    const int linked = list->FindRowByLfdNr(entry.ValueOrEmpty(u"K_LFDNR"_s));
    ASSERT_GE(linked, 0);
    // the schematic items of a row, as the schematics know them
    TNavigationPath path;
    list->GetNavigationPath(path);
    const auto itemsOf = [&](int r) {
        const TStueckRow &at = *list->Frame()->GetRow(r);
        TEDocuFromMechanikLinks links;
        GetFromMechanikLinks(dbs, links, path, at.Value(PartsColumn::KVari),
            at.Value(PartsColumn::KVer), at.Value(PartsColumn::KLfdnr), false,
            at.Value(PartsColumn::KMatnr), at.Value(PartsColumn::KMver));
        return links.Count();
    };
    const int items = itemsOf(linked);
    ASSERT_GT(items, 0);
    int plain = -1;
    for (int r = 0; r < list->Frame()->RowCount() && plain < 0; ++r) {
        if (list->Frame()->GetRow(r)->Value(PartsColumn::KSach).isEmpty() && itemsOf(r) == 0)
            plain = r;
    }
    ASSERT_GE(plain, 0) << "every part of the list stands in a schematic";

    // the flyer floats over the page with the page the demo shows there
    TQKFlyerRelInfo *flyer = list->RelInfoFlyer();
    ASSERT_NE(flyer, nullptr) << "the catalogue page made no flyer";
    EXPECT_EQ(flyer->GetPageKey(), ZubDemo::FlyerPageKey());
    EXPECT_EQ(flyer->parentWidget(), page->MainPanel());

    // a part outside the schematics: the flyer does not show
    ClickPartsListRow(*list, plain);
    ASSERT_TRUE(WaitUntil([&] { return !flyer->isVisible(); }));

    // the linked part: rolled down over the list with the part's items
    const auto shownLinks = [&]() -> QTableWidget * {
        auto *links = flyer->findChild<QTableWidget *>(u"GridLinks"_s);
        return links != nullptr && links->isVisible() ? links : nullptr;
    };
    ClickPartsListRow(*list, linked);
    ASSERT_TRUE(WaitUntil([&] { return flyer->isVisible() && flyer->IsDown(); }));
    EXPECT_TRUE(flyer->RollButton()->isEnabled());
    EXPECT_EQ(flyer->Caption(), u"Schaltplan"_s);
    ASSERT_TRUE(WaitUntil([&] { return shownLinks() && shownLinks()->rowCount() == items; }));
    // inside the page, beside the list's key columns and never over them,
    // on a small screen and on a large one; rows clicked below it are the
    // rows the user meant
    const QRect inPage = flyer->geometry();
    EXPECT_TRUE(QRect(QPoint(0, 0), page->MainPanel()->size()).contains(inPage));
    EXPECT_FALSE(KeyColumnsIn(*list, *page->MainPanel()).intersects(inPage));
    // as wide as the catalogue gives it
    EXPECT_EQ(flyer->width(), 480);
    const QSize original = window->size();
    for (const QSize &size : { QSize(1024, 700), QSize(1600, 1000), original }) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        window->resize(size);
        Settle();
        ClickPartsListRow(*list, plain);
        ASSERT_TRUE(WaitUntil([&] { return !flyer->isVisible(); }));
        ClickPartsListRow(*list, linked);
        ASSERT_TRUE(WaitUntil([&] { return flyer->isVisible() && flyer->IsDown(); }));
        const QRect keys = KeyColumnsIn(*list, *page->MainPanel());
        EXPECT_TRUE(QRect(QPoint(0, 0), page->MainPanel()->size()).contains(flyer->geometry()));
        EXPECT_FALSE(keys.intersects(flyer->geometry()))
            << "the flyer " << flyer->x() << ',' << flyer->y() << ' ' << flyer->width() << 'x'
            << flyer->height() << " covers the key columns " << keys.x() << ',' << keys.y() << ' '
            << keys.width() << 'x' << keys.height();
        // the key columns whole in view, the list from its start (the row
        // icons first), the text column at least as wide as its caption
        QTableView *grid = list->Frame()->GridListe();
        QHeaderView *header = grid->horizontalHeader();
        EXPECT_EQ(header->sectionViewportPosition(header->logicalIndex(0)), 0)
            << "the list is scrolled";
        for (const auto &[c, caption] : KeyColumns(*list)) {
            const int left = header->sectionViewportPosition(c);
            EXPECT_GE(left, 0) << caption.toStdString();
            EXPECT_LE(left + header->sectionSize(c), grid->viewport()->width())
                << caption.toStdString() << " is cut at the list's right edge";
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption))
                << caption.toStdString();
        }
        SavePicture(u"relinfo_flyer_"_s + QString::number(size.width()));
    }

    // back and forth: gone for the plain part, back for the linked one
    ClickPartsListRow(*list, plain);
    ASSERT_TRUE(WaitUntil([&] { return !flyer->isVisible(); }));
    ClickPartsListRow(*list, linked);
    ASSERT_TRUE(WaitUntil([&] { return flyer->IsDown() && shownLinks() != nullptr; }));

    // the user rolls it up: it stays rolled up for the next rows with items,
    // until the user rolls it down again
    QTest::mouseClick(flyer->RollButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !flyer->IsDown(); }));
    ClickPartsListRow(*list, plain);
    ASSERT_TRUE(WaitUntil([&] { return !flyer->isVisible(); }));
    ClickPartsListRow(*list, linked);
    ASSERT_TRUE(WaitUntil([&] { return flyer->isVisible(); }));
    EXPECT_FALSE(flyer->IsDown()) << "the flyer the user rolled up opened again";
    QTest::mouseClick(flyer->RollButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return flyer->IsDown(); }));

    // dragged by its title over the drawing, it stays where the user put it
    QLabel *titleBar = flyer->TitlePanel();
    const QPoint before = flyer->pos();
    const QPoint grip = titleBar->rect().center();
    const QPoint drop = grip + QPoint(-70, 300);
    QTest::mousePress(titleBar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(titleBar, drop);
    QTest::mouseRelease(titleBar, Qt::LeftButton, {}, drop);
    Settle();
    EXPECT_TRUE(flyer->Moved());
    const QPoint moved = flyer->pos();
    EXPECT_NE(moved, before);
    ClickPartsListRow(*list, plain);
    ASSERT_TRUE(WaitUntil([&] { return !flyer->isVisible(); }));
    ClickPartsListRow(*list, linked);
    ASSERT_TRUE(WaitUntil([&] { return flyer->IsDown() && shownLinks() != nullptr; }));
    EXPECT_EQ(flyer->pos(), moved);
    SavePicture(u"relinfo_flyer"_s);

    // its menu keeps the place for the next start
    ASSERT_NE(flyer->PopupMenu(), nullptr);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, grip, titleBar->mapToGlobal(grip));
    QCoreApplication::sendEvent(flyer, &menuEvent);
    Settle();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_EQ(menu, flyer->PopupMenu());
    QAction *save = menu->findChild<QAction *>(u"miSavePosition"_s);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), u"Position und Größe des Fensters speichern"_s);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(save).center());
    Settle();
    TZubUserSettings *settings = list->GetUserSettings();
    EXPECT_EQ(settings->GetInteger(UserSetting::RelInfoFlyerLeft), moved.x());
    EXPECT_EQ(settings->GetInteger(UserSetting::RelInfoFlyerTop), moved.y());
    EXPECT_EQ(settings->GetInteger(UserSetting::RelInfoFlyerWidth), 480);

    // a click on the item's link opens its schematic; the flyer goes with
    // the catalogue page and comes back with it
    QTableWidget *links = shownLinks();
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(ClickAnchor(links, links->model()->index(0, 0), u"Index0"_s));
    Settle();
    auto *schematics = ShownPageOf<TFormEDocuTreeImageView>(*window);
    ASSERT_NE(schematics, nullptr) << "the item opened no schematic";
    ASSERT_TRUE(WaitUntil([&] { return schematics->HasSchematic() && schematics->HasSheet(); }));
    EXPECT_FALSE(flyer->isVisible());
    ASSERT_EQ(OpenPageOfKind<TMainPartsListPage>(*window, u"K"_s), page);
    EXPECT_TRUE(WaitUntil([&] { return flyer->isVisible() && flyer->IsDown(); }));
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"no handler registered"_s).isEmpty());
}

TEST_F(RelInfoJourney, EmbeddedCommonInfo_BelowTheTreeFollowsTheSelectedRow)
{
    StartProgram();
    const TZubRecord note = EntryNote();
    TFormStdStueckListe *list = WalkToAssembly(
        *window, note.ValueOrEmpty(u"N_KVARI"_s), note.ValueOrEmpty(u"N_KVER"_s));
    ASSERT_NE(list, nullptr);
    TMainPartsListPage *page = FirstPartsListPage(*window);
    const int first = list->FindRowByLfdNr(note.ValueOrEmpty(u"N_KLFDNR"_s));
    ASSERT_GE(first, 0);
    const QString firstMaterial = list->Frame()->GetRow(first)->Value(PartsColumn::KMatnr);
    const int second = OtherPartRow(*list, first, firstMaterial);
    ASSERT_GE(second, 0);
    const QString secondMaterial = list->Frame()->GetRow(second)->Value(PartsColumn::KMatnr);

    // the common information shows below the tree for the row the user picks
    const auto shownGrid = [&]() -> TQKStringGrid * {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *grid = qobject_cast<TQKStringGrid *>(widget);
            if (grid != nullptr && grid->objectName() == u"gridInfo"_s && grid->isVisible()
                && page->PanelRelatedInfo()->isAncestorOf(grid))
                return grid;
        }
        return nullptr;
    };
    const auto gridText = [&] {
        QStringList texts;
        if (TQKStringGrid *grid = shownGrid()) {
            const QAbstractItemModel *model = grid->GridModel();
            for (int r = 0; r < model->rowCount(); ++r) {
                for (int c = 0; c < model->columnCount(); ++c)
                    texts += PlainText(model->index(r, c).data().toString());
            }
        }
        return texts;
    };
    const auto gridHolds = [&](const QString &text) { return gridText().contains(text); };
    ClickPartsListRow(*list, first);
    ASSERT_TRUE(WaitUntil([&] { return page->PanelRelatedInfo()->isVisible() && gridHolds(firstMaterial); }))
        << "the common information below the tree does not show " << firstMaterial.toStdString()
        << ": " << gridText().join(u" | "_s).toStdString();
    ASSERT_NE(page->RelatedInfoTree(), nullptr);
    EXPECT_TRUE(page->PanelRelatedInfo()->height() >= TFormTreeImageView::MinRelatedInfoExtent);

    ClickPartsListRow(*list, second);
    EXPECT_TRUE(WaitUntil([&] { return gridHolds(secondMaterial) && !gridHolds(firstMaterial); }))
        << "the common information did not follow the row: "
        << gridText().join(u" | "_s).toStdString();
    // a value its column shows shortened can be read whole in its tool tip
    TQKStringGrid *grid = shownGrid();
    ASSERT_NE(grid, nullptr);
    for (int r = 0; r < grid->GridModel()->rowCount(); ++r) {
        const QModelIndex value = grid->GridModel()->index(r, 1);
        const QString text = PlainText(value.data().toString());
        if (!text.isEmpty()) {
            EXPECT_EQ(value.data(Qt::ToolTipRole).toString(), text);
        }
    }
    SavePicture(u"relinfo_embedded_common_info"_s);
}

TEST_F(RelInfoJourney, NoteCategory_ChosenInTheEditorShowsInTheNotesList)
{
    StartProgram();
    const TZubRecord note = EntryNote();
    TFormStdStueckListe *list = WalkToAssembly(
        *window, note.ValueOrEmpty(u"N_KVARI"_s), note.ValueOrEmpty(u"N_KVER"_s));
    ASSERT_NE(list, nullptr);
    const int noted = list->FindRowByLfdNr(note.ValueOrEmpty(u"N_KLFDNR"_s));
    ASSERT_GE(noted, 0);
    TFormRelatedInfo *related = OpenRelatedInfoWindow(*list, noted);
    ASSERT_NE(related, nullptr);
    QPushButton *notesButton = PageButton(*related, u"Notizen"_s);
    ASSERT_TRUE(notesButton != nullptr && notesButton->isEnabled());
    QTest::mouseClick(notesButton, Qt::LeftButton);
    Settle();
    TFormStdNotizen *notes = ShownNotes(related);
    ASSERT_NE(notes, nullptr);

    // the demo's note carries its category, shown by its title
    ASSERT_GT(notes->Notes.Count(), 0);
    EXPECT_FALSE(notes->GridNotes->isColumnHidden(TFormStdNotizen::colCategory));
    QStringList shown;
    for (int r = 0; r < notes->GridNotes->rowCount(); ++r) {
        if (QTableWidgetItem *cell = notes->GridNotes->item(r, TFormStdNotizen::colCategory))
            shown += PlainText(cell->text());
    }
    EXPECT_TRUE(shown.contains(u"Service"_s)) << shown.join(u", "_s).toStdString();

    // a new note with the category the user picks in the editor
    ASSERT_TRUE(notes->btnNew->isVisible());
    const int before = notes->Notes.Count();
    QStringList offered;
    bool edited = false;
    WhenModal<TFormNotizenClientForm>([&](TFormNotizenClientForm &editor) {
        edited = true;
        EXPECT_TRUE(editor.LineCategory->isVisible());
        for (int i = 0; i < editor.ComboCategory->count(); ++i)
            offered += editor.ComboCategory->itemText(i);
        editor.EditTitle->selectAll();
        QTest::keyClicks(editor.EditTitle, u"Montagefolge"_s);
        editor.MemoText->selectAll();
        QTest::keyClicks(editor.MemoText, u"Erst die Welle, dann das Lager."_s);
        // the category chosen with the keyboard in the opened list
        QTest::mouseClick(editor.ComboCategory, Qt::LeftButton);
        const int montage = editor.ComboCategory->findText(u"Montage"_s);
        if (montage >= 0) {
            while (editor.ComboCategory->currentIndex() < montage)
                QTest::keyClick(editor.ComboCategory, Qt::Key_Down);
            while (editor.ComboCategory->currentIndex() > montage)
                QTest::keyClick(editor.ComboCategory, Qt::Key_Up);
            QTest::keyClick(editor.ComboCategory, Qt::Key_Return);
        }
        SaveWindowPicture(editor, u"relinfo_note_category_editor"_s);
        QTest::mouseClick(editor.btnSave, Qt::LeftButton);
    });
    QTest::mouseClick(notes->btnNew, Qt::LeftButton);
    ASSERT_TRUE(edited) << "the editor did not open";
    Settle();
    EXPECT_EQ(offered, (QStringList { u"Service"_s, u"Montage"_s, u"Hinweis"_s }));
    notes = ShownNotes(related);
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->Notes.Count(), before + 1);
    int row = -1;
    for (int r = 0; r < notes->GridNotes->rowCount(); ++r) {
        for (int c = 0; c < notes->GridNotes->columnCount(); ++c) {
            if (QTableWidgetItem *cell = notes->GridNotes->item(r, c);
                cell && PlainText(cell->text()) == u"Montagefolge"_s)
                row = r;
        }
    }
    ASSERT_GE(row, 0) << "the new note is not listed";
    QTableWidgetItem *category = notes->GridNotes->item(row, TFormStdNotizen::colCategory);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(PlainText(category->text()), u"Montage"_s);
    // kept with its key in the catalogue's notes
    TZubRecords stored;
    window->Dbs()->ReadRecords(stored, u"NOTIZ"_s, {}, {});
    QString storedCategory;
    for (int i = 0; i < stored.Count(); ++i) {
        if (stored.GetRecord(i)->ValueOrEmpty(u"N_TITEL"_s) == u"Montagefolge"_s)
            storedCategory = stored.GetRecord(i)->ValueOrEmpty(u"N_CATEGORY"_s);
    }
    EXPECT_EQ(storedCategory, u"Montage"_s);
    // opened again for editing, the editor shows the note's own category
    notes->GridNotes->selectRow(row);
    notes->GridNotes->setCurrentCell(row, TFormStdNotizen::colCategory);
    Settle();
    ASSERT_TRUE(notes->btnEdit->isVisible() && notes->btnEdit->isEnabled());
    QString reopened;
    bool reedited = false;
    WhenModal<TFormNotizenClientForm>([&](TFormNotizenClientForm &editor) {
        reedited = true;
        reopened = editor.ComboCategory->currentText();
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    QTest::mouseClick(notes->btnEdit, Qt::LeftButton);
    ASSERT_TRUE(reedited) << "the editor did not open";
    Settle();
    EXPECT_EQ(reopened, u"Montage"_s);
    notes = ShownNotes(related);
    ASSERT_NE(notes, nullptr);
    SaveWindowPicture(*related, u"relinfo_note_category"_s);
    QTest::mouseClick(related->CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !related->isVisible(); }));
}

TEST_F(RelInfoJourney, PartHistory_PageOfACatalogueOfVersion44)
{
    // The history page belongs to catalogues of database version 4.4 and
    // below; from 5.1 on the substitution page stands in its place, and the
    // demo is a 6.1 catalogue. The demo ships the same catalogue as an
    // edition of version 4.4 beside it: the user opens that one.
    project = QFileInfo(project).absolutePath() + u'/' + ZubDemo::HistoryEditionFileName();
    ASSERT_TRUE(QFileInfo::exists(project));
    StartProgram();
    // the demo's successor of a retired number, in a parts list
    TZubRecords steps;
    window->Dbs()->ReadRecords(steps, u"HISTORY"_s, {}, {});
    TZubRecord step;
    for (int i = 0; i < steps.Count(); ++i) {
        const TZubRecord &each = *steps.GetRecord(i);
        if (!window->Dbs()->RecordExists(
                u"KATALOG"_s, { u"K_MATNR"_s }, { each.ValueOrEmpty(u"H_MATNR_A"_s) }))
            step = each;
    }
    const QString retired = step.ValueOrEmpty(u"H_MATNR_A"_s);
    const QString successor = step.ValueOrEmpty(u"H_MATNR_N"_s);
    ASSERT_FALSE(retired.isEmpty()) << "the demo's history names no retired number";
    TZubRecords entries;
    window->Dbs()->ReadRecords(entries, u"KATALOG"_s, { successor }, { u"K_MATNR"_s });
    ASSERT_GT(entries.Count(), 0);
    const TZubRecord &entry = *entries.GetRecord(0);
    TFormStdStueckListe *list = WalkToAssembly(
        *window, entry.ValueOrEmpty(u"K_VARI"_s), entry.ValueOrEmpty(u"K_VER"_s));
    ASSERT_NE(list, nullptr);
    const int row = list->FindRowByLfdNr(entry.ValueOrEmpty(u"K_LFDNR"_s));
    ASSERT_GE(row, 0);

    // the row's context menu opens the window; its history page lists the
    // part's older number
    TFormRelatedInfo *related = OpenRelatedInfoWindow(*list, row);
    ASSERT_NE(related, nullptr);
    QStringList pages;
    for (int i = 0; i < related->ItemCount(); ++i)
        pages += related->Item(i)->Button->text();
    QPushButton *historyButton = PageButton(*related, u"Teilehistorie"_s);
    ASSERT_NE(historyButton, nullptr) << pages.join(u", "_s).toStdString();
    EXPECT_FALSE(pages.contains(u"Substitution"_s));
    ASSERT_TRUE(historyButton->isEnabled());
    QTest::mouseClick(historyButton, Qt::LeftButton);
    Settle();
    TRelatedInfoHistoryForm *history = nullptr;
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *form = qobject_cast<TRelatedInfoHistoryForm *>(widget);
        if (form != nullptr && form->pctMain->isVisible() && related->isAncestorOf(form->pctMain))
            history = form;
    }
    ASSERT_NE(history, nullptr) << "the window shows no history";
    EXPECT_EQ(history->pctMain->currentWidget(), history->tshOlderParts);
    const QList<QTreeWidgetItem *> older = history->treeOlderParts->findItems(
        retired, Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(older.size(), 1) << "the older number is not listed";
    SaveWindowPicture(*related, u"relinfo_part_history"_s);
    QTest::mouseClick(related->CloseButton(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return !related->isVisible(); }));
}
