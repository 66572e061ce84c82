// The method header frame.
#include "MHeaderFrame.h"

#include "Cp1250.h"
#include "FrameKit.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXQt.h"
#include "QXSelection.h"
#include "QXStringEdit.h"

#include <algorithm>

// Lays out the header of a valued object, with its name, part, method, variant and the tick for
// use in the valuation, and adapts it to the method at hand. The constructor places the controls
// and widens the label column to fit the font. SetupForMethod then asks HeaderLayoutForMethod
// which lines to show and where the variant goes, while a changed method runs through
// MetSelectionChangeData, which refills and replaces the variant selection. Both calculations
// start from the live positions returned by Geometry.
TFHeaderFrame::TFHeaderFrame(QWidget *owner)
    : TQXFrame(owner), QXPanel2(new TQXPanel(this)), QXPanel1(new TQXPanel(QXPanel2))
{
    setObjectName(QStringLiteral("FHeaderFrame1"));
    QXPanel2->setObjectName(QStringLiteral("QXPanel2"));
    QXPanel2->BorderWidth = 3;
    QXPanel1->setObjectName(QStringLiteral("QXPanel1"));
    QXPanel1->BevelOuter = bvNone;
    QXPanel1->BorderWidth = 4;
    QXPanel1->Caption = QStringLiteral(" ");
    QXPanel2->setGeometry(0, 0, 720, 58);
    // The inner panel leaves the border of 3 on each side: 720 - 6 = 714 and 58 - 6 = 52.
    QXPanel1->setGeometry(3, 3, 714, 52);
    resize(720, 58);

    NameLabel = FrameLabel(QXPanel1, "Název:"_cz, 8, 6, 47, true);
    QXStringEdit1 = new TQXStringEdit(QXPanel1, "Name");
    QXStringEdit1->setObjectName(QStringLiteral("QXStringEdit1"));
    QXStringEdit1->setGeometry(65, 4, 499, 20);
    LVLabel = FrameLabel(QXPanel1, "Část/LV:"_cz, 567, 6, 55, true);
    LVSelection = new TQXSelection(QXPanel1, "Part index");
    LVSelection->setObjectName(QStringLiteral("LVSelection"));
    LVSelection->IntType = itDWord;
    LVSelection->setGeometry(625, 4, 81, 20);
    MetLabel = FrameLabel(QXPanel1, "Metoda:", 8, 28, 49, true);
    MetSelection = new TQXSelection(QXPanel1, "Method index");
    MetSelection->setObjectName(QStringLiteral("MetSelection"));
    MetSelection->IntType = itWord;
    MetSelection->setGeometry(65, 26, 86, 20);
    VarLabel = FrameLabel(QXPanel1, "Varianta:", 199, 28, 57, true);
    VarSelection = new TQXSelection(QXPanel1, "Variant index");
    VarSelection->setObjectName(QStringLiteral("VarSelection"));
    VarSelection->IntType = itWord;
    VarSelection->setGeometry(257, 26, 84, 20);
    UsedCheckBox = new TQXCheckBox(QXPanel1, "Is used");
    UsedCheckBox->setObjectName(QStringLiteral("UsedCheckBox"));
    UsedCheckBox->setText(ToQString("Použít v ocenění"_cz));
    UsedCheckBox->setLayoutDirection(Qt::RightToLeft);
    UsedCheckBox->setGeometry(442, 26, 120, 20);
    // Hidden until SetupForMethod decides whether the user may set it.
    UsedCheckBox->hide();
    // The design's label column was measured in a narrower font: the edit column starts
    // after the widest label, and the variant label is as wide as its text.
    const int labels = std::max({NameLabel->sizeHint().width(), MetLabel->sizeHint().width(),
                                 VarLabel->sizeHint().width()});
    // With the labels at 8 and the edits at 65, a widest label of 60 gives 8 + 60 + 4 - 65 = 7
    // pixels of shift; up to 53 nothing moves.
    const int shift = std::max(0, NameLabel->x() + labels + 4 - QXStringEdit1->x());
    if (shift > 0) {
        // The name edit loses in width what it gains in offset, so its right edge stays at 564,
        // short of the part label at 567.
        QXStringEdit1->setGeometry(QXStringEdit1->x() + shift, QXStringEdit1->y(), QXStringEdit1->width() - shift,
                                   QXStringEdit1->height());
        MetSelection->move(MetSelection->x() + shift, MetSelection->y());
    }
    VarLabel->resize(std::max(VarLabel->width(), VarLabel->sizeHint().width()), VarLabel->height());
    MetSelection->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        MetSelectionChangeData(value, fromLoad);
    };
}

// Read from the widgets on each call, because the constructor may have shifted them away from the
// designed positions.
THeaderGeometry TFHeaderFrame::Geometry() const
{
    THeaderGeometry g;
    g.NameLeft = NameLabel->x();
    g.EditLeft = QXStringEdit1->x();
    g.MetLeft = MetSelection->x();
    g.MetWidth = MetSelection->width();
    g.VarLabelWidth = VarLabel->width();
    return g;
}

void TFHeaderFrame::UpdateFrame(int32_t mode, int32_t)
{
    // Mode 0 hides the header; other modes do nothing, and this method never shows it again.
    if (mode == 0)
        hide();
}

void TFHeaderFrame::SetupForMethod(TQXMethod *method, bool showName)
{
    const THeaderLayout l = HeaderLayoutForMethod(method, showName, Geometry());
    ShowIf(NameLabel, l.NameLine);
    ShowIf(QXStringEdit1, l.NameLine);
    // Without a method the method and variant controls are hidden, while the part line and the
    // tick keep their state.
    if (!method) {
        for (QWidget *w : {static_cast<QWidget *>(VarLabel), static_cast<QWidget *>(VarSelection),
                           static_cast<QWidget *>(MetLabel), static_cast<QWidget *>(MetSelection)})
            w->hide();
        return;
    }
    ShowIf(LVLabel, l.PartLine);
    ShowIf(LVSelection, l.PartLine);
    ShowIf(MetLabel, l.MethodLine);
    ShowIf(MetSelection, l.MethodLine);
    VarLabel->move(l.VarLabelLeft, VarLabel->y());
    VarSelection->move(l.VarSelectionLeft, VarSelection->y());
    ShowIf(VarLabel, l.VariantLine);
    ShowIf(VarSelection, l.VariantLine);
    // Where the layout asks for it, the object counts as used and the user gets no choice: the box
    // is ticked out of sight. Otherwise it is shown with the value it has.
    if (l.TickUsed) {
        UsedCheckBox->hide();
        UsedCheckBox->SetChecked(true);
    } else {
        UsedCheckBox->show();
    }
}

void TFHeaderFrame::PlaceVariant()
{
    int labelLeft = 0, selectionLeft = 0;
    // isHidden tells whether the selection itself was hidden, so the answer is right even before
    // the window is on screen, when isVisible would still be false.
    PlaceVariantLine(!MetSelection->isHidden(), Geometry(), labelLeft, selectionLeft);
    VarLabel->move(labelLeft, VarLabel->y());
    VarSelection->move(selectionLeft, VarSelection->y());
}

void TFHeaderFrame::MetSelectionChangeData(int64_t, bool fromLoad)
{
    // The variant list depends on the method, so it is refilled before the selection is placed and
    // its value reloaded. The callback may be unset, hence the test.
    if (VarSelection->OnSetParams)
        VarSelection->OnSetParams(VarSelection);
    PlaceVariant();
    // During loading the value is not reloaded here; only a change made outside loading asks for
    // it.
    if (!fromLoad)
        VarSelection->ReloadValue();
}
