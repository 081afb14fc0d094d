#pragma once

#include <memory>

// Base of every reference-counted framework and program object. Objects are shared
// through std::shared_ptr: no single owner frees them, and the last reference frees them.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
};

template <class T> using Ref = std::shared_ptr<T>;

template <class T, class... A> Ref<T> New(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}
