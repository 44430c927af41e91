#pragma once
// The egg shell that always drops one item of drop kind 7 besides its
// power-up chance.
#include "game/enemies/shells/EggShell.h"

class EggShellVariant : public EggShell {
    OVX_DECLARE_CLASS();

public:
    EggShellVariant();
};
