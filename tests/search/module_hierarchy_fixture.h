#pragma once

// Catalogues for the hierarchy cache and the containment net: the embedded
// H2 catalogue of the index tests, parts-list rows written from short
// descriptions, and a display filter that hides the rows whose K_POS reads
// "HIDE".

#include "search_index_fixture.h"

#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "search/zub_module_search_cache.h"

namespace searchtest
{

// One KATALOG row: "number/version" of the assembly and of what it holds.
struct TRow {
    QString Parent;
    QString Child;
    QString Art = QString();
    QString Pos = QString();
    QString Menge = QString();
};

// On the embedded H2 catalogue; a test on another database overrides
// OpenCatalogue.
class ModuleHierarchyTest : public EmbeddedCatalogueTest
{
protected:
    void SetUp() override
    {
        OpenCatalogue();
        TModuleSearchCache::SetWalkBudget(0);
    }
    virtual void OpenCatalogue() { EmbeddedCatalogueTest::SetUp(); }

    static std::pair<QString, QString> Key(const QString &key)
    {
        const qsizetype slash = key.indexOf(u'/');
        return slash < 0 ? std::make_pair(key, QString())
                         : std::make_pair(key.left(slash), key.mid(slash + 1));
    }

    void AddRows(const QList<TRow> &rows)
    {
        TZubRecords records;
        for (const TRow &row : rows) {
            const auto [number, version] = Key(row.Parent);
            const auto [childNumber, childVersion] = Key(row.Child);
            auto record = std::make_unique<TZubRecord>();
            record->SetValue(u"K_VARI"_s, number);
            record->SetValue(u"K_VER"_s, version);
            record->SetValue(u"K_LFDNR"_s, u"%1"_s.arg(++m_lfdnr, 5, 10, QLatin1Char('0')));
            record->SetValue(u"K_SACH"_s, childNumber);
            record->SetValue(u"K_SVER"_s, childVersion);
            record->SetValue(u"K_ART"_s, row.Art);
            record->SetValue(u"K_POS"_s, row.Pos);
            record->SetValue(u"K_MENGE"_s, row.Menge.isEmpty() ? u"1"_s : row.Menge);
            records.Add(std::move(record));
        }
        cat->Dbs->InsertRecords(u"KATALOG"_s, records);
    }

    // The head rows of the assemblies.
    void AddHeads(const QStringList &keys)
    {
        QList<TRow> rows;
        for (const QString &key : keys)
            rows.append({ key, key });
        AddRows(rows);
    }

    // Rows whose K_POS is "HIDE" fail the display filter from now on.
    void HideMarkedRows() { HideMarked(u"Position"_s, u"KATALOG"_s, u"K_POS"_s); }

    // Rows of the table whose field is "HIDE" fail the display filter from
    // now on (a filter type of that name).
    void HideMarked(const QString &name, const QString &table, const QString &field)
    {
        auto typ = std::make_unique<TZubFilterTyp>();
        typ->Filtername = name;
        typ->Art = 1; // text
        typ->FilterLogic = 1; // leave out what matches
        typ->FilterAktiv = true;
        typ->FilterValue = QStringList { u"HIDE"_s };
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = table;
        item->Von = field;
        typ->Items.Add(std::move(item));
        TZubFilter *filter = cat->Dbs->GetFilter();
        filter->AddFilterTyp(std::move(typ));
        filter->SetEnabled(true);
        ASSERT_TRUE(filter->IsActive());
    }

    std::shared_ptr<IModuleSearchCache> CacheFor(const QString &root)
    {
        std::shared_ptr<IModuleSearchCache> cache;
        const auto [number, version] = Key(root);
        GetModuleSearchCache(cache, cat->Dbs.get(), number, version);
        return cache;
    }

    static TModuleSearchCache &Impl(const std::shared_ptr<IModuleSearchCache> &cache)
    {
        return *dynamic_cast<TModuleSearchCache *>(cache.get());
    }

    // The table's rows as "number/version".
    static QStringList Keys(const TCustom2DStringArray &table)
    {
        QStringList keys;
        for (int row = 0; row < table.RowCount(); ++row) {
            const QString version = table.GetCell(1, row);
            keys.append(table.GetCell(0, row) + (version.isEmpty() ? QString() : u"/"_s + version));
        }
        return keys;
    }

private:
    int m_lfdnr = 0;
};

} // namespace searchtest
