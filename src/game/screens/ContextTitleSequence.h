#pragma once
// The title sequence over the menu background: "Quillmere presents" at 2 s,
// the title logo with the copyright line at 6 s, the opening story rolling
// up from 15 s, a fade to black from 88 s, and the end after 90 s. Each
// event fires once, in the frame that reaches its time, however long the
// frame. A key press or click closes it at once.
#include "engine/present/Context.h"

class ContextTitleSequence : public Context {
public:
    // `background` is borrowed as the underlay (may be null).
    explicit ContextTitleSequence(Context* background);

    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;

    // The frame from t - dt to t reaches `at`.
    static bool reaches(double t, double dt, double at);

    static constexpr double PRESENTS_AT = 2.0;
    static constexpr double LOGO_AT = 6.0;
    static constexpr double STORY_AT = 15.0;
    static constexpr double FADE_AT = 88.0;
    static constexpr double END_AT = 90.0;
};
