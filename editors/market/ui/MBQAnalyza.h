// TFBQAnalyza, "Analýza tržního nájemného": six sheets of observed rents, one per kind of
// space, each with its usual rent (the mean unit rent), and the analysis comment.
#pragma once

#include "RPFrame.h"

#include <array>

class TQXDoubleEdit;
class TQXPageControl;
class TQXRichText;
class TQXSheet;

class TFBQAnalyza : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQAnalyza(QWidget *owner);
    void UpdateFrame(int32_t, int32_t) override {}

    // A cell of the sheet of list index changed: the row's other columns and the usual rent follow.
    void SheetDataChanged(size_t index, int32_t row, int32_t col);
    void SheetLineDeleted(size_t index);
    void RichTextSetDefaultText();

    TQXPageControl *QXPageControl1;
    // In the page's order (RentLists()).
    std::array<TQXSheet *, 6> Sheets{};
    std::array<TQXDoubleEdit *, 6> UsualEdits{};
    TQXRichText *QXRichText1;  // the comment
};

class TQXComponent;
TQXComponent *CreateBQAnalyzaPage(TQXComponent *owner, TQXComponent *parent);
