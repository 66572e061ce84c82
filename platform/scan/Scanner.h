// Scanning: the small interface the picture panel's scan command uses, and its
// implementation on SANE. A scan delivers one picture as 8-bit RGB rows with the
// resolution the device really used; pictures beyond the caller's limits are refused
// while they are read, before they grow further.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scan
{

struct DeviceInfo {
    std::string Name; // what Acquire takes
    std::string Vendor, Model, Type;
};

struct Request {
    int32_t Dpi = 150;
    bool Colour = true;
    // Limits of the picture read (the picture panel's decoding limits).
    int32_t MaxSide = 20000;
    int64_t MaxBytes = 64ll * 1024 * 1024;
    // Set from another thread while Acquire runs: the scan ends as Cancelled.
    const std::atomic<bool> *Cancel = nullptr;
};

struct Picture {
    int32_t Width = 0, Height = 0;
    int32_t DpiX = 0, DpiY = 0;
    std::vector<uint8_t> Rgb; // Width * Height * 3 bytes, rows top down
};

// DeviceFailed: the device could not be opened; Failed: the scan broke off.
enum class Status { Ok, Cancelled, DeviceFailed, Failed };

struct Result {
    Status State = Status::Failed;
    std::string Error; // the device's own words, for the log
    Picture Image;
};

class IScanner
{
  public:
    virtual ~IScanner() = default;
    // Open and Devices on one thread; Acquire may run on another (one scan at a time).
    // False when the scanner interface cannot be opened at all.
    virtual bool Open() = 0;
    virtual std::vector<DeviceInfo> Devices() = 0;
    virtual Result Acquire(const std::string &device, const Request &request) = 0;
};

// The SANE implementation; its configuration follows SANE's own (SANE_CONFIG_DIR).
std::unique_ptr<IScanner> CreateSaneScanner();

// ---- turning the device's frames into RGB (plain code, tested without a device) --------

enum class FrameKind { Gray, Rgb, Red, Green, Blue };

struct FrameFormat {
    FrameKind Kind = FrameKind::Gray;
    int32_t Depth = 8;         // bits per sample: 1, 8 or 16
    int32_t BytesPerLine = 0;
    int32_t PixelsPerLine = 0;
    int32_t Lines = -1;        // -1: not known before the end
};

// Collects the frames of one picture; false (and the reason) when a frame cannot be used
// or the picture would pass the limits.
class FrameAssembler
{
  public:
    FrameAssembler(int32_t maxSide, int64_t maxBytes) : FMaxSide(maxSide), FMaxBytes(maxBytes) {}
    bool Begin(const FrameFormat &format, std::string &error);
    // Bytes of the current frame as they arrive; any split.
    bool Add(const uint8_t *data, std::size_t size, std::string &error);
    // Ends the current frame: only whole lines count.
    bool End(std::string &error);
    Picture Take();

  private:
    bool Grow(int32_t lines, std::string &error);

    int32_t FMaxSide;
    int64_t FMaxBytes;
    FrameFormat FFormat;
    std::vector<uint8_t> FLine; // the current line's bytes so far
    int32_t FLinesDone = 0;     // lines of the current frame done
    Picture FPicture;
};

} // namespace scan
