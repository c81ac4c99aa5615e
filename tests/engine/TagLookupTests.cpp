/*
 * Checks that World::FindWithTag stays correct although it remembers its answers, both found
 * objects and misses. Each step looks a tag up, changes something the answer depends on, and looks
 * it up again. Tags, activation, parents and destruction can each change the result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/loop/World.h"

using namespace engine;

// Each case looks the tag up (so the answer is remembered), makes one change, and checks that the
// next lookup sees it.
TEST(TagLookup, everyChangeALookupDependsOnIsSeenByTheNextLookup) {
    struct Case {
        const char* what;
        std::function<void(World&, Object* first, Object* second, Object* parent)> change;
        int expected;  // 0 none, 1 first, 2 second
    };
    // The object created first wins while both qualify, so disqualifying it should bring up the
    // second. No frame runs between the change and the lookup, so even a destroyed object must be
    // passed over at once.
    const Case cases[] = {
        {"the first loses its tag", [](World&, Object* a, Object*, Object*) { a->tag = "Other"; }, 2},
        {"the first is hidden", [](World&, Object* a, Object*, Object*) { a->SetActive(false); }, 2},
        {"the first goes under a hidden parent",
         [](World&, Object* a, Object*, Object* p) { a->transform().SetParent(&p->transform()); }, 2},
        {"the first is destroyed", [](World& w, Object* a, Object*, Object*) { w.Destroy(a); }, 2},
        {"both lose it", [](World&, Object* a, Object* b, Object*) { a->tag = b->tag = "Other"; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // Hidden from the start and without the tag, it affects the lookup only in the case that
        // moves first under it.
        Object* parent = w.CreateObject("parent");
        parent->SetActive(false);
        Object* first = w.CreateObject("first");
        Object* second = w.CreateObject("second");
        first->tag = "Moto";
        second->tag = "Moto";
        // Asserted because the case proves nothing unless first is the remembered answer.
        ASSERT_EQ(w.FindWithTag("Moto"), first);
        c.change(w, first, second, parent);
        Object* want = c.expected == 1 ? first : (c.expected == 2 ? second : nullptr);
        EXPECT_EQ(w.FindWithTag("Moto"), want);
    }
}

TEST(TagLookup, aMissIsForgottenWhenAnObjectTakesTheTagOrComesBackIntoView) {
    World w;
    EXPECT_EQ(w.FindWithTag("Person"), nullptr);
    Object* p = w.CreateObject("p");
    // Creating an object without the tag leaves the miss in place; only setting the tag turns it
    // into a hit.
    EXPECT_EQ(w.FindWithTag("Person"), nullptr);
    p->tag = "Person";
    EXPECT_EQ(w.FindWithTag("Person"), p);
    p->SetActive(false);
    EXPECT_EQ(w.FindWithTag("Person"), nullptr);
    p->SetActive(true);
    EXPECT_EQ(w.FindWithTag("Person"), p);
}
