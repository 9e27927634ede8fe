#pragma once

// What the schematics folder registers at start-up (called by the
// composition root, RegisterProgramServices): the document links list of a
// schematic part's material.
void RegisterSchematicsServices();
