// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The on-screen editor of a displayed vehicle's car paint: sliders, toggles, two drop-down lists
// and colour swatches, each bound to one named property or keyword of the car-paint material.
// Every control writes into the material at once; once a second the editor reads the material back
// into the controls, so they always show its real state. A settings button shows and hides the
// editor's canvas; while it shows, the orbit camera ignores the player's drags.
//
// Edits reach only the model's own material instance and are not saved: they last for the scene.
#include <string>

#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "src/core/repeating_call.h"

namespace skyway {

class CamRotation;

class RuntimeEdit : public engine::Component {
public:
    engine::Ref<engine::GameObject> Mesh;  // the part whose material is edited
    engine::MaterialRef Mat;               // its own material instance, taken at every refresh

    engine::Ref<engine::Slider> _Metallic, _Glossiness, _FresnelScale, _FresnelPaintExponent, _FlakesQuantity,
        _FlakesMetallic, _FlakesSmoothness, _FlakesSize, _FlakesDistance, _ReflectionIntensity, _ReflectionStrength,
        _ReflectionPower, _ReflectionBlur, _ClearCoatSmoothness, _ClearCoatNormalScale;
    engine::Ref<engine::Toggle> _FlakesEnabled, _DecalsEnabled, _ClearCoatEnabled;
    engine::Ref<engine::Toggle> _FlakesColorOverride, _ReflectionColorOverride;
    engine::Ref<engine::GameObject> _ReflectionColor;  // the reflection colour swatches
    engine::Ref<engine::Dropdown> _DecalsColorOver, _ReflectionColorOver;
    engine::Ref<engine::GameObject> _Base, _Flakes, _Decals, _Reflection;  // the four pages
    engine::Ref<engine::GameObject> Canvas;                                // the whole editor

    // Sliders: each writes its own slider's value.
    void set_Metallic();
    void set_Glossiness();
    void set_FresnelScale();
    void set_FresnelPaintExponent();
    void set_FlakesMetallic();
    void set_FlakesSmoothness();
    void set_FlakesSize();
    void set_FlakesQuantity();
    void set_FlakesDistance();
    void set_ReflectionIntensity();
    void set_ReflectionStrength();
    void set_ReflectionPower();  // writes "_ReflectionExponent"
    void set_ReflectionBlur();
    void set_ClearCoatSmoothness();
    void set_ClearCoatNormalScale();

    // Toggles and drop-downs: `g` is the control's object.
    void set_FlakesColorOverride(engine::GameObject& g);
    void set_ReflectionColorOverride(engine::GameObject& g);
    void set_FlakesEnabled(engine::GameObject& g);
    void set_DecalsEnabled(engine::GameObject& g);
    void set_ClearCoatEnabled(engine::GameObject& g);
    void set_DecalsColorOver(engine::GameObject& g);
    void set_ReflectionColorOver(engine::GameObject& g);

    // Swatches: `g` is the swatch, whose image colour is copied into the property.
    void set_Color(engine::GameObject& g);
    void set_SecondaryPaint(engine::GameObject& g);
    void set_EmissionColor(engine::GameObject& g);
    void set_ReflectionColor(engine::GameObject& g);
    void set_1DecalColor(engine::GameObject& g);
    void set_2DecalColor(engine::GameObject& g);
    void set_3DecalColor(engine::GameObject& g);
    void set_4DecalColor(engine::GameObject& g);
    void set_5DecalColor(engine::GameObject& g);

    void SetKeyword(const std::string& keyword, bool state);

    // The settings button: shows the canvas if hidden, hides it if shown.
    void set_Settings();
    // The page tabs.
    void BaseMenu();
    void FlakesMenu();
    void DecalsMenu();
    void ReflectionMenu();
    // Hides the four pages.
    bool On();

    // The refresh: the material's state into the controls.
    void upd();

    const char* typeName() const override { return "RuntimeEdit"; }

protected:
    void start() override;

private:
    engine::Material* material();
    void setFloat(const char* property, const engine::Ref<engine::Slider>& slider);
    void setSwatchColor(const char* property, engine::GameObject& g);
    // The orbit camera's input: on exactly while the canvas is hidden.
    void followCanvas();
    CamRotation* orbitCamera() const;
    void showPage(const engine::Ref<engine::GameObject>& page);

    RepeatingCall refresh_;
};

}  // namespace skyway
