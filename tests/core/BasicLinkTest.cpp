/*
 * Tests the intrusive child list of BasicLink and the ChildIterator walk over it. Node appends its
 * name to a shared log when destroyed, so tests can see which nodes died and in what order. Tree
 * builds a parent with lettered children from a layout string, and each order() call checks that
 * forward and backward links agree. Table-driven cases cover removal at each position, the three
 * insertion calls, and the iterator flags for dead, inactive and backwards walks. Single cases
 * cover deletion during a walk, recursive deletion of a parent and the random-child draw under a
 * fixed seed.
 */
#include "engine/core/BasicLink.h"
#include "engine/core/ChildIterator.h"
#include "engine/core/PrivateRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Destructors append the node's name to the log, and "!" when the node is
// still linked at that point.
struct Node : BasicLink {
    // bMarkLinked makes the destructor also report whether parent was still set, which the
    // parent-deletion test reads.
    Node(char name, std::string* log, bool bMarkLinked = false) : name(name), log(log), bMarkLinked(bMarkLinked) {}
    ~Node() override
    {
        // Nodes built without a log record nothing when destroyed.
        if (!log)
            return;
        *log += name;
        if (bMarkLinked && parent)
            *log += '!';
    }
    char name;
    std::string* log;
    bool bMarkLinked;
};

struct Tree {
    std::string log;
    BasicLink owner;
    std::vector<Node*> nodes;

    // One child per letter, in order; '-' marks the next one dead, '~' inactive.
    explicit Tree(const std::string& layout)
    {
        // Both marks apply only to the next letter and are cleared after it, so "-A~BC" makes A
        // dead, B inactive and C plain.
        bool dead = false, inactive = false;
        for (char c : layout) {
            if (c == '-') {
                dead = true;
            } else if (c == '~') {
                inactive = true;
            } else {
                Node* n = new Node(c, &log);
                n->bDead = dead;
                n->bInactive = inactive;
                dead = inactive = false;
                owner.addChild(n);
                nodes.push_back(n);
            }
        }
    }
    // Deletes whatever is still linked under owner, which appends those children's names to log;
    // nodes a test already removed and deleted are not reached.
    ~Tree() { owner.deleteAllChildren(); }

    // Linear search by name; returns null when no node has that name.
    Node* operator[](char name)
    {
        for (Node* n : nodes)
            if (n->name == name)
                return n;
        return nullptr;
    }
    // Forward order; fails the test when the backward links disagree.
    std::string order()
    {
        // Walks forward checking each child's parent and prev link, then backward from lastChild,
        // inserting at the front, so a broken next or prev chain shows up as fwd and bwd
        // differing.
        std::string fwd, bwd;
        BasicLink* last = nullptr;
        for (BasicLink* c = owner.firstChild; c; c = c->next) {
            EXPECT_EQ(c->parent, &owner);
            EXPECT_EQ(c->prev, last);
            fwd += static_cast<Node*>(c)->name;
            last = c;
        }
        EXPECT_EQ(owner.lastChild, last);
        for (BasicLink* c = owner.lastChild; c; c = c->prev)
            bwd.insert(bwd.begin(), static_cast<Node*>(c)->name);
        EXPECT_EQ(fwd, bwd);
        return fwd;
    }
    std::string walk(int flags)
    {
        std::string out;
        // Collects only the names the iterator yields; nodes the flags cause to be destroyed show
        // up in log instead.
        for (ChildIterator it(&owner, flags); !it.done; it.step())
            out += static_cast<Node*>(it.current)->name;
        return out;
    }
};

} // namespace

TEST(BasicLinkTest, RemoveKeepsTheEndsAndLinks)
{
    struct Case {
        const char* children;
        char removed;
        const char* after;
    };
    const Case cases[] = {
        {"A", 'A', ""}, {"ABC", 'A', "BC"}, {"ABC", 'B', "AC"}, {"ABC", 'C', "AB"}, {"AB", 'B', "A"}, {"AB", 'A', "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.children) + " without " + c.removed);
        Tree t(c.children);
        Node* n = t[c.removed];
        t.owner.removeChild(n);
        EXPECT_EQ(n->parent, nullptr);
        EXPECT_EQ(t.order(), c.after);
        // Removing the only child must leave both ends of owner null.
        if (t.order().empty()) {
            EXPECT_EQ(t.owner.firstChild, nullptr);
            EXPECT_EQ(t.owner.lastChild, nullptr);
        }
        // n is already unlinked, so deleting it logs only its own name and the tree destructor
        // never reaches it.
        delete n;
        EXPECT_EQ(t.log, std::string{c.removed});
    }
}

TEST(BasicLinkTest, InsertionsLinkAtTheRightPlace)
{
    enum Op { ADD, ADD_FIRST, INSERT_BEFORE };
    struct Case {
        const char* children;
        Op op;
        char before; // 0: null
        const char* after;
    };
    const Case cases[] = {
        {"", ADD, 0, "X"},
        {"AB", ADD, 0, "ABX"},
        {"", ADD_FIRST, 0, "X"},
        {"AB", ADD_FIRST, 0, "XAB"},
        {"", INSERT_BEFORE, 0, "X"},
        {"AB", INSERT_BEFORE, 'A', "XAB"},
        {"AB", INSERT_BEFORE, 'B', "AXB"},
        {"ABC", INSERT_BEFORE, 'C', "ABXC"},
        // Before nothing is at the end, not a null dereference.
        {"AB", INSERT_BEFORE, 0, "ABX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.children) + " op " + std::to_string(c.op) + " before " +
                     (c.before ? std::string{c.before} : "null"));
        Tree t(c.children);
        Node* x = new Node('X', &t.log);
        // Self-pointing links stand for leftovers from an earlier list; each insert call must
        // overwrite both prev and next.
        x->prev = x->next = x; // stale links from an earlier list must not matter
        if (c.op == ADD)
            EXPECT_EQ(t.owner.addChild(x), x);
        else if (c.op == ADD_FIRST)
            t.owner.addChildFirst(x);
        else
            t.owner.insertChildBefore(x, c.before ? t[c.before] : nullptr);
        // Recorded only so t[...] can find it; the tree destructor deletes it through owner like
        // the rest.
        t.nodes.push_back(x);
        EXPECT_EQ(t.order(), c.after);
    }
}

TEST(BasicLinkTest, WalksSkipDeadAndInactiveByFlag)
{
    using CI = ChildIterator;
    struct Case {
        const char* children;
        int flags;
        const char* yielded;
        const char* left; // children afterwards
        const char* destroyed;
    };
    // Each case gives layout, flags, names yielded, children left linked and names destroyed. For
    // "-A~BC" with DESTROY_DEAD, A is deleted during the walk, and B is skipped unless
    // INCLUDE_INACTIVE is set, so BC remain.
    const Case cases[] = {
        {"-A~BC", 0, "C", "ABC", ""},
        {"-A~BC", CI::INCLUDE_INACTIVE, "BC", "ABC", ""},
        {"-A~BC", CI::DESTROY_DEAD, "C", "BC", "A"},
        {"-A~BC", CI::DESTROY_DEAD | CI::INCLUDE_INACTIVE, "BC", "BC", "A"},
        {"ABC", CI::BACKWARDS, "CBA", "ABC", ""},
        {"-A~BC", CI::BACKWARDS | CI::INCLUDE_INACTIVE, "CB", "ABC", ""},
        {"A~B-C", CI::BACKWARDS | CI::DESTROY_DEAD, "A", "AB", "C"},
        {"-A-B-C", CI::DESTROY_DEAD, "", "", "ABC"},
        {"-A-B-C", 0, "", "ABC", ""},
        {"", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.children) + " flags " + std::to_string(c.flags));
        Tree t(c.children);
        EXPECT_EQ(t.walk(c.flags), c.yielded);
        EXPECT_EQ(t.order(), c.left);
        EXPECT_EQ(t.log, c.destroyed);
        // countChildren must match the length of the surviving list.
        EXPECT_EQ(t.owner.countChildren(), static_cast<int>(std::string(c.left).size()));
    }
}

TEST(BasicLinkTest, ChildMarkedDeadInItsTurnIsDestroyedBeforeTheNextIsYielded)
{
    Tree t("ABC");
    std::string seen;
    for (ChildIterator it(&t.owner, ChildIterator::DESTROY_DEAD); !it.done; it.step()) {
        Node* n = static_cast<Node*>(it.current);
        seen += n->name;
        seen += '[' + t.log + ']';
        if (n->name == 'B')
            n->bDead = true;
    }
    // B is marked dead while it is current, so the step past it destroys it: the log is still
    // empty when A and B are seen and holds B by the time C is seen.
    EXPECT_EQ(seen, "A[]B[]C[B]");
    EXPECT_EQ(t.order(), "AC");
}

TEST(BasicLinkTest, PlainWalkToleratesDeletingTheYieldedChild)
{
    Tree t("ABC");
    std::string seen;
    // The body deletes each yielded node, and the walk still reaches all three, so the step after
    // a node does not depend on that node still existing.
    for (ChildIterator it(&t.owner); !it.done; it.step()) {
        Node* n = static_cast<Node*>(it.current);
        seen += n->name;
        delete n;
    }
    // Drops the now dangling lookup pointers; owner's list is already empty, so the tree
    // destructor deletes nothing.
    t.nodes.clear();
    EXPECT_EQ(seen, "ABC");
    EXPECT_EQ(t.log, "ABC");
    EXPECT_EQ(t.order(), "");
}

TEST(BasicLinkTest, DeletingAParentDeletesItsChildrenLastFirstUnlinked)
{
    std::string log;
    // Every node here sets bMarkLinked, so a '!' marks a node whose parent was still set when its
    // destructor body ran.
    Node* root = new Node('R', &log, true);
    BasicLink holder;
    holder.addChild(root);
    for (char c : std::string("ABC"))
        root->addChild(new Node(c, &log, true));
    // a is a grandchild under A, to show that deletion recurses below the first level.
    root->firstChild->addChild(new Node('a', &log, true));
    delete root;
    // The root is deleted while linked; its children C, B, A are each
    // unlinked before their destructor runs (a after its parent A's body).
    EXPECT_EQ(log, "R!CBAa");
    // Deleting root also unlinked it from holder, leaving both ends of holder null.
    EXPECT_EQ(holder.firstChild, nullptr);
    EXPECT_EQ(holder.lastChild, nullptr);
}

TEST(BasicLinkTest, RandomChildDrawsOnlyAmongSeveral)
{
    struct Case {
        const char* children;
        uint32_t seed;
        char expected; // 0: null
        bool draws;
    };
    // Each case gives the seed, the child expected and whether a number is drawn; with fewer than
    // two children no draw happens.
    const Case cases[] = {
        {"", 1234, 0, false},
        {"A", 1234, 'A', false},
        // 0 -> 0x00269EC3: 0x0026 = 38, 38 mod 3 = 2.
        {"ABC", 0, 'C', true},
        // 0x80000000 -> 0x80269EC3: all 16 bits, 0x8026 = 32806, mod 3 = 1
        // (15 bits would give 2).
        {"ABC", 0x80000000u, 'B', true},
        {"AB", 0, 'A', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        Tree t(c.children);
        privateRandomSeed = c.seed;
        BasicLink* r = t.owner.getRandomChild();
        EXPECT_EQ(r ? static_cast<Node*>(r)->name : 0, c.expected);
        // A draw advances the seed by exactly one step of seed * 214013 + 2531011, wrapping at 32
        // bits; without a draw the seed is unchanged.
        EXPECT_EQ(privateRandomSeed, c.draws ? c.seed * 214013u + 2531011u : c.seed);
    }
}
