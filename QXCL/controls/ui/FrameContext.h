// What a frame asks of the window around it: the method the window shows, the document it
// belongs to, the decree and the valuation year that follow from them, and the pending edit
// written before an action reads the data. The shell fills the context when it is linked; a
// frame without a shell has no host method and no document.
#pragma once

#include "QXHooks.h"

#include <cstdint>

class QObject;
class QWidget;
class TQXMethod;
class TQXReview;

struct TFrameContext {
    // the method of the nearest window up the parent chain that shows one
    TQXMethod *(*HostMethod)(QWidget *frame) = nullptr;
    // the appraisal the control belongs to (through a library form, the window that was active
    // when the form was made)
    TQXReview *(*OwnerReview)(const QObject *control) = nullptr;
    // the decree index byte: the host method's, else the one the frame's form was given, else
    // the rules' lookup of the control
    uint8_t (*Decree)(QWidget *frame) = nullptr;
    // the year of a document's "Datum započtení"; today's year without a document or date
    int (*ValuationYear)(const TQXReview *review) = nullptr;
    // the document when the frame is a page of its document window (not of an object window
    // or a dialog), else null
    TQXReview *(*PageReview)(QWidget *frame) = nullptr;
    // that document window lists its pages again, keeping the page shown
    void (*RebuildPages)(QWidget *frame) = nullptr;
    bool operator==(const TFrameContext &) const = default;
};

TQXSeam<TFrameContext> &FrameContext();

// The questions a frame asks; each gives null, 0 or today's year when nothing is filled in.
TQXMethod *FrameHostMethod(QWidget *frame);
TQXReview *FrameOwnerReview(const QObject *control);
uint8_t FrameDecree(QWidget *frame);
int FrameValuationYear(const QObject *control);
int ReviewValuationYear(const TQXReview *review);
TQXReview *FramePageReview(QWidget *frame);
void FrameRebuildPages(QWidget *frame);
// Writes the pending edit of the form's focused control into its data; nothing when the form
// is null or not the active window.
void CommitActiveEdit(QWidget *form);
