#pragma once

// A copy of the demo catalogue in a real H2 database with a small module of
// our own: PLTEST (a head row and three rows whose sequence runs against the
// running numbers, the second without a material row) and PLEMPTY (a head
// row alone).

#include "authoring/zub_parts_list_select.h"
#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "partslist/zub_parts_list_loader.h"
#include "support/zub_test_files.h"
#include "zub_demo_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace plh2
{

inline const QString Module = u"PLTEST"_s;
inline const QString EmptyModule = u"PLEMPTY"_s;
inline const QString MissingMaterial = u"NO-SUCH-MAT"_s;

class PartsListH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // A derived fixture moves the catalogue to a server: it gets the project
    // and the demo rows the module needs, and opens m_config and m_dbs.
    virtual bool OpenOnServer(const QString &project, std::map<QString, TZubRecords> &rows)
    {
        Q_UNUSED(project);
        Q_UNUSED(rows);
        return false;
    }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        const QString project = zubtest::CopyDemoCatalogue(
            QString::fromUtf8(ZUB_DEMO_CATALOGUE), zubtest::NewFolder());
        ASSERT_FALSE(project.isEmpty());

        // a demo assembly gives the level, the version and a priced material
        std::map<QString, TZubRecords> needed;
        TZubRecord head;
        {
            TZubConfigExe config;
            ASSERT_TRUE(config.OpenConfigFile(project, true));
            TZubDbsExe dbs;
            dbs.SetConfig(&config);
            dbs.SetConnected(true);
            ASSERT_TRUE(dbs.IsConnected());
            TZubRecords top;
            dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
            ASSERT_GT(top.Count(), 0);
            const QString assembly = top.GetRecord(0)->Value(u"K_SACH"_s);
            m_version = top.GetRecord(0)->Value(u"K_SVER"_s);
            TZubRecords rows;
            dbs.ReadRecords(
                rows, u"KATALOG"_s, { assembly, m_version }, { u"K_VARI"_s, u"K_VER"_s });
            for (int i = 0; i < rows.Count(); ++i) {
                const TZubRecord &row = *rows.GetRecord(i);
                if (row.Value(u"K_SACH"_s) == assembly)
                    head = row;
                else if (m_material.isEmpty() && !row.ValueOrEmpty(u"K_ART"_s).isEmpty()
                    && !Price(dbs, row.Value(u"K_MATNR"_s)).isEmpty())
                    m_material = row.Value(u"K_MATNR"_s);
            }
            ASSERT_FALSE(m_material.isEmpty());
            dbs.ReadRecords(needed[u"MAT"_s], u"MAT"_s, { m_material }, { u"M_MATNR"_s });
            dbs.ReadRecords(needed[u"PREISE"_s], u"PREISE"_s, { m_material }, { u"P_MATNR"_s });
            dbs.ReadRecords(needed[u"SPRACHE"_s], u"SPRACHE"_s,
                { u"MAT.M_TEXTNR"_s, m_material }, { u"S_FELD"_s, u"S_TEXTNR"_s });
            dbs.SetConnected(false);
        }
        m_level = head.ValueOrEmpty(u"K_EBENE"_s);

        if (!OpenOnServer(project, needed)) {
            ASSERT_TRUE(m_config.OpenConfigFile(project, true));
            m_dbs.SetConfig(&m_config);
            m_dbs.SetConnected(true);
        }
        ASSERT_TRUE(m_dbs.IsConnected());

        // PLTEST: head row and three rows whose sequence runs against the
        // running numbers; PLEMPTY: a head row alone. One write transaction:
        // each write of its own takes the catalogue's write lock and reopens
        // the database for writing.
        m_dbs.StartTransaction();
        for (const QString &module : { Module, EmptyModule }) {
            TZubRecord own = head;
            own.SetValue(u"K_VARI"_s, module);
            own.SetValue(u"K_SACH"_s, module);
            own.SetValue(u"K_SVER"_s, m_version);
            own.SetValue(u"K_LFDNR"_s, u"00000"_s);
            m_dbs.InsertRecord(u"KATALOG"_s, own);
        }
        const struct {
            const char16_t *lfdnr;
            QString material;
            const char16_t *seqnr;
        } parts[] = {
            { u"00001", m_material, u"30" },
            { u"00002", MissingMaterial, u"20" },
            { u"00003", m_material, u"10" },
        };
        for (const auto &part : parts) {
            TZubRecord row;
            row.SetValue(u"K_VARI"_s, Module);
            row.SetValue(u"K_VER"_s, m_version);
            row.SetValue(u"K_LFDNR"_s, QString::fromUtf16(part.lfdnr));
            row.SetValue(u"K_POS"_s, QString::fromUtf16(part.lfdnr).right(1));
            row.SetValue(u"K_ART"_s, u"M"_s);
            row.SetValue(u"K_MATNR"_s, part.material);
            row.SetValue(u"K_MVER"_s, m_version);
            row.SetValue(u"K_SEQNR"_s, QString::fromUtf16(part.seqnr));
            m_dbs.InsertRecord(u"KATALOG"_s, row);
        }
        m_dbs.Commit();
    }

    // Rolls back what a failed set-up or test left open, then closes.
    void TearDown() override
    {
        while (m_dbs.GetTransactionLevel() > 0)
            m_dbs.Rollback();
        m_dbs.SetConnected(false);
    }

    static QString Price(TZubDbsBase &dbs, const QString &material)
    {
        TZubRecords prices;
        dbs.ReadRecords(prices, u"PREISE"_s, { material }, { u"P_MATNR"_s });
        return prices.Count() > 0 ? prices.GetRecord(0)->Value(u"P_PREIS"_s) : QString();
    }

    int Column(const TPartsListLoader &loader, const QString &table, const QString &field)
    {
        const int index = loader.Layout().IndexOfTableField(table, field);
        return index < 0 ? -1 : PartsColumn::FirstLayoutColumn + index;
    }

    static const TStueckRow *RowOf(const TStueckRowList &rows, const QString &lfdnr)
    {
        for (const auto &row : rows) {
            if (row->Value(PartsColumn::KLfdnr) == lfdnr)
                return row.get();
        }
        return nullptr;
    }

    TZubConfigExe m_config;
    TZubDbsExe m_dbs;
    QString m_version;
    QString m_material;
    QString m_level;
};

} // namespace plh2
