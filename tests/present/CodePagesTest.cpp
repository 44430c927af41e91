// The code-page tables of the font pages and their composite letters.
#include "engine/present/CodePages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(CodePagesTest, TablesMapBytesToTheirCodePoints)
{
    struct Case {
        const wchar_t* name;
        int byte;
        uint16_t codePoint;
    };
    // Each case looks its table up by name and indexes it by byte. Some bytes map to their own
    // value, such as 0x81 in 1252 and 0xFF in 1255.
    const Case cases[] = {
        {L"1252", 0x41, 0x0041}, {L"1252", 0x80, 0x20AC}, {L"1252", 0xE9, 0x00E9}, {L"1252", 0x81, 0x0081},
        {L"1250", 0xA5, 0x0104}, {L"1250", 0xB9, 0x0105}, {L"1250", 0x83, 0x0083}, {L"1251", 0xC0, 0x0410},
        {L"1251", 0xFF, 0x044F}, {L"1251", 0x98, 0x0098}, {L"1253", 0xC1, 0x0391}, {L"1253", 0xD2, 0x00D2},
        {L"1255", 0xE0, 0x05D0}, {L"1255", 0xFA, 0x05EA}, {L"1255", 0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        const uint16_t* table = CodePages::find(c.name);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table[c.byte], c.codePoint) << std::hex << c.byte;
    }
}

TEST(CodePagesTest, OnlyTheFiveTablesAreKnownByTheirExactNames)
{
    EXPECT_EQ(CodePages::names().size(), 5u);
    for (const std::wstring_view name : CodePages::names())
        EXPECT_NE(CodePages::find(name), nullptr);
    // The lookup matches whole names exactly: a prefix, a trailing space, a name outside the five
    // or an empty name all return nullptr.
    for (const wchar_t* name : {L"1254", L"Korean", L"cp1252", L"1252 ", L""})
        EXPECT_EQ(CodePages::find(name), nullptr);
}

TEST(CodePagesTest, CompositeRowsOfTheLatinPages)
{
    // A page without composite rows, such as 1251, gives an empty list rather than failing.
    EXPECT_EQ(CodePages::composites(L"1250").size(), 15u);
    EXPECT_EQ(CodePages::composites(L"1252").size(), 54u);
    EXPECT_TRUE(CodePages::composites(L"1251").empty());
    int withoutAutoOffset = 0;
    std::set<char16_t> seen;
    for (const CodePages::Composite& c : CodePages::composites(L"1252")) {
        // The set catches any composite code point that appears in two rows of the 1252 list.
        EXPECT_TRUE(seen.insert(c.composite).second) << "U+" << std::hex << static_cast<int>(c.composite) << " twice";
        withoutAutoOffset += c.bAutoOffset ? 0 : 1;
    }
    EXPECT_EQ(withoutAutoOffset, 2); // the two cedillas
    // The first 1250 row builds U+0104 from 'A' and accent U+02DB, and it is one of the rows that
    // take no automatic offset.
    const CodePages::Composite& first = CodePages::composites(L"1250")[0];
    EXPECT_EQ(first.composite, u'\x0104');
    EXPECT_EQ(first.base, u'A');
    EXPECT_EQ(first.accent, u'\x02DB');
    EXPECT_FALSE(first.bAutoOffset);
}
