// The result grid's related information on a real H2 catalogue: a part's
// KATALOG row with the search root, a missing row, a document passage.

#include "module_hierarchy_fixture.h"

#include "search/widgets/zub_search_result_grid.h"

#include "ui/widgets/zub_string_grid.h"

using namespace Qt::StringLiterals;

namespace
{

// AddHit fills the grid with hits, and the test selects a row and asks for its related
// information. The grid answers through OnShowRelatedInfo, whose requests are collected in a list,
// so both their number and their content can be checked. The inherited fixture supplies the
// catalogue database from which the rows of parts are read.
class ResultGridRelatedInfoTest : public searchtest::ModuleHierarchyTest
{
protected:
    void AddHit(const QString &type, const QStringList &names, const QStringList &values)
    {
        TSearchResultRow hit;
        hit.ResultType = type;
        hit.KeyNames = names;
        hit.KeyValues = values;
        hit.RowTexts = values;
        grid.AddResult(hit);
    }

    TFormSearchResultGrid grid;
};

TEST_F(ResultGridRelatedInfoTest, PartsReadTheirRowDocumentsPassTheirKeys)
{
    AddRows({ { u"R/1"_s, u"A/1"_s } });
    TStuecklistenFelder layout;
    auto field = std::make_unique<TStuecklistenFeld>();
    field->SetName(u"KATALOG.K_VARI"_s);
    layout.Add(std::move(field));
    grid.Setup(&layout, false, false, false);
    grid.SetDatabase(cat->Dbs.get());
    const QStringList keys { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
    // The two part hits differ only in K_LFDNR: 00001 leads to the row added above, 99999 to none.
    AddHit(u"ImgBauteil"_s, keys, { u"R"_s, u"1"_s, u"00001"_s });
    AddHit(u"ImgBauteil"_s, keys, { u"R"_s, u"1"_s, u"99999"_s });
    AddHit(u"ImgDoku"_s, { u"D_NR"_s, u"D_VER"_s, u"D_SPRACH"_s }, { u"D1"_s, u"1"_s, u"DE"_s });
    grid.EndResults();

    QList<TRelatedInfoRequest> requests;
    grid.OnShowRelatedInfo = [&](const TRelatedInfoRequest &request) { requests.append(request); };
    grid.OnGetRoot = [](TFormSearchResultGrid &, QStringList &root) {
        root = QStringList { u"R"_s, u"1"_s };
        return true;
    };
    grid.Grid()->SelectRow(0);
    grid.ShowRelatedInfo(u"\\Usage"_s);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests.at(0).Doku);
    EXPECT_EQ(requests.at(0).Page, u"\\Usage"_s);
    // K_SACH is not among the keys of the hit, so this value can only come from the row read from
    // the database.
    EXPECT_EQ(requests.at(0).Row.ValueOrEmpty(u"K_SACH"_s), u"A"_s);
    EXPECT_EQ(requests.at(0).RootNumber, u"R"_s);

    grid.Grid()->SelectRow(1);
    grid.ShowRelatedInfo(QString());
    EXPECT_EQ(requests.size(), 1) << "a missing row asks for nothing";

    grid.Grid()->SelectRow(2);
    grid.ShowRelatedInfo(QString());
    ASSERT_EQ(requests.size(), 2);
    // The test adds no document row; D_NR comes from the keys of the hit itself.
    EXPECT_TRUE(requests.at(1).Doku);
    EXPECT_EQ(requests.at(1).Row.ValueOrEmpty(u"D_NR"_s), u"D1"_s);
}

} // namespace
