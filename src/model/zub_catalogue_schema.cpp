/*
 * Holds the list of catalogue tables and the pairs of fields that relate them, with small tests on
 * names and keys. The tests search the two constant arrays or compare with fixed values, and keep
 * no state. Names are compared exactly, including case, unlike the alias maps, so callers must
 * pass the spelling used in the schema.
 */
#include "model/zub_catalogue_schema.h"

#include <algorithm>

// clang-format off
const std::array<QStringView, CatalogueTableCount> CatalogueTables = {
    ZubTable::MAT, ZubTable::KATALOG, ZubTable::SPRACHE, ZubTable::IMAGES, ZubTable::POOLENTRY,
    ZubTable::POOL, ZubTable::LINKS, ZubTable::DOKU, ZubTable::KAPITEL, ZubTable::DOKULINK,
    ZubTable::NOTIZ, ZubTable::BEST_H, ZubTable::BESTELL, ZubTable::SBDETAIL, ZubTable::SBADR,
    ZubTable::PREISE, ZubTable::HISTORY, ZubTable::WEBPOOL, ZubTable::USERSETTINGS,
    ZubTable::TREEID, ZubTable::TREEMOD, ZubTable::S_CHAIN, ZubTable::S_SET, ZubTable::S_ITEMS,
    ZubTable::STRUKT, ZubTable::ICONS, ZubTable::ENUM, ZubTable::ENUMLINK, ZubTable::USERGROUP,
    ZubTable::GROUPENTRY, ZubTable::GROUPFUNC, ZubTable::KEYVALUE, ZubTable::CUSTPROP,
    ZubTable::ESTRUCT, ZubTable::ESCHEMAENTRY, ZubTable::ESCHEMAHEAD, ZubTable::ETREE,
    ZubTable::ESHEET, ZubTable::EHOTSPOT, ZubTable::EITEMS, ZubTable::EITEMDATA, ZubTable::ELINKS,
    ZubTable::ECONNECTIONS, ZubTable::EPARTLINK, ZubTable::EPARTS, ZubTable::EPARTDATA,
    ZubTable::EMECHLINK, ZubTable::ETRANS, ZubTable::QKARRAY,
};

// A key of several columns takes several rows: K_VARI with I_TIFFNAME and K_VER with I_VER
// together link KATALOG to IMAGES. Some rows stay within one table and link parent to child, such
// as K_VARI with K_SACH. The row count must match FieldRelationCount: too many rows do not
// compile, while too few leave blank pairs at the end.
const std::array<TFieldRelation, FieldRelationCount> FieldRelations = {{
    {u"KATALOG.K_VARI", u"KATALOG.K_SACH"},
    {u"KATALOG.K_VER", u"KATALOG.K_SVER"},
    {u"KATALOG.K_VARI", u"TREEID.T_VARI"},
    {u"KATALOG.K_VER", u"TREEID.T_VER"},
    {u"KATALOG.K_VARI", u"NOTIZ.N_KVARI"},
    {u"KATALOG.K_VARI", u"BESTELL.B_KVARI"},
    {u"KATALOG.K_VER", u"BESTELL.B_KVER"},
    {u"KATALOG.K_LFDNR", u"BESTELL.B_KLFDNR"},
    {u"KATALOG.K_VARI", u"IMAGES.I_TIFFNAME"},
    {u"KATALOG.K_VER", u"IMAGES.I_VER"},
    {u"KATALOG.K_MATNR", u"MAT.M_MATNR"},
    {u"KATALOG.K_MVER", u"MAT.M_VER"},
    {u"KATALOG.K_VARI", u"CUSTPROP.C_KVARI"},
    {u"KATALOG.K_VER", u"CUSTPROP.C_KVER"},
    {u"KATALOG.K_LFDNR", u"CUSTPROP.C_KLFDNR"},
    {u"IMAGES.I_IMAGES", u"POOL.P_IMAGES"},
    {u"IMAGES.I_PVER", u"POOL.P_VER"},
    {u"IMAGES.I_IMAGES", u"POOLENTRY.PE_IMAGES"},
    {u"IMAGES.I_PVER", u"POOLENTRY.PE_VER"},
    {u"POOLENTRY.PE_IMAGES", u"POOL.P_IMAGES"},
    {u"POOLENTRY.PE_VER", u"POOL.P_VER"},
    {u"POOL.P_IMAGES", u"LINKS.L_IMAGES"},
    {u"POOL.P_VER", u"LINKS.L_VER"},
    {u"POOL.P_IMAGES", u"WEBPOOL.WP_IMAGES"},
    {u"POOL.P_VER", u"WEBPOOL.WP_VER"},
    {u"MAT.M_TEXTNR", u"SPRACHE.S_TEXTNR"},
    {u"MAT.M_MATNR", u"CUSTPROP.C_MATNR"},
    {u"MAT.M_VER", u"CUSTPROP.C_MVER"},
    {u"KAPITEL.K_NR", u"DOKU.D_NR"},
    {u"KAPITEL.K_VER", u"DOKU.D_VER"},
    {u"KAPITEL.K_DSPRACH", u"DOKU.D_SPRACH"},
    {u"KAPITEL.K_KNOTEN", u"KAPITEL.K_VKNOTEN"},
    {u"KAPITEL.K_KNVER", u"KAPITEL.K_VKNVER"},
    {u"KAPITEL.K_SPRACH", u"KAPITEL.K_VSPRACH"},
    {u"DOKULINK.D_NR", u"DOKU.D_NR"},
    {u"DOKULINK.D_VER", u"DOKU.D_VER"},
    {u"DOKULINK.D_DSPRACH", u"DOKU.D_SPRACH"},
    {u"DOKULINK.D_KNOTEN", u"DOKULINK.D_VKNOTEN"},
    {u"DOKULINK.D_KNVER", u"DOKULINK.D_VKNVER"},
    {u"DOKULINK.D_SPRACH", u"DOKULINK.D_VSPRACH"},
    {u"DOKULINK.D_KVARI", u"KATALOG.K_VARI"},
    {u"DOKULINK.D_KVER", u"KATALOG.K_VER"},
    {u"DOKULINK.D_MATNR", u"MAT.M_MATNR"},
    {u"DOKULINK.D_MVER", u"MAT.M_VER"},
    {u"ENUM.E_TEXT", u"SPRACHE.S_TEXTNR"},
    {u"ENUM.E_NAME", u"ENUMLINK.E_VALUE"},
    {u"S_CHAIN.SC_VARI", u"KATALOG.K_VARI"},
    {u"S_CHAIN.SC_VER", u"KATALOG.K_VER"},
    {u"S_CHAIN.SC_LFDNR", u"KATALOG.K_LFDNR"},
    {u"S_CHAIN.SC_MATNR", u"MAT.M_MATNR"},
    {u"S_CHAIN.SC_MVER", u"MAT.M_VER"},
    {u"S_CHAIN.SC_ST_SOURCE", u"S_SET.ST_ST_NR"},
    {u"S_CHAIN.SC_ST_SOURCE", u"S_ITEMS.SI_ST_NR"},
    {u"S_CHAIN.SC_ST_SOURCE_VER", u"S_SET.ST_VER"},
    {u"S_CHAIN.SC_ST_SOURCE", u"S_CHAIN.SC_ST_DEST"},
    {u"S_CHAIN.SC_ST_SOURCE_VER", u"S_CHAIN.SC_ST_DEST_VER"},
    {u"S_ITEMS.SI_MATNR", u"MAT.M_MATNR"},
    {u"S_ITEMS.SI_MVER", u"MAT.M_VER"},
    {u"KATALOG.K_BMK", u"QKARRAY.QKA_ARRAYID"},
}};
// clang-format on

bool IsCatalogueTable(QStringView table)
{
    // A linear search is enough for a list this short; mat is not found, MAT is.
    return std::find(CatalogueTables.begin(), CatalogueTables.end(), table)
        != CatalogueTables.end();
}

bool TableHasTimeStamp(QStringView table)
{
    // Tests for the two exceptions only, so a name that is no catalogue table also gives true.
    // Check IsCatalogueTable first where that matters.
    return table != ZubTable::TREEID && table != ZubTable::TREEMOD;
}

bool IsRelationField(QStringView tableField)
{
    return std::any_of(
        FieldRelations.begin(), FieldRelations.end(), [tableField](const TFieldRelation &relation) {
            // Either side counts, so the order within a pair has no effect here. The name must
            // include its table: MAT.M_VER matches, M_VER alone does not.
            return relation.First == tableField || relation.Second == tableField;
        });
}

bool IsRelationField(QStringView table, QStringView field)
{
    // Builds the joined form the pairs are written in, MAT and M_VER giving MAT.M_VER. The local
    // string outlives the call below, which only views it.
    QString tableField = table.toString();
    tableField += u'.';
    tableField += field;
    return IsRelationField(tableField);
}

bool IsZeroVariantKey(const QString &key, const QString &version)
{
    // Both parts must fit: 0 with no version is true, 0 with version 1 is false, and so is 00. A
    // null version counts as empty.
    return key == QStringLiteral("0") && version.isEmpty();
}

bool IsRootNodeKey(const QString &key, const QString &version)
{
    // Follows the same rule with its own marker, so one key cannot satisfy both tests.
    return key == QStringLiteral("$$") && version.isEmpty();
}
