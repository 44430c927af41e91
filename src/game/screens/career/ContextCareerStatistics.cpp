/*
 * Builds the career statistics screen once from the current profile's lifetime record. formatRows
 * turns the record into twelve value strings. The constructor then lays each out as a label and
 * value pair 30 units below the previous one, starting at y 150. Labels come from consecutive
 * language ids from FIRST_LABEL, so value i of formatRows must belong with label FIRST_LABEL + i.
 * addStatisticRow adds both texts as children and records them in labels and values.
 */
#include "game/screens/career/ContextCareerStatistics.h"

#include "engine/present/FadingText.h"
#include "game/app/GameStatistics.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/screens/career/CareerText.h"

namespace {

constexpr int CAREERSTATISTICS = 726;
// Row i takes label id 773 + i, so the twelve rows use 773 to 784.
constexpr int FIRST_LABEL = 773; // STATSCORE; the labels follow in row order
constexpr float TOP_ROW_Y = 150.0f;
constexpr float ROW_STEP = 30.0f;
constexpr float GAP = 5.0f;
constexpr int ALIGN_RIGHT_VCENTRE = 0x18;
constexpr int ALIGN_LEFT_VCENTRE = 0x12;

} // namespace

ContextCareerStatistics::ContextCareerStatistics(GlobalGame& app)
{
    underlay = app.menuBackground;
    bDeleteOnClose = 1;
    addChild(career::makeTitle(languageText(CAREERSTATISTICS), static_cast<float>(topRowY)));

    // Only Back is kept from the bottom row, which is built with the default arrowX.
    backItem = career::addBottomRow(*this).back;

    std::wstring text[NUM_ROWS];
    formatRows(app.profiles.getCurrentProfile().lifetimeStats, text);
    // Row 0 sits at y 150 and row 11, the last, at 150 - 30 * 11 = -180.
    for (int i = 0; i < NUM_ROWS; ++i)
        addStatisticRow(Vector3(0.0f, TOP_ROW_Y - ROW_STEP * static_cast<float>(i), 0.0f),
                        languageText(FIRST_LABEL + i), text[i]);
}

void ContextCareerStatistics::formatRows(const GameStatistics& r, std::wstring (&out)[NUM_ROWS])
{
    // The score is stored as billions plus the remainder; formatCareerScore joins them into one
    // 64-bit number.
    out[0] = career::formatCareerScore(r.score, r.scoreBillions);
    out[1] = career::formatFlightTime(r.time);
    out[2] = formatNumberGrouped(r.missionsFlown);
    out[3] = formatNumberGrouped(r.missionsCompleted);
    out[4] = formatNumberGrouped(r.missilesUsed);
    out[5] = formatNumberGrouped(r.livesLost);
    out[6] = formatNumberGrouped(r.keysCollected);
    // The five ratio rows divide hits or pickups by shots or spawns, showing 0.00% when the
    // divisor is 0 or less.
    out[7] = career::formatRatio(r.shotsImpacted, r.shotsFired);
    out[8] = career::formatRatio(r.powerupsCollected, r.powerupsSpawned);
    out[9] = career::formatRatio(r.foodCollected, r.foodSpawned);
    out[10] = career::formatRatio(r.coinsCollected, r.coinsSpawned);
    out[11] = career::formatRatio(r.enemiesKilled, r.enemiesSpawned);
}

void ContextCareerStatistics::addStatisticRow(const Vector3& at, const std::wstring& label, const std::wstring& value)
{
    // d carries the reading direction's sign, so in a right-to-left language the label and the
    // value swap sides of x.
    const float d = readingSign;
    const bool bRightToLeft = readingSignInt < 0;
    FontQuad* font = findFont(L"fontMedium");

    auto* labelText = new FadingText(Vector3(at.x - GAP * d, at.y, at.z), label, font, career::PANEL_TEXT_COLOUR);
    // Only the label drops its shadow; the white value keeps its default.
    labelText->bShadow = 0;
    // The alignment swaps with the side, so each text's aligned edge always faces the 5-unit gap
    // around x.
    labelText->textFlags = bRightToLeft ? ALIGN_LEFT_VCENTRE : ALIGN_RIGHT_VCENTRE;
    addChild(labelText);

    auto* valueText = new FadingText(Vector3(at.x + GAP * d, at.y, at.z), value, font, 0xFFFFFFFF);
    valueText->textFlags = bRightToLeft ? ALIGN_RIGHT_VCENTRE : ALIGN_LEFT_VCENTRE;
    addChild(valueText);

    // Rows beyond twelve are still drawn but not recorded, so labels and values are never written
    // out of range.
    if (rowCount < NUM_ROWS) {
        labels[rowCount] = labelText;
        values[rowCount] = valueText;
        ++rowCount;
    }
}
