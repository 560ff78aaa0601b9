// System.Xml's document reader: elements by name, child nodes, inner text, and the texts it
// refuses (not well-formed, document types and their entities, too deep, too many nodes).
#include <gtest/gtest.h>

#include <string>

#include "platform/script_runtime/corlib/Xml/XmlDocument.h"
#include "tests/platform/script_runtime/CollectionsTestSupport.h"

namespace rtest {
using namespace brevix;

namespace {
// Expectations are written as plain UTF-8 literals: T carries them into the runtime's string type
// and U brings results back.
String* T(const std::string& text) { return NewStringUtf8(text); }

// A null string becomes a visible marker, so a missing name or text fails as an ordinary mismatch
// and is not taken for an empty string.
std::string U(String* text) { return text == nullptr ? "<null>" : ToUtf8(text); }
} // namespace

TEST(XmlDocument, ReadsElementsChildNodesAndInnerText) {
    XmlDocument* doc = XmlDocument::Create();
    // Before the first load there is no root, and the getter answers null instead of raising.
    EXPECT_EQ(doc->get_DocumentElement(), nullptr);
    doc->LoadXml(T("<?xml version=\"1.0\"?>\n<DATAPACKET>\n  <names>\n    <n>Zip</n>\n"
                   "    <n>B&lt;o&#233;<![CDATA[&amp;]]></n><!-- skipped -->\n    <other>Fox <b>Jr</b></other>\n"
                   "  </names>\n  <names><n>second</n></names>\n</DATAPACKET>"));
    XmlNode* root = doc->get_Item(Intern(u"DATAPACKET"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root, doc->get_DocumentElement());
    EXPECT_EQ(doc->get_Item(Intern(u"datapacket")), nullptr) << "names are case-sensitive";
    EXPECT_EQ(U(root->get_FirstChild()->get_Name()), "names");
    // Only the first names element is looked at: two n elements and one other. The second names
    // element is a sibling and adds nothing to this count.
    XmlNodeList* words = root->get_FirstChild()->get_ChildNodes();
    ASSERT_EQ(words->get_Count(), 3) << "white space and comments are no nodes";
    EXPECT_EQ(U(words->Item(0)->get_InnerText()), "Zip");
    // Decimal reference 233 is U+00E9. The text and the CDATA section after it join into one
    // string, and the ampersand escape inside CDATA stays five characters.
    EXPECT_EQ(U(words->Item(1)->get_InnerText()), "B<o\u00e9&amp;") << "escapes read, CDATA as written";
    // Inner text descends into the nested b element. The space after Fox survives because it
    // belongs to a text that is not all white space.
    EXPECT_EQ(U(words->Item(2)->get_InnerText()), "Fox Jr");
    EXPECT_EQ(words->Item(3), nullptr);
    EXPECT_EQ(words->Item(-1), nullptr);
    EXPECT_EQ(words->Item(0)->get_FirstChild()->get_NodeType(), XmlNodeType::Text);
    EXPECT_EQ(words->Item(0)->get_FirstChild()->get_ChildNodes()->get_Count(), 0);
    // Descendant texts are joined in document order with no separator, across both names elements.
    EXPECT_EQ(U(root->get_InnerText()), "ZipB<o\u00e9&amp;Fox Jrsecond");
}

TEST(XmlDocument, RefusesWhatItCannotReadSafelyAndKeepsTheDocument) {
    std::string nested;
    // One level past the limit, 65 in all, and otherwise well-formed, so depth is the one reason
    // to refuse it.
    for (int i = 0; i < XmlDocument::kMaxDepth + 1; ++i)
        nested += "<a>";
    nested += "x";
    for (int i = 0; i < XmlDocument::kMaxDepth + 1; ++i)
        nested += "</a>";
    std::string wide = "<r>";
    for (int i = 0; i < XmlDocument::kMaxNodes + 1; ++i)
        wide += "<w/>";
    wide += "</r>";
    // The message is a fragment searched for within the raised text. All three document type cases
    // expect the same one, whether the declaration is internal or external.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "not well-formed"},
        {"unclosed", "<DATAPACKET><n>a</n>", "not well-formed"},
        {"two roots", "<a/><b/>", "more than one root"},
        {"mismatched", "<a><b></a></b>", "not well-formed"},
        {"internal entity", "<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>", "document type"},
        {"external entity",
         "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>", "document type"},
        {"external document type", "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/x.dtd\"><a/>", "document type"},
        {"nested too deep", nested, "nested deeper than 64"},
        {"too many nodes", wide, "more than 200000 nodes"},
    };
    for (const Case& c : cases) {
        XmlDocument* doc = XmlDocument::Create();
        // Each case starts from a loaded document, so a refused load that had already dropped the
        // old tree would show up below.
        doc->LoadXml(T("<kept>yes</kept>"));
        Raised raised = RaisedBy([&] { doc->LoadXml(T(c.text)); });
        EXPECT_EQ(raised.klass, XmlException::StaticClass()) << c.what;
        EXPECT_NE(raised.message.find(c.message), std::string::npos) << c.what << ": " << raised.message;
        EXPECT_EQ(U(doc->get_DocumentElement()->get_InnerText()), "yes") << c.what;
    }
    // Exactly 64 levels must load; with the 65-level case above this pins the limit from both
    // sides.
    std::string depthLimit;
    for (int i = 0; i < XmlDocument::kMaxDepth; ++i)
        depthLimit += "<a>";
    for (int i = 0; i < XmlDocument::kMaxDepth; ++i)
        depthLimit += "</a>";
    XmlDocument* doc = XmlDocument::Create();
    doc->LoadXml(T(depthLimit));
    EXPECT_NE(doc->get_DocumentElement(), nullptr) << "64 levels still read";
    EXPECT_EQ(RaisedBy([&] { doc->LoadXml(nullptr); }).klass, ArgumentNullException::StaticClass());
}

TEST(XmlDocument, AnUnknownEntityStaysText) {
    XmlDocument* doc = XmlDocument::Create();
    // nbsp is not one of the five entity names XML predefines, and nothing here declares it, so
    // the reference is kept letter by letter.
    doc->LoadXml(T("<a>&nbsp;x</a>"));
    EXPECT_EQ(U(doc->get_DocumentElement()->get_InnerText()), "&nbsp;x") << "nothing is looked up";
}

} // namespace rtest
