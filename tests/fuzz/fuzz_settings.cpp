// Fuzz target for data objects stored in the settings file: the input is the user's settings
// file, from which an object (numbers, texts, a rich text, a file, an expression, a nested
// object and a list) is read item by item, then written as a record.
//
// Only the settings file's own reading API is used; the file lives in a private folder.
#include "InputFile.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "QXRegistry.h"
#include "RegistryStore.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

extern TQXDataClass DC_FZ_SET;
DataItem gItems[] = {
    {"A", QX_BOOL, 0, 0, 0, true, nullptr},
    {"W", QX_WORD, 0, 0, 0, true, nullptr},
    {"I", QX_INT64, 0, 0, 0, true, nullptr},
    {"D", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"S", QX_STRING, 0, 0, 0, true, nullptr},
    {"P", QX_ARRAY, QX_DOUBLE, 3, 0, true, nullptr},
    {"R", QX_RICHTEXT, 0, 0, 0, true, nullptr},
    {"F", QX_FILE, 0, 0, 0, true, nullptr},
    {"E", QX_EXPRESSION, 0, 0, 0, true, nullptr},
    {"N", QX_DATAOBJECT, &DC_FZ_SET, 0, 0, true, nullptr},
    {"L", QX_LIST, &DC_FZ_SET, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_FZ_SET("DC_FZ_SET", 1, gItems);

// The settings file of this process: a private folder named by VALMERO_REGISTRY_DIR.
std::string SettingsFile()
{
    static const std::string file = [] {
        setenv("VALMERO_REGISTRY_DIR", FuzzFolder().c_str(), 1);
        RegisterQXDataObject();
        RegisterQXList();
        TQXDataClass::RegisterDataClass(&DC_FZ_SET);
        return os::RegistryStore::HiveFile(os::RegHive::CurrentUser);
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string file = SettingsFile();
    FILE *f = std::fopen(file.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        TQXDataClassObject object(&DC_FZ_SET);
        object.ReadFromRegistry(HKEY_CURRENT_USER, TQXString("Software\\Fuzz"));
        TMemoryStream record;
        object.Write(record);
        record.SetPosition(0);
        TQXDataClassObject back;
        back.Read(record);
    } catch (const Exception &) {
    }
    return 0;
}
