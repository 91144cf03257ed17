// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/garage/runtime_edit.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/world.h"
#include "src/core/visibility.h"
#include "src/garage/cam_rotation.h"

namespace skyway {

namespace {

// Carries edits both ways between the paint controls and the material of one mesh. The set_
// methods write a control's value into the material, while upd, repeated by refresh_ from start
// on, takes the material anew and sets the controls from it. The material is thus the source of
// truth: what a control shows is overwritten at the next refresh if the material disagrees. The
// settings button and page tabs switch objects on and off, and the orbit camera's input follows
// the canvas.
template <class T>
T* control(engine::GameObject& g) {
    return g.getComponent<T>();
}

bool shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }


}  // namespace

void RuntimeEdit::start() {
    refresh_.start(0, 1, [this] { upd(); });
    // Matches the camera to the canvas as the scene starts; otherwise its input would first be set
    // when the settings button is pressed.
    followCanvas();
}

// Searched anew at each call, with the first host found winning. Null when no tagged camera has
// one, and followCanvas then does nothing.
CamRotation* RuntimeEdit::orbitCamera() const {
    // The camera object tagged "MainCamera" whose host holds the orbit behaviour (other cameras of
    // the scene may carry the tag too).
    for (engine::GameObject* camera : gameObject().world().findAllWithTag("MainCamera"))
        for (const auto& component : camera->components())
            if (auto* host = component->as<CamRotationHost>()) return &host->orbit();
    return nullptr;
}

void RuntimeEdit::followCanvas() {
    // An unset Canvas counts as hidden, so the camera then keeps its input.
    if (CamRotation* orbit = orbitCamera()) orbit->SetInput(!shown(Canvas));
}

// The way each edit reaches the material. It fetches the instance only when none is held, so an
// edit made before the first refresh still lands. Null when Mesh or its renderer is absent, and
// the callers then leave the material alone.
engine::Material* RuntimeEdit::material() {
    if (!Mat && Mesh)
        if (auto* renderer = Mesh->getComponent<engine::MeshRenderer>()) Mat = renderer->material();
    return Mat.get();
}

void RuntimeEdit::setFloat(const char* property, const engine::Ref<engine::Slider>& slider) {
    if (engine::Material* m = material(); m && slider) m->setFloat(property, slider->value());
}

// upd repeats these pairs of slider and property in the other direction. A pair added or renamed
// here needs the same change there, or the slider stops following the material.
void RuntimeEdit::set_Metallic() { setFloat("_Metallic", _Metallic); }
void RuntimeEdit::set_Glossiness() { setFloat("_Glossiness", _Glossiness); }
void RuntimeEdit::set_FresnelScale() { setFloat("_FresnelScale", _FresnelScale); }
void RuntimeEdit::set_FresnelPaintExponent() { setFloat("_FresnelPaintExponent", _FresnelPaintExponent); }
void RuntimeEdit::set_FlakesMetallic() { setFloat("_FlakesMetallic", _FlakesMetallic); }
void RuntimeEdit::set_FlakesSmoothness() { setFloat("_FlakesSmoothness", _FlakesSmoothness); }
void RuntimeEdit::set_FlakesSize() { setFloat("_FlakesSize", _FlakesSize); }
void RuntimeEdit::set_FlakesQuantity() { setFloat("_FlakesQuantity", _FlakesQuantity); }
void RuntimeEdit::set_FlakesDistance() { setFloat("_FlakesDistance", _FlakesDistance); }
void RuntimeEdit::set_ReflectionIntensity() { setFloat("_ReflectionIntensity", _ReflectionIntensity); }
void RuntimeEdit::set_ReflectionStrength() { setFloat("_ReflectionStrength", _ReflectionStrength); }
// The slider is named Power; the shader calls the property Exponent.
void RuntimeEdit::set_ReflectionPower() { setFloat("_ReflectionExponent", _ReflectionPower); }
void RuntimeEdit::set_ReflectionBlur() { setFloat("_ReflectionBlur", _ReflectionBlur); }
void RuntimeEdit::set_ClearCoatSmoothness() { setFloat("_ClearCoatSmoothness", _ClearCoatSmoothness); }
void RuntimeEdit::set_ClearCoatNormalScale() { setFloat("_ClearCoatNormalScale", _ClearCoatNormalScale); }

void RuntimeEdit::set_FlakesColorOverride(engine::GameObject& g) {
    auto* toggle = control<engine::Toggle>(g);
    // On is stored as exactly 1, the value upd compares with when it reads the flag back.
    if (engine::Material* m = material(); m && toggle) m->setFloat("_FlakesColorOverride", toggle->isOn() ? 1.0f : 0.0f);
}

void RuntimeEdit::set_ReflectionColorOverride(engine::GameObject& g) {
    auto* toggle = control<engine::Toggle>(g);
    if (!toggle) return;
    if (engine::Material* m = material()) m->setFloat("_ReflectionColorOverride", toggle->isOn() ? 1.0f : 0.0f);
    // Shows or hides the swatches at once instead of at the next refresh, even when no material
    // was found.
    show(_ReflectionColor, toggle->isOn());
}

void RuntimeEdit::SetKeyword(const std::string& keyword, bool state) {
    if (engine::Material* m = material()) m->setKeyword(keyword, state);
}

void RuntimeEdit::set_FlakesEnabled(engine::GameObject& g) {
    // Only the keyword changes here. The drop-downs that depend on this toggle get their
    // visibility and wording from the next upd.
    if (auto* toggle = control<engine::Toggle>(g)) SetKeyword("FLAKES", toggle->isOn());
}
void RuntimeEdit::set_DecalsEnabled(engine::GameObject& g) {
    if (auto* toggle = control<engine::Toggle>(g)) SetKeyword("DECALS", toggle->isOn());
}
void RuntimeEdit::set_ClearCoatEnabled(engine::GameObject& g) {
    if (auto* toggle = control<engine::Toggle>(g)) SetKeyword("REF", toggle->isOn());
}
void RuntimeEdit::set_DecalsColorOver(engine::GameObject& g) {
    // Entry 0 leaves the keyword off and a later entry turns it on; upd maps the keyword back to
    // entry 1 or 0.
    if (auto* list = control<engine::Dropdown>(g)) SetKeyword("DECALS_Under", list->value() != 0);
}
void RuntimeEdit::set_ReflectionColorOver(engine::GameObject& g) {
    // Depends on the order of the options upd fills in: "Over ..." must stay first and "Under ..."
    // second.
    if (auto* list = control<engine::Dropdown>(g)) SetKeyword("REF_Under", list->value() != 0);
}

// Colours go one way only: upd reads none of them back, so a swatch keeps its own colour whatever
// the material holds.
void RuntimeEdit::setSwatchColor(const char* property, engine::GameObject& g) {
    auto* swatch = control<engine::Image>(g);
    if (engine::Material* m = material(); m && swatch) m->setColor(property, swatch->color);
}

void RuntimeEdit::set_Color(engine::GameObject& g) { setSwatchColor("_Color", g); }
void RuntimeEdit::set_SecondaryPaint(engine::GameObject& g) { setSwatchColor("_SecondaryPaint", g); }
void RuntimeEdit::set_EmissionColor(engine::GameObject& g) { setSwatchColor("_EmissionColor", g); }
void RuntimeEdit::set_ReflectionColor(engine::GameObject& g) { setSwatchColor("_ReflectionColor", g); }
void RuntimeEdit::set_1DecalColor(engine::GameObject& g) { setSwatchColor("_1DecalColor", g); }
void RuntimeEdit::set_2DecalColor(engine::GameObject& g) { setSwatchColor("_2DecalColor", g); }
void RuntimeEdit::set_3DecalColor(engine::GameObject& g) { setSwatchColor("_3DecalColor", g); }
void RuntimeEdit::set_4DecalColor(engine::GameObject& g) { setSwatchColor("_4DecalColor", g); }
void RuntimeEdit::set_5DecalColor(engine::GameObject& g) { setSwatchColor("_5DecalColor", g); }

void RuntimeEdit::set_Settings() {
    show(Canvas, !shown(Canvas));
    // Has to follow the switch above, because it reads the canvas's new state.
    followCanvas();
}

// showPage calls this first, so that opening one page closes the others. The result is always
// true.
bool RuntimeEdit::On() {
    for (auto* page : {&_Base, &_Flakes, &_Decals, &_Reflection}) show(*page, false);
    return true;
}

void RuntimeEdit::showPage(const engine::Ref<engine::GameObject>& page) {
    On();
    show(page, true);
}

void RuntimeEdit::BaseMenu() { showPage(_Base); }
void RuntimeEdit::FlakesMenu() { showPage(_Flakes); }
void RuntimeEdit::DecalsMenu() { showPage(_Decals); }
void RuntimeEdit::ReflectionMenu() { showPage(_Reflection); }

// The toggles are set before the drop-downs and swatches, whose visibility is taken from them.
// Without a material it returns before touching a control, so the controls keep what they last
// showed.
void RuntimeEdit::upd() {
    // The renderer's own instance: the first time, the shared material is copied for this renderer,
    // so edits never reach other models.
    Mat = nullptr;
    // With Mat cleared first, a Mesh that was swapped or removed doesn't leave later edits going
    // to the old material.
    if (Mesh)
        if (auto* renderer = Mesh->getComponent<engine::MeshRenderer>()) Mat = renderer->material();
    engine::Material* m = Mat.get();
    if (!m) return;

    // The controls are set without raising their change events: the material already holds what
    // they show (and a value outside a slider's range stays as the material has it).
    auto slider = [m](const engine::Ref<engine::Slider>& s, const char* property) {
        if (s) s->setValueWithoutNotify(m->getFloat(property));
    };
    auto flag = [m](const engine::Ref<engine::Toggle>& t, const char* property) {
        // Any value other than exactly 1 shows as off, 0.5 included.
        if (t) t->setIsOnWithoutNotify(m->getFloat(property) == 1.0f);
    };
    auto keyword = [m](const engine::Ref<engine::Toggle>& t, const char* name) {
        if (t) t->setIsOnWithoutNotify(m->isKeywordEnabled(name));
    };
    slider(_Metallic, "_Metallic");
    slider(_Glossiness, "_Glossiness");
    slider(_FresnelScale, "_FresnelScale");
    slider(_FresnelPaintExponent, "_FresnelPaintExponent");
    slider(_FlakesQuantity, "_FlakesQuantity");
    slider(_FlakesMetallic, "_FlakesMetallic");
    slider(_FlakesSmoothness, "_FlakesSmoothness");
    slider(_FlakesSize, "_FlakesSize");
    slider(_FlakesDistance, "_FlakesDistance");
    flag(_FlakesColorOverride, "_FlakesColorOverride");
    slider(_ReflectionIntensity, "_ReflectionIntensity");
    slider(_ReflectionStrength, "_ReflectionStrength");
    slider(_ReflectionPower, "_ReflectionExponent");
    slider(_ReflectionBlur, "_ReflectionBlur");
    slider(_ClearCoatSmoothness, "_ClearCoatSmoothness");
    slider(_ClearCoatNormalScale, "_ClearCoatNormalScale");
    flag(_ReflectionColorOverride, "_ReflectionColorOverride");

    keyword(_FlakesEnabled, "FLAKES");
    keyword(_DecalsEnabled, "DECALS");
    keyword(_ClearCoatEnabled, "REF");

    // Read from the toggles, so this must come after the keyword calls above. An unset toggle
    // counts as off even if the material has its keyword on.
    const bool flakes = _FlakesEnabled && _FlakesEnabled->isOn();
    const bool decals = _DecalsEnabled && _DecalsEnabled->isOn();
    if (_DecalsColorOver) {
        // Visibility depends on the flakes toggle alone, not on the decals one. The selected entry
        // is kept up to date even while the list is hidden.
        show(&_DecalsColorOver->gameObject(), flakes);
        _DecalsColorOver->setValueWithoutNotify(m->isKeywordEnabled("DECALS_Under") ? 1 : 0);
    }
    if (_ReflectionColorOver) {
        engine::Dropdown& list = *_ReflectionColorOver;
        const int selected = m->isKeywordEnabled("REF_Under") ? 1 : 0;
        // Covers the hidden case too, which doesn't reach the second call below.
        list.setValueWithoutNotify(selected);
        if (decals || flakes) {
            show(&list.gameObject(), true);
            list.options.clear();
            // Decals win when both are on: the list then speaks of decals, and it names flakes
            // only when decals are off. With neither on it is hidden, and the keyword stays as it
            // was.
            if (decals) list.options = {"Over Decals", "Under Decals"};
            else list.options = {"Over Flakes", "Under Flakes"};
            list.setValueWithoutNotify(selected);  // the caption in the new wording
        } else {
            show(&list.gameObject(), false);
        }
    }
    // The same rule as in set_ReflectionColorOverride, here following the material's state; an
    // unset toggle hides the swatches.
    show(_ReflectionColor, _ReflectionColorOverride && _ReflectionColorOverride->isOn());
}

}  // namespace skyway
