// The photo page layouts: their slots and limits, and a picture file loaded into a slot:
// normalised or not, stored as JPEG with the layout's quality under a ".jpg" name, shrunk
// to the slot's limit at the options' resolution with Lanczos-3.
#include "PhotoLayouts.h"
#include "PhotoSlot.h"

#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXPictureModel.h"
#include "RPForm.h"
#include "volby.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace
{

// Checks the photo layouts at two levels. The plain tests read the layout table and call the size,
// quality, format and name rules directly. The PhotoSlotTest fixture goes the whole way: Load
// saves an image to a temporary file, sets up a panel for the first slot of a layout and loads the
// file through it, after which the tests decode or compare the bytes stored in the data object.
// Program options are shared state there: the fixture saves them, a test may change them before
// loading, and TearDown puts them back.
TEST(PhotoLayoutsTest, NineKindsWithTheirSlotsInOrder)
{
    std::set<int32_t> kinds;
    for (const TPhotoLayout &layout : PhotoLayouts()) {
        EXPECT_TRUE(kinds.insert(layout.Kind).second) << layout.Kind;
        EXPECT_EQ(PhotoLayoutOfKind(layout.Kind), &layout);
        ASSERT_FALSE(layout.Slots.empty()) << layout.ClassName;
        for (std::size_t i = 0; i < layout.Slots.size(); ++i) {
            const TPhotoSlot &slot = layout.Slots[i];
            // Slot order carries the binding: index 0 must be Soubor1 with Popis1, index 1 Soubor2
            // with Popis2, and so on without gaps.
            EXPECT_EQ(std::string(slot.File), "Soubor" + std::to_string(i + 1)) << layout.ClassName;
            EXPECT_EQ(std::string(slot.Caption), "Popis" + std::to_string(i + 1)) << layout.ClassName;
            EXPECT_GT(slot.WidthCm, 0);
            EXPECT_GT(slot.HeightCm, 0);
        }
    }
    EXPECT_EQ(kinds, (std::set<int32_t>{1, 2, 3, 5, 6, 7, 8, 9, 30}));
    EXPECT_EQ(PhotoLayoutOfKind(4), nullptr);
    EXPECT_EQ(PhotoLayoutOfKind(0), nullptr);
}

TEST(PhotoLayoutsTest, LimitsAtTheOptionsResolution)
{
    // The limit is centimetres / 2.54 × dpi: 6 cm at 150 dpi is 354.3, so 354 pixels. A picture
    // over it on either side is scaled by one factor for both: 708 × 100 on kind 9 halves to 354 ×
    // 50, and 300 × 944 on kind 8 is held by its height, giving 150 × 472. A picture within the
    // limit keeps its size and is not enlarged.
    const struct {
        int32_t Kind, Width, Height, StoredWidth, StoredHeight;
    } cases[] = {
        {1, 2006, 3070, 1003, 1535}, // twice the one-picture limit
        {1, 1002, 1534, 1002, 1534}, // just inside
        {8, 471, 300, 471, 300},     // six pictures: 472 × 472
        {8, 944, 600, 472, 300},
        {8, 300, 944, 150, 472},
        {9, 354, 295, 354, 295},     // 6 × 5 cm: 354 × 295 is the limit itself
        {9, 708, 100, 354, 50},
    };
    for (const auto &c : cases) {
        const TPhotoSlot &slot = PhotoLayoutOfKind(c.Kind)->Slots.at(0);
        int32_t w = 0, h = 0;
        ShrinkToPhysicalSize(c.Width, c.Height, slot.WidthCm, slot.HeightCm, 150, w, h);
        EXPECT_EQ(w, c.StoredWidth) << c.Kind << ": " << c.Width << " x " << c.Height;
        EXPECT_EQ(h, c.StoredHeight) << c.Kind << ": " << c.Width << " x " << c.Height;
    }
}

TEST(PhotoLayoutsTest, ConversionRulesOfTheKinds)
{
    for (const TPhotoLayout &layout : PhotoLayouts()) {
        EXPECT_EQ(layout.Normalise, layout.Kind != 7) << layout.Kind;
        EXPECT_EQ(PhotoJpegQuality(layout, 30), layout.Kind == 9 ? 80 : 30) << layout.Kind;
    }
    // Black-and-white and grey formats go to 256 greys, colour ones to true colour. The two
    // targets map to themselves, so normalising again changes nothing.
    const struct {
        TPixelFormat From, To;
    } formats[] = {{ifBlackWhite, ifGray256}, {ifGray16, ifGray256},     {ifGray256, ifGray256},
                   {ifColor16, ifTrueColor},  {ifColor256, ifTrueColor}, {ifTrueColor, ifTrueColor}};
    for (const auto &f : formats)
        EXPECT_EQ(NormalisedFormat(f.From), f.To) << int(f.From);
    // Only the last extension is replaced, whatever its case, and a name without one gains .jpg:
    // a.b.tif gives a.b.jpg.
    const struct {
        const char *Name, *Jpeg;
    } names[] = {{"dum.bmp", "dum.jpg"}, {"dum.JPG", "dum.jpg"}, {"a.b.tif", "a.b.jpg"}, {"dum", "dum.jpg"}};
    for (const auto &n : names)
        EXPECT_STREQ(PhotoJpegName(n.Name).ToCharPtr(), n.Jpeg);
}

DataItem gSheetItems[] = {{"Soubor1", QX_FILE, 0, 0, 0, true, nullptr}, {}};
TQXDataClass DC_T_SHEET("DC_T_SHEET", 1, gSheetItems);

class TSheetForm : public TQXForm
{
  public:
    TSheetForm()
    {
        resize(300, 220);
        Panel = new TQXImage(this, "");
        Panel->setGeometry(10, 10, 250, 180);
    }
    TQXImage *Panel;
};

// Form is declared after Data and so is destroyed before it. Options is borrowed from
// GetOptionsGroup and may be null, in which case the tests that set an option skip.
class PhotoSlotTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_SHEET);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_SHEET));
        Options = GetOptionsGroup(OG_PROGRAM);
        if (Options) {
            SavedDpi = Options->GetWord("DPI");
            SavedQuality = Options->GetByte("Kvalita JPEG");
        }
    }
    void TearDown() override
    {
        // GetWord and GetByte return references, so these assignments write into the group itself.
        // TearDown also runs after a failed or skipped test body.
        if (Options) {
            Options->GetWord("DPI") = SavedDpi;
            Options->GetByte("Kvalita JPEG") = SavedQuality;
        }
    }
    // Loads a picture file into slot 1 of a layout, as the user's choice of a file does.
    bool Load(int32_t kind, const QImage &image, const char *name)
    {
        // QImage::save picks the format from the extension, so the name also decides what type of
        // file is loaded.
        const QString path = Folder.filePath(QString::fromLatin1(name));
        if (!image.save(path))
            return false;
        SetNextFormData(Data.get(), nullptr);
        Form.reset(CreateForm<TSheetForm>());
        Panel = Form->Panel;
        const TPhotoLayout &layout = *PhotoLayoutOfKind(kind);
        SetUpPhotoSlot(*Panel, layout, layout.Slots[0]);
        return Panel->LoadFromFile(path);
    }
    TQXFile &File() { return *Data->GetFile("Soubor1"); }
    QByteArray StoredBytes() { return QByteArray(File().GetFile().Memory(), qsizetype(File().GetFile().Size())); }

    QTemporaryDir Folder;
    std::unique_ptr<TQXDataClassObject> Data;
    std::unique_ptr<TSheetForm> Form;
    TQXImage *Panel = nullptr;
    TQXDataObject *Options = nullptr;
    uint16_t SavedDpi = 150;
    uint8_t SavedQuality = 50;
};

QImage SixteenColours()
{
    QImage image(40, 30, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (int i = 0; i < 16; ++i)
        palette << qRgb(i * 16, 255 - i * 16, (i * 80) % 256);
    image.setColorTable(palette);
    // Blocks of 5 × 5 pixels take the index x / 5 + y / 5, which runs from 0 to 7 + 5 = 12 on 40 ×
    // 30, so thirteen of the sixteen palette entries appear.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, uint((x / 5 + y / 5) % 16));
    return image;
}

// A picture with transparent parts shows on white paper in every slot, the normalising
// layouts' and the others'; it came out black where it was clear.
TEST_F(PhotoSlotTest, TransparentPartsAreStoredWhite)
{
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 30; ++y)
            clear.setPixelColor(x, y, Qt::blue);
    for (const int32_t kind : {2, 7}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(Load(kind, clear, "pruhledny.png"));
        const QImage stored = DecodeStoredPicture(StoredBytes(), TQXString(File().GetName()));
        ASSERT_EQ(stored.size(), QSize(40, 30));
        // Both samples lie well away from the border at x = 20, where JPEG smears the colours; the
        // limits are loose because the format is lossy.
        const QColor left = stored.pixelColor(5, 15), right = stored.pixelColor(35, 15);
        EXPECT_GT(left.blue(), 200);
        EXPECT_LT(left.red(), 60);
        EXPECT_GT(right.lightness(), 240) << "white where it was clear";
    }
}

TEST_F(PhotoSlotTest, ASixteenColourBitmapBecomesATrueColourJpeg)
{
    TQXString name = "dum.bmp";
    QImage image = SixteenColours();
    ConvertPhoto(*PhotoLayoutOfKind(2), image, name);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_STREQ(name.ToCharPtr(), "dum.jpg");
    // ConvertPhoto changes both the image and the name in place, so each is set again before the
    // second call.
    image = SixteenColours();
    name = "dum.bmp";
    ConvertPhoto(*PhotoLayoutOfKind(7), image, name);
    EXPECT_EQ(image.format(), QImage::Format_Indexed8) << "the five-picture page does not normalise";
    EXPECT_STREQ(name.ToCharPtr(), "dum.jpg");

    ASSERT_TRUE(Load(2, SixteenColours(), "dum.bmp"));
    EXPECT_EQ(std::string(File().GetName().c_str()), "dum.jpg");
    const QImage stored = DecodeStoredPicture(StoredBytes(), "dum.jpg");
    ASSERT_EQ(stored.size(), QSize(40, 30));
    EXPECT_FALSE(stored.allGray());
    EXPECT_TRUE(StoredBytes().startsWith("\xFF\xD8")) << "JPEG bytes";
}

TEST_F(PhotoSlotTest, TheEightPicturePageKeepsQuality80)
{
    if (!Options)
        GTEST_SKIP() << "no options loaded";
    Options->GetByte("Kvalita JPEG") = 30;
    QImage photo(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x)
            photo.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
    // Encodes the expected bytes with Qt at a given quality. The byte-for-byte comparison holds
    // only if the stored picture kept its 120 × 90 pixels, as resampling would change the data.
    const auto jpeg = [&](int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG", quality);
        return bytes;
    };
    // Without this, equal output at 30 and 80 would let the cases pass whichever of the two was
    // used.
    ASSERT_NE(jpeg(30), jpeg(80));
    const struct {
        int32_t Kind, Quality;
    } cases[] = {{9, 80}, {8, 30}, {1, 30}, {7, 30}};
    for (const auto &c : cases) {
        ASSERT_TRUE(Load(c.Kind, photo, "foto.png")) << c.Kind;
        EXPECT_EQ(StoredBytes(), jpeg(c.Quality)) << "kind " << c.Kind;
    }
}

TEST_F(PhotoSlotTest, ALargePictureIsShrunkToTheSlotWithLanczos)
{
    if (!Options)
        GTEST_SKIP() << "no options loaded";
    // Set before Load so that the slot works at a known resolution. At 150 dpi kind 8 allows 472 ×
    // 472, so 944 × 600 is halved to 472 × 300, while the 471-wide picture below is just inside
    // and keeps its size.
    Options->GetWord("DPI") = 150;
    QImage photo(944, 600, QImage::Format_RGB32);
    photo.fill(qRgb(10, 120, 230));
    ASSERT_TRUE(Load(8, photo, "velka.png"));
    EXPECT_EQ(Panel->ResolutionDPI, 150);
    const QImage stored = DecodeStoredPicture(StoredBytes(), "velka.jpg");
    EXPECT_EQ(stored.size(), QSize(472, 300));
    QImage small(471, 300, QImage::Format_RGB32);
    small.fill(Qt::white);
    ASSERT_TRUE(Load(8, small, "mala.png"));
    EXPECT_EQ(DecodeStoredPicture(StoredBytes(), "mala.jpg").size(), QSize(471, 300));
}

} // namespace
