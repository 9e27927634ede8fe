// The substitution marks of many parts-list places read together, on the
// demo catalogue in a real H2 database with chains the case adds to its
// copy: every place of several assemblies gets the answer its own question
// gives (position, material in the assembly, material), with a display
// filter on too.

#include "relatedinfo/zub_subst_marks.h"

#include "authoring/zub_substitution_records.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"

#include "zub_demo_h2.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace
{

class SubstMarksH2 : public zubtest::TDemoH2Test
{
protected:
    // A place link (no source set) of the place to the demo's first set.
    void AddPlaceLink(const QString &vari, const QString &ver, const QString &lfdnr,
        const QString &matnr, const QString &mver)
    {
        TZubRecord link;
        link.SetValue(u"SC_VARI"_s, vari);
        link.SetValue(u"SC_VER"_s, ver);
        link.SetValue(u"SC_LFDNR"_s, lfdnr);
        link.SetValue(u"SC_MATNR"_s, matnr);
        link.SetValue(u"SC_MVER"_s, mver);
        link.SetValue(u"SC_ST_SOURCE"_s, QString());
        link.SetValue(u"SC_ST_SOURCE_VER"_s, QString());
        link.SetBoolValue(u"SC_BACKFLAG"_s, false);
        link.SetValue(u"SC_ST_DEST"_s, u"SET-MARKS"_s);
        link.SetValue(u"SC_ST_DEST_VER"_s, ver.isEmpty() ? mver : ver);
        link.SetValue(u"SC_ST_DEST_SORT"_s, u"1"_s);
        dbs.InsertRecord(u"S_CHAIN"_s, link);
    }

    static TSubstPlace PlaceOf(const TZubRecord &row)
    {
        return { row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
            row.ValueOrEmpty(u"K_LFDNR"_s), row.ValueOrEmpty(u"K_MATNR"_s),
            row.ValueOrEmpty(u"K_MVER"_s) };
    }

    // The part rows of the assemblies, head rows left out.
    std::vector<TZubRecord> PartRows(const QStringList &assemblies)
    {
        std::vector<TZubRecord> found;
        for (const QString &assembly : assemblies) {
            TZubRecords rows;
            dbs.ReadRecords(rows, u"KATALOG"_s, { assembly }, { u"K_VARI"_s });
            for (int i = 0; i < rows.Count(); ++i) {
                if (!TZubDbs::IsModuleHeadRecord(*rows.GetRecord(i)))
                    found.push_back(*rows.GetRecord(i));
            }
        }
        return found;
    }
};

TEST_F(SubstMarksH2, EveryPlaceGetsTheAnswerOfItsOwnQuestion)
{
    // three assemblies with several part rows each
    TZubRecords all;
    dbs.ReadRecords(all, u"KATALOG"_s, {}, {});
    std::map<QString, int> partsOf;
    for (int i = 0; i < all.Count(); ++i) {
        const TZubRecord &row = *all.GetRecord(i);
        if (!TZubDbs::IsModuleHeadRecord(row) && !row.ValueOrEmpty(u"K_MATNR"_s).isEmpty())
            ++partsOf[row.ValueOrEmpty(u"K_VARI"_s)];
    }
    QStringList assemblies;
    for (const auto &[assembly, count] : partsOf) {
        if (count >= 4 && assemblies.size() < 3)
            assemblies.append(assembly);
    }
    ASSERT_EQ(assemblies.size(), 3);
    const std::vector<TZubRecord> first = PartRows({ assemblies[0] });
    const std::vector<TZubRecord> second = PartRows({ assemblies[1] });
    ASSERT_GE(first.size(), 4u);
    ASSERT_GE(second.size(), 2u);

    // in the first assembly: a position chain, a material chain of the
    // assembly and a material's own chain (which also marks the material
    // wherever else it stands); in the second the position of the first
    // one's chain, unmarked
    const TZubRecord &position = first[0];
    const TZubRecord &inAssembly = first[1];
    const TZubRecord &material = first[2];
    const TZubRecord &plain = first[3];
    InOneTransaction([&] {
        AddPlaceLink(position.Value(u"K_VARI"_s), position.Value(u"K_VER"_s),
            position.Value(u"K_LFDNR"_s), QString(), QString());
        AddPlaceLink(inAssembly.Value(u"K_VARI"_s), inAssembly.Value(u"K_VER"_s), QString(),
            inAssembly.Value(u"K_MATNR"_s), inAssembly.ValueOrEmpty(u"K_MVER"_s));
        AddPlaceLink(QString(), QString(), QString(), material.Value(u"K_MATNR"_s),
            material.ValueOrEmpty(u"K_MVER"_s));
        // a chain of the plain row's material in another assembly only, and
        // in an assembly of an empty version: neither is the material's own
        AddPlaceLink(second[0].Value(u"K_VARI"_s), second[0].Value(u"K_VER"_s), QString(),
            plain.Value(u"K_MATNR"_s), plain.ValueOrEmpty(u"K_MVER"_s));
        AddPlaceLink(u"NO-VERSION-ASSEMBLY"_s, QString(), QString(), plain.Value(u"K_MATNR"_s),
            plain.ValueOrEmpty(u"K_MVER"_s));
    });

    std::vector<TZubRecord> rows = PartRows(assemblies);
    // a place outside an assembly is asked as a single place
    TZubRecord loose = material;
    loose.SetValue(u"K_VARI"_s, QString());
    loose.SetValue(u"K_VER"_s, QString());
    rows.push_back(loose);
    std::vector<TSubstPlace> places;
    for (const TZubRecord &row : rows)
        places.push_back(PlaceOf(row));

    const auto single = [&](const TSubstPlace &place) {
        return HasSubstitution(
            dbs, place.Vari, place.Ver, place.Lfdnr, place.Matnr, place.Mver);
    };
    const std::vector<bool> marks = ReadSubstitutionMarks(dbs, places);
    ASSERT_EQ(marks.size(), places.size());
    // the places are rows of their assemblies (the loose one aside): read
    // through the join of the rows, each answer is the same
    const std::vector<bool> ofRows = ReadSubstitutionMarks(dbs, places, true);
    ASSERT_EQ(ofRows.size(), places.size());
    int marked = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(marks[i], single(places[i]))
            << places[i].Vari.toStdString() << " " << places[i].Lfdnr.toStdString() << " "
            << places[i].Matnr.toStdString();
        EXPECT_EQ(ofRows[i], marks[i]) << "listed: " << places[i].Matnr.toStdString();
        marked += marks[i] ? 1 : 0;
    }
    // the places the chains were made for
    const auto markOf = [&](const TZubRecord &row) -> bool {
        return ReadSubstitutionMarks(dbs, { PlaceOf(row) }).at(0);
    };
    EXPECT_TRUE(markOf(position));
    EXPECT_TRUE(markOf(inAssembly));
    EXPECT_TRUE(markOf(material));
    EXPECT_EQ(markOf(plain), single(PlaceOf(plain)));
    EXPECT_EQ(ReadSubstitutionMarks(dbs, { PlaceOf(plain) }, true).at(0), single(PlaceOf(plain)))
        << "chains in other assemblies are not the material's own";
    TZubRecord elsewhere = position;
    elsewhere.SetValue(u"K_VARI"_s, second[0].Value(u"K_VARI"_s));
    elsewhere.SetValue(u"K_MATNR"_s, u"NO-SUCH-PART"_s);
    EXPECT_FALSE(markOf(elsewhere)) << "a position chain holds in its own assembly only";
    EXPECT_GE(marked, 4);
    EXPECT_LT(marked, int(places.size()));

    // a display filter of the catalogue leaves the chains' reads alone
    TZubFilter *filter = dbs.GetFilter();
    ASSERT_TRUE(filter);
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"Ebene"_s;
    typ->FilterAktiv = true;
    typ->Art = 1;
    typ->FilterValue = QStringList { u"ZZZ"_s };
    auto item = std::make_unique<TZubFilterItem>();
    item->Tabelle = u"KATALOG"_s;
    item->Von = u"K_EBENE"_s;
    typ->Items.Add(std::move(item));
    filter->AddFilterTyp(std::move(typ));
    filter->SetEnabled(true);
    ASSERT_TRUE(filter->IsActive());
    const std::vector<bool> filtered = ReadSubstitutionMarks(dbs, places);
    const std::vector<bool> filteredRows = ReadSubstitutionMarks(dbs, places, true);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(filtered[i], single(places[i])) << i;
        EXPECT_EQ(filteredRows[i], single(places[i])) << "listed " << i;
    }

    EXPECT_TRUE(ReadSubstitutionMarks(dbs, {}).empty());
}

TEST_F(SubstMarksH2, AMaterialWithoutVersionIsAskedByItsNumber)
{
    const std::vector<TZubRecord> rows = PartRows({ u"310010"_s });
    ASSERT_FALSE(rows.empty());
    TSubstPlace place = PlaceOf(rows[0]);
    place.Lfdnr = u"99999"_s;
    place.Matnr = u"X-NO-VERSION"_s;
    place.Mver.clear();
    InOneTransaction(
        [&] { AddPlaceLink(QString(), QString(), QString(), place.Matnr, QString()); });
    ASSERT_TRUE(HasSubstitution(
        dbs, place.Vari, place.Ver, place.Lfdnr, place.Matnr, place.Mver));
    EXPECT_TRUE(ReadSubstitutionMarks(dbs, { place }).at(0));
}

TEST_F(SubstMarksH2, ALinkAnUpdateDeletedMarksNothing)
{
    // the substitution page reads no deleted link, so the row shows no mark
    const std::vector<TZubRecord> rows = PartRows({ u"310010"_s });
    ASSERT_GE(rows.size(), 2u);
    const TZubRecord &row = rows[1];
    const TSubstPlace place = PlaceOf(row);
    ASSERT_FALSE(ReadSubstitutionMarks(dbs, { place }).at(0));
    InOneTransaction([&] {
        AddPlaceLink(place.Vari, place.Ver, place.Lfdnr, QString(), QString());
        AddPlaceLink(QString(), QString(), QString(), place.Matnr, place.Mver);
    });
    ASSERT_TRUE(ReadSubstitutionMarks(dbs, { place }).at(0));
    TZubRecord stamp;
    stamp.SetValue(u"T_STAMP"_s, u"DEL"_s);
    // as an update writes it: its stamp kept
    dbs.SetNoTimeStamp(true);
    InOneTransaction([&] {
        dbs.UpdateRecord(u"S_CHAIN"_s, { u"SC_ST_DEST"_s }, nullptr, stamp, { u"SET-MARKS"_s });
    });
    dbs.SetNoTimeStamp(false);
    EXPECT_FALSE(ReadSubstitutionMarks(dbs, { place }).at(0));
    EXPECT_FALSE(ReadSubstitutionMarks(dbs, { place }, true).at(0));
}

} // namespace
