// Valmero, the valuation program: everything happens in RunValmero.
#include "BankUi.h"
#include "ComparablesUi.h"
#include "KatastrEvalWindow.h"
#include "MBuildingFrames.h"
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
    });
}
