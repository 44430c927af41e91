#pragma once
// Ids of the language texts the story scenes show (the keys of data/lang/keys).
namespace scenetext {
constexpr int PLANETNAME0 = 1014; // to PLANETNAME10, one a leg
constexpr int SOLARSYSTEM = 1026;
constexpr int CUTSCENEINTRO1X1 = 1150;
constexpr int CUTSCENEINTRO1X2 = 1151;
} // namespace scenetext
