/*
 * Checks how OvxBase objects live and die. It covers the engine's live-object list, the tick and
 * render walks that destroy dead children, children joining a list while it is being walked, and
 * the order of destruction. It also covers weak ObjectRef clearing, event routing through preview,
 * handle and bubble, hit finding and ancestor lookup by class. Probe appends one token per
 * overridden call to the fixture's shared log, so each test compares the whole order of calls as a
 * single string. The fixture makes its own Ovx the global ovx for the length of each test, so
 * every object built in a test joins that engine's live list.
 */
#include "FakeRole.h"
#include "engine/core/ChildIterator.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/OvxBasePointer.h"
#include "engine/core/RuntimeClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An object that writes what happens to it into a shared log, one token per
// step: "t" tick, "r" render, "p"/"e"/"b" preview/event/bubble handlers, "~"
// destructor, each followed by the object's name.
struct Probe : OvxBase {
    // The name is the character written after each token. A null log makes note write nothing,
    // which lets a Probe be used without a fixture.
    Probe(char name, std::string* log) : name(name), log(log) {}
    ~Probe() override { note('~'); }

    // The hook and the death flag run before the base tick, so an object marked dead here still
    // has its children ticked in this pass; the parent's walk then destroys it.
    void tick(double time, double dt) override
    {
        note('t');
        if (inTick)
            inTick();
        if (bDieInTick)
            bDead = true;
        OvxBase::tick(time, dt);
    }
    void render() override
    {
        note('r');
        OvxBase::render();
    }
    bool isHit() override { return bHit; }
    bool onPreviewEvent(Event& e) override { return handle('p', e, bTakePreview); }
    bool onEvent(Event& e) override { return handle('e', e, bTakeEvent); }
    bool onBubbleEvent(Event& e) override { return handle('b', e, bTakeBubble); }

    void note(char what)
    {
        if (log)
            *log += std::string{what, name, ' '};
    }
    // Keeps a copy of each event for later checks and returns the flag the test chose, which
    // decides whether routing stops at this handler.
    bool handle(char what, Event& e, bool take)
    {
        note(what);
        events.push_back(e);
        return take;
    }

    char name;
    std::string* log;
    bool bDieInTick = false;
    bool bHit = false;
    bool bTakePreview = false;
    bool bTakeEvent = false;
    bool bTakeBubble = false;
    std::function<void()> inTick; // run in the tick, before the children's
    std::vector<Event> events;
};

struct OvxBaseFixture : ::testing::Test {
    Ovx engine;
    std::string log;

    void SetUp() override { ovx = &engine; }
    void TearDown() override { ovx = nullptr; }

    // The Probe is allocated raw. With a parent, the parent owns it through addChild; without one,
    // the caller must delete it or wrap it.
    Probe* make(char name, OvxBase* parent = nullptr)
    {
        Probe* p = new Probe(name, &log);
        if (parent)
            parent->addChild(p);
        return p;
    }
    // Each link in the engine's list is a LiveLink whose object field points back at its owner.
    // Objects appear in construction order, as the first test expects.
    std::vector<OvxBase*> liveObjects()
    {
        std::vector<OvxBase*> out;
        for (ChildIterator it(&engine.liveObjects); !it.done; it.step())
            out.push_back(static_cast<OvxBase::LiveLink*>(it.current)->object);
        return out;
    }
};

} // namespace

// A default object is visible, enabled and at state 0, with a uid of -1 and no event handler.
// Destroying it unlinks it from the live list.
TEST_F(OvxBaseFixture, FreshObjectJoinsTheLiveListAndLeavesIt)
{
    auto a = std::make_unique<OvxBase>();
    auto b = std::make_unique<OvxBase>();
    EXPECT_TRUE(a->bVisible);
    EXPECT_FALSE(a->bSkipVisibility);
    EXPECT_FALSE(a->bDisabled);
    EXPECT_EQ(a->objectUID, -1);
    EXPECT_EQ(a->pEventHandler, nullptr);
    EXPECT_EQ(a->state, 0);
    EXPECT_EQ(a->getClass(), &OvxBase::classRecord);
    EXPECT_EQ(liveObjects(), (std::vector<OvxBase*>{a.get(), b.get()}));
    a.reset();
    EXPECT_EQ(liveObjects(), (std::vector<OvxBase*>{b.get()}));
}

TEST_F(OvxBaseFixture, ObjectsLiveWithoutAnEngineAndOutliveIt)
{
    // With no global engine, the new object's live link has no parent, and it must still be
    // destroyable later.
    ovx = nullptr;
    auto loose = std::make_unique<OvxBase>();
    EXPECT_EQ(loose->liveLink.parent, nullptr);

    auto engine2 = std::make_unique<Ovx>();
    ovx = engine2.get();
    auto survivor = std::make_unique<OvxBase>();
    EXPECT_EQ(survivor->liveLink.parent, &engine2->liveObjects);
    // Destroying the engine clears the global pointer and detaches every surviving object, so
    // their later destruction finds nothing to unlink from.
    engine2.reset();
    EXPECT_EQ(ovx, nullptr);
    EXPECT_EQ(survivor->liveLink.parent, nullptr);
    survivor.reset(); // must not touch the engine that is gone
    loose.reset();
}

// The expected log traces the walk. A ticks, its child x ticks, then A is destroyed with x; A's
// own token comes first because Probe's destructor body runs before the base tears down the
// children. Inactive B is skipped and stays, already-dead C is destroyed without a tick, and D
// ticks.
TEST_F(OvxBaseFixture, TickAndRenderWalkTheChildrenAndDestroyTheDead)
{
    OvxBase root;
    Probe* a = make('A', &root);
    Probe* b = make('B', &root);
    Probe* c = make('C', &root);
    Probe* d = make('D', &root);
    make('x', a);
    a->bDieInTick = true; // destroyed as soon as the walk leaves it
    b->bInactive = true;
    c->bDead = true;
    root.tick(0.0, 0.1);
    EXPECT_EQ(log, "tA tx ~A ~x ~C tD ");
    EXPECT_EQ(root.firstChild, b);
    EXPECT_EQ(b->next, d);

    log.clear();
    d->bDead = true;
    // Render also removes dead children, here D. Inactive B gives no render token, so render skips
    // inactive objects too.
    root.render();
    EXPECT_EQ(log, "~D ");
    EXPECT_EQ(root.countChildren(), 1);
}

// In a role's turn an object that joins a list while the list's walk is on
// has one tick in that turn: where the walk reaches it when it joined ahead
// of the walk, else at once after the tick it joined in.
TEST_F(OvxBaseFixture, AnObjectThatJoinsAListDuringItsWalkTicksOnceInTheListsOrder)
{
    struct Case {
        const char* what;
        std::function<void(OvxBase& list, Probe* joiner, Probe* last)> join;
        const char* ticks;
    };
    // D joins during A's tick. Joining at the end or before C puts D ahead of the walk, so it
    // ticks where the walk reaches it. Joining first puts D behind the walk, so it ticks right
    // after A.
    const Case cases[] = {
        {"at the end", [](OvxBase& l, Probe* j, Probe*) { l.addChild(j); }, "tA tB tC tD "},
        {"before the last", [](OvxBase& l, Probe* j, Probe* last) { l.insertChildBefore(j, last); }, "tA tB tD tC "},
        {"first, behind the walk", [](OvxBase& l, Probe* j, Probe*) { l.addChildFirst(j); }, "tA tD tB tC "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        FakeRole role;
        role.turn = 1;
        {
            OvxBase list;
            Probe* a = make('A', &list);
            Probe* b = make('B', &list);
            Probe* last = make('C', &list);
            Probe* joiner = make('D');
            // All four objects, joiner included, are registered with the role under id 0 before
            // the walk starts.
            for (OvxBase* o : {static_cast<OvxBase*>(a), static_cast<OvxBase*>(b), static_cast<OvxBase*>(last),
                               static_cast<OvxBase*>(joiner)})
                role.registerObject(o, 0);
            a->inTick = [&] { c.join(list, joiner, last); };
            list.tick(0.0, 0.1);
            EXPECT_EQ(log, c.ticks);
        }
        // Ending the list must destroy D as well, leaving the role with no registered objects.
        EXPECT_TRUE(role.objects.empty()) << "the list's end took its children with it";
    }
}

TEST_F(OvxBaseFixture, DestroyEndsTheChildrenLastFirstBeforeLeavingTheParent)
{
    OvxBase holder;
    Probe* p = make('P', &holder);
    for (char n : std::string("ABC"))
        make(n, p);
    // Records, at the moment it dies, whether P is still linked under its holder.
    struct Watch : OvxBase {
        std::string* log;
        Probe* owner;
        ~Watch() override { *log += owner->parent ? "owner-linked " : "owner-unlinked "; }
    };
    Watch* w = new Watch;
    w->log = &log;
    w->owner = p;
    p->addChildFirst(w);
    p->destroy();
    // P's own token comes first. Its children then die last-first, so Watch, added first, dies
    // last while P is still in holder; only after that does P leave holder and the live list.
    EXPECT_EQ(log, "~P ~C ~B ~A owner-linked ");
    EXPECT_EQ(holder.firstChild, nullptr);
    EXPECT_EQ(liveObjects(), (std::vector<OvxBase*>{&holder}));
}

TEST_F(OvxBaseFixture, DeleteChildrenDestroysThemLastFirst)
{
    std::unique_ptr<Probe> p(make('P'));
    for (char n : std::string("ABC"))
        make(n, p.get());
    // Destroys the children from the last one back to the first and leaves the list empty.
    p->deleteChildren();
    EXPECT_EQ(log, "~C ~B ~A ");
    EXPECT_EQ(p->firstChild, nullptr);
}

TEST_F(OvxBaseFixture, WeakReferencesClearWhenTheirTargetDies)
{
    OvxBase root;
    Probe* consumer = make('K', &root);
    // K's preview takes every event headed for its child h3, so h3 itself never sees its clearing
    // event.
    consumer->bTakePreview = true; // swallows its children's events
    Probe* h1 = make('1', &root);
    Probe* h2 = make('2', &root);
    Probe* h3 = make('3', consumer);
    Probe* target = make('T', &root);
    ObjectRef r1(h1), r2(h2), r3(h3);
    r1.set(target);
    r2.set(target);
    r3.set(target);
    // Setting the same target again does not duplicate the link; it moves r1 to the end of the
    // target's references list, so the order becomes r2, r3, r1.
    r1.set(target); // again: listed once, moved to the end
    EXPECT_EQ(target->references.countChildren(), 3);
    EXPECT_EQ(target->references.lastChild, &r1);
    EXPECT_EQ(log, "");

    // Each reference is cleared in list order and its holder gets an event. h2 handles its own,
    // h3's stops in K's preview, and h1's comes last; the target's destructor token precedes them
    // all.
    target->destroy();
    EXPECT_EQ(r1.target, nullptr);
    EXPECT_EQ(r2.target, nullptr);
    EXPECT_EQ(r3.target, nullptr);
    // r2 and r3 first (list order), then r1; h3's event ends in its parent's
    // preview.
    EXPECT_EQ(log, "~T e2 pK e1 ");
    for (Probe* h : {h1, h2}) {
        ASSERT_EQ(h->events.size(), 1u);
        const Event& e = h->events[0];
        EXPECT_EQ(e.type, EVENT_REFERENCE_CLEARED);
        EXPECT_EQ(e.target, h);
        EXPECT_EQ(e.source, h == h1 ? &r1 : &r2);
        // The clearing event is addressed to the holder, names the reference as its source and
        // uses the engine's input event root.
        EXPECT_EQ(e.eventRoot, engine.pInputEventRoot);
    }
    EXPECT_TRUE(h3->events.empty());
}

// An event fires only when a reference goes from a target to null. Setting null to null, or moving
// from one target to another, stays silent, and so does destroying a reference that is still set.
TEST_F(OvxBaseFixture, WeakReferenceEventsOnlyWhenASetReferenceBecomesNull)
{
    std::unique_ptr<Probe> holder(make('H'));
    std::unique_ptr<Probe> a(make('A')), b(make('B'));
    {
        ObjectRef r(holder.get());
        r.set(nullptr); // null to null: nothing
        r.set(a.get());
        r.set(b.get()); // moves, no event
        EXPECT_EQ(a->references.firstChild, nullptr);
        EXPECT_EQ(b->references.firstChild, &r);
        EXPECT_EQ(log, "");
        r.set(nullptr);
        EXPECT_EQ(log, "eH ");
        EXPECT_EQ(b->references.firstChild, nullptr);

        log.clear();
        r.set(a.get());
    } // a reference that ends while set leaves the list quietly
    EXPECT_EQ(log, "");
    EXPECT_EQ(a->references.firstChild, nullptr);

    // A reference without a holder clears silently.
    ObjectRef orphan(nullptr);
    orphan.set(a.get());
    a.reset();
    EXPECT_EQ(orphan.target, nullptr);
    EXPECT_EQ(log, "~A ");
}

// The holder's reference reports to the holder itself, and the holder passes the clearing event on
// to its pEventHandler, which logs "eh".
TEST_F(OvxBaseFixture, RefHolderIsToldWhenItsObjectDies)
{
    Probe* handler = make('h');
    std::unique_ptr<Probe> target(make('T'));
    ObjectRefHolder entry(target.get());
    entry.pEventHandler = handler;
    EXPECT_EQ(entry.getClass(), &OvxBase::classRecord);
    EXPECT_EQ(entry.ref.holder, &entry);
    target.reset();
    EXPECT_EQ(entry.ref.target, nullptr);
    EXPECT_EQ(log, "~T eh ");
    delete handler;
}

// Routing runs the preview step from the root down to the target's parent, then the target's
// onEvent, then the bubble step from the parent back up to the root, stopping at the first handler
// that returns true. A disabled ancestor stops the preview and counts as consumed, while a
// disabled target only loses its own onEvent.
TEST_F(OvxBaseFixture, EventsPreviewDownHandleAndBubbleUp)
{
    struct Case {
        const char* name;
        char disabled;  // which object is disabled, 0: none
        char consumer;  // which handler consumes, as "p"/"e"/"b" + object
        const char* consumerStep;
        const char* expectedLog;
        bool consumed;
    };
    const Case cases[] = {
        {"nobody takes it", 0, 0, "", "pR pM eL bM bR ", false},
        {"root preview takes it", 0, 'R', "p", "pR ", true},
        {"parent preview takes it", 0, 'M', "p", "pR pM ", true},
        {"target takes it", 0, 'L', "e", "pR pM eL ", true},
        {"parent bubble takes it", 0, 'M', "b", "pR pM eL bM ", true},
        {"root bubble takes it", 0, 'R', "b", "pR pM eL bM bR ", true},
        {"disabled parent swallows the preview", 'M', 0, "", "", true},
        {"disabled root swallows the preview", 'R', 0, "", "", true},
        {"disabled target skips only itself", 'L', 0, "", "pR pM bM bR ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        std::unique_ptr<Probe> root(make('R'));
        Probe* mid = make('M', root.get());
        Probe* leaf = make('L', mid);
        // Each case sets exactly one disabled object and at most one consuming handler, chosen by
        // name and step letter.
        for (Probe* p : {root.get(), mid, leaf}) {
            p->bDisabled = p->name == c.disabled;
            p->bTakePreview = p->name == c.consumer && c.consumerStep[0] == 'p';
            p->bTakeEvent = p->name == c.consumer && c.consumerStep[0] == 'e';
            p->bTakeBubble = p->name == c.consumer && c.consumerStep[0] == 'b';
        }
        Event e;
        e.type = 4;
        e.target = leaf;
        EXPECT_EQ(OvxBase::routeEvent(e), c.consumed);
        EXPECT_EQ(log, c.expectedLog);
        log.clear();
    }
}

// When the target is a root, it only gets onEvent, because there is no ancestor to preview or
// bubble through.
TEST_F(OvxBaseFixture, EventRoutingEdges)
{
    std::unique_ptr<Probe> root(make('R'));
    Probe* mid = make('M', root.get());
    Event e;
    e.target = root.get();
    EXPECT_FALSE(OvxBase::routeEvent(e));
    EXPECT_EQ(log, "eR ") << "a root has no preview or bubble";

    log.clear();
    mid->bDisabled = true;
    // The bubble stops at a disabled object, returns false and calls no handler.
    EXPECT_FALSE(mid->bubbleEvent(e)) << "a disabled object stops the bubble";
    EXPECT_EQ(log, "");

    // Handlers forward to the event handler.
    OvxBase plain;
    plain.pEventHandler = mid;
    // A plain OvxBase's handler forwards to its pEventHandler, so M logs the event.
    EXPECT_FALSE(plain.onEvent(e));
    EXPECT_EQ(log, "eM ");
    Event none;
    EXPECT_FALSE(OvxBase::routeEvent(none));

    // A plain list head above an object is no part of the routing.
    BasicLink head;
    OvxBase* loose = new OvxBase;
    head.addChild(loose);
    EXPECT_EQ(loose->getParentObject(), nullptr);
}

// findHit searches from the topmost object down: later children lie above earlier ones, and a
// child lies above its parent. skip counts hits to pass over, and a disabled object hides its
// whole subtree. With nothing disabled, skip 0 finds 1, skip 1 finds B, skip 2 finds A and skip 3
// finds nothing. Disabling B hides B and 1, so A comes first. The root itself never hits.
TEST_F(OvxBaseFixture, FindHitCountsFromTheTop)
{
    // R holds A (below) and B (above); B holds B1 (above B). The hidden
    // children D (dead) and I (inactive) are on top but never hit.
    auto build = [this](char disabled) {
        Probe* r = make('R');
        Probe* a = make('A', r);
        Probe* b = make('B', r);
        Probe* b1 = make('1', b);
        Probe* d = make('D', r);
        Probe* i = make('I', r);
        for (Probe* p : {r, a, b, b1, d, i}) {
            // Every object except the root reports a hit, so the order of the search alone decides
            // the result.
            p->bHit = p != r;
            p->bDisabled = p->name == disabled;
        }
        d->bDead = true;
        i->bInactive = true;
        return std::unique_ptr<Probe>(r);
    };
    struct Case {
        char disabled;
        int skip;
        char expected; // 0: null
    };
    const Case cases[] = {
        {0, 0, '1'}, {0, 1, 'B'}, {0, 2, 'A'}, {0, 3, 0}, {'B', 0, 'A'}, {'B', 1, 0}, {'R', 0, 0}, {'1', 0, 'B'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disabled " << (c.disabled ? c.disabled : '-') << " skip " << c.skip);
        auto r = build(c.disabled);
        int skip = c.skip;
        OvxBase* hit = r->findHit(skip);
        EXPECT_EQ(hit ? static_cast<Probe*>(hit)->name : 0, c.expected);
    }
}

TEST_F(OvxBaseFixture, AncestorOfKindFollowsTheClassChain)
{
    OvxBase root;
    OvxBasePointer* pointer = new OvxBasePointer;
    root.addChild(pointer);
    OvxBase* leaf = pointer->addChild(new OvxBase);
    EXPECT_EQ(pointer->getClass(), &OvxBasePointer::classRecord);
    EXPECT_EQ(pointer->pObject, nullptr);
    // The search starts at the object itself and matches subclasses, so asking for a base class
    // such as OvxBase or BasicLink returns leaf. A root that is not an OvxBasePointer yields null.
    EXPECT_EQ(leaf->findAncestorOfKind(&OvxBasePointer::classRecord), pointer);
    EXPECT_EQ(leaf->findAncestorOfKind(&OvxBase::classRecord), leaf);
    EXPECT_EQ(leaf->findAncestorOfKind(&BasicLink::classRecord), leaf);
    EXPECT_EQ(root.findAncestorOfKind(&OvxBasePointer::classRecord), nullptr);

    // The class record's create builds a fresh instance whose runtime class is the record it came
    // from.
    std::unique_ptr<RuntimeObject> made(OvxBasePointer::classRecord.create());
    EXPECT_EQ(made->getClass(), &OvxBasePointer::classRecord);
}
