#pragma once
// The overlay that plays a queue of story scenes between chapters: the
// controller shows one of kind planet + 1 before each planet and one of
// kind 13 after the campaign is won. Each client builds the queue of its
// kind and plays the scenes one after the other; a new pointer press or a
// new press of either player's fire key skips the current one (never a held
// one, never while the chat line is open). An empty queue closes the
// overlay, which resumes the game everywhere. The server builds no scenes:
// its queue stays empty and it ends the overlay only when a client asks.
//
// Scenes come through one seam (makeScene): every entry of the tables names
// a scene the program has, so an entry that gives none is a program error
// (fatal). Suites below the scenes' library install stand-in scenes.
#include "game/flow/TimedOverlay.h"
#include "game/objects/StoryScene.h"

#include <cstdint>
#include <vector>

class OverlayStack : public TimedOverlay {
    OVX_DECLARE_CLASS();

public:
    static constexpr int MIN_KIND = 1;
    static constexpr int MAX_KIND = 13;
    static constexpr int KIND_ENDING = 13;
    static constexpr float MUSIC_FADE_SECONDS = 1.0f; // the music when it closes

    OverlayStack();
    // The queued scenes go with the overlay.
    ~OverlayStack() override;

    // OvxBase's part, then the kind; a kind outside 1..13 fails the packet.
    void netReplicate(Packet& packet) override;
    // Clients: the queue of the kind, and the screen to full black.
    void netPostReplicate() override;
    // The current scene's too; the music playing fades out and is let go.
    void onDeactivate(bool bClosing) override;
    void tickContents(double time, double dt) override;
    void renderContents() override;

    // Every machine stores the kind (refused on arrival outside 1..13).
    void setKind(int newKind);
    void local_setKind(int newKind);

    Context* getCurrentScene() const;
    int countScenes() const;

    // The queue of a kind in playing order; empty outside 1..13.
    static std::vector<StoryScene> scenesOf(int kind);
    // The scene of a table entry, or null when the program has none (fatal
    // to the stack). By default the class registered under the id of the
    // entry's class name, set up through its entry.
    static Context* (*makeScene)(const StoryScene& scene);
    // Whether a skip control was newly pressed this frame: any pointer, or
    // either player's fire key. By default the input service's.
    static bool (*skipPressed)();

    int32_t kind = 0;
    Context* lastActivated = nullptr; // a scene of the queue, or null
    OvxBase sceneQueue;               // its children are the scenes; the first plays
};
