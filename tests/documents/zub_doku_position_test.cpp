// Documentation positions, the usage set and the configured start.

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "documents/zub_doku_position.h"
#include "model/zub_record.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Checks how a place in the documentation is held, compared and derived from settings. A
// TDokuKapitelPosition carries language, node, version and sequence number plus a kind, and the
// kind counts as much as the texts. The usage set is queried with such positions, and
// GetDokuRootPosition fills one from a configuration. Tests that need a configuration first write
// a project file, close it and then open it through TZubConfigExe; the others work in memory.
TEST(DokuKapitelPosition, KindsAndEquality)
{
    TDokuKapitelPosition entry;
    entry.SetEntry(u"DE"_s, u"7"_s, u"a"_s, u"3"_s);
    TDokuKapitelPosition node;
    node.SetNode(u"DE"_s, u"7"_s, u"a"_s);
    EXPECT_TRUE(entry.IsEntry());
    EXPECT_EQ(entry.GetLfdNr(), u"3"_s);
    EXPECT_EQ(node.GetLfdNr(), QString());
    EXPECT_EQ(entry.GetKnoten(), node.GetKnoten());
    EXPECT_FALSE(entry.IsEqual(node));

    // same texts, different kinds: SetEntry with an empty number is still an entry
    TDokuKapitelPosition emptyEntry;
    emptyEntry.SetEntry(u"DE"_s, u"0"_s, QString(), QString());
    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);
    EXPECT_TRUE(root.IsRoot());
    EXPECT_FALSE(emptyEntry.IsRoot());
    EXPECT_FALSE(emptyEntry.IsEqual(root));

    TDokuKapitelPosition copy;
    copy.Assign(entry);
    EXPECT_TRUE(copy.IsEqual(entry));
    // Changes the copy alone, which shows that the language takes part in the comparison.
    copy.SetSprache(u"EN"_s);
    EXPECT_FALSE(copy.IsEqual(entry));
    // Reset leaves an empty node, not the root.
    copy.Reset();
    EXPECT_TRUE(copy.IsNode());
    EXPECT_TRUE(copy.IsEmpty());
    // The root is not empty, so IsEmpty can tell an unset position from the whole documentation.
    EXPECT_FALSE(root.IsEmpty());
}

TEST(KapitelVerwendung, KeepsEachKeyOnceAndAnswersByKind)
{
    TKapitelVerwendung usage;
    // The first four texts are the key of an entry, the last three the chapter kept with it. The
    // second call repeats the first and adds nothing; the third brings a new entry with the same
    // chapter A, hence two entries but one chapter.
    usage.Add(u"DE"_s, u"0"_s, QString(), u"1"_s, u"DE"_s, u"A"_s, QString());
    usage.Add(u"DE"_s, u"0"_s, QString(), u"1"_s, u"DE"_s, u"A"_s, QString());
    usage.Add(u"DE"_s, u"A"_s, QString(), u"2"_s, u"DE"_s, u"A"_s, QString());
    EXPECT_EQ(usage.EntryCount(), 2);
    EXPECT_EQ(usage.ChapterCount(), 1);
    TDokuKapitelPosition position;
    // A node position is looked up among the chapters, an entry position among the entry keys. A
    // is found as a chapter, while node "0" occurs only inside an entry key.
    position.SetNode(u"DE"_s, u"A"_s, QString());
    EXPECT_TRUE(usage.Contains(position));
    position.SetEntry(u"DE"_s, u"A"_s, QString(), u"2"_s);
    EXPECT_TRUE(usage.Contains(position));
    position.SetNode(u"DE"_s, u"0"_s, QString()); // an entry key, but asked as node
    EXPECT_FALSE(usage.Contains(position));
    usage.Clear();
    EXPECT_EQ(usage.EntryCount(), 0);
}

TEST(GetDokuRootPosition, ConfiguredStarts)
{
    struct Row {
        const char *name;
        QList<std::pair<QString, QString>> settings;
        quint8 kind;
        QStringList expected; // language, node, version, sequence number
    };
    const QString base = u"DATABASE\\Rootknoten\\"_s;
    const QString de = base + u"LanguageDependent\\DE\\"_s;
    // The plain keys give the start for every language, and a KDOKULFDNR turns it from a node into
    // an entry. The keys under LanguageDependent count only with SameDokuStartKnoten false and
    // Enabled true; the two rows after "language dependent" each leave out one of these.
    // KDOKUKNOTENSPRACHE replaces the language asked for, so DE yields a position in EN.
    const Row rows[] = {
        { "nothing configured", {}, TDokuKapitelPosition::KindNode,
            { u"DE"_s, u"0"_s, QString(), QString() } },
        { "node", { { base + u"KDOKU"_s, u"12"_s }, { base + u"KDOKUVER"_s, u"b"_s } },
            TDokuKapitelPosition::KindNode, { u"DE"_s, u"12"_s, u"b"_s, QString() } },
        { "entry", { { base + u"KDOKU"_s, u"12"_s }, { base + u"KDOKULFDNR"_s, u"4"_s } },
            TDokuKapitelPosition::KindEntry, { u"DE"_s, u"12"_s, QString(), u"4"_s } },
        { "language dependent",
            { { base + u"SameDokuStartKnoten"_s, u"false"_s }, { base + u"KDOKU"_s, u"12"_s },
                { de + u"Enabled"_s, u"true"_s }, { de + u"KDOKU"_s, u"30"_s },
                { de + u"KDOKUKNOTENSPRACHE"_s, u"EN"_s } },
            TDokuKapitelPosition::KindNode, { u"EN"_s, u"30"_s, QString(), QString() } },
        { "language dependent but not enabled",
            { { base + u"SameDokuStartKnoten"_s, u"false"_s }, { base + u"KDOKU"_s, u"12"_s },
                { de + u"KDOKU"_s, u"30"_s } },
            TDokuKapitelPosition::KindNode, { u"DE"_s, u"12"_s, QString(), QString() } },
        { "language keys ignored while the start is shared",
            { { de + u"Enabled"_s, u"true"_s }, { de + u"KDOKU"_s, u"30"_s } },
            TDokuKapitelPosition::KindNode, { u"DE"_s, u"0"_s, QString(), QString() } },
    };
    for (const Row &row : rows) {
        // Each case writes to a folder of its own, so settings of one row cannot show up in the
        // next.
        const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
        {
            // The inner block ends the writer's life before the same path is opened for reading.
            TZubConfigXMLFast project;
            project.OpenFile(path);
            project.BeginCache();
            for (const auto &[key, value] : row.settings) {
                // The table holds texts only, so "true" and "false" stand for booleans and go
                // through WriteBool. A text setting with one of these values would be written as a
                // boolean too.
                if (value == u"true"_s || value == u"false"_s)
                    project.WriteBool(key, value == u"true"_s);
                else
                    project.WriteString(key, value);
            }
            project.EndCache();
        }
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(path, true));
        TDokuKapitelPosition position;
        GetDokuRootPosition(config, u"DE"_s, position);
        // Compared apart from the texts, since a node and an entry with an empty number have the
        // same four texts.
        EXPECT_EQ(position.Kind(), row.kind) << row.name;
        EXPECT_EQ((QStringList { position.GetSprache(), position.GetKnoten(), position.GetKnVer(),
                      position.GetLfdNr() }),
            row.expected)
            << row.name;
    }
}

TEST(HasConfiguredStructRoots, AsksTheInstalledServiceElseFalse)
{
    const QString path = zubtest::NewFolder() + u"/katalog.qkk"_s;
    {
        // A project without any settings is enough, as the answer comes from the service and not
        // from the file.
        TZubConfigXMLFast project;
        project.OpenFile(path);
        project.BeginCache();
        project.EndCache();
    }
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(path, true));
    // Relies on no service being installed yet, so a test that installs one has to remove it
    // again.
    EXPECT_FALSE(HasConfiguredStructRoots(config));
    TZubConfig *asked = nullptr;
    // The lambda refers to the local variable asked, so it must not stay installed after this
    // test.
    SetConfiguredStructRootsService([&](TZubConfig &c) {
        asked = &c;
        return true;
    });
    EXPECT_TRUE(HasConfiguredStructRoots(config));
    // Equal addresses show that the service gets the caller's configuration itself and not a copy.
    EXPECT_EQ(asked, &config);
    SetConfiguredStructRootsService({});
    EXPECT_FALSE(HasConfiguredStructRoots(config));
}

// A chapter-tree item takes every field of its KAPITEL row; its notes are
// keyed by the chapter or, for a document entry, by the document.
TEST(DokuKnotenObject, TakesTheRowAndKeysItsNotes)
{
    TZubRecord row;
    // The filled fields all differ, so two columns mixed up in SetFromRecord would show. K_NR
    // starts empty, which makes the row a chapter.
    const QList<std::pair<QString, QString>> values { { u"K_DSPRACH"_s, u"EN"_s },
        { u"K_NR"_s, QString() }, { u"K_NRVER"_s, u"2"_s }, { u"K_SEITE"_s, u"14"_s },
        { u"K_SPRACH"_s, u"DE"_s }, { u"K_KNOTEN"_s, u"N7"_s }, { u"K_KNVER"_s, u"a"_s },
        { u"K_LFDNR"_s, u"0003"_s }, { u"K_VSPRACH"_s, u"FR"_s }, { u"K_VKNOTEN"_s, u"N8"_s },
        { u"K_VKNVER"_s, u"b"_s }, { u"K_TEXT"_s, u"Wartung"_s } };
    for (const auto &[name, value] : values)
        row.SetValue(name, value);
    TDokuKnotenObject chapter;
    chapter.SetFromRecord(row);
    EXPECT_EQ((QStringList { chapter.DokuSprache, chapter.DokuNr, chapter.DokuVer, chapter.Seite,
                  chapter.Sprache, chapter.Knoten, chapter.KnVer, chapter.LfdNr, chapter.VSprache,
                  chapter.VKnoten, chapter.VKnVer, chapter.Text }),
        (QStringList { u"EN"_s, QString(), u"2"_s, u"14"_s, u"DE"_s, u"N7"_s, u"a"_s, u"0003"_s,
            u"FR"_s, u"N8"_s, u"b"_s, u"Wartung"_s }));
    // No column of the row sets ExtView; it keeps its default.
    EXPECT_FALSE(chapter.ExtView);
    EXPECT_FALSE(chapter.IsDokuEntry());
    // The chapter key is node, node version, language, sequence number and, last, the document
    // version "2" from K_NRVER.
    EXPECT_EQ(chapter.GetNoteKey(), (QStringList { u"N7"_s, u"a"_s, u"DE"_s, u"0003"_s, u"2"_s }));

    // Only K_NR changes, so the other kind and the other key follow from this field alone.
    row.SetValue(u"K_NR"_s, u"DOC-1"_s);
    TDokuKnotenObject document;
    document.SetFromRecord(row);
    EXPECT_TRUE(document.IsDokuEntry());
    // A document's key is its number, caption, document language and version, with the fourth
    // place empty. The language is EN from K_DSPRACH here, not DE from K_SPRACH as for the
    // chapter.
    EXPECT_EQ(document.GetNoteKey(),
        (QStringList { u"DOC-1"_s, u"Wartung"_s, u"EN"_s, QString(), u"2"_s }));
}
