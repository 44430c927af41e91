#include "Sprites.h"

#include "Manifest.h"
#include "engine/present/MemoryImageFile.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int GUTTER = 2;         // pixels between frames, so filtering never bleeds
constexpr int MAX_SHEET_SIDE = 2048;
constexpr int JPEG_QUALITY = 85;
constexpr int SHIP_BANK_FRAMES = 9; // 4 left, level, 4 right
constexpr int CHIPS = 102;

bool startsWith(const std::string& s, const char* p)
{
    return s.rfind(p, 0) == 0;
}

bool contains(const std::string& s, const char* p)
{
    return s.find(p) != std::string::npos;
}

uint32_t hashOf(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

struct Rgb {
    double r, g, b;
};

Rgb hsv(double h, double s, double v)
{
    h = std::fmod(h, 1.0) * 6.0;
    const int k = static_cast<int>(h);
    const double f = h - k, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (k % 6) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

// A small deterministic generator: the same name draws the same stars.
struct Random {
    uint32_t state;
    explicit Random(uint32_t seed) : state(seed ? seed : 1) {}
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xFFFFFF) / double(0x1000000);
    }
};

// One frame to draw: the cairo context is translated to the cell's corner and
// clipped to it; (w, h) is the cell's size in pixels.
struct Frame {
    cairo_t* cr;
    double w, h;
    int i, n;
    const std::string& name;
    Rgb tint; // a colour of the texture's own, from its name

    double t() const { return n > 1 ? double(i) / n : 0.0; }
    double cx() const { return w / 2; }
    double cy() const { return h / 2; }
    double m() const { return std::min(w, h); }

    void rgb(Rgb c, double a = 1.0) const { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }
    void rgb(double r, double g, double b, double a = 1.0) const { cairo_set_source_rgba(cr, r, g, b, a); }
    void ellipse(double x, double y, double rx, double ry) const
    {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
        cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
        cairo_restore(cr);
    }
    void fillOutlined(Rgb fill, double line = 1.5) const
    {
        rgb(fill);
        cairo_fill_preserve(cr);
        rgb(fill.r * 0.35, fill.g * 0.35, fill.b * 0.35);
        cairo_set_line_width(cr, line);
        cairo_stroke(cr);
    }
    // A soft round glow of colour c, `alpha` in the middle, fading to nothing
    // at r: past the core the alpha falls with the square of the distance
    // left, so that many glows drawn over each other (bursts are drawn
    // additively, scaled up many times) stay a bright middle with a soft edge
    // rather than a disc.
    void glow(double x, double y, double r, Rgb c, double core = 0.25, double alpha = 1.0) const
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, std::max(r, 0.5));
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(p, core, c.r, c.g, c.b, alpha);
        for (int k = 1; k < 4; ++k) {
            const double d = core + (1 - core) * k / 4.0, left = 1 - k / 4.0;
            cairo_pattern_add_color_stop_rgba(p, d, c.r, c.g, c.b, alpha * left * left);
        }
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, r, 0, 2 * PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    void roundRect(double x, double y, double rw, double rh, double r) const
    {
        r = std::min({r, rw / 2, rh / 2});
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + rw - r, y + r, r, -PI / 2, 0);
        cairo_arc(cr, x + rw - r, y + rh - r, r, 0, PI / 2);
        cairo_arc(cr, x + r, y + rh - r, r, PI / 2, PI);
        cairo_arc(cr, x + r, y + r, r, PI, 1.5 * PI);
        cairo_close_path(cr);
    }
};

const Rgb WHITE{1, 1, 1}, BEAK{1.0, 0.6, 0.1}, COMB{0.9, 0.1, 0.1}, EGG{0.97, 0.93, 0.82}, GOLD{1.0, 0.8, 0.15};

// ---- Recipes ----

// A bird seen from the front: body, wings that flap with the frame, head,
// comb, eyes and beak. `bodyColour` sets the plumage.
void drawBird(const Frame& f, Rgb body, double flap, bool bWings = true)
{
    cairo_t* cr = f.cr;
    const double s = f.m() / 64.0;
    const double bx = f.cx(), by = f.cy() + 8 * s;
    if (bWings)
        for (int side : {-1, 1}) {
            cairo_save(cr);
            cairo_translate(cr, bx + side * 14 * s, by - 4 * s);
            cairo_rotate(cr, side * (0.5 - flap * 0.9));
            f.ellipse(side * 12 * s, 0, 13 * s, 6 * s);
            cairo_restore(cr);
            f.fillOutlined({body.r * 0.85, body.g * 0.85, body.b * 0.85});
        }
    f.ellipse(bx, by, 17 * s, 19 * s);
    f.fillOutlined(body);
    // Feet.
    f.rgb(BEAK);
    cairo_set_line_width(cr, 2.5 * s);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, bx + side * 6 * s, by + 18 * s);
        cairo_line_to(cr, bx + side * 8 * s, by + 24 * s);
    }
    cairo_stroke(cr);
    const double hx = bx, hy = by - 22 * s;
    // Comb.
    for (int k = -1; k <= 1; ++k)
        f.ellipse(hx + k * 4 * s, hy - 10 * s - (k == 0 ? 2 * s : 0), 3 * s, 4 * s);
    f.rgb(COMB);
    cairo_fill(cr);
    f.ellipse(hx, hy, 11 * s, 11 * s);
    f.fillOutlined(body);
    for (int side : {-1, 1}) {
        f.ellipse(hx + side * 4.5 * s, hy - 2 * s, 3 * s, 3.5 * s);
        f.rgb(WHITE);
        cairo_fill(cr);
        f.ellipse(hx + side * 4.5 * s, hy - 1.5 * s, 1.5 * s, 1.8 * s);
        f.rgb(0, 0, 0);
        cairo_fill(cr);
    }
    cairo_move_to(cr, hx - 3.5 * s, hy + 3 * s);
    cairo_line_to(cr, hx + 3.5 * s, hy + 3 * s);
    cairo_line_to(cr, hx, hy + 9 * s);
    cairo_close_path(cr);
    f.fillOutlined(BEAK, 1.0);
    // Wattle.
    f.ellipse(hx + 1.5 * s, hy + 10 * s, 1.8 * s, 2.5 * s);
    f.rgb(COMB);
    cairo_fill(cr);
}

// A chicken's face looking one of 15 x 15 ways: the frame's column turns the
// gaze left to right, its row top to bottom. The face shares its centre with
// the body and the wings, so the head sits in the upper part of the frame,
// above the body's collision circle.
void drawFace(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.m() / 48.0 * 0.7;
    const int grid = static_cast<int>(std::lround(std::sqrt(double(f.n))));
    const double gx = grid > 1 ? (f.i % grid) / double(grid - 1) * 2 - 1 : 0;
    const double gy = grid > 1 ? (f.i / grid % grid) / double(grid - 1) * 2 - 1 : 0;
    const double hx = f.cx() + gx * 3 * s, hy = f.h * 0.33 + gy * 2 * s;
    for (int k = -1; k <= 1; ++k)
        f.ellipse(hx + k * 5 * s, hy - 15 * s - (k == 0 ? 2 * s : 0), 4 * s, 5.5 * s);
    f.rgb(COMB);
    cairo_fill(cr);
    f.ellipse(hx, hy, 16 * s, 16 * s);
    f.fillOutlined(WHITE);
    for (int side : {-1, 1}) {
        const double ex = hx + side * 6.5 * s + gx * 2 * s, ey = hy - 3 * s + gy * 1.5 * s;
        f.ellipse(ex, ey, 4.5 * s, 5 * s);
        f.rgb(WHITE);
        cairo_fill_preserve(cr);
        f.rgb(0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        f.ellipse(ex + gx * 2.2 * s, ey + gy * 2.5 * s, 2 * s, 2.3 * s);
        cairo_fill(cr);
    }
    const double bx = hx + gx * 4 * s, by = hy + 5 * s + gy * 2 * s;
    cairo_move_to(cr, bx - 5 * s, by);
    cairo_line_to(cr, bx + 5 * s, by);
    cairo_line_to(cr, bx + gx * 2 * s, by + 8 * s);
    cairo_close_path(cr);
    f.fillOutlined(BEAK, 1.0);
}

void drawWings(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double flap = 0.5 + 0.5 * std::sin(2 * PI * f.t());
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, f.cx() + side * 4, f.cy());
        cairo_rotate(cr, side * (0.6 - flap * 1.0));
        f.ellipse(side * f.w * 0.22, 0, f.w * 0.22, f.h * 0.2);
        f.fillOutlined({0.95, 0.95, 0.92});
        for (int k = 1; k <= 3; ++k) {
            cairo_move_to(cr, side * f.w * 0.1 * k, -f.h * 0.1);
            cairo_line_to(cr, side * f.w * 0.12 * k, f.h * 0.12);
        }
        f.rgb(0.6, 0.6, 0.55);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// A chicken's body in a costume: the pattern says which, the frame picks one
// of the costume's colours. The torso fills the collision circle, which lies
// a little below the chicken's centre; the face draws the head above it.
void drawBody(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double hue = f.n > 1 ? double(f.i) / f.n : 0.0;
    Rgb c = WHITE, stripe = hsv(0.6 + hue, 0.75, 0.9);
    if (contains(f.name, "Metal")) {
        const double v = 0.55 + 0.25 * std::fmod(hue * 7, 1.0);
        c = {v, v + 0.03, v + 0.1};
        stripe = {v * 0.5, v * 0.5, v * 0.62};
    }
    if (contains(f.name, "Leotard"))
        c = hsv(0.85 + hue, 0.7, 0.85);
    const double bx = f.cx(), by = f.cy() + f.h / 12, rx = f.w * 0.375, ry = f.h * 0.36;
    f.ellipse(bx, by, rx, ry);
    f.fillOutlined(c);
    if (contains(f.name, "Stripes") || contains(f.name, "Metal")) {
        f.ellipse(bx, by, rx, ry);
        cairo_clip(cr);
        f.rgb(stripe);
        for (int k = -3; k <= 3; ++k)
            cairo_rectangle(cr, 0, by + k * f.h * 0.12, f.w, f.h * 0.05);
        cairo_fill(cr);
        cairo_reset_clip(cr);
    }
    for (int side : {-1, 1}) {
        cairo_move_to(cr, bx + side * f.w * 0.12, by + ry * 0.9);
        cairo_line_to(cr, bx + side * f.w * 0.16, f.h - 1);
    }
    f.rgb(BEAK);
    cairo_set_line_width(cr, std::max(1.5, f.m() / 24));
    cairo_stroke(cr);
}

// An egg, pointed end up; an egg in a frame wider than tall lies along x,
// pointed end forward, because it flies turned to its heading. `bWobble` turns
// it a little with the frame; `cracks` draws that many cracks over it.
void drawEgg(const Frame& f, Rgb c, double alpha = 1.0, bool bWobble = false, int cracks = 0)
{
    cairo_t* cr = f.cr;
    const bool bLying = f.w > f.h;
    const double rx = (bLying ? f.h : f.w) * 0.42, ry = (bLying ? f.w : f.h) * 0.45;
    const double wobble = bWobble && f.n > 1 ? 0.1 * std::sin(2 * PI * f.t()) : 0;
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    cairo_rotate(cr, wobble + (bLying ? PI / 2 : 0));
    cairo_move_to(cr, 0, -ry);
    cairo_curve_to(cr, rx * 0.75, -ry, rx, ry * 0.1, rx, ry * 0.35);
    cairo_curve_to(cr, rx, ry * 0.8, rx * 0.55, ry, 0, ry);
    cairo_curve_to(cr, -rx * 0.55, ry, -rx, ry * 0.8, -rx, ry * 0.35);
    cairo_curve_to(cr, -rx, ry * 0.1, -rx * 0.75, -ry, 0, -ry);
    cairo_close_path(cr);
    f.rgb(c, alpha);
    cairo_fill_preserve(cr);
    f.rgb(c.r * 0.5, c.g * 0.45, c.b * 0.35, alpha);
    cairo_set_line_width(cr, std::max(1.0, f.m() / 40));
    cairo_stroke(cr);
    f.ellipse(-rx * 0.35, -ry * 0.35, rx * 0.18, ry * 0.12);
    f.rgb(1, 1, 1, 0.7 * alpha);
    cairo_fill(cr);
    Random rnd(hashOf(f.name));
    f.rgb(0.3, 0.2, 0.1, alpha);
    cairo_set_line_width(cr, std::max(1.0, f.m() / 50));
    for (int k = 0; k < cracks; ++k) {
        double x = (rnd.next() - 0.5) * rx, y = (rnd.next() - 0.6) * ry;
        cairo_move_to(cr, x, y);
        for (int step = 0; step < 4; ++step) {
            x += (rnd.next() - 0.5) * rx * 0.5;
            y += (rnd.next() - 0.3) * ry * 0.3;
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// An egg hitting the floor: the splat spreads and the shell halves fall
// apart over the frames.
void drawCrackedEgg(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double p = f.n > 1 ? double(f.i) / (f.n - 1) : 1.0;
    f.ellipse(f.cx(), f.cy() + f.h * 0.2, f.w * (0.2 + 0.25 * p), f.h * (0.1 + 0.12 * p));
    f.rgb(1, 1, 0.95, 0.9);
    cairo_fill(cr);
    f.ellipse(f.cx(), f.cy() + f.h * 0.18, f.w * 0.16, f.h * 0.14);
    f.rgb(1, 0.75, 0.1);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        const double dx = side * f.w * 0.1 * p;
        cairo_move_to(cr, f.cx() + dx + side * f.w * 0.05, f.cy());
        cairo_line_to(cr, f.cx() + dx + side * f.w * 0.35, f.cy() - f.h * 0.05);
        cairo_line_to(cr, f.cx() + dx + side * f.w * 0.25, f.cy() - f.h * 0.35);
        cairo_line_to(cr, f.cx() + dx + side * f.w * 0.1, f.cy() - f.h * 0.15);
        cairo_close_path(cr);
        f.fillOutlined(EGG, 1);
    }
}

// The hit radius of chip i of the mother hen's shell, in pixels of the
// 80-pixel frame: the chips run from small to large.
double chipRadius(int i)
{
    return 10.0 + 25.0 * i / CHIPS;
}

// A shell fragment of the mother hen's egg: a jagged cream polygon that fills
// the chip's hit circle.
void drawChip(const Frame& f)
{
    cairo_t* cr = f.cr;
    Random rnd(hashOf(f.name) + static_cast<uint32_t>(f.i) * 7919u);
    const double size = chipRadius(f.i) * f.m() / 80.0;
    const int corners = 6;
    for (int k = 0; k < corners; ++k) {
        const double a = 2 * PI * k / corners + rnd.next() * 0.5;
        const double r = size * (0.95 + 0.15 * rnd.next());
        const double x = f.cx() + r * std::cos(a), y = f.cy() + r * std::sin(a);
        k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    const double shade = 0.85 + 0.15 * rnd.next();
    f.fillOutlined({EGG.r * shade, EGG.g * shade, EGG.b * shade * 0.95}, 1);
}

// A ship seen from above with its nose along +x: the game turns a ship's
// sprite to its heading. The hull fills the ship's 18-unit hit circle and the
// wings reach out to the side flames, about 28 units either side and 21
// behind the centre. A bank set runs from full left (frame 0) through level
// (the middle) to full right, the wing on the side the hull rolls to
// narrowing. A turn set ("360") shows the ship turned to one heading per
// frame, squashed to three quarters upright for the oblique view: the hero's
// frames run from pointing down through right to up (the game mirrors them
// for the left half), the companion's all the way round from pointing down.
void drawShip(const Frame& f, bool bAlternative)
{
    cairo_t* cr = f.cr;
    const bool bTurn = contains(f.name, "360");
    double heading = 0, bank = 0;
    if (bTurn)
        heading = 1.5 * PI + (bAlternative ? 2 * PI * f.i / f.n : f.n > 1 ? PI * f.i / (f.n - 1) : 0);
    else if (f.n > 1)
        bank = (f.i - (f.n - 1) / 2.0) / ((f.n - 1) / 2.0); // -1 .. 1
    const double s = f.m() / 64.0;
    const Rgb hull = bAlternative ? Rgb{0.75, 0.75, 0.7} : Rgb{0.3, 0.55, 0.95};
    const Rgb wing = bAlternative ? Rgb{0.55, 0.55, 0.5} : Rgb{0.85, 0.2, 0.2};
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    if (bTurn) {
        cairo_scale(cr, 1, 0.75);
        cairo_rotate(cr, -heading); // pixel rows run down, angles turn up
    }
    // Image rows grow downwards, so the ship's left (port) wing is drawn at
    // negative y and its right one at positive y.
    for (int side : {-1, 1}) {
        const double span = 28 * s * (1 - 0.45 * std::max(0.0, side * bank));
        cairo_move_to(cr, 6 * s, side * 5 * s);
        cairo_line_to(cr, -16 * s, side * span);
        cairo_line_to(cr, -23 * s, side * span * 0.85);
        cairo_line_to(cr, -20 * s, side * 5 * s);
        cairo_close_path(cr);
        f.fillOutlined(wing);
    }
    if (bAlternative) {
        f.ellipse(-2 * s, 0, 22 * s, 17 * s * (1 - 0.15 * std::abs(bank)));
        f.fillOutlined(hull);
    } else {
        cairo_move_to(cr, 29 * s, 0);
        cairo_curve_to(cr, 14 * s, 9 * s, -10 * s, 10 * s, -24 * s, 8 * s);
        cairo_line_to(cr, -24 * s, -8 * s);
        cairo_curve_to(cr, -10 * s, -10 * s, 14 * s, -9 * s, 29 * s, 0);
        cairo_close_path(cr);
        f.fillOutlined(hull);
    }
    f.ellipse(7 * s, bank * 2 * s, 8 * s, 4.5 * s);
    f.rgb(0.6, 0.95, 1.0);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A flame pointing down; a flame in a frame wider than tall is an engine
// flame that the game turns to the ship's heading and places by the frame's
// centre at the engine: its root is at the centre and it trails off to the
// left, the right half stays clear so nothing burns ahead of the engine. It
// is narrow, since the game stretches the frame across as much as along. An
// engine flame's frames are its colours, one per colour index.
void drawFlame(const Frame& f, Rgb c)
{
    cairo_t* cr = f.cr;
    if (f.w > f.h) {
        static const Rgb COLOURS[] = {{1, 0.6, 0.1}, {0.3, 0.6, 1}, {1, 0.5, 0.0}, {0.4, 1, 0.3}};
        const Rgb k = COLOURS[f.i % 4];
        const double root = f.cx();
        const double half = f.h * 0.12;
        cairo_pattern_t* p = cairo_pattern_create_linear(root, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.3, k.r, k.g, k.b, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, k.r, k.g * 0.3, k.b * 0.3, 0);
        cairo_move_to(cr, root, f.cy() - half);
        cairo_curve_to(cr, root * 0.6, f.cy() - half, root * 0.3, f.cy(), 0, f.cy());
        cairo_curve_to(cr, root * 0.3, f.cy(), root * 0.6, f.cy() + half, root, f.cy() + half);
        cairo_close_path(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    const double len = f.h * (0.75 + 0.2 * std::sin(2 * PI * f.t() * 2 + 1));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, len);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, c.r, c.g, c.b, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g * 0.3, 0, 0);
    cairo_move_to(cr, f.w * 0.15, 0);
    cairo_curve_to(cr, f.w * 0.1, len * 0.5, f.cx(), len * 0.8, f.cx(), len);
    cairo_curve_to(cr, f.cx(), len * 0.8, f.w * 0.9, len * 0.5, f.w * 0.85, 0);
    cairo_close_path(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A glowing blob; frames pulse.
void drawBlob(const Frame& f)
{
    const double pulse = f.n > 1 ? 0.8 + 0.2 * std::cos(2 * PI * f.t()) : 1.0;
    if (f.w > f.h * 1.5 || f.h > f.w * 1.5) {
        // A streak: a glowing capsule along the long side.
        cairo_t* cr = f.cr;
        const double r = f.m() * 0.45 * pulse;
        cairo_pattern_t* p = f.w > f.h ? cairo_pattern_create_linear(0, f.cy() - r, 0, f.cy() + r)
                                       : cairo_pattern_create_linear(f.cx() - r, 0, f.cx() + r, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, f.tint.r, f.tint.g, f.tint.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, f.tint.r, f.tint.g, f.tint.b, 0);
        f.roundRect(f.w > f.h ? 1 : f.cx() - r, f.w > f.h ? f.cy() - r : 1, f.w > f.h ? f.w - 2 : 2 * r,
                    f.w > f.h ? 2 * r : f.h - 2, r);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        return;
    }
    f.glow(f.cx(), f.cy(), f.m() * 0.48 * pulse, f.tint, 0.3);
}

// A beam segment, tileable along its length. Every beam skin of the game lays
// its texture's U along the beam and its V across it, so the length runs
// along x and the frame's height is the beam's width.
void drawBeam(const Frame& f)
{
    cairo_t* cr = f.cr;
    const std::string& n = f.name;
    if (n == "warningBeam") {
        // Frame 0 the scrolling stripe, frame 1 the texture of the warning
        // cone; the game tints both.
        f.rgb(1, 1, 1, f.i == 0 ? 0.35 : 0.2);
        cairo_paint(cr);
        f.rgb(1, 1, 1, 0.9);
        const double step = f.h;
        for (double x = -step; x < f.w + step; x += step) {
            cairo_move_to(cr, x, f.h);
            cairo_line_to(cr, x + step * 0.5, f.h);
            cairo_line_to(cr, x + step, 0);
            cairo_line_to(cr, x + step * 0.5, 0);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        return;
    }
    const bool bLightning = contains(n, "lightning") || contains(n, "electro") || contains(n, "crazy");
    // The laser's frames are its weapon levels, each wider than the last.
    const double half = n == "laser" ? f.h * (4 + 2 * f.i) / 24.0 : f.h / 2;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, f.cy() - half, 0, f.cy() + half);
    cairo_pattern_add_color_stop_rgba(p, 0, f.tint.r, f.tint.g, f.tint.b, 0);
    // Other frames flicker: each a little fainter than the one before.
    const double fade = n == "laser" ? 1.0 : 1 - 0.3 * f.t();
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, (bLightning ? 0.3 : 1) * fade);
    cairo_pattern_add_color_stop_rgba(p, 1, f.tint.r, f.tint.g, f.tint.b, 0);
    cairo_rectangle(cr, 0, f.cy() - half, f.w, 2 * half);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (bLightning || contains(n, "Rings") || contains(n, "Noise")) {
        Random rnd(hashOf(n) + static_cast<uint32_t>(f.i));
        f.rgb(1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        if (contains(n, "Rings")) {
            for (double x = 8; x < f.w; x += 16)
                f.ellipse(x, f.cy(), 4, f.h * 0.35);
        } else {
            // The zigzag starts and ends at the middle so that segments join.
            cairo_move_to(cr, 0, f.cy());
            for (double x = 16; x < f.w; x += 16)
                cairo_line_to(cr, x, f.cy() + (rnd.next() - 0.5) * f.h * 0.7);
            cairo_line_to(cr, f.w, f.cy());
        }
        cairo_stroke(cr);
    }
}

void drawCoin(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double turn = f.n > 1 ? std::abs(std::cos(PI * f.t())) : 1.0;
    const double rx = f.m() * 0.45 * std::max(0.12, turn), ry = f.m() * 0.45;
    f.ellipse(f.cx(), f.cy(), rx, ry);
    f.fillOutlined(GOLD, 1.5);
    f.ellipse(f.cx(), f.cy(), rx * 0.65, ry * 0.65);
    f.rgb(0.85, 0.6, 0.05);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void drawGift(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb box = hsv(0.02 + 0.1 * (hashOf(f.name) % 7), 0.8, 0.9);
    if (!contains(f.name, "bow")) {
        cairo_rectangle(cr, f.w * 0.12, f.h * 0.3, f.w * 0.76, f.h * 0.62);
        f.fillOutlined(box);
        f.rgb(GOLD);
        cairo_rectangle(cr, f.cx() - f.w * 0.06, f.h * 0.3, f.w * 0.12, f.h * 0.62);
        cairo_rectangle(cr, f.w * 0.12, f.h * 0.5, f.w * 0.76, f.h * 0.1);
        cairo_fill(cr);
    }
    // The bow's loops breathe with the frame.
    const double loop = 1 + 0.15 * std::sin(2 * PI * f.t());
    for (int side : {-1, 1}) {
        f.ellipse(f.cx() + side * f.w * 0.16, contains(f.name, "bow") ? f.cy() : f.h * 0.2, f.w * 0.15 * loop,
                  f.h * 0.12);
        f.fillOutlined(GOLD, 1);
    }
}

// Ten kinds of food, one per frame: drumstick, burger, apple, ... The dishes
// grow with their value: a food bubble is drawn half again as large as its
// dish's frame, so the frame is as large as the biggest dish.
void drawFood(const Frame& f)
{
    cairo_t* cr = f.cr;
    cairo_save(cr);
    if (f.name == "food") {
        const double k = 0.55 + 0.45 * f.i / 9.0;
        cairo_translate(cr, f.cx(), f.cy());
        cairo_scale(cr, k, k);
        cairo_translate(cr, -f.cx(), -f.cy());
    }
    const int kind = f.i % 5;
    const Rgb c = hsv(f.i * 0.1 + 0.02, 0.75, 0.95);
    switch (kind) {
    case 0: // drumstick
        f.ellipse(f.cx() - f.w * 0.08, f.cy() - f.h * 0.08, f.w * 0.3, f.h * 0.24);
        f.fillOutlined({0.7, 0.4, 0.15});
        cairo_rectangle(cr, f.cx() + f.w * 0.1, f.cy() + f.h * 0.05, f.w * 0.28, f.h * 0.1);
        f.fillOutlined(WHITE, 1);
        break;
    case 1: // burger
        f.ellipse(f.cx(), f.cy() - f.h * 0.1, f.w * 0.4, f.h * 0.2);
        f.fillOutlined({0.9, 0.6, 0.2});
        cairo_rectangle(cr, f.w * 0.12, f.cy(), f.w * 0.76, f.h * 0.12);
        f.fillOutlined({0.45, 0.25, 0.1});
        cairo_rectangle(cr, f.w * 0.12, f.cy() + f.h * 0.15, f.w * 0.76, f.h * 0.12);
        f.fillOutlined({0.9, 0.6, 0.2});
        break;
    case 2: // fruit
        f.ellipse(f.cx(), f.cy() + f.h * 0.05, f.w * 0.36, f.h * 0.36);
        f.fillOutlined(c);
        cairo_move_to(cr, f.cx(), f.cy() - f.h * 0.3);
        cairo_line_to(cr, f.cx() + f.w * 0.05, f.cy() - f.h * 0.45);
        f.rgb(0.3, 0.2, 0.1);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case 3: // slice of cake
        cairo_move_to(cr, f.w * 0.1, f.h * 0.8);
        cairo_line_to(cr, f.w * 0.9, f.h * 0.8);
        cairo_line_to(cr, f.w * 0.9, f.h * 0.35);
        cairo_close_path(cr);
        f.fillOutlined(c);
        break;
    default: // sausage
        f.roundRect(f.w * 0.1, f.cy() - f.h * 0.15, f.w * 0.8, f.h * 0.3, f.h * 0.15);
        f.fillOutlined(c);
        break;
    }
    cairo_restore(cr);
}

// Smoke: a ragged ball that grows and fades with the frame. A particle
// plays the frames over its life and keeps its colour, so the fade is in the
// pictures: the last frame is nearly clear. Smoke stays translucent even in
// its middle, so puffs over each other never make a wall.
void drawBurst(const Frame& f)
{
    const double t = f.n > 1 ? double(f.i) / (f.n - 1) : 0.0;
    const double grow = f.n > 1 ? 0.6 + 0.4 * t : 1.0;
    const double fade = (1.0 - t) * (1.0 - 0.5 * t) * 0.55;
    Random rnd(hashOf(f.name));
    for (int k = 0; k < 9; ++k) {
        const double a = 2 * PI * k / 9, d = f.m() * 0.18 * grow;
        f.glow(f.cx() + d * std::cos(a), f.cy() + d * std::sin(a), f.m() * (0.2 + 0.08 * rnd.next()) * grow,
               {0.55, 0.55, 0.58}, 0.01, fade * 0.5);
    }
}

// Fire: a white-hot flash that dims at once and a ring of flames that
// spreads from it and burns out, all inside the middle third of the frame.
// Fireballs are drawn up to ten times their frame, dozens over each other
// (a missile's blast): the edges stay clear and the flames translucent, so
// the play field shows through the fire.
void drawFireball(const Frame& f)
{
    const double t = f.n > 1 ? double(f.i) / (f.n - 1) : 0.0;
    const double burn = (1.0 - t) * (1.0 - 0.5 * t);
    Random rnd(hashOf(f.name));
    f.glow(f.cx(), f.cy(), f.m() * (0.07 + 0.05 * t), {1.0, 0.55 - 0.25 * t, 0.1}, 0.2, 0.22 * burn);
    for (int k = 0; k < 7; ++k) {
        const double a = 2 * PI * (k + 0.5 * rnd.next()) / 7, d = f.m() * (0.02 + 0.06 * t);
        const Rgb c{1.0, 0.3 + 0.35 * rnd.next() - 0.2 * t, 0.05};
        f.glow(f.cx() + d * std::cos(a), f.cy() + d * std::sin(a), f.m() * (0.04 + 0.04 * t + 0.01 * rnd.next()), c,
               0.15, 0.25 * burn);
    }
    const double flash = std::max(0.0, 1.0 - 3.0 * t);
    f.glow(f.cx(), f.cy(), f.m() * 0.08, {1, 0.9, 0.4}, 0.3, flash * flash);
}

// Light effects: rings, flares, coronas, sparks, glints.
void drawLight(const Frame& f)
{
    cairo_t* cr = f.cr;
    const std::string& n = f.name;
    if (startsWith(n, "ring")) {
        cairo_set_line_width(cr, f.m() * (n == "ringA" ? 0.06 : n == "ringB" ? 0.1 : 0.03));
        f.ellipse(f.cx(), f.cy(), f.m() * 0.42, f.m() * 0.42);
        // A set of rings has one per player slot, each in its own colour.
        f.rgb(f.n > 1 ? hsv(double(f.i) / f.n, 0.7, 1.0) : f.tint, 0.9);
        cairo_stroke(cr);
        return;
    }
    if (contains(n, "corona") || contains(n, "flare") || contains(n, "glint") || contains(n, "lightshard")) {
        f.glow(f.cx(), f.cy(), f.m() * 0.45, f.tint, 0.1);
        // Rays that fade out along their length: a corona is drawn up to
        // eight times its size, and a ray bright to its tip would cross the
        // screen.
        const int rays = contains(n, "4") || contains(n, "glint") ? 4 : 8;
        cairo_pattern_t* p = cairo_pattern_create_radial(f.cx(), f.cy(), 0, f.cx(), f.cy(), f.m() * 0.48);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 1, 1, 0.3);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        for (int k = 0; k < rays; ++k) {
            const double a = 2 * PI * k / rays + f.t() * PI / rays;
            cairo_move_to(cr, f.cx(), f.cy());
            cairo_line_to(cr, f.cx() + std::cos(a) * f.w * 0.48, f.cy() + std::sin(a) * f.h * 0.48);
        }
        cairo_set_line_width(cr, std::max(1.0, f.m() / 30));
        cairo_stroke(cr);
        cairo_pattern_destroy(p);
        return;
    }
    drawBlob(f);
}

void drawFeather(const Frame& f)
{
    cairo_t* cr = f.cr;
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    cairo_rotate(cr, 0.7 + 2 * PI * f.t());
    f.ellipse(0, 0, f.m() * 0.18, f.m() * 0.45);
    f.fillOutlined(WHITE, 1);
    cairo_move_to(cr, 0, -f.m() * 0.45);
    cairo_line_to(cr, 0, f.m() * 0.5);
    f.rgb(0.6, 0.6, 0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawDebris(const Frame& f)
{
    cairo_t* cr = f.cr;
    Random rnd(hashOf(f.name) + static_cast<uint32_t>(f.i) * 131u);
    const bool bGlass = contains(f.name, "Glass");
    const int corners = contains(f.name, "Nut") ? 6 : 4 + static_cast<int>(rnd.next() * 3);
    for (int k = 0; k < corners; ++k) {
        const double a = 2 * PI * k / corners, r = f.m() * (contains(f.name, "Nut") ? 0.45 : 0.3 + 0.18 * rnd.next());
        const double x = f.cx() + r * std::cos(a), y = f.cy() + r * std::sin(a);
        k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    f.rgb(bGlass ? Rgb{0.6, 0.9, 1.0} : contains(f.name, "Eggshell") ? EGG : Rgb{0.6, 0.62, 0.68}, bGlass ? 0.6 : 1);
    cairo_fill(cr);
    if (contains(f.name, "Nut")) {
        f.ellipse(f.cx(), f.cy(), f.m() * 0.18, f.m() * 0.18);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
}

// Discs in space: planets, sun, moon-like stations. Frames vary the colour.
void drawPlanet(const Frame& f)
{
    cairo_t* cr = f.cr;
    const std::string& n = f.name;
    Rgb c = hsv(0.1 * f.i + (hashOf(n) % 100) / 100.0, 0.6, 0.85);
    if (n == "sun")
        c = {1, 0.75, 0.2};
    if (n == "deathstar")
        c = f.i == 0 ? Rgb{0.55, 0.55, 0.6} : Rgb{0.95, 0.45, 0.2}; // frame 1: the station hit
    const double r = f.m() * 0.42;
    if (n == "sun" || contains(n, "supernova"))
        f.glow(f.cx(), f.cy(), f.m() * 0.5, {1, 0.6, 0.2}, 0.6);
    cairo_pattern_t* p = cairo_pattern_create_radial(f.cx() - r * 0.4, f.cy() - r * 0.4, r * 0.1, f.cx(), f.cy(), r);
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, c.r + 0.3), std::min(1.0, c.g + 0.3), std::min(1.0, c.b + 0.3));
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.4, c.g * 0.4, c.b * 0.4);
    f.ellipse(f.cx(), f.cy(), r, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (n == "deathstar") {
        f.ellipse(f.cx() + r * 0.35, f.cy() - r * 0.3, r * 0.2, r * 0.2);
        f.rgb(0.3, 0.3, 0.35);
        cairo_fill(cr);
        cairo_rectangle(cr, f.cx() - r, f.cy() - 1, 2 * r, 2);
        cairo_fill(cr);
    }
    if (n == "portal") {
        for (int k = 1; k <= 4; ++k) {
            f.ellipse(f.cx(), f.cy(), r * k / 4, r * k / 4);
            f.rgb(0.8, 0.3, 1, 0.5);
            cairo_stroke(cr);
        }
    }
}

// The Earth as the story scenes show it: the upper half of a globe whose
// centre is the frame's bottom middle (the anchor the catalogue gives it), so
// that placed on the lower screen edge it rises from there.
void drawEarth(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double cx = f.cx();
    const double cy = f.h;
    const double r = std::min(f.w / 2, f.h) * 0.94;
    // A thin bright atmosphere, then the ocean lit from the upper left.
    f.ellipse(cx, cy, r * 1.04, r * 1.04);
    f.rgb(0.55, 0.75, 1.0, 0.45);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.6, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.7, 1.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.15, 0.45);
    f.ellipse(cx, cy, r, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Continents and a few clouds on the visible half.
    f.rgb(0.2, 0.62, 0.25);
    f.ellipse(cx - r * 0.45, cy - r * 0.45, r * 0.28, r * 0.2);
    cairo_fill(cr);
    f.ellipse(cx + r * 0.3, cy - r * 0.62, r * 0.22, r * 0.14);
    cairo_fill(cr);
    f.ellipse(cx + r * 0.55, cy - r * 0.2, r * 0.18, r * 0.16);
    cairo_fill(cr);
    f.rgb(1, 1, 1, 0.6);
    f.ellipse(cx - r * 0.1, cy - r * 0.78, r * 0.3, r * 0.05);
    cairo_fill(cr);
    f.ellipse(cx + r * 0.05, cy - r * 0.3, r * 0.25, r * 0.04);
    cairo_fill(cr);
}

// A supernova chunk: a glowing rock, one shape per frame, made of the hit
// circles of that chunk kind (centre x, y in world units, y up; radius) so
// that the rock covers what can be hit. The frame is 200 units across.
struct ChunkCircle {
    double x, y, r;
};
const std::vector<ChunkCircle> CHUNK_SHAPES[] = {
    {{0, 25, 35}, {4, -30, 30}},
    {{28, 8, 50}, {-33, -20, 38}},
    {{6, 0, 45}},
    {{-20, -10, 34}, {25, 18, 22}},
    {{23, -19, 44}, {-18, 18, 42}},
    {{8, 0, 31}, {0, -50, 25}, {0, 47, 21}},
    {{-16, -21, 34}, {20, 21, 34}},
    {{40, 20, 55}, {-50, -10, 48}, {3, -44, 33}},
    {{32, -14, 56}, {-50, -40, 46}, {-31, 40, 44}},
};

void drawShard(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.m() / 200.0;
    const std::vector<ChunkCircle>& shape = CHUNK_SHAPES[f.i % 9];
    Random rnd(hashOf(f.name) + static_cast<uint32_t>(f.i) * 31u);
    for (const ChunkCircle& c : shape)
        f.glow(f.cx() + c.x * s, f.cy() - c.y * s, c.r * s * 1.25, {1, 0.5, 0.1}, 0.2);
    for (const ChunkCircle& c : shape) {
        const int corners = 9;
        for (int k = 0; k < corners; ++k) {
            const double a = 2 * PI * k / corners, r = c.r * s * (0.95 + 0.15 * rnd.next());
            const double x = f.cx() + c.x * s + r * std::cos(a), y = f.cy() - c.y * s + r * std::sin(a);
            k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    }
    f.rgb(0.6, 0.3, 0.2);
    cairo_fill(cr);
    for (const ChunkCircle& c : shape) {
        f.ellipse(f.cx() + (c.x - c.r * 0.3) * s, f.cy() - (c.y + c.r * 0.3) * s, c.r * s * 0.3, c.r * s * 0.25);
        f.rgb(1, 0.7, 0.3, 0.5);
        cairo_fill(cr);
    }
}

// A tileable star field: stars near an edge are drawn again on the other side.
// The plain sky lies behind the menus: a deep blue light enough for the
// medal board's black shapes of medals never won to show on it.
void drawStarfield(const Frame& f)
{
    cairo_t* cr = f.cr;
    Rgb sky = {0.06, 0.07, 0.26};
    if (contains(f.name, "Red"))
        sky = {0.15, 0.02, 0.03};
    if (contains(f.name, "Green"))
        sky = {0.02, 0.12, 0.04};
    if (contains(f.name, "Cyan"))
        sky = {0.02, 0.1, 0.14};
    if (contains(f.name, "Hyperspace"))
        sky = {0.1, 0.02, 0.2};
    f.rgb(sky);
    cairo_paint(cr);
    Random rnd(hashOf(f.name));
    const int stars = static_cast<int>(f.w * f.h / 300);
    for (int k = 0; k < stars; ++k) {
        const double x = rnd.next() * f.w, y = rnd.next() * f.h, r = 0.4 + 1.4 * rnd.next() * rnd.next();
        const double b = 0.5 + 0.5 * rnd.next();
        const bool bStreak = contains(f.name, "Hyperspace");
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (bStreak)
                    cairo_rectangle(cr, x + dx * f.w - r / 2, y + dy * f.h - 6 * r, r, 12 * r);
                else
                    f.ellipse(x + dx * f.w, y + dy * f.h, r, r);
                f.rgb(b, b, b * (0.9 + 0.1 * rnd.state / 4e9));
                cairo_fill(cr);
            }
    }
}

// The home galaxy, the map of the story's journeys: its arms reach over the
// whole picture, as the route between the planets does.
void drawGalaxy(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.rgb(0.01, 0.01, 0.04);
    cairo_paint(cr);
    Random rnd(hashOf(f.name));
    const int stars = static_cast<int>(f.w * f.h / 400);
    const double dot = std::max(0.8, f.m() / 800);
    for (int k = 0; k < stars; ++k) {
        const double arm = (k % 2) * PI, d = rnd.next(), a = arm + d * 5 + rnd.next() * 0.6;
        f.ellipse(f.cx() + d * f.w * 0.46 * std::cos(a), f.cy() + d * f.h * 0.42 * std::sin(a), dot, dot);
        f.rgb(0.7 + 0.3 * rnd.next(), 0.7, 1.0, 0.8);
        cairo_fill(cr);
    }
    f.glow(f.cx(), f.cy(), f.m() * 0.12, {1, 0.9, 0.6});
}

void drawWorldmap(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.rgb(0.1, 0.25, 0.55);
    cairo_paint(cr);
    Random rnd(hashOf(f.name));
    f.rgb(0.25, 0.6, 0.25);
    for (int k = 0; k < 7; ++k) {
        f.ellipse(rnd.next() * f.w, f.h * (0.2 + 0.6 * rnd.next()), f.w * (0.05 + 0.08 * rnd.next()),
                  f.h * (0.08 + 0.15 * rnd.next()));
        cairo_fill(cr);
    }
    f.rgb(0.3, 0.4, 0.7, 0.6);
    cairo_set_line_width(cr, 1);
    for (double x = 0; x < f.w; x += f.w / 16) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, f.h);
    }
    for (double y = 0; y < f.h; y += f.h / 8) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, f.w, y);
    }
    cairo_stroke(cr);
}

// A framed panel filling the rectangle, in the texture's own colour.
// A rounded rectangle filled with `gradient` (which it destroys) and edged
// in white.
void gradientPanel(const Frame& f, double x, double y, double w, double h, cairo_pattern_t* gradient)
{
    cairo_t* cr = f.cr;
    f.roundRect(x + 1, y + 1, w - 2, h - 2, std::min(8.0, h / 3));
    cairo_set_source(cr, gradient);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(gradient);
    f.rgb(1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void panelRect(const Frame& f, double x, double y, double w, double h, double light)
{
    const Rgb base = hsv((hashOf(f.name) % 360) / 360.0, 0.55, std::min(1.0, 0.5 + light));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, std::min(1.0, base.r + 0.3), std::min(1.0, base.g + 0.3),
                                      std::min(1.0, base.b + 0.3), 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r * 0.6, base.g * 0.6, base.b * 0.6, 0.95);
    gradientPanel(f, x, y, w, h, p);
}

// A progress bar's sheet: frame 0 is the empty frame, every further frame a
// full fill (the game crops it to the progress) in a colour of its own. A bar
// taller than wide fills upwards.
void drawBar(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double r = std::min(8.0, f.m() / 3);
    if (f.i == 0 && f.n > 1) {
        f.roundRect(1, 1, f.w - 2, f.h - 2, r);
        f.rgb(0, 0, 0, 0.5);
        cairo_fill_preserve(cr);
        f.rgb(1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    // The boss wave's fill carries the white percentage, wherever the bar
    // ends: a deep green, lit a little at its top edge only.
    const bool bUnderText = f.name == "progressBoss";
    const Rgb c = contains(f.name, "Heat") ? hsv(0.02 + 0.04 * f.i, 0.9, 1.0)
                  : bUnderText            ? hsv(0.4, 0.75, 0.5)
                                          : hsv(0.3 + 0.1 * f.i, 0.7, 1.0);
    const double light = bUnderText ? 0.1 : 0.3;
    const bool bVertical = f.h > f.w;
    cairo_pattern_t* p =
        bVertical ? cairo_pattern_create_linear(0, 0, f.w, 0) : cairo_pattern_create_linear(0, 0, 0, f.h);
    cairo_pattern_add_color_stop_rgb(p, 0, std::min(1.0, c.r + light), std::min(1.0, c.g + light),
                                     std::min(1.0, c.b + light));
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    f.roundRect(3, 3, f.w - 6, f.h - 6, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The counters' symbols, each about `size` across, centred on (x, y): 0 a
// life (the ship), 1 a missile, 2 weapon power (a lightning bolt), 3 food
// (a drumstick).
void drawCounterSymbol(const Frame& f, int kind, double x, double y, double size)
{
    cairo_t* cr = f.cr;
    const double h = size / 2;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    switch (kind) {
    case 0: // the ship from above, nose up
        cairo_move_to(cr, 0, -h);
        cairo_line_to(cr, h * 0.85, h * 0.8);
        cairo_line_to(cr, 0, h * 0.4);
        cairo_line_to(cr, -h * 0.85, h * 0.8);
        cairo_close_path(cr);
        f.fillOutlined({0.55, 0.8, 1.0}, 1);
        break;
    case 1: // a missile, nose up and to the right
        cairo_rotate(cr, PI / 4);
        f.roundRect(-h * 0.22, -h * 0.7, h * 0.44, h * 1.4, h * 0.2);
        f.fillOutlined({0.85, 0.85, 0.9}, 1);
        cairo_move_to(cr, -h * 0.22, -h * 0.62);
        cairo_line_to(cr, 0, -h * 1.05);
        cairo_line_to(cr, h * 0.22, -h * 0.62);
        cairo_close_path(cr);
        f.fillOutlined({1.0, 0.25, 0.15}, 1);
        cairo_move_to(cr, -h * 0.22, h * 0.35);
        cairo_line_to(cr, -h * 0.5, h * 0.75);
        cairo_line_to(cr, h * 0.5, h * 0.75);
        cairo_line_to(cr, h * 0.22, h * 0.35);
        cairo_close_path(cr);
        f.fillOutlined({1.0, 0.25, 0.15}, 1);
        break;
    case 2: // a lightning bolt
        cairo_move_to(cr, h * 0.25, -h);
        cairo_line_to(cr, -h * 0.55, h * 0.1);
        cairo_line_to(cr, -h * 0.02, h * 0.1);
        cairo_line_to(cr, -h * 0.3, h);
        cairo_line_to(cr, h * 0.6, -h * 0.15);
        cairo_line_to(cr, h * 0.05, -h * 0.15);
        cairo_close_path(cr);
        f.fillOutlined({1.0, 0.9, 0.1}, 1);
        break;
    default: // a drumstick: the meat, then the bone
        cairo_rotate(cr, -PI / 4);
        f.roundRect(-h * 0.12, h * 0.1, h * 0.24, h * 0.75, h * 0.1);
        f.fillOutlined(WHITE, 1);
        f.ellipse(0, -h * 0.25, h * 0.5, h * 0.6);
        f.fillOutlined({0.75, 0.42, 0.15}, 1);
        break;
    }
    cairo_restore(cr);
}

// A dark glass panel: white digits and the counters' symbols read on it.
void darkPanel(const Frame& f, double x, double y, double w, double h)
{
    cairo_t* cr = f.cr;
    f.roundRect(x + 1, y + 1, w - 2, h - 2, std::min(8.0, h / 3));
    f.rgb(0.06, 0.08, 0.18, 0.8);
    cairo_fill_preserve(cr);
    f.rgb(1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The heads-up display's four panels share one frame size; each is drawn
// where its anchor puts it, so that the texts the display writes beside it
// land on it: frame 0, the score panel, hangs from the top left corner (the
// score 92 units in, 16 down; the heat gauge, 128 wide, centred 168 in and
// 16 down, inside its rim); frames 1 and 2, the counter panels, stand on
// the bottom left and bottom right corners, 66 units of them beyond the
// screen's edge, with a row for lives, missiles, power and food at 14, 40, 80
// and 120 units up and the numbers 92 units in, each row's symbol between
// the screen's edge and its number; frame 3, a bonus label, runs along the
// left edge's middle, one 30-unit row of the label list.
void drawHud(const Frame& f)
{
    cairo_t* cr = f.cr;
    switch (f.i) {
    case 0:
        darkPanel(f, 0, 0, 244, 36);
        return;
    case 1:
    case 2: {
        const bool bRight = f.i == 2;
        const double x0 = bRight ? f.w - 170 : 40, iconX = bRight ? f.w - 78 : 78;
        darkPanel(f, x0, f.h - 136, 130, 136);
        const double rows[] = {14, 40, 80, 120};
        for (int k = 0; k < 4; ++k)
            drawCounterSymbol(f, k, iconX, f.h - rows[k], 22);
        return;
    }
    default: {
        // The label's colour tints the whole bar and its text is half-white:
        // dark neutral glass takes any tint (an opaque yellow too) and keeps
        // the text readable; the rim shows the colour at its brightest. The
        // end at the screen's edge runs out of the frame: the name begins
        // there, 2 units in.
        const double top = f.cy() - 13, h = 26;
        f.roundRect(-20, top + 1, f.w + 19, h - 2, 8);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, top + h);
        cairo_pattern_add_color_stop_rgba(p, 0, 0.36, 0.36, 0.36, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.24, 0.24, 0.24, 0.95);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        f.rgb(1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    }
}

// A speech bubble: a dark body with a light rim and a tail at a bottom
// corner, under orange and yellow text. The game stretches it as a nine-patch
// between insets of 25 (left and bottom) and 15 (top and right) pixels, and
// its text stands from 5 pixels below the top edge to 15 above the bottom one
// and 10 in from the sides: the body reaches past all of that, the rim stays
// outside it, and the tail keeps to a corner cell, below the text, so that
// nothing of it stretches. Frames 0 and 2 point their tail down to the left,
// 1 and 3 (mirror) down to the right; 2 and 3 belong to the second speaker
// (a wine-red body, a warm rim), 0 and 1 to the first (navy, white rim).
void drawSpeechBubble(const Frame& f)
{
    cairo_t* cr = f.cr;
    constexpr double SIDE = 4.0;  // pixels from a side of the frame to the rim's middle
    constexpr double TOP = 1.0;   // from the top edge
    constexpr double TAIL = 11.0; // from the bottom edge up to the body's bottom rim
    constexpr double RADIUS = 7.0, RIM = 2.0, TAIL_BASE = 9.0;
    const bool bMirror = f.i % 2 == 1, bSecond = f.i >= 2;
    cairo_save(cr);
    if (bMirror) {
        cairo_translate(cr, f.w, 0);
        cairo_scale(cr, -1, 1);
    }
    const double left = SIDE, right = f.w - SIDE, top = TOP, bottom = f.h - TAIL;
    cairo_new_path(cr);
    cairo_arc(cr, right - RADIUS, top + RADIUS, RADIUS, -PI / 2, 0);
    cairo_arc(cr, right - RADIUS, bottom - RADIUS, RADIUS, 0, PI / 2);
    // The tail: from the bottom rim down to a tip below the body's corner
    // and a little outside it, back up along the side.
    cairo_line_to(cr, left + TAIL_BASE, bottom);
    cairo_line_to(cr, 1.0, f.h - 1.5);
    cairo_line_to(cr, left, bottom - RADIUS);
    cairo_arc(cr, left + RADIUS, top + RADIUS, RADIUS, PI, 1.5 * PI);
    cairo_close_path(cr);
    cairo_restore(cr);
    if (bSecond)
        f.rgb(0.18, 0.06, 0.10);
    else
        f.rgb(0.07, 0.09, 0.20);
    cairo_fill_preserve(cr);
    if (bSecond)
        f.rgb(1.0, 0.86, 0.72);
    else
        f.rgb(0.92, 0.93, 1.0);
    cairo_set_line_width(cr, RIM);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Interface pieces: framed panels; frames are the states (normal, hot,
// pressed, ...), lighter with each.
void drawPanel(const Frame& f)
{
    cairo_t* cr = f.cr;
    if (f.name == "gui-game-panel") {
        // The career panels carry orange and white text: dark glass; the
        // medals' frame (0) light enough for the faint black shape of a
        // medal never won.
        f.roundRect(1, 1, f.w - 2, f.h - 2, 8);
        if (f.i == 0)
            f.rgb(0.56, 0.58, 0.7, 0.9);
        else
            f.rgb(0.08, 0.1, 0.24, 0.88);
        cairo_fill_preserve(cr);
        f.rgb(1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return;
    }
    if (f.name == "gui-game-button" && f.i == 0) {
        // A button's frame: light and nearly even between its top and bottom
        // borders (20 pixels), under the caption, so that a disabled caption
        // (dark red at half alpha) reads on it and the orange one still does.
        // Its highlight (frame 1) keeps the deeper colour, under a white
        // caption.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, f.h);
        cairo_pattern_add_color_stop_rgba(p, 0.0, 0.8, 0.79, 0.96, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.32, 0.6, 0.59, 0.8, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.68, 0.54, 0.53, 0.75, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1.0, 0.33, 0.32, 0.55, 0.95);
        return gradientPanel(f, 0, 0, f.w, f.h, p);
    }
    if (contains(f.name, "speechBubble"))
        return drawSpeechBubble(f);
    panelRect(f, 0, 0, f.w, f.h, 0.15 * f.i);
}

// The bold face the words are set in, read straight from its file (the
// toy text API would go through the system's font configuration). Kept for
// the whole run; null when the face cannot be read.
cairo_font_face_t* wordmarkFace()
{
    static cairo_font_face_t* face = [] {
        FT_Library library = nullptr;
        FT_Face ft = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            return static_cast<cairo_font_face_t*>(nullptr);
        if (FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0, &ft) != 0)
            return static_cast<cairo_font_face_t*>(nullptr);
        return cairo_ft_font_face_create_for_ft_face(ft, 0);
    }();
    return face;
}

// The title and the maker's mark as words: "logo" frame 0 the game's name
// in gold with a dark rim, frame 1 its subtitle (shown once the title's glow
// opens); "quillmere" the maker's name on a plain panel.
void drawWordmark(const Frame& f)
{
    cairo_t* cr = f.cr;
    const bool bMaker = f.name == "quillmere";
    if (bMaker)
        panelRect(f, 0, 0, f.w, f.h, 0.0);
    const char* text = bMaker ? "Quillmere" : (f.i == 0 ? "Emberfeast" : "A FEAST AMONG THE STARS");
    const double size = bMaker ? f.h * 0.35 : (f.i == 0 ? f.h * 0.62 : f.h * 0.2);
    cairo_font_face_t* face = wordmarkFace();
    if (!face)
        return;
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    const double x = f.cx() - e.width / 2 - e.x_bearing;
    const double y = (f.i == 1 && !bMaker ? f.h * 0.92 : f.cy()) - e.height / 2 - e.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    if (f.i == 0 || bMaker)
        f.rgb(1.0, 0.78, 0.25);
    else
        f.rgb(1.0, 0.95, 0.8);
    cairo_fill_preserve(cr);
    f.rgb(0.25, 0.08, 0.0, 0.9);
    cairo_set_line_width(cr, std::max(1.0, size / 24));
    cairo_stroke(cr);
}

// An arrow whose tip sits in the top left corner, the pointer's hot spot.
// Frames run from released to fully pressed: the arrow shrinks toward its
// tip and darkens.
void drawPointer(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double press = f.n > 1 ? double(f.i) / (f.n - 1) : 0.0;
    const double s = 1.0 - 0.3 * press;
    const double tip = 1.0;
    const auto to = [&](double x, double y) { cairo_line_to(cr, tip + (x - tip) * s, tip + (y - tip) * s); };
    cairo_move_to(cr, tip, tip);
    to(tip, f.h * 0.8);
    to(f.w * 0.3, f.h * 0.6);
    to(f.w * 0.5, f.h * 0.95);
    to(f.w * 0.6, f.h * 0.88);
    to(f.w * 0.42, f.h * 0.55);
    to(f.w * 0.7, f.h * 0.55);
    cairo_close_path(cr);
    const double shade = 1.0 - 0.4 * press;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    f.fillOutlined({shade, shade, shade}, 1.5);
}

void drawCrosshair(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.rgb(f.tint);
    cairo_set_line_width(cr, std::max(1.5, f.m() / 20));
    f.ellipse(f.cx(), f.cy(), f.m() * 0.35, f.m() * 0.35);
    cairo_stroke(cr);
    cairo_move_to(cr, f.cx(), 1);
    cairo_line_to(cr, f.cx(), f.h - 1);
    cairo_move_to(cr, 1, f.cy());
    cairo_line_to(cr, f.w - 1, f.cy());
    cairo_stroke(cr);
}

void drawKey(const Frame& f)
{
    cairo_t* cr = f.cr;
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    cairo_rotate(cr, -PI / 4 + 0.25 * std::sin(2 * PI * f.t()));
    const double s = f.m() / 32;
    f.ellipse(-7 * s, 0, 6 * s, 6 * s);
    cairo_rectangle(cr, -2 * s, -1.5 * s, 16 * s, 3 * s);
    cairo_rectangle(cr, 9 * s, 0, 3 * s, 5 * s);
    f.rgb(GOLD);
    cairo_fill(cr);
    f.ellipse(-7 * s, 0, 2.5 * s, 2.5 * s);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_restore(cr);
}

// "languageFlags": frame 2i is flag i of the flag screen, three stripes
// with the language's ISO code written across them, so that a player can
// tell the languages apart; frame 2i + 1 its highlight, a bright frame with
// a clear middle that is drawn over the flag.
void drawFlag(const Frame& f)
{
    static const char* const CODES[] = {"en", "fr", "de", "it", "es", "ru", "he",
                                        "el", "pl", "ro", "pt", "ja", "ko"};
    cairo_t* cr = f.cr;
    const int flag = f.i / 2;
    if (f.i % 2 == 1) {
        const double line = std::max(2.0, f.m() / 10);
        f.rgb(1.0, 0.95, 0.6);
        cairo_set_line_width(cr, line);
        cairo_rectangle(cr, line / 2, line / 2, f.w - line, f.h - line);
        cairo_stroke(cr);
        return;
    }
    const Rgb a = hsv(flag * 0.137, 0.8, 0.9), b = hsv(flag * 0.137 + 0.45, 0.7, 0.95);
    const bool bVertical = flag % 2 == 0;
    for (int k = 0; k < 3; ++k) {
        const Rgb c = k == 1 ? (flag % 3 == 0 ? WHITE : b) : a;
        f.rgb(c);
        if (bVertical)
            cairo_rectangle(cr, f.w * k / 3, 0, f.w / 3 + 0.5, f.h);
        else
            cairo_rectangle(cr, 0, f.h * k / 3, f.w, f.h / 3 + 0.5);
        cairo_fill(cr);
    }
    cairo_font_face_t* face = wordmarkFace();
    if (!face || flag >= static_cast<int>(std::size(CODES)))
        return;
    const char* text = CODES[flag];
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, f.h * 0.55);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    cairo_move_to(cr, f.cx() - e.width / 2 - e.x_bearing, f.cy() - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text);
    f.rgb(1, 1, 1);
    cairo_fill_preserve(cr);
    f.rgb(0.05, 0.05, 0.1, 0.9);
    cairo_set_line_width(cr, std::max(1.0, f.h / 28));
    cairo_stroke(cr);
}

void drawMedal(const Frame& f)
{
    cairo_t* cr = f.cr;
    cairo_move_to(cr, f.cx() - f.w * 0.2, 0);
    cairo_line_to(cr, f.cx(), f.cy());
    cairo_line_to(cr, f.cx() + f.w * 0.2, 0);
    f.rgb(0.8, 0.1, 0.2);
    cairo_set_line_width(cr, f.w * 0.12);
    cairo_stroke(cr);
    const Rgb c = f.i % 3 == 0 ? GOLD : f.i % 3 == 1 ? Rgb{0.8, 0.8, 0.85} : Rgb{0.8, 0.5, 0.25};
    const double x = f.cx(), y = f.cy() + f.h * 0.15, r = f.m() * 0.3;
    f.ellipse(x, y, r, r);
    f.fillOutlined(c);
    // Each of the fifteen medals its own: three metals times a star of 3 to
    // 7 points stamped in the disc.
    const int points = 3 + f.i / 3 % 5;
    for (int k = 0; k < 2 * points; ++k) {
        const double a = -PI / 2 + PI * k / points, rr = r * (k % 2 == 0 ? 0.7 : 0.3);
        if (k == 0)
            cairo_move_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
        else
            cairo_line_to(cr, x + rr * std::cos(a), y + rr * std::sin(a));
    }
    cairo_close_path(cr);
    f.rgb(c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_fill(cr);
}

// A crab: a red shell with eyes on stalks and claws. The crab's body
// sheet draws its five parts over each other at the crab's centre: frame 0
// is the shell, whose round body fills the hit circle (radius 100, 20 units
// above the centre), frames 1 to 4 the four armour plates at the places where
// they burst off, frames 5 to 8 the same plates broken.
void drawCrab(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb red{0.9, 0.25, 0.15};
    if (contains(f.name, "Tentacle")) {
        // One jointed segment along x: its next segment hangs 96 units
        // further on, its hit circle (radius 24) sits 60 units back; frame 1
        // is the mirrored segment of a left-side tentacle.
        const double s = f.w / 192.0, flip = f.i % 2 ? -1 : 1;
        cairo_move_to(cr, f.cx() - 84 * s, f.cy());
        cairo_curve_to(cr, f.cx() - 20 * s, f.cy() + flip * 14 * s, f.cx() + 40 * s, f.cy() - flip * 8 * s,
                       f.cx() + 94 * s, f.cy());
        f.rgb(red);
        cairo_set_line_width(cr, 16 * s);
        cairo_stroke(cr);
        f.ellipse(f.cx() - 60 * s, f.cy() + 2 * s, 26 * s, 24 * s);
        f.fillOutlined(red);
        f.ellipse(f.cx() - 60 * s, f.cy() + 2 * s - flip * 8 * s, 10 * s, 6 * s);
        f.rgb(1, 0.6, 0.5);
        cairo_fill(cr);
        return;
    }
    if (contains(f.name, "Attachments")) {
        // The tip of a working tentacle, its hit circle (radius 24) 38
        // units back: frame 0 the launcher's cup, frame 1 the laser's
        // barrel, whose muzzle lies 30 units forward.
        const double s = f.w / 128.0;
        f.ellipse(f.cx() - 38 * s, f.cy() + 2 * s, 26 * s, 24 * s);
        f.fillOutlined(red);
        if (f.i == 0) {
            cairo_move_to(cr, f.cx() - 20 * s, f.cy() - 20 * s);
            cairo_line_to(cr, f.cx() + 20 * s, f.cy() - 26 * s);
            cairo_line_to(cr, f.cx() + 20 * s, f.cy() + 26 * s);
            cairo_line_to(cr, f.cx() - 20 * s, f.cy() + 20 * s);
            cairo_close_path(cr);
            f.fillOutlined({0.7, 0.7, 0.75});
        } else {
            cairo_rectangle(cr, f.cx() - 20 * s, f.cy() - 7 * s, 52 * s, 14 * s);
            f.fillOutlined({0.7, 0.7, 0.75});
            f.glow(f.cx() + 30 * s, f.cy(), 8 * s, {1, 0.9, 0.3});
        }
        return;
    }
    if (f.name == "bossCrabBody") {
        const double s = f.w / 256.0, bx = f.cx(), by = f.cy() - 20 * s;
        if (f.i == 0) {
            f.ellipse(bx, by, 104 * s, 96 * s);
            f.fillOutlined(red, 3);
            f.ellipse(bx, by + 20 * s, 70 * s, 50 * s);
            f.rgb(1, 0.5, 0.4, 0.6);
            cairo_fill(cr);
            for (int side : {-1, 1}) {
                f.ellipse(bx + side * 30 * s, by - 70 * s, 10 * s, 10 * s);
                f.fillOutlined(WHITE, 1);
                f.ellipse(bx + side * 30 * s, by - 70 * s, 4 * s, 4 * s);
                f.rgb(0, 0, 0);
                cairo_fill(cr);
            }
            return;
        }
        // Plate k (1 to 4) and its broken look (5 to 8), where it bursts.
        static const double PLATES[4][2] = {{-70, 80}, {70, 80}, {-90, 65}, {90, 65}};
        const int k = (f.i - 1) % 4;
        const bool bBroken = f.i >= 5;
        const double px = f.cx() + PLATES[k][0] * s, py = f.cy() - PLATES[k][1] * s;
        f.ellipse(px, py, 24 * s, 18 * s);
        if (bBroken) {
            f.rgb(0.25, 0.1, 0.08);
            cairo_fill(cr);
            f.rgb(0.4, 1, 0.2, 0.8);
            f.ellipse(px, py, 10 * s, 6 * s);
            cairo_fill(cr);
        } else {
            f.fillOutlined({1, 0.55, 0.35}, 2);
        }
        return;
    }
    const double open = f.n > 1 ? f.t() : 0.5;
    for (int side : {-1, 1}) {
        f.ellipse(f.cx() + side * f.w * 0.38, f.cy() - f.h * 0.2, f.w * 0.1, f.h * 0.16);
        f.fillOutlined(red);
        cairo_move_to(cr, f.cx() + side * f.w * 0.38, f.cy() - f.h * 0.3);
        cairo_line_to(cr, f.cx() + side * f.w * (0.38 + 0.1 * open), f.cy() - f.h * 0.48);
        f.rgb(red);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    f.ellipse(f.cx(), f.cy() + f.h * 0.08, f.w * 0.32, f.h * 0.32);
    f.fillOutlined(contains(f.name, "Wreck") ? Rgb{0.4, 0.3, 0.3} : red);
    for (int side : {-1, 1}) {
        f.ellipse(f.cx() + side * f.w * 0.1, f.cy() - f.h * 0.25, f.w * 0.05, f.w * 0.05);
        f.fillOutlined(WHITE, 1);
    }
}

// A saucer over its pilot: the pilot is drawn first, so the dome is clear
// glass. The disc spans both of the empty saucer's hit circles (radius 18,
// 15 units either side of the centre).
void drawUfo(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.ellipse(f.cx(), f.cy() - f.h * 0.1, f.w * 0.2, f.h * 0.3);
    f.rgb(0.6, 0.9, 1, 0.35);
    cairo_fill(cr);
    f.ellipse(f.cx(), f.cy() + f.h * 0.1, f.w * 0.47, f.h * 0.2);
    f.fillOutlined({0.6, 0.65, 0.7});
    for (int k = -2; k <= 2; ++k) {
        f.ellipse(f.cx() + k * f.w * 0.15, f.cy() + f.h * 0.12, 2.5, 2.5);
        f.rgb((k + f.i) % 2 ? Rgb{1, 1, 0.3} : Rgb{1, 0.3, 0.3});
        cairo_fill(cr);
    }
}

// A pixel-art invader: two poses per alien kind (frames 2k and 2k + 1), a
// colour per kind. The mothership is built of square pieces on a 36-unit
// grid, one frame per kind of piece.
void drawInvader(const Frame& f)
{
    cairo_t* cr = f.cr;
    if (f.name == "invaderBoss") {
        static const char* PIECES[7][6] = {
            {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX"},
            {"...XXX", ".XXXXX", ".XXXXX", "XXXXXX", "XXXXXX", "XXXXXX"},
            {"XXX...", "XXXXX.", "XXXXX.", "XXXXXX", "XXXXXX", "XXXXXX"},
            {"XXXXXX", "XXXXXX", "XX..XX", "XX..XX", "XXXXXX", "XXXXXX"},
            {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XX..XX", "X....X"},
            {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", ".XXXXX", "...XXX"},
            {"XXXXXX", "XXXXXX", "XXXXXX", "XXXXXX", "XXXXX.", "XXX..."},
        };
        const double px = f.w / 6, py = f.h / 6;
        f.rgb(1, 0.3, 0.3);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                if (PIECES[f.i % 7][y][x] == 'X')
                    cairo_rectangle(cr, x * px, y * py, px, py);
        cairo_fill(cr);
        return;
    }
    static const char* ROWS[] = {"..X.....X..", "...X...X...", "..XXXXXXX..", ".XX.XXX.XX.",
                                 "XXXXXXXXXXX", "X.XXXXXXX.X", "X.X.....X.X", "...XX.XX..."};
    static const char* LEGS_UP[] = {"X.X.....X.X", "X.........X"};
    const double px = f.w / 11, py = f.h / 8;
    f.rgb(hsv(0.33 + 0.14 * (f.i / 2), 0.7, 1.0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x) {
            const char* row = ROWS[y];
            if (f.i % 2 == 1 && y >= 6)
                row = LEGS_UP[y - 6];
            if (row[x] == 'X')
                cairo_rectangle(cr, x * px, y * py, px, py);
        }
    cairo_fill(cr);
}

// The chef's arm sheet: frames 0 and 1 the right and left arm strips, which
// the game bends along an arc from the shoulder (their left edge) outwards;
// frame 2 the hand at the arm's end, filling its hit circle (radius 25, 10
// units forward).
void drawChefArm(const Frame& f)
{
    if (f.i < 2) {
        f.roundRect(0, f.cy() - 9, f.w, 18, 9);
        f.fillOutlined(f.i == 0 ? WHITE : Rgb{0.9, 0.9, 0.95});
        return;
    }
    f.ellipse(f.cx() + 10, f.cy(), 26, 24);
    f.fillOutlined(WHITE);
    for (int k = -1; k <= 1; ++k) {
        f.ellipse(f.cx() + 30, f.cy() + k * 10, 8, 5);
        f.fillOutlined(WHITE, 1);
    }
}

// The limbs of the giant chicks, drawn at the boss's centre except the
// wing: frames 0 and 1 the right and left foot below the body, frame 2 the
// wing (or arm), which the game bends from the shoulder (the frame's left
// edge) outwards to the side hit circles, frame 3 a crest feather pointing up.
void drawChickLimbs(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.w / 96.0;
    switch (f.i % 4) {
    case 0:
    case 1: {
        const double x = f.cx() + (f.i == 0 ? 25 : -25) * s, y = f.h - 12 * s;
        cairo_move_to(cr, x, y - 24 * s);
        cairo_line_to(cr, x, y);
        f.rgb(BEAK);
        cairo_set_line_width(cr, 6 * s);
        cairo_stroke(cr);
        for (int toe = -1; toe <= 1; ++toe) {
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + toe * 12 * s, y + 8 * s);
        }
        cairo_set_line_width(cr, 4 * s);
        cairo_stroke(cr);
        return;
    }
    case 2:
        f.ellipse(f.w * 0.5, f.cy(), f.w * 0.48, 20 * s);
        f.fillOutlined(contains(f.name, "super")    ? Rgb{0.3, 0.5, 1}
                       : contains(f.name, "infini") ? Rgb{0.6, 0.3, 0.9}
                                                    : Rgb{0.95, 0.5, 0.2});
        return;
    default:
        f.ellipse(f.cx(), f.cy() - 40 * s, 8 * s, 40 * s);
        f.fillOutlined(COMB);
        return;
    }
}

// The giant chicks' bodies and heads, drawn at the boss's centre. The body
// fills the big hit circle (radius 56 to 60, 32 units below the centre); the
// head, drawn before the body, sits on top of it with its face clear. A body sheet's second frame is the belly that the
// game tints; a head's frames squeeze the eyes shut harder and harder, the
// hurt faces.
void drawChickBoss(const Frame& f)
{
    cairo_t* cr = f.cr;
    const std::string& n = f.name;
    const Rgb c = contains(n, "super")    ? Rgb{0.3, 0.5, 1}
                  : contains(n, "infini") ? Rgb{0.6, 0.3, 0.9}
                                          : Rgb{0.95, 0.5, 0.2};
    if (contains(n, "Body")) {
        const double s = f.w / 160.0, bx = f.cx(), by = f.cy() + 32 * s;
        if (f.i == 1) {
            f.ellipse(bx, by + 10 * s, 36 * s, 40 * s);
            f.rgb(1, 1, 1, 0.9);
            cairo_fill(cr);
            return;
        }
        f.ellipse(bx, by, 60 * s, 58 * s);
        f.fillOutlined(c, 2);
        return;
    }
    const double s = f.w / 112.0, hx = f.cx(), hy = f.cy() - 52 * s;
    const double hurt = f.n > 1 ? double(f.i) / (f.n - 1) : 0.0;
    for (int k = -1; k <= 1; ++k)
        f.ellipse(hx + k * 9 * s, hy - 30 * s - (k == 0 ? 4 * s : 0), 7 * s, 10 * s);
    f.rgb(COMB);
    cairo_fill(cr);
    f.ellipse(hx, hy, 30 * s, 30 * s);
    f.fillOutlined(c, 2);
    for (int side : {-1, 1}) {
        f.ellipse(hx + side * 12 * s, hy - 6 * s, 8 * s, 9 * s * (1 - 0.85 * hurt) + 0.5);
        f.rgb(WHITE);
        cairo_fill_preserve(cr);
        f.rgb(0, 0, 0);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, hx - 9 * s, hy + 6 * s);
    cairo_line_to(cr, hx + 9 * s, hy + 6 * s);
    cairo_line_to(cr, hx, hy + 20 * s);
    cairo_close_path(cr);
    f.fillOutlined(BEAK, 1.5);
}

// The chef: frame 0 of the body sheet is a big round cook whose belly fills
// the lower hit circle (radius 70, 60 units down) and whose head the upper one
// (radius 35, 55 units up), with a chef's hat on top. The apron, animated,
// hangs behind him.
void drawChef(const Frame& f)
{
    cairo_t* cr = f.cr;
    if (f.name == "ironchefApron") {
        const double sway = 0.1 * std::sin(2 * PI * f.t());
        cairo_move_to(cr, f.w * 0.2, f.h * 0.1);
        cairo_line_to(cr, f.w * 0.8, f.h * 0.1);
        cairo_line_to(cr, f.w * (0.9 + sway), f.h * 0.95);
        cairo_line_to(cr, f.w * (0.1 + sway), f.h * 0.95);
        cairo_close_path(cr);
        f.fillOutlined({0.95, 0.95, 0.9});
        return;
    }
    const double s = f.w / 160.0, bx = f.cx(), by = f.cy() + 60 * s, hy = f.cy() - 55 * s;
    f.ellipse(bx, by, 72 * s, 66 * s);
    f.fillOutlined({0.92, 0.92, 0.95}, 2);
    for (int k = 0; k < 3; ++k) {
        f.ellipse(bx, by - 30 * s + k * 22 * s, 4 * s, 4 * s);
        f.rgb(0.2, 0.2, 0.3);
        cairo_fill(cr);
    }
    f.ellipse(bx, hy, 36 * s, 35 * s);
    f.fillOutlined({1, 0.85, 0.7}, 2);
    f.roundRect(bx - 24 * s, hy - 66 * s, 48 * s, 36 * s, 12 * s);
    f.fillOutlined(WHITE, 2);
    for (int side : {-1, 1}) {
        f.ellipse(bx + side * 12 * s, hy - 6 * s, 4 * s, 5 * s);
        f.rgb(0, 0, 0);
        cairo_fill(cr);
    }
    cairo_move_to(cr, bx - 14 * s, hy + 12 * s);
    cairo_curve_to(cr, bx - 4 * s, hy + 6 * s, bx + 4 * s, hy + 6 * s, bx + 14 * s, hy + 12 * s);
    f.rgb(0.3, 0.2, 0.1);
    cairo_set_line_width(cr, 3 * s);
    cairo_stroke(cr);
}

// The astronaut is assembled from the frames of one sheet, all drawn at its
// centre: 0 to 2 the suit (more damaged with each) whose body fills the lower
// hit circle (radius 25, 10 units down) and whose helmet the upper one
// (radius 16, 28 units up); 3 and 5 the left tank whole and broken, 4 and 6
// the right one; 8 an arm, which the game bends from the shoulder (the
// frame's left edge) outwards; 9 the glow of the backpack behind it all.
void drawAstronaut(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.w / 64.0, bx = f.cx(), by = f.cy() + 10 * s, hy = f.cy() - 28 * s;
    const Rgb suit{0.92, 0.92, 0.88};
    switch (f.i) {
    case 0:
    case 1:
    case 2: {
        f.ellipse(bx, by, 25 * s, 26 * s);
        f.fillOutlined(suit, 1.5);
        f.ellipse(bx, hy, 16 * s, 15 * s);
        f.fillOutlined({0.55, 0.8, 1.0}, 1.5);
        f.ellipse(bx - 5 * s, hy - 5 * s, 4 * s, 3 * s);
        f.rgb(1, 1, 1, 0.8);
        cairo_fill(cr);
        f.rgb(0.3, 0.2, 0.15);
        cairo_set_line_width(cr, 1.5);
        for (int k = 0; k < f.i * 2; ++k) {
            const double x = bx + (k % 2 ? 10 : -12) * s, y = by + (k < 2 ? -8 : 8) * s;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + 6 * s, y + 4 * s);
            cairo_line_to(cr, x + 3 * s, y + 9 * s);
        }
        cairo_stroke(cr);
        return;
    }
    case 3:
    case 4:
    case 5:
    case 6: {
        const double side = f.i % 2 ? -1 : 1;
        const bool bBroken = f.i >= 5;
        f.roundRect(bx + side * 24 * s - 7 * s, by - 14 * s, 14 * s, 26 * s, 6 * s);
        f.fillOutlined(bBroken ? Rgb{0.4, 0.35, 0.3} : Rgb{0.9, 0.4, 0.2}, 1.5);
        return;
    }
    case 8:
        f.roundRect(0, f.cy() - 5 * s, 22 * s, 10 * s, 5 * s);
        f.fillOutlined(suit, 1.5);
        f.ellipse(24 * s, f.cy(), 6 * s, 6 * s);
        f.fillOutlined({0.8, 0.8, 0.85}, 1);
        return;
    case 9:
        f.glow(bx, by, 30 * s, {0.4, 0.7, 1.0}, 0.1);
        return;
    default:
        f.ellipse(bx, hy - 12 * s, 3 * s, 3 * s);
        f.fillOutlined(COMB, 1);
        return;
    }
}

// Barriers: a bar along x whose ends and middle cover the hit circles (up
// to 22 units either side of the centre). The barrier sheet holds six kinds
// of three damage stages each; the apple-core barrier holds three stages of a
// bar with a core in its middle.
void drawBarrier(const Frame& f)
{
    cairo_t* cr = f.cr;
    const bool bApple = contains(f.name, "Applecore");
    const int kind = bApple ? 6 : f.i / 3, stage = f.i % 3;
    const Rgb c = bApple ? Rgb{0.55, 0.4, 0.25} : hsv(0.08 + 0.13 * kind, 0.45, 0.55 + 0.06 * kind);
    const double bh = bApple ? f.h * 0.5 : f.h * 0.75;
    f.roundRect(2, f.cy() - bh / 2, f.w - 4, bh, bh / 2);
    f.fillOutlined(c, 2);
    for (int k = 0; k < 3; ++k) {
        f.ellipse(f.w * (0.22 + 0.28 * k), f.cy(), 3, 3);
        f.rgb(c.r * 0.5, c.g * 0.5, c.b * 0.5);
        cairo_fill(cr);
    }
    if (bApple) {
        f.ellipse(f.cx(), f.cy(), 16, f.h * 0.46);
        f.fillOutlined({1, 0.95, 0.8}, 1.5);
        for (int side : {-1, 1}) {
            f.ellipse(f.cx() + side * 14, f.cy(), 8, f.h * 0.3);
            f.rgb(0.85, 0.15, 0.1);
            cairo_fill(cr);
        }
    }
    Random rnd(hashOf(f.name) + static_cast<uint32_t>(kind));
    f.rgb(0.1, 0.05, 0.0);
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < stage * 3; ++k) {
        double x = 6 + rnd.next() * (f.w - 12), y = f.cy() - bh / 2 + 2;
        cairo_move_to(cr, x, y);
        for (int step = 0; step < 3; ++step) {
            x += (rnd.next() - 0.5) * 8;
            y += bh / 3.5;
            cairo_line_to(cr, x, y);
        }
    }
    cairo_stroke(cr);
}

// The egg cannon, drawn at three times its pixel size: frame 1, the
// boss itself, is the emplacement whose armour is the union of its five hit
// circles (centre x, y in units, y up; radius); frame 0 is the gun that
// sticks out of it to the left.
void drawEggCannon(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.w / 384.0;
    static const double CIRCLES[5][3] = {
        {84, 0, 140}, {84, 300, 100}, {84, -300, 100}, {160, 180, 150}, {160, -180, 150},
    };
    if (f.i == 0) {
        cairo_rectangle(cr, f.cx() - 180 * s, f.cy() - 36 * s, 270 * s, 72 * s);
        f.fillOutlined({0.45, 0.45, 0.5}, 3);
        cairo_rectangle(cr, f.cx() - 192 * s, f.cy() - 48 * s, 30 * s, 96 * s);
        f.fillOutlined({0.6, 0.6, 0.65}, 3);
        return;
    }
    for (const auto& c : CIRCLES)
        f.ellipse(f.cx() + c[0] * s, f.cy() - c[1] * s, c[2] * s, c[2] * s);
    cairo_pattern_t* p = cairo_pattern_create_linear(f.cx() - 60 * s, 0, f.w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.55, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.25, 0.25, 0.3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    f.rgb(0.15, 0.15, 0.2);
    for (const auto& c : CIRCLES)
        for (int k = 0; k < 8; ++k) {
            const double a = 2 * PI * k / 8;
            f.ellipse(f.cx() + (c[0] + 0.7 * c[2] * std::cos(a)) * s, f.cy() - (c[1] + 0.7 * c[2] * std::sin(a)) * s,
                      5 * s, 5 * s);
            cairo_fill(cr);
        }
}

// The egg city: a great egg of towers covering its two hit circles (radius
// 200, 40 units down, and radius 180, 70 units up), lit windows all over.
void drawEggCity(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.w / 400.0;
    f.ellipse(f.cx(), f.cy() + 40 * s, 200 * s, 200 * s);
    f.ellipse(f.cx(), f.cy() - 70 * s, 180 * s, 180 * s);
    cairo_pattern_t* p = cairo_pattern_create_radial(f.cx() - 60 * s, f.cy() - 80 * s, 20 * s, f.cx(), f.cy(), 260 * s);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.95, 0.85);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.55, 0.45);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_clip(cr);
    Random rnd(hashOf(f.name));
    for (double y = 10 * s; y < f.h; y += 24 * s)
        for (double x = 10 * s; x < f.w; x += 20 * s)
            if (rnd.next() < 0.4) {
                cairo_rectangle(cr, x, y, 8 * s, 12 * s);
                f.rgb(1, 0.85, 0.3, 0.9);
                cairo_fill(cr);
            }
    cairo_reset_clip(cr);
}

// The large feather enemy: a long plume along x over its three hit circles
// (from 65 units behind to 90 ahead of its centre, a little above it).
void drawLargeFeather(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.w / 184.0, fx = f.cx() + 12 * s, fy = f.cy() - 10 * s;
    f.ellipse(fx, fy, 80 * s, 30 * s);
    f.fillOutlined({0.97, 0.97, 0.95}, 1.5);
    cairo_move_to(cr, f.cx() - 76 * s, fy + 4 * s);
    cairo_line_to(cr, fx + 80 * s, fy);
    f.rgb(0.55, 0.55, 0.5);
    cairo_set_line_width(cr, 2.5 * s);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1);
    for (int k = -6; k <= 6; ++k) {
        cairo_move_to(cr, fx + k * 11 * s, fy);
        cairo_line_to(cr, fx + k * 11 * s - 8 * s, fy - 22 * s);
        cairo_move_to(cr, fx + k * 11 * s, fy);
        cairo_line_to(cr, fx + k * 11 * s - 8 * s, fy + 22 * s);
    }
    cairo_stroke(cr);
}

// A rocket flying along x, nose forward; its frames flicker the exhaust.
void drawRocket(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double len = f.w * (0.12 + 0.08 * std::sin(2 * PI * f.t()));
    f.glow(f.w * 0.2, f.cy(), len + f.h * 0.2, {1, 0.6, 0.1}, 0.3);
    f.roundRect(f.w * 0.2, f.cy() - f.h * 0.25, f.w * 0.6, f.h * 0.5, f.h * 0.1);
    f.fillOutlined({0.85, 0.85, 0.9}, 1);
    cairo_move_to(cr, f.w * 0.8, f.cy() - f.h * 0.25);
    cairo_line_to(cr, f.w - 1, f.cy());
    cairo_line_to(cr, f.w * 0.8, f.cy() + f.h * 0.25);
    cairo_close_path(cr);
    f.fillOutlined({0.9, 0.2, 0.2}, 1);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, f.w * 0.2, f.cy() + side * f.h * 0.2);
        cairo_line_to(cr, f.w * 0.08, f.cy() + side * f.h * 0.48);
        cairo_line_to(cr, f.w * 0.32, f.cy() + side * f.h * 0.2);
        cairo_close_path(cr);
        f.fillOutlined({0.9, 0.2, 0.2}, 1);
    }
}

// Anything else: a framed tile in the texture's own colour with a mark that
// changes with the frame.
void drawTile(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.roundRect(2, 2, f.w - 4, f.h - 4, f.m() * 0.15);
    f.fillOutlined(f.tint, 2);
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    cairo_rotate(cr, 2 * PI * f.t());
    cairo_move_to(cr, 0, -f.m() * 0.3);
    cairo_line_to(cr, f.m() * 0.2, f.m() * 0.2);
    cairo_line_to(cr, -f.m() * 0.2, f.m() * 0.2);
    cairo_close_path(cr);
    f.rgb(1, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawFrame(const Frame& f)
{
    cairo_t* cr = f.cr;
    const std::string& n = f.name;
    const double flap = 0.5 + 0.5 * std::cos(2 * PI * f.t());
    if (n == "chickenFace")
        return drawFace(f);
    if (n == "chickenWings")
        return drawWings(f);
    if (startsWith(n, "chickenBody"))
        return drawBody(f);
    if (n == "bossMotherHen4Chips")
        return drawChip(f);
    if (n == "bossMotherHen4EggWhite")
        return drawEgg(f, {0.95, 0.97, 1.0}, 0.55);
    if (n == "bossMotherHen4Yolk")
        return f.glow(f.cx(), f.cy(), f.m() * 0.5, {1, 0.7, 0.05}, 0.85);
    if (n == "egg") // frames: the first flag clear adds 1, the second adds 2
        return drawEgg(f, f.i == 0 ? EGG : hsv(0.12 + 0.2 * f.i, 0.25, 0.95));
    if (n == "eggShell") // one frame per damage stage, more cracks with each
        return drawEgg(f, EGG, 1.0, false, 3 * f.i);
    if (n == "eggCannonEgg")
        return drawEgg(f, EGG);
    if (n == "eggBreak")
        return drawCrackedEgg(f);
    if (n == "ironchefArm")
        return drawChefArm(f);
    if (contains(n, "Limbs"))
        return drawChickLimbs(f);
    if (contains(n, "chickHead") || contains(n, "chickBody"))
        return drawChickBoss(f);
    if (n == "ironchefBody" || n == "ironchefApron")
        return drawChef(f);
    if (n == "astronaut")
        return drawAstronaut(f);
    if (n == "chickenLaunch" && f.i == 1) {
        // The launched chick is half the launched chicken's size (hit
        // radius 10 against 20).
        cairo_translate(cr, f.cx(), f.cy());
        cairo_scale(cr, 0.5, 0.5);
        cairo_translate(cr, -f.cx(), -f.cy());
        return drawBird(f, {1, 0.9, 0.3}, flap);
    }
    if (n == "chick" || n == "chickenPuppet" || n == "chickenLaunch" || n == "ufoPilot")
        return drawBird(f, n == "chick" ? Rgb{1, 0.9, 0.3} : WHITE, flap);
    if (startsWith(n, "spaceship"))
        return drawShip(f, contains(n, "Hensolo"));
    // The exhaust's and the vents' particles are puffs strung along a trail,
    // many over each other: soft round glows, clear at their edges.
    if (n == "particleExhaust" || n == "particleVent") {
        f.glow(f.cx(), f.cy(), f.m() * 0.48, {1, 0.6, 0.1}, 0.2, 0.9);
        return;
    }
    if (startsWith(n, "exhaust"))
        return drawFlame(f, {1, 0.6, 0.1});
    if (startsWith(n, "bossCrab") || n == "crabWreck")
        return drawCrab(f);
    if (startsWith(n, "ufo"))
        return drawUfo(f);
    if (startsWith(n, "invader") && n != "invaderBullet")
        return drawInvader(f);
    if (n == "coin" || n == "medals")
        return n == "coin" ? drawCoin(f) : drawMedal(f);
    if (startsWith(n, "gift"))
        return drawGift(f);
    if (startsWith(n, "barrier"))
        return drawBarrier(f);
    if (n == "food" || n == "spaceBurger" || n == "appleCore" || n == "ironchefProjectiles")
        return drawFood(f);
    if (n == "key" || n == "keyIcon")
        return drawKey(f);
    if (n == "languageFlags")
        return drawFlag(f);
    if (startsWith(n, "starfield"))
        return drawStarfield(f);
    if (n == "galaxy")
        return drawGalaxy(f);
    if (n == "worldmap")
        return drawWorldmap(f);
    if (n == "supernova")
        return drawShard(f);
    if (n == "bossEggCity")
        return drawEggCity(f);
    if (n == "bossEggCannon")
        return drawEggCannon(f);
    if (n == "earth")
        return drawEarth(f);
    if (n == "planets" || n == "sun" || n == "deathstar" || n == "supernovaPlanet" ||
        n == "portal" || n == "bubble" || n == "football" || n == "bomb")
        return drawPlanet(f);
    if (n == "explosion")
        return drawFireball(f);
    if (n == "smoke")
        return drawBurst(f);
    if (n == "featherLarge")
        return drawLargeFeather(f);
    if (startsWith(n, "feather"))
        return drawFeather(f);
    if (startsWith(n, "debris") || n == "eggCityFrags")
        return drawDebris(f);
    if (n == "mousePointer")
        return drawPointer(f);
    if (n == "crosshair" || n == "debugCircle" || n == "mapMarker" || n == "networkPredictor")
        return drawCrosshair(f);
    if (n == "hud")
        return drawHud(f);
    if (n == "gui-game-progressBar" || n == "hudDestruction" || n == "hudHeat" || n == "percentageBar" ||
        n == "progressBoss")
        return drawBar(f);
    if (n == "logo" || n == "quillmere")
        return drawWordmark(f);
    if (startsWith(n, "gui-") || startsWith(n, "hud") || n == "warningStrip" ||
        n == "ladder" || n == "debugGroup" || n == "safebox")
        return drawPanel(f);
    if (n == "lightning" || startsWith(n, "plasma") || startsWith(n, "electroBeam") || n == "crazyBeam" ||
        n == "laser" || n == "thickLaserRed" || startsWith(n, "taperBeam") || n == "warningBeam")
        return drawBeam(f);
    if (startsWith(n, "ring") || contains(n, "corona") || startsWith(n, "flare") || n == "glint" ||
        n == "lightshard")
        return drawLight(f);
    if (n == "satelliteRocket" || n == "superMissile")
        return drawRocket(f);
    if (startsWith(n, "bullet") || startsWith(n, "spark") || startsWith(n, "energyPull") || n == "circleBlur" ||
        n == "atom" || n == "snowFlake" || contains(n, "Bullet") || contains(n, "Ammo") || contains(n, "Muzzle"))
        return drawBlob(f);
    drawTile(f);
}

// The chips of the mother hen's shell lie in rings on the front of an egg,
// from one small chip in the middle out to the largest chips around the rim,
// in frame order, since a chip's size grows with its frame. Rings lie evenly
// apart; the rim stands taller than wide and narrows towards the top, as an
// egg does, and encloses the egg white (256 by 320) inside the shell. Each
// frame's origin adjustment is its chip's place relative to the egg's centre,
// pixels, rows down.
std::vector<std::pair<int, int>> chipPlaces()
{
    const int perRing[] = {1, 7, 13, 19, 26, 36};
    constexpr double HALF_WIDTH = 125, HALF_HEIGHT = 155;
    std::vector<std::pair<int, int>> out;
    for (int ring = 0; ring < 6; ++ring)
        for (int k = 0; k < perRing[ring]; ++k) {
            const double a = 2 * PI * k / perRing[ring] + ring * 0.3;
            const double rho = ring / 5.0;
            const double y = HALF_HEIGHT * rho * std::sin(a);
            // Narrower towards the top (rows up are negative).
            const double x = HALF_WIDTH * rho * std::cos(a) * (y < 0 ? 1.0 + 0.2 * y / HALF_HEIGHT : 1.0);
            out.push_back({static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))});
        }
    return out;
}

bool parseSize(const std::string& text, int& w, int& h)
{
    const size_t x = text.find('x');
    return x != std::string::npos && parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 &&
           h > 0;
}

bool endsWith(const std::string& s, const char* tail)
{
    const std::string t = tail;
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

} // namespace

int sheetFrames(const ManifestEntry& e)
{
    int n = std::max(1, e.getInt("frames", 1));
    if (e.name == "spaceshipClassic" || e.name == "spaceshipHensolo") {
        n = std::max(n, SHIP_BANK_FRAMES);
        if (n % 2 == 0)
            ++n; // a level frame in the middle
    }
    if (e.name == "bossMotherHen4Chips")
        n = CHIPS;
    return n;
}

bool drawSpriteSheet(const ManifestEntry& e, SpriteSheet& out, std::string& error)
{
    int fw = 0, fh = 0;
    if (!parseSize(e.get("size"), fw, fh)) {
        error = "texture '" + e.name + "' has no size";
        return false;
    }
    const int n = sheetFrames(e);
    const bool bJpeg = endsWith(e.path, ".jpg");
    // One frame fills the image (a background tiles); more go in a grid.
    int columns = 1, rows = 1, gutter = 0;
    if (n > 1) {
        gutter = GUTTER;
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(double(n) * fh / fw))));
        columns = std::min({columns, n, std::max(1, MAX_SHEET_SIDE / (fw + gutter))});
        rows = (n + columns - 1) / columns;
    }
    const int width = columns * fw + (columns - 1) * gutter;
    const int height = rows * fh + (rows - 1) * gutter;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    const Rgb tint = hsv((hashOf(e.name) % 1000) / 1000.0, 0.7, 1.0);
    const std::vector<std::pair<int, int>> chips = chipPlaces();
    out.record = SpriteSheetRecord();
    out.record.imageWidth = width;
    out.record.imageHeight = height;
    out.record.bHasAlpha = !bJpeg;
    out.ini.clear();
    for (int i = 0; i < n; ++i) {
        const int left = (i % columns) * (fw + gutter), top = (i / columns) * (fh + gutter);
        cairo_save(cr);
        cairo_rectangle(cr, left, top, fw, fh);
        cairo_clip(cr);
        cairo_translate(cr, left, top);
        const Frame frame{cr, double(fw), double(fh), i, n, e.name, tint};
        drawFrame(frame);
        cairo_restore(cr);
        SpriteSheetFrame r{left, top, fw, fh, 0, 0};
        if (e.name == "bossMotherHen4Chips" && i < static_cast<int>(chips.size())) {
            r.originAdjustX = chips[static_cast<size_t>(i)].first;
            r.originAdjustY = chips[static_cast<size_t>(i)].second;
        }
        out.record.frames.push_back(r);
        out.ini += "[Skin " + std::to_string(i) + "]\nleft=" + std::to_string(r.left) +
                   "\ntop=" + std::to_string(r.top) + "\nwidth=" + std::to_string(r.width) +
                   "\nheight=" + std::to_string(r.height) + "\n";
        if (r.originAdjustX || r.originAdjustY)
            out.ini += "origin_adjust_x=" + std::to_string(r.originAdjustX) +
                       "\norigin_adjust_y=" + std::to_string(r.originAdjustY) + "\n";
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // Cairo keeps premultiplied alpha; image files keep it straight.
    MemoryImageFile image(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            uint32_t c = 0;
            if (a != 0) {
                const auto un = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
                c = (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
            }
            image.pixel(x, y) = bJpeg ? (c | 0xFF000000u) : c;
        }
    }
    cairo_surface_destroy(surface);

    std::vector<uint8_t> bytes;
    const bool bEncoded = bJpeg ? image.encodeJPG(JPEG_QUALITY, bytes) : image.encodeTGA(bytes);
    if (!bEncoded) {
        error = "the image encoder refused '" + e.path + "'";
        return false;
    }
    out.imageBytes.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace assetgen
