// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/core/scene_loader.h"

#include "engine/engine.h"

namespace skyway {

// Runs the loading screen as a sequence that starts an asynchronous load, holds the new scene back
// and redraws the progress once a frame. The bar shows time spent on this screen, counted in
// update, and not the real load progress, which only helps decide when the new scene may take
// over.
void SceneLoader::start() {
    if (executeInStart) LoadScene();
}

void SceneLoader::update() { sceneLoaderEnabledTime += engine::Time::deltaTime(); }

void SceneLoader::LoadScene() { startSequence(Loading()); }

void SceneLoader::LoadScene(const std::string& sceneName) {
    // Stored in the field because Loading reads the name a frame later.
    sceneName_s = sceneName;
    LoadScene();
}

engine::Sequence SceneLoader::Loading() {
    co_await engine::NextFrame{};
    auto operation = engine::Engine::current().scenes().loadSceneAsync(sceneName_s);
    if (!operation) co_return;  // unknown scene: the scene manager said so on the console
    operation->allowSceneActivation = false;
    while (!operation->isDone()) {
        // The bar and the percentage end full: 100 % once the wait is over.
        if (sceneLoaderEnabledTime > waitTimeToLoad) sceneLoaderEnabledTime = waitTimeToLoad;
        // Two seconds into a five-second wait gives 40; a wait of zero counts as full, which
        // avoids dividing by zero.
        if (loadingValue_T) {
            const int percent =
                waitTimeToLoad > 0 ? static_cast<int>(sceneLoaderEnabledTime / waitTimeToLoad * 100.0f) : 100;
            const std::string caption = translate ? translate("LOADING...") : std::string("LOADING...");
            loadingValue_T->text = caption + "     " + std::to_string(percent) + "%";
        }
        if (loadingBar_I) loadingBar_I->fillAmount = waitTimeToLoad > 0 ? sceneLoaderEnabledTime / waitTimeToLoad : 1;
        // The timer was capped at exactly `waitTimeToLoad` above, so this comparison has to accept
        // equality.
        if (operation->progress() >= 0.9f && autoLoadNextSceneOnComplete && sceneLoaderEnabledTime >= waitTimeToLoad)
            operation->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
}

}  // namespace skyway
