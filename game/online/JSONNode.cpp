/*
 * Parses JSON into a tree of script objects and reads that tree leniently. The nlohmann scanner
 * calls TreeBuilder for each value, key and bracket, and the builder links the nodes and enforces
 * the depth and count limits. A refusal ends in a fresh Missing node that carries the reason, so
 * callers get a node either way. The readers test the node's kind first and fall back to the
 * shared empty node or a neutral value. Parsing a script string keeps the last text and tree under
 * a mutex, so one tree may serve several callers and must not be changed once built.
 */
#include "game/online/JSONNode.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/GameScripts.h"

namespace Game
{
namespace jsonnode
{
using Kind = JSONNode::Kind;

// Sets only the kind and relies on the other fields starting as zero and null: Grow takes null
// items as capacity 0, and a null parseError means success.
JSONNode* NewNode(Kind kind)
{
    JSONNode* node = brevix::New<JSONNode>();
    node->kind = static_cast<int32_t>(kind);
    return node;
}

// Builds the tree as the scanner reports it. Every node is linked into its parent the moment
// it is made, so the collector reaches all of them from the root, which lives in this object
// on the stack; the open containers are only remembered, not owned, by the native stack.
class TreeBuilder
{
public:
    using json = nlohmann::json;

    JSONNode* root = nullptr;
    std::string error;

    bool null() { return Add(NewNode(Kind::Null)); }
    bool boolean(bool value)
    {
        JSONNode* node = NewNode(Kind::Boolean);
        node->boolean = value;
        return Add(node);
    }
    // The digits are kept as text beside the double because a double is exact only up to 2^53:
    // 9007199254740993 becomes 9007199254740992 in number, while get_Value still gives every
    // digit.
    bool number_integer(json::number_integer_t value)
    {
        return Number(static_cast<double>(value), std::to_string(value));
    }
    bool number_unsigned(json::number_unsigned_t value)
    {
        return Number(static_cast<double>(value), std::to_string(value));
    }
    bool number_float(json::number_float_t value, const json::string_t& written) { return Number(value, written); }
    bool string(json::string_t& value)
    {
        JSONNode* node = NewNode(Kind::Text);
        node->text = brevix::NewStringUtf8(value);
        return Add(node);
    }
    // The scanner's interface demands this handler, though JSON text has no binary values.
    bool binary(json::binary_t&)
    {
        error = "binary values are not JSON text";
        return false;
    }
    // The size argument is ignored because the scanner does not know the element count of JSON
    // text in advance.
    bool start_object(std::size_t) { return Open(NewNode(Kind::Object)); }
    bool key(json::string_t& name)
    {
        // The key goes into the slot at count without raising count; the value that follows lands
        // at the same index in Add, which then raises it. Grow must therefore run here, before
        // either is stored.
        JSONNode* object = m_Open.back();
        Grow(object);
        (*object->keys)[object->count] = brevix::NewStringUtf8(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(NewNode(Kind::Array)); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&)
    {
        // Returning false from a handler stops the scan, and the message stays in error for
        // ParseUtf8 to pick up.
        error = "the text is not JSON (at byte " + std::to_string(position) + ")";
        return false;
    }

private:
    bool Number(double value, const std::string& written)
    {
        JSONNode* node = NewNode(Kind::Number);
        node->number = value;
        node->text = brevix::NewStringUtf8(written);
        return Add(node);
    }
    // Room for one more element (and key) in a container.
    static void Grow(JSONNode* container)
    {
        // The capacity of items stands for keys as well, since both arrays are replaced together
        // at the same size.
        int32_t capacity = container->items == nullptr ? 0 : container->items->Count();
        if (container->count < capacity)
            return;
        // Doubling keeps the copying low for long arrays: 4, 8, 16 and so on, so a fifth element
        // moves the first four into an array of 8.
        int32_t grown = capacity == 0 ? 4 : capacity * 2;
        auto* items = brevix::NewArray<JSONNode*>(static_cast<uint64_t>(grown));
        for (int32_t i = 0; i < container->count; ++i)
            (*items)[i] = (*container->items)[i];
        container->items = items;
        if (container->kind == static_cast<int32_t>(Kind::Object))
        {
            auto* keys = brevix::NewArray<brevix::String*>(static_cast<uint64_t>(grown));
            for (int32_t i = 0; i < container->count && container->keys != nullptr; ++i)
                (*keys)[i] = (*container->keys)[i];
            container->keys = keys;
        }
    }
    bool Add(JSONNode* node)
    {
        // Containers count as values too, but keys do not. Exactly kMaxNodes values pass; the next
        // one is refused.
        if (++m_Nodes > JSONNode::kMaxNodes)
        {
            error = "the text holds more than " + std::to_string(JSONNode::kMaxNodes) + " values";
            return false;
        }
        // No open container means that this is the top-level value, which may be a plain number or
        // text as well as an object or array.
        if (m_Open.empty())
        {
            root = node;
            return true;
        }
        JSONNode* container = m_Open.back();
        // An object's key made room already.
        if (container->kind == static_cast<int32_t>(Kind::Array))
            Grow(container);
        (*container->items)[container->count++] = node;
        return true;
    }
    bool Open(JSONNode* container)
    {
        // Measured before the new container is pushed, so 64 may be open at once and the 65th is
        // refused.
        if (static_cast<int32_t>(m_Open.size()) >= JSONNode::kMaxDepth)
        {
            error = "the text is nested deeper than " + std::to_string(JSONNode::kMaxDepth) + " levels";
            return false;
        }
        // Add must come before the push: it links the node into the innermost open container, and
        // after the push that would be the node itself.
        if (!Add(container))
            return false;
        m_Open.push_back(container);
        return true;
    }
    bool Close()
    {
        m_Open.pop_back();
        return true;
    }

    // The containers from the root down to the innermost one still open; the last is where the
    // next value goes.
    std::vector<JSONNode*> m_Open;
    int32_t m_Nodes = 0;
};

// Makes a new node each time, not the shared empty one, because the reason is written into it. Its
// kind is Missing, so reading it as a reply gives neutral values.
JSONNode* Failed(const std::string& why)
{
    JSONNode* node = NewNode(Kind::Missing);
    node->parseError = brevix::NewStringUtf8("JSON reply refused: " + why);
    return node;
}

JSONNode* ParseUtf8(const std::string& utf8)
{
    TreeBuilder builder;
    bool parsed = false;
    try
    {
        // The last two arguments make the scan strict: anything but white space after the first
        // value fails it, and comments are not accepted.
        parsed = nlohmann::json::sax_parse(utf8, &builder, nlohmann::json::input_format_t::json, true, false);
    }
    catch (const std::exception& e)
    {
        // The scanner reports its errors through the builder; this is memory running out.
        builder.error = e.what();
    }
    // Both tests matter: text after a complete value leaves root set but parsed false, and that
    // tree must not be returned.
    if (!parsed || builder.root == nullptr)
        return Failed(builder.error.empty() ? std::string("the text is not JSON") : builder.error);
    return builder.root;
}

// Backs the three numeric readers. A boolean, null, container or missing node gives 0, as does
// text that is not wholly a number.
double NumberOf(JSONNode* node)
{
    if (node->kind == static_cast<int32_t>(Kind::Number))
        return node->number;
    if (node->kind != static_cast<int32_t>(Kind::Text) || node->text == nullptr)
        return 0.0;
    // Numbers sent as text, read the same in every locale.
    std::string written = brevix::ToUtf8(node->text);
    size_t start = written.find_first_not_of(" \t\r\n");
    size_t end = written.find_last_not_of(" \t\r\n");
    if (start == std::string::npos)
        return 0.0;
    const char* first = written.data() + start;
    const char* last = written.data() + end + 1;
    // from_chars does not accept a leading plus sign, so it is stepped over: " +12 " is trimmed
    // and read as 12.
    if (*first == '+')
        ++first;
    double value = 0.0;
    auto [stop, code] = std::from_chars(first, last, value);
    // The stop test refuses trailing characters, so "12abc" gives 0 and not 12. from_chars also
    // accepts "inf" and "nan", which the finite test turns into 0; the integer cast in get_AsInt
    // therefore never meets a NaN from text.
    if (code != std::errc() || stop != last || !std::isfinite(value))
        return 0.0;
    return value;
}
} // namespace jsonnode

JSONNode* JSONNode::s_Empty = nullptr;

// Because the shared node is itself Missing, get_Item on it gives the same node again, so a chain
// of reads through absent members ends quietly and allocates nothing more.
JSONNode* JSONNode::Empty()
{
    if (s_Empty == nullptr)
        s_Empty = jsonnode::NewNode(Kind::Missing);
    return s_Empty;
}

// The last reply parsed and its tree. A reply's handlers each parse it again (the cups'
// screen reads one ranking in eleven places), and a tree is never changed once built, so the
// same text gives the same tree. Both are held here, where the collector sees them.
brevix::String* JSONNode::s_LastText = nullptr;
JSONNode* JSONNode::s_LastTree = nullptr;

JSONNode* JSONNode::Parse(brevix::String* text)
{
    if (text == nullptr)
        return jsonnode::Failed("there is no text");
    // Counts UTF-16 units here, while the overload for const char* counts bytes.
    if (text->length > kMaxTextLength)
        return jsonnode::Failed("the text is longer than " + std::to_string(kMaxTextLength) + " characters");
    static std::mutex lastMutex;
    {
        // The pointer comparison spares comparing the characters when the same string object comes
        // again. A text that failed is remembered too, and gives the same failed node.
        std::lock_guard<std::mutex> lock(lastMutex);
        if (s_LastTree != nullptr && (s_LastText == text || s_LastText->View() == text->View()))
            return s_LastTree;
    }
    // Parsed outside the lock, so a long reply does not hold up other callers. Two threads may
    // then parse the same text at once; each gets a valid tree, and the last to finish is the one
    // kept.
    JSONNode* tree = jsonnode::ParseUtf8(brevix::ToUtf8(text));
    std::lock_guard<std::mutex> lock(lastMutex);
    s_LastText = text;
    s_LastTree = tree;
    return tree;
}

// Neither reads nor fills the memory of the last reply, so each call builds a new tree.
JSONNode* JSONNode::Parse(const char* utf8)
{
    if (utf8 == nullptr)
        return jsonnode::Failed("there is no text");
    std::string text(utf8);
    if (text.size() > static_cast<size_t>(kMaxTextLength))
        return jsonnode::Failed("the text is longer than " + std::to_string(kMaxTextLength) + " characters");
    return jsonnode::ParseUtf8(text);
}

JSONNode* JSONNode::get_Item(brevix::String* key)
{
    if (kind != static_cast<int32_t>(Kind::Object) || key == nullptr)
        return Empty();
    // Searching from the end makes the last of two equal names win: {"a":1,"a":2} gives 2 for "a".
    // An object without members has null keys, but its count of 0 keeps the loop from touching
    // them.
    for (int32_t i = count - 1; i >= 0; --i)
    {
        brevix::String* name = (*keys)[i];
        if (name != nullptr && name->View() == key->View())
            return (*items)[i];
    }
    return Empty();
}

JSONNode* JSONNode::get_Item(const char* key)
{
    if (key == nullptr || kind != static_cast<int32_t>(Kind::Object))
        return Empty();
    std::string_view wanted(key);
    // A byte of 0x80 or more belongs to a multi-byte UTF-8 character, where bytes and UTF-16 units
    // no longer match one to one, so such a key is converted and looked up by the other overload.
    for (char c : wanted)
        if (static_cast<unsigned char>(c) >= 0x80)
            return get_Item(brevix::NewStringUtf8(wanted));
    // The keys the game asks for are ASCII: compared unit by unit, without a text made per read.
    for (int32_t i = count - 1; i >= 0; --i)
    {
        brevix::String* name = (*keys)[i];
        if (name == nullptr || name->length != static_cast<int32_t>(wanted.size()))
            continue;
        bool same = true;
        for (size_t at = 0; at < wanted.size() && same; ++at)
            same = name->chars[at] == static_cast<char16_t>(wanted[at]);
        if (same)
            return (*items)[i];
    }
    return Empty();
}

JSONNode* JSONNode::get_Item(int32_t index)
{
    if (kind != static_cast<int32_t>(Kind::Array) || index < 0 || index >= count)
        return Empty();
    return (*items)[index];
}

// A name given twice counts twice, since both members are stored.
int32_t JSONNode::get_Count()
{
    return kind == static_cast<int32_t>(Kind::Array) || kind == static_cast<int32_t>(Kind::Object) ? count : 0;
}

bool JSONNode::get_Exists()
{
    return kind != static_cast<int32_t>(Kind::Missing);
}

bool JSONNode::get_IsNull()
{
    return kind == static_cast<int32_t>(Kind::Null);
}

bool JSONNode::get_IsArray()
{
    return kind == static_cast<int32_t>(Kind::Array);
}

bool JSONNode::get_IsObject()
{
    return kind == static_cast<int32_t>(Kind::Object);
}

bool JSONNode::get_AsBool()
{
    if (kind == static_cast<int32_t>(Kind::Boolean))
        return boolean;
    // The length test makes the four indexed reads below valid. No white space is trimmed, and
    // numbers are not taken as booleans: both 1 and "1" read as false.
    if (kind != static_cast<int32_t>(Kind::Text) || text == nullptr || text->length != 4)
        return false;
    std::u16string_view t = text->View();
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return lower(t[0]) == u't' && lower(t[1]) == u'r' && lower(t[2]) == u'u' && lower(t[3]) == u'e';
}

// 2.9 gives 2 and -2.9 gives -2. The limits are tested before the cast because converting a double
// outside the int32_t range is undefined.
int32_t JSONNode::get_AsInt()
{
    double value = std::trunc(jsonnode::NumberOf(this));
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Clamped while still a double, since converting a value beyond the float range is undefined; a
// precise double may still be rounded.
float JSONNode::get_AsFloat()
{
    double value = jsonnode::NumberOf(this);
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value >= kLargest)
        return std::numeric_limits<float>::max();
    if (value <= -kLargest)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

double JSONNode::get_AsDouble()
{
    return jsonnode::NumberOf(this);
}

// Numbers come back from the stored text, not formatted from the double, so a reply's 1.50 stays
// "1.50".
brevix::String* JSONNode::get_Value()
{
    switch (static_cast<Kind>(kind))
    {
    case Kind::Boolean:
        return brevix::Intern(boolean ? u"true" : u"false");
    case Kind::Number:
    case Kind::Text:
        return text != nullptr ? text : brevix::Intern(u"");
    default:
        return brevix::Intern(u"");
    }
}

// Only the node that a failed Parse returned carries a message; the empty node from a later read
// of it has null here.
brevix::String* JSONNode::get_ParseError()
{
    return parseError;
}

BREVIX_DEFINE_CLASS(JSONNode, brevix::Object, kGameImage, "", "JSONNode", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = JSONNode;
    // Marks the get_ methods as property accessors for the runtime.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddField("kind", &Self::kind, kFieldPrivate);
    d.AddField("boolean", &Self::boolean, kFieldPrivate);
    d.AddField("number", &Self::number, kFieldPrivate);
    d.AddField("text", &Self::text, kFieldPrivate);
    d.AddField("items", &Self::items, kFieldPrivate);
    d.AddField("keys", &Self::keys, kFieldPrivate);
    d.AddField("count", &Self::count, kFieldPrivate);
    d.AddField("parseError", &Self::parseError, kFieldPrivate);
    d.AddStaticField("empty", &Self::s_Empty, kFieldPrivate);
    // Parse and get_Item are overloaded, so the casts pick the version to describe; those taking
    // const char* are not registered and serve C++ callers only.
    d.AddMethod<static_cast<JSONNode* (*)(String*)>(&Self::Parse)>("Parse", kMethodPublic, {"text"});
    d.AddMethod<static_cast<JSONNode* (Self::*)(String*)>(&Self::get_Item)>("get_Item", kProperty, {"key"});
    d.AddMethod<static_cast<JSONNode* (Self::*)(int32_t)>(&Self::get_Item)>("get_Item", kProperty, {"index"});
    d.AddMethod<&Self::get_Count>("get_Count", kProperty);
    d.AddMethod<&Self::get_Exists>("get_Exists", kProperty);
    d.AddMethod<&Self::get_IsNull>("get_IsNull", kProperty);
    d.AddMethod<&Self::get_IsArray>("get_IsArray", kProperty);
    d.AddMethod<&Self::get_IsObject>("get_IsObject", kProperty);
    d.AddMethod<&Self::get_AsBool>("get_AsBool", kProperty);
    d.AddMethod<&Self::get_AsInt>("get_AsInt", kProperty);
    d.AddMethod<&Self::get_AsFloat>("get_AsFloat", kProperty);
    d.AddMethod<&Self::get_AsDouble>("get_AsDouble", kProperty);
    d.AddMethod<&Self::get_Value>("get_Value", kProperty);
    d.AddMethod<&Self::get_ParseError>("get_ParseError", kProperty);
}
} // namespace Game
