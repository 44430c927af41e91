#pragma once
// Readies the graphics device for the first draws of a game or a wave: a
// software rasteriser builds code for each new combination of blending,
// stage operations and texture shape on its first draw, and a texture is
// read, decoded, made and filled on its first draw; each costs milliseconds
// to hundreds of them in whatever frame meets it first.
#include <vector>

class OvxBase;
class Texture;

namespace platform {
class GraphicsDevice;
}

// Draws into the back buffer's top-left pixel in every combination of
// blending (on, off), the stage operations renderables use, and no texture
// or a texture of each shape (sides a power of two or not), with the current
// filter; then clears that pixel to black. For a game's set-up, before a
// frame's drawing: it leaves a one-pixel viewport (the frame sets its own),
// the transforms as they were, blending on, no texture and both stage
// operations modulating. Nothing happens before the device's first reset.
void prepareDraws(platform::GraphicsDevice& device);

// How many sprites prepareBusyFrame draws: about twice a crowded wave's
// frame (more grows the rasteriser's memory past what play needs).
constexpr int BUSY_FRAME_SPRITES = 750;

// Draws a crowded frame's worth of faint sprites over the whole back buffer
// of `width` x `height` pixels, each from another texture than the one
// before, finishes the scene and clears the back buffer to black: a
// software rasteriser's working memory for such a frame is made and touched
// here, at a game's set-up, not in the first frames of its first crowded
// wave (tens of milliseconds each). For outside a scene; it leaves the
// viewport over the whole back buffer (a frame sets its own), the transforms
// as they were, blending on, no texture and both stage operations
// modulating. Nothing happens before the device's first reset.
void prepareBusyFrame(platform::GraphicsDevice& device, int width, int height);

// Lets the device gather the textures made so far into shared pages
// (GraphicsDevice::packTextures), then draws every device texture of
// `textures` (a split texture's tiles) once into the back buffer's top-left
// pixel with the current filter, inside one scene that is finished, then
// clears that pixel to black: a software rasteriser readies a texture for
// sampling on its first draw (milliseconds for a large sheet), here rather
// than in the first frame that shows it.
// For a game's set-up, like prepareDraws, whose end state it leaves; a
// texture without a device texture is passed over. The number drawn; none
// before the device's first reset.
int prepareFirstDraws(platform::GraphicsDevice& device, const std::vector<Texture*>& textures);

// Makes and fills the device texture of `texture` when it has none (a tile:
// its whole image, every tile); true when it was made here. Nothing happens
// without a device.
bool prepareTexture(Texture& texture);

// Appends what the renderables in `tree` (the node and everything below it,
// hidden or inactive too) draw from (appendTextures), repeats included.
void appendTreeTextures(OvxBase& tree, std::vector<Texture*>& out);

// Makes the device textures that the renderables in `tree` (the node and
// everything below it, hidden or inactive too) draw from (appendTextures),
// where they have none; the number made. A texture made ahead stays until
// the device goes away, so a wave's objects that come into view later find
// theirs made.
int prepareTextures(OvxBase& tree);
