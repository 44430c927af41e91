#pragma once
// What a test hears through the audio service on a scripted output: loose
// files in a temporary folder, read at once (no deferred loading), and
// tones written there as Ogg Vorbis files.
#include "OggFixture.h"
#include "engine/core/FileManager.h"
#include "engine/core/Ovx.h"
#include "engine/present/OvxAudio.h"
#include "platform/null/ScriptedAudioOutput.h"
#include "support/TestSupport.h"

#include <fstream>
#include <ios>
#include <memory>
#include <string>

struct ScriptedHearing {
    TempFolder tmp;
    std::unique_ptr<FileManager> files;

    // The file manager and the audio service, handed to `engine`.
    void install(Ovx& engine)
    {
        engine.bDeferredLoading = false;
        files = std::make_unique<FileManager>();
        files->bUseWad = false;
        files->setDiskBaseFolder(tmp.wpath());
        engine.pFileManager = files.get();
        auto out = std::make_unique<platform::ScriptedAudioOutput>();
        out->devices.push_back({"Test output", "scripted", 0});
        engine.pOvxAudio = new OvxAudio(std::move(out));
    }
    // A mono tone of 440 Hz at half volume, `seconds` long, as `name`.
    void writeTone(const char* name, double seconds)
    {
        std::ofstream f(tmp.path() / name, std::ios::binary);
        const std::string bytes = encodeOggVorbis(sineWave(seconds, 1, 22050, 440.0, 0.5), 1, 22050);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The audio service goes; the file manager stays until the end.
    static void remove(Ovx& engine)
    {
        delete engine.pOvxAudio;
        engine.pOvxAudio = nullptr;
        engine.pFileManager = nullptr;
    }
};
