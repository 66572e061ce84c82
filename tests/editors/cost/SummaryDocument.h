// A bank document of the model's test methodology whose data also carries the property type
// and the object counter the summary lists read.
#pragma once

#include "../../model/ModelDoubles.h"

#include <string>
#include <vector>

namespace costtest {

inline DataItem SummaryReviewItems[] = {
    {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
    {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
    {"Typ nemovitosti", QX_WORD, {}, 0, 0, true, nullptr},
    {"Object UID", QX_DWORD, {}, 0, 0, true, nullptr},
    {},
};

inline TQXDataClass &SummaryReviewClass()
{
    static TQXDataClass cls("DC_REVIEW_DATA", 0, SummaryReviewItems);
    return cls;
}

struct SummaryDocument {
    TQXReview Review{doubles::Trevanka()};

    explicit SummaryDocument(uint16_t propertyType = 1, uint8_t parts = 0)
    {
        Review.Data.SetDataClass(&SummaryReviewClass());
        Review.Data.SetWord("Typ nemovitosti", propertyType);
        Review.Data.SetByte("Druh casti", parts);
        Review.Data.SetDword("Object UID", 7);
    }
};

// The names of the document's future-state objects in order.
inline std::vector<std::string> FutureNames(TQXReview &review)
{
    std::vector<std::string> out;
    for (uint16_t i = 0; i < review.GetObjectCount(true); ++i)
        out.push_back(QXToUtf8(review.GetObject(i, true)->Data.GetString("Name")));
    return out;
}

}  // namespace costtest
