// A document with two parts and several objects merged by a report engine: the fixture of the
// report data tests, also of a feature's report functions (registered before the engine).
#pragma once

#include "HookGuard.h"
#include "ReportDoubles.h"

#include <gtest/gtest.h>

namespace reporttest {

// Two parts; buildings in part 1, part 2 and all parts, an unused building, land, a
// comparison object that is not used, and future-state buildings.
class ReportDocumentTest : public ::testing::Test {
protected:
    // feature: what a feature registers before the engine is made (its report functions).
    explicit ReportDocumentTest(void (*feature)() = nullptr) : registered(feature) {}

    void SetUp() override
    {
        review = MakeDocument();
        TQXReview &r = *review;
        p1 = AddPart(r, "Dům")->Data.GetDword("Id");
        p2 = AddPart(r, "Zahrada")->Data.GetDword("Id");
        AddObject(r, "SG_OBJEKTY", "A", 100, false, p1);
        AddObject(r, "SG_OBJEKTY", "B", 50, false, p2);
        AddObject(r, "SG_OBJEKTY", "Nepoužitý", 7, false, p1, false);
        AddObject(r, "SG_OBJEKTY", "Společný", 20, false, PART_INDEX_ALL);
        AddObject(r, "SG_POZEMKY", "Parcela", 30, false, p2);
        AddObject(r, "SG_POROVNANI", "Srovnání", 10, false, p1, false);
        AddObject(r, "SG_POROVNANI", "Srovnání 2", 11, false, p1);
        AddObject(r, "SG_OBJEKTY", "A budoucí", 300, true, p1, false);
        AddObject(r, "SG_OSTATNI", "Plot budoucí", 40, true, p2);
    }

    // Each body under a name of its own: the engine keeps compiled templates by name.
    std::string Merge(const std::string &body)
    {
        const std::string name = "T" + std::to_string(++count);
        engine.Add(name.c_str(), body);
        return engine.Merge(name.c_str(), review.get());
    }

    struct TRegistered {
        explicit TRegistered(void (*feature)())
        {
            if (feature)
                feature();
        }
    };

    testsupport::HookGuard hooks;  // takes the feature's registration back
    TRegistered registered;
    std::unique_ptr<TQXReview> review;
    TEngine engine;
    uint32_t p1 = 0, p2 = 0;
    int count = 0;
};

}  // namespace reporttest
