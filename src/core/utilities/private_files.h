#pragma once

#include <QString>

// What the program keeps for one OS user (the offline queue, the preferences, the photos before
// they are sent) is readable by that user alone, whatever the process's umask: its folders are
// made 0700 and its files 0600, one that is there already loses what group and others could do
// with it (a version that left it to the umask made it), and a folder or file that is not the
// user's own (another user made it first, or it is a link to elsewhere) is refused rather than
// written into. On Windows the folders lie in the user's profile, whose permissions keep other
// users out; there the functions only make what is missing.
namespace private_files {

// Makes the folder `path` (and the folders above it that are missing, as usual) for this user
// alone. False when it cannot be made, is no folder, or is not the user's own.
bool makeFolder(const QString& path);

// Keeps the file `path` for this user alone, making it empty when it is missing; what is written
// over it later (SQLite's journal, a file replaced through QSaveFile) takes its permissions.
// False when it cannot be made, is no plain file, or is not the user's own.
bool keepFile(const QString& path);

}  // namespace private_files
