// Fuzz target for a picture file loaded into a slot of a photo page: the first byte picks the
// layout, the second the file's extension, the rest is the file. It goes through the slot's
// decoder, its conversion (normalised, named .jpg) and its size limit, as the user's choice
// of a file does.
//
// A crash, a hang, a stored picture that cannot be read back or differs from the one shown,
// or an item changed by a refused file is a finding. Replaying one input: give
// ASAN_OPTIONS=detect_leaks=0 (threads of the Qt platform).
#include "InputFile.h"
#include "PhotoLayouts.h"
#include "PhotoSlot.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXMessageSink.h"
#include "QXPictureModel.h"
#include "RPForm.h"
#include "volby.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

extern "C" const char *__lsan_default_suppressions()
{
    // the widgets' font caches of Qt are left at exit
    return "leak:libfontconfig\nleak:libfreetype\nleak:libQt6Gui\nleak:libharfbuzz\n";
}

namespace
{

DataItem gSlotItems[] = {{"Soubor1", QX_FILE, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_FZ_SLOT("DC_FZ_SLOT", 1, gSlotItems);

class TSlotForm : public TQXForm
{
  public:
    TSlotForm() { Panel = new TQXImage(this, ""); }
    TQXImage *Panel;
};

std::string gFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_FZ_SLOT);
    // the refusals' messages would only fill the log
    SetQXMessageSink([](const TQXString &, const TQXString &, unsigned) { return IDOK; });
    gFolder = FuzzFolder();
    // the options the slots read go before the data classes they are made of
    std::atexit([] { FreeOptions(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const TPhotoLayout *layout = PhotoLayoutOfKind(1 + data[0] % 9);
    if (!layout)
        return 0;
    static const char *const kNames[] = {"foto.jpg", "foto.png", "foto.tif", "foto.bmp", "foto.gif", "foto.xyz"};
    const std::string path = gFolder + "/" + kNames[data[1] % (sizeof kNames / sizeof kNames[0])];
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data) + 2, std::streamsize(size - 2));
    }
    std::unique_ptr<TQXDataClassObject> object(TQXDataClassObject::CreateDCO(&DC_FZ_SLOT));
    SetNextFormData(object.get(), nullptr);
    std::unique_ptr<TSlotForm> form(CreateForm<TSlotForm>());
    TQXImage &panel = *form->Panel;
    SetUpPhotoSlot(panel, *layout, layout->Slots[0]);
    const bool loaded = panel.LoadFromFile(QString::fromStdString(path));
    TQXFile *item = object->GetFile("Soubor1");
    if (!loaded) {
        if (item && !item->IsEmpty())
            std::abort();
        return 0;
    }
    if (!item || item->IsEmpty())
        std::abort();
    const QImage shown = panel.Picture();
    if (shown.isNull() || shown.width() > MaxPictureSide || shown.height() > MaxPictureSide)
        std::abort();
    // what the slot stored is a picture of the shown size under a name its reader takes
    const QImage stored = DecodeStoredPicture(
        QByteArray(item->GetFile().Memory(), qsizetype(item->GetFile().Size())), TQXString(item->GetName()));
    if (stored.size() != shown.size())
        std::abort();
    return 0;
}
