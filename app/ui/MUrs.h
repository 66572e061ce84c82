// TFURS, "Databáze dat THU - ÚRS Praha": browses the URS price catalogues: the JKSO tree of a
// catalogue, the chosen item's quantities and unit prices, its unit price adjusted by the
// indexes, and its split into the 59 construction elements.
#pragma once

#include "QXDocument.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class TQXDataClassObject;
class TQXList;
class TFMainWindow;

// "U CENA": the first unit price by the price index, the position index and the secondary
// budget costs in per cent.
double UrsAdjustedPrice(double unitPrice, double priceIndex, double positionIndex, double secondaryCosts);
// Whether a quantity row is shown.
bool UrsQuantityShown(double quantity);

class TFURS : public QWidget, public TQXAppWindow {
    Q_OBJECT
public:
    // The window shows and changes data, an item of DC_THU_ITEM; it owns it.
    explicit TFURS(std::unique_ptr<TQXDataClassObject> data, QWidget *parent = nullptr);
    ~TFURS() override;

    TQXString GetCaption() const override;
    void SetCaption(const TQXString &caption) override;
    void ShowWindow() override;

    // Mode 0 browse, 1 browse and add to the list, 2 read only; an item index of 0 or more
    // selects that item in the tree.
    void Prepare(int mode, TQXList *target, int32_t itemIndex);
    TQXDataClassObject &Data() { return *FData; }
    // Shows the item of the tree's node (a group node changes nothing).
    void ShowItem(int32_t index);

    QComboBox *CatalogueBox;
    QTreeWidget *Tree;
    QLabel *NameLabel, *JksoLabel;
    QPlainTextEdit *Description;
    QLabel *QuantityLabel[6], *QuantityUnit[6], *PriceLabel[6];
    QDoubleSpinBox *Quantity[6], *UnitPrice[6];
    QDoubleSpinBox *PriceIndex, *PositionIndex, *SecondaryCosts, *Weight, *AdjustedPrice;
    QLabel *AdjustedUnit;
    QTableWidget *Elements;
    QLabel *StatusCatalogue, *StatusShares, *StatusTotal;
    QPushButton *AddButton, *CloseButton;

private:
    void FillTree();
    void ShowValues();
    void Recompute();

    std::unique_ptr<TQXDataClassObject> FData;
    TQXList *FTarget = nullptr;
    int FMode = 0;
    bool FFilling = false;
};

// The question after an item was added; true for Yes. Tests replace it.
extern std::function<bool(QWidget *parent, const QString &caption, const QString &text)> AskCatalogueQuestion;

// The open browser (null when none).
extern TFURS *WURS;

void InstallCatalogueCommands(TFMainWindow &w);
