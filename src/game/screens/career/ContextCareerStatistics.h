#pragma once
// The current profile's career record as twelve label and value rows: score,
// flight time, missions, missiles, lives, keys and five percentages. The
// values are read once, when the screen is built.
#include "game/app/menu/ContextMenu.h"

#include <string>

class FadingText;
class GameStatistics;
class GlobalGame;
class MenuItemBack;

class ContextCareerStatistics : public ContextMenu {
public:
    static constexpr int NUM_ROWS = 12;

    explicit ContextCareerStatistics(GlobalGame& app);

    // The label ends 5 units before x and the value starts 5 units after it
    // (the other way round in a right-to-left language).
    void addStatisticRow(const Vector3& position, const std::wstring& label, const std::wstring& value);

    // The twelve value texts of a record, top to bottom.
    static void formatRows(const GameStatistics& record, std::wstring (&values)[NUM_ROWS]);

    MenuItemBack* backItem = nullptr;
    FadingText* labels[NUM_ROWS] = {}; // children of the screen
    FadingText* values[NUM_ROWS] = {};

private:
    int rowCount = 0;
};
