#include "BankUi.h"

#include "BankDocument.h"
#include "BankReview.h"
#include "Comparative.h"
#include "MBQAnalyza.h"
#include "ExportNames.h"
#include "LVFrame.h"
#include "MBQNalez.h"
#include "MBQProtokoly.h"
#include "MBQTitulniStranaFrame.h"
#include "MPosudek.h"
#include "MPrilohy.h"
#include "MVecnaTrh.h"
#include "PrepareData.h"
#include "QXDataObject.h"
#include "ReportBank.h"
#include "ReportCommands.h"
#include "SecondBankData.h"
#include "ShellRegistry.h"
#include "SpzExportCommand.h"
#include "volby.h"

void RegisterBankWindows()
{
    SetBQDocumentWindowProc(&CreatePosudekWindow);
    SetBQPageCreator(1, &CreateBQTitulniStranaPage);
    SetBQPageCreator(3, &CreateBQNalezPage);
    SetBQPageCreator(6, &CreateBQPrilohyPage);
    SetBQPageCreator(11, &CreateBQProtokolyPage);
    SetBQPageCreator(15, &CreateBQVecnaPage);
    SetBQPageCreator(16, &CreateBQVecnaFPage);
    SetBQPageCreator(14, &CreateBQPorovnaniPage);
    SetBQPageCreator(17, &CreateBQPorovnaniFPage);
    SetBQPageCreator(8, &CreateBQVynosyPage);
    SetBQPageCreator(18, &CreateBQVynosyFPage);
    SetBQPageCreator(129, &CreateBQAnalyzaPage);
    SetBQPageCreator(130, &CreateBQIdentifikacePage);
    SetBQExpertOptionsProc(&GetExpertOptions);
    SecondBankOptions.Set([] { return GetOptionsGroup(OG_VARNESA); });
    InternalReviewHook().Set(&IsInternalReview);
    InternalVariantOption.Set([] {
        TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
        return program != nullptr && program->GetBool("Activate internal");
    });
    AutoAttachmentOverviewOption.Set([] {
        TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
        return program != nullptr && program->GetBool("Auto podklady");
    });
    ShellRegistry().ExportFileName.Set(&MakeReportFileName);
    ShellRegistry().BankVariant.Set({&IsExternalPropertyType, &IsInternalReview});
    AddOnce<void (*)(TFMainWindow &)>(ShellRegistry().MainWindowCommands, &InstallSPZExportCommands);
    RegisterBankReportData();
    InitBQReview();
}
