#pragma once

// One line of a SEN hotspot file as the program writes it: the four
// coordinates Left, Top, Right and Bottom in five columns each, with leading
// zeros, then the first character of the link type and the link text.
//
// Five columns hold 0 to 99999 only; a coordinate outside (a hotspot dragged
// past the drawing's edge) is clamped to that range, since a longer number
// would shift the line and the hotspot would be lost on reading. The reader
// refuses a line whose columns are no numbers.

#include <QString>

inline constexpr int SenFieldWidth = 5;
inline constexpr int SenCoordinateMin = 0;
inline constexpr int SenCoordinateMax = 99999;

// The line without its line end; clamped is set when a coordinate had to be
// brought into the field's range.
QString FormatSenLine(int left, int top, int right, int bottom, const QString &art,
    const QString &text, bool *clamped = nullptr);
