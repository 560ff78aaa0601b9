#pragma once
// System.Xml's document reader as the game reads server replies: load a document from text,
// take a child element by name, walk child nodes, read a node's inner text. The text is parsed
// by pugixml and copied into script nodes at once, so nothing native outlives the load.
//
// Replies are outside data: a document type declaration is refused (no entity of any kind is
// declared, expanded or fetched; only XML's five and character references are read), and so
// is a text longer than kMaxChars, nested deeper than kMaxDepth or holding more than kMaxNodes
// nodes. Every refusal, like a text that is not well-formed, raises XmlException and leaves
// the document as it was.
//
//   brevix::XmlDocument* doc = brevix::XmlDocument::Create();
//   doc->LoadXml(text);
//   brevix::XmlNode* root = doc->get_Item(brevix::Intern(u"DATAPACKET"));
#include "platform/script_runtime/Exception.h"

namespace brevix {

BREVIX_DECLARE_EXCEPTION(XmlException, SystemException)

enum class XmlNodeType : int32_t {
    None = 0,
    Element = 1,
    Text = 3,
    CDATA = 4,
    ProcessingInstruction = 7,
    Comment = 8,
    Document = 9,
    XmlDeclaration = 17
};

struct XmlNodeList;

struct XmlNode : Object {
    String* _name;
    // The text of a text, CDATA, comment or processing-instruction node; null otherwise.
    String* _value;
    Array<XmlNode*>* _children;
    int32_t _nodeType;

    String* get_Name();
    String* get_Value() { return _value; }
    XmlNodeType get_NodeType() { return static_cast<XmlNodeType>(_nodeType); }
    // The child nodes in document order (an empty list for a leaf).
    XmlNodeList* get_ChildNodes();
    // The first child node, or null.
    XmlNode* get_FirstChild();
    bool get_HasChildNodes();
    // The first child element of that name, or null.
    XmlNode* get_Item(String* name);
    // The text of the node and all its descendants' text and CDATA nodes, in document order.
    String* get_InnerText();
    BREVIX_CLASS(XmlNode)
};

struct XmlNodeList : Object {
    Array<XmlNode*>* _nodes;

    int32_t get_Count();
    // The node at the index, or null outside the list.
    XmlNode* Item(int32_t index);
    BREVIX_CLASS(XmlNodeList)
};

struct XmlDocument : XmlNode {
    static constexpr int32_t kMaxChars = 4 * 1024 * 1024;
    static constexpr int32_t kMaxDepth = 64;
    static constexpr int32_t kMaxNodes = 200000;

    static XmlDocument* Create();
    void ctor();
    // Replaces the document's nodes by those of the text; XmlException for a text it refuses.
    void LoadXml(String* xml);
    // The root element, or null before a load.
    XmlNode* get_DocumentElement();
    BREVIX_CLASS(XmlDocument)
};

} // namespace brevix
