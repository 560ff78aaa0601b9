#pragma once
// System.AttributeUsageAttribute and System.AttributeTargets: which members an attribute
// class may be put on, whether one member may carry it more than once, and whether derived
// classes inherit it. Reflection's inheriting look-ups follow the last two rules.
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Reflection.h"

namespace brevix {

// System.AttributeTargets.
enum class AttributeTargets : int32_t {
    Assembly = 1,
    Module = 2,
    Class = 4,
    Struct = 8,
    Enum = 16,
    Constructor = 32,
    Method = 64,
    Property = 128,
    Field = 256,
    Event = 512,
    Interface = 1024,
    Parameter = 2048,
    Delegate = 4096,
    ReturnValue = 8192,
    GenericParameter = 16384,
    All = 32767
};

struct AttributeUsageAttribute : Attribute {
    AttributeTargets valid_on;
    bool allow_multiple;
    bool inherited;
    void ctor(AttributeTargets validOn) {
        valid_on = validOn;
        inherited = true;
    }
    AttributeTargets get_ValidOn() { return valid_on; }
    bool get_AllowMultiple() { return allow_multiple; }
    void set_AllowMultiple(bool value) { allow_multiple = value; }
    bool get_Inherited() { return inherited; }
    void set_Inherited(bool value) { inherited = value; }
    BREVIX_CLASS(AttributeUsageAttribute)
};

// The usage an attribute class carries, its own or its nearest base's; without one,
// every target, once per member, inherited.
struct AttributeUsage {
    int32_t validOn = (int32_t)AttributeTargets::All;
    bool allowMultiple = false;
    bool inherited = true;
};
AttributeUsage AttributeUsageOf(Class* attributeClass);

// The AttributeUsageAttribute of a class description: targets (AttributeTargets values
// or'ed together), then the two named arguments, which are left out when they have their
// default values.
CustomAttribute AttributeUsageFor(int32_t targets, bool allowMultiple = false, bool inherited = true);

} // namespace brevix

BREVIX_ENUM_DECL(brevix::AttributeTargets)
