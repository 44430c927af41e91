/*
 * Registers every resource in numbered steps while the Loader screen is ticked, spending up to
 * FRAME_BUDGET of physical time per frame and showing the fraction done on a progress bar. The
 * order is fixed: menu music, settings, starting the music, the other streams, catalogue textures,
 * branding, sounds and groups, language, glyph pages, fonts, then the hand-over to
 * GlobalGame::initPostLoader. Each resource becomes a child of the application's resourceRoot and
 * is named in the resource manager, where later steps find earlier ones. The language comes before
 * the glyphs because fontRes takes its code page from it.
 */
#include "game/app/Loader.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileData.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "game/app/ContextManager.h"
#include "engine/present/FontQuad.h"
#include "engine/present/ForceDiskScope.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/OvxAudio.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Skin.h"
#include "engine/present/Sound.h"
#include "engine/present/SoundGroup.h"
#include "engine/present/SoundStream.h"
#include "engine/present/Texture.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProgressBar.h"
#include "game/app/ResourceCatalogue.h"
#include "lang/Language.h"
#include "lang/LanguageChoice.h"
#include "platform/System.h"

#include <cstdlib>

namespace {

// Each constant is the first step of its stage, and a stage runs up to the next constant. Streams
// 5 to 17 take STREAMS[1] to STREAMS[13], textures run 18 to 186, sounds 188 to 345, glyph pages
// 348 to 352, and fonts 353 to 357, one per FONTS row.
constexpr int STEP_MENU_MUSIC = 2;
constexpr int STEP_SETTINGS = 3;
constexpr int STEP_PLAY_MUSIC = 4;
constexpr int STEP_FIRST_STREAM = 5;
constexpr int STEP_FIRST_TEXTURE = 18;
constexpr int STEP_BRANDING = 187;
constexpr int STEP_FIRST_SOUND = 188;
constexpr int STEP_SETTLE_LANGUAGE = 346;
constexpr int STEP_SET_LANGUAGE = 347;
constexpr int STEP_FIRST_GLYPHS = 348;
constexpr int STEP_FIRST_FONT = 353;
constexpr int STEP_HAND_OVER = 358;
// Must match the FONTS rows and the five GlobalGame font fields that registerFont fills.
constexpr int NUM_FONTS = 5;

// Asserts that the engine and its resource manager exist before handing out a reference.
ResourceManager& resources()
{
    OVX_ASSERT_TEXT(ovx && ovx->pResourceManager, L"ovx->pResourceManager!=NULL");
    return *ovx->pResourceManager;
}

FileManager* files()
{
    return ovx ? ovx->pFileManager : nullptr;
}

} // namespace

// The rows are in the order of the glyph and font steps and of the font fields in registerFont:
// tiny, small, small outline, medium, large.
const Loader::FontSpec Loader::FONTS[5] = {
    {L"fontTiny", L"font-tiny", L"fontTinyTex", 3, 1, 0, 0, true, true, true},
    {L"fontSmall", L"font-small", L"fontSmallTex", 3, 1, 2, 4, true, true, false},
    {L"fontSmallOutline", L"font-small-outline", L"fontSmallOutlineTex", 3, -1, 3, 5, true, false, false},
    {L"fontMedium", L"font-medium", L"fontMediumTex", 6, 0, 3, 5, true, true, false},
    {L"fontLarge", L"font-large", L"fontLargeTex", 16, 1, 5, 11, false, false, false},
};

// While this is null, settleLanguage detects the language instead of pushing a language screen.
Context* (*Loader::makeLanguageSelect)() = nullptr;

Loader::Loader(GlobalGame& app_) : app(app_)
{
    bDeleteOnClose = 1;
    bEscapeCloses = 0;
    bShowPointer = 0;
    bHideFrameRate = 1;
    backgroundColor = 0xFF000000;
    ovxLogFrom(L"Loader::Loader", L"Loading resources...");

    // Found with find(true, ...); the sheet is one of the preloader textures that initPreLoader
    // registered, so it must exist before the Loader is made.
    auto* sheet = dynamic_cast<Texture*>(resources().find(true, L"gui-game-progressBar"));
    OVX_CHECK(sheet != nullptr, L"'gui-game-progressBar' is not a texture.");
    progressBar = new ProgressBar(sheet, 0, 1);
    addChild(progressBar);
    // Decoding on first use makes the steps too short for a bar to say much.
    if (ovx && ovx->bDeferredLoading)
        progressBar->bHidden = true;
    // Counting does no work and returns TOTAL_STEPS.
    totalSteps = loadStuff(true);
}

Loader::~Loader() = default;

double Loader::physicalNow()
{
    // Zero without a time keeper. tickContents then never reaches its deadline and stops only on a
    // yield, a covering screen or the last step.
    return ovx && ovx->pTimeKeeper ? ovx->pTimeKeeper->getPhysicalTime() : 0.0;
}

void Loader::tickContents(double time_, double dt_)
{
    Context::tickContents(time_, dt_);
    const double deadline = physicalNow() + FRAME_BUDGET;
    while (physicalNow() < deadline) {
        const int n = loadStuff(false);
        // After each step the bar gets the step number over totalSteps, so halfway through the
        // steps it reads 0.5.
        progressBar->setProgress(static_cast<float>(n) / static_cast<float>(totalSteps));
        // A step that sets bYield, such as the settings step, ends this frame's work right after
        // it.
        if (bYield) {
            bYield = false;
            break;
        }
        // Covered by another screen (the language choice): wait for it.
        if (next) {
            // Setting bYield here makes the next call run one step and then stop at the check
            // above.
            bYield = true;
            break;
        }
        // Nothing is left to do: no need to spin out the budget.
        if (n >= totalSteps)
            break;
    }
}

int Loader::loadStuff(bool bCountOnly)
{
    // Once the last step has run, further calls do nothing and return TOTAL_STEPS, so
    // initPostLoader is reached only once.
    if (bCountOnly)
        return TOTAL_STEPS;
    if (step >= TOTAL_STEPS)
        return TOTAL_STEPS;
    ++step;
    performStep(step);
    return step;
}

void Loader::performStep(int n)
{
    if (n == 1) {
        // Only the black screen shows in the first frame.
    } else if (n == STEP_MENU_MUSIC) {
        // Step 4 requires "musicMenu" through find(true, ...), so it must be registered before
        // then.
        registerStream(0);
    } else if (n == STEP_SETTINGS) {
        // The window may have started otherwise than the stored setting says;
        // applying the setting must not switch it.
        if (ovx && ovx->pOvxGraphics)
            app.config.bFullScreen = ovx->pOvxGraphics->bFullScreen;
        // Passing -1, -1 keeps the window's current size.
        app.applySettings(-1, -1);
        bYield = true;
    } else if (n == STEP_PLAY_MUSIC) {
        if (ovx && ovx->pOvxAudio)
            ovx->pOvxAudio->setMusic(static_cast<SoundStream*>(resources().find(true, L"musicMenu")));
    } else if (n < STEP_FIRST_TEXTURE) {
        // Step 5 registers STREAMS[1] and step 17 registers STREAMS[13]; STREAMS[0] went at step
        // 2.
        registerStream(static_cast<size_t>(n - STEP_FIRST_STREAM + 1));
    } else if (n < STEP_BRANDING) {
        // Step 18 takes the first texture after the preloader ones that initPreLoader registered.
        const size_t index = static_cast<size_t>(n - STEP_FIRST_TEXTURE) + catalogue::NUM_PRELOADER_TEXTURES;
        registerTexture(index);
        // The step count is fixed; textures added since go with the last.
        if (n == STEP_BRANDING - 1)
            for (size_t more = index + 1; more < catalogue::NUM_TEXTURES; ++more)
                registerTexture(more);
    } else if (n == STEP_BRANDING) {
        registerBranding();
    } else if (n < STEP_SETTLE_LANGUAGE) {
        // Step 188 takes SOUNDS[0]. A group entry must come after the sounds it collects.
        registerSoundStep(static_cast<size_t>(n - STEP_FIRST_SOUND));
    } else if (n == STEP_SETTLE_LANGUAGE) {
        settleLanguage();
    } else if (n == STEP_SET_LANGUAGE) {
        if (ovx && ovx->pLanguage) {
            // The language screen may have closed without a choice.
            if (ovx->defaultLanguage < 0 || ovx->defaultLanguage >= Language::LANGUAGE_MAX) {
                ovxLogFrom(L"Loader::loadStuff", format(L"No language was chosen (%d): using 0.", ovx->defaultLanguage));
                ovx->defaultLanguage = 0;
            }
            ovx->pLanguage->setCurrentLanguage(ovx->defaultLanguage);
        }
    } else if (n < STEP_FIRST_FONT) {
        // Step 348 loads the glyph pages of FONTS[0] and step 352 those of FONTS[4], in the
        // current language's code page.
        const FontSpec& f = FONTS[n - STEP_FIRST_GLYPHS];
        fontRes(f.glyphPrefix, L"", f.folder, L"");
    } else if (n < STEP_HAND_OVER) {
        // Each font is built from the pages the glyph steps registered under its glyphPrefix.
        registerFont(n - STEP_FIRST_FONT);
    } else {
        ovxLogFrom(L"Loader::loadStuff",
                   format(L"Loading complete: %d resources registered.", static_cast<int>(resources().getCount())));
        app.initPostLoader();
        // bFinished is set only after initPostLoader has pushed the next screens.
        bFinished = 1;
    }
}

void Loader::registerResource(OvxBase* object, const std::wstring& name)
{
    // resourceRoot becomes the owner, and the name is what later find calls use.
    OVX_ASSERT(app.resourceRoot != nullptr);
    app.resourceRoot->addChild(object);
    resources().addResource(object, name);
}

void Loader::registerSkins(Texture* texture, const std::wstring& name)
{
    // The texture joins resourceRoot, and its sprites are registered under the name through the
    // texture itself, not through registerResource.
    app.resourceRoot->addChild(texture);
    texture->registerSprites(resources(), name);
}

void Loader::registerStream(size_t index)
{
    OVX_ASSERT(index < catalogue::NUM_STREAMS);
    const catalogue::StreamEntry& e = catalogue::STREAMS[index];
    registerResource(new SoundStream(e.bLoop ? SoundStream::FLAG_LOOP : 0, e.path), e.name);
}

void Loader::registerTexture(size_t index)
{
    OVX_ASSERT(index < catalogue::NUM_TEXTURES);
    const catalogue::TextureEntry& e = catalogue::TEXTURES[index];
    // Archives join one directory, so there is no switching back: the main
    // archive's entries stay reachable beside the language archive's.
    if (FileManager* fm = files(); fm && e.bLanguageArchive)
        fm->useWad(getWadPath() + L".language");
    auto* texture = new Texture(e.flags, e.path);
    registerSkins(texture, e.name);
    catalogue::setAnchors(*texture, e.anchors);
}

void Loader::registerSoundStep(size_t index)
{
    OVX_ASSERT(index < catalogue::NUM_SOUND_STEPS);
    const catalogue::SoundStep& e = catalogue::SOUNDS[index];
    // A group takes e.path as the prefix of its members' names, which earlier sound steps must
    // have registered.
    if (e.kind == catalogue::SoundStep::GROUP) {
        soundGroupRes(e.name, e.path, e.minInterval);
        return;
    }
    auto* sound = new Sound(e.bLoop ? Sound::FLAG_LOOP : 0, e.count, e.path);
    sound->minInterval = e.minInterval;
    registerResource(sound, e.name);
}

void Loader::registerBranding()
{
    // Without a file manager no branding is registered.
    FileManager* fm = files();
    if (!fm)
        return;
    ForceDiskScope disk(true);
    // The game runs without these: a damaged one is left out, not fatal.
    auto readable = [](const std::wstring& path) {
        std::wstring problem;
        if (MemoryImageFile::isReadable(path, problem))
            return true;
        ovxLogFrom(L"Loader::registerBranding", L"Leaving out the damaged optional image. " + problem);
        return false;
    };
    // The channel logo is registered only when the file exists and can be read.
    if (fm->exists(L"channel.tga") && readable(L"channel.tga"))
        registerSkins(new Texture(0, L"channel.tga"), L"channelLogo");
    // Numbering stops at the first missing file. A damaged file is skipped but the count goes on,
    // so splashLogo2 can exist without splashLogo1. initPostLoader looks up only splashLogo1 to
    // splashLogo10.
    for (int n = 1;; ++n) {
        const std::wstring path = format(L"branding/splash%d.jpg", n);
        if (!fm->exists(path))
            break;
        if (readable(path))
            registerResource(new Texture(Texture::FLAG_ALPHA_BLEND, path), format(L"splashLogo%d", n));
    }
}

SoundGroup* Loader::soundGroupRes(const std::wstring& name, const std::wstring& memberPrefix, double minInterval)
{
    // The group is registered before its members are sought. Members are prefix1, prefix2 and so
    // on, until a name is missing or is not a Sound; "hit1" and "hit2" without "hit3" give two.
    // The assert requires at least one member.
    auto* group = new SoundGroup(minInterval);
    registerResource(group, name);
    int i = 0;
    for (;;) {
        OvxBase* found = resources().find(false, format(L"%s%d", memberPrefix.c_str(), i + 1));
        if (!found || !found->getClass()->isKindOf(&Sound::classRecord))
            break;
        group->add(static_cast<Sound*>(found));
        ++i;
    }
    OVX_ASSERT_TEXT(i > 0, L"i>0");
    ovxLogFrom(L"Loader::soundGroupRes", format(L"Creating sound group '%s' (%d sounds).", name.c_str(), i));
    return group;
}

int Loader::fontRes(const std::wstring& texName, const std::wstring& prefix, const std::wstring& folder,
                    const std::wstring& codePage)
{
    const std::wstring fn = L"Loader::fontRes";
    // The code page comes from the argument, else the current language's text, else 1252. The
    // archive is the main archive's path plus "." and the code page.
    std::wstring cp = codePage.empty() ? languageText(Language::LANGUAGECODEPAGE) : codePage;
    if (cp.empty())
        cp = L"1252";
    FileManager* fm = files();
    if (!fm)
        return 0;
    const std::wstring wad = getWadPath() + L"." + cp;
    // A missing code-page archive is no reason to stop: the Western glyphs
    // serve while the archive is away.
    if (!fm->existsDisk(wad)) {
        if (cp != L"1252") {
            ovxLogFrom(fn, format(L"The code-page archive '%s' is missing: using code page 1252 for font '%s'.",
                                  wad.c_str(), folder.c_str()));
            return fontRes(texName, prefix, folder, L"1252");
        }
        OVX_FAIL(format(L"Could not find any 8-bit glyphs for font '%s'", folder.c_str()));
    }
    fm->useWad(wad);

    // Pages are "<prefix>gfx/font/<cp>/<folder>-1.tga", then -2 and so on up to the first missing
    // one, registered as glyphPrefix1, glyphPrefix2 and onward. Only these pages are counted in
    // the result.
    int pages = 0;
    for (int n = 1;; ++n) {
        const std::wstring path =
            format(L"%sgfx/font/%s/%s-%d.tga", prefix.c_str(), cp.c_str(), folder.c_str(), n);
        if (!fm->exists(path))
            break;
        registerResource(new Texture(Texture::FLAG_HALVE | Texture::FLAG_KEEP_SOURCE, path),
                         format(L"%s%d", texName.c_str(), n));
        ++pages;
    }
    // Extra pages follow the same numbering and are named glyphPrefixExtra1 and onward.
    for (int n = 1;; ++n) {
        const std::wstring path =
            format(L"%sgfx/font/%s/extra-%s-%d.tga", prefix.c_str(), cp.c_str(), folder.c_str(), n);
        if (!fm->exists(path))
            break;
        registerResource(new Texture(Texture::FLAG_HALVE | Texture::FLAG_KEEP_SOURCE, path),
                         format(L"%sExtra%d", texName.c_str(), n));
    }
    const std::wstring lutName = format(L"%s.codepointLUT", cp.c_str());
    const std::wstring lutPath =
        format(L"%sgfx/font/%s/%s.codepointLUT.bin", prefix.c_str(), cp.c_str(), cp.c_str());
    // There is one lookup table per code page: the first font in that code page registers it, and
    // later fonts find it already there.
    if (!resources().find(false, lutName) && fm->exists(lutPath))
        registerResource(new FileData(0, lutPath), lutName);

    // An archive with no first page for this font falls back to 1252, the same way as a missing
    // archive.
    if (!resources().find(false, texName + L"1")) {
        if (cp != L"1252") {
            ovxLogFrom(fn, format(L"Font '%s' has no glyphs in code page %s: using code page 1252.", folder.c_str(),
                                  cp.c_str()));
            return fontRes(texName, prefix, folder, L"1252");
        }
        OVX_FAIL(format(L"Could not find any 8-bit glyphs for font '%s'", folder.c_str()));
    }
    return pages;
}

void Loader::registerFont(int index)
{
    OVX_ASSERT(index >= 0 && index < NUM_FONTS);
    FontQuad* font = makeFont(FONTS[index]);
    // Index i fills the i-th field, in the order of the FONTS rows.
    FontQuad** fields[NUM_FONTS] = {&app.fontTiny, &app.fontSmall, &app.fontSmallOutline, &app.fontMedium,
                                    &app.fontLarge};
    *fields[index] = font;
}

FontQuad* Loader::makeFont(const FontSpec& spec)
{
    auto* font = new FontQuad();
    // Named first so that a bad page is reported under the font's name;
    // loadSkins names it after its pages, so it is named again after.
    font->fontName = spec.name;
    font->spaceWidth = spec.spaceWidth;
    font->charSpacing = spec.charSpacing;
    font->fontUppercaseLineRaw = spec.capitalTop;
    font->fontLowercaseLineRaw = spec.lowerTop;
    font->bUseCache = spec.bStringCache ? 1 : 0;
    font->bCacheWhite = spec.bCacheWhite ? 1 : 0;
    // The resource is checked here, not trusted: fontRes made sure page 1
    // exists, but a name may have been taken by something else.
    const std::wstring first = std::wstring(spec.glyphPrefix) + L"1";
    // A first-page-only font takes just the texture glyphPrefix1 and gets no composite characters.
    if (spec.bFirstPageOnly) {
        auto* page = dynamic_cast<Texture*>(resources().find(true, first));
        OVX_CHECK(page != nullptr, format(L"Font '%s': '%s' is not a texture.", spec.name, first.c_str()));
        font->addSourceTexture(page, 0);
    } else {
        font->loadSkins(spec.glyphPrefix);
    }
    font->fontName = spec.name;
    if (!spec.bFirstPageOnly)
        font->setupCompositeChars();
    font->createCache();
    // The font is registered under its name, the one findFont looks up.
    registerResource(font, spec.name);
    return font;
}

// Compares the system code with each offered language's ISO code text and returns the first exact
// match. An empty code, a missing language object or no match gives 0.
int Loader::autodetectLanguage(const std::string& systemCode, const std::wstring& languageMask)
{
    const std::wstring fn = L"ContextLanguageSelect::autodetectLanguage";
    const std::wstring code = utf8ToWide(systemCode);
    ovxLogFrom(fn, format(L"Trying to autodetect system language '%s'...", code.c_str()));
    if (ovx && ovx->pLanguage && !code.empty()) {
        const std::wstring mask = settleLanguageMask(languageMask);
        for (int i = 0; i < Language::LANGUAGE_MAX; ++i) {
            if (isLanguageOffered(mask, i) && code == ovx->pLanguage->getString(i, Language::LANGUAGEISOCODE)) {
                ovxLogFrom(fn, L"Found match.");
                return i;
            }
        }
    }
    ovxLogFrom(fn, L"Not found.");
    return 0;
}

void Loader::settleLanguage()
{
    if (!ovx)
        return;
    const std::wstring fn = L"Loader::loadStuff";
    // A valid single language overrides any stored choice, and nothing is asked.
    if (ovx->singleLanguage >= 0 && ovx->singleLanguage < Language::LANGUAGE_MAX) {
        ovx->defaultLanguage = ovx->singleLanguage;
        ovxLogFrom(fn, format(L"Single language mode (%d).", ovx->singleLanguage));
        return;
    }
    ovxLogFrom(fn, format(L"Multilanguage mode (%d).", ovx->defaultLanguage));
    // Once, so that the detection and the flag screen read the same mask.
    ovx->languageMask = settleLanguageMask(ovx->languageMask);
    // A stored choice beyond the languages there are is asked again.
    if (ovx->defaultLanguage >= Language::LANGUAGE_MAX) {
        ovxLogFrom(fn, format(L"The stored language %d does not exist: detecting it.", ovx->defaultLanguage));
        // -2 is the value that leads to detection just below.
        ovx->defaultLanguage = -2;
    }
    // -2 leads to detection and any other negative value asks through the language screen; a
    // stored value from 0 up to below LANGUAGE_MAX stays as it is. For example, -1 without
    // makeLanguageSelect falls back to detection.
    if (ovx->defaultLanguage == -2) {
        ovx->defaultLanguage = autodetectLanguage(platform::userLanguageCode(), ovx->languageMask);
    } else if (ovx->defaultLanguage < 0) {
        Context* choice = makeLanguageSelect ? makeLanguageSelect() : nullptr;
        // Over the loader, on the stack that holds it.
        auto* stack = dynamic_cast<ContextManager*>(parent);
        if (choice && stack) {
            stack->pushContext(choice);
        } else {
            // A screen made without a stack to push it on is deleted here; when no screen was
            // made, this deletes null, which does nothing.
            delete choice;
            ovxLogFrom(fn, L"There is no language screen yet: detecting the language.");
            ovx->defaultLanguage = autodetectLanguage(platform::userLanguageCode(), ovx->languageMask);
        }
    }
}
