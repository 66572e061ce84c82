// Helpers shared by the test executables.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class TMemoryStream;

namespace testsupport {

// Bytes from a hex image such as "03 00 00 00 61 62 63" (blanks and line breaks ignored).
std::string HexBytes(const std::string &hex);
// Upper-case hex image of bytes, one blank between bytes.
std::string ToHex(const std::string &bytes);
std::string ToHex(const void *data, std::size_t size);
// The whole content of a file ("" when it cannot be read).
std::string ReadFileBytes(const std::string &path);
// Writes the bytes as the whole file (a fixture; tests check their own writes).
void WriteFileBytes(const std::string &path, const std::string &bytes);
// The whole content of a memory stream.
std::string StreamBytes(TMemoryStream &stream);
// A memory stream holding the bytes, positioned at 0.
void FillStream(TMemoryStream &stream, const std::string &bytes);

// A fresh private folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &Path() const { return FPath; }
    std::string operator/(const std::string &name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

// Sets an environment variable (null: unsets it) while it lives, then puts the old value back.
class EnvGuard {
public:
    EnvGuard(const char *name, const char *value);
    ~EnvGuard();
    EnvGuard(const EnvGuard &) = delete;
    EnvGuard &operator=(const EnvGuard &) = delete;

private:
    std::string FName;
    std::optional<std::string> FOld;
};

// Runs this test program again with only the disabled test `test` (as "Suite.DISABLED_Name") and
// the environment variable `variable`=dir, waits until the child has written dir/ready (at most
// `wait`), lets `delay` pass and kills it with SIGKILL. An empty result: the child was killed
// after it was ready; otherwise what went wrong.
std::string RunChildUntilReadyAndKill(const std::string &test, const std::string &variable,
                                      const std::filesystem::path &dir,
                                      std::chrono::milliseconds wait = std::chrono::seconds(120),
                                      std::chrono::milliseconds delay = std::chrono::milliseconds(0));

}  // namespace testsupport
