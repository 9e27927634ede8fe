#pragma once

// What the documents folder registers at start-up (called by the composition
// root, RegisterProgramServices): the document server's access for the
// drawing views, and the document pool's copy with referenced files.
void RegisterDocumentsServices();
