#pragma once
// The script types of the legacy multiplayer layer that native code hands to scripts: the
// player and view identifiers, the record of a received call or state, and the bit stream an
// observed script serialises its state through. Their layouts are the native ones, so that a
// call's arguments and a state's record go to scripts as they are read.
#include <cstdint>

#include "platform/script_runtime/Describe.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct NetworkPlayer
{
    int32_t index;

    int32_t GetIndex() const { return index; }
    BREVIX_VALUETYPE(NetworkPlayer)
};

// A view's identifier on every peer: its level prefix, its number and whether it is a scene
// view or one handed out from a batch.
struct NetworkViewID
{
    uint32_t levelPrefix;
    uint32_t id;
    uint32_t type;

    BREVIX_VALUETYPE(NetworkViewID)
};

struct NetworkMessageInfo
{
    double m_TimeStamp;
    NetworkPlayer m_Sender;
    NetworkViewID m_ViewID;

    double get_timestamp() const { return m_TimeStamp; }
    NetworkPlayer get_sender() const { return m_Sender; }
    NetworkViewID get_networkView() const { return m_ViewID; }
    BREVIX_VALUETYPE(NetworkMessageInfo)
};

// Made by the engine for one "OnSerializeNetworkView" call over its state packer; once the
// call is over its packer is gone and every use raises System.NullReferenceException.
struct BitStream : brevix::Object
{
    void* m_Ptr;

    bool get_isReading();
    bool get_isWriting() { return !get_isReading(); }
    void Serialize(bool& value);
    void Serialize(int32_t& value);
    void Serialize(float& value, float maxDelta);
    void Serialize(Vector3& value, float maxDelta);
    void Serialize(Quaternion& value, float maxDelta);
    BREVIX_CLASS(BitStream)
};
} // namespace OrmelEngine
