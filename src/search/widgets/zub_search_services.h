#pragma once

// What the search folder registers at start-up (called by the composition
// root, RegisterProgramServices): the full-text jar on the Java VM's class
// path, the page configuration's editors and the documentation search's
// chapter picker.
void RegisterSearchServices();
