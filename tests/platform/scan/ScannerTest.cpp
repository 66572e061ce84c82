// Scanning: frames of every kind SANE delivers turned into RGB within limits, and the SANE
// layer against SANE's own "test" backend in a private configuration (no hardware).
#include "Scanner.h"

#include "SaneTestBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using scan::FrameAssembler;
using scan::FrameFormat;
using scan::FrameKind;

// Rgb holds the rows one after another, three bytes a pixel and no padding between lines: in a
// picture two pixels wide, pixel (1, 1) starts at (1 * 2 + 1) * 3 = 9. Nothing here checks x and
// y, so they must lie inside the picture.
std::vector<uint8_t> Pixel(const scan::Picture &p, int x, int y)
{
    const auto *at = &p.Rgb[static_cast<std::size_t>((y * p.Width + x) * 3)];
    return {at[0], at[1], at[2]};
}

TEST(ScanFrameTest, EveryFrameKindBecomesRgb)
{
    // The low byte 0xff tells dropping from rounding: 0x12ff has to become 0x12, where rounding
    // would give 0x13.
    const uint16_t deep[2] = {0x12ff, 0xab00}; // host order, as SANE sends them
    std::vector<uint8_t> deepBytes(4);
    // Copying the samples as they lie in memory keeps the case valid on machines of either byte
    // order.
    std::memcpy(deepBytes.data(), deep, 4);
    struct Case {
        const char *Name;
        // In order: kind, bits a sample, bytes a line, pixels a line, lines. "gray 8" announces 3
        // bytes for 2 pixels, so its last byte, 99, is padding that must not reach the picture.
        FrameFormat Format;
        std::vector<uint8_t> Bytes;
        std::vector<uint8_t> First, Second; // the first two pixels of the first line
    } cases[] = {
        {"gray 8", {FrameKind::Gray, 8, 3, 2, 1}, {10, 200, 99}, {10, 10, 10}, {200, 200, 200}},
        {"gray 16", {FrameKind::Gray, 16, 4, 2, 1}, deepBytes, {0x12, 0x12, 0x12}, {0xab, 0xab, 0xab}},
        {"gray 1: a set bit is black", {FrameKind::Gray, 1, 1, 2, 1}, {0x80}, {0, 0, 0}, {255, 255, 255}},
        {"rgb 8", {FrameKind::Rgb, 8, 6, 2, 1}, {1, 2, 3, 4, 5, 6}, {1, 2, 3}, {4, 5, 6}},
    };
    for (const Case &c : cases) {
        // The first limit is on the pixels of a side, the second on the bytes of the finished RGB
        // picture.
        FrameAssembler frames(100, 1 << 20);
        std::string error;
        ASSERT_TRUE(frames.Begin(c.Format, error)) << c.Name << error;
        ASSERT_TRUE(frames.Add(c.Bytes.data(), c.Bytes.size(), error)) << c.Name;
        ASSERT_TRUE(frames.End(error)) << c.Name;
        const scan::Picture p = frames.Take();
        // The size is asserted before Pixel indexes into the data; with a smaller picture the
        // reads below would run past its end.
        ASSERT_EQ(p.Width, 2) << c.Name;
        ASSERT_EQ(p.Height, 1) << c.Name;
        EXPECT_EQ(Pixel(p, 0, 0), c.First) << c.Name;
        EXPECT_EQ(Pixel(p, 1, 0), c.Second) << c.Name;
    }
}

TEST(ScanFrameTest, ThreePassFramesInPiecesAndUnknownLineCount)
{
    FrameAssembler frames(100, 1 << 20);
    std::string error;
    // Each pass carries one colour of the whole picture, so Take comes only after the third End.
    const FrameKind kinds[] = {FrameKind::Red, FrameKind::Green, FrameKind::Blue};
    for (int f = 0; f < 3; ++f) {
        // A line count of -1 means unknown: the height has to come from the data. Five bytes at
        // two a line make two whole lines.
        ASSERT_TRUE(frames.Begin({kinds[f], 8, 2, 2, -1}, error)) << error;
        // Two lines and a half, in pieces that cut across lines; the half line is dropped.
        const uint8_t bytes[] = {uint8_t(10 * f + 1), uint8_t(10 * f + 2), uint8_t(10 * f + 3), uint8_t(10 * f + 4), 7};
        // This piece ends inside the first line, so the assembler has to carry the odd byte over
        // to the next Add.
        ASSERT_TRUE(frames.Add(bytes, 1, error));
        ASSERT_TRUE(frames.Add(bytes + 1, 4, error));
        ASSERT_TRUE(frames.End(error));
    }
    const scan::Picture p = frames.Take();
    ASSERT_EQ(p.Height, 2);
    // Pass f sends 10 * f + 1 for this pixel: 1, 11 and 21. Pixel (1, 1) is the fourth byte of
    // each pass, hence 4, 14 and 24.
    EXPECT_EQ(Pixel(p, 0, 0), (std::vector<uint8_t>{1, 11, 21}));
    EXPECT_EQ(Pixel(p, 1, 1), (std::vector<uint8_t>{4, 14, 24}));
}

TEST(ScanFrameTest, RefusesWhatCannotBeUsedOrPassesTheLimits)
{
    std::string error;
    const std::vector<uint8_t> line(30, 0);
    {
        // One assembler takes all five refusals and then a good frame, so a refused Begin must
        // leave it usable.
        FrameAssembler frames(10, 1 << 20);
        EXPECT_FALSE(frames.Begin({FrameKind::Gray, 8, 11, 11, 1}, error)); // too wide
        EXPECT_FALSE(frames.Begin({FrameKind::Gray, 8, 5, 5, 11}, error));  // too many lines announced
        // Five RGB pixels at 8 bits need 15 bytes, and the line announces 5.
        EXPECT_FALSE(frames.Begin({FrameKind::Rgb, 8, 5, 5, 1}, error));    // line shorter than its pixels
        EXPECT_FALSE(frames.Begin({FrameKind::Gray, 4, 5, 5, 1}, error));   // no such depth
        // One bit a sample is taken for gray only.
        EXPECT_FALSE(frames.Begin({FrameKind::Rgb, 1, 5, 5, 1}, error));
        // An unknown line count stops at the side limit while the lines arrive.
        ASSERT_TRUE(frames.Begin({FrameKind::Gray, 8, 3, 3, -1}, error));
        // Thirty bytes at three a line are ten lines, exactly the side limit; the next three bytes
        // would be the eleventh line.
        EXPECT_TRUE(frames.Add(line.data(), 30, error));
        EXPECT_FALSE(frames.Add(line.data(), 3, error));
    }
    {
        // The limit counts RGB bytes, not those received: each gray line of 10 bytes grows to 30.
        // Three lines make 90, the fourth reaches 120 and is still taken, the fifth would make
        // 150.
        FrameAssembler frames(1000, 3 * 10 * 4); // four lines of ten pixels
        ASSERT_TRUE(frames.Begin({FrameKind::Gray, 8, 10, 10, -1}, error));
        EXPECT_TRUE(frames.Add(line.data(), 30, error));
        EXPECT_TRUE(frames.Add(line.data(), 10, error));
        EXPECT_FALSE(frames.Add(line.data(), 10, error));
    }
    {
        FrameAssembler frames(100, 1 << 20);
        ASSERT_TRUE(frames.Begin({FrameKind::Gray, 8, 10, 10, -1}, error));
        // Half a line is no error yet, as the rest could still come; only End can tell that no
        // whole line arrived.
        EXPECT_TRUE(frames.Add(line.data(), 5, error));
        EXPECT_FALSE(frames.End(error)); // not one whole line
    }
}

// LeakSanitizer looks this function up by its exact name, which is why it has C linkage and stands
// outside the anonymous namespace.
extern "C" const char *__lsan_default_suppressions()
{
    return testsupport::kSaneTestLeak;
}

// A private SANE configuration that knows only the "test" backend. SANE reads the
// configuration folder's name once per process, so every test rewrites the same folder.
class SaneTestBackend : public testing::Test
{
  protected:
    // The folder is made on the first call and shared by the whole process. If it cannot be made
    // the name stays empty, which Configure reports.
    static const std::string &Dir()
    {
        static const std::string dir = [] {
            // mkdtemp writes the real name over the six X in place, so afterwards the pattern is
            // the path.
            std::string pattern = std::string(testing::TempDir()) + "sane-XXXXXX";
            if (!mkdtemp(pattern.data()))
                return std::string();
            // GoogleTest takes ownership of the environment and runs its TearDown after the last
            // test, when no scanner needs the folder any more.
            testing::AddGlobalTestEnvironment(new RemoveAtEnd(pattern));
            testsupport::KeepSaneTestBackendLoaded();
            return pattern;
        }();
        return dir;
    }
    struct RemoveAtEnd : testing::Environment {
        explicit RemoveAtEnd(std::string dir) : Dir(std::move(dir)) {}
        // rmdir removes only an empty folder, so it relies on the fixture's TearDown having
        // deleted both files. A new configuration file has to be deleted there too.
        void TearDown() override { rmdir(Dir.c_str()); }
        std::string Dir;
    };
    // Call it before creating a scanner, and with no earlier one alive. The streams are
    // temporaries, closed at the end of their statements, so the files are complete when SANE
    // reads them.
    void Configure(const std::string &dll, const std::string &testConf)
    {
        ASSERT_FALSE(Dir().empty());
        std::ofstream(Dir() + "/dll.conf") << dll;
        std::ofstream(Dir() + "/test.conf") << testConf;
        setenv("SANE_CONFIG_DIR", Dir().c_str(), 1);
    }
    void TearDown() override
    {
        std::remove((Dir() + "/dll.conf").c_str());
        std::remove((Dir() + "/test.conf").c_str());
    }
};

TEST_F(SaneTestBackend, ListsTheTestDevicesAndScansInColour)
{
    // The device's own default is gray, so colour in the picture cannot come from the
    // configuration's mode.
    Configure("test\n", "number_of_devices 2\nmode Gray\ntest-picture \"Color pattern\"\nbr_x 40.0\nbr_y 20.0\n");
    auto scanner = scan::CreateSaneScanner();
    ASSERT_TRUE(scanner->Open());
    const auto devices = scanner->Devices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].Name, "test:0");
    EXPECT_EQ(devices[1].Name, "test:1");

    scan::Request request;
    // 127 dpi are exactly 5 pixels a millimetre (127 / 25.4), which keeps the expected sizes
    // whole.
    request.Dpi = 127; // 40 x 20 mm are 200 x 100 pixels
    const scan::Result result = scanner->Acquire(devices[0].Name, request);
    ASSERT_EQ(result.State, scan::Status::Ok) << result.Error;
    EXPECT_EQ(result.Image.DpiX, 127);
    EXPECT_NEAR(result.Image.Width, 200, 1);
    EXPECT_NEAR(result.Image.Height, 100, 1);
    ASSERT_EQ(result.Image.Rgb.size(), std::size_t(result.Image.Width) * result.Image.Height * 3);
    // A colour pattern: some pixel is neither gray nor black.
    bool colour = false;
    for (std::size_t i = 0; i + 2 < result.Image.Rgb.size() && !colour; i += 3)
        colour = result.Image.Rgb[i] != result.Image.Rgb[i + 1] || result.Image.Rgb[i + 1] != result.Image.Rgb[i + 2];
    EXPECT_TRUE(colour);

    // Within the limits only.
    request.MaxSide = 50;
    // The limit of 50 is below both sides of the 200 x 100 picture: the scan is refused, not
    // cropped or scaled down.
    EXPECT_EQ(scanner->Acquire(devices[0].Name, request).State, scan::Status::Failed);
    // Only test:0 and test:1 are configured. An unknown device has a status of its own, apart from
    // a scan that failed.
    EXPECT_EQ(scanner->Acquire("test:7", scan::Request()).State, scan::Status::DeviceFailed);
}

// A scan on a thread of its own, cancelled from this one while the device delivers; the device
// scans again afterwards.
TEST_F(SaneTestBackend, CancelledFromAnotherThread)
{
    // a slow delivery: large, in small reads
    Configure("test\n", "number_of_devices 1\ntest-picture \"Color pattern\"\nbr_x 200.0\nbr_y 200.0\n"
                        "read-limit true\nread-limit-size 64\nread-delay true\nread-delay-duration 1000\n");
    auto scanner = scan::CreateSaneScanner();
    ASSERT_TRUE(scanner->Open());
    const auto devices = scanner->Devices();
    ASSERT_EQ(devices.size(), 1u);
    std::atomic<bool> cancel{false};
    scan::Request request;
    // At 300 dpi 200 mm are about 2362 pixels a side, handed over 64 bytes at a time, so the scan
    // is far from done when the cancel comes.
    request.Dpi = 300;
    // The request keeps only a pointer, so the flag must outlive every Acquire that uses this
    // request.
    request.Cancel = &cancel;
    std::atomic<bool> started{false};
    // A plain object is enough here: the worker alone writes it, and it is read only after join.
    scan::Result result;
    std::thread worker([&] {
        started = true;
        result = scanner->Acquire(devices[0].Name, request);
    });
    while (!started)
        std::this_thread::yield();
    // started is set just before Acquire is called, so this pause lets the scan itself get going.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cancel = true;
    worker.join();
    EXPECT_EQ(result.State, scan::Status::Cancelled) << result.Error;
    EXPECT_TRUE(result.Image.Rgb.empty());

    // The old scanner has to go first; by assignment alone the new one would be created while the
    // old still existed.
    scanner.reset();
    Configure("test\n", "number_of_devices 1\ntest-picture \"Color pattern\"\nbr_x 20.0\nbr_y 20.0\n");
    scanner = scan::CreateSaneScanner();
    ASSERT_TRUE(scanner->Open());
    request.Dpi = 127;
    // The request still points to this flag; left true, it would cancel the second scan as well.
    cancel = false;
    const scan::Result again = scanner->Acquire(scanner->Devices().at(0).Name, request);
    ASSERT_EQ(again.State, scan::Status::Ok) << again.Error;
    EXPECT_NEAR(again.Image.Width, 100, 1);
}

TEST_F(SaneTestBackend, ThreePassScanAndNoDevices)
{
    Configure("test\n", "number_of_devices 1\nthree-pass true\ntest-picture \"Color pattern\"\nbr_x 20.0\nbr_y 20.0\n");
    {
        // The block destroys this scanner before the configuration is rewritten below.
        auto scanner = scan::CreateSaneScanner();
        ASSERT_TRUE(scanner->Open());
        const auto devices = scanner->Devices();
        ASSERT_EQ(devices.size(), 1u);
        scan::Request request;
        request.Dpi = 127;
        const scan::Result result = scanner->Acquire(devices[0].Name, request);
        ASSERT_EQ(result.State, scan::Status::Ok) << result.Error;
        EXPECT_NEAR(result.Image.Width, 100, 1);
    }
    // An empty dll.conf names no backend. That is no error: Open succeeds and the device list is
    // empty.
    Configure("", "");
    auto scanner = scan::CreateSaneScanner();
    ASSERT_TRUE(scanner->Open());
    EXPECT_TRUE(scanner->Devices().empty());
}

} // namespace
