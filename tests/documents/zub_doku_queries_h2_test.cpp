// Chapter queries, the usage set and the document-link test on a real H2
// catalogue.
//
// The documentation (language DE):
//   root "0": 1 -> chapter A, 2 -> chapter B
//   A:        1 -> document D1, 2 -> chapter C
//   C:        1 -> chapter A (a cycle), 2 -> document D2
//   B:        1 -> document D3 (titled "HIDE")
//   S:        three entries whose K_SEQNR and K_LFDNR hold numbers

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "model/zub_field_types.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "documents/zub_doku_link_target.h"
#include "documents/zub_doku_links.h"
#include "documents/zub_doku_position.h"
#include "documents/zub_doku_queries.h"
#include "documents/zub_kapitel_scope_tree.h"
#include "foundation/containers/zub_bin_tree.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"
#include "ui/zub_translate.h"

#include <QTemporaryDir>

#include <tuple>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

class DokuH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override { Open(u"6.1"_s); }

    void Open(const QString &version)
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), version);
            project.WriteString(u"DATABASE\\Doku\\PDFPath"_s, m_tmp.path() + u"/pool"_s);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"KAPITEL"_s, u"DOKU"_s, u"DOKULINK"_s, u"KEYVALUE"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));

        Chapter(u"0"_s, u"1"_s, u"A"_s, u"Kapitel A"_s);
        Chapter(u"0"_s, u"2"_s, u"B"_s, u"Kapitel B"_s);
        Document(u"A"_s, u"1"_s, u"D1"_s, u"Eintrag D1"_s);
        Chapter(u"A"_s, u"2"_s, u"C"_s, u"Kapitel C"_s);
        Chapter(u"C"_s, u"1"_s, u"A"_s, u"Wieder A"_s);
        Document(u"C"_s, u"2"_s, u"D2"_s, u"Eintrag D2"_s);
        Document(u"B"_s, u"1"_s, u"D3"_s, u"Eintrag D3"_s);
        Doku(u"D1"_s, u"Handbuch"_s, u"h.pdf"_s);
        Doku(u"D2"_s, QString(), u"sub\\teile.pdf"_s);
        Doku(u"D3"_s, u"HIDE"_s, u"x.pdf"_s);
        for (const auto &[lfdnr, seqnr] : { std::pair { u"1"_s, u"10"_s },
                 std::pair { u"10"_s, u"9"_s }, std::pair { u"9"_s, u"9"_s } }) {
            TZubRecord row = Entry(u"S"_s, lfdnr, u"S"_s + lfdnr);
            row.SetValue(u"K_SEQNR"_s, seqnr);
            dbs.InsertRecord(u"KAPITEL"_s, row);
        }
    }

    void TearDown() override { dbs.SetConnected(false); }

    static TZubRecord Entry(const QString &node, const QString &lfdnr, const QString &text)
    {
        TZubRecord row;
        row.SetValue(u"K_SPRACH"_s, u"DE"_s);
        row.SetValue(u"K_KNOTEN"_s, node);
        row.SetValue(u"K_KNVER"_s, QString());
        row.SetValue(u"K_LFDNR"_s, lfdnr);
        row.SetValue(u"K_TEXT"_s, text);
        return row;
    }

    void Chapter(
        const QString &node, const QString &lfdnr, const QString &target, const QString &text)
    {
        TZubRecord row = Entry(node, lfdnr, text);
        row.SetValue(u"K_VSPRACH"_s, u"DE"_s);
        row.SetValue(u"K_VKNOTEN"_s, target);
        dbs.InsertRecord(u"KAPITEL"_s, row);
    }

    void Document(
        const QString &node, const QString &lfdnr, const QString &number, const QString &text)
    {
        TZubRecord row = Entry(node, lfdnr, text);
        row.SetValue(u"K_DSPRACH"_s, u"DE"_s);
        row.SetValue(u"K_NR"_s, number);
        dbs.InsertRecord(u"KAPITEL"_s, row);
    }

    void Doku(const QString &number, const QString &title, const QString &file)
    {
        TZubRecord row;
        row.SetValue(u"D_SPRACH"_s, u"DE"_s);
        row.SetValue(u"D_NR"_s, number);
        row.SetValue(u"D_VER"_s, QString());
        row.SetValue(u"D_TITEL"_s, title);
        row.SetValue(u"D_FILE"_s, file);
        dbs.InsertRecord(u"DOKU"_s, row);
    }

    // A DOKULINK row; kVari/matNr name the parts-list key.
    void Link(const QString &kVari, const QString &matNr, const QString &node, const QString &lfdnr,
        const QString &docNumber, const QString &text = QString(),
        const QString &groupNode = QString(), const QString &language = u"DE"_s)
    {
        TZubRecord row;
        row.SetValue(u"D_KVARI"_s, kVari);
        row.SetValue(u"D_KVER"_s, QString());
        row.SetValue(u"D_MATNR"_s, matNr);
        row.SetValue(u"D_MVER"_s, QString());
        row.SetValue(u"D_SPRACH"_s, language);
        row.SetValue(u"D_KNOTEN"_s, node);
        row.SetValue(u"D_KNVER"_s, QString());
        row.SetValue(u"D_LFDNR"_s, lfdnr);
        row.SetValue(u"D_DSPRACH"_s, u"DE"_s);
        row.SetValue(u"D_NR"_s, docNumber);
        row.SetValue(u"D_VER"_s, QString());
        row.SetValue(u"D_TEXT"_s, text);
        row.SetValue(u"D_VKNOTEN"_s, groupNode);
        dbs.InsertRecord(u"DOKULINK"_s, row);
    }

    // DOKU rows titled "HIDE" fail the display filter from now on.
    void HideMarkedDocuments()
    {
        auto typ = std::make_unique<TZubFilterTyp>();
        typ->Filtername = u"Titel"_s;
        typ->Art = 1; // text
        typ->FilterLogic = 1; // leave out what matches
        typ->FilterAktiv = true;
        typ->FilterValue = QStringList { u"HIDE"_s };
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = u"DOKU"_s;
        item->Von = u"D_TITEL"_s;
        typ->Items.Add(std::move(item));
        dbs.GetFilter()->AddFilterTyp(std::move(typ));
        dbs.GetFilter()->SetEnabled(true);
        ASSERT_TRUE(dbs.IsFilterActive());
    }

    // KAPITEL rows captioned "HIDE" fail the display filter from now on.
    void HideMarkedEntries()
    {
        auto typ = std::make_unique<TZubFilterTyp>();
        typ->Filtername = u"Kapitel"_s;
        typ->Art = 1; // text
        typ->FilterLogic = 1; // leave out what matches
        typ->FilterAktiv = true;
        typ->FilterValue = QStringList { u"HIDE"_s };
        auto item = std::make_unique<TZubFilterItem>();
        item->Tabelle = u"KAPITEL"_s;
        item->Von = u"K_TEXT"_s;
        typ->Items.Add(std::move(item));
        dbs.GetFilter()->AddFilterTyp(std::move(typ));
        dbs.GetFilter()->SetEnabled(true);
    }

    static QStringList Column(const TZubRecords &records, const QString &field)
    {
        QStringList values;
        for (int i = 0; i < records.Count(); ++i)
            values.append(records.GetRecord(i)->ValueOrEmpty(field));
        return values;
    }

    static TDokuKapitelPosition Node(const QString &node)
    {
        TDokuKapitelPosition position;
        position.SetNode(u"DE"_s, node, QString());
        return position;
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/doku-h2-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
};

} // namespace

TEST_F(DokuH2, DisplayTexts)
{
    TDokuKapitelPosition position;
    position.SetRoot(u"DE"_s);
    EXPECT_EQ(position.GetDisplayText(dbs), TranslateW(u"!!gesamte Dokumentation"_s));
    EXPECT_EQ(Node(u"C"_s).GetDisplayText(dbs), u"Kapitel C"_s);
    EXPECT_TRUE(Node(u"X"_s).GetDisplayText(dbs).isEmpty());
    position.SetEntry(u"DE"_s, u"A"_s, QString(), u"1"_s);
    EXPECT_EQ(position.GetDisplayText(dbs), u"Eintrag D1"_s);
    position.SetEntry(u"DE"_s, u"A"_s, QString(), u"9"_s);
    EXPECT_TRUE(position.GetDisplayText(dbs).isEmpty());
}

TEST_F(DokuH2, UsageSetEndsOnChapterCycle)
{
    TKapitelVerwendung usage;
    TKapitelVerwendungStart start;
    start.IsDoku = true;
    start.DokuLanguage = u"DE"_s;
    start.DokuNr = u"D2"_s;
    LoadKapitelVerwendung(dbs, usage, start, true);
    QStringList entries;
    for (int i = 0; i < usage.EntryCount(); ++i)
        entries.append(usage.Entry(i).join(u'/'));
    entries.sort();
    EXPECT_EQ(entries, (QStringList { u"DE/0//1"_s, u"DE/A//2"_s, u"DE/C//1"_s, u"DE/C//2"_s }));
    EXPECT_TRUE(usage.Contains(Node(u"A"_s)));
    EXPECT_TRUE(usage.Contains(Node(u"C"_s)));
    EXPECT_FALSE(usage.Contains(Node(u"B"_s)));

    // from a chapter node and from one entry
    start = {};
    start.Language = u"DE"_s;
    start.Node = u"B"_s;
    LoadKapitelVerwendung(dbs, usage, start, false);
    ASSERT_EQ(usage.EntryCount(), 1);
    EXPECT_EQ(usage.Entry(0), (QStringList { u"DE"_s, u"0"_s, QString(), u"2"_s }));
    start.Node = u"A"_s;
    start.LfdNr = u"7"_s;
    LoadKapitelVerwendung(dbs, usage, start, false);
    EXPECT_EQ(usage.EntryCount(), 0);
}

TEST_F(DokuH2, DocumentUnderPosition)
{
    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);
    TDokuKapitelPosition entryOfC;
    entryOfC.SetEntry(u"DE"_s, u"A"_s, QString(), u"2"_s);
    struct Row {
        QString document;
        TDokuKapitelPosition position;
        bool expected;
    };
    const Row rows[] = {
        { u"D2"_s, Node(u"A"_s), true }, // through the entry of A that refers to C
        { u"D2"_s, Node(u"C"_s), true }, // its own node
        { u"D2"_s, entryOfC, true },
        { u"D2"_s, root, true },
        { u"D2"_s, Node(u"B"_s), false }, // the walk meets the cycle and ends
        { u"D1"_s, Node(u"C"_s), true }, // C contains A again
        { u"D3"_s, Node(u"A"_s), false },
        { u"D3"_s, root, true },
    };
    for (const Row &row : rows) {
        TBlackWhiteCache3Strings cache;
        EXPECT_EQ(
            IsDokuUnderPosition(dbs, u"DE"_s, row.document, QString(), &cache, row.position, true),
            row.expected)
            << row.document.toStdString() << " " << row.position.GetKnoten().toStdString();
        // the cache answers a second time alike
        EXPECT_EQ(
            IsDokuUnderPosition(dbs, u"DE"_s, row.document, QString(), &cache, row.position, true),
            row.expected);
    }

    HideMarkedDocuments();
    EXPECT_FALSE(IsDokuUnderPosition(dbs, u"DE"_s, u"D3"_s, QString(), nullptr, root, true));
    EXPECT_TRUE(IsDokuUnderPosition(dbs, u"DE"_s, u"D3"_s, QString(), nullptr, root, false));
    EXPECT_TRUE(IsDokuUnderPosition(dbs, u"DE"_s, u"D2"_s, QString(), nullptr, root, true));
}

TEST_F(DokuH2, ScopeRowsReadTogetherAnswerAsEachDocumentAlone)
{
    const QList<QStringList> keys { { u"DE"_s, u"D1"_s, QString() },
        { u"DE"_s, u"D2"_s, QString() }, { u"DE"_s, u"D3"_s, QString() },
        { u"DE"_s, u"DX"_s, QString() } };
    TDokuScopeMap documents;
    ReadDokuScopeRows(dbs, keys, documents);
    ASSERT_EQ(documents.size(), 4u);
    for (const QStringList &key : keys) {
        const TDokuScopeRows &rows = documents.at(key);
        TZubRecord doku;
        EXPECT_EQ(rows.Exists, dbs.ReadDokuRecord(doku, key[0], key[1], key[2]))
            << key[1].toStdString();
        EXPECT_EQ(rows.Doku.ValueOrEmpty(u"D_TITEL"_s), doku.ValueOrEmpty(u"D_TITEL"_s));
        EXPECT_EQ(rows.Doku.ValueOrEmpty(u"D_NR"_s), doku.ValueOrEmpty(u"D_NR"_s));
        TZubRecords entries;
        dbs.ReadKapitelDocRows(entries, key[0], key[1], key[2]);
        EXPECT_EQ(rows.Entries.Count(), entries.Count()) << key[1].toStdString();
        for (int i = 0; i < rows.Entries.Count(); ++i)
            EXPECT_EQ(rows.Entries.GetRecord(i)->ValueOrEmpty(u"K_NR"_s), key[1]);
    }
    EXPECT_FALSE(documents.at(keys[3]).Exists);
    EXPECT_GT(documents.at(keys[1]).Entries.Count(), 0);

    // without entries: the same answer whether each document exists
    TDokuScopeMap plain;
    ReadDokuScopeRows(dbs, keys, plain, false);
    ASSERT_EQ(plain.size(), 4u);
    for (const QStringList &key : keys) {
        EXPECT_EQ(plain.at(key).Exists, documents.at(key).Exists) << key[1].toStdString();
        EXPECT_EQ(plain.at(key).Doku.ValueOrEmpty(u"D_TITEL"_s),
            documents.at(key).Doku.ValueOrEmpty(u"D_TITEL"_s));
        EXPECT_EQ(plain.at(key).Entries.Count(), 0);
    }

    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);
    const auto same = [&](const char *when) {
        for (const TDokuKapitelPosition &position : { Node(u"A"_s), Node(u"B"_s), root }) {
            for (const QStringList &key : keys) {
                EXPECT_EQ(IsDokuRowsUnderPosition(dbs, documents.at(key), nullptr, position, true),
                    IsDokuUnderPosition(dbs, key[0], key[1], key[2], nullptr, position, true))
                    << when << " " << key[1].toStdString() << " "
                    << position.GetKnoten().toStdString();
            }
        }
    };
    same("unfiltered");
    HideMarkedDocuments();
    same("filtered");
    EXPECT_FALSE(IsDokuRowsUnderPosition(dbs, documents.at(keys[2]), nullptr, root, true));
}

TEST_F(DokuH2, ReferencesReadTogetherAnswerAsTheWalkReadingEachNode)
{
    // a chapter below the root behind an entry the filter hides, with a
    // document of its own
    Chapter(u"0"_s, u"3"_s, u"H"_s, u"HIDE"_s);
    Document(u"H"_s, u"1"_s, u"D4"_s, u"Eintrag D4"_s);
    Doku(u"D4"_s, u"Blatt"_s, u"b.pdf"_s);
    const QList<QStringList> keys { { u"DE"_s, u"D1"_s, QString() },
        { u"DE"_s, u"D2"_s, QString() }, { u"DE"_s, u"D3"_s, QString() },
        { u"DE"_s, u"D4"_s, QString() }, { u"DE"_s, u"DX"_s, QString() } };
    TDokuScopeMap documents;
    ReadDokuScopeRows(dbs, keys, documents);
    QList<QStringList> nodes;
    for (const QStringList &key : keys) {
        const TZubRecords &entries = documents.at(key).Entries;
        for (int i = 0; i < entries.Count(); ++i)
            nodes.append({ u"DE"_s, entries.GetRecord(i)->ValueOrEmpty(u"K_KNOTEN"_s), QString() });
    }
    TKapitelReferenceMap references;
    ReadKapitelReferences(dbs, nodes, nullptr, references);

    // every node on the ways up, through the cycle of A and C, each with the
    // rows the read of the node alone gives; the root's entries lead no further
    const auto sorted = [](const TZubRecords &rows) {
        QStringList entries;
        for (int i = 0; i < rows.Count(); ++i)
            entries.append(rows.GetRecord(i)->ValueOrEmpty(u"K_KNOTEN"_s) + u'/'
                + rows.GetRecord(i)->ValueOrEmpty(u"K_LFDNR"_s) + u'/'
                + rows.GetRecord(i)->ValueOrEmpty(u"K_TEXT"_s));
        entries.sort();
        return entries;
    };
    QStringList read;
    for (const auto &[node, rows] : references) {
        read.append(node.at(1));
        TZubRecords alone;
        dbs.ReadKapitelChildren(alone, node.at(0), node.at(1), node.at(2));
        EXPECT_EQ(sorted(rows), sorted(alone)) << node.at(1).toStdString();
    }
    EXPECT_EQ(read, (QStringList { u"A"_s, u"B"_s, u"C"_s, u"H"_s }));
    EXPECT_EQ(sorted(references.at({ u"DE"_s, u"C"_s, QString() })),
        (QStringList { u"A/2/Kapitel C"_s }));

    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);
    TDokuKapitelPosition entryOfC;
    entryOfC.SetEntry(u"DE"_s, u"A"_s, QString(), u"2"_s);
    const auto same = [&](const char *when) {
        for (const TDokuKapitelPosition &position :
            { Node(u"A"_s), Node(u"B"_s), Node(u"C"_s), Node(u"H"_s), entryOfC, root }) {
            for (const QStringList &key : keys) {
                TBlackWhiteCache3Strings cache;
                EXPECT_EQ(IsDokuRowsUnderPosition(
                              dbs, documents.at(key), &cache, position, true, &references),
                    IsDokuUnderPosition(dbs, key[0], key[1], key[2], nullptr, position, true))
                    << when << " " << key[1].toStdString() << " "
                    << position.GetKnoten().toStdString() << position.GetLfdNr().toStdString();
            }
        }
    };
    same("unfiltered");
    EXPECT_TRUE(
        IsDokuRowsUnderPosition(dbs, documents.at(keys[3]), nullptr, root, true, &references));
    // the rows read before pass the display filter as the rows read then
    HideMarkedEntries();
    same("filtered");
    EXPECT_FALSE(
        IsDokuRowsUnderPosition(dbs, documents.at(keys[3]), nullptr, root, true, &references));

    // the walk takes a node's rows from the map: without C's entry in A, D2
    // is no longer found below A
    TKapitelReferenceMap without = references;
    without[{ u"DE"_s, u"C"_s, QString() }].Clear();
    EXPECT_FALSE(IsDokuRowsUnderPosition(
        dbs, documents.at(keys[1]), nullptr, Node(u"A"_s), true, &without));

    // nodes that differ only in case are left to the walk: a database that
    // compares without case gives each of them the other's rows too
    TKapitelReferenceMap twins;
    ReadKapitelReferences(dbs, { { u"DE"_s, u"B"_s, QString() }, { u"DE"_s, u"b"_s, QString() } },
        nullptr, twins);
    EXPECT_TRUE(twins.empty());

    // nodes the cache answers are neither read nor followed up
    TBlackWhiteCache3Strings cache;
    cache.AddWhite(u"DE"_s, u"C"_s, QString());
    TKapitelReferenceMap known;
    ReadKapitelReferences(dbs, { { u"DE"_s, u"C"_s, QString() } }, &cache, known);
    EXPECT_TRUE(known.empty());
    TBlackWhiteCache3Strings aboveKnown;
    aboveKnown.AddBlack(u"DE"_s, u"A"_s, QString());
    ReadKapitelReferences(dbs, { { u"DE"_s, u"C"_s, QString() } }, &aboveKnown, known);
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known.begin()->first, (QStringList { u"DE"_s, u"C"_s, QString() }));
}

// A versioned part of the documentation for the joined read (versions "1";
// the fixture's own rows have empty versions, which that read leaves to the
// reads by key):
//   root "0": 5 -> chapter P
//   P:        1 -> document E1, 2 -> chapter Q
//   Q:        1 -> document E2, 2 -> document E1 again, 3 -> chapter P (a
//             cycle), 4 -> document E4 (no DOKU row), 5 -> document E2
//             (deleted)
//   document E3 in no chapter
class DokuJoinedH2 : public DokuH2
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DokuH2::SetUp());
        Versioned(u"0"_s, QString(), u"5"_s, u"P"_s, QString());
        Versioned(u"P"_s, u"1"_s, u"1"_s, QString(), u"E1"_s);
        Versioned(u"P"_s, u"1"_s, u"2"_s, u"Q"_s, QString());
        Versioned(u"Q"_s, u"1"_s, u"1"_s, QString(), u"E2"_s);
        Versioned(u"Q"_s, u"1"_s, u"2"_s, QString(), u"E1"_s);
        Versioned(u"Q"_s, u"1"_s, u"3"_s, u"P"_s, QString());
        Versioned(u"Q"_s, u"1"_s, u"4"_s, QString(), u"E4"_s);
        Versioned(u"Q"_s, u"1"_s, u"5"_s, QString(), u"E2"_s, u"DEL"_s);
        for (const QString &number : { u"E1"_s, u"E2"_s, u"E3"_s }) {
            TZubRecord row;
            row.SetValue(u"D_SPRACH"_s, u"DE"_s);
            row.SetValue(u"D_NR"_s, number);
            row.SetValue(u"D_VER"_s, u"1"_s);
            row.SetValue(u"D_TITEL"_s, u"Titel "_s + number);
            row.SetValue(u"D_FILE"_s, number + u".pdf"_s);
            dbs.InsertRecord(u"DOKU"_s, row);
        }
    }

    // An entry of a node of version "1" (the root's has none) that refers
    // to a chapter of version "1" or holds a document of version "1".
    void Versioned(const QString &node, const QString &version, const QString &lfdnr,
        const QString &chapter, const QString &document, const QString &stamp = QString())
    {
        TZubRecord row = Entry(node, lfdnr, node + lfdnr);
        row.SetValue(u"K_KNVER"_s, version);
        if (!chapter.isEmpty()) {
            row.SetValue(u"K_VSPRACH"_s, u"DE"_s);
            row.SetValue(u"K_VKNOTEN"_s, chapter);
            row.SetValue(u"K_VKNVER"_s, u"1"_s);
        } else {
            row.SetValue(u"K_DSPRACH"_s, u"DE"_s);
            row.SetValue(u"K_NR"_s, document);
            row.SetValue(u"K_NRVER"_s, u"1"_s);
        }
        if (!stamp.isEmpty())
            row.SetValue(u"T_STAMP"_s, stamp);
        // the stamp as given
        dbs.SetNoTimeStamp(!stamp.isEmpty());
        dbs.InsertRecord(u"KAPITEL"_s, row);
        dbs.SetNoTimeStamp(false);
    }

    // The fields the walk up reads of each row, sorted.
    static QStringList Walked(const TZubRecords &rows)
    {
        const QStringList names { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s, u"K_LFDNR"_s,
            u"K_VSPRACH"_s, u"K_VKNOTEN"_s, u"K_VKNVER"_s };
        QStringList texts;
        for (int i = 0; i < rows.Count(); ++i) {
            QStringList values;
            rows.GetRecord(i)->GetValuesOrEmpty(names, values, false);
            texts.append(values.join(u'|'));
        }
        texts.sort();
        return texts;
    }

    static TDokuKapitelPosition VersionedNode(const QString &node)
    {
        TDokuKapitelPosition position;
        position.SetNode(u"DE"_s, node, u"1"_s);
        return position;
    }

    const QList<QStringList> keys { { u"DE"_s, u"E1"_s, u"1"_s }, { u"DE"_s, u"E2"_s, u"1"_s },
        { u"DE"_s, u"E3"_s, u"1"_s }, { u"DE"_s, u"E4"_s, u"1"_s },
        { u"DE"_s, u"EX"_s, u"1"_s }, { u"DE"_s, u"e1"_s, u"1"_s },
        // an empty version, and one of the fixture's own documents
        { u"DE"_s, u"E1"_s, QString() }, { u"DE"_s, u"D2"_s, QString() } };
};

TEST_F(DokuJoinedH2, JoinedReadGivesTheRowsOfTheReadsByKey)
{
    TDokuScopeMap joined;
    TKapitelReferenceMap references;
    ASSERT_TRUE(ReadDokuScopeRowsJoined(dbs, keys, joined, references));
    TDokuScopeMap plain;
    ReadDokuScopeRows(dbs, keys, plain);
    ASSERT_EQ(joined.size(), keys.size());
    for (const QStringList &key : keys) {
        const std::string name = key.join(u'/').toStdString();
        const TDokuScopeRows &rows = joined.at(key);
        EXPECT_EQ(rows.Exists, plain.at(key).Exists) << name;
        // the whole DOKU row, field by field
        EXPECT_EQ(rows.Doku.FieldCount(), plain.at(key).Doku.FieldCount()) << name;
        EXPECT_TRUE(rows.Doku.SameValues(plain.at(key).Doku, nullptr, false)) << name;
        EXPECT_EQ(Walked(rows.Entries), Walked(plain.at(key).Entries)) << name;
    }
    EXPECT_TRUE(joined.at(keys[0]).Exists);
    EXPECT_EQ(joined.at(keys[0]).Entries.Count(), 2); // in P and in Q
    EXPECT_EQ(joined.at(keys[1]).Entries.Count(), 1); // the deleted one is none
    EXPECT_TRUE(joined.at(keys[2]).Exists);
    EXPECT_EQ(joined.at(keys[2]).Entries.Count(), 0);
    EXPECT_FALSE(joined.at(keys[3]).Exists); // an entry, but no DOKU row
    EXPECT_FALSE(joined.at(keys[4]).Exists);
    EXPECT_EQ(joined.at(keys[0]).Doku.ValueOrEmpty(u"D_TITEL"_s), u"Titel E1"_s);

    // each node one level up with the rows its read alone gives
    QStringList nodes;
    for (const auto &[node, rows] : references) {
        nodes.append(node.at(1));
        TZubRecords alone;
        dbs.ReadKapitelChildren(alone, node.at(0), node.at(1), node.at(2));
        EXPECT_EQ(Walked(rows), Walked(alone)) << node.at(1).toStdString();
    }
    EXPECT_EQ(nodes, (QStringList { u"P"_s, u"Q"_s }));

    // a second read adds nothing for the keys it has
    TKapitelReferenceMap again;
    ASSERT_TRUE(ReadDokuScopeRowsJoined(dbs, keys, joined, again));
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(joined.size(), keys.size());
}

TEST_F(DokuJoinedH2, WalkOverJoinedRowsAnswersAsEachDocumentAlone)
{
    TDokuScopeMap documents;
    TKapitelReferenceMap references;
    ASSERT_TRUE(ReadDokuScopeRowsJoined(dbs, keys, documents, references));
    // the levels above come from the reads of a level at a time
    QList<QStringList> nodes;
    for (const auto &[node, rows] : references) {
        for (int i = 0; i < rows.Count(); ++i)
            nodes.append({ rows.GetRecord(i)->ValueOrEmpty(u"K_SPRACH"_s),
                rows.GetRecord(i)->ValueOrEmpty(u"K_KNOTEN"_s),
                rows.GetRecord(i)->ValueOrEmpty(u"K_KNVER"_s) });
    }
    ReadKapitelReferences(dbs, nodes, nullptr, references);
    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);
    TDokuKapitelPosition entryOfQ;
    entryOfQ.SetEntry(u"DE"_s, u"P"_s, u"1"_s, u"2"_s);
    int inside = 0;
    for (const TDokuKapitelPosition &position :
        { VersionedNode(u"P"_s), VersionedNode(u"Q"_s), entryOfQ, root, Node(u"A"_s) }) {
        for (const QStringList &key : keys) {
            TBlackWhiteCache3Strings cache;
            const bool under
                = IsDokuRowsUnderPosition(dbs, documents.at(key), &cache, position, true, &references)
                && documents.at(key).Exists;
            EXPECT_EQ(under,
                IsDokuUnderPosition(dbs, key[0], key[1], key[2], nullptr, position, true)
                    && dbs.DokuExists(key[0], key[1], key[2]))
                << key.join(u'/').toStdString() << " in " << position.GetKnoten().toStdString();
            inside += under ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 4);
}

TEST_F(DokuJoinedH2, JoinedReadLeavesAFilteredCatalogueToTheReadsByKey)
{
    HideMarkedDocuments();
    TDokuScopeMap documents;
    TKapitelReferenceMap references;
    EXPECT_FALSE(ReadDokuScopeRowsJoined(dbs, keys, documents, references));
    EXPECT_TRUE(documents.empty());
    EXPECT_TRUE(references.empty());
}

// The chapter tree held whole answers every document and chapter as the walk
// that reads each node does, asked in the same order with one cache: entry
// and node positions, the root, the cycles of A and C and of P and Q, a
// deleted entry, documents without DOKU row or without entries, case twins
// and empty versions.
TEST_F(DokuJoinedH2, ChapterTreeAnswersAsTheWalkReadingEachNode)
{
    // chapter P also in version "2", referred to from B and holding E5: a
    // node of the scope's name in another version is another node
    TZubRecord other = Entry(u"B"_s, u"7"_s, u"P2"_s);
    other.SetValue(u"K_VSPRACH"_s, u"DE"_s);
    other.SetValue(u"K_VKNOTEN"_s, u"P"_s);
    other.SetValue(u"K_VKNVER"_s, u"2"_s);
    dbs.InsertRecord(u"KAPITEL"_s, other);
    TZubRecord inOther = Entry(u"P"_s, u"1"_s, u"E5"_s);
    inOther.SetValue(u"K_KNVER"_s, u"2"_s);
    inOther.SetValue(u"K_DSPRACH"_s, u"DE"_s);
    inOther.SetValue(u"K_NR"_s, u"E5"_s);
    inOther.SetValue(u"K_NRVER"_s, u"1"_s);
    dbs.InsertRecord(u"KAPITEL"_s, inOther);
    QList<QStringList> documents = keys;
    documents.append({ u"DE"_s, u"E5"_s, u"1"_s });
    for (const QString &number : { u"D1"_s, u"D3"_s, u"DX"_s, u"d2"_s })
        documents.append({ u"DE"_s, number, QString() });
    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);
    TDokuKapitelPosition entryOfQ;
    entryOfQ.SetEntry(u"DE"_s, u"P"_s, u"1"_s, u"2"_s);
    TDokuKapitelPosition entryOfC;
    entryOfC.SetEntry(u"DE"_s, u"A"_s, QString(), u"2"_s);
    TDokuKapitelPosition rootOfOther;
    rootOfOther.SetRoot(u"EN"_s);
    int inside = 0;
    // a tree read for each scope, and one read once and set to each scope
    // in turn (the answers of the scope before forgotten)
    TKapitelScopeTree kept;
    ASSERT_TRUE(kept.Read(dbs));
    for (const TDokuKapitelPosition &position : { VersionedNode(u"P"_s), VersionedNode(u"Q"_s),
             entryOfQ, root, Node(u"A"_s), Node(u"C"_s), entryOfC, rootOfOther })
        for (const bool readOnce : { false, true }) {
            SCOPED_TRACE(readOnce ? "the tree read once" : "a tree read for the scope");
            TKapitelScopeTree fresh(position);
            if (!readOnce)
                ASSERT_TRUE(fresh.Read(dbs));
            else
                kept.SetPosition(position);
            TKapitelScopeTree &tree = readOnce ? kept : fresh;
            TBlackWhiteCache3Strings cache;
            for (const QStringList &key : documents) {
                const bool under = tree.IsDocumentUnder(key[0], key[1], key[2]);
                EXPECT_EQ(
                    under, IsDokuUnderPosition(dbs, key[0], key[1], key[2], &cache, position, true))
                    << key.join(u'/').toStdString() << " in " << position.GetKnoten().toStdString()
                    << "/" << position.GetLfdNr().toStdString();
                inside += under ? 1 : 0;
            }
            // the chapters, and the answers kept for them
            for (const QString &node : { u"A"_s, u"B"_s, u"C"_s, u"S"_s, u"0"_s, u"NONE"_s }) {
                const bool under = tree.IsChapterUnder(u"DE"_s, node, QString());
                EXPECT_EQ(under,
                    IsChapterUnderPosition(dbs, u"DE"_s, node, QString(), cache, position, true))
                    << node.toStdString() << " in " << position.GetKnoten().toStdString();
                const std::optional<bool> known = tree.KnownChapter(u"DE"_s, node, QString());
                if (known) {
                    EXPECT_EQ(*known, under) << node.toStdString();
                }
            }
            for (const QString &node : { u"P"_s, u"Q"_s })
                EXPECT_EQ(tree.IsChapterUnder(u"DE"_s, node, u"1"_s),
                    IsChapterUnderPosition(dbs, u"DE"_s, node, u"1"_s, cache, position, true))
                    << node.toStdString() << " in " << position.GetKnoten().toStdString();
            // asked again, each walk on its own: the same answers
            for (const QString &node : { u"A"_s, u"B"_s, u"C"_s })
                EXPECT_EQ(tree.IsChapterUnder(u"DE"_s, node, QString()),
                    IsChapterUnderPosition(dbs, u"DE"_s, node, QString(), cache, position, true))
                    << node.toStdString() << " again in " << position.GetKnoten().toStdString();
        }
    EXPECT_GT(inside, 16);

    // an answer kept for a node no row names comes back, until the tree is
    // set to a scope again
    TKapitelScopeTree tree(root);
    ASSERT_TRUE(tree.Read(dbs));
    EXPECT_FALSE(tree.KnownChapter(u"DE"_s, u"NONE"_s, QString()));
    tree.KeepChapter(u"DE"_s, u"NONE"_s, QString(), true);
    tree.KeepChapter(u"DE"_s, u"A"_s, QString(), false);
    EXPECT_EQ(tree.KnownChapter(u"DE"_s, u"NONE"_s, QString()), std::optional<bool>(true));
    EXPECT_EQ(tree.KnownChapter(u"DE"_s, u"A"_s, QString()), std::optional<bool>(false));
    tree.SetPosition(root);
    EXPECT_FALSE(tree.KnownChapter(u"DE"_s, u"NONE"_s, QString()));
    EXPECT_FALSE(tree.KnownChapter(u"DE"_s, u"A"_s, QString()));
    EXPECT_GT(tree.RowCount(), 10);
}

TEST_F(DokuJoinedH2, ChapterTreeIsNotHeldWhereItsRowsCouldDiffer)
{
    TDokuKapitelPosition root;
    root.SetRoot(u"DE"_s);
    {
        // a key value that holds the character the rows are sent with
        TKapitelScopeTree tree(root);
        TZubRecord row = Entry(u"Z"_s, u"1"_s + QChar(0x1f) + u"2"_s, u"Trenner"_s);
        dbs.InsertRecord(u"KAPITEL"_s, row);
        EXPECT_FALSE(tree.Read(dbs));
        EXPECT_EQ(tree.RowCount(), 0);
        EXPECT_FALSE(tree.IsDocumentUnder(u"DE"_s, u"D1"_s, QString()));
        dbs.DeleteWhereByLists(u"KAPITEL"_s, { u"K_KNOTEN"_s }, { u"Z"_s });
        ASSERT_TRUE(tree.Read(dbs));
        // the tree read again answers as the walk
        TBlackWhiteCache3Strings cache;
        for (const QStringList &key : keys)
            EXPECT_EQ(tree.IsDocumentUnder(key[0], key[1], key[2]),
                IsDokuUnderPosition(dbs, key[0], key[1], key[2], &cache, root, true))
                << key.join(u'/').toStdString();
        EXPECT_TRUE(tree.IsDocumentUnder(u"DE"_s, u"D1"_s, QString()));
    }
    // key fields the database compares without case, or holds as numbers
    for (const auto &[field, type, caseInsensitive] :
        { std::tuple { u"K_NR"_s, FeldTyp::String, true },
            std::tuple { u"K_VKNOTEN"_s, FeldTyp::String, true },
            std::tuple { u"K_LFDNR"_s, FeldTyp::Integer, false } }) {
        dbs.GetDriver().FieldInfoMap().Put(u"KAPITEL."_s + field, type, caseInsensitive, 40);
        TKapitelScopeTree tree(root);
        EXPECT_FALSE(tree.Read(dbs)) << field.toStdString();
        dbs.GetDriver().RefreshFieldInfos(u"KAPITEL"_s);
        EXPECT_TRUE(tree.Read(dbs)) << field.toStdString();
    }
    // the display filter leaves rows out: the walk reads them itself
    HideMarkedEntries();
    TKapitelScopeTree tree(root);
    EXPECT_FALSE(tree.Read(dbs));
}

TEST_F(DokuH2, EntriesInNaturalOrder)
{
    TZubRecords records;
    EXPECT_EQ(ReadKapitelEntries(dbs, records, u"DE"_s, u"S"_s, QString(), true), 3);
    EXPECT_EQ(Column(records, u"K_LFDNR"_s), (QStringList { u"9"_s, u"10"_s, u"1"_s }));

    // the DOKU filter reads the entries with their documents and drops D3
    HideMarkedDocuments();
    EXPECT_EQ(ReadKapitelEntries(dbs, records, u"DE"_s, u"S"_s, QString(), true), 3);
    EXPECT_EQ(Column(records, u"K_LFDNR"_s), (QStringList { u"9"_s, u"10"_s, u"1"_s }));
    EXPECT_EQ(ReadKapitelEntries(dbs, records, u"DE"_s, u"B"_s, QString(), true), 0);
    EXPECT_EQ(ReadKapitelEntries(dbs, records, u"DE"_s, u"B"_s, QString(), false), 1);

    TZubRecords documents;
    ReadKapitelWithDoku(dbs, records, &documents, u"DE"_s, u"A"_s, QString(), false);
    ASSERT_EQ(records.Count(), 2);
    ASSERT_EQ(documents.Count(), 2);
    const int d1 = records.GetRecord(0)->Value(u"K_NR"_s) == u"D1"_s ? 0 : 1;
    EXPECT_EQ(records.GetRecord(d1)->Value(u"K_TEXT"_s), u"Eintrag D1"_s);
    EXPECT_EQ(documents.GetRecord(d1)->Value(u"D_TITEL"_s), u"Handbuch"_s);
    EXPECT_EQ(documents.GetRecord(d1)->Value(u"D_FILE"_s), u"h.pdf"_s);
    EXPECT_EQ(documents.GetRecord(1 - d1)->ValueOrEmpty(u"D_TITEL"_s), QString());
}

TEST_F(DokuH2, EntriesBeforeSequenceNumbersFollowLfdnr)
{
    m_config.SetDatabaseVersion(4.5);
    TZubRecords records;
    ReadKapitelEntries(dbs, records, u"DE"_s, u"S"_s, QString(), false);
    EXPECT_EQ(Column(records, u"K_LFDNR"_s), (QStringList { u"1"_s, u"9"_s, u"10"_s }));
}

TEST_F(DokuH2, LinksByLanguageAndFilter)
{
    // the link's own language EN, its document's DE
    Link(u"BG"_s, u"M"_s, u"0"_s, u"1"_s, u"D1"_s, QString(), QString(), u"EN"_s);
    Link(u"BG"_s, u"M"_s, u"0"_s, u"2"_s, u"D3"_s, QString(), QString(), u"EN"_s);
    TZubRecords links;
    const auto read = [&](const QString &language, bool filter) {
        return ReadDokuLinks(
            dbs, links, language, u"BG"_s, QString(), u"M"_s, QString(), u"0"_s, QString(), filter);
    };
    EXPECT_EQ(read(u"EN"_s, true), 2);
    EXPECT_EQ(read(u"DE"_s, true), 0);
    HideMarkedDocuments();
    EXPECT_EQ(read(u"DE"_s, true), 1);
    EXPECT_EQ(Column(links, u"D_NR"_s), QStringList { u"D1"_s });
    EXPECT_EQ(Column(links, u"D_SPRACH"_s), QStringList { u"EN"_s });
    EXPECT_EQ(read(u"EN"_s, false), 2);
}

TEST_F(DokuH2, LinkCaptions)
{
    TZubRecord link;
    link.SetValue(u"D_DSPRACH"_s, u"DE"_s);
    link.SetValue(u"D_NR"_s, u"D1"_s);
    link.SetValue(u"D_TEXT"_s, u"Eigener Text"_s);
    EXPECT_EQ(GetDokuLinkText(dbs, link), u"Eigener Text"_s);
    link.SetValue(u"D_TEXT"_s, QString());
    EXPECT_EQ(GetDokuLinkText(dbs, link), u"Handbuch"_s);
    link.SetValue(u"D_NR"_s, u"D2"_s);
    EXPECT_EQ(GetDokuLinkText(dbs, link), TranslateW(u"!!Datei:"_s) + u" [teile.pdf]"_s);
    link.SetValue(u"D_NR"_s, u"D9"_s);
    EXPECT_TRUE(GetDokuLinkText(dbs, link).isEmpty());
}

TEST_F(DokuH2, HasDokuLinksTries)
{
    // a group link with three members
    Link(u"BG1"_s, u"M1"_s, u"0"_s, u"1"_s, u"D1"_s, u"Gruppe"_s, u"G1"_s);
    for (const QString &lfdnr : { u"1"_s, u"2"_s, u"3"_s })
        Link(u"BG1"_s, u"M1"_s, u"G1"_s, lfdnr, u"D2"_s);
    // a link on the material alone
    Link(QString(), u"M2"_s, u"0"_s, u"1"_s, u"D1"_s, u"Nur Material"_s);
    // a link on the item number alone
    Link(u"S3"_s, QString(), u"0"_s, u"1"_s, u"D2"_s);

    const QString several = TranslateW(u"!!Mehrere Dokumente vorhanden"_s);
    struct Row {
        const char *name;
        QString kVari, matNr, sach;
        bool expected;
        QString hint;
    };
    const Row rows[] = {
        { "group", u"BG1"_s, u"M1"_s, QString(), true, several },
        { "material alone, second try", u"BG2"_s, u"M2"_s, QString(), true, u"Nur Material"_s },
        { "item number, third try", u"BG2"_s, u"M9"_s, u"S3"_s, true,
            TranslateW(u"!!Datei:"_s) + u" [teile.pdf]"_s },
        { "nothing", u"BG2"_s, u"M9"_s, u"S9"_s, false, QString() },
    };
    for (const Row &row : rows) {
        QString hint = u"stale"_s;
        EXPECT_EQ(HasDokuLinks(dbs, nullptr, row.kVari, QString(), row.matNr, QString(), row.sach,
                      QString(), u"DE"_s, true, hint),
            row.expected)
            << row.name;
        EXPECT_EQ(hint, row.hint) << row.name;
    }

    // the same answers with the first tries of all rows read ahead together;
    // the material alone is answered from what was read ahead
    TDokuLinksAhead ahead;
    QList<TDokuLinksAhead::TEntry> entries;
    for (const Row &row : rows)
        entries.append({ row.kVari, QString(), row.matNr, QString() });
    ahead.Read(dbs, u"DE"_s, true, entries);
    ASSERT_NE(ahead.Rows({ QString(), QString(), u"M2"_s, QString(), u"DE"_s, u"0"_s, QString() }),
        nullptr);
    EXPECT_EQ(ahead.Rows({ QString(), QString(), u"M2"_s, QString(), u"DE"_s, u"0"_s, QString() })
                  ->Count(),
        1);
    EXPECT_EQ(ahead.Rows({ u"S3"_s, QString(), QString(), QString(), u"DE"_s, u"0"_s, QString() }),
        nullptr)
        << "the item number's try is not read ahead";
    for (const Row &row : rows) {
        QString hint = u"stale"_s;
        EXPECT_EQ(HasDokuLinks(dbs, nullptr, row.kVari, QString(), row.matNr, QString(), row.sach,
                      QString(), u"DE"_s, true, hint, &ahead),
            row.expected)
            << row.name;
        EXPECT_EQ(hint, row.hint) << row.name;
    }

    // one plain link on assembly and material, another on the material: two
    Link(u"BG4"_s, u"M2"_s, u"0"_s, u"1"_s, u"D2"_s, u"Baugruppe"_s);
    QString hint;
    EXPECT_TRUE(HasDokuLinks(dbs, nullptr, u"BG4"_s, QString(), u"M2"_s, QString(), QString(),
        QString(), u"DE"_s, true, hint));
    EXPECT_EQ(hint, several);

    // what was read ahead answers, not the database
    dbs.DeleteWhere(u"DOKULINK"_s, { u"D_MATNR"_s }, { u"M2"_s });
    QString fromAhead;
    EXPECT_TRUE(HasDokuLinks(dbs, nullptr, u"BG2"_s, QString(), u"M2"_s, QString(), QString(),
        QString(), u"DE"_s, true, fromAhead, &ahead));
    EXPECT_FALSE(HasDokuLinks(dbs, nullptr, u"BG2"_s, QString(), u"M2"_s, QString(), QString(),
        QString(), u"DE"_s, true, fromAhead));
    ahead.Clear();
    EXPECT_EQ(ahead.Rows({ QString(), QString(), u"M2"_s, QString(), u"DE"_s, u"0"_s, QString() }),
        nullptr);
}

TEST_F(DokuH2, HiddenStartEntryMovesToItsParentEntry)
{
    // root entry 3 (hidden) -> chapter H; H holds the start entry
    Chapter(u"0"_s, u"3"_s, u"H"_s, u"HIDE"_s);
    Document(u"H"_s, u"1"_s, u"D1"_s, u"in H"_s);
    HideMarkedEntries();
    TDokuKapitelPosition start;
    start.SetEntry(u"DE"_s, u"H"_s, QString(), u"1"_s);
    TDokuKapitelPosition result;
    result.Assign(start);
    AdjustPositionToFilter(dbs, start, result);
    TDokuKapitelPosition parent;
    parent.SetEntry(u"DE"_s, u"0"_s, QString(), u"3"_s);
    EXPECT_TRUE(result.IsEqual(parent));
    EXPECT_EQ(start.GetKnoten(), u"H"_s);

    // a second, visible way up keeps the start
    Chapter(u"0"_s, u"4"_s, u"H"_s, u"Sichtbar"_s);
    result.Assign(start);
    AdjustPositionToFilter(dbs, start, result);
    EXPECT_TRUE(result.IsEqual(start));
    // a visible start entry of a chapter with a cycle stays as well
    TDokuKapitelPosition inCycle;
    inCycle.SetEntry(u"DE"_s, u"C"_s, QString(), u"2"_s);
    result.Assign(inCycle);
    AdjustPositionToFilter(dbs, inCycle, result);
    EXPECT_TRUE(result.IsEqual(inCycle));
}

TEST_F(DokuH2, DocumentRowsByFileIgnoreCase)
{
    const QList<TDokuFileRow> rows = ReadDokuRowsByFile(dbs, u"SUB\\Teile.PDF"_s);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).language, u"DE"_s);
    EXPECT_EQ(rows.at(0).number, u"D2"_s);
    EXPECT_TRUE(ReadDokuRowsByFile(dbs, u"sub/teile.pdf"_s).isEmpty());
    // a quote in the name is a value, not SQL
    EXPECT_TRUE(ReadDokuRowsByFile(dbs, u"x' OR '1'='1"_s).isEmpty());
}
