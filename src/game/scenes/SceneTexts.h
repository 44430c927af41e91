#pragma once
// Ids of the language texts the story scenes show (the keys of data/lang/keys).
namespace scenetext {
constexpr int PLANETNAME0 = 1014; // to PLANETNAME10, one a leg
constexpr int SOLARSYSTEM = 1026;
constexpr int CUTSCENEINTRO1X1 = 1150;
constexpr int CUTSCENEINTRO1X2 = 1151;
// The lines of each chapter scene follow on: key N is the first id + N - 1.
constexpr int CUTSCENEHENSOLOLEAVES1 = 1249; // to 52
constexpr int CUTSCENESPACEBURGER1 = 1301;   // to 12
constexpr int CUTSCENEEGGCITY1 = 1313;       // to 9
constexpr int CUTSCENEENTERBLACKHOLE1 = 1322; // to 28
} // namespace scenetext
