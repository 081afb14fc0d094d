#pragma once

// Framework-internal state of the XML classes. Only framework sources include this header.

#include "plugins/XmlNode.h"

#include <pugixml.hpp>

#include <memory>

// A document's storage, shared by every node made from it so that a node outlives nothing it
// points into. Nodes made but not yet appended wait under the stash element, which no reader
// and no serialisation ever sees.
struct XmlStorage {
    pugi::xml_document document;
    pugi::xml_node stash;
};

struct XmlNode::Impl {
    std::shared_ptr<XmlStorage> storage;
    pugi::xml_node node;
};
