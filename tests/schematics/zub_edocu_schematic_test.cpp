// What the schematics do without a database: bracketed field names,
// structure positions, the owner chain of the access object, the hotspot
// styles and the version gates from the configuration.

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "schematics/zub_edocu_items.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "schematics/zub_edocu_order_fields.h"
#include "schematics/zub_edocu_schematic.h"
#include "foundation/core/zub_exception.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Plain values come first, bracketed names and positions, then the lookup of a schematic through
// QObject parents, the settings and the links into the parts lists. The configuration tests share
// a fixture that writes a fresh project file with database version 4.8 before it opens it. The
// link test installs a shared callback and takes it out again before its local variables go.
TEST(EDocuOrderFields, BracketedNames)
{
    // Each row gives the input, whether it counts as bracketed and the stripped text. "[]" is
    // refused because nothing stands between the brackets. Stripping a name that is not bracketed
    // answers an empty text, not the name itself, and "[[]]" loses only its outer pair.
    const std::tuple<QString, bool, QString> cases[] = {
        { u"[X]"_s, true, u"X"_s },
        { u"[SBV_PLAN_TITLE]"_s, true, u"SBV_PLAN_TITLE"_s },
        { u"[]"_s, false, QString() },
        { u"[X"_s, false, QString() },
        { u"X]"_s, false, QString() },
        { u"X"_s, false, QString() },
        { QString(), false, QString() },
        { u"[[]]"_s, true, u"[]"_s },
    };
    for (const auto &[name, bracketed, inner] : cases) {
        EXPECT_EQ(IsBracketedFieldName(name), bracketed) << name.toStdString();
        EXPECT_EQ(StripFieldBrackets(name), inner) << name.toStdString();
    }
}

TEST(EDocuPosition, NodeAndEntryStates)
{
    TEDocuPosition position;
    EXPECT_TRUE(position.IsNode());
    EXPECT_TRUE(position.IsEmpty());
    position.SetRoot();
    EXPECT_TRUE(position.IsRoot());
    EXPECT_FALSE(position.IsEmpty());

    // A filled third argument makes an entry: N, 1 and 3 land in the entry fields, which joined
    // read N13, and the root node set before must be gone from the node fields.
    position.Set(u"N"_s, u"1"_s, u"3"_s);
    EXPECT_FALSE(position.IsNode());
    EXPECT_EQ(position.EntryKey() + position.EntryKeyVer() + position.EntryLfdNr(), u"N13"_s);
    EXPECT_TRUE(position.NodeKey().isEmpty() && position.NodeKeyVer().isEmpty());

    TEDocuPosition copy;
    copy.Assign(position);
    EXPECT_TRUE(copy.IsEqual(position));
    // With an empty third argument the same call makes a node, so the entry fields taken over by
    // Assign have to be emptied as well.
    copy.Set(u"N"_s, u"1"_s, QString());
    EXPECT_TRUE(copy.IsNode());
    EXPECT_TRUE(copy.EntryKey().isEmpty());
    EXPECT_FALSE(copy.IsEqual(position));
    // the node "0" with a version is not the root; texts compare case-sensitively
    copy.SetNode(u"0"_s, u"1"_s);
    EXPECT_FALSE(copy.IsRoot());
    position.SetEntry(u"n"_s, u"1"_s, u"3"_s);
    copy.SetEntry(u"N"_s, u"1"_s, u"3"_s);
    EXPECT_FALSE(copy.IsEqual(position));
    copy.Clear();
    EXPECT_TRUE(copy.IsNode() && copy.IsEmpty());
}

namespace
{

// Carries a schematic of its own, so the address of the returned reference tells which object
// answered.
class TProviderObject : public QObject, public IEDocuSchematicProvider
{
public:
    using QObject::QObject;
    TEDocuSchematic &GetSchematic() override { return Schematic; }
    TEDocuSchematic Schematic;
};

} // namespace

TEST(EDocuSchematicProvider, OwnerChainFindsTheNearestProviderAboveTheObject)
{
    // The box is no provider, so the search from the field has to pass it to reach the panel.
    // Parents are declared before their children: the children are destroyed first and leave their
    // parent, which would otherwise delete objects that live on the stack.
    TProviderObject page;
    TProviderObject panel(&page);
    QObject box(&panel);
    QObject field(&box);
    // the search starts at the owner, so a provider never answers for itself
    EXPECT_EQ(&FindOwnerSchematic(&field), &panel.Schematic);
    EXPECT_EQ(&FindOwnerSchematic(&panel), &page.Schematic);
    // The page has no parent, so the lookup must raise; returning any reference here is a failure.
    try {
        FindOwnerSchematic(&page);
        ADD_FAILURE() << "no provider above the page";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), u"Cannot find TEDocuSchematic in Owner"_s);
    }
}

namespace
{

// A configuration on a project file of its own.
class EDocuConfig : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
        {
            // The inner block ends the writer's life before the configuration opens the same file.
            TZubConfigXMLFast project;
            project.OpenFile(path);
            project.BeginCache();
            project.WriteString(u"DATABASE\\Version"_s, u"4.8"_s);
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(path, true));
    }
    TZubConfigExe config;
};

} // namespace

TEST_F(EDocuConfig, HotspotStyles_DefaultsAndStoredValues)
{
    THotspotStyles styles = ReadHotspotStyles(config);
    EXPECT_EQ(styles.EquipmentColor, 0x00FFFF); // yellow, red in the low byte
    EXPECT_EQ(styles.EquipmentStyle, lsRect);
    // Read with red in the low byte, this is FF red with 80 green and 80 blue, a light red.
    EXPECT_EQ(styles.EquipmentSelColor, 0x8080FF);
    EXPECT_EQ(styles.EquipmentSelStyle, lsFull);
    EXPECT_EQ(styles.PageLinkColor, 0xFFFF00); // cyan
    EXPECT_EQ(styles.PageLinkStyle, lsRect);
    EXPECT_EQ(styles.PageLinkSelColor, 0xFFFF00);
    EXPECT_EQ(styles.PageLinkSelStyle, lsFull);

    // ReadHotspotStyles looks the values up at each call, so what is written now shows in the next
    // result without opening the project again.
    config.WriteInteger(u"VIEWER\\EDocu\\HotspotStyles\\PageLink\\Color"_s, 0x0000FF);
    config.WriteInteger(u"VIEWER\\EDocu\\HotspotStyles\\PageLink\\StyleSel"_s, lsEllipse);
    config.WriteInteger(u"VIEWER\\EDocu\\HotspotStyles\\Betriebsmittel\\Style"_s, 77);
    styles = ReadHotspotStyles(config);
    EXPECT_EQ(styles.PageLinkColor, 0x0000FF);
    EXPECT_EQ(styles.PageLinkSelStyle, lsEllipse);
    // a style the drawing view does not know keeps the default
    EXPECT_EQ(styles.EquipmentStyle, lsRect);
}

TEST_F(EDocuConfig, Availability_FromVersionFourPointEightAndDocumentLinksByDefault)
{
    EXPECT_TRUE(EDocuAvailable(config));
    config.SetDatabaseVersion(4.7);
    EXPECT_FALSE(EDocuAvailable(config));
    // The document links hang on a setting of their own: with 4.7 the schematics are unavailable,
    // yet this still answers true as long as nothing is stored.
    EXPECT_TRUE(EDocuWithDocuLinks(config));
    config.WriteBool(u"VIEWER\\EDocu\\WithDocuLinks"_s, false);
    EXPECT_FALSE(EDocuWithDocuLinks(config));
}

TEST(EDocuLinks, GoToInMechanikLink_OpensTopThenRowAndStopsWhenRefused)
{
    QStringList sent;
    bool accept = true;
    // The callback holds references to sent and accept, so it must be removed before this test
    // returns.
    SetEDocuPartsListLinker([&](bool check, const QString &assembly, const QString &version,
                                const QString &material, const QString &materialVer) {
        sent.append(QStringList {
            check ? u"check"_s : u"queue"_s, assembly, version, material, materialVer }
                        .join(u' '));
        return accept;
    });
    const TEDocuInMechanikLink link { u"TOP"_s, u"1"_s, u"SUB"_s, u"2"_s, u"M1"_s, u"3"_s };
    EXPECT_TRUE(GoToInMechanikLink(link));
    // The first call names only the top assembly. Its material and material version are empty, and
    // joining the five parts leaves two spaces at the end.
    EXPECT_EQ(sent, QStringList({ u"queue TOP 1  "_s, u"queue SUB 2 M1 3"_s }));

    sent.clear();
    accept = false;
    // The refused top assembly ends the jump, so the row of SUB is not asked for and one text
    // remains.
    EXPECT_FALSE(GoToInMechanikLink(link));
    EXPECT_EQ(sent.size(), 1);

    // Without a callback nobody can open the parts list, and the jump reports false.
    SetEDocuPartsListLinker({});
    EXPECT_FALSE(GoToInMechanikLink(link));
}

TEST(EDocuLinks, LinkLists_KeepEachLinkOnce)
{
    TEDocuFromMechanikLinks links;
    EXPECT_TRUE(links.Add({ u"S"_s, u"1"_s, u"B"_s, u"I"_s }));
    EXPECT_FALSE(links.Add({ u"S"_s, u"1"_s, u"B"_s, u"I"_s }));
    EXPECT_TRUE(links.Add({ u"S"_s, u"1"_s, u"B"_s, u"J"_s }));
    EXPECT_EQ(links.Count(), 2);
}
