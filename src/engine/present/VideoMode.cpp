#include "engine/present/VideoMode.h"

#include "engine/core/SystemUtils.h"

#include <cmath>

namespace {

struct AspectClass {
    double value;
    int numerator, denominator;
};

// Tried in this order; the values are the ones people round the ratios to.
constexpr AspectClass aspectClasses[] = {
    {1.25, 5, 4}, {1.33, 4, 3}, {1.5, 3, 2}, {1.6, 16, 10}, {1.66, 5, 3}, {1.77, 16, 9},
};

} // namespace

VideoMode::VideoMode(int w, int h) : width(w), height(h)
{
    numerator = width;
    denominator = height;
    if (height <= 0)
        return; // no ratio; the platform never lists such a size
    const float r = static_cast<float>(width) / static_cast<float>(height);
    const double tolerance = 0.01f;
    for (const AspectClass& c : aspectClasses) {
        if (std::fabs(static_cast<double>(r) - c.value) < tolerance) {
            numerator = c.numerator;
            denominator = c.denominator;
            return;
        }
    }
    const int n = width / height;
    if (std::fabs(r - static_cast<float>(n)) < 0.01f) {
        numerator = n;
        denominator = 1;
    }
}

std::wstring VideoMode::getText() const
{
    if (numerator == width)
        return format(L"%dx%d", width, height);
    return format(L"%dx%d (%d:%d)", width, height, numerator, denominator);
}
