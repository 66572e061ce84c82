// The dialog "Další konstrukce".
#include "MVlozKonstr.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "KVAElements.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "QXStringEdit.h"

// Edits one data line in a modal dialog: a name, a volume share, a price and a switch that has the
// share computed. Each control is tied to a key of the line, and a change of the share is copied
// on to a second key. When the user changes the price or the switch, ApplyPriceShare computes from
// the line and the method, and the share field is then read again. The line must be pending before
// the form is constructed; the method is set afterwards.
TFVlozKonstr::TFVlozKonstr()
{
    setObjectName(QStringLiteral("FVlozKonstr"));
    SetCaption("Další konstrukce"_cz);
    setFixedSize(430, 150);
    FrameLabel(this, "Název konstrukce:"_cz, 8, 10);
    QXStringEdit1 = new TQXStringEdit(this, "Název konstrukce"_cz);
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(190, 8, 230, 20);
    FrameLabel(this, "Objemový podíl konstrukce:"_cz, 8, 36);
    QXDoubleEdit1 = new TQXDoubleEdit(this, "ZP");
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 2;
    QXDoubleEdit1->setGeometry(190, 34, 80, 20);
    FrameLabel(this, "%", 276, 36);
    FrameLabel(this, "Cena konstrukce:", 8, 62);
    QXDoubleEdit2 = new TQXDoubleEdit(this, "Cena konstrukce");
    QXDoubleEdit2->setObjectName(QStringLiteral("QXDoubleEdit2"));
    QXDoubleEdit2->DecimalPlaces = 2;
    QXDoubleEdit2->setGeometry(190, 60, 110, 20);
    FrameLabel(this, "Kč"_cz, 306, 62);
    QXCheckBox1 = new TQXCheckBox(this, "Přepočíst podíl"_cz);
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Vypočítat objemový podíl konstrukce automaticky"_cz));
    QXCheckBox1->setGeometry(8, 86, 400, 20);
    QXButton1 = new TQXButton(this, QStringLiteral("Ok"));
    QXButton1->setObjectName(QStringLiteral("QXButton1"));
    QXButton1->setGeometry(250, 116, 80, 25);
    QXButton2 = new TQXButton(this, ToQString("Zrušit"_cz));
    QXButton2->setObjectName(QStringLiteral("QXButton2"));
    QXButton2->setGeometry(340, 116, 80, 25);

    QXDoubleEdit1->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) { QXDoubleEdit1ChangeData(fromLoad); };
    QXDoubleEdit2->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) { QXDoubleEdit2ChangeData(fromLoad); };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool value, bool fromLoad) { QXCheckBox1ChangeData(value, fromLoad); };
    QXButton1->OnClick = [this](TQXButton *) { done(mrOk); };
    QXButton2->OnClick = [this](TQXButton *) { done(mrCancel); };
    setFocusProxy(QXStringEdit1);
}

void TFVlozKonstr::QXDoubleEdit1ChangeData(bool)
{
    // Loads are mirrored too, so K4 follows ZP whichever way the field changed.
    if (Data)
        Data->SetDouble("K4", Data->GetDouble("ZP"));
}

void TFVlozKonstr::QXDoubleEdit2ChangeData(bool fromLoad)
{
    // Loading the price must not recompute, or merely opening the dialog could replace the stored
    // share.
    if (!fromLoad)
        ApplyPriceShare();
}

void TFVlozKonstr::QXCheckBox1ChangeData(bool value, bool fromLoad)
{
    // Runs on load as well, so a line with the switch already on opens with its share field
    // locked.
    QXDoubleEdit1->setEnabled(!value);
    if (!fromLoad)
        ApplyPriceShare();
}

void TFVlozKonstr::ApplyPriceShare()
{
    // The computation writes into the line behind the control's back, so the field has to fetch
    // the new share.
    if (Data && ApplyExtraConstructionPrice(*Data, Method))
        QXDoubleEdit1->GetData();
}

bool EditExtraConstruction(TQXDataObject *line, TQXMethod *method)
{
    // The constructor binds to the pending line, so this must come before CreateForm.
    SetNextFormData(line, nullptr);
    std::unique_ptr<TFVlozKonstr> dialog(CreateForm<TFVlozKonstr>());
    dialog->Method = method;
    dialog->QXStringEdit1->setFocus();
    return Dialogs().RunModal(*dialog) == mrOk;
}
