#pragma once
// The player suite's miniature game under a fuzz target: an engine whose
// resources hold the heads-up display's frame, one machine's input and
// settings, a profile; fatal reports end the process and a frame is a 60th
// of a second.
//
// Made once and kept for the whole run (never ended, so that no static
// destructor runs after the formatter's own statics are gone). Its pieces
// hang from the one pointer the inputs read: a piece held only by a pointer
// nothing reads is a pointer the optimiser may drop, and the leak checker
// then counts the piece as lost.
#include "FuzzInput.h"
#include "PlayerWorld.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/present/Quad.h"
#include "game/app/ProfileData.h"
#include "support/NetTestWorld.h"

struct FuzzPlayerGame {
    Ovx engine;
    ResourceManager resources;
    InputRig rig;
    ProfileData profile;
};

// Makes `Game` (the pieces above and the target's own after them) once the
// runtime classes are numbered, and hands its pieces to the engine.
template <class Game>
Game* makeFuzzPlayerGame()
{
    RuntimeClassManager::getInstance()->buildClassArray();
    Game* game = new Game;
    ovx = &game->engine;
    game->engine.pResourceManager = &game->resources;
    game->resources.addResource(new Quad, L"hud:3");
    game->rig.install(game->engine);
    ErrorManager::setExitHook(crashOnFatal);
    testFrameStep = 1.0 / 60.0;
    return game;
}
