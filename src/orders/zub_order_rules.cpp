#include "orders/zub_order_rules.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/text/zub_string_utils.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"

using namespace Qt::StringLiterals;

namespace
{

// Whether the row's level is one whose rows are never ordered.
bool LevelForbidsOrdering(TZubDbs &database, const TZubRecord &row, const QString &givenLevel,
    bool levelGiven, const QStringList &noOrderLevels)
{
    TZubConfig &config = database.GetConfig();
    QString level = givenLevel;
    if (!levelGiven) {
        level.clear();
        database.GetModuleEbene(row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s), level);
    }
    if (noOrderLevels.contains(level))
        return true;
    if (config.GetStuecklistenNames(false).contains(level))
        return false;
    // a level the catalogue does not describe is shown with the standard one
    const IRefStuecklistenDescription levels = config.GetStuecklistenDescriptionRef();
    const TEbenenDaten *standard
        = levels ? levels->GetDescription()->GetStandardEbene() : nullptr;
    return standard != nullptr && noOrderLevels.contains(standard->Name);
}

} // namespace

bool IsOrderable(TZubDbs &database, const TZubRecord &row, const TZubRecord *material,
    const QString &level, bool levelGiven)
{
    TZubConfig &config = database.GetConfig();
    const QStringList noOrderLevels
        = config.ReadStrings(u"DATABASE\\Bestellung\\PartListTypesNoOrder"_s);
    if (!noOrderLevels.isEmpty()
        && LevelForbidsOrdering(database, row, level, levelGiven, noOrderLevels))
        return false;

    TZubRecord read;
    if (material == nullptr) {
        database.ReadRecord(read, ZubTable::MAT.toString(),
            { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) },
            { u"M_MATNR"_s, u"M_VER"_s });
        material = &read;
    }
    if (!material->HasField(u"M_BESTFLAG"_s))
        return false;
    if (config.ReadBool(u"DATABASE\\Bestellung\\BestellStkLst"_s, false)
        && !TextToBool(row.ValueOrEmpty(u"K_BESTFLAG"_s)))
        return false;
    return TextToBool(material->ValueOrEmpty(u"M_BESTFLAG"_s));
}
