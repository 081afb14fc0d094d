#pragma once

#include "core/Object.h"

class FileType;

// The program's four registered file types. Other code names them by their Name alone ("any" for
// the packer's drops, "xml" for the viewer's open dialog), so nothing reads these globals after
// start-up.
namespace FileTypes {

extern Ref<FileType> pImagePng;
extern Ref<FileType> pfolder;
extern Ref<FileType> pAny;
extern Ref<FileType> pXML;

// Creates and registers the four types, in the order above. Setting a global to nil at
// shut-down drops the last reference, which withdraws that type's registration.
void _Initialize();

} // namespace FileTypes
