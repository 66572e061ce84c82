// Hands the shell the windows of the appraiser's own data (the text and photo editors, the
// text store's commands, the price catalogues) and the reading and writing of the user's
// files at start-up and shut-down.
#pragma once

#include "Diary.h"

#include <cstdint>

class QWidget;

void RegisterUserDataWindows();

// Start-up: the equipment catalogue, the text store, the string edits' suggestions.
void LoadUserDataFiles();
// Shut-down: the catalogue and the text store written, the suggestions freed.
void SaveUserDataFiles();
// The string edits' suggestions read again (after the context editor wrote the file).
void ReloadKontexty();
void FreeKontexty();

// Adds the catalogue's entries of the decree, kind and element to a TQXComboBox (anything
// else is left alone), each with its image as both data words.
void FillComboBox(QWidget *control, uint8_t decree, uint32_t kind, uint8_t construction, uint8_t column);

// The diary's filter as the options hold it (group "Znalecky denik", "Filtr").
TDiaryFilter DiaryFilterOptions();
