#pragma once
// One cry of a chicken in a crowd of the story scenes. Two private draws give
// its frequency factor 0.5 + 0.3 r and its place (r x W/2, 0, 0), which pans
// it between the centre and the right; the sound group "chickenPlucks" picks
// the sound (one more draw of its own); a temporary emitter plays it at
// `volume` without a fade-in and lets go of it, so it plays out.
//
// The three draws are taken whether or not sound is on, so a crowd draws the
// same numbers on every machine setting.
void playChickenPluck(float volume);
