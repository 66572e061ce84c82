/*
 * Builds the small world the report tests run in: one methodology with its data classes, a
 * catalogue on disk holding one template, and reviews filled with known values. Methodology()
 * registers the classes and must run before options or reviews are used; NewReview() calls it
 * itself. InstallCatalogue() writes the template and points a reporter at it, and composing then
 * looks up the template by the methodology's TemplateName. The prepared data is one object shared
 * by all reviews, which Prepare() copies for each caller.
 */
#include "ReportFixture.h"

#include "Cp1250.h"
#include "QXReportCatalog.h"
#include "ReportCompose.h"
#include "Streams.h"
#include "WPRtfStorage.h"
#include "volby.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace reportfixture {
namespace {

// An empty item ends each of these tables.
DataItem kDataItems[] = {
    {"Cislo", QX_STRING, {}, 0, 0, true, nullptr},
    {"Telefon", QX_STRING, {}, 0, 0, true, nullptr},
    {"Cena", QX_DOUBLE, {}, 0, 0, true, nullptr},
    {"SecondaryUser", QX_BOOL, {}, 0, 0, true, nullptr},
    {},
};
DataItem kStaticItems[] = {
    {"Verze", QX_STRING, {}, 0, 0, true, nullptr},
    {"Banka", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};
// Verze is in the static table as well, so the text in a composed report tells which of the two
// objects was read.
DataItem kPreparedItems[] = {
    {"Verze", QX_STRING, {}, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_VM_DATA("DC_VM_DATA", 0, kDataItems);
TQXDataClass DC_VM_STATIC("DC_VM_STATIC", 0, kStaticItems);
TQXDataClass DC_VM_PREPARED("DC_VM_PREPARED", 0, kPreparedItems);

// The caller owns what the preparation hands out: a copy of the fixture's object.
double Prepare(TQXReview *, TQXDataObject *&data)
{
    // The cast is valid because Prepared() returns a TQXDataClassObject behind its base type. A
    // copy is needed since the caller may delete what it gets, and the shared object is static.
    data = new TQXDataClassObject(static_cast<const TQXDataClassObject *>(&Prepared()));
    return 0;
}

// Bytes in the machine's own order: on a little-endian machine 1 becomes 01 00 00 00.
std::string U32(uint32_t v)
{
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// The length in bytes goes first and no terminator follows, so "Test" takes 4 + 4 = 8 bytes.
std::string Text(const std::string &t)
{
    return U32(static_cast<uint32_t>(t.size())) + t;
}

} // namespace

// The hidden runs (\v) hold what the engine acts on: names in brackets are looked up in the data,
// with an optional format after the bar, and if, endif and endtemplate are commands.
std::string TemplateRtf()
{
    // Page 1: title, values; pages 2 and 3: body text after hard breaks.
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\n"
           "\\pard\\plain\\f0\\fs28 Znaleck\\'fd posudek \\'e8. {\\v [Cislo]}\\par\n"
           "\\pard\\plain\\f0\\fs20 Telefon: {\\v [Telefon]}\\par\n"
           "\\pard\\plain\\f0\\fs20 Verze: {\\v [Verze]}, banka: {\\v [Banka]}\\par\n"
           "\\pard\\plain\\f0\\fs20 {\\v if(Tisk popis)}S popisem{\\v endif}\\par\n"
           "\\pard\\plain\\f0\\fs20 Cena: {\\v [Cena|2]} K\\'e8, {\\v [Cena|-]}\\par\n"
           "\\pard\\plain\\pagebb\\f0\\fs20 Popis nemovitosti\\par\n"
           "\\pard\\plain\\pagebb\\f0\\fs20 Z\\'e1v\\'ecr\\par\n"
           "\\pard\\plain\\f0\\fs20 {\\v endtemplate}\\par}";
}

void InstallCatalogue(TQXReporter &reporter, const testsupport::TempDir &dir, const std::string &name,
                      const std::string &body)
{
    // The profile records the size of the body, so it is worked out from the same string that goes
    // into the variant file.
    const std::string profile = testsupport::HexBytes("00 00 00 01") + U32(1) + U32(1) + U32(1) + Text(name) +
                                Text("Zakladni") + Text(name) + U32(0) + U32(static_cast<uint32_t>(body.size())) +
                                U32(1) + Text("Test") + Text(name) + Text("Zakladni");
    TMemoryStream p, v;
    testsupport::FillStream(p, profile);
    p.SaveToFile(dir / "sysprof.dat");
    testsupport::FillStream(v, body);
    v.SaveToFile(dir / "sysvar.rtf");
    reporter.ProfileFileName = dir / "sysprof.dat";
    reporter.VariantFileName = dir / "sysvar.rtf";
    reporter.UserProfileFileName = dir / "userprof.dat";
    reporter.UserVariantFileName = dir / "uservar.rtf";
    // Comes last, once both system files are written and all four names are set. The user files
    // are only named here, not created.
    reporter.InitProfiles(true, false);
}

// Made on first use and kept until exit, so a value set in one test is still there in the next
// unless NewReview() overwrites it.
TQXDataObject &Prepared()
{
    static TQXDataClassObject prepared(&DC_VM_PREPARED);
    return prepared;
}

TQXMReview *Methodology()
{
    // These registrations run on every call, before the early return: a test's hook guard takes
    // the rich-text store away at its end, and the next test needs it again.
    RegisterWPRichText();
    RegisterModel();
    RegisterOptionsDataClasses();
    RegisterReportComposeDataClasses();
    if (TQXMReview *found = TQXRegReviewHierarchy::FindMethodology("VM_SESTAVA"))
        return found;
    for (TQXDataClass *c : {&DC_VM_DATA, &DC_VM_STATIC, &DC_VM_PREPARED})
        TQXDataClass::RegisterDataClass(c);
    auto *m = new TQXMReview(990, "VM_SESTAVA", "Sestava", "", &Prepare, nullptr);
    // Must match the name given to InstallCatalogue(), or composing finds no template.
    m->TemplateName = "VM Odhad";
    m->DataClass = &DC_VM_DATA;
    m->DefaultData = std::make_unique<TQXDataClassObject>(&DC_VM_DATA);
    m->StaticDataClass = &DC_VM_STATIC;
    m->StaticDefaultData = std::make_unique<TQXDataClassObject>(&DC_VM_STATIC);
    return m;
}

// Data and static data belong to the new review, but setting Verze in Prepared() also changes what
// earlier reviews will compose with.
std::unique_ptr<TQXReview> NewReview()
{
    auto review = std::make_unique<TQXReview>(Methodology());
    review->Data.SetString("Cislo", "12/2026");
    review->Data.SetString("Telefon", "777 123 456");
    review->Data.SetDouble("Cena", 1234567.5);
    review->StaticData.SetString("Verze", "staticka");
    review->StaticData.SetString("Banka", "Trevanka");
    Prepared().SetString("Verze", "připravená"_cz);
    return review;
}

// Needs the rich-text support that Methodology() registers. The temporary store is freed on
// return.
void SetOptionRtf(TQXDataObject *group, const char *name, const std::string &rtf)
{
    std::unique_ptr<TQXRichTextStore> store = CreateRichTextStore();
    store->SetRtf(rtf);
    group->SetRichText(name, store.get());
}

void ResetOptions()
{
    ResetOptionsGroup(GetOptionsGroup(OG_ALL), 0);
}

// Returns -1 when pdfinfo fails or prints no page count. Its output is left beside the PDF with
// ".info" added to the name.
int PdfPages(const std::string &pdf)
{
    const std::string out = pdf + ".info";
    if (std::system(("pdfinfo '" + pdf + "' > '" + out + "' 2>/dev/null").c_str()) != 0)
        return -1;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Pages:", 0) == 0)
            return std::atoi(line.c_str() + 6);
    return -1;
}

} // namespace reportfixture
