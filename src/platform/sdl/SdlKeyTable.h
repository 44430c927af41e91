#pragma once
// Keyboard scan codes of the game (0-255, the classic PC set-1 codes, with
// 0x80 added for the extended keys). Key bindings are stored with these
// codes, so the table never changes.
#include <SDL_scancode.h>

namespace platform {
int sdlScancodeToKeyCode(SDL_Scancode sc); // 0 when the key has no code
SDL_Scancode keyCodeToSdlScancode(int code);
} // namespace platform
