/*
 * Stateless helpers for the composer, CGM and JT viewers: they write and read selection texts,
 * work out alpha values, drags and render sizes, and set object visibility. Only IsolateObjects
 * changes anything beyond its results, namely the visibility of the nodes it walks.
 */
#include "viewers/3d/zub_3d_gear_texts.h"

#include "foundation/io/zub_files.h"

#include <QDomDocument>

#include <algorithm>

using namespace Qt::StringLiterals;

// --- 3D composer ------------------------------------------------------------------

QString MakeCLitSelection(const QStringList &actorIds)
{
    if (actorIds.isEmpty())
        return QString();
    // Every id is followed by a hash sign, the last one too: 12 and 40 become 12#40#. Ids are
    // escaped so that markup characters in them keep the XML readable.
    QString items;
    for (const QString &id : actorIds)
        items += id.toHtmlEscaped() + u'#';
    return u"<CLitSelection Name=\"\">"_s + items + u"</CLitSelection>"_s;
}

QString MakeCLitSelectionOf(const QString &actorId)
{
    return MakeCLitSelection({ actorId });
}

void ParseCLitSelection(const QString &text, QStringList &actorIds)
{
    if (text.isEmpty())
        return;
    QDomDocument document;
    if (!document.setContent(text))
        return;
    const QString content = document.documentElement().text();
    const QStringList pieces = content.split(u'#');
    // The closing hash sign leaves an empty last piece, which is skipped: 12#40# gives 12 and 40.
    // Ids are added to what the caller's list already holds.
    for (const QString &piece : pieces) {
        if (!piece.isEmpty())
            actorIds.append(piece);
    }
}

int ComposerAlpha(int alpha, bool semiTransparent)
{
    if (semiTransparent)
        return alpha / 3;
    // Undoes the division by three: 255 becomes 85 and then 255 again. Division drops the
    // remainder, so results above 249 snap to full opacity: 253 becomes 84, then 252, then 255.
    const int opaque = alpha * 3;
    return opaque > 249 ? 255 : opaque;
}

bool IsComposerRightDrag(const QPoint &press, const QPoint &release)
{
    // A press position of zero or less on either axis never makes a drag. Otherwise 9 pixels still
    // count as a click and 10 as a drag.
    if (press.x() <= 0 || press.y() <= 0)
        return false;
    return std::abs(release.x() - press.x()) > 9 || std::abs(release.y() - press.y()) > 9;
}

QSize CapComposerRenderSize(const QSize &size)
{
    // Each side is capped by itself, so 2000 by 500 becomes 1000 by 500.
    return QSize(std::min(size.width(), 1000), std::min(size.height(), 1000));
}

// --- CGM ------------------------------------------------------------------------

bool IsoViewOffersHiding(const QString &viewerVersion)
{
    return !viewerVersion.isEmpty() && CompareVersions(viewerVersion, u"7.1"_s) >= 0;
}

namespace
{

I3DNode *ParentOf(const I3DNode *node)
{
    const QList<I3DNode *> parents = node->Parents();
    // Where a node has several parents, the first one stands for its place in the tree.
    return parents.isEmpty() ? nullptr : parents.first();
}

} // namespace

QList<I3DNode *> ObjectsNamed(const I3DModel &model, const QString &name)
{
    QList<I3DNode *> found;
    const QList<I3DNode *> all = All3DNodes(model);
    for (I3DNode *node : all) {
        if (node->Name() == name)
            found.append(node);
    }
    return found;
}

void IsolateObjects(const QList<I3DNode *> &objects)
{
    // one chain per object, from the top down to the object
    QList<QList<I3DNode *>> chains;
    int levels = 0;
    for (I3DNode *object : objects) {
        QList<I3DNode *> chain;
        for (I3DNode *node = object; node; node = ParentOf(node))
            chain.prepend(node);
        levels = std::max(levels, int(chain.size()));
        chains.append(chain);
    }
    // All nodes to keep on a level are gathered first, so that two isolated siblings do not hide
    // each other. If S holds A and B, and A holds A1 and A2, isolating A1 hides B on level 1 and
    // A2 on level 2; what lies inside A1 is not touched. An empty list changes nothing.
    for (int level = 0; level < levels; ++level) {
        QList<I3DNode *> kept;
        for (const QList<I3DNode *> &chain : chains) {
            if (level < chain.size())
                kept.append(chain[level]);
        }
        QList<I3DNode *> handledParents;
        for (I3DNode *node : kept) {
            I3DNode *parent = ParentOf(node);
            if (!parent || handledParents.contains(parent))
                continue;
            handledParents.append(parent);
            const QList<I3DNode *> children = parent->Children();
            for (I3DNode *child : children)
                child->SetVisible(kept.contains(child));
        }
    }
}

// --- JT ---------------------------------------------------------------------------

QStringList JtPickedNames(const QString &eventText, const QSet<QString> &knownNames)
{
    const QStringList items = eventText.split(u'~');
    QStringList names;
    qsizetype i = 2;
    while (i < items.size() && items[i] != u"|"_s) {
        QString name = items[i++];
        // A name may itself contain the separator, so pieces are joined until they form a known
        // name: Bolt and M8 become Bolt~M8 if that is known. A name that never matches takes in
        // everything up to the bar.
        while (!knownNames.contains(name) && i < items.size() && items[i] != u"|"_s)
            name += u'~' + items[i++];
        if (name != u"End_SelectedObjs"_s)
            names.append(name);
    }
    return names;
}
