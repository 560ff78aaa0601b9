#pragma once
// The reader of the game server's JSON replies. Parse turns a text into a tree of nodes held
// by the collector; a node is read by key (objects) or by position (arrays) and as a boolean,
// integer, float or text. Nothing here throws and nothing fails loudly: a missing member, an
// index outside an array, or any read of the wrong kind gives a node that reads as "", 0 or
// false, so callers can read a reply member by member without checks. A text that is not JSON,
// is nested deeper than kMaxDepth, is longer than kMaxTextLength or holds more than kMaxNodes
// values gives the empty node with ParseError set (a message naming what was wrong).
//
// Reads: AsBool is true for the literal true and for the text "true" in any case. AsInt
// takes a number (truncated toward zero, saturated to 32 bits) or a text that holds one;
// AsFloat likewise, saturated to the largest float. Value is a text's text, a number as the
// reply wrote it, "true" or "false", and "" for null, objects, arrays and missing nodes. In an
// object that names a member twice, the last one counts.
#include <cstdint>

#include "platform/script_runtime/Describe.h"

namespace Game
{
struct JSONNode : brevix::Object
{
    enum class Kind : int32_t
    {
        Missing = 0,
        Null = 1,
        Boolean = 2,
        Number = 3,
        Text = 4,
        Array = 5,
        Object = 6
    };
    static constexpr int32_t kMaxDepth = 64;
    static constexpr int32_t kMaxTextLength = 4 * 1024 * 1024;
    static constexpr int32_t kMaxNodes = 200000;

    // A Kind.
    int32_t kind;
    bool boolean;
    double number;
    // Of a number, the text as it came; of a text, the text.
    brevix::String* text;
    // Of arrays and objects, the elements in order; of objects also their keys.
    brevix::Array<JSONNode*>* items;
    brevix::Array<brevix::String*>* keys;
    int32_t count;
    // Of the root of a failed parse: why. Null otherwise.
    brevix::String* parseError;

    // Never null. A null text fails like an empty one. The text parsed last gives the tree it
    // gave (trees are never changed).
    static JSONNode* Parse(brevix::String* text);
    static JSONNode* Parse(const char* utf8);
    // The node that reads as nothing; shared, never changed.
    static JSONNode* Empty();
    static JSONNode* s_Empty;
    static brevix::String* s_LastText;
    static JSONNode* s_LastTree;

    // Member by key (objects only) and element by position (arrays only); the empty node when
    // there is none. Never null.
    JSONNode* get_Item(brevix::String* key);
    JSONNode* get_Item(const char* key);
    JSONNode* get_Item(int32_t index);
    // Elements of an array or members of an object; 0 otherwise.
    int32_t get_Count();
    // Whether the node was in the reply (a null member is there).
    bool get_Exists();
    bool get_IsNull();
    bool get_IsArray();
    bool get_IsObject();
    bool get_AsBool();
    int32_t get_AsInt();
    float get_AsFloat();
    double get_AsDouble();
    // Never null.
    brevix::String* get_Value();
    // Null unless Parse failed.
    brevix::String* get_ParseError();
    BREVIX_CLASS(JSONNode)
};
} // namespace Game
