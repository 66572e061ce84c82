// The income add-on sub-frame.
#include "MVynosAdminFrame.h"

#include "CellTable.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "MOtherFrame.h"
#include "OtherStructures.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "Vynos.h"

// Builds a switch with a block of value rows below it and shows the parts that the mode and the
// switch call for. UpdateFrame stores the mode and calls Apply, and so does every change of the
// switch. Apply takes the visibility of each part from VynosAdminLayout, then refits the block and
// sets the frame's own height.
TFVynosAdminFrame::TFVynosAdminFrame(QWidget *owner) : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FVynosAdminFrame1"));
    Hint = "Vynos";
    resize(640, 24);
    QXCheckBox1 = new TQXCheckBox(this, "Is vynos");
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Výnosová metoda"_cz));
    QXCheckBox1->setGeometry(8, 2, 300, 20);
    // Starts with no height below the 24 pixel switch strip; FitPanel gives it one once the rows
    // exist.
    ValuesPanel = FramePanel(this, "ValuesPanel", 24, 640, 0);
    std::vector<TBuiltRow> rows;
    KapitalizacePanel = RowPanel(ValuesPanel, "KapitalizacePanel",
                                 {{TRowKind::Double, "QXDoubleEdit1", "Kapitalizace", "Kapitalizace:", "%"}}, &rows);
    PurposePanel = RowPanel(
        ValuesPanel, "PurposePanel",
        {{TRowKind::Selection, "QXSelection1", "Druh kap", "Účel užití stavby:"_cz, nullptr, 0, 260, 300}}, &rows);
    auto *money =
        RowPanel(ValuesPanel, "MoneyPanel",
                 {{TRowKind::Double, "QXDoubleEdit2", "Rocni najemne", "Roční nájemné:"_cz, "Kč"_cz},
                  {TRowKind::Double, "QXDoubleEdit3", "Dan z nemovitosti", "Daň z nemovitosti:"_cz, "Kč"_cz},
                  {TRowKind::Double, "QXDoubleEdit4", "Pojistne nemovitosti", "Pojistné nemovitosti:"_cz, "Kč"_cz},
                  {TRowKind::Double, "QXDoubleEdit5", "Odpisy", "Odpisy:", "Kč"_cz},
                  {TRowKind::Double, "QXDoubleEdit6", "Udrzba", "Náklady na údržbu:"_cz, "Kč"_cz},
                  {TRowKind::Double, "QXDoubleEdit7", "Sprava", "Náklady na správu objektu:"_cz, "Kč"_cz},
                  {TRowKind::Double, "QXDoubleEdit8", "Najemne z pozemku", "Nájemné z pozemku:"_cz, "Kč"_cz}},
                 &rows);
    // All three RowPanel calls add to the same vector, so index 1 is the purpose row only while
    // exactly one row precedes it. The cast is unchecked, so a row added earlier needs a new index
    // here.
    auto *purpose = static_cast<TQXSelection *>(rows[1].Control);
    purpose->OnSetParams = [](TQXSelection *s) { s->SetParams(GetVynosAddOnPurposeSelItems()); };
    purpose->SetParams(GetVynosAddOnPurposeSelItems());
    FitPanel(ValuesPanel, {KapitalizacePanel, PurposePanel, money});
    // Loads are not filtered out, so a stored switch state sets the layout too.
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool) { Apply(); };
}

void TFVynosAdminFrame::Apply()
{
    const TVynosAdminLayout l = VynosAdminLayout(Mode, QXCheckBox1->GetChecked());
    setVisible(l.Frame);
    KapitalizacePanel->setVisible(l.Capitalisation);
    PurposePanel->setVisible(l.Purpose);
    ValuesPanel->setVisible(l.Values);
    // The money panel has no member and is found by its object name, which must match the one
    // given in the constructor.
    FitPanel(ValuesPanel,
             {KapitalizacePanel, PurposePanel, ValuesPanel->findChild<QWidget *>(QStringLiteral("MoneyPanel"))});
    resize(width(), StackPanels({ValuesPanel}, 24));
}

void TFVynosAdminFrame::UpdateFrame(int32_t mode, int32_t)
{
    // Kept because the switch's handler calls Apply without a mode.
    Mode = mode;
    Apply();
}
