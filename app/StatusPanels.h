// The quick values of the status bar as panels: which requested values fit the bar, in what
// order they stand and what each panel says. Plain logic; the window only draws the panels.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <functional>
#include <vector>

class TQXDataObject;
struct TQuickValues;

enum class TStatusPanelKind : uint8_t {
    Text,        // centred text
    Spacer,      // empty, left-aligned
    PageLayout,  // owner-drawn page-layout switch ("PageLayout")
    FieldView,   // owner-drawn field-view switch ("DisplayFieds")
    OwnerDrawn,  // owner-drawn, nothing drawn in it ("ButtonPanel" of a text window)
};

struct TStatusPanel {
    TStatusPanelKind Kind = TStatusPanelKind::Text;
    TQXString Text;  // Windows-1250; the owner-drawn panels carry their name
    int Width = 0;
};

// The pixels a panel's text takes in the bar's font, its frame and margins included.
using TStatusTextWidth = std::function<int(const TQXString &text)>;

// Admits the requested panels in the fit order while their fit widths fit into width; the
// first one that does not fit stops the walk. Writes Count and Shown, returns the width used.
// With textWidth a value panel reserves what its text (and its second-state twin's) takes
// when that is more than its widths in the table, so no figure shown is cut off.
uint16_t LayoutStatusPanels(TQuickValues &values, uint16_t width, const TStatusTextWidth &textWidth = {});

// The panels for a bar of clientWidth pixels, in display order; false (panels left as they
// are) when nothing fits. pageText: what the page panel says (PageStatusText of the active
// window's pages; empty: "Stránka 1/1"). With textWidth every panel is as wide as its text
// needs and all of them together no wider than the bar.
bool BuildStatusPanels(TQuickValues &values, int clientWidth, std::vector<TStatusPanel> &panels,
                       const TQXString &pageText = TQXString(), const TStatusTextWidth &textWidth = {});

// "Stránka 3/5": the page shown of the pages a window shows.
TQXString PageStatusText(int page, int count);
// The property of a window showing pages (a preview) that holds its PageStatusText.
inline constexpr const char *kPageTextProperty = "qxPageText";

// The panels of an active text window whose text does not have the focus (the text's focus
// brings the tool panels): an owner-drawn one left empty (not yet while the window is being
// created), the window's own panel (the page shown of a paged view, pageText) and one to the
// bar's end.
std::vector<TStatusPanel> TextWindowStatusPanels(int clientWidth, const TQXString &pageText = TQXString(),
                                                 bool withButtonPanel = true);

// What a left click at x (bar coordinates) on the tool panels does to the rich text that has
// the focus: the page-layout strip (x 3..18, 20..35, 37..52) and the field-view switch (x
// 58..73, on the "DisplayFieds" panel only); a click elsewhere on those panels only repaints.
// None: no panel under x, or another panel.
enum class TStatusClick : uint8_t { None, Repaint, LayoutNormal, LayoutPageGap, LayoutFull, ToggleFields };
TStatusClick ClickStatusPanel(const std::vector<TStatusPanel> &panels, int x);

// A value as the status bar writes it: currency in whole crowns with blanks between
// thousands ("1 234 567 Kč"), fixed with the given decimals and a decimal comma, in exponent
// form when the whole part has more digits than the precision. NaN: "".
TQXString StatusCurrency(double value);
TQXString StatusFixed(double value, int precision, int decimals);

// The document-level values an edit in an appraisal window shows: what the document's data
// says of usual, comparative, income, land and total cost values by "Typ stavby". The tool
// panels and everything else requested before are dropped from Requested.
void FillDocumentQuickValues(TQXDataObject &data, TQuickValues &values);
