#pragma once
// The fourteen bonuses a player can be given: label text, sound, popup
// colour, points and what the popup's second line shows.
#include <cstdint>
#include <string>

struct BonusKind {
    enum Points { NONE, FIXED, PER_AMOUNT, AMOUNT_PLUS, PER_PLANET };
    enum Line { NUMBER, EMPTY, WEAPON_NAME, COUNT, SATELLITE_NAME };
    const wchar_t* sound;
    uint32_t colour; // ARGB
    Points points;
    int32_t factor; // FIXED: the points; PER_AMOUNT: x amount; AMOUNT_PLUS: (amount + add) x factor
    int32_t add;
    Line line;
};

struct BonusTable {
    static constexpr int NUM_BONUSES = 14;
    static constexpr int LABEL_TEXT = 1041;         // + type
    static constexpr int WEAPON_NAME_TEXT = 1027;   // + weapon type
    static constexpr int SATELLITE_NAME_TEXT = 1037; // + satellite type
    static constexpr int EXTRA_LIFE = 1;
    static constexpr int EXTRA_MISSILE = 2;
    static constexpr int MULTI_KILL = 6;
    static constexpr int EARLY_BIRD = 10;

    static bool isKnown(int type) { return type >= 0 && type < NUM_BONUSES; }
    // Fatal ("Unknown bonus") for a type outside 0 to 13.
    static const BonusKind& of(int type);
    // The points of a bonus; 0 for none.
    static int32_t pointsOf(int type, int amount, int planet);
    // The popup's second line, before the points fill an empty NUMBER line.
    static std::wstring secondLineOf(int type, int amount);
};
