// The price-catalogue browsers and the main window's catalogue commands.
#include "MThuBrowser.h"

#include "Cp1250.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXTextWrap.h"
#include "ThuItem.h"
#include "Round.h"
#include "ThuRts.h"
#include "ThuUrs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

// Shows the items of a price catalogue as a tree, paints the chosen item's fields into widgets and
// can copy it into a caller's list. The single item object FData is the centre: ShowItem
// overwrites its contents from the catalogue set, ShowValues paints it, and user edits are written
// back to it field by field. FFilling marks the time when the program itself fills the boxes, so
// that their change signals are not taken for edits. A browser must be constructed, then given to
// Prepare, and then shown, either as the one modeless window of a menu command or modally for a
// list.
TFURS *WURS = nullptr;
// Both pointers are set in OpenBrowser and cleared by the browser's own destructor, since a window
// frees itself when it closes.
TFRTS *WRTS = nullptr;

// The secondary costs are a surcharge in per cent, so 0 leaves the price alone. For example 5000
// with indices 1.1 and 0.9 and 5 % costs gives 5000 * 1.1 * 0.9 * 105 * 0.01 = 5197.5. An index of
// 0 makes the whole price 0. The result is not rounded.
double UrsAdjustedPrice(double unitPrice, double priceIndex, double positionIndex, double secondaryCosts)
{
    return unitPrice * priceIndex * positionIndex * (secondaryCosts + 100) * 0.01;
}

bool UrsQuantityShown(double quantity) { return std::fabs(quantity) >= 0.001; }

namespace {

// The box has no parent yet; the layout it is added to gives it one. It rounds what it is given to
// its decimals, so value() can differ from the number passed to setValue. Read-only stops typing,
// not setValue from the program.
QDoubleSpinBox *Number(int decimals, bool readOnly, double max = 1e12)
{
    auto *box = new QDoubleSpinBox;
    box->setLocale(QLocale(QLocale::Czech));
    box->setDecimals(decimals);
    // Without a range of its own a QDoubleSpinBox stops at 99.99 and would cut prices down to
    // that.
    box->setRange(-max, max);
    box->setReadOnly(readOnly);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    box->setGroupSeparatorShown(true);
    return box;
}

// Overload resolution tells the two Number functions apart by the second argument: a bool builds a
// box, an int formats a value. A DWORD price with an int count of decimals therefore lands here.
QString Number(double value, int decimals) { return ToQString(FormatFloat(value, decimals)); }

// The tree of a selection table: group begins open a node, group ends close it; the item's
// number is kept with its node (-1 for a group).
void FillSelTree(QTreeWidget *tree, const SelItem *items)
{
    tree->clear();
    // The groups still open, innermost last. The sequence begin A, item 5, end, item 7 gives node
    // A with child 5, and then 7 at the top level.
    std::vector<QTreeWidgetItem *> open;
    // A null table leaves the tree empty, which is what the publishers' TreeItems return when
    // there is no catalogue set.
    for (const SelItem *s = items; s && s->id != SEL_TABLE_END; ++s) {
        if (s->id == SEL_GROUP_END) {
            // A group end without an open group is ignored, as pop_back on an empty vector is
            // undefined.
            if (!open.empty())
                open.pop_back();
            continue;
        }
        auto *node = open.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(open.back());
        node->setText(0, ToQString(s->text ? s->text : ""));
        // The stored number is what ShowItem and the search in Prepare read back. Because groups
        // carry -1, choosing one loads nothing and a search for an index of 0 or more cannot hit
        // one.
        node->setData(0, Qt::UserRole, s->id == SEL_GROUP_BEGIN ? -1 : s->id);
        if (s->id == SEL_GROUP_BEGIN)
            open.push_back(node);
    }
}

}  // namespace

// ---- what both browsers share

TFThuBrowser::TFThuBrowser(std::unique_ptr<TQXDataClassObject> object, const char *title, const char *addedQuestion,
                           int priceDecimals, QWidget *parent)
    : TToolWindow(parent), FData(std::move(object)), FAddedQuestion(addedQuestion), FPriceDecimals(priceDecimals)
{
    // The pure virtual functions must not be called in this constructor, because the publisher's
    // part of the object does not exist yet. Filling the catalogue box and the tree is therefore
    // left to Prepare.
    setWindowTitle(ToQString(title));
    CatalogueBox = new QComboBox;
    Tree = new QTreeWidget;
    Tree->setHeaderHidden(true);
    auto *left = new QWidget;
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    leftBox->addWidget(CatalogueBox);
    leftBox->addWidget(Tree, 1);

    auto *right = new QWidget;
    auto *rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    auto *head = new QGridLayout;
    NameLabel = new QLabel;
    JksoLabel = new QLabel;
    NameLabel->setWordWrap(true);
    head->addWidget(new QLabel(ToQString("Název:"_cz)), 0, 0);
    head->addWidget(NameLabel, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("JKSO:")), 1, 0);
    head->addWidget(JksoLabel, 1, 1);
    head->setColumnStretch(1, 1);
    rightBox->addLayout(head);
    // Stays empty here; the derived constructors put their price panels into it.
    Details = new QGridLayout;
    rightBox->addLayout(Details);
    Elements = new QTableWidget(THU_ELEMENT_COUNT, 5);
    Elements->setHorizontalHeaderLabels({ToQString("Objemové podíly"_cz), QString(), QString(), QString(), QString()});
    Elements->verticalHeader()->hide();
    Elements->verticalHeader()->setDefaultSectionSize(20);
    Elements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Elements->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        Elements->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    for (int e = 0; e < THU_ELEMENT_COUNT; ++e) {
        Elements->setItem(e, 0, new QTableWidgetItem(ToQString(GetThuElementName(e))));
        Elements->setItem(e, 2, new QTableWidgetItem(QStringLiteral("%")));
        Elements->setItem(e, 4, new QTableWidgetItem(ToQString("Kč"_cz)));
        // The cells for the share (1) and the price (3) must exist from the start, since
        // ShowElements uses item() without testing for null.
        for (int c : {1, 3}) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Elements->setItem(e, c, item);
        }
    }
    rightBox->addWidget(Elements, 1);

    auto *splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    AddButton = new QPushButton(ToQString("Přidat nemovitost do seznamu porovnatelných nemovitostí"_cz));
    CloseButton = new QPushButton(ToQString("Uzavřít databázi"_cz));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    StatusCatalogue = new QLabel;
    StatusShares = new QLabel;
    StatusTotal = new QLabel;
    auto *status = new QHBoxLayout;
    for (QLabel *l : {StatusCatalogue, StatusShares, StatusTotal}) {
        l->setFrameShape(QFrame::StyledPanel);
        status->addWidget(l, 1);
    }
    auto *top = new QVBoxLayout(this);
    top->addWidget(splitter, 1);
    top->addLayout(buttons);
    top->addLayout(status);
    resize(980, 640);

    // activated comes from the user's choice alone, so setCurrentIndex in Prepare does not run
    // this. The item data is the catalogue's id, which TreeItems and ItemData later read from
    // ROCNIK.
    connect(CatalogueBox, &QComboBox::activated, this, [this](int index) {
        FData->SetByte("ROCNIK", static_cast<uint8_t>(CatalogueBox->itemData(index).toInt()));
        FillTree();
        ShowValues();
    });
    // The new current node can be null when the selection goes away; the values shown then stay as
    // they are.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (node)
            ShowItem(node->data(0, Qt::UserRole).toInt());
    });
    connect(AddButton, &QPushButton::clicked, this, &TFThuBrowser::Add);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

TFThuBrowser::~TFThuBrowser() = default;

// Needs a fully constructed browser, as it calls the publisher's virtual functions. The target
// list is not owned and must outlive the window; with a null target Add does nothing.
void TFThuBrowser::Prepare(int mode, TQXList *target, int32_t itemIndex)
{
    FTarget = target;
    AddButton->setVisible(mode == 1);
    CatalogueBox->clear();
    if (const auto items = CatalogueItems())
        for (const SelItem *s = items.get(); s->id != SEL_TABLE_END; ++s)
            CatalogueBox->addItem(ToQString(s->text), s->id);
    // findData gives -1 for a catalogue that is not in the box, and the box then shows no choice.
    CatalogueBox->setCurrentIndex(CatalogueBox->findData(FData->GetByte("ROCNIK")));
    FillTree();
    Tree->setEnabled(mode != 2);
    CatalogueBox->setEnabled(mode != 2);
    // Making the node current raises currentItemChanged, and through it ShowItem loads the item
    // into FData. An index that is not in the tree leaves FData as it was.
    if (itemIndex >= 0)
        for (QTreeWidgetItemIterator it(Tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == itemIndex) {
                Tree->setCurrentItem(*it);
                Tree->scrollToItem(*it);
                break;
            }
    // Needed for the cases in which no node was selected above; otherwise it paints the same item
    // once more.
    ShowValues();
}

void TFThuBrowser::FillTree()
{
    // While the signals are blocked, no node that becomes current during the rebuild can load its
    // item over FData.
    const QSignalBlocker quiet(Tree);
    // The table is a temporary that lives until the end of this statement, long enough because the
    // tree keeps its own copies of the texts.
    FillSelTree(Tree, TreeItems(FData->GetByte("ROCNIK")).get());
}

// The catalogue comes from the item now shown, so ROCNIK in FData has to be right before a node is
// chosen. When the item cannot be had, the old one stays on display.
void TFThuBrowser::ShowItem(int32_t index)
{
    if (index < 0)
        return;
    const std::unique_ptr<TQXDataClassObject> item = ItemData(FData->GetByte("ROCNIK"), index);
    if (!item)
        return;
    // The contents are replaced, not the object, so a reference obtained from Data() stays valid.
    FData->Assign(item.get());
    ShowValues();
}

// The overrides call this first and then fill their own panel, so ShowItem and Prepare repaint
// everything through one virtual call.
void TFThuBrowser::ShowValues()
{
    NameLabel->setText(ToQString(FData->GetString("NAZEV")));
    JksoLabel->setText(ToQString(FData->GetString("JKSO")));
    ShowElements();
}

void TFThuBrowser::ShowElements()
{
    for (int e = 0; e < THU_ELEMENT_COUNT; ++e) {
        const auto slot = static_cast<uint16_t>(e);
        Elements->item(e, 1)->setText(Number(FData->GetDouble("OP", slot), 4));
        Elements->item(e, 3)->setText(Number(FData->GetDword("PC", slot), FPriceDecimals));
    }
}

void TFThuBrowser::Add()
{
    if (!FTarget)
        return;
    // The list gets an object of its own, because FData is overwritten as soon as another node is
    // chosen. The copy carries the user's edits made so far.
    auto *copy = new TQXDataClassObject(&DC_THU_ITEM);
    copy->Assign(FData.get());
    FTarget->Insert(copy);
    // "Yes" keeps the window open for the next item; "No" goes on to close it with result 1.
    if (AskYesNo(this, ToQString("Zpráva - dotaz"_cz), ToQString(FAddedQuestion)))
        return;
    // The pointer is null unless ShowModal is running. The result has to be written before
    // close(), which leads to the end of the window.
    if (FModalResult)
        *FModalResult = 1;
    close();
}

int TFThuBrowser::ShowModal()
{
    // Starts as Cancel, and Add alone changes it. Adding an item, answering "Yes" and then closing
    // the window thus returns 2, though the item stays in the list.
    int result = 2;
    FModalResult = &result;
    // Must precede show(), since Qt does not apply a changed modality to a visible window.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // the window frees itself when it closes
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    // The loop ends when the window is destroyed, so from here on no member may be touched. The
    // result is a local variable for that reason.
    loop.exec();
    return result;
}

// ---- URS

TFURS::TFURS(std::unique_ptr<TQXDataClassObject> object, QWidget *parent)
    : TFThuBrowser(std::move(object), "Databáze dat THU - ÚRS Praha"_cz,
                   "Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                   "Chcete přidat další nemovitost ze seznamu URS Praha?"_cz,
                   0, parent)
{
    QGridLayout *grid = Details;
    Description = new QPlainTextEdit;
    Description->setReadOnly(true);
    Description->setMaximumHeight(60);
    grid->addWidget(Description, 0, 0, 1, 5);
    for (int k = 0; k < 6; ++k) {
        QuantityLabel[k] = new QLabel;
        Quantity[k] = Number(2, false);
        QuantityUnit[k] = new QLabel;
        PriceLabel[k] = new QLabel;
        UnitPrice[k] = Number(2, true);
        grid->addWidget(QuantityLabel[k], 1 + k, 0);
        grid->addWidget(Quantity[k], 1 + k, 1);
        grid->addWidget(QuantityUnit[k], 1 + k, 2);
        grid->addWidget(PriceLabel[k], 1 + k, 3);
        grid->addWidget(UnitPrice[k], 1 + k, 4);
        // a quantity is kept with the item and changes nothing else
        connect(Quantity[k], &QDoubleSpinBox::valueChanged, this, [this, k](double v) {
            // Skipped while ShowValues fills the boxes; otherwise the quantity rounded to two
            // decimals would be written over the item's own.
            if (!FFilling)
                FData->SetDouble("MN", v, static_cast<uint16_t>(k));
        });
    }
    PriceIndex = Number(3, false);
    PositionIndex = Number(3, false);
    SecondaryCosts = Number(2, false);
    Weight = Number(2, false);
    AdjustedPrice = Number(2, true);
    AdjustedUnit = new QLabel;
    const struct {
        const char *Caption;
        QDoubleSpinBox *Box;
        const char *Unit;
    } adjust[] = {{"Cenový index:"_cz, PriceIndex, ""},
                  {"Index polohy:", PositionIndex, ""},
                  {"Vedlejší rozpočtové náklady:"_cz, SecondaryCosts, "%"},
                  {"Váha:"_cz, Weight, ""}};
    // Row 0 holds the description and rows 1 to 6 the quantities, so the four adjustment boxes
    // take rows 7 to 10 and the adjusted price row 11.
    int row = 7;
    for (const auto &a : adjust) {
        grid->addWidget(new QLabel(ToQString(a.Caption)), row, 0, 1, 2);
        grid->addWidget(a.Box, row, 3);
        grid->addWidget(new QLabel(QString::fromLatin1(a.Unit)), row, 4);
        // One handler serves all four boxes: it stores every one of them, whichever changed.
        connect(a.Box, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
        ++row;
    }
    grid->addWidget(AdjustedUnit, row, 0, 1, 3);
    grid->addWidget(AdjustedPrice, row, 3);
}

TFURS::~TFURS()
{
    // The test matters because ShowUrsForList creates browsers that are not in WURS. Closing one
    // of those must not clear the pointer to the menu's window.
    if (WURS == this)
        WURS = nullptr;
}

std::unique_ptr<SelItem[]> TFURS::CatalogueItems() const
{
    const TURS *urs = TURS::GetInstance();
    // Null when there is no catalogue set; Prepare then leaves the catalogue box empty.
    return urs ? urs->GetCatalogueSelItems() : nullptr;
}

std::unique_ptr<SelItem[]> TFURS::TreeItems(uint8_t catalogue) const
{
    const TURS *urs = TURS::GetInstance();
    return urs ? urs->GetJksoTree(catalogue) : nullptr;
}

std::unique_ptr<TQXDataClassObject> TFURS::ItemData(uint8_t catalogue, int32_t index) const
{
    const TURS *urs = TURS::GetInstance();
    return urs ? urs->GetItemData(catalogue, index) : nullptr;
}

void TFURS::ShowValues()
{
    // Without the flag the first setValue on an adjustment box would run Recompute, which would
    // store the previous item's values from the boxes not yet filled into the new item.
    FFilling = true;
    TFThuBrowser::ShowValues();
    TQXDataObject &d = *FData;
    const TURS *urs = TURS::GetInstance();
    const uint8_t catalogue = d.GetByte("ROCNIK");
    ShowPlainText(Description, ToQString(d.GetString("POPIS")));
    for (int k = 0; k < 6; ++k) {
        const auto slot = static_cast<uint16_t>(k);
        const double quantity = d.GetDouble("MN", slot);
        const bool shown = UrsQuantityShown(quantity);
        for (QWidget *w : std::initializer_list<QWidget *>{QuantityLabel[k], Quantity[k], QuantityUnit[k], PriceLabel[k], UnitPrice[k]})
            w->setVisible(shown);
        if (!shown)
            continue;
        const uint8_t unit = d.GetByte("MJ", slot);
        QuantityLabel[k]->setText(urs ? ToQString(urs->GetQuantityLabel(catalogue, unit)) : QString());
        QuantityUnit[k]->setText(urs ? ToQString(urs->GetQuantityUnit(catalogue, unit)) : QString());
        PriceLabel[k]->setText(urs ? ToQString(urs->GetPriceLabel(catalogue, unit)) : QString());
        Quantity[k]->setValue(quantity);
        UnitPrice[k]->setValue(d.GetDouble("JC", slot));
        if (k == 0)
            AdjustedUnit->setText(PriceLabel[0]->text());
    }
    PriceIndex->setValue(d.GetDouble("C INDEX"));
    PositionIndex->setValue(d.GetDouble("P INDEX"));
    SecondaryCosts->setValue(d.GetDouble("VRN"));
    Weight->setValue(d.GetDouble("VAHA"));
    // The total is summed as a double, so the DWORD prices of all elements cannot overflow it.
    double shares = 0, total = 0;
    for (uint16_t e = 0; e < THU_ELEMENT_COUNT; ++e) {
        shares += d.GetDouble("OP", e);
        total += d.GetDword("PC", e);
    }
    StatusCatalogue->setText(urs ? ToQString(urs->GetCatalogueName(catalogue)) : QString());
    StatusShares->setText(ToQString(" Součet objemových podílů: "_cz) +
                          ToQString(FormatGeneral(shares, 5)).replace(QLatin1Char('.'), QLatin1Char(',')) +
                          QStringLiteral(" %"));
    StatusTotal->setText(ToQString(" Celková cena: "_cz) + Number(total, 0) + ToQString(" Kč"_cz));
    // The flag has to be cleared before the call, as Recompute returns at once while it is set.
    FFilling = false;
    Recompute();
}

// Takes the adjustments from the boxes into the item and derives "U CENA" from them. It also runs
// after every fill, so the stored indices, costs and weight take on the precision of their boxes:
// an index of 1.2346 becomes 1.235. The weight is stored but has no part in the price.
void TFURS::Recompute()
{
    if (FFilling)
        return;
    TQXDataObject &d = *FData;
    d.SetDouble("C INDEX", PriceIndex->value());
    d.SetDouble("P INDEX", PositionIndex->value());
    d.SetDouble("VRN", SecondaryCosts->value());
    d.SetDouble("VAHA", Weight->value());
    // The unit price is read from the item, not from its box, which holds it rounded to two
    // decimals.
    const double price = UrsAdjustedPrice(d.GetDouble("JC", 0), d.GetDouble("C INDEX"), d.GetDouble("P INDEX"), d.GetDouble("VRN"));
    d.SetDouble("U CENA", price);
    AdjustedPrice->setValue(price);
}

// ---- RTS

TFRTS::TFRTS(std::unique_ptr<TQXDataClassObject> object, QWidget *parent)
    : TFThuBrowser(std::move(object), "Databáze dat THU - RTS Brno",
                   "Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                   "Chcete přidat další nemovitost ze seznamu RTS Brno?"_cz,
                   2, parent),
      FKmch(new QButtonGroup(this))
{
    QGridLayout *grid = Details;
    auto *box = new QGroupBox(ToQString("Konstrukční materiálová charakteristika"_cz));
    auto *radios = new QGridLayout(box);
    for (int k = 0; k < 10; ++k) {
        Kmch[k] = new QRadioButton;
        // The button's id is the characteristic's code, handed to ChooseKmch on a click. The
        // buttons fill two columns of five: code 7 stands in row 2 of column 1, counted from 0.
        FKmch->addButton(Kmch[k], k);
        radios->addWidget(Kmch[k], k % 5, k / 5);
    }
    grid->addWidget(box, 0, 0, 1, 3);
    UnitPrice = Number(2, true);
    AdjustedPrice = Number(2, true);
    Coefficient = Number(4, false);
    SecondaryCosts = Number(2, false);
    Weight = Number(2, false);
    UnitLabel = new QLabel;
    AdjustedUnit = new QLabel;
    const struct {
        const char *Caption;
        QDoubleSpinBox *Box;
        QLabel *Unit;
        const char *UnitText;
        const char *Item;
    } rows[] = {{"Jednotková cena:"_cz, UnitPrice, UnitLabel, "", nullptr},
                {"Koeficient úpravy ceny:"_cz, Coefficient, nullptr, "", "KOEFICIENT"},
                {"Vedlejší rozpočtové náklady:"_cz, SecondaryCosts, nullptr, "%", "VRN"},
                {"Váha:"_cz, Weight, nullptr, "", "VAHA"},
                {"Upravená cena:"_cz, AdjustedPrice, AdjustedUnit, "", nullptr}};
    int row = 1;
    for (const auto &r : rows) {
        grid->addWidget(new QLabel(ToQString(r.Caption)), row, 0);
        grid->addWidget(r.Box, row, 1);
        grid->addWidget(r.Unit ? r.Unit : new QLabel(QString::fromLatin1(r.UnitText)), row, 2);
        // The two read-only boxes have no item name and are not connected. The lambda copies the
        // pointer to a string literal, which outlives this constructor; a reference to r would
        // not.
        if (const char *item = r.Item)
            connect(r.Box, &QDoubleSpinBox::valueChanged, this, [this, item](double v) {
                if (!FFilling)
                    FData->SetDouble(item, v);
            });
        ++row;
    }
    // idClicked comes from a user's click, not from setChecked. ShowValues can therefore set the
    // buttons without starting ChooseKmch, which itself ends in ShowValues.
    connect(FKmch, &QButtonGroup::idClicked, this, &TFRTS::ChooseKmch);
    StatusShares->clear();
}

TFRTS::~TFRTS()
{
    // Lets the next menu command build a new window instead of using a freed one.
    if (WRTS == this)
        WRTS = nullptr;
}

std::unique_ptr<SelItem[]> TFRTS::CatalogueItems() const
{
    const TRTS *rts = TRTS::GetInstance();
    return rts ? rts->GetCatalogueSelItems() : nullptr;
}

std::unique_ptr<SelItem[]> TFRTS::TreeItems(uint8_t catalogue) const
{
    const TRTS *rts = TRTS::GetInstance();
    return rts ? rts->GetItemTree(catalogue) : nullptr;
}

std::unique_ptr<TQXDataClassObject> TFRTS::ItemData(uint8_t catalogue, int32_t index) const
{
    const TRTS *rts = TRTS::GetInstance();
    return rts ? rts->GetItemData(catalogue, index) : nullptr;
}

void TFRTS::ShowValues()
{
    FFilling = true;
    TFThuBrowser::ShowValues();
    TQXDataObject &d = *FData;
    const TRTS *rts = TRTS::GetInstance();
    const uint8_t catalogue = d.GetByte("ROCNIK");
    // The DWORD turns back into a signed index, so 0xFFFFFFFF becomes -1.
    const auto index = static_cast<int32_t>(d.GetDword("INDEX"));
    const TRTSEntry *entry = rts ? rts->GetItem(catalogue, index) : nullptr;
    const TRTSNameGroup *names = rts ? rts->GetKmchNames(catalogue, index) : nullptr;
    for (int k = 0; k < 10; ++k) {
        // A price of 0 means that the item has no price for this characteristic, and its button is
        // disabled. Without an entry all ten buttons are.
        const bool priced = entry && entry->Prices[k] != 0;
        // Names exist for codes 0 to 8; the test of k keeps code 9 from reading the name group.
        // Codes 0 to 8 need both a price and a name to be enabled, code 9 a price alone.
        const std::string name = k < 9 && names ? (*names)[static_cast<size_t>(k)] : std::string();
        const bool enabled = k == 9 ? priced : priced && !name.empty();
        Kmch[k]->setEnabled(enabled);
        Kmch[k]->setText(k == 9    ? ToQString("Neuvedeno")
                         : enabled ? ToQString(name.c_str())
                                   : ToQString("Nepoužito"_cz));
    }
    const uint8_t kmch = d.GetByte("KMCH");
    // An exclusive group does not let its checked button be unchecked, so exclusiveness is lifted
    // while all are cleared.
    FKmch->setExclusive(false);
    for (QRadioButton *b : Kmch)
        b->setChecked(false);
    FKmch->setExclusive(true);
    // A code of 10 or more leaves no button checked and keeps the array index in range.
    if (kmch < 10)
        Kmch[kmch]->setChecked(true);
    const QString unit = entry ? ToQString(TRTS::GetPriceUnit(entry->QuantityKind)) : QString();
    UnitLabel->setText(unit);
    AdjustedUnit->setText(unit);
    // Unlike the URS panel, both prices are shown as stored in the item; nothing is recomputed
    // after the fill.
    UnitPrice->setValue(d.GetDouble("JC", 0));
    AdjustedPrice->setValue(d.GetDouble("U CENA"));
    Coefficient->setValue(d.GetDouble("KOEFICIENT"));
    SecondaryCosts->setValue(d.GetDouble("VRN"));
    Weight->setValue(d.GetDouble("VAHA"));
    FFilling = false;
}

// Sets the unit price, the shares and prices of the elements and the adjusted price from the
// catalogue, replacing what the item held in them, and then repaints. Does nothing without a
// catalogue set or with a code outside 0 to 9.
void TFRTS::ChooseKmch(int kmch)
{
    const TRTS *rts = TRTS::GetInstance();
    if (!rts || kmch < 0 || kmch > 9)
        return;
    TQXDataObject &d = *FData;
    const uint8_t catalogue = d.GetByte("ROCNIK");
    const auto index = static_cast<int32_t>(d.GetDword("INDEX"));
    d.SetByte("KMCH", static_cast<uint8_t>(kmch));
    const uint32_t price = rts->GetUnitPrice(catalogue, index, static_cast<uint8_t>(kmch));
    d.SetDouble("JC", price, 0);
    const double base = RoundToHundredths(price);
    // Zeroed first, so an element whose share is not filled in gets a share and a price of 0.
    uint16_t shares[THU_ELEMENT_COUNT] = {};
    rts->GetConstructionShares(catalogue, index, static_cast<uint8_t>(kmch), shares);
    for (uint16_t e = 0; e < THU_ELEMENT_COUNT; ++e) {
        // Shares come in tenths of a per cent. A share of 125 is 12.5 %, and with a base of 4321
        // the element's price is 540.125, cut to 540. Because each fraction is dropped, the
        // elements can add up to less than the base.
        const double op = shares[e] * 0.1;
        d.SetDouble("OP", op, e);
        d.SetDword("PC", ThuDwordPrice(std::trunc(base * op * 0.01)), e);
    }
    d.SetDouble("U CENA", RoundToHundredths(base));
    ShowValues();
}

// ---- commands

namespace {

// Opens a browser once when its catalogue set exists; a refused catalogue file is reported,
// and so is a catalogue not set up (missing: the message, Windows-1250).
template <class Browser, class Set>
void OpenBrowser(TFMainWindow &w, Browser *&single, const char *missing)
{
    // single is a reference to WURS or WRTS, so the window created below is remembered there.
    const Set *set = nullptr;
    try {
        set = Set::GetInstance();
    } catch (const EQXException &e) {
        ShowToolMessage(&w, ToQString("Chyba"), ToQString(e.Message()), QMessageBox::Critical);
        return;
    }
    if (!set) {
        ShowToolMessage(&w, ToQString("Upozornění"_cz), ToQString(missing), QMessageBox::Information);
        return;
    }
    // A window that is already open is just shown again; it is not prepared anew and keeps its
    // item.
    if (!single) {
        std::unique_ptr<TQXDataClassObject> data = set->GetItemData(255, -1);
        if (!data)
            return;
        single = new Browser(std::move(data), &w);
        // Mode 0 with no list hides the add button, and the index -1 selects no node.
        single->Prepare(0, nullptr, -1);
        single->Register();
    }
    single->ShowWindow();
}

}  // namespace

// Each call builds a browser of its own, apart from the one in WURS. A result of 2 also stands for
// a refused catalogue file, reported in a message, and for a missing catalogue set or item, which
// gives no message.
int ShowUrsForList(TQXList &target, int32_t itemIndex)
{
    const TURS *urs = nullptr;
    try {
        urs = TURS::GetInstance();
    } catch (const EQXException &e) {
        ShowToolMessage(FMainWindow, ToQString("Chyba"), ToQString(e.Message()), QMessageBox::Critical);
        return 2;
    }
    std::unique_ptr<TQXDataClassObject> data = urs ? urs->GetItemData(255, -1) : nullptr;
    if (!data)
        return 2;
    auto *browser = new TFURS(std::move(data), FMainWindow);
    browser->Prepare(1, &target, itemIndex);
    // Blocks until the window is gone, so the reference to target stays good for as long as the
    // browser uses it. The browser frees itself and must not be deleted here.
    return browser->ShowModal();
}

// The handlers keep a reference to w, so the window must exist whenever one of them runs.
// Catalogues are not opened here but at the first use of a command.
void InstallCatalogueCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("DUrsClick"), [&w] {
        OpenBrowser<TFURS, TURS>(w, WURS,
                                 "Databáze dat THU ÚRS Praha není k dispozici: její data nejsou nastavena.\n"
                                 "Zadejte je v nabídce Volby - Nastavení, položka \"Adresář pro data ÚRS:\"."_cz);
    });
    w.SetHandler(QStringLiteral("DRtsClick"), [&w] {
        OpenBrowser<TFRTS, TRTS>(w, WRTS,
                                 "Databáze dat THU - RTS Brno není k dispozici: její data nejsou nastavena.\n"
                                 "Zadejte je v nabídce Volby - Nastavení, položka \"Adresář pro data RTS:\"."_cz);
    });
}
