#pragma once

// What the orders folder registers at start-up (called by the composition
// root, RegisterProgramServices): the order rules the search results ask for
// every found part.
void RegisterOrdersServices();
