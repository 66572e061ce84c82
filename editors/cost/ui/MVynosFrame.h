// TFVynosFrame: the income method of the valuation decrees ("Výnosová metoda 1" to "3"): rents,
// the kind of valuation and purpose, the land and building prices (typed or taken from lists
// of objects valued by the cost methods), costs, the development group and the correction for
// buildings of several uses; its blocks follow the decree edition.
#pragma once

#include "MOtherFrame.h"
#include "CellTable.h"

class TQXCheckBox;
class TQXGrid;
class TQXGroupBox;
class TQXList;
class TQXListView;
class TQXRichText;
class TQXSelection;

class TFVynosFrame : public TFOtherFrame {
    Q_OBJECT
public:
    explicit TFVynosFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;
    void QXSelection3ChangeData();
    void QXCheckBox2ChangeData(bool fromLoad);
    void GridsDataChanged(TQXGrid *grid, int32_t col, int32_t row);
    // A new object valued by the edition's income-method descriptor in a new list line.
    void InsertItem(TQXListView *view, TQXDataObject *element, bool land);

    TQXPanel *QXPanel1, *QXPanel2, *QXPanel3, *QXPanel4, *QXPanel5, *QXPanel6, *Panel4, *Panel5, *Panel6, *Panel7,
        *Panel8, *Panel9, *Panel10, *Panel11, *Panel12;
    TQXSelection *QXSelection2, *QXSelection3;
    TQXCheckBox *QXCheckBox1, *QXCheckBox2, *QXCheckBox3;
    TQXGrid *QXGrid1, *QXGrid2;
    TQXListView *QXListView1, *QXListView2;
    TQXGroupBox *SkupinaGroup, *KorekceGroup;
    TQXRichText *QXRichText1;  // the reason for the development group
    std::vector<TBuiltRow> LandRows, CostRows;  // Panel8's and Panel9's value rows

private:
    void ApplyPriceLayout();
    void Restack() override;
    uint8_t Edition();
};

TQXComponent *CreateVynosAdminFrame(TQXMethod *method, TQXComponent *owner);
