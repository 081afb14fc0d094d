#include "plugins/XmlDocument.h"

#include "core/Exceptions.h"
#include "plugins/XmlPrivate.h"

#include <string_view>
#include <unordered_set>

namespace {

std::shared_ptr<XmlStorage> NewStorage() {
    auto storage = std::make_shared<XmlStorage>();
    storage->stash = storage->document.append_child(pugi::node_element);
    storage->stash.set_name("stash");
    return storage;
}

std::shared_ptr<XmlNode::Impl> NewDocumentImpl() {
    auto storage = NewStorage();
    return std::make_shared<XmlNode::Impl>(XmlNode::Impl{storage, storage->document});
}

// The stash must stay last among the document's children, after everything appended to it.
void KeepStashLast(XmlStorage& storage) {
    if (storage.document.last_child() != storage.stash) storage.document.append_move(storage.stash);
}

// pugixml does not check that an element's attribute names are unique, which well-formed XML
// requires.
void CheckUniqueAttributes(const pugi::xml_node& top) {
    for (pugi::xml_node n = top.first_child(); n;) {
        if (n.first_attribute() && n.first_attribute().next_attribute()) {
            std::unordered_set<std::string_view> names;
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                if (!names.insert(a.name()).second) throw XmlException(std::string("attribute ") + a.name() + " repeated");
        }
        // Depth-first walk without recursion, so deep nesting cannot exhaust the stack.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != top && !n.next_sibling()) n = n.parent();
        if (!n || n == top) break;
        n = n.next_sibling();
    }
}

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

XmlDocument::XmlDocument() : XmlNode(NewDocumentImpl()) {}

Ref<XmlNode> XmlDocument::CreateElement(const std::string& name) {
    if (name.empty()) throw XmlException("an element needs a name");
    pugi::xml_node n = impl_->storage->stash.append_child(pugi::node_element);
    n.set_name(name.c_str());
    return New<XmlNode>(std::make_shared<Impl>(Impl{impl_->storage, n}));
}

Ref<XmlNode> XmlDocument::CreateCDATASection(const std::string& text) {
    pugi::xml_node n = impl_->storage->stash.append_child(pugi::node_cdata);
    n.set_value(text.c_str());
    return New<XmlNode>(std::make_shared<Impl>(Impl{impl_->storage, n}));
}

void XmlDocument::LoadXml(const std::string& text) {
    // Only the tree and its text: no declaration, doctype, comment or processing instruction
    // nodes, whitespace-only text dropped; character references and the five predefined
    // entities are read, and nothing else is ever expanded.
    // Line ends are normalised to LF, as XML requires. Fragment mode keeps text outside the
    // document element as nodes, so that it can be refused below.
    const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_fragment;
    auto storage = std::make_shared<XmlStorage>();
    pugi::xml_parse_result result =
        storage->document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (!result) throw XmlException(std::string("XML error at offset ") + std::to_string(result.offset) + ": " +
                                    result.description());
    // pugixml accepts fragments; a document has exactly one element and no text around it.
    int elements = 0;
    for (pugi::xml_node c = storage->document.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) ++elements;
        else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            throw XmlException("text outside the document element");
    }
    if (elements != 1) throw XmlException(elements == 0 ? "no document element" : "more than one document element");
    CheckUniqueAttributes(storage->document);
    storage->stash = storage->document.append_child(pugi::node_element);
    storage->stash.set_name("stash");
    // Nodes of the old content keep the old storage alive; they no longer belong to this document.
    impl_->storage = storage;
    impl_->node = storage->document;
}

std::string XmlDocument::ToString() const {
    KeepStashLast(*impl_->storage);
    StringWriter writer;
    writer.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    for (pugi::xml_node c = impl_->storage->document.first_child(); c; c = c.next_sibling())
        if (c != impl_->storage->stash) c.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.text;
}
