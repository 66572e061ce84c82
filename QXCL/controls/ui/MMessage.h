// MessageWindow: a small window with a message, an optional detail line and progress
// bar, shown for the lifetime of the object while the program does something long.
#pragma once

#include "RPForm.h"

#include "QXString.h"

#include <QPointer>

#include <optional>

class QLabel;
class QProgressBar;

class TFMessage : public TQXForm
{
    Q_OBJECT
  public:
    explicit TFMessage(QWidget *parent = nullptr);

    QLabel *Zprava1;
    QLabel *Zprava2;
    QProgressBar *ProgressBar1;

    void SetDetail(const TQXString &text);

  protected:
    bool event(QEvent *event) override;
};

class MessageWindow
{
  public:
    explicit MessageWindow(const TQXString &text);
    // Sets the cursor for the window's lifetime.
    MessageWindow(const TQXString &text, Qt::CursorShape cursor);
    MessageWindow(const TQXString &text, const TQXString &detail);
    ~MessageWindow();
    MessageWindow(const MessageWindow &) = delete;
    MessageWindow &operator=(const MessageWindow &) = delete;

    // Restores the cursor and closes the window; a second call does nothing.
    void Hide();
    void ExtendedMessage(const TQXString &text);
    void ProgressBarShow();
    void ProgressBarHide();
    void ProgressBarPosition(int32_t position);

    TFMessage *Form() const { return FForm; }

  private:
    bool FCursorSet = false;
    QPointer<TFMessage> FForm;
};
