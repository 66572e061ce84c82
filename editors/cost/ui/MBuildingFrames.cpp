// Building cost frames and their registration.
#include "MBuildingFrames.h"

#include "Cp1250.h"
#include "FrameKit.h"
#include "KVAElements.h"
#include "MHeaderFrame.h"
#include "MKorekceFrame.h"
#include "MKPFrame.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MPosudek.h"
#include "MVecnaTrh.h"
#include "MKPamatkaFrame.h"
#include "MKindFrames.h"
#include "MOtherFrame.h"
#include "MBQVecnaFrame.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "OpotrebeniLayout.h"
#include "Posudek.h"
#include "QXContainers.h"
#include "QXGroupBox.h"
#include "QXRegReviewHierarchy.h"
#include "QXSelection.h"
#include "RPForm.h"
#include "ShellRegistry.h"
#include "Vyhlaska.h"

#include <QEvent>

// Assembles the cost page of one building kind from five sub-frames and registers the creators
// through which the program obtains such pages. The constructor moves the sub-frames onto
// ClassificationContent and watches them; UpdateFrame spreads the decree edition over them, and
// Stack places them below one another whenever one changes size or visibility. RegisterCostFrames
// ties variant ids to building kinds, so a creator call passes through CreateKind and
// CreateBuildingCostFrame, which puts the decree on the owner before the frame is made. It also
// gives the shell its header, shown-method and page-edited callbacks.
TFBuildingCostFrame::TFBuildingCostFrame(QWidget *owner, uint8_t kind) : TFKVAMainFrame(owner), FKind(kind)
{
    setObjectName(QStringLiteral("FBuildingCostFrame"));
    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this);
    FKPFrame1 = new TFKPFrame(this);
    FKPamatkaFrame1 = new TFKPamatkaFrame(this);
    FRadonFrame1 = new TFRadonFrame(this);
    FVPodilFrame1 = new TFVPodilFrame(this);
    for (QWidget *sub : {static_cast<QWidget *>(FOpotrebeniFrame1), static_cast<QWidget *>(FKPFrame1),
                         static_cast<QWidget *>(FKPamatkaFrame1), static_cast<QWidget *>(FRadonFrame1),
                         static_cast<QWidget *>(FVPodilFrame1)}) {
        // The sub-frames are created with this frame as owner and then moved to the tab content;
        // eventFilter recognises them by that parent.
        sub->setParent(ClassificationContent);
        // Only the left margin of 4 matters here, since Stack sets the vertical positions.
        sub->move(4, 0);
        sub->installEventFilter(this);
    }
    // the analytic tab belongs to the analytic wear method
    auto *selection = FOpotrebeniFrame1->QXSelection1;
    // Assigning the callback replaces any handler the selection had, so the sub-frame's own
    // reaction is called by hand before the tab is switched.
    selection->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        FOpotrebeniFrame1->QXSelection1ChangeData(value, fromLoad);
        QXPageControl1->setTabVisible(2, value == 2);
        Stack();
    };
    // Called for its side effect of setting ElementCount; the returned kind is not needed. Inside
    // a constructor the virtual call resolves to this class's own version.
    GetBuildingKind();
}

// Besides returning the kind it refreshes ElementCount, so the count always matches FKind after a
// call.
uint8_t TFBuildingCostFrame::GetBuildingKind()
{
    ElementCount = ElementCountOfKind(FKind);
    return FKind;
}

bool TFBuildingCostFrame::eventFilter(QObject *watched, QEvent *event)
{
    // a sub-frame that grows, shrinks, shows or hides moves the ones below it
    switch (event->type()) {
    case QEvent::Resize:
    // The ToParent events also arrive while the tab is not on screen, when plain show events do
    // not, so the stacking stays right on a page nobody is looking at.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched->parent() == ClassificationContent)
            Stack();
        break;
    default:
        break;
    }
    // The event is passed on in every case; restacking never swallows it.
    return TFKVAMainFrame::eventFilter(watched, event);
}

// The order of the list is the order on the tab. The content keeps its width and ends 8 pixels
// below the stacked frames, so a result of 500 gives a height of 508.
void TFBuildingCostFrame::Stack()
{
    ClassificationContent->resize(ClassificationContent->width(),
                                  StackPanels({FOpotrebeniFrame1, FKPFrame1, FKPamatkaFrame1, FRadonFrame1, FVPodilFrame1}, 4) + 8);
}

void TFBuildingCostFrame::UpdateFrame(int32_t mode, int32_t)
{
    // The mode carries the decree index in its low byte; the second parameter is unused.
    const uint8_t D = static_cast<uint8_t>(mode);
    FillElementLists();
    const TBuildingSubFrameModes m = BuildingSubFrameModes(D);
    // For an edition without known modes the sub-frames keep their state, while the stacking and
    // the reload below still run.
    if (m.Known) {
        int wearMode = m.WearMode;
        const int e = D & 0x7F;
        // These two kinds override the wear mode for editions 0 to 5. Where
        // IsSubmethodologyVyhlaska holds, edition 3 gives mode 1 and edition 4 gives mode 3;
        // otherwise the mode is 1. From edition 6 on the mode from the table stays.
        if ((FKind == KIND_GARAZ || FKind == KIND_VEDLEJSI) && e <= 5)
            wearMode = IsSubmethodologyVyhlaska(D) ? (e <= 3 ? 1 : 3) : 1;
        FOpotrebeniFrame1->UpdateFrame(wearMode, D);
        FKPFrame1->UpdateFrame(m.KpMode, m.KpLevel);
        FKPamatkaFrame1->UpdateFrame(m.Monument, -1);
        FRadonFrame1->UpdateFrame(m.Radon, -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    }
    Stack();
    QXGroupBox1->ReloadValue();
}

TQXComponent *CreateBuildingCostFrame(TQXMethod *method, TQXComponent *owner, uint8_t kind)
{
    auto *form = dynamic_cast<QWidget *>(owner);
    // Null comes back when the owner is not a widget or the kind has no elements.
    if (!form || ElementCountOfKind(kind) == 0)
        return nullptr;
    // The decree is set on the owner first, so it is already there when the constructor of the
    // frame runs.
    SetOwnerVyhlaska(form, GetVyhlaskaOfMethod(method));
    return CreateBuildingKindFrame(form, kind);
}

namespace {

// The kind becomes a template argument because the variant stores a plain function pointer with
// room for the method and the owner only.
template <uint8_t K> TQXComponent *CreateKind(TQXMethod *method, TQXComponent *owner)
{
    return CreateBuildingCostFrame(method, owner, K);
}

}  // namespace

namespace {

// The decree walk's view of the program's windows: a document window gives its document, an
// object window its method (and its object's document); plain widgets between components
// (tab pages, scroll viewports) are stepped over.
TVyhlaskaWindowInfo DescribeVyhlaskaWindow(TQXComponent *component)
{
    TVyhlaskaWindowInfo info;
    auto *widget = dynamic_cast<QWidget *>(component);
    // A component that is not a widget yields the default description.
    if (!widget)
        return info;
    if (auto *document = dynamic_cast<TFPosudek *>(widget)) {
        info.Kind = TVyhlaskaWindowInfo::DocumentWindow;
        info.Review = document->Review();
        return info;
    }
    if (auto *single = dynamic_cast<TFObjekt *>(widget)) {
        info.Kind = TVyhlaskaWindowInfo::ObjectWindow;
        info.Method = single->GetMethod();
        // An object window may have no object yet; the review is then null.
        info.Review = single->Object() ? single->Object()->Review : nullptr;
        return info;
    }
    if (auto *multi = dynamic_cast<TFObjekt4Multi *>(widget)) {
        info.Kind = TVyhlaskaWindowInfo::ObjectWindow;
        info.Method = multi->GetMethod();
        info.Review = multi->Object() ? multi->Object()->Review : nullptr;
        return info;
    }
    // Reached only by windows that are neither document nor object. The climb stops at the nearest
    // ancestor that is a component, and Parent stays null if the top is reached without one.
    for (QWidget *w = widget->parentWidget(); w && !info.Parent; w = w->parentWidget())
        info.Parent = dynamic_cast<TQXComponent *>(w);
    return info;
}

}  // namespace

void RegisterCostSubFrames()
{
    // The two creators are matched by position: the ownership share first, the price corrections
    // second.
    ShellRegistry().CostSubFrames.Set({[](QWidget *owner) -> TQXFrame * { return new TFVPodilFrame(owner); },
                                       [](QWidget *owner) -> TQXFrame * { return new TFKorekceFrame(owner); }});
}

void RegisterCostFrames()
{
    RegisterCostSubFrames();
    SetVyhlaskaWindowProc(&DescribeVyhlaskaWindow);
    struct Entry {
        const char *id;
        TCreateFrameProc create;
    };
    // Several ids may lead to one kind: "Domek" and "Domek BQK" both create the KIND_DOMEK frame.
    // The ids must equal those in the hierarchy character for character.
    static const Entry entries[] = {
        {"Budova", &CreateKind<KIND_BUDOVA>},
        {"Budova BQK", &CreateKind<KIND_BUDOVA>},
        {"Hala", &CreateKind<KIND_HALA>},
        {"Hala BQK", &CreateKind<KIND_HALA>},
        {"Byt v budově"_cz, &CreateKind<KIND_BYT_BUDOVA>},
        {"Nebytová jednotka v budově"_cz, &CreateKind<KIND_BYT_BUDOVA>},
        {"Byt v hale", &CreateKind<KIND_BYT_HALA>},
        {"Nebytová jednotka v hale"_cz, &CreateKind<KIND_BYT_HALA>},
        {"Domek", &CreateKind<KIND_DOMEK>},
        {"Domek BQK", &CreateKind<KIND_DOMEK>},
        {"Chata", &CreateKind<KIND_CHATA>},
        {"Chata BQK", &CreateKind<KIND_CHATA>},
        {"Garáž"_cz, &CreateKind<KIND_GARAZ>},
        {"Garáž BQK"_cz, &CreateKind<KIND_GARAZ>},
        {"Vedlejsi stavba", &CreateKind<KIND_VEDLEJSI>},
        {"Vedlejsi stavba BQK", &CreateKind<KIND_VEDLEJSI>},
        {"Byt domek", &CreateKind<KIND_BYT_DOMEK>},
        {"Nebyt domek", &CreateKind<KIND_BYT_DOMEK>},
    };
    // Ids that the hierarchy does not know are skipped silently, so the variants have to be
    // registered before this runs.
    for (const Entry &e : entries)
        if (TQXMVariant *variant = TQXRegReviewHierarchy::FindVariant(e.id))
            variant->CreateFrame = e.create;
    RegisterThuCostFrame();
    // the object window of the shell shows this header
    TObjectHeaderHooks header;
    header.Create = [](QWidget *owner) {
        auto *h = new TFHeaderFrame(owner);
        return TObjectHeader{h, h->QXStringEdit1, h->LVSelection, h->MetSelection, h->VarSelection, h->UsedCheckBox};
    };
    header.SetupForMethod = [](TQXFrame *h, TQXMethod *method, bool showName) {
        // The unchecked cast relies on the shell passing back the frame made by Create above.
        static_cast<TFHeaderFrame *>(h)->SetupForMethod(method, showName);
    };
    header.MethodChanged = [](TQXFrame *h, int64_t value, bool fromLoad) {
        static_cast<TFHeaderFrame *>(h)->MetSelectionChangeData(value, fromLoad);
    };
    ShellRegistry().ObjectHeader.Set(header);
    // a list item's window answers for itself as it is made; the document's cost page
    // shows a method the frames on that page ask for too
    AddOnce<TShownMethodProc>(ShellRegistry().ShownMethods, [](QWidget *window) -> TQXMethod * {
        // A document is first replaced by its current page; any other window is tested as it is. A
        // null page is harmless, because dynamic_cast of null gives null.
        if (auto *document = dynamic_cast<TFPosudek *>(window))
            window = document->CurrentPage();
        auto *page = dynamic_cast<TFVecnaTrh *>(window);
        return page ? page->Method() : nullptr;
    });
    // Unlike the callback above, this one reacts only to a document window whose current page is a
    // TFVecnaTrh.
    AddOnce<void (*)(QWidget *)>(ShellRegistry().PageEdited, [](QWidget *window) {
        if (auto *document = dynamic_cast<TFPosudek *>(window))
            if (auto *page = dynamic_cast<TFVecnaTrh *>(document->CurrentPage()))
                page->AdoptEditedObject();
    });
    RegisterOtherStructureFrames();
}
