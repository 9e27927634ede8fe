// The parts-list form on the demo catalogue in a real H2 database: columns,
// rows in the frame and the row icons computed in idle slices.

#include "catalogue/zub_vis_object.h"
#include "partslist/widgets/zub_stueck_list_form.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "support/zub_test_clock.h"
#include "viewers/zub_icon_containers.h"
#include "zub_parts_list_h2_fixture.h"

#include <QTableView>

using namespace Qt::StringLiterals;
using namespace plh2;

namespace
{

class StueckListForm : public PartsListH2
{
protected:
    std::unique_ptr<TZubStueckListForm> NewForm()
    {
        auto form = std::make_unique<TZubStueckListForm>();
        form->SetConfig(&m_config);
        form->SetDbs(&m_dbs);
        form->SetUserSettings(&m_settings);
        m_vis.SetConfig(&m_config);
        m_vis.SetDatabase(&m_dbs);
        form->SetVisObject(&m_vis);
        form->ModuleNumber = Module;
        form->ModuleVersion = m_version;
        form->resize(800, 600);
        return form;
    }

    // Runs idle calls until the form wants no more; the count of calls.
    static int IdleUntilDone(TZubStueckListForm &form)
    {
        for (int calls = 1; calls < 10000; ++calls) {
            bool done = true;
            form.DoIdle(done);
            if (done)
                return calls;
        }
        return -1;
    }

    static QStringList IconNames(const TStueckRow &row)
    {
        QStringList names;
        for (const TImagePosRec &icon : row.Icons)
            names.append(QString::fromLatin1(icon.Name));
        return names;
    }

    TZubUserSettings m_settings;
    TVisObject m_vis;
};

TEST_F(StueckListForm, LoadsRowsSortedBySequenceThenRunningNumber)
{
    auto form = NewForm();
    form->LoadPartsList(0, nullptr, false);
    TFormZeichnungStueckliste &frame = *form->Frame();
    ASSERT_EQ(frame.RowCount(), 3);
    EXPECT_EQ(frame.ColumnCount(), PartsColumn::FirstLayoutColumn + form->Layout().Count());
    EXPECT_EQ(frame.Column(PartsColumn::Icons).Width, 40);
    EXPECT_TRUE(frame.Column(PartsColumn::Icons).Visible);
    const int seq = frame.Column(PartsColumn::KSeqnr).SortPosition;
    const int lfd = frame.Column(PartsColumn::KLfdnr).SortPosition;
    EXPECT_GE(seq, 0);
    EXPECT_EQ(lfd, seq + 1) << "sequence before running number";
    EXPECT_GT(form->ColumnOfField(u"MAT.M_TEXTNR"_s), PartsColumn::FirstLayoutColumn - 1);
    EXPECT_EQ(form->TextNumberColumn(), form->ColumnOfField(u"MAT.M_TEXTNR"_s));
    EXPECT_EQ(form->ColumnOfField(u"MAT.NOTHING"_s), 0);
    EXPECT_EQ(form->FindRowByLfdNr(u"00002"_s) >= 0, true);
    EXPECT_EQ(form->FindRowByLfdNr(u"99999"_s), -1);
    EXPECT_TRUE(form->IconsPending());

    // below 4.6 only the running number follows the level's sort field
    m_config.SetDatabaseVersion(4.5);
    form->LoadPartsList(0, nullptr, false);
    EXPECT_EQ(frame.Column(PartsColumn::KSeqnr).SortPosition, -1);
    EXPECT_GE(frame.Column(PartsColumn::KLfdnr).SortPosition, 0);
}

TEST_F(StueckListForm, IdleWorkGivesEveryRowItsIcons)
{
    zubtest::TManualClock clock;
    auto form = NewForm();
    form->show();
    form->SetOrderEnabled(true);
    form->LoadPartsList(0, nullptr, false);
    form->Frame()->FillGrid();
    EXPECT_GE(IdleUntilDone(*form), 1);
    EXPECT_FALSE(form->IconsPending());
    TFormZeichnungStueckliste &frame = *form->Frame();
    for (int i = 0; i < frame.RowCount(); ++i) {
        const TStueckRow &row = *frame.GetRow(i);
        EXPECT_FALSE(row.IconsPending);
        const QStringList names = IconNames(row);
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(names.first(), u"ImgBauteil"_s) << "a part's icon comes first";
        EXPECT_EQ(names.contains(u"ImgShopBasket"_s), row.Orderable);
        EXPECT_EQ(row.Icons.first().Position, 0);
        if (row.Icons.size() > 1) {
            EXPECT_EQ(row.Icons[1].Position, row.Icons[0].Picture.width() + 2);
        }
    }

    // a closed database stops the idle work; pending rows stay pending
    form->MarkRowIconsPending(0);
    m_dbs.SetConnected(false);
    bool done = true;
    form->DoIdle(done);
    EXPECT_TRUE(done);
    EXPECT_TRUE(frame.GetRow(0)->IconsPending);
}

TEST_F(StueckListForm, ConfiguredOrderPutsItsKindsFirst)
{
    auto form = NewForm();
    form->SetOrderEnabled(true);
    form->LoadPartsList(0, nullptr, false);
    const int row = form->FindRowByLfdNr(u"00001"_s);
    ASSERT_GE(row, 0);
    // an unknown name (kind 255) draws nothing; the basket moves first and
    // the part icon follows as the first kind the order does not name
    for (const quint8 kind : { quint8(255), quint8(2) }) {
        TQKIconOrder *entry = form->IconOrder().Add();
        entry->Kind = kind;
    }
    form->ComputeRowIcons(row);
    const QStringList names = IconNames(*form->Frame()->GetRow(row));
    ASSERT_GE(names.size(), 2);
    EXPECT_EQ(names[0], u"ImgShopBasket"_s);
    EXPECT_EQ(names[1], u"ImgBauteil"_s);
}

} // namespace
