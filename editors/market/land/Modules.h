// The market methods of agricultural and forest land: their data classes, variants and method
// groups, the checks, the seven price coefficients B to H and the steps every land computation
// shares (parcel texts, areas, subsidies, easement and ownership share). The computations
// themselves are in JtcComparison.h, BpejComparison.h, HrreYield.h, CropsIncome.h,
// ForestValue.h and OtherLand.h.
#pragma once

#include "QXHooks.h"

#include <cstdint>
#include <functional>

class TQXConsistList;
class TQXDataObject;
class TQXMethod;
class TQXMMethod;
class TQXMVariant;
class TQXReview;
struct TQuickValues;

// The land methods in the order of their kinds' table.
enum class TLandMethod : uint8_t { Jtc, Bpej, Hrre, TravaHrre, Vinice, Chmelnice, Sad, Les, Ostatni };
inline constexpr uint8_t kLandMethodCount = 9;

// Registers the data classes and the variant of the method (the comparable parcel's class with
// the JTC method) and returns the variant; safe to call more than once.
TQXMVariant *GetLandVariant(TLandMethod method);
// Every land method's classes and variant.
void RegisterAGModules();

// The method groups the bank puts into its land sections; made on the first call.
TQXMMethod *GetAGPorovMethod();
TQXMMethod *GetAGHrreMethod();
TQXMMethod *GetAGTravaHrreMethod();
TQXMMethod *GetAGViniceVynosMethod();
TQXMMethod *GetAGChmelniceMethod();
TQXMMethod *GetAGSadMethod();
TQXMMethod *GetAGLesMethod();

// The check every land method makes: at least one parcel.
int CheckLandParcels(TQXMethod *method, TQXConsistList &list);
int CheckAGJtcPorov(TQXMethod *method, TQXConsistList &list);
int CheckAGBpejPorov(TQXMethod *method, TQXConsistList &list);
int CheckAGHrre(TQXMethod *method, TQXConsistList &list);
int CheckAGTravaHrre(TQXMethod *method, TQXConsistList &list);
int CheckAGViniceVynos(TQXMethod *method, TQXConsistList &list);
int CheckAGChmelnice(TQXMethod *method, TQXConsistList &list);
int CheckAGSad(TQXMethod *method, TQXConsistList &list);
int CheckAGLes(TQXMethod *method, TQXConsistList &list);

// ---- price coefficients B (distance), C (shape), D (access), E (obstacles), F (masts),
// G (protected area), H (market correction): "K_Idx" holds the 1-based row of the
// coefficient's table or kLandOwnValue, then "K_Dbl" is the value and "K_Str" its reason.
inline constexpr uint16_t kLandCoefficients = 7;
inline constexpr uint8_t kLandOwnValue = 255;
// General values (valued land) or the values for comparable parcels of the JTC comparison.
enum class TCoefficientColumn : uint8_t { General, Comparable };

// Rows of coefficient k's table (0 for k beyond H).
uint8_t LandCoefficientRows(uint16_t k);
// The value and text (Windows-1250, null when not shipped) of row choice of coefficient k; the
// value is NaN for a choice outside 1..rows or a row not shipped.
double LandCoefficientValue(uint16_t k, uint8_t choice, TCoefficientColumn column);
const char *LandCoefficientText(uint16_t k, uint8_t choice);
// Writes each coefficient of the choices' "K_Idx"/"K_Dbl"/"K_Str" into "K" and "K_popis" of
// target and returns their product (B to H). A choice without a value counts as 0.
double EvaluateAGCoefficients(TQXDataObject &choices, TQXDataObject &target, TCoefficientColumn column);

// ---- steps shared by the computations
// Fills a parcel's "LV txt" from its ownership sheet; the bank sets it (its document's rules).
TQXSeam<void (*)(TQXDataObject *parcel, TQXReview *review)> &LandPartTextHook();
void MakeLandPartText(TQXDataObject *parcel, TQXReview *review);
// A parcel's area in m²; an area without value counts as 0.
double LandParcelArea(TQXDataObject &parcel);
// An item of the options' "Výpočet" group (0 without a value).
double LandOption(const char *item);
// The subsidy of the options' "Výpočet" group item in Kč per m² (the option is per hectare).
double LandSubsidyPerM2(const char *option);
// The parcel loop of a computation: each parcel of "Pozemky" in order gets its sheet text, then
// price(parcel, area in m²) gives its "CenaC"; returns the sums of the areas and prices.
struct TLandSums {
    double Area = 0, Price = 0;
};
TLandSums SumLandParcels(TQXMethod *method, const std::function<double(TQXDataObject &parcel, double area)> &price);
// The easement deduction, the ownership share and "Cena" of the result; returns the value.
double FinishLandPrice(TQXDataObject &input, TQXDataObject *result, double price);
