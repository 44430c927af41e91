#pragma once
// The placeholder images: every texture of the manifest drawn with cairo as a
// sprite sheet of simple, recognisable shapes, chosen by the texture's name.
#include "engine/core/SpriteSheetRecord.h"

#include <string>

namespace assetgen {

struct ManifestEntry;

struct SpriteSheet {
    std::string imageBytes; // TGA, or JPEG when the path ends in ".jpg"
    std::string ini;        // the sheet's description for a game reading loose files
    SpriteSheetRecord record;
};

// How many frames the sheet of an entry holds: at least its "frames", and
// more where the drawing needs them (a ship's bank frames run from full left
// through level to full right, an odd number).
int sheetFrames(const ManifestEntry& e);

// Draws the sheet of a texture entry. Frames of `size` (the whole image for a
// one-frame sheet, so that a background tiles) laid out in a grid with a
// two-pixel gutter. False with a message when the entry has no size or the
// encoder refused the image.
[[nodiscard]] bool drawSpriteSheet(const ManifestEntry& e, SpriteSheet& out, std::string& error);

} // namespace assetgen
