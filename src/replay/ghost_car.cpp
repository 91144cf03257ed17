// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/replay/ghost_car.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "src/core/stored_keys.h"
#include "src/core/visibility.h"
#include "src/gameplay/game_manager.h"
#include "src/replay/run_store.h"

namespace skyway {

namespace {

// A jump this long between two poses is a respawn: the ghost goes there, not through the air.
constexpr float kTeleportMetres = 12;
// The ghost fades out for this long after its run ended.
constexpr double kLingerSteps = 50;

engine::MaterialRef ghostMaterial(bool hidden, glm::vec4 color, glm::vec4 glow) {
    auto m = std::make_shared<engine::Material>();
    m->name = hidden ? "GhostHidden" : "Ghost";
    m->renderMode = engine::RenderMode::Transparent;
    m->depthTest = hidden ? engine::DepthTest::Behind : engine::DepthTest::Nearer;
    m->setColor(color);
    // The hidden part glows with half the alpha: the default glow's 0.55 becomes 0.275.
    m->setColor("_EmissionColor", hidden ? glm::vec4(glm::vec3(glow), glow.a * 0.5f) : glow);
    m->setFloat("_RimStrength", 1.0f);
    m->setFloat("_Glossiness", 0.8f);
    return m;
}

// A Catmull-Rom curve from p1 (t = 0) to p2 (t = 1); p0 and p3 only bend it. The slope at p1 is
// (p2 - p0) / 2, so neighbouring segments that share their points join without a kink.
glm::vec3 catmullRom(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

}  // namespace

std::string splitText(double seconds) {
    const double tenths = std::round(seconds * 10) / 10;
    char text[32];
    if (tenths < 0) std::snprintf(text, sizeof text, "\u2212%.1f s", -tenths);
    else std::snprintf(text, sizeof text, "+%.1f s", tenths);
    return text;
}

void makeGhostly(engine::GameObject& object, glm::vec4 color, glm::vec4 glow, glm::vec4 hiddenColor) {
    const engine::MaterialRef seen = ghostMaterial(false, color, glow), hidden = ghostMaterial(true, hiddenColor, glow);
    for (engine::MeshRenderer* renderer : object.getComponentsInChildren<engine::MeshRenderer>(true)) {
        renderer->setSharedMaterial(seen);
        renderer->castShadows = false;
        renderer->receiveShadows = false;
        // The same shape again, drawn only where something nearer hides the ghost.
        engine::GameObject* behind = object.world().createObject("SeenThrough", &renderer->transform());
        // The copy hangs under the renderer it repeats and shares its mesh, so it follows that
        // part with no code of its own.
        auto* copy = behind->addComponent<engine::MeshRenderer>(renderer->mesh, hidden);
        copy->castShadows = false;
        copy->receiveShadows = false;
    }
}

// Sets the ghost up and gives up at the first thing missing. Afterwards run_ and look_ are either
// both set or both empty, and the checkpoint subscription exists only when they are set. The other
// methods take an empty run_ to mean that there is no ghost.
void GhostCar::start() {
    level_ = gameObject().getComponent<GameManager>();
    if (!level_ || !level_->playing() || !buildLook) return;
    engine::Engine& engine = engine::Engine::current();
    if (engine.preferences().getInt(keys::kGhosts, 1) == 0) return;
    RunStore store(engine.dataFolder());
    store.removeLeftovers();
    // Mode 0 is looked up as 0 and every other mode as 1.
    run_ = store.best(level_->currentMode == 0 ? 0 : 1, level_->currentLevel);
    // poseAt relies on front() and back(), which need at least one pose, so a run without poses is
    // dropped here.
    if (!run_ || run_->ghost.empty()) {
        run_.reset();
        return;
    }
    look_ = buildLook(run_->vehicle);
    if (!look_) {
        run_.reset();
        return;
    }
    look_->name = "Ghost";
    makeGhostly(*look_, color, glow, hiddenColor);
    // Placed on its first pose at once, so the look does not wait for lateUpdate wherever
    // buildLook left it.
    const GhostPose first = run_->ghost.front();
    look_->transform().setPosition(first.position);
    look_->transform().setRotation(first.rotation);
    // The handler captures this, so onDestroy has to end the subscription before the component is
    // gone.
    checkpointSub_ = level_->checkpointPassed.subscribe([this](int index, int step) { showSplit(index, step); });
}

// The pose at a step of the ghost's own run, which may be fractional. Needs run_ with at least one
// pose. Steps before the run give the first pose and steps from endStep on the last; between two
// poses the position follows a curve and the rotation a slerp.
GhostPose GhostCar::poseAt(double step) const {
    const RunRecording& r = *run_;
    const auto& poses = r.ghost;
    if (step <= 0 || poses.size() < 2) return poses.front();
    if (step >= r.endStep) return poses.back();
    // With a ghostInterval of 5, step 12 gives i = 2, the stretch between poses 2 and 3. The cap
    // at size - 2 keeps i + 1 inside the list.
    const size_t i = std::min(poses.size() - 2, static_cast<size_t>(step / r.ghostInterval));
    const double from = r.ghostStep(i), to = r.ghostStep(i + 1);
    // The divisor is at least 1, so two poses at the same step cannot divide by zero.
    const float t = static_cast<float>(std::clamp((step - from) / std::max(1.0, to - from), 0.0, 1.0));
    const GhostPose& a = poses[i];
    const GhostPose& b = poses[i + 1];
    // Nothing is blended across such a jump: the ghost holds a for the first half of the stretch,
    // then stands at b.
    if (glm::distance(a.position, b.position) > kTeleportMetres) return t < 0.5f ? a : b;
    // Neighbours for a smooth curve, unless they lie across a respawn.
    const glm::vec3 before = i > 0 && glm::distance(poses[i - 1].position, a.position) <= kTeleportMetres
                                 ? poses[i - 1].position
                                 : 2.0f * a.position - b.position;
    // Without a usable neighbour, a is mirrored through b: with a at 3 m and b at 5 m, after lies
    // at 7 m, as if the ghost kept its pace.
    const glm::vec3 after = i + 2 < poses.size() && glm::distance(poses[i + 2].position, b.position) <= kTeleportMetres
                                ? poses[i + 2].position
                                : 2.0f * b.position - a.position;
    GhostPose p;
    p.position = catmullRom(before, a.position, b.position, after, t);
    p.rotation = glm::slerp(a.rotation, b.rotation, t);
    return p;
}

// Works the pose out afresh each frame from the level's step count, so the ghost keeps no progress
// of its own that could drift from the player's run.
void GhostCar::lateUpdate() {
    if (!run_ || !look_ || !level_) return;
    if (level_->levelOver()) {
        show(look_, false);
        return;
    }
    // Where the run being driven is, between its last step and the next: the ghost's run at the
    // same time since its own race start (the countdowns of the two may differ).
    const engine::Clock& clock = engine::Engine::current().clock();
    // The share of a physics step that has passed since the last one: 0.005 s into a 0.02 s step
    // gives 0.25. Without it the ghost would move in jerks whenever frames come faster than
    // physics steps.
    const double between = std::clamp((clock.time() - clock.fixedTime()) / clock.fixedDeltaTime(), 0.0, 1.0);
    const double now = level_->levelStep() + between;
    const int ghostStart = std::max(0, run_->raceStartStep);
    double step = 0;
    // Until the player's race starts, the ghost plays its own countdown and then waits at its
    // start step. After that both count from their starts: with ghostStart 150, the player's start
    // at 180 and now at 200, step is 170.
    if (level_->raceStartStep < 0) step = std::min(now, static_cast<double>(ghostStart));
    else step = ghostStart + (now - level_->raceStartStep);
    // Past endStep poseAt keeps giving the last pose, so the ghost stays there for kLingerSteps
    // before it is hidden.
    const bool gone = step > run_->endStep + kLingerSteps;
    show(look_, !gone);
    if (gone) return;
    const GhostPose pose = poseAt(step);
    look_->transform().setPosition(pose.position);
    look_->transform().setRotation(pose.rotation);
}

// Compares the two runs at one checkpoint, each counted from its own race start. Nothing shows if
// either has no start or the ghost's run lacks this checkpoint. The first pass with a matching
// index decides.
void GhostCar::showSplit(int checkpoint, int step) {
    if (!run_ || !splitText || level_->raceStartStep < 0 || run_->raceStartStep < 0) return;
    for (const CheckpointPass& pass : run_->checkpoints) {
        if (pass.index != checkpoint) continue;
        const int mine = step - level_->raceStartStep;
        const int ghosts = pass.step - run_->raceStartStep;
        // Positive means the player is slower: 520 steps against 480 at 0.02 s a step give 0.8 s.
        const double seconds = (mine - ghosts) * static_cast<double>(run_->physicsStep);
        // The namespace is spelled out because the member splitText hides the function of the same
        // name.
        splitText->text = skyway::splitText(seconds);
        // Judged on the rounded tenth like the text, so 0.04 s behind still takes aheadColor.
        splitText->color = std::round(seconds * 10) > 0 ? behindColor : aheadColor;
        show(&splitText->gameObject(), true);
        startSequence(HideSplitLater(++splitsShown_));
        return;
    }
}

engine::Sequence GhostCar::HideSplitLater(int shown) {
    co_await engine::WaitSeconds{splitSeconds};
    // Only the newest split may hide the text. If a second checkpoint comes 1 s after the first,
    // the first sequence wakes with shown = 1, finds splitsShown_ at 2 and leaves the newer split
    // up.
    if (shown == splitsShown_ && splitText) show(&splitText->gameObject(), false);
}

void GhostCar::onDestroy() {
    if (level_) level_->checkpointPassed.unsubscribe(checkpointSub_);
}

}  // namespace skyway
