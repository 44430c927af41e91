#pragma once
// The damage-stage rule shared by damage-stage enemies and groups: full
// health divided into equal steps (integer division), stage i reached once
// health <= maxHealth - i x step; 0 above full health.
inline int damageStageFor(int health, int maxHealth, int numStages)
{
    const int step = maxHealth / numStages;
    for (int i = numStages - 1; i > 0; --i) {
        if (static_cast<long long>(health) <= static_cast<long long>(maxHealth) - static_cast<long long>(i) * step)
            return i;
    }
    return 0;
}
