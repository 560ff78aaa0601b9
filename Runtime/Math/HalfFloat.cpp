#include "Runtime/Math/HalfFloat.h"

void BuildFloatToHalfTable(FloatToHalfTable& table)
{
    for (int exponent = 0; exponent < 256; ++exponent)
    {
        int i = exponent - 127;
        if (i < -24)
        {
            // Below the smallest half: zero, keeping the sign.
            table.base[exponent] = 0;
            table.shift[exponent] = 24;
        }
        else if (i < -14)
        {
            // Subnormal halves: the implicit leading one lands at its place and the
            // mantissa follows it.
            table.base[exponent] = (uint16_t)(1024 >> (-14 - i));
            table.shift[exponent] = (uint8_t)(-1 - i);
        }
        else if (i > 15)
        {
            // Too large: infinity. Infinities and not-a-number keep their top mantissa bits,
            // so a not-a-number stays one.
            table.base[exponent] = 0x7C00;
            table.shift[exponent] = i < 128 ? 24 : 13;
        }
        else
        {
            table.base[exponent] = (uint16_t)((i + 15) * 1024);
            table.shift[exponent] = 13;
        }
    }
    table.built = 1;
}
