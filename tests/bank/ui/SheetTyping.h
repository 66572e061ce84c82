// Lines added and cells typed in a sheet as the user does it: through the add line and Insert,
// the text typed into the cell's editor and left with Tab.
#pragma once

#include "QXSheet.h"
#include "SheetColumns.h"

#include <QApplication>
#include <QTest>

namespace banktest {

inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline void AddLine(TQXSheet *sheet)
{
    sheet->FocusOnColRow(0, sheet->GetLineCnt() - 1);
    Settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    Settle();
}

// ASCII text only (the test library types nothing else).
inline void TypeCell(TQXSheet *sheet, int32_t row, const char *role, const char *text)
{
    sheet->FocusOnColRow(Column(sheet, role)->Index(), row);
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
}

}  // namespace banktest
