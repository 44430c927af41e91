/*
 * Draws the local player's heads-up display on client machines: four typewriter message lines, the
 * score and heat gauge, the destruction meter, the wave progress bar, the counter panel, the
 * scoreboard, the touch buttons and the debug lines. Each frame tickContents advances the animated
 * values (the score glide, the heat bars, the damage samples, the overheat beep and the bonus
 * label queue). renderContents then calls readShown to copy the player's numbers into `shown`, and
 * draws from that copy. A side of -1 or +1, fixed at construction, mirrors most elements to one
 * screen edge. On a server the constructor, tick and render stop early, so no lines are built and
 * nothing is drawn.
 */
#include "game/flow/GameHud.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/ProgressBar.h"
#include "game/flow/GameController.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MachineRole.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/BonusPopup.h"
#include "game/objects/effects/EffectFonts.h"
#include "game/objects/effects/TypewriterText.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "lang/Language.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

OVX_DEFINE_NETWORKED_CLASS_ID(GameHud, Context, 0x4398517bu)

namespace {

// Halved in integers before the conversion, so an odd width drops the half pixel.
constexpr float HW = static_cast<float>(LOGICAL_WIDTH / 2);
constexpr float HH = static_cast<float>(LOGICAL_HEIGHT / 2);
constexpr int GAME_TYPE_TOUCH_LAYOUT = 1; // its touch rows sit lower
constexpr float TOUCH_OFFSET = 30.0f;
constexpr float TOUCH_OFFSET_TYPE1 = 60.0f;
constexpr float LABEL_TOP = 50.0f; // below the top edge
// addDamageSample sums the samples inside this window and divides by it, which gives damage per
// second.
constexpr double DAMAGE_WINDOW = 0.25; // seconds of damage samples
constexpr wchar_t ARROW_LEFT_SIDE = 4;  // the font's arrow glyphs
constexpr wchar_t ARROW_RIGHT_SIDE = 3;
constexpr uint32_t DESTRUCTION_LOW = 0xFF8F8900u;
constexpr uint32_t DESTRUCTION_HIGH = 0xFFFFBC00u;
constexpr int UNLOCKABLE_DESTRUCTION_METER = 16;
constexpr int UNLOCKABLE_PROGRESS = 3;
constexpr int DEBUG_GAME_LINES = 0x100;
constexpr int TEXT_SCORE = 1011; // "Score", then "Lives", "Ping"
constexpr uint32_t SCOREBOARD_TITLE = 0x7FFFBC00u;
constexpr float NAME_WIDTH = 128.0f;
// Sheet frame each heat bar fills with, indexed by bar.
constexpr int HEAT_FILL_FRAME[GameHud::NUM_HEAT_BARS] = {1, 2, 3, 4, 1};
constexpr uint32_t COUNTER_COLOUR = 0xC0FFFFFFu;
constexpr int FLAGS_LEFT = 0x12;   // left end at x, vertically centred
constexpr int FLAGS_RIGHT = 0x18;  // right end at x, vertically centred
constexpr int FLAGS_CENTRE = 0x14; // centred on x and y

Texture* findSheet(const wchar_t* name)
{
    return ovx && ovx->pResourceManager ? dynamic_cast<Texture*>(ovx->pResourceManager->find(false, name))
                                        : nullptr;
}

// Each heat bar starts filling `start` of the gauge in and is full `span`
// later.
constexpr float HEAT_START[GameHud::NUM_HEAT_BARS] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f};
// With heat 0.5, c = 0.5: bar 0 fills 0.5 / 0.96 ≈ 0.52 and bar 4 fills (0.5 − 0.4) / 0.6 ≈ 0.17.
constexpr float HEAT_SPAN[GameHud::NUM_HEAT_BARS] = {0.96f, 0.87f, 0.78f, 0.69f, 0.6f};

struct LineSetUp {
    float y; // above the centre; the fourth line sits at the bottom edge
    const wchar_t* font;
    float widthLess;
    int align;
};
// One row per HUD line, in line order; the last row wraps 400 narrower than the screen.
constexpr LineSetUp LINE_SET_UP[GameHud::NUM_LINES] = {
    {105.0f, L"fontSmallOutline", 0.0f, TypewriterText::ALIGN_CENTRE_X},
    {50.0f, L"fontMedium", 0.0f, TypewriterText::ALIGN_CENTRE_X},
    {10.0f, L"fontSmallOutline", 0.0f, TypewriterText::ALIGN_CENTRE_X},
    {-HH, L"fontTiny", 400.0f, 36},
};

} // namespace

// Side starts at -1 for the first view and +1 for the second. Right-to-left reading flips it.
// Under the touch layout, firing method 2 flips it; otherwise firing method 1 does. For example,
// second view, right-to-left, game type 0, firing 1 gives +1 → -1 → +1. The touch offset is 60
// under the touch layout and 30 otherwise.
GameHud::Placement GameHud::computePlacement(bool bSecondView, bool bRightToLeft, int gameType, int firingMethod)
{
    Placement p;
    p.side = bSecondView ? 1 : -1;
    if (bRightToLeft)
        p.side = -p.side;
    if (gameType == GAME_TYPE_TOUCH_LAYOUT) {
        if (firingMethod == 2)
            p.side = -p.side;
        p.touchOffset = TOUCH_OFFSET_TYPE1;
    } else {
        if (firingMethod == 1)
            p.side = -p.side;
        p.touchOffset = TOUCH_OFFSET;
    }
    return p;
}

GameHud::GameHud()
{
    NetRole* role = THEROLE;
    GameConfiguration* config = GameOptions::configuration ? GameOptions::configuration() : nullptr;
    const bool bRtl = ovx && ovx->pLanguage && ovx->pLanguage->isRightToLeft();
    // With no role this is the first view under game type 0; with no configuration, firing mode 0.
    const Placement p = computePlacement(role && role->bSecondPlayer, bRtl, role ? role->gameType : 0,
                                         config ? config->firingMode : 0);
    side = p.side;
    touchOffset = p.touchOffset;
    // The placement is worked out on every machine; the message lines exist only on clients.
    if (!onClient())
        return;
    for (int i = 0; i < NUM_LINES; ++i) {
        const LineSetUp& s = LINE_SET_UP[i];
        lines[i] = new TypewriterText(findEffectFont(s.font), {0.0f, s.y, 0.0f}, true, s.align);
        // Wrap width is the full logical width minus the row's widthLess.
        lines[i]->wrapWidth = static_cast<float>(LOGICAL_WIDTH) - s.widthLess;
        lines[i]->bDeleteWhenEmpty = false;
        addChild(lines[i]);
    }
}

GameHud::~GameHud()
{
    // Deletes the bonus labels still waiting in the queue.
    bonusLabels.deleteChildren();
}

OvxBase* GameHud::getBonusPopupList()
{
    // Null on servers and without a resource manager, so there is no list to add popups to there.
    return onClient() && ovx && ovx->pResourceManager ? &bonusLabels : nullptr;
}

// Each position is mirrored by side: the menu button sits a quarter width in from the centre near
// the top; missile and fire sit 30 in from the edge, at the top and bottom. Both rows are
// touchOffset in from the screen edge.
bool GameHud::getTouchButton(int button, Vector3& position)
{
    const float s = static_cast<float>(side);
    switch (button) {
    case TOUCH_MENU:
        position = {s * -HW * 0.5f, HH - touchOffset, 0.0f};
        return true;
    case TOUCH_MISSILE:
        position = {s * (30.0f - HW), HH - touchOffset, 0.0f};
        return true;
    case TOUCH_FIRE:
        position = {s * (30.0f - HW), -HH + touchOffset, 0.0f};
        return true;
    default:
        return false;
    }
}

void GameHud::showMessage(int line, const std::wstring& text, float duration)
{
    // Out-of-range lines are ignored. The text is stored even where lines[line] is null, as on a
    // server.
    if (line < 0 || line >= NUM_LINES)
        return;
    lineTexts[line] = text;
    if (lines[line])
        lines[line]->setText(text, duration);
}

float GameHud::heatBar(int bar, float heat)
{
    if (bar < 0 || bar >= NUM_HEAT_BARS)
        return 0.0f;
    // c = 1 − heat, so at heat 0 every bar is full (bar 4: 0.6 / 0.6 = 1) and at heat 1 every bar
    // is empty.
    const float c = 1.0f - heat;
    return std::clamp((c - HEAT_START[bar]) / HEAT_SPAN[bar], 0.0f, 1.0f);
}

bool GameHud::stepBeep(float heat)
{
    // Arms above BEEP_ARM and beeps once on falling below BEEP_BELOW; heat must rise above
    // BEEP_ARM again before the next beep.
    if (heat > BEEP_ARM)
        bBeepArmed = true;
    if (heat < BEEP_BELOW && bBeepArmed) {
        bBeepArmed = false;
        ++beeps;
        return true;
    }
    return false;
}

int GameHud::scoreboardColumn(double time)
{
    // Cycles 0, 1, 2, changing every SCOREBOARD_CYCLE seconds: 7.5 cycles in, floor gives 7 and
    // fmod gives column 1.
    return static_cast<int>(std::fmod(std::floor(time / SCOREBOARD_CYCLE), 3.0));
}

int GameHud::shownScoreFor(int score) const
{
    // tickContents aims the glide 3 above the real score; min keeps what is shown from passing the
    // real score.
    return std::min(static_cast<int>(shownScore.value), score);
}

float GameHud::addDamageSample(int amount, double time_)
{
    // An amount of zero or less adds nothing but still prunes the old samples and recomputes the
    // rate.
    if (amount > 0)
        damageSamples.push_back({amount, time_});
    std::erase_if(damageSamples, [&](const DamageSample& d) { return time_ - d.time > DAMAGE_WINDOW; });
    double sum = 0.0;
    for (const DamageSample& d : damageSamples)
        sum += d.amount;
    destructionPerSecond = static_cast<float>(sum / DAMAGE_WINDOW);
    // Samples of 200 and 300 inside the window give 500 / 0.25 = 2000 per second, so level = 2000
    // / 8000 + 0.025 = 0.275, capped at 1.
    const float level = std::min(1.0f, destructionPerSecond / 8000.0f + 0.025f);
    // The meter only jumps upwards: a higher level snaps the value up and sets it gliding back to
    // 0, and a lower one leaves it alone.
    if (level > destructionLevel.value) {
        destructionLevel.setValue(level);
        destructionLevel.setTarget(0.0f);
    }
    return destructionPerSecond;
}

std::wstring GameHud::destructionText(int perSecond, int side_)
{
    // Zero gives an empty string, so renderContents draws no number.
    if (perSecond == 0)
        return std::wstring();
    const std::wstring number = std::to_wstring(perSecond);
    // On side -1 the arrow glyph comes first, e.g. glyph 4 + "1500"; otherwise it follows the
    // number.
    return side_ < 0 ? std::wstring(1, ARROW_LEFT_SIDE) + number : number + std::wstring(1, ARROW_RIGHT_SIDE);
}

uint32_t GameHud::destructionColour(float level)
{
    // Each 8-bit channel is blended on its own and the result truncated: a channel going from 100
    // to 200 at t = 0.25 gives 125. Levels outside 0..1 give the end colours.
    const float t = std::clamp(level, 0.0f, 1.0f);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((DESTRUCTION_LOW >> shift) & 0xFFu);
        const float b = static_cast<float>((DESTRUCTION_HIGH >> shift) & 0xFFu);
        out |= static_cast<uint32_t>(a + (b - a) * t) << shift;
    }
    return out;
}

void GameHud::tickLabels(double time_, double dt_)
{
    auto* first = static_cast<OvxBase*>(bonusLabels.firstChild);
    // A new head of the queue starts its stay at age 0. After a deletion firstLabel is null, so
    // the next label is caught here on the next tick.
    if (first != firstLabel) {
        firstLabel = first;
        labelAge = 0.0;
    }
    if (!first)
        return;
    labelAge += dt_;
    // The column starts LABEL_TOP below the top edge and rises by labelScroll while it scrolls.
    float y = HH + labelScroll - LABEL_TOP;
    int placed = 0;
    // Only the first MAX_SHOWN_LABELS are placed and ticked; the rest wait untouched.
    for (BasicLink* c = bonusLabels.firstChild; c && placed < MAX_SHOWN_LABELS; c = c->next, ++placed) {
        auto* label = static_cast<OvxBase*>(c);
        const Vector3 at{static_cast<float>(side) * HW, y, 0.0f};
        // A popup slides in towards its resting place itself.
        if (auto* popup = dynamic_cast<BonusPopup*>(label))
            popup->basePosition = at;
        else if (auto* r = dynamic_cast<Renderable*>(label))
            r->position = at;
        label->tick(time_, dt_);
        y -= LABEL_SPACING;
    }
    // Once the head has stayed LABEL_STAY seconds, the column scrolls up at LABEL_SPACING per
    // second. After one spacing the head is deleted and the scroll is reset.
    if (labelAge > LABEL_STAY) {
        labelScroll += LABEL_SPACING * static_cast<float>(dt_);
        if (labelScroll > LABEL_SPACING) {
            labelScroll = 0.0f;
            bonusLabels.removeChild(first);
            delete first;
            firstLabel = nullptr;
        }
    }
}

void GameHud::tickContents(double time_, double dt_)
{
    // Nothing runs on a server, not even the base context tick.
    if (!onClient())
        return;
    Context::tickContents(time_, dt_);
    auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
    PlayerInfo* player = root ? root->findLocalPlayerInfo() : nullptr;
    if (!player)
        return;
    shown.scoreboardColumn = scoreboardColumn(time_);
    tickLabels(time_, dt_);
    const float target = static_cast<float>(player->score) + 3.0f;
    // The target is reset only when it changes, so the glide is not restarted every frame.
    if (shownScore.to != target)
        shownScore.setTarget(target);
    shownScore.tick(time_, dt_);
    crosshair = {player->inputTarget[0], player->inputTarget[1], 0.0f};
    PlayerObject* ship = player->getShip();
    // With no ship, heat counts as 1 and every bar shows empty.
    const float heat = ship ? ship->getHeat() : 1.0f;
    for (int i = 0; i < NUM_HEAT_BARS; ++i)
        shown.heatBars[i] = heatBar(i, heat);
    shown.bHeatGrey = ship && ship->isOverheated();
    GameControllerFace* gc = currentGameController();
    // Progress is updated only while spawned health is positive; otherwise it keeps its last
    // value, and no division by zero happens.
    if (gc && gc->waveStats.enemyHealthSpawned > 0)
        shown.progress = static_cast<float>(gc->waveStats.enemyHealthDestroyed) /
                         static_cast<float>(gc->waveStats.enemyHealthSpawned);
    if (gc && gc->unlockables[UNLOCKABLE_DESTRUCTION_METER]) {
        // The client's own counter of what its player dealt since last frame.
        addDamageSample(player->damageDealt, time_);
        // Reset after reading, so each frame's damage is sampled once.
        player->damageDealt = 0;
        destructionLevel.tick(time_, dt_);
    }
    // Without a ship stepBeep is not called, so the armed state carries over between lives.
    if (ship && stepBeep(heat)) {
        Sound* beep = ovx && ovx->pResourceManager
                          ? dynamic_cast<Sound*>(ovx->pResourceManager->find(false, L"overheatBeep"))
                          : nullptr;
        if (beep)
            playSound(beep, 1.0f);
    }
}

// Returns the local player, or null with the rows cleared when there is none. Scoreboard rows list
// the players who aren't dead, in list order, trimmed to that count.
PlayerInfo* GameHud::readShown()
{
    auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
    PlayerInfo* player = root ? root->findLocalPlayerInfo() : nullptr;
    shown.playerId = player ? player->objectUID : 0;
    if (!player) {
        shown.rows.clear();
        return nullptr;
    }
    shown.score = shownScoreFor(player->score);
    PlayerObject* ship = player->getShip();
    shown.counters[LIVES] = player->lives;
    shown.counters[MISSILES] = player->missiles;
    shown.counters[POWER] = ship ? ship->getPowerLevel() : 0;
    shown.counters[FOOD] = player->food;
    NetRole* role = THEROLE;
    auto* gc = dynamic_cast<GameController*>(currentGameController());
    // The progress bar is hidden on the second player's view.
    shown.bProgress = gc && gc->isProgressShown() && !(role && role->bSecondPlayer);
    shown.bScoreboard = role && showsScoreboard(role->gameType);
    if (!shown.bScoreboard) {
        shown.rows.clear();
        return player;
    }
    // Assigned in place: the rows keep their strings' room from frame to frame.
    size_t n = 0;
    for (BasicLink* c = root->getPlayerInfoList()->firstChild; c; c = c->next) {
        auto* p = dynamic_cast<PlayerInfo*>(static_cast<OvxBase*>(c));
        if (!p || p->bDead)
            continue;
        if (shown.rows.size() <= n)
            shown.rows.emplace_back();
        Shown::Row& row = shown.rows[n++];
        row.playerId = p->objectUID;
        row.name = p->name;
        row.value = scoreboardValue(*p, shown.scoreboardColumn);
    }
    shown.rows.resize(n);
    return player;
}

void GameHud::renderContents()
{
    if (!onClient())
        return;
    // The context and the bonus labels are drawn first; without a local player nothing else is.
    Context::renderContents();
    int labelsShown = 0;
    for (BasicLink* c = bonusLabels.firstChild; c && labelsShown < MAX_SHOWN_LABELS; c = c->next, ++labelsShown)
        static_cast<OvxBase*>(c)->render();
    PlayerInfo* player = readShown();
    if (!player)
        return;
    const float s = static_cast<float>(side);

    renderScoreAndHeat();

    auto* gc = dynamic_cast<GameController*>(currentGameController());
    if (gc && gc->unlockables[UNLOCKABLE_DESTRUCTION_METER]) {
        const Vector3 at{s * (HW - 10.0f), 0.0f, 0.0f};
        float barLength = 128.0f;
        if (Texture* sheet = findSheet(L"hudDestruction")) {
            ProgressBar bar(sheet, 0, 1, true);
            bar.position = at;
            bar.scale = {-s, 1.0f, 1.0f};
            bar.setProgress(destructionLevel.value);
            bar.update();
            bar.render();
            if (!sheet->skins.empty() && sheet->skins[0])
                barLength = sheet->skins[0]->skinHeight;
        }
        const std::wstring text = destructionText(static_cast<int>(destructionPerSecond), side);
        FontQuad* tiny = findEffectFont(L"fontTiny");
        if (tiny && !text.empty()) {
            // Level 0.2 gives h = −0.3 × 128 = −38.4; the clamp stops the number at 0.45 of the
            // length at the top.
            const float h = std::clamp(destructionLevel.value - 0.5f, -0.5f, 0.45f) * barLength;
            tiny->drawTextAt(at.x - s * 10.0f, h, 0.0f, destructionColour(destructionLevel.value),
                             side < 0 ? FLAGS_LEFT : FLAGS_RIGHT, text);
        }
    }

    // The wave's progress, while the controller shows it.
    if (shown.bProgress)
        renderProgress();

    // The counter panel at the bottom corner: lives, missiles, power, food.
    const float px = s * (HW + 66.0f);
    // The panel sprite is hud:1 on the left side and hud:2 on the right.
    drawSprite(side < 0 ? L"hud:1" : L"hud:2", {px, -HH, 0.0f}, {1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu);
    if (FontQuad* tiny = findEffectFont(L"fontTiny")) {
        // Text heights above the bottom edge, indexed like shown.counters.
        const float heights[NUM_COUNTERS] = {14.0f, 40.0f, 80.0f, 120.0f};
        for (int i = 0; i < NUM_COUNTERS; ++i)
            tiny->drawTextAt(px - s * 92.0f, -HH + heights[i], 0.0f, COUNTER_COLOUR,
                             side < 0 ? FLAGS_LEFT : FLAGS_RIGHT, std::to_wstring(shown.counters[i]));
    }

    if (shown.bScoreboard) {
        auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
        renderScoreboard(root ? root->countPlayers() : 0);
    }

    // The touch buttons and the crosshair of a finger-steered ship.
    if (ovx && ovx->pOvxInput && ovx->pOvxInput->inputMode == OvxInput::INPUT_TOUCH) {
        GameConfiguration* config = GameOptions::configuration ? GameOptions::configuration() : nullptr;
        const int firing = config ? config->firingMode : 0;
        Vector3 at;
        if (getTouchButton(TOUCH_MENU, at))
            drawSprite(L"hud-touchscreen:1", at, {1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu);
        // The missile button shows only with missiles left, the fire button only for firing modes
        // 1 and 2, and the crosshair only under control method 0 while the pointer is active.
        if (shown.counters[MISSILES] > 0 && getTouchButton(TOUCH_MISSILE, at))
            drawSprite(L"hud-touchscreen:3", at, {1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu);
        if ((firing == 1 || firing == 2) && getTouchButton(TOUCH_FIRE, at))
            drawSprite(L"hud-touchscreen:4", at, {1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu);
        if (config && config->controlMethod == 0 && player->bPointerActive)
            drawSprite(L"crosshair:0", crosshair, {1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu);
    }

    if (gc && ovx && (ovx->debugLevel & DEBUG_GAME_LINES))
        renderDebugLines(*gc);
}

void GameHud::renderScoreAndHeat()
{
    const float s = static_cast<float>(side);
    // The score panel at the top corner, the score aligned away from the edge.
    drawSprite(L"hud:0", {s * HW, HH, 0.0f}, {-s, 1.0f, 1.0f}, 0xFFFFFFFFu);
    if (FontQuad* font = findEffectFont(L"fontSmallOutline"))
        font->drawTextAt(s * HW - 92.0f * s, HH - 16.0f, 0.0f, 0xFFFFFFFFu, side < 0 ? FLAGS_RIGHT : FLAGS_LEFT,
                         formatNumberGrouped(shown.score));

    // The heat gauge: the five bars stacked at one place.
    if (Texture* sheet = findSheet(L"hudHeat")) {
        const uint32_t colour = shown.bHeatGrey ? 0xFF808080u : 0xFFFFFFFFu;
        for (int i = 0; i < NUM_HEAT_BARS; ++i) {
            // The five bars share one position and differ only in fill frame and progress.
            ProgressBar bar(sheet, -1, HEAT_FILL_FRAME[i]);
            bar.position = {s * HW - s * 168.0f, HH - 16.0f, 0.0f};
            bar.scale = {-s, 1.0f, 1.0f};
            bar.color = colour;
            bar.setProgress(shown.heatBars[i]);
            bar.update();
            bar.render();
        }
    }
}

void GameHud::renderProgress()
{
    renderProgressBar();
    renderPercentage();
}

void GameHud::renderProgressBar()
{
    if (Texture* sheet = findSheet(L"progressBoss")) {
        ProgressBar bar(sheet, 0, 1);
        bar.position = {0.0f, HH - 15.0f, 0.0f};
        bar.setProgress(shown.progress);
        bar.update();
        bar.render();
    }
}

void GameHud::renderPercentage()
{
    FontQuad* tiny = findEffectFont(L"fontTiny");
    // Hidden at zero; 0.4567 shows as "45.67%".
    if (tiny && shown.progress > 0.0f) {
        wchar_t text[32];
        std::swprintf(text, 32, L"%.2lf%%", static_cast<double>(shown.progress) * 100.0);
        tiny->drawTextAt(0.0f, HH - 15.0f, 0.0f, 0xFFFFFFFFu, FLAGS_CENTRE, text);
    }
}

std::vector<std::wstring> GameHud::debugLines(const GameController& gc)
{
    wchar_t line[96];
    std::vector<std::wstring> out;
    // Five lines: planet, wave, wave in planet, and the two enemy counts.
    std::swprintf(line, 96, L"planet %d (%.2lf%%)", gc.planet, static_cast<double>(gc.planetProgress) * 100.0);
    out.emplace_back(line);
    std::swprintf(line, 96, L"wave %d (%.2lf%%)", gc.wave, static_cast<double>(gc.waveProgress) * 100.0);
    out.emplace_back(line);
    std::swprintf(line, 96, L"waveInPlanet %d-%d", gc.planet, gc.waveInPlanet);
    out.emplace_back(line);
    std::swprintf(line, 96, L"primaryEnemies %d", gc.numEssential);
    out.emplace_back(line);
    std::swprintf(line, 96, L"secondaryEnemies %d", gc.numNonEssential);
    out.emplace_back(line);
    return out;
}

void GameHud::renderDebugLines(const GameController& gc)
{
    FontQuad* tiny = findEffectFont(L"fontTiny");
    if (!tiny)
        return;
    float y = HH - 60.0f;
    for (const std::wstring& line : debugLines(gc)) {
        tiny->drawTextAt(-HW + 10.0f, y, 0.0f, 0xFFFFFFFFu, FLAGS_LEFT, line);
        y -= 12.0f;
    }
}

void GameHud::renderScoreboard(int players)
{
    FontQuad* tiny = findEffectFont(L"fontTiny");
    if (!tiny)
        return;
    const float reading = ovx && ovx->pLanguage && ovx->pLanguage->isRightToLeft() ? -1.0f : 1.0f;
    // Right-to-left reading mirrors the board's x.
    const float x = (HW - 210.0f) * reading;
    // The board climbs as players are added: with 3 players the title sits at HH − 96 and each row
    // 24 below the previous one.
    float y = HH - 24.0f * static_cast<float>(players + 1);
    drawSprite(L"gui-game-scoreboard:0", {x, y, 0.0f}, {1.0f, 1.0f, 1.0f}, 0xFFFFFFFFu);
    // The title text id is TEXT_SCORE plus the column: 1011, 1012 or 1013.
    const std::wstring title =
        ovx->pLanguage ? std::wstring(ovx->pLanguage->getString(TEXT_SCORE + shown.scoreboardColumn)) : L"";
    tiny->drawTextAt(x, y, 0.0f, SCOREBOARD_TITLE, FLAGS_LEFT, title);
    for (const Shown::Row& row : shown.rows) {
        y -= 24.0f;
        tiny->drawTextAt(x, y, 0.0f, 0xFFFFFFFFu, FLAGS_LEFT, fitName(*tiny, row.name, NAME_WIDTH));
        tiny->drawTextAt(x + 200.0f, y, 0.0f, 0xFFFFFFFFu, FLAGS_RIGHT, row.value);
    }
}

std::wstring GameHud::scoreboardValue(const PlayerInfo& player, int column)
{
    return scoreboardValue(player.score, player.lives, player.ping, column);
}

// Column 0 shows the grouped score, 1 the lives, and any other column the ping in truncated
// milliseconds: 0.0427 gives "42ms".
std::wstring GameHud::scoreboardValue(int score, int lives, float ping, int column)
{
    switch (column) {
    case 0: return formatNumberGrouped(score);
    case 1: return std::to_wstring(lives);
    default: return std::to_wstring(static_cast<int>(ping * 1000.0f)) + L"ms";
    }
}

// Returns the name as it is when it fits; otherwise drops characters from the end until name plus
// ".." fits. If nothing fits, only ".." is left.
std::wstring GameHud::fitName(FontQuad& font, const std::wstring& name, float width)
{
    if (font.measureText(name, false, nullptr, 0).width <= width)
        return name;
    std::wstring cut = name;
    while (!cut.empty() && font.measureText(cut + L"..", false, nullptr, 0).width > width)
        cut.pop_back();
    return cut + L"..";
}

// Draws nothing when the skin isn't found; the sprite is a temporary built for this one draw.
void GameHud::drawSprite(const wchar_t* name, const Vector3& at, const Vector3& scale, uint32_t colour)
{
    Skin* skin = ovx && ovx->pResourceManager ? dynamic_cast<Skin*>(ovx->pResourceManager->find(false, name))
                                              : nullptr;
    if (!skin)
        return;
    Renderable sprite;
    sprite.pSkin = skin;
    sprite.position = at;
    sprite.scale = scale;
    sprite.color = colour;
    sprite.update();
    sprite.render();
}
