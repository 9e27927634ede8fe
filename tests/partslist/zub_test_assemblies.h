#pragma once

// Assemblies of a test's own added to an open copy of the demo catalogue: a
// head row per assembly and rows that hold a sub-assembly or a part, at the
// level and version of the demo's first top assembly. The display filter
// hides rows whose K_POS is "HIDE".

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"

#include <gtest/gtest.h>

namespace partslisttest
{

using namespace Qt::StringLiterals;

class TTestAssemblies
{
public:
    // Reads the head row of the demo's first top assembly.
    testing::AssertionResult Init(TZubDbsExe &dbs)
    {
        m_dbs = &dbs;
        TZubRecords top;
        dbs.ReadRecords(top, u"KATALOG"_s, { u"0"_s }, { u"K_VARI"_s });
        if (top.Count() == 0)
            return testing::AssertionFailure() << "the demo has no top assembly";
        const QString demo = top.GetRecord(0)->Value(u"K_SACH"_s);
        Version = top.GetRecord(0)->Value(u"K_SVER"_s);
        if (!dbs.ReadModuleHeadRecord(m_head, demo, Version))
            return testing::AssertionFailure() << "the demo's top assembly has no head row";
        return testing::AssertionSuccess();
    }

    void AddHead(const QString &module)
    {
        TZubRecord head = m_head;
        head.SetValue(u"K_VARI"_s, module);
        head.SetValue(u"K_VER"_s, Version);
        head.SetValue(u"K_SACH"_s, module);
        head.SetValue(u"K_SVER"_s, Version);
        head.SetValue(u"K_LFDNR"_s, u"00000"_s);
        m_dbs->InsertRecord(u"KATALOG"_s, head);
    }

    // A row of the assembly: a sub-assembly when sub is given, else a part.
    void AddRow(const QString &module, const QString &lfdnr, const QString &sub,
        const QString &pos = QString())
    {
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, module);
        row.SetValue(u"K_VER"_s, Version);
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        row.SetValue(u"K_POS"_s, pos.isEmpty() ? lfdnr.right(2) : pos);
        if (sub.isEmpty()) {
            row.SetValue(u"K_ART"_s, u"M"_s);
            row.SetValue(u"K_MATNR"_s, u"PART-"_s + module + lfdnr);
            row.SetValue(u"K_MVER"_s, Version);
        } else {
            row.SetValue(u"K_SACH"_s, sub);
            row.SetValue(u"K_SVER"_s, Version);
        }
        row.SetValue(u"K_SEQNR"_s, lfdnr);
        m_dbs->InsertRecord(u"KATALOG"_s, row);
    }

    // A display filter that hides rows whose K_POS is "HIDE".
    void HideMarkedRows()
    {
        auto typ = std::make_unique<TZubFilterTyp>();
        typ->Filtername = u"KATALOGK_POS"_s;
        typ->Art = 1;
        typ->FilterLogic = 1;
        typ->FilterAktiv = true;
        typ->FilterValue = QStringList { u"HIDE"_s };
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = u"KATALOG"_s;
        item->Von = u"K_POS"_s;
        typ->Items.Add(std::move(item));
        m_dbs->GetFilter()->AddFilterTyp(std::move(typ));
        m_dbs->GetFilter()->SetEnabled(true);
        ASSERT_TRUE(m_dbs->GetFilter()->IsActive());
    }

    QString Version;

private:
    TZubDbsExe *m_dbs = nullptr;
    TZubRecord m_head;
};

} // namespace partslisttest
