#pragma once
// OrmelEngine.BoneWeight, the skinning record of one vertex: up to four bones and how much
// each moves the vertex. Equality comes in two strengths: == compares the weights as a
// Vector4 with its tolerance, Equals exactly.
#include <cstdint>

#include "scriptapi/Math/MathCommon.h"

namespace OrmelEngine
{
struct BoneWeight
{
    float m_Weight0, m_Weight1, m_Weight2, m_Weight3;
    int32_t m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3;

    float get_weight0() const { return m_Weight0; }
    void set_weight0(float value) { m_Weight0 = value; }
    float get_weight1() const { return m_Weight1; }
    void set_weight1(float value) { m_Weight1 = value; }
    float get_weight2() const { return m_Weight2; }
    void set_weight2(float value) { m_Weight2 = value; }
    float get_weight3() const { return m_Weight3; }
    void set_weight3(float value) { m_Weight3 = value; }
    int32_t get_boneIndex0() const { return m_BoneIndex0; }
    void set_boneIndex0(int32_t value) { m_BoneIndex0 = value; }
    int32_t get_boneIndex1() const { return m_BoneIndex1; }
    void set_boneIndex1(int32_t value) { m_BoneIndex1 = value; }
    int32_t get_boneIndex2() const { return m_BoneIndex2; }
    void set_boneIndex2(int32_t value) { m_BoneIndex2 = value; }
    int32_t get_boneIndex3() const { return m_BoneIndex3; }
    void set_boneIndex3(int32_t value) { m_BoneIndex3 = value; }

    int32_t GetHashCode() const;
    // Only another BoneWeight with the same bones and exactly the same weights.
    bool Equals(brevix::Object* other) const;
    static bool op_Equality(BoneWeight lhs, BoneWeight rhs);
    static bool op_Inequality(BoneWeight lhs, BoneWeight rhs);
    BREVIX_VALUETYPE(BoneWeight)
};

inline bool operator==(BoneWeight lhs, BoneWeight rhs) { return BoneWeight::op_Equality(lhs, rhs); }
inline bool operator!=(BoneWeight lhs, BoneWeight rhs) { return BoneWeight::op_Inequality(lhs, rhs); }
} // namespace OrmelEngine
