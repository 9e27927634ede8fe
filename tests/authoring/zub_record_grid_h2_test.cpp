// The record grid over real H2 queries of the demo catalogue, offscreen: the
// model checked by QAbstractItemModelTester, the limit row, records read only
// for painted rows, a row deleted behind the grid's back, search fields, the
// Delete key and the copy commands.

#include "authoring/widgets/zub_record_grid.h"

#include "authoring/widgets/zub_edit_tool_bar.h"
#include "authoring/zub_edit_settings.h"
#include "catalogue/zub_dbs_exe.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

const QStringList kMatKeys { u"M_MATNR"_s, u"M_VER"_s };

class RecordGridDemo : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        const QString project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), zubtest::NewFolder());
        ASSERT_FALSE(project.isEmpty());
        ASSERT_TRUE(config.OpenConfigFile(project, true));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        grid = std::make_unique<TFormZubRecordGrid>();
        grid->SetConfig(&config);
        grid->SetDbs(&dbs);
        grid->OnLoadRecord
            = [this](TZubDbsBase *database, const QStringList &keys, TZubRecord &record) {
                  ++loads;
                  database->ReadRecord(record, u"MAT"_s, keys, kMatKeys);
              };
        fields.LoadForTable(u"MAT"_s, dbs, false);
        TZubRecords all;
        dbs.ReadRecords(all, u"MAT"_s, {}, {});
        materials = all.Count();
        ASSERT_GT(materials, 20) << "the demo catalogue has materials enough to scroll";
    }

    void TearDown() override
    {
        grid.reset();
        dbs.SetConnected(false);
    }

    // Loads MAT sorted by its keys, the query limited one above the row limit.
    bool Load(int limit)
    {
        config.WriteInteger(EditKeys::SelectLimit, limit);
        const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"MAT"_s, kMatKeys, limit + 1);
        bool complete = false;
        grid->Load(query, u"MAT"_s, kMatKeys, fields, GetSelectLimit(config), complete);
        dbs.AbfrageClose(query);
        return complete;
    }

    int LastRow() const { return grid->Model->rowCount() - 1; }
    bool LastIsLimitRow() const { return grid->Model->IsLimitRow(LastRow()); }

    TZubConfigExe config;
    TZubDbsExe dbs;
    TEditFelder fields;
    std::unique_ptr<TFormZubRecordGrid> grid;
    int materials = 0;
    int loads = 0;
};

TEST_F(RecordGridDemo, SelectLimit_ExactlyAllRowsNoLimitRowOneMoreAddsItLastInEverySort)
{
    QAbstractItemModelTester tester(
        grid->Model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(Load(materials));
    EXPECT_EQ(grid->Model->rowCount(), materials);
    EXPECT_FALSE(LastIsLimitRow());

    EXPECT_FALSE(Load(materials - 1));
    ASSERT_EQ(grid->Model->rowCount(), materials);
    ASSERT_TRUE(LastIsLimitRow());
    EXPECT_EQ(grid->Model->data(grid->Model->index(LastRow(), 0)).toString(),
        u"Die Anzahl der Datensätze wurde beschränkt auf die maximale Anzahl %1"_s.arg(
            materials - 1));
    for (int column = 0; column < grid->Columns.Count(); ++column) {
        for (const Qt::SortOrder order : { Qt::AscendingOrder, Qt::DescendingOrder }) {
            grid->SortByColumn(column, order);
            EXPECT_TRUE(LastIsLimitRow()) << "column " << column << " order " << int(order);
        }
    }
}

TEST_F(RecordGridDemo, Records_ReadOnlyForPaintedRowsAndADeletedRowVanishes)
{
    ASSERT_TRUE(Load(materials));
    EXPECT_EQ(loads, 0) << "loading reads keys only";
    grid->resize(400, 200);
    grid->show();
    grid->grab();
    QApplication::processEvents();
    EXPECT_GT(loads, 0);
    EXPECT_LT(loads, materials / 2) << "only the rows on screen are read";

    // a row on screen but not yet painted disappears when it is painted
    const int before = grid->Model->rowCount();
    const int shown = loads;
    ASSERT_LT(shown, before);
    grid->Model->RefreshRow(1);
    const QStringList keys = grid->Model->KeysOfRow(1);
    dbs.DeleteWhereByLists(u"MAT"_s, kMatKeys, keys);
    grid->grab();
    QApplication::processEvents();
    EXPECT_EQ(grid->Model->rowCount(), before - 1);
    EXPECT_EQ(grid->FindRow(keys), -1);
}

TEST_F(RecordGridDemo, SearchFields_OnlyWithTheEventAndNeverOnMemoOrBlob)
{
    ASSERT_TRUE(Load(materials));
    for (int column = 0; column < grid->Columns.Count(); ++column)
        EXPECT_FALSE(grid->IsColumnSearchable(column)) << "column " << column;

    // columns of a memo and a blob field beside a text field; every column
    // asked says yes
    TEditFelder mixed;
    for (const QString &name : { u"MAT.M_MATNR"_s, u"LINKS.L_EXTINFO"_s, u"POOL.P_DATA"_s }) {
        auto entry = std::make_unique<TStuecklistenFeld>();
        entry->SetName(name);
        mixed.AddFeld(std::move(entry));
    }
    int asked = 0;
    grid->OnIsColumnSearchable = [&asked](const THeaderSectionInfo &, bool &result) {
        ++asked;
        result = true;
    };
    const TZubQueryHandle query = dbs.CreateAbfrageSorted(u"MAT"_s, kMatKeys, 10);
    bool complete = false;
    grid->Load(query, u"MAT"_s, { u"M_MATNR"_s }, mixed, 10, complete);
    dbs.AbfrageClose(query);
    const int memo = 1;
    const int blob = 2;
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(grid->IsColumnSearchable(memo));
    EXPECT_FALSE(grid->IsColumnSearchable(blob));
    EXPECT_TRUE(grid->IsColumnSearchable(0));
}

TEST_F(RecordGridDemo, Commands_DeleteKeyFiresOnDeleteWithTheItemHidden)
{
    ASSERT_TRUE(Load(materials));
    int deletes = 0;
    int edits = 0;
    grid->OnDelete = [&deletes](QObject *) { ++deletes; };
    grid->OnEdit = [&edits](QObject *) { ++edits; };
    grid->SelectRowIndex(0);
    EXPECT_TRUE(grid->miDelete->isVisible());
    EXPECT_TRUE(grid->miDelete->isEnabled());
    EXPECT_FALSE(grid->miNeu->isVisible()) << "no OnNew, no item";

    grid->SetCommandsEnabled(false);
    ASSERT_FALSE(grid->miDelete->isVisible());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(grid->Grid, &press);
    EXPECT_EQ(deletes, 1);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(grid->Grid, &release);
    EXPECT_EQ(edits, 1);

    // the button bar follows the menu at the next idle call
    grid->SetCommandsEnabled(true);
    grid->SpinToolbar->Bar->Update();
    QStringList hints;
    for (const TQKToolButton *button : grid->SpinToolbar->Bar->Buttons()) {
        if (!TQKEditToolBar::IsSeparatorButton(button))
            hints.append(button->toolTip());
    }
    EXPECT_EQ(hints, QStringList({ u"Bearbeiten..."_s, u"Löschen"_s, u"Kopieren"_s }));
}

TEST_F(RecordGridDemo, Copy_RowColumnAndAllAreTabSeparatedLineBreaksQuoted)
{
    QString copied;
    grid->OnCopyText = [&copied](const QString &text) { copied = text; };
    EXPECT_FALSE(Load(3));
    QStringList visible;
    int firstShown = -1;
    for (int column = 0; column < grid->Columns.Count(); ++column) {
        if (grid->Grid->isColumnHidden(column))
            continue;
        visible.append(grid->Columns.GetFeld(column)->GetFieldName());
        if (firstShown < 0)
            firstShown = column;
    }
    ASSERT_GE(visible.size(), 2);
    // the first shown column's texts break into two lines
    const QString broken = visible.first();
    grid->OnGetCellText = [broken](TZubDbsBase *, const TZubRecord &record,
                              const THeaderSectionInfo &column, QString &text, bool &handled) {
        handled = true;
        text = column.GetFieldName() + u':' + record.ValueOrEmpty(column.GetFieldName());
        if (column.GetFieldName() == broken)
            text += u"\nzweite Zeile"_s;
    };

    const auto line = [&](int row) {
        const TZubRecord *record = grid->GetRecordOfRow(row);
        QStringList cells;
        for (const QString &field : visible) {
            QString text = field + u':' + record->ValueOrEmpty(field);
            if (field == broken)
                text = u'"' + text + u"\nzweite Zeile\""_s;
            cells.append(text);
        }
        return cells.join(u'\t') + u'\n';
    };
    grid->SelectRowIndex(1);
    grid->CopyRows();
    EXPECT_EQ(copied, line(1));
    grid->CopyAll();
    EXPECT_EQ(copied, line(0) + line(1) + line(2)) << "all rows, the limit row left out";

    grid->ClickColumn = firstShown;
    grid->CopyColumn();
    QString expected;
    for (int row = 0; row < 3; ++row)
        expected += u'"' + broken + u':' + grid->GetRecordOfRow(row)->ValueOrEmpty(broken)
            + u"\nzweite Zeile\"\n"_s;
    EXPECT_EQ(copied, expected);
}

} // namespace
