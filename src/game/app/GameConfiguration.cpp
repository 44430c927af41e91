/*
 * Holds the player's settings and high-score table as fields and maps them to and from one
 * fixed-size little-endian record, using the offset table below. The file-backed constructor sets
 * defaults and then calls load(), which reads the record and runs fromBytes() followed by
 * validate(). toBytes() and fromBytes() mirror each other field by field, so any field added must
 * be written and read at the same offset. The destructor saves only when a file is attached.
 * addRunTimeAndSave() accumulates play time, and insertHighScore() keeps the table sorted best
 * first.
 */
#include "game/app/GameConfiguration.h"

#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"
#include "game/app/StoredBytes.h"
#include "game/app/StoredRecordFile.h"
#include "platform/System.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Stored layout (little-endian), offsets from the start of the record.
constexpr size_t OFF_PRODUCT_CODE = 0;
// Each offset is the previous one plus that field's width: the 32-byte product code ends at 32,
// the 16-byte version at 48, the 32-byte reserved text at 80, and the 4-byte install id at 84.
constexpr size_t OFF_VERSION = 32;
constexpr size_t OFF_RESERVED_TEXT = 48;
constexpr size_t OFF_INSTALL_ID = 80;
constexpr size_t OFF_COUNTRY_CODE = 84;
constexpr size_t OFF_RESERVED86 = 86;
constexpr size_t OFF_HIGH_SCORES = 88;
// The high-score table covers 3048 - 88 = 2960 bytes for ten rows, so each row is 296 bytes, as
// the first static_assert requires.
constexpr size_t OFF_DETAIL = 3048;
constexpr size_t OFF_MAX_FPS = 3052;
constexpr size_t OFF_FULL_SCREEN = 3056;
constexpr size_t OFF_LETTERBOX = 3057;
constexpr size_t OFF_BILINEAR_FILTER = 3058;
constexpr size_t OFF_VSYNC = 3059;
constexpr size_t OFF_SHOW_FPS = 3060;
// The show-FPS byte sits at 3060, so 3061 to 3063 are filler; toBytes leaves them zero and
// fromBytes never reads them.
constexpr size_t OFF_AUDIO_QUALITY = 3064;
constexpr size_t OFF_SOUND_VOLUME = 3068;
constexpr size_t OFF_MUSIC_VOLUME = 3072;
constexpr size_t OFF_IN_GAME_MUSIC = 3076;
constexpr size_t OFF_MUTE_AUDIO = 3077;
constexpr size_t OFF_SENSITIVITY = 3080;
constexpr size_t OFF_DRAG_SENSITIVITY = 3084;
constexpr size_t OFF_CONTROL_METHOD = 3088;
constexpr size_t OFF_FIRING_MODE = 3092;
constexpr size_t OFF_DEBUG_KEYS = 3096;
constexpr size_t OFF_IN_GAME_HELP = 3097;
constexpr size_t OFF_ALLOW_WINGMAN = 3098;
constexpr size_t OFF_SATELLITE_AUTO_FIRE = 3099;
constexpr size_t OFF_SERVER_TEXT = 3100;
// The single byte at 3132 is followed by three filler bytes up to 3136.
constexpr size_t OFF_LOCATION_SET = 3132;
constexpr size_t OFF_MASTER_SERVER = 3136;
constexpr size_t OFF_CONNECTION_TYPE = 3152;
constexpr size_t OFF_MAX_PLAYERS = 3156;
constexpr size_t OFF_SEARCH_RANGE = 3160;
constexpr size_t OFF_SERVER_PORT = 3164;
constexpr size_t OFF_COUNTRY_INDEX = 3168;
constexpr size_t OFF_LOCATION_DIRECTION = 3172;
constexpr size_t OFF_KEYS = 3184;
constexpr size_t OFF_MOUSE_BUTTONS = 3244;
constexpr size_t OFF_RUN_START_TIME = 3256;
constexpr size_t OFF_TOTAL_RUN_SECONDS = 3264;
constexpr size_t OFF_NAME_REQUESTED = 3268;

// These checks fail the build if a count or entry size changes so that one block would overlap the
// next.
static_assert(OFF_HIGH_SCORES + GameConfiguration::NUMHIGHSCORES * HIGHSCOREENTRY::STORED_SIZE == OFF_DETAIL);
static_assert(OFF_KEYS + 4 * GameConfiguration::NUMKEYS == OFF_MOUSE_BUTTONS);
static_assert(OFF_MOUSE_BUTTONS + 4 * GameConfiguration::NUMMOUSEBUTTONS == OFF_RUN_START_TIME);
// The last field must lie inside the record; the bytes after it, up to STORED_SIZE, stay zero in
// toBytes.
static_assert(OFF_NAME_REQUESTED < GameConfiguration::STORED_SIZE);

// Indexed by keySlot(action, player): each pair is player 0 then player 1, and slot 14 (KEY_CHAT)
// holds a single code.
constexpr int32_t DEFAULT_KEYS[GameConfiguration::NUMKEYS] = {
    203, 30,  // left: Left arrow, A
    205, 32,  // right: Right arrow, D
    200, 17,  // up: Up arrow, W
    208, 31,  // down: Down arrow, S
    57,  42,  // primary fire: Space, Left Shift
    50,  29,  // satellite fire: M, Left Ctrl
    28,  56,  // missile: Return, Left Alt
    20,       // chat: T
};
// Indexed by audioQuality; getSampleRate clamps the index to 0..2 first.
constexpr int32_t SAMPLE_RATES[] = {11025, 22050, 44100};
constexpr uint16_t ADDRESS_FAMILY_INET = 2;

// Returns true only when the value had to move. For example, a stored maxFps of 200 against
// 25..125 is logged and becomes 125. validate adds the bool to its change count.
bool clampField(const wchar_t* name, int32_t& v, int32_t lo, int32_t hi)
{
    int32_t c = std::clamp(v, lo, hi);
    if (c == v)
        return false;
    ovxLogFrom(L"GameConfiguration::validate", format(L"Stored %s %d is out of range; using %d.", name, v, c));
    v = c;
    return true;
}

// Fills all 16 bytes of a stored address, so the caller's buffer must be at least that long. Only
// the family field is non-zero.
void defaultMasterServer(uint8_t* address)
{
    std::memset(address, 0, 16);
    stored::putU16(address, 0, ADDRESS_FAMILY_INET);
}

} // namespace

// Defaults come first, so a missing or unreadable file still leaves every field valid.
GameConfiguration::GameConfiguration()
    : file(std::make_unique<StoredRecordFile>(getUserDataPath(), getGameName() + L".hst"))
{
    setDefaults();
    load();
}

// No file is created, so save() returns false and the destructor writes nothing.
GameConfiguration::GameConfiguration(DetachedTag)
{
    setDefaults();
}

GameConfiguration::~GameConfiguration()
{
    if (file)
        save();
}

int64_t GameConfiguration::now()
{
    return platform::wallClockSeconds();
}

void GameConfiguration::setDefaults()
{
    productCode = FixedUTF8String<32>();
    productCode = GAME_NAME;
    version = FixedUTF8String<16>();
    version = GAME_VERSION;
    reservedText = FixedUTF8String<32>();
    installId = 0;
    countryCode[0] = 0x2D;
    countryCode[1] = 0x2D;
    reserved86[0] = 0;
    reserved86[1] = 0;
    resetHighScores();
    detail = 1;
    maxFps = 100;
    bFullScreen = true;
    bLetterbox = true;
    bBilinearFilter = true;
    bVSync = false;
    bShowFps = false;
    audioQuality = 1;
    soundVolume = MAX_VOLUME;
    musicVolume = 15;
    bInGameMusic = true;
    bMuteAudio = false;
    sensitivity = 2;
    dragSensitivity = 1;
    controlMethod = 1;
    firingMode = 0;
    bDebugKeys = false;
    bInGameHelp = true;
    bAllowWingman = true;
    bSatelliteAutoFire = false;
    serverText = FixedUTF8String<32>();
    bLocationSet = false;
    defaultMasterServer(masterServer);
    connectionType = 2;
    maxPlayers = 4;
    searchRange = 2;
    serverPort = 0;
    countryIndex = 0;
    locationDirection[0] = 0.0f;
    locationDirection[1] = 0.0f;
    locationDirection[2] = -1.0f;
    std::copy(std::begin(DEFAULT_KEYS), std::end(DEFAULT_KEYS), keys);
    for (int i = 0; i < NUMMOUSEBUTTONS; ++i)
        mouseButtons[i] = i;
    // Every run begins its time accounting at construction; load() may move this forward.
    runStartTime = now();
    totalRunSeconds = 0;
    bNameRequested = true;
}

void GameConfiguration::load()
{
    // Any result other than LOADED leaves the fields exactly as they were before the call.
    if (file) {
        std::vector<uint8_t> bytes(STORED_SIZE);
        if (file->load(GAME_VERSION, bytes) == StoredRecordFile::LoadResult::LOADED) {
            fromBytes(bytes.data());
            // Runs after fromBytes because the raw stored values may be out of range or
            // unterminated.
            validate();
        }
    }
    // A start time in the future (the clock was set back) is kept: that run
    // then adds no time.
    int64_t t = now();
    // A stored start in the past belongs to an earlier run, and the time between runs must not
    // count. For example, a stored 1000 with the clock at 5000 becomes 5000.
    if (runStartTime <= t)
        runStartTime = t;
    // Drawn only when the record has none, which covers both the first run and a file that stored
    // 0.
    if (installId == 0)
        drawInstallId();
}

void GameConfiguration::drawInstallId()
{
    // 0 stands for "not drawn yet", so a drawn 0 is drawn again.
    while (installId == 0) {
        uint32_t x1 = privateRandomStep();
        uint32_t x2 = privateRandomStep();
        // Combines the top halves of two steps. For example, x1 = 0xABCD1234 and x2 = 0x5678EF01
        // give 0x5678ABCD.
        installId = (x2 & 0xFFFF0000u) | (x1 >> 16);
    }
}

bool GameConfiguration::save()
{
    if (!file)
        return false;
    // Returns whatever the file's save reports.
    return file->save(GAME_VERSION, toBytes());
}

bool GameConfiguration::addRunTimeAndSave()
{
    int64_t t = now();
    int64_t seconds = t - runStartTime;
    // Zero or negative elapsed time, from a clock set back or the same second, adds nothing. For
    // example, a total of 100 with a start of 1000 and a clock at 1060 gives a total of 160 and a
    // start of 1060.
    if (seconds > 0) {
        // Widened to 64 bits before adding, then capped at INT32_MAX so the narrowing cast cannot
        // wrap.
        int64_t total = std::min<int64_t>(int64_t{totalRunSeconds} + seconds, std::numeric_limits<int32_t>::max());
        totalRunSeconds = static_cast<int32_t>(total);
        // The counted time is not counted again by a later call.
        runStartTime = t;
    }
    // Saves even when no time was added.
    return save();
}

void GameConfiguration::resetHighScores()
{
    int64_t t = now();
    for (int row = 0; row < NUMHIGHSCORES; ++row) {
        HIGHSCOREENTRY& e = highScores[row];
        e = HIGHSCOREENTRY();
        // The defaults descend from 100000 at level 10 in row 0 to 10000 at level 1 in row 9, all
        // stamped with the same time.
        e.score = 100000 - 10000 * row;
        e.level = 10 - row;
        e.difficulty = 0;
        e.time = t;
    }
}

int GameConfiguration::insertHighScore(int32_t score, int32_t level, int32_t difficulty, bool bClean,
                                       const std::wstring& name)
{
    int row = 0;
    // Skips every row whose score is at least the new one. For example, inserting 90000 into the
    // default table passes rows 0 and 1 and lands in row 2.
    while (row < NUMHIGHSCORES && highScores[row].score >= score)
        ++row;
    // A score no better than all ten rows leaves the table untouched.
    if (row == NUMHIGHSCORES)
        return -1;
    // Shifts from the bottom up so that no row is overwritten before it is copied; the old row 9
    // is dropped.
    for (int k = NUMHIGHSCORES - 1; k > row; --k)
        highScores[k] = highScores[k - 1];
    HIGHSCOREENTRY& e = highScores[row];
    // Cleared first so that fields not set below take their defaults instead of keeping the
    // displaced row's values.
    e = HIGHSCOREENTRY();
    e.bDebugGame = !bClean;
    e.name = name;
    e.score = score;
    e.level = level;
    e.difficulty = difficulty;
    e.time = now();
    return row;
}

void GameConfiguration::unbindKey(int32_t code)
{
    // Every slot holding the code is set to 0, not just the first one.
    for (int32_t& k : keys)
        if (k == code)
            k = 0;
}

std::vector<uint8_t> GameConfiguration::toBytes() const
{
    // Zero-filled so that filler bytes and the tail after the last field are written as zeros.
    std::vector<uint8_t> bytes(STORED_SIZE, 0);
    uint8_t* b = bytes.data();
    stored::putText(b, OFF_PRODUCT_CODE, productCode);
    stored::putText(b, OFF_VERSION, version);
    stored::putText(b, OFF_RESERVED_TEXT, reservedText);
    stored::putU32(b, OFF_INSTALL_ID, installId);
    // The country bytes, reserved bytes and master server address are copied raw, since they are
    // already in their stored form.
    std::memcpy(b + OFF_COUNTRY_CODE, countryCode, sizeof countryCode);
    std::memcpy(b + OFF_RESERVED86, reserved86, sizeof reserved86);
    for (int row = 0; row < NUMHIGHSCORES; ++row)
        highScores[row].write(b + OFF_HIGH_SCORES + row * HIGHSCOREENTRY::STORED_SIZE);
    stored::putI32(b, OFF_DETAIL, detail);
    stored::putI32(b, OFF_MAX_FPS, maxFps);
    stored::putBool(b, OFF_FULL_SCREEN, bFullScreen);
    stored::putBool(b, OFF_LETTERBOX, bLetterbox);
    stored::putBool(b, OFF_BILINEAR_FILTER, bBilinearFilter);
    stored::putBool(b, OFF_VSYNC, bVSync);
    stored::putBool(b, OFF_SHOW_FPS, bShowFps);
    stored::putI32(b, OFF_AUDIO_QUALITY, audioQuality);
    stored::putI32(b, OFF_SOUND_VOLUME, soundVolume);
    stored::putI32(b, OFF_MUSIC_VOLUME, musicVolume);
    stored::putBool(b, OFF_IN_GAME_MUSIC, bInGameMusic);
    stored::putBool(b, OFF_MUTE_AUDIO, bMuteAudio);
    stored::putI32(b, OFF_SENSITIVITY, sensitivity);
    stored::putI32(b, OFF_DRAG_SENSITIVITY, dragSensitivity);
    stored::putI32(b, OFF_CONTROL_METHOD, controlMethod);
    stored::putI32(b, OFF_FIRING_MODE, firingMode);
    stored::putBool(b, OFF_DEBUG_KEYS, bDebugKeys);
    stored::putBool(b, OFF_IN_GAME_HELP, bInGameHelp);
    stored::putBool(b, OFF_ALLOW_WINGMAN, bAllowWingman);
    stored::putBool(b, OFF_SATELLITE_AUTO_FIRE, bSatelliteAutoFire);
    stored::putText(b, OFF_SERVER_TEXT, serverText);
    stored::putBool(b, OFF_LOCATION_SET, bLocationSet);
    std::memcpy(b + OFF_MASTER_SERVER, masterServer, sizeof masterServer);
    stored::putI32(b, OFF_CONNECTION_TYPE, connectionType);
    stored::putI32(b, OFF_MAX_PLAYERS, maxPlayers);
    stored::putI32(b, OFF_SEARCH_RANGE, searchRange);
    stored::putI32(b, OFF_SERVER_PORT, serverPort);
    stored::putI32(b, OFF_COUNTRY_INDEX, countryIndex);
    for (int i = 0; i < 3; ++i)
        stored::putF32(b, OFF_LOCATION_DIRECTION + 4 * i, locationDirection[i]);
    for (int i = 0; i < NUMKEYS; ++i)
        stored::putI32(b, OFF_KEYS + 4 * i, keys[i]);
    for (int i = 0; i < NUMMOUSEBUTTONS; ++i)
        stored::putI32(b, OFF_MOUSE_BUTTONS + 4 * i, mouseButtons[i]);
    stored::putI64(b, OFF_RUN_START_TIME, runStartTime);
    stored::putI32(b, OFF_TOTAL_RUN_SECONDS, totalRunSeconds);
    stored::putBool(b, OFF_NAME_REQUESTED, bNameRequested);
    return bytes;
}

void GameConfiguration::fromBytes(const uint8_t* b)
{
    // Performs no checks: the caller must pass at least STORED_SIZE bytes and then run validate().
    stored::getText(b, OFF_PRODUCT_CODE, productCode);
    stored::getText(b, OFF_VERSION, version);
    stored::getText(b, OFF_RESERVED_TEXT, reservedText);
    installId = stored::getU32(b, OFF_INSTALL_ID);
    std::memcpy(countryCode, b + OFF_COUNTRY_CODE, sizeof countryCode);
    std::memcpy(reserved86, b + OFF_RESERVED86, sizeof reserved86);
    for (int row = 0; row < NUMHIGHSCORES; ++row)
        highScores[row].read(b + OFF_HIGH_SCORES + row * HIGHSCOREENTRY::STORED_SIZE);
    detail = stored::getI32(b, OFF_DETAIL);
    maxFps = stored::getI32(b, OFF_MAX_FPS);
    // Any non-zero byte reads as true.
    bFullScreen = stored::getU8(b, OFF_FULL_SCREEN) != 0;
    bLetterbox = stored::getU8(b, OFF_LETTERBOX) != 0;
    bBilinearFilter = stored::getU8(b, OFF_BILINEAR_FILTER) != 0;
    bVSync = stored::getU8(b, OFF_VSYNC) != 0;
    bShowFps = stored::getU8(b, OFF_SHOW_FPS) != 0;
    audioQuality = stored::getI32(b, OFF_AUDIO_QUALITY);
    soundVolume = stored::getI32(b, OFF_SOUND_VOLUME);
    musicVolume = stored::getI32(b, OFF_MUSIC_VOLUME);
    bInGameMusic = stored::getU8(b, OFF_IN_GAME_MUSIC) != 0;
    bMuteAudio = stored::getU8(b, OFF_MUTE_AUDIO) != 0;
    sensitivity = stored::getI32(b, OFF_SENSITIVITY);
    dragSensitivity = stored::getI32(b, OFF_DRAG_SENSITIVITY);
    controlMethod = stored::getI32(b, OFF_CONTROL_METHOD);
    firingMode = stored::getI32(b, OFF_FIRING_MODE);
    bDebugKeys = stored::getU8(b, OFF_DEBUG_KEYS) != 0;
    bInGameHelp = stored::getU8(b, OFF_IN_GAME_HELP) != 0;
    bAllowWingman = stored::getU8(b, OFF_ALLOW_WINGMAN) != 0;
    bSatelliteAutoFire = stored::getU8(b, OFF_SATELLITE_AUTO_FIRE) != 0;
    stored::getText(b, OFF_SERVER_TEXT, serverText);
    bLocationSet = stored::getU8(b, OFF_LOCATION_SET) != 0;
    std::memcpy(masterServer, b + OFF_MASTER_SERVER, sizeof masterServer);
    connectionType = stored::getI32(b, OFF_CONNECTION_TYPE);
    maxPlayers = stored::getI32(b, OFF_MAX_PLAYERS);
    searchRange = stored::getI32(b, OFF_SEARCH_RANGE);
    serverPort = stored::getI32(b, OFF_SERVER_PORT);
    countryIndex = stored::getI32(b, OFF_COUNTRY_INDEX);
    for (int i = 0; i < 3; ++i)
        locationDirection[i] = stored::getF32(b, OFF_LOCATION_DIRECTION + 4 * i);
    for (int i = 0; i < NUMKEYS; ++i)
        keys[i] = stored::getI32(b, OFF_KEYS + 4 * i);
    for (int i = 0; i < NUMMOUSEBUTTONS; ++i)
        mouseButtons[i] = stored::getI32(b, OFF_MOUSE_BUTTONS + 4 * i);
    runStartTime = stored::getI64(b, OFF_RUN_START_TIME);
    totalRunSeconds = stored::getI32(b, OFF_TOTAL_RUN_SECONDS);
    bNameRequested = stored::getU8(b, OFF_NAME_REQUESTED) != 0;
}

int GameConfiguration::validate()
{
    // Every helper here reports a change as a count, so the total is the number of fields altered.
    int changed = 0;
    changed += stored::terminate(productCode);
    changed += stored::terminate(version);
    changed += stored::terminate(reservedText);
    changed += stored::terminate(serverText);
    for (HIGHSCOREENTRY& e : highScores)
        changed += e.validate();

    changed += clampField(L"detail", detail, 0, 1);
    changed += clampField(L"maxFps", maxFps, MIN_FPS, MAX_FPS);
    changed += clampField(L"audioQuality", audioQuality, 0, 2);
    changed += clampField(L"soundVolume", soundVolume, 0, MAX_VOLUME);
    changed += clampField(L"musicVolume", musicVolume, 0, MAX_VOLUME);
    changed += clampField(L"sensitivity", sensitivity, 0, 4);
    changed += clampField(L"dragSensitivity", dragSensitivity, 0, 4);
    changed += clampField(L"controlMethod", controlMethod, 0, 1);
    changed += clampField(L"firingMode", firingMode, 0, 3);
    changed += clampField(L"connectionType", connectionType, 0, 3);
    changed += clampField(L"maxPlayers", maxPlayers, 2, 4);
    // Keeps the port within 16 bits.
    changed += clampField(L"serverPort", serverPort, 0, 65535);
    // The country list belongs to the location screen, which checks the
    // upper end; a negative index is never valid.
    changed += clampField(L"countryIndex", countryIndex, 0, std::numeric_limits<int32_t>::max());
    changed += clampField(L"totalRunSeconds", totalRunSeconds, 0, std::numeric_limits<int32_t>::max());

    for (int i = 0; i < NUMKEYS; ++i) {
        // Any code outside 0..455 becomes 0, which means unbound, so the slot is freed rather than
        // remapped.
        if (keys[i] < 0 || keys[i] >= NUMCONTROLCODES) {
            OVX_LOG(L"Stored key %d of slot %d is no control; unbound.", keys[i], i);
            keys[i] = 0;
            ++changed;
        }
    }
    for (int i = 0; i < NUMMOUSEBUTTONS; ++i) {
        // An invalid button falls back to its own slot index, matching the default mapping 0, 1,
        // 2.
        if (mouseButtons[i] < 0 || mouseButtons[i] >= NUMMOUSEBUTTONS) {
            OVX_LOG(L"Stored mouse button %d of slot %d is no button; using %d.", mouseButtons[i], i, i);
            mouseButtons[i] = i;
            ++changed;
        }
    }

    // A wrong family resets the whole address. Otherwise only the trailing eight bytes, which must
    // be zero, are cleared: all at once, counted as one change.
    if (stored::getU16(masterServer, 0) != ADDRESS_FAMILY_INET) {
        OVX_LOG(L"Stored master server address is not an IPv4 address; cleared.");
        defaultMasterServer(masterServer);
        ++changed;
    } else {
        for (size_t i = 8; i < sizeof masterServer; ++i) {
            if (masterServer[i]) {
                std::memset(masterServer + 8, 0, sizeof masterServer - 8);
                ++changed;
                break;
            }
        }
    }

    float* d = locationDirection;
    // The length is computed in double to avoid float overflow when the stored components are
    // huge.
    double length = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
    // NaN, infinity or a near-zero vector has no direction and falls back to the default.
    if (!std::isfinite(length) || length < 1e-6) {
        OVX_LOG(L"Stored location direction is not a direction; using the default.");
        d[0] = 0.0f;
        d[1] = 0.0f;
        d[2] = -1.0f;
        ++changed;
    } else if (std::fabs(length - 1.0) > 1e-5) {
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<float>(d[i] / length);
        ++changed;
    }
    return changed;
}

double GameConfiguration::getFramePeriod() const
{
    // Clamped again, so that a maxFps set after validate still yields 1/125 to 1/25, which is
    // 0.008 to 0.04 seconds.
    return 1.0 / std::clamp(maxFps, MIN_FPS, MAX_FPS);
}

int32_t GameConfiguration::getSampleRate() const
{
    // The clamp keeps an out-of-range audioQuality from indexing past the three rates.
    return SAMPLE_RATES[std::clamp(audioQuality, 0, 2)];
}

int32_t GameConfiguration::getSampleGlobalVolume() const
{
    if (bMuteAudio)
        return 0;
    // The volume is scaled from 0..24 to the mixer's 0..10000 and truncated. For example, 12 / 24
    // * 10000 = 5000.
    return static_cast<int32_t>(std::clamp(soundVolume, 0, MAX_VOLUME) / double(MAX_VOLUME) * MAX_GLOBAL_VOLUME);
}

int32_t GameConfiguration::getMusicGlobalVolume() const
{
    if (bMuteAudio)
        return 0;
    // This uses the same scaling as the sound volume: 15 / 24 * 10000 = 6250.
    return static_cast<int32_t>(std::clamp(musicVolume, 0, MAX_VOLUME) / double(MAX_VOLUME) * MAX_GLOBAL_VOLUME);
}
