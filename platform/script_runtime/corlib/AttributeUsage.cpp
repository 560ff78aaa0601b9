/*
 * Reads and builds the usage rules of attribute classes, and describes the attribute and its
 * target flags to the runtime. AttributeUsageFor writes the rules into a class description as one
 * positional number and up to two named values; AttributeUsageOf finds them again by walking up
 * the parents. Both rely on the same defaults, those of the AttributeUsage struct, so a value left
 * out by the writer is filled in by the reader.
 */
#include "platform/script_runtime/corlib/AttributeUsage.h"

namespace brevix {

AttributeUsage AttributeUsageOf(Class* attributeClass) {
    AttributeUsage usage;
    // The nearest usage wins whole and is not merged with those above: if a base allows multiple
    // and the derived class's own usage names only Inherited, allowMultiple stays false.
    for (Class* c = attributeClass; c != nullptr; c = c->parent) {
        EnsureMembers(c);
        const CustomAttribute* found = FindAttribute(c->customAttributes, AttributeUsageAttribute::StaticClass());
        if (found == nullptr) continue;
        // Positional arguments are stored as doubles, which hold every int32_t exactly. Without
        // one, validOn stays All.
        if (!found->numbers.empty()) usage.validOn = (int32_t)found->numbers[0];
        for (const auto& [name, value] : found->named) {
            if (name == "AllowMultiple") usage.allowMultiple = value != 0;
            if (name == "Inherited") usage.inherited = value != 0;
        }
        break;
    }
    return usage;
}

CustomAttribute AttributeUsageFor(int32_t targets, bool allowMultiple, bool inherited) {
    CustomAttribute attribute{AttributeUsageAttribute::StaticClass(), {}, {(double)targets}, {}, {}};
    // Class | Method gives the number 68 and no named values, which reads back as 68, once per
    // member, inherited. Changing a default in AttributeUsage means changing these tests as well.
    if (allowMultiple) attribute.named.push_back({"AllowMultiple", 1});
    if (!inherited) attribute.named.push_back({"Inherited", 0});
    return attribute;
}

// Each target is a single bit, so targets combine with or; All, 32767, is the fifteen bits from 1
// to 16384 together.
BREVIX_DEFINE_ENUM(brevix::AttributeTargets, kCorlibImageName, "System", "AttributeTargets") {
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Assembly);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Module);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Class);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Struct);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Enum);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Constructor);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Method);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Property);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Field);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Event);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Interface);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Parameter);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, Delegate);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, ReturnValue);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, GenericParameter);
    BREVIX_ENUM_VALUE(brevix::AttributeTargets, All);
}

// The class itself carries its own usage: classes, inherited, once.
BREVIX_DEFINE_CLASS(AttributeUsageAttribute, Attribute, kCorlibImageName, "System", "AttributeUsageAttribute",
                    kTypePublic | kTypeSealed | kTypeSerializable) {
    d.AddField("valid_on", &AttributeUsageAttribute::valid_on, kFieldPrivate);
    d.AddField("allow_multiple", &AttributeUsageAttribute::allow_multiple, kFieldPrivate);
    d.AddField("inherited", &AttributeUsageAttribute::inherited, kFieldPrivate);
    // The targets are fixed at construction and have no setter; the other two are set afterwards,
    // as named arguments.
    d.AddCtor<&AttributeUsageAttribute::ctor>(kMethodPublic, {"validOn"});
    d.AddMethod<&AttributeUsageAttribute::get_ValidOn>("get_ValidOn", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&AttributeUsageAttribute::get_AllowMultiple>("get_AllowMultiple", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&AttributeUsageAttribute::set_AllowMultiple>("set_AllowMultiple", kMethodPublic | kMethodSpecialName,
                                                             {"value"});
    d.AddMethod<&AttributeUsageAttribute::get_Inherited>("get_Inherited", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&AttributeUsageAttribute::set_Inherited>("set_Inherited", kMethodPublic | kMethodSpecialName,
                                                         {"value"});
    // Only the targets are passed, so the other two rules take their defaults.
    d.AddAttribute(AttributeUsageFor((int32_t)AttributeTargets::Class));
}

} // namespace brevix
