#pragma once
// The class block of a wave class, in two registration lines of its .cpp:
//
//   DEFINE_WAVE_CLASS(WaveClassicFlag)
//   DEFINE_WAVE_MESSAGE(WaveClassicFlag, CreateWave, 0xd1f03b79u)
//
// The first registers the class under the id of its row in the wave index
// ("_" and eight lower-case hex digits; parent Wave; the factory makes it
// with its constructor) and fails the build when the class has no row or a
// hashed row's id is not the hash of the class name. The second registers
// one message class per remote operation the class overrides (Start,
// CreateWave, OnStateChange, ClearPlayfield) under its listed id,
// checked against the row where the row holds one. These messages are never
// sent - the game controller sends Wave's own, which reach the same virtual
// operations - but they take their place in the numbering of the classes,
// and one that arrives runs its operation on its target wave.
//
// Adding a wave class (one class per file, in a family folder such as
// classic/):
// 1. Its header declares the class on Wave with OVX_DECLARE_CLASS(), its
//    constructor and the operations it overrides.
// 2. Its .cpp starts with the two registration lines above (one message
//    line per overridden operation) and fills in its row of WaveIndex.h
//    where the row lacks texts, the clean-sweep flag, the start or message
//    ids; the constructor calls applyIndexedSettings(*this), a shared start
//    is runIndexedStart(*this) (WaveStarts.h).
// 3. local_createWave builds the formation with WaveScript's steps, one
//    call per created object, in creation order.
// 4. tests/waves: a row in WaveCensusTest.cpp's table (what the script
//    makes, by class, and its NetRandom words), the class's registered name
//    in TravellingClasses.cpp, and a test of its own on WaveWorld for what
//    the wave promises (runCampaign plays it whole, every frame compared).
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/flow/Wave.h"
#include "game/waves/WaveIndex.h"

// A message with no arguments naming its target wave; it runs on the server
// and on every client and no client may make it.
template <WaveSlot Slot>
class WaveSlotMessage : public RPC {
public:
    WaveSlotMessage() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Wave::classRecord; }
    void execute() override
    {
        auto* wave = static_cast<Wave*>(target);
        if constexpr (Slot == WaveSlot::Start)
            wave->start();
        else if constexpr (Slot == WaveSlot::CreateWave)
            wave->local_createWave();
        else if constexpr (Slot == WaveSlot::OnStateChange)
            wave->local_onStateChange();
        else
            wave->local_clearPlayfield();
    }
};

// Sets the banner texts and the clean-sweep offer of the class's row; a
// wave class's constructor calls it (the object's class is the one being
// built there).
void applyIndexedSettings(Wave& wave);

#define DEFINE_WAVE_CLASS(Class)                                                                         \
    static_assert(WaveIndex::indexOf(L"" #Class) >= 0, #Class " has no row in the wave index");        \
    static_assert(!WaveIndex::CLASSES[WaveIndex::indexOf(L"" #Class)].bNameHash ||                       \
                      classIdOf(L"" #Class) == WaveIndex::CLASSES[WaveIndex::indexOf(L"" #Class)].classId, \
                  "the id of " #Class " is not its name's hash");                                       \
    OVX_CLASS_RECORD_(Class, Wave, WaveIndex::CLASSES[WaveIndex::indexOf(L"" #Class)].classId,           \
                      hashedClassName(WaveIndex::CLASSES[WaveIndex::indexOf(L"" #Class)].classId),       \
                      &ovxCreate<Class>, OVX_NETWORKED_)

#define DEFINE_WAVE_MESSAGE(Class, Slot, Id)                                                             \
    static_assert(WaveIndex::messageAgrees(L"" #Class, WaveSlot::Slot, (Id)),                           \
                  "the " #Slot " message id of " #Class " is not the wave index's");                   \
    namespace {                                                                                          \
    class Class##Slot##Message : public WaveSlotMessage<WaveSlot::Slot> {                                \
        OVX_DECLARE_CLASS();                                                                             \
    };                                                                                                   \
    }                                                                                                    \
    OVX_DEFINE_CLASS_RAW_ID(Class##Slot##Message, RPC, (Id))
