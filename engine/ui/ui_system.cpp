// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include <stb_image.h>

#include "engine/engine.h"
#include "engine/platform/asset_file.h"
#include "engine/platform/console.h"
#include "engine/ui/navigation.h"
#include "engine/ui/selectables.h"

namespace engine {

namespace {

// Runs the interface for one engine: it lays out the canvases, draws them, and routes touches,
// mouse and script clicks to widgets. layout() flattens the object trees into a list of elements
// in draw order, which drawing walks forwards and hit testing walks backwards. At the start of a
// frame pointer input is delivered against a fresh layout; before rendering the layout is made
// again and turned into the draw list. The flag layoutDirty_ ties these together: whatever may
// move or remove objects sets it, and queries lay out again when they find it set. Fonts and
// pictures are loaded on first use and kept, failures included.
constexpr const char* kDefaultFont = "DejaVuSans";
// 32 MiB, which also keeps the byte count well inside the int that the picture decoder takes.
constexpr size_t kMaxPictureBytes = 32u << 20;
// At this limit a decoded picture takes 8192 * 8192 * 4 = 268,435,456 bytes.
constexpr int kMaxPictureSide = 8192;

// Holds plain pointers and owns nothing; the UiSystem destructor takes its own entry out. The map
// is created on first use, so it doesn't depend on the order in which globals are built.
std::unordered_map<const Engine*, UiSystem*>& registry() {
    static std::unordered_map<const Engine*, UiSystem*> systems;
    return systems;
}

// A relative path that stays inside the assets folder.
bool isSafeAssetPath(const std::string& path) {
    if (path.empty()) return false;
    const std::filesystem::path p(path);
    // The root name is tested separately because on Windows "C:pic.png" names a drive and yet
    // isn't absolute.
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole path parts, so "a/../b" is refused although it would stay inside, while a
    // name such as "..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Rectangles that don't meet give an inverted result: 0..10 with 20..30 becomes min 20, max 10.
// Callers test it with isEmpty before relying on it.
UiRect intersect(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }
// Written as a negated "greater than", so a NaN coordinate counts as empty, as do zero width and
// inverted rectangles.
bool isEmpty(const UiRect& r) { return !(r.max.x > r.min.x && r.max.y > r.min.y); }

}  // namespace

// ---- Installation ------------------------------------------------------------------------------

UiSystem& UiSystem::of(Engine& engine) {
    if (UiSystem* existing = find(engine)) return *existing;
    // The engine's hooks own the system, so it lives exactly as long as the engine.
    std::shared_ptr<UiSystem> system(new UiSystem(engine));
    // Registered before the hooks and the navigation are set up, so a lookup made during that
    // setup finds this system instead of making a second one.
    registry()[&engine] = system.get();
    engine.addFrameStartHook([system] { system->frameStart(); });
    engine.addBeforeRenderHook([system] { system->beforeRender(); });
    engine.setWidgetClicker([system](const std::string& id) { return system->click(id); });
    UiNavigation::of(engine);  // keys and controllers work the menus too
    return *system;
}

UiSystem* UiSystem::find(const Engine& engine) {
    auto it = registry().find(&engine);
    return it == registry().end() ? nullptr : it->second;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine), renderer_(&engine.renderer()), atlas_(1024, 2048) {
    // The renderer keeps the address of this member, and covered() later compares against it to
    // tell whether the interface is what gets drawn.
    renderer_->setUiDrawList(&drawList_);
}

UiSystem::~UiSystem() {
    // Another list may have been installed meanwhile; only our own is taken down.
    if (renderer_->uiDrawList() == &drawList_) renderer_->setUiDrawList(nullptr);
    registry().erase(&engine_);
}

void UiSystem::addCanvas(Canvas& canvas) {
    Ref<Canvas> ref(&canvas);
    // Adding a canvas twice has no effect on the list. The order of adding matters: it decides
    // which of two canvases with equal sort order is drawn first.
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end()) canvases_.push_back(ref);
    layoutDirty_ = true;
}

void UiSystem::removeCanvas(Canvas& canvas) {
    // Entries whose canvas is already gone are swept out along the way.
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
    layoutDirty_ = true;
}

// ---- Content -----------------------------------------------------------------------------------

const Font* UiSystem::font(const std::string& name) {
    // The default is resolved before the lookup, so an unnamed font and the default font share one
    // cache entry.
    const std::string key = name.empty() ? kDefaultFont : name;
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        std::unique_ptr<Font> loaded;
        std::string error;
        // A slash is refused too, since the name must be a single file directly in the fonts
        // folder.
        if (!isSafeAssetPath(key) || key.find('/') != std::string::npos) error = "not a font name";
        else loaded = Font::load(engine_.assetsFolder() / "fonts" / (key + ".ttf"), error);
        if (!loaded) Console::error("Font '" + key + "' couldn't be loaded (" + error + ")" + (key == kDefaultFont ? "" : "; using " + std::string(kDefaultFont)));
        // A failed load is stored as null, so the error is reported once per name and the file
        // isn't tried again each time text is drawn.
        it = fonts_.emplace(key, std::move(loaded)).first;
    }
    if (it->second) return it->second.get();
    // Falls back at most one step: the default font itself answers null when it couldn't be
    // loaded, which ends the recursion. Callers must be ready for null.
    return key == kDefaultFont ? nullptr : font(kDefaultFont);
}

TextureRef UiSystem::texture(const std::string& path) {
    // A remembered failure is found here as well and comes back as an empty reference, without
    // another read or message.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    TextureRef loaded;
    std::string error;
    AssetBytes read;
    if (!isSafeAssetPath(path)) error = "not a path inside the assets folder";
    else if (read = readAsset(engine_.assetsFolder() / path, kMaxPictureBytes); !read) error = "the file " + read.error;
    else if (read.bytes.empty()) error = "the file is empty";
    else {
        const unsigned char* data = read.bytes.data();
        const int bytes = static_cast<int>(read.bytes.size());
        int w = 0, h = 0, channels = 0;
        // Reads only the header, so a picture with huge dimensions is turned down before memory
        // for its pixels is allocated.
        if (!stbi_info_from_memory(data, bytes, &w, &h, &channels) || w <= 0 || h <= 0 || w > kMaxPictureSide ||
            h > kMaxPictureSide) {
            error = "not a picture this game can read";
        } else if (unsigned char* pixels = stbi_load_from_memory(data, bytes, &w, &h, &channels, 4)) {
            loaded = std::make_shared<Texture>();
            loaded->name = path;
            loaded->width = w;
            loaded->height = h;
            // The decoder was asked for 4 channels, so the buffer is RGBA whatever the file's own
            // channel count. Widening to size_t first keeps the product out of int arithmetic.
            loaded->pixels.assign(pixels, pixels + size_t(w) * h * 4);
            stbi_image_free(pixels);
        } else {
            error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable picture";
        }
    }
    if (!loaded) Console::error("Picture '" + path + "' couldn't be loaded: " + error);
    textures_.emplace(path, loaded);
    return loaded;
}

// ---- Layout ------------------------------------------------------------------------------------

void UiSystem::layout() {
    // Elements hold plain object pointers, so the list is rebuilt from nothing and never patched.
    // Pointers got from elementOf don't outlive this call.
    elements_.clear();
    elementIndex_.clear();
    const glm::vec2 window{engine_.window().size()};
    // Must come before the loop below, which uses each canvas without testing for null.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (const auto& ref : canvases_) {
        Canvas* c = ref.get();
        // Nested canvases are left out here because the walk from their root reaches them; adding
        // them would lay them out twice.
        if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject().isDestroying()) roots.push_back(c);
    }
    // Stable, so canvases with equal sort order keep the order in which they were added.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* canvas : roots) {
        const float scale = canvas->scaleFactorFor(window);
        Transform& t = canvas->transform();
        // Puts the canvas origin in the middle of the window, so world positions come out in
        // window pixels: a 1280x720 window gives {640, 360}. The depth is left alone.
        const glm::vec3 at{window * 0.5f, t.localPosition().z};
        if (t.localPosition() != at) t.setLocalPosition(at);
        if (t.localScale() != glm::vec3(scale, scale, 1)) t.setLocalScale({scale, scale, 1});
        Inherited inherited;
        inherited.pixelsPerUnit = scale;
        inherited.sortOrder = canvas->sortOrder;
        layoutNode(canvas->gameObject(), {}, inherited, true, window);
    }
    // Sorted again because a nested canvas may override its order and so leave its place in the
    // tree. Stability keeps parents before their children where the order is equal.
    std::stable_sort(elements_.begin(), elements_.end(), [](const Element& a, const Element& b) { return a.sortOrder < b.sortOrder; });
    // Built only after sorting, since sorting moves the elements. The index is also the draw order
    // that drawOrder() reports.
    for (size_t i = 0; i < elements_.size(); ++i) elementIndex_[elements_[i].object] = i;
    layoutDirty_ = false;
}

// Records the object, then its children, so a parent is drawn beneath them. The inherited state is
// passed by value: what this object changes reaches its descendants but not its siblings.
void UiSystem::layoutNode(GameObject& object, const UiRect& parentRect, Inherited inherited, bool isRoot, glm::vec2 window) {
    if (!object.activeInHierarchy() || object.isDestroying()) return;
    Transform& t = object.transform();
    UiRect rect;
    if (isRoot) {
        // The root's rectangle is the window in canvas units around the origin. A 2560x1440 window
        // at 2 pixels per unit gives half = {640, 360}, so the canvas measures 1280x720.
        const glm::vec2 half = window / (2 * inherited.pixelsPerUnit);
        rect = {-half, half};
    } else if (auto* rt = object.getComponent<RectTransform>()) {
        rect = rt->rectIn(parentRect);
        // The rectangle is relative to the pivot, while the transform carries the pivot's position
        // in the parent. Only x and y are driven by the layout; z stays as set.
        const glm::vec2 at = rt->pivotPositionIn(parentRect);
        const glm::vec3 local = t.localPosition();
        if (local.x != at.x || local.y != at.y) t.setLocalPosition({at.x, at.y, local.z});
    } else {
        // A plain object passes its parent's rectangle on, shifted into its own space: a left edge
        // at -100 seen from an object at x = 30 is -130. Children with anchors therefore still
        // line up with the outer parent.
        const glm::vec2 at{t.localPosition()};
        rect = {parentRect.min - at, parentRect.max - at};
    }
    // Applies to the whole subtree below this canvas, until a deeper one overrides it again.
    if (!isRoot)
        if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->enabled() && canvas->overrideSorting)
            inherited.sortOrder = canvas->sortOrder;
    for (auto* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        // Fades multiply down the tree: a group at 0.5 inside another at 0.5 shows at 0.25. The
        // two flags can only be switched off on the way down, so an inner group can't re-enable
        // what an outer one disabled.
        inherited.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        inherited.interactable = inherited.interactable && group->interactable;
        inherited.blocksRaycasts = inherited.blocksRaycasts && group->blocksRaycasts;
    }

    Element element;
    element.object = &object;
    // Components may add others while preparing, so walk by index.
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* ui = components[i]->as<UiComponent>();
        if (!ui || !ui->isActiveAndEnabled()) continue;
        // Runs before this object's element is recorded, so changes a widget makes to its graphics
        // or children here count in the same layout.
        ui->beforeLayout();
        // One willing component is enough to make the whole rectangle catch pointers, even when
        // nothing is drawn there.
        if (ui->handlesPress() || ui->handlesDrag() || ui->handlesScroll()) element.catchesPointer = true;
        if (auto* graphic = ui->as<Graphic>(); graphic && graphic->raycastTarget) element.catchesPointer = true;
    }
    element.rect = rect;
    // Read after the new local position was written above, so the matrix belongs to this layout
    // and not to the previous one.
    element.toScreen = t.localToWorld();
    element.alpha = inherited.alpha;
    element.pixelsPerUnit = inherited.pixelsPerUnit;
    element.sortOrder = inherited.sortOrder;
    element.interactable = inherited.interactable;
    element.blocksRaycasts = inherited.blocksRaycasts;
    element.hasClip = inherited.hasClip;
    element.clip = inherited.clip;
    // Set when nested masks leave no area at all. An element merely scrolled outside a mask that
    // has area isn't marked; drawing and shownRect work that out from its bounds.
    element.clippedAway = inherited.hasClip && isEmpty(inherited.clip);
    elements_.push_back(element);

    // Handled after the element was stored, so a mask clips its descendants while its own object
    // is cut only by the masks above it.
    if (auto* mask = object.getComponent<RectMask>(); mask && mask->enabled()) {
        const UiRect bounds = boundsOf(rect, element.toScreen);
        // Masks narrow each other on the way down. The clip is an upright rectangle in window
        // pixels, so a rotated mask clips to its bounding box.
        inherited.clip = inherited.hasClip ? intersect(inherited.clip, bounds) : bounds;
        inherited.hasClip = true;
    }
    // By index: a widget's preparation may add children (a drop-down's list) while we walk.
    for (size_t i = 0; i < t.children().size(); ++i) layoutNode(t.children()[i]->gameObject(), rect, inherited, false, window);
}

void UiSystem::layoutIfDirty() const {
    // Lets const queries bring the cached layout up to date. The elements may be replaced here, so
    // take element pointers after this call and not before.
    if (layoutDirty_) const_cast<UiSystem*>(this)->layout();
}

const UiSystem::Element* UiSystem::elementOf(const GameObject& object) const {
    auto it = elementIndex_.find(&object);
    // Doesn't refresh the layout itself; callers do that first. Null means the object was
    // inactive, being destroyed or outside the active canvases at the last layout.
    return it == elementIndex_.end() ? nullptr : &elements_[it->second];
}

bool UiSystem::isVisible(const GameObject& object) const {
    layoutIfDirty();
    const Element* e = elementOf(object);
    // Tells whether the object is laid out under a clip that has area. It can still be scrolled or
    // placed out of sight; shownRect answers that.
    return e && !e->clippedAway;
}

float UiSystem::pixelsPerUnit(const GameObject& object) const {
    // Every element carries its root canvas's scale: no layout is needed to know it.
    if (const Element* e = layoutDirty_ ? nullptr : elementOf(object)) return e->pixelsPerUnit;
    // Without a current element the nearest canvas above supplies the scale; outside any canvas a
    // unit is taken as one pixel.
    if (const auto* canvas = object.getComponentInParent<Canvas>()) return canvas->scaleFactor();
    return 1;
}

int UiSystem::drawOrder(const GameObject& object) const {
    layoutIfDirty();
    auto it = elementIndex_.find(&object);
    // Higher numbers are drawn later and so lie on top; -1 means the object isn't laid out.
    return it == elementIndex_.end() ? -1 : static_cast<int>(it->second);
}

UiRect UiSystem::shownRect(const GameObject& object) const {
    layoutIfDirty();
    const Element* e = elementOf(object);
    if (!e || e->clippedAway) return {};
    UiRect shown = boundsOf(e->rect, e->toScreen);
    if (e->hasClip) shown = intersect(shown, e->clip);
    shown = intersect(shown, {{0, 0}, glm::vec2(engine_.window().size())});
    // Turns an inverted or flat intersection into a default rectangle, so callers don't see a max
    // below its min.
    return isEmpty(shown) ? UiRect{} : shown;
}

std::vector<Selectable*> UiSystem::selectables() const {
    layoutIfDirty();  // the elements of a stale layout may hold objects destroyed since
    std::vector<Selectable*> out;
    // Follows the element order, so the widgets come out from back to front.
    for (const Element& e : elements_)
        for (Selectable* widget : e.object->getComponents<Selectable>())
            if (widget->isActiveAndEnabled()) out.push_back(widget);
    return out;
}

bool UiSystem::elementContains(const Element& element, glm::vec2 p) const {
    // Takes the window point into the element's own space, so rotated and scaled elements are
    // tested by their real shape and not by their bounding box. A zero scale has no inverse, which
    // is why the result must be finite.
    const glm::vec4 local = glm::inverse(element.toScreen) * glm::vec4(p, 0, 1);
    return std::isfinite(local.x) && std::isfinite(local.y) && element.rect.contains({local.x, local.y});
}

glm::ivec4 UiSystem::clipOf(const Element& element) const {
    // All zeros stands for no clipping.
    if (!element.hasClip) return glm::ivec4(0);
    // Rounds outwards to whole pixels so that partly covered edge pixels stay: 10.3 to 20.2
    // becomes 10 to 21, an offset of 10 and a width of 11.
    const glm::ivec2 low{glm::floor(element.clip.min)};
    const glm::ivec2 high{glm::ceil(element.clip.max)};
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// ---- Drawing -----------------------------------------------------------------------------------

void UiSystem::buildDrawList() {
    // A glyph that doesn't fit clears (or grows) the atlas, which moves everything placed before it
    // in this frame: then the list is built once more from scratch.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Compared after the walk: if the generation is unchanged, glyph positions handed out
        // during it still hold and no second pass is needed.
        const uint32_t generation = atlas_.generation();
        drawList_.clear();
        for (const Element& e : elements_) {
            if (e.clippedAway) continue;
            // Rows scrolled out of their list's window cost nothing to draw.
            if (e.hasClip && isEmpty(intersect(boundsOf(e.rect, e.toScreen), e.clip))) continue;
            const glm::ivec4 clip = clipOf(e);
            const auto& components = e.object->components();
            for (size_t i = 0; i < components.size(); ++i) {
                auto* graphic = components[i]->as<Graphic>();
                if (!graphic || !graphic->isActiveAndEnabled()) continue;
                UiMeshContext context;
                context.ui = this;
                context.toScreen = e.toScreen;
                context.rect = e.rect;
                // The inherited fade goes into alpha only, as colours here use straight alpha.
                context.colorFactor = graphic->stateTint * glm::vec4(1, 1, 1, e.alpha);
                context.pixelsPerUnit = e.pixelsPerUnit;
                // A member buffer, reused to avoid an allocation for each graphic. The modifiers
                // on an object apply to all of its graphics, in component order.
                std::vector<MeshModifier*>& modifiers = modifiers_;
                modifiers.clear();
                for (const auto& c : components)
                    if (auto* m = c->as<MeshModifier>(); m && m->isActiveAndEnabled()) modifiers.push_back(m);
                // Invisible shapes (transparent press catchers) cost fill rate and show nothing.
                if (modifiers.empty() && graphic->color.a * context.colorFactor.a <= 0) continue;
                mesh_.clear();
                graphic->populateMesh(mesh_, context);
                if (mesh_.indices.empty()) continue;
                // The indices were made for this many vertices. A modifier may move or recolour
                // them, but adding or removing some would leave the indices pointing at the wrong
                // ones.
                const size_t vertexCount = mesh_.vertices.size();
                for (auto* m : modifiers) m->modifyMesh(mesh_.vertices);
                if (mesh_.vertices.size() != vertexCount) {
                    Console::error("A mesh modifier on '" + e.object->path() + "' changed the number of vertices; not drawn");
                    continue;
                }
                drawList_.addTriangles(mesh_.texture, clip, mesh_.vertices, mesh_.indices);
            }
        }
        if (atlas_.generation() == generation) break;
    }
    // Painted after the loop, so an overlay runs once per build, even when the elements were built
    // twice, and lands on top of them.
    for (const auto& paint : overlays_) paint(drawList_);
    atlas_.publish();
    drawListStale_ = false;
}

void UiSystem::beforeRender() {
    // With no pixels to produce, layout and meshes are skipped and the list is only marked stale;
    // drawList() builds it if someone asks.
    if (!renderer_->drawsPixels() && !drawsWhenHeadless_) {
        drawListStale_ = true;
        return;
    }
    layout();
    buildDrawList();
    // What happens before the next frame's routing (scene changes, fixed steps) may change it again.
    layoutDirty_ = true;
}

const UiDrawList& UiSystem::drawList() {
    // Not stale means beforeRender built the list already, and the last drawn frame is returned as
    // it is.
    if (drawListStale_) {
        layout();
        buildDrawList();
    }
    return drawList_;
}

// ---- Pointer routing ---------------------------------------------------------------------------

UiSystem::Hit UiSystem::hitTest(glm::vec2 p) const {
    layoutIfDirty();
    const Dropdown* open = openDropdown();
    // Backwards through the draw order, so the topmost element under the point wins.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        const Element& e = *it;
        // An element whose group doesn't block raycasts is passed over, and the search goes on to
        // whatever lies beneath.
        if (!e.catchesPointer || !e.blocksRaycasts || e.clippedAway) continue;
        if (e.hasClip && !e.clip.contains(p)) continue;
        if (!elementContains(e, p)) continue;
        // While a drop-down is open only its own subtree can be hit. Anything else on top at this
        // point answers "blocked", as does empty space below.
        if (open && !e.object->transform().isChildOf(open->transform())) return {nullptr, true};
        return {e.object, false};
    }
    if (open) return {nullptr, true};
    return {};
}

bool UiSystem::usable(const UiComponent& component) const {
    // isVisible also refreshes the layout, so the element looked up next is a current one. Keep
    // this order.
    if (!component.isActiveAndEnabled() || !isVisible(component.gameObject())) return false;
    // A group that isn't interactable stops drags and wheels as well as presses.
    if (const Element* e = elementOf(component.gameObject()); !e || !e->interactable) return false;
    if (const auto* selectable = component.as<Selectable>()) return selectable->isInteractable();
    return true;
}

UiComponent* UiSystem::pressTargetOf(GameObject* hitObject) const {
    // Climbs from what was hit, so a press on a button's "Label" child, whose Text may be the
    // topmost element, ends at the Button on the parent.
    for (Transform* t = hitObject ? &hitObject->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* ui = c->as<UiComponent>();
            // The nearest pressable widget decides, even when it can't be pressed now.
            if (ui && ui->isActiveAndEnabled() && ui->handlesPress()) return usable(*ui) ? ui : nullptr;
        }
    }
    return nullptr;
}

UiComponent* UiSystem::dragTargetOf(GameObject* hitObject) const {
    // Searched separately from the press target, so the two can differ: pressing a button inside a
    // scroll area may give the button the press and the area the drag.
    for (Transform* t = hitObject ? &hitObject->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* ui = c->as<UiComponent>();
            if (ui && ui->isActiveAndEnabled() && ui->handlesDrag()) return usable(*ui) ? ui : nullptr;
        }
    }
    return nullptr;
}

UiComponent* UiSystem::pressTargetAt(glm::vec2 p) const { return pressTargetOf(hitTest(p).object); }

PointerEventData UiSystem::eventFor(const Pointer& pointer) const {
    PointerEventData e;
    e.pointerId = pointer.id;
    e.position = pointer.position;
    // Movement since the last handled position; pointerMove updates that only after its callbacks,
    // and on a new press it is zero.
    e.delta = pointer.position - pointer.lastPosition;
    e.pressPosition = pointer.pressPosition;
    return e;
}

UiSystem::Pointer* UiSystem::pointer(int id) {
    // The result points into the vector, so adding or removing a pointer makes it invalid.
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void UiSystem::pointerDown(int id, glm::vec2 position) {
    if (pointer(id)) pointerUp(id, position, true);  // a press whose end was never seen
    if (layoutDirty_) layout();
    Pointer p;
    p.id = id;
    p.position = p.pressPosition = p.lastPosition = position;
    const Hit hit = hitTest(position);
    if (hit.blocked) {
        // A press beside an open list closes it and does nothing else.
        if (Dropdown* open = openDropdown()) open->hide();
        layoutDirty_ = true;
        // Recorded without targets, so its later moves and release do nothing. Were it missing,
        // frameStart would take the finger's end for a quick new tap.
        pointers_.push_back(p);
        return;
    }
    if (hit.object) {
        // The threshold is kept in canvas units so it feels the same at any scale: 10 units at 2
        // pixels per unit is 20 pixels.
        p.dragThresholdPixels = dragThreshold * pixelsPerUnit(*hit.object);
        p.pressTarget = pressTargetOf(hit.object);
        p.dragTarget = dragTargetOf(hit.object);
    }
    const PointerEventData e = eventFor(p);
    if (UiComponent* press = p.pressTarget.get()) press->onPointerDown(e);
    // Such widgets begin their drag with the press itself instead of waiting for the threshold.
    if (UiComponent* drag = p.dragTarget.get(); drag && drag->dragsImmediately()) {
        p.dragging = true;
        drag->onBeginDrag(e);
    }
    pointers_.push_back(p);
}

void UiSystem::pointerMove(int id, glm::vec2 position) {
    Pointer* p = pointer(id);
    // A finger or mouse that hasn't moved sends no events.
    if (!p || position == p->lastPosition) return;
    p->position = position;
    const PointerEventData e = eventFor(*p);
    UiComponent* drag = p->dragTarget.get();
    // Measured from where the press began, not from the last move, so slow movement adds up. With
    // a threshold of 20, a press at x = 100 is still a press at 112 and becomes a drag at 121.
    if (!p->dragging && drag && glm::distance(position, p->pressPosition) >= p->dragThresholdPixels) {
        // The press becomes a drag: whatever took the press lets go without a click.
        if (UiComponent* press = p->pressTarget.get(); press && press != drag) {
            press->onPressCanceled(e);
            // Forgetting the target here is what keeps pointerUp from clicking it later. A widget
            // that takes both press and drag keeps its press.
            p->pressTarget = nullptr;
        }
        p->dragging = true;
        drag->onBeginDrag(e);
    }
    if (p->dragging && drag) drag->onDrag(e);
    p->lastPosition = position;
}

void UiSystem::pointerUp(int id, glm::vec2 position, bool canceled) {
    // The final step is played first, so a quick flick that crosses the threshold only on its last
    // move ends as a drag and not as a click.
    pointerMove(id, position);
    Pointer* p = pointer(id);
    if (!p) return;
    const PointerEventData e = eventFor(*p);
    const Ref<UiComponent> drag = p->dragging ? p->dragTarget : nullptr;
    const Ref<UiComponent> press = p->pressTarget;
    // Removed before the callbacks below run, so code they call no longer finds this pointer; the
    // two copied references carry what is still needed.
    std::erase_if(pointers_, [id](const Pointer& other) { return other.id == id; });
    if (UiComponent* d = drag.get()) d->onEndDrag(e);
    if (UiComponent* target = press.get()) {
        // A canceled press is told so and gets neither a release nor a click.
        if (canceled) {
            target->onPressCanceled(e);
            return;
        }
        target->onPointerUp(e);
        // The end of the drag or the release may have changed the interface, and the click test
        // must see the result.
        if (layoutDirty_) layout();
        // A click is a release over the widget that took the press.
        if (pressTargetAt(position) == target) {
            target->onPointerClick(e);
            layoutDirty_ = true;
        }
    }
}

void UiSystem::dropLostTargets() {
    for (auto& p : pointers_) {
        const PointerEventData e = eventFor(p);
        // A widget hidden, disabled or made non-interactable while held loses the press here, and
        // the later release can't click it.
        if (UiComponent* press = p.pressTarget.get(); press && !usable(*press)) {
            press->onPressCanceled(e);
            p.pressTarget = nullptr;
        }
        if (UiComponent* drag = p.dragTarget.get(); drag && !usable(*drag)) {
            // Only a drag that began is ended, so begin and end stay paired.
            if (p.dragging) drag->onEndDrag(e);
            p.dragTarget = nullptr;
            p.dragging = false;
        }
    }
    if (UiComponent* h = hovered_.get(); h && !usable(*h)) {
        h->onPointerExit();
        hovered_ = nullptr;
    }
}

void UiSystem::updateHover(glm::vec2 position) {
    // Touch screens have no hover; the mouse there only follows the finger.
    if (touchSeen_) return;
    // Hover follows the press rules, so a widget that can't be pressed now isn't highlighted
    // either.
    UiComponent* now = pressTargetAt(position);
    UiComponent* before = hovered_.get();
    if (now == before) return;
    // The old widget is left before the new one is entered, and moving within the same widget
    // sends nothing.
    if (before) before->onPointerExit();
    if (now) now->onPointerEnter();
    hovered_ = now;
}

void UiSystem::scroll(glm::vec2 position, glm::vec2 delta) {
    const Hit hit = hitTest(position);
    for (Transform* t = hit.object ? &hit.object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            auto* ui = c->as<UiComponent>();
            if (ui && ui->isActiveAndEnabled() && ui->handlesScroll()) {
                // The nearest widget that handles the wheel decides. If it can't be used now the
                // wheel is swallowed and not handed to a scroll area further out.
                if (!usable(*ui)) return;
                PointerEventData e;
                e.position = position;
                e.scrollDelta = delta;
                ui->onScroll(e);
                return;
            }
        }
    }
}

// True whenever the renderer draws some list other than ours, or none.
bool UiSystem::covered() const { return renderer_->uiDrawList() != &drawList_; }

bool UiSystem::pointerBusy() const {
    const Input& input = engine_.input();
    // Lets frameStart skip the layout when nothing points at the interface. A hovered widget
    // counts as busy even under a still mouse, so that it gets its exit when it is hidden or
    // disabled.
    return !input.touches().empty() || !pointers_.empty() || hovered_ || input.getMouseButtonDown(0) ||
           input.getMouseButton(0) || input.getMouseButtonUp(0) || input.mouseScrollDelta() != glm::vec2(0) ||
           (!touchSeen_ && input.mousePosition() != lastMouse_);
}

void UiSystem::frameStart() {
    layoutDirty_ = true;  // input, scene changes and fixed steps came since the last layout
    if (covered()) {
        // Something full-screen drew instead of the interface (an advert): what isn't shown lets go
        // and takes no presses.
        while (!pointers_.empty()) pointerUp(pointers_.front().id, pointers_.front().position, true);
        if (UiComponent* h = hovered_.get()) h->onPointerExit();
        hovered_ = nullptr;
        return;
    }
    if (!pointerBusy()) return;
    layout();
    // Runs on the fresh layout and before this frame's input, so a release arriving now can't
    // click a widget that became unusable since the last frame.
    dropLostTargets();
    Input& input = engine_.input();
    const auto& touches = input.touches();
    // Stays set in later frames, which keeps hover off between touches as well.
    if (!touches.empty()) touchSeen_ = true;
    for (const Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::Began: pointerDown(touch.fingerId, touch.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: pointerMove(touch.fingerId, touch.position); break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A tap that began and ended within one frame.
                if (!pointer(touch.fingerId)) pointerDown(touch.fingerId, touch.position);
                pointerUp(touch.fingerId, touch.position, touch.phase == TouchPhase::Canceled);
                break;
        }
    }
    // Finger ids are 0 or more and the mouse uses -1. While a finger is down the mouse is ignored,
    // since it may only be echoing that finger.
    const bool fingersDown =
        !touches.empty() || std::any_of(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.id >= 0; });
    if (fingersDown) return;
    const glm::vec2 mouse = input.mousePosition();
    if (input.getMouseButtonDown(0)) {
        pointerDown(-1, mouse);
        // The button went down and up again within one frame, so the release is delivered right
        // away.
        if (!input.getMouseButton(0)) pointerUp(-1, mouse, false);
    } else if (input.getMouseButton(0)) {
        pointerMove(-1, mouse);
    } else if (input.getMouseButtonUp(0)) {
        pointerUp(-1, mouse, false);
    }
    // A release above may have clicked something that changed the interface, and hover needs the
    // new positions.
    if (layoutDirty_) layout();
    updateHover(mouse);
    lastMouse_ = mouse;
    if (input.mouseScrollDelta() != glm::vec2(0)) scroll(mouse, input.mouseScrollDelta());
}

// ---- Scripts and tools -------------------------------------------------------------------------

bool UiSystem::isPressable(const Selectable& widget) const {
    // A widget on a covered interface isn't shown, so scripts can't press it any more than a
    // finger could.
    if (covered() || !widget.isActiveAndEnabled() || !widget.isInteractable()) return false;
    layoutIfDirty();
    const Element* e = elementOf(widget.gameObject());
    if (!e || e->clippedAway) return false;
    UiRect shown = boundsOf(e->rect, e->toScreen);
    if (e->hasClip) shown = intersect(shown, e->clip);
    // Cut to the mask and the window so that the test point is one the player can see: a button
    // spanning 100 to 300 and clipped at 200 is tried at 150.
    shown = intersect(shown, {{0, 0}, glm::vec2(engine_.window().size())});
    if (isEmpty(shown)) return false;
    // Not covered: a press at the middle of what shows of it would reach it.
    return pressTargetAt(shown.center()) == static_cast<const UiComponent*>(&widget);
}

bool UiSystem::click(const std::string& id) {
    // Laid out without asking the flag, because scripts may have changed the scene since the last
    // layout.
    layout();
    GameObject* object = engine_.world().findByPath(id);
    if (!object) return false;
    for (Selectable* widget : object->getComponents<Selectable>()) {
        if (!widget->clickable() || !isPressable(*widget)) continue;
        // Goes to the widget directly, with no down or up events. The first widget on the object
        // that can be pressed takes the click, and the rest are left alone.
        widget->performClick();
        layoutDirty_ = true;
        return true;
    }
    return false;
}

std::vector<std::string> UiSystem::pressableWidgetIds() {
    // Also protects the loop below: with the layout fresh, isPressable has no reason to lay out
    // again and replace the elements being walked.
    layout();
    std::vector<std::string> ids;
    for (const Element& e : elements_) {
        for (Selectable* widget : e.object->getComponents<Selectable>()) {
            if (widget->clickable() && isPressable(*widget)) {
                ids.push_back(e.object->path());
                // One id per object, even when it carries several widgets that can be pressed.
                break;
            }
        }
    }
    return ids;
}

void UiSystem::setOpenDropdown(Dropdown* dropdown) {
    Dropdown* before = openDropdown_.get();
    // Replaced before the previous list is hidden, so code run by hide() already sees the new
    // state. At most one drop-down is open at a time, and null means none.
    openDropdown_ = dropdown;
    if (before && before != dropdown) before->hide();
    layoutDirty_ = true;
}

}  // namespace engine
