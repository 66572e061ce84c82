/*
 * Gives tests byte and hex conversion, whole-file and whole-stream access, scoped guards, and a
 * way to kill a second run of the test program. Both guards act in the constructor and undo it in
 * the destructor, so a test needs no cleanup of its own. The child run executes the current binary
 * again and learns that the child is ready from a file in a folder both processes know.
 */
#include "TestSupport.h"

#include "Streams.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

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
        // The first digit of a pair waits in nibble, where -1 means none: "4A" gives 4 << 4 | 10 =
        // 0x4A. Blanks are skipped above, so they may even split a pair.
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
    // Unsigned bytes keep the index p[i] >> 4 within 0 to 15; a negative char would index before
    // the table.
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
    // mkdtemp replaces the X's in place, so tmpl names the real folder only after this call.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload does not throw on a failed removal, which must not leave a
    // destructor.
    std::filesystem::remove_all(FPath, ec);
}

std::string ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

EnvGuard::EnvGuard(const char *name, const char *value) : FName(name)
{
    // The old value is copied before setenv, which may invalidate the pointer. FOld stays empty
    // for an unset variable, which differs from one set to "".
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

std::string RunChildUntilReadyAndKill(const std::string &test, const std::string &variable,
                                      const std::filesystem::path &dir, std::chrono::milliseconds wait,
                                      std::chrono::milliseconds delay)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return "the test program's own path cannot be read";
    // readlink adds no terminator; the size passed to it left room for this one.
    self[n] = 0;
    // Everything the child needs is built before fork: after it, only execve.
    std::string filter = "--gtest_filter=" + test;
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::vector<char *> argv{self, filter.data(), disabled.data(), nullptr};
    std::string marker = variable + "=" + dir.string();
    std::vector<char *> envp;
    for (char **e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(marker.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return "fork failed";
    if (pid == 0) {
        execve(self, argv.data(), envp.data());
        // _exit skips the exit handlers and stream buffers copied from the parent. The child then
        // counts as ended by itself.
        _exit(127);
    }
    const std::filesystem::path ready = dir / "ready";
    const auto limit = std::chrono::steady_clock::now() + wait;
    while (!std::filesystem::exists(ready) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A signal sent to a child that has already exited changes nothing, so its normal exit status
    // shows up here.
    if (!WIFSIGNALED(status))
        return "the child ended by itself";
    if (!std::filesystem::exists(ready))
        return "the child never got ready";
    return {};
}

}  // namespace testsupport
