// TFZPBremenaFrame: the easement that burdens the valued land of a land method ("VBremena"):
// whether there is one, its yearly benefit, the kind of its duration and its length. The land
// methods' computations deduct it; the frame only edits and shows what the kind needs.
#pragma once

#include "RPMainFrame.h"

#include <functional>

class QLabel;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXSelection;

class TFZPBremenaFrame : public TQXMainFrame {
    Q_OBJECT
public:
    explicit TFZPBremenaFrame(QWidget *owner);
    void UpdateFrame(int32_t, int32_t) override {}

    void QXCheckBox1ChangeData(bool value, bool fromLoad);
    void QXSelection1ChangeData(int64_t value, bool fromLoad);

    TQXCheckBox *QXCheckBox1;
    TQXDoubleEdit *QXDoubleEdit1;
    TQXSelection *QXSelection1;
    TQXIntEdit *QXIntEdit1;
    QLabel *BenefitLabel, *BenefitUnit, *KindLabel, *DurationLabel, *DurationUnit;
    // The frame took the height of what it shows; the owner places what follows it.
    std::function<void()> OnHeightChanged;

private:
    void Show();
};
