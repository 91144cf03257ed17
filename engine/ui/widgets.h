#pragma once
// Interface widgets on the 1280x720 reference canvas. (Drawing and pointer routing live with the
// renderer; these hold what the game sets.)
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

// A text label.
class Text : public Cloneable<Text> {
public:
    std::string text;
    float fontSize = 32;
    glm::vec4 color{1, 1, 1, 1};
    const char* typeName() const override { return "Text"; }
};

// A coloured or textured rectangle; `fillAmount` (0..1) draws part of it, as progress bars do.
class Image : public Cloneable<Image> {
public:
    glm::vec4 color{1, 1, 1, 1};
    std::string texture;  // path under assets/, empty for a plain colour
    float fillAmount = 1;
    const char* typeName() const override { return "Image"; }
};

// A 2D picture placed in the world.
class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    std::string sprite;  // path of the picture file
    glm::vec4 color{1, 1, 1, 1};
    const char* typeName() const override { return "SpriteRenderer"; }
};

}  // namespace engine
