// The frames of the second bank's external attachments, one per kind (PDF, Word, Excel): the
// file chosen into the attachment sheet (DC_SOUBOR "Soubor1", its path in "Popis1"), opened or
// printed as a copy in the program's private temp folder (bank/ExternalAttachments.h).
#pragma once

#include "ExternalAttachments.h"
#include "RPMainFrame.h"

class QLabel;
class TQXButton;
class TQXIntEdit;
class TQXStringEdit;

class TFYBAttachmentFrame : public TQXMainFrame {
    Q_OBJECT
public:
    TFYBAttachmentFrame(QWidget *owner, TYBAttachmentKind kind);

    void UpdateFrame(int32_t, int32_t) override {}

    // "Změnit soubor": a file of the kind into the sheet.
    void ChangeFile();
    // "Otevřít externě": the copy in the desktop's program for it.
    void OpenExternally();
    // "Tisk přílohy": a PDF to the printer; the other kinds opened to be printed there.
    void PrintExternally();

    TYBAttachmentKind Kind() const { return FKind; }

    QLabel *QXLabel1;
    TQXStringEdit *QXStringEdit1;
    TQXButton *QXButton1, *QXButton2, *QXButton3;
    TQXIntEdit *QXIntEdit1;

private:
    // The copy to hand to the desktop; "" (told when there is something to tell) when none.
    std::string Copy();

    const TYBAttachmentKind FKind;
};

class TFYBPDFFrame : public TFYBAttachmentFrame {
public:
    explicit TFYBPDFFrame(QWidget *owner) : TFYBAttachmentFrame(owner, TYBAttachmentKind::Pdf) {}
};
class TFYBWordFrame : public TFYBAttachmentFrame {
public:
    explicit TFYBWordFrame(QWidget *owner) : TFYBAttachmentFrame(owner, TYBAttachmentKind::Word) {}
};
class TFYBExcelFrame : public TFYBAttachmentFrame {
public:
    explicit TFYBExcelFrame(QWidget *owner) : TFYBAttachmentFrame(owner, TYBAttachmentKind::Excel) {}
};
