// The object window of a list item.
#include "MObjekt4Multi.h"

#include "Cp1250.h"
#include "HeaderLayout.h"
#include "MHeaderFrame.h"
#include "MObjekt.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXConsistList.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXList.h"
#include "QXListView.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "QXRegReviewHierarchy.h"
#include "ShellRegistry.h"
#include "FrameContext.h"

#include <QListWidget>

#include <utility>

namespace {

// Shows one object of a list in a window of its own and, on closing, writes its name and result
// back into the list element. OpenMultiItemWindow parks the object in this pointer, the
// constructor takes it, SetListItem adds the element to write to, and UpdateHeader selects the
// variant, which creates the method frame. Object, method and element sit in guards: when one of
// them goes, TargetGone drops all three and closes the window. Otherwise FormCloseQuery checks the
// object and writes back.
TQXObject *gPendingObject = nullptr;

// The frames inside a list item's window, and "Ocenit objekt", learn the method and document
// from it. Added by each window made, so that a hook guard that took the entries away does not
// leave a later window mute.
void AnswerForListItemWindows()
{
    AddOnce<TShownMethodProc>(ShellRegistry().ShownMethods, [](QWidget *window) -> TQXMethod * {
        auto *multi = dynamic_cast<TFObjekt4Multi *>(window);
        return multi ? multi->GetMethod() : nullptr;
    });
    AddOnce<TShownReviewProc>(ShellRegistry().ShownReviews, [](QWidget *window) -> TQXReview * {
        auto *multi = dynamic_cast<TFObjekt4Multi *>(window);
        return multi && multi->Object() ? multi->Object()->Review : nullptr;
    });
}

}  // namespace

// Has to run before the window is constructed, since the constructor is where the pointer is read.
// A window made without this call starts with no object and no method.
void TFObjekt4Multi::SetPendingObject(TQXObject *object)
{
    gPendingObject = object;
    SetNextFormData(object ? &object->Data : nullptr, nullptr);
}

TFObjekt4Multi::TFObjekt4Multi()
{
    AnswerForListItemWindows();
    setObjectName(QStringLiteral("FObjekt4Multi"));
    setWindowTitle(QStringLiteral("FObjekt4Multi"));
    resize(873, 576);
    FObject = gPendingObject;
    // Cleared as soon as it is taken, so that a later window cannot pick up this object by
    // accident.
    gPendingObject = nullptr;
    // Only the first method, index 0, is shown. For an object without methods FMethod stays null
    // and VarSelectionChangeData returns before it makes a frame.
    FMethod = FObject && FObject->GetMethodCount() > 0 ? FObject->GetMethod(0) : nullptr;
    for (auto *gone : {&FObject.OnGone, &FMethod.OnGone, &FElement.OnGone})
        *gone = [this] { TargetGone(); };

    dxSideBar1 = new QListWidget(this);
    dxSideBar1->setObjectName(QStringLiteral("dxSideBar1"));
    dxSideBar1->setGeometry(0, 0, 150, 576);
    dxSideBar1->setStyleSheet(QStringLiteral(
        "QListWidget { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 navy, stop:1 blue); color: white; }"));
    // The one entry of the bar, so its row 0 is the tag that SideBarItemClick acts on; an entry
    // put in front of it would shift that number.
    dxSideBar1->addItem(ToQString("OK-Zavřít"_cz));
    connect(dxSideBar1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SideBarItemClick(dxSideBar1->row(item)); });
    QXPanel1 = new TQXPanel(this);
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    QXPanel1->Caption = QStringLiteral(" ");
    // 153 is the 150 of the side bar and a gap of 3, and 153 + 720 = 873, the window's width.
    // resizeEvent uses the same 153, so the two must change together.
    QXPanel1->setGeometry(153, 0, 720, 576);
    FHeaderFrame1 = new TFHeaderFrame(this);
    FHeaderFrame1->setParent(QXPanel1);
    FHeaderFrame1->move(0, 0);

    // the window is captioned with its object's name, as the object windows of a document are
    FHeaderFrame1->QXStringEdit1->OnChangeData = [this](TQXStringEdit *, const TQXString &, bool) { ShowName(); };
    // The items are kept in a member, so the pointer given to SetParams stays good after the
    // lambda returns, until FParts is assigned again.
    FHeaderFrame1->LVSelection->OnSetParams = [this](TQXSelection *s) {
        FParts = PartSelItems(FMethod ? FMethod->Review : nullptr, false);
        s->SetParams(FParts.Data());
    };
    FHeaderFrame1->VarSelection->OnSetParams = [this](TQXSelection *) { VarSelectionSetParams(); };
    FHeaderFrame1->VarSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        VarSelectionChangeData(value, fromLoad);
    };
    FParts = PartSelItems(FMethod ? FMethod->Review : nullptr, false);
    FHeaderFrame1->LVSelection->SetParams(FParts.Data());
    FVariants = VariantSelItems(FMethod, false);
    FHeaderFrame1->VarSelection->SetParams(FVariants.Data());

    OnCloseQuery = [this](TQXForm *, bool &canClose) { FormCloseQuery(canClose); };
    // After TargetGone no edit is committed, because the data behind the edit may already be
    // freed.
    OnClose = [this](TQXForm *, TCloseAction &) {
        if (!FGone)
            CommitActiveEdit(this);
    };
}

TFObjekt4Multi::~TFObjekt4Multi()
{
    // Deleted here, the frame goes while the window's guards still exist; left to the panel as its
    // parent, it would go only after them.
    delete FMethodFrame;
}

void TFObjekt4Multi::resizeEvent(QResizeEvent *event)
{
    TFMdiForm::resizeEvent(event);
    // the side bar takes the height, the panel and the method frame the rest
    dxSideBar1->resize(dxSideBar1->width(), height());
    QXPanel1->setGeometry(153, 0, std::max(0, width() - 153), height());
    if (FMethodFrame) {
        const int top = FHeaderFrame1->y() + FHeaderFrame1->height();
        FMethodFrame->setGeometry(0, top, QXPanel1->width(), std::max(0, QXPanel1->height() - top));
    }
}

void TFObjekt4Multi::SetListItem(TQXListView *view, int32_t row)
{
    FListView = view;
    TQXDataObject *owner = view ? view->DataObject() : nullptr;
    // A missing view, data object or list, or a row out of range, ends with FElement null, and
    // WriteBack then does nothing.
    TQXList *items = owner ? owner->GetList(view->Reference.ToCharPtr()) : nullptr;
    // the element itself, not its place: deleting a row above must not move the write-back
    FElement = items && row >= 0 && row < items->GetSize()
                   ? dynamic_cast<TQXDataObject *>(items->GetItem(static_cast<uint16_t>(row)))
                   : nullptr;
    // The host frame goes with a change of its window's variant or method, or with that window:
    // the element, when it stays, still takes the result. After the host's destruction, which
    // is no place to close a window in.
    if (view)
        connect(view, &QObject::destroyed, this, [this] {
            // With the window as context object, Qt drops the queued call if the window itself is
            // destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (FGone)
                        return;
                    TQXConsistList list;
                    if (FObject)
                        FObject->IsConsistent(list);
                    // The write-back must come before TargetGone, which clears the object and the
                    // element that it needs.
                    WriteBack(list);
                    TargetGone();
                },
                Qt::QueuedConnection);
        });
}

void TFObjekt4Multi::WriteBack(const TQXConsistList &list)
{
    if (!FElement || !FObject)
        return;
    WriteMultiItem(*FElement, FObject->Data.GetString("Name"), MultiItemResult(FObject, list));
    if (FListView)
        FListView->GetData();
}

void TFObjekt4Multi::TargetGone()
{
    // The flag is set before anything is cleared, so a guard that reports while the window is
    // closing returns here.
    if (std::exchange(FGone, true))
        return;
    // With the object null, FormCloseQuery lets the window close without a check or a write-back.
    FObject = nullptr;
    FMethod = nullptr;
    FElement = nullptr;
    CloseForGoneTarget(this);
}

void TFObjekt4Multi::ShowName()
{
    const TQXString name = FObject ? FObject->Data.GetString("Name") : TQXString();
    setWindowTitle(ToQString(name.IsEmpty() ? TQXString("Nový objekt"_cz) : name));
}

void TFObjekt4Multi::UpdateHeader()
{
    ShowName();
    FHeaderFrame1->SetupForMethod(FMethod, true);
    // Later calls refresh only the caption and the header; selecting the variant again would throw
    // away the method frame and make a new one.
    if (!FVariantsBuilt)
        VarSelectionSetParams();
}

void TFObjekt4Multi::VarSelectionSetParams()
{
    FVariantsBuilt = true;
    FVariants = VariantSelItems(FMethod, false);
    TQXSelection *selection = FHeaderFrame1->VarSelection;
    selection->SetParams(FVariants.Data());
    if (!FMethod || !FMethod->Descriptor)
        return;
    const std::vector<TQXMVariant *> &list = FMethod->Descriptor->Variants;
    // A variant's key is its position in the descriptor's list: the third entry gives 2. If the
    // method's variant is not in the list, the key stays -1 and nothing is selected.
    int64_t key = -1;
    for (std::size_t p = 0; p < list.size(); ++p)
        if (list[p] == FMethod->Variant)
            key = static_cast<int64_t>(p);
    if (key >= 0)
        selection->SetData(&key, sopUser);
}

void TFObjekt4Multi::VarSelectionChangeData(int64_t value, bool fromLoad)
{
    if (fromLoad || !FMethod)
        return;
    // A key that yields no variant leaves the method's variant as it is, but the frame is still
    // rebuilt below.
    if (TQXMVariant *variant = VariantOfKey(FMethod, static_cast<int32_t>(value), false))
        FMethod->SetVariant(variant);
    delete FMethodFrame;
    // Cleared at once because the returns below leave the window without a frame, and resizeEvent
    // and the destructor would otherwise use a deleted one.
    FMethodFrame = nullptr;
    SetNextFrameData(this, &FMethod->Data, FObject ? &FObject->Data : nullptr);
    if (!FMethod->Variant || !FMethod->Variant->CreateFrame)
        return;
    auto *frame = dynamic_cast<QWidget *>(FMethod->Variant->CreateFrame(FMethod, this));
    if (!frame)
        return;
    frame->setParent(QXPanel1);
    const int top = FHeaderFrame1->y() + FHeaderFrame1->height();
    frame->setGeometry(0, top, QXPanel1->width(), QXPanel1->height() - top);
    // setParent leaves a widget hidden, so the frame has to be shown explicitly.
    frame->show();
    FMethodFrame = frame;
}

void TFObjekt4Multi::SideBarItemClick(int tag)
{
    if (tag != 0)
        return;
    // Stored first, so that the check and the write-back in FormCloseQuery see what was typed
    // last.
    CommitActiveEdit(this);
    TryClose();
}

void TFObjekt4Multi::FormCloseQuery(bool &canClose)
{
    canClose = true;
    if (!FObject)
        return;
    TQXConsistList list;
    FObject->IsConsistent(list);
    if (list.IsError() || list.IsWarning()) {
        const TQXString text = list.AsText() + "\r\n" + "Chcete chybu hned napravit?";
        // Yes keeps the window open and writes nothing. No goes on to the write-back, which passes
        // the same findings to MultiItemResult.
        if (QXMessageBox(text, "Upozornění"_cz, MB_YESNO | MB_ICONINFORMATION) == IDYES) {
            canClose = false;
            return;
        }
    }
    WriteBack(list);
}

TFObjekt4Multi *OpenMultiItemWindow(TQXObject *object, TQXListView *view, int32_t row, QWidget *host)
{
    TFObjekt4Multi::SetPendingObject(object);
    auto *window = CreateForm<TFObjekt4Multi>();
    window->SetListItem(view, row);
    TQXForm *hostForm = nullptr;
    // The search starts with the host itself and climbs its parents to the nearest form; with no
    // host or no form above it, hostForm stays null.
    for (QWidget *w = host; w && !hostForm; w = w->parentWidget())
        hostForm = dynamic_cast<TQXForm *>(w);
    if (QXCLBasedApplication) {
        QXCLBasedApplication->InsertChildWnd(window, hostForm);
        QXCLBasedApplication->ChangeActiveWnd(window);
    }
    window->ShowWindow();
    window->UpdateHeader();
    return window;
}
