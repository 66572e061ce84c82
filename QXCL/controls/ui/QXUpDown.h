// TQXUpDown: a pair of arrow buttons beside an integer or decimal edit; the upper one raises
// the edit's value by Step, the lower one lowers it, within the item type and the edit's
// limits. With OnUpDown the owner steps instead.
#pragma once

#include "QXWinControl.h"

#include <functional>

class TQXUpDown : public TQXControl<QWidget>
{
  public:
    explicit TQXUpDown(QWidget *parent = nullptr);

    double Step = 0;
    // 1: upper button, 2: lower button.
    std::function<void(TQXUpDown *, uint8_t button)> OnUpDown;

    QWidget *Associate() const { return FAssociate; }
    // An integer or decimal edit; anything else is ignored. The buttons move beside it.
    void SetAssociate(QWidget *edit);
    // One step for the pressed button (1 or 2).
    void Klik(uint8_t button);
    // The button drawn pressed: 0 none, 1 upper, 2 lower.
    uint8_t Pressed() const { return FPressed; }

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void Release();
    QPointer<QWidget> FAssociate;
    uint8_t FPressed = 0;
};
