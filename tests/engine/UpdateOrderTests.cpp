/*
 * Checks the order in which a World runs its components and services, and how its active state and
 * its lists by type follow changes. Probe components and services write a short mark into a shared
 * log in each pass, and the tests compare that log with one computed from the declared orders. A
 * log must exist before the frame runs, because the probes write to it through plain pointers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/loop/World.h"

using namespace engine;

namespace {

// "<pass><order>", appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "F" + text.
std::string Place(char pass, int order) { return std::string(1, pass).append(std::to_string(order)); }

// Every pass hook appends "<pass><order>" to the log, so a run reads as the sequence of places.
struct Placed : Component {
    // Keeps only the address of the log, so the log has to outlive the component. The tests
    // declare it before the World, which makes it the later of the two to be destroyed.
    Placed(int order, std::vector<std::string>& log) : order_(order), log_(&log) {}
    int UpdateOrder() const override { return order_; }
    void FixedUpdate() override { log_->push_back(Place('F', order_)); }
    void Update() override { log_->push_back(Place('U', order_)); }
    void LateUpdate() override { log_->push_back(Place('L', order_)); }
    int order_;
    std::vector<std::string>* log_;
};

// A service with a declared place; FixedStep logs it.
template <int Order>
struct Service : WorldSystem {
    explicit Service(World&) {}
    int UpdateOrder() const override { return Order; }
    void FixedStep(float) override { log->push_back(Place('S', Order)); }
    // Static because the World constructs the service itself and passes only a World&. Each Order
    // is a separate type with its own pointer, and each must be set before the first fixed step
    // uses it.
    static inline std::vector<std::string>* log = nullptr;
};

// Sorts the numbers, not the text, so 200 comes before 1100. A whole pass finishes before the next
// begins: {20, 10} gives F10, F20, U10, U20, L10, L20.
std::vector<std::string> Expected(std::vector<int> orders) {
    std::sort(orders.begin(), orders.end());
    std::vector<std::string> out;
    for (char pass : {'F', 'U', 'L'})
        for (int o : orders) out.push_back(pass + std::to_string(o));
    return out;
}

// Drops entries marked S, the services' steps, and keeps the components' order. Reading the first
// character is fine because Place writes at least the pass letter.
std::vector<std::string> Passes(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& e : log)
        if (e[0] != 'S') out.push_back(e);
    return out;
}

}  // namespace

TEST(UpdateOrder, everyCreationOrderRunsInTheDeclaredOrder) {
    const std::vector<int> orders = {100000, 100, 1100, 200, 0, 1000, -5, 300, 2100};
    // The fixed seed makes the shuffles repeatable, so a failing round can be run again.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 12; ++round) {
        std::vector<int> created = orders;
        std::shuffle(created.begin(), created.end(), shuffle);
        std::vector<std::string> log;
        World w;
        w.BuildScene("shuffled", [&](Scene& s) {
            // Some on one object, some on objects of their own under a shared parent.
            Object* root = s.CreateObject("root");
            for (size_t i = 0; i < created.size(); ++i) {
                // Odd positions share the root and even ones get a child object each, so the order
                // must hold both within one object and across objects.
                Object* o = i % 2 ? root : s.CreateObject("o", &root->transform());
                o->AddComponent<Placed>(created[i], log);
            }
        });
        // A frame of exactly one fixed step gives a single FixedUpdate per component, which is
        // what Expected assumes.
        w.Frame(Time::kFixedStep);
        EXPECT_EQ(Passes(log), Expected(orders)) << "round " << round;
    }
}

TEST(UpdateOrder, equalPlacesKeepCreationOrderAndAComponentBackFromDisabledRejoinsItsPlace) {
    std::vector<std::string> log;
    World w;
    std::vector<Placed*> c;
    std::vector<Object*> objects;
    w.BuildScene("s", [&](Scene& s) {
        // The declared orders differ from the creation order, so c[0] has 20, c[1] has 10 and c[2]
        // has 30.
        for (int order : {20, 10, 30}) {
            objects.push_back(s.CreateObject("o"));
            c.push_back(objects.back()->AddComponent<Placed>(order, log));
        }
    });
    // Runs once with everything active, then clears the log, so that what follows concerns
    // components that were already in the running order.
    w.Frame(Time::kFixedStep);
    log.clear();

    c[1]->SetEnabled(false);       // 10
    objects[0]->SetActive(false);  // 20
    w.Frame(Time::kFixedStep);
    EXPECT_EQ(Passes(log), Expected({30}));

    log.clear();
    // The one with order 20 comes back first, yet 10 must still run before it: returning
    // components go to their declared place, not to the end.
    objects[0]->SetActive(true);
    c[1]->SetEnabled(true);
    w.Frame(Time::kFixedStep);
    EXPECT_EQ(Passes(log), Expected({10, 20, 30}));

    // Hidden by an ancestor, then shown again by it.
    log.clear();
    Object* parent = w.CreateObject("parent");
    // The component with order 30 keeps its own enabled and active flags here; only the parent
    // takes it out of the passes and brings it back.
    objects[2]->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    w.Frame(Time::kFixedStep);
    EXPECT_EQ(Passes(log), Expected({10, 20}));
    log.clear();
    parent->SetActive(true);
    w.Frame(Time::kFixedStep);
    EXPECT_EQ(Passes(log), Expected({10, 20, 30}));
}

TEST(UpdateOrder, servicesRunInTheirDeclaredOrderWhateverOrderTheyAreFirstUsed) {
    std::vector<std::string> log;
    Service<3>::log = Service<1>::log = Service<2>::log = &log;
    World w;
    // First used in the order 3, 1, 2, yet the log must read 1, 2, 3. No components exist, so the
    // log holds nothing but service entries.
    w.System<Service<3>>();
    w.System<Service<1>>();
    w.System<Service<2>>();
    w.Frame(Time::kFixedStep);
    EXPECT_EQ(log, (std::vector<std::string>{"S1", "S2", "S3"}));
}

TEST(ActiveInHierarchy, followsEveryAncestorThroughReparentingAndActivation) {
    World w;
    Object* a = w.CreateObject("a");
    Object* b = w.CreateObject("b", &a->transform());
    Object* c = w.CreateObject("c", &b->transform());
    Object* other = w.CreateObject("other");
    EXPECT_TRUE(c->activeInHierarchy());
    // An object counts as active only if it and all its ancestors are. The own flag of c is not
    // touched in this test, so each change in its answer comes from a flag above it or from a new
    // parent.
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy());
    c->transform().SetParent(&other->transform());  // out from under the inactive branch
    EXPECT_TRUE(c->activeInHierarchy());
    other->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    // Without a parent only its own flag counts, so c is active again although other stays off.
    c->transform().SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    a->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    b->SetActive(false);
    // Moving under an inactive parent must take effect at once, just as moving out from under one
    // did above.
    c->transform().SetParent(&b->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    b->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST(ComponentsOfType, listsEachKindInCreationOrderAsComponentsComeAndGo) {
    struct Kind : Component {};
    // Derives from Kind, so it must appear in the list for Kind as well as in its own.
    struct Special : Kind {};
    struct Other : Component {};
    World w;
    Object* o = w.CreateObject("o");
    Kind* first = o->AddComponent<Kind>();
    o->AddComponent<Other>();
    EXPECT_EQ(w.ComponentsOfType<Kind>().size(), 1u);  // the list starts here, from what exists
    // Added after the list for Kind was first asked for, so the list has to take in newcomers, in
    // the order they are created.
    Special* second = w.CreateObject("p")->AddComponent<Special>();
    Object* doomed = w.CreateObject("q");
    doomed->AddComponent<Kind>();
    std::vector<Kind*> seen;
    for (Kind* k : w.ComponentsOfType<Kind>()) seen.push_back(k);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], first);
    EXPECT_EQ(seen[1], second);
    w.Destroy(doomed);
    // Lets the destruction complete before counting again. Kind then has first and second left,
    // and the Special and Other lists, asked for here for the first time, must still find what was
    // created earlier.
    w.Frame(0.0f);
    EXPECT_EQ(w.ComponentsOfType<Kind>().size(), 2u);
    EXPECT_EQ(w.ComponentsOfType<Special>().size(), 1u);
    EXPECT_EQ(w.ComponentsOfType<Other>().size(), 1u);
}
