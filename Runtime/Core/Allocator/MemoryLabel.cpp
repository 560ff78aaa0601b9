/*
 * Turns a label into its printed name through a table expanded from the same list as the label
 * constants, so the indexes match.
 */
#include "Runtime/Core/Allocator/MemoryLabel.h"

namespace
{
const char* const kMemoryLabelNames[kMemLabelCount] = {
#define ORMEL_MEMORY_LABEL_NAME(name) #name,
    ORMEL_MEMORY_LABELS(ORMEL_MEMORY_LABEL_NAME)
#undef ORMEL_MEMORY_LABEL_NAME
};
}

const char* GetMemoryLabelName(MemoryLabel label)
{
    return label < kMemLabelCount ? kMemoryLabelNames[label] : "Custom";
}
