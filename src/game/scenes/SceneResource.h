#pragma once
// The shared resources the scenes ask for by name (sprites, sounds, music,
// fonts). Scenes ask only for resources the data set must have: a missing
// name, or one of another kind, is the resource service's fatal error.
#include <string>

class FontQuad;
class OvxBase;
class Skin;
class Sound;
class SoundStream;
class Texture;

OvxBase* findSceneResource(const std::wstring& name);
Skin* findSceneSkin(const std::wstring& name);
Sound* findSceneSound(const std::wstring& name);
SoundStream* findSceneMusic(const std::wstring& name);
FontQuad* findSceneFont(const std::wstring& name);
// A sprite sheet (its frames are the skins "name:i").
Texture* findSceneSpriteSheet(const std::wstring& name);
