// TFPosudek: the window of one open appraisal inside the main window's MDI area. It lists the
// document's pages (the interface items the methodology copied into it) in a side bar
// (TFPosudekBar) or as tabs (TFPosudekTab), builds the chosen page's frame on the document's
// data, and asks about unsaved changes when it closes.
#pragma once

#include <QSize>

#include "RPForm.h"

#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class QTabBar;
class QWidget;
class TQXReview;
class TQXReviewImage;
struct TQXReviewInterfaceItem;

// Puts a window into the main window's work area as one of its children, at the size it has,
// and activates it there; without a main window it is shown as a window of its own. Its frame
// hides and goes with it.
void ShowInWorkArea(QWidget *window);

// A document or object window activated while another one is maximised is shown maximised too,
// as the work area switches between its documents; a window shown beside them keeps its size and
// leaves the maximised one as it is.
void FollowMaximised(QMdiArea &area, QMdiSubWindow &activated);

// Tiles or cascades the work area's windows, none of them left maximised: a maximised window at
// a tile's place keeps the area's scroll bars coming and going.
void ArrangeWorkArea(QMdiArea &area, bool tile);

// A form that lives as an MDI child of the main window: shown, raised and activated there,
// and activated through the MDI area, not through window activation.
class TFMdiForm : public TQXForm {
    Q_OBJECT
public:
    explicit TFMdiForm(QWidget *parent = nullptr);
    ~TFMdiForm() override;
    void ShowWindow() override;

protected:
    bool event(QEvent *event) override;
};

class TFPosudek : public TFMdiForm {
    Q_OBJECT
public:
    // The document the next TFPosudek takes.
    static void SetPendingReview(TQXReview *review);

    TFPosudek();
    TQXReview *Review() const { return FReview; }
    QWidget *CurrentPage() const { return FPage; }

    // Rebuilds the page list from the document's interface items; with showFirst the first
    // listed page is shown.
    virtual void RebuildPages(bool showFirst) = 0;

    // Puts the document back as the image holds it: the windows opened on its parts close and
    // the page shown is made anew on the restored data.
    void RestoreDocument(const TQXReviewImage &image);

protected:
    // Shows the listed page of that key, or the first one.
    virtual void ShowListedPage(int32_t key) = 0;

    // Shows a page in container; user: chosen by the user (the main window's text tools go).
    void ShowPage(TQXReviewInterfaceItem *item, QWidget *container, bool user);
    void FormCloseQuery(bool &canClose);
    bool eventFilter(QObject *watched, QEvent *event) override;

    TQXReview *FReview = nullptr;
    QWidget *FPage = nullptr;

private:
    // A page fills the area it is shown in, and scrolls only where its own design is larger.
    void FitPage();

    QWidget *FPageArea = nullptr;
    int32_t FShownKey = 0;
    QSize FPageDesign;
    QSize FFitted;
};

class TFPosudekBar : public TFPosudek {
    Q_OBJECT
public:
    TFPosudekBar();
    void RebuildPages(bool showFirst) override;
    QListWidget *SideBar() const { return FSideBar; }

protected:
    void ShowListedPage(int32_t key) override;

public:
    QLabel *TitleLabel() const { return FTitle; }

private:
    void ItemClick(QListWidgetItem *item, bool user);

    QListWidget *FSideBar;
    QLabel *FTitle;
    QScrollArea *FScrollBox;  // pages that scroll
    QWidget *FPanel;          // pages that do not
};

class TFPosudekTab : public TFPosudek {
    Q_OBJECT
public:
    TFPosudekTab();
    void RebuildPages(bool showFirst) override;
    QTabBar *TabControl() const { return FTabs; }

protected:
    void ShowListedPage(int32_t key) override;


private:
    void TabChange();

    QTabBar *FTabs;
    QScrollArea *FScrollBox;
    std::vector<TQXReviewInterfaceItem *> FShown;
};

// The methodology's window callback: pending document, pending form data, the window of the
// style "Vzhled" asks for (0 side bar, else tabs), its pages with the first one shown.
TQXAppWindow *CreatePosudekWindow(TQXReview *review);
// Makes CreatePosudekWindow the window callback of every registered methodology that has none.
void InstallReviewWindows();
