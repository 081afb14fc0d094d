#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>

// The application's resources, served from the toolkit's resource system: a resource of type T
// and id N is the file ":/resources/T/N" compiled into the program.
class ResourceFork : public Object {
public:
    // The resource's bytes; empty text when there is no such resource.
    std::string GetResource(const std::string& type, int32_t id) const;
};

Ref<ResourceFork> ApplicationResourceFork();
