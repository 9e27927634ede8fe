#pragma once

// What the controls folder registers at start-up (called by the composition
// root, RegisterProgramServices): the progress window of table conversions
// and the filter dialogue's services.
void RegisterControlsServices();
