#ifndef DOUBLE_BITS_H
#define DOUBLE_BITS_H

#include <cstdint>
#include <cstring>

// The bit pattern of a double: compared so, NaN equals itself and -0 differs from +0.
inline std::uint64_t bits_of(double x)
{
    std::uint64_t u = 0;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

inline double from_bits(std::uint64_t u)
{
    double x = 0.0;
    std::memcpy(&x, &u, sizeof x);
    return x;
}

#endif
