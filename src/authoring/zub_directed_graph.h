#pragma once

// A depth-first walk over a directed graph whose nodes are text keys, with
// cycle detection and a depth limit. Each edge of the walk is a node object
// made from a row; a row iterator gives the children of a key. The walk
// reports what it meets through virtual operations: a derived graph decides
// what a visit does, the graph itself writes nothing.
//
// Classification of a node, first rule that applies: a target already
// finished or skipped (known) is entered, processed and left without
// children; so is a self-reference; a node that wants no children puts its
// target into the skipped list; a target already on the current path closes
// a cycle (reported through OnCycle, not followed); a leaf is entered,
// processed and left; everything else has its children walked. So every key
// is walked at most once, and a cycle ends its branch, never the walk.
//
// Failures inside a node's callbacks and inside the walk of its children go
// to OnError with "!!Exception:" and the message; the walk goes on with the
// next sibling.

#include "ui/zub_error_cascade.h"

#include "model/zub_record.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <set>

class TZubRecordsIterator;

// One edge of the walk, from the node that contains it to the node it points
// to. A child node object is loaded anew for each row.
class TStringDirectedGraphNode
{
public:
    virtual ~TStringDirectedGraphNode();

    bool Leaf = false; // the row points to nothing
    bool Start = false; // the start node of a walk
    bool Cycle = false; // the target was found on the current path
    QString RunningNumber;
    QString SourceKey;
    QString TargetKey;
    TZubRecordsIterator *Iterator = nullptr; // the iterator that produced the node

    virtual void LoadFromRecord(const TZubRecord &record) = 0;
    virtual void WantsChildren(bool &flag) { flag = true; }
    virtual void SkipChildren(bool &flag) { flag = false; }
    virtual void Process(bool &processed, bool &abort)
    {
        processed = true;
        abort = false;
    }
    virtual void Enter(bool &abort) { abort = false; }
    virtual void Leave(bool &abort) { abort = false; }
    virtual bool IsValid() const { return true; }
    virtual bool IsSelfReference() const = 0;

    // The copy of the row the node was made from; null for the start node.
    const TZubRecord *GetRecord() const { return m_record.get(); }
    // Replaces (and frees) the row held before.
    void SetRecord(std::unique_ptr<TZubRecord> record) { m_record = std::move(record); }

private:
    std::unique_ptr<TZubRecord> m_record;
};

// A cursor over a record list (a copy of its own).
class TZubRecordsIterator
{
public:
    virtual ~TZubRecordsIterator();

    // The iterator's list becomes a copy of the records; the cursor goes
    // before the first.
    virtual void AssignRecords(const TZubRecords &records);
    // For a current row that counts as a sub-assembly row: its position
    // among those rows, counted from 1. Base: -1 and false.
    virtual bool GetSubAssemblyPosition(int &position);
    // Some row is the head row. Base: false.
    virtual bool HasHeadRow();

    // The cursor: First and Next move and answer whether a row is current.
    bool First();
    bool Next();
    const TZubRecord *Current() const;
    int Index() const { return m_index; }
    int Count() const { return m_records.Count(); }
    const TZubRecords &Records() const { return m_records; }

protected:
    TZubRecords m_records;
    int m_index = -1;
};

class TStringDirectedGraph
{
public:
    TStringDirectedGraph();
    virtual ~TStringDirectedGraph();
    TStringDirectedGraph(const TStringDirectedGraph &) = delete;
    TStringDirectedGraph &operator=(const TStringDirectedGraph &) = delete;

    // Empties the finished, skipped and path lists.
    void Clear();
    // -1: no limit.
    void SetMaxDepth(int depth) { m_maxDepth = depth; }
    int MaxDepth() const { return m_maxDepth; }
    void SetRememberFinished(bool flag) { m_rememberFinished = flag; }
    // Walks from the key.
    void Run(const QString &key, bool &abort);

    TQKErrorCascade &Errors() { return m_errors; }
    int CurrentDepth() const { return m_depth; }
    bool IsKnown(const QString &key) const;
    // Sorted.
    QStringList FinishedKeys() const;
    QStringList SkippedKeys() const;

protected:
    virtual void Visit(QStringList &path, TStringDirectedGraphNode &node, bool &abort);
    // The path list, one key a line.
    virtual void GetPathText(QString &text);
    virtual std::unique_ptr<TStringDirectedGraphNode> CreateNode() = 0;
    virtual void InitStartNode(TStringDirectedGraphNode &node, const QString &key, bool &abort) = 0;
    // Null when the key has no children to offer.
    virtual std::unique_ptr<TZubRecordsIterator> CreateIterator(const QString &key) = 0;
    virtual void OnError(
        const QString &message, const QStringList &path, TStringDirectedGraphNode &node)
        = 0;
    // The first argument is always empty.
    virtual void OnCycle(
        const QString &nothing, const QStringList &path, TStringDirectedGraphNode &node)
        = 0;
    virtual void DepthChanged(int oldDepth, int newDepth);

    const QStringList &Path() const { return m_path; }

    bool m_preOrder = false; // process a node before its children
    TQKErrorCascade m_errors;

private:
    enum class TClass { NoChildren, Children };
    TClass Classify(const QStringList &path, TStringDirectedGraphNode &node, bool &abort);
    void WalkChildren(QStringList &path, TStringDirectedGraphNode &node, bool &abort);
    void ReportFailure(
        const std::exception &failure, const QStringList &path, TStringDirectedGraphNode &node);
    void SetDepth(int depth);

    bool m_rememberFinished = true;
    int m_maxDepth = -1;
    int m_depth = 0;
    std::set<QString> m_finished;
    std::set<QString> m_skipped;
    QStringList m_path;
};
