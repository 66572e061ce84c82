// The library's containers and bars on Qt: the page control (tabs in the library colours,
// arrow keys to neighbours, tab changes on the undo stack), the panel (bevels, transparent
// mode), the scroll box (wheel by whole notches), the memo (read-only lines), the tool bar,
// the pop-up menu and the status bar with the library's tags and helpers.
#pragma once

#include "QXWinControl.h"

#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

#include <vector>

class TQXPageControl : public TQXControl<QTabWidget>
{
  public:
    explicit TQXPageControl(QWidget *parent = nullptr);

    // Records the active page on the undo stack before a change by the user.
    void CreateUndo(eUndoItemKind kind);
    void MakeUndo(TQXUndoItem &item, bool remove) override;
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    // Typing on the tabs goes to the active page's rich-text field, when it has one.
    bool OnTextKey(char16_t ch) override;
    // That field: directly on the page, or directly in a frame lying directly on it.
    QWidget *PageRichText() const;

  protected:
    bool event(QEvent *event) override;

  private:
    void RecordPage(eUndoItemKind kind, int index);
    int FLastIndex = -1;
    bool FApplying = false;
};

enum eBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TQXPanel : public TQXControl<QWidget>
{
  public:
    explicit TQXPanel(QWidget *parent = nullptr);

    eBevel BevelInner = bvNone;
    eBevel BevelOuter = bvRaised;
    int32_t BevelWidth = 1;
    int32_t BorderWidth = 0;
    QString Caption;
    eAlignment CaptionAlignment = almCenter;
    // Inside the bevels and border: where children go.
    QRect ClientRect() const;

  protected:
    void paintEvent(QPaintEvent *event) override;
};

class TQXScrollBox : public TQXControl<QScrollArea>
{
  public:
    explicit TQXScrollBox(QWidget *parent = nullptr);

  protected:
    void wheelEvent(QWheelEvent *event) override;
};

class TQXMemo : public TQXControl<QWidget>
{
  public:
    explicit TQXMemo(QWidget *parent = nullptr);

    bool AutoWrap = false;
    const std::vector<TQXString> &Lines() const { return FLines; }
    void SetLines(const std::vector<TQXString> &lines);
    // The whole text as one line.
    void SetText(const TQXString &text);

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    std::vector<TQXString> FLines;
};

class TQXToolBar : public QToolBar, public TQXComponent
{
  public:
    explicit TQXToolBar(QWidget *parent = nullptr);
};

class TQXPopupMenu : public QMenu, public TQXComponent
{
  public:
    explicit TQXPopupMenu(QWidget *parent = nullptr);
    int32_t ComputeWidth() const;
    int32_t ComputeHeight() const;
};

// A status bar of panels of fixed widths, each with its text.
class TQXStatusBar : public QWidget, public TQXComponent
{
  public:
    explicit TQXStatusBar(QWidget *parent = nullptr);
    void SetPanels(const std::vector<int32_t> &widths);
    void SetPanelText(int32_t panel, const QString &text);
    QString PanelText(int32_t panel) const;
    // The panel at x, -1 for none.
    int32_t GetPanelAtPos(int32_t x, int32_t y) const;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    std::vector<int32_t> FWidths;
    std::vector<QString> FTexts;
};
