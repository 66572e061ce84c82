#include "MObjekt.h"

#include "Cp1250.h"
#include "MMainWindow.h"
#include "Posudek.h"
#include "QXAppStatus.h"
#include "QXComDef.h"
#include "QXConsistList.h"
#include "QXDataObject.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXStringEdit.h"
#include "ValmeroMain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

TQXObject *gPendingObject = nullptr;

}  // namespace

void TFObjekt::SetPendingObject(TQXObject *object)
{
    gPendingObject = object;
    SetNextFormData(object ? &object->Data : nullptr, nullptr);
}

TFObjekt::TFObjekt()
    : FPanel(new QWidget(this)), FHeader(new QWidget(FPanel)), FName(new TQXStringEdit(FHeader, "Name")),
      FMetSelection(new QComboBox(FHeader)), FVarSelection(new QComboBox(FHeader)), FSideBar(new QListWidget(this))
{
    setObjectName(QStringLiteral("FObjekt"));
    resize(798, 568);
    FObject = gPendingObject;
    gPendingObject = nullptr;
    if (FObject && FObject->GetMethodCount() > 0) {
        FMethod = FObject->GetMethod(0);
        FObject->Data.SetWord("Method index", 0);
    }

    FSideBar->setObjectName(QStringLiteral("dxSideBar1"));
    FSideBar->setFixedWidth(150);
    FSideBar->setStyleSheet(QStringLiteral(
        "QListWidget { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 navy, stop:1 blue); color: white; }"));
    FSideBar->addItem(ToQString("OK-Zavřít"_cz));
    FSideBar->addItem(ToQString("Ocenit objekt"));
    connect(FSideBar, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { SideBarClick(FSideBar->row(item)); });

    FPanel->setObjectName(QStringLiteral("QXPanel1"));
    FHeader->setObjectName(QStringLiteral("FHeaderFrame1"));
    FName->setObjectName(QStringLiteral("QXStringEdit1"));
    FMetSelection->setObjectName(QStringLiteral("MetSelection"));
    FVarSelection->setObjectName(QStringLiteral("VarSelection"));
    auto *grid = new QGridLayout(FHeader);
    grid->addWidget(new QLabel(ToQString("Název:"_cz), FHeader), 0, 0);
    grid->addWidget(FName, 0, 1);
    grid->addWidget(new QLabel(ToQString("Metoda:"), FHeader), 1, 0);
    grid->addWidget(FMetSelection, 1, 1);
    grid->addWidget(new QLabel(ToQString("Varianta:"), FHeader), 2, 0);
    grid->addWidget(FVarSelection, 2, 1);
    grid->setColumnStretch(1, 1);
    auto *column = new QVBoxLayout(FPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FHeader);
    column->addStretch(1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(FSideBar);
    row->addWidget(FPanel, 1);

    // the name edit renames the window on every change, loads included
    FName->OnChangeData = [this](TQXStringEdit *, const TQXString &value, bool) { setWindowTitle(ToQString(value)); };
    OnCloseQuery = [this](TQXForm *, bool &canClose) { FormCloseQuery(canClose); };
    OnClose = [this](TQXForm *, TCloseAction &) { CommitActiveEdit(this); };

    FillMethods();
    connect(FMetSelection, &QComboBox::activated, this, [this](int index) { MethodChanged(index, false); });
    connect(FVarSelection, &QComboBox::activated, this, [this](int index) {
        VariantChanged(FVarSelection->itemData(index).toInt());
    });
    MethodChanged(0, true);
}

void TFObjekt::FillMethods()
{
    FMetSelection->clear();
    if (!FObject)
        return;
    for (uint16_t i = 0; i < FObject->GetMethodCount(); ++i) {
        TQXMethod *m = FObject->GetMethod(i);
        FMetSelection->addItem(m && m->Descriptor ? ToQString(m->Descriptor->Name) : QString(), int(i));
    }
}

std::vector<TQXMVariant *> TFObjekt::VariantList() const
{
    if (!FMethod || !FMethod->Descriptor)
        return {};
    return FMethod->Descriptor->Variants;
}

void TFObjekt::FillVariants()
{
    FVarSelection->clear();
    if (!FMethod)
        return;
    const std::vector<TQXMVariant *> list = VariantList();
    const TQXMMethod *decree = FMethod->Descriptor ? FMethod->Descriptor->DecreeMethod : nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // a switched-off variant keeps its place in the count
        if (FMethod->Review && FMethod->Review->IsVariantDisabled(list[i], decree))
            continue;
        FVarSelection->addItem(ToQString(list[i]->Name), static_cast<int>(i));
    }
}

void TFObjekt::MethodChanged(int index, bool fromLoad)
{
    if (!fromLoad && FObject) {
        FMethod = index >= 0 && index < FObject->GetMethodCount() ? FObject->GetMethod(static_cast<uint16_t>(index)) : nullptr;
        FObject->Data.SetWord("Method index", static_cast<uint16_t>(index));
    }
    if (!FMethod)
        return;
    const std::vector<TQXMVariant *> list = VariantList();
    int position = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == FMethod->Variant)
            position = static_cast<int>(i);
    FillVariants();
    FVarSelection->setCurrentIndex(FVarSelection->findData(position));
    VariantChanged(position);
    // a choice of the user changes the document; the window's own loading does not
    CallHook(&TQXConfig::DataChangedHook, fromLoad ? static_cast<TQXComponent *>(this) : FName);
}

void TFObjekt::VariantChanged(int position)
{
    if (!FMethod)
        return;
    const std::vector<TQXMVariant *> list = VariantList();
    if (position < 0 || position >= static_cast<int>(list.size()))
        return;
    TQXMVariant *variant = list[static_cast<std::size_t>(position)];
    if (variant != FMethod->Variant)
        FMethod->SetVariant(variant);
    if (FObject)
        FObject->Data.SetWord("Variant index", static_cast<uint16_t>(position));
    delete FMainFrame;
    FMainFrame = nullptr;
    SetNextFrameData(FPanel, &FMethod->Data, FObject ? &FObject->Data : nullptr);
    if (variant->CreateFrame)
        if (auto *frame = dynamic_cast<QWidget *>(variant->CreateFrame(FMethod, this))) {
            if (frame->parentWidget() != FPanel)
                frame->setParent(FPanel);
            static_cast<QVBoxLayout *>(FPanel->layout())->insertWidget(1, frame, 1);
            frame->show();
            FMainFrame = frame;
        }
}

void TFObjekt::SideBarClick(int tag)
{
    if (tag == 0)
        TryClose();
    else if (tag == 1 && FMainWindow)
        FMainWindow->MObjectClick();
}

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

TFObjekt *OpenObjectWindow(TQXObject *object, TQXForm *owner)
{
    TFObjekt::SetPendingObject(object);
    auto *window = CreateForm<TFObjekt>();
    window->setWindowTitle(ToQString(object->Data.GetString("Name")));
    if (QXCLBasedApplication) {
        QXCLBasedApplication->InsertChildWnd(window, owner);
        QXCLBasedApplication->ChangeActiveWnd(window);
    }
    window->ShowWindow();
    return window;
}
