#pragma once
// Fixed tables about the twelve planets: the music that plays, the sky's
// star-field style, whether leaving is a hyperspace jump, the named stream
// of a music number, and the tips between planets and after a lost game.
// No state; every function is a lookup. A planet or music number outside its
// table is a program fault (fatal), never outside input: copies check their
// numbers on arrival.
#include <string>

class OvxBase;

namespace PlanetData {

constexpr int NUMPLANETS = 12;
constexpr int MAX_MUSIC = 8;

// What the tips name: the input mode and the player's controls.
struct TipInputs {
    bool bPointerMode = false; // input mode 2 (touch)
    int missileMouseButton = 0;    // 0 left, 1 right, 2 middle
    std::wstring missileKeyName;   // player one's missile key
    std::wstring escapeKeyName;    // the Escape key (control 1)
};

// Planets 0 to 11.
int getPlanetMusic(int planet);
// Planets 0 to 12 (12: the campaign is over).
int getStarfieldStyle(int planet);
// Planets 0 to 11.
bool enterHyperspace(int planet);
// "musicGame1" ...; empty for 0. Music 0 to 8.
std::wstring musicStreamName(int music);
// The registered stream of the music, or null for 0 (or without resources).
OvxBase* musicEnum2SoundStream(int music);
// The tip after leaving planet i (empty for none), from the current
// language; the inputs from the input service and the configuration.
std::wstring getPlanetTip(int i);
std::wstring getPlanetTip(int i, const TipInputs& inputs);
// The tip after a game lost on that planet and wave within it (empty for
// none); a choice between tips draws one private-generator step.
std::wstring getGameOverTip(int planet, int waveInPlanet);

} // namespace PlanetData
