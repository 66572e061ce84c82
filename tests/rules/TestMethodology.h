// Methodologies of the rules suite: one section of objects whose descriptors, one per decree
// edition, offer the given variants; descriptors of one edition; a filled wear record; and the
// document set up with the fake lexicon.
#pragma once

#include "Posudek.h"
#include "QXDataClass.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"
#include "Streams.h"
#include "TestSupport.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace rulestest
{

// Review "<prefix>_TEST" of the type, its decree "<name> test", section "<prefix>_OBJEKTY" and a
// descriptor "<prefix>_<edition>" per edition, put into `descriptors` by edition. The registry
// owns all of them.
inline TQXMReview *MakeObjectsReview(uint32_t type, const std::string &prefix, const char *name,
                                     TQXDataClass &reviewClass, std::span<const int> editions,
                                     const std::vector<TQXMVariant *> &variants,
                                     std::map<int, TQXMethodDesc *> &descriptors)
{
    auto *decree = new TQXMMethod((std::string(name) + " test").c_str(), 0, "");
    auto *section = new TQXMSection((prefix + "_OBJEKTY").c_str(), "SG_OBJEKTY", "Objekty", "");
    for (int edition : editions) {
        auto *d = new TQXMethodDesc(static_cast<uint8_t>(edition), (prefix + "_" + std::to_string(edition)).c_str(),
                                    name, nullptr);
        d->DecreeMethod = decree;
        for (TQXMVariant *v : variants)
            d->AddVariant(v, "", "");
        descriptors[edition] = d;
        section->Descriptors.push_back(d);
    }
    auto *review = new TQXMReview(type, (prefix + "_TEST").c_str(), name, "", nullptr, nullptr);
    review->DataClass = &reviewClass;
    review->DefaultData = std::make_unique<TQXDataClassObject>(&reviewClass);
    review->Sections.push_back(section);
    return review;
}

// The descriptor "<prefix>_<D>" under edition D, made once for each prefix and edition.
inline TQXMethodDesc *EditionDescriptor(const std::string &prefix, const char *name, uint8_t D)
{
    static std::map<std::pair<std::string, uint8_t>, TQXMethodDesc *> made;
    auto &d = made[{prefix, D}];
    if (!d)
        d = new TQXMethodDesc(D, (prefix + "_" + std::to_string(D)).c_str(), name, nullptr);
    return d;
}

// The document data of the cost-kind tests: the items the cost chain reads of a document
// (municipality, KP correction, K5 1.2, building state, property type), registered once.
inline TQXDataClass &CostReviewClass()
{
    static TQXDataClass *cls = [] {
        static DataItem items[] = {
            {"Objects", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
            {"ObjectsF", QX_BUNDLE, "TQXObject", 0, 0, true, nullptr},
            {"Druh casti", QX_BYTE, {}, 0, 0, true, nullptr},
            {"Kód obce"_cz, QX_DWORD, {}, 0, 0, true, nullptr},
            {"Korekce KP", QX_DOUBLE, {}, 0, 0, true, nullptr},
            {"Koeficient K5", QX_DOUBLE, {}, 0, 0, true, nullptr},
            // a dword, as in the bank's document
            {"Typ stavby", QX_DWORD, {}, 0, 0, true, nullptr},
            {"Typ nemovitosti", QX_DWORD, {}, 0, 0, true, nullptr},
            {"Rozestavenost", QX_DOUBLE, {}, 0, 0, true, nullptr},
            {},
        };
        auto *c = new TQXDataClass("DC_TEST_COST_REVIEW", 0, items, 0, [](TQXDataObject *o) {
            o->SetByte("Druh casti", 0);
            o->SetDword("Kód obce"_cz, 710500);
            o->SetDouble("Korekce KP", 0);
            o->SetDouble("Koeficient K5", 1.2);
            o->SetDword("Typ stavby", 0);
            o->SetDword("Typ nemovitosti", 1);
        });
        TQXDataClass::RegisterDataClass(c);
        return c;
    }();
    return *cls;
}

// A complete wear record, so that only the method's own messages remain.
inline void FillWear(TQXMethod *m)
{
    m->Data.SetWord("Opotrebeni.Stari", 10);
    m->Data.SetWord("Opotrebeni.Dalsi zivotnost", 40);
    m->Data.SetWord("Opotrebeni.Celkova zivotnost", 50);
}

// The document written to a ".pos" image and read back into read; for each object read, its
// method under the descriptor (null where it has none).
inline std::vector<TQXMethod *> WriteAndReadBack(TQXReview &review, TQXReview &read, const TQXMethodDesc *descriptor)
{
    TMemoryStream out;
    review.Write(out);
    TMemoryStream in;
    testsupport::FillStream(in, testsupport::StreamBytes(out));
    read.Read(in);
    std::vector<TQXMethod *> methods;
    for (uint16_t i = 0; i < read.Objects()->GetSize(); ++i) {
        auto *object = dynamic_cast<TQXObject *>(read.Objects()->GetItem(i));
        TQXMethod *method = nullptr;
        for (uint16_t k = 0; object && k < object->GetMethodCount(); ++k)
            if (object->GetMethod(k)->Descriptor == descriptor)
                method = object->GetMethod(k);
        methods.push_back(method);
    }
    return methods;
}

// A new document of the methodology whose municipality lookups answer from a FakeLexikon.
inline std::unique_ptr<TQXReview> MakeDocument(TQXMReview *methodology)
{
    TQXReview::LexiconFactory.Set([] { return std::unique_ptr<ILexikon>(std::make_unique<FakeLexikon>()); });
    return std::make_unique<TQXReview>(methodology);
}

} // namespace rulestest
