#pragma once
// xorshift-128 over four 32-bit words: the generator behind the script API's random numbers
// and the cloths' random acceleration, each with its own state.

#include <cstdint>

class Rand
{
public:
    explicit Rand(uint32_t seed = 0) { SetSeed(seed); }

    // x = seed, and each further word is the previous one times 1812433253 plus 1.
    void SetSeed(uint32_t seed)
    {
        m_X = seed;
        m_Y = m_X * 1812433253U + 1;
        m_Z = m_Y * 1812433253U + 1;
        m_W = m_Z * 1812433253U + 1;
    }

    // One xorshift-128 step; the draw is the new w.
    uint32_t Get()
    {
        uint32_t t = m_X ^ (m_X << 11);
        m_X = m_Y;
        m_Y = m_Z;
        m_Z = m_W;
        m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
        return m_W;
    }

    // The low 23 bits of a draw over 2^23 - 1: both 0 and 1 can come out.
    float GetFloat() { return static_cast<float>(Get() & 0x7FFFFF) * (1.0f / 8388607.0f); }

private:
    uint32_t m_X, m_Y, m_Z, m_W;
};
