#pragma once

// What the viewers folder registers at start-up (called by the composition
// root, RegisterProgramServices): the SVG view, the picture export and the
// image worker's services.
void RegisterViewersServices();
