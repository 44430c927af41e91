/*
 * Lookups keyed by planet, music number or tip index, plus tip text that fills in the player's
 * control names. getPlanetTip(i) reads the input mode, the missile button and key, and the Escape
 * key name from the input service and configuration, then hands them to the overload that works
 * only from its arguments. getGameOverTip chooses by planet and wave, and draws from the private
 * generator only when several tips are possible.
 */
#include "game/flow/PlanetData.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/flow/TextFill.h"

#include <cstdint>

namespace {

struct Planet {
    int music;
    int style; // 0 plain, 1 red, 2 green, 3 cyan
    bool bHyperspace;
};

// One row per planet 0..11: music number, star-field style, hyperspace. For example, planet 7 is
// music 7, red and hyperspace.
constexpr Planet PLANETS[PlanetData::NUMPLANETS] = {
    {1, 0, true}, {2, 0, false}, {3, 0, true}, {7, 0, true}, {1, 0, true}, {2, 0, false},
    {4, 2, true}, {7, 1, true},  {1, 0, true}, {2, 3, true}, {3, 0, true}, {8, 0, false},
};

// Indexed by music number; entry 0 is empty, which musicEnum2SoundStream turns into null.
const wchar_t* const MUSIC_STREAMS[PlanetData::MAX_MUSIC + 1] = {
    L"",          L"musicGame1",     L"musicGame2",     L"musicGame3", L"musicGameRetro",
    L"musicBossFight", L"musicEggCannon", L"musicWin", L"musicTheme",
};

// Tips between planets: the text, and the one shown in pointer mode (0: the
// same text, -1: none).
struct Tip {
    int text;
    int pointerText;
};
constexpr int TIP_SAME = 0;
constexpr int TIP_NONE = -1;
// Indexed by the planet just left; an index past the last entry gives no tip.
constexpr Tip PLANET_TIPS[] = {
    {1601, 1696},     // auto fire
    {1602, 1695},     // missiles (mouse button, key)
    {1603, TIP_SAME}, // heat
    {1609, 1680},     // simultaneous fire; the control method in pointer mode
    {1604, TIP_SAME}, // overheat
    {1607, TIP_SAME}, // slow fire
    {1608, TIP_SAME}, // keys
    {1605, TIP_SAME}, // weakness
    {1610, TIP_NONE}, // pause (the Escape key)
    {1606, TIP_SAME}, // resist missiles
};
constexpr int TIP_MISSILES = 1602;
constexpr int TIP_PAUSE = 1610;
constexpr int TEXT_MOUSE_BUTTON0 = 549;
constexpr int KEY_ESCAPE = 1;

constexpr int TIP_CRAB1 = 1619;
constexpr int TIP_SUPERNOVA1 = 1615;
constexpr int TIP_APPLECORE = 1623;
constexpr int TIP_CHEF1 = 1621;

uint32_t privateDraw()
{
    // The step shifted down 16 bits; callers reduce it modulo 2 or 3.
    return privateRandomStep() >> 16;
}

} // namespace

namespace PlanetData {

int getPlanetMusic(int planet)
{
    if (planet < 0 || planet >= NUMPLANETS)
        OVX_FAIL(L"Should not be here");
    return PLANETS[planet].music;
}

int getStarfieldStyle(int planet)
{
    // 12 is tested before the range check because the finished campaign has no table row: 12 gives
    // style 0, 13 is fatal.
    if (planet == NUMPLANETS)
        return 0;
    if (planet < 0 || planet > NUMPLANETS)
        OVX_FAIL(L"Should not be here");
    return PLANETS[planet].style;
}

bool enterHyperspace(int planet)
{
    OVX_ASSERT_TEXT(planet >= 0 && planet < NUMPLANETS, L"planet<12");
    return PLANETS[planet].bHyperspace;
}

std::wstring musicStreamName(int music)
{
    if (music < 0 || music > MAX_MUSIC)
        OVX_FAIL(L"Should not be here.");
    return MUSIC_STREAMS[music];
}

OvxBase* musicEnum2SoundStream(int music)
{
    const std::wstring name = musicStreamName(music);
    // Music 0 never reaches the resource lookup.
    if (name.empty() || !ovx || !ovx->pResourceManager)
        return nullptr;
    return ovx->pResourceManager->find(false, name);
}

std::wstring getPlanetTip(int i)
{
    TipInputs inputs;
    const OvxInput* input = ovx ? ovx->pOvxInput : nullptr;
    // Only touch input counts as pointer mode.
    inputs.bPointerMode = input && input->inputMode == OvxInput::INPUT_TOUCH;
    if (GlobalGame* game = getGlobalGame()) {
        const GameConfiguration& config = game->config;
        inputs.missileMouseButton = config.mouseButtons[GameConfiguration::MOUSE_MISSILE];
        // Player one's missile key slot.
        if (input)
            inputs.missileKeyName =
                input->getControlName(config.keys[GameConfiguration::keySlot(GameConfiguration::KEY_MISSILE, 0)]);
    }
    if (input)
        inputs.escapeKeyName = input->getControlName(KEY_ESCAPE);
    return getPlanetTip(i, inputs);
}

std::wstring getPlanetTip(int i, const TipInputs& inputs)
{
    // Out of range means no tip here, unlike the fatal planet lookups.
    if (i < 0 || i >= static_cast<int>(std::size(PLANET_TIPS)))
        return L"";
    const Tip& tip = PLANET_TIPS[i];
    int id = tip.text;
    // In pointer mode, i=3 uses 1680, i=8 gets TIP_NONE and returns empty, and i=2 (TIP_SAME)
    // keeps 1603.
    if (inputs.bPointerMode && tip.pointerText != TIP_SAME)
        id = tip.pointerText;
    if (id == TIP_NONE)
        return L"";
    // Tested after the pointer swap, so pointer mode at i=1 shows 1695 as plain text with nothing
    // filled in.
    if (id == TIP_MISSILES) {
        // A stored setting: a button outside the three names names none.
        const int button = inputs.missileMouseButton;
        // Button 2 reads text 551; a stored 5 leaves the button name empty.
        const std::wstring buttonName = button >= 0 && button <= 2 ? languageText(TEXT_MOUSE_BUTTON0 + button) : L"";
        return fillText(languageText(id), {buttonName, inputs.missileKeyName});
    }
    if (id == TIP_PAUSE)
        return fillText(languageText(id), {inputs.escapeKeyName});
    return languageText(id);
}

std::wstring getGameOverTip(int planet, int waveInPlanet)
{
    // Planets 1, 4 and 8 share the wave-9 tips.
    const bool bCrabPlanet = planet == 1 || planet == 4 || planet == 8;
    if (bCrabPlanet && waveInPlanet == 9)
        return languageText(TIP_CRAB1 + static_cast<int>(privateDraw() % 2));
    if (planet == 7 && waveInPlanet >= 0 && waveInPlanet <= 7)
        return languageText(TIP_SUPERNOVA1 + static_cast<int>(privateDraw() % 3));
    if (planet == 7 && waveInPlanet == 9)
        return languageText(TIP_APPLECORE);
    if (planet == 9 && waveInPlanet == 9)
        return languageText(TIP_CHEF1 + static_cast<int>(privateDraw() % 2));
    // Every other planet and wave gives no tip and draws nothing.
    return L"";
}

} // namespace PlanetData
