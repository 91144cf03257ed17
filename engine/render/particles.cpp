// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/render/particles.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/engine.h"

namespace engine {

namespace {

// Each system gets its own random sequence, repeatable from run to run.
uint32_t nextSeed() {
    // The seed depends on construction order: the first system gets 1, the next 7920, then 15839.
    // Constructing one more system or clone earlier shifts the sequence of those that follow. The
    // counter is atomic, so systems built on different threads still draw distinct values.
    static std::atomic<uint32_t> counter{1};
    return counter.fetch_add(7919);
}

// Splits 0xRRGGBB into channels from 0 to 1, so 0xff4f81 gives about (1, 0.31, 0.51). Alpha is
// passed separately.
glm::vec4 rgb(int hex, float alpha = 1) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, alpha};
}

}  // namespace

ParticleSettings ParticleSettings::confetti() {
    ParticleSettings s;
    s.duration = 4;
    s.looping = false;
    s.emissionRate = 0;
    s.bursts = {{0, 90}, {0.15f, 60}};
    s.shape = ParticleEmitShape::Cone;
    s.shapeRadius = 0.3f;
    s.coneAngle = 30;
    s.lifetime = {2.5f, 4};
    s.speed = {7, 12};
    s.size = {0.22f, 0.34f};
    s.spin = {-360, 360};
    s.palette = {rgb(0xff4f81), rgb(0xffc93c), rgb(0x2ec4ff), rgb(0x5be37d), rgb(0xff8a3d), rgb(0xa66bff)};
    // White leaves the palette colours unchanged as they are multiplied, so only the zero alpha
    // has an effect.
    s.endTint = {1, 1, 1, 0};
    s.fadeIn = 0.02f;
    s.fadeOut = 0.25f;
    s.gravity = 5;
    s.drag = 1.4f;
    s.look = ParticleLook::Confetti;
    return s;
}

ParticleSettings ParticleSettings::flames() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.emissionRate = 70;
    s.shape = ParticleEmitShape::Cone;
    s.shapeRadius = 0.12f;
    s.coneAngle = 10;
    s.lifetime = {0.35f, 0.6f};
    s.speed = {2, 3.5f};
    s.size = {0.5f, 0.75f};
    s.spin = {-90, 90};
    s.colorA = rgb(0xffe066);
    s.colorB = rgb(0xffa62b);
    s.endTint = rgb(0xff3d1f, 0);
    s.endSize = 0.2f;
    s.fadeIn = 0.1f;
    s.fadeOut = 0.6f;
    // Negative gravity speeds the flames upwards over their life.
    s.gravity = -1.5f;
    s.look = ParticleLook::SoftCircle;
    // Blended rather than added, so the fire still reads orange against a bright sky.
    s.blend = ParticleBlend::Alpha;
    return s;
}

ParticleSettings ParticleSettings::sparks() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = true;
    s.emissionRate = 40;
    // Bursts repeat with each loop, so every second brings these 25 on top of the 40 from the
    // rate.
    s.bursts = {{0, 25}};
    s.shape = ParticleEmitShape::Cone;
    s.shapeRadius = 0.05f;
    s.coneAngle = 55;
    s.lifetime = {0.3f, 0.7f};
    s.speed = {5, 10};
    s.size = {0.05f, 0.08f};
    s.colorA = rgb(0xffffff);
    s.colorB = rgb(0xffd36b);
    s.endTint = rgb(0xff7a1a, 0);
    s.endSize = 0.6f;
    // Zero makes colorOf() skip the fade-in, so sparks start at full brightness.
    s.fadeIn = 0;
    s.gravity = 9.8f;
    s.drag = 0.5f;
    s.look = ParticleLook::Streak;
    s.blend = ParticleBlend::Additive;
    s.stretch = 0.04f;
    return s;
}

ParticleSettings ParticleSettings::explosion() {
    ParticleSettings s;
    s.duration = 1.5f;
    s.looping = false;
    s.emissionRate = 0;
    s.bursts = {{0, 70}};
    s.shape = ParticleEmitShape::Sphere;
    s.shapeRadius = 0.5f;
    s.lifetime = {0.7f, 1.4f};
    s.speed = {2, 8};
    s.size = {0.8f, 1.6f};
    s.spin = {-60, 60};
    s.colorA = rgb(0xffe08a);
    s.colorB = rgb(0xff7b2e);
    s.endTint = rgb(0x3a3236, 0);
    s.endSize = 2.4f;
    s.fadeIn = 0.03f;
    s.gravity = -1;
    s.drag = 2.5f;
    s.look = ParticleLook::SoftCircle;
    return s;
}

ParticleSettings ParticleSettings::checkpointBurst() {
    ParticleSettings s;
    s.duration = 1;
    s.looping = false;
    // Enabling the object does not start this effect; it needs a call to play().
    s.playOnAwake = false;
    s.emissionRate = 0;
    s.bursts = {{0, 60}};
    s.shape = ParticleEmitShape::Sphere;
    s.shapeRadius = 0.4f;
    s.lifetime = {0.6f, 1.1f};
    s.speed = {3, 6};
    s.size = {0.18f, 0.32f};
    s.palette = {rgb(0x4ff0ff), rgb(0xffffff), rgb(0x7dffa8)};
    s.endTint = {1, 1, 1, 0};
    s.endSize = 0.3f;
    s.gravity = -0.5f;
    s.drag = 2;
    s.look = ParticleLook::SoftCircle;
    s.blend = ParticleBlend::Additive;
    return s;
}

ParticleSystem::ParticleSystem() : rng_(nextSeed()) {}

ParticleSystem::ParticleSystem(ParticleSettings s) : settings(std::move(s)), rng_(nextSeed()) {}

// A clone starts empty and stopped, with a random sequence of its own.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable<ParticleSystem>(other), settings(other.settings), rng_(nextSeed()) {}

void ParticleSystem::play() {
    // simulate() walks the bursts with a single index and stops at the first one not yet due, so
    // they must be in time order. Left as {0.5, 0.1}, the second would wait until 0.5.
    std::sort(settings.bursts.begin(), settings.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    playing_ = true;
    time_ = 0;
    emitCarry_ = 0;
    nextBurst_ = 0;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::onEnable() {
    if (settings.playOnAwake) play();
}

void ParticleSystem::update() { simulate(Time::deltaTime()); }

float ParticleSystem::random(glm::vec2 range) {
    // The bounds may come in either order. Equal bounds return the value directly and leave the
    // random sequence where it was.
    std::uniform_real_distribution<float> d(std::min(range.x, range.y), std::max(range.x, range.y));
    return range.x == range.y ? range.x : d(rng_);
}

void ParticleSystem::emit(int count) {
    // The cap is checked before each spawn, and particles beyond it are dropped rather than
    // emitted later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) spawn();
}

void ParticleSystem::spawn() {
    const auto& s = settings;
    Particle p;
    glm::vec3 direction{0, 1, 0};
    glm::vec3 offset{0};
    switch (s.shape) {
        case ParticleEmitShape::Point: break;
        case ParticleEmitShape::Sphere: {
            // A uniform direction on the sphere, and a start point inside it.
            const float z = random({-1, 1}), a = random({0, glm::two_pi<float>()});
            // An even height plus an even angle spreads directions evenly over the sphere. The
            // max() keeps rounding from putting a negative number under the root.
            const float r = std::sqrt(std::max(0.0f, 1 - z * z));
            direction = {r * std::cos(a), z, r * std::sin(a)};
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly;
            // without it, particles would crowd the centre.
            offset = direction * s.shapeRadius * std::cbrt(random({0, 1}));
            break;
        }
        case ParticleEmitShape::Cone: {
            const float a = random({0, glm::two_pi<float>()});
            const float spread = glm::radians(std::clamp(s.coneAngle, 0.0f, 180.0f));
            // Drawing the cosine rather than the angle spreads directions evenly over the cap
            // instead of bunching them around the axis. An angle of 0 gives straight up, 180 the
            // whole sphere.
            const float tilt = std::acos(random({std::cos(spread), 1}));
            direction = {std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a)};
            // The square root fills the disc evenly by area. Reusing angle `a` makes each particle
            // lean outwards from the side it starts on.
            const float r = s.shapeRadius * std::sqrt(random({0, 1}));
            offset = {std::cos(a) * r, 0, std::sin(a) * r};
            break;
        }
        case ParticleEmitShape::Box:
            offset = {random({-0.5f, 0.5f}) * s.boxSize.x, random({-0.5f, 0.5f}) * s.boxSize.y,
                      random({-0.5f, 0.5f}) * s.boxSize.z};
            break;
    }
    const float speed = random(s.speed);
    p.position = offset;
    p.velocity = direction * speed;
    if (s.worldSpace) {
        const Transform& t = transform();
        // The transform is applied once, at birth, so later movement of the object does not carry
        // the particle along.
        p.position = t.transformPoint(offset);
        p.velocity = t.transformDirection(p.velocity);
    }
    if (!s.palette.empty()) {
        std::uniform_int_distribution<size_t> pick(0, s.palette.size() - 1);
        p.color = s.palette[pick(rng_)];
    } else {
        p.color = glm::mix(s.colorA, s.colorB, random({0, 1}));
    }
    p.size = random(s.size);
    p.rotation = random({0, 360});
    p.spin = random(s.spin);
    // The floor keeps the lifetime above zero, since colorOf() and sizeOf() divide by it.
    p.lifetime = std::max(0.01f, random(s.lifetime));
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const auto& s = settings;
    // Age and move the live particles.
    const float keep = 1.0f / (1.0f + std::max(0.0f, s.drag) * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= s.gravity * dt;
        // Dividing by 1 + drag * dt slows the particle without ever reversing it, however long the
        // step: drag 2 over 0.1 s keeps 1 / 1.2, about 83%.
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Removal comes before emission, which frees room under maxParticles. New particles are first
    // aged and moved by the next call.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emit: bursts whose time has come, and the continuous rate.
    while (playing_) {
        const float loopEnd = std::max(s.duration, 0.001f);
        // A long step is cut at the loop end so no burst is skipped. With duration 1, time_ 0.9
        // and dt 0.3, it runs 0.1, wraps, then runs 0.2 of the next loop.
        const float step = std::min(dt, loopEnd - time_);
        time_ += step;
        dt -= step;
        while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= time_) emit(s.bursts[nextBurst_++].count);
        emitCarry_ += std::max(0.0f, s.emissionRate) * step;
        // Only whole particles are emitted and the fraction carries over, also across loops. A
        // rate of 70 at 60 steps per second owes 1.17 each step, so an extra one appears about
        // every sixth.
        const int owed = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(owed);
        emit(owed);
        // The tolerance catches a sum that rounds to just under the loop end.
        if (time_ >= loopEnd - 1e-6f) {
            if (!s.looping) {
                playing_ = false;
                break;
            }
            time_ = 0;
            nextBurst_ = 0;
        }
        if (dt <= 0) break;
    }
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // The tint acts on red, green and blue over the whole life; alpha is held at 1 here and
    // handled below.
    glm::vec4 c = p.color * glm::vec4(glm::mix(glm::vec3(1), glm::vec3(settings.endTint), t), 1);
    const float fadeOut = std::clamp(settings.fadeOut, 0.001f, 1.0f);
    // Stays 0 until the last fadeOut part of the life. With fadeOut 0.25 it starts at t = 0.75 and
    // is 0.5 at t = 0.875.
    const float outT = std::clamp((t - (1 - fadeOut)) / fadeOut, 0.0f, 1.0f);
    c.a *= glm::mix(1.0f, settings.endTint.a, outT);
    if (settings.fadeIn > 0) c.a *= std::clamp(t / settings.fadeIn, 0.0f, 1.0f);
    return c;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    // Size changes linearly with age: with endSize 2.4, a particle halfway through its life is 1.7
    // times its start size.
    return p.size * glm::mix(1.0f, settings.endSize, t);
}

}  // namespace engine
