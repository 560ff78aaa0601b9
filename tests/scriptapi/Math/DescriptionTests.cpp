// What the runtime knows of the math types: field offsets equal to the native layouts,
// internal calls that resolve, members that invocation reaches, and the binding slots.
#include <cstddef>
#include <cstring>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Math/Bounds.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Mathf.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Plane.h"
#include "scriptapi/Math/Rect.h"
#include "tests/scriptapi/Math/MathTestSupport.h"

namespace descriptiontest
{
using namespace OrmelEngine;
using mathtest::RaisedBy;

namespace
{
// Compares what the script runtime reports about the math types with the native structures and
// with real calls. Classes are looked up by name in the engine image, and their fields, methods
// and constants are then read or invoked as the runtime would do it. The runtime must already be
// started and the internal calls registered, which the test program's main does before any test
// runs. A wrong offset or name in a description would otherwise show up only as misread memory or
// a failed call in a script.
brevix::Class* EngineClass(const char* name)
{
    return brevix::ClassFromName(brevix::FindImage("OrmelEngine.dll"), "OrmelEngine", name);
}

TEST(MathDescriptions, FieldsSitWhereTheNativeTypesKeepThem)
{
    // Offsets count the 16-byte object header, as a boxed value has it.
    const int32_t h = static_cast<int32_t>(brevix::kObjectHeaderSize);
    struct Case
    {
        const char* klass;
        const char* field;
        int32_t offset;
        uint32_t size;
    };
    // Literal offsets count four-byte floats, so w of Vector4 is at 3 * 4 = 12. In the matrix m10
    // sits at 4 and m01 at 16, which means each column is stored in one piece.
    const Case cases[] = {
        {"Vector2", "y", h + 4, 8},
        {"Vector3", "z", h + static_cast<int32_t>(offsetof(Vector3f, z)), sizeof(Vector3f)},
        {"Vector4", "w", h + 12, 16},
        {"Quaternion", "w", h + static_cast<int32_t>(offsetof(Quaternionf, w)), sizeof(Quaternionf)},
        {"Matrix4x4", "m10", h + 4, sizeof(Matrix4x4f)},
        {"Matrix4x4", "m01", h + 16, sizeof(Matrix4x4f)},
        {"Matrix4x4", "m33", h + static_cast<int32_t>(offsetof(Matrix4x4f, m_Data[15])), sizeof(Matrix4x4f)},
        {"Color", "a", h + static_cast<int32_t>(offsetof(ColorRGBAf, a)), sizeof(ColorRGBAf)},
        {"Color32", "a", h + static_cast<int32_t>(offsetof(ColorRGBA32, a)), sizeof(ColorRGBA32)},
        {"Rect", "m_Height", h + static_cast<int32_t>(offsetof(Rectf, height)), sizeof(Rectf)},
        {"Bounds", "m_Extents", h + static_cast<int32_t>(offsetof(AABB, m_Extent)), sizeof(AABB)},
        {"Ray", "m_Direction", h + static_cast<int32_t>(offsetof(::Ray, m_Direction)), sizeof(::Ray)},
        {"Plane", "m_Distance", h + 12, 16},
    };
    for (const Case& c : cases)
    {
        brevix::Class* k = EngineClass(c.klass);
        // The lookups stop the test on null because the next lines dereference the result.
        ASSERT_NE(k, nullptr) << c.klass;
        EXPECT_TRUE(k->valueType) << c.klass;
        // The element size leaves out the object header, while the field offsets include it.
        EXPECT_EQ(k->elementSize, c.size) << c.klass;
        brevix::Field* f = brevix::ClassFieldByName(k, c.field);
        ASSERT_NE(f, nullptr) << c.klass << "." << c.field;
        EXPECT_EQ(f->offset, c.offset) << c.klass << "." << c.field;
    }
}

TEST(MathDescriptions, EveryDescribedInternalCallResolvesByItsFullText)
{
    // The count guards against an empty pass: if no method were flagged as an internal call, the
    // loop would check nothing. It has to change when one of these three classes gains or loses
    // such a call.
    int bindings = 0;
    for (const char* name : {"Quaternion", "Matrix4x4", "Bounds"})
    {
        brevix::Class* k = EngineClass(name);
        for (const brevix::Method* m : brevix::ClassMethods(k))
        {
            if ((m->flags & brevix::kMethodInternalCall) == 0)
                continue;
            // Builds the lookup key in the form Namespace.Class::Method(type,type), without spaces
            // after the commas. The parameter types keep overloads of one name apart.
            std::string text = "OrmelEngine." + std::string(name) + "::" + m->name + "(";
            for (size_t i = 0; i < m->parameters.size(); ++i)
                text += (i ? "," : "") + brevix::TypeName(m->parameters[i].type);
            text += ")";
            EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
            ++bindings;
        }
    }
    EXPECT_EQ(bindings, 18);
}

TEST(MathDescriptions, InvocationReachesStaticsOverloadsAndOutParameters)
{
    brevix::Class* mathf = EngineClass("Mathf");
    // The minimum is above the maximum on purpose: 5 is below 10, so Clamp returns 10, which is
    // neither the value passed in nor the maximum.
    float value = 5, lo = 10, hi = 0;
    void* clampArgs[] = {&value, &lo, &hi};
    const brevix::Method* clamp = nullptr;
    // Clamp has overloads with the same number of parameters, so name and count cannot select one.
    // The type of the first parameter does; the integer form would read the bits of the floats as
    // integers.
    for (const brevix::Method* m : brevix::ClassMethods(mathf))
        if (m->name == "Clamp" && m->parameters[0].type->klass == brevix::ClassOf<float>())
            clamp = m;
    ASSERT_NE(clamp, nullptr);
    // The arguments are pointers to the values, the instance is null for a static method, and the
    // result comes back boxed.
    brevix::Object* result = brevix::Invoke(clamp, nullptr, clampArgs, nullptr);
    EXPECT_EQ(*static_cast<float*>(brevix::Unbox(result)), 10.0f);

    Plane plane{};
    plane.ctor(Vector3::get_up(), Vector3::get_zero());
    // The name is qualified because the native headers declare a global Ray too, and the bare name
    // would be ambiguous.
    OrmelEngine::Ray ray{};
    ray.ctor(Vector3{0, 5, 0}, Vector3::get_down());
    float enter = 0;
    // For the out parameter the address of the local itself is passed, so the invoked method
    // writes straight into enter.
    void* raycastArgs[] = {&ray, &enter};
    const brevix::Method* raycast = brevix::ClassFindMethod(EngineClass("Plane"), "Raycast", 2);
    ASSERT_NE(raycast, nullptr);
    EXPECT_TRUE(raycast->parameters[1].type->byref);
    brevix::Object* exception = nullptr;
    result = brevix::Invoke(raycast, &plane, raycastArgs, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_TRUE(*static_cast<bool*>(brevix::Unbox(result)));
    EXPECT_EQ(enter, 5.0f);

    // A script exception comes back as an object.
    Vector3 v{};
    int32_t index = 7;
    void* indexArgs[] = {&index};
    // Vector3 has the indices 0 to 2, so 7 raises. The exception is handed back through the last
    // argument instead of being thrown into this test.
    brevix::Invoke(brevix::ClassFindMethod(EngineClass("Vector3"), "get_Item", 1), &v, indexArgs, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(brevix::ExceptionMessage(static_cast<brevix::Exception*>(exception)), "Invalid Vector3 index!");
}

TEST(MathDescriptions, FloatConstantsReadBackAsTheirValues)
{
    brevix::Field* vector = brevix::ClassFieldByName(EngineClass("Vector3"), "kEpsilon");
    brevix::Field* rotation = brevix::ClassFieldByName(EngineClass("Quaternion"), "kEpsilon");
    ASSERT_TRUE(vector && rotation);
    float v, q;
    // The constant is held as raw bits, so its bytes are copied into a float; a numeric conversion
    // could change the value.
    std::memcpy(&v, &vector->constantValue, sizeof(float));
    std::memcpy(&q, &rotation->constantValue, sizeof(float));
    EXPECT_EQ(v, 0.00001f);
    EXPECT_EQ(q, 0.000001f);
}

TEST(MathDescriptions, AnUnregisteredInternalCallRaisesNamingIt)
{
    // Building the slot does not look up the name, so the exception comes from Get. The slot is
    // static so that the lambda can use it without a capture.
    static InternalCallSlot<int32_t()> s_Missing("OrmelEngine.Nowhere::Missing()");
    mathtest::Raised raised = RaisedBy([] { s_Missing.Get(); });
    EXPECT_EQ(raised.klass, brevix::Exception::StaticClass());
    EXPECT_NE(raised.message.find("OrmelEngine.Nowhere::Missing()"), std::string::npos) << raised.message;
}
} // namespace
} // namespace descriptiontest
