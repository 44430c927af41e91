#pragma once
// The application's shared fonts by resource name ("fontSmall"); null when
// the font is not loaded.
class FontQuad;

FontQuad* findEffectFont(const wchar_t* name);
