/*
 * Lists the objects of a model and keeps one provider per viewer kind, through which model files
 * are opened.
 */
#include "viewers/3d/zub_3d_model.h"

#include <QSet>

#include <map>

namespace
{

std::map<int, T3DModelProvider> &Providers()
{
    // Created on the first call, so a provider can be registered even during static
    // initialisation.
    static std::map<int, T3DModelProvider> providers;
    return providers;
}

void CollectNodes(const QList<I3DNode *> &nodes, QList<I3DNode *> &all, QSet<I3DNode *> &seen)
{
    for (I3DNode *node : nodes) {
        // A group used in several places is reached once per use; the set lists it only at its
        // first place and also ends any cycle.
        if (node && !seen.contains(node)) {
            seen.insert(node);
            all.append(node);
            CollectNodes(node->Children(), all, seen);
        }
    }
}

} // namespace

QList<I3DNode *> All3DNodes(const I3DModel &model)
{
    QList<I3DNode *> all;
    QSet<I3DNode *> seen;
    CollectNodes(model.RootGroups(), all, seen);
    return all;
}

void Register3DModelProvider(int viewerKind, T3DModelProvider provider)
{
    if (provider)
        Providers()[viewerKind] = std::move(provider);
    else
        Providers().erase(viewerKind);
}

bool Has3DModelProvider(int viewerKind)
{
    return Providers().count(viewerKind) > 0;
}

std::unique_ptr<I3DModel> Open3DModel(int viewerKind, const QString &fileName)
{
    const auto found = Providers().find(viewerKind);
    if (found == Providers().end())
        return nullptr;
    return found->second(fileName);
}
