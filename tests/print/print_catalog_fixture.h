#pragma once

// A small catalogue structure written into a copy of the demo catalogue in
// H2: assemblies of version "T1" with the demo's materials, and a catalogue
// layout whose provider walks it.

#include "print_engine_texts.h"
#include "zub_demo_h2.h"

#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_vp_engine.h"
#include "print/zub_vpe_objects.h"

#include "catalogue/zub_dbs.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace cattest
{

inline const QString Ver = u"T1"_s;

class CatalogH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        zubtest::TDemoH2Test::SetUp();
        registerPrintClasses();
        TZubRecords rows;
        QString level;
        dbs.ReadModuleRows(level, &rows, false, false, u"0"_s, QString());
        for (int i = 0; i < rows.Count() && materials.size() < 3; ++i) {
            const QString number = rows.GetRecord(i)->ValueOrEmpty(u"K_MATNR"_s);
            if (!number.isEmpty() && !materials.contains(number)) {
                materials.append(number);
                materialVersion = rows.GetRecord(i)->ValueOrEmpty(u"K_MVER"_s);
            }
        }
        ASSERT_GE(materials.size(), 2) << "the demo root lists too few machines";
        while (materials.size() < 3)
            materials.append(materials.first());
        list = std::make_unique<TPrintConfigList>(nullptr, &config);
        layout = new TPrintConfig(list.get());
        provider.SetDbs(&dbs);
        provider.SetVisObject(&vis);
        provider.Languages = { u"DE"_s, u"EN"_s };
        layout->SetDataObject(&provider);
    }

    // The head row of an assembly of the parts-list type.
    void Head(const QString &module, const QString &type = u"TST"_s)
    {
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, module);
        row.SetValue(u"K_VER"_s, Ver);
        row.SetValue(u"K_LFDNR"_s, u"00000"_s);
        row.SetValue(u"K_SACH"_s, module);
        row.SetValue(u"K_SVER"_s, Ver);
        row.SetValue(u"K_EBENE"_s, type);
        row.SetValue(u"K_MATNR"_s, materials.first());
        row.SetValue(u"K_MVER"_s, materialVersion);
        row.SetValue(u"K_MENGE"_s, u"1"_s);
        row.SetValue(u"K_SEQNR"_s, u"0"_s);
        dbs.InsertRecord(u"KATALOG"_s, row);
    }

    // A row of the module's parts list: a part (material index) or a sub-assembly.
    void Row(const QString &module, int lfdnr, const QString &sub, int material = 0,
        const QString &quantity = u"1"_s, int seqnr = -1)
    {
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, module);
        row.SetValue(u"K_VER"_s, module == u"0"_s ? QString() : Ver);
        row.SetValue(u"K_LFDNR"_s, QString::number(lfdnr).rightJustified(5, u'0'));
        row.SetValue(u"K_SACH"_s, sub);
        row.SetValue(u"K_SVER"_s, sub.isEmpty() ? QString() : Ver);
        // the item number follows the sequence number: equal parts in two
        // parts lists have the same item data
        row.SetValue(u"K_POS"_s, QString::number(seqnr < 0 ? lfdnr : seqnr / 10));
        row.SetValue(u"K_MATNR"_s, materials.at(material));
        row.SetValue(u"K_MVER"_s, materialVersion);
        row.SetValue(u"K_MENGE"_s, quantity);
        row.SetValue(u"K_SEQNR"_s, QString::number(seqnr < 0 ? lfdnr * 10 : seqnr));
        dbs.InsertRecord(u"KATALOG"_s, row);
    }

    // CR -> A, B; A -> S; B -> S; S holds two parts.
    void SharedStructure(const QString &typeOfA = u"TST"_s)
    {
        Head(u"CR"_s);
        Row(u"CR"_s, 1, u"A"_s);
        Row(u"CR"_s, 2, u"B"_s);
        Head(u"A"_s, typeOfA);
        Row(u"A"_s, 1, u"S"_s);
        Head(u"B"_s);
        Row(u"B"_s, 1, u"S"_s);
        Head(u"S"_s);
        Row(u"S"_s, 1, QString(), 1, u"2"_s);
        Row(u"S"_s, 2, QString(), 2, u"3"_s);
        provider.RootModule = u"CR"_s;
        provider.RootVersion = Ver;
    }

    // Two sheets of a demo assembly become the drawings of the module.
    void CopySheets(const QString &module)
    {
        TZubRecords sheets;
        dbs.ReadRecords(sheets, u"IMAGES"_s, {}, {});
        QMap<QString, QList<int>> byAssembly;
        for (int i = 0; i < sheets.Count(); ++i)
            byAssembly[sheets.GetRecord(i)->ValueOrEmpty(u"I_TIFFNAME"_s)].append(i);
        for (const QList<int> &rows : std::as_const(byAssembly)) {
            if (rows.size() < 2)
                continue;
            for (int s = 0; s < 2; ++s) {
                TZubRecord sheet = *sheets.GetRecord(rows.at(s));
                sheet.SetValue(u"I_TIFFNAME"_s, module);
                sheet.SetValue(u"I_VER"_s, Ver);
                sheet.SetValue(u"I_BLATT"_s, QString::number(s + 1));
                dbs.InsertRecord(u"IMAGES"_s, sheet);
            }
            return;
        }
        FAIL() << "no demo assembly has two sheets";
    }

    // "module chapter" of every assembly of the list.
    static QStringList Walked(const TPrintBaugruppenDatenList &list)
    {
        QStringList walked;
        for (int i = 0; i < list.Count(); ++i)
            walked.append((list.Get(i)->Module() + u' ' + list.Get(i)->Chapter).trimmed());
        return walked;
    }

    QStringList materials;
    QString materialVersion;
    std::unique_ptr<TPrintConfigList> list;
    TPrintConfig *layout = nullptr;
    TPrintDataObjectCatalog provider;
};

} // namespace cattest
