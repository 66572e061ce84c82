#include "MarketUi.h"

#include "Comparative.h"
#include "LandComparative.h"
#include "MPorovTrhFrame.h"
#include "MPozemkyPM.h"
#include "MVynosTrhFrame.h"
#include "MAGLes.h"
#include "PorovTrh.h"
#include "QXRegReviewHierarchy.h"
#include "UnitComparison.h"
#include "UnitIncome.h"
#include "VynosTrh.h"

namespace {

// The bank's own variants (numbers 29 to 34) take the bank frame; the other banks' "BQ06" (20)
// is one of the plain ones.
constexpr uint8_t kFirstBankIncomeVariant = 29;

}  // namespace

void RegisterMarketFrames()
{
    if (TQXMMethod *income = GetVynosTrhMethod())
        for (TQXMVariant *variant : income->Variants)
            variant->CreateFrame = variant->Number >= kFirstBankIncomeVariant ? &CreateBQVynosTrhFrame
                                                                              : &CreateVynosTrhFrame;
    GetPorovnavaciVariant()->CreateFrame = &CreateBQPorovnavaciFrame;
    InstallUnitComparison();
    InstallUnitIncome();
    InstallDefaultCoefficients();
    LandComparativeFrameCreator().Set(&CreatePozemkyPMMainFrame);
    // the bank finds the land methods' variants by name when it builds its sections
    RegisterLandFrames();
}
