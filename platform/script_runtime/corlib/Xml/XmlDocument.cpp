/*
 * Parses XML text with pugixml and copies the result into a tree of script objects, which scripts
 * then read through node, list and document classes. LoadXml checks the size, parses, checks for a
 * single root and has CopyChildren build the tree below a temporary node; only a complete tree is
 * attached to the document. Elements, text and CDATA sections become nodes, each holding its
 * children in an array that is null when there are none. The pugixml tree lives only during
 * LoadXml, so nothing in the script tree refers to it. The class descriptions at the end make the
 * types visible to scripts.
 */
#include "platform/script_runtime/corlib/Xml/XmlDocument.h"

#include <pugixml.hpp>

#include <string>

#include "platform/script_runtime/Runtime.h"

namespace brevix {

namespace {

[[noreturn]] void RaiseXml(const std::string& message) { Raise(XmlException::StaticClass(), message); }

// The type is stored as a plain int32_t, which is why comparisons elsewhere cast the enum.
// Elements pass a null value; their text lives in child nodes.
XmlNode* NewNode(XmlNodeType type, String* name, String* value) {
    auto* node = static_cast<XmlNode*>(NewObject(XmlNode::StaticClass()));
    node->_nodeType = static_cast<int32_t>(type);
    node->_name = name;
    node->_value = value;
    return node;
}

String* Utf16(const char* utf8) { return NewStringUtf8(utf8 != nullptr ? utf8 : ""); }

// Copies the children of `from` below `into`. Depth and node count are checked here, so a
// refused document is refused before any script node of it is visible.
void CopyChildren(const pugi::xml_node& from, XmlNode* into, int32_t depth, int32_t& nodes) {
    // Counted up front so that both limits are checked before the array is allocated. Children of
    // kinds that are dropped later count towards the limit too.
    int32_t count = 0;
    for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling())
        ++count;
    // Leaves _children null for a node without children, so readers must test for null. It also
    // comes before the depth check: a childless node on the deepest allowed level is accepted.
    if (count == 0)
        return;
    // Top-level nodes are depth 1: in <a><b>x</b></a>, a is 1, b is 2 and the text is 3. The limit
    // also bounds the recursion here and in AppendText.
    if (depth > XmlDocument::kMaxDepth)
        RaiseXml("The XML text is nested deeper than " + std::to_string(XmlDocument::kMaxDepth));
    if (nodes + count > XmlDocument::kMaxNodes)
        RaiseXml("The XML text holds more than " + std::to_string(XmlDocument::kMaxNodes) + " nodes");
    // `nodes` is shared by reference through the whole recursion, so the limit holds for the
    // document and not for each parent.
    nodes += count;
    Array<XmlNode*>* children = NewArray<XmlNode*>(count);
    into->_children = children;
    int32_t at = 0;
    for (pugi::xml_node child = from.first_child(); child; child = child.next_sibling()) {
        XmlNode* node = nullptr;
        switch (child.type()) {
        case pugi::node_element:
            node = NewNode(XmlNodeType::Element, Utf16(child.name()), nullptr);
            (*children)[at++] = node;
            CopyChildren(child, node, depth + 1, nodes);
            // The element is already stored, so this skips the store after the switch, which would
            // add it a second time.
            continue;
        case pugi::node_pcdata:
            node = NewNode(XmlNodeType::Text, Intern(u"#text"), Utf16(child.value()));
            break;
        case pugi::node_cdata:
            node = NewNode(XmlNodeType::CDATA, Intern(u"#cdata-section"), Utf16(child.value()));
            break;
        case pugi::node_doctype:
            // Does not fall through into default: RaiseXml is [[noreturn]].
            RaiseXml("The XML text declares a document type, which is not read");
        default:
            // Comments, declarations and processing instructions are not kept.
            node = nullptr;
            break;
        }
        if (node != nullptr)
            (*children)[at++] = node;
    }
    // Skipped children leave unused slots at the end. With 3 children and 1 skipped, `at` is 2 and
    // an array of 2 replaces the first one; null entries would break get_Item and AppendText,
    // which use each child unchecked.
    if (at != count) {
        Array<XmlNode*>* kept = NewArray<XmlNode*>(at);
        for (int32_t i = 0; i < at; ++i)
            (*kept)[i] = (*children)[i];
        into->_children = kept;
    }
}

// Depth-first in document order, so <a>x<b>y</b>z</a> yields "xyz". Called on a text or CDATA
// node, it yields that node's own value.
void AppendText(XmlNode* node, std::u16string& text) {
    if (node->_nodeType == static_cast<int32_t>(XmlNodeType::Text) ||
        node->_nodeType == static_cast<int32_t>(XmlNodeType::CDATA)) {
        if (node->_value != nullptr)
            text.append(node->_value->View());
        return;
    }
    if (node->_children == nullptr)
        return;
    for (int32_t i = 0; i < node->_children->Count(); ++i)
        AppendText((*node->_children)[i], text);
}

} // namespace

String* XmlNode::get_Name() { return _name != nullptr ? _name : EmptyString(); }

XmlNodeList* XmlNode::get_ChildNodes() {
    auto* list = static_cast<XmlNodeList*>(NewObject(XmlNodeList::StaticClass()));
    // The list shares the node's array instead of copying it. A later LoadXml puts a new array in
    // the document and leaves the old one alone, so a list taken earlier keeps showing the old
    // nodes.
    list->_nodes = _children;
    return list;
}

XmlNode* XmlNode::get_FirstChild() {
    // Both tests are needed: _children is null for a node without children, but can also be an
    // empty array when CopyChildren dropped them all.
    return _children != nullptr && _children->Count() > 0 ? (*_children)[0] : nullptr;
}

bool XmlNode::get_HasChildNodes() { return get_FirstChild() != nullptr; }

// Searches direct children only and returns the first element of that name; duplicates after it
// are reached through the child list. Names compare by code unit, so case counts.
XmlNode* XmlNode::get_Item(String* name) {
    if (_children == nullptr || name == nullptr)
        return nullptr;
    for (int32_t i = 0; i < _children->Count(); ++i) {
        XmlNode* child = (*_children)[i];
        if (child->_nodeType == static_cast<int32_t>(XmlNodeType::Element) && child->_name != nullptr &&
            child->_name->View() == name->View())
            return child;
    }
    return nullptr;
}

String* XmlNode::get_InnerText() {
    std::u16string text;
    AppendText(this, text);
    return NewString(text);
}

int32_t XmlNodeList::get_Count() { return _nodes != nullptr ? _nodes->Count() : 0; }

XmlNode* XmlNodeList::Item(int32_t index) {
    // An index out of range gives null instead of an exception.
    if (_nodes == nullptr || index < 0 || index >= _nodes->Count())
        return nullptr;
    return (*_nodes)[index];
}

XmlDocument* XmlDocument::Create() {
    auto* document = static_cast<XmlDocument*>(NewObject(StaticClass()));
    document->ctor();
    return document;
}

void XmlDocument::ctor() {
    // Until LoadXml succeeds, the type and name set here are all the document has: _children is
    // null and get_DocumentElement returns null.
    _nodeType = static_cast<int32_t>(XmlNodeType::Document);
    _name = Intern(u"#document");
}

void XmlDocument::LoadXml(String* xml) {
    if (xml == nullptr)
        RaiseArgumentNull("xml");
    // Comes before the conversion and the parse, so an oversized text costs neither. The length is
    // in UTF-16 code units.
    if (xml->length > kMaxChars)
        RaiseXml("The XML text of " + std::to_string(xml->length) + " characters is longer than " +
                 std::to_string(kMaxChars));
    const std::string text = ToUtf8(xml);
    pugi::xml_document parsed;
    // The document type is parsed only to be refused; pugixml never expands a declared entity
    // nor loads anything named by the text.
    const pugi::xml_parse_result result =
        parsed.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    // The offset counts bytes of the UTF-8 copy, so after non-ASCII characters it runs ahead of
    // the index in the script's string.
    if (!result)
        RaiseXml(std::string("The XML text is not well-formed: ") + result.description() + " at byte " +
                 std::to_string(result.offset));
    // pugixml takes several top-level elements; a document has one root element.
    int32_t roots = 0;
    for (pugi::xml_node top = parsed.first_child(); top; top = top.next_sibling())
        if (top.type() == pugi::node_element)
            ++roots;
    if (roots == 0)
        RaiseXml("The XML text has no root element");
    if (roots > 1)
        RaiseXml("The XML text has more than one root element");
    // Building below a separate node keeps the document intact on failure: if CopyChildren raises
    // over depth, node count or a document type, _children still holds the previously loaded tree.
    auto* staging = static_cast<XmlNode*>(NewObject(XmlNode::StaticClass()));
    int32_t nodes = 0;
    CopyChildren(parsed, staging, 1, nodes);
    _children = staging->_children;
}

XmlNode* XmlDocument::get_DocumentElement() {
    if (_children == nullptr)
        return nullptr;
    // Top-level nodes need not all be elements, hence the search; LoadXml has made sure that there
    // is exactly one element to find.
    for (int32_t i = 0; i < _children->Count(); ++i)
        if ((*_children)[i]->_nodeType == static_cast<int32_t>(XmlNodeType::Element))
            return (*_children)[i];
    return nullptr;
}

// Adds no members of its own. Script code that catches SystemException catches these errors as
// well.
BREVIX_DEFINE_CLASS(XmlException, SystemException, kCorlibImageName, "System.Xml", "XmlException",
                    kTypePublic | kTypeSerializable) {}

BREVIX_DEFINE_CLASS(XmlNode, Object, kCorlibImageName, "System.Xml", "XmlNode", kTypePublic) {
    // Flags for property accessors. XmlDocument derives from XmlNode, so these members work on a
    // whole document too.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName | kMethodVirtual;
    d.AddField("_name", &XmlNode::_name, kFieldPrivate);
    d.AddField("_value", &XmlNode::_value, kFieldPrivate);
    d.AddField("_children", &XmlNode::_children, kFieldPrivate);
    d.AddField("_nodeType", &XmlNode::_nodeType, kFieldPrivate);
    d.AddMethod<&XmlNode::get_Name>("get_Name", kProperty);
    d.AddMethod<&XmlNode::get_Value>("get_Value", kProperty);
    d.AddMethod<&XmlNode::get_ChildNodes>("get_ChildNodes", kProperty);
    d.AddMethod<&XmlNode::get_FirstChild>("get_FirstChild", kProperty);
    d.AddMethod<&XmlNode::get_HasChildNodes>("get_HasChildNodes", kProperty);
    d.AddMethod<&XmlNode::get_Item>("get_Item", kProperty, {"name"});
    d.AddMethod<&XmlNode::get_InnerText>("get_InnerText", kProperty);
}

BREVIX_DEFINE_CLASS(XmlNodeList, Object, kCorlibImageName, "System.Xml", "XmlNodeList", kTypePublic) {
    d.AddField("_nodes", &XmlNodeList::_nodes, kFieldPrivate);
    d.AddMethod<&XmlNodeList::get_Count>("get_Count", kMethodPublic | kMethodSpecialName | kMethodVirtual);
    // Described as an ordinary method, without the special-name flag that get_Count carries.
    d.AddMethod<&XmlNodeList::Item>("Item", kMethodPublic | kMethodVirtual, {"index"});
}

BREVIX_DEFINE_CLASS(XmlDocument, XmlNode, kCorlibImageName, "System.Xml", "XmlDocument", kTypePublic) {
    d.AddCtor<&XmlDocument::ctor>();
    d.AddMethod<&XmlDocument::LoadXml>("LoadXml", kMethodPublic | kMethodVirtual, {"xml"});
    d.AddMethod<&XmlDocument::get_DocumentElement>("get_DocumentElement",
                                                    kMethodPublic | kMethodSpecialName);
}

} // namespace brevix
