#include "viewers/zub_zoom_slider.h"

#include <climits>
#include <cmath>

namespace
{

int Trunc(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

} // namespace

int SliderToZoom(int min, int max, int pos)
{
    if (max <= min)
        return 100;
    const double x = 6.0 * (double(pos) - min) / (double(max) - min) - 3.0;
    const double r = (std::exp(x) - std::exp(-3.0)) / (std::exp(3.0) - std::exp(-3.0));
    return Trunc(100.0 * (1.0 + r * (double(max) / 100.0 - 1.0)));
}

int ZoomToSlider(int min, int max, int zoom)
{
    if (!(min < zoom && zoom < max) || max == 100)
        return zoom;
    const double inner = std::exp(-3.0)
        + (std::exp(3.0) - std::exp(-3.0)) * (double(zoom) - 100.0) / (max - 100.0);
    if (inner <= 0)
        return min;
    return Trunc(min + (double(max) - min) * (std::log(inner) / 3.0 + 1.0) / 2.0);
}
