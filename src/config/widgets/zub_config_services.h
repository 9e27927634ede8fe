#pragma once

// What the configuration folder registers at start-up (called by the
// composition root, RegisterProgramServices): the key material of encrypted
// configuration values and section signatures from the installation's key
// file, before any configuration is read.
void RegisterConfigServices();
