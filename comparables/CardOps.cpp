// The card operations of the deposit client: store, update, photographs and a whole card;
// and the search over the search window's objects.
#include "Base64.h"
#include "CardXml.h"
#include "DepositClient.h"
#include "DpnClasses.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "SoapPath.h"

namespace {

// Sends property cards to the deposit service and reads them back, wrapping each request in a SOAP
// envelope that goes out through Call. StoreCard and UpdateCard differ only in their wrapping and
// share SendCard, which prepares and exports a copy of the card and lets CardAnswer judge the
// reply. LoadCard reads a card and then fetches each placed photo with a LoadPhoto call of its
// own. These methods share the client's error text: CardAnswer and LoadCard set it on a refused
// answer and clear it on success. The search turns result rows into card objects for a list.
const char kIdPath[] = "output\\id\\";
const char kErrorsPath[] = "output\\errors\\";

// The photo items' file names once loaded.
const char *const kPhotoNames[13] = {"Mainfoto.jpg", "Foto1.jpg",    "Foto2.jpg",    "Foto3.jpg",    "Foto4.jpg",
                                     "Foto5.jpg",    "Foto6.jpg",    "Private1.jpg", "Private2.jpg", "Private3.jpg",
                                     "Private4.jpg", "Private5.jpg", "Private6.jpg"};
// Photos without a known type fill the public items only.
constexpr int kPublicPhotos = 7;

}  // namespace

// Alerts are shown whatever the outcome and do not decide it. Success hangs on the id element
// alone, so an answer with both an id and errors counts as success. A failure without an error
// list still leaves a text, so the user is never told nothing.
bool TDepositClient::CardAnswer(const TXmlPathReader &answer)
{
    // one pass: asking per item read the answer once each
    if (answer.Count("output\\alerts\\") != 0)
        FHost.ShowWarning("Výstraha"_cz, XmlItemLines(answer, "output\\alerts\\logItem\\", "\r\n\r\n"));
    if (answer.Count(kIdPath) != 0) {
        ClearErrors();
        return true;
    }
    SetErrorText(answer.Count(kErrorsPath) != 0 ? answer.Value(kErrorsPath, "logItem")
                                                : TQXString("Neidentifikovatelná chyba"_cz));
    return false;
}

// openElement must open exactly prefix + operation, because the closing tag is built from those
// two; otherwise the envelope is not well-formed. idElement goes in unescaped as ready markup and
// may be empty.
bool TDepositClient::SendCard(const std::string &operation, const TQXDataClassObject &card,
                              const std::string &openElement, const std::string &prefix, const std::string &idElement,
                              bool validateByUIRADR, bool setGPS)
{
    TWait wait(*this, "Ukládají se informace o nemovitosti."_cz);
    // PrepareCardExport overwrites items such as "Box name" and refills lists, so it works on a
    // copy and the caller's card keeps its own values.
    TQXDataClassObject copy(card);
    PrepareCardExport(copy);
    std::string xml;
    TQXString errors;
    if (!BuildCardXml(copy, xml, errors)) {
        SetErrorText(errors);
        return false;
    }
    auto element = [&](const std::string &name, const std::string &value) {
        return "<" + prefix + name + ">" + value + "</" + prefix + name + ">";
    };
    // The card is an XML document inside another one: it is converted to UTF-8 and then escaped,
    // so that its tags travel as the plain text of inputXML.
    const std::string envelope = BuildEnvelopeHead() + "<soapenv:Body>" + openElement + idElement +
                                 element("inputXML", EscapeXmlText(QXToUtf8(TQXString(xml)))) +
                                 element("outputType", "3") +
                                 element("validateByUIRADR", validateByUIRADR ? "true" : "false") +
                                 element("setGPS", setGPS ? "true" : "false") + "</" + prefix + operation +
                                 "></soapenv:Body></soapenv:Envelope>";
    std::string answer;
    if (!Call(operation, envelope, answer))
        return false;
    return CardAnswer(TXmlPathReader(std::move(answer)));
}

// The prefix "korv:" goes on the operation and on its children alike. There is no id element, as
// the card has no number to address yet.
bool TDepositClient::StoreCard(const TQXDataClassObject &card, bool validateByUIRADR, bool setGPS)
{
    const std::string ns = QuotedNamespace();
    return SendCard("UlozNemovitost", card, "<korv:UlozNemovitost xmlns=\"" + ns + "\">", "korv:", "",
                    validateByUIRADR, setGPS);
}

// Elements here have no prefix and take their namespace from the default xmlns of the opening
// element, which is why the id element is written without one too.
bool TDepositClient::UpdateCard(int32_t propertyId, const TQXDataClassObject &card, bool validateByUIRADR,
                                bool setGPS)
{
    const std::string ns = QuotedNamespace();
    return SendCard("UpdateNemovitost", card, "<UpdateNemovitost xmlns=\"" + ns + "\">", "",
                    "<idNemovitost>" + std::to_string(propertyId) + "</idNemovitost>", validateByUIRADR, setGPS);
}

// Returns false with target untouched when the call or the answer fails. CardAnswer also sets or
// clears the client's error text here, so a caller loading several photos sees only the last
// outcome.
bool TDepositClient::LoadPhoto(int32_t photoId, TQXFile &target)
{
    const std::string operation = "VratObrazekNemovitosti";
    const std::string envelope = BuildEnvelopeHead() + "<soapenv:Body><VratObrazekNemovitosti xmlns=\"" +
                                 QuotedNamespace() + "\"><idFoto>" + std::to_string(photoId) +
                                 "</idFoto><outputType>3</outputType></VratObrazekNemovitosti></soapenv:Body>"
                                 "</soapenv:Envelope>";
    std::string answer;
    if (!Call(operation, envelope, answer))
        return false;
    const TXmlPathReader reader(std::move(answer));
    if (!CardAnswer(reader))
        return false;
    const std::string text = reader.Value(kIdPath, "logItem").ToAnsiString();
    // The bytes follow the first bar: "7|AAEC" decodes "AAEC" to the bytes 0, 1, 2. Without a bar
    // the whole text is decoded.
    const size_t bar = text.find('|');
    DecodeBase64(bar == std::string::npos ? text : text.substr(bar + 1), target);
    return true;
}

// The caller owns the card; null means failure, with the reason in the error text when an answer
// came without a card.
std::unique_ptr<TQXDataClassObject> TDepositClient::LoadCard(int32_t propertyId)
{
    TWait wait(*this, "Načítají se detailní informace o nemovitosti."_cz);
    const std::string operation = "NactiNemovitost";
    const std::string envelope = BuildEnvelopeHead() +
                                 "<soapenv:Body>\r\n"
                                 " <NactiNemovitost xmlns=\"" +
                                 QuotedNamespace() +
                                 "\">\r\n"
                                 "  <idNEMOVITOST>" +
                                 std::to_string(propertyId) +
                                 "</idNEMOVITOST>\r\n"
                                 "  <outputType>3</outputType>\r\n"
                                 " </NactiNemovitost>\r\n"
                                 "</soapenv:Body></soapenv:Envelope>\r\n";
    std::string answer;
    if (!Call(operation, envelope, answer))
        return nullptr;
    const TXmlPathReader reader(std::move(answer));
    if (reader.Count("Nemovitost\\") == 0) {
        // no card is no empty card: the service says why, or nothing does
        SetErrorText(reader.Count(kErrorsPath) != 0 ? reader.Value(kErrorsPath, "logItem")
                                                    : TQXString("Neidentifikovatelná chyba"_cz));
        return nullptr;
    }
    std::unique_ptr<TQXDataClassObject> card(TQXDataClassObject::CreateDCO(DpnItemClass()));
    ReadCard(reader, *card, propertyId, FHost.Lexicon());

    // photos land by their type; those without one fill the public items in answer order
    bool filled[13] = {};
    for (const TCardPhoto &photo : CardPhotos(reader)) {
        int slot = photo.Slot;
        if (slot < 0)
            for (int free = 0; free < kPublicPhotos && slot < 0; ++free)
                if (!filled[free])
                    slot = free;
        // The first photo in a slot keeps it. A later one for the same slot, or an untyped one
        // once the seven public slots are full, is skipped before its bytes are fetched. Photos
        // typed 0, none, none land in slots 0, 1, 2.
        if (slot < 0 || filled[slot])
            continue;
        filled[slot] = true;
        // GetFile gives a reference to the card's own pointer, so a file created here is stored in
        // the card.
        TQXFile *&file = card->GetFile(DpnPhotoItems[slot]);
        if (file == nullptr)
            file = new TQXFile();
        LoadPhoto(photo.Id, *file);
        file->ChangeName(kPhotoNames[slot]);
    }
    ClearErrors();
    return card;
}

// Copies the window's items into a query and hands it to the overload that talks to the service.
// The rows received are appended whatever that overload returns; results is not emptied first.
bool TDepositClient::SearchDeposit(TQXDataObject &search, TQXList &results)
{
    TDepositQuery query;
    query.PropertyType = search.GetDword("Typ nemovitosti");
    query.KU = search.GetDword("KU");
    query.PeriodType = static_cast<uint8_t>(search.GetDword("Typ obdobi"));
    query.DateFrom = search.GetString("Datum od");
    query.DateTo = search.GetString("Datum do");
    std::vector<TDepositRow> rows;
    const bool found = SearchDeposit(query, rows);
    for (TDepositRow &row : rows) {
        auto *item = TQXDataClassObject::CreateDCO(DpnItemClass());
        item->SetBool("Vyber", false);
        item->SetString("NazevKU", row.NazevKU);
        item->SetDword("NemovitostId", static_cast<uint32_t>(row.NemovitostId));
        item->SetString("Nazev", row.Nazev);
        item->SetDouble("PP bytova", row.PPBytova);
        item->SetDouble("Kupni cena", row.KupniCena);
        item->SetDword("Box id", static_cast<uint32_t>(row.BoxId));
        item->SetString("Box name", row.BoxName);
        TQXFile *&thumbnail = item->GetFile("Main minifoto");
        if (thumbnail == nullptr)
            thumbnail = new TQXFile();
        *thumbnail = row.MainMiniFoto;
        results.Insert(item);
    }
    return found;
}
