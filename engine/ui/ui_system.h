// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The interface's frame work for one engine: layout of every canvas, pointer and touch routing
// (at the start of the frame, before the components' update), and the UI draw list (just before
// render). It installs itself the first time a canvas wakes up and lives as long as its engine.
//
// Routing: the topmost visible object that catches the pointer (an image or text with
// raycastTarget, or a widget's own rectangle) decides; its nearest pressable widget (itself or an
// ancestor) takes the press, if pressable, and a click fires on release over that same widget.
// A press that moves beyond the drag threshold over something draggable (a scroll area, a drag
// area) becomes a drag of that instead and clicks nothing. The mouse and every finger are separate
// pointers (two drive buttons can be held at once); the mouse is ignored while fingers touch the
// screen, since touch screens also move the mouse.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ui_draw_list.h"
#include "engine/scene/object.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Engine;
class Renderer;
class Selectable;
class Dropdown;

class UiSystem {
public:
    // The engine's interface, installed on first use.
    static UiSystem& of(Engine& engine);
    // Null until a canvas has woken up in this engine.
    static UiSystem* find(const Engine& engine);

    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem();

    // ---- Content ----
    // A font of assets/fonts/ by name ("DejaVuSans-Bold"); empty or unknown names give the default
    // font (with one console error for a font that can't be read). Null only if no font loads.
    const Font* font(const std::string& name);
    UiAtlas& atlas() { return atlas_; }
    // A picture under assets/ (PNG, JPEG…), loaded once; null (with one console error) when it can't be read.
    TextureRef texture(const std::string& path);

    // ---- Layout and drawing ----
    // Places every interface object now. The frame loop lays out before render when the interface
    // is drawn, and at the start of a frame only when the pointer has something to do; everything
    // that reads the layout (visibility, hit tests, clicks by id) lays out first when the frame
    // may have changed it, so an interface nobody looks at or points at costs nothing.
    void layout();
    // Builds the draw list from the current layout (run before render).
    void buildDrawList();
    // What the interface draws this frame.
    const UiDrawList& drawList();
    // Draws over everything else each time the list is built (the focus ring).
    void addOverlay(std::function<void(UiDrawList&)> paint) { overlays_.push_back(std::move(paint)); }
    // Headless runs build the draw list every frame too (so pictures and fonts are loaded and their
    // errors reported as in a window); runs that only want the game's outcome, such as the autopilot,
    // switch that off and the list is then built only when asked for.
    void setDrawsWhenHeadless(bool draws) { drawsWhenHeadless_ = draws; }
    // Shown this frame: laid out, not hidden, not clipped away.
    bool isVisible(const GameObject& object) const;
    // Window pixels per canvas unit of the canvas the object belongs to (1 when none).
    float pixelsPerUnit(const GameObject& object) const;
    // Where the object comes in the drawing order of the last layout (later is on top); -1 when
    // it was not laid out (hidden, or on no canvas).
    int drawOrder(const GameObject& object) const;
    // What shows of the object's rectangle in window pixels: its bounds cut by its clip and the
    // window (empty when nothing shows).
    UiRect shownRect(const GameObject& object) const;
    // The pressable widgets that were laid out, in drawing order (bottom first), whatever covers them.
    std::vector<Selectable*> selectables() const;

    // ---- Pointer ----
    struct Hit {
        GameObject* object = nullptr;  // what caught the point
        bool blocked = false;          // an open drop-down list covers everything else
    };
    Hit hitTest(glm::vec2 windowPoint) const;
    // The widget that would take a press at this point, or null.
    UiComponent* pressTargetAt(glm::vec2 windowPoint) const;
    // How far (canvas units) a press moves before it becomes a drag.
    float dragThreshold = 12;

    // ---- Scripts and tools ----
    // Clicks the widget with this id (its path of names), as a tap on it would. False when there is
    // no such widget, or it is hidden, covered, or not pressable.
    bool click(const std::string& id);
    // Ids of the visible, pressable widgets, in drawing order (bottom first).
    std::vector<std::string> pressableWidgetIds();
    bool isPressable(const Selectable& widget) const;
    // Whether the renderer draws another list instead of this one (a full-screen advert covers
    // the game): then nothing of the interface takes the pointer.
    bool covered() const;

    // Canvases register themselves while enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    // The open drop-down list (at most one); presses elsewhere close it.
    void setOpenDropdown(Dropdown* dropdown);
    Dropdown* openDropdown() const { return openDropdown_.get(); }

private:
    explicit UiSystem(Engine& engine);
    void frameStart();
    void beforeRender();

    struct Element {
        GameObject* object = nullptr;
        UiRect rect;                 // local
        glm::mat4 toScreen{1};
        float alpha = 1;
        float pixelsPerUnit = 1;
        int sortOrder = 0;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool catchesPointer = false;
        bool hasClip = false;
        bool clippedAway = false;
        UiRect clip;                 // window pixels
    };
    struct Inherited {
        float alpha = 1;
        float pixelsPerUnit = 1;
        int sortOrder = 0;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool hasClip = false;
        UiRect clip;
    };
    void layoutNode(GameObject& object, const UiRect& parentRect, Inherited inherited, bool isRoot, glm::vec2 window);
    const Element* elementOf(const GameObject& object) const;
    bool elementContains(const Element& element, glm::vec2 windowPoint) const;
    glm::ivec4 clipOf(const Element& element) const;

    struct Pointer {
        int id = -1;
        glm::vec2 position{0}, pressPosition{0}, lastPosition{0};
        Ref<UiComponent> pressTarget;
        Ref<UiComponent> dragTarget;
        float dragThresholdPixels = 12;
        bool dragging = false;
    };
    PointerEventData eventFor(const Pointer& pointer) const;
    Pointer* pointer(int id);
    void pointerDown(int id, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position, bool canceled);
    void dropLostTargets();
    void updateHover(glm::vec2 position);
    void scroll(glm::vec2 position, glm::vec2 delta);
    UiComponent* pressTargetOf(GameObject* hitObject) const;
    UiComponent* dragTargetOf(GameObject* hitObject) const;
    bool usable(const UiComponent& component) const;
    // Lays out when the layout may be out of date (the queries are const for their callers: the
    // layout is a cache of the scene, not state of its own).
    void layoutIfDirty() const;
    // Whether the pointer has anything to do this frame: fingers, buttons, a wheel, a move, a
    // press or hover under way.
    bool pointerBusy() const;

    Engine& engine_;
    Renderer* renderer_;
    UiAtlas atlas_;
    UiDrawList drawList_;
    UiMesh mesh_;
    std::vector<MeshModifier*> modifiers_;  // scratch for one graphic while drawing
    std::vector<std::function<void(UiDrawList&)>> overlays_;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
    std::unordered_map<std::string, TextureRef> textures_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Element> elements_;
    std::unordered_map<const GameObject*, size_t> elementIndex_;
    std::vector<Pointer> pointers_;
    Ref<UiComponent> hovered_;
    Ref<Dropdown> openDropdown_;
    bool layoutDirty_ = true;
    bool drawListStale_ = true;
    bool drawsWhenHeadless_ = true;
    bool touchSeen_ = false;
    glm::vec2 lastMouse_{-1};
};

}  // namespace engine
