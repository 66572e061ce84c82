// The base of the frames of structures that are not buildings, and their row builder: each row
// (caption, control, unit) is a panel of its own, so a row is hidden or moved as one, and the
// rows of a frame are declared in a table.
#pragma once

#include "RPForm.h"
#include "RPMainFrame.h"

#include <QString>
#include <QStringList>

#include "QXString.h"

#include <functional>

#include <initializer_list>
#include <vector>

class QLabel;
class TQXPageControl;
class TQXRichText;
class TQXPanel;
class TQXScrollBox;
class TQXWinControl;
class TQXComponent;
class TQXMethod;
class TFKPFrame;
class TFKPamatkaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFVPodilFrame;
class TFNedostavbaFrame;
class TFVynosAdminFrame;
struct TKPCall;
struct TOtherSubFrames;

class TQXDataObject;
class TQXGrid;
// A line-per-element grid on a list that fills every cell itself from cellText (line null:
// the adding line) and skips its label columns; columns name pattern controls of the owner or
// are "*" label columns.
using TCellText = std::function<TQXString(int column, TQXDataObject *line)>;
TQXGrid *CostGrid(QWidget *parent, const char *name, const char *list, const QStringList &columns,
                  std::initializer_list<int> widths, TCellText cellText, bool (*labelColumn)(int));
// Rewrites the cells of one grid row from its line.
void RefreshGridRow(TQXGrid *grid, int row, const TCellText &cellText);
// The element of a grid's list at a row; null for the adding line.
TQXDataObject *GridLine(TQXGrid *grid, int row);
// One call of the price-coefficient sub-frame (nothing when none is due).
void ApplyKpCall(TFKPFrame *kp, const TKPCall &call);
class TQXGroupBoxEx;
// Moves a radio group's buttons below its title, which this style draws inside the box.
void RadioButtonsBelowTitle(TQXGroupBoxEx *group);
// A hidden pattern control of a grid column.
template <class C> C *GridPattern(QWidget *parent, const char *name, const char *item, int width)
{
    auto *c = new C(parent, item);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(0, 0, width, 20);
    c->hide();
    return c;
}

class TFOtherFrame : public TQXMainFrame {
    Q_OBJECT
public:
    // The two tabs: "Zatřídění" (or the caption given) holding a scroll box, and "Popis".
    // descriptionCategory: the text-store category the description offers (0: none of its own).
    TFOtherFrame(QWidget *owner, const char *classificationCaption, const char *descriptionCaption,
                 uint16_t descriptionCategory);

    TQXPageControl *QXPageControl1;
    TQXScrollBox *ScrollBox1;
    QWidget *Content;
    // "Popis": the valued object's "Description".
    TQXRichText *DescriptionText;

    // Lays the embedded sub-frames out by the decree index (null: the frame has none of it).
    struct TSubFrames {
        TFKPFrame *Kp = nullptr;
        TFKPamatkaFrame *Monument = nullptr;
        TFOpotrebeniFrame *Wear = nullptr;
        TFRadonFrame *Radon = nullptr;
        TFVPodilFrame *Share = nullptr;
        TFNedostavbaFrame *Unfinished = nullptr;
        TFVynosAdminFrame *Income = nullptr;
    } Subs;
    void ApplySubFrames(const TOtherSubFrames &modes, uint8_t D);
    // Creates the sub-frames named in Subs' order of need, on the classification tab.
    template <class F> F *Sub(F *&slot)
    {
        slot = new F(this);
        slot->setParent(Content);
        slot->move(4, 0);
        slot->installEventFilter(this);
        return slot;
    }

protected:
    // The top-level panels of the classification tab, in order.
    std::vector<QWidget *> Order;
    void Stack();
    // Restacks whenever the panel changes its height or visibility.
    void Watch(QWidget *panel);
    // Places the panels again after a sub-frame changed its height or visibility.
    virtual void Restack() { Stack(); }
    bool eventFilter(QObject *watched, QEvent *event) override;
    uint8_t Decree();
};

// The frame creator of a method frame: the method's decree index to the owner form, then the
// frame.
void SetOwnerDecree(QWidget *form, TQXMethod *method);
template <class F> TQXComponent *CreateOtherFrame(TQXMethod *method, TQXComponent *owner)
{
    auto *form = dynamic_cast<QWidget *>(owner);
    if (!form)
        return nullptr;
    SetOwnerDecree(form, method);
    return CreateFrame<F>(form);
}

// Sets CreateFrame of the variants of wells, outdoor works, ponds, engineering and cemetery
// structures, other structures, demolitions, easements and the decree income method.
void RegisterOtherStructureFrames();
