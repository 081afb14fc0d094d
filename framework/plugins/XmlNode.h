#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>

class XmlDocument;

// A node of an XmlDocument: element, CDATA section, text, comment... Keeps its document alive.
class XmlNode : public Object {
public:
    // The element's name; "#cdata-section", "#text", "#comment" for the other kinds.
    std::string Name() const;
    // A CDATA section's or text node's text; empty for an element.
    std::string Value() const;
    // Nil when there is none.
    Ref<XmlNode> FirstChild() const;
    int32_t ChildCount() const;
    // Child i from 0; nil outside 0..ChildCount-1.
    Ref<XmlNode> Child(int32_t i) const;
    // Appends node (made by the same document) and answers it.
    Ref<XmlNode> AppendChild(const Ref<XmlNode>& node);
    void SetAttribute(const std::string& name, const std::string& value);
    // Empty text when the attribute is missing.
    std::string GetAttribute(const std::string& name) const;

    struct Impl;
    explicit XmlNode(std::shared_ptr<Impl> impl);
    Impl& impl() const { return *impl_; }

protected:
    std::shared_ptr<Impl> impl_;
};
