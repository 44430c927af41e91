#pragma once
// Every music stream, texture, sound and sound group the game registers at
// start-up, by the name the rest of the game finds it under, in registration
// order. Paths are inside the main archive unless a texture says it comes
// from the language archive. The loader walks these tables one step per
// entry; the fonts and the branding images are the loader's own steps.
#include <cstddef>

class Texture;

namespace catalogue {

struct StreamEntry {
    const wchar_t* name;
    const wchar_t* path;
    bool bLoop;
};

struct TextureEntry {
    const wchar_t* name;
    const wchar_t* path;
    int flags; // the Texture load flags
    // Skin origins set after registration, "SKIN:ANCHOR,..." with keypad
    // anchors; "*" for the skin means every skin. Empty for none.
    const char* anchors;
    bool bLanguageArchive;
};

// A sound, or a sound group made of the sounds registered before it under
// its member prefix followed by 1, 2, 3 ...
struct SoundStep {
    enum Kind { SOUND, GROUP };
    Kind kind;
    const wchar_t* name;
    const wchar_t* path; // a group's member prefix
    int count;           // a sound's playbacks at once; a group's members
    bool bLoop;
    double minInterval; // seconds between two plays; 0 for none
};

// "musicMenu" first: it starts playing while the rest loads.
extern const StreamEntry STREAMS[];
extern const size_t NUM_STREAMS;
// The first two are loaded by the application before the loader exists
// (the progress bar and the mouse pointer).
extern const TextureEntry TEXTURES[];
extern const size_t NUM_TEXTURES;
constexpr size_t NUM_PRELOADER_TEXTURES = 2;
extern const SoundStep SOUNDS[];
extern const size_t NUM_SOUND_STEPS;

// Sets the origins of a texture entry's anchors on the registered texture's
// skins. The list is the catalogue's own, never outside input.
void setAnchors(Texture& texture, const char* anchors);

} // namespace catalogue
