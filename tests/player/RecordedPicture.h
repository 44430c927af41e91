#pragma once
// The recording device's draws turned into pixels in the test, so that a test
// can measure what a player would see: triangles through the recorded
// transforms and viewport, textures sampled at the nearest texel from their
// uploaded pixels, the texture stage and alpha blending as the device
// applies them. Points and lines are left out.
#include "platform/null/RecordingDevice.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class RecordedPicture {
public:
    // A picture of `w` x `h` filled with `argb`, of the back buffer seen at
    // `scale` (0.5: every other pixel of every other row).
    RecordedPicture(int w, int h, uint32_t argb, float scale = 1.0f);

    // Paints the rectangle from (x, y), w x h, with `argb` (clipped).
    void fill(int x, int y, int w, int h, uint32_t argb);
    // Draws the device's draw calls from index `firstCall` of its calls on.
    void drawCalls(const platform::RecordingDevice& device, size_t firstCall);

    // Red, green and blue of a pixel, 0 to 1.
    const std::array<float, 3>& at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
    // Opaque ARGB pixels, rows top to bottom.
    std::vector<uint32_t> argb() const;

    const int width, height;
    const float scale;

private:
    std::vector<std::array<float, 3>> rgb;
};

// How much of what lies under the draws shows through them, per pixel of a
// `width` x `height` picture at `scale` (0 hidden to 1 untouched), rows top
// to bottom: the draws over black and over white, the difference of their
// green channels.
std::vector<double> seeThrough(const platform::RecordingDevice& device, size_t firstCall, int width, int height,
                               float scale = 1.0f);
