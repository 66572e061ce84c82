// TFIngFrame: an engineering structure ("Ing stavba"): role, kind, object and construction
// from the decree's catalogue, quantity and unit price, and the add-on sub-frames; under the bank
// methodology it takes over the data of the current state.
#pragma once

#include "MOtherFrame.h"
#include "CellTable.h"
#include "SelItems.h"

class QLabel;
class TFAditionalFrame;
class TQXButton;
class TQXReview;
class TQXSelection;

class TFIngFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFIngFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;
    void IngMainSelectionChangeData(int64_t value);
    void IngSelection1ChangeData(int64_t value, bool fromLoad);
    void IngSelection2ChangeData(int64_t value, bool fromLoad);
    void IngSelection3ChangeData(int64_t value, bool fromLoad);
    void QXButton1Click();

    TQXPanel *ClassPanel, *QuantityPanel;
    TQXSelection *IngMainSelection, *IngSelection1, *IngSelection2, *IngSelection3;
    TQXButton *QXButton1;
    TFAditionalFrame *FAditionalFrame1;  // the bank's additional data ("AdditionalBQ")
    QLabel *IngLabel1, *IngLabel2, *IngLabel;
    std::vector<TBuiltRow> Rows;  // role, kind, object, construction, depth

private:
    void ReloadPrice();
    TSelItems FRoles, FKinds, FObjects, FConstructions;
};

class TQXMethod;
// The first method of the current state's building objects ("SG_OBJEKTY") whose variant kind is
// 210 or 0 to 6; null when there is none.
TQXMethod *FindCurrentBuildingMethod(TQXReview *document);

TQXComponent *CreateIngFrame(TQXMethod *method, TQXComponent *owner);
