/*
 * Seven lists of resource names, one for each kind, each an inline std::vector<std::string>, so
 * every test that includes the header shares one definition. LOOPING_STREAMS and LOOPING_SOUNDS
 * pick entries out of STREAMS and SOUNDS and keep their order. SOUND_GROUPS holds names built on
 * numbered runs in SOUNDS. TEXTURES leaves out the branding images, so it lists only what the data
 * set provides. Nothing here reads a manifest or the disk; the lists are plain data.
 */
#pragma once
// Every name the game registers at start-up, written down by hand from the
// game's resource list and kept apart from the manifest, so a test can hold
// one against the other. In registration order per kind.
#include <string>
#include <vector>

namespace catalogue {

// Music and jingles; "musicMenu" and "musicTheme" play the same file.
inline const std::vector<std::string> STREAMS = {
    "musicMenu", "musicTheme", "musicBossFight", "musicEggCannon", "musicGame1", "musicGame2", "musicGame3",
    "musicGameRetro", "musicWin", "soundMinorWin", "soundMinorWinFail", "soundGameOver", "soundSuspense",
    "soundHallelujah",
};

// The first nine STREAMS in the same order, all of them music; the five sound-named jingles that
// follow them in STREAMS are absent. musicMenu and musicTheme, which play one file, both appear,
// as two names may share a file only when it is made alike for both.
inline const std::vector<std::string> LOOPING_STREAMS = {
    "musicMenu", "musicTheme", "musicBossFight", "musicEggCannon", "musicGame1",
    "musicGame2", "musicGame3", "musicGameRetro", "musicWin",
};

// The two the application registers before its loader runs come first. The
// optional branding images ("channelLogo", "splashLogo<n>") are read from the
// disk when present and are not part of the data set.
inline const std::vector<std::string> TEXTURES = {
    "gui-game-progressBar", "mousePointer", "quillmere", "languageFlags", "networkPredictor", "crosshair",
    "worldmap", "pushpin", "ladder", "mapMarker", "dock", "debugCircle", "debugGroup", "logo", "galaxy",
    "starfieldHyperspace", "starfield", "starfieldRed", "starfieldGreen", "starfieldCyan", "gui-game-editbox",
    "gui-game-button", "gui-game-panel", "gui-game-speechBubble", "gui-game-scoreboard", "hud", "hudDestruction",
    "hudHeat", "percentageBar", "progressBoss", "medals", "keyIcon", "circleBlur", "smoke", "explosion",
    "godcorona1", "godcorona2", "lightshard", "ringA", "ringB", "ringC", "glint", "warningStrip", "feather",
    "particleVent", "sparkB", "particleExhaust", "energyPull", "spark", "warningBeam", "flareBig", "flareSmall",
    "flare4", "flareMy", "debrisPanel", "debrisScrew", "debrisNut", "debrisGlass", "debrisGlass2", "debrisEggshell",
    "giftbox", "giftbow", "atom", "coin", "key", "spaceshipClassic", "spaceshipHensolo", "spaceship360",
    "spaceshipHensolo360", "exhaustSpaceship", "bulletIon", "bulletNeutron", "bulletGatling", "bulletMachineGun",
    "bulletDroppings", "bulletBolt1", "bulletBolt2", "bulletBolt3", "bulletBolt4", "bulletSwarm", "bulletFluGlop",
    "lightning", "plasmaSmooth", "plasmaNoise", "electroBeam1", "crazyBeam", "laser", "bulletFork",
    "satelliteMicrogun", "satelliteMicrogunAmmo", "satelliteMicrogunMuzzle", "satelliteMicrogunBullet",
    "satelliteFlamethrower", "satelliteFlamethrowerAmmo", "satelliteFlugun", "satelliteFlugunAmmo",
    "satelliteRocket", "thickLaserRed", "taperBeamGold", "taperBeamRings", "taperBeamBlue", "superMissile", "food",
    "egg", "eggBreak", "chick", "chickenFace", "chickenWings", "chickenBodyStripes", "chickenBodyLeotard",
    "astronaut", "ufoSaucer", "ufoPilot", "eggShell", "fenceEndpoint", "barrier", "barrierApplecore",
    "chickenBodyMetal", "droidHead", "droidEngine", "featherLarge", "supernova", "bubble", "football", "safebox",
    "bomb", "superchickBody", "superchickHead", "superchickLimbs", "bossCrabBody", "bossCrabTentacle",
    "bossCrabAttachments", "chickenLaunch", "bossMotherHen4Chips", "bossMotherHen4Yolk",
    "bossMotherHen4StructureFront", "bossMotherHen4StructureBack", "bossMotherHen4EggWhite", "bossEggCannon",
    "ironchefApron", "ironchefBody", "ironchefArm", "ironchefProjectiles", "bossEggCity", "appleCore",
    "infinichickBody", "infinichickHead", "infinichickLimbs", "bosschickBody", "bosschickHead", "bosschickLimbs",
    "invaderAliens", "invaderBoss", "invaderBullet", "invaderSquare", "spaceBurger", "portal", "sun", "earth",
    "eggCannonCutscene", "eggCannonEgg", "deathstar", "chickenPuppet", "crabWreck", "planets", "supernovaPlanet",
    "eggCityFrags", "sputnik", "droidCutscene", "snowFlake", "hud-touchscreen", "energyPull2", "fryingPan",
};

// Numbered runs such as chickenPluck1 to chickenPluck6 are what SOUND_GROUPS is named after;
// impactMetal1 stands apart from the impactMetal21 to impactMetal24 run.
inline const std::vector<std::string> SOUNDS = {
    "silence", "mouseClick", "pop", "explosionMissile", "explosionBoss", "explosionMedium", "explosionSmall",
    "explosionFeathers", "explosionPlayer", "explosionGlass", "explosionInvader", "explosionMetalLarge",
    "explosionMetal1", "explosionMetal2", "glassShatterLight", "glassShatterHeavy", "featherImpact", "chickenPluck1",
    "chickenPluck2", "chickenPluck3", "chickenPluck4", "chickenPluck5", "chickenPluck6", "chickenDie1",
    "chickenDie2", "chickenDie3", "chickenDie4", "chickenDie5", "chickenDie6", "chickDie1", "chickDie2", "chickDie3",
    "chickDie4", "chickDie5", "chickDie6", "impactThud1", "impactThud2", "impactThud3", "impactThud4",
    "chickBossCry", "chickBossDie", "ricochet1", "ricochet2", "ricochet3", "rock1", "rock2", "rock3", "rock4",
    "yolkCrack1", "yolkCrack2", "yolkCrack3", "impactMetal1", "impactMetal21", "impactMetal22", "impactMetal23",
    "impactMetal24", "impactIron1", "impactIron2", "impactIron3", "eatSmall1", "eatSmall2", "eatSmall3", "eatLarge1",
    "eatLarge2", "eatHuge", "eggShellCrack", "eggShellBreak", "bubblePop", "bubbleGlop", "eggDrop", "eggBreakSound",
    "droppingsSound", "eggSplat", "engineUfo", "engineUfoDamaged", "engineSputter", "engineChef", "engineCrab",
    "beam1", "beam2a", "beam2b", "beam3", "zap2", "zap3", "zap4", "zap5", "zap6", "zap8", "zapInvader",
    "chargeWarning", "electricSpark1", "electricSpark2", "rubberSqueak1", "rubberSqueak2", "footballKick", "swish",
    "machinegunSound", "gatlingSound", "bulletHenSoloSound", "defaultWeaponSound", "greenWeaponSound",
    "laserWeaponSound", "forkWeaponSound", "swarmWeaponSound", "switchWeaponSound", "powerupWeaponSound",
    "lightningMiss", "lightningHit", "plasmaMiss", "plasmaHit", "crazyBeamMiss", "crazyBeamHit", "satelliteInstall",
    "satelliteMicrogunSpinUp", "satelliteMicrogunSpinDown", "satelliteMicrogunFireLoop", "satelliteRocketFire",
    "satelliteFlamethrowerFire", "satelliteFlamethrowerFireLoop", "satelliteFluGunFire", "satelliteFluGunFireLoop",
    "bulletFluGlopSound", "missileLaunch", "superMine", "extraLife", "extraMissile", "keyCollect", "coinSound",
    "vanish", "messageBeep", "bonusBeep", "speechBeep", "speechBeep2", "overheatBeep", "negativeBeep", "overheat",
    "hyperspaceEngine", "hyperspaceEngineStop", "portalAppear", "portalDisappear", "skid", "rumble", "cannonFire",
    "whistle", "supernovaBlast", "droidBeep",
};

// Eighteen names, each also in SOUNDS and in the same relative order; engineSputter sits among the
// engine sounds in SOUNDS but is not listed here.
inline const std::vector<std::string> LOOPING_SOUNDS = {
    "engineUfo", "engineUfoDamaged", "engineChef", "engineCrab", "beam1", "beam2a", "beam2b", "beam3",
    "lightningMiss", "lightningHit", "plasmaMiss", "plasmaHit", "crazyBeamMiss", "crazyBeamHit",
    "satelliteMicrogunFireLoop", "satelliteFlamethrowerFireLoop", "satelliteFluGunFireLoop", "rumble",
};

// Each name is the plural of a numbered run in SOUNDS: chickenPlucks for chickenPluck1 to
// chickenPluck6, impactMetal2s for impactMetal21 to impactMetal24, explosionMetals for
// explosionMetal1 and explosionMetal2. In a manifest a group must come after the sounds it covers.
inline const std::vector<std::string> SOUND_GROUPS = {
    "explosionMetals", "chickenPlucks", "chickenDies", "chickDies", "impactThuds", "ricochets",
    "rocks", "yolkCracks", "impactMetal2s", "impactIrons", "eatSmalls", "eatLarges",
};

// The five fonts; fontTiny is also the font declared in the manifest reader's test.
inline const std::vector<std::string> FONTS = {
    "fontTiny", "fontSmall", "fontSmallOutline", "fontMedium", "fontLarge",
};

} // namespace catalogue
