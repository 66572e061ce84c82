// Names of the files the user's stores keep in the user-data folder.
#pragma once

#include <string>

// The file name in the folder; the folder may end in "/" or not (empty: the name alone).
std::string InFolder(const std::string &dir, const char *name);
// Where the bytes of a file that could not be read are kept before a save writes over it: its
// extension replaced by ".err" ("denik.dat" gives "denik.err").
std::string AsideName(const std::string &path);
// The names a damaged file may be kept under without losing an earlier copy: AsideName's,
// then numbered ("denik.err", "denik-2.err", "denik-3.err" ...); kMaxAsideCopies in all.
constexpr int kMaxAsideCopies = 99;
std::string NumberedAsideName(const std::string &path, int number);
// The first of them that does not exist; empty when all do.
std::string FreeAsideName(const std::string &path);
