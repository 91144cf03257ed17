#pragma once
// What a driven vehicle needs from the level it drives in: the rim models of the scene (in rim-index
// order, the same order as the garage's) and whether the level has ended. The driving scene's level
// controller registers itself here; the test track does too. With none registered the vehicle still
// drives, mounts no rims and its rider may always crash.
#include <vector>

namespace engine {
class GameObject;
}

namespace skyway {

class DrivingLevel {
public:
    static inline DrivingLevel* current = nullptr;

    virtual ~DrivingLevel() {
        if (current == this) current = nullptr;
    }
    virtual const std::vector<engine::GameObject*>& rimModels() const = 0;
    // Complete or failed: the rider no longer crashes.
    virtual bool levelOver() const = 0;
};

}  // namespace skyway
