// TFOstatniStavbyFrame: the other buildings of a valued building ("Prislusenstvi objekty"),
// each a whole valued object opened in its own object window.
#pragma once

#include "RPFrame.h"

class TQXDataObject;
class TQXListView;

class TFOstatniStavbyFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFOstatniStavbyFrame(QWidget *owner);

    TQXListView *QXListView1;
};

class TQXList;
// A list view of whole valued objects (DC_MULTI_ITEM): columns "Název" and "Cena", a blue add
// line; a new element gets an object with the method of descriptor(frame) and an element opens
// in the object window. The building frames' accessory lists are made the same way.
TQXListView *MultiObjectListView(QWidget *parent, QWidget *frame, const char *reference, const char *addLine,
                                 uint8_t kind, int list);
