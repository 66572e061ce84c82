// The bank's designed windows declared as tables: each cell a caption or a data-bound control
// at its design position in its parent, built in the order given (the tab order), and kept in
// the window's member the cell names.
#pragma once

#include "QXChoiceValues.h"
#include "QXEditValues.h"

#include <cstdint>
#include <vector>

class QWidget;
struct SelItem;

enum class TBankCellKind : uint8_t {
    Label,      // a caption: 18 pixels high, 2 below the top of the controls beside it
    BoldLabel,
    String,     // TQXStringEdit
    Double,     // TQXDoubleEdit
    Selection,  // TQXSelection
    Check,      // TQXCheckBox, its caption its text; on a bit of the item or the whole item
    Button,     // TQXButton
    Image,      // TQXImage
    RichText,   // TQXRichText
    Answers,    // TQXGroupBoxEx, titled, of the answers of a selection table
    Radios,     // TQXGroupBox of the buttons given; untitled ones borderless
};

// A button of a radio group: its place in the group.
struct TBankRadio {
    const char *Name, *Caption;  // Name null: none
    int32_t Value;
    int X, Y;
    int Width = 120;
};

// Stores the control made into the window's member (see Keep).
using TBankKeep = void (*)(QWidget *window, QWidget *made);

struct TBankCell {
    TBankCellKind Kind;
    int X, Y, Width, Height = 20;
    const char *Caption = nullptr;  // Windows-1250
    const char *Name = nullptr;     // object name; null: none
    const char *Item = nullptr;     // the data item
    eIntType Type = itByte;         // a selection's
    bool AutoWidth = true;          // a selection's
    int32_t Decimals = 0;           // a number's
    eCheckIntType BoxType = citBool;  // a check box's item and its bit (-1: the whole item)
    int32_t Bit = -1;
    const SelItem *Answers = nullptr;
    std::vector<TBankRadio> Radios = {};
    TBankKeep Keep = nullptr;
};

// Builds the cells in parent; window receives what the cells keep.
void BuildBankCells(QWidget *window, QWidget *parent, const std::vector<TBankCell> &cells);

template <class>
struct TBankMember;
template <class W, class T>
struct TBankMember<T *W::*> {
    using Window = W;
    using Control = T;
};

// The keeper of a cell into a member of the window: Keep<&TFWindow::Edit1>.
template <auto Member>
void Keep(QWidget *window, QWidget *made)
{
    using M = TBankMember<decltype(Member)>;
    static_cast<typename M::Window *>(window)->*Member = static_cast<typename M::Control *>(made);
}

// The cells as sentences.
inline TBankCell CellLabel(const char *caption, int x, int y, int width, TBankKeep keep = nullptr)
{
    return {.Kind = TBankCellKind::Label, .X = x, .Y = y, .Width = width, .Caption = caption, .Keep = keep};
}
inline TBankCell CellBold(const char *caption, int x, int y, int width)
{
    return {.Kind = TBankCellKind::BoldLabel, .X = x, .Y = y, .Width = width, .Caption = caption};
}
inline TBankCell CellString(const char *name, const char *item, int x, int y, int width, TBankKeep keep = nullptr)
{
    return {.Kind = TBankCellKind::String, .X = x, .Y = y, .Width = width, .Name = name, .Item = item, .Keep = keep};
}
inline TBankCell CellDouble(const char *name, const char *item, int x, int y, int width, int32_t decimals,
                            TBankKeep keep)
{
    return {.Kind = TBankCellKind::Double, .X = x, .Y = y, .Width = width, .Name = name, .Item = item,
            .Decimals = decimals, .Keep = keep};
}
inline TBankCell CellSelection(const char *name, const char *item, eIntType type, int x, int y, int width,
                               TBankKeep keep)
{
    return {.Kind = TBankCellKind::Selection, .X = x, .Y = y, .Width = width, .Name = name, .Item = item,
            .Type = type, .Keep = keep};
}
inline TBankCell CellCheck(const char *name, const char *item, const char *caption, int x, int y, int width,
                           TBankKeep keep)
{
    return {.Kind = TBankCellKind::Check, .X = x, .Y = y, .Width = width, .Caption = caption, .Name = name,
            .Item = item, .Keep = keep};
}
inline TBankCell CellBit(const char *name, const char *item, eCheckIntType type, int32_t bit, const char *caption,
                         int x, int y, int width, TBankKeep keep)
{
    return {.Kind = TBankCellKind::Check, .X = x, .Y = y, .Width = width, .Caption = caption, .Name = name,
            .Item = item, .BoxType = type, .Bit = bit, .Keep = keep};
}
inline TBankCell CellButton(const char *name, const char *caption, int x, int y, int width, int height,
                            TBankKeep keep)
{
    return {.Kind = TBankCellKind::Button, .X = x, .Y = y, .Width = width, .Height = height, .Caption = caption,
            .Name = name, .Keep = keep};
}
inline TBankCell CellImage(const char *name, const char *item, int x, int y, int width, int height, TBankKeep keep)
{
    return {.Kind = TBankCellKind::Image, .X = x, .Y = y, .Width = width, .Height = height, .Name = name,
            .Item = item, .Keep = keep};
}
inline TBankCell CellText(const char *item, int x, int y, int width, int height, TBankKeep keep)
{
    return {.Kind = TBankCellKind::RichText, .X = x, .Y = y, .Width = width, .Height = height, .Item = item,
            .Keep = keep};
}
