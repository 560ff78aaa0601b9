#pragma once
// What the binding tests share: a small scene of named transforms below one root, freed after
// each test, the CRC-32 of a text as zlib computes it, generic bindings and clips made for
// the animator with the bindings and constant curves a test gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <zlib.h>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace bindingtest
{
inline uint32_t Crc(const char* text)
{
    return (uint32_t)crc32(0L, reinterpret_cast<const Bytef*>(text), (uInt)std::strlen(text));
}

inline GenericBinding TransformCurve(const char* path, uint32_t kind)
{
    GenericBinding binding;
    binding.path = Crc(path);
    binding.attribute = kind;
    binding.classID = kClassTransform;
    return binding;
}

inline GenericBinding PropertyCurve(const char* path, ClassID classID, const char* attribute, uint8_t customType = 0,
                             bool reference = false)
{
    GenericBinding binding;
    binding.path = Crc(path);
    binding.attribute = Crc(attribute);
    binding.classID = (uint16_t)classID;
    binding.customType = customType;
    binding.isPPtrCurve = reference ? 1 : 0;
    return binding;
}

struct ClipDeleter
{
    void operator()(AnimationClip* clip) const { DestroyObjectHighLevel(clip); }
};
typedef std::unique_ptr<AnimationClip, ClipDeleter> OwnedClip;

// A clip made for the animator: its bindings, how many of its curve values are animated
// (streamed or dense) and the values of the constant curves after them.
inline OwnedClip MakeClip(std::vector<GenericBinding> bindings, uint32_t animatedCurves, std::vector<float> constants)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    // Writing gives the clip its muscle constant.
    WriteStream(*clip);
    clip->SetMuscleClipSize(1);
    corvane::animation::Clip* curves = clip->GetMuscleClipConstant()->m_Clip.Get();
    curves->m_StreamedClip.curveCount = animatedCurves / 2;
    curves->m_DenseClip.m_CurveCount = animatedCurves - animatedCurves / 2;
    if (!constants.empty())
    {
        float* data = static_cast<float*>(clip->GetClipAllocator().Allocate(sizeof(float) * constants.size(), 4));
        std::copy(constants.begin(), constants.end(), data);
        curves->m_ConstantClip.data.Set(data);
        curves->m_ConstantClip.dataSize = (uint32_t)constants.size();
    }
    for (const GenericBinding& binding : bindings)
        clip->GetGenericBindings().push_back(binding);
    return OwnedClip(clip);
}

class BindingScene : public ::testing::Test
{
protected:
    void SetUp() override { m_Root = Add("rig", nullptr); }
    void TearDown() override
    {
        if (m_Root != nullptr)
            DestroyObjectHighLevel(m_Root->GetGameObject());
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
    }
    // A game object below the parent (the root when null is given after set-up) with a
    // Transform and the named component, if any.
    Transform* Add(const char* name, Transform* parent, const char* component = nullptr)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", component, nullptr);
        Transform* transform = gameObject->QueryComponent<Transform>();
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        return transform;
    }
    Transform* Child(const char* name, const char* component = nullptr) { return Add(name, m_Root, component); }
    // Freed after the test.
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    Transform* m_Root = nullptr;
    std::vector<Object*> m_Objects;
};
} // namespace bindingtest
