// TFAditional2Frame: the bank's assessment of the construction budget and schedule and of the
// building regime ("AdditionalBQ"), laid out by the valuation mode.
#pragma once

#include "RPFrame.h"
#include "SelItems.h"

class QLabel;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXPanel;
class TQXRichText;
class TQXSelection;

class TFAditional2Frame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFAditional2Frame(QWidget *owner);
    // (valuation mode 0-3, unused).
    void UpdateFrame(int32_t mode, int32_t param) override;
    void QXCheckBox2ChangeData(bool value);

    TQXPanel *QXPanel5 = nullptr, *QXPanel1 = nullptr;
    TQXCheckBox *QXCheckBox2;
    QLabel *QXLabel5;
    TQXDoubleEdit *QXDoubleEdit3;
    TQXSelection *QXSelection9, *QXSelection10, *QXSelection1;
    // the opinions on the budget ("Zduvodneni") and on the building regime ("Stanovisko")
    TQXRichText *QXRichText2 = nullptr, *QXRichText1 = nullptr;
    // the budget fields the box shows and hides
    std::vector<QWidget *> BudgetFields;

private:
    void Fit();
    TQXRichText *Opinion(TQXPanel *panel, const char *name, const char *reference, int y);
    TSelItems FWays, FRelevance, FRegimes;
};
