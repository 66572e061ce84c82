#include "TestSupport.h"

#include "Streams.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

std::string HexBytes(const std::string &hex)
{
    std::string out;
    int nibble = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if (c == ' ' || c == '\n' || c == '\t') continue;
        else throw std::invalid_argument("bad hex image");
        if (nibble < 0) {
            nibble = v;
        } else {
            out += static_cast<char>(nibble << 4 | v);
            nibble = -1;
        }
    }
    if (nibble >= 0)
        throw std::invalid_argument("odd hex image");
    return out;
}

std::string ToHex(const void *data, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    const auto *p = static_cast<const unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i) {
        if (i)
            out += ' ';
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string ToHex(const std::string &bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

std::string StreamBytes(TMemoryStream &stream)
{
    return std::string(stream.Memory(), static_cast<std::size_t>(stream.Size()));
}

void FillStream(TMemoryStream &stream, const std::string &bytes)
{
    stream.Clear();
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream.SetPosition(0);
}

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "valmero-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

EnvGuard::EnvGuard(const char *name, const char *value) : FName(name)
{
    if (const char *old = std::getenv(name))
        FOld = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

EnvGuard::~EnvGuard()
{
    if (FOld)
        setenv(FName.c_str(), FOld->c_str(), 1);
    else
        unsetenv(FName.c_str());
}

}  // namespace testsupport
