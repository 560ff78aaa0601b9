/*
 * Implements hashing and both equality tests for BoneWeight and registers it as a value type. The
 * two tests share one exact, slot-by-slot comparison of bone indices and differ only in how they
 * compare weights. The hash uses the weights' bit patterns, so two values that are == only within
 * tolerance can hash differently.
 */
#include "scriptapi/Graphics/BoneWeight.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Math/Vector4.h"

namespace OrmelEngine
{
namespace
{
// Packs the weights in slot order so that op_Equality can borrow the Vector4 comparison.
Vector4 Weights(const BoneWeight& weight)
{
    return Vector4{weight.m_Weight0, weight.m_Weight1, weight.m_Weight2, weight.m_Weight3};
}

// Slots are compared by position: bones 1, 2, 0, 0 and 2, 1, 0, 0 differ, even when the weights
// are swapped to match.
bool SameBones(const BoneWeight& a, const BoneWeight& b)
{
    return a.m_BoneIndex0 == b.m_BoneIndex0 && a.m_BoneIndex1 == b.m_BoneIndex1 && a.m_BoneIndex2 == b.m_BoneIndex2 &&
           a.m_BoneIndex3 == b.m_BoneIndex3;
}
} // namespace

// Each field is shifted by its own amount, so the same values in other slots tend to give another
// hash. Bones 1, 2, 4 and 6 with zero weights give 1 ^ 8 ^ 1 ^ 3 = 11.
int32_t BoneWeight::GetHashCode() const
{
    // A bone index hashes to itself, a weight to its bit pattern.
    return m_BoneIndex0 ^ HashShiftLeft(m_BoneIndex1, 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^
           HashShiftLeft(SingleHash(m_Weight0), 5) ^ HashShiftLeft(SingleHash(m_Weight1), 4) ^
           (SingleHash(m_Weight2) >> 4) ^ (SingleHash(m_Weight3) >> 3);
}

bool BoneWeight::Equals(brevix::Object* other) const
{
    const BoneWeight* weight = UnboxedAs<BoneWeight>(other);
    // A null pointer covers an argument that is not a boxed BoneWeight, and it must be tested
    // before the dereference beside it.
    if (weight == nullptr || !SameBones(*this, *weight))
        return false;
    // Vector4.Equals of the weights, without boxing them.
    return SingleEquals(m_Weight0, weight->m_Weight0) && SingleEquals(m_Weight1, weight->m_Weight1) &&
           SingleEquals(m_Weight2, weight->m_Weight2) && SingleEquals(m_Weight3, weight->m_Weight3);
}

bool BoneWeight::op_Equality(BoneWeight lhs, BoneWeight rhs)
{
    return SameBones(lhs, rhs) && Weights(lhs) == Weights(rhs);
}

// Defined as the negation, so the two operators cannot disagree.
bool BoneWeight::op_Inequality(BoneWeight lhs, BoneWeight rhs) { return !op_Equality(lhs, rhs); }

BREVIX_DEFINE_VALUETYPE(BoneWeight, kEngineImage, kEngineNamespace, "BoneWeight", kValueTypeFlags)
{
    using namespace brevix;
    using Self = BoneWeight;
    constexpr uint32_t kSpecial = kMethodPublic | kMethodSpecialName;
    // All eight fields are floats or integers, so the value holds no object references. Adding a
    // reference field would make this flag wrong.
    d.klass()->hasReferences = false;
    d.AddField("m_Weight0", &Self::m_Weight0, kFieldPrivate);
    d.AddField("m_Weight1", &Self::m_Weight1, kFieldPrivate);
    d.AddField("m_Weight2", &Self::m_Weight2, kFieldPrivate);
    d.AddField("m_Weight3", &Self::m_Weight3, kFieldPrivate);
    d.AddField("m_BoneIndex0", &Self::m_BoneIndex0, kFieldPrivate);
    d.AddField("m_BoneIndex1", &Self::m_BoneIndex1, kFieldPrivate);
    d.AddField("m_BoneIndex2", &Self::m_BoneIndex2, kFieldPrivate);
    d.AddField("m_BoneIndex3", &Self::m_BoneIndex3, kFieldPrivate);
    d.AddMethod<&Self::get_weight0>("get_weight0", kSpecial);
    d.AddMethod<&Self::set_weight0>("set_weight0", kSpecial, {"value"});
    d.AddMethod<&Self::get_weight1>("get_weight1", kSpecial);
    d.AddMethod<&Self::set_weight1>("set_weight1", kSpecial, {"value"});
    d.AddMethod<&Self::get_weight2>("get_weight2", kSpecial);
    d.AddMethod<&Self::set_weight2>("set_weight2", kSpecial, {"value"});
    d.AddMethod<&Self::get_weight3>("get_weight3", kSpecial);
    d.AddMethod<&Self::set_weight3>("set_weight3", kSpecial, {"value"});
    d.AddMethod<&Self::get_boneIndex0>("get_boneIndex0", kSpecial);
    d.AddMethod<&Self::set_boneIndex0>("set_boneIndex0", kSpecial, {"value"});
    d.AddMethod<&Self::get_boneIndex1>("get_boneIndex1", kSpecial);
    d.AddMethod<&Self::set_boneIndex1>("set_boneIndex1", kSpecial, {"value"});
    d.AddMethod<&Self::get_boneIndex2>("get_boneIndex2", kSpecial);
    d.AddMethod<&Self::set_boneIndex2>("set_boneIndex2", kSpecial, {"value"});
    d.AddMethod<&Self::get_boneIndex3>("get_boneIndex3", kSpecial);
    d.AddMethod<&Self::set_boneIndex3>("set_boneIndex3", kSpecial, {"value"});
    // GetHashCode and Equals are flagged virtual because they override the System.Object methods;
    // the operators are plain special-name methods.
    d.AddMethod<&Self::GetHashCode>("GetHashCode", kMethodPublic | kMethodVirtual);
    d.AddMethod<&Self::Equals>("Equals", kMethodPublic | kMethodVirtual, {"other"});
    d.AddMethod<&Self::op_Equality>("op_Equality", kSpecial, {"lhs", "rhs"});
    d.AddMethod<&Self::op_Inequality>("op_Inequality", kSpecial, {"lhs", "rhs"});
}
} // namespace OrmelEngine
