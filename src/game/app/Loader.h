#pragma once
// The first screen: it registers every music stream, texture, sound, sound
// group, glyph page and font with the resource manager (each a child of the
// application's resourceRoot), settles the language, and at its last step
// hands over to the screens after loading and closes.
//
// The work is cut into TOTAL_STEPS numbered steps. Each frame performs steps
// until FRAME_BUDGET seconds of physical time have passed, measured before
// each step: one slow step overruns the budget, it is never split. bYield
// ends the frame after the next step (set at the start, so the first frame
// only shows the black screen, and by step 3). While another screen lies
// over the loader (the language choice), no step runs; when it is the top
// again, its frame performs one step and yields.
//
// Steps: 1 nothing; 2 "musicMenu"; 3 the settings reach the engine; 4 the
// menu music plays; 5-17 the other music; 18-186 the textures ("languageFlags"
// from the language archive); 187 the branding images beside the program;
// 188-345 the sounds and sound groups; 346 the language is settled; 347 it
// becomes current; 348-352 the glyph pages of the five fonts in its code
// page; 353-357 the five fonts; 358 the hand-over.
#include "engine/present/Context.h"

#include <string>

class FontQuad;
class GlobalGame;
class OvxBase;
class ProgressBar;
class SoundGroup;
class Texture;

class Loader : public Context {
public:
    static constexpr int TOTAL_STEPS = 358;
    static constexpr double FRAME_BUDGET = 0.25; // seconds of physical time per frame

    // The five bitmap fonts and how each is set up. Metrics are raw pixels
    // of the glyph pages.
    struct FontSpec {
        const wchar_t* name;
        const wchar_t* folder;
        const wchar_t* glyphPrefix;
        int spaceWidth;   // advance of a character without a glyph
        int charSpacing;  // added after every glyph
        int capitalTop;   // from the top of a cell to the top of capitals
        int lowerTop;     // ... and of lower-case letters
        bool bStringCache; // texts of four or more characters come from the cache
        bool bCacheWhite;  // the cache clears to transparent white, else black
        bool bFirstPageOnly; // only "<prefix>1", without composite letters
    };
    static const FontSpec FONTS[5];

    // Needs "gui-game-progressBar" registered. While the engine defers
    // loading, the bar stays hidden and the screen only shows black.
    explicit Loader(GlobalGame& app);
    ~Loader() override;

    // Counting: returns TOTAL_STEPS and does nothing. Working: performs step
    // `step` + 1, records it and returns it; after the last step returns
    // TOTAL_STEPS and does nothing.
    int loadStuff(bool bCountOnly);
    void tickContents(double time, double dt) override;

    // Makes the object a child of resourceRoot and registers it.
    void registerResource(OvxBase* object, const std::wstring& name);
    // The texture under `name` and each skin i under "name:i".
    void registerSkins(Texture* texture, const std::wstring& name);
    // The glyph pages "<texName><n>", the extra pages "<texName>Extra<n>" and
    // the code page's code-point table of one font from the code-page
    // archive; an empty code page is the current language's. A code page
    // without its archive or without pages falls back to "1252" (logged);
    // without glyphs even there the program cannot draw a word, which is
    // fatal. Returns the number of glyph pages registered.
    int fontRes(const std::wstring& texName, const std::wstring& prefix, const std::wstring& folder,
                const std::wstring& codePage);
    // A group registered under `name`, of the sounds "<memberPrefix>1", "2",
    // ... registered before it; no member is a fatal assertion.
    SoundGroup* soundGroupRes(const std::wstring& name, const std::wstring& memberPrefix, double minInterval);

    // Settles the engine's language setting from the static and the user
    // configuration (step 346).
    void settleLanguage();
    // The first offered language (mask character '1', or every one when the
    // mask is empty or offers none) whose ISO code is `systemCode`, exactly;
    // 0 when none is. Logs what it tries and finds.
    static int autodetectLanguage(const std::string& systemCode, const std::wstring& languageMask);

    // Makes the screen on which the user picks the language; it writes the
    // choice into the engine's defaultLanguage before it closes. Null while
    // that screen does not exist: the language is detected instead.
    static Context* (*makeLanguageSelect)();
    // Makes, sets up (pages mapped through the current code page, composite
    // letters, string cache) and registers one bitmap font from the glyph
    // pages registered under its prefix.
    FontQuad* makeFont(const FontSpec& spec);

    ProgressBar* progressBar = nullptr; // a child
    int totalSteps = 0;
    bool bYield = true;
    int step = 0; // the last step done

protected:
    // Performs one step (1 to TOTAL_STEPS).
    virtual void performStep(int n);

private:
    GlobalGame& app;
    void registerStream(size_t index);
    void registerTexture(size_t index);
    void registerSoundStep(size_t index);
    void registerBranding();
    void registerFont(int index);
    static double physicalNow();
};
