// Methodologies of the rules suite: one section of objects whose descriptors, one per decree
// edition, offer the given variants; descriptors of one edition; a filled wear record; and the
// document set up with the fake lexicon.
#pragma once

#include "Posudek.h"
#include "QXDataClass.h"
#include "QXRegReviewHierarchy.h"
#include "RulesTestSupport.h"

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

// A complete wear record, so that only the method's own messages remain.
inline void FillWear(TQXMethod *m)
{
    m->Data.SetWord("Opotrebeni.Stari", 10);
    m->Data.SetWord("Opotrebeni.Dalsi zivotnost", 40);
    m->Data.SetWord("Opotrebeni.Celkova zivotnost", 50);
}

// A new document of the methodology whose municipality lookups answer from a FakeLexikon.
inline std::unique_ptr<TQXReview> MakeDocument(TQXMReview *methodology)
{
    TQXReview::LexiconFactory = [] { return std::unique_ptr<ILexikon>(std::make_unique<FakeLexikon>()); };
    return std::make_unique<TQXReview>(methodology);
}

} // namespace rulestest
