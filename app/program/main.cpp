// Valmero, the valuation program: everything happens in RunValmero.
#include "BankUi.h"
#include "ComparablesUi.h"
#include "DpnCardWindow.h"
#include "KatastrEvalWindow.h"
#include "MFotoEditor.h"
#include "MBuildingFrames.h"
#include "MPorovTrhFrame.h"
#include "MPorovTrhItem.h"
#include "MarketUi.h"
#include "UserDataUi.h"
#include "ValmeroMain.h"

int main(int argc, char *argv[])
{
    return RunValmero(argc, argv, [] {
        RegisterCostFrames();
        RegisterMarketFrames();
        RegisterBankWindows();
        RegisterKatastrEvalWindow();
        RegisterUserDataWindows();
        RegisterComparablesWindows();
        // a comparable's photo is edited like every other picture of a document
        ComparablePhotoEditor().Set(&EditImageItem);
        DpnPhotoEditor().Set(&EditImageItem);
    });
}
