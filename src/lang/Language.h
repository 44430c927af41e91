#pragma once
// Every user-visible text of the eleven languages, compiled into the program,
// and the current language. A text is found by its id (0 to STRING_MAX - 1)
// in the row of the current language; each id also has a key that names it
// (data/lang/keys). Texts are returned as stored: "|" breaks a line, U+001E
// with "{rrggbb}" colours a run, "%s"-style placeholders are filled by the
// caller. The Hebrew row is stored in visual order.
//
// Language indices: 0 English, 1 French, 2 German, 3 Italian, 4 Spanish,
// 5 Russian, 6 Hebrew, 7 Greek, 8 Romanian, 9 Portuguese, 10 Polish. Stored
// settings use these numbers.
#include "engine/core/TextConventions.h"

#include <memory>
#include <string>

class ControlNames;

class Language {
public:
    static constexpr int LANGUAGE_MAX = 11;
    static constexpr int STRING_MAX = 1698;

    // Text ids the engine itself reads.
    static constexpr int LANGUAGENAME = 1;
    static constexpr int LANGUAGEISOCODE = 2;
    static constexpr int LANGUAGECODEPAGE = 3;
    static constexpr int LANGUAGEREADINGORDER = 4;
    static constexpr int LANGUAGECOMPOSITECHARS = 5;
    static constexpr int THOUSANDSEPARATOR = 6;
    static constexpr int DECIMALSEPARATOR = 7;

    // Builds the key map and all rows; a cell left null is a fatal error.
    Language();
    ~Language();

    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;

    // Makes `language` (0 to LANGUAGE_MAX - 1) current, sets the reading
    // order and renames the input service's controls (when it exists). Called once per engine life, by
    // the loader, with a value it has brought into range (LanguageChoice.h);
    // any other value is a fatal assertion.
    void setCurrentLanguage(int language);

    // The text of `id` in the current language, English until a language is
    // set; the empty text for an id outside the table. Never null.
    const wchar_t* getString(int id) const
    {
        if (static_cast<unsigned>(id) >= static_cast<unsigned>(STRING_MAX))
            return L"";
        return text[currentLanguage < 0 ? 0 : currentLanguage][id];
    }
    // The text of `id` in any row, for the readers that walk every language
    // (language selection, detection, fonts of every code page). The empty
    // text for a language or id outside the table.
    const wchar_t* getString(int language, int id) const;

    // The id of a key, -1 for a key that is not in the catalogue.
    int findKey(const std::wstring& key) const;
    // The key of an id; null for a reserved id or one outside the table.
    static const char* getKey(int id);

    // Writes the names of all input controls in the current language.
    void updateControlNames(ControlNames& names) const;

    int getCurrentLanguage() const { return currentLanguage; } // -1 until set
    bool isRightToLeft() const { return bRightToLeft != 0; }
    // What the engine's text layout and fonts need of the current language;
    // setCurrentLanguage hands it to the engine when this is its language.
    TextConventions conventions() const;

protected:
    using Table = const wchar_t* [LANGUAGE_MAX][STRING_MAX];
    using Amend = void (*)(Table& table);
    // Builds the table, lets `amend` change cells, then checks that no cell is
    // null. Tests use it to build incomplete tables.
    explicit Language(Amend amend);

    // Row = language, column = text id. The cells point at the program's
    // constant texts, which the table does not own.
    Table text;

private:
    void fillKeys();
    void fillEnglish();
    void fillFrench();
    void fillGerman();
    void fillItalian();
    void fillSpanish();
    void fillRussian();
    void fillHebrew();
    void fillGreek();
    void fillRomanian();
    void fillPortuguese();
    void fillPolish();

    struct KeyMap;
    std::unique_ptr<KeyMap> keyMap;
    int currentLanguage = -1;
    int bRightToLeft = 0;
};
