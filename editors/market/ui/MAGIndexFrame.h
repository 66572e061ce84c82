// The price-adjustment coefficient sub-frames of the land methods: TFAGIndexFrame with the
// general coefficients, TFAGJTCIndexFrame with those of the comparison with comparable parcels.
// Embedded inline (no Hint), they edit "K_Idx", "K_Dbl" and "K_Str" (seven elements each) of the
// data object of the frame or window embedding them, and have no events of their own.
#pragma once

#include "RPFrame.h"

#include <array>

class TQXDoubleEdit;
class TQXGroupBox;
class TQXRadioButton;
class TQXStringEdit;

class TFAGCoefficientFrame : public TQXFrame {
    Q_OBJECT
public:
    // The groups stand in one column, B to H, or in two (B, C, D left; G, E, F right; H below).
    void SetTwoColumns(bool two);
    // The highest own value of H, the market correction (1 unless the embedding says otherwise).
    void SetMarketCorrectionMax(double max);

    std::array<TQXGroupBox *, 7> Groups{};
    std::array<TQXRadioButton *, 7> OwnButtons{};
    std::array<TQXStringEdit *, 7> OwnTexts{};
    std::array<TQXDoubleEdit *, 7> OwnValues{};

protected:
    TFAGCoefficientFrame(QWidget *owner, bool comparable);

private:
    void Arrange();
    bool FTwoColumns = false;
};

class TFAGIndexFrame : public TFAGCoefficientFrame {
    Q_OBJECT
public:
    explicit TFAGIndexFrame(QWidget *owner);
};

class TFAGJTCIndexFrame : public TFAGCoefficientFrame {
    Q_OBJECT
public:
    explicit TFAGJTCIndexFrame(QWidget *owner);
};
