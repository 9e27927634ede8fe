// The assembly graph walk over catalogues the tests write into a real H2
// database: cycles, assemblies met again, the depth limit, the display
// filter, the parts-list order by database version, and failures and aborts
// inside the callbacks.

#include "authoring/zub_assembly_graph.h"

#include "catalogue/zub_filter.h"
#include "foundation/text/zub_string_utils.h"

#include "zub_values_h2_fixture.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// A key is the assembly number and its version separated by a tab: "A\t1" gives "A".
QString NumberOf(const QString &key)
{
    QString number;
    QString version;
    TabSplit(key, number, version);
    return number;
}

// Logs what the walk reports: every processed node as "running>target" with
// "=" for a self-reference, "*" for a cycle and "k" for a known target; the
// assemblies whose rows were read; the cycles as path texts; the errors.
class TRecordingGraph : public TDirectedGraphBaugruppe
{
public:
    QStringList processed;
    QStringList read;
    QStringList cycles;
    QStringList errors;
    // Runs when a node is processed; may raise or abort.
    std::function<void(const TStringDirectedGraphNode &node, bool &abort)> onProcess;

    // IsKnown is asked at the moment of logging, so the same target can appear first without and
    // later with the "k", as in "00010>B" and then "00020>Bk".
    void Log(const TStringDirectedGraphNode &node)
    {
        QString entry = node.RunningNumber + u'>' + NumberOf(node.TargetKey);
        if (node.IsSelfReference())
            entry += u'=';
        if (node.Cycle)
            entry += u'*';
        if (IsKnown(node.TargetKey))
            entry += u'k';
        processed.append(entry);
    }

protected:
    std::unique_ptr<TStringDirectedGraphNode> CreateNode() override;
    std::unique_ptr<TZubRecordsIterator> CreateIterator(const QString &key) override
    {
        // Logged when the rows are requested, so an assembly appears here even if the depth limit
        // then keeps its rows from being visited.
        read.append(NumberOf(key));
        return TDirectedGraphBaugruppe::CreateIterator(key);
    }
    void OnError(
        const QString &message, const QStringList &path, TStringDirectedGraphNode &) override
    {
        // Only the length of the path is kept: an error in a row of the start assembly reads "...
        // at 1".
        errors.append(message + u" at "_s + QString::number(path.size()));
    }
    void OnCycle(const QString &nothing, const QStringList &, TStringDirectedGraphNode &) override
    {
        EXPECT_TRUE(nothing.isEmpty());
        QString text;
        // The path text is taken during the callback, while the graph still stands at the cycle.
        GetPathText(text);
        cycles.append(text);
    }
};

class TRecordingNode : public TDirectedGraphBaugruppeNode
{
public:
    explicit TRecordingNode(TRecordingGraph &graph)
        : m_graph(graph)
    {
    }
    // The base class goes first, then the log, then the test's hook. A node whose hook raises or
    // aborts is therefore already in the log.
    void Process(bool &processed, bool &abort) override
    {
        TDirectedGraphBaugruppeNode::Process(processed, abort);
        m_graph.Log(*this);
        if (m_graph.onProcess)
            m_graph.onProcess(*this, abort);
    }

private:
    TRecordingGraph &m_graph;
};

// Defined down here because it needs the complete TRecordingNode. Through this override the nodes
// the graph creates report back to it.
std::unique_ptr<TStringDirectedGraphNode> TRecordingGraph::CreateNode()
{
    return std::make_unique<TRecordingNode>(*this);
}

class AssemblyGraphH2 : public valuestest::ValuesH2
{
protected:
    // A row of assembly module (version 1) pointing to target (version 1;
    // an empty target points nowhere).
    void Row(const QString &module, const QString &running, const QString &target,
        const QList<std::pair<QString, QString>> &more = {})
    {
        TZubRecord row;
        row.SetValue(u"K_VARI"_s, module);
        row.SetValue(u"K_VER"_s, u"1"_s);
        row.SetValue(u"K_LFDNR"_s, running);
        row.SetValue(u"K_SACH"_s, target);
        // A row without a target has no target version either.
        row.SetValue(u"K_SVER"_s, target.isEmpty() ? QString() : u"1"_s);
        for (const auto &[name, value] : more)
            row.SetValue(name, value);
        dbs.InsertRecord(u"KATALOG"_s, row);
    }
    // An assembly with its head row and rows pointing to the targets.
    void Assembly(const QString &module, const QStringList &targets)
    {
        // The head row has the running number 00000 and points to its own assembly, which the log
        // shows as a self-reference such as "00000>A=".
        Row(module, u"00000"_s, module);
        // Running numbers go up in tens, padded to five digits: the first target gets 00010, the
        // second 00020.
        for (int i = 0; i < targets.size(); ++i)
            Row(module, u"%1"_s.arg((i + 1) * 10, 5, 10, QChar(u'0')), targets[i]);
    }

    void Walk(const QString &start = u"A"_s)
    {
        // Starts as true, so a walk that ends with aborted == false shows that Build has set the
        // flag itself.
        bool abort = true;
        graph.Build(&dbs, start, abort, u"1"_s);
        aborted = abort;
    }

    // The log lists only grow, so a test that walks twice clears those it compares again.
    TRecordingGraph graph;
    bool aborted = false;
};

// A row is logged after everything below its target. A's row 00010 leads into B, whose row 00010
// points back to A and is logged as "A*k" without reading A again. Only then follows "00010>B" and
// last the start node, which has no running number.
TEST_F(AssemblyGraphH2, Cycle_ReportedOnceWithItsPathAndNotFollowed)
{
    Assembly(u"A"_s, { u"B"_s });
    Assembly(u"B"_s, { u"A"_s });
    Walk();
    EXPECT_FALSE(aborted);
    EXPECT_EQ(graph.read, QStringList({ u"A"_s, u"B"_s }));
    EXPECT_EQ(graph.cycles, QStringList({ u"/A/B"_s }));
    EXPECT_EQ(graph.processed,
        QStringList({ u"00000>A="_s, u"00000>B="_s, u"00010>A*k"_s, u"00010>B"_s, u">Ak"_s }))
        << "a cycle's target is skipped from then on";
    EXPECT_TRUE(graph.errors.isEmpty()) << graph.errors.join(u"; "_s).toStdString();
    EXPECT_EQ(graph.SkippedKeys(), QStringList({ u"A\t1"_s }));
}

// B is read once. The second row finds it known and is logged as "00020>Bk" with no rows in
// between. B's own row without a target appears as "00010>" and causes no read.
TEST_F(AssemblyGraphH2, AssemblyUsedTwice_WalkedAtTheFirstRowKnownAtTheSecond)
{
    Assembly(u"A"_s, { u"B"_s, u"B"_s });
    Assembly(u"B"_s, { QString() });
    Walk();
    EXPECT_EQ(graph.read, QStringList({ u"A"_s, u"B"_s }));
    EXPECT_EQ(graph.processed,
        QStringList(
            { u"00000>A="_s, u"00000>B="_s, u"00010>"_s, u"00010>B"_s, u"00020>Bk"_s, u">A"_s }));
    EXPECT_TRUE(graph.cycles.isEmpty());
    EXPECT_EQ(graph.FinishedKeys(), QStringList({ u"A\t1"_s, u"B\t1"_s }));
}

// The start node has depth 0. With limit 0 only that node is processed, yet A's rows are read.
// With limit 1 A's rows are processed and B's rows are read but not visited, so neither "00000>B="
// nor C appears.
TEST_F(AssemblyGraphH2, DepthLimit_StopsVisitsButReadsTheLastLevelsRows)
{
    Assembly(u"A"_s, { u"B"_s });
    Assembly(u"B"_s, { u"C"_s });
    Assembly(u"C"_s, {});

    graph.SetMaxDepth(0);
    Walk();
    EXPECT_EQ(graph.processed, QStringList({ u">A"_s }));
    EXPECT_EQ(graph.read, QStringList({ u"A"_s }));

    graph.processed.clear();
    graph.read.clear();
    graph.SetMaxDepth(1);
    Walk();
    EXPECT_EQ(graph.processed, QStringList({ u"00000>A="_s, u"00010>B"_s, u">A"_s }));
    EXPECT_EQ(graph.read, QStringList({ u"A"_s, u"B"_s }));
    EXPECT_EQ(graph.CurrentDepth(), 0);
}

// Only row 00010 carries K_ART "X", the value the filter rejects with these settings. B, its
// target, must be missing from both lists, while the rows without K_ART pass.
TEST_F(AssemblyGraphH2, DisplayFilter_RejectedRowsAreNeitherVisitedNorDescended)
{
    Row(u"A"_s, u"00000"_s, u"A"_s);
    Row(u"A"_s, u"00010"_s, u"B"_s, { { u"K_ART"_s, u"X"_s } });
    Row(u"A"_s, u"00020"_s, u"C"_s);
    Assembly(u"B"_s, {});
    Assembly(u"C"_s, {});
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"KATALOGK_ART"_s;
    typ->Art = 1;
    typ->FilterLogic = 1;
    typ->FilterAktiv = true;
    typ->FilterValue = QStringList { u"X"_s };
    auto item = std::make_unique<TZubFilterItem>();
    item->Tabelle = u"KATALOG"_s;
    item->Von = u"K_ART"_s;
    // Ownership moves to the type here and to the database's filter in the next line, so neither
    // local pointer can be used afterwards.
    typ->Items.Add(std::move(item));
    dbs.GetFilter()->AddFilterTyp(std::move(typ));
    dbs.GetFilter()->SetEnabled(true);

    graph.SetApplyFilter(true);
    Walk();
    EXPECT_EQ(graph.read, QStringList({ u"A"_s, u"C"_s }));
    EXPECT_EQ(
        graph.processed, QStringList({ u"00000>A="_s, u"00000>C="_s, u"00020>C"_s, u">A"_s }));

    // without the flag the filter is not asked
    graph.SetApplyFilter(false);
    // Only the list of reads is compared after the second walk, so only this one is cleared.
    graph.read.clear();
    Walk();
    EXPECT_EQ(graph.read, QStringList({ u"A"_s, u"B"_s, u"C"_s }));
}

// The sequence numbers 100, 9 and 10 tell a numeric order from a text order: by number the targets
// come as C, D, B, as text they would come as D, B, C. Running numbers give B, C, D. A is first
// both times, although its row has the highest running number.
TEST_F(AssemblyGraphH2, RowOrder_SequenceNumbersFromVersion46RunningNumbersBefore)
{
    Row(u"A"_s, u"00010"_s, u"B"_s, { { u"K_SEQNR"_s, u"100"_s } });
    Row(u"A"_s, u"00020"_s, u"C"_s, { { u"K_SEQNR"_s, u"9"_s } });
    Row(u"A"_s, u"00030"_s, u"D"_s, { { u"K_SEQNR"_s, u"10"_s } });
    // the head row is first whatever its numbers say
    Row(u"A"_s, u"00040"_s, u"A"_s, { { u"K_SEQNR"_s, u"50"_s } });

    TIteratorRecordsOfBaugruppe rows;
    const auto order = [&] {
        // The rows are loaded again on each call, so a database version changed in between takes
        // effect.
        rows.LoadAssemblyRows(dbs, u"A"_s, false, u"1"_s);
        QStringList targets;
        for (bool more = rows.First(); more; more = rows.Next())
            targets.append(rows.Current()->ValueOrEmpty(u"K_SACH"_s));
        return targets;
    };
    EXPECT_EQ(order(), QStringList({ u"A"_s, u"C"_s, u"D"_s, u"B"_s }));
    // 4.5 lies below the limit of 4.6, so the same rows now come by running number.
    m_config.SetDatabaseVersion(4.5);
    EXPECT_EQ(order(), QStringList({ u"A"_s, u"B"_s, u"C"_s, u"D"_s }));

    // the sub-assembly rows counted from 1, the head row not among them
    EXPECT_TRUE(rows.HasHeadRow());
    int position = 0;
    // The rows still have the second order, A, B, C, D. On the head row the call answers false and
    // sets -1. Two steps further it stands on C, the second sub-assembly row.
    rows.First();
    EXPECT_FALSE(rows.GetSubAssemblyPosition(position));
    EXPECT_EQ(position, -1);
    rows.Next();
    rows.Next();
    EXPECT_TRUE(rows.GetSubAssemblyPosition(position));
    EXPECT_EQ(position, 2);
}

// The error belongs to A's row 00010, after B's rows have been processed. It is reported with a
// path of length 1, and the walk continues with row 00020 and C.
TEST_F(AssemblyGraphH2, CallbackFailure_ReportedAndTheWalkGoesOn)
{
    Assembly(u"A"_s, { u"B"_s, u"C"_s });
    Assembly(u"B"_s, {});
    Assembly(u"C"_s, {});
    graph.onProcess = [](const TStringDirectedGraphNode &node, bool &) {
        // Self-references are left out, otherwise B's own head row would raise as well and a
        // second error would be reported.
        if (NumberOf(node.TargetKey) == u"B"_s && !node.IsSelfReference())
            throw QKException(u"kaputt"_s);
    };
    Walk();
    EXPECT_FALSE(aborted);
    EXPECT_EQ(graph.errors, QStringList({ u"Exception: kaputt at 1"_s }));
    EXPECT_EQ(graph.processed,
        QStringList(
            { u"00000>A="_s, u"00000>B="_s, u"00010>B"_s, u"00000>C="_s, u"00020>C"_s, u">A"_s }));
}

// The hook aborts at A's row 00010, which comes after B's rows. Row 00020 and the start node are
// therefore never processed, and C is never read.
TEST_F(AssemblyGraphH2, Abort_StopsTheWalkWithoutTheOpenNodesAfterSteps)
{
    Assembly(u"A"_s, { u"B"_s, u"C"_s });
    Assembly(u"B"_s, {});
    Assembly(u"C"_s, {});
    graph.onProcess = [](const TStringDirectedGraphNode &node, bool &abort) {
        // Matches exactly one row on the way, because B has nothing but its head row 00000.
        if (node.RunningNumber == u"00010"_s)
            abort = true;
    };
    Walk();
    EXPECT_TRUE(aborted);
    EXPECT_EQ(graph.processed, QStringList({ u"00000>A="_s, u"00000>B="_s, u"00010>B"_s }));
    EXPECT_EQ(graph.read, QStringList({ u"A"_s, u"B"_s }));
}

} // namespace
