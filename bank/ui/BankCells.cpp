/*
 * Builds the controls of a bank window from a table of cell descriptions. For each cell in turn,
 * MakeCell creates the control of the wanted kind, and BuildBankCells then names it, places it,
 * adds answers or radio buttons and passes it on.
 */
#include "BankCells.h"

#include "BankControls.h"
#include "QXButton.h"
#include "QXCheckBox.h"
#include "QXDoubleEdit.h"
#include "QXGroupBox.h"
#include "QXImage.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"
#include "QXStringEdit.h"

#include <QLabel>

namespace {

// A kind without a case gives null, which BuildBankCells does not expect, so a new kind needs a
// case here.
QWidget *MakeCell(QWidget *parent, const TBankCell &c)
{
    using K = TBankCellKind;
    switch (c.Kind) {
    case K::Label:
    case K::BoldLabel: return BankLabel(parent, c.Caption, c.X, c.Y, c.Width, c.Kind == K::BoldLabel);
    case K::String: return new TQXStringEdit(parent, c.Item);
    case K::Double: {
        auto *edit = new TQXDoubleEdit(parent, c.Item);
        edit->DecimalPlaces = c.Decimals;
        return edit;
    }
    case K::Selection: {
        auto *selection = new TQXSelection(parent, c.Item);
        selection->IntType = c.Type;
        selection->AutoWidth = c.AutoWidth;
        return selection;
    }
    case K::Check: return BankBitBox(parent, c.Caption, c.Item, c.BoxType, c.Bit, c.X, c.Y, c.Width);
    case K::Button: return new TQXButton(parent, ToQString(c.Caption ? c.Caption : ""));
    case K::Image: return new TQXImage(parent, c.Item);
    case K::RichText: return new TQXRichText(parent, c.Item);
    case K::Answers: {
        auto *group = new TQXGroupBoxEx(parent, c.Item);
        group->setTitle(ToQString(c.Caption));
        return group;
    }
    case K::Radios: {
        auto *group = new TQXGroupBox(parent, c.Item);
        if (c.Caption)
            group->setTitle(ToQString(c.Caption));
        else
            group->SetHideBorder(true);
        return group;
    }
    }
    return nullptr;
}

}  // namespace

void BuildBankCells(QWidget *window, QWidget *parent, const std::vector<TBankCell> &cells)
{
    for (const TBankCell &c : cells) {
        QWidget *made = MakeCell(parent, c);
        if (c.Name)
            made->setObjectName(QString::fromLatin1(c.Name));
        // Labels got their position and width from BankLabel and keep the height it gave them.
        if (c.Kind != TBankCellKind::Label && c.Kind != TBankCellKind::BoldLabel)
            made->setGeometry(c.X, c.Y, c.Width, c.Height);
        // The cast holds because MakeCell makes a TQXGroupBoxEx for this kind.
        if (c.Kind == TBankCellKind::Answers)
            static_cast<TQXGroupBoxEx *>(made)->SetItems(c.Answers);
        // The buttons are children of the new control, so their coordinates count from its corner,
        // not the window's.
        for (const TBankRadio &r : c.Radios) {
            auto *button = new TQXRadioButton(made, r.Value);
            if (r.Name)
                button->setObjectName(QString::fromLatin1(r.Name));
            button->setText(ToQString(r.Caption));
            button->setGeometry(r.X, r.Y, r.Width, 20);
        }
        // Called last, so the window receives a finished control.
        if (c.Keep)
            c.Keep(window, made);
    }
}
