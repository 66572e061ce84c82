// "Podklady a přílohy": one source document or attachment of an appraisal (a DC_PODKLAD), its
// name, whether it is printed as an attachment, and its sheets, one tab each: photo pages,
// a document page, and Word, Excel and PDF files. Edits go straight into the attachment; a
// removed tab's sheet goes when the dialog closes.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"

#include <QStringList>

#include <cstdint>
#include <functional>

class QTabWidget;
class QWidget;
class TQXButton;
class TQXCheckBox;
class TQXDataObject;
class TQXPageControl;
class TQXStringEdit;

class TFPrilohyItem : public TQXForm {
    Q_OBJECT
public:
    // Takes the pending form data: the attachment.
    explicit TFPrilohyItem(QWidget *parent = nullptr);

    // One tab per existing sheet.
    void CreateFilePages();

    // A new sheet of the kind on its own, active tab; its frame (null for a kind without one).
    QWidget *AddSheet(int32_t kind);
    void ImageClick(int32_t kind);
    void ImageWizardClick();
    void TextImageClick();
    void QXButton1Click(); // Word
    void QXButton2Click(); // Excel
    void QXButton3Click(); // PDF
    void QXButton4Click(); // "Ok"
    void QXButton5Click(); // "Odstranit aktivní list"
    // The quick entries, 0 to 3 ("Výpis z KN" … "Mapa oblasti").
    void QuickEntryClick(int entry);
    // Every close: pending edit stored, removed sheets freed, the totals written.
    void FormClose();

    // The frame on a tab (null when it has none).
    QWidget *FrameOf(int tab) const;

    TQXStringEdit *QXStringEdit1;
    TQXCheckBox *QXCheckBox1;
    TQXPageControl *PageControl1 = nullptr;
    TQXButton *QXButton1, *QXButton2, *QXButton3, *QXButton4, *QXButton5;
    TQXButton *QuickButtons[4];
    TQXButton *TextImage, *WizardImage;
    std::vector<TQXButton *> LayoutImages; // tags: the kinds 1, 2, 3, 5, 6, 7, 8, 9

protected:
    void done(int result) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The sheets and the left panel follow the window's size.
    void PlaceSheets();

    QWidget *AddTab(TQXDataObject *sheet, int32_t kind);
    void MarkAsAttachment();
    void AddDocumentSheet(int32_t kind);

    QWidget *LeftPanel = nullptr;
    // wide enough for the longest button caption in the font the buttons have
    int PanelWidth = 0;
    int FFrameNumber = 0;
};

// The dialog of an attachment, modal over parent: the attachments page's edit of a record
// (SetNextFormData done by the caller). Freed when closed.
void EditPrilohyItem(QWidget *parent);
