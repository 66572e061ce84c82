// What the price coefficient sub-frame shows: the layout of its panels after the host's
// UpdateFrame and after each of its three check boxes, by mode, correction level and decree.
#pragma once

#include <cstdint>

// The record's switches the layout reads.
struct TKPInputs {
    bool NoAutomaticKp = false;  // "No automaticky KP"
    bool IsAccessory = false;    // "Is prislusenstvi"
    bool IsCorrection = false;   // "Is korekce KP"
    bool HasMainObject = false;  // the document has an object with the record's "UID"
};

struct TKPLayoutState {
    int Mode = 0, Level = 0;
    bool Inflation = false;
    uint8_t D = 16;
    bool AccessoryPanel = true;  // QXPanel2
    bool KpPanel = true;         // QXPanel4
    bool KindPanel = true;       // QXPanel3, the building kinds
    bool KiPanel = true;
    bool BytyBox = true;         // "Byty"
    bool CorrectionPanel = true; // KorekceKPPanel
    bool CorrectionControls = true;
    bool InflationPanel = true;  // QXPanel5
    bool MainObjectName = true;  // "Koeficient KP se nyní přebírá od stavby:" and the name
    bool ManualAndKiCaption = false;  // caption "Stanovit koeficient Kp a Ki " instead of "... manuálně"
    double CorrectionMin = -10, CorrectionMax = 10;
};

// SetupLayout followed by the three check boxes' change events, in the frame's order.
void KPSetupLayout(TKPLayoutState &s, int mode, int level, bool inflation, uint8_t D, const TKPInputs &in);
// The single change events, for user clicks.
void KPAccessoryChanged(TKPLayoutState &s, const TKPInputs &in);
void KPManualChanged(TKPLayoutState &s, const TKPInputs &in);
void KPCorrectionChanged(TKPLayoutState &s, const TKPInputs &in);
