// TQXButton: the push button of forms and frames, painted in the library's colours (yellow
// while pressed, the highlight colour when focused), with an optional icon; its click runs
// inside one undo group "Stisknutí tlačítka". TQXColorPick shows a colour bound to a Dword
// item and, when editable, lets the user pick another in the colour dialog.
#pragma once

#include "QXButtonLook.h"
#include "QXWinControl.h"

#include <QPushButton>

#include <functional>

class QIcon;

class TQXButton : public TQXControl<QPushButton>
{
  public:
    explicit TQXButton(QWidget *parent = nullptr, const QString &caption = QString());

    bool UseFontColor = false;
    TColor UserColor = 0;
    bool DataButton = false;
    std::function<void(TQXButton *)> OnClick;
    // The icons to choose from by ImageIndex (0xFFFF: none).
    std::function<QIcon(uint16_t index)> Images;

    uint16_t ImageIndex() const { return FImageIndex; }
    void SetImageIndex(uint16_t index);
    // The click inside one undo group, so everything its handler changes undoes at once.
    void Click();

    void GetData() override;
    // value: a uint8_t, or null for the low byte of ImageIndex.
    bool SetData(const void *value, eSetOperation op) override;
    void SetActive() override;
    void SetInactive() override;
    void MakeUndo(TQXUndoItem &item, bool remove) override;
    bool OnTextKey(char16_t ch) override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // What the click does besides OnClick (the colour picker's dialog).
    virtual void ClickAction() {}

  private:
    uint16_t FImageIndex = 0;
    bool FInClick = false;
};

class TQXColorPick : public TQXButton
{
  public:
    explicit TQXColorPick(QWidget *parent = nullptr, const char *reference = "");

    bool Editable = false;
    std::function<void(TQXColorPick *)> OnColorChanged;

    TColor PickedColor() const { return FPicked; }
    // Stores the colour into the bound item and shows it; no event, no undo record.
    void SetPickedColor(TColor color);
    void GetData() override;

  protected:
    void paintEvent(QPaintEvent *event) override;
    void ClickAction() override;

  private:
    TColor FPicked = 0;
};
