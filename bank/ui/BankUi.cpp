/*
 * Connects the bank methodology to the program's windows by filling in hooks: page creators under
 * their page numbers, dialogs, option readers, cadastre calls and the shell's registry. Little
 * happens at registration itself; most entries are functions that run later, when a page, report
 * or command asks for them. Option readers and window lookups therefore see the state at the time
 * of the call, not at start-up. The methodology is initialised last, once the creators and hooks
 * are in place.
 */
#include "BankUi.h"
#include "OutputCheck.h"

#include "CodeLists.h"

#include "BankData.h"
#include "BankDocument.h"
#include "BankReview.h"
#include "Comparative.h"
#include "MBQAnalyza.h"
#include "ExportNames.h"
#include "ExternalAttachments.h"
#include "LVFrame.h"
#include "MBQNalez.h"
#include "MBQPrehledJednotek.h"
#include "MBQPrehledJednotekTypy.h"
#include "MBQPrehledRD.h"
#include "MPorovTrhFrame2.h"
#include "MBQProtokoly.h"
#include "MBQProtokolyItem.h"
#include "MBQRekapitulace.h"
#include "MBQRizika.h"
#include "MBQTitulniStranaFrame.h"
#include "MOceneniFrames.h"
#include "MPosudek.h"
#include "MPrilohy.h"
#include "MVecnaTrh.h"
#include "MYBFrames.h"
#include "Modules.h"
#include "ModulesFrames.h"
#include "LVItemEditors.h"
#include "QXDialogs.h"
#include "SheetEditing.h"
#include "SheetUi.h"
#include "SheetValidation.h"
#include "PrepareData.h"
#include "QXDataObject.h"
#include "ReportBank.h"
#include "ReportCommands.h"
#include "SecondBankData.h"
#include "ShellRegistry.h"
#include "SpzExportCommand.h"
#include "volby.h"

#include <QApplication>

#include <memory>

namespace
{

// The land frames validate their parcels with the cadastre's client and window and show a
// validated parcel on the cadastre's browsing site.
TLandCadastre LandCadastreOfTheBank()
{
    TLandCadastre c;
    c.Validate = &ValidateParcelInCadastre;
    c.StartValidation = [](uint32_t count) {
        // The hook is tested before it is called, and its window before it is used: with no hook
        // set or no window returned, this step does nothing. The two steps below follow the same
        // rule.
        if (IKatastrEval *w = *KatastrEvalWindow ? KatastrEvalWindow() : nullptr)
            w->StartValidation(static_cast<int>(count));
    };
    c.ShowProblems = [](const std::vector<TQXString> &problems) {
        if (IKatastrEval *w = *KatastrEvalWindow ? KatastrEvalWindow() : nullptr)
            w->ShowProblems(problems);
    };
    c.EndValidation = [] {
        if (IKatastrEval *w = *KatastrEvalWindow ? KatastrEvalWindow() : nullptr)
            w->EndValidation();
    };
    c.ParcelPage = [](const TQXString &id) { return CadastreBrowseUrl("parcela", id); };
    c.OpenUrl = &OpenCadastrePage;
    c.EditParcel = [](TQXDataObject &parcel, TQXDataObject &sheet) {
        // The parcel is named as the next form's data before the form is created, so nothing that
        // creates another form may come between. The sheet is handed over separately, before the
        // dialog runs.
        SetNextFormData(&parcel, nullptr);
        std::unique_ptr<TFLVPozemek> editor(CreateForm<TFLVPozemek>(QApplication::activeWindow()));
        editor->SheetData = &sheet;
        Dialogs().RunModal(*editor);
    };
    return c;
}

// The Word, Excel and PDF sheets of the attachment dialog.
template <class Frame>
TQXMainFrame *CreateYBAttachmentFrame(QWidget *owner)
{
    return CreateFrame<Frame>(owner);
}

void ChooseYBAttachmentFile(TQXMainFrame &frame)
{
    // A frame that is not one of the attachment frames is left alone.
    if (auto *attachment = dynamic_cast<TFYBAttachmentFrame *>(&frame))
        attachment->ChangeFile();
}

} // namespace

void RegisterBankWindows()
{
    SetBQDocumentWindowProc(&CreatePosudekWindow);
    SetBQPageCreator(1, &CreateBQTitulniStranaPage);
    SetBQPageCreator(3, &CreateBQNalezPage);
    // the farmland and forest sections have no page of their own: their objects are reached here
    SetBQPageCreator(4, &CreateBQOceneniZemPage);
    SetBQPageCreator(6, &CreateBQPrilohyPage);
    // The shell's editor is looked up at each use, so it may be registered after this function has
    // run; while there is none, the request is ignored. The editor receives only the parent
    // widget, not the attachment object.
    TFPrilohy::EditAttachment.Set([](QWidget *parent, TQXDataObject &) {
        if (void (*edit)(QWidget *) = *ShellRegistry().EditAttachment)
            edit(parent);
    });
    // The entries are matched by position: the Word, Excel and PDF creators, then the function
    // that changes the file of whichever frame is shown.
    ShellRegistry().AttachmentFrames.Set({&CreateYBAttachmentFrame<TFYBWordFrame>, &CreateYBAttachmentFrame<TFYBExcelFrame>,
                                          &CreateYBAttachmentFrame<TFYBPDFFrame>, &ChooseYBAttachmentFile});
    SetBQPageCreator(9, &CreateBQRekapitulacePage);
    SetBQPageCreator(20, &CreateBQRekapitulaceBSPage);
    SetBQPageCreator(23, &CreateBQRizikaPage);
    SetBQPageCreator(11, &CreateBQProtokolyPage);
    SetBQPageCreator(10, &CreateBQPrehledJednotekPage);
    SetBQPageCreator(19, &CreateBQPrehledJednotekFPage);
    SetBQPageCreator(22, &CreateBQPrehledRDPage);
    UnitTypePriceDialog().Set(&ShowBQUnitTypePriceDialog);
    TFBQProtokoly::CreateProtocolWindow.Set(&CreateBQProtocolWindow);
    SetBQPageCreator(15, &CreateBQVecnaPage);
    SetBQPageCreator(16, &CreateBQVecnaFPage);
    SetBQPageCreator(14, &CreateBQPorovnaniPage);
    SetBQPageCreator(17, &CreateBQPorovnaniFPage);
    SetBQPageCreator(7, &CreateBQPozemkyPage);
    SetBQPageCreator(21, &CreateBQPozemkyFPage);
    SetBQPageCreator(8, &CreateBQVynosyPage);
    SetBQPageCreator(18, &CreateBQVynosyFPage);
    SetBQPageCreator(129, &CreateBQAnalyzaPage);
    SetBQPageCreator(130, &CreateBQIdentifikacePage);
    SetBQExpertOptionsProc(&GetExpertOptions);
    ShellRegistry().PostCodeFormat.Set(&FormatPostCode);
    // The group is fetched again at each call, so no pointer to it is kept here.
    SecondBankOptions.Set([] { return GetOptionsGroup(OG_VARNESA); });
    InternalReviewHook().Set(&IsInternalReview);
    LandPartTextHook().Set(&MakePartLVText);
    LandCadastre().Set(LandCadastreOfTheBank());
    // A missing program group counts as the option being off; the option below is read the same
    // way.
    InternalVariantOption.Set([] {
        TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
        return program != nullptr && program->GetBool("Activate internal");
    });
    AutoAttachmentOverviewOption.Set([] {
        TQXDataObject *program = GetOptionsGroup(OG_PROGRAM);
        return program != nullptr && program->GetBool("Auto podklady");
    });
    ShellRegistry().ExportFileName.Set(&MakeReportFileName);
    ShellRegistry().OutputWarning.Set(&BQOutputWarning);
    ShellRegistry().BankVariant.Set({&IsExternalPropertyType, &IsInternalReview});
    // Rows are rebuilt at each call from the code list, which ends at the first row without a
    // code. Each code is parsed to a number and paired with its text.
    ShellRegistry().BankTechnicians.Set([] {
        std::vector<std::pair<int64_t, TQXString>> rows;
        for (const TCodeListItem *row = TechniciCodeList(); row->Code; ++row)
            rows.emplace_back(ParseCodeListCode(row->Code), TQXString(row->Text));
        return rows;
    });
    ShellRegistry().BankCodeListFile.Set(kBankCodeListFile);
    ShellRegistry().MethodologySelItems.Set(&MakeMethodologySelItems);
    ShellRegistry().UpdateInterfaceItem.Set(&UpdateReviewInterfaceItem);
    // Unlike the hooks that are set, this and the two entries below join lists that can hold other
    // functions as well. The explicit template argument gives the element type, to which the
    // function's address is converted.
    AddOnce<void (*)()>(ShellRegistry().AtExit, &UnRegisterBankDataClasses);
    AddOnce<void (*)(TFMainWindow &)>(ShellRegistry().MainWindowCommands, &InstallSPZExportCommands);
    // the copies of external attachments opened or printed go with the program
    AddOnce<void (*)()>(ShellRegistry().SaveUserData, &RemoveYBAttachmentCopies);
    RegisterBankReportData();
    // Must stay last: it builds the methodology from what has been registered above.
    InitBQReview();
}
