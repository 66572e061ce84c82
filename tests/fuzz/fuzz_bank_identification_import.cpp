// Fuzz target for the whole identification import, as the title page's button runs it: the
// file is read, and what reads is imported into a bank appraisal whose one sheet holds a
// parcel. A refused file must leave the appraisal's data byte for byte; an accepted one must
// import without an exception into exactly the sheets, buildings, units and parcels read.
#include "BankFuzz.h"
#include "BankReview.h"
#include "IdentificationImport.h"
#include "Posudek.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string DataBytes(TQXReview &review)
{
    TMemoryStream out;
    review.Data.Write(out);
    return std::string(static_cast<const char *>(out.Memory()), static_cast<size_t>(out.Size()));
}

// An appraisal whose only sheet holds one parcel: what a refused file must not touch.
std::unique_ptr<TQXReview> Appraisal()
{
    auto review = std::make_unique<TQXReview>(GetBQReview());
    TQXList *sheets = review->Data.GetList("Listy vlastnictvi");
    auto *sheet = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV"));
    sheets->Insert(sheet);
    auto *parcel = TQXDataClassObject::CreateDCO(TQXDataClass::FindDataClass("DC_LV_POZEMEK"));
    sheet->GetList("Pozemky")->Insert(parcel);
    parcel->SetString("PCKmen", "77");
    return review;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PrepareBankFuzzing();
    if (size > kIdentificationFileLimit)
        return 0;
    static std::unique_ptr<TQXReview> review = Appraisal();
    static const std::string before = DataBytes(*review);

    TBQIdentification identification;
    const TQXString refused =
        ReadBQIdentification(std::string(reinterpret_cast<const char *>(data), size), identification);
    if (!refused.IsEmpty()) {
        if (!identification.Sheets.empty() || DataBytes(*review) != before)
            std::abort();
        return 0;
    }
    ImportBQIdentification(*review, identification);
    TQXList *sheets = review->Data.GetList("Listy vlastnictvi");
    if (sheets->GetSize() != identification.Sheets.size())
        std::abort();
    for (uint16_t s = 0; s < sheets->GetSize(); ++s) {
        auto *sheet = dynamic_cast<TQXDataObject *>(sheets->GetItem(s));
        const TXmlSheet &read = identification.Sheets[s];
        if (sheet == nullptr || sheet->GetList("Stavby")->GetSize() != read.Buildings.size() ||
            sheet->GetList("Jednotky")->GetSize() != read.Units.size() ||
            sheet->GetList("Pozemky")->GetSize() != read.Parcels.size())
            std::abort();
    }
    // the next input starts from the appraisal again
    review = Appraisal();
    return 0;
}
