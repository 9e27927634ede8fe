// The order rules in the running program: the parts list and the search
// results offer a part for ordering exactly when the order rules allow it,
// that is when its material's order flag is set (the row's own flag counts
// only where the project asks for it), not by the row's flag alone.

#include "zub_program_fixture.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs.h"
#include "controls/zub_edit_controls.h"
#include "controls/zub_tool_bar.h"
#include "model/zub_record.h"
#include "orders/zub_order_rules.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "ui/widgets/zub_string_grid.h"

#include <QPushButton>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class OrderRulesJourney : public TProgramTest
{
protected:
    TZubDbs &Database() const { return *qobject_cast<TZubDbs *>(window->Dbs()); }

    // The KATALOG row with the keys.
    TZubRecord Row(const QString &kVari, const QString &kVer, const QString &kLfdnr) const
    {
        TZubRecord row;
        EXPECT_TRUE(Database().ReadRecord(
            row, u"KATALOG"_s, { kVari, kVer, kLfdnr }, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
        return row;
    }
    TZubRecord RowOfHit(TFormStdSuche &form, int hit) const
    {
        const TZubRecord &keys = form.ResultGrid()->Entry(hit)->Record;
        return Row(keys.ValueOrEmpty(u"K_VARI"_s), keys.ValueOrEmpty(u"K_VER"_s),
            keys.ValueOrEmpty(u"K_LFDNR"_s));
    }
    // The rule's answer for the KATALOG row with the keys.
    bool Orderable(const QString &kVari, const QString &kVer, const QString &kLfdnr) const
    {
        return IsOrderable(Database(), Row(kVari, kVer, kLfdnr), nullptr, QString(), false);
    }

    // Sets the material's and the row's order flags in the catalogue.
    void SetFlags(const TZubRecord &hit, bool material, bool row)
    {
        TZubRecord mat;
        const QStringList matKeys { hit.ValueOrEmpty(u"K_MATNR"_s), hit.ValueOrEmpty(u"K_MVER"_s) };
        ASSERT_TRUE(Database().ReadRecord(mat, u"MAT"_s, matKeys, { u"M_MATNR"_s, u"M_VER"_s }));
        mat.SetBoolValue(u"M_BESTFLAG"_s, material);
        Database().UpdateRecord(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, nullptr, mat, matKeys);
        TZubRecord katalog;
        const QStringList rowKeys { hit.ValueOrEmpty(u"K_VARI"_s), hit.ValueOrEmpty(u"K_VER"_s),
            hit.ValueOrEmpty(u"K_LFDNR"_s) };
        const QStringList rowNames { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
        ASSERT_TRUE(Database().ReadRecord(katalog, u"KATALOG"_s, rowKeys, rowNames));
        katalog.SetBoolValue(u"K_BESTFLAG"_s, row);
        Database().UpdateRecord(u"KATALOG"_s, rowNames, nullptr, katalog, rowKeys);
    }

    // Types the text into the parts search's first field and starts it.
    static void Search(TFormStdSuche &form, const QString &text)
    {
        QWidget *edit = EditControlGetControl(form.Editors().front().Editor);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keySequence(edit, QKeySequence::SelectAll);
        QTest::keyClicks(edit, text);
        ASSERT_TRUE(WaitUntil([&] { return form.OKBtn->isEnabled(); }));
        QTest::mouseClick(form.OKBtn, Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return form.GetRowCount() > 0 && !form.IsBusy(); }))
            << "no hit for " << text.toStdString();
        Settle();
    }

    static void ClickHit(TFormStdSuche &form, int row)
    {
        TQKStringGrid *grid = form.ResultGrid()->Grid();
        const QModelIndex cell = grid->model()->index(row, grid->model()->columnCount() - 1);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        Settle();
    }
};

TEST_F(OrderRulesJourney, PartsListAndSearch_OfferWhatTheOrderRulesAllow)
{
    StartProgram();
    ASSERT_TRUE(window->IsOrderingEnabled());

    // the catalogue page's first parts list: every row as the rules say
    TMainPartsListPage *page = nullptr;
    for (const auto &entry : window->Pages()) {
        if (!page)
            page = qobject_cast<TMainPartsListPage *>(entry->Form.data());
    }
    ASSERT_NE(page, nullptr);
    TFormStdStueckListe *list = page->PartsList();
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    int shownParts = 0;
    for (int r = 0; r < list->Frame()->RowCount(); ++r) {
        const TStueckRow &row = *list->Frame()->GetRow(r);
        if (row.Value(PartsColumn::KMatnr).isEmpty())
            continue;
        ++shownParts;
        EXPECT_EQ(row.Orderable,
            Orderable(row.Value(PartsColumn::KVari), row.Value(PartsColumn::KVer),
                row.Value(PartsColumn::KLfdnr)))
            << "row " << row.Value(PartsColumn::KLfdnr).toStdString();
    }
    EXPECT_GT(shownParts, 0) << "the first parts list shows no part";

    // the search: two hits of different materials, the first one's material
    // not orderable though its row is marked, the other one orderable
    QTest::mouseClick(window->ButtonSearch(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabSearch; }));
    auto *search = dynamic_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(search, nullptr);
    TFormStdSuche &parts = *search->PartsForm();
    Search(parts, u"Sechskant*"_s);
    const TZubRecord first = RowOfHit(parts, 0);
    int other = -1;
    for (int r = 1; r < parts.GetRowCount() && other < 0; ++r) {
        if (RowOfHit(parts, r).ValueOrEmpty(u"K_MATNR"_s) != first.ValueOrEmpty(u"K_MATNR"_s))
            other = r;
    }
    ASSERT_GE(other, 1) << "the hits hold one material only";
    const TZubRecord second = RowOfHit(parts, other);
    SetFlags(first, false, true);
    SetFlags(second, true, true);
    Search(parts, u"Sechskant*"_s);

    int offered = 0;
    int refused = 0;
    for (int r = 0; r < parts.GetRowCount(); ++r) {
        const TZubRecord hit = RowOfHit(parts, r);
        const bool expected = Orderable(hit.ValueOrEmpty(u"K_VARI"_s), hit.ValueOrEmpty(u"K_VER"_s),
            hit.ValueOrEmpty(u"K_LFDNR"_s));
        (expected ? offered : refused) += 1;
        ClickHit(parts, r);
        EXPECT_TRUE(WaitUntil([&] { return parts.Btn_Order->isEnabled() == expected; }))
            << "hit " << r << " (" << hit.ValueOrEmpty(u"K_MATNR"_s).toStdString()
            << ") may be ordered: " << expected;
    }
    EXPECT_GT(offered, 0);
    EXPECT_GT(refused, 0) << "a marked row whose material may not be ordered";
    // the composition root gave the search its order rules
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"the search results' order rules"_s).isEmpty());
    SavePicture(u"order-rules-search"_s);
}

} // namespace
