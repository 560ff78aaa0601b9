/*
 * Connects the script-side bit stream to native serialisation and registers the network value
 * types with the script runtime. The Serialize overloads for float, vector and quaternion share
 * one native call that takes a pointer and a count, while bool and int have their own. The value
 * types are plain records whose field layout has to agree with native code, which the assertions
 * check in part.
 */
#include "scriptapi/Network/NetworkTypes.h"

#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
static_assert(sizeof(NetworkPlayer) == 4 && sizeof(NetworkViewID) == 12, "the native identifiers' layouts");
// The double fills bytes 0 to 7, the 4-byte player starts at 8 and the 12-byte view identifier at
// 12, which ends at 24 with no padding. Reordering the fields would break this.
static_assert(sizeof(NetworkMessageInfo) == 24 && offsetof(NetworkMessageInfo, m_Sender) == 8 &&
                  offsetof(NetworkMessageInfo, m_ViewID) == 12,
              "the native message record's layout");

namespace
{
InternalCallSlot<bool(BitStream*)> s_BitStreamIsReading("OrmelEngine.BitStream::get_isReading()");
InternalCallSlot<void(BitStream*, bool&)> s_BitStreamSerializeBool(
    "OrmelEngine.BitStream::SerializeBool(System.Boolean&)");
InternalCallSlot<void(BitStream*, int32_t&)> s_BitStreamSerializeInt(
    "OrmelEngine.BitStream::SerializeInt(System.Int32&)");
InternalCallSlot<void(BitStream*, float*, int32_t, float)> s_BitStreamSerializeFloats(
    "OrmelEngine.BitStream::SerializeFloats(System.Single*,System.Int32,System.Single)");
} // namespace

bool BitStream::get_isReading()
{
    return s_BitStreamIsReading.Get()(this);
}

// The value goes by reference, so the same call can supply it when the stream writes and replace
// it when the stream reads.
void BitStream::Serialize(bool& value)
{
    s_BitStreamSerializeBool.Get()(this, value);
}

void BitStream::Serialize(int32_t& value)
{
    s_BitStreamSerializeInt.Get()(this, value);
}

void BitStream::Serialize(float& value, float maxDelta)
{
    // A single float is passed as an array of one; maxDelta is handed on unchanged.
    s_BitStreamSerializeFloats.Get()(this, &value, 1, maxDelta);
}

void BitStream::Serialize(Vector3& value, float maxDelta)
{
    // Treats the vector as three consecutive floats starting at x, so this depends on x, y and z
    // staying adjacent and in that order.
    s_BitStreamSerializeFloats.Get()(this, &value.x, 3, maxDelta);
}

void BitStream::Serialize(Quaternion& value, float maxDelta)
{
    // Likewise needs the quaternion's four floats to follow one another from x.
    s_BitStreamSerializeFloats.Get()(this, &value.x, 4, maxDelta);
}

BREVIX_DEFINE_VALUETYPE(NetworkPlayer, kEngineImage, kEngineNamespace, "NetworkPlayer", kValueTypeFlags)
{
    d.AddField("index", &NetworkPlayer::index, brevix::kFieldPrivate);
}

BREVIX_DEFINE_VALUETYPE(NetworkViewID, kEngineImage, kEngineNamespace, "NetworkViewID", kValueTypeFlags)
{
    // The script-side names a, b and c differ from the C++ member names. The member pointer ties
    // each pair together, so renaming the C++ member leaves the script name as it is.
    d.AddField("a", &NetworkViewID::levelPrefix, brevix::kFieldPrivate);
    d.AddField("b", &NetworkViewID::id, brevix::kFieldPrivate);
    d.AddField("c", &NetworkViewID::type, brevix::kFieldPrivate);
}

BREVIX_DEFINE_VALUETYPE(NetworkMessageInfo, kEngineImage, kEngineNamespace, "NetworkMessageInfo", kValueTypeFlags)
{
    using namespace brevix;
    // The fields are private to scripts, which read them through the three getters registered
    // below.
    d.AddField("m_TimeStamp", &NetworkMessageInfo::m_TimeStamp, kFieldPrivate);
    d.AddField("m_Sender", &NetworkMessageInfo::m_Sender, kFieldPrivate);
    d.AddField("m_ViewID", &NetworkMessageInfo::m_ViewID, kFieldPrivate);
    d.AddMethod<&NetworkMessageInfo::get_timestamp>("get_timestamp", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&NetworkMessageInfo::get_sender>("get_sender", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&NetworkMessageInfo::get_networkView>("get_networkView", kMethodPublic | kMethodSpecialName);
}

BREVIX_DEFINE_CLASS(BitStream, brevix::Object, kEngineImage, kEngineNamespace, "BitStream", brevix::kTypePublic)
{
    using namespace brevix;
    // Holds the native pointer as a private field, so that ordinary script code cannot reach it.
    d.AddField("m_Ptr", &BitStream::m_Ptr, kFieldPrivate);
    d.AddMethod<&BitStream::get_isReading>("get_isReading", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&BitStream::get_isWriting>("get_isWriting", kMethodPublic | kMethodSpecialName);
    // Serialize has five overloads under one script name, so each registration needs a cast to
    // choose its function.
    d.AddMethod<static_cast<void (BitStream::*)(bool&)>(&BitStream::Serialize)>("Serialize", kMethodPublic, {"value"});
    d.AddMethod<static_cast<void (BitStream::*)(int32_t&)>(&BitStream::Serialize)>("Serialize", kMethodPublic,
                                                                                    {"value"});
    d.AddMethod<static_cast<void (BitStream::*)(float&, float)>(&BitStream::Serialize)>(
        "Serialize", kMethodPublic, {"value", "maxDelta"});
    d.AddMethod<static_cast<void (BitStream::*)(Vector3&, float)>(&BitStream::Serialize)>(
        "Serialize", kMethodPublic, {"value", "maxDelta"});
    d.AddMethod<static_cast<void (BitStream::*)(Quaternion&, float)>(&BitStream::Serialize)>(
        "Serialize", kMethodPublic, {"value", "maxDelta"});
}
} // namespace OrmelEngine
