// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/gameplay/bike_control.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/platform/console.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/game_object.h"
#include "src/gameplay/driving_level.h"
#include "src/gameplay/level_info.h"
#include "src/gameplay/rider_animation.h"
#include "src/garage/record_file.h"
#include "src/garage/saved_build.h"
#include "src/vehicles/vehicle_look.h"

namespace skyway {

namespace {

constexpr float kSpeedUnit = 2.7f;         // `speed` per metre per second
constexpr float kForcePerPower = 150;      // newtons at the wheels per unit of bikePower
constexpr float kPi = 3.14159265f;

// Steering values move toward their goal by at most this much per physics step.
constexpr float kTouchSteerStep = 0.07f;
constexpr float kKeyboardSteerStep = 0.1f;

// Gear changes are refused for this long after one (seconds of level time).
constexpr double kUpShiftPause = 1.0;
constexpr double kDownShiftPause = 0.1;

// Automatic gears change up near the red line and down when the revs sag.
constexpr float kUpShiftRevs = 0.94f;
constexpr float kDownShiftRevs = 0.42f;

// Engine torque over the rev range (0 idle .. 1 red line): full at 60 %, a little less at both ends.
float torqueAt(float revs) {
    const float r = std::clamp(revs, 0.0f, 1.0f) - 0.6f;
    return 1 - 0.6f * r * r;
}

float approach(float value, float goal, float step) {
    if (value < goal) return std::min(goal, value + step);
    return std::max(goal, value - step);
}

}  // namespace

BikeControl::BikeControl(const BikeControl& other)
    : Cloneable(other),
      fileName(other.fileName),
      bikeWheels(other.bikeWheels),
      bikeSetting(other.bikeSetting),
      controlMode(other.controlMode),
      activeControl(other.activeControl),
      engineSounds(other.engineSounds),
      rider(other.rider),
      tyres(other.tyres) {}

void BikeControl::onCloned(const engine::CloneMap& map) {
    bikeWheels.wheelFront = map(bikeWheels.wheelFront);
    bikeWheels.wheelBack = map(bikeWheels.wheelBack);
    engineSounds = map(engineSounds);
    rider = map(rider);
    for (auto*& t : tyres) t = map(t);
}

// ---- creation ------------------------------------------------------------------------------------

void BikeControl::awake() {
    body_ = gameObject().getComponent<engine::Rigidbody>();
    wheels_ = gameObject().getComponent<engine::RaycastVehicle>();
    if (!body_ || !wheels_) {
        engine::Console::error("BikeControl on '" + gameObject().name + "' needs a Rigidbody and wheels on its object");
        return;
    }
    awokeAtStep_ = engine::Engine::current().clock().fixedStepCount();
    // The wheels' configured grip, so the hand brake can take it away and give it back.
    grip_.clear();
    for (const auto& w : wheels_->wheels) grip_.push_back(w.frictionSlip);
    body_->setNeverSleeps(true);
    body_->setCenterOfMass(bikeSetting.brakeCenter);
    body_->setRotationFreeze(engine::FreezeRotationZ);

    if (engineSounds) {
        auto sources = engineSounds->getComponents<engine::AudioSource>();
        if (!sources.empty()) engineSound_ = sources[0];
        if (sources.size() > 1) effectsSound_ = sources[1];
    }
}

void BikeControl::start() {
    bindings_ = DriveBindings::load(engine::Engine::current().preferences());
    applyBuild();
}

// Restarted each time the vehicle is switched on (switching it off ends a component's sequences).
void BikeControl::onEnable() { startSequence(AfterEachStep()); }

// Right after each physics step, on the pose it left: whether the vehicle has lain still on its
// side or roof long enough to be set upright. Counted in steps, so a replay does it at the same one.
engine::Sequence BikeControl::AfterEachStep() {
    for (;;) {
        co_await engine::NextFixedStep{};
        if (body_) autoRecover(engine::Time::fixedDeltaTime());
    }
}

void BikeControl::applyBuild() {
    engine::Engine& engine = engine::Engine::current();
    std::optional<PlayerData> recorded;
    if (DrivingLevel::current && DrivingLevel::current->recordedBuild(recorded)) {
        playerData = recorded;  // a replay: the build the run was recorded with
    } else {
        const auto path = recordFilePath(engine.dataFolder(), fileName);
        if (!path) return;  // recordFilePath said why
        playerData = loadBuild(engine.preferences(), engine.dataFolder(), fileName);
    }
    if (!playerData) return;
    mountRim(playerData->currentRim);
    // The body wears the paint bought in the garage (the garage's models have materials of their own).
    if (auto paint = vehiclePaint(gameObject()))
        paint->setColor({playerData->bodyRColor, playerData->bodyGColor, playerData->bodyBColor, 1});
    bikeSetting.bikePower += 2.0f * static_cast<float>(playerData->currentEngine);
    bikeSetting.brakePower += 500.0f * static_cast<float>(playerData->currentTires);
}

void BikeControl::mountRim(int index) {
    DrivingLevel* level = DrivingLevel::current;
    const engine::GameObject* model = level ? level->rimModel(index) : nullptr;
    if (!model) return;
    for (engine::GameObject* axle : {bikeWheels.wheelFront, bikeWheels.wheelBack}) {
        if (!axle) continue;
        engine::GameObject* rim = gameObject().world().instantiate(*model, &axle->transform());
        rim->transform().setLocalPosition(glm::vec3(0));
        rim->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        if (auto* pair = axle->getComponent<WheelPair>()) pair->dressRim(*rim);
    }
}

// ---- every frame ---------------------------------------------------------------------------------

void BikeControl::update() {
    if (!body_) return;
    const engine::Input& keys = engine::Engine::current().input();

    if (keys.getKeyDown(engine::Key::J)) {
        engine::GameObject* front = bikeWheels.wheelFront;
        engine::GameObject* back = bikeWheels.wheelBack;
        if (front && front->transform().childCount() > 0) {
            for (engine::GameObject* axle : {front, back}) {
                if (!axle || axle->transform().childCount() == 0) continue;
                engine::GameObject& old = axle->transform().child(0)->gameObject();
                old.transform().setParent(nullptr);  // off the axle now; destroyed at the end of the frame
                gameObject().world().destroy(&old);
            }
        }
        mountRim(i);
        ++i;
    }

    // The gear keys (or controller buttons) ask for a gear change; the next physics step makes it.
    if (activeControl && !bikeSetting.automaticGear) {
        if (bindings_.pressed(DriveAction::GearUp, keys)) input.gearUp = true;
        if (bindings_.pressed(DriveAction::GearDown, keys)) input.gearDown = true;
    }

    if (engineSound_) {
        // The hum follows the revs; nitro and a hard throttle add a little edge.
        engineSound_->setPitch(0.55f + 1.25f * revs_ + (nitro_ ? 0.1f : 0.0f));
        engineSound_->setVolume(0.45f + 0.45f * std::abs(throttle_));
    }
}

void BikeControl::autoRecover(float dt) {
    if (speed >= 5) return;
    // Angles read back from the rotation carry float noise: 60° set reads 60.00001°.
    constexpr float slack = 0.001f;
    const float roll = transform().eulerAngles().z;
    if (roll >= 300 - slack || roll <= 60 + slack) {
        autoResetTimer = 0;
        return;
    }
    autoResetTimer += dt;
    if (autoResetTimer > 3) {
        standUpright();
        autoResetTimer = 0;
    }
}

void BikeControl::ResetBike() {
    if (resetTime != 0) return;
    resetTime = 2;
    standUpright();
}

void BikeControl::standUpright() {
    engine::Transform& t = transform();
    const float heading = t.eulerAngles().y;
    t.setEulerAngles({0, heading, 0});
    t.setPosition(t.position() + glm::vec3(0, 3, 0));
}

void BikeControl::DisableSounds() {
    if (engineSounds) engineSounds->setActive(false);
}

void BikeControl::RiderCrashed(bool crashed) {
    crashed_ = crashed;
    if (!body_) return;
    body_->setRotationFreeze(crashed ? engine::FreezeNone : engine::FreezeRotationZ);
    body_->setCenterOfMass(crashed ? glm::vec3(0) : bikeSetting.brakeCenter);
}

// ---- gears ---------------------------------------------------------------------------------------

float BikeControl::levelTime() const {
    const engine::Clock& clock = engine::Engine::current().clock();
    return static_cast<float>(clock.fixedStepCount() - awokeAtStep_) * clock.fixedDeltaTime();
}

bool BikeControl::ShiftUp() {
    const double now = levelTime();
    if (now < nextShiftAt_) return false;
    if (!bikeSetting.automaticGear && NeutralGear) {
        NeutralGear = false;
        currentGear = 1;
    } else if (!bikeSetting.automaticGear && currentGear == 0) {
        NeutralGear = true;
        currentGear = 1;
    } else if (currentGear < bikeSetting.gears) {
        ++currentGear;
    } else {
        return false;
    }
    nextShiftAt_ = now + kUpShiftPause;
    if (effectsSound_) effectsSound_->playOneShot(engine::Engine::current().soundClip("gearChangeClip"));
    return true;
}

bool BikeControl::ShiftDown() {
    const double now = levelTime();
    if (now < nextShiftAt_) return false;
    if (!bikeSetting.automaticGear && NeutralGear) {
        NeutralGear = false;
        currentGear = 0;
    } else if (!bikeSetting.automaticGear && currentGear == 1) {
        NeutralGear = true;
    } else if (currentGear > 0) {
        --currentGear;
    } else {
        return false;
    }
    nextShiftAt_ = now + kDownShiftPause;
    if (effectsSound_) effectsSound_->playOneShot(engine::Engine::current().soundClip("gearChangeClip"));
    return true;
}

float BikeControl::gearTopSpeed(int gear) const {
    const float top = bikeSetting.maxSpeed;
    if (gear <= 0) return top * 0.3f;  // reverse
    const int gears = std::max(1, bikeSetting.gears);
    if (gears == 1) return top;
    // First gear reaches 30 % of the top speed; the others spread evenly to the top.
    return top * (0.3f + 0.7f * static_cast<float>(std::min(gear, gears) - 1) / static_cast<float>(gears - 1));
}

void BikeControl::shiftAutomatically(float forwardMetres) {
    const float forward = forwardMetres * kSpeedUnit;
    if (currentGear == 0) {
        // Out of reverse as soon as the player asks to go forward and the car no longer rolls back fast.
        if (throttle_ > 0 && forward > -3) ShiftUp();
        return;
    }
    if (throttle_ < 0 && forward < 1.5f) {
        ShiftDown();  // braking to a stop and beyond: down through the gears into reverse
        return;
    }
    const float revs = std::abs(forward) / gearTopSpeed(currentGear);
    if (throttle_ > 0 && revs > kUpShiftRevs && currentGear < bikeSetting.gears) ShiftUp();
    else if (currentGear > 1 && revs < kDownShiftRevs) ShiftDown();
}

// ---- every physics step --------------------------------------------------------------------------

DriveInput BikeControl::inputForStep() {
    DriveInput step = input.takeStep();
    if (inputSource) return inputSource->nextStep();
    if (controlMode == 1) {
        // Simple mode: the keyboard axes are the pedals (a negative "Vertical" is the brake) and the
        // steering goal.
        const engine::Input& keys = engine::Engine::current().input();
        const float vertical = keys.getAxis("Vertical");
        step.throttle = vertical > 0 ? vertical : 0;
        step.brake = vertical < 0 ? -vertical : 0;
        step.steer = keys.getAxis("Horizontal");
        step.handBrake = keys.getButton("Jump");
        step.nitro = keys.getKey(engine::Key::LeftShift) || keys.getKey(engine::Key::RightShift);
    }
    return step;
}

void BikeControl::readInputs(const DriveInput& step) {
    if (!activeControl) {
        throttle_ = steer_ = 0;
        handBrake_ = nitro_ = false;
        return;
    }
    throttle_ = std::clamp(step.throttle != 0 ? step.throttle : -step.brake, -1.0f, 1.0f);
    steer_ = approach(steer_, std::clamp(step.steer, -1.0f, 1.0f), controlMode == 1 ? kKeyboardSteerStep : kTouchSteerStep);
    handBrake_ = step.handBrake;
    nitro_ = step.nitro;
}

void BikeControl::fixedUpdate() {
    // The one read of the controls for this step; its one-step requests are used up even by a step
    // that cannot drive (a body held still at the finish), so none fires later.
    stepInput_ = inputForStep();
    const DriveInput& step = stepInput_;
    if (!body_) return;
    // The reset's cool-down runs on physics steps, like everything else that moves the vehicle, so
    // a recorded run re-simulates exactly.
    if (resetTime != 0) resetTime = std::max(0.0f, resetTime - engine::Time::fixedDeltaTime());
    if (!wheels_ || body_->isKinematic()) return;
    if (step.reset) ResetBike();
    if (step.gearUp) ShiftUp();
    if (step.gearDown) ShiftDown();
    speed = glm::length(body_->velocity()) * kSpeedUnit;
    readInputs(step);
    if (crashed_) {
        body_->setCenterOfMass(glm::vec3(0));
    } else {
        body_->setCenterOfMass(throttle_ > 0 ? bikeSetting.accelCenter : bikeSetting.brakeCenter);
        // The roll stays frozen so the car corners flat, except on a loop: its deck drifts a car
        // width sideways over the turn, and a car running round it rolls a little with it.
        body_->setRotationFreeze(onLoop() ? engine::FreezeNone : engine::FreezeRotationZ);
    }
    const float forwardMetres = wheels_->forwardSpeed();
    if (bikeSetting.automaticGear) shiftAutomatically(forwardMetres);
    const bool grounded = wheels_->groundedWheels() > 0;
    if (grounded && airTime_ >= bikeSetting.landingAirTime) cushionLanding();
    airTime_ = grounded ? 0 : airTime_ + engine::Time::fixedDeltaTime();
    driveWheels(forwardMetres, grounded);
    if (!grounded) steadyInTheAir();
    else if (!crashed_) levelOnTheRoad();

    if (nitro_ && !nitroWasOn_ && effectsSound_)
        effectsSound_->playOneShot(engine::Engine::current().soundClip("nitroClip"), 0.8f);
    nitroWasOn_ = nitro_;
}

void BikeControl::driveWheels(float forwardMetres, bool grounded) {
    const BikeSetting& s = bikeSetting;
    const float forward = forwardMetres * kSpeedUnit;
    const bool manual = !s.automaticGear;
    const int gear = currentGear;
    const bool neutral = manual && NeutralGear;
    const float direction = neutral ? 0.0f : (gear == 0 ? -1.0f : 1.0f);

    // What the pedals ask for: gas in the gear's direction, or the brakes.
    float gas = 0, brakeAmount = 0;
    if (throttle_ > 0) {
        if (!manual && gear == 0) brakeAmount = throttle_;  // automatic reverse: the gas pedal stops it first
        else gas = throttle_;
    } else if (throttle_ < 0) {
        if (!manual && gear == 0) gas = -throttle_;  // automatic reverse: the brake pedal backs up
        else brakeAmount = -throttle_;
    }
    const bool burning = nitro_ && direction > 0;
    if (burning) gas = 1;
    // Gas against the way the car rolls (forward gear while rolling back fast) brakes first.
    if (gas > 0 && direction * forward < -3) {
        brakeAmount = std::max(brakeAmount, gas);
        gas = 0;
    }

    braking_ = brakeAmount > 0.05f || handBrake_;

    // Revs follow the wheels in gear; in neutral they follow the pedal.
    const float gearTop = gearTopSpeed(gear);
    const float wheelRevs = std::abs(forward) / gearTop;
    revs_ = neutral ? approach(revs_, gas, 0.05f) : std::clamp(std::max(wheelRevs, 0.15f * gas), 0.0f, 1.0f);

    float drive = 0;
    if (gas > 0 && direction != 0) {
        const float topNow = gearTop * (burning ? s.nitroTopSpeed : 1.0f);
        // The limiter fades the force out over the last 4 % before the gear's top speed.
        const float limiter = std::clamp((topNow - std::abs(forward)) / (0.04f * topNow), 0.0f, 1.0f);
        const float gearing = gear <= 0 ? 0.8f : std::pow(gearTopSpeed(1) / gearTop, 0.5f);
        drive = direction * gas * s.bikePower * kForcePerPower * torqueAt(wheelRevs) * gearing * limiter *
                (burning ? s.nitroBoost : 1.0f);
    }

    const int count = wheels_->wheelCount();
    int driven = 0;
    for (int w = 0; w < count; ++w) {
        const bool front = wheels_->wheels[static_cast<size_t>(w)].front;
        if (s.drive == DriveWheels::All || (s.drive == DriveWheels::Front) == front) ++driven;
    }
    const float steerDegrees =
        s.steerAngle + (s.highSpeedSteerAngle - s.steerAngle) * std::clamp(std::abs(forward) / s.maxSpeed, 0.0f, 1.0f);
    const float steerRadians = steer_ * steerDegrees * kPi / 180;
    // Rolling resistance and engine braking while coasting, so a car left alone comes to rest.
    const float coasting = gas == 0 && brakeAmount == 0 ? body_->mass() * 0.12f : 0.0f;

    for (int w = 0; w < count; ++w) {
        const bool front = wheels_->wheels[static_cast<size_t>(w)].front;
        const bool isDriven = s.drive == DriveWheels::All || (s.drive == DriveWheels::Front) == front;
        wheels_->setDriveForce(w, isDriven && driven > 0 ? drive / static_cast<float>(driven) : 0);
        wheels_->setSteering(w, front ? steerRadians : 0);
        // A 60/40 split front to back, as the weight moves forward under braking.
        float brakeForce = brakeAmount * s.brakePower * (front ? 0.3f : 0.2f) + coasting / static_cast<float>(count);
        float grip = grip_.size() > static_cast<size_t>(w) ? grip_[static_cast<size_t>(w)] : 1.5f;
        if (handBrake_ && !front) {
            brakeForce = std::max(brakeForce, s.brakePower * 0.5f);
            grip *= s.handBrakeGrip;
        }
        wheels_->setBrakeForce(w, brakeForce);
        wheels_->setFrictionSlip(w, grip);
    }

    // On a loop the bump stops at the end of the springs' travel hold the g of its foot.
    if (grounded && s.bumpStop > 0 && onLoop()) {
        const float perWheel = body_->mass() / static_cast<float>(count);
        for (int w = 0; w < count; ++w) {
            const engine::WheelSettings& settings = wheels_->wheels[static_cast<size_t>(w)];
            const engine::WheelState state = wheels_->wheelState(w);
            if (!state.grounded) continue;
            const float start = settings.suspensionTravel * (1 - s.bumpStopShare);
            const float into = settings.suspensionRestLength - state.suspensionLength - start;
            if (into <= 0) continue;
            // Damped near critically, so the stop gives back little of what it took (no bounce).
            const glm::vec3 pointVelocity =
                body_->velocity() + glm::cross(body_->angularVelocity(), state.contactPoint - body_->worldCenterOfMass());
            const float closing = -glm::dot(pointVelocity, state.contactNormal);
            const float push = s.bumpStop * into + 1.6f * std::sqrt(s.bumpStop) * closing;
            if (push > 0) body_->addForceAtPosition(state.contactNormal * (perWheel * push), state.contactPoint);
        }
    }

    // Downforce keeps fast cars planted over bumps.
    if (grounded)
        body_->addForce(-transform().up() * (s.downForce * forwardMetres * forwardMetres));
}

void BikeControl::levelOnTheRoad() {
    // The physics cannot roll the body while its roll is frozen, so a knock that left it leaning
    // would leave it leaning for good: settle it onto the road under its wheels, a little each step.
    const std::optional<glm::vec3> road = roadUnderWheels();
    if (!road) return;
    engine::Transform& t = transform();
    const float lean = std::asin(std::clamp(glm::dot(t.right(), *road), -1.0f, 1.0f));
    if (std::abs(lean) < 0.002f) return;
    t.setRotation(glm::angleAxis(-lean * 0.15f, t.forward()) * t.rotation());
}

bool BikeControl::onLoop() const {
    for (int w = 0; w < wheels_->wheelCount(); ++w) {
        const engine::WheelState s = wheels_->wheelState(w);
        if (!s.grounded || !s.ground) continue;
        if (const auto* piece = s.ground->gameObject().getComponent<LevelPiece>(); piece && piece->kind == "loop") return true;
    }
    return false;
}

// The mean of the grounded wheels' contact normals; none with no wheel down.
std::optional<glm::vec3> BikeControl::roadUnderWheels() const {
    glm::vec3 road(0);
    for (int w = 0; w < wheels_->wheelCount(); ++w) {
        const engine::WheelState s = wheels_->wheelState(w);
        if (s.grounded) road += s.contactNormal;
    }
    if (glm::length(road) < 1e-3f) return std::nullopt;
    return glm::normalize(road);
}

void BikeControl::cushionLanding() {
    const std::optional<glm::vec3> road = roadUnderWheels();
    if (!road) return;
    const glm::vec3 velocity = body_->velocity();
    const float into = -glm::dot(velocity, *road);
    if (into > bikeSetting.landingSpeed) body_->setVelocity(velocity + *road * (into - bikeSetting.landingSpeed));
}

void BikeControl::steadyInTheAir() {
    // In the air the body's pitch and roll spin settle, so a ramp launch lands on its wheels rather
    // than tumbling; yaw stays free.
    const glm::vec3 spin = body_->angularVelocity();
    const glm::vec3 up = transform().up();
    const glm::vec3 yaw = up * glm::dot(spin, up);
    const float keep = std::exp(-bikeSetting.airStability * engine::Time::fixedDeltaTime());
    body_->setAngularVelocity(yaw + (spin - yaw) * keep);
}

// ---- after the frame -----------------------------------------------------------------------------

void BikeControl::lateUpdate() {
    placeAxles();
    showBrakeLights();
}

void BikeControl::showBrakeLights() {
    if (!brakeLightsLooked_) {
        brakeLightsLooked_ = true;
        if (engine::Transform* model = transform().find("Model"))
            if (auto* instance = model->gameObject().getComponent<engine::ModelInstance>())
                brakeLights_ = instance->ownMaterial("BrakeLight");
        if (brakeLights_) brakeLightsDim_ = brakeLights_->getColor("_EmissionColor");
    }
    if (!brakeLights_) return;
    const glm::vec4 glow = braking_ ? brakeLightsDim_ * bikeSetting.brakeLightGlow : brakeLightsDim_;
    brakeLights_->setColor("_EmissionColor", glm::vec4(glm::vec3(glow), brakeLightsDim_.a));
}

void BikeControl::placeAxles() {
    if (!wheels_) return;
    // Each tyre sits on its wheel; each axle point at the mean height of its two wheels, and the rims
    // on it turn with the wheels' lock and spin.
    for (int w = 0; w < wheels_->wheelCount() && w < static_cast<int>(tyres.size()); ++w) {
        if (!tyres[static_cast<size_t>(w)]) continue;
        const engine::WheelState state = wheels_->wheelState(w);
        engine::Transform& t = tyres[static_cast<size_t>(w)]->transform();
        t.setPosition(state.position);
        t.setRotation(state.rotation);
    }
    for (engine::GameObject* axle : {bikeWheels.wheelFront, bikeWheels.wheelBack}) {
        if (!axle) continue;
        const bool front = axle == bikeWheels.wheelFront;
        float sag = 0, spinAngle = 0, steerAngle = 0;
        int n = 0;
        for (int w = 0; w < wheels_->wheelCount(); ++w) {
            const auto& settings = wheels_->wheels[static_cast<size_t>(w)];
            if (settings.front != front) continue;
            const engine::WheelState state = wheels_->wheelState(w);
            sag += settings.mountPoint.y - state.suspensionLength;
            spinAngle += state.spinAngle;
            steerAngle += wheels_->steering(w);
            ++n;
        }
        if (n == 0) continue;
        glm::vec3 p = axle->transform().localPosition();
        p.y = sag / static_cast<float>(n);
        axle->transform().setLocalPosition(p);
        // Each hub of the mounted rim rides on its own wheel, as the tyre does.
        if (auto* pair = axle->getComponent<WheelPair>())
            for (int w = 0; w < wheels_->wheelCount(); ++w) {
                const auto& settings = wheels_->wheels[static_cast<size_t>(w)];
                if (settings.front != front) continue;
                const engine::WheelState state = wheels_->wheelState(w);
                pair->poseRim(settings.mountPoint.x < 0, state.position, state.rotation);
            }
    }
}

// ---- read-outs -----------------------------------------------------------------------------------

float BikeControl::forwardSpeed() const { return wheels_ ? wheels_->forwardSpeed() * kSpeedUnit : 0; }

int BikeControl::groundedWheels() const { return wheels_ ? wheels_->groundedWheels() : 0; }

}  // namespace skyway
