// The demo catalogue's content before anything is written: its counts and
// links, its repeatability, the sheet layouts and their hotspot files, the
// size option and the refusal to overwrite a folder that is not ours.

#include "demo/zub_demo_catalogue.h"
#include "demo/zub_demo_content.h"
#include "demo/zub_demo_drawings.h"

#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "viewers/zub_hotspot_files.h"

#include <QBuffer>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Everything of the content as text, to compare two builds.
QString Describe(const TDemoContent &content)
{
    // The text covers the materials first, one line each, then the assemblies with their rows
    // indented below them. The separators keep neighbouring values apart: 1 and 12 give "1|12", 11
    // and 2 give "11|2", which would look the same without the bar.
    QString text;
    for (const TDemoMaterial &m : content.Materials)
        text += m.Number + u'|' + m.Texts[0] + u'|' + m.Texts[1] + u'|' + m.Texts[2] + u'|'
            + QString::number(m.PriceCents) + u'|' + m.Unit + u'\n';
    for (const TDemoAssembly &a : content.Assemblies) {
        text += a.Number + u':' + QString::number(a.Material) + u':' + QString::number(a.Sheets)
            + u':' + DemoDrawingExtension(a.DrawingKind) + u'\n';
        // Material and SubAssembly are indices into the content's lists, so two builds that hold
        // the same entries in another order also give different texts.
        for (const TDemoRow &r : a.Rows)
            text += u"  "_s + r.Pos + u'|' + QString::number(r.Material) + u'|'
                + QString::number(r.SubAssembly) + u'|' + r.Quantity + u'\n';
    }
    return text;
}

// Counts the rows that lead to another assembly. SubAssembly is an index into the content's
// assemblies and negative for a plain part, so 0 is a real link and must be counted.
int AssemblyRows(const TDemoAssembly &assembly)
{
    return int(std::count_if(assembly.Rows.begin(), assembly.Rows.end(),
        [](const TDemoRow &row) { return row.SubAssembly >= 0; }));
}

} // namespace

TEST(DemoContent, SmallScale_HasTheCatalogueTheIssueAsksFor)
{
    const TDemoContent content = BuildDemoContent(1, ZubDemo::DefaultSeed);
    // Assemblies and machines have exact counts, while the materials may lie anywhere from 380 to
    // 420.
    EXPECT_EQ(content.Assemblies.size(), 40u);
    EXPECT_EQ(content.Machines.size(), 4u);
    EXPECT_GE(content.Materials.size(), 380u);
    EXPECT_LE(content.Materials.size(), 420u);

    // A set drops duplicates, so its size equals the number of materials only when no number
    // occurs twice.
    QSet<QString> numbers;
    for (const TDemoMaterial &material : content.Materials) {
        numbers.insert(material.Number);
        for (const QString &text : material.Texts)
            EXPECT_FALSE(text.isEmpty()) << material.Number.toStdString();
        // three different languages, not one text three times
        EXPECT_NE(material.Texts[0], material.Texts[1]) << material.Texts[0].toStdString();
    }
    EXPECT_EQ(numbers.size(), qsizetype(content.Materials.size())) << "material numbers repeat";

    QSet<QString> assemblyNumbers;
    int depth3 = 0;
    for (const TDemoAssembly &assembly : content.Assemblies) {
        assemblyNumbers.insert(assembly.Number);
        EXPECT_GE(assembly.Rows.size(), 5u) << assembly.Number.toStdString();
        EXPECT_LE(assembly.Rows.size(), 60u) << assembly.Number.toStdString();
        // An assembly is itself a material: its Material index must lead to an entry that is
        // marked as an assembly.
        EXPECT_TRUE(content.Materials[size_t(assembly.Material)].IsAssembly);
        for (const TDemoRow &row : assembly.Rows) {
            // Material is a zero-based index, so the last allowed value is the size minus one. A
            // row outside that range ends the test at once.
            ASSERT_GE(row.Material, 0);
            ASSERT_LT(row.Material, int(content.Materials.size()));
            if (row.SubAssembly >= 0) {
                const TDemoAssembly &sub = content.Assemblies[size_t(row.SubAssembly)];
                // Each link leads exactly one level down. As the depth grows with every step,
                // following the links can never come back to an assembly already passed.
                EXPECT_EQ(sub.Depth, assembly.Depth + 1);
                // A row that opens an assembly names it twice, by SubAssembly and by Material;
                // both must lead to the same material.
                EXPECT_EQ(row.Material, sub.Material);
            }
        }
        // Depth 3 is the lowest level: its assemblies consist of plain parts only. The count is
        // compared with 24 after the loop.
        if (assembly.Depth == 3) {
            ++depth3;
            EXPECT_EQ(AssemblyRows(assembly), 0);
        }
        // "G" links carry "number||version" in a ten-character field
        EXPECT_LE((assembly.Number + u"||"_s + DemoVersion()).size(), 10);
    }
    EXPECT_EQ(assemblyNumbers.size(), 40);
    EXPECT_EQ(depth3, 24);

    // documents in two languages, one of them a data sheet of a part
    EXPECT_GE(content.Documents.size(), 4u);
    EXPECT_TRUE(std::any_of(content.Documents.begin(), content.Documents.end(),
        [](const TDemoDocument &document) { return document.Material >= 0; }));
    // the substitution chain has three different materials
    const TDemoSubstitution &chain = content.Substitution;
    // The index is cast to an unsigned type below, where a negative value would turn into a huge
    // one, so the test stops here first.
    ASSERT_GE(chain.Assembly, 0);
    EXPECT_NE(chain.Materials[0], chain.Materials[1]);
    EXPECT_NE(chain.Materials[1], chain.Materials[2]);
    // The chain starts at a real row: the row that Assembly and RowIndex lead to holds the first
    // of the three materials.
    EXPECT_EQ(content.Assemblies[size_t(chain.Assembly)].Rows[size_t(chain.RowIndex)].Material,
        chain.Materials[0]);
}

TEST(DemoContent, LargeScale_HasTenThousandAssembliesAndAHundredThousandMaterials)
{
    const TDemoContent content = BuildDemoContent(ZubDemo::LargeScale, ZubDemo::DefaultSeed);
    // The small catalogue has 40 assemblies; 250 times as many, the scale that the word "large"
    // stands for in the table below, are 10000.
    EXPECT_EQ(content.Assemblies.size(), 10000u);
    EXPECT_GE(content.Materials.size(), 100000u);
    EXPECT_LE(content.Materials.size(), 100010u);
    QSet<QString> machines;
    for (const TDemoMachine &machine : content.Machines)
        machines.insert(machine.Key);
    EXPECT_EQ(machines.size(), qsizetype(content.Machines.size())) << "machine keys repeat";
}

TEST(DemoContent, SameSeed_GivesTheSameContentAndAnotherSeedOtherContent)
{
    // All builds run in one process, so state left over from an earlier build would show as a
    // difference between the two texts of seed 7.
    const QString first = Describe(BuildDemoContent(1, 7));
    EXPECT_EQ(first, Describe(BuildDemoContent(1, 7)));
    EXPECT_NE(first, Describe(BuildDemoContent(1, 8)));
}

TEST(DemoContent, EverySheet_HotspotFileReadsBackAndNamesRowsOfItsAssembly)
{
    const TDemoContent content = BuildDemoContent(1, ZubDemo::DefaultSeed);
    int sheets = 0;
    for (const TDemoAssembly &assembly : content.Assemblies) {
        QSet<QString> positionsSeen;
        // Sheets are numbered from 1, so the last one has the number Sheets itself.
        for (int sheet = 1; sheet <= assembly.Sheets; ++sheet) {
            ++sheets;
            const TDemoSheet layout = LayoutDemoSheet(content, assembly, sheet);
            // A sheet without hotspots is read as an empty file. The reader must take that without
            // an error and give a table with no rows.
            QByteArray bytes = layout.Hotspots.empty()
                ? QByteArray()
                : DemoSheetSenLines(layout).join(u"\r\n"_s).toLatin1();
            // The buffer works on the byte array itself and takes no copy, so bytes has to stay
            // alive and unchanged while the table is read.
            QBuffer buffer(&bytes);
            ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
            THotSpotLinksArray table;
            QStringList errors;
            ReadSenStream(&buffer, table, &errors);
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u"; "_s).toStdString();
            ASSERT_EQ(table.GetRowCount(), int(layout.Hotspots.size()));

            const QRect page(0, 0, layout.Width, layout.Height);
            std::vector<QRect> balloons;
            for (int i = 0; i < table.GetRowCount(); ++i) {
                // A QRect made of two points includes both corners. On a page 100 wide, a right
                // edge of 99 is still inside and 100 is not.
                const QRect rect(QPoint(table.GetLeft(i).toInt(), table.GetTop(i).toInt()),
                    QPoint(table.GetRight(i).toInt(), table.GetBottom(i).toInt()));
                EXPECT_TRUE(page.contains(rect)) << assembly.Number.toStdString();
                const QString text = table.GetText(i);
                // The kind of hotspot decides how its text is matched: "N" carries the position of
                // a row, every other kind the number and version of the assembly that a row opens.
                const auto row = std::find_if(
                    assembly.Rows.begin(), assembly.Rows.end(), [&](const TDemoRow &r) {
                        if (table.GetArt(i) == u"N"_s)
                            return r.Pos == text;
                        return r.SubAssembly >= 0
                            && content.Assemblies[size_t(r.SubAssembly)].Number + u"||"_s
                                + DemoVersion()
                            == text;
                    });
                EXPECT_NE(row, assembly.Rows.end())
                    << assembly.Number.toStdString() << " " << text.toStdString();
                if (table.GetArt(i) == u"N"_s) {
                    positionsSeen.insert(text);
                    // balloons do not overlap, so each can be clicked
                    for (const QRect &other : balloons)
                        EXPECT_FALSE(other.intersects(rect)) << text.toStdString();
                    // Added only after the comparison, so a balloon is never checked against
                    // itself.
                    balloons.push_back(rect);
                }
            }
        }
        // every row is on one of the sheets
        EXPECT_EQ(positionsSeen.size(), qsizetype(assembly.Rows.size()))
            << assembly.Number.toStdString();
    }
    // With 40 assemblies, more than 40 sheets mean that at least one assembly is spread over
    // several sheets, so the loop above has also met sheets after the first.
    EXPECT_GT(sheets, 40);
}

// One text and the scale it must read as; a scale of 0 stands for a text that is refused.
struct TScaleCase {
    // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
    // underscores and wants each name once.
    const char *name;
    QString text;
    int scale;
};

class DemoScaleText : public testing::TestWithParam<TScaleCase>
{
};

TEST_P(DemoScaleText, Reads)
{
    EXPECT_EQ(DemoScaleFromText(GetParam().text), GetParam().scale);
}

// Capitals and a leading space are accepted, as " Large" shows. Numbers count from 1 to 1000: 1000
// reads as itself, while 0, 1001 and -3 all give 0, just as an unknown word or no text does.
INSTANTIATE_TEST_SUITE_P(DemoContent, DemoScaleText,
    testing::Values(TScaleCase { "small", u"small"_s, 1 }, TScaleCase { "large", u" Large"_s, 250 },
        TScaleCase { "number", u"12"_s, 12 }, TScaleCase { "upper_bound", u"1000"_s, 1000 },
        TScaleCase { "zero", u"0"_s, 0 }, TScaleCase { "too_big", u"1001"_s, 0 },
        TScaleCase { "negative", u"-3"_s, 0 }, TScaleCase { "word", u"huge"_s, 0 },
        TScaleCase { "empty", QString(), 0 }),
    [](const testing::TestParamInfo<TScaleCase> &info) { return std::string(info.param.name); });

TEST(DemoCatalogue, FolderWithOtherFiles_IsRefusedAndLeftAlone)
{
    const QString folder = zubtest::NewFolder();
    zubtest::WriteBytes(folder + u"/notes.txt"_s, "mine");
    TDemoCatalogueOptions options;
    options.Folder = folder;
    try {
        GenerateDemoCatalogue(options);
        // Reached only when nothing was thrown; FAIL then leaves the test at once.
        FAIL() << "a foreign folder was accepted";
    } catch (const QKException &e) {
        // Looks for a part of the German message, so a change of that wording has to be made here
        // too.
        EXPECT_TRUE(e.WideMessage().contains(u"nicht leer"_s)) << e.WideMessage().toStdString();
    }
    // The refusal must come before anything is written: the file keeps its bytes, and it is still
    // the only entry in the folder.
    EXPECT_EQ(zubtest::ReadBytes(folder + u"/notes.txt"_s), QByteArray("mine"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}
