// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/showcase_scene.h"

#include "src/scenes/scene_values.h"
#include "src/scenes/showcase_panel.h"

#include <cmath>
#include <random>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/car_paint.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particles.h"

namespace skyway {

namespace {

using engine::MaterialRef;
using engine::MeshRef;

// Builds the showcase park: its light, sky, camera, layout, effects and, on request, the interface
// panel. Designer values are read and checked first, then passed to the builders of the world, the
// camera and the sun, while the positions of the pieces are fixed in code. The sun has to exist
// before the panel, whose toggle switches its shadows. A small helper creates the objects, and
// little components then spin, bob, swing or replay them as time passes. Registering the scene
// stores a copy of the options, and the building itself happens when the scene manager runs the
// stored function.
glm::vec4 hex(int rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

// Makes a new material on every call, so changing the result, as the shelf's metal balls do,
// affects only the objects given that same reference.
MaterialRef paint(int rgb, float gloss = 0.35f) {
    auto m = std::make_shared<engine::Material>();
    m->setColor(hex(rgb));
    m->setFloat("_Glossiness", gloss);
    return m;
}

// Turns its object around its own up axis.
class Spinner : public engine::Component {
public:
    float degreesPerSecond = 30;
    const char* typeName() const override { return "Spinner"; }

protected:
    // Scaling by the frame time keeps the speed independent of the frame rate: 120 degrees per
    // second is 2 degrees in a frame of 1/60 second.
    void update() override { transform().rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0}); }
};

// Floats its object up and down around where it started.
class Bobber : public engine::Component {
public:
    float height = 0.25f;
    // Radians per second, so 1.5 gives one full rise and fall in about 4.2 seconds.
    float speed = 1.5f;
    // Radians added to the sine's argument; objects with different phases float out of step.
    float phase = 0;
    const char* typeName() const override { return "Bobber"; }

protected:
    // The resting place is taken once, here, so the object must be positioned before this runs.
    // Later moves by other code are overwritten in update.
    void start() override { base_ = transform().localPosition(); }
    void update() override {
        const float t = static_cast<float>(engine::Time::time()) * speed + phase;
        // Sets the position from the base each time instead of adding to the current one, so
        // rounding errors don't build up into a drift.
        transform().setLocalPosition(base_ + glm::vec3(0, std::sin(t) * height, 0));
    }

private:
    glm::vec3 base_{0};
};

// How the camera swings round the park.
struct SwingPath {
    glm::vec3 target{0, 1.6f, 4};
    float radius = 17;
    // Measured from the target and not from the ground: with the defaults the camera is at 1.6 +
    // 4.2 = 5.8.
    float height = 4.2f;
    float baseAngle = -20;  // degrees around +Y from straight behind
    // Degrees to either side of baseAngle, so the defaults sweep from -28 to -12.
    float swing = 8;
    // Radians per second inside the sine: at 0.15 a full swing there and back takes about 42
    // seconds.
    float speed = 0.15f;
};

// Swings the camera slowly around the park, always looking at its middle.
class CameraSwing : public engine::Component {
public:
    SwingPath path;
    const char* typeName() const override { return "CameraSwing"; }

    // Lets a builder position the camera at once, without waiting for start. The path must be set
    // beforehand.
    void placeOnce() { place(); }

protected:
    void start() override { place(); }
    void lateUpdate() override { place(); }

private:
    void place() {
        const float t = static_cast<float>(engine::Time::time());
        const SwingPath& p = path;
        // The angle comes straight from the clock, so no state is carried between frames. A swing
        // of 0 cancels the sine and holds the camera at baseAngle.
        const float angle = glm::radians(p.baseAngle + std::sin(t * p.speed) * p.swing);
        // Angle 0 puts the camera on the target's -Z side. With the defaults at time 0 the angle
        // is -20 degrees and the camera is at about (-5.8, 5.8, -12.0).
        transform().setPosition(p.target + glm::vec3(std::sin(angle) * p.radius, p.height, -std::cos(angle) * p.radius));
        transform().lookAt(p.target);
    }
};

// Plays its particle system again every `interval` seconds (the confetti cannon, the checkpoint).
class EffectRepeater : public engine::Component {
public:
    float interval = 3;
    float firstDelay = 0.2f;
    const char* typeName() const override { return "EffectRepeater"; }

protected:
    void start() override { next_ = firstDelay; }
    void update() override {
        elapsed_ += engine::Time::deltaTime();
        if (elapsed_ < next_) return;
        // Moves the due time on by one interval instead of counting from now, so late frames don't
        // shift the rhythm: 0.2 and 2.5 give 0.2, 2.7, 5.2. There is at most one play per frame,
        // even after a long one.
        next_ += interval;
        if (auto* ps = gameObject().getComponent<engine::ParticleSystem>()) ps->play();
    }

private:
    float elapsed_ = 0;
    float next_ = 0;
};

// What a designer tunes in the park (assets/scenes/showcase.json): its light, sky and fog and the
// camera's slow swing round it. Where the park's pieces stand is the park's own layout, below.
struct ShowcaseValues {
    // The initial values of these members are also the fallbacks that read() passes on, so
    // changing one here changes what a scene without a file looks like.
    glm::vec4 ambientSkyColor = hex(0xa9c8f0), ambientGroundColor = hex(0x8f8a7c);
    float ambientIntensity = 0.75f;
    glm::vec4 fogColor = hex(0xd9ecfb);
    float fogStart = 30, fogEnd = 140;
    glm::vec3 sunAngles{48, -38, 0};
    glm::vec4 sunColor = hex(0xfff3df);
    float sunIntensity = 1.05f, shadowStrength = 0.8f, shadowDistance = 45;
    float fieldOfView = 50;
    glm::vec4 skyZenith = hex(0x3f8ee8), skyHorizon = hex(0xd9ecfb), skyGround = hex(0xc6d8e4);
    SwingPath swing;

    // Starts from the defaults and passes each field as its own fallback, so any value the file
    // lacks keeps what it had.
    static ShowcaseValues read(SceneValues& f) {
        ShowcaseValues v;
        v.ambientSkyColor = f.color("world.ambientSkyColor", v.ambientSkyColor);
        v.ambientGroundColor = f.color("world.ambientGroundColor", v.ambientGroundColor);
        v.ambientIntensity = f.number("world.ambientIntensity", v.ambientIntensity, 0, 8);
        v.fogColor = f.color("world.fogColor", v.fogColor);
        v.fogStart = f.number("world.fogStart", v.fogStart, 0, 1e5f);
        v.fogEnd = f.number("world.fogEnd", v.fogEnd, 0, 1e5f);
        // Each distance is checked alone above, so the pair can still be out of order: a file that
        // sets only fogStart to 200 meets the default end of 140. Both go back to their defaults,
        // 30 and 140, because resetting just one could leave them crossed.
        if (v.fogEnd <= v.fogStart) {
            engine::Console::error(f.source() + ": world.fogEnd must lie beyond world.fogStart; keeping the default fog");
            v.fogStart = ShowcaseValues{}.fogStart;
            v.fogEnd = ShowcaseValues{}.fogEnd;
        }
        v.sunAngles = f.triple("world.sunAngles", v.sunAngles, -360, 360);
        v.sunColor = f.color("world.sunColor", v.sunColor);
        v.sunIntensity = f.number("world.sunIntensity", v.sunIntensity, 0, 16);
        v.shadowStrength = f.number("world.shadowStrength", v.shadowStrength, 0, 1);
        v.shadowDistance = f.number("world.shadowDistance", v.shadowDistance, 1, 1e4f);
        v.fieldOfView = f.number("camera.fieldOfView", v.fieldOfView, 10, 150);
        v.skyZenith = f.color("camera.skyZenith", v.skyZenith);
        v.skyHorizon = f.color("camera.skyHorizon", v.skyHorizon);
        v.skyGround = f.color("camera.skyGround", v.skyGround);
        SwingPath& c = v.swing;
        c.target = f.triple("camera.swingTarget", c.target);
        c.radius = f.number("camera.swingRadius", c.radius, 0.5f, 1000);
        c.height = f.number("camera.swingHeight", c.height, -1000, 1000);
        c.baseAngle = f.number("camera.swingBaseAngle", c.baseAngle, -360, 360);
        c.swing = f.number("camera.swingAngle", c.swing, 0, 180);
        c.speed = f.number("camera.swingSpeed", c.speed, 0, 10);
        // Must stay behind the last read; a value read after this line would already have been
        // reported as unknown.
        f.reportUnread();
        return v;
    }
};

// Holds the scene by reference, so a Park must not outlive it; here it is a local of the function
// that builds the park.
struct Park {
    engine::Scene& scene;

    // Position and angles are local to the parent. Without one the object is a root, and they are
    // world coordinates.
    engine::GameObject* shape(const std::string& name, MeshRef mesh, MaterialRef material, glm::vec3 position,
                              glm::vec3 euler = glm::vec3(0), engine::Transform* parent = nullptr) {
        auto* object = scene.createObject(name, parent);
        object->transform().setLocalPosition(position);
        object->transform().setLocalEulerAngles(euler);
        object->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
        return object;
    }

    // Makes an object that carries a particle system in place of a mesh. The settings are taken by
    // value, so a caller may adjust its own copy of a preset first.
    engine::GameObject* effect(const std::string& name, engine::ParticleSettings settings, glm::vec3 position,
                               glm::vec3 euler = glm::vec3(0), engine::Transform* parent = nullptr) {
        auto* object = scene.createObject(name, parent);
        object->transform().setLocalPosition(position);
        object->transform().setLocalEulerAngles(euler);
        object->addComponent<engine::ParticleSystem>(std::move(settings));
        return object;
    }
};

// A toy stunt car: rounded body and cabin, four tyres with rims.
void buildCar(Park& park, glm::vec3 position, float heading, const MaterialRef& body, const MaterialRef& glass,
              const MaterialRef& tyre, const MaterialRef& rim) {
    // The parts are children of this object and their heights count from its origin, so position
    // and heading move the whole car and a y of 0 puts the tyres on the ground.
    auto* car = park.scene.createObject("ToyCar");
    car->transform().setLocalPosition(position);
    car->transform().setLocalEulerAngles({0, heading, 0});
    park.shape("Body", engine::Mesh::roundedBox({1.9f, 0.6f, 3.8f}, 0.26f, 4), body, {0, 0.62f, 0}, {}, &car->transform());
    park.shape("Cabin", engine::Mesh::roundedBox({1.5f, 0.55f, 1.9f}, 0.24f, 4), glass, {0, 1.12f, -0.25f}, {},
               &car->transform());
    // Ring radius 0.3 plus tube radius 0.14 gives 0.44, the height of the wheel centres below, so
    // the tyres just touch the ground. Change these numbers together.
    const MeshRef wheel = engine::Mesh::torus(0.3f, 0.14f, 28, 12);
    const MeshRef hub = engine::Mesh::cylinder(0.26f, 0.2f, 20);
    for (int i = 0; i < 4; ++i) {
        // Odd numbers go to +x, and the first two to the front: 0 is (-0.95, 1.2), 1 is (0.95,
        // 1.2), 2 is (-0.95, -1.2) and 3 is (0.95, -1.2).
        const float x = i % 2 ? 0.95f : -0.95f, z = i < 2 ? 1.2f : -1.2f;
        // The quarter turn about Z lays the wheel's axis from upright to sideways, along the axle.
        park.shape("Tyre" + std::to_string(i), wheel, tyre, {x, 0.44f, z}, {0, 0, 90}, &car->transform());
        park.shape("Rim" + std::to_string(i), hub, rim, {x, 0.44f, z}, {0, 0, 90}, &car->transform());
    }
}

// The renderer's exhibits on a low shelf: spheres from rough to mirror in metal and in painted
// plastic, and the car paint layer by layer (plain, flakes, decals, clear coat, all three).
void buildMaterialShelf(Park& park, const MaterialRef& shelf) {
    // A height of 0.4 centred at 0.2 puts the shelf's top at 0.4. The small balls (radius 0.4 at
    // 0.8) and the big ones (radius 0.5 at 0.9) therefore rest on it.
    park.shape("Shelf", engine::Mesh::roundedBox({7.6f, 0.4f, 3.8f}, 0.12f, 3), shelf, {5.2f, 0.2f, -2.0f});
    const MeshRef ball = engine::Mesh::sphere(0.4f, 48, 32);
    constexpr int kSteps = 7;
    for (int i = 0; i < kSteps; ++i) {
        // Dividing by one less than the count makes the row cover both ends: 0 for the first ball,
        // 0.5 for the fourth, 1 for the last.
        const float gloss = static_cast<float>(i) / (kSteps - 1);
        const float x = 2.2f + 1.0f * i;
        auto metal = paint(0xe9e6df, gloss);
        metal->setFloat("_Metallic", 1);
        metal->setFloat("_RimStrength", 0);
        park.shape("Metal" + std::to_string(i), ball, metal, {x, 0.8f, -3.3f});
        park.shape("Plastic" + std::to_string(i), ball, paint(0xe63946, gloss), {x, 0.8f, -2.25f});
    }
    const MeshRef big = engine::Mesh::sphere(0.5f, 64, 40);
    // Rows with fewer than three names are filled up with null pointers, which the loop below has
    // to skip. The first row is all null and shows the plain paint.
    const char* const layers[5][3] = {{}, {"FLAKES"}, {"DECALS"}, {"REF"}, {"FLAKES", "DECALS", "REF"}};
    for (int i = 0; i < 5; ++i) {
        // Each ball needs its own material, because the keywords switched on below differ from
        // ball to ball.
        auto carPaint = std::make_shared<engine::Material>(engine::kCarPaintShader);
        carPaint->setColor("_Color", hex(0x1d4fd8));
        carPaint->setColor("_SecondaryPaint", hex(0x5b1a9c));
        carPaint->setFloat("_FlakesDistance", 0.03f);  // coarse enough to sparkle from the park's camera
        for (const char* layer : layers[i])
            if (layer) carPaint->enableKeyword(layer);
        park.shape("CarPaint" + std::to_string(i), big, carPaint, {2.6f + 1.3f * i, 0.9f, -0.95f}, {0, 200, 0});
    }
}

// The park's light and sky: ambient, fog and a warm sun.
void buildWorld(engine::Scene& scene, const ShowcaseValues& v) {
    auto* settings = scene.createObject("RenderSettings")->addComponent<engine::RenderSettings>();
    settings->ambientSkyColor = v.ambientSkyColor;
    settings->ambientGroundColor = v.ambientGroundColor;
    settings->ambientIntensity = v.ambientIntensity;
    settings->fogColor = v.fogColor;
    settings->fogStart = v.fogStart;
    settings->fogEnd = v.fogEnd;
}

// Returns the light so that the panel's shadows toggle can be bound to it; the scene's object
// keeps the component.
engine::Light* buildSun(engine::Scene& scene, const ShowcaseValues& v) {
    auto* sunObject = scene.createObject("Sun");
    sunObject->transform().setLocalEulerAngles(v.sunAngles);
    auto* sun = sunObject->addComponent<engine::Light>();
    sun->color = v.sunColor;
    sun->intensity = v.sunIntensity;
    sun->shadowStrength = v.shadowStrength;
    sun->shadowDistance = v.shadowDistance;
    return sun;
}

// The camera swings slowly round the park's middle (or stands still, for the menu to turn).
void buildCamera(engine::Scene& scene, const ShowcaseValues& v, bool swinging) {
    auto* cameraObject = scene.createObject("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->addComponent<engine::Camera>();
    camera->fieldOfView = v.fieldOfView;
    camera->clear = engine::CameraClear::Sky;
    camera->sky.zenith = v.skyZenith;
    camera->sky.horizon = v.skyHorizon;
    camera->sky.ground = v.skyGround;
    camera->sky.sunGlow = 0;
    auto* swing = cameraObject->addComponent<CameraSwing>();
    // The path has to be set before placeOnce() below, which computes the camera's place from it.
    swing->path = v.swing;
    if (!swinging) {
        // At the middle of its swing, under a pivot at the park's middle that the menu turns.
        swing->path.swing = 0;
        // The pivot stands exactly at the point the camera looks at, so turning it carries the
        // camera round the park at a constant distance, still facing the middle.
        engine::GameObject* pivot = scene.createObject("CameraPivot");
        pivot->transform().setPosition(swing->path.target);
        // Places the camera in the world before it is parented to the pivot. With the swing at 0
        // the clock has no influence, and it stands at baseAngle.
        swing->placeOnce();
        // The component has done its work. Left in place, its lateUpdate would keep resetting the
        // camera's position and undo the pivot's turning.
        scene.world().destroy(swing);
        cameraObject->transform().setParent(&pivot->transform());
    }
}

// The park itself: the floating ground with its islands and clouds, the stunt ramp, a toy car, a
// checkpoint arch, a turntable of shapes, crates and cones, coins, a torch and a confetti cannon.
void buildPark(engine::Scene& scene, const ShowcaseOptions& options) {
    Park park{scene};

    // The park floats in the sky: a grassy slab with a faint grid, a few islands and clouds around.
    auto ground = paint(0x7fd6b5, 0.1f);
    ground->enableKeyword("GRID");
    ground->setFloat("_GridSize", 2);
    ground->setColor("_GridColor", glm::vec4(1, 1, 1, 0.35f));
    // A slab 3 high centred at -1.5 has its top at y = 0, the ground level from which the heights
    // of the other pieces are counted.
    park.shape("Ground", engine::Mesh::roundedBox({34, 3, 46}, 0.8f, 4), ground, {0, -1.5f, 6});
    const auto island = paint(0xb6e8a8, 0.1f);
    const auto cloud = paint(0xffffff, 0.05f);
    const MeshRef puff = engine::Mesh::sphere(1, 24, 16);
    const glm::vec3 islands[] = {{-38, -9, 44}, {34, -14, 58}, {-10, -22, 80}};
    for (const auto& at : islands) park.shape("Island", engine::Mesh::roundedBox({12, 3, 12}, 0.8f, 3), island, at);
    const glm::vec4 clouds[] = {{-24, 4, 40, 3}, {22, 7, 48, 4}, {-4, -8, 34, 3}, {40, 2, 30, 2.5f}, {-44, 0, 24, 3}};
    for (const auto& c : clouds)
        for (int k = 0; k < 4; ++k) {
            // Four overlapping puffs make one cloud, with w as its size: for w = 3 they sit at x
            // offsets -3.6, -1.2, 1.2 and 3.6, and the second and fourth are raised by 1.05.
            auto* p = park.shape("Cloud", puff, cloud,
                                 glm::vec3(c) + glm::vec3((k - 1.5f) * c.w * 0.8f, (k % 2) * c.w * 0.35f, (k % 3) * 0.6f));
            // The two middle puffs keep the full size and the outer ones get 0.7 of it, so the
            // cloud tapers at its ends.
            p->transform().setLocalScale(glm::vec3(c.w * (k == 1 || k == 2 ? 1.0f : 0.7f)));
            p->getComponent<engine::MeshRenderer>()->castShadows = false;
        }

    const auto coral = paint(0xff6b6b, 0.45f), sunny = paint(0xffd166, 0.4f), teal = paint(0x06d6a0, 0.45f);
    const auto ocean = paint(0x118ab2, 0.5f), violet = paint(0x9b5de5, 0.5f), snow = paint(0xf6f7fb, 0.3f);
    const auto asphalt = paint(0x3d4451, 0.15f), orange = paint(0xff8c42, 0.4f);

    // The stunt ramp with a runway, and a landing deck.
    park.shape("Runway", engine::Mesh::box({3.2f, 0.16f, 9}), asphalt, {-1.5f, 0.08f, -1.5f});
    park.shape("Ramp", engine::Mesh::wedge({3.2f, 1.6f, 4}), coral, {-1.5f, 0.16f, 5});
    // The runway's top is at 0.16 and the stripe's at 0.19. The small step keeps the two surfaces
    // from lying in one plane, where they would flicker.
    park.shape("RampStripe", engine::Mesh::box({0.3f, 0.04f, 9}), snow, {-1.5f, 0.17f, -1.5f});
    park.shape("Deck", engine::Mesh::roundedBox({4, 1.2f, 3}, 0.15f, 3), sunny, {-1.5f, 0.6f, 12});

    // In the showcase the toy car is a loaded model (assets/models/showcase/toy_car.glb), repainted
    // in its own copy of the car paint; the menu's park (and a showcase without the file) keeps the
    // procedural one, which starts faster.
    const auto car = options.exhibits
                         ? engine::ModelCache::load(engine::Engine::current().assetsFolder() / "models/showcase/toy_car.glb")
                         : nullptr;
    // Tests for null first, since a park without exhibits has no model to ask whether it failed.
    if (car && !car->failed) {
        auto* model = engine::instantiateModel(car, scene);
        model->transform().setLocalPosition(options.carSpot);
        model->transform().setLocalEulerAngles({0, options.carHeading, 0});
        // A model without a material of this name keeps its own colours, as the result is checked
        // before use.
        if (auto body = model->getComponent<engine::ModelInstance>()->ownMaterial("CarPaint")) body->setColor(hex(0x118ab2));
    } else {
        buildCar(park, options.carSpot, options.carHeading, ocean, paint(0xcfe9ff, 0.9f), paint(0x2b2f38, 0.2f), paint(0xe8ecf2, 0.8f));
    }
    if (options.exhibits) buildMaterialShelf(park, paint(0xf6f7fb, 0.3f));

    // A checkpoint arch with a sparkle burst every few seconds.
    auto* arch = scene.createObject("Checkpoint");
    // The posts, the banner and the burst are children placed relative to this point. It shares
    // the runway's x of -1.5, so the posts stand at -3.9 and 0.9, either side of the lane.
    arch->transform().setLocalPosition({-1.5f, 0, 16});
    const MeshRef post = engine::Mesh::cylinder(0.22f, 4, 20);
    park.shape("PostL", post, snow, {-2.4f, 2, 0}, {}, &arch->transform());
    park.shape("PostR", post, snow, {2.4f, 2, 0}, {}, &arch->transform());
    park.shape("Banner", engine::Mesh::roundedBox({5.4f, 0.7f, 0.3f}, 0.12f, 3), teal, {0, 4.1f, 0}, {}, &arch->transform());
    auto* burst = park.effect("Burst", engine::ParticleSettings::checkpointBurst(), {0, 2.4f, 0}, {}, &arch->transform());
    // The repeater goes on the object that holds the particle system, because it looks for one on
    // its own object only.
    burst->addComponent<EffectRepeater>()->interval = 2.5f;

    // A turntable of shapes.
    auto* table = park.shape("Turntable", engine::Mesh::cylinder(2.6f, 0.3f, 48), snow, {5.5f, 0.15f, 3});
    // At 20 degrees per second a full turn takes 18 seconds. The shapes below are children of the
    // table and turn with it.
    table->addComponent<Spinner>()->degreesPerSecond = 20;
    // Heights count from the table's centre, whose top is at 0.15. Adding half of each shape's
    // height makes it stand on the table: 0.15 + 0.75 = 0.9 here, 0.15 + 0.95 = 1.1 for the
    // capsule and 0.15 + 0.7 = 0.85 for the cone.
    park.shape("Sphere", engine::Mesh::sphere(0.75f, 32, 20), violet, {0, 0.9f, 1.3f}, {}, &table->transform());
    park.shape("Capsule", engine::Mesh::capsule(0.45f, 1.9f, 24), teal, {1.3f, 1.1f, -0.6f}, {}, &table->transform());
    park.shape("Cone", engine::Mesh::cone(0.6f, 1.4f, 32), orange, {-1.3f, 0.85f, -0.6f}, {}, &table->transform());

    // Crates, a barrel, traffic cones.
    const MeshRef crate = engine::Mesh::roundedBox({1.1f, 1.1f, 1.1f}, 0.08f, 2);
    park.shape("Crate1", crate, sunny, {-6, 0.55f, 2});
    park.shape("Crate2", crate, coral, {-7.2f, 0.55f, 2.3f}, {0, 20, 0});
    // Stacked on the other two: their tops are at 1.1, and half a crate more gives 1.65.
    park.shape("Crate3", crate, teal, {-6.6f, 1.65f, 2.2f}, {0, 40, 0});
    park.shape("Barrel", engine::Mesh::cylinder(0.5f, 1.2f, 28), ocean, {-6.4f, 0.6f, 4.6f});
    const MeshRef cone = engine::Mesh::cone(0.35f, 0.9f, 24);
    // The cones stand in a slightly slanting line beside the runway, from (1.2, -4) to (1.5, 2.6)
    // in x and z.
    for (int i = 0; i < 4; ++i)
        park.shape("TrafficCone" + std::to_string(i), cone, orange, {1.2f + 0.1f * i, 0.45f, -4.0f + 2.2f * i});

    // Floating coins over the runway.
    const MeshRef coin = engine::Mesh::cylinder(0.45f, 0.1f, 28);
    auto gold = paint(0xffc83d, 0.85f);
    gold->setFloat("_Metallic", 0.6f);
    for (int i = 0; i < 3; ++i) {
        // An upright pivot carries the motion and the coin hangs below it already tipped. Spinning
        // the coin itself would turn it about its own round axis, which could hardly be seen.
        auto* pivot = scene.createObject("Coin" + std::to_string(i));
        // Set while building, before the Bobber starts, because the Bobber takes this position as
        // its resting place.
        pivot->transform().setLocalPosition({-1.5f, 1.4f, -0.5f + 2.2f * i});
        // Phases of 0, 1 and 2 radians make the three coins rise one after another.
        pivot->addComponent<Bobber>()->phase = static_cast<float>(i);
        auto* spin = pivot->addComponent<Spinner>();
        spin->degreesPerSecond = 120;
        pivot->transform().setLocalEulerAngles({0, 40.0f * i, 0});
        // A quarter turn about X stands the flat cylinder on its edge, so its faces show as the
        // pivot spins.
        park.shape("Face", coin, gold, {0, 0, 0}, {90, 0, 0}, &pivot->transform());
    }

    // A torch with flames and sparks, and a confetti cannon.
    park.shape("Torch", engine::Mesh::cylinder(0.3f, 2.2f, 24), asphalt, {4.2f, 1.1f, 9});
    park.shape("Bowl", engine::Mesh::cylinder(0.5f, 0.25f, 24), orange, {4.2f, 2.3f, 9});
    park.effect("Flames", engine::ParticleSettings::flames(), {4.2f, 2.45f, 9});
    auto sparks = engine::ParticleSettings::sparks();
    sparks.emissionRate = 12;
    // Removing the preset's bursts leaves just the steady rate set above, so the sparks flow on
    // beside the flames. Both changes touch this copy alone.
    sparks.bursts.clear();
    park.effect("Sparks", sparks, {4.2f, 2.5f, 9});
    auto* cannon = park.effect("Confetti", engine::ParticleSettings::confetti(), {3.2f, 0.2f, 5}, {-12, 0, 8});
    // With the default first delay the cannon fires at 0.2, 3.7 and 7.2 seconds, and so on.
    cannon->addComponent<EffectRepeater>()->interval = 3.5f;

    // Props around the park: one instanced draw per shape and colour.
    if (options.extraProps > 0) {
        // The fixed seed gives the same sequence of numbers on every build, so the props don't
        // move between visits.
        std::minstd_rand random(7);
        std::uniform_real_distribution<float> angle(0, 6.2831853f), distance(14, 70), turn(0, 360);
        const MeshRef meshes[] = {crate, engine::Mesh::sphere(0.6f, 20, 14), engine::Mesh::cylinder(0.5f, 1.2f, 20), cone};
        const MaterialRef colors[] = {coral, sunny, teal, ocean, violet};
        auto* props = scene.createObject("Props");
        for (int i = 0; i < options.extraProps; ++i) {
            // The angle is drawn before the distance, and the turn after both. Changing this order
            // would rearrange all the props for the same seed.
            const float a = angle(random), d = distance(random);
            // The mesh changes with every prop and the colour after every fourth, giving 4 * 5 =
            // 20 pairs before they repeat: prop 20 looks like prop 0. Sharing these meshes and
            // materials is what lets the props be drawn in batches.
            park.shape("Prop" + std::to_string(i), meshes[i % 4], colors[(i / 4) % 5],
                       {std::cos(a) * d, 0.6f, std::sin(a) * d}, {0, turn(random), 0}, &props->transform());
        }
    }

}

}  // namespace

// Reads the values before anything is created, since the world, the camera and the sun all depend
// on them. A missing file still gives a complete scene from the defaults. The sun is kept for the
// panel, which is built last and only if the options ask for it.
void buildShowcaseScene(engine::Scene& scene, const ShowcaseOptions& options) {
    SceneValues file = SceneValues::load(engine::Engine::current().assetsFolder(), "showcase");
    const ShowcaseValues values = ShowcaseValues::read(file);
    buildWorld(scene, values);
    buildCamera(scene, values, options.swingingCamera);
    engine::Light* sun = buildSun(scene, values);
    buildPark(scene, options);
    // The interface panel (text, button, slider, toggle, drop-down, scroll area) over the park.
    if (options.widgetPanel) buildShowcasePanel(scene, sun);
}

// The options are captured by value because the stored function runs later, when the caller's own
// copy may be gone. Every build of the scene starts from the same options.
void registerShowcaseScene(engine::SceneManager& scenes, ShowcaseOptions options) {
    scenes.registerScene("showcase", [options](engine::Scene& scene) { buildShowcaseScene(scene, options); });
}

}  // namespace skyway
