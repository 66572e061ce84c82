// The page "Identifikace nemovitosti" of a document whose identification came from the bank's
// file: the territory, buildings, units and parcels as a read-only text; only the owners of the
// first sheet stay editable.
#pragma once

#include "RPFrame.h"
#include "SheetValidation.h"

class QLabel;
class QPlainTextEdit;
class TQXReview;
class TQXSheet;

class TFBQLVFrameStatic : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQLVFrameStatic(QWidget *owner);
    ~TFBQLVFrameStatic() override;
    // Rebuilds the definition text (both arguments are ignored).
    void UpdateFrame(int32_t, int32_t) override;

    TQXSheet *OwnersSheet;
    QPlainTextEdit *DefinitionMemo, *InstructionsMemo;

private:
    TQXReview *Review() const;
    TLandRowsWatch FLandRows;
};
