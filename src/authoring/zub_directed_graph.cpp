/*
 * Drives a depth-first walk whose meaning lies in the virtual operations of a derived graph. Run
 * makes the start node and hands it to Visit, which checks the depth limit and asks Classify
 * whether the children are to be walked; WalkChildren then calls Visit for each row of the key's
 * iterator. The recursion shares one path list with the target keys of the nodes being walked,
 * while the finished and skipped sets remember keys for the rest of the run. A failure in a node
 * callback is reported but does not itself set the abort flag.
 */
#include "authoring/zub_directed_graph.h"

#include "authoring/authoring_logging.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// The key of an empty number and an empty version.
const QString kEmptyKey = u"\t"_s;

// Runs the callback; a failure goes to the reporter and answers false.
template <class Fn, class Report> bool Guarded(Fn &&callback, Report &&report)
{
    try {
        callback();
        return true;
    } catch (const std::exception &failure) {
        report(failure);
    } catch (...) {
        // The reporter takes a std::exception, so anything else thrown is replaced by one. What
        // the reporter itself throws is not caught here and leaves Guarded.
        report(std::runtime_error("unknown failure"));
    }
    return false;
}

} // namespace

TStringDirectedGraphNode::~TStringDirectedGraphNode() = default;

// ---------------------------------------------------------------------------

TZubRecordsIterator::~TZubRecordsIterator() = default;

void TZubRecordsIterator::AssignRecords(const TZubRecords &records)
{
    m_records.Assign(records);
    m_index = -1;
}

bool TZubRecordsIterator::GetSubAssemblyPosition(int &position)
{
    position = -1;
    return false;
}

bool TZubRecordsIterator::HasHeadRow()
{
    return false;
}

bool TZubRecordsIterator::First()
{
    m_index = 0;
    return m_index < m_records.Count();
}

bool TZubRecordsIterator::Next()
{
    // The cursor stops at Count, so calls after the end go on answering false. Before First it
    // moves from -1 to 0, the first row.
    if (m_index < m_records.Count())
        ++m_index;
    return m_index < m_records.Count();
}

const TZubRecord *TZubRecordsIterator::Current() const
{
    return m_index >= 0 && m_index < m_records.Count() ? m_records.GetRecord(m_index) : nullptr;
}

// ---------------------------------------------------------------------------

TStringDirectedGraph::TStringDirectedGraph() = default;
TStringDirectedGraph::~TStringDirectedGraph() = default;

void TStringDirectedGraph::Clear()
{
    m_finished.clear();
    m_skipped.clear();
    m_path.clear();
}

bool TStringDirectedGraph::IsKnown(const QString &key) const
{
    return m_finished.count(key) > 0 || m_skipped.count(key) > 0;
}

QStringList TStringDirectedGraph::FinishedKeys() const
{
    return QStringList(m_finished.begin(), m_finished.end());
}

QStringList TStringDirectedGraph::SkippedKeys() const
{
    return QStringList(m_skipped.begin(), m_skipped.end());
}

void TStringDirectedGraph::Run(const QString &key, bool &abort)
{
    // Keys left from an earlier run would count as known and cut branches off. The error cascade
    // is not emptied. Failures of CreateNode and InitStartNode are not guarded and reach the
    // caller.
    Clear();
    std::unique_ptr<TStringDirectedGraphNode> start = CreateNode();
    abort = false;
    InitStartNode(*start, key, abort);
    if (abort)
        return;
    m_depth = 0;
    Visit(m_path, *start, abort);
}

void TStringDirectedGraph::GetPathText(QString &text)
{
    text.clear();
    for (const QString &key : std::as_const(m_path))
        text += key + u'\n';
}

void TStringDirectedGraph::DepthChanged(int, int) { }

void TStringDirectedGraph::SetDepth(int depth)
{
    const int old = m_depth;
    m_depth = depth;
    DepthChanged(old, depth);
}

void TStringDirectedGraph::ReportFailure(
    const std::exception &failure, const QStringList &path, TStringDirectedGraphNode &node)
{
    OnError(TranslateW(u"!!Exception:"_s) + u' ' + GetExceptionMessage(failure), path, node);
}

void TStringDirectedGraph::Visit(QStringList &path, TStringDirectedGraphNode &node, bool &abort)
{
    abort = false;
    // The depth is still that of the parent here: 0 for the start node, 1 for its children. A
    // limit of 0 therefore admits the start node alone, a limit of 1 its children too.
    if (m_maxDepth >= 0 && m_depth > m_maxDepth)
        return;
    SetDepth(m_depth + 1);
    if (Classify(path, node, abort) == TClass::Children)
        WalkChildren(path, node, abort);
    SetDepth(m_depth - 1);
}

TStringDirectedGraph::TClass TStringDirectedGraph::Classify(
    const QStringList &path, TStringDirectedGraphNode &node, bool &abort)
{
    const auto report = [&](const std::exception &failure) { ReportFailure(failure, path, node); };
    // The three calls; each answer overwrites the abort flag.
    const auto visitLast = [&] {
        Guarded(
            [&] {
                bool processed = true;
                node.Enter(abort);
                node.Process(processed, abort);
                node.Leave(abort);
            },
            report);
    };
    // The three calls; any of them aborts.
    const auto visitCombined = [&] {
        Guarded(
            [&] {
                bool processed = true;
                bool a = false;
                bool b = false;
                bool c = false;
                node.Enter(a);
                node.Process(processed, b);
                node.Leave(c);
                abort = a || b || c;
            },
            report);
    };

    const QString &target = node.TargetKey;
    if (IsKnown(target)) {
        visitLast();
        return TClass::NoChildren;
    }
    // Tested before the path, so a self-reference is neither reported through OnCycle nor put into
    // the skipped set.
    if (node.IsSelfReference()) {
        visitCombined();
        return TClass::NoChildren;
    }
    bool wants = true;
    if (!Guarded([&] { node.WantsChildren(wants); }, report))
        return TClass::NoChildren;
    if (!wants) {
        // The empty key may stand in many unrelated rows. Once in the skipped set it would be
        // known, and later rows with it would be entered and processed without being asked.
        if (target != kEmptyKey)
            m_skipped.insert(target);
        return TClass::NoChildren;
    }
    // For A -> B -> A the path is A, B when the second A arrives. A then joins the skipped set, so
    // a further edge to A counts as known and the cycle is reported once.
    if (path.contains(target)) {
        node.Cycle = true;
        m_skipped.insert(target);
        visitLast();
        Guarded([&] { OnCycle(QString(), path, node); }, report);
        return TClass::NoChildren;
    }
    if (node.Leaf) {
        visitCombined();
        return TClass::NoChildren;
    }
    return TClass::Children;
}

void TStringDirectedGraph::WalkChildren(
    QStringList &path, TStringDirectedGraphNode &node, bool &abort)
{
    const QStringList pathBefore = path;
    const auto report = [&](const std::exception &failure) { ReportFailure(failure, path, node); };

    // Before the children.
    Guarded(
        [&] {
            node.Enter(abort);
            if (!abort && m_preOrder) {
                bool processed = true;
                node.Process(processed, abort);
                // The children are still walked, but the key is known from here on, so an edge
                // back to it is no longer reported as a cycle.
                if (!processed)
                    m_skipped.insert(node.TargetKey);
            }
        },
        report);
    bool skip = false;
    // Leaves before the key is remembered as finished, so another edge to it is classified afresh.
    if (!Guarded([&] { node.SkipChildren(skip); }, report) || skip)
        return;

    // The children; the path and the depth come back whatever happens below.
    const int depth = m_depth;
    std::unique_ptr<TZubRecordsIterator> iterator;
    std::unique_ptr<TStringDirectedGraphNode> child;
    try {
        path.append(node.TargetKey);
        iterator = CreateIterator(node.TargetKey);
        // One object serves all rows, so LoadFromRecord has to renew whatever depends on the row,
        // including the Cycle flag that Classify sets.
        child = CreateNode();
        child->Iterator = iterator.get();
        if (iterator) {
            for (bool more = iterator->First(); more && !abort; more = iterator->Next()) {
                child->LoadFromRecord(*iterator->Current());
                Visit(path, *child, abort);
            }
        }
        path = pathBefore;
        // The child goes first because it holds a plain pointer to the iterator.
        child.reset();
        iterator.reset();
        if (!abort) {
            Guarded(
                [&] {
                    if (m_preOrder) {
                        node.Leave(abort);
                    } else {
                        bool processed = true;
                        node.Process(processed, abort);
                        if (!processed)
                            m_skipped.insert(node.TargetKey);
                    }
                },
                report);
        }
        // Remembered only after the children: earlier, an edge back to this key would count as
        // known and never reach the path check.
        if (m_rememberFinished)
            m_finished.insert(node.TargetKey);
    } catch (const std::exception &failure) {
        path = pathBefore;
        // An exception that leaves a nested Visit skips its step back, so the depth is set to the
        // value saved before the children.
        if (m_depth != depth)
            SetDepth(depth);
        ReportFailure(failure, path, node);
    }
}
