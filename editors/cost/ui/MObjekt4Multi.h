// TFObjekt4Multi: the window of one element of a list of whole valued objects kept inside a
// method's data (DC_MULTI_ITEM): the method header and the frame of the object's method; on
// closing it checks the object and writes name, price and state back to the list element.
#pragma once

#include "MPosudek.h"
#include "QXLifetime.h"
#include "SelItems.h"

#include <QPointer>

class QListWidget;
class TFHeaderFrame;
class TQXConsistList;
class TQXDataObject;
class TQXListView;
class TQXMethod;
class TQXObject;
class TQXPanel;

class TFObjekt4Multi : public TFMdiForm {
    Q_OBJECT
public:
    // The object the next window shows; its data becomes the pending form data.
    static void SetPendingObject(TQXObject *object);

    TFObjekt4Multi();
    ~TFObjekt4Multi() override;

    TQXMethod *GetMethod() const { return FMethod; }
    TQXObject *Object() const { return FObject; }
    QWidget *MethodFrame() const { return FMethodFrame; }
    // The list view and the element of its list at row that the window writes back to. The
    // window closes when either goes (the element freed, the host frame rebuilt).
    void SetListItem(TQXListView *view, int32_t row);
    TQXDataObject *Element() const { return FElement; }
    // Lays the header out and, the first time, builds the variant list (which creates the
    // method frame).
    void UpdateHeader();
    void VarSelectionSetParams();
    void VarSelectionChangeData(int64_t value, bool fromLoad);
    // Tag 0 "OK-Zavřít": the pending edit is stored, then the window closes if it may.
    void SideBarItemClick(int tag);

    TFHeaderFrame *FHeaderFrame1;
    TQXPanel *QXPanel1;
    QListWidget *dxSideBar1;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCloseQuery(bool &canClose);
    // The caption: the object's name ("Nový objekt" while it has none).
    void ShowName();

    // What the window shows or writes back to is leaving: it closes without a question and
    // touches none of it.
    void TargetGone();
    // Name, price and state into the element, the host list shown again.
    void WriteBack(const TQXConsistList &list);

    TQXGuard<TQXObject> FObject;
    TQXGuard<TQXMethod> FMethod;
    TQXGuard<TQXDataObject> FElement;
    bool FGone = false;
    QWidget *FMethodFrame = nullptr;
    QPointer<TQXListView> FListView;
    bool FVariantsBuilt = false;
    TSelItems FVariants, FParts;
};

// Opens the window of the list element's object as the host frames' list views do: pending
// object, the window with the view's row, a child window of the host's form, active, shown,
// header laid out.
TFObjekt4Multi *OpenMultiItemWindow(TQXObject *object, TQXListView *view, int32_t row, QWidget *host);
