// TQXFrame: the base of sub-frames and pages; its UpdateFrame does nothing until a
// derived frame gives it a meaning.
#pragma once

#include "RPCustomFrame.h"

class TQXFrame : public TQXCustomFrame
{
    Q_OBJECT
  public:
    explicit TQXFrame(QWidget *owner, QWidget *parent = nullptr) : TQXCustomFrame(owner, parent) {}

    virtual void UpdateFrame(int32_t, int32_t) {}

    // Binds like a main frame; a frame without owner stays unbound.
    void Loaded() override;
};
