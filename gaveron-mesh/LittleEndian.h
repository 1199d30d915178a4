#pragma once
// Little-endian fields of the binary formats (STL, GLB, PLY), whatever the machine's own order.
#include <cstdint>
#include <cstring>

inline char* putUint16(char* at, std::uint16_t value) {
    at[0] = static_cast<char>(value & 0xff);
    at[1] = static_cast<char>(value >> 8);
    return at + 2;
}

inline char* putUint32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return at + 4;
}

inline char* putFloat(char* at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return putUint32(at, bits);
}

// Each coordinate rounded to the nearest float.
template <typename Vector>
char* putFloat3(char* at, const Vector& v) {
    at = putFloat(at, static_cast<float>(v.x));
    at = putFloat(at, static_cast<float>(v.y));
    return putFloat(at, static_cast<float>(v.z));
}
