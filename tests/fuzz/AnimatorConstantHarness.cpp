#include "tests/fuzz/AnimatorConstantHarness.h"

#include "tests/Runtime/Animator/corvane/ConstantTestBuilders.h"

namespace animatorconstantfuzz
{
using constanttest::Bytes;

Bytes Copy(const uint8_t* data, size_t size)
{
    Bytes bytes;
    bytes.resize_uninitialized(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = data[i];
    return bytes;
}

bool Same(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

template <class Data, class Read, class Write>
AnimatorConstantFuzzReport RoundTrip(const Bytes& input, Read read, Write write)
{
    AnimatorConstantFuzzReport report;
    Data data;
    report.accepted = read(data, input, nullptr);
    if (!report.accepted)
        return report;
    const Bytes first = write(data);
    Data again;
    if (!read(again, first, nullptr))
    {
        report.unstable = true;
        return report;
    }
    report.unstable = !Same(write(again), first);
    return report;
}

std::vector<uint8_t> Tagged(uint8_t tag, const Bytes& bytes)
{
    std::vector<uint8_t> input{tag};
    input.insert(input.end(), bytes.data(), bytes.data() + bytes.size());
    return input;
}
} // namespace animatorconstantfuzz

AnimatorConstantFuzzReport EvaluateAnimatorConstantInput(const uint8_t* data, size_t size)
{
    using namespace animatorconstantfuzz;
    if (size == 0)
        return AnimatorConstantFuzzReport();
    const Bytes input = Copy(data + 1, size - 1);
    if ((data[0] & 1) == 0)
        return RoundTrip<corvane::animation::AvatarConstantData>(
            input, [](auto& d, const Bytes& b, bool* o) { return constanttest::ReadAvatar(d, b, o); },
            [](auto& d) { return constanttest::WriteAvatar(d); });
    return RoundTrip<corvane::animation::ControllerConstantData>(
        input, [](auto& d, const Bytes& b, bool* o) { return constanttest::ReadController(d, b, o); },
        [](auto& d) { return constanttest::WriteController(d); });
}

std::vector<std::pair<const char*, std::vector<uint8_t>>> AnimatorConstantSeeds()
{
    using namespace animatorconstantfuzz;
    corvane::animation::AvatarConstantData avatar;
    constanttest::BuildHumanoidAvatar(avatar);
    corvane::animation::ControllerConstantData controller;
    constanttest::BuildController(controller);
    corvane::animation::AvatarConstantData bare;
    bare.m_Avatar = corvane::animation::CreateAvatarConstant(bare.m_Allocator);
    return {
        {"humanoid_avatar", Tagged(0, constanttest::WriteAvatar(avatar))},
        {"controller", Tagged(1, constanttest::WriteController(controller))},
        {"bare_avatar", Tagged(0, constanttest::WriteAvatar(bare))},
    };
}
