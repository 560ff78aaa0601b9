/*
 * Each specialization passes a type's members, in order, to whichever transfer visits it, so one
 * body can serve reading, writing and describing. Larger types nest: a pose hands its goals and
 * hands to their own specializations, which end in float4 and single floats. The order of the
 * calls is the order of the bytes in the stream, so moving a member changes the stored layout. The
 * fixed array alone branches on the kind of transfer, because its count has to be written, checked
 * or merely described.
 */
#pragma once
// The stored forms of the runtime's value types, shared by every constant: "float4" as
// "x", "y", "z", "w"; "xform" as "t", "q", "s"; a "staticvector" as a count and its
// entries; the human pose with its goals and hands. A fixed array is written with its
// capacity as count; reading takes at most its capacity of the stored entries (the rest
// keep their values) and passes over the surplus, so that the stream stays in step.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Animator/corvane/Human.h"
#include "Runtime/Core/Transfer/BinaryReadTransfer.h"
#include "Runtime/Core/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"

template <>
struct SerializeTraits<corvane::float4>
{
    static const char* GetTypeString() { return "float4"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = 16;
    template <class TransferFunction>
    static void Transfer(corvane::float4& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

// Three float4 members of 16 bytes make up the 48 byte minimum, the scale's fourth component
// included.
template <>
struct SerializeTraits<corvane::xform>
{
    static const char* GetTypeString() { return "xform"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = 48;
    template <class TransferFunction>
    static void Transfer(corvane::xform& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.t, "t");
        transfer.Transfer(data.q, "q");
        transfer.Transfer(data.s, "s");
    }
};

// The minimum is the count alone, since a stored array may be empty. A new kind of transfer needs
// its own branch below: when none of the three matches, nothing is transferred.
template <class T, size_t Capacity>
struct SerializeTraits<corvane::StaticVector<T, Capacity>>
{
    static const char* GetTypeString() { return "staticvector"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = sizeof(int32_t);
    template <class TransferFunction>
    static void Transfer(corvane::StaticVector<T, Capacity>& data, TransferFunction& transfer)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        {
            // The type tree describes the element type once, through a throwaway element; data
            // itself is not read.
            transfer.BeginArray("Array", "Array", nullptr, kNoTransferMetaFlags);
            T element{};
            transfer.Transfer(element, "data");
            transfer.EndArray();
        }
        else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        {
            // The full capacity is written whatever the values are. The 20 finger values of a hand
            // take 4 bytes of count and 80 of floats.
            int32_t count = (int32_t)Capacity;
            transfer.Transfer(count, "size");
            for (T& value : data.values)
                transfer.Transfer(value, "data");
        }
        else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        {
            // The count is checked against the bytes behind it, so the surplus loop below
            // is bounded by the stream.
            const int32_t count = transfer.ReadCount(SerializeTraits<T>::kMinimumStreamSize);
            for (int32_t i = 0; i < count && !transfer.IsOutOfBounds(); ++i)
            {
                // With a capacity of 52 and a stored count of 55, entries 0 to 51 land in data and
                // 52 to 54 go into the surplus value. With a stored count of 50, entries 50 and 51
                // stay as they were.
                if ((size_t)i < Capacity)
                    transfer.Transfer(data.values[i], "data");
                else
                {
                    T surplus{};
                    transfer.Transfer(surplus, "data");
                }
            }
        }
    }
};

// The minimum is the 48 bytes of the transform and two 4 byte weights.
template <>
struct SerializeTraits<corvane::human::HumanGoal>
{
    static const char* GetTypeString() { return "HumanGoal"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = 56;
    template <class TransferFunction>
    static void Transfer(corvane::human::HumanGoal& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_X, "m_X");
        transfer.Transfer(data.m_WeightT, "m_WeightT");
        transfer.Transfer(data.m_WeightR, "m_WeightR");
    }
};

// The minimum counts the transform (48), an empty finger array (4) and four floats (16), which
// gives 68.
template <>
struct SerializeTraits<corvane::human::HandPose>
{
    static const char* GetTypeString() { return "HandPose"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = 68;
    template <class TransferFunction>
    static void Transfer(corvane::human::HandPose& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_GrabX, "m_GrabX");
        transfer.Transfer(data.m_DoFArray, "m_DoFArray");
        transfer.Transfer(data.m_Override, "m_Override");
        transfer.Transfer(data.m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(data.m_InOut, "m_InOut");
        transfer.Transfer(data.m_Grab, "m_Grab");
    }
};

// The goals and both hands go through their own specializations, so a change to either one's
// layout also changes every stored pose.
template <>
struct SerializeTraits<corvane::human::HumanPose>
{
    static const char* GetTypeString() { return "HumanPose"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamSize = 96;
    template <class TransferFunction>
    static void Transfer(corvane::human::HumanPose& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_RootX, "m_RootX");
        transfer.Transfer(data.m_LookAtPosition, "m_LookAtPosition");
        transfer.Transfer(data.m_LookAtWeight, "m_LookAtWeight");
        transfer.Transfer(data.m_GoalArray, "m_GoalArray");
        transfer.Transfer(data.m_LeftHandPose, "m_LeftHandPose");
        transfer.Transfer(data.m_RightHandPose, "m_RightHandPose");
        transfer.Transfer(data.m_DoFArray, "m_DoFArray");
    }
};
