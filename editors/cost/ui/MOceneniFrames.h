// The summary lists of the bank's valuation entries: one panel per section with a caption and
// a list of the section's valued objects, one value column per method descriptor. The last
// line adds an object, a row opens its object window, a method column's tick sets the used
// flag of that method in every object; the future-state frames take the current objects over
// (undoable).
#pragma once

#include "RPFrame.h"
#include "SummaryLists.h"

#include <vector>

class QLabel;
class QScrollArea;
class QTreeWidgetItem;
class TQXBasic;
class TQXButton;
class TQXComponent;
class TQXDataSeq;
class TQXList;
class TQXMSection;
class TQXPanel;
class TQXReview;
struct TQXUndoItem;
class TQXUndoStack;

class TFOceneniFrame : public TQXFrame {
    Q_OBJECT
public:
    TFOceneniFrame(QWidget *owner, TSummaryKind kind);

    int ListCount() const { return static_cast<int>(FPanels.size()); }
    TQXDataSeq *List(int i) const { return FPanels[static_cast<size_t>(i)].Seq; }
    TQXPanel *Panel(int i) const { return FPanels[static_cast<size_t>(i)].Panel; }
    // The panel's take-over button (null: none).
    TQXButton *Button(int i) const { return FPanels[static_cast<size_t>(i)].Button; }
    bool IsFuture() const { return FFuture; }
    // The take-over of a panel's group (button or F5), put on the undo stack.
    void TakeOver(int panel);

    void QXDataSeqSetColumns(TQXDataSeq *seq, void *data);
    void QXDataSeqFillItems(TQXDataSeq *seq, TQXList *list, void *data);
    void QXDataSeqUpdateItem(TQXDataSeq *seq, QTreeWidgetItem *row, void *data);
    void QXDataSeqCreateItem(TQXDataSeq *seq, TQXList *list, TQXBasic *source, TQXBasic *&made);
    void QXDataSeqCreateInterface(TQXDataSeq *seq, TQXBasic *element);
    void QXDataSeqColumnStatusChanged(TQXDataSeq *seq, bool state, void *descriptor);

    QScrollArea *QXScrollBox1;

protected:
    // Attaches every list to the chosen state list of the document, to its section and to
    // the document; a list whose group the methodology lacks stays empty (sectionsOnly: hidden).
    void Attach(TQXReview *review, bool future, bool sectionsOnly = false);
    // Adds the take-over button to a panel.
    void AddButton(int panel, const char *caption);
    void Relayout();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TListPanel {
        TQXPanel *Panel = nullptr;
        QLabel *Label = nullptr;
        TQXDataSeq *Seq = nullptr;
        TQXButton *Button = nullptr;
        TSummaryListDef Def{};
    };
    TSummaryStyle Style() const;
    TQXMSection *SectionOf(const TListPanel &p) const;
    void AttachPanel(TListPanel &p);
    int PanelOf(const TQXDataSeq *seq) const;
    void WriteRow(TQXDataSeq *seq, QTreeWidgetItem *row, const TSummaryRow &cells);
    void MakeUndo(TQXDataSeq *seq, TQXUndoItem &item, TQXUndoStack &stack);

    TSummaryKind FKind;
    TQXReview *FReview = nullptr;
    bool FFuture = false;
    QWidget *FContent;
    std::vector<TListPanel> FPanels;
};

class TFOceneniVecnaFrame : public TFOceneniFrame {
    Q_OBJECT
public:
    explicit TFOceneniVecnaFrame(QWidget *owner);
    // A developer project shows the buildings list only.
    void AttachReview(TQXReview *review);
};

class TFOceneniVecnaFFrame : public TFOceneniFrame {
    Q_OBJECT
public:
    explicit TFOceneniVecnaFFrame(QWidget *owner);
    void AttachReview(TQXReview *review);
};

// The one-list frames of the income, comparative and land entries.
class TFOceneniOneListFrame : public TFOceneniFrame {
    Q_OBJECT
public:
    using TFOceneniFrame::TFOceneniFrame;
    virtual void AttachCurrent(TQXReview *review) { Attach(review, false); }
    virtual void AttachFuture(TQXReview *review) { Attach(review, true); }
};

class TFOceneniVynosyFrame : public TFOceneniOneListFrame {
    Q_OBJECT
public:
    explicit TFOceneniVynosyFrame(QWidget *owner);
};

class TFOceneniPorovTrhFrame : public TFOceneniOneListFrame {
    Q_OBJECT
public:
    explicit TFOceneniPorovTrhFrame(QWidget *owner);
};

class TFOceneniPozemkyTrhFrame : public TFOceneniOneListFrame {
    Q_OBJECT
public:
    explicit TFOceneniPozemkyTrhFrame(QWidget *owner);
    // The take-over button is there in the future state only.
    void AttachCurrent(TQXReview *review) override;
    void AttachFuture(TQXReview *review) override;
};

class TFBQOceneniZemFrame : public TFOceneniFrame {
    Q_OBJECT
public:
    explicit TFBQOceneniZemFrame(QWidget *owner);
    void AttachReview(TQXReview *review);
};

// Creators (owner component, parent control): the frame, parented; the cost and farmland
// frames attached to the parent's document, the others left to the page creator.
TQXComponent *CreateOceneniVecnaFrame(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateOceneniVecnaFFrame(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateOceneniVynosyFrame(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateOceneniPorovTrhFrame(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateOceneniPozemkyTrhFrame(TQXComponent *owner, TQXComponent *parent);
TQXComponent *CreateBQOceneniZemPage(TQXComponent *owner, TQXComponent *parent);
