// The radon sub-frame.
#include "MRadonFrame.h"

#include "Cp1250.h"
#include "QXCheckBox.h"
#include "QXQt.h"
#include "QXRichText.h"

// Shows a radon check box and, only while it is ticked, a description below it, growing from 24 to
// 92 pixels to make room.
TFRadonFrame::TFRadonFrame(QWidget *owner)
    : TQXFrame(owner), QXCheckBox1(new TQXCheckBox(this, "Is radon")), QXRichText1(new TQXRichText(this, "Popis"))
{
    setObjectName(QStringLiteral("FRadonFrame1"));
    Hint = "Radon";
    resize(560, 92);
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Výskyt radonu ve stavbě"_cz));
    QXCheckBox1->setGeometry(8, 2, 250, 20);
    QXRichText1->setObjectName(QStringLiteral("QXRichText1"));
    QXRichText1->Text().SetDefaultFont("Arial", 9);
    QXRichText1->setGeometry(8, 26, 544, 62);
    // the description belongs to radon found; the host restacks its column on the height
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool ticked, bool) {
        QXRichText1->setVisible(ticked);
        resize(width(), ticked ? kTickedHeight : kUntickedHeight);
    };
    // The handler runs only on a change, so the unticked state is set by hand here.
    QXRichText1->hide();
    resize(width(), kUntickedHeight);
}

void TFRadonFrame::UpdateFrame(int32_t mode, int32_t)
{
    // A nonzero mode is only stored; it does not show a frame that 0 has hidden.
    Mode = mode;
    if (mode == 0)
        hide();
}
