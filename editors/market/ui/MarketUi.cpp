#include "MarketUi.h"

#include "LandComparative.h"
#include "MPorovTrhFrame.h"
#include "MPozemkyPM.h"
#include "MVynosTrhFrame.h"
#include "MAGLes.h"
#include "PorovTrh.h"
#include "QXRegReviewHierarchy.h"
#include "VynosTrh.h"

void RegisterMarketFrames()
{
    if (TQXMMethod *income = GetVynosTrhMethod())
        for (TQXMVariant *variant : income->Variants)
            variant->CreateFrame = variant->Number >= 20 ? &CreateBQVynosTrhFrame : &CreateVynosTrhFrame;
    GetPorovnavaciVariant()->CreateFrame = &CreateBQPorovnavaciFrame;
    LandComparativeFrameCreator().Set(&CreatePozemkyPMMainFrame);
    // the bank finds the land methods' variants by name when it builds its sections
    RegisterLandFrames();
}
