// The floor areas of a dwelling unit: four named lists of areas, captioned by decree edition.
#pragma once

#include "RPFrame.h"

#include <functional>

class QLabel;
class TQXPanel;
class TQXSheet;

class TFBytPodlaziFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBytPodlaziFrame(QWidget *owner);
    // mode: the decree index byte; param unused.
    void UpdateFrame(int32_t mode, int32_t param) override;

    std::function<void()> OnHeightChanged;
    TQXPanel *Panel[4];
    QLabel *Caption[4];
    TQXSheet *Grid[4];

private:
    void Relayout();
    bool FFourthGone = false;
};
