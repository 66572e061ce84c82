// A comparable parcel of the index comparison of agricultural land as its window checks and
// prices it, and what the land easement sub-frame shows for the easement's kind.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class TQXDataObject;

// The edit a refused comparable parcel sends the focus to.
enum class TParcelField : uint8_t { None, CadastralArea, ParcelNumber, Area, Bpej, Price };

// The first rule the parcel breaks, as a Windows-1250 text with its field; empty and None when
// it may be kept. The name is not required.
std::string ComparableParcelError(TQXDataObject &parcel, TParcelField &field);
// The question a refusal asks: "Objekt nelze přidat. " or "... upravit. ", the error, and
// " Chcete chybu opravit ?".
std::string ComparableParcelQuestion(bool adding, const std::string &error);
// "JC" := the BPEJ's base price (0 without one), "JCS" := the agreed price per m² (0 without an
// area).
void ComputeComparableParcelPrices(TQXDataObject &parcel);
// The texts of the parcel's list line: name, parcel number, cadastral area code, BPEJ in five
// digits, base price and agreed price per m² with two decimals.
std::array<std::string, 6> ComparableParcelTexts(TQXDataObject &parcel);

// What the easement sub-frame shows besides its check box.
struct TEasementShown {
    bool Details = false;   // benefit, kind of duration, their labels
    bool Duration = false;  // "Doba trvání věcného břemene:" with its edit
};
// The check box or the kind changed: the kind 1 ("Na konkrétní počet let") shows the duration,
// 0 and 2 hide it, another kind leaves it as it was.
TEasementShown EasementShown(bool isEasement, uint8_t kind, TEasementShown now);
