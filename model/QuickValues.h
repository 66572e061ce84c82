// TQuickValues: the status bar's quick values. Every compute callback of a method variant
// fills it beside the method's value; the status bar and the report functions read it.
#pragma once

#include <cstdint>

// Bits of TQuickValues::ValueMask: which values a computation provides.
enum : uint64_t {
    QV_BASE_UNIT_PRICE = 0x1,       // "ZC = "
    QV_ADJUSTED_UNIT_PRICE = 0x2,   // "ZCU = "
    QV_QUANTITY_OP = 0x4,           // "OP = " ... " m3"
    QV_WEAR_OA = 0x8,               // "OA = " ... " %"
    QV_WEAR_OL = 0x10,              // "OL = " ... " %"
    QV_PRICE = 0x20,                // "CC = "
    QV_K1 = 0x40,
    QV_K2 = 0x80,
    QV_K3 = 0x100,
    QV_K4 = 0x200,
    QV_K5 = 0x400,
    QV_KI = 0x800,
    QV_KP = 0x1000,
    QV_WEAR_AM = 0x2000,            // "AM = " ... " %"
    QV_UNIT_PRICE = 0x4000,         // "JC = "
    QV_QUANTITY_JM = 0x8000,        // "JM = "
    QV_COMPLETION = 0x10000,        // "Rozest. = " ... " %"
    QV_BUILT_UP_AREA = 0x800000,    // "ZP = " ... " m2"
};

struct TQuickValues {
    uint8_t Panels = 0;      // set by the status bar
    uint64_t ValueMask = 0;  // replaced when a computation starts, then OR-ed bit by bit
    uint64_t ShownMask = 0;  // set by the status bar
    double UnitPrice = 0;
    double BaseUnitPrice = 0;
    double AdjustedUnitPrice = 0;
    double Quantity = 0;
    double BuiltUpArea = 0;
    double Wear = 0;
    double Completion = 0;
    double Price = 0;
    double PriceBeforeWear = 0;
    double PriceWithoutAdjustments = 0;
    double PriceAfterMonument = 0;
    double PriceWithoutKp = 0;
    double CostPriceBeforeWear = 0;
    double CostPriceWithoutAdjustments = 0;
    double K1 = 0, K2 = 0, K3 = 0, K4 = 0, K5 = 0, Ki = 0, Kp = 0;
    uint8_t FutureState = 0;
    // Comparison and income approaches.
    double VHStavby = 0;    // "VH stav. = "
    double VHStavbyBS = 0;  // "VH stav. BS = "
    double VHPozemku = 0;   // "VH poz. = "
    double VHCelkem = 0;    // "VH celk. = "
    double PH = 0;          // "PH = "
    double Vynos = 0;       // "Vynos = "
    double OC = 0;          // "OC = "
    double UP = 0;          // "UP = "
};
