/*
 * Lays out a column of price indicators whose edits are tied by item name to the frame's data
 * object. A user's change runs Recompute(), which has ComputePriceIndicators work on that object
 * and then reloads the edits showing results. The outdoor works amount and its rate depend on each
 * other, so their handlers adjust the partner first. SetMode() switches between the two layouts by
 * hiding rows and closing the gaps.
 */
#include "MCenoveUkazatele.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "PriceIndicators.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "FrameContext.h"

#include <QLabel>

namespace {

constexpr int kIndicatorCaption = 400;
constexpr int kIndicatorRow = 24;

// The unit label starts 4 pixels after the edit: x 400 and width 120 put it at 524.
TQXDoubleEdit *IndicatorAmount(QWidget *parent, const char *item, int x, int y, int width, const char *unit, int decimals = 0)
{
    auto *edit = new TQXDoubleEdit(parent, item);
    edit->setObjectName(ToQString(item));
    edit->DecimalPlaces = decimals;
    edit->setGeometry(x, y, width, 20);
    BankLabel(parent, unit, x + width + 4, y, 40);
    return edit;
}

}  // namespace

TFCenoveUkazatele::TFCenoveUkazatele(QWidget *owner, QWidget *parent) : TQXFrame(owner, parent)
{
    setObjectName(QStringLiteral("FCenoveUkazatele"));
    // Rows enter FRows in the order of these calls, and Restack() stacks them in that order, so
    // moving a call moves the row on screen.
    const auto row = [this](int height = kIndicatorRow) {
        auto *w = new QWidget(this);
        w->resize(720, height);
        FRows.push_back(w);
        return w;
    };
    BankLabel(row(), "Cenové ukazatele"_cz, 8, 2, 300, true);
    QWidget *r = row();
    BankLabel(r, "Hodnota garáží, garážových a parkovacích stání:"_cz, 8, 0, kIndicatorCaption - 8);
    GaragesEdit = IndicatorAmount(r, "JCZP Garaze", kIndicatorCaption, 0, 120, "Kč"_cz);
    WorksRow = row();
    BankLabel(WorksRow, "Podíl venkovních úprav a ostatních staveb na obvyklé ceně:"_cz, 8, 0, kIndicatorCaption - 8);
    WorksEdit = IndicatorAmount(WorksRow, "JCZP Venkovni upravy", kIndicatorCaption, 0, 120, "Kč"_cz);
    RateEdit = IndicatorAmount(WorksRow, "JCZP Venkovni upravy sazba", kIndicatorCaption + 160, 0, 60, "%", 2);
    r = row();
    LandCaption = BankLabel(r, "Obvyklá cena pozemků:"_cz, 8, 0, kIndicatorCaption - 8);
    LandEdit = IndicatorAmount(r, "JCZP Pozemky", kIndicatorCaption, 0, 120, "Kč"_cz);
    r = row();
    BankLabel(r, "Upravená obvyklá cena:"_cz, 8, 0, kIndicatorCaption - 8, true);
    PriceEdit = IndicatorAmount(r, "JCZP Cena", kIndicatorCaption, 0, 120, "Kč"_cz);
    r = row();
    BankLabel(r, "Započitatelná plocha:"_cz, 8, 0, kIndicatorCaption - 8);
    AreaEdit = IndicatorAmount(r, "JCZP Plocha", kIndicatorCaption, 0, 120, "m2", 2);
    r = row();
    BankLabel(r, "Jednotková cena započitatelné plochy:"_cz, 8, 0, kIndicatorCaption - 8, true);
    UnitPriceEdit = IndicatorAmount(r, "JCZP Jednotkova cena", kIndicatorCaption, 0, 120, "Kč/m2"_cz, 2);
    Note = BankLabel(row(), "(bez vlivu garáží, pozemků, ostatních staveb a venkovních úprav)"_cz, 8, -4, 500);
    Restack();
    for (TQXDoubleEdit *e : {PriceEdit, AreaEdit, UnitPriceEdit}) {
        e->ReadOnly = true;
        e->setReadOnly(true);
    }
    // Values that arrive by loading must not start a calculation: Recompute() itself reloads
    // LandEdit and AreaEdit.
    for (TQXDoubleEdit *e : {GaragesEdit, LandEdit, AreaEdit})
        e->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
            if (!fromLoad)
                Recompute();
        };
    // a typed amount is the user's own: the rate it would otherwise be computed from goes
    WorksEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        TQXDataObject *d = GetData();
        if (fromLoad || d == nullptr)
            return;
        // The rate is cleared before Recompute(), so the calculation already finds it without a
        // value and the typed amount stands.
        d->SetDouble("JCZP Venkovni upravy sazba", NaNValue);
        RateEdit->ReloadValue();
        Recompute();
    };
    // The reverse direction: the rate is applied to the data object first, and when that reports
    // false the amount and the other indicators stay as they are.
    RateEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        TQXDataObject *d = GetData();
        if (fromLoad || d == nullptr || !ApplyOutdoorWorksRate(*d))
            return;
        WorksEdit->ReloadValue();
        Recompute();
    };
}

// Rows are hidden before Restack(), which skips hidden ones. The land row serves both modes under
// different captions and takes input only in units mode. Values are reloaded here, not
// recalculated.
void TFCenoveUkazatele::SetMode(bool units)
{
    UnitsMode = units;
    WorksRow->setVisible(!units);
    Note->parentWidget()->setVisible(!units);
    Restack();
    LandCaption->setText(ToQString(units ? "Obvyklá cena předzahrádek:"_cz : "Obvyklá cena pozemků:"_cz));
    LandEdit->setEnabled(units);
    for (TQXDoubleEdit *e : {GaragesEdit, WorksEdit, RateEdit, LandEdit, PriceEdit, AreaEdit, UnitPriceEdit})
        e->ReloadValue();
}

void TFCenoveUkazatele::Restack()
{
    int y = 0;
    // isHidden() tells only of rows hidden on purpose; isVisible() would be false for every row
    // while the frame itself is not shown, as in the constructor. All eight rows of 24 give a
    // height of 192 + 4 = 196; units mode hides two, which gives 148 and moves the land row from
    // 72 up to 48.
    for (QWidget *w : FRows)
        if (!w->isHidden()) {
            w->move(0, y);
            y += w->height();
        }
    resize(720, y + 4);
}

void TFCenoveUkazatele::Recompute()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    ComputePriceIndicators(FrameOwnerReview(this), *d, UnitsMode);
    // GaragesEdit and RateEdit are left out, as they hold input to the calculation.
    for (TQXDoubleEdit *e : {WorksEdit, LandEdit, PriceEdit, AreaEdit, UnitPriceEdit})
        e->ReloadValue();
}
