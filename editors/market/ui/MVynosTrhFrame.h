// TFVynosTrhFrame, "Výnosová metoda tržního oceňování": rented spaces with their rents (taken
// from the rent analysis or the floors of the cost valuation), profits by year, the costs, the
// capitalisation and the income value. The frame converts the rows and keeps the maintenance
// percentage by age; the totals are the variant's computation, run after every edit.
#pragma once

#include <vector>

#include "RPMainFrame.h"

#include <cstdint>

class QLabel;
class TQXButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXMethod;
class TQXPageControl;
class TQXPanel;
class TQXReview;
class TQXRichText;
class TQXSelection;
class TQXSheet;
class TQXComponent;

class TFVynosTrhFrame : public TQXMainFrame {
    Q_OBJECT
public:
    explicit TFVynosTrhFrame(QWidget *owner);
    // The layout of the variant numbered mode.
    void UpdateFrame(int32_t mode, int32_t param) override;
    void Recalculate();

    void QXSheet1DataChanged(int32_t row, int32_t col);
    void QXSheet2DataChanged(int32_t row, int32_t col);
    void YearRowsChanged();
    void QXCheckBox1ChangeData(bool fromLoad);
    void QXButton1Click();  // the floors of the cost valuation
    void QXButton2Click();  // recompute by the rent analysis

    TQXPageControl *QXPageControl1;
    QWidget *Content;
    TQXPanel *QXPanel1, *QXPanel2, *QXPanel3, *QXPanel4, *QXPanel5, *QXPanel6, *QXPanel7, *QXPanel8, *QXPanel9,
        *Panel16, *Panel19, *PlainPanel;
    TQXButton *QXButton1, *QXButton2;
    TQXSheet *QXSheet1, *QXSheet2;
    TQXCheckBox *QXCheckBox1;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit4, *QXDoubleEdit5, *QXDoubleEdit6, *QXDoubleEdit7, *QXDoubleEdit8,
        *QXDoubleEdit9, *QXDoubleEdit13, *QXDoubleEdit14, *QXDoubleEdit15, *QXDoubleEdit20, *QXDoubleEdit28,
        *QXDoubleEdit29, *QXDoubleEdit30;
    TQXIntEdit *QXIntEdit1, *QXIntEdit2;
    TQXSelection *QXSelection1;
    QLabel *QXLabel41, *ReasonLabel;
    QWidget *RemainingLifeRow, *ResidualRow;
    TQXRichText *QXRichText1, *DescriptionText;
    bool RateColumn = false;
    int32_t Mode = -1;

private:
    TQXReview *Review();
    TQXDataObject *Analysis();
    uint32_t PartIndex();
    void Reload(const std::vector<const char *> &items);
    void ReloadTotals();
    void Restack();
    void BindControls();
    void ConnectSheets();
    void ConnectCosts();
};

// The frame creators of the plain and the bank variants of the market income approach.
TQXComponent *CreateVynosTrhFrame(TQXMethod *method, TQXComponent *owner);
TQXComponent *CreateBQVynosTrhFrame(TQXMethod *method, TQXComponent *owner);
