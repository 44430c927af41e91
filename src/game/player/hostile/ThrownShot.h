#pragma once
// What the bosses' thrown objects share: a spin each machine draws for
// itself (shown only, never sent) and the tick - straight flight, the first
// ship met, the removal off screen, the spin on the clients.
class DamageSource;

namespace hostile {

// Radians per second: `magnitude` x (1 + r) with a random sign. Two steps of
// the private effects generator: the first's upper 16 bits give the sign
// (odd +1, even -1), the second's r.
float drawSpin(float magnitude);

// One tick's work apart from DamageSource::tick. With `bKeepInsideField` a
// thrown object off screen lives on while inside the play field or flying
// back into it; else off screen ends it.
void tickThrown(DamageSource& shot, float speed, float radius, float spin, bool bKeepInsideField, double dt);

} // namespace hostile
