// The comparable property card: panels by property type, the place selectors and the typed
// cadastral-area code, the main photograph by double click, the view mode and the map link,
// storing into the local store and into the deposit (the local HTTPS service) through the
// comparative frames' hook.
#include "BankReview.h"
#include "ComparablesCommands.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DpnCardWindow.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "HookGuard.h"
#include "LocalStore.h"
#include "MPorovTrhFrame.h"
#include "ProgramDeposit.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXImage.h"
#include "QXIntEdit.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXSelectionTable.h"
#include "QXStringEdit.h"
#include "RecordingWaitWindow.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Object = std::unique_ptr<TQXDataClassObject>;

void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A picture of the window for looking at it (VALMERO_FRAME_SHOTS names the folder).
void Shot(QWidget *w, const char *name)
{
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        w->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromLatin1(name) +
                       QStringLiteral(".png"));
}

std::string Text(const TQXString &s) { return QXToUtf8(s); }

// A small JPEG of one colour as a photograph item.
void SetJpeg(TQXDataObject &record, const char *item, QRgb colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    TQXFile *file = record.GetFile(item);
    file->Clear();
    file->GetFile().WriteBuffer(buffer.data().constData(), buffer.data().size());
    file->ChangeName("foto.jpg");
}

QByteArray Bytes(TQXDataObject &record, const char *item)
{
    TMemoryStream &bytes = record.GetFile(item)->GetFile();
    return QByteArray(bytes.Memory() ? static_cast<const char *>(bytes.Memory()) : "", int(bytes.Size()));
}

// Places coded so that a cadastral area tells its place: region r, district d, municipality
// m = 1000 r + 10 d + i, area 10 m + j (i, j 1 or 2); regions 21 and 52, districts 10 and 11.
struct TCodedLexikon : deposittest::TNamedLexikon {
    static std::vector<TLexikonItem> Named(const char *prefix, std::initializer_list<int32_t> codes)
    {
        return deposittest::TTreeLexikon::Items(prefix, codes);
    }
    std::vector<TLexikonItem> GetKraje() const override { return Named("Kraj", {21, 52}); }
    std::vector<TLexikonItem> GetOkresy(uint8_t) const override { return Named("Okres", {10, 11}); }
    std::vector<TLexikonItem> GetObce(uint8_t region, uint8_t district) const override
    {
        const int32_t m = 1000 * region + 10 * district;
        return Named("Obec", {m + 1, m + 2});
    }
    std::vector<TLexikonItem> GetKUForObec(uint32_t municipality) const override
    {
        const auto m = static_cast<int32_t>(municipality);
        return Named("KU", {10 * m + 1, 10 * m + 2});
    }
    void SetKodKU(uint32_t code) override
    {
        KU = code;
        const uint32_t m = code / 10;
        Kraj = uint8_t(m / 1000);
        Okres = uint8_t(m / 10 % 100);
        Obec = m;
        Valid = (Kraj == 21 || Kraj == 52) && (Okres == 10 || Okres == 11) && code % 10 >= 1 && code % 10 <= 2 &&
                m % 10 >= 1 && m % 10 <= 2;
        KrajName = Utf8ToQX("Kraj " + std::to_string(Kraj));
        OkresName = Utf8ToQX("Okres " + std::to_string(Okres));
        ObecName = Utf8ToQX("Obec " + std::to_string(m));
        KuName = Utf8ToQX("KU " + std::to_string(code));
    }
    TQXString ErrorMessage() const override { return Valid ? TQXString() : "Neznámé katastrální území."_cz; }
};

class DpnCardWindowTest : public ::testing::Test {
protected:
    testsupport::TempDir Dir;
    testsupport::EnvGuard DataHome{"XDG_DATA_HOME", Dir.Path().c_str()};
    testsupport::HookGuard Guard;
    testsupport::RecordingWaitWindows Windows;
    // "caption|text"
    std::vector<std::string> Messages;
    TQXMessageSinkGuard Sink{[this](const TQXString &text, const TQXString &caption, unsigned) {
        Messages.push_back(QXToUtf8(caption) + "|" + QXToUtf8(text));
        return IDOK;
    }};
    Object Card;
    std::unique_ptr<TFDBPorovTrhDetail> Window;

    void SetUp() override
    {
        std::filesystem::create_directories(Dir.Path() / "Valmero");
        RegisterComparablesDataClasses();
        SetDpnLocalStore(true);
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(new TCodedLexikon()); });
        Card.reset(TQXDataClassObject::CreateDCO(DpnItemClass()));
    }
    void TearDown() override { Window.reset(); }
    void Open(uint8_t mode)
    {
        Window.reset();
        SetNextFormData(Card.get(), nullptr);
        Window.reset(CreateForm<TFDBPorovTrhDetail>(nullptr));
        Window->SetMode(mode);
        Window->show();
        Settle();
    }
    void SetPlace(uint8_t region, uint8_t district, uint32_t municipality, uint32_t area)
    {
        Card->SetByte("Region", region);
        Card->SetByte("Okres", district);
        Card->SetDword("Obec", municipality);
        Card->SetDword("KU", area);
    }
    // Shows the card through the comparative frames' hook; act runs while it is shown.
    bool ShowThroughHook(int mode, const std::function<void(TFDBPorovTrhDetail &)> &act)
    {
        const TComparablesDatabase &db = ComparablesDatabase().Get();
        EXPECT_NE(db.ShowCard, nullptr);
        bool acted = false;
        QTimer::singleShot(0, [&] {
            auto *card = dynamic_cast<TFDBPorovTrhDetail *>(QApplication::activeModalWidget());
            if (!card)
                return;
            acted = true;
            act(*card);
            // whatever act did, the modal loop must end
            if (card->isVisible())
                card->TryClose();
        });
        const bool ok = db.ShowCard(*Card, mode);
        EXPECT_TRUE(acted);
        return ok;
    }
};

// ---- the panels of the first page ----------------------------------------------------------

TEST_F(DpnCardWindowTest, PanelsFollowThePropertyType)
{
    struct Case {
        uint32_t Type;
        bool House, Unit;
        const char *LocationUnder;
    } cases[] = {
        {1, true, false, "QXPanel10"},
        {2, false, true, "QXPanel12"},
        {4, false, false, "QXPanel11"},
        // no type: the design's layout, every panel shown
        {0, true, true, "QXPanel12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        Card->SetDword("Typ nemovitosti", c.Type);
        Open(0);
        EXPECT_EQ(!Window->QXPanel24->isHidden(), c.House);
        EXPECT_EQ(!Window->QXPanel10->isHidden(), c.House);
        EXPECT_EQ(!Window->QXPanel3->isHidden(), c.Unit);
        EXPECT_EQ(!Window->QXPanel12->isHidden(), c.Unit);
        const auto *above = Window->findChild<QWidget *>(QString::fromLatin1(c.LocationUnder));
        ASSERT_NE(above, nullptr);
        EXPECT_EQ(Window->QXPanel4->y(), above->y() + above->height());
        Shot(Window.get(), ("card-type-" + std::to_string(c.Type)).c_str());
    }
    // the user's change of type lays the panels out anew
    int64_t unit = 3;
    Window->TypNemovitostiSelection->SetData(&unit, sopUser);
    EXPECT_TRUE(Window->QXPanel24->isHidden());
    EXPECT_EQ(Window->QXPanel4->y(), Window->QXPanel12->y() + Window->QXPanel12->height());
}

// Tab goes across the description and the areas of a house before it goes down, and along the
// two controls of one caption; the two columns are panels of their own.
TEST_F(DpnCardWindowTest, TabGoesAcrossTheColumnsBeforeDown)
{
    Card->SetDword("Typ nemovitosti", 1);
    Open(0);
    Window->activateWindow();
    const struct {
        const char *From, *To;
    } cases[] = {
        {"QXIntEdit12", "QXDoubleEdit10"},   // year built, then the plot's area beside it
        {"QXDoubleEdit10", "QXSelection2"},  // the row's end: the next row's start
        {"QXDoubleEdit11", "QXDoubleEdit12"},
        {"QXStringEdit4", "QXStringEdit7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.From);
        auto *from = Window->findChild<QWidget *>(QString::fromLatin1(c.From));
        auto *to = Window->findChild<QWidget *>(QString::fromLatin1(c.To));
        ASSERT_TRUE(from && to);
        from->setFocus();
        Settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Settle();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == to || to->isAncestorOf(focus)) << focus->objectName().toStdString();
    }
}

// ---- places ------------------------------------------------------------------------------------

TEST_F(DpnCardWindowTest, ATypedAreaFillsThePlaceAndItsCodes)
{
    Open(0);
    struct Case {
        int64_t Code;
        uint8_t Region, District;
        const char *RegionCode, *DistrictCode;
    } cases[] = {{521012, 52, 10, "CZ052", "CZ052A"}, {211111, 21, 11, "CZ020", "CZ020B"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Code);
        Window->QXIntEdit7->SetData(&c.Code, sopUser);
        EXPECT_EQ(Card->GetByte("Region"), c.Region);
        EXPECT_EQ(Card->GetByte("Okres"), c.District);
        EXPECT_EQ(Card->GetDword("Obec"), uint32_t(c.Code / 10));
        EXPECT_EQ(Card->GetDword("KU"), uint32_t(c.Code));
        EXPECT_EQ(Text(Card->GetString("Kód region"_cz)), c.RegionCode);
        EXPECT_EQ(Text(Card->GetString("Kód okres"_cz)), c.DistrictCode);
        EXPECT_EQ(Card->GetDword("Kód KU"_cz), uint32_t(c.Code));
        EXPECT_EQ(Text(Card->GetString("NazevKU")), "KU " + std::to_string(c.Code));
        EXPECT_EQ(Text(Card->GetString("NazevObce")), "Obec " + std::to_string(c.Code / 10));
        // the selectors show the place with the tables under it
        EXPECT_EQ(Window->KrajSelection->text().toStdString(), "Kraj " + std::to_string(c.Region));
        EXPECT_EQ(Window->OkresSelection->text().toStdString(), "Okres " + std::to_string(c.District));
        EXPECT_EQ(Window->ObecSelection->text().toStdString(), "Obec " + std::to_string(c.Code / 10));
        EXPECT_EQ(Window->KUSelection->text().toStdString(), "KU " + std::to_string(c.Code));
    }
    EXPECT_TRUE(Messages.empty());
    // an unknown code: the lexicon's text, nothing changed
    const int64_t unknown = 521099;
    Window->QXIntEdit7->SetData(&unknown, sopUser);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Upozornění|Neznámé katastrální území.");
    EXPECT_EQ(Card->GetDword("KU"), 211111u);
    EXPECT_EQ(Text(Card->GetString("NazevKU")), "KU 211111");
}

TEST_F(DpnCardWindowTest, ChosenPlacesCascadeAndAChosenAreaReloadsNothingElse)
{
    SetPlace(52, 10, 52101, 521011);
    Open(0);
    EXPECT_EQ(Window->KUSelection->text().toStdString(), "KU 521011");
    const SelItem *districts = Window->OkresSelection->Params();
    const SelItem *municipalities = Window->ObecSelection->Params();
    Window->KrajSelection->clearFocus();

    // the area: names and codes, the other selectors keep their tables
    int64_t area = 521012;
    Window->KUSelection->SetData(&area, sopUser);
    EXPECT_EQ(Text(Card->GetString("NazevKU")), "KU 521012");
    EXPECT_EQ(Text(Card->GetString("Kód okres"_cz)), "CZ052A");
    EXPECT_EQ(Card->GetDword("Kód KU"_cz), 521012u);
    EXPECT_EQ(Window->OkresSelection->Params(), districts);
    EXPECT_EQ(Window->ObecSelection->Params(), municipalities);
    EXPECT_EQ(Window->QXIntEdit7->text().toStdString(), "521012");

    // another region: the first district, municipality and area below it
    int64_t region = 21;
    Window->KrajSelection->SetData(&region, sopUser);
    EXPECT_EQ(Card->GetByte("Okres"), 10);
    EXPECT_EQ(Card->GetDword("Obec"), 21101u);
    EXPECT_EQ(Card->GetDword("KU"), 211011u);
    EXPECT_EQ(Text(Card->GetString("Kód region"_cz)), "CZ020");
    EXPECT_EQ(Text(Card->GetString("Kód okres"_cz)), "CZ020A");
    EXPECT_EQ(Text(Card->GetString("NazevKraje")), "Kraj 21");
    EXPECT_EQ(Card->GetDword("Kód KU"_cz), 211011u);
    EXPECT_EQ(Window->KUSelection->text().toStdString(), "KU 211011");
    // the area selector offers no "Nezařazeno"
    ASSERT_NE(Window->KUSelection->Params(), nullptr);
    EXPECT_EQ(Window->KUSelection->Params()[0].id, 211011);
    EXPECT_TRUE(Messages.empty());
}

// A district's many municipalities and a municipality's many areas pop up in columns of 30 and
// 40 entries; a municipality chosen in a column is the card's.
TEST_F(DpnCardWindowTest, LongPlaceListsPopUpInColumns)
{
    struct TLongLexikon : TCodedLexikon {
        static std::vector<TLexikonItem> Many(const char *prefix, int32_t first, int count)
        {
            std::vector<TLexikonItem> items;
            for (int32_t code = first; code < first + count; ++code)
                items.push_back({Utf8ToQX(prefix + std::to_string(code)), code});
            return items;
        }
        std::vector<TLexikonItem> GetObce(uint8_t, uint8_t) const override { return Many("Obec ", 1, 70); }
        std::vector<TLexikonItem> GetKUForObec(uint32_t m) const override
        {
            return Many("KU ", static_cast<int32_t>(m) * 100 + 1, 50);
        }
    };
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(new TLongLexikon()); });
    SetPlace(52, 10, 1, 101);
    Open(0);
    // a screen tall enough for the longest column
    const int32_t screenLines = TQXSelection::ScreenLines;
    TQXSelection::ScreenLines = 100;
    struct Case {
        TQXSelection *Selector;
        std::vector<int> PerColumn;
        int Chosen;  // the entry clicked, -1: none
    } cases[] = {
        {Window->ObecSelection, {30, 30, 10}, 44},
        {Window->KUSelection, {40, 10}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Selector->objectName().toStdString());
        std::vector<int> perColumn;
        QTimer::singleShot(0, [&] {
            QMenu *menu = c.Selector->LastMenu();
            ASSERT_TRUE(menu);
            if (auto *grid = menu->findChild<QWidget *>(QStringLiteral("SelectionColumns"))) {
                for (int i = 0; i < grid->layout()->count(); ++i)
                    perColumn.push_back(static_cast<int>(grid->layout()->itemAt(i)->layout()->count()) - 1);
                const QList<QToolButton *> entries = grid->findChildren<QToolButton *>();
                if (c.Chosen >= 0 && c.Chosen < entries.size())
                    entries[c.Chosen]->click();
            }
            menu->close();
        });
        c.Selector->Launch();
        Settle();
        EXPECT_EQ(perColumn, c.PerColumn);
    }
    TQXSelection::ScreenLines = screenLines;
    EXPECT_EQ(Card->GetDword("Obec"), 45u);
    EXPECT_EQ(Window->ObecSelection->text().toStdString(), "Obec 45");
}

// ---- photographs, reconstruction, name ------------------------------------------------------

TEST_F(DpnCardWindowTest, DoubleClickedPhotoBecomesTheMainOne)
{
    SetJpeg(*Card, "Foto 3", qRgb(200, 0, 0));
    Open(0);
    Window->QXPageControl1->setCurrentIndex(2);
    Settle();
    const QByteArray third = Bytes(*Card, "Foto 3");
    // empty slot: nothing
    QTest::mouseDClick(Window->QXImage[0], Qt::LeftButton);
    EXPECT_TRUE(Card->GetFile("Main foto")->IsEmpty());
    // no main photograph yet: copied, the slot keeps its own
    QTest::mouseDClick(Window->QXImage[2], Qt::LeftButton);
    EXPECT_EQ(Bytes(*Card, "Main foto"), third);
    EXPECT_EQ(Bytes(*Card, "Foto 3"), third);
    EXPECT_FALSE(Window->QXImage7->Picture().isNull());
    // a main photograph: the two swap and both controls show it
    SetJpeg(*Card, "Foto 5", qRgb(0, 0, 200));
    Window->QXImage[4]->ReloadValue();
    const QByteArray fifth = Bytes(*Card, "Foto 5");
    QTest::mouseDClick(Window->QXImage[4], Qt::LeftButton);
    EXPECT_EQ(Bytes(*Card, "Main foto"), fifth);
    EXPECT_EQ(Bytes(*Card, "Foto 5"), third);
    EXPECT_GT(qRed(Window->QXImage[4]->Picture().pixel(10, 10)), 150);
    EXPECT_GT(qBlue(Window->QXImage7->Picture().pixel(10, 10)), 150);
    Shot(Window.get(), "card-photos");
}

TEST_F(DpnCardWindowTest, PhotosAreStoredAsJpegAndEditedThroughTheProgramsEditor)
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const uint8_t quality = program->GetByte("Kvalita JPEG");
    program->SetByte("Kvalita JPEG", 90);
    static std::vector<std::string> edited;
    edited.clear();
    DpnPhotoEditor().Set([](TQXImage &image) {
        edited.push_back(QXToUtf8(image.Reference));
        return false;
    });
    Open(2);
    // a PNG chosen for a private photograph becomes a JPEG of the same base name
    QImage png(40, 30, QImage::Format_ARGB32);
    png.fill(qRgb(10, 200, 10));
    const QString path = QString::fromStdString((Dir.Path() / "zahrada.png").string());
    ASSERT_TRUE(png.save(path, "PNG"));
    ASSERT_TRUE(Window->Private[1]->LoadFromFile(path));
    program->SetByte("Kvalita JPEG", quality);
    EXPECT_EQ(Card->GetFile("Private 2")->GetName(), "zahrada.jpg");
    const QByteArray bytes = Bytes(*Card, "Private 2");
    ASSERT_GE(bytes.size(), 2);
    EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
    EXPECT_EQ(uint8_t(bytes[1]), 0xD8);
    // the edit command of a private photograph in a view, of a public one while editing
    Window->Private[1]->ImageEditClick();
    Open(0);
    Window->QXImage8->ImageEditClick();
    EXPECT_EQ(edited, (std::vector<std::string>{"Private 2", "Main foto"}));
}

// A picture of w × h in one of the depths a loaded photograph may come in: palette of 16
// colours or 16 greys, black and white, or true colour; a pattern, so that JPEG has work.
QImage Depth(const char *kind, int w, int h)
{
    const std::string k = kind;
    QImage image;
    if (k == "mono") {
        image = QImage(w, h, QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    } else if (k == "true") {
        image = QImage(w, h, QImage::Format_RGB32);
    } else {
        image = QImage(w, h, QImage::Format_Indexed8);
        QList<QRgb> table;
        for (int i = 0; i < 16; ++i)
            table.push_back(k == "grey16" ? qRgb(i * 17, i * 17, i * 17) : qRgb(i * 16, 255 - i * 16, (i * 80) % 256));
        image.setColorTable(table);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = (x / 7 + y / 5 + x * y % 3) % (k == "mono" ? 2 : 16);
            if (k == "true")
                image.setPixel(x, y, qRgb(i * 16, 200 - i * 8, (x + y) % 256));
            else
                image.setPixel(x, y, uint(i));
        }
    return image;
}

// Every photograph the card loads, in the address panel too, is stored as a JPEG named after
// the file: greys and black and white as grey, palettes as colour, shrunk to 15 × 10 cm at the
// options' resolution, written with the options' quality.
TEST_F(DpnCardWindowTest, LoadedPhotosBecomeJpegsOfTheOptionsSizeAndQuality)
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const uint16_t dpi = program->GetWord("DPI");
    const uint8_t quality = program->GetByte("Kvalita JPEG");
    // 15 × 10 cm at 100 dpi: at most 590 × 393 pixels
    program->SetWord("DPI", 100);
    program->SetByte("Kvalita JPEG", 80);
    Open(1);
    const struct {
        TQXImage *Control;
        const char *Kind, *File;
        int W, H;
        const char *Stored;
        int StoredW, StoredH;
        bool Grey;
    } cases[] = {
        {Window->QXImage[0], "colour16", "barvy.bmp", 1180, 590, "barvy.jpg", 590, 295, false},
        {Window->QXImage7, "grey16", "sede.bmp", 786, 786, "sede.jpg", 393, 393, true},
        {Window->Private[2], "mono", "cara.bmp", 400, 300, "cara.jpg", 400, 300, true},
        {Window->QXImage8, "colour16", "dum.tif.bmp", 1180, 590, "dum.tif.jpg", 590, 295, false},
        {Window->QXImage[5], "true", "zahrada.png", 200, 100, "zahrada.jpg", 200, 100, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = QString::fromStdString((Dir.Path() / c.File).string());
        ASSERT_TRUE(Depth(c.Kind, c.W, c.H).save(path));
        ASSERT_TRUE(c.Control->LoadFromFile(path));
        TQXFile *file = Card->GetFile(c.Control->Reference.ToCharPtr());
        EXPECT_EQ(file->GetName(), c.Stored);
        const QByteArray bytes = Bytes(*Card, c.Control->Reference.ToCharPtr());
        ASSERT_GE(bytes.size(), 2);
        EXPECT_EQ(uint8_t(bytes[0]), 0xFF);
        EXPECT_EQ(uint8_t(bytes[1]), 0xD8);
        const QImage stored = QImage::fromData(bytes, "JPEG");
        EXPECT_EQ(stored.size(), QSize(c.StoredW, c.StoredH));
        EXPECT_EQ(stored.format() == QImage::Format_Grayscale8, c.Grey);
    }
    // the list's thumbnail comes from the main photograph whichever control loaded it
    TQXFile thumbnail;
    EXPECT_TRUE(MakeMiniPhoto(*Card->GetFile("Main foto"), thumbnail));
    EXPECT_FALSE(thumbnail.IsEmpty());

    // the same picture at a lower quality takes fewer bytes
    const QString path = QString::fromStdString((Dir.Path() / "kvalita.png").string());
    ASSERT_TRUE(Depth("true", 300, 200).save(path));
    qsizetype sizes[2] = {};
    for (int i = 0; i < 2; ++i) {
        program->SetByte("Kvalita JPEG", i == 0 ? 95 : 10);
        ASSERT_TRUE(Window->Private[0]->LoadFromFile(path));
        sizes[i] = Bytes(*Card, "Private 1").size();
    }
    program->SetWord("DPI", dpi);
    program->SetByte("Kvalita JPEG", quality);
    EXPECT_LT(sizes[1], sizes[0] / 2);
}

// The main photograph deleted under one of its two controls is gone from the other as well.
TEST_F(DpnCardWindowTest, ADeletedMainPhotoLeavesBothOfItsControls)
{
    for (const bool onPhotoPage : {true, false}) {
        SCOPED_TRACE(onPhotoPage ? "deleted on the photo page" : "deleted in the address panel");
        SetJpeg(*Card, "Main foto", qRgb(0, 0, 200));
        Open(1);
        TQXImage *deleted = onPhotoPage ? Window->QXImage7 : Window->QXImage8;
        TQXImage *other = onPhotoPage ? Window->QXImage8 : Window->QXImage7;
        Window->QXPageControl1->setCurrentIndex(onPhotoPage ? 2 : 0);
        Settle();
        ASSERT_FALSE(deleted->Picture().isNull());
        ASSERT_FALSE(other->Picture().isNull());
        deleted->ImageDelClick();
        EXPECT_TRUE(Card->GetFile("Main foto")->IsEmpty());
        Window->QXPageControl1->setCurrentIndex(onPhotoPage ? 0 : 2);
        Settle();
        EXPECT_TRUE(other->Picture().isNull());
    }
}

TEST_F(DpnCardWindowTest, ReconstructionBoxesEnableTheirEditsAndTheNameGoesToTheAddress)
{
    Card->SetDword("Typ nemovitosti", 1);
    Card->SetDword("Rekonstrukce", 1u << 5);  // "celková" ticked when the card opens
    Open(0);
    EXPECT_TRUE(Window->QXStringEdit11->isEnabled());
    EXPECT_FALSE(Window->QXStringEdit12->isEnabled());
    EXPECT_FALSE(Window->HouseParts[0]->isEnabled());
    // "dílčí" enables its year and the four parts; the year beside "celková" is "Rok dilci rekonstrukce"
    Window->QXCheckBox35->SetChecked(true);
    EXPECT_TRUE(Window->QXStringEdit12->isEnabled());
    for (TQXCheckBox *part : Window->HouseParts)
        EXPECT_TRUE(part->isEnabled());
    EXPECT_EQ(Card->GetDword("Rekonstrukce"), (1u << 5) | 1u);
    TQXString year("2019");
    Window->QXStringEdit11->SetData(&year, sopUser);
    EXPECT_EQ(Text(Card->GetString("Rok dilci rekonstrukce")), "2019");
    EXPECT_TRUE(Card->GetString("Rok rekonstrukce").IsEmpty());
    Window->QXCheckBox34->SetChecked(false);
    EXPECT_FALSE(Window->QXStringEdit11->isEnabled());
    // the unit's "dílčí" frees its five parts
    EXPECT_FALSE(Window->UnitParts[4]->isEnabled());
    Window->QXCheckBox49->SetChecked(true);
    EXPECT_TRUE(Window->UnitParts[4]->isEnabled());

    TQXString name = "Rodinný dům Kuřim"_cz;
    Window->QXStringEdit1->SetData(&name, sopUser);
    EXPECT_EQ(Text(Card->GetString("Nemovitost.Nazev")), "Rodinný dům Kuřim");
}

// ---- modes -----------------------------------------------------------------------------------

TEST_F(DpnCardWindowTest, ViewModeLeavesOnlyThePrivatePhotosAndTheMapLink)
{
    SetDpnLocalStore(false);
    Card->SetDouble("GPSLat", 50.08333);
    Card->SetDouble("GPSLon", 14.41667);
    SetJpeg(*Card, "Private 1", qRgb(0, 150, 0));
    Open(2);
    EXPECT_TRUE(Window->AddPanel->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{
             Window->TypNemovitostiSelection, Window->KrajSelection, Window->QXIntEdit7, Window->QXStringEdit9,
             Window->QXStringEdit2, Window->QXSelection1, Window->VytapeniSelection, Window->QXCheckBox34,
             Window->QXCheckBox1, Window->PolohaSelection, Window->QXImage[0], Window->QXImage7, Window->QXImage8,
             Window->PopisText, Window->PoznamkyText})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (TQXImage *image : Window->Private)
        EXPECT_TRUE(image->isEnabled());
    for (const char *risk : {"Rizika_0", "Ostatni stavby_0"})
        EXPECT_FALSE(Window->findChild<QWidget *>(QString::fromLatin1(risk))->isEnabled()) << risk;
    Window->QXPageControl1->setCurrentIndex(3);
    Settle();
    Shot(Window.get(), "card-view-private");
    Window->QXPageControl1->setCurrentIndex(0);
    Settle();
    Shot(Window.get(), "card-view");

    // the link opens from its place although its panel is disabled, with points whatever the locale
    std::vector<std::string> opened;
    bool opens = true;
    OpenDpnMapPage().Set([&](const std::string &url) {
        opened.push_back(url);
        return opens;
    });
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "cs_CZ.utf8");
    const QPoint link = Window->QXPanel27->mapTo(Window->QXPanel2, Window->QXPanel27->rect().center());
    QTest::mouseClick(Window->QXPanel2, Qt::LeftButton, {}, link);
    std::setlocale(LC_NUMERIC, before.c_str());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://mapy.cz/#x=14.41667&y=50.08333&z=16&t=s&d=user_14.41667%2C50.08333%2CNemovitost~_1");
    // beside the link: nothing
    QTest::mouseClick(Window->QXPanel2, Qt::LeftButton, {}, link + QPoint(0, -40));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(Messages.empty());
    opens = false;
    Window->Image1Click();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Chyba|Požadovanou stánku nelze otevřít v externím prohlížeči.");
    // the link is a picture of its own size, no text the style of the desktop draws
    ASSERT_FALSE(Window->Image1->pixmap().isNull());
    EXPECT_EQ(Window->Image1->pixmap().size(), QSize(89, 21));
    EXPECT_TRUE(Window->Image1->text().isEmpty());
}

// Escape closes a card only viewed; a card being entered or edited stays open.
TEST_F(DpnCardWindowTest, EscapeClosesOnlyAViewedCard)
{
    for (const uint8_t mode : {0, 1, 2}) {
        SCOPED_TRACE(int(mode));
        Open(mode);
        QApplication::setActiveWindow(Window.get());
        Window->QXPageControl1->setFocus();
        Settle();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window.get(), Qt::Key_Escape);
        Settle();
        EXPECT_EQ(Window->isVisible(), mode != 2);
    }
}

TEST_F(DpnCardWindowTest, ButtonsAndAddressFieldsByModeAndStore)
{
    struct Case {
        bool Local;
        uint8_t Mode;
        const char *Button;  // null: no button panel
    } cases[] = {
        {true, 0, "Přidat tuto nemovitost do databáze porovnatelných nemovitostí"},
        {true, 1, "Uložit provedené úpravy do databáze porovnatelných nemovitostí"},
        {false, 0, "Přidat tuto nemovitost do databáze porovnatelných nemovitostí"},
        {false, 2, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.Local) + "/" + std::to_string(c.Mode));
        SetDpnLocalStore(c.Local);
        Open(c.Mode);
        EXPECT_EQ(Window->AddPanel->isHidden(), c.Button == nullptr);
        if (c.Button) {
            EXPECT_EQ(Window->Add2DBButton->text().toStdString(), c.Button);
        }
        // the coordinates and the map are the deposit's; the mailbox is never shown
        EXPECT_EQ(Window->QXStringEdit9->isHidden(), c.Local);
        EXPECT_EQ(Window->QXPanel27->isHidden(), c.Local);
        EXPECT_TRUE(Window->QXStringEdit6->isHidden());
        EXPECT_TRUE(Window->SchrankaLabel->isHidden());
#ifdef NDEBUG
        EXPECT_EQ(Window->Button1, nullptr);
#else
        ASSERT_NE(Window->Button1, nullptr);
        EXPECT_EQ(Window->Button1->isHidden(), !c.Local);
        EXPECT_TRUE(Window->Button1->text().isEmpty());
#endif
    }
    Shot(Window.get(), "card-deposit-view");
}

// ---- storing -------------------------------------------------------------------------------

TEST_F(DpnCardWindowTest, LocalStoreAddsANewRecordWithItsThumbnail)
{
    Card->SetString("Nazev", "Byt 3+1"_cz);
    Card->SetDword("Typ nemovitosti", 2);
    SetJpeg(*Card, "Main foto", qRgb(20, 120, 40));
    const uint16_t before = ProvDB().Items().GetSize();
    // without its region, then without its municipality, the card is refused and stays open
    const struct {
        uint8_t Region;
        uint32_t Municipality;
        const char *Message;
    } unplaced[] = {
        {0, 52101, "Upozornění|Vyberte kraj, ve kterém nemovitost leží. Bez kraje a obce ji vyhledávání v databázi "
                   "nenajde."},
        {52, 0, "Upozornění|Vyberte obec, ve které nemovitost leží. Bez obce ji vyhledávání v databázi nenajde."},
    };
    for (const auto &c : unplaced) {
        SCOPED_TRACE(c.Message);
        SetPlace(c.Region, 10, c.Municipality, 521011);
        Messages.clear();
        bool openAfter = false;
        EXPECT_FALSE(ShowThroughHook(0, [&](TFDBPorovTrhDetail &card) {
            card.Add2DBButton->click();
            openAfter = card.isVisible() && card.result() == 0;
        }));
        EXPECT_TRUE(openAfter);
        EXPECT_EQ(Messages, std::vector<std::string>{c.Message});
        EXPECT_EQ(ProvDB().Items().GetSize(), before);
    }
    SetPlace(52, 10, 52101, 521011);
    Messages.clear();
    EXPECT_TRUE(ShowThroughHook(0, [](TFDBPorovTrhDetail &card) { card.Add2DBButton->click(); }));
    ASSERT_EQ(ProvDB().Items().GetSize(), before + 1);
    auto *added = dynamic_cast<TQXDataObject *>(ProvDB().Items().GetItem(before));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Text(added->GetString("Nazev")), "Byt 3+1");
    const QImage thumbnail = QImage::fromData(Bytes(*added, "Main minifoto"));
    EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 80);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Informace.|Nemovitost byla přidána do databáze porovnatelných nemovitostí.");

    // an edited record: the caller takes it, nothing stored here
    Messages.clear();
    EXPECT_TRUE(ShowThroughHook(1, [](TFDBPorovTrhDetail &card) { card.Add2DBButton->click(); }));
    EXPECT_EQ(ProvDB().Items().GetSize(), before + 1);
    EXPECT_TRUE(Messages.empty());
    // closed otherwise: cancel, nothing stored
    EXPECT_FALSE(ShowThroughHook(0, [](TFDBPorovTrhDetail &) {}));
    EXPECT_EQ(ProvDB().Items().GetSize(), before + 1);
}

// The comparative page's offer of the valued property: the card shows it, its button stores it.
TEST_F(DpnCardWindowTest, TheComparativePageOffersTheValuedPropertyThroughTheCard)
{
    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    const uint8_t running = program->GetByte("Running mode");
    program->SetByte("Running mode", 3);
    auto review = std::make_unique<TQXReview>(GetBQReview());
    review->Data.SetWord("Typ nemovitosti", 104);
    // the property's place comes from its ownership sheet
    TQXDataObject *deed = TQXDataClassObject::CreateDCO(review->Data.GetListClass("Listy vlastnictvi"));
    deed->SetByte("Region", 52);
    deed->SetByte("Okres", 10);
    deed->SetDword("Obec", 52101);
    deed->SetDword("Kód KU"_cz, 521011);
    review->Data.GetList("Listy vlastnictvi")->Insert(deed);
    auto object = std::make_unique<TQXObject>();
    object->Review = review.get();
    object->SetSection(review->Methodology->FindSectionByGroup("SG_POROVNANI"));
    TQXMethod *method = object->GetMethod(0);
    review->Objects()->Insert(object.release());
    SetNextFormData(&method->Data, nullptr);
    std::unique_ptr<TQXForm> host(CreateForm<TQXForm>());
    host->resize(820, 760);
    auto *frame = dynamic_cast<TFPorovTrhFrame *>(CreateBQPorovnavaciFrame(method, host.get()));
    ASSERT_NE(frame, nullptr);
    host->show();
    Settle();
    ASSERT_TRUE(frame->Add2DBButton->isEnabled());

    const uint16_t before = ProvDB().Items().GetSize();
    int mode = -1;
    uint32_t shownType = 0;
    QTimer::singleShot(0, [&] {
        auto *card = dynamic_cast<TFDBPorovTrhDetail *>(QApplication::activeModalWidget());
        if (!card)
            return;
        mode = card->Mode();
        shownType = card->GetData()->GetDword("Typ nemovitosti");
        Shot(card, "card-offer");
        card->Add2DBButton->click();
        // a refused card stays open: the modal loop must end all the same
        if (card->isVisible())
            card->TryClose();
    });
    frame->Add2DBButton->click();
    Settle();
    program->SetByte("Running mode", running);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(shownType, 3u);  // the internal non-residential unit is the database's type 3
    ASSERT_EQ(ProvDB().Items().GetSize(), before + 1);
    EXPECT_EQ(dynamic_cast<TQXDataObject *>(ProvDB().Items().GetItem(before))->GetDword("Typ nemovitosti"), 3u);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Informace.|Nemovitost byla přidána do databáze porovnatelných nemovitostí.");
}

class DpnCardDepositTest : public DpnCardWindowTest {
protected:
    deposittest::ProgramDeposit Deposit;
    std::string Answer = "<output><id><logItem>501</logItem></id></output>";

    void SetUp() override
    {
        DpnCardWindowTest::SetUp();
        SetDpnLocalStore(false);
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(new TCodedLexikon()); });
        Deposit.AnswerWith([this](const std::string &, const testsupport::THttpsRequest &) { return Answer; });
        // a card the service's export takes
        Card->SetString("Nazev", "Dům"_cz);
        Card->SetDword("Typ nemovitosti", 1);
        // values the card's lists hold (a value no list entry has is cleared when shown)
        Card->SetDword("Zdroj ceny", uint32_t(DpnPriceSourceSelItems()[0].id));
        Card->SetDword("Typ obchodu", uint32_t(DpnTradeKindSelItems()[0].id));
        Card->SetDword("Poloha v obci", 11);
        Card->SetDword("Okoli nemovitosti", uint32_t(DpnSurroundingsSelItems()[0].id));
        SetPlace(52, 10, 52101, 521011);
        Card->SetString("Kód region"_cz, "CZ052");
        Card->SetString("Kód okres"_cz, "CZ052A");
        Card->SetString("Datum zaznamu", "5.3.2012");
        for (const char *item : {"NazevKraje", "NazevOkresu", "NazevObce", "NazevKU"})
            Card->SetString(item, "X");
        Card->SetDword("NemovitostId", 77);
    }
};

TEST_F(DpnCardDepositTest, StoresAndUpdatesInTheDepositAndARefusalKeepsTheCardOpen)
{
    struct Case {
        int Mode;
        const char *Operation;
    } cases[] = {{0, "UlozNemovitost"}, {1, "UpdateNemovitost"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Operation);
        const size_t before = Deposit.Server.Requests().size();
        EXPECT_TRUE(ShowThroughHook(c.Mode, [](TFDBPorovTrhDetail &card) { card.Add2DBButton->click(); }));
        const std::vector<testsupport::THttpsRequest> requests = Deposit.Server.Requests();
        ASSERT_EQ(requests.size(), before + 1) << (Messages.empty() ? std::string() : Messages.front());
        EXPECT_EQ(deposittest::ActionOf(requests.back()), c.Operation);
        EXPECT_TRUE(Messages.empty()) << Messages.front();
    }
    EXPECT_NE(Deposit.Server.Requests().back().Body.find("<idNemovitost>77</idNemovitost>"), std::string::npos);

    // refused: the service's text, the card still open with the user's input
    Answer = "<output><errors><logItem>Neplatná data</logItem></errors></output>";
    bool openAfter = false;
    EXPECT_FALSE(ShowThroughHook(0, [&](TFDBPorovTrhDetail &card) {
        TQXString name("Upravený název"_cz);
        card.QXStringEdit1->SetData(&name, sopUser);
        card.Add2DBButton->click();
        openAfter = card.isVisible() && card.result() == 0;
    }));
    EXPECT_TRUE(openAfter);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Upozornění|Neplatná data");
    EXPECT_EQ(Text(Card->GetString("Nazev")), "Upravený název");
    EXPECT_EQ(Windows.Alive, 0);
}

// The developer's captionless button: a new record straight into the deposit, the card stays open.
TEST_F(DpnCardDepositTest, DebugButtonSendsANewRecordAndLeavesTheCardOpen)
{
#ifdef NDEBUG
    GTEST_SKIP() << "a debug build's button";
#else
    SetDpnLocalStore(true);
    Open(0);
    ASSERT_FALSE(Window->Button1->isHidden());
    Window->Button1->click();
    ASSERT_EQ(Deposit.Server.Requests().size(), 1u);
    EXPECT_EQ(deposittest::ActionOf(Deposit.Server.Requests()[0]), "UlozNemovitost");
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(ProvDB().Items().GetSize(), 0);
    // not for an edited record
    Window->SetMode(1);
    Window->Button1->click();
    EXPECT_EQ(Deposit.Server.Requests().size(), 1u);
    EXPECT_TRUE(Messages.empty()) << Messages.front();
#endif
}

}  // namespace
