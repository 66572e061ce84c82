// SHA-1 message digest (FIPS 180-1) over bytes given in pieces or over a whole file.
#pragma once

#include <cstdint>

// One computation: Reset, any number of Update calls (or HashFile), Final, then GetHash or
// ReportHash. Final wipes the working state, so a new computation needs Reset first.
class CSHA1 {
public:
    // ReportHash forms.
    enum : uint8_t {
        REPORT_HEX = 0,        // "XXXXXXXX XXXXXXXX ..." five blank-separated groups of eight digits
        REPORT_DIGIT = 1,      // the twenty bytes in decimal, blank-separated
        REPORT_HEX_SHORT = 2,  // forty digits without separators
    };

    CSHA1();
    ~CSHA1();
    CSHA1(const CSHA1 &) = delete;
    CSHA1 &operator=(const CSHA1 &) = delete;

    void Reset();
    void Update(const uint8_t *data, uint32_t length);
    // Feeds the whole file (a Windows-1250 path, as every path of the library) in blocks of
    // 8000 bytes; false when the name is null or the file cannot be opened. Neither resets
    // before nor finishes after.
    bool HashFile(const char *fileName);
    void Final();

    void GetHash(uint8_t *hash) const;
    // Appends the digest as text to the NUL-terminated buffer (callers pass 256 bytes); an
    // unknown type overwrites the buffer with "Error: Unknown report type!".
    void ReportHash(char *report, uint8_t reportType = REPORT_HEX) const;

private:
    void Transform(const uint8_t *block);

    uint32_t m_state[5];
    uint32_t m_count[2];  // message length in bits: low, high
    uint8_t m_buffer[64];
    uint8_t m_digest[20];
};
