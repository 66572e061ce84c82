/*
 * Computes a SHA-1 digest incrementally. Update counts the message bits and collects bytes in a
 * 64-byte buffer, and Transform folds each full block into the five state words; HashFile only
 * feeds Update from a file. Final pads through the same Update path, so the length must be saved
 * before padding starts, then writes the state to the digest and wipes the rest. GetHash and
 * ReportHash read only that digest, which stays zero from Reset until Final.
 */
#include "SHA1.h"

#include "QXString.h"
#include "System.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// bits must lie in 1 to 31: a count of 0 would shift right by 32, which is undefined for a 32-bit
// value. The callers use 1, 5 and 30.
inline uint32_t Rol(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// Builds the word byte by byte, so the result is the same on any host byte order and p needs no
// alignment.
inline uint32_t LoadBE(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

inline void StoreBE(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

}  // namespace

CSHA1::CSHA1()
{
    Reset();
}

CSHA1::~CSHA1()
{
    Reset();
}

void CSHA1::Reset()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xEFCDAB89;
    m_state[2] = 0x98BADCFE;
    m_state[3] = 0x10325476;
    m_state[4] = 0xC3D2E1F0;
    m_count[0] = m_count[1] = 0;
    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_digest, 0, sizeof m_digest);
}

// The schedule lives in a 16-word ring: word i+16 replaces word i as soon as it is computed.
void CSHA1::Transform(const uint8_t *block)
{
    uint32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = LoadBE(block + 4 * i);

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3], e = m_state[4];

// The offsets 13, 8 and 2 are i-3, i-8 and i-14 modulo 16. For i = 16 it combines w[13], w[8],
// w[2] and w[0] and stores the result in w[0]. It assigns, so each step may expand it only once
// and in ascending order of i.
#define SHA1_W(i) (w[(i) & 15] = Rol(w[((i) + 13) & 15] ^ w[((i) + 8) & 15] ^ w[((i) + 2) & 15] ^ w[(i) & 15], 1))
// Only e and b change; the usual shift of all five variables is replaced by renaming the arguments
// in the next step. The sum must come first because f needs b before its rotation.
#define SHA1_STEP(f, k, wi, a, b, c, d, e)       \
    e += Rol(a, 5) + (f) + (k) + (wi);           \
    b = Rol(b, 30);
#define SHA1_F0(b, c, d) (((b) & ((c) ^ (d))) ^ (d))
#define SHA1_F1(b, c, d) ((b) ^ (c) ^ (d))
// Majority of the three bits. The plus acts as an or: a bit set in b & c is clear in b ^ c, so no
// carry can arise.
#define SHA1_F2(b, c, d) (((b) & (c)) + ((d) & ((b) ^ (c))))
#define SHA1_R0(a, b, c, d, e, i) SHA1_STEP(SHA1_F0(b, c, d), 0x5A827999, w[i], a, b, c, d, e)
#define SHA1_R1(a, b, c, d, e, i) SHA1_STEP(SHA1_F0(b, c, d), 0x5A827999, SHA1_W(i), a, b, c, d, e)
#define SHA1_R2(a, b, c, d, e, i) SHA1_STEP(SHA1_F1(b, c, d), 0x6ED9EBA1, SHA1_W(i), a, b, c, d, e)
#define SHA1_R3(a, b, c, d, e, i) SHA1_STEP(SHA1_F2(b, c, d), 0x8F1BBCDC, SHA1_W(i), a, b, c, d, e)
#define SHA1_R4(a, b, c, d, e, i) SHA1_STEP(SHA1_F1(b, c, d), 0xCA62C1D6, SHA1_W(i), a, b, c, d, e)
// Each step passes the names rotated by one, so after five steps every variable has its first role
// again.
#define SHA1_FIVE(R, i)          \
    R(a, b, c, d, e, (i));       \
    R(e, a, b, c, d, (i) + 1);   \
    R(d, e, a, b, c, (i) + 2);   \
    R(c, d, e, a, b, (i) + 3);   \
    R(b, c, d, e, a, (i) + 4);

    // Steps 0 to 15 use the loaded words directly; from step 16 on SHA1_W expands the schedule.
    // All 80 steps are sixteen full rotations, so a to e match m_state[0] to m_state[4] again
    // below.
    SHA1_FIVE(SHA1_R0, 0)
    SHA1_FIVE(SHA1_R0, 5)
    SHA1_FIVE(SHA1_R0, 10)
    SHA1_R0(a, b, c, d, e, 15)
    SHA1_R1(e, a, b, c, d, 16)
    SHA1_R1(d, e, a, b, c, 17)
    SHA1_R1(c, d, e, a, b, 18)
    SHA1_R1(b, c, d, e, a, 19)
    SHA1_FIVE(SHA1_R2, 20)
    SHA1_FIVE(SHA1_R2, 25)
    SHA1_FIVE(SHA1_R2, 30)
    SHA1_FIVE(SHA1_R2, 35)
    SHA1_FIVE(SHA1_R3, 40)
    SHA1_FIVE(SHA1_R3, 45)
    SHA1_FIVE(SHA1_R3, 50)
    SHA1_FIVE(SHA1_R3, 55)
    SHA1_FIVE(SHA1_R4, 60)
    SHA1_FIVE(SHA1_R4, 65)
    SHA1_FIVE(SHA1_R4, 70)
    SHA1_FIVE(SHA1_R4, 75)

#undef SHA1_FIVE
#undef SHA1_R4
#undef SHA1_R3
#undef SHA1_R2
#undef SHA1_R1
#undef SHA1_R0
#undef SHA1_F2
#undef SHA1_F1
#undef SHA1_F0
#undef SHA1_STEP
#undef SHA1_W

    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
    m_state[4] += e;
}

void CSHA1::Update(const uint8_t *data, uint32_t length)
{
    if (length == 0)
        return;
    // Must be taken before m_count changes: bits / 8 modulo 64 is the fill of m_buffer.
    uint32_t used = (m_count[0] >> 3) & 63;
    const uint32_t bitsLow = length << 3;
    m_count[0] += bitsLow;
    // A sum smaller than its addend has wrapped, so one is carried. The three bits lost by length
    // << 3 are added below: 2^29 bytes give bitsLow 0 and a high word of 1.
    if (m_count[0] < bitsLow)
        ++m_count[1];
    m_count[1] += length >> 29;

    uint32_t i = 0;
    // With used = 60 and length = 10, four bytes complete the buffer, it is transformed, and the
    // other six start the next one. Later full blocks are hashed straight from data without
    // copying.
    if (used + length >= 64) {
        i = 64 - used;
        std::memcpy(m_buffer + used, data, i);
        Transform(m_buffer);
        for (; i + 63 < length; i += 64)
            Transform(data + i);
        used = 0;
    }
    std::memcpy(m_buffer + used, data + i, length - i);
}

bool CSHA1::HashFile(const char *fileName)
{
    if (!fileName)
        return false;
    const std::string path = QXToUtf8(TQXString(fileName));
    os::FileHandle file(os::System().Open(path, O_RDONLY, 0));
    if (!file)
        return false;
    uint8_t block[8000];
    for (;;) {
        const ssize_t n = os::System().Read(file.Get(), block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file gives true, a read error false; blocks read before the error have already
        // gone into the state.
        if (n <= 0)
            return n == 0;
        Update(block, static_cast<uint32_t>(n));
    }
}

void CSHA1::Final()
{
    // Saved first, since the padding goes through Update and would change m_count.
    uint8_t length[8];
    StoreBE(length, m_count[1]);
    StoreBE(length + 4, m_count[0]);

    static const uint8_t padding[64] = {0x80};
    const uint32_t used = (m_count[0] >> 3) & 63;
    // Pads to 56 bytes modulo 64, so the eight length bytes complete the last block. With used =
    // 55 one byte is added; with 56 there is no room left for the length, so 64 are added and a
    // further block results.
    Update(padding, used < 56 ? 56 - used : 120 - used);
    Update(length, 8);

    for (int i = 0; i < 5; ++i)
        StoreBE(m_digest + 4 * i, m_state[i]);

    std::memset(m_buffer, 0, sizeof m_buffer);
    std::memset(m_state, 0, sizeof m_state);
    m_count[0] = m_count[1] = 0;
}

void CSHA1::GetHash(uint8_t *hash) const
{
    std::memcpy(hash, m_digest, sizeof m_digest);
}

void CSHA1::ReportHash(char *report, uint8_t reportType) const
{
    if (!report)
        return;
    char *out = report + std::strlen(report);
    switch (reportType) {
    case REPORT_HEX:
        // A blank precedes bytes 4, 8, 12 and 16, which gives 44 characters.
        for (int i = 0; i < 20; ++i)
            out += std::sprintf(out, i > 0 && i % 4 == 0 ? " %02X" : "%02X", m_digest[i]);
        break;
    case REPORT_DIGIT:
        for (int i = 0; i < 20; ++i)
            out += std::sprintf(out, i > 0 ? " %u" : "%u", unsigned(m_digest[i]));
        break;
    case REPORT_HEX_SHORT:
        for (int i = 0; i < 20; ++i)
            out += std::sprintf(out, "%02X", m_digest[i]);
        break;
    default:
        std::strcpy(report, "Error: Unknown report type!");
        break;
    }
}
