// OrmelEngine.Gradient owning its native gradient through Init, Cleanup and the finalizer
// at the main thread's safe point, the gradient's key records, and the obsolete marker
// SerializePrivateVariables.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Brevix/ScriptNativeRecords.h"
#include "Runtime/Math/Gradient.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Core/Gradient.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

namespace gradienttest
{
using namespace OrmelEngine;

namespace
{
OrmelEngine::Gradient* NewGradient()
{
    auto* gradient = brevix::New<OrmelEngine::Gradient>();
    gradient->ctor();
    return gradient;
}

// Gradients made in a frame of their own leave no references on the test's stack; their
// native gradients are kept as plain addresses, which hold nothing for the collector.
[[gnu::noinline]] std::vector<void*> MakeAndDropGradients(int count)
{
    std::vector<void*> natives;
    for (int i = 0; i < count; ++i)
        natives.push_back(NewGradient()->m_Ptr);
    return natives;
}

[[gnu::noinline]] void ClobberStack()
{
    volatile char buffer[16384];
    for (auto& b : buffer)
        b = 0;
}

int CountLive(const std::vector<void*>& natives)
{
    int live = 0;
    for (void* native : natives)
        live += IsLiveNativeRecord(native) ? 1 : 0;
    return live;
}
}

TEST(ScriptGradient, ANewGradientOwnsANativeGradientWithTheDefaultKeys)
{
    OrmelEngine::Gradient* gradient = NewGradient();
    ASSERT_NE(gradient->m_Ptr, nullptr);
    EXPECT_TRUE(IsLiveNativeRecord(gradient->m_Ptr));
    const ::Gradient& native = *static_cast<::Gradient*>(gradient->m_Ptr);
    EXPECT_EQ(native.m_NumColorKeys, 2);
    EXPECT_EQ(native.m_NumAlphaKeys, 2);
    EXPECT_EQ(native.m_ColorTimes[1], 65535);
    EXPECT_EQ(native.m_Keys[0].r, 255);
    EXPECT_EQ(native.m_Keys[1].a, 255);

    void* first = gradient->m_Ptr;
    gradient->Cleanup();
    EXPECT_EQ(gradient->m_Ptr, nullptr) << "a later finalizer finds nothing to free";
    EXPECT_FALSE(IsLiveNativeRecord(first));
    // With a null pointer Cleanup and the finalizer do nothing (the address sanitizer would
    // see a second free).
    gradient->Cleanup();
    gradient->Finalize();
    EXPECT_EQ(gradient->m_Ptr, nullptr);
}

TEST(ScriptGradient, DroppedGradientsAreFreedByTheirFinalizersAtTheSafePoint)
{
    brevix::RunPendingFinalizers();
    OrmelEngine::Gradient* kept = NewGradient();
    uint32_t handle = brevix::GCHandleNew(kept);
    std::vector<void*> dropped = MakeAndDropGradients(200);
    ClobberStack();
    brevix::Collect();
    // Collection only queues the finalizers: nothing is freed until the main thread's safe
    // point runs them.
    EXPECT_EQ(CountLive(dropped), 200);
    brevix::RunPendingFinalizers();
    // A conservative collector may keep a few alive by chance.
    EXPECT_LT(CountLive(dropped), 20);
    EXPECT_TRUE(IsLiveNativeRecord(kept->m_Ptr)) << "a gradient still held keeps its native gradient";
    brevix::GCHandleFree(handle);
}

TEST(ScriptGradient, KeyRecordsStoreWhatTheyAreMadeWith)
{
    GradientColorKey color;
    color.ctor(Color{0.25f, 0.5f, 0.75f, 1.0f}, 0.4f);
    EXPECT_EQ(color.color.g, 0.5f);
    EXPECT_EQ(color.time, 0.4f);
    GradientAlphaKey alpha;
    alpha.ctor(0.3f, 0.9f);
    EXPECT_EQ(alpha.alpha, 0.3f);
    EXPECT_EQ(alpha.time, 0.9f);

    brevix::Class* klass = GradientColorKey::StaticClass();
    brevix::EnsureMembers(klass);
    ASSERT_EQ(klass->fields.size(), 2u);
    EXPECT_EQ(klass->fields[0]->name, "color");
    EXPECT_EQ(klass->fields[1]->name, "time");
}

TEST(ScriptSerializePrivateVariables, CarriesItsObsolescenceMessage)
{
    brevix::SystemType* type = brevix::TypeOfClass(SerializePrivateVariables::StaticClass());
    brevix::Array<brevix::Object*>* attributes = type->GetCustomAttributes(false);
    brevix::ObsoleteAttribute* obsolete = nullptr;
    for (int32_t i = 0; i < attributes->Count(); ++i)
        if ((*attributes)[i]->klass == brevix::ObsoleteAttribute::StaticClass())
            obsolete = static_cast<brevix::ObsoleteAttribute*>((*attributes)[i]);
    ASSERT_NE(obsolete, nullptr);
    EXPECT_EQ(brevix::ToUtf8(obsolete->get_Message()),
              "Use SerializeField on the private variables that you want to be serialized instead");
    EXPECT_FALSE(obsolete->get_IsError());
    // The marker itself is made as any attribute is, through its constructor.
    brevix::Object* marker = brevix::InstantiateAttribute(brevix::Attr<SerializePrivateVariables>());
    EXPECT_EQ(marker->klass, SerializePrivateVariables::StaticClass());
}
} // namespace gradienttest
