/*
 * Edits one object of an appraisal in a window and carries the user's choice of method and variant
 * into the document. OpenObjectWindow leaves the object in a pending slot, the constructor takes
 * it from there, wires the header's selectors and puts the window on the object's first method.
 * From then on control runs one way: MethodChanged finds the method's variant, the variant
 * selector or a direct call passes it to VariantChanged, and that stores the choice and rebuilds
 * the input frame. The guards on the object and its method lead to TargetGone, which sets FGone so
 * that the closing window leaves both alone.
 */
#include "MObjekt.h"

#include "Cp1250.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXConsistList.h"
#include "QXDataSeq.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"
#include "RPFrame.h"
#include "FrameContext.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include <utility>


// An object window answers with its own current method, which may be null. Anything else, a null
// window included, fails the cast and is left to ShownMethod.
TQXMethod *MethodShownIn(QWidget *window)
{
    if (auto *objekt = dynamic_cast<TFObjekt *>(window))
        return objekt->GetMethod();
    return ShownMethod(window);
}

namespace {

// Hand-over slot, needed because the constructor takes no arguments. It does not own the object,
// and the next constructor empties it, so one setting serves one window.
TQXObject *gPendingObject = nullptr;

// The part id the header offers beside the parts: the object belongs to all of them.
constexpr int32_t kAllParts = 0xABCD;

// An object without a name is known by its section ("Ocenění orné půdy"), in its title bar and
// in "Okno" alike.
QString WindowCaption(const TQXObject *object, const TQXString &name)
{
    // The section's caption stands in only when the name is empty and there is a section to ask;
    // otherwise the name is returned as it is, even if empty.
    if (!name.IsEmpty() || object == nullptr || object->Section == nullptr)
        return ToQString(name);
    return ToQString(object->Section->Caption);
}

}  // namespace

// Call it right before the window is created: the object and its form data are both meant for the
// next form made. Null clears both.
void TFObjekt::SetPendingObject(TQXObject *object)
{
    gPendingObject = object;
    SetNextFormData(object ? &object->Data : nullptr, nullptr);
}

TFObjekt::TFObjekt() : FPanel(new QWidget(this)), FSideBar(new QListWidget(this))
{
    setObjectName(QStringLiteral("FObjekt"));
    resize(798, 568);
    // Taken and cleared at once, so a later window made without SetPendingObject starts empty
    // instead of showing this object again.
    FObject = gPendingObject;
    gPendingObject = nullptr;
    // Either guard may report first when the object leaves together with its method; both lead to
    // TargetGone, which acts once.
    FObject.OnGone = [this] { TargetGone(); };
    FMethod.OnGone = [this] { TargetGone(); };
    // The window starts on method 0 and writes that index into the object, so the stored index and
    // FMethod agree from the start. An object without methods leaves FMethod null, which the
    // functions below test for.
    if (FObject && FObject->GetMethodCount() > 0) {
        FMethod = FObject->GetMethod(0);
        FObject->Data.SetWord("Method index", 0);
    }

    FSideBar->setObjectName(QStringLiteral("dxSideBar1"));
    FSideBar->setFixedWidth(150);
    FSideBar->setStyleSheet(QStringLiteral(
        "QListWidget { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 navy, stop:1 blue); color: white; }"));
    FSideBar->setIconSize(QSize(32, 32));
    // The order of the entries is their meaning: SideBarClick gets the row number, 0 for closing
    // and 1 for valuing. An entry put in between would shift the commands.
    FSideBar->addItem(new QListWidgetItem(ToolButtonPicture("ObjectClose"), ToQString("OK-Zavřít"_cz)));
    FSideBar->addItem(new QListWidgetItem(ToolButtonPicture("BObject"), ToQString("Ocenit objekt")));
    connect(FSideBar, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SideBarClick(FSideBar->row(item)); });

    FPanel->setObjectName(QStringLiteral("QXPanel1"));
    auto *column = new QVBoxLayout(FPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Creating a header is optional. Without it the members of FHeader stay null, and the frame of
    // the variant gets the whole column.
    if (ShellRegistry().ObjectHeader->Create) {
        FHeader = ShellRegistry().ObjectHeader->Create(this);
        FHeader.Frame->setParent(FPanel);
        // Pins the header to the height it was created with, so the column cannot stretch or
        // squeeze it when a variant's frame comes in below.
        FHeader.Frame->setFixedHeight(FHeader.Frame->height());
        column->addWidget(FHeader.Frame);
    }
    // the header stays on top without a frame; a frame takes all the height below it
    column->addStretch(0);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FSideBar);
    row->addWidget(FPanel, 1);

    // The name edit stands for the whole header here: Part, Method and Variant are used in this
    // block without tests of their own.
    if (FHeader.Name) {
        // the name edit renames the window on every change, loads included
        FHeader.Name->OnChangeData = [this](TQXStringEdit *, const TQXString &value, bool) {
            // A window opened without a list, or whose object has no row there now, finds no row
            // and changes just its title.
            if (QTreeWidgetItem *row = ListRow())
                FListView->UpdateName(row, value);
            setWindowTitle(WindowCaption(FObject, value));
        };
        FHeader.Part->OnSetParams = [this](TQXSelection *s) { PartSetParams(s); };
        FHeader.Method->OnSetParams = [this](TQXSelection *s) { MethodSetParams(s); };
        FHeader.Method->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
            MethodChanged(value, fromLoad);
        };
        FHeader.Variant->OnSetParams = [this](TQXSelection *s) { VariantSetParams(s); };
        FHeader.Variant->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
            VariantChanged(value, fromLoad);
        };
        // The three choice lists are filled here directly as well; the hooks set above fill them
        // again whenever a selector asks.
        PartSetParams(FHeader.Part);
        MethodSetParams(FHeader.Method);
        VariantSetParams(FHeader.Variant);
    }
    OnCloseQuery = [this](TQXForm *, bool &canClose) { FormCloseQuery(canClose); };
    OnClose = [this](TQXForm *, TCloseAction &) {
        if (FGone)
            return;
        // What is still being typed has to reach the object first, or the row refreshed next would
        // show the old value.
        CommitActiveEdit(this);
        if (QTreeWidgetItem *row = ListRow())
            FListView->UpdateLine(row);
    };
    // without a header no method selector loads: the window loads the first method itself
    if (!FHeader.Method)
        MethodChanged(0, true);
}

// Passes FMethod on even when it is null, as after the choice of an index out of range. It does
// nothing without a header or its setup function.
void TFObjekt::UpdateHeader()
{
    if (FHeader.Frame && ShellRegistry().ObjectHeader->SetupForMethod)
        ShellRegistry().ObjectHeader->SetupForMethod(FHeader.Frame, FMethod, true);
}

void TFObjekt::SetList(TQXDataSeq *list)
{
    FListView = list;
}

// Null when the object is gone, the list was destroyed (the QPointer clears itself) or no row
// carries the object, so callers must test the result.
QTreeWidgetItem *TFObjekt::ListRow() const
{
    // found by its object, never by a row kept: the list frees and makes rows anew
    for (int i = 0; FObject && FListView && i < FListView->topLevelItemCount(); ++i)
        if (FListView->RowElement(FListView->topLevelItem(i)) == FObject.Get())
            return FListView->topLevelItem(i);
    return nullptr;
}

void CloseForGoneTarget(TQXForm *window)
{
    // The form data belongs to the departing object, so the window drops it before hiding and
    // closing can set off anything that reads it.
    window->Data = nullptr;
    // hidden first: nothing paints what is going while the window closes
    window->hide();
    window->CloseWindow();
}

// With FObject null the close query asks nothing, and with FGone set the close hook commits
// nothing, so closing cannot write into an object that is on its way out.
void TFObjekt::TargetGone()
{
    // The flag goes up before anything else, so the second guard, or a call coming back while the
    // window closes, returns here.
    if (std::exchange(FGone, true))
        return;
    FObject = nullptr;
    FMethod = nullptr;
    CloseForGoneTarget(this);
}

// The table is kept in a member, since the selector is handed a pointer into it; building the list
// again replaces it. Without a method the selector gets no table.
void TFObjekt::PartSetParams(TQXSelection *selection)
{
    FParts = TSelItems();
    if (!FMethod) {
        selection->SetParams(nullptr);
        return;
    }
    TQXReview *review = FMethod->Review;
    for (uint16_t i = 0; review && i < review->Parts.GetSize(); ++i)
        if (auto *part = dynamic_cast<TQXPart *>(review->Parts.GetItem(i)))
            FParts.Add(static_cast<int32_t>(part->Data.GetDword("Id")), part->Data.GetString("Název"_cz).ToCharPtr());
    // The entry for all parts comes last and is there even without a review. Two parts thus give
    // three choices: their own two ids and kAllParts.
    FParts.Add(kAllParts, "Pro všechny části"_cz);
    FParts.AddEnd();
    selection->SetParams(FParts.Data());
}

void TFObjekt::MethodSetParams(TQXSelection *selection)
{
    FMethods = TSelItems();
    for (uint16_t i = 0; FObject && i < FObject->GetMethodCount(); ++i) {
        TQXMethod *m = FObject->GetMethod(i);
        // The id is the method's index, the number MethodChanged expects back. A method without a
        // descriptor keeps an entry with empty text, so no index is missing from the list.
        FMethods.Add(i, m && m->Descriptor ? m->Descriptor->Name.ToCharPtr() : "");
    }
    FMethods.AddEnd();
    selection->SetParams(FMethods.Data());
}

// Returns a copy, empty without a method or descriptor. Positions in it are what the selector,
// "Variant index" and VariantChanged count by.
std::vector<TQXMVariant *> TFObjekt::VariantList() const
{
    if (!FMethod || !FMethod->Descriptor)
        return {};
    return FMethod->Descriptor->Variants;
}

void TFObjekt::VariantSetParams(TQXSelection *selection)
{
    if (!FMethod)
        return;
    // A table supplied by the descriptor takes precedence; its ids must then be positions in
    // VariantList too, because VariantChanged looks them up there.
    if (const SelItem *own = FMethod->Descriptor ? FMethod->Descriptor->GetVariantSelItems() : nullptr) {
        selection->SetParams(own);
        return;
    }
    FVariants = TSelItems();
    const std::vector<TQXMVariant *> list = VariantList();
    const TQXMMethod *decree = FMethod->Descriptor ? FMethod->Descriptor->DecreeMethod : nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // a switched-off variant keeps its place in the count
        if (FMethod->Review && FMethod->Review->IsVariantDisabled(list[i], decree))
            continue;
        // The id is the position in the full list, not in the filtered one. With three variants
        // and the middle one switched off, the entries carry 0 and 2, and choosing the second
        // still reaches list[2].
        FVariants.Add(static_cast<int32_t>(i), list[i]->ChoiceName().ToCharPtr());
    }
    FVariants.AddEnd();
    selection->SetParams(FVariants.Data());
}

// On a user's choice the index picks the method. On a load it is ignored, because FMethod was
// already set by the constructor.
void TFObjekt::MethodChanged(int64_t index, bool fromLoad)
{
    if (!fromLoad && FObject) {
        // An index out of range gives a null method; the header is told, and the function then
        // stops before any variant is touched.
        FMethod = index >= 0 && index < FObject->GetMethodCount() ? FObject->GetMethod(static_cast<uint16_t>(index))
                                                                   : nullptr;
        UpdateHeader();
    }
    if (!FMethod)
        return;
    const std::vector<TQXMVariant *> list = VariantList();
    // Stays 0, the first variant, when the method's own variant is not in the list.
    int64_t position = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == FMethod->Variant)
            position = static_cast<int64_t>(i);
    if (FHeader.Frame && ShellRegistry().ObjectHeader->MethodChanged)
        ShellRegistry().ObjectHeader->MethodChanged(FHeader.Frame, position, fromLoad);
    if (!FHeader.Variant) {
        VariantChanged(position, false);
    } else if (fromLoad) {
        // the window's own loading neither changes the document nor makes an undo step
        FHeader.Variant->SetData(&position, sopQuiet);
        // Passes false although this is a load: with true VariantChanged would return at once and
        // the window would open without its input frame.
        VariantChanged(position, false);
    } else {
        FHeader.Variant->SetData(&position, sopUser);
        return;  // the selector ran the variant change and the data-changed hook
    }
    // On a load the window itself is named as the sender of the change, not the selector.
    CallHook(&TQXConfig::DataChangedHook, fromLoad ? static_cast<TQXComponent *>(this) : FHeader.Variant);
}

// Calls marked as loads are dropped, because MethodChanged makes the needed call itself. A
// position outside the list is dropped too, leaving the variant and its frame as they were.
void TFObjekt::VariantChanged(int64_t position, bool fromLoad)
{
    if (fromLoad || !FMethod)
        return;
    const std::vector<TQXMVariant *> list = VariantList();
    if (position < 0 || position >= static_cast<int64_t>(list.size()))
        return;
    TQXMVariant *variant = list[static_cast<std::size_t>(position)];
    // SetVariant runs only for a real change, but the frame below is rebuilt either way; the first
    // opening depends on that, since its variant is usually the one already set.
    if (variant != FMethod->Variant)
        FMethod->SetVariant(variant);
    if (FObject)
        FObject->Data.SetWord("Variant index", static_cast<uint16_t>(position));
    // The old frame goes before the next one is made, and the pointer is cleared so that a variant
    // without a frame leaves MainFrame null, not dangling.
    delete FMainFrame;
    FMainFrame = nullptr;
    // Has to come before CreateFrame: it sets the data for the next frame made, the method's first
    // and the object's second.
    SetNextFrameData(FPanel, &FMethod->Data, FObject ? &FObject->Data : nullptr);
    if (variant->CreateFrame)
        if (auto *frame = dynamic_cast<QWidget *>(variant->CreateFrame(FMethod, this))) {
            if (frame->parentWidget() != FPanel)
                frame->setParent(FPanel);
            // Slot 1 is right below the header, slot 0 the top when there is none. Stretch 1
            // against the column's closing stretch of 0 gives the frame the free height.
            static_cast<QVBoxLayout *>(FPanel->layout())->insertWidget(FHeader.Frame ? 1 : 0, frame, 1);
            // Qt hides a widget when its parent changes, so a frame moved into the panel must be
            // shown explicitly.
            frame->show();
            FMainFrame = frame;
        }
    if (FHeader.Frame && ShellRegistry().ObjectHeader->MethodChanged)
        ShellRegistry().ObjectHeader->MethodChanged(FHeader.Frame, position, false);
}

void TFObjekt::SideBarClick(int tag)
{
    if (tag == 0)
        TryClose();
    else if (tag == 1 && FMainWindow)
        FMainWindow->MObjectClick();
}

// Errors are asked about before warnings. "Yes" to either keeps the window open for mending; "no"
// to the error goes on to the warnings, if there are any. Without an object the window closes
// unasked.
void TFObjekt::FormCloseQuery(bool &canClose)
{
    canClose = true;
    if (!FObject)
        return;
    TQXConsistList list;
    FObject->IsConsistent(list);
    TQXString text = list.AsText();
    if (list.IsError()) {
        text += "\r\nChcete chybu hned napravit?"_cz;
        if (QXMessageBox(text, "Chyba", MB_YESNO | MB_ICONWARNING) == IDYES) {
            canClose = false;
            return;
        }
    }
    if (list.IsWarning()) {
        text += "\r\nChcete toto upravit?"_cz;
        if (QXMessageBox(text, "Upozornění"_cz, MB_YESNO | MB_ICONINFORMATION) == IDYES)
            canClose = false;
    }
}

// The object must not be null, as its data is read for the title. The steps are ordered: the
// pending object before CreateForm, whose constructor takes it, and the header's layout after the
// window is shown.
TFObjekt *OpenObjectWindow(TQXObject *object, TQXForm *owner, TQXDataSeq *list)
{
    TFObjekt::SetPendingObject(object);
    auto *window = CreateForm<TFObjekt>();
    window->SetList(list);
    window->setWindowTitle(WindowCaption(object, object->Data.GetString("Name")));
    if (QXCLBasedApplication) {
        QXCLBasedApplication->InsertChildWnd(window, owner);
        QXCLBasedApplication->ChangeActiveWnd(window);
    }
    window->ShowWindow();
    window->UpdateHeader();
    // the window opens with the caret in the object's name
    if (TQXStringEdit *name = window->Header().Name)
        name->setFocus(Qt::OtherFocusReason);
    return window;
}
