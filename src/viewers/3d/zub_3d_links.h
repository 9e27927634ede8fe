#pragma once

// How the 3D gears tie the groups of a model to the drawing's hotspot links:
// the link key of an object, the selection string that describes an object
// in a hotspot's extra info, the list of the model's groups with their paths,
// and the bindings of links to groups with the walks up the tree that a pick
// or a hover needs.

#include "viewers/3d/zub_3d_model.h"
#include "viewers/zub_link_source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// --- link keys ------------------------------------------------------------------

// A name cut at its "%" suffix: when the first "%" stands at position p
// (counting from 1) and p is at least 3, the first p - 2 characters
// ("A4711_%3" gives "A4711"); otherwise the whole name.
QString NameLinkKey(const QString &name);
// The key before the regular-expression step: the custom property of the
// link source's section and key when both are set, else the name's key.
QString LinkKeyBeforeRegEx(const I3DNode &node, const TLinkSource &source);
// The regular-expression step: with an expression, the text of the link
// source's match group; empty when the expression does not match or is
// invalid. Without an expression the key stays.
QString ApplyLinkRegEx(const QString &key, const TLinkSource &source);
// The full link key of an object.
QString MatchedLinkKey(const I3DNode &node, const TLinkSource &source);

// --- the selection string ---------------------------------------------------------

// "XVL2:" when the link source takes keys from a custom property, else
// "XVL1:"; then CR "Path=" and the path (names joined by line feeds), CR
// "Value=" and the key before the regular-expression step. The drawing view
// base reads the Path and Value lines back.
QString MakeSelectionString(const TLinkSource &source, const QString &path, const QString &value);

// --- groups with their paths ------------------------------------------------------

struct TGroupWithPath {
    I3DNode *Group = nullptr;
    QString Path;
    bool KeyCached = false;
    QString Key; // before the regular-expression step
    bool MatchedKeyCached = false;
    QString MatchedKey;
};

// Which groups of a collection are listed.
enum class TGroupListRule {
    // The legacy XVL gear: a group of a collection with a single group (a
    // wrapper level) only with the link source's LinkTopLevel.
    SingleOnlyWithTopLevel,
    // Every group (the newer XVL gear).
    EveryGroup,
    // The JT part tree: once a collection of two or more parts was met, every
    // level below counts and is listed; single parts above the first
    // branching are listed only with LinkTopLevel. Keys come from the custom
    // property named by the link source's Key alone.
    JtPartTree,
};

class TGroupsWithPath
{
public:
    void Add(I3DNode *group, const QString &path);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    I3DNode *GetGroup(int index) const { return m_items[size_t(index)].Group; }
    QString GetPath(int index) const { return m_items[size_t(index)].Path; }
    TGroupWithPath &Item(int index) { return m_items[size_t(index)]; }

    // The item's key and full key, computed on first use.
    QString Key(int index, const TLinkSource &source);
    QString MatchedKey(int index, const TLinkSource &source);

    // Walks the root groups down to the link source's import level (at least
    // 1): a collection of two or more groups uses up one level, a single
    // group does not.
    void Build(const QList<I3DNode *> &roots, const TLinkSource &source, TGroupListRule rule);

private:
    void Walk(const QList<I3DNode *> &groups, const QString &path, int depth,
        const TLinkSource &source, TGroupListRule rule);
    void WalkJt(const QList<I3DNode *> &parts, const QString &path, bool record, int depth,
        const TLinkSource &source);

    TGroupListRule m_rule = TGroupListRule::SingleOnlyWithTopLevel;

    std::vector<TGroupWithPath> m_items;
};

// Splits a path at line feeds; an empty path has no names.
QStringList SplitObjectPath(const QString &path);

// --- bindings ---------------------------------------------------------------------

// One group bound to one hotspot link of the view (by the link's index).
struct T3DLinkBinding {
    I3DNode *Object = nullptr;
    int Link = -1;
    QString Key;
    QString ExtInfo;
};

// One row of the hotspot sources a model offers.
struct T3DHotspotSource {
    QString Key;
    QString ExtInfo;
    int Position = 0;
};

// How a link finds its groups.
enum class TLinkBindRule {
    // Every listed group whose key equals the link's Value and whose path
    // equals its Path (the legacy XVL gear).
    KeyAndPath,
    // The listed group named by the last name of the link's Path; a Path of a
    // single name binds nothing (the newer XVL gear).
    LastPathName,
    // Every object of the model named like the link's Value (the CGM gear:
    // a link highlights all objects of that name).
    ValueName,
};

class T3DLinkBinder
{
public:
    void SetLinkSource(const TLinkSource &source) { m_source = source; }
    const TLinkSource &LinkSource() const { return m_source; }
    void SetRules(TGroupListRule listRule, TLinkBindRule bindRule);

    // Forgets the groups and the bindings (a new model).
    void Reset();
    void ClearBindings() { m_bindings.clear(); }

    // The model's groups, listed on first need.
    TGroupsWithPath &Groups(const I3DModel &model);

    // Binds the link to its groups, unless a binding with the same key and
    // extra info exists already. Path and value come from the extra info.
    // The number of new bindings.
    int AddLink(const I3DModel &model, int link, const QString &key, const QString &extInfo,
        const QString &path, const QString &value);

    const std::vector<T3DLinkBinding> &Bindings() const { return m_bindings; }
    // The first binding of the object, or none.
    const T3DLinkBinding *FindBinding(const I3DNode *node) const;
    bool IsBound(const I3DNode *node) const { return FindBinding(node) != nullptr; }
    // The bindings whose link key is in the list, in binding order.
    std::vector<T3DLinkBinding> BindingsOfKeys(
        const QStringList &keys, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const;

    // The bound group a hover over the object means: the object itself when
    // it is a bound group, else up from its group through single parents
    // while unbound; none when a group has no parent or several.
    I3DNode *BoundAncestor(I3DNode *node) const;
    // The bound group a pick on the object along its path (names joined by
    // line feeds) means, walking up through parents named by the path; the
    // remaining path is handed back (empty without a result).
    I3DNode *FindBoundObject(I3DNode *node, QString &path) const;

    // One row per listed group with a non-empty full key, in list order.
    QList<T3DHotspotSource> HotspotSources(const I3DModel &model);
    // The listed groups whose full key equals the key.
    QList<I3DNode *> GroupsOfKey(const I3DModel &model, const QString &key);

private:
    I3DNode *Walk(I3DNode *group, QStringList &names) const;

    TLinkSource m_source;
    TGroupListRule m_listRule = TGroupListRule::SingleOnlyWithTopLevel;
    TLinkBindRule m_bindRule = TLinkBindRule::KeyAndPath;
    TGroupsWithPath m_groups;
    bool m_groupsBuilt = false;
    std::vector<T3DLinkBinding> m_bindings;
};
