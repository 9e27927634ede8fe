// The part history from the search: with the history fallback on, the user
// searches the parts for a retired material number that no parts list holds
// any more; the chooser of its newer parts opens, the user takes the
// successor with the mouse and confirms, and the search shows the
// successor's hits.

#include "zub_journey_helpers.h"
#include "zub_program_fixture.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "controls/zub_tool_bar.h"
#include "controls/zub_edit_controls.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "relatedinfo/widgets/zub_related_info_history.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "ui/zub_interaction.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class PartHistoryJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        ResetInteractionMode();
        TProgramTest::TearDown();
    }

    // The step of the history whose older number no parts list holds any
    // more while its newer one stands in a parts list.
    TZubRecord RetiredStep()
    {
        TZubRecords steps;
        window->Dbs()->ReadRecords(steps, u"HISTORY"_s, {}, {});
        for (int i = 0; i < steps.Count(); ++i) {
            const TZubRecord &step = *steps.GetRecord(i);
            const auto listed = [&](const QString &column) {
                return window->Dbs()->RecordExists(
                    u"KATALOG"_s, { u"K_MATNR"_s }, { step.Value(column) });
            };
            if (!listed(u"H_MATNR_A"_s) && listed(u"H_MATNR_N"_s))
                return step;
        }
        ADD_FAILURE() << "the demo's history names no retired number";
        return {};
    }
};

TEST_F(PartHistoryJourney, RetiredNumber_ChooserOffersTheSuccessorAndTheSearchFindsIt)
{
    StartProgram();
    const TZubRecord step = RetiredStep();
    const QString retired = step.ValueOrEmpty(u"H_MATNR_A"_s);
    const QString successor = step.ValueOrEmpty(u"H_MATNR_N"_s);
    ASSERT_FALSE(retired.isEmpty());

    TFormStdSuche *search = OpenPartsSearch(*window);
    ASSERT_NE(search, nullptr);
    TFormStdSuche &parts = *search;
    // the demo's parts search asks for the material number after the text
    const TSearchEditor *number = nullptr;
    for (const TSearchEditor &entry : parts.Editors()) {
        if (entry.FieldName == u"KATALOG.K_MATNR"_s)
            number = &entry;
    }
    ASSERT_NE(number, nullptr);

    // the user in front of the chooser
    SetNonInteractive(false);
    QStringList offered;
    QString info;
    bool successorChosenAlready = false;
    bool answered = false;
    WhenModal<TRelatedInfoHistoryForm>([&](TRelatedInfoHistoryForm &chooser) {
        answered = true;
        QTreeWidget *tree = chooser.treeNewerParts;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            offered.append((*it)->text(0));
        info = chooser.HistInfo->text();
        const QList<QTreeWidgetItem *> found
            = tree->findItems(successor, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) {
            QTest::mouseClick(chooser.btnCancel, Qt::LeftButton);
            return;
        }
        successorChosenAlready = found.front()->isSelected();
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        chooser.grab().toImage().save(pictures + u"/part-history-chooser.png"_s, "PNG");
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
            tree->visualItemRect(found.front()).center());
        QTest::mouseClick(chooser.btnOrder, Qt::LeftButton);
    });

    QWidget *edit = EditControlGetControl(number->Editor);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClicks(edit, retired);
    ASSERT_TRUE(WaitUntil([&] { return parts.OKBtn->isEnabled(); }));
    QTest::mouseClick(parts.OKBtn, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return answered && !parts.IsBusy(); }));
    Settle();

    EXPECT_EQ(offered.value(1), successor) << offered.join(u", "_s).toStdString();
    EXPECT_TRUE(info.contains(u"neue Materialnummern"_s)) << info.toStdString();
    EXPECT_TRUE(successorChosenAlready) << "the orderable end of the chain is chosen at once";
    // the search ran again for the successor and found it
    ASSERT_GT(parts.GetRowCount(), 0);
    for (int row = 0; row < parts.GetRowCount(); ++row) {
        const TZubRecord &hit = parts.ResultGrid()->Entry(row)->Record;
        TZubRecords entry;
        window->Dbs()->ReadRecords(entry, u"KATALOG"_s,
            { hit.ValueOrEmpty(u"K_VARI"_s), hit.ValueOrEmpty(u"K_VER"_s),
                hit.ValueOrEmpty(u"K_LFDNR"_s) },
            { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s });
        ASSERT_EQ(entry.Count(), 1);
        EXPECT_EQ(entry.GetRecord(0)->ValueOrEmpty(u"K_MATNR"_s), successor);
    }
    QString typed;
    number->Editor->GetValue(typed);
    EXPECT_EQ(typed, successor);
    SavePicture(u"search-part-history"_s);
}

} // namespace
