#pragma once

// What the related-information folder registers at start-up: the built-in
// pages of the registry with their page factories, and the embedded views
// the tree-plus-drawing page shows below its tree and beside its parts list.

#include "partslist/widgets/zub_tree_image_view.h"

#include <memory>

void RegisterRelatedInfoServices();

// The view for a place of the tree-plus-drawing page (what the registered
// factory gives): null when no page of the parts-list context is visible
// there.
std::unique_ptr<IZubRelatedInfoEmbed> CreateRelatedInfoEmbedView(
    TZubForm *page, TRelatedInfoPlace place, int displayMode, QWidget *parent);
