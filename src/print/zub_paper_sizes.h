#pragma once

// The paper sizes of the Windows paper codes that page formats and printer
// settings carry (1 Letter, 8 A3, 9 A4, 256 a size of the user's own), in
// tenth-millimetres.

// Paper codes with a meaning of their own.
inline constexpr int PaperNone = -1;
inline constexpr int PaperA3 = 8;
inline constexpr int PaperA4 = 9;
inline constexpr int PaperUser = 256;

// Width and height of the codes 1 to 118, in the orientation of the code's
// definition (rotated and transverse codes are landscape); any other code
// leaves both unchanged and gives false.
bool GetPaperSize(int code, int &width, int &height);
