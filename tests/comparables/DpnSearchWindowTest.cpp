// The search window for comparables: ranges and attribute layouts, the place cascade, the
// result list emptied by a change of parameters, a local search with "Ok" and "Zavřít", a
// deposit search whose "Ok" loads the chosen cards behind one wait window, and the comparative
// frame's command through the window to its list of comparables.
#include "BankReview.h"
#include "ComparablesCommands.h"
#include "ComparablesUi.h"
#include "Cp1250.h"
#include "DataModuleDPN.h"
#include "DpnClasses.h"
#include "DpnCodeLists.h"
#include "DpnSearch.h"
#include "DpnSearchWindow.h"
#include "HeapPeak.h"
#include "HookGuard.h"
#include "LocalStore.h"
#include "MPorovTrhFrame.h"
#include "PhotoFixture.h"
#include "ProgramDeposit.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"
#include "QXRichTextStore.h"
#include "QXMessageSink.h"
#include "QXSelection.h"
#include "QXSelectionTable.h"
#include "QXSheet.h"
#include "RecordingWaitWindow.h"
#include "TestSupport.h"
#include "volby.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Object = std::unique_ptr<TQXDataClassObject>;

// A handler may post further events, so a few passes let follow-up work finish before a test looks
// at the window.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Selection tables carry no length: they end with an entry whose id is SEL_TABLE_END. That entry
// is not counted, and a null table counts as empty.
int TableSize(const SelItem *table)
{
    int n = 0;
    while (table && table[n].id != SEL_TABLE_END)
        ++n;
    return n;
}

// The same walk as TableSize, giving the shown texts in UTF-8 and in table order; a null table
// gives an empty vector.
std::vector<std::string> TableTexts(const SelItem *table)
{
    std::vector<std::string> out;
    for (int i = 0; table && table[i].id != SEL_TABLE_END; ++i)
        out.push_back(QXToUtf8(table[i].text));
    return out;
}

// Passes the value with sopUser, so the selection treats it as the user's choice and the window's
// dependent controls react, which setting the field in the search data would not show.
void Choose(TQXSelection *selection, int64_t value)
{
    selection->SetData(&value, sopUser);
}

// A picture of the window for looking at it (VALMERO_FRAME_SHOTS names the folder).
void Shot(QWidget *w, const char *name)
{
    if (const char *folder = std::getenv("VALMERO_FRAME_SHOTS"))
        w->grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromLatin1(name) +
                       QStringLiteral(".png"));
}

// A thumbnail as the store keeps it: an 80 × 60 BMP.
void SetThumbnail(TQXDataObject &record, QRgb colour)
{
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // The file object belongs to the record. It is cleared before the new bytes are written, so a
    // second call replaces the picture instead of adding to it.
    TQXFile *file = record.GetFile("Main minifoto");
    file->Clear();
    file->GetFile().WriteBuffer(buffer.data().constData(), buffer.data().size());
    file->ChangeName("Mainfoto.bmp");
}

// Gives the row itself, not a copy: a flag set through it is what the window sees, and "Detail"
// read through it is what the window attached.
TQXDataObject *Row(TQXDataObject &search, uint16_t i)
{
    return dynamic_cast<TQXDataObject *>(search.GetList("Seznam")->GetItem(i));
}

// ---- what the window shows for a range and a type ----------------------------------------

TEST(DpnSearchLookTest, RangesEnableThePlaceControls)
{
    // Each digit is one control. Range 3, for example, gives "11000": region and district can be
    // chosen, the rest cannot. Ranges 0 and 9 lie outside the window's eight ranges and enable
    // nothing.
    const struct {
        uint32_t Range;
        const char *Look;  // Kraj, Okres, Obec, KU, street
    } cases[] = {{0, "00000"}, {1, "00000"}, {2, "10000"}, {3, "11000"}, {4, "11100"},
                 {5, "11100"}, {6, "11110"}, {7, "11110"}, {8, "11111"}, {9, "00000"}};
    for (const auto &c : cases) {
        const TDpnPlaceLook l = DpnPlaceLook(c.Range);
        // Built from a list of five characters, in the same order as the digits of Look.
        const std::string look = {l.Kraj ? '1' : '0', l.Okres ? '1' : '0', l.Obec ? '1' : '0', l.KU ? '1' : '0',
                                  l.Street ? '1' : '0'};
        EXPECT_EQ(look, c.Look) << c.Range;
    }
}

// ---- the window on a local store -----------------------------------------------------------

class DpnSearchWindowTest : public ::testing::Test {
protected:
    // The data folder is temporary, so the store of one test cannot meet records of another or of
    // the user. DataHome takes its path from Dir and must therefore stay declared after it.
    testsupport::TempDir Dir;
    testsupport::EnvGuard DataHome{"XDG_DATA_HOME", Dir.Path().c_str()};
    testsupport::HookGuard Guard;
    testsupport::RecordingWaitWindows Windows;
    std::vector<std::string> Messages;
    TQXMessageSinkGuard Sink{[this](const TQXString &text, const TQXString &, unsigned) {
        Messages.push_back(QXToUtf8(text));
        return IDOK;
    }};
    // The data the window edits. It is declared before Window and so outlives it, and a test can
    // open a second window on the same search, with its rows still in place.
    Object Search{TQXDataClassObject::CreateDCO(DpnSearchClass())};
    std::unique_ptr<TFDBPorovTrhSearch> Window;

    void SetUp() override
    {
        // the program's data folder exists before its store does
        std::filesystem::create_directories(Dir.Path() / "Valmero");
        SetDpnLocalStore(true);
        // Places come from a small test tree whose numbers nest: region 2 holds district 12, that
        // holds municipality 1201, and that holds cadastral area 12011.
        TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(new deposittest::TTreeLexikon()); });
    }
    void TearDown() override
    {
        // The window goes first, because its sheet still shows the list that is emptied next.
        Window.reset();
        // the rows refer to the store's records
        EmptyDpnResults(*Search);
    }
    void Open()
    {
        // The data is handed over for the next form created, so nothing else may create a form
        // between this call and CreateForm.
        SetNextFormData(Search.get(), nullptr);
        // CreateForm runs before reset lets go of an earlier window, so for a moment both exist. A
        // test that needs the old one gone first resets Window itself.
        Window.reset(CreateForm<TFDBPorovTrhSearch>(nullptr));
        // The window is really shown because isVisible, which many checks use, is true only for a
        // widget whose parents are visible too.
        Window->show();
        Settle();
    }
    // Three records of the store: two of type 2 in area 11011, one of type 1.
    void FillStore()
    {
        const struct {
            const char *Name;
            uint32_t Type;
        } records[] = {{"Byt A", 2}, {"Byt B", 2}, {"Dům C", 1}};
        for (const auto &r : records) {
            Object item(TQXDataClassObject::CreateDCO(DpnItemClass()));
            item->SetString("Nazev", Utf8ToQX(r.Name));
            item->SetDword("Typ nemovitosti", r.Type);
            item->SetByte("Region", 1);
            item->SetByte("Okres", 11);
            item->SetDword("Obec", 1101);
            item->SetDword("KU", 11011);
            // The description serves as a marker for the full copy: when a later "Detail" has it,
            // the record was read back from its item file.
            item->GetRichText("Popis")->SetRtf("{\\rtf1 popis}");
            ProvDB().Add(*item);
        }
        // A fatal failure in this helper only leaves the helper; the calling test goes on and then
        // fails at its own count of rows.
        ASSERT_TRUE(ProvDB().Save());
        // the full copies went to the item files: the list keeps none
        for (uint16_t i = 0; i < ProvDB().Items().GetSize(); ++i)
            ASSERT_EQ(dynamic_cast<TQXDataObject *>(ProvDB().Items().GetItem(i))->GetDataObject("Detail"), nullptr);
    }
};

TEST_F(DpnSearchWindowTest, RangesByModeAndTheStreetOnlyForRangeEight)
{
    Open();
    // The local store offers ranges 1, 2, 3, 4 and 6, hence 5 entries; with the deposit 5, 7 and 8
    // join them, hence the 8 checked at the end.
    EXPECT_EQ(TableSize(Window->VyhledavatSelection->Params()), 5);
    EXPECT_EQ(TableSize(Window->TypNemovitostiSelection->Params()), TableSize(DpnPropertyTypeSelItems(false)));
    const struct {
        int64_t Range;
        bool Kraj, Okres, Obec, KU, Street;
    } cases[] = {{1, false, false, false, false, false}, {2, true, false, false, false, false},
                 {3, true, true, false, false, false},   {6, true, true, true, true, false},
                 {8, true, true, true, true, true},      {5, true, true, true, false, false}};
    // The order of the cases matters: range 8 switches to the deposit, and range 5, which also
    // needs it, follows in the same window.
    for (const auto &c : cases) {
        // the local store offers no ranges 5, 7 and 8: they come with the deposit
        if (c.Range == 8) {
            // The old window is destroyed before the switch, and the one opened afterwards builds
            // its ranges for the deposit.
            Window.reset();
            SetDpnLocalStore(false);
            Open();
        }
        Choose(Window->VyhledavatSelection, c.Range);
        EXPECT_EQ(Window->KrajSelection->isEnabled(), c.Kraj) << c.Range;
        EXPECT_EQ(Window->KrajLabel->isEnabled(), c.Kraj) << c.Range;
        EXPECT_EQ(Window->OkresSelection->isEnabled(), c.Okres) << c.Range;
        EXPECT_EQ(Window->ObecSelection->isEnabled(), c.Obec) << c.Range;
        EXPECT_EQ(Window->KUSelection->isEnabled(), c.KU) << c.Range;
        // The street, house numbers and distance are hidden rather than disabled outside range 8,
        // unlike the place selections checked above.
        for (QWidget *w : std::initializer_list<QWidget *>{Window->UliceEdit, Window->CPEdit, Window->COEdit,
                                                             Window->VzdalenostDoubleEdit, Window->VzdalenostLabel})
            EXPECT_EQ(w->isVisible(), c.Street) << c.Range;
    }
    EXPECT_EQ(TableSize(Window->VyhledavatSelection->Params()), 8);
}

TEST_F(DpnSearchWindowTest, AttributeLayoutsByPropertyType)
{
    Open();
    // Type 4 is the one case without the attribute panel's fields; it shows only the land area.
    // The count panel appears for types 5 and 2 under different labels.
    const struct {
        int64_t Type;
        const char *Area;  // the usable-area label, "" when hidden
        bool BuiltUp, Land, Count, Attributes;
        const char *CountLabel;
    } cases[] = {
        {7, "Plocha", false, false, false, true, nullptr},
        {5, "Celková užitná plocha", false, false, true, true, "Počet jednotek"},
        {1, "Užitná plocha", true, true, false, true, nullptr},
        {4, "", false, true, false, false, nullptr},
        {2, "Užitná plocha", false, false, true, true, "Podlaží"},
    };
    for (const auto &c : cases) {
        Choose(Window->TypNemovitostiSelection, c.Type);
        EXPECT_EQ(Window->UPlochaDoubleEdit->isVisible(), c.Attributes) << c.Type;
        EXPECT_EQ(Window->KonstrukceSelection->isVisible(), c.Attributes) << c.Type;
        EXPECT_EQ(Window->StavLabel->isVisible(), c.Attributes) << c.Type;
        // With the attributes hidden the label keeps no meaning, so its text is compared only for
        // types that show it.
        if (c.Attributes)
            EXPECT_EQ(QXToUtf8(FromQString(Window->QXLabel9->text())), c.Area) << c.Type;
        EXPECT_EQ(Window->ZPlochaDoubleEdit->isVisible(), c.BuiltUp) << c.Type;
        EXPECT_EQ(Window->PPlochaPanel->isVisible(), c.Land) << c.Type;
        EXPECT_EQ(Window->PocetPanel->isVisible(), c.Count) << c.Type;
        EXPECT_TRUE(Window->SitePanel->isVisible()) << c.Type;
        if (c.CountLabel) {
            EXPECT_EQ(QXToUtf8(FromQString(Window->QXLabel14->text())), c.CountLabel) << c.Type;
            // directly under the first panel
            EXPECT_EQ(Window->PocetPanel->y(), Window->QXPanel4->y() + Window->QXPanel4->height()) << c.Type;
        }
        // the kind list follows the type
        EXPECT_EQ(Window->DruhSelection->Params(), DpnAttributeLook(static_cast<uint32_t>(c.Type)).Kinds) << c.Type;
    }
    // the connections follow the panels shown above them
    Choose(Window->TypNemovitostiSelection, 7);
    // Type 7 shows neither built-up area, land nor count, so the connections sit right below the
    // first panel, which starts at the top.
    EXPECT_EQ(Window->SitePanel->y(), Window->QXPanel4->height());
}

TEST_F(DpnSearchWindowTest, RegionChangeSelectsTheFirstPlacesBelowIt)
{
    // A stored search with every place filled in. Opening must keep these values, above all area
    // 11012, which is not the first of its municipality.
    Search->SetDword("Typ vyhledavani", 7);
    Search->SetByte("Region", 1);
    Search->SetByte("Okres", 11);
    Search->SetDword("Obec", 1101);
    Search->SetDword("KU", 11012);
    Open();
    // built for display: "Nezařazeno" first
    EXPECT_EQ(TableTexts(Window->KUSelection->Params()),
              (std::vector<std::string>{"Nezařazeno", "KU 11011", "KU 11012"}));
    EXPECT_EQ(QXToUtf8(Window->KUSelection->GetText()), "KU 11012");
    // One choice runs through all the levels: region 2 selects district 12, then municipality
    // 1201, then area 12011, each the first one below its parent. Without this the search would
    // keep places of region 1.
    Choose(Window->KrajSelection, 2);
    EXPECT_EQ(Search->GetByte("Okres"), 12);
    EXPECT_EQ(Search->GetDword("Obec"), 1201u);
    EXPECT_EQ(Search->GetDword("KU"), 12011u);
    // rebuilt after a change of municipality: no "Nezařazeno"
    EXPECT_EQ(TableTexts(Window->KUSelection->Params()), (std::vector<std::string>{"KU 12011", "KU 12012"}));
    EXPECT_EQ(QXToUtf8(Window->ObecSelection->GetText()), "Obec 1201");
    // A choice in the middle changes only what lies below it: the area moves to 12021 while the
    // region stays 2.
    Choose(Window->ObecSelection, 1202);
    EXPECT_EQ(Search->GetDword("KU"), 12021u);
    EXPECT_EQ(Search->GetByte("Region"), 2);
}

TEST_F(DpnSearchWindowTest, LocalSearchOkAttachesFullCopiesAndClosingClearsTicks)
{
    FillStore();
    Search->SetDword("Typ nemovitosti", 2);
    Search->SetDword("Typ vyhledavani", 1);
    Open();
    // Drops what opening the window may have logged, so that the "modal" entry looked for below
    // belongs to the search.
    Windows.Log.clear();
    Window->SearchButton->click();
    // the timed window of a local search, then the rows of the type
    EXPECT_NE(std::find_if(Windows.Log.begin(), Windows.Log.end(),
                           [](const std::string &l) { return l.rfind("modal ", 0) == 0; }),
              Windows.Log.end());
    // The store holds three records; the one of type 1 must not be among the rows.
    ASSERT_EQ(Search->GetList("Seznam")->GetSize(), 2);
    EXPECT_EQ(Window->QXSheet1->DataLineCount(), 2);
    // "Detail..." shows the row's full copy in the card window, view only
    static std::vector<std::pair<TQXDataObject *, int>> shown;
    shown.clear();
    // The commands are read, one is replaced and the whole set is written back, so the others keep
    // working. Returning false tells the caller that the card was not confirmed.
    TComparablesDatabase db = ComparablesDatabase().Get();
    db.ShowCard = [](TQXDataObject &card, int mode) {
        shown.emplace_back(&card, mode);
        return false;
    };
    ComparablesDatabase().Set(db);
    // Row 1 is not ticked and "Ok" has not been pressed, yet its full copy is loaded for viewing
    // and stays attached to the row as "Detail".
    Window->QXSheet1ButtonClick(1);
    Window->QXSheet1ButtonClick(2);  // beyond the list: nothing
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, 2);
    EXPECT_EQ(shown[0].first, Row(*Search, 1)->GetDataObject("Detail"));
    EXPECT_FALSE(shown[0].first->GetRichText("Popis")->IsEmpty());
    Row(*Search, 0)->SetBool("Vyber", true);
    Window->OKButton->click();
    Settle();
    TQXDataObject *chosen = Row(*Search, 0)->GetDataObject("Detail");
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(chosen->GetRichText("Popis")->IsEmpty());
    // "Ok" leaves the tick in place, since the caller reads from it which rows were chosen;
    // closing the window clears it, as the second half shows.
    EXPECT_TRUE(Row(*Search, 0)->GetBool("Vyber"));

    // "Zavřít" after ticking both: none stays ticked
    Open();
    Row(*Search, 0)->SetBool("Vyber", true);
    Row(*Search, 1)->SetBool("Vyber", true);
    Window->CancelButton->click();
    Settle();
    EXPECT_FALSE(Row(*Search, 0)->GetBool("Vyber"));
    EXPECT_FALSE(Row(*Search, 1)->GetBool("Vyber"));
    EXPECT_TRUE(Messages.empty());
}

// The "Foto" column's thumbnails come from the store's list, which another program or a
// damaged file may have filled: they are decoded as the BMPs the store writes, within the
// limits of any picture from outside, never by guessing the format from the bytes.
TEST_F(DpnSearchWindowTest, ListThumbnailsAreDecodedWithinThePictureLimits)
{
    // a PNG of some ninety bytes whose header claims 14 000 × 14 000 pixels
    auto pngBomb = [] {
        // The CRC-32 that ends every PNG chunk, worked out bit by bit. The subtraction turns a set
        // lowest bit into a mask of all ones and a clear one into zero, so the polynomial is
        // applied only when that bit is set.
        auto crc = [](const std::string &bytes) {
            uint32_t c = 0xFFFFFFFFu;
            for (unsigned char b : bytes) {
                c ^= b;
                for (int k = 0; k < 8; ++k)
                    c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
            }
            return c ^ 0xFFFFFFFFu;
        };
        // PNG numbers are stored with the high byte first: 14000 is 0x36B0, so it becomes 00 00 36
        // B0.
        auto be32 = [](uint32_t v) {
            return std::string{char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
        };
        // The length counts the data only, while the checksum covers type and data. Both must be
        // right, or a decoder could refuse the picture for a damaged chunk and the test would say
        // nothing about its size.
        auto chunk = [&](const std::string &type, const std::string &data) {
            return be32(uint32_t(data.size())) + type + data + be32(crc(type + data));
        };
        // The length 5 is given because the bytes include zeros, at which a plain string literal
        // would end.
        const std::string ihdr = be32(14000) + be32(14000) + std::string("\x08\x06\x00\x00\x00", 5);
        // a deflate stream of a few zero bytes
        const std::string idat("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10);
        return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
    };
    // Just 54 bytes of header, 2 and 52, with no pixel data. Numbers are stored low byte first
    // here, so 14000, 0x36B0, is written as B0 36.
    std::string bmpBomb = "BM" + std::string(52, '\0');
    bmpBomb[10] = 54;
    bmpBomb[14] = 40;
    bmpBomb[18] = char(0xB0), bmpBomb[19] = char(0x36);  // 14 000
    bmpBomb[22] = char(0xB0), bmpBomb[23] = char(0x36);
    bmpBomb[26] = 1;
    bmpBomb[28] = 24;
    FillStore();
    Search->SetDword("Typ nemovitosti", 2);
    Search->SetDword("Typ vyhledavani", 1);
    Open();
    Window->SearchButton->click();
    ASSERT_EQ(Search->GetList("Seznam")->GetSize(), 2);
    const struct {
        const char *Name;
        std::function<void(TQXDataObject &)> Fill;
        bool Shown;
    } cases[] = {
        {"the store's thumbnail", [](TQXDataObject &r) { SetThumbnail(r, qRgb(10, 20, 30)); }, true},
        {"a PNG claiming 14 000 × 14 000",
         [&](TQXDataObject &r) { deposittest::SetFile(r, "Main minifoto", pngBomb(), "Mainfoto.jpg"); }, false},
        {"a BMP claiming 14 000 × 14 000",
         [&](TQXDataObject &r) { deposittest::SetFile(r, "Main minifoto", bmpBomb, "Mainfoto.jpg"); }, false},
    };
    // The file has 67 bytes: 8 of signature, 25 for IHDR, 22 for IDAT and 12 for IEND. At four
    // bytes a pixel the claimed picture would need 784 million.
    ASSERT_LT(pngBomb().size(), 100u);
    for (const auto &c : cases) {
        // All cases reuse row 0, and each fill replaces the previous picture. The two oversized
        // ones carry the name Mainfoto.jpg, so the name does not match the content either.
        c.Fill(*Row(*Search, 0));
        QPixmap image;
        testsupport::THeapPeak heap;
        // Calls the sheet's picture event directly for one cell; image stays null when the picture
        // is refused.
        Window->QXSheet1->OnCellSetImage(Window->QXSheet1, 0, 0, image);
        EXPECT_EQ(!image.isNull(), c.Shown) << c.Name;
        if (c.Shown) {
            EXPECT_EQ(image.size(), QSize(80, 60)) << c.Name;
        }
        // The limit is 200 MiB, well above what a thumbnail needs and well below a full decode. It
        // is checked only where the heap can be measured.
        if (testsupport::THeapPeak::Supported()) {
            EXPECT_LT(heap.Bytes(), 200u << 20) << c.Name;
        }
    }
    // painting the list with one of them decodes it as bounded
    deposittest::SetFile(*Row(*Search, 0), "Main minifoto", pngBomb(), "Mainfoto.jpg");
    // The same limit for the ordinary route: grab paints the sheet, which asks for the picture
    // through its own event.
    testsupport::THeapPeak heap;
    Window->QXSheet1->grab();
    if (testsupport::THeapPeak::Supported()) {
        EXPECT_LT(heap.Bytes(), 200u << 20);
    }
}

// A search that finds nothing says so, and says why when the store holds no record at all; one
// that finds rows says nothing.
TEST_F(DpnSearchWindowTest, ASearchThatFindsNothingSaysSo)
{
    Search->SetDword("Typ nemovitosti", 2);
    Search->SetDword("Typ vyhledavani", 1);
    Open();
    // The empty store has to come first, since records are added from the second case on and stay
    // for the third. Type 4 is one that FillStore does not use.
    const struct {
        const char *What;
        bool Filled;
        uint32_t Type;
        std::vector<std::string> Said;
    } cases[] = {
        {"an empty store", false, 2,
         {"Databáze porovnatelných nemovitostí je prázdná, není v čem hledat. Nemovitosti do ní přidáte v okně "
          "databáze tlačítkem „Přidat novou nemovitost do databáze“."}},
        {"no record of the type", true, 4, {"Zadaným parametrům neodpovídá žádná nemovitost."}},
        {"rows found", true, 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        // Fills the store once; the third case finds it filled and does not double its records.
        if (c.Filled && ProvDB().Items().GetSize() == 0)
            FillStore();
        // Written straight into the search data. Choosing the type in the window would empty the
        // list by itself and blur what the search did.
        Search->SetDword("Typ nemovitosti", c.Type);
        Messages.clear();
        Window->SearchButton->click();
        Settle();
        EXPECT_EQ(Messages, c.Said);
        // A message and an empty list belong together: rows are present exactly when nothing was
        // said.
        EXPECT_EQ(Search->GetList("Seznam")->GetSize() > 0, c.Said.empty());
    }
}

TEST_F(DpnSearchWindowTest, ChangesOfTypeRangeOrPeriodEmptyTheList)
{
    FillStore();
    Search->SetDword("Typ nemovitosti", 2);
    Search->SetDword("Typ vyhledavani", 1);
    Open();
    EXPECT_FALSE(Window->QXStringEdit1->isVisible());
    // The first two changes choose the value that is already set, so a choice by the user empties
    // the list even when the value stays the same. Period 4 comes last because the dates are then
    // shown and no further search runs.
    const std::vector<std::pair<TQXSelection *, int64_t>> changes = {
        {Window->TypNemovitostiSelection, 2}, {Window->VyhledavatSelection, 1}, {Window->DatumSelection, 4}};
    for (const auto &[selection, value] : changes) {
        Window->SearchButton->click();
        // Makes sure there were rows to remove; otherwise the emptiness checked below would prove
        // nothing.
        ASSERT_GT(Search->GetList("Seznam")->GetSize(), 0) << selection->objectName().toStdString();
        Choose(selection, value);
        EXPECT_EQ(Search->GetList("Seznam")->GetSize(), 0) << selection->objectName().toStdString();
        EXPECT_EQ(Window->QXSheet1->DataLineCount(), 0);
    }
    // the dates only for the period 4
    EXPECT_TRUE(Window->QXStringEdit1->isVisible());
    EXPECT_TRUE(Window->DatumDoLabel->isVisible());
    Choose(Window->DatumSelection, 2);
    EXPECT_FALSE(Window->QXStringEdit2->isVisible());
    // the store's records survive the emptied lists
    EXPECT_EQ(ProvDB().Items().GetSize(), 3);
}

// ---- the deposit ---------------------------------------------------------------------------

class DpnDepositSearchTest : public DpnSearchWindowTest {
protected:
    deposittest::ProgramDeposit Deposit;

    void SetUp() override
    {
        // The base switches to the local store, so the change to the deposit has to come after it.
        DpnSearchWindowTest::SetUp();
        SetDpnLocalStore(false);
        Deposit.AnswerWith([](const std::string &operation, const testsupport::THttpsRequest &request) -> std::string {
            // Returns the text between a tag and the next "<", or an empty string when the tag is
            // missing: "<idNEMOVITOST>15<" gives "15".
            auto between = [&](const std::string &from) {
                const size_t at = request.Body.find(from);
                return at == std::string::npos ? std::string()
                                               : request.Body.substr(at + from.size(),
                                                                     request.Body.find('<', at + from.size()) - at - from.size());
            };
            if (operation == "VratNemovitosti") {
                std::string doc = "<NewDataSet>";
                // Three rows that differ only in their id. All belong to user 4, whose name takes
                // two more queries: 4 leads to G4, and G4 to "Eva".
                for (int id : {15, 16, 17})
                    doc += "<resultTBL><NAZEV_KAT_UZEMI>Libeň</NAZEV_KAT_UZEMI><IDNEMOVITOST>" + std::to_string(id) +
                           "</IDNEMOVITOST><KUPNI_CENA_CELKEM>3100000</KUPNI_CENA_CELKEM><IDUZIVATEL>4</IDUZIVATEL>"
                           "</resultTBL>";
                return doc + "</NewDataSet>";
            }
            if (operation == "VratGUIDPodleExternihoIDUzivatele")
                return "<output><id><logItem>G4</logItem></id></output>";
            if (operation == "VratDataPrihlasenehoUzivatele")
                return "<output><id><logItem>Eva|0|0|0|0</logItem></id></output>";
            // a card: 16 has none
            const std::string id = between("<idNEMOVITOST>");
            if (id == "16")
                return "<output><errors><logItem>Nemovitost neexistuje</logItem></errors></output>";
            return "<Nemovitost><NazevNemovitosti>Karta " + id + "</NazevNemovitosti><KodKU>100</KodKU></Nemovitost>";
        });
        Search->SetDword("Typ nemovitosti", 2);
        Search->SetDword("KU", 100);
    }
    void TearDown() override
    {
        Window.reset();
        // the caller takes the rows out; what the module holds goes with the hook guard
        EmptyDpnResults(*Search);
    }
};

TEST_F(DpnDepositSearchTest, OkLoadsTheChosenCardsBehindOneWaitWindow)
{
    Open();
    Window->SearchButton->click();
    // Three found rows with ids 15, 16 and 17, in the order the deposit listed them; the later
    // checks rely on that order.
    ASSERT_EQ(Search->GetList("Seznam")->GetSize(), 3);
    EXPECT_EQ(QXToUtf8(Row(*Search, 0)->GetString("Box name")), "Eva");
    // the list only refers to the rows: the module owns them
    for (uint16_t i = 0; i < 3; ++i)
        EXPECT_TRUE(Search->GetList("Seznam")->IsReference(i));
    EXPECT_EQ(DpnSearchResultsHeld(), 3u);
    // Ticks ids 15 and 16, one with a card and one the deposit refuses, and leaves 17 unticked as
    // the control.
    for (uint16_t i : {0, 1})
        Row(*Search, i)->SetBool("Vyber", true);
    Windows.Log.clear();
    // Searching has already sent requests of its own; those from this index on belong to "Ok".
    const size_t before = Deposit.Server.Requests().size();
    Window->OKButton->click();
    Settle();
    // Two cards are loaded, yet only one window is made and hidden: it spans the whole loading
    // instead of appearing for each card.
    EXPECT_EQ(std::count(Windows.Log.begin(), Windows.Log.end(), std::string("new")), 1) << Windows.Joined();
    EXPECT_EQ(std::count(Windows.Log.begin(), Windows.Log.end(), std::string("hide")), 1) << Windows.Joined();
    EXPECT_EQ(Windows.Alive, 0);
    TQXDataObject *card = Row(*Search, 0)->GetDataObject("Detail");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(QXToUtf8(card->GetString("Nazev")), "Karta 15");
    // a card the deposit does not give leaves its row to stand for itself; an unchosen row gets none
    EXPECT_EQ(Row(*Search, 1)->GetDataObject("Detail"), nullptr);
    EXPECT_EQ(Row(*Search, 2)->GetDataObject("Detail"), nullptr);
    // The three rows and the one card that arrived, 15. The refused card 16 adds nothing.
    EXPECT_EQ(DpnSearchResultsHeld(), 4u);
    // the two chosen cards and nothing else
    const std::vector<testsupport::THttpsRequest> requests = Deposit.Server.Requests();
    ASSERT_EQ(requests.size(), before + 2);
    for (size_t i = before; i < requests.size(); ++i)
        EXPECT_EQ(deposittest::ActionOf(requests[i]), "NactiNemovitost");
    // the next search window frees what the last one found
    FreeDpnSearchResults();
    EXPECT_EQ(DpnSearchResultsHeld(), 0u);
    // The refused card passes without a message. The text after the check is evaluated only when
    // it fails, and then the vector has a first element.
    EXPECT_TRUE(Messages.empty()) << Messages.front();
}

// ---- the program's deposit client ----------------------------------------------------------

TEST(DpnDepositClientTest, TheProgramsClientReadsItsSettingsAndReportsThroughTheModule)
{
    testsupport::RecordingWaitWindows windows;
    deposittest::ProgramDeposit deposit;
    // Only the login succeeds; any other operation returns an error text, which the second half of
    // the test follows into the module.
    deposit.AnswerWith([](const std::string &operation, const testsupport::THttpsRequest &) -> std::string {
        if (operation == "VratGUIDPodleJmenaAHesla")
            return "<output><id><logItem>GUID-1</logItem></id></output>";
        return "<output><errors><logItem>Neznámý uživatel</logItem></errors></output>";
    });
    TDepositClient &client = DpnDepositClient();
    // The password "x" is the argument of this call. The account that authorises it comes from the
    // options, which is why the body is searched for their password below.
    EXPECT_EQ(client.GetUserGuid("valmero", "x"), "GUID-1");
    ASSERT_FALSE(deposit.Server.Requests().empty());
    // the registry's address and namespace, the options' account in the header
    const testsupport::THttpsRequest request = deposit.Server.Requests().back();
    EXPECT_EQ(request.Header("SOAPAction"), "\"http://dpn.test/VratGUIDPodleJmenaAHesla\"");
    EXPECT_NE(request.Body.find("<korv:Username>valmero</korv:Username>"), std::string::npos);
    // The account's password is sent as UTF-8, C3 A9 being é, and its "&" must be escaped for the
    // request to remain valid XML.
    EXPECT_NE(request.Body.find("<korv:Password>tajn\xC3\xA9&amp;heslo</korv:Password>"), std::string::npos);
    // the module's wait window with its percentage
    EXPECT_NE(windows.Log.size(), 0u);
    EXPECT_EQ(windows.Log.back(), "hide");
    EXPECT_EQ(windows.Alive, 0);
    // a failure's text reaches the module for its message
    EXPECT_TRUE(client.GetUserFullName("GUID-1").IsEmpty());
    ASSERT_NE(DataModuleDPN(), nullptr);
    EXPECT_EQ(QXToUtf8(DataModuleDPN()->ErrorText), "Neznámý uživatel");
    // the options are read anew at every use
    deposit.Dpn->SetString("Username", "jiny");
    DpnDepositClient().GetUserGuid("jiny", "x");
    EXPECT_NE(deposit.Server.Requests().back().Body.find("<korv:Username>jiny</korv:Username>"), std::string::npos);
}

// ---- the comparative frame's command ---------------------------------------------------------

class ComparativeHost : public TQXForm {
public:
    ComparativeHost() { resize(820, 760); }
};

TEST_F(DpnSearchWindowTest, TheComparativeFramesCommandTakesTwoComparablesFromTheStore)
{
    RegisterComparablesWindows();
    // Registering the windows must have supplied the commands for creating and showing a search,
    // which the frame's button depends on.
    TComparablesDatabase db = ComparablesDatabase().Get();
    ASSERT_NE(db.NewSearch, nullptr);
    ASSERT_NE(db.ShowSearch, nullptr);
    // Fills in the two card commands only if they are absent, and keeps the search commands that
    // were registered.
    if (!db.NewCard) {
        // the card window comes with the database window
        db.NewCard = [] { return static_cast<TQXDataObject *>(TQXDataClassObject::CreateDCO(DpnItemClass())); };
        db.ShowCard = [](TQXDataObject &, int) { return false; };
        ComparablesDatabase().Set(db);
    }
    // the valued property is a non-residential unit: the database's type 3
    const struct {
        const char *Name;
        uint32_t Type;
        double Price;
    } records[] = {{"Kancelář 1", 3, 1500000}, {"Kancelář 2", 3, 1800000}, {"Byt", 2, 2000000}};
    for (const auto &r : records) {
        Object item(TQXDataClassObject::CreateDCO(DpnItemClass()));
        item->SetString("Nazev", Utf8ToQX(r.Name));
        item->SetDword("Typ nemovitosti", r.Type);
        item->SetDouble("Kupni cena", r.Price);
        item->SetDouble("Zapocitatelna plocha", 50);
        item->SetString("NazevKU", "Libeň"_cz);
        SetThumbnail(*item, r.Type == 3 ? qRgb(40, 120, 200) : qRgb(200, 60, 40));
        ProvDB().Add(*item);
    }
    ASSERT_TRUE(ProvDB().Save());

    TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
    // The running mode belongs to the program's shared options, so its old value is kept and put
    // back after the command has run.
    const uint8_t mode = program->GetByte("Running mode");
    program->SetByte("Running mode", 3);
    auto review = std::make_unique<TQXReview>(GetBQReview());
    // The review's type 104 must reach the search window as the database's type 3, which the timer
    // reads into seen.
    review->Data.SetWord("Typ nemovitosti", 104);
    auto object = std::make_unique<TQXObject>();
    object->Review = review.get();
    object->SetSection(review->Methodology->FindSectionByGroup("SG_POROVNANI"));
    // Taken before the object is handed over. The pointer stays usable because the object then
    // lives in the review's list, which owns it from the release on.
    TQXMethod *method = object->GetMethod(0);
    review->Objects()->Insert(object.release());
    SetNextFormData(&method->Data, nullptr);
    std::unique_ptr<ComparativeHost> host(CreateForm<ComparativeHost>());
    auto *frame = dynamic_cast<TFPorovTrhFrame *>(CreateBQPorovnavaciFrame(method, host.get()));
    ASSERT_NE(frame, nullptr);
    host->show();
    Settle();
    ASSERT_TRUE(frame->AddDBButton->isEnabled());

    // the user searches, ticks both offices and confirms
    std::string seen;
    bool thumbnailRows = false;
    // Queued before the click, so that it fires while the command has the search window open and
    // click has not yet returned.
    QTimer::singleShot(0, [&] {
        TFDBPorovTrhSearch *window = nullptr;
        // Looks for the visible window among all top-level ones. If there is none, seen stays
        // empty and the later comparison with "3" fails.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = dynamic_cast<TFDBPorovTrhSearch *>(w); s && s->isVisible())
                window = s;
        if (!window)
            return;
        TQXDataObject *search = window->GetData();
        seen = std::to_string(search->GetDword("Typ nemovitosti"));
        window->SearchButton->click();
        for (uint16_t i = 0; i < search->GetList("Seznam")->GetSize(); ++i)
            Row(*search, i)->SetBool("Vyber", true);
        // The ticks were set in the data, so the sheet takes them over before the picture is made.
        window->QXSheet1->GetData();
        Shot(window, "dpn-search-window");
        // the rows are as tall as their thumbnails, once painted
        window->QXSheet1->grab();
        // The thumbnails are 60 pixels high, so a line of at least 64 holds one completely with a
        // little space around it.
        if (TGridLine *line = window->QXSheet1->Model().GetLine(0))
            thumbnailRows = line->Height >= 64;
        window->OKButton->click();
    });
    frame->AddDBButton->click();
    Settle();
    program->SetByte("Running mode", mode);
    EXPECT_EQ(seen, "3");
    EXPECT_TRUE(thumbnailRows);
    TQXList *list = method->Data.GetList("Seznam");
    ASSERT_EQ(list->GetSize(), 2);
    std::vector<std::string> names;
    for (uint16_t i = 0; i < 2; ++i)
        names.push_back(QXToUtf8(dynamic_cast<TQXDataObject *>(list->GetItem(i))->GetString("Nazev")));
    // Sorted, because the test makes no demand on the order in which the comparables are taken
    // over.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Kancelář 1", "Kancelář 2"}));
    // The record's "Zapocitatelna plocha" of 50 arrives in the comparable's "Plocha", so the area
    // is carried over under another name.
    EXPECT_DOUBLE_EQ(dynamic_cast<TQXDataObject *>(list->GetItem(0))->GetDouble("Plocha"), 50);
    // the store keeps its records
    EXPECT_EQ(ProvDB().Items().GetSize(), 3);
    // The host and its frame show data inside the review, so they go first, and the deferred
    // deletions are sent while the review still exists.
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
