// Texts that share one value of the standard library's string hash, as a hostile file can
// hold them: the library's 64-bit hash (a Murmur hash with a fixed seed) can be undone block
// by block, so for any first eight bytes there are eight more that bring the hash to a chosen
// state. Ids for the tests and benchmarks of lookups by ids that come from outside.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The bytes an XML text can carry unescaped that a Windows-1250 text keeps as they are.
inline std::string XmlWindows1250Bytes()
{
    std::string bytes;
    for (int c = 0x21; c < 0x7F; ++c)
        if (std::string("<>&\"'").find(static_cast<char>(c)) == std::string::npos)
            bytes += static_cast<char>(c);
    for (int c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD)  // the soft hyphen
            bytes += static_cast<char>(c);
    return bytes;
}

// count texts of 16 bytes, every byte one of allowed, all of one std::hash value; fewer (or
// none) when the library's hash is not the one undone here (the caller checks the count).
inline std::vector<std::string> CollidingTexts(size_t count, const std::string &allowed)
{
    constexpr uint64_t kMul = (uint64_t(0xc6a4a793) << 32) + 0x5bd1e995;
    constexpr uint64_t kSeed = 0xc70f6907;
    uint64_t inverse = kMul;  // of kMul modulo 2^64, by Newton's steps
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - kMul * inverse;
    const auto shiftMix = [](uint64_t v) { return v ^ (v >> 47); };
    const uint64_t start = kSeed ^ (16 * kMul);
    const uint64_t target = 0x0123456789ABCDEFull;
    bool ok[256] = {};
    for (const unsigned char c : allowed)
        ok[c] = true;
    std::vector<std::string> out;
    for (uint64_t n = 0; out.size() < count && n < 1000 * count + 100000; ++n) {
        char first[8];
        for (uint64_t i = 0, m = n; i < 8; ++i, m /= allowed.size())
            first[i] = allowed[m % allowed.size()];
        uint64_t block = 0;
        std::memcpy(&block, first, 8);
        const uint64_t state = (start ^ (shiftMix(block * kMul) * kMul)) * kMul;
        const uint64_t mixed = state ^ (target * inverse);
        const uint64_t second = shiftMix(mixed * inverse) * inverse;
        char bytes[8];
        std::memcpy(bytes, &second, 8);
        bool fits = true;
        for (const char c : bytes)
            fits = fits && ok[static_cast<unsigned char>(c)];
        if (fits)
            out.push_back(std::string(first, 8) + std::string(bytes, 8));
    }
    const std::hash<std::string> hash;
    for (const std::string &text : out)
        if (hash(text) != hash(out.front()))
            return {};
    return out;
}

}  // namespace testsupport
