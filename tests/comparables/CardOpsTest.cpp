// The card operations of the deposit client against a local HTTPS service: store, update,
// photographs and a whole card, and the search over the search window's objects.
#include "CardXml.h"
#include "DepositClient.h"

#include "DepositTestSupport.h"
#include "DpnClasses.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXFile.h"
#include "QXList.h"
#include "SoapPath.h"
#include "Streams.h"

#include <gtest/gtest.h>

using testsupport::THttpsRequest;

namespace {

// Expected request bodies in these tests start with this head and are compared as whole strings,
// so a changed space or line break in an envelope fails the test.
const std::string &kCardHead = deposittest::kFullHead;

// Builds a new card that the client accepts for storing. Each caller gets its own, so a test can
// spoil one item, as AnInvalidCardSendsNothing does, without touching the others.
std::unique_ptr<TQXDataClassObject> StorableCard()
{
    std::unique_ptr<TQXDataClassObject> card(TQXDataClassObject::CreateDCO(DpnItemClass()));
    // The angle brackets make the name pass through two escapings: once as text inside the card
    // XML and once more when that XML is put into the envelope.
    card->SetString("Nazev", Utf8ToQX("Dům <A>"));
    // This name must not reach the service: the store test expects "Unknown" in the XML while the
    // card itself keeps "Moje".
    card->SetString("Box name", Utf8ToQX("Moje"));
    card->SetDword("Druh nemovitosti", 7);
    for (const char *item : {"Typ nemovitosti", "Zdroj ceny", "Typ obchodu", "Obec", "KU", "Poloha v obci",
                             "Okoli nemovitosti"})
        card->SetDword(item, 1);
    card->SetString("Datum zaznamu", "5.3.2012");
    for (const char *item : {"NazevKraje", "NazevOkresu", "NazevObce", "NazevKU"})
        card->SetString(item, "X");
    // These item names have accents, so they are converted from UTF-8 first. The temporary string
    // lives until the end of the statement, which keeps the pointer valid during the call.
    card->SetString(Utf8ToQX("Kód region").ToCharPtr(), "19");
    card->SetString(Utf8ToQX("Kód okres").ToCharPtr(), "31");
    card->SetDword("Pripojky", 1);
    // The two lowest bits are set; the store test looks for RekonstrukceDomu with 1 in the XML.
    card->SetDword("Rekonstrukce", 0x3);
    return card;
}

// Returns the text after the first open up to the next close. A missing open gives an empty
// string, the same as empty content; a missing close gives the rest of the text, because substr
// cuts the oversized length at the end.
std::string Between(const std::string &text, const std::string &open, const std::string &close)
{
    const size_t start = text.find(open);
    if (start == std::string::npos)
        return {};
    const size_t from = start + open.size();
    return text.substr(from, text.find(close, from) - from);
}

// The card XML a request carries, back from its escaping (UTF-8, line breaks gone).
std::string CarriedXml(const std::string &body)
{
    // Searching without the bracket and prefix matches both korv:inputXML and inputXML. The first
    // "</" is the end of the element, as the card's own brackets are escaped inside it.
    std::string xml = Between(body, "inputXML>", "</");
    // The ampersand must come last. "&amp;lt;A" then becomes "&lt;A", one layer removed; with the
    // ampersand first it would go on to "<A" and the inner escaping would be lost.
    for (const auto &[entity, c] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&apos;", "'"},
                                    {"&amp;", "&"}}) {
        // The search restarts from the beginning after each replacement; it ends because every
        // replacement shortens the text.
        for (size_t at; (at = xml.find(entity)) != std::string::npos;)
            xml.replace(at, entity.size(), c);
    }
    return xml;
}

// Joins the gtest fixture with the deposit one, which supplies Client, Server and Host. A test
// sets the service's answer first, calls the client, then checks the requests the server received
// and the events the host recorded.
class CardOpsTest : public ::testing::Test, public deposittest::DepositFixture {};

TEST_F(CardOpsTest, StoreAndUpdateSendTheCardXmlInTheirEnvelopes)
{
    AnswerAllWith("<output><id><logItem>501</logItem></id></output>");
    auto card = StorableCard();
    // The two flags are opposite here and swapped again in the update, so mixing up
    // validateByUIRADR and setGPS would show in the envelopes.
    ASSERT_TRUE(Client->StoreCard(*card, true, false)) << QXToUtf8(Client->ErrorText());
    ASSERT_TRUE(Client->UpdateCard(501, *card, false, true)) << QXToUtf8(Client->ErrorText());
    const auto requests = Server.Requests();
    // Stops the test here if a request is missing, since both are indexed below.
    ASSERT_EQ(requests.size(), 2u);

    const std::string store = requests[0].Body;
    // The XML is cut out of the body and put back into the expected text, so the comparison below
    // checks the envelope alone. The content of the card XML is checked separately further down.
    const std::string storeXml = Between(store, "<korv:inputXML>", "</korv:inputXML>");
    EXPECT_EQ(store, kCardHead + "<soapenv:Body><korv:UlozNemovitost xmlns=\"http://dpn.test/\"><korv:inputXML>" +
                         storeXml +
                         "</korv:inputXML><korv:outputType>3</korv:outputType>"
                         "<korv:validateByUIRADR>true</korv:validateByUIRADR><korv:setGPS>false</korv:setGPS>"
                         "</korv:UlozNemovitost></soapenv:Body></soapenv:Envelope>");
    EXPECT_EQ(deposittest::ActionOf(requests[0]), "UlozNemovitost");
    EXPECT_EQ(requests[0].Header("Content-Type"), "text/xml; charset=utf-8");

    const std::string update = requests[1].Body;
    // The update's elements carry no korv prefix, unlike those of the store.
    const std::string updateXml = Between(update, "<inputXML>", "</inputXML>");
    EXPECT_EQ(update, kCardHead + "<soapenv:Body><UpdateNemovitost xmlns=\"http://dpn.test/\">"
                                  "<idNemovitost>501</idNemovitost><inputXML>" +
                          updateXml +
                          "</inputXML><outputType>3</outputType><validateByUIRADR>false</validateByUIRADR>"
                          "<setGPS>true</setGPS></UpdateNemovitost></soapenv:Body></soapenv:Envelope>");
    // The flags and the operation differ, but the same card must give the same XML in both.
    EXPECT_EQ(storeXml, updateXml);

    // the card XML travels escaped, in UTF-8, without line breaks
    EXPECT_EQ(storeXml.find('\r'), std::string::npos);
    EXPECT_EQ(storeXml.find('<'), std::string::npos);
    const std::string xml = CarriedXml(store);
    // rfind from position 0 is a test for "starts with".
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"Windows-1250\"?><Nemovitost ", 0), 0u) << xml;
    // CarriedXml has removed the envelope's escaping only, so the brackets of the name are still
    // escaped as the card XML wrote them.
    EXPECT_NE(xml.find("<NazevNemovitosti>Dům &lt;A&gt;</NazevNemovitosti>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<NazevSchranky>Unknown</NazevSchranky>"), std::string::npos);
    EXPECT_NE(xml.find("<RekonstrukceDomu>1</RekonstrukceDomu>"), std::string::npos);
    EXPECT_NE(xml.find("<sit>2</sit>"), std::string::npos);

    // the caller's card is as it was
    EXPECT_EQ(QXToUtf8(card->GetString("Box name")), "Moje");
    EXPECT_EQ(card->GetDword("Druh nemovitosti"), 7u);
    // StorableCard leaves this list empty, and it must still be empty after two calls whose XML
    // carried a sit element.
    EXPECT_EQ(card->GetList("NapojeniNaSite")->GetSize(), 0);
    // Each call shows its message and hides it again, with no warning in between.
    EXPECT_EQ(Host.Events, (std::vector<std::string>{"show Ukládají se informace o nemovitosti. %", "hide",
                                                     "show Ukládají se informace o nemovitosti. %", "hide"}));
}

TEST_F(CardOpsTest, CardAnswerRule)
{
    // One row per kind of answer. A null warning means that no message may appear; error is
    // compared in successful cases too, where it must be empty.
    struct Case {
        const char *what;
        std::string document;
        bool ok;
        const char *error;
        const char *warning;
    } cases[] = {
        {"an id", "<output><id><logItem>1</logItem></id></output>", true, "", nullptr},
        {"alerts and an id",
         "<output><alerts><logItem>Adresa nenalezena</logItem><logItem>GPS dopočteno</logItem></alerts>"
         "<id><logItem>1</logItem></id></output>",
         true, "", "warn Výstraha|Adresa nenalezena\r\n\r\nGPS dopočteno\r\n\r\n"},
        {"errors", "<output><errors><logItem>Neplatná data</logItem></errors></output>", false, "Neplatná data",
         nullptr},
        {"neither", "<output/>", false, "Neidentifikovatelná chyba", nullptr},
    };
    for (const Case &c : cases) {
        AnswerAllWith(c.document);
        // The same host serves all the cases, and the event count below is only right when it
        // starts from zero.
        Host.Events.clear();
        auto card = StorableCard();
        EXPECT_EQ(Client->StoreCard(*card, false, false), c.ok) << c.what;
        EXPECT_EQ(QXToUtf8(Client->ErrorText()), c.error) << c.what;
        // Show, warn and hide make three events; without a warning there are two. The assertion
        // also guards the access to Events[1].
        const bool warned = Host.Events.size() == 3;
        ASSERT_EQ(warned, c.warning != nullptr) << c.what;
        if (c.warning) {
            EXPECT_EQ(Host.Events[1], c.warning);
        }
        // The progress message must be hidden after a failure as well.
        EXPECT_EQ(Host.Events.back(), "hide");
    }
}

TEST_F(CardOpsTest, AnInvalidCardSendsNothing)
{
    // The service would accept the card, so a failure can only come from the client's own check.
    AnswerAllWith("<output><id><logItem>1</logItem></id></output>");
    auto card = StorableCard();
    card->SetDword("Poloha v obci", 0xFFFFFFFF);
    EXPECT_FALSE(Client->StoreCard(*card, false, true));
    // The error names the element of the card XML, not the card's item "Poloha v obci".
    EXPECT_NE(QXToUtf8(Client->ErrorText()).find("PolohaVObci"), std::string::npos);
    EXPECT_TRUE(Server.Requests().empty());
    EXPECT_EQ(Host.Events.back(), "hide");
}

TEST_F(CardOpsTest, PhotoIsTheBase64AfterTheBar)
{
    // Without a bar the whole text is taken as the picture. With nothing after the bar the load
    // still succeeds and the file is empty.
    struct Case {
        const char *id;
        const char *bytes;
    } cases[] = {{"12|QUJD", "ABC"}, {"QUJD", "ABC"}, {"7|", ""}};
    for (const Case &c : cases) {
        AnswerAllWith(std::string("<output><id><logItem>") + c.id + "</logItem></id></output>");
        TQXFile file;
        ASSERT_TRUE(Client->LoadPhoto(42, file)) << c.id;
        TMemoryStream &bytes = file.GetFile();
        // An empty stream may have no memory, and a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(std::string(bytes.Memory() ? bytes.Memory() : "", bytes.Size()), c.bytes) << c.id;
    }
    EXPECT_EQ(Server.Requests().back().Body,
              kCardHead + "<soapenv:Body><VratObrazekNemovitosti xmlns=\"http://dpn.test/\"><idFoto>42</idFoto>"
                          "<outputType>3</outputType></VratObrazekNemovitosti></soapenv:Body></soapenv:Envelope>");
    AnswerAllWith("<output><errors><logItem>Foto neexistuje</logItem></errors></output>");
    TQXFile file;
    EXPECT_FALSE(Client->LoadPhoto(43, file));
    EXPECT_EQ(QXToUtf8(Client->ErrorText()), "Foto neexistuje");
}

// A card answer with photo records: (id, type; "" for none); photo i answers "P" + id bytes,
// an id of 0 an error.
std::string CardWithPhotos(const std::vector<std::pair<int, std::string>> &photos)
{
    std::string doc = "<Nemovitost><NazevNemovitosti>Chata</NazevNemovitosti><KodKU>100</KodKU><Fotodokumentace>";
    for (const auto &[id, type] : photos) {
        doc += "<Foto><Id>" + std::to_string(id) + "</Id>";
        // A photo without a type gets no Typ element at all, rather than an empty one.
        if (!type.empty())
            doc += "<Typ>" + type + "</Typ>";
        doc += "</Foto>";
    }
    return doc + "</Fotodokumentace></Nemovitost>";
}

// Adds a service that answers both the card request and the photo requests that follow it, and a
// reader for the photos that ended up in the card.
class LoadCardTest : public CardOpsTest {
protected:
    void Serve(const std::string &card)
    {
        // The card is captured by value because the handler runs later, when Serve has already
        // returned.
        AnswerWith([card](const std::string &operation, const THttpsRequest &request) -> std::string {
            if (operation == "NactiNemovitost")
                return card;
            // Every operation other than NactiNemovitost is handled as a photo request, and its id
            // is read from the request body.
            const std::string id = Between(request.Body, "<idFoto>", "<");
            if (id == "0")
                return "<output><errors><logItem>Foto neexistuje</logItem></errors></output>";
            // "P" and the id, Base64 of the bytes after the bar
            const std::string bytes = "P" + id;
            static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            std::string b64;
            // Three bytes form a 24-bit number, written as four characters of 6 bits. "P1" is 0x50
            // 0x31, so n is 0x503100, the indexes are 20, 3 and 4, and the result is "UDE=".
            for (size_t i = 0; i < bytes.size(); i += 3) {
                // The cast keeps a byte above 127 from being extended with its sign into the upper
                // bits.
                uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
                if (i + 1 < bytes.size())
                    n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
                if (i + 2 < bytes.size())
                    n |= static_cast<unsigned char>(bytes[i + 2]);
                b64 += alphabet[(n >> 18) & 63];
                b64 += alphabet[(n >> 12) & 63];
                // Padding replaces the characters for which there is no input byte: two for one
                // remaining byte, one for two.
                b64 += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
                b64 += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
            }
            return "<output><id><logItem>" + id + "|" + b64 + "</logItem></id></output>";
        });
    }
    static std::string Bytes(TQXDataObject &card, const char *item)
    {
        // A missing file and an empty one both give an empty string, so an expected "" means that
        // no picture landed in the item.
        TQXFile *file = card.GetFile(item);
        if (file == nullptr || file->IsEmpty())
            return {};
        TMemoryStream &bytes = file->GetFile();
        return std::string(bytes.Memory(), bytes.Size());
    }
};

TEST_F(LoadCardTest, SendsItsEnvelopeAndReadsTheCard)
{
    // With no photos in the card no photo request follows, so the last request below is the
    // card's.
    Serve(CardWithPhotos({}));
    auto card = Client->LoadCard(4711);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetString("Nazev"), "Chata");
    // The served card has no id, so this value must come from the argument of LoadCard.
    EXPECT_EQ(card->GetDword("NemovitostId"), 4711u);
    EXPECT_EQ(Server.Requests().back().Body, kCardHead + "<soapenv:Body>\r\n"
                                                          " <NactiNemovitost xmlns=\"http://dpn.test/\">\r\n"
                                                          "  <idNEMOVITOST>4711</idNEMOVITOST>\r\n"
                                                          "  <outputType>3</outputType>\r\n"
                                                          " </NactiNemovitost>\r\n"
                                                          "</soapenv:Body></soapenv:Envelope>\r\n");
    EXPECT_EQ(Host.Events,
              (std::vector<std::string>{"show Načítají se detailní informace o nemovitosti. %", "hide"}));
}

TEST_F(LoadCardTest, PhotosLandByTypeOrElseInOrderIntoThePublicItems)
{
    // Type 0 is the main photo, 3 is "Foto 3", 11 is "Private 1". In the third case 31 takes "Foto
    // 1" by type, 32 the free main item, 33 is dropped as a second of type 1, and 34, whose type
    // 99 has no item, is placed like an untyped one in "Foto 2".
    struct Case {
        const char *what;
        std::vector<std::pair<int, std::string>> photos;
        std::vector<std::pair<const char *, const char *>> expected;  // item, bytes ("" empty)
    } cases[] = {
        {"nine without a type: the first seven",
         {{1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}},
         {{"Main foto", "P1"}, {"Foto 1", "P2"}, {"Foto 6", "P7"}, {"Private 1", ""}}},
        {"by type: private ones never fill public items",
         {{21, "12"}, {22, "0"}, {23, "3"}, {24, "11"}},
         {{"Main foto", "P22"}, {"Foto 1", ""}, {"Foto 3", "P23"}, {"Private 1", "P24"}, {"Private 2", "P21"}}},
        {"untyped ones fill the free public items; a second of a type is dropped",
         {{31, "1"}, {32, ""}, {33, "1"}, {34, "99"}},
         {{"Main foto", "P32"}, {"Foto 1", "P31"}, {"Foto 2", "P34"}, {"Foto 3", ""}}},
        {"a photo that fails stays empty", {{0, "0"}, {5, "1"}}, {{"Main foto", ""}, {"Foto 1", "P5"}}},
    };
    for (const Case &c : cases) {
        Serve(CardWithPhotos(c.photos));
        auto card = Client->LoadCard(1);
        ASSERT_TRUE(card) << c.what;
        // A photo that fails neither fails the card nor leaves an error text behind.
        EXPECT_TRUE(Client->ErrorText().IsEmpty()) << c.what;
        for (const auto &[item, bytes] : c.expected)
            EXPECT_EQ(Bytes(*card, item), bytes) << c.what << ": " << item;
    }
    // names follow the items, also of a photo that failed
    Serve(CardWithPhotos({{0, "0"}, {5, "1"}, {6, "16"}}));
    // File names are the item names without the space, so "Foto 1" gives "Foto1.jpg". Photo 0
    // fails and takes the main item all the same; type 16 lands in "Private 6".
    auto card = Client->LoadCard(1);
    EXPECT_EQ(card->GetFile("Main foto")->GetName(), "Mainfoto.jpg");
    EXPECT_EQ(card->GetFile("Foto 1")->GetName(), "Foto1.jpg");
    EXPECT_EQ(card->GetFile("Private 6")->GetName(), "Private6.jpg");
}

TEST_F(LoadCardTest, AnAnswerWithoutACardFails)
{
    struct Case {
        std::string document;
        const char *error;
    } cases[] = {
        {"<output><errors><logItem>Nemovitost neexistuje</logItem></errors></output>", "Nemovitost neexistuje"},
        {"", "Neidentifikovatelná chyba"},
    };
    for (const Case &c : cases) {
        AnswerAllWith(c.document);
        // Failure is a null card; the reason is in ErrorText.
        EXPECT_FALSE(Client->LoadCard(9));
        EXPECT_EQ(QXToUtf8(Client->ErrorText()), c.error);
        EXPECT_EQ(Host.Events.back(), "hide");
    }
}

TEST_F(CardOpsTest, SearchFillsTheSearchWindowsRows)
{
    // One search needs several operations: the row brings user id 4, one lookup turns an external
    // user id into "G4", the next returns the user's data, and any other request gets a card with
    // its photo embedded.
    AnswerWith([](const std::string &operation, const THttpsRequest &) -> std::string {
        if (operation == "VratNemovitosti")
            return "<NewDataSet><resultTBL><NAZEV_KAT_UZEMI>Libeň</NAZEV_KAT_UZEMI><IDNEMOVITOST>15</IDNEMOVITOST>"
                   "<PODLAHOVA_PLOCHA_RD_OC>61.5</PODLAHOVA_PLOCHA_RD_OC><KUPNI_CENA_CELKEM>3100000</KUPNI_CENA_CELKEM>"
                   "<IDUZIVATEL>4</IDUZIVATEL></resultTBL></NewDataSet>";
        if (operation == "VratGUIDPodleExternihoIDUzivatele")
            return "<output><id><logItem>G4</logItem></id></output>";
        if (operation == "VratDataPrihlasenehoUzivatele")
            return "<output><id><logItem>Eva|0|0|0|0</logItem></id></output>";
        return "<Nemovitost><Fotodokumentace><Foto><Foto>/9j/4A==</Foto></Foto></Fotodokumentace></Nemovitost>";
    });
    std::unique_ptr<TQXDataClassObject> search(TQXDataClassObject::CreateDCO(DpnSearchClass()));
    search->SetDword("Typ nemovitosti", 3);
    search->SetDword("KU", 730955);
    search->SetDword("Typ obdobi", 4);
    search->SetString("Datum od", "1.1.2012");
    search->SetString("Datum do", "31.12.2012");
    // The list belongs to the search object, so the rows are written into the object that also
    // holds the criteria.
    TQXList *results = search->GetList("Seznam");
    ASSERT_TRUE(Client->SearchDeposit(*search, *results));
    ASSERT_EQ(results->GetSize(), 1);
    // The cast goes through the class of the row object first, so that the step to its base is an
    // ordinary conversion between related classes.
    auto *row = static_cast<TQXDataObject *>(static_cast<TQXDataClassObject *>(results->GetItem(0)));
    EXPECT_FALSE(row->GetBool("Vyber"));
    EXPECT_EQ(QXToUtf8(row->GetString("NazevKU")), "Libeň");
    EXPECT_EQ(row->GetDword("NemovitostId"), 15u);
    // The answer has no name for the property, so its id stands in for one.
    EXPECT_EQ(row->GetString("Nazev"), "15");
    EXPECT_DOUBLE_EQ(row->GetDouble("PP bytova"), 61.5);
    EXPECT_DOUBLE_EQ(row->GetDouble("Kupni cena"), 3100000.0);
    EXPECT_EQ(row->GetDword("Box id"), 4u);
    // Only the part before the first bar of "Eva|0|0|0|0" is the name.
    EXPECT_EQ(row->GetString("Box name"), "Eva");
    EXPECT_EQ(row->GetFile("Main minifoto")->GetName(), "Mainfoto.jpg");
    // The search itself is the first request; the lookups for the user and the photo come after
    // it.
    const std::string body = Server.Requests().front().Body;
    EXPECT_NE(body.find("<korv:typNemovitosti>3</korv:typNemovitosti>"), std::string::npos);
    // The dates are entered as day.month.year and sent as year-month-day with leading zeros:
    // "1.1.2012" becomes "2012-01-01".
    EXPECT_NE(body.find("<korv:datumPorizeniOd>2012-01-01</korv:datumPorizeniOd>"
                        "<korv:datumPorizeniDo>2012-12-31</korv:datumPorizeniDo>"),
              std::string::npos);
    // The KU code of the search must also reach the host's lexicon.
    EXPECT_EQ(Host.Lexicon_.KU, 730955u);
}

}  // namespace
