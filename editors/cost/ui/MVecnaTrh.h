// The valuation section pages of the bank methodology: TFVecnaTrh and TFVecnaFTrh for the
// cost approach of the current ("Objects") and the future ("ObjectsF") state, TFVynosTrh for
// the income, TFPorovTrh for the comparative approach and TFPozemkyTrh for the land of either state: the section's one
// valued object below the method header, and the frame of the method's variant.
#pragma once

#include "QXLifetime.h"
#include "RPFrame.h"
#include "SelItems.h"

#include <memory>
#include <string>

class QScrollArea;
class TFHeaderFrame;
class TQXButton;
class TQXComponent;
class TQXMethod;
class TQXObject;
class TQXPanel;

// What tells the pages apart.
struct TSectionPageKind {
    const char *Group;        // the section's group code
    uint16_t VariantKind;     // the kind of the method the page shows
    bool ByNumber;            // the variant key is the variant's number, not its position
    bool AllParts;            // the part list ends with "Pro všechny části"
    bool UsedByBox;           // the used box sets the method's flag (the cost methods are always used)
    bool NewUnused;           // an object the page makes starts unused
};

class TFVecnaTrh : public TQXFrame {
    Q_OBJECT
public:
    // The method the next page of this class takes while it is being constructed.
    static TQXMethod *PendingMethod;

    explicit TFVecnaTrh(QWidget *owner);
    ~TFVecnaTrh() override;

    virtual bool IsFuture() const { return false; }
    virtual const TSectionPageKind &PageKind() const;
    TQXMethod *Method() const { return FMethod; }
    void SetMethod(TQXMethod *method);
    QWidget *MethodFrame() const { return FMethodFrame; }
    // Shows the page (UpdatePage); what it writes meanwhile is no edit of the user's.
    void UpdateFrame(int32_t mode, int32_t param) override;

    // The page of a section the document has no object of edits a new object that joins the
    // document at the user's first edit, so merely showing the page adds no valuation.
    void HoldNewObject(std::unique_ptr<TQXObject> object, bool future);
    // Puts the held object into its state list once it differs from what the page showed;
    // true when it did. The shell calls it at every edit in the document window.
    bool AdoptEditedObject();
    bool HoldsNewObject() const { return FNewObject != nullptr; }

    void FHeaderFrame1QXSelection1SetParams();
    void FHeaderFrame1QXSelection2SetParams();
    void FHeaderFrame1QXSelection2ChangeData(int64_t value, bool fromLoad);
    void FHeaderFrame1QXSelection3SetParams();
    void FHeaderFrame1QXCheckBox1ChangeData(bool value);
    void QXButton1Click();

    TFHeaderFrame *FHeaderFrame1;
    TQXPanel *QXPanel1;
    TQXButton *QXButton1, *QXButton2, *QXButton3;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Moves the pending method of the page's class into FMethod while FMethod is empty.
    virtual void TakePending();
    virtual void UpdatePage(int32_t mode, int32_t param);

    // null once the method is gone (its object rebuilt its methods, the object went)
    TQXGuard<TQXMethod> FMethod;
    QWidget *FMethodFrame = nullptr;
    TSelItems FParts, FMethods, FVariants;

private:
    void AdoptMethodFrame(QWidget *frame);
    // (Re)builds the frame of the method's variant below the header.
    void ShowMethodFrame();
    void MethodGone();
    void FollowObjectsMethod();
    void FollowMethodFrame();

    QScrollArea *FFlatBox = nullptr;
    // the method's object: a page whose method was replaced shows the object's new one
    TQXGuard<TQXObject> FObject;
    int FFollowedHeight = -1;
    std::unique_ptr<TQXObject> FNewObject;
    bool FNewObjectFuture = false;
    std::string FShownBytes;  // the held object as its page last showed it
    bool FShowing = false;
};

class TFVecnaFTrh : public TFVecnaTrh {
    Q_OBJECT
public:
    static TQXMethod *PendingMethod;
    explicit TFVecnaFTrh(QWidget *owner);
    bool IsFuture() const override { return true; }

protected:
    void TakePending() override;
};

// The income page of either state.
class TFVynosTrh : public TFVecnaTrh {
    Q_OBJECT
public:
    static TQXMethod *PendingMethod;
    explicit TFVynosTrh(QWidget *owner);
    const TSectionPageKind &PageKind() const override;

protected:
    void TakePending() override;
};

// The comparative page of either state; outside the commercial group its method is always used.
class TFPorovTrh : public TFVecnaTrh {
    Q_OBJECT
public:
    static TQXMethod *PendingMethod;
    explicit TFPorovTrh(QWidget *owner);
    const TSectionPageKind &PageKind() const override;

protected:
    void TakePending() override;
    void UpdatePage(int32_t mode, int32_t param) override;
};

// The land page of either state (land valued by the market).
class TFPozemkyTrh : public TFVecnaTrh {
    Q_OBJECT
public:
    static TQXMethod *PendingMethod;
    explicit TFPozemkyTrh(QWidget *owner);
    const TSectionPageKind &PageKind() const override;

protected:
    void TakePending() override;
};

// Page creators of the valuation entries (owner component, parent control): the page, or the
// summary list of the section's objects where the property type has one.
TQXComponent *CreateBQVecnaPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQVecnaFPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQVynosyPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQVynosyFPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQPorovnaniPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQPorovnaniFPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQPozemkyPage(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQPozemkyFPage(TQXComponent *owner, TQXComponent *parent);

// "Ocenit objekt": checks the method (an error: the box "Nelze zobrazit výpočet objektu. ..."),
// computes it into the quick values and opens its computation report in a text window. True
// when a report window was opened.
bool ValueObjectWithReport(TQXMethod *method);
