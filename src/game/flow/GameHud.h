#pragma once
// The heads-up display over the play field on every client: the local
// player's score, lives, missiles, power and food, the heat gauge and its
// warning beep, the bonus labels, the controller's four message lines and
// the touch buttons. Made with the controller on every machine; it ticks
// and draws on clients only. It reads the game and changes nothing in it.
//
// Layout in logical units, origin at the screen centre, y up.
#include "engine/present/Context.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/HudFace.h"

#include <cstdint>
#include <string>
#include <vector>

class FontQuad;
class GameController;
class MyRootObject;
class PlayerInfo;
class TypewriterText;

class GameHud : public Context, public HudFace {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_LINES = 4;
    static constexpr int NUM_HEAT_BARS = 5;
    static constexpr int MAX_SHOWN_LABELS = 5;
    static constexpr float LABEL_SPACING = 30.0f;
    static constexpr double LABEL_STAY = 1.0; // seconds before the first scrolls away
    static constexpr float BEEP_ARM = 0.3f;   // heat fraction
    static constexpr float BEEP_BELOW = 0.15f;
    static constexpr double SCOREBOARD_CYCLE = 3.0; // seconds per column
    static constexpr float SHOWN_SCORE_RATE = 1.25f; // per second: the shown score eases up in 0.8 s
    static constexpr int NUM_COUNTERS = 4;
    enum Counter { LIVES, MISSILES, POWER, FOOD };

    // What the display draws of the game, and all of it: the tick fills the
    // heat gauge, the wave's progress and the scoreboard's column, readShown
    // the rest just before it is drawn, and renderContents draws from here
    // alone, so what this holds is what the screen shows.
    struct Shown {
        struct Row {
            int32_t playerId = 0;
            std::wstring name; // whole: the font cuts it to the row's width as it draws
            std::wstring value;
        };
        int32_t playerId = 0; // the local player's id; 0 without one, and then no panel is drawn
        int score = 0;        // min(int(shown score), the score)
        float heatBars[NUM_HEAT_BARS] = {};
        bool bHeatGrey = false;
        int counters[NUM_COUNTERS] = {}; // by Counter
        bool bProgress = false;
        float progress = 0.0f; // the wave's enemy health destroyed, 0..1
        bool bScoreboard = false;
        int scoreboardColumn = 0;
        std::vector<Row> rows; // players in list order, while bScoreboard
    };

    // The side and the touch places from this machine's role, language and
    // configuration; the message lines on clients.
    GameHud();
    ~GameHud() override;

    void tickContents(double time, double dt) override;
    void renderContents() override;

    // Clients with sprites to show popups; null on the server and on a
    // machine without resources.
    OvxBase* getBonusPopupList() override;
    int getPopupPlacement() override { return side; }
    bool getTouchButton(int button, Vector3& position) override;

    // Message line 0..3 (kinds 1, 2, 3, 9) shows `text` for `duration` s.
    void showMessage(int line, const std::wstring& text, float duration);

    // Side from the role, the reading direction, the game type and the touch
    // firing method (0 automatic, 1 fire on the left, 2 on the right, 3 two
    // fingers); the touch rows' offset from the screen edge comes with it.
    struct Placement {
        int side = -1;
        float touchOffset = 30.0f;
    };
    static Placement computePlacement(bool bSecondView, bool bRightToLeft, int gameType, int firingMethod);
    // Bar 0..4 of the gauge at the ship's heat fraction (1 = cool): the bars
    // fill as the ship heats up, the fifth last.
    static float heatBar(int bar, float heat);
    // The beep step: true when "overheatBeep" sounds now.
    bool stepBeep(float heat);
    // Scoreboard column (0 Score, 1 Lives, 2 Ping) at `time` seconds.
    static int scoreboardColumn(double time);
    // Places and ticks the first labels; the first one leaves after it has
    // stayed and scrolled 30 units.
    void tickLabels(double time, double dt);
    // The score to show: never more than the real one.
    int shownScoreFor(int score) const;
    // On a client, the parts of `shown` read as the display is drawn: the
    // local player's score and counters, whether the progress bar shows, the
    // scoreboard's rows. The local player, or null.
    PlayerInfo* readShown();

    // A sprite set up and drawn for this frame only; nothing without it.
    static void drawSprite(const wchar_t* name, const Vector3& at, const Vector3& scale, uint32_t colour);

    // Drawn from `shown` and the side alone: the score panel with the score
    // and the heat gauge over it; the wave's progress bar, then its
    // percentage on it.
    void renderScoreAndHeat();
    void renderProgress();
    void renderProgressBar();
    void renderPercentage();

    // The scoreboard of all players: network games only (types other than
    // 0 and 1).
    static bool showsScoreboard(int gameType) { return gameType != 0 && gameType != 1; }
    // The destruction meter: the damage dealt this frame joins the samples
    // of the last quarter second; the level jumps up to what they give per
    // second and falls back at rate 4. Returns the damage per second.
    float addDamageSample(int amount, double time);
    // The readout for `perSecond` damage on this side: empty at 0, else the
    // number with the font's arrow glyph pointing at the bar.
    static std::wstring destructionText(int perSecond, int side);
    // 0xFF8F8900 at level 0 to 0xFFFFBC00 at level 1, byte by byte.
    static uint32_t destructionColour(float level);

    // Each row's value in a scoreboard column: grouped score, lives, or the
    // round trip "%dms" (ping in seconds).
    static std::wstring scoreboardValue(const PlayerInfo& player, int column);
    static std::wstring scoreboardValue(int score, int lives, float ping, int column);
    // The name cut to `width` units with ".." appended when longer.
    static std::wstring fitName(FontQuad& font, const std::wstring& name, float width);
    void renderScoreboard(int players);
    // With the engine's debug level bit 0x100: the campaign's position and
    // the enemy counts, one line each.
    static std::vector<std::wstring> debugLines(const GameController& gc);
    void renderDebugLines(const GameController& gc);

    TypewriterText* lines[NUM_LINES] = {}; // children on clients; null on the server
    std::wstring lineTexts[NUM_LINES];     // what each line was last given
    OvxBase bonusLabels;                   // the labels, oldest first
    int side = -1;
    float touchOffset = 30.0f;
    Shown shown;
    InterpolatedValue shownScore{SHOWN_SCORE_RATE, 1, true, false};
    float labelScroll = 0.0f;
    OvxBase* firstLabel = nullptr; // the label labelAge belongs to
    double labelAge = 0.0;
    bool bBeepArmed = true;
    int beeps = 0; // this machine's count, for looking at
    Vector3 crosshair; // the player's target, logical units
    struct DamageSample {
        int amount;
        double time;
    };
    std::vector<DamageSample> damageSamples;
    InterpolatedValue destructionLevel{4.0f, 1, true, false};
    float destructionPerSecond = 0.0f;
};
