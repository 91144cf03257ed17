// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/sound_manager.h"

#include "engine/engine.h"

namespace skyway {

// Keeps one sound owner alive across scenes and plays through two sources, one for looping music
// and one for effects. LoadDefaultClips fills the clips and creates whichever source is absent;
// until a source is set, the playback and volume methods that use it do nothing. The free
// playOneShot reaches the registered instance, so callers need no reference to it.
void SoundManager::awake() {
    if (instance && instance != this) {
        // A later copy brought by a revisited scene: the first one keeps playing.
        gameObject().world().destroy(&gameObject());
        // Leaving here keeps the duplicate from taking over `instance` below.
        return;
    }
    instance = this;
    gameObject().world().keepAcrossScenes(gameObject());
}

void SoundManager::onDestroy() {
    // A duplicate being destroyed must not clear the first owner's registration.
    if (instance == this) instance = nullptr;
}

void SoundManager::LoadDefaultClips() {
    auto& engine = engine::Engine::current();
    struct Field {
        engine::AudioClipRef* clip;
        const char* name;
    };
    // Pairs each clip field with the name it is looked up by; a new clip field needs an entry here
    // to be filled by the loop.
    const Field fields[] = {
        {&mainMenuClip, "mainMenuClip"},       {&gameplayClip, "gameplayClip"},
        {&buttonClickClip, "buttonClickClip"}, {&coinPickClip, "coinPickClip"},
        {&purchaseClip, "purchaseClip"},       {&levelCompleteClip, "levelCompleteClip"},
        {&coinsCounting, "coinsCounting"},     {&changePieceClip, "changePieceClip"},
        {&upgradeClip, "upgradeClip"},         {&brilliantClip, "brilliantClip"},
        {&threeClip, "threeClip"},             {&twoClip, "twoClip"},
        {&oneClip, "oneClip"},                 {&goClip, "goClip"},
        {&checkPointClip, "checkPointClip"},   {&typingClip, "typingClip"},
        {&explosionClip, "explosionClip"},     {&pinBallClip, "pinBallClip"},
        {&engineStartClip, "engineStartClip"}, {&confettiBlastClip, "confettiBlastClip"},
    };
    for (const Field& f : fields) *f.clip = engine.soundClip(f.name);
    // Sources already set are kept, so a second call reloads the clips without adding more
    // sources.
    if (!bgAudioSource) {
        bgAudioSource = gameObject().addComponent<engine::AudioSource>();
        bgAudioSource->loop = true;
    }
    if (!soundsAudioSource) soundsAudioSource = gameObject().addComponent<engine::AudioSource>();
}

void SoundManager::PlayOneShotClip(const engine::AudioClipRef& clip) {
    if (soundsAudioSource) soundsAudioSource->playOneShot(clip);
}

void SoundManager::StopOneShotClip() {
    if (soundsAudioSource) soundsAudioSource->stop();
}

// A volume given before the effects source exists is dropped, not remembered for later.
void SoundManager::SetSoundFx(float volume) {
    if (soundsAudioSource) soundsAudioSource->setVolume(volume);
}

void SoundManager::SetMusicFx(float volume) {
    if (bgAudioSource) bgAudioSource->setVolume(volume);
}

void SoundManager::ChangeBGAudioSource(const engine::AudioClipRef& clip) {
    if (!bgAudioSource) return;
    // The clip goes in before play, which starts whatever the source holds.
    bgAudioSource->clip = clip;
    bgAudioSource->play();
}

// Takes a pointer to member, so the clip is looked up on the instance registered at the time of
// the call.
void playOneShot(engine::AudioClipRef SoundManager::*clip) {
    if (auto* sound = SoundManager::instance) sound->PlayOneShotClip(sound->*clip);
}

}  // namespace skyway
