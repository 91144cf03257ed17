// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
// The paint studio of the real garage: its cameras, taps on the vehicle, the fading columns and
// the editor over the vehicle on show, through taps, drags and the wheel on the real frame loop.
#include <sstream>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_effects.h"
#include "src/garage/camera_drag.h"
#include "src/garage/camera_rotate.h"
#include "src/garage/garage_cameras.h"
#include "src/garage/runtime_edit.h"
#include "src/gameplay/my_camera.h"
#include "src/vehicles/vehicle_look.h"
#include "tests/garage_ui/garage_fixture.h"

namespace skyway::test {
namespace {

struct PaintStudioTest : GarageTest {
    static constexpr const char* kStudio = "Canvas/PaintStudioPanel/";

    engine::GameObject& cameraObject() { return *garage().garageCamera; }
    GarageCameras& cameras() { return *cameraObject().getComponent<GarageCameras>(); }
    MyCamera& host() { return *cameraObject().getComponent<MyCamera>(); }
    CamRotation& orbit() { return host().Rotation; }
    CameraDrag& sections() { return *cameraObject().getComponent<CameraDrag>(); }
    RuntimeEdit& editor() { return *find("Canvas/PaintStudioPanel")->getComponent<RuntimeEdit>(); }
    engine::GameObject& holder() { return garage().currentVehicleInfo()->gameObject(); }
    engine::GameObject* part(const std::string& name) {
        engine::Transform* t = holder().transform().find(name);
        return t ? &t->gameObject() : nullptr;
    }

    void openStudio() {
        openSelection(0);
        ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Customize"));
        ASSERT_TRUE(click("Canvas/MainCustomizationPanel/PaintEditor"));
        ASSERT_TRUE(shown("Canvas/PaintStudioPanel"));
    }
    void flyIn() { ASSERT_TRUE(game.runUntil([&] { return !orbit().Arrange; }, 3000)) << "the studio orbit never arrived"; }
    // Runs until the orbit has settled round its target.
    void settle() {
        orbit().idleRotation = false;
        flyIn();
        game.frames(600);
    }
    glm::vec2 onScreen(const engine::GameObject& o) {
        return glm::vec2(engine::Camera::main()->worldToScreenPoint(o.transform().position()));
    }
    static std::string xy(glm::vec2 p) {
        std::ostringstream out;
        out << p.x << " " << p.y;
        return out.str();
    }
    float yawAfterDrag(glm::vec2 from, float dx) {
        const float yaw = orbit().RoationMinMax.x;
        std::ostringstream s;
        s << "+1 pointer_move " << xy(from) << "\n+2 pointer_down " << xy(from) << "\n";
        for (int i = 1; i <= 4; ++i) s << "+" << 2 + i << " pointer_move " << xy(from + glm::vec2(dx * i / 4, 0)) << "\n";
        s << "+7 pointer_up " << xy(from + glm::vec2(dx, 0));
        play(s.str());
        return orbit().RoationMinMax.x - yaw;
    }
};

// One camera drives at a time: the showroom orbit outside the studio, the studio orbit in it and
// the section camera while the editor is open; the garage camera is the only main camera.
TEST_F(PaintStudioTest, TheStudioSwitchesTheGarageCamera) {
    openSelection(0);
    EXPECT_EQ(engine::Camera::main(), cameraObject().getComponent<engine::Camera>()) << "the park's camera rests";
    EXPECT_EQ(cameras().driver(), GarageCameras::Driver::Showroom);
    EXPECT_TRUE(CameraRotate::instance->enabled());
    ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Customize"));
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/PaintEditor"));
    EXPECT_FALSE(shown("Canvas/MainCustomizationPanel"));
    EXPECT_EQ(cameras().driver(), GarageCameras::Driver::Studio);
    EXPECT_FALSE(CameraRotate::instance->enabled());
    EXPECT_TRUE(orbit().Enable);
    EXPECT_TRUE(orbit().Arrange) << "it flies in";
    EXPECT_EQ(orbit().targetObject.get(), part("Tap")) << "round the vehicle on show";
    // The model's body node, whose first renderer draws the car paint.
    engine::GameObject* body = skyway::vehicleBody(holder().transform().child(0)->gameObject());
    ASSERT_TRUE(body);
    EXPECT_EQ(editor().Mesh.get(), body);
    EXPECT_EQ(body->getComponent<engine::MeshRenderer>()->sharedMaterial()->name, "CarPaint");
    flyIn();

    // The editor: the section camera takes over and each page glides to its section.
    ASSERT_TRUE(click(std::string(kStudio) + "PaintSettings"));
    EXPECT_EQ(cameras().driver(), GarageCameras::Driver::Editor);
    EXPECT_TRUE(sections().enabled());
    EXPECT_FALSE(orbit().Enable);
    EXPECT_FALSE(orbit().GetInput);
    EXPECT_EQ(sections().mouseX, 35) << "the base page looks at the body";
    ASSERT_TRUE(click(std::string(kStudio) + "PaintEditor/FlakesTab"));
    EXPECT_EQ(sections().mouseX, 340) << "the flakes page at the bonnet";
    ASSERT_TRUE(click(std::string(kStudio) + "PaintEditor/DecalsTab"));
    EXPECT_EQ(sections().mouseX, 10);
    ASSERT_TRUE(click(std::string(kStudio) + "PaintEditor/ReflectionTab"));
    EXPECT_EQ(sections().mouseY, 35) << "the roof";
    game.frames(240);
    const glm::vec3 look = sections().TargetLookAt->transform().position();
    EXPECT_LT(glm::distance(cameraObject().transform().position(), sections().CalculatePosition(35, 20, 4)), 0.05f);
    const glm::vec3 toLook = glm::normalize(look - cameraObject().transform().position());
    EXPECT_GT(glm::dot(toLook, cameraObject().transform().forward()), 0.9999f);

    // Closing the editor flies the studio orbit back in; Back returns to the showroom.
    ASSERT_TRUE(click(std::string(kStudio) + "PaintSettings"));
    EXPECT_EQ(cameras().driver(), GarageCameras::Driver::Studio);
    EXPECT_TRUE(orbit().Arrange);
    EXPECT_TRUE(orbit().GetInput);
    ASSERT_TRUE(click(std::string(kStudio) + "Back"));
    EXPECT_TRUE(shown("Canvas/MainCustomizationPanel"));
    EXPECT_EQ(cameras().driver(), GarageCameras::Driver::Showroom);
    EXPECT_TRUE(CameraRotate::instance->enabled());
    ASSERT_TRUE(click("Canvas/MainCustomizationPanel/Back"));
    ASSERT_TRUE(click("Canvas/VehicleSelectionPanel/Back"));
    EXPECT_FALSE(cameraObject().activeInHierarchy());
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(engine::Camera::main()->gameObject().name, "Main Camera") << "the park's camera is back";
}

// In the studio a drag turns the orbit and the wheel zooms; with the editor open neither does, and
// drags on the free area circle the section camera instead.
TEST_F(PaintStudioTest, DragsAndTheWheelOrbitTheVehicleInTheStudio) {
    openStudio();
    settle();
    EXPECT_GT(yawAfterDrag({300, 200}, 80), 10);
    const float distance = orbit().desiredDistanceNow();
    play("+1 scroll 0 2");
    EXPECT_LT(orbit().desiredDistanceNow(), distance) << "the wheel brings it nearer";
    // The focus follows the zoom: the vehicle stays sharp.
    play("+1 scroll 0 -6");
    game.frames(120);
    auto* focus = cameraObject().getComponent<engine::DepthOfField>();
    ASSERT_NE(focus, nullptr);
    const float toTarget = glm::distance(cameraObject().transform().position(), orbit().targetObject->transform().position());
    EXPECT_GT(toTarget, distance + 0.5f) << "the wheel took it further";
    EXPECT_NEAR(focus->focalDistance, toTarget, 0.05f);

    ASSERT_TRUE(click(std::string(kStudio) + "PaintSettings"));
    const float yaw = sections().mouseX;
    EXPECT_EQ(yawAfterDrag({300, 200}, 80), 0) << "the studio orbit rests";
    EXPECT_NE(sections().mouseX, yaw) << "the section camera circles";
}

// A tap on a wheel makes it what the studio orbits (a fly-in to it); a tap on the body brings the
// orbit back to the whole vehicle.
TEST_F(PaintStudioTest, ATapPicksTheWheelOrTheBodyToOrbit) {
    openStudio();
    settle();
    engine::GameObject* wheel = nullptr;
    float nearest = 1e9f;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* w = part("TapWheel" + std::to_string(i));
        ASSERT_NE(w, nullptr);
        const float d = glm::distance(w->transform().position(), cameraObject().transform().position());
        if (d < nearest) nearest = d, wheel = w;
    }
    const glm::vec2 at = onScreen(*wheel);
    play("+1 pointer_move " + xy(at) + "\n+2 pointer_down " + xy(at) + "\n+3 pointer_up " + xy(at));
    EXPECT_EQ(orbit().targetObject.get(), wheel);
    EXPECT_TRUE(orbit().Arrange);
    settle();
    const glm::vec3 toWheel = glm::normalize(wheel->transform().position() - cameraObject().transform().position());
    EXPECT_GT(glm::dot(toWheel, cameraObject().transform().forward()), 0.999f) << "looking at the wheel";

    const glm::vec2 body = onScreen(*part("Tap")) + glm::vec2(0, 30);
    play("+1 pointer_move " + xy(body) + "\n+2 pointer_down " + xy(body) + "\n+3 pointer_up " + xy(body));
    EXPECT_EQ(orbit().targetObject.get(), part("Tap"));

    // With the editor open, taps pick nothing (a press on a control over a wheel stays there).
    ASSERT_TRUE(click(std::string(kStudio) + "PaintSettings"));
    game.frames(120);
    const glm::vec2 again = onScreen(*wheel);
    play("+1 pointer_move " + xy(again) + "\n+2 pointer_down " + xy(again) + "\n+3 pointer_up " + xy(again));
    EXPECT_EQ(orbit().targetObject.get(), part("Tap"));
}

// A column between the studio camera and the vehicle fades; turning the view clear of it brings
// it back.
TEST_F(PaintStudioTest, AColumnInTheWayFadesAndComesBack) {
    openStudio();
    orbit().idleRotation = false;
    // Column0 stands behind the turntable's right rear: from yaw 135 it is in line with the vehicle.
    orbit().RoationMinMax = {135, 3};
    flyIn();
    engine::GameObject* column = find("Garage/Column0");
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return host().obstacle.get() == column; }, 600)) << "the check never saw it";
    auto* post = column->getComponent<engine::MeshRenderer>();
    game.seconds(3);
    EXPECT_LT(post->material()->getFloat("_Transparency"), 0.05f);
    EXPECT_LT(post->material()->color().a, 0.3f) << "see-through";
    EXPECT_EQ(post->material()->renderMode, engine::RenderMode::Transparent);
    orbit().RoationMinMax = {35, 10};
    game.seconds(5);
    EXPECT_GT(post->material()->getFloat("_Transparency"), 0.95f);
    EXPECT_NE(host().hit.get(), column);
}

// A finish is put on the body of the vehicle on show; the garage's body paint follows the new
// material, and the editor's sliders show the finish.
TEST_F(PaintStudioTest, AFinishRepaintsTheVehicleOnShow) {
    openStudio();
    ASSERT_TRUE(click(std::string(kStudio) + "PaintSettings"));
    ASSERT_TRUE(click(std::string(kStudio) + "PaintEditor/Base/Finishes/Chrome"));
    auto* body = editor().Mesh->getComponent<engine::MeshRenderer>();
    EXPECT_EQ(body->sharedMaterial()->name, "Chrome");
    EXPECT_EQ(garage().currentVehicleInfo()->bodyMat, body->sharedMaterial()) << "the body paint follows the new material";
    game.seconds(1.1);
    EXPECT_FLOAT_EQ(find(std::string(kStudio) + "PaintEditor/Base/Metallic")->getComponent<engine::Slider>()->value(), 1);
}

}  // namespace
}  // namespace skyway::test
