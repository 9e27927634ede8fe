#pragma once

// What the user-interface folder registers at start-up (called by the
// composition root, RegisterProgramServices).
void RegisterUiServices();
