// Variant lists and variant actions of the wear sub-frame.
#include "OpotrebeniLayout.h"

#include "Cp1250.h"
#include "Opotrebeni.h"
#include "QXDataObject.h"
#include "Vyhlaska.h"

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

uint8_t LinearMethodCode(uint8_t decreeByte)
{
    if (IsVyhlaska32To36(decreeByte))
        return OPOT_LINEAR;
    return IsVyhlaskaAtMost(decreeByte, 3) ? OPOT_LINEAR_80 : OPOT_LINEAR_85;
}

TOpotrebeniAction OpotrebeniVariantAction(int offerMode, uint8_t decreeByte, int variant)
{
    using L = TOpotrebeniLayout;
    TOpotrebeniAction a;
    const auto store = [&](int method, L layout) {
        a.Method = method;
        a.Compute = true;
        a.Layout = layout;
    };
    if (offerMode == 5) {
        if (IsVyhlaska32To36(decreeByte))
            store(OPOT_LINEAR, L::Keep);
        else
            store(OPOT_LINEAR_85, L::Lifetime);
        return a;
    }
    if (offerMode == 6) {
        a.Estimate8 = true;
        return a;
    }
    if (offerMode < 1 || offerMode > 4)
        return a;
    switch (variant) {
    case 0:
        store(LinearMethodCode(decreeByte), L::Lifetime);
        break;
    case 1:
        store(OPOT_ESTIMATE, offerMode == 1 ? L::Estimate : L::ShortEstimate);
        break;
    case 2:
        if (offerMode == 2 || offerMode == 4) {
            a.Layout = L::Analytic;
            a.Method = OPOT_ANALYTIC;
        }
        break;
    case 3:
    case 4:
    case 5:
        if (offerMode >= 3)
            store(variant == 3 ? OPOT_SEMIQUADRATIC : variant == 4 ? OPOT_QUADRATIC : OPOT_CUBIC,
                  variant == 5 ? L::Cubic : L::Lifetime);
        break;
    default:
        break;
    }
    return a;
}

int OpotrebeniFieldMethod(int offerMode, uint8_t decreeByte, TQXDataObject &record, uint8_t field)
{
    const uint8_t type = record.GetByte("Opotrebeni typ");
    switch (offerMode) {
    case 1:
    case 2:
        if (type == 1)
            return OPOT_ESTIMATE;
        return type == 0 ? LinearMethodCode(decreeByte) : -1;
    case 3:
    case 4:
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
        return record.GetWord("Stari") != none && record.GetWord("Dalsi zivotnost") != none;
    default:
        return true;
    }
}
