// Extensions of a building and the extension dialog.
#include "MPristavbyFrame.h"

#include "FrameContext.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MOpotrebeniFrame.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXStringEdit.h"
#include "SheetColumns.h"

#include <memory>

// Shows the extensions of a building as a list that is visible only while its check box is ticked,
// and edits each one in a modal dialog. A newly inserted line and the button of an existing one
// both lead to Edit, which runs OpenExtension on the line's data object and then refreshes the
// sheet. Changes go on to the neighbouring frames through NotifyFloors, as code 2 for a change or
// as code 3 with the row for a deletion. The dialog stacks name, wear frame and description, and
// SetVyhlaska must run before it is shown because the wear frame's height depends on the decree.
TFPristavbyFrame::TFPristavbyFrame(QWidget *owner)
    : TQXFrame(owner), QXCheckBox1(new TQXCheckBox(this, "Is pristavba")),
      QXSheet1(NewListSheet(this, "QXSheet1", "Pristavba"))
{
    setObjectName(QStringLiteral("FPristavbyFrame1"));
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Přístavby a nástavby"_cz));
    QXCheckBox1->setGeometry(8, 4, 250, 20);
    QXSheet1->move(8, 28);
    AddColumns(QXSheet1, {{"Nazev", "Nazev", "Název"_cz, gctStatic, 150},
                          {"Opotrebeni", "", "Opotřebení [%]"_cz, gctStatic, 90},
                          {"Upravit", "", "", gctButton, 80, "Upravit"}});
    Column(QXSheet1, "Opotrebeni")->Visible = false;
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool value, bool) { QXCheckBox1ChangeData(value); };
    TQXSheetEvents &ev = QXSheet1->Events();
    ev.OnResize = [this](TQXSheet *) { Relayout(); };
    ev.OnButtonClick = [this](TQXSheet *, int32_t row, int32_t, const TQXString &role) {
        if (role == "Upravit")
            QXSheet1ButtonClick(row);
    };
    ev.OnLineInserted = [this](TQXSheet *, TQXDataObject *line, TQXDataObject *, int32_t) {
        QXSheet1->SetExtraLineStyle(elsTable);
        Edit(line);
    };
    ev.OnLineDeleted = [this](TQXSheet *, int32_t row, TQXDataObject *) { NotifyFloors(3, row); };
    ev.OnDataChanged = [this](TQXSheet *, int32_t, int32_t, const TQXString &) { NotifyFloors(2, 0); };
    OpenExtension = [this](TQXDataObject *extension, uint8_t decree) {
        // The data object is handed over for the next form to be created, so this has to come
        // before CreateForm.
        SetNextFormData(extension, nullptr);
        std::unique_ptr<TFPristavbaItem> item(CreateForm<TFPristavbaItem>(window()));
        item->SetVyhlaska(decree);
        item->QXRichText1->setProperty("Context", TextContext);
        Dialogs().RunModal(*item);
    };
    resize(600, 28);
}

void TFPristavbyFrame::QXCheckBox1ChangeData(bool ticked)
{
    // Relayout reads the hidden flag of the sheet, so the visibility must be set first.
    ShowIf(QXSheet1, ticked);
    Relayout();
    NotifyFloors(2, 0);
}

void TFPristavbyFrame::QXSheet1ButtonClick(int32_t row)
{
    Edit(QXSheet1->GetRowDataObject(row));
}

void TFPristavbyFrame::Edit(TQXDataObject *extension)
{
    if (!extension)
        return;
    if (OpenExtension)
        OpenExtension(extension, FrameDecree(this));
    // The dialog edits the data object in place, behind the sheet's back, so the cells are redrawn
    // here.
    QXSheet1->Refresh();
    NotifyFloors(2, 0);
}

void TFPristavbyFrame::NotifyFloors(int32_t code, int32_t param)
{
    // The floors frame sits beside this one in the same host.
    TQXForm::NotifyFrames(QXOwner(this), this, code, param);
}

void TFPristavbyFrame::Relayout()
{
    // isHidden tells only whether the sheet itself was hidden; isVisible would also be false while
    // a parent is not shown. A sheet 100 high at y 28 gives 132, a hidden one 28.
    const int bottom = QXSheet1->isHidden() ? 28 : QXSheet1->y() + QXSheet1->height() + 4;
    // The sheet's resize event also ends here, so the host is told only when the height really
    // differs.
    if (bottom != height()) {
        resize(width(), bottom);
        if (OnHeightChanged)
            OnHeightChanged();
    }
}

TFPristavbaItem::TFPristavbaItem(QWidget *parent)
    : TQXForm(parent), QXStringEdit1(new TQXStringEdit(this, "Nazev")), FOpotrebeniFrame1(new TFOpotrebeniFrame(this)),
      QXRichText1(new TQXRichText(this, "Popis"))
{
    setObjectName(QStringLiteral("FPristavbaItem"));
    setWindowTitle(ToQString("Přístavby a nástavby"_cz));
    FrameLabel(this, "Název:"_cz, 8, 10);
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(60, 8, 600, 20);
    FOpotrebeniFrame1->move(0, 36);
    PopisLabel = FrameLabel(this, "Popis:", 8, 0);
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->Text().SetDefaultFont("Arial", 11);
    Relayout();
}

void TFPristavbaItem::SetVyhlaska(uint8_t decree)
{
    Vyhlaska = decree;
    FOpotrebeniFrame1->UpdateFrame(1, decree);
    Relayout();
}

// The description goes below the wear frame, whose height follows the decree.
void TFPristavbaItem::Relayout()
{
    // With a wear frame 100 high the label stands at 144, the text at 162, and the form becomes
    // 290 high.
    const int top = 36 + FOpotrebeniFrame1->height() + 8;
    PopisLabel->move(8, top);
    QXRichText1->setGeometry(8, top + 18, 654, kPopisHeight);
    resize(670, top + 18 + kPopisHeight + 8);
}
