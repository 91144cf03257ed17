// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Developer aid: the key L saves the current frame as a numbered PNG in the data folder
// (0.png, 1.png, …); the number carries over between runs under "ssNo".
#include "engine/scene/component.h"

namespace skyway {

class ScreenShotTaker : public engine::Cloneable<ScreenShotTaker> {
public:
    int ssNo = 0;

    // For a button: saves the shot under the stored number plus one.
    void TakeScreenShot();

    const char* typeName() const override { return "ScreenShotTaker"; }

protected:
    void start() override;
    void update() override;

private:
    void save(int number);
};

}  // namespace skyway
