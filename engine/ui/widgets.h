// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// The interface widgets on the 1280x720 reference canvas, in one include: layout (RectTransform,
// Canvas, CanvasGroup, RectMask), graphics (Image, Text, MeshModifier), pressable widgets (Button,
// Toggle, Slider, Dropdown), ScrollRect and DragArea, UiAnimator triggers, the look and panel
// builders (ui::Style, ui::create…), and the UiSystem that lays out, routes the pointer and fills
// the UI draw list each frame.
#include "engine/ui/animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
#include "engine/ui/selectables.h"
#include "engine/ui/style.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_system.h"
