/*
 * Checks the Property classes that present a variable as text. Each property holds a pointer to a
 * live variable: toString and fromString convert its value, and describe gives a name:value pair.
 * PropertyContainer joins the descriptions of its active children inside parentheses. The tests
 * cover each scalar kind, decimal trimming, parsing that keeps the old value on bad input, the
 * adder helpers, and the property trees that OvxBase and OvxBasePointer build. PropertyPointer
 * parsing resolves addresses only while the global ovx engine is set, and resolves names through
 * the engine's resource manager.
 */
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/OvxBasePointer.h"
#include "engine/core/PropertyAdders.h"
#include "engine/core/PropertyBool.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyDWORD.h"
#include "engine/core/PropertyDouble.h"
#include "engine/core/PropertyFloat.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/PropertyPointer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/PropertyUColor.h"
#include "engine/core/PropertyUString.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace {

// Gives an address as at least eight zero-padded lowercase hex digits, so tests can build the
// expected pointer text and object names from real addresses.
std::wstring addressText(const void* p)
{
    // The pointer goes through uintptr_t because a pointer cannot be cast directly to an integer
    // for the %lx argument.
    return format(L"%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(p)));
}

} // namespace

TEST(PropertyTest, TextFormsAndDescriptions)
{
    int i = -5;
    uint32_t dw = 0xABC;
    uint32_t colour = 0xFF80FF00;
    // 0.1f widened to double is 0.100000001 after trimming, so float text shows the float's own
    // nearest value, not 0.1.
    float f = 0.1f;
    double d = 2.0;
    bool yes = true, no = false;
    std::wstring s = L"hello";
    OvxBase* nothing = nullptr;
    struct Case {
        std::unique_ptr<Property> p;
        std::wstring text;
        std::wstring description;
    };
    // Describe puts the name and a colon before the value even when the name is empty; a null
    // pointer describes as NULL with no name; an empty container gives (empty) as text but group()
    // as description. Booleans use the single characters below as text but true and false in
    // describe.
    Case cases[] = {
        {std::make_unique<PropertyInt>(L"i", 0, &i), L"-5", L"i:-5"},
        {std::make_unique<PropertyDWORD>(L"dw", 0, &dw), L"00000abc", L"dw:00000abc"},
        {std::make_unique<PropertyUColor>(L"c", 0, &colour), L"ff80ff00", L"c:ff80ff00"},
        {std::make_unique<PropertyFloat>(L"f", 4, &f), L"0.100000001", L"f:0.100000001"},
        {std::make_unique<PropertyDouble>(L"d", 4, &d), L"2.0", L"d:2.0"},
        {std::make_unique<PropertyBool>(L"yes", 0, &yes), L"\x0E", L"yes:true"},
        {std::make_unique<PropertyBool>(L"no", 0, &no), L"\x0D", L"no:false"},
        {std::make_unique<PropertyUString>(L"s", 0, &s), L"hello", L"s:hello"},
        {std::make_unique<PropertyPointer>(L"p", 0, &nothing, &OvxBase::classRecord), L"NULL", L"NULL"},
        {std::make_unique<PropertyContainer>(L"group", 0), L"(empty)", L"group()"},
        {std::make_unique<PropertyInt>(L"", 0, &i), L"-5", L":-5"},
    };
    for (Case& c : cases) {
        // The trace names each property's class and name, because every case fails on the same
        // source line.
        SCOPED_TRACE(c.p->getClass()->getName() + L" " + c.p->name);
        EXPECT_EQ(c.p->toString(), c.text);
        EXPECT_EQ(c.p->describe(), c.description);
    }
}

TEST(PropertyTest, DecimalTextIsTrimmed)
{
    struct Case {
        double value;
        const wchar_t* text;
    };
    // Trimming drops trailing zeros but keeps one digit after the point (2.0, 100.0); 1e-10 falls
    // below the kept precision and shows as 0.0, while 123456789.125 keeps every digit.
    const Case cases[] = {
        {1.5, L"1.5"},          {2.0, L"2.0"},         {0.0, L"0.0"},
        {-0.25, L"-0.25"},      {1e-10, L"0.0"},       {123456789.125, L"123456789.125"},
        {1.2345678, L"1.2345678"}, {double(0.1f), L"0.100000001"}, {100.0, L"100.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Property::toTrimmedText(c.value), c.text) << c.value;
}

TEST(PropertyTest, FromStringTakesWhatParsesAndKeepsTheRest)
{
    int i = 7;
    uint32_t dw = 7;
    float f = 7;
    double d = 7;
    bool b = true;
    std::wstring s = L"old";
    auto pi = std::make_unique<PropertyInt>(L"i", 0, &i);
    auto pdw = std::make_unique<PropertyDWORD>(L"dw", 0, &dw);
    auto pc = std::make_unique<PropertyUColor>(L"c", 0, &dw);
    auto pf = std::make_unique<PropertyFloat>(L"f", 0, &f);
    auto pd = std::make_unique<PropertyDouble>(L"d", 0, &d);
    auto pb = std::make_unique<PropertyBool>(L"b", 0, &b);
    auto ps = std::make_unique<PropertyUString>(L"s", 0, &s);
    auto group = std::make_unique<PropertyContainer>(L"g", 0);

    struct Case {
        Property* p;
        const wchar_t* text;
        std::function<bool()> check;
    };
    // Int parsing takes the leading digits (12abc gives 12) and skips leading spaces. Empty text,
    // text with no digits, and values out of int range (2147483648 is one past the maximum) keep
    // 7. DWORD text is hex with or without 0x, and -1 wraps to ffffffff. 123456789 read as hex
    // needs more than 32 bits, so it is rejected. With the bool property, "false" leaves b true,
    // and a container gains no children from text.
    const Case cases[] = {
        {pi.get(), L"12abc", [&] { return i == 12; }},
        {pi.get(), L"abc", [&] { return i == 7; }},
        {pi.get(), L"", [&] { return i == 7; }},
        {pi.get(), L"  -42", [&] { return i == -42; }},
        {pi.get(), L"2147483647", [&] { return i == 2147483647; }},
        {pi.get(), L"2147483648", [&] { return i == 7; }},
        {pi.get(), L"-99999999999999999999", [&] { return i == 7; }},
        {pdw.get(), L"ff", [&] { return dw == 0xff; }},
        {pdw.get(), L"0x1A", [&] { return dw == 0x1a; }},
        {pdw.get(), L"FFFFFFFF", [&] { return dw == 0xffffffff; }},
        {pdw.get(), L"-1", [&] { return dw == 0xffffffff; }},
        {pdw.get(), L"123456789", [&] { return dw == 7; }},
        {pdw.get(), L"zz", [&] { return dw == 7; }},
        {pc.get(), L"ff80ff00", [&] { return dw == 0xff80ff00; }},
        {pf.get(), L"2.5x", [&] { return f == 2.5f; }},
        {pf.get(), L"x", [&] { return f == 7.0f; }},
        {pd.get(), L"1e3", [&] { return d == 1000.0; }},
        {pd.get(), L"-0.125", [&] { return d == -0.125; }},
        {pd.get(), L".", [&] { return d == 7.0; }},
        {pb.get(), L"false", [&] { return b; }},
        {ps.get(), L"new text", [&] { return s == L"new text"; }},
        {ps.get(), L"", [&] { return s.empty(); }},
        {group.get(), L"anything", [&] { return group->firstChild == nullptr; }},
    };
    // Every case shares these variables, and pc writes the same dw as pdw, so each value is reset
    // to its sentinel before parsing.
    for (const Case& c : cases) {
        i = 7;
        dw = 7;
        f = 7;
        d = 7;
        b = true;
        s = L"old";
        c.p->fromString(c.text);
        EXPECT_TRUE(c.check()) << c.p->name << L" from \"" << c.text << L"\"";
    }
}

TEST(PropertyTest, ContainerDescribesItsShownChildren)
{
    int a = 1, b = 2, c = 3;
    PropertyContainer outer(L"Outer", 0);
    addIntProperty(&outer, L"a", &a);
    // Inner and hidden are handed to the container and never deleted here.
    PropertyContainer* inner = new PropertyContainer(L"Inner", 0);
    outer.addChild(inner);
    addIntProperty(inner, L"b", &b);
    Property* hidden = new PropertyInt(L"hidden", 0, &c);
    // The inactive child is placed first, yet describe leaves it out; a container's toString is
    // "..." whatever its children.
    hidden->bInactive = true;
    outer.addChildFirst(hidden);
    EXPECT_EQ(outer.describe(), L"Outer(a:1,Inner(b:2))");
    EXPECT_EQ(outer.toString(), L"...");
}

TEST(PropertyTest, AddersAppendOwnedPropertiesWithTheirFlags)
{
    int i = 3;
    double d = 0.5;
    auto container = std::make_unique<PropertyContainer>(L"c", 0);
    addIntProperty(container.get(), L"count", &i);
    // An unnamed double gets the COMPACT flag, while the named int gets 0; describe still writes
    // the colon for the unnamed one.
    addDoubleProperty(container.get(), L"", &d);
    ASSERT_EQ(container->countChildren(), 2);
    auto* first = dynamic_cast<PropertyInt*>(container->firstChild);
    auto* last = dynamic_cast<PropertyDouble*>(container->lastChild);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->flags, 0);
    EXPECT_EQ(first->member, &i);
    EXPECT_EQ(last->flags, Property::COMPACT);
    EXPECT_EQ(last->member, &d);
    EXPECT_EQ(container->describe(), L"c(count:3,:0.5)");
}

TEST(PropertyTest, ObjectPropertiesListTheIdThenTheStateGroup)
{
    OvxBase object;
    std::unique_ptr<PropertyContainer> props(object.createProperties());
    // The root container is named after the class and the object's address; objectUID comes first
    // and the StateBase group comes last.
    EXPECT_EQ(props->name, L"OvxBase (" + addressText(&object) + L")");
    EXPECT_EQ(props->describe(), props->name +
                                     L"(objectUID:-1,StateBase(state:0,timeInState:0.0,stateLeft:0.0,stateGoto:0))");

    auto* uid = dynamic_cast<PropertyInt*>(props->firstChild);
    ASSERT_NE(uid, nullptr);
    EXPECT_EQ(uid->flags, 3);
    auto* group = dynamic_cast<PropertyContainer*>(props->lastChild);
    ASSERT_NE(group, nullptr);
    struct Expected {
        const wchar_t* name;
        const RuntimeClass* kind;
        int flags;
    };
    const Expected expected[] = {
        {L"state", &PropertyInt::classRecord, 0},
        {L"timeInState", &PropertyDouble::classRecord, 4},
        {L"stateLeft", &PropertyDouble::classRecord, 1},
        {L"stateGoto", &PropertyInt::classRecord, 1},
    };
    // Walks the group's sibling links in order. The check after the loop makes sure there is no
    // fifth child.
    BasicLink* p = group->firstChild;
    for (const Expected& e : expected) {
        ASSERT_NE(p, nullptr);
        auto* prop = static_cast<Property*>(p);
        EXPECT_EQ(prop->name, e.name);
        EXPECT_EQ(prop->getClass(), e.kind) << e.name;
        EXPECT_EQ(prop->flags, e.flags) << e.name;
        p = p->next;
    }
    EXPECT_EQ(p, nullptr);

    // The properties view the live members.
    object.state = 3;
    object.timeInState = 1.5;
    object.stateGoto = 4;
    object.objectUID = 12;
    // stateLeft was not assigned, so it keeps its initial 0.0.
    EXPECT_EQ(group->describe(), L"StateBase(state:3,timeInState:1.5,stateLeft:0.0,stateGoto:4)");
    EXPECT_EQ(uid->toString(), L"12");
}

// pObject comes after the base children. A null pointer describes as NULL. A set pointer shows its
// address as text and describes as the pointee class name followed by its objectUID (OvxBase9).
TEST(PropertyTest, PointerObjectAddsItsPointerAfterTheBase)
{
    OvxBasePointer holder;
    OvxBase target;
    target.objectUID = 9;
    std::unique_ptr<PropertyContainer> props(holder.createProperties());
    EXPECT_EQ(props->name, L"OvxBasePointer (" + addressText(&holder) + L")");
    auto* pointer = dynamic_cast<PropertyPointer*>(props->lastChild);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->name, L"pObject");
    EXPECT_EQ(pointer->pointeeClass, &OvxBase::classRecord);
    EXPECT_EQ(pointer->describe(), L"NULL");
    holder.pObject = &target;
    EXPECT_EQ(pointer->toString(), addressText(&target));
    EXPECT_EQ(pointer->describe(), L"OvxBase9");
}

namespace {

struct PointerFixture : ::testing::Test {
    Ovx engine;
    // PropertyPointer finds live objects through the global ovx, so it is set for each test. It is
    // cleared afterwards because later tests expect no engine.
    void SetUp() override { ovx = &engine; }
    void TearDown() override { ovx = nullptr; }
};

} // namespace

TEST_F(PointerFixture, FromStringResolvesOnlyLiveObjectsOfThePointeeClass)
{
    OvxBase plain;
    OvxBasePointer special;
    // The address is taken and the object deleted, so the text names memory that no longer holds a
    // live object.
    OvxBase* dead = new OvxBase;
    const std::wstring deadAddress = addressText(dead);
    delete dead;

    OvxBase* member = &plain;
    PropertyPointer any(L"any", 0, &member, &OvxBase::classRecord);
    OvxBasePointer* typedMember = &special;
    PropertyPointer typed(L"typed", 0, &typedMember, &OvxBasePointer::classRecord);

    struct Case {
        PropertyPointer* p;
        std::wstring text;
        const void* expected;
    };
    // "0" sets null. An address, with or without 0x, resolves only to a live object of the pointee
    // class. Any other text keeps the current value.
    const Case cases[] = {
        {&any, L"0", nullptr},
        {&any, addressText(&special), &special},
        {&any, L"0x" + addressText(&special), &special},
        {&any, L"zz", &plain},
        {&any, L"1234", &plain},        // a small number is no object
        {&any, deadAddress, &plain},    // nor is a dead one's address
        {&any, L"ffffffffffffffffffff", &plain},
        {&typed, L"0", nullptr},
        {&typed, addressText(&plain), &special}, // a live object of another class
        {&typed, addressText(&special), &special},
    };
    for (const Case& c : cases) {
        member = &plain;
        typedMember = &special;
        c.p->fromString(c.text);
        EXPECT_EQ(c.p->getValue(), c.expected) << c.p->name << L" from " << c.text;
    }

    // With the engine cleared, addresses no longer resolve, but "0" still clears the member.
    ovx = nullptr;
    member = &plain;
    any.fromString(addressText(&special));
    EXPECT_EQ(member, &plain) << "without an engine there are no live objects to resolve";
    any.fromString(L"0");
    EXPECT_EQ(member, nullptr);
}

TEST_F(PointerFixture, TypedMemberNeverHoldsAnObjectOfAnotherType)
{
    OvxBase plain;
    OvxBasePointer special;
    OvxBasePointer* member = nullptr;
    PropertyPointer p(L"p", 0, &member, &OvxBasePointer::classRecord);
    p.setValue(&special);
    EXPECT_EQ(member, &special);
    // Unlike fromString, which keeps the old value, setValue stores null when the object is not of
    // the pointee class.
    p.setValue(&plain);
    EXPECT_EQ(member, nullptr);
}

TEST_F(PointerFixture, RegisteredResourcesShowAndAreFoundByName)
{
    ResourceManager resources;
    engine.pResourceManager = &resources;
    OvxBase sprite, other;
    resources.addResource(&sprite, L"bossCrabBody:3");
    OvxBase* member = &other;
    // With BY_RESOURCE_NAME, toString shows the registered name if there is one and the address
    // otherwise, and fromString looks the text up by name.
    PropertyPointer p(L"pSkin", Property::BY_RESOURCE_NAME, &member, &OvxBase::classRecord);
    EXPECT_EQ(p.toString(), addressText(&other));
    p.fromString(L"bossCrabBody:3");
    EXPECT_EQ(member, &sprite);
    EXPECT_EQ(p.toString(), L"bossCrabBody:3");
    p.fromString(L"noSuchSprite");
    EXPECT_EQ(member, &sprite) << "an unknown name that is no number changes nothing";
    // resources is local to this test while engine lives in the fixture, so the pointer is cleared
    // before resources is destroyed.
    engine.pResourceManager = nullptr;
}
