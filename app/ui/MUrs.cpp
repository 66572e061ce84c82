// The URS price-catalogue browser and the main window's catalogue commands.
#include "MUrs.h"

#include "Cp1250.h"
#include "MMainWindow.h"
#include "MSmallDialogs.h"
#include "QXAppStatus.h"
#include "QXDataObject.h"
#include "QXException.h"
#include "QXFormat.h"
#include "QXList.h"
#include "QXQt.h"
#include "ThuItem.h"
#include "ThuUrs.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

// Shows one catalogue item at a time, held in FData, and lets the user pick another, change its
// indexes and add a copy to a list. A choice in the catalogue box refills the tree. A choice in
// the tree runs ShowItem, which loads the item into FData; ShowValues then copies FData to the
// widgets, and Recompute copies the four adjustment boxes back and works out the price. FFilling
// keeps these two directions apart. Prepare must follow construction, since it fills the catalogue
// box and the tree. WURS points to the window opened by the DUrsClick command until the destructor
// clears it.
TFURS *WURS = nullptr;
std::function<bool(QWidget *, const QString &, const QString &)> AskCatalogueQuestion =
    [](QWidget *parent, const QString &caption, const QString &text) {
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

// The costs are a surcharge in per cent: a unit price of 1000 with indexes 1.1 and 0.9 and costs
// of 5 gives 1000 * 1.1 * 0.9 * 105 * 0.01 = 1039.5. Costs of 0 add nothing, while an index of 0
// makes the price 0.
double UrsAdjustedPrice(double unitPrice, double priceIndex, double positionIndex, double secondaryCosts)
{
    return unitPrice * priceIndex * positionIndex * (secondaryCosts + 100) * 0.01;
}

// The size counts, not the sign: -2 is shown, 0.0009 is hidden.
bool UrsQuantityShown(double quantity) { return std::fabs(quantity) >= 0.001; }

namespace {

QString Cz(const char *cp1250) { return ToQString(cp1250); }

QDoubleSpinBox *Number(int decimals, bool readOnly, double max = 1e12)
{
    auto *box = new QDoubleSpinBox;
    // The Czech locale makes the box show and read a decimal comma.
    box->setLocale(QLocale(QLocale::Czech));
    box->setDecimals(decimals);
    // Without a range of its own a spin box stops at 99.99 and would cut larger prices.
    box->setRange(-max, max);
    box->setReadOnly(readOnly);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// The argument types pick the overload: Number(2, false) makes a box, Number(share, 4) a text.
QString Number(double value, int decimals) { return ToQString(FormatFloat(value, decimals)); }

// The tree of a selection table: group begins open a node, group ends close it; the item's
// number is kept with its node (-1 for a group).
void FillSelTree(QTreeWidget *tree, const SelItem *items)
{
    tree->clear();
    std::vector<QTreeWidgetItem *> open;
    for (const SelItem *s = items; s && s->id != SEL_TABLE_END; ++s) {
        // Group begin A, item 5, group end, item 7 gives node A with child 5, and 7 beside A at
        // the top level. A group end with no open group is ignored.
        if (s->id == SEL_GROUP_END) {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        auto *node = open.empty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(open.back());
        node->setText(0, ToQString(s->text ? s->text : ""));
        node->setData(0, Qt::UserRole, s->id == SEL_GROUP_BEGIN ? -1 : s->id);
        if (s->id == SEL_GROUP_BEGIN)
            open.push_back(node);
    }
}

}  // namespace

TFURS::TFURS(std::unique_ptr<TQXDataClassObject> data, QWidget *parent)
    : QWidget(parent, Qt::Window), FData(std::move(data))
{
    // Closing deletes the window, so pointers to it, WURS among them, must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Cz("Databáze dat THU - ÚRS Praha"_cz));
    CatalogueBox = new QComboBox;
    Tree = new QTreeWidget;
    Tree->setHeaderHidden(true);
    auto *left = new QWidget;
    auto *leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    leftBox->addWidget(CatalogueBox);
    leftBox->addWidget(Tree, 1);

    auto *right = new QWidget;
    auto *grid = new QGridLayout(right);
    grid->setContentsMargins(0, 0, 0, 0);
    NameLabel = new QLabel;
    JksoLabel = new QLabel;
    NameLabel->setWordWrap(true);
    grid->addWidget(new QLabel(Cz("Název:"_cz)), 0, 0);
    grid->addWidget(NameLabel, 0, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("JKSO:")), 1, 0);
    grid->addWidget(JksoLabel, 1, 1, 1, 4);
    Description = new QPlainTextEdit;
    Description->setReadOnly(true);
    Description->setMaximumHeight(60);
    grid->addWidget(Description, 2, 0, 1, 5);
    for (int k = 0; k < 6; ++k) {
        QuantityLabel[k] = new QLabel;
        Quantity[k] = Number(2, false);
        QuantityUnit[k] = new QLabel;
        PriceLabel[k] = new QLabel;
        UnitPrice[k] = Number(2, true);
        grid->addWidget(QuantityLabel[k], 3 + k, 0);
        grid->addWidget(Quantity[k], 3 + k, 1);
        grid->addWidget(QuantityUnit[k], 3 + k, 2);
        grid->addWidget(PriceLabel[k], 3 + k, 3);
        grid->addWidget(UnitPrice[k], 3 + k, 4);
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
    // The six quantity rows take grid rows 3 to 8, so the adjustments take 9 to 12, the adjusted
    // price 13 and the element table 14. Another quantity row would have to move this start.
    int row = 9;
    for (const auto &a : adjust) {
        grid->addWidget(new QLabel(Cz(a.Caption)), row, 0, 1, 2);
        grid->addWidget(a.Box, row, 3, 1, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(a.Unit)), row, 4);
        // Weight is connected too: it does not enter the price, but Recompute is what writes it to
        // FData.
        connect(a.Box, &QDoubleSpinBox::valueChanged, this, [this] { Recompute(); });
        ++row;
    }
    grid->addWidget(AdjustedUnit, row, 0, 1, 3);
    grid->addWidget(AdjustedPrice, row, 3);
    Elements = new QTableWidget(THU_ELEMENT_COUNT, 5);
    Elements->setHorizontalHeaderLabels({Cz("Objemové podíly"_cz), QString(), QString(), QString(), QString()});
    Elements->verticalHeader()->hide();
    Elements->verticalHeader()->setDefaultSectionSize(20);
    Elements->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Elements->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 5; ++c)
        Elements->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    for (int e = 0; e < THU_ELEMENT_COUNT; ++e) {
        Elements->setItem(e, 0, new QTableWidgetItem(ToQString(GetThuElementName(e))));
        Elements->setItem(e, 2, new QTableWidgetItem(QStringLiteral("%")));
        Elements->setItem(e, 4, new QTableWidgetItem(Cz("Kč"_cz)));
        // These cells need their items now, because ShowValues calls setText on them without a
        // null check.
        for (int c : {1, 3}) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Elements->setItem(e, c, item);
        }
    }
    grid->addWidget(Elements, row + 1, 0, 1, 5);
    grid->setRowStretch(row + 1, 1);

    auto *splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    AddButton = new QPushButton(Cz("Přidat nemovitost do seznamu porovnatelných nemovitostí"_cz));
    CloseButton = new QPushButton(Cz("Uzavřít databázi"_cz));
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

    // The activated signal comes only from the user's choice, so filling the box in Prepare does
    // not run this. ROCNIK is set first because FillTree and ShowValues read it; the other values
    // of FData stay until a node is picked.
    connect(CatalogueBox, &QComboBox::activated, this, [this](int index) {
        FData->SetByte("ROCNIK", static_cast<uint8_t>(CatalogueBox->itemData(index).toInt()));
        FillTree();
        ShowValues();
    });
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (node)
            ShowItem(node->data(0, Qt::UserRole).toInt());
    });
    connect(AddButton, &QPushButton::clicked, this, [this] {
        if (!FTarget)
            return;
        // The list gets a copy, because FData goes on changing with each item picked afterwards.
        auto *copy = new TQXDataClassObject(&DC_THU_ITEM);
        copy->Assign(FData.get());
        FTarget->Insert(copy);
        if (!AskCatalogueQuestion(this, Cz("Zpráva - dotaz"_cz),
                                  Cz("Nemovitost byla přidána do seznamu porovnatelných nemovitostí.\n"
                                     "Chcete přidat další nemovitost ze seznamu URS Praha?"_cz)))
            close();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
}

TFURS::~TFURS()
{
    // Another TFURS may be destroyed while WURS points elsewhere, so only its own window clears
    // it.
    if (WURS == this)
        WURS = nullptr;
    if (FMainWindow)
        FMainWindow->ValApplication().DeletePopupWnd(this);
}

TQXString TFURS::GetCaption() const { return FromQString(windowTitle()); }
void TFURS::SetCaption(const TQXString &caption) { setWindowTitle(ToQString(caption)); }

void TFURS::ShowWindow()
{
    // On a window already open show() changes nothing; the two calls after it bring it to the
    // front.
    show();
    raise();
    activateWindow();
}

// The target is kept as a plain pointer and not owned, so it must outlive its use by the add
// button. The order of steps matters: the tree is filled for the catalogue in FData, and only then
// can the item be looked up in it.
void TFURS::Prepare(int mode, TQXList *target, int32_t itemIndex)
{
    FMode = mode;
    FTarget = target;
    AddButton->setVisible(mode == 1);
    CatalogueBox->clear();
    if (const TURS *urs = TURS::GetInstance())
        if (const auto items = urs->GetCatalogueSelItems())
            for (const SelItem *s = items.get(); s->id != SEL_TABLE_END; ++s)
                CatalogueBox->addItem(ToQString(s->text), s->id);
    // When the box offers no entry for ROCNIK, findData gives -1 and the box shows no choice.
    CatalogueBox->setCurrentIndex(CatalogueBox->findData(FData->GetByte("ROCNIK")));
    FillTree();
    // Disabling stops the user only; the selection made from code below still works.
    Tree->setEnabled(mode != 2);
    CatalogueBox->setEnabled(mode != 2);
    // Index 0 is a real item and -1 asks for none. Group nodes carry -1, so they can never match
    // here.
    if (itemIndex >= 0)
        for (QTreeWidgetItemIterator it(Tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == itemIndex) {
                // This fires currentItemChanged, so ShowItem loads the catalogue's item into
                // FData.
                Tree->setCurrentItem(*it);
                Tree->scrollToItem(*it);
                break;
            }
    // Needed when no node was selected above, as then nothing else has filled the widgets from
    // FData.
    ShowValues();
}

void TFURS::FillTree()
{
    // Rebuilding the tree can change its current node; unblocked, that signal could run ShowItem
    // and overwrite FData.
    const QSignalBlocker quiet(Tree);
    const TURS *urs = TURS::GetInstance();
    // The table from GetJksoTree is a temporary that lives until the end of this statement, so
    // FillSelTree must leave no pointer to it in the nodes. Without a TURS the tree is just
    // emptied.
    FillSelTree(Tree, urs ? urs->GetJksoTree(FData->GetByte("ROCNIK")).get() : nullptr);
}

void TFURS::ShowItem(int32_t index)
{
    const TURS *urs = TURS::GetInstance();
    if (index < 0 || !urs)
        return;
    const std::unique_ptr<TQXDataClassObject> item = urs->GetItemData(FData->GetByte("ROCNIK"), index);
    // When the catalogue yields no item, FData and the values on show stay as they were.
    if (!item)
        return;
    FData->Assign(item.get());
    ShowValues();
}

void TFURS::ShowValues()
{
    // Each setValue below can fire Recompute. Without this flag, setting PriceIndex would write
    // the former item's PositionIndex into P INDEX before it is read here.
    FFilling = true;
    TQXDataObject &d = *FData;
    const TURS *urs = TURS::GetInstance();
    const uint8_t catalogue = d.GetByte("ROCNIK");
    NameLabel->setText(ToQString(d.GetString("NAZEV")));
    JksoLabel->setText(ToQString(d.GetString("JKSO")));
    Description->setPlainText(ToQString(d.GetString("POPIS")));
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
        // Recompute works from slot 0 of JC, so the adjusted price is labelled like the first unit
        // price.
        if (k == 0)
            AdjustedUnit->setText(PriceLabel[0]->text());
    }
    PriceIndex->setValue(d.GetDouble("C INDEX"));
    PositionIndex->setValue(d.GetDouble("P INDEX"));
    SecondaryCosts->setValue(d.GetDouble("VRN"));
    Weight->setValue(d.GetDouble("VAHA"));
    // The total is kept as a double, so a sum beyond the 32-bit range does not wrap.
    double shares = 0, total = 0;
    for (int e = 0; e < THU_ELEMENT_COUNT; ++e) {
        const auto slot = static_cast<uint16_t>(e);
        const double share = d.GetDouble("OP", slot);
        const double price = d.GetDword("PC", slot);
        shares += share;
        total += price;
        Elements->item(e, 1)->setText(Number(share, 4));
        Elements->item(e, 3)->setText(Number(price, 0));
    }
    StatusCatalogue->setText(urs ? ToQString(urs->GetCatalogueName(catalogue)) : QString());
    StatusShares->setText(Cz(" Součet objemových podílů: "_cz) + ToQString(FormatGeneral(shares, 5)).replace(QLatin1Char('.'), QLatin1Char(',')) +
                          QStringLiteral(" %"));
    StatusTotal->setText(Cz(" Celková cena: "_cz) + Number(total, 0) + Cz(" Kč"_cz));
    // The flag must be cleared before Recompute, which would otherwise return at once and leave
    // the former item's adjusted price.
    FFilling = false;
    Recompute();
}

void TFURS::Recompute()
{
    if (FFilling)
        return;
    TQXDataObject &d = *FData;
    // The boxes hold rounded values: an index of 1.2346 in a box of three decimals is stored back
    // as 1.235. As ShowValues ends here, this happens on display too, not only after typing.
    d.SetDouble("C INDEX", PriceIndex->value());
    d.SetDouble("P INDEX", PositionIndex->value());
    d.SetDouble("VRN", SecondaryCosts->value());
    d.SetDouble("VAHA", Weight->value());
    // The unit price comes from FData and not from UnitPrice[0], which ShowValues leaves unset
    // when the first quantity row is hidden.
    const double price = UrsAdjustedPrice(d.GetDouble("JC", 0), d.GetDouble("C INDEX"), d.GetDouble("P INDEX"), d.GetDouble("VRN"));
    d.SetDouble("U CENA", price);
    AdjustedPrice->setValue(price);
}

void InstallCatalogueCommands(TFMainWindow &w)
{
    w.SetHandler(QStringLiteral("DUrsClick"), [&w] {
        const TURS *urs = nullptr;
        // An EQXException from getting the catalogues ends the command with its message, before
        // any window is made.
        try {
            urs = TURS::GetInstance();
        } catch (const EQXException &e) {
            ShowToolMessage(&w, Cz("Chyba"), ToQString(e.Message()), QMessageBox::Critical);
            return;
        }
        if (!urs)
            return;
        // One browser serves all clicks: while it is open, the command only brings it to the front
        // with its current item.
        if (!WURS) {
            std::unique_ptr<TQXDataClassObject> data = urs->GetItemData(255, -1);
            if (!data)
                return;
            WURS = new TFURS(std::move(data), &w);
            // Mode 0 without a target hides the add button, and -1 selects no item.
            WURS->Prepare(0, nullptr, -1);
            // The destructor undoes this with DeletePopupWnd.
            w.ValApplication().InsertPopupWnd(WURS);
            w.ValApplication().ChangeActiveWnd(WURS);
        }
        WURS->ShowWindow();
    });
}
