#pragma once
// Looks and sounds looked up by their registered names without a fatal
// error: null where the name is not registered as that kind of resource or
// no data set is loaded (suites without a data set make these objects too).
class Skin;
class Sound;
class Texture;

Texture* sheetOrNull(const wchar_t* name);
Skin* skinOrNull(const wchar_t* name);
Sound* soundOrNull(const wchar_t* name);
// A random member (private generator) of the sound group registered under
// `name`, or null for none or an empty group.
Sound* soundFromGroupOrNull(const wchar_t* name);
