// Fuzz target for a picture file loaded into a photo page's slot: the first byte picks the
// layout and the file's type, the rest is the file. The slot decodes it (formats and limits),
// converts it (normalised, named ".jpg"), shrinks it to its limit at the options' resolution
// with Lanczos-3 and stores it as JPEG in the sheet's file item.
//
// A crash, a hang, a stored picture beyond the slot's limit or stored bytes that are no JPEG
// is a finding. Replaying one input: give ASAN_OPTIONS=detect_leaks=0 (threads of the Qt platform).
#include "PhotoLayouts.h"
#include "PhotoSlot.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXPictureModel.h"
#include "RPForm.h"
#include "volby.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\n";
}

namespace {

DataItem gSlotItems[] = {Stored("Soubor1", QX_FILE), {}};
TQXDataClass DC_FUZZ_SHEET("DC_FUZZ_SHEET", 1, gSlotItems);

class TSlotForm : public TQXForm {
public:
    TSlotForm()
    {
        Panel = new TQXImage(this, "");
        Panel->setGeometry(0, 0, 300, 200);
    }
    TQXImage *Panel;
};

QTemporaryDir *Folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    static QTemporaryDir folder;
    Folder = &folder;
    RegisterQXDataObject();
    TQXDataClass::RegisterDataClass(&DC_FUZZ_SHEET);
    // the slots read "DPI" and "Kvalita JPEG"; the options go before their classes at the end
    GetOptionsGroup(OG_PROGRAM);
    std::atexit(&FreeOptions);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *const kNames[] = {"foto.jpg", "foto.png", "foto.tif", "foto.bmp", "foto.gif"};
    const std::vector<TPhotoLayout> &layouts = PhotoLayouts();
    const TPhotoLayout &layout = layouts[data[0] % layouts.size()];
    const char *name = kNames[(data[0] / layouts.size()) % (sizeof kNames / sizeof kNames[0])];
    const QString path = Folder->filePath(QString::fromLatin1(name));
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data) + 1, static_cast<std::streamsize>(size - 1));

    std::unique_ptr<TQXDataClassObject> sheet(TQXDataClassObject::CreateDCO(&DC_FUZZ_SHEET));
    SetNextFormData(sheet.get(), nullptr);
    std::unique_ptr<TSlotForm> form(CreateForm<TSlotForm>());
    const TPhotoSlot &slot = layout.Slots.front();
    SetUpPhotoSlot(*form->Panel, layout, slot);
    if (!form->Panel->LoadFromFile(path))
        return 0;
    TQXFile *file = sheet->GetFile("Soubor1");
    if (!file || file->IsEmpty())
        return 0;
    const QByteArray stored(file->GetFile().Memory(), static_cast<qsizetype>(file->GetFile().Size()));
    if (!stored.startsWith("\xFF\xD8"))
        std::abort();
    const QImage picture = DecodeStoredPicture(stored, TQXString(file->GetName()));
    if (picture.isNull())
        std::abort();
    // within the limit: a second shrink at the slot's resolution leaves it as it is
    int32_t w = 0, h = 0;
    ShrinkToPhysicalSize(picture.width(), picture.height(), slot.WidthCm, slot.HeightCm, form->Panel->ResolutionDPI, w, h);
    if (w != picture.width() || h != picture.height())
        std::abort();
    return 0;
}
