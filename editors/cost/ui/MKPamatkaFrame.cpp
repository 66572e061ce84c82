// The listed-monument sub-frame.
#include "MKPamatkaFrame.h"

#include "AddOnLayout.h"
#include "Cp1250.h"
#include "FrameKit.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXGrid.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"

// Builds and lays out the sheet for a listed monument: a checkbox, a panel with the category and
// the restoration cost, and a grid of art objects. The constructor wires the handlers and loads
// the category list; which panels show is settled in ApplyLayout from the stored Mode and the
// checkbox. UpdateFrame stores the host's mode before it calls ApplyLayout, and a change of the
// checkbox calls it again. The category's handler governs only the cost row inside its panel.
TFKPamatkaFrame::TFKPamatkaFrame(QWidget *owner)
    : TQXFrame(owner), QXPanel1(new TQXPanel(this)), NPPanel(new TQXPanel(this)), QXPanel3(new TQXPanel(this)),
      QXCheckBox1(new TQXCheckBox(QXPanel1, "Is pamatka")), QXSelection1(new TQXSelection(NPPanel, "Kategorie pamatky")),
      QXDoubleEdit1(new TQXDoubleEdit(NPPanel, "Naklady na obnoveni")), QXGrid1(new TQXGrid(QXPanel3, "Umelecke predmety"))
{
    setObjectName(QStringLiteral("FKPamatkaFrame1"));
    Hint = "Pamatka";
    resize(600, 170);
    for (TQXPanel *p : {QXPanel1, NPPanel, QXPanel3})
        p->BevelOuter = bvNone;
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    QXPanel1->setGeometry(0, 0, 600, 24);
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Kulturní památka"_cz));
    QXCheckBox1->setGeometry(8, 2, 200, 20);

    NPPanel->setObjectName(QStringLiteral("NPPanel"));
    NPPanel->setGeometry(0, 24, 600, 48);
    QXSelection1->setObjectName(QStringLiteral("QXSelection1"));
    QXSelection1->setGeometry(8, 2, 260, 20);
    CostLabel1 = FrameLabel(NPPanel, "Náklady na nutné obnovení kulturní památky:"_cz, 8, 26);
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 2;
    QXDoubleEdit1->setGeometry(290, 25, 110, 20);
    CostUnit = FrameLabel(NPPanel, "Kč"_cz, 404, 26);

    QXPanel3->setObjectName(QStringLiteral("QXPanel3"));
    QXPanel3->setGeometry(0, 72, 600, 96);
    FrameLabel(QXPanel3, "Seznam uměleckých předmětů:"_cz, 8, 2);
    // the grid's pattern controls: name and price; the labels are fixed columns
    auto *name = new TQXStringEdit(QXPanel3, "Nazev predmetu");
    name->setObjectName(QStringLiteral("QXStringEdit1"));
    name->hide();
    auto *price = new TQXDoubleEdit(QXPanel3, "Cena predmetu");
    price->setObjectName(QStringLiteral("QXDoubleEdit2"));
    price->DecimalPlaces = 2;
    price->hide();
    // ColControls refers to the two hidden editors by their object names, so renaming an editor
    // means changing its entry here as well. Entries that begin with an asterisk carry the label
    // text itself.
    QXGrid1->setObjectName(QStringLiteral("QXGrid1"));
    QXGrid1->Model().ReferenceType = rtSeqEditor;
    QXGrid1->ColControls = {QStringLiteral("*název:"), QStringLiteral("QXStringEdit1"), QStringLiteral("*cena:"),
                            QStringLiteral("QXDoubleEdit2"), ToQString("*Kč"_cz)};
    QXGrid1->setGeometry(8, 22, 520, 70);
    QXGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Label columns 0, 2 and 4 are closed to editing; 1 and 3, the name and the price, keep the
    // state they came with.
    QXGrid1->OnEnableCell = [](TQXGrid *, int32_t col, int32_t, eEnableCell &state) {
        if (col == 0 || col == 2 || col == 4)
            state = ecDisabled;
    };

    int count = 0;
    const TMonumentCategory *categories = MonumentCategories(count);
    for (int i = 0; i < count; ++i)
        FCategories.Add(categories[i].Id, categories[i].Text);
    // The list is closed before Data() is handed out. It is a member because OnSetParams reads it
    // again after the constructor has returned.
    FCategories.AddEnd();
    QXSelection1->OnSetParams = [this](TQXSelection *s) { s->SetParams(FCategories.Data()); };
    QXSelection1->SetParams(FCategories.Data());
    // Value 1 shows the cost label, amount and unit, 0 hides them, and another code leaves the row
    // as it stands.
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool) {
        if (value != 0 && value != 1)
            return;
        for (QWidget *w : {static_cast<QWidget *>(CostLabel1), static_cast<QWidget *>(QXDoubleEdit1), static_cast<QWidget *>(CostUnit)})
            w->setVisible(value == 1);
    };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool) { ApplyLayout(); };
}

void TFKPamatkaFrame::ApplyLayout()
{
    const TMonumentLayout l = MonumentLayout(Mode, QXCheckBox1->GetChecked(), 0);
    if (!l.Frame) {
        hide();
        return;
    }
    show();
    // the grid takes its columns when it first binds; the designed widths follow
    const int widths[] = {53, 313, 39, 75, 26};
    // The widths add up to 506 of the grid's 520 pixels. The columnCount test keeps the loop
    // harmless while the grid has fewer columns or none.
    for (int c = 0; c < QXGrid1->columnCount() && c < 5; ++c)
        QXGrid1->setColumnWidth(c, widths[c]);
    NPPanel->setVisible(l.CategoryPanel);
    QXPanel3->setVisible(l.ArtPanel);
    // Panel visibility is set before the stacking; the returned height becomes the frame's, while
    // its width stays.
    resize(width(), StackPanels({QXPanel1, NPPanel, QXPanel3}, 0));
    QXSelection1->ChangeData(false);
}

void TFKPamatkaFrame::UpdateFrame(int32_t mode, int32_t)
{
    Mode = mode;
    ApplyLayout();
}
