// Variant lists and variant actions of the wear sub-frame.
#include "OpotrebeniLayout.h"

#include "Cp1250.h"
#include "Opotrebeni.h"
#include "QXDataObject.h"

uint8_t OpotrebeniPanels(TOpotrebeniLayout layout)
{
    switch (layout) {
    case TOpotrebeniLayout::Lifetime:
        return OP_P2 | OP_P3 | OP_P6;
    case TOpotrebeniLayout::Estimate:
        return OP_P2 | OP_P3 | OP_P4;
    case TOpotrebeniLayout::ShortEstimate:
        return OP_P2 | OP_P4;
    case TOpotrebeniLayout::Cubic:
        return OP_P2 | OP_P5 | OP_P6;
    case TOpotrebeniLayout::Analytic:
    case TOpotrebeniLayout::Keep:
        return 0;
    }
    return 0;
}

TSelItems OpotrebeniVariantList(int offerMode)
{
    TSelItems list;
    const auto add = [&](int id, const char *text) { list.Add(id, text); };
    // The ids are method variants, not positions, so the order of the add calls can change without
    // altering what a choice means.
    add(0, "Lineární metoda"_cz);
    switch (offerMode) {
    case 2:
        add(2, "Analytická metoda"_cz);
        add(1, "Odborný odhad opotřebení"_cz);
        break;
    case 3:
    case 4:
        add(3, "Semikvadratická metoda"_cz);
        add(4, "Kvadratická metoda"_cz);
        add(5, "Kubická metoda"_cz);
        add(1, "Odborný odhad opotřebení"_cz);
        // Mode 4 offers the list of mode 3 with the analytic method appended as its last entry.
        if (offerMode == 4)
            add(2, "Analytická metoda"_cz);
        break;
    default:
        add(1, "Odborný odhad opotřebení"_cz);
        break;
    }
    list.AddEnd();
    return list;
}

TOpotrebeniAction OpotrebeniVariantAction(int offerMode, uint8_t decreeByte, int variant)
{
    using L = TOpotrebeniLayout;
    TOpotrebeniAction a;
    // Mode 6 returns before the method lookup, so Method stays -1 and Compute stays false; a
    // caller has to test Estimate8 to notice that there is work to do.
    if (offerMode == 6) {
        a.Estimate8 = true;
        return a;
    }
    a.Method = OpotrebeniVariantMethod(offerMode, decreeByte, variant);
    switch (a.Method) {
    case -1:
        return a;
    // The early return leaves Compute false, so the analytic method is recorded without a
    // percentage being worked out.
    case OPOT_ANALYTIC:
        a.Layout = L::Analytic;
        return a;
    case OPOT_ESTIMATE:
        // Mode 1 keeps the lifetime panel OP_P3 beside the estimate; in the other modes that get
        // here the short layout leaves it out.
        a.Layout = offerMode == 1 ? L::Estimate : L::ShortEstimate;
        break;
    case OPOT_CUBIC:
        a.Layout = L::Cubic;
        break;
    default:
        // without a choice under the bytes 32-36 the layout stays as it is
        a.Layout = offerMode == 5 && a.Method == OPOT_LINEAR ? L::Keep : L::Lifetime;
        break;
    }
    a.Compute = true;
    return a;
}

int OpotrebeniFieldMethod(int offerMode, uint8_t decreeByte, TQXDataObject &record, uint8_t field)
{
    const uint8_t type = record.GetByte("Opotrebeni typ");
    switch (offerMode) {
    case 1:
    case 2:
        // Only record types 0 and 1 have a method here. Another type yields -1, and the edit then
        // computes nothing.
        if (type == 1)
            return OPOT_ESTIMATE;
        return type == 0 ? LinearMethodCode(decreeByte) : -1;
    case 3:
    case 4:
        // The top bit is forced on whatever the caller's byte holds, so modes 3 and 4 select the
        // method from the same decree byte with or without it.
        return SelectOpotrebeniMethod(static_cast<uint8_t>(decreeByte | 0x80), type, 0, &record);
    case 5:
        return field == 6 ? OPOT_LINEAR : -1;
    case 6:
        return field == 6 ? OPOT_ESTIMATE : -1;
    default:
        return -1;
    }
}

bool OpotrebeniPercent(TQXDataObject &record, uint8_t method, uint8_t field, double &percent, int32_t year,
                       bool keepRemaining)
{
    // The update has to run before the checks below, because they read the lifetimes as the edit
    // left them. percent may already have been written when a later check returns false, so use it
    // only on true.
    if (!UpdateOpotrebeniLifetime(&record, method, field, percent, year, keepRemaining))
        return false;
    constexpr uint16_t none = 0xFFFF;
    switch (method) {
    case OPOT_LINEAR:
    case OPOT_LINEAR_80:
    case OPOT_LINEAR_85:
    case OPOT_SEMIQUADRATIC:
    case OPOT_QUADRATIC:
        return record.GetWord("Stari") != none && record.GetWord("Celkova zivotnost") != none;
    case OPOT_CUBIC:
        // The cubic method is checked against "Dalsi zivotnost" where the linear and quadratic
        // ones need "Celkova zivotnost"; age is required by both groups.
        return record.GetWord("Stari") != none && record.GetWord("Dalsi zivotnost") != none;
    default:
        return true;
    }
}

bool OpotrebeniShownPercent(const TQXDataObject &record, uint8_t method, double &percent)
{
    // The copy is built from a TQXDataClassObject, so a record of another dynamic type cannot be
    // copied and gives false.
    const auto *held = dynamic_cast<const TQXDataClassObject *>(&record);
    if (held == nullptr)
        return false;
    TQXDataClassObject copy(held);
    return OpotrebeniPercent(copy, method, 255, percent, 0);
}
