/*
 * Samples what the server's game and each client's heads-up display hold in a frame, and reports
 * each difference as a test failure. hudSightsOf fills a sighting: on the server, its live players
 * and the wave's progress; on a client, what its display draws. HudComparison::frame checks one
 * client's drawn panel against the server's sighting and keeps the score ease state from frame to
 * frame. DrawnHud::check samples the server once, then each compared client with its own
 * HudComparison, and it reuses two sighting buffers.
 */
#include "support/DrawnHud.h"

#include "support/KindOf.h"

#include "engine/core/SystemUtils.h"
#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/NetTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// The order matches the counters array built in HudComparison::frame.
const char* const COUNTER_NAMES[GameHud::NUM_COUNTERS] = {"lives", "missiles", "power", "food"};

void fillPlayer(PlayerInfo& p, PlayerSight& s)
{
    s.id = p.objectUID;
    s.ownerHost = p.ownerId;
    s.score = p.score;
    s.lives = p.lives;
    s.missiles = p.missiles;
    s.food = p.food;
    PlayerObject* ship = p.getShip();
    s.bShip = ship != nullptr;
    s.power = ship ? ship->getPowerLevel() : 0;
    // Without a ship the heat is 1 (cool) and the power 0, as frame expects for a player who has
    // no ship.
    s.heat = ship ? ship->getHeat() : 1.0f;
    s.bOverheated = ship && ship->isOverheated();
    s.ping = p.ping;
    s.name = p.name;
}

} // namespace

void hudSightsOf(NetRole& role, double frameStep, HudSights& out)
{
    out.hostUID = role.isServer ? 0 : role.hostUID;
    out.frameStep = frameStep;
    out.gameType = role.gameType;
    out.bSecondView = role.bSecondPlayer;
    out.bDrawn = false;
    out.bProgressShown = false;
    out.progress = 0.0f;
    // n counts the players written; existing slots are reused in place, and the resize drops slots
    // left from a longer list, so 3 players after 5 leave 3.
    size_t n = 0;
    auto* root = kindOf<MyRootObject>(role.root);
    GameController* gc = root ? root->getController() : nullptr;
    if (role.isServer && root && root->getPlayerInfoList()) {
        for (BasicLink* c = root->getPlayerInfoList()->firstChild; c; c = c->next) {
            // Children that are not PlayerInfo, and dead players, are skipped.
            auto* p = kindOf<PlayerInfo>(static_cast<OvxBase*>(c));
            if (!p || p->bDead)
                continue;
            if (out.players.size() <= n)
                out.players.emplace_back();
            fillPlayer(*p, out.players[n++]);
        }
    }
    out.players.resize(n);
    // With no controller, only the player list is filled, and bDrawn stays false, so frame skips
    // this client.
    if (!gc)
        return;
    if (role.isServer) {
        out.bProgressShown = gc->isProgressShown();
        // progress stays 0 when no enemy health was spawned, so there is no division by zero; 30
        // destroyed of 120 spawned gives 0.25.
        if (gc->waveStats.enemyHealthSpawned > 0)
            out.progress = static_cast<float>(gc->waveStats.enemyHealthDestroyed) /
                           static_cast<float>(gc->waveStats.enemyHealthSpawned);
        return;
    }
    if (GameHud* hud = gc->getHud()) {
        // The scope makes this client's role current while the display reads its render-time
        // values.
        NetRole::Scope scope(&role);
        hud->readShown();
        out.drawn = hud->shown;
        out.bDrawn = true;
    }
}

bool HudComparison::frame(const HudSights& server, const HudSights& client, std::vector<std::string>& faults)
{
    // A client without a drawn display is not compared, and the score state is left as it was.
    if (!client.bDrawn)
        return false;
    ++framesCompared;
    const GameHud::Shown& d = client.drawn;
    const PlayerSight* own = nullptr;
    // When several server players belong to the host, the last one in the list is taken.
    for (const PlayerSight& p : server.players)
        if (p.ownerHost == client.hostUID)
            own = &p;
    auto fault = [&](const std::string& what) { faults.push_back("the heads-up display " + what); };
    std::ostringstream out;
    out.precision(9);
    auto said = [&] {
        std::string s = out.str();
        // said empties the stream, so each fault message starts fresh.
        out.str("");
        return s;
    };
    if (!own || d.playerId != own->id) {
        out << "shows player " << d.playerId << ", the server's player of this machine is "
            << (own ? std::to_string(own->id) : std::string("none"));
        // A display showing player 0 with no server player for this host is no fault; the score
        // state resets either way, so a later player starts a new ease.
        if (d.playerId || own)
            fault(said());
        scoredPlayer = 0;
        return false;
    }

    const float heat = own->bShip ? own->heat : 1.0f;
    for (int i = 0; i < GameHud::NUM_HEAT_BARS; ++i)
        if (const float want = GameHud::heatBar(i, heat); d.heatBars[i] != want) {
            out << "draws heat bar " << i << " at " << d.heatBars[i] << ", the server's heat " << heat << " fills it to "
                << want;
            fault(said());
        }
    if (const bool bGrey = own->bShip && own->bOverheated; d.bHeatGrey != bGrey) {
        out << "draws the heat gauge " << (d.bHeatGrey ? "grey" : "white") << ", the server's ship is "
            << (bGrey ? "" : "not ") << "overheated";
        fault(said());
    }
    const int32_t counters[GameHud::NUM_COUNTERS] = {own->lives, own->missiles, own->bShip ? own->power : 0,
                                                     own->food};
    for (int i = 0; i < GameHud::NUM_COUNTERS; ++i)
        if (d.counters[i] != counters[i]) {
            out << "shows " << COUNTER_NAMES[i] << " " << d.counters[i] << ", the server's player has " << counters[i];
            fault(said());
        }

    // The shown score eases from each change of the score: at most the
    // score, not falling while it stands, and the score itself once the ease
    // (and the frame the change came in) is over.
    if (own->id != scoredPlayer || own->score != lastScore) {
        // A new player or a changed score restarts the count, so the frame of the change has
        // framesStood 1.
        scoredPlayer = own->id;
        lastScore = own->score;
        framesStood = 0;
    }
    ++framesStood;
    // Less a hair, so that a step whose quotient rounds above a whole
    // number of frames counts that number.
    const int easeFrames = static_cast<int>(std::ceil(1.0 / (GameHud::SHOWN_SCORE_RATE * client.frameStep) - 1e-6));
    if (d.score > own->score) {
        out << "shows the score " << d.score << ", above the server's " << own->score;
        fault(said());
    } else if (framesStood > 1 && d.score < lastShown) {
        out << "shows the score " << d.score << ", less than the " << lastShown << " of the frame before, while the "
            << "server's " << own->score << " stood";
        fault(said());
    } else if (framesStood > easeFrames && d.score != own->score) {
        out << "shows the score " << d.score << ", the server's " << own->score << " has stood " << framesStood
            << " frames (its ease takes " << easeFrames << ")";
        fault(said());
    }
    // lastShown is kept even after a fault, so the next frame is compared with what was drawn.
    lastShown = d.score;

    // A second view never shows the progress, whatever the server's controller does.
    if (const bool bProgress = server.bProgressShown && !client.bSecondView; d.bProgress != bProgress) {
        out << (d.bProgress ? "shows" : "hides") << " the wave's progress, ";
        if (client.bSecondView && server.bProgressShown)
            out << "which the server's controller shows and a second view never does";
        else
            out << "the server's controller " << (bProgress ? "shows" : "hides") << " it";
        fault(said());
    } else if (d.bProgress && d.progress != server.progress) {
        out << "shows the wave's progress at " << d.progress << ", the server's is " << server.progress;
        fault(said());
    }

    if (const bool bBoard = GameHud::showsScoreboard(client.gameType); d.bScoreboard != bBoard) {
        out << (d.bScoreboard ? "shows" : "hides") << " the scoreboard in game type " << client.gameType;
        fault(said());
    } else if (d.bScoreboard) {
        if (d.rows.size() != server.players.size()) {
            out << "lists " << d.rows.size() << " players, the server has " << server.players.size();
            fault(said());
        }
        // Rows are compared in the server's list order up to the shorter list; a difference in
        // length is reported once above.
        for (size_t i = 0; i < d.rows.size() && i < server.players.size(); ++i) {
            const GameHud::Shown::Row& row = d.rows[i];
            const PlayerSight& p = server.players[i];
            const std::wstring value = GameHud::scoreboardValue(p.score, p.lives, p.ping, d.scoreboardColumn);
            // For the first PING_ECHO_TICKS compared frames, a row may still show its value
            // computed with a ping of 0, as before the first echo; this allowance covers only the
            // value, never the id or name.
            const bool bBeforeEcho = framesCompared <= PING_ECHO_TICKS &&
                                     row.value == GameHud::scoreboardValue(p.score, p.lives, 0.0f, d.scoreboardColumn);
            if (row.playerId != p.id || row.name != p.name || (row.value != value && !bBeforeEcho)) {
                out << "lists row " << i << " as player " << row.playerId << " \"" << wideToUtf8(row.name) << "\" "
                    << wideToUtf8(row.value) << ", the server's player " << p.id << " \"" << wideToUtf8(p.name)
                    << "\" gives " << wideToUtf8(value) << " in column " << d.scoreboardColumn;
                fault(said());
            }
        }
    }
    return true;
}

void DrawnHud::check(NetRole& server, const std::vector<PipeClient*>& compared, double frameStep)
{
    // With no clients, the server is not sampled.
    if (compared.empty())
        return;
    hudSightsOf(server, frameStep, serverSights);
    std::vector<std::string> faults;
    for (PipeClient* client : compared) {
        hudSightsOf(*client, frameStep, clientSights);
        faults.clear();
        // operator[] makes a fresh comparison the first time a client is seen, and forget() drops
        // it; a true return counts a compared panel.
        if (pairings[client].frame(serverSights, clientSights, faults))
            ++panelsCompared;
        for (const std::string& fault : faults)
            ADD_FAILURE() << "client of host " << std::hex << client->hostUID << std::dec << ": " << fault;
    }
}
