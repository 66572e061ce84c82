// The cost-approach section pages.
#include "MVecnaTrh.h"

#include "Cp1250.h"
#include "FrameKit.h"
#include "HeaderLayout.h"
#include "MHeaderFrame.h"
#include "MMainWindow.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MOceneniFrames.h"
#include "Posudek.h"
#include "PropertyTypes.h"
#include "QXAppStatus.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXConsistList.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXRegReviewHierarchy.h"
#include "QXReporter.h"
#include "QXSelection.h"
#include "QuickValues.h"
#include "ReportCompose.h"
#include "RPForm.h"
#include "Streams.h"
#include "SummaryLists.h"
#include "TextDocuments.h"
#include "ShellHelpers.h"
#include "FrameContext.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "Vyhlaska.h"
#include "volby.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <utility>

TQXMethod *TFVecnaTrh::PendingMethod = nullptr;
TQXMethod *TFVecnaFTrh::PendingMethod = nullptr;
TQXMethod *TFVynosTrh::PendingMethod = nullptr;
TQXMethod *TFPorovTrh::PendingMethod = nullptr;
TQXMethod *TFPozemkyTrh::PendingMethod = nullptr;

namespace {

constexpr TSectionPageKind kCostPage{"SG_OBJEKTY", 210, false, false, false, false};
constexpr TSectionPageKind kIncomePage{"SG_VYNOSY", 211, true, true, true, true};
constexpr TSectionPageKind kComparativePage{"SG_POROVNANI", 212, false, true, true, true};
constexpr TSectionPageKind kLandPage{"SG_POZEMKY", 202, true, false, true, false};
constexpr uint16_t kNoKey = 0xFFFF;

// The "IsFuture"/"Is FullFuture" flags exist only on some input classes.
void SetFlag(TQXDataObject &data, const char *item, bool value)
{
    if (data.TestData(item) == QX_BOOL)
        data.SetBool(item, value);
}

// The object's method the page of the kind shows: the first of the page's variant kind, else
// the last one; null when the object has no method.
TQXMethod *PageMethodOf(TQXObject &object, const TSectionPageKind &kind)
{
    for (uint16_t i = 0; i < object.GetMethodCount(); ++i)
        if (TQXMethod *m = object.GetMethod(i); m && m->Variant && m->Variant->Kind == kind.VariantKind)
            return m;
    return object.GetMethodCount() ? object.GetMethod(static_cast<uint16_t>(object.GetMethodCount() - 1)) : nullptr;
}

}  // namespace

TFVecnaTrh::TFVecnaTrh(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FVecnaTrh"));
    FMethod.OnGone = [this] { MethodGone(); };
    resize(435, 268);
    FHeaderFrame1 = new TFHeaderFrame(this);
    FHeaderFrame1->setParent(this);
    FHeaderFrame1->move(0, 0);
    FHeaderFrame1->LVSelection->resize(85, FHeaderFrame1->LVSelection->height());
    FHeaderFrame1->MetSelection->resize(90, FHeaderFrame1->MetSelection->height());
    FHeaderFrame1->VarSelection->resize(88, FHeaderFrame1->VarSelection->height());
    QXPanel1 = new TQXPanel(this);
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    QXPanel1->setGeometry(0, 58, 435, 41);
    QXPanel1->hide();
    QXButton1 = new TQXButton(QXPanel1, ToQString("Ocenit objekt"));
    QXButton1->setObjectName(QStringLiteral("QXButton1"));
    QXButton1->setGeometry(8, 8, 120, 25);
    QXButton1->OnClick = [this](TQXButton *) { QXButton1Click(); };
    QXButton2 = new TQXButton(QXPanel1, QStringLiteral("QXButton2"));
    QXButton2->setGeometry(136, 8, 100, 25);
    QXButton3 = new TQXButton(QXPanel1, QStringLiteral("QXButton3"));
    QXButton3->setGeometry(244, 8, 100, 25);

    FHeaderFrame1->LVSelection->OnSetParams = [this](TQXSelection *) { FHeaderFrame1QXSelection1SetParams(); };
    FHeaderFrame1->MetSelection->OnSetParams = [this](TQXSelection *) { FHeaderFrame1QXSelection3SetParams(); };
    FHeaderFrame1->VarSelection->OnSetParams = [this](TQXSelection *) { FHeaderFrame1QXSelection2SetParams(); };
    FHeaderFrame1->VarSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        FHeaderFrame1QXSelection2ChangeData(value, fromLoad);
    };
    FHeaderFrame1->UsedCheckBox->OnChangeData = [this](TQXCheckBox *, bool value, bool) {
        FHeaderFrame1QXCheckBox1ChangeData(value);
    };
    // the lists are there before the controls load
    TakePending();
    FHeaderFrame1QXSelection1SetParams();
    FHeaderFrame1QXSelection3SetParams();
    FHeaderFrame1QXSelection2SetParams();
}

void TFVecnaTrh::SetMethod(TQXMethod *method)
{
    FMethod = method;
    FObject = method ? method->Object : nullptr;
}

void TFVecnaTrh::MethodGone()
{
    // the method frame edits the gone method's data: it goes with it (later, since the removal
    // may have started in it)
    if (QWidget *frame = std::exchange(FMethodFrame, nullptr)) {
        frame->hide();
        frame->deleteLater();
    }
    FFlatBox = nullptr;
    // the object is still rebuilding its methods: its new one is there once that is done
    QTimer::singleShot(0, this, [this] { FollowObjectsMethod(); });
}

void TFVecnaTrh::FollowObjectsMethod()
{
    if (FMethod || !FObject)
        return;
    TQXMethod *method = PageMethodOf(*FObject, PageKind());
    if (!method)
        return;
    SetMethod(method);
    FHeaderFrame1->SetupForMethod(method, true);
    FHeaderFrame1QXSelection1SetParams();
    FHeaderFrame1QXSelection3SetParams();
    FHeaderFrame1QXSelection2SetParams();
    // the frame of the method's own variant, whatever the header last stored
    ShowMethodFrame();
}

TFVecnaTrh::~TFVecnaTrh()
{
    // the held new object goes after this body, and its method with it
    FMethod.OnGone = nullptr;
    delete std::exchange(FMethodFrame, nullptr);
    // the header's controls may still write on their way out, into the held object too
    delete FHeaderFrame1;
}

namespace {

std::string ObjectBytes(const TQXObject &object)
{
    TMemoryStream stream;
    object.Write(stream);
    return stream.Memory() ? std::string(stream.Memory(), static_cast<size_t>(stream.Size())) : std::string();
}

}  // namespace

void TFVecnaTrh::UpdateFrame(int32_t mode, int32_t param)
{
    FShowing = true;
    UpdatePage(mode, param);
    FShowing = false;
    if (FNewObject)
        FShownBytes = ObjectBytes(*FNewObject);
}

void TFVecnaTrh::UpdatePage(int32_t mode, int32_t param)
{
    TQXFrame::UpdateFrame(mode, param);
}

void TFVecnaTrh::HoldNewObject(std::unique_ptr<TQXObject> object, bool future)
{
    FNewObject = std::move(object);
    FNewObjectFuture = future;
    FShownBytes = FNewObject ? ObjectBytes(*FNewObject) : std::string();
}

bool TFVecnaTrh::AdoptEditedObject()
{
    if (FShowing || !FNewObject || !FNewObject->Review || ObjectBytes(*FNewObject) == FShownBytes)
        return false;
    TQXList *objects = FNewObject->Review->Objects(FNewObjectFuture);
    if (!objects)
        return false;
    objects->Insert(FNewObject.release());
    FShownBytes.clear();
    return true;
}

void TFVecnaTrh::resizeEvent(QResizeEvent *event)
{
    TQXFrame::resizeEvent(event);
    // the page is aligned to its client area: the method frame takes what the header leaves
    if (FMethodFrame) {
        const int top = FHeaderFrame1->y() + FHeaderFrame1->height();
        FMethodFrame->setGeometry(0, top, width(), std::max(0, height() - top));
    }
}

const TSectionPageKind &TFVecnaTrh::PageKind() const
{
    return kCostPage;
}

void TFVecnaTrh::TakePending()
{
    if (!FMethod && PendingMethod) {
        SetMethod(PendingMethod);
        PendingMethod = nullptr;
    }
}

TFVecnaFTrh::TFVecnaFTrh(QWidget *owner) : TFVecnaTrh(owner)
{
    setObjectName(QStringLiteral("FVecnaFTrh"));
}

void TFVecnaFTrh::TakePending()
{
    if (!FMethod && PendingMethod) {
        SetMethod(PendingMethod);
        PendingMethod = nullptr;
    }
}

TFVynosTrh::TFVynosTrh(QWidget *owner) : TFVecnaTrh(owner)
{
    setObjectName(QStringLiteral("FVynosTrh"));
    // the base's constructor made the lists as a cost page's
    TakePending();
    FHeaderFrame1QXSelection1SetParams();
    FHeaderFrame1QXSelection3SetParams();
    FHeaderFrame1QXSelection2SetParams();
}

const TSectionPageKind &TFVynosTrh::PageKind() const
{
    return kIncomePage;
}

void TFVynosTrh::TakePending()
{
    if (!FMethod && PendingMethod) {
        SetMethod(PendingMethod);
        PendingMethod = nullptr;
    }
}

TFPorovTrh::TFPorovTrh(QWidget *owner) : TFVecnaTrh(owner)
{
    setObjectName(QStringLiteral("FPorovTrh"));
    // the base's constructor made the lists as a cost page's
    TakePending();
    FHeaderFrame1QXSelection1SetParams();
    FHeaderFrame1QXSelection3SetParams();
    FHeaderFrame1QXSelection2SetParams();
}

const TSectionPageKind &TFPorovTrh::PageKind() const
{
    return kComparativePage;
}

void TFPorovTrh::TakePending()
{
    if (!FMethod && PendingMethod) {
        SetMethod(PendingMethod);
        PendingMethod = nullptr;
    }
}

TFPozemkyTrh::TFPozemkyTrh(QWidget *owner) : TFVecnaTrh(owner)
{
    setObjectName(QStringLiteral("FPozemkyTrh"));
    // the base's constructor made the lists as a cost page's
    TakePending();
    FHeaderFrame1QXSelection1SetParams();
    FHeaderFrame1QXSelection3SetParams();
    FHeaderFrame1QXSelection2SetParams();
}

const TSectionPageKind &TFPozemkyTrh::PageKind() const
{
    return kLandPage;
}

void TFPozemkyTrh::TakePending()
{
    if (!FMethod && PendingMethod) {
        SetMethod(PendingMethod);
        PendingMethod = nullptr;
    }
}

void TFPorovTrh::UpdatePage(int32_t mode, int32_t param)
{
    TakePending();
    if (!FMethod) {
        TFVecnaTrh::UpdatePage(mode, param);
        return;
    }
    FHeaderFrame1->SetupForMethod(FMethod, true);
    if (GetPropertyTypeGroup(DocumentPropertyType(FMethod->Review)) != PTG_COMMERCIAL) {
        // the recalculation keeps such a comparison and its method used; the box has nothing to offer
        FHeaderFrame1->UsedCheckBox->hide();
    }
    TFVecnaTrh::UpdatePage(mode, param);
}

void TFVecnaTrh::FHeaderFrame1QXSelection1SetParams()
{
    TakePending();
    FParts = PartSelItems(FMethod ? FMethod->Review : nullptr, PageKind().AllParts);
    FHeaderFrame1->LVSelection->SetParams(FParts.Data());
}

void TFVecnaTrh::FHeaderFrame1QXSelection3SetParams()
{
    TakePending();
    FMethods = TSelItems();
    TQXObject *object = FMethod ? FMethod->Object : nullptr;
    for (uint16_t i = 0; object && i < object->GetMethodCount(); ++i) {
        TQXMethod *m = object->GetMethod(i);
        FMethods.Add(i, m && m->Descriptor ? m->Descriptor->Name.ToCharPtr() : "");
    }
    FMethods.AddEnd();
    FHeaderFrame1->MetSelection->SetParams(FMethods.Data());
}

void TFVecnaTrh::FHeaderFrame1QXSelection2SetParams()
{
    TakePending();
    if (!FMethod)
        return;
    if (FMethod->Descriptor && FMethod->Descriptor->GetVariantSelItems()) {
        FHeaderFrame1->VarSelection->SetParams(FMethod->Descriptor->GetVariantSelItems());
        return;
    }
    FVariants = VariantSelItems(FMethod, PageKind().ByNumber);
    FHeaderFrame1->VarSelection->SetParams(FVariants.Data());
}

void TFVecnaTrh::FHeaderFrame1QXSelection2ChangeData(int64_t value, bool)
{
    TakePending();
    if (!FMethod)
        return;
    // a new comparative object's stored number names no position of the list (the selection
    // shows it as unknown and keeps it): it becomes the first
    const bool noPosition =
        value == kNoKey || !FindSelItem(static_cast<int32_t>(value), FHeaderFrame1->VarSelection->Params());
    if (&PageKind() == &kComparativePage && noPosition && FMethod->Object) {
        FMethod->Object->Data.SetWord("Variant index", 0);
        FHeaderFrame1->VarSelection->GetData();
        value = 0;
    }
    if (TQXMVariant *variant = VariantOfKey(FMethod, static_cast<int32_t>(value), PageKind().ByNumber))
        FMethod->SetVariant(variant);
    ShowMethodFrame();
}

void TFVecnaTrh::ShowMethodFrame()
{
    delete FMethodFrame;
    FMethodFrame = nullptr;
    FFlatBox = nullptr;
    TQXForm *form = OwnerForm(this);
    if (!form || !FMethod->Variant)
        return;
    TQXDataObject *objectData = FMethod->Object ? &FMethod->Object->Data : nullptr;
    form->SetNextFrameData(this, &FMethod->Data, objectData);
    if (&PageKind() == &kCostPage)
        SetFlag(FMethod->Data, "Is FullFuture", IsFuture());
    if (!FMethod->Variant->CreateFrame)
        return;
    auto *frame = dynamic_cast<QWidget *>(FMethod->Variant->CreateFrame(FMethod, form));
    if (!frame)
        return;
    frame->setParent(this);
    const int top = FHeaderFrame1->y() + FHeaderFrame1->height();
    frame->setGeometry(0, top, width(), std::max(100, height() - top));
    frame->show();
    FMethodFrame = frame;
    AdoptMethodFrame(frame);
}

// A method frame whose one tab scrolls scrolls with the page instead: the page grows to the
// tab's content, so there is one scroll bar and nothing is cut off at the frame's own height.
// (A frame of several tabs keeps its box: the other tabs are no longer than the window.)
void TFVecnaTrh::AdoptMethodFrame(QWidget *frame)
{
    FFollowedHeight = -1;
    const QList<QScrollArea *> boxes = frame->findChildren<QScrollArea *>(QStringLiteral("ScrollBox1"));
    const QList<QTabWidget *> tabs = frame->findChildren<QTabWidget *>();
    const bool oneTab = tabs.size() == 1 && tabs.front()->count() == 1;
    FFlatBox = oneTab && boxes.size() == 1 && boxes.front()->widget() ? boxes.front() : nullptr;
    if (!FFlatBox)
        return;
    FFlatBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFlatBox->widget()->installEventFilter(this);
    FFlatBox->viewport()->installEventFilter(this);
    FollowMethodFrame();
}

void TFVecnaTrh::FollowMethodFrame()
{
    if (!FMethodFrame || !FFlatBox || !FFlatBox->widget())
        return;
    const int top = FHeaderFrame1->y() + FHeaderFrame1->height();
    // the frame's tab bar, borders and a horizontal scroll bar around the content
    const int around = FMethodFrame->height() - FFlatBox->viewport()->height();
    const int needed = top + around + FFlatBox->widget()->height();
    if (needed == FFollowedHeight)
        return;
    FFollowedHeight = needed;
    // the width stays: the window fits it to its area
    resize(width(), needed);
}

bool TFVecnaTrh::eventFilter(QObject *watched, QEvent *event)
{
    if (FFlatBox && event->type() == QEvent::Resize &&
        (watched == FFlatBox->widget() || watched == FFlatBox->viewport()))
        FollowMethodFrame();
    // the tab no longer scrolls: the wheel over it scrolls the page
    if (FFlatBox && event->type() == QEvent::Wheel && watched == FFlatBox->viewport())
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *page = qobject_cast<QAbstractScrollArea *>(w)) {
                QCoreApplication::sendEvent(page->verticalScrollBar(), event);
                return true;
            }
    return TQXFrame::eventFilter(watched, event);
}

void TFVecnaTrh::FHeaderFrame1QXCheckBox1ChangeData(bool)
{
    TakePending();
    // the cost descriptors are mandatory: the method is always used
    if (FMethod)
        FMethod->Used = !PageKind().UsedByBox || FHeaderFrame1->UsedCheckBox->isChecked();
}

void TFVecnaTrh::QXButton1Click()
{
    TakePending();
    ValueObjectWithReport(FMethod);
}

bool ValueObjectWithReport(TQXMethod *method)
{
    if (!method || !method->Variant)
        return false;
    if (FMainWindow)
        return FMainWindow->ValueMethod(method) != nullptr;
    // without the main window there is no report engine: the check alone
    TQXConsistList list;
    if (method->Variant->Validate)
        method->Variant->Validate(method, list);
    if (list.IsError())
        QXMessageBox(TQXString("Nelze zobrazit výpočet objektu. "_cz) + list.AsText(), "Chyba", MB_OK | MB_ICONERROR);
    return false;
}

namespace {

// The section object of the page's group in the state list; null when there is none.
TQXObject *SectionObject(TQXReview &review, bool future, const TSectionPageKind &kind)
{
    TQXList *objects = review.Objects(future);
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXObject *>(objects->GetItem(i)); o && o->Section && o->Section->GroupCode == kind.Group)
            return o;
    return nullptr;
}

// A new object of the page's section, not yet in the document (a new income or comparative
// object starts unused); null when the methodology has no such section.
std::unique_ptr<TQXObject> NewSectionObject(TQXReview &review, bool future, const TSectionPageKind &kind)
{
    TQXMSection *section = review.Methodology ? review.Methodology->FindSectionByGroup(kind.Group) : nullptr;
    if (!section || !review.Objects(future))
        return nullptr;
    auto object = std::make_unique<TQXObject>();
    object->Review = &review;
    object->SetSection(section);
    if (kind.NewUnused)
        object->Data.SetBool("Is used", false);
    return object;
}

// The summary list of an entry, attached to its state; null where the type has the page.
TQXComponent *SummaryOf(TValuationEntry entry, TQXReview &review, TQXComponent *owner, TQXComponent *parent)
{
    const TSummaryKind summary = SummaryForEntry(entry, DocumentPropertyType(&review), review.IsPartitioned());
    if (summary == TSummaryKind::None)
        return nullptr;
    switch (entry) {
    case TValuationEntry::Vecna: return CreateOceneniVecnaFrame(owner, parent);
    case TValuationEntry::VecnaF: return CreateOceneniVecnaFFrame(owner, parent);
    default: break;
    }
    const bool future = entry == TValuationEntry::VynosyF || entry == TValuationEntry::PorovnaniF ||
                        entry == TValuationEntry::PozemkyF;
    const bool income = entry == TValuationEntry::Vynosy || entry == TValuationEntry::VynosyF;
    const bool land = entry == TValuationEntry::Pozemky || entry == TValuationEntry::PozemkyF;
    auto *list = dynamic_cast<TFOceneniOneListFrame *>(income ? CreateOceneniVynosyFrame(owner, parent)
                                                       : land ? CreateOceneniPozemkyTrhFrame(owner, parent)
                                                              : CreateOceneniPorovTrhFrame(owner, parent));
    if (list) {
        if (future)
            list->AttachFuture(&review);
        else
            list->AttachCurrent(&review);
    }
    return list;
}

template <class Page>
TQXComponent *CreateSectionPage(TQXComponent *owner, TQXComponent *parent, bool future, TValuationEntry entry,
                                const TSectionPageKind &kind)
{
    auto *parentWidget = dynamic_cast<QWidget *>(parent);
    TQXReview *review = FrameOwnerReview(parentWidget);
    if (review)
        if (TQXComponent *summary = SummaryOf(entry, *review, owner, parent))
            return summary;
    TQXForm *form = OwnerForm(dynamic_cast<QWidget *>(owner));
    if (!review || !form)
        return nullptr;
    TQXObject *object = SectionObject(*review, future, kind);
    std::unique_ptr<TQXObject> fresh = object ? nullptr : NewSectionObject(*review, future, kind);
    if (fresh)
        object = fresh.get();
    TQXMethod *method = object ? PageMethodOf(*object, kind) : nullptr;
    if (!method)
        return nullptr;
    const uint16_t key = object->Data.GetWord("Variant index");
    if ((key == 0 || key == kNoKey) && method->Variant)
        object->Data.SetWord("Variant index", method->Variant->Number);
    Page::PendingMethod = method;
    form->SetNextFrameData(parentWidget, &object->Data, nullptr);
    SetFlag(method->Data, "IsFuture", future);
    auto *page = CreateFrame<Page>(dynamic_cast<QWidget *>(owner));
    page->setParent(parentWidget);
    page->SetMethod(method);
    // a page that never asked keeps no method for the next one
    Page::PendingMethod = nullptr;
    page->FHeaderFrame1->SetupForMethod(method, true);
    page->HoldNewObject(std::move(fresh), future);
    page->UpdateFrame(-1, -1);
    return page;
}

}  // namespace

TQXComponent *CreateBQVecnaPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFVecnaTrh>(owner, parent, false, TValuationEntry::Vecna, kCostPage);
}

TQXComponent *CreateBQVecnaFPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFVecnaFTrh>(owner, parent, true, TValuationEntry::VecnaF, kCostPage);
}

TQXComponent *CreateBQVynosyPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFVynosTrh>(owner, parent, false, TValuationEntry::Vynosy, kIncomePage);
}

TQXComponent *CreateBQVynosyFPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFVynosTrh>(owner, parent, true, TValuationEntry::VynosyF, kIncomePage);
}

TQXComponent *CreateBQPorovnaniPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFPorovTrh>(owner, parent, false, TValuationEntry::Porovnani, kComparativePage);
}

TQXComponent *CreateBQPorovnaniFPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFPorovTrh>(owner, parent, true, TValuationEntry::PorovnaniF, kComparativePage);
}

TQXComponent *CreateBQPozemkyPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFPozemkyTrh>(owner, parent, false, TValuationEntry::Pozemky, kLandPage);
}

TQXComponent *CreateBQPozemkyFPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateSectionPage<TFPozemkyTrh>(owner, parent, true, TValuationEntry::PozemkyF, kLandPage);
}
