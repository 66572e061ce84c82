// TFPorovTrhFrame, the bank's comparative method: the valued property and its areas, the
// coefficient definitions, the comparable properties (each edited in its own dialog or taken
// from the comparables database), the basis of the comparison and the value. The value is the
// variant's computation, run after every edit.
#pragma once

#include "QXLifetime.h"
#include "RPMainFrame.h"

#include <QPointer>

#include <cstdint>
#include <vector>

class QLabel;
class TFPorovTrhItem;
class TQXButton;
class TQXCheckBox;
class TQXComponent;
class TQXDoubleEdit;
class TQXMethod;
class TQXPageControl;
class TQXPanel;
class TQXReview;
class TQXRichText;
class TQXSelection;
class TQXSheet;
class TQXStringEdit;

class TFPorovTrhFrame : public TQXMainFrame {
    Q_OBJECT
public:
    // method: the method the frame edits, when its host does not say (the creator's).
    explicit TFPorovTrhFrame(QWidget *owner, TQXMethod *method = nullptr);
    ~TFPorovTrhFrame() override;

    // The layout of the document's property type (mode is not used).
    void UpdateFrame(int32_t mode, int32_t param) override;
    bool ApplyCoefficientSet(uint8_t set);
    void Recalculate();

    // commands
    void AddButtonClick();
    void EditButtonClick();
    void DelButtonClick();
    void AddDBButtonClick();
    void Add2DBButtonClick();
    void QXSelection1ChangeData(int64_t basis, bool fromLoad);
    void QXCheckBox2ChangeData(bool fromLoad);
    // Opens a comparable dialog on the comparable (modeless); returns it.
    TFPorovTrhItem *OpenComparable(TQXDataObject *comparable);
    // The open dialogs of the frame (closed ones drop out).
    std::vector<TFPorovTrhItem *> OpenDialogs();

    uint32_t Group() const { return FGroup; }

    TQXPageControl *QXPageControl1;
    QWidget *Content;
    TQXPanel *QXPanel1, *QXPanel2, *QXPanel3, *QXPanel4, *QXPanel5, *QXPanel6, *QXPanel7, *QXPanel8, *QXPanel9,
        *QXPanel10, *QXPanel11, *QXPanel12, *QXPanel13;
    TQXStringEdit *QXStringEdit1, *QXStringEdit2, *QXStringEdit3, *QXStringEdit4, *QXStringEdit5;
    QLabel *QXLabel4;
    QWidget *PlochaRow, *VymeraRow, *ZastavenaRow, *OPRow, *DispoziceRow;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2, *QXDoubleEdit3, *QXDoubleEdit4, *QXDoubleEdit5, *QXDoubleEdit6,
        *QXDoubleEdit7, *QXDoubleEdit8, *QXDoubleEdit9;
    TQXCheckBox *QXCheckBox1, *QXCheckBox2;
    TQXButton *QXButton1, *QXButton2, *QXButton3, *QXButton4, *QXButton5, *QXButton6, *QXButton11, *QXButton12,
        *QXButton13, *AddButton, *AddDBButton, *DelButton, *EditButton, *Add2DBButton;
    TQXSheet *QXSheet1, *QXSheet2;
    TQXSelection *QXSelection1;
    TQXRichText *QXRichText2, *DescriptionText;

    bool FirstTwoLocked = true;
    bool ColumnsReady = false;
    uint16_t CoefficientCount = 0;

protected:
    // A click on the coefficient sheet with Ctrl held unlocks the names of the first two.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TQXReview *Review();
    uint32_t PropertyType();
    uint32_t DocumentGroup();
    void CoefficientCountChanged();
    // Column "K"n of the comparables' list shows the n-th coefficient once it is defined.
    bool CoefficientColumnShown(int n) const;
    void ReloadResults();
    // Recalculate after a comparable's cell changed; the changed prices drawn again.
    void RecalculateComparables(TQXDataObject *edited);
    void Restack();
    void SetBasisColumn(const char *item);
    void CloseDialogsOn(TQXDataObject *comparable);
    void BindControls();
    void ConnectLists();
    void ConnectControls();

    uint32_t FGroup = 0;
    TQXGuard<TQXMethod> FMethod;  // null once its object rebuilt its methods
    std::vector<QWidget *> FOrder;
    std::vector<QPointer<TFPorovTrhItem>> FDialogs;
};

// The frame creator of the comparative variant: the by-units frame for apartment and mixed-use
// buildings, this frame otherwise.
TQXComponent *CreateBQPorovnavaciFrame(TQXMethod *method, TQXComponent *owner);
