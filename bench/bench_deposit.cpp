// The deposit: reading a card answer of 1, 2 and 4 MB with six photos (the SOAP envelope, the
// answer document, the card), which should grow with the size alone.
#include "CardXml.h"
#include "DpnClasses.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXString.h"
#include "Soap.h"
#include "SoapPath.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// The SOAP answer of "NactiNemovitost" whose card holds six photos of about bytes / 6 each.
std::string CardAnswer(size_t bytes)
{
    // All six photos share this filler text. For a 1 MiB answer perPhoto is 174762, and line
    // breaks count towards it.
    std::string photo;
    const size_t perPhoto = bytes / 6;
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; photo.size() < perPhoto; ++i) {
        // A step of 7 shares no factor with 64, so the text runs through the whole alphabet: A, H,
        // O and so on. The modulus also keeps the index off the terminating zero.
        photo += alphabet[(i * 7) % 64];
        if (i % 80 == 79)
            photo += "\r\n";
    }
    std::string card = "<Nemovitost><XSDVersion>1.0.3</XSDVersion><NazevNemovitosti>Rodinný dům</NazevNemovitosti>"
                       "<TypNemovitosti>1</TypNemovitosti><KodKU>727181</KodKU><GPSLat>50.08333</GPSLat>"
                       "<GPSLon>14.45</GPSLon><Datum>2012-03-05</Datum><KupniCena>4500000</KupniCena>"
                       "<RekonstrukceDomu>3</RekonstrukceDomu><NapojeniNaSite><sit>1</sit><sit>2</sit></NapojeniNaSite>"
                       "<Popis>Dům se zahradou\r\nv klidné části</Popis><Fotodokumentace>";
    // Ids run from 100 to 105 and types from 0 to 5. The outer Foto is the photo's record and the
    // inner one its data, so a path has to name both levels.
    for (int i = 0; i < 6; ++i)
        card += "<Foto><Id>" + std::to_string(100 + i) + "</Id><Typ>" + std::to_string(i) + "</Typ><Foto>" + photo +
                "</Foto></Foto>";
    card += "</Fotodokumentace></Nemovitost>";
    // The card travels as escaped text inside the result element, not as child elements. Only
    // angle brackets are replaced, which is enough because the card built above contains no
    // ampersand.
    std::string escaped;
    for (char c : card)
        escaped += c == '<' ? std::string("&lt;") : c == '>' ? std::string("&gt;") : std::string(1, c);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><NactiNemovitostResponse "
           "xmlns=\"http://dpn.example/\"><NactiNemovitostResult>" +
           escaped + "</NactiNemovitostResult></NactiNemovitostResponse></soap:Body></soap:Envelope>";
}

void BM_ReadCardAnswer(benchmark::State &state)
{
    const std::string bytes = CardAnswer(static_cast<size_t>(state.range(0)) << 20);
    // Called once up front so that the cost of a first call stays out of the timed loop.
    DpnItemClass();
    for (auto _ : state) {
        net::TSoapAnswer soap;
        std::string error;
        // Leaves the benchmark at once, since the steps below need a loaded envelope.
        if (!soap.Load(bytes, error)) {
            state.SkipWithError("no XML");
            return;
        }
        // Parsing the envelope turns the escaped card back into plain markup; it is then converted
        // to the ANSI encoding and parsed a second time by the path reader, which serves both
        // ReadCard and CardPhotos.
        const std::string document =
            Utf8ToQX(soap.Text("/Envelope/Body/NactiNemovitostResponse/NactiNemovitostResult")).ToAnsiString();
        const TXmlPathReader reader(document);
        std::unique_ptr<TQXDataClassObject> card(TQXDataClassObject::CreateDCO(DpnItemClass()));
        ReadCard(reader, *card, 1, nullptr);
        int photos = 0;
        // Each comparison adds 0 or 1, so the total reaches six only if each photo has a positive
        // id and a slot that is not negative.
        for (const TCardPhoto &photo : CardPhotos(reader))
            photos += photo.Id > 0 && photo.Slot >= 0;
        if (photos != 6)
            state.SkipWithError("the photos were not read");
        benchmark::DoNotOptimize(card.get());
    }
    // Counts the whole envelope with its escapes. If the cost grows with size alone, the rate
    // stays level across the 1, 2 and 4 MiB runs.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadCardAnswer)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
