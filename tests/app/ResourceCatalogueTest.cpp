// The loader's table of resources, step by step.
#include "game/app/ResourceCatalogue.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

TEST(ResourceCatalogueTest, SoundGroupsComeAtTheirStepsAfterTheirMembers)
{
    // SOUNDS[0] holds step 188, so step s is at index s - 188.
    constexpr int FIRST_SOUND_STEP = 188;
    const std::pair<int, const wchar_t*> groups[] = {
        {202, L"explosionMetals"}, {212, L"chickenPlucks"}, {219, L"chickenDies"}, {226, L"chickDies"},
        {231, L"impactThuds"},     {237, L"ricochets"},     {242, L"rocks"},       {246, L"yolkCracks"},
        {252, L"impactMetal2s"},   {256, L"impactIrons"},   {263, L"eatSmalls"},   {264, L"eatLarges"},
    };
    // Steps 188 to 345 inclusive make 158 entries.
    ASSERT_EQ(catalogue::NUM_SOUND_STEPS, 345u - FIRST_SOUND_STEP + 1);
    size_t numGroups = 0;
    // The count shows that these twelve are the only groups in the table.
    for (size_t i = 0; i < catalogue::NUM_SOUND_STEPS; ++i)
        numGroups += catalogue::SOUNDS[i].kind == catalogue::SoundStep::GROUP ? 1 : 0;
    EXPECT_EQ(numGroups, std::size(groups));
    for (const auto& [step, name] : groups) {
        // For example, step 202 is at index 14.
        const catalogue::SoundStep& e = catalogue::SOUNDS[static_cast<size_t>(step - FIRST_SOUND_STEP)];
        EXPECT_EQ(e.kind, catalogue::SoundStep::GROUP) << step;
        EXPECT_EQ(std::wstring(e.name), name) << step;
    }
    // Step 262, just before the eatSmalls group, holds a named entry.
    EXPECT_EQ(std::wstring(catalogue::SOUNDS[262 - FIRST_SOUND_STEP].name), L"eatHuge");
}
