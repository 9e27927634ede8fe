#pragma once

// The logarithmic zoom slider of the drawing viewer: the slider runs from
// Min (100) to Max (the gear's maximum zoom), both in slider units that equal
// percent at the ends; between them the zoom grows exponentially, so that the
// small zooms get most of the track.

// The zoom in percent for a slider position: Pos = Min gives 100, Pos = Max
// gives Max. 100 for an empty range.
int SliderToZoom(int min, int max, int pos);
// The slider position for a zoom strictly between Min and Max; any other zoom
// comes back unchanged.
int ZoomToSlider(int min, int max, int zoom);
