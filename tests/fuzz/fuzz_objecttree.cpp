// Fuzz target that builds trees of data objects instead of bytes: the input is a program of
// building steps (set a value, add a list or bundle element, an empty object, a nested
// object, a Basic value, go down into an element or back up). Every tree that can be built
// must write, read back and write the same bytes again: a tree the program can save it must
// be able to open.
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

extern TQXDataClass DC_FT;
DataItem gItems[] = {
    {"A", QX_BOOL, 0, 0, 0, true, nullptr},
    {"W", QX_WORD, 0, 0, 0, true, nullptr},
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {"D", QX_ARRAY, QX_DOUBLE, 3, 0, true, nullptr},
    {"N", QX_DATAOBJECT, &DC_FT, 0, 0, true, nullptr},
    {"L", QX_LIST, &DC_FT, 0, 0, true, nullptr},
    {"U", QX_BUNDLE, "TQXDataClassObject", 0, 0, true, nullptr},
    {"B", QX_BASIC, 0, 0, 0, true, nullptr},
    {"T", QX_DOUBLE, 0, 0, 0, false, nullptr},
    {},
};
TQXDataClass DC_FT("DC_FT", 1, gItems);
DataItem gSmallItems[] = {
    {"Q", QX_QWORD, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_FT_SMALL("DC_FT_SMALL", 3, gSmallItems);

std::string Written(const TQXDataObject &object)
{
    TMemoryStream out;
    object.Write(out);
    return std::string(out.Memory(), static_cast<size_t>(out.Size()));
}

// A new element: of the tree's class, of another class, or empty (no class).
TQXDataClassObject *NewObject(uint8_t kind)
{
    switch (kind % 3) {
    case 0: return new TQXDataClassObject(&DC_FT);
    case 1: return new TQXDataClassObject(&DC_FT_SMALL);
    default: return new TQXDataClassObject();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        RegisterQXDataObject();
        RegisterQXList();
        TQXDataClass::RegisterDataClass(&DC_FT);
        TQXDataClass::RegisterDataClass(&DC_FT_SMALL);
        return true;
    }();
    (void)ready;
    TQXDataClassObject root(&DC_FT);
    // Basic items do not own what SetBasic gives them: the tree's Basic values live here.
    std::vector<std::unique_ptr<TQXDataClassObject>> basics;
    std::vector<TQXDataClassObject *> path{&root};
    for (size_t i = 0; i + 1 < size && basics.size() < 64; i += 2) {
        TQXDataClassObject &at = *path.back();
        const uint8_t op = data[i];
        const uint8_t arg = data[i + 1];
        if (at.IsEmpty() || at.GetDataClass() != &DC_FT) {
            path.pop_back();
            if (path.empty())
                break;
            continue;
        }
        switch (op % 10) {
        case 0: at.SetBool("A", arg & 1); break;
        case 1: at.SetWord("W", arg); break;
        case 2: at.SetString("S", TQXString(std::string(arg % 8, char('a' + arg % 26)).c_str())); break;
        case 3: at.SetDouble("D", arg / 7.0, arg % 3); break;
        case 4: at.SetDataObject("N", NewObject(arg)); break;
        case 5: at.GetList("L")->Insert(NewObject(arg)); break;
        case 6: at.GetBundle("U")->Insert(NewObject(arg)); break;
        case 7:
            basics.emplace_back(NewObject(arg));
            at.SetBasic("B", basics.back().get());
            break;
        case 8: {
            // Down into the nested object or a list element.
            TQXList *list = (arg & 1) ? at.GetList("L") : at.GetBundle("U");
            TQXDataObject *next = (arg & 2) || !list || list->GetSize() == 0
                                      ? at.GetDataObject("N")
                                      : dynamic_cast<TQXDataObject *>(list->GetItem(arg % list->GetSize()));
            if (auto *object = dynamic_cast<TQXDataClassObject *>(next); object && path.size() < 20)
                path.push_back(object);
            break;
        }
        default:
            if (path.size() > 1)
                path.pop_back();
            break;
        }
    }
    const std::string first = Written(root);
    try {
        TMemoryStream in;
        in.WriteBuffer(first.data(), static_cast<int64_t>(first.size()));
        in.SetPosition(0);
        TQXDataClassObject back;
        back.Read(in);
        if (in.Position() != in.Size() || Written(back) != first)
            std::abort();
    } catch (const Exception &) {
        // A tree the program built and saved must open again.
        std::abort();
    }
    return 0;
}
