// The program's own class table. Every class added to the program changes the
// class indexes (they follow from the sorted names), so this prints the table
// and checks what the network protocol relies on.
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

// Gets the manager from getInstance and calls buildClassArray, so classArray is filled before any
// test reads it.
RuntimeClassManager* builtRegistry()
{
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    m->buildClassArray();
    return m;
}

} // namespace

TEST(ClassRegistrationTest, PrintsTheTableAndFindsNoDuplicates)
{
    RuntimeClassManager* m = builtRegistry();
    // Prints the whole table so that a change to the class indexes shows in the test output.
    std::printf("%zu registered classes (index (id): name):\n", m->classArray.size());
    for (const std::wstring& line : m->describeClasses())
        std::printf("  %s\n", wideToUtf8(line).c_str());

    EXPECT_FALSE(m->bBadClasses) << "two classes registered under one name";
    // byId keeps the first name seen for each id so a collision can name both classes; names
    // catches a name listed twice even when bBadClasses stays false.
    std::map<uint32_t, std::wstring> byId;
    std::set<std::wstring> names;
    for (const RuntimeClass* c : m->classArray) {
        EXPECT_TRUE(names.insert(c->name).second) << "name registered twice: " << wideToUtf8(c->name);
        auto [it, fresh] = byId.emplace(c->id, c->name);
        EXPECT_TRUE(fresh) << "id " << std::hex << c->id << " of " << wideToUtf8(c->name) << " is also the id of "
                           << wideToUtf8(it->second);
    }
    // The class count must stay below RPCCOUNT.
    EXPECT_LT(static_cast<int>(m->classArray.size()), RPCCOUNT);
}

TEST(ClassRegistrationTest, NamesAndIdsAgreeAndSortPlainNamesFirst)
{
    RuntimeClassManager* m = builtRegistry();
    bool seenHashed = false;
    for (size_t i = 0; i < m->classArray.size(); ++i) {
        const RuntimeClass* c = m->classArray[i];
        // Each class's index equals its position, and each name is strictly greater than the one
        // before, so the table is sorted with no equal neighbours.
        EXPECT_EQ(c->index, static_cast<int>(i));
        if (i > 0) {
            EXPECT_LT(m->classArray[i - 1]->name, c->name);
        }
        // A name starting with an underscore must equal hashedClassName of its id and have a
        // factory. Any other name must yield its id through classIdOf, and every such name must
        // sort before the first underscore name.
        bool hashed = !c->name.empty() && c->name[0] == L'_';
        if (hashed) {
            EXPECT_EQ(c->name, hashedClassName(c->id));
            EXPECT_NE(c->factory, nullptr) << wideToUtf8(c->name) << ": every game class is created by class";
        } else {
            EXPECT_EQ(c->id, classIdOf(c->name)) << wideToUtf8(c->name);
            EXPECT_FALSE(seenHashed) << wideToUtf8(c->name) << " sorts after an underscore name";
        }
        seenHashed = seenHashed || hashed;
        // The parent chain ends at a root.
        int depth = 0;
        // Follows at most RPCCOUNT parents; hitting that limit means the chain loops instead of
        // ending at a null parent.
        for (const RuntimeClass* p = c; p && depth < RPCCOUNT; p = p->parent)
            ++depth;
        EXPECT_LT(depth, RPCCOUNT) << wideToUtf8(c->name) << " has a cycle among its parents";
    }
}

TEST(ClassRegistrationTest, EngineClassesRegisterWithTheirParentsAndFactories)
{
    struct Expected {
        const wchar_t* name;
        const wchar_t* parent; // null: a root class
        bool bFactory;
    };
    // Name, expected parent (null for a root) and whether a factory is expected.
    const Expected engineClasses[] = {
        {L"BasicLink", nullptr, true},
        {L"OvxBase", L"BasicLink", true},
        {L"OvxBasePointer", L"OvxBase", true},
        {L"Property", L"OvxBase", false},
        {L"PropertyInt", L"Property", false},
        {L"PropertyDWORD", L"Property", false},
        {L"PropertyUColor", L"Property", false},
        {L"PropertyFloat", L"Property", false},
        {L"PropertyDouble", L"Property", false},
        {L"PropertyBool", L"Property", false},
        {L"PropertyUString", L"Property", false},
        {L"PropertyPointer", L"Property", false},
        {L"PropertyContainer", L"Property", false},
        {L"RPC", nullptr, true},
        {L"Ovx", nullptr, false},
        {L"Logger", nullptr, false},
        {L"ErrorManager", nullptr, false},
        {L"FileManager", nullptr, false},
        {L"ResourceManager", nullptr, false},
    };
    RuntimeClassManager* m = builtRegistry();
    for (const Expected& e : engineClasses) {
        SCOPED_TRACE(wideToUtf8(e.name));
        const RuntimeClass* c = m->findByName(e.name);
        ASSERT_NE(c, nullptr);
        // Compares parent names, with an empty string standing for no parent on both sides.
        EXPECT_EQ(c->parent ? c->parent->name : L"", e.parent ? e.parent : L"");
        EXPECT_EQ(c->factory != nullptr, e.bFactory);
        if (c->factory) {
            // A class with a factory must create an object whose getClass returns that same class;
            // unique_ptr deletes the object afterwards.
            std::unique_ptr<RuntimeObject> made(c->create());
            EXPECT_EQ(made->getClass(), c);
        }
    }
}
