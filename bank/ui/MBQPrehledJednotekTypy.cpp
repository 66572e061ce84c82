/*
 * Shows a modal dialog in which one unit type is priced from a sheet of comparable offers. An
 * edited cell first recomputes its own row, then the average over all rows, and the result is
 * reloaded into the disabled edit at the bottom. Both variants share one class; the garage flag
 * drops the columns for area and unit price and switches captions and calculation. The caller
 * hands over the type row before the form is created, and the results stay in that row after the
 * dialog closes.
 */
#include "MBQPrehledJednotekTypy.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "DevelopOverviewEdit.h"
#include "MarketSheets.h"
#include "QXButton.h"
#include "QXDataObject.h"
#include "QXDialogs.h"
#include "QXDoubleEdit.h"
#include "QXList.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "SheetColumns.h"

#include <QLabel>

#include <string>


TFBQPrehledJednotekTypy::TFBQPrehledJednotekTypy(QWidget *parent, bool garages)
    : TQXForm(parent), FGarages(garages)
{
    setObjectName(QString::fromLatin1(garages ? "FBQPrehledJednotekTypyGarazi" : "FBQPrehledJednotekTypyNebytu"));
    setWindowTitle(ToQString(garages ? "Stanovení ceny garáží"_cz : "Stanovení ceny nebytových jednotek"_cz));
    BankLabel(this, "Srovnávací nemovitosti:"_cz, 8, 8, 300, true);
    JednotkySheet = new TQXSheet(this, "Jednotky");
    JednotkySheet->setObjectName(QStringLiteral("JednotkySheet"));
    JednotkySheet->move(8, 30);
    AddColumns(JednotkySheet, {{"Lokalita", "Lokalita", "Lokalita", gctEdit, 160},
                               {"Dispozice", "Dispozice", "Dispozice", gctEdit, 110}});
    // Garages are priced per piece, not per square metre, so they have neither an area nor a unit
    // price column. Several AddColumns calls append in turn, which keeps the column order.
    if (!garages)
        AddColumns(JednotkySheet, {{"Plocha", "Plocha", "Plocha", gctEdit, 70}});
    AddColumns(JednotkySheet, {{"Cena", "Cena", "Cena", gctEdit, 100}});
    if (!garages)
        AddColumns(JednotkySheet, {{"JC", "JC", "JC", gctStatic, 80}});
    for (const char *k : {"K1", "K2", "K3", "K4", "K5", "K6", "K7"})
        AddColumns(JednotkySheet, {{k, k, k, gctEdit, 40}});
    AddColumns(JednotkySheet, {{"KC", "KC", "KC", gctStatic, 40},
                               {"UJC", "UJC", garages ? "UC" : "UJC", gctStatic, 100}});
    for (int i = 0; i < JednotkySheet->GetColCnt(); ++i) {
        const TQXString role = ColumnRole(JednotkySheet, i);
        // The two text columns keep their default alignment; all others are numbers.
        if (role == "Lokalita" || role == "Dispozice")
            continue;
        TGridColumn *c = Column(JednotkySheet, role.ToCharPtr());
        c->DblDecimalPlaces = 2;
        c->ContentAlignment = almRight;
    }
    // The form is made wide enough for all columns, each with one extra pixel, plus 40 for the
    // margins. With the widths above, the garage variant has 12 columns totalling 790, so 802 for
    // the sheet and 842 for the form.
    int sheetWidth = 0;
    for (int i = 0; i < JednotkySheet->GetColCnt(); ++i)
        sheetWidth += JednotkySheet->Columns()[i]->Width() + 1;
    resize(sheetWidth + 40, 420);
    JednotkySheet->Events().OnDataChanged = [this](TQXSheet *, int32_t row, int32_t col, const TQXString &) {
        JednotkySheetDataChanged(row, col);
    };
    JednotkySheet->Events().OnLineDeleted = [this](TQXSheet *, int32_t, TQXDataObject *) {
        // the divisor counts the comparables that remain
        if (Data) {
            ComputeBQTypeAverage(*Data);
            QXDoubleEdit1->ReloadValue();
        }
    };

    const int legendTop = 250;
    std::initializer_list<const char *> first = {"Legenda:",
                                                 garages ? "  UC .. upravená cena"_cz : "  JC ... jednotková cena"_cz,
                                                 "  K1 ... koeficient stavu (stáří, standard)"_cz,
                                                 "  K3 ... koeficient podlaží"_cz, "  K5 ... koeficient velikosti",
                                                 "  K7 ... koeficient zdroje nabídky"_cz};
    int y = legendTop;
    for (const char *line : first) {
        BankLabel(this, line, 8, y, 320);
        y += 18;
    }
    std::initializer_list<const char *> second = {"K2 ... koeficient typu stavby", "K4 ... koeficient orientace",
                                                  "K6 ... koeficient lokality", "KC ... celkový koeficient"_cz,
                                                  "UJC .. upravená jednotková cena"_cz};
    // The second legend column starts one line lower, at 268, level with the first entry under the
    // heading.
    y = legendTop + 18;
    size_t n = 0;
    for (const char *line : second) {
        // Garages leave out the fifth and last entry, since their final price is already explained
        // as UC in the first column. The counter advances only for garages, so the other variant
        // shows all five.
        if (garages && ++n == second.size())
            break;
        BankLabel(this, line, 340, y, 320);
        y += 18;
    }
    BankLabel(this, garages ? "Průměrná cena:"_cz : "Průměrná jednotková cena:"_cz, 8, 372, 190, true);
    // The field is disabled because its value is computed; it changes only through ReloadValue()
    // after a new average.
    QXDoubleEdit1 = new TQXDoubleEdit(this, "UJC");
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 2;
    QXDoubleEdit1->setEnabled(false);
    QXDoubleEdit1->setGeometry(200, 370, 120, 20);
    BankLabel(this, garages ? "Kč/ks"_cz : "Kč/m2"_cz, 326, 372, 60);
    // The position depends on width(), so the button has to come after resize(): at 842 it starts
    // at 734 and ends 8 pixels from the right edge.
    QXButton1 = MarketButton(this, "QXButton1", "Ok", width() - 108, 368, 100);
    QXButton1->OnClick = [this](TQXButton *) { done(mrOk); };
}

void TFBQPrehledJednotekTypy::JednotkySheetDataChanged(int32_t row, int32_t col)
{
    TQXDataObject *comparable = JednotkySheet->GetRowDataObject(row);
    const TQXString role = ColumnRole(JednotkySheet, col);
    // Location and layout texts do not enter the price, so editing them triggers no calculation.
    if (comparable == nullptr || Data == nullptr || role == "Lokalita" || role == "Dispozice")
        return;
    ComputeBQTypeComparable(*comparable, FGarages);
    JednotkySheet->RepaintLine(row);
    // The average comes after the row's own figures, which it builds on; reversed, it would lag
    // one edit behind.
    ComputeBQTypeAverage(*Data);
    QXDoubleEdit1->ReloadValue();
}

void ShowBQUnitTypePriceDialog(QWidget *parent, TQXDataObject &type, bool garages)
{
    // The data is set for the form created next, so this call must directly precede CreateForm.
    // The cast below only gives both branches of the conditional a common pointer type.
    SetNextFormData(&type, nullptr);
    std::unique_ptr<TFBQPrehledJednotekTypy> dialog(
        garages ? static_cast<TFBQPrehledJednotekTypy *>(CreateForm<TFBQPrehledJednotekTypyGarazi>(parent))
                : CreateForm<TFBQPrehledJednotekTypyNebytu>(parent));
    Dialogs().RunModal(*dialog);
}
