/*
 * Reads, walks and edits a pugixml tree through handles that pair a node with the storage owning
 * it. The walking methods pass over the document's stash and give out fresh handles from Wrap,
 * which share that storage. AppendChild takes a node from the stash or its former parent and
 * raises the storage's moves count, which tells Child that a remembered position may be stale.
 * Attribute values pass through XmlText before they enter the tree.
 */
#include "plugins/XmlNode.h"

#include "core/Exceptions.h"
#include "plugins/XmlPrivate.h"

namespace {

// Matched by identity, not by name or place: a real element may be called stash too, and children
// appended to the document land after the stash until ToString moves it last again.
bool Hidden(const XmlNode::Impl& impl, const pugi::xml_node& child) { return child == impl.storage->stash; }

// Text as XML 1.0 can hold it: every byte that starts no valid UTF-8 sequence, and every
// character that XML forbids even as a character reference (the controls other than tab, line
// feed and carriage return, U+FFFE and U+FFFF), becomes U+FFFD; everything else stays.
std::string XmlText(const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') out += kReplacement;
            else out += char(b);
            ++i;
            continue;
        }
        // The lead byte's top bits tell how many bytes follow. For the bytes C3 A9, C3 >> 5 is 6,
        // so extra is 1; the mask 1F leaves 3, and the loop makes 3 << 6 | 29 (hex) = E9.
        int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
        uint32_t c = extra ? b & (0x3Fu >> extra) : 0;
        bool valid = extra > 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + std::size_t(k) >= text.size()) { valid = false; break; }
            unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3Fu);
        }
        static const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms as well: C0 AF decodes to 2F, below the 80 that two bytes must
        // reach at least.
        valid = valid && c >= least[extra] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE &&
                c != 0xFFFF;
        if (valid) {
            out.append(text, i, std::size_t(extra) + 1);
            i += std::size_t(extra) + 1;
        } else {
            out += kReplacement;
            // Only the bad byte is passed over, so the next is judged afresh: C3 followed by the
            // letter Z gives U+FFFD, then Z.
            ++i;
        }
    }
    return out;
}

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
    // The remembered child may lie in freed storage, so ownership is compared before lastChild is
    // touched. After Child(4), Child(5) resumes at 4 and takes one step; a smaller index starts
    // from the first child again.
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
    // After LoadXml the document holds new storage, so it refuses elements created before the
    // load.
    if (node->impl_->storage != impl_->storage) throw XmlException("the node belongs to another document");
    // pugixml answers a null handle when the node cannot go here, for instance inside itself.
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
    // XmlText replaces zero bytes too, so c_str() carries the whole value.
    a.set_value(XmlText(value).c_str());
}

std::string XmlNode::GetAttribute(const std::string& name) const {
    return impl_->node.attribute(name.c_str()).value();
}
