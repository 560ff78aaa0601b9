/*
 * Holds sixteen bytes, zero until set, and hands them one at a time to the transfer object.
 */
#pragma once
// Sixteen bytes of a hash, stored as sixteen "UInt8" fields "bytes[0]" to "bytes[15]".

#include <cstdint>

struct Hash128
{
    uint8_t bytes[16] = {};

    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The order here must follow the array, since bytes[i] is transferred under kNames[i]; a
        // swapped name would label the wrong byte.
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};
