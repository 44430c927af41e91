#pragma once
// Ids of the language texts the story scenes show (the keys of data/lang/keys).
namespace scenetext {
constexpr int PLANETNAME0 = 1014; // to PLANETNAME10, one a leg
constexpr int SOLARSYSTEM = 1026;
constexpr int CUTSCENEINTRO1X1 = 1150;
constexpr int CUTSCENEINTRO1X2 = 1151;
// The chapter scenes of the tenth to twelfth planets; each run of numbered
// keys is consecutive (CUTSCENEBURGERHQ1 + n - 1 is CUTSCENEBURGERHQn).
constexpr int CUTSCENEBURGERHQ1INTRO = 1393;
constexpr int CUTSCENEBURGERHQ2INTRO = 1394;
constexpr int CUTSCENEBURGERHQ1 = 1395; // to CUTSCENEBURGERHQ21
constexpr int CUTSCENEMILKYWAYINTRO1 = 1416;
constexpr int CUTSCENEMILKYWAY1 = 1417;    // to CUTSCENEMILKYWAY12
constexpr int CUTSCENESOLARSYSTEM1 = 1429; // to CUTSCENESOLARSYSTEM9
// The chapter scenes of the fourth to seventh planets; the same rule.
constexpr int CUTSCENEHENSOLOLEAVES1 = 1249;  // to CUTSCENEHENSOLOLEAVES52
constexpr int CUTSCENESPACEBURGER1 = 1301;    // to CUTSCENESPACEBURGER12
constexpr int CUTSCENEEGGCITY1 = 1313;        // to CUTSCENEEGGCITY9
constexpr int CUTSCENEENTERBLACKHOLE1 = 1322; // to CUTSCENEENTERBLACKHOLE28
// The chapter scenes of the seventh to ninth planets; the same rule.
constexpr int CUTSCENEEXITBLACKHOLE1 = 1350;         // to CUTSCENEEXITBLACKHOLE7
constexpr int CUTSCENEINVADEREND1 = 1357;            // and CUTSCENEINVADEREND2
constexpr int CUTSCENESUPERNOVA1 = 1359;             // to CUTSCENESUPERNOVA24
constexpr int CUTSCENESUPERNOVAEND1 = 1383;
constexpr int CUTSCENERETURNTOCHICKENGALAXY1 = 1384; // to CUTSCENERETURNTOCHICKENGALAXY9
} // namespace scenetext
