// The unit floor-area lists.
#include "MBytPodlaziFrame.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "PodlaziLogic.h"
#include "QXContainers.h"
#include "QXDataObject.h"
#include "QXExpression.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "SheetColumns.h"

#include <QLabel>

#include <cstring>
#include <string>

// Shows the four floor-area lists of a unit, each a captioned panel around a sheet, and keeps the
// frame as tall as its contents. UpdateFrame exchanges captions by decree edition and may retire
// the fourth list. When a sheet changes size, its callback runs Relayout, which resizes the
// panels, stacks them and reports a new total height through OnHeightChanged.
TFBytPodlaziFrame::TFBytPodlaziFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBytPodlaziFrame1"));
    const char *lists[4] = {"Plocha", "Plocha B", "Plocha T", "Plocha G"};
    // Index byte 0x8C supplies the starting captions; UpdateFrame later replaces the first three,
    // while the fourth keeps its fixed text.
    const TFloorAreaCaptions designed = FloorAreaCaptions(12 | 0x80);
    const char *fourth = "Podlahové plochy místností se zkoseným stropem pod 2m, místnosti sklepů a garáží v RD:"_cz;
    for (int i = 0; i < 4; ++i) {
        Panel[i] = FramePanel(this, "QXPanel", 0, 780, 60);
        Panel[i]->setObjectName(QStringLiteral("QXPanel%1").arg(i + 1));
        Caption[i] = FrameLabel(Panel[i], i == 3 ? fourth : designed.Caption[i].ToCharPtr(), 8, 2, 760, true);
        Grid[i] = NewListSheet(Panel[i], "QXGrid", lists[i]);
        Grid[i]->setObjectName(QStringLiteral("QXGrid%1").arg(i + 1));
        Grid[i]->move(8, 22);
        // With the header off, the static cells "název:" and "plocha:" label the fields in each
        // row.
        Grid[i]->SetShowHeader(false);
        AddColumns(Grid[i], {{"LNazev", "", "", gctStatic, 49, "název:"_cz},
                             {"Nazev", "Nazev", "", gctEdit, 267},
                             {"LPlocha", "", "", gctStatic, 56, "plocha:"},
                             {"Plocha", "Plocha", "", gctExpression, 373}});
        Grid[i]->Events().OnCellSetText = [](TQXSheet *sheet, int32_t row, int32_t, const TQXString &role,
                                             TQXString &text) {
            // the formula as shown (divided into lines), the value of the stored one: the shown
            // lines repeat their operators
            if (role != "Plocha")
                return;
            if (TQXDataObject *line = sheet->GetRowDataObject(row)) {
                const TQXString stored = line->GetExpression("Plocha");
                const std::string cell = FloorAreaCellText(stored).ToCharPtr();
                // The text already holds the formula as shown, so only what follows the stored
                // formula is appended. If the stored formula is "2*3" and the cell text "2*3 = 6",
                // " = 6" is added. This needs a cell text that begins with the stored formula.
                text += cell.substr(std::strlen(stored.ToCharPtr() ? stored.ToCharPtr() : "")).c_str();
            }
        };
        Grid[i]->Events().OnResize = [this](TQXSheet *) { Relayout(); };
    }
    Relayout();
}

void TFBytPodlaziFrame::UpdateFrame(int32_t mode, int32_t)
{
    const TFloorAreaCaptions c = FloorAreaCaptions(static_cast<uint8_t>(mode));
    for (int i = 0; i < 3; ++i)
        Caption[i]->setText(ToQString(c.Caption[i]));
    if (!c.FourthVisible)
        FFourthGone = true;
    ShowIf(Panel[3], !FFourthGone);
    Relayout();
}

void TFBytPodlaziFrame::Relayout()
{
    // The sheet starts at 22 and gets 4 pixels below it, so a sheet 100 high gives a panel of 126.
    for (int i = 0; i < 4; ++i)
        Panel[i]->resize(780, Grid[i]->y() + Grid[i]->height() + 4);
    const int bottom = StackPanels({Panel[0], Panel[1], Panel[2], Panel[3]}, 0);
    // The owner is told only about a real change, which also ends the chain of resize callbacks
    // once the height has settled.
    if (bottom != height()) {
        resize(780, bottom);
        if (OnHeightChanged)
            OnHeightChanged();
    }
}
