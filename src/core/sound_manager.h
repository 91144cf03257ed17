// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The single persistent owner of the music and effects sources and of every clip the game plays.
#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace skyway {

class SoundManager : public engine::Component {
public:
    static inline SoundManager* instance = nullptr;

    engine::AudioSource* bgAudioSource = nullptr;
    engine::AudioSource* soundsAudioSource = nullptr;

    engine::AudioClipRef mainMenuClip, gameplayClip, buttonClickClip, coinPickClip, purchaseClip,
        levelCompleteClip, coinsCounting, changePieceClip, upgradeClip, brilliantClip, threeClip, twoClip,
        oneClip, goClip, checkPointClip, typingClip, explosionClip, pinBallClip, engineStartClip,
        confettiBlastClip;

    // Fills every clip field from assets/sounds/ and adds the two sources (the scene's set-up).
    void LoadDefaultClips();

    void PlayOneShotClip(const engine::AudioClipRef& clip);
    void StopOneShotClip();
    void SetSoundFx(float volume);
    void SetMusicFx(float volume);
    void ChangeBGAudioSource(const engine::AudioClipRef& clip);

    const char* typeName() const override { return "SoundManager"; }

protected:
    void awake() override;
    void onDestroy() override;
};

// Plays one of the sound owner's clips as a one-shot (`playOneShot(&SoundManager::coinPickClip)`);
// nothing when there is no sound owner.
void playOneShot(engine::AudioClipRef SoundManager::*clip);

}  // namespace skyway
