/*
 * Runs a page with three linked lists: house types, houses that refer to a type, and parcels that
 * refer to a house. The selection cells build their choices from the neighbouring list each time
 * they are asked, so edits on one tab show up on the next. New rows are initialised through one
 * shared handler that knows its list by name. Two buttons work on the whole review: one rebuilds
 * the valuation objects from these lists after a confirmation, the other takes parcels over from
 * the review's data.
 */
#include "MBQPrehledRD.h"

#include "Cp1250.h"
#include "DevelopOverviewEdit.h"
#include "MarketSheets.h"
#include "Posudek.h"
#include "QXButton.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXEditValues.h"
#include "QXList.h"
#include "QXMessageSink.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "SheetColumns.h"
#include "FrameContext.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A button below a sheet on a laid-out page.
TQXButton *PageButton(QVBoxLayout *page, const char *name, const char *text, int width)
{
    // The fixed-height row keeps the button at its given width; placed directly in the vertical
    // layout, it would be subject to the layout's own sizing.
    auto *row = new QWidget;
    row->setFixedHeight(30);
    TQXButton *button = MarketButton(row, name, text, 0, 3, width);
    page->addWidget(row);
    return button;
}

// Turns a list into selection choices, with "Index" as the stored value and "Nazev" as the shown
// text. Entries that are not data objects are skipped, and a null list yields just the end mark,
// which is a valid empty selection.
void FillChoices(TSelItems &items, TQXList *list)
{
    items = TSelItems();
    for (uint16_t i = 0; list && i < list->GetSize(); ++i)
        if (auto *row = dynamic_cast<TQXDataObject *>(list->GetItem(i)))
            items.Add(static_cast<int32_t>(row->GetDword("Index")), row->GetString("Nazev").ToCharPtr());
    items.AddEnd();
}

}  // namespace

TFBQPrehledRD::TFBQPrehledRD(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQPrehledRD"));
    resize(900, 600);
    QXPageControl1 = MarketPageControl(this);

    QVBoxLayout *types = MarketPage(QXPageControl1, "Typy rodinných domů"_cz);
    MarketCaption(types, "Typy rodinných domů"_cz);
    TypyRD = LaidOutSheet(types, "TypyRD", "TypyRD");
    AddColumns(TypyRD, {{"Nazev", "Nazev", "Název typu rodinného domu"_cz, gctEdit, 220},
                        {"Popis", "Popis", "Popis typu rodinného domu"_cz, gctEdit, 360},
                        {"DPH", "SazbaDPH", "Sazba DPH", gctEdit, 80}});
    QXButton3 = PageButton(types, "QXButton3", "Aktualizovat ocenění"_cz, 200);

    QVBoxLayout *houses = MarketPage(QXPageControl1, "Přehled rodinných domů"_cz);
    MarketCaption(houses, "Přehled rodinných domů"_cz);
    Domy = LaidOutSheet(houses, "Domy", "Domy");
    AddColumns(Domy, {{"Nazev", "Nazev", "Název rodinného domu"_cz, gctEdit, 200},
                      {"Popis", "Popis", "Popis", gctEdit, 300},
                      {"Typ", "Ref TypRD", "Typ rodinného domu"_cz, gctSelection, 200},
                      {"Rozestavenost", "Rozestavenost", "Rozestavěnost [%]"_cz, gctEdit, 120}});
    TGridColumn *done = Column(Domy, "Rozestavenost");
    done->DblDecimalPlaces = 1;
    done->ContentAlignment = almRight;

    QVBoxLayout *parcels = MarketPage(QXPageControl1, "Přehled pozemků"_cz);
    MarketCaption(parcels, "Seznam oceňovaných pozemků"_cz);
    Pozemky = LaidOutSheet(parcels, "Pozemky", "Pozemky");
    AddColumns(Pozemky, {{"PC", "PC", "Parcelní číslo"_cz, gctEdit, 120},
                         {"Popis", "Popis", "Popis", gctEdit, 300},
                         {"Stavba", "Ref Stavba", "Na pozemku stavba", gctSelection, 200},
                         {"Vymera", "Vymera", "Výměra [m2]"_cz, gctEdit, 100}});
    TGridColumn *area = Column(Pozemky, "Vymera");
    area->DblDecimalPlaces = 0;
    // An area may be left without a number, unlike the percentage in the houses sheet, where NaN
    // is not switched on.
    area->AllowedNaN = true;
    area->ContentAlignment = almRight;
    QXButton4 = PageButton(parcels, "QXButton4", "Převzít údaje z identifikace nemovitosti"_cz, 300);

    const std::pair<TQXSheet *, const char *> lists[] = {{TypyRD, "TypyRD"}, {Domy, "Domy"}, {Pozemky, "Pozemky"}};
    for (const auto &[sheet, list] : lists) {
        // A structured binding cannot be captured by a lambda in C++17, hence the copy. It points
        // to a string literal, so it stays valid for as long as the handler exists.
        const char *name = list;
        sheet->Events().OnLineInserted = [this, name](TQXSheet *s, TQXDataObject *line, TQXDataObject *, int32_t) {
            if (TQXDataObject *develop = GetData(); develop && line) {
                // The list name tells the initialisation which kind of row it gets, and the whole
                // object is passed along with the new line.
                InitNewBQDevelopRow(*develop, name, *line);
                s->Refresh();
            }
        };
    }
    // The houses sheet has a single selection column, so the role needs no test; the same holds
    // for the parcels sheet below. FTypes and FHouses are members because the sheet keeps using
    // the pointer after the handler returns.
    Domy->Events().OnSelectionSetParams = [this](TQXSheet *s, int32_t, int32_t col, const TQXString &,
                                                 const SelItem *&table) {
        PrepareSelectionEditor(s, col);
        FillChoices(FTypes, GetData() ? GetData()->GetList("TypyRD") : nullptr);
        table = FTypes.Data();
    };
    Pozemky->Events().OnSelectionSetParams = [this](TQXSheet *s, int32_t, int32_t col, const TQXString &,
                                                    const SelItem *&table) {
        PrepareSelectionEditor(s, col);
        FillChoices(FHouses, GetData() ? GetData()->GetList("Domy") : nullptr);
        table = FHouses.Data();
    };
    // a rate outside 0 to 100 % would divide by zero in the prices without VAT (-100)
    TypyRD->OnValidateField = [this](TQXWinControl *, int32_t col, int32_t, const void *value, const TQXString &,
                                     TQXString &message, bool &result) {
        // A cell that passes no value is let through; only an actual number is checked.
        if (ColumnRole(TypyRD, col) == "DPH" && value && !IsBQVatRate(*static_cast<const double *>(value))) {
            message = DoubleLimitMessage(*static_cast<const double *>(value), 0, 100, 0);
            result = false;
        }
    };
    QXButton3->OnClick = [this](TQXButton *) { QXButton3Click(); };
    QXButton4->OnClick = [this](TQXButton *) { QXButton4Click(); };
}

void TFBQPrehledRD::QXButton3Click()
{
    TQXReview *review = FrameOwnerReview(this);
    TQXDataObject *develop = GetData();
    if (review == nullptr || develop == nullptr)
        return;
    // The rebuild may delete values entered further on, as the message warns, so anything but OK
    // leaves the data untouched.
    if (QXMessageBox("Tato akce připraví zbytek ocenění pro ocenění tohoto souboru RD a pozemků. Pokud jsou dále "
                     "vyplněny některé hodnoty, múže dojít k jejich smazání."_cz,
                     "Upozornění"_cz, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // A change is announced only when the rebuild reports one.
    if (RebuildBQDevelopObjects(*review, *develop))
        CallHook(&TQXConfig::DataChangedHook, this);
}

void TFBQPrehledRD::QXButton4Click()
{
    TQXReview *review = FrameOwnerReview(this);
    TQXDataObject *develop = GetData();
    if (review == nullptr || develop == nullptr)
        return;
    // Zero parcels taken means nothing changed, so the sheet is not reloaded and no change is
    // announced.
    if (TakeBQDevelopParcels(review->Data, *develop) == 0)
        return;
    Pozemky->GetData();
    CallHook(&TQXConfig::DataChangedHook, this);
}

// Creates the page and adapts its houses sheet to the kind of construction stored in the review.
// Without a review the column stays visible.
TQXComponent *CreateBQPrehledRDPage(TQXComponent *owner, TQXComponent *parent)
{
    auto *page = CreateFrame<TFBQPrehledRD>(dynamic_cast<QWidget *>(owner));
    page->setParent(dynamic_cast<QWidget *>(parent));
    // only the existing state is valued: no degree of completion
    if (TQXReview *review = FrameOwnerReview(page); review && review->Data.GetDword("Typ stavby") == 0) {
        Column(page->Domy, "Rozestavenost")->Visible = false;
        // The column is hidden after the constructor has already built the sheet, so the sheet is
        // recreated to take the new visibility into account.
        page->Domy->RecreateSheet();
    }
    return page;
}
