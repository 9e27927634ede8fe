// The part history on the demo catalogue in a real H2 database, with
// HISTORY rows of each case's own: the questions without a window (rows that
// do not count looking back, the options, a back chain that must be unique)
// and the page's form as the chooser of the search and the quotation system
// and in the related-information window, answered with the mouse.

#include "relatedinfo/widgets/zub_related_info_history.h"
#include "relatedinfo/zub_part_history.h"
#include "app/widgets/zub_related_info_services.h"
#include "partslist/widgets/zub_stueck_list_form.h"

#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "model/zub_record.h"
#include "ui/zub_app_events.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"

#include "zub_demo_h2.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

const QString Options = u"DATABASE\\RelatedInfo\\Stueckliste\\History\\Options\\"_s;

struct TStep {
    QString Old;
    QString New;
    QString Kind = QString();
    QString Quantity = u"1"_s;
    QString Back = u"1"_s; // empty: the field is left out of the row
    bool Orderable = true;
};

TEST(RemoveBackRows, DropsOnlyRowsThatSayNo)
{
    TZubRecords rows;
    for (const QString &flag : { u"1"_s, u"0"_s, u"-"_s, u"0"_s }) {
        TZubRecord row;
        row.SetValue(u"H_MATNR_A"_s, flag);
        if (flag != u"-"_s)
            row.SetValue(u"H_BACKFLAG"_s, flag);
        rows.Add(row);
    }
    RemoveBackRows(rows);
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.GetRecord(0)->Value(u"H_MATNR_A"_s), u"1"_s);
    EXPECT_EQ(rows.GetRecord(1)->Value(u"H_MATNR_A"_s), u"-"_s);
}

class PartHistoryH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        // the choosers wait for the user the cases play
        SetNonInteractive(false);
        dbs.DeleteAllRecords(u"HISTORY"_s);
        // the formatting object as the program has it once the catalogue is open
        vis.Reload();
        owner = std::make_unique<TZubForm>();
        demo.Attach(*owner);
    }
    void TearDown() override
    {
        owner.reset();
        ZubAppEvents().Clear();
        ResetInteractionMode();
        TDemoH2Test::TearDown();
    }

    void Add(const TStep &step)
    {
        TZubRecord row;
        row.SetValue(u"H_MATNR_A"_s, step.Old);
        row.SetValue(u"H_MVER_A"_s, u"1"_s);
        row.SetValue(u"H_MATNR_N"_s, step.New);
        row.SetValue(u"H_MVER_N"_s, u"1"_s);
        row.SetValue(u"H_TYPE"_s, step.Kind);
        row.SetValue(u"H_MENGE"_s, step.Quantity);
        row.SetBoolValue(u"H_BESTFLAG"_s, step.Orderable);
        if (!step.Back.isEmpty())
            row.SetValue(u"H_BACKFLAG"_s, step.Back);
        dbs.InsertRecord(u"HISTORY"_s, row);
    }

    void Option(const QString &name, bool on) { config.WriteBool(Options + name, on); }

    bool Older(const QString &part) { return HasHistory(dbs, part, u"1"_s, true, false); }
    bool Newer(const QString &part) { return HasHistory(dbs, part, u"1"_s, false, true); }

    // Part rows of one assembly of the demo whose materials may be ordered
    // (at least count of them).
    TZubRecords OrderableEntries(int count)
    {
        TZubRecords materials;
        dbs.ReadRecords(materials, u"MAT"_s, {}, {});
        QSet<QString> orderable;
        for (int i = 0; i < materials.Count(); ++i) {
            const TZubRecord &m = *materials.GetRecord(i);
            if (m.FieldByName(u"M_BESTFLAG"_s)->AsBoolean())
                orderable.insert(m.Value(u"M_MATNR"_s));
        }
        TZubRecords rows;
        dbs.ReadRecords(rows, u"KATALOG"_s, {}, {});
        QMap<QString, TZubRecords> byAssembly;
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            const QString number = row.ValueOrEmpty(u"K_MATNR"_s);
            if (!orderable.contains(number) || !row.ValueOrEmpty(u"K_SACH"_s).isEmpty()
                || row.ValueOrEmpty(u"K_MVER"_s) != u"1"_s)
                continue;
            TZubRecords &list = byAssembly[row.Value(u"K_VARI"_s)];
            if (list.IndexOfValues({ u"K_MATNR"_s }, { number }) < 0)
                list.Add(row);
            if (list.Count() >= count)
                return list;
        }
        ADD_FAILURE() << "no assembly of the demo has " << count << " orderable parts";
        return {};
    }

    // Runs the job, then answers the chooser that opens meanwhile with what
    // the user does.
    int AnswerChooser(const std::function<int()> &job,
        const std::function<void(TRelatedInfoHistoryForm &)> &user)
    {
        bool answered = false;
        QTimer look;
        look.setInterval(20);
        QObject::connect(&look, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *form = qobject_cast<TRelatedInfoHistoryForm *>(window);
                if (form != nullptr && form->isVisible() && form->IsModal() && !answered) {
                    answered = true;
                    look.stop();
                    chooser = form;
                    user(*form);
                }
            }
        });
        look.start();
        const int result = job();
        EXPECT_TRUE(answered) << "no chooser opened";
        return result;
    }

    static QStringList Texts(QTreeWidget *tree)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            texts.append((*it)->text(0));
        return texts;
    }

    static void Click(QTreeWidget *tree, QTreeWidgetItem *item, Qt::KeyboardModifiers keys = {})
    {
        tree->scrollToItem(item);
        QTest::mouseClick(
            tree->viewport(), Qt::LeftButton, keys, tree->visualItemRect(item).center());
    }

    static QTreeWidgetItem *Find(QTreeWidget *tree, const QString &text)
    {
        const QList<QTreeWidgetItem *> found
            = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }

    std::unique_ptr<TZubForm> owner;
    QPointer<TRelatedInfoHistoryForm> chooser;
};

} // namespace

TEST_F(PartHistoryH2, Directions_FollowTheOptionsAndTheBackFlag)
{
    Add({ u"A"_s, u"B"_s });
    Add({ u"C"_s, u"D"_s, QString(), u"1"_s, u"0"_s });

    EXPECT_TRUE(Older(u"B"_s));
    EXPECT_FALSE(Older(u"A"_s));
    // a step that does not count looking back
    EXPECT_FALSE(Older(u"D"_s));
    bool unique = false;
    EXPECT_TRUE(HasOlderParts(dbs, u"B"_s, u"1"_s, unique, false));
    EXPECT_TRUE(unique);
    // a number given without version is asked about in the history's version
    EXPECT_EQ(HistoryVersionOf(dbs, u"B"_s, true), u"1"_s);
    EXPECT_EQ(HistoryVersionOf(dbs, u"A"_s, true), QString());

    // successors only: off by default (the demo switches them on), so no
    // history mark
    Option(u"ShowNewerParts"_s, false);
    EXPECT_FALSE(Newer(u"A"_s));
    EXPECT_FALSE(HasConfiguredHistory(dbs, u"A"_s, u"1"_s));
    EXPECT_TRUE(HasConfiguredHistory(dbs, u"B"_s, u"1"_s));
    Option(u"ShowNewerParts"_s, true);
    EXPECT_TRUE(Newer(u"A"_s));
    EXPECT_TRUE(Newer(u"C"_s)) << "the back flag plays no part looking forward";
    EXPECT_TRUE(HasConfiguredHistory(dbs, u"A"_s, u"1"_s));
    Option(u"ShowOlderParts"_s, false);
    EXPECT_FALSE(Older(u"B"_s));
    EXPECT_FALSE(HasConfiguredHistory(dbs, u"B"_s, u"1"_s));

    EXPECT_TRUE(IsHistoryPageEnabled(config));
    config.WriteAttributeBool(u"DATABASE\\RelatedInfo\\Stueckliste\\History"_s, u"Visible"_s, false);
    EXPECT_FALSE(IsHistoryPageEnabled(config));
    EXPECT_EQ(HistoryVersionOf(dbs, u"A"_s, false), u"1"_s);

    // the parts list's history mark, as the program sets it at start-up
    RegisterRelatedInfoServices();
    const TPartsListHistoryMark &mark = PartsListHistoryMark();
    ASSERT_TRUE(mark.Enabled && mark.Has);
    EXPECT_FALSE(mark.Enabled(config));
    EXPECT_TRUE(mark.Has(dbs, u"A"_s, u"1"_s));
    EXPECT_FALSE(mark.Has(dbs, u"B"_s, u"1"_s));
}

TEST_F(PartHistoryH2, BackChainUnique_OnlyAlongSinglePredecessors)
{
    // R's predecessor Q has two predecessors of its own
    Add({ u"P1"_s, u"Q"_s });
    Add({ u"P2"_s, u"Q"_s });
    Add({ u"Q"_s, u"R"_s });
    // a chain that comes back to where it started
    Add({ u"S"_s, u"T"_s });
    Add({ u"T"_s, u"S"_s });

    bool unique = true;
    EXPECT_TRUE(HasOlderParts(dbs, u"R"_s, u"1"_s, unique, true));
    EXPECT_FALSE(unique);
    EXPECT_TRUE(HasOlderParts(dbs, u"S"_s, u"1"_s, unique, true));
    EXPECT_TRUE(unique);
    EXPECT_TRUE(Older(u"R"_s));
    Option(u"HistoryBackChainUnique"_s, true);
    EXPECT_FALSE(Older(u"R"_s)) << "rows exist, but the way back is not unique";
    EXPECT_FALSE(Older(u"Q"_s));
    EXPECT_TRUE(Older(u"S"_s));
}

// The search's chooser: a retired number whose successors replaced it in
// the three ways; the user picks two of them.
TEST_F(PartHistoryH2, SearchChooser_NewerPartsWithTheirKindsAndTheChosenRecords)
{
    const TZubRecords entries = OrderableEntries(3);
    ASSERT_EQ(entries.Count(), 3);
    const QString m1 = entries.GetRecord(0)->Value(u"K_MATNR"_s);
    const QString m2 = entries.GetRecord(1)->Value(u"K_MATNR"_s);
    const QString m3 = entries.GetRecord(2)->Value(u"K_MATNR"_s);
    Add({ u"RETIRED"_s, m1, u"R"_s, u"2"_s });
    Add({ u"RETIRED"_s, m2, u"M"_s, u"3"_s });
    Add({ m2, m3, u"E"_s });
    Option(u"ShowNewerParts"_s, true);

    QStringList rows;
    QMap<QString, QImage> pictures;
    bool wasEnabled = false;
    TZubRecords chosen;
    const bool confirmed = AnswerChooser(
        [&] { return SelectHistoryParts(owner.get(), u"RETIRED"_s, u"1"_s, false, chosen); },
        [&](TRelatedInfoHistoryForm &form) {
            QTreeWidget *tree = form.treeNewerParts;
            rows = Texts(tree);
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                pictures.insert((*it)->text(0), (*it)->icon(0).pixmap(18, 18).toImage());
            EXPECT_EQ(form.pctMain->currentWidget(), form.tshNewerParts);
            EXPECT_FALSE(form.pctMain->isTabVisible(1)) << "no older parts asked for";
            EXPECT_TRUE(form.PanelInfo->isVisible());
            EXPECT_TRUE(form.HistInfo->text().contains(u"Nachfolgerteile"_s));
            EXPECT_EQ(form.btnOrder->text(), u"OK"_s);
            EXPECT_TRUE(form.btnCancel->isVisible());
            // the ends of the chain the user may order are chosen already
            wasEnabled = form.btnOrder->isEnabled();
            QTreeWidgetItem *first = Find(tree, m1);
            QTreeWidgetItem *last = Find(tree, m3);
            EXPECT_TRUE(first && first->isSelected() && first->font(0).bold());
            EXPECT_TRUE(last && last->isSelected());
            EXPECT_FALSE(Find(tree, m2)->isSelected());
            // the user takes the middle one instead of the last
            Click(tree, Find(tree, m2), Qt::ControlModifier);
            Click(tree, last, Qt::ControlModifier);
            QTest::mouseClick(form.btnOrder, Qt::LeftButton);
        });
    ASSERT_TRUE(confirmed);
    // the root has no MAT row, so no texts; m3 stands below m2
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], QString());
    EXPECT_EQ(rows.indexOf(m3), rows.indexOf(m2) + 1);
    const auto picture = [](const QString &name) {
        return GetNamedIcon(name).pixmap(18, 18).toImage();
    };
    EXPECT_TRUE(pictures.value(m1) == picture(u"ImgHistoryNewerOr"_s));
    EXPECT_TRUE(pictures.value(m2) == picture(u"ImgHistoryOlderPlus"_s));
    EXPECT_TRUE(pictures.value(m3) == picture(u"ImgHistoryNewer"_s));
    EXPECT_TRUE(wasEnabled);

    // the records in the tree's order, each with its step's quantity
    ASSERT_EQ(chosen.Count(), 2);
    QMap<QString, QString> quantities;
    for (int i = 0; i < chosen.Count(); ++i) {
        quantities.insert(chosen.GetRecord(i)->Value(u"K_MATNR"_s),
            chosen.GetRecord(i)->Value(u"K_MENGE"_s));
        EXPECT_EQ(chosen.GetRecord(i)->Value(u"K_MVER"_s), u"1"_s);
    }
    EXPECT_EQ(quantities, (QMap<QString, QString> { { m1, u"2"_s }, { m2, u"3"_s } }));
    EXPECT_EQ(rows.indexOf(chosen.GetRecord(0)->Value(u"K_MATNR"_s)),
        std::min(rows.indexOf(m1), rows.indexOf(m2)));

    // Cancel gives nothing; a part without such history opens no chooser
    EXPECT_FALSE(AnswerChooser(
        [&] { return SelectHistoryParts(owner.get(), u"RETIRED"_s, u"1"_s, false, chosen); },
        [](TRelatedInfoHistoryForm &form) {
            QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        }));
    EXPECT_EQ(chosen.Count(), 0);
    EXPECT_FALSE(SelectHistoryParts(owner.get(), u"RETIRED"_s, u"1"_s, true, chosen));

    // without a user (daemon mode) the chooser answers as Cancel at once
    SetNonInteractive(true);
    EXPECT_FALSE(SelectHistoryParts(owner.get(), u"RETIRED"_s, u"1"_s, false, chosen));
}

TEST_F(PartHistoryH2, NewerTree_EndsALoopBelowTheRoot)
{
    Add({ u"A"_s, u"B"_s });
    Add({ u"B"_s, u"A"_s });
    Option(u"ShowNewerParts"_s, true);
    QStringList rows;
    AnswerChooser(
        [&] {
            TZubRecords chosen;
            return int(SelectHistoryParts(owner.get(), u"A"_s, u"1"_s, false, chosen));
        },
        [&](TRelatedInfoHistoryForm &form) {
            rows = Texts(form.treeNewerParts);
            // nothing in the loop may be ordered (no MAT rows)
            EXPECT_FALSE(form.btnOrder->isEnabled());
            QTest::mouseClick(form.btnCancel, Qt::LeftButton);
        });
    // the root is not compared: A, B, A, then the loop ends
    EXPECT_EQ(rows, (QStringList { QString(), u"B"_s, u"A"_s, u"Rekursion entdeckt!"_s }));
}

// The quotation system's chooser: a successor that also stands in the
// entry's assembly takes that entry's running number, its quantity from the
// history row; with BestHistory the history row says what may be ordered.
TEST_F(PartHistoryH2, SuccessorsForEntry_RunningNumberOfTheAssemblyAndBestHistory)
{
    const TZubRecords entries = OrderableEntries(2);
    ASSERT_EQ(entries.Count(), 2);
    const TZubRecord &entry = *entries.GetRecord(0);
    const TZubRecord &other = *entries.GetRecord(1);
    const QString vari = entry.Value(u"K_VARI"_s);
    const QString ver = entry.Value(u"K_VER"_s);
    const QString lfdnr = entry.Value(u"K_LFDNR"_s);
    const QString part = entry.Value(u"K_MATNR"_s);
    TZubRecords records;

    // no successors: the entry itself
    EXPECT_EQ(SelectSuccessorsForEntry(
                  owner.get(), vari, ver, lfdnr, part, u"1"_s, u"7"_s, records),
        mrOk);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_MENGE"_s), u"7"_s);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_LFDNR"_s), lfdnr);

    Add({ part, other.Value(u"K_MATNR"_s), QString(), u"4"_s, u"1"_s, false });
    Add({ part, u"NOT-IN-MAT"_s, QString(), u"5"_s, u"1"_s, true });
    Option(u"ShowNewerParts"_s, true);
    const int result = AnswerChooser(
        [&] {
            return SelectSuccessorsForEntry(
                owner.get(), vari, ver, lfdnr, part, u"1"_s, u"7"_s, records);
        },
        [&](TRelatedInfoHistoryForm &form) {
            QTest::mouseClick(form.btnOrder, Qt::LeftButton);
        });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_MATNR"_s), other.Value(u"K_MATNR"_s));
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_LFDNR"_s), other.Value(u"K_LFDNR"_s));
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_MENGE"_s), u"4"_s);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_VARI"_s), vari);

    // with BestHistory the rows' flags decide: the part without MAT row, in
    // no assembly, keeps the entry's running number
    Option(u"BestHistory"_s, true);
    AnswerChooser(
        [&] {
            return SelectSuccessorsForEntry(
                owner.get(), vari, ver, lfdnr, part, u"1"_s, u"7"_s, records);
        },
        [&](TRelatedInfoHistoryForm &form) {
            QTreeWidgetItem *shown = Find(form.treeNewerParts, u"NOT-IN-MAT"_s);
            EXPECT_TRUE(shown && shown->isSelected());
            EXPECT_FALSE(Find(form.treeNewerParts, other.Value(u"K_MATNR"_s))->isSelected());
            QTest::mouseClick(form.btnOrder, Qt::LeftButton);
        });
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_MATNR"_s), u"NOT-IN-MAT"_s);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_LFDNR"_s), lfdnr);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K_MENGE"_s), u"5"_s);
}

// The page in the related-information window: older parts first with the
// entry selected, ordering through the basket, only on old databases.
TEST_F(PartHistoryH2, Page_OrdersOlderPartsAndOnlyBelowVersion51)
{
    const TZubRecords entries = OrderableEntries(2);
    ASSERT_EQ(entries.Count(), 2);
    const TZubRecord &entry = *entries.GetRecord(0);
    const QString older = entries.GetRecord(1)->Value(u"K_MATNR"_s);
    Add({ older, entry.Value(u"K_MATNR"_s), QString(), u"2"_s });

    QList<int> handed;
    // the main window's order events stand in for the order page
    ZubAppEvents().OnAddToBasket = [](QObject *, const QString &, int, int, const QString &,
                                       const QString &) { return true; };
    ZubAppEvents().OnAddRecordsToBasket = [&](QObject *, TZubRecords *records, bool,
                                              bool quantityDialog, const TNavigationPath *,
                                              int origin) {
        handed = { records->Count(), int(quantityDialog), origin };
        return true;
    };
    TRelatedInfoHistory page(owner.get());
    page.LoadSettings(PartHistory::PageKey.toString());
    TRelInfoPartsListKey key;
    key.Texts = { entry.Value(u"K_VARI"_s), entry.Value(u"K_VER"_s), entry.Value(u"K_LFDNR"_s),
        QString(), QString(), entry.Value(u"K_MATNR"_s), u"1"_s, QString(), QString() };
    page.SetPartsListKey(key, nullptr);
    EXPECT_TRUE(page.HasData());
    EXPECT_FALSE(page.IsAvailable()) << "the demo is a database of version 6.1";

    QWidget panel;
    ASSERT_EQ(page.ShowDetail(&panel), 1);
    auto *form = qobject_cast<TRelatedInfoHistoryForm *>(page.DetailForm());
    ASSERT_NE(form, nullptr);
    panel.resize(500, 400);
    panel.show();
    EXPECT_FALSE(form->PanelInfo->isVisible());
    EXPECT_TRUE(form->PanelButtons->isVisible());
    EXPECT_EQ(form->pctMain->currentWidget(), form->tshOlderParts);
    EXPECT_FALSE(form->pctMain->isTabVisible(0));
    QTreeWidget *tree = form->treeOlderParts;
    ASSERT_EQ(Texts(tree), (QStringList { entry.Value(u"K_MATNR"_s), older }));
    // the entry itself is selected and may be ordered
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    EXPECT_TRUE(form->btnOrder->isEnabled());
    Click(tree, Find(tree, older), Qt::ControlModifier);
    QTest::mouseClick(form->btnOrder, Qt::LeftButton);
    EXPECT_EQ(handed, (QList<int> { 2, 0, 0 }));
    ASSERT_EQ(form->ChosenRecords.Count(), 2);
    EXPECT_EQ(form->ChosenRecords.GetRecord(0)->Value(u"K_MENGE"_s), u"1"_s);
    EXPECT_EQ(form->ChosenRecords.GetRecord(1)->Value(u"K_MENGE"_s), u"2"_s);
    EXPECT_EQ(form->ChosenRecords.GetRecord(1)->Value(u"K_LFDNR"_s),
        entries.GetRecord(1)->Value(u"K_LFDNR"_s));

    config.SetDatabaseVersion(4.4);
    EXPECT_TRUE(page.IsAvailable());
}
