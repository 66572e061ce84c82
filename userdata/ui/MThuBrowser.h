// The price-catalogue browsers: TFURS, "Databáze dat THU - ÚRS Praha", and TFRTS, "Databáze
// dat THU - RTS Brno". Both show a catalogue's tree, the chosen item (its own window of
// DC_THU_ITEM) and its split into the 59 construction elements, and in mode 1 add the shown
// item to a list. What they share is TFThuBrowser; each publisher adds its price panel.
#pragma once

#include "QXHooks.h"
#include "QXDefs.h"
#include "ToolWindow.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTreeWidget;
class TQXDataClassObject;
class TQXList;
class TFMainWindow;

// "U CENA" of an URS item: the first unit price by the price index, the position index and
// the secondary budget costs in per cent.
double UrsAdjustedPrice(double unitPrice, double priceIndex, double positionIndex, double secondaryCosts);
// Whether an URS quantity row is shown.
bool UrsQuantityShown(double quantity);

class TFThuBrowser : public TToolWindow {
    Q_OBJECT
public:
    ~TFThuBrowser() override;

    // Mode 0 browse, 1 browse and add to the list, 2 read only; an item index of 0 or more
    // selects that item in the tree.
    void Prepare(int mode, TQXList *target, int32_t itemIndex);
    TQXDataClassObject &Data() { return *FData; }
    // Shows the item of a tree node's number (a group, -1, changes nothing).
    void ShowItem(int32_t index);
    // Shows the window modally until it closes (and goes): 1 (OK) when the last added item
    // was followed by "No", 2 (Cancel) when "Uzavřít databázi" or the frame closed it.
    int ShowModal();

    QComboBox *CatalogueBox;
    QTreeWidget *Tree;
    QLabel *NameLabel, *JksoLabel;
    QTableWidget *Elements;
    QLabel *StatusCatalogue, *StatusShares, *StatusTotal;
    QPushButton *AddButton, *CloseButton;

protected:
    // object: the window's item, owned; addedQuestion: the question after an add; the
    // elements' prices are shown with priceDecimals.
    TFThuBrowser(std::unique_ptr<TQXDataClassObject> object, const char *title, const char *addedQuestion,
                 int priceDecimals, QWidget *parent);
    virtual std::unique_ptr<SelItem[]> CatalogueItems() const = 0;
    virtual std::unique_ptr<SelItem[]> TreeItems(uint8_t catalogue) const = 0;
    virtual std::unique_ptr<TQXDataClassObject> ItemData(uint8_t catalogue, int32_t index) const = 0;
    // The publisher's fields from the item; the base shows name, JKSO and the elements.
    virtual void ShowValues();
    void ShowElements();

    QGridLayout *Details;  // the publisher's panel, between the name and the elements
    std::unique_ptr<TQXDataClassObject> FData;
    bool FFilling = false;

private:
    void FillTree();
    void Add();

    TQXList *FTarget = nullptr;
    int *FModalResult = nullptr;  // while ShowModal runs
    const char *FAddedQuestion;
    int FPriceDecimals;
};

class TFURS : public TFThuBrowser {
    Q_OBJECT
public:
    explicit TFURS(std::unique_ptr<TQXDataClassObject> object, QWidget *parent = nullptr);
    ~TFURS() override;

    QPlainTextEdit *Description;
    QLabel *QuantityLabel[6], *QuantityUnit[6], *PriceLabel[6];
    QDoubleSpinBox *Quantity[6], *UnitPrice[6];
    QDoubleSpinBox *PriceIndex, *PositionIndex, *SecondaryCosts, *Weight, *AdjustedPrice;
    QLabel *AdjustedUnit;

protected:
    std::unique_ptr<SelItem[]> CatalogueItems() const override;
    std::unique_ptr<SelItem[]> TreeItems(uint8_t catalogue) const override;
    std::unique_ptr<TQXDataClassObject> ItemData(uint8_t catalogue, int32_t index) const override;
    void ShowValues() override;

private:
    void Recompute();
};

class TFRTS : public TFThuBrowser {
    Q_OBJECT
public:
    explicit TFRTS(std::unique_ptr<TQXDataClassObject> object, QWidget *parent = nullptr);
    ~TFRTS() override;

    // "Konstrukční materiálová charakteristika": codes 0 to 9.
    QRadioButton *Kmch[10];
    QDoubleSpinBox *UnitPrice, *AdjustedPrice, *Coefficient, *SecondaryCosts, *Weight;
    QLabel *UnitLabel, *AdjustedUnit;
    // Prices the item by a material characteristic.
    void ChooseKmch(int kmch);

protected:
    std::unique_ptr<SelItem[]> CatalogueItems() const override;
    std::unique_ptr<SelItem[]> TreeItems(uint8_t catalogue) const override;
    std::unique_ptr<TQXDataClassObject> ItemData(uint8_t catalogue, int32_t index) const override;
    void ShowValues() override;

private:
    QButtonGroup *FKmch;
};

// The URS browser for a list of comparable structures (mode 1), modal; its result. The item
// of itemIndex (0 or more) is shown first.
int ShowUrsForList(TQXList &target, int32_t itemIndex);

// The open browsers (null when none).
extern TFURS *WURS;
extern TFRTS *WRTS;

void InstallCatalogueCommands(TFMainWindow &w);
