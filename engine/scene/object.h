// SPDX-FileCopyrightText: 2026 Skyway Stunts developers
// SPDX-License-Identifier: MIT
#pragma once
// Base of game objects and components: a lifetime token that `Ref` watches, so a reference to a
// destroyed object reads as null instead of dangling.
#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    // A copy is a new object with a lifetime of its own.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> lifetime() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

// A non-owning reference that turns null once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) token_ = object->lifetime();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return ptr_ && !token_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
