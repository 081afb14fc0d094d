#include "core/Exceptions.h"
#include "plugins/XmlDocument.h"

#include <gtest/gtest.h>

namespace {

// The packed sheet document: root, gridpicture with its CDATA payload, then icons.
class XmlSheet : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = doc.AppendChild(doc.CreateElement("root"));
        auto grid = doc.CreateElement("gridpicture");
        root->AppendChild(grid);
        grid->AppendChild(doc.CreateCDATASection(payload));
        for (const auto& [name, x] : icons) {
            auto icon = doc.CreateElement("icon");
            icon->SetAttribute("name", name);
            icon->SetAttribute("xpos", std::to_string(x));
            icon->SetAttribute("ypos", "0");
            root->AppendChild(icon);
        }
    }
    XmlDocument doc;
    std::string payload = "iVBORw0KGgo=\nAAAA+/";
    std::vector<std::pair<std::string, int>> icons{
        {"arrow.png", 0}, {"a&b <c> \"d\" 'e'.png", 32}, {"\xC3\xA9t\xC3\xA9 \xE2\x98\x83.png", 64}};
};

void ExpectSheet(const XmlDocument& doc, const std::string& payload,
                 const std::vector<std::pair<std::string, int>>& icons) {
    ASSERT_EQ(doc.ChildCount(), 1);
    auto root = doc.FirstChild();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "root");
    ASSERT_EQ(root->ChildCount(), int32_t(icons.size()) + 1);
    auto grid = root->FirstChild();
    EXPECT_EQ(grid->Name(), "gridpicture");
    ASSERT_TRUE(grid->FirstChild());
    EXPECT_EQ(grid->FirstChild()->Name(), "#cdata-section");
    EXPECT_EQ(grid->FirstChild()->Value(), payload);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        auto icon = root->Child(int32_t(i) + 1);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Name(), "icon");
        EXPECT_EQ(icon->GetAttribute("name"), icons[i].first);
        EXPECT_EQ(icon->GetAttribute("xpos"), std::to_string(icons[i].second));
        EXPECT_EQ(icon->GetAttribute("missing"), "");
        EXPECT_EQ(icon->FirstChild(), nullptr);
        EXPECT_EQ(icon->Value(), "");
    }
    EXPECT_EQ(root->Child(-1), nullptr);
    EXPECT_EQ(root->Child(root->ChildCount()), nullptr);
}

TEST_F(XmlSheet, BuiltTreeReadsBack) { ExpectSheet(doc, payload, icons); }

TEST_F(XmlSheet, SerialisesWithNothingBetweenRootGridAndPayload) {
    std::string text = doc.ToString();
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u) << text;
    EXPECT_NE(text.find("<root><gridpicture><![CDATA[" + payload + "]]></gridpicture><icon "), std::string::npos)
        << text;
    EXPECT_NE(text.find("&amp;"), std::string::npos);
    EXPECT_EQ(text.find("<c>"), std::string::npos);
    EXPECT_EQ(text.find("stash"), std::string::npos);
}

TEST_F(XmlSheet, ParsesBackWhatItWrote) {
    XmlDocument again;
    again.LoadXml(doc.ToString());
    ExpectSheet(again, payload, icons);
    EXPECT_EQ(again.ToString(), doc.ToString());
}

TEST_F(XmlSheet, AttributesReplaceInPlaceAndNodesStayValidAfterAppend) {
    auto root = doc.FirstChild();
    auto icon = root->Child(1);
    icon->SetAttribute("name", "renamed.png");
    EXPECT_EQ(root->Child(1)->GetAttribute("name"), "renamed.png");
    auto late = doc.CreateElement("icon");
    root->AppendChild(late);
    late->SetAttribute("name", "late.png");
    EXPECT_EQ(root->Child(root->ChildCount() - 1)->GetAttribute("name"), "late.png");
}

TEST(Xml, ReadsPrettyPrintedDocumentsAndDropsWhatPrecedesTheRoot) {
    XmlDocument doc;
    doc.LoadXml("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->\n<!DOCTYPE root>\n"
                "<root>\n  <gridpicture><![CDATA[abc]]></gridpicture>\n  <icon name=\"x\"/>\n</root>\n");
    auto root = doc.FirstChild();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "root");
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_EQ(root->FirstChild()->FirstChild()->Value(), "abc");
}

TEST(Xml, LineEndsInTextReadAsLineFeeds) {
    XmlDocument doc;
    doc.LoadXml("<root><gridpicture><![CDATA[AAAA\r\nBBBB\rCCCC]]></gridpicture></root>");
    EXPECT_EQ(doc.FirstChild()->FirstChild()->FirstChild()->Value(), "AAAA\nBBBB\nCCCC");
}

TEST(Xml, EntitiesAreNeverExpanded) {
    XmlDocument doc;
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
                       "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
                       "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
                       "<lolz a=\"&lol3;\">&lol3;&amp;&#65;</lolz>";
    doc.LoadXml(bomb);
    auto root = doc.FirstChild();
    EXPECT_EQ(root->FirstChild()->Value(), "&lol3;&A");
    EXPECT_EQ(root->GetAttribute("a"), "&lol3;");
}

class XmlBroken : public ::testing::TestWithParam<const char*> {};

TEST_P(XmlBroken, RaisesXmlException) {
    XmlDocument doc;
    doc.LoadXml("<kept/>");
    EXPECT_THROW(doc.LoadXml(GetParam()), XmlException);
    ASSERT_TRUE(doc.FirstChild());
    EXPECT_EQ(doc.FirstChild()->Name(), "kept");
}

INSTANTIATE_TEST_SUITE_P(Texts, XmlBroken,
                         ::testing::Values("", "   ", "plain text", "<root>", "<root></gridpicture>",
                                           "<a/><b/>", "<a/>trailing", "<a x=1/>", "<a x=\"1\" x=\"2\"/>",
                                           "<a><![CDATA[open</a>", "<?xml version=\"1.0\"?>", "<a>&#0;</a>x",
                                           "\x01\x02\x03"));

TEST(Xml, NodesBelongToTheirDocument) {
    XmlDocument a, b;
    auto foreign = b.CreateElement("x");
    EXPECT_THROW(a.AppendChild(foreign), XmlException);
    auto outer = a.CreateElement("outer");
    auto inner = a.CreateElement("inner");
    outer->AppendChild(inner);
    EXPECT_THROW(inner->AppendChild(outer), XmlException);
    auto cdata = a.CreateCDATASection("text");
    EXPECT_THROW(cdata->AppendChild(a.CreateElement("y")), XmlException);
    EXPECT_THROW(a.AppendChild(nullptr), NilObjectException);
    EXPECT_THROW(a.CreateElement(""), XmlException);
    EXPECT_EQ(a.FirstChild(), nullptr);
    EXPECT_EQ(a.ChildCount(), 0);
}

TEST(Xml, OldNodesOutliveAReload) {
    XmlDocument doc;
    doc.LoadXml("<old><child/></old>");
    auto old = doc.FirstChild();
    doc.LoadXml("<new/>");
    EXPECT_EQ(old->Name(), "old");
    EXPECT_EQ(old->FirstChild()->Name(), "child");
    EXPECT_EQ(doc.FirstChild()->Name(), "new");
}

} // namespace
