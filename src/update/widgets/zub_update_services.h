#pragma once

// What the update folder registers for the running program: the progress
// dialog that transfers show while they run.

void RegisterUpdateServices();
