#include "Sprites.h"

#include "Manifest.h"
#include "engine/present/MemoryImageFile.h"

#include <cairo.h>

#include <algorithm>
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
    // A soft round glow of colour c, opaque in the middle.
    void glow(double x, double y, double r, Rgb c, double core = 0.25) const
    {
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, std::max(r, 0.5));
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, core, c.r, c.g, c.b, 1);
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
// gaze left to right, its row top to bottom.
void drawFace(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double s = f.m() / 48.0;
    const int grid = static_cast<int>(std::lround(std::sqrt(double(f.n))));
    const double gx = grid > 1 ? (f.i % grid) / double(grid - 1) * 2 - 1 : 0;
    const double gy = grid > 1 ? (f.i / grid % grid) / double(grid - 1) * 2 - 1 : 0;
    const double hx = f.cx() + gx * 3 * s, hy = f.cy() + 2 * s + gy * 2 * s;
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

// A chicken's body in a costume: the pattern says which.
void drawBody(const Frame& f)
{
    cairo_t* cr = f.cr;
    Rgb c = WHITE;
    if (contains(f.name, "Metal"))
        c = {0.65, 0.68, 0.75};
    if (contains(f.name, "Leotard"))
        c = {0.85, 0.25, 0.75};
    f.ellipse(f.cx(), f.cy(), f.w * 0.36, f.h * 0.42);
    f.fillOutlined(c);
    if (contains(f.name, "Stripes") || contains(f.name, "Metal")) {
        f.ellipse(f.cx(), f.cy(), f.w * 0.36, f.h * 0.42);
        cairo_clip(cr);
        f.rgb(contains(f.name, "Metal") ? Rgb{0.35, 0.35, 0.45} : Rgb{0.2, 0.4, 0.9});
        for (int k = -3; k <= 3; ++k)
            cairo_rectangle(cr, 0, f.cy() + k * f.h * 0.12, f.w, f.h * 0.05);
        cairo_fill(cr);
        cairo_reset_clip(cr);
    }
    for (int side : {-1, 1}) {
        cairo_move_to(cr, f.cx() + side * f.w * 0.12, f.cy() + f.h * 0.38);
        cairo_line_to(cr, f.cx() + side * f.w * 0.16, f.cy() + f.h * 0.48);
    }
    f.rgb(BEAK);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// An egg, upright, pointed end up; frames wobble.
void drawEgg(const Frame& f, Rgb c, double alpha = 1.0)
{
    cairo_t* cr = f.cr;
    const double rx = f.w * 0.42, ry = f.h * 0.45;
    const double wobble = f.n > 1 ? 0.1 * std::sin(2 * PI * f.t()) : 0;
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    cairo_rotate(cr, wobble);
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
    cairo_restore(cr);
}

void drawCrackedEgg(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.ellipse(f.cx(), f.cy() + f.h * 0.2, f.w * 0.45, f.h * 0.22);
    f.rgb(1, 1, 0.95, 0.9);
    cairo_fill(cr);
    f.ellipse(f.cx(), f.cy() + f.h * 0.18, f.w * 0.16, f.h * 0.14);
    f.rgb(1, 0.75, 0.1);
    cairo_fill(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, f.cx() + side * f.w * 0.1, f.cy());
        cairo_line_to(cr, f.cx() + side * f.w * 0.45, f.cy() - f.h * 0.05);
        cairo_line_to(cr, f.cx() + side * f.w * 0.35, f.cy() - f.h * 0.35);
        cairo_line_to(cr, f.cx() + side * f.w * 0.2, f.cy() - f.h * 0.15);
        cairo_close_path(cr);
        f.fillOutlined(EGG, 1);
    }
}

// A shell fragment of the mother hen's egg: a jagged cream polygon.
void drawChip(const Frame& f)
{
    cairo_t* cr = f.cr;
    Random rnd(hashOf(f.name) + static_cast<uint32_t>(f.i) * 7919u);
    const int corners = 6;
    for (int k = 0; k < corners; ++k) {
        const double a = 2 * PI * k / corners + rnd.next() * 0.5;
        const double r = f.m() * (0.32 + 0.14 * rnd.next());
        const double x = f.cx() + r * std::cos(a), y = f.cy() + r * std::sin(a);
        k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    const double shade = 0.85 + 0.15 * rnd.next();
    f.fillOutlined({EGG.r * shade, EGG.g * shade, EGG.b * shade * 0.95}, 1);
}

// A ship seen from above, nose up. Bank frames run from full left (0) through
// level (the middle) to full right: the far wing narrows as the hull rolls.
void drawShip(const Frame& f, bool bAlternative)
{
    cairo_t* cr = f.cr;
    const double bank = f.n > 1 ? (f.i - (f.n - 1) / 2.0) / ((f.n - 1) / 2.0) : 0; // -1 .. 1
    const double s = f.m() / 80.0;
    const Rgb hull = bAlternative ? Rgb{0.75, 0.75, 0.7} : Rgb{0.3, 0.55, 0.95};
    const Rgb wing = bAlternative ? Rgb{0.55, 0.55, 0.5} : Rgb{0.85, 0.2, 0.2};
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    for (int side : {-1, 1}) {
        const double span = 34 * s * (1 - 0.45 * std::max(0.0, side * bank));
        cairo_move_to(cr, side * 6 * s, -6 * s);
        cairo_line_to(cr, side * span, 18 * s);
        cairo_line_to(cr, side * span * 0.85, 26 * s);
        cairo_line_to(cr, side * 6 * s, 20 * s);
        cairo_close_path(cr);
        f.fillOutlined(wing);
    }
    if (bAlternative) {
        f.ellipse(0, 4 * s, 20 * s * (1 - 0.15 * std::abs(bank)), 24 * s);
        f.fillOutlined(hull);
    } else {
        cairo_move_to(cr, 0, -36 * s);
        cairo_curve_to(cr, 12 * s, -20 * s, 12 * s, 10 * s, 9 * s, 30 * s);
        cairo_line_to(cr, -9 * s, 30 * s);
        cairo_curve_to(cr, -12 * s, 10 * s, -12 * s, -20 * s, 0, -36 * s);
        cairo_close_path(cr);
        f.fillOutlined(hull);
    }
    f.ellipse(bank * 3 * s, -8 * s, 5 * s, 9 * s);
    f.rgb(0.6, 0.95, 1.0);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawFlame(const Frame& f, Rgb c)
{
    cairo_t* cr = f.cr;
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

// A beam segment, vertical, tileable along its length.
void drawBeam(const Frame& f)
{
    cairo_t* cr = f.cr;
    const bool bLightning = contains(f.name, "lightning") || contains(f.name, "electro") || contains(f.name, "crazy");
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, f.w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, f.tint.r, f.tint.g, f.tint.b, 0);
    // Frames flicker: each a little fainter than the one before.
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, (bLightning ? 0.3 : 1) * (1 - 0.3 * f.t()));
    cairo_pattern_add_color_stop_rgba(p, 1, f.tint.r, f.tint.g, f.tint.b, 0);
    double inset = contains(f.name, "taper") ? f.w * 0.15 : 0;
    cairo_rectangle(cr, inset, 0, f.w - 2 * inset, f.h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (bLightning || contains(f.name, "Rings") || contains(f.name, "Noise")) {
        Random rnd(hashOf(f.name) + static_cast<uint32_t>(f.i));
        f.rgb(1, 1, 1, 0.9);
        cairo_set_line_width(cr, 2);
        if (contains(f.name, "Rings")) {
            for (double y = 8; y < f.h; y += 16)
                f.ellipse(f.cx(), y, f.w * 0.35, 4);
        } else {
            // The zigzag starts and ends at the middle so that segments join.
            cairo_move_to(cr, f.cx(), 0);
            for (double y = 16; y < f.h; y += 16)
                cairo_line_to(cr, f.cx() + (rnd.next() - 0.5) * f.w * 0.7, y);
            cairo_line_to(cr, f.cx(), f.h);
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
    for (int side : {-1, 1}) {
        f.ellipse(f.cx() + side * f.w * 0.16, contains(f.name, "bow") ? f.cy() : f.h * 0.2, f.w * 0.15, f.h * 0.12);
        f.fillOutlined(GOLD, 1);
    }
}

// Ten kinds of food, one per frame: drumstick, burger, apple, ...
void drawFood(const Frame& f)
{
    cairo_t* cr = f.cr;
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
}

// Fire and smoke: a ragged ball that grows and fades with the frame.
void drawBurst(const Frame& f)
{
    cairo_t* cr = f.cr;
    const bool bSmoke = contains(f.name, "smoke");
    const double grow = f.n > 1 ? 0.6 + 0.4 * f.t() : 1.0;
    Random rnd(hashOf(f.name));
    for (int k = 0; k < 9; ++k) {
        const double a = 2 * PI * k / 9, d = f.m() * 0.18 * grow;
        const Rgb c = bSmoke ? Rgb{0.55, 0.55, 0.58} : Rgb{1.0, 0.35 + 0.3 * rnd.next(), 0.05};
        f.glow(f.cx() + d * std::cos(a), f.cy() + d * std::sin(a), f.m() * (0.2 + 0.08 * rnd.next()) * grow, c,
               bSmoke ? 0.01 : 0.15);
    }
    if (!bSmoke)
        f.glow(f.cx(), f.cy(), f.m() * 0.25 * grow, {1, 0.9, 0.3});
    (void)cr;
}

// Light effects: rings, flares, coronas, sparks, glints.
void drawLight(const Frame& f)
{
    cairo_t* cr = f.cr;
    const std::string& n = f.name;
    if (startsWith(n, "ring")) {
        cairo_set_line_width(cr, f.m() * (n == "ringA" ? 0.06 : n == "ringB" ? 0.1 : 0.03));
        f.ellipse(f.cx(), f.cy(), f.m() * 0.42, f.m() * 0.42);
        f.rgb(f.tint, 0.9);
        cairo_stroke(cr);
        return;
    }
    if (contains(n, "corona") || contains(n, "flare") || contains(n, "glint") || contains(n, "lightshard")) {
        f.glow(f.cx(), f.cy(), f.m() * 0.45, f.tint, 0.1);
        const int rays = contains(n, "4") || contains(n, "glint") ? 4 : 8;
        f.rgb(1, 1, 1, 0.8);
        for (int k = 0; k < rays; ++k) {
            const double a = 2 * PI * k / rays + f.t() * PI / rays;
            cairo_move_to(cr, f.cx(), f.cy());
            cairo_line_to(cr, f.cx() + std::cos(a) * f.w * 0.48, f.cy() + std::sin(a) * f.h * 0.48);
        }
        cairo_set_line_width(cr, std::max(1.0, f.m() / 30));
        cairo_stroke(cr);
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
    Random rnd(hashOf(f.name));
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
    if (n == "earth")
        c = {0.2, 0.45, 0.95};
    if (n == "deathstar")
        c = {0.55, 0.55, 0.6};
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
    if (n == "earth") {
        f.rgb(0.2, 0.7, 0.25);
        f.ellipse(f.cx() - r * 0.3, f.cy() - r * 0.2, r * 0.3, r * 0.4);
        f.ellipse(f.cx() + r * 0.35, f.cy() + r * 0.25, r * 0.25, r * 0.2);
        cairo_fill(cr);
    }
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

// A supernova chunk: a glowing shard, a different shape per frame.
void drawShard(const Frame& f)
{
    cairo_t* cr = f.cr;
    Random rnd(hashOf(f.name) + static_cast<uint32_t>(f.i) * 31u);
    f.glow(f.cx(), f.cy(), f.m() * 0.5, {1, 0.5, 0.1}, 0.2);
    for (int k = 0; k < 5; ++k) {
        const double a = 2 * PI * k / 5 + rnd.next(), r = f.m() * (0.2 + 0.2 * rnd.next());
        const double x = f.cx() + r * std::cos(a), y = f.cy() + r * std::sin(a);
        k == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    f.fillOutlined({0.6, 0.3, 0.2}, 1);
}

// A tileable star field: stars near an edge are drawn again on the other side.
void drawStarfield(const Frame& f)
{
    cairo_t* cr = f.cr;
    Rgb sky = {0.02, 0.02, 0.08};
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

void drawGalaxy(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.rgb(0.01, 0.01, 0.04);
    cairo_paint(cr);
    Random rnd(hashOf(f.name));
    for (int k = 0; k < 1500; ++k) {
        const double arm = (k % 2) * PI, d = rnd.next(), a = arm + d * 5 + rnd.next() * 0.6;
        const double r = d * f.m() * 0.45;
        f.ellipse(f.cx() + r * std::cos(a), f.cy() + r * std::sin(a) * 0.6, 0.8, 0.8);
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

// Interface pieces: framed panels and bars; frames are the states (normal,
// hot, pressed, ...), lighter with each.
void drawPanel(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double light = 0.15 * f.i;
    const Rgb base = hsv((hashOf(f.name) % 360) / 360.0, 0.55, 0.5 + light);
    const double r = std::min(8.0, f.h / 3);
    f.roundRect(1, 1, f.w - 2, f.h - 2, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, f.h);
    cairo_pattern_add_color_stop_rgba(p, 0, std::min(1.0, base.r + 0.3), std::min(1.0, base.g + 0.3),
                                      std::min(1.0, base.b + 0.3), 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, base.r * 0.6, base.g * 0.6, base.b * 0.6, 0.95);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    f.rgb(1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (contains(f.name, "Bar") || contains(f.name, "Heat") || contains(f.name, "Destruction") ||
        contains(f.name, "progress")) {
        f.roundRect(3, 3, (f.w - 6) * 0.6, f.h - 6, r);
        f.rgb(contains(f.name, "Heat") ? Rgb{1, 0.4, 0.1} : Rgb{0.3, 1, 0.4});
        cairo_fill(cr);
    }
    if (contains(f.name, "speechBubble")) {
        cairo_move_to(cr, f.w * 0.2, f.h - 2);
        cairo_line_to(cr, f.w * 0.1, f.h);
        cairo_line_to(cr, f.w * 0.3, f.h - 2);
        f.rgb(1, 1, 1);
        cairo_fill(cr);
    }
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
    cairo_rotate(cr, -PI / 4);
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

void drawFlag(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb a = hsv(f.i * 0.137, 0.8, 0.9), b = hsv(f.i * 0.137 + 0.45, 0.7, 0.95);
    const bool bVertical = f.i % 2 == 0;
    for (int k = 0; k < 3; ++k) {
        const Rgb c = k == 1 ? (f.i % 3 == 0 ? WHITE : b) : a;
        f.rgb(c);
        if (bVertical)
            cairo_rectangle(cr, f.w * k / 3, 0, f.w / 3 + 0.5, f.h);
        else
            cairo_rectangle(cr, 0, f.h * k / 3, f.w, f.h / 3 + 0.5);
        cairo_fill(cr);
    }
    // Dots counting the frame, so that neighbours differ at a glance.
    f.rgb(0, 0, 0, 0.6);
    for (int k = 0; k <= f.i % 5; ++k)
        f.ellipse(4 + k * 5, 4, 1.6, 1.6);
    cairo_fill(cr);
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
    f.ellipse(f.cx(), f.cy() + f.h * 0.15, f.m() * 0.3, f.m() * 0.3);
    f.fillOutlined(c);
}

// A crab boss: a red shell with eyes on stalks and claws that open with the
// frame.
void drawCrab(const Frame& f)
{
    cairo_t* cr = f.cr;
    const Rgb red{0.9, 0.25, 0.15};
    if (contains(f.name, "Tentacle")) {
        cairo_move_to(cr, f.cx(), 0);
        const double sway = (f.i % 2 ? 1 : -1) * f.w * 0.25;
        cairo_curve_to(cr, f.cx() + sway, f.h * 0.3, f.cx() - sway, f.h * 0.7, f.cx(), f.h);
        f.rgb(red);
        cairo_set_line_width(cr, f.w * 0.3);
        cairo_stroke(cr);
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

void drawUfo(const Frame& f)
{
    cairo_t* cr = f.cr;
    f.ellipse(f.cx(), f.cy() - f.h * 0.1, f.w * 0.2, f.h * 0.3);
    f.rgb(0.6, 0.9, 1, 0.8);
    cairo_fill(cr);
    f.ellipse(f.cx(), f.cy() + f.h * 0.1, f.w * 0.47, f.h * 0.2);
    f.fillOutlined({0.6, 0.65, 0.7});
    for (int k = -2; k <= 2; ++k) {
        f.ellipse(f.cx() + k * f.w * 0.15, f.cy() + f.h * 0.12, 2.5, 2.5);
        f.rgb((k + f.i) % 2 ? Rgb{1, 1, 0.3} : Rgb{1, 0.3, 0.3});
        cairo_fill(cr);
    }
}

// A pixel-art invader, two poses.
void drawInvader(const Frame& f)
{
    cairo_t* cr = f.cr;
    static const char* ROWS[] = {"..X.....X..", "...X...X...", "..XXXXXXX..", ".XX.XXX.XX.",
                                 "XXXXXXXXXXX", "X.XXXXXXX.X", "X.X.....X.X", "...XX.XX..."};
    const double px = f.w / 11, py = f.h / 8;
    f.rgb(f.name == "invaderBoss" ? Rgb{1, 0.3, 0.3} : Rgb{0.3, 1, 0.4});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 11; ++x)
            if (ROWS[y][x] == 'X')
                cairo_rectangle(cr, x * px, y * py, px, py);
    cairo_fill(cr);
}

void drawLimbs(const Frame& f)
{
    cairo_t* cr = f.cr;
    const double a = (f.t() - 0.5) * 0.8;
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.h * 0.1);
    cairo_rotate(cr, a);
    f.roundRect(-f.w * 0.12, 0, f.w * 0.24, f.h * 0.7, f.w * 0.12);
    f.fillOutlined(contains(f.name, "ironchef") ? WHITE : BEAK);
    f.ellipse(0, f.h * 0.75, f.w * 0.22, f.w * 0.16);
    f.fillOutlined(BEAK);
    cairo_restore(cr);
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
        return f.glow(f.cx(), f.cy(), f.m() * 0.45, {1, 0.7, 0.05}, 0.7);
    if (n == "egg" || n == "eggShell" || n == "eggCannonEgg")
        return drawEgg(f, EGG);
    if (n == "eggBreak")
        return drawCrackedEgg(f);
    if (contains(n, "Limbs") || n == "ironchefArm")
        return drawLimbs(f);
    if (n == "chick" || n == "chickenPuppet" || n == "chickenLaunch" || n == "astronaut" || n == "ufoPilot" ||
        contains(n, "chickHead") || contains(n, "chickBody") || n == "ironchefBody" || n == "ironchefApron")
        return drawBird(f, n == "chick"             ? Rgb{1, 0.9, 0.3}
                           : contains(n, "super")    ? Rgb{0.3, 0.5, 1}
                           : contains(n, "infini")   ? Rgb{0.6, 0.3, 0.9}
                           : contains(n, "bosschick") ? Rgb{0.95, 0.5, 0.2}
                           : startsWith(n, "ironchef") ? Rgb{0.92, 0.92, 0.95}
                                                       : WHITE,
                        flap);
    if (startsWith(n, "spaceship"))
        return drawShip(f, contains(n, "Hensolo"));
    if (startsWith(n, "exhaust") || n == "particleExhaust" || n == "particleVent")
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
    if (n == "food" || n == "spaceBurger" || n == "appleCore" || n == "barrierApplecore")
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
    if (n == "planets" || n == "sun" || n == "earth" || n == "deathstar" || n == "supernovaPlanet" ||
        n == "portal" || n == "bubble" || n == "football" || n == "bomb" || n == "bossEggCity")
        return drawPlanet(f);
    if (n == "explosion" || n == "smoke")
        return drawBurst(f);
    if (startsWith(n, "feather"))
        return drawFeather(f);
    if (startsWith(n, "debris") || n == "eggCityFrags")
        return drawDebris(f);
    if (n == "mousePointer")
        return drawPointer(f);
    if (n == "crosshair" || n == "debugCircle" || n == "mapMarker" || n == "networkPredictor")
        return drawCrosshair(f);
    if (startsWith(n, "gui-") || startsWith(n, "hud") || n == "percentageBar" || n == "progressBoss" ||
        n == "warningStrip" || n == "logo" || n == "quillmere" || n == "ladder" || n == "barrier" ||
        n == "debugGroup" || n == "safebox")
        return drawPanel(f);
    if (n == "lightning" || startsWith(n, "plasma") || startsWith(n, "electroBeam") || n == "crazyBeam" ||
        n == "laser" || n == "thickLaserRed" || startsWith(n, "taperBeam") || n == "warningBeam")
        return drawBeam(f);
    if (startsWith(n, "ring") || contains(n, "corona") || startsWith(n, "flare") || n == "glint" ||
        n == "lightshard")
        return drawLight(f);
    if (startsWith(n, "bullet") || startsWith(n, "spark") || n == "energyPull" || n == "circleBlur" ||
        n == "atom" || n == "snowFlake" || contains(n, "Bullet") || contains(n, "Ammo") || contains(n, "Muzzle"))
        return drawBlob(f);
    if (n == "bossMotherHen4StructureFront" || n == "bossMotherHen4StructureBack" || n == "bossEggCannon" ||
        n == "eggCannonCutscene" || n == "droidCutscene" || startsWith(n, "droid") || startsWith(n, "satellite") ||
        n == "superMissile" || n == "sputnik" || n == "dock" || n == "pushpin" || n == "fenceEndpoint")
        return drawTile(f);
    drawTile(f);
}

// The chips of the mother hen's shell sit in rings on an egg; each frame's
// origin adjustment is its chip's place relative to the egg's centre, pixels.
std::vector<std::pair<int, int>> chipPlaces()
{
    const int perRing[] = {1, 6, 12, 18, 26, 39};
    std::vector<std::pair<int, int>> out;
    for (int ring = 0; ring < 6; ++ring)
        for (int k = 0; k < perRing[ring]; ++k) {
            const double a = 2 * PI * k / perRing[ring] + ring * 0.3;
            const double r = ring * 22.0;
            const double y = r * std::sin(a) * 1.3;
            // Narrower towards the top, as an egg is.
            const double x = r * std::cos(a) * (y < 0 ? 1.0 + y / 400 : 1.0);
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
    if (startsWith(e.name, "spaceship"))
        n = std::max(n, SHIP_BANK_FRAMES);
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
