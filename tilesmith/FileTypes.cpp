/*
 * Creates and registers the program's file types, keeping a reference to each in a global that
 * holds the registration until shut-down.
 */
#include "FileTypes.h"

#include "ui/FileType.h"

#include <string>

namespace FileTypes {

Ref<FileType> pImagePng;
Ref<FileType> pfolder;
Ref<FileType> pAny;
Ref<FileType> pXML;

namespace {

Ref<FileType> Make(const std::string& name, const std::string& extensions,
                   const std::string& macType, const std::string& macCreator) {
    auto type = New<FileType>();
    type->Name(name);
    type->Extensions(extensions);
    type->MacType(macType);
    type->MacCreator(macCreator);
    // Comes last, so that the type is complete when it is registered.
    type->Register();
    return type;
}

} // namespace

void _Initialize() {
    pImagePng = Make("image/png", ".png", "PNGf", "????");
    pfolder = Make("folder", "", "FOLD", "MACS");
    pAny = Make("any", "", "????", "????");
    pXML = Make("xml", ".xml, .txt", "", "");
}

} // namespace FileTypes
