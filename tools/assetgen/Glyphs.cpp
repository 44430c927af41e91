/*
 * Turns a manifest's font entry into sprite-sheet pages for one code page. FreeType rasterises
 * each slot's character, falling back to the regular face, while a key and an open padlock are
 * drawn by hand from shape tests. FontDrawer turns each result into a cell of straight ARGB pixels
 * with one shared height, white with coverage as alpha, or grey with a darker rim for outline
 * fonts. drawGlyphPages makes one cell per code-page table entry, packs the cells into rows with a
 * gutter on pages no wider or taller than MAX_PAGE_SIDE, and encodePage writes each page as a TGA
 * image plus an ini that lists every frame's rectangle in placement order.
 */
#include "Glyphs.h"

#include "Manifest.h"
#include "engine/present/CodePages.h"
#include "engine/present/MemoryImageFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>

namespace assetgen {

namespace {

const std::string FACE_FOLDER = "/usr/share/fonts/truetype/dejavu/";
// Faces by the manifest's "face" field; the regular face also stands in for
// characters the chosen face lacks.
const std::string REGULAR_FACE = "DejaVuSans.ttf";
const std::string BOLD_FACE = "DejaVuSansCondensed-Bold.ttf";

constexpr int DEFAULT_PIXELS = 12;
constexpr int GUTTER = 1;          // pixels between frames, so filtering never bleeds
constexpr uint32_t RIM_GREY = 0x18; // the outline's colour, each channel
constexpr char32_t DOTLESS_I = 0x0131;
// The byte the composite letters take their dotless "i" from.
constexpr int DOTLESS_I_SLOT = 0x7F;

// A glyph's coverage as FreeType places it: `left` from the pen, `top` up
// from the baseline, `advance` to the next pen, all pixels.
struct Ink {
    // Coverage is stored row-major, one byte per pixel, at y * width + x.
    int width = 0, height = 0;
    int left = 0, top = 0;
    int advance = 0;
    std::vector<uint8_t> alpha;
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

// Owns the FreeType library and its faces; copying is deleted because the destructor frees them,
// and a copy would free them twice.
class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer()
    {
        // The faces are freed before the library that made them.
        for (FT_Face f : faces)
            FT_Done_Face(f);
        if (library)
            FT_Done_FreeType(library);
    }

    // Loads the chosen face and then the regular face at the same pixel size, so faces[0] is the
    // chosen face and descent() reads it. Faces opened before a failure are still freed by the
    // destructor.
    bool open(const std::string& face, int pixels, std::string& error)
    {
        if (FT_Init_FreeType(&library) != 0) {
            error = "FreeType did not start";
            return false;
        }
        for (const std::string& name : {face, REGULAR_FACE}) {
            FT_Face f = nullptr;
            if (FT_New_Face(library, (FACE_FOLDER + name).c_str(), 0, &f) != 0) {
                error = "cannot read the face " + FACE_FOLDER + name;
                return false;
            }
            faces.push_back(f);
            if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixels)) != 0) {
                error = "the face " + name + " has no size of " + std::to_string(pixels) + " pixels";
                return false;
            }
        }
        return true;
    }

    // FreeType's glyph index 0 means the face lacks the character, so c counts as present when any
    // face maps it to a nonzero index.
    bool has(char32_t c) const
    {
        return std::any_of(faces.begin(), faces.end(), [c](FT_Face f) { return FT_Get_Char_Index(f, c) != 0; });
    }

    // `yScale` squeezes the glyph towards its baseline.
    Ink render(char32_t c, double yScale = 1.0) const
    {
        Ink ink;
        // The first face that has the character renders it, so the chosen face wins over the
        // regular one.
        for (FT_Face f : faces) {
            const FT_UInt index = FT_Get_Char_Index(f, c);
            if (index == 0)
                continue;
            // A 16.16 fixed-point matrix where 0x10000 is 1.0; a yScale of 0.8 gives a vertical
            // entry of lround(52428.8) = 52429.
            FT_Matrix m{0x10000, 0, 0, static_cast<FT_Fixed>(std::lround(yScale * 0x10000))};
            FT_Set_Transform(f, yScale == 1.0 ? nullptr : &m, nullptr);
            const bool bLoaded = FT_Load_Glyph(f, index, FT_LOAD_RENDER) == 0;
            // The transform is cleared again, so later unscaled renders are not squeezed.
            FT_Set_Transform(f, nullptr, nullptr);
            // A load failure returns empty ink without trying the next face.
            if (!bLoaded)
                return ink;
            const FT_GlyphSlot slot = f->glyph;
            const FT_Bitmap& b = slot->bitmap;
            ink.width = static_cast<int>(b.width);
            ink.height = static_cast<int>(b.rows);
            ink.left = slot->bitmap_left;
            ink.top = slot->bitmap_top;
            // The advance is in 26.6 fixed point; adding 32 rounds to the nearest pixel, so 448
            // gives 7 and 480 (7.5 pixels) gives 8.
            ink.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            ink.alpha.resize(static_cast<size_t>(ink.width) * ink.height);
            for (int y = 0; y < ink.height; ++y)
                for (int x = 0; x < ink.width; ++x)
                    ink.alpha[static_cast<size_t>(y) * ink.width + x] = b.buffer[y * b.pitch + x];
            return ink;
        }
        // A character that no face has gives empty ink, with zero size and advance.
        return ink;
    }

    // The descender is negative and in 26.6 units; negated, divided by 64 and rounded up, -200
    // becomes 4 pixels.
    int descent() const { return static_cast<int>(std::ceil(-faces[0]->size->metrics.descender / 64.0)); }

private:
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
};

// A shape drawn by hand, `size` pixels tall on the baseline, `aspect` times as
// wide; inside(u, v) over u in [0, aspect], v in [0, 1] with v up.
Ink drawnShape(int size, double aspect, const std::function<bool(double, double)>& inside)
{
    Ink ink;
    ink.height = std::max(1, size);
    // u and v are both divided by the height, so u runs to `aspect` while v runs to 1, and the
    // shape keeps its proportions.
    ink.width = std::max(1, static_cast<int>(std::lround(size * aspect)));
    ink.left = 1;
    ink.top = ink.height;
    // One blank pixel on each side of the drawn shape.
    ink.advance = ink.width + 2;
    ink.alpha.resize(static_cast<size_t>(ink.width) * ink.height);
    // Each pixel's alpha is hits * 255 / 16 over a 4 by 4 grid of samples; 8 hits give 127.
    constexpr int SAMPLES = 4; // per side of a pixel
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    const double u = (x + (sx + 0.5) / SAMPLES) / ink.height;
                    // v is flipped because image rows grow downward while v grows up.
                    const double v = 1.0 - (y + (sy + 0.5) / SAMPLES) / ink.height;
                    hits += inside(u, v) ? 1 : 0;
                }
            ink.alpha[static_cast<size_t>(y) * ink.width + x] =
                static_cast<uint8_t>(hits * 255 / (SAMPLES * SAMPLES));
        }
    return ink;
}

bool inRect(double u, double v, double u0, double v0, double u1, double v1)
{
    return u >= u0 && u <= u1 && v >= v0 && v <= v1;
}

bool inRing(double u, double v, double cu, double cv, double inner, double outer)
{
    const double d = std::hypot(u - cu, v - cv);
    return d >= inner && d <= outer;
}

Ink keyShape(int size)
{
    return drawnShape(size, 2.0, [](double u, double v) {
        // The bow is a ring on the left, the shaft a bar to the right, and two short bars hang
        // below it as teeth.
        return inRing(u, v, 0.45, 0.5, 0.18, 0.44) || inRect(u, v, 0.85, 0.4, 1.95, 0.6) ||
               inRect(u, v, 1.45, 0.1, 1.6, 0.4) || inRect(u, v, 1.75, 0.15, 1.95, 0.4);
    });
}

// An open padlock: the shackle stands free of the body on the right.
Ink unlockShape(int size)
{
    return drawnShape(size, 0.8, [](double u, double v) {
        // The body is a rectangle with a round keyhole of radius 0.08 left empty.
        const bool bBody = inRect(u, v, 0.0, 0.0, 0.8, 0.55) && std::hypot(u - 0.4, v - 0.3) > 0.08;
        const bool bArch = v >= 0.72 && inRing(u, v, 0.4, 0.72, 0.17, 0.28);
        const bool bLeftLeg = inRect(u, v, 0.12, 0.55, 0.23, 0.72);
        // The right leg starts at v = 0.64, above the body's top at 0.55, which leaves the gap
        // that shows the lock open.
        const bool bRightLeg = inRect(u, v, 0.57, 0.64, 0.68, 0.72);
        return bBody || bArch || bLeftLeg || bRightLeg;
    });
}

// The characters below the space that the texts draw as symbols, by the
// face's character for each; 0x0F (a key, before a price) and 0x0E
// (unlock) are drawn.
char32_t symbolOf(int code)
{
    // Any other code gives 0, which cellOf reads as having no symbol.
    switch (code) {
    case 0x01: return 0x2713; // check mark, also the bullet of a list
    case 0x02: return 0x2717; // cancel
    case 0x03: return 0x2190; // the arrow keys: left, right, up, down
    case 0x04: return 0x2192;
    case 0x05: return 0x2191;
    case 0x06: return 0x2193;
    case 0x07: return 0x25C2; // the spinner's arrows: decrease, increase
    case 0x08: return 0x25B8;
    case 0x09: return 0x25C0; // back
    case 0x0A: return 0x25B6; // next
    case 0x0B: return 0x25BC; // the arrow of a panel that opens
    case 0x0C: return 0x00D7; // times, before a count
    case 0x0D: return U'?';   // help
    default: return 0;
    }
}

struct Style {
    int pixels = DEFAULT_PIXELS;
    std::string face = REGULAR_FACE;
    // Pixels added above the cap height to make the ascent.
    int capTop = 0;
    // Width in pixels of the cell for the space slot.
    int space = 4;
    bool bOutline = false;
};

// One frame: straight ARGB pixels.
struct Cell {
    int width = 1, height = 1;
    std::vector<uint32_t> pixels;
};

class FontDrawer {
public:
    FontDrawer(const Renderer& r, const Style& s) : renderer(r), style(s)
    {
        // An outline font gets one pixel of padding on each side, room for the rim.
        pad = style.bOutline ? 1 : 0;
        capHeight = std::max(1, renderer.render(U'H').top);
        ascent = capHeight + style.capTop;
        // With capHeight 9, capTop 2, a descent of 3 and an outline, the cell is 11 + 3 + 2 = 16
        // pixels tall.
        cellHeight = ascent + std::max(1, renderer.descent()) + 2 * pad;
        // Accent characters are gathered from both code pages' composites whatever code page is
        // being drawn; auto-offset accents count as raised and the rest as low.
        for (const std::wstring_view page : {std::wstring_view(L"1250"), std::wstring_view(L"1252")})
            for (const CodePages::Composite& c : CodePages::composites(page))
                (c.bAutoOffset ? raisedAccents : lowAccents).insert(c.accent);
    }

    Cell cellOf(int symbol, char32_t codePoint) const
    {
        // Cases are tried in order: the space slot, the dotless-i slot (by slot number, whatever
        // its code point), the two drawn shapes, control symbols, then printable characters;
        // anything left becomes a one-pixel blank.
        if (symbol == ' ')
            return blank(style.space, cellHeight);
        Ink ink;
        if (symbol == DOTLESS_I_SLOT)
            ink = renderer.render(DOTLESS_I);
        else if (codePoint == 0x0F)
            ink = keyShape(capHeight);
        else if (codePoint == 0x0E)
            ink = unlockShape(capHeight);
        else if (codePoint < 0x20 && symbolOf(static_cast<int>(codePoint)) != 0)
            ink = renderer.render(symbolOf(static_cast<int>(codePoint)));
        else if (codePoint >= 0x20 && renderer.has(codePoint))
            ink = renderer.render(codePoint);
        else
            return blank(1, cellHeight);

        // A raised accent's cell is cut to its ink plus padding instead of being the full cell
        // height.
        if (raisedAccents.count(static_cast<char16_t>(codePoint)))
            // Cut to its ink: the font stacks it over the base letter.
            return paint(ink, ink.width + 2 * pad, ink.height + 2 * pad, pad, pad);
        if (lowAccents.count(static_cast<char16_t>(codePoint)))
            // A full cell: the font draws it at the top of the base's cell.
            return paint(ink, ink.width + 2 * pad, cellHeight, pad, pad + ascent - ink.top);
        // A glyph whose top is 13 under an ascent of 11 is rendered again at 11/13 ≈ 0.85 height,
        // and its top is clamped so it never starts above the cell.
        if (ink.top > ascent && symbol != DOTLESS_I_SLOT && codePoint >= 0x20) {
            // Taller than the cell above the baseline (accented capitals):
            // squeezed onto the baseline rather than cut.
            const double scale = double(ascent) / ink.top;
            ink = renderer.render(codePoint, scale);
            ink.top = std::min(ink.top, ascent);
        }
        // A negative left bearing is clamped to 0, so the ink starts at the padding.
        const int x = pad + std::max(0, ink.left);
        // The width is the advance or the ink's extent, whichever is larger, plus padding: advance
        // 7, left 1 and ink width 5 give 7 + 2 = 9 with an outline.
        const int width = std::max(ink.advance, std::max(0, ink.left) + ink.width) + 2 * pad;
        // The baseline lands at row pad + ascent in every cell.
        return paint(ink, width, cellHeight, x, pad + ascent - ink.top);
    }

    int height() const { return cellHeight; }

private:
    Cell blank(int width, int height) const
    {
        Cell c;
        // A blank is never narrower than one pixel.
        c.width = std::max(1, width);
        c.height = height;
        c.pixels.assign(static_cast<size_t>(c.width) * c.height, clearPixel());
        return c;
    }

    // Fully transparent either way: black for outline fonts, white for the rest, matching the
    // colour paint gives plain-font pixels.
    uint32_t clearPixel() const { return style.bOutline ? 0u : 0x00FFFFFFu; }

    // The ink placed at (x, y) of a cell of the given size, clipped to it;
    // an outline font's rim grows around the ink inside the cell.
    Cell paint(const Ink& ink, int width, int height, int x0, int y0) const
    {
        Cell c = blank(width, height);
        // Coverage is first copied into a cell-sized map, clipped to the cell, so the rim pass can
        // read neighbours across the whole cell.
        std::vector<uint8_t> cover(c.pixels.size(), 0);
        for (int y = 0; y < ink.height; ++y)
            for (int x = 0; x < ink.width; ++x) {
                const int cx = x0 + x, cy = y0 + y;
                if (cx >= 0 && cy >= 0 && cx < c.width && cy < c.height)
                    cover[static_cast<size_t>(cy) * c.width + cx] = ink.at(x, y);
            }
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const uint32_t a = cover[static_cast<size_t>(y) * c.width + x];
                uint32_t& p = c.pixels[static_cast<size_t>(y) * c.width + x];
                if (!style.bOutline) {
                    // Plain fonts keep white and carry coverage only in alpha.
                    p = (a << 24) | 0x00FFFFFFu;
                    continue;
                }
                // The rim is the highest coverage in the 3 by 3 neighbourhood, which widens the
                // ink by one pixel.
                uint32_t rim = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < c.width && ny < c.height)
                            rim = std::max<uint32_t>(rim, cover[static_cast<size_t>(ny) * c.width + nx]);
                    }
                const uint32_t alpha = std::max(a, rim);
                if (alpha == 0) {
                    p = 0;
                    continue;
                }
                // Fully inked pixels come out white and rim-only pixels RIM_GREY; a = 128 under
                // alpha 255 gives 24 + 231 * 128 / 255 = 139.
                const uint32_t grey = RIM_GREY + (255 - RIM_GREY) * a / alpha;
                p = (alpha << 24) | (grey << 16) | (grey << 8) | grey;
            }
        return c;
    }

    const Renderer& renderer;
    Style style;
    int pad = 0;
    int capHeight = 0;
    int ascent = 0;
    int cellHeight = 0;
    std::set<char16_t> raisedAccents, lowAccents;
};

void addFrame(SpriteSheet& sheet, const SpriteSheetFrame& r)
{
    // A frame's index is its position in the record, and its ini section is numbered with the same
    // index.
    const size_t i = sheet.record.frames.size();
    sheet.record.frames.push_back(r);
    sheet.ini += "[Skin " + std::to_string(i) + "]\nleft=" + std::to_string(r.left) +
                 "\ntop=" + std::to_string(r.top) + "\nwidth=" + std::to_string(r.width) +
                 "\nheight=" + std::to_string(r.height) + "\n";
}

struct Placed {
    const Cell* cell;
    int x, y;
};

bool encodePage(const std::vector<Placed>& placed, uint32_t clear, GlyphPage& page, std::string& error)
{
    // The page is as large as its placed cells reach, never smaller than 1 by 1.
    int width = 1, height = 1;
    for (const Placed& p : placed) {
        width = std::max(width, p.x + p.cell->width);
        height = std::max(height, p.y + p.cell->height);
    }
    MemoryImageFile image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixel(x, y) = clear;
    // The record is reset so frames on each page are numbered from 0.
    page.sheet.record = SpriteSheetRecord();
    page.sheet.record.imageWidth = width;
    page.sheet.record.imageHeight = height;
    page.sheet.record.bHasAlpha = true;
    for (const Placed& p : placed) {
        for (int y = 0; y < p.cell->height; ++y)
            for (int x = 0; x < p.cell->width; ++x)
                image.pixel(p.x + x, p.y + y) = p.cell->pixels[static_cast<size_t>(y) * p.cell->width + x];
        addFrame(page.sheet, {p.x, p.y, p.cell->width, p.cell->height, 0, 0});
    }
    std::vector<uint8_t> bytes;
    if (!image.encodeTGA(bytes)) {
        error = "the image encoder refused '" + page.path + "'";
        return false;
    }
    page.sheet.imageBytes.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace

bool drawGlyphPages(const ManifestEntry& font, const std::string& codePage, std::vector<GlyphPage>& out,
                    std::string& error)
{
    // If an error occurs, out keeps the pages encoded before it.
    out.clear();
    const uint16_t* table = CodePages::find(std::wstring(codePage.begin(), codePage.end()));
    if (!table) {
        error = "no code page '" + codePage + "'";
        return false;
    }
    Style style;
    style.pixels = font.getInt("px", DEFAULT_PIXELS);
    // Any face value other than "bold" selects the regular face.
    style.face = font.get("face", "regular") == "bold" ? BOLD_FACE : REGULAR_FACE;
    style.capTop = font.getInt("capTop", 0);
    style.space = font.getInt("space", 4);
    style.bOutline = font.has("outline");
    Renderer renderer;
    if (!renderer.open(style.face, style.pixels, error))
        return false;
    // The drawer keeps a reference to the renderer, which lives until this function returns.
    const FontDrawer drawer(renderer, style);

    std::vector<Cell> cells;
    // Slot s is drawn with the table's code point for that slot.
    for (int s = 0; s < CodePages::TABLE_ENTRIES; ++s)
        cells.push_back(drawer.cellOf(s, table[s]));

    // Rows left to right, pages top to bottom; a page ends where the next
    // row would not fit.
    std::vector<std::vector<Placed>> pages(1);
    int x = 0, y = 0, rowHeight = 0;
    for (const Cell& c : cells) {
        // A cell larger than a page could never fit on any page, so packing stops.
        if (c.width > MAX_PAGE_SIDE || c.height > MAX_PAGE_SIDE) {
            error = "font '" + font.name + "' has a glyph larger than a page";
            return false;
        }
        // A cell that would run past the right edge starts a new row below the tallest cell of the
        // current row.
        if (x + c.width > MAX_PAGE_SIDE) {
            x = 0;
            y += rowHeight + GUTTER;
            rowHeight = 0;
        }
        // A row that would run past the bottom starts a new page at its top left corner.
        if (y + c.height > MAX_PAGE_SIDE) {
            pages.emplace_back();
            x = y = rowHeight = 0;
        }
        // These pointers into cells stay valid because cells is fully built before packing and
        // never grows afterwards.
        pages.back().push_back({&c, x, y});
        x += c.width + GUTTER;
        rowHeight = std::max(rowHeight, c.height);
    }
    // A font whose entry has "firstpage" must fit on a single page.
    if (font.has("firstpage") && pages.size() > 1) {
        error = "font '" + font.name + "' reads one page but its glyphs need " + std::to_string(pages.size());
        return false;
    }
    // The background uses the same transparent colour as clearPixel, so empty space matches blank
    // cells.
    const uint32_t clear = style.bOutline ? 0u : 0x00FFFFFFu;
    for (size_t i = 0; i < pages.size(); ++i) {
        GlyphPage page;
        // Pages are numbered from 1 in their file names.
        page.path = "gfx/font/" + codePage + "/" + font.get("folder") + "-" + std::to_string(i + 1) + ".tga";
        if (!encodePage(pages[i], clear, page, error))
            return false;
        out.push_back(std::move(page));
    }
    return true;
}

} // namespace assetgen
