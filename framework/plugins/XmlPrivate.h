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
    // Counts the moves of nodes between parents, which invalidate the remembered child positions.
    uint64_t moves = 0;
};

struct XmlNode::Impl {
    std::shared_ptr<XmlStorage> storage;
    pugi::xml_node node;
    // The child that Child(i) answered last, at position lastIndex of lastStorage while its
    // moves were lastMoves: a walk over a million children in order then costs one step a child,
    // not one walk from the first child each. The storage is held weakly and compared first, since
    // LoadXml gives a document node new storage and the old one may be gone.
    std::weak_ptr<XmlStorage> lastStorage{};
    pugi::xml_node lastChild{};
    int32_t lastIndex = -1;
    uint64_t lastMoves = 0;
};
