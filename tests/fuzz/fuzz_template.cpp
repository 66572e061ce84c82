// Fuzz target for report templates: the first byte picks command decoding (the rest is one
// run of hidden command text) or loading and merging (the rest is the template's RTF).
//
// A crash, a hang or endless memory is a finding; damaged templates end in a library
// exception or a report.
#include "QXDataObject.h"
#include "QXException.h"
#include "QXList.h"
#include "QXReportCatalog.h"
#include "QXReportCommand.h"
#include "QXReporter.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

DataItem gRowItems[] = {
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_FZ_ROW("DC_FZ_ROW", 1, gRowItems);
DataItem gItems[] = {
    {"x", QX_DOUBLE, 0, 0, 0, true, nullptr},
    {"n", QX_DWORD, 0, 0, 0, true, nullptr},
    {"Ano", QX_BOOL, 0, 0, 0, true, nullptr},
    {"Nazev", QX_STRING, 0, 0, 0, true, nullptr},
    {"Rows", QX_LIST, &DC_FZ_ROW, 0, 0, true, nullptr},
    {},
};
TQXDataClass DC_FZ_DATA("DC_FZ_DATA", 1, gItems);

void Decode(const std::string &text)
{
    TQXString run(text.c_str());
    // Every command takes at least one character: the loop ends.
    while (!run.IsEmpty()) {
        unsigned long consumed = 0;
        std::unique_ptr<TBookMarkItem> cmd = DecodeCommand(run, consumed);
        if (!cmd)
            break;
    }
}

void Merge(const std::string &rtf)
{
    static TQXDataClassObject *data = [] {
        RegisterQXDataObject();
        RegisterQXList();
        TQXDataClass::RegisterDataClass(&DC_FZ_ROW);
        TQXDataClass::RegisterDataClass(&DC_FZ_DATA);
        auto *d = new TQXDataClassObject(&DC_FZ_DATA);
        d->SetDouble("x", 1500.25);
        d->SetDword("n", 3);
        d->SetBool("Ano", true);
        d->SetString("Nazev", "dum");
        for (const char *n : {"a", "b"}) {
            auto *row = new TQXDataClassObject(&DC_FZ_ROW);
            row->SetString("Nazev", n);
            d->GetList("Rows")->Insert(row);
        }
        return d;
    }();
    TQXReporter r;
    r.Catalogue = std::make_unique<TSouborProfilu>();
    r.Catalogue->pridejProfil("P", false);
    // The template includes itself and another by name: includes are fuzzed too.
    for (const char *name : {"T", "U"}) {
        const int32_t t = r.Catalogue->pridejSablonu(name);
        TVariantaSablony v;
        v.id = r.Catalogue->varianty.getFreeId(false);
        v.jmeno = "Standard";
        v.idSablony = t;
        v.rtf = rtf;
        const int32_t id = v.id;
        r.Catalogue->varianty.Insert(std::move(v));
        r.Catalogue->profily.Items()[0].varianty[t] = id;
    }
    r.SetIdProfilu(r.Catalogue->profily.Items()[0].id);
    for (int pass = 0; pass < 2; ++pass) {
        r.InsertDataObj(data);
        try {
            r.ProcessTemplates("T");
        } catch (const Exception &) {
        }
        // Whatever the template, the merge leaves the stack as it found it.
        if (r.DataStack.Count() != 0 || r.Busy)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] & 1)
        Decode(rest);
    else
        Merge(rest);
    return 0;
}
