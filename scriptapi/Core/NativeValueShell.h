#pragma once
// Script classes whose value lives on the native side: the object holds the native value's
// address in m_Ptr. The parameterless constructor makes the value through the class's
// internal call "Init" and the finalizer releases it through "Cleanup", which clears m_Ptr
// so that nothing is released twice. Finalizers run at the main thread's safe point
// between frames, not on a finalizer thread of their own.
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
template <class Shell>
struct NativeValueCalls
{
    static InternalCallSlot<void(Shell*)>& Init()
    {
        static InternalCallSlot<void(Shell*)> slot(Shell::kInitCall);
        return slot;
    }
    static InternalCallSlot<void(Shell*)>& Cleanup()
    {
        static InternalCallSlot<void(Shell*)> slot(Shell::kCleanupCall);
        return slot;
    }
};

// The members every shell describes: m_Ptr, the constructor, the two internal calls and
// the finalizer.
template <class Shell>
void DescribeNativeValueShell(brevix::ClassBuilder<Shell>& d)
{
    using namespace brevix;
    d.AddField("m_Ptr", &Shell::m_Ptr, kFieldAssembly);
    d.template AddCtor<&Shell::ctor>();
    AddBinding<&Shell::Init>(d, "Init", kMethodPrivate);
    AddBinding<&Shell::Cleanup>(d, "Cleanup", kMethodPrivate);
    d.template AddMethod<&Shell::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
}
} // namespace OrmelEngine

// Inside the struct of a shell named Name.
#define ORMEL_NATIVE_VALUE_SHELL(Name)                                                                 \
    void* m_Ptr;                                                                                       \
    static constexpr const char* kInitCall = "OrmelEngine." #Name "::Init()";                        \
    static constexpr const char* kCleanupCall = "OrmelEngine." #Name "::Cleanup()";                  \
    void Init() { ::OrmelEngine::NativeValueCalls<Name>::Init().Get()(this); }                        \
    void Cleanup() { ::OrmelEngine::NativeValueCalls<Name>::Cleanup().Get()(this); }                  \
    void ctor() { Init(); }                                                                            \
    void Finalize()                                                                                    \
    {                                                                                                  \
        if (m_Ptr != nullptr)                                                                          \
            Cleanup();                                                                                 \
    }                                                                                                  \
    BREVIX_CLASS(Name)
