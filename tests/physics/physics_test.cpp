// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Bodies, colliders, triggers, layers, reports and ray casts on real Bullet, through the real frame
// loop: one 0.02 s frame is one physics step.
#include <cstring>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "tests/support/test_game.h"

using namespace engine;
using skyway::test::HeadlessGame;
using skyway::test::HeadlessOptions;

namespace {

// Writes down every physics report its object hears.
class Listener : public Component {
public:
    // One entry per callback, in the order the callbacks came. Trigger entries leave `collision`
    // at its defaults, so read it only from entries whose `what` is "collision".
    struct Heard {
        std::string what;
        Collider* other;
        Collision collision;
    };
    std::vector<Heard> heard;
    int count(const std::string& what) const {
        int n = 0;
        for (auto& h : heard) n += h.what == what;
        return n;
    }

protected:
    // Stores a copy of the whole report, so a test can look at contacts and velocities after the
    // frames have run. `c.collider` is the other side's collider, not the one on this object.
    void onCollisionEnter(const Collision& c) override { heard.push_back({"collision", c.collider, c}); }
    void onTriggerEnter(Collider& other) override { heard.push_back({"enter", &other, {}}); }
    void onTriggerExit(Collider& other) override { heard.push_back({"exit", &other, {}}); }
};

// With this frame time a frame count reads as simulated time: `frames(50)` is one second and
// `frames(150)` is three.
HeadlessOptions oneStepFrames() {
    HeadlessOptions o;
    o.frameTime = 0.02f;
    return o;
}

// GoogleTest builds a new fixture for each test, so gravity, layer pairs and objects set up in one
// test belong to that test's own game. The helpers create objects without running a frame; tests
// that step the world call `game.frames()` themselves.
class PhysicsTest : public ::testing::Test {
protected:
    HeadlessGame game{oneStepFrames()};

    // Makes a static collider, because no Rigidbody is added; a test that wants it to move adds
    // one to the returned object. `size` is the full edge length, so a box of height 1 at y = 4
    // spans 3.5 to 4.5.
    GameObject* box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        auto* o = game.world().createObject(name);
        o->transform().setPosition(position);
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    // Centred at -0.5 with height 1, so its top face lies at y = 0. A ball of radius 0.5 therefore
    // rests with its centre at y = 0.5, the height many tests here check.
    GameObject* ground() { return box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
    GameObject* ball(glm::vec3 position, float mass = 1) {
        auto* o = game.world().createObject("Ball");
        o->transform().setPosition(position);
        o->addComponent<SphereCollider>()->radius = 0.5f;
        o->addComponent<Rigidbody>()->setMass(mass);
        return o;
    }
};

// The ball's centre falls 2.5 m, from 3 to 0.5, which takes about 0.71 s or 36 steps. The other
// two seconds or so of the 150 frames let it settle, and would also show a resting contact being
// reported again.
TEST_F(PhysicsTest, BodyFallsLandsAndBothSidesHearOneContact) {
    auto* floor = ground();
    auto* floorEars = floor->addComponent<Listener>();
    auto* b = ball({0, 3, 0});
    auto* ballEars = b->addComponent<Listener>();

    game.frames(150);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f) << "the object follows its body to rest on the ground";
    EXPECT_LT(glm::length(b->getComponent<Rigidbody>()->velocity()), 0.05f);
    ASSERT_EQ(ballEars->count("collision"), 1) << "a resting contact begins once";
    ASSERT_EQ(floorEars->count("collision"), 1);
    const Collision& seenByBall = ballEars->heard[0].collision;
    EXPECT_EQ(seenByBall.collider, floor->getComponent<BoxCollider>());
    // The floor has a collider but no Rigidbody, so the report has no body to name. The floor's
    // own report, checked below, does name the ball's body.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_GT(seenByBall.contacts[0].normal.y, 0.9f) << "the normal pushes the ball up, away from the floor";
    // The sign is that of the falling ball's own motion: about -7 on y. The wide band checks that
    // the speed comes from before the impact, since after it the ball is nearly still.
    EXPECT_GT(seenByBall.relativeVelocity.y, -9.0f);
    EXPECT_LT(seenByBall.relativeVelocity.y, -5.0f) << "it hit at about sqrt(2 g 2.5) = 7 m/s";
    const Collision& seenByFloor = floorEars->heard[0].collision;
    EXPECT_EQ(seenByFloor.collider, b->getComponent<SphereCollider>());
    EXPECT_EQ(seenByFloor.rigidbody, b->getComponent<Rigidbody>());
    // Normals point towards the object that hears the report, so the same contact is up for the
    // ball and down for the floor.
    EXPECT_LT(seenByFloor.contacts[0].normal.y, -0.9f);
}

// The zone spans y = 3.5 to 4.5, so a ball of radius 0.5 enters when its centre reaches 5 and is
// clear below 3. It needs about 1.24 s to drop the 7.5 m to the floor, well inside the two seconds
// simulated.
TEST_F(PhysicsTest, TriggerReportsEnterAndExitOnceAndStopsNothing) {
    ground();
    auto* zone = box("Zone", {0, 4, 0}, {4, 1, 4}, true);
    auto* zoneEars = zone->addComponent<Listener>();
    auto* b = ball({0, 8, 0});
    auto* ballEars = b->addComponent<Listener>();

    game.frames(100);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f) << "the trigger is not solid";
    EXPECT_EQ(zoneEars->count("enter"), 1);
    EXPECT_EQ(zoneEars->count("exit"), 1);
    EXPECT_EQ(ballEars->count("enter"), 1);
    EXPECT_EQ(ballEars->count("exit"), 1);
    EXPECT_EQ(ballEars->count("collision"), 1) << "only the floor is a contact";
    // Guards the index below. The zone is met before the floor, so the first thing the ball hears
    // has to be the zone.
    ASSERT_GE(ballEars->heard.size(), 2u);
    EXPECT_EQ(ballEars->heard[0].other, zone->getComponent<BoxCollider>());
}

// The zone reaches from the floor to y = 1, so the ball comes to rest wholly inside it. A sleeping
// body is the hard case: overlaps must not be dropped because nothing moves, and changes to the
// trigger must still be noticed while the body sleeps.
TEST_F(PhysicsTest, TriggerOnWhichABodyComesToRestStaysEnteredAndLeavesWhenSwitchedOff) {
    ground();
    auto* zone = box("Zone", {0, 0.5f, 0}, {4, 1, 4}, true);
    auto* zoneEars = zone->addComponent<Listener>();
    ball({0, 3, 0});
    game.frames(200);  // long enough for the ball to fall asleep
    EXPECT_EQ(zoneEars->count("enter"), 1);
    EXPECT_EQ(zoneEars->count("exit"), 0) << "a body at rest inside stays inside";
    // Both switches happen with no frame between them, so no step sees the zone absent. The second
    // enter has to come from the zone forgetting what it held when it was switched off.
    zone->setActive(false);
    zone->setActive(true);
    game.frames(3);
    EXPECT_EQ(zoneEars->count("enter"), 2) << "a trigger switched back on finds the body again";

    // Moving the trigger off the resting body, and back onto it, is heard too.
    zone->transform().setPosition({10, 0.5f, 0});
    game.frames(3);
    // A total of one means the exit came from this move; switching the zone off and on earlier
    // added none.
    EXPECT_EQ(zoneEars->count("exit"), 1);
    zone->transform().setPosition({0, 0.5f, 0});
    game.frames(3);
    EXPECT_EQ(zoneEars->count("enter"), 3);
}

// From y = 5 straight down, the zone's top at 2.5 is 2.5 away and the ground's top at 0 is 5 away.
// The horizontal rays run at y = 1, below the zone's underside at 1.5, and meet the wall's near
// face at z = 9.5.
TEST_F(PhysicsTest, RaysHonourLengthLayersAndTriggers) {
    ground();
    box("Zone", {0, 2, 0}, {4, 1, 4}, true);
    auto* wall = box("Wall", {0, 1, 10}, {4, 2, 1});
    wall->layer = 8;
    // The colliders are created and the wall's layer is set before this frame, so the rays below
    // query a world that has already been stepped with them in it.
    game.frames(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject().name, "Ground") << "triggers are looked through unless asked for";
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // `~0` sets the bits of all layers, so the trigger mode is what makes this ray differ from the
    // one above. The nearer zone now wins over the ground.
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, &hit, 100, ~0, QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject().name, "Zone");
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, &hit, 4.9f)) << "too short to reach the ground";
    // The mask has one bit per layer: `1 << 8` selects layer 8 alone. The same ray with `1 << 3`
    // has to miss, although the wall is well within its 20 units.
    EXPECT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, 20, 1 << 8));
    EXPECT_EQ(hit.gameObject().name, "Wall");
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, 20, 1 << 3)) << "the wall is on layer 8";
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 0}, &hit)) << "no direction, no ray";

    // The hits are expected nearest first, the zone at 2.5 and then the ground at 5, whatever
    // order they were created in. The size check comes first because the names are read by index.
    auto all = Physics::raycastAll({0, 5, 0}, {0, -1, 0}, PhysicsWorld::kUnlimited, ~0, QueryTriggers::Collide);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject().name, "Zone");
    EXPECT_EQ(all[1].gameObject().name, "Ground");
}

// The Rigidbody sits on a parent with no collider of its own, and the two children supply the
// shape. Hits and contacts must name the child's collider but the parent's body.
TEST_F(PhysicsTest, ABodysChildCollidersFormOneShapeAndAreNamedInHitsAndContacts) {
    ground();
    auto* body = game.world().createObject("Dumbbell");
    body->transform().setPosition({0, 3, 0});
    auto* rb = body->addComponent<Rigidbody>();
    rb->setMass(2);
    auto* left = game.world().createObject("Left", &body->transform());
    left->transform().setLocalPosition({-2, 0, 0});
    left->addComponent<SphereCollider>();
    auto* right = game.world().createObject("Right", &body->transform());
    right->transform().setLocalPosition({2, 0, 0});
    auto* rightBox = right->addComponent<BoxCollider>();
    auto* ears = body->addComponent<Listener>();
    auto* rightEars = right->addComponent<Listener>();
    game.frames(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.collider, rightBox);
    EXPECT_EQ(hit.rigidbody, rb);
    // The box is centred at y = 3 with its top half a unit higher. The single step before the ray
    // drops the body by about 9.81 × 0.02² = 0.004, which the tolerance of 0.01 covers.
    EXPECT_NEAR(hit.point.y, 3.5f, 0.01f);

    game.frames(150);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "both ends rest on the ground: one rigid shape";
    EXPECT_NEAR(left->transform().position().x, -2, 0.05f);
    // The parent hears two contacts, one for the sphere on the left and one for the box on the
    // right. The listener on the right child hears just the box's, so its count is 1.
    EXPECT_EQ(ears->count("collision"), 2) << "the body's object hears each of its colliders' contacts";
    ASSERT_EQ(rightEars->count("collision"), 1) << "a child collider's object hears its own";
    EXPECT_EQ(rightEars->heard[0].collision.gameObject().name, "Ground");
}

TEST_F(PhysicsTest, MovingObjectsFromGameCodeMovesTheirBodiesAndColliders) {
    ground();
    auto* wall = box("Wall", {0, 1, 10}, {4, 2, 1});
    auto* b = ball({0, 0.5f, 0});
    auto* rb = b->getComponent<Rigidbody>();
    game.frames(2);
    // The velocity is set before the object is moved, so the frame that follows must carry the
    // move over to the body without resetting its speed. The limit of 1.5 leaves room for what a
    // step on the ground takes from the 2.
    rb->setVelocity({0, 0, 2});
    b->transform().setPosition({20, 0.5f, 0});
    game.frames(1);
    EXPECT_NEAR(b->transform().position().x, 20, 1e-3f) << "the body was put where the object was moved";
    EXPECT_GT(rb->velocity().z, 1.5f) << "its velocity was kept";

    // No frame runs between this move and the ray, so the query itself has to see the new place.
    // The near face is now at z = -9.5, and the ray the other way must find nothing left behind.
    wall->transform().setPosition({0, 1, -10});
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast({0, 1, 0}, {0, 0, -1}, &hit, 20)) << "a static collider follows its object at once";
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::raycast({0, 1, 0}, {0, 0, 1}, &hit, 20));

    // A ball spinning in place (a coin) still follows its object when it moves.
    auto* coin = game.world().createObject("Coin");
    coin->transform().setPosition({5, 1, 0});
    coin->addComponent<SphereCollider>()->radius = 0.5f;
    // The turns come first so that the coin is known as a collider whose rotation keeps changing
    // while its sphere stays the same. The move after the loop must not be taken for one more such
    // turn: the ray then meets the sphere at 4 - 0.5 = 3.5.
    for (int i = 0; i < 3; ++i) {
        coin->transform().rotate({0, 40, 0});
        game.frames(1);
    }
    coin->transform().setPosition({5, 1, 4});
    coin->transform().rotate({0, 40, 0});
    ASSERT_TRUE(Physics::raycast({5, 1, 0}, {0, 0, 1}, &hit, 20));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

// After 20 steps the ball falls at about 3.9 m/s. Had that speed survived the switch, the first
// step afterwards would cover about 0.08; from rest it covers about 0.004. The limit of 0.05 tells
// the two apart.
TEST_F(PhysicsTest, SwitchedOffBodiesLeaveTheWorldAndComeBackAtRestWhereTheirObjectIs) {
    ground();
    auto* b = ball({0, 5, 0});
    auto* rb = b->getComponent<Rigidbody>();
    game.frames(20);
    EXPECT_LT(rb->velocity().y, -2.0f);
    b->setActive(false);
    RaycastHit hit;
    // Cast with no frame in between, so the body must leave the world during `setActive(false)`.
    // The ball hangs right on the ray's path and would be hit first if it were still there.
    EXPECT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject().name, "Ground") << "no longer in the way";
    const float heldAt = b->transform().position().y;
    game.frames(20);
    EXPECT_FLOAT_EQ(b->transform().position().y, heldAt);
    b->setActive(true);
    EXPECT_EQ(rb->velocity(), glm::vec3(0));
    game.frames(1);
    EXPECT_LT(b->transform().position().y, heldAt);
    EXPECT_GT(b->transform().position().y, heldAt - 0.05f) << "it starts falling from rest";
}

// The pusher's front face starts at x = -2.5 and the ball's near side at -0.5, so contact comes
// after about 40 of the 100 moves. The pusher ends at -3 + 100 × 0.05 = 2 with its face at 2.5,
// and the ball must be beyond that.
TEST_F(PhysicsTest, KinematicBodiesFollowTheirObjectsAndPushOthers) {
    ground();
    auto* pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    auto* prb = pusher->addComponent<Rigidbody>();
    prb->setKinematic(true);
    auto* b = ball({0, 0.5f, 0});
    game.frames(5);
    for (int i = 0; i < 100; ++i) {
        // The target is one small step from where the object is now, so it depends on the frame
        // having brought the object to the previous target. At 0.05 a step the pusher travels at
        // 2.5 units a second.
        prb->movePosition(pusher->transform().position() + glm::vec3(0.05f, 0, 0));
        game.frames(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 2, 1e-3f) << "gravity and contacts don't move a kinematic body";
    EXPECT_GT(b->transform().position().x, 2.5f) << "it shoved the ball along";

    prb->setKinematic(false);
    pusher->transform().setPosition({30, 3, 0});
    game.frames(100);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 0.05f) << "dynamic again: it falls";
}

// Gravity and drag are off and nothing is near the ball, so a change in velocity comes from the
// calls alone. That is what allows tolerances as small as 1e-5.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    game.engine().physics().setGravity({0, 0, 0});
    auto* b = ball({0, 0, 0}, 4);
    auto* rb = b->getComponent<Rigidbody>();
    rb->setDrag(0, 0);
    game.frames(1);

    // 8 / 4 × 0.02 = 0.04. The acceleration below ignores mass and adds 1 × 0.02, giving 0.06.
    rb->addForce({8, 0, 0});  // 8 N on 4 kg for one 0.02 s step
    game.frames(1);
    EXPECT_NEAR(rb->velocity().x, 0.04f, 1e-5f);
    rb->addForce({1, 0, 0}, ForceMode::Acceleration);
    game.frames(1);
    EXPECT_NEAR(rb->velocity().x, 0.06f, 1e-5f);
    // An impulse is divided by mass but not spread over the step: 8 / 4 = 2, readable before the
    // next frame. `VelocityChange` skips the mass too, so 3 stays 3.
    rb->addForce({0, 8, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().y, 2, 1e-5f) << "impulses act at once";
    rb->addForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 3, 1e-5f);
    game.frames(1);
    EXPECT_NEAR(rb->velocity().x, 0.06f, 1e-5f) << "a force lasts one step only";

    rb->addTorque({0, 2, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 2, 1e-4f);
    // The push is along +Z at an arm of +X, and (1, 0, 0) × (0, 0, 1) = (0, -1, 0). The turn it
    // adds is about -Y, so the spin of 2 must drop.
    rb->addForceAtPosition({0, 0, 1}, rb->worldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
    EXPECT_LT(rb->angularVelocity().y, 2) << "a push off-centre turns it";
}

// The quarter turn puts the car's own Z axis along world X, so a freeze applied to world axes
// would let this roll through.
TEST_F(PhysicsTest, FrozenAxesAreTheBodysOwnAndHoldAgainstTorque) {
    game.engine().physics().setGravity({0, 0, 0});
    auto* car = box("Car", {0, 0, 0}, {2, 1, 4});
    car->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +X
    auto* rb = car->addComponent<Rigidbody>();
    rb->setMass(1000);
    rb->setRotationFreeze(FreezeRotationZ);
    game.frames(1);

    rb->addTorque(car->transform().forward() * 20000.0f, ForceMode::Impulse);  // a roll
    // The second torque, about an axis that is not frozen, shows that the freeze holds one axis
    // and not the whole rotation.
    rb->addTorque(glm::vec3(0, 3000, 0), ForceMode::Impulse);               // a turn
    game.frames(25);
    const glm::vec3 e = car->transform().eulerAngles();
    // Euler angles come back as 0 to 360, so a tiny negative roll reads as nearly 360. Subtracting
    // 360 turns 359.995 into -0.005 and keeps it near zero.
    EXPECT_NEAR(e.z < 180 ? e.z : e.z - 360, 0, 0.01f) << "no roll about its own forward axis";
    EXPECT_GT(glm::length(rb->angularVelocity()), 0.1f) << "it still turns about the other axes";

    rb->setRotationFreeze(FreezeNone);
    rb->addTorque(car->transform().forward() * 20000.0f, ForceMode::Impulse);
    game.frames(5);
    const float roll = car->transform().eulerAngles().z;
    // The roll may go either way round; taking the shorter way makes 350 count as 10.
    EXPECT_GT(std::min(roll, 360 - roll), 1.0f) << "unfrozen, the same roll takes";
}

TEST_F(PhysicsTest, CentreOfMassMovesThePivotWithoutMovingTheObject) {
    game.engine().physics().setGravity({0, 0, 0});
    auto* bar = box("Bar", {0, 0, 0}, {4, 0.2f, 0.2f});
    auto* rb = bar->addComponent<Rigidbody>();
    game.frames(1);
    // The body's pivot moves 1.5 along the bar while the object's origin must stay put. The extra
    // frame before the position check is there to catch a shift that would show up only when the
    // body's pose is copied back.
    rb->setCenterOfMass({1.5f, 0, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(rb->worldCenterOfMass(), glm::vec3(1.5f, 0, 0), 1e-5f)));
    game.frames(1);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(bar->transform().position(), glm::vec3(0), 1e-5f)));

    rb->setAngularVelocity({0, 1, 0});
    // One second at 1 rad/s is about one radian, which takes the origin roughly 2 × 1.5 × sin(0.5)
    // = 1.44 from where it began. With the pivot still at the origin it would not move at all.
    game.frames(50);  // it turns about (1.5, 0, 0), so its origin swings round that point
    EXPECT_NEAR(glm::distance(bar->transform().position(), glm::vec3(1.5f, 0, 0)), 1.5f, 1e-3f);
    EXPECT_GT(glm::length(bar->transform().position()), 0.5f);
}

// The pair is set as (3, 5) and asked as (5, 3), because the rule has no direction.
TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
    auto* floor = ground();
    floor->layer = 3;
    auto* b = ball({0, 2, 0});
    b->layer = 5;
    game.engine().physics().ignoreLayerCollision(3, 5);
    EXPECT_FALSE(game.engine().physics().layersCollide(5, 3));
    game.frames(60);
    EXPECT_LT(b->transform().position().y, -1) << "it fell through the floor";
    game.engine().physics().ignoreLayerCollision(3, 5, false);
    // Moving the object keeps the body's velocity, so the ball drops again at up to about 12 m/s.
    // That is about 0.24 per step, well below the floor's thickness of 1, so it can't skip through
    // between steps.
    b->transform().setPosition({0, 2, 0});
    game.frames(100);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
}

// Two floors with their top at y = 0 stand 20 apart: a flat triangle mesh under the capsule and a
// convex hull under the ball. Both bodies must come to rest at their own radius above it.
TEST_F(PhysicsTest, EveryShapeKindStopsABody) {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their normals point up: (10, 0, 10) × (10, 0, 0) = (0, 100,
    // 0) for the first.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    auto* meshFloor = game.world().createObject("MeshFloor");
    meshFloor->addComponent<MeshCollider>()->mesh = mesh;

    auto* hullFloor = game.world().createObject("HullFloor");
    hullFloor->transform().setPosition({20, 0, 0});
    auto hull = std::make_shared<CollisionMesh>();
    // The eight corners of a slab from y = -1 to 0. The convex collider gets no indices here, so
    // the points alone must be enough.
    hull->vertices = {{-5, -1, -5}, {5, -1, -5}, {5, -1, 5}, {-5, -1, 5}, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    auto* hullCollider = hullFloor->addComponent<MeshCollider>();
    hullCollider->mesh = hull;
    hullCollider->convex = true;

    auto* capsule = game.world().createObject("Capsule");
    capsule->transform().setPosition({0, 3, 0});
    auto* cc = capsule->addComponent<CapsuleCollider>();
    cc->radius = 0.25f;
    cc->height = 2;
    cc->direction = 0;  // lying along X
    capsule->addComponent<Rigidbody>();
    auto* b = ball({20, 3, 0});

    game.frames(150);
    EXPECT_NEAR(capsule->transform().position().y, 0.25f, 0.03f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, BadMeshesAreReportedAndLeftOut) {
    auto* broken = game.world().createObject("Broken");
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 7 points past the two vertices. It has to be caught before the triangles reach Bullet,
    // which would read beyond the array.
    mesh->indices = {0, 1, 7};
    broken->addComponent<MeshCollider>()->mesh = mesh;
    game.world().createObject("Empty")->addComponent<MeshCollider>();
    game.frames(1);
    EXPECT_TRUE(game.console().contains("Mesh collider on 'Broken' has broken triangles"));
    EXPECT_TRUE(game.console().contains("Mesh collider on 'Empty' has no mesh"));

    auto* moving = game.world().createObject("Moving");
    moving->addComponent<Rigidbody>();
    auto good = std::make_shared<CollisionMesh>();
    good->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    good->indices = {0, 1, 2};
    moving->addComponent<MeshCollider>()->mesh = good;
    // The moving object now has a body but no usable shape, and stepping several frames checks
    // that the world copes with that.
    game.frames(5);  // and the game goes on
    EXPECT_TRUE(game.console().contains("a triangle mesh can't move with a body"));
}

}  // namespace

// A scene's physics depends on that scene alone: a heap of boxes falls the same, to the bit,
// whether the engine ran another busy scene before it or not.
TEST(PhysicsScenes, ASceneFallsTheSameWhateverRanBefore) {
    // Boxes of size 1 start 0.37 and 0.29 apart, four to a layer, so they overlap and shove each
    // other out. In such a heap the slightest difference in solving order grows until it shows in
    // the final positions. Box 39, for example, starts at x = 1.11, y = 1 + 1.1 × 9 = 10.9, z = 0.
    auto pile = [](Scene& scene) {
        auto* ground = scene.createObject("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {40, 1, 40};
        for (int i = 0; i < 40; ++i) {
            auto* o = scene.createObject("Box" + std::to_string(i));
            o->transform().setPosition({0.37f * static_cast<float>(i % 4), 1.0f + 1.1f * static_cast<float>(i / 4),
                                        0.29f * static_cast<float>(i % 3)});
            o->transform().setEulerAngles({static_cast<float>(i * 17 % 90), static_cast<float>(i * 31 % 90), 0});
            o->addComponent<BoxCollider>()->size = {1, 1, 1};
            o->addComponent<Rigidbody>()->setMass(1);
        }
    };
    // Fills the world with 300 spheres, of which the 200 whose index is not a multiple of 3 have
    // bodies. Many contacts, and bodies made and destroyed in numbers, are what could leave state
    // behind for the next scene.
    auto busy = [](Scene& scene) {
        for (int i = 0; i < 300; ++i) {
            auto* o = scene.createObject("Busy" + std::to_string(i));
            o->transform().setPosition({static_cast<float>(i % 17) * 1.3f, static_cast<float>(i / 17) * 1.2f + 0.5f,
                                        static_cast<float>(i % 5)});
            o->addComponent<SphereCollider>()->radius = 0.6f;
            if (i % 3) o->addComponent<Rigidbody>()->setMass(2);
        }
    };
    // Runs the heap in a new game, with or without the busy scene first, and returns the resting
    // places in the order the world lists the bodies. Both scenes are registered in both runs, so
    // the busy scene's 300 frames are the one difference.
    auto settle = [&](bool busyFirst) {
        HeadlessGame game(oneStepFrames());
        game.engine().scenes().registerScene("pile", pile);
        game.engine().scenes().registerScene("busy", busy);
        if (busyFirst) {
            game.engine().scenes().loadScene("busy");
            game.frames(300);
        }
        game.engine().scenes().loadScene("pile");
        game.frames(240);
        std::vector<glm::vec3> where;
        for (auto* body : game.world().findAllOfType<Rigidbody>()) where.push_back(body->transform().position());
        return where;
    };
    const auto fresh = settle(false), after = settle(true);
    // Exactly 40 bodies also means that none of the busy scene's 200 outlived the change of scene.
    // The equal sizes make the loop's indexing valid.
    ASSERT_EQ(fresh.size(), 40u);
    ASSERT_EQ(after.size(), 40u);
    // Comparing bytes rather than values leaves no tolerance at all, and even tells 0 from -0.
    for (size_t i = 0; i < fresh.size(); ++i)
        EXPECT_EQ(std::memcmp(&fresh[i], &after[i], sizeof(glm::vec3)), 0) << "box " << i;
}

namespace {

// Static colliders are re-placed only when their transform says it moved: every way of moving one
// (or of changing what it collides with) after it is in the world must still reach Bullet.
TEST_F(PhysicsTest, StaticCollidersFollowEveryChangeMadeAfterTheyArePlaced) {
    struct Case {
        const char* what;
        void (*change)(GameObject& wall, GameObject& holder);
        bool hitAtStart, hitAtFive;  // a ray along x from the origin, after the change
    };
    // The wall starts with its centre at x = 2. A parent moved by 3 takes it to 5, as moving it
    // directly does. A quarter turn about Z swings it to (0, 2, 0), where it spans y = 1.5 to 2.5
    // and the ray along x passes below it.
    const Case cases[] = {
        {"moved itself", [](GameObject& wall, GameObject&) { wall.transform().setLocalPosition({5, 0, 0}); }, false, true},
        {"its parent moved", [](GameObject&, GameObject& holder) { holder.transform().setPosition({3, 0, 0}); }, false, true},
        {"turned by its parent",
         [](GameObject&, GameObject& holder) { holder.transform().setRotation(quatFromEuler({0, 0, 90})); }, false, false},
        {"on a layer rays ignore", [](GameObject& wall, GameObject&) { wall.layer = 7; }, false, false},
        {"a second collider of it goes, the first stays watched",
         [](GameObject& wall, GameObject&) {
             // Both colliders share one transform, so dropping the second must not end the
             // tracking of that transform for the first.
             wall.getComponents<BoxCollider>()[1]->setEnabled(false);
             wall.transform().setLocalPosition({5, 0, 0});
         },
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessGame fresh{oneStepFrames()};
        auto* holder = fresh.world().createObject("Holder");
        holder->transform().setPosition({0, 0, 0});
        auto* wall = fresh.world().createObject("Wall", &holder->transform());
        wall->transform().setLocalPosition({2, 0, 0});
        wall->addComponent<BoxCollider>()->size = {1, 4, 4};
        // This narrower box sits inside the first: its near face is at 1.75, behind the 1.5 of the
        // wider one. In the starting position the ray therefore reports the first.
        wall->addComponent<BoxCollider>()->size = {0.5f, 4, 4};
        // The wall has to be in the world and settled before the change, or the change would
        // simply be part of its first placement.
        fresh.frames(3);  // placed and resting
        auto& physics = fresh.engine().physics();
        RaycastHit hit;
        // Uses the physics of this case's own game, because the fixture's `game` exists at the
        // same time. The mask leaves out layer 7, the one a case moves the wall to.
        ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, ~(1 << 7)));
        ASSERT_NEAR(hit.distance, 1.5f, 1e-3f);
        c.change(*wall, *holder);
        fresh.frames(1);
        // Below 2 covers both old near faces, 1.5 and 1.75, so either collider left behind is
        // noticed.
        const bool near = physics.raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, ~(1 << 7)) && hit.distance < 2;
        EXPECT_EQ(near, c.hitAtStart) << hit.distance;
        // Exactly 4.5 is the wider box at its new place; the narrower one alone would give 4.75
        // and fail.
        const bool atFive = physics.raycast({0, 0, 0}, {1, 0, 0}, &hit, 100, ~(1 << 7)) &&
                            std::abs(hit.distance - 4.5f) < 1e-3f;
        EXPECT_EQ(atFive, c.hitAtFive) << hit.distance;
    }
}

}  // namespace
