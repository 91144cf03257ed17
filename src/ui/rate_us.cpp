#include "src/ui/rate_us.h"

#include <random>

#include "engine/engine.h"
#include "src/ui/main_menu.h"

namespace skyway {

namespace {
void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

void RateUsPannelHandler::onEnable() {
    show(rateUsButton, false);
    show(notNowButton, false);
    givenStars = 0;
    thanksLeft_ = -1;
    for (auto& star : stars) show(star, false);
}

void RateUsPannelHandler::StarClicked(int starNo) {
    givenStars = starNo;
    for (size_t i = 0; i < stars.size(); ++i) show(stars[i], static_cast<int>(i) < starNo);
    show(rateUsButton, true);
    show(notNowButton, true);
}

void RateUsPannelHandler::RateUsButtonClicked() {
    show(thanksToRateUsWindow, true);
    thanksLeft_ = 2;
}

void RateUsPannelHandler::update() {
    if (thanksLeft_ < 0) return;
    thanksLeft_ -= engine::Time::deltaTime();
    if (thanksLeft_ > 0) return;
    thanksLeft_ = -1;
    if (givenStars >= 4) AfterRateUsContinued();
    else AfterRateUsNotContinued();
}

void RateUsPannelHandler::close() {
    show(thanksToRateUsWindow, false);
    if (prompt) prompt->setActive(false);
    else gameObject().setActive(false);
    if (handBackToLevel) handBackToLevel();
}

void RateUsPannelHandler::AfterRateUsNotContinued() { close(); }

void RateUsPannelHandler::AfterRateUsContinued() {
    engine::Engine::current().preferences().setInt("IsRated", 1);
    OpenStorePage();
    close();
}

void RateUsPannelHandler::NotNowButtonClicked() { close(); }

void RatingPngSetter::onEnable() {
    static std::mt19937 random{std::random_device{}()};
    if (ratingImage) ratingImage->fillAmount = std::uniform_real_distribution<float>(0.83f, 1.0f)(random);
}

}  // namespace skyway
