// XML text from strangers: LoadXml either raises XmlException or builds a tree that can be
// walked, and the serialised tree always reads back, to itself once serialised again.
#include "FuzzSupport.h"

#include "core/Exceptions.h"
#include "plugins/XmlDocument.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Walks the tree without recursion, as deep documents would exhaust the stack otherwise.
void Walk(const Ref<XmlNode>& root) {
    std::vector<Ref<XmlNode>> pending{root};
    std::size_t visited = 0;
    while (!pending.empty() && visited < 100000) {
        auto node = pending.back();
        pending.pop_back();
        ++visited;
        node->Name();
        node->Value();
        node->GetAttribute("name");
        int32_t n = node->ChildCount();
        if (n < 0) std::abort();
        if (n > 0 && !node->FirstChild()) std::abort();
        if (node->Child(n) || node->Child(-1)) std::abort();
        for (int32_t i = 0; i < n && i < 64; ++i) {
            auto child = node->Child(i);
            if (!child) std::abort();
            pending.push_back(child);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::InitRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = New<XmlDocument>();
    try {
        doc->LoadXml(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const XmlException&) {
        return 0;
    }
    Walk(doc);
    // The first serialisation may still differ from the input's tree (an empty text node read
    // from "&#0;" is written as an empty element's content and then read as no node); from then
    // on the serialiser's own text must read back to itself.
    std::string once = doc->ToString();
    std::string twice, thrice;
    try {
        auto again = New<XmlDocument>();
        again->LoadXml(once);
        twice = again->ToString();
        auto third = New<XmlDocument>();
        third->LoadXml(twice);
        thrice = third->ToString();
    } catch (const XmlException&) {
        std::abort();   // the serialiser wrote text that it cannot read back
    }
    if (twice != thrice) std::abort();
    return 0;
}
