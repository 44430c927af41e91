#pragma once
// The base of every wave script. One wave exists at a time: the controller
// makes it by wave number (WaveTable), starts it, lets it build its
// formation, polls isFinished, clears the play field and deletes it. Every
// machine runs the same script in the same order through the calls below.
//
// A wave class's constructor sets the banner texts and the clean-sweep
// offer; its start may set the boss flag and the music before calling
// Wave::start and adjust the scale and scroll angle after it.
#include "engine/core/OvxBase.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class Wave : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // Registered as "_00316133"; the wave classes name it as their parent.
    static constexpr uint32_t CLASS_ID = 0x00316133u;
    static constexpr int TEXT_WAVE_NUMBER = 1463; // "Wave %d"
    static constexpr int MUSIC_BOSS = 5;
    static constexpr float STAR_SPEED_STEP = 25.0f; // per wave within the planet
    static constexpr float BANNER_SECONDS = 3.0f;

    // For a joining client: OvxBase's part, clean sweep lost, boss (bits),
    // play-field scale, scroll angle (raw floats), music, variant (ints).
    // Banner texts and the clean-sweep offer stay with the constructor.
    void netReplicate(Packet& packet) override;
    // A joiner's copy of the running wave gives the controller its boss flag
    // (the controller's copy came first).
    void netPostReplicate() override;
    // Server: replicates the new state, then local_onStateChange everywhere.
    void onStateChange() override;

    // Both enemy counters of the controller at 0.
    virtual bool isFinished();
    virtual void local_setVariant(int newVariant);
    virtual void local_onStateChange() {}
    // Every machine: star speed, boss music, the banner lines.
    virtual void start();
    // Every machine: the formation. The base has none (fatal).
    virtual void local_createWave();
    // Every machine: deletes the play layer's children, then the wave layer's.
    virtual void local_clearPlayfield();

    // Senders (every machine runs the body; showZoneLabel: clients only).
    void setVariant(int newVariant);
    void callStart();
    void createWave();
    void clearPlayfield();
    // z is not sent: the label lies at z 0.
    void showZoneLabel(float x, float y, float z, float size, bool bSafe);
    void local_showZoneLabel(float x, float y, float size, bool bSafe);

    // Makes a client's zone label (a safe or danger strip); a suite without
    // sprites installs its own.
    static OvxBase* (*makeZoneLabel)(const Vector3& at, float size, bool bSafe);
    // Whether a variant arriving from the wire (a copy, setVariant) is one
    // this wave's class is ever made with; a script builds from it. Null:
    // any variant 0 to 7. The wave classes' library installs its table.
    static bool (*acceptsVariant)(const Wave& wave, int variant);

    int32_t preTitleText = 0; // 0: "Wave %d" with the wave number + 1
    int32_t titleText = 0;    // 0: no line
    int32_t subtitleText = 0; // 0: no line
    bool bCleanSweepOffered = false;
    bool bCleanSweepLost = false;
    bool bBoss = false;
    float playfieldScale = 1.0f;
    float starSpeed = 0.0f;
    float scrollAngle = 1.5707964f; // radians
    int32_t music = 0;              // 0: keep the current music
    int32_t variant = 0;

protected:
    // A timed-state wave's netReplicate part: its state and the time in it.
    // A copy with a state outside 0..lastState, or a time that is no number,
    // fails the packet. Arriving, both are only stored: the state entries
    // ran on the server before the copy was made, and what they made comes
    // with its own copies.
    void replicateTimedState(Packet& packet, int lastState);
};
