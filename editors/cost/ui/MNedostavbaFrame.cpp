// The unfinished-construction sub-frame.
#include "MNedostavbaFrame.h"

#include "FrameKit.h"
#include "Cp1250.h"
#include "MOtherFrame.h"
#include "OtherStructures.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXGrid.h"
#include "QXQt.h"
#include "QXStringEdit.h"

// Builds the grid of structures with their share and degree of completion, shown when the check
// box is ticked. The named patterns are created first, because the grid's column list refers to
// them by name. A changed value refreshes its whole row through NedostavbaCell, and the check box
// refits the frame's height.
TFNedostavbaFrame::TFNedostavbaFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FNedostavbaFrame1"));
    Hint = "Nedostavba";
    resize(640, 24);
    QXCheckBox1 = new TQXCheckBox(this, "Is nedostavba");
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Nedokončená stavba"_cz));
    QXCheckBox1->setGeometry(8, 2, 300, 20);
    QXPanel1 = FramePanel(this, "QXPanel1", 24, 640, 120);
    GridPattern<TQXStringEdit>(QXPanel1, "nsName", "Jmeno konstrukce", 284);
    for (const char *name : {"nsPodil", "nsRozestavenost"}) {
        // The third letter tells the two names apart: 'P' in "nsPodil" selects the share, 'R' in
        // "nsRozestavenost" the completion.
        auto *e = GridPattern<TQXDoubleEdit>(QXPanel1, name,
                                             name[2] == 'P' ? "Obj podil konstrukce" : "Rozestavenost konstrukce", 50);
        e->DecimalPlaces = 1;
    }
    QXGrid1 =
        CostGrid(QXPanel1, "QXGrid1", "Konstrukce",
                 {QStringLiteral("* "), QStringLiteral("nsName"), QStringLiteral("* "), QStringLiteral("nsPodil"),
                  QStringLiteral("* "), QStringLiteral("* "), QStringLiteral("nsRozestavenost"), QStringLiteral("* ")},
                 {44, 284, 36, 53, 16, 84, 48, 18}, &NedostavbaCell, &NedostavbaLabelColumn);
    QXGrid1->move(8, 0);
    QXGrid1->OnDataChanged = [](TQXGrid *g, int32_t, int32_t row) { RefreshGridRow(g, row, &NedostavbaCell); };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool value, bool) {
        QXPanel1->setVisible(value);
        Fit();
    };
}

void TFNedostavbaFrame::Fit()
{
    resize(width(), StackPanels({QXPanel1}, 24));
}

// Mode 0 hides the whole frame and any other value shows it; the check box governs just the panel
// inside.
void TFNedostavbaFrame::UpdateFrame(int32_t mode, int32_t)
{
    Mode = mode;
    setVisible(mode != 0);
}
