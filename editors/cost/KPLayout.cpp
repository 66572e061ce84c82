// Panel layout of the price coefficient sub-frame.
#include "KPLayout.h"

#include "Vyhlaska.h"

void KPSetupLayout(TKPLayoutState &s, int mode, int level, bool inflation, uint8_t D, const TKPInputs &in)
{
    // The handlers called at the end read mode, level and edition from the state, so these are
    // stored first.
    s.Mode = mode;
    s.Level = level;
    s.Inflation = inflation;
    s.D = D;
    if (!inflation)
        s.InflationPanel = false;
    if (mode == 5 || mode == 6) {
        s.AccessoryPanel = false;
        s.InflationPanel = false;
        s.ManualAndKiCaption = true;
    } else {
        if (inflation)
            s.InflationPanel = true;
        s.ManualAndKiCaption = false;
        s.AccessoryPanel = mode == 100 && IsVyhlaskaAtLeast(D, 11);
    }
    if (level == 0)
        s.CorrectionPanel = false;
    else if (level >= 1 && level <= 4) {
        // Levels 1 to 4 give symmetric ranges of 10, 15, 20 and 25; level 3, for example, allows
        // -20 to 20. Any other level leaves the previous range in place.
        s.CorrectionMax = 5.0 + 5.0 * level;
        s.CorrectionMin = -s.CorrectionMax;
    }
    // The order matters in mode 100: KPManualChanged overwrites the KpPanel and CorrectionPanel
    // values that KPAccessoryChanged has just set.
    KPAccessoryChanged(s, in);
    KPManualChanged(s, in);
    KPCorrectionChanged(s, in);
}

void KPAccessoryChanged(TKPLayoutState &s, const TKPInputs &in)
{
    if (s.Mode != 100)
        return;
    if (in.IsAccessory && IsVyhlaskaAtLeast(s.D, 11)) {
        s.KpPanel = true;
        s.CorrectionPanel = in.NoAutomaticKp;
    } else {
        s.KpPanel = false;
        s.CorrectionPanel = true;
    }
}

void KPManualChanged(TKPLayoutState &s, const TKPInputs &in)
{
    const int mode = s.Mode;
    if (mode == 0) {
        // Mode 0 leaves CorrectionPanel alone, so the value KPSetupLayout chose for the level
        // survives.
        s.KpPanel = false;
        s.AccessoryPanel = false;
        return;
    }
    s.KpPanel = true;
    if (in.NoAutomaticKp) {
        switch (mode) {
        case 1:
        case 2:
            s.KiPanel = false;
            s.KindPanel = true;
            s.BytyBox = mode == 2;
            break;
        case 5:
        case 6:
            s.KindPanel = true;
            s.KiPanel = true;
            s.BytyBox = mode == 6;
            break;
        case 100:
            // Overrides the true set above the switch: with the automatic coefficient off, a main
            // object in mode 100 still has no KpPanel.
            s.KpPanel = in.IsAccessory;
            s.KiPanel = false;
            s.BytyBox = true;
            s.KindPanel = true;
            break;
        default:
            break;
        }
        if (mode == 1 || mode == 2 || mode == 5 || mode == 6 || mode == 100)
            s.CorrectionPanel = true;
        s.MainObjectName = false;
        return;
    }
    s.KindPanel = false;
    s.KiPanel = false;
    // A main object in mode 100 with a correction level shows the correction alone; in the other
    // automatic cases the correction is hidden.
    if (mode == 100 && s.Level != 0 && !in.IsAccessory) {
        s.KpPanel = false;
        s.CorrectionPanel = true;
    } else {
        s.CorrectionPanel = false;
    }
    s.MainObjectName = in.HasMainObject;
}

void KPCorrectionChanged(TKPLayoutState &s, const TKPInputs &in)
{
    s.CorrectionControls = in.IsCorrection;
}
