#pragma once

// Whether the drawing pages (parts lists, schematics) may print and copy.

class TZubConfig;

// Printing (and copying) is allowed in the authoring edition, else when
// VIEWER\Security\AllowPrint is true (default true); without a configuration
// it is allowed.
bool IsPrintAllowed(TZubConfig *config);
