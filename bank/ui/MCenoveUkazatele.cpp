#include "MCenoveUkazatele.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "PriceIndicators.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "ValmeroMain.h"

#include <QLabel>

namespace {

constexpr int kIndicatorCaption = 400;
constexpr int kIndicatorRow = 24;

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
    resize(720, 8 * kIndicatorRow + 12);
    BankLabel(this, "Cenové ukazatele"_cz, 8, 2, 300, true);
    int y = kIndicatorRow + 2;
    BankLabel(this, "Hodnota garáží, garážových a parkovacích stání:"_cz, 8, y, kIndicatorCaption - 8);
    GaragesEdit = IndicatorAmount(this, "JCZP Garaze", kIndicatorCaption, y, 120, "Kč"_cz);
    y += kIndicatorRow;
    WorksRow = new QWidget(this);
    WorksRow->setGeometry(0, y, 720, kIndicatorRow);
    BankLabel(WorksRow, "Podíl venkovních úprav a ostatních staveb na obvyklé ceně:"_cz, 8, 0, kIndicatorCaption - 8);
    WorksEdit = IndicatorAmount(WorksRow, "JCZP Venkovni upravy", kIndicatorCaption, 0, 120, "Kč"_cz);
    RateEdit = IndicatorAmount(WorksRow, "JCZP Venkovni upravy sazba", kIndicatorCaption + 160, 0, 60, "%", 2);
    y += kIndicatorRow;
    LandCaption = BankLabel(this, "Obvyklá cena pozemků:"_cz, 8, y, kIndicatorCaption - 8);
    LandEdit = IndicatorAmount(this, "JCZP Pozemky", kIndicatorCaption, y, 120, "Kč"_cz);
    y += kIndicatorRow;
    BankLabel(this, "Upravená obvyklá cena:"_cz, 8, y, kIndicatorCaption - 8, true);
    PriceEdit = IndicatorAmount(this, "JCZP Cena", kIndicatorCaption, y, 120, "Kč"_cz);
    y += kIndicatorRow;
    BankLabel(this, "Započitatelná plocha:"_cz, 8, y, kIndicatorCaption - 8);
    AreaEdit = IndicatorAmount(this, "JCZP Plocha", kIndicatorCaption, y, 120, "m2", 2);
    y += kIndicatorRow;
    BankLabel(this, "Jednotková cena započitatelné plochy:"_cz, 8, y, kIndicatorCaption - 8, true);
    UnitPriceEdit = IndicatorAmount(this, "JCZP Jednotkova cena", kIndicatorCaption, y, 120, "Kč/m2"_cz, 2);
    y += kIndicatorRow;
    Note = BankLabel(this, "(bez vlivu garáží, pozemků, ostatních staveb a venkovních úprav)"_cz, 8, y - 4, 500);
    for (TQXDoubleEdit *e : {PriceEdit, AreaEdit, UnitPriceEdit}) {
        e->ReadOnly = true;
        e->setReadOnly(true);
    }
    for (TQXDoubleEdit *e : {GaragesEdit, WorksEdit, LandEdit, AreaEdit})
        e->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
            if (!fromLoad)
                Recompute();
        };
    RateEdit->OnChangeData = [this](TQXDoubleEdit *, double, bool fromLoad) {
        TQXDataObject *d = GetData();
        if (fromLoad || d == nullptr || !ApplyOutdoorWorksRate(*d))
            return;
        WorksEdit->ReloadValue();
        Recompute();
    };
}

void TFCenoveUkazatele::SetMode(bool units)
{
    UnitsMode = units;
    WorksRow->setVisible(!units);
    Note->setVisible(!units);
    LandCaption->setText(ToQString(units ? "Obvyklá cena předzahrádek:"_cz : "Obvyklá cena pozemků:"_cz));
    LandEdit->setEnabled(units);
    TQXReview *review = GetOwnerReview(this);
    TQXDataObject *d = GetData();
    if (review == nullptr || d == nullptr)
        return;
    GatherPriceIndicatorInputs(review, *d, units);
    Recompute();
    for (TQXDoubleEdit *e : {GaragesEdit, LandEdit, AreaEdit})
        e->ReloadValue();
}

void TFCenoveUkazatele::Recompute()
{
    TQXDataObject *d = GetData();
    if (d == nullptr)
        return;
    ComputePriceIndicators(GetOwnerReview(this), *d, UnitsMode);
    for (TQXDoubleEdit *e : {WorksEdit, LandEdit, PriceEdit, AreaEdit, UnitPriceEdit})
        e->ReloadValue();
}
