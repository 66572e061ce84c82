/*
 * Makes Loaded bind the frame's data, which the base version leaves out.
 */
#include "RPFrame.h"

void TQXFrame::Loaded()
{
    BindToOwner();
}
