// Import plug-ins: libraries from outside that hand Valmero the data of a new appraisal as one
// DC_SUPER_DATA record (interface: plugin/ValmeroImport.h). A plug-in is loaded only from the
// program's own plug-in folder, and only when the folder and the file are owned by the trusted
// owner (root) and writable by nobody else: a library loaded into the program runs with the
// user's rights, so only what the administrator installed may be loaded.
#pragma once

#include "QXString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

class TMemoryStream;
class TQXDataObject;
class TQXMReview;
class TQXReview;

// A plug-in's record is the data of one appraisal; more is no such record and is refused
// before it fills the memory.
constexpr int64_t kImportPluginMaxBytes = 64 * 1024 * 1024;

struct TImportPluginPolicy {
    std::string Folder;  // the program's plug-in folder
    uid_t Owner = 0;     // root
};
// "<program data folder>/plugins/", owned by root.
TImportPluginPolicy DefaultImportPluginPolicy();

// True when path names a regular file directly in the policy's folder (after resolving
// links) and both are owned by the policy's owner and not writable by group or others;
// otherwise false with the reason.
bool IsTrustedImportPlugin(const std::string &path, const TImportPluginPolicy &policy, std::string *why = nullptr);

enum class TImportRun : uint8_t {
    NotLoaded,  // untrusted, missing, not a library or without "ImportSS": nothing happens
    Failed,     // the plug-in reported a failure or wrote too much
    Done,       // out holds what it wrote
};
// Loads the plug-in (it stays loaded) and lets it write into out.
TImportRun RunImportPlugin(const std::string &path, const TImportPluginPolicy &policy, TMemoryStream &out);

// The new appraisal of the methodology from an imported DC_SUPER_DATA object (the steps of
// the import: data by item names, property type, objects with their sections and first
// method inputs, each such method computed once).
std::unique_ptr<TQXReview> BuildImportedReview(TQXDataObject &data, TQXMReview *methodology, bool internalVariant);
