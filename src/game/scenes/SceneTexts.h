#pragma once
// Ids of the language texts the story scenes show (the keys of data/lang/keys).
namespace scenetext {
constexpr int PLANETNAME0 = 1014; // to PLANETNAME10, one a leg
constexpr int SOLARSYSTEM = 1026;
constexpr int CUTSCENEINTRO1X1 = 1150;
constexpr int CUTSCENEINTRO1X2 = 1151;
constexpr int CUTSCENEINTRO2X1 = 1152;
constexpr int CUTSCENEINTRO2X2 = 1153;
constexpr int CUTSCENEINTRO2X3 = 1154;
constexpr int CUTSCENEINTRO2X4 = 1155;
constexpr int CUTSCENEINTRO2X5 = 1156;
constexpr int CUTSCENEINTRO2X6 = 1157;
constexpr int CUTSCENEINTRO2X7 = 1158;
constexpr int CUTSCENEINTRO2X8 = 1159;
constexpr int CUTSCENEINTRO2X9 = 1160;
constexpr int CUTSCENEINTRO2X10 = 1161;
constexpr int CUTSCENEINTRO2X11 = 1162;
constexpr int CUTSCENEINTRO2X12 = 1163;
constexpr int CUTSCENEINTRO2X13 = 1164;
constexpr int CUTSCENEINTRO2X14 = 1165;
constexpr int CUTSCENEINTRO2X15 = 1166;
constexpr int CUTSCENEINTRO2X16 = 1167;
constexpr int CUTSCENEINTRO2X17 = 1168;
constexpr int CUTSCENEINTRO2X18 = 1169;
constexpr int CUTSCENEINTRO2X19 = 1170;
constexpr int CUTSCENEINTRO2X20 = 1171;
constexpr int CUTSCENEINTRO2X21 = 1172;
constexpr int CUTSCENEINTRO2X22 = 1173;
constexpr int CUTSCENEINTRO2X23 = 1174;
constexpr int CUTSCENEINTRO2X24 = 1175;
constexpr int CUTSCENEINTRO2X25 = 1176;
constexpr int CUTSCENEINTRO2X26 = 1177;
constexpr int CUTSCENEINTRO2X27 = 1178;
constexpr int CUTSCENEINTRO2X28 = 1179;
constexpr int CUTSCENEINTRO2X29 = 1180;
constexpr int CUTSCENEINTRO2X30 = 1181;
constexpr int CUTSCENEINTRO2X31 = 1182;
constexpr int CUTSCENEINTRO2X32 = 1183;
constexpr int CUTSCENEINTRO2X33 = 1184;
constexpr int CUTSCENEINTRO3X1 = 1185;
constexpr int CUTSCENEINTRO3X2 = 1186;
constexpr int CUTSCENEINTRO4X1 = 1187;
constexpr int CUTSCENEINTRO4X2 = 1188;
constexpr int CUTSCENEINTRO5X1 = 1189;
constexpr int CUTSCENEINTRO5X2 = 1190;
constexpr int CUTSCENEINTRO5X3 = 1191;
constexpr int CUTSCENEINTRO5X4 = 1192;
constexpr int CUTSCENEINTRO5X5 = 1193;
constexpr int CUTSCENEINTRO6X1 = 1194;
constexpr int CUTSCENEINTRO6X2 = 1195;
constexpr int CUTSCENEINTRO6X3 = 1196;
constexpr int CUTSCENEINTRO6X4 = 1197;
constexpr int CUTSCENEINTRO6X5 = 1198;
constexpr int CUTSCENEINTRO6X6 = 1199;
// The chapter scenes of the second and third planets; the same rule as below.
constexpr int CUTSCENEWINGMAN1 = 1200; // to CUTSCENEWINGMAN34
constexpr int CUTSCENESPLITUP1 = 1234; // to CUTSCENESPLITUP15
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
// The ending; the same rule.
constexpr int CUTSCENEWIN1X1 = 1438; // to CUTSCENEWIN1X3
constexpr int CUTSCENEWIN2X1 = 1441; // to CUTSCENEWIN2X21
constexpr int QUILLMEREPRESENTED = 697;
constexpr int THEEND = 698;
} // namespace scenetext
