/*
 * Holds the fixed table of bonus kinds, indexed by bonus type, and answers lookups against it. of
 * checks the type and returns its row. pointsOf and secondLineOf both go through of, so an unknown
 * type reports its error before any row is used. Points are worked out in 64 bits from the row's
 * rule and then held to the int32 range.
 */
#include "game/player/BonusTable.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "game/app/GlobalFunctions.h"

namespace {

// The row index is the bonus type, so rows must stay in type order and a new kind goes at its
// type's index. Rows with NONE give no points whatever the amount.
constexpr BonusKind KINDS[BonusTable::NUM_BONUSES] = {
    {L"bonusBeep", 0x800080FFu, BonusKind::PER_AMOUNT, 500, 0, BonusKind::NUMBER},     // pecking order
    {L"extraLife", 0x80FF0000u, BonusKind::FIXED, 50000, 0, BonusKind::NUMBER},        // extra life
    {L"extraMissile", 0x80FF0000u, BonusKind::NONE, 0, 0, BonusKind::EMPTY},           // extra missile
    {L"bonusBeep", 0x80FFFFFFu, BonusKind::FIXED, 100000, 0, BonusKind::NUMBER},       // max power
    {L"bonusBeep", 0x80FF8000u, BonusKind::AMOUNT_PLUS, 1000, 1, BonusKind::WEAPON_NAME}, // weapon switch
    {L"bonusBeep", 0x80FF8000u, BonusKind::AMOUNT_PLUS, 100, 10, BonusKind::NUMBER},   // firepower
    {L"bonusBeep", 0x80FF00FFu, BonusKind::PER_AMOUNT, 100, 0, BonusKind::NUMBER},     // multi-kill
    {L"bonusBeep", 0x80808080u, BonusKind::NONE, 0, 0, BonusKind::EMPTY},              // charity
    {L"bonusBeep", 0x80FFFF00u, BonusKind::NONE, 0, 0, BonusKind::EMPTY},              // super size
    {L"bonusBeep", 0x8000FF00u, BonusKind::PER_AMOUNT, 150, 0, BonusKind::NUMBER},     // clean sweep
    {L"bonusBeep", 0x8000FFFFu, BonusKind::PER_PLANET, 1000, 1, BonusKind::NUMBER},    // early bird
    {L"bonusBeep", 0xCC0000FFu, BonusKind::NONE, 0, 0, BonusKind::COUNT},              // medals
    {L"bonusBeep", 0xFFFFD000u, BonusKind::NONE, 0, 0, BonusKind::COUNT},              // key
    {L"bonusBeep", 0xCCFF8000u, BonusKind::NONE, 0, 0, BonusKind::SATELLITE_NAME},     // satellite
};

} // namespace

const BonusKind& BonusTable::of(int type)
{
    // If the error call returns, row 0 is handed back below, so no index outside the table is ever
    // read.
    if (!isKnown(type))
        ErrorManager::error(L"Error: %s\n Function: %s()", L"Unknown bonus", L"PlayerInfo::local_giveBonus");
    return KINDS[isKnown(type) ? type : 0];
}

int32_t BonusTable::pointsOf(int type, int amount, int planet)
{
    const BonusKind& k = of(type);
    // 64-bit first: an amount from a call is any int.
    int64_t points = 0;
    // Example: weapon switch (AMOUNT_PLUS, factor 1000, add 1) with amount 2 gives (2 + 1) x 1000
    // = 3000, and early bird (PER_PLANET, 1000, add 1) on planet 4 gives 5 x 1000 = 5000.
    switch (k.points) {
    case BonusKind::NONE: break;
    case BonusKind::FIXED: points = k.factor; break;
    case BonusKind::PER_AMOUNT: points = int64_t{amount} * k.factor; break;
    case BonusKind::AMOUNT_PLUS: points = (int64_t{amount} + k.add) * k.factor; break;
    case BonusKind::PER_PLANET: points = (int64_t{planet} + k.add) * k.factor; break;
    }
    // The result is clamped, never wrapped: a PER_AMOUNT of 500 with amount 5,000,000 is 2.5
    // billion, which becomes INT32_MAX, and a negative amount can clamp at INT32_MIN.
    if (points > INT32_MAX)
        points = INT32_MAX;
    if (points < INT32_MIN)
        points = INT32_MIN;
    return static_cast<int32_t>(points);
}

std::wstring BonusTable::secondLineOf(int type, int amount)
{
    const BonusKind& k = of(type);
    // Name lines index language text by a base plus the amount, and COUNT puts the amount in
    // parentheses after a \f. NUMBER and EMPTY fall through to an empty string, which
    // local_giveBonus fills with the points whenever there are any.
    switch (k.line) {
    case BonusKind::WEAPON_NAME: return languageText(WEAPON_NAME_TEXT + amount);
    case BonusKind::SATELLITE_NAME: return languageText(SATELLITE_NAME_TEXT + amount);
    case BonusKind::COUNT: return L"(\f" + std::to_wstring(amount) + L")";
    case BonusKind::NUMBER:
    case BonusKind::EMPTY: break;
    }
    return std::wstring();
}
