// TFHeaderFrame: the header strip of every editor of one valued object ("DC_OBJECT"): name,
// part of the property, method, variant and whether the method is used. The hosts supply the
// selectors' lists and the reaction to a variant change.
#pragma once

#include "HeaderLayout.h"
#include "RPFrame.h"

class QLabel;
class TQXCheckBox;
class TQXMethod;
class TQXPanel;
class TQXSelection;
class TQXStringEdit;

class TFHeaderFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFHeaderFrame(QWidget *owner);
    // Mode 0 hides the header; any other keeps its visibility.
    void UpdateFrame(int32_t mode, int32_t param) override;
    void SetupForMethod(TQXMethod *method, bool showName);
    void MetSelectionChangeData(int64_t value, bool fromLoad);
    THeaderGeometry Geometry() const;

    TQXPanel *QXPanel2, *QXPanel1;
    QLabel *NameLabel, *LVLabel, *MetLabel, *VarLabel;
    TQXStringEdit *QXStringEdit1;
    TQXSelection *LVSelection, *MetSelection, *VarSelection;
    TQXCheckBox *UsedCheckBox;

private:
    void PlaceVariant();
};
