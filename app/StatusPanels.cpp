/*
 * Turns the status bar's quick values into panels and tells what a click on the bar means.
 * LayoutStatusPanels admits requested bits in the fit order and records them in Shown and Count;
 * BuildStatusPanels runs it first, spreads the width left over and emits the panels in the display
 * order. Both look a value up by its bit number in one table. FillDocumentQuickValues has to run
 * before a build for the document's figures to appear. ClickStatusPanel works on the finished
 * vector and relies on the tool panels standing at the left edge.
 */
#include "StatusPanels.h"

#include "Cp1250.h"
#include "QXDataObject.h"
#include "QXFormat.h"
#include "QuickValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

enum class TFormat : uint8_t { Currency, Fixed };

// One value panel: its bit, label, field, format, suffix, fit and display widths. The panels of
// bits 17, 19, 20 and 21 have a second-state twin.
struct TValuePanel {
    int Bit;
    const char *Label;
    // A pointer to member, so the table names the field once and every lookup reads it from the
    // TQuickValues passed in.
    double TQuickValues::*Field;
    TFormat Format;
    // The most digits the whole part may have before StatusFixed turns to exponent form; currency
    // panels do not use it.
    int Precision;
    int Decimals;
    const char *Suffix;
    int FitWidth;
    int DisplayWidth;
    const char *SecondLabel = nullptr;
    // Null means the panel has no twin; otherwise the twin shows only while ShowBS is set.
    double TQuickValues::*SecondField = nullptr;
};

using Q = TQuickValues;
constexpr TFormat C = TFormat::Currency;
constexpr TFormat F = TFormat::Fixed;

// Several rows may read one field: OA, OL and AM all show Opotrebeni, and OP shows JM with a unit.
// Bit 29 has no row, so neither order list below may name it.
const TValuePanel kPanels[] = {
    {0, "ZC = ", &Q::ZC, C, 12, 0, "", 80, 80},
    {1, "ZCU = ", &Q::ZCU, C, 12, 0, "", 90, 90},
    {2, "OP = ", &Q::JM, F, 6, 0, " m3", 66, 66},
    {3, "OA = ", &Q::Opotrebeni, F, 5, 2, " %", 70, 70},
    {4, "OL = ", &Q::Opotrebeni, F, 5, 2, " %", 70, 70},
    {5, "CC = ", &Q::CC, C, 12, 0, "", 120, 110},
    {6, "K1 = ", &Q::K1, F, 5, 3, "", 60, 60},
    {7, "K2 = ", &Q::K2, F, 5, 3, "", 60, 60},
    {8, "K3 = ", &Q::K3, F, 5, 3, "", 60, 120},
    {9, "K4 = ", &Q::K4, F, 5, 3, "", 60, 60},
    {10, "K5 = ", &Q::K5, F, 5, 2, "", 60, 60},
    {11, "Ki = ", &Q::Ki, F, 5, 3, "", 60, 60},
    {12, "Kp = ", &Q::Kp, F, 5, 3, "", 60, 60},
    {13, "AM = ", &Q::Opotrebeni, F, 5, 2, " %", 70, 70},
    {14, "JC = ", &Q::JC, C, 12, 0, "", 80, 80},
    {15, "JM = ", &Q::JM, F, 6, 0, "", 66, 66},
    {16, "Rozest. = ", &Q::Rozestavenost, F, 5, 2, " %", 120, 120},
    {17, "VH stav. = ", &Q::VHStavby, C, 12, 0, "", 120, 110, "VH stav. BS = ", &Q::VHStavby_BS},
    {18, "VH poz. = ", &Q::VHPozemku, C, 12, 0, "", 120, 110},
    {19, "VH celk. = ", &Q::VHCelkem, C, 12, 0, "", 120, 110, "VH celk. BS = ", &Q::VHCelkem_BS},
    {20, "PH = ", &Q::PH, C, 12, 0, "", 120, 110, "PH = ", &Q::PH_BS},
    {21, "Vynos = ", &Q::Vynos, C, 12, 0, "", 120, 110, "Vynos BS = ", &Q::Vynos_BS},
    {22, "OC = ", &Q::OC, C, 12, 0, "", 120, 110},
    {23, "ZP = ", &Q::ZP, F, 6, 0, " m2", 120, 110},
    {24, "UP = ", &Q::UP, F, 6, 0, " m2", 120, 110},
    {25, "Příj. = "_cz, &Q::Prijmy, C, 12, 0, "", 120, 110},
    {26, "Nákl. = "_cz, &Q::Naklady, C, 12, 0, "", 120, 110},
    {27, "Zisk = ", &Q::Zisk, C, 12, 0, "", 120, 110},
    {28, "Kap. = ", &Q::Kapitalizace, F, 5, 2, "%", 120, 110},
    {30, "Hodnota poz. = ", &Q::HodnotaPozemku, C, 12, 0, "", 120, 110},
    {31, "Plocha = ", &Q::Plocha, F, 6, 0, " m2", 120, 110},
};

// The tool panels' fit widths; they come first in the fit order.
constexpr int kToolFit[] = {56, 76, 120};

// Who gets room first when the bar is narrow. Every bit here needs a row in kPanels or must be 48
// to 50, because FitWidth dereferences the row it looks up.
const int kFitOrder[] = {48, 49, 50, 5,  4,  3,  13, 1,  2,  15, 14, 9,  12, 11, 8,  7,  0,
                         10, 6,  16, 17, 18, 20, 21, 23, 24, 25, 26, 27, 28, 19, 22, 30, 31};
// Left-to-right order on the bar, independent of the fit order: CC is the first value to be
// admitted but stands last. The tool bits are absent because BuildStatusPanels places them itself.
const int kDisplayOrder[] = {14, 15, 0,  10, 11, 12, 16, 6,  7,  8,  9,  1,  2,  17, 18, 19,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 4,  3,  13, 5};

// Null for a bit without a row. Callers dereference the result unchecked, which holds as long as
// they take bits below 48 from the two order lists.
const TValuePanel *PanelOf(int bit)
{
    for (const TValuePanel &p : kPanels)
        if (p.Bit == bit)
            return &p;
    return nullptr;
}

bool Has(uint64_t set, int bit)
{
    return (set >> bit) & 1u;
}

TQXString Format(const TValuePanel &p, double value)
{
    return p.Format == TFormat::Currency ? StatusCurrency(value) : StatusFixed(value, p.Precision, p.Decimals);
}

// For NaN the label goes too, so the panel stays in its place but is blank.
TQXString PanelText(const char *label, double value, const TValuePanel &p)
{
    return std::isnan(value) ? TQXString() : TQXString(label) + Format(p, value) + p.Suffix;
}

bool HasTwin(const TValuePanel &p, const TQuickValues &values)
{
    return p.SecondField && values.ShowBS;
}

// The page panel's width beside its share; measured, it is its whole width.
constexpr int kPagePanel = 140;

// One panel of the bit as wide as the wider of its table widths and its text (its twin's too):
// the table's widths were drawn for another font and leave no room for a price in millions.
int MeasuredWidth(const TValuePanel &p, const TQuickValues &values, const TStatusTextWidth &textWidth)
{
    // The table's widths are the lower limit, so a short or blank text does not shrink the panel.
    int need = std::max({p.FitWidth, p.DisplayWidth, textWidth(PanelText(p.Label, values.*p.Field, p))});
    if (HasTwin(p, values))
        need = std::max(need, textWidth(PanelText(p.SecondLabel, values.*p.SecondField, p)));
    return need;
}

int FitWidth(int bit, const TQuickValues &values, const TStatusTextWidth &textWidth)
{
    if (bit >= 48)
        return textWidth && bit == 50 ? kPagePanel : kToolFit[bit - 48];
    const TValuePanel &p = *PanelOf(bit);
    if (!textWidth)
        return p.FitWidth;
    // Twins are drawn equally wide, hence the doubling: with texts of 130 and 150 pixels and table
    // widths 120 and 110, each twin takes 150 and the pair reserves 300.
    return MeasuredWidth(p, values, textWidth) * (HasTwin(p, values) ? 2 : 1);
}

TStatusPanel ValuePanel(const char *label, double value, const TValuePanel &p, int width)
{
    return {TStatusPanelKind::Text, PanelText(label, value, p), width};
}

} // namespace

TQXString StatusCurrency(double value)
{
    if (std::isnan(value))
        return TQXString();
    return FormatFloat(value, 0) + " Kč"_cz;
}

TQXString StatusFixed(double value, int precision, int decimals)
{
    if (std::isnan(value))
        return TQXString();
    const double whole = std::fabs(std::trunc(value));
    // The sign does not count. With precision 6, 999999 stays fixed, while 1234567 reaches 10^6
    // and becomes "1,23457E+06": one digit before the comma and precision - 1 after it.
    if (whole >= std::pow(10.0, precision)) {
        // more digits than the precision: exponent form with the precision's digits
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*E", precision - 1, value);
        for (char *c = buffer; *c; ++c)
            if (*c == '.')
                *c = ',';
        return TQXString(buffer);
    }
    return FormatFloat(value, decimals, false);
}

uint16_t LayoutStatusPanels(TQuickValues &values, uint16_t width, const TStatusTextWidth &textWidth)
{
    values.Count = 0;
    values.Shown = 0;
    unsigned used = 0;
    for (int bit : kFitOrder) {
        if (!Has(values.Requested, bit))
            continue;
        const int fit = FitWidth(bit, values, textWidth);
        // Stops instead of trying narrower panels further on, so Shown is always an unbroken run
        // of the requested bits in fit order. With 48, 49 and 5 requested in 200 unmeasured
        // pixels, 56 + 76 = 132 fit, 252 would not, and CC is left out. The result never exceeds
        // width, so the caller can subtract it.
        if (used + static_cast<unsigned>(fit) > width)
            return static_cast<uint16_t>(used);
        values.Shown |= 1ull << bit;
        ++values.Count;
        used += static_cast<unsigned>(fit);
    }
    return static_cast<uint16_t>(used);
}

TQXString PageStatusText(int page, int count)
{
    return TQXString("Stránka "_cz) + FormatInt(page, false) + "/" + FormatInt(count, false);
}

bool BuildStatusPanels(TQuickValues &values, int clientWidth, std::vector<TStatusPanel> &panels,
                       const TQXString &pageText, const TStatusTextWidth &textWidth)
{
    // Clamped first because the cast would wrap a negative or very large width into an unrelated
    // one.
    const uint16_t width = static_cast<uint16_t>(std::clamp(clientWidth, 0, 0xFFFF));
    const uint16_t used = LayoutStatusPanels(values, width, textWidth);
    if (values.Count == 0)
        return false;
    // measured, the rest of the bar goes to the panels that take a share, twins included, so
    // that together they end at the bar's edge
    int sharers = values.Count;
    if (textWidth) {
        sharers = 0;
        // Bits 48 and 49 keep fixed widths and take no share. The test for bit < 48 must come
        // before PanelOf, which has no row for the page panel.
        for (int bit : kFitOrder)
            if (Has(values.Shown, bit) && bit != 48 && bit != 49)
                sharers += bit < 48 && HasTwin(*PanelOf(bit), values) ? 2 : 1;
    }
    // Measured example: 1000 pixels with bit 48 (56) and a twin pair of 150 each use 356; the
    // remaining 644 split in two gives 322, so 56 + 2 * 472 = 1000. The division may leave a few
    // pixels over. The lower limit of 1 covers a bar with just the fixed tool panels.
    const uint16_t share = static_cast<uint16_t>((width - used) / std::max(sharers, 1));
    panels.clear();

    // CC alone is pushed to the right edge by a spacer. No tool panel can be lost by the early
    // return: those come first in the fit order, so a requested one would either have raised Count
    // or ended the walk before CC.
    if (values.Count == 1 && Has(values.Shown, 5)) {
        TStatusPanel cc{TStatusPanelKind::Text, TQXString(), 140};
        // A zero price leaves the panel blank, unlike in the general case below, where zero is
        // written out.
        if (values.CC != 0 && !std::isnan(values.CC))
            cc.Text = TQXString("CC = ") + StatusCurrency(values.CC);
        // Grows from 140 to the text's width but not beyond the bar.
        if (textWidth)
            cc.Width = std::min<int>(width, std::max(cc.Width, textWidth(cc.Text)));
        panels.push_back({TStatusPanelKind::Spacer, TQXString(), clientWidth - cc.Width});
        panels.push_back(cc);
        return true;
    }

    // the tool panels follow what is requested, whether they fitted or not
    if (Has(values.Requested, 48))
        panels.push_back({TStatusPanelKind::PageLayout, TQXString("PageLayout"), 56});
    if (Has(values.Requested, 49))
        panels.push_back({TStatusPanelKind::FieldView, TQXString("DisplayFieds"), 76});
    if (Has(values.Requested, 50))
        panels.push_back({TStatusPanelKind::Text, pageText.IsEmpty() ? PageStatusText(1, 1) : pageText,
                          share + kPagePanel});

    for (int bit : kDisplayOrder) {
        if (!Has(values.Shown, bit))
            continue;
        // Safe to dereference: the loop takes its bits from kDisplayOrder, and each has a row.
        const TValuePanel &p = *PanelOf(bit);
        const int w = share + (textWidth ? MeasuredWidth(p, values, textWidth) : p.DisplayWidth);
        panels.push_back(ValuePanel(p.Label, values.*p.Field, p, w));
        if (HasTwin(p, values))
            panels.push_back(ValuePanel(p.SecondLabel, values.*p.SecondField, p, w));
    }
    return true;
}

void FillDocumentQuickValues(TQXDataObject &data, TQuickValues &values)
{
    values.Shown = 0;
    const uint32_t typ = data.GetDword("Typ stavby");
    // Bits 19 to 22, 30 and 31 are requested for every type; type 1 adds bit 16, the panel of
    // Rozestavenost, which is read from the data for that type alone.
    values.Requested = typ == 1 ? 0xC0790000ull : 0xC0780000ull;
    values.OC = data.GetDouble("Obvykla cena SS");
    values.PH = data.GetDouble("Porovnavaci SS");
    values.Vynos = data.GetDouble("Vynosova SS");
    values.HodnotaPozemku = data.GetDouble("Cena pozemku");
    values.Plocha = data.GetDouble("Plocha pozemku");
    values.VHCelkem = data.GetDouble("Vecna celkem SS");
    if (typ == 1)
        values.Rozestavenost = data.GetDouble("Rozestavenost");
    if (typ != 0)
        values.VHCelkem_BS = data.GetDouble("Vecna celkem BS");
}

std::vector<TStatusPanel> TextWindowStatusPanels(int clientWidth, const TQXString &pageText, bool withButtonPanel)
{
    std::vector<TStatusPanel> panels;
    if (withButtonPanel)
        panels.push_back({TStatusPanelKind::OwnerDrawn, TQXString("ButtonPanel"), 70});
    // The fixed panels' widths, 70 + 140 or 140 alone; the last panel takes the rest, so 1000
    // pixels leave 790. On a narrower bar it shrinks to 0.
    const int used = withButtonPanel ? 210 : 140;
    panels.push_back({TStatusPanelKind::Text, pageText, 140});
    panels.push_back({TStatusPanelKind::Text, TQXString(), std::max(0, clientWidth - used)});
    return panels;
}

// Finds the panel by adding up widths; a panel owns its left edge but not its right one, so
// neighbours never both match.
TStatusClick ClickStatusPanel(const std::vector<TStatusPanel> &panels, int x)
{
    int left = 0;
    const TStatusPanel *hit = nullptr;
    for (const TStatusPanel &panel : panels) {
        if (x >= left && x < left + panel.Width) {
            hit = &panel;
            break;
        }
        left += panel.Width;
    }
    if (!hit || (hit->Kind != TStatusPanelKind::PageLayout && hit->Kind != TStatusPanelKind::FieldView))
        return TStatusClick::None;
    // These ranges count from the bar's edge, not the panel's. That works because the tool panels
    // come first: the page-layout panel covers 0 to 55 and the field view after it starts at 56,
    // which puts 58 to 73 inside it. The gaps, such as x = 19, fall through to Repaint.
    if (x >= 3 && x <= 18)
        return TStatusClick::LayoutNormal;
    if (x >= 20 && x <= 35)
        return TStatusClick::LayoutPageGap;
    if (x >= 37 && x <= 52)
        return TStatusClick::LayoutFull;
    if (hit->Kind == TStatusPanelKind::FieldView && x >= 58 && x <= 73)
        return TStatusClick::ToggleFields;
    return TStatusClick::Repaint;
}
