// The animation binding of blend-shape weights: curves on "blendShape.<channel name>" of a
// skinned mesh renderer drive the weight of the channel whose name hash is the CRC-32 of the
// name. The prefix is matched byte for byte.

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <zlib.h>

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"

namespace
{
const char kAttributePrefix[] = "blendShape.";
const char kWeightPathPrefix[] = "m_BlendShapeWeights.Array.data[";
// The custom binding type of blend shapes.
const int32_t kBlendShapeBindingType = 20;

// Ties a curve to a weight in two stages. AttributeFromName turns the name into a hash, and
// BindTarget turns that hash into a channel index kept in customValue. Reads and writes then use
// the index alone, with no search per sample, so it stands for the channel order of the mesh the
// renderer had when it was bound.
class BlendshapePropertyBinding : public IAnimationBinding
{
public:
    float ReadFloat(const BoundValueHandle& bound) const override
    {
        // The target is looked up at each access; one that yields no skinned mesh renderer reads
        // as 0, and a write to it is dropped.
        SkinnedMeshRenderer* renderer = dynamic_pptr_cast<SkinnedMeshRenderer>(bound.targetObject);
        return renderer != nullptr ? renderer->GetBlendShapeWeight(bound.customValue) : 0.0f;
    }
    void WriteFloat(const BoundValueHandle& bound, float value) const override
    {
        if (SkinnedMeshRenderer* renderer = dynamic_pptr_cast<SkinnedMeshRenderer>(bound.targetObject))
            renderer->SetBlendShapeWeight(bound.customValue, value);
    }
    void WriteReference(const BoundValueHandle&, InstanceID) const override {}
    InstanceID ReadReference(const BoundValueHandle&) const override { return 0; }
    bool AttributeFromName(const std::string& attribute, bool isReference,
                         GenericBinding& binding) const override
    {
        const size_t prefix = sizeof(kAttributePrefix) - 1;
        // An attribute shorter than the prefix compares unequal, so the pointer step below stays
        // inside the string. For "blendShape.smile" the prefix takes 11 of 16 characters and the
        // CRC covers the remaining 5.
        if (isReference || attribute.compare(0, prefix, kAttributePrefix) != 0)
            return false;
        const char* name = attribute.c_str() + prefix;
        binding.attribute =
            (uint32_t)crc32(0L, reinterpret_cast<const Bytef*>(name), (uInt)(attribute.size() - prefix));
        return true;
    }
    ClassID BindTarget(Object& target, const GenericBinding& binding, BoundValueHandle& bound) const override
    {
        SkinnedMeshRenderer* renderer = dynamic_pptr_cast<SkinnedMeshRenderer>(&target);
        Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        const int channel = mesh != nullptr ? mesh->GetBlendShapeData().FindChannelByNameHash(binding.attribute) : -1;
        // One test covers a target of another type, a renderer without a mesh and a hash no
        // channel carries.
        if (channel < 0)
            return -1;
        bound.customValue = (uint32_t)channel;
        return kBoundFloatValueType;
    }
    std::string AttributeNameFromPropertyPath(Object& target, const char* path) const override
    {
        const size_t prefix = sizeof(kWeightPathPrefix) - 1;
        if (std::strncmp(path, kWeightPathPrefix, prefix) != 0)
            return std::string();
        // Parsing stops at the closing bracket: a path ending in "data[3]" gives 3.
        const long index = std::strtol(path + prefix, nullptr, 10);
        SkinnedMeshRenderer* renderer = dynamic_pptr_cast<SkinnedMeshRenderer>(&target);
        Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
        // The negative test must come before the cast, which would turn -1 into a huge unsigned
        // value.
        if (mesh == nullptr || index < 0 || (size_t)index >= mesh->GetBlendShapeData().channels.size())
            return std::string();
        return std::string(kAttributePrefix) + mesh->GetBlendShapeData().GetChannelName((int)index);
    }
    // Goes the other way from AttributeNameFromPropertyPath: customValue 3 gives
    // "m_BlendShapeWeights.Array.data[3]".
    std::string PropertyPathFromBoundValue(const BoundValueHandle& bound) const override
    {
        return std::string(kWeightPathPrefix) + std::to_string(bound.customValue) + "]";
    }
};

// Non-null exactly while registered, which makes a repeated call with the same argument do
// nothing.
BlendshapePropertyBinding* s_Binding = nullptr;
} // namespace

// Made when the renderer's class registers its messages, gone at its clean-up.
void RegisterBlendShapeBinding(bool registered)
{
    if (registered && s_Binding == nullptr)
    {
        void* memory = NewWithLabel(sizeof(BlendshapePropertyBinding), kMemAnimation, 16, "", __LINE__);
        s_Binding = new (memory) BlendshapePropertyBinding();
        GetAnimationBindingRegistry().Register(kClassSkinnedMeshRenderer, kBlendShapeBindingType, s_Binding);
    }
    else if (!registered && s_Binding != nullptr)
    {
        // The registry's entry is replaced before the object is destroyed, so it is not left
        // pointing at freed memory.
        GetAnimationBindingRegistry().Register(kClassSkinnedMeshRenderer, kBlendShapeBindingType, nullptr);
        // Placement new built the object in labelled memory, so destructor and release are two
        // separate steps.
        s_Binding->~BlendshapePropertyBinding();
        FreeWithLabel(s_Binding, kMemAnimation);
        s_Binding = nullptr;
    }
}
