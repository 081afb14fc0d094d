#pragma once

#include <functional>

// An event that one class raises and one handler answers: a control's Action bound to its
// window's method, or a class's event answered by the nearest subclass that binds it. Each class
// declares its own members, so a subclass's event of the same name is a different event.
// Raising an event that nobody handles does nothing and answers a default value (False).
template <class Sig> class Event;

template <class R, class... A> class Event<R(A...)> {
public:
    void Bind(std::function<R(A...)> handler) { handler_ = std::move(handler); }
    template <class C> void Bind(C* object, R (C::*method)(A...)) {
        handler_ = [object, method](A... args) -> R { return (object->*method)(args...); };
    }
    void Unbind() { handler_ = nullptr; }
    bool Bound() const { return static_cast<bool>(handler_); }
    R Raise(A... args) const {
        if (!handler_) return R();
        return handler_(args...);
    }

private:
    std::function<R(A...)> handler_;
};
