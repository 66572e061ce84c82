// The cost-approach section pages.
#include "MVecnaTrh.h"

#include "Cp1250.h"
#include "CostUi.h"
#include "HeaderLayout.h"
#include "MHeaderFrame.h"
#include "MMainWindow.h"
#include "MObjekt.h"
#include "MObjekt4Multi.h"
#include "MOceneniFrames.h"
#include "Posudek.h"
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
#include "TextDocuments.h"
#include "ShellHelpers.h"
#include "ValmeroMain.h"
#include "WPDocument.h"
#include "WPRtfReader.h"
#include "Vyhlaska.h"
#include "volby.h"

TQXMethod *TFVecnaTrh::PendingMethod = nullptr;
TQXMethod *TFVecnaFTrh::PendingMethod = nullptr;

namespace {

constexpr uint16_t kCostVariantKind = 210;

// The "IsFuture"/"Is FullFuture" flags exist only on some input classes.
void SetFlag(TQXDataObject &data, const char *item, bool value)
{
    if (data.TestData(item) == QX_BOOL)
        data.SetBool(item, value);
}

}  // namespace

TFVecnaTrh::TFVecnaTrh(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FVecnaTrh"));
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

TFVecnaTrh::~TFVecnaTrh()
{
    delete FMethodFrame;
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

void TFVecnaTrh::TakePending()
{
    if (!FMethod && PendingMethod) {
        FMethod = PendingMethod;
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
        FMethod = PendingMethod;
        PendingMethod = nullptr;
    }
}

void TFVecnaTrh::FHeaderFrame1QXSelection1SetParams()
{
    TakePending();
    FParts = PartSelItems(FMethod ? FMethod->Review : nullptr, false);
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
    FVariants = VariantSelItems(FMethod, false);
    FHeaderFrame1->VarSelection->SetParams(FVariants.Data());
}

void TFVecnaTrh::FHeaderFrame1QXSelection2ChangeData(int64_t value, bool)
{
    TakePending();
    if (!FMethod)
        return;
    if (TQXMVariant *variant = VariantOfKey(FMethod, static_cast<int32_t>(value), false))
        FMethod->SetVariant(variant);
    delete FMethodFrame;
    FMethodFrame = nullptr;
    TQXForm *form = OwnerForm(this);
    if (!form || !FMethod->Variant)
        return;
    TQXDataObject *objectData = FMethod->Object ? &FMethod->Object->Data : nullptr;
    form->SetNextFrameData(this, &FMethod->Data, objectData);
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
}

void TFVecnaTrh::FHeaderFrame1QXCheckBox1ChangeData(bool)
{
    TakePending();
    // the cost descriptors are mandatory: the method is always used
    if (FMethod)
        FMethod->Used = true;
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

// The section object of the page's group in the state list, created when there is none.
TQXObject *SectionObject(TQXReview &review, bool future)
{
    TQXList *objects = review.Objects(future);
    for (uint16_t i = 0; objects && i < objects->GetSize(); ++i)
        if (auto *o = dynamic_cast<TQXObject *>(objects->GetItem(i)); o && o->Section && o->Section->GroupCode == "SG_OBJEKTY")
            return o;
    TQXMSection *section = review.Methodology ? review.Methodology->FindSectionByGroup("SG_OBJEKTY") : nullptr;
    if (!section || !objects)
        return nullptr;
    auto *object = new TQXObject();
    object->Review = &review;
    object->SetSection(section);
    objects->Insert(object);
    return object;
}

template <class Page> TQXComponent *CreateCostPage(TQXComponent *owner, TQXComponent *parent, bool future)
{
    auto *parentWidget = dynamic_cast<QWidget *>(parent);
    TQXReview *review = CostOwnerReview(parentWidget);
    const TValuationEntry entry = future ? TValuationEntry::VecnaF : TValuationEntry::Vecna;
    if (review && SummaryForEntry(entry, DocumentPropertyType(review), review->IsPartitioned()) != TSummaryKind::None)
        return future ? CreateOceneniVecnaFFrame(owner, parent) : CreateOceneniVecnaFrame(owner, parent);
    TQXForm *form = OwnerForm(dynamic_cast<QWidget *>(owner));
    if (!review || !form)
        return nullptr;
    TQXObject *object = SectionObject(*review, future);
    if (!object || object->GetMethodCount() == 0)
        return nullptr;
    TQXMethod *method = nullptr;
    for (uint16_t i = 0; i < object->GetMethodCount() && !method; ++i)
        if (TQXMethod *m = object->GetMethod(i); m && m->Variant && m->Variant->Kind == kCostVariantKind)
            method = m;
    if (!method)
        method = object->GetMethod(static_cast<uint16_t>(object->GetMethodCount() - 1));
    const uint16_t key = object->Data.GetWord("Variant index");
    if ((key == 0 || key == 0xFFFF) && method->Variant)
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
    return page;
}

}  // namespace

TQXComponent *CreateBQVecnaPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateCostPage<TFVecnaTrh>(owner, parent, false);
}

TQXComponent *CreateBQVecnaFPage(TQXComponent *owner, TQXComponent *parent)
{
    return CreateCostPage<TFVecnaFTrh>(owner, parent, true);
}
