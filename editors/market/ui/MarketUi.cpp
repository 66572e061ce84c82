#include "MarketUi.h"

#include "MVynosTrhFrame.h"
#include "QXRegReviewHierarchy.h"
#include "VynosTrh.h"

void RegisterMarketFrames()
{
    if (TQXMMethod *income = GetVynosTrhMethod())
        for (TQXMVariant *variant : income->Variants)
            variant->CreateFrame = variant->Number >= 20 ? &CreateBQVynosTrhFrame : &CreateVynosTrhFrame;
}
