// Fuzz target for the data-object record reader.
//
// The first byte picks the reader (Read, ReadUnknownEx, ReadUnknown, SkipItem), the rest is
// the stream. Damaged input must end in a library exception; a record that was read must
// write again and read back to the same bytes.
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

extern TQXDataClass DC_FZ;
DataItem gItems[] = {
    {"A", QX_BOOL, 0, 0, 0, true, nullptr},
    {"W", QX_WORD, 0, 0, 0, true, nullptr},
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {"D", QX_ARRAY, QX_DOUBLE, 4, 0, true, nullptr},
    {"T", QX_ARRAY, QX_STRING, 2, 0, true, nullptr},
    {"N", QX_DATAOBJECT, &DC_FZ, 0, 0, true, nullptr},
    {"L", QX_LIST, &DC_FZ, 0, 0, true, nullptr},
    {"E", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"F", QX_FILE, 0, 0, 0, true, nullptr},
    {"R", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"B", QX_BASIC, 0, 0, 0, true, nullptr},
    {"U", QX_BUNDLE, "TQXDataClassObject", 0, 0, true, nullptr},
    {"Q", QX_QWORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_FZ("DC_FZ", 2, gItems);

std::string Written(const TQXDataObject &object)
{
    TMemoryStream out;
    object.Write(out);
    return std::string(out.Memory(), static_cast<std::size_t>(out.Size()));
}

// What was read writes again, and that reads back to the very same bytes.
void CheckRoundTrip(const TQXDataClassObject &object)
{
    const std::string first = Written(object);
    TMemoryStream again;
    again.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
    again.SetPosition(0);
    TQXDataClassObject back;
    back.Read(again);
    if (Written(back) != first || again.Position() != again.Size())
        __builtin_trap();
}

void ReadWith(uint8_t selector, TStream &s)
{
    switch (selector % 4) {
    case 0: {
        TQXDataClassObject o;
        o.Read(s);
        CheckRoundTrip(o);
        break;
    }
    case 1: {
        TQXDataClassObject o;
        o.ReadUnknownEx(s);
        break;
    }
    case 2: {
        std::unique_ptr<TQXDataClassObject> o(TQXDataClassObject::ReadUnknown(s, 1));
        break;
    }
    default: {
        uint8_t type = 0;
        if (s.Read(&type, 1) == 1) {
            TQXDataClassObject o;
            o.SkipItem(s, type);
        }
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_FZ);
    TMemoryStream s;
    s.WriteBuffer(data + 1, static_cast<int64_t>(size - 1));
    s.SetPosition(0);
    try {
        ReadWith(data[0], s);
    } catch (const Exception &) {
        // Refused input: the expected outcome for damaged bytes.
    }
    return 0;
}
