#pragma once

// What the related-information folder registers at start-up: the built-in
// pages of the registry with their page factories, and the embedded views
// the tree-plus-drawing page shows below its tree and beside its parts list.
void RegisterRelatedInfoServices();
