// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Particle effects: bursts and continuous emitters, simulated on the CPU in game time (slow motion
// slows them) and drawn as camera-facing quads, one draw call per system.
//
// Particles leave along the object's up (+Y) axis, spread by the emitter shape. The presets
// (confetti, flames, sparks, explosion, checkpoint burst) are starting points to tune per scene.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

enum class ParticleEmitShape {
    Point,
    Sphere,  // from within `shapeRadius`, in every direction
    Cone,    // from a disc of `shapeRadius`, within `coneAngle` of the up axis
    Box,     // from within `boxSize`, along the up axis
};

enum class ParticleLook {
    SoftCircle,  // round, soft edged (flames, smoke, glows)
    Square,
    Streak,      // stretched along the velocity (sparks)
    Confetti,    // spinning, flipping paper strips
};

enum class ParticleBlend { Alpha, Additive };

struct ParticleBurst {
    float time = 0;  // seconds after play (within each loop)
    int count = 10;
};

struct ParticleSettings {
    float duration = 1;  // one loop, seconds
    bool looping = true;
    bool playOnAwake = true;  // plays whenever the object is switched on
    bool worldSpace = true;   // particles stay where they were emitted when the object moves
    int maxParticles = 1000;

    float emissionRate = 10;  // particles per second while playing
    std::vector<ParticleBurst> bursts;

    ParticleEmitShape shape = ParticleEmitShape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25;  // degrees
    glm::vec3 boxSize{1};

    glm::vec2 lifetime{1, 1.5f};  // random between min and max seconds
    glm::vec2 speed{1, 3};
    glm::vec2 size{0.2f, 0.4f};
    glm::vec2 spin{0, 0};  // degrees per second
    // Start colour: picked from `palette` when it has entries, else between colorA and colorB.
    glm::vec4 colorA{1};
    glm::vec4 colorB{1};
    std::vector<glm::vec4> palette;
    glm::vec4 endTint{1, 1, 1, 0};  // the start colour is multiplied towards this over a life
    float endSize = 1;              // size at the end of a life, as a multiple of the start size
    float fadeIn = 0.05f;           // fraction of the life spent fading in
    float fadeOut = 1;              // fraction of the life, at its end, over which alpha goes to endTint's
    float gravity = 0;              // world units per second² pulling down (negative rises)
    float drag = 0;                 // velocity lost per second, as a fraction

    ParticleLook look = ParticleLook::SoftCircle;
    ParticleBlend blend = ParticleBlend::Alpha;
    float stretch = 0.06f;  // streak length per unit of speed

    static ParticleSettings confetti();
    static ParticleSettings flames();
    static ParticleSettings sparks();
    static ParticleSettings explosion();
    static ParticleSettings checkpointBurst();
};

struct Particle {
    glm::vec3 position{0};  // world space, or object space without worldSpace
    glm::vec3 velocity{0};
    glm::vec4 color{1};
    float size = 1;
    float rotation = 0;  // degrees
    float spin = 0;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Cloneable<ParticleSystem> {
public:
    ParticleSystem();
    explicit ParticleSystem(ParticleSettings settings);
    ParticleSystem(const ParticleSystem& other);

    ParticleSettings settings;

    // Starts (or restarts) emitting from the beginning of a loop; live particles stay.
    void play();
    // Stops emitting; live particles finish their lives unless `clearParticles`.
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the effect by `dt` seconds (the component does this every frame in game time).
    void simulate(float dt);
    // A particle's colour and size at its age.
    glm::vec4 colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    const char* typeName() const override { return "ParticleSystem"; }

protected:
    void onEnable() override;
    void update() override;

private:
    float random(glm::vec2 range);
    void spawn();

    std::vector<Particle> particles_;
    std::minstd_rand rng_;
    bool playing_ = false;
    float time_ = 0;         // within the current loop
    float emitCarry_ = 0;    // fractional particles owed to the emission rate
    size_t nextBurst_ = 0;   // first burst of this loop not yet emitted
};

}  // namespace engine
