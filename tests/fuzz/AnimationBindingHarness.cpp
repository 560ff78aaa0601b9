/*
 * Cuts one byte string into a curve name, constant values and generic bindings, and runs them
 * through the binding code against a scene built for that one call. Input hands out the bytes in
 * order, OfferName tries the name on the registered bindings, and WriteEverything pushes default
 * values through each animator built from the clip. Input that ends before the bindings ends the
 * run with the report as filled so far. AnimationBindingSeeds lays out bytes in the order
 * EvaluateAnimationBindingInput takes them, so the two must change together.
 */
#include "tests/fuzz/AnimationBindingHarness.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <zlib.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationSetBindings.h"
#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/CorvaneAllocator.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace bindingfuzz
{
struct Input
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    // Takes all count bytes or none: on failure neither out nor the position changes. at never
    // passes size, so size - at cannot wrap below zero.
    bool Take(void* out, size_t count)
    {
        if (size - at < count)
            return false;
        // An empty vector may give a null data pointer, and memcpy must not get one even for zero
        // bytes.
        if (count != 0)
            std::memcpy(out, data + at, count);
        at += count;
        return true;
    }
};

uint32_t Crc(const char* text)
{
    return (uint32_t)crc32(0L, reinterpret_cast<const Bytef*>(text), (uInt)std::strlen(text));
}

// The scene: a root with a lamp (light) and an arm with a hand (mesh renderer).
struct Scene
{
    Transform* root;
    Ormel::GameObject* hand;

    // The nullptr closes each list of component names. The seeds reach these objects by hashed
    // paths such as arm/hand, so renaming or moving one here makes those bindings miss.
    Scene()
    {
        root = CreateGameObjectWithComponents("rig", "Transform", "Light", nullptr)->QueryComponent<Transform>();
        Transform* lamp = CreateGameObjectWithComponents("lamp", "Transform", "Light", nullptr)->QueryComponent<Transform>();
        lamp->SetParent(root, 0);
        Transform* arm = CreateGameObjectWithComponents("arm", "Transform", nullptr)->QueryComponent<Transform>();
        arm->SetParent(root, 0);
        hand = CreateGameObjectWithComponents("hand", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        hand->QueryComponent<Transform>()->SetParent(arm, 0);
    }
    ~Scene() { DestroyObjectHighLevel(root->GetGameObject()); }
};

// Counts each pair of binding type and curve kind that accepts the name, before anything is bound;
// a binding that accepts both kinds adds two.
int OfferName(const std::string& name, Ormel::GameObject& target)
{
    AnimationBindingRegistry& registry = GetAnimationBindingRegistry();
    int taken = 0;
    for (int32_t type = 0; type < AnimationBindingRegistry::kCustomTypeCount; ++type)
    {
        // A type number without a registered binding gives null and is passed over.
        IAnimationBinding* binding = registry.GetBinding(type);
        if (binding == nullptr)
            continue;
        for (bool reference : {false, true})
        {
            // Made anew for every attempt, so fields set by one binding never reach the next.
            GenericBinding generic;
            if (!binding->AttributeFromName(name, reference, generic))
                continue;
            ++taken;
            Object* renderer = target.QueryComponent(kClassRenderer);
            if (renderer == nullptr)
                continue;
            BoundValueHandle bound;
            bound.bindType = type;
            bound.customBinding = binding;
            bound.targetObject = renderer;
            // -1 means the target was refused; the reads below need a handle that did bind.
            if (binding->BindTarget(*renderer, generic, bound) == -1)
                continue;
            binding->ReadFloat(bound);
            binding->ReadReference(bound);
            binding->PropertyPathFromBoundValue(bound);
        }
    }
    return taken;
}

// The value memory and its defaults must exist, as both pointers are followed directly. Transforms
// are flushed last, after the values meant for them have been applied.
void WriteEverything(AnimatorGenericBindings& generic, corvane::memory::Allocator& allocator, Transform& root)
{
    const corvane::animation::ValueArray& defaults = *generic.memory->defaultValues;
    ApplyTransformValues(generic, defaults, nullptr);
    ApplyFloatValues(generic, defaults);
    ApplyReferenceValues(generic, defaults);
    if (HasRootBinding(generic))
        ApplyRootTransformValues(generic, defaults, root);
    FlushAnimatedTransforms(&generic, nullptr, root);
    (void)allocator;
}
} // namespace bindingfuzz

AnimationBindingFuzzReport EvaluateAnimationBindingInput(const uint8_t* data, size_t size)
{
    using namespace bindingfuzz;
    AnimationBindingFuzzReport report;
    Input input{data, size};
    uint8_t nameLength = 0;
    if (!input.Take(&nameLength, 1))
        return report;
    // Up to 255 bytes, taken by count, so the name may contain zero bytes.
    std::string name(nameLength, '\0');
    if (!input.Take(name.data(), nameLength))
        return report;

    // Built only once the name is complete. Its destructor runs at every return below, after the
    // clip and the bindings made later are gone.
    Scene scene;
    report.namesTaken = OfferName(name, *scene.hand);

    uint16_t animatedCurves = 0;
    uint8_t constantCount = 0;
    if (!input.Take(&animatedCurves, 2) || !input.Take(&constantCount, 1))
        return report;
    // The count is one byte, so at most 255 floats, or 1020 bytes, are set aside.
    std::vector<float> constants(constantCount);
    if (!input.Take(constants.data(), sizeof(float) * constantCount))
        return report;

    // Made after the last early return, so no cut input leaves a clip behind.
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectOfClass(kClassAnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    {
        // Writing gives the clip its muscle constant.
        dynamic_array<uint8_t> stored;
        // The written bytes are dropped; the muscle constant must exist before its clip is fetched
        // below.
        MemoryCacheWriter sink(stored);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().Begin(sink);
        clip->TransferWrite(transfer);
        transfer.GetCachedWriter().End();
    }
    clip->SetMuscleClipSize(1);
    corvane::animation::Clip* curves = clip->GetMuscleClipConstant()->m_Clip.Get();
    // Takes any value from 0 to 65535, and no samples are added to match it.
    curves->m_DenseClip.m_CurveCount = animatedCurves;
    if (constantCount != 0)
    {
        // The array comes from the clip's allocator, so the clip does not point into the local
        // vector and nothing is freed here.
        float* values = static_cast<float*>(clip->GetClipAllocator().Allocate(sizeof(float) * constantCount, 4));
        std::copy(constants.begin(), constants.end(), values);
        curves->m_ConstantClip.data.Set(values);
        curves->m_ConstantClip.dataSize = constantCount;
    }
    GenericBinding binding;
    // Takes whole records only: 40 bytes left give two bindings of 16, and the last 8 are ignored.
    while (input.Take(&binding, sizeof(binding)))
    {
        // Script references stand for assets of a file: none here.
        binding.script.SetInstanceID(0);
        clip->GetGenericBindings().push_back(binding);
    }

    corvane::memory::ChainedAllocator constantsAllocator(4096);
    corvane::memory::CorvaneAllocator allocator(kMemAnimation);
    corvane::animation::ControllerConstant* controller =
        corvane::animation::CreateControllerConstant(2, constantsAllocator);
    // The second slot names no clip, so the set is built from one real entry and one empty one.
    const InstanceID clips[] = {clip->GetInstanceID(), 0};
    AnimationSetBindings* set = CreateAnimationSetBindings(controller, clips, 2, allocator);
    if (set != nullptr)
    {
        report.setBindings = (int)(set->floatBindingCount + set->referenceBindingCount + set->transformBindingCount);
        for (bool optimise : {false, true})
        {
            AnimatorGenericBindings* generic =
                CreateGenericBindingsWithHierarchy(*set, *scene.root, nullptr, controller, optimise, allocator);
            if (generic != nullptr)
            {
                // Added up over both values of optimise, so a binding that binds in both rounds
                // counts twice. Handles from CreateGenericBindingsOptimized are not counted.
                for (uint32_t i = 0; i < generic->floatBindingCount; ++i)
                    report.boundHandles += generic->floatBindings[i].bindType != kUnbound ? 1 : 0;
                WriteEverything(*generic, allocator, *scene.root);
                // Released before generic is reused for the next animator, and before the set it
                // was built from is destroyed.
                DestroyGenericBindings(generic);
            }
            generic = CreateGenericBindingsOptimized(*set, *scene.root, nullptr, controller, optimise, allocator);
            if (generic != nullptr)
            {
                WriteEverything(*generic, allocator, *scene.root);
                DestroyGenericBindings(generic);
            }
        }
        DestroyAnimationSetBindings(set, allocator);
    }
    DestroyObjectHighLevel(clip);
    return report;
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> AnimationBindingSeeds()
{
    using bindingfuzz::Crc;
    // Lengths are stored in one byte, so the name and the constants may hold at most 255 each. The
    // first seed takes 1 + 17 bytes for the name, 2 + 1 for the counts, 24 for six floats and 96
    // for six bindings: 141 in all.
    auto make = [](const char* name, uint16_t animated, std::vector<float> constants,
                   std::vector<GenericBinding> bindings) {
        std::vector<uint8_t> bytes;
        bytes.push_back((uint8_t)std::strlen(name));
        bytes.insert(bytes.end(), name, name + std::strlen(name));
        const uint8_t* a = reinterpret_cast<const uint8_t*>(&animated);
        bytes.insert(bytes.end(), a, a + 2);
        bytes.push_back((uint8_t)constants.size());
        const uint8_t* c = reinterpret_cast<const uint8_t*>(constants.data());
        bytes.insert(bytes.end(), c, c + sizeof(float) * constants.size());
        const uint8_t* b = reinterpret_cast<const uint8_t*>(bindings.data());
        bytes.insert(bytes.end(), b, b + sizeof(GenericBinding) * bindings.size());
        return bytes;
    };
    // An empty path is stored as 0, any other as its hash; field below follows the same rule.
    auto transform = [](const char* path, uint32_t kind) {
        GenericBinding binding;
        binding.path = path[0] != '\0' ? Crc(path) : 0;
        binding.attribute = kind;
        binding.classID = kClassTransform;
        return binding;
    };
    auto field = [](const char* path, ClassID classID, uint32_t attribute, uint8_t customType, uint8_t reference) {
        GenericBinding binding;
        binding.path = path[0] != '\0' ? Crc(path) : 0;
        binding.attribute = attribute;
        binding.classID = (uint16_t)classID;
        binding.customType = customType;
        binding.isPPtrCurve = reference;
        return binding;
    };
    // Both light fields of the first seed have a target, as lamp and root each carry a Light. In
    // the second seed the mask keeps the low 28 bits of the hash.
    return {
        {"lights_and_transforms",
         make("material._Color.r", 5, {0, 0, 0, 1, 1, 1},
              {transform("lamp", 1), transform("arm/hand", 2), field("lamp", kClassLight, Crc("m_Intensity"), 0, 0),
               field("", kClassLight, Crc("m_Color.g"), 0, 0), transform("arm", 1), transform("arm", 3)})},
        {"custom_and_active",
         make("m_Materials.Array.data[0]", 2, {},
              {field("arm/hand", kClassRenderer, 0, 21, 1), field("arm/hand", kClassRenderer, Crc("_Color") & 0x0FFFFFFF, 22, 0),
               field("arm", kClassGameObject, Crc("m_IsActive"), 0, 0), field("", kClassAnimator, Crc("Speed"), 0, 0),
               field("", kClassAnimator, Crc("Blend"), 8, 0)})},
    };
}
