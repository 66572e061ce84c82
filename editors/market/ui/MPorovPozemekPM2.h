// TFPorovPozemekPM2: the modal dialog in which one comparable plot of the land comparative
// method is entered or changed: its location, prices, area, description and the eight
// coefficients whose combination adjusts its unit price. OK refuses a plot without a name,
// without a unit price or without a coefficient above 0.
#pragma once

#include "RPForm.h"

#include <QPointer>

class TQXDataObject;
class TQXDoubleEdit;
class TQXLabel;
class TQXList;
class TQXListView;
class TQXRichText;
class TQXStringEdit;
class TQXButton;

class TFPorovPozemekPM2 : public TQXForm {
    Q_OBJECT
public:
    // Bound (as pending form data) to its own plot: a fresh one or a copy of the edited one;
    // the dialog owns it until it is put into the list.
    explicit TFPorovPozemekPM2(QWidget *parent = nullptr);
    ~TFPorovPozemekPM2() override;

    // list: where a new plot goes; edited: the plot that takes the dialog's values (null when
    // adding); view: the frame's list, reloaded on OK.
    void Setup(TQXList *list, TQXDataObject *edited, TQXListView *view);

    void QXDoubleEdit1ChangeData(bool fromLoad);  // every coefficient
    void QXDoubleEdit2ChangeData(bool fromLoad);  // "Realiz_cena"
    void QXDoubleEdit3ChangeData(bool fromLoad);  // "Vymera"
    void QXDoubleEdit4ChangeData(bool fromLoad);  // "Realiz_jedn_cena"
    void QXButton1Click();                        // "OK"
    void QXButton2Click();                        // "Zrušit"

    TQXStringEdit *QXStringEdit1, *QXStringEdit2;
    TQXDoubleEdit *QXDoubleEdit2, *QXDoubleEdit3, *QXDoubleEdit4;
    TQXDoubleEdit *Coefficients[8];
    TQXLabel *KpLabel, *AdjustedLabel;
    TQXRichText *QXRichText1;
    TQXButton *QXButton1, *QXButton2;

private:
    void ReloadDerived();

    TQXList *FTargetList = nullptr;
    TQXGuard<TQXDataObject> FEditedPlot;
    QPointer<TQXListView> FListView;
    bool FOwnsData = true;
};
