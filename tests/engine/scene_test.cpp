// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The scene graph and the component life cycle, through the real frame loop.
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::HeadlessGame;

namespace {

// Components log their hooks into this shared list while a headless game runs real frames, and the
// tests compare the list or the components' counters with what the life cycle promises. Some hooks
// run inside the call that causes them, such as adding a component or activating an object, while
// start and the updates wait for the next frame and destruction for its end. The later tests leave
// the log alone: they count the frame calls of classes with different hooks, and check transforms
// against poses worked out by hand or from the parent chain.
std::vector<std::string> lifecycle;

// Logs each hook under its label, but update and lateUpdate only on their first call, so the log
// stays the same length however many frames run. The counters still count every call, and
// fixedUpdate is only counted.
class Recorder : public Cloneable<Recorder> {
public:
    std::string label = "r";
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    GameObject* target = nullptr;  // remapped when cloned

protected:
    void awake() override { lifecycle.push_back(label + ".awake"); }
    void onEnable() override { lifecycle.push_back(label + ".enable"); }
    void start() override { lifecycle.push_back(label + ".start"); }
    void update() override {
        if (updates++ == 0) lifecycle.push_back(label + ".update");
    }
    void fixedUpdate() override { ++fixedUpdates; }
    void lateUpdate() override {
        if (lateUpdates++ == 0) lifecycle.push_back(label + ".late");
    }
    void onDisable() override { lifecycle.push_back(label + ".disable"); }
    void onDestroy() override { lifecycle.push_back(label + ".destroy"); }
    // Without this the clone would go on pointing at the child of the original.
    void onCloned(const CloneMap& map) override { target = map.map(target); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global and outlives each test, so entries of an earlier one have to go first.
    void SetUp() override { lifecycle.clear(); }
    HeadlessGame game;
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    auto* object = game.world().createObject("A");
    auto* r = object->addComponent<Recorder>();
    // Both hooks have run by the time addComponent returns. The start hook waits for the first
    // frame.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"r.awake", "r.enable"}));
    game.frames(1);
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update", "r.late"}));

    r->setEnabled(false);
    game.frames(3);
    EXPECT_EQ(r->updates, 1);
    r->setEnabled(true);
    game.world().destroy(object);
    EXPECT_EQ(game.world().find("A"), object) << "destruction waits for the end of the frame";
    game.frames(1);
    EXPECT_EQ(game.world().find("A"), nullptr);
    // The destroy hook is the very last entry, so a disable, if logged, comes before it.
    EXPECT_EQ(lifecycle.back(), "r.destroy");
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivatedAndParentsGateChildren) {
    auto* parent = game.world().createObject("Parent");
    parent->setActive(false);
    auto* child = game.world().createObject("Child", &parent->transform());
    auto* r = child->addComponent<Recorder>();
    // Two whole frames under an inactive parent call no hook, not even awake. The child's own flag
    // stays true throughout; only the state combined with its parents is false.
    game.frames(2);
    EXPECT_TRUE(lifecycle.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    // The postponed awake and enable run inside this call, before any frame.
    parent->setActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"r.awake", "r.enable"}));
    game.frames(1);
    EXPECT_EQ(r->updates, 1);

    // Switching the parent off disables the child's components at once, so the log can be checked
    // without a frame.
    parent->setActive(false);
    EXPECT_EQ(lifecycle.back(), "r.disable");
    game.frames(5);
    EXPECT_EQ(r->updates, 1);
    EXPECT_EQ(game.world().findFirstOfType<Recorder>(), nullptr) << "inactive objects are not found";
}

TEST_F(LifecycleTest, FixedStepsFollowGameTime) {
    auto* r = game.world().createObject("A")->addComponent<Recorder>();
    game.seconds(1.0);
    // 1 s divided into 0.02 s steps gives 50.
    EXPECT_EQ(r->fixedUpdates, 50);  // 0.02 s steps
    game.engine().clock().setTimeScale(0);
    game.seconds(1.0);
    EXPECT_EQ(r->fixedUpdates, 50) << "paused: no physics steps";
    game.engine().clock().setTimeScale(0.5f);
    // The time passed here is unscaled: at half speed 1 s gives 0.5 s of game time, so 25 more
    // steps make 75. The tolerance of one allows for a step falling on either side of the end.
    game.seconds(1.0);
    EXPECT_NEAR(r->fixedUpdates, 75, 1);
}

TEST_F(LifecycleTest, TemplatesCloneWithReferencesIntoTheCopy) {
    auto* prefab = game.world().activeScene().createTemplate("Coin");
    auto* spin = game.world().activeScene().createObject("Spin", &prefab->transform());
    auto* r = prefab->addComponent<Recorder>();
    r->label = "coin";
    // Points inside the template, so the clone must end up with its own copy of this child.
    r->target = spin;
    game.frames(1);
    EXPECT_TRUE(lifecycle.empty()) << "templates never wake";
    EXPECT_EQ(game.world().find("Coin"), nullptr);

    GameObject* clone = game.world().instantiate(*prefab, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(clone->activeInHierarchy());
    auto* copy = clone->getComponent<Recorder>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->label, "coin");
    EXPECT_EQ(copy->target, &clone->transform().child(0)->gameObject());
    EXPECT_EQ(clone->transform().position(), glm::vec3(1, 2, 3));
    // The label in these entries shows that fields are copied before awake runs, and that both
    // hooks run inside instantiate.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"coin.awake", "coin.enable"}));
}

TEST_F(LifecycleTest, RefTurnsNullWhenItsObjectIsDestroyed) {
    auto* object = game.world().createObject("A");
    Ref<GameObject> ref(object);
    Ref<Recorder> component(object->addComponent<Recorder>());
    game.world().destroy(object);
    // Destruction is only queued, so the reference holds until the frame ends.
    EXPECT_TRUE(ref);
    game.frames(1);
    EXPECT_FALSE(ref);
    // The component goes with its object, and references to it turn null as well.
    EXPECT_FALSE(component);
}

// A class that has only some of the frame calls (itself or through its base) gets exactly those,
// every frame, in order with everything else, also when cloned, switched off and on, or when
// others come and go around it.
class OnlyUpdate : public Cloneable<OnlyUpdate> {
public:
    int updates = 0;

protected:
    void update() override { ++updates; }
};
// Names its base as the second argument of Cloneable, and so inherits update and its counter. It
// must get both calls, one of them only through the base.
class AlsoLate : public Cloneable<AlsoLate, OnlyUpdate> {
public:
    int lateUpdates = 0;

protected:
    void lateUpdate() override { ++lateUpdates; }
};
class OnlyFixed : public Cloneable<OnlyFixed> {
public:
    int fixedUpdates = 0;

protected:
    void fixedUpdate() override { ++fixedUpdates; }
};
class Silent : public Cloneable<Silent> {};

TEST(FrameCallsTest, EachComponentGetsTheCallsItsClassHas) {
    // The frame time equals the fixed step, so fixed updates can be compared with the frame count
    // directly.
    HeadlessGame game({.frameTime = 0.02f});  // one fixed step a frame
    auto* holder = game.world().createObject("Holder");
    for (int i = 0; i < 100; ++i) holder->addComponent<Silent>();  // met once, then passed by
    auto* update = holder->addComponent<OnlyUpdate>();
    auto* both = holder->addComponent<AlsoLate>();
    auto* fixed = holder->addComponent<OnlyFixed>();
    game.frames(10);
    EXPECT_EQ(update->updates, 10);
    EXPECT_EQ(both->updates, 10);
    EXPECT_EQ(both->lateUpdates, 10);
    EXPECT_EQ(fixed->fixedUpdates, 10);

    auto* copy = game.world().instantiate(*holder);
    // Done after the copy was made, so only the original misses the next five frames: it ends at
    // 10 + 5 = 15, its copy at 20.
    both->setEnabled(false);
    game.frames(5);
    both->setEnabled(true);
    // Taking components away from among the others must not make those that stay miss a call or
    // get one twice.
    for (int i = 0; i < 3; ++i) game.world().destroy(holder->getComponents<Silent>()[i]);
    game.frames(5);
    EXPECT_EQ(update->updates, 20);
    EXPECT_EQ(both->updates, 15) << "not while switched off";
    EXPECT_EQ(both->lateUpdates, 15);
    EXPECT_EQ(fixed->fixedUpdates, 20);
    // The copy starts from the original's counts (fields are cloned) and runs its ten frames.
    EXPECT_EQ(copy->getComponent<AlsoLate>()->updates, 20);
    EXPECT_EQ(copy->getComponent<AlsoLate>()->lateUpdates, 20);
    EXPECT_EQ(copy->getComponent<OnlyFixed>()->fixedUpdates, 20);
}

TEST(TransformTest, ParentingKeepsOrMovesTheWorldPose) {
    HeadlessGame game;
    auto* parent = game.world().createObject("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    auto* child = game.world().createObject("C");
    child->transform().setPosition({0, 0, 5});

    // Passing true keeps the world pose and works out a new local one. Undoing the parent's turn
    // takes the offset (-10, 0, 5) to (-5, 0, -10), and undoing its scale of 2 gives (-2.5, 0,
    // -5).
    child->transform().setParent(&parent->transform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform().position(), glm::vec3(0, 0, 5), 1e-4f)));
    // +90° about Y turns +Z into +X: the child's local offset from the parent is (-10,0,5) in world.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform().localPosition(), glm::vec3(-2.5f, 0, -5), 1e-4f)));

    auto* other = game.world().createObject("O");
    other->transform().setLocalPosition({0, 0, 1});
    // Passing false keeps the local pose, so the object moves in the world: (0, 0, 1) is scaled to
    // (0, 0, 2), turned to (2, 0, 0) and shifted by 10 to (12, 0, 0).
    other->transform().setParent(&parent->transform(), false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(other->transform().position(), glm::vec3(12, 0, 0), 1e-4f)));
    EXPECT_EQ(parent->transform().find("O"), &other->transform());
    EXPECT_EQ(other->path(), "P/O");
}

TEST(TransformTest, WorldRotationAndScaleFollowEveryChangeUpTheChain) {
    HeadlessGame game;
    auto* top = game.world().createObject("Top");
    auto* middle = game.world().createObject("Middle", &top->transform());
    auto* leaf = game.world().createObject("Leaf", &middle->transform());
    leaf->transform().setLocalRotation(quatFromEuler({0, 0, 90}));
    // Worked out from the chain each time, as the cached world pose must match.
    auto expected = [&](const Transform& t) {
        glm::quat r = t.localRotation();
        glm::vec3 s = t.localScale();
        for (const Transform* p = t.parent(); p; p = p->parent()) {
            // The parent's rotation goes on the left because it is applied after the child's.
            // Scales are simply multiplied per axis, which is what lossyScale is held to.
            r = glm::normalize(p->localRotation() * r);
            s = p->localScale() * s;
        }
        return std::pair{r, s};
    };
    // The changes add up, so their order matters. After the third the leaf's scale is (2, 3, 4)
    // halved to (1, 1.5, 2); detaching the middle with its local pose kept brings back (2, 3, 4),
    // and attaching it again with the world pose kept must leave that as it is.
    const std::function<void()> changes[] = {
        [&] { top->transform().setLocalRotation(quatFromEuler({0, 90, 0})); },
        [&] { middle->transform().setLocalScale({2, 3, 4}); },
        [&] { top->transform().setLocalScale({0.5f, 0.5f, 0.5f}); },
        [&] { middle->transform().setParent(nullptr, false); },
        [&] { middle->transform().setParent(&top->transform(), true); },
        [&] { leaf->transform().setRotation(quatFromEuler({10, 20, 30})); },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        leaf->transform().rotation();  // read between changes: nothing stale may be kept
        changes[i]();
        const auto [rotation, scale] = expected(leaf->transform());
        // A quaternion and its negative are the same rotation, hence the absolute value: 1 means
        // equal either way.
        EXPECT_NEAR(glm::abs(glm::dot(leaf->transform().rotation(), rotation)), 1, 1e-5f) << "change " << i;
        EXPECT_TRUE(glm::all(glm::epsilonEqual(leaf->transform().lossyScale(), scale, 1e-5f))) << "change " << i;
        EXPECT_TRUE(glm::all(glm::epsilonEqual(leaf->transform().up(), rotation * glm::vec3(0, 1, 0), 1e-5f)));
    }
}

TEST(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 set, read;
    };
    // Angles wrap into one turn: -90 reads as 270 and 370 as 10. At an X of -90 the Y and Z turns
    // share an axis and could be split in many ways, and the expected split there is zero for
    // both.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{-90, 0, 0}, {270, 0, 0}},   {{0, -30, 0}, {0, 330, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{0, 370, 0}, {0, 10, 0}},    {{10, 200, 350}, {10, 200, 350}},
    };
    for (const Case& c : cases) {
        const glm::vec3 got = eulerFromQuat(quatFromEuler(c.set));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.read[i], 1e-3f) << "set " << c.set[i] << " axis " << i;
    }
    // Z is applied first, then X, then Y.
    const glm::vec3 v = quatFromEuler({90, 90, 0}) * glm::vec3(0, 0, 1);
    // The X turn takes +Z to -Y, which the Y turn then leaves alone. With Y first the result would
    // be (1, 0, 0).
    EXPECT_TRUE(glm::all(glm::epsilonEqual(v, glm::vec3(0, -1, 0), 1e-5f)));
}

}  // namespace
