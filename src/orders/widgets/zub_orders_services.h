#pragma once

// What the orders folder registers at start-up (called by the composition
// root, RegisterProgramServices): the order rules the search results ask for
// every found part, and the order kinds of the order header's kind selector.
void RegisterOrdersServices();
