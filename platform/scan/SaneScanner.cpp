/*
 * Scans through SANE, whose functions are loaded at run time into one table shared by all scanner
 * objects. Open must succeed first; until then Devices gives an empty list and Acquire an error.
 * Acquire opens the device, sets the mode and then the resolution, and lets Read pass each block
 * to a FrameAssembler. Once the device is open, the scan is cancelled and the device closed
 * whatever the outcome. The picture is taken out after a complete scan only.
 */
#include "Scanner.h"

#include "LateLibrary.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstring>

namespace scan
{
namespace
{

// SANE and its backends are opened when a scan is first asked for, not at start
#define VALMERO_SANE_FUNCTIONS(X)                                                                  \
    X(sane_init) X(sane_exit) X(sane_get_devices) X(sane_open) X(sane_close) X(sane_get_option_descriptor) \
    X(sane_control_option) X(sane_get_parameters) X(sane_start) X(sane_read) X(sane_cancel) X(sane_strstatus)
// The SANE functions are called as members of this table, so a newly used one has to be added to
// the list above.
VALMERO_LATE_TABLE(TSaneLibrary, VALMERO_SANE_FUNCTIONS, "libsane.so.1")

// The table; its functions may be called once OpenSane() succeeded.
TSaneLibrary &Sane()
{
    static TSaneLibrary library;
    return library;
}

std::string Text(const char *text)
{
    // A std::string cannot be built from a null pointer, which becomes "" here.
    return text ? text : "";
}

// The option of that name when it is active and can be set; 0 when there is none.
SANE_Int FindOption(SANE_Handle handle, const char *name, const SANE_Option_Descriptor *&found)
{
    // Option 0 holds the number of options, so the search starts at 1 and 0 is free to mean "not
    // found". A null descriptor marks the end.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor *desc = Sane().sane_get_option_descriptor(handle, i);
        if (!desc)
            return 0;
        // The name may be null, so it is tested before strcmp. An inactive or read-only option of
        // the right name is passed over and the search goes on.
        if (desc->name && std::strcmp(desc->name, name) == 0 && SANE_OPTION_IS_ACTIVE(desc->cap) &&
            SANE_OPTION_IS_SETTABLE(desc->cap)) {
            found = desc;
            return i;
        }
    }
}

// Sets the scan mode when the device offers it; devices without it keep their own.
void SetMode(SANE_Handle handle, const char *mode)
{
    const SANE_Option_Descriptor *desc = nullptr;
    const SANE_Int option = FindOption(handle, SANE_NAME_SCAN_MODE, desc);
    if (!option || desc->type != SANE_TYPE_STRING || desc->size <= 0)
        return;
    if (desc->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        bool offered = false;
        for (const SANE_String_Const *entry = desc->constraint.string_list; *entry; ++entry)
            offered = offered || std::strcmp(*entry, mode) == 0;
        if (!offered)
            return;
    }
    // The device may access desc->size bytes, so the buffer has that size however short the mode
    // is. Copying at most one byte less keeps the final zero.
    std::vector<char> value(static_cast<std::size_t>(desc->size), '\0');
    std::strncpy(value.data(), mode, value.size() - 1);
    // The status is not looked at. If the device refuses, it keeps its mode, and the format of
    // each frame, not the mode asked for, decides how the bytes are read.
    Sane().sane_control_option(handle, option, SANE_ACTION_SET_VALUE, value.data(), nullptr);
}

// Asks for the resolution (the device may round it) and answers the one it will use.
int32_t SetResolution(SANE_Handle handle, int32_t dpi)
{
    const SANE_Option_Descriptor *desc = nullptr;
    const SANE_Int option = FindOption(handle, SANE_NAME_SCAN_RESOLUTION, desc);
    // Without a usable option the requested value is returned, and the picture is then labelled
    // with it.
    if (!option || desc->size < static_cast<SANE_Int>(sizeof(SANE_Word)))
        return dpi;
    SANE_Word value = 0;
    // A fixed-point option holds the value times 65536, so 300 dpi is sent as 19660800.
    if (desc->type == SANE_TYPE_INT)
        value = dpi;
    else if (desc->type == SANE_TYPE_FIXED)
        value = SANE_FIX(dpi);
    else
        return dpi;
    // The value is read back after setting, so the picture is labelled with what the device
    // reports and not with what was asked.
    Sane().sane_control_option(handle, option, SANE_ACTION_SET_VALUE, &value, nullptr);
    if (Sane().sane_control_option(handle, option, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return dpi;
    // Rounds to the nearest whole number, as a fixed-point 299.9999 would be cut to 299 by a plain
    // cast.
    return desc->type == SANE_TYPE_INT ? value : static_cast<int32_t>(std::lround(SANE_UNFIX(value)));
}

FrameKind KindOf(SANE_Frame frame)
{
    switch (frame) {
    case SANE_FRAME_RGB:
        return FrameKind::Rgb;
    case SANE_FRAME_RED:
        return FrameKind::Red;
    case SANE_FRAME_GREEN:
        return FrameKind::Green;
    case SANE_FRAME_BLUE:
        return FrameKind::Blue;
    // Any other frame type is read as gray, one sample per pixel.
    default:
        return FrameKind::Gray;
    }
}

class SaneScanner : public IScanner
{
  public:
    ~SaneScanner() override
    {
        // sane_exit is called only by an object whose own sane_init succeeded.
        if (FOpen)
            Sane().sane_exit();
    }

    bool Open() override
    {
        if (!FOpen) {
            SANE_Int version = 0;
            // The library is loaded before sane_init is reached through the table. A failed
            // attempt leaves FOpen false, so a later call tries again, while calls after a success
            // do nothing.
            FOpen = Sane().Open() && Sane().sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        }
        return FOpen;
    }

    std::vector<DeviceInfo> Devices() override
    {
        std::vector<DeviceInfo> devices;
        const SANE_Device **list = nullptr;
        // Network scanners count too: many office devices are reached only that way.
        if (!FOpen || Sane().sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
            return devices;
        // The list ends with a null pointer and belongs to SANE, which may replace it on the next
        // query, so the texts are copied.
        for (; *list; ++list)
            devices.push_back({Text((*list)->name), Text((*list)->vendor), Text((*list)->model), Text((*list)->type)});
        return devices;
    }

    Result Acquire(const std::string &device, const Request &request) override
    {
        Result result;
        SANE_Handle handle = nullptr;
        if (!FOpen) {
            result.Error = "scanner interface not open";
            return result;
        }
        // A failed sane_open gives no handle, so there is nothing to cancel or close on this way
        // out.
        if (SANE_Status status = Sane().sane_open(device.c_str(), &handle); status != SANE_STATUS_GOOD) {
            result.State = Status::DeviceFailed;
            result.Error = Text(Sane().sane_strstatus(status));
            return result;
        }
        SetMode(handle, request.Colour ? SANE_VALUE_SCAN_MODE_COLOR : SANE_VALUE_SCAN_MODE_GRAY);
        // Setting one option may change others in SANE, so the resolution is set and read back
        // after the mode.
        const int32_t dpi = SetResolution(handle, request.Dpi);
        FrameAssembler frames(request.MaxSide, request.MaxBytes);
        result.State = Read(handle, frames, request.Cancel, result.Error);
        // Ends the scan whatever happened; the device is free again afterwards.
        Sane().sane_cancel(handle);
        Sane().sane_close(handle);
        // After a failed or cancelled scan, the rows received so far are discarded together with
        // frames.
        if (result.State == Status::Ok) {
            result.Image = frames.Take();
            result.Image.DpiX = result.Image.DpiY = dpi;
        }
        return result;
    }

  private:
    static Status Read(SANE_Handle handle, FrameAssembler &frames, const std::atomic<bool> *cancel, std::string &error)
    {
        // A null pointer means that the caller offers no way to cancel.
        const auto cancelled = [cancel] { return cancel && cancel->load(); };
        std::vector<SANE_Byte> buffer(64 * 1024);
        // Each pass reads one frame. A device that sends red, green and blue separately goes round
        // three times, with last_frame set on the third.
        for (;;) {
            if (cancelled())
                return Status::Cancelled;
            SANE_Status status = Sane().sane_start(handle);
            SANE_Parameters p{};
            // SANE guarantees exact parameters only once the frame has started, so they are asked
            // for after each sane_start.
            if (status == SANE_STATUS_GOOD)
                status = Sane().sane_get_parameters(handle, &p);
            if (status == SANE_STATUS_CANCELLED)
                return Status::Cancelled;
            if (status != SANE_STATUS_GOOD) {
                error = Text(Sane().sane_strstatus(status));
                return Status::Failed;
            }
            const FrameFormat format{KindOf(p.format), p.depth, p.bytes_per_line, p.pixels_per_line, p.lines};
            if (!frames.Begin(format, error))
                return Status::Failed;
            for (;;) {
                // the caller's sane_cancel ends the device's side
                if (cancelled())
                    return Status::Cancelled;
                // The cancel flag is looked at between blocks, so a read that waits for the device
                // delays the reaction until it returns.
                SANE_Int length = 0;
                status = Sane().sane_read(handle, buffer.data(), static_cast<SANE_Int>(buffer.size()), &length);
                // The end of data closes this frame only; last_frame below tells whether the scan
                // is complete.
                if (status == SANE_STATUS_EOF)
                    break;
                if (status == SANE_STATUS_CANCELLED)
                    return Status::Cancelled;
                if (status != SANE_STATUS_GOOD) {
                    error = Text(Sane().sane_strstatus(status));
                    return Status::Failed;
                }
                // length may be less than the buffer, even 0, and need not end at a line's end;
                // Add keeps the rest for the next block.
                if (!frames.Add(buffer.data(), static_cast<std::size_t>(length), error))
                    return Status::Failed;
            }
            if (!frames.End(error))
                return Status::Failed;
            if (p.last_frame)
                return Status::Ok;
        }
    }

    bool FOpen = false;
};

} // namespace

// The scanner comes back unopened, so the caller has to call Open before anything else.
std::unique_ptr<IScanner> CreateSaneScanner()
{
    return std::make_unique<SaneScanner>();
}

} // namespace scan
