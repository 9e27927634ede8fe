#pragma once

// What the related-information folder registers at start-up: the built-in
// pages of the registry with their page factories, the embedded views the
// tree-plus-drawing page shows below its tree and beside its parts list, and
// the part history the search forms offer when a material number finds
// nothing.

#include "partslist/widgets/zub_tree_image_view.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

void RegisterRelatedInfoServices();

// The view for a place of the tree-plus-drawing page (what the registered
// factory gives): null when no page of the parts-list context is visible
// there.
std::unique_ptr<IZubRelatedInfoEmbed> CreateRelatedInfoEmbedView(
    TZubForm *page, TRelatedInfoPlace place, int displayMode, QWidget *parent);

// The search forms' part history: the chooser of newer (or older) parts of
// the material, for the nearest program form up from the owner. A number
// given without a version is asked about in the version the history knows.
// True with the (K_MATNR, K_MVER) pairs the user chose.
bool OfferPartHistory(QWidget *owner, const QString &matNr, const QString &mVer, bool newer,
    QList<std::pair<QString, QString>> &confirmed);
