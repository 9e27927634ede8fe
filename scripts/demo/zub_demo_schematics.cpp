// Writes the demo catalogue's schematics (see zub_demo_schematics.h). Every
// key, text and coordinate is fixed, so the same content gives the same rows.

#include "zub_demo_schematics.h"

#include "zub_demo_drawings.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Rows point at an equipment item by the pair of item type and id. The same type goes into every
// such pair, so item, hotspot, link, connection and part rows of one item find each other.
const QString ItemType = u"B"_s;
const QString StructNode = u"EDOCU"_s;
// Sheet size in pixels. The boxes below are laid out for it, and Percent turns them into shares of
// it for the hotspots.
constexpr int SheetWidth = 1200;
constexpr int SheetHeight = 850;
// Bounds both the loop in WriteDemoSchematics and the answer of DemoSchematicStructEntry, so the
// two agree on which machines have a schematic.
constexpr int SchematicCount = 2;
// Sizes the title array and the hotspot counters. A further sheet also needs its text among
// KeyTexts, its title in WriteSheets and its node in WriteContentTree.
constexpr int SheetCount = 2;

// Sort goes to the database as text. Compared as text "10" comes before "2", so the manufacturer
// follows the voltage only where the values are compared as numbers.
struct TDemoProperty {
    QString Sort;
    QString Key; // text id of the key
    QString Value; // shown in every language
};

// DemoItems fills this by position, so a new field belongs at the end or needs a value in each of
// its entries.
struct TDemoItem {
    QString Id;
    QString Name; // the equipment identifier, e.g. "-K1"
    TDemoTexts Description;
    QString Parent;
    // Counted from 1; Hotspot uses sheet - 1 as an index into its counters.
    int Sheet = 1;
    QRect Box;
    bool Motor = false;
    // A position in the list MachineMaterials returns, not in the catalogue's materials; -1 stands
    // for an item without a part.
    int PartIndex = -1; // which of the machine's materials the part names
    std::vector<TDemoProperty> Properties;
    // 0 means there is none. As sheets count from 1, the comparisons in LayoutSheet then never
    // match, and FurtherBox stays unused.
    int FurtherSheet = 0; // a second location on this sheet
    QRect FurtherBox;
};

// WriteSheets takes the sheet titles from the table below by position (entries 4 and 5), so new
// entries belong at its end.
struct TDemoKeyText {
    QString Id;
    TDemoTexts Texts;
};

// The property keys, the sheets and the content tree captions.
const TDemoKeyText KeyTexts[] = {
    { u"K-CURR"_s, { u"Bemessungsstrom"_s, u"Rated current"_s, u"Courant assigné"_s } },
    { u"K-VOLT"_s, { u"Spannung"_s, u"Voltage"_s, u"Tension"_s } },
    { u"K-MAKER"_s, { u"Hersteller"_s, u"Manufacturer"_s, u"Fabricant"_s } },
    { u"K-ORDER"_s, { u"Bestellnummer"_s, u"Order number"_s, u"Référence"_s } },
    { u"T-SHEET1"_s, { u"Einspeisung"_s, u"Power supply"_s, u"Alimentation"_s } },
    { u"T-SHEET2"_s, { u"Antrieb"_s, u"Drive"_s, u"Entraînement"_s } },
    { u"T-DRIVE"_s, { u"Motorkreis"_s, u"Motor circuit"_s, u"Circuit moteur"_s } },
    { u"T-GOTO2"_s, { u"Weiter auf Blatt 2"_s, u"Continued on sheet 2"_s, u"Suite page 2"_s } },
};

// Parents stand before their children. K1 is placed on both sheets, which lets its connection to
// M1 be drawn on sheet 2, where M1 stands.
std::vector<TDemoItem> DemoItems()
{
    const QString maker = u"Demo Elektrik"_s;
    return {
        { u"A1"_s, u"=A1"_s, { u"Schaltschrank"_s, u"Control cabinet"_s, u"Armoire électrique"_s },
            QString(), 1, QRect(40, 110, 560, 640), false, -1, { { u"1"_s, u"K-MAKER"_s, maker } },
            0, QRect() },
        { u"Q1"_s, u"-Q1"_s, { u"Hauptschalter"_s, u"Main switch"_s, u"Interrupteur principal"_s },
            u"A1"_s, 1, QRect(120, 170, 200, 90), false, 0,
            { { u"1"_s, u"K-CURR"_s, u"63 A"_s }, { u"2"_s, u"K-VOLT"_s, u"400 V"_s },
                { u"10"_s, u"K-MAKER"_s, maker } },
            0, QRect() },
        { u"F1"_s, u"-F1"_s,
            { u"Motorschutzschalter"_s, u"Motor protection switch"_s, u"Disjoncteur moteur"_s },
            u"A1"_s, 1, QRect(120, 360, 200, 90), false, 1,
            { { u"1"_s, u"K-CURR"_s, u"10 A"_s }, { u"10"_s, u"K-MAKER"_s, maker } }, 0, QRect() },
        { u"K1"_s, u"-K1"_s,
            { u"Schütz Antrieb"_s, u"Drive contactor"_s, u"Contacteur entraînement"_s }, u"A1"_s, 1,
            QRect(120, 550, 200, 90), false, 2,
            { { u"1"_s, u"K-CURR"_s, u"12 A"_s }, { u"2"_s, u"K-VOLT"_s, u"24 V DC"_s } }, 2,
            QRect(260, 170, 200, 90) },
        { u"M1"_s, u"-M1"_s, { u"Antriebsmotor"_s, u"Drive motor"_s, u"Moteur d'entraînement"_s },
            QString(), 2, QRect(285, 450, 150, 150), true, 3,
            { { u"1"_s, u"K-CURR"_s, u"8.5 A"_s }, { u"2"_s, u"K-VOLT"_s, u"400 V"_s } }, 0,
            QRect() },
    };
}

// Connections: each item feeds the next.
const std::pair<QString, QString> Connections[]
    = { { u"Q1"_s, u"F1"_s }, { u"F1"_s, u"K1"_s }, { u"K1"_s, u"M1"_s } };

// Drawn by LayoutSheet and made clickable by WriteItems from this one rectangle, so picture and
// hotspot cover the same area.
const QRect PageLinkBox(900, 740, 240, 50);

// The factor 100.0 makes this a floating-point division, and QString::number writes a decimal
// point whatever the locale. The left edge 120 of a sheet 1200 wide gives "10.00". QRect::right()
// is left + width - 1, so a box from 120 with width 200 ends at 319, which gives "26.58".
QString Percent(int value, int whole)
{
    return QString::number(value * 100.0 / whole, 'f', 2);
}

// The materials a machine's parts lists use, first come first.
std::vector<int> MachineMaterials(const TDemoContent &content, int machine, size_t count)
{
    std::vector<int> materials;
    for (const TDemoAssembly &assembly : content.Assemblies) {
        if (assembly.Machine != machine)
            continue;
        for (const TDemoRow &row : assembly.Rows) {
            // Rows that stand for a subassembly name no material of their own to use here, and a
            // material already found is not taken twice: materials 7, 3, 7, 9 give 7, 3, 9.
            if (row.SubAssembly >= 0
                || std::find(materials.begin(), materials.end(), row.Material) != materials.end())
                continue;
            materials.push_back(row.Material);
            if (materials.size() == count)
                return materials;
        }
    }
    // Reached when the machine has fewer different materials than asked for; the list is then
    // shorter, and WriteParts leaves out the items whose index lies beyond it.
    return materials;
}

// Only collects shapes; WriteDemoSheetPicture paints them. Later shapes are appended after earlier
// ones. Texts in the picture use entry 0 of the translations, so a picture is the same for each
// interface language.
TDemoSheet LayoutSheet(const TDemoMachine &machine, const std::vector<TDemoItem> &items, int sheet,
    const TDemoTexts &title)
{
    TDemoSheet layout;
    layout.Width = SheetWidth;
    layout.Height = SheetHeight;
    layout.Shapes.push_back(
        { TDemoShape::TitleText, QRect(40, 20, 1100, 50), machine.Name + u" – "_s + title[0] });
    layout.Shapes.push_back(
        { TDemoShape::Rect, QRect(20, 10, SheetWidth - 40, SheetHeight - 20), QString() });
    layout.Shapes.push_back({ TDemoShape::Text, QRect(980, 780, 200, 40),
        u"Blatt %1 / %2"_s.arg(sheet).arg(SheetCount) });
    // Gives a meaningful box only for an item that stands on this sheet, as it falls back to
    // FurtherBox for any other. Callers check the sheet first.
    const auto boxOf
        = [&](const TDemoItem &item) { return item.Sheet == sheet ? item.Box : item.FurtherBox; };
    for (const auto &[from, to] : Connections) {
        // Both ids of a connection must name an entry of DemoItems, because the pointers are
        // dereferenced after the search without a check.
        const TDemoItem *a = nullptr;
        const TDemoItem *b = nullptr;
        for (const TDemoItem &item : items) {
            if (item.Id == from)
                a = &item;
            if (item.Id == to)
                b = &item;
        }
        const bool aHere = a->Sheet == sheet || a->FurtherSheet == sheet;
        const bool bHere = b->Sheet == sheet || b->FurtherSheet == sheet;
        // A line needs both ends on the same sheet. Q1 to F1 and F1 to K1 appear on sheet 1, K1 to
        // M1 on sheet 2 through K1's further location.
        if (aHere && bHere) {
            const QRect boxA = boxOf(*a);
            const QRect boxB = boxOf(*b);
            // The rectangle only carries the two end points, from the bottom middle of the first
            // box to the top middle of the second. Q1 to F1 runs from (219, 259) to (219, 360), so
            // the feeding item has to stand above the one it feeds.
            layout.Shapes.push_back({ TDemoShape::Line,
                QRect(QPoint(boxA.center().x(), boxA.bottom()),
                    QPoint(boxB.center().x(), boxB.top())),
                QString() });
        }
    }
    for (const TDemoItem &item : items) {
        if (item.Sheet != sheet && item.FurtherSheet != sheet)
            continue;
        const QRect box = boxOf(item);
        // An item without a parent is the enclosure around others and gets a dashed frame with its
        // name. The motor has no parent either, hence the second condition.
        if (item.Parent.isEmpty() && !item.Motor) {
            layout.Shapes.push_back({ TDemoShape::DashedRect, box, item.Name });
            continue;
        }
        if (item.Motor) {
            layout.Shapes.push_back({ TDemoShape::Circle, box, u"M 3~"_s });
        } else {
            layout.Shapes.push_back({ TDemoShape::Rect, box, QString() });
            // The description takes the upper part of the box: a box of 200 x 90 leaves a text
            // area of 180 x 30. The name goes to the right of the box.
            layout.Shapes.push_back(
                { TDemoShape::Text, box.adjusted(10, 10, -10, -50), item.Description[0] });
        }
        layout.Shapes.push_back(
            { TDemoShape::Text, QRect(box.right() + 10, box.top(), 120, 30), item.Name });
    }
    // Only sheet 1 has the link to the next sheet, matching the single page hotspot WriteItems
    // adds there.
    if (sheet == 1) {
        layout.Shapes.push_back({ TDemoShape::Rect, PageLinkBox, QString() });
        layout.Shapes.push_back(
            { TDemoShape::Text, PageLinkBox.adjusted(10, 0, 0, -10), u"→ Blatt 2"_s });
    }
    return layout;
}

// Serves one schematic and is meant for one call of Write: the text ids already written and the
// hotspot numbers are kept in it. It holds references to the content, machine, database and sink,
// which must outlive it.
class TSchematicWriter
{
public:
    TSchematicWriter(const TDemoContent &content, const TDemoMachine &machine, int machineIndex,
        const QString &folder, TZubDbsBase &dbs, const TDemoRowSink &out)
        : m_content(content)
        , m_machine(machine)
        , m_folder(folder)
        , m_dbs(dbs)
        , m_out(out)
        , m_schema(DemoSchematicKey(machine))
        , m_items(DemoItems())
        , m_materials(MachineMaterials(content, machineIndex, 4))
    {
    }

    // The sheets come last because their blobs need rows that are already in the database. The
    // other rows are only handed to the sink; the result is the number of pictures.
    int Write()
    {
        WriteHeadAndStructure();
        for (const TDemoKeyText &text : KeyTexts)
            Text(text.Id, text.Texts);
        WriteContentTree();
        WriteItems();
        WriteParts();
        return WriteSheets();
    }

private:
    // A row of one of the schematic's tables; the schematic keys come first
    // where the table is keyed by them.
    void Row(const QString &table, std::initializer_list<std::pair<QString, QString>> fields)
    {
        TZubRecord record;
        // These two tables name the schematic differently. ESCHEMAENTRY has a key of its own and
        // gets the schematic as a plain field, EMECHLINK uses the prefix EM, which Prefix does not
        // know. Their callers pass these columns themselves.
        if (table != u"ESCHEMAENTRY"_s && table != u"EMECHLINK"_s) {
            record.SetValue(Prefix(table) + u"_SCHEMA"_s, m_schema);
            record.SetValue(Prefix(table) + u"_SCHEMAVER"_s, DemoVersion());
        }
        for (const auto &[name, value] : fields)
            record.SetValue(name, value);
        m_out.Insert(table, record);
    }

    // Several tables share a prefix, and an unlisted name ends at ET. A new table with another
    // prefix needs its own case here, or its key columns get wrong names.
    static QString Prefix(const QString &table)
    {
        if (table == u"ESCHEMAHEAD"_s || table == u"EHOTSPOT"_s)
            return u"EH"_s;
        if (table == u"ESHEET"_s)
            return u"ES"_s;
        if (table == u"EITEMS"_s)
            return u"EI"_s;
        if (table == u"ELINKS"_s)
            return u"EL"_s;
        if (table == u"ECONNECTIONS"_s)
            return u"EC"_s;
        if (table == u"EITEMDATA"_s || table == u"EPARTDATA"_s)
            return u"ED"_s;
        if (table == u"EPARTS"_s || table == u"EPARTLINK"_s)
            return u"EP"_s;
        return u"ET"_s; // ETRANS, ETREE
    }

    // A translated text of the schematic, written once per id.
    void Text(const QString &id, const TDemoTexts &texts)
    {
        // The first text for an id wins and a later, different one is dropped without notice. Ids
        // are therefore fixed names or derived from the item or the text itself.
        if (m_textIds.contains(id))
            return;
        m_textIds.insert(id);
        // The translations are matched to DemoLanguages by position, so both must keep the same
        // order.
        for (int i = 0; i < 3; ++i)
            Row(u"ETRANS"_s,
                { { u"ET_TEXTID"_s, id }, { u"ET_LANG"_s, DemoLanguages().at(i) },
                    { u"ET_TEXT"_s, texts[size_t(i)] } });
    }
    void SameText(const QString &id, const QString &text) { Text(id, { text, text, text }); }

    void WriteHeadAndStructure()
    {
        // Title columns hold a text id, not the text; the words follow as ETRANS rows.
        Row(u"ESCHEMAHEAD"_s,
            { { u"EH_TITLE"_s, u"T-TITLE"_s }, { u"EH_DATAVER"_s, u"2"_s },
                { u"EH_LANGS"_s, DemoLanguages().join(u',') } });
        Text(u"T-TITLE"_s,
            { u"Schaltplan "_s + m_machine.Name, u"Circuit diagram "_s + m_machine.Name,
                u"Schéma électrique "_s + m_machine.Name });
        // WriteDemoSchematics builds the same "E-" key for its ESTRUCT row. If one changes, the
        // other must too, or the structure no longer leads to this schematic.
        const QString entry = u"E-"_s + m_machine.Key;
        Row(u"ESCHEMAENTRY"_s,
            { { u"EH_SCHEMAENTRY"_s, entry }, { u"EH_SCHEMAENTRYVER"_s, DemoVersion() },
                { u"EH_LANG"_s, QString() }, { u"EH_SCHEMA"_s, m_schema },
                { u"EH_SCHEMAVER"_s, DemoVersion() } });
        // MainAssembly must be a valid index into the assemblies; it is used without a check. The
        // link row ties the schematic to that assembly's number.
        const TDemoAssembly &main = m_content.Assemblies[size_t(m_machine.MainAssembly)];
        Row(u"EMECHLINK"_s,
            { { u"EM_SCHEMA"_s, m_schema }, { u"EM_SCHEMAVER"_s, DemoVersion() },
                { u"EM_LFDNR"_s, u"1"_s }, { u"EM_KVARI"_s, main.Number },
                { u"EM_KVER"_s, DemoVersion() } });
    }

    void WriteContentTree()
    {
        // A node leads either to a sheet or to a further node, and the other destination stays
        // empty.
        const auto node = [&](const QString &key, const QString &lfdNr, const QString &destKey,
                              const QString &destSheet, const QString &title) {
            Row(u"ETREE"_s,
                { { u"ET_KEY"_s, key }, { u"ET_LFDNR"_s, lfdNr }, { u"ET_DESTKEY"_s, destKey },
                    { u"ET_DESTSHEET"_s, destSheet }, { u"ET_TITLE"_s, title } });
        };
        // The root "0" holds sheet 1 and the node DRIVE, and DRIVE holds sheet 2.
        node(u"0"_s, u"1"_s, QString(), u"1"_s, u"T-SHEET1"_s);
        node(u"0"_s, u"2"_s, u"DRIVE"_s, QString(), u"T-DRIVE"_s);
        node(u"DRIVE"_s, u"1"_s, QString(), u"2"_s, u"T-SHEET2"_s);
    }

    // The item row, its further-location row and the hotspot row all take the id from here, so
    // they match. K1 gets "H1-K1" on sheet 1 and "H2-K1" on sheet 2.
    static QString HotspotId(const TDemoItem &item, int sheet)
    {
        return u"H%1-%2"_s.arg(sheet).arg(item.Id);
    }

    // Serves two kinds of hotspot: with an item id it marks equipment, with a destination sheet it
    // is a jump. The item type and the zoom and scroll position are filled only for the kind that
    // uses them.
    void Hotspot(int sheet, const QString &id, const QRect &box, const QString &itemId,
        const QString &linkType, const QString &destSheet, const QString &description)
    {
        // Numbers run from 1 on each sheet, in order of the calls. Sheet 1 gets A1, Q1, F1, K1 and
        // the page link as 1 to 5, sheet 2 gets K1 and M1 as 1 and 2.
        const QString lfdNr = QString::number(++m_hotspots[sheet - 1]);
        Row(u"EHOTSPOT"_s,
            { { u"EH_SHEET"_s, QString::number(sheet) }, { u"EH_LFDNR"_s, lfdNr },
                { u"EH_LEFT"_s, Percent(box.left(), SheetWidth) },
                { u"EH_TOP"_s, Percent(box.top(), SheetHeight) },
                { u"EH_RIGHT"_s, Percent(box.right(), SheetWidth) },
                { u"EH_BOTTOM"_s, Percent(box.bottom(), SheetHeight) }, { u"EH_ID"_s, id },
                { u"EH_ITEMTYPE"_s, itemId.isEmpty() ? QString() : ItemType },
                { u"EH_ITEMID"_s, itemId }, { u"EH_LINKTYPE"_s, linkType },
                { u"EH_DESTSHEET"_s, destSheet },
                { u"EH_DESTZOOM"_s, destSheet.isEmpty() ? QString() : u"100"_s },
                { u"EH_DESTTOP"_s, destSheet.isEmpty() ? QString() : u"0"_s },
                { u"EH_DESTLEFT"_s, destSheet.isEmpty() ? QString() : u"0"_s },
                { u"EH_DESCRIPTION"_s, description } });
    }

    void WriteItems()
    {
        int sort = 0;
        for (const TDemoItem &item : m_items) {
            const QString name = u"N-"_s + item.Id;
            const QString description = u"D-"_s + item.Id;
            SameText(name, item.Name);
            Text(description, item.Description);
            // The sort value grows in steps of ten in list order, from 10 for A1 to 50 for M1.
            Row(u"EITEMS"_s,
                { { u"EI_ITEMTYPE"_s, ItemType }, { u"EI_ITEMID"_s, item.Id },
                    { u"EI_SORT"_s, QString::number(++sort * 10) },
                    { u"EI_PARENTTYPE"_s, item.Parent.isEmpty() ? QString() : ItemType },
                    { u"EI_PARENTID"_s, item.Parent },
                    { u"EI_MAINSHEET"_s, QString::number(item.Sheet) },
                    { u"EI_MAINID"_s, HotspotId(item, item.Sheet) }, { u"EI_NAME"_s, name },
                    { u"EI_NODECAPTION"_s, name }, { u"EI_DESCRIPTION"_s, description },
                    { u"EI_ISSUBITEM"_s, u"0"_s } });
            Hotspot(item.Sheet, HotspotId(item, item.Sheet), item.Box, item.Id, QString(),
                QString(), description);
            // The fixed sequence number 1 is enough because an item has at most one further
            // location. The link row and its hotspot must be written together, as the row names
            // the hotspot's id.
            if (item.FurtherSheet > 0) {
                Row(u"ELINKS"_s,
                    { { u"EL_ITEMTYPE"_s, ItemType }, { u"EL_ITEMID"_s, item.Id },
                        { u"EL_LFDNR"_s, u"1"_s },
                        { u"EL_DESTSHEET"_s, QString::number(item.FurtherSheet) },
                        { u"EL_DESTID"_s, HotspotId(item, item.FurtherSheet) } });
                Hotspot(item.FurtherSheet, HotspotId(item, item.FurtherSheet), item.FurtherBox,
                    item.Id, QString(), QString(), description);
            }
            for (const TDemoProperty &property : item.Properties) {
                // The id comes from the value, so equal values share one text: "400 V" of Q1 and
                // M1 is written once as "V-400 V".
                const QString value = u"V-"_s + property.Value;
                SameText(value, property.Value);
                Row(u"EITEMDATA"_s,
                    { { u"ED_ITEMTYPE"_s, ItemType }, { u"ED_ITEMID"_s, item.Id },
                        { u"ED_KEY"_s, property.Key }, { u"ED_VALUE"_s, value },
                        { u"ED_SORT"_s, property.Sort } });
            }
        }
        Hotspot(1, u"H1-PAGE2"_s, PageLinkBox, QString(), u"S"_s, u"2"_s, u"T-GOTO2"_s);

        // Counts through the whole schematic and does not restart per item: Q1 has number 1, F1 2
        // and K1 3.
        int lfdNr = 0;
        for (const auto &[from, to] : Connections)
            Row(u"ECONNECTIONS"_s,
                { { u"EC_ITEMTYPE"_s, ItemType }, { u"EC_ITEMID"_s, from },
                    { u"EC_LFDNR"_s, QString::number(++lfdNr) }, { u"EC_DESTTYPE"_s, ItemType },
                    { u"EC_DESTITEM"_s, to } });
    }

    void WriteParts()
    {
        for (const TDemoItem &item : m_items) {
            // Passes over items without a part and those for which the machine has too few
            // materials; they keep their item row and hotspots.
            if (item.PartIndex < 0 || item.PartIndex >= int(m_materials.size()))
                continue;
            // Two lookups: PartIndex picks from the machine's own list, and the number found there
            // is the index into the catalogue's materials.
            const TDemoMaterial &material
                = m_content.Materials[size_t(m_materials[size_t(item.PartIndex)])];
            // The part number is made from the item, so two items with the same material would
            // still have separate parts. The material's number is what links the part to the parts
            // lists.
            const QString partNo = u"P-"_s + item.Id;
            const QString description = u"PD-"_s + item.Id;
            Text(description, material.Texts);
            Row(u"EPARTS"_s,
                { { u"EP_PARTNO"_s, partNo }, { u"EP_PARTVER"_s, DemoVersion() },
                    { u"EP_VISIBLEPARTNO"_s, material.Number },
                    { u"EP_DESCRIPTION"_s, description }, { u"EP_LINKPARTNO"_s, material.Number },
                    { u"EP_LINKPARTNOVER"_s, DemoVersion() },
                    { u"EP_ORDERNO"_s, material.OrderNumber } });
            Row(u"EPARTLINK"_s,
                { { u"EP_ITEMTYPE"_s, ItemType }, { u"EP_ITEMID"_s, item.Id },
                    { u"EP_LFDNR"_s, u"1"_s }, { u"EP_PARTNO"_s, partNo },
                    { u"EP_PARTVER"_s, DemoVersion() }, { u"EP_QUANT"_s, u"1"_s } });
            // Shares the "V-" ids with the property values; as the id contains the text, equal ids
            // mean equal texts.
            const QString order = u"V-"_s + material.OrderNumber;
            SameText(order, material.OrderNumber);
            Row(u"EPARTDATA"_s,
                { { u"ED_PARTNO"_s, partNo }, { u"ED_PARTVER"_s, DemoVersion() },
                    { u"ED_KEY"_s, u"K-ORDER"_s }, { u"ED_VALUE"_s, order },
                    { u"ED_SORT"_s, u"1"_s } });
        }
    }

    int WriteSheets()
    {
        const QString pictures = m_folder + u'/' + ZubDemo::SchematicsFolder();
        // Entries 4 and 5 are T-SHEET1 and T-SHEET2, the same texts the ES_TITLE ids below refer
        // to.
        const TDemoTexts titles[SheetCount] = { KeyTexts[4].Texts, KeyTexts[5].Texts };
        QStringList files;
        for (int sheet = 1; sheet <= SheetCount; ++sheet) {
            const QString name = u"T-SN%1"_s.arg(sheet);
            SameText(name, u"=A1/%1"_s.arg(sheet));
            Row(u"ESHEET"_s,
                { { u"ES_SHEET"_s, QString::number(sheet) },
                    { u"ES_TITLE"_s, u"T-SHEET%1"_s.arg(sheet) }, { u"ES_TYPE"_s, u"png"_s },
                    { u"ES_NAME"_s, name } });
            // The argument is applied to the literal alone, before the schematic key is put in
            // front. The key in the name keeps the machines' pictures apart in their common
            // folder.
            const QString file = pictures + u'/' + m_schema + u"-%1.png"_s.arg(sheet);
            WriteDemoSheetPicture(
                LayoutSheet(m_machine, m_items, sheet, titles[sheet - 1]), file, "PNG");
            files.append(file);
        }
        // The rows are still queued, and the blobs below are stored into rows found by schematic,
        // version and sheet, so the rows must reach the database first.
        m_out.Flush(u"ESHEET"_s);
        for (int sheet = 1; sheet <= SheetCount; ++sheet) {
            QStringList errors;
            // The key columns and the key values are matched by position and must be listed in the
            // same order.
            m_dbs.WriteBlobFromFile(u"ESHEET"_s,
                { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s }, &errors, files.at(sheet - 1),
                u"ES_DATA"_s, { m_schema, DemoVersion(), QString::number(sheet) });
            // A picture that cannot be stored ends the whole run; rows handed over before are not
            // taken back here.
            if (!errors.isEmpty())
                throw QKException(errors.join(u"\n"_s));
        }
        return int(files.size());
    }

    const TDemoContent &m_content;
    const TDemoMachine &m_machine;
    const QString m_folder;
    TZubDbsBase &m_dbs;
    const TDemoRowSink &m_out;
    const QString m_schema;
    const std::vector<TDemoItem> m_items;
    const std::vector<int> m_materials;
    // Kept per writer, so each schematic gets its own full set of texts even where ids repeat
    // between schematics.
    QSet<QString> m_textIds;
    // The last number given on each sheet, starting at 0.
    int m_hotspots[SheetCount] = {};
};

} // namespace

namespace ZubDemo
{
QString SchematicsFolder()
{
    return u"Schaltplaene"_s;
}
} // namespace ZubDemo

// Serves as the key in the rows and as the start of the picture names, so machine keys must be
// unique and usable in a file name.
QString DemoSchematicKey(const TDemoMachine &machine)
{
    return u"SP-"_s + machine.Key;
}

bool DemoSchematicStructEntry(int machineIndex, QString &node, QString &lfdNr)
{
    // For a machine without a schematic, node and lfdNr are left as the caller had them.
    if (machineIndex < 0 || machineIndex >= SchematicCount)
        return false;
    node = StructNode;
    // Must stay the number WriteDemoSchematics gives the machine's structure row, its index plus
    // one.
    lfdNr = QString::number(machineIndex + 1);
    return true;
}

int WriteDemoSchematics(
    const TDemoContent &content, const QString &folder, TZubDbsBase &dbs, const TDemoRowSink &out)
{
    const QString pictures = folder + u'/' + ZubDemo::SchematicsFolder();
    // Done before the first row is queued, so a folder that cannot be created leaves no rows
    // behind. mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(pictures))
        throw QKException(
            TranslateW(u"!!Der Ordner %s kann nicht angelegt werden"_s).replace(u"%s"_s, pictures));

    // the structure: root -> "EDOCU" -> one entry per schematic
    const auto structRow = [&](const QString &key, const QString &version, const QString &lfdNr,
                               const QString &child, const QString &entry, const QString &title,
                               const TDemoTexts &texts) {
        TZubRecord record;
        record.SetValue(u"ES_KEY"_s, key);
        record.SetValue(u"ES_KEYVER"_s, version);
        record.SetValue(u"ES_LFDNR"_s, lfdNr);
        record.SetValue(u"ES_KEYDEST"_s, child);
        // A version is written only beside the key it belongs to. The root row has a child and no
        // schematic entry, the rows below it the reverse.
        record.SetValue(u"ES_KEYDESTVER"_s, child.isEmpty() ? QString() : DemoVersion());
        record.SetValue(u"ES_DESTSCHEMAENTRY"_s, entry);
        record.SetValue(u"ES_DESTSCHEMAENTRYVER"_s, entry.isEmpty() ? QString() : DemoVersion());
        record.SetValue(u"ES_TITLE"_s, title);
        out.Insert(u"ESTRUCT"_s, record);
        // These titles are translated in the general table SPRACHE, not in ETRANS, whose rows
        // belong to a single schematic.
        for (int i = 0; i < 3; ++i) {
            TZubRecord text;
            text.SetValue(u"S_FELD"_s, u"ESTRUCT.ES_TITLE"_s);
            text.SetValue(u"S_TEXTNR"_s, title);
            text.SetValue(u"S_SPRACH"_s, DemoLanguages().at(i));
            text.SetValue(u"S_BENENN"_s, texts[size_t(i)]);
            out.Insert(u"SPRACHE"_s, text);
        }
    };
    structRow(u"0"_s, QString(), u"1"_s, StructNode, QString(), u"ES-EDOCU"_s,
        { u"Schaltpläne"_s, u"Schematics"_s, u"Schémas électriques"_s });

    int files = 0;
    // A catalogue with fewer machines gets fewer schematics; without machines only the root row is
    // written and the result is 0.
    const int count = std::min<int>(SchematicCount, int(content.Machines.size()));
    for (int m = 0; m < count; ++m) {
        const TDemoMachine &machine = content.Machines[size_t(m)];
        structRow(StructNode, DemoVersion(), QString::number(m + 1), QString(),
            u"E-"_s + machine.Key, u"ES-"_s + machine.Key,
            { machine.Name + u" Schaltplan"_s, machine.Name + u" circuit diagram"_s,
                machine.Name + u" schéma"_s });
        files += TSchematicWriter(content, machine, m, folder, dbs, out).Write();
    }
    return files;
}
