#pragma once
// Tuning values kept in a text asset: ConfigLoader reads a file of "key value" lines, each
// ended by a line feed, once per process into a table, and Get hands out each value as a
// Property that converts it on demand. The key is everything before a line's first space, the
// value everything after it up to the line feed, untrimmed (a carriage return before the line
// feed stays in it). Nothing is quoted or escaped; a line without a space becomes the start of
// the next line's key. The Configuration component loads its file when its scene wakes. The
// same unit holds BitMaskAttribute, the editor's mark for enumeration fields edited as masks.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
// One value of the file.
struct Property : brevix::Object
{
    // The value text exactly as in the file.
    brevix::String* valueS;
    int32_t valueI;
    bool haveInt;
    float valueF;
    bool haveFloat;

    void ctor(brevix::String* val);
    static Property* Create(brevix::String* val);
    brevix::String* String() { return valueS; }
    // The value as a decimal 32-bit integer (white space around it and a sign allowed), parsed
    // on the first read and kept. System.FormatException for a text that is no number (nothing
    // is kept, the next read tries again), System.OverflowException outside 32 bits.
    int32_t Integer();
    // The value as a number in the invariant culture, parsed and kept likewise.
    float GetFloat();
    BREVIX_CLASS(Property)
};

struct ConfigLoader : brevix::Object
{
    // False until a load completes.
    static bool loaded;
    // Keys compared exactly, case included.
    static brevix::Dictionary<brevix::String*, Property*>* properties;

    // Reads the file unless a load has completed before: later calls change nothing. A null
    // file loads nothing. A last line without its line feed stops the load with
    // System.ArgumentOutOfRangeException: the lines before it stay in the table but the load
    // has not completed, so Get answers null and a later Load starts over. A repeated key is
    // logged ("Config file already have property: " and the key) and keeps its first value.
    static void Load(OrmelEngine::TextAsset* configFile);
    // Null before a load has completed and for a key the file does not have.
    static Property* Get(brevix::String* id);
    BREVIX_CLASS(ConfigLoader)
};

// Placed in a scene with the file to load: loading in Awake lets every Start of the scene
// read the table.
struct Configuration : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::TextAsset* config;

    void Awake();
    void Save() {}
    BREVIX_CLASS(Configuration)
};

// Shows an enumeration field as a bit mask in the scene editor; nothing at run time.
struct BitMaskAttribute : OrmelEngine::PropertyAttribute
{
    brevix::SystemType* propType;

    void ctor(brevix::SystemType* aType) { propType = aType; }
    BREVIX_CLASS(BitMaskAttribute)
};
} // namespace Game
