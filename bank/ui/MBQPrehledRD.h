// The page "Přehled RD a pozemků" of a bank document on a development: the house types, the
// houses and the parcels, the parcels taken from the property identification and the
// valuation objects rebuilt per house type. The logic is bank/DevelopOverviewEdit.h.
#pragma once

#include "RPFrame.h"
#include "SelItems.h"

#include <cstdint>

class TQXButton;
class TQXPageControl;
class TQXSheet;

class TFBQPrehledRD : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQPrehledRD(QWidget *owner);

    void UpdateFrame(int32_t, int32_t) override {}

    // "Aktualizovat ocenění": after the question, three valuation objects per house type.
    void QXButton3Click();
    // "Převzít údaje z identifikace nemovitosti": the marked parcels appended.
    void QXButton4Click();

    TQXPageControl *QXPageControl1;
    TQXSheet *TypyRD, *Domy, *Pozemky;
    TQXButton *QXButton3, *QXButton4;

private:
    TSelItems FTypes, FHouses;
};

// The page creator of key 22.
TQXComponent *CreateBQPrehledRDPage(TQXComponent *owner, TQXComponent *parent);
