#pragma once
// The stored forms of the avatar and controller constants, as their assets read, write and
// describe them: the size field ("m_AvatarSize", "m_ControllerSize", written back as read),
// the constant ("m_Avatar", "m_Controller") and the table of strings "m_TOS".
//
// An offset pointer is stored as its target (a null one is written as a default record); an
// array as a 32-bit count and its elements; an array of relative pointers as a count and the
// records; a fixed array as its capacity and every element. Reading allocates every record
// and array from the asset's chained allocator (a first block of the size field's bytes when
// the asset has no constant yet), so a fresh constant lies in stream order. Counts are
// checked against the bytes left before anything is allocated, and a constant read is then
// checked whole (parents before children, every index in range): one that fails is refused
// with an error naming its asset, and the asset keeps no constant.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Animator/corvane/AvatarConstant.h"
#include "Runtime/Animator/corvane/ChainedAllocator.h"
#include "Runtime/Animator/corvane/ControllerConstant.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

namespace corvane
{
// The texts of the identifiers a constant holds; a repeated stored key keeps its first text.
typedef std::map<uint32_t, std::string> TOSMap;

namespace animation
{
// What an avatar or controller asset keeps of its constant.
struct AvatarConstantData
{
    uint32_t m_AvatarSize = 0;
    AvatarConstant* m_Avatar = nullptr;
    TOSMap m_TOS;
    memory::ChainedAllocator m_Allocator{4096};
};

struct ControllerConstantData
{
    uint32_t m_ControllerSize = 0;
    ControllerConstant* m_Controller = nullptr;
    TOSMap m_TOS;
    memory::ChainedAllocator m_Allocator{4096};
};

// The fields after the asset's name. A read that fails the checks logs an error naming the
// asset and leaves no constant (false).
bool ReadAvatarConstantData(AvatarConstantData& data, BinaryReadTransfer& transfer, const char* assetName);
void WriteAvatarConstantData(AvatarConstantData& data, BinaryWriteTransfer& transfer);
void TypeTreeAvatarConstantData(AvatarConstantData& data, TypeTreeBuilder& transfer);
bool ReadControllerConstantData(ControllerConstantData& data, BinaryReadTransfer& transfer, const char* assetName);
void WriteControllerConstantData(ControllerConstantData& data, BinaryWriteTransfer& transfer);
void TypeTreeControllerConstantData(ControllerConstantData& data, TypeTreeBuilder& transfer);

// The load checks: empty text when the constant is sound, else what is wrong.
std::string CheckAvatarConstant(const AvatarConstant& avatar);
std::string CheckControllerConstant(const ControllerConstant& controller);
} // namespace animation
} // namespace corvane
