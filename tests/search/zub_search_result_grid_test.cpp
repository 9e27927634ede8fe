// The search result grid as a real widget (offscreen): sort keys, the
// no-duplicates flag, the not-found panel, hidden icon columns, painting
// suspended while hits arrive, opening, links, selection, printing.

#include "search/widgets/zub_search_result_grid.h"

#include "search/widgets/zub_search_paint_hold.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_clock.h"
#include "print/print_test_output_ui.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_grid_model.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Counts the paint events of the widgets it watches.
struct TPaintCount : QObject {
    int Count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        Count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

class ResultGridTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        OpenConfig({});
    }

    void OpenConfig(const QList<std::pair<QString, bool>> &flags)
    {
        const QString path = m_tmp.path() + u"/katalog.qkk"_s;
        {
            TZubConfigXMLFast project;
            project.OpenFile(path);
            project.BeginCache();
            for (const auto &[key, value] : flags)
                project.WriteBool(key, value);
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(path, true));
        vis.SetConfig(&config);
        vis.Reload();
        grid.SetConfig(&config);
        grid.SetVisObject(&vis);
    }

    static std::unique_ptr<TStuecklistenFeld> Field(const QString &name, int width = 10)
    {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        field->StdWidth = false;
        field->Width = width;
        return field;
    }

    // A layout of a material number and a price.
    void SetupTwoColumns()
    {
        TStuecklistenFelder layout;
        layout.Add(Field(u"MAT.M_MATNR"_s));
        layout.Add(Field(u"PREISE.P_PREIS"_s));
        grid.Setup(&layout, false, false, false);
    }

    void AddPart(const QString &matnr, const QString &price, const QString &lfdnr = u"1"_s)
    {
        TSearchResultRow hit;
        hit.ResultType = u"ImgBauteil"_s;
        hit.KeyNames = QStringList { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
        hit.KeyValues = QStringList { u"A"_s, u"1"_s, lfdnr };
        hit.RowTexts = QStringList { matnr, price };
        grid.AddResult(hit);
    }

    // The raw values of a column, top to bottom.
    QStringList Column(int column) const
    {
        QStringList values;
        for (int row = 0; row < grid.Grid()->RowCount(); ++row)
            values.append(grid.Entry(row)->RawValues.value(column));
        return values;
    }

    void SortBy(int column, Qt::SortOrder order = Qt::AscendingOrder)
    {
        grid.Grid()->header()->setSortIndicator(column, order);
        grid.Resort();
    }

    QTemporaryDir m_tmp;
    TZubConfigExe config;
    TVisObject vis;
    TFormSearchResultGrid grid;
};

TEST_F(ResultGridTest, SortsPricesByValueAndTextsByNaturalKeys)
{
    SetupTwoColumns();
    ASSERT_EQ(vis.GetFieldType(u"PREISE"_s, u"P_PREIS"_s), 6) << "the price field's type";
    const QStringList prices { u"10"_s, u"9.5"_s, u"-5"_s, u"3"_s, u"-10"_s, u"-5.5"_s };
    const QStringList names { u"x10"_s, u"x9"_s, u"b"_s, u"X2"_s, u"a"_s, u"c"_s };
    for (int i = 0; i < prices.size(); ++i)
        AddPart(names.at(i), prices.at(i));
    SortBy(1);
    EXPECT_EQ(Column(1),
        (QStringList { u"-10"_s, u"-5.5"_s, u"-5"_s, u"3"_s, u"9.5"_s, u"10"_s }));
    SortBy(1, Qt::DescendingOrder);
    EXPECT_EQ(Column(1).first(), u"10"_s);
    EXPECT_EQ(Column(1).last(), u"-10"_s);
    SortBy(0);
    EXPECT_EQ(Column(0),
        (QStringList { u"a"_s, u"b"_s, u"c"_s, u"X2"_s, u"x9"_s, u"x10"_s }));
    // a new hit clears the sort direction, so that arriving rows stay put
    AddPart(u"0"_s, u"0"_s);
    EXPECT_EQ(grid.Grid()->header()->sortIndicatorSection(), -1);
    EXPECT_EQ(Column(0).last(), u"0"_s);
}

TEST(ResultGridPriceKey, OrdersEveryValue)
{
    const QList<double> ordered { -1000.25, -100, -10.5, -10.25, -10, -9.99, -0.5, 0, 0.25, 9.5,
        10, 1e6 };
    for (int i = 1; i < ordered.size(); ++i)
        EXPECT_LT(TFormSearchResultGrid::PriceSortKey(ordered.at(i - 1)),
            TFormSearchResultGrid::PriceSortKey(ordered.at(i)))
            << ordered.at(i - 1) << " before " << ordered.at(i);
}

TEST_F(ResultGridTest, NoDuplicatesAndTheNotFoundPanel)
{
    SetupTwoColumns();
    grid.BeginResults();
    grid.EndResults();
    EXPECT_TRUE(grid.NotFoundShown());
    EXPECT_EQ(grid.NotFoundText(),
        u"Die Suche ist abgeschlossen. Es liegen keine Ergebnisse vor."_s);
    grid.SetNotFoundText(u"Nichts"_s);
    EXPECT_EQ(grid.NotFoundText(), u"Nichts"_s);

    grid.BeginResults();
    EXPECT_FALSE(grid.NotFoundShown());
    grid.NoDuplicates = true;
    AddPart(u"M1"_s, u"1"_s);
    AddPart(u"M1"_s, u"1"_s);
    AddPart(u"M2"_s, u"1"_s);
    EXPECT_EQ(grid.Grid()->RowCount(), 2);
    grid.NoDuplicates = false;
    AddPart(u"M1"_s, u"1"_s);
    EXPECT_EQ(grid.Grid()->RowCount(), 3);
    grid.EndResults();
    EXPECT_FALSE(grid.NotFoundShown());
    EXPECT_FALSE(grid.PaintingSuspended());
    grid.Clear();
    EXPECT_EQ(grid.Grid()->RowCount(), 0);
}

// Clearing the grid with a row selected, with only a current row, or with
// neither: the rows and entries go, the columns and their widths stay, and
// rows added afterwards are found and selected as before.
struct TClearCase {
    const char *Name;
    bool Select;
    bool Current;
};

class ResultGridClearTest : public ResultGridTest, public testing::WithParamInterface<TClearCase>
{
};

TEST_P(ResultGridClearTest, EmptiesTheRowsAndKeepsTheColumns)
{
    SetupTwoColumns();
    grid.resize(600, 300);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (int i = 0; i < 40; ++i)
        AddPart(u"M%1"_s.arg(i), u"1"_s, QString::number(i));
    QTreeView &view = *grid.Grid();
    if (GetParam().Select)
        grid.Grid()->SelectRow(30);
    if (GetParam().Current)
        view.selectionModel()->setCurrentIndex(
            view.model()->index(20, 1), QItemSelectionModel::NoUpdate);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    QApplication::processEvents();
    const int width = view.header()->sectionSize(1);
    int selected = 0;
    grid.OnEntrySelected = [&](TFormSearchResultGrid &, TResultEntryInfo &) { ++selected; };

    grid.Clear();
    QApplication::processEvents();
    EXPECT_EQ(view.model()->rowCount(), 0);
    EXPECT_EQ(grid.Grid()->RowCount(), 0);
    EXPECT_EQ(grid.Entry(0), nullptr);
    EXPECT_EQ(selected, 0) << "no row is reported selected while the rows go";
    EXPECT_FALSE(view.selectionModel()->hasSelection());
    EXPECT_FALSE(view.currentIndex().isValid());
    EXPECT_EQ(view.model()->columnCount(), 2);
    EXPECT_EQ(view.header()->sectionSize(1), width);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);

    AddPart(u"N1"_s, u"2"_s, u"7"_s);
    ASSERT_EQ(grid.Grid()->RowCount(), 1);
    EXPECT_EQ(grid.Entry(0)->Record.ValueOrEmpty(u"K_LFDNR"_s), u"7"_s);
    EXPECT_EQ(grid.Entry(0)->RawValues, (QStringList { u"N1"_s, u"2"_s }));
    grid.Grid()->SelectRow(0);
    const TZubRecord *record = nullptr;
    QString type;
    ASSERT_TRUE(grid.GetSelected(record, type));
    EXPECT_EQ(record->ValueOrEmpty(u"K_LFDNR"_s), u"7"_s);
}

INSTANTIATE_TEST_SUITE_P(Grids, ResultGridClearTest,
    testing::Values(TClearCase { "NothingSelected", false, false },
        TClearCase { "RowSelected", true, false }, TClearCase { "OnlyACurrentRow", false, true }),
    [](const testing::TestParamInfo<TClearCase> &info) { return info.param.Name; });

// The record of a row holds the hit's type and keys whatever keys the hits
// before it had: a key named twice keeps its last value, a key named like
// the type field overwrites the type, as setting them one by one would.
TEST_F(ResultGridTest, RowRecords_HoldEachHitsOwnKeys)
{
    SetupTwoColumns();
    const auto add = [this](const QStringList &names, const QStringList &values) {
        TSearchResultRow hit;
        hit.ResultType = u"ImgBauteil"_s;
        hit.KeyNames = names;
        hit.KeyValues = values;
        hit.RowTexts = { u"M"_s, u"1"_s };
        grid.AddResult(hit);
        return grid.Entry(grid.Grid()->RowCount() - 1);
    };
    const QString type = TFormSearchResultGrid::ResultTypeField;
    const TResultEntryInfo *first = add({ u"K_VARI"_s, u"K_VER"_s }, { u"A"_s, u"1"_s });
    const TResultEntryInfo *second = add({ u"K_VARI"_s, u"K_VER"_s }, { u"B"_s });
    const TResultEntryInfo *third = add({ u"D_NR"_s, u"d_nr"_s }, { u"7"_s, u"8"_s });
    const TResultEntryInfo *fourth = add({ type, u"K_VARI"_s }, { u"ImgDoku"_s, u"C"_s });
    const TResultEntryInfo *fifth = add({}, {});
    EXPECT_EQ(first->Record.AsText(), type.toUpper() + u" = ImgBauteil; K_VARI = A; K_VER = 1"_s);
    EXPECT_EQ(second->Record.AsText(), type.toUpper() + u" = ImgBauteil; K_VARI = B; K_VER = "_s);
    EXPECT_EQ(third->Record.AsText(), type.toUpper() + u" = ImgBauteil; D_NR = 8"_s);
    EXPECT_EQ(fourth->Record.AsText(), type.toUpper() + u" = ImgDoku; K_VARI = C"_s);
    EXPECT_EQ(fifth->Record.AsText(), type.toUpper() + u" = ImgBauteil"_s);
}

TEST_F(ResultGridTest, IconColumnsFollowTheSettingsAndExtraColumnsLeadInOrder)
{
    OpenConfig({ { u"VIEWER\\MitIconMat"_s, false } });
    TStuecklistenFelder layout;
    layout.Add(Field(u"MAT.M_MATNR"_s));
    auto usage = Field(u"KATALOG.K_POS"_s);
    usage->UsageKind = 1;
    layout.Add(std::move(usage));
    grid.Setup(&layout, true, true, true, { { u"Wort"_s, 8 }, { u"Zweites"_s, 6 } });
    QList<int> kinds;
    QStringList names;
    for (int i = 0; i < grid.Sections().Count(); ++i) {
        kinds.append(grid.Sections().GetSection(i)->Kind);
        names.append(grid.Sections().GetFeld(i)->Name());
    }
    // link, type icon, the two extra columns, material icon, M_MATNR,
    // assembly icon, K_POS
    EXPECT_EQ(kinds, (QList<int> { 3, 2, 0, 0, 1, 0, 2, 0 }));
    EXPECT_EQ(names.at(2), u"$$ResultWord$$"_s);
    EXPECT_EQ(grid.Grid()->GridModel()->headerData(2, Qt::Horizontal).toString(), u"Wort"_s);
    EXPECT_EQ(grid.Grid()->GridModel()->headerData(3, Qt::Horizontal).toString(), u"Zweites"_s);
    EXPECT_TRUE(grid.Grid()->isColumnHidden(4)) << "material icons switched off";
    EXPECT_FALSE(grid.Grid()->isColumnHidden(6));

    TSearchResultRow hit;
    hit.ResultType = u"ImgBauteil"_s;
    hit.IconNames = QStringList { u"ImgBauteil"_s, u"ImgMat"_s, u"ImgBgr"_s };
    hit.CaptionValues = { { u"Wort"_s, u"w1"_s }, { u"Zweites"_s, u"w2"_s } };
    hit.RowTexts = QStringList { u"M-1"_s, u"10"_s };
    hit.LinkTargets = QStringList { u"L1"_s, u"L2"_s };
    grid.AddResult(hit);
    EXPECT_EQ(grid.Entry(0)->RawValues,
        (QStringList { u"L1,L2"_s, u"ImgBauteil"_s, u"w1"_s, u"w2"_s, u"ImgMat"_s, u"M-1"_s,
            u"ImgBgr"_s, u"10"_s }));
    EXPECT_EQ(grid.Grid()->GridModel()->index(0, 4).data().toString(),
        u"<html><img src=\"ImgMat\"></html> "_s);
    EXPECT_EQ(grid.Grid()->GridModel()->index(0, 0).data().toString(),
        u"<html><a href=\"L1\"><img src=\"L1\"></a><a href=\"L2\"><img src=\"L2\"></a></html>"_s);
}

// Hits added together go in as one by one: in their order, each with its
// entry, duplicates left out within the batch and against earlier rows, and
// the first row of a run that has lasted drawn at once while painting stays
// suspended.
TEST_F(ResultGridTest, HitsAddedTogether_GoInAsOneByOne)
{
    SetupTwoColumns();
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto hit = [](const QString &matnr, const QString &lfdnr) {
        TSearchResultRow made;
        made.ResultType = u"ImgBauteil"_s;
        made.KeyNames = QStringList { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
        made.KeyValues = QStringList { u"A"_s, u"1"_s, lfdnr };
        made.RowTexts = QStringList { matnr, u"1"_s };
        return made;
    };
    QList<TSearchResultRow> batch { hit(u"M1"_s, u"1"_s), hit(u"M2"_s, u"2"_s),
        hit(u"M1"_s, u"1"_s), hit(u"M3"_s, u"3"_s) };
    QList<const TSearchResultRow *> pointers;
    for (const TSearchResultRow &one : batch)
        pointers.append(&one);
    grid.NoDuplicates = true;
    grid.QuietMs = 0; // every run has lasted
    QApplication::processEvents();
    TPaintCount paints;
    grid.Grid()->viewport()->installEventFilter(&paints);
    grid.BeginResults();
    EXPECT_EQ(grid.AddResults(pointers), (QList<bool> { true, true, false, true }));
    EXPECT_EQ(paints.Count, 1) << "the first row is drawn at once, before any event is handled";
    grid.Grid()->viewport()->removeEventFilter(&paints);
    EXPECT_TRUE(grid.PaintingSuspended());
    EXPECT_TRUE(grid.RefreshTimer()->isActive());
    EXPECT_EQ(grid.AddResults({ &batch.at(1), &batch.at(3) }), (QList<bool> { false, false }));
    const TSearchResultRow fourth = hit(u"M4"_s, u"4"_s);
    EXPECT_EQ(grid.AddResults({ &fourth }), QList<bool> { true });
    grid.EndResults();
    EXPECT_EQ(Column(0), (QStringList { u"M1"_s, u"M2"_s, u"M3"_s, u"M4"_s }));
    QStringList keys;
    for (int row = 0; row < grid.Grid()->RowCount(); ++row)
        keys.append(grid.Entry(row)->Record.ValueOrEmpty(u"K_LFDNR"_s));
    EXPECT_EQ(keys, (QStringList { u"1"_s, u"2"_s, u"3"_s, u"4"_s }));
    EXPECT_FALSE(grid.PaintingSuspended());
}

// The cells a grid makes when the view first asks for them are those it
// would make at once (a grid that leaves out duplicates makes them at once):
// every cell after several batches of a run and after a sort, as the model,
// GetCellText, copying and the print see them, and the sort keys.
TEST_F(ResultGridTest, CellsMadeWhenAsked_EqualCellsMadeAtOnce)
{
    TStuecklistenFelder layout;
    layout.Add(Field(u"MAT.M_MATNR"_s));
    layout.Add(Field(u"PREISE.P_PREIS"_s));
    layout.Add(Field(u"KATALOG.K_POS"_s));
    TFormSearchResultGrid later;
    later.SetConfig(&config);
    later.SetVisObject(&vis);
    for (TFormSearchResultGrid *one : { &grid, &later }) {
        one->Setup(&layout, true, true, false);
        one->resize(700, 300);
        one->show();
    }
    grid.NoDuplicates = true; // its rows differ, so it only makes them at once
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&later));
    QList<TSearchResultRow> hits;
    for (int i = 0; i < 40; ++i) {
        TSearchResultRow hit;
        hit.ResultType = i % 7 == 3 ? u"ImgDoku"_s : u"ImgBauteil"_s;
        hit.IconNames = QStringList { u"ImgBauteil"_s, i % 2 ? u"ImgBaugruppe"_s : u"ImgMat"_s };
        hit.KeyNames = QStringList { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
        hit.KeyValues = QStringList { u"A"_s, u"1"_s, QString::number(i) };
        hit.RowTexts = QStringList { u"M<%1>"_s.arg(40 - i), QString::number(i * 1.25 - 20),
            i % 5 ? QString::number(i % 9) : QString() };
        if (i % 3)
            hit.LinkTargets = QStringList { u"ImgShopBasket"_s };
        hits.append(hit);
    }
    // batches as a search hands them over: 1, 1, 2, 4, ... in one run
    for (TFormSearchResultGrid *one : { &grid, &later }) {
        one->BeginResults();
        qsizetype from = 0;
        for (qsizetype size = 1; from < hits.size(); size = std::min<qsizetype>(size * 2, 16)) {
            QList<const TSearchResultRow *> batch;
            for (qsizetype i = from; i < std::min(from + size, hits.size()); ++i)
                batch.append(&hits.at(i));
            one->AddResults(batch);
            from += size;
            QApplication::processEvents();
        }
        one->EndResults();
    }
    // the cells of every row, by the row's key, in the grid's order
    const auto cells = [](TFormSearchResultGrid &one) {
        QList<std::pair<QString, QStringList>> rows;
        for (int row = 0; row < one.Grid()->RowCount(); ++row) {
            QStringList texts;
            for (int column = 0; column < one.Grid()->GridModel()->ColumnCount(); ++column)
                texts.append(one.Grid()->GetCellText(row, column, false));
            rows.append({ one.Entry(row)->Record.ValueOrEmpty(u"K_LFDNR"_s), texts });
        }
        return rows;
    };
    ASSERT_EQ(later.Grid()->RowCount(), 40);
    EXPECT_EQ(cells(later), cells(grid));
    // link, material icon, M_MATNR, P_PREIS, K_POS, assembly icon
    EXPECT_EQ(later.Grid()->GridModel()->index(3, 2).data().toString(), u"M<37>"_s)
        << "a passage's first values stay as given";
    EXPECT_EQ(later.Grid()->GridModel()->index(0, 2).data().toString(),
        u"<html>M&lt;40&gt;</html>"_s);
    EXPECT_EQ(later.Grid()->GridModel()->index(0, 5).data().toString(),
        u"<html><img src=\"ImgMat\"></html> "_s);
    // sorted by the numbers, the prices and the icons (whose equal rows
    // keep an order of their own in each grid)
    for (const int column : { 2, 3, 5 }) {
        for (TFormSearchResultGrid *one : { &grid, &later }) {
            one->Grid()->header()->setSortIndicator(column, Qt::DescendingOrder);
            one->Resort();
        }
        auto made = cells(later);
        auto atOnce = cells(grid);
        if (column == 5) {
            std::sort(made.begin(), made.end());
            std::sort(atOnce.begin(), atOnce.end());
        }
        EXPECT_EQ(made, atOnce) << "sorted by " << column;
        for (int row = 0; row < 40; ++row)
            ASSERT_EQ(later.SortKey(row, column), grid.SortKey(row, column)) << row;
    }
    for (TFormSearchResultGrid *one : { &grid, &later }) {
        one->Grid()->header()->setSortIndicator(2, Qt::AscendingOrder);
        one->Resort();
    }
    later.Grid()->CopyAllRows(false, true);
    const QString copied = QGuiApplication::clipboard()->text();
    grid.Grid()->CopyAllRows(false, true);
    EXPECT_EQ(copied, QGuiApplication::clipboard()->text());
    EXPECT_EQ(copied.count(u'\n'), 40);
    const TResultPrintJob printed = later.ResultPrintJob();
    EXPECT_EQ(printed.Rows, grid.ResultPrintJob().Rows);
}

TEST_F(ResultGridTest, AThousandHitsRepaintOnlyAFewTimes)
{
    SetupTwoColumns();
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QApplication::processEvents();

    TPaintCount counter;
    grid.Grid()->viewport()->installEventFilter(&counter);
    int ticks = 0;
    QObject::connect(grid.RefreshTimer(), &QTimer::timeout, [&] { ++ticks; });
    grid.BeginResults();
    for (int i = 0; i < 1000; ++i) {
        AddPart(u"M%1"_s.arg(i), QString::number(i), QString::number(i));
        QApplication::processEvents(); // the search pumps after every hit
    }
    // the first row shows at once; every timer tick may show the rows so far
    EXPECT_LE(counter.Count, 3 + ticks);
    EXPECT_TRUE(grid.PaintingSuspended());
    grid.EndResults();
    EXPECT_FALSE(grid.PaintingSuspended());
    // the end of the run draws the rows, and so does every later change
    const int before = counter.Count;
    QApplication::processEvents();
    EXPECT_GT(counter.Count, before) << "the rows are drawn at the end";
    grid.Grid()->viewport()->update();
    const int after = counter.Count;
    QApplication::processEvents();
    EXPECT_GT(counter.Count, after);
    EXPECT_FALSE(grid.RefreshTimer()->isActive());
    EXPECT_EQ(grid.Grid()->RowCount(), 1000);
}

// The first rows of a run are drawn at once only once the run has lasted
// the grid's quiet time; a younger run leaves them to the timer (due when
// the quiet time is over) or to its end, which draws them once.
TEST_F(ResultGridTest, FirstRows_DrawnAtOnceOnlyOnceTheRunHasLasted)
{
    struct TCase {
        const char *Name;
        qint64 Ran;
        bool DrawnAtOnce;
    };
    const TCase cases[] { { "young", 49, false }, { "just lasted", 50, true },
        { "long", 400, true } };
    SetupTwoColumns();
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.QuietMs = 50;
    qint64 now = 1000;
    SetClockSource([&now] { return now; });
    for (const TCase &one : cases) {
        SCOPED_TRACE(one.Name);
        grid.Clear();
        QApplication::processEvents();
        TPaintCount paints;
        grid.Grid()->viewport()->installEventFilter(&paints);
        now = 1000;
        grid.BeginResults();
        now += one.Ran;
        AddPart(u"M1"_s, u"1"_s);
        AddPart(u"M2"_s, u"2"_s);
        EXPECT_EQ(paints.Count, one.DrawnAtOnce ? 1 : 0);
        EXPECT_TRUE(grid.PaintingSuspended());
        ASSERT_TRUE(grid.RefreshTimer()->isActive());
        EXPECT_LE(grid.RefreshTimer()->interval(), one.DrawnAtOnce ? 500 : 50 - one.Ran);
        if (!one.DrawnAtOnce) {
            // the timer draws the rows so far
            bool ticked = false;
            const auto tick
                = QObject::connect(grid.RefreshTimer(), &QTimer::timeout, [&] { ticked = true; });
            ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }));
            QObject::disconnect(tick);
            EXPECT_GE(paints.Count, 1);
            EXPECT_TRUE(grid.PaintingSuspended());
            // the rows so far 500 ms after the first rows, then every second
            EXPECT_EQ(grid.RefreshTimer()->interval(), 500);
            grid.RefreshTimer()->stop();
            QMetaObject::invokeMethod(grid.RefreshTimer(), "timeout", Qt::DirectConnection);
            EXPECT_EQ(grid.RefreshTimer()->interval(), 1000);
        } else {
            // a run drawn at once ticks every second after its first tick
            grid.RefreshTimer()->stop();
            QMetaObject::invokeMethod(grid.RefreshTimer(), "timeout", Qt::DirectConnection);
            EXPECT_EQ(grid.RefreshTimer()->interval(), 1000);
        }
        grid.EndResults();
        const int before = paints.Count;
        QApplication::processEvents();
        EXPECT_GT(paints.Count, before) << "the rows are drawn at the end";
        grid.Grid()->viewport()->removeEventFilter(&paints);
    }
    SetClockSource({});
    EXPECT_EQ(Column(0), (QStringList { u"M1"_s, u"M2"_s }));
}

// A young run that ends draws nothing while it runs: no paint before its
// end, the rows drawn once after it.
TEST_F(ResultGridTest, AShortRun_DrawsItsRowsOnceAtItsEnd)
{
    SetupTwoColumns();
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QApplication::processEvents();
    grid.QuietMs = 3600 * 1000; // the run never lasts that long
    TPaintCount paints;
    grid.Grid()->viewport()->installEventFilter(&paints);
    grid.BeginResults();
    for (int i = 0; i < 30; ++i) {
        AddPart(u"M%1"_s.arg(i), QString::number(i), QString::number(i));
        QApplication::processEvents(); // the search pumps after every hit
    }
    EXPECT_EQ(paints.Count, 0);
    grid.EndResults();
    QApplication::processEvents();
    EXPECT_EQ(paints.Count, 1);
    grid.Grid()->viewport()->removeEventFilter(&paints);
    EXPECT_EQ(grid.Grid()->RowCount(), 30);
}

// While a run is young its window does not paint; what changed meanwhile is
// painted once the quiet time is over (a paint asked for after it, or the
// hold's own timer) or when the hold is let go, and only once.
TEST(SearchPaintHold, HoldsTheWindowsPaintingForTheQuietTime)
{
    QWidget window;
    window.resize(200, 100);
    auto *inner = new QWidget(&window);
    inner->setGeometry(10, 10, 50, 50);
    inner->setAutoFillBackground(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    TPaintCount paints;
    inner->installEventFilter(&paints);
    qint64 now = 1000;
    SetClockSource([&now] { return now; });
    {
        // a paint asked for once the quiet time is over paints it all
        TSearchPaintHold hold(inner, 100);
        EXPECT_TRUE(hold.Holding());
        inner->update();
        QApplication::processEvents();
        inner->repaint();
        EXPECT_EQ(paints.Count, 0);
        now += 100;
        inner->repaint();
        EXPECT_EQ(paints.Count, 1);
        EXPECT_FALSE(hold.Holding());
    }
    {
        // let go before: painted at the window's next turn
        now = 1000;
        TSearchPaintHold hold(inner, 100);
        inner->update();
        QApplication::processEvents();
        EXPECT_EQ(paints.Count, 1);
        hold.Release();
        QApplication::processEvents();
        EXPECT_EQ(paints.Count, 2);
    }
    {
        // the hold's timer lets go once the quiet time is over
        now = 1000;
        TSearchPaintHold hold(inner, 20);
        inner->update();
        QApplication::processEvents();
        EXPECT_TRUE(hold.Holding());
        ASSERT_TRUE(QTest::qWaitFor([&] { return paints.Count == 3; }));
        EXPECT_FALSE(hold.Holding());
    }
    {
        // no quiet time: nothing held
        TSearchPaintHold hold(inner, 0);
        EXPECT_FALSE(hold.Holding());
        inner->repaint();
        EXPECT_EQ(paints.Count, 4);
    }
    SetClockSource({});
    QApplication::processEvents();
    EXPECT_EQ(paints.Count, 4) << "nothing is painted twice";
    inner->removeEventFilter(&paints);
}

TEST_F(ResultGridTest, RowsAddedOutsideASearchRun_ShowAtOnce)
{
    // a hit handed to the grid by other means than a search run (a search
    // engine of a plug-in, a substitution hit) is drawn, not held back
    SetupTwoColumns();
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // the refresh timer ticks before any run: it holds nothing back
    bool ticked = false;
    QObject::connect(grid.RefreshTimer(), &QTimer::timeout, [&] { ticked = true; });
    grid.RefreshTimer()->start(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }));
    AddPart(u"M1"_s, u"1"_s);
    AddPart(u"M2"_s, u"2"_s);
    EXPECT_FALSE(grid.PaintingSuspended());
    EXPECT_TRUE(grid.Grid()->viewport()->updatesEnabled()) << "the rows are drawn";
    EXPECT_TRUE(grid.Grid()->updatesEnabled());
    EXPECT_FALSE(grid.NotFoundShown());
    const QImage shot = grid.Grid()->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 2, shot.height() - 2),
        grid.Grid()->viewport()->palette().color(QPalette::Base))
        << "the grid is not drawn";

    // a run after that holds painting back until its end, as before
    grid.Clear();
    grid.BeginResults();
    AddPart(u"M3"_s, u"3"_s);
    EXPECT_TRUE(grid.PaintingSuspended());
    grid.EndResults();
    EXPECT_FALSE(grid.PaintingSuspended());
    // and once it has ended, rows show at once again
    grid.Clear();
    AddPart(u"M4"_s, u"4"_s);
    EXPECT_FALSE(grid.PaintingSuspended());
}

TEST_F(ResultGridTest, OpeningSelectingAndTheLinkColumn)
{
    TStuecklistenFelder layout;
    layout.Add(Field(u"MAT.M_MATNR"_s));
    grid.Setup(&layout, false, true, false);
    grid.resize(600, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    for (int i = 0; i < 3; ++i) {
        TSearchResultRow hit;
        hit.ResultType = i == 2 ? u"ImgDoku"_s : u"ImgBauteil"_s;
        hit.KeyNames = QStringList { u"K_LFDNR"_s };
        hit.KeyValues = QStringList { QString::number(i) };
        hit.RowTexts = QStringList { u"M%1"_s.arg(i) };
        hit.LinkTargets = QStringList { u"ImgBauteil"_s };
        hit.LinkHints = { { u"ImgBauteil"_s, u"Zum Teil"_s } };
        grid.AddResult(hit);
    }
    grid.EndResults();
    QApplication::processEvents();
    int opened = 0;
    int stopped = 0;
    grid.OnOpenResult = [&](TFormSearchResultGrid &) { ++opened; };
    grid.OnStopRequest = [&](TFormSearchResultGrid &) { ++stopped; };

    QWidget *viewport = grid.Grid()->viewport();
    const QModelIndex link = grid.Grid()->GridModel()->index(1, 0);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, grid.Grid()->visualRect(link).center());
    EXPECT_EQ(opened, 0) << "the link column does not open the hit";
    const QModelIndex value = grid.Grid()->GridModel()->index(1, 1);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, grid.Grid()->visualRect(value).center());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(stopped, 1);

    const TZubRecord *record = nullptr;
    QString type;
    ASSERT_TRUE(grid.GetSelected(record, type));
    EXPECT_EQ(type, u"ImgBauteil"_s);
    EXPECT_EQ(record->ValueOrEmpty(u"K_LFDNR"_s), u"1"_s);

    grid.MoveSelection(5);
    EXPECT_EQ(opened, 1) << "outside the rows nothing happens";
    grid.MoveSelection(1);
    EXPECT_EQ(opened, 2);
    ASSERT_TRUE(grid.GetSelected(record, type));
    EXPECT_EQ(type, u"ImgDoku"_s);
    grid.UpdateMenu();
    EXPECT_FALSE(grid.Action(u"menuOrder"_s)->isVisible());
    EXPECT_TRUE(grid.Action(u"menuPrint"_s)->isEnabled());

    QTest::keyClick(grid.Grid(), Qt::Key_Escape);
    EXPECT_EQ(stopped, 2);
    QTest::keyClick(grid.Grid(), Qt::Key_Return);
    EXPECT_EQ(opened, 3);

    grid.SetMultiSelect(true);
    grid.Grid()->selectAll();
    TZubRecords parts;
    grid.CollectSelected(parts, u"ImgBauteil"_s);
    ASSERT_EQ(parts.Count(), 2);
    EXPECT_EQ(parts.GetRecord(1)->ValueOrEmpty(u"K_LFDNR"_s), u"1"_s);
}

TEST_F(ResultGridTest, PrintsAndCopiesPlainTextAndKeepsSubstitutionCopies)
{
    SetupTwoColumns();
    TSubstSearch subst;
    subst.Set.ST_ST_NR = u"S1"_s;
    subst.Places.Add()->K_VARI = u"A"_s;
    TSearchResultRow hit;
    hit.ResultType = u"ImgSubst"_s;
    hit.Subst = &subst;
    hit.RowTexts = QStringList { u"a<b"_s, u"1.5"_s };
    grid.AddResult(hit);
    grid.EndResults();
    subst.Places.Clear();
    ASSERT_TRUE(grid.Entry(0)->Subst);
    EXPECT_EQ(grid.Entry(0)->Subst->Places.Count(), 1) << "the row keeps its own copy";

    const TResultPrintJob printed = grid.ResultPrintJob();
    EXPECT_EQ(printed.Title, u"Suchergebnis"_s);
    EXPECT_EQ(printed.Captions.size(), 2);
    ASSERT_EQ(printed.Rows.size(), 1);
    EXPECT_EQ(printed.Rows.at(0).at(0), u"a<b"_s);

    // the list printer's pages in the preview, written as PDF
    QTemporaryDir folder;
    const QString file = folder.filePath(u"results.pdf"_s);
    SetEngineOutputUi(zubtest::TPreviewStandIn::WritingPdf(file));
    grid.PrintResults();
    SetEngineOutputUi(nullptr);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(file), QPdfDocument::Error::None);
    ASSERT_EQ(pdf.pageCount(), 1);
    QString text = pdf.getAllText(0).text();
    text.remove(QRegularExpression(u"\\s"_s));
    EXPECT_TRUE(text.contains(u"Suchergebnis"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"a<b"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Seite1"_s)) << text.toStdString();
}

TEST_F(ResultGridTest, FreeLayoutWithoutWordsTakesTheFirstPairAsResult)
{
    grid.Setup(nullptr, false, false, false);
    EXPECT_EQ(grid.Grid()->GridModel()->ColumnCount(), 3);
    TStuecklistenFelder fields;
    fields.Add(Field(u"MAT.M_MATNR"_s));
    TSearchResultRow hit;
    hit.ResultType = u"ImgBauteil"_s;
    hit.CaptionValues = { { u"Treffer"_s, u"T1"_s }, { u"Mehr"_s, u"m"_s } };
    hit.RowTexts = QStringList { u"M-9"_s };
    hit.Layout = &fields;
    grid.AddResult(hit);
    const TQKGridModel &model = *grid.Grid()->GridModel();
    EXPECT_EQ(model.index(0, 1).data().toString(), u"<html>T1</html>"_s);
    const QString info = model.index(0, 2).data().toString();
    // the layout's value without its own wrapping
    EXPECT_EQ(info, u"<html>Mehr: m<br>M_MATNR: M-9</html>"_s);

    grid.SetSearchWords({ u"m-9"_s });
    TSearchResultRow second = hit;
    second.CaptionValues.clear();
    grid.AddResult(second);
    EXPECT_TRUE(model.index(1, 1).data().toString().contains(u"M-9"_s));
    EXPECT_EQ(model.index(1, 2).data().toString(), u"<html></html>"_s);
}

// In the free layout the result column takes the width of its text at the
// end of a run, up to half the grid; the last column takes the rest.
TEST_F(ResultGridTest, FreeLayoutColumnsFitTheirTextUpToHalfTheGrid)
{
    grid.Setup(nullptr, false, false, false);
    grid.resize(900, 300);
    grid.show();
    QHeaderView *header = grid.Grid()->header();
    const auto run = [&](const QString &text) {
        grid.Clear();
        grid.BeginResults();
        TSearchResultRow hit;
        hit.ResultType = u"ImgBauteil"_s;
        hit.CaptionValues = { { u"Treffer"_s, text }, { u"Mehr"_s, u"m"_s } };
        grid.AddResult(hit);
        grid.EndResults();
    };
    run(u"T"_s);
    const int narrow = header->sectionSize(1);
    run(u"Sechskantschraube mit Flansch"_s);
    const int wide = header->sectionSize(1);
    EXPECT_GT(wide, narrow);
    run(QString(200, u'W'));
    EXPECT_LE(header->sectionSize(1), std::max(100, grid.Grid()->viewport()->width() / 2));
    EXPECT_GT(header->sectionSize(1), wide);
}

} // namespace
