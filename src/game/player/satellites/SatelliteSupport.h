#pragma once
// What the satellites, their docks and their weapons share: sheets looked up
// without a fatal error (suites without a data set make ships and docks
// too), the frame of a fraction, the private generator as a fraction and the
// sounds a satellite plays where it is.
#include <cstdint>

class Skin;
class Texture;
struct Vector3;

namespace satellites {

bool onServer();
// The sheet registered under `name`, or null.
Texture* sheetOrNull(const wchar_t* name);
int frameCount(const Texture* sheet);
// The sheet's frame `index` wrapped into its frames; null without frames.
Skin* frameOf(const Texture* sheet, int index);
// min(floor(n r), n - 1) with r clamped to [0, 1]; 0 for an empty sheet.
int gaugeFrame(int frames, int32_t used, int32_t ammo);
// The upper 16 bits of one private draw over 65536: [0, 1).
float privateFraction();
// Clients only: the sound at the position with a pitch ratio between
// 1 + lo and 1 + hi. Nothing on the server or without the sound.
void playAt(const wchar_t* key, const Vector3& position, float lo, float hi);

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
