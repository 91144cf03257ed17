#include "src/scenes/garage_builder.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/platform/console.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_effects.h"
#include "engine/ui/animator.h"
#include "engine/ui/navigation.h"
#include "engine/ui/style.h"
#include "src/garage/camera_rotate.h"
#include "src/garage/color_picker_hsv.h"
#include "src/garage/color_picker_widgets.h"
#include "src/garage/customization_manager.h"
#include "src/garage/garage_panels.h"
#include "src/garage/lerp_dof.h"
#include "src/garage/price_look.h"
#include "src/garage/vehicle_info.h"
#include "src/scenes/scene_values.h"
#include "src/ui/menu_look.h"
#include "src/ui/vehicle_selection.h"
#include "src/vehicles/vehicle_look.h"
#include "src/vehicles/vehicle_templates.h"

namespace skyway {

namespace ui = engine::ui;
using engine::Button;
using engine::GameObject;
using engine::Image;
using engine::TextAnchor;
using engine::Transform;
using ui::ButtonKind;
using ui::Place;
using ui::TextRole;

namespace {

// A panel the keys and controllers work: `first` takes the focus when it opens, Back runs `back`.
engine::UiPanel* keysFor(GameObject* panel, Button* first, std::function<void()> back, Button* fallback = nullptr) {
    auto* keys = panel->addComponent<engine::UiPanel>();
    keys->firstSelected = first;
    keys->fallbackSelected = fallback;
    if (back) keys->onBack.addListener(std::move(back));
    return keys;
}
// What a designer tunes in the garage's showroom (assets/scenes/garage.json): where it stands, its
// floor, turntable and lamps, where the driver figure waits, and the camera. Its panels are laid out
// in code below.
struct GarageValues {
    // Beside the park, out of the park camera's view. Turned half a turn, so that the orbit camera's
    // preset views (which look along +Z at yaw 0) see the vehicles' noses and driver side.
    glm::vec3 displaySpot{70, 0, 6};
    float displayTurn = 180;
    struct Disc {
        float radius, height;
        glm::vec3 color;
        float gloss;
    };
    Disc floor{14, 0.2f, {0.16f, 0.17f, 0.2f}, 0.5f};
    Disc platform{3.4f, 0.16f, {0.85f, 0.87f, 0.9f}, 0.9f};
    int lamps = 12;
    float lampRing = 3.6f;
    glm::vec3 lampColor{1, 0.95f, 0.75f};
    glm::vec3 driverSpot{-2.1f, 0.16f, 0.6f};  // beside the vehicle's left door
    float driverTurn = 30;
    // The camera orbits a point at the height of the vehicles' middle, from the main view at first.
    float cameraTargetHeight = 0.8f;
    float cameraFieldOfView = 70;
    glm::vec4 skyZenith{0.05f, 0.07f, 0.12f, 1}, skyHorizon{0.22f, 0.25f, 0.32f, 1}, skyGround{0.1f, 0.1f, 0.12f, 1};
    float orbitDistance = 6, orbitYaw = 15, orbitPitch = 10;
    float orbitPitchMin = -5;  // never under the showroom floor
    float orbitPitchMax = 60;
    // The focus pulls in from the far wall onto the vehicle when the garage first opens.
    float focusFrom = 14, focusTo = 5.5f, focusRange = 4, maxBlur = 6, focusDamping = 2;

    static GarageValues read(SceneValues& f) {
        GarageValues v;
        v.displaySpot = f.triple("showroom.displaySpot", v.displaySpot);
        v.displayTurn = f.number("showroom.displayTurn", v.displayTurn, -360, 360);
        auto disc = [&f](const std::string& name, Disc& d) {
            d.radius = f.number("showroom." + name + "Radius", d.radius, 0.1f, 100);
            d.height = f.number("showroom." + name + "Height", d.height, 0.01f, 10);
            d.color = f.color("showroom." + name + "Color", d.color);
            d.gloss = f.number("showroom." + name + "Gloss", d.gloss, 0, 1);
        };
        disc("floor", v.floor);
        disc("platform", v.platform);
        v.lamps = f.whole("showroom.lamps", v.lamps, 0, 64);
        v.lampRing = f.number("showroom.lampRing", v.lampRing, 0, 100);
        v.lampColor = f.color("showroom.lampColor", v.lampColor);
        v.driverSpot = f.triple("showroom.driverSpot", v.driverSpot);
        v.driverTurn = f.number("showroom.driverTurn", v.driverTurn, -360, 360);
        v.cameraTargetHeight = f.number("camera.targetHeight", v.cameraTargetHeight, -10, 10);
        v.cameraFieldOfView = f.number("camera.fieldOfView", v.cameraFieldOfView, 10, 150);
        v.skyZenith = f.color("camera.skyZenith", v.skyZenith);
        v.skyHorizon = f.color("camera.skyHorizon", v.skyHorizon);
        v.skyGround = f.color("camera.skyGround", v.skyGround);
        v.orbitDistance = f.number("camera.orbitDistance", v.orbitDistance, 0.5f, 100);
        v.orbitYaw = f.number("camera.orbitYaw", v.orbitYaw, -360, 360);
        v.orbitPitch = f.number("camera.orbitPitch", v.orbitPitch, -90, 90);
        v.orbitPitchMin = f.number("camera.orbitPitchMin", v.orbitPitchMin, -90, 90);
        v.orbitPitchMax = f.number("camera.orbitPitchMax", v.orbitPitchMax, -90, 90);
        if (v.orbitPitchMin > v.orbitPitchMax) {
            engine::Console::error(f.source() + ": camera.orbitPitchMin lies above camera.orbitPitchMax; keeping the defaults");
            v.orbitPitchMin = GarageValues{}.orbitPitchMin;
            v.orbitPitchMax = GarageValues{}.orbitPitchMax;
        }
        v.focusFrom = f.number("camera.focusFrom", v.focusFrom, 0.1f, 1000);
        v.focusTo = f.number("camera.focusTo", v.focusTo, 0.1f, 1000);
        v.focusRange = f.number("camera.focusRange", v.focusRange, 0.01f, 1000);
        v.maxBlur = f.number("camera.maxBlur", v.maxBlur, 0, 64);
        v.focusDamping = f.number("camera.focusDamping", v.focusDamping, 0.01f, 100);
        f.reportUnread();
        return v;
    }
};

struct GarageBuilder {
    engine::Scene& scene;
    Transform& canvas;
    const GarageValues& values;
    const ui::Style& style = ui::Style::standard();
    GarageParts parts{};
    CustomizationManager* garage = nullptr;
    VehicleSelection* selection = nullptr;
    Transform* activePos = nullptr;
    CameraRotate* cameraRotate = nullptr;

    GameObject* solid(const std::string& name, engine::MeshRef mesh, glm::vec3 color, glm::vec3 position,
                      Transform* parent, float gloss = 0.3f) {
        GameObject* object = scene.createObject(name, parent);
        object->transform().setLocalPosition(position);
        object->addComponent<engine::MeshRenderer>(std::move(mesh), plainMaterial(color, gloss));
        return object;
    }

    // The 3D display: the showroom, the vehicles and drivers on show, the camera.
    void buildDisplay() {
        Transform& r = buildShowroom();
        buildVehiclesOnShow(r);
        buildCamera(r);
    }

    // A dark showroom floor, a glossy turntable and a ring of lamps around it.
    Transform& buildShowroom() {
        const GarageValues& v = values;
        GameObject* root = scene.createObject("Garage");
        root->transform().setPosition(v.displaySpot);
        root->transform().setEulerAngles({0, v.displayTurn, 0});
        garage = root->addComponent<CustomizationManager>();
        Transform& r = root->transform();
        solid("Floor", engine::Mesh::cylinder(v.floor.radius, v.floor.height, 64), v.floor.color,
              {0, -v.floor.height / 2, 0}, &r, v.floor.gloss);
        solid("Platform", engine::Mesh::cylinder(v.platform.radius, v.platform.height, 64), v.platform.color,
              {0, v.platform.height / 2, 0}, &r, v.platform.gloss);
        for (int i = 0; i < v.lamps; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(v.lamps);
            solid("Lamp" + std::to_string(i), engine::Mesh::cylinder(0.12f, 0.05f, 12), v.lampColor,
                  {v.lampRing * std::cos(a), 0.02f, v.lampRing * std::sin(a)}, &r, 1);
        }
        GameObject* spot = scene.createObject("ActivePos", &r);
        spot->transform().setLocalPosition({0, v.platform.height, 0});
        activePos = &spot->transform();
        return r;
    }

    // Every vehicle of the catalogue as a display model (one shown at a time), the rim models, and
    // the four driver figures.
    void buildVehiclesOnShow(Transform& r) {
        Transform* spot = activePos;
        auto catalogue = loadVehicleCatalogue(engine::Engine::current().assetsFolder() / kVehicleCatalogueFile);
        if (auto specs = loadVehicleSpecification(engine::Engine::current().assetsFolder() / kVehicleSpecificationFile))
            garage->vehicleSpecification = *specs;
        if (!catalogue) engine::Console::error("Garage: no vehicle catalogue, the display spot stays empty");

        if (catalogue) {
            for (const auto& rim : catalogue->rims) {
                GameObject* model = buildRimTemplate(scene, rim);
                garage->rimModels.push_back(model);
            }
            for (const auto& v : catalogue->vehicles) {
                GameObject* holder = scene.createObject(v.name + "Display", spot);
                GameObject* model = buildVehicleDisplayModel(scene, v, &holder->transform());
                auto* info = holder->addComponent<VehicleInfo>();
                info->fileName = v.fileName;
                info->defaultTyre = v.defaultRim;
                if (Transform* body = model->transform().find("Body"))
                    if (auto* renderer = body->gameObject().getComponent<engine::MeshRenderer>())
                        info->bodyMat = renderer->material();
                for (const char* axle : {"WheelFront", "WheelBack"})
                    if (Transform* point = model->transform().find(axle)) info->wheelTransforms.push_back(point);
                holder->transform().setLocalEulerAngles({0, 0, 0});
                holder->setActive(false);
                garage->vehiclesInfo.push_back(info);
            }
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* figure = buildDriverFigure(scene, "Driver" + std::to_string(i), driverSuit(i), &r);
            figure->transform().setLocalPosition(values.driverSpot);
            figure->transform().setLocalEulerAngles({0, values.driverTurn, 0});
            figure->setActive(false);
            garage->characters.push_back(figure);
        }
    }

    // The garage's camera: draws over the park's while the garage is in front.
    void buildCamera(Transform& r) {
        const GarageValues& v = values;
        GameObject* target = scene.createObject("CamTarget", &r);
        target->transform().setLocalPosition({0, v.cameraTargetHeight, 0});
        GameObject* cameraObject = scene.createObject("GarageCamera");
        auto* camera = cameraObject->addComponent<engine::Camera>();
        camera->depth = 1;
        camera->fieldOfView = v.cameraFieldOfView;
        camera->clear = engine::CameraClear::Sky;
        camera->sky.zenith = v.skyZenith;
        camera->sky.horizon = v.skyHorizon;
        camera->sky.ground = v.skyGround;
        auto* orbit = cameraObject->addComponent<CameraRotate>();
        orbit->targetObject = target;
        orbit->averageDistance = v.orbitDistance;
        orbit->xDeg = v.orbitYaw;
        orbit->yDeg = v.orbitPitch;
        orbit->yMinLimit = v.orbitPitchMin;
        orbit->yMaxLimit = v.orbitPitchMax;
        // Moves the camera sideways so that the vehicle clears the panels: 1 m along the right of
        // the upgrades view (yaw 20), which in that view and the main one sets the vehicle left of
        // the middle, clear of the upgrades list, and half a metre along the right of the body
        // paint view (yaw -70, a quarter turn away), which sets it beside the colour picker.
        orbit->targetOffset = -(glm::vec3(0.94f, 0, -0.342f) + 0.5f * glm::vec3(0.342f, 0, 0.94f));
        const glm::quat view = CameraRotate::Euler(orbit->yDeg, orbit->xDeg);
        cameraObject->transform().setRotation(view);
        cameraObject->transform().setPosition(target->transform().position() -
                                              (view * glm::vec3(0, 0, 1) * orbit->averageDistance + orbit->targetOffset));
        // The focus pulls in onto the vehicle, then stays there: the vehicle sharp, the showroom
        // behind it soft.
        auto* focus = cameraObject->addComponent<engine::DepthOfField>();
        focus->focalDistance = v.focusFrom;
        focus->focalRange = v.focusRange;
        focus->maxBlur = v.maxBlur;
        auto* pull = cameraObject->addComponent<lerpDOF>();
        pull->lerpTo = v.focusTo;
        pull->damping = v.focusDamping;
        pull->PingPong = false;
        cameraObject->setActive(false);
        garage->garageCamera = cameraObject;
        cameraRotate = orbit;
    }


    // Greys a buy button while its price is out of reach.
    void addPriceLook(Button* button, engine::Text* price) {
        auto* look = button->gameObject().addComponent<PriceLook>();
        look->look = button->gameObject().getComponent<Image>();
        look->price = price;
    }

    // A filled bar: a track and its "Fill" child.
    Image* bar(Transform& parent, const std::string& name, const Place& place, glm::vec4 color) {
        Image* track = ui::createImage(parent, name, place, style.surface, place.size.y * 0.5f);
        Image* fill = ui::createImage(track->transform(), "Fill", Place::fill(), color, place.size.y * 0.5f);
        fill->fillAmount = 0;
        return fill;
    }

    GameObject* messageDialog(const std::string& name, std::function<void()> close) {
        Image* panel = nullptr;
        GameObject* dialog = menu::dialog(canvas, name, {760, 380}, &panel);
        Transform& p = panel->transform();
        menu::label(p, "Title", "not_enough.title", Place::top(80, 24), TextRole::Title)->font = style.boldFont;
        menu::label(p, "Message", "not_enough.message", Place::top(120, 110), TextRole::Body);
        Button* ok = menu::button(p, "Close", "common.close", Place::at({0.5f, 0}, {0, 36}, {300, 96}), ButtonKind::Secondary);
        ok->onClick.addListener(close);
        keysFor(dialog, ok, close);
        dialog->setActive(false);
        return dialog;
    }

    void buildDragPanel() {
        // Invisible, under the panels: a drag anywhere else on the screen turns the camera.
        Image* drag = ui::createImage(canvas, "CameraDragPanel", Place::fill(), {0, 0, 0, 0});
        auto* area = drag->gameObject().addComponent<engine::DragArea>();
        CameraRotate* orbit = cameraRotate;
        area->onBeginDragEvent.addListener([orbit](const engine::PointerEventData&) { orbit->OnBeginDrag(); });
        area->onDragEvent.addListener([orbit](const engine::PointerEventData&) { orbit->OnDrag(); });
        area->onEndDragEvent.addListener([orbit](const engine::PointerEventData&) { orbit->OnEndrag(); });
        garage->cameraDragPanel = &drag->gameObject();
        drag->gameObject().setActive(false);
    }

    void buildSelectionPanel() {
        GameObject* panel = ui::createRect(canvas, "VehicleSelectionPanel", Place::fill());
        parts.vehiclePanel = panel;
        selection = panel->addComponent<VehicleSelection>();
        Transform& p = panel->transform();
        engine::Text* title = menu::label(p, "Title", "vehicles.title", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title);
        title->font = style.boldFont;
        auto* s = selection;
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary)
            ->onClick.addListener([s] { s->Back(); });
        Button* prev = ui::createButton(p, "Previous", "\u25C0", Place::at({0, 0.5f}, {40, 0}, {110, 130}), ButtonKind::Secondary);
        prev->onClick.addListener([s] { s->Previous(); });
        selection->prevButton = &prev->gameObject();
        Button* next = ui::createButton(p, "Next", "\u25B6", Place::at({1, 0.5f}, {-40, 0}, {110, 130}), ButtonKind::Secondary);
        next->onClick.addListener([s] { s->Next(); });
        selection->nextButton = &next->gameObject();

        Button* select = menu::button(p, "Continue", "vehicles.select", Place::at({0.5f, 0}, {0, 50}, {420, 110}));
        select->gameObject().getComponent<Image>()->color = menu::kGreen;
        select->onClick.addListener([s] { s->Continue(); });
        selection->selectButton = &select->gameObject();

        Button* buy = menu::button(p, "Buy", "vehicles.buy", Place::at({0.5f, 0}, {0, 50}, {420, 110}));
        buy->gameObject().getComponent<Image>()->color = menu::kOrange;
        buy->onClick.addListener([s] { s->BuyVehicle(); });
        selection->buyButton = &buy->gameObject();
        // The price tag over the buy button, hidden with it.
        Image* tag = ui::createImage(buy->transform(), "PriceTag", Place::at({0.5f, 1}, {0, 76}, {260, 64}),
                                     {0.05f, 0.07f, 0.12f, 0.85f}, 32);
        tag->raycastTarget = false;
        menu::coinIcon(tag->transform(), "Coin", Place::at({0, 0.5f}, {12, 0}, {44, 44}));
        engine::Text* price = ui::createLabel(tag->transform(), "Price", "0", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, 0}, {-70, 0}},
                                              TextRole::Heading);
        price->color = menu::kGold;
        price->font = style.boldFont;
        selection->priceText = price;
        addPriceLook(buy, price);

        Button* upgrades = menu::button(p, "Upgrades", "garage.upgrades", Place::at({0, 0}, {40, 50}, {300, 100}), ButtonKind::Secondary);
        upgrades->onClick.addListener([g = garage] { g->OpenUpgradesPanel(); });
        selection->upgradesButton = &upgrades->gameObject();
        Button* customize = menu::button(p, "Customize", "garage.customize", Place::at({1, 0}, {-40, 50}, {300, 100}),
                                         ButtonKind::Secondary);
        customize->onClick.addListener([g = garage] { g->OpenMainCustomizationPanel(); });
        selection->customizationButton = &customize->gameObject();
        menu::sameTextSize(*panel, {upgrades, customize});
        menu::button(p, "Store", "store.title", Place::at({1, 1}, {-24, -120}, {230, 72}), ButtonKind::Secondary)
            ->onClick.addListener([s] { s->OpenStore(); });
        keysFor(panel, select, [s] { s->Back(); }, buy);
        garage->previousPanel = panel;
    }

    void buildSpecsBar() {
        Image* panel = ui::createPanel(canvas, "SpecsBar", Place::at({0, 0.5f}, {166, 40}, {260, 250}));
        Transform& p = panel->transform();
        struct Row {
            const char* name;
            const char* key;
            engine::Ref<Image>& fill;
            glm::vec4 color;
        };
        const Row rows[] = {{"Speed", "specs.speed", garage->speedFillBar, menu::kOrange},
                            {"Brake", "specs.brake", garage->brakeFillBar, menu::kGreen},
                            {"Handling", "specs.handling", garage->handlingFillBar, style.accent}};
        for (int i = 0; i < 3; ++i) {
            const float y = -24 - i * 74.0f;
            menu::label(p, std::string(rows[i].name) + "Label", rows[i].key, Place::at({0, 1}, {24, y}, {212, 34}),
                        TextRole::Caption, TextAnchor::MiddleLeft)
                ->color = style.textMuted;
            rows[i].fill = bar(p, rows[i].name, Place::at({0, 1}, {24, y - 36}, {212, 20}), rows[i].color);
        }
        garage->specsBar = &panel->gameObject();
        panel->gameObject().setActive(false);
    }

    void buildUpgradesPanel() {
        Image* panel = ui::createPanel(canvas, "UpgradesPanel", Place::at({1, 0.5f}, {-24, -20}, {520, 600}));
        Transform& p = panel->transform();
        menu::label(p, "Title", "garage.upgrades", Place::at({0.5f, 1}, {85, -16}, {320, 70}), TextRole::Title)->font =
            style.boldFont;
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {16, -16}, {170, 72}), ButtonKind::Secondary)
            ->onClick.addListener([g = garage] { g->CloseUpgradesPanel(); });
        CustomizationManager* g = garage;
        Button* firstUpgrade = nullptr;
        struct Row {
            const char* name;
            const char* key;
            engine::Ref<engine::Text>& level;
            engine::Ref<engine::Text>& price;
            engine::Ref<Image>& levelBar;
            engine::Ref<engine::UiAnimator>& animator;
            std::function<void()> buy;
        };
        const Row rows[] = {
            {"Engine", "upgrade.engine", g->engineLevelText, g->enginePriceText, g->engineLevelFillBar, g->engineAnimator,
             [g] { g->UpgradeEngine(); }},
            {"Turbo", "upgrade.turbo", g->turboLevelText, g->turboPriceText, g->turboLevelFillBar, g->turboAnimator,
             [g] { g->UpgradeTurbo(); }},
            {"Tires", "upgrade.tires", g->tiresLevelText, g->tiresPriceText, g->tiresLevelFillBar, g->wheelsAnimator,
             [g] { g->UpgradeTires(); }},
            {"Transmission", "upgrade.transmission", g->transmissionLevelText, g->transmissionPriceText,
             g->transmissionLevelFillBar, g->transmissionAnimator, [g] { g->UpgradeTransmission(); }},
            {"Nitro", "upgrade.nitro", g->nitroLevelText, g->nitroPriceText, g->nitroLevelFillBar, g->nitroAnimator,
             [g] { g->UpgradeNitro(); }},
        };
        for (int i = 0; i < 5; ++i) {
            const Row& row = rows[i];
            Image* r = ui::createImage(p, row.name, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -110.0f - i * 96}, {-32, 86}},
                                       style.surface, style.smallCornerRadius);
            Transform& rt = r->transform();
            // The name across the top; below it the level bar and "level / top level" beside it.
            engine::Text* name =
                menu::label(rt, "Name", row.key, Place::at({0, 1}, {16, -4}, {280, 40}), TextRole::Heading, TextAnchor::MiddleLeft);
            name->font = style.boldFont;
            name->bestFit = true;
            name->wrap = false;
            name->minFontSize = style.captionSize * 0.75f;
            engine::Text* level = ui::createLabel(rt, "Level", "1", Place::at({0, 0}, {206, 5}, {90, 36}), TextRole::Caption,
                                                  TextAnchor::MiddleRight);
            level->color = menu::kGold;
            level->bestFit = true;
            level->wrap = false;
            row.level = level;
            row.levelBar = bar(rt, "LevelBar", Place::at({0, 0}, {16, 14}, {180, 18}), menu::kGold);
            Button* buy = ui::createButton(rt, "Upgrade", "", Place::at({1, 0.5f}, {-12, 0}, {176, 70}));
            buy->gameObject().getComponent<Image>()->color = menu::kGreen;
            buy->onClick.addListener(row.buy);
            if (!firstUpgrade) firstUpgrade = buy;
            // The button's caption is the price of the next level (or "Max").
            auto* caption = buy->transform().children().front()->gameObject().getComponent<engine::Text>();
            menu::coinIcon(buy->transform(), "Coin", Place::at({0, 0.5f}, {10, 0}, {40, 40}));
            engine::Text* price = ui::createLabel(buy->transform(), "Price", "", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {24, 0}, {-60, 0}},
                                                  TextRole::Heading);
            price->font = style.boldFont;
            if (caption) caption->gameObject().setActive(false);
            row.price = price;
            addPriceLook(buy, price);
            auto* animator = r->gameObject().addComponent<engine::UiAnimator>();
            animator->addTrigger("anim", {engine::UiTween::scalePop(1.06f, 0.3f)});
            row.animator = animator;
        }
        keysFor(&panel->gameObject(), firstUpgrade, [g] { g->CloseUpgradesPanel(); });
        garage->upgradesPanel = &panel->gameObject();
        panel->gameObject().setActive(false);
    }

    void buildMainCustomizationPanel() {
        GameObject* panel = ui::createRect(canvas, "MainCustomizationPanel", Place::fill());
        Transform& p = panel->transform();
        menu::label(p, "Title", "garage.customize", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title)->font =
            style.boldFont;
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary)
            ->onClick.addListener([g = garage] { g->CloseMainCustomizationPanel(); });
        Button* rims = menu::button(p, "Rims", "garage.rims", Place::at({0.5f, 0}, {-170, 50}, {300, 100}));
        rims->onClick.addListener([g = garage] { g->OpenRimsPanel(); });
        keysFor(panel, rims, [g = garage] { g->CloseMainCustomizationPanel(); });
        menu::button(p, "Paint", "garage.paint", Place::at({0.5f, 0}, {170, 50}, {300, 100}))
            ->onClick.addListener([g = garage] { g->OpenBodyPaintPanel(0); });
        garage->mainCustomizationPanel = panel;
        panel->setActive(false);
    }

    // The paid-change question of a look panel: "Yes" applies, "No" closes it.
    GameObject* confirmation(Transform& parent, int cost, std::function<void()> yes, std::function<void()> no) {
        Image* box = nullptr;
        GameObject* dialog = menu::dialog(parent, "ConfirmationPanel", {700, 420}, &box);
        Transform& p = box->transform();
        menu::label(p, "Title", "garage.confirm_title", Place::top(80, 20), TextRole::Title)->font = style.boldFont;
        engine::Text* message = menu::label(p, "Message", "garage.confirm_message", Place::top(70, 100), TextRole::Body);
        message->bestFit = true;
        message->minFontSize = style.captionSize;
        // The price on a line of its own, clear of the question above and the buttons below.
        menu::coinIcon(p, "Coin", Place::center({48, 48}, {-60, -22}));
        engine::Text* price =
            ui::createLabel(p, "Price", std::to_string(cost), Place::center({200, 60}, {40, -22}), TextRole::Heading);
        price->color = menu::kGold;
        Button* apply = menu::button(p, "Yes", "garage.apply", Place::at({0.5f, 0}, {-150, 32}, {260, 96}));
        apply->onClick.addListener(std::move(yes));
        Button* keep = menu::button(p, "No", "common.no", Place::at({0.5f, 0}, {150, 32}, {260, 96}), ButtonKind::Secondary);
        keep->onClick.addListener(no);
        menu::sameTextSize(*dialog, {apply, keep});
        keysFor(dialog, apply, no);
        dialog->setActive(false);
        return dialog;
    }

    // Back, Apply (which asks first) and the panel's confirmation.
    template <class Panel>
    void lookPanelButtons(Transform& p, Panel* panel) {
        menu::button(p, "Back", "common.back", Place::at({0, 1}, {32, -32}, {200, 92}), ButtonKind::Secondary)
            ->onClick.addListener([panel] { panel->Back(); });
        Button* apply = menu::button(p, "Apply", "garage.apply", Place::at({0.5f, 0}, {0, 50}, {360, 104}));
        apply->gameObject().getComponent<Image>()->color = menu::kGreen;
        // The price on the button, before the question: "Apply  (coin) 1000".
        if (auto* caption = apply->transform().find("Label")->gameObject().getComponent<engine::RectTransform>()) {
            caption->anchorMax = {0.56f, 1};
        }
        menu::coinIcon(apply->transform(), "Coin", Place{{0.56f, 0.5f}, {0.56f, 0.5f}, {0, 0.5f}, {4, 0}, {40, 40}});
        engine::Text* cost = ui::createLabel(apply->transform(), "Price", std::to_string(panel->upgradeCost),
                                             Place{{0.56f, 0}, {1, 1}, {0, 0.5f}, {52, 0}, {-64, 0}}, TextRole::Heading,
                                             TextAnchor::MiddleLeft);
        cost->font = style.boldFont;
        cost->color = menu::kGold;
        cost->bestFit = true;
        cost->wrap = false;
        addPriceLook(apply, cost);
        apply->onClick.addListener([panel] {
            if (panel->confirmationPanel) panel->confirmationPanel->setActive(true);
        });
        // Made last, so the question covers the panel's buttons.
        panel->confirmationPanel = confirmation(p, panel->upgradeCost, [panel] { panel->ApplyChanges(); },
                                                [panel] { panel->CloseConfirmationPanel(); });
        keysFor(&panel->gameObject(), apply, [panel] { panel->Back(); });
    }

    void buildRimsPanel() {
        GameObject* object = ui::createRect(canvas, "RimsPanel", Place::fill());
        Transform& p = object->transform();
        auto* rims = object->addComponent<RimsPanel>();
        menu::label(p, "Title", "garage.rims", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title)->font = style.boldFont;
        ui::createButton(p, "Previous", "\u25C0", Place::at({0, 0.5f}, {40, 0}, {110, 130}), ButtonKind::Secondary)
            ->onClick.addListener([rims] { rims->Previous(); });
        ui::createButton(p, "Next", "\u25B6", Place::at({1, 0.5f}, {-40, 0}, {110, 130}), ButtonKind::Secondary)
            ->onClick.addListener([rims] { rims->Next(); });
        lookPanelButtons(p, rims);
        garage->rimsPanel = object;
        object->setActive(false);
    }

    // The picker's widgets, all through the picker's operations: a preview and the hex field,
    // the saturation/value box beside red/green/blue or hue/saturation/value sliders (one set at
    // a time, swapped by the toggle), and preset swatches.
    void buildColorPicker(Transform& parent, ColorPickerHSV* picker) {
        Image* box = ui::createPanel(parent, "ColorPicker", Place::at({1, 0.5f}, {-24, 10}, {480, 400}));
        Transform& p = box->transform();
        GameObject* header = ui::createRect(p, "Header", Place::top(56, 14));
        Image* preview = ui::createImage(header->transform(), "Preview", Place::at({0, 0.5f}, {16, 0}, {110, 56}), glm::vec4(1), 12);
        preview->raycastTarget = false;
        picker->setup.header = header;
        picker->setup.colorPreview = &preview->gameObject();
        picker->onValueChanged.subscribe([preview](glm::vec4 c) { preview->color = c; });
        Button* toggle = ui::createButton(p, "Toggle", "RGB", Place::at({1, 1}, {-16, -14}, {110, 56}), ButtonKind::Secondary);
        toggle->onClick.addListener([picker] { picker->ToggleColorSliders(); });
        picker->setup.colorToggleButton = &toggle->gameObject();
        picker->setup.sliderToggleButtonText = toggle->transform().children().front()->gameObject().getComponent<engine::Text>();

        buildColorBox(p, picker);
        struct Group {
            const char* name;
            ColorValues values[3];
            const char* labels[3];
        };
        const Group groups[] = {{"RGBSliders", {ColorValues::R, ColorValues::G, ColorValues::B}, {"R", "G", "B"}},
                                {"HSVSliders", {ColorValues::Hue, ColorValues::Saturation, ColorValues::Value}, {"H", "S", "V"}}};
        for (const Group& g : groups) {
            // Right of the colour box, to the panel's edge.
            GameObject* group = ui::createRect(p, g.name, Place{{0, 1}, {1, 1}, {0.5f, 1}, {108, -86}, {-248, 200}});
            for (int i = 0; i < 3; ++i) {
                const float y = -6 - i * 66.0f;
                ui::createLabel(group->transform(), std::string(g.labels[i]) + "Label", g.labels[i],
                                Place::at({0, 1}, {0, y}, {36, 56}), TextRole::Heading);
                engine::Slider* slider = ui::createSlider(group->transform(), g.labels[i], Place::at({0, 1}, {42, y}, {186, 56}), 0, 1,
                                                          picker->GetValue(g.values[i]));
                const ColorValues type = g.values[i];
                slider->onValueChanged.addListener([picker, type](float v) { picker->AssignColor(type, v); });
                picker->onValueChanged.subscribe(
                    [picker, slider, type](glm::vec4) { slider->setValueWithoutNotify(picker->GetValue(type)); });
            }
            (std::string(g.name) == "RGBSliders" ? picker->setup.rgbSliders : picker->setup.hsvSliders) = group;
        }

        const glm::vec4 presets[] = {{0.9f, 0.1f, 0.1f, 1}, {1, 0.55f, 0.1f, 1}, {1, 0.85f, 0.15f, 1}, {0.15f, 0.7f, 0.3f, 1},
                                     {0.15f, 0.4f, 0.95f, 1}, {0.6f, 0.2f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1}};
        for (int i = 0; i < 8; ++i) {
            Button* swatch = ui::createButton(p, "Preset" + std::to_string(i), "", Place::at({0, 0}, {16 + i * 56.0f, 20}, {50, 50}));
            swatch->gameObject().getComponent<Image>()->color = presets[i];
            swatch->onClick.addListener([picker, c = presets[i]] { picker->AssignColor(c); });
        }
        // Made last, so that its key pad covers the rest of the picker.
        buildHexField(header->transform(), p, picker);
    }

    // A white-to-hue layer under a clear-to-black one: across is saturation, up is value.
    void buildColorBox(Transform& p, ColorPickerHSV* picker) {
        Image* layer = ui::createImage(p, "ColorBox", Place::at({0, 1}, {16, -86}, {200, 200}), glm::vec4(1));
        auto* hue = layer->gameObject().addComponent<GradientTint>();
        Image* shade = ui::createImage(layer->transform(), "Shade", Place::fill(), glm::vec4(1));
        shade->raycastTarget = false;
        auto* dark = shade->gameObject().addComponent<GradientTint>();
        dark->vertical = true;
        dark->from = {0, 0, 0, 1};
        dark->to = {0, 0, 0, 0};
        // A white ring with a dark rim, readable on every colour.
        Image* marker = ui::createImage(layer->transform(), "Marker", Place::center({26, 26}), {0.05f, 0.05f, 0.08f, 1}, 13);
        marker->raycastTarget = false;
        Image* ring = ui::createImage(marker->transform(), "Ring", Place::center({20, 20}), glm::vec4(1), 10);
        ring->raycastTarget = false;
        Image* hole = ui::createImage(ring->transform(), "Hole", Place::center({10, 10}), {0.05f, 0.05f, 0.08f, 1}, 5);
        hole->raycastTarget = false;
        auto* colorBox = layer->gameObject().addComponent<ColorBox>();
        colorBox->picker = picker;
        colorBox->hueLayer = hue;
        colorBox->marker = marker->gameObject().getComponent<engine::RectTransform>();
        picker->setup.colorBox = &layer->gameObject();
    }

    // The "#RRGGBB" field in the header; tapping it opens the key pad over the picker.
    void buildHexField(Transform& header, Transform& p, ColorPickerHSV* picker) {
        Button* field = ui::createButton(header, "Hex", "#FFFFFF", Place::at({0, 0.5f}, {138, 0}, {196, 56}), ButtonKind::Secondary);
        picker->setup.colorCode = &field->gameObject();
        auto* hex = field->gameObject().addComponent<HexColorField>();
        hex->picker = picker;
        hex->label = field->transform().children().front()->gameObject().getComponent<engine::Text>();
        field->onClick.addListener([hex] {
            if (hex->entering()) hex->Cancel();
            else hex->Open();
        });

        Image* pad = ui::createImage(p, "HexPad", Place::at({0.5f, 0}, {0, 8}, {464, 318}), style.panel, style.smallCornerRadius);
        Transform& k = pad->transform();
        const std::string digits = "0123456789ABCDEF";
        auto key = [&](const std::string& name, const std::string& caption, int column, int row, float width) {
            return ui::createButton(k, name, caption, Place::at({0, 1}, {8 + column * 76.0f, -8 - row * 76.0f}, {width, 68}),
                                    ButtonKind::Secondary);
        };
        for (int i = 0; i < 16; ++i) {
            const char d = digits[static_cast<size_t>(i)];
            key(std::string("Key") + d, std::string(1, d), i % 6, i / 6, 70)->onClick.addListener([hex, d] { hex->Type(d); });
        }
        key("Erase", "\u2190", 4, 2, 146)->onClick.addListener([hex] { hex->Erase(); });
        auto wide = [&](const std::string& name, const std::string& textKey, int column, ButtonKind kind) {
            return menu::button(k, name, textKey, Place::at({0, 1}, {8 + column * 76.0f, -8 - 3 * 76.0f}, {222, 68}), kind);
        };
        wide("Cancel", "common.close", 0, ButtonKind::Secondary)->onClick.addListener([hex] { hex->Cancel(); });
        Button* ok = wide("OK", "common.ok", 3, ButtonKind::Primary);
        ok->gameObject().getComponent<Image>()->color = menu::kGreen;
        ok->onClick.addListener([hex] { hex->Submit(); });
        hex->keyPad = &pad->gameObject();
    }

    void buildBodyPaintPanel() {
        GameObject* object = ui::createRect(canvas, "BodyPaintPanel", Place::fill());
        Transform& p = object->transform();
        auto* paint = object->addComponent<BodyPaintPanel>();
        menu::label(p, "Title", "garage.body_paint", Place::at({0.5f, 1}, {0, -36}, {800, 80}), TextRole::Title)->font =
            style.boldFont;
        // The picker's model lives on the garage, awake from the start: its first colour is set
        // before the panel first listens, so opening the panel does not repaint the body.
        auto* picker = garage->gameObject().addComponent<ColorPickerHSV>();
        paint->colorPicker = picker;
        buildColorPicker(p, picker);
        lookPanelButtons(p, paint);
        garage->bodyPaintPanel = object;
        object->setActive(false);
    }

    GarageParts build() {
        buildDisplay();
        buildDragPanel();
        buildSelectionPanel();
        for (VehicleInfo* info : garage->vehiclesInfo) selection->bikes.push_back(&info->gameObject());
        for (const VehicleSpecs& stats : garage->vehicleSpecification.vehicleSpecs) selection->prices.push_back(stats.price);
        selection->activePos = activePos;
        buildSpecsBar();
        selection->specsBar = garage->specsBar;
        buildUpgradesPanel();
        buildMainCustomizationPanel();
        buildRimsPanel();
        buildBodyPaintPanel();
        selection->notEnoughCashPanel = messageDialog("NotEnoughCashPanel", [s = selection] { s->CloseNotEnoughCashPanel(); });
        garage->notEnoughCoinsPanel =
            messageDialog("NotEnoughCoinsPanel", [g = garage] { g->CloseNotEnoughCoinsPanel(); });
        parts.garage = garage;
        parts.selection = selection;
        parts.vehiclePanel->setActive(false);
        return parts;
    }
};

}  // namespace

GarageParts buildGarage(engine::Scene& scene, engine::Transform& canvas) {
    SceneValues file = SceneValues::load(engine::Engine::current().assetsFolder(), "garage");
    const GarageValues values = GarageValues::read(file);
    return GarageBuilder{scene, canvas, values}.build();
}

}  // namespace skyway
