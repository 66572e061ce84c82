/*
 * Builds the controls for an easement on land and shows just the rows its data calls for. The edit
 * controls are constructed with the names of their data items. A change of the check box or of the
 * selection leads to Show, which reads both items back from the data object, lets EasementShown
 * decide on the two groups of rows and fits the frame's height to them.
 */
#include "MZPBremenaFrame.h"

#include "Bremena.h"
#include "ComparableParcel.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXDoubleEdit.h"
#include "QXIntEdit.h"
#include "QXQt.h"
#include "QXSelection.h"

TFZPBremenaFrame::TFZPBremenaFrame(QWidget *owner) : TQXMainFrame(owner)
{
    setObjectName(QStringLiteral("FZPBremenaFrame"));
    Hint = "VBremena";
    // The height with every row showing. Show uses the same 100 for that case, so a row added or
    // moved here needs the heights there changed too.
    resize(560, 100);
    QXCheckBox1 = new TQXCheckBox(this, "IsBremeno");
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Věcné břemeno"_cz));
    QXCheckBox1->setGeometry(8, 2, 300, 20);

    BenefitLabel = FrameLabel(this, "Roční užitek z věcného břemene:"_cz, 8, 28, 220);
    QXDoubleEdit1 = new TQXDoubleEdit(this, "Uzitek");
    QXDoubleEdit1->setObjectName(QStringLiteral("QXDoubleEdit1"));
    QXDoubleEdit1->DecimalPlaces = 2;
    QXDoubleEdit1->setGeometry(232, 26, 120, 20);
    BenefitUnit = FrameLabel(this, "Kč"_cz, 358, 28);

    KindLabel = FrameLabel(this, "Věcné břemeno:"_cz, 8, 52, 220);
    QXSelection1 = new TQXSelection(this, "Druh doba");
    QXSelection1->setObjectName(QStringLiteral("QXSelection1"));
    QXSelection1->setGeometry(232, 50, 240, 20);

    DurationLabel = FrameLabel(this, "Doba trvání věcného břemene:"_cz, 8, 76, 220);
    QXIntEdit1 = new TQXIntEdit(this, "Doba");
    QXIntEdit1->setObjectName(QStringLiteral("QXIntEdit1"));
    QXIntEdit1->MaxValue = 100;
    QXIntEdit1->setGeometry(232, 74, 60, 20);
    DurationUnit = FrameLabel(this, "roků"_cz, 298, 76);

    QXSelection1->OnSetParams = [](TQXSelection *s) { s->SetParams(GetBremenaDurationSelItems()); };
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool value, bool fromLoad) {
        QXCheckBox1ChangeData(value, fromLoad);
    };
    QXSelection1->OnChangeData = [this](TQXSelection *, int64_t value, bool fromLoad) {
        QXSelection1ChangeData(value, fromLoad);
    };
}

// The arguments go unused: Show reads the data object instead, so it relies on the new value being
// stored there by the time this runs.
void TFZPBremenaFrame::QXCheckBox1ChangeData(bool, bool)
{
    Show();
}

void TFZPBremenaFrame::QXSelection1ChangeData(int64_t, bool)
{
    Show();
}

void TFZPBremenaFrame::Show()
{
    TQXDataObject *d = GetData();
    if (!d)
        return;
    // isHidden tells whether the control itself was hidden, even while the frame is not on screen
    // yet; isVisible would be false for both controls then.
    const TEasementShown now{!QXDoubleEdit1->isHidden(), !QXIntEdit1->isHidden()};
    const TEasementShown shown = EasementShown(d->GetBool("IsBremeno"), d->GetByte("Druh doba"), now);
    for (QWidget *w : {static_cast<QWidget *>(BenefitLabel), static_cast<QWidget *>(QXDoubleEdit1),
                       static_cast<QWidget *>(BenefitUnit), static_cast<QWidget *>(KindLabel),
                       static_cast<QWidget *>(QXSelection1)})
        ShowIf(w, shown.Details);
    for (QWidget *w : {static_cast<QWidget *>(DurationLabel), static_cast<QWidget *>(QXIntEdit1),
                       static_cast<QWidget *>(DurationUnit)})
        ShowIf(w, shown.Duration);
    // no room kept for hidden rows: the check box alone, with the benefit and kind, or all
    const int height = shown.Duration ? 100 : shown.Details ? 76 : 26;
    // The resize comes before the callback, so the owner finds the new height when it places what
    // follows. An unchanged height skips both.
    if (height != this->height()) {
        resize(width(), height);
        if (OnHeightChanged)
            OnHeightChanged();
    }
}
