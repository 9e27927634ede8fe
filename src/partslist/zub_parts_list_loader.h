#pragma once

// Reads the rows of one assembly's parts list into the rows of the parts
// grid: one select over the parts-list, material and price tables, the
// fixed key columns 0 to 16 and the level's layout fields from column 17 on.
// What the plug-ins, the order rules and the value display add comes in
// through hooks, so that the reading itself needs no window.

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "partslist/zub_stueck_rows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TPartsListSqlSelect;
class TVisObject;
class TZubDbsBase;

// The keys of a parts-list entry its substitution mark is asked by.
struct TPartsListPlace {
    QString Vari;
    QString Ver;
    QString Lfdnr;
    QString Matnr;
    QString Mver;
};

struct TPartsListLoadHooks {
    // "TABLE.FIELD" names the plug-ins hide in the parts list.
    std::function<QStringList()> HiddenFields;
    // Extra "TABLE.FIELD" names the plug-ins want read with each row (not shown).
    std::function<QStringList(const QString &level)> AdditionalFields;
    // The value of a bracketed field ("[NAME]" without brackets in field).
    std::function<QString(const QString &table, const QString &field, const QString &language,
        const TZubRecord &record)>
        VirtualFieldValue;
    // A plug-in's display text of a column; false when no plug-in claims it.
    std::function<bool(const QString &level, const QString &table, const QString &field,
        const TZubRecord &preise, const TZubRecord &mat, const TZubRecord &katalog,
        QString &text)>
        DisplayText;
    // The order rules; without them every entry with a material is orderable.
    std::function<bool(const QString &level, const TZubRecord &katalog, const TZubRecord &mat)>
        IsEntryOrderable;
    // The substitution data: whether the entry has a substitution set.
    std::function<bool(const TZubRecord &katalog)> HasSubstitutions;
    // The same for every entry of a load at once, one answer per place in
    // their order; asked instead of HasSubstitutions when set.
    std::function<std::vector<bool>(const std::vector<TPartsListPlace> &places)> SubstitutionsOf;
    // The part history: whether the material has history entries.
    std::function<bool(const QString &material, const QString &version)> HasHistory;
    // Progress: the maximum once, then the rows taken (at most every 200 ms).
    std::function<void(int maximum)> ProgressMaximum;
    std::function<void(int position)> Progress;
};

// A field whose field part is written in brackets ("MAT.[X]"): a plug-in
// supplies its value, no table holds it.
bool IsPluginVirtualFieldName(const QString &field);

class TPartsListLoader
{
public:
    explicit TPartsListLoader(TZubDbsBase &database);
    ~TPartsListLoader();

    TPartsListLoadHooks Hooks;
    // The value display (HTML texts); without it the display text is the value.
    TVisObject *VisObject = nullptr;
    bool PricesShown = true;
    bool HistoryPageEnabled = false;
    bool SubstitutionPageEnabled = false;
    bool ShowUpdatedMark = false;
    // Reads each row's equipment identifier (KATALOG.K_BMK) into the row;
    // only set where the catalogue has that field.
    bool ReadEquipmentIds = false;

    // The level's layout without special columns, hidden plug-in fields and,
    // with prices off, price fields.
    void SetupLayout(const QString &level);
    const TEbenenDaten &Layout() const { return m_layout; }
    QString Level() const { return m_level; }

    // Reads the rows of the module (its head row never); records, when
    // given, restricts them to those KATALOG keys. Nothing happens while the
    // database is closed (false). A caller that has found the module's level
    // already gives it, which spares reading the head row again.
    bool Load(const QString &moduleNumber, const QString &moduleVersion, const TZubRecords *records,
        TStueckRowList &rows, const QString *knownLevel = nullptr);

    // The row select of the last load (for traces and checks).
    const TPartsListSqlSelect *LastSelect() const { return m_lastSelect.get(); }

private:
    bool PassesRestriction(const TZubRecord &katalog, const TZubRecords &records) const;

    TZubDbsBase &m_database;
    TEbenenDaten m_layout;
    QString m_level;
    std::unique_ptr<TPartsListSqlSelect> m_lastSelect;
};
