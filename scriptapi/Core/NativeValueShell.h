#pragma once
// Script classes whose value lives on the native side: the object holds the native value's
// address in m_Ptr. The parameterless constructor makes the value through the class's
// internal call "Init" and the finalizer releases it through "Cleanup".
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

// The members every shell describes: m_Ptr, the constructor and the finalizer.
template <class Shell>
void DescribeNativeValueShell(brevix::ClassBuilder<Shell>& d)
{
    using namespace brevix;
    d.AddField("m_Ptr", &Shell::m_Ptr, kFieldAssembly);
    d.template AddCtor<&Shell::ctor>();
    d.template AddMethod<&Shell::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
}
} // namespace OrmelEngine

// Inside the struct of a shell named Name.
#define ORMEL_NATIVE_VALUE_SHELL(Name)                                                                 \
    void* m_Ptr;                                                                                       \
    static constexpr const char* kInitCall = "OrmelEngine." #Name "::Init()";                        \
    static constexpr const char* kCleanupCall = "OrmelEngine." #Name "::Cleanup()";                  \
    void ctor() { ::OrmelEngine::NativeValueCalls<Name>::Init().Get()(this); }                        \
    void Finalize()                                                                                    \
    {                                                                                                  \
        if (m_Ptr != nullptr)                                                                          \
            ::OrmelEngine::NativeValueCalls<Name>::Cleanup().Get()(this);                              \
    }                                                                                                  \
    BREVIX_CLASS(Name)
