#pragma once
// Plays a registered sound at a frequency ratio; nothing when the sound is
// not registered (before the loader made it, or in a test without it).
void playMenuSound(const wchar_t* name, float ratio = 1.0f);
