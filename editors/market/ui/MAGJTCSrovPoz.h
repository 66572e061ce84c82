// TFAGJTCSrovPoz, "Zadání srovnatelného pozemku": one comparable parcel of the index comparison
// of agricultural land (its name, number, cadastral area, area, BPEJ, agreed price and its seven
// coefficients), in a window that does not block the program. Edits reach the parcel at once; a
// new parcel joins its list only when the window is left with "Použít", an edited one gets its
// old values back with "Zrušit". The window frees itself when it closes.
#pragma once

#include "QXLifetime.h"
#include "RPForm.h"

#include <QPointer>

#include <memory>

class TFAGJTCIndexFrame;
class TQXButton;
class TQXDataClassObject;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXList;
class TQXListView;
class TQXStringEdit;

class TFAGJTCSrovPoz : public TQXForm {
    Q_OBJECT
public:
    // Bound (as pending form data) to the parcel: a new one in add mode, the list's element in
    // edit mode.
    explicit TFAGJTCSrovPoz(QWidget *parent = nullptr);
    ~TFAGJTCSrovPoz() override;

    // list: the list a new parcel joins (add mode); null: the bound parcel is edited.
    void Setup(TQXListView *view, TQXList *list);
    // Closes at once, unbound: a new parcel is dropped, a listed one left as it is (its list
    // or frame is about to go).
    void Abandon();
    bool Adding() const { return FAdding; }

    void QXButton1Click();  // "Použít"
    void QXButton2Click();  // "Zrušit"

    TQXStringEdit *QXStringEdit1, *QXStringEdit2;  // name, parcel number
    TQXIntEdit *QXIntEdit1, *QXIntEdit2;           // cadastral area, BPEJ
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2;  // area, agreed price
    TFAGJTCIndexFrame *IndexFrame;
    TQXButton *QXButton1, *QXButton2;

private:
    void FormCloseQuery(bool &canClose);
    void FormClose();
    bool CheckInput(std::string &error);

    QPointer<TQXListView> FView;
    // the list a new parcel joins; the window goes when the list goes (its method rebuilt)
    TQXGuard<TQXList> FList;
    bool FAdding = false;
    std::unique_ptr<TQXDataClassObject> FBackup;
    bool FCancel = false;
    bool FAbandoned = false;
};
