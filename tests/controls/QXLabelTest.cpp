// Labels showing item values, the track bar's item at its own width and the addresses a
// hyperlink opens.
#include "ControlsTestSupport.h"

#include "QXChoiceValues.h"
#include "QXDataClass.h"
#include "QXLabel.h"
#include "RPForm.h"

#include "Cp1250.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// One item for each type that the labels and track bars treat differently. The empty entry has to
// stay last, since the class gets the array without a length.
DataItem gLabelItems[] = {
    {"Bajt", QX_BYTE, 0, 0, 0, true, nullptr}, {"Slovo", QX_WORD, 0, 0, 0, true, nullptr},
    {"Dvoj", QX_DWORD, 0, 0, 0, true, nullptr}, {"Cislo", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"Text", QX_STRING, 0, 0, 0, true, nullptr}, {"Maly", QX_INT8, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_T_LABELS("DC_T_LABELS", 1, gLabelItems);

// Gives each test a fresh object of the class above. The forms are locals of the tests, so they
// are gone before Data is released.
class QXLabelTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        RegisterQXDataObject();
        TQXDataClass::RegisterDataClass(&DC_T_LABELS);
        Data.reset(TQXDataClassObject::CreateDCO(&DC_T_LABELS));
    }
    std::unique_ptr<TQXDataObject> Data;
};

TEST_F(QXLabelTest, LabelTextsByItemType)
{
    struct TCase {
        const char *Path;
        // Each type has its own setter, so every case brings the call that stores its value; the
        // case for the unknown item "Chybi" stores nothing.
        std::function<void(TQXDataObject &)> Store;
        // Decimal places to round to, used for the double. The text keeps two decimals all the
        // same: 2.5 at 0 places gives "3,00", and -2.5 gives "-2,00".
        int32_t Places;
        const char *Shown; // null: the label is left as it was
    } cases[] = {
        {"Cislo", [](TQXDataObject &o) { o.SetDouble("Cislo", 1.234); }, 2, "1,23"},
        {"Cislo", [](TQXDataObject &o) { o.SetDouble("Cislo", 2.5); }, 0, "3,00"},
        {"Cislo", [](TQXDataObject &o) { o.SetDouble("Cislo", -2.5); }, 0, "-2,00"},
        {"Slovo", [](TQXDataObject &o) { o.SetWord("Slovo", 0xFFFF); }, 2, "65535"},
        {"Dvoj", [](TQXDataObject &o) { o.SetDword("Dvoj", 0xFFFFFFFFu); }, 2, "4294967295"},
        {"Bajt", [](TQXDataObject &o) { o.SetByte("Bajt", 255); }, 2, "255"},
        {"Text", [](TQXDataObject &o) { o.SetString("Text", "Kč"_cz); }, 2, "Kč"},
        {"Maly", [](TQXDataObject &o) { o.SetInt8("Maly", -3); }, 2, nullptr},
        {"Chybi", [](TQXDataObject &) {}, 2, nullptr},
    };
    for (const TCase &c : cases) {
        c.Store(*Data);
        // A marker that must survive where the function returns false, as for the 8-bit item and
        // the unknown one. It shows that a refusal leaves the caller's text alone.
        TQXString text("beze změny"_cz);
        EXPECT_EQ(LabelItemText(*Data, c.Path, c.Places, text), c.Shown != nullptr) << c.Path;
        EXPECT_EQ(ToQString(text), QString::fromUtf8(c.Shown ? c.Shown : "beze změny")) << c.Path;
    }
}

TEST_F(QXLabelTest, BoundLabelOnAForm)
{
    Data->SetDouble("Cislo", 1234.567);
    SetNextFormData(Data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *label = new TQXLabel(form.get(), "Cislo");
    label->setText(QStringLiteral("Popis"));
    label->AutoWidth = true;
    uint32_t fitted = 0;
    label->OnAutoWidth = [&](TQXLabel *, uint32_t width) { fitted = width; };
    label->ReloadValue();
    // The item's value replaces the text "Popis" set before. 1234.567 is rounded to two places,
    // with a decimal comma and no separator for thousands.
    EXPECT_EQ(label->text(), QStringLiteral("1234,57"));
    // The handler must be told the width that the label really ended up with, so a form can rely
    // on it to move neighbouring controls.
    EXPECT_EQ(fitted, uint32_t(label->width()));
}

TEST_F(QXLabelTest, TrackBarStoresAtTheItemsWidth)
{
    SetNextFormData(Data.get(), nullptr);
    std::unique_ptr<TQXForm> form(CreateForm<TQXForm>());
    auto *small = new TQXTrackBar(form.get(), "Maly");
    // The negative half matters: -20 has to come back from the 8-bit item with its sign.
    small->setRange(-50, 50);
    auto *text = new TQXTrackBar(form.get(), "Text");
    Data->SetString("Text", "beze změny"_cz);
    std::vector<int32_t> reported;
    text->OnChangeData = [&](TQXTrackBar *, int32_t value, bool) { reported.push_back(value); };

    small->setValue(-20); // as the user moves it
    EXPECT_EQ(Data->GetInt8("Maly"), -20);
    text->setValue(40);
    // A text item is not a place for a number, so moving the bar leaves it alone; the change is
    // still reported through OnChangeData.
    EXPECT_STREQ(Data->GetString("Text").ToCharPtr(), "beze změny"_cz);
    EXPECT_EQ(reported, std::vector<int32_t>{40});

    Data->SetInt8("Maly", 7);
    // Storing into the object does not go through the bar, so it has to be told to fetch the
    // value. The item must still hold 7 afterwards.
    small->ReloadValue();
    EXPECT_EQ(small->value(), 7);
    EXPECT_EQ(Data->GetInt8("Maly"), 7) << "loading stores nothing";
}

TEST(QXHyperLinkTest, OnlyWebAndMailAddressesAreOpened)
{
    // Addresses are trimmed and put in lower case, path included, and get a scheme if they lack
    // one. In "server:8080/a" the colon introduces a port and not a scheme, so it is opened; an
    // empty result means that nothing may be opened.
    struct TCase {
        const char *Url;
        eHyperLinkProtocol Protocol;
        const char *Opened;
    } cases[] = {
        {"  WWW.Valmero.CZ/Kontakt ", lpHttp, "http://www.valmero.cz/kontakt"},
        {"info@valmero.cz", lpMailto, "mailto:info@valmero.cz"},
        {"HTTPS://valmero.cz", lpHttp, "https://valmero.cz"},
        {"server:8080/a", lpHttp, "http://server:8080/a"},
        {"javascript:alert(1)", lpHttp, ""},
        {"file:/etc/passwd", lpHttp, ""},
        {"   ", lpHttp, ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(HyperLinkAddress(c.Url, c.Protocol), c.Opened) << c.Url;
}

// Records what it would open instead of asking the desktop.
class TRecordingLink : public TQXHyperLink
{
  public:
    std::vector<std::string> Opened;

  protected:
    // Replaces the last step of a click, so all that leads up to it runs as in the real control.
    void OpenAddress(const std::string &address) override { Opened.push_back(address); }
};

TEST(QXHyperLinkTest, ClickOpensTheAddressWithItsScheme)
{
    TRecordingLink link;
    link.setText(QStringLiteral("www.valmero.cz"));
    link.SetUrl(" WWW.Valmero.CZ ");
    // SetUrl already stores the cleaned address; the scheme is missing here and is added when the
    // link is clicked.
    EXPECT_EQ(link.Url(), "www.valmero.cz");
    int before = 0;
    link.OnBeforeLink = [&](TQXHyperLink *) { ++before; };
    QTest::mouseClick(&link, Qt::LeftButton);
    link.SetUrl("javascript:alert(1)");
    QTest::mouseClick(&link, Qt::LeftButton);
    link.SetUrl("");
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(link.Opened, std::vector<std::string>{"http://www.valmero.cz"});
    // Three clicks, two calls and one opened address: the handler can run for a click that then
    // opens nothing, so it must not be taken as a sign that a page was opened.
    EXPECT_EQ(before, 2);
}

} // namespace
