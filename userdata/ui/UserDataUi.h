// Hands the shell the windows of the appraiser's own data: the text and photo editors, the
// text store's commands and the price catalogues.
#pragma once

void RegisterUserDataWindows();
