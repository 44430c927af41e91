#pragma once
// What the satellites, their docks and their weapons share: the frames of a
// sheet, the gauge's frame and the sounds a satellite's emitter plays.
#include <cstdint>

class Skin;
class Texture;
struct Vector3;

namespace satellites {

int frameCount(const Texture* sheet);
// The sheet's frame `index` wrapped into its frames; null without frames.
Skin* frameOf(const Texture* sheet, int index);
// min(floor(n r), n - 1) with r clamped to [0, 1]; 0 for an empty sheet.
int gaugeFrame(int frames, int32_t used, int32_t ammo);

} // namespace satellites

class SoundEmitter;

namespace satellites {

// Clients only: the emitter plays the sound at the position at full volume,
// pitch 1, without a fade-in.
void playOn(SoundEmitter& emitter, const wchar_t* key, const Vector3& position);
// Clients only: the emitter's sound fades out over `seconds` and is dropped.
void fadeOut(SoundEmitter& emitter, double seconds);
// The point `forward` ahead and `side` to port of `at` facing `angle`.
Vector3 offsetPoint(const Vector3& at, float angle, float forward, float side);

} // namespace satellites
