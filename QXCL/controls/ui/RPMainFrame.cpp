/*
 * Binds on load, then lays out frames owned directly by a form.
 */
#include "RPMainFrame.h"

#include "RPForm.h"

void TQXMainFrame::Loaded()
{
    BindToOwner();
}

void TQXMainFrame::AfterLoad()
{
    if (auto *form = dynamic_cast<TQXForm *>(Owner()))
        UpdateFrame(form->FrameParam & 0xFF, -1);
}
