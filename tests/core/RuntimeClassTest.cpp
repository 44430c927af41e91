/*
 * Tests class ids and the class registry. classIdOf starts from 0 and folds each UTF-16 unit in as
 * h = h * 33 + unit, and hashedClassName prints such an id. Each test builds a private Registry,
 * whose records join its manager's linked list, newest first, as they are constructed.
 * buildClassArray turns that list into a name-sorted array, numbers each record by its place and
 * flags duplicate names. Lookups by index, id and name, isKindOf over parent links, and create
 * through a record's factory are checked against that state.
 */
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// classIdOf is usable in constant expressions, so these checks fail the build rather than a test
// run.
static_assert(classIdOf(L"") == 0);
static_assert(classIdOf(L"PlayerInfo") == 0x42d74159u);

TEST(RuntimeClassTest, ClassIdHashesTheUtf16Name)
{
    struct Case {
        const wchar_t* name;
        uint32_t id;
    };
    // Worked example of the rule: "A" is 65, so "AB" is 65 * 33 + 66 = 2211.
    const Case cases[] = {
        {L"", 0},
        {L"A", 65},
        {L"AB", 65 * 33 + 66},
        {L"BasicLink", 0x1d88b430},
        {L"PlayerInfo", 0x42d74159},
        {L"GameObject", 0xf8477391},
        {L"Wave", 0x00316133},
        {L"MyRootObject", 0xa0bbd901},
        {L"GameController", 0xff6c9f1e},
        // Above U+FFFF the two surrogates count, as in UTF-16.
        {L"\U0001F600", 0xD83Du * 33 + 0xDE00u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classIdOf(c.name), c.id) << std::wstring(c.name).size() << " units";

    // The wrap is modulo 2^32: a long name must not saturate or trap.
    uint32_t h = 0;
    // The reference is computed with the same rule in uint32_t, whose unsigned arithmetic wraps;
    // forty rounds of multiplying by 33 pass 2^32 long before the end.
    for (int i = 0; i < 40; ++i)
        h = h * 33 + L'z';
    EXPECT_EQ(classIdOf(std::wstring(40, L'z')), h);
}

TEST(RuntimeClassTest, HashedNameIsAnUnderscoreAndEightLowerCaseHexDigits)
{
    // The id is zero-padded to eight digits, as the 0x00316133 and 0 rows show.
    EXPECT_EQ(hashedClassName(0x42d74159), L"_42d74159");
    EXPECT_EQ(hashedClassName(0x00316133), L"_00316133");
    EXPECT_EQ(hashedClassName(0), L"_00000000");
    EXPECT_EQ(hashedClassName(0xFFFFFFFF), L"_ffffffff");
}

namespace {

// Minimal concrete RuntimeObject for the factory check; nothing here reads its class pointer.
struct Thing : RuntimeObject {
    const RuntimeClass* getClass() const override { return nullptr; }
};

// A private registry: records register into it instead of the program's.
struct Registry {
    // Manager under test; every record made by add registers with it.
    RuntimeClassManager manager;
    // Owns the records so they outlive the checks, since the manager's list and array hold raw
    // pointers to them.
    std::vector<std::unique_ptr<RuntimeClass>> records;

    // The id is the hash of the name; passing &manager is what links the new record into the
    // manager's list.
    RuntimeClass* add(const std::wstring& name, RuntimeClass* parent = nullptr,
                      RuntimeClass::Factory factory = nullptr)
    {
        records.push_back(std::make_unique<RuntimeClass>(classIdOf(name), name, parent, factory, &manager));
        return records.back().get();
    }
    // Copies names in classArray order without sorting, so the result is sorted only after
    // buildClassArray has run.
    std::vector<std::wstring> sortedNames() const
    {
        std::vector<std::wstring> names;
        for (const RuntimeClass* c : manager.classArray)
            names.push_back(c->name);
        return names;
    }
};

} // namespace

// Before any build, records exist only in the linked list: head is the newest, each next points to
// the one added before it, and an index of -1 means not yet numbered.
TEST(RuntimeClassTest, RegistrationListIsNewestFirst)
{
    Registry r;
    RuntimeClass* a = r.add(L"A");
    RuntimeClass* b = r.add(L"B");
    EXPECT_EQ(r.manager.head, b);
    EXPECT_EQ(b->next, a);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(a->index, -1);
}

// Sorting compares code units: every upper-case letter is below '_' (0x5F), so the hashed names
// land after the plain ones, and "Property" precedes "PropertyInt" as its prefix.
TEST(RuntimeClassTest, BuildSortsByNameAndNumbersOnce)
{
    Registry r;
    for (const wchar_t* name : {L"_ff6c9f1e", L"Property", L"OvxBase", L"_00316133", L"PropertyInt", L"BasicLink"})
        r.add(name);
    r.manager.buildClassArray();

    const std::vector<std::wstring> expected = {L"BasicLink", L"OvxBase", L"Property", L"PropertyInt",
                                                L"_00316133", L"_ff6c9f1e"};
    EXPECT_EQ(r.sortedNames(), expected);
    for (size_t i = 0; i < r.manager.classArray.size(); ++i)
        EXPECT_EQ(r.manager.classArray[i]->index, static_cast<int>(i));
    EXPECT_FALSE(r.manager.bBadClasses);

    // A second build changes nothing, even with a newer record.
    RuntimeClass* late = r.add(L"Aardvark");
    r.manager.buildClassArray();
    EXPECT_EQ(r.sortedNames(), expected);
    EXPECT_EQ(late->index, -1);
}

// Each list holds a repeated name at a different position before sorting; the build still keeps
// every record, duplicates included, and only sets bBadClasses.
TEST(RuntimeClassTest, DuplicateNamesAreReportedWhereverTheySit)
{
    const std::vector<std::vector<const wchar_t*>> lists = {
        {L"A", L"A"},
        {L"A", L"B", L"C", L"A"},
        {L"C", L"B", L"A", L"B"},
        {L"Z", L"Y", L"X", L"Z"},
        {L"B", L"A", L"A"},
        {L"_00000001", L"Q", L"_00000001", L"R"},
    };
    for (const auto& names : lists) {
        Registry r;
        for (const wchar_t* n : names)
            r.add(n);
        r.manager.buildClassArray();
        EXPECT_TRUE(r.manager.bBadClasses) << names.size() << " names starting with " << std::wstring(names[0]);
        EXPECT_EQ(r.manager.classArray.size(), names.size()) << "the array is built all the same";
    }
    // Names that differ only in case or by a prefix are distinct, so no flag is set.
    Registry clean;
    for (const wchar_t* n : {L"A", L"AB", L"B", L"a", L"_"})
        clean.add(n);
    clean.manager.buildClassArray();
    EXPECT_FALSE(clean.manager.bBadClasses);
}

TEST(RuntimeClassTest, ParentsKindsAndLookups)
{
    Registry r;
    RuntimeClass* root = r.add(L"Root");
    RuntimeClass* self = r.add(L"Self");
    // Only Mid gets a factory, so only Mid can create an object below.
    RuntimeClass* mid = r.add(L"Mid", root, &ovxCreate<Thing>);
    RuntimeClass* leaf = r.add(L"Leaf", mid);
    RuntimeClass* other = r.add(L"Other", root);

    // A record registered with itself as parent is a root.
    RuntimeClass selfParent(classIdOf(L"SelfParent"), L"SelfParent", &selfParent, nullptr, &r.manager);
    EXPECT_EQ(selfParent.parent, nullptr);
    EXPECT_EQ(self->parent, nullptr);

    struct Case {
        RuntimeClass* c;
        RuntimeClass* kind;
        bool expected;
    };
    // isKindOf holds for the record itself and each ancestor reached through parent links, and
    // fails for a descendant, a record on another branch, a root with no link, or null.
    const Case cases[] = {
        {leaf, leaf, true}, {leaf, mid, true},    {leaf, root, true},   {leaf, other, false},
        {mid, leaf, false}, {root, mid, false},   {other, root, true},  {self, root, false},
        {leaf, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.c->isKindOf(c.kind), c.expected) << c.c->getName().size();

    // Sorted by name, Leaf comes first, so index 0 finds it; an index below 0 or equal to the size
    // gives null.
    r.manager.buildClassArray();
    EXPECT_EQ(r.manager.findByIndex(0)->name, L"Leaf");
    EXPECT_EQ(r.manager.findByIndex(-1), nullptr);
    EXPECT_EQ(r.manager.findByIndex(static_cast<int>(r.manager.classArray.size())), nullptr);
    EXPECT_EQ(r.manager.findById(classIdOf(L"Mid")), mid);
    EXPECT_EQ(r.manager.findById(12345), nullptr);
    EXPECT_EQ(r.manager.findByName(L"Other"), other);
    EXPECT_EQ(r.manager.findByName(L"Nobody"), nullptr);

    // The object made by Mid's factory is owned by the test through the unique_ptr.
    std::unique_ptr<RuntimeObject> made(mid->create());
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(leaf->create(), nullptr) << "no factory, no object";
}

// Each listing line is the index, the id in eight hex digits, then the name; the second line's id
// is derived through hashedClassName without its underscore.
TEST(RuntimeClassTest, ListingShowsIndexIdAndName)
{
    Registry r;
    r.add(L"_42d74159");
    r.add(L"BasicLink");
    r.manager.buildClassArray();
    const std::vector<std::wstring> expected = {L"0 (1d88b430): BasicLink",
                                                L"1 (" + hashedClassName(classIdOf(L"_42d74159")).substr(1) +
                                                    L"): _42d74159"};
    EXPECT_EQ(r.manager.describeClasses(), expected);
}
