#pragma once

// What the database folder registers at start-up (called by the composition
// root, RegisterProgramServices): the drivers, their login and settings
// dialogues, and the H2 jar on the Java VM's class path.
void RegisterDatabaseServices();
