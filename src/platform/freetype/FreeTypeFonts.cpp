// System fonts on FreeType, with faces found through fontconfig.
#include "platform/SystemFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <map>
#include <utility>

namespace platform {

namespace {

// Encodes each wchar_t as a UTF-8 sequence of one to four bytes, dropping values at or above
// 0x110000. Example: 0xE9 becomes 0xC3 0xA9.
std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t wc : text) {
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Lowers ASCII letters only, so "ARIAL" matches the table in requestFor while all other characters
// stay as they are.
std::wstring lowered(const std::wstring& s)
{
    std::wstring out = s;
    for (wchar_t& c : out)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

// What the game's face names stand for on a free system: the name itself
// first (a system that has the face uses it), then free faces of the same
// build, then DejaVu Sans, which covers Latin, Greek, Cyrillic and Hebrew.
struct FaceRequest {
    // Family names in order of preference; fontconfig weighs the earlier ones first.
    std::vector<std::string> families;
    int weight = FC_WEIGHT_REGULAR;
    int width = FC_WIDTH_NORMAL;
};

// "Arial" and "Impact" are recognised in any ASCII case. Any other name is asked for as given,
// then DejaVu Sans, at regular weight and normal width.
FaceRequest requestFor(const std::wstring& face)
{
    const std::wstring name = lowered(face);
    if (name == L"arial")
        return {{"Arial", "Liberation Sans", "Arimo", "DejaVu Sans"}, FC_WEIGHT_REGULAR, FC_WIDTH_NORMAL};
    if (name == L"impact")
        return {{"Impact", "DejaVu Sans Condensed", "DejaVu Sans"}, FC_WEIGHT_BOLD, FC_WIDTH_CONDENSED};
    return {{toUtf8(face), "DejaVu Sans"}, FC_WEIGHT_REGULAR, FC_WIDTH_NORMAL};
}

struct Glyph {
    FT_Face face = nullptr;
    FT_UInt index = 0;
};

// Owns the FreeType library, the fontconfig configuration and every face it opens. Three caches
// keep fontconfig queries to one per key, with failures cached as null: faces by file and index,
// primary faces by requested name, and fallback faces by name and character.
class FreeTypeFonts : public SystemFonts {
public:
    FreeTypeFonts(FT_Library library, FcConfig* config) : library(library), config(config) {}
    ~FreeTypeFonts() override
    {
        // Faces are released before the library they were created from. primaries and fallbacks
        // only point into faces, so they need no releasing of their own.
        for (auto& [key, face] : faces)
            if (face)
                FT_Done_Face(face);
        FT_Done_FreeType(library);
        FcConfigDestroy(config);
    }

    TextExtent measure(const std::wstring& face, int cellHeight, std::wstring_view text) override
    {
        TextExtent e;
        // The height is the requested cell even when no face is found and the rest of the extent
        // stays empty.
        e.height = cellHeight;
        FT_Face primary = primaryFace(face);
        if (!primary || cellHeight <= 0)
            return e;
        e.ascent = setCell(primary, cellHeight);
        for (size_t i = 0; i < text.size(); ++i) {
            const Glyph g = glyphFor(face, primary, static_cast<char32_t>(text[i]));
            // A fallback face may have been sized for another height, so each glyph's face is
            // sized again before its glyph loads.
            setCell(g.face, cellHeight);
            if (FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT) != 0)
                continue;
            const FT_Glyph_Metrics& m = g.face->glyph->metrics;
            // Advances are 26.6 fixed point, rounded to the nearest pixel: 600 becomes (600 + 32)
            // >> 6 = 9.
            const int advance = static_cast<int>((g.face->glyph->advance.x + 32) >> 6);
            // Glyphs without ink, such as a space, set no overhang.
            if (i == 0 && m.width > 0)
                e.leftOverhang = std::max(0, static_cast<int>(-(m.horiBearingX >> 6)));
            if (i + 1 == text.size() && m.width > 0) {
                // The ink edge is rounded up. A bearing of 64 and a width of 640 against an
                // advance of 10 give (64 + 640 + 63) >> 6 = 11, an overhang of 1.
                const long inkRight = (m.horiBearingX + m.width + 63) >> 6;
                e.rightOverhang = std::max(0, static_cast<int>(inkRight - advance));
            }
            e.width += advance;
        }
        return e;
    }

    bool render(const std::wstring& face, int cellHeight, std::wstring_view text, int penX, int width, int height,
                std::vector<uint8_t>& coverage) override
    {
        FT_Face primary = primaryFace(face);
        // The coverage buffer must already hold width x height bytes; it is never cleared or
        // resized here.
        if (!primary || cellHeight <= 0 || width <= 0 || height <= 0 ||
            coverage.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
            return false;
        const int ascent = setCell(primary, cellHeight);
        int pen = penX;
        for (wchar_t wc : text) {
            const Glyph g = glyphFor(face, primary, static_cast<char32_t>(wc));
            setCell(g.face, cellHeight);
            if (FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT) != 0)
                continue;
            FT_GlyphSlot slot = g.face->glyph;
            // Only 8-bit grey bitmaps are copied. A glyph rendered in another mode draws nothing
            // but still moves the pen.
            if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                blit(slot->bitmap, pen + slot->bitmap_left, ascent - slot->bitmap_top, width, height, coverage);
            pen += static_cast<int>((slot->advance.x + 32) >> 6);
        }
        return true;
    }

    std::string describeFace(const std::wstring& face) override
    {
        FT_Face f = primaryFace(face);
        if (!f)
            return "";
        std::string d = f->family_name ? f->family_name : "?";
        if (f->style_name)
            d += std::string(" ") + f->style_name;
        return d;
    }

private:
    // Sizes the face so that its cell (ascender to descender) is `cellHeight`
    // pixels; returns the ascent in pixels.
    static int setCell(FT_Face face, int cellHeight)
    {
        FT_Size_RequestRec req{};
        req.type = FT_SIZE_REQUEST_TYPE_CELL;
        // FreeType sizes in 26.6 fixed point, so a 12-pixel cell is requested as 768.
        req.height = static_cast<FT_Long>(cellHeight) * 64;
        FT_Request_Size(face, &req);
        return static_cast<int>((face->size->metrics.ascender + 32) >> 6);
    }

    static void blit(const FT_Bitmap& b, int x0, int y0, int width, int height, std::vector<uint8_t>& coverage)
    {
        // Pixels falling outside the image are skipped one by one. Where glyphs overlap, the
        // larger coverage wins.
        for (unsigned row = 0; row < b.rows; ++row) {
            const int y = y0 + static_cast<int>(row);
            if (y < 0 || y >= height)
                continue;
            const unsigned char* src = b.buffer + static_cast<long>(row) * b.pitch;
            for (unsigned col = 0; col < b.width; ++col) {
                const int x = x0 + static_cast<int>(col);
                if (x < 0 || x >= width)
                    continue;
                uint8_t& out = coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
                out = std::max(out, static_cast<uint8_t>(src[col]));
            }
        }
    }

    // Builds a fontconfig query: the families in order, the weight and width, and scalable faces
    // only, completed by the configuration's and fontconfig's default substitutions. The caller
    // destroys it.
    FcPattern* patternFor(const FaceRequest& r)
    {
        FcPattern* p = FcPatternCreate();
        for (const std::string& family : r.families)
            FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(p, FC_WEIGHT, r.weight);
        FcPatternAddInteger(p, FC_WIDTH, r.width);
        FcPatternAddBool(p, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        return p;
    }

    FT_Face openFace(FcPattern* match)
    {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file)
            return nullptr;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The key is the file and the face's index within it, since one file may hold several
        // faces.
        const auto key = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
        if (auto it = faces.find(key); it != faces.end())
            return it->second;
        FT_Face face = nullptr;
        // Bitmap-only faces are refused because setCell sizes by scaling. The failure is cached as
        // null so the file is not tried again.
        if (FT_New_Face(library, key.first.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face)) {
            if (face)
                FT_Done_Face(face);
            face = nullptr;
        }
        faces[key] = face;
        return face;
    }

    FT_Face primaryFace(const std::wstring& name)
    {
        // Looked up by the exact name given, so "Arial" and "ARIAL" each make their own query,
        // though both build the same request.
        if (auto it = primaries.find(name); it != primaries.end())
            return it->second;
        FcPattern* p = patternFor(requestFor(name));
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, p, &result);
        FT_Face face = match ? openFace(match) : nullptr;
        // openFace has copied the path into its key, so the match can be destroyed.
        if (match)
            FcPatternDestroy(match);
        FcPatternDestroy(p);
        primaries[name] = face;
        return face;
    }

    // The face that draws `c`: the primary when it has the character, else
    // the best installed face that has it, else the primary's missing-glyph
    // box.
    Glyph glyphFor(const std::wstring& name, FT_Face primary, char32_t c)
    {
        if (FT_UInt index = FT_Get_Char_Index(primary, c))
            return {primary, index};
        const auto key = std::make_pair(name, c);
        auto it = fallbacks.find(key);
        if (it == fallbacks.end()) {
            FT_Face found = nullptr;
            FcPattern* p = patternFor(requestFor(name));
            // Asking for a charset that holds `c` makes the sort rank faces that have it higher.
            FcCharSet* wanted = FcCharSetCreate();
            FcCharSetAddChar(wanted, c);
            FcPatternAddCharSet(p, FC_CHARSET, wanted);
            FcResult result = FcResultNoMatch;
            // With no trimming the sort lists every installed face by closeness. The first whose
            // charset and character map both contain `c` is taken.
            if (FcFontSet* set = FcFontSort(config, p, FcFalse, nullptr, &result)) {
                for (int i = 0; i < set->nfont && !found; ++i) {
                    FcCharSet* has = nullptr;
                    if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
                        FcCharSetHasChar(has, c)) {
                        FcPattern* match = FcFontRenderPrepare(config, p, set->fonts[i]);
                        if (match) {
                            FT_Face f = openFace(match);
                            if (f && FT_Get_Char_Index(f, c))
                                found = f;
                            FcPatternDestroy(match);
                        }
                    }
                }
                FcFontSetDestroy(set);
            }
            FcCharSetDestroy(wanted);
            FcPatternDestroy(p);
            // A character that no face has is cached as null and never searched for again under
            // this name.
            it = fallbacks.emplace(key, found).first;
        }
        if (it->second)
            return {it->second, FT_Get_Char_Index(it->second, c)};
        // Index 0 draws the primary's missing-glyph box.
        return {primary, 0};
    }

    FT_Library library;
    FcConfig* config;
    // Null marks a file and index that could not be opened as a scalable face.
    std::map<std::pair<std::string, int>, FT_Face> faces; // null: not usable
    std::map<std::wstring, FT_Face> primaries;
    std::map<std::pair<std::wstring, char32_t>, FT_Face> fallbacks;
};

} // namespace

std::unique_ptr<SystemFonts> createFreeTypeFonts()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return nullptr;
    FcConfig* config = FcInitLoadConfigAndFonts();
    // If fontconfig cannot start, the library is released here; on success the new object owns
    // both.
    if (!config) {
        FT_Done_FreeType(library);
        return nullptr;
    }
    return std::make_unique<FreeTypeFonts>(library, config);
}

} // namespace platform
