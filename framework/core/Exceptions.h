#pragma once

#include <stdexcept>
#include <string>

// The framework's exception hierarchy. Type() names the kind, as the unhandled-exception
// routine reports it.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& message = {}) : std::runtime_error(message) {}
    virtual const char* Type() const noexcept { return "RuntimeException"; }
};

#define FRAMEWORK_EXCEPTION(Name, Base)                                                            \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        explicit Name(const std::string& message = {}) : Base(message) {}                          \
        const char* Type() const noexcept override { return #Name; }                               \
    };

// A nil object was used where an object was needed.
FRAMEWORK_EXCEPTION(NilObjectException, RuntimeException)
// A Variant or object did not hold the class it was taken as.
FRAMEWORK_EXCEPTION(IllegalCastException, RuntimeException)
// A dictionary has no such key.
FRAMEWORK_EXCEPTION(KeyNotFoundException, RuntimeException)
// An index outside a list.
FRAMEWORK_EXCEPTION(OutOfBoundsException, RuntimeException)
// Memory for a picture or buffer could not be had.
FRAMEWORK_EXCEPTION(OutOfMemoryException, RuntimeException)
// The XML plug-in could not read or build a document.
FRAMEWORK_EXCEPTION(XmlException, RuntimeException)
// Raised in a worker thread whose UI call can no longer be served because the application is
// closing; it ends the worker's run.
FRAMEWORK_EXCEPTION(ThreadEndException, RuntimeException)

// Throws NilObjectException when p is null; answers p otherwise.
template <class P> P& NotNil(P& p) {
    if (!p) throw NilObjectException("nil object");
    return p;
}
