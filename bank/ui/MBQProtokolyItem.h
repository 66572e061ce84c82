// "Dohlídka nemovitosti": one inspection protocol of a bank appraisal. Its values follow the
// progress of construction (estimated, or computed from the construction rows, which can be
// split and joined again), the report type chooses the tabs and the template, and the protocol
// is composed for viewing, mailed as PDF and packed signed for the bank's target system.
#pragma once

#include "RPForm.h"

#include <QPointer>

#include <cstdint>

class QLabel;
class QTreeWidgetItem;
class TFPrilohy;
class TQXButton;
class TQXCheckBox;
class TQXDataSeq;
class TQXDoubleEdit;
class TQXGrid;
class TQXGroupBox;
class TQXImage;
class TQXPageControl;
class TQXReporter;
class TQXReview;
class TQXRichText;
class TQXSelection;
class TQXStringEdit;
class TWPDocument;

class TFBQProtokolyItem : public TQXForm {
    Q_OBJECT
public:
    // Takes the pending form data: the protocol (an element of "Protokoly").
    TFBQProtokolyItem();
    ~TFBQProtokolyItem() override;

    // The methodology and property type: the window depends on neither.
    void Setup(uint8_t, uint8_t) {}
    // The attachment tab lists the protocol's own attachments.
    void BindAttachments();
    // The protocol list, whose row of the protocol is redrawn when the window closes (found
    // again then: the list may have been filled anew since).
    void SetListLine(TQXDataSeq *list, QTreeWidgetItem *line);

    // The progress from the construction rows, written with the values that follow it.
    void ComputeProgress();
    // The protocol composed and written as PDF; false after the message when it was not.
    bool ComposeProtocolPdf(TQXReview *review, const TQXString &fileName);

    void QXButton1Click();  // "Prohlédnout/Upravit dohlídku"
    void QXButton2Click();  // "Ok"
    void QXButton3Click();  // "Převzít data z předcházející dohlídky"
    void QXButton4Click();  // "Odeslat dohlídku e-mailem"
    void QXButton5Click();  // "Přenést údaje o stavbách z hlavního seznamu"
    void QXButton6Click();  // "Vygenerovat dohlídku pro systém KRT"

    TQXPageControl *PageControl1;
    QWidget *TabReport, *TabMonitoring, *TabConstructions, *TabBuildings, *TabAttachments;
    TQXDoubleEdit *CostsEdit, *BuiltUpEdit, *BuildingEdit, *BuildingFutureEdit, *LandEdit, *LandFutureEdit,
        *PriceEdit, *ProgressEdit, *DemolitionDoneEdit;
    TQXCheckBox *AutoBuiltUpBox;
    TQXStringEdit *NumberEdit, *DateEdit, *ContractEdit, *DemolitionEdit;
    QLabel *ContractCaption, *ProgressCaption;
    TQXGroupBox *RegisteredGroup, *ContractCheckGroup, *ProgressModeGroup;
    TQXSelection *ReportTypeSelection;
    TQXImage *QXImage1, *QXImage2;
    TQXRichText *ConclusionText, *BudgetText, *ContractText, *ScheduleText, *InvoicesText, *DefectsText;
    TQXGrid *VSGrid1, *QXSheet1;
    TFPrilohy *Prilohy;
    TQXButton *QXButton1, *QXButton2, *QXButton3, *QXButton4, *QXButton5, *QXButton6;

private:
    TQXReview *Review() const;
    void ShowProtocolState();
    void ProgressChanged(double progress);
    void ReportTypeChanged(int64_t type);
    void ProgressModeChanged(int64_t mode);
    void OpenBuilding(int32_t row);
    void FormClose();

    QPointer<TQXDataSeq> FList;
};

// The protocol's text: the options' profile and number symbols, the data stack of the
// document's data, the options group "Print", the document's prepared report data and the
// protocol, the template of its report type ("IsSeznam" set for the building-list types), the
// page and the headers of the options. False (out emptied) when the engine gave nothing. The
// sheets' kind flags are set first.
bool ComposeBQProtocol(TQXReporter &reporter, TQXReview &review, TQXDataObject &protocol, TWPDocument &out);

// Opens the protocol's window as the protocol list does; the list's seam.
TQXForm *CreateBQProtocolWindow(TQXDataSeq *list, QTreeWidgetItem *line, uint8_t methodology, uint8_t propertyType);
