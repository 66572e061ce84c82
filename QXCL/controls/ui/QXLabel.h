// The small display controls: TQXLabel shows a caption or the value of an item (it never
// stores), TQXTrackBar is a slider bound to an integer item, TQXHyperLink opens a web or
// mail address through the desktop's URL handler (http, https and mailto only).
#pragma once

#include "QXChoiceValues.h"
#include "QXWinControl.h"

#include <QLabel>
#include <QSlider>

#include <functional>
#include <string>

class TQXLabel : public TQXControl<QLabel>
{
  public:
    explicit TQXLabel(QWidget *parent = nullptr, const char *reference = "");

    int32_t RefDoubleDecPlaces = 2;
    bool ThousandSeparators = false;  // a price rather than a coefficient
    bool AutoWidth = false;
    std::function<void(TQXLabel *, uint32_t width)> OnAutoWidth;

    void GetData() override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;

  protected:
    void AlignmentChanged() override;
    void changeEvent(QEvent *event) override;

  private:
    void FitWidth();
};

class TQXTrackBar : public TQXControl<QSlider>
{
  public:
    explicit TQXTrackBar(QWidget *parent = nullptr, const char *reference = "");

    std::function<void(TQXTrackBar *, int32_t value, bool fromLoaded)> OnChangeData;

    void GetData() override;
    // value: an int32_t, or null for the position shown.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    // The arrows along the slider move it (LineSize); the others move the focus.
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;

  protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class TQXHyperLink : public QLabel
{
  public:
    explicit TQXHyperLink(QWidget *parent = nullptr);

    eHyperLinkProtocol Protocol = lpHttp;
    std::function<void(TQXHyperLink *)> OnBeforeLink;
    std::function<void(TQXHyperLink *)> OnClick;

    const std::string &Url() const { return FUrl; }
    void SetUrl(const std::string &url);

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    // The desktop's URL handler (QDesktopServices); nothing runs through a shell.
    virtual void OpenAddress(const std::string &address);

  private:
    std::string FUrl;
};
