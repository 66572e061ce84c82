// The frames of other structures and of demolitions.
#include "MJinaStavbaFrame.h"

#include "CellTable.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MKPamatkaFrame.h"
#include "MNedostavbaFrame.h"
#include "MOpotrebeniFrame.h"
#include "MRadonFrame.h"
#include "MVPodilFrame.h"
#include "MVynosAdminFrame.h"
#include "OtherStructures.h"
#include "QXContainers.h"
#include "RPForm.h"
#include "Vyhlaska.h"

TFJinaStavbaFrame::TFJinaStavbaFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění:"_cz, "Popis:", 12)
{
    setObjectName(QStringLiteral("FJinaStavbaFrame"));
    MainPanel = FramePanel(Content, "MainPanel", 0, 700, 0);
    // The rows are kept because UpdateFrame addresses them by index, the Kp row being Rows[2].
    Rows = BuildRows(
        MainPanel,
        {
            {TRowKind::Double, "QXDoubleEdit1", "Vychozi cena", "Cena stavby určená jiným způsobem:"_cz, "Kč"_cz, 2,
             280, 120},
            {TRowKind::Double, "QXDoubleEdit2", "Ki", "Koeficient změny cen staveb Ki:"_cz, nullptr, 3, 280, 80},
            {TRowKind::Double, "QXDoubleEdit3", "Kp", "Koefiient prodejnosti Kp:", nullptr, 3, 280, 80},
        },
        700);
    Sub(Subs.Monument);
    Sub(Subs.Unfinished);
    Sub(Subs.Income);
    Sub(Subs.Wear);
    Sub(Subs.Share);
    Sub(Subs.Radon);
    // This is the stacking order from top to bottom. The share comes before radon here, while the
    // cemetery and engineering frames put radon first.
    Order = {MainPanel, Subs.Monument, Subs.Unfinished, Subs.Income, Subs.Wear, Subs.Share, Subs.Radon};
}

// The modes for this kind of structure and the current decree control both the sub-frames and the
// frame's own Kp row.
void TFJinaStavbaFrame::UpdateFrame(int32_t, int32_t)
{
    const uint8_t D = Decree();
    const TOtherSubFrames m = OtherSubFrameModes(TOtherKind::JinaStavba, D);
    ApplySubFrames(m, D);
    Rows[2].Panel->setVisible(m.KpRow);
    // Fitted after the Kp row is shown or hidden and before Stack, which needs the final height of
    // the panel.
    FitPanel(MainPanel, {Rows[0].Panel, Rows[1].Panel, Rows[2].Panel});
    Stack();
}

TFDemoliceFrame::TFDemoliceFrame(QWidget *owner) : TFOtherFrame(owner, "Zatřídění:"_cz, "Popis:", 11)
{
    setObjectName(QStringLiteral("FDemoliceFrame"));
    MainPanel = FramePanel(Content, "MainPanel", 0, 700, 0);
    // The built rows are not kept, since both edits stay visible under every decree and nothing
    // addresses them later.
    BuildRows(MainPanel,
              {
                  {TRowKind::Double, "QXDoubleEdit1", "Zbyt cena materialu", "Zůstatková cena materiálu:"_cz, "Kč"_cz,
                   2, 280, 120},
                  {TRowKind::Double, "QXDoubleEdit2", "Naklady na odstraneni", "Náklady nutné na odstranění stavby:"_cz,
                   "Kč"_cz, 2, 280, 120},
              },
              700);
    Sub(Subs.Share);
    Order = {MainPanel, Subs.Share};
}

void TFDemoliceFrame::UpdateFrame(int32_t, int32_t)
{
    // No lookup by kind and decree is made here: the default modes are used with Known set by
    // hand, as the share is the only sub-frame this frame creates.
    TOtherSubFrames share;
    share.Known = true;
    ApplySubFrames(share, Decree());
    // Stacked last, because applying the modes can change what the share sub-frame shows and so
    // its height.
    Stack();
}

TQXComponent *CreateJinaStavbaFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFJinaStavbaFrame>(method, owner);
}

TQXComponent *CreateDemoliceFrame(TQXMethod *method, TQXComponent *owner)
{
    return CreateOtherFrame<TFDemoliceFrame>(method, owner);
}
