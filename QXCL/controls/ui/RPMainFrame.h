// TQXMainFrame: the base of the method frames. Created on a form, it lays itself out for
// the form's FrameParam (the decree index byte) through UpdateFrame once it is loaded.
#pragma once

#include "RPCustomFrame.h"

class TQXMainFrame : public TQXCustomFrame
{
    Q_OBJECT
  public:
    explicit TQXMainFrame(QWidget *owner, QWidget *parent = nullptr) : TQXCustomFrame(owner, parent) {}

    virtual void UpdateFrame(int32_t mode, int32_t param) = 0;

    void Loaded() override;
    // On a form: UpdateFrame(low byte of FrameParam, -1).
    void AfterLoad() override;
};
