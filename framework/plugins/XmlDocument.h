#pragma once

#include "plugins/XmlNode.h"

#include <string>

// An XML document object model on a parser that expands no entities and loads no external
// resources. Names and text are UTF-8 and round-trip; attribute values are escaped.
class XmlDocument : public XmlNode {
public:
    XmlDocument();

    Ref<XmlNode> CreateElement(const std::string& name);
    Ref<XmlNode> CreateCDATASection(const std::string& text);
    // Replaces the document's content; raises XmlException on text that is not well-formed.
    void LoadXml(const std::string& text);
    // The serialised document: an XML declaration, then the tree with no added whitespace.
    std::string ToString() const;
};
