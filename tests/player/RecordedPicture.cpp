/*
 * Rasterises the recording device's accepted draw calls into a float RGB picture on the CPU.
 * drawCalls walks the device's call list from a given index. It transforms each vertex through
 * world, view and projection into viewport pixels, scales them, splits the vertices into triangles
 * by primitive type, and fills each pixel whose whole coordinate lies inside a triangle. A pixel's
 * colour comes from the nearest texel or the interpolated vertex colour, passes the colour and
 * alpha stage ops with the texture factor, then is alpha-tested and blended over what is already
 * there. seeThrough draws the same calls over black and over white to measure coverage.
 */
#include "RecordedPicture.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::RecordingDevice;
using Call = RecordingDevice::Call;

// Splits 0xAARRGGBB into red, green, blue and alpha in 0 to 1, with alpha last even though it is
// the top byte; 0x80FF0000 gives {1, 0, 0, 128/255}.
std::array<float, 4> channels(uint32_t argb)
{
    return {static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

// A vertex in back-buffer pixels (the device samples pixels at whole
// coordinates), with what is interpolated across a triangle.
struct ScreenVertex {
    float x, y, u, v;
    std::array<float, 4> colour;
};

ScreenVertex toScreen(const platform::Vertex& in, const RecordingDevice::DrawState& s)
{
    // Row vectors: v' = v * world * view * projection.
    float p[4] = {in.x, in.y, in.z, 1.0f};
    // Each pass multiplies the row vector by one matrix stored row by row, so output j sums p[i] *
    // m[i*4 + j]; the order world, view, projection matters because matrix products do not
    // commute.
    for (const RecordingDevice::Matrix16* m : {&s.world, &s.view, &s.projection}) {
        float out[4];
        for (int j = 0; j < 4; ++j)
            out[j] = p[0] * (*m)[j] + p[1] * (*m)[4 + j] + p[2] * (*m)[8 + j] + p[3] * (*m)[12 + j];
        // The sums go to a temporary because every output still reads all four inputs of p.
        std::copy(out, out + 4, p);
    }
    // A w of 0 is treated as 1 so the divide stays finite; otherwise this is the perspective
    // divide.
    const float w = p[3] != 0.0f ? p[3] : 1.0f;
    const platform::PixelRect& vp = s.viewport;
    // Clip x of -1 lands on vp.x and +1 on vp.x + width; y is flipped so +1 is the top row. A
    // 640x480 viewport at 0,0 maps clip (0.5, 0.5) to (480, 120).
    return {static_cast<float>(vp.x) + (p[0] / w + 1.0f) * 0.5f * static_cast<float>(vp.width),
            static_cast<float>(vp.y) + (1.0f - p[1] / w) * 0.5f * static_cast<float>(vp.height), in.u, in.v,
            channels(in.colour)};
}

struct TextureView {
    const std::vector<uint32_t>* pixels = nullptr;
    int width = 0, height = 0;

    // Wrap addressing: u = 1.25 on a 4-wide texture gives x = 5, wrapped to 1, and the double
    // modulo turns -1 into width - 1. The caller must have non-null pixels and sizes of at least
    // 1.
    std::array<float, 4> sample(float u, float v) const
    {
        // Wrap addressing, nearest texel.
        const int x = static_cast<int>(std::floor(u * static_cast<float>(width)));
        const int y = static_cast<int>(std::floor(v * static_cast<float>(height)));
        const int wx = ((x % width) + width) % width, wy = ((y % height) + height) % height;
        return channels((*pixels)[static_cast<size_t>(wy) * width + wx]);
    }
};

// The size comes from CREATE_TEXTURE calls with this id; if several match, the last recorded wins.
// A zero id, no uploaded pixels or a size below 1 leave pixels null, and drawCalls then uses
// vertex colours.
TextureView textureOf(const RecordingDevice& device, platform::TextureId id)
{
    TextureView t;
    t.pixels = id ? device.texturePixels(id) : nullptr;
    if (!t.pixels)
        return t;
    for (const Call* c : device.callsOf(Call::CREATE_TEXTURE))
        if (c->id == id) {
            t.width = c->width;
            t.height = c->height;
        }
    if (t.width < 1 || t.height < 1)
        t.pixels = nullptr;
    return t;
}

// Per channel, one op takes the sampled value, another takes the factor, and any other op
// multiplies them.
float stage(platform::StageOp op, float first, float factor)
{
    switch (op) {
    case platform::StageOp::SELECT_TEXTURE: return first;
    case platform::StageOp::SELECT_FACTOR: return factor;
    default: return first * factor;
    }
}

} // namespace

// Every pixel starts as the RGB of argb; its alpha is dropped.
RecordedPicture::RecordedPicture(int w, int h, uint32_t argb, float scale_)
    : width(w), height(h), scale(scale_),
      rgb(static_cast<size_t>(w) * static_cast<size_t>(h),
          {channels(argb)[0], channels(argb)[1], channels(argb)[2]})
{
}

void RecordedPicture::fill(int x, int y, int w, int h, uint32_t argb)
{
    const std::array<float, 4> c = channels(argb);
    // Clipped to the picture: only the inside part of a rectangle that crosses an edge is painted,
    // and a width or height of 0 or less paints nothing.
    for (int row = std::max(y, 0); row < std::min(y + h, height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, width); ++column)
            rgb[static_cast<size_t>(row) * width + column] = {c[0], c[1], c[2]};
}

void RecordedPicture::drawCalls(const RecordingDevice& device, size_t firstCall)
{
    for (size_t n = firstCall; n < device.calls.size(); ++n) {
        const Call& c = device.calls[n];
        // Only draws that the device accepted are drawn; other call kinds and failed draws are
        // skipped.
        if (c.kind != Call::DRAW || c.result != platform::DEVICE_OK)
            continue;
        const TextureView texture = textureOf(device, c.state.texture);
        const std::array<float, 4> factor = channels(c.state.textureFactor);
        std::vector<ScreenVertex> v;
        for (const platform::Vertex& in : c.vertices) {
            v.push_back(toScreen(in, c.state));
            // Scaling after the viewport mapping samples the back buffer at 1/scale spacing: at
            // 0.5 a vertex at x = 100 lands on column 50.
            v.back().x *= scale;
            v.back().y *= scale;
        }
        std::vector<std::array<size_t, 3>> triangles;
        // The bound i + 2 < size drops a partial triangle. A list takes 0-2, 3-5 and so on, a
        // strip takes each run of three, and a fan shares vertex 0.
        for (size_t i = 0; i + 2 < v.size(); ++i) {
            switch (c.primitive) {
            case platform::PrimitiveType::TRIANGLE_LIST:
                if (i % 3 == 0)
                    triangles.push_back({i, i + 1, i + 2});
                break;
            case platform::PrimitiveType::TRIANGLE_STRIP: triangles.push_back({i, i + 1, i + 2}); break;
            case platform::PrimitiveType::TRIANGLE_FAN: triangles.push_back({0, i + 1, i + 2}); break;
            default: break;
            }
        }
        for (const auto& t : triangles) {
            const ScreenVertex &a = v[t[0]], &b = v[t[1]], &d = v[t[2]];
            // Twice the signed area. Near-zero triangles are skipped so the divisions below stay
            // finite, and the sign goes into every weight, so both windings fill.
            const float area = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
            if (std::fabs(area) < 1e-6f)
                continue;
            // The bounding box holds only whole coordinates inside the triangle's extent, clamped
            // to the picture, because pixels are sampled at integer positions.
            const int left = std::max(0, static_cast<int>(std::ceil(std::min({a.x, b.x, d.x}))));
            const int right = std::min(width - 1, static_cast<int>(std::floor(std::max({a.x, b.x, d.x}))));
            const int top = std::max(0, static_cast<int>(std::ceil(std::min({a.y, b.y, d.y}))));
            const int bottom = std::min(height - 1, static_cast<int>(std::floor(std::max({a.y, b.y, d.y}))));
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x) {
                    const float px = static_cast<float>(x), py = static_cast<float>(y);
                    // Barycentric weights of b and d at the pixel, with a taking the rest. A pixel
                    // exactly on an edge has weight 0 and is still drawn, so two triangles may
                    // both paint a shared edge.
                    const float wb = ((px - a.x) * (d.y - a.y) - (d.x - a.x) * (py - a.y)) / area;
                    const float wd = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / area;
                    const float wa = 1.0f - wb - wd;
                    if (wa < 0.0f || wb < 0.0f || wd < 0.0f)
                        continue;
                    std::array<float, 4> first{};
                    if (texture.pixels) {
                        first = texture.sample(wa * a.u + wb * b.u + wd * d.u, wa * a.v + wb * b.v + wd * d.v);
                    } else {
                        for (int k = 0; k < 4; ++k)
                            first[static_cast<size_t>(k)] = wa * a.colour[static_cast<size_t>(k)] +
                                                            wb * b.colour[static_cast<size_t>(k)] +
                                                            wd * d.colour[static_cast<size_t>(k)];
                    }
                    const float alpha = stage(c.state.alphaOp, first[3], factor[3]);
                    // A pixel whose alpha is 0 or less fails the test and leaves the picture
                    // untouched.
                    if (c.state.bAlphaTest && alpha <= 0.0f)
                        continue;
                    std::array<float, 3>& dst = rgb[static_cast<size_t>(y) * width + x];
                    for (size_t k = 0; k < 3; ++k) {
                        const float src = stage(c.state.colourOp, first[k], factor[k]);
                        // Blending gives src * alpha + dst * (1 - alpha) with the alpha stage's
                        // result; without blending, src overwrites.
                        dst[k] = c.state.bAlphaBlend ? src * alpha + dst[k] * (1.0f - alpha) : src;
                    }
                }
        }
    }
}

// Channels are clamped to 0..1 and rounded to 8 bits with alpha fixed at 0xFF; 0.5 becomes
// lround(127.5) = 128.
std::vector<uint32_t> RecordedPicture::argb() const
{
    std::vector<uint32_t> out;
    out.reserve(rgb.size());
    for (const std::array<float, 3>& p : rgb) {
        uint32_t c = 0xFF000000u;
        for (size_t k = 0; k < 3; ++k)
            c |= static_cast<uint32_t>(std::lround(std::clamp(p[k], 0.0f, 1.0f) * 255.0f)) << (16 - 8 * k);
        out.push_back(c);
    }
    return out;
}

// Over white a blended pixel is src*a + (1 - a), and over black it is src*a, so green differs by 1
// - a. That makes an opaque cover 0, an untouched pixel 1 and alpha 0.4 give 0.6.
std::vector<double> seeThrough(const RecordingDevice& device, size_t firstCall, int width, int height, float scale)
{
    RecordedPicture black(width, height, 0xFF000000u, scale), white(width, height, 0xFFFFFFFFu, scale);
    black.drawCalls(device, firstCall);
    white.drawCalls(device, firstCall);
    std::vector<double> out;
    out.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(static_cast<double>(white.at(x, y)[1] - black.at(x, y)[1]));
    return out;
}
