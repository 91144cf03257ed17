// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/uniform_text.h"

#include <algorithm>
#include <sstream>

#include "engine/ui/rect_transform.h"

namespace engine {

// Fits each text at its own remembered size, then gives them all the smallest result, skipping
// frames where no wording or box has changed.
void UniformTextSize::onCloned(const CloneMap& map) {
    for (auto& t : texts) t = map.map(t);
    sizes_.clear();
    seen_.clear();
}

void UniformTextSize::lateUpdate() {
    // The remembered sizes pair with the texts by index, so a different count means taking them
    // anew and fitting again.
    if (sizes_.size() != texts.size()) {
        sizes_.clear();
        for (const auto& t : texts) sizes_.push_back(t ? t->fontSize : 0);
        seen_.clear();
    }
    std::ostringstream now;
    for (const auto& t : texts) {
        if (!t) continue;
        const UiRect r = rectOf(t->gameObject());
        now << t->text << '\x1f' << r.width() << 'x' << r.height() << '\x1e';
    }
    if (now.str() == seen_) return;
    seen_ = now.str();
    // Each at its own size, fitted on its own; then all at the smallest of those.
    float smallest = 0;
    bool any = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        Text* t = texts[i].get();
        if (!t || !t->isActiveAndEnabled() || t->text.empty()) continue;
        // Back to its own size before measuring; starting from the last shared size, a text could
        // not grow again when its box does.
        t->fontSize = sizes_[i];
        const float fitted = t->renderedFontSize();
        smallest = any ? std::min(smallest, fitted) : fitted;
        any = true;
    }
    if (!any) return;
    for (auto& t : texts)
        if (t) t->fontSize = smallest;
}

}  // namespace engine
