#pragma once

// The catalogue structure as a directed graph: an assembly's parts-list rows
// (KATALOG) point to sub-assemblies through K_SACH and K_SVER. The walk
// visits every assembly below a start assembly once, in parts-list order
// (head row first, then K_SEQNR from database version 4.6 on, else K_LFDNR),
// reports cycles instead of following them and can apply the display filter.
// A key is number and version joined by a TAB. The assembly export derives
// from these classes and answers OnError and OnCycle.

#include "authoring/zub_directed_graph.h"

class TZubDbs;

// The rows of one assembly, in parts-list order with the head row first.
class TIteratorRecordsOfBaugruppe : public TZubRecordsIterator
{
public:
    bool GetSubAssemblyPosition(int &position) override;
    bool HasHeadRow() override;
    // Reads the assembly's rows (with applyFilter and an active display
    // filter, without the rows it rejects), sorts them and moves the first
    // head row to the front. Failures of the read pass to the caller.
    virtual void LoadAssemblyRows(
        TZubDbs &database, const QString &number, bool applyFilter, const QString &version);
    // The row points to an assembly (K_SACH or K_SVER set) and is no head row.
    bool IsSubAssemblyRow(int index) const;
};

// The rows in parts-list order: K_LFDNR below version 4.6, else K_SEQNR and
// then K_LFDNR, each in natural order; the first head row moved to the front.
void SortAssemblyRows(TZubRecords &rows, double databaseVersion);

class TDirectedGraphBaugruppeNode : public TStringDirectedGraphNode
{
public:
    // Source from K_VARI/K_VER, target from K_SACH/K_SVER, the running number
    // from K_LFDNR, the leaf flag when the target is empty; keeps a copy.
    void LoadFromRecord(const TZubRecord &record) override;
    // The assembly's head row.
    bool IsSelfReference() const override { return SourceKey == TargetKey; }
    // A row with at least one field, or the start node.
    bool IsValid() const override;
};

class TDirectedGraphBaugruppe : public TStringDirectedGraph
{
public:
    TDirectedGraphBaugruppe();

    // Walks from the assembly (number, version) of the database.
    virtual void Build(
        TZubDbs *database, const QString &number, bool &abort, const QString &version);
    void SetApplyFilter(bool flag) { m_applyFilter = flag; }
    bool ApplyFilter() const { return m_applyFilter; }
    TZubDbs *Database() const { return m_database; }

protected:
    // "/" and the number part of every key on the path ("/A100/B200").
    void GetPathText(QString &text) override;
    std::unique_ptr<TStringDirectedGraphNode> CreateNode() override;
    void InitStartNode(TStringDirectedGraphNode &node, const QString &key, bool &abort) override;
    // The assembly's rows; null when they cannot be read (the node then has
    // no children).
    std::unique_ptr<TZubRecordsIterator> CreateIterator(const QString &key) override;

private:
    TZubDbs *m_database = nullptr;
    bool m_applyFilter = false;
};
