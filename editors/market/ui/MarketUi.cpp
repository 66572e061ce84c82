#include "MarketUi.h"

#include "LandComparative.h"
#include "MPorovTrhFrame.h"
#include "MPozemkyPM.h"
#include "MVynosTrhFrame.h"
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
}
