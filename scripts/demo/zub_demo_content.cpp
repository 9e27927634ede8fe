// The content of the demo catalogue: vocabularies of parts and assemblies in
// three languages, put together by a seeded generator.

#include "zub_demo_content.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The texts are pointers to UTF-16 literals, which lets the table be constexpr; they become
// QStrings when a material is made. Both price limits can occur.
struct TPartKind {
    const char16_t *De;
    const char16_t *En;
    const char16_t *Fr;
    const char16_t *Unit; // "Stk", "m", "l"
    int Sizes; // which size list: 0 none, 1 metric threads, 2 bearings, 3 diameters, 4 lengths
    int MinCents;
    int MaxCents;
};

// Parts are drawn by index, so adding, removing or moving a row changes the catalogue that a seed
// gives. BuildDemoContent also searches the German names Drehstrommotor, Hydraulikpumpe,
// Rillenkugellager, Radialwellen... and Unterlegscheibe; if one is renamed here, the data sheet or
// substitution part that depends on it silently drops out.
constexpr TPartKind PartKinds[] = {
    { u"Sechskantschraube", u"Hexagon head bolt", u"Vis à tête hexagonale", u"Stk", 1, 12, 180 },
    { u"Zylinderschraube", u"Socket head cap screw", u"Vis à tête cylindrique", u"Stk", 1, 15,
        210 },
    { u"Senkschraube", u"Countersunk screw", u"Vis à tête fraisée", u"Stk", 1, 10, 150 },
    { u"Sechskantmutter", u"Hexagon nut", u"Écrou hexagonal", u"Stk", 1, 5, 90 },
    { u"Sicherungsmutter", u"Lock nut", u"Écrou de sécurité", u"Stk", 1, 20, 160 },
    { u"Unterlegscheibe", u"Flat washer", u"Rondelle plate", u"Stk", 1, 3, 40 },
    { u"Federring", u"Spring washer", u"Rondelle élastique", u"Stk", 1, 4, 45 },
    { u"Zylinderstift", u"Parallel pin", u"Goupille cylindrique", u"Stk", 3, 10, 120 },
    { u"Passfeder", u"Feather key", u"Clavette parallèle", u"Stk", 3, 40, 350 },
    { u"Sicherungsring", u"Retaining ring", u"Circlip", u"Stk", 3, 15, 140 },
    { u"Rillenkugellager", u"Deep groove ball bearing", u"Roulement à billes", u"Stk", 2, 450,
        6800 },
    { u"Kegelrollenlager", u"Tapered roller bearing", u"Roulement à rouleaux coniques", u"Stk", 2,
        1900, 14500 },
    { u"Radialwellendichtring", u"Radial shaft seal", u"Bague d'étanchéité", u"Stk", 3, 260, 2400 },
    { u"O-Ring", u"O-ring", u"Joint torique", u"Stk", 3, 8, 190 },
    { u"Flachdichtung", u"Flat gasket", u"Joint plat", u"Stk", 3, 90, 1200 },
    { u"Zahnrad", u"Spur gear", u"Roue dentée", u"Stk", 3, 3500, 42000 },
    { u"Welle", u"Shaft", u"Arbre", u"Stk", 4, 4800, 56000 },
    { u"Buchse", u"Bushing", u"Douille", u"Stk", 3, 300, 4200 },
    { u"Keilriemen", u"V-belt", u"Courroie trapézoïdale", u"Stk", 4, 1200, 9800 },
    { u"Riemenscheibe", u"Belt pulley", u"Poulie", u"Stk", 3, 4200, 31000 },
    { u"Kupplung", u"Coupling", u"Accouplement", u"Stk", 3, 6800, 48000 },
    { u"Drehstrommotor", u"Three-phase motor", u"Moteur triphasé", u"Stk", 0, 38000, 295000 },
    { u"Hydraulikpumpe", u"Hydraulic pump", u"Pompe hydraulique", u"Stk", 0, 52000, 410000 },
    { u"Magnetventil", u"Solenoid valve", u"Électrovanne", u"Stk", 0, 8900, 64000 },
    { u"Druckschalter", u"Pressure switch", u"Pressostat", u"Stk", 0, 4500, 23000 },
    { u"Näherungsschalter", u"Proximity switch", u"Détecteur de proximité", u"Stk", 0, 3800,
        19000 },
    { u"Schlauchleitung", u"Hose assembly", u"Flexible hydraulique", u"Stk", 4, 1900, 12500 },
    { u"Rohrverschraubung", u"Tube fitting", u"Raccord à visser", u"Stk", 3, 350, 2800 },
    { u"Schmiernippel", u"Grease nipple", u"Graisseur", u"Stk", 1, 40, 260 },
    { u"Führungsschiene", u"Guide rail", u"Rail de guidage", u"Stk", 4, 12000, 98000 },
    { u"Führungswagen", u"Carriage", u"Patin de guidage", u"Stk", 3, 9800, 61000 },
    { u"Kugelgewindetrieb", u"Ball screw", u"Vis à billes", u"Stk", 4, 42000, 260000 },
    { u"Handrad", u"Handwheel", u"Volant", u"Stk", 3, 2400, 15800 },
    { u"Klemmhebel", u"Clamping lever", u"Levier de serrage", u"Stk", 1, 800, 4600 },
    { u"Schutzabdeckung", u"Protective cover", u"Capot de protection", u"Stk", 0, 6400, 38000 },
    { u"Kabelkanal", u"Cable duct", u"Goulotte", u"m", 0, 450, 1800 },
    { u"Hydrauliköl HLP 46", u"Hydraulic oil HLP 46", u"Huile hydraulique HLP 46", u"l", 0, 450,
        900 },
    { u"Kühlmittelschlauch", u"Coolant hose", u"Tuyau de liquide de refroidissement", u"m", 3, 600,
        2200 },
    { u"Filterelement", u"Filter element", u"Élément filtrant", u"Stk", 0, 1900, 8800 },
    { u"Typenschild", u"Rating plate", u"Plaque signalétique", u"Stk", 0, 900, 2400 },
};

// The lists are built on the first call and live until the program ends, so callers may keep the
// reference. A kind without a list gets the empty one, which callers must check before drawing an
// index.
const QStringList &SizeList(int kind)
{
    static const QStringList none;
    // Eight diameters by eight lengths make 64 sizes, from M4x10 to M20x60. The order counts,
    // since a size is drawn by its index.
    static const QStringList threads = [] {
        QStringList list;
        for (const int diameter : { 4, 5, 6, 8, 10, 12, 16, 20 })
            for (const int length : { 10, 16, 20, 25, 30, 40, 50, 60 })
                list.append(u"M%1x%2"_s.arg(diameter).arg(length));
        return list;
    }();
    static const QStringList bearings { u"6004-2RS"_s, u"6005-2Z"_s, u"6203-2RS"_s, u"6205-2Z"_s,
        u"6206"_s, u"6308-2RS"_s, u"30205"_s, u"30207"_s, u"32210"_s, u"6010"_s };
    static const QStringList diameters = [] {
        QStringList list;
        for (const int d : { 6, 8, 10, 12, 16, 20, 25, 30, 35, 40, 50, 63, 80, 100 })
            list.append(u"D%1"_s.arg(d));
        return list;
    }();
    static const QStringList lengths = [] {
        QStringList list;
        for (const int l : { 250, 400, 630, 800, 1000, 1250, 1600, 2000 })
            list.append(u"L=%1"_s.arg(l));
        return list;
    }();
    switch (kind) {
    case 1:
        return threads;
    case 2:
        return bearings;
    case 3:
        return diameters;
    case 4:
        return lengths;
    default:
        return none;
    }
}

// Only the names in three languages; price, unit and number come from AddAssemblyMaterial. Product
// lines use the type too, though they get no material.
struct TAssemblyKind {
    const char16_t *De;
    const char16_t *En;
    const char16_t *Fr;
};

// The groups of a machine (second level) and the units within a group
// (third level).
constexpr TAssemblyKind GroupKinds[] = {
    { u"Maschinenbett", u"Machine bed", u"Banc de la machine" },
    { u"Antrieb", u"Drive", u"Entraînement" },
    { u"Hydraulik", u"Hydraulics", u"Hydraulique" },
    { u"Schutzeinrichtungen", u"Guards", u"Dispositifs de protection" },
    { u"Elektrik", u"Electrical equipment", u"Équipement électrique" },
};

constexpr TAssemblyKind UnitKinds[] = {
    { u"Spindelstock", u"Headstock", u"Poupée fixe" },
    { u"Reitstock", u"Tailstock", u"Contre-poupée" },
    { u"Getriebe", u"Gearbox", u"Boîte de vitesses" },
    { u"Vorschubachse X", u"Feed axis X", u"Axe d'avance X" },
    { u"Vorschubachse Z", u"Feed axis Z", u"Axe d'avance Z" },
    { u"Hydraulikaggregat", u"Hydraulic power unit", u"Groupe hydraulique" },
    { u"Spannzylinder", u"Clamping cylinder", u"Vérin de serrage" },
    { u"Kühlmittelanlage", u"Coolant system", u"Système d'arrosage" },
    { u"Schmierung", u"Lubrication", u"Lubrification" },
    { u"Schutztür", u"Safety door", u"Porte de protection" },
    { u"Späneförderer", u"Chip conveyor", u"Convoyeur de copeaux" },
    { u"Schaltschrank", u"Control cabinet", u"Armoire électrique" },
    { u"Bedienpult", u"Control panel", u"Pupitre de commande" },
    { u"Werkzeugrevolver", u"Tool turret", u"Tourelle porte-outils" },
};

// The index is the machine's ProductLine: 0 goes with the family DM, 1 with FM. Swapping the rows
// would put the lathes' names over the milling machines.
constexpr TAssemblyKind ProductLineKinds[] = {
    { u"Drehmaschinen", u"Lathes", u"Tours" },
    { u"Fräsmaschinen", u"Milling machines", u"Fraiseuses" },
};

// The suffix is the same in each language and brings its own leading space: Antrieb with " DM 200"
// gives "Antrieb DM 200".
TDemoTexts Texts(const TAssemblyKind &kind, const QString &suffix = QString())
{
    return { QString::fromUtf16(kind.De) + suffix, QString::fromUtf16(kind.En) + suffix,
        QString::fromUtf16(kind.Fr) + suffix };
}

// Index 1234 gives 101.234.00 and index 1001, a multiple of 7, gives 101.001.01. Group and serial
// alone already tell two indexes apart, so the variant is not needed to keep numbers unique.
QString MaterialNumber(int index)
{
    // group.serial.variant, as a machine builder numbers its parts
    return u"%1.%2.%3"_s.arg(100 + index / 1000, 3, 10, QChar(u'0'))
        .arg(index % 1000, 3, 10, QChar(u'0'))
        .arg(index % 7 == 0 ? 1 : 0, 2, 10, QChar(u'0'));
}

// Appends the material that stands for an assembly in parts lists and returns its index. The
// number is taken from the list's size before the append, so number and index belong together. An
// index is returned because a pointer or reference would not survive the vector's growth.
int AddAssemblyMaterial(TDemoContent &content, const TDemoTexts &texts, TDemoRandom &random)
{
    TDemoMaterial material;
    material.Number = MaterialNumber(int(content.Materials.size()));
    material.Texts = texts;
    material.OrderNumber = u"E-"_s + material.Number;
    material.Unit = u"Stk"_s;
    // One draw, from 250.00 to 9000.00. One more or one less here would shift every later choice
    // of the same generator.
    material.PriceCents = random.Between(25000, 900000);
    material.IsAssembly = true;
    content.Materials.push_back(material);
    return int(content.Materials.size()) - 1;
}

// Pieces get a whole number, 1 or 2 to 12. Metres and litres get a decimal comma, from 0,1 to 8,9;
// the tenths start at 1, so a quantity of zero cannot come out.
QString Quantity(const TDemoMaterial &material, TDemoRandom &random)
{
    if (material.Unit == u"Stk"_s)
        return QString::number(random.Chance(60) ? 1 : random.Between(2, 12));
    // lengths and volumes with one decimal
    return u"%1,%2"_s.arg(random.Between(0, 8)).arg(random.Between(1, 9));
}

} // namespace

// The SplitMix64 generator. The state moves on by a fixed odd step and wraps at 64 bits, so it
// runs through every 64-bit value before it repeats, and any seed will do, 0 included. The shifts
// and multiplications only mix the returned copy.
quint64 TDemoRandom::Next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int TDemoRandom::Between(int low, int high)
{
    // An empty or single-value range returns low without a draw, so such a call leaves the
    // sequence where it was.
    if (high <= low)
        return low;
    // The + 1 makes both ends possible. Between(8, 57) has a span of 50; a draw of 123 leaves 23
    // and gives 31. The difference is taken as int, so it must fit into one.
    const quint64 span = quint64(high - low) + 1;
    return low + int(Next() % span);
}

// Sheets count from 1: the first sheet of assembly 310020 is Z310020-1.
QString DemoDrawingNumber(const TDemoAssembly &assembly, int sheet)
{
    return u"Z"_s + assembly.Number + u'-' + QString::number(sheet);
}

QString DemoDrawingExtension(TDemoDrawingKind kind)
{
    switch (kind) {
    case TDemoDrawingKind::Svg:
        return u"svg"_s;
    case TDemoDrawingKind::Png:
        return u"png"_s;
    case TDemoDrawingKind::Jpeg:
        return u"jpg"_s;
    case TDemoDrawingKind::Cgm:
        return u"cgm"_s;
    }
    return u"svg"_s;
}

// Returns indexes into assembly.Rows, not running numbers. The sheet must be 1 or more, as 0 would
// give negative indexes; a sheet past the last one gives an empty list.
std::vector<int> DemoRowsOfSheet(const TDemoAssembly &assembly, int sheet)
{
    const int count = int(assembly.Rows.size());
    // Rounded up so that no row is left over: 31 rows on 2 sheets give 16 per sheet, rows 0 to 15
    // on the first and 16 to 30 on the second. The max keeps a sheet count of 0 from dividing by
    // zero.
    const int perSheet = (count + assembly.Sheets - 1) / std::max(1, assembly.Sheets);
    std::vector<int> rows;
    for (int i = (sheet - 1) * perSheet; i < std::min(count, sheet * perSheet); ++i)
        rows.push_back(i);
    return rows;
}

// One generator runs through all the steps, so their order is part of the result: a draw added
// early changes everything after it. The objects refer to each other by index, which works because
// the lists only grow at the end. Materials holds the parts first, then the assemblies' own
// materials, then the two successors of the substitution.
TDemoContent BuildDemoContent(int scale, quint64 seed)
{
    TDemoContent content;
    content.Scale = std::max(1, scale);
    TDemoRandom random(seed);

    for (const TAssemblyKind &line : ProductLineKinds)
        content.ProductLines.push_back(Texts(line));

    // Machines: four per scale step, alternating between the product lines.
    const int machineCount = 4 * content.Scale;
    for (int m = 0; m < machineCount; ++m) {
        TDemoMachine machine;
        machine.ProductLine = m % 2;
        // Two machines in a row share a size, one per family, and after twelve machines the sizes
        // start again 1000 higher. Machines 0 and 1 are DM 200 and FM 200, 10 and 11 have 700, 12
        // and 13 have 1200, so no name repeats.
        const int size = 200 + 100 * (m / 2 % 6) + 1000 * (m / 12);
        const QString family = machine.ProductLine == 0 ? u"DM"_s : u"FM"_s;
        machine.Name = family + u' ' + QString::number(size);
        machine.Key = family + QString::number(size);
        content.Machines.push_back(machine);
    }

    // Parts: about 360 per scale step, each a kind with a size.
    const int partCount = 360 * content.Scale;
    for (int p = 0; p < partCount; ++p) {
        const TPartKind &kind = PartKinds[random.Between(0, int(std::size(PartKinds)) - 1)];
        const QStringList &sizes = SizeList(kind.Sizes);
        // The space belongs to the size, so a kind without sizes gets no trailing blank. It also
        // uses up no draw.
        const QString size
            = sizes.isEmpty() ? QString() : u' ' + sizes.at(random.Between(0, sizes.size() - 1));
        TDemoMaterial material;
        // Parts fill the indexes 0 to partCount - 1 before any assembly adds its material. The
        // parts lists rely on this when they draw an index below partCount.
        material.Number = MaterialNumber(int(content.Materials.size()));
        material.Texts = { QString::fromUtf16(kind.De) + size, QString::fromUtf16(kind.En) + size,
            QString::fromUtf16(kind.Fr) + size };
        material.OrderNumber = u"E-"_s + material.Number;
        material.Orderable = !random.Chance(8);
        material.Unit = QString::fromUtf16(kind.Unit);
        // Some parts keep price 0, which lies below every kind's own range. The price is drawn
        // only when the chance fails.
        material.PriceCents = random.Chance(5) ? 0 : random.Between(kind.MinCents, kind.MaxCents);
        content.Materials.push_back(material);
    }

    // Assemblies: per machine the main assembly, three groups and six units.
    int assemblyNumber = 310000;
    // Adds an assembly together with its material and returns its index. Numbers go up in tens
    // from 310010; with ten assemblies per machine, scale 250 ends at 410000. Both lists may move
    // in memory here, so callers hold indexes and no references to their elements.
    const auto newAssembly = [&](int machine, int depth, const TDemoTexts &texts) {
        TDemoAssembly assembly;
        assemblyNumber += 10;
        assembly.Number = QString::number(assemblyNumber);
        assembly.Machine = machine;
        assembly.Depth = depth;
        assembly.Material = AddAssemblyMaterial(content, texts, random);
        const int kind = random.Between(0, 2);
        assembly.DrawingKind = kind == 0 ? TDemoDrawingKind::Svg
            : kind == 1                  ? TDemoDrawingKind::Png
                                         : TDemoDrawingKind::Jpeg;
        content.Assemblies.push_back(assembly);
        return int(content.Assemblies.size()) - 1;
    };
    // Each row is drawn on its own, so a part can stand in a list more than once. Running numbers
    // and positions are left open until all rows are there.
    const auto addPartRows = [&](int assembly, int count) {
        for (int r = 0; r < count; ++r) {
            TDemoRow row;
            row.Material = random.Between(0, partCount - 1);
            row.Quantity = Quantity(content.Materials[size_t(row.Material)], random);
            content.Assemblies[size_t(assembly)].Rows.push_back(row);
        }
    };
    // A SubAssembly index of 0 or more marks the row as an assembly. It also names the child's own
    // material, so code that reads only Material finds a valid one in either kind of row.
    const auto addAssemblyRow = [&](int parent, int child) {
        TDemoRow row;
        row.SubAssembly = child;
        row.Material = content.Assemblies[size_t(child)].Material;
        row.Quantity = u"1"_s;
        content.Assemblies[size_t(parent)].Rows.push_back(row);
    };

    // The order of creation is main assembly, group, its two units, next group. So index 0 is the
    // first machine's main assembly and 1 its first group, which the choice of the CGM drawing
    // below depends on. The reference to the machine stays valid because no machine is added in
    // this loop.
    for (int m = 0; m < machineCount; ++m) {
        TDemoMachine &machine = content.Machines[size_t(m)];
        const int main = newAssembly(m, 1,
            { u"Maschine "_s + machine.Name, u"Machine "_s + machine.Name,
                u"Machine "_s + machine.Name });
        machine.MainAssembly = main;
        const int firstGroup = random.Between(0, int(std::size(GroupKinds)) - 1);
        for (int g = 0; g < 3; ++g) {
            // Three neighbours from five kinds, wrapping at the end, so a machine never has the
            // same group twice: a start at 3 gives Schutzeinrichtungen, Elektrik and
            // Maschinenbett.
            const TAssemblyKind &groupKind
                = GroupKinds[size_t((firstGroup + g) % int(std::size(GroupKinds)))];
            const int group = newAssembly(m, 2, Texts(groupKind, u' ' + machine.Name));
            addAssemblyRow(main, group);
            for (int u = 0; u < 2; ++u) {
                // Drawn anew each time, so a group can hold two units of the same name; their
                // numbers still differ.
                const TAssemblyKind &unitKind
                    = UnitKinds[size_t(random.Between(0, int(std::size(UnitKinds)) - 1))];
                const int unit = newAssembly(m, 3, Texts(unitKind));
                addAssemblyRow(group, unit);
                addPartRows(unit, random.Between(8, 57));
            }
            // Added after the units, so that a group's list starts with its sub-assemblies.
            addPartRows(group, random.Between(3, 12));
        }
        // the main assembly lists its groups and a few loose parts
        addPartRows(main, random.Between(2, 6));
    }

    // The first machine's first group has a CGM drawing.
    if (content.Assemblies.size() > 1)
        content.Assemblies[1].DrawingKind = TDemoDrawingKind::Cgm;

    // Running numbers and positions; large parts lists get a second sheet.
    for (TDemoAssembly &assembly : content.Assemblies) {
        // Has to wait until every list is complete, because units and loose parts are appended in
        // turns above. Numbers start at 1 in each assembly.
        int lfdnr = 0;
        for (TDemoRow &row : assembly.Rows) {
            row.Lfdnr = ++lfdnr;
            row.Pos = QString::number(lfdnr);
        }
        // Only units can get there: they have 8 to 57 rows, while a group has at most 2 + 12 and a
        // main assembly at most 3 + 6.
        assembly.Sheets = assembly.Rows.size() > 30 ? 2 : 1;
    }

    // Documents: operating manuals of the first machines in German and
    // English, data sheets of a motor and a pump in German.
    const int manuals = std::min(machineCount, 2);
    for (int m = 0; m < manuals; ++m) {
        const TDemoMachine &machine = content.Machines[size_t(m)];
        // Both languages share one document number; the language in the file name keeps the files
        // apart, as in BA-DM200_DE.pdf and BA-DM200_EN.pdf.
        for (const QString &language : { u"DE"_s, u"EN"_s }) {
            TDemoDocument document;
            document.Number = u"BA-"_s + machine.Key;
            document.Language = language;
            document.Machine = m;
            const bool de = language == u"DE"_s;
            document.Title = (de ? u"Betriebsanleitung "_s : u"Operating manual "_s) + machine.Name;
            document.FileName = document.Number + u'_' + language + u".pdf"_s;
            document.Paragraphs = de
                ? QStringList { u"Sicherheitshinweise"_s, u"Aufstellung und Inbetriebnahme"_s,
                      u"Bedienung"_s, u"Wartung und Pflege"_s, u"Störungsbeseitigung"_s }
                : QStringList { u"Safety instructions"_s, u"Installation and commissioning"_s,
                      u"Operation"_s, u"Maintenance"_s, u"Troubleshooting"_s };
            content.Documents.push_back(document);
        }
    }
    // Per documented machine a maintenance plan as an HTML page with a
    // picture, a view of the machine as a picture document and ordering
    // notes as a text file (German).
    for (int m = 0; m < manuals; ++m) {
        const TDemoMachine &machine = content.Machines[size_t(m)];
        TDemoDocument plan;
        plan.Number = u"WP-"_s + machine.Key;
        plan.Language = u"DE"_s;
        plan.Machine = m;
        plan.Title = u"Wartungsplan "_s + machine.Name;
        plan.FileName = plan.Number + u"_DE.html"_s;
        // The page's own picture, not a document in the list. Its WP- prefix keeps it from
        // overwriting the AN- view of the same machine, which is a PNG too.
        plan.PictureFile = plan.Number + u"_DE.png"_s;
        plan.Paragraphs = { u"Täglich: Schmierstellen prüfen"_s,
            u"Wöchentlich: Keilriemen nachspannen"_s, u"Jährlich: Hydrauliköl wechseln"_s };
        content.Documents.push_back(plan);
        TDemoDocument view;
        view.Number = u"AN-"_s + machine.Key;
        view.Language = u"DE"_s;
        view.Machine = m;
        view.Title = u"Ansicht "_s + machine.Name;
        view.FileName = view.Number + u"_DE.png"_s;
        content.Documents.push_back(view);
        // the vendor's ordering notes as a plain text file
        TDemoDocument notes;
        notes.Number = u"BH-"_s + machine.Key;
        notes.Language = u"DE"_s;
        notes.Machine = m;
        notes.Title = u"Bestellhinweise "_s + machine.Name;
        notes.FileName = notes.Number + u"_DE.txt"_s;
        notes.Paragraphs = { u"Mindestbestellmenge: 1 Stück je Position"_s,
            u"Lieferzeit ab Lager: 2 Arbeitstage"_s,
            u"Bei Rückfragen bitte die Maschinennummer angeben"_s };
        content.Documents.push_back(notes);
    }
    // Takes the first part of each kind. The parts are drawn at random, so a kind may be missing,
    // and then its data sheet is left out.
    for (const QString &prefix : { u"Drehstrommotor"_s, u"Hydraulikpumpe"_s }) {
        const auto found = std::find_if(content.Materials.begin(), content.Materials.end(),
            [&](const TDemoMaterial &material) { return material.Texts[0].startsWith(prefix); });
        if (found == content.Materials.end())
            continue;
        TDemoDocument document;
        document.Number = u"DB-"_s + found->Number;
        document.Language = u"DE"_s;
        document.Machine = 0;
        // Stored as an index because Materials still grows below, which would make the iterator
        // invalid.
        document.Material = int(found - content.Materials.begin());
        document.Title = u"Datenblatt "_s + found->Texts[0];
        document.FileName = document.Number + u"_DE.pdf"_s;
        document.Paragraphs = { u"Technische Daten"_s, u"Abmessungen"_s, u"Ersatzteile"_s };
        content.Documents.push_back(document);
    }

    // The substitution chain: the first bearing or seal in a unit's parts
    // list is superseded by two newer parts.
    for (size_t a = 0; a < content.Assemblies.size() && content.Substitution.Assembly < 0; ++a) {
        // Assemblies are searched in order of creation, so a loose part in a main assembly or
        // group counts as well as one in a unit. The outer loop ends once Assembly is set, so only
        // the first match is kept.
        const TDemoAssembly &assembly = content.Assemblies[a];
        for (size_t r = 0; r < assembly.Rows.size(); ++r) {
            const TDemoRow &row = assembly.Rows[r];
            // Rows for sub-assemblies are passed over; only a part can be superseded.
            if (row.SubAssembly >= 0)
                continue;
            const QString &text = content.Materials[size_t(row.Material)].Texts[0];
            if (!text.startsWith(u"Rillenkugellager"_s) && !text.startsWith(u"Radialwellen"_s))
                continue;
            content.Substitution.Assembly = int(a);
            content.Substitution.RowIndex = int(r);
            content.Substitution.Materials[0] = row.Material;
            break;
        }
    }
    if (content.Substitution.Assembly >= 0) {
        // A copy, not a reference: the push_back below may move the vector's storage.
        const TDemoMaterial old = content.Materials[size_t(content.Substitution.Materials[0])];
        for (int step = 1; step <= 2; ++step) {
            // Each successor takes over texts and unit and gets its own number and a higher price:
            // 500 cents become 650 and then 800. Both can be ordered even if the old part could
            // not.
            TDemoMaterial successor = old;
            successor.Number = MaterialNumber(int(content.Materials.size()));
            successor.OrderNumber = u"E-"_s + successor.Number;
            successor.Orderable = true;
            successor.PriceCents = old.PriceCents + 150 * step;
            content.Materials.push_back(successor);
            content.Substitution.Materials[size_t(step)] = int(content.Materials.size()) - 1;
        }
        // Set after the copies are made; from here on only the two newer parts of the chain can be
        // ordered.
        content.Materials[size_t(content.Substitution.Materials[0])].Orderable = false;
        const auto washer = std::find_if(
            content.Materials.begin(), content.Materials.end(), [](const TDemoMaterial &material) {
                return material.Texts[0].startsWith(u"Unterlegscheibe"_s);
            });
        // Without a washer among the parts, ExtraMaterial keeps its initial value, so readers have
        // to check it before using it as an index.
        if (washer != content.Materials.end())
            content.Substitution.ExtraMaterial = int(washer - content.Materials.begin());
    }
    return content;
}

// Gives the number a material has, or would have, at this index, so that materials added elsewhere
// can continue the same series.
QString DemoMaterialNumber(int index)
{
    return MaterialNumber(index);
}

// Call it after BuildDemoContent: it needs the parts and the first machine's main assembly. With
// no rows asked for, or no machine, the content stays as it is.
void AddDemoLongList(TDemoContent &content, int rows, quint64 seed)
{
    if (rows <= 0 || content.Machines.empty())
        return;
    // A generator of its own, started from a changed seed, so that this addition takes no draws
    // from the basic catalogue.
    TDemoRandom random(seed ^ 0x4c4f4e474c495354ULL);
    // the parts are the materials that are no assembly's own
    std::vector<int> parts;
    for (int i = 0; i < int(content.Materials.size()); ++i) {
        if (!content.Materials[size_t(i)].IsAssembly)
            parts.push_back(i);
    }
    // Without this check Between(0, -1) would return 0 and the loop would read the first element
    // of an empty list.
    if (parts.empty())
        return;
    TDemoAssembly assembly;
    assembly.Number = DemoLongListNumber();
    assembly.Machine = 0;
    assembly.Depth = 2;
    // The kit's material is added after the parts were collected, so the kit cannot turn up in its
    // own list.
    assembly.Material = AddAssemblyMaterial(content,
        { u"Ersatzteilsatz komplett"_s, u"Complete spare parts kit"_s, u"Kit de pièces complet"_s },
        random);
    assembly.DrawingKind = TDemoDrawingKind::Png;
    // One sheet whatever the length, so DemoRowsOfSheet puts all rows on sheet 1.
    assembly.Sheets = 1;
    for (int r = 0; r < rows; ++r) {
        TDemoRow row;
        // Numbered here because the numbering loop of BuildDemoContent has already run; the same
        // goes for the entry in the main assembly.
        row.Lfdnr = r + 1;
        row.Pos = QString::number(r + 1);
        row.Material = parts[size_t(random.Between(0, int(parts.size()) - 1))];
        row.Quantity = Quantity(content.Materials[size_t(row.Material)], random);
        assembly.Rows.push_back(row);
    }
    content.Assemblies.push_back(assembly);

    // Taken only after the push_back above, which may move the assemblies and leave an earlier
    // reference dangling.
    TDemoAssembly &main = content.Assemblies[size_t(content.Machines.front().MainAssembly)];
    TDemoRow entry;
    entry.SubAssembly = int(content.Assemblies.size()) - 1;
    entry.Material = content.Assemblies.back().Material;
    entry.Quantity = u"1"_s;
    // Continues the main assembly's numbers: after 3 groups and 4 loose parts the kit becomes
    // entry 8.
    entry.Lfdnr = int(main.Rows.size()) + 1;
    entry.Pos = QString::number(entry.Lfdnr);
    main.Rows.push_back(entry);
}

void AddDemoSmallDocuments(TDemoContent &content, int count, quint64 seed)
{
    if (count <= 0 || content.Machines.empty())
        return;
    // Another constant than for the long list, so the two additions draw from different sequences
    // and neither changes the other.
    TDemoRandom random(seed ^ 0x444f4b554d454e54ULL);
    static const char16_t *const subjects[] = { u"Lager", u"Dichtung", u"Pumpe", u"Motor",
        u"Ventil", u"Filter", u"Getriebe", u"Kupplung", u"Riemen", u"Spindel", u"Schlauch",
        u"Sensor", u"Schalter", u"Zylinder", u"Welle", u"Bremse" };
    static const char16_t *const actions[] = { u"prüfen", u"reinigen", u"schmieren", u"austauschen",
        u"nachstellen", u"ausbauen", u"einbauen", u"entlüften", u"messen", u"festziehen" };
    static const char16_t *const intervals[] = { u"täglich", u"wöchentlich", u"monatlich",
        u"jährlich", u"nach 500 Betriebsstunden", u"bei Störung" };
    // Takes the array by reference, so std::size sees its real length and the three word lists can
    // differ in size.
    const auto pick = [&](const auto &words) {
        return QString::fromUtf16(words[random.Between(0, int(std::size(words)) - 1)]);
    };
    for (int i = 1; i <= count; ++i) {
        TDemoDocument document;
        // Padded to five digits, as in SD-00042, so numbers sort as text up to 99999; longer ones
        // are not cut.
        document.Number = u"SD-%1"_s.arg(i, 5, 10, QChar(u'0'));
        document.Language = u"DE"_s;
        document.Machine = 0;
        const QString subject = pick(subjects);
        document.Title = u"Serviceblatt %1 %2"_s.arg(i).arg(subject);
        document.FileName = document.Number + u"_DE.html"_s;
        // The count is drawn once, in the loop's first part, so a document gets two to four lines
        // such as "Pumpe prüfen, monatlich". Their subjects are drawn separately from the one in
        // the title.
        for (int p = random.Between(2, 4); p > 0; --p)
            document.Paragraphs.append(
                pick(subjects) + u' ' + pick(actions) + u", "_s + pick(intervals));
        content.Documents.push_back(document);
    }
}
