// The ways a user takes a sheet's line away or adds one, each by its own key or menu entry
// on the edited line, for the tables of the pages whose sheets show lines they must keep or
// clean up after.
#pragma once

#include "QXSheet.h"

#include "Cp1250.h"

#include <QApplication>
#include <QTest>

#include <functional>
#include <vector>

struct TSheetLineWay {
    const char *Name;
    bool Adds;
    std::function<void(TQXSheet *)> Run;
    bool Moves = false;
};

inline std::vector<TSheetLineWay> SheetLineWays()
{
    auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers) {
        return [k, modifiers](TQXSheet *) { QTest::keyClick(QApplication::focusWidget(), k, modifiers); };
    };
    return {
        {"Ctrl+Delete", false, key(Qt::Key_Delete, Qt::ControlModifier)},
        {"Vyjmout objekt", false, [](TQXSheet *s) { s->CurrentControl()->OnObjCut(); }},
        {"Odstranit objekt", false, [](TQXSheet *s) { s->CurrentControl()->OnObjClear(); }},
        {"Insert", true, key(Qt::Key_Insert, Qt::NoModifier)},
        {"Vložit objekt", true,
         [](TQXSheet *s) {
             s->CurrentControl()->OnObjCopy();
             s->CurrentControl()->OnObjPaste();
         }},
    };
}

// The ways a line changes place, which keep every line.
inline std::vector<TSheetLineWay> SheetLineMoves()
{
    auto key = [](Qt::Key k) {
        return [k](TQXSheet *) { QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier); };
    };
    return {
        {"Ctrl+Down", false, key(Qt::Key_Down), true},
        {"Ctrl+Up", false, key(Qt::Key_Up), true},
    };
}
