// "Dohlídka nemovitosti": one building of an inspection protocol, its completion estimated or
// computed from its construction elements, which can be split and joined again, and its
// demolition works. Closing it sets the protocol's completion to the average of its buildings.
#pragma once

#include "RPForm.h"

#include <QPointer>

#include <cstdint>

class QLabel;
class TQXDataObject;
class TQXDoubleEdit;
class TQXGrid;
class TQXGroupBox;
class TQXImageList;
class TQXStringEdit;

class TFBQProtokolySubItem : public TQXForm {
    Q_OBJECT
public:
    // Takes the pending form data: the building ("Stavby" entry, DC_YB_PROTOKOLY_SUBITEM).
    TFBQProtokolySubItem();
    ~TFBQProtokolySubItem() override;

    // The methodology and property type: this window depends on neither.
    void Setup(uint8_t, uint8_t) {}
    // What the protocol window hands over; each may be absent. A window that goes before
    // this one is never touched again.
    void SetProtocol(TQXGrid *sheet, TQXDataObject *protocol, TQXForm *protocolWindow);

    // The computed completion written into the building and its edit.
    void ComputeSubItemCompletion();

    TQXGroupBox *QXGroupBox9;
    QLabel *CompletionCaption;
    TQXDoubleEdit *QXDoubleEdit4, *QXDoubleEdit5;
    TQXStringEdit *QXStringEdit1, *QXStringEdit2, *QXStringEdit3;
    TQXImageList *StandardImages;
    TQXGrid *VSGrid1;

private:
    void GroupChanged(int64_t value);
    void FormClose();

    QPointer<TQXGrid> FSheet;
    TQXGuard<TQXDataObject> FProtocol;
    QPointer<TQXForm> FProtocolWindow;
    bool FHadProtocolWindow = false;
};

// Opens a building of a protocol as the protocol window does: set up, handed the references,
// shown, a child window of the protocol window and the active one.
TFBQProtokolySubItem *OpenBQBuildingWindow(TQXDataObject *building, TQXGrid *sheet, TQXDataObject *protocol,
                                           TQXForm *protocolWindow);

// The construction grid of a protocol or of one of its buildings over the list "Konstrukce"
// of the form's data: twelve columns (picture, name, share, "%", description, part, "%",
// adjusted share, "%", progress, "%", "Rozdělit konstrukci") with their hidden pattern controls
// on parent; split and delete keep each construction's parts whole. progressChanged runs after
// a cell of the progress column changed. images receives the pictures' pattern control.
TQXGrid *CreateBQConstructionGrid(TQXForm *form, QWidget *parent, std::function<void()> progressChanged,
                                  TQXImageList **images = nullptr);
// The headings over the grid's columns, the grid's left edge at x.
void AddBQConstructionHeadings(QWidget *parent, int x, int y);
// The column widths and the cells a row without a share leaves empty, after the grid was filled.
void FillBQConstructionCells(TQXGrid *grid);
