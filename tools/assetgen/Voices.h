#pragma once
// Sound effects made in code. Each voice is a recipe (an explosion, a cluck,
// a coin, an engine hum...) that the manifest names per sound; the sound's
// own name seeds its random parts, so the members of a group differ.
#include "Synth.h"

#include <string>
#include <vector>

namespace assetgen {

struct VoiceRequest {
    std::string voice;   // the recipe
    std::string seedName; // seeds the recipe's random parts
    float seconds = 0.0f; // 0: the recipe's own length
    float pitch = 1.0f;   // scales the recipe's frequencies
    bool bLoop = false;   // make it repeat without a seam
};

bool isVoice(const std::string& name);
std::vector<std::string> voiceNames();

// Mono samples at SAMPLE_RATE. A looping request gives exactly the loop, whose
// last frame leads into its first without a jump; a one-shot sound starts and
// ends at silence. Empty for an unknown voice.
Samples renderVoice(const VoiceRequest& request);

} // namespace assetgen
