#pragma once
// What a test shoots at in a running wave: the chickens, chicks and egg
// shells in play anywhere under a layer (inside groups too), alive and
// tangible, in tree order; and a server-side hold on every enemy's attack
// timer (attacks start only on the server), so that long runs keep the ships
// alive.
#include <vector>

class Enemy;
class OvxBase;

std::vector<Enemy*> targetsUnder(OvxBase* layer);
// Server code: no enemy under the layer starts an attack.
void holdAttacksUnder(OvxBase* layer);
