// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "src/scenes/paint_editor_builder.h"

#include <memory>

#include "engine/platform/console.h"
#include "engine/platform/json_reader.h"
#include "engine/platform/services.h"
#include "engine/render/car_paint.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/style.h"
#include "src/garage/color_picker_widgets.h"
#include "src/garage/runtime_edit.h"
#include "src/localization/localized_text.h"
#include "src/ui/menu_look.h"
#include "src/ui/ui_effects.h"

namespace skyway {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Image;
using engine::TextAnchor;
using engine::Transform;
using ui::ButtonKind;
using ui::Place;
using ui::TextRole;

namespace {

// Reads the paint editor's swatches and finishes from a settings file, then builds the panel that
// edits a car body's paint. A builder adds a RuntimeEdit component to the host, lays out a row of
// tabs and four pages under one panel, stores the pages and most widgets in that component's
// fields, and has each widget's listener call one of its methods. The component must exist before
// a widget is made, because listeners copy its pointer. The panel starts hidden and without a
// body: editPaintOf hands the body to both the editor and the finish buttons, and has to be called
// again for another body.
constexpr const char* kSource = PaintEditorContent::kFile;

// Both failure paths report on the value itself and return nothing, so the caller decides whether
// to skip one entry or reject a whole finish. The file gives only red, green and blue; alpha is
// set to 1.
std::optional<glm::vec4> colorOf(const engine::JsonValue& value) {
    if (!value.isString()) {
        value.fail("must be a colour \"#RRGGBB\"");
        return std::nullopt;
    }
    auto rgb = parseHexColor(value.asString(""));
    if (!rgb) {
        value.fail("must be a colour \"#RRGGBB\"");
        return std::nullopt;
    }
    return glm::vec4(*rgb, 1);
}

}  // namespace

// A bad entry never stops the load: it is reported and skipped, and the rest is still read. When
// the file yields no JSON object, the content comes back as it was constructed.
PaintEditorContent PaintEditorContent::load(const std::filesystem::path& assetsFolder) {
    PaintEditorContent c;
    const nlohmann::json json = engine::readSettingsFile(assetsFolder, kSource);
    if (!json.is_object()) return c;
    engine::JsonReader reader(kSource, engine::JsonReader::Policy::KeepDefault);
    const engine::JsonValue root = reader.root(json);

    const engine::JsonValue swatches = root["swatches"];
    for (const std::string& group : swatches.keys()) {
        const engine::JsonValue list = swatches[group];
        if (!list.isArray()) {
            list.fail("must be a list of colours");
            continue;
        }
        // The group gets its entry before a colour is read, so a list with no usable colour still
        // leaves the group present but without new swatches.
        std::vector<glm::vec4>& colors = c.swatches[group];
        // Seven is what fits a row that starts at x 166: the last swatch begins at 6 * 46 = 276
        // and ends at 316, within the 322 units left of 488. The limit counts places in the list,
        // so an unreadable colour among the first seven uses up its place and an eighth is not
        // read in its stead.
        for (size_t i = 0; i < list.size() && i < 7; ++i)
            if (auto color = colorOf(list[i])) colors.push_back(*color);
    }
    const engine::JsonValue finishes = root["finishes"];
    // As with swatches, the limit of six counts entries read, not entries accepted. With six
    // finishes each gets 322 / 6, about 53.7 units, in buildFinishes.
    for (size_t i = 0; i < finishes.size() && i < 6; ++i) {
        const engine::JsonValue f = finishes[i];
        Finish finish;
        // A missing name reads as an empty string, which the check below turns into a rejected
        // finish. The name is needed later for both the button and the material.
        finish.name = f["name"].asString("", 32);
        auto color = colorOf(f["color"]);
        if (finish.name.empty() || !color) {
            f.fail("needs a \"name\" and a \"color\"");
            continue;
        }
        finish.color = *color;
        // The property names are taken from the file as they stand and reach Material::setFloat in
        // buildFinishes; no check against the shader's table is made here. Each number is read
        // with 0 as its default and bounds of -100 and 100.
        for (const std::string& property : f["floats"].keys()) finish.floats[property] = f["floats"][property].asFloat(0, -100, 100);
        for (size_t k = 0; k < f["keywords"].size(); ++k) {
            std::string keyword = f["keywords"][k].asString("", 32);
            // A keyword that is missing or not readable as text comes back empty and is dropped,
            // so buildFinishes never enables an empty keyword.
            if (!keyword.empty()) finish.keywords.push_back(std::move(keyword));
        }
        c.finishes.push_back(std::move(finish));
    }
    return c;
}

// An unknown property gives a default-constructed Range instead of an error, so a misspelt name in
// a slider call shows up only as a wrong range on that slider.
PaintEditorContent::Range PaintEditorContent::rangeOf(std::string_view property) {
    // The shader's own table: the one place the ranges are declared.
    if (const engine::CarPaintProperty* p = engine::findCarPaintProperty(property)) return {p->min, p->max};
    return {};
}

namespace {

// The pages are inset from this size: 520 - 32 leaves the 488 units that the row widths below are
// written against, and 592 - 112 leaves 480, exactly eight rows of 60. Change the panel size and
// those literal widths and the row counts have to follow.
constexpr float kPanelWidth = 520, kPanelHeight = 592;
constexpr float kRow = 60;          // height of one row of a page
constexpr float kLabelWidth = 196;  // a slider's label; the slider takes the rest of the row
// The step leaves 6 units between swatches, which the rings fill: each reaches 3 units past its
// swatch on both sides, so neighbouring rings just touch.
constexpr float kSwatch = 40, kSwatchStep = 46;

// Short-lived state for one build. It is filled as an aggregate, so the order of the three leading
// references must match the braces in buildPaintEditor. Listeners outlive it and therefore capture
// copies of the pointers they need, never the builder itself.
struct EditorBuilder {
    Transform& parent;
    const PaintEditorContent& content;
    const engine::Material& base;
    const ui::Style& style = ui::Style::standard();
    RuntimeEdit* editor = nullptr;
    PaintEditorParts parts{};

    float rowHeight = kRow;  // the Reflection page packs one row more
    // Rows count down from the page's top edge, where y is 0, hence the minus sign: row 2 sits at
    // -120 with the usual height and at -106 on the Reflection page.
    float rowY(int row) const { return -row * rowHeight; }

    engine::Text* rowLabel(Transform& page, const std::string& name, const std::string& key, int row, float width) {
        engine::Text* text = menu::label(page, name + "Label", key, Place::at({0, 1}, {0, rowY(row)}, {width, rowHeight}),
                                         TextRole::Caption, TextAnchor::MiddleLeft);
        text->color = style.textMuted;
        return text;
    }

    // Builds the label and slider of one row. The property only picks the range; what is changed
    // in the material is up to the write method, so the two arguments have to be kept matching by
    // hand.
    engine::Ref<engine::Slider> slider(Transform& page, const std::string& name, const std::string& key, const char* property,
                                       int row, void (RuntimeEdit::*write)()) {
        rowLabel(page, name, key, row, kLabelWidth - 8);
        const PaintEditorContent::Range r = content.rangeOf(property);
        // The slider is 48 high and centred in its row: 6 units down in a row of 60, 2.5 in one of
        // 53. It starts at the range's minimum, and shows the body's value only once the editor
        // sets it.
        engine::Slider* s = ui::createSlider(page, name, Place::at({0, 1}, {kLabelWidth, rowY(row) - (rowHeight - 48) / 2}, {488 - kLabelWidth, 48}),
                                             r.min, r.max, r.min);
        RuntimeEdit* e = editor;
        // Added after the slider has its first value, so building the page does not call the write
        // method through this listener. The new value is not passed on, as the method takes no
        // argument.
        s->onValueChanged.addListener([e, write](float) { (e->*write)(); });
        return s;
    }

    // Unlike a slider's, this write method receives the toggle's own object. The width is a
    // parameter so that a narrower toggle can share its row with a dropdown.
    engine::Ref<engine::Toggle> toggle(Transform& page, const std::string& name, const std::string& key, int row,
                                       void (RuntimeEdit::*write)(GameObject&), float width = 488) {
        engine::Toggle* t = ui::createToggle(page, name, "", Place::at({0, 1}, {0, rowY(row) - (rowHeight - 52) / 2}, {width, 52}));
        // The toggle is created with an empty caption; the localized text component on its label
        // child supplies the words from the key.
        if (Transform* label = t->transform().find("Label")) label->gameObject().addComponent<LocalizedText>(key);
        RuntimeEdit* e = editor;
        GameObject* g = &t->gameObject();
        t->onValueChanged.addListener([e, write, g](bool) { (e->*write)(*g); });
        return t;
    }

    engine::Ref<engine::Dropdown> dropdown(Transform& page, const std::string& name, std::vector<std::string> options,
                                           const Place& place, void (RuntimeEdit::*write)(GameObject&)) {
        engine::Dropdown* d = ui::createDropdown(page, name, place, std::move(options));
        d->itemHeight = 64;
        RuntimeEdit* e = editor;
        GameObject* g = &d->gameObject();
        d->onValueChanged.addListener([e, write, g](int) { (e->*write)(*g); });
        return d;
    }

    // A row of swatches; a tap copies the swatch's colour into the material.
    GameObject* swatches(Transform& page, const std::string& name, const std::string& group, float x, float y,
                         void (RuntimeEdit::*write)(GameObject&)) {
        // The row object is created before the group is looked up, so a group absent from the
        // content still gives the caller a valid, empty row to keep or show and hide.
        GameObject* rowObject = ui::createRect(page, name, Place::at({0, 1}, {x, y}, {488 - x, rowHeight}));
        auto it = content.swatches.find(group);
        if (it == content.swatches.end()) return rowObject;
        RuntimeEdit* e = editor;
        for (size_t i = 0; i < it->second.size(); ++i) {
            // A thin light ring under each swatch, so that dark colours read on the dark panel.
            const Place at = Place::at({0, 0.5f}, {i * kSwatchStep, 0}, {kSwatch, kSwatch});
            Image* ring = ui::createImage(rowObject->transform(), "Ring" + std::to_string(i),
                                          Place::at({0, 0.5f}, {i * kSwatchStep - 3, 0}, {kSwatch + 6, kSwatch + 6}),
                                          {1, 1, 1, 0.35f}, kSwatch / 2 + 3);
            // The ring is larger than the button and must not take taps meant for it or for its
            // neighbour.
            ring->raycastTarget = false;
            engine::Button* b = ui::createButton(rowObject->transform(), "Swatch" + std::to_string(i), "", at);
            Image* image = b->gameObject().getComponent<Image>();
            image->color = it->second[i];
            image->cornerRadius = kSwatch / 2;
            GameObject* g = &b->gameObject();
            // The method gets the tapped button's object, whose Image carries the swatch colour
            // set above. That colour is the only link between the content and the write, so
            // anything that recolours the image changes what a tap would apply.
            b->onClick.addListener([e, write, g] { (e->*write)(*g); });
        }
        return rowObject;
    }

    // The anchors stretch the page over the panel and the sizes are subtracted from it. The top
    // lies 96 units down, which clears the tabs (16 margin + 64 high) by 16; the height of 592 -
    // 112 = 480 then leaves 16 free at the bottom.
    GameObject* page(Transform& panel, const std::string& name) {
        // Below the tabs, inset from the panel's edges.
        return ui::createRect(panel, name, Place{{0, 0}, {1, 1}, {0.5f, 1}, {0, -96}, {-32, -112}});
    }

    // Fills all eight rows of the page: sliders in 0 to 3, colours in 4 to 6, finishes in 7.
    // Another row would run past the panel's lower margin.
    void buildBase(Transform& panel) {
        GameObject* object = page(panel, "Base");
        Transform& p = object->transform();
        editor->_Base = object;
        editor->_Metallic = slider(p, "Metallic", "paint.metallic", "_Metallic", 0, &RuntimeEdit::set_Metallic);
        editor->_Glossiness = slider(p, "Glossiness", "paint.glossiness", "_Glossiness", 1, &RuntimeEdit::set_Glossiness);
        editor->_FresnelScale = slider(p, "FresnelScale", "paint.fresnel_scale", "_FresnelScale", 2, &RuntimeEdit::set_FresnelScale);
        editor->_FresnelPaintExponent = slider(p, "FresnelPaintExponent", "paint.fresnel_exponent", "_FresnelPaintExponent", 3,
                                               &RuntimeEdit::set_FresnelPaintExponent);
        struct Row {
            const char* name;
            const char* key;
            const char* property;
            void (RuntimeEdit::*write)(GameObject&);
        };
        const Row rows[] = {{"BaseColor", "paint.base_color", "_Color", &RuntimeEdit::set_Color},
                            {"SecondaryColor", "paint.secondary_color", "_SecondaryPaint", &RuntimeEdit::set_SecondaryPaint},
                            {"EmissionColor", "paint.emission_color", "_EmissionColor", &RuntimeEdit::set_EmissionColor}};
        for (int i = 0; i < 3; ++i) {
            rowLabel(p, rows[i].name, rows[i].key, 4 + i, 160);
            // The property name doubles as the swatch group's key, so the settings file has to
            // name its groups exactly like this, underscore included.
            swatches(p, rows[i].name, rows[i].property, 166, rowY(4 + i), rows[i].write);
        }
        buildFinishes(p, 7);
    }

    // One-tap finishes: each puts a prepared material on the body.
    void buildFinishes(Transform& p, int row) {
        rowLabel(p, "Finishes", "paint.finish", row, 160);
        GameObject* rowObject = ui::createRect(p, "Finishes", Place::at({0, 1}, {166, rowY(row)}, {322, kRow}));
        // The empty case avoids a division by zero. Otherwise the buttons share 322 units but grow
        // no wider than 78: four finishes would get 80.5 and are held to 78, five get 64.4. Each
        // button is 6 narrower than its step to leave a gap.
        const float width = content.finishes.empty() ? 0 : std::min(78.0f, 322.0f / content.finishes.size());
        for (size_t i = 0; i < content.finishes.size(); ++i) {
            const PaintEditorContent::Finish& f = content.finishes[i];
            engine::Button* b = ui::createButton(rowObject->transform(), f.name, "",
                                                 Place::at({0, 0.5f}, {i * width, 0}, {width - 6, 48}), ButtonKind::Secondary);
            b->gameObject().getComponent<Image>()->color = f.color;
            // A glossy stripe across the swatch hints at the finish's shine.
            const float shine = f.floats.count("_Glossiness") ? f.floats.at("_Glossiness") : 0.5f;
            Image* stripe = ui::createImage(b->transform(), "Shine", Place{{0, 0.55f}, {1, 0.8f}, {0.5f, 0.5f}, {0, 0}, {-12, 0}},
                                            {1, 1, 1, 0.45f * shine}, 6);
            stripe->raycastTarget = false;
            // Every finish gets its own copy of the base material, so the changes below reach
            // neither the base nor another finish. Whatever the finish does not set, such as the
            // secondary colour, stays as in the base.
            auto material = std::make_shared<engine::Material>(base);
            material->name = f.name;
            material->setColor("_Color", f.color);
            for (const auto& [property, value] : f.floats) material->setFloat(property, value);
            // The layers the base may have switched on are cleared first, so that only those the
            // finish lists remain. This has to come before the enabling loop, or it would switch
            // off what the finish asked for.
            for (const char* layer : {"FLAKES", "DECALS", "REF", "DECALS_Under", "REF_Under"}) material->disableKeyword(layer);
            for (const std::string& keyword : f.keywords) material->enableKeyword(keyword);
            auto* finish = b->gameObject().addComponent<Buttons>();
            // The button component has its material now but no body to put it on; editPaintOf
            // fills its PaintObject list through parts.finishes.
            finish->Mat = material;
            // The editor takes the body's new material at its next write or refresh.
            b->onClick.addListener([e = editor] { e->Mat = nullptr; });
            parts.finishes.push_back(finish);
        }
    }

    // Uses seven of the eight rows, with a toggle at the top and another at the bottom and the
    // five sliders between them.
    void buildFlakes(Transform& panel) {
        GameObject* object = page(panel, "Flakes");
        Transform& p = object->transform();
        editor->_Flakes = object;
        editor->_FlakesEnabled = toggle(p, "FlakesEnabled", "paint.flakes", 0, &RuntimeEdit::set_FlakesEnabled);
        editor->_FlakesQuantity = slider(p, "FlakesQuantity", "paint.flakes_quantity", "_FlakesQuantity", 1, &RuntimeEdit::set_FlakesQuantity);
        editor->_FlakesMetallic = slider(p, "FlakesMetallic", "paint.flakes_metallic", "_FlakesMetallic", 2, &RuntimeEdit::set_FlakesMetallic);
        editor->_FlakesSmoothness =
            slider(p, "FlakesSmoothness", "paint.flakes_smoothness", "_FlakesSmoothness", 3, &RuntimeEdit::set_FlakesSmoothness);
        editor->_FlakesSize = slider(p, "FlakesSize", "paint.flakes_size", "_FlakesSize", 4, &RuntimeEdit::set_FlakesSize);
        editor->_FlakesDistance = slider(p, "FlakesDistance", "paint.flakes_distance", "_FlakesDistance", 5, &RuntimeEdit::set_FlakesDistance);
        editor->_FlakesColorOverride =
            toggle(p, "FlakesColorOverride", "paint.flakes_color_override", 6, &RuntimeEdit::set_FlakesColorOverride);
    }

    void buildDecals(Transform& panel) {
        GameObject* object = page(panel, "Decals");
        Transform& p = object->transform();
        editor->_Decals = object;
        // The toggle's 230 units and a gap of 8 lead to the dropdown at 238, which is 250 wide and
        // so ends at the page's edge of 488.
        editor->_DecalsEnabled = toggle(p, "DecalsEnabled", "paint.decals", 0, &RuntimeEdit::set_DecalsEnabled, 230);
        editor->_DecalsColorOver = dropdown(p, "DecalsColorOver", {"Over Flakes", "Under Flakes"},
                                            Place::at({0, 1}, {238, rowY(0) - 2}, {250, 56}), &RuntimeEdit::set_DecalsColorOver);
        // Indexed by the loop below, so the order here ties row number to decal: the row captioned
        // 1 calls set_1DecalColor. All five rows offer the same "decals" swatch group.
        void (RuntimeEdit::*writes[5])(GameObject&) = {&RuntimeEdit::set_1DecalColor, &RuntimeEdit::set_2DecalColor,
                                                       &RuntimeEdit::set_3DecalColor, &RuntimeEdit::set_4DecalColor,
                                                       &RuntimeEdit::set_5DecalColor};
        // One heading over the five numbered rows of swatches, one row per decal band.
        rowLabel(p, "DecalColors", "paint.decal_color", 1, 488);
        for (int i = 0; i < 5; ++i) {
            const std::string name = "DecalColor" + std::to_string(i + 1);
            // The 36-unit box is centred in its row, (60 - 36) / 2 = 12 down, and ends at 162,
            // just before the swatches at 166.
            engine::Text* number = ui::createLabel(p, name + "Number", std::to_string(i + 1),
                                                   Place::at({0, 1}, {126, rowY(2 + i) - 12}, {36, 36}), TextRole::Caption);
            number->font = style.boldFont;
            swatches(p, name, "decals", 166, rowY(2 + i), writes[i]);
        }
    }

    void buildReflection(Transform& panel) {
        // Nine rows have to fit the page's 480 units: 9 * 53 = 477, where 9 * 60 would be 540. The
        // row helpers read this member, so it must be set before the first of them is called.
        rowHeight = 53;
        GameObject* object = page(panel, "Reflection");
        Transform& p = object->transform();
        editor->_Reflection = object;
        editor->_ClearCoatEnabled = toggle(p, "ClearCoatEnabled", "paint.clear_coat", 0, &RuntimeEdit::set_ClearCoatEnabled, 230);
        editor->_ReflectionColorOver = dropdown(p, "ReflectionColorOver", {"Over Decals", "Under Decals"},
                                                Place::at({0, 1}, {238, rowY(0) - 2}, {250, 56}), &RuntimeEdit::set_ReflectionColorOver);
        editor->_ReflectionIntensity = slider(p, "ReflectionIntensity", "paint.reflection_intensity", "_ReflectionIntensity", 1,
                                              &RuntimeEdit::set_ReflectionIntensity);
        editor->_ReflectionStrength = slider(p, "ReflectionStrength", "paint.reflection_strength", "_ReflectionStrength", 2,
                                             &RuntimeEdit::set_ReflectionStrength);
        // The shader property is _ReflectionExponent although the widget and method say Power; the
        // range is looked up under the property's name.
        editor->_ReflectionPower =
            slider(p, "ReflectionPower", "paint.reflection_power", "_ReflectionExponent", 3, &RuntimeEdit::set_ReflectionPower);
        editor->_ReflectionBlur = slider(p, "ReflectionBlur", "paint.reflection_blur", "_ReflectionBlur", 4, &RuntimeEdit::set_ReflectionBlur);
        editor->_ClearCoatSmoothness = slider(p, "ClearCoatSmoothness", "paint.clear_coat_smoothness", "_ClearCoatSmoothness", 5,
                                              &RuntimeEdit::set_ClearCoatSmoothness);
        editor->_ClearCoatNormalScale = slider(p, "ClearCoatNormalScale", "paint.clear_coat_relief", "_ClearCoatNormalScale", 6,
                                               &RuntimeEdit::set_ClearCoatNormalScale);
        editor->_ReflectionColorOverride = toggle(p, "ReflectionColorOverride", "paint.reflection_color_override", 7,
                                                  &RuntimeEdit::set_ReflectionColorOverride);
        // The row object itself is kept in the editor, not the single swatches. It starts at x 72,
        // left of the other pages' swatch rows, as it has no label beside it.
        editor->_ReflectionColor = swatches(p, "ReflectionColor", "_ReflectionColor", 72, rowY(8), &RuntimeEdit::set_ReflectionColor);
        // Put back so that a page built after this one gets the normal height; the pages share
        // this one member.
        rowHeight = kRow;
    }

    void buildTabs(Transform& panel) {
        struct Tab {
            const char* name;
            const char* key;
            void (RuntimeEdit::*open)();
        };
        const Tab tabs[] = {{"BaseTab", "paint.base", &RuntimeEdit::BaseMenu},
                            {"FlakesTab", "paint.flakes", &RuntimeEdit::FlakesMenu},
                            {"DecalsTab", "paint.decals", &RuntimeEdit::DecalsMenu},
                            {"ReflectionTab", "paint.reflection", &RuntimeEdit::ReflectionMenu}};
        // Shared by the four click listeners, because each tab has to recolour all the others and
        // the list must outlive this method.
        auto images = std::make_shared<std::vector<engine::Ref<Image>>>();
        // Four tabs with 8 between them inside margins of 16: (520 - 32 - 24) / 4 = 116, so they
        // start at 16, 140, 264 and 388 and the last ends at 504.
        const float width = (kPanelWidth - 32 - 3 * 8) / 4;
        for (int i = 0; i < 4; ++i) {
            engine::Button* b = menu::button(panel, tabs[i].name, tabs[i].key,
                                             Place::at({0, 1}, {16 + i * (width + 8), -16}, {width, 64}), ButtonKind::Secondary);
            // Relies on the button's caption being its first child; children().front() needs at
            // least one child to be there.
            if (auto* caption = b->transform().children().front()->gameObject().getComponent<engine::Text>())
                caption->fontSize = style.captionSize;
            images->push_back(b->gameObject().getComponent<Image>());
            parts.tabs.push_back(b);
            RuntimeEdit* e = editor;
            // Opens the page first, then repaints every tab, so exactly the tapped one ends in the
            // accent colour whichever was lit before. The index is captured by value and matches
            // the order in which the images were pushed.
            b->onClick.addListener([e, open = tabs[i].open, images, i, s = &style] {
                (e->*open)();
                for (int k = 0; k < 4; ++k)
                    if (Image* img = (*images)[k].get()) img->color = k == i ? s->accent : s->surface;
            });
        }
        (*images)[0]->color = style.accent;
    }

    // The order matters: the component comes first for the listeners, the pages next because they
    // fill its fields, and only then the calls on the editor.
    PaintEditorParts build(GameObject& host) {
        editor = host.addComponent<RuntimeEdit>();
        parts.editor = editor;
        engine::Button* settings =
            ui::createButton(parent, "PaintSettings", "\u2699", Place::at({0, 1}, {250, -32}, {92, 92}), ButtonKind::Secondary);
        if (auto* gear = settings->transform().children().front()->gameObject().getComponent<engine::Text>())
            gear->fontSize = 56;
        settings->onClick.addListener([e = editor] { e->set_Settings(); });
        parts.settingsButton = settings;

        Image* panel = ui::createPanel(parent, "PaintEditor", Place::at({1, 0}, {-24, 24}, {kPanelWidth, kPanelHeight}));
        Transform& p = panel->transform();
        buildTabs(p);
        buildBase(p);
        buildFlakes(p);
        buildDecals(p);
        buildReflection(p);
        editor->Canvas = &panel->gameObject();
        editor->On();
        editor->_Base->setActive(true);
        // Done last, so the panel is built and set up while active and then starts hidden, with
        // the Base page already chosen to match the highlighted first tab.
        panel->gameObject().setActive(false);
        parts.canvas = &panel->gameObject();
        return parts;
    }
};

}  // namespace

// The builder is a temporary that is gone on return. The content and the base material need to
// live only for this call, since colours and materials are copied into the widgets.
PaintEditorParts buildPaintEditor(GameObject& host, Transform& parent, const PaintEditorContent& content,
                                  const engine::Material& base) {
    return EditorBuilder{parent, content, base}.build(host);
}

// Points the whole editor at another body. A null body detaches it: the editor's Mesh becomes null
// and every finish is left with an empty list.
void editPaintOf(const PaintEditorParts& parts, GameObject* body) {
    if (parts.editor) {
        parts.editor->Mesh = body;
        // Cleared before the refresh, so that the editor does not go on with the material of the
        // body it edited before.
        parts.editor->Mat = nullptr;
        parts.editor->upd();
    }
    for (Buttons* finish : parts.finishes) {
        // Emptied first, so a finish applies to the new body alone and repeated calls do not pile
        // up earlier ones.
        finish->PaintObject.clear();
        if (body) finish->PaintObject.push_back(body);
    }
}

}  // namespace skyway
