// The radon sub-frame.
#include "MRadonFrame.h"

#include "Cp1250.h"
#include "QXCheckBox.h"
#include "QXQt.h"

TFRadonFrame::TFRadonFrame(QWidget *owner)
    : TQXFrame(owner), QXCheckBox1(new TQXCheckBox(this, "Is radon"))
{
    setObjectName(QStringLiteral("FRadonFrame1"));
    Hint = "Radon";
    resize(560, 26);
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Výskyt radonu ve stavbě"_cz));
    QXCheckBox1->setGeometry(8, 2, 250, 20);
    // the description ("Popis") waits for the rich-text editor to join the program
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool, bool) { resize(width(), height() + 1); };
}

void TFRadonFrame::UpdateFrame(int32_t mode, int32_t)
{
    Mode = mode;
    if (mode == 0)
        hide();
}
