// Enemy's drops and key carrying: the drop table rolled at death on the
// server, the carry container emptied into the pick-up layer, and the key
// carrier's glow.
#include "game/objects/Enemy.h"

void Enemy::dropCollectibles() {}

void Enemy::spawnDrops() {}

void Enemy::local_setKeyCarrier() {}

bool Enemy::isKeyGlow(const OvxBase*)
{
    return false;
}
