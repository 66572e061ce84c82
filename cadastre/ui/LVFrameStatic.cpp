/*
 * Shows an owners grid above two read-only text boxes, one with the definition of the property and
 * one with fixed instructions. The constructor creates the controls, and UpdateFrame refills the
 * definition from the review on each refresh. The land rows watch is started in both of these and
 * finished in the destructor. The positions set at construction hold until the grid reports a
 * resize; from then on the texts follow its lower edge.
 */
#include "LVFrameStatic.h"

#include "Cp1250.h"
#include "Posudek.h"
#include "QXQt.h"
#include "QXSheet.h"
#include "SheetColumns.h"
#include "SheetEditing.h"
#include "SheetUi.h"
#include "SheetValidation.h"
#include "FrameContext.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolTip>

namespace {

QLabel *StaticHeading(QWidget *parent, const char *text, int y)
{
    auto *label = new QLabel(ToQString(text), parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setGeometry(8, y, 700, 18);
    return label;
}

}  // namespace

TFBQLVFrameStatic::TFBQLVFrameStatic(QWidget *owner) : TQXFrame(owner)
{
    FLandRows.Start(Review());
    setObjectName(QStringLiteral("FBQLVFrameStatic"));
    resize(1000, 640);
    StaticHeading(this, "VLASTNÍCI"_cz, 4);
    OwnersSheet = NewListSheet(this, "OwnersSheet", "Vlastnici");
    OwnersSheet->move(8, 24);
    // the view keeps no validated state of the sheet
    SetupOwnersGrid(OwnersSheet, [this] { return Review(); }, [] {}, false);
    QLabel *definition = StaticHeading(this, "Definice předmětu ocenění ze systému KRT"_cz, 250);
    DefinitionMemo = new QPlainTextEdit(this);
    DefinitionMemo->setObjectName(QStringLiteral("Memo1"));
    DefinitionMemo->setReadOnly(true);
    DefinitionMemo->setGeometry(8, 270, 980, 250);
    QPalette palette = DefinitionMemo->palette();
    palette.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    DefinitionMemo->setPalette(palette);
    QLabel *instructions =
        StaticHeading(this, "Pokyny pro manipulaci s definicí předmětu ocenění ze systému KRT"_cz, 530);
    InstructionsMemo = new QPlainTextEdit(this);
    InstructionsMemo->setObjectName(QStringLiteral("Memo2"));
    InstructionsMemo->setReadOnly(true);
    InstructionsMemo->setGeometry(8, 550, 980, 60);
    InstructionsMemo->setPlainText(ToQString("Pokud načtená identifikace předmětu ocenění nesouhlasí se skutečností, "
                                             "vraťte ocenění v systému KRT  zadavateli k upřesnění.\n"_cz));
    // the text follows the owners, however many there are
    OwnersSheet->Events().OnResize = [this, definition, instructions](TQXSheet *) {
        // Each control is placed from the bottom of the one above it, so the order of the moves
        // matters. With a grid whose bottom is 124, the heading goes to 140, the memo to 160, the
        // second heading to 419 and its memo to 438. That memo ends at 497, so the frame becomes
        // 505 high.
        const int y = OwnersSheet->geometry().bottom() + 16;
        definition->move(8, y);
        DefinitionMemo->move(8, y + 20);
        instructions->move(8, DefinitionMemo->geometry().bottom() + 10);
        InstructionsMemo->move(8, instructions->geometry().bottom() + 2);
        resize(width(), InstructionsMemo->geometry().bottom() + 8);
    };
}

TFBQLVFrameStatic::~TFBQLVFrameStatic()
{
    FLandRows.Finish(Review());
}

TQXReview *TFBQLVFrameStatic::Review() const { return FrameOwnerReview(this); }

void TFBQLVFrameStatic::UpdateFrame(int32_t, int32_t)
{
    FLandRows.Start(Review());
    PrepareSelectionEditor(OwnersSheet, 0);
    DefinitionMemo->clear();
    // The memo is cleared before the review is checked, so without a review the page stays empty
    // instead of keeping the text of the previous document.
    TQXReview *review = Review();
    if (review == nullptr)
        return;
    QStringList lines;
    for (const TQXString &line : SheetDefinitionLines(review->Data))
        lines << ToQString(line);
    DefinitionMemo->setPlainText(lines.join(QLatin1Char('\n')));
    DefinitionMemo->verticalScrollBar()->setValue(0);
}
