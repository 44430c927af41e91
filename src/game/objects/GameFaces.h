#pragma once
// How game objects reach the game above them: through the current network
// role's root object, when it is the game's root (GameRootFace). Outside a
// game (menus, a scene, a suite's bare role) both give null and the objects
// do without.
class GameControllerFace;
class GameRootFace;

GameRootFace* currentGameRoot();
GameControllerFace* currentGameController();
