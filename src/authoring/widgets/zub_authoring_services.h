#pragma once

// What the authoring folder registers at start-up (called by the composition
// root, RegisterProgramServices): what the field editors ask of the catalogue
// editing, and the picture edits' dialogue.
void RegisterAuthoringServices();
