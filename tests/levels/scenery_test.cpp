// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// Level scenery on the real frame loop: the blast that shakes the cameras in its reach, and the
// plane that flies its loop of waypoints.
#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "src/gameplay/airplane_controller.h"
#include "src/gameplay/stress_receiver.h"
#include "src/gameplay/trauma_inducer.h"
#include "tests/support/test_game.h"

using namespace skyway;

// The four receivers stand at the centre, half-way, on the edge and beyond a range of 45. The
// blast is left at the origin, so a receiver's x is its distance.
TEST(TraumaInducer, AfterItsDelayItShakesReceiversByDistanceAndNothingAtTheEdgeOfItsRange) {
    test::HeadlessGame game;
    auto& world = game.world();
    StressReceiver* receivers[4];
    const float distances[4] = {0, 22.5f, 45, 60};
    for (int i = 0; i < 4; ++i) {
        auto* object = world.createObject("Camera" + std::to_string(i));
        object->transform().setPosition({distances[i], 0, 0});
        receivers[i] = object->addComponent<StressReceiver>();
    }
    auto* blast = world.createObject("Explosion")->addComponent<TraumaInducer>();
    game.frames(1);
    EXPECT_FLOAT_EQ(blast->stressAt(0), 0.6f);
    EXPECT_FLOAT_EQ(blast->stressAt(45), 0);
    // The stress falls with the square of the distance: 0.6 · (1 - (22.5 / 45)²) = 0.45.
    EXPECT_FLOAT_EQ(blast->stressAt(22.5f), 0.6f * 0.75f);

    // Stops on the frame in which the first receiver is hit, so the values below are read as the
    // blast left them. The limit of 120 frames is twice the delay.
    game.runUntil([&] { return receivers[0]->_trauma > 0; }, 120);
    const double blastAt = game.engine().clock().time();
    EXPECT_NEAR(blastAt, 1.0, 2.0 / 60) << "it waits its Delay";
    EXPECT_NEAR(receivers[0]->_trauma, 0.6f, 1e-5f) << "MaximumStress at the centre";
    EXPECT_NEAR(receivers[1]->_trauma, 0.45f, 1e-5f) << "1 - 0.5² of it half-way out";
    EXPECT_EQ(receivers[2]->_trauma, 0) << "1 - 1² = 0 at the edge";
    EXPECT_EQ(receivers[3]->_trauma, 0) << "out of range";
}

TEST(AirplaneController, FliesItsWaypointsInOrderAndLoops) {
    test::HeadlessGame game;
    auto& world = game.world();
    auto* route = world.createObject("Waypoints");
    const glm::vec3 points[3] = {{0, 40, 30}, {30, 40, 30}, {30, 40, 0}};
    // The order of the children is the order of the flight, so the waypoints must be created in
    // sequence.
    for (const auto& p : points) world.createObject("Waypoint", &route->transform())->transform().setPosition(p);
    auto* plane = world.createObject("Airplane");
    auto* controller = plane->addComponent<AirplaneController>();
    controller->waypoints = route;
    plane->transform().setPosition({0, 40, 0});
    game.frames(1);
    EXPECT_EQ(controller->currentWaypoint.get(), &route->transform().child(0)->gameObject());

    std::vector<int> visited;
    game.runUntil([&] {
        // Notes the counter when it changes, not once a frame, so a long leg adds one entry. Five
        // entries cover a full round and the start of the next.
        if (visited.empty() || visited.back() != controller->counter) visited.push_back(controller->counter);
        return visited.size() >= 5;
    }, 60 * 60);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 0, 1})) << "back to the first after the last";
    EXPECT_GT(controller->orgSpeed, controller->speed) << "it leaves a waypoint at speed 30";
    // orgSpeed is the speed that changes in flight and speed the one it returns to; one frame
    // takes 0.35 off the difference.
    const float leaving = controller->orgSpeed;
    game.frames(1);
    EXPECT_NEAR(leaving - controller->orgSpeed, 0.35f, 1e-4f) << "and settles back towards its cruising speed";
}
