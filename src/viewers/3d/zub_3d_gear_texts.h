#pragma once

// The smaller rules of the JT, 3D composer and CGM gears: the composer's
// selection texts, its semi-transparency and right-drag rules and render
// size, the CGM viewer's capability by version, the isolating of objects
// with their branches, and the part names of a JT selection event.

#include "viewers/3d/zub_3d_model.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

// --- 3D composer ------------------------------------------------------------------

// The ids joined with "#" and a trailing "#" inside
// <CLitSelection Name="">...</CLitSelection>; an empty list gives the empty
// text.
QString MakeCLitSelection(const QStringList &actorIds);
QString MakeCLitSelectionOf(const QString &actorId);
// The ids of such a text appended to the list (empty pieces name no actor);
// an empty or unreadable text leaves the list alone.
void ParseCLitSelection(const QString &text, QStringList &actorIds);
// An actor's alpha with semi-transparency switched on (divided by 3) or off
// again (multiplied by 3, above 249 becomes 255).
int ComposerAlpha(int alpha, bool semiTransparent);
// A right-button release more than 9 pixels away from its press in x or y
// is a drag that the viewer keeps (no popup menu); without a recorded press
// (x or y not above 0) there is no distance.
bool IsComposerRightDrag(const QPoint &press, const QPoint &release);
// The composer renders at most 1000 × 1000 pixels.
QSize CapComposerRenderSize(const QSize &size);

// --- CGM ------------------------------------------------------------------------

// Hiding, the detail window and the 3D functions need the CGM viewer's
// version 7.1 or later.
bool IsoViewOffersHiding(const QString &viewerVersion);
// Every object of the model whose name equals the name, in tree order (a
// link highlights all of them).
QList<I3DNode *> ObjectsNamed(const I3DModel &model, const QString &name);
// Shows only the branches that lead to the objects: at every level, the
// siblings of the chain's objects are hidden and the chain's objects shown;
// top-level objects stay as they are.
void IsolateObjects(const QList<I3DNode *> &objects);

// --- JT ---------------------------------------------------------------------------

// The part names of a selection event text: split at "~", read from the
// third item up to an item "|"; names that contain "~" are joined again
// until the joined text is a known name; "End_SelectedObjs" is skipped.
QStringList JtPickedNames(const QString &eventText, const QSet<QString> &knownNames);
