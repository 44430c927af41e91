#pragma once
// The player's settings and the table of ten high scores, stored together as
// one record of STORED_SIZE bytes in the user data folder (product code +
// ".hst"). The application holds one for the whole run, applies its settings
// to the engine and saves it; the options screens edit it in place.
//
// Every value read from the file is brought into its domain (validate), so
// whoever applies the settings never sees a value it cannot use.
#include "engine/core/FixedUTF8String.h"
#include "game/app/HIGHSCOREENTRY.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class StoredRecordFile;

class GameConfiguration {
public:
    static constexpr size_t STORED_SIZE = 3288;
    static constexpr int NUMHIGHSCORES = 10;
    static constexpr int NUMKEYS = 15;
    static constexpr int NUMMOUSEBUTTONS = 3;
    // Control codes: 0-255 keyboard scan codes, 256-447 joysticks, 448-455
    // mouse. 0 in a key binding means unbound.
    static constexpr int32_t NUMCONTROLCODES = 456;
    static constexpr int32_t MIN_FPS = 25;
    static constexpr int32_t MAX_FPS = 125;
    static constexpr int32_t MAX_VOLUME = 24;
    static constexpr int32_t MAX_GLOBAL_VOLUME = 10000; // the mixer's scale

    // Key bindings: slot = action * 2 + player (0 or 1), then the one chat key.
    enum KeyAction { KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_FIRE, KEY_SATELLITE, KEY_MISSILE };
    static constexpr int KEY_CHAT = 14;
    static constexpr int keySlot(int action, int player) { return action * 2 + player; }
    // Player 1's mouse buttons: 0 left, 1 right, 2 middle.
    enum MouseAction { MOUSE_FIRE, MOUSE_SATELLITE, MOUSE_MISSILE };

    // A record with its defaults and no file behind it: never loads or saves.
    struct DetachedTag {};
    static constexpr DetachedTag DETACHED{};

    // Defaults, then load from the user data folder.
    GameConfiguration();
    explicit GameConfiguration(DetachedTag);
    // Saves (unless detached).
    ~GameConfiguration();
    GameConfiguration(const GameConfiguration&) = delete;
    GameConfiguration& operator=(const GameConfiguration&) = delete;

    // Every field to its default, the default high scores, the run starting
    // now.
    void setDefaults();
    // Replaces the record with the stored one when the file loads (a file
    // that is there and does not load is set aside); then the run start and
    // the install id are settled.
    void load();
    // False when nothing was written.
    bool save();
    // Adds the seconds since runStartTime to totalRunSeconds, then saves.
    bool addRunTimeAndSave();

    void resetHighScores();
    // The row (0-9) that now holds the score, or -1 when it does not enter:
    // an equal score goes below the rows that have it.
    int insertHighScore(int32_t score, int32_t level, int32_t difficulty, bool bClean, const std::wstring& name);
    // Unbinds every key slot bound to `code`, so one control never has two
    // actions.
    void unbindKey(int32_t code);

    // The stored form, exactly STORED_SIZE bytes.
    std::vector<uint8_t> toBytes() const;
    void fromBytes(const uint8_t* bytes);
    // Brings every field into its domain; logs each change. Returns how many
    // fields changed.
    int validate();

    // What the application applies, always in range whatever the fields
    // hold: the frame period in seconds (1 / frame-rate limit), the audio
    // output rate, and the global volumes on the mixer's scale (0 when muted;
    // the music volume also serves streams).
    double getFramePeriod() const;
    int32_t getSampleRate() const;
    int32_t getSampleGlobalVolume() const;
    int32_t getMusicGlobalVolume() const;

    int32_t getKey(int action, int player) const { return keys[keySlot(action, player)]; }

    // Seconds since 1970 (UTC), as stored in the time fields.
    static int64_t now();

    FixedUTF8String<32> productCode;
    FixedUTF8String<16> version;
    FixedUTF8String<32> reservedText;
    uint32_t installId = 0; // 0 until drawn on the first load
    // Two UTF-8 units of the player's country code ("--" for none given),
    // then two unused bytes.
    uint8_t countryCode[2] = {0x2D, 0x2D};
    uint8_t reserved86[2] = {};
    HIGHSCOREENTRY highScores[NUMHIGHSCORES]; // best first
    int32_t detail = 1;                       // 0 Low, 1 High
    int32_t maxFps = 100;
    bool bFullScreen = true;
    bool bLetterbox = true;
    bool bBilinearFilter = true;
    bool bVSync = false;
    bool bShowFps = false;
    int32_t audioQuality = 1; // 0 Low, 1 High, 2 Very high
    int32_t soundVolume = MAX_VOLUME;
    int32_t musicVolume = 15;
    bool bInGameMusic = true;
    bool bMuteAudio = false;
    int32_t sensitivity = 2;     // 0 Minimum .. 4 Maximum
    int32_t dragSensitivity = 1; // 0 Low .. 4 Maximum
    int32_t controlMethod = 1;   // 0 Touch, 1 Drag
    int32_t firingMode = 0;      // 0 Automatic, 1 left button, 2 right button, 3 two fingers
    bool bDebugKeys = false;
    bool bInGameHelp = true;
    bool bAllowWingman = true;
    bool bSatelliteAutoFire = false;
    FixedUTF8String<32> serverText;
    bool bLocationSet = false;
    // A network address in its stored form: 16-bit family (2, little-endian),
    // port and IPv4 address in network order, 8 zero bytes.
    uint8_t masterServer[16] = {};
    int32_t connectionType = 2; // 0 Dial-up, 1 ISDN, 2 Cable/ADSL, 3 T1/LAN
    int32_t maxPlayers = 4;     // 2 to 4
    int32_t searchRange = 2;
    int32_t serverPort = 0; // low 16 bits
    int32_t countryIndex = 0;
    float locationDirection[3] = {0.0f, 0.0f, -1.0f}; // unit vector on the globe
    int32_t keys[NUMKEYS] = {};
    int32_t mouseButtons[NUMMOUSEBUTTONS] = {};
    int64_t runStartTime = 0;    // seconds since 1970 (UTC)
    int32_t totalRunSeconds = 0; // all runs together
    bool bNameRequested = true;

private:
    void drawInstallId();

    std::unique_ptr<StoredRecordFile> file; // null when detached
};
