#include "plugins/XmlNode.h"

#include "core/Exceptions.h"
#include "plugins/XmlPrivate.h"

namespace {

bool Hidden(const XmlNode::Impl& impl, const pugi::xml_node& child) { return child == impl.storage->stash; }

Ref<XmlNode> Wrap(const XmlNode::Impl& impl, pugi::xml_node node) {
    if (!node) return nullptr;
    return New<XmlNode>(std::make_shared<XmlNode::Impl>(XmlNode::Impl{impl.storage, node}));
}

} // namespace

XmlNode::XmlNode(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::string XmlNode::Name() const {
    const pugi::xml_node& n = impl_->node;
    switch (n.type()) {
    case pugi::node_element:
    case pugi::node_pi: return n.name();
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_pcdata: return "#text";
    case pugi::node_comment: return "#comment";
    case pugi::node_document: return "#document";
    case pugi::node_doctype: return "#doctype";
    case pugi::node_declaration: return "xml";
    case pugi::node_null: break;
    }
    return {};
}

std::string XmlNode::Value() const {
    switch (impl_->node.type()) {
    case pugi::node_cdata:
    case pugi::node_pcdata:
    case pugi::node_comment:
    case pugi::node_pi: return impl_->node.value();
    default: return {};
    }
}

Ref<XmlNode> XmlNode::FirstChild() const {
    for (pugi::xml_node c = impl_->node.first_child(); c; c = c.next_sibling())
        if (!Hidden(*impl_, c)) return Wrap(*impl_, c);
    return nullptr;
}

int32_t XmlNode::ChildCount() const {
    int32_t count = 0;
    for (pugi::xml_node c = impl_->node.first_child(); c; c = c.next_sibling())
        if (!Hidden(*impl_, c)) ++count;
    return count;
}

Ref<XmlNode> XmlNode::Child(int32_t i) const {
    if (i < 0) return nullptr;
    Impl& impl = *impl_;
    pugi::xml_node c = impl.node.first_child();
    int32_t at = 0;
    bool sameStorage = !impl.lastStorage.owner_before(impl.storage) && !impl.storage.owner_before(impl.lastStorage);
    if (sameStorage && impl.lastIndex >= 0 && impl.lastIndex <= i && impl.lastMoves == impl.storage->moves &&
        impl.lastChild.parent() == impl.node) {
        c = impl.lastChild;
        at = impl.lastIndex;
    }
    for (; c; c = c.next_sibling()) {
        if (Hidden(impl, c)) continue;
        if (at++ == i) {
            impl.lastStorage = impl.storage;
            impl.lastChild = c;
            impl.lastIndex = i;
            impl.lastMoves = impl.storage->moves;
            return Wrap(impl, c);
        }
    }
    return nullptr;
}

Ref<XmlNode> XmlNode::AppendChild(const Ref<XmlNode>& node) {
    if (!node) throw NilObjectException("AppendChild of a nil node");
    if (node->impl_->storage != impl_->storage) throw XmlException("the node belongs to another document");
    pugi::xml_node moved = impl_->node.append_move(node->impl_->node);
    if (!moved) throw XmlException("the node cannot be appended here");
    ++impl_->storage->moves;
    node->impl_->node = moved;
    return node;
}

void XmlNode::SetAttribute(const std::string& name, const std::string& value) {
    if (impl_->node.type() != pugi::node_element) throw XmlException("attributes belong to elements");
    if (name.empty()) throw XmlException("an attribute needs a name");
    pugi::xml_attribute a = impl_->node.attribute(name.c_str());
    if (!a) a = impl_->node.append_attribute(name.c_str());
    a.set_value(value.c_str());
}

std::string XmlNode::GetAttribute(const std::string& name) const {
    return impl_->node.attribute(name.c_str()).value();
}
