/*
 * Serves variable-sized allocations out of one memory area, keeping its bookkeeping inside that
 * area. tlsf_create builds the control structure, one large free block and a closing sentinel, and
 * must run before any other call. Allocation rounds the request, finds a size class through two
 * bitmaps, takes the first block of its list and gives the unused tail back. Freeing merges a
 * block with its free neighbours before listing it, so two free blocks never stay adjacent. The
 * lists, bitmaps and flag bits in the size words describe the same state and must change together.
 * No lock is taken, so calls on one heap must not overlap.
 */
#include "platform/tlsf/tlsf.h"

#include <cstdint>
#include <cstdio>

namespace
{
const size_t kAlignLog2 = 3;
const size_t kAlign = size_t(1) << kAlignLog2;

// Second level: every power-of-two range is cut into 32 classes.
const int kSecondLevelLog2 = 5;
const int kSecondLevelCount = 1 << kSecondLevelLog2;
// Below 256 bytes the classes are linear (8 bytes apart) and all share first level 0.
const int kFirstLevelShift = kSecondLevelLog2 + (int)kAlignLog2;
const size_t kSmallBlockSize = size_t(1) << kFirstLevelShift;
// Pools are at most 4 GiB, so blocks stay below 2^32.
const int kFirstLevelMax = 32;
// Works out to 25: level 0 for sizes below 256, then one level for each power of two from 2^8 to
// 2^31.
const int kFirstLevelCount = kFirstLevelMax - kFirstLevelShift + 1;
const size_t kMaxBlockSize = size_t(1) << kFirstLevelMax;

// Block sizes are multiples of 8, which leaves the low bits of the size word free for these two
// flags.
const size_t kFreeBit = 1;
const size_t kPrevFreeBit = 2;

// A block's header. The previous-block link is valid only while the previous block is
// free and lies in the last word of that block's payload; the free-list links exist only
// while the block itself is free and lie in its payload. A used block therefore costs one
// size word.
struct Block
{
    // Physically this word belongs to the payload of the block before, so it may be read only when
    // kPrevFreeBit is set; otherwise it holds the user's data.
    Block* prevPhysical;
    // Counts payload bytes only, without this word itself, and carries the two flags in its low
    // bits.
    size_t size;
    Block* nextFree;
    Block* prevFree;
};

const size_t kBlockOverhead = sizeof(size_t);
const size_t kPayloadOffset = offsetof(Block, nextFree);
// A free block's payload must hold both list links and, in its last word, the next block's
// prevPhysical: three words, 24 bytes.
const size_t kMinBlockSize = sizeof(Block) - sizeof(Block*);

struct Control
{
    // Ends each free list in place of a null pointer, so that unlinking and inserting can write
    // through neighbours without testing them. Its own links are overwritten as scratch, so only
    // its address has meaning.
    Block nullBlock;
    uint32_t firstLevelBitmap;
    // Bit sl of entry fl is set exactly while blocks[fl][sl] is non-empty, and bit fl of
    // firstLevelBitmap while entry fl is non-zero. The search relies on this and does not check
    // the lists.
    uint32_t secondLevelBitmap[kFirstLevelCount];
    Block* blocks[kFirstLevelCount][kSecondLevelCount];
};

static_assert(sizeof(Control) % kAlign == 0, "the first pool block must stay aligned");
static_assert(sizeof(Control) + 2 * kBlockOverhead + kMinBlockSize == kTlsfMinimumPoolSize,
              "the published minimum pool size is the control structure, the pool's size words "
              "and the smallest block");

inline size_t BlockSize(const Block* block) { return block->size & ~(kFreeBit | kPrevFreeBit); }
// Keeps both flags, so a block can be resized without losing its own state or its neighbour's.
inline void SetBlockSize(Block* block, size_t size) { block->size = size | (block->size & (kFreeBit | kPrevFreeBit)); }
inline bool IsLast(const Block* block) { return BlockSize(block) == 0; }
inline bool IsFree(const Block* block) { return (block->size & kFreeBit) != 0; }
inline void SetFree(Block* block) { block->size |= kFreeBit; }
inline void SetUsed(Block* block) { block->size &= ~kFreeBit; }
inline bool IsPrevFree(const Block* block) { return (block->size & kPrevFreeBit) != 0; }
inline void SetPrevFree(Block* block) { block->size |= kPrevFreeBit; }
inline void SetPrevUsed(Block* block) { block->size &= ~kPrevFreeBit; }

inline Block* BlockFromPointer(const void* pointer) { return (Block*)((const char*)pointer - kPayloadOffset); }
inline void* PointerFromBlock(const Block* block) { return (char*)block + kPayloadOffset; }

// Steps back one word from the end of the payload because the next header begins with
// prevPhysical, which overlaps that last word. For the sentinel, whose size is 0, the result would
// be meaningless.
inline Block* NextPhysical(const Block* block)
{
    return (Block*)((char*)PointerFromBlock(block) + BlockSize(block) - kBlockOverhead);
}

inline Block* LinkNext(Block* block)
{
    Block* next = NextPhysical(block);
    next->prevPhysical = block;
    return next;
}

// Records the state on both sides: the next block gets the back link and the previous-free flag,
// this block its free flag. The link overwrites the last payload word, so the user's data must no
// longer be needed.
inline void MarkFree(Block* block)
{
    Block* next = LinkNext(block);
    SetPrevFree(next);
    SetFree(block);
}

inline void MarkUsed(Block* block)
{
    SetPrevUsed(NextPhysical(block));
    SetUsed(block);
}

// The count of leading zeros is undefined for 0, so value must be non-zero; the same holds for
// LowestBit.
inline int HighestBit(size_t value) { return 63 - __builtin_clzll((unsigned long long)value); }
inline int LowestBit(uint32_t value) { return __builtin_ctz(value); }

inline size_t AlignUp(size_t value, size_t align) { return (value + align - 1) & ~(align - 1); }
inline size_t AlignDown(size_t value, size_t align) { return value & ~(align - 1); }

// 0 when the request cannot be served by any block.
size_t AdjustRequestSize(size_t size)
{
    // Tested before rounding, since AlignUp would wrap to a small number for sizes near the top of
    // size_t.
    if (size > kMaxBlockSize)
        return 0;
    size_t aligned = AlignUp(size, kAlign);
    if (aligned >= kMaxBlockSize)
        return 0;
    // A request of 0 also becomes 24 here, so the result 0 is left to mean failure alone.
    return aligned < kMinBlockSize ? kMinBlockSize : aligned;
}

void MappingInsert(size_t size, int* firstLevel, int* secondLevel)
{
    if (size < kSmallBlockSize)
    {
        *firstLevel = 0;
        *secondLevel = (int)(size / (kSmallBlockSize / kSecondLevelCount));
        return;
    }
    // The top bit picks the first level and the five bits below it the second. For 1000 the top
    // bit is 9, so 1000 >> 4 = 62, 62 ^ 32 = 30, and the block goes to level 2, class 30, which
    // covers 992 to 1007.
    int high = HighestBit(size);
    *secondLevel = (int)(size >> (high - kSecondLevelLog2)) ^ (1 << kSecondLevelLog2);
    *firstLevel = high - (kFirstLevelShift - 1);
}

// Rounds up to the next class so that any block of the class found fits the request.
void MappingSearch(size_t size, int* firstLevel, int* secondLevel)
{
    // A request of 1000 grows by 15 to 1015 and starts at class 31 (1008 and up), because class 30
    // may hold a block of only 992. Below 256 each class holds a single size, so no rounding is
    // needed.
    if (size >= kSmallBlockSize)
        size += (size_t(1) << (HighestBit(size) - kSecondLevelLog2)) - 1;
    MappingInsert(size, firstLevel, secondLevel);
}

Block* SearchSuitableBlock(Control* control, int* firstLevel, int* secondLevel)
{
    int fl = *firstLevel;
    // Looks first for a non-empty class at or above the wanted one within the same level.
    uint32_t secondMap = control->secondLevelBitmap[fl] & (~0u << *secondLevel);
    if (secondMap == 0)
    {
        // Any block of a higher level is large enough, so the lowest non-empty one is taken. The
        // test on fl avoids a shift by 32, which is undefined.
        uint32_t firstMap = fl + 1 < 32 ? control->firstLevelBitmap & (~0u << (fl + 1)) : 0;
        if (firstMap == 0)
            return nullptr;
        fl = LowestBit(firstMap);
        *firstLevel = fl;
        secondMap = control->secondLevelBitmap[fl];
    }
    int sl = LowestBit(secondMap);
    *secondLevel = sl;
    return control->blocks[fl][sl];
}

// fl and sl must be the class the block was inserted under; with others, the head and the bitmaps
// would not be updated when the block is first in its list.
void RemoveFreeBlock(Control* control, Block* block, int fl, int sl)
{
    Block* prev = block->prevFree;
    Block* next = block->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    if (control->blocks[fl][sl] == block)
    {
        control->blocks[fl][sl] = next;
        if (next == &control->nullBlock)
        {
            control->secondLevelBitmap[fl] &= ~(1u << sl);
            // The first-level bit may go only once the last class of the level is empty.
            if (control->secondLevelBitmap[fl] == 0)
                control->firstLevelBitmap &= ~(1u << fl);
        }
    }
}

// New blocks go to the front of the list, so the block freed last in a class is the first to be
// reused.
void InsertFreeBlock(Control* control, Block* block, int fl, int sl)
{
    Block* current = control->blocks[fl][sl];
    block->nextFree = current;
    block->prevFree = &control->nullBlock;
    current->prevFree = block;
    control->blocks[fl][sl] = block;
    control->firstLevelBitmap |= 1u << fl;
    control->secondLevelBitmap[fl] |= 1u << sl;
}

// Derives the class from the current size, so it has to run before the size is changed by a merge.
void BlockRemove(Control* control, Block* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    RemoveFreeBlock(control, block, fl, sl);
}

void BlockInsert(Control* control, Block* block)
{
    int fl, sl;
    MappingInsert(BlockSize(block), &fl, &sl);
    InsertFreeBlock(control, block, fl, sl);
}

// The remainder needs 8 bytes for its size word and at least 24 of payload, together
// sizeof(Block). A block of 48 asked for 24 stays whole, since 48 < 56.
inline bool CanSplit(const Block* block, size_t size) { return BlockSize(block) >= sizeof(Block) + size; }

// Cuts the block after size bytes of payload; the remainder becomes a free block.
Block* Split(Block* block, size_t size)
{
    Block* remaining = (Block*)((char*)PointerFromBlock(block) + size - kBlockOverhead);
    // Assigning the whole word also clears both flags; the callers set the previous-free flag as
    // they need it. Splitting 1000 at 104 leaves 1000 - 112 = 888.
    remaining->size = BlockSize(block) - (size + kBlockOverhead);
    SetBlockSize(block, size);
    MarkFree(remaining);
    return remaining;
}

Block* Absorb(Block* previous, Block* block)
{
    // Adding a multiple of 8 leaves the flags of previous intact. The absorbed block's size word
    // becomes payload, hence the extra 8 bytes.
    previous->size += BlockSize(block) + kBlockOverhead;
    LinkNext(previous);
    return previous;
}

Block* MergePrevious(Control* control, Block* block)
{
    // The flag must be tested first, because prevPhysical is user data while the previous block is
    // in use.
    if (IsPrevFree(block))
    {
        Block* previous = block->prevPhysical;
        BlockRemove(control, previous);
        block = Absorb(previous, block);
    }
    return block;
}

Block* MergeNext(Control* control, Block* block)
{
    Block* next = NextPhysical(block);
    // The sentinel is marked used, so a merge cannot run past the end of the pool.
    if (IsFree(next))
    {
        BlockRemove(control, next);
        block = Absorb(block, next);
    }
    return block;
}

void TrimFree(Control* control, Block* block, size_t size)
{
    if (CanSplit(block, size))
    {
        Block* remaining = Split(block, size);
        LinkNext(block);
        // The front part is still free at this point; MarkUsed in PrepareUsed clears this flag
        // again. No merge is needed, as a free block has no free neighbour.
        SetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

void TrimUsed(Control* control, Block* block, size_t size)
{
    if (CanSplit(block, size))
    {
        Block* remaining = Split(block, size);
        SetPrevUsed(remaining);
        // Here the cut-off tail may touch a free block, since the block being trimmed was in use,
        // and the two must be joined before listing.
        remaining = MergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

Block* LocateFree(Control* control, size_t size)
{
    int fl, sl;
    MappingSearch(size, &fl, &sl);
    // Rounding up a request just under 4 GiB can reach 2^32, which maps to level 25, one past the
    // arrays.
    if (fl >= kFirstLevelCount)
        return nullptr;
    Block* block = SearchSuitableBlock(control, &fl, &sl);
    if (block == nullptr || block == &control->nullBlock)
        return nullptr;
    RemoveFreeBlock(control, block, fl, sl);
    return block;
}

void* PrepareUsed(Control* control, Block* block, size_t size)
{
    TrimFree(control, block, size);
    MarkUsed(block);
    return PointerFromBlock(block);
}

// The heaps above the kit poison their free memory under AddressSanitizer; a library
// copy would be checked against that, so payloads move with a plain loop.
__attribute__((noinline, optimize("no-tree-loop-distribute-patterns")))
void CopyPayload(void* destination, const void* source, size_t size)
{
    size_t* to = (size_t*)destination;
    const size_t* from = (const size_t*)source;
    // Copies whole words only, so size has to be a multiple of 8. The attribute keeps GCC from
    // replacing the loop with a memcpy call.
    for (size_t i = 0; i < size / sizeof(size_t); ++i)
        to[i] = from[i];
}

// Starting one word early puts the size word right after the control structure and the first
// payload 8 bytes later, which keeps payloads aligned.
Block* FirstBlock(Control* control) { return (Block*)((char*)control + sizeof(Control) - kBlockOverhead); }
}

tlsf_t tlsf_create(void* memory, size_t bytes)
{
    if (memory == nullptr || ((uintptr_t)memory % kAlign) != 0)
        return nullptr;
    if (bytes < kTlsfMinimumPoolSize)
    {
        printf("tlsf_create: Pool size must be at least %d bytes.\n", (int)kTlsfMinimumPoolSize);
        return nullptr;
    }

    Control* control = (Control*)memory;
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    control->firstLevelBitmap = 0;
    for (int fl = 0; fl < kFirstLevelCount; ++fl)
    {
        control->secondLevelBitmap[fl] = 0;
        for (int sl = 0; sl < kSecondLevelCount; ++sl)
            control->blocks[fl][sl] = &control->nullBlock;
    }

    // The two words set aside are the size words of the first block and of the sentinel.
    size_t poolBytes = AlignDown(bytes - sizeof(Control) - 2 * kBlockOverhead, kAlign);
    // A block of 2^32 bytes would map past the last level, so the pool stops 8 bytes short and any
    // memory beyond it stays unused.
    if (poolBytes >= kMaxBlockSize)
        poolBytes = kMaxBlockSize - kAlign;

    // The first block's previous-block link overlaps the control structure's last word; it
    // is never written because nothing lies before the first block.
    Block* block = FirstBlock(control);
    block->size = poolBytes;
    SetFree(block);
    SetPrevUsed(block);
    BlockInsert(control, block);

    // A zero-sized used block closes the pool so that merging stops there.
    Block* sentinel = LinkNext(block);
    sentinel->size = 0;
    SetUsed(sentinel);
    SetPrevFree(sentinel);
    return control;
}

void tlsf_destroy(tlsf_t)
{
}

void* tlsf_malloc(tlsf_t tlsf, size_t size)
{
    Control* control = (Control*)tlsf;
    size_t adjusted = AdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;
    Block* block = LocateFree(control, adjusted);
    if (block == nullptr)
        return nullptr;
    return PrepareUsed(control, block, adjusted);
}

void tlsf_free(tlsf_t tlsf, void* pointer)
{
    if (pointer == nullptr)
        return;
    Control* control = (Control*)tlsf;
    Block* block = BlockFromPointer(pointer);
    MarkFree(block);
    // Merging comes before insertion because the class depends on the final size.
    block = MergePrevious(control, block);
    block = MergeNext(control, block);
    BlockInsert(control, block);
}

void* tlsf_realloc(tlsf_t tlsf, void* pointer, size_t size)
{
    Control* control = (Control*)tlsf;
    if (pointer == nullptr)
        return tlsf_malloc(tlsf, size);
    if (size == 0)
    {
        tlsf_free(tlsf, pointer);
        return nullptr;
    }

    size_t adjusted = AdjustRequestSize(size);
    if (adjusted == 0)
        return nullptr;

    Block* block = BlockFromPointer(pointer);
    Block* next = NextPhysical(block);
    size_t current = BlockSize(block);
    // Taking over the neighbour also gains its size word: 104 in use with 200 free behind gives
    // 312.
    size_t combined = current + BlockSize(next) + kBlockOverhead;

    // Moves only when growing in place is impossible. The new block is obtained before the old one
    // is freed, so a failure leaves the old data untouched.
    if (adjusted > current && (!IsFree(next) || adjusted > combined))
    {
        void* moved = tlsf_malloc(tlsf, size);
        if (moved != nullptr)
        {
            CopyPayload(moved, pointer, current < size ? current : AlignUp(size, kAlign));
            tlsf_free(tlsf, pointer);
        }
        return moved;
    }

    if (adjusted > current)
    {
        MergeNext(control, block);
        // The block after the absorbed neighbour still has its previous-free flag set, and this
        // clears it. TrimUsed then returns what is not needed: growing to 152 out of 312 frees a
        // tail of 152.
        MarkUsed(block);
    }
    TrimUsed(control, block, adjusted);
    return pointer;
}

int tlsf_check(tlsf_t tlsf)
{
    Control* control = (Control*)tlsf;
    int faults = 0;
    for (int fl = 0; fl < kFirstLevelCount; ++fl)
    {
        bool firstBit = (control->firstLevelBitmap & (1u << fl)) != 0;
        if (firstBit != (control->secondLevelBitmap[fl] != 0))
            ++faults;
        for (int sl = 0; sl < kSecondLevelCount; ++sl)
        {
            bool secondBit = (control->secondLevelBitmap[fl] & (1u << sl)) != 0;
            Block* block = control->blocks[fl][sl];
            if (secondBit != (block != &control->nullBlock))
                ++faults;
            // Every listed block must be free, have a used block before it, be linked back from
            // its successor and sit in the class of its size.
            for (; block != &control->nullBlock; block = block->nextFree)
            {
                int blockFl, blockSl;
                MappingInsert(BlockSize(block), &blockFl, &blockSl);
                if (!IsFree(block) || IsPrevFree(block) || BlockSize(block) < kMinBlockSize)
                    ++faults;
                Block* after = NextPhysical(block);
                if (IsFree(after) || !IsPrevFree(after) || after->prevPhysical != block)
                    ++faults;
                if (blockFl != fl || blockSl != sl)
                    ++faults;
            }
        }
    }

    // Physical order: no two free neighbours, and every block's previous-free bit tells the truth.
    bool previousFree = false;
    for (Block* block = FirstBlock(control); ; block = NextPhysical(block))
    {
        // Comes before the end test so that the sentinel's flag is checked as well.
        if (IsPrevFree(block) != previousFree)
            ++faults;
        if (IsLast(block))
            break;
        if (previousFree && IsFree(block))
            ++faults;
        previousFree = IsFree(block);
    }
    return faults;
}

void tlsf_walk(tlsf_t tlsf, tlsf_walker walker, void* user)
{
    // The header is read again after the walker returns, so a walker that frees or resizes blocks
    // could send the walk through stale headers.
    for (Block* block = FirstBlock((Control*)tlsf); !IsLast(block); block = NextPhysical(block))
        walker(PointerFromBlock(block), BlockSize(block), IsFree(block) ? 0 : 1, user);
}

size_t tlsf_block_size(const void* pointer)
{
    // Can exceed the requested size, through rounding or because a tail too small to split off
    // stayed with the block.
    return pointer != nullptr ? BlockSize(BlockFromPointer(pointer)) : 0;
}
