#pragma once

// The head rows of many assemblies read together, checked against the read
// of each head row alone on any catalogue database: rows whose keys hold
// blanks, odd characters, a case twin, a missing version, assemblies without
// a head row, a key too long for its field and more assemblies than one
// statement takes.

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zubheadstest
{

using namespace Qt::StringLiterals;

// Writes the rows into the catalogue's KATALOG table and returns the
// assemblies to ask for.
inline std::vector<std::pair<QString, QString>> WriteHeadRows(TZubDbs &dbs)
{
    const auto row = [&dbs](const QString &number, const QString &version, const QString &row,
                         const QString &named, const QString &namedVersion, const QString &level) {
        TZubRecord record;
        record.SetValue(u"K_VARI"_s, number);
        if (!version.isNull())
            record.SetValue(u"K_VER"_s, version);
        record.SetValue(u"K_LFDNR"_s, row);
        record.SetValue(u"K_SACH"_s, named);
        if (!namedVersion.isNull())
            record.SetValue(u"K_SVER"_s, namedVersion);
        record.SetValue(u"K_EBENE"_s, level);
        dbs.InsertRecord(u"KATALOG"_s, record);
    };
    std::vector<std::pair<QString, QString>> assemblies;
    const auto head = [&](const QString &number, const QString &version, const QString &level) {
        row(number, version, u"00000"_s, number, version, level);
        assemblies.emplace_back(number, version);
    };
    head(u"H1"_s, u"1"_s, u"L1"_s);
    head(u"H1"_s, u"2"_s, u"L2"_s);
    head(u"O'B%_\"\\;ä€𝄞"_s, u"1"_s, u"ODD"_s);
    head(u"SP C"_s, u"1"_s, u"BLANK"_s);
    head(u"TR"_s, u"1 "_s, u"TRAIL"_s);
    for (int i = 1; i <= TZubDbsBase::KeysPerSelect + 6; ++i)
        head(u"G"_s + QString::number(i), u"1"_s, u"G"_s + QString::number(i));
    // no head row: a row of another assembly only
    row(u"NOHEAD"_s, u"1"_s, u"00010"_s, u"H1"_s, u"1"_s, u"ROW"_s);
    assemblies.emplace_back(u"NOHEAD"_s, u"1"_s);
    // without versions: nothing compares equal to the empty version
    row(u"NOVER"_s, QString(), u"00000"_s, u"NOVER"_s, QString(), u"NULL"_s);
    assemblies.emplace_back(u"NOVER"_s, QString());
    assemblies.emplace_back(u"NOVER"_s, u""_s);
    // the case twin, a trailing blank, a missing one, one too long
    assemblies.emplace_back(u"h1"_s, u"1"_s);
    assemblies.emplace_back(u"H1 "_s, u"1"_s);
    assemblies.emplace_back(u"TR"_s, u"1"_s);
    assemblies.emplace_back(u"ABSENT"_s, u"1"_s);
    assemblies.emplace_back(QString(300, u'9'), u"1"_s);
    // asked twice
    assemblies.emplace_back(u"H1"_s, u"1"_s);
    return assemblies;
}

// Every assembly's head row as read alone, one without fields where the
// read finds none.
inline void ExpectHeadsAsEachAlone(
    TZubDbs &dbs, const std::vector<std::pair<QString, QString>> &assemblies)
{
    TZubDbs::TPartsListHeads heads;
    dbs.ReadModuleHeadRecords(heads, assemblies);
    int found = 0;
    for (const auto &[number, version] : assemblies) {
        SCOPED_TRACE((u"'"_s + number + u"'/'"_s + version + u"'"_s).toStdString());
        TZubRecord alone;
        const bool exists = dbs.ReadModuleHeadRecord(alone, number, version);
        const auto entry = heads.find({ number, version });
        ASSERT_NE(entry, heads.end());
        const auto read = entry->second.find(u"KATALOG"_s);
        ASSERT_NE(read, entry->second.end());
        ASSERT_EQ(read->second->FieldCount() > 0, exists);
        found += exists ? 1 : 0;
        ASSERT_EQ(read->second->FieldCount(), alone.FieldCount());
        for (int f = 0; f < alone.FieldCount(); ++f) {
            EXPECT_EQ(read->second->GetField(f)->Name(), alone.GetField(f)->Name());
            EXPECT_EQ(read->second->GetField(f)->Value(), alone.GetField(f)->Value())
                << alone.GetField(f)->Name().toStdString();
        }
    }
    EXPECT_GT(found, TZubDbsBase::KeysPerSelect);
    // a head row held already is not read again
    const TZubRecord *first = heads.begin()->second.at(u"KATALOG"_s).get();
    dbs.ReadModuleHeadRecords(heads, assemblies);
    EXPECT_EQ(heads.begin()->second.at(u"KATALOG"_s).get(), first);
}

} // namespace zubheadstest
