// The registry file parser on damaged input: no crash, and what it reads survives a rewrite.
#include "RegistryStore.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    os::RegHiveData hive;
    os::ParseHive(std::string(reinterpret_cast<const char *>(data), size), hive);
    const std::string once = os::FormatHive(hive);
    os::RegHiveData again;
    size_t damaged = 0;
    os::ParseHive(once, again, &damaged);
    if (damaged != 0 || os::FormatHive(again) != once)
        std::abort();
    return 0;
}
