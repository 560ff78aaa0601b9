#pragma once
// Engine messages: one definition per message (name, what it carries, options), numbered at
// engine start by the message registry, and the record that every handler receives.

#include <cstdint>
#include <cstring>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"

// What a message carries: 0 nothing, a class identifier for an engine object of that
// class, or one of these codes.
enum MessageParameterClass : int32_t
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    // A script object; the script side checks the receiving method's parameter type.
    kMessageParameterScriptObject = 100003,
    // The 3D physics module's collision record.
    kMessageParameterCollision = 100004,
    // The address of a velocity (three floats), from 3D physics to navigation obstacles.
    kMessageParameterVelocity = 100005,
    // The address of the animator's root-motion record.
    kMessageParameterAnimatorMove = 100006,
    // The 2D physics module's collision record.
    kMessageParameterCollision2D = 100007
};

enum MessageOptions : uint32_t
{
    // Delivered to script behaviours too: their scripts receive it by name.
    kMessageSendToScripts = 1,
    // Left out of the numbering: the identifier stays -1 and nothing can send it.
    kMessageNotNumbered = 2,
    // A disabled script behaviour does not receive it.
    kMessageSkipDisabledBehaviours = 4
};

// The fields of a definition; the registry keeps one 32-byte copy per numbered message.
struct MessageEntry
{
    const char* messageName;
    // The script type the script method receives (for example "NetworkPlayer"), or null.
    const char* scriptParameterClassName;
    // -1 until numbered.
    int32_t messageID;
    int32_t parameterClassID;
    uint32_t options;
};
static_assert(sizeof(MessageEntry) == 32, "one 32-byte entry per numbered message");

// A message definition. Each one appends itself to the process-wide definition list when
// constructed; the system's definitions are statics that live for the process.
class MessageIdentifier : public MessageEntry
{
public:
    MessageIdentifier(const char* name, uint32_t messageOptions, int32_t parameterClass,
                      const char* scriptParameterClass = nullptr);
    // Leaves the definition list, so that a definition with a shorter life leaves no
    // dangling entry behind.
    ~MessageIdentifier();
    MessageIdentifier(const MessageIdentifier&) = delete;
    MessageIdentifier& operator=(const MessageIdentifier&) = delete;
};

// The definitions in the order they were made. Empty after FreeMessageDefinitions.
int GetMessageDefinitionCount();
MessageIdentifier& GetMessageDefinition(int index);
// Engine shutdown: frees the list, not the definitions.
void FreeMessageDefinitions();

// The parameter record handed to every handler: filled by the sender on its stack, read
// by handlers during the call only.
struct MessageData
{
    // The parameter class code; 0 for none.
    int32_t type;
    // An integer, boolean or float in the low bytes, or the address of an engine object
    // or record.
    uint64_t data;
    // The script object of code 100003.
    ScriptingObject* scriptParameter;

    MessageData() : type(kMessageParameterNone), data(0), scriptParameter(nullptr) {}

    template <class T>
    void SetData(T value, int32_t parameterClass)
    {
        static_assert(sizeof(T) <= sizeof(uint64_t), "a message value fits 64 bits");
        data = 0;
        std::memcpy(&data, &value, sizeof(T));
        type = parameterClass;
    }

    template <class T>
    T GetData() const
    {
        static_assert(sizeof(T) <= sizeof(uint64_t), "a message value fits 64 bits");
        T value;
        std::memcpy(&value, &data, sizeof(T));
        return value;
    }

    void SetScriptParameter(ScriptingObject* object)
    {
        type = kMessageParameterScriptObject;
        data = 0;
        scriptParameter = object;
    }
};
