#pragma once
// Readies the graphics device for the first draw in each render state that
// renderables choose: a software rasteriser builds code for each new
// combination of blending, stage operations and texture shape on its first
// draw, which costs tens of milliseconds, in whatever frame meets it first.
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
