#pragma once

// The content of the demo catalogue as plain values, before anything is
// written: the materials of a machine builder with their texts in German,
// English and French, the machines, their assemblies with parts lists and
// drawings, the documents and the substitution chain. The same scale and
// seed always give the same content: the random numbers come from a
// generator of our own, whose sequence does not depend on the standard
// library.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The languages of the catalogue texts, in this order in every text triple.
inline const QStringList &DemoLanguages()
{
    static const QStringList languages { QStringLiteral("DE"), QStringLiteral("EN"),
        QStringLiteral("FR") };
    return languages;
}

using TDemoTexts = std::array<QString, 3>; // German, English, French

// A small deterministic random generator (SplitMix64).
class TDemoRandom
{
public:
    explicit TDemoRandom(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 Next();
    // A number from low to high, both included.
    int Between(int low, int high);
    // True with the chance of percent out of 100.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

private:
    quint64 m_state;
};

struct TDemoMaterial {
    QString Number; // M_MATNR
    TDemoTexts Texts;
    QString OrderNumber; // M_BESTNR
    bool Orderable = true;
    QString Unit; // quantity unit of the rows that use it
    int PriceCents = 0; // list price in euro cents; 0: no price
    bool IsAssembly = false; // the material of an assembly's head row
};

struct TDemoRow {
    int Lfdnr = 0; // running number (K_LFDNR), from 1
    QString Pos; // position text shown on the drawing (K_POS)
    int Material = -1; // index into the materials
    int SubAssembly = -1; // index into the assemblies for an assembly row
    QString Quantity;
};

enum class TDemoDrawingKind { Svg, Png, Jpeg, Cgm };

struct TDemoAssembly {
    QString Number; // K_VARI
    int Material = -1; // the assembly's own material
    int Machine = 0;
    int Depth = 0; // 1 the machine's main assembly, 2 a group, 3 a unit
    std::vector<TDemoRow> Rows;
    int Sheets = 1; // drawing sheets
    TDemoDrawingKind DrawingKind = TDemoDrawingKind::Svg;
};

struct TDemoMachine {
    QString Name; // "DM 200"
    QString Key; // "DM200"
    int ProductLine = 0;
    int MainAssembly = -1;
};

struct TDemoDocument {
    QString Number; // D_NR
    QString Language; // D_SPRACH
    QString Title;
    QString FileName; // below the PDF folder; its extension says its kind
    QStringList Paragraphs;
    // An HTML page's picture, a file beside it (empty: none).
    QString PictureFile;
    int Machine = -1; // the machine whose documentation holds it
    int Material = -1; // a part it describes (-1: none)
};

struct TDemoSubstitution {
    // The chain old -> middle -> new: the material of one parts-list row is
    // superseded twice; the last set adds a washer.
    int Assembly = -1;
    int RowIndex = -1;
    std::array<int, 3> Materials { -1, -1, -1 };
    int ExtraMaterial = -1;
};

struct TDemoContent {
    int Scale = 1;
    std::vector<TDemoTexts> ProductLines;
    std::vector<TDemoMachine> Machines;
    std::vector<TDemoMaterial> Materials;
    std::vector<TDemoAssembly> Assemblies;
    std::vector<TDemoDocument> Documents;
    TDemoSubstitution Substitution;
};

// The enciphered demo document: a copy of the first document (the first
// machine's German operating manual) under the same name in this folder below
// the PDF folder, enciphered with the demo's document key. It stands in no
// chapter (the demo catalogue is not protected); it shows the local document
// server deciphering a file for the key it was registered with.
inline QString DemoEncipheredFolder()
{
    return QStringLiteral("Geschuetzt");
}
inline QString DemoDocumentKey()
{
    return QStringLiteral("Demo-Dokumentschluessel");
}

// The assembly version every assembly, material, drawing and set carries.
inline QString DemoVersion()
{
    return QStringLiteral("1");
}

// Scale 1 gives about 40 assemblies and 400 materials; the counts grow in
// proportion (250: 10,000 assemblies, 100,000 materials).
TDemoContent BuildDemoContent(int scale, quint64 seed);

// The number of the long parts list that AddDemoLongList adds.
inline QString DemoLongListNumber()
{
    return QStringLiteral("900000");
}
// Adds an assembly of the given number of part rows, with one drawing sheet
// (a picture) that shows every row's position, as the last row of the first
// machine's main assembly. Its choices come from a generator of their own, so
// the rest of the content stays as it was.
void AddDemoLongList(TDemoContent &content, int rows, quint64 seed);
// Adds the given number of small HTML documents (German) to the first
// machine's documentation, each with a few sentences of service words.
void AddDemoSmallDocuments(TDemoContent &content, int count, quint64 seed);
// The material number of the running index, as every demo material carries
// one ("100.000.01").
QString DemoMaterialNumber(int index);

// The drawing number of an assembly's sheet (from 1).
QString DemoDrawingNumber(const TDemoAssembly &assembly, int sheet);
// "svg", "png" or "jpg".
QString DemoDrawingExtension(TDemoDrawingKind kind);
// The position texts of an assembly's rows drawn on the sheet: the rows are
// spread over the sheets in order.
std::vector<int> DemoRowsOfSheet(const TDemoAssembly &assembly, int sheet);
