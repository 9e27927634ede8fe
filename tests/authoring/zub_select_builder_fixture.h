#pragma once

// The select builders against a catalogue database holding the demo
// catalogue's rows of one assembly plus a few rows of our own: a part whose
// material has no text at all, a price of another country, icons with hints
// in two languages and a small tree of document links. The H2 and the
// MariaDB test fill the database and run the same checks.

#include "authoring/zub_edit_felder.h"
#include "authoring/zub_parts_list_select.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"

#include <gtest/gtest.h>

#include <vector>

namespace selecttest
{

using namespace Qt::StringLiterals;

inline const QString NoTextMaterial = u"ZZ-NOTEXT"_s;

struct TPartsRow {
    TZubRecord katalog;
    TZubRecord mat;
    TZubRecord preise;
};

class SelectBuilderBase : public testing::Test
{
protected:
    // Set by the derived fixture's SetUp.
    TZubDbsBase *db = nullptr;
    TZubConfig *config = nullptr;
    QString assembly;
    QString version;

    static TZubRecord Row(const QList<std::pair<QString, QString>> &values)
    {
        TZubRecord record;
        for (const auto &[name, value] : values)
            record.SetValue(name, value);
        return record;
    }

    // Our own rows, added to a database that holds the assembly's rows.
    void AddOwnRows()
    {
        TZubRecord mat = Row({ { u"M_MATNR"_s, NoTextMaterial }, { u"M_VER"_s, version },
            { u"M_TEXTNR"_s, NoTextMaterial }, { u"M_STATUS"_s, u"A"_s } });
        db->InsertRecord(u"MAT"_s, mat);
        TZubRecord part = Row({ { u"K_VARI"_s, assembly }, { u"K_VER"_s, version },
            { u"K_LFDNR"_s, u"09999"_s }, { u"K_POS"_s, u"99"_s },
            { u"K_MATNR"_s, NoTextMaterial }, { u"K_MVER"_s, version }, { u"K_ART"_s, u"M"_s },
            { u"K_SEQNR"_s, u"99990"_s } });
        db->InsertRecord(u"KATALOG"_s, part);
        // a price of another country for every material that has one in DE
        TZubRecords prices;
        db->ReadRecords(prices, u"PREISE"_s, { u"EUR"_s, u"DE"_s }, { u"P_WKZ"_s, u"P_IDKEY"_s });
        for (int i = 0; i < prices.Count(); ++i) {
            TZubRecord other = *prices.GetRecord(i);
            other.SetValue(u"P_IDKEY"_s, u"AT"_s);
            other.SetValue(u"P_PREIS"_s, u"777.77"_s);
            db->InsertRecord(u"PREISE"_s, other);
        }

        const std::vector<std::array<QString, 4>> hints {
            { u"ICO-A"_s, u"H1"_s, u"Pumpe"_s, u"Pump"_s },
            { u"ICO-B"_s, u"H2"_s, u"Ventil"_s, u"Valve"_s },
            { u"ICO-C"_s, u"H3"_s, u"Ventilkappe"_s, u"Valve cap"_s },
        };
        for (const auto &[icon, number, de, en] : hints) {
            TZubRecord row = Row({ { u"I_ICON"_s, icon }, { u"I_HINT"_s, number } });
            db->InsertRecord(u"ICONS"_s, row);
            for (const auto &[language, text] :
                { std::pair { u"DE"_s, de }, std::pair { u"EN"_s, en } }) {
                TZubRecord textRow = Row({ { u"S_FELD"_s, u"ICONS.I_HINT"_s },
                    { u"S_TEXTNR"_s, number }, { u"S_SPRACH"_s, language },
                    { u"S_BENENN"_s, text } });
                db->InsertRecord(u"SPRACHE"_s, textRow);
            }
        }

        // links: the root "0" and R, which nothing refers to, and C, which refers to R
        db->DeleteAllRecords(u"DOKULINK"_s);
        const std::vector<std::array<QString, 4>> links {
            // node, node version, referred node, running number
            { u"0"_s, QString(), QString(), u"00001"_s },
            { u"R"_s, version, QString(), u"00002"_s },
            { u"C"_s, version, u"R"_s, u"00003"_s },
        };
        for (const auto &[node, nodeVersion, target, lfdnr] : links) {
            TZubRecord link = Row({ { u"D_SPRACH"_s, u"DE"_s }, { u"D_KNOTEN"_s, node },
                { u"D_KNVER"_s, nodeVersion }, { u"D_LFDNR"_s, lfdnr },
                { u"D_VKNOTEN"_s, target },
                { u"D_VKNVER"_s, target.isEmpty() ? QString() : version },
                { u"D_VSPRACH"_s, u"DE"_s }, { u"D_KVARI"_s, assembly },
                { u"D_KVER"_s, version }, { u"D_NR"_s, u"DOC"_s + node } });
            db->InsertRecord(u"DOKULINK"_s, link);
        }
    }

    // The layout of the parts list: multilingual flags from the dictionary.
    void AddLayoutFields(TStuecklistenFelder &layout, const QStringList &names)
    {
        const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
        for (const QString &name : names) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            field->MultiLanguage = dictionary->GetDescription()->IsMultiLanguage(
                field->GetTableName(), field->GetFieldName());
            layout.Add(std::move(field));
        }
    }

    std::vector<TPartsRow> ReadParts(TPartsListSqlSelect &select, TStuecklistenFelder &layout)
    {
        std::vector<TPartsRow> rows;
        const TZubQueryHandle query = db->CreateAbfrageSql(select);
        while (!db->AbfrageEof(query)) {
            TPartsRow row;
            ReadTableFieldsFromRow(*db, query, u"KATALOG"_s, row.katalog, layout);
            ReadTableFieldsFromRow(*db, query, u"MAT"_s, row.mat, layout);
            ReadTableFieldsFromRow(*db, query, u"PREISE"_s, row.preise, layout);
            rows.push_back(std::move(row));
            db->AbfrageNext(query);
        }
        db->AbfrageClose(query);
        return rows;
    }

    QString Text(const QString &field, const QString &number, const QString &language)
    {
        TZubRecords texts;
        db->ReadRecords(texts, u"SPRACHE"_s, { field, number, language },
            { u"S_FELD"_s, u"S_TEXTNR"_s, u"S_SPRACH"_s });
        return texts.Count() > 0 ? texts.GetRecord(0)->Value(u"S_BENENN"_s) : QString();
    }

    QString Price(const QString &material, const QString &currency)
    {
        TZubRecords prices;
        db->ReadRecords(prices, u"PREISE"_s, { material, currency, u"DE"_s },
            { u"P_MATNR"_s, u"P_WKZ"_s, u"P_IDKEY"_s });
        return prices.Count() > 0 ? prices.GetRecord(0)->Value(u"P_PREIS"_s) : QString();
    }

    // The assembly's rows but the head row, as stored.
    QStringList StoredPartRows()
    {
        TZubRecords rows;
        db->ReadRecords(rows, u"KATALOG"_s, { assembly, version }, { u"K_VARI"_s, u"K_VER"_s });
        QStringList numbers;
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (row.Value(u"K_SACH"_s) != assembly || row.Value(u"K_SVER"_s) != version)
                numbers.append(row.Value(u"K_LFDNR"_s));
        }
        numbers.sort();
        return numbers;
    }

    QStringList ReadColumn(const TSqlSelect &select, const QString &field)
    {
        QStringList values;
        const TZubQueryHandle query = db->CreateAbfrageSql(select);
        while (!db->AbfrageEof(query)) {
            TZubRecord record;
            db->AbfrageGetRecord(query, record);
            values.append(record.Value(field));
            db->AbfrageNext(query);
        }
        db->AbfrageClose(query);
        return values;
    }
};

} // namespace selecttest
