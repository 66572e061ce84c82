// TQuickValues: the key results of one method computation. Every compute callback of a method
// variant writes the fields it produces and sets their bits in Requested; the status bar shows
// the requested fields, the report recapitulation reads the intermediate prices. Nothing is
// cleared between computations: a field keeps what the last writer put there. A NaN field
// counts as "not available".
#pragma once

#include <cstdint>

// Bits of TQuickValues::Requested and ::Shown: the field each stands for.
enum : uint64_t {
    QV_ZC = 1ull << 0,             // "ZC = "
    QV_ZCU = 1ull << 1,            // "ZCU = "
    QV_OP = 1ull << 2,             // JM as built-up volume, "OP = " ... " m3"
    QV_OA = 1ull << 3,             // Opotrebeni as analytic wear
    QV_OL = 1ull << 4,             // Opotrebeni as linear wear
    QV_CC = 1ull << 5,             // "CC = "
    QV_K1 = 1ull << 6,
    QV_K2 = 1ull << 7,
    QV_K3 = 1ull << 8,
    QV_K4 = 1ull << 9,
    QV_K5 = 1ull << 10,
    QV_KI = 1ull << 11,
    QV_KP = 1ull << 12,
    QV_AM = 1ull << 13,            // Opotrebeni as amortisation
    QV_JC = 1ull << 14,
    QV_JM = 1ull << 15,            // JM as quantity of measure units
    QV_ROZESTAVENOST = 1ull << 16,
    QV_VH_STAVBY = 1ull << 17,     // with VHStavby_BS
    QV_VH_POZEMKU = 1ull << 18,
    QV_VH_CELKEM = 1ull << 19,     // with VHCelkem_BS
    QV_PH = 1ull << 20,            // with PH_BS
    QV_VYNOS = 1ull << 21,         // with Vynos_BS
    QV_OC = 1ull << 22,
    QV_ZP = 1ull << 23,
    QV_UP = 1ull << 24,
    QV_PRIJMY = 1ull << 25,
    QV_NAKLADY = 1ull << 26,
    QV_ZISK = 1ull << 27,
    QV_KAPITALIZACE = 1ull << 28,
    // bit 29 stands for nothing
    QV_HODNOTA_POZEMKU = 1ull << 30,
    QV_PLOCHA = 1ull << 31,
    QV_TOOL_PANELS = 7ull << 48,   // the status bar's tool panels (bits 48-50)
};

struct TQuickValues {
    uint8_t Count = 0;       // panels that fitted at the last layout (the status bar writes it)
    uint64_t Requested = 0;  // what the last computation produced
    uint64_t Shown = 0;      // panels that fitted (the status bar writes it)
    double JC = 0;           // unit price
    double ZC = 0;           // base price
    double ZCU = 0;          // adjusted base price
    double JM = 0;           // quantity of measure units (buildings: built-up volume)
    double ZP = 0;           // built-up area
    double Opotrebeni = 0;   // wear in per cent
    double Rozestavenost = 0;
    double CC = 0;           // total price of the object
    // The cost chain's intermediate prices; no bits.
    double CenaBezOpotrebeni = 0;
    double CenaBezUprav = 0;
    double CenaPoPamatce = 0;          // the cost computations finally overwrite it with CC
    double NakladovaCena = 0;          // CC / Kp
    double NakladovaBezOpotrebeni = 0; // CenaBezOpotrebeni / Kp
    double NakladovaBezUprav = 0;      // ZC x K5 x Ki, rounded to cents
    double K1 = 0, K2 = 0, K3 = 0, K4 = 0, K5 = 0;
    double Ki = 0;
    double Kp = 0;
    uint8_t ShowBS = 0;  // non-zero: the second-state ("_BS") values are valid
    double VHStavby = 0, VHStavby_BS = 0;
    double VHPozemku = 0;
    double VHCelkem = 0, VHCelkem_BS = 0;
    double PH = 0, PH_BS = 0;
    double Vynos = 0, Vynos_BS = 0;
    double OC = 0;  // usual price
    double UP = 0;  // usable area
    double Prijmy = 0;
    double Naklady = 0;
    double Zisk = 0;
    double Kapitalizace = 0;  // per cent
    double HodnotaPozemku = 0;
    double Plocha = 0;
};

// The one record of the live recalculation: zero-filled at start, alive for the whole process.
extern TQuickValues QuickValues;
