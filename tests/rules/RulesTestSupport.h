// Helpers of the rules suite: a lexicon that answers what a test sets, and data objects of
// the owning kinds the add-on steps read.
#pragma once

#include "ILexikon.h"
#include "QXDataClass.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "SelItems.h"

#include <memory>
#include <optional>
#include <vector>

namespace rulestest
{

struct FakeLexikon : ILexikon {
    int8_t Valid = 1;
    uint8_t Kraj = 0, Okres = 0;
    uint32_t Obec = 0, KU = 0, Obyvatel = 0;
    int8_t StatutObce = 0, KodCeny = 0;
    int32_t Datum() const override { return 0; }
    void SetDatum(int32_t) override {}
    uint32_t KodKU() const override { return KU; }
    void SetKodKU(uint32_t code) override { KU = code; }
    int8_t ValidData() const override { return Valid; }
    TQXString ErrorMessage() const override { return {}; }
    uint8_t KodKraje() const override { return Kraj; }
    uint8_t KodOkresu() const override { return Okres; }
    uint32_t KodObce() const override { return Obec; }
    int8_t Statut() const override { return StatutObce; }
    int8_t KodCenySP() const override { return KodCeny; }
    uint32_t PocetObyvatel() const override { return Obyvatel; }
    uint32_t PSC() const override { return 0; }
    uint8_t TridaK5() const override { return 0; }
    TQXString NazevKraje() const override { return {}; }
    TQXString NazevOkresu() const override { return {}; }
    TQXString NazevObce() const override { return {}; }
    TQXString NazevKU() const override { return {}; }
    std::vector<TLexikonItem> GetKraje() const override { return {}; }
    std::vector<TLexikonItem> GetOkresy(uint8_t) const override { return {}; }
    std::vector<TLexikonItem> GetObce(uint8_t, uint8_t) const override { return {}; }
    std::vector<TLexikonItem> GetKUForObec(uint32_t) const override { return {}; }
    std::vector<TLexikonItem> GetCastiObce(uint32_t) const override { return {}; }
    std::vector<TLexikonPlace> FindObec(const TQXString &) const override { return {}; }
    uint32_t GetKUForCastObce(int32_t) const override { return 0; }
    std::unique_ptr<ILexikon> NewSession() const override { return std::make_unique<FakeLexikon>(*this); }
};

// Appends a new element of the list's class and returns it.
inline TQXDataObject *AddRow(TQXDataObject &owner, const char *list, TQXDataClass *cls)
{
    auto *row = TQXDataClassObject::CreateDCO(cls);
    owner.GetList(list)->Insert(row);
    return row;
}

// The real entries of a selection table in order, without group marks; none without a table.
inline std::vector<uint32_t> OfferedIds(const std::optional<TSelItems> &items)
{
    std::vector<uint32_t> ids;
    for (size_t i = 0; items && i < items->Size() && (*items)[i].id != SEL_TABLE_END; ++i)
        if ((*items)[i].id != SEL_GROUP_BEGIN && (*items)[i].id != SEL_GROUP_END)
            ids.push_back(static_cast<uint32_t>((*items)[i].id));
    return ids;
}

} // namespace rulestest
