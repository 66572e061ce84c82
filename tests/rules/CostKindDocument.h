// A document for the cost kinds valued in the document's objects: the document data the
// coefficients read (K5, KP municipality and correction, the bank's kind of construction, the
// base price of building land) and
// one section offering the given variants under the given editions.
#pragma once

#include "../model/ModelDoubles.h"
#include "DecreeTables.h"
#include "Posudek.h"
#include "QuickValues.h"
#include "Rules.h"
#include "RulesTestSupport.h"
#include "TestMethodology.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rulestest
{

inline TQXDataClass &CostKindReviewClass()
{
    static DataItem items[] = {
        {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
        {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
        {"Kód obce"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
        {"Korekce KP", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Koeficient K5", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
        {"Cena SPoz", QX_DOUBLE, {}, 0, 0, true, nullptr},
        {},
    };
    // Kept to the end of the process: the registry frees the methodologies' default data
    // after the function statics are gone.
    static auto *cls = new TQXDataClass("DC_TEST_COST_KIND_REVIEW", 0, items, 0, [](TQXDataObject *o) {
        o->SetByte("Druh casti", 0);
        o->SetDword("Kód obce"_cz, 710500);
        o->SetDouble("Korekce KP", 0);
        o->SetDouble("Koeficient K5", 1.2);
        o->SetDword("Typ stavby", 0);
        o->SetDouble("Cena SPoz", 1000);
    });
    return *cls;
}

struct TCostKindMethodology {
    TQXMReview *Review = nullptr;
    std::map<int, TQXMethodDesc *> Descriptors;
};

// An unfinished construction of the simple mode built to 70 % (one construction of 60 % share
// built to half).
inline void MakeUnfinished(TQXMethod *m)
{
    m->Data.SetBool("Nedostavba.Is nedostavba", true);
    TQXDataObject *row = AddRow(m->Data, "Nedostavba.Konstrukce", TQXDataClass::FindDataClass("DC_NEDOKONCENA_ITEM"));
    row->SetString("Jmeno konstrukce", "K");
    row->SetDouble("Obj podil konstrukce", 60);
    row->SetDouble("Rozestavenost konstrukce", 50);
}

// Call once per methodology (keep the result in a function static): registers the rules, then
// the methodology whose variants `variants` makes after that.
template <class MakeVariants>
TCostKindMethodology MakeCostKindMethodology(uint32_t type, const char *prefix, std::span<const int> editions,
                                             MakeVariants makeVariants)
{
    // The registry frees the methodologies' default data at exit: the suite's other
    // methodologies must exist before it.
    doubles::Trevanka();
    RegisterRules();
    TQXDataClass::RegisterDataClass(&CostKindReviewClass());
    TCostKindMethodology t;
    const std::vector<TQXMVariant *> variants = makeVariants();
    t.Review = MakeObjectsReview(type, prefix, prefix, CostKindReviewClass(), editions, variants, t.Descriptors);
    return t;
}

// A fixture with a new document of the methodology and the shipped decree tables.
class CostKindTest : public ::testing::Test
{
  protected:
    virtual TCostKindMethodology &Methodology() = 0;
    void SetUp() override
    {
        SetDecreeTables(LoadDecreeTables(std::string(VALMERO_TEST_DATA_DIR) + "/decree"));
        review = MakeDocument(Methodology().Review);
    }
    void TearDown() override { SetDecreeTables(nullptr); }

    std::unique_ptr<TQXObject> NewObject(int edition, TQXMVariant *variant, const char *name)
    {
        auto object = std::make_unique<TQXObject>();
        object->Review = review.get();
        object->SetSection(Methodology().Review->FindSectionByGroup("SG_OBJEKTY"));
        object->SetSingleMethod(Methodology().Descriptors.at(edition), variant);
        object->Data.SetString("Name", Utf8ToQX(name));
        object->Data.SetDword("Part index", 0);
        return object;
    }
    // A new object of the document valued by the variant under the edition; its method.
    TQXMethod *Add(int edition, TQXMVariant *variant, const char *name = "")
    {
        auto object = NewObject(edition, variant, name);
        TQXObject *raw = object.get();
        review->Objects()->Insert(object.release());
        return raw->GetMethod(0);
    }
    double Compute(TQXMethod *m)
    {
        values = {};
        return m->Calc(values);
    }
    // The bank's figures of the current and a fully described future state take the completed
    // cost rounded (round), by the document's building state, a dword in the bank's document;
    // make gives a new method of the kind, full names its result item of the whole cost.
    template <class Make>
    void ExpectBankFiguresByBuildingState(Make make, const char *full, double (*round)(double))
    {
        for (uint32_t state : {0u, 2u}) {
            review->Data.SetDword("Typ stavby", state);
            TQXMethod *m = make();
            MakeUnfinished(m);
            const double price = Compute(m);
            const double whole = m->Result.GetDouble(full), completed = m->Result.GetDouble("BQ_RCS");
            EXPECT_DOUBLE_EQ(completed, round(whole * 0.7)) << state;
            EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_RCB"), state == 2 ? completed : whole) << state;
            if (state == 2) {
                EXPECT_DOUBLE_EQ(m->Result.GetDouble("BQ_VHB"), price);
            }
        }
    }
    std::string Text(TQXMethod *m, const char *item) { return QXToUtf8(m->Result.GetString(item)); }
    // The texts of the check's messages, in order.
    static std::vector<std::string> Messages(TQXMethod *m)
    {
        TQXConsistList list;
        EXPECT_EQ(m->Variant->Validate(m, list), 0);
        std::vector<std::string> out;
        for (unsigned i = 0; i < list.Count(); ++i)
            out.push_back(QXToUtf8(list.GetItem(i).Text));
        return out;
    }

    std::unique_ptr<TQXReview> review;
    TQuickValues values;
};

} // namespace rulestest
