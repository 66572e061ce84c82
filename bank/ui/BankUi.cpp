#include "BankUi.h"

#include "BankReview.h"
#include "ExportNames.h"
#include "MPosudek.h"
#include "MVecnaTrh.h"
#include "PrepareData.h"
#include "ReportBank.h"
#include "ReportCommands.h"
#include "ShellRegistry.h"
#include "volby.h"

void RegisterBankWindows()
{
    SetBQDocumentWindowProc(&CreatePosudekWindow);
    SetBQPageCreator(15, &CreateBQVecnaPage);
    SetBQPageCreator(16, &CreateBQVecnaFPage);
    SetBQExpertOptionsProc(&GetExpertOptions);
    ShellRegistry().ExportFileName.Set(&MakeReportFileName);
    RegisterBankReportData();
    InitBQReview();
}
