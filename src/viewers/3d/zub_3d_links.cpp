/*
 * Ties the groups of a model to hotspot links. T3DLinkBinder lists the groups once through
 * TGroupsWithPath, which keeps them with their paths and works out their keys on demand.
 * HotspotSources turns that list into keys and selection strings; AddLink takes the path and value
 * of such a string and stores the bindings it finds. The lookups for picks and hovers read only
 * these bindings, so links must be added first. List and bindings hold plain node pointers, so
 * neither may be used once the model is gone; Reset drops both.
 */
#include "viewers/3d/zub_3d_links.h"

#include "viewers/3d/zub_3d_gear_texts.h"

#include "catalogue/zub_data_types.h"

using namespace Qt::StringLiterals;

// --- link keys ------------------------------------------------------------------

QString NameLinkKey(const QString &name)
{
    // The character before the percent sign is dropped as well: "AB_%12" has percent 3 and gives
    // "AB". Without a percent sign indexOf gives -1, the test reads 0 >= 3 and the whole name
    // stays.
    const qsizetype percent = name.indexOf(u'%');
    // percent is the zero-based index: the position counted from 1 is one more
    if (percent + 1 >= 3)
        return name.left(percent - 1);
    return name;
}

QString LinkKeyBeforeRegEx(const I3DNode &node, const TLinkSource &source)
{
    if (!source.Section.isEmpty() && !source.Key.isEmpty())
        return node.CustomProperty(source.Section, source.Key);
    return NameLinkKey(node.Name());
}

QString ApplyLinkRegEx(const QString &key, const TLinkSource &source)
{
    if (source.RegExValue.isEmpty())
        return key;
    return RegExMatchGroup(source.RegExValue, key, source.RegExGroup, false);
}

QString MatchedLinkKey(const I3DNode &node, const TLinkSource &source)
{
    return ApplyLinkRegEx(LinkKeyBeforeRegEx(node, source), source);
}

// --- the selection string ---------------------------------------------------------

QString MakeSelectionString(const TLinkSource &source, const QString &path, const QString &value)
{
    // This is the same test as in LinkKeyBeforeRegEx, so the two must change together. A section
    // without a key, or a key without a section, counts as a link by name.
    const bool customProperty = !source.Section.isEmpty() && !source.Key.isEmpty();
    return (customProperty ? u"XVL2:"_s : u"XVL1:"_s) + u"\rPath="_s + path + u"\rValue="_s + value;
}

// --- groups with their paths ------------------------------------------------------

void TGroupsWithPath::Add(I3DNode *group, const QString &path)
{
    TGroupWithPath item;
    item.Group = group;
    item.Path = path;
    m_items.push_back(std::move(item));
}

// A key once computed is returned whatever source a later call passes, until the list is rebuilt.
// The flag marks it as computed because an empty key is a valid result too.
QString TGroupsWithPath::Key(int index, const TLinkSource &source)
{
    TGroupWithPath &item = Item(index);
    if (!item.KeyCached) {
        if (!item.Group)
            item.Key.clear();
        else if (m_rule == TGroupListRule::JtPartTree)
            item.Key = source.Key.isEmpty() ? item.Group->Name()
                                            : item.Group->CustomProperty(QString(), source.Key);
        else
            item.Key = LinkKeyBeforeRegEx(*item.Group, source);
        item.KeyCached = true;
    }
    return item.Key;
}

QString TGroupsWithPath::MatchedKey(int index, const TLinkSource &source)
{
    TGroupWithPath &item = Item(index);
    if (!item.MatchedKeyCached) {
        item.MatchedKey = ApplyLinkRegEx(Key(index, source), source);
        item.MatchedKeyCached = true;
    }
    return item.MatchedKey;
}

void TGroupsWithPath::Build(
    const QList<I3DNode *> &roots, const TLinkSource &source, TGroupListRule rule)
{
    Clear();
    m_rule = rule;
    // Only Walk gets the import level raised to at least 1. In the JT tree a level of 0 lists
    // nothing from the first branching down.
    if (rule == TGroupListRule::JtPartTree)
        WalkJt(roots, QString(), false, source.ImportLevel, source);
    else
        Walk(roots, QString(), std::max(source.ImportLevel, 1), source, rule);
}

void TGroupsWithPath::WalkJt(const QList<I3DNode *> &parts, const QString &prefix, bool record,
    int depth, const TLinkSource &source)
{
    // Passed by value, record stays set for everything below this collection but does not reach
    // other branches. With import level 1 and a single root holding A and B, the root keeps rest 1
    // and needs LinkTopLevel to be listed, A and B get rest 0 and are listed, and their children
    // get -1 and are not.
    if (parts.size() > 1)
        record = true;
    for (I3DNode *part : parts) {
        if (!part)
            continue;
        const QString path = prefix.isEmpty() ? part->Name() : prefix + u'\n' + part->Name();
        const int rest = record ? depth - 1 : depth;
        if (rest >= 0 && (record || source.LinkTopLevel))
            Add(part, path);
        // the whole tree is walked; rows stop at the depth
        WalkJt(part->Children(), path, record, rest, source);
    }
}

void TGroupsWithPath::Walk(const QList<I3DNode *> &groups, const QString &parentPath, int depth,
    const TLinkSource &source, TGroupListRule rule)
{
    // With import level 1 a single root leaves depth at 1, so its groups are visited; if there are
    // two of them, depth falls to 0 and the walk ends there. A chain of single groups uses up no
    // level and is followed to its end.
    const bool several = groups.size() >= 2;
    if (several)
        --depth;
    for (I3DNode *group : groups) {
        if (!group)
            continue;
        const QString path
            = parentPath.isEmpty() ? group->Name() : parentPath + u'\n' + group->Name();
        if (rule == TGroupListRule::EveryGroup || several || source.LinkTopLevel)
            Add(group, path);
        if (depth > 0)
            Walk(group->Children(), path, depth, source, rule);
    }
}

QStringList SplitObjectPath(const QString &path)
{
    // Splitting an empty text would give one empty name, which the walk up the tree would take for
    // a path element.
    return path.isEmpty() ? QStringList() : path.split(u'\n');
}

// --- bindings ---------------------------------------------------------------------

void T3DLinkBinder::SetRules(TGroupListRule listRule, TLinkBindRule bindRule)
{
    m_listRule = listRule;
    m_bindRule = bindRule;
}

void T3DLinkBinder::Reset()
{
    m_groups.Clear();
    m_groupsBuilt = false;
    m_bindings.clear();
}

// The model matters only on the first call after Reset; later calls return the existing list even
// for another model.
TGroupsWithPath &T3DLinkBinder::Groups(const I3DModel &model)
{
    if (!m_groupsBuilt) {
        m_groups.Build(model.RootGroups(), m_source, m_listRule);
        m_groupsBuilt = true;
    }
    return m_groups;
}

int T3DLinkBinder::AddLink(const I3DModel &model, int link, const QString &key,
    const QString &extInfo, const QString &path, const QString &value)
{
    // The link index plays no part here: a second link with the same key and extra info binds
    // nothing. A link that found no group has left no binding, so it is searched for again.
    for (const T3DLinkBinding &binding : m_bindings) {
        if (binding.Key == key && binding.ExtInfo == extInfo)
            return 0;
    }
    TGroupsWithPath &groups = Groups(model);
    int added = 0;
    const auto bind = [&](I3DNode *group) {
        m_bindings.push_back({ group, link, key, extInfo });
        ++added;
    };
    if (m_bindRule == TLinkBindRule::ValueName) {
        const QList<I3DNode *> named = ObjectsNamed(model, value);
        for (I3DNode *node : named)
            bind(node);
        return added;
    }
    if (m_bindRule == TLinkBindRule::LastPathName) {
        const qsizetype feed = path.lastIndexOf(u'\n');
        if (feed < 0)
            return 0;
        // For a path of A and B this is "B"; the groups above it are not compared, and the first
        // listed group of that name wins.
        const QString name = path.mid(feed + 1);
        for (int i = 0; i < groups.Count(); ++i) {
            if (groups.GetGroup(i)->Name() == name) {
                bind(groups.GetGroup(i));
                break;
            }
        }
        return added;
    }
    for (int i = 0; i < groups.Count(); ++i) {
        // A link without extra info compares with an empty Value and Path
        // like any other.
        if (groups.Key(i, m_source) == value && groups.GetPath(i) == path)
            bind(groups.GetGroup(i));
    }
    return added;
}

// The pointer leads into the binding list, so it must not be kept across AddLink, ClearBindings or
// Reset.
const T3DLinkBinding *T3DLinkBinder::FindBinding(const I3DNode *node) const
{
    if (!node)
        return nullptr;
    for (const T3DLinkBinding &binding : m_bindings) {
        if (binding.Object == node)
            return &binding;
    }
    return nullptr;
}

std::vector<T3DLinkBinding> T3DLinkBinder::BindingsOfKeys(
    const QStringList &keys, Qt::CaseSensitivity cs) const
{
    std::vector<T3DLinkBinding> found;
    for (const T3DLinkBinding &binding : m_bindings) {
        if (keys.contains(binding.Key, cs))
            found.push_back(binding);
    }
    return found;
}

I3DNode *T3DLinkBinder::BoundAncestor(I3DNode *node) const
{
    if (!node)
        return nullptr;
    I3DNode *group = node;
    if (!group->IsGroup()) {
        const QList<I3DNode *> owners = group->Parents();
        group = owners.isEmpty() ? nullptr : owners.first();
    }
    while (group && !IsBound(group)) {
        const QList<I3DNode *> parents = group->Parents();
        // With several parents nothing tells which use of the group is meant, so the search gives
        // up instead of choosing one.
        group = parents.size() == 1 ? parents.first() : nullptr;
    }
    return group;
}

// Climbs from the group, using up names from the end of the path; the names choose among several
// parents, which BoundAncestor cannot do. For the path A, B, C with only B bound, a walk from C
// drops "C", matches and drops "B", and returns B with "A" left over.
I3DNode *T3DLinkBinder::Walk(I3DNode *group, QStringList &names) const
{
    if (IsBound(group))
        return group;
    if (!names.isEmpty() && group->Name() == names.last())
        names.removeLast();
    const QList<I3DNode *> parents = group->Parents();
    for (I3DNode *parent : parents) {
        if (!names.isEmpty() && parent && parent->Name() == names.last()) {
            names.removeLast();
            if (I3DNode *found = Walk(parent, names))
                return found;
        }
    }
    return nullptr;
}

I3DNode *T3DLinkBinder::FindBoundObject(I3DNode *node, QString &path) const
{
    QStringList names = SplitObjectPath(path);
    // The path is both input and result: it is cleared before the first early return, so a failed
    // search hands back an empty one.
    path.clear();
    if (!node)
        return nullptr;
    I3DNode *start = node;
    if (!node->IsGroup()) {
        if (!names.isEmpty() && names.last() == node->Name())
            names.removeLast();
        const QList<I3DNode *> owners = node->Parents();
        start = owners.isEmpty() ? nullptr : owners.first();
    }
    if (!start)
        return nullptr;
    I3DNode *found = Walk(start, names);
    if (found)
        path = names.join(u'\n');
    return found;
}

QList<T3DHotspotSource> T3DLinkBinder::HotspotSources(const I3DModel &model)
{
    TGroupsWithPath &groups = Groups(model);
    QList<T3DHotspotSource> rows;
    for (int i = 0; i < groups.Count(); ++i) {
        const QString matched = groups.MatchedKey(i, m_source);
        // Groups without a full key are skipped but still counted, so Position is the index in the
        // group list and not the row number.
        if (!matched.isEmpty())
            rows.append({ matched,
                MakeSelectionString(m_source, groups.GetPath(i), groups.Key(i, m_source)), i });
    }
    return rows;
}

QList<I3DNode *> T3DLinkBinder::GroupsOfKey(const I3DModel &model, const QString &key)
{
    TGroupsWithPath &groups = Groups(model);
    QList<I3DNode *> found;
    for (int i = 0; i < groups.Count(); ++i) {
        if (groups.MatchedKey(i, m_source) == key)
            found.append(groups.GetGroup(i));
    }
    return found;
}
