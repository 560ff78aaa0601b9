#pragma once
// The asset that carries a model's avatar constant (its skeletons, poses and human
// description) with the table of strings of its identifiers. The avatar evaluates nothing:
// it owns the constant's memory (one chained allocator, freed at once), keeps the table
// from human skeleton nodes to avatar skeleton nodes consistent, and tells the animators
// that depend on it ("OnDidModifyAvatar") after a load and before it goes away, so that
// they drop what they built from the old constant.

#include <cstdint>

#include "Runtime/Animator/corvane/ConstantStoredForm.h"
#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Scene/ObjectDependency.h"

class Avatar : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Avatar, NamedObject)
    ORMEL_DECLARE_SERIALIZE(Avatar)
public:
    explicit Avatar(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    ~Avatar() override;

    void AfterLoad(AfterLoadMode mode) override;
    // Rebuilds "m_HumanSkeletonIndexArray" when its length differs from the human
    // skeleton's node count: entry i is the first avatar node with the id of human node i,
    // or -1. A non-human avatar is left alone.
    void CheckConsistency() override;

    // Null until the avatar is first read, or when what it read was refused.
    const corvane::animation::AvatarConstant* GetAsset() const { return m_Data.m_Avatar; }
    // A constant whose human skeleton has nodes.
    bool IsHuman() const;
    const corvane::TOSMap& GetTOS() const { return m_Data.m_TOS; }
    uint32_t GetAvatarSize() const { return m_Data.m_AvatarSize; }

    // Animators attach a node here when they bind to the avatar.
    ObjectDependencyList& GetDependents() { return m_Dependents; }
    // What the asset keeps of its constant, for the data builder and tests that build one
    // in code.
    corvane::animation::AvatarConstantData& GetConstantData() { return m_Data; }

private:
    corvane::animation::AvatarConstantData m_Data;
    ObjectDependencyList m_Dependents;
};
