#pragma once
// A clip's constant for the animator: the root and foot reference transforms, timing and
// loop settings, and the Clip with its curves kept three ways (streamed keys, frames sampled
// at a fixed rate, values that never change) with the layout of the values they produce.
// Every record and array of a constant is allocated from one runtime allocator (a clip's
// chained allocator) and linked by offset pointers, so a built constant can be moved as one
// block of bytes. Nothing in it is freed on its own.
//
// Stored as "ClipMuscleConstant" (version 2); an offset pointer is stored as its target,
// inline, under an "OffsetPtr" node whose child "data" has the target's type; arrays as a
// count and the elements.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animator/corvane/Allocator.h"
#include "Runtime/Animator/corvane/Clip.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class TypeTreeBuilder;

namespace corvane
{
namespace animation
{
// A default constant made in the allocator (alignment 16), or null when it has no room.
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator);

// The transfers of a constant. The allocator is the one that owns the constant: records the
// constant lacks (its Clip, the Clip's binding) are made there, zeroed, before they are
// written or read into, and every array read is allocated there afresh (alignment 4; the
// memory an array had before stays in the allocator). A count the stream cannot hold leaves
// its array empty and the read out of bounds; a fixed array's surplus entries are passed
// over.
void TypeTreeClipMuscleConstant(ClipMuscleConstant& constant, TypeTreeBuilder& transfer);
void WriteClipMuscleConstant(ClipMuscleConstant& constant, BinaryWriteTransfer& transfer, memory::Allocator& allocator);
void ReadClipMuscleConstant(ClipMuscleConstant& constant, BinaryReadTransfer& transfer, memory::Allocator& allocator);

// The bytes a constant's records take besides its arrays (the constant, its Clip and the
// binding, with their alignment): with the bytes of a stream that remain, the most that a
// stored constant can need.
size_t ClipMuscleConstantFixedBytes();
} // namespace animation
} // namespace corvane
