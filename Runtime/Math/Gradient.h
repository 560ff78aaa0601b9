#pragma once
// The colour gradient value of particle systems and scripts: up to 8 colour keys and up
// to 8 alpha keys over 0 to 1, times kept on a 0 to 65535 scale. Key i holds the colour of
// colour key i in its red, green and blue bytes and the alpha of alpha key i in its alpha
// byte. CollectKeyTimes merges both key lists into one table of times and packed colours
// that particles evaluate with integer steps.
//
// The stored form ("GradientNEW") needs the math types' stored forms: include
// Runtime/Core/Transfer/SerializeTraitsMath.h before transferring a gradient.

#include <cstdint>

#include "Runtime/Math/Color.h"

// What Gradient::CollectKeyTimes fills.
struct MergedGradientTable
{
    // Red in the lowest byte, then green, blue, alpha in the highest.
    uint32_t colors[16];
    // 0 to 65535, ascending.
    uint32_t times[16];
    // Entry i (from 1): 16777216 / (times[i] - times[i - 1], at least 1) + 1. Entry 0 is
    // not set.
    uint32_t stepFactors[16];
    uint32_t count;
};

struct Gradient
{
    static constexpr int kMaxKeys = 8;

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;

    // Two colour and two alpha keys, opaque white at 0 and at 1.
    Gradient();
    ~Gradient() = default;

    // Both key counts within kMaxKeys.
    bool HasValidKeyCounts() const { return m_NumColorKeys <= kMaxKeys && m_NumAlphaKeys <= kMaxKeys; }

    // Fills table from the keys in use. A gradient claiming more than kMaxKeys keys of a
    // kind is refused: the table is left empty (count 0) and the answer is false. With
    // fewer than two colour keys every colour is white; with fewer than two alpha keys the
    // alpha follows the colour keys' alpha bytes.
    static bool CollectKeyTimes(const Gradient& gradient, MergedGradientTable& table);

    static const char* GetTypeString() { return "GradientNEW"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template <class TransferFunction>
void Gradient::Transfer(TransferFunction& transfer)
{
    static const char* const keyNames[kMaxKeys] = {"key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7"};
    static const char* const colorTimeNames[kMaxKeys] = {"ctime0", "ctime1", "ctime2", "ctime3",
                                                         "ctime4", "ctime5", "ctime6", "ctime7"};
    static const char* const alphaTimeNames[kMaxKeys] = {"atime0", "atime1", "atime2", "atime3",
                                                         "atime4", "atime5", "atime6", "atime7"};
    const uint32_t kHidden = 1;
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_Keys[i], keyNames[i], kHidden);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_ColorTimes[i], colorTimeNames[i], kHidden);
    for (int i = 0; i < kMaxKeys; ++i)
        transfer.Transfer(m_AlphaTimes[i], alphaTimeNames[i], kHidden);
    transfer.Transfer(m_NumColorKeys, "m_NumColorKeys", kHidden);
    transfer.Transfer(m_NumAlphaKeys, "m_NumAlphaKeys", kHidden);
    transfer.Align();
    // The stored form has room for 8 keys of each kind; a larger count comes from a
    // damaged stream and would index past the keys, so the gradient read is refused.
    if constexpr (TransferFunction::kIsReading)
    {
        if (!HasValidKeyCounts())
            *this = Gradient();
    }
}
