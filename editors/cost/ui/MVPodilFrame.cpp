// The ownership-share sub-frame.
#include "MVPodilFrame.h"

#include "AddOnLayout.h"
#include "Cp1250.h"
#include "FrameKit.h"
#include "QXCheckBox.h"
#include "QXContainers.h"
#include "QXIntEdit.h"
#include "QXQt.h"

// Edits an ownership share as two whole numbers around a slash, opened by a check box. The
// constructor binds each control to its data item, places it and connects the events: the box
// shows or hides the fraction, and each edit puts a new value to its own rule.
TFVPodilFrame::TFVPodilFrame(QWidget *owner)
    : TQXFrame(owner), QXCheckBox1(new TQXCheckBox(this, "Is vpodil")), QXPanel2(new TQXPanel(this)),
      QXIntEdit1(new TQXIntEdit(QXPanel2, "Podil 1")), QXIntEdit2(new TQXIntEdit(QXPanel2, "Podil 2"))
{
    setObjectName(QStringLiteral("FVPodilFrame1"));
    Hint = "VPodil";
    resize(420, 48);
    QXCheckBox1->setObjectName(QStringLiteral("QXCheckBox1"));
    QXCheckBox1->setText(ToQString("Vlastnický podíl"_cz));
    QXCheckBox1->setGeometry(8, 2, 200, 20);
    QXPanel2->setObjectName(QStringLiteral("QXPanel2"));
    QXPanel2->BevelOuter = bvNone;
    QXPanel2->setGeometry(0, 24, 420, 24);
    FrameLabel(QXPanel2, "Vlastnický podíl:"_cz, 24, 3);
    for (TQXIntEdit *e : {QXIntEdit1, QXIntEdit2})
        e->IntType = itDWord;
    QXIntEdit1->setObjectName(QStringLiteral("QXIntEdit1"));
    QXIntEdit1->setGeometry(130, 2, 70, 20);
    FrameLabel(QXPanel2, "/", 206, 3);
    QXIntEdit2->setObjectName(QStringLiteral("QXIntEdit2"));
    QXIntEdit2->setGeometry(216, 2, 70, 20);

    // Only the visibility changes; the two numbers in the data are not touched.
    QXCheckBox1->OnChangeData = [this](TQXCheckBox *, bool value, bool) { QXPanel2->setVisible(value); };
    // the values are compared as signed integers: a typed -1 is no 4 294 967 295
    const auto refuse = [](TQXString (*rule)(int64_t)) {
        // The rule is captured by value because the handler outlives this constructor. It returns
        // the refusal text, and an empty text means the value is accepted.
        return [rule](TQXIntEdit *, int64_t value, TQXString &message, bool &result) {
            message = rule(value);
            result = message.IsEmpty();
        };
    };
    QXIntEdit1->OnValidate = refuse(&ShareNumeratorRefusal);
    QXIntEdit2->OnValidate = refuse(&ShareDenominatorRefusal);
}
